/*
 * Builds closed areas from a drawing's lines, numbers them from the centroids and texts inside,
 * and turns the result into lists, reports, shape files and adjusted sizes. NastavTyp chooses the
 * kind and comes before Plochuj, which replaces the store's PloA; the later methods read that set,
 * so a reference to its records must not be kept over a new run. DilkyPK makes a second result in
 * PlDil, to which VtActPl then switches. The tables BezPlochy and NekorCentr are shared by these
 * runs and cleared at the start of each. The free functions towards the end do the text and
 * sharing arithmetic without the store.
 */
#include "areas/Plochy1.h"

#include "areas/Plosky.h"

#include "foundation/DClasses.h" // TEBits, TMProjSelObj
#include "foundation/DMemRec.h"
#include "foundation/DPomUtil.h"         // ProgressList, TControlsOff
#include "foundation/DSysUtil_Compare.h" // CompareObjOrStock
#include "foundation/DSysUtil_Numbers.h" // FloatToStrTrunc
#include "foundation/DSysUtil_Parcels.h"
#include "foundation/DSysUtil_Text.h"
#include "foundation/DStream_TxFile.h"  // WriteTextLines
#include "foundation/SIGLIB_CodePage.h" // AnsiToUtf8
#include "platform/Format.h"
#include "platform/Messages.h" // TickCount
#include "platform/Utf8.h"
#include "store/DWorkObj.h"
#include "store/DWorkObj_ActFeat.h" // ToTypElem
#include "store/DWorkObj_Areal.h"
#include "store/DWorkObj_Atr.h" // atEdgeList
#include "store/DWorkObj_CentrIdx.h"
#include "store/DWorkObj_Cisla.h" // TCentrPolohaRec
#include "store/DWorkObj_FeatCursor.h"
#include "store/DWorkObj_Plochy.h"
#include "store/DWorkObj_Polyg.h"
#include "store/DWorkObj_Records.h" // TypeCode
#include "store/FeatQyd.h"
#include "workdrawing/DWorkGds_DbLink.h"    // LocateRow
#include "workdrawing/DWorkGds_ToolPorts.h" // TEsriWriter
#include "workdrawing/DWorkGds_Windows.h"   // AppWindowAs

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <exception>
#include <limits>
#include <numeric>

