#include "dgn/tools/ZmenaCel.h"

#include "dgn/model/DgnObjN.h"
#include "dgn/model/DgnObjN_Cells.h"
#include "dgn/source/DgnCellGds.h" // DgnTextChars
#include "dgn/v7/DgnObjN_Encoding.h"
#include "display/GdsResFont.h"
#include "dgn/v7/DgnObjN_Element.h"
#include "foundation/DSysUtil_Text.h" // TrimA
#include "foundation/SIGLIB_CodePage.h"
#include "platform/Files.h"
#include "platform/Stream.h"
#include "platform/Format.h"
#include "platform/Utf8.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <limits>
#include <numbers>

namespace tarvo {

namespace {

// The text's character width and height in design units per stored multiplier.
constexpr double MultPerUnit = 166.6666667;

std::string Folded(std::string_view s) {
    return platform::UpperCaseUtf8(AnsiToUtf8(TrimA(s)));
}

// The lines of a text, any line end.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> out;
    std::string line;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            out.push_back(line);
            line.clear();
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        } else {
            line += c;
        }
    }
    if (!line.empty())
        out.push_back(line);
    return out;
}

} // namespace

std::string TextCellKey(const TDgnElement& El) {
    const uint16_t symb = El.ElLen >= 36 ? static_cast<uint16_t>(El.E[34] | El.E[35] << 8) : 0;
    return platform::Format("%2d%4d%2d%3d %s", {int(El.ElLev), int(symb >> 8), int(symb & 7),
                                                int((symb >> 3) & 31), DgnTextChars(El)});
}

int32_t KeypadPosition(uint8_t Just) {
    // Justifications 0 to 2 are left top, centre and bottom, 6 to 8 the centre's, 12 to 14 the right's.
    static constexpr std::array<int8_t, 15> Pad = {7, 4, 1, 0, 0, 0, 8, 5, 2, 0, 0, 0, 9, 6, 3};
    return Just < Pad.size() ? Pad[Just] : 0;
}

TLPoint TextCellPoint(const TLPoint& Origin, uint8_t Just, double LengthMult, double HeightMult,
                      double AngleDeg) {
    const double w = LengthMult / MultPerUnit, h = HeightMult / MultPerUnit;
    const int32_t k = KeypadPosition(Just);
    const int32_t column = k == 0 ? 0 : (k - 1) % 3; // 0 left, 1 centre, 2 right
    const int32_t row = k == 0 ? 0 : (k - 1) / 3;    // 0 bottom, 1 centre, 2 top
    const double along = w * column / 2, across = h * row / 2;
    const double a = AngleDeg * std::numbers::pi / 180;
    const double len = std::hypot(along, across);
    const double dir = a + (along == 0 ? std::numbers::pi / 2 : std::atan(across / along));
    return {Origin.X + static_cast<int32_t>(std::lround(len * std::cos(dir))),
            Origin.Y + static_cast<int32_t>(std::lround(len * std::sin(dir)))};
}

bool TZmenaRow::Assigned() const {
    return !TrimA(Cell).empty();
}

void TZmenaRows::Add(const std::string& Key) {
    const std::string f = Folded(Key);
    const auto at =
        std::lower_bound(FRows.begin(), FRows.end(), f,
                         [](const TZmenaRow& r, const std::string& k) { return Folded(r.Key) < k; });
    if (at == FRows.end() || Folded(at->Key) != f)
        FRows.insert(at, TZmenaRow{Key});
}

int32_t TZmenaRows::Find(const std::string& Key) const {
    const std::string f = Folded(Key);
    const auto at =
        std::lower_bound(FRows.begin(), FRows.end(), f,
                         [](const TZmenaRow& r, const std::string& k) { return Folded(r.Key) < k; });
    return at != FRows.end() && Folded(at->Key) == f ? static_cast<int32_t>(at - FRows.begin()) : -1;
}

void TZmenaRows::Assign(int32_t i, const std::string& Cell, int32_t Index) {
    TZmenaRow& r = FRows[static_cast<size_t>(i)];
    r.Cell = Cell;
    r.Index = Index;
}

void TZmenaRows::Unassign(int32_t i) {
    Assign(i, TZmenaRow{}.Cell, -1);
}

void ListTexts(TDgnObj& Dgn, TZmenaRows& Rows) {
    Rows.Clear();
    Dgn.StartElemList();
    while (Dgn.NextElemHdr())
        if (Dgn.Elem.ElTyp == 17 && !Dgn.Elem.ElZru && Dgn.GetElemTelo())
            Rows.Add(TextCellKey(Dgn.Elem));
}

