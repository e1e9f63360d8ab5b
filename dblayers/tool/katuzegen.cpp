// katuzegen TARGET.sqlite SOURCE.xml[.gz]...: writes the cadastral-area table of the overview from
// registry exchange files (municipalities with their cadastral areas, definition points and outlines).
#include "dblayers/KatuzeGen.h"
#include "platform/Exception.h"

#include <cstdio>

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: katuzegen katuze.sqlite SOURCE.xml[.gz]...\n");
        return 2;
    }
    try {
        const int n = tarvo::KatuzeGen(std::vector<std::string>(argv + 2, argv + argc), argv[1]);
        std::printf("%d\n", n);
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "katuzegen: %s\n", e.what());
        return 1;
    }
}
