/*
 * Draws, searches and describes the elements of a DXF drawing as a display source. FObj reads the
 * file and holds the current element in WElem, which drawing, search and info texts share, so one
 * pass must end before another begins. GetFirstElemPrim sends the elements in the window to
 * DrawElement, and FindNearest sends those near a point to Offer; both enter inserted blocks
 * through WalkInsert, which calls them back with a nested element. Points pass through
 * El.ElToWorld on their way to the pen and snap calls. The current view supplies the drawing
 * flags, so SetDrawParam follows SetView.
 */
#include "formats/dxf/DxfGds.h"

#include "display/DgLayerViews.h" // DrawInViews
#include "display/DGBroker_View.h"
#include "display/DgContext.h"
#include "display/DgSearchStart.h"
#include "foundation/DMemRec_Strings.h"
#include "foundation/DPomUtil.h" // ProgressList
#include "foundation/DStream.h"  // TEMemoryStream
#include "platform/Format.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

namespace tarvo {

namespace {
constexpr double Pi = std::numbers::pi;
constexpr double RadOfDeg = Pi / 180;
constexpr int32_t MaxBlockBody = 10000; // a longer block element ends the block's drawing
constexpr size_t MaxBlockDepth = 32;
constexpr uint8_t SelectedColour = 9;

TDxfLvlEditor& BoundLvlEditor() {
    static TDxfLvlEditor editor;
    return editor;
}

// An arc's start direction and sweep in degrees on the world's axes (X and Y of the drawing turned).
void ArcStartSweep(const TDxfArcBody& a, double& st, double& sw) {
    // A start of 0 gives 270; a start of 350 gives -80 and then 280, so file angles from 0 to 360
    // stay within that range.
    st = 270 - a.Start;
    if (st < 0)
        st += 360;
    // The sweep runs the other way than in the file, so it is negative: 0 to 90 gives -90, and 350
    // to 10 gives 340 - 360 = -20.
    sw = a.Start - a.End;
    if (a.Start > a.End)
        sw -= 360;
}

// The counter-clockwise sweep of an arc in degrees, more than 0.
double ArcSweep(const TDxfArcBody& a) {
    // An arc over the zero direction has a smaller end than start: 350 to 10 gives -340, then 20.
    const double sweep = a.End - a.Start;
    return sweep <= 0 ? sweep + 360 : sweep;
}

template <class T> T BodyAt(const TDxfElemObj& El, size_t Ofs) {
    return El.Body<T>(int32_t(Ofs));
}

// The corner numbers of a face record that name one of the V vertex records, in order (0 and larger
// numbers are left out); a negative number hides the edge that starts at it.
std::vector<int32_t> FaceCorners(const TAcadVert& Face, int64_t V) {
    int32_t sit[4];
    Face.GetSit(sit);
    std::vector<int32_t> c;
    // Widened to 64 bits first, since the absolute value of the smallest 32-bit number does not
    // fit 32 bits. The sign stays in the result, so the caller can still see which edge to hide.
    for (int32_t n : sit)
        if (n != 0 && std::abs(int64_t(n)) <= V)
            c.push_back(n);
    return c;
}

// The one rule by which the line-like kinds offer their segments to a finder. Count is what the
// segment numbers are compared with: the element's vertex count (the first 16-bit field of its
// body), 4 for the corners of faces and solids; First is the first point of the element's walk.
class TSegmentWalk {
public:
    // The walk keeps references to its arguments and must not outlive them, while First is copied.
    // One walk serves one element, because Ended stops it for good.
    TSegmentWalk(TGDSource& S, THledRec& X, TBlizObj& Bl, TBlizkeGds& Finder, const TShiftState& Esh,
                 int32_t Count, const TDPoint& First)
        : S(S), X(X), Bl(Bl), Finder(Finder), Esh(Esh), Count(Count), First(First) {}

    // Segment s from A to B (source coordinates); nothing once the walk has ended.
    void Offer(int32_t s, const TDPoint& A, const TDPoint& B) {
        if (Ended || !S.SnapLine(0, A, B, X, Bl, Esh))
            return;
        if (Kind == HledTeziste || Kind == HledVztazny) {
            // The element as a whole, once, by the first point of its walk.
            X.dist = 0;
            X.ia = 0;
            Bl.d_o = 0;
            Bl.o.Data.SetIVert(0);
            Bl.o.Data.P[0] = S.DPToRef(First);
            Bl.o.Data.P[1] = UndefDPoint;
            Bl.o.Data.KK = {8, 0};
            Finder.AddBlizObj(Bl, X);
            Ended = true;
            return;
        }
        // On a polyline, segment s joins vertices s - 1 and s, so X.iv picks between them: segment
        // 3 gives vertex 2 for 0 and vertex 3 for 1. The number goes into Bl before AddBlizObj
        // gets it.
        const int32_t vertex = s - 1 + X.iv;
        Bl.o.Data.SetIVert(vertex);
        if (X.BlizVrch)
            X.ia = uint16_t(vertex);
        const bool again = X.BlizVrch && LastTaken == X.ia; // the vertex the last candidate offered
        bool taken = false;
        // With Kind HledVrchol and BlizVrch set, the segment passes whatever iHrany is. Otherwise
        // the sign of iHrany decides: with Count 4, a negative value passes on segment 1, a
        // positive one on segment 3, and other segments need 0. With Count 2, segment 1 is also
        // the last and passes with both signs.
        if (X.BlizVrch && Kind == HledVrchol)
            taken = true;
        else if (s == 1)
            taken = X.iHrany <= 0 || s == Count - 1;
        else if (s == Count - 1)
            taken = X.iHrany > 0 || (X.iHrany == 0 && !again);
        else
            taken = X.iHrany == 0 && !again;
        if (!taken)
            return;
        LastTaken = X.BlizVrch && Kind == HledVrchol ? X.ia : -1;
        X.iHrany += s - 1;
        X.iHra = int8_t(X.iHrany);
        Finder.AddBlizObj(Bl, X);
    }

