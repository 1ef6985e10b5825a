// A Real time run in the real window: the clock the run achieved against the clock setting,
// and the processor time the pump used (it sleeps between slices). Run it on a display
// (Xvfb will do):
//   realtime_speed [--seconds N] [--speed "Real time"|"10x slower"|...]

#include "app/debug_attach.h"
#include "debugger/debug_controller.h"
#include "shell/editor.h"
#include "shell/main_window.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <sys/resource.h>

#include <cmath>
#include <cstdio>

using namespace vantrix;

namespace {

// A delay loop that never ends, lighting port A on each pass.
const char* const Program = R"(; counts on port A for ever
        Org 2000H
        MVI B,00H
next:   MOV A,B
        OUT 21H
        INR B
        LXI DE,1000
wait:   DCX DE
        MOV A,D
        ORA E
        JNZ wait
        JMP next
)";

double CpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    double seconds = 10;
    TRunSpeed speed = TRunSpeed::rsRealTime;
    const QStringList args = QApplication::arguments();
    for (int i = 1; i + 1 < args.size(); ++i) {
        if (args[i] == QStringLiteral("--seconds")) seconds = args[i + 1].toDouble();
        if (args[i] == QStringLiteral("--speed"))
            if (auto s = RunSpeedByName(args[i + 1].toStdString())) speed = *s;
    }

    shell::TfrmVantrix window;
    debugui::TDebugController* debug = debugui::AttachDebugger(window);
    window.show();
    shell::TEditor* page = window.OpenEditorPage(QString(), false);
    page->setText(QString::fromLatin1(Program));
    window.Actions().Execute(QStringLiteral("DebugMode1"));
    if (!window.Machine.DebugModeActive) {
        std::printf("could not enter debug mode\n");
        return 1;
    }
    debug->SetRunSpeed(speed);
    window.Actions().Execute(QStringLiteral("ShowPorts1"));
    window.Actions().Execute(QStringLiteral("ShowTiming1"));

    const TDebugger& d = debug->Debugger();
    QTimer::singleShot(int(seconds * 1000), [&] { debug->DebugStopCmdExecute(); });
    QElapsedTimer clock;
    const double cpuBefore = CpuSeconds();
    clock.start();
    window.Actions().Execute(QStringLiteral("DebugRunCmd"));
    const double elapsed = double(clock.nsecsElapsed()) / 1e9;
    const double cpu = CpuSeconds() - cpuBefore;

    const double target = d.ClockMHz * 1e6 / RunSpeedDivisor(speed);
    const double achieved = double(window.Machine.TStates) / elapsed;
    std::printf("%s: %llu T-states in %.3f s = %.6f MHz (target %.6f MHz), off by %+.3f %%\n",
                std::string(RunSpeedName(speed)).c_str(),
                static_cast<unsigned long long>(window.Machine.TStates), elapsed, achieved / 1e6,
                target / 1e6, (achieved / target - 1) * 100);
    std::printf("processor time of the program: %.2f s (%.1f %% of the run)\n", cpu,
                cpu / elapsed * 100);
    return std::fabs(achieved / target - 1) <= 0.01 ? 0 : 1;
}