namespace tarvo {

using platform::Format;

namespace {

constexpr int32_t FlagMarked = 0x80, FlagSimplified = 0x100, FlagBuilding = 0x1000;
constexpr int32_t KindCount = 17;

// The parts of an area's own number; false for none or a text.
struct TCislo {
    int32_t PC = 0, POD = 0;
    bool Stavebni = false, Zjednodusena = false, Oznacena = false;
};
bool CisloOf(const TPlochaRec2& r, TCislo& c) {
    const int32_t flags = r.Pom1_.ccN.Cflag4;
    uint8_t typ = 0;
    int32_t dil = 0;
    if (flags == ParcUnset || (flags & cf_Text) || !ParcRecNumParts(r.Pom1_, typ, c.PC, c.POD, dil))
        return false;
    // Either sign is enough for a building number: the type of the number or the flag 0x1000 on
    // it.
    c.Stavebni = IsStParcType(typ) || (flags & FlagBuilding);
    c.Zjednodusena = flags & FlagSimplified;
    c.Oznacena = flags & FlagMarked;
    return true;
}

bool JeText(const TPlochaRec2& r) {
    // ParcUnset is compared as a whole value before the bit is tested, so an area without a number
    // is not taken for a text whatever bits that value has.
    const int32_t flags = r.Pom1_.ccN.Cflag4;
    return flags != ParcUnset && (flags & cf_Text);
}

std::string Text(const TPlochaRec2& r) {
    // The two blanks stand where OznaceniVyrovnani puts its "* " mark, so texts and numbers line
    // up in one column.
    return "  " + TrimBlanks(AnsiToUtf8(r.Pom1_.ccN.ADil().Str()));
}

} // namespace

// The list is built on the first call and kept for the life of the program, so the returned
// reference stays valid.
const std::vector<std::string>& TypHrCaptions() {
    // The kind of index i builds areas of kind i + 1, which carry the kind's caption.
    static const std::vector<std::string> captions = [] {
        std::vector<std::string> c;
        for (int32_t i = 0; i < KindCount; ++i)
            c.push_back(TypPlochyCaption(TTypPlochy(i + 1)));
        return c;
    }();
    return captions;
}

uint8_t TypPlochyOfTypHr(int32_t index, bool jeZabStavba) {
    if (jeZabStavba)
        return 14;
    // Row 0 gives kind 1 and row 16 gives 17. The rows of projects start at 17 and are all clamped
    // to kind 17, and a negative row gives kind 1.
    return uint8_t(std::clamp(index, 0, 16) + 1);
}

// A NekorCentr record is two TCentrPolohaRec side by side, one per centroid of a conflicting pair.
// Topo1 gets a plain pointer to FBits, which this object owns, and PocetKult runs parallel to
// CentrKutl, so the two must keep the same length.
TPlochy1::TPlochy1(TAbstractRepos& repos)
    : BezPlochy(std::make_unique<TMemRec>(uint16_t(sizeof(TCentrPolohaRec)), 0, 256)),
      NekorCentr(std::make_unique<TMemRec>(uint16_t(2 * sizeof(TCentrPolohaRec)), 0, 256)), FRepos(repos),
      FBits(repos.LFeaM ? repos.LFeaM->CreateFBits() : std::make_unique<TEBits>()) {
    Topo1.EBits = FBits.get();
    FRepos.TestPloProjekt(&ProjList);
    FRepos.InitKultList(CentrKutl);
    PocetKult.assign(CentrKutl.size(), 0);
}

// The call has to stand in the destructor's body: FBits is a member and is destroyed only after
// the body ends, so the pointer handed over is still valid.
TPlochy1::~TPlochy1() {
    // The store's cursors forget the feature bits, which go.
    FRepos.TestFreeSEBits(FBits.get());
}

// The order is the row numbering that NastavTyp expects: the 17 fixed kinds first, then the
// projects, so row 17 is ProjList[0].
std::vector<std::string> TPlochy1::Kinds() const {
    std::vector<std::string> kinds = TypHrCaptions();
    for (const auto& p : ProjList)
        kinds.push_back("projekt-" + p->Name);
    return kinds;
}

// The row is remembered even when it cannot be set up. The result is then -1: without a feature
// list, for a negative row and for one past the last project.
int32_t TPlochy1::NastavTyp(int32_t index) {
    TypHr = index;
    FNastaveno = -1;
    if (!FRepos.LFeaM || index < 0)
        return FNastaveno;
    if (index < KindCount)
        FNastaveno = FRepos.LFeaM->NastavTopo(index, &Topo1, FTypPloch, JePKStav, JeBon, JeZabStavba);
    else if (size_t(index - KindCount) < ProjList.size())
        FNastaveno = FRepos.LFeaM->NastavTopoProj(ProjList[size_t(index - KindCount)].get(), &Topo1,
                                                  FTypPloch, JePKStav, JeBon, JeZabStavba);
    return FNastaveno;
}

TArealObj* TPlochy1::WActPl() const {
    return FRepos.PloA.get();
}

// The parts count as the current set only after DilkyPK has finished with at least one part;
// Plochuj and TextCentroid switch back to PloA.
TArealObj* TPlochy1::VtActPl() const {
    return FDilky ? PlDil.get() : WActPl();
}

// Clears the results of the last run, builds the areas, numbers them, sorts them and makes the
// caption, in that order. With bezCisel it stops after building: the areas keep the order they
// were built in and the caption stays empty.
void TPlochy1::Plochuj(bool bezCisel) {
    const uint32_t t0 = platform::TickCount();
    PocParCis = 0;
    FDilky = false;
    JeGetUser1 = false;
    VybranyCentroid = false;
    VybranyTxtCentr = false;
    FTxtCentr = false;
    BezTxtCent.clear();
    BezPlochy->Clear();
    NekorCentr->Clear();
    FCaption.clear();
    // Only the fixed kinds reset the status bits and start the topology here; a project's row goes
    // on with Topo1 as NastavTyp left it.
    if (TypHr < KindCount) {
        FRepos.ClearStatF(0xFF00, FBits.get());
        FRepos.StartTopoF(Topo1, *FBits);
        if (Okno)
            FRepos.SetTopoLim(Topo1, Lima);
    }
    const TControlsOff bezPreruseni;
    FRepos.PloA = std::make_unique<TArealObj>(&FRepos, 30, 9, 0, TypPlochyOfTypHr(TypHr, JeZabStavba));
    uint32_t ms = 0;
    if (JeZabStavba)
        ArealyStaveb(*FRepos.PloA);
    else
        FRepos.TvorShape(&Topo1, 30, FRepos.PloA, ms, true, TypHr >= 4 && TypHr <= 6, nullptr);
    TArealObj& P = *FRepos.PloA;
    if (P.Count() > 0) {
        // The index is made before the numbering and made again by Serad, because sorting changes
        // the positions of the areas, and a position found by a point is used directly as a record
        // number.
        P.CreateObjLimIdx_T();
        if (!bezCisel)
            Cisluj();
    }
    FMs = platform::TickCount() - t0;
    if (bezCisel)
        return;
    // Crossing areas are labelled once more from the texts of the feature "Výměra". TextCentroidy
    // empties BezPlochy and NekorCentr and counts BezCentr and VicCentr anew, so the choice of
    // order below rests on the texts.
    if (!JeBon && TypHr == KindKrizeni && P.Count() > 0)
        if (uint16_t idf = 0; Vymera(idf)) {
            VybranyTxtCentr = TextCentroidy({idf}, P);
            Serad(P, TRazeni::Centroidy);
        }
    Razeni = TRazeni::Cisla;
    if (TypHr != KindPuObvody && TypHr != KindPuMdp && P.Count() > 0) {
        // A set without numbering errors is ordered by number. A single area without a number is
        // enough to choose the order by centroids, which is meant for looking through the errors.
        Razeni = P.BezCentr + P.VicCentr + P.TotCentr < 1 ? TRazeni::Cisla : TRazeni::Centroidy;
        Serad(P, Razeni);
    }
    FCaption =
        NalezenoCaption(P.Count(), P.BezCentr, P.VicCentr, P.LasoList ? int32_t(P.LasoList->size()) : 0);
}

// The order asked for is carried out by a comparison that suits the numbering. CentrTyp 3, which
// Cisluj gives to KindPuMdp and KindPuBonity, uses SortPuNum both for Cisla and for Centroidy,
// while buildings have an order of their own for Cisla only.
void TPlochy1::Serad(TArealObj& P, TRazeni r) const {
    switch (r) {
    case TRazeni::Cisla:
        JeZabStavba ? P.SortZabStavba() : P.CentrTyp == 3 ? P.SortPuNum() : P.SortCislo();
        break;
    case TRazeni::Vymery:
        P.SortPlocha();
        break;
    case TRazeni::Centroidy:
        P.CentrTyp == 0 ? P.SortNumCentr() : P.CentrTyp == 3 ? P.SortPuNum() : P.SortNumTxtCentr();
        break;
    case TRazeni::Kultury:
        P.SortNumKult();
        break;
    case TRazeni::Vymery0:
        P.SortPlocha0();
        break;
    case TRazeni::Vrcholy:
        P.SortNVert();
        break;
    case TRazeni::LV:
        P.SortLV();
        break;
    }
    P.CreateObjLimIdx_T();
}

// Each line of kind 's' or 'y' is tried as the outline of one area, instead of joining lines by
// topology. A line that makes no area goes to LasoList. One that does, but has no associated
// record, is kept as an area and listed as well, so the two lists overlap.
void TPlochy1::ArealyStaveb(TArealObj& P) {
    P.LasoList = std::make_unique<std::vector<int32_t>>();
    TRepStatRec& c = FRepos.wSt;
    // The cursor lets every element type through; the loop itself picks the two kinds it can use.
    c.TPR.ltyp.set();
    c.TPR.lkat = Levels1To127();
    FRepos.StartObjektyF(NoLimits(), true, c, 0, FBits.get());
    while (FRepos.NextObjekt(c)) {
        TElemObj& line = *c.ActObj;
        const uint8_t kind = TypeCode(line.TypEl());
        if (kind != 's' && kind != 'y')
            continue;
        std::unique_ptr<TElemObj> areal;
        if (line.ArealFromLine(areal, 0.1) != 0) {
            P.LasoList->push_back(line.ElInd);
            continue;
        }
        TPlochaRec2 t = NewPlochaRec();
        // Count is read before the area is added, so the numbers run from 1 in the order of the
        // lines.
        t.PLID_ = P.Count() + 1;
        P.AddAreal(t, *areal, true, 0);
        if (line.AsocID() == 0)
            P.LasoList->push_back(line.ElInd);
    }
}

// Labels come from two places. First each area takes the text its associated record points to;
// then the texts of the feature "Označení stavby" that no area took are listed in BezPlochy. An
// area whose text is missing, deleted or blank is passed over and gets no label here.
void TPlochy1::PopisyStaveb(TArealObj& P) {
    std::vector<int32_t> used;
    TElemObj text(&FRepos, ToTypElem(2, 17));
    for (int32_t i = 0; i < P.Count(); ++i) {
        TPlochaRec2& r = *P.Rec(i);
        const TAsocIndRec* asoc = FRepos.FindAsoc(r.AsocID);
        if (!asoc)
            continue;
        const int32_t ind = asoc->TxtInd;
        if (ind <= 0 || !FRepos.ReadElInd(ind, text) || text.ElDelete())
            continue;
        const std::string s = TrimBlanks(text.ElTxt());
        if (s.empty())
            continue;
        // The list of descriptions is made only when there is a first text to put in it, so a null
        // CO is normal and the readers test for it.
        if (!r.CO)
            P.AddCOList(r, P.DefPoint(r));
        r.CO->AddCiTx(s, ind, text.XYD());
        used.push_back(ind);
    }
    // The second pass looks the numbers up by binary search, which needs them sorted.
    std::sort(used.begin(), used.end());
    if (FRepos.LFeaM && FRepos.LFeaM->GotoName("Označení stavby")) {
        TFeatureCursor cursor(FRepos, {FRepos.LFeaM->aFeat().IDF});
        while (TElemObj* el = cursor.Next()) {
            if (TypeCode(el->TypEl()) != 17 || std::binary_search(used.begin(), used.end(), el->ElInd))
                continue;
            TCentrPolohaRec out;
            out.ind = el->ElInd;
            out.XY = el->XYD();
            out.nic = 1; // a text
            // The text is cut to 15 characters, not bytes, before it is turned into the number
            // record.
            out.ccN = TextToNParCis(platform::Utf8Left(el->ElTxt(), 15), 0);
            BezPlochy->AppendRecord(&out);
            BezPlochy->Post();
        }
    }
    FRepos.DoplnNecentr(P);
    P.COListDokonci();
}

// One way of numbering per kind, tested in a fixed order: buildings, soil quality, the three
// KindPu kinds, then parcels. Only the parcels add to PocParCis and load the cultures; the other
// branches return before that.
void TPlochy1::Cisluj() {
    TArealObj& P = *FRepos.PloA;
    if (JeZabStavba) {
        PopisyStaveb(P);
        return;
    }
    if (JeBon) {
        std::unique_ptr<TMemRec> strany;
        FRepos.CislaBonit(P, VybBpej, BezPlochy.get(), strany);
        FRepos.DoplnNecentr(P);
        P.COListDokonci();
        return;
    }
    if (TypHr == KindPuObvody || TypHr == KindPuMdp || TypHr == KindPuBonity) {
        P.ClearTxtCentr();
        P.CentrTyp = TypHr == KindPuObvody ? 1 : 3;
        if (TypHr == KindPuBonity)
            FRepos.CislaBpejPU(P);
        else if (TypHr == KindPuMdp)
            FRepos.CislaMdpPU(P);
        else
            FRepos.CislaObvoduPU(P);
        return;
    }
    FRepos.CreateCentrIdx();
    // A project needs TypHr below KindCount plus the number of projects, as the list is indexed
    // directly.
    PocParCis +=
        TypHr < KindCount
            ? FRepos.CislaPlochN(P, FTypPloch, NekorCentr.get(), BezPlochy.get(), JePKStav, VybranyCentroid)
            : FRepos.CislaPlochProj(P, ProjList[size_t(TypHr - KindCount)].get(), NekorCentr.get(),
                                    BezPlochy.get(), JePKStav, VybranyCentroid);
    // The centroids without an area listed by parcel number: setting the comparison sorts the table; it is
    // dropped again so that later additions keep their order.
    if (BezPlochy->Count() > 1) {
        // The comparison gets pointers to whole records, so it steps to the ccN field inside each.
        // A table of one record needs no sorting.
        BezPlochy->SetComp([](const void* a, const void* b) {
            constexpr size_t at = offsetof(TCentrPolohaRec, ccN);
            return CompareObjOrStock().CompNParCis(static_cast<const uint8_t*>(a) + at,
                                                   static_cast<const uint8_t*>(b) + at);
        });
        BezPlochy->SetComp(nullptr);
    }
    NactiKultury(P, FTypPloch);
}

// GotoName makes the feature current and aFeat then reads it, so the order matters. Without the
// feature idf keeps its old value.
bool TPlochy1::Vymera(uint16_t& idf) const {
    if (!FRepos.LFeaM || !FRepos.LFeaM->GotoName("Výměra"))
        return false;
    idf = FRepos.LFeaM->aFeat().IDF;
    return true;
}

// Gives the areas text labels in place of numbers. The first label in an area becomes its text
// centroid, and later ones only raise the count. The result tells whether a selected text became
// such a first label; for drawings with cen_Kartol it is always false.
bool TPlochy1::TextCentroidy(const std::vector<uint16_t>& idfs, TArealObj& P) {
    BezTxtCent.clear();
    BezPlochy->Clear();
    NekorCentr->Clear();
    FTxtCentr = true;
    P.ClearTxtCentr();
    P.CentrTyp = 1;
    P.CentrTyp1 = FRepos.Hdr0.TypCentr;
    // The area under the element, whose text centroid it becomes when the area has none yet; null with no
    // area, the label listed.
    const auto area = [&](TElemObj& el, const std::string& text, bool& first) -> TPlochaRec2* {
        // An empty set is not searched at all: its labels go straight to the list of labels
        // without an area.
        const int32_t a = P.Count() > 0 ? P.DpInAreal(el.XYD(), nullptr, true, false) : -1;
        if (a < 0) {
            BezTxtCent.emplace_back(text, el.ElInd);
            return nullptr;
        }
        TPlochaRec2& r = *P.Rec(a);
        first = r.nTxtID == 0;
        if (first) {
            r.TxtID = el.ElInd;
            r.DefTx = r.DefB = el.XYL();
        }
        ++r.nTxtID;
        return &r;
    };
    bool vybrany = false;
    // Here the centroids themselves serve as labels, so the whole centroid index is walked and
    // idfs is not used. The area also takes over the number of its first centroid.
    if (FRepos.Hdr0.TypCentr == cen_Kartol) {
        FRepos.CreateCentrIdx();
        const int32_t n = FRepos.CentrId ? FRepos.CentrId->Count() : 0;
        const TProgressRun run("Text Centr", n);
        TElemObj el(&FRepos, ToTypElem(2, 116));
        for (int32_t i = 0; i < n; ++i) {
            run.Step();
            const TCentrIndex2* rec = FRepos.CentrId->GetRecPtr(i);
            if (!rec || !FRepos.ReadElInd(rec->ind, el) || el.ElDelete())
                continue;
            bool first = false;
            if (TPlochaRec2* r = area(el, el.CentrToListStr(), first); r && first)
                r->Pom1_.ccN = rec->ccN;
        }
    } else {
        const TProgressRun run("Text Centr", 0);
        TFeatureCursor cursor(FRepos, idfs);
        while (TElemObj* el = cursor.Next()) {
            run.Step();
            const std::string text = el->ElTxt();
            bool first = false;
            // An empty text is listed without looking for its area, so it can neither label an
            // area nor count in one.
            if (text.empty()) {
                BezTxtCent.emplace_back(text, el->ElInd);
                continue;
            }
            TPlochaRec2* r = area(*el, text, first);
            if (!r || !first)
                continue;
            if (r->CO) {
                // The label numbers the area: the numbering's marker of an area without a number goes.
                std::erase_if(r->CO->Cia, [](const TErrCentrDsc& e) { return IsMarkerInd(e.ci.ind); });
                r->CO->AddCiTx(text, el->ElInd, el->XYD());
            }
            vybrany = vybrany || el->ElSelected();
        }
    }
    // Without a label or with more than one the area counts as without a number or with more.
    P.BezCentr = P.VicCentr = 0;
    // Areas with 0, 1 and 3 labels give BezCentr 1 and VicCentr 1: the comparisons add 1 per area,
    // not per surplus label.
    for (int32_t i = 0; i < P.Count(); ++i) {
        const TPlochaRec2& r = *P.Rec(i);
        const int32_t n = P.CentrTyp != 0 ? r.nTxtID : r.nCent;
        P.BezCentr += n == 0;
        P.VicCentr += n > 1;
    }
    FCaption = NalezenoCaption(P.Count(), P.BezCentr, P.VicCentr, 0);
    return vybrany;
}

// Works on the areas already built, without a new Plochuj. When there are none, or no feature
// "Výměra", the labels, the order and the view of the parts stay as they were.
bool TPlochy1::TextCentroid() {
    TArealObj* P = WActPl();
    uint16_t idf = 0;
    if (!P || !Vymera(idf))
        return false;
    FDilky = false;
    VybranyTxtCentr = TextCentroidy({idf}, *P);
    Razeni = TRazeni::Centroidy;
    Serad(*P, Razeni);
    return true;
}

// Everything is set to zero before the scan, so loading the same set again does not add to the old
// counts. With no cultures in the drawing the zeros stay.
void TPlochy1::NactiKultury(TArealObj& P, int32_t typPloch) {
    PocetKult.assign(CentrKutl.size(), 0);
    PocKultur = 0;
    P.Kultury->Clear();
    for (int32_t i = 0; i < P.Count(); ++i)
        P.Rec(i)->nKult = 0;
    if (CentrKutl.empty())
        return;
    std::vector<uint16_t> idfs;
    for (const TKultRec& k : CentrKutl)
        idfs.push_back(k.IDF);
    const TProgressRun run("Kultury", 0);
    // The function passed in decides which symbols count: its true accepts one. For a set of type
    // below 2 the element flag 0x1000 rules a symbol out; 0x08 and 0x20 do so for every type.
    P.NactiKultury(FRepos, idfs, [&](const TElemObj& el, int32_t) {
        run.Step();
        const uint16_t flags = el.eh().EFlag;
        if ((typPloch < 2 && (flags & 0x1000)) || (flags & (0x08 | 0x20)))
            return false;
        int32_t kult = -1;
        JmenoKultury(el.IdfEl(), &kult);
        // A feature that is not in CentrKutl has no index, and PocetKult has no place for it.
        if (kult < 0)
            return false;
        ++PocetKult[size_t(kult)];
        ++PocKultur;
        return true;
    });
}

namespace {

// The digits of a label in their order read as a sheet number; 0 when they make none.
int32_t CisloLV(const std::string& text) {
    std::string digits;
    for (const char ch : text)
        if ((ch >= '0' && ch <= '9') || ch == 8)
            digits += ch;
    int32_t lv = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), lv);
    // "LV 12/3" reads as 123, since only the digits are kept. A text without digits or a number
    // past 32 bits gives 0, which CislaLV skips.
    return error == std::errc() && end == digits.data() + digits.size() ? lv : 0;
}

} // namespace

