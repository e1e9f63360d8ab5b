// The exchange of the cadastral-territory code carried by a work drawing's parcel-number centroids: the
// table of the codes found with their counts, the check of a new code against the cadastral-area overview
// and the swap, which also decides for building parcels of the land register whether they are noted as
// land parcels kept in the building series (flag 0x1000), by the new territory's rules or by the work
// database.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace tarvo {

class TAbstractRepos;
class TMemRec;
class TPrehledKUPort;
struct TCentrIndexVfk;

// A territory code of the drawing's centroids and how many carry it.
struct TKatuzePocet {
    int32_t Kod = 0;
    int32_t Pocet = 0;
    friend bool operator==(const TKatuzePocet&, const TKatuzePocet&) = default;
};

// Whether a KN building-series centroid whose key carries the new territory is noted 0x1000 there (now:
// whether it is noted so before the swap). Without the database's parcels (mmpc null) by the territory's
// series; with them by the records of the same parcel number.
bool PriznakSk1Sk2(const TCentrIndexVfk& key, bool now, TMemRec* mmpc, bool dvoji);

class TParC_KU {
public:
    // The database's parcels are read when the store is linked to a VFK work database.
    explicit TParC_KU(TAbstractRepos& r);
    ~TParC_KU();

    // The table of the territory codes, ordered by the code; no code chosen.
    void Testuj();
    // The code of the table's row (from 0) chosen; any other row chooses none.
    void Vyber(int32_t row);
    // Whether the chosen code may go to novy, the overview's area made current; FJeDvoji is then the new
    // area's numbering.
    bool Povoleno(int32_t novy, bool jenVybrane, TPrehledKUPort& prehled);
    // The centroids of the chosen code (only the selected ones with jenVybrane) moved to novy, each saved;
    // the table built again. The number of centroids changed.
    int32_t Zamen(int32_t novy, bool jenVybrane);

    TAbstractRepos& R;
    std::vector<TKatuzePocet> mmm;
    std::unique_ptr<TMemRec> mmpc;
    int32_t aku = -1;
    int32_t aPocet = -1;
    bool FJeAdo = false;
    bool FJeDvoji = false;
};

} // namespace tarvo
