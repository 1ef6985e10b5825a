// Typing in a page whose file is one very long line: the time from a key press to the
// repainted page, and the time to open the file. Run it on a display (Xvfb will do) or with
// QT_QPA_PLATFORM=offscreen:
//   editor_typing_speed [--megabytes N] [--keys N] [--plain]
// --plain measures the page without the 8085 colouring.

#include "shell/editor.h"
#include "shell/main_window.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

using namespace vantrix;

namespace {

// One key as the keyboard delivers it, then everything it causes: styling and painting.
double TypeKey(shell::TEditor& editor, int key, const QString& text) {
    QElapsedTimer timer;
    timer.start();
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(&editor, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(&editor, &release);
    QApplication::processEvents(); // the page repaints
    QApplication::processEvents();
    return double(timer.nsecsElapsed()) / 1e6;
}

void Report(const char* what, std::vector<double> times) {
    std::sort(times.begin(), times.end());
    std::printf("%-28s median %8.2f ms   max %8.2f ms   (%zu keys)\n", what,
                times[times.size() / 2], times.back(), times.size());
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    shell::InstallFontSubstitutions();
    int megabytes = 4, keys = 40;
    bool plain = false;
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--plain") == 0) plain = true;
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--megabytes") == 0)
            megabytes = std::max(1, std::atoi(argv[++i]));
        else if (std::strcmp(argv[i], "--keys") == 0)
            keys = std::max(1, std::atoi(argv[++i]));
    }

    // Source text on one line: mnemonics, registers, numbers, strings and ';' comments.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("long.asm"));
    {
        QByteArray line;
        const QByteArray piece = "MVI A,0FFH ; x ; LXI H,1234H Db 'Hi' label1: ";
        line.reserve(qsizetype(megabytes) << 20);
        while (line.size() < (qsizetype(megabytes) << 20))
            line += piece;
        line += '\n';
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(line) != line.size()) return 1;
    }

    shell::TfrmVantrix window;
    window.show();
    QApplication::processEvents();

    QElapsedTimer timer;
    timer.start();
    shell::TEditor* editor = window.OpenEditorPage(path, false);
    if (!editor) return 1;
    if (plain) window.SetHighlighter(editor, false);
    editor->viewport()->repaint();
    QApplication::processEvents();
    std::printf("open a %d MB line              %8.2f ms\n", megabytes,
                double(timer.nsecsElapsed()) / 1e6);

    std::vector<double> start, end;
    editor->setCursorPosition(0, 0);
    for (int i = 0; i < keys; ++i)
        start.push_back(TypeKey(*editor, Qt::Key_A, QStringLiteral("a")));
    Report("typing at the line's start", start);
    editor->SendScintilla(QsciScintillaBase::SCI_LINEEND);
    for (int i = 0; i < keys; ++i)
        end.push_back(TypeKey(*editor, Qt::Key_B, QStringLiteral("b")));
    Report("typing at the line's end", end);
    editor->setModified(false);
    return 0;
}
