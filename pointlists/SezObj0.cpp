/*
 * Provides the base behaviour of a point list over the records behind FXyz, leaving number lookup,
 * navigation and saving to slots that throw here until a derived class replaces them. Lookups and
 * walks make a record current and the data is then read from FXyz->ActBod, so many queries move
 * the list. Windows and drawing are reached through SezObjHooks, and changes of state are
 * announced to forms over the message bus. FSezTyp, set in the constructor from the file
 * extension, decides between the K and M forms of a point number. FSelectRows, FSelCount and
 * FSelBity describe one selection and have to change together.
 */
#include "pointlists/SezObj0.h"

#include "pointlists/SezObj0_Filtr.h"
#include "pointlists/SezObj0_Kresba.h"

#include "display/DGData_S.h" // TGDSourceS
#include "foundation/DContexts.h"
#include "foundation/DMath.h" // CurRTol, CurRmul, CurRdiv
#include "foundation/DMemRec.h"
#include "foundation/DStream_TxFile.h"   // TLstSoubor
#include "foundation/DSysUtil_Compare.h" // CompareObj
#include "foundation/DSysUtil_Files.h"   // FileExtVersion
#include "platform/Exception.h"
#include "platform/Files.h" // SideFileName
#include "platform/Path.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace tarvo {

