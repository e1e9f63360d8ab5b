/*
 * Builds the four parcel tables of a plan (old and new, KN and PK) with the soil-quality parts of
 * the new parcels, lets an editor or a drawing overlay change those parts, and writes the result
 * back into the plan data. Vstup collects the plan's records, Postav turns them into Par and Dily
 * by asking a TGpBonZdroj about areas, centroids and database rows, and Uloz stores them. A part
 * belongs to its parcel through IdBon, the parcel's position in the plan's records, so Postav has
 * to run before parts are edited, overlaid or saved. TPlanZdroj answers the questions from the
 * drawing, the area tables and the database link.
 */
#include "geomplan/GpBonity.h"

#include "areas/KrizTopo.h" // TGpBonRec
#include "cadastre/db/AdoEnLnk.h"
#include "cadastre/db/DmKnA.h"
#include "display/DgData.h" // ModEditVFK
#include "foundation/DSysUtil_Parcels.h"
#include "geomplan/DBgrType.h"
#include "geomplan/UGpDataObj.h"
#include "platform/Db.h"
#include "platform/Exception.h"
#include "platform/Format.h"
#include "store/DWorkObj.h"
#include "store/DWorkObj_Areal.h"
#include "store/DWorkObj_Repos.h"
#include "workdrawing/DWorkGds.h"

#include <algorithm>
#include <numeric>

