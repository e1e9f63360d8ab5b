#include "areas/CentrInfo.h"

#include "foundation/DSysUtil_Parcels.h" // CentrIndexToStr, MakeNParCis
#include "platform/Format.h"
#include "store/DWorkObj_CentrIdx.h"
#include "store/DWorkObj_Repos.h"

#include <algorithm>
#include <array>

namespace tarvo {

namespace {

// The evidence (ZDP) and series of the parcel groups 1 to 12.
constexpr std::array<uint8_t, 13> SkupinaEvidence = {0, 0, 0, 3, 4, 4, 6, 6, 4, 4, 6, 6, 3};
constexpr std::array<uint8_t, 13> SkupinaRada = {0, 1, 2, 2, 1, 2, 1, 2, 1, 2, 1, 2, 2};

bool Skupina(uint32_t skupiny, size_t g) {
    return (skupiny >> g) & 1;
}

} // namespace

std::string CentrInfoRadek(const TCentrIndex2& c) {
    std::string cislo = CentrIndexToStr(c);
    if (cislo.empty())
        cislo = "    ?????";
    std::string s = platform::Format("%s %6d", {cislo, c.ind});
    if (c.ID_PAR > 0)
        s = platform::Format("%s %d", {s + "  ", c.ID_PAR});
    return s;
}

std::vector<std::pair<std::string, uint8_t>> CentrInfoEvidence(uint32_t skupiny) {
    std::vector<std::pair<std::string, uint8_t>> e;
    for (const auto& [jmeno, zdp] : {std::pair<const char*, uint8_t>{"KN", 0}, {"EN", 3}, {"PK", 4}, {"GP", 6}})
        for (size_t g = 1; g < SkupinaEvidence.size(); ++g)
            if (Skupina(skupiny, g) && SkupinaEvidence[g] == zdp) {
                e.emplace_back(jmeno, zdp);
                break;
            }
    return e;
}

std::vector<uint8_t> CentrInfoRady(uint32_t skupiny) {
    std::vector<uint8_t> rady;
    for (const uint8_t sk : {uint8_t(1), uint8_t(2)})
        for (size_t g = 1; g < SkupinaRada.size(); ++g)
            if (Skupina(skupiny, g) && SkupinaRada[g] == sk) {
                rady.push_back(sk);
                break;
            }
    return rady;
}

int32_t CentrInfoPozice(TAbstractRepos& r, int32_t ku, uint8_t zdp, uint8_t sk12, int32_t pc) {
    TCentrIndex* idx = r.CentrId.get();
    if (!idx || idx->Count() == 0)
        return -1;
    TCentrIndex2 key;
    key.ccN = MakeNParCis(0, ku, zdp, 0, 0, 0, pc, sk12);
    if (!idx->GotoNearest(key))
        idx->Last();
    return idx->CurRec();
}

} // namespace tarvo