std::string CetText(const std::string& Library, const TZmenaRows& Rows) {
    std::string s = ";Cell=" + Utf8ToAnsi(Library) + "\r\n";
    for (int32_t i = 0; i < Rows.Count(); ++i)
        if (Rows.Row(i).Assigned())
            s += Rows.Row(i).Key + "=" + Rows.Row(i).Cell + "\r\n";
    return s;
}

void WriteCet(const std::string& FileName, const std::string& Library, const TZmenaRows& Rows) {
    platform::WriteFileAtomic(FileName, CetText(Library, Rows));
}

int32_t ApplyCet(const std::string& Text, TZmenaRows& Rows, const std::vector<std::string>& CellNames) {
    int32_t n = 0;
    for (const std::string& raw : Lines(Text)) {
        const std::string line = TrimA(raw);
        const size_t eq = line.find('=');
        if (line.empty() || line[0] == ';' || eq == std::string::npos)
            continue;
        const int32_t row = Rows.Find(line.substr(0, eq));
        const std::string cell = Folded(line.substr(eq + 1));
        const auto c = std::find_if(CellNames.begin(), CellNames.end(),
                                    [&](const std::string& name) { return Folded(name) == cell; });
        if (row < 0 || c == CellNames.end())
            continue;
        Rows.Assign(row, *c, static_cast<int32_t>(c - CellNames.begin()));
        ++n;
    }
    return n;
}

int32_t ReadCet(const std::string& FileName, TZmenaRows& Rows, const std::vector<std::string>& CellNames) {
    return ApplyCet(platform::ReadWholeFile(FileName), Rows, CellNames);
}

namespace {

constexpr int32_t CellHeaderBytes = 92;
constexpr double MatrixUnit = 214748; // the stored matrix's value of 1
constexpr uint8_t PlacedLevel = 7;
constexpr uint8_t PointCellProps = 18;
constexpr double TextUnit = 0.006; // design units of a text extent per stored multiplier

// The placed cell's transform of library design points: turned, scaled and moved to the origin.
struct TPlacement {
    TPlacement(const TLPoint& aOrigin, double AngleDeg, double aSx, double aSy)
        : Origin(aOrigin), Angle(AngleDeg), Sx(aSx), Sy(aSy) {
        const double a = AngleDeg * std::numbers::pi / 180;
        M = {std::cos(a) * Sx, -std::sin(a) * Sy, std::sin(a) * Sx, std::cos(a) * Sy};
    }
    TLPoint Map(double x, double y) const {
        return {static_cast<int32_t>(std::lround(M[0] * x + M[1] * y + Origin.X)),
                static_cast<int32_t>(std::lround(M[2] * x + M[3] * y + Origin.Y))};
    }

