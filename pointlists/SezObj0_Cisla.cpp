// Point numbers of a list: their parts, text forms, parsing, numbering and the checks of number fields.
#include "pointlists/SezObj0.h"

#include "foundation/DSysUtil_Errors.h" // ErrNemaSkup
#include "foundation/DSysUtil_Text.h"   // PadLeftW, TrimS
#include "foundation/PrehledKU.h"
#include "pointlists/SkcEdit.h"
#include "platform/Format.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>

namespace tarvo {

using platform::Format;

namespace {

// The run-time's integer conversion: 0, or the 1-based position of the first character that does not
// belong to the number.
int32_t ValCode(std::string_view s, int32_t& v) {
    // v stays 0 on every failure, so a caller that ignores the result reads a zero. Leading blanks
    // and one sign are accepted, trailing blanks are not. "12a" gives 3, and an empty text gives
    // 1.
    v = 0;
    size_t i = s.find_first_not_of(' ');
    if (i == std::string_view::npos)
        return static_cast<int32_t>(s.size()) + 1;
    bool neg = false;
    if (s[i] == '+' || s[i] == '-')
        neg = s[i++] == '-';
    if (i == s.size())
        return static_cast<int32_t>(i) + 1;
    int64_t n = 0;
    for (; i < s.size(); ++i) {
        if (s[i] < '0' || s[i] > '9')
            return static_cast<int32_t>(i) + 1;
        n = n * 10 + (s[i] - '0');
        // The limit is tested after each digit, so n cannot overflow its 64 bits however long the
        // text is. It applies before the sign, so -2147483648 is refused as well. The position
        // returned is that of the digit that went over.
        if (n > 2147483647)
            return static_cast<int32_t>(i) + 1;
    }
    v = static_cast<int32_t>(neg ? -n : n);
    return 0;
}

// Pads on the left and never cuts: "12" to four places is "0012", while a longer text comes back
// whole. The parsers rely on this to slice a number at fixed places.
std::string Zeros(std::string_view s, size_t n) {
    return s.size() >= n ? std::string(s) : std::string(n - s.size(), '0') + std::string(s);
}

// Stricter than ValCode, which would also take a sign or leading blanks. An empty text is refused,
// because all_of alone would accept it.
bool Cislice(std::string_view s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Numberings with a version suffix print it unless only main numbers are shown.
bool SVerzi(uint8_t TypCis) {
    return TypCis == 4 || TypCis == 5 || TypCis == 6 || TypCis == 7;
}

} // namespace

// Lengths and masks of number fields

int32_t TXyzObj0::CbMaxLength() {
    // The longer lengths add a dot and three version digits: 10 + 4 = 14 and 12 + 4 = 16. They
    // apply only while versions are shown, so the length can change with GetJenIdx_0 and should
    // not be cached.
    switch (FTypCis) {
    case 2:
    case 3:
        return 12;
    case 5:
    case 7:
        return GetJenIdx_0() ? 12 : 16;
    case 8:
        return 15;
    case 4:
    case 6:
        return GetJenIdx_0() ? 10 : 14;
    default:
        return 10;
    }
}

std::string TXyzObj0::CbPictureMask() {
    const int32_t n = CbMaxLength();
    switch (n) {
    case 14:
        return "9999999999.999";
    case 16:
        return "999999999999.999";
    default:
        return std::string(static_cast<size_t>(n), '9');
    }
}

// The field length without the four point digits: 12 - 4 = 8, 15 - 4 = 11 and 10 - 4 = 6. A
// version suffix does not count here.
int32_t TXyzObj0::SkcMaxLength() const {
    switch (FTypCis) {
    case 2:
    case 3:
    case 5:
    case 7:
        return 8;
    case 8:
        return 11;
    default:
        return 6;
    }
}

// Forms and parts

TCisloBoduKM TXyzObj0::ToCislo(int32_t Kat, int32_t aKu, int32_t aZpmz, int32_t aCb) const {
    // The 12-digit form keeps the sketch in 16 bits, the 15-digit form takes it as a full integer.
    if (FSezTyp == ss_qy15)
        return TCisloBoduKM::Of(MakeCisloBoduM(Kat, static_cast<uint16_t>(aKu), aZpmz, static_cast<uint16_t>(aCb)));
    return TCisloBoduKM::Of(MakeCisloBoduM2(Kat, static_cast<uint16_t>(aKu), static_cast<uint16_t>(aZpmz),
                                            static_cast<uint16_t>(aCb), 0));
}

TCisloBoduKM TXyzObj0::ToCislo(const TCisloBoduK& Cb) const {
    return FSezTyp == ss_qy15 ? TCisloBoduKM::Of(CisloBoduKNaM(Cb)) : TCisloBoduKM::Of(Cb);
}

TCisloBoduKM TXyzObj0::ToCislo(const TCisloBoduM& Cb) const {
    return FSezTyp == ss_qy15 ? TCisloBoduKM::Of(Cb) : TCisloBoduKM::Of(CisloBoduMNaK(Cb));
}

TCisloBoduK TXyzObj0::ToCisloK(const TCisloBoduKM& Cb) const {
    return FSezTyp == ss_qy15 ? CisloBoduMNaK(Cb.c15()) : Cb.c12();
}

TCisloBoduK TXyzObj0::ToCisloK(const TCisloBoduM& Cb) {
    return CisloBoduMNaK(Cb);
}

int32_t TXyzObj0::GetKat(const TCisloBoduKM& Cb) const {
    return FSezTyp == ss_qy15 ? Cb.c15().Kat : Cb.c12().c3.ku;
}

int32_t TXyzObj0::GetZpmz(const TCisloBoduKM& Cb) const {
    return FSezTyp == ss_qy15 ? Cb.c15().Zpmz() : Cb.c12().c3.na;
}

uint16_t TXyzObj0::GetVcb(const TCisloBoduKM& Cb) const {
    return FSezTyp == ss_qy15 ? Cb.c15().vcb : Cb.c12().c3.bo;
}

// In the 15-digit form only Kat changes and Kup keeps its value, so TestTrigas, which reads Kup,
// does not follow this call. In the 12-digit form the value is cut to 16 bits.
void TXyzObj0::SetKat(TCisloBoduKM& Cb, int32_t Value) const {
    if (FSezTyp == ss_qy15) {
        TCisloBoduM m = Cb.c15();
        m.Kat = Value;
        Cb.SetC15(m);
    } else {
        TCisloBoduK k = Cb.c12();
        k.c3.ku = static_cast<uint16_t>(Value);
        Cb.SetC12(k);
    }
}

void TXyzObj0::SetZpmz(TCisloBoduKM& Cb, int32_t Value) const {
    if (FSezTyp == ss_qy15) {
        TCisloBoduM m = Cb.c15();
        m.SetZpmz(Value);
        Cb.SetC15(m);
    } else {
        TCisloBoduK k = Cb.c12();
        k.c3.na = static_cast<uint16_t>(Value);
        Cb.SetC12(k);
    }
}

void TXyzObj0::SetVcb(TCisloBoduKM& Cb, uint16_t Value) const {
    if (FSezTyp == ss_qy15) {
        TCisloBoduM m = Cb.c15();
        m.vcb = Value;
        Cb.SetC15(m);
    } else {
        TCisloBoduK k = Cb.c12();
        k.c3.bo = Value;
        Cb.SetC12(k);
    }
}

// Gives the first point of the number's group. The version is cleared too, otherwise a 12-digit
// result would still name a version of point 1 and not the main number.
void TXyzObj0::SetVcbKM_1(TCisloBoduKM& Cb) const {
    SetVcb(Cb, 1);
    if (FSezTyp != ss_qy15) {
        TCisloBoduK k = Cb.c12();
        k.ver = 0;
        Cb.SetC12(k);
    }
}

bool TXyzObj0::JeBodPole(const TCisloBoduKM& Cb) {
    return FSezTyp == ss_qy15 ? JeBodPoleM(Cb.c15()) : JeBodPoleK(Cb.c12());
}

bool TXyzObj0::TestTrigas(const TCisloBoduKM& Cb) const {
    // The remainder makes 10009 count as 9, so a territory part raised by 10000 is recognised too.
    return FSezTyp == ss_qy15 ? Cb.c15().Kup == 9 : Cb.c12().c3.ku % 10000 == 9;
}

int32_t TXyzObj0::TestCisla(const TCisloBoduKM& Cb) const {
    if (FSezTyp == ss_qy15) {
        const TCisloBoduM m = Cb.c15();
        return (m.vcb != 0 ? 1 : 0) | (m.Zpmz() >= 0 ? 2 : 0) | (m.Kat > 0 ? 4 : 0);
    }
    const TCisloBoduK k = Cb.c12();
    // A 12-digit number with territory part 99 and point 0 gives 2 + 4 = 6, which is a group
    // without a point.
    return (k.c3.bo != 0 ? 1 : 0) | 2 | (k.c3.ku >= 1 && k.c3.ku <= 9999 ? 4 : 0);
}

int32_t TXyzObj0::GseTypb(const TCisloBoduKM& cb) const {
    if (FSezTyp != ss_qy15)
        return GseTypbK(cb.c12());
    const TCisloBoduM m = cb.c15();
    // Either field is enough, so a number with only one of the two set to 9 is still control
    // network.
    if (m.Kat == 9 || m.Kup == 9)
        return 1;
    return m.Zpmz() != 0 ? 3 : 2;
}

int32_t TXyzObj0::GseTypbK(const TCisloBoduK& cb) {
    if (cb.c3.ku % 10000 == 9)
        return 1;
    return cb.c3.na != 0 ? 3 : 2;
}

// The larger kind wins: one point with a sketch makes the pair 3, and the result is 1 only when
// both points are control network.
int32_t TXyzObj0::GseTypb2B(const TCisloBoduK& cb1, const TCisloBoduK& cb2) {
    return std::max(GseTypbK(cb1), GseTypbK(cb2));
}

// The number decides before the quality code. Only for other points is the code used: K_P when it
// is set, else K_O, both without their sign.
int32_t TXyzObj0::GetTpVypocty(const TDSezRec_2& bod) const {
    if (TestTrigas(bod.CbN))
        return 1;
    if (TestPBBP(bod.CbN))
        return 3;
    return bod.KK.K_P != 0 ? std::abs(int{bod.KK.K_P}) : std::abs(int{bod.KK.K_O});
}

int64_t TXyzObj0::Predcisli(const TCisloBoduKM& cb) const {
    return FSezTyp == ss_qy15 ? PredcisliM(cb.c15()) : PredcisliK(cb.c12());
}

// Territory part 700 with sketch 123 gives 7000123. The four places kept for the sketch match what
// SkcCustomValidate splits off again.
int64_t TXyzObj0::PredcisliK(const TCisloBoduK& cb) {
    return int64_t{cb.c3.ku} * 10000 + cb.c3.na;
}

// The control network gets the same prefix as in PredcisliK: sketch 12 gives 90012 in both. For
// territory -1 the sketch is subtracted, so sketch 5 gives -100005 and stays clear of the positive
// prefixes. Other prefixes need 64 bits: 600016 with sketch 123 is 60001600123.
int64_t TXyzObj0::PredcisliM(const TCisloBoduM& cb) {
    if (cb.Kup == 9)
        return int64_t{cb.Zpmz()} + 90000;
    if (cb.Kat == -1)
        return -100000 - int64_t{cb.Zpmz()};
    return int64_t{cb.Kat} * 100000 + cb.Zpmz();
}

// cb is untyped, so the caller must pass the structure that fits the numbering: TCisloBoduM for 8,
// TCisloBoduK for the other listed ones. Numbering 3 is not listed and raises as well.
uint16_t TXyzObj0::VlastniCislo(const void* cb) const {
    switch (FTypCis) {
    case 1:
    case 2:
    case 4:
    case 5:
    case 6:
    case 7:
        return static_cast<const TCisloBoduK*>(cb)->c3.bo;
    case 8:
        return static_cast<const TCisloBoduM*>(cb)->vcb;
    default:
        throw ErrNemaSkup("Číslovaní je bez předčíslí");
    }
}

// Parsing

int32_t TXyzObj0::StrToCb(TCisloBoduKM& CbN, const std::string& Value, bool JenTest) {
    // CbN is written back even when r reports an error, so a caller must look at the result before
    // using the number.
    if (FSezTyp == ss_qy15) {
        TCisloBoduM m;
        const int32_t r = StrToCbM(m, Value, JenTest);
        CbN.SetC15(m);
        return r;
    }
    TCisloBoduK k;
    const int32_t r = StrToCbK(k, Value, JenTest);
    CbN.SetC12(k);
    return r;
}

// Pads the typed digits from the left and cuts them into territory, sketch and point, so a short
// text is read from its point number upwards. Parts left out come from the current group.
int32_t TXyzObj0::StrToCbK(TCisloBoduK& CbN, const std::string& Value, bool JenTest) {
    CbN = UndefCisloBoduK;
    const std::string t = TrimS(Value);
    const size_t dot = t.find('.');
    const std::string cislo = t.substr(0, dot);
    const std::string verze = dot == std::string::npos ? std::string() : t.substr(dot + 1);
    // A list of 15 digits also gets 12 here, so this parser can be used with every kind of list.
    const size_t n = FDelCB == 10 ? 10 : 12;
    if (cislo.size() > n)
        return static_cast<int32_t>(cislo.size());
    int32_t v = 0;
    if (!verze.empty()) {
        if (const int32_t e = ValCode(verze, v))
            return e;
        CbN.ver = static_cast<uint16_t>(v);
    }
    const std::string p = Zeros(cislo, n);
    const size_t kuLen = n == 12 ? 4 : 2;
    int32_t ku = 0, na = 0, bo = 0;
    if (const int32_t e = ValCode(std::string_view(p).substr(0, kuLen), ku))
        return e;
    if (const int32_t e = ValCode(std::string_view(p).substr(kuLen, 4), na))
        return e;
    if (const int32_t e = ValCode(std::string_view(p).substr(kuLen + 4, 4), bo))
        return e;
    // In a 12-digit list "25" takes territory and sketch from the group, while "1230025" keeps its
    // sketch 123 and takes only the territory. A typed territory switches the filling off, even
    // when the sketch is 0.
    if (ku == 0) {
        if (na == 0)
            na = FCb4Skup.c3.na;
        ku = FCb4Skup.c3.ku;
    }
    CbN.c3 = {static_cast<uint16_t>(ku), static_cast<uint16_t>(na), static_cast<uint16_t>(bo)};
    // Territory parts 1 to 8 are refused, and so is 0, which remains when the current group has no
    // territory either. An empty text therefore reaches the -3 below only if the group supplies a
    // usable territory.
    if (ku <= 8)
        return 1;
    if (ku > 9) {
        if (n == 12) {
            const bool jinyOkres = FXyz && FXyz->CB_JinyOkres;
            // The test reads the typed digits, not ku: "0700" passes, "0701" fails at position 4
            // unless the store allows other districts. A territory filled in from the group was
            // typed as zeros and so passes.
            if (p[3] != '0' && !(jinyOkres && p[3] >= '0' && p[3] <= '8'))
                return 4;
        } else if (ku > 99) {
            return 1;
        }
    }
    // A number without a point is a group. Taking it changes the list's state, which is why
    // JenTest must skip this block; such a text then counts as success.
    if (!JenTest && bo == 0) {
        if (cislo.empty())
            return -3;
        if (!Cb4ZmSk)
            return -2;
        SetCb4Skup(CbN);
        return -1;
    }
    return 0;
}

int32_t TXyzObj0::StrToCbM(TCisloBoduM& CbN, const std::string& Value, bool JenTest) {
    CbN = UndefCisloBoduM;
    const std::string t = TrimS(Value);
    const size_t n = static_cast<size_t>(FDelCB);
    if (t.size() > n)
        return static_cast<int32_t>(t.size());
    // A number printed for the territory code -1 starts with "-".
    const std::string p = !t.empty() && t[0] == '-' ? "-" + Zeros(std::string_view(t).substr(1), n - 1) : Zeros(t, n);
    // The cuts are fixed: six characters of territory, five of sketch, four of point. They need
    // FDelCB to be 15; with a text shorter than 11 characters, substr would throw.
    const std::string_view ps(p);
    int32_t vcb = 0, zpmz = 0, kat = 0;
    if (const int32_t e = ValCode(ps.substr(11, 4), vcb))
        return e;
    CbN.vcb = static_cast<uint16_t>(vcb);
    // A 9 in the first sketch place marks the control network, and the digits before it are not
    // read. "900120030" pads to 000000900120030, giving sketch 12 and point 30, the layout
    // TiskCisBodM prints. A missing point is -2 here and is not taken as a group.
    if (p[6] == '9') {
        if (ValCode(ps.substr(7, 4), zpmz) == 0) {
            CbN.SetZpmz(zpmz);
            CbN.Kat = 9;
            CbN.Kup = 9;
        }
        return vcb == 0 ? -2 : 0;
    }
    // Both parts are parsed before either error is returned, so a fault in the territory is
    // reported ahead of one in the sketch.
    const int32_t ez = ValCode(ps.substr(6, 5), zpmz);
    const int32_t ek = ValCode(ps.substr(0, 6), kat);
    if (ez != 0 || ek != 0)
        return ek != 0 ? ek : ez;
    CbN.Kat = kat;
    CbN.SetZpmz(zpmz);
    if (vcb != 0) {
        const TCisloBoduM skup = CisloBoduKNaM(FCb4Skup);
        // Point "25" alone takes territory and sketch from the group. "1230025" keeps sketch 123,
        // but its code lies below 600008 and is replaced by the group's; this also happens to a
        // typed code, -1 included.
        if (kat == 0 && zpmz == 0) {
            CbN.Kat = skup.Kat;
            CbN.SetZpmz(skup.Zpmz());
        } else if (kat < 600008) {
            CbN.Kat = skup.Kat;
        }
        // Kup is derived from the final Kat, so this must follow the filling from the group. An
        // order number of 70 gives 700; when the territory is not found, Kup is not set here.
        TPrehledKUPort& ku = PrehledKU();
        if (ku.SetKATUZE(CbN.Kat))
            CbN.Kup = static_cast<uint16_t>(ku.PorCis() * 10);
    }
    if (!JenTest && vcb == 0) {
        if (t.empty())
            return -3;
        if (!Cb4ZmSk)
            return -2;
        // The group is stored in the 12-digit form in every list, hence the conversion.
        SetCb4Skup(CisloBoduMNaK(CbN));
        return -1;
    }
    return 0;
}

// Texts

std::string TXyzObj0::TiskCisBodM(const TCisloBoduM& Value, char) const {
    // Both patterns give 15 characters. Control network sketch 12, point 30 prints as
    // 000000900120030, with the 9 in the place where StrToCbM looks for it. The separator is
    // ignored in this form.
    if (Value.Kat == 9)
        return Format("%7.7d%4.4d%4.4d", {Value.Kat, Value.Zpmz(), int{Value.vcb}});
    return Format("%6.6d%5.5d%4.4d", {Value.Kat, Value.Zpmz(), int{Value.vcb}});
}

std::string TXyzObj0::TiskCisBodK(const TCisloBoduK& Value, char X) {
    const int t = Value.c3.ku, n = Value.c3.na, b = Value.c3.bo, v = Value.ver;
    const std::string x = X ? std::string(1, X) : std::string();
    // The version is left out while only main numbers are shown, in step with the lengths from
    // CbMaxLength.
    const bool verze = SVerzi(FTypCis) && !GetJenIdx_0();
    const char* const suffix = verze ? ".%3.3d" : "";
    // Builds the pattern with the separators as arguments, so an empty x simply joins the parts.
    // Territory 99, sketch 12, point 3 prints as 9900120003, or 99-0012-0003 with '-'. The version
    // argument is passed only when the pattern has a place for it.
    auto tisk = [&](const char* kuPattern) {
        const std::string pat = std::string(kuPattern) + "%s%4.4d%s%4.4d" + suffix;
        return verze ? Format(pat, {t, x, n, x, b, v}) : Format(pat, {t, x, n, x, b});
    };
    switch (FTypCis) {
    case 1:
    case 6:
        return tisk("%2.2d");
    case 2:
    case 7:
        return tisk("%4.4d");
    case 8: {
        if (!X && Value.Kat == -1)
            return Format("%4.4d%4.4d%4.4d", {t, n, b});
        // The last digit of the territory part fills the place between the code and the four
        // sketch digits. Code 600016 with digit 0, sketch 123 and point 25 prints as
        // 600016001230025, again 15 characters.
        const int d = (t > 10000 ? t % 10000 : t) % 10;
        if (Value.Kat > 59999)
            return Format("%d%1.1d%s%4.4d%s%4.4d", {Value.Kat, d, x, n, x, b});
        return Format("%d%s%4.4d%s%4.4d", {d, x, n, x, b});
    }
    default:
        // A numbering without a case gives this marker text and raises nothing, unlike
        // VlastniCislo.
        return "??cb??";
    }
}

std::string TXyzObj0::TiskCisBod(const TCisloBoduKM& Value, char X) {
    return FSezTyp == ss_qy15 ? TiskCisBodM(Value.c15(), X) : TiskCisBodK(Value.c12());
}

std::string TXyzObj0::TiskCisBod(const TCisloBoduKM& Value, const std::string& kec) {
    return TiskCisBod(Value) + kec;
}

std::string TXyzObj0::TiskCisBodK(const TCisloBoduK& Value, const std::string& kec) {
    return TiskCisBodK(Value) + kec;
}

std::string TXyzObj0::TiskCisBodM(const TCisloBoduM& Value, const std::string& kec) const {
    return TiskCisBodM(Value) + kec;
}

std::string TXyzObj0::TiskCisBod12(const TCisloBoduK& Value) {
    // Takes off the 10000 that a territory part may carry: 17000 with sketch 1 and point 1 prints
    // as 700000010001. The territory gets no leading zeros, so the text can be shorter than 12.
    const int t = Value.c3.ku > 10000 ? Value.c3.ku % 10000 : Value.c3.ku;
    return Format("%d%4.4d%4.4d", {t, int{Value.c3.na}, int{Value.c3.bo}});
}

// The argument is in the 12-digit form in every list, as NovCbD is, and is converted only for
// printing.
std::string TXyzObj0::TiskCisBodD(const TCisloBoduK& Value) {
    return FSezTyp == ss_qy15 ? TiskCisBodM(CisloBoduKNaM(Value)) : TiskCisBodK(Value);
}

std::string TXyzObj0::Tisk_Vcb(const TCisloBoduKM& Value) const {
    // 305 prints as 30.5 and 300 as 30 for a control-network point, while any other point 305
    // prints as 305.
    const int v = GetVcb(Value);
    const bool pole = FSezTyp == ss_qy15 ? Value.c15().Kat == 9 : Value.c12().c3.ku % 10000 == 9;
    if (!pole)
        return Format("%d", {v});
    // Control-network points keep tenths in the point number.
    return v % 10 != 0 ? Format("%0.1f", {v / 10.0}) : Format("%d", {v / 10});
}

std::string TXyzObj0::TiskZpmzVcb(const TCisloBoduKM& Value) const {
    const int z = GetZpmz(Value), v = GetVcb(Value);
    // Sketch 12 and point 3 give 120003; without a sketch the point stands alone as 3, unpadded.
    return z != 0 ? Format("%d%4.4d", {z, v}) : Format("%d", {v});
}

std::string TXyzObj0::TiskCisBodSez(const TCisloBoduKM& Value) {
    std::string s = TiskCisBod(Value);
    if (GetKat(Value) == 9)
        return s.erase(0, std::min(s.find_first_not_of('0'), s.size()));
    // This goes by the order of the TSezTyp values, so a kind inserted after ss_qyd2 would take
    // this branch. Sketch 12 and point 3 become 000120003; a text longer than nine digits is not
    // cut.
    if (SezTyp() > ss_qyd2) {
        s = TiskZpmzVcb(Value);
        return s.size() < 9 ? std::string(9 - s.size(), '0') + s : s;
    }
    if (!s.empty() && s[0] == ' ')
        s[0] = '0';
    return s;
}

std::string TXyzObj0::TiskZpmz_Vcb(const TCisloBoduKM& Value) const {
    return Format("%d-%s", {GetZpmz(Value), Tisk_Vcb(Value)});
}

std::string TXyzObj0::TiskKU_Zpmz_Vcb(const TCisloBoduKM& Value) const {
    return Format("%d-%d-%s", {GetKat(Value), GetZpmz(Value), Tisk_Vcb(Value)});
}

std::string TXyzObj0::TiskKU_Zpmz_Vcb_(const TCisloBoduKM& Value) const {
    // Padding works on the finished text: point 3 becomes 0003, but a control-network "30.5"
    // already has four characters and stays as it is.
    const std::string v = Zeros(Tisk_Vcb(Value), 4);
    return Format(FSezTyp == ss_qy15 ? "%d-%5.5d-%s" : "%d-%4.4d-%s", {GetKat(Value), GetZpmz(Value), v});
}

std::string TXyzObj0::TiskCbSkup() const {
    return Format("%d", {static_cast<long long>(Predcisli(Cb4SkupKM()))});
}

std::string TXyzObj0::TiskCbZpmz() const {
    if (FSezTyp == ss_qy15)
        return Format("%-5.5d", {CisloBoduKNaM(FCb4Skup).Zpmz()});
    return Format("%-4.4d", {int{FCb4Skup.c3.na}});
}

// BStatS tells which parts the record holds: 2 the number, 4 the image coordinates, 8 the height.
// A missing part is printed as blanks of the same width, 1 + 10 + 1 + 11 = 23 for coordinates and
// 1 + 8 = 9 for a height, so the columns stay in line.
std::string TXyzObj0::TiskBodu(const TDSezRec_2& bod, bool BezVysek) {
    const int d = DesMist;
    std::string s = (bod.BStatS & 2) ? TiskCisBod(bod.CbN) : std::string(static_cast<size_t>(FDelCB), ' ');
    s += (bod.BStatS & 4) ? Format(" %10.*f %11.*f", {d, bod.XY.Y, d, bod.XY.X}) : std::string(23, ' ');
    if (!BezVysek)
        s += (bod.BStatS & 8) ? Format(" %8.*f", {d, bod.Z}) : std::string(9, ' ');
    if (!FJeXY_2)
        return s + Format(" %d", {int{bod.KK.K_O}});
    // A single quality code is shown, next to the coordinates it belongs to: after the position
    // when zPolohy is set, otherwise after the image coordinates. A dash stands in the other
    // place. A point without a position ends the line early, so its code from the position is not
    // printed.
    bool zPolohy = false;
    const int c = KKEffective(bod.KK.TpObr(), zPolohy);
    s += zPolohy ? " -" : Format(" %d", {c});
    if (JeNullDP(bod.XYpol))
        return s + "  bod nemá polohu";
    s += Format(" %10.*f %11.*f", {d, bod.XYpol.Y, d, bod.XYpol.X});
    if (!BezVysek)
        s += bod.Zpol != UndefCoord ? Format(" %8.*f", {d, bod.Zpol}) : std::string(9, ' ');
    return s + (zPolohy ? Format(" %d", {c}) : std::string(" -"));
}

// Differs from TiskBodu in that a missing number shows as question marks, heights are left out,
// and both quality codes are printed as stored, each after its own coordinates.
std::string TXyzObj0::TiskBoduErrPozem(const TDSezRec_2& bod) {
    const int d = DesMist;
    std::string s = (bod.BStatS & 2) ? TiskCisBod(bod.CbN) : std::string(static_cast<size_t>(FDelCB), '?');
    s += (bod.BStatS & 4) ? Format(" %10.*f %11.*f", {d, bod.XY.Y, d, bod.XY.X}) : std::string(23, ' ');
    s += Format(" %d", {int{bod.KK.K_O}});
    if (!FJeXY_2)
        return s;
    if (JeNullDP(bod.XYpol))
        return s + "  bod nemá polohu";
    return s + Format(" %10.*f %11.*f %d", {d, bod.XYpol.Y, d, bod.XYpol.X, int{bod.KK.K_P}});
}

// Numbering

void TXyzObj0::InitNovCbD() {
    const uint16_t ku = FSezTyp == ss_qy15 ? 17000 : 7000;
    NovCbD = MakeCisloBoduM2(FDelCB == 10 ? 99 : 700, ku, 1, 1, 0);
}

// MaxBo itself is not reached: with 4000, point 3999 is followed by point 1 of the next sketch.
// When false is returned, cb has already been changed.
bool TXyzObj0::GseIklK(TCisloBoduK& cb, int32_t MaxBo) const {
    const int32_t bo = cb.c3.bo + 1;
    if (bo < MaxBo) {
        cb.c3.bo = static_cast<uint16_t>(bo);
        return true;
    }
    cb.c3.bo = 1;
    const int32_t na = cb.c3.na + 1;
    if (na <= 9999) {
        cb.c3.na = static_cast<uint16_t>(na);
        return true;
    }
    cb.c3.na = 0;
    if (FTypCis == 2 || FTypCis == 3 || FTypCis == 5 || FTypCis == 7) {
        // In 12-digit numberings territory parts go by tens, and 9 moves on to 10. Territory 700,
        // sketch 9999, point 3999 with a limit of 4000 becomes 710, 0, 1. The 10-digit numberings
        // step by one and end at 99.
        const int32_t ku = cb.c3.ku == 9 ? 10 : cb.c3.ku + 10;
        cb.c3.ku = static_cast<uint16_t>(ku);
        return ku <= 9990;
    }
    const int32_t ku = cb.c3.ku + 1;
    cb.c3.ku = static_cast<uint16_t>(ku);
    return ku <= 99;
}

bool TXyzObj0::GseIklM(TCisloBoduM& cb, int32_t MaxBo) {
    const int32_t vcb = cb.vcb + 1;
    if (vcb < MaxBo) {
        cb.vcb = static_cast<uint16_t>(vcb);
        return true;
    }
    cb.vcb = 1;
    const int32_t zpmz = cb.Zpmz() + 1;
    // Unlike GseIklK, this does not move on to another territory. Past the last sketch it returns
    // false, with the point already set back to 1.
    if (zpmz <= (cb.Kat == 9 ? 9999 : 899999)) {
        cb.SetZpmz(zpmz);
        return true;
    }
    cb.SetZpmz(cb.Kat == 9 ? zpmz : 0);
    return false;
}

bool TXyzObj0::GseIkl(TCisloBoduKM& cb, int32_t MaxBo) const {
    if (FSezTyp == ss_qy15) {
        TCisloBoduM m = cb.c15();
        const bool r = GseIklM(m, MaxBo);
        cb.SetC15(m);
        return r;
    }
    TCisloBoduK k = cb.c12();
    const bool r = GseIklK(k, MaxBo);
    cb.SetC12(k);
    return r;
}

// A free starting number is proposed unchanged; only a taken one is stepped. NovCbD itself is the
// counter, so its earlier value is lost from the first line on.
void TXyzObj0::DalsiCisloK(const TCisloBoduK& cb) {
    if (cb.c3.ku != 0)
        NovCbD = cb;
    else
        InitNovCbD();
    while (FindBodK(NovCbD) >= 0)
        GseIklK(NovCbD, 4000);
}

void TXyzObj0::DalsiCisloM(const TCisloBoduM& cb) {
    if (cb.Kat > 0)
        NovCbD = CisloBoduMNaK(cb);
    else
        InitNovCbD();
    // The search runs in the 15-digit form, so that sketches wrap by the limits of GseIklM, and
    // only the result goes back into the 12-digit NovCbD.
    TCisloBoduM c = CisloBoduKNaM(NovCbD);
    // Point 0 stands for a group without a point, so it must not be proposed.
    if (c.vcb == 0)
        c.vcb = 1;
    while (FindBodM(c) >= 0)
        GseIklM(c, 4000);
    NovCbD = CisloBoduMNaK(c);
}

void TXyzObj0::DalsiCislo(const TCisloBoduKM& cb) {
    if (FSezTyp == ss_qy15)
        DalsiCisloM(cb.c15());
    else
        DalsiCisloK(cb.c12());
}

void TXyzObj0::DalsiCisloD(const TCisloBoduK& cb) {
    DalsiCislo(ToCislo(cb));
}

// Not the mirror of GseIklK with its limit of 4000: stepping back from point 1 leads to point 9999
// of the sketch before. The version is dropped, so the number before a version is the main number
// one lower.
TCisloBoduK TXyzObj0::DecCbK(TCisloBoduK& cb) {
    cb.ver = 0;
    GseTklc& c = cb.c3;
    if (c.bo >= 2) {
        --c.bo;
    } else if (c.na != 0) {
        --c.na;
        c.bo = 9999;
    } else {
        // Territory 710, sketch 0, point 1 in 12 digits goes back to 700, 9999, 9999. From the
        // control network, or from territory 10 and below, there is nothing before and the number
        // becomes zero.
        const uint16_t krok = FDelCB == 10 ? 1 : 10;
        if (c.ku == 9 || c.ku <= 10)
            c = {};
        else
            c = {static_cast<uint16_t>(c.ku - krok), 9999, 9999};
    }
    return cb;
}

// The territory is not stepped back: below sketch 0 the number becomes undefined. Sketch 1, point
// 1 goes to sketch 0, point 9999.
TCisloBoduM TXyzObj0::DecCbM(TCisloBoduM& cb) {
    if (cb.vcb >= 2) {
        --cb.vcb;
    } else if (cb.Zpmz() <= 0) {
        cb = UndefCisloBoduM;
    } else {
        cb.SetZpmz(cb.Zpmz() - 1);
        cb.vcb = 9999;
    }
    return cb;
}

TCisloBoduKM TXyzObj0::DecCb(TCisloBoduKM& cb) {
    if (FSezTyp == ss_qy15) {
        TCisloBoduM m = cb.c15();
        cb.SetC15(DecCbM(m));
    } else {
        TCisloBoduK k = cb.c12();
        cb.SetC12(DecCbK(k));
    }
    return cb;
}

// Goes through the list's own form, so a 15-digit list counts back by DecCbM although the caller
// holds a 12-digit number.
void TXyzObj0::DecCbD(TCisloBoduK& cb) {
    TCisloBoduKM km = ToCislo(cb);
    DecCb(km);
    cb = ToCisloK(km);
}

// Number fields

bool TXyzObj0::SkcCustomValidate(int32_t FieldLength, const std::string& AText) const {
    const std::string t = TrimS(AText);
    int32_t v = 0;
    // The digit test comes first because ValCode would accept a sign. A group above 2147483647 is
    // refused by ValCode.
    if (!Cislice(t) || ValCode(t, v) != 0)
        return false;
    // The last four digits are the sketch: "7000123" splits into territory 700 and sketch 123. The
    // control network needs a sketch other than 0, and territories 0 to 8 are refused, as in
    // StrToCbK.
    const int32_t g = v / 10000;
    if (g == 9)
        return v % 10000 != 0;
    if (g <= 9)
        return false;
    // Fields shorter than 7 belong to the 10-digit form, with its two territory digits. Longer
    // ones want a territory ending in 0 unless the store allows other districts.
    if (FieldLength < 7)
        return g < 100;
    return g <= 9999 && (g % 10 == 0 || (FXyz && FXyz->CB_JinyOkres));
}

int32_t TXyzObj0::CisBodValid(TCisBodField* Sender, TCisloBoduKM& cb, const TZmenaSkupCis& ZmSkc) {
    return CisBodValidJako(Sender, cb, ZmSkc,
                           [this](TCisloBoduKM& c, const std::string& t) { return StrToCb(c, t, false); });
}

// Parses in the 12-digit form whatever the list's kind, and ZmSkc receives the number in that form
// too. cb is replaced even when the text is refused.
int32_t TXyzObj0::CisBodValidK(TCisBodField* Sender, TCisloBoduK& cb, const TZmenaSkupCis& ZmSkc) {
    TCisloBoduKM km = TCisloBoduKM::Of(cb);
    const int32_t r = CisBodValidJako(Sender, km, ZmSkc, [this](TCisloBoduKM& c, const std::string& t) {
        TCisloBoduK k;
        const int32_t e = StrToCbK(k, t, false);
        c.SetC12(k);
        return e;
    });
    cb = km.c12();
    return r;
}

int32_t TXyzObj0::CisBodValidM(TCisBodField* Sender, TCisloBoduM& cb, const TZmenaSkupCis& ZmSkc) {
    TCisloBoduKM km = TCisloBoduKM::Of(cb);
    const int32_t r = CisBodValidJako(Sender, km, ZmSkc, [this](TCisloBoduKM& c, const std::string& t) {
        TCisloBoduM m;
        const int32_t e = StrToCbM(m, t, false);
        c.SetC15(m);
        return e;
    });
    cb = km.c15();
    return r;
}

int32_t TXyzObj0::CisBodValidJako(TCisBodField* Sender, TCisloBoduKM& cb, const TZmenaSkupCis& ZmSkc,
                                  const std::function<int32_t(TCisloBoduKM&, const std::string&)>& Parse) {
    if (!Sender)
        return -3;
    const int32_t r = Parse(cb, Sender->Text());
    // Only a full number counts as valid, so a field holding just a group is marked invalid
    // although the group was taken.
    Sender->SetValid(r == 0);
    // By now the parser has made the typed group the current one. ZmSkc works on a copy, so cb
    // keeps the parsed number if it throws; the result stays -1 whatever it changes.
    if (r == -1 && ZmSkc) {
        TCisloBoduKM c = cb;
        ZmSkc(this, c);
        cb = c;
    }
    return r;
}

} // namespace tarvo
