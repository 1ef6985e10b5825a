// Zoom: the scale factor it asks Qt for, the Options menu, and what 150 % looks like. CTest
// runs this program at 150 % (QT_SCALE_FACTOR=1.5); it starts a copy of itself at 100 % that
// draws the same debug screen into a PNG, and compares the two where the meaning lives.

#include "app/debug_attach.h"
#include "app/options_attach.h"
#include "app/vantrix_app.h"
#include "debug_controller.h"
#include "debug_screen.h"
#include "debugger_harness.h"
#include "shell/editor.h"
#include "shell/editor_options.h"
#include "shell/main_window.h"
#include "shell/zoom.h"
#include "shell_test_support.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QFile>
#include <QMenuBar>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <cstring>

using namespace vantrix;
using namespace vantrix::shell;
using vantrix::testing::CountColor;

namespace {

const char* const Program = R"(
        MVI A,05H       ; 2000
        MVI B,02H       ; 2002
        XRA A           ; 2004
loop:   DCR B           ; 2005
        JNZ loop        ; 2006
        HLT             ; 2009
)";

QByteArray ReadBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void WriteBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

struct TStage {
    QSize Window;
    QImage Screen;
};

// The main window in debug mode after one step: the cursor bar and the pointer on 2002 (row 2),
// a breakpoint line on 2004 (row 3), register A marked as changed.
TStage Render() {
    QTemporaryDir folder;
    TfrmVantrix window;
    window.Settings.File.SetPath(folder.filePath(QStringLiteral("Vantrix.ini")));
    app::AttachParts(window);
    debugui::TDebugController* debug = debugui::DebuggerOf(window);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window)) return {};
    TEditor* page = window.OpenEditorPage(QString(), false);
    page->setText(QString::fromLatin1(Program));
    debug->DebugMode1Click();
    debug->DebugTraceIntoCmdExecute();
    QTest::keyClick(debug->Screen(), Qt::Key_Down);
    debug->DebugBreakpointCmdExecute();
    QTest::keyClick(debug->Screen(), Qt::Key_Up);
    QApplication::processEvents();
    return {window.size(), debug->Screen()->grab().toImage()};
}

int Gray(const QImage& image, int x, int y) {
    return qGray(image.pixel(x, y));
}

// Sum of squared steps between horizontal neighbours, per pixel row: a sharp picture keeps
// its steps as high at 150 % as at 100 %; one enlarged afterwards with smoothing spreads
// each step over more pixels and loses most of this.
double EdgeEnergy(const QImage& image, const QRect& area) {
    double sum = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x < area.right(); ++x) {
            const int step = Gray(image, x + 1, y) - Gray(image, x, y);
            sum += double(step) * step;
        }
    return sum / area.height();
}

struct TRepeats {
    int Ink = 0;      // lines that hold text
    int Repeated = 0; // of them, lines equal to the next line pixel for pixel
};

// The columns (Qt::Vertical) or rows (Qt::Horizontal) of the area.
TRepeats RepeatedLines(const QImage& image, const QRect& area, Qt::Orientation lines) {
    const bool columns = lines == Qt::Vertical;
    const int count = columns ? area.width() : area.height();
    const int length = columns ? area.height() : area.width();
    const QPoint step = columns ? QPoint(1, 0) : QPoint(0, 1);
    const int background = qGray(image.pixel(area.topLeft()));
    TRepeats result;
    for (int i = 0; i + 1 < count; ++i) {
        bool ink = false, same = true;
        for (int j = 0; j < length; ++j) {
            const QPoint at = area.topLeft() + (columns ? QPoint(i, j) : QPoint(j, i));
            if (qAbs(qGray(image.pixel(at)) - background) > 48) ink = true;
            if (image.pixel(at) != image.pixel(at + step)) same = false;
        }
        if (ink) {
            ++result.Ink;
            if (same) ++result.Repeated;
        }
    }
    return result;
}

QRect Scaled(const QRect& logical, double factor) {
    return QRect(int(logical.left() * factor), int(logical.top() * factor),
                 int(logical.width() * factor), int(logical.height() * factor));
}

// The pixel in the middle of logical pixel (x, y).
QColor At(const QImage& image, int x, int y, double factor) {
    return image.pixelColor(int((x + 0.5) * factor), int((y + 0.5) * factor));
}

} // namespace

class ZoomTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { InstallFontSubstitutions(); }
    void ScaleFactorForEachStep();
    void OptionsMenuStoresTheStepForTheNextStart();
    void EditorOptionsStoreZoomOnOkNotOnCancel();
    void OnlyAStepThatFitsTheScreenIsTaken();
    void ReadBeforeStartAndSeededFromTheInstallation();
    void DebugScreenAt150IsDrawnSharpAndInPlace();
};

