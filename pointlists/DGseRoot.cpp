/*
 * Converts point numbers, coordinates and extents between the forms in which they are stored,
 * compared and printed. Coordinates are integer millimetres, turned into metres by the factor
 * 0.001, and a cell is the high 16 bits of such a coordinate. The number parser and formatter read
 * one shared settings object, so the digit count must be set before text is parsed or printed, and
 * parsing may itself change the default prefix held there. The point stream keeps packed records
 * in a temporary record file, numbered from 1, and First has to come before a loop over Next.
 */
#include "pointlists/DGseRoot.h"

#include "foundation/DStream_RecFile.h"
#include "foundation/DStream_TxFile.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace tarvo {

namespace {

TGseRootSettings Settings;

std::string Printf(const char* pattern, auto... args) {
    char buf[160];
    // snprintf returns the length the whole text would need, so the clamp cuts longer texts to 159
    // characters and turns a negative error result into an empty string.
    int n = std::snprintf(buf, sizeof buf, pattern, args...);
    return std::string(buf, std::clamp(n, 0, static_cast<int>(sizeof buf) - 1));
}

// A decimal part of the padded text: 0, or the 1-based position of the first non-digit.
int32_t ParsePart(std::string_view part, uint16_t& value) {
    uint32_t v = 0;
    for (size_t i = 0; i < part.size(); ++i) {
        if (part[i] < '0' || part[i] > '9')
            return static_cast<int32_t>(i + 1);
        // The caller passes parts of at most four digits, so v stays within 9999 and fits value,
        // which is left untouched when a non-digit is met.
        v = v * 10 + static_cast<uint32_t>(part[i] - '0');
    }
    value = static_cast<uint16_t>(v);
    return 0;
}

int16_t Oko(int32_t v) {
    // The shift rounds towards minus infinity, so cells do not double up around zero: 65535 gives
    // 0, 65536 gives 1 and -1 gives -1.
    return static_cast<int16_t>(v >> 16);
}

int32_t Pack(int16_t y, int16_t x) {
    // Going through uint16_t keeps the sign bits of a negative y out of the half that holds x: y
    // -1 and x 2 pack to 0x0002FFFF.
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint16_t>(y)) |
                                static_cast<uint32_t>(static_cast<uint16_t>(x)) << 16);
}

void Unpack(int32_t packed, int16_t& y, int16_t& x) {
    y = static_cast<int16_t>(packed & 0xFFFF);
    x = static_cast<int16_t>(static_cast<uint32_t>(packed) >> 16);
}

int16_t NextOko(int16_t c) {
    // One more than 32767 would wrap to -32768 and turn a rectangle inside out, so the last cell
    // is its own successor.
    return c == 32767 ? c : static_cast<int16_t>(c + 1);
}

int32_t ToBoCoord(double v) {
    double r = std::nearbyint(v * 1000);
    // The range is tested before the cast because converting a double that does not fit is
    // undefined. Larger values saturate at the limits, and -2147483648 never results.
    if (r >= -2147483647.0 && r <= 2147483647.0)
        return static_cast<int32_t>(r);
    return v > 0 ? 2147483647 : -2147483647;
}

CompareType CompGsez(const void* p1, const void* p2) {
    const auto& a = *static_cast<const GseTklc*>(p1);
    const auto& b = *static_cast<const GseTklc*>(p2);
    for (auto [x, y] : {std::pair{a.ku, b.ku}, std::pair{a.na, b.na}, std::pair{a.bo, b.bo}}) {
        auto d = static_cast<int16_t>(x - y);
        if (d != 0)
            return d < 0 ? -1 : 1;
    }
    return 0;
}

std::unique_ptr<TFile_Rec> NewTempFile() {
    return std::make_unique<TFile_Rec>("$.$", fmCreate, 0, static_cast<int32_t>(sizeof(TBodGsez)),
                                       styBuffered);
}

} // namespace

TGseRootSettings& GseRootSettings() {
    return Settings;
}

void ResetGseRootSettings() {
    Settings = TGseRootSettings{};
}

void NastavDelkuCisla(bool Dlouhe) {
    Settings.DelkaCisla = Dlouhe ? 12 : 10;
    // 9990 is the highest four-digit ku the parser accepts, since in the 12-digit form a ku above
    // 9 has to end in 0.
    Settings.MaxKu = Dlouhe ? 9990 : 99;
}