    TLPoint Origin;
    double Angle, Sx, Sy;
    std::array<double, 4> M{};
};

// An element's bytes with the stored forms of DGN V7.
struct TElemBytes {
    std::vector<uint8_t> B;
    bool Has(size_t Ofs, size_t Len) const { return Ofs + Len <= B.size(); }
    int32_t I(size_t o) const { return DgnStoredInt(DgnLoadU32(&B[o])); }
    void SetI(size_t o, int32_t v) {
        const uint32_t s = DgnSwapWords(static_cast<uint32_t>(v));
        std::memcpy(&B[o], &s, 4);
    }
    uint16_t W(size_t o) const { return DgnLoadU16(&B[o]); }
    void SetW(size_t o, uint16_t v) { std::memcpy(&B[o], &v, 2); }
    double D(size_t o) const { return VaxDToDouble(&B[o]); }
    void SetD(size_t o, double v) {
        std::array<uint8_t, 8> d;
        DoubleToVaxD(true, d, v);
        std::memcpy(&B[o], d.data(), 8);
    }
    double Angle(size_t o) const { return DgnAngleToDeg(DgnLoadU32(&B[o])); }
    void SetAngle(size_t o, double deg) {
        const uint32_t s = DegToDgnAngle(deg);
        std::memcpy(&B[o], &s, 4);
    }
    void SetRange(const TLRect& r) {
        const int32_t v[6] = {r.X1, r.Y1, 0, r.X2, r.Y2, 0};
        for (size_t i = 0; i < 6; ++i) {
            const uint32_t s = DgnSwapWordsAdd(v[i]);
            std::memcpy(&B[4 + 4 * i], &s, 4);
        }
    }
};

void Include(TLRect& r, const TLPoint& p) {
    r.X1 = std::min(r.X1, p.X), r.Y1 = std::min(r.Y1, p.Y);
    r.X2 = std::max(r.X2, p.X), r.Y2 = std::max(r.Y2, p.Y);
}

TLRect EmptyBox() {
    constexpr int32_t big = std::numeric_limits<int32_t>::max();
    return {big, big, -big, -big};
}

// The points from Ofs on, each mapped; their box.
TLRect MapPoints(TElemBytes& e, const TPlacement& t, size_t Ofs, size_t n) {
    TLRect box = EmptyBox();
    for (size_t i = 0; i < n && e.Has(Ofs + 8 * i, 8); ++i) {
        const size_t o = Ofs + 8 * i;
        const TLPoint p = t.Map(e.I(o), e.I(o + 4));
        e.SetI(o, p.X);
        e.SetI(o + 4, p.Y);
        Include(box, p);
    }
    return box;
}

// An ellipse or arc: axes scaled, rotation turned, centre mapped; the box of its axes about the centre.
TLRect MapConic(TElemBytes& e, const TPlacement& t, size_t Axes, size_t Rot, size_t Centre) {
    if (!e.Has(Centre, 16))
        return EmptyBox();
    const double a = e.D(Axes) * t.Sx, b = e.D(Axes + 8) * t.Sy;
    e.SetD(Axes, a);
    e.SetD(Axes + 8, b);
    e.SetAngle(Rot, e.Angle(Rot) + t.Angle);
    const TLPoint c = t.Map(e.D(Centre), e.D(Centre + 8));
    e.SetD(Centre, c.X);
    e.SetD(Centre + 8, c.Y);
    const auto r = static_cast<int32_t>(std::lround(std::max(std::fabs(a), std::fabs(b))));
    return {c.X - r, c.Y - r, c.X + r, c.Y + r};
}

// A 2D text: turned, moved and scaled; the box of its extent turned about its origin.
TLRect MapText(TElemBytes& e, const TPlacement& t) {
    if (!e.Has(58, 2))
        return EmptyBox();
    const double lm = e.I(38) * t.Sx, hm = e.I(42) * t.Sy;
    e.SetI(38, static_cast<int32_t>(std::lround(lm)));
    e.SetI(42, static_cast<int32_t>(std::lround(hm)));
    e.SetAngle(46, e.Angle(46) + t.Angle);
    const TLPoint o = t.Map(e.I(50), e.I(54));
    e.SetI(50, o.X);
    e.SetI(54, o.Y);
    const size_t n = std::min<size_t>(e.B[58], e.B.size() - 60);
    const std::string chars(reinterpret_cast<const char*>(&e.B[60]), n);
    TDPoint ext{0.75 * double(n), 1};
    if (TGdsResFont* f = GdsFontLib()) {
        int32_t lines = 0;
        ext = f->TextSize1(e.B[36], chars, 0, lines);
    }
    const double w = ext.X * TextUnit * lm, h = ext.Y * TextUnit * hm;
    const double a = e.Angle(46) * std::numbers::pi / 180;
    TLRect box = EmptyBox();
    for (const auto& [u, v] : {std::pair{0.0, -0.5 * h}, {w, -0.5 * h}, {w, 1.5 * h}, {0.0, 1.5 * h}})
        Include(box, {static_cast<int32_t>(std::lround(o.X + u * std::cos(a) - v * std::sin(a))),
                      static_cast<int32_t>(std::lround(o.Y + u * std::sin(a) + v * std::cos(a)))});
    return box;
}

TLRect Union(const TLRect& a, const TLRect& b) {
    return {std::min(a.X1, b.X1), std::min(a.Y1, b.Y1), std::max(a.X2, b.X2), std::max(a.Y2, b.Y2)};
}

} // namespace

