// Vantrix: the 8085 teaching environment.

#include "app/vantrix_app.h"
#include "vantrix_version.h"

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    // Before any window or single-instance probe: a script may ask on a machine without a display.
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::puts("vantrix " VANTRIX_VERSION);
        return 0;
    }
    return vantrix::app::RunVantrix(argc, argv);
}
