// The soil-quality parts of a plan's parcels, free of widgets: the old parcels with the soil-quality rows the
// cadastral database holds for them, the new parcels with the parts the user enters by hand or takes from a
// soil-quality drawing overlaid on them, and the rules of the part editor. The windows "Bonity GP" and
// "Bonitní díl parcely" show and edit; what they change goes through this code.
#pragma once

#include "geomplan/GpRecords.h" // TGpBParRecN, TGpPloMemRecN

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tarvo {

struct TGpBonRec;
class TGpDataObj;
class TUGpDataObj;

// ---- The part editor's rules.
// "Součet výměr bonitních dílů": the area typed, the other parts and the edited part's own area taken out.
int32_t BonDilSoucet(int32_t plocha, int32_t sumDil, int32_t plo);
// "Zbytek k rozdělení": the parcel's area less its other parts and the area typed.
int32_t BonDilZbytek(int32_t vymera, int32_t plo, int32_t sumDil, int32_t plocha);
// The check: 1 an area problem (a negative remainder, or an untouched empty area while a remainder is
// left), plus 2 without a code; OK goes with 0.
int32_t BonDilKontrola(int32_t zbytek, int32_t plocha, bool maklNaDil, int32_t kod);

// A code as the part tables keep it: five digits with leading zeros.
std::string BonKod(int32_t kod);

// The overlay's areas of one parcel scaled to its registered area: each rounded with halves to the even
// number, what the rounding leaves over added to the first of the largest. Unchanged when they already
// sum to the area or sum to 0.
std::vector<int32_t> RozdelBonity(const std::vector<int32_t>& plochy, int32_t vymera);

// A part of a new parcel.
struct TBonDil {
    int32_t ID = 0;  // the parcel's IdBon
    std::string KOD; // five digits
    int32_t VYMERA = 0;
};

// The four parcel tables, by the plan's states.
enum class TBonTab : uint8_t { Kn, KnN, Pk, PkN };

// What the tables are built from besides the plan's own records: the drawing and the cadastral database.
class TGpBonZdroj {
public:
    virtual ~TGpBonZdroj() = default;
    // The area of the parcel in the state's area table, -1 none (the record's own area first).
    virtual int32_t Plocha(TBonTab tab, const TGpPloMemRecN& p) = 0;
    // The element number of the area's centroid.
    virtual int32_t Centroid(TBonTab tab, int32_t plocha) = 0;
    // The element number of the area's first land-use record; 0 without land-use parts.
    virtual int32_t PrvniKultura(TBonTab tab, int32_t plocha) = 0;
    // The centroid element: its header flags, its number's flags and its parcel identifier; false when it
    // is not there.
    struct TPrvek {
        uint16_t EFlag = 0;
        int32_t Cflag4 = 0;
        int64_t ParId = 0;
    };
    virtual bool Prvek(int32_t elInd, TPrvek& e) = 0;
    // The drawing's store edits VFK data.
    virtual bool EditVFK() = 0;
    // The identifier of the parcel's row in the database, 0 none or one of another data state.
    virtual int64_t ParId(const TNParCisRec& cc) = 0;
    // The row's whole parcel (PAR_ID) and its registered area; false without the row.
    virtual bool Kmen(int64_t id, int64_t& parId, int32_t& vymera) = 0;
    // The database has the soil-quality table.
    virtual bool JeBdp() = 0;
    // The parcel's soil-quality codes and areas of the current data state, by code.
    struct TBdpRow {
        int32_t Kod = 0, Vymera = 0;
    };
    virtual std::vector<TBdpRow> Bdp(int64_t id) = 0;
};
// The source over the plan data's drawing, area tables and database link.
std::unique_ptr<TGpBonZdroj> NewGpBonZdroj(TUGpDataObj& gp);
// The plan's old and new parcels and parts collected as the statement window does, when they are not yet:
// the old parcels those of the plan's stored tables found among the candidate areas.
void PripravDilyProBonity(TUGpDataObj& gp);

class TGpBonity {
public:
    // The plan's parcel records of the four states, the plan's kind and its stored parts.
    struct TVstup {
        std::array<std::vector<TGpPloMemRecN>, 4> Parcely; // by TBonTab
        uint8_t TypGP = 0;
        std::vector<TGpBdpMemRecN> BKnND, BPkND;
    };
    // What the plan data hold of it.
    static TVstup Vstup(const TUGpDataObj& gp);
    // Every table built (emptied first): raises the inconsistency errors ("Nekonzistence GP ! (Kn-GP)" ...);
    // what was built before stays.
    void Postav(const TVstup& v, TGpBonZdroj& z);

    std::array<std::vector<TGpBParRecN>, 4> Par; // FParKn, FParKnN, FParPk, FParPkN
    std::array<std::vector<TBonDil>, 2> Dily;    // the parts of the new KN and PK parcels
    std::vector<int32_t> BKodList;               // the codes of the old parcels, sorted, once each
    std::vector<int32_t> FKnNList;               // the areas of the new KN parcels, in table order
    // The land kind of a parcel, from its number's record.
    static int32_t DruPoz(const TGpBParRecN& p) { return p.ci2.DRUPOZ; }

    // The parts of the new parcel (KN, or PK with pk), their indexes in Dily.
    std::vector<size_t> DilyParcely(bool pk, const TGpBParRecN& p) const;
    // The number and the sum of those parts (0 and 0 for a KN parcel of a land kind without soil quality);
    // BdpCount of the record becomes the number.
    void Spocti(bool pk, TGpBParRecN& p, int32_t& pocet, int32_t& soucet) const;
    // A KN parcel of land kind 10 or more has no soil-quality parts.
    static bool BezBonit(bool pk, const TGpBParRecN& p) { return !pk && DruPoz(p) > 9; }
    // "Přidat" may add a part: something of the area is left (and the land kind has parts).
    bool MuzePridat(bool pk, TGpBParRecN& p) const;

    // The editor's result for the parcel: a new part, or the part of the code replaced while editing;
    // false when adding a code the parcel has already (nothing changes).
    bool Vysledek(bool pk, const TGpBParRecN& p, bool editace, int32_t dil, int32_t plocha, int32_t kod);
    void Odeber(bool pk, size_t dil);

    // "Nový stav z kresby bonit": the KN parts anew from the overlay's sums (ordered by parcel), each new
    // KN parcel of land kind 2 to 9 given its entries scaled to its area, once a code.
    void ZKresby(const std::vector<TGpBonRec>& vysledky);

    // OK: the soil-quality block of the plan's tables replaced by the four tables and the parts, a new
    // parcel after another, each with its parts in the order of the part table; each new parcel's
    // BdpCount its parts.
    void Uloz(TGpDataObj& gp);
    // Every new parcel's BdpCount the number of its parts.
    void PocetDilu();

private:
    // The record of the plan's parcel p at position i with its centroid element e: raises the pattern
    // bezPlochy (of the state's name) without its area, the error of a missing number without its
    // centroid. Its area.
    static int32_t Zaznam(TBonTab tab, int32_t i, const TGpPloMemRecN& p, TGpBonZdroj& z,
                          const char* bezPlochy, TGpBParRecN& r, TGpBonZdroj::TPrvek& e);
    void StareParcely(TBonTab tab, const TVstup& v, TGpBonZdroj& z);
    void NoveParcely(TBonTab tab, const TVstup& v, TGpBonZdroj& z);
    void NactiDily(bool pk, const std::vector<TGpBdpMemRecN>& ulozene);
    void PridejKod(int32_t kod);
};

} // namespace tarvo
