/*
 * Formats a centroid record as a text row, filters fixed lists of evidences and series by the
 * parcel groups present, and looks up a parcel number's position in the centroid index. Both
 * filters go through Nektera and differ only in the test they pass it. The lookup moves the
 * current record of the repository's own index.
 */
#include "areas/CentrInfo.h"

#include "foundation/DSysUtil_Parcels.h" // CentrIndexToStr, MakeNParCis
#include "platform/Format.h"
#include "store/DWorkObj_CentrIdx.h"
#include "store/DWorkObj_Repos.h"

namespace tarvo {

namespace {

// Whether a present parcel group (1 to 12) has that evidence (ZDP) or series.
template <class F>
bool Nektera(uint32_t skupiny, F&& ma) {
    for (int32_t g = 1; g <= 12; ++g) {
        uint8_t zdp = 0, sk = 0;
        ParcTypeToZdpSk(g, zdp, sk);
        // The bit is tested before the predicate: skupiny 0x6 asks ma about groups 1 and 2 only.
        // Bit 0 is never looked at.
        if (((skupiny >> g) & 1) && ma(zdp, sk))
            return true;
    }
    return false;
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
    for (const auto& [jmeno, evidence] : {std::pair<const char*, uint8_t>{"KN", 0}, {"EN", 3}, {"PK", 4}, {"GP", 6}})
        if (Nektera(skupiny, [ev = evidence](uint8_t zdp, uint8_t) { return zdp == ev; }))
            e.emplace_back(jmeno, evidence);
    return e;
}

std::vector<uint8_t> CentrInfoRady(uint32_t skupiny) {
    std::vector<uint8_t> rady;
    for (const uint8_t rada : {uint8_t(1), uint8_t(2)})
        if (Nektera(skupiny, [rada](uint8_t, uint8_t sk) { return sk == rada; }))
            rady.push_back(rada);
    return rady;
}

int32_t CentrInfoPozice(TAbstractRepos& r, int32_t ku, uint8_t zdp, uint8_t sk12, int32_t pc) {
    TCentrIndex* idx = r.CentrId.get();
    if (!idx || idx->Count() == 0)
        return -1;
    TCentrIndex2 key;
    key.ccN = MakeNParCis(0, ku, zdp, 0, 0, 0, pc, sk12);
    // When the search reports no record, the index is put on its last one, so CurRec still has a
    // position to return.
    if (!idx->GotoNearest(key))
        idx->Last();
    return idx->CurRec();
}

} // namespace tarvo
