/*
 * Turns element weights into pen widths and draws texts with their frame, background and
 * underlines. DrawTextQYD leads: it measures the plain text box, places the underlines on it, then
 * shapes a frame around both, so the underlines must be known before the frame. Background,
 * outline, text and underlines are then drawn in that order. Two arrays of box points run through
 * the steps: the plain box, from which distances are measured, and the larger frame, which may
 * still be stretched. TextFaktor scales the offsets and paddings, so it must be set before a text
 * is drawn.
 */
#include "display/DgData_V.h"

#include "display/DGBroker_View.h"
#include "foundation/DAGeom.h" // RovnobeznaUsecka
#include "foundation/DMemRec.h"
#include "foundation/DSysUtil_Text.h" // TrimA
#include "foundation/SIGLIB.h"
#include "platform/Utf8.h"

#include <array>
#include <cmath>

namespace tarvo {

TGDSourceV::TGDSourceV(std::string aSourceType) : TGDSource(std::move(aSourceType)) {}

TGDSourceV::~TGDSourceV() = default;

uint8_t TGDSourceV::MapPenW(uint8_t w) const {
    static constexpr std::array<uint8_t, 9> pen = {2, 2, 5, 9, 13, 24, 32, 50, 70};
    if (!PltSil)
        return 2;
    // Weights past the table take its last entry: weight 3 gives 9, weight 20 gives 70.
    return pen[w < pen.size() ? w : pen.size() - 1];
}

namespace {

// The four masks split TypRam without overlap: 178 (0xB2) is shape 2, underline kind 48 and a
// background, with no frame colour.
constexpr uint8_t RamShape = 0x07;
constexpr uint8_t RamColour = 0x08;
constexpr uint8_t RamUnderline = 0x70;
constexpr uint8_t RamBackground = 0x80;
constexpr uint8_t FillColour = 255;  // the program-wide fill header: pen and fill in colour 255, solid
constexpr uint16_t DeviceStyle = 16; // the outline style of a coloured frame

double Dist(const TDPoint& a, const TDPoint& b) {
    return std::hypot(b.X - a.X, b.Y - a.Y);
}

TDPoint Mid(const TDPoint& a, const TDPoint& b) {
    return {(a.X + b.X) / 2, (a.Y + b.Y) / 2};
}

// Distance of P from the line through A and B.
double LineDist(const TDPoint& P, const TDPoint& A, const TDPoint& B) {
    const double l = Dist(A, B);
    // Coinciding A and B define no line, so the distance to the point itself is used and the
    // division by zero avoided.
    return l == 0 ? Dist(P, A) : std::fabs((B.X - A.X) * (P.Y - A.Y) - (B.Y - A.Y) * (P.X - A.X)) / l;
}

// The point of the semicircle on A-B that lies away from C.
TDPoint SemicircleTop(const TDPoint& A, const TDPoint& B, const TDPoint& C) {
    const TDPoint m = Mid(A, B);
    const double r = Dist(A, B) / 2;
    TDPoint n{-(B.Y - A.Y), B.X - A.X};
    const double l = std::hypot(n.X, n.Y);
    if (l == 0)
        return m;
    n = {n.X / l * r, n.Y / l * r};
    // The normal is turned when it points to C's side. With A (0,0), B (4,0) and C (2,3) it starts
    // as (0,2), is flipped to (0,-2), and the result is (2,-2).
    if ((C.X - m.X) * n.X + (C.Y - m.Y) * n.Y > 0)
        n = {-n.X, -n.Y};
    return {m.X + n.X, m.Y + n.Y};
}

// The first n characters of a text.
std::string LeadingChars(const std::string& s, size_t n) {
    size_t pos = 0;
    // Counts decoded characters, not bytes, so a multi-byte character is never cut; a text shorter
    // than n is returned whole.
    for (size_t i = 0; i < n && pos < s.size(); ++i)
        pos += platform::DecodeUtf8(s, pos).Size;
    return s.substr(0, pos);
}

} // namespace

int32_t TGDSourceV::UnderlinePoints(const TGdsTxParam& TxPar, const std::string& Tx, int32_t Nerus_Znaku,
                                    const TRectRam& Fr, std::array<TUnderline, 2>& U) {
    const double tf = TextFaktor;
    switch (TxPar.TypRam & RamUnderline) {
    case 16:
        RovnobeznaUsecka(Fr[0], Fr[6], 0.5 * tf, 0, 0, U[0].A, U[0].B);
        return 1;
    case 32:
        RovnobeznaUsecka(Fr[0], Fr[6], 0.5 * tf, 0, 0, U[0].A, U[0].B);
        RovnobeznaUsecka(Fr[0], Fr[6], 1.0 * tf, 0, 0, U[1].A, U[1].B);
        return 2;
    case 48:
    case 64: {
        const double h = Dist(Fr[1], Fr[2]);
        double w = 0.3 * tf;
        if (Nerus_Znaku > 0) {
            // The width of the leading characters that the line leaves untouched.
            TGdsResFont* lib = GdsFontLib();
            int32_t nr = 0;
            const TDPoint size =
                lib ? lib->TextSize(TxPar, LeadingChars(Tx, static_cast<size_t>(Nerus_Znaku)), nr)
                    : TDPoint{};
            // Without a font library or a measured width, the width is estimated from the count: 3
            // characters at a TextFaktor of 2 give 2.9 * 2 = 5.8.
            w = size.X > 0 ? size.X : (Nerus_Znaku - 0.1) * tf;
        }
        if ((TxPar.TypRam & RamUnderline) == 48) {
            RovnobeznaUsecka(Fr[1], Fr[5], 0.1 * h, 0.3 * tf, -w, U[0].A, U[0].B);
            return 1;
        }
        RovnobeznaUsecka(Fr[1], Fr[5], -0.2 * h, 0.3 * tf, -w, U[0].A, U[0].B);
        RovnobeznaUsecka(Fr[1], Fr[5], 0.3 * h, 0.3 * tf, -w, U[1].A, U[1].B);
        return 2;
    }
    default:
        return 0;
    }
}

bool TGDSourceV::FrameShape(const TGdsTxParam& TxPar, const TDPoint& P, const std::string& Tx, double Rot2,
                            const TRectRam& Fr, const TUnderline* LastU, const TUnderline* RadiusU,
                            TRectRam& G, double& Radius) {
    TGdsResFont* lib = GdsFontLib();
    const int32_t shape = TxPar.TypRam & RamShape;
    static constexpr int32_t margins[4][2] = {{10, 10}, {30, 30}, {30, 30}, {30, -30}};
    // The shape mask lets values up to 7 through, so the shape is tested before it indexes the
    // four rows of margins.
    if (shape > 3 || !lib || !lib->TextRamMPEx(TxPar, P, Tx, Rot2, margins[shape][0], margins[shape][1], G))
        return false;
    if (shape == 1) {
        const TDPoint u = RadiusU ? RadiusU->A : Fr[0];
        // The larger radius wins, so the circle holds both the corner and the underline start:
        // with TextFaktor 2 and distances 10 and 10.5 it is max(10, 11.1) = 11.1.
        Radius = std::max(Dist(Fr[0], G[9]), Dist(u, G[9]) + 0.3 * TextFaktor);
        return true;
    }
    // The side 6-0 moves outward so that the underlines stay inside.
    const TDPoint ref = LastU ? Mid(LastU->A, LastU->B) : Mid(Fr[0], Fr[6]);
    const double need = Dist(Fr[9], ref) + 0.4 * TextFaktor;
    const double have = LineDist(Fr[9], G[6], G[0]);
    if (have < need) {
        TDPoint n{-(G[0].Y - G[6].Y), G[0].X - G[6].X};
        const double l = std::hypot(n.X, n.Y);
        if (l > 0) {
            const TDPoint m = Mid(G[6], G[0]);
            // The normal n is as long as the side, so dividing by l makes the shift exactly the
            // missing distance: for a side of 20, need 9 and have 7, k is 0.1 and the side moves
            // by 2. The sign then turns the shift away from the centre Fr[9].
            double k = (need - have) / l;
            if ((m.X - Fr[9].X) * n.X + (m.Y - Fr[9].Y) * n.Y < 0)
                k = -k;
            for (int i : {0, 6})
                G[i] = {G[i].X + n.X * k, G[i].Y + n.Y * k};
        }
    }
    return true;
}

void TGDSourceV::DrawFrameShape(int32_t Shape, const TRectRam& G, double Radius, const TDispHdr& Hdr) {
    if (Shape == 1) {
        PrCircle(G[9], Hdr, 0, 1, Radius);
        return;
    }
    // The middle of a diagonal lies inside the frame, so both arcs of shape 3 bulge outward.
    // Shapes 0 and 2 take the straight path through the same corners.
    const TDPoint c = Mid(G[0], G[4]);
    PrStartLine_(G[0], Hdr, 0, 1);
    if (Shape == 3)
        PrArcTo_(SemicircleTop(G[0], G[2], c), G[2]);
    else
        PrLineTo_(G[2]);
    PrLineTo_(G[4]);
    if (Shape == 3)
        PrArcTo_(SemicircleTop(G[4], G[6], c), G[6]);
    else
        PrLineTo_(G[6]);
    PrLineTo_(G[0]);
    PrFinishLine_();
}

void TGDSourceV::DrawTextQYD(const TGdsTxParam& TxPar, const TDPoint& P, const std::string& Tx, double Rot,
                             int32_t Vzhled2014, int32_t Nerus_Znaku) {
    TGdsResFont* lib = GdsFontLib();
    if (Tx.empty() || !lib)
        return;
    const uint8_t ram = TxPar.TypRam;
    // Rot2 serves only the measuring calls; GdsTextMP is given the plain Rot.
    const double Rot2 = Rot + TrKlicRot + (CurrentView ? CurrentView->FRotation : 0);
    const bool printer = CurrentView && CurrentView->CTRIsPrinter;
    TDispHdr work = TxPar.dhdr;
    work.PenW = printer ? 3 : 1;
    work.BruS = 1;
    std::array<TUnderline, 2> u;
    int32_t nu = 0;
    TRectRam fr{};
    // If the box can't be measured, nu stays 0 and the text is drawn without frame or underlines.
    if (ram != 0 && lib->TextRamMP(TxPar, P, Tx, Rot2, fr)) {
        nu = UnderlinePoints(TxPar, Tx, Nerus_Znaku, fr, u);
        const int32_t shape = ram & RamShape;
        TRectRam g{};
        double radius = 0;
        // The circle reaches the start of the (second) underline of kinds 16, 32 and 64.
        const int32_t kind = ram & RamUnderline;
        const TUnderline* radiusU = kind == 16 ? &u[0] : kind == 32 || kind == 64 ? &u[1] : nullptr;
        if ((ram & (RamShape | RamColour | RamBackground)) &&
            FrameShape(TxPar, P, Tx, Rot2, fr, nu ? &u[nu - 1] : nullptr, radiusU, g, radius)) {
            if (ram & RamBackground) {
                // SetCanProperties picks colours by this mode: on a black-and-white view,
                // ALTERNATE with equal pen and brush colours and zero styles gives grey, so the
                // background doesn't become solid black or white. The outline below switches to
                // WINDING.
                SetPolyFillMode_(platform::ALTERNATE);
                TDispHdr fill{FillColour, 0, 0, 0, FillColour, 0};
                if (ram & RamColour)
                    fill.PenC = fill.BruC = TxPar.ColRam;
                DrawFrameShape(shape, g, radius, fill);
            }
            if (shape != 0) {
                SetPolyFillMode_(platform::WINDING);
                TDispHdr line = TxPar.dhdr;
                line.PenW = 3;
                line.BruS = 1;
                const bool oldUnits = PrUnitsMM;
                if (ram & RamColour) {
                    line.PenS = DeviceStyle;
                    PrUnitsMM = true;
                }
                DrawFrameShape(shape, g, radius, line);
                // PrUnitsMM is shared state of the source, so the caller's value is put back once
                // the outline is drawn.
                PrUnitsMM = oldUnits;
            }
            FlushCash();
        }
    }
    // A text of blanks alone skips the glyphs but keeps its frame and underlines.
    if (!TrimA(Tx).empty())
        lib->GdsTextMP(this, TxPar, P, Tx, Rot);
    if (nu > 0) {
        TDispHdr h = work;
        if ((ram & RamUnderline) == 48 && Vzhled2014 > 9)
            h.PenC = 12;
        for (int32_t i = 0; i < nu; ++i) {
            PrStartLine_(u[i].A, h, 0, 1);
            PrLineTo_(u[i].B);
            PrFinishLine_();
        }
        FlushCash();
    }
}

// This base answers false and its setter ignores the value; a source that supports the property
// has to override both.
bool TGDSourceV::GetCti_Bez_Limit() {
    return false;
}

void TGDSourceV::SetCti_Bez_Limit(bool) {}

} // namespace tarvo
