#include "app/vantrix_app.h"

#include "app/debug_attach.h"
#include "app/options_attach.h"
#include "shell/main_window.h"
#include "shell/startup.h"

namespace vantrix::app {

int RunVantrix(int argc, char** argv) {
    return shell::RunVantrix(argc, argv, [](shell::TfrmVantrix& window) {
        debugui::AttachDebugger(window);
        AttachOptionsDialogs(window);
    });
}

} // namespace vantrix::app
