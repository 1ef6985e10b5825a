// Vantrix: the 8085 teaching environment.

#include "shell/startup.h"
#include "vantrix_version.h"

#include <cstdio>
#include <cstring>

#ifdef VANTRIX_DEBUGGER_ATTACH
#include "debugger/debug_attach.h"
#endif

int main(int argc, char** argv) {
    // Before any window or single-instance probe: a script may ask on a machine without a display.
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::puts("vantrix " VANTRIX_VERSION);
        return 0;
    }
#ifdef VANTRIX_DEBUGGER_ATTACH
    return vantrix::shell::RunVantrix(argc, argv, [](vantrix::shell::TfrmVantrix& window) {
        vantrix::debugui::AttachDebugger(window);
    });
#else
    return vantrix::shell::RunVantrix(argc, argv);
#endif
}
