// Point labels and lettering: the point-number and point-height labels in the store's layout, their
// lettered texts, the labelled vertex of a line, and texts and symbols filled from lettering parameters.
#include "store/DWorkObj.h"

#include "store/DWorkObj_Label.h"

#include "foundation/DSysUtil_Compare.h" // TCompareObject
#include "foundation/DSysUtil_Numbers.h" // AngleToInt
#include "foundation/SIGLIB_CodePage.h"  // AnsiToUtf8, Utf8ToAnsi
#include "platform/Format.h"

#include <algorithm>
#include <cstring>

namespace tarvo {

namespace {

constexpr int32_t MaxSetText = 8181;
constexpr uint16_t EFlagText = 0x0002, EFlagKt2 = 0x4000;

// The offsets differ by 6 because the long point number takes 12 bytes and the short one 6.
constexpr size_t PcbPreShort = offsetof(TAbstPcbRec, pre), PcbPreLong = offsetof(TAbstPcbRecN, pre);
constexpr size_t PvbZShort = offsetof(TAbstPvbRec, z), PvbZLong = offsetof(TAbstPvbRecN, z);

} // namespace

bool TElemObj::LongLabel() const {
    // The store's coordinate representation picks the layout, not the type code, so every reader
    // and writer of a label field must ask here first.
    return RepXY() == ss_qy15;
}

// The first 20 bytes of a label, and its number in the store's layout.
void TElemObj::SetPcb0(const TDPoint& p, uint8_t cen, const TCisloBoduKM& cb, double width, double height,
                       double rot, uint8_t fnt) {
    // The header is read before it is changed, so the flag word, which holds the number form or
    // the digit counts, survives a new position or size.
    TAbstLabelHdr h = BodyAt<TAbstLabelHdr>(0);
    h.XYL = Tr().DP_LP(p);
    h.Hmul = SizeToMul(height);
    h.Wmul = SizeToMul(width);
    h.rot = AngleToInt(rot);
    h.fnt = fnt;
    h.cen = cen;
    SetBodyAt(0, h);
    // Without an owner the number is converted by the representation alone. The short layout keeps
    // just the c3 part, so whatever else the number carries is dropped.
    if (LongLabel())
        SetBodyAt(LabelCbOfs, Own ? Own->ToCisloK(cb) : ToCisloK(RepXY(), cb));
    else
        SetBodyAt(LabelCbOfs, cb.c12().c3);
    ComputeDataLen();
    // A rebuilt label is marked with esSize after its length is computed; the setters that
    // overwrite a number or height in place mark esBody.
    ElStat |= esSize;
}

void TElemObj::SetPvb0(const TDPoint& p, uint8_t cen, int32_t z, const TCisloBoduKM& cb, double width,
                       double height, double rot, uint8_t fnt) {
    SetPcb0(p, cen, cb, width, height, rot, fnt);
    SetBodyAt(LongLabel() ? PvbZLong : PvbZShort, z);
}

TCisloBoduKM TElemObj::ToPcbCb() const {
    // The long form is decoded by the owner, so this needs an element with Own set; GetPcbTxt
    // checks that before it calls. The short form has no version byte and gets -1.
    if (LongLabel())
        return Own->ToCislo(BodyAt<TCisloBoduK>(LabelCbOfs));
    return TCisloBoduKM::Of(MakeCisloBoduK(BodyAt<GseTklc>(LabelCbOfs), -1));
}

TCisloBoduKM TElemObj::ToPvbCb() const {
    return ToPcbCb();
}

void TElemObj::SetPcbCb(const TCisloBoduKM& cb) {
    if (LongLabel())
        SetBodyAt(LabelCbOfs, Own ? Own->ToCisloK(cb) : ToCisloK(RepXY(), cb));
    else
        SetBodyAt(LabelCbOfs, cb.c12().c3);
    ElStat |= esBody;
}

int32_t TElemObj::PvbZ() const {
    return BodyAt<int32_t>(LongLabel() ? PvbZLong : PvbZShort);
}

void TElemObj::SetPvbZ(int32_t z) {
    SetBodyAt(LongLabel() ? PvbZLong : PvbZShort, z);
    ElStat |= esBody;
}

std::string TElemObj::PcbPred() const {
    const size_t ofs = LongLabel() ? PcbPreLong : PcbPreShort;
    const char c0 = BodyAt<char>(ofs), c1 = BodyAt<char>(ofs + 1);
    // A zero first byte means no prefix, whatever the second byte holds.
    if (c0 == 0)
        return {};
    std::string s(1, c0);
    if (c1 != 0)
        s += c1;
    return AnsiToUtf8(s);
}

void TElemObj::SetPcbPred(std::string_view utf8) {
    // Conversion comes first because the field holds two ANSI bytes: a letter with a diacritic
    // takes two bytes in UTF-8 but one here. Longer prefixes are cut and shorter ones filled with
    // zero.
    const std::string ansi = Utf8ToAnsi(utf8);
    const size_t ofs = LongLabel() ? PcbPreLong : PcbPreShort;
    SetBodyAt<char>(ofs, ansi.size() > 0 ? ansi[0] : char(0));
    SetBodyAt<char>(ofs + 1, ansi.size() > 1 ? ansi[1] : char(0));
}

void TElemObj::GetPcbTxt(std::string& pred, std::string& text) const {
    pred = PcbPred();
    std::string number;
    if (Own) {
        const TCisloBoduKM cb = ToPcbCb();
        // The values 0 and 3 both fall to the plain point number. Without an owner the text is the
        // prefix alone.
        switch (BodyAt<uint16_t>(offsetof(TAbstLabelHdr, flag)) & 3) {
        case 1:
            number = Own->TiskZpmz_Vcb(cb);
            break;
        case 2:
            number = Own->TiskKU_Zpmz_Vcb(cb);
            break;
        default:
            number = Own->Tisk_Vcb(cb);
        }
    }
    text = pred + number;
}

// Splits the height into parts as the flag word asks. With flag 0x122 and height 305.47 there are
// two decimals, two whole digits and a comma: "305" is cut to "05", then to "5", and the parts
// join as "5,47".
void TElemObj::GetPvbTxt(std::string& whole, std::string& decimal, std::string& sep) const {
    const uint16_t flagv = BodyAt<uint16_t>(offsetof(TAbstLabelHdr, flag));
    const double h = Tr().ToDouble(BodyAt<int32_t>(LongLabel() ? PvbZLong : PvbZShort));
    const int32_t d = flagv & 0x0F, w = (flagv >> 4) & 0x0F;
    decimal.clear();
    if (d > 0) {
        whole = platform::Format("%0.*f", {d, h});
        const size_t dot = whole.find('.');
        if (dot != std::string::npos) {
            decimal = whole.substr(dot + 1);
            whole.resize(dot);
        }
    } else {
        whole = platform::Format("%0.0f", {h});
    }
    if (w > 0 && whole.size() > size_t(w))
        whole.erase(0, whole.size() - size_t(w));
    // At least one character stays, so a height below one keeps its zero.
    while (whole.size() >= 2 && whole[0] == '0')
        whole.erase(0, 1);
    sep.assign(1, (flagv & 0x0100) ? ',' : '.');
}

std::string TElemObj::GetPvbTxt() const {
    std::string whole, decimal, sep;
    GetPvbTxt(whole, decimal, sep);
    return decimal.empty() ? whole : whole + sep + decimal;
}

std::string TElemObj::LabelText() const {
    const uint8_t code = Code();
    if (code == 108 || code == 125) {
        std::string pred, text;
        GetPcbTxt(pred, text);
        return text;
    }
    return code == 109 || code == 119 ? GetPvbTxt() : std::string();
}

// Returns the first vertex whose number matches, or -1 when none does or the type is not one of
// the four line and area types searched. The representation decides which comparison applies.
int32_t TElemObj::FindCbVertex(const TCisloBoduKM& cb) const {
    const uint8_t code = Code();
    if (code != 114 && code != 115 && code != 121 && code != 123)
        return -1;
    const bool m = RepXY() == ss_qy15;
    const TCompareObject& cmp = CompareObjOrStock();
    for (int32_t i = 0, n = nVertex(); i < n; ++i) {
        const TCisloBoduKM v = GetVeCbKM(i);
        if ((m ? cmp.CompCisloBoduM(&v, &cb) : cmp.CompCisloBoduK(&v, &cb)) == 0)
            return i;
    }
    return -1;
}

void TElemObj::SetText1(const TDPoint& p, uint8_t cen, std::string_view utf8, double width, double height,
                        double rot, bool CentKt2, uint8_t fnt) {
    // The text marks are set or cleared; every other flag of the element stays as the caller set it.
    const uint16_t kept = eh().EFlag & uint16_t(~EFlagKt2);
    eh().EFlag = uint16_t(kept | EFlagText | (CentKt2 ? EFlagKt2 : 0));
    // Starting from the stored record keeps the fields not set here, such as the frame byte that
    // SetText writes afterwards.
    TAbstTextRec t = BodyAt<TAbstTextRec>(0);
    t.p.XYL = Tr().DP_LP(p);
    t.p.Hmul = SizeToMul(height);
    t.p.Wmul = SizeToMul(width);
    t.p.rot = AngleToInt(rot);
    t.fnt = fnt;
    t.cen = cen;
    SetBodyAt(0, t);
    std::string ansi = Utf8ToAnsi(utf8);
    // The limit counts ANSI bytes, so it is applied after the conversion; longer text is cut
    // without an error.
    if (ansi.size() > size_t(MaxSetText))
        ansi.resize(size_t(MaxSetText));
    StoreText(reinterpret_cast<const uint8_t*>(ansi.data()), int32_t(ansi.size()));
}

void TElemObj::SetText(const TDPoint& p, const TGdsTxParam& par, std::string_view utf8, double rot, bool CentKt2) {
    SetText1(p, uint8_t(par.fc & 0xFF), utf8, par.mx, par.my, rot, CentKt2, uint8_t(par.fn));
    SetBodyAt<uint8_t>(offsetof(TAbstTextRec, ram), par.TypRam);
}

// Overwrites size, font and symbol number in place; position and rotation stay as they were.
void TElemObj::SetSymPar(const TGdsSymParam1& par) {
    SetBodyAt(offsetof(TAbstPosRec, Hmul), SizeToMul(par.mx));
    SetBodyAt(offsetof(TAbstPosRec, Wmul), SizeToMul(par.my));
    SetBodyAt(offsetof(TAbstSymbRec0, fn), par.fn);
    SetBodyAt(offsetof(TAbstSymbRec0, Znb), par.symb);
}

} // namespace tarvo
