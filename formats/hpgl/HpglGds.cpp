/*
 * Draws an HP-GL plot by replaying its parsed instruction stream through the drawing calls of
 * THpglGds. GetFirstElemPrim sets up pen, header and position, then a TReplay runs the whole
 * stream, so nullptr is returned with the drawing already done. Coordinates either extend an open
 * line or, in polygon mode, collect in a buffer that the edge and fill instructions draw from.
 * Pen, position and display header live in THpglGds, while the buffer and fill settings belong to
 * the replay and start afresh with it. A line takes its header when it starts, so a pen change in
 * mid-line has to restart the line.
 */
#include "formats/hpgl/HpglGds.h"

#include "display/DGBroker_View.h" // TGDView, DefaultDispHdr
#include "display/GdsResFont.h"    // GdsFontLib
#include "foundation/DMath.h"      // ArcTan2Pos
#include "foundation/JxDevInf.h"   // DevInfCtx
#include "foundation/SIGLIB_Transf.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <utility>
#include <vector>

namespace tarvo {

namespace {

constexpr double Pi = std::numbers::pi;
constexpr double Rad = Pi / 180;
constexpr double UnitM = 2.5e-8;           // a stored unit (a thousandth of a plotter unit) in metres
constexpr double NoSpacing = 2.5e-5;       // the hatch spacing before any FT set one
constexpr size_t BufStep = 65536;          // growth step of the polygon buffers
constexpr int32_t MaxScanLines = 65536;    // of one hatch fill; a finer spacing is widened to fit

// HP-GL lays chords of 0.5 to 180 degrees.
double ChordAngle(int32_t a) {
    // Thousandths of a degree become radians: 5000 is 5 degrees, about 0.087. The sign is dropped
    // because Chords takes the direction from the sweep, and the lower bound keeps 0 from becoming
    // a step that never advances.
    return std::clamp(std::abs(a) / 1000.0, 0.5, 180.0) * Rad;
}

// c and s are the cosine and sine of the angle. Passing -s with the same c turns a point back,
// which Hatch relies on.
TDPoint Rotated(const TDPoint& p, double c, double s) {
    return {p.X * c - p.Y * s, p.X * s + p.Y * c};
}

} // namespace

// The drawing state of one replay: the line being drawn, the polygon buffer and the fill state.
class THpglGds::TReplay {
public:
    TReplay(THpglGds& g) : G(g), O(*g.FObj) {
        // Polygons never hold more points than the stream has words, beyond one step.
        Cap = BufStep + static_cast<size_t>(O.StreamWords());
        Pts.reserve(BufStep);
        Cnt.reserve(BufStep);
    }

    void Run() {
        for (O.StartCmd(); !O.Eof; O.StartNextCmd())
            Instruction();
        // The stream may end with the pen down, which leaves a line that still has to be finished.
        LineEnd();
    }

private:
    bool Par(int32_t& v) { return O.GetPar(v); }

    // Lines are drawn only while a pen is selected, or a fill in pen 0 draws.
    void LineStart(const TDPoint& p) {
        // Finishing the old line first keeps starts and finishes paired. After the pen 0 return
        // Open stays false, so LineTo calls draw nothing either.
        LineEnd();
        if (G.Pen == 0 && !Pen0Fill)
            return;
        G.PrStartLine_(p, G.Dhd, 0, 1);
        Open = true;
    }
    void LineTo(const TDPoint& p) {
        if (!Open)
            LineStart(G.CurXY);
        if (Open)
            G.PrLineTo_(p);
    }
    void LineEnd() {
        if (Open)
            G.PrFinishLine_();
        Open = false;
    }
    // Restarts the open line with a changed header.
    void Restart() {
        if (G.PenDown)
            LineStart(G.CurXY);
    }

