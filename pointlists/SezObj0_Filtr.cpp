#include "pointlists/SezObj0_Filtr.h"

#include "display/DGData_S.h" // TGDSourceS
#include "display/DgElem.h"   // TGdsComplexElem
#include "foundation/DMath.h" // CurRTol
#include "foundation/DPomUtil.h"
#include "pointlists/SezObj0_Kresba.h"
#include "platform/RegEx.h"

#include <cstdlib>
#include <cstring>

namespace tarvo {

TXyzSelFiltr::TXyzSelFiltr(TXyzObj0& aOwner) : FSezObj(aOwner) {}

TXyzSelFiltr::~TXyzSelFiltr() = default;

void TXyzSelFiltr::SetJeQYD() {
    FJeQYD = FSezObj.PracKresba() != nullptr;
}

void TXyzSelFiltr::ClearBodSel() {
    if (TSezPracKresba* k = FSezObj.PracKresba()) {
        if (ActSel.Contains(gsQydSelObj))
            k->ClearBodyInSelObj();
        if (ActSel.Contains(gsJednoLV))
            k->ClearBodyJednoLvObj();
    }
    ActSel.Clear();
    FPoznTst = 0;
    JeFiltr = false;
    XY2ds1 = MathCtx().CurRTol;
    XY2ds2 = MathCtx().CurRTol;
    XY2ds3 = 0;
}

void TXyzSelFiltr::Add(TypXyzSel s) {
    ActSel.Include(s);
    JeFiltr = true;
}

void TXyzSelFiltr::End(TypXyzSel s) {
    ActSel.Exclude(s);
    Follow();
}

void TXyzSelFiltr::SetKeySel(const void* minkl, const void* maxkl) {
    std::memcpy(StartKey.Raw, minkl, sizeof StartKey.Raw);
    std::memcpy(EndKey.Raw, maxkl, sizeof EndKey.Raw);
    Add(gsKeySel);
}

void TXyzSelFiltr::SetLimSel(const TDRect& Lim) {
    LimSel = Lim;
    Add(gsLimSel);
}

void TXyzSelFiltr::SetVysSel(bool VysSel) {
    VysBod = VysSel;
    Add(gsVysSel);
}

void TXyzSelFiltr::SetIntVysek(bool Value, double Zmi, double Zma) {
    ZMin = Zmi;
    ZMax = Zma;
    IntVysek = Value;
    if (Value)
        Add(gsIntVysek);
}

void TXyzSelFiltr::SetTPSel(uint16_t val) {
    TrPres = val;
    Add(gsTpSel);
}

void TXyzSelFiltr::SetKodSel(const TSetByte& KodSet) {
    KodBod = KodSet;
    Add(gsKodSel);
}

void TXyzSelFiltr::SetAtrSel(uint16_t val) {
    AtrBod = val;
    Add(gsAtrSel);
}

void TXyzSelFiltr::SetMetSel(uint16_t val) {
    MetBod = val;
    Add(gsMetSel);
}

void TXyzSelFiltr::SetOhrada(TGdsComplexElem* aOhrada) {
    Ohrada = aOhrada;
    Add(gsOhrada);
}

void TXyzSelFiltr::SetUserSel(TXyzUserSel fn) {
    UserSel = std::move(fn);
    ActSel.Set(gsUserSel, static_cast<bool>(UserSel));
    Follow();
}

void TXyzSelFiltr::SetJeKresba(bool Value) {
    ActSel.Set(gsJeKresba, Value);
    Follow();
}

void TXyzSelFiltr::SetQydSelObj(bool Value) {
    ActSel.Set(gsQydSelObj, Value);
    if (Value)
        if (TSezPracKresba* k = FSezObj.PracKresba())
            k->InitBodyInSelObj();
    Follow();
}

void TXyzSelFiltr::SetJednoLvObj(bool Value) {
    ActSel.Set(gsJednoLV, Value);
    if (Value)
        if (TSezPracKresba* k = FSezObj.PracKresba())
            k->InitBodyJednoLvObj();
    Follow();
}

void TXyzSelFiltr::SetVfkTyp(int32_t Value) {
    VfkTyp = Value;
    ActSel.Set(gsVfkTyp, Value != 0);
}

void TXyzSelFiltr::SetXY2(int32_t Value, double ds1, double ds2, double ds3) {
    XY2Sel = Value;
    XY2ds1 = ds1 + MathCtx().CurRTol;
    XY2ds2 = ds2 + MathCtx().CurRTol;
    XY2ds3 = ds3;
    ActSel.Set(gsXY2, Value != 0);
}

void TXyzSelFiltr::SetPoznSel(int32_t Value, const std::string& PoznStr) {
    FPoznTst = Value;
    FPoznStr = PoznStr;
    FRegEx.reset();
    if (Value == 0) {
        FPoznStr.clear();
        End(gsPoznSel);
        return;
    }
    Add(gsPoznSel);
    if (Value == 1 && PoznStr != "*")
        FRegEx = std::make_unique<platform::TRegEx>(PoznStr);
}

// The tests

bool TXyzSelFiltr::TestXY2(const TDSezRec_2& Bod) const {
    const bool pol = !JeNullDP(Bod.XYpol);
    const double d = pol ? DistDP(Bod.XY, Bod.XYpol) : 0;
    switch (XY2Sel) {
    case 1:
        return pol;
    case 2:
        return !pol;
    case 3:
        return pol && d <= MathCtx().CurRTol;
    case 4:
        return pol && d > XY2ds1;
    case 5:
        return pol && d > MathCtx().CurRTol && d <= XY2ds2;
    case 6:
        return pol && d <= XY2ds3;
    case 7:
        return (Bod.BStatS1 & 0x4000) != 0;
    default:
        return true;
    }
}

bool TXyzSelFiltr::TestTp(const TDSezRec_2& Bod) const {
    const bool sPolohou = FSezObj.JeXY_2();
    if (TrPres == 0)
        return !sPolohou && (Bod.KK.TpObr() == 0 || Bod.KK.K_O > 8);
    int32_t c = Bod.KK.TpObr();
    if (sPolohou) {
        if (Bod.KK.K_P > 0)
            c = Bod.KK.K_P;
        else if (Bod.KK.K_P == 0 || Bod.KK.K_O >= 0)
            c = Bod.KK.K_O;
        else
            return false;
    }
    return c >= 0 && c <= 15 && (TrPres >> c & 1) != 0;
}

bool TXyzSelFiltr::TestOhrada(const TDSezRec_2& Bod) const {
    if (!Ohrada)
        return true;
    try {
        int32_t typ = 0;
        return Ohrada->In_Fence(Bod.XY, typ) || typ != 0;
    } catch (const std::exception&) {
        return true;
    }
}

bool TXyzSelFiltr::TestPozn(const std::string& Pozn) const {
    switch (FPoznTst) {
    case 1:
        if (Pozn.empty())
            return false;
        return FPoznStr == "*" || (FRegEx && FRegEx->Match(Pozn));
    case 2:
        return Pozn.empty();
    default:
        return true;
    }
}

bool TXyzSelFiltr::BodInSel(TDSezRec_2& Bod, const std::string& Pozn) {
    if (!JeFiltr)
        return true;
    const TXyzSetSel& a = ActSel;
    if (a.Contains(gsVfkTyp)) {
        const bool vfk = (Bod.BStatS & bsVfk) != 0, bud = (Bod.BStatS & bsBudoucnost) != 0;
        if ((VfkTyp == 1 && !(vfk && !bud)) || (VfkTyp == 2 && !(vfk && bud)) || (VfkTyp == 3 && vfk))
            return false;
    }
    if (a.Contains(gsXY2) && !TestXY2(Bod))
        return false;
    if (a.Contains(gsKeySel) &&
        (FSezObj.CbCompare(&StartKey, &Bod.CbN) > 0 || FSezObj.CbCompare(&Bod.CbN, &EndKey) > 0))
        return false;
    if (a.Contains(gsOhrada)) {
        if (!TestOhrada(Bod))
            return false;
    } else if (a.Contains(gsLimSel) && !DPointInDRect(Bod.XY, LimSel)) {
        return false;
    }
    if (a.Contains(gsTpSel) && !TestTp(Bod))
        return false;
    if (a.Contains(gsKodSel) && !KodBod.test(Bod.znb))
        return false;
    if (a.Contains(gsAtrSel) && !(AtrBod >> (Bod.atrN >> 4) & 1))
        return false;
    if (a.Contains(gsMetSel) && !(MetBod >> (Bod.atrN & 7) & 1))
        return false;
    if (a.Contains(gsVysSel)) {
        const bool ok = !VysBod                  ? Bod.Z == 0
                        : a.Contains(gsIntVysek) ? ZMin <= Bod.Z && Bod.Z <= ZMax
                                                 : Bod.Z != 0;
        if (!ok)
            return false;
    }
    if (a.Contains(gsJeKresba) && Bod.Ngraf == 0)
        return false;
    TSezPracKresba* k = (a.Contains(gsQydSelObj) || a.Contains(gsJednoLV)) ? FSezObj.PracKresba() : nullptr;
    if (a.Contains(gsQydSelObj) && !(k && k->BodInSelObj(Bod)))
        return false;
    if (a.Contains(gsJednoLV) && !(k && k->BodInJednoLV(Bod)))
        return false;
    if (a.Contains(gsUserSel) && !(UserSel && UserSel(*this, Bod)))
        return false;
    return !a.Contains(gsPoznSel) || TestPozn(Pozn);
}

bool TXyzSelFiltr::BodInSelA(TXyzActPoint& Bod, const std::string& Pozn) {
    TDSezRec_2 b = Bod.FBod();
    const bool r = BodInSel(b, Pozn);
    Bod.SetFBod(b);
    return r;
}

// Selecting by the filter

namespace {

// The end of a selection run, also after a failure.
class TVyberGuard {
public:
    TVyberGuard(TXyzObj0& l, int32_t& n, const char* kec) : L(l), N(n) {
        L.SetSelCountDisable(true);
        ProgressList().Start(kec, 0, "");
    }
    ~TVyberGuard() {
        try {
            L.BodSel->ClearBodSel();
        } catch (const std::exception&) {
            // The drawing's point sets are dropped on the next run.
        }
        ProgressList().Stop(N);
        L.SetSelCountDisable(false);
    }
    TVyberGuard(const TVyberGuard&) = delete;
    TVyberGuard& operator=(const TVyberGuard&) = delete;

private:
    TXyzObj0& L;
    int32_t& N;
};

} // namespace

int32_t TXyzObj0::VyberBody(bool Pridej, bool JenBodPole) {
    if ((Pridej && SelCount() == Count()) || (!Pridej && SelCount() == 0))
        return SelCount();
    if (FSelectRows.Size() < Count() + 1)
        FSelectRows.SetSize(Count() + 1);
    int32_t n = 0;
    {
        TVyberGuard guard(*this, n, JenBodPole ? "Vybírám bodové pole" : "Vybírám body");
        TXyzActPoint& a = *FXyz->ActBod;
        // The control network: no sketch part in 12 digits, the list's own rule in 15.
        auto bodPole = [this](const TCisloBoduKM& cb) {
            return FSezTyp == ss_qy15 ? JeBodPole(cb) : TestPBBP(cb);
        };
        for (First(); !Eof(); Next()) {
            if ((!JenBodPole || bodPole(a.FBod().CbN)) && BodSel->BodInSelA(a, a.FPoznamka)) {
                SetSelectRow(CurRec(), Pridej);
                ++n;
            }
        }
    }
    return SelCount();
}

} // namespace tarvo
