// Text-to-cell templates: a template applied to the rows of a few text keys against a library's cell
// names, and written again.
#include "fuzz/FuzzTarget.h"

#include "dgn/tools/ZmenaCel.h"

namespace tarvo::fuzz {
namespace {

constexpr size_t MaxCetInput = 64 * 1024;

void ApplyTemplate(const uint8_t* data, size_t size) {
    if (size > MaxCetInput)
        return;
    TZmenaRows rows;
    for (const char* key : {" 1   1 0  0 T", " 5   3 0  0 A", " 6   3 0  0 A", " 1   0 0  0 "})
        rows.Add(key);
    ApplyCet(std::string(reinterpret_cast<const char*>(data), size), rows, {"KRIZ", "PT1", "STROM", ""});
    CetText("vzor.cel", rows);
}

std::vector<std::string> CetSeeds() {
    return {";Cell=/l/znacky.cel\r\n 1   1 0  0 T=KRIZ\r\n 5   3 0  0 A=PT1\r\n",
            ";Cell=x\n\n   5   3 0  0 a = pt1 \nnic=KRIZ\n 6   3 0  0 A=CHYBI\n=\n;\n"};
}

TARVO_FUZZ_TARGET("Cet", ApplyTemplate, CetSeeds);

} // namespace
} // namespace tarvo::fuzz