std::string GseTklcToStr(const GseTklc& cb) {
    if (cb.ku == 0)
        return "bez císla ";
    int w = Settings.DelkaCisla == 12 ? 4 : 2;
    // Width and precision together give leading zeros: ku 12, na 34, bo 5 print as 1200340005 with
    // 10 digits and as 001200340005 with 12.
    return Printf("%*.*d%4.4d%4.4d", w, w, cb.ku, cb.na, cb.bo);
}

void StrToGseTklcKod(std::string_view text, GseTklc& cb, int32_t& err) {
    const auto len = static_cast<size_t>(Settings.DelkaCisla);
    // Too long a text leaves with its own length as the error and cb unchanged.
    err = static_cast<int32_t>(text.size());
    if (text.size() > len)
        return;
    // Zeros on the left align a short text to the point part: with 10 digits "1234" becomes
    // 0000001234, that is ku 0, na 0, bo 1234, and the zero parts are then filled from DefSkup.
    std::string s(len - text.size(), '0');
    s += text;
    const size_t kuLen = len == 12 ? 4 : 2;
    const std::string_view v(s);
    // Parts are read from the right, and the position of a fault counts within its padded part:
    // "12a4" fails in bo with err 3. Parts read before the fault stay in cb.
    if ((err = ParsePart(v.substr(kuLen + 4, 4), cb.bo)) != 0 ||
        (err = ParsePart(v.substr(kuLen, 4), cb.na)) != 0 ||
        (err = ParsePart(v.substr(0, kuLen), cb.ku)) != 0)
        return;
    if (cb.ku == 0 && cb.na == 0) {
        cb.ku = Settings.DefSkup.ku;
        cb.na = Settings.DefSkup.na;
    } else if (cb.ku == 0) {
        cb.ku = Settings.DefSkup.ku;
    }
    // This runs after the defaults are filled in, so a ku below 9 coming from DefSkup is refused
    // as well.
    if (cb.ku < 9) {
        err = 1;
    } else if (cb.ku > 9) {
        if (len == 12) {
            // In the 12-digit form 120 passes, while 123 is refused with err 3, the place of its
            // last digit.
            std::string k = std::to_string(cb.ku);
            if (k.back() != '0')
                err = static_cast<int32_t>(k.size());
        } else if (cb.ku > 99) {
            // Two digits cannot give more than 99, so only a ku taken from DefSkup gets here.
            err = 1;
        }
    }
    if (err == 0 && cb.bo == 0) {
        if (Settings.NastavSkup) {
            Settings.DefSkup = {cb.ku, cb.na, 0};
            err = -1;
        } else {
            err = -2;
        }
    }
}

bool StrToGseTklc(std::string_view text, GseTklc& cb) {
    int32_t err = 0;
    StrToGseTklcKod(text, cb, err);
    // A prefix alone also returns false, although the call may have stored it as the new default.
    return err == 0;
}

void SetGseTklc(uint16_t ku, uint16_t na, uint16_t bo, GseTklc& cb) {
    cb = {ku, na, bo};
}

int32_t CompareGseTklc(const GseTklc& a, const GseTklc& b) {
    const auto wa = a.Cis_();
    const auto wb = b.Cis_();
    for (int32_t i = 0; i < 3; ++i)
        if (wa[i] != wb[i])
            return wa[i] < wb[i] ? -(i + 1) : i + 1;
    return 0;
}

char MetodaPismeno(uint8_t atrN) {
    const uint8_t k = atrN & 0x0F;
    return k < 8 ? "NGFKDPZX"[k] : '?';
}

void MetodaUrceniText(int32_t code, bool WithLetter, std::string& s) {
    static const char* const names[8] = {"Neznamá",       "Geodetická",    "Fotogrammetrická",
                                         "Kartometrická", "Dopočtený bod", "Přibližné určení",
                                         "Zadaný bod",    "X náhradní bod"};
    if (code < 0 || code > 7)
        s = WithLetter ? Printf("%d (?????"
                                ")",
                                code)
                       : "??????";
    else if (WithLetter)
        s = std::string(1, MetodaPismeno(static_cast<uint8_t>(code))) + " (" + names[code] + ")";
    else
        s = names[code];
}

void SouradniceText(int32_t value, int32_t decimals, std::string& s) {
    s = value == UndefCoordL ? std::string(9, ' ') : Printf("%9.*f", decimals, value * 0.001);
}

