// Vantrix: the 8085 teaching environment.

#include "app/vantrix_app.h"

int main(int argc, char** argv) {
    return vantrix::app::RunVantrix(argc, argv);
}
