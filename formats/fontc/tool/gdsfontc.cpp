// gdsfontc: writes the program's font and symbol library gdsfont.drs from the manifest, the stroke
// fonts it names, the project's accent marks and its symbol sources.
//   gdsfontc MANIFEST ACCENTS FONTS-FOLDER ASSETS-FOLDER OUTPUT
#include "formats/fontc/Compiler.h"

#include <cstdio>
#include <exception>

int main(int argc, char** argv) {
    if (argc != 6) {
        std::fprintf(stderr, "usage: gdsfontc MANIFEST ACCENTS FONTS-FOLDER ASSETS-FOLDER OUTPUT\n");
        return 2;
    }
    try {
        tarvo::fontc::CompileLibrary({argv[1], argv[2], argv[3], argv[4], argv[5]});
    } catch (const std::exception& e) {
        std::fprintf(stderr, "gdsfontc: %s\n", e.what());
        return 1;
    }
    return 0;
}
