// GRE drawings: the element file and the address file of one input (a four-byte length of the element
// file, then its bytes, then the address file), opened as they are and with the address file rebuilt;
// every element walked, its body, attributes and components read.
#include "fuzz/FuzzTarget.h"

#include "formats/gre/dGreObj.h"
#include "formats/gre/tests/GreWriter.h"

#include <algorithm>
#include <cstring>
#include <filesystem>

namespace tarvo::fuzz {
namespace {

void Walk(TGre_Obj& g) {
    g.StartGrefAdr(EmptyLimita, 0, true, true);
    g.StartElemAdr();
    while (g.NextElem()) {
        if (!g.GetGrTelo())
            continue;
        TGre_Obj::NaplGaPopis(g.R);
        while ((g.R.ge.etyp & 0x3F) == ekomplex && !g.R.Kompl && g.NextKomplElem())
            if (g.GetGrTelo())
                TGre_Obj::NaplGaPopis(g.R);
    }
}

void LoadGre(const uint8_t* data, size_t size) {
    uint32_t len = 0;
    if (size >= 4)
        std::memcpy(&len, data, 4);
    const size_t at = std::min<size_t>(size, 4);
    const size_t grn = std::min<size_t>(len, size - at);
    const std::string path = WriteFuzzFile("FUZZ.GRN", data + at, grn);
    WriteFuzzFile("FUZZ.GRA", data + at + grn, size - at - grn);
    for (const bool reindex : {false, true}) {
        TGre_Obj g(path, 4, false, reindex, false);
        Walk(g);
    }
}

// Drawings of the test writer: elements of every kind, a complex cell, attributes.
std::vector<std::string> GreSeeds() {
    const std::string name = FuzzFolder() + "/SEED.GRN";
    {
        TGre_Obj g(name, GreZapis, true, false, false);
        test::TGreWriter w(g);
        GtPolyl pl{};
        pl.vrch = 2;
        pl.v[1].yx = {70000, 80000};
        w.Add(-1, epline, &pl, 2 + 2 * 22, test::GreAtrBlock({{1, "abc"}, {0x81, "x"}}));
        GtTxt tx{};
        tx.t[0] = 2;
        tx.t[1] = tx.t[2] = 'A';
        w.Add(-2, etxt, &tx, 16);
        w.AddKomplex(-3, ekBunka, {{epoint, std::vector<uint8_t>(22)}, {ekrsr, std::vector<uint8_t>(26)}});
    }
    const std::string grn = ReadFuzzFile(name), gra = ReadFuzzFile(FuzzFolder() + "/SEED.GRA");
    std::filesystem::remove(name);
    std::filesystem::remove(FuzzFolder() + "/SEED.GRA");
    const uint32_t len = static_cast<uint32_t>(grn.size());
    std::string seed(4, '\0');
    std::memcpy(seed.data(), &len, 4);
    return {seed + grn + gra};
}

TARVO_FUZZ_TARGET("Gre", LoadGre, GreSeeds);

} // namespace
} // namespace tarvo::fuzz
