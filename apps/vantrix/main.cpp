// Vantrix: the 8085 teaching environment.

#include "debugger/debug_attach.h"
#include "shell/startup.h"

int main(int argc, char** argv) {
    return vantrix::shell::RunVantrix(argc, argv, [](vantrix::shell::TfrmVantrix& window) {
        vantrix::debugui::AttachDebugger(window);
    });
}
