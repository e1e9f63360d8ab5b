// The foreign transformation keys: a GROMA key file and a Kartol key list from one input (cut at "----").
#include "fuzz/FuzzTarget.h"

#include "transform/TrData1.h"

namespace tarvo::fuzz {
namespace {

void ReadKeys(const uint8_t* data, size_t size) {
    const std::vector<std::string> parts = FuzzParts(data, size, 2);
    const std::string& groma = parts[0];
    CtiKlicGroma(WriteFuzzFile("fuzz.KEY", reinterpret_cast<const uint8_t*>(groma.data()), groma.size()));
    const std::string& kartol = parts[1];
    if (const auto keys = CtiSouborKartol(
            WriteFuzzFile("sez.klc", reinterpret_cast<const uint8_t*>(kartol.data()), kartol.size())))
        for (const TKlicKartol& k : *keys)
            PopisKliceKartol(k.Klic);
}

// A user key and a matrix key, each beside a key list of one record.
std::vector<std::string> Seeds() {
    std::string rec(73, '\0');
    rec[0] = 3;
    rec[1] = 'k', rec[2] = 'l', rec[3] = 'c';
    for (size_t at = 31; at < 73; at += 6)
        rec[at] = static_cast<char>(129);
    return {JoinFuzzParts({"[Header]\nType=user\n[UserType]\nFormulaX=X = 0.9938*x - 0.1104*y + 1267942.489\n"
                           "FormulaY=Y = 0.1104*x + 0.9938*y + 627313.564\n",
                           rec}),
            JoinFuzzParts({"[Header]\nType=matrix\n[XformMatrix2D]\nRotMatrixElement11=1\nRotMatrixElement12=0\n"
                           "RotMatrixElement21=0\nRotMatrixElement22=1\nIdenticalPointSrc=X:1,Y:2\n"
                           "IdenticalPointDest=X:3,Y:4\n",
                           rec + rec.substr(0, 40)})};
}

} // namespace

TARVO_FUZZ_TARGET("ForeignKeys", ReadKeys, Seeds);

} // namespace tarvo::fuzz
