/*
 * Holds the common base of the coordinate lists' record stores, the current point they share, and
 * the point clipboard. InitHdr has to run first: it fills the header, creates the current point
 * and sets up the converter on which every change between world coordinates and stored integers
 * depends. The reading and writing methods here only report failure, while the limits, number and
 * conversion methods work from the header and the list type. Point numbers pass between a 12-digit
 * and a 15-digit form according to that type.
 */
#include "pointlists/SezXYZ0.h"

#include "foundation/DContexts.h"
#include "foundation/DSysUtil_Compare.h" // CompareObj
#include "foundation/DSysUtil_Errors.h"
#include "foundation/DSysUtil_Numbers.h" // NowDT
#include "foundation/SIGLIB.h"

#include "platform/Path.h"

#include <cstring>

namespace tarvo {

// The module's ports: its context, made on first use; ResetProgramState resets it.
TSezUiPort& SezUi() {
    // The reset is registered once, while the static is being made. The registered function calls
    // SezUi again, so it may run only after this initialisation has finished.
    static TSezUiPort port = (RegisterStateReset([] { SezUi() = {}; }), TSezUiPort{});
    return port;
}

// Clears the whole record, then sets the fields whose empty value is not zero. The undefined
// second position is what other methods test to see that a point has none.
void InitBodrs(TDSezRec_2& Bod) {
    Bod = TDSezRec_2{};
    Bod.RTyp = RTypBod;
    TCisloBoduK cb;
    cb.Kat = -1;
    Bod.CbN.SetC12(cb);
    Bod.yxzp = 1;
    Bod.DT = NowDT();
    Bod.ZapRef = -1;
    Bod.RefPoz = -1;
    Bod.XYpol = UndefDPoint;
    Bod.Zpol = UndefCoord;
}

// Returns 0 for acceptable quality codes, else a mask: 1 no image code, 2 failed simple test, 4
// wrong image code, 8 wrong position code. Only the last two can combine.
uint32_t KontrolaKK(const TDSezRec_2& R, bool Simple) {
    const int o = R.KK.K_O;
    const int p = R.KK.K_P;
    const uint16_t word = R.KK.TpObr();
    if (o == 0)
        return 1;
    if (Simple)
        return word >= 1 && word <= 8 ? 0 : 2;
    if (R.XYpol.X == UndefCoord) // no second position
        return word >= 4 && word <= 8 ? 0 : 4;
    uint32_t result = 0;
    // With both positions present the codes must have opposite signs, one of size 4 to 8 for the
    // image and one of size 1 to 3 for the position. K_O = -5 with K_P = 3 passes; K_O = 3 with
    // K_P = -2 gives 4.
    const bool oOk = o < 0 ? o >= -8 && o <= -4 : o >= 4 && o <= 8;
    const bool pOk = o < 0 ? p >= 1 && p <= 3 : p >= -3 && p <= -1;
    if (!oOk)
        result |= 4;
    if (!pOk)
        result |= 8;
    return result;
}

// Point clipboard

TSezClipboard& SezClipboard() {
    static TSezClipboard port = (RegisterStateReset([] { SezClipboard() = {}; }), TSezClipboard{});
    return port;
}

// The block travels as its raw bytes, so both sides must agree on its exact layout. With a bound
// writer the internal copy is left as it was.
void TSezClipboard::Put(const TLSezClipBRecN& block) {
    std::string bytes(reinterpret_cast<const char*>(&block), sizeof block);
    if (FPut)
        FPut(bytes);
    else
        FHeld = std::move(bytes);
}

bool TSezClipboard::Get(TLSezClipBRecN& block) const {
    const std::optional<std::string> bytes = FGet ? FGet() : FHeld;
    // Anything but a block of exactly the right size is refused, and the caller's block then stays
    // untouched.
    if (!bytes || bytes->size() != sizeof block)
        return false;
    std::memcpy(static_cast<void*>(&block), bytes->data(), sizeof block);
    return true;
}

void TSezClipboard::Bind(TPutBytes put, TGetBytes get) {
    FPut = std::move(put);
    FGet = std::move(get);
}

// After this Put and Get use the internal copy again, which still holds whatever was put there
// before binding.
void TSezClipboard::Unbind() {
    FPut = {};
    FGet = {};
}

// Current point

void TXyzActPoint::SetFBod(const TDSezRec_2& Value) {
    // The two flags are derived from the record's status word, so a point should be replaced
    // through here to keep them in step.
    FBodM = Value;
    FVfk = (Value.BStatS & bsVfk) != 0;
    FBudoucnost = (Value.BStatS & bsBudoucnost) != 0;
}

// True means the point must not be changed. The reason stays in FKec even when nothing is shown,
// and a null Bod means the current point.
bool TXyzActPoint::TestVfkDany(bool PisKec, const TDSezRec_2* Bod) {
    const TDSezRec_2& b = Bod ? *Bod : FBodM;
    FKec.clear();
    // The VFK reason wins if both apply. The second test looks at the low three bits only, so
    // attributes 6 and 14 both match.
    if (b.BStatS & bsVfk)
        FKec = "Bod z VFK nelze modifikovat !";
    else if ((b.atrN & 7) == 6)
        FKec = "Daný bod nelze modifikovat !";
    if (PisKec && !FKec.empty()) {
        if (SezUi().Beep)
            SezUi().Beep();
        if (SezUi().ShowMessageCentred)
            SezUi().ShowMessageCentred(FKec);
    }
    return !FKec.empty();
}

void TXyzActPoint::SetCbKM(const TCisloBoduK& Value) {
    // Without an owner the number is kept in the 12-digit form.
    FBodM.CbN =
        FOwn && FOwn->TypSez == tse_XY15 ? TCisloBoduKM::Of(CisloBoduKNaM(Value)) : TCisloBoduKM::Of(Value);
}

void TXyzActPoint::ToObjIdentAtr(TObjIdent2& Value) const {
    Value.SetCbN(FBodM.CbN);
}

void TXyzActPoint::ToObjVert(TSelObjVert_2& result) const {
    result = TSelObjVert_2{};
    result.PID = FDIndex;
    result.aHledPar = 2;
    result.exN.cbN = FBodM.CbN;
    result.exN.KK = FBodM.KK;
    result.exN.batr = FBodM.atrN;
    result.XY = FBodM.XY;
    result.Z = FBodM.Z;
    result.XYpol = FBodM.XYpol;
    result.Zpol = FBodM.Zpol;
    result.StatV = FBodM.BStatS1;
    // Only the masked status bits are passed on; the coordinate bit is added regardless, and the
    // top bit tells that the point has a note.
    result.StatQ = static_cast<uint16_t>((FBodM.BStatS & 0x130E) | bsXY);
    if (!FPoznamka.empty())
        result.StatQ |= 0x8000;
}

void DSezToObsBod(const TDSezRec_2& b, bool SPolohou, TObsBodData& result) {
    result.CbN = b.CbN;
    result.KK = b.KK;
    result.BStatS0 = b.BStatS;
    result.BStatS1 = b.BStatS1;
    result.XY[0] = b.XY;
    result.Z[0] = b.Z;
    result.obst = 0;
    result.geom = 0;
    // In obst, 1 stands for a second position, 2 for one that differs from the first, 4 for a
    // positive position code. Positions 0.01 apart with K_P = 3 give 7; coinciding ones with K_P =
    // -3 give 1.
    if (SPolohou && !JeNullDP(b.XYpol)) {
        result.obst = 1;
        result.XY[1] = b.XYpol;
        if (!DPointsNear(TDPoint{b.XY.X, b.XY.Y}, TDPoint{b.XYpol.X, b.XYpol.Y}, 0.0005))
            result.obst |= 2;
        if (b.KK.K_P > 0)
            result.obst |= 4;
        result.Z[1] = b.Zpol;
    } else {
        result.XY[1] = result.XY[0];
    }
}

void TXyzActPoint::GetObsBod(const TDSezRec_2* Bod, TObsBodData& result) const {
    // For other list types the second position is ignored even if the record holds one.
    DSezToObsBod(Bod ? *Bod : FBodM, FOwn && (FOwn->TypSez == tse_XY2 || FOwn->TypSez == tse_XY15), result);
}

void TXyzActPoint::DSezToObjIdent(const TDSezRec_2& Bod, TObjIdent2& ident, int64_t id) {
    ident.IDO4 = id;
    ident.P[0] = Bod.XY;
    ident.P[1] = Bod.XYpol;
    ident.KK = Bod.KK;
    ident.SetCbN(Bod.CbN);
}

// Record store

TXyzData0::~TXyzData0() = default;

void TXyzData0::InitHdr(const std::string&, uint32_t, std::string&, uint8_t& Orez, uint8_t TypCis,
                        const TDPoint& RedXY) {
    FIsClockwise = true;
    FHdr = TDsezHdr{};
    // Starting from an empty rectangle lets the first point define the limits.
    InitDRectEmpty(FHdr.LimD);
    FHdr.TypCis = TypCis;
    FHdr.Orez = Orez;
    FHdr.RedXY = RedXY;
    ActBod = std::make_unique<TXyzActPoint>(this);
    FHdr.FTpObr = 8;
    // Comes last because it reads the rounding, the reduction and the number type set above.
    InitTransf();
}

// Has to be run again whenever those header fields or the axis orientation change, since the
// factors and matrices are kept as copies.
void TXyzData0::InitTransf() {
    // Rounding codes 0 to 3 step on from rt_mm; a larger one falls back to rt_mm itself.
    FRoundType = static_cast<TRoundType>((FHdr.Orez <= 3 ? FHdr.Orez : 0) + rt_mm);
    SetRoundType(FRoundType);
    const TRoundRec& r = RoundTable[FRoundType];
    FRmul = r.Rmul;
    FRdiv = r.Rdiv;
    FRtol = r.RTol;
    // The converter swaps the axes when told clockwise; our own orientation flag means the opposite.
    FTransf = TDataTransfObj(FHdr.RedXY, FRoundType, !FIsClockwise);
    FToWorld = FTransf.ToWorld;
    FFromWorld = FTransf.FromWorld;
    switch (FHdr.TypCis) {
    case 3:
    case 5:
    case 7:
        FDelCb = 12;
        break;
    case 8:
        FDelCb = 15;
        break;
    default:
        FDelCb = 10;
    }
    if (FHdr.FTpObr == 0)
        FHdr.FTpObr = 8;
}

bool TXyzData0::ModifyNGraf(int32_t, int32_t) {
    return false;
}

bool TXyzData0::ReadBodA(TXyzActPoint& Bod, int32_t) {
    // Cleared even on failure, so that no note of an earlier point is left behind.
    Bod.FPoznamka.clear();
    return false;
}

bool TXyzData0::ReadBod(TLSezRec_2&, TDSezRec_2&, std::string& Poznamka, int32_t) {
    Poznamka.clear();
    return false;
}

bool TXyzData0::WriteBod(const TDSezRec_2&, int32_t) {
    return false;
}

int32_t TXyzData0::AddBod(const TDSezRec_2&) {
    return -1;
}

bool TXyzData0::DelBod(int32_t) {
    return false;
}

// The current point's number is compared in the 12-digit form of the key, also in a 15-digit list.
bool TXyzData0::TstActKey(const TCisloBoduK& Cb) {
    // Index -1 means there is no current point, and then no number matches.
    if (!ActBod || ActBod->FDIndex == -1)
        return false;
    TCisloBoduK k;
    ToCisloK(ActBod->FBod().CbN, k);
    return CbCompare(k, Cb) == 0;
}

CompareType TXyzData0::CbCompareKM(const TCisloBoduKM& p1, const TCisloBoduKM& p2) const {
    if (TypSez == tse_XY15) {
        const TCisloBoduM a = p1.c15();
        const TCisloBoduM b = p2.c15();
        return CompareCtx().CompareObj->CompCisloBoduM(&a, &b);
    }
    return CbCompare(p1.c12(), p2.c12());
}

CompareType TXyzData0::CbCompare(const TCisloBoduK& p1, const TCisloBoduK& p2) const {
    return CompareCtx().CompareObj->CompCb4(&p1.c3, &p2.c3);
}

bool TXyzData0::RewriteBod(const TDSezRec_2&, const TCisloBoduKM*) {
    return false;
}

// True tells the caller that the limits have grown.
bool TXyzData0::ExtendLim(TDPoint p) {
    if (DPointInDRect(p, FHdr.LimD))
        return false;
    DRectIncludePt(p, FHdr.LimD);
    return true;
}

// Rebuilds the limits from nothing, which is the way they can shrink, as ExtendLim only widens
// them.
void TXyzData0::LimRecalc() {
    InitDRectEmpty(FHdr.LimD);
    TLSezRec_2 L;
    TDSezRec_2 B;
    std::string note;
    for (int32_t i = 1, n = GetCount(); i <= n; ++i) {
        if (!ReadBod(L, B, note, i) || JeSmazany(B.RTyp))
            continue;
        const TDPoint xy = B.XY;
        const TDPoint pol = B.XYpol;
        DRectIncludePt(xy, FHdr.LimD);
        // An undefined second position must stay out, or its marker value would stretch the
        // limits.
        if (!JeNullDP(pol))
            DRectIncludePt(pol, FHdr.LimD);
    }
    // The flag lets a caller recalculate without the header being written here.
    if (!(Fstat & fsInLimRecalc))
        WriteFHdr();
}

double TXyzData0::ToDouble(int32_t Value) const {
    return FTransf.ToDouble(Value);
}

int32_t TXyzData0::ToLong(double Value) const {
    return FTransf.ToLong(Value);
}

TLPoint TXyzData0::DP_LP(TDPoint world) const {
    return FTransf.DP_LP(world);
}

TDPoint TXyzData0::LP_DP(TLPoint L) const {
    return FTransf.LP_DP(L);
}

void TXyzData0::DSezToLSez(const TDSezRec_2& Bod, TLSezRec_2& L) const {
    // Copied first, because the status set below must override what the head brings.
    CopySezHead(Bod, L);
    L.XY = DP_LP(Bod.XY);
    L.Z = ToLong(Bod.Z);
    // The bit bs1Pol records that a second position exists. Without one the whole status byte is
    // cleared and the undefined marker is stored directly, bypassing the conversion.
    if (!JeNullDP(Bod.XYpol)) {
        L.XYpol = DP_LP(Bod.XYpol);
        L.BStatS1 = Bod.BStatS1 | bs1Pol;
    } else {
        L.XYpol = UndefLPoint;
        L.BStatS1 = 0;
    }
    L.ZPol = ToLong(Bod.Zpol);
}

void TXyzData0::ToCislo(const TCisloBoduK& K, TCisloBoduKM& KM) const {
    KM = TypSez == tse_XY15 ? TCisloBoduKM::Of(CisloBoduKNaM(K)) : TCisloBoduKM::Of(K);
}

// The reverse of ToCislo; both depend on the list type, so a number must be converted by the list
// it belongs to.
void TXyzData0::ToCisloK(const TCisloBoduKM& KM, TCisloBoduK& K) const {
    K = TypSez == tse_XY15 ? CisloBoduMNaK(KM.c15()) : KM.c12();
}

bool TXyzData0::KuNotNull(const TCisloBoduKM& Cb) {
    return Cb.c12().c3.ku != 0;
}

// Returns 0 for a valid number, else a mask of all faults found. In a 12-digit list first parts
// 1230, 1231 and 12340 give 0, 1024 (unless CB_JinyOkres is set) and 512, provided the other parts
// are in range.
uint16_t TXyzData0::TestCisloBodu(const TCisloBoduKM& Cb) const {
    TCisloBoduK k;
    ToCisloK(Cb, k);
    const uint32_t w0 = k.c3.ku, w1 = k.c3.na, w2 = k.c3.bo;
    uint16_t r = 0;
    // A first part ending in 0009 skips the range tests and needs only a nonzero middle part.
    if (w0 % 10000 == 9) {
        if (w1 == 0)
            r |= 16;
    } else {
        if (FDelCb == 12) {
            if (w0 % 10 != 0 && !CB_JinyOkres)
                r |= 1024;
            if (w0 / 10 == 0)
                r |= 256;
            if (w0 / 10 > 999)
                r |= 512;
        } else if (FDelCb != 15) {
            if (w0 < 10)
                r |= 256;
            if (w0 > 99)
                r |= 512;
        }
    }
    if (w1 > 9999)
        r |= 32;
    if (w2 == 0)
        r |= 1;
    if (w2 > 9999)
        r |= 2;
    return r;
}

void TXyzData0::PlnCislo2(const std::string& CB, int32_t ku_kod, TCisloBoduK& Value) const {
    const TCisloBoduKey key = StrToCisloBoduKey2(CB);
    // The territory code is used only with header version 3; otherwise -1 marks it as not given.
    Value.Kat = FHdr.Verze == 3 ? ku_kod : -1;
    Value.c3 = {key.Part1, key.Part2, key.Part3};
    Value.ver = 0;
}

void TXyzData0::GseToDSezRec(const GseTklc& cb, const GseRec& bo, bool KatNula, TDSezRec_2& Bod) {
    Bod = TDSezRec_2{};
    Bod.RTyp = RTypBod;
    // Three bits cannot hold 8, so a stored 0 is read as code 8.
    Bod.KK.K_O = static_cast<int8_t>((bo.tp & 7) == 0 ? 8 : bo.tp & 7);
    Bod.yxzp = bo.yxzp;
    Bod.atrN = bo.atrb & ~8;
    Bod.znb = bo.znb;
    Bod.CbN.SetC12(MakeCisloBoduK(cb, KatNula ? 0 : -1));
    // Stored integers are thousandths: 1234567 becomes 1234.567.
    Bod.XY = {bo.Xs * 0.001, bo.Ys * 0.001};
    Bod.Z = bo.Zs * 0.001;
    Bod.XYpol = UndefDPoint;
    Bod.Zpol = UndefCoord;
    Bod.ZapRef = -1;
    Bod.RefPoz = -1;
    Bod.DT = NowDT();
    Bod.BStatS = bo.yxzp > 15 ? 14 : 6;
}

void TXyzData0::GseToActBod(const GseTklc& cb, const GseRec& bo, bool KatNula) {
    TDSezRec_2 b;
    GseToDSezRec(cb, bo, KatNula, b);
    // Passing through SetFBod also refreshes the flags derived from the status; ActBod must
    // already exist.
    ActBod->SetFBod(b);
}

} // namespace tarvo
