// Vantrix: the 8085 teaching environment.

#include "shell/startup.h"

int main(int argc, char** argv) {
    return vantrix::shell::RunVantrix(argc, argv);
}
