/*
 * Draws, hit-tests and lists the shapes of a project's shapefile layers, working through the
 * project reader held in AEP. A pass calls StartLayer and then NextLayer; after each step FObj is
 * pointed at the reader's active layer, and the shape walk, the symbol choice and the coordinate
 * mapping all use that layer. DrawElement lets SetDhdr turn a shape's class into colours, pen,
 * fill and marker, then DrawShape sends the mapped vertices to the drawing primitives. These steps
 * share ActMode, Dhd, symbol, SymbVel and Dvakrat, so the layer must be set before the symbol and
 * the symbol before the geometry.
 */
#include "formats/aep/ArcInPGds.h"

#include "display/DGBroker_View.h"
#include "display/DgContext.h"
#include "display/DgLayerViews.h" // DrawInViews
#include "display/DgSearchStart.h"
#include "export/shp/EsriObj.h"
#include "foundation/DMemRec.h"
#include "foundation/DSysUtil_Palette.h"
#include "platform/Exception.h"
#include "platform/Format.h"
#include "platform/Messages.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace tarvo {

using namespace aep;
using platform::TColor;

namespace {

constexpr int32_t DrainStep = 500;  // shapes between two drains of the message queue
constexpr uint8_t CharMarker = 255; // a character of the layer's font
constexpr uint8_t CrossMarker = 5;
constexpr uint8_t SquareMarker = 4;
constexpr uint8_t VertexDotColour = 14; // palette index of the vertex dots
constexpr double VertexDotSize = 0.3;   // mm
constexpr double PointToMM = 0.3527777;

// Marker kinds of the symbol styles 0 to 4; any other style gives the circle.
uint8_t MarkerOf(int32_t Style) {
    // The style is the index: 3 gives the cross and 4 the font character. The fallback 2 is also
    // the entry of style 0, so an unknown style looks like style 0.
    static constexpr uint8_t Kinds[] = {2, SquareMarker, 3, CrossMarker, CharMarker};
    return Style >= 0 && Style < 5 ? Kinds[Style] : 2;
}

// Pen styles of the symbol styles 0 to 7; any other style gives the solid line.
uint16_t PenStyleOf(int32_t Style) {
    static constexpr uint16_t Styles[] = {0, 2, 1, 4, 6, 0, 0, 0};
    return Style >= 0 && Style < 8 ? Styles[Style] : 0;
}

// The pen weight of a symbol's size byte.
uint8_t WeightOf(int32_t Size) {
    // Only the low byte counts. 0 gives 2, 1 gives 3, 4 gives 20, and from 51 on the weight stays
    // at 255 instead of wrapping.
    const int32_t n = Size & 0xFF;
    return n == 0 ? 2 : n == 1 ? 3 : uint8_t(std::min(5 * n, 255));
}

// Clamped before the narrowing, so a negative style becomes 0 and a large one cannot wrap to some
// other fill.
uint16_t FillStyleOf(int32_t Style) {
    return uint16_t(std::clamp(Style, 0, 0xFFFF));
}

// The UTF-8 text of one character code.
std::string CharText(int32_t Code) {
    // With 16 bits kept, three bytes are the longest result. 0xE1 takes the middle branch: 0xC0 |
    // 3 and 0x80 | 0x21 give the bytes C3 A1.
    const uint32_t c = uint32_t(Code) & 0xFFFF;
    std::string s;
    if (c < 0x80) {
        s += char(c);
    } else if (c < 0x800) {
        s += char(0xC0 | (c >> 6));
        s += char(0x80 | (c & 0x3F));
    } else {
        s += char(0xE0 | (c >> 12));
        s += char(0x80 | ((c >> 6) & 0x3F));
        s += char(0x80 | (c & 0x3F));
    }
    return s;
}

} // namespace

// Life

std::unique_ptr<TArcInPGds> TArcInPGds::CreateObj(TGDBroker* aOwner, const std::string& aFileName, int32_t) {
    return CreateDS<TArcInPGds>(aOwner, aFileName);
}