    void Add(const TDPoint& p) {
        // Points beyond the cap are dropped. A point and its count are added together or not at
        // all, because the counts in Cnt must sum to Pts.size().
        if (Pts.size() >= Cap)
            return;
        if (Pts.size() == Pts.capacity())
            Pts.reserve(Pts.capacity() + BufStep);
        if (Cnt.empty())
            Cnt.push_back(0);
        Pts.push_back(p);
        ++Cnt.back();
    }
    void NewSub() {
        // At the cap no sub-polygon is begun and further points join the last one, so the counts
        // still add up.
        if (Cnt.size() >= Cap)
            return;
        if (Cnt.size() == Cnt.capacity())
            Cnt.reserve(Cnt.capacity() + BufStep);
        Cnt.push_back(0);
    }
    // The buffer emptied (shrunk back when it grew) and begun with a point.
    void NewBuffer(const TDPoint& first) {
        Pts.clear();
        Cnt.clear();
        // Clearing keeps the capacity, so the memory of one large polygon would otherwise stay
        // held for the rest of the replay.
        if (Pts.capacity() > BufStep) {
            Pts.shrink_to_fit();
            Pts.reserve(BufStep);
        }
        if (Cnt.capacity() > BufStep) {
            Cnt.shrink_to_fit();
            Cnt.reserve(BufStep);
        }
        Add(first);
    }

    // A point reached by a coordinate pair: into the buffer, drawn to or moved to.
    void Reach(const TDPoint& p) {
        // CurXY already holds the target when LineTo runs, so the line must have been opened at
        // the old position beforehand. In polygon mode the pen state is ignored and points
        // travelled with the pen up are stored too.
        G.CurXY = p;
        if (PolyMode)
            Add(p);
        else if (G.PenDown)
            LineTo(p);
    }

    void SelectPen(int32_t p) {
        // Pens 1 to 256 become colour indexes 0 to 255, so pen 3 stores PenC 2. Other numbers
        // count as pen 0, which leaves PenC as it was.
        if (p < 1 || p > 256)
            p = 0;
        if (p == 0) {
            LineEnd();
            G.Pen = 0;
            return;
        }
        if (p == G.Pen)
            return;
        G.Pen = p;
        G.Dhd.PenC = static_cast<uint8_t>(p - 1);
        Restart();
    }

    // The vertices of an arc about c from the angle s over w, a chord angle apart, the last at s + w.
    void Chords(const TDPoint& c, double r, double s, double w, double a) {
        w = std::clamp(w, -2 * Pi, 2 * Pi);
        auto vertex = [&](double t) {
            const TDPoint p{c.X + r * std::cos(s + t), c.Y + r * std::sin(s + t)};
            if (PolyMode)
                Add(p);
            else
                LineTo(p);
        };
        vertex(0);
        const double step = w < 0 ? -a : a;
        // A sweep of 90 degrees with chords of 40 gives vertices at 0, 40, 80 and 90, the last
        // step being cut to the sweep. The tolerance of 0.01 radian keeps rounding from adding a
        // vertex almost on top of the last one.
        for (double laid = 0; std::fabs(w - laid) > 0.01 && std::fabs(laid) < std::fabs(w);) {
            laid += step;
            if (std::fabs(laid) > std::fabs(w))
                laid = w;
            vertex(laid);
        }
    }

    void Circle() {
        int32_t r0 = 0, chord = HpglDefaultChord;
        // The results of Par are ignored here, so the initial values serve as defaults and must
        // survive a missing parameter.
        Par(r0);
        Par(chord);
        const double r = r0 * UnitM;
        const TDPoint c = G.CurXY;
        G.Dhd.BruS = 1;
        // Polygon mode needs chords whatever their angle, since the buffer holds only points. The
        // line starts at the same point as the first chord vertex, the one at -Pi / 2.
        if (chord > HpglDefaultChord || PolyMode) {
            if (PolyMode)
                NewSub();
            else
                LineStart({c.X, c.Y - r});
            Chords(c, r, -Pi / 2, 2 * Pi, ChordAngle(chord));
        } else if (G.Pen != 0) {
            LineEnd();
            G.PrCircle(c, G.Dhd, 0, 1, std::fabs(r));
        }
        if (!PolyMode) {
            LineEnd();
            Restart();
        }
    }

