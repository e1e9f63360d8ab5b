// Tarvo.
#include "shell/app/TarvoStartup.h"

// Passes the command line to RunTarvo and returns its result as exit code.
int main(int argc, char** argv) {
    return tarvo::RunTarvo(argc, argv);
}
