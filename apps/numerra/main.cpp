// Numerra: the calculator window, one per user; or, with --keys, a key script applied to a
// fresh calculator and its display printed, without a window or a display.

#include <cstring>
#include <iostream>
#include <string>

#include <QApplication>

#include "calculator/calculator_window.h"
#include "calculator/single_instance.h"
#include "core/calculator/calculator_commands.h"
#include "vantrix_version.h"

namespace {

// Exit code for a command line that does not fit the usage and for a key script that does not
// parse.
constexpr int ExitUsage = 2;

const char* const Usage =
    "usage: numerra [--keys SCRIPT | --version | --help]\n"
    "  --keys SCRIPT  apply SCRIPT to a fresh calculator (base 16, arithmetic mode) and\n"
    "                 print the display. Keys: 0-9 a-f A-F + - * / | & ^ ~ < > = and\n"
    "                 {clr} {bs} {base} {hex} {dec} {mode}.\n"
    "  --version      print the version and exit.\n"
    "  --help         print this text and exit.\n"
    "Without options: the calculator window, one per user and display.\n";

// The whole script is parsed before anything runs, so a bad key leaves nothing applied: the parse
// error and then the usage text go to stderr and the exit code is 2. Otherwise every command is
// applied in order to a default-constructed state, and only its final display text is printed.
int RunKeys(const std::string& script) {
    std::string error;
    auto commands = numerra::ParseKeyScript(script, &error);
    if (!commands) {
        std::cerr << "numerra: " << error << '\n' << Usage;
        return ExitUsage;
    }
    numerra::TCalculatorState state;
    numerra::ExecuteCalculatorCommands(state, *commands);
    std::cout << state.DisplayText() << '\n';
    return 0;
}

} // namespace

int main(int argc, char* argv[]) {
    // The scripting mode and --version need no display, so they run before any Qt
    // application exists.
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::cout << "numerra " VANTRIX_VERSION "\n";
        return 0;
    }
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::cout << Usage;
        return 0;
    }
    // The first argument that is "--keys" or starts with "--keys=" decides the whole run;
    // arguments before it that are neither are skipped by this loop.
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        const bool separate = std::strcmp(arg, "--keys") == 0;
        const bool joined = std::strncmp(arg, "--keys=", 7) == 0;
        if (!separate && !joined) continue;
        // "--keys SCRIPT" needs exactly three entries (program, option, script) and
        // "--keys=SCRIPT" exactly two, so any extra argument gives usage and exit 2. For "numerra
        // --keys=12+3=", argc is 2 and the script is "12+3=", taken from past the seven characters
        // of "--keys=".
        const int expected = separate ? 3 : 2;
        if (argc != expected) {
            std::cerr << Usage;
            return ExitUsage;
        }
        return RunKeys(separate ? argv[2] : arg + 7);
    }

    // The application object is built only after every option path has returned, so those paths
    // never need a display.
    QApplication app(argc, argv);
    QApplication::setApplicationName("Numerra");
    QApplication::setApplicationVersion(VANTRIX_VERSION);
    QApplication::setWindowIcon(numerra::NumerraIcon());

    const QString socketName = numerra::NumerraSocketName();
    // When an already running copy accepts the hand-over, this process ends with 0 and opens no
    // window.
    if (numerra::HandOverToRunningCopy(socketName)) return 0;

    numerra::TNumerraInstanceServer server;
    // A failed Listen only warns; the window still opens, but later starts cannot find this one.
    if (!server.Listen(socketName))
        std::cerr << "numerra: cannot listen on " << socketName.toStdString()
                  << "; a second start will open a second window\n";

    numerra::TfrmCalculator window;
    // The connection must exist before exec so that raise requests arriving while the window runs
    // reach it.
    QObject::connect(&server, &numerra::TNumerraInstanceServer::RaiseRequested, &window,
                     &numerra::TfrmCalculator::BringToFront);
    // exec blocks until the window closes; its result is ignored and the process always exits 0.
    window.exec();
    return 0;
}