    void Arc(bool relative) {
        int32_t p[4] = {0, 0, 0, HpglDefaultChord};
        for (int32_t& v : p)
            Par(v);
        G.Dhd.BruS = 1;
        TDPoint c = ToMap(p[0], p[1]);
        if (relative)
            c = {G.CurXY.X + c.X, G.CurXY.Y + c.Y};
        // Sweeps are negated: 90000 gives -Pi / 2. With the centre at (0, 0) and the current point
        // at (10, 0), the start angle is 0 and the arc ends at (0, -10).
        const double sweep = -p[2] / 1000.0 * Rad;
        const double dx = G.CurXY.X - c.X, dy = G.CurXY.Y - c.Y;
        const double r = std::hypot(dx, dy), start = std::atan2(dy, dx);
        if (PolyMode || G.PenDown) {
            if (p[3] > HpglDefaultChord || PolyMode)
                Chords(c, r, start, sweep, ChordAngle(p[3]));
            else {
                if (!Open)
                    LineStart(G.CurXY);
                if (Open)
                    G.PrEliptArcTo_(c, false, sweep, start, 0, r, r);
            }
        }
        // The position moves last, because the line above begins at the old one. It moves with the
        // pen up as well.
        G.CurXY = {c.X + r * std::cos(start + sweep), c.Y + r * std::sin(start + sweep)};
    }

    void Wedge(bool fill) {
        int32_t p[4] = {0, 0, 0, HpglDefaultChord};
        for (int32_t& v : p)
            Par(v);
        // The start angle counts backwards from 270 degrees: a parameter of 90000 starts at 180,
        // and a sweep of 90000 then ends at 90.
        const double r = p[0] * UnitM, start = 3 * Pi / 2 - p[1] / 1000.0 * Rad, sweep = -p[2] / 1000.0 * Rad;
        const TDPoint c = G.CurXY;
        const bool wasPoly = PolyMode;
        if (fill)
            G.Dhd.BruC = G.Dhd.PenC;
        else
            G.Dhd.BruS = 1;
        if (p[3] > HpglDefaultChord || fill) {
            if (fill) {
                // Polygon mode is switched on only to make Chords store its vertices. The wedge
                // replaces whatever polygon was buffered and stays there afterwards.
                PolyMode = true;
                NewBuffer(c);
            } else
                LineStart(c);
            Chords(c, r, start, sweep, ChordAngle(p[3]));
            if (fill) {
                Add(c);
                Fill();
                PolyMode = wasPoly;
            } else
                LineTo(c);
        } else if (G.Pen != 0) {
            LineStart(c);
            LineTo({c.X + r * std::cos(start), c.Y + r * std::sin(start)});
            if (Open)
                G.PrEliptArcTo_(c, false, sweep, start, 0, r, r);
            LineTo(c);
        }
        LineEnd();
        G.CurXY = c;
        Restart();
    }

    void Rectangle(int32_t idx) {
        int32_t x = 0, y = 0;
        Par(x);
        Par(y);
        const TDPoint c = ToMap(x, y), a = G.CurXY;
        LineEnd();
        Pts.clear();
        Cnt.clear();
        // The closed outline takes five points, the first repeated at the end. It replaces the
        // buffered polygon, for edged rectangles too, and the current position stays at corner a.
        for (const TDPoint& p : {a, TDPoint{c.X, a.Y}, c, TDPoint{a.X, c.Y}, a})
            Add(p);
        if (idx == hpEA || idx == hpER) {
            G.Dhd.BruS = 1;
            const bool wasPoly = std::exchange(PolyMode, false);
            LineStart(a);
            for (size_t i = 1; i < Pts.size(); ++i)
                LineTo(Pts[i]);
            LineEnd();
            PolyMode = wasPoly;
        } else {
            G.Dhd.BruC = G.Dhd.PenC;
            Fill();
        }
        Restart();
    }