namespace {

// The module's program-wide state, made on first use; ResetProgramState resets it.
struct TSezObj0Context {
    TSezObjHooks Hooks;
    TObjSelect BodKZobrazeni;
};

// Declared ahead because SezObj0Ctx registers this function, which itself calls SezObj0Ctx.
void ResetSezObj0();

TSezObj0Context& SezObj0Ctx() {
    // The comma expression registers the reset just once, while the static is being initialised.
    static TSezObj0Context context = (RegisterStateReset(ResetSezObj0), TSezObj0Context{});
    return context;
}

void ResetSezObj0() {
    // Assigns into the same object, so references handed out earlier stay valid but see default
    // values.
    SezObj0Ctx() = {};
}

[[noreturn]] void Abstract() {
    throw platform::EAbstractError();
}

// The cast to unsigned char is required: toupper is undefined for the negative values that bytes
// above 127 can have in a char.
std::string Upper(std::string s) {
    for (auto& c : s)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// Counts the bytes that are not UTF-8 continuation bytes (binary 10xxxxxx), so "Zadaný" gives 6
// although it takes 7 bytes.
size_t CodePoints(const std::string& s) {
    return static_cast<size_t>(std::count_if(s.begin(), s.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

// An empty hook yields null, so whoever uses the resulting helper must allow for its absence.
template <class T>
std::unique_ptr<T> Make(const std::function<std::unique_ptr<T>(TXyzObj0&)>& f, TXyzObj0& o) {
    return f ? f(o) : nullptr;
}

} // namespace

TSezObjHooks& SezObjHooks() {
    return SezObj0Ctx().Hooks;
}

TObjSelect& SezBodKZobrazeni() {
    return SezObj0Ctx().BodKZobrazeni;
}

// With m equal to -1 the step is derived from Count() and LimB, so LimB has to be up to date
// before the call. The callbacks hold this and read FXyz, hence the index must not outlive either
// of them.
void TXyzObj0::InitHledInd(int32_t m) {
    // The new index is made from the records, the waiting points among them.
    FHledNove.clear();
    FHledInd.reset();
    if (m == -1)
        m = static_cast<int32_t>(GdsHledKrokSez(Count(), LimB));
    FHledInd = std::make_unique<TGdsHledXY>(
        FSezGds, [this](TObjIdent2& d) { return TestObjIdent(d); }, nullptr, "$.$", m, 0);
    FHledInd->SetCompObj([this](const TObjIdent2& a, const TObjIdent2& b) {
        return int32_t{FXyz->CbCompareKM(a.cbN(), b.cbN())};
    });
}

TXyzObj0::TXyzObj0(const std::string& aFileName, uint32_t mode, std::string& LOKALI, uint8_t& aOrez,
                   uint8_t aTypCis, uint16_t aTypOpen, const TDPoint&)
    : NovCbD(UndefCisloBoduK), FCb4Skup(UndefCisloBoduK) {
    static uint64_t otevrene = 0;
    // The counter is shared by all lists and grows with each construction, which gives every list
    // object its own opening number, starting at 1.
    FOtevreni = ++otevrene;
    FKatKu = Make(SezObjHooks().KatKu, *this);
    static const TSezTyp kinds[4] = {ss_xxx, ss_qyd, ss_qyd2, ss_qy15};
    // The clamp keeps the version inside the four-entry table: anything below 0 is taken as
    // ss_xxx, anything above 3 as ss_qy15.
    FSezTyp = kinds[std::clamp(FileExtVersion(Upper(platform::ExtractFileExt(aFileName))), 0, 3)];
    TypOpenS = aTypOpen;
    BlXyz = std::make_unique<TBlizkeGds>();
    InitDRectEmpty(LimB);
    FTypCis = aTypCis;
    FOrez = aOrez;
    switch (aTypCis) {
    case 2:
    case 3:
    case 5:
    case 7:
        FDelCB = 12;
        break;
    case 8:
        FDelCB = 15;
        break;
    default:
        FDelCB = 10;
    }
    FiTpObr = FXyz ? FXyz->TpObr() : 8;
    InitNovCbD();
    // The starting group is the new number with its c3.bo part zeroed, so InitNovCbD has to run
    // first.
    TCisloBoduK skup = NovCbD;
    skup.c3.bo = 0;
    SetCb4Skup(skup);
    FLokalita = LOKALI.substr(0, 15);
    BodSel = std::make_unique<TXyzSelFiltr>(*this);
    aBod.Source = this;
    // The helpers for editing are made just for a list that can be written; fmCreate is compared
    // as a whole value, not tested as a bit.
    if ((mode & fmOpenReadWrite) || mode == fmCreate) {
        FMemSez = Make(SezObjHooks().MemSez, *this);
        FDaneBody = Make(SezObjHooks().DaneBody, *this);
    }
}

TXyzObj0::~TXyzObj0() {
    // The list windows post the active list to every form; what is still queued must not reach
    // them once the list is gone.
    platform::MessageBus().Withdraw([this](const platform::TMessage& m) {
        // any_cast matches the exact type, so a message is withdrawn only if its parameter was
        // stored as TXyzObj0*. Posting a pointer of a derived type would leave that message in the
        // queue.
        const auto* list = std::any_cast<TXyzObj0*>(&m.LParam);
        return list && *list == this;
    });
    // The overview window is closed unless the hook reports that the application is being
    // destroyed.
    if (FSezPre && !(SezObjHooks().AppDestroying && SezObjHooks().AppDestroying()))
        FSezPre->Close();
    FDaneBody.reset();
    FMemSez.reset();
    BlXyz.reset();
    // The index goes before the rest of the list because its callbacks refer back to this object.
    FHledInd.reset();
    ErrCb.reset();
    BodSel.reset();
    FLst.reset();
    FKatKu.reset();
}

// Abstract slots

void TXyzObj0::CreateFilter(std::unique_ptr<TMemKl4>&, bool) {
    Abstract();
}
// Unlike the slots around it, this one may be called on the base: it does nothing and leaves the
// filter pointer as it was.
void TXyzObj0::CreateFilterM(std::unique_ptr<TMemCbM>&, bool) {}
bool TXyzObj0::GetBof() const {
    Abstract();
}
bool TXyzObj0::GetEof() const {
    Abstract();
}
int32_t TXyzObj0::GetCount() const {
    Abstract();
}
bool TXyzObj0::GetJenIdx_0() {
    Abstract();
}
void TXyzObj0::SetJenIdx_0(bool) {
    Abstract();
}
int32_t TXyzObj0::GetCurRec() const {
    Abstract();
}
void TXyzObj0::SetCurRec(int32_t) {
    Abstract();
}
int32_t TXyzObj0::GetDIndex() const {
    Abstract();
}
void TXyzObj0::Backup(int32_t) {
    Abstract();
}
void TXyzObj0::LoadSezObj(std::unique_ptr<TMemRec>&) {
    Abstract();
}
bool TXyzObj0::AddKatKuD(TDSezRec_2&) {
    Abstract();
}
bool TXyzObj0::AddKatKuL(TLSezRec_2&) {
    Abstract();
}
int32_t TXyzObj0::GotoNearCbKM(TCisloBoduKM&) {
    Abstract();
}
void TXyzObj0::OnNumIdxChange(void*) {
    Abstract();
}
void TXyzObj0::VolnaCisla(const TCisloBoduK&, std::vector<std::string>&) {
    Abstract();
}
void TXyzObj0::PrehledCisel(const TCisloBoduK&, std::vector<std::string>&) {
    Abstract();
}
void TXyzObj0::PrehledNac(const TCisloBoduK&, std::vector<std::string>&) {
    Abstract();
}
void TXyzObj0::PrehledKuX(std::vector<std::string>&) {
    Abstract();
}
void TXyzObj0::PrehledSkupin(std::vector<std::string>&) {
    Abstract();
}
void TXyzObj0::SaveToDbTxt(const std::string&, const std::string&) {
    Abstract();
}
bool TXyzObj0::JeBodPoleK(const TCisloBoduK&) {
    Abstract();
}
int32_t TXyzObj0::FindBodK(const TCisloBoduK&) {
    Abstract();
}
bool TXyzObj0::GetNearestBodK(TCisloBoduK&) {
    Abstract();
}
bool TXyzObj0::GetNearestBodM(TCisloBoduM&) {
    Abstract();
}
bool TXyzObj0::GetBodK(const TCisloBoduK&) {
    Abstract();
}
bool TXyzObj0::GetBod1(const TCisloBoduK&) {
    Abstract();
}
int32_t TXyzObj0::PutBod(TDSezRec_2&) {
    Abstract();
}
int32_t TXyzObj0::PutBodA(TXyzActPoint&) {
    Abstract();
}
int32_t TXyzObj0::AddBod(TDSezRec_2&) {
    Abstract();
}
CompareType TXyzObj0::CbMinMax() {
    Abstract();
}
bool TXyzObj0::DelBod(const TCisloBoduK&) {
    Abstract();
}
CompareType TXyzObj0::CbCompareK(const TCisloBoduK*, const TCisloBoduK*) const {
    Abstract();
}
void TXyzObj0::MaxKlic(TCisloBoduK&) {
    Abstract();
}
bool TXyzObj0::GetXYLK(const TCisloBoduK&, TLSezRec_2&) {
    Abstract();
}
bool TXyzObj0::GetXYL(const TCisloBoduKM&, TLSezRec_2&) {
    Abstract();
}
bool TXyzObj0::JeBodPoleM(const TCisloBoduM&) {
    Abstract();
}
int32_t TXyzObj0::FindBodM(const TCisloBoduM&) {
    Abstract();
}
bool TXyzObj0::CbFilterM(TXyzObj1M*, const TCisloBoduM&) {
    Abstract();
}
void TXyzObj0::MaxKlicM(TCisloBoduM&) {
    Abstract();
}
void TXyzObj0::CbModifyNgrafM(const TCisloBoduM&, int32_t) {
    Abstract();
}
void TXyzObj0::First() {
    Abstract();
}
void TXyzObj0::Last() {
    Abstract();
}
void TXyzObj0::Next() {
    Abstract();
}
void TXyzObj0::Prior() {
    Abstract();
}
std::string TXyzObj0::SezExt() {
    Abstract();
}
bool TXyzObj0::SaveAsJineZaokr(const std::string&, TRoundType) {
    Abstract();
}
int32_t TXyzObj0::ZmenaResem(const TWorkSourRec2&, const TWorkSourRec2&) {
    Abstract();
}

// Base slots

bool TXyzObj0::GetBod(const TCisloBoduKM& Cb) {
    // A found point becomes the current one, which is where TestObjIdent and ZobrazBod then read
    // it from.
    return FSezTyp == ss_qy15 ? GetBodM(Cb.c15()) : GetBodK(Cb.c12());
}

TDPoint TXyzObj0::ActBodXY() const {
    return FXyz->ActBod->FBod().XY;
}

bool TXyzObj0::GetBod1KM(const TCisloBoduKM& Cb) {
    return FSezTyp == ss_qy15 ? GetBod1M(Cb.c15()) : GetBod1(Cb.c12());
}

// Walks the whole list and leaves it at the end, so a caller that needs its current record must
// restore it. The limits can only grow here; ObnovLimitu empties them first so that they can also
// shrink.
void TXyzObj0::ExtendLimB() {
    for (First(); !Eof(); Next())
        DRectIncludePt(TDPoint{FXyz->ActBod->FBod().XY}, LimB);
}

void TXyzObj0::ObnovLimitu() {
    InitDRectEmpty(LimB);
    ExtendLimB();
}

// Properties

void TXyzObj0::SetSezGds(TGDSourceS* Value) {
    if (Value != FSezGds) {
        FSezGds = Value;
        FPracKresba = dynamic_cast<TSezPracKresba*>(Value);
        BodSel->SetJeQYD();
        if (FHledInd)
            FHledInd->SetGdSource(Value);
    }
    // Evaluated even when the source is unchanged, because the hook's answer for the same source
    // may differ by now. Without a source the list counts as a list alone.
    JenSeznam = !Value || (SezObjHooks().JeSeznamVrstva && SezObjHooks().JeSeznamVrstva(*Value));
}

void TXyzObj0::SetReadOnly(bool Value) {
    // A list whose Fstat carries fsReadOnly cannot be made writable; the request is silently
    // ignored.
    if (Value == FReadOnly || (!Value && (Fstat & fsReadOnly)))
        return;
    FReadOnly = Value;
}

TSezPracKresba* TXyzObj0::PracKresba() const {
    return FPracKresba;
}

// Returns false when nothing was sent: no source, no hook, or receiver id 0.
bool TXyzObj0::SendToGrid(uint32_t msg, int64_t wParam) {
    if (!FSezGds || !SezObjHooks().GridReceiver)
        return false;
    const platform::TReceiverId id = SezObjHooks().GridReceiver(*FSezGds);
    if (id == 0)
        return false;
    platform::MessageBus().Send(id, msg, wParam, this);
    return true;
}

// Remembers the previous state instead of assuming true, so guards can be nested: an inner one
// restores false and the outermost one brings the controls back.
TBezZmen::TBezZmen(TXyzObj0& l) : L(l), Bylo(l.EnableCtrl()) {
    L.SetEnableCtrl(false);
}

TBezZmen::~TBezZmen() {
    L.SetEnableCtrl(Bylo);
}

TBezZmenVyberu::TBezZmenVyberu(TXyzObj0& l) : FZmeny(l), L(l), Bylo(l.SelCountDisable()) {
    L.SetSelCountDisable(true);
}

TBezZmenVyberu::~TBezZmenVyberu() {
    // The body of a destructor runs before the members are destroyed, so the selection count is
    // released before FZmeny ends.
    L.SetSelCountDisable(Bylo);
}

void TXyzObj0::SetEnableCtrl(bool Value) {
    if (Value == FEnableCtrl)
        return;
    FEnableCtrl = Value;
    if (Value) {
        // Points may have been added or removed while the controls were off. The bit array is kept
        // one longer than the list, so 5 points need 6 bits; any other size means the selection is
        // stale and is made again.
        if (FSelectRows.Size() != Count() + 1)
            ObnovVyber();
        platform::MessageBus().PostToAllForms(GDM_SEZCHANGE, 1, this);
    }
    SendToGrid(GDM_SEZENABLE, Value ? 1 : 0);
}

// The list saves points one at a time and each one renews the selection: a selection without a bit set
// only follows the count, where making it again would cost the list's size for every point.
void TXyzObj0::ObnovVyber() {
    if (FSelBity) {
        FSelectRows.SetSize(0);
        FSelBity = false;
    }
    FSelectRows.SetSize(Count() + 1);
    SetSelCount(0);
}

void TXyzObj0::SetSelCount(int32_t Value) {
    if (Value == FSelCount)
        return;
    // The count is stored even while notifications are disabled; SetSelCountDisable(false) then
    // reports the final value once, however many changes came between.
    FSelCount = Value;
    if (FSelCountDisable)
        return;
    platform::MessageBus().SendToAllForms(GDM_SEZSELCOUNT, 0, this);
    if (OnChangeSelCount)
        OnChangeSelCount(this, FSelCount);
}

void TXyzObj0::SetSelCountDisable(bool Value) {
    if (Value == FSelCountDisable)
        return;
    FSelCountDisable = Value;
    if (!Value) {
        platform::MessageBus().SendToAllForms(GDM_SEZSELCOUNT, 0, this);
        if (OnChangeSelCount)
            OnChangeSelCount(this, FSelCount);
    }
}

void TXyzObj0::SetDigitalizace(bool Value) {
    if (Value == FDigitalizace)
        return;
    FDigitalizace = Value;
    platform::MessageBus().PostToAllForms(GDM_SEZDIGIT, 0, this);
}

void TXyzObj0::SetAutoInkrement(bool Value) {
    if (Value == FAutoInkrement)
        return;
    FAutoInkrement = Value;
    if (NovCbD.Kat <= 0)
        InitNovCbD();
}

// The new number is held in the K form whatever the list type; an ss_qy15 list converts it on the
// way out here and on the way in through SetNovCb.
TCisloBoduKM TXyzObj0::NovCb() const {
    return FSezTyp == ss_qy15 ? TCisloBoduKM::Of(CisloBoduKNaM(NovCbD)) : TCisloBoduKM::Of(NovCbD);
}

void TXyzObj0::SetNovCb(const TCisloBoduKM& Value) {
    NovCbD = FSezTyp == ss_qy15 ? CisloBoduMNaK(Value.c15()) : Value.c12();
}

void TXyzObj0::SetCb4Skup(const TCisloBoduK& Value) {
    FCb4Skup = Value;
    platform::MessageBus().PostToAllForms(GDM_SEZSKUPINA, 0, this);
}

TCisloBoduKM TXyzObj0::Cb4SkupKM() const {
    return FSezTyp == ss_qy15 ? TCisloBoduKM::Of(CisloBoduKNaM(FCb4Skup)) : TCisloBoduKM::Of(FCb4Skup);
}

void TXyzObj0::SetiTpObr(uint8_t Value) {
    FiTpObr = Value;
    if (FXyz)
        FXyz->SetTpObr(Value);
}

// Protocol file

void TXyzObj0::OpenPrn(const std::string& jm, bool Prepsat) {
    const std::string ext = FSezTyp == ss_xxx ? std::string(".prx") : PrnFileExt(FamilyOfSezTyp(FSezTyp));
    const std::string name = platform::ExpandFileName(platform::SideFileName(jm, ext));
    // The protocol already open under this name stays as it is, and Prepsat then has no effect. A
    // different name closes the old file first.
    if (FLst && FLst->FileName() == name)
        return;
    ClosePrn();
    FLst = std::make_unique<TLstSoubor>(name, Prepsat, 3);
    FJeProtokol = true;
}

void TXyzObj0::ClosePrn() {
    FJeProtokol = false;
    FLst.reset();
}

// An external printer takes precedence over the file; with neither of them the text is dropped.
void TXyzObj0::TiskProt(bool crlf, const std::string& s) {
    if (ExtTiskProt)
        ExtTiskProt(crlf, s);
    else if (FLst)
        FLst->Add(crlf, s);
}

void TXyzObj0::TiskProtX(bool crlf, std::string kec) {
    if (CodePoints(kec) > 80 && kec.size() >= 2) {
        // The search starts at the last byte but one, so a dash that ends the text is not chosen.
        // In a 90-byte ASCII text with dashes at 40 and 89 the break comes at 40: the first line
        // gets 40 characters, and the second begins with two spaces and the dash.
        const size_t p = kec.rfind('-', kec.size() - 2);
        // A break at the first two characters would leave an empty first line.
        if (p != std::string::npos && CodePoints(kec.substr(0, p)) >= 2)
            kec = kec.substr(0, p) + "\r\n  " + kec.substr(p);
    }
    TiskProt(crlf, kec);
}

void TXyzObj0::FlushData() {
    if (FXyz)
        FXyz->FlushData();
}

std::string TXyzObj0::XYZCaption() const {
    return platform::ExtractFileName(GetFileName());
}

std::string TXyzObj0::GetFileName() const {
    return FXyz ? FXyz->GetFileName() : std::string();
}

// Rounds to the current unit, halves away from zero. With CurRTol 0.005, CurRmul 100 and CurRdiv
// 0.01, 1.235 becomes trunc(124.00001) * 0.01 = 1.24, and -1.235 becomes -1.24. The added 1e-7
// catches halves that binary storage puts slightly too low. A null point must stay recognisable,
// so it is left alone.
void TXyzObj0::OrizniDP(TDPoint& P) const {
    if (JeNullDP(P))
        return;
    auto r = [](double v) {
        const double t = MathCtx().CurRTol + 1e-7;
        return std::trunc((v < 0 ? v - t : v + t) * MathCtx().CurRmul) * MathCtx().CurRdiv;
    };
    P.X = r(P.X);
    P.Y = r(P.Y);
}

// Selection rows

bool TXyzObj0::GetSelectRow(int32_t Index) const {
    // Any index outside the bit array reads as not selected, so callers need not check the range
    // first.
    return Index >= 0 && Index < FSelectRows.Size() && FSelectRows.GetBit(Index);
}

bool TXyzObj0::NaVybranem(int32_t Index) {
    SetCurRec(Index);
    return !Eof() && GetSelectRow(Index);
}

void TXyzObj0::SetSelectRow(int32_t Index, bool Value) {
    // Leaving on an equal value keeps FSelCount in step with the bits; otherwise selecting a row
    // twice would count it twice.
    if (GetSelectRow(Index) == Value)
        return;
    FSelectRows.SetBit(Index, Value);
    // Clearing a row does not reset the flag, even for the last selected one: it says that bits
    // may be set, and ObnovVyber then merely does the full renewal.
    FSelBity = FSelBity || Value;
    SetSelCount(FSelCount + (Value ? 1 : -1));
}

void TXyzObj0::SelectAll() {
    if (FSelectRows.Size() != Count() + 1)
        FSelectRows.SetSize(Count() + 1);
    FSelectRows.SelectAll();
    FSelBity = true;
    // The array has one bit more than there are points, so the count comes from the list, not from
    // the array size.
    SetSelCount(Count());
}

void TXyzObj0::DeSelectAll() {
    if (FSelectRows.Size() != Count() + 1)
        FSelectRows.SetSize(Count() + 1);
    FSelectRows.DeselectAll();
    FSelBity = false;
    SetSelCount(0);
}

void TXyzObj0::InvSelect() {
    int32_t n = 0;
    for (int32_t i = 0, c = Count(); i < c; ++i) {
        const bool b = GetSelectRow(i);
        // Counts the rows that become selected: with 3 of 10 selected before, n ends at 7.
        n += b ? 0 : 1;
        FSelectRows.SetBit(i, !b);
    }
    FSelBity = FSelBity || n > 0;
    SetSelCount(n);
}

// Gives the limits of the selected points and, if Skup is passed, their groups in order of first
// appearance. The current record moves to the last selected row. With nothing selected Lim stays
// empty.
void TXyzObj0::AnalSelect(TDRect& Lim, std::vector<int32_t>* Skup) {
    InitDRectEmpty(Lim);
    if (Skup)
        Skup->clear();
    int64_t last = 0;
    for (int32_t i = 0, c = Count(); i < c; ++i) {
        if (!GetSelectRow(i))
            continue;
        SetCurRec(i);
        const TDSezRec_2& b = FXyz->ActBod->FBod();
        DRectIncludePt(TDPoint{b.XY}, Lim);
        const int64_t p = Predcisli(b.CbN);
        // Comparing with the previous point spares the search through Skup for runs of one group.
        // Groups 5, 5, 7, 5 give 5, 7: the second 5 is skipped here, the last one is found by the
        // search.
        if (Skup && (Skup->empty() || p != last)) {
            const int32_t g = int32_t(uint32_t(uint64_t(p)));
            // A group met again after another keeps its first entry: each group's layers are one table entry.
            if (std::find(Skup->begin(), Skup->end(), g) == Skup->end())
                Skup->push_back(g);
        }
        last = p;
    }
}

// Windows

void TXyzObj0::ShowSezPreh(void* aPopupParent, bool Volne, bool Ena0) {
    // The window is made on the first call and reused afterwards, whereas CreateSelVyb asks its
    // hook for a window on every call and does not keep it.
    if (!FSezPre && SezObjHooks().SezPreh)
        FSezPre = SezObjHooks().SezPreh(*this);
    if (!FSezPre)
        return;
    FSezPre->SetPopupParent(aPopupParent, Volne, Ena0);
    platform::MessageBus().Send(FSezPre->Receiver(), MsgSezPreh, 0, this);
    platform::MessageBus().Post(FSezPre->Receiver(), GDM_POST2, 0, this);
}

TSezOkno* TXyzObj0::CreateSelVyb(void* aPopupParent) {
    TSezOkno* w = SezObjHooks().SelVyb ? SezObjHooks().SelVyb(*this) : nullptr;
    if (!w)
        return nullptr;
    w->SetPopupParent(aPopupParent, false, false);
    platform::MessageBus().Send(w->Receiver(), MsgSezPreh, 0, this);
    return w;
}

bool TXyzObj0::ZobrazBod(const TCisloBoduKM& Cb) {
    if (!FSezGds || !GetBod(Cb))
        return false;
    // Must be set before the messages go out: they carry no point, so a receiver has to take it
    // from SezBodKZobrazeni. It is built from the record that GetBod has just made current.
    SezBodKZobrazeni() = SezToObjIdent();
    auto& bus = platform::MessageBus();
    bus.Send(bus.MainWindow(), GDM_MARKPOINT, 1, 0);
    SendToGrid(GDM_MARKPOINT, 1);
    return true;
}

// Iteration and maintenance

void TXyzObj0::ForEachExec(const TForEachProc& proc) {
    if (!proc || !FXyz || FXyz->TypSez == tse_Gsez)
        return;
    TXyzActPoint& a = *FXyz->ActBod;
    // Records are numbered from 1, and the count is read once, so records that proc appends are
    // not visited.
    for (int32_t i = 1, n = FXyz->GetCount(); i <= n; ++i) {
        a.FDIndex = i;
        if (!FXyz->ReadBodA(a, i) || JeSmazany(a.FBod().RTyp))
            continue;
        proc(this);
        // Changes proc makes to the current point reach the file through this write; on a
        // read-only list they stay in memory. Since the write goes to index i, proc must not leave
        // another record in ActBod.
        if (!FReadOnly)
            FXyz->WriteBod(a.FBod(), i);
    }
}

void TXyzObj0::FisrtLastExec(const TFirstLastFunc& fn) {
    if (fn && FXyz)
        FXyz->FisrtLastExec(fn);
}

void TXyzObj0::ClearNgraf() {
    if (FReadOnly || !FXyz)
        return;
    for (int32_t i = 1, n = FXyz->GetCount(); i <= n; ++i)
        FXyz->ModifyNGraf(i, -2147483646);
}

void TXyzObj0::RedrawElemMode(const TObjSelect& oi, uint16_t mode, bool DoBmp) {
    if (FSezGds && SezObjHooks().RedrawElem)
        SezObjHooks().RedrawElem(*FSezGds, oi, mode, DoBmp);
}

// Identifiers

TObjSelect TXyzObj0::SezToObjIdent() {
    TObjSelect r;
    r.Source = FSezGds ? FSezGds->GdsHandle() : 0;
    TXyzActPoint::DSezToObjIdent(FXyz->ActBod->FBod(), r.Data, GetDIndex());
    return r;
}

// Refreshes the identifier from the list: the number is the key, and both positions and KK are
// overwritten. When the number is not found, D keeps its data and the search index is told so by
// false.
bool TXyzObj0::TestObjIdent(TObjIdent2& D) {
    if (!GetBod(D.cbN()))
        return false;
    const TDSezRec_2& b = FXyz->ActBod->FBod();
    D.P[0] = b.XY;
    D.P[1] = b.XYpol;
    D.KK = b.KK;
    return true;
}

// Observation records

void TXyzObj0::DsezToObsBod(const TDSezRec_2& BO, TObsBodData& OB) const {
    tarvo::DSezToObsBod(BO, FJeXY_2, OB);
}

// An empty array gives true, as it does in ObsBodyVseMaPol.
bool TXyzObj0::ObsBodyJenObraz(const TObsBodData* BA, int32_t n) {
    return std::none_of(BA, BA + n, [](const TObsBodData& o) { return (o.obst & 2) != 0; });
}

bool TXyzObj0::ObsBodyVseMaPol(const TObsBodData* BA, int32_t n) {
    return std::all_of(BA, BA + n, [](const TObsBodData& o) { return (o.obst & 1) != 0; });
}

TKK2Rec TXyzObj0::GetKK2ObsBody(const TObsBodData* BA, int32_t n) {
    TKK2Rec s;
    // These two carry the running state of the statistics from one KKStatAdd to the next and are
    // dropped at the end.
    int32_t t = 0;
    int32_t h = 0;
    KKStatInit(s, t, h);
    for (int32_t i = 0; i < n; ++i)
        KKStatAdd(BA[i].KK.TpObr(), s, t, h);
    return s;
}

bool TXyzObj0::EqualKokExtra(const TKokExtra_D& a, const TKokExtra_D& b) {
    return a.cbN == b.cbN && a.KK == b.KK && a.batr == b.batr;
}

bool TXyzObj0::EqualKokExtra(const TKokExtra1& a, const TKokExtra1& b) {
    return a.cb == b.cb && a.tp == b.tp && a.batr == b.batr;
}

bool TXyzObj0::EqualKokExtra(const TKokExtra_D& a, const TKokExtra1& b) {
    // Reduces the fuller record to the short form before comparing: just c3 of the number is kept,
    // and the sign of K_O is lost, so -3 and 3 both match tp 3.
    const TKokExtra1 v{a.cbN.c3, static_cast<uint8_t>(std::abs(int{a.KK.K_O})), a.batr};
    return EqualKokExtra(v, b);
}

// Number order

CompareType TXyzObj0::CbCompare(const TCisloBoduKM* p1, const TCisloBoduKM* p2) const {
    if (FSezTyp == ss_qy15) {
        const TCisloBoduM a = p1->c15();
        const TCisloBoduM b = p2->c15();
        return CbCompareM(&a, &b);
    }
    const TCisloBoduK a = p1->c12();
    const TCisloBoduK b = p2->c12();
    return CbCompareK(&a, &b);
}

// The untyped pointers must point to TCisloBoduKM and must not be null, since they are
// dereferenced without a check.
CompareType TXyzObj0::CbCompareKM(const void* p1, const void* p2) const {
    return CbCompare(static_cast<const TCisloBoduKM*>(p1), static_cast<const TCisloBoduKM*>(p2));
}

CompareType TXyzObj0::CbCompareK5(const void* p1, const void* p2) const {
    // In an ss_qy15 list the pointers go to the shared comparer unconverted, so CompareObj must be
    // set up before any sorting; other lists use their own CbCompareK.
    if (FSezTyp == ss_qy15)
        return CompareCtx().CompareObj->CompCisloBoduMD(p1, p2);
    const TCisloBoduK a = static_cast<const TCisloBoduKM*>(p1)->c12();
    const TCisloBoduK b = static_cast<const TCisloBoduKM*>(p2)->c12();
    return CbCompareK(&a, &b);
}

bool TXyzObj0::TestPBBP(const TCisloBoduKM& Cb) const {
    return FSezTyp == ss_qy15 ? Cb.c15().Zpmz() == 0 : Cb.c12().c3.na == 0;
}

} // namespace tarvo
