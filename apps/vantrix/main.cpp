// Vantrix: the 8085 teaching environment.

#include "shell/startup.h"

#ifdef VANTRIX_DEBUGGER_ATTACH
#include "debugger/debug_attach.h"
#endif

int main(int argc, char** argv) {
#ifdef VANTRIX_DEBUGGER_ATTACH
    return vantrix::shell::RunVantrix(argc, argv, [](vantrix::shell::TfrmVantrix& window) {
        vantrix::debugui::AttachDebugger(window);
    });
#else
    return vantrix::shell::RunVantrix(argc, argv);
#endif
}
