// Element properties: the head, flags and display header, position, size and rotation, symbol and
// text fields, the centroid number parts and the feature description. A setter writes only a
// changed value and marks only then, unless its comment says always.
#include "store/DWorkObj.h"

#include "foundation/DSysUtil_Numbers.h" // AngleToInt
#include "foundation/SIGLIB_CodePage.h"  // AnsiToUtf8, Utf8ToAnsi
#include "store/DWorkObj_Vert.h"

#include <algorithm>
#include <cmath>

namespace tarvo {

namespace {

// Counted in ANSI bytes: SetElTxt cuts after the conversion from UTF-8, and the result fits the
// 16-bit length field at offset 20.
constexpr int32_t MaxTextLen = 8191;

bool IsCentrType(uint8_t code) {
    return code == 116 || code == 122;
}

// The centroid number fields: the flag word at 32 (32 bits in 116, 16 in 122).
constexpr size_t CentrFlagOfs = 32;
// The last digit is the part and the three digits before it the number pod: 1234567 gives 4567, so
// pod 456 and part 7.
constexpr size_t CentrParPodDilOfs = 36; // 116
// The last two digits are zdp and sk, and the digits above them belong to another value that has
// to survive a change: 123421 holds zdp 2 and sk 1.
constexpr size_t CentrKuZdpSkOfs = 40;   // 116
constexpr size_t CentrKuPuvOfs = 44;     // 116
constexpr size_t CentrPSkNOfs = 34;      // 122
// Sixteen bits with the part in the last digit and pod in the rest: 1234 gives pod 123 and part 4.
constexpr size_t CentrPPoOfs = 38;       // 122

const TDataTransfObj& DefaultTr() {
    static const TDataTransfObj tr({0, 0}, rt_cm, false);
    return tr;
}

} // namespace

// An element without an owner, or whose owner has no transformation, still converts coordinates,
// through one shared default object built on first use.
const TDataTransfObj& TElemObj::Tr() const {
    return Own && Own->TrObj ? *Own->TrObj : DefaultTr();
}

TSezTyp TElemObj::RepXY() const {
    return Own ? Own->FRepXY_2 : ss_qyd2;
}

// Head, flags, display header

void TElemObj::SetElOID(int32_t v) {
    if (eh().OID == v)
        return;
    eh().OID = v;
    ElStat |= esHead;
}

// The level is kept twice, in the head and in the index entry, and both have to agree. The byte
// includes bit 0x80, the one SetElKomp switches, so a level given without that bit also clears it.
void TElemObj::SetLvlEl(uint8_t v) {
    if (eh().Lvl == v)
        return;
    eh().Lvl = v;
    ElIdx.eid.Lvl = v;
    ElStat |= esAll;
}

void TElemObj::SetIdfEl(uint16_t v) {
    if (eh().IDF == v)
        return;
    eh().IDF = v;
    ElStat |= esHead;
}

// Deletion is only a bit in the type byte; the type code under it stays, so the element can be
// restored. The new byte is made in the index entry and copied to the head, which keeps the two
// equal.
void TElemObj::SetElDelete(bool v) {
    if (ElDelete() == v)
        return;
    ElIdx.eid.Typ = uint8_t(v ? ElIdx.eid.Typ | TypDeleted : ElIdx.eid.Typ & ~TypDeleted);
    eh().Typ = ElIdx.eid.Typ;
    ElStat |= esAll;
}

void TElemObj::SetElKomp(bool v) {
    if (ElKomp() == v)
        return;
    ElIdx.eid.Lvl = uint8_t(v ? ElIdx.eid.Lvl | 0x80 : ElIdx.eid.Lvl & 0x7F);
    eh().Lvl = uint8_t(v ? eh().Lvl | 0x80 : eh().Lvl & 0x7F);
    ElStat |= esAll;
}

// The mask may hold several bits; they are switched together, and the head is marked when at least
// one of them really changed.
void TElemObj::SetEFlagBit(uint16_t bit, bool on) {
    const uint16_t f = uint16_t(on ? eh().EFlag | bit : eh().EFlag & ~bit);
    if (f == eh().EFlag)
        return;
    eh().EFlag = f;
    ElStat |= esHead;
}

void TElemObj::SetColEl(uint8_t v) {
    if (dh().PenC == v)
        return;
    dh().PenC = v;
    ElStat |= esAll;
}

void TElemObj::SetFColEl(uint8_t v) {
    if (dh().BruC == v)
        return;
    dh().BruC = v;
    ElStat |= esAll;
}

// The fill is the low byte of the 16-bit BruS, and the high byte is preserved: 0x1203 with fill 5
// becomes 0x1205.
void TElemObj::SetFillEl(uint8_t v) {
    if (FillEl() == v)
        return;
    dh().BruS = uint16_t((dh().BruS & 0xFF00) | v);
    ElStat |= esAll;
}

// For a line with at least one vertex the weight is that of vertex 0, which may differ from the
// header's; other elements and unreadable bodies fall back to the header. The const_cast only
// suits the view's parameter, as nothing is written through it here.
uint8_t TElemObj::GetLinePenW0() const {
    TLineBodyView v;
    if (IsLineType(TypeCode(eh().Typ)) &&
        ViewLineBody(const_cast<uint8_t*>(FPel.get()) + ElemHeadLen, BodyAvail(), PlHdrLen(), v) && v.n > 0)
        return v.Vert(0)[VertPenWOfs];
    return dh().PenW;
}

// The head's own length is not enough, since the buffer may hold less than it claims: with DLen
// 500 and 300 bytes behind the head the result is 300. It can be negative for a buffer shorter
// than a head.
int64_t TElemObj::BodyAvail() const {
    return std::min<int64_t>(eh().DLen, FDatLen_ - ElemHeadLen);
}

namespace {

// A vertex's line type follows the header's 16-bit style (as its low byte), its weight the header's
// weight; true when either differed.
bool VertToDHdr(uint8_t* vert, const TDispHdr& v) {
    const bool changed = vert[VertPenSOfs] != v.PenS || vert[VertPenWOfs] != v.PenW;
    vert[VertPenSOfs] = uint8_t(v.PenS);
    vert[VertPenWOfs] = v.PenW;
    return changed;
}

} // namespace

// Works on the vertices alone and leaves the element's own header and change marks to the caller.
// The result speaks of vertices only: an area whose ring headers were rewritten but whose vertices
// already matched gives false.
bool TElemObj::VerticesToDHdr(const TDispHdr& v) {
    const uint8_t code = TypeCode(eh().Typ);
    uint8_t* body = ed();
    const int64_t avail = BodyAvail();
    bool changed = false;
    TLineBodyView line;
    if (IsLineType(code)) {
        if (ViewLineBody(body, avail, PlHdrLen(), line))
            for (int32_t i = 0; i < line.n; ++i)
                changed |= VertToDHdr(line.Vert(i), v);
        return changed;
    }
    // An area's body holds rings, each a record with its own head, display header and line body.
    // The walk goes from ring to ring until ArealRingOfs answers with a negative offset.
    const TArealLayout l = ArealLayoutOf(code, body, avail);
    for (int32_t k = 0;; ++k) {
        const int64_t at = ArealRingOfs(l, body, avail, k);
        if (at < 0)
            break;
        uint8_t* ring = body + at;
        std::memcpy(ring + sizeof(TElemHdr), &v, sizeof v);
        int32_t dlen;
        // Copied out instead of read through a cast, because a ring may start at an offset that is
        // not aligned for a 32-bit number.
        std::memcpy(&dlen, ring + 24, 4);
        if (ViewLineBody(ring + ElemHeadLen, dlen, PlHdrLen(), line))
            for (int32_t i = 0; i < line.n; ++i)
                changed |= VertToDHdr(line.Vert(i), v);
    }
    return changed;
}

void TElemObj::SetDHdr(const TDispHdr& v) {
    const uint8_t code = TypeCode(eh().Typ);
    if (!IsLineType(code) && !IsArealType(code))
        return;
    // The vertices are written before the header is compared. Were the comparison first, an
    // element with the right header but differing vertices would be left as it is.
    const bool vertChanged = VerticesToDHdr(v);
    if (!vertChanged && dh() == v)
        return;
    dh() = v;
    ElStat |= esAll;
    if (vertChanged)
        ElStat |= esBody;
}

// Unlike SetDHdr this takes every element type and has the owner rewrite the element at once,
// instead of leaving change marks for a later Post. Without an owner the change stays in memory,
// and the result is still true.
bool TElemObj::ChangeDHdr(const TDispHdr& v) {
    const uint8_t code = TypeCode(eh().Typ);
    bool changed = !(dh() == v);
    if (IsLineType(code))
        changed |= VerticesToDHdr(v);
    else if (IsArealType(code))
        VerticesToDHdr(v); // rings follow without counting as a change
    if (!changed)
        return false;
    dh() = v;
    if (Own)
        Own->ReWriteElement_1(*this, true);
    return true;
}

// Position, size, rotation

void TElemObj::SetXYL(const TLPoint& v) {
    SetBodyField(0, v, esGeom);
}

TDPoint TElemObj::XYD() const {
    return Tr().LP_DP(XYL());
}

void TElemObj::SetXYD(const TDPoint& v) {
    SetXYL(Tr().DP_LP(v));
}

double TElemObj::SymbZD() const {
    return Tr().ToDouble(SymbZ());
}

void TElemObj::SetHeight(double v) {
    SetBodyField<uint16_t>(8, SizeToMul(v), esSize);
}

void TElemObj::SetWidth(double v) {
    SetBodyField<uint16_t>(10, SizeToMul(v), esSize);
}

void TElemObj::SetRotS(int32_t v) {
    SetBodyField(12, v, esGeom);
}

void TElemObj::SetRotat(double v) {
    SetRotS(AngleToInt(v));
}

void TElemObj::SetXYTL(const TLPoint& v) {
    SetBodyField(24, v, esGeom);
}

TDPoint TElemObj::XYCTxD() const {
    return Tr().LP_DP(XYTL());
}

void TElemObj::SetXYCTxD(const TDPoint& v) {
    SetXYTL(Tr().DP_LP(v));
}

void TElemObj::SetSymbVel(double size) {
    // One conversion serves both fields, so height and width get exactly the same multiple. Each
    // is still compared by itself, and only the one that differs is written.
    const uint16_t m = SizeToMul(size);
    SetBodyField<uint16_t>(8, m, esSize);
    SetBodyField<uint16_t>(10, m, esSize);
}

// Symbols

void TElemObj::SetSymbFont(uint16_t v) {
    SetBodyField(16, v, esSize);
}

void TElemObj::SetSymb(uint16_t v) {
    SetBodyField(18, v, esSize);
}

void TElemObj::SetSymbAts(uint16_t v) {
    SetBodyField(20, v, esBody);
}

void TElemObj::SetSymbPID(int32_t v) {
    SetBodyField(22, v, esBody);
}

void TElemObj::SetSymbZ(int32_t v) {
    SetBodyField(26, v, esBody);
}

namespace {

// Type 113 has the longer symbol record. The fields from offset 42 on exist only there, so for
// other types their getters return a default and their setters do nothing.
bool IsSymbN(uint8_t typ) {
    return TypeCode(typ) == 113;
}

} // namespace

TKK2Rec TElemObj::SymbKK() const {
    return IsSymbN(eh().Typ) ? BodyAt<TKK2Rec>(42) : TKK2Rec{8, 0};
}

void TElemObj::SetSymbKK(const TKK2Rec& v) {
    if (IsSymbN(eh().Typ))
        SetBodyField(42, v, esSize);
}

uint8_t TElemObj::SymbBatr() const {
    return IsSymbN(eh().Typ) ? BodyAt<uint8_t>(44) : 0;
}

void TElemObj::SetSymbBatr(uint8_t v) {
    if (IsSymbN(eh().Typ))
        SetBodyField(44, v, esSize);
}

int32_t TElemObj::SymbZpol() const {
    return IsSymbN(eh().Typ) ? BodyAt<int32_t>(53) : UndefCoordL;
}

void TElemObj::SetSymbZpol(int32_t v) {
    if (IsSymbN(eh().Typ))
        SetBodyField(53, v, esBody);
}

TLPoint TElemObj::XYLpol() const {
    return IsSymbN(eh().Typ) ? BodyAt<TLPoint>(45) : UndefLPoint;
}

void TElemObj::SetXYLpol(const TLPoint& v) {
    // The status word follows only when the point really changed. A defined Y sets its top bit, so
    // 0x4001 becomes 0xC001; an undefined one clears the two top bits, so 0xC001 becomes 0x0001.
    if (!IsSymbN(eh().Typ) || !SetBodyField(45, v, esGeom))
        return;
    const uint16_t statV = BodyAt<uint16_t>(57);
    SetBodyAt<uint16_t>(57, v.Y != UndefCoordL ? uint16_t(statV | 0x8000) : uint16_t(statV & 0x3FFF));
}

TDPoint TElemObj::XYDpol() const {
    return IsSymbN(eh().Typ) ? Tr().LP_DP(XYLpol()) : UndefDPoint;
}

void TElemObj::SetXYDpol(const TDPoint& v) {
    SetXYLpol(Tr().DP_LP(v));
}

TCisloBoduK TElemObj::SymbCBNK() const {
    if (IsSymbN(eh().Typ))
        return BodyAt<TCisloBoduK>(30);
    TCisloBoduK k;
    // The shorter record stores only the c3 part of a number, so -1 stands for the part it does
    // not have.
    k.Kat = -1;
    k.c3 = BodyAt<GseTklc>(30);
    return k;
}

void TElemObj::SetSymbCBNK(const TCisloBoduK& v) {
    if (IsSymbN(eh().Typ)) {
        TCisloBoduK k = v;
        // Numbers of a 15-digit list carry 10000 in their territory part.
        if (RepXY() == ss_qy15 && k.c3.ku < 10000)
            k.c3.ku = uint16_t(k.c3.ku + 10000);
        SetBodyAt(30, k);
    } else {
        SetBodyAt(30, v.c3);
    }
    ElStat |= esBody;
}

TCisloBoduKM TElemObj::SymbCBN() const {
    if (IsSymbN(eh().Typ))
        return CisloBoduKDleTypu(RepXY(), SymbCBNK());
    return TCisloBoduKM::Of(SymbCBNK());
}

// Written and marked without a comparison, as in SetSymbCBNK. The repository's list type decides
// how the number is packed for type 113; other types keep c3 alone.
void TElemObj::SetSymbCBN(const TCisloBoduKM& v) {
    if (IsSymbN(eh().Typ))
        SetBodyAt(30, ToCisloK(RepXY(), v));
    else
        SetBodyAt(30, v.c12().c3);
    ElStat |= esBody;
}

TAbstSymbRecX TElemObj::SymbRecX() const {
    TAbstSymbRecX r;
    const size_t n = IsSymbN(eh().Typ) ? sizeof(TAbstSymbRec_N) : sizeof(TAbstSymbRec);
    for (size_t i = 0; i < n; ++i)
        r.Raw[i] = BodyAt<uint8_t>(i);
    return r;
}

void TElemObj::SetSymbRecX(const TAbstSymbRecX& v) {
    // The element's type decides how many bytes are taken, so it has to be set before this call.
    // The body pointer is fetched only after SetDataMemL, which may move the buffer.
    const size_t n = IsSymbN(eh().Typ) ? sizeof(TAbstSymbRec_N) : sizeof(TAbstSymbRec);
    SetDataMemL(int32_t(ElemHeadLen + n));
    std::memcpy(ed(), v.Raw, n);
    ElStat |= esSize;
    if (Own)
        Own->RecomputeLimits(*this);
}

TAbstSymbRecM TElemObj::SymbolM() const {
    TAbstSymbRecM m;
    const TAbstSymbRec0 s = BodyAt<TAbstSymbRec0>(0);
    m.XYD = XYD();
    // Stored sizes are whole multiples of 0.02, so 125 reads as 2.5; the rotation is scaled by
    // 1e-8, so 157079633 reads as 1.57079633.
    m.H = s.p.Hmul * 0.02;
    m.W = s.p.Wmul * 0.02;
    m.rotace = s.p.rot * 1e-8;
    m.fn = s.fn;
    m.Znb = s.Znb;
    m.Ats_ = s.Ats_;
    m.Pid = s.Pid;
    m.Z = SymbZD();
    m.cbN = SymbCBN();
    m.KK = SymbKK();
    m.XYDpol = XYDpol();
    const bool n = IsSymbN(eh().Typ);
    m.Zpol = n ? Tr().ToDouble(SymbZpol()) : UndefCoord;
    m.StatV = n ? BodyAt<uint16_t>(57) : 0;
    m.typv = RepXY();
    m.fIDF = eh().IDF;
    return m;
}

// Texts

std::string TElemObj::ElTxt() const {
    // The stored length is cut to the bytes really present behind the fixed text record, so a
    // wrong length cannot lead past the body; nothing left gives an empty string.
    const int64_t len = std::min<int64_t>(BodyAt<uint16_t>(20), BodyAvail() - int64_t(sizeof(TAbstTextRec)));
    if (len <= 0)
        return {};
    return AnsiToUtf8(std::string_view(reinterpret_cast<const char*>(FPel.get()) + ElemHeadLen +
                                           sizeof(TAbstTextRec),
                                       size_t(len)));
}

void TElemObj::SetElTxt(std::string_view utf8) {
    if (utf8 == ElTxt())
        return;
    std::string ansi = Utf8ToAnsi(utf8);
    if (ansi.size() > size_t(MaxTextLen))
        ansi.resize(size_t(MaxTextLen));
    StoreText(reinterpret_cast<const uint8_t*>(ansi.data()), int32_t(ansi.size()));
}

// The count is forced into 0 to 255, so 300 stores 255 bytes and -1 stores an empty text. The
// bytes are taken as they are, without conversion.
void TElemObj::SetElTxt1(int32_t count, const uint8_t* bytes) {
    StoreText(bytes, std::clamp(count, 0, 255));
}

void TElemObj::StoreText(const uint8_t* bytes, int32_t n) {
    // The 64 extra bytes have to cover the fixed text record and the padding behind the text. The
    // length goes in before ComputeDataLen is asked, so that the padding is worked out for the new
    // text.
    SetDataMemL(ElemHeadLen + n + 64);
    SetBodyAt<uint16_t>(20, uint16_t(n));
    uint8_t* tx = ed() + sizeof(TAbstTextRec);
    if (n > 0)
        std::memcpy(tx, bytes, size_t(n));
    // The padding behind the text is zero, as in stored records.
    const int32_t dlen = ComputeDataLen();
    if (dlen > int32_t(sizeof(TAbstTextRec)) + n)
        std::memset(tx + n, 0, size_t(dlen - int32_t(sizeof(TAbstTextRec)) - n));
    ElStat |= esSize;
}

void TElemObj::SetLabelFlag(uint16_t v) {
    // These sixteen bits span the bytes at 18 and 19 that SetElTxRam and SetElTxSpace write
    // singly, so setting one view changes the other.
    SetBodyField<uint16_t>(18, v, esBody);
}

void TElemObj::SetElFont(uint8_t v) {
    SetBodyField(16, v, esSize);
}

void TElemObj::SetElTxCentr(uint8_t v) {
    SetBodyField(17, v, esSize);
}

void TElemObj::SetElTxRam(uint8_t v) {
    SetBodyField(18, v, esSize);
}

void TElemObj::SetElTxSpace(int32_t v) {
    // The field is one signed byte, so the spacing has to lie between -128 and 127.
    SetBodyField(19, int8_t(v), esSize);
}

// Centroid number parts

bool TElemObj::IsCentrNumeric() const {
    return IsCentrType(TypeCode(eh().Typ)) && !(BodyAt<uint16_t>(CentrFlagOfs) & pcText);
}

// Type 122 stores the code itself. Type 116 has no field for it, so it is put together from the
// digits zdp and sk and the value at CentrKuPuvOfs; SetParcSkup has to keep these three in step.
int32_t TElemObj::GetParcSkup() const {
    if (!IsCentrNumeric())
        return 0;
    if (TypeCode(eh().Typ) == 122)
        return BodyAt<uint8_t>(CentrPSkNOfs);
    const int32_t zdpSk = BodyAt<int32_t>(CentrKuZdpSkOfs) % 100;
    return ParcTypeCode(uint8_t(zdpSk / 10), uint8_t(zdpSk % 10), BodyAt<int32_t>(CentrKuPuvOfs), false);
}

void TElemObj::SetParcSkup(int32_t code) {
    if (!IsCentrNumeric() || code == GetParcSkup())
        return;
    if (TypeCode(eh().Typ) == 122) {
        SetBodyAt<uint8_t>(CentrPSkNOfs, uint8_t(code));
    } else {
        const int32_t kuZdpSk = BodyAt<int32_t>(CentrKuZdpSkOfs);
        // The old digits go in as starting values and only the last two places are replaced:
        // 123421 with new zdp 1 and sk 0 becomes 123410.
        int32_t zdp = kuZdpSk % 100 / 10, sk = kuZdpSk % 10;
        ParcTypeToZdpSkI(code, zdp, sk);
        SetBodyAt<int32_t>(CentrKuZdpSkOfs, kuZdpSk / 100 * 100 + zdp * 10 + sk);
        const int32_t kuPuv = BodyAt<int32_t>(CentrKuPuvOfs);
        // Codes below 8 go with a zero here, and codes from 8 on with a nonzero value. A value
        // already present is kept, and -1 fills the place until SetKu_Puvod gives a real one.
        if (code < 8)
            SetBodyAt<int32_t>(CentrKuPuvOfs, 0);
        else if (kuPuv == 0)
            SetBodyAt<int32_t>(CentrKuPuvOfs, -1);
    }
    ElStat |= esBody;
}

int32_t TElemObj::GetKu_Puvod() const {
    switch (TypeCode(eh().Typ)) {
    case 116:
        return BodyAt<int32_t>(CentrKuPuvOfs);
    case 122:
        return GetElAtrI32(atKuPuvod, 0);
    default:
        return 0;
    }
}

// Type 122 accepts the value only while its code is 8 or more, so SetParcSkup has to come first
// when both are set.
void TElemObj::SetKu_Puvod(int32_t code) {
    const uint8_t t = TypeCode(eh().Typ);
    if (t == 116) {
        SetBodyField(CentrKuPuvOfs, code, esBody);
    } else if (t == 122 && IsCentrNumeric() && BodyAt<uint8_t>(CentrPSkNOfs) >= 8 && GetKu_Puvod() != code) {
        AddElAtrI32(atKuPuvod, code);
        ElStat |= esBody;
    }
}

bool TElemObj::ClearKu_Puvod() {
    if (GetKu_Puvod() == 0)
        return false;
    // Type 122 is cleared directly in the attribute, because SetKu_Puvod refuses elements whose
    // code is below 8.
    if (TypeCode(eh().Typ) == 122) {
        AddElAtrI32(atKuPuvod, 0);
        ElStat |= esBody;
    } else {
        SetKu_Puvod(0);
    }
    return GetKu_Puvod() == 0;
}

// Derives the two flags from the number itself, so that they say whether pod and part are nonzero.
// The result is true only when the stored flags had to change.
bool TElemObj::TestCentrFlag() {
    if (!IsCentrNumeric())
        return false;
    int32_t pod = 0, dil = 0;
    if (TypeCode(eh().Typ) == 116) {
        const int32_t x = BodyAt<int32_t>(CentrParPodDilOfs) % 10000;
        pod = x / 10;
        dil = x % 10;
    } else {
        const uint16_t ppo = BodyAt<uint16_t>(CentrPPoOfs);
        pod = ppo / 10;
        dil = ppo % 10;
    }
    const uint16_t old = BodyAt<uint16_t>(CentrFlagOfs);
    uint16_t f = uint16_t(pod != 0 ? old | pcPod : old & ~pcPod);
    f = uint16_t(dil != 0 ? f | pcDil : f & ~pcDil);
    return SetBodyField(CentrFlagOfs, f, esBody);
}

void TElemObj::SetCentrDil(int32_t part) {
    if (!IsCentrNumeric())
        return;
    if (TypeCode(eh().Typ) == 116) {
        const int32_t x = BodyAt<int32_t>(CentrParPodDilOfs);
        if (x % 10 == part)
            return;
        // Only the last digit is exchanged, so 4567 with part 2 becomes 4562. The part has to be 0
        // to 9, or it would spill into pod.
        SetBodyAt<int32_t>(CentrParPodDilOfs, x - x % 10 + part);
    } else {
        const uint16_t ppo = BodyAt<uint16_t>(CentrPPoOfs);
        if (ppo % 10 == part)
            return;
        SetBodyAt<uint16_t>(CentrPPoOfs, uint16_t(ppo - ppo % 10 + part));
    }
    const uint16_t f = BodyAt<uint16_t>(CentrFlagOfs);
    SetBodyAt<uint16_t>(CentrFlagOfs, uint16_t(part != 0 ? f | pcDil : f & ~pcDil));
    ElStat |= esBody;
}

// Feature description

void TElemObj::GetFeatRec0(TAnalFeatRecA& r) const {
    r = TAnalFeatRecA{};
    r.IDF = eh().IDF;
    r.FeaID.Typ = ElFeat.Typ;
    r.FeaID.dh = dh();
    r.FeaID.Lvl = eh().Lvl;
    r.Name = ElFeat.Name;
    switch (TypeCode(eh().Typ)) {
    case 17:
        r.FeaID.fn = ElFont();
        break;
    case 113:
    case 120:
        r.FeaID.fn = SymbFont();
        r.FeaID.Znb = Symb();
        break;
    case 116:
        r.PrVerze = FCentrVerze;
        break;
    default:
        break;
    }
}

uint8_t TElemObj::StoreFeatTyp() {
    if (!Own)
        return ElFeat.Typ;
    // The feature type comes from the store's table, at the price of moving the store's current
    // feature to this element's.
    Own->SetaIDF(eh().IDF);
    return Own->aFeat().Typ;
}

void TElemObj::GetFeatId(int32_t i, int32_t& n, TLyxFeatId& id) {
    id = TLyxFeatId{};
    id.Lvl = eh().Lvl;
    id.dh = dh();
    n = 1;
    const uint8_t code = TypeCode(eh().Typ);
    switch (code) {
    case 6:
    case 111:
        id.Typ = StoreFeatTyp();
        break;
    case 115:
    case 121:
        id.Typ = Fea_Line;
        break;
    case 17:
        id.Typ = Fea_Text;
        id.fn = ElFont();
        return;
    case 33:
    case 112:
        id.Typ = Fea_Dim;
        return;
    case 108:
    case 125:
        id.Typ = Fea_Pcb;
        return;
    case 109:
    case 119:
        id.Typ = Fea_Pvb;
        return;
    case 110:
    case 117:
        id.Typ = Fea_NaznacMer;
        return;
    case 113:
    case 120:
        id.Typ = Fea_Point;
        id.fn = SymbFont();
        id.Znb = Symb();
        return;
    case 114:
    case 123:
        id.Typ = StoreFeatTyp() == Fea_Fill ? Fea_Fill : Fea_Area;
        return;
    case 116:
    case 122:
        id.Typ = Fea_Centr;
        return;
    case 118:
        id.Typ = Fea_Sraf;
        return;
    default:
        id.Typ = Fea_None;
        return;
    }
    // Lines: one run per vertex style that differs from vertex 0's.
    TLineBodyView v;
    // The types that returned above have one identity whatever i is. A line without a readable
    // vertex has none, hence n becomes 0.
    if (!ViewLineBody(ed(), BodyAvail(), PlHdrLen(), v) || v.n == 0) {
        n = 0;
        return;
    }
    const uint16_t style0 = v.StyleWord(0);
    n = 1;
    // Vertices are counted one by one, and equal neighbours are not merged: styles 5, 5, 7, 5, 7
    // give n = 3, where run 0 is vertex 0, run 1 vertex 2 and run 2 vertex 4.
    for (int32_t k = 1; k < v.n; ++k)
        n += v.StyleWord(k) != style0;
    const uint8_t* run = nullptr;
    if (i == 0) {
        run = v.Vert(0);
    } else if (i > 0 && i < n) {
        int32_t seen = 0;
        for (int32_t k = 1; k < v.n && v.Vert(k)[VertGeoOfs] <= 1; ++k)
            if (v.StyleWord(k) != style0 && ++seen == i) {
                run = v.Vert(k);
                break;
            }
    }
    // When no vertex was found for i, the identity keeps the style and weight of the element's
    // header.
    if (run) {
        id.dh.PenS = run[VertPenSOfs];
        id.dh.PenW = run[VertPenWOfs];
    }
}

} // namespace tarvo