    // Segments 1 ... n - 1 between consecutive points and, when Closed, segment n back to the first.
    void OfferLine(const std::vector<TDPoint>& P, bool Closed) {
        for (size_t i = 1; i < P.size(); ++i)
            Offer(int32_t(i), P[i - 1], P[i]);
        // The closing segment takes the number of points as its number, 4 for a square. With two
        // points it would run back over segment 1, so it is left out.
        if (Closed && P.size() > 2)
            Offer(int32_t(P.size()), P.back(), P[0]);
    }

private:
    TGDSource& S;
    THledRec& X;
    TBlizObj& Bl;
    TBlizkeGds& Finder;
    const TShiftState& Esh;
    const int32_t Count;
    const TDPoint First;
    const uint16_t Kind = Disp().HledGlob.HledPar;
    int32_t LastTaken = -15;
    bool Ended = false;
};
} // namespace

void SetDxfLvlEditor(TDxfLvlEditor Editor) {
    BoundLvlEditor() = std::move(Editor);
}

std::vector<std::string> UnboundDxfHooks() {
    std::vector<std::string> names;
    if (!BoundLvlEditor())
        names.push_back("DxfLvlEditor");
    return names;
}

// Life

std::unique_ptr<TGdsDxf> TGdsDxf::CreateObj(TGDBroker* aOwner, int32_t, const std::string& aFileName) {
    return CreateDS<TGdsDxf>(aOwner, aFileName);
}

TGdsDxf::TGdsDxf(const std::string& aFileName) : TGDSourceV("Dxf") {
    FGdsType = gds_Dxf;
    PrUnitsMM = true;
    FUserPenS = true;
    FObj = std::make_unique<TDxfObj>(aFileName);
    // Set before DxfAnal, so that lines written during the analysis reach the protocol. The target
    // is looked up at each line, and lines are dropped while none is set.
    FObj->Protocol = [](const std::string& Line) {
        if (const TAddPrn& prn = Disp().Protocol)
            prn(true, Line);
    };
    {
        const TProgressRun run("Příprava výkresu z DXF", 0);
        FObj->DxfAnal(false, true);
    }
    // A scale of 0 would make MerFaktor 0 in SetDrawParam and so switch off texts, symbols and
    // line widths at any zoom.
    if (GdsScale() == 0)
        SetGdsScale(1000);
    SetSourceName(aFileName);
    SetFeatProc([this](TGdsVParam* Par, int32_t Typ) { FeatProc(Par, Typ); });
}

// The switch blocks go first, while the source is whole.
TGdsDxf::~TGdsDxf() {
    // The callback captures this object, so it is taken away before the blocks it serves are
    // cleared.
    SetFeatProc(nullptr);
    FLvl.Clear();
}

// Layer switches

void TGdsDxf::FeatProc(TGdsVParam* Par, int32_t Typ) {
    if (!Par)
        return;
    // Only the first 256 layers have a switch; later ones are folded into layer 255.
    const auto allOn = [this](TDxfParLvl& Block) {
        for (int32_t i = 0; i < std::min(FObj->LayerCount(), 256); ++i)
            Block.Layers[i] = {1, FObj->TabLayer()[i].col};
    };
    if (FLvl.Serve(*Par, Typ, allOn) || Typ != 1) // 1: the user edits the view's switches
        return;
    TDxfLvlEditor& edit = BoundLvlEditor();
    TDxfParLvl* block = FLvl.Of(Par);
    if (!edit || !block)
        return;
    // The editor works on a copy, so a refused edit leaves the view's switches as they were. An
    // accepted one also marks the parameter as changed.
    TDxfParLvl copy = *block;
    if (edit(*this, copy)) {
        *block = copy;
        Par->Stat |= GdsvLevelsChanged;
    }
}

const TDxfParLvl* TGdsDxf::ParLvl(const TGdsVParam* Par) const {
    return FLvl.Of(Par);
}

// The switch of the current view's parameter; a parameter without switches, and a layer without a
// switch (none in the table), show.
bool TGdsDxf::LayerOn(int32_t Layer) const {
    // CurrentParam counts if it belongs to this source; otherwise the current view's list is
    // searched, and with several entries for this source the last one wins.
    const TGdsVParam* par = CurrentParam && CurrentParam->GDS == this ? CurrentParam : nullptr;
    if (!par && CurrentView)
        for (const auto& p : CurrentView->FParView->GDSV)
            if (p->GDS == this)
                par = p.get();
    const TDxfParLvl* lvl = ParLvl(par);
    // The range test comes before the array access. In a drawing of 40 layers, layer 40 shows
    // without a look at the switches.
    return !lvl || Layer < 0 || Layer >= std::min(FObj->LayerCount(), 256) || lvl->Layers[Layer].zap == 1;
}

// Drawing parameters

void TGdsDxf::SetDrawParam(int32_t) {
    TGDView* v = CurrentView;
    if (!v)
        return;
    MerFaktor = v->FQScale * GdsScale();
    const uint16_t f = v->VFlag;
    PltFill = f & VfFills;
    PltStyl = f & VfLineStyles;
    PltPatt = f & VfPatterns;
    // Small scales drop texts, symbols, numbers and line widths: their flags count from above 0.1.
    // Fills, line styles and patterns follow their flags at any scale, and vertex dots need more
    // than 0.5.
    const bool detail = MerFaktor > 0.1;
    PltSil = detail && (f & VfLineWidths);
    PltPopis = detail && (f & VfTexts);
    PltZnb = detail && (f & VfPointSymbols);
    PltZns = detail && (f & VfLineSymbols);
    PltZnKul = detail && (f & VfCultureSymbols);
    PltCparc = detail && (f & VfObjectNumbers);
    PltPcb = detail && (f & VfPointNumbers);
    PltVys = detail && (f & VfHeights);
    DelatTecky = MerFaktor > 0.5 && !(f & VfNoVertexDots);
    v->SetMapColor(&FObj->MapColor);
    hil_pen1 = v->Hilite_Pen;
    SymbVel = GdsScale() * 0.004;
}

bool TGdsDxf::SetDhdr(TDxfElemObj& El) {
    // Inside a selected block the parts keep the header that the insertion itself got, so the
    // whole block shows as selected. This relies on DrawElement calling SetDhdr for the insertion
    // before WalkInsert sets JeSelBlok.
    if (JeSelBlok)
        return true;
    const TAcadDispHdr& d = El.Eh.dh;
    const TLayer* layer = d.Lvl < FObj->LayerCount() ? &FObj->TabLayer()[d.Lvl] : nullptr;
    Dhd.PenW = 2;
    Dhd.BruS = 1;
    // Line types 0 and 1 take the layer's line type, larger ones stand for themselves. Without a
    // layer in the table the element's own number stays.
    Dhd.PenS = (d.Ltype <= 1 && layer) ? layer->cara : d.Ltype;
    switch (ActMode) {
    case 1:
        Dhd.PenC = 255;
        Dhd.PenS = 0;
        if (PltFill)
            Dhd.BruC = 255;
        break;
    case 2:
        Dhd.PenC = CurrentView ? CurrentView->Hilite_Pen : hil_pen1;
        break;
    default: {
        // An element colour of 0 takes the layer's colour. Pens count from 0, so colour 7 becomes
        // pen 6, and the test keeps 0 from wrapping to 255.
        uint8_t c = d.Color != 0 ? d.Color : (layer ? layer->col : 0);
        if (c != 0)
            --c;
        Dhd.PenC = c;
        Dhd.BruC = c;
        break;
    }
    }
    // Selection replaces the colour and style chosen above, so it comes last; modes 1 and 2 keep
    // theirs. Line style 2 becomes 3 and others 4, and a brush of 255 is left alone.
    if ((El.Eh.estat & 1) && ActMode != 1 && ActMode != 2) {
        Dhd.PenC = SelectedColour;
        Dhd.PenS = Dhd.PenS == 2 ? 3 : 4;
        if (Dhd.BruC != 255)
            Dhd.BruC = AFill ? 87 : SelectedColour;
    }
    return true;
}

int32_t TGdsDxf::GetUserVzor() {
    // A result of 0 means no pattern from the file: styles are switched off, the number is outside
    // the table, or the type has no name, no segments or is a complex one.
    if (!PltStyl || PrCisloVzoru >= FObj->LTypeCount())
        return 0;
    const TLType& t = FObj->TabLtype()[PrCisloVzoru];
    if (t.Iname == 65535 || t.nSeg == 0 || t.complex != 0)
        return 0;
    const int32_t n = std::min<int32_t>(t.nSeg, 8);
    for (int32_t k = 0; k < n; ++k)
        PrVzor[size_t(k)] = float(t.Vzor[k] * 2.54);
    return n;
}

// Elements

TDxfElemObj* TGdsDxf::GotoDxfElem(int32_t N) {
    // The pointer leads to FObj's work element, which the next GotoObjekt or NextObjekt uses
    // again; take what is needed from it before moving on. Null means that the number could not be
    // reached.
    return FObj->GotoObjekt(N) ? FObj->WElem.get() : nullptr;
}

TEntita* TGdsDxf::GotoElInd(int32_t Value) {
    // Called for its effect on FObj's position. The elements here are not TEntita objects, so the
    // result is null, as in GetSelObj and GetFirstElemPrim.
    GotoDxfElem(Value);
    return nullptr;
}

int32_t TGdsDxf::CountEnt() {
    return FObj->ElemCount();
}

TDRect TGdsDxf::GetExtents() {
    TDRect r;
    InitDRectEmpty(r);
    const TDRect& lim = FObj->LimDxf();
    // Inverted limits mean that there is no extent; transforming them could turn them into a real
    // box, so the empty one is returned.
    if (lim.X1 > lim.X2)
        return r;
    return TransformDRect(TrKlic(), TransformDRect(FObj->TrObj->ToWorld, lim));
}

TEntita* TGdsDxf::GetSelObj(const TObjSelect& oi) {
    GotoDxfElem(int32_t(oi.Data.IDO4));
    return nullptr;
}

int32_t TGdsDxf::CompSelObj(const TObjSelect& o1, const TObjSelect& o2) {
    return CompareObjectNumbers(o1, o2);
}

// The whole pass: every element in the view's window, drawn at once.
TEntita* TGdsDxf::GetFirstElemPrim() {
    TGDView* v = CurrentView;
    if (!v || FObj->ElemCount() == 0)
        return nullptr;
    const TDRect box = TransformDRect(FObj->TrObj->FromWorld, WorkRect());
    SetDrawParam(0);
    FObj->StartObjekty(box, false);
    FIndGds = FBRO ? FBRO->IndexOf(this) : 0;
    // AddTree is true during this pass only. The guard clears it on an exception too, so that
    // later redraws of single elements add nothing to the tree.
    struct TTreeGuard {
        bool& Flag;
        ~TTreeGuard() { Flag = false; }
    } guard{AddTree};
    AddTree = v->ViewTree != nullptr;
    while (FObj->NextObjekt())
        DrawElement(*FObj->WElem, 0);
    return nullptr;
}

void TGdsDxf::AddToTree(const TDxfElemObj& El) {
    // Parts of blocks are left out: ElInd stays that of the insertion, whose own box already
    // stands for them.
    if (!AddTree || !CurrentView || !CurrentView->ViewTree || El.Ur != 0)
        return;
    const TDRect box = TransformDRect(TrKlic(), TransformDRect(FObj->TrObj->ToWorld, El.Eh.Lim));
    CurrentView->ViewTree->AddObj(FIndGds, FObj->ElInd(), box);
}

void TGdsDxf::DrawElement(TDxfElemObj& El, uint16_t Mode) {
    if (!LayerOn(El.Eh.dh.Lvl))
        return;
    ActMode = Mode;
    SetDhdr(El);
    auto pt = [&El](const TDPRec3D& p) { return El.ElToWorld(p.XY()); };
    switch (El.Eh.Typ) {
    case A3FACE_: {
        AddToTree(El);
        const auto f = BodyAt<TDxf3DFaceBody>(El, 0);
        // A set bit hides the edge from corner k to the next: Edges 5 hides 0-1 and 2-3 and draws
        // 1-2 and 3-0. Since gaps may occur, each edge is a line of its own.
        for (int k = 0; k < 4; ++k)
            if (!(f.Edges & (1 << k))) {
                PrStartLine_(pt(f.C[k]), Dhd, 0, 1);
                PrLineTo_(pt(f.C[(k + 1) % 4]));
                PrFinishLine_();
            }
        break;
    }
    case ARC_:
        AddToTree(El);
        DrawArc(El);
        break;
    case CIRCLE_:
        AddToTree(El);
        DrawCircle(El);
        break;
    case INSERT_:
        AddToTree(El);
        WalkInsert(
            El, Mode, [this, Mode](TDxfElemObj& W) { DrawElement(W, Mode); },
            [this, Mode](TDxfElemObj& W) { DrawFrame(W, Mode); });
        // The visited elements and frames flush themselves, so nothing is left to flush here.
        return;
    case LINE_: {
        AddToTree(El);
        const auto l = BodyAt<TDxfLineBody>(El, 0);
        PrStartLine_(pt(l.A), Dhd, 0, 1);
        PrLineTo_(pt(l.B));
        PrFinishLine_();
        break;
    }
    case LWPOLYLINE_: {
        AddToTree(El);
        const auto h = BodyAt<TDxfLwPolyHdr>(El, 0);
        std::vector<TDPoint> p;
        std::vector<float> bulge;
        // Both the stated count and the body's length bound the loop: vertices that the body does
        // not hold whole are dropped.
        for (size_t i = 0; i < h.n && DxfLwHeadLen + (i + 1) * sizeof(TAcadLWVert) <= size_t(El.Eh.Len);
             ++i) {
            const auto v = BodyAt<TAcadLWVert>(El, DxfLwHeadLen + i * sizeof(TAcadLWVert));
            p.push_back(El.ElToWorld(v.B2.XY()));
            bulge.push_back(float{v.vyduti});
        }
        DrawPolyline(El, p, bulge, h.Flags & 1);
        break;
    }
    case POINT_: {
        SetPunktAttr(4, Dhd, 0, 0, 0.2);
        DrawPunkt(ToScrD(pt(BodyAt<TDPRec3D>(El, 0))));
        break;
    }
    case POLYLINE_: {
        AddToTree(El);
        const auto h = BodyAt<TDxfPolyHdr>(El, 0);
        if (h.Flags & 16) {
            DrawMesh(El);
        } else if (h.Flags & 32) {
        } else if (h.Flags & 64) {
            DrawPolyface(El);
        } else {
            std::vector<TDPoint> p;
            std::vector<float> bulge;
            for (size_t i = 0; i < h.n && DxfPolyHeadLen + (i + 1) * sizeof(TAcadVert) <= size_t(El.Eh.Len);
                 ++i) {
                const auto v = BodyAt<TAcadVert>(El, DxfPolyHeadLen + i * sizeof(TAcadVert));
                p.push_back(pt(v.B));
                bulge.push_back(float{v.vyduti});
            }
            DrawPolyline(El, p, bulge, h.Flags & 1);
        }
        break;
    }
    case SHAPE_:
        DrawShape(El);
        break;
    case SOLID_:
    case TRACE_: {
        AddToTree(El);
        if (PltFill)
            Dhd.BruS = 0;
        const auto t = BodyAt<TDxfTraceBody>(El, 0);
        // The corners are stored in a zigzag, so the last two change places: (0,0), (1,0), (0,1),
        // (1,1) is drawn round the square and not as a bow tie.
        ClosedLine(El, {pt(t.C[0]), pt(t.C[1]), pt(t.C[3]), pt(t.C[2])});
        break;
    }
    case TEXT_:
    case ATTRIB_:
        DrawText(El);
        break;
    default:
        break;
    }
    FlushCash();
}

void TGdsDxf::ClosedLine(const TDxfElemObj&, std::initializer_list<TDPoint> P) {
    const TDPoint* p = P.begin();
    PrStartLine_(p[0], Dhd, 0, 1);
    for (size_t i = 1; i < P.size(); ++i)
        PrLineTo_(p[i]);
    PrLineTo_(p[0]);
    PrFinishLine_();
}

void TGdsDxf::DrawPolyline(const TDxfElemObj& El, const std::vector<TDPoint>& P,
                           const std::vector<float>& Bulge, bool Closed) {
    if (P.empty())
        return;
    // A vertex's bulge shapes the segment that starts there, the closing one using the last
    // vertex's. Missing bulges count as 0, which lets curves and frames pass an empty list.
    auto bulge = [&Bulge](size_t i) { return i < Bulge.size() ? double(Bulge[i]) : 0.0; };
    PrStartLine_(P[0], Dhd, 0, 1);
    for (size_t i = 1; i < P.size(); ++i)
        DrawBulged(El, P[i - 1], P[i], bulge(i - 1));
    // Two points are enough to close, unlike in OfferLine: with bulges, the way back can be a
    // different arc.
    if (Closed && P.size() > 1)
        DrawBulged(El, P.back(), P[0], bulge(P.size() - 1));
    PrFinishLine_();
}

// A segment from A to B (source coordinates) as an arc by the bulge of its start vertex.
void TGdsDxf::DrawBulged(const TDxfElemObj&, const TDPoint& A, const TDPoint& B, double Bulge) {
    const double c = std::hypot(B.X - A.X, B.Y - A.Y);
    // Coincident ends have no direction and would divide by zero below.
    if (Bulge == 0 || !(c > 0)) {
        PrLineTo_(B);
        return;
    }
    const TDPoint u{(B.X - A.X) / c, (B.Y - A.Y) / c};
    const TDPoint n{-u.Y, u.X};
    // The arc's middle point: the chord's middle moved along the normal by half the chord times
    // the bulge. From (0,0) to (10,0) with bulge 1 it is (5,5), a half circle; a negative bulge
    // goes to the other side.
    const TDPoint m{A.X + c / 2 * u.X + c / 2 * Bulge * n.X, A.Y + c / 2 * u.Y + c / 2 * Bulge * n.Y};
    PrArcTo_(m, B);
}

std::vector<TDPoint> TGdsDxf::BlockCurve(const TDxfElemObj& El, const TDPRec3D& S, double R, double Start,
                                         double Sweep) {
    // h is the curve's larger diameter at the view's scale, so the number of segments follows the
    // zoom. If CurveSegments gives 40 for the whole circle, a sweep of 90 gets 10 segments and 11
    // points; short sweeps get at least 2.
    const int64_t h = std::llround(std::fabs(R) * std::max(El.ScalX, El.ScalY) * TrViewQ() * 2);
    const int32_t n = std::max(2, int32_t(std::ceil(CurveSegments(h) * Sweep / 360)));
    std::vector<TDPoint> p;
    p.reserve(size_t(n) + 1);
    for (int32_t k = 0; k <= n; ++k) {
        const double t = (Start + Sweep * k / n) * RadOfDeg;
        // The last point of a sweep of 360 falls on the first, so callers pass the line as open.
        p.push_back(El.ElToWorld({S.X + R * std::cos(t), S.Y + R * std::sin(t)}));
    }
    return p;
}

// Arcs of level 0 from their centre, radius and angles; elements of inserted blocks as the image of the
// block's circle, so that mirrored and unevenly scaled insertions keep their shape.
void TGdsDxf::DrawArc(const TDxfElemObj& El) {
    const auto a = BodyAt<TDxfArcBody>(El, 0);
    if (El.Ur == 0) {
        double st = 0, sw = 0;
        ArcStartSweep(a, st, sw);
        PrNewDisp_(Dhd, 0, 1);
        PrEliptArcTo_(El.ElToWorld(a.S.XY()), true, sw * RadOfDeg, st * RadOfDeg + El.RotTr, 0,
                      a.R * El.ScalY, a.R * El.ScalX);
        PrFinishLine_();
        return;
    }
    DrawPolyline(El, BlockCurve(El, a.S, a.R, a.Start, ArcSweep(a)), {}, false);
}

void TGdsDxf::DrawCircle(const TDxfElemObj& El) {
    const auto c = BodyAt<TDxfCircleBody>(El, 0);
    if (El.Ur == 0) {
        PrEllipse(El.ElToWorld(c.S.XY()), Dhd, 0, 1, El.RotTr != 0 ? El.RotTr - Pi / 2 : 0, c.R * El.ScalY,
                  c.R * El.ScalX);
        return;
    }
    DrawPolyline(El, BlockCurve(El, c.S, c.R, 0, 360), {}, false);
}

// Cells of M x N records; only cells whose four records exist.
void TGdsDxf::DrawMesh(const TDxfElemObj& El) {
    const auto h = BodyAt<TDxfPolyHdr>(El, 0);
    const int64_t M = h.G71, N = h.G72;
    // The number of records that are both stated and held by the body; the cell test below
    // compares with it. The 64-bit numbers keep m * N from overflowing.
    const int64_t R = std::min<int64_t>(h.n, (El.Eh.Len - DxfPolyHeadLen) / int64_t(sizeof(TAcadVert)));
    if (N < 2)
        return;
    auto at = [&](int64_t r) {
        return El.ElToWorld(BodyAt<TAcadVert>(El, DxfPolyHeadLen + size_t(r) * sizeof(TAcadVert)).B.XY());
    };
    for (int64_t n = 0; n + 1 < N; ++n)
        for (int64_t m = 0; m + 1 < M; ++m) {
            // Records run by N within M. With N = 4, m = 1 and n = 2 the cell has records 6, 7, 11
            // and 10, in order round it.
            const int64_t a = m * N + n, b = a + 1, c = (m + 1) * N + n + 1, d = (m + 1) * N + n;
            if (std::max({a, b, c, d}) >= R)
                continue;
            ClosedLine(El, {at(a), at(b), at(c), at(d)});
        }
}

// Face records from record V on; a corner number beyond the V vertex records counts as 0.
void TGdsDxf::DrawPolyface(const TDxfElemObj& El) {
    const auto h = BodyAt<TDxfPolyHdr>(El, 0);
    const int64_t V = h.G71;
    const int64_t R = std::min<int64_t>(h.n, (El.Eh.Len - DxfPolyHeadLen) / int64_t(sizeof(TAcadVert)));
    // No face record follows the V vertices. Past this test V is below R, so a corner number up to
    // V names a record that exists.
    if (R - 1 < V)
        return;
    auto rec = [&](int64_t r) {
        return BodyAt<TAcadVert>(El, DxfPolyHeadLen + size_t(r) * sizeof(TAcadVert));
    };
    for (int64_t g = V; g < R; ++g) {
        const std::vector<int32_t> corners = FaceCorners(rec(g), V);
        if (corners.size() < 2)
            continue;
        // Visible edges in a row form one line. Corners 1, -2, 3, 4 draw 1 to 2, break off, and
        // draw 3 to 4 to 1 as a second line.
        bool open = false;
        for (size_t k = 0; k < corners.size(); ++k) {
            const int32_t from = corners[k], to = corners[(k + 1) % corners.size()];
            const TDPoint a = El.ElToWorld(rec(std::abs(from) - 1).B.XY());
            const TDPoint b = El.ElToWorld(rec(std::abs(to) - 1).B.XY());
            if (from < 0) { // the edge from an invisible corner is not drawn
                if (open)
                    PrFinishLine_();
                open = false;
                continue;
            }
            if (!open) {
                PrStartLine_(a, Dhd, 0, 1);
                open = true;
            }
            PrLineTo_(b);
        }
        if (open)
            PrFinishLine_();
    }
}

bool TGdsDxf::TextFrame(const TDxfElemObj& El, TGdsTxParam& Par, TDPoint& P, std::string& Text, double& A,
                        TRectRam& Frame) {
    TGdsResFont* lib = GdsFontLib();
    if (!lib)
        return false;
    const auto t = BodyAt<TAcadTx1Rec_>(El, 0);
    P = El.ElToWorld((t.HJust != 0 || t.VJust != 0 ? t.B1 : t.B).XY());
    Text = FObj->GetElText(El.PElem(), El.Eh.Len);
    Par = TGdsTxParam{};
    Par.fn = t.TxStyl >= 0 && t.TxStyl < FObj->StyleCount() ? FObj->TabStyle()[size_t(t.TxStyl)].MapaF : 1;
    Par.fc = DxfJustCode(t.HJust, t.VJust);
    // Height 0 becomes 1e-7 so that the size is not zero. The width divides the Y scale out again:
    // height 2, width factor 0.8 and scales X 3 and Y 5 give my = 10 and mx = 4.8.
    Par.my = (t.St.Vel != 0 ? double(t.St.Vel) : 1e-7) * El.ScalY;
    Par.mx = Par.my / El.ScalY * double(t.St.Merx) * El.ScalX;
    Par.dhdr = Dhd;
    // Stoc counts ten-thousandths of a degree: 450000 is 45 degrees.
    A = t.St.Stoc * 1e-4 * RadOfDeg - El.RotTr;
    Frame = TRectRam{};
    // An ALIGNED (3) or FIT (5) text runs from its first alignment point to its second: along their
    // direction and stretched to their distance, ALIGNED in height too. By the justification alone it
    // would start at its end point.
    const TDPoint b = t.B.XY(), b1 = t.B1.XY();
    if (t.VJust == 0 && (t.HJust == 3 || t.HJust == 5) && !(b == b1)) {
        P = El.ElToWorld(b);
        const TDPoint end = El.ElToWorld(b1);
        A = std::atan2(b1.Y - b.Y, b1.X - b.X) - El.RotTr; // as a rotation of the file
        // The length of the base line does not depend on the angle.
        if (!lib->TextRamMP(Par, P, Text, A + Pi / 2, Frame))
            return false;
        const double natural = DistDP(Frame[0], Frame[6]);
        if (natural > 0) {
            const double k = DistDP(P, end) / natural;
            Par.mx *= k; // the width of the drawn letters
            if (t.HJust == 3)
                Par.my *= k;
        }
    }
    return lib->TextRamMP(Par, P, Text, A + Pi / 2, Frame);
}

void TGdsDxf::DrawText(const TDxfElemObj& El) {
    TGdsTxParam par;
    TDPoint p;
    std::string text;
    double a = 0;
    TRectRam frame;
    const bool framed = TextFrame(El, par, p, text, a, frame);
    TGdsResFont* lib = GdsFontLib();
    if (!lib)
        return;
    // A justified text is drawn from the first corner of its measured frame. A text that could not
    // be measured is still drawn, from its alignment point.
    if (par.fc != 0 && framed)
        p = frame[0];
    lib->GdsText(this, par, p, text, a - (CurrentView ? CurrentView->FRotation : 0));
}

void TGdsDxf::DrawShape(const TDxfElemObj& El) {
    TGdsResFont* lib = GdsFontLib();
    const auto s = BodyAt<TDxfShapeBody>(El, 0);
    if (!lib || s.iName == 0)
        return;
    SymPar = TGdsSymRec{};
    SymPar.S.fn = 203;
    SymPar.S.dhdr = {Dhd.PenC, 2, 0, 0, Dhd.BruC, 1};
    SymPar.S.my = s.Size * DrawScale() * 0.005;
    SymPar.S.mx = SymPar.S.my * s.WidthF;
    // A negative index becomes 0 before the narrowing, where -1 would turn into 65535.
    SymPar.S.symb = uint16_t(std::max(lib->IndexOfMpSymb(203, FObj->ShapeName().GetString(s.iName)), 0));
    SymPar.Rot = float(s.Rot * 1e-4 * RadOfDeg);
    SymPar.P = El.ElToWorld(s.B.XY());
    lib->DrawZn(this, SymPar);
}

void TGdsDxf::WalkInsert(TDxfElemObj& El, uint16_t Mode, const TElemVisit& Visit, const TElemVisit& Frame) {
    const auto b = BodyAt<TDxfInsertBody>(El, 0);
    const TAcadBlockDsc* blk = b.iName ? FObj->FindBlock(b.iName) : nullptr;
    // The chain holds the blocks being walked now. A block found in it contains itself and is
    // skipped, as following it would lead round in a circle.
    if (!blk || blk->nElem == 0 || FBlockChain.size() >= MaxBlockDepth ||
        std::find(FBlockChain.begin(), FBlockChain.end(), b.iName) != FBlockChain.end())
        return;
    // The budget limits how many nested elements are visited; once it is spent, an insertion is
    // shown by its frame.
    if (NestBudget.Spent()) {
        Frame(El);
        return;
    }
    const TAcadBlockDsc desc = *blk;
    // The parts get an element of their own, one level deeper, so El keeps its data during the
    // walk.
    TDxfElemObj w(FObj.get(), El.Ur + 1);
    FBlockChain.push_back(b.iName);
    const bool selBlok = JeSelBlok;
    // Undoes the chain entry and the selection on each way out, including the returns inside the
    // loops and exceptions.
    struct TRestore {
        TGdsDxf& G;
        bool Sel;
        ~TRestore() {
            G.JeSelBlok = Sel;
            G.FBlockChain.pop_back();
        }
    } restore{*this, selBlok};
    // A selected outer block keeps the flag for the blocks within; modes 1 and 2 do not set it.
    if (!JeSelBlok)
        JeSelBlok = (El.Eh.estat & 1) && Mode != 1 && Mode != 2;
    double r = b.Rot;
    if (r < 0)
        r += 360;
    w.FromWorld = El.FromWorld;
    w.RotTr = El.RotTr - r * RadOfDeg;
    // Scale 0 counts as 1. The sign is dropped, as ScalX and ScalY size radii and letters; points
    // go through kl0, which is built from the insertion itself.
    w.ScalX = El.ScalX * std::fabs(b.ScaleX != 0 ? b.ScaleX : 1);
    w.ScalY = El.ScalY * std::fabs(b.ScaleY != 0 ? b.ScaleY : 1);
    const uint8_t* mem = FObj->FBlockMem->Memory();
    const int64_t size = FObj->FBlockMem->GetSize();
    bool cut = false;
    for (int32_t row = 0; row < DxfInsertRows(b) && !cut; ++row)
        for (int32_t col = 0; col < DxfInsertCols(b) && !cut; ++col) {
            if ((row > 0 || col > 0) && NestBudget.Spent()) {
                cut = true; // the copies not begun are left to the frame
                break;
            }
            w.kl0 = ComposeTransf(El.kl0, DxfInsertTransf(b, desc.B.XY(), col, row));
            w.ToWorld = ComposeTransf(FObj->TrObj->ToWorld, w.kl0);
            int64_t at = desc.ElAdr;
            for (int32_t i = 0; i < desc.nElem; ++i) {
                // Elements lie one after another as header and body. A header or body that leaves
                // the memory, or a body over the limit, ends the whole insertion, since what
                // follows it cannot be relied on.
                if (at < 0 || at + int64_t(sizeof(TAcadElemHdr)) > size)
                    return;
                std::memcpy(&w.Eh, mem + at, sizeof w.Eh);
                at += int64_t(sizeof w.Eh);
                if (w.Eh.Len < 0 || w.Eh.Len > MaxBlockBody || at + w.Eh.Len > size)
                    return;
                w.TstDatSize(w.Eh.Len);
                std::memcpy(w.PElem(), mem + at, size_t(w.Eh.Len));
                at += w.Eh.Len;
                // Over the budget a nested insertion still gets a frame of its own, while any
                // other element sets cut, which frames the whole insertion at the end. The inner
                // loop goes on, so that later nested insertions get their frames.
                if (NestBudget.Take())
                    Visit(w);
                else if (w.Eh.Typ == INSERT_)
                    Frame(w);
                else
                    cut = true;
            }
        }
    if (cut)
        Frame(El);
}

bool TGdsDxf::InsertFrame(const TDxfElemObj& El, std::vector<TDPoint>& Corners) const {
    std::array<TDPoint, 4> c;
    if (!FObj->InsertFrame(BodyAt<TDxfInsertBody>(El, 0), c))
        return false;
    Corners.clear();
    for (const TDPoint& p : c)
        Corners.push_back(El.ElToWorld(p));
    return true;
}

void TGdsDxf::DrawFrame(TDxfElemObj& El, uint16_t Mode) {
    std::vector<TDPoint> c;
    if (!LayerOn(El.Eh.dh.Lvl) || !InsertFrame(El, c))
        return;
    ActMode = Mode;
    SetDhdr(El);
    DrawPolyline(El, c, {}, true);
    FlushCash();
}

// One element in every view whose list holds the source, straight on the window.
void TGdsDxf::RedrawElemMode(TDxfElemObj& El, uint16_t mode) {
    if (!FBRO || FBRO->Destroying())
        return;
    DrawInViews(*this, false, [&](TGDView& v) {
        // The order counts: SetDrawParam and LayerOn depend on the view set here. A fresh budget
        // keeps one view's drawing from using up the next one's.
        SetView(&v);
        SetDrawParam(0);
        NestBudget.Start();
        DrawElement(El, mode);
    });
}

void TGdsDxf::RedrawElemMode_ID(int32_t ID, uint16_t mode, bool) {
    if (TDxfElemObj* el = GotoDxfElem(ID))
        RedrawElemMode(*el, mode);
}

void TGdsDxf::DrawSelObj(const TObjSelect& oi, uint16_t Mode) {
    if (FBRO && FBRO->Destroying())
        return;
    RedrawElemMode_ID(int32_t(oi.Data.IDO4), Mode, false);
}

// Hit-testing

int32_t TGdsDxf::FindNearest(const TDPoint& P, uint16_t aPar, double aDist, const TShiftState& esh) {
    const TDPoint p = StartLayerSearch(*this, P, aPar, aDist);
    THledGlob& hled = Disp().HledGlob;
    const TDRect box = TransformDRect(FObj->TrObj->FromWorld, DRectAroundPtR(p, std::fabs(aDist)));
    FObj->StartObjekty(box, false);
    NestBudget.Start();
    while (FObj->NextObjekt())
        Offer(*FObj->WElem, hled.HledRecG, bl, *BlObj, esh);
    return BlObj->nBlizObj;
}

void TGdsDxf::InPolyl_ID(int32_t IdEl, THledRec& X, TBlizObj& Bl, TBlizkeGds* aBlObj,
                         const TShiftState& esh) {
    TDxfElemObj* el = GotoDxfElem(IdEl);
    NestBudget.Start();
    if (el && aBlObj)
        Offer(*el, X, Bl, *aBlObj, esh);
}

void TGdsDxf::Offer(TDxfElemObj& El, THledRec& X, TBlizObj& Bl, TBlizkeGds& Finder, const TShiftState& esh) {
    if (!LayerOn(El.Eh.dh.Lvl))
        return;
    // Parts of a block come through here too, but WalkInsert does not move FObj, so ElInd still
    // names the outermost insertion. A hit on a part selects the whole insertion.
    Bl.o.Data.IDO4 = FObj->ElInd();
    auto take = [&](int32_t vertex) {
        Bl.o.Data.SetIVert(vertex);
        Finder.AddBlizObj(Bl, X);
    };
    auto pt = [&El](const TDPRec3D& p) { return El.ElToWorld(p.XY()); };
    auto walk = [&](int32_t count, const TDPoint& first) {
        return TSegmentWalk(*this, X, Bl, Finder, esh, count, first);
    };
    switch (El.Eh.Typ) {
    case A3FACE_: {
        const auto f = BodyAt<TDxf3DFaceBody>(El, 0);
        TSegmentWalk w = walk(4, pt(f.C[0]));
        for (int k = 0; k < 4; ++k)
            if (!(f.Edges & (1 << k)))
                w.Offer(k, pt(f.C[k]), pt(f.C[(k + 1) % 4]));
        break;
    }
    case ARC_: {
        const auto a = BodyAt<TDxfArcBody>(El, 0);
        if (El.Ur > 0) { // as drawn, the image of the block's arc
            const std::vector<TDPoint> p = BlockCurve(El, a.S, a.R, a.Start, ArcSweep(a));
            walk(int32_t(p.size()), p[0]).OfferLine(p, false);
            break;
        }
        double st = 0, sw = 0;
        ArcStartSweep(a, st, sw);
        if (SnapElArc(0, pt(a.S), a.R, a.R, 0, st * RadOfDeg, sw * RadOfDeg, X, Bl))
            take(X.iv);
        break;
    }
    case CIRCLE_: {
        const auto c = BodyAt<TDxfCircleBody>(El, 0);
        if (El.Ur > 0) {
            const std::vector<TDPoint> p = BlockCurve(El, c.S, c.R, 0, 360);
            walk(int32_t(p.size()), p[0]).OfferLine(p, false);
            break;
        }
        if (SnapEllipse(0, pt(c.S), c.R, c.R, 0, X, Bl))
            take(X.iv);
        break;
    }
    case INSERT_: {
        // The insertion point, then what the block draws, or the frame once the budget is spent.
        const auto b = BodyAt<TDxfInsertBody>(El, 0);
        if (b.iName != 0 && SnapPoint(0, pt(b.B), X, Bl))
            take(0);
        // Mode 1 keeps WalkInsert from setting JeSelBlok, which matters to pens only. The parts
        // come back to Offer with the same X and Bl.
        WalkInsert(
            El, 1, [&](TDxfElemObj& W) { Offer(W, X, Bl, Finder, esh); },
            [&](TDxfElemObj& W) {
                std::vector<TDPoint> c;
                if (LayerOn(W.Eh.dh.Lvl) && InsertFrame(W, c))
                    walk(4, c[0]).OfferLine(c, true);
            });
        break;
    }
    case LINE_: {
        const auto l = BodyAt<TDxfLineBody>(El, 0);
        if (SnapLine(0, pt(l.A), pt(l.B), X, Bl, esh))
            take(X.iv);
        break;
    }
    case LWPOLYLINE_: {
        const auto h = BodyAt<TDxfLwPolyHdr>(El, 0);
        std::vector<TDPoint> p;
        for (size_t i = 0; i < h.n && DxfLwHeadLen + (i + 1) * sizeof(TAcadLWVert) <= size_t(El.Eh.Len); ++i)
            p.push_back(
                El.ElToWorld(BodyAt<TAcadLWVert>(El, DxfLwHeadLen + i * sizeof(TAcadLWVert)).B2.XY()));
        if (!p.empty()) {
            TSegmentWalk w = walk(h.n, p[0]);
            w.OfferLine(p, h.Flags & 1);
        }
        break;
    }
    case POLYLINE_: {
        const auto h = BodyAt<TDxfPolyHdr>(El, 0);
        if ((h.Flags & 32) && !(h.Flags & 80))
            break;
        // A body shorter than its head counts as 0; unguarded, the negative length would become a
        // huge unsigned count.
        const size_t n =
            std::min<size_t>(h.n, size_t(std::max(El.Eh.Len - DxfPolyHeadLen, 0)) / sizeof(TAcadVert));
        auto rec = [&](size_t r) { return BodyAt<TAcadVert>(El, DxfPolyHeadLen + r * sizeof(TAcadVert)); };
        std::vector<TDPoint> p;
        for (size_t i = 0; i < n; ++i)
            p.push_back(pt(rec(i).B));
        if (p.empty())
            break;
        TSegmentWalk w = walk(h.n, p[0]);
        if (h.Flags & 16) {
            // The edges of the first row of cells.
            const size_t N = h.G72;
            for (size_t g = 0; g + 1 < N && N + g + 1 < p.size(); ++g) {
                const int32_t s = int32_t(g), sN = int32_t(N + g);
                w.Offer(s, p[g], p[g + 1]);
                w.Offer(s + 1, p[g + 1], p[N + g + 1]);
                w.Offer(sN, p[N + g + 1], p[N + g]);
                w.Offer(sN - 1, p[N + g], p[g]);
            }
        } else if (h.Flags & 64) {
            const int64_t V = h.G71;
            // The loop needs V < n, which also makes each corner number, at most V, name a point
            // of p.
            for (size_t g = size_t(std::max<int64_t>(V, 0)); g < n && V < int64_t(n); ++g) {
                const std::vector<int32_t> c = FaceCorners(rec(g), V);
                auto corner = [&](size_t k) { return p[size_t(std::abs(int64_t(c[k]))) - 1]; };
                if (c.size() < 2)
                    continue;
                for (size_t k = 0; k + 1 < c.size(); ++k)
                    if (c[k] > 0)
                        w.Offer(int32_t(g + k), corner(k), corner(k + 1));
                w.Offer(int32_t(g), corner(c.size() - 1), corner(0));
            }
        } else {
            w.OfferLine(p, h.Flags & 1);
        }
        break;
    }
    case POINT_:
        if (SnapPoint(0, pt(BodyAt<TDPRec3D>(El, 0)), X, Bl))
            take(0);
        break;
    case SHAPE_: {
        const auto s = BodyAt<TDxfShapeBody>(El, 0);
        if (s.iName != 0 && SnapPoint(0, pt(s.B), X, Bl))
            take(0);
        break;
    }
    case SOLID_:
    case TRACE_: {
        const auto t = BodyAt<TDxfTraceBody>(El, 0);
        const TDPoint c[4] = {pt(t.C[0]), pt(t.C[1]), pt(t.C[2]), pt(t.C[3])};
        TSegmentWalk w = walk(4, c[0]);
        w.Offer(0, c[0], c[1]);
        w.Offer(1, c[1], c[3]);
        w.Offer(2, c[3], c[2]);
        w.Offer(3, c[2], c[0]);
        break;
    }
    case TEXT_: {
        TGdsTxParam par;
        TDPoint p;
        std::string text;
        double a = 0;
        TRectRam frame;
        // Texts are hit by their measured frame; one that cannot be measured offers nothing.
        if (TextFrame(El, par, p, text, a, frame) && SnapText(0, frame, uint8_t(par.fc), X, Bl))
            take(0);
        break;
    }
    default:
        break; // ATTRIB and the other kinds offer nothing
    }
}

// Information texts

std::string TGdsDxf::SelObjInfo(const TObjSelect& oi) {
    std::string s = TGDSourceV::SelObjInfo(oi);
    TDxfElemObj* el = GotoDxfElem(int32_t(oi.Data.IDO4));
    if (!el)
        return s;
    const int32_t lvl = el->Eh.dh.Lvl;
    const std::string layer = lvl < FObj->LayerCount() ? AnsiToUtf8(FObj->TabLayer()[lvl].jmeno.Str()) : "";
    return platform::Format("%s-%s L(%d):%s Ind:%d",
                            {s, DxfElemNazev(el->Eh.Typ), lvl, layer, FObj->ElInd()});
}

void TGdsDxf::SelObjList(const TObjSelect& oi, std::vector<std::string>& ss) {
    TDxfElemObj* el = GotoDxfElem(int32_t(oi.Data.IDO4));
    if (!el)
        return;
    using platform::Format;
    const TAcadElemHdr& h = el->Eh;
    const TLayer* layer = h.dh.Lvl < FObj->LayerCount() ? &FObj->TabLayer()[h.dh.Lvl] : nullptr;
    const std::string name = layer ? AnsiToUtf8(layer->jmeno.Str()) : "";
    // The colour shown is the file's number, not lowered by one as in SetDhdr, but a colour of 0
    // and line types 0 and 1 take the layer's here too.
    const int32_t colour = h.dh.Color != 0 ? h.dh.Color : (layer ? layer->col : 0);
    const int32_t style = h.dh.Ltype <= 1 && layer ? layer->cara : h.dh.Ltype;
    ss.push_back(Format("Typ=%s Layer(%d)=%s", {DxfElemNazev(h.Typ), int32_t(h.dh.Lvl), name}));
    ss.push_back(Format("  Color=%d Styl(%d)=%s El_Index=%d",
                        {colour, style, AnsiToUtf8(FObj->GetLTypeName(style)), FObj->ElInd()}));
    switch (h.Typ) {
    case INSERT_: {
        const auto b = el->Body<TDxfInsertBody>();
        ss.push_back(Format("  Blok=%s ", {FObj->BlockName().GetString(b.iName)}));
        double r = 0;
        if (b.Rot != 0) {
            // The stored rotation is shown less half a turn: 270 gives 90, and 90 gives -90 and
            // then 270. The value in brackets is in gons, 90 degrees being 100.
            r = b.Rot - 180;
            if (r < 0)
                r += 360;
        }
        ss.push_back(
            Format("  ScaleX=%0.4f ScaleY=%0.4f Rotace=%0.4f (%0.4f)", {b.ScaleX, b.ScaleY, r, r * 10 / 9}));
        break;
    }
    case POLYLINE_: {
        const auto p = el->Body<TDxfPolyHdr>();
        // The lowest bit is the closed mark and is shown apart: flags 17 give type 16 and closed
        // 1.
        ss.push_back(Format("  %d vrcholů  Typ=%d Closed=%d", {int32_t(p.n), p.Flags & ~1, p.Flags & 1}));
        if (p.Flags > 10)
            ss.push_back(Format("  Síť %d %d", {int32_t(p.G71), int32_t(p.G72)}));
        break;
    }
    case SHAPE_:
        ss.push_back(Format("  Tvar=%s ", {FObj->ShapeName().GetString(el->Body<TDxfShapeBody>().iName)}));
        break;
    case TEXT_: {
        const auto t = el->Body<TAcadTx1Rec_>();
        ss.push_back(
            Format("  Text=\"%s\" TxStyl=%d", {FObj->GetElText(el->PElem(), h.Len), int32_t(t.TxStyl)}));
        ss.push_back(Format(
            "  Výška=%0.2f Faktor šířky=%0.3f Stočení=%0.4f [%d:%d]",
            {double(t.St.Vel), double(t.St.Merx), t.St.Stoc * 1e-4, int32_t(t.HJust), int32_t(t.VJust)}));
        ss.push_back(
            Format("  B(%12.*f %12.*f) B1(%12.*f %12.*f)", {3, t.B.X, 3, t.B.Y, 3, t.B1.X, 3, t.B1.Y}));
        break;
    }
    default:
        break;
    }
    // The box is shown as stored, in the drawing's own coordinates and not transformed as in
    // GetExtents.
    ss.push_back(Format("  Y.min=%12.*f X.min=%12.*f", {3, h.Lim.Y1, 3, h.Lim.X1}));
    ss.push_back(Format("  Y.max=%12.*f X.max=%12.*f", {3, h.Lim.Y2, 3, h.Lim.X2}));
}

} // namespace tarvo
