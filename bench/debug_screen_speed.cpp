// The debug screen in the real window: instructions per second of a run while a 50 ms timer
// keeps firing, and the time of one RedrawDebugScreen. Run it on a display (Xvfb will do):
//   debug_screen_speed [--seconds N] [--shots DIR]
// With --shots it also saves the screen after entering debug mode, after a step and at a
// breakpoint.

#include "app/debug_attach.h"
#include "debugger/debug_controller.h"
#include "shell/editor.h"
#include "shell/main_window.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QScreen>
#include <QTimer>
#include <QToolBar>

#include <algorithm>
#include <cstdio>

using namespace vantrix;

namespace {

// Has no HLT, so the timed run goes on until the timer stops it.
const char* const RegisterLoop = R"(; registers only, for ever
        Org 2000H
        MVI B,00H
loop:   INR B
        DCR C
        MOV D,B
        ADD C
        JMP loop
)";

// Used only for the screenshots, which need a CALL, an OUT and a HLT to show.
const char* const Demo = R"(; counts down in B, calls a subroutine that lights port A
        Org 2000H
        LXI SP,3000H
        MVI A,05H
        MVI B,03H
loop:   DCR B
        JNZ loop
        CALL show
        HLT
show:   MVI A,3CH
        OUT 21H
        RET
)";

// Handles events for about ms milliseconds, in calls of at most 10 ms each, so the window can lay
// out and paint before anything is measured or grabbed.
void Settle(int ms = 150) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
}

void Shot(shell::TfrmVantrix& window, const QString& dir, const char* name) {
    Settle();
    const QString path = dir + QLatin1Char('/') + QLatin1String(name);
    // Grabs the whole screen, not only the window, which is why main places the window at 10,10.
    window.screen()->grabWindow(0).save(path);
    std::printf("screenshot %s\n", qPrintable(path));
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    shell::InstallFontSubstitutions();
    double seconds = 3;
    QString shots;
    const QStringList args = QApplication::arguments();
    // Each flag takes the argument after it, so a flag given last with no value is ignored.
    for (int i = 1; i + 1 < args.size(); ++i) {
        if (args[i] == QStringLiteral("--seconds")) seconds = args[i + 1].toDouble();
        if (args[i] == QStringLiteral("--shots")) shots = args[i + 1];
    }

    shell::TfrmVantrix window;
    debugui::TDebugController* debug = debugui::AttachDebugger(window);
    window.move(10, 10);
    window.show();
    Settle();

    // An empty path gives an unsaved page, which the program text fills.
    shell::TEditor* page = window.OpenEditorPage(QString(), false);
    page->setText(QString::fromLatin1(shots.isEmpty() ? RegisterLoop : Demo));
    window.Actions().Execute(QStringLiteral("DebugMode1"));
    // Everything after this works only inside debug mode.
    if (!window.Machine.DebugModeActive) {
        std::printf("could not enter debug mode\n");
        return 1;
    }

    if (!shots.isEmpty()) {
        // Prints the tool bar's width against the width it asks for, and the width of each
        // separator's widget, or -1 when it has none.
        if (auto* bar = window.findChild<QToolBar*>(QStringLiteral("ToolBar"))) {
            std::printf("tool bar: %d wide, needs %d\n", bar->width(), bar->sizeHint().width());
            for (QAction* a : bar->actions())
                if (a->isSeparator())
                    std::printf("separator %d\n",
                                bar->widgetForAction(a) ? bar->widgetForAction(a)->width() : -1);
        }
        Shot(window, shots, "debug_entry.png");
        // Three single steps before the second screenshot.
        window.Actions().Execute(QStringLiteral("DebugTraceIntoCmd"));
        window.Actions().Execute(QStringLiteral("DebugTraceIntoCmd"));
        window.Actions().Execute(QStringLiteral("DebugTraceIntoCmd"));
        Shot(window, shots, "debug_step.png");
        // A breakpoint on the CALL line, then Run: it stops there.
        TDebugger& d = debug->Debugger();
        // The breakpoint is placed the way the interface would place it: scroll the listing, set
        // the cursor row, then toggle.
        d.Listing.TopLine = d.Listing.LineContaining(0x200A) - 2;
        d.View.CursorRow = 2;
        window.Actions().Execute(QStringLiteral("DebugBreakpointCmd"));
        // Moves the cursor to row 4 and redraws before Run.
        d.View.CursorRow = 4;
        debug->Screen()->RedrawDebugScreen();
        window.Actions().Execute(QStringLiteral("DebugRunCmd"));
        Shot(window, shots, "debug_breakpoint.png");
        // A second Run continues from the breakpoint before the ports view is opened and saved.
        window.Actions().Execute(QStringLiteral("DebugRunCmd"));
        window.Actions().Execute(QStringLiteral("ShowPorts1"));
        Shot(window, shots, "debug_ports.png");
        return 0;
    }

    // RedrawDebugScreen.
    QElapsedTimer clock;
    double worst = 0, total = 0;
    const int redraws = 300;
    // Events are handled between redraws, so queued paints don't fall into the next timed redraw.
    for (int i = 0; i < redraws; ++i) {
        clock.start();
        debug->Screen()->RedrawDebugScreen();
        const double ms = double(clock.nsecsElapsed()) / 1e6;
        worst = std::max(worst, ms);
        total += ms;
        QApplication::processEvents();
    }
    std::printf("RedrawDebugScreen: mean %.3f ms, worst %.3f ms over %d\n", total / redraws, worst,
                redraws);

    // A run with a 50 ms timer beside it.
    int ticks = 0;
    qint64 last = 0, worstGap = 0;
    QElapsedTimer since;
    QTimer fifty;
    fifty.setInterval(50);
    QObject::connect(&fifty, &QTimer::timeout, [&] {
        const qint64 now = since.elapsed();
        // The first tick has no earlier tick to measure a gap from.
        if (ticks > 0) worstGap = std::max(worstGap, now - last);
        last = now;
        ++ticks;
    });
    // The stop is scheduled before the run starts, so it can only fire from events handled while
    // the run is going on.
    QTimer::singleShot(int(seconds * 1000), [&] { debug->DebugStopCmdExecute(); });
    since.start();
    fifty.start();
    clock.start();
    // The elapsed time is taken around this call, so the instruction rate covers the whole run
    // until the stop.
    window.Actions().Execute(QStringLiteral("DebugRunCmd"));
    const double elapsed = double(clock.nsecsElapsed()) / 1e9;
    fifty.stop();
    const double steps = double(debug->Debugger().RunSteps());
    std::printf("run: %.0f instructions in %.2f s = %.1f million per second\n", steps, elapsed,
                steps / elapsed / 1e6);
    // The timer fires 20 times a second, so a 3.00 s run should show about 60 ticks.
    std::printf("50 ms timer: %d ticks (expected about %d), longest gap %lld ms\n", ticks,
                int(elapsed * 20), static_cast<long long>(worstGap));
    return 0;
}
