/*
 * Finds point codes by point number in a list's code file, and links points held in memory to list
 * points lying near them. SetXYZ comes first, because the list's type fixes the record length and
 * number format; OpenKody, InitKodIdxW and NajdiKod then follow in that order. Indexing and lookup
 * share the buffers KodD and kodM, so a code must be taken from kodM before the next call. The
 * links sit in FBlBodyM, and the memory points keep positions in it.
 */
#include "pointlists/DSezZap0.h"

#include "display/DgContext.h" // Disp().SpomGlob
#include "display/GdsPm.h"
#include "foundation/DMemRec.h"
#include "foundation/DStream.h"
#include "foundation/DStream_RecFile.h"
#include "platform/Files.h"
#include "platform/Path.h"
#include "pointlists/SezObj0.h"
#include "pointlists/SezXYZ0.h"

#include <cmath>
#include <cstddef>
#include <cstring>

namespace tarvo {

namespace {

constexpr uint32_t KolizeBezSeznamu = 32897; // hexadecimal 8081

// The text starts right after the number: 12 + 24 bytes give the 36-byte record of ss_qy15, 8 + 24
// the 32-byte one.
int32_t KodOffset(TSezTyp t) {
    return t == ss_qy15 ? 12 : 8;
}

// A code record's short string as it lies in the record (the length byte above 23 reads as 23).
std::string KodText(const uint8_t* rec, int32_t offset) {
    TShortString<23> k;
    std::memcpy(&k, rec + offset, sizeof k);
    return k.Str();
}

} // namespace

TZapMapa::TZapMapa() {
    InitBodrs(OutB.Bo);
    OutB.Bo.RTyp = 25346;
    OutB.Bo.ZapRef = -1;
    OutB.Bo.XYpol = {};
    OutB.Bo.Zpol = 0;
    OutB.Bo.Z = 0;
    OutB.Idx = -1;
    FBlBod = OutB;
}

// The list is not owned, yet it is reached through Fsez here, so it must outlive the map.
TZapMapa::~TZapMapa() {
    ClearBlizkeDoPameti();
    if (Fsez && !JenKody)
        if (TDaneMemSezObj* mem = TDaneMemSezObj::Of(*Fsez))
            mem->ClearBodyM();
    body_uloz = body_prepis = 0;
    BodyBezPolohy.clear();
    StavUl = TstavUl::UlHlavZap;
}

void TZapMapa::SetXYZ(TXyzObj0* Value) {
    Fsez = Value;
    if (!Fsez)
        return;
    SezTyp = Fsez->SezTyp();
    FJeXY_2 = SezTyp == ss_qyd2 || SezTyp == ss_qy15;
    FTypOdchylek = 0;
    FBlBodyM.clear();
    DesM = Fsez->DesMist;
    BKod = Fsez->iKod;
    SetSezKolize();
    BAtr = uint8_t(Fsez->iAtr() * 16 + 1);
}

void TZapMapa::SetSezKolize() {
    // Both default bits are forced on whatever the list holds: 0x0002 becomes 0x8083.
    StatKoliZ = (Fsez ? Fsez->StatKolize : KolizeBezSeznamu) | 0x8081;
}

void TZapMapa::OpenKody() {
    if (fkN || !Fsez)
        return;
    const bool m = SezTyp == ss_qy15;
    KodLen = m ? 36 : 32;
    JmKod = JmenoKodu(*Fsez);
    const bool je = platform::FileExists(JmKod);
    // fkN stays null here; InitKodIdxW then builds an empty index and NajdiKod answers false.
    if (JenKody && !je)
        return;
    const uint32_t mode = JenKody ? fmOpenRead | fmShareDenyNone : je ? fmOpenReadWrite | fmShareExclusive : fmCreate;
    fkN = std::make_unique<TFile_Rec>(JmKod, mode, 0, KodLen, styBuffered);
}

std::string TZapMapa::JmenoKodu(const TXyzObj0& List) {
    return platform::SideFileName(List.FileName(), List.SezTyp() == ss_qy15 ? ".JXD5" : ".JXD");
}

bool TZapMapa::NajdiKod(const TCisloBoduKM& Cb) {
    TkodyZapIdxKM key;
    key.cb = Cb;
    if (!KodIdxW || !fkN || !KodIdxW->BinSearch(&key))
        return false;
    // The search key carries only the number; reading the found entry over it fills in Index, the
    // record to fetch.
    KodIdxW->ReadRec(&key, KodIdxW->FindInd());
    if (!fkN->ReadRecNum(KodD, key.Index))
        return false;
    KodDtoKodM();
    return true;
}

void TZapMapa::InitKodIdxW() {
    KodIdxW = std::make_unique<TMemRec>(uint16_t(sizeof(TkodyZapIdxKM)), 0, 1024);
    if (!fkN || !Fsez)
        return;
    for (int32_t i = 1, n = fkN->NumRec(); i <= n; ++i) {
        if (!fkN->ReadRecNum(KodD, i))
            continue;
        KodDtoKodM();
        KodI.cb = kodM.cb;
        // The record's place in the file, not a running count, so skipped unreadable records do
        // not shift later ones.
        KodI.Index = i;
        KodIdxW->AppendRecord(&KodI);
    }
    TXyzObj0* s = Fsez;
    // The comparer keeps the list pointer as it is now, so the index must be rebuilt after SetXYZ
    // changes the list.
    KodIdxW->SetComp([s](const void* p1, const void* p2) { return s->CbCompareKM(p1, p2); });
}

void TZapMapa::KodDtoKodM() {
    if (SezTyp == ss_qy15) {
        TCisloBoduK k;
        std::memcpy(&k, KodD, sizeof k);
        kodM.cb = Fsez->ToCislo(k);
    } else {
        TCisloBoduKey key;
        std::memcpy(&key, KodD, sizeof key);
        TCisloBoduK k;
        k.Kat = -1;
        k.c3 = {key.Part1, key.Part2, key.Part3};
        k.ver = 0;
        kodM.cb = TCisloBoduKM::Of(k);
    }
    kodM.k.Assign(KodText(KodD, KodOffset(SezTyp)));
}

// Records of the list's form (TkodyZapKM): the code follows the 12-byte number in either numbering.
CompareType TZapMapa::CompKodKod(const void* p1, const void* p2) const {
    const int32_t off = int32_t(offsetof(TkodyZapKM, k));
    const std::string a = KodText(static_cast<const uint8_t*>(p1), off);
    const std::string b = KodText(static_cast<const uint8_t*>(p2), off);
    if (const int c = a.compare(b); c != 0) // byte by byte, a shorter prefix first
        return c < 0 ? -1 : 1;
    // Reached only for equal texts, so records sharing a code are ordered by number.
    return SezTyp == ss_qy15 ? Fsez->CbCompareK5(p1, p2) : Fsez->CbCompareKM(p1, p2);
}

// The list is searched point by point within Dist of each memory point.
void TZapMapa::DoBlizkeDoPameti(int32_t Typ, double Dist) {
    Kolize_XY = Dist;
    ClearBlizkeDoPameti();
    TDaneMemSezObj* mem = Fsez ? TDaneMemSezObj::Of(*Fsez) : nullptr;
    TXyzData0* x = Fsez ? Fsez->XYZData() : nullptr;
    if (!mem || !x)
        return;
    std::vector<std::pair<int32_t, TDSezRec_2>> body;
    TLSezRec_2 l;
    TDSezRec_2 b;
    std::string note;
    for (int32_t i = 1, n = x->GetCount(); i <= n; ++i)
        if (x->ReadBod(l, b, note, i) && !JeSmazany(b.RTyp))
            body.emplace_back(i, b);
    const bool m = SezTyp == ss_qy15;
    for (int32_t j = 0; j < mem->Count(); ++j) {
        TBodrs* dany = mem->Bod(j);
        if (!dany)
            continue;
        for (const auto& [id, bod] : body) {
            const double d = std::hypot(bod.XY.X - dany->Bo.XY.X, bod.XY.Y - dany->Bo.XY.Y);
            if (d > Kolize_XY)
                continue;
            const TCisloBoduKM a = bod.CbN, c = dany->Bo.CbN;
            const bool stejne = m ? Fsez->CbCompareK5(&a, &c) == 0 : Fsez->CbCompare(&a, &c) == 0;
            // A list point with the same number is left out when nearly in place: offsets of 0.005
            // on both axes give 0.00707 and are skipped, 0.006 on both give 0.0085 and are linked.
            if ((stejne && d < 0.0071) || ((Typ & 1) && !(bod.BStatS & bsVfk)))
                continue;
            // Starting from the blank OutB keeps the previous link's SymbXY from lingering when
            // there is no drawing source.
            FBlBod = OutB;
            FBlBod.Bo = bod;
            FBlBod.Idx = id;
            FBlBod.odch = float(d);
            if (!dany->Bl_XY)
                dany->Bl_XY = new std::vector<int32_t>;
            if (TGDSpom* spom = Disp().SpomGlob)
                FBlBod.SymbXY = spom->AddStraightL(bod.XY, dany->Bo.XY, 11, 0, 1, 3, 0, 0, 1.0, 1.5, 13, 13);
            FBlBodyM.push_back(FBlBod);
            // A position rather than a pointer, since push_back may move the elements.
            dany->Bl_XY->push_back(int32_t(FBlBodyM.size() - 1));
        }
    }
}

void TZapMapa::ClearBlizkeDoPameti() {
    // The lines go first, because the SymbXY values needed to delete them are lost once FBlBodyM
    // is emptied.
    if (TGDSpom* spom = Disp().SpomGlob)
        for (TBodrs& b : FBlBodyM)
            spom->DelElem_(b.SymbXY);
    FBlBodyM.clear();
    if (Fsez && !JenKody)
        if (TDaneMemSezObj* mem = TDaneMemSezObj::Of(*Fsez))
            mem->ClearBl_XY();
}

} // namespace tarvo
