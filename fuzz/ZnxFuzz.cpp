// Symbol libraries: a library and its notes file read, every symbol found by its name and every code's
// note taken, then the library attached with a font of the same name.
#include "fuzz/FuzzTarget.h"

#include "formats/shx/Dshx.h"
#include "formats/shx/Dshx_Znx.h"
#include "formats/shx/tests/ShxCompile.h"

namespace tarvo::fuzz {
namespace {

void ReadZnx(const uint8_t* data, size_t size) {
    const std::vector<std::string> parts = FuzzParts(data, size, 2);
    const auto bytes = [](const std::string& s) { return reinterpret_cast<const uint8_t*>(s.data()); };
    const std::string znx = WriteFuzzFile("FUZZ.ZNX", bytes(parts[0]), parts[0].size());
    const std::string notes = WriteFuzzFile("FUZZ.TXT", bytes(parts[1]), parts[1].size());
    TZnxObj z(znx, "FUZZ");
    z.LoadZnbPoz(notes);
    uint8_t ind = 0;
    for (size_t k = 1; k <= z.nznb; ++k)
        z.hledznbod(z.znba.z[k].Jmeno(), ind);
    for (size_t k = 1; k <= z.nzns; ++k)
        z.hledznspoj(z.znsa.z[k].Jmeno(), ind);
    for (int32_t code = 0; code < 256; ++code)
        z.ZnbPoz->Poznamka(code);

    const std::string font =
        ShxFileBytes({{10, "", {0}}, {65, "2.18", {0x40, 0}}, {66, "PLOT", {0x44, 0}}});
    WriteFuzzFile("FUZZ.SHX", bytes(font), font.size());
    int32_t f = 0, l = 0;
    OtevriShxZnx("fuzz", f, l, FuzzFolder());
    UvolniVseShxZnx();
}

std::vector<std::string> ZnxSeeds() {
    return {JoinFuzzParts({"12 0 1.5 20 2.18\r\n3 0 1 1 -plot\r\n268 300 -1 0,5 long name\n5 0 1 1 2.1\n",
                           "2.18, hraniční znak\n2.10, note\n, nothing\n"})};
}

TARVO_FUZZ_TARGET("Znx", ReadZnx, ZnxSeeds);

} // namespace
} // namespace tarvo::fuzz
