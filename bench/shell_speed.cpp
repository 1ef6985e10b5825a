// The Vantrix window's long commands, timed offscreen (or on any display):
//   shell_speed [--runs N]
// Replace All over a 100,000-line page (one undo step), and printing a 1,000-line page in
// colour with header and footer to a PDF file.

#include "shell/editor.h"
#include "shell/find_replace.h"
#include "shell/highlighter.h"
#include "shell/print_engine.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPrinter>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

using namespace vantrix::shell;

namespace {

QString SourceText(int lines) {
    static const char* const pattern[] = {
        "LOOP%1:  MVI A,0FFH      ; load the counter",
        "        LXI HL,1234H",
        "        Db 'Hello, world', 0DH, 0AH",
        "        CALL LOOP%1",
        "        MOV M,A ; store",
        "        ADI 12H",
        "        JNZ LOOP%1",
        "        Org 2000H",
    };
    QString text;
    for (int i = 0; i < lines; ++i)
        text +=
            QString::fromLatin1(pattern[i % 8]).replace(QStringLiteral("%1"), QString::number(i)) +
            QLatin1Char('\n');
    return text;
}

// Median of `runs` timings in milliseconds; `prepare` runs untimed before each.
double Median(int runs, const std::function<void()>& prepare, const std::function<void()>& work) {
    std::vector<double> ms;
    for (int i = 0; i < runs; ++i) {
        prepare();
        QElapsedTimer t;
        t.start();
        work();
        ms.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    std::sort(ms.begin(), ms.end());
    return ms[ms.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    InstallFontSubstitutions();
    int runs = 5;
    QString keep; // --pdf FILE keeps the printed file
    const QStringList args = QApplication::arguments();
    for (int i = 1; i + 1 < args.size(); i += 2) {
        if (args[i] == QStringLiteral("--runs")) runs = std::max(1, args[i + 1].toInt());
        if (args[i] == QStringLiteral("--pdf")) keep = args[i + 1];
    }

    TSyn8085AsmSyn highlighter;
    TEditor editor;
    editor.setLexer(new TSyn8085Lexer(highlighter, &editor));
    const QString big = SourceText(100000);
    int replaced = 0;
    const double replaceMs = Median(
        runs,
        [&] {
            editor.setText(big);
            editor.SendScintilla(QsciScintillaBase::SCI_EMPTYUNDOBUFFER);
        },
        [&] {
            replaced = SearchReplace(editor, QStringLiteral("mvi"), QStringLiteral("LDA"),
                                     ssoReplace | ssoReplaceAll | ssoEntireScope);
        });
    std::printf("Replace All, 100,000 lines, %d replacements: %.1f ms\n", replaced, replaceMs);

    // Printing: 1,000 lines in colour, line numbers, the default header and footer.
    editor.setText(SourceText(1000));
    TPrintEngine engine;
    engine.SetDocument(editor, highlighter, QFont(QStringLiteral("Courier New"), 10), 8);
    vantrix::settings::TPrintSettings settings;
    settings.Title = "file name: \"bench.asm\"";
    settings.Colors = true;
    settings.LineNumbers = true;
    settings.Header.PageNumber = true;
    engine.ApplySettings(settings);
    QTemporaryDir dir;
    const QString pdf = keep.isEmpty() ? dir.filePath(QStringLiteral("bench.pdf")) : keep;
    const double printMs = Median(
        runs, [] {},
        [&] {
            QPrinter printer(QPrinter::HighResolution);
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(pdf);
            if (!engine.Print(printer)) std::printf("printing failed\n");
        });
    std::printf("Print to PDF, 1,000 lines in colour with header and footer, %d pages: %.1f ms\n",
                engine.PageCount(), printMs);
    return 0;
}
