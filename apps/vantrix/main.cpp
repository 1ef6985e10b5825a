// Vantrix: the 8085 teaching environment.

#include "shell/main_window.h"
#include "shell/startup.h"

#ifdef VANTRIX_DEBUGGER_ATTACH
#include "debugger/debug_attach.h"
#endif
#ifdef VANTRIX_TOOLS_ATTACH
#include "tools/tools_attach.h"
#endif

int main(int argc, char** argv) {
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
