/*
 * Draws a shapefile layer and answers selection, search and export requests through one shared
 * working shape, FObj->wobj(). GotoObj and NextObj load a record into it, and drawing, hit-testing
 * and the info texts then read it, so a later move changes what an earlier reference shows. A
 * drawing or search pass starts with StartInRect, which sets the view-dependent flags before the
 * walk begins. For a single shape, DrawElement lets FObj fill the raw display header, SetDhdr
 * adapts it to the mode and selection state, and DrawParts emits the geometry. Record numbers
 * start at 1 and travel in Data.IDO4 of a selection.
 */
#include "export/layer/ArcInfGds.h"

#include "display/DGBroker_View.h"
#include "dgn/dblink/DgnDbLnk.h" // NewShpDbLink
#include "dgn/dblink/DmDbDat1.h" // TDmDgn1
#include "display/DgContext.h"
#include "display/DgData_DbList.h" // TDbLinkMRec, TDbSelRec1A
#include "display/DgElem.h"        // TGdsComplexElem
#include "display/DGBroker_Blizke.h"
#include "display/DgLayerViews.h"  // DrawInViews
#include "display/DgSearchStart.h" // CompareObjectNumbers, StartLayerSearch, OfferLineSegments
#include "export/shp/EsriFea.h"
#include "export/shp/EsriObj.h"
#include "export/shp/EsriShape.h"
#include "foundation/DAGeom.h" // PolarniBod
#include "foundation/DMemRec.h"
#include "foundation/DSysUtil_Forms.h"   // MainFormDestroying
#include "foundation/DSysUtil_Numbers.h" // AreaToStr, IntToAngle
#include "foundation/DSysUtil_Palette.h"
#include "platform/Dbf.h"
#include "platform/Format.h"
#include "platform/Messages.h"
#include "workdrawing/DWorkGds_Launch.h" // EndCommand
#include "workdrawing/MainPomPort.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <utility>

