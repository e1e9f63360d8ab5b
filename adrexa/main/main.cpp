// Adrexa, the registry import tool.
#include "adrexa/qt/AdrexaStartup.h"

int main(int argc, char** argv) {
    return tarvo::adrexa::RunAdrexa(argc, argv);
}
