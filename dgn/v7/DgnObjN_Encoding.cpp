/*
 * These functions convert single values between their stored design-file form and ordinary numbers
 * or texts. Integer fields pass through DgnSwapWords or DgnStoredInt, which exchange the 16-bit
 * halves, before any offset, scale or sign rule is applied. Reals go through VaxDToDouble and
 * DoubleToVaxD, which share one 64-bit layout. The only shared state is two lazily built constant
 * tables: the sorted variable list that DgnFindTcbVar searches and the name list copied from it.
 */
#include "dgn/v7/DgnObjN_Encoding.h"

#include "foundation/DMath.h"            // ArcTan2Pos
#include "foundation/DSysUtil_Numbers.h" // NormAngle
#include "platform/Exception.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace tarvo {

namespace {

constexpr uint32_t Offset31 = 0x80000000u;
constexpr double Two31 = 2147483648.0;
// With this base, -90 degrees (magnitude 32400000) is stored as -2115083647.
constexpr int32_t NegAngleBase = 2147483647; // a negative angle of magnitude m is stored as m - this
// 360 degrees is 129600000 units, so plain negatives stop one unit short of a full turn.
// Magnitudes up to a full turn stored with NegAngleBase stay at or below -2017883647, so the two
// negative forms cannot be confused.
constexpr int32_t PlainNegMin = -129599999;  // stored values from here to -1 are plain negatives
constexpr char Rad50Alphabet[] = " ABCDEFGHIJKLMNOPQRSTUVWXYZ$._0123456789";
// A D-float has its sign in bit 63, the exponent in bits 55 to 62 and the fraction in the 55 bits
// below.
constexpr uint64_t FractionMask = (uint64_t{1} << 55) - 1;

// One code point in UTF-8 (the names hold Latin-1 range characters only).
void AppendCodePoint(std::string& s, uint32_t cp) {
    if (cp < 0x80) {
        s += static_cast<char>(cp);
    } else {
        // Two bytes reach only up to code point 0x7FF; a larger one would need a longer form.
        s += static_cast<char>(0xC0 | cp >> 6);
        s += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// The first n code points of a UTF-8 text.
std::string CutCodePoints(const std::string& s, size_t n) {
    size_t count = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        // Continuation bytes (10xxxxxx) are not counted, and the cut falls on the first byte of
        // code point n + 1, so no character is split: "Buňka" cut to 3 keeps the four bytes of
        // "Buň".
        if ((static_cast<uint8_t>(s[i]) & 0xC0) != 0x80 && count++ == n)
            return s.substr(0, i);
    }
    return s;
}

// The stored words of a VAX D-float as one value, most significant bit first.
uint64_t VaxBits(const uint8_t* d) {
    uint64_t u = 0;
    // Words come most significant first, but each word has its low byte first. The bytes 80 40
    // therefore give 0x4080 in bits 48 to 63, and d[4] lands in bits 16 to 23.
    for (int w = 0; w < 4; ++w)
        u = u << 16 | static_cast<uint64_t>(d[2 * w + 1]) << 8 | d[2 * w];
    return u;
}

void StoreVaxBits(uint64_t u, uint8_t* d) {
    // Runs from the last word to the first because the lowest 16 bits of u belong at the end; it
    // must stay the exact mirror of VaxBits.
    for (int w = 3; w >= 0; --w, u >>= 16) {
        d[2 * w] = static_cast<uint8_t>(u);
        d[2 * w + 1] = static_cast<uint8_t>(u >> 8);
    }
}

} // namespace

uint16_t DgnBit(int n, uint16_t v) {
    return (v >> n) & 1;
}

uint8_t DgnHiByte(uint16_t w) {
    return static_cast<uint8_t>(w >> 8);
}

uint8_t DgnByteShr3(uint8_t b) {
    return b >> 3;
}

uint8_t DgnByteLow3(uint8_t b) {
    return b & 7;
}

uint16_t DgnSymbology(uint8_t col, uint8_t weight, uint8_t style) {
    // The largest inputs sum to 67575, so the cast also drops a carry out of the colour byte.
    return static_cast<uint16_t>(col * 256 + weight * 8 + style);
}

int32_t DgnSwapWordsOfs(uint32_t stored) {
    // The subtraction is unsigned and wraps, which yields negatives without signed overflow:
    // 0x7FFFFFFB - 0x80000000 is 0xFFFFFFFB, that is -5.
    return static_cast<int32_t>(DgnSwapWords(stored) - Offset31);
}

uint32_t DgnSwapWordsAdd(int32_t v) {
    // The cast comes before the addition, since adding the offset to a signed value could
    // overflow; -1 becomes 0x7FFFFFFF and is stored as 0xFFFF7FFF.
    return DgnSwapWords(static_cast<uint32_t>(v) + Offset31);
}

void DgnRangeToInt(const std::array<uint32_t, 6>& range, TLRect& r) {
    r.X1 = DgnSwapWordsOfs(range[0]);
    r.Y1 = DgnSwapWordsOfs(range[1]);
    r.X2 = DgnSwapWordsOfs(range[3]);
    r.Y2 = DgnSwapWordsOfs(range[4]);
}

void DgnNormRange(std::array<int32_t, 6>& box) {
    // Entry i is paired with entry i + 3, so each axis is put in order independently of the
    // others.
    for (int i = 0; i < 3; ++i)
        if (box[i + 3] < box[i])
            std::swap(box[i], box[i + 3]);
}

std::string DgnClassName(int32_t cls) {
    static const char* const names[] = {"primary",
                                        "pattern component",
                                        "construction element",
                                        "dimensioning element",
                                        "primary rule element",
                                        "linear patterned element",
                                        "construction rule element"};
    // The bound 6 is the last index of names; both must change together.
    return cls >= 0 && cls <= 6 ? names[cls] : "";
}

std::string DgnPropsToStr(uint16_t props) {
    static constexpr char letters[] = "lnmarpsh";
    std::string s(8, ' ');
    for (int i = 0; i < 8; ++i) {
        // Letter i belongs to bit 8 + i and is upper case when the bit is set: 0x0900 sets bits 8
        // and 11 and gives "LnmArpsh".
        const bool set = DgnBit(8 + i, props);
        s[i] = static_cast<char>(set ? letters[i] - 'a' + 'A' : letters[i]);
    }
    return s;
}

std::string DgnTypeName(uint8_t typeByte) {
    struct TName {
        uint8_t Typ;
        const char* Name;
    };
    static const TName names[] = {
        {1, "Cell library header"},
        {2, "Buňka"},
        {3, "Úsečka"},
        {4, "Línie"},
        {5, "Group"},
        {6, "Útvar"},
        {7, "Text node"},
        {8, "Digitizer setup"},
        {9, "File header"},
        {10, "Level symbology"},
        {11, "Křivka"},
        {12, "Komplexní línie"},
        {13, "Conic"},
        {14, "Komplexní útvar"},
        {15, "Elipsa"},
        {16, "Oblouk"},
        {17, "Text"},
        {18, "Surface"},
        {19, "Solid"},
        {20, "Subfigure"},
        {21, "B-spline pole"},
        {22, "Point string"},
        {23, "Truncated cone"},
        {24, "B-spline surface hdr"},
        {25, "B-spline surface bdy"},
        {26, "B-spline knot"},
        {27, "B-spline dgnCurve hdr"},
        {28, "B-spline weight factor"},
        {33, "Kóta"},
        {34, "Shared cell definition"},
        {35, "Sdílená buňka"},
        {36, "Multiline element"},
        {37, "Tag Data"},
        {51, "Typ 51"},
        {56, "ieds,wms"},
        {66, "MS application"},
        {87, "Raster header element"},
        {88, "Raster data elements"},
        {90, "Binary raster header"},
    };
    // Bit 7 is dropped before the range above 100 is folded down, so 3, 103, 131 and 231 all look
    // up type 3. The value 100 itself is not folded.
    int typ = typeByte & 127;
    if (typ > 100)
        typ -= 100;
    std::string name;
    for (const auto& n : names)
        if (n.Typ == typ)
            name = n.Name;
    // An unknown type is shown as the character typ + 64, for example 29 as "]". After the folding
    // typ is at most 100, so the code point never exceeds 164 and fits AppendCodePoint.
    if (name.empty()) {
        name = "Neznamy ";
        AppendCodePoint(name, static_cast<uint32_t>(typ + 64));
    }
    // The order of the tests matters: 255 is also above 128, and a byte above 128 gets only the
    // "(D)" prefix, even when its low bits exceed 100.
    if (typeByte == 255)
        name = "end of file";
    else if (typeByte > 128)
        name = "(D)" + name;
    else if (typeByte > 100)
        name += " 3D";
    // Counted in characters, not bytes, because the accented letters take two bytes each;
    // "(D)B-spline weight factor" is exactly 25 long and stays whole.
    return CutCodePoints(name, 25);
}

std::string Rad50ToStr(uint16_t w) {
    // The three characters are base-40 digits, the first most significant: 1710 = 1 * 1600 + 2 *
    // 40 + 30 gives "AB0".
    const int idx[3] = {w / 1600, (w % 1600) / 40, w % 40};
    std::string s(3, ' ');
    for (int i = 0; i < 3; ++i)
        s[i] = idx[i] < 40 ? Rad50Alphabet[idx[i]] : '?'; // words from 64000 up have no first character
    return s;
}

// Works byte by byte, so a two-byte UTF-8 letter uses up two of the three places, both as blanks.
uint16_t StrToRad50(std::string_view s) {
    uint16_t w = 0;
    for (size_t i = 0; i < 3; ++i) {
        // Short texts are padded with blanks, and the unsigned cast keeps bytes from 0x80 up
        // positive.
        int c = i < s.size() ? static_cast<uint8_t>(s[i]) : ' ';
        if (c >= 'a' && c <= 'z')
            c -= 'a' - 'A';
        // Index 0 is the blank, so it also serves for a byte not found in the alphabet.
        int idx = 0;
        for (int k = 1; k < 40; ++k)
            if (Rad50Alphabet[k] == c)
                idx = k;
        // The largest result is 39 * 1600 + 39 * 40 + 39 = 63999, so 16 bits suffice. "AB" gives
        // (1 * 40 + 2) * 40 + 0 = 1680.
        w = static_cast<uint16_t>(w * 40 + idx);
    }
    return w;
}

int32_t DgnFirstLevel(const std::array<uint16_t, 4>& mask) {
    int32_t base = 0;
    for (uint16_t w : mask) {
        if (w != 0) {
            int bit = 0;
            // Ends only because w is known to be non-zero here.
            while (!DgnBit(bit, w))
                ++bit;
            // Levels count from 1: the mask {0, 4, 0, 0} has base 16 and bit 2, giving level 19.
            return base + bit + 1;
        }
        base += 16;
    }
    return 0;
}

double DgnAngleToDeg(uint32_t stored) {
    const int32_t v = DgnStoredInt(stored);
    // Undoes both negative forms: -2115083647 + 2147483647 = 32400000 gives -90 degrees, while
    // -36000 is above the limit and is simply -0.1 degree.
    const double a = v < PlainNegMin ? -(static_cast<double>(v) + NegAngleBase) : v;
    return a / 360000.0;
}

double DgnAngleToRad(uint32_t stored) {
    return DgnAngleToDeg(stored) * (std::numbers::pi / 180.0);
}

namespace {

// An angle that is no number cannot be stored: it would turn into an arbitrary integer.
void CheckFiniteAngle(double deg) {
    // Must run before any conversion to an integer, which C++ leaves undefined for NaN and
    // infinity.
    if (!std::isfinite(deg))
        throw platform::EConvertError("Úhel není konečné číslo");
}

} // namespace

uint32_t DegToDgnAngle(double deg) {
    CheckFiniteAngle(deg);
    // Reducing the magnitude first keeps the product below within 129600000, whatever the input.
    // The sign is taken from deg afterwards, so -450 is stored as -90, not as 270.
    const double m = std::fmod(std::fabs(deg), 360.0);
    int64_t v = static_cast<int64_t>(std::nearbyint(m * 360000.0));
    // A negative angle that rounds to 0 units still takes this form and is stored as -2147483647,
    // which reads back as zero.
    if (deg < 0)
        v -= NegAngleBase;
    return DgnSwapWords(static_cast<uint32_t>(v));
}

void DgnAngleToQuat(double deg, std::array<uint32_t, 4>& q) {
    CheckFiniteAngle(deg);
    // A quaternion holds the cosine and sine of half the rotation angle.
    const double h = deg / 180.0 * std::numbers::pi / 2;
    // Computed in 64 bits: +2^31 wraps to -2^31, which reads back to the same rotation.
    const int64_t q0 = std::llround(std::cos(h) * -Two31);
    // The two minus signs cancel, so q3 is +sin(h) * 2^31 while q0 is -cos(h) * 2^31. For 90
    // degrees they are 1518500250 and -1518500250. DgnQuatToMatrix depends on these opposite signs
    // to get the rotation direction right.
    const int64_t q3 = -std::llround(std::sin(h) * -Two31);
    q = {DgnSwapWords(static_cast<uint32_t>(q0)), 0, 0, DgnSwapWords(static_cast<uint32_t>(q3))};
}

double DgnQuatToMatrix(const std::array<uint32_t, 4>& q, std::array<double, 9>& m) {
    // The negative divisor maps the stored range onto (-1, 1], with -2^31 read as 1. For a
    // quaternion from DgnAngleToQuat this gives w = cos(h) and z = -sin(h).
    const double w = DgnStoredInt(q[0]) / -Two31, x = DgnStoredInt(q[1]) / -Two31;
    const double y = DgnStoredInt(q[2]) / -Two31, z = DgnStoredInt(q[3]) / -Two31;
    // The quaternion is not normalised, so one whose length is not 1 scales the matrix by the
    // square of that length.
    m = {x * x - y * y - z * z + w * w, 2 * (z * w + x * y),           2 * (x * z - y * w),
         2 * (x * y - z * w),           w * w + y * y - x * x - z * z, 2 * (x * w + y * z),
         2 * (x * z + y * w),           2 * (y * z - x * w),           w * w + z * z - x * x - y * y};
    // For a turn about z, m[3] = -2zw = 2 sin(h) cos(h) and m[0] = w * w - z * z, the sine and
    // cosine of the whole angle.
    return NormAngle(ArcTan2Pos(m[3], m[0]));
}

void DgnTrans3DToReal(const std::array<uint32_t, 9>& stored, std::array<double, 9>& m, double divisor) {
    for (size_t i = 0; i < 9; ++i)
        m[i] = DgnStoredInt(stored[i]) / divisor;
}

void DgnTrans2DToReal(const std::array<uint32_t, 4>& stored, std::array<double, 4>& m, double divisor) {
    for (size_t i = 0; i < 4; ++i)
        m[i] = DgnStoredInt(stored[i]) / divisor;
}

void Matrix2DScaleRot(const std::array<double, 4>& m, double& sx, double& sy, double& angle) {
    // Lengths carry no sign, so a mirroring is lost: {1, 0, 0, -1} gives the same scales and angle
    // as the identity.
    sx = std::hypot(m[0], m[2]);
    sy = std::hypot(m[1], m[3]);
    // The test avoids dividing 0 by 0 when the first column is empty.
    angle = sx != 0 ? ArcTan2Pos(m[2] / sx, m[0] / sx) : 0;
}

void Matrix3DScaleRot(const std::array<double, 9>& m, double& sx, double& sy, double& angle, double& sz) {
    sx = std::sqrt(m[0] * m[0] + m[3] * m[3] + m[6] * m[6]);
    sy = std::sqrt(m[1] * m[1] + m[4] * m[4] + m[7] * m[7]);
    sz = std::sqrt(m[2] * m[2] + m[5] * m[5] + m[8] * m[8]);
    // Uses only the x and y parts of the first column, so a tilt out of the plane affects the
    // scales but is not reported in the angle.
    angle = NormAngle(ArcTan2Pos(m[3], m[0]));
}

// s2 comes before s1 in the parameters, and both are doubles, so exchanged arguments would compile
// unnoticed. s1 scales the first column, s2 the second.
void RotScaleToDgnMatrix(std::array<uint8_t, 32>& stored, double angle, double s2, double s1) {
    const double c = std::cos(angle), s = std::sin(angle);
    const double m[4] = {s1 * c, -s2 * s, s1 * s, s2 * c};
    for (int i = 0; i < 4; ++i) {
        std::array<uint8_t, 8> d;
        // Each entry is cut to eight decimals here, so scales and angle read back only
        // approximately.
        DoubleToVaxD(false, d, m[i]);
        std::copy(d.begin(), d.end(), stored.begin() + 8 * i);
    }
}

double VaxDToDouble(const uint8_t* d) {
    const uint64_t u = VaxBits(d);
    // Only the pattern with all bits clear is zero; without this test the implied leading bit
    // would make it 2^-129.
    if (u == 0)
        return 0;
    const int e = static_cast<int>(u >> 55 & 0xFF);
    // Bit 55 is the leading 1 that is not stored, and the exponent is biased by 129: the first
    // word 0x40C0 has exponent 129 and the top fraction bit set, hence 1.5 * 2^0.
    const double v = std::ldexp(static_cast<double>((uint64_t{1} << 55) | (u & FractionMask)), e - 129 - 55);
    return u >> 63 ? -v : v;
}

void DoubleToVaxD(bool clamp, std::array<uint8_t, 8>& d, double value) {
    // The early returns below rely on this fill to leave a stored zero.
    d.fill(0);
    // A huge value can overflow to infinity in this product; it then ends as the clamp limit or as
    // the largest magnitude.
    double v = std::trunc(value * 1e8) / 1e8;
    if (clamp)
        v = std::clamp(v, -2147483647.0, 2147483647.0);
    if (v == 0 || std::isnan(v))
        return;
    int x = 0;
    // Infinity is kept away from frexp, which leaves the exponent unspecified for it; e = 256
    // sends it to the overflow branch instead.
    const double f = std::isinf(v) ? 0 : std::frexp(std::fabs(v), &x); // |v| = f * 2^x, f in [0.5, 1)
    const int e = std::isinf(v) ? 256 : x + 128;
    if (e < 1)
        return;
    uint64_t u = 0;
    // 2^127 is the first magnitude too large: frexp gives x = 128, so e = 256 no longer fits the
    // eight exponent bits.
    if (e > 255)
        u = ~uint64_t{0} >> 1; // the largest magnitude
    else
        u = static_cast<uint64_t>(e) << 55 |
            (static_cast<uint64_t>(std::ldexp(2 * f - 1, 55)) & FractionMask);
    // The sign is set last, so it applies to the largest magnitude as well.
    if (v < 0)
        u |= uint64_t{1} << 63;
    StoreVaxBits(u, d.data());
}

double DgnPow2(int16_t n) {
    return std::ldexp(1.0, n);
}

namespace {

// A variable's name, place and type letter; the letter is handed to the caller and not interpreted
// here.
struct TTcbVar {
    std::string Name;
    int32_t Offset;
    char Type;
};

std::vector<TTcbVar> MakeTcbTable() {
    // Offsets may repeat: UCASC, UCBYT, UCDPF, UCDPV, UCINT and UCWRD all lie at 1290 and differ
    // in name and, but for two, in letter.
    std::vector<TTcbVar> t = {
        {"ACTANG", 1096, 'd'}, {"ACTLEV", 1178, 'b'}, {"ADPATC", 1413, 'b'}, {"ADPCFO", 1416, 'b'},
        {"ADPCTC", 1417, 'b'}, {"ADPDFO", 1418, 'b'}, {"ADPDTC", 1419, 'b'}, {"ADPEFA", 1174, 'b'},
        {"ADPFMT", 1506, 'b'}, {"ADPLEV", 1176, 'b'}, {"ADPMFA", 1175, 'b'}, {"ADPMOD", 1177, 'b'},
        {"ADPOFO", 1414, 'b'}, {"ADPOTC", 1415, 'b'}, {"ADPPAR", 1179, 'b'}, {"ADPREF", 1181, 'b'},
        {"ADPRS2", 1507, 'b'}, {"ADPSFO", 1412, 'b'}, {"ADPTLO", 1424, 'b'}, {"ADPTSR", 1420, 'i'},
        {"ADPTUP", 1428, 'i'}, {"ADRES2", 1180, 'b'}, {"ANGFMT", 1159, 'b'}, {"AZIANG", 1166, 'd'},
        {"CAFONT", 1158, 'b'}, {"CANODE", 1258, 'v'}, {"CELFEX", 1242, 'r'}, {"CELFIL", 1236, 'r'},
        {"CELLDS", 1246, 'r'}, {"CELUIC", 1244, 'w'}, {"CELVER", 1248, 'w'}, {"CFBYTE", 1252, 'w'},
        {"CFSECT", 1250, 'w'}, {"CHHGT", 1144, 'u'},  {"CHWID", 1148, 'u'},  {"CNTRL1", 1504, 'w'},
        {"CONTRL", 0, 'w'},    {"CONZHI", 992, 'u'},  {"CONZLO", 980, 'u'},  {"DFRANG", 1188, 'i'},
        {"DMRFLG", 1409, 'b'}, {"DMRLDS", 1332, 'r'}, {"DMRSEX", 1328, 'r'}, {"DMRSFL", 1322, 'r'},
        {"DMRUIC", 1330, 'w'}, {"DMRVER", 1334, 'w'}, {"EU.MU", 1084, 'i'},  {"EU.UOR", 1088, 'i'},
        {"FBFDC2", 1522, 'w'}, {"FBFDCN", 1186, 'w'}, {"G.RG", 14, 'w'},     {"GGBASE", 1254, 'v'},
        {"GOXUOR", 1212, 'd'}, {"GOYUOR", 1220, 'd'}, {"GOZUOR", 1228, 'd'}, {"GRAFIC", 1160, 'w'},
        {"IACTFL", 1411, 'b'}, {"IDPROP", 1182, 'w'}, {"IDSYMB", 1184, 'w'}, {"LKGNMD", 1408, 'b'},
        {"MAMADF", 1260, 'r'}, {"MAMADV", 1270, 'r'}, {"MAMAEX", 1266, 'r'}, {"MAMAUC", 1268, 'w'},
        {"MAMAVR", 1272, 'w'}, {"MU.CHR", 1092, 'c'}, {"MU.DF", 1080, 'u'},  {"NNBASE", 1256, 'v'},
        {"NODLLN", 1156, 'b'}, {"NODSPA", 1152, 'i'}, {"RFCNTL", 1163, 'b'}, {"RNDANG", 1104, 'd'},
        {"RNDSCL", 1136, 'd'}, {"RNDUNT", 2, 'd'},    {"SU.CHR", 1094, 'c'}, {"SYSCL", 1274, 'w'},
        {"TNJUST", 1157, 'b'}, {"TPMODE", 1164, 'b'}, {"TPSMDE", 1165, 'b'}, {"TUTVW", 1410, 'b'},
        {"TXJUST", 1162, 'b'}, {"U.G", 10, 'i'},      {"UCASC", 1290, 'c'},  {"UCBYT", 1290, 'b'},
        {"UCDPF", 1290, 'd'},  {"UCDPV", 1290, 'd'},  {"UCINT", 1290, 'x'},  {"UCWRD", 1290, 'w'},
        {"UCXEXT", 1282, 'r'}, {"UCXLDS", 1286, 'r'}, {"UCXLIB", 1276, 'r'}, {"UCXUIC", 1284, 'w'},
        {"UCXVER", 1288, 'w'}, {"VWFUL1", 16, 'b'},   {"VWFUL2", 17, 'b'},   {"XAXSCL", 1112, 'd'},
        {"YAXSCL", 1120, 'd'}, {"ZAXSCL", 1128, 'd'},
    };
    // The nine view blocks VT1..VT8 and VTD share one layout.
    static const struct {
        const char* Suffix;
        int32_t Ofs;
        char Type;
    } view[] = {{"FLG", 0, 'w'},  {"LEV", 2, 'w'},   {"ORG", 10, 'i'}, {"EXT", 22, 'u'},
                {"TRN", 34, 'd'}, {"CNV", 106, 'd'}, {"ACZ", 114, 'i'}};
    // Blocks are 118 bytes apart from byte 18: VT2LEV is 18 + 118 + 2 = 138. The ninth, VTD,
    // starts at 962 and ends at 1080, where MU.DF begins.
    for (int n = 1; n <= 9; ++n) {
        const std::string block = std::string("VT") + (n == 9 ? 'D' : static_cast<char>('0' + n));
        for (const auto& v : view)
            t.push_back({block + v.Suffix, 18 + 118 * (n - 1) + v.Ofs, v.Type});
    }
    // DgnFindTcbVar searches by bisection with the same name comparison, so the table must be
    // sorted after the view names are added.
    std::sort(t.begin(), t.end(), [](const TTcbVar& a, const TTcbVar& b) { return a.Name < b.Name; });
    return t;
}

const std::vector<TTcbVar>& TcbTable() {
    // Built once, on first use, and then constant, so references to it stay valid.
    static const std::vector<TTcbVar> table = MakeTcbTable();
    return table;
}

} // namespace

const std::vector<std::string>& DgnTcbVarNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n;
        for (const TTcbVar& v : TcbTable())
            n.push_back(v.Name);
        return n;
    }();
    return names;
}

int32_t DgnFindTcbVar(std::string_view name, int32_t& offset, char& type) {
    const std::vector<TTcbVar>& table = TcbTable();
    // No name in the table is longer than six characters; a longer key is matched by its first
    // six, so "CELFILXX" finds CELFIL.
    const std::string_view key = name.substr(0, 6);
    const auto it = std::lower_bound(table.begin(), table.end(), key,
                                     [](const TTcbVar& a, std::string_view k) { return a.Name < k; });
    // lower_bound returns the first name not below the key, which may be a different one. On
    // failure offset and type keep their old values.
    if (it == table.end() || it->Name != key)
        return 1;
    offset = it->Offset;
    type = it->Type;
    return 0;
}

} // namespace tarvo
