// The fence files of the complex element: the fence text file (rectangle "RECT", polygon, general
// "FENCEG"), the WKT polygon and the VFK polygon lines. Points are written Y first, then X.
#include "display/DgElem.h"

#include "platform/Messages.h"

#include "foundation/DStream_TxFile.h"
#include "foundation/DSysUtil_Text.h"    // TrimA
#include "foundation/DSysUtil_Records.h" // RecordsCtx: the user's decimal separator
#include "platform/Exception.h"
#include "platform/Format.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <ctime>
#include <strings.h>
#include <vector>

namespace tarvo {

using platform::Format;

namespace {

// Converts the fence to and from text files. Each writer checks the fence type, picks its layout
// by the kind of the first part, gathers points and hands a line-writing function to
// WriteTextFile. Reading goes the other way: LoadFromTxt cuts lines into tokens, settles the
// layout from the first line that names one, and feeds the numbers into parts opened by
// InitElFence. The fence counts as loaded only after its last part is closed and fs_Complete is
// set.
constexpr size_t MaxTokens = 17;

// The fence type, checked before anything is written.
uint32_t CheckedFenceType(uint32_t stat) {
    // The state bits above the type are ignored, so 50 (polygon, complete, active) gives 2,
    // whereas a mixed type such as 3 raises the exception.
    const uint32_t t = stat & fs_TypeMask;
    if (t != fs_Rect && t != fs_Polygon && t != fs_General)
        throw platform::Exception("Fence Type = ???");
    return t;
}

} // namespace

// Neighbouring separators produce no empty tokens, so a field left blank shifts the later ones
// forward. "&HPOLYGDATA;10,5;20" gives "&HPOLYGDATA", "10.5" and "20". Text after the last
// permitted token is ignored.
std::vector<std::string> FenceLineTokens(const std::string& line) {
    std::vector<std::string> t;
    size_t p = 0;
    while (p < line.size() && t.size() < MaxTokens) {
        const size_t e = line.find_first_of("\t ;", p);
        std::string tok = line.substr(p, e == std::string::npos ? std::string::npos : e - p);
        if (!tok.empty()) {
            std::replace(tok.begin(), tok.end(), ',', '.');
            t.push_back(std::move(tok));
        }
        if (e == std::string::npos)
            break;
        p = e + 1;
    }
    return t;
}

namespace {

// The whole token must be a number: "12.5x" returns false, although v has already received 12.5,
// so callers may use v only on true. An index past the end also gives false, which lets callers
// ask for optional fields.
bool Number(const std::vector<std::string>& t, size_t i, double& v) {
    if (i >= t.size())
        return false;
    const std::string& s = t[i];
    // from_chars does not accept a leading plus sign, so it is stepped over.
    const char* b = s.data() + (s.starts_with('+') ? 1 : 0);
    const auto [end, ec] = std::from_chars(b, s.data() + s.size(), v);
    return ec == std::errc() && end == s.data() + s.size();
}

// Takes the leading digits and ignores the rest, so "12.7" gives 12. Text without a number, or one
// out of range, gives 0.
int32_t Integer(const std::string& s) {
    int32_t v = 0;
    std::from_chars(s.data(), s.data() + s.size(), v);
    return v;
}

bool Is(const std::string& s, const char* word) {
    return ::strcasecmp(s.c_str(), word) == 0;
}

// The corners of a rectangle fence in the order of a file.
std::vector<TDPoint> Corners(const TDRect& r, bool clockwise) {
    // Five points in either direction, the first repeated at the end to close the ring.
    if (clockwise)
        return {{r.X1, r.Y1}, {r.X1, r.Y2}, {r.X2, r.Y2}, {r.X2, r.Y1}, {r.X1, r.Y1}};
    return {{r.X1, r.Y1}, {r.X2, r.Y1}, {r.X2, r.Y2}, {r.X1, r.Y2}, {r.X1, r.Y1}};
}

std::vector<TDPoint> PolyPoints(const TGdsSimpleElem& part) {
    std::vector<TDPoint> v;
    for (int32_t i = 1; i <= part.nVert(); ++i)
        v.push_back(part.GetVertex(i));
    return v;
}

std::string HeaderDate() {
    const std::time_t now = std::time(nullptr);
    std::tm t{};
    localtime_r(&now, &t);
    // The precision pads with zeros, so day 5 of month 3 is written as 0503 before the year.
    // tm_mon counts from 0 and tm_year from 1900, hence the additions.
    return Format("$D %-2.2d%-2.2d%-4.4d", {t.tm_mday, t.tm_mon + 1, t.tm_year + 1900});
}

// Vertex letter of the general layout.
uint8_t GeoOfLetter(const std::string& letter) {
    // Only the first character counts, in either case. An empty or unknown word is taken as a line
    // vertex. The cast is needed because toupper is undefined for negative char values.
    switch (std::toupper(static_cast<unsigned char>(letter.empty() ? ' ' : letter[0]))) {
    case 'A':
        return geo_Arc;
    case 'C':
        return geo_Circle;
    case 'P':
        return geo_Start;
    case 'R':
        return geo_Radius;
    default:
        return geo_Line;
    }
}

// Reads the first vertex without a check, so the part must have at least one; SaveToTxt skips
// empty parts for this reason.
void WriteGeneralPart(TxFile& out, const TGdsSimpleElem& part) {
    const TGDPoint* g = part.E()->GPoint();
    const int32_t n = part.nVert();
    // The opening letter depends on the second vertex, since that is where a circle shows itself.
    // A part with a single vertex opens with P.
    const uint8_t second = n > 1 ? g[1].atr.geo : uint8_t(geo_Line);
    std::string letter = second == geo_Circle ? "C " : second == geo_Radius ? "R " : "P ";
    std::string line = "$L " + letter + Format("%0.2f %0.2f ", {g[0].XY.Y, g[0].XY.X});
    if (second == geo_Radius)
        line += Format("%0.2f ", {g[1].XY.X});
    out.Writeln(line);
    for (int32_t i = 1; i < n; ++i) {
        const uint8_t geo = g[i].atr.geo;
        // A radius vertex gets no line of its own and ends the part.
        if (geo == geo_Radius)
            break;
        if (geo == geo_Line)
            letter = "L ";
        else if (geo == geo_Arc)
            letter = "A ";
        else if (geo != geo_Circle)
            continue; // a start or an empty vertex inside a part carries no line
        out.Writeln("   " + letter + Format("%0.2f %0.2f ", {g[i].XY.Y, g[i].XY.X}));
    }
}

// The points of the first part as the WKT polygon gives them.
std::vector<TDPoint> WktPoints(const TGdsSimpleElem& part) {
    const uint8_t kind = part.E()->eh.EntTyp;
    if (kind == et_RectTR)
        return Corners(part.E()->eh.RL, true);
    if (kind != et_StructLine)
        return PolyPoints(part);
    std::vector<TDPoint> v;
    const TGDPoint* g = part.E()->GPoint();
    const int32_t n = part.nVert();
    // A circle gives no points here, and SaveToWKT then writes a polygon with nothing between its
    // brackets.
    if (n == 0 || (n > 1 && (g[1].atr.geo == geo_Circle || g[1].atr.geo == geo_Radius)))
        return v;
    v.push_back(g[0].XY);
    for (int32_t i = 1; i < n; ++i) {
        const uint8_t geo = g[i].atr.geo;
        if (geo == geo_Radius)
            break;
        // Arc vertices go in as plain points, so a curve becomes straight segments between them.
        if (geo == geo_Line || geo == geo_Arc || geo == geo_Circle)
            v.push_back(g[i].XY);
    }
    return v;
}

} // namespace

void TGdsComplexElem::SaveToTxt(const std::string& fname) {
    // Runs before the test for parts, so an invalid type raises even on an empty element.
    CheckedFenceType(FStat);
    if (FElList.empty())
        return;
    const uint8_t kind = FElList.front()->E()->eh.EntTyp;
    if (kind == et_RectTR) {
        const TDRect r = GetLimD();
        WriteTextFile(fname, [&](TxFile& out) {
            out.Writeln(Format("$F %s %d", {"RECT", FID}));
            // LoadFromTxt reads the four numbers back in this same order: Y1, X1, Y2, X2.
            out.Writeln(Format("$R %9.2f %10.2f %9.2f %10.2f", {r.Y1, r.X1, r.Y2, r.X2}));
            out.Writeln(HeaderDate());
            out.Writeln("&K");
        });
    } else if (kind == et_Polyline || kind == et_Polygon) {
        WriteTextFile(fname, [&](TxFile& out) {
            // A first line starting with neither "&" nor "$" is what makes LoadFromTxt take the
            // file for a polygon.
            out.Writeln(std::to_string(FID));
            for (const TDPoint& p : PolyPoints(*FElList.front()))
                out.Writeln(WithUserDecimalSep(Format("%0.3f %0.3f", {p.Y, p.X})));
        });
    } else if (kind == et_StructLine) {
        const TDRect r = GetLimD();
        WriteTextFile(fname, [&](TxFile& out) {
            out.Writeln(Format("$F %s %d", {"FENCEG", FID}));
            out.Writeln(Format("$R %9.2f %10.2f %9.2f %10.2f", {r.Y1, r.X1, r.Y2, r.X2}));
            out.Writeln(HeaderDate());
            bool first = true;
            for (const auto& part : FElList) {
                if (part->nVert() == 0)
                    continue;
                // Uses a flag and not the index, so that the first part actually written gets
                // "$E0" even when empty parts precede it. On reading, "$E1" opens a further part.
                out.Writeln(first ? "$E0" : "$E1");
                first = false;
                WriteGeneralPart(out, *part);
            }
            out.Writeln("$K");
        });
    }
}

void TGdsComplexElem::SaveToWKT(const std::string& fname) {
    CheckedFenceType(FStat);
    if (FElList.empty())
        return;
    if (FElList.front()->E()->eh.EntTyp == et_RectTR)
        GetLimD();
    const std::vector<TDPoint> pts = WktPoints(*FElList.front());
    WriteTextFile(fname, [&](TxFile& out) {
        out.Writeln("POLYGON ((");
        // The loop below closes the brackets on its last point, so without points they have to be
        // closed here.
        if (pts.empty())
            out.Writeln("))");
        for (size_t i = 0; i < pts.size(); ++i) {
            TDPoint p = pts[i];
            // Both coordinates must be above zero: X 20, Y 10 is written as "-10.000 -20.000",
            // while X 20, Y -10 keeps its signs.
            if (p.X > 0 && p.Y > 0)
                p = {-p.X, -p.Y};
            out.Writeln(Format("%0.3f %0.3f", {p.Y, p.X}) + (i + 1 < pts.size() ? "," : "))"));
        }
    });
}

void TGdsComplexElem::SaveToVFK(const std::string& fname) {
    CheckedFenceType(FStat);
    if (FElList.empty())
        return;
    const TGdsSimpleElem& part = *FElList.front();
    const uint8_t kind = part.E()->eh.EntTyp;
    std::vector<TDPoint> pts;
    if (kind == et_RectTR) {
        pts = Corners(GetLimD(), false);
    } else if (kind == et_Polyline || kind == et_Polygon) {
        pts = PolyPoints(part);
    } else if (kind == et_StructLine) {
        for (int32_t i = 0; i < part.nVert(); ++i)
            pts.push_back(part.E()->GPoint()[i].XY);
    } else {
        // Leaves before WriteTextFile is called, so nothing is written for other kinds.
        return;
    }
    WriteTextFile(fname, [&](TxFile& out) {
        out.Writeln("&HPOLYG;1");
        for (const TDPoint& p : pts)
            out.Writeln(Format("&HPOLYGDATA;%0.2f;%0.2f", {p.Y, p.X}));
    });
}

bool TGdsComplexElem::LoadFromTxt(const std::string& fname) {
    // Happens before the file is opened, so a failed opening leaves the element without parts.
    Clear();
    const std::unique_ptr<TxFile> in = TxFile::openR(fname);
    // Gives the tokens of the next useful line. Blank lines, lines starting with "#", "*" or ";",
    // and lines made only of separators are passed over.
    auto next = [&in](std::vector<std::string>& t) {
        while (!in->eof()) {
            const std::string line = TrimA(in->Readln());
            if (line.empty() || line[0] == '#' || line[0] == '*' || line[0] == ';')
                continue;
            t = FenceLineTokens(line);
            if (!t.empty())
                return true;
        }
        return false;
    };

    // The layout from the first line that names one.
    std::vector<std::string> t;
    uint32_t type = 0;
    int32_t id = FID;
    // Other "$" lines and other "&H" lines are skipped until a layout is found. A "$F" with an
    // unknown name, or an "&" line not followed by H, ends the load with false.
    while (type == 0) {
        if (!next(t))
            return false;
        const std::string& f = t[0];
        if (f[0] != '&' && f[0] != '$') {
            type = fs_Polygon;
            // This line is used up as the fence number and is not read as a point.
            id = Integer(f);
        } else if (Is(f, "$F")) {
            if (t.size() > 1 && Is(t[1], "FENCEG"))
                type = fs_General;
            else if (t.size() > 1 && Is(t[1], "RECT"))
                type = fs_Rect;
            else
                return false;
            id = t.size() > 2 ? Integer(t[2]) : 0;
        } else if (f[0] == '&') {
            if (Is(f, "&HPOLYG"))
                type = fs_Polygon;
            else if (f.size() < 2 || std::toupper(static_cast<unsigned char>(f[1])) != 'H')
                return false;
        }
    }
    // Set only once a layout is known, so a file that is refused earlier leaves the old number.
    // The "&HPOLYG" layout carries no number and keeps it as well.
    FID = id;

    InitElFence(type);
    int32_t count = 0;
    double y = 0, x = 0;
    while (next(t)) {
        if (type == fs_Rect) {
            if (!Is(t[0], "$R") || !Number(t, 1, y) || !Number(t, 2, x))
                continue;
            double y2 = 0, x2 = 0;
            if (Number(t, 3, y2) && Number(t, 4, x2)) {
                FItem->Change2Vert(0, {x, y}, {x2, y2});
                // The two corners stand for a full rectangle, so the count is set to what the
                // final check asks for.
                count = 3;
            }
        } else if (type == fs_Polygon) {
            if (t.size() == 1)
                continue;
            // Two tokens are a bare Y and X; with more, the first is the "&HPOLYGDATA" word and
            // the numbers follow it.
            const size_t at = t.size() == 2 ? 0 : 1;
            // Any other longer line ends the polygon, and the points read so far are kept.
            if (t.size() > 2 && !Is(t[0], "&HPOLYGDATA"))
                break;
            if (Number(t, at, y) && Number(t, at + 1, x)) {
                FItem->AddDVert({x, y}, geo_Line);
                ++count;
            }
        } else {
            // "$E0" needs no action because its part was already opened before the loop.
            if (Is(t[0], "$R") || Is(t[0], "$D") || Is(t[0], "$E0"))
                continue;
            if (Is(t[0], "$E1")) {
                // Has to come before InitElFence, which makes the new part the active one and
                // would leave the finished part open.
                FItem->ClosePolyg();
                InitElFence(fs_General);
                continue;
            }
            // "$L P 10 20" has its letter at 1 and its numbers at 2 and 3; a continuation such as
            // "A 10 20" has them one place earlier.
            const size_t at = Is(t[0], "$L") ? 1 : 0;
            const uint8_t geo = GeoOfLetter(at < t.size() ? t[at] : std::string());
            // Lines without two numbers, such as the closing "$K", drop out here.
            if (!Number(t, at + 1, y) || !Number(t, at + 2, x))
                continue;
            FItem->AddDVert({x, y}, geo);
            ++count;
            double radius = 0;
            if (geo == geo_Radius && Number(t, at + 3, radius)) {
                FItem->AddDVert({x + radius, y}, geo_Radius);
                count += 100;
            }
        }
    }
    // The count runs over all parts. A circle line with a radius adds 1 and then 100, so it passes
    // alone. On failure the parts read stay in the element, but the fence is not active.
    if (count <= 2)
        return false;
    FItem->ClosePolyg();
    // ActiveFence only confirms this bit and never sets it on its own, so it must be set first.
    FStat |= fs_Complete;
    return ActiveFence();
}

// The pointer form of any_cast returns null on a type mismatch and does not throw. The type must
// match exactly, so a pointer to a non-const TDRect is not recognised. For a payload held by value
// the result points into the message and is valid only as long as that payload.
const TDRect* FenceSetRect(const platform::TMessage& m) {
    if (const auto* p = std::any_cast<const TDRect*>(&m.LParam))
        return *p;
    return std::any_cast<TDRect>(&m.LParam);
}

} // namespace tarvo
