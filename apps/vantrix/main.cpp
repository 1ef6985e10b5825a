// Vantrix: the 8085 teaching environment.

#include "shell/main_window.h"
#include "shell/startup.h"
#include "vantrix_version.h"

#include <cstdio>
#include <cstring>

#ifdef VANTRIX_DEBUGGER_ATTACH
#include "debugger/debug_attach.h"
#endif
#ifdef VANTRIX_TOOLS_ATTACH
#include "tools/tools_attach.h"
#endif

int main(int argc, char** argv) {
    // Before any window or single-instance probe: a script may ask on a machine without a display.
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::puts("vantrix " VANTRIX_VERSION);
        return 0;
    }
    return vantrix::shell::RunVantrix(argc, argv, [](vantrix::shell::TfrmVantrix& window) {
#ifdef VANTRIX_DEBUGGER_ATTACH
        vantrix::debugui::AttachDebugger(window);
#endif
#ifdef VANTRIX_TOOLS_ATTACH
        vantrix::tools::AttachTools(window);
#endif
        (void)window;
    });
}
