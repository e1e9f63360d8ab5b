// Writes the program's seed design file under each name given: dgnseed <file>...
#include "dgn/model/DgnObjN_Seed.h"
#include "platform/Files.h"

#include <exception>
#include <filesystem>
#include <iostream>

int main(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << "usage: dgnseed <file>...\n";
        return 2;
    }
    // An exception ends the loop at the first name that fails: the files before it are already
    // written and the later ones are not tried. The exit status is then 1, against 2 for missing
    // arguments.
    try {
        for (int i = 1; i < argc; ++i) {
            std::filesystem::create_directories(std::filesystem::path(argv[i]).parent_path());
            tarvo::platform::WriteFileAtomic(argv[i], tarvo::DgnSeed2D());
        }
    } catch (const std::exception& e) {
        std::cerr << "dgnseed: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