TArcInPGds::TArcInPGds(const std::string& aFileName) : TGDSourceV("AEP") {
    FGdsType = gds_Shp;
    // Kept as given: upper-cased, the path would name no file on a case-sensitive file system.
    SetSourceName(aFileName);
    MTecky = std::make_unique<TMemRec>(uint16_t(sizeof(TDPoint)), 0, 128);
    PrUnitsMM = true;
    SetTrueColorPen(true);
    SetGdsScale(1000);
    // An unbound factory and a factory that gives no reader both leave AEP null, so the one check
    // below covers them.
    if (AepReaderFactory())
        AEP = AepReaderFactory()(this);
    if (!AEP)
        throw platform::Exception("Projekt ArcExplorer (AEP) nelze otevřít: chybí čtení shapefile");
    // An error thrown here leaves the constructor, so the destructor does not run; the members
    // built so far release themselves.
    AEP->LoadFromAEP(aFileName);
}

TArcInPGds::~TArcInPGds() {
    // FObj points into a layer owned by the reader, so it is cleared before the reader goes.
    FObj = nullptr;
    AEP.reset();
    MTecky.reset();
}

// Drawing parameters

void TArcInPGds::SetDrawParam(int32_t) {
    // Without a current view the parameters of the last view stay in force.
    TGDView* v = CurrentView;
    if (!v)
        return;
    MerFaktor = v->FQScale * GdsScale();
    const uint16_t f = v->VFlag;
    // Symbols, numbers, heights and texts need both their view flag and a factor above 0.1; fills
    // depend on their flag alone. Vertex dots need more than 0.5, so at 0.3 texts can show but
    // dots cannot.
    const bool detail = MerFaktor > 0.1;
    PltZnb = detail && (f & VfPointSymbols);
    PltZns = detail && (f & VfLineSymbols);
    PltPcb = detail && (f & VfPointNumbers);
    PltVys = detail && (f & VfHeights);
    PltPopis = detail && (f & VfTexts);
    PltFill = f & VfFills;
    DelatTecky = MerFaktor > 0.5 && !(f & VfNoVertexDots);
}

TColor TArcInPGds::ModeColour(TColor c) const {
    // Mode 1 gives the reverse of BlackOrWhite: black when FCerneOkno is set, otherwise white,
    // also when no view is current.
    if (ActMode == 1)
        return CurrentView && CurrentView->FCerneOkno ? platform::clBlack : platform::clWhite;
    if (ActMode == 2)
        return ActiveColorTable()[7];
    return c;
}

TColor TArcInPGds::BlackOrWhite() const {
    return CurrentView && CurrentView->FCerneOkno ? platform::clWhite : platform::clBlack;
}

// The conversion belongs to the layer in FObj, so FObj must be the shape's own layer before any of
// its vertices is mapped.
TDPoint TArcInPGds::Map(const TDPoint& P) const {
    return FObj->ToKrovak(P);
}

void TArcInPGds::BuildLayerFont() {
    // The layer's font is replaced only when the conversion both returns a font and reports
    // success; otherwise the earlier font stays.
    TAepLayerRec& l = AEP->ActLayer();
    bool ok = false;
    if (const platform::TFont* f = FontDescToFont(l.wfd, 1, ok); f && ok)
        l.Font = *f;
}

// A point marker: the marker's own fill, a thin solid pen.
void TArcInPGds::PointHeader() {
    Dhd.BruS = 0;
    Dhd.PenS = 0;
    Dhd.PenW = 0;
}