namespace tarvo {

// sumDil still contains the edited part's old area plo, so it is taken out before the typed area
// counts. With 300 typed, parts summing to 1000 and an old area of 200 the result is 1100.
int32_t BonDilSoucet(int32_t plocha, int32_t sumDil, int32_t plo) {
    return plocha + sumDil - plo;
}

// The mirror of BonDilSoucet: vymera less that sum. A parcel of 1500 with 300 typed, parts of 1000
// and an old area of 200 leaves 400; a negative result means the parts exceed the parcel.
int32_t BonDilZbytek(int32_t vymera, int32_t plo, int32_t sumDil, int32_t plocha) {
    return vymera + plo - sumDil - plocha;
}

// The two problems are separate bits, so 3 reports both at once. An area of 0 with a remainder
// left counts as a problem only while maklNaDil is false.
int32_t BonDilKontrola(int32_t zbytek, int32_t plocha, bool maklNaDil, int32_t kod) {
    int32_t v = 0;
    if (zbytek < 0 || (plocha == 0 && zbytek > 0 && !maklNaDil))
        v += 1;
    if (kod == 0)
        v += 2;
    return v;
}

// The precision of 5 pads with zeros, so 301 becomes "00301". Codes are compared as text in
// Vysledek, which works only when both sides have this form.
std::string BonKod(int32_t kod) {
    return platform::Format("%-5.5d", {kod});
}

// Areas 1, 1, 1 scaled to 100 give 33 each, and the missing 1 goes to the first, so 34, 33, 33.
// The result keeps the length and order of the input, which ZKresby needs to pair shares with
// codes.
std::vector<int32_t> RozdelBonity(const std::vector<int32_t>& plochy, int32_t vymera) {
    const int64_t sum = std::accumulate(plochy.begin(), plochy.end(), int64_t(0));
    // A sum of 0 must leave here, because the sum is the divisor below.
    if (plochy.empty() || sum == vymera || sum == 0)
        return plochy;
    const size_t nejvetsi = size_t(std::max_element(plochy.begin(), plochy.end()) - plochy.begin());
    std::vector<int32_t> v;
    v.reserve(plochy.size());
    // Products are formed in 64 bits, since two areas multiplied can exceed 32. Areas 1 and 3
    // scaled to 2 are both exact halves: 0.5 goes to 0 and 1.5 goes to 2.
    for (const int32_t p : plochy) {
        // p × vymera / sum in whole numbers, a half to the even neighbour.
        const int64_t q = int64_t(p) * vymera, d = q / sum, r = q % sum;
        v.push_back(int32_t(2 * r > sum || (2 * r == sum && d % 2 != 0) ? d + 1 : d));
    }
    // The difference can also be negative: 2, 2, 2 scaled to 5 rounds to 2 each, and the first
    // drops to 1. The largest input takes it because the change weighs least there.
    v[nejvetsi] += vymera - std::accumulate(v.begin(), v.end(), 0);
    return v;
}

namespace {

constexpr bool JePk(TBonTab t) {
    return t == TBonTab::Pk || t == TBonTab::PkN;
}

// Indexed by the value of TBonTab, so the texts must stay in the order of the enum.
const char* Stav(TBonTab t) {
    static constexpr const char* texty[] = {"Kn", "KnN", "Pk", "PkN"};
    return texty[size_t(t)];
}

// The last decimal digit of ParPodDil is the part number: 123 has part 3, 120 has none.
bool MaDilCislo(const TNParCisRec& cc) {
    return cc.ParPodDil % 10 != 0;
}

// Turns the number of a part into that of its whole parcel, 123 into 120, and drops the part flag
// with it, so that the number can be looked up as a whole parcel.
void BezDilCisla(TNParCisRec& cc) {
    cc.ParPodDil -= cc.ParPodDil % 10;
    cc.Cflag4 &= ~cf_Dil;
}

// The element state of an old parcel: 1 or 2 by its marks, or by the VFK editing's flags.
int32_t StavStare(const TGpBonZdroj::TPrvek& e, bool editVfk, uint8_t typGP, bool pk) {
    // While VFK data are edited, an element with EFlagVfk is decided by its cancel flag alone. One
    // without it is new, except in a plan of kind 4, where the marks below decide.
    if (editVfk) {
        if (e.EFlag & EFlagVfk)
            return (e.EFlag & EFlagVfkZrus) ? 1 : 0;
        if (typGP != 4)
            return 2;
    }
    // The minus mark is tested first and wins when a number carries both marks. The plus mark is
    // passed over for PK parcels during VFK editing.
    if (e.Cflag4 & cf_Minus)
        return 1;
    if ((!pk || !editVfk) && (e.Cflag4 & cf_Plus))
        return 2;
    return 0;
}

int32_t StavNove(const TGpBonZdroj::TPrvek& e) {
    if (e.EFlag & EFlagVfk)
        return (e.EFlag & EFlagVfkZrus) ? 1 : 0;
    return 2;
}

bool StejneCislo(const TParCisVFKA& a, const TParCisVFKA& b) {
    return a.KU == b.KU && a.ZDP == b.ZDP && a.SK12 == b.SK12 && a.PC == b.PC && a.POD == b.POD &&
           a.DIL == b.DIL && a.KU_P == b.KU_P;
}

} // namespace

// Each NactiDily follows the NoveParcely of its side, because it walks the finished new parcels
// and measures parts against their final areas. An exception from a step leaves the tables filled
// up to that point and the old contents gone.
void TGpBonity::Postav(const TVstup& v, TGpBonZdroj& z) {
    for (auto& t : Par)
        t.clear();
    for (auto& d : Dily)
        d.clear();
    BKodList.clear();
    FKnNList.clear();
    StareParcely(TBonTab::Kn, v, z);
    NoveParcely(TBonTab::KnN, v, z);
    NactiDily(false, v.BKnND);
    // With no PK record in either state the plan is KN only, and both PK tables and their parts
    // stay empty.
    if (v.Parcely[size_t(TBonTab::Pk)].empty() && v.Parcely[size_t(TBonTab::PkN)].empty())
        return;
    StareParcely(TBonTab::Pk, v, z);
    NoveParcely(TBonTab::PkN, v, z);
    NactiDily(true, v.BPkND);
}

// Inserting at the lower bound keeps the list sorted and free of duplicates, so no sort is needed
// after the build.
void TGpBonity::PridejKod(int32_t kod) {
    const auto i = std::lower_bound(BKodList.begin(), BKodList.end(), kod);
    if (i == BKodList.end() || *i != kod)
        BKodList.insert(i, kod);
}

// Fills what old and new parcels have in common. The area is checked before anything else because
// Centroid needs a valid area index.
int32_t TGpBonity::Zaznam(TBonTab tab, int32_t i, const TGpPloMemRecN& p, TGpBonZdroj& z,
                          const char* bezPlochy, TGpBParRecN& r, TGpBonZdroj::TPrvek& e) {
    const int32_t plocha = z.Plocha(tab, p);
    if (plocha < 0)
        throw platform::Exception(platform::Format(bezPlochy, {Stav(tab)}));
    // The position in the plan's records, not in the output table. The two drift apart once a
    // parcel is skipped or merged, so IdBon must not be used as an index into Par.
    r.IdBon = i;
    r.ci2 = p.ci2;
    r.ElInd_cc = z.Centroid(tab, plocha);
    r.VYMERA = p.PloUz;
    r.ZPURVY_KOD = p.kval;
    if (!z.Prvek(r.ElInd_cc, e))
        throw platform::Exception(platform::Format("Nekonzistence GP ! (%s-Chybí číslo)", {Stav(tab)}));
    return plocha;
}

void TGpBonity::StareParcely(TBonTab tab, const TVstup& v, TGpBonZdroj& z) {
    const bool pk = JePk(tab);
    const bool vfk = z.EditVFK();
    std::vector<TGpBParRecN>& out = Par[size_t(tab)];
    const std::vector<TGpPloMemRecN>& plan = v.Parcely[size_t(tab)];
    for (size_t i = 0; i < plan.size(); ++i) {
        TGpBParRecN r;
        TGpBonZdroj::TPrvek e;
        Zaznam(tab, int32_t(i), plan[i], z, "Nekonzistence GP ! (%s-GP)", r, e);
        const int32_t stav = StavStare(e, vfk, v.TypGP, pk);
        if (stav == 1)
            r.Stat |= 0x1;
        int64_t id = 0;
        // A number with the plus mark is not looked up and keeps identifier 0, so it gets no
        // soil-quality rows either.
        if (!(e.Cflag4 & cf_Plus)) {
            id = vfk ? e.ParId : z.ParId(r.ci2.ccN);
            // In a plan of kind 4 an element without an identifier may still have a database row,
            // so the number is tried as well.
            if (vfk && id == 0 && v.TypGP == 4)
                id = z.ParId(r.ci2.ccN);
            // A part of a land-register parcel stands for its whole parcel, once.
            int64_t kmen = 0;
            int32_t vymera = 0;
            if (pk && !vfk && id > 0 && MaDilCislo(r.ci2.ccN) && z.Kmen(id, kmen, vymera)) {
                // The first part met brings in the whole parcel with its whole area; further parts
                // of it are skipped, or that area would count repeatedly.
                if (std::any_of(out.begin(), out.end(),
                                [kmen](const TGpBParRecN& o) { return o.ci2.ID_PAR == kmen; }))
                    continue;
                BezDilCisla(r.ci2.ccN);
                const int64_t cely = z.ParId(r.ci2.ccN);
                // The row found under the whole number is preferred; kmen stands in when there is
                // none.
                id = cely > 0 ? cely : kmen;
                r.VYMERA = vymera;
            }
        }
        r.ci2.ID_PAR = id;
        if (id > 0) {
            if (z.JeBdp()) {
                const std::vector<TGpBonZdroj::TBdpRow> rows = z.Bdp(id);
                r.BdpCount = uint16_t(rows.size());
                for (const TGpBonZdroj::TBdpRow& b : rows)
                    PridejKod(b.Kod);
            }
            // Plus-marked numbers have identifier 0 and never get here, so this bit is set only
            // during VFK editing, for elements without EFlagVfk.
            if (stav == 2)
                r.Stat |= 0x2;
        }
        out.push_back(r);
    }
}

// KN records go over one to one. PK records are filtered, led back to their whole parcel where
// they have no identifier, and merged by identifier, so the PK table can be shorter than the
// plan's.
void TGpBonity::NoveParcely(TBonTab tab, const TVstup& v, TGpBonZdroj& z) {
    const bool pk = JePk(tab);
    std::vector<TGpBParRecN>& out = Par[size_t(tab)];
    const std::vector<TGpPloMemRecN>& plan = v.Parcely[size_t(tab)];
    for (size_t i = 0; i < plan.size(); ++i) {
        const TGpPloMemRecN& p = plan[i];
        if (pk && (p.ci2.ccN.ParPodDil == 0 || (p.ci2.ccN.Cflag4 & 0xFFFF) == 0xFFFF))
            continue;
        TGpBParRecN r;
        TGpBonZdroj::TPrvek e;
        const int32_t plocha = Zaznam(tab, int32_t(i), p, z, "Nekonzistence GP (%s-GP)!", r, e);
        r.ElInd_zn = z.PrvniKultura(tab, plocha);
        const int32_t stav = StavNove(e);
        int64_t id = 0;
        // For PK the plus mark is read from the plan's number, for KN from the centroid element.
        if (((pk ? r.ci2.ccN.Cflag4 : e.Cflag4) & cf_Plus)) {
            r.Stat |= 0x4;
        } else {
            id = e.ParId;
            if (stav == 2)
                r.Stat |= 0x2;
        }
        if (pk) {
            // A part without an identifier, plus-marked ones included, takes that of its whole
            // parcel. Without that row the build stops, because the part could not be assigned.
            if (id == 0 && MaDilCislo(r.ci2.ccN)) {
                BezDilCisla(r.ci2.ccN);
                id = z.ParId(r.ci2.ccN);
                if (id == 0)
                    throw platform::Exception(
                        platform::Format("Nekonzistence GP! (PkN pro %s nenalezena kmenová parcela)",
                                         {NParCisToStr(r.ci2.ccN)}));
                if (stav == 2)
                    r.Stat |= 0x2;
            }
            r.ci2.ID_PAR = id;
            if (id > 0) {
                const auto same = std::find_if(out.begin(), out.end(),
                                               [id](const TGpBParRecN& o) { return o.ci2.ID_PAR == id; });
                // Parts of 200 and 300 with the same identifier become one row of 500, which keeps
                // the IdBon and number of the first. Rows with identifier 0 are never merged.
                if (same != out.end()) {
                    same->VYMERA += r.VYMERA;
                    continue;
                }
            }
            if (r.VYMERA > 0)
                out.push_back(r);
            continue;
        }
        r.ci2.ID_PAR = id;
        out.push_back(r);
        // Appended together with the KN row, so the entry at an index belongs to the parcel at the
        // same index of the table.
        FKnNList.push_back(plocha);
    }
}

// Stored parts are matched by parcel number, since IdBon is assigned anew at each build. With an
// area of 1000 and stored parts of 600, 300 and 200, the first two are taken and the third ends
// the list.
void TGpBonity::NactiDily(bool pk, const std::vector<TGpBdpMemRecN>& ulozene) {
    std::vector<TBonDil>& dily = Dily[pk ? 1 : 0];
    for (TGpBParRecN& p : Par[size_t(pk ? TBonTab::PkN : TBonTab::KnN)]) {
        p.BdpCount = 0;
        if (BezBonit(pk, p))
            continue;
        int64_t sum = 0;
        for (const TGpBdpMemRecN& d : ulozene) {
            if (!(d.ccN == p.ci2.ccN))
                continue;
            // The first part that would exceed the parcel's area ends its parts.
            if (sum + d.Plo > p.VYMERA)
                break;
            sum += d.Plo;
            dily.push_back({p.IdBon, BonKod(d.Kod), d.Plo});
            ++p.BdpCount;
        }
    }
}

// The indexes point into the whole Dily vector and hold only until a part is removed or the vector
// is rebuilt.
std::vector<size_t> TGpBonity::DilyParcely(bool pk, const TGpBParRecN& p) const {
    std::vector<size_t> v;
    const std::vector<TBonDil>& dily = Dily[pk ? 1 : 0];
    for (size_t i = 0; i < dily.size(); ++i)
        if (dily[i].ID == p.IdBon)
            v.push_back(i);
    return v;
}

void TGpBonity::Spocti(bool pk, TGpBParRecN& p, int32_t& pocet, int32_t& soucet) const {
    pocet = soucet = 0;
    if (!BezBonit(pk, p))
        for (const size_t i : DilyParcely(pk, p)) {
            ++pocet;
            soucet += Dily[pk ? 1 : 0][i].VYMERA;
        }
    p.BdpCount = uint16_t(pocet);
}

// Also refreshes BdpCount of the record, through Spocti. A parcel divided to the last unit takes
// no further part.
bool TGpBonity::MuzePridat(bool pk, TGpBParRecN& p) const {
    int32_t pocet = 0, soucet = 0;
    Spocti(pk, p, pocet, soucet);
    return !BezBonit(pk, p) && p.VYMERA - soucet > 0;
}

// dil is an index into Dily, as DilyParcely returns it. When it is out of range or names another
// parcel's part, the call goes on as an addition even with editace set. The area is stored as
// given; the limits are the matter of BonDilKontrola.
bool TGpBonity::Vysledek(bool pk, const TGpBParRecN& p, bool editace, int32_t dil, int32_t plocha,
                         int32_t kod) {
    std::vector<TBonDil>& dily = Dily[pk ? 1 : 0];
    const std::string k = BonKod(kod);
    const std::vector<size_t> jeho = DilyParcely(pk, p);
    const auto stejny = std::find_if(jeho.begin(), jeho.end(), [&](size_t i) { return dily[i].KOD == k; });
    if (editace && dil >= 0 && size_t(dil) < dily.size() && dily[size_t(dil)].ID == p.IdBon) {
        // The edited part takes the result, unless another part of the parcel has its code.
        if (stejny != jeho.end() && *stejny != size_t(dil))
            return false;
        dily[size_t(dil)].KOD = k;
        dily[size_t(dil)].VYMERA = plocha;
        return true;
    }
    if (stejny != jeho.end())
        return false;
    dily.push_back({p.IdBon, k, plocha});
    return true;
}

// The parts behind the removed one move down by one, so indexes fetched earlier must be fetched
// again. BdpCount follows at the next Spocti or PocetDilu.
void TGpBonity::Odeber(bool pk, size_t dil) {
    std::vector<TBonDil>& dily = Dily[pk ? 1 : 0];
    if (dil < dily.size())
        dily.erase(dily.begin() + std::ptrdiff_t(dil));
}

// An empty overlay leaves the present parts alone; otherwise all KN parts go, those typed by hand
// too, and parcels outside land kinds 2 to 9 are left without any.
void TGpBonity::ZKresby(const std::vector<TGpBonRec>& vysledky) {
    std::vector<TGpBParRecN>& nove = Par[size_t(TBonTab::KnN)];
    if (vysledky.empty() || nove.empty())
        return;
    Dily[0].clear();
    for (TGpBParRecN& p : nove) {
        if (DruPoz(p) < 2 || DruPoz(p) > 9)
            continue;
        const TParCisVFKA cislo = NParCisToVfkA(p.ci2.ccN);
        std::vector<const TGpBonRec*> jeho;
        for (const TGpBonRec& b : vysledky)
            if (StejneCislo(b.Ci, cislo))
                jeho.push_back(&b);
        std::vector<int32_t> plochy;
        for (const TGpBonRec* b : jeho)
            plochy.push_back(int32_t{b->Vymera}); // a packed field, copied
        // The shares are worked out over all entries of the parcel before repeated codes are
        // passed over, so plochy and jeho share their indexes.
        plochy = RozdelBonity(plochy, p.VYMERA);
        for (size_t i = 0; i < jeho.size(); ++i) {
            const std::string kod = jeho[i]->Kod.Str();
            const std::vector<size_t> uz = DilyParcely(false, p);
            if (std::none_of(uz.begin(), uz.end(), [&](size_t d) { return Dily[0][d].KOD == kod; }))
                Dily[0].push_back({p.IdBon, kod, plochy[i]});
        }
    }
    PocetDilu();
}

void TGpBonity::PocetDilu() {
    for (const bool pk : {false, true})
        for (TGpBParRecN& p : Par[size_t(pk ? TBonTab::PkN : TBonTab::KnN)])
            p.BdpCount = uint16_t(DilyParcely(pk, p).size());
}

// The counts are refreshed first because the tables are copied with their BdpCount, and the header
// is filled last from the finished vectors.
void TGpBonity::Uloz(TGpDataObj& gp) {
    PocetDilu();
    gp.BKn = Par[size_t(TBonTab::Kn)];
    gp.BKnN = Par[size_t(TBonTab::KnN)];
    gp.BPk = Par[size_t(TBonTab::Pk)];
    gp.BPkN = Par[size_t(TBonTab::PkN)];
    for (const bool pk : {false, true}) {
        std::vector<TGpBdpMemRecN>& out = pk ? gp.BPkND : gp.BKnND;
        out.clear();
        for (const TGpBParRecN& p : Par[size_t(pk ? TBonTab::PkN : TBonTab::KnN)])
            for (const size_t i : DilyParcely(pk, p)) {
                const TBonDil& d = Dily[pk ? 1 : 0][i];
                TGpBdpMemRecN r;
                r.IdBon = p.IdBon;
                // Reads in base ten despite the leading zeros: "00301" gives 301, the reverse of
                // BonKod.
                r.Kod = std::atoi(d.KOD.c_str());
                r.Plo = d.VYMERA;
                // The parcel number is stored with the part because NactiDily finds the parcel by
                // it.
                r.ccN = p.ci2.ccN;
                out.push_back(r);
            }
    }
    TGpBonityHdr& h = gp.BonHdr;
    h.BKnCount = int32_t(gp.BKn.size());
    h.BKnNCount = int32_t(gp.BKnN.size());
    h.BPkCount = int32_t(gp.BPk.size());
    h.BPkNCount = int32_t(gp.BPkN.size());
    h.BKnNDCount = int32_t(gp.BKnND.size());
    h.BPkNDCount = int32_t(gp.BPkND.size());
}

// ---- The source over the plan data.

namespace {

// Keeps a reference to the plan data, which must outlive it. The tables are fetched at each call,
// so one replaced in between is seen.
class TPlanZdroj : public TGpBonZdroj {
public:
    explicit TPlanZdroj(TUGpDataObj& gp) : G(gp) {}