// Runs once per Plochuj: JeGetUser1 is set here and cleared there, and a second call returns 0,
// not the earlier count. With several labels in one area the last one stays, yet each of them is
// counted.
int32_t TPlochy1::CislaLV(uint16_t mi, const std::string& prefix) {
    TArealObj* P = WActPl();
    if (JeGetUser1 || !P)
        return 0;
    JeGetUser1 = true;
    int32_t found = 0;
    const TProgressRun run("LV", 0);
    TFeatureCursor cursor(FRepos, {mi});
    while (TElemObj* el = cursor.Next()) {
        run.Step();
        const int32_t a = P->DpInAreal(el->XYD(), nullptr, true, false);
        if (a < 0)
            continue;
        const std::string text = el->ElTxt();
        // An empty prefix accepts every label; otherwise the label must begin with it exactly.
        if (!prefix.empty() && text.compare(0, prefix.size(), prefix) != 0)
            continue;
        if (const int32_t lv = CisloLV(text); lv > 0) {
            P->Rec(a)->LvCis = lv;
            ++found;
        }
    }
    return found;
}

// Looks for numbers whose frame corner lies in one area and whose inner point in another, and
// moves them to the inner point. After any move the areas are built again, which replaces PloA, so
// a reference to the old set must not be used after this call.
int32_t TPlochy1::DohledejCisla() {
    TArealObj* P = WActPl();
    if (!P)
        return 0;
    FRepos.CreateCentrIdx();
    const int32_t n = FRepos.CentrId ? FRepos.CentrId->Count() : 0;
    int32_t moved = 0;
    {
        const TProgressRun run("Dohledávám parc.čísla", n);
        TElemObj& el = *FRepos.wSt.ActObj;
        for (int32_t i = 0; i < n; ++i) {
            run.Step();
            const TCentrIndex2* rec = FRepos.CentrId->GetRecPtr(i);
            el.Post();
            if (!rec || !FRepos.ReadElInd(rec->ind, el) || el.ElDelete())
                continue;
            const uint8_t typ = TypeCode(el.TypEl());
            if (typ != 't' && typ != 'z')
                continue;
            // Expanded as a centroid; the number's flag as it was when the element is written.
            const bool jeCentr = el.GetPC_CFlag(16);
            el.SetPC_CFlag(16);
            el.CentrToMem(el.wd, 0, 0, el.wd.ATxMerKoef);
            const TDPoint at = el.XYD();
            TRectRam ram{};
            // Only a number whose insertion point and text point coincide is looked at. The height
            // test is written with a negation so that a height that is no number fails it too.
            if (!(at == el.XYCTxD()) || !(el.Height() > 0.2) ||
                !el.CentrNumberFrame(at, el.ElFont(), el.Width(), el.Height(), ram)) {
                el.ElStat = 0;
                continue;
            }
            const int32_t roh = P->DpInAreal(ram[0], nullptr, true, false);
            const int32_t stred = P->DpInAreal(ram[9], nullptr, true, false);
            if (!jeCentr)
                el.NulPC_CFlag(16);
            // No area under the inner point, or the same one as under the corner, means there is
            // nothing to gain. With the corner in area 4 and the inner point in area 7 the number
            // is moved. Both ways out without saving set ElStat to 0, as the flag was changed in
            // memory.
            if (stred < 0 || stred == roh) {
                el.ElStat = 0;
                continue;
            }
            el.SetXYD(ram[9]);
            el.SetElTxCentr('c');
            FRepos.SaveElement(el, false);
            ++moved;
        }
    }
    if (moved > 0)
        Plochuj(false);
    return moved;
}