void ZoomTest::ScaleFactorForEachStep() {
    const struct {
        int Percent;
        const char* User;
        const char* Expected;
    } cases[] = {
        {100, "", ""},   {125, "", "1.25"},   {150, "", "1.5"},   {200, "", "2"},
        {150, "2", "3"}, {125, "0.8", "1"},   {100, "2", ""},     {110, "", ""},
        {0, "", ""},     {150, "bad", "1.5"}, {150, "-1", "1.5"},
    };
    for (const auto& c : cases)
        QVERIFY2(ScaleFactorFor(c.Percent, c.User) == QByteArray(c.Expected),
                 qPrintable(QStringLiteral("%1 % over '%2'").arg(c.Percent).arg(c.User)));
    QCOMPARE(ValidZoom(150), 150);
    QCOMPARE(ValidZoom(175), 175);
    QCOMPARE(ValidZoom(160), 100);
}

void ZoomTest::OptionsMenuStoresTheStepForTheNextStart() {
    QTemporaryDir folder;
    const QString ini = folder.filePath(QStringLiteral("Vantrix.ini"));
    WriteBytes(ini, "; kept\n[Common]\nZoom=125\nAutoSaveSettings=0\n");
    TScriptedPrompts prompts;
    TfrmVantrix window;
    window.Settings.File.SetPath(ini);
    app::AttachParts(window);
    QCOMPARE(window.Settings.Zoom, 125);

    QMenu* zoom = nullptr;
    for (QAction* top : window.menuBar()->actions())
        if (top->text() == QStringLiteral("&Options"))
            for (QAction* item : top->menu()->actions())
                if (item->menu() && item->text() == QStringLiteral("&Zoom")) zoom = item->menu();
    QVERIFY(zoom);
    QStringList captions;
    for (QAction* step : zoom->actions())
        captions << step->text();
    QCOMPARE(captions,
             (QStringList{"&100 %", "&125 %", "&150 %", "&175 %", "&200 %", "&Fit Screen"}));

    TActionRegistry& a = window.Actions();
    a.UpdateAll();
    QVERIFY(a["Zoom125"]->isChecked());
    a["Zoom150"]->trigger();
    QCOMPARE(window.Settings.Zoom, 150);
    a.UpdateAll();
    QVERIFY(a["Zoom150"]->isChecked());
    QVERIFY(!a["Zoom125"]->isChecked());
    // Stored at once, that key alone; the file's other lines stay.
    QCOMPARE(ReadBytes(ini), QByteArray("; kept\n[Common]\nZoom=150\nAutoSaveSettings=0\n"));
    QCOMPARE(prompts.Shown.size(), 1);
    QCOMPARE(prompts.Shown[0].Text,
             QStringLiteral("The zoom of 150 % takes effect the next time Vantrix starts."));
    QCOMPARE(prompts.Shown[0].Kind, TMessageKind::mkInformation);
    // The step this run started with needs no notice.
    a["Zoom150"]->trigger();
    a["Zoom100"]->trigger();
    QCOMPARE(window.Settings.Zoom, 100);
    QCOMPARE(prompts.Shown.size(), 1);
    QCOMPARE(ZoomOfSettingsFile(ini), 100);
}

void ZoomTest::OnlyAStepThatFitsTheScreenIsTaken() {
    // 1024x768 less a 32-pixel panel, a window of 632x460 drawn at 100 % now.
    const QSize screen(1024, 736), window(632, 460);
    const struct {
        int Wanted, Active;
        QSize Window;
        int Expected;
    } cases[] = {
        {200, 100, window, 150}, // 175 % is 1106 wide
        {150, 100, window, 150},           {125, 100, window, 125},
        {200, 150, window, 150},           // the same whatever this run's zoom
        {200, 100, QSize(512, 368), 200},  // exactly the screen at 200 %
        {200, 100, QSize(2000, 300), 100}, // nothing fits: 100 %
    };
    for (const auto& c : cases) {
        // A window keeps its size at every zoom; the screen shrinks by this run's zoom.
        QCOMPARE(FittingZoom(c.Wanted, c.Window, screen * 100 / c.Active, c.Active), c.Expected);
    }

    QTemporaryDir folder;
    const QString ini = folder.filePath(QStringLiteral("Vantrix.ini"));
    WriteBytes(ini, "[Common]\nZoom=100\n");
    TScriptedPrompts prompts;
    TfrmVantrix w;
    w.Settings.File.SetPath(ini);
    app::AttachParts(w);
    // A hidden window has no place on a screen to measure: the step is taken as chosen.
    w.Actions()["Zoom125"]->trigger();
    QCOMPARE(w.Settings.Zoom, 125);
    // A window as large as the screen fits only at 100 %.
    w.show();
    w.setGeometry(w.screen()->availableGeometry());
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QCOMPARE(FittingZoom(200, w), 100);
    // The status bar's text: the simple one without pages, else the hint panel.
    const auto status = [&w] { return w.SimpleMode() ? w.SimpleText() : w.PanelText(4); };
    w.Actions()["Zoom200"]->trigger();
    QCOMPARE(w.Settings.Zoom, 100);
    QCOMPARE(status(), QStringLiteral("200 % does not fit the screen: 100 % instead"));
    QCOMPARE(ZoomOfSettingsFile(ini), 100);
    w.Actions()["ZoomFitScreen"]->trigger();
    QCOMPARE(status(), QStringLiteral("Fit screen: 100 %"));
    QCOMPARE(w.Settings.Zoom, 100);
}