    TArealObj* Tabulka(TBonTab t) const {
        switch (t) {
        case TBonTab::Kn:
            return G.PloKn.get();
        case TBonTab::KnN:
            return G.PloKnN.get();
        case TBonTab::Pk:
            return G.PloPk.get();
        case TBonTab::PkN:
            return G.PloPkN.get();
        }
        return nullptr;
    }
    int32_t Plocha(TBonTab tab, const TGpPloMemRecN& p) override {
        TArealObj* a = Tabulka(tab);
        if (!a)
            return -1;
        // The index kept in the record is tried first but accepted only if the number there still
        // matches; after a rebuilt table the search below finds the parcel.
        if (p.ind_ >= 0 && p.ind_ < a->Count() && a->Rec(p.ind_)->Pom1_.ccN == p.ci2.ccN)
            return p.ind_;
        for (int32_t i = 0; i < a->Count(); ++i)
            if (a->Rec(i)->Pom1_.ccN == p.ci2.ccN)
                return i;
        return -1;
    }
    // Requires an existing table and a valid index; Zaznam ensures both by calling Plocha first.
    // The same holds for PrvniKultura.
    int32_t Centroid(TBonTab tab, int32_t plocha) override { return Tabulka(tab)->Rec(plocha)->CentrElInd; }
    int32_t PrvniKultura(TBonTab tab, int32_t plocha) override {
        TArealObj& a = *Tabulka(tab);
        const TPlochaRec2& r = *a.Rec(plocha);
        if (r.nKult == 0)
            return 0;
        // The land-use record arrives in KRec of the table, so it is read at once.
        a.GetPlorKult(r, 0);
        return a.KRec.ElInd;
    }
    // Moves the store's current object to the element and copies the values out, so the caller
    // depends on no later position.
    bool Prvek(int32_t elInd, TPrvek& e) override {
        TAbstractRepos* r = G.fGds ? G.fGds->Repos() : nullptr;
        if (!r || elInd <= 0 || !r->GotoObj_(r->dSt, elInd))
            return false;
        const TElemObj& el = *r->dSt.ActObj;
        TNParCisRec cc;
        el.ToNParCisRec(cc);
        e.EFlag = el.eh().EFlag;
        e.Cflag4 = cc.Cflag4;
        e.ParId = el.GetFPar_ID();
        return true;
    }
    bool EditVFK() override { return G.fGds && G.fGds->ModEditVFK(); }
    int64_t ParId(const TNParCisRec& cc) override {
        if (!G.fGds || !G.FAdoLnk)
            return 0;
        int32_t stav = -1;
        const int64_t id = G.fGds->GetPar_IDFromMdb(cc, stav);
        return stav > 0 ? 0 : id; // the import stores an empty data state as -1
    }
    // When several rows share the identifier, the one with the lowest STAV_DAT is taken. A NULL
    // area gives 0, while a NULL PAR_ID counts as no row.
    bool Kmen(int64_t id, int64_t& parId, int32_t& vymera) override {
        platform::TDbConnection* c = G.FAdoLnk ? G.FAdoLnk->Connection() : nullptr;
        if (!c)
            return false;
        platform::TDbStatement q =
            c->Prepare("SELECT PAR_ID, VYMERA_PARCELY FROM PAR WHERE ID = ? ORDER BY STAV_DAT");
        q.BindInt64(1, id);
        if (!q.Step() || q.ColumnNull(0))
            return false;
        parId = q.ColumnInt64(0);
        vymera = q.ColumnNull(1) ? 0 : int32_t(q.ColumnInt64(1));
        return parId > 0;
    }
    bool JeBdp() override { return G.FAdoLnk && G.FAdoLnk->DM1 && G.FAdoLnk->DM1->JeBdpT; }
    std::vector<TBdpRow> Bdp(int64_t id) override {
        std::vector<TBdpRow> v;
        platform::TDbConnection* c = G.FAdoLnk ? G.FAdoLnk->Connection() : nullptr;
        if (!c)
            return v;
        platform::TDbStatement q = c->Prepare(
            "SELECT BPEJ_KOD, VYMERA FROM BDP WHERE PAR_ID = ? AND STAV_DAT = 0 ORDER BY BPEJ_KOD");
        q.BindInt64(1, id);
        while (q.Step())
            v.push_back({q.ColumnNull(0) ? 0 : int32_t(q.ColumnInt64(0)),
                         q.ColumnNull(1) ? 0 : int32_t(q.ColumnInt64(1))});
        return v;
    }

private:
    TUGpDataObj& G;
};

} // namespace

std::unique_ptr<TGpBonZdroj> NewGpBonZdroj(TUGpDataObj& gp) {
    return std::make_unique<TPlanZdroj>(gp);
}

namespace {

// The areas of the candidates that hold a stored parcel of the plan.
std::vector<int32_t> UlozeneParcely(TArealObj& a, const TPloArrayN& ulozene) {
    std::vector<int32_t> v;
    for (int32_t i = 0; i < a.Count(); ++i) {
        int32_t ind2 = -1;
        if (TGpDataObj::PloIndexEx(ulozene, *a.Rec(i), ind2) >= 0) {
            a.Rec(i)->PloStat = 1;
            v.push_back(i);
        }
    }
    return v;
}

} // namespace

// Does nothing when FByloPloch is set or there are no plan tables. The candidate areas must exist
// before the lists are drawn from them, and ListKN and ListPK are set before StareKN and StarePK
// run. NovePK runs even without stored PK parcels, with nPK reset to 0.
void PripravDilyProBonity(TUGpDataObj& gp) {
    if (gp.FByloPloch || !gp.FAgp)
        return;
    gp.Prepocitat = false;
    gp.StartDily();
    gp.MoznePlochy(gp.PloKn, 2, 63, false, 0);
    gp.ListKN = gp.PloKn ? UlozeneParcely(*gp.PloKn, gp.FAgp->GPloKn) : std::vector<int32_t>{};
    gp.StareKN();
    gp.NoveKN();
    gp.nPK = 0;
    if (!gp.FAgp->GPloPk.empty()) {
        gp.MoznePlochy(gp.PloPk, 2, 64, true, 0);
        gp.ListPK = gp.PloPk ? UlozeneParcely(*gp.PloPk, gp.FAgp->GPloPk) : std::vector<int32_t>{};
        gp.StarePK();
    }
    gp.NovePK();
    gp.NoveDily();
}

TGpBonity::TVstup TGpBonity::Vstup(const TUGpDataObj& gp) {
    TVstup v;
    // Must follow the order of TBonTab, because Postav picks the records by the enum's value. A
    // missing table gives an empty list.
    TGpPloMem* const t[] = {gp.GplKn.get(), gp.GplKnN.get(), gp.GplPk.get(), gp.GplPkN.get()};
    for (size_t i = 0; i < 4; ++i)
        if (t[i])
            for (int32_t r = 0; r < t[i]->Count(); ++r)
                v.Parcely[i].push_back(t[i]->Rec(r));
    if (gp.FAgp) {
        v.TypGP = gp.FAgp->TypGP;
        v.BKnND = gp.FAgp->BKnND;
        v.BPkND = gp.FAgp->BPkND;
    }
    return v;
}

} // namespace tarvo