void GseBodText(const GseTklc& cb, const GseRec& bo, std::string& s) {
    std::string z;
    const int d = Settings.DesMist;
    SouradniceText(bo.Zs, d, z);
    s = GseTklcToStr(cb) + Printf(" %12.*f %12.*f ", d, bo.Ys * 0.001, d, bo.Xs * 0.001) + z +
        Printf(" %d", bo.tp);
}

// Point stream

TGseStream::TGseStream() : fs(NewTempFile()) {}

TGseStream::~TGseStream() = default;

int32_t TGseStream::Count() const {
    return fs->NumRec();
}

void TGseStream::Read(int32_t num) {
    // The number is kept even when the read fails. eof therefore turns true only on the step past
    // the last record, or at once on an empty file.
    fCur = num;
    fEof = !fs->ReadRecNum(&wr, num);
}

void TGseStream::Clear() {
    fs->Clear();
    fCur = 0;
    fEof = true;
}

void TGseStream::First() {
    Read(1);
}

void TGseStream::Next() {
    Read(fCur + 1);
}

void TGseStream::AddBod(const GseTklc& cb, const GseRec& bo) {
    wr = {cb, bo};
    fCur = fs->AddRec(&wr);
}

void TGseStream::Setrid() {
    if (fs->NumRec() > 1)
        fs->Sort(TSortComp(CompGsez));
}

void TGseStream::DelDuplCB() {
    Setrid();
    auto n = NewTempFile();
    GseTklc prev;
    TBodGsez r;
    for (int32_t i = 1; fs->ReadRecNum(&r, i); ++i) {
        // Sorting has put equal numbers side by side, so comparing with the record before is
        // enough.
        if (CompGsez(&r.cb, &prev) != 0)
            n->AddRec(&r);
        prev = r.cb;
    }
    // The assignment closes the old file, so it has to wait until the copy is complete. The
    // position then refers to no record and is reset.
    fs = std::move(n);
    fCur = 0;
    fEof = true;
}

void TGseStream::SaveToAsc(const std::string& FileName) {
    if (fs->NumRec() == 0)
        return;
    WriteTextFile(FileName, [&](TxFile& f) {
        std::string line;
        TBodGsez r;
        for (int32_t i = 1; fs->ReadRecNum(&r, i); ++i) {
            GseBodText(r.cb, r.bo, line);
            f.Writeln(line);
        }
    });
}

// Integer points and rectangles

void SetBoYX(int32_t y, int32_t x, TBoYX& p) {
    p = {y, x};
}

bool ShodaBoYX(const TBoYX& a, const TBoYX& b) {
    return a == b;
}

void BoYXToDPoint(const TBoYX& p, TDPoint& d) {
    d.X = p.xb * 0.001;
    d.Y = p.yb * 0.001;
}

void DPointToBoYX(const TDPoint& d, TBoYX& p) {
    p.xb = ToBoCoord(d.X);
    p.yb = ToBoCoord(d.Y);
}

bool LimitaJePrazdna(const tLimita& L) {
    return L == EmptyLimita;
}

bool PrunikLimita(const tLimita& A, const tLimita& B) {
    return A.lmax.yb >= B.lmin.yb && B.lmax.yb >= A.lmin.yb && A.lmax.xb >= B.lmin.xb &&
           B.lmax.xb >= A.lmin.xb;
}

bool BodVLimitu(int32_t y, int32_t x, const tLimita& R) {
    return R.lmin.yb <= y && y <= R.lmax.yb && R.lmin.xb <= x && x <= R.lmax.xb;
}

void RozsirLimitu(int32_t y, int32_t x, tLimita& L) {
    L.lmin.yb = std::min(L.lmin.yb, y);
    L.lmin.xb = std::min(L.lmin.xb, x);
    L.lmax.yb = std::max(L.lmax.yb, y);
    L.lmax.xb = std::max(L.lmax.xb, x);
}

void RozsirLimituBoYX(const TBoYX& p, tLimita& L) {
    RozsirLimitu(p.yb, p.xb, L);
}

void SlucLimity(const tLimita& A, tLimita& B) {
    // The corners of an empty extent lie at the opposite ends of the range, so merging them would
    // stretch B over the whole plane.
    if (LimitaJePrazdna(A))
        return;
    RozsirLimituBoYX(A.lmin, B);
    RozsirLimituBoYX(A.lmax, B);
}

void LimitaToDRect(const tLimita& L, TDRect& R) {
    R.X1 = L.lmin.xb * 0.001;
    R.Y1 = L.lmin.yb * 0.001;
    R.X2 = L.lmax.xb * 0.001;
    R.Y2 = L.lmax.yb * 0.001;
}

