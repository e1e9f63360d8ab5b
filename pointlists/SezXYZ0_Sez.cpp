/*
 * Answers the list model from a block store that is addressed by point number and has one cursor.
 * Moves and searches set that cursor, and NactiKurzor then copies the point under it into the
 * store's current point, which callers read. Single writes and deletions change the store first,
 * then carry the same change into the position index for nearest searches, and last tell the
 * forms. The store's change counter ties the two together: when the index's stamp differs from it,
 * the index is rebuilt at the next search. Bulk deletion goes straight to the store, with
 * notifications switched off until it ends.
 */
#include "pointlists/SezXYZ0_Sez.h"

#include "display/DGData_S.h" // TGDSourceS
#include "display/GdsHlXY.h"
#include "foundation/DPomUtil.h"        // ProgressList
#include "foundation/DStream_RecFile.h" // TFile_Rec
#include "platform/Format.h"
#include "platform/Messages.h"
#include "platform/Path.h"
#include "pointlists/DGse.h"

#include <algorithm>
#include <cctype>

namespace tarvo {

TXyzObjSEZ::TXyzObjSEZ(const std::string& aFileName, uint32_t mode, std::string& LOKALI, uint8_t& aOrez,
                       uint8_t aTypCis, uint16_t aTypOpen, const TDPoint& RedXY)
    : TXyzObj0(platform::ExpandFileName(aFileName), mode, LOKALI, aOrez, aTypCis, aTypOpen, RedXY) {
    FGsez = std::make_unique<TGsez>(platform::ExpandFileName(aFileName), mode, LOKALI, aOrez, aTypCis, RedXY);
    FXyz = FGsez.get();
    TGsez& g = *FGsez;
    // A store that failed to open leaves the list with little more than ErrorInfo set, so the
    // caller has to check it before using anything else.
    ErrorInfo = g.ErrorInfo;
    XSourceType = "GSEZ";
    if (ErrorInfo != 0)
        return;
    Fstat = g.ReadOnly() ? 3 : 1;
    SetReadOnly(g.ReadOnly());
    FLokalita = g.Lokalita();
    while (!FLokalita.empty() && FLokalita.back() == ' ')
        FLokalita.pop_back();
    FTypCis = g.JeDvanact() ? 2 : 1;
    // The length of a full point number in digits; MaxKlic and the column width in PrehledSkupin
    // depend on it.
    FDelCB = g.JeDvanact() ? 12 : 10;
    FOrez = g.OrezSour();
    // FOrez 0 gives 3, 3 gives 0, and anything from 4 up also gives 0 instead of wrapping below
    // zero.
    DesMist = static_cast<uint8_t>(FOrez < 4 ? 3 - FOrez : 0);
    Cb4ZmSk = true;
    ObnovVyber();
    // The extent the file keeps; it is recounted when points go.
    const tLimita l = g.Sez_lim();
    if (!LimitaJePrazdna(l)) {
        DRectIncludePt(g.SezToDPoint(l.lmin), LimB);
        DRectIncludePt(g.SezToDPoint(l.lmax), LimB);
    }
    std::unique_ptr<TMemRec> err;
    LoadSezObj(err);
}

TXyzObjSEZ::~TXyzObjSEZ() = default;

int32_t TXyzObjSEZ::GetCount() const {
    return FGsez ? FGsez->GetCount() : 0;
}

// The store counts points from 1, the list from 0.
int32_t TXyzObjSEZ::GetCurRec() const {
    return FGsez->BodInd() - 1;
}

void TXyzObjSEZ::SetCurRec(int32_t Value) {
    TGsez& g = *FGsez;
    // Nothing is done when the cursor already stands validly on this row. The current point is
    // then not reloaded either, so edits made in it stay.
    if (g.BodInd() == Value + 1 && !g.eof && !g.bof && g.BodAdr() != 0)
        return;
    int32_t n = Value + 1;
    if (g.KeySeek(n))
        NactiKurzor();
}

bool TXyzObjSEZ::GetBof() const {
    return FGsez->bof;
}

bool TXyzObjSEZ::GetEof() const {
    return FGsez->eof;
}

// Points of this store have no record index, so the current point is marked with -1 as well.
int32_t TXyzObjSEZ::GetDIndex() const {
    FGsez->ActBod->FDIndex = -1;
    return -1;
}

// The cursor must stand on a point. Whatever moves the cursor has to call this before the current
// point is read.
void TXyzObjSEZ::NactiKurzor() {
    TGsez& g = *FGsez;
    g.GseToActBod(g.BodKey(), g.BodRec(), false);
    g.ActBod->FDIndex = -1;
}

// On an empty list the current point keeps its former content, so callers test Eof first, as
// HledIndBlizke does.
void TXyzObjSEZ::First() {
    FGsez->First();
    if (!FGsez->eof)
        NactiKurzor();
}

void TXyzObjSEZ::Next() {
    FGsez->Next();
    if (!FGsez->eof)
        NactiKurzor();
}

void TXyzObjSEZ::Last() {
    FGsez->Last();
    if (!FGsez->eof)
        NactiKurzor();
}

// Moves the store's cursor but does not load the current point; GetBodK does both.
int32_t TXyzObjSEZ::FindBodK(const TCisloBoduK& Cb) {
    return FGsez->KeyFind(Cb.c3) ? FGsez->BodInd() : -1;
}

bool TXyzObjSEZ::GetBodK(const TCisloBoduK& Cb) {
    if (!FGsez->KeyFind(Cb.c3))
        return false;
    NactiKurzor();
    return true;
}

// Reads the record directly by number, without KeyFind; the current point changes only when the
// number exists.
bool TXyzObjSEZ::GetBod1(const TCisloBoduK& Cb) {
    TGsez& g = *FGsez;
    GseRec r;
    bool nasel = false;
    g.GseCti(Cb.c3, r, nasel);
    if (nasel) {
        g.GseToActBod(Cb.c3, r, false);
        g.ActBod->FDIndex = -1;
    }
    return nasel;
}

bool TXyzObjSEZ::GetNearestBodK(TCisloBoduK& Cb) {
    TGsez& g = *FGsez;
    // A number that is missing still counts as success unless the search ran to the end; the point
    // where the cursor stopped becomes the current one.
    if (!g.KeyFind(Cb.c3) && g.eof)
        return false;
    NactiKurzor();
    return true;
}

bool TXyzObjSEZ::JeBodPoleK(const TCisloBoduK& Cb) {
    return Cb.c3.ku == 9 || Cb.c3.na == 0;
}

// Writes one point and returns the store's result: 1 when it replaced a point, 0 when the point is
// new, negative when nothing was written.
int32_t TXyzObjSEZ::Zapis(TDSezRec_2& Bod, bool Oznamit) {
    DSezRecToGse(Bod, Wcb, Wrec);
    // Asked before the write, because the write moves the change counter and a valid index would
    // then look outdated.
    const bool polohy = PolohyPlatne();
    const int32_t r = FGsez->GsePis(Wcb, Wrec);
    if (polohy && r >= 0)
        PolohyZmena(Wcb, r == 1 ? &FGsez->OldUdaj : nullptr, &Wrec);
    if (!Oznamit)
        return r;
    // A new point shifts the rows, so the selection is renewed too; a replaced one only needs the
    // forms told.
    if (r == 0)
        OnNumIdxChange(nullptr);
    else if (r == 1 && EnableCtrl())
        platform::MessageBus().SendToAllForms(GDM_SEZCHANGE, 0, static_cast<TXyzObj0*>(this));
    return r;
}

int32_t TXyzObjSEZ::PutBod(TDSezRec_2& Bod) {
    return Zapis(Bod, true);
}

int32_t TXyzObjSEZ::AddBod(TDSezRec_2& Bod) {
    return Zapis(Bod, EnableCtrl());
}

int32_t TXyzObjSEZ::PutBodA(TXyzActPoint& Bod) {
    TDSezRec_2 b = Bod.FBod();
    const int32_t r = PutBod(b);
    Bod.SetFBod(b);
    return r;
}

bool TXyzObjSEZ::DelBod(const TCisloBoduK& Cb) {
    GseRec stary;
    bool byl = false;
    const bool polohy = PolohyPlatne();
    // The index entry is found by the point's old position, so the record is read while it still
    // exists.
    if (polohy)
        FGsez->GseCti(Cb.c3, stary, byl);
    GseTklc od = Cb.c3;
    bool zrusil = false;
    FGsez->GseDel(od, Cb.c3, zrusil);
    if (polohy && zrusil && byl)
        PolohyZmena(Cb.c3, &stary, nullptr);
    if (zrusil)
        OnNumIdxChange(nullptr);
    return zrusil;
}

// Returns the index, rebuilding it only when the store has changed behind it. The rebuild walks
// the whole list and so moves the cursor and the current point.
TGdsHledXY* TXyzObjSEZ::HledIndBlizke() {
    if (!PolohyPlatne()) {
        // Entries as the walk names its points: by number, record index -1.
        FPolohy = CreateSezHledInd(*this, SezGds(), GdsHledKrokSez(Count(), LimB));
        std::vector<TGdsHledNovy> body;
        body.reserve(size_t(std::max(Count(), 0)));
        // A reference to the store's current point, which First and Next refill, so each pass
        // reads new data.
        const TXyzActPoint& a = *FGsez->ActBod;
        for (First(); !Eof(); Next()) {
            TGdsHledNovy n;
            TXyzActPoint::DSezToObjIdent(a.FBod(), n.O, -1);
            n.Oko = FPolohy->XYOkoID(n.O.P[0]);
            body.push_back(n);
        }
        FPolohy->AddObjs_S(body);
        FPolohyZmen = FGsez->ZmenyBodu();
    }
    // Set on each call, also when the index is reused.
    FPolohy->SetGdSource(SezGds());
    return FPolohy.get();
}

bool TXyzObjSEZ::PolohyPlatne() const {
    return FPolohy && FPolohyZmen == FGsez->ZmenyBodu();
}

// Call it after the store has changed, and only if the index was valid before. Entries are built
// with record index -1, exactly as in HledIndBlizke, or the old one would not match. If the
// counter went from 7 to 8, success stamps the index with 8 and it stays valid; failure discards
// it.
void TXyzObjSEZ::PolohyZmena(const GseTklc& cb, const GseRec* stary, const GseRec* novy) {
    const auto ident = [&](const GseRec& r, TObjIdent2& o) {
        TDSezRec_2 b;
        TXyzData0::GseToDSezRec(cb, r, false, b);
        TXyzActPoint::DSezToObjIdent(b, o, -1);
        return FPolohy->XYOkoID(o.P[0]);
    };
    TObjIdent2 s, n;
    const TOkoID so = stary ? ident(*stary, s) : TOkoID{}, no = novy ? ident(*novy, n) : TOkoID{};
    bool drzi = true;
    if (stary && novy)
        drzi = FPolohy->ChangeObj(s, n, so, no);
    else if (novy)
        FPolohy->AddObj_S(n, no);
    else if (stary)
        drzi = FPolohy->DelObj(s, so);
    // An entry the index does not find makes it anew at the next search.
    if (drzi)
        FPolohyZmen = FGsez->ZmenyBodu();
    else
        FPolohy.reset();
}

void TXyzObjSEZ::OnNumIdxChange(void*) {
    // While controls are disabled nothing is renewed or posted, so whoever disables them has to
    // bring the state up to date afterwards.
    if (!EnableCtrl())
        return;
    ObnovVyber();
    platform::MessageBus().PostToAllForms(GDM_SEZCHANGE, 1, static_cast<TXyzObj0*>(this));
}

bool TXyzObjSEZ::DeleteVybrane() {
    if (SelCount() == 0)
        return false;
    TGsez& g = *FGsez;
    ProgressList().Start("Ruším body", SelCount(), "");
    SetEnableCtrl(false);
    // Given back also when deleting fails.
    struct TKonec {
        TXyzObjSEZ& L;
        ~TKonec() {
            L.SetEnableCtrl(true);
            // The destructor may run while another exception is passing, and one leaving it would
            // end the program, so errors of the final store work are swallowed.
            try {
                L.Gsez().GseRest();
                L.ObnovLimitu();
            } catch (...) {
            }
            ProgressList().Stop(-1);
        }
    } konec{*this};
    // With everything selected no numbers are collected: the full range is deleted repeatedly
    // until a pass removes nothing. The start key is set afresh for each pass.
    if (SelCount() >= Count()) {
        for (;;) {
            GseTklc od{9, 0, 1};
            bool zrusil = false;
            g.GseDel(od, g.MaxKlic(), zrusil);
            if (!zrusil)
                break;
            ProgressList().IncHotovo();
        }
        DeSelectAll();
        InitHledInd(0);
        return true;
    }
    // The numbers are collected first and deleted later, because the selection goes by row:
    // deleting row 2 would turn the old row 3 into row 2 and the wrong point would be taken.
    // Meanwhile lim gathers the extent of the points to go.
    TFile_Rec cisla("$.$", fmCreate, 0, int32_t(sizeof(GseTklc)), styBuffered);
    tLimita lim = EmptyLimita;
    for (int32_t r = 0, n = Count(); r < n; ++r) {
        if (!GetSelectRow(r))
            continue;
        int32_t k = r + 1;
        // KeySeek may alter k, so a row counts only if the seek ended exactly on it.
        if (!g.KeySeek(k) || k != r + 1)
            continue;
        const GseTklc cb = g.BodKey();
        const GseRec bod = g.BodRec();
        cisla.AddRec(&cb);
        RozsirLimitu(bod.Ys, bod.Xs, lim);
    }
    // Cleared before the first deletion, since the marked rows are about to shift.
    DeSelectAll();
    for (int32_t i = 1, n = cisla.NumRec(); i <= n; ++i) {
        GseTklc cb;
        if (!cisla.ReadRecNum(cb, i))
            continue;
        GseTklc od = cb;
        bool zrusil = false;
        g.GseDel(od, cb, zrusil);
        ProgressList().IncHotovo();
    }
    if (!LimitaJePrazdna(lim))
        if (TGdsHledXY* ind = HledInd()) {
            TDRect r;
            InitDRectEmpty(r);
            DRectIncludePt(g.SezToDPoint(lim.lmin), r);
            DRectIncludePt(g.SezToDPoint(lim.lmax), r);
            ind->DelBezVazby(r);
        }
    return true;
}

// The store recounts its extent first; LimB is then copied from it.
void TXyzObjSEZ::ObnovLimitu() {
    FGsez->LimRecalc();
    LimB = FGsez->XYLimD();
}

void TXyzObjSEZ::NastavDelCisla() {
    NastavDelkuCisla(FGsez->DelkaCB() == 12);
}

// Searches upward for the first free number, starting with cb itself, or with the default when its
// ku is 0. With 5 and 6 taken in a group, a start at 5 gives 7. The search also ends once ku
// passes that of the store's MaxKlic.
void TXyzObjSEZ::DalsiCisloK(const TCisloBoduK& cb) {
    if (cb.c3.ku != 0)
        NovCbD = cb;
    else
        InitNovCbD();
    const GseTklc mx = FGsez->MaxKlic();
    for (;;) {
        GseRec r;
        bool nasel = false;
        FGsez->GseCti(NovCbD.c3, r, nasel);
        if (!nasel || NovCbD.c3.ku > mx.ku)
            break;
        FGsez->GseIKl(NovCbD.c3);
    }
    NovCbD.ver = 0;
}

// This bound follows from the number length alone; the store's points are not consulted.
void TXyzObjSEZ::MaxKlic(TCisloBoduK& Cb) {
    Cb.Kat = -1;
    Cb.c3 = FDelCB == 12 ? GseTklc{9990, 9999, 9999} : GseTklc{99, 9999, 9999};
    Cb.ver = 0;
}

CompareType TXyzObjSEZ::CbCompareK(const TCisloBoduK* p1, const TCisloBoduK* p2) const {
    return FGsez->CbCompare(*p1, *p2);
}

CompareType TXyzObjSEZ::CbMinMax() {
    const TCisloBoduK a = Cb4Min.c12(), b = Cb4Max.c12();
    return CbCompareK(&a, &b);
}

// Both ends of the range belong to it; with Cb4Min above Cb4Max nothing passes.
bool TXyzObjSEZ::CbFilter(TXyzObj0*, const TCisloBoduK& Cb3) {
    const TCisloBoduK a = Cb4Min.c12(), b = Cb4Max.c12();
    return CbCompareK(&a, &Cb3) <= 0 && CbCompareK(&Cb3, &b) <= 0;
}

// Overviews

void TXyzObjSEZ::VolnaCisla(const TCisloBoduK& CbN, std::vector<std::string>& s) {
    // Lists the gaps in one group, with p as the last number seen. For used numbers 1, 2 and 5,
    // the jump from 2 to 5 gives "0003..0004" and the end gives "0006..9999". A gap of one number
    // is written without a range.
    TGsez& g = *FGsez;
    GseTklc mx{CbN.c3.ku, CbN.c3.na, 0};
    g.GseMaxCB(mx);
    if (mx.bo == 0) {
        s.emplace_back("   1..9999");
        return;
    }
    const GseTklc konec{CbN.c3.ku, CbN.c3.na, 9999};
    GseTklc k{CbN.c3.ku, CbN.c3.na, 1};
    int32_t p = 0;
    GseRec r;
    bool nasel = false;
    for (g.GseLst(k, konec, r, nasel); nasel; g.GseLst(k, konec, r, nasel)) {
        const int32_t n = k.bo;
        if (n != p + 1)
            s.push_back(platform::Format("%4.4d", {p + 1}) +
                        (n == p + 2 ? std::string(5, ' ') : platform::Format("..%4.4d", {n - 1})));
        p = n;
        // Stops before the key is stepped past the group; p is already 9999, so no closing range
        // is added.
        if (n >= 9999)
            break;
        g.GseIKl(k);
    }
    if (p != 9999)
        s.push_back(platform::Format("%4.4d..9999", {p + 1}));
}

// The overview entries of a territory part (taken modulo 10000), in order.
void TXyzObjSEZ::SkupinyKu(const TCisloBoduK& c4, const std::function<void(const TGsePreEntry&)>& fn) {
    // The remainder makes a longer ku fit the overview: 12345 looks up 2345. Entries of another ku
    // that the listing delivers are passed over, and index -1 ends it.
    TGsez& g = *FGsez;
    const uint16_t ku = uint16_t(c4.c3.ku % 10000);
    GseTklc od{ku, 0, 0};
    int32_t index = 0;
    g.GseLstPreStart(od, {ku, 9999, 9999}, index);
    TGsePreEntry e;
    for (g.GseLstPrehled(e.skupina, index, e.lim, e.bodu, e.MaxCB); index != -1;
         g.GseLstPrehled(e.skupina, index, e.lim, e.bodu, e.MaxCB))
        if (e.skupina.ku == ku)
            fn(e);
}

void TXyzObjSEZ::PrehledCisel(const TCisloBoduK& c4, std::vector<std::string>& s) {
    SkupinyKu(c4, [&s](const TGsePreEntry& e) {
        s.push_back(platform::Format("%4.4d  %4d  %4d", {e.skupina.na, e.bodu, e.MaxCB}));
    });
}

void TXyzObjSEZ::PrehledNac(const TCisloBoduK& c4, std::vector<std::string>& s) {
    SkupinyKu(c4, [&s](const TGsePreEntry& e) { s.push_back(platform::Format("%4.4d", {e.skupina.na})); });
}

void TXyzObjSEZ::PrehledKuX(std::vector<std::string>& s) {
    for (uint16_t ku : FGsez->TerritoryParts())
        s.push_back(std::to_string(ku));
}

void TXyzObjSEZ::PrehledSkupin(std::vector<std::string>& s) {
    TGsez& g = *FGsez;
    GseTklc od{9, 1, 0};
    int32_t index = 0;
    const GseTklc mx = g.MaxKlic();
    g.GseLstPreStart(od, mx, index);
    GseTklc sk;
    tLimita lim;
    uint16_t bodu = 0, maxcb = 0;
    // The territory part right-aligned in 2 or 4 characters.
    const std::string wzor = "%" + std::to_string(FDelCB - 8) + "d%4.4d";
    // For ku 12 and na 3, 10-digit numbers give "120003" and 12-digit ones "  120003".
    for (g.GseLstPrehled(sk, index, lim, bodu, maxcb); index != -1;
         g.GseLstPrehled(sk, index, lim, bodu, maxcb))
        s.push_back(platform::Format(wzor, {sk.ku, sk.na}));
}

} // namespace tarvo
