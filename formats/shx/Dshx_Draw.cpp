// Walking a shape's commands: measuring the font, drawing one shape and drawing a text.
#include "formats/shx/Dshx.h"

#include "foundation/JxDevInf.h"
#include "foundation/DSysUtil_Numbers.h" // RadZeStupne
#include "platform/AnsiCodec.h"
#include "platform/Canvas.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace tarvo {

namespace {

// Subshapes are followed this deep, and the pen positions saved this many.
constexpr int32_t MaxSubshapes = 8;
constexpr int32_t MaxPushes = 4;
// The command bytes one walk reads with all its subshapes: as many as a whole block of definitions, so
// that subshapes repeated at every level cannot keep a walk going for ever.
constexpr int32_t MaxWalkBytes = 65536;
// An advance at or beyond this is not a character's width.
constexpr double MaxAdvance = 5000;

// One unit of length in a direction, y upwards. The longer component is 1 and a diagonal is not
// shortened: byte 0x42 has length 4 and direction 2, so the pen goes 4 right and 4 up.
struct TDirection {
    double dx, dy;
};
// The 16 directions of a vector byte, counter-clockwise from east.
constexpr TDirection Directions[16] = {{1, 0},  {1, 0.5},  {1, 1},  {0.5, 1},   {0, 1},   {-0.5, 1},
                                       {-1, 1}, {-1, 0.5}, {-1, 0}, {-1, -0.5}, {-1, -1}, {-0.5, -1},
                                       {0, -1}, {0.5, -1}, {1, -1}, {1, -0.5}};

// A pixel coordinate of a pen that scale commands may have sent far away.
int32_t Px(double v) {
    // Repeated scale commands can drive the pen to infinity, and infinity times zero gives NaN,
    // which std::clamp passes on and lrint cannot convert. The limit of 1e9 fits int32_t and
    // leaves room for the one pixel added to an arc's box.
    if (std::isnan(v))
        return 0;
    return static_cast<int32_t>(std::lrint(std::clamp(v, -1e9, 1e9)));
}

// Only the starting point is tested, left and top against 0; a canvas without a clip rectangle has
// no far limit.
bool OutsideCanvas(const platform::TCanvas& c, int32_t sx, int32_t sy) {
    if (sx < 0 || sy < 0)
        return true;
    const auto& clip = c.ClipRect();
    return clip && (sx >= clip->Right || sy >= clip->Bottom);
}

} // namespace

// The state of one walk, handed by reference into the subshapes, so a scale, a raised pen or a
// saved position set inside a subshape still holds after it returns. The pen position itself lives
// in ShapeX and ShapeY of the font, where the caller finds the end of the shape.
struct TShxObj::TWalk {
    platform::TCanvas* Canvas = nullptr; // none while measuring
    bool Down = true;
    double fx = 0, fy = 0;
    std::array<std::pair<double, double>, MaxPushes> Stack{};
    int32_t NStack = 0;
    double Lo = 0, Hi = 0;                         // the pen's lowest and highest y
    std::array<int32_t, MaxSubshapes + 1> Chain{}; // offsets of the shapes on the walk
    int32_t Depth = 0;
    int32_t Budget = MaxWalkBytes;
};

void TShxObj::PenTo(TWalk& w, bool line) {
    w.Lo = std::min(w.Lo, ShapeY);
    w.Hi = std::max(w.Hi, ShapeY);
    if (!w.Canvas)
        return;
    if (line)
        w.Canvas->LineTo(Px(ShapeX), Px(ShapeY));
    else
        w.Canvas->MoveTo(Px(ShapeX), Px(ShapeY));
}

// Screen y grows downwards.
void TShxObj::Step(TWalk& w, double dx, double dy) {
    // The step is scaled first and turned afterwards. At 90 degrees the sine is 1, and a step of
    // (1, 0) takes fx off ShapeY, which is upwards on the screen.
    ShapeX += w.fx * dx * ShxCos - w.fy * dy * ShxSin;
    ShapeY -= w.fx * dx * ShxSin + w.fy * dy * ShxCos;
    PenTo(w, w.Down);
}