void ZoomTest::EditorOptionsStoreZoomOnOkNotOnCancel() {
    QTemporaryDir folder;
    const QString ini = folder.filePath(QStringLiteral("Vantrix.ini"));
    WriteBytes(ini, "[Common]\nZoom=150\n");
    TScriptedPrompts prompts;
    TfrmVantrix window;
    window.Settings.File.SetPath(ini);
    app::AttachParts(window);
    TfrmEditorOptions& dialog = *EditorOptionsOf(window);
    auto* box = dialog.findChild<QComboBox*>(QStringLiteral("Zoom"));
    QVERIFY(box);
    QCOMPARE(box->currentText(), QStringLiteral("150 %"));

    const auto click = [&dialog](const char* name) {
        auto* button = dialog.findChild<QAbstractButton*>(QString::fromLatin1(name));
        QVERIFY(button);
        button->click();
    };
    dialog.show();
    box->setCurrentIndex(box->findText(QStringLiteral("200 %")));
    click("btnCancel");
    QCOMPARE(window.Settings.Zoom, 150);
    QCOMPARE(ZoomOfSettingsFile(ini), 150);
    dialog.show();
    QCOMPARE(box->currentText(), QStringLiteral("150 %"));
    box->setCurrentIndex(box->findText(QStringLiteral("125 %")));
    click("btnOk");
    QCOMPARE(window.Settings.Zoom, 125);
    QCOMPARE(ZoomOfSettingsFile(ini), 125);
    QCOMPARE(prompts.Shown.size(), 1);
    // A value that is not a step reads as 100 %.
    WriteBytes(ini, "[Common]\nZoom=110\n");
    QCOMPARE(ZoomOfSettingsFile(ini), 100);
}

void ZoomTest::ReadBeforeStartAndSeededFromTheInstallation() {
    QTemporaryDir prefix;
    QDir(prefix.path()).mkpath(QStringLiteral("bin"));
    QDir(prefix.path()).mkpath(QStringLiteral("share/vantrix"));
    const QString bin = prefix.filePath(QStringLiteral("bin"));
    const QString user = prefix.filePath(QStringLiteral("config/Vantrix/Vantrix.ini"));
    // No defaults installed: nothing to copy.
    QVERIFY(!SeedSettingsFile(user, bin));
    QVERIFY(!QFile::exists(user));
    WriteBytes(prefix.filePath(QStringLiteral("share/vantrix/Vantrix.ini")),
               "; lab\n[Common]\nZoom=200\n");
    QVERIFY(SeedSettingsFile(user, bin));
    QCOMPARE(ZoomOfSettingsFile(user), 200);
    QVERIFY(QFileInfo(user).isWritable());
    // Only the first start: the user's own file is never replaced.
    WriteBytes(user, "[Common]\nZoom=125\n");
    QVERIFY(!SeedSettingsFile(user, bin));
    QCOMPARE(ZoomOfSettingsFile(user), 125);

    // Before the application exists, --settings names the file as it does at start-up.
    QByteArray program("vantrix"), option("--settings"), path = user.toLocal8Bit();
    char* argv[] = {program.data(), option.data(), path.data(), nullptr};
    QCOMPARE(ZoomBeforeStart(3, argv), 125);
}

