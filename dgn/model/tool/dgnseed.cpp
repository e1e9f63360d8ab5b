// Writes the program's seed design file: dgnseed <file>.
#include "dgn/model/DgnObjN_Seed.h"
#include "platform/Files.h"

#include <exception>
#include <filesystem>
#include <iostream>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: dgnseed <file>\n";
        return 2;
    }
    try {
        std::filesystem::create_directories(std::filesystem::path(argv[1]).parent_path());
        tarvo::platform::WriteFileAtomic(argv[1], tarvo::DgnSeed2D());
    } catch (const std::exception& e) {
        std::cerr << "dgnseed: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