// The arc starts at the pen. The low four bits of b count octants of 45 degrees (0 means 8), bits
// 4-6 give the starting octant and bit 7 turns it clockwise. The centre follows from the pen and
// the start angle, the end from the centre: b = 0x12 runs from 45 to 135 degrees, and with r = 10
// at scale 1, unrotated, the pen ends about 14.1 to the left at the same height.
void TShxObj::OctantArc(TWalk& w, uint8_t r, uint8_t b) {
    const double rx = r * w.fx, ry = r * w.fy;
    const int32_t s = (b >> 4) & 7;
    const int32_t n = (b & 15) == 0 ? 8 : b & 15;
    const bool clockwise = (b & 0x80) != 0;
    const double a = (shxstupne + 45.0 * s) * RadZeStupne;
    const double e = (shxstupne + 45.0 * (clockwise ? s - n : s + n)) * RadZeStupne;
    const double cx = ShapeX - rx * std::cos(a), cy = ShapeY + ry * std::sin(a);
    const double ex = cx + rx * std::cos(e), ey = cy - ry * std::sin(e);
    if (w.Canvas && w.Down) {
        platform::TCanvas& c = *w.Canvas;
        if (ry > 1) {
            const platform::TRect box{Px(cx - rx), Px(cy - ry), Px(cx + rx) + 1, Px(cy + ry) + 1};
            const platform::TPoint from{Px(ShapeX), Px(ShapeY)}, to{Px(ex), Px(ey)};
            // A clockwise arc is the counter-clockwise one with its ends exchanged.
            if (clockwise)
                c.Arc(box, to, from);
            else
                c.Arc(box, from, to);
        } else if (n == 8) {
            // A circle of a pixel or two.
            const int32_t x = Px(cx), y = Px(cy);
            c.SetPixel(x, y);
            if (ry > 0.5)
                for (const auto& [dx, dy] : {std::pair{-1, -1}, {1, -1}, {-1, 1}, {1, 1}})
                    c.SetPixel(x + dx, y + dy);
        }
    }
    // The pen goes to the end even when nothing was drawn (pen up, measuring, a partial arc too
    // small to show), because the following commands are relative to it.
    ShapeX = ex;
    ShapeY = ey;
    PenTo(w, false);
}

// The caller sets ShapeX, ShapeY and both scale factors first. The walk works on its own copy of
// the scale, so scale commands leave the font's members alone; the pen stays where the shape
// ended.
TShxObj::TWalk TShxObj::Walk(int32_t Adr, platform::TCanvas* Canvas) {
    TWalk w;
    w.Canvas = Canvas;
    w.fx = ShxFakX;
    w.fy = ShxFakY;
    w.Chain[0] = Adr;
    WalkFrom(Adr, w);
    return w;
}

