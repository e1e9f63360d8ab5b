// ruianisknc: makes the empty cadastral work database that the parcel list's new database starts from,
// RuianIskn0.sqlite beside the program, from its schema.
//   ruianisknc SCHEMA OUTPUT
#include "platform/Db.h"
#include "platform/Files.h"

#include <cstdio>
#include <exception>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: ruianisknc SCHEMA OUTPUT\n");
        return 2;
    }
    try {
        tarvo::platform::WriteDbFromSql(argv[2], tarvo::platform::ReadWholeFile(argv[1]));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "ruianisknc: %s\n", e.what());
        return 1;
    }
    return 0;
}