// The case is chosen by the layer's shape type: 1 sets up a marker, 2 a pen, 3 a fill with its
// outline. Any other type gets just the outline colour and the fill style, and keeps the pen style
// and weight already in Dhd.
void TArcInPGds::ApplySymbol(const TAepSymbolRec& Sym) {
    const TColor c = ModeColour(Sym.Color);
    // Set for every shape type, because DrawPoint takes the brush colour as the text colour of a
    // character marker.
    SetBrushTrueColor(c);
    switch (FObj->ShType()) {
    case 1:
        PointHeader();
        symbol = MarkerOf(Sym.Style);
        // The cross is drawn in the symbol's colour by its pen. The filled markers carry that
        // colour in the brush and get a black or white pen.
        if (symbol == CrossMarker) {
            SetPenTrueColor(c);
        } else if (symbol == CharMarker) {
            // Character 0 keeps the character and font of the symbol before.
            if (Sym.CharacterIndex != 0) {
                SymbChar = CharText(Sym.CharacterIndex);
                TFontDesc& d = AEP->ActLayer().wfd;
                // The rotation is stored in tenths, so 90 becomes 900. The descriptor belongs to
                // the layer, and BuildLayerFont has to run after the last field is set for the
                // font to match it.
                d.Rotace = int16_t(std::lround(Sym.Rotation * 10));
                d.iFont = uint8_t(FontNameIndex(AEP->GetStrA(Sym.FontNameInd)));
                // A size of 8.25 gives 209.55 and so a height of 210; a negative size ends at 0
                // and 2581, which gives 65557, at 65535.
                d.Height = uint16_t(std::clamp<long>(std::lround(Sym.Size * 25.4), 0, 65535));
                d.Width = 0;
                d.Styl = 7;
                BuildLayerFont();
            }
        } else {
            SetPenTrueColor(BlackOrWhite());
        }
        SymbVel = Sym.Size * PointToMM;
        break;
    case 2:
        SetPenTrueColor(c);
        Dhd.PenS = PenStyleOf(Sym.Style);
        Dhd.PenW = WeightOf(Sym.Size);
        break;
    case 3:
        Dhd.BruS = FillStyleOf(Sym.Style);
        if (ActMode == 2) {
            SetPenTrueColor(c);
            // Style 1 is the one DrawShape uses for lines and bare outlines. In mode 2 an area
            // with that style is drawn with style 4 instead.
            if (Dhd.BruS == 1)
                Dhd.BruS = 4;
        } else {
            SetPenTrueColor(Sym.OutlineColor);
        }
        Dhd.PenS = 0;
        Dhd.PenW = WeightOf(Sym.Size);
        // Sizes above 1 make DrawShape draw the area twice, fill first and outline second; 0 and 1
        // take a single pass.
        Dvakrat = Sym.Size > 1;
        break;
    default:
        SetPenTrueColor(Sym.OutlineColor);
        Dhd.BruS = FillStyleOf(Sym.Style);
        break;
    }
}

// A range carries only a colour and a size, so the marker kind, the pen style and the area fill
// are fixed here rather than taken from the project.
void TArcInPGds::ApplyRange(const TRenderer2_i& R) {
    const TColor c = ModeColour(R.color);
    SetBrushTrueColor(c);
    switch (FObj->ShType()) {
    case 1:
        PointHeader();
        SetPenTrueColor(BlackOrWhite());
        symbol = SquareMarker;
        SymbVel = R.size * 0.352777;
        break;
    case 2:
        SetPenTrueColor(c);
        Dhd.PenS = 0;
        Dhd.PenW = WeightOf(R.size);
        break;
    case 3:
        Dhd.BruS = 0;
        SetPenTrueColor(ActMode == 2 ? c : BlackOrWhite());
        Dhd.PenS = 0;
        Dhd.PenW = WeightOf(R.size);
        Dvakrat = R.size > 1;
        break;
    default:
        break;
    }
}

bool TArcInPGds::SetDhdr(const TEsriShape& S) {
    // Only the area cases set this flag, so it is cleared for each shape; otherwise the value of
    // an earlier shape would carry over.
    Dvakrat = false;
    const TAepLayerRec& l = AEP->ActLayer();
    // The class index given to the shape's record, negative when no class matched. It indexes
    // Symbols or FP_iA, depending on the renderer type.
    const int32_t classNo = S.FElemA.FID;
    const size_t cls = size_t(classNo);
    // A class outside the renderer's table takes the layer's symbol.
    if (l.RENDERERTYPE == RendClasses && classNo >= 0 && cls < l.RENDERER.Symbols.size())
        ApplySymbol(l.RENDERER.Symbols[cls]);
    else if (l.RENDERERTYPE == RendRanges && classNo >= 0 && cls < l.FP_iA.size())
        ApplyRange(l.FP_iA[cls]);
    else
        ApplySymbol(l.SYMBOL);
    if (l.RENDERERTYPE == RendLabels)
        BuildLayerFont();
    return true;
}

// Drawing