void ZoomTest::DebugScreenAt150IsDrawnSharpAndInPlace() {
    const double factor = 1.5;
    QTemporaryDir folder;
    const QString referencePath = folder.filePath(QStringLiteral("at100.png"));
    QProcess reference;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_SCALE_FACTOR"), QStringLiteral("1"));
    reference.setProcessEnvironment(environment);
    reference.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--reference"), referencePath});
    QVERIFY(reference.waitForFinished(60000));
    QVERIFY2(reference.exitCode() == 0, reference.readAllStandardError().constData());
    QImage at100(referencePath);
    QVERIFY(!at100.isNull());
    const QSize window100 =
        at100.text(QStringLiteral("window")).isEmpty()
            ? QSize()
            : QSize(at100.text(QStringLiteral("window")).section('x', 0, 0).toInt(),
                    at100.text(QStringLiteral("window")).section('x', 1).toInt());

    const TStage stage = Render();
    const QImage& at150 = stage.Screen;
    // Every window keeps its size in device-independent pixels and gains pixels.
    QCOMPARE(stage.Window.width(), window100.width());
    QVERIFY(qAbs(stage.Window.height() - window100.height()) <= 2);
    QCOMPARE(at150.size(), at100.size() * factor);
    // The screen's rows above the frames that the window leaves out (canvas to widget).
    const int cut = debugui::TDebugScreen::ScreenHeight - at100.height();
    QVERIFY(cut >= 0);

    // Where the meaning lives, the colours are those of 100 %: the cursor bar and the pointer,
    // the breakpoint line, an inactive pane's bar, the flag box's fill.
    const struct {
        int X, Y;
        QColor Color;
        const char* What;
    } points[] = {
        {6 + 460, 32 + 2 * 16 + 8, QColor(0, 0, 128), "cursor bar"},
        {6 + 18 + 9, 32 + 2 * 16 + 8, QColor(255, 220, 0), "pointer"},
        {6 + 460, 32 + 3 * 16 + 8, QColor(255, 0, 0), "breakpoint line"},
        {481 + 140, 201 + 16 * 5 + 10, QColor(192, 192, 192), "stack bar"},
        {593 + 6, 32 + 147, QColor(192, 192, 192), "flag box"},
    };
    for (const auto& p : points) {
        QVERIFY2(At(at100, p.X, p.Y - cut, 1) == p.Color, p.What);
        QVERIFY2(At(at150, p.X, p.Y - cut, factor) == p.Color, p.What);
    }
    // Register A is marked as changed at both sizes, with more pixels at 150 %.
    const QRect registerA(481, 32 - cut, 104, 16);
    const int aqua100 = CountColor(at100, registerA, QColor(0, 255, 255));
    const int aqua150 = CountColor(at150, Scaled(registerA, factor), QColor(0, 255, 255));
    QVERIFY2(aqua100 > 10 && aqua150 > aqua100,
             qPrintable(QStringLiteral("%1 %2").arg(aqua100).arg(aqua150)));

    // Text drawn at 150 %, not the 100 % picture enlarged: the code rows' edges are as steep
    // as at 100 % (smoothing would halve their energy), and no pixel column or row is a copy
    // of its neighbour (enlarging 2 pixels to 3 repeats one in three).
    const QRect code(6, 32 + 4 * 16 - cut, 460, 2 * 16);
    const QRect code150 = Scaled(code, factor);
    const double energy100 = EdgeEnergy(at100, code);
    const double energy150 = EdgeEnergy(at150, code150);
    QVERIFY2(
        energy150 > 0.7 * energy100,
        qPrintable(
            QStringLiteral("edge energy %1 at 150 %, %2 at 100 %").arg(energy150).arg(energy100)));
    const TRepeats columns = RepeatedLines(at150, code150, Qt::Vertical);
    const TRepeats rows = RepeatedLines(at150, code150, Qt::Horizontal);
    QVERIFY(columns.Ink > 100 && rows.Ink > 20);
    QVERIFY2(columns.Repeated + rows.Repeated <= (columns.Ink + rows.Ink) / 10,
             qPrintable(QStringLiteral("%1 of %2 columns and %3 of %4 rows repeat their neighbour")
                            .arg(columns.Repeated)
                            .arg(columns.Ink)
                            .arg(rows.Repeated)
                            .arg(rows.Ink)));
}

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // --reference FILE: the copy at 100 % draws the stage into FILE.
    if (argc == 3 && std::strcmp(argv[1], "--reference") == 0) {
        InstallFontSubstitutions();
        TStage stage = Render();
        stage.Screen.setText(
            QStringLiteral("window"),
            QStringLiteral("%1x%2").arg(stage.Window.width()).arg(stage.Window.height()));
        return stage.Screen.save(QString::fromLocal8Bit(argv[2])) ? 0 : 1;
    }
    ZoomTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "zoom_test.moc"
