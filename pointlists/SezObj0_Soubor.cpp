// The file-backed lists: a number index in memory over the kind's record store.
#include "pointlists/SezObj0_Soubor.h"

#include "foundation/DMemRec_CbTree.h"
#include "foundation/DStream_TxFile.h"   // TxFile
#include "foundation/DSysUtil_Compare.h" // CompareObj
#include "foundation/DSysUtil_Errors.h"
#include "foundation/PrehledKU.h"
#include "platform/Format.h"

#include <algorithm>

namespace tarvo {

using platform::Format;

// The common part

template <class TIdx, class TCb> TXyzObjIdx<TIdx, TCb>::~TXyzObjIdx() {
    FFCb4.reset();
    FPCb4.reset();
    FMCb4 = nullptr;
    FData.reset();
    FXyz = nullptr;
}

template <class TIdx, class TCb> bool TXyzObjIdx<TIdx, TCb>::GetBof() const {
    return FMCb4->Bof();
}

template <class TIdx, class TCb> bool TXyzObjIdx<TIdx, TCb>::GetEof() const {
    return FMCb4->Eof();
}

template <class TIdx, class TCb> int32_t TXyzObjIdx<TIdx, TCb>::GetCount() const {
    return FMCb4->NumIdx();
}

template <class TIdx, class TCb> int32_t TXyzObjIdx<TIdx, TCb>::GetCurRec() const {
    return FMCb4->CurIdx();
}

template <class TIdx, class TCb> void TXyzObjIdx<TIdx, TCb>::CtiKurzor(bool off) {
    if (!off)
        FXyz->ReadBodA(*FXyz->ActBod, FMCb4->DIndex());
}

template <class TIdx, class TCb> void TXyzObjIdx<TIdx, TCb>::SetCurRec(int32_t Value) {
    FMCb4->SetCurIdx(Value);
    CtiKurzor(FMCb4->DIndex() < 0);
}

template <class TIdx, class TCb> int32_t TXyzObjIdx<TIdx, TCb>::GetDIndex() const {
    const int32_t i = FMCb4->DIndex();
    FXyz->ActBod->FDIndex = i;
    return i;
}

template <class TIdx, class TCb> void TXyzObjIdx<TIdx, TCb>::First() {
    FMCb4->First();
    CtiKurzor(FMCb4->Eof());
}

template <class TIdx, class TCb> void TXyzObjIdx<TIdx, TCb>::Next() {
    FMCb4->Next();
    CtiKurzor(FMCb4->Eof());
}

template <class TIdx, class TCb> void TXyzObjIdx<TIdx, TCb>::Last() {
    FMCb4->Last();
    CtiKurzor(FMCb4->Bof());
}

template <class TIdx, class TCb> void TXyzObjIdx<TIdx, TCb>::Prior() {
    FMCb4->Prior();
    CtiKurzor(FMCb4->Bof());
}

template <class TIdx, class TCb> void TXyzObjIdx<TIdx, TCb>::Oznam(int64_t wParam) {
    if (EnableCtrl())
        platform::MessageBus().SendToAllForms(GDM_SEZCHANGE, wParam, static_cast<TXyzObj0*>(this));
}

template <class TIdx, class TCb> void TXyzObjIdx<TIdx, TCb>::OnNumIdxChange(void*) {
    ObnovVyber();
    if (EnableCtrl())
        platform::MessageBus().PostToAllForms(GDM_SEZCHANGE, 0, static_cast<TXyzObj0*>(this));
}

template <class TIdx, class TCb> void TXyzObjIdx<TIdx, TCb>::Zapoj(std::unique_ptr<TIdx>& Cb4, bool NoMessage) {
    FMCb4 = Cb4.get();
    ObnovVyber();
    if (!NoMessage)
        platform::MessageBus().PostToAllForms(GDM_SEZCHANGE, 0, static_cast<TXyzObj0*>(this));
    Cb4->OnNumIdxChange = [this](TMemCbX_&) { OnNumIdxChange(nullptr); };
}

template <class TIdx, class TCb> void TXyzObjIdx<TIdx, TCb>::ZrusFiltr() {
    FMCb4 = FPCb4.get();
    FFCb4.reset();
    ObnovVyber();
    platform::MessageBus().PostToAllForms(GDM_SEZCHANGE, 0, static_cast<TXyzObj0*>(this));
}

template <class TIdx, class TCb> void TXyzObjIdx<TIdx, TCb>::SetFilter(TFiltr Value) {
    if (!Value && !FFilter)
        return;
    if (FFCb4)
        ZrusFiltr();
    FFilter = std::move(Value);
    if (!FFilter)
        FFiltered = false;
    else if (FFiltered)
        VytvorIndex(FFCb4, false);
}

template <class TIdx, class TCb> void TXyzObjIdx<TIdx, TCb>::SetFiltered(bool Value) {
    if (Value == FFiltered)
        return;
    FFiltered = Value && FFilter;
    if (!Value) {
        if (FFCb4)
            ZrusFiltr();
    } else if (FFiltered) {
        VytvorIndex(FFCb4, false);
    }
}

template <class TIdx, class TCb> bool TXyzObjIdx<TIdx, TCb>::Prijme(const TCb& k) {
    return !FFiltered || !FFilter || FFilter(this, k);
}

template <class TIdx, class TCb> bool TXyzObjIdx<TIdx, TCb>::GetBodCb(const TCb& Cb) {
    const int32_t i = FMCb4->GotoKl4(Cb);
    return i >= 0 && FXyz->ReadBodA(*FXyz->ActBod, i);
}

template <class TIdx, class TCb> bool TXyzObjIdx<TIdx, TCb>::GetNearestCb(TCb& Cb) {
    const int32_t i = FMCb4->GotoNearKl4(Cb);
    return i >= 0 && FXyz->ReadBodA(*FXyz->ActBod, i);
}

template <class TIdx, class TCb> int32_t TXyzObjIdx<TIdx, TCb>::GotoNearCb(TCb& Cb) {
    const int32_t r = FMCb4->GotoNearKl4(Cb);
    CtiKurzor(r < 0);
    return r;
}

template <class TIdx, class TCb> int32_t TXyzObjIdx<TIdx, TCb>::FindCb(const TCb& Cb) {
    return FMCb4->FindKl4(Cb);
}

template <class TIdx, class TCb>
int32_t TXyzObjIdx<TIdx, TCb>::PutBodCb(TDSezRec_2& Bod, const TCb& k, bool CtiVzdy) {
    if (JeBezCb(Bod.CbN))
        return -1;
    Bod.BStatS = JeBodPole(Bod.CbN) ? Bod.BStatS | bsPole : Bod.BStatS & ~bsPole;
    // Exactly this number: with JenIdx_0 a version must not overwrite its main number.
    int32_t i = FPCb4->FindExact(k);
    int32_t r = 1;
    // The position index moves a rewritten point from where it was.
    TDSezRec_2 stary;
    bool znamy = false;
    if (i < 0) {
        const int32_t n = FXyz->AddBod(Bod);
        if (n < 0)
            return -1;
        bool ok = FPCb4->AddKey(k, n) == n;
        if (FFCb4 && FMCb4 == FFCb4.get())
            ok = FFCb4->AddKey(k, n) == n && ok;
        if (!ok)
            return -1;
        r = 0;
        i = n;
    } else {
        if (HledInd()) {
            TLSezRec_2 l;
            std::string pozn;
            znamy = FXyz->ReadBod(l, stary, pozn, i);
        }
        if (!FXyz->WriteBod(Bod, i))
            return -1;
    }
    if (r == 0 || znamy)
        HledIndUloz(r == 0 ? nullptr : &stary, Bod, i);
    Oznam(r == 0 ? 1 : 0);
    // Read back through the cursor; a number the cursor cannot stand on (a hidden version) is read
    // by its record.
    if ((CtiVzdy || EnableCtrl()) && (!GetBodCb(k) || FXyz->ActBod->FDIndex != i))
        FXyz->ReadBodA(*FXyz->ActBod, i);
    return r;
}

template <class TIdx, class TCb> int32_t TXyzObjIdx<TIdx, TCb>::AddBodCb(TDSezRec_2& Bod, const TCb& k) {
    const int32_t i = FPCb4->FindExact(k);
    if (i >= 0)
        return i;
    const int32_t n = FXyz->AddBod(Bod);
    if (n < 0)
        return -1;
    const int32_t r = FPCb4->AddKey(k, n);
    if (FFCb4 && FMCb4 == FFCb4.get()) {
        AddKatKuD(Bod);
        FFCb4->AddKey(k, n);
    }
    Oznam(0);
    return r;
}

template <class TIdx, class TCb> void TXyzObjIdx<TIdx, TCb>::DelBodCb(const TCb& k) {
    const int32_t i = FMCb4->DelKey(k, -1);
    if (i < 0)
        return;
    // A point deleted under a filter must not come back with the full index.
    if (FMCb4 != FPCb4.get())
        FPCb4->DelKey(k, i);
    FXyz->DelBod(i);
    Oznam(0);
}

template <class TIdx, class TCb> void TXyzObjIdx<TIdx, TCb>::CbModifyNgrafCb(const TCb& k, int32_t dif) {
    if (!GetBodCb(k))
        return;
    const int32_t i = FXyz->ActBod->FDIndex;
    FXyz->ModifyNGraf(i, dif);
    FXyz->ReadBodA(*FXyz->ActBod, i);
}

template class TXyzObjIdx<TMemKl4, TCisloBoduK>;
template class TXyzObjIdx<TMemCbM, TCisloBoduM>;

// 12 digits

bool TXyzObj1::GetJenIdx_0() {
    return FMCb4->JenIdx_0;
}

int32_t TXyzObj1::GotoNearCbKM(TCisloBoduKM& Value) {
    TCisloBoduK k = Value.c12();
    const int32_t r = GotoNearCb(k);
    Value.SetC12(k);
    return r;
}

int32_t TXyzObj1::FindBodPresne(const TCisloBoduKM& Cb) {
    return FPCb4->FindExact(Cb.c12());
}

bool TXyzObj1::JeBodPoleK(const TCisloBoduK& Cb) {
    return Cb.c3.ku == 9 || Cb.c3.na == 0;
}

int32_t TXyzObj1::PutBod(TDSezRec_2& Bod) {
    return PutBodCb(Bod, Bod.CbN.c12(), false);
}

int32_t TXyzObj1::PutBodA(TXyzActPoint& Bod) {
    TDSezRec_2 b = Bod.FBod();
    const int32_t r = PutBod(b);
    Bod.SetFBod(b);
    return r;
}

int32_t TXyzObj1::AddBod(TDSezRec_2& Bod) {
    return AddBodCb(Bod, Bod.CbN.c12());
}

bool TXyzObj1::DelBod(const TCisloBoduK& Cb) {
    DelBodCb(Cb);
    return false;
}

CompareType TXyzObj1::CbMinMax() {
    const TCisloBoduK a = Cb4Max.c12(), b = Cb4Min.c12();
    return CompareCtx().CompareObj->CompCb4(&a.c3, &b.c3);
}

CompareType TXyzObj1::CbCompareK(const TCisloBoduK* p1, const TCisloBoduK* p2) const {
    return CompareCtx().CompareObj->CompCisloBoduK(p1, p2);
}

void TXyzObj1::MaxKlic(TCisloBoduK& Cb) {
    const int32_t d = FXyz->DelkaCB();
    Cb = MakeCisloBoduM2(-1, d == 12 || d == 15 ? 9990 : 99, 9999, 9999, 0);
}

bool TXyzObj1::CbFilter(TXyzObj0*, const TCisloBoduK& Cb4) {
    const TCisloBoduK lo = Cb4Min.c12(), hi = Cb4Max.c12();
    const TCompareObject& cmp = *CompareCtx().CompareObj;
    return cmp.CompCb4(&lo.c3, &Cb4.c3) <= 0 && cmp.CompCb4(&Cb4.c3, &hi.c3) <= 0;
}

bool TXyzObj1::AddKatKuD(TDSezRec_2& Bod) {
    if (TKuToKatuzeObjX* m = KatKu()) {
        const TCisloBoduK k = Bod.CbN.c12();
        m->AddKU(k.c3.ku, k.Kat);
    }
    return true;
}

bool TXyzObj1::AddKatKuL(TLSezRec_2& Bod) {
    TCisloBoduK k = Bod.CbN.c12();
    k.ver = 0;
    Bod.CbN.SetC12(k);
    if (TKuToKatuzeObjX* m = KatKu()) {
        if (k.Kat > 8)
            m->AddKU(k.c3.ku, k.Kat);
        else if (k.c3.ku == 9)
            m->AddKU(9, 0);
    }
    return true;
}

namespace {

// The next key of a 12-digit walk: the next sketch, then the next territory part; false past 9999.
bool DalsiSkupina(TCisloBoduK& k) {
    if (k.c3.na < 9999) {
        k = MakeCisloBoduM2(-1, k.c3.ku, static_cast<uint16_t>(k.c3.na + 1), 0, 0);
        return true;
    }
    if (k.c3.ku % 10000 >= 9999)
        return false;
    k = MakeCisloBoduM2(-1, static_cast<uint16_t>(k.c3.ku + 1), 0, 0, 0);
    return true;
}

} // namespace

void TXyzObj1::PrehledSkupin(std::vector<std::string>& s) {
    TCisloBoduK max;
    MaxKlic(max);
    const int32_t w = std::max(FDelCB - 8, 0);
    TCisloBoduK k = MakeCisloBoduM2(-1, 9, 1, 0, 0);
    while (FMCb4->FindNearKl4(k) >= 0 && CompareCtx().CompareObj->CompCb4(&k.c3, &max.c3) <= 0) {
        s.push_back(Format("%" + std::to_string(w) + "d%4.4d", {int{k.c3.ku}, int{k.c3.na}}));
        if (!DalsiSkupina(k))
            break;
    }
}

void TXyzObj1::PrehledCisel(const TCisloBoduK& cb, std::vector<std::string>& s) {
    const uint16_t ku = cb.c3.ku % 10000;
    const bool jen0 = GetJenIdx_0();
    TCisloBoduK k = MakeCisloBoduM2(-1, ku, 0, 0, 0);
    while (FMCb4->FindNearKl4(k) >= 0 && k.c3.ku % 10000 == ku) {
        int32_t n0 = 0, n = 0;
        TCisloBoduK c0, c;
        FMCb4->GetK2Info(k, n0, n, c0, c);
        if (jen0 && n0 > 0)
            s.push_back(Format("%4.4d  %4d  %4d", {int{k.c3.na}, n0, int{c0.c3.bo}}));
        else if (!jen0 && n > 0)
            s.push_back(Format("%4.4d  %4d  %4d.%3.3d", {int{k.c3.na}, n, int{c.c3.bo}, int{c.ver}}));
        if (k.c3.na >= 9999)
            break;
        k = MakeCisloBoduM2(-1, ku, static_cast<uint16_t>(k.c3.na + 1), 0, 0);
    }
}

void TXyzObj1::PrehledNac(const TCisloBoduK& cb, std::vector<std::string>& s) {
    const uint16_t ku = cb.c3.ku % 10000;
    TCisloBoduK k = MakeCisloBoduM2(-1, ku, 0, 0, 0);
    while (FMCb4->FindNearKl4(k) >= 0 && k.c3.ku % 10000 == ku) {
        s.push_back(Format("%4.4d", {int{k.c3.na}}));
        if (k.c3.na >= 9999)
            break;
        k = MakeCisloBoduM2(-1, ku, static_cast<uint16_t>(k.c3.na + 1), 0, 0);
    }
}

void TXyzObj1::PrehledKuX(std::vector<std::string>& s) {
    TCisloBoduK k = MakeCisloBoduM2(-1, 0, 0, 0, 0);
    while (FMCb4->FindNearKl4(k) >= 0) {
        s.push_back(Format("%d", {int{k.c3.ku}}));
        if (k.c3.ku % 10000 >= 9999)
            break;
        k = MakeCisloBoduM2(-1, static_cast<uint16_t>(k.c3.ku + 1), 0, 0, 0);
    }
}

void TXyzObj1::SaveToDbTxt(const std::string& FileName, const std::string& sep) {
    const std::unique_ptr<TxFile> f = TxFile::openW(FileName);
    TLSezRec_2 L;
    TDSezRec_2 b;
    std::string note;
    for (int32_t i = 1, n = FXyz->GetCount(); i <= n; ++i) {
        if (!FXyz->ReadBod(L, b, note, i) || JeSmazany(b.RTyp))
            continue;
        const TCisloBoduK k = b.CbN.c12();
        f->Writeln(Format("%d%s%d%s%d%s%d%s%0.3f%s%0.3f%s%0.3f",
                         {int{k.c3.ku}, sep, int{k.c3.na}, sep, int{k.c3.bo}, sep, 0, sep, b.XY.X, sep, b.XY.Y,
                          sep, b.Z}));
    }
    f->Flush();
}

// 15 digits

int32_t TXyzObj1M::GotoNearCbKM(TCisloBoduKM& Value) {
    TCisloBoduM m = Value.c15();
    const int32_t r = GotoNearCb(m);
    Value.SetC15(m);
    return r;
}

bool TXyzObj1M::GetNearestBodK(TCisloBoduK& Cb) {
    TCisloBoduM m = CisloBoduKNaM(Cb);
    const bool r = GetNearestCb(m);
    if (r)
        Cb = CisloBoduMNaK(m);
    return r;
}

int32_t TXyzObj1M::FindBodPresne(const TCisloBoduKM& Cb) {
    return FPCb4->FindExact(Cb.c15());
}

bool TXyzObj1M::JeBodPoleM(const TCisloBoduM& Cb) {
    return Cb.Kat == 9 || Cb.Zpmz() == 0;
}

int32_t TXyzObj1M::PutBod(TDSezRec_2& Bod) {
    return PutBodCb(Bod, Bod.CbN.c15(), true);
}

int32_t TXyzObj1M::PutBodA(TXyzActPoint& Bod) {
    TDSezRec_2 b = Bod.FBod();
    const int32_t r = PutBod(b);
    Bod.SetFBod(b);
    return r;
}

int32_t TXyzObj1M::AddBod(TDSezRec_2& Bod) {
    return AddBodCb(Bod, Bod.CbN.c15());
}

bool TXyzObj1M::DelBodM(const TCisloBoduM& Cb) {
    DelBodCb(Cb);
    return false;
}

CompareType TXyzObj1M::CbMinMax() {
    const TCisloBoduM a = Cb4Max.c15(), b = Cb4Min.c15();
    return CompareCtx().CompareObj->CompCisloBoduM(&a, &b);
}

CompareType TXyzObj1M::CbCompareM(const TCisloBoduM* p1, const TCisloBoduM* p2) const {
    return CompareCtx().CompareObj->CompCisloBoduM(p1, p2);
}

void TXyzObj1M::MaxKlicM(TCisloBoduM& Cb) {
    Cb = MakeCisloBoduM(993000, 9990, 89999, 9999);
}

bool TXyzObj1M::CbFilterM(TXyzObj1M*, const TCisloBoduM& Cb4) {
    const TCisloBoduM lo = Cb4Min.c15(), hi = Cb4Max.c15();
    const TCompareObject& cmp = *CompareCtx().CompareObj;
    return cmp.CompCisloBoduM(&lo, &Cb4) <= 0 && cmp.CompCisloBoduM(&Cb4, &hi) <= 0;
}

bool TXyzObj1M::AddKatKuD(TDSezRec_2& Bod) {
    TKuToKatuzeObjX* m = KatKu();
    if (!m)
        return false;
    TCisloBoduM c = Bod.CbN.c15();
    const int32_t kup = m->AddKU(c.Kup, c.Kat);
    if (kup == c.Kup)
        return false;
    c.Kup = static_cast<uint16_t>(kup);
    Bod.CbN.SetC15(c);
    return true;
}

bool TXyzObj1M::AddKatKuL(TLSezRec_2& Bod) {
    TDSezRec_2 b;
    CopySezHead(Bod, b);
    const bool r = AddKatKuD(b);
    Bod.CbN = b.CbN;
    return r;
}

uint16_t TXyzObj1M::KatToKupM(int32_t Kat) {
    TCisloBoduM m = MakeCisloBoduM(Kat, 0, 1, 1);
    if (FMCb4->FindNearKl4(m) >= 0 && m.Kat == Kat)
        return m.Kup;
    if (Kat == 9)
        return 0;
    TPrehledKUPort& ku = PrehledKU();
    return ku.SetKATUZE(Kat) ? static_cast<uint16_t>(ku.PorCis() * 10) : 0;
}

namespace {

// The next key of a 15-digit walk: the next sketch, then the next territory; false above LastKat.
bool DalsiSkupinaM(TCisloBoduM& k, int32_t LastKat) {
    if (k.Zpmz() < 89999) {
        k = MakeCisloBoduM(k.Kat, 0, k.Zpmz() + 1, 0);
        return true;
    }
    if (k.Kat >= LastKat)
        return false;
    k = MakeCisloBoduM(k.Kat + 1, 0, 0, 0);
    return true;
}

} // namespace

void TXyzObj1M::PrehledSkupinM(std::vector<std::string>& s) {
    TCisloBoduM max;
    MaxKlicM(max);
    const int32_t w = std::max(FDelCB - 9, 0);
    TCisloBoduM k = MakeCisloBoduM(-1, 0, 1, 0);
    while (FMCb4->FindNearKl4(k) >= 0 && k.Kat <= max.Kat) {
        s.push_back(Format("%" + std::to_string(w) + "d%5.5d", {k.Kat, k.Zpmz()}));
        if (!DalsiSkupinaM(k, max.Kat))
            break;
    }
}

void TXyzObj1M::PrehledCiselM(const TCisloBoduM& c4, std::vector<std::string>& s) {
    TCisloBoduM k = MakeCisloBoduM(c4.Kat, 0, 0, 0);
    while (FMCb4->FindNearKl4(k) >= 0 && k.Kat == c4.Kat) {
        int32_t n0 = 0, n = 0;
        TCisloBoduM m0, m;
        FMCb4->GetK2MInfo(k, n0, n, m0, m);
        if (n > 0)
            s.push_back(Format("%5.5d  %4d  %4d", {k.Zpmz(), n, int{m.vcb}}));
        if (!DalsiSkupinaM(k, c4.Kat))
            break;
    }
}

void TXyzObj1M::PrehledNacM(const TCisloBoduM& c4, std::vector<std::string>& s) {
    TCisloBoduM k = MakeCisloBoduM(c4.Kat, 0, 0, 0);
    while (FMCb4->FindNearKl4(k) >= 0 && k.Kat == c4.Kat) {
        s.push_back(Format("%5.5d", {k.Zpmz()}));
        if (!DalsiSkupinaM(k, c4.Kat))
            break;
    }
}

void TXyzObj1M::PrehledKuM(std::vector<std::string>& s) {
    TCisloBoduM k = MakeCisloBoduM(-1, 0, 0, 0);
    while (FMCb4->FindNearKl4(k) >= 0) {
        s.push_back(Format("%d", {k.Kat}));
        k = MakeCisloBoduM(k.Kat + 1, 0, 0, 0);
    }
}

void TXyzObj1M::SaveToDbTxt(const std::string&, const std::string&) {
    throw ESezError("15 mistne cislo neni podporovano!");
}

} // namespace tarvo
