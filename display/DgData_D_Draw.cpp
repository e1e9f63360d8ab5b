// Drawing of DGN elements: simple elements, complex chains and shapes, cells and shared cells.
#include "display/DgData_D.h"

#include "display/DGBroker_View.h" // TViewTree
#include "display/GdsResFont.h"
#include "dgn/v7/DgnObjN_Encoding.h"
#include "foundation/DMemRec.h"
#include "foundation/DSysUtil_Numbers.h" // NormAngle
#include "foundation/DSysUtil_Text.h"    // TrimA

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

namespace tarvo {

namespace {

constexpr uint8_t FillPenColour = 255; // the first pass of a figure drawn twice: the fill alone
constexpr int32_t DirMarkFont = 203;
constexpr const char* DirMarkSymbol = "2.18";
constexpr uint8_t DisjointPointSymbol = 4;
constexpr double DisjointPointSize = 0.1; // millimetres

// Runs its action when the scope ends, also by an exception.
template <class F> class TOnExit {
public:
    explicit TOnExit(F f) : FF(std::move(f)) {}
    ~TOnExit() { FF(); }
    TOnExit(const TOnExit&) = delete;
    TOnExit& operator=(const TOnExit&) = delete;

private:
    F FF;
};

// Element types above 100 are the 3D variants of the 2D ones: 3 and 103 are both lines and differ
// in the size of their stored points.
bool Is3D(int32_t typ) {
    return typ > 100;
}

// Keeps the brush and removes the pen's width and style, so that the first pass leaves no border
// of its own. The header is taken by value; the caller still has to fetch or save the real pen for
// the outline pass.
TDispHdr FillOnlyHdr(TDispHdr h) {
    h.PenC = FillPenColour;
    h.PenW = 0;
    h.PenS = 0;
    return h;
}

} // namespace

double TGDSourceD::Rdiv() const {
    return FTrObj ? FTrObj->rRec().Rdiv : 1;
}

// Enters the element's limits in the view's tree. Parts of a cell are left out while CastiZnacky
// is set, because RegisterCell enters the cell as a whole.
void TGDSourceD::Register(const TDgnElement& El) {
    if (AddTree && !CastiZnacky && CurrentView && CurrentView->ViewTree)
        CurrentView->ViewTree->AddObj(FIndGds, El.El_Ind, El.ElLim);
}

// Fills FVert with n world points stored from offset 38 and reports false when the element is too
// short for them. FVert is emptied first, so a failure never leaves the vertices of the previous
// element behind. A count of 0 can succeed, which is why callers also test for an empty list.
bool TGDSourceD::ReadVertices(const TDgnElement& El, const TDgnRaw& R, int32_t n) {
    FVert.clear();
    const bool d3 = Is3D(El.ElTyp);
    const int32_t step = d3 ? 12 : 8;
    if (n < 0 || !R.Has(38, n * step))
        return false;
    // The loop counts from 1, so both formulas give offset 38 for the first vertex: 30 + 8 * 1 in
    // 2D and 26 + 12 * 1 in 3D.
    for (int32_t i = 1; i <= n; ++i)
        FVert.push_back(d3 ? FObjLpToWorld3D(R.LP3(26 + 12 * i)) : FObjLpToWorld(R.LP(30 + 8 * i)));
    return true;
}

void TGDSourceD::CollectVertices() {
    if (!DelatTecky || !MTecky)
        return;
    for (const TDPoint& p : FVert)
        MTecky->AppendRecord(&p);
}

// Draws the half-open range From .. To - 1 with the current Dhd. From has to be a valid index, so
// callers check the vertex count first. With To equal to From + 1 only the start is issued.
void TGDSourceD::DrawPolyline(size_t From, size_t To, bool Finish) {
    PrStartLine_(FVert[From], Dhd, 0, 1);
    for (size_t i = From + 1; i < To; ++i)
        PrLineTo_(FVert[i]);
    if (Finish)
        PrFinishLine_();
}

// A 2D element stores one angle at Ofs. A 3D element stores a quaternion there, four values in 16
// bytes, which moves the fields behind it by 12 bytes. Only the returned angle is used; the matrix
// is a by-product.
double TGDSourceD::StoredRotation(const TDgnElement& El, const TDgnRaw& R, int32_t Ofs) const {
    if (!Is3D(El.ElTyp))
        return DgnAngleToRad(R.Stored(Ofs));
    std::array<double, 9> m;
    return DgnQuatToMatrix({R.Stored(Ofs), R.Stored(Ofs + 4), R.Stored(Ofs + 8), R.Stored(Ofs + 12)}, m);
}

void TGDSourceD::DrawLine(TDgnElement& El, const TDgnRaw& R) {
    const bool d3 = Is3D(El.ElTyp);
    if (!R.Has(36, d3 ? 24 : 16))
        return;
    Register(El);
    TDPoint a = d3 ? FObjLpToWorld3D(R.LP3(36)) : FObjLpToWorld(R.LP(36));
    TDPoint b = d3 ? FObjLpToWorld3D(R.LP3(48)) : FObjLpToWorld(R.LP(44));
    // Inside a chain or shape the components form one open path. The first one starts it and sets
    // the header, later ones add only their end point b, and the caller finishes the path.
    if (KompStat & KompInComplex) {
        if (Prvni) {
            Prvni = false;
            if (!SetDhdr(&El, false))
                return;
            PrStartLine_(a, Dhd, 0, 1);
        }
        PrLineTo_(b);
    } else {
        if (!SetDhdr(&El, false))
            return;
        const bool oldObloucky = Obloucky;
        TOnExit restore([&] { Obloucky = oldObloucky; });
        // Obloucky is off just while this single line is drawn; the guard restores it on each way
        // out.
        Obloucky = false;
        if (a.X == b.X && a.Y == b.Y) {
            // A point drawn as a short horizontal dash of the element's weight.
            const bool printer = CurrentView && CurrentView->CTRIsPrinter;
            Dhd.PenW = static_cast<uint8_t>(Dhd.PenW / (printer ? 4 : 2));
            const double pixelQ = CurrentView ? CurrentView->PixelQ : 0;
            // The half length follows the reduced pen width, the pixel size and the view scale. It
            // comes out as 0 without a view, with PixSize 0, or when a width of 1 has been halved
            // to 0. The fallback of 0.1 then gives a dash 0.2 long, so the point does not vanish.
            double d = PixSize != 0 ? Dhd.PenW * 0.00004 / PixSize * pixelQ * (printer ? 0.1 : 0.25) : 0;
            if (d == 0)
                d = 0.1;
            a.X -= d;
            b.X += d;
        }
        PrStartLine_(a, Dhd, 0, 1);
        PrLineTo_(b);
        PrFinishLine_();
    }
    if (NasStyl == NasStylSmer)
        DrawDirectionMark(a, b);
    if (DelatTecky && MTecky) {
        MTecky->AppendRecord(&a);
        MTecky->AppendRecord(&b);
    }
}

// Puts the direction symbol at the middle of the segment, turned against the segment's angle. For
// a = (0, 0) and b = (0, 10) the symbol sits at (0, 5), atan2 gives pi / 2 and Rot becomes 3 * pi
// / 2. Without the font library or the symbol nothing is drawn.
void TGDSourceD::DrawDirectionMark(const TDPoint& a, const TDPoint& b) {
    TGdsResFont* lib = GdsFontLib();
    if (!lib)
        return;
    const int32_t symb = lib->IndexOfMpSymb(DirMarkFont, DirMarkSymbol);
    if (symb < 0)
        return;
    TGdsSymRec s;
    s.S.fn = DirMarkFont;
    s.S.symb = static_cast<uint16_t>(symb);
    s.S.mx = 5;
    s.S.my = 5;
    s.S.dhdr = Dhd;
    s.P = {(a.X + b.X) / 2, (a.Y + b.Y) / 2};
    s.Rot = static_cast<float>(2 * std::numbers::pi - std::atan2(b.Y - a.Y, b.X - a.X));
    lib->DrawZn(this, s);
}

void TGDSourceD::DrawLineString(TDgnElement& El, const TDgnRaw& R) {
    if (!R.Has(36, 2) || !ReadVertices(El, R, R.W(36)) || FVert.empty())
        return;
    Register(El);
    if (KompStat & KompInComplex) {
        size_t from = 0;
        if (Prvni) {
            Prvni = false;
            // When the enclosing shape is being filled, its header stays in force for the whole
            // figure; otherwise the first component brings its own.
            if (!AFill && !SetDhdr(&El, false))
                return;
            PrStartLine_(FVert[0], Dhd, 0, 1);
            from = 1;
        }
        for (size_t i = from; i < FVert.size(); ++i)
            PrLineTo_(FVert[i]);
    } else {
        const TDispHdr saved = Dhd;
        // With a fixed header the string is drawn by the enclosing attributes but without a fill.
        // The brush is off only for the start call, and Dhd is put back at once so that the next
        // element finds the fixed header unchanged.
        if (FixDhd)
            Dhd.BruS = NoFill;
        else if (!SetDhdr(&El, false))
            return;
        PrStartLine_(FVert[0], Dhd, 0, 1);
        if (FixDhd)
            Dhd = saved;
        for (size_t i = 1; i < FVert.size(); ++i)
            PrLineTo_(FVert[i]);
        PrFinishLine_();
    }
    CollectVertices();
}

void TGDSourceD::DrawShape(TDgnElement& El, const TDgnRaw& R) {
    if (!R.Has(36, 2) || !ReadVertices(El, R, R.W(36)) || FVert.size() < 2)
        return;
    Register(El);
    RequestedFillMode = platform::ALTERNATE;
    if (!SetDhdr(&El, true))
        return;
    FVert.back() = FVert.front(); // the first n - 1 vertices, closed by the first
    // A filled shape with a styled pen is drawn twice, first the fill and then the outline. The
    // header has to be fetched again in between, because FillOnlyHdr has overwritten the pen. With
    // pen style 0 one pass does both.
    if (AFill && El.ElFill == 2 && Dhd.PenS != 0) {
        Dhd = FillOnlyHdr(Dhd);
        DrawPolyline(0, FVert.size(), true);
        FlushCash();
        if (SetDhdr(&El, false)) {
            Dhd.BruS = NoFill;
            DrawPolyline(0, FVert.size(), true);
        }
    } else {
        if (!AFill)
            Dhd.BruS = NoFill;
        DrawPolyline(0, FVert.size(), true);
    }
    // The shape closed its own path, so a component that follows has to start a new one.
    Prvni = true;
    CollectVertices();
}

void TGDSourceD::DrawCurve(TDgnElement& El, const TDgnRaw& R) {
    // The first two and the last two vertices are end tangents.
    if (!R.Has(36, 2) || !ReadVertices(El, R, R.W(36)) || FVert.size() < 3)
        return;
    // Drawing starts at index 2, and last is one past the final index drawn. With 8 vertices last
    // is 6: start at index 2, lines to 3, 4 and 5. With 3 to 5 vertices last is 3, which gives a
    // start and no lines and keeps the index inside the list.
    const size_t last = FVert.size() > 5 ? FVert.size() - 2 : 3; // lines to vertices 4 .. n - 2
    if (KompStat & KompInComplex) {
        if (Prvni) {
            Prvni = false;
            PrStartLine_(FVert[2], Dhd, 0, 1);
        }
        for (size_t i = 3; i < last; ++i)
            PrLineTo_(FVert[i]);
    } else {
        if (!SetDhdr(&El, false))
            return;
        DrawPolyline(2, last, true);
    }
    CollectVertices();
}

void TGDSourceD::DrawEllipse(TDgnElement& El, const TDgnRaw& R) {
    const bool d3 = Is3D(El.ElTyp);
    // The 3D form is 20 bytes longer: 12 for the quaternion in place of one angle and 8 for the
    // centre's z. The centre therefore lies at 56 in 2D and at 68 in 3D.
    if (!R.Has(36, d3 ? 56 : 36))
        return;
    Register(El);
    RequestedFillMode = platform::ALTERNATE;
    if (!SetDhdr(&El, true))
        return;
    const TDPoint c = d3 ? FObjDpToWorld3D(R.DP3(68)) : FObjDpToWorld(R.DP(56));
    const double a = R.D(36) * ShrCelScX * Rdiv();
    const double b = R.D(44) * ShrCelScY * Rdiv();
    // The stored rotation is turned round and shifted by three quarters of a turn, and the half
    // axes go to PrEllipse in the order b, a to match. A stored rotation of 0 gives 3 * pi / 2.
    // Changing the shift or the order alone would turn the ellipse by a right angle.
    const double rot = NormAngle(3 * std::numbers::pi / 2 - StoredRotation(El, R, 52) + (d3 ? 0 : ShrCelRot));
    // The fill goes first with the pen removed, then the header is read again and the same ellipse
    // is drawn as an outline with no brush.
    if (AFill && Dhd.PenS != 0) {
        Dhd = FillOnlyHdr(Dhd);
        PrEllipse(c, Dhd, 0, 1, rot, b, a);
        if (!SetDhdr(&El, false))
            return;
        Dhd.BruS = NoFill;
    }
    PrEllipse(c, Dhd, 0, 1, rot, b, a);
    Prvni = true;
}

void TGDSourceD::DrawArc(TDgnElement& El, const TDgnRaw& R) {
    const bool d3 = Is3D(El.ElTyp);
    if (!R.Has(36, d3 ? 64 : 44))
        return;
    Register(El);
    const bool inComplex = KompStat & KompInComplex;
    // A component of a chain or shape keeps the header its owner has set; only a free arc fetches
    // its own.
    if (!inComplex && !SetDhdr(&El, false))
        return;
    const TDPoint c = d3 ? FObjDpToWorld3D(R.DP3(76)) : FObjDpToWorld(R.DP(64));
    const double a = R.D(44) * ShrCelScX * Rdiv();
    const double b = R.D(52) * ShrCelScY * Rdiv();
    double start = DgnAngleToRad(R.Stored(36));
    double sweep = DgnAngleToRad(R.Stored(40));
    // A mirrored 3D arc (its rotation turns about x or y) runs the other way.
    if (d3 && (R.I(64) < 0 || R.I(68) < 0 || R.I(72) < 0)) {
        start = -start;
        sweep = -sweep;
    }
    const double rot = NormAngle(3 * std::numbers::pi / 2 - StoredRotation(El, R, 60) + ShrCelRot);
    // An arc that is not the first component joins the path already open. Otherwise PrNewDisp_ has
    // to begin a new display item before the arc is added.
    const bool continues = inComplex && !Prvni;
    if (!continues)
        PrNewDisp_(Dhd, 0, 1);
    // Start and sweep change sign for the drawing routine: a stored start of 30 degrees with a
    // sweep of 90 is passed as -30, normalised, and -90. The half axes are swapped as in
    // DrawEllipse.
    PrEliptArcTo_(c, !continues, -sweep, NormAngle(-start), rot, b, a);
    if (!inComplex)
        PrFinishLine_();
    Prvni = false;
}

void TGDSourceD::DrawText(TDgnElement& El, const TDgnRaw& R) {
    TGdsResFont* lib = GdsFontLib();
    const bool d3 = Is3D(El.ElTyp);
    // The length covers everything up to the origin: 50 + 8 = 58 bytes in 2D, and 62 + 12 = 74 in
    // 3D, where the quaternion at 46 pushes the origin back.
    if (!PltPopis || !lib || !R.Has(36, d3 ? 38 : 22))
        return;
    FlushCash();
    if (!SetDhdr(&El, false))
        return;
    const double txtMult = FTrObj ? FTrObj->TxtMult : 1;
    TGdsTxParam tx;
    tx.fn = R.B(36);
    tx.fc = R.B(37);
    tx.mx = R.I(38) * txtMult * ShrCelScX;
    tx.my = R.I(42) * txtMult * ShrCelScY;
    // A zero multiplier is replaced by a tiny one, so the text routine never receives a size of 0.
    if (tx.mx == 0)
        tx.mx = 1e-7;
    if (tx.my == 0)
        tx.my = 1e-7;
    tx.ExtMez = El.CharSpace * txtMult;
    tx.dhdr = Dhd;
    tx.dhdr.BruS = PltFill ? 0 : NoFill;
    double angle = d3 ? StoredRotation(El, R, 46) : DgnAngleToRad(R.Stored(46)) + ShrCelRot;
    // With bit 0x10 of byte 33 clear, the view's rotation is taken off the text angle; with the
    // bit set the angle is left as stored.
    if (!(R.B(33) & 0x10) && CurrentView)
        angle -= CurrentView->FRotation;
    const TDPoint p = d3 ? FObjLpToWorld3D(R.LP3(62)) : FObjLpToWorld(R.LP(50));
    const std::string text = FObjGetElemText(&El);
    // Trimming only decides whether there is anything to draw. The text is passed on untrimmed, so
    // its leading blanks keep their place.
    if (!TrimA(text).empty())
        lib->GdsText(this, tx, p, text, angle);
    Prvni = true;
}

// Joins the poles by straight lines, so the control polygon is drawn and not the curve it defines.
void TGDSourceD::DrawPoles(TDgnElement& El, const TDgnRaw& R) {
    if (!R.Has(36, 2) || !ReadVertices(El, R, R.W(36)) || FVert.empty() || !SetDhdr(&El, false))
        return;
    DrawPolyline(0, FVert.size(), true);
}

void TGDSourceD::DrawPointString(TDgnElement& El, const TDgnRaw& R) {
    if (!SetDhdr(&El, false) || !R.Has(36, 2) || !ReadVertices(El, R, R.W(36)) || FVert.empty())
        return;
    // Disjoint points leave before CollectVertices, so only a connected point string adds its
    // vertices to MTecky.
    if (El.ElHole) {
        // Disjoint points: each a small point symbol.
        SetPunktAttr(DisjointPointSymbol, Dhd, 0, 0, DisjointPointSize);
        for (const TDPoint& p : FVert)
            DrawPunkt(ToScrD(p));
        return;
    }
    DrawPolyline(0, FVert.size(), true);
    CollectVertices();
}

void TGDSourceD::DrawMultiline(TDgnElement& El, const TDgnRaw& R) {
    if (!R.Has(55, 2))
        return;
    const int32_t n = R.B(56);
    // Byte 55 counts 8-byte entries that stand before the points, so 3 entries put the first point
    // at 108 + 24 = 132. Points are 16 bytes apart and only the start of each is read.
    const int32_t start = 108 + 8 * R.B(55);
    if (n == 0 || !R.Has(start, 16 * n) || !SetDhdr(&El, false))
        return;
    FVert.clear();
    for (int32_t i = 0; i < n; ++i)
        FVert.push_back(FObjXYToWorld(R.LP(start + 16 * i)));
    DrawPolyline(0, FVert.size(), true);
}

// Draws one element without following its components; headers of chains and cells are handled by
// KresliElem, KresliCell and their shared cell counterparts. The element's class, the low four
// bits of byte 32, can suppress it first. Types with no case here are passed over silently.
void TGDSourceD::DrawDgnElement(TDgnElement& El, uint16_t Mode) {
    ActMode = Mode;
    const TDgnRaw R(El);
    if (R.Broken() || !R.Has(32, 4))
        return;
    switch (R.B(32) & 0x0F) {
    case 1: // pattern component
        if (!PltPatt)
            return;
        break;
    case 2: // construction
        if (!PltConstruct)
            return;
        break;
    case 5: // patterned element, drawn as its pattern when patterns are on
        if (PltPatt)
            return;
        break;
    default:
        break;
    }
    switch (El.ElTyp) {
    case 3:
    case 103:
        DrawLine(El, R);
        break;
    case 4:
    case 104:
        DrawLineString(El, R);
        break;
    case 6:
    case 106:
        DrawShape(El, R);
        break;
    case 11:
        DrawCurve(El, R);
        break;
    case 15:
    case 115:
        DrawEllipse(El, R);
        break;
    case 16:
    case 116:
        DrawArc(El, R);
        break;
    case 17:
    case 117:
        DrawText(El, R);
        break;
    case 21:
        DrawPoles(El, R);
        break;
    case 22:
    case 122:
        DrawPointString(El, R);
        break;
    case 36:
        DrawMultiline(El, R);
        break;
    default:
        break;
    }
}

// Reads the n elements after the header by index and returns the bytes of those it could read.
// Elem is overwritten by each component, which is why the header's index and selection come as
// separate arguments. Bytes are counted also when Draw is false, so the caller's total stays right
// for a hidden figure.
int32_t TGDSourceD::DrawComponents(TDgnElement& Elem, int32_t HdrInd, bool HdrSelect, int32_t n, bool Draw) {
    int32_t bytes = 0;
    for (int32_t i = 1; i <= n; ++i) {
        if (!GetGdsElement || !GetGdsElement(HdrInd + i, Elem))
            continue;
        bytes += Elem.ElLen;
        if (Draw)
            DrawDgnElement(Elem, ActMode);
        if (!CastiZnacky)
            KompSelected = HdrSelect;
    }
    return bytes;
}

// Tells whether a shape needs a separate outline pass and, if so, prepares Dhd for the fill. The
// caller has to save Dhd beforehand, since the pen is lost here.
bool TGDSourceD::FillPassFirst() {
    if (!AFill)
        return false;
    RequestedFillMode = platform::ALTERNATE;
    if (Dhd.PenS == 0)
        return false;
    Dhd = FillOnlyHdr(Dhd);
    return true;
}

// Draws an element together with its components and returns the bytes they take. Count, index and
// selection are read before the components are loaded, because Elem is reused for them.
int32_t TGDSourceD::KresliElem(TDgnElement& Elem) {
    if (!CastiZnacky)
        KompSelected = false;
    const TDgnRaw R(Elem);
    const int32_t n = R.Has(38, 2) ? R.W(38) : 0;
    const int32_t hdrInd = Elem.El_Ind;
    const bool hdrSelect = Elem.ElSelect;
    int32_t result = Elem.ElLen;
    switch (Elem.ElTyp) {
    case 12:
    case 112: {
        const uint8_t oldKomp = KompStat;
        KompStat |= KompInComplex;
        Prvni = true;
        bool draw = true;
        if (FixDhd)
            Dhd.BruS = NoFill;
        else
            draw = SetDhdr(&Elem, false);
        const TDispHdr saved = Dhd;
        // Finishes the path and restores the header even when a component throws, so the next
        // element does not continue a half-drawn chain.
        TOnExit end([&] {
            Dhd = saved;
            PrFinishLine_();
            KompStat = oldKomp;
        });
        result += DrawComponents(Elem, hdrInd, hdrSelect, n, draw);
        break;
    }
    case 14:
    case 114: {
        const uint8_t oldKomp = KompStat;
        const bool oldDvakrat = Dvakrat;
        TOnExit end([&] {
            Prvni = true;
            KompStat = oldKomp;
            Dvakrat = oldDvakrat;
        });
        KompStat |= KompInComplex | (PltFill ? KompFill1 : 0);
        Prvni = true;
        const bool draw = SetDhdr(&Elem, true);
        TDispHdr saved = Dhd;
        Dvakrat = FillPassFirst();
        result += DrawComponents(Elem, hdrInd, hdrSelect, n, draw);
        PrFinishLine_();
        if (Dvakrat) {
            saved.BruS = NoFill;
            Dhd = saved;
            Prvni = true;
            // The outline pass reads the same components again, so its byte count is dropped. A
            // header of 60 bytes with 200 bytes of components returns 260, not 460.
            DrawComponents(Elem, hdrInd, hdrSelect, n, draw);
            PrFinishLine_();
        }
        break;
    }
    default:
        DrawDgnElement(Elem, ActMode);
        break;
    }
    return result;
}

// Draws elements from a block of memory by replacing the GetNextElement callback until the block
// is used up, then puts the previous reader back, also after an exception. MemActElem is cleared
// so that reading begins anew.
int32_t TGDSourceD::KresliComplElMem(const uint8_t* Data, TDgnElement& Elem, int32_t MLen) {
    KompSelected = false;
    MemElem = Data;
    MemLen = MLen;
    MemActElem = nullptr;
    TGetNextElement saved = std::move(GetNextElement);
    TOnExit restore([&] { GetNextElement = std::move(saved); });
    GetNextElement = [this](TDgnElement& e) { return GetNextMemElem(e); };
    int32_t result = 0;
    while (GetNextElement(Elem))
        result += KresliElem(Elem);
    return result;
}

// Lifts CastiZnacky for one call, since Register would otherwise ignore the cell as it ignores its
// parts.
void TGDSourceD::RegisterCell(const TDgnElement& El) {
    const bool casti = CastiZnacky;
    CastiZnacky = false;
    Register(El);
    CastiZnacky = casti;
}

// Draws the elements that follow a cell header until Total bytes are covered, the cell ends or the
// reader fails. First is the header's own length and Draw false still reads everything. The guard
// puts back the header and KompStat given by the caller, so a second pass has to set its KompStat
// bits again.
int32_t TGDSourceD::CellPass(TDgnElement& Elem, int32_t First, int32_t Total, bool Draw, const TDispHdr& Hdr,
                             uint8_t Komp) {
    const bool oldLimit = GetCti_Bez_Limit();
    SetCti_Bez_Limit(true);
    TOnExit after([&] {
        Prvni = true;
        Dhd = Hdr;
        KompStat = Komp;
        SetCti_Bez_Limit(oldLimit);
    });
    int32_t result = First;
    while (KompStat != 0) {
        if (!GetNextElement || !GetNextElement(Elem))
            break;
        if (!Elem.ElKom) {
            --Elem.El_Ind; // not ours: the caller reads it again
            break;
        }
        if (Elem.ElTyp == 2) {
            Prvni = true;
            // A nested cell returns its header and contents together, so its whole length is added
            // in one step.
            result += KresliCell(Elem);
            FlushCash();
        } else {
            // The length is taken first because KresliElem may load components into Elem.
            const int32_t len = Elem.ElLen;
            if (Draw)
                KresliElem(Elem);
            result += len;
        }
        if (result >= Total)
            break;
    }
    return result;
}

int32_t TGDSourceD::KresliCell(TDgnElement& Elem) {
    RequestedFillMode = platform::ALTERNATE;
    const TDgnRaw R(Elem);
    const int32_t a = Elem.ElLen;
    // The word at 36 gives the length in 2-byte words without the first 38 bytes: a value of 100
    // means 100 * 2 + 38 = 238 bytes. When the field is not there, the header counts as the whole
    // cell.
    const int32_t total = R.Has(36, 2) ? R.W(36) * 2 + 38 : a;
    const bool oldKompSelected = KompSelected;
    const uint8_t oldKomp = KompStat;
    const int32_t oldInd = Elem.El_Ind;
    const bool oldPltFill = PltFill;
    const bool oldCasti = CastiZnacky;
    TOnExit end([&] {
        PltFill = oldPltFill;
        KompSelected = oldKompSelected;
        CastiZnacky = oldCasti;
    });
    Prvni = true;
    FixDhd = false;
    const bool c = SetDhdr(&Elem, false);
    FixDhd = false;
    const TDispHdr hdr = Dhd;
    KompStat |= KompInCell;
    const bool draw = (FeatMode < 3 || (Elem.FeatRec.Stat & 1)) && c && (PltZnb || Elem.CellTyp == 6);
    // A filled cell of type 6 is drawn as one figure with holes. In the other branch the parts are
    // marked as belonging to a cell, so the tree receives just the cell.
    if (PltFill && Elem.CellTyp == 6) {
        KompStat |= KompInCell | KompFill1 | KompFill2;
    } else {
        CastiZnacky = true;
        if (AddTree)
            RegisterCell(Elem);
        if (Elem.ElDepend)
            SetDhdr(&Elem, false);
    }
    KompSelected = Elem.ElSelect;
    const int32_t result = CellPass(Elem, a, total, draw, hdr, oldKomp);
    // CellDva, when set by the end of the first pass, asks for an outline pass. Reading goes back
    // to the header's index, filling is turned off and the second byte count is ignored. The flag
    // is cleared before the pass so that an enclosing cell does not repeat as well.
    if (draw && CellDva) {
        FlushCash();
        CellDva = false;
        FixDhd = false;
        KompStat |= KompInCell | KompFill1;
        Elem.El_Ind = oldInd;
        PltFill = false;
        CellPass(Elem, a, total, draw, hdr, oldKomp);
    }
    FlushCash();
    return result;
}

// Each element read for the first time is counted here, and ShrDefLeft compares the count with the
// definition's. Repeated passes either read directly or use a separate counter.
bool TGDSourceD::ShrCellComponent(TDgnElement& El, int32_t& nInternich) {
    if (!ShrCellObj->GetCellElem(El))
        return false;
    ++nInternich;
    return true;
}

// Counterpart of KresliElem for elements inside a shared cell definition. Components are not found
// by index but read in sequence from the body position, so they must be consumed even when nothing
// is drawn.
int32_t TGDSourceD::KresliElemShr(TDgnElement& el, int32_t& nInternich) {
    const int32_t result = el.ElLen;
    const TDgnRaw R(el);
    const int32_t n = R.Has(38, 2) ? R.W(38) : 0;
    const bool complexShape = el.ElTyp == 14 || el.ElTyp == 114;
    if (el.ElTyp != 12 && el.ElTyp != 112 && !complexShape) {
        DrawDgnElement(el, ActMode);
        return result;
    }
    const uint8_t oldKomp = KompStat;
    const bool oldDvakrat = Dvakrat;
    TOnExit end([&] {
        Prvni = true;
        KompStat = oldKomp;
        Dvakrat = oldDvakrat;
    });
    KompStat |= KompInComplex | (complexShape && PltFill ? KompFill1 : 0);
    Prvni = true;
    const bool oldFix = FixDhd;
    // The fixed header is lifted only while the figure's own header is set; the components are
    // then drawn with the earlier FixDhd.
    FixDhd = false;
    const bool draw = SetDhdr(&el, complexShape);
    FixDhd = oldFix;
    TDispHdr saved = Dhd;
    Dvakrat = complexShape && FillPassFirst();
    const int64_t first = ShrCellObj->BodyPosition();
    TDgnElement comp;
    for (int32_t i = 0; i < n && ShrCellComponent(comp, nInternich); ++i)
        if (draw && ShrTake())
            DrawDgnElement(comp, ActMode);
    PrFinishLine_();
    if (Dvakrat) {
        // The outline pass reads the same components again.
        const int64_t after = ShrCellObj->BodyPosition();
        ShrCellObj->SetBodyPosition(first);
        saved.BruS = NoFill;
        Dhd = saved;
        Prvni = true;
        for (int32_t i = 0; i < n && ShrCellObj->GetCellElem(comp); ++i)
            if (draw && ShrTake())
                DrawDgnElement(comp, ActMode);
        PrFinishLine_();
        // Reading has to go on after the last component, wherever the repeated pass stopped.
        ShrCellObj->SetBodyPosition(after);
    }
    Dhd = saved;
    return result;
}

// Takes one unit of the drawing budget. When none is left, FShrCut records that something was
// omitted, and KresliShrCell then draws a frame for the instance.
bool TGDSourceD::ShrTake() {
    if (NestBudget.Take())
        return true;
    FShrCut = true;
    return false;
}

// Draws the element's rectangle in place of its contents. The corners go through the current
// ToWorld, so the transformation of the instance's holder has to be in force at the call.
void TGDSourceD::ShrCellFrame(TDgnElement& Inst) {
    FixDhd = false;
    if (!SetDhdr(&Inst, false))
        return;
    const TLRect& r = Inst.ElRect;
    auto at = [this](int32_t x, int32_t y) {
        const TDPoint p{static_cast<double>(x), static_cast<double>(y)};
        return FTrObj ? TransformDP(FTrObj->ToWorld, p) : p;
    };
    PrStartLine_(at(r.X1, r.Y1), Dhd, 0, 1);
    PrLineTo_(at(r.X2, r.Y1));
    PrLineTo_(at(r.X2, r.Y2));
    PrLineTo_(at(r.X1, r.Y2));
    PrLineTo_(at(r.X1, r.Y1));
    PrFinishLine_();
    FlushCash();
}

// A definition ends at whichever limit comes first, its element count or its length. With TotL 200
// reading stops 200 * 2 - 142 = 258 bytes after adr.
bool TGDSourceD::ShrDefLeft(const TShrCellMrec1& Def, int32_t nInternich) {
    return nInternich < Def.nEl && ShrCellObj->BodyPosition() - Def.adr < Def.TotL * 2 - 142;
}

void TGDSourceD::ShrCellStepPass(TDgnElement& Cell, const TShrCellMrec1& Def, int32_t& nInternich) {
    const TDgnRaw R(Cell);
    const int32_t total = R.Has(36, 2) ? R.W(36) * 2 + 38 : Cell.ElLen;
    int32_t bytes = Cell.ElLen;
    TDgnElement el;
    while (bytes < total && ShrDefLeft(Def, nInternich) && ShrCellComponent(el, nInternich)) {
        bytes += el.ElLen;
        // Reading goes on without drawing when the budget is spent, so the body position still
        // moves past the cell.
        if (!ShrTake())
            continue;
        if (el.ElTyp == 2)
            ShrCellStep(el, Def, nInternich);
        else
            KresliElemShr(el, nInternich);
    }
}

void TGDSourceD::ShrCellStep(TDgnElement& Cell, const TShrCellMrec1& Def, int32_t& nInternich) {
    FixDhd = false;
    RequestedFillMode = platform::ALTERNATE;
    const int64_t pos = ShrCellObj->BodyPosition();
    const bool oldPltFill = PltFill;
    TOnExit end([&] {
        PltFill = oldPltFill;
        FixDhd = false;
    });
    if (PltFill && Cell.CellTyp == 6)
        KompStat |= KompFill1 | KompFill2;
    const int32_t counted = nInternich;
    ShrCellStepPass(Cell, Def, nInternich);
    if (CellDva) {
        CellDva = false;
        ShrCellObj->SetBodyPosition(pos);
        KompStat |= KompInCell | KompFill1;
        PltFill = false;
        // The repeated pass counts from the value before the first one. If that was 5 and the cell
        // took it to 9, again also runs from 5 to 9 while the caller's counter stays at 9;
        // counting twice would end the definition too early.
        int32_t again = counted;
        ShrCellStepPass(Cell, Def, again);
    }
    FlushCash();
}

// Draws an instance of a shared cell by reading its definition under the instance's scale,
// rotation and origin, and calls itself for instances inside. Everything it changes for the nested
// level is restored on exit, also by an exception, except KompStat, which is set to 0.
void TGDSourceD::KresliShrCell(TDgnElement& SCell) {
    if (!ShrCellObj)
        return;
    const TDgnRaw R(SCell);
    if (!R.Has(36, 128) || (FeatMode >= 3 && !(SCell.FeatRec.Stat & 1)) || (R.W(36) & 0x40))
        return;
    const double oldScX = ShrCelScX, oldScY = ShrCelScY, oldRot = ShrCelRot;
    const TLPoint oldXY0 = ShrCelXY0;
    const TShrCellMrec1 oldDef = ShrCellObj->SCellM;
    const bool hasTr = FTrObj != nullptr;
    const T2DTransf oldToWorld = hasTr ? FTrObj->ToWorld : T2DTransf{};
    TOnExit end([&] {
        ShrCelScX = oldScX;
        ShrCelScY = oldScY;
        ShrCelRot = oldRot;
        ShrCelXY0 = oldXY0;
        ShrCellObj->SCellM = oldDef;
        if (hasTr)
            FTrObj->ToWorld = oldToWorld;
        KompStat = 0;
    });
    RequestedFillMode = platform::ALTERNATE;
    ShrCellObj->ElSelect = SCell.ElSelect;
    // The key is two words, the low one first: 0x1234 and 0x0001 give 0x00011234. A zero key means
    // that the one in the feature record is used.
    uint32_t key = static_cast<uint32_t>(R.W(38)) | static_cast<uint32_t>(R.W(40)) << 16;
    if (key == 0)
        key = static_cast<uint32_t>(SCell.FeatRec.Vyk.Cell[0]) |
              static_cast<uint32_t>(SCell.FeatRec.Vyk.Cell[1]) << 16;
    TShrCellMrec1 def;
    if (!ShrCellObj->FindDef(key, def))
        return;
    // A definition inside itself, directly or through others, is drawn once.
    const uint32_t at = def.adr; // a packed field, read by value
    if (FShrCellsDrawn.size() >= MaxShrCellDepth ||
        std::find(FShrCellsDrawn.begin(), FShrCellsDrawn.end(), at) != FShrCellsDrawn.end())
        return;
    if (NestBudget.Spent()) {
        ShrCellFrame(SCell);
        return;
    }
    FShrCellsDrawn.push_back(at);
    // The definition that holds this instance reads on after it.
    const int64_t resume = ShrCellObj->BodyPosition();
    const bool outerCut = FShrCut;
    FShrCut = false;
    // This guard is declared after the first one and so runs before it. It removes the definition
    // from the active chain, which lets the same definition be drawn again by a sibling instance.
    TOnExit leave([this, resume, outerCut] {
        FShrCellsDrawn.pop_back();
        ShrCellObj->SetBodyPosition(resume);
        FShrCut = outerCut;
    });
    // The instance's own header is fixed here, and drawing that honours FixDhd then follows it
    // instead of the attributes stored in the definition.
    if (SCell.ElDepend) {
        SetDhdr(&SCell, false);
        FixDhd = true;
    }
    ShrCellObj->SCellM = def;
    double sx = 0, sy = 0, rot = 0;
    Matrix2DScaleRot({R.D(76), R.D(84), R.D(92), R.D(100)}, sx, sy, rot);
    // Scales multiply and rotations add up through the levels: an outer scale of 2 with an inner
    // one of 3 draws at 6.
    ShrCelScX *= sx;
    ShrCelScY *= sy;
    ShrCelRot -= rot;
    // The instance's origin: two stored integers.
    ShrCelXY0 = R.LP(148);
    if (hasTr) {
        const double c = std::cos(rot), s = std::sin(rot);
        // Scales, turns and then shifts a point of the definition. With both scales 2 and rot a
        // quarter turn, (1, 0) goes to the origin plus (0, 2). The result is composed with the
        // holder's transformation, so nested instances land inside their parent.
        const T2DTransf placement{static_cast<double>(ShrCelXY0.X), sx * c, -sy * s,
                                  static_cast<double>(ShrCelXY0.Y), sx * s, sy * c};
        FTrObj->ToWorld = ComposeTransf(oldToWorld, placement);
    }
    ShrCellObj->SetBodyPosition(def.adr);
    int32_t nInternich = 0;
    TDgnElement el;
    while (ShrDefLeft(def, nInternich) && ShrCellComponent(el, nInternich)) {
        // Once the budget is spent, the rest of the definition is only read. Nested instances
        // still get a frame each; any other element marks this instance as cut.
        if (!NestBudget.Take()) {
            if (el.ElTyp == 35)
                ShrCellFrame(el); // an instance the budget does not reach
            else
                FShrCut = true;
            continue;
        }
        switch (el.ElTyp) {
        case 2:
            ShrCellStep(el, def, nInternich);
            break;
        case 34:
            break;
        case 35:
            KresliShrCell(el);
            break;
        default:
            KresliElemShr(el, nInternich);
            break;
        }
    }
    if (FShrCut) {
        // The frame belongs to the instance, whose rectangle is in its holder's coordinates, so
        // the placement is undone before it is drawn.
        if (hasTr)
            FTrObj->ToWorld = oldToWorld;
        ShrCellFrame(SCell);
    }
}

} // namespace tarvo