void DRectToLimita(const TDRect& R, tLimita& L) {
    DPointToBoYX({R.X1, R.Y1}, L.lmin);
    DPointToBoYX({R.X2, R.Y2}, L.lmax);
}

// Cells

int32_t OkoBodu(int32_t y, int32_t x) {
    return Pack(Oko(y), Oko(x));
}

void BoYXToOka(const TBoYX& p, TLimOka& c) {
    // Pulling 32767 back by one keeps the rectangle one cell wide at the edge of the range.
    // Elsewhere y 70000 lies in cell 1 and gives ymin 1, ymax 2.
    auto lo = [](int16_t o) { return o == 32767 ? static_cast<int16_t>(32766) : o; };
    const int16_t y = Oko(p.yb);
    const int16_t x = Oko(p.xb);
    c = {lo(y), lo(x), NextOko(lo(y)), NextOko(lo(x))};
}

void LimitaToOka(const tLimita& L, TLimOka& c) {
    c = {Oko(L.lmin.yb), Oko(L.lmin.xb), NextOko(Oko(L.lmax.yb)), NextOko(Oko(L.lmax.xb))};
}

void RozbalOko(int32_t packed, int32_t& lo, int32_t& hi) {
    int16_t y = 0;
    int16_t x = 0;
    Unpack(packed, y, x);
    lo = y * 65536;
    hi = x * 65536;
}

void RozbalLimRed(tLimRed& red, tLimita& c) {
    // Equal corners stand for a single cell. The upper one is moved on in red itself, so the
    // caller sees the change: cell 1 then spans 65536 to 131072.
    if (red.mi == red.ma) {
        int16_t y = 0;
        int16_t x = 0;
        Unpack(red.ma, y, x);
        red.ma = Pack(NextOko(y), NextOko(x));
    }
    RozbalOko(red.mi, c.lmin.yb, c.lmin.xb);
    RozbalOko(red.ma, c.lmax.yb, c.lmax.xb);
}

bool PrunikLimRed(const tLimRed& A, const tLimRed& B) {
    int16_t ay1, ax1, ay2, ax2, by1, bx1, by2, bx2;
    Unpack(A.mi, ay1, ax1);
    Unpack(A.ma, ay2, ax2);
    Unpack(B.mi, by1, bx1);
    Unpack(B.ma, by2, bx2);
    return ay2 >= by1 && by2 >= ay1 && ax2 >= bx1 && bx2 >= ax1;
}

void RozsirLimRed(const tLimRed& A, tLimRed& B) {
    int16_t ay1, ax1, ay2, ax2, by1, bx1, by2, bx2;
    Unpack(A.mi, ay1, ax1);
    Unpack(A.ma, ay2, ax2);
    Unpack(B.mi, by1, bx1);
    Unpack(B.ma, by2, bx2);
    // The halves are compared apart, because a packed pair taken as one integer would be ordered
    // by x first.
    B.mi = Pack(std::min(ay1, by1), std::min(ax1, bx1));
    B.ma = Pack(std::max(ay2, by2), std::max(ax2, bx2));
}

// Tolerances

double StredniChybaKK(int32_t code) {
    static const double m[9] = {0, 0.04, 0.08, 0.14, 0.26, 0.50, 0.21, 0.50, 1.00};
    const int32_t c = std::abs(code);
    return c < 1 || c > 8 ? 0 : m[c];
}

double MezniOdchylkaDelky(int32_t code, int32_t kind, double k, double d) {
    if (kind == 1)
        return 0.012 * std::sqrt(d) + 0.1;
    const double m = StredniChybaKK(code);
    if (m == 0)
        return 0;
    // Code 3 at 100 m gives 0.14 * 1.414 * 112 / 120, about 0.185 m. The factor k counts only
    // above 1.09.
    double r = m * std::sqrt(2.0) * (d + 12) / (d + 20);
    return k > 1.09 ? r * k : r;
}

double MezniOdchylkaVymery(int32_t trida, double P) {
    const double s = std::sqrt(P);
    switch (trida) {
    case 4:
        return 0.4 * s + 4;
    case 5:
        return 1.2 * s + 12;
    case 6:
        return 0.3 * s + 3;
    case 7:
        return 0.8 * s + 8;
    case 8:
        return 2 * s + 20;
    default:
        return 2;
    }
}

} // namespace tarvo