    // The buffer filled: solid paths, or hatches at the hatch angle (and across it when cross-hatching).
    // Pen 0 has no entry of the colour table: its fills draw in the colour PC gave it, as true colours.
    class TPen0Fill {
    public:
        TPen0Fill(TReplay& r, platform::TColor c) : R(r) {
            // Flushed before the colour mode changes, so that earlier drawing is not held over
            // into true-colour mode.
            R.G.FlushCash();
            R.G.SetTrueColorPen(true);
            R.G.SetPenTrueColor(c);
            R.G.SetBrushTrueColor(c);
            R.Pen0Fill = true;
        }
        ~TPen0Fill() {
            // The order matters: the line is finished and flushed while true colours are still on,
            // and only then is the mode switched back.
            R.LineEnd();
            R.G.FlushCash();
            R.G.SetTrueColorPen(false);
            R.Pen0Fill = false;
            if (R.G.CurrentView)
                R.G.CurrentView->SetFCPAsComp(-1); // the canvas holds the true colours
        }
        TPen0Fill(const TPen0Fill&) = delete;
        TPen0Fill& operator=(const TPen0Fill&) = delete;

    private:
        TReplay& R;
    };

    void Fill() {
        if (Pts.empty() || (G.Pen == 0 && !O.Pen0Color))
            return;
        LineEnd();
        // Lives until Fill returns by either path, so the colour mode is restored after solid
        // fills and hatches alike.
        std::optional<TPen0Fill> pen0;
        if (G.Pen == 0)
            pen0.emplace(*this, *O.Pen0Color);
        if (G.Dhd.BruS == 0) {
            G.PrNewDisp_(G.Dhd, 0, 1);
            size_t k = 0;
            for (int32_t n : Cnt) {
                if (n >= 2) {
                    // The line is sure to open here, as either a pen is selected or pen0 has set
                    // Pen0Fill; PrLineTo_ can therefore be called without checking Open.
                    LineStart(Pts[k]);
                    for (int32_t i = 1; i < n; ++i)
                        G.PrLineTo_(Pts[k + size_t(i)]);
                    if (!(Pts[k + size_t(n) - 1] == Pts[k]))
                        G.PrLineTo_(Pts[k]);
                    LineEnd();
                }
                // Skipped sub-polygons must still advance k. With counts 1 and 5, the second one
                // starts at Pts[1].
                k += size_t(n);
            }
            return;
        }
        Hatch(Angle);
        if (Cross)
            Hatch(Angle + Pi / 2);
    }

