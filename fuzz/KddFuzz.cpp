// Point-code to cell descriptions: a description and the cell library beside it, both from one input,
// read into a table of codes and written again.
#include "fuzz/FuzzTarget.h"

#include "dgn/source/KodToCell.h"
#include "display/tests/DgnElemBuilder.h"

namespace tarvo::fuzz {
namespace {

constexpr size_t MaxKddInput = 64 * 1024;

void ReadKddInput(const uint8_t* data, size_t size) {
    if (size > MaxKddInput)
        return;
    const std::vector<std::string> parts = FuzzParts(data, size, 2);
    WriteFuzzFile("fuzz.cel", reinterpret_cast<const uint8_t*>(parts[1].data()), parts[1].size());
    const std::string kdd =
        WriteFuzzFile("fuzz.kdd", reinterpret_cast<const uint8_t*>(parts[0].data()), parts[0].size());
    TKodCellTable table;
    for (const char* code : {"ABC", "DEF", "#KOD"}) {
        TKodyZapMap r;
        r.k.Assign(code);
        table.Add(r);
    }
    ReadKdd(kdd, table, [](const std::string&) { return std::optional<std::string>(); });
    KddText("fuzz.cel", 1, table, false);
}

std::vector<std::string> KddSeeds() {
    const std::string lib = Bytes(test::Library({test::CellHeader("C1", 1, 0)}, true));
    return {
        JoinFuzzParts({"[LibCel]\r\nFile=fuzz.cel\r\nScale=2,5\r\n[KodCel]\r\n"
                       "#Kod=Cell;Lvl;Styl;Sila;Barva;Velikost\r\nabc=c1;5;1;2;3;1,5\r\ndef=zz;0;0;0;0;x\r\n",
                       lib}),
        JoinFuzzParts({"\xEF\xBB\xBF[KODCEL] ; codes\nABC=C1;1;1;1;1;1\n[LibCel]\nFile=chybi.cel\n", lib})};
}

TARVO_FUZZ_TARGET("Kdd", ReadKddInput, KddSeeds);

} // namespace
} // namespace tarvo::fuzz
