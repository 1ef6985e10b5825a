// Vantrix: the 8085 teaching environment.

#include "app/vantrix_app.h"
#include "vantrix_version.h"

#include <cstdio>
#include <cstring>

namespace {
const char* const Usage =
    "usage: vantrix [--settings PATH] [FILE]\n"
    "       vantrix --version | --help\n"
    "  FILE             open FILE in a page; when a copy already runs in edit mode on this\n"
    "                   display, the file opens there as a new page instead.\n"
    "  --settings PATH  read and write the settings file PATH instead of the usual one.\n"
    "  --version        print the version and exit.\n"
    "  --help           print this text and exit.\n";
} // namespace

int main(int argc, char** argv) {
    // Before any window or single-instance probe: a script may ask on a machine without a display.
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::puts("vantrix " VANTRIX_VERSION);
        return 0;
    }
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::fputs(Usage, stdout);
        return 0;
    }
    return vantrix::app::RunVantrix(argc, argv);
}