void TShxObj::WalkFrom(int32_t Adr, TWalk& w) {
    const auto n = static_cast<int32_t>(sh.TS.size());
    if (Adr < 0 || Adr >= n)
        return;
    const uint8_t* ts = sh.TS.data();
    int32_t i = Adr;
    while (i < n && ts[i] != 0) // the shape's name
        ++i;
    ++i;
    // Every read ends the walk at the end of the definitions or of its budget.
    const auto next = [&](uint8_t& v) {
        if (i >= n || w.Budget <= 0)
            return false;
        --w.Budget;
        v = ts[i++];
        return true;
    };
    uint8_t c = 0, p = 0, q = 0;
    while (next(c) && c != 0) {
        if (c >= 16) {
            const TDirection& d = Directions[c & 15];
            Step(w, (c >> 4) * d.dx, (c >> 4) * d.dy);
            continue;
        }
        switch (c) {
        case 1:
            w.Down = true;
            break;
        case 2:
            w.Down = false;
            break;
        case 3:
            if (!next(p))
                return;
            if (p != 0) {
                w.fx /= p;
                w.fy /= p;
            }
            break;
        case 4:
            if (!next(p))
                return;
            w.fx *= p;
            w.fy *= p;
            break;
        case 5:
            if (w.NStack < MaxPushes) // deeper pushes are ignored
                w.Stack[size_t(w.NStack++)] = {ShapeX, ShapeY};
            break;
        case 6:
            if (w.NStack > 0) {
                std::tie(ShapeX, ShapeY) = w.Stack[size_t(--w.NStack)];
                PenTo(w, false);
            }
            break;
        case 7: {
            if (!next(p))
                return;
            // A subshape that exists, not too deep and not already on the walk.
            const int32_t adr = sh.shx_start[p];
            // Chain up to Depth holds the shapes now open, so a shape cannot call itself, directly
            // or through others, while the same subshape may be used again once it has returned. A
            // refused subshape is passed over and the walk goes on.
            if (adr <= 0 || w.Depth >= MaxSubshapes ||
                std::find(w.Chain.begin(), w.Chain.begin() + w.Depth + 1, adr) !=
                    w.Chain.begin() + w.Depth + 1)
                break;
            w.Chain[size_t(++w.Depth)] = adr;
            // Each call has its own i, so this shape resumes behind the subshape number. The
            // budget is shared: once it runs out inside, the next read here fails too.
            WalkFrom(adr, w);
            --w.Depth;
            break;
        }
        case 8:
            if (!next(p) || !next(q))
                return;
            // The bytes are signed: 0xFE moves by -2.
            Step(w, int8_t(p), int8_t(q));
            break;
        case 9:
            for (;;) {
                if (!next(p) || !next(q))
                    return;
                if (p == 0 && q == 0)
                    break;
                Step(w, int8_t(p), int8_t(q));
            }
            break;
        case 10:
            if (!next(p) || !next(q))
                return;
            OctantArc(w, p, q);
            break;
        case 14: // the next command belongs to vertical text
            if (!next(p))
                return;
            // A displacement carries two bytes of its own, which would otherwise be read as
            // commands.
            if (p == 8)
                i += 2;
            break;
        default: // 11, 12, 13 and 15 are not interpreted
            break;
        }
    }
}

// These fields change together: shxsm is the angle the others were computed for, and ShxKresliA
// skips the computation when asked for the same angle again.
void TShxObj::SetRotation(double smer) {
    shxstupne = Px(smer);
    shxsmer = smer * RadZeStupne;
    ShxSin = std::sin(shxsmer);
    ShxCos = std::cos(shxsmer);
    shxsm = smer;
}

void TShxObj::Measure() {
    shxstupne = 0;
    shxsmer = 0;
    ShxSin = 0;
    ShxCos = 1;
    shxsm = 0;
    tmAscent = tmDescent = 0;
    // Six pixels per unit, so that rounding to whole numbers keeps sixths of a unit: an advance of
    // 7 units is stored as 42, and the byte's limit of 255 means 42.5 units.
    ShxFakX = ShxFakY = 6;
    for (int32_t code = 32; code <= std::min<int32_t>(sh.max, 255); ++code) {
        const int32_t adr = sh.shx_start[size_t(code)];
        if (adr <= 0)
            continue;
        ShapeX = ShapeY = 0;
        const TWalk w = Walk(adr, nullptr);
        tmAscent = std::max(tmAscent, Px(-w.Lo));
        tmDescent = std::max(tmDescent, Px(w.Hi));
        const double advance = std::fabs(ShapeX);
        if (advance < MaxAdvance)
            sh.shx_del[size_t(code)] = static_cast<uint8_t>(std::min<long>(std::lrint(advance), 255));
    }
    // A space without an advance takes that of 'm', which is known only after the loop.
    if (sh.shx_del[32] == 0)
        sh.shx_del[32] = sh.shx_del['m'];
    tmHeight = tmAscent + tmDescent;
}

void TShxObj::ShxKresliA(platform::TCanvas& Canvas, int32_t Adr, int32_t sx, int32_t sy, double vel,
                         double smer) {
    Canvas.MoveTo(sx, sy);
    ShapeX = sx;
    ShapeY = sy;
    if (smer != shxsm)
        SetRotation(smer);
    // Millimetres per unit over millimetres per pixel gives pixels per unit: 0.5 / 0.25 = 2.
    ShxFakX = ShxFakY = vel / DevInfCtx().ScreenMMPerPixel;
    Walk(Adr, &Canvas);
}