// Builds and numbers one of the three sets that DilkyPK needs. When the lines cannot be set up it
// returns an empty set, never null, so the caller may ask for Count at once. The two error tables
// are not cleared here, because they collect over all three calls.
std::unique_ptr<TArealObj> TPlochy1::SadaDilku(uint8_t typPlochy, uint16_t maska, bool pk, int32_t lineKind,
                                               bool ownRegister) {
    TDefTopoRec topo{};
    topo.EBits = FBits.get();
    if (!FRepos.LFeaM || !FRepos.LFeaM->SetFBitsLine(uint16_t(lineKind), maska, 0, &topo, 0))
        return std::make_unique<TArealObj>(&FRepos, 30, 9, 0, typPlochy);
    int32_t n = 0;
    std::unique_ptr<TArealObj> P =
        FRepos.CislovanePlochy(topo, typPlochy, lineKind, pk, true, n, NekorCentr.get(), BezPlochy.get(), ownRegister);
    if (P->Count() > 0) {
        PocParCis += n;
        NactiKultury(*P, lineKind);
    }
    return P;
}

namespace {

// The first description of the area of P under the point d, or the marker text without one.
TErrCentrDsc PopisPod(TArealObj& P, const TDPoint& d, int32_t marker, const char* neni) {
    const int32_t a = P.Count() > 0 ? P.DpInAreal(d, nullptr, true, false) : -1;
    const TPlochaRec2* r = a >= 0 ? P.Rec(a) : nullptr;
    if (r && r->CO && r->CO->Count() > 0)
        return r->CO->Cia[0];
    TErrCentrDsc e;
    e.Caption31 = neni;
    e.cp = d;
    e.ci.ind = marker;
    e.JinCentr = true;
    return e;
}

} // namespace

// Throws without a database, before the earlier parts are dropped. FDilky goes to false first and
// to true only at the very end, so a failure or an empty result leaves VtActPl on PloA.
void TPlochy1::DilkyPK() {
    PocParCis = 0;
    if (FTypDb() <= 0)
        throw EAreasError("Není databáze !");
    FRepos.CreateCentrIdx();
    FDilky = false;
    PlKN.reset();
    PlPK.reset();
    PlDil.reset();
    BezPlochy->Clear();
    NekorCentr->Clear();
    const TControlsOff bezPreruseni;
    // The masks 0x3F and 0x40 together make 0x7F, so the third set is cut by the lines of both
    // others, and each part can be looked up in them by its point.
    PlKN = SadaDilku(1, 0x3F, false);
    PlPK = SadaDilku(2, 0x40, true);
    PlDil = SadaDilku(13, 0x7F, true);
    FTypPloch = 2;
    TArealObj& D = *PlDil;
    if (D.Count() == 0)
        return;
    D.COPripravDilKP();
    for (int32_t i = 0; i < D.Count(); ++i) {
        TPlochaRec2& r = *D.Rec(i);
        if (!r.CO)
            continue;
        const TDPoint d = D.DefPoint(r);
        // The PK description is added before the KN one, and Ocisluj relies on that order when it
        // reads index 1 as the PK one.
        r.CO->Cia.push_back(PopisPod(*PlPK, d, MarkerNoPK, "  neleží v PK"));
        r.CO->Cia.push_back(PopisPod(*PlKN, d, MarkerNoKN, "  neleží v KN"));
    }
    D.COListDokonciDilPK();
    D.SortNumCentr();
    D.CreateObjLimIdx_T();
    FDilky = true;
}

std::pair<double, double> VelikostCislaDilu(double pg) {
    return pg < 30 ? std::pair{1.139, 1.005} : std::pair{1.7, 1.5};
}

// Adds a centroid to the drawing for each part whose number was only generated. The new element is
// a copy of the PK parcel's centroid, moved and resized. The result holds the numbers of the added
// elements.
std::vector<int32_t> TPlochy1::Ocisluj(TArealObj& dil) {
    std::vector<int32_t> added;
    if (dil.COList.empty())
        return added;
    TElemObj el(&FRepos, ToTypElem(FRepos.TypVykr(), FRepos.RepXY_2() < ss_qyd2 ? 122 : 116));
    const bool ramecek = FRepos.Hdr0.TypCentr == 2;
    for (int32_t i = 0; i < dil.Count(); ++i) {
        const TPlochaRec2& r = *dil.Rec(i);
        if (!r.CO || r.CO->Count() < 2)
            continue;
        const TErrCentrDsc& dilek = r.CO->Cia[0];
        const TErrCentrDsc& pk = r.CO->Cia[1];
        // Four things must hold: the part's number is a generated one, the PK description has a
        // positive LV, it stands for an element and not for a marker, and that element still
        // exists.
        if (!dilek.JeGener || pk.LV <= 0 || IsMarkerInd(pk.ci.ind) || !FRepos.ReadElInd(pk.ci.ind, el) ||
            el.ElDelete())
            continue;
        // Both points are moved, otherwise the copy would keep the text point of the centroid it
        // was read from.
        el.SetXYD(dilek.cp);
        el.SetXYCTxD(dilek.cp);
        el.NulPC_CFlag(0x1E8);
        el.SetPC_CFlag(16);
        const auto [h, w] = VelikostCislaDilu(double(r.PG));
        el.SetHeight(h);
        el.SetWidth(w);
        TRectRam ram{};
        if (ramecek && el.CentrNumberFrame(dilek.cp, el.ElFont(), w, h, ram)) {
            // Inside the part by a margin the frame's corner carries the number, else only its text moves.
            if (dil.DpInAreal({ram[0].X + 0.05, ram[0].Y + 0.05}, nullptr, true, false) == i)
                el.SetXYD(ram[0]);
            else
                el.SetXYCTxD(ram[9]);
            el.CentrDikat(FRepos.TxMerKoef());
        }
        const int32_t n = FRepos.AddObj(el);
        if (n > 0)
            added.push_back(n);
    }
    return added;
}