    void Hatch(double a) {
        // Turning the polygon by the hatch angle makes every hatch a line of constant X, and the
        // crossings are turned back before drawing. At angle 0 the hatches therefore run along Y.
        const double c = std::cos(a), s = std::sin(a);
        std::vector<TDPoint> r(Pts.size());
        double lo = 1e300, hi = -1e300;
        for (size_t i = 0; i < Pts.size(); ++i) {
            r[i] = Rotated(Pts[i], c, s);
            lo = std::min(lo, r[i].X);
            hi = std::max(hi, r[i].X);
        }
        double d = Spacing > 0 ? Spacing : NoSpacing;
        // A polygon 2 m across at 2.5e-5 would need 80000 lines, so the spacing grows to 2 /
        // 65536, about 3.05e-5.
        d = std::max(d, (hi - lo) / MaxScanLines);
        const bool corr = G.CorrectEndLine;
        G.CorrectEndLine = false;
        std::vector<double> ys;
        int32_t line = 0;
        // Half a spacing is left before the first line: a width of 10 with spacing 3 is scanned at
        // 1.5, 4.5 and 7.5 from the low edge.
        for (double x = lo + d / 2; x <= hi; x += d, ++line) {
            ys.clear();
            size_t k = 0;
            for (int32_t n : Cnt) {
                if (n >= 4)
                    for (int32_t i = 0; i < n; ++i) {
                        const TDPoint& p = r[k + size_t(i)];
                        const TDPoint& q = r[k + size_t((i + 1) % n)];
                        // Edges parallel to the hatch are left out, which also keeps the division
                        // below from having a zero divisor.
                        if (p.X == q.X || x < std::min(p.X, q.X) || x > std::max(p.X, q.X))
                            continue;
                        ys.push_back(p.Y + (q.Y - p.Y) * (x - p.X) / (q.X - p.X));
                    }
                k += size_t(n);
            }
            std::sort(ys.begin(), ys.end());
            bool started = false;
            TDPoint last;
            // Sorted crossings are taken in pairs over all sub-polygons together, so an inner one
            // cuts a hole: crossings at 0, 3, 7 and 10 draw 0 to 3 and 7 to 10.
            for (size_t i = 0; i + 1 < ys.size(); i += 2) {
                const TDPoint a0 = Rotated({x, ys[i]}, c, -s), a1 = Rotated({x, ys[i + 1]}, c, -s);
                // One line runs through all the pieces of a hatch. Gaps are crossed by a move that
                // is told their length instead of by starting a new line.
                if (!started) {
                    G.PrStartLine_(a0, G.Dhd, 0, 1);
                    if (line % 2 == 1)
                        G.PrStan = G.PrDelka * 0.5;
                    started = true;
                } else
                    G.PrMoveTo_(a0, std::hypot(a0.X - last.X, a0.Y - last.Y));
                G.PrLineTo_(a1);
                last = a1;
            }
            if (started)
                G.PrFinishLine_();
        }
        G.CorrectEndLine = corr;
    }

    void FillType() {
        int32_t t = 1, spacing = 0, angle = 0;
        Par(t);
        Cross = false;
        if (t == 1 || t == 2) {
            G.Dhd.BruS = 0;
            G.Dhd.BruC = G.Dhd.PenC;
        } else if (t == 3 || t == 4) {
            G.Dhd.BruS = 1;
            Cross = t == 4;
            // A missing spacing or angle keeps the one from an earlier FT. A spacing of zero or
            // less becomes 0.000125 m, the same as a parameter of 5000.
            if (Par(spacing))
                Spacing = spacing <= 0 ? 0.000125 : spacing * UnitM;
            if (Par(angle))
                Angle = angle / 1000.0 * Rad;
        }
    }

    void Polyline() {
        G.Dhd.BruS = 1;
        if (G.PenDown)
            LineEnd();
        else
            G.PenDown = true;
        LineStart(G.CurXY);
        int32_t k = 0, x = 0, y = 0;
        // Records come in threes. Down to A, up to B, down to C draws from the current point to A,
        // moves to B and draws from there to C.
        while (Par(k) && Par(x) && Par(y)) {
            if (k == HpglPenRecord) {
                // The pen number comes in thousandths in x, so 3000 selects pen 3; y is read but
                // not used.
                SelectPen(static_cast<int32_t>(std::lround(x / 1000.0)));
                continue;
            }
            const TDPoint p = ToMap(x, y);
            if (k == HpglPenUp) {
                LineEnd();
                G.PenDown = false;
                // A pen-up move splits the polygon, unless the current sub-polygon has at most one
                // point.
                if (PolyMode && !Cnt.empty() && Cnt.back() > 1)
                    NewSub();
            }
            if (PolyMode || G.PenDown)
                Reach(p);
            else {
                // The pen was lifted for this one move only: the next line opens at its target and
                // the pen goes down again.
                G.CurXY = p;
                LineStart(p);
                G.PenDown = true;
            }
        }
        LineEnd();
    }

