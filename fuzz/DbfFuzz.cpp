// The DBF reader: a table file opened and every field of every record read.
#include "fuzz/FuzzTarget.h"

#include "platform/Dbf.h"

#include <algorithm>

namespace tarvo::fuzz {
namespace {

void ReadDbf(const uint8_t* data, size_t size) {
    platform::TDbfTable t(WriteFuzzFile("fuzz.dbf", data, size));
    for (uint32_t r = 0; r < t.RecordCount(); ++r)
        for (int32_t f = 0; f < t.FieldCount(); ++f)
            t.Value(r, f);
}

std::vector<std::string> DbfSeeds() {
    // One character field "NAZEV" of 8 bytes and one record.
    std::vector<uint8_t> b(32 + 32 + 1, 0);
    b[0] = 3;
    b[4] = 1;
    b[8] = 65;
    b[10] = 9;
    const char name[] = "NAZEV";
    std::copy(name, name + 5, b.begin() + 32);
    b[32 + 11] = 'C';
    b[32 + 16] = 8;
    b[64] = 0x0D;
    const std::string rec = " Brno    ";
    b.insert(b.end(), rec.begin(), rec.end());
    b.push_back(0x1A);
    return {Bytes(b)};
}

TARVO_FUZZ_TARGET("Dbf", ReadDbf, DbfSeeds);

} // namespace
} // namespace tarvo::fuzz