// Reads the numbers of the elements that bound an area from the edge lists stored with each of its
// rings. An element that serves two rings is returned twice, and an area that cannot be loaded
// gives an empty list.
std::vector<int32_t> TPlochy1::HranicePlochy(TArealObj& P, int32_t i) const {
    std::vector<int32_t> elements;
    if (!P.NactiPlochu(i))
        return elements;
    const TElemObj& areal = *P.wObj;
    for (int32_t k = 0; k < areal.AreaLines(); ++k) {
        const uint8_t* ring = areal.GetAreaPl(k);
        const uint8_t* atr = areal.GetAreaAtr(k);
        if (!ring || !atr)
            continue;
        const int32_t alen = LoadBytes<TElemHdr>(ring).ALen_;
        // The attributes follow one another, each with a 16-bit length and a 16-bit code in front.
        // The walk needs room for those 4 bytes and stops after 32 attributes at the latest.
        for (int32_t at = 0, rec = 0; rec < 32 && at + 4 <= alen; ++rec) {
            const int32_t len = LoadBytes<uint16_t>(atr + at), code = LoadBytes<uint16_t>(atr + at + 2);
            // A length under 4 would not cover its own head, and one that runs past the block
            // would read foreign memory; either ends this ring.
            if (len < 4 || at + len > alen)
                break;
            // A list of length 16 holds (16 - 4) / 4 = 3 numbers. Their sign is dropped and a zero
            // is skipped.
            if (code == atEdgeList)
                for (int32_t n = 0; n < (len - 4) / 4; ++n)
                    if (const int32_t e = std::abs(LoadBytes<int32_t>(atr + at + 4 + 4 * n)); e > 0)
                        elements.push_back(e);
            at += len;
        }
    }
    return elements;
}

// The changes are enclosed by one begin and end of the selection update. An element counts, and is
// posted, only when SetSelection returns true. An empty list returns before the update is opened.
int32_t OznacElementy(TAbstractRepos& r, const std::vector<int32_t>& elements, TSelectType mode) {
    if (elements.empty())
        return 0;
    int32_t changed = 0;
    r.BeginUpdateSelObj();
    for (const int32_t e : elements)
        if (r.GotoObj_(r.wSt, e) && r.wSt.ActObj->SetSelection(mode)) {
            r.wSt.ActObj->Post();
            ++changed;
        }
    r.EndUpdateSelObj(true);
    return changed;
}

int32_t TPlochy1::VyberElementy(TArealObj& P, int32_t i, TSelectType mode) {
    return OznacElementy(FRepos, HranicePlochy(P, i), mode);
}

bool TPlochy1::DohledatEnabled() const {
    const TArealObj* P = WActPl();
    // Moving numbers can help only when an area lacks one and a spare exists, either outside all
    // areas or as a second one in another area.
    return P && TypHr != 8 && P->BezCentr > 0 && (BezPlochy->Count() > 0 || P->VicCentr > 0);
}

std::string TPlochy1::VyplnujLV(TArealObj& P, int32_t i) const {
    if (i < 0 || i >= P.Count())
        return {};
    const TPlochaRec2& r = *P.Rec(i);
    if (r.LvCis <= 0 || !r.CO || r.CO->Count() == 0)
        return {};
    return Format("%d %5d", {r.Pom1_.ccN.KuZdpSk / 100, r.CO->Cia[0].LV});
}

