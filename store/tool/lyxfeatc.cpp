// lyxfeatc: compiles the program's feature catalogue from its text form into its stored form, the
// catalogue file LyxFeat.bin beside the program.
//   lyxfeatc TEXT OUTPUT
#include "store/FeatQyd.h"

#include <cstdio>
#include <exception>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: lyxfeatc TEXT OUTPUT\n");
        return 2;
    }
    try {
        tarvo::TFeatureQYD catalogue;
        catalogue.LoadFromFeaTxt(argv[1]);
        if (catalogue.Count() == 0) {
            std::fprintf(stderr, "lyxfeatc: %s holds no feature\n", argv[1]);
            return 1;
        }
        catalogue.SaveToBin(argv[2]);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "lyxfeatc: %s\n", e.what());
        return 1;
    }
    return 0;
}