    void Label() {
        std::string text;
        // The text is read even when pen 0 or a missing font library keeps it from being drawn.
        O.GetParTX(text);
        LineEnd();
        TGdsResFont* lib = GdsFontLib();
        if (lib && G.Pen != 0) {
            G.txx = TGdsTxParam{};
            G.txx.fn = 201;
            G.txx.mx = G.TxWidth * 0.001;
            G.txx.my = G.TxHeight * 0.001;
            G.txx.dhdr = G.Dhd;
            lib->GdsText(&G, G.txx, G.CurXY, text, G.TxRot);
            G.PrFinishLine_();
        }
        G.PrCurPoint = G.CurXY;
    }

    void Instruction() {
        int32_t a = 0, b = 0;
        switch (O.HpI) {
        case hpSP:
            if (Par(a))
                SelectPen(a);
            break;
        case hpPT:
        case hpPW:
            if (Par(a)) {
                // The width is held in whole steps of 3.5e-4: 800 gives 8e-4 / 3.5e-4, about 2.3,
                // stored as 2, and anything under 350 stores 0. Clamping comes before the cast so
                // that wide pens do not wrap round.
                G.Dhd.PenW = static_cast<uint8_t>(std::clamp(std::floor(a * 1e-6 / 3.5e-4), 0.0, 255.0));
                Restart();
            }
            break;
        case hpLT:
            if (Par(a)) {
                G.Dhd.PenS = O.PenStyle(a);
                Restart();
            }
            break;
        case hpPD:
            if (!G.PenDown) {
                G.PenDown = true;
                G.Dhd.BruS = 1;
                // Opened before the coordinates are read, because Reach overwrites the old
                // position and the first segment would be lost.
                LineStart(G.CurXY);
            }
            [[fallthrough]];
        case hpPA:
        case hpPR:
            while (Par(a) && Par(b))
                Reach(ToMap(a, b));
            break;
        case hpPU:
            LineEnd();
            G.PenDown = false;
            while (Par(a) && Par(b))
                Reach(ToMap(a, b));
            break;
        case hpCI:
            Circle();
            break;
        case hpAA:
        case hpAR:
            Arc(O.HpI == hpAR);
            break;
        case hpEW:
        case hpWG:
            Wedge(O.HpI == hpWG);
            break;
        case hpEA:
        case hpER:
        case hpRA:
        case hpRR:
            Rectangle(O.HpI);
            break;
        case hpPM:
            Par(a);
            // Without a parameter a stays 0 and begins a new polygon. Leaving the mode with 2
            // keeps the buffer for a later EP or FP.
            if (a == 0) {
                PolyMode = true;
                NewBuffer(G.CurXY);
            } else if (a == 1)
                NewSub();
            else if (a == 2)
                PolyMode = false;
            break;
        case hpEP: {
            LineEnd();
            G.Dhd.BruS = 1;
            G.PrNewDisp_(G.Dhd, 0, 1);
            size_t k = 0;
            // Only recorded edges are drawn; unlike a solid fill, an open sub-polygon is not
            // closed. LineTo is used because LineStart opens nothing in pen 0.
            for (int32_t n : Cnt) {
                if (n >= 2) {
                    LineStart(Pts[k]);
                    for (int32_t i = 1; i < n; ++i)
                        LineTo(Pts[k + size_t(i)]);
                    LineEnd();
                }
                k += size_t(n);
            }
            Restart();
            break;
        }
        case hpFP:
            // A spacing still at its default means a solid fill, and BruS is set again because
            // edge drawing may have left it at 1. An FT spacing of 1000 also comes to 2.5e-5 and
            // fills solid.
            if (std::fabs(Spacing - NoSpacing) < 2.5e-8) {
                G.Dhd.BruS = 0;
                G.Dhd.BruC = G.Dhd.PenC;
            }
            Fill();
            Restart();
            break;
        case hpFT:
            FillType();
            break;
        case hpPE:
            Polyline();
            break;
        case hpLB:
            Label();
            break;
        case hpDI:
            if (Par(a) && Par(b))
                G.TxRot = ArcTan2Pos(-b * 0.001, -a * 0.001) + Pi;
            else
                G.TxRot = 0;
            break;
        case hpSI:
            // Sizes are kept so that 285 becomes 2.85, which Label scales by 0.001 to the metres
            // of the map. Unless both values are present, both defaults apply.
            if (Par(a) && Par(b))
                G.TxWidth = a * 0.01, G.TxHeight = b * 0.01;
            else
                G.TxWidth = 2.85, G.TxHeight = 3.75;
            break;
        case hpSL:
            G.TxSlant = Par(a) ? a * 0.001 : 0;
            break;
        case hpRO:
            if (Par(a))
                G.SetTrView(RotateTransf(G.TrView(), -a * Rad));
            break;
        default:
            break;
        }
    }