std::vector<std::pair<std::string, int32_t>> TPlochy1::LvList(TArealObj& P) const {
    std::vector<std::pair<std::string, int32_t>> list;
    if (FTypDb() <= 0)
        return list;
    for (int32_t i = 0; i < P.Count(); ++i) {
        const TPlochaRec2& r = *P.Rec(i);
        // Dividing by 100 drops the last two digits: 60001621 gives 600016. The area's position
        // goes along with the text, so that the entry can lead back to it.
        if (r.CO && r.CO->Count() > 0 && r.LvCis > 0)
            list.emplace_back(Format("%d %5d", {r.Pom1_.ccN.KuZdpSk / 100, r.LvCis}), i);
    }
    // The sort is stable and the list was filled in area order, so of equal entries the first area
    // stays: with areas 2 and 5 under the same text, 2 remains.
    std::stable_sort(list.begin(), list.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    list.erase(std::unique(list.begin(), list.end(),
                           [](const auto& a, const auto& b) { return a.first == b.first; }),
               list.end());
    return list;
}

// An unknown feature gives an empty name and index -1, so a caller that has to tell an unnamed
// culture from none must use the index.
std::string TPlochy1::JmenoKultury(uint16_t idf, int32_t* index) const {
    for (size_t i = 0; i < CentrKutl.size(); ++i)
        if (CentrKutl[i].IDF == idf) {
            if (index)
                *index = int32_t(i);
            return AnsiToUtf8(CentrKutl[i].Name.Str());
        }
    if (index)
        *index = -1;
    return {};
}

// GetPlorKult leaves its result in the set's single KRec, which the next call overwrites; hence
// the value is returned, not a pointer. An n past the area's cultures gives 0.
uint16_t TPlochy1::KultIdf(TArealObj& P, int32_t i, int32_t n) {
    const TPlochaRec2& r = *P.Rec(i);
    if (n >= r.nKult)
        return 0;
    P.GetPlorKult(r, n);
    return P.KRec.KIDF;
}

// At most two cultures are shown, even when the area has more.
std::string TPlochy1::Kultury(TArealObj& P, int32_t i) const {
    std::string s = JmenoKultury(KultIdf(P, i, 0));
    if (P.Rec(i)->nKult >= 2)
        s += " " + JmenoKultury(KultIdf(P, i, 1));
    return s;
}

// Each area counts once, under its first culture, so the counts add up to the number of areas. The
// extra last place collects the areas without a culture: with 10 cultures it has index 10.
std::vector<std::string> TPlochy1::SoucetKultur(TArealObj& P) const {
    std::vector<int32_t> pocet(CentrKutl.size() + 1, 0);
    std::vector<double> soucet(CentrKutl.size() + 1, 0);
    double celkem = 0;
    for (int32_t i = 0; i < P.Count(); ++i) {
        int32_t k = -1;
        JmenoKultury(KultIdf(P, i, 0), &k);
        const size_t at = k < 0 ? CentrKutl.size() : size_t(k);
        ++pocet[at];
        soucet[at] += P.Rec(i)->PG;
        celkem += P.Rec(i)->PG;
    }
    std::vector<std::string> lines;
    for (size_t k = 0; k < CentrKutl.size(); ++k)
        if (pocet[k] > 0)
            lines.push_back(
                Format("%2d;%-8s;%5d;%12.2f", {int32_t(CentrKutl[k].Kult),
                                               AnsiToUtf8(CentrKutl[k].Name.Str()), pocet[k], soucet[k]}));
    if (pocet.back() > 0)
        lines.push_back(Format("0 ;        ;%5d;%12.2f", {pocet.back(), soucet.back()}));
    lines.push_back(Format("  ;Celkem  ;%5d;%12.2f", {P.Count(), celkem}));
    return lines;
}

// Returns the colour as red, green and blue bytes, or -1 for a cell that keeps its own.
int32_t TPlochy1::BarvaBunky(TArealObj& P, int32_t i, int32_t desc, int32_t col) const {
    constexpr int32_t Magenta = 0xFF00FF, Red = 0xFF0000, Silver = 0xC0C0C0, Lime = 0x00FF00,
                      Orange = 0xFFA000, Yellow = 0xFFFF00, Aqua = 0x00FFFF, Olive = 0x808000;
    const TPlochaRec2* r = i >= 0 && i < P.Count() ? P.Rec(i) : nullptr;
    if (!r || !r->CO || desc < 0 || desc >= r->CO->Count())
        return -1;
    const int32_t n = r->CO->nDupC;
    const TErrCentrDsc& d = r->CO->Cia[size_t(desc)];
    const bool root = desc == 0;
    // The lowest four values stand for a description without an element.
    const bool element = d.ci.ind > std::numeric_limits<int32_t>::min() + 3;
    // The order of the tests decides. With nDupC 1, a first description without an element is
    // yellow before its JinCentr could make it aqua. Negative counts colour the first description
    // only.
    switch (col) {
    case 1:
        if (n >= 2)
            return d.JinCentr ? Magenta : Red;
        if (root && n >= -1000 && n <= -8)
            return Silver;
        if (root && n >= -7 && n <= -1)
            return Lime;
        if (n == 0)
            return element ? Orange : Yellow;
        if (n == 1 && root && !element)
            return Yellow;
        if (n == 1 && d.JinCentr)
            return Aqua;
        return n == 1 && d.jeDupl ? Olive : -1;
    case 2:
        return d.jeDupl ? Olive : -1;
    case 6:
        return d.PlDb == -1 ? Silver : -1;
    case 7:
        return d.LV < 0 ? Silver : d.JinLV ? Red : -1;
    default:
        return -1;
    }
}

int32_t TPlochy1::FTypDb() const {
    return FRepos.KnDbTyp();
}

bool TPlochy1::SloupceDb(const TArealObj& P) const {
    const TTypPlochy t = P.TypPlochy;
    return FTypDb() > 0 && t != 9 && t != 10 && t != 11 && t != 15;
}

// The first line of an area carries all the columns; the lines of its further descriptions fill
// only 1, 6 and 7, so the area's figures appear once. Column 0 stays empty. The caller passes a
// desc of 0 or more.
std::array<std::string, 9> TPlochy1::Radek(TArealObj& P, int32_t i, int32_t desc) const {
    std::array<std::string, 9> c;
    const TPlochaRec2& r = *P.Rec(i);
    const TErrCentrDsc* d = r.CO && desc < r.CO->Count() ? &r.CO->Cia[size_t(desc)] : nullptr;
    if (d) {
        c[1] = platform::Utf8Left(d->Caption31, 31); // characters, not bytes
        // For a caption of blanks alone find_last_not_of gives npos, and npos + 1 wraps to 0, so
        // the whole text is erased.
        c[1].erase(c[1].find_last_not_of(' ') + 1);
        c[6] = d->PlDb < 0 ? "není v DB" : d->PlDb > 0 ? std::to_string(d->PlDb) : "";
        c[7] = d->LV < 0 ? "bez LV" : d->LV > 0 ? std::to_string(d->LV) : desc == 0 ? "jen Tel_ID" : "Tel_ID";
    }
    if (desc > 0)
        return c;
    c[2] = Kultury(P, i);
    c[3] = FloatToStrTrunc(2, r.PG);
    if (FRepos.RepXY_2() >= ss_qyd2 && r.P_GP > 0.01)
        c[4] = FloatToStrTrunc(2, r.P_GP);
    c[5] = Format(" %10.0f", {r.P_0});
    c[8] = std::to_string(r.VCount);
    return c;
}

namespace {

const TCentrPolohaRec* CentrAt(const TMemRec& t, int32_t i, int32_t half = 0) {
    // half steps to the second centroid and may be 1 only for NekorCentr, whose records hold two.
    const auto* r = static_cast<const TCentrPolohaRec*>(const_cast<TMemRec&>(t).GetRecPtr(i));
    return r ? r + half : nullptr;
}

// A centroid of an error list as its entry reads: the text, or the number in its written form.
std::string CentrText(const TCentrPolohaRec& c) {
    if (c.ccN.Cflag4 != ParcUnset && (c.ccN.Cflag4 & cf_Text))
        return TrimBlanks(AnsiToUtf8(c.ccN.ADil().Str()));
    return ParCisToStr(c.ccN);
}

// One centroid of a conflicting pair: "%8.3f" of number + subdivision / 1000 and "." with the part, or two
// blanks and the text.
std::string NekorText(const TCentrPolohaRec& c) {
    if (c.ccN.Cflag4 != ParcUnset && (c.ccN.Cflag4 & cf_Text))
        return "  " + TrimBlanks(AnsiToUtf8(c.ccN.ADil().Str()));
    // The parts are cut out by decimal places: 12340051 gives pc 1234, pod 5 and dil 1, written as
    // "1234.005.1".
    const int32_t pc = c.ccN.ParPodDil / 10000, pod = c.ccN.ParPodDil % 10000 / 10,
                  dil = c.ccN.ParPodDil % 10;
    std::string s = Format("%8.3f", {pc + pod / 1000.0});
    if (dil != 0)
        s += "." + std::to_string(dil);
    return s;
}

} // namespace

// The entries keep the order of the table behind them, because PolohaBezPlochy takes the row of
// this list as its index. FTxtCentr chooses the same source in both.
std::vector<std::string> TPlochy1::BezPlochyTexty() const {
    std::vector<std::string> v;
    if (FTxtCentr) {
        for (const auto& t : BezTxtCent)
            v.push_back(t.first);
        return v;
    }
    for (int32_t i = 0; i < BezPlochy->Count(); ++i)
        v.push_back(CentrText(*CentrAt(*BezPlochy, i)));
    return v;
}

std::vector<std::string> TPlochy1::LasoTexty() const {
    std::vector<std::string> v;
    if (const TArealObj* p = WActPl(); p && p->LasoList)
        for (const int32_t el : *p->LasoList)
            v.push_back(std::to_string(el));
    return v;
}

std::vector<std::string> TPlochy1::NekorTexty() const {
    std::vector<std::string> v;
    for (int32_t i = 0; i < NekorCentr->Count(); ++i)
        v.push_back(NekorText(*CentrAt(*NekorCentr, i, 0)) + " | " + NekorText(*CentrAt(*NekorCentr, i, 1)));
    return v;
}

bool TPlochy1::PolohaBezPlochy(int32_t i, TDPoint& p) const {
    if (FTxtCentr) {
        // Only a label of the drawing shows.
        if (i < 0 || size_t(i) >= BezTxtCent.size() || BezTxtCent[size_t(i)].second <= 2)
            return false;
        TElemObj el(&FRepos, ToTypElem(2, 17));
        // The element is read again at each request, so a label deleted since the search has no
        // position; p is then left unchanged.
        if (!FRepos.ReadElInd(BezTxtCent[size_t(i)].second, el) || el.ElDelete())
            return false;
        p = el.XYD();
        return true;
    }
    const TCentrPolohaRec* c = i >= 0 && i < BezPlochy->Count() ? CentrAt(*BezPlochy, i) : nullptr;
    if (c)
        p = c->XY;
    return c != nullptr;
}

bool TPlochy1::PolohaLaso(int32_t i, TDPoint& p) const {
    const TArealObj* a = WActPl();
    if (!a || !a->LasoList || i < 0 || size_t(i) >= a->LasoList->size())
        return false;
    TElemObj el(&FRepos, ToTypElem(2, 115));
    if (!FRepos.ReadElInd(std::abs((*a->LasoList)[size_t(i)]), el) || el.ElDelete())
        return false;
    // A line is shown at its first vertex and a 'y' element at its own point. Anything else, also
    // an 's' without vertices, is shown at the centre of its limits.
    const uint8_t kind = TypeCode(el.eh().Typ);
    if (kind == 's' && el.nVertex() > 0)
        p = el.GetXY(0);
    else if (kind == 'y')
        p = el.XYD();
    else
        p = DRectCenter(el.GetLimits());
    return true;
}

bool TPlochy1::PolohaNekor(int32_t i, bool second, TDPoint& p) const {
    const TCentrPolohaRec* c =
        i >= 0 && i < NekorCentr->Count() ? CentrAt(*NekorCentr, i, second ? 1 : 0) : nullptr;
    if (c)
        p = c->XY;
    return c != nullptr;
}

bool TPlochy1::BodRadku(TArealObj& P, int32_t i, int32_t desc, TDPoint& p) const {
    if (!P.NactiPlochu(i))
        return false;
    const TPlochaRec2& r = *P.Rec(i);
    // A line without a description of its own leads to the area's default point.
    p = r.CO && desc < r.CO->Count() ? r.CO->Cia[size_t(desc)].cp : P.DefPoint(r);
    return true;
}

// Returns the area under the point, or -1 outside all areas, with its nearest description in desc.
// At equal distances the earlier description stays, and an area without any gives 0.
int32_t TPlochy1::NajedZGrafiky(TArealObj& P, const TDPoint& p, int32_t& desc) const {
    desc = 0;
    const int32_t a = P.DpInAreal(p, nullptr, true, false);
    if (a < 0)
        return -1;
    const TPlochaRec2& r = *P.Rec(a);
    double best = 0;
    for (int32_t d = 0; r.CO && d < r.CO->Count(); ++d)
        if (const double dist = DistDP(p, r.CO->Cia[size_t(d)].cp); d == 0 || dist < best)
            best = dist, desc = d;
    return a;
}

// The result is 0 for a missing element, 1 for one that exists and 2 for one that is also
// selected. The element is read into the caller's object, and PlochyDoShp goes on using it from
// there.
int32_t TPlochy1::StavCentroidu(int32_t elInd, TElemObj& centroid) {
    if (!FRepos.ReadElInd(elInd, centroid) || centroid.ElDelete())
        return 0;
    return centroid.ElSelected() ? 2 : 1;
}

// Writes one line per area that has a number or a text and, with body, the table of its points.
// Without vse only the areas whose centroid is selected are taken. An area that cannot be loaded
// or made into a polygon is passed over.
std::vector<std::string> TPlochy1::ProtokolVymer(bool vse, bool body) {
    std::vector<std::string> lines;
    TArealObj* p = WActPl();
    if (!p)
        return lines;
    const bool dve = FRepos.RepXY_2() >= ss_qyd2;
    const std::string dashes(dve ? 80 : 56, '-');
    TElemObj centroid(&FRepos, ToTypElem(2, 116));
    for (int32_t i = 0; i < p->Count(); ++i) {
        const TPlochaRec2& r = *p->Rec(i);
        const std::string oznaceni = OznaceniParcely(r);
        if (oznaceni.empty() || !p->NactiPlochu(i))
            continue;
        if (!vse && StavCentroidu(r.CentrElInd, centroid) != 2)
            continue;
        // There is one polygon object in the store, filled again for every area, so its results
        // must be used before the next turn of the loop.
        TPolygObj& polyg = FRepos.PolygObj();
        if (polyg.InitPolygObj(p->wObj.get()) != 0)
            continue;
        const TPolygPloRec0& st = polyg.st0;
        const std::string gpu = FloatToStrTrunc(2, std::fabs(st.PloGpu)),
                          obr = FloatToStrTrunc(2, std::fabs(st.Plo));
        std::string vym = "Vým.Gpu=" + gpu + Format(" m2 MaxKK=%d", {st.MaxTp});
        // The two printed forms are compared, not the numbers, so 120.501 and 120.504 count as
        // equal and the second figure is left out.
        if (obr != gpu)
            vym += Format(" (Obr=%0.2fm2)", {std::fabs(st.Plo)});
        lines.push_back(Format(body ? "Parcela:%s  %30s" : "Parcela:%s  %s", {oznaceni, vym}));
        if (!body)
            continue;
        lines.push_back(dve ? "      Bod    G    Y.obr        X.obr    KK   Oměrná     Y.pol     X.pol    KK"
                            : "      Bod    G     Y           X        KK   Oměrná");
        lines.push_back(dashes);
        std::vector<std::string> points;
        polyg.TiskPlochy(&points);
        lines.insert(lines.end(), points.begin(), points.end());
        lines.push_back(dashes);
        lines.push_back("");
    }
    return lines;
}

// Writes the areas that pass the filter into one file and returns how many were written. The
// structure chosen first decides both the filter and the form of the row added to each shape.
int32_t TPlochy1::PlochyDoShp(TEsriWriter& w, const std::string& file, int32_t kind, int32_t souradnice,
                              TEtrfKro2000* wgs, TLinkedTable* dilky) {
    TArealObj* p = WActPl();
    if (!p)
        return 0;
    // The first test that fits wins, so a KindKrizeni set gets 3 or 5 even for kind 14. Structure
    // 5 is chosen only when dilky is given, which lets the code below use the table without asking
    // again.
    const uint8_t structure = JeBon         ? (!VybBpej.empty() && kind != 14 ? 2 : 0)
                              : TypHr == KindKrizeni ? (dilky ? 5 : 3)
                              : kind == 14  ? 0
                              : JeZabStavba ? 3
                                            : 4;
    // Tested before CreateStruct, so a missing transformation does not start a file.
    if (souradnice == 2 && !wgs)
        throw EAreasError("Transformace ETRF2000 není k dispozici: plochy nelze zapsat ve WGS 1984");
    w.CreateStruct(file, 5, structure);
    // A failure midway leaves no partial file.
    struct TDiscardOnFailure {
        TEsriWriter& w;
        // The number of exceptions in flight is remembered at the start. Only a higher one at the
        // end means that this write failed; an export run while another exception is being handled
        // is therefore not thrown away.
        const int pending = std::uncaught_exceptions();
        ~TDiscardOnFailure() {
            if (std::uncaught_exceptions() > pending)
                w.Discard();
        }
    } discard{w};
    if (souradnice == 2)
        w.SetTrWgs(wgs);
    else
        w.SetTypKrovak(souradnice == 1 ? 1 : 0);
    TElemObj centroid(&FRepos, ToTypElem(2, 116));
    int32_t written = 0;
    for (int32_t i = 0; i < p->Count(); ++i) {
        const TPlochaRec2& r = *p->Rec(i);
        const TErrCentrDsc* d = r.CO && r.CO->Count() > 0 ? &r.CO->Cia[0] : nullptr;
        const std::string caption = d ? TrimBlanks(d->Caption31) : std::string();
        // Kind 14 skips the whole filter and writes areas without a number too; kind 16 needs a
        // centroid that is selected.
        if (kind != 14) {
            const int32_t stav = d ? StavCentroidu(d->ci.ind, centroid) : 0;
            // A soil-quality area by its code; the others by their centroid, a caption also by its text.
            const bool popis = structure == 3 || structure == 5;
            const bool has = structure == 2 ? !caption.empty()
                                            : stav > 0 && (!popis || (!caption.empty() && caption != "bez čísla"));
            if (!has || (kind == 16 && stav != 2))
                continue;
        }
        if (!p->NactiPlochu(i))
            continue;
        TPolygObj& polyg = FRepos.PolygObj();
        if (polyg.InitPolygObj(p->wObj.get()) != 0)
            continue;
        TEsriShapeData shape;
        for (size_t c = 0; c < polyg.poList.size(); ++c) {
            const TCastPolygObj& ring = *polyg.poList[c];
            std::vector<TDPoint> pts;
            // Both limits are needed: nVe says how many vertices count, and the vector's size
            // guards the access.
            for (int32_t k = 0; k < ring.sta.nVe && size_t(k) < ring.vvA.size(); ++k)
                pts.push_back(w.FromKrovak(ring.vvA[size_t(k)].XYD));
            if (pts.size() < 3)
                continue;
            shape.AddPart();
            for (const TDPoint& pt : pts)
                shape.AddVert(pt);
        }
        // Rings with fewer than 3 points were left out above; when none remains, the area is
        // neither written nor counted.
        if (shape.Parts.empty())
            continue;
        const TDPoint label = p->DefPoint(r);
        if (structure == 4) {
            TEsriParcelRow row;
            row.Cislo = r.Pom1_.ccN;
            if (d) {
                row.DruPoz = d->ci.DRUPOZ;
                row.ZpVyPa = d->ci.ZPVYPA;
                // Negative values mark a missing entry, as in Radek, and are written as 0.
                row.Vymera = std::max(d->PlDb, 0);
                row.LV = std::max(d->LV, 0);
                row.IdPar = d->ci.ID_PAR;
            }
            w.AppendX(shape, row, label);
        } else if (structure == 5) {
            // The piece's row of the table, found by its label's link; the area and point without one.
            const bool radek = d && StavCentroidu(d->ci.ind, centroid) > 0 && LocateRow(dilky, centroid);
            // Returns false for an empty field. The table is reached only when its row was found,
            // as an empty function is passed otherwise.
            const TEsriColumns sloupce = [dilky](const std::string& name, platform::TFieldValue& v) {
                v = dilky->FieldByName(name);
                return !std::holds_alternative<std::monostate>(v);
            };
            w.AppendXCols(shape, radek ? sloupce : TEsriColumns(), label);
        } else {
            w.AppendX(shape, caption, label);
        }
        ++written;
    }
    return written;
}

TVyrovnani TPlochy1::Vyrovnani() {
    TArealObj* p = WActPl();
    if (!p)
        throw EAreasError("Plochy nemají blok: vyrovnání výměr nelze spočítat");
    std::vector<TVyrovnaniPlocha> plochy;
    // The areas go in by record order, so the corrections that come back belong to the records of
    // the same index.
    for (int32_t i = 0; i < p->Count(); ++i)
        plochy.push_back({p->Rec(i)->PG, OznaceniVyrovnani(*p->Rec(i)), JmenoKultury(KultIdf(*p, i, 0))});
    // With no block the value is 0, which VyrovnaniVymer answers with its exception before any
    // correction is stored.
    const double blok = p->PloBlok && p->PloBlok->Count() > 0 ? p->BlokRec(0)->PG : 0;
    TVyrovnani v = VyrovnaniVymer(plochy, blok);
    for (int32_t i = 0; i < p->Count(); ++i)
        p->Rec(i)->Opr = v.Opr[size_t(i)];
    return v;
}

// Besides writing the file this also stores the corrections in the records, as Vyrovnani does.
void TPlochy1::UlozVyrovnani(const std::string& file) {
    WriteTextLines(file, Vyrovnani().Lines);
}

// Turns the lines of SoucetKultur into fields without padding. The second field is put in quotes
// with a blank in front: " 2;les     ;    5;      120.50" becomes 2;" les";5;120.50.
std::vector<std::string> SoucetCsv(const std::vector<std::string>& soucet) {
    std::vector<std::string> csv;
    for (const std::string& line : soucet) {
        std::string out;
        size_t from = 0;
        for (int32_t field = 0;; ++field) {
            const size_t semi = line.find(';', from);
            // After the last semicolon semi is npos, and substr cuts the overlong length to the
            // end of the line.
            const std::string text = TrimBlanks(std::string_view(line).substr(from, semi - from));
            if (field > 0)
                out += ';';
            out += field == 1 ? "\" " + text + "\"" : text;
            if (semi == std::string::npos)
                break;
            from = semi + 1;
        }
        csv.push_back(out);
    }
    return csv;
}

// A count of zero leaves its clause out: 12, 1, 0 and 0 give "Nalezeno 12 ploch, 1 bez čísla".
std::string NalezenoCaption(int32_t ploch, int32_t bezCisla, int32_t viceCisel, int32_t nekorektnich) {
    std::string s = Format("Nalezeno %d ploch", {ploch});
    if (bezCisla)
        s += Format(", %d bez čísla", {bezCisla});
    if (viceCisel)
        s += Format(", %d více čísel", {viceCisel});
    if (nekorektnich)
        s += Format("  (%d x nekorektní spojnice)", {nekorektnich});
    return s;
}

std::string OznaceniParcely(const TPlochaRec2& r) {
    if (JeText(r))
        return Text(r);
    TCislo c;
    if (!CisloOf(r, c))
        return {};
    // Building number 12 with subdivision 3 becomes "st. 12/3", in brackets when it is simplified.
    // The empty result for an area without a number makes ProtokolVymer leave it out.
    std::string n = (c.Stavebni ? "st. " : "") + std::to_string(c.PC);
    if (c.POD != 0)
        n += "/" + std::to_string(c.POD);
    return "  " + (c.Zjednodusena ? "(" + n + ")" : n);
}

std::string OznaceniVyrovnani(const TPlochaRec2& r) {
    if (JeText(r))
        return Text(r);
    TCislo c;
    // An area that has centroids but no usable number is told apart from one that has none.
    if (!CisloOf(r, c))
        return r.nCent > 0 ? "chybné číslo" : "bez čísla   ";
    // The subdivision goes into the thousandths and a building number turns negative: building
    // 12/3 gives -12.003.
    const double v = (c.PC + c.POD * 0.001) * (c.Stavebni ? -1 : 1);
    const std::string n = Format("%8.3f", {v});
    return (c.Oznacena ? "* " : "  ") + (c.Zjednodusena ? "(" + n + ")" : n);
}

int32_t Rnd(double x) {
    // In the default rounding mode halves go to the even number: 2.5 gives 2 and 3.5 gives 4. The
    // sums below stay consistent because they all round through this one function.
    return int32_t(std::nearbyint(x));
}

// Gives every area a whole-number correction, so that the rounded areas plus corrections add up to
// the rounded block. It works in three steps: passes that scale the areas, applying the changes
// found, and sharing out what is left. The block's area is expected to be negative, hence the
// minus: -1000.4 gives B 1000.
TVyrovnani VyrovnaniVymer(const std::vector<TVyrovnaniPlocha>& plochy, double blokPG) {
    TVyrovnani v;
    const auto n = int32_t(plochy.size());
    v.B = Rnd(-blokPG);
    // A block that rounds to no whole metre cannot be shared out (and would divide by zero).
    if (v.B == 0)
        throw EAreasError("Plochy nemají blok: vyrovnání výměr nelze spočítat");
    v.Opr.assign(plochy.size(), 0);
    double sumPG = 0;
    int32_t sumR = 0;
    for (const TVyrovnaniPlocha& p : plochy)
        sumPG += p.PG, sumR += Rnd(p.PG);
    v.D = v.B - sumR;

    // The passes: scale every area by the share still missing until enough areas change.
    struct TOprava {
        int32_t Index, Oprava, Plocha;
    };
    std::vector<TOprava> table;
    int32_t K = 0, d = 0, C = 0, kandidat = -1, kandidatN = 0;
    for (int32_t pass = 0;; ++pass) {
        // With B 1000 and areas 400, 400 and 197, D is 3 and f is 0.003. The scaled areas round to
        // 401, 401 and 198, so three areas change by 1 each and the first pass is enough.
        const double f = double(v.B - sumR + K) / v.B;
        table.clear();
        C = 0, kandidat = -1;
        double vaha = 0;
        for (int32_t i = 0; i < n; ++i) {
            const double pg = plochy[size_t(i)].PG;
            const int32_t N = Rnd(pg + pg * f);
            if (N != Rnd(pg)) {
                table.push_back({i, N - Rnd(pg), N});
                C += N - Rnd(pg);
            } else if (const double w = std::fabs((pg - N) * pg); w > vaha) {
                kandidat = i, kandidatN = N, vaha = w;
            }
        }
        // Ends when enough areas changed, when the changes match D exactly, or after the sixth
        // pass. Leaving here keeps d from the pass before.
        if (int32_t(table.size()) >= std::abs(v.D) || C == v.D || pass == 5)
            break;
        d = v.D - C;
        if (std::abs(d) <= 1)
            break;
        // The shortfall is added to K, which makes f larger in the next pass and tips more areas
        // over.
        K += d;
    }
    // d is 1 or -1 only when the loop ended on the test for a single metre; that metre goes to the
    // remembered area.
    if (std::abs(d) == 1 && kandidat >= 0)
        table.push_back({kandidat, d, kandidatN + d});

    if (!table.empty()) {
        // When the changes do not match D, some may be left out, so the largest areas come first
        // and equal ones follow in their original order.
        if (C != v.D && table.size() > 1)
            std::stable_sort(table.begin(), table.end(), [](const TOprava& a, const TOprava& b) {
                return a.Plocha != b.Plocha ? a.Plocha > b.Plocha : a.Index < b.Index;
            });
        int32_t R = v.D;
        for (const TOprava& o : table) {
            v.Opr[size_t(o.Index)] = o.Oprava;
            // Only a positive R is counted down. With a negative D it never reaches 0, so every
            // change in the table is applied.
            if (R > 0)
                R -= o.Oprava;
            if (R == 0 && d == 0)
                break;
        }
    }
    // Where the passes leave a difference (D below 0, or d not 0), whole metres go to the largest adjusted
    // areas first until the adjusted areas add up to B.
    std::vector<int32_t> order(plochy.size());
    std::iota(order.begin(), order.end(), 0);
    const auto adjusted = [&](int32_t i) { return Rnd(plochy[size_t(i)].PG) + v.Opr[size_t(i)]; };
    std::stable_sort(order.begin(), order.end(),
                     [&](int32_t a, int32_t b) { return adjusted(a) > adjusted(b); });
    int32_t rest = v.B - sumR - std::accumulate(v.Opr.begin(), v.Opr.end(), 0);
    // With 3 metres left and two areas, the larger gets 2 and the smaller 1. The order is fixed
    // before the loop and does not follow the changes. The test for an empty list also keeps the
    // division by its size from being one by zero.
    for (size_t k = 0; rest != 0 && !order.empty(); k = (k + 1) % order.size()) {
        const int32_t step = rest > 0 ? 1 : -1;
        v.Opr[size_t(order[k])] += step;
        rest -= step;
    }

    v.Lines.push_back("Číslo plochy  Kult.     Plocha   Oprava   Plocha m2");
    const std::string dashes(52, '-');
    v.Lines.push_back(dashes);
    int32_t sumOpr = 0, sumAdj = 0;
    for (int32_t i = 0; i < n; ++i) {
        const TVyrovnaniPlocha& p = plochy[size_t(i)];
        const int32_t opr = v.Opr[size_t(i)];
        v.Lines.push_back(Format("%-12s %6s %12.12s %5d %12d",
                                 {p.Oznaceni, p.Kultura, FloatToStrTrunc(2, p.PG), opr, Rnd(p.PG) + opr}));
        // With at least one area sumAdj ends equal to B, so the last two lines of the report show
        // the same whole number.
        sumOpr += opr, sumAdj += Rnd(p.PG) + opr;
    }
    v.Lines.push_back(dashes);
    v.Lines.push_back(Format("Součet ploch        %12.2f %5d %12d", {sumPG, sumOpr, sumAdj}));
    v.Lines.push_back(Format("Plocha bloku        %12.2f       %12.0f", {-blokPG, double(v.B)}));
    return v;
}

// Passes the value on to whichever of the two windows is found; one that is not found is skipped.
void OznamPlosky(bool value) {
    for (const TWinClass c : {TWinClass::TFTestKN1, TWinClass::TFNyspaComp})
        if (TPloskyWindow* w = AppWindowAs<TPloskyWindow>(c))
            w->SetPlosky(value);
}

} // namespace tarvo
