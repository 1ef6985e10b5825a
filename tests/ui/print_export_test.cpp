// Printing, print preview and export: header and footer lines, the print tabs, a page printed
// to PDF and read back, the preview's navigation and zoom rules, and both exports.

#include "core/export/source_export.h"
#include "program_window.h"
#include "shell/editor_options.h"
#include "shell/main_window.h"
#include "shell/print_commands.h"
#include "shell/print_engine.h"
#include "shell/print_preview.h"
#include "shell/print_tabs.h"
#include "shell_test_support.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QImage>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStandardPaths>
#include <QStatusTipEvent>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

using namespace vantrix::shell;

namespace {

// Runs pdftotext on the file and returns its text. Passing "-" as the output name sends the text
// to standard output, which is read below. "-layout" keeps each printed line on one text line, so
// a line number and its source line stay together. The pattern at 274 relies on that.
QString PdfText(const QString& pdf) {
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    // qFatal ends the whole run, not just one test, because every PDF check needs this tool.
    if (tool.isEmpty()) qFatal("pdftotext (poppler-utils) is missing: run scripts/setup.sh");
    QProcess p;
    p.start(tool, {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    p.waitForFinished(30000);
    // Blanks as the reader guesses them from glyph positions: runs of blanks count as one.
    return QString::fromUtf8(p.readAllStandardOutput())
        .replace(QRegularExpression(QStringLiteral("[ \\t]+")), QStringLiteral(" "));
}

// Reads the page count from pdfinfo's "Pages:" line. The offset 6 is the length of "Pages:". For
// example, "Pages:          3\n" gives "3" after the cut and trim. It returns -1 when no such line
// appears, for instance when the file was never written.
int PdfPages(const QString& pdf) {
    QProcess p;
    p.start(QStandardPaths::findExecutable(QStringLiteral("pdfinfo")), {pdf});
    p.waitForFinished(30000);
    const QString info = QString::fromUtf8(p.readAllStandardOutput());
    const auto at = info.indexOf(QStringLiteral("Pages:"));
    return at < 0 ? -1 : info.mid(at + 6).section(QLatin1Char('\n'), 0, 0).trimmed().toInt();
}

QString Source(int lines) {
    QString text;
    for (int i = 1; i <= lines; ++i)
        text += QStringLiteral("L%1:  MVI A,%1 ; line %1\n").arg(i);
    return text;
}

// The program's window on a settings file of the test's own: its editor options and printing.
struct TPrintProgram {
    // Declared first so the folder exists before Window uses its path. Members are destroyed in
    // reverse order, so Window goes before the folder is removed.
    QTemporaryDir Dir;
    TProgramWindow Window{Dir.filePath(QStringLiteral("Vantrix.ini"))};
    TfrmEditorOptions* Options = EditorOptionsOf(Window);
    // Taken from the finished window. The tests dereference it without a null check, so the window
    // must own a TPrintCommands child.
    TPrintCommands* Commands = Window.findChild<TPrintCommands*>();
};

// Fills the print tabs and presses a print button once the print page shows.
void WhenPrintPageShows(TPrintCommands& commands,
                        std::function<void(TPrintTabs&, TPrintCommands&)> act) {
    // The zero-delay timer runs on the next turn of the event loop, and the first check asserts
    // that the print page is visible then. Using Options as the context drops the call if that
    // object is gone. The lambda copies `act` but holds `commands` by reference, so `commands`
    // must outlive the page.
    QTimer::singleShot(0, &commands.Options(), [&commands, act] {
        // A failed QVERIFY here returns only from this lambda; the failure is still recorded for
        // the running test.
        QVERIFY(commands.Options().isVisible() && commands.Options().PrintMode());
        QCOMPARE(commands.Options().windowTitle(), QStringLiteral("Vantrix - Print Page"));
        act(*commands.Tabs(), commands);
    });
}

} // namespace

class PrintExportTest : public QObject {
    Q_OBJECT
private slots:
    // Runs once, before every test slot.
    void initTestCase() { InstallFontSubstitutions(); }

    void headerAndFooterLines() {
        using namespace vantrix::settings;
        TPrintSettings s;
        // Defaults: title and "Date Time" above, the page number below.
        QCOMPARE(HeaderFooterLines(s.Header),
                 QList<THeaderFooterLine>(
                     {{"$TITLE$", 1, paLeft}, {"printing on  $DATE$ ; $TIME$", 2, paLeft}}));
        // By default the footer holds just the page line, centred. Title and date lines are absent
        // because those parts are off there.
        QCOMPARE(HeaderFooterLines(s.Footer),
                 QList<THeaderFooterLine>({{"$PAGENUM$ of $PAGECOUNT$", 3, paCenter}}));
        // Read against the result: printing on, title off, page number on and aligned right, date
        // as time then date, centred. The title line drops out. The date line keeps number 2 and
        // the page line keeps 3, in that order.
        s.Header = {true, false, paLeft, true, paRight, pdTimeDate, paCenter};
        QCOMPARE(HeaderFooterLines(s.Header),
                 QList<THeaderFooterLine>({{"printing on  $TIME$ ; $DATE$", 2, paCenter},
                                           {"$PAGENUM$ of $PAGECOUNT$", 3, paRight}}));
        // Only the order and presence of the two placeholders change between pdTime, pdDate and
        // pdTimeDate; the "printing on" prefix stays.
        const char* const texts[] = {"printing on  $TIME$", "printing on  $DATE$"};
        s.Header.DateTime = pdTime;
        QCOMPARE(HeaderFooterLines(s.Header)[0].Text, QString::fromLatin1(texts[0]));
        s.Header.DateTime = pdDate;
        QCOMPARE(HeaderFooterLines(s.Header)[0].Text, QString::fromLatin1(texts[1]));
        s.Header.Print = false; // nothing, whatever the other controls say
        QVERIFY(HeaderFooterLines(s.Header).isEmpty());

        // The arguments are the template, title, date, time, page and page count. The title's own
        // "$DATE$" stays literal in the result, so placeholders that arrive through the title are
        // not expanded again.
        QCOMPARE(ExpandHeaderFooterText("$TITLE$|$DATE$|$TIME$|$PAGENUM$ of $PAGECOUNT$",
                                        "t $DATE$", "5.3.24", "14:07", 2, 7),
                 QStringLiteral("t $DATE$|5.3.24|14:07|2 of 7"));
    }

    void printTabsDefaultsAndRules() {
        using namespace vantrix::settings;
        QWidget owner;
        TPrintTabs tabs(&owner);
        QCOMPARE(TPrintTabs::HeaderCaption, QStringLiteral("Print  [Header]"));
        QCOMPARE(TPrintTabs::FooterCaption, QStringLiteral("Print  [Footer]"));
        QVERIFY(tabs.Settings() == TPrintSettings());
        QCOMPARE(tabs.edTitle->text(), QStringLiteral("untitled"));
        QCOMPARE(tabs.seMarginTop->value(), 25);
        QCOMPARE(tabs.seCopies->maximum(), 50);
        // Colours depend on highlighting and margin numbers depend on line numbers. Line numbers
        // default to off, so the margin box starts checked but disabled.
        QVERIFY(tabs.chkColors->isEnabled() && !tabs.chkLineNumbersInMargin->isEnabled());
        QVERIFY(tabs.chkLineNumbersInMargin->isChecked());
        QVERIFY(tabs.Header.rbDateTime[pdDateTime]->isChecked());
        QVERIFY(tabs.Footer.rbDateTime[pdNone]->isChecked());
        QCOMPARE(tabs.Header.rbDateTime[pdNone]->text(), QStringLiteral("\u00AB None \u00BB"));

        tabs.chkHighlight->setChecked(false);
        QVERIFY(!tabs.chkColors->isEnabled());
        tabs.chkLineNumbers->setChecked(true);
        QVERIFY(tabs.chkLineNumbersInMargin->isEnabled());
        // Turning off the header's Print disables only the header's own controls; the footer's
        // stay enabled.
        tabs.Header.chkPrint->setChecked(false);
        QVERIFY(!tabs.Header.chkTitle->isEnabled() && !tabs.Header.gbxDateTime->isEnabled());
        QVERIFY(tabs.Footer.chkTitle->isEnabled());

        // The second argument says whether a selection exists. Without one, "selected only" is
        // cleared and disabled. The new title is fully selected, so typing replaces it.
        tabs.PrepareForPrint(QStringLiteral("/x/a.asm"), false);
        QCOMPARE(tabs.edTitle->text(), QStringLiteral("file name: \"/x/a.asm\""));
        QCOMPARE(tabs.edTitle->selectedText(), tabs.edTitle->text());
        QVERIFY(!tabs.chkSelectedOnly->isChecked() && !tabs.chkSelectedOnly->isEnabled());
        tabs.PrepareForPrint(QStringLiteral("b.asm"), true);
        QVERIFY(tabs.chkSelectedOnly->isChecked() && tabs.chkSelectedOnly->isEnabled());
    }

    // Line numbers stand in the left margin or push the text right; long lines wrap or are cut.
    void engineNumbersAndWrapping() {
        TEditor editor;
        editor.setText(QString(300, QLatin1Char('A')) + QStringLiteral("\nNOP\n"));
        TSyn8085AsmSyn highlighter;
        TPrintEngine engine;
        engine.SetDocument(editor, highlighter, QFont(QStringLiteral("Courier New"), 10), 8);
        vantrix::settings::TPrintSettings s;
        s.LineNumbers = true;
        // A4 in points; at 72 dpi each point maps to one pixel of the image below.
        const QSizeF a4(595, 842); // points: one pixel a point at 72 dpi
        // Paints page 0 onto a white image and finds the leftmost pixel darker than mid grey in
        // rows 80 to 399. `left` shrinks as ink is found, so later rows scan less.
        const auto leftmostInk = [&engine, &a4] {
            QImage image(a4.toSize(), QImage::Format_RGB32);
            image.fill(Qt::white);
            QPainter painter(&image);
            engine.PaintPage(painter, 0);
            painter.end();
            int left = image.width();
            for (int y = 80; y < 400; ++y) // below the header
                for (int x = 0; x < left; ++x)
                    if (qGray(image.pixel(x, y)) < 128) left = x;
            return left;
        };
        // 20 mm in points, about 56.7. The check at 180 allows one point of rounding.
        const double marginPx = 20 / 25.4 * 72;
        engine.ApplySettings(s);
        engine.Layout(a4, 72);
        QVERIFY(leftmostInk() < marginPx);
        // A page count, not a row count. The 300-character line plus NOP must fit on one page, as
        // checked at 193.
        const int wrappedRows = engine.PageCount();
        s.LineNumbersInMargin = false;
        engine.ApplySettings(s);
        engine.Layout(a4, 72);
        QVERIFY(leftmostInk() >= marginPx - 1);

        // 300 characters of 6 points need four rows on a 465-point line; cut, one row each.
        for (int i = 0; i < 60; ++i)
            editor.append(QString(300, QLatin1Char('B')) + QStringLiteral("\n"));
        // Set again after the append, so the next layout counts the 60 new lines.
        engine.SetDocument(editor, highlighter, QFont(QStringLiteral("Courier New"), 10), 8);
        engine.Layout(a4, 72);
        const int wrapped = engine.PageCount();
        s.Wrap = false;
        engine.ApplySettings(s);
        engine.Layout(a4, 72);
        // With 61 long lines, wrapping gives about four rows each against one row each when cut,
        // so the page counts differ by more than double. On failure the message shows both counts.
        QVERIFY2(wrapped > 2 * engine.PageCount(),
                 qPrintable(QStringLiteral("%1 %2").arg(wrapped).arg(engine.PageCount())));
        QCOMPARE(wrappedRows, 1);
    }

    // Margins that leave no line (or no character) of room print nothing and say so; the
    // preview does not open.
    void marginsWithoutRoomPrintNothing() {
        // Records every message and question instead of showing it, for the checks below.
        TScriptedPrompts prompts;
        TPrintProgram program;
        QVERIFY(program.Window.OpenEditorPage(QString(), false));
        program.Window.ActiveEditor()->setText(Source(80));
        TPrintCommands* commands = program.Commands;
        const QString pdf = program.Dir.filePath(QStringLiteral("out.pdf"));
        commands->Printer().setOutputFormat(QPrinter::PdfFormat);
        commands->Printer().setOutputFileName(pdf);
        bool previewShown = false;
        // The hook replaces opening a preview window, so any attempt to preview only sets the
        // flag.
        commands->ShowPreview = [&previewShown](TfrmPrintPreview&) { previewShown = true; };
        const struct {
            int Top, Bottom, Left, Right;
        } rows[] = {{150, 150, 20, 10}, {25, 25, 120, 100}, {400, 25, 20, 10}};
        for (const auto& row : rows) {
            prompts.Shown.clear();
            WhenPrintPageShows(*commands, [&row](TPrintTabs& tabs, TPrintCommands& c) {
                tabs.seMarginTop->setValue(row.Top);
                tabs.seMarginBottom->setValue(row.Bottom);
                tabs.seMarginLeft->setValue(row.Left);
                tabs.seMarginRight->setValue(row.Right);
                // Both clicks happen in one showing of the page. Each is refused with its own
                // message, giving the two entries counted at 225.
                c.btnPrintPreview->click();
                c.btnPrintNow->click();
            });
            program.Window.Actions().Execute("FilePrintCmd");
            QVERIFY(!previewShown);
            // No PDF exists, so refusing happens before any output file is opened.
            QVERIFY(!QFile::exists(pdf));
            QCOMPARE(prompts.Shown.size(), 2); // once for the preview, once for Print Now
            for (const auto& shown : prompts.Shown) {
                QCOMPARE(shown.Text, TPrintEngine::NoRoomText());
                QCOMPARE(shown.Kind, vantrix::TMessageKind::mkError);
            }
        }
        // Clears the modified flag on the unsaved page before the window is destroyed at the end
        // of the scope.
        program.Window.ActiveEditor()->setModified(false);
    }

    // The whole road: Print, the print page, Print Now, a PDF on disk read back as text.
    void printToPdfWithHeaderAndFooter() {
        TScriptedPrompts prompts;
        TPrintProgram program;
        TfrmVantrix& w = program.Window;
        TPrintCommands* commands = program.Commands;
        QTemporaryDir& dir = program.Dir;
        const QString source = dir.filePath(QStringLiteral("count.asm"));
        QFile file(source);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(Source(150).toUtf8());
        file.close();
        QVERIFY(w.OpenEditorPage(source, false));
        const QString pdf = dir.filePath(QStringLiteral("out.pdf"));
        commands->Printer().setOutputFormat(QPrinter::PdfFormat);
        commands->Printer().setOutputFileName(pdf);
        const QDateTime when(QDate(2024, 3, 5), QTime(14, 7));
        // A fixed time makes the header's date line predictable. FixedPrintTime keeps the engine
        // from taking the clock at print time.
        commands->Engine().PrintTime = when;
        commands->Engine().FixedPrintTime = true;

        WhenPrintPageShows(*commands, [](TPrintTabs& tabs, TPrintCommands& c) {
            QVERIFY(tabs.PrintTab->isVisible() && tabs.FooterTab->parentWidget());
            // pdTimeDate puts the time first, as shown by headerAndFooterLines. The double blank
            // becomes one in PdfText, matching dateLine below.
            tabs.Header.rbDateTime[vantrix::settings::pdTimeDate]->setChecked(true);
            tabs.chkLineNumbers->setChecked(true);
            c.btnPrintNow->click();
        });
        w.Actions().Execute("FilePrintCmd");
        // No message means the print went through without an error.
        QVERIFY(prompts.Shown.isEmpty());
        const QString text = PdfText(pdf);
        const int pages = PdfPages(pdf);
        // 150 lines need more than one page. On failure the first 400 characters of the text are
        // shown.
        QVERIFY2(pages >= 2, qPrintable(text.left(400)));
        QVERIFY(text.contains(QStringLiteral("file name: \"") + source + QStringLiteral("\"")));
        // The expected date line is built with the default locale's short formats. This matches
        // only if the engine formats with the same locale.
        const QLocale locale;
        const QString dateLine =
            QStringLiteral("printing on ") + locale.toString(when.time(), QLocale::ShortFormat) +
            QStringLiteral(" ; ") + locale.toString(when.date(), QLocale::ShortFormat);
        QVERIFY2(text.contains(dateLine), qPrintable(dateLine));
        for (int page = 1; page <= pages; ++page)
            QVERIFY(text.contains(QStringLiteral("%1 of %2").arg(page).arg(pages)));
        QVERIFY(text.contains(QStringLiteral("L150: MVI A,150 ; line 150")));
        // The number comes before the text on the same line. The optional blank allows for the
        // padding of a right-aligned number after blanks collapse.
        QVERIFY(text.contains(QRegularExpression(QStringLiteral("\\n ?150 L150:"))));
        // Exactly one date line per page, all from the header.
        QCOMPARE(text.count(QStringLiteral("printing on")), pages); // the footer has no date
        // The editor settings hold what was printed; the dialog is the editor options again.
        QVERIFY(program.Options->Working().Print.LineNumbers);
        QVERIFY(!program.Options->PrintMode());

        // Two copies of the selection only, without a header.
        TEditor* editor = w.ActiveEditor();
        editor->setSelection(9, 0, 12, 0); // lines 10 to 12
        WhenPrintPageShows(*commands, [](TPrintTabs& tabs, TPrintCommands& c) {
            // Checked because a selection exists when the page opens, as printTabsDefaultsAndRules
            // shows for PrepareForPrint.
            QVERIFY(tabs.chkSelectedOnly->isChecked());
            tabs.seCopies->setValue(2);
            tabs.Header.chkPrint->setChecked(false);
            c.btnPrintNow->click();
        });
        w.Actions().Execute("FilePrintCmd");
        const QString part = PdfText(pdf);
        QVERIFY(part.contains(QStringLiteral("L10:")) && part.contains(QStringLiteral("L12:")));
        QVERIFY(!part.contains(QStringLiteral("L9:")) && !part.contains(QStringLiteral("L13:")));
        QVERIFY(!part.contains(QStringLiteral("printing on")) && !part.contains("file name"));
        // Two copies of a one-page job give two PDF pages, each numbered "1 of 1".
        QCOMPARE(PdfPages(pdf), 2);
        QVERIFY(part.contains(QStringLiteral("1 of 1")));

        // Cancel prints nothing and gives the editor options back as they were.
        QFile::remove(pdf);
        // The options dialog's tab widget; its index 1 and tab texts are recorded so the restore
        // after Cancel can be compared.
        auto* editorTabs = program.Options->findChild<QTabWidget*>();
        QVERIFY(editorTabs);
        // Switching back to editor mode and picking tab 1 sets the state that Cancel must restore.
        program.Options->SetPrintMode(false);
        editorTabs->setCurrentIndex(1);
        const QString editorTab = editorTabs->tabText(1);
        // Snapshot of the working settings; the copies changed to 7 below must not reach them.
        const auto before = program.Options->Working();
        WhenPrintPageShows(*commands, [](TPrintTabs& tabs, TPrintCommands& c) {
            tabs.seCopies->setValue(7);
            c.btnCancel->click();
        });
        w.Actions().Execute("FilePrintCmd");
        QVERIFY(!QFile::exists(pdf));
        QVERIFY(program.Options->Working() == before);
        QCOMPARE(program.Options->windowTitle(), QStringLiteral("Vantrix - Editor Options"));
        QCOMPARE(editorTabs->currentIndex(), 1);
        QCOMPARE(editorTabs->tabText(editorTabs->currentIndex()), editorTab);
        // After Cancel the editor tabs show again and the print tab is hidden.
        QVERIFY(editorTabs->isTabVisible(0) &&
                !editorTabs->isTabVisible(editorTabs->indexOf(commands->Tabs()->PrintTab)));
    }

    void printWithoutAPrinterIsReported() {
        TScriptedPrompts prompts;
        TPrintProgram program;
        TfrmVantrix& w = program.Window;
        TPrintCommands* commands = program.Commands;
        w.OpenEditorPage(QString(), false)->setText(QStringLiteral("NOP\n"));
        commands->Printer().setOutputFormat(QPrinter::NativeFormat);
        // An empty printer name in native format leaves no printer to print on. PrintDocument must
        // report that once, as an error, and return false.
        commands->Printer().setPrinterName(QString());
        // The engine is given the document directly, because PrintDocument is called here without
        // passing through the print page.
        commands->Engine().SetDocument(*w.ActiveEditor(), *w.Highlighter(), EditorFont({}), 8);
        QVERIFY(!commands->PrintDocument());
        QCOMPARE(prompts.Shown.size(), 1);
        QCOMPARE(prompts.Shown[0].Kind, vantrix::TMessageKind::mkError);
    }

    void previewNavigationAndZoom() {
        TScriptedPrompts prompts;
        TPrintProgram program;
        TfrmVantrix& w = program.Window;
        TPrintCommands* commands = program.Commands;
        w.OpenEditorPage(QString(), false)->setText(Source(200));
        commands->Printer().setOutputFormat(QPrinter::PdfFormat);
        commands->Engine().SetDocument(*w.ActiveEditor(), *w.Highlighter(), EditorFont({}), 8);
        bool shown = false;
        // All checks run inside the hook while the preview exists. Captures are by reference and
        // the hook is called synchronously from PrintPreview at 392.
        commands->ShowPreview = [&](TfrmPrintPreview& p) {
            shown = true;
            p.show();
            QCOMPARE(p.windowTitle(), QStringLiteral("Print Preview"));
            QVERIFY(p.windowState() & Qt::WindowMaximized);
            QCOMPARE(p.Page(), 0);
            QCOMPARE(p.PanelText(1), QStringLiteral(" Page: 1"));
            QCOMPARE(p.CheckedZoomItem(), QStringLiteral("Page width"));
            // First is off on page 0 while Next is on. After Last, Next turns off.
            QVERIFY(!p.actFirst->isEnabled() && p.actNext->isEnabled());
            QCOMPARE(p.actFirst->shortcut(), QKeySequence(QStringLiteral("Alt+F")));
            QCOMPARE(p.actPrint->shortcut(), QKeySequence(QStringLiteral("Ctrl+P")));
            QCOMPARE(p.actClose->toolTip(), QStringLiteral("Close"));
            QCOMPARE(p.actClose->statusTip(), QStringLiteral("Close Print Preview"));
            p.actNext->trigger();
            QCOMPARE(p.PanelText(1), QStringLiteral(" Page: 2"));
            p.actLast->trigger();
            QVERIFY(p.Page() >= 2 && !p.actNext->isEnabled());
            p.actFirst->trigger();
            QCOMPARE(p.Page(), 0);
            // A status tip event sent straight to the preview shows in panel 0 with two leading
            // blanks.
            QStatusTipEvent tip(p.actFirst->statusTip());
            QCoreApplication::sendEvent(&p, &tip);
            QCOMPARE(p.PanelText(0), QStringLiteral("  Go to first page"));

            QStringList items;
            for (QAction* a : p.ZoomMenu->actions())
                items << a->text();
            QCOMPARE(items, QStringList({"Whole page", "Page width", "25%", "50%", "100%", "200%",
                                         "400%"}));
            // Index 4 in the menu order listed above is 100%.
            p.ZoomMenu->actions()[4]->trigger(); // 100%
            QList<int> scales;
            for (int i = 0; i < 3; ++i) {
                // Each left click doubles the scale, capped at 400: 100 gives 200, then 400, then
                // stays 400. The matching menu item becomes checked.
                p.PageClicked(Qt::LeftButton);
                scales << p.ScalePercent();
            }
            QCOMPARE(scales, QList<int>({200, 400, 400}));
            QCOMPARE(p.CheckedZoomItem(), QStringLiteral("400%"));
            p.SetZoom(TfrmPrintPreview::zmPercent, 50);
            // Each right click halves, floored at 25: 50 gives 25, then stays 25.
            p.PageClicked(Qt::RightButton);
            p.PageClicked(Qt::RightButton);
            QCOMPARE(p.ScalePercent(), 25);
            QCOMPARE(p.CheckedZoomItem(), QStringLiteral("25%"));
            p.ZoomMenu->actions()[0]->trigger(); // whole page, then a left click is 100%
            QCOMPARE(p.CheckedZoomItem(), QStringLiteral("Whole page"));
            // From "Whole page", a left click jumps to 100% rather than doubling the fitted scale.
            p.PageClicked(Qt::LeftButton);
            QCOMPARE(p.ScalePercent(), 100);
            // 30% matches no menu item, so no item is checked, and the zoom button returns to page
            // width.
            p.SetZoom(TfrmPrintPreview::zmPercent, 30);
            QCOMPARE(p.CheckedZoomItem(), QString());
            p.actZoom->trigger();
            QCOMPARE(p.CheckedZoomItem(), QStringLiteral("Page width"));
        };
        commands->PrintPreview();
        QVERIFY(shown);
        // 200 lines take at least three pages, so First, Next and Last each had a page to reach.
        QVERIFY(commands->Engine().PageCount() >= 3);
    }

    void exportAsksSavesAndWritesTheColours() {
        TScriptedPrompts prompts;
        QTemporaryDir dir;
        TProgramWindow w;
        TEditor* editor = w.OpenEditorPage(QString(), false);
        editor->setText(QStringLiteral("MVI A,1 ; x\nNOP\n"));
        const QString html = dir.filePath(QStringLiteral("page.htm"));
        // Each queued name answers one save dialog; an empty queue cancels it, as at 448.
        prompts.SaveNames.enqueue(html);
        w.Actions().Execute("FileExportHTMLCmd");
        // Without a selection the export asks no question and goes straight to the save dialog.
        QVERIFY(prompts.Questions.isEmpty()); // no selection, no question
        QCOMPARE(prompts.SaveDialogs.size(), 1);
        QCOMPARE(prompts.SaveDialogs[0].Title, QStringLiteral("Export as HTML file ..."));
        QCOMPARE(prompts.SaveDialogs[0].Type, 6);
        // The proposal is the page's title plus ".htm".
        QCOMPARE(prompts.SaveDialogs[0].Proposed, QStringLiteral("Untitled 1.htm"));
        vantrix::TExportOptions options;
        options.Title = "Untitled 1";
        QFile file(html);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The expected bytes come from ExportHtml itself. The text's final newline adds no empty
        // line, so only two lines are exported.
        QCOMPARE(file.readAll().toStdString(),
                 vantrix::ExportHtml({"MVI A,1 ; x", "NOP"}, options));
        file.close();

        // The selection only, as RTF; the dialog proposes the last name with ".rtf".
        editor->setSelection(1, 0, 1, 3);
        // The queued answer says Yes to "only the selected text", so only NOP is exported.
        prompts.Answers.enqueue(QMessageBox::Yes);
        const QString rtf = dir.filePath(QStringLiteral("part.rtf"));
        prompts.SaveNames.enqueue(rtf);
        w.Actions().Execute("FileExportRTFCmd");
        QCOMPARE(prompts.Questions, QStringList({"Do you want to export only the selected text?"}));
        QCOMPARE(prompts.SaveDialogs[1].Title, QStringLiteral("Export as RTF file ..."));
        QCOMPARE(prompts.SaveDialogs[1].Type, 7);
        // The proposal reuses the last saved name with the new extension, not the page title.
        QCOMPARE(prompts.SaveDialogs[1].Proposed, dir.filePath(QStringLiteral("page.rtf")));
        QFile part(rtf);
        QVERIFY(part.open(QIODevice::ReadOnly));
        const QByteArray bytes = part.readAll();
        // NOP is written bold in colour 2, followed by the paragraph end and the closing brace.
        QVERIFY(bytes.contains("{\\cf2\\b NOP}\\par\n}"));
        QVERIFY(!bytes.contains("MVI"));

        // Highlighting off: plain text on the editor's own background.
        w.SetHighlighter(editor, false);
        // Clearing the selection means no question is asked, and none is queued.
        editor->selectAll(false);
        prompts.SaveNames.enqueue(html);
        w.Actions().Execute("FileExportHTMLCmd");
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray plain = file.readAll();
        QVERIFY(!plain.contains("<span"));
        // The background is the editor's paper colour as an upper-case name.
        QVERIFY(
            plain.contains(("background-color: " + editor->paper().name().toUpper()).toLatin1()));
        file.close();

        // Cancelling the dialog writes nothing; a failed write is reported.
        w.Actions().Execute("FileExportHTMLCmd");
        QCOMPARE(prompts.Shown.size(), 0);
        // The folder does not exist, so the file cannot be created and exactly one message reports
        // it.
        prompts.SaveNames.enqueue(dir.filePath(QStringLiteral("missing/x.htm")));
        w.Actions().Execute("FileExportHTMLCmd");
        QCOMPARE(prompts.Shown.size(), 1);
        QVERIFY(prompts.Shown[0].Text.startsWith(QStringLiteral("Cannot create file")));
    }
};

// Creates the application object and runs every private slot in order.
QTEST_MAIN(PrintExportTest)
#include "print_export_test.moc"