TEntita* TArcInPGds::GetFirstElemPrim() {
    TGDView* v = CurrentView;
    if (!v)
        return nullptr;
    ActMode = 0;
    const TDRect box = WorkRect();
    SetDrawParam(0);
    // DrawParts also appends vertices when a selection is redrawn, so points can be waiting here
    // that do not belong to this pass.
    MTecky->Clear();
    bool aborted = false;
    if (AEP->StartLayer(box, v))
        while (!aborted && AEP->NextLayer()) {
            FObj = AEP->ActLayer().FObj.get();
            StartWalk(box);
            while (FObj->NextObj()) {
                // The test is on the entry number, so it holds for entries 1, 501, 1001 and so on.
                if ((FObj->wobj().FElInd - 1) % DrainStep == 0) { // before the first shape too
                    // The bus's messages only: no close or user action runs inside the pass.
                    platform::MessageBus().processPendingMessages();
                    if (PassStopped(v) || v->KeyAbort) {
                        // The break leaves only the shape loop; the flag ends the layer loop too
                        // and keeps the vertex dots from being drawn.
                        aborted = true;
                        break;
                    }
                }
                DrawElement(FObj->wobj(), 0);
                FlushCash();
            }
        }
    // The dots wait until all layers are drawn, so that no later layer's fill covers them.
    if (!aborted && DelatTecky)
        DrawVertexDots();
    MTecky->Clear();
    return nullptr;
}

void TArcInPGds::DrawVertexDots() {
    const int32_t n = MTecky->Count();
    if (n == 0)
        return;
    const TColor c = PaletteCtx().MapColors[VertexDotColour];
    SetPenTrueColor(c);
    SetBrushTrueColor(c);
    TDispHdr h;
    h.BruS = 1;
    SetPunktAttr(CrossMarker, h, 0, 0, VertexDotSize);
    for (int32_t i = 0; i < n; ++i) {
        TDPoint p;
        MTecky->ReadRec(&p, i);
        // DrawParts stored the points already mapped, so only the screen conversion is left and
        // FObj is not needed.
        DrawPunkt(ToScrD(p));
    }
    FlushCash();
}

void TArcInPGds::DrawElement(const TEsriShape& S, uint16_t Mode) {
    // Must come before SetDhdr, whose colours depend on the mode through ModeColour.
    ActMode = Mode;
    SetDhdr(S);
    const TAepLayerRec& l = AEP->ActLayer();
    if (l.RENDERERTYPE == RendNone)
        return;
    if (l.RENDERERTYPE == RendLabels) {
        if (!l.RENDERER.Label.DrawShapes())
            return;
        // The labels' canvas is prepared; no label text is written.
        if (platform::TCanvas* c = CurrentView ? CurrentView->WCan : nullptr) {
            c->Font = l.Font;
            c->TextColor = l.RENDERER.Label.TextColor;
            c->BkMode = platform::TRANSPARENT;
            c->TextAlign = platform::TA_BASELINE | platform::TA_CENTER;
        }
    }
    DrawShape(S);
    FlushCash();
}

void TArcInPGds::DrawPoint(const TDPoint& P) {
    if (symbol != CharMarker) {
        SetPunktAttr(symbol, Dhd, 0, 0, SymbVel);
        DrawPunkt(ToScrD(P));
        return;
    }
    platform::TCanvas* c = CurrentView ? CurrentView->WCan : nullptr;
    if (!c)
        return;
    // Pending primitives go out first, since the character is written straight to the canvas and
    // must keep its place in the drawing order.
    FlushCash();
    c->Font = AEP->ActLayer().Font;
    c->TextColor = BrushTrueColor();
    c->BkMode = platform::TRANSPARENT;
    c->TextAlign = platform::TA_BASELINE | platform::TA_CENTER;
    const platform::TPoint s = ToScr(P);
    c->TextOut(s.X, s.Y, SymbChar);
}

void TArcInPGds::DrawParts(const TEsriShape& S, bool Closed) {
    for (int32_t k = 0; k < S.NumParts(); ++k) {
        const int32_t s = S.PartStart(k), e = S.PartEnd(k);
        // PartEnd is exclusive, so equal bounds mean an empty part, which is skipped before its
        // first vertex is read.
        if (s < 0 || s >= e)
            continue;
        // The mapped start is kept, so the closing line ends on exactly the same point without a
        // second conversion.
        const TDPoint first = Map(S.FPPoints[size_t(s)]);
        PrStartLine_(first, Dhd, 0, 1);
        for (int32_t i = s; i < e; ++i) {
            const TDPoint p = i == s ? first : Map(S.FPPoints[size_t(i)]);
            if (i > s)
                PrLineTo_(p);
            // Only the stored vertices are collected; the closing line adds no dot of its own.
            if (DelatTecky)
                MTecky->AppendRecord(&p);
        }
        if (Closed)
            PrLineTo_(first);
        PrFinishLine_();
    }
}