void TShxObj::ShxKresli(platform::TCanvas& Canvas, std::string_view jmeno, int32_t sx, int32_t sy, double vel,
                        double smer) {
    if (OutsideCanvas(Canvas, sx, sy))
        return;
    ShxErr = ShxJmeno(jmeno);
    if (ShxErr >= 0)
        ShxKresliA(Canvas, ShxErr, sx, sy, vel, smer);
}

void TShxObj::ShxKresliN(platform::TCanvas& Canvas, int32_t N, int32_t sx, int32_t sy, double vel,
                         double smer) {
    if (OutsideCanvas(Canvas, sx, sy))
        return;
    ShxErr = Shx_Ind(N);
    if (ShxErr >= 1)
        ShxKresliA(Canvas, ShxErr, sx, sy, vel, smer);
}

void TShxObj::ShxVelTxt(std::string_view tx, double& del, double& vys, double& nad, double& pod) const {
    const std::string codes = platform::AnsiCodec().FromUtf8(tx);
    int32_t sum = 0;
    for (char ch : codes)
        sum += sh.shx_del[uint8_t(ch)];
    // Two characters of advance 60 with a space of 60 give 120 - 15 = 105, a width of 17.5 units.
    if (codes.size() > 1)
        sum -= sh.shx_del[32] / 4;
    del = sum / 6.0;
    vys = (sh.shx_del['M'] - 1) / 6.0;
    nad = tmAscent / 6.0;
    pod = tmDescent / 6.0;
}

void TShxObj::ShxTxt(platform::TCanvas& Canvas, std::string_view tx, int32_t sxx, int32_t syy, double zndel,
                     double znvys, double smer, uint8_t Centr) {
    SetRotation(smer);
    const double s = ShxSin, c = ShxCos;
    const double m = DevInfCtx().ScreenMMPerPixel;
    // The given size stands for 20 shape units: 3 mm at 0.25 mm per pixel is 12 pixels, or 0.6 per
    // unit.
    const double fy = znvys / m * 0.05, fx = zndel / m * 0.05;
    const bool small = znvys < 0.5;
    double x = sxx, y = syy;
    double del = 0, vys = 0, nad = 0, pod = 0;
    if (small || Centr > 15) {
        ShxVelTxt(tx, del, vys, nad, pod);
        del *= fx;
        vys *= fy;
        nad *= fy;
        pod *= fy;
        // Bits 4-5 move the text back along its direction by halves of its width, bits 6-7 move it
        // down by halves of its height. 0x50 centres it both ways; 0 leaves the start of the
        // baseline at the given point.
        const double o = -del / 2 * ((Centr >> 4) & 3), q = vys / 2 * ((Centr >> 6) & 3);
        x = sxx + o * c + q * s;
        y = syy - o * s + q * c;
    }
    if (small) {
        // The rectangle reaches from the descent below the baseline to vys above it, turned with
        // the text.
        const double x0 = x + pod * s, y0 = y + pod * c;
        const double x1 = x0 + del * c, y1 = y0 - del * s;
        const double x2 = x1 - (pod + vys) * s, y2 = y1 - (pod + vys) * c;
        const double x3 = x2 - del * c, y3 = y2 + del * s;
        Canvas.MoveTo(Px(x0), Px(y0));
        Canvas.LineTo(Px(x1), Px(y1));
        Canvas.LineTo(Px(x2), Px(y2));
        Canvas.LineTo(Px(x3), Px(y3));
        Canvas.LineTo(Px(x0), Px(y0));
        return;
    }
    const int32_t width = Canvas.Pen.Width;
    Canvas.Pen.Width = fy / m <= 5 ? 1 : 2;
    ShapeX = x;
    ShapeY = y;
    Canvas.MoveTo(Px(x), Px(y));
    for (char ch : platform::AnsiCodec().FromUtf8(tx)) {
        int32_t adr = sh.shx_start[uint8_t(ch)];
        if (adr <= 0)
            adr = sh.shx_start['?'];
        if (adr <= 0)
            continue;
        ShxFakX = fx;
        ShxFakY = fy;
        // The walk leaves the pen at the end of the shape, and that is where the next character
        // starts.
        Walk(adr, &Canvas);
    }
    Canvas.Pen.Width = width;
}

} // namespace tarvo
