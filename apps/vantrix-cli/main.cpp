// vantrix-cli: the headless front end of the Vantrix core.
#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    if (argc < 2 || std::strcmp(argv[1], "--help") == 0) {
        std::fprintf(stderr, "usage: vantrix-cli asm|listing|run [options] FILE\n");
        return 2;
    }
    std::fprintf(stderr, "vantrix-cli: unknown command '%s'\n", argv[1]);
    return 2;
}