void TArcInPGds::DrawShape(const TEsriShape& S) {
    const int32_t typ = S.ElTyp();
    if (IsPointType(typ)) {
        DrawPoint(Map(S.FPPoints[0]));
    } else if (IsMultiPointType(typ)) {
        for (int32_t i = 0; i < S.nVertex(); ++i)
            DrawPoint(Map(S.FPPoints[size_t(i)]));
    } else if (IsLineType(typ)) {
        // The line cases of ApplySymbol and ApplyRange do not touch BruS, so the fill style of an
        // earlier shape is overridden here.
        Dhd.BruS = 1;
        DrawParts(S, false);
    } else if (IsAreaType(typ)) {
        if (Dvakrat) {
            // The fill with a thin pen, then the outline in the pen's colour and weight.
            const TDispHdr outline = Dhd;
            // The saved copy keeps the real pen style and weight while the fill pass uses zero for
            // both.
            Dhd.PenS = 0;
            Dhd.PenW = 0;
            DrawParts(S, true);
            FlushCash();
            Dhd = outline;
            Dhd.BruS = 1;
            SetBrushTrueColor(PenTrueColor());
            // The first pass has already collected the vertices. Collecting is switched off for
            // the outline, so no vertex is stored twice, and then restored for the next shape.
            const bool dots = std::exchange(DelatTecky, false);
            DrawParts(S, true);
            DelatTecky = dots;
        } else {
            DrawParts(S, true);
        }
    }
}

// Selections

const TEsriShape* TArcInPGds::SelShape(const TObjSelect& oi) {
    if (oi.Source != GdsHandle())
        return nullptr;
    const int32_t layer = oi.Data.iPoz();
    if (layer < 0 || size_t(layer) >= AEP->Layers.size() || !AEP->Layers[size_t(layer)].FObj)
        return nullptr;
    // Checked before the cast below, which would otherwise cut a large entry number down to one
    // that names a different shape.
    if (oi.Data.IDO4 < 0 || oi.Data.IDO4 > std::numeric_limits<int32_t>::max())
        return nullptr;
    // The layer is switched even if GotoObj then fails. The returned pointer is the layer's own
    // work object, so the next walk or GotoObj on that layer overwrites what it shows.
    AEP->ActIObj = layer;
    FObj = AEP->ActLayer().FObj.get();
    return FObj->GotoObj(FObj->wobj(), int32_t(oi.Data.IDO4)) ? &FObj->wobj() : nullptr;
}

TEntita* TArcInPGds::GetSelObj(const TObjSelect& oi) {
    // There is no entity to return; the call is made for its effect of making the layer and the
    // shape current.
    SelShape(oi);
    return nullptr;
}

int32_t TArcInPGds::CompSelObj(const TObjSelect& o1, const TObjSelect& o2) {
    return CompareObjectNumbers(o1, o2);
}

void TArcInPGds::DrawSelObj(const TObjSelect& oi, uint16_t Mode) {
    const TEsriShape* s = FBRO && !FBRO->Destroying() ? SelShape(oi) : nullptr;
    if (!s)
        return;
    const TEsriShape& shape = *s;
    TEsriObj* layer = FObj;
    const int32_t layerIndex = AEP->ActIObj;
    DrawSelInViews(*this, Mode, [&](TGDView&) {
        // Restored for each view, so the drawing does not depend on which layer was left active in
        // between.
        AEP->ActIObj = layerIndex;
        FObj = layer;
        DrawElement(shape, Mode);
    });
}

// Hit-testing

// The current layer's walk over the shapes whose box meets R; an empty R walks them all.
void TArcInPGds::StartWalk(const TDRect& R) {
    // Written at every start, true or false, because the layer object keeps the flag from one walk
    // to the next.
    FObj->Cti_Bez_Limit = IsDRectEmpty(R);
    FObj->StartObjekty(R);
}