namespace tarvo {

namespace {

constexpr int32_t DrainStep = 500; // records between two drains of the message queue
constexpr uint8_t SelectedColour = 126;
constexpr uint8_t EraseColour = 255;
constexpr uint8_t VertexDotColour = 14;

using platform::Format;

// " L=… P=…" of a line with an area or of an area, " L=…" of a line without; nothing for other shapes.
std::string LengthAreaText(const TEsriShape& s) {
    const int32_t typ = s.ElTyp();
    if (!IsPolyType(typ))
        return {};
    const double l = s.GetLength(), a = s.GetArea();
    // A line type with a positive area falls through and gets both values; with area 0 it shows
    // the length alone.
    if (IsLineType(typ) && a <= 0)
        return Format(" L=%0.2f", {l});
    return Format(" L=%0.2f P=%s", {l, AreaToStr(a)});
}

} // namespace

// The function-local static is built on the first call, so the ports can be filled in whatever
// order modules start. EditTheme stays empty until someone assigns it, which is why
// TArcInfGds::EditTheme tests it before calling.
TShpLayerPorts& ShpLayerPorts() {
    static TShpLayerPorts p;
    return p;
}

std::unique_ptr<TArcInfGds> TArcInfGds::CreateObj(TGDBroker* aOwner, uint32_t mode,
                                                  const std::string& aFileName) {
    auto gds = CreateDS<TArcInfGds>(aOwner, mode, aFileName);
    // The callback lives inside the object it points to, so a plain pointer is enough; capturing
    // the owner would tie the object to itself.
    gds->SetGdsPar = [g = gds.get()](TGDSource*, int32_t, int32_t) { return g->EditTheme(nullptr); };
    try {
        gds->CreateDbLink();
    } catch (const std::exception&) {
        // The layer stays without its attribute link.
    }
    return gds;
}

namespace {

// What the layer asks of its table's link.
class TShpLinkState final : public IShpDbLink {
public:
    // Keeps only a reference, so the link must live at least as long as this state object.
    // ModifyDBF then reads the flag at the moment it is asked, not a copy from creation time.
    explicit TShpLinkState(const TShpDbLink& Link) : FLink(Link) {}
    bool ModifyDBF() const override { return FLink.DM1 && FLink.DM1->ModifyDBF; }

private:
    const TShpDbLink& FLink;
};

} // namespace

void TArcInfGds::CreateDbLink() {
    DgxLoaded();
    // FObj holds a plain pointer to the link state, so it is cleared before the state is freed;
    // the state in turn goes before the list that holds the link it refers to.
    FObj->SetDbLink(nullptr);
    FLinkState.reset();
    DbList->Clear();
    if (!FObj->FDbf() || FObj->DbfWjm().empty())
        return;
    std::shared_ptr<TShpDbLink> link = NewShpDbLink(this, FObj->DbfWjm());
    link->DM1->OrigName = FObj->GetOrigFileName();
    link->RefillRecordWindow(); // its caption is the layer's file name
    if (FObj->EditMod())
        link->SetRead_Only(false);
    // The state is built before the shared pointer is moved away. The move hands over ownership
    // only and the link object stays where it is, so the reference inside FLinkState remains good.
    FLinkState = std::make_unique<TShpLinkState>(*link);
    FObj->SetDbLink(FLinkState.get());
    SetDbLink(std::move(link));
}

// The attribute row is found by the shape's record number, paired with a fixed first key of 1.
// Record is asked first, so a number outside 1..Count hides the window without a lookup in the
// link.
void TArcInfGds::ZobrazDbf(const TObjSelect& oi) {
    TGdsDbLink* link = DbLink();
    if (!link)
        return;
    const TDbLinkRec id{1, oi.Data.IDO4};
    if (Record(oi) && link->GotoDgnMsl(id, 0, 0))
        link->DbInfoShow();
    else
        link->DbInfoHide();
}

TArcInfGds::TArcInfGds(uint32_t mode, const std::string& aFileName) : TGDSourceV("shp") {
    FGdsType = gds_Shp;
    MTecky = std::make_unique<TMemRec>(uint16_t(sizeof(TDPoint)), 128, 128);
    // The name is kept as given: upper-cased it would name no file on a case-sensitive file system.
    SetSourceName(aFileName);
    PrUnitsMM = true;
    // The two lowest mode bits decide about writing: 64 & 3 is 0, so a reference layer is
    // read-only, while 18 & 3 is 2, so an editing layer is writable.
    SetGds_RO((mode & 3) == 0);
    FObj = std::make_unique<TEsriObj>(aFileName, mode);
    auto feat = std::make_unique<TEsriFeatObj>(FObj->ShapeType());
    feat->SetLayerDefaults(aFileName);
    // The theme colour is assigned before the file is tried, so that it is already in place if the
    // load fails.
    feat->AssignThemeColour(false);
    try {
        feat->LoadFromFile(aFileName);
    } catch (const std::exception&) {
        // An unreadable theme file leaves the defaults.
    }
    // The opened shapefile decides the shape type. A theme file saved for another type would
    // otherwise make SetDhdr treat the shapes by the wrong rules, since it reads cvr.ShType.
    if (feat->cvr.ShapeType != FObj->ShapeType()) {
        feat->cvr.ShapeType = uint8_t(FObj->ShapeType());
        feat->cvr.ShType = uint8_t(FObj->ShType());
    }
    FObj->SetFeat(std::move(feat));
    FObj->FidFromDBF1();
    FObj->InitPopisD();
    SetFeatProc([this](TGdsVParam* Par, int32_t typ) { NastavLvl(Par, typ); });
}

// The running command is ended before FObj is asked, so FObj answers about the state the command
// leaves behind.
bool TArcInfGds::QueryClose() {
    // At an end cut short the command's windows stay: what their ends use may be gone.
    if (MainPomPort().Cmd != 0 && !FormsCtx().MainFormDestroying)
        EndCommand();
    return FObj->QueryClose();
}

TArcInfGds::~TArcInfGds() {
    // The base destructor frees the view parameters: they must not call back into this half.
    FFeatProc1 = nullptr;
    // A search kept to this layer by its command ends with it.
    if (Disp().HledGlob.OnlyGds == this)
        Disp().HledGlob.OnlyGds = nullptr;
    // An edit under way is abandoned while the layer is whole; the program ends the command itself
    // once the freeing is over.
    if (FObj && !FormsCtx().MainFormDestroying) {
        CancelEdit();
        TMainPomPort& pom = MainPomPort();
        // The picked object names its source by handle. It is emptied when that handle is this
        // layer's, so the command code is not left with a pick in a layer that no longer exists.
        if (pom.aC.Obj.Source != 0 && pom.aC.Obj.Source == GdsHandle()) {
            pom.aC.Obj = {};
            pom.aC.Stat = 0;
        }
    }
    // The theme is written while FObj is still whole: members are destroyed only after this body
    // ends. The exception must be caught here, because one leaving a destructor would terminate
    // the program.
    if (TEsriFeatObj* f = FObj ? FObj->Feat() : nullptr) {
        try {
            f->SaveToFile(FObj->GetOrigFileName());
        } catch (const std::exception&) {
            // A theme that cannot be kept is lost with the layer, never the layer's files.
        }
    }
    MTecky.reset();
}

// Drawing parameters

void TArcInfGds::SetDrawParam(int32_t) {
    TGDView* v = CurrentView;
    if (!v)
        return;
    const TEsriFeatObj* f = FObj->Feat();
    const double scale = f ? f->cvr.MapScale : GdsScale();
    MerFaktor = v->FQScale * scale;
    TextFaktor = scale * 0.001;
    // A non-zero high half of RenderTyp switches labels on; SetDhdr tests the low half separately.
    // Labels with flag bit 0x01 clear suppress the shapes themselves, so PotlacObvody can be true
    // only together with MalujTexty.
    MalujTexty = f && (f->cvr.RenderTyp & 0xF0);
    PotlacObvody = MalujTexty && !(f->txtDsc.Flag & 0x01);
    const uint16_t fl = v->VFlag;
    const bool detail = MerFaktor > 0.1;
    PltZnb = detail && (fl & VfPointSymbols);
    PltZns = detail && (fl & VfLineSymbols);
    PltPcb = detail && (fl & VfPointNumbers);
    PltVys = detail && (fl & VfHeights);
    PltPopis = detail && (fl & VfTexts);
    PltFill = fl & VfFills;
    DelatTecky = MerFaktor > 0.5 && !(fl & VfNoVertexDots);
    Start = true;
    v->SetMapColor(nullptr);
}

// Turns the raw header of the current shape into the one to draw with. It reads FObj->eDh, ActMode
// and Vybrany, so GeteDh must have run and both fields must be set for the same shape beforehand.
// Dvakrat tells DrawElement to draw an area twice.
void TArcInfGds::SetDhdr() {
    Dvakrat = false;
    const TEsriFeatObj* f = FObj->Feat();
    if (!f)
        return;
    Dhd = FObj->eDh;
    // Widths are spread to 2 for 0, 4 for 1 and 7 for 2.
    Dhd.PenW = Dhd.PenW == 0 ? 2 : uint8_t(3 * Dhd.PenW + 1);
    if (f->cvr.ShType == 1) {
        // Point shapes carry their symbol number in the pen style and their size in the fifth
        // byte: 15 gives 1.5 and 0 gives 1. Both are read before the fields are cleared, because
        // the marker must not inherit them as a line style.
        symbol = uint8_t(FObj->eDh.PenS & 0xFF);
        // The fifth header byte holds the symbol size in tenths.
        SymbVel = Dhd.xxxx ? Dhd.xxxx * 0.1 : 1;
        Dhd.xxxx = 0;
        Dhd.PenS = 0;
        Dhd.BruS = 0;
    }
    const bool area = FObj->Plosny();
    const bool remout = f->cvr.RemoutLine && (f->cvr.RenderTyp & 15);
    // Pattern 1 keeps the area hollow, any other pattern takes the fill flag.
    const auto fill = [this] {
        // Pattern 0 is left alone as well as pattern 1.
        if (Dhd.BruS != 1 && Dhd.BruS != 0)
            Dhd.BruS |= Disp().GdsDrawGlob.FillStyle;
    };
    const uint8_t hilite = CurrentView ? CurrentView->Hilite_Pen : 7;
    // Mode 1 paints in the erase colour, 2 and 4 in the view's highlight pen, and 3 keeps the
    // prepared header. Mode 4 never fills, whereas mode 2 fills areas when the view shows fills.
    // The default branch is ordinary drawing and the only one that looks at the selection.
    switch (ActMode) {
    case 1:
        Dhd.PenC = EraseColour;
        Dhd.PenS = 0;
        if (PltFill) {
            Dhd.BruC = EraseColour;
            fill();
            Dvakrat = !f->cvr.RemoutLine;
        } else {
            Dhd.BruS = 1;
        }
        break;
    case 2:
        Dhd.PenC = hilite;
        if (area) {
            if (remout)
                Dhd.PenC = 0, Dhd.PenS = 0;
            if (PltFill) {
                Dhd.BruC = hilite;
                fill();
                Dvakrat = !f->cvr.RemoutLine;
            } else {
                Dhd.BruS = 1;
            }
        }
        break;
    case 3:
        break;
    case 4:
        Dhd.PenC = hilite;
        Dhd.BruS = 1;
        break;
    default:
        if (!area) {
            if (Vybrany)
                Dhd.PenC = SelectedColour, Dhd.PenS = 2;
            break;
        }
        if (remout)
            Dhd.PenC = Dhd.BruC;
        if (PltFill) {
            if (Vybrany)
                Dhd.PenC = SelectedColour, Dhd.PenS = 2;
            fill();
            // A selected area takes the selection colour for its fill too and is always drawn
            // twice, so its outline keeps pen style 2 in the second pass. An unselected one
            // without a separate outline is drawn once with the thinnest plain pen.
            if (Vybrany) {
                Dhd.BruC = Dhd.PenC;
                Dvakrat = true;
            } else {
                Dvakrat = !f->cvr.RemoutLine;
                if (f->cvr.RemoutLine)
                    Dhd.PenW = 0, Dhd.PenS = 0;
            }
        } else if (Vybrany) {
            Dhd.PenC = SelectedColour, Dhd.PenS = 2;
        } else if (Dhd.PenC != 0) {
            Dhd.BruS = 1;
        }
        break;
    }
}

// Compares the scale denominator with the theme's range: FQScale 0.001 gives d = 1000. MinScale is
// the largest denominator still drawn and MaxScale the smallest, so with 5000 and 500 the layer
// shows from 1:5000 to 1:500. A limit of 0 or less is no limit, and the 1e-6 margin keeps rounding
// from hiding the layer exactly at a limit.
bool TArcInfGds::TestDrawing() {
    const TEsriFeatObj* f = FObj->Feat();
    if (!f || !f->cvrEx.Vmeritku || !CurrentView || CurrentView->FQScale <= 0)
        return true;
    const double d = 1 / CurrentView->FQScale;
    if (f->cvrEx.MinScale > 0 && d > f->cvrEx.MinScale + 1e-6)
        return false;
    if (f->cvrEx.MaxScale > 0)
        return d >= f->cvrEx.MaxScale - 1e-6;
    return true;
}

// Drawing

TEntita* TArcInfGds::GetFirstElemPrim() {
    TGDView* v = CurrentView;
    if (!v)
        return nullptr;
    ActMode = 0;
    const TDRect rect = WorkRect();
    StartInRect(rect);
    if (PotlacObvody) {
        DrawLabels(rect, *v);
        return nullptr;
    }
    bool aborted = false;
    WalkShapes([&](const TEsriShape& s) {
        // The test uses the record number, not a running count. When the rectangle leaves out
        // records 500, 1000 and so on, those stops for messages and for the abort check do not
        // happen.
        if (s.FElInd % DrainStep == 0) {
            // The bus's messages only: no close or user action runs inside the pass.
            platform::MessageBus().processPendingMessages();
            if (PassStopped(v) || v->KeyAbort) {
                aborted = true;
                return false;
            }
        }
        DrawElement(s, 0);
        return true;
    });
    // What was drawn before an abort is still flushed, but the collected vertices are dropped so
    // that they cannot show up in a later pass.
    FlushCash();
    if (aborted) {
        MTecky->Clear();
        return nullptr;
    }
    if (DelatTecky)
        DrawVertexDots();
    MTecky->Clear();
    DrawLabels(rect, *v);
    return nullptr;
}

void TArcInfGds::StartInRect(const TDRect& rect) {
    // The flags must be fresh before the walk: drawing depends on them, and FindElement reads
    // MalujTexty to decide whether a label's anchor can be hit.
    SetDrawParam(0);
    MTecky->Clear();
    FObj->StartObjekty(rect);
}

// The labels lie over all shapes and dots: a pass of their own.
void TArcInfGds::DrawLabels(const TDRect& rect, TGDView& v) {
    if (!MalujTexty || v.KeyAbort)
        return;
    // The shape pass has used up the walk, so it is started again over the same rectangle.
    FObj->StartObjekty(rect);
    WalkShapes([&](const TEsriShape& s) {
        DrawText(s, 0);
        return true;
    });
    FlushCash();
}

// Step receives a reference to the shared working shape and must not reposition it before it has
// finished reading. The previous FDisabledDbf value is put back on both the normal and the
// throwing exit; otherwise the attribute table would stay switched off for later callers.
void TArcInfGds::WalkShapes(const std::function<bool(const TEsriShape&)>& Step) {
    const bool dbf = std::exchange(FObj->FDisabledDbf, true);
    try {
        while (FObj->NextObj()) {
            const TEsriShape& s = FObj->wobj();
            // A shape under edit is passed over without calling Step and does not end the walk;
            // only a false from Step does.
            if (!(FObj->AdrRec(s.FElInd).eStat & esEdited) && !Step(s))
                break;
        }
    } catch (...) {
        FObj->FDisabledDbf = dbf;
        throw;
    }
    FObj->FDisabledDbf = dbf;
}

void TArcInfGds::DrawText(const TEsriShape& Ela, uint16_t Mode) {
    const TEsriPopis* label = FObj->Popis(Ela.FElInd);
    const TEsriFeatObj* f = FObj->Feat();
    if (!label || label->Text.empty() || !f)
        return;
    const TCoverTxtRec& t = f->txtDsc;
    TGdsTxParam tx;
    tx.fn = t.Font;
    // Both alignments are packed into one number: vertical 2 and horizontal 1 give 2 * 64 + 1 * 16
    // = 144.
    tx.fc = uint16_t(t.VerAlig * 64 + t.HorAlig * 16);
    tx.mx = tx.my = t.VelScaled * TextFaktor;
    // Mode 2 derives the text colour from Dhd, so DrawElement must have prepared the header for
    // the same shape just before. Other modes use the theme's font colour.
    tx.dhdr.PenC = Mode == 2 ? uint8_t(Dhd.PenC + 1) : t.FontColor;
    if (t.Flag & 0x40) {
        tx.TypRam = 0x88;
        tx.ColRam = t.MaskColor;
    }
    tx.dhdr.BruS = 1;
    const double a = IntToAngle(Ela.FElemA.Rota);
    TDPoint anchor = Ela.DefBod();
    if (t.PosunTx != 0)
        anchor = PolarniBod(anchor, {t.PosunTx, std::numbers::pi - a - TrKlicRot});
    DrawTextQYD(tx, anchor, label->Text, a - TrKlicRot, 0, 0);
}

// Draws the vertices that DrawParts collected and empties the list, so a second call without new
// shapes draws nothing.
void TArcInfGds::DrawVertexDots() {
    if (MTecky->Count() == 0)
        return;
    TDispHdr h;
    h.PenC = h.BruC = VertexDotColour;
    h.PenW = 1;
    SetPunktAttr(2, h, 0, 0, 0.7);
    for (int32_t i = 0; i < MTecky->Count(); ++i) {
        TDPoint p;
        MTecky->ReadRec(&p, i);
        DrawPunkt(ToScrD(p));
    }
    FlushCash();
    MTecky->Clear();
}

void TArcInfGds::DrawParts(const TEsriShape& S, bool Closed) {
    const int32_t n = S.FPel.ed.NumParts, points = int32_t(S.FPPoints.size());
    for (int32_t k = 0; k < n; ++k) {
        // FPParts holds the first point index of each part, and a part runs to the start of the
        // next or to the end of the points. With parts {0, 5} and 12 points the ranges are 0..4
        // and 5..11. The end is capped at the point count, and an empty or reversed range is
        // skipped.
        const int32_t s = S.FPParts[size_t(k)];
        const int32_t e = std::min(k + 1 < n ? S.FPParts[size_t(k + 1)] : points, points);
        if (s < 0 || s >= e)
            continue;
        const TDPoint first = FObj->ToKrovak(S.FPPoints[size_t(s)]);
        if (DelatTecky)
            MTecky->AppendRecord(&first);
        PrStartLine_(first, Dhd, 0, 1);
        for (int32_t i = s + 1; i < e; ++i) {
            const TDPoint p = FObj->ToKrovak(S.FPPoints[size_t(i)]);
            PrLineTo_(p);
            // The last vertex of a part is not collected. In a shapefile ring it repeats the
            // first, whose dot is already in the list.
            if (DelatTecky && i + 1 < e)
                MTecky->AppendRecord(&p);
        }
        if (Closed)
            PrLineTo_(first);
        PrFinishLine_();
    }
}

void TArcInfGds::DrawElement(const TEsriShape& El, uint16_t Mode) {
    // The index is checked before AdrRec is read, as records are numbered from 1 to Count. In
    // labels-only mode no shape is drawn at all.
    if (PotlacObvody || El.FElInd < 1 || El.FElInd > FObj->Count())
        return;
    const int32_t stat = FObj->AdrRec(El.FElInd).eStat;
    if (stat & esHidden)
        return;
    // SetDhdr reads these two fields and the header that GeteDh fills, so the order of these four
    // statements matters.
    ActMode = Mode;
    Vybrany = stat & esSelected;
    FObj->GeteDh(El);
    SetDhdr();
    const int32_t typ = El.ElTyp();
    if (IsPointType(typ) || IsMultiPointType(typ)) {
        // Character symbols need the label fonts of the theme dialogs; the layer draws its marker.
        const uint8_t sym = symbol == 1 || symbol == 255 ? 2 : symbol;
        SetPunktAttr(sym, Dhd, 0, 0, SymbVel);
        // A point type draws at most its first point, or nothing when it has none; a multipoint
        // draws all of them.
        const size_t n = IsPointType(typ) ? std::min<size_t>(1, El.FPPoints.size()) : El.FPPoints.size();
        for (size_t i = 0; i < n; ++i)
            DrawPunkt(ToScrD(FObj->ToKrovak(El.FPPoints[i])));
    } else if (IsLineType(typ)) {
        DrawParts(El, false);
    } else if (IsAreaType(typ)) {
        if (Dvakrat) {
            // The fill with a thin plain outline, then the outline alone.
            const TDispHdr saved = Dhd;
            Dhd.PenS = 0;
            Dhd.PenW = 0;
            DrawParts(El, true);
            FlushCash();
            // The first pass has already collected the vertices. Leaving the flag on would store
            // each of them twice, so it is off for the outline pass and then restored for the next
            // shape.
            const bool dots = std::exchange(DelatTecky, false);
            Dhd = saved;
            Dhd.BruS = 1;
            DrawParts(El, true);
            DelatTecky = dots;
            Dhd = saved;
        } else {
            DrawParts(El, true);
        }
    }
}

// Selection and questions

const TEsriShape* TArcInfGds::Record(const TObjSelect& oi) {
    if (oi.Data.IDO4 < 1 || oi.Data.IDO4 > FObj->Count())
        return nullptr;
    TEsriShape& s = FObj->wobj();
    return FObj->GotoObj(s, int32_t(oi.Data.IDO4)) ? &s : nullptr;
}

std::string TArcInfGds::SelObjInfo(const TObjSelect& oi) {
    const std::string r = TGDSourceV::SelObjInfo(oi);
    const TEsriShape* s = Record(oi);
    if (!s)
        return r;
    return Format("%s - Index=%d %s", {r, s->FPel.eh.RecNum, TEsriObj::GetShapeName(s->ElTyp())}) +
           LengthAreaText(*s);
}

// Both lengths are zeroed first, so a caller gets 0 rather than an old value when the shape is
// missing or is not a line or area.
std::string TArcInfGds::LengthObj(const TObjSelect& oi, double& LO, double& LP, TXYpolType& Typ2) {
    LO = LP = 0;
    Typ2 = noXYpol;
    const std::string r = HledObjInfo(oi);
    const TEsriShape* s = Record(oi);
    if (!s || !IsPolyType(s->ElTyp()))
        return r + " : Délka=nedefinována";
    LO = LP = s->GetLength();
    return Format("%s : Délka=%0.2fm", {r, LO});
}

// Typ 0 asks for a suffix without the object's description, and an undefined area then gives an
// empty string instead of a message. A line counts as having an area when GetArea is positive.
std::string TArcInfGds::AreaObj(const TObjSelect& oi, int32_t Typ, double& PO, double& PP, TXYpolType& Typ2) {
    PO = PP = 0;
    Typ2 = noXYpol;
    const std::string r = TGDSourceV::SelObjInfo(oi);
    const TEsriShape* s = Record(oi);
    const double a = s && IsPolyType(s->ElTyp()) ? s->GetArea() : 0;
    if (!s || !(IsAreaType(s->ElTyp()) || (IsLineType(s->ElTyp()) && a > 0)))
        return Typ != 0 ? r + " :Plocha=nedefinována" : std::string();
    PO = PP = a;
    return Typ != 0 ? Format("%s :Plocha=%s", {r, AreaToStr(a)}) : Format(" Plocha=%s", {AreaToStr(a)});
}

void TArcInfGds::SelObjList(const TObjSelect& oi, std::vector<std::string>& ss) {
    const TEsriShape* s = Record(oi);
    if (!s)
        return;
    const int32_t typ = s->ElTyp(), rec = s->FPel.eh.RecNum;
    const TDPoint d = s->DefBod();
    std::string line1 = Format("Index=%d %s  (%0.2f %0.2f)", {rec, TEsriObj::GetShapeName(typ), d.Y, d.X});
    std::string line2;
    if (IsPolyType(typ)) {
        line1 += LengthAreaText(*s);
        TDPoint v;
        double z = 0, m = 0;
        int32_t ip = 0, iz = 0, ik = 0;
        const int32_t vertex = oi.Data.iVert();
        if (s->GetVert(vertex, v, z, m, ip, iz, ik) >= 0) {
            std::string t = Format(" YX(%0.2f %0.2f)", {v.Y, v.X});
            if (TypeHasZ(typ))
                t = Format("%s Z=%0.2f", {t, z});
            if (TypeHasM(typ))
                t = Format("%s M=%0.2f", {t, m});
            // The numbers shown start at 1 and count within the part. Vertex 7 in the second of
            // two parts spanning 5..11 has ip = 1, iz = 5 and ik = 11, which gives "Segment 2/2
            // Vrchol 3/7".
            line2 = Format("Segment %d/%d Vrchol %d/%d %s",
                           {ip + 1, s->NumParts(), vertex - iz + 1, ik - iz + 1, t});
        }
    }
    ss.push_back(line1);
    if (!line2.empty())
        ss.push_back(line2);
    FObj->ListDbfRecord(rec, ss);
}

bool TArcInfGds::SetSelection(TEntita*, TSelectType SelTyp) {
    return FObj->SetSelection(FObj->wobj().FElInd, SelTyp);
}

bool TArcInfGds::SelectObject(const TObjSelect& oi, TSelectType SelTyp) {
    // Record has to come first: besides checking the number it moves the working shape, and
    // SetSelection acts on whatever record is loaded there.
    return Record(oi) && SetSelection(nullptr, SelTyp);
}

// The useful result is the repositioned working shape; the return value is null whether or not the
// record exists.
TEntita* TArcInfGds::GetSelObj(const TObjSelect& oi) {
    if (oi.Data.IDO4 >= 1 && oi.Data.IDO4 <= FObj->Count())
        FObj->GotoObj(FObj->wobj(), int32_t(oi.Data.IDO4));
    return nullptr;
}

int32_t TArcInfGds::CompSelObj(const TObjSelect& o1, const TObjSelect& o2) {
    return CompareObjectNumbers(o1, o2);
}

int32_t TArcInfGds::CountEnt() {
    return FObj->Count();
}

bool TArcInfGds::ClearSelection() {
    // Asked before the selection is dropped, as the result says whether there was anything to
    // clear.
    const bool any = FObj->SelObjCount() > 0;
    FObj->DeSelectAll();
    return any;
}

int32_t TArcInfGds::CountSelection() {
    // Answers 0 when there is no layer object, unlike CountEnt, which needs one.
    return FObj ? FObj->SelObjCount() : 0;
}

void TArcInfGds::ShpExportXYZ(const std::string& jm) {
    FObj->ShpExportXYZ(jm);
}

bool TArcInfGds::FenceSelectObject(TGdsComplexElem* Fnc, TSelectType SelTyp) {
    TEsriObj& o = *FObj;
    // Set only when there is no fence, and cleared on both exits so that later walks do not
    // inherit it. EndUpdateSelObj likewise runs on both exits to close the update that was begun.
    o.Cti_Bez_Limit = !Fnc;
    bool changed = false;
    o.BeginUpdateSelObj();
    try {
        o.StartObjekty(Fnc ? Fnc->GetLimD() : o.Limits());
        // The results are joined with |=, which always makes the call. A short-circuiting || would
        // stop selecting after the first shape that changed.
        while (o.NextObj())
            if (!Fnc || o.wobj().FencePresah(*Fnc))
                changed |= SetSelection(nullptr, SelTyp);
    } catch (...) {
        o.EndUpdateSelObj(true);
        o.Cti_Bez_Limit = false;
        throw;
    }
    o.EndUpdateSelObj(true);
    o.Cti_Bez_Limit = false;
    return changed;
}

TDRect TArcInfGds::GetExtents() {
    return TransformDRect(TrKlic(), FObj->Limits());
}

// Redraws

void TArcInfGds::DrawSelObj(const TObjSelect& oi, uint16_t Mode) {
    if (!FBRO || FBRO->Destroying())
        return;
    const TEsriShape* s = Record(oi);
    if (!s || (FObj->AdrRec(s->FElInd).eStat & esEdited))
        return;
    // The index is kept because the working shape can be moved between views; the drawing step
    // loads the record again for each of them. The label follows the shape, since in mode 2 its
    // colour comes from the shape's header.
    const int32_t index = s->FElInd;
    DrawSelInViews(*this, Mode, [&](TGDView&) {
        FObj->GotoObj(FObj->wobj(), index);
        DrawElement(FObj->wobj(), Mode);
        FlushCash();
        if (MalujTexty)
            DrawText(FObj->wobj(), Mode);
    });
}

void TArcInfGds::RedrawElemMode_ID(int32_t ID, uint16_t mode, bool doBMP) {
    if (!FBRO || ID < 1 || ID > FObj->Count())
        return;
    DrawInViews(*this, doBMP, [&](TGDView& v) {
        XorMod = false;
        SetView(&v);
        SetDrawParam(0);
        if (!FObj->GotoObj(FObj->wobj(), ID))
            return;
        // Dots have their own fixed colour and would spoil an erased or highlighted shape, so they
        // are drawn in mode 0 only. SetDrawParam works the flag out anew for the next view.
        if (mode != 0)
            DelatTecky = false;
        FixDhd = false;
        DrawElement(FObj->wobj(), mode);
        FlushCash();
        FixDhd = false;
        if (DelatTecky)
            DrawVertexDots();
    });
}

// Hit-testing

int32_t TArcInfGds::FindNearest(const TDPoint& P, uint16_t aPar, double aDist, const TShiftState& esh) {
    THledGlob& h = Disp().HledGlob;
    const TDPoint p = StartLayerSearch(*this, P, aPar, 2 * aDist);
    try {
        StartInRect(DRectAroundPtR(p, 2 * std::fabs(aDist)));
        while (FObj->NextObj()) {
            const TEsriShape& s = FObj->wobj();
            // FindElement copies bl into the candidates it adds, so the record number has to be in
            // place before it is called.
            bl.o.Data.IDO4 = s.FElInd;
            if (FObj->AdrRec(s.FElInd).eStat & esEdited)
                continue;
            if (FindElement(s, h.HledRecG, *BlObj, bl, esh))
                break; // inside this area: later shapes are not tested
        }
    } catch (...) {
        h.SetHled(h.HledBod, aDist);
        throw;
    }
    h.SetHled(h.HledBod, aDist);
    return BlObj->nBlizObj;
}

bool TArcInfGds::FindElement(const TEsriShape& Ela, THledRec& X, TBlizkeGds& B, TBlizObj& Bl,
                             const TShiftState& esh) {
    THledGlob& h = Disp().HledGlob;
    const int32_t typ = Ela.ElTyp();
    const auto image = [&](int32_t k) { return FObj->ToKrovak(Ela.FPPoints[size_t(k)]); };
    // A point becomes a candidate only if SnapPoint accepts it. The part is set to 0 here, so for
    // a multipoint the vertex index alone tells the points apart.
    auto offerPoint = [&](const TDPoint& q, int32_t vertex) {
        if (!SnapPoint(0, q, X, Bl))
            return false;
        Bl.o.Data.SetIPoz(0);
        Bl.o.Data.SetIVert(vertex);
        B.AddBlizObj(Bl, X);
        return true;
    };
    bool inside = false, pointTaken = false;
    TDPoint pointAt;
    const double dist = h.HledDist;
    if (IsPointType(typ)) {
        if (!Ela.FPPoints.empty() && offerPoint(image(0), 0)) {
            pointTaken = true;
            pointAt = image(0);
        }
    } else if (IsMultiPointType(typ)) {
        for (int32_t k = 0; k < int32_t(Ela.FPPoints.size()); ++k)
            offerPoint(image(k), k);
    } else if (IsPolyType(typ)) {
        if (IsAreaType(typ) && Ela.InAreal(h.HledBod)) {
            inside = true;
            // The wider tolerance lets an enclosing area offer edges far from the pointer: 0.05
            // becomes 10 and 0.5 becomes 50. Candidates gathered earlier are dropped, so the
            // area's own edges take their place.
            h.SetHled(h.HledBod, std::max(100 * dist, 10.0));
            B.Clear();
        }
        const int32_t n = Ela.NumParts(), points = int32_t(Ela.FPPoints.size());
        for (int32_t k = 0; k < n; ++k) {
            const int32_t from = Ela.FPParts[size_t(k)];
            // The last index is inclusive here: parts {0, 5} with 12 points give 0..4 and 5..11.
            // The part number is stored first so that the candidates from its edges carry it.
            const int32_t to = std::min(k + 1 < n ? Ela.FPParts[size_t(k + 1)] : points, points) - 1;
            Bl.o.Data.SetIPoz(k);
            OfferLineSegments(*this, from, to, image, {3, 0}, X, B, Bl, esh);
        }
    }
    // With labels on, the defining point can be hit too. It is left out when a point shape was
    // already taken within 0.001 of it, which would list the same place twice.
    if (MalujTexty && !(pointTaken && DistDP(pointAt, Ela.DefBod()) <= 0.001))
        offerPoint(Ela.DefBod(), 0);
    if (inside)
        h.SetHled(h.HledBod, dist);
    return inside;
}

// Tests one known record with the search point and tolerance already in HledGlob; it sets up
// neither, so a search must have been started before.
void TArcInfGds::InPolyl_ID(int32_t IdEl, THledRec& X, TBlizObj& Bl, TBlizkeGds* aBlObj,
                            const TShiftState& esh) {
    if (!aBlObj || IdEl < 1 || IdEl > FObj->Count() || (FObj->AdrRec(IdEl).eStat & esEdited) ||
        !FObj->GotoObj(FObj->wobj(), IdEl))
        return;
    Bl.o.Data.IDO4 = IdEl;
    FindElement(FObj->wobj(), X, *aBlObj, Bl, esh);
}

bool TArcInfGds::SmerBlizkyBod(const TObjSelect& oi, TDPoint& P, double& sm) {
    // P is filled even when the result is false; sm is written only on success.
    P = oi.Data.P[0];
    const TEsriShape* s = Record(oi);
    if (!s || !IsPolyType(s->ElTyp()))
        return false;
    // The edge number comes from the last search, so that search must have hit this same shape.
    // Edge a joins points a and a + 1, so with 5 points the highest valid edge is 3.
    const int32_t a = Disp().HledGlob.HledRecG.iHrany, n = int32_t(s->FPPoints.size());
    if (a < 0 || a + 1 >= n)
        return false;
    sm = AzimuthDP(FObj->ToKrovak(s->FPPoints[size_t(a)]), FObj->ToKrovak(s->FPPoints[size_t(a + 1)]));
    return true;
}

// Export and the views' blocks

void TArcInfGds::ExportSel(const std::string& jm) {
    if (FObj->SelObjCount() == 0)
        throw platform::Exception("Ve výkrese\r" + SourceName() + "\r" + "nejsou vybrány žádné objekty !");
    if (jm.empty())
        return;
    // Each selected record is loaded into the working shape and AppendFrom takes it from there, so
    // the copy follows record order, not the order of selection. CloseNew runs only after all of
    // them have been appended.
    TEsriObj copy(FObj.get(), jm, 0);
    for (int32_t i = 1; i <= FObj->Count(); ++i)
        if ((FObj->AdrRec(i).eStat & esSelected) && FObj->GotoObj(FObj->wobj(), i))
            copy.AppendFrom(*FObj);
    copy.CloseNew();
}

void TArcInfGds::NastavLvl(TGdsVParam* Par, int32_t typ) {
    // FLvl handles the block requests itself, and a true result ends the call here. A new block
    // needs no filling, hence the empty initialiser.
    if (!Par || FLvl.Serve(*Par, typ, [](std::array<uint8_t, 16>&) {}))
        return;
    if (typ == 1 && FLvl.Of(Par)) {
        UpdateMapColors();
        // Bit 2 of Stat is set only when the dialog reports a change, so a cancelled dialog leaves
        // the view parameters' status as it was.
        if (EditTheme(Par))
            Par->Stat |= 2;
    }
}

bool TArcInfGds::EditTheme(TGdsVParam* Par) {
    return ShpLayerPorts().EditTheme && ShpLayerPorts().EditTheme(*this, Par);
}

bool TArcInfGds::GetMsLink(const TDbLinkMRec* LinkMap, TDbSelRec1A& sel) {
    // Cleared before any check, so a false result always comes with an empty list.
    sel.clear();
    if (!LinkMap)
        return false;
    TObjSelect oi;
    oi.Data.IDO4 = LinkMap->ID.DbLink4;
    const TEsriShape* s = Record(oi);
    if (!s)
        return false;
    TDbSelRec1 r;
    r.ObjID = s->FElInd;
    r.Typ = 3;
    r.Okno = s->GetLimit();
    // Areas, shapes without points and type 31 use the defining point as it comes; other shapes
    // use their first vertex, which has to go through ToKrovak because it is stored in layer
    // coordinates.
    r.Centr = IsAreaType(s->ElTyp()) || s->FPPoints.empty() || s->ElTyp() == 31
                  ? s->DefBod()
                  : FObj->ToKrovak(s->FPPoints[0]);
    sel.push_back(r);
    return true;
}

bool TArcInfGds::GetMsLink(const TDbLinkRec& ID, int32_t aMapID, int32_t, TDbSelRec1A& sel, int32_t) {
    const TDbLinkMRec m{ID, aMapID};
    return GetMsLink(&m, sel);
}

} // namespace tarvo
