/*
 * Keeps two sorted record tables beside a coordinate list, one of territory parts and one of given
 * points, and searches them by number or by distance. The point table enters itself under its
 * list's address when constructed, and the given-point service picks it up from there, so the
 * table has to be made first. The service borrows that table but owns the second list it can open.
 * Opening checks everything before it changes the service, and closing drops the lookup function
 * together with the list.
 */
#include "pointlists/SezDaneBody.h"

#include "display/DGData_S.h" // TGDSourceS
#include "display/GdsPm.h"  // TGDSpomEl
#include "foundation/DStream.h" // fmShareDenyNone
#include "foundation/PrehledKU.h"
#include "platform/Format.h"
#include "platform/Path.h"

#include <cctype>
#include <cstring>
#include <exception>
#include <map>

namespace tarvo {

namespace {

// Works byte by byte; the cast to unsigned char is needed because toupper is undefined for
// negative values.
std::string VelkymPismem(std::string s) {
    for (auto& c : s)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// Compares instead of subtracting, so values at opposite ends of the range cannot overflow.
template <class T> CompareType Porovnej3(T a, T b) {
    return a < b ? -1 : (a > b ? 1 : 0);
}

// The records of the map by territory code, then territory part.
CompareType PorovnejKatKu(const void* p1, const void* p2) {
    // Offsets 0 and 4 are Katuze and Ku of the packed TZaznam; changing that layout means changing
    // these copies too.
    int32_t ka = 0, kb = 0;
    uint16_t ua = 0, ub = 0;
    std::memcpy(&ka, p1, 4);
    std::memcpy(&kb, p2, 4);
    std::memcpy(&ua, static_cast<const uint8_t*>(p1) + 4, 2);
    std::memcpy(&ub, static_cast<const uint8_t*>(p2) + 4, 2);
    const CompareType c = Porovnej3(ka, kb);
    return c != 0 ? c : Porovnej3(ua, ub);
}

// The memory tables by their lists, so that the given-point service finds the one of its list.
std::map<const TXyzObj0*, TDaneMemSezObj*>& Tabulky() {
    static std::map<const TXyzObj0*, TDaneMemSezObj*> tabulky;
    return tabulky;
}

} // namespace

// Territory map

TKuToKatuze::TKuToKatuze(TXyzObj0& aSez)
    : FWSez(aSez), FMKatKu(std::make_unique<TMemRec>(sizeof(TZaznam), 32, 32)) {
    FMKatKu->SetComp(PorovnejKatKu);
}

TKuToKatuze::~TKuToKatuze() = default;

// Returns the part unchanged unless it is the control network or a part below 10 whose territory
// is found. Part 15123 is stored as 5123 in slot 3, yet 15123 is returned.
int32_t TKuToKatuze::AddKU(uint16_t aKu, int32_t aKatuze) {
    int32_t r = aKu % 10000;
    int32_t cifra = 0;
    int32_t vysledek = aKu;
    if (r == 9) {
        // The control network.
        vysledek = 9;
        if (aKatuze == -1)
            aKatuze = 9;
    } else {
        cifra = r % 10;
        // For part 3 and a territory with serial number 512, the map stores and returns 5120, in
        // slot 0. When the territory is unknown, 3 comes back and nothing is registered.
        if (r / 10 == 0) {
            // A part below 10 stands for the territory's serial number in its district.
            TPrehledKUPort& ku = PrehledKU();
            if (aKatuze < 10 || !ku.SetKATUZE(aKatuze))
                return vysledek;
            r = ku.PorCis() * 10;
            cifra = 0;
            vysledek = r;
        }
    }
    TZaznam z;
    z.Katuze = aKatuze;
    z.Ku = static_cast<uint16_t>(r);
    // The record has slots for the digits 0 to 8 only.
    const bool slot = cifra < 9;
    // The key includes the whole part, so registering the same pair again finds its record instead
    // of adding a duplicate. A part such as 5129 gets a record but no slot, since index 9 would
    // lie past the end of Slot.
    if (FMKatKu->BinSearch(&z)) {
        auto* p = static_cast<TZaznam*>(FMKatKu->GetRecPtr(FMKatKu->FindInd()));
        if (slot)
            p->Slot[cifra] = static_cast<uint16_t>(r);
    } else {
        if (slot)
            z.Slot[cifra] = static_cast<uint16_t>(r);
        FMKatKu->InsertRecord(&z);
        FMKatKu->Post();
    }
    return vysledek;
}

// Codes below 2 count as unknown. A zero territory part has nothing to register, but the code is
// still returned.
int32_t TKuToKatuze::GetKatuze(const TCisloBoduM& Cb) {
    if (Cb.Kat < 2)
        return -1;
    if (Cb.Kup != 0)
        AddKU(Cb.Kup, Cb.Kat);
    return Cb.Kat;
}

// A code of 10 or more is returned at once, without registering. Otherwise the territory is looked
// up from the position and the territory part, and only a positive result is registered.
int32_t TKuToKatuze::GetKatuze(const TCisloBoduK& Cb, const TDPoint& XY) {
    if (Cb.Kat >= 10)
        return Cb.Kat;
    const int32_t kat = PrehledKU().BlizkeKATUZEN(XY, Cb.c3.ku);
    if (kat <= 0)
        return -1;
    AddKU(Cb.c3.ku, kat);
    return kat;
}

int32_t TKuToKatuze::GetKatuze(const TCisloBoduKM& Cb, const TDPoint& XY) {
    return FWSez.SezTyp() == ss_qy15 ? GetKatuze(Cb.c15()) : GetKatuze(Cb.c12(), XY);
}

// Given points in memory

TDaneMemSezObj::TDaneMemSezObj(TXyzObj0& ASez) : TMemRec(sizeof(TBodrs), 100, 200), FWSez(ASez) {
    SetComp(MethodComp(*this, &TDaneMemSezObj::Porovnej));
    Tabulky()[&ASez] = this;
}

// The records hold raw pointers, so what they point to is released first; the entry is then erased
// so that Of cannot return a destroyed table.
TDaneMemSezObj::~TDaneMemSezObj() {
    ClearBodyM();
    Tabulky().erase(&FWSez);
}

TDaneMemSezObj* TDaneMemSezObj::Of(const TXyzObj0& l) {
    const auto i = Tabulky().find(&l);
    return i == Tabulky().end() ? nullptr : i->second;
}

// Equal numbers end up next to each other, ordered by ZapRef; GetBodIndex relies on this.
CompareType TDaneMemSezObj::Porovnej(const void* p1, const void* p2) const {
    const auto* a = static_cast<const TBodrs*>(p1);
    const auto* b = static_cast<const TBodrs*>(p2);
    const CompareType c = FWSez.CbCompare(&a->Bo.CbN, &b->Bo.CbN);
    return c != 0 ? c : Porovnej3<int32_t>(a->Bo.ZapRef, b->Bo.ZapRef);
}

// Bl_XY shares its storage with odch, so records in this table must hold the pointer and not a
// distance. Nulling it makes a repeated call harmless.
void TDaneMemSezObj::ClearBl_XY() {
    for (int32_t i = 0, n = Count(); i < n; ++i) {
        TBodrs* b = Bod(i);
        delete b->Bl_XY;
        b->Bl_XY = nullptr;
    }
}

void TDaneMemSezObj::ClearBodyM() {
    ClearBl_XY();
    for (int32_t i = 0, n = Count(); i < n; ++i) {
        TBodrs* b = Bod(i);
        if (b->SymbXY)
            b->SymbXY->Own()->DelElem_(b->SymbXY);
        b->SymbXY = nullptr;
    }
    Count0();
}

// The key's ZapRef of -1 sorts before records with 0 or more, so with records 4 and 7 of one
// number the search lands on 4. A miss is therefore normal, and the number at the landing place
// decides.
int32_t TDaneMemSezObj::GetBodIndex(const TCisloBoduKM& cb) {
    TBodrs k;
    k.Bo.CbN = cb;
    k.Bo.ZapRef = -1;
    BinSearch(&k);
    const int32_t i = FindInd();
    if (i < 0 || i >= Count() || FWSez.CbCompare(&Bod(i)->Bo.CbN, &cb) != 0)
        return -1;
    return i;
}

int32_t TDaneMemSezObj::GetBodIndexK(const TCisloBoduK& cb) {
    return GetBodIndex(FWSez.ToCislo(cb));
}

int32_t TDaneMemSezObj::GetBodIndexM(const TCisloBoduM& cb) {
    return GetBodIndex(FWSez.ToCislo(cb));
}

// Dany is reset first, so a miss leaves the number with Idx -1. A hit copies only the point and
// index, never the table's pointers to marks and near-point lists.
bool TDaneMemSezObj::GetBod(const TCisloBoduKM& cb, TBodrs& Dany) {
    Dany.SymbXY = nullptr;
    Dany.Idx = -1;
    Dany.XStat = 0;
    Dany.Bl_XY = nullptr;
    Dany.Bo.CbN = cb;
    const int32_t i = GetBodIndex(cb);
    if (i < 0)
        return false;
    Dany.Bo = Bod(i)->Bo;
    Dany.Idx = i;
    return true;
}

bool TDaneMemSezObj::GetBodK(const TCisloBoduK& cb, TBodrs& Dany) {
    return GetBod(FWSez.ToCislo(cb), Dany);
}

bool TDaneMemSezObj::GetBodM(const TCisloBoduM& cb, TBodrs& Dany) {
    return GetBod(FWSez.ToCislo(cb), Dany);
}

// Given-point service

namespace {
constexpr const char* NezadanoCaption = "Dané body : Nezadáno";
}

TDaneBodyObj::TDaneBodyObj(TXyzObj0& ASez, TDaneMemSezObj* aMem)
    : GlobSezCaption(NezadanoCaption), BlXyz(std::make_unique<TBlizkeGds>()), FWSez(ASez), FBodyM(aMem) {}

// The closing function touches FGlobXyz and FOpenGlobSez, so it has to run while the members still
// exist.
TDaneBodyObj::~TDaneBodyObj() {
    BlXyz.reset();
    FBodyM = nullptr;
    CloseGlobSez();
}

// The previous global list is closed before any check, so every failure leaves none open.
int32_t TDaneBodyObj::OpenGlobSezXYZa(const std::string& jm) {
    CloseGlobSez();
    if (jm.empty())
        return -1;
    // Full paths are compared without regard to case, so a differently written path to the working
    // list is also recognised.
    if (VelkymPismem(platform::ExpandFileName(jm)) == VelkymPismem(platform::ExpandFileName(FWSez.FileName())))
        return 3;
    std::unique_ptr<TXyzObj0> g;
    try {
        std::string lok;
        uint8_t orez = 0;
        g = CreateSezObj(jm, fmShareDenyNone, lok, orez, 0, 1, TDPoint{0, 0});
    } catch (const std::exception&) {
        return 2;
    }
    if (!g || g->ErrorInfo != 0)
        return 2;
    // Numbers of the working list are looked up in the other list as they stand, so both must use
    // the same numbering kind.
    if (g->TypCis() != FWSez.TypCis())
        return 1;
    FGlobXyz = std::move(g);
    FCloseGlobSez = [this] {
        FGlobXyz.reset();
        FOpenGlobSez = false;
    };
    FGetBodGlobSez = [this](const TCisloBoduKM& Cb, TDSezMsg& Msg) {
        if (!FGlobXyz || !FGlobXyz->HledejBod(Cb))
            return false;
        Msg = FGlobXyz->aBod;
        return true;
    };
    std::string jmeno = platform::ExtractFileName(jm);
    jmeno.resize(jmeno.size() - platform::ExtractFileExt(jmeno).size());
    GlobSezCaption = platform::Format(
        "Dané body : %s", {platform::Format("%s - %d bodů", {jmeno, FGlobXyz->Count()})});
    FOpenGlobSez = true;
    return 0;
}

void TDaneBodyObj::CloseGlobSez() {
    FOpenGlobSez = false;
    GlobSezCaption = NezadanoCaption;
    // The lookup goes with the list it looks in.
    FGetBodGlobSez = nullptr;
    // The function is moved out and the member nulled before the call, so a repeated close finds
    // nothing to run.
    auto zavri = std::move(FCloseGlobSez);
    FCloseGlobSez = nullptr;
    if (zavri)
        zavri();
}

std::string TDaneBodyObj::GetGlobSezFileName() const {
    return FOpenGlobSez && FGlobXyz ? FGlobXyz->FileName() : std::string();
}

// Each search replaces the previous contents of BlXyz.
int32_t TDaneBodyObj::NejBlizsiBl(const TDPoint& P, double aTol) {
    if (!FBodyM)
        return -1;
    BlXyz->Clear();
    for (int32_t i = 0, n = FBodyM->Count(); i < n; ++i) {
        const TDSezRec_2& b = FBodyM->Bod(i)->Bo;
        const TDPoint xy = b.XY;
        const double d = DistDP(xy, P);
        // The negated test also skips a NaN distance. A point exactly at aTol is left out.
        if (!(d < aTol))
            continue;
        TBlizObj bl;
        bl.o.Source = FWSez.SezGds() ? FWSez.SezGds()->GdsHandle() : 0;
        // Table records are given negative identifiers: index 0 becomes -1 and index 5 becomes -6.
        TXyzActPoint::DSezToObjIdent(b, bl.o.Data, -1 - i);
        bl.d_o = static_cast<float>(d);
        THledRec h;
        h.Pata = h.Stred = h.Prus = xy;
        h.dist = d;
        h.aHledPar = HledVrchol;
        h.InObj = 128;
        BlXyz->AddBlizObj(bl, h);
    }
    return BlXyz->nBlizObj > 0 ? 0 : -1;
}

// Hooks

TKuToKatuze* KatKuOf(const TXyzObj0& l) {
    // Gives null when the list's map is of another class.
    return dynamic_cast<TKuToKatuze*>(l.KatKu());
}

std::unique_ptr<TKuToKatuzeObjX> MakeKatKu(TXyzObj0& l) {
    return std::make_unique<TKuToKatuze>(l);
}

std::unique_ptr<TSezCompanion> MakeDaneMemSez(TXyzObj0& l) {
    return std::make_unique<TDaneMemSezObj>(l);
}

// The table is looked up once, here; if MakeDaneMemSez has not run for this list, the service
// stays without one.
std::unique_ptr<TSezCompanion> MakeDaneBody(TXyzObj0& l) {
    return std::make_unique<TDaneBodyObj>(l, TDaneMemSezObj::Of(l));
}

} // namespace tarvo