int32_t TArcInPGds::FindNearest(const TDPoint& P, uint16_t aPar, double aDist, const TShiftState& esh) {
    const TDPoint p = StartLayerSearch(*this, P, aPar, aDist);
    SetDrawParam(0);
    MTecky->Clear();
    // Only the size of aDist shapes the box: -2 and 2 give the same one. The sign still reaches
    // StartLayerSearch.
    const TDRect box = DRectAroundPtR(p, std::fabs(aDist));
    if (AEP->StartLayer(box, CurrentView))
        while (AEP->NextLayer()) {
            FObj = AEP->ActLayer().FObj.get();
            StartWalk(box);
            while (FObj->NextObj()) {
                // Layer index and entry number go into bl before the shape is offered, so each hit
                // carries the pair that SelShape later needs to find the shape again.
                bl.o.Data.IDO4 = FObj->wobj().FElInd;
                bl.o.Data.SetIPoz(AEP->ActIObj);
                if (Offer(FObj->wobj(), p, esh))
                    break; // inside this polygon: the layer's later shapes are not tested
            }
        }
    return BlObj->nBlizObj;
}

bool TArcInPGds::Offer(const TEsriShape& S, const TDPoint& P, const TShiftState& esh) {
    THledRec& X = Disp().HledGlob.HledRecG;
    const int32_t typ = S.ElTyp();
    if (IsPointType(typ)) {
        if (SnapPoint(0, Map(S.FPPoints[0]), X, bl))
            BlObj->AddBlizObj(bl, X);
        return false;
    }
    if (IsMultiPointType(typ)) {
        for (int32_t i = 0; i < S.nVertex(); ++i)
            if (SnapPoint(0, Map(S.FPPoints[size_t(i)]), X, bl)) {
                bl.o.Data.SetIVert(0);
                BlObj->AddBlizObj(bl, X);
            }
        return false;
    }
    if (!IsPolyType(typ))
        return false;
    const bool inside = S.InAreal(P);
    // OfferPart takes an inclusive last index, hence the 1 subtracted from the exclusive PartEnd.
    for (int32_t k = 0; k < S.NumParts(); ++k)
        OfferPart(S, S.PartStart(k), S.PartEnd(k) - 1, esh);
    return inside;
}

// The line rule over the vertices From to To (indexes within the shape).
void TArcInPGds::OfferPart(const TEsriShape& S, int32_t From, int32_t To, const TShiftState& esh) {
    // A part whose indexes leave the shape's vertices is dropped whole rather than cut to fit.
    if (From < 0 || To >= S.nVertex())
        return;
    OfferLineSegments(
        *this, From, To, [&](int32_t k) { return Map(S.FPPoints[size_t(k)]); }, {8, 0},
        Disp().HledGlob.HledRecG, *BlObj, bl, esh);
}

// Information texts

void TArcInPGds::SelObjList(const TObjSelect& oi, std::vector<std::string>& ss) {
    const TEsriShape* s = SelShape(oi);
    if (!s)
        return;
    using platform::Format;
    // The listed number is the record number from the shape's own header, not the index entry in
    // IDO4; the same number selects the attribute record.
    const int32_t typ = s->ElTyp(), rec = s->FPel.eh.RecNum;
    ss.push_back(FObj->GetOrigFileName());
    std::string line = Format("Index=%d %s", {rec, TEsriObj::GetShapeName(typ)});
    if (IsLineType(typ))
        line += Format(" L=%0.2f", {s->GetLength()});
    else if (IsAreaType(typ))
        line += Format(" L=%0.2f P=%0.1f", {s->GetLength(), s->GetArea()});
    ss.push_back(line);
    FObj->ListDbfRecord(rec, ss);
}

TDRect TArcInPGds::GetExtents() {
    const TDRect r = AEP->GetExtens(CurrentView);
    // An inverted box means there is no extent. It is returned as it is, since a transformation
    // could turn its corners into an ordinary-looking box.
    if (r.X1 > r.X2 || r.Y1 > r.Y2)
        return r;
    return TransformDRect(TrKlic(), r);
}

} // namespace tarvo
