// Typing in a page whose file is one very long line: the time from a key press to the
// repainted page, and the time to open the file. Run it on a display (Xvfb will do) or with
// QT_QPA_PLATFORM=offscreen:
//   editor_typing_speed [--megabytes N] [--keys N] [--plain] [--force-edit]
// --plain measures the page without the 8085 colouring. The longest line the editor takes
// keys in is measured typing; the enormous one (N MB) opens read-only and is measured opening,
// or, with --force-edit, typing after Editor ReadOnly made it editable.

#include "common/services.h"
#include "core/text/source_codec.h"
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

// The read-only warning is not shown: a box would wait for a person.
struct TSilentPrompts : ui::TPromptHandler {
    void MessageBox(const QString&, TMessageKind) override {}
};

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
    bool plain = false, forceEdit = false;
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--plain") == 0)
            plain = true;
        else if (std::strcmp(argv[i], "--force-edit") == 0)
            forceEdit = true;
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--megabytes") == 0)
            megabytes = std::max(1, std::atoi(argv[++i]));
        else if (std::strcmp(argv[i], "--keys") == 0)
            keys = std::max(1, std::atoi(argv[++i]));
    }

    TSilentPrompts prompts;
    ui::SetPromptHandler(&prompts);
    shell::TfrmVantrix window;
    window.show();
    QApplication::processEvents();
    QTemporaryDir dir;

    // A line of `bytes` (mnemonics, registers, numbers, strings and ';' comments): the time to
    // open it, then keys typed at its start and at its end.
    auto measure = [&](const char* name, qsizetype bytes, bool typing) {
        const QString path = dir.filePath(QString::fromLatin1(name) + QStringLiteral(".asm"));
        {
            QByteArray line;
            const QByteArray piece = "MVI A,0FFH ; x ; LXI H,1234H Db 'Hi' label1: ";
            line.reserve(bytes + piece.size());
            while (line.size() + piece.size() <= bytes)
                line += piece;
            line += '\n';
            QFile file(path);
            if (!file.open(QIODevice::WriteOnly) || file.write(line) != line.size()) return false;
        }
        QElapsedTimer timer;
        timer.start();
        shell::TEditor* editor = window.OpenEditorPage(path, false);
        if (!editor) return false;
        if (plain) window.SetHighlighter(editor, false);
        editor->viewport()->repaint();
        QApplication::processEvents();
        std::printf("open %-24s %8.2f ms%s\n", name, double(timer.nsecsElapsed()) / 1e6,
                    editor->isReadOnly() ? "   (opens read-only)" : "");
        if (!typing) return true;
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
        return true;
    };
    // The longest line the page still takes keys in, then the enormous one, which opens
    // read-only and is only measured opening (unless --force-edit).
    if (!measure("the longest editable line", qsizetype(text::MaxEditableLineBytes), true))
        return 1;
    const QByteArray big = QByteArray::number(megabytes) + " MB line";
    if (forceEdit) {
        // The page as it would be if the user made it editable.
        if (!measure(big.constData(), qsizetype(megabytes) << 20, false)) return 1;
        window.EditorReadOnly1Click();
        std::vector<double> start;
        auto* editor = window.ActiveEditor();
        editor->setCursorPosition(0, 0);
        for (int i = 0; i < keys; ++i)
            start.push_back(TypeKey(*editor, Qt::Key_A, QStringLiteral("a")));
        Report("typing at the line's start", start);
        editor->setModified(false);
    } else if (!measure(big.constData(), qsizetype(megabytes) << 20, false)) {
        return 1;
    }
    return 0;
}