std::vector<uint8_t> BuildReplacementCell(TDgnCells& Lib, const TLPoint& Origin, double AngleDeg, double Sx,
                                          double Sy) {
    TDgnCelElem& cell = Lib.ActCel;
    if (cell.celi < 0 || !Lib.GetCel(cell.celi, cell))
        return {};
    const TPlacement t(Origin, AngleDeg, Sx, Sy);
    const auto* lib = reinterpret_cast<const uint8_t*>(&cell.cel);
    const bool point = cell.cel.Props >> 8 == PointCellProps;

    TElemBytes h{std::vector<uint8_t>(CellHeaderBytes, 0)};
    h.B[1] = 2;
    h.SetW(2, (CellHeaderBytes - 4) / 2);
    h.SetW(30, 30);
    h.B[33] = static_cast<uint8_t>(cell.cel.Props >> 8);
    h.SetW(36, static_cast<uint16_t>(cell.cel.DescWords + 11));
    std::memcpy(&h.B[38], lib + offsetof(TDgnCellHdr, Name), 4);
    h.SetW(42, 1);
    if (point)
        h.SetW(44, 1 << (PlacedLevel - 1));
    else
        std::memcpy(&h.B[44], lib + offsetof(TDgnCellHdr, LvlMask), 8);
    // The library cell's range as the design range.
    for (size_t i : {0, 1, 3, 4}) {
        const int32_t v = DgnSwapWordsOfs(DgnLoadU32(lib + offsetof(TDgnCellHdr, Range) + 4 * i));
        h.SetI(52 + 4 * (i > 1 ? i - 1 : i), v);
    }
    for (size_t i = 0; i < 4; ++i)
        h.SetI(68 + 4 * i, static_cast<int32_t>(std::lround(MatrixUnit * t.M[i])));
    h.SetI(84, Origin.X);
    h.SetI(88, Origin.Y);

    std::vector<uint8_t> out;
    TLRect all = EmptyBox();
    size_t complexAt = 0;    // the complex header whose components are being placed
    int32_t complexLeft = 0; // and how many of them are still to come
    TLRect complexBox = EmptyBox();
    TDgnElement el;
    while (Lib.ElemCelLib(cell, el)) {
        TElemBytes e{std::vector<uint8_t>(el.E.begin(), el.E.begin() + el.ElLen)};
        TLRect box = EmptyBox();
        const uint8_t typ = e.B[1] & 127;
        switch (typ) {
        case 3:
            box = MapPoints(e, t, 36, 2);
            break;
        case 4:
        case 6:
            box = e.Has(36, 2) ? MapPoints(e, t, 38, e.W(36)) : box;
            break;
        case 15:
            box = MapConic(e, t, 36, 52, 56);
            break;
        case 16:
            box = MapConic(e, t, 44, 60, 64);
            break;
        case 17:
            box = MapText(e, t);
            break;
        default:
            break;
        }
        if (point && e.Has(35, 1))
            e.B[35] = 0; // colour 0, style and weight kept
        e.B[0] = PlacedLevel | 0x80;
        if (box.X1 <= box.X2) {
            e.SetRange(box);
            all = Union(all, box);
        }
        // A complex shape's or chain's header gets the box of its components.
        const bool header = typ == 12 || typ == 14;
        const bool component = complexLeft > 0 && !header;
        if (header && e.Has(38, 2)) {
            complexAt = out.size();
            complexLeft = e.W(38);
            complexBox = EmptyBox();
        }
        out.insert(out.end(), e.B.begin(), e.B.end());
        if (component) {
            if (box.X1 <= box.X2)
                complexBox = Union(complexBox, box);
            if (--complexLeft == 0 && complexBox.X1 <= complexBox.X2) {
                TElemBytes c{
                    std::vector<uint8_t>(out.begin() + long(complexAt), out.begin() + long(complexAt) + 28)};
                c.SetRange(complexBox);
                std::copy(c.B.begin(), c.B.end(), out.begin() + long(complexAt));
            }
        }
    }
    if (all.X1 <= all.X2)
        h.SetRange(all);
    // z from the lowest to the highest.
    const uint32_t zLow = DgnSwapWordsAdd(-std::numeric_limits<int32_t>::max());
    const uint32_t zHigh = DgnSwapWordsAdd(std::numeric_limits<int32_t>::max());
    std::memcpy(&h.B[12], &zLow, 4);
    std::memcpy(&h.B[24], &zHigh, 4);
    out.insert(out.begin(), h.B.begin(), h.B.end());
    return out;
}

void ZmenaCel(TDgnObj& Dgn, const std::string& OutName, const TZmenaRows& Rows, TDgnCells& Lib, double Koef) {
    Dgn.CopyToFile(OutName, [&](TDgnObj& a, platform::TStream& out) {
        const TDgnElement& El = a.Elem;
        if (El.ElTyp != 17 || El.ElLen < 58)
            return true;
        const int32_t row = Rows.Find(TextCellKey(El));
        if (row < 0 || !Rows.Row(row).Assigned() || !Lib.GetCel(Rows.Row(row).Index, Lib.ActCel))
            return true;
        TElemBytes e;
        e.B.assign(El.E.begin(), El.E.begin() + El.ElLen);
        const double angle = e.Angle(46);
        const TLPoint at = TextCellPoint({e.I(50), e.I(54)}, e.B[37], e.I(38), e.I(42), angle);
        const std::vector<uint8_t> cell = BuildReplacementCell(Lib, at, angle, Koef, Koef);
        if (cell.empty())
            return true;
        out.WriteBuffer(cell.data(), static_cast<int32_t>(cell.size()));
        return false;
    });
}

} // namespace tarvo