    THpglGds& G;
    THpglObj& O;
    std::vector<TDPoint> Pts;  // the polygon buffer
    // Sub-polygons lie one after another in Pts, so readers find each start by summing the counts
    // before it.
    std::vector<int32_t> Cnt;  // its sub-polygons' point counts
    size_t Cap = 0;
    bool PolyMode = false;
    bool Open = false; // a line is being drawn
    bool Pen0Fill = false;
    bool Cross = false;
    // In metres, as the points are; the angle below is in radians.
    double Spacing = NoSpacing;
    double Angle = 0;
};

std::unique_ptr<THpglGds> THpglGds::CreateObj(TGDBroker* aOwner, const std::string& Jm) {
    return CreateDS<THpglGds>(aOwner, Jm);
}

THpglGds::THpglGds(const std::string& Jm) : TGDSourceV("HPGL") {
    FGdsType = gds_Hpgl;
    FObj = std::make_unique<THpglObj>(Jm);
    SetSourceName(Jm);
    SetVahaTypu1(110);
    InitDRectEmpty(limIW);
    SetGdsScale(1);
}

THpglGds::~THpglGds() = default;

void THpglGds::SetDrawParam(int32_t) {
    TGDView* v = CurrentView;
    if (!v)
        return;
    MerFaktor = v->FQScale;
    TextFaktor = MerFaktor * (DevInfCtx().ScreenPPIY / 72) * 2000000;
    v->SetMapColor(FObj->SetColPal());
    // Each replay begins with no pen, so lines appear only once the stream selects one.
    Pen = 0;
    Dhd = DefaultDispHdr;
}

TEntita* THpglGds::GetFirstElemPrim() {
    if (!CurrentView)
        return nullptr;
    // The program's colour-button table is the plot's only while it draws.
    struct TColPalGuard {
        // The guard exists before SetDrawParam installs the plot's palette and restores the table
        // however the function is left, exceptions included.
        THpglObj& O;
        ~TColPalGuard() { O.RestoreColPal(); }
    } guard{*FObj};
    JeIW = false;
    InitDRectEmpty(limIW);
    SetDrawParam(0);
    // Has to follow SetDrawParam, which overwrites the whole header.
    Dhd.BruS = 0;
    CurXY = {0, 0};
    PenDown = false;
    TReplay(*this).Run();
    return nullptr;
}

TDRect THpglGds::GetExtents() {
    TDRect r;
    InitDRectEmpty(r);
    const TLRect& l = FObj->LimL;
    // Inverted limits mean that there is no extent, and the empty rectangle is returned
    // untransformed.
    if (l.X1 > l.X2)
        return r;
    const TDPoint a = ToMap(l.X1, l.Y1), b = ToMap(l.X2, l.Y2);
    // Corners are sorted again because the mapping may swap their order.
    r = {std::min(a.X, b.X), std::min(a.Y, b.Y), std::max(a.X, b.X), std::max(a.Y, b.Y)};
    return TransformDRect(TrKlic(), r);
}

} // namespace tarvo
