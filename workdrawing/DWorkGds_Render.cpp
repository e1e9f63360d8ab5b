// Element rendering of the work drawing: visibility by mode, appearance and feature, the colours of
// the appearances, and the renderers of the element types. Every figure goes through the source's
// styled lines, curves, point marks and cache; map symbols are collected and drawn at the element's
// end (DWorkGds_ZnackyDraw.cpp).
#include "display/DGBroker_View.h"
#include "display/DgContext.h"
#include "display/GdsResFont.h"
#include "foundation/DAGeom.h"
#include "foundation/DLibType_Styles.h"
#include "foundation/DMemRec.h"
#include "foundation/SIGLIB_CodePage.h"
#include "store/DWorkObj.h"
#include "store/FeatQyd.h"
#include "workdrawing/DWorkGds.h"
#include "workdrawing/DWorkGds_Srafa.h"

#include <cmath>
#include <cstring>
#include <optional>
#include <string_view>
#include <vector>

namespace tarvo {

namespace {

// The value of the Windows ALTERNATE fill mode, in which a ring inside another ring stays open as
// a hole.
constexpr int32_t PolyFillAlternate = 1;
constexpr uint8_t StandardColor = 15;
constexpr uint8_t PolohyColor = 14; // the line through the position points

bool Contains(std::string_view s, std::string_view part) {
    return s.find(part) != std::string_view::npos;
}

// The line style of a style code: the built-in styles are entries 2 to 22 of the map.
uint16_t StyleOfCode(int32_t code) {
    // A number beyond the built-in styles falls back to 0 instead of reaching past the map.
    const uint16_t n = KodTypuCary(code);
    return n <= PocetStyluCary() ? n : 0;
}

// The line at distance d to the left of pts (negative: right), the corners mitred.
std::vector<TDPoint> ParalelniLinie(const std::vector<TDPoint>& pts, double d, bool closed) {
    // Needs at least two points, since n - 1 would wrap around for none; KresliOdsazenou checks
    // this before the call.
    const size_t n = pts.size();
    std::vector<TDPoint> nrm(n - 1);
    for (size_t i = 0; i + 1 < n; ++i) {
        const double dx = pts[i + 1].X - pts[i].X, dy = pts[i + 1].Y - pts[i].Y, l = std::hypot(dx, dy);
        // The unit normal to the left of the segment: from (0,0) to (10,0) it is (0,1). A segment
        // of no length gets a zero normal instead of a division by zero.
        nrm[i] = l > 0 ? TDPoint{-dy / l, dx / l} : TDPoint{0, 0};
    }
    const auto corner = [&](size_t a, size_t b, const TDPoint& p) {
        // The sum of both normals points along the mitre, and dividing by c stretches it until
        // both sides keep distance d. For (0,0), (10,0), (10,10) and d = 2 the normals are (0,1)
        // and (-1,0), m is (-1,1), c is 1, and the corner falls at (8,2).
        TDPoint m{nrm[a].X + nrm[b].X, nrm[a].Y + nrm[b].Y};
        const double c = m.X * nrm[a].X + m.Y * nrm[a].Y;
        // The line turns back on itself, or segment a has no length: a mitre would run off to
        // infinity, so the point moves along the next segment's normal alone.
        if (c < 1e-6)
            return TDPoint{p.X + nrm[b].X * d, p.Y + nrm[b].Y * d};
        return TDPoint{p.X + m.X * d / c, p.Y + m.Y * d / c};
    };
    std::vector<TDPoint> out(n);
    for (size_t i = 1; i + 1 < n; ++i)
        out[i] = corner(i - 1, i, pts[i]);
    // A closed line repeats its first point at the end, so the last and the first segment meet in
    // one corner, which both ends then share.
    if (closed && n > 2) {
        out[0] = corner(n - 2, 0, pts[0]);
        out[n - 1] = out[0];
    } else {
        out[0] = {pts[0].X + nrm[0].X * d, pts[0].Y + nrm[0].Y * d};
        out[n - 1] = {pts[n - 1].X + nrm[n - 2].X * d, pts[n - 1].Y + nrm[n - 2].Y * d};
    }
    return out;
}

} // namespace

// Picks a colour from the feature's name for the appearances from 12 up. The rules are tried in
// order and the first match wins; 0 sends the caller on to the colour table.
uint8_t BarvaVzhledu(const std::string& name, int32_t v) {
    if (v < 12)
        return 0;
    // Here the name is searched for inside the list, the reverse of the tests that follow: "Naznač
    // měření" gives 32, and so does an empty name.
    if (Contains("1.01,1.07GPS,Přehl. bod. pole,Šipka bod.pole,Popis přehl.bopo,Čísla bod.pole Z,Naznač měření",
                 name) ||
        Contains(name, "Oměrné 6") || Contains(name, "Šipka bod.pole Z"))
        return 32;
    for (const char* s : {"Šetření+", "zs_sloup", "osa kolejí", "Osa břemene", "Uživ.tx. náčrt 2", "2.18+", "zeď"})
        if (Contains(name, s))
            return 171;
    // A name with "plot" gets this colour unless the word is joined by a plus sign, as in
    // "zeď+plot", which the loop above has already caught by its other word.
    if (Contains(name, "plot") && !Contains(name, "+plot"))
        return 171;
    if (Contains(name, "Uživ.tx. náčrt 3") || Contains(name, "Zrušeno"))
        return TGdsPoly::DruhyColor;
    return 0; // none of the rules: the caller decides
}

// A line drawn in the element pass may continue the batch of the lines before it: it draws through
// the cache alone, and its fill mode, which the batch's pen depends on, is already set.
bool TGdsPoly::JoinsLineRun(const TElemObj& el) const {
    // Both the requested mode and the canvas's actual mode must already be alternate, because
    // DrawElement skips SetPolyFillMode_ for an element that joins the run.
    if (!FLineRun || RequestedFillMode != PolyFillAlternate)
        return false;
    if (CurrentView && CurrentView->WCan && CurrentView->WCan->GetPolyFillMode() != PolyFillAlternate)
        return false;
    switch (el.TypEl()) {
    case 3:
    case 115:
    case 121:
        return true;
    default:
        return false;
    }
}

// Draws one element on the current view, or the list point in RedrObj when aObj is null. It
// settles appearance and colour, tests visibility, has SetDhdr prepare the header, draws by type
// and finally puts out the collected symbols. The caller must have loaded the element's feature,
// which aFeat() reads.
void TGdsPoly::DrawElement(TElemObj* aObj, uint16_t aMod) {
    const bool run = aObj && JoinsLineRun(*aObj);
    if (!run)
        SetPolyFillMode_(PolyFillAlternate);
    const int32_t q = FVlvl ? FVlvl->QydVzhled : 0;
    // The newer appearance adds 10 in mode 0 only: 2 becomes 12, while a highlighted redraw in
    // mode 2 keeps 2. The name rules and the later tests for 10 and above therefore leave the
    // highlighting colours alone.
    FVzhled = FObj && FObj->Hdr0.GpVzhled2014 && q > 0 && aMod == 0 ? q + 10 : q;
    FFillState = false;
    if (!aObj) {
        KresliBodSeznamu(aMod);
        return;
    }
    if (!FObj)
        return;
    TElemObj& el = *aObj;
    if (viditelnostPodleVrstev && el.LvlEl() == 100)
        return;
    const TFeatureRec& f = FObj->aFeat();
    // These fields outlive the call, so the colour of the previous element has to be cleared
    // first.
    FBarvaZTabulky = false;
    FBarvaC = StandardColor;
    if (FVzhled >= 12) {
        if (const uint8_t c = BarvaVzhledu(AnsiToUtf8(f.Name.Str()), FVzhled))
            FBarvaC = c;
        else if (FVlvl && FVlvl->AlterBlackWhite && FAlterZpmzColor && FAlterZpmzColor->Count() > 0) {
            // The binary search relies on the table being sorted by IDF. A colour found here also
            // sets FBarvaZTabulky, which makes NastavDispVrcholu use it for all line widths.
            TAlterColorRec key;
            key.IDF = el.IdfEl();
            if (FAlterZpmzColor->BinSearch(&key)) {
                FBarvaC = static_cast<const TAlterColorRec*>(FAlterZpmzColor->FindRec())->Color;
                FBarvaZTabulky = true;
            }
        }
    }
    // Drops symbols an earlier element may have left when it ended by an exception; otherwise they
    // would be drawn with this one.
    MZnS->Clear();
    ActMode = aMod;
    FPrvniUsek = true;
    // Fill status by element index: bit 0x80 hides the element altogether, while 0x04 is left to
    // DrawByType, which tests it type by type.
    const uint8_t fill = FObj->FillAtrObj ? FObj->FillAtrObj->GetFillStat(el.ElInd) : 0;
    if (fill & 0x80)
        return;
    const uint16_t ef = el.eh().EFlag;
    if (ef & EFlagVfkZrus) {
        // Elements with this flag are drawn only in appearance 0.
        if (q != 0)
            return;
        Zru_VFK = true;
    } else
        Zru_VFK = false;
    NeprovGP = ef & efPotvrzenyGP;
    OrMapa = ef & efOrMapa;
    if (FVlvl && ((NeprovGP && FVlvl->NemalNeprovGP) || (OrMapa && FVlvl->NemalOrMapa) ||
                  (FVlvl->NemalujBremena && f.TopN >= 8 && f.TopN <= 14)))
        return;
    const int32_t typ = el.TypEl();
    Vybrany = el.ElSelected();
    Plosny = JePlosnyTyp(typ);
    // Runs after Vybrany and Plosny are set for this element. False means it is not drawn at all.
    if (!SetDhdr(el, Plosny))
        return;
    DrawByType(el, typ, fill);
    JeFillState = FFillState;
    // A plain line in a run only ends its figure and stays in the cache for the next one. With a
    // fill or symbols the cache must be emptied now, or the symbols would end up beneath lines
    // drawn later.
    if (run && !FFillState && MZnS->Count() == 0)
        EndFigure();
    else
        FlushCash();
    FFillState = false;
    JeFillState = false;
    VyprazdniZnacky();
}

// Sends the element to the renderer of its type; an unknown type draws nothing. FFillState has to
// be set before the figure is built and is reset by DrawElement.
void TGdsPoly::DrawByType(TElemObj& el, int32_t typ, uint8_t fill) {
    const TFeatureRec& f = FObj->aFeat();
    const int32_t q = FVlvl ? FVlvl->QydVzhled : 0;
    // One hiding bit serves appearance 1, the other appearances 2 and 3. They are tested against
    // the view's plain QydVzhled, without the 10 that DrawElement may add.
    const bool hidden1 = f.KrAtr & 0x8000, hidden23 = f.KrAtr & 0x4000;
    const bool lineHidden = f.MskT.w2() & 0x0200;
    const TDispHdr& dh = FObj->DhElem;
    const bool areaFill = PltFill && dh.BruS == 0;
    switch (typ) {
    case 3:
        // Bit 0x04 of the fill status hides the line unless the element is an area; fewer than two
        // vertices draw nothing.
        if (!(!Plosny && (fill & 0x04)) && el.nVertex() >= 2) {
            PrStartLine_(el.GetXY(0), dh, FCernaB, 1);
            PrLineTo_(el.GetXY(1));
            PrFinishLine_();
        }
        break;
    case 4:
    case 22:
        KresliBodovyRetezec(el, typ == 22);
        break;
    case 6:
    case 111:
        if (el.nVertex() > 0) {
            FFillState = areaFill;
            AddToTree(el);
            KresliPolyline(el);
        }
        break;
    case 15:
        PrEllipse(el.ElipXYD(), dh, FCernaB, 1, el.ElipRot(), el.ElipB(), el.ElipA());
        break;
    case 16:
        PrNewDisp_(dh, FCernaB, 1);
        PrEliptArcTo_(el.ElipXYD(), true, -el.ArcSw(), el.ArcSt(), el.ElipRot(), el.ElipB(), el.ElipA());
        PrFinishLine_();
        break;
    case 17:
        if (PltPopis)
            KresliText(el);
        break;
    case 113:
    case 120:
        KresliZnacku(el);
        break;
    case 116:
    case 122:
        if (PltCparc)
            KresliCentroid(el);
        break;
    case 33:
    case 112:
        if (PltDim)
            KresliKotu(el);
        break;
    case 108:
    case 125:
        if (PltPcb)
            KresliPCB(el);
        break;
    case 109:
    case 119:
        if (PltVys)
            KresliPVB(el);
        break;
    case 110:
    case 117:
        if (q != 1)
            KresliNaznacMer(el);
        break;
    case 118:
        if (q != 1)
            KresliSrafu(el);
        break;
    case 114:
    case 123:
        // Bit 0x04 hides an area only while fills are off; with PltFill on it is still drawn.
        if (PltFill || !(fill & 0x04)) {
            FFillState = areaFill;
            AddToTree(el);
            KresliAreal(el);
        }
        break;
    case 115:
    case 121: {
        // Appearance 0 shows every line, 1 to 3 obey their own hiding bit and lineHidden, and any
        // other value shows none.
        const bool visible = q == 0 || (q == 1 && !hidden1 && !lineHidden) ||
                             ((q == 2 || q == 3) && !hidden23 && !lineHidden);
        if (el.nVertex() > 0 && (Plosny || !(fill & 0x04)) && visible) {
            AddToTree(el);
            KresliPolyline(el);
        }
        break;
    }
    default:
        break;
    }
}

void TGdsPoly::AddToTree(TElemObj& el) {
    // Only lines and areas that passed the tests in DrawByType are entered, with their limits, so
    // the tree follows what was drawn.
    if (AddTree && CurrentView && CurrentView->ViewTree)
        CurrentView->ViewTree->AddObj(FIndGds, el.ElInd, el.GetLimits());
}

// Builds each ring of the area as a temporary element and draws it with KresliPolyline. Plosny
// still describes the whole area, so the rings are styled as parts of it.
void TGdsPoly::KresliAreal(TElemObj& area) {
    try {
        const int32_t n = area.AreaLines();
        for (int32_t k = 0; k < n; ++k) {
            const uint8_t* pl = area.GetAreaPl(k);
            if (!pl)
                break;
            TElemHdr h;
            // The header is copied because a byte pointer into the area's data need not be aligned
            // for TElemHdr.
            std::memcpy(&h, pl, sizeof h);
            // A ring cannot be longer than the area that holds it. DLen leaves out the header, so
            // ElemHeadLen is added for the bytes handed on.
            if (h.DLen < 0 || h.DLen > area.eh().DLen)
                break;
            auto ring = TElemObj::CreateFromPel(FObj.get(), {pl, size_t(ElemHeadLen) + size_t(h.DLen)});
            KresliPolyline(*ring);
        }
    } catch (const std::exception&) {
        // A ring that cannot be read ends the area; the rings drawn stay.
    }
}

void TGdsPoly::KresliBodovyRetezec(TElemObj& el, bool body) {
    const TDispHdr& dh = FObj->DhElem;
    const int32_t n = el.nVertex();
    if (n == 0)
        return;
    // A type 22 element marked as a hole shows its points alone, without the line joining them.
    if (body && el.ElHole()) {
        SetPunktAttr(4, dh, FCernaB, 0, 0.1);
        for (int32_t i = 0; i < n; ++i)
            DrawPunkt(ToScrD(el.GetXY(i)));
        return;
    }
    PrStartLine_(el.GetXY(0), dh, FCernaB, 1);
    for (int32_t i = 1; i < n; ++i)
        PrLineTo_(el.GetXY(i));
    PrFinishLine_();
    if (body && DelatTecky) {
        SetPunktAttr(2, TDispHdr{8, 1, 0, 0, 0, 1}, FCernaB, 0, 0.3);
        for (int32_t i = 0; i < n; ++i)
            DrawPunkt(ToScrD(el.GetXY(i)));
    }
}

// Turns a vertex's attribute into the header of the segment that leaves it. DhElem itself is
// changed, while the appearance's colour goes only into the returned copy, so symbols that read
// DhElem keep the element's colour.
TDispHdr TGdsPoly::NastavDispVrcholu(const TElemObj& el, uint32_t atr) {
    TDispHdr& dh = FObj->DhElem;
    // Callers that prepared DhElem themselves, such as KresliPlochuVyplni, get it back untouched.
    if (FixDhd)
        return dh;
    // The top byte holds the width and the next one the style code: 0x03150000 means width 3 and
    // style 21.
    const uint8_t width = uint8_t(atr >> 24);
    const uint8_t style = uint8_t(atr >> 16);
    dh.PenW = ActMode == 2 ? 20 : MapPenW(width);
    // Selection shows in the brush colour of an area but in the line style of anything else.
    if (Vybrany) {
        if (Plosny)
            dh.BruC = 126;
        else
            dh.PenS = StyleOfCode(21);
    } else
        dh.PenS = PltStyl ? StyleOfCode(style) : 0;
    TDispHdr h = dh;
    if (FVzhled >= 10) {
        if (FBarvaZTabulky)
            h.PenC = FBarvaC;
        else {
            // Thin lines and those of the feature IdfKoleje take the element's colour, wider ones
            // DruhyColor, and both are drawn with PenW 2. A colour from the table leaves the width
            // as it was.
            h.PenC = width <= 1 || el.IdfEl() == FObj->IdfKoleje ? FBarvaC : DruhyColor;
            h.PenW = 2;
        }
    }
    return h;
}

// Returns true when the mode or the selection decides the look, and the caller must then add no
// colour of its own. That holds even where h stays as it was, as in mode 3 without noveVeRezimu3.
bool TGdsPoly::BarvaRezimu(TDispHdr& h, bool noveVeRezimu3) const {
    switch (ActMode) {
    case 1:
        h.PenC = 255;
        h.PenS = 0;
        return true;
    case 2:
        if (CurrentView)
            h.PenC = CurrentView->Hilite_Pen;
        return true;
    case 3:
    case 4:
        if (CurrentView && (ActMode == 4 || noveVeRezimu3))
            h.PenC = CurrentView->Hilite_New;
        return true;
    default:
        if (!Vybrany)
            return false;
        h.PenC = 126;
        h.PenS = 2;
        return true;
    }
}

// Picks the look of one part of a dimension: first the mode or selection, then FeatMode, then the
// appearance, and last the part's own word.
TDispHdr TGdsPoly::BarvaCastiKoty(uint16_t slovo, const TDispHdr& kota) const {
    TDispHdr h = kota;
    if (BarvaRezimu(h, false))
        return h;
    if (TGDSource::FeatMode == 1)
        h.PenC = FObj->DhElem.PenC;
    else if (TGDSource::FeatMode == 2)
        h.PenC = FObj->OneColor;
    else
        h.PenC = FVzhled >= 10 ? FBarvaC : uint8_t(slovo >> 8);
    // The high byte of the word is the colour and bits 3 to 7 the style code: 0x0C28 gives colour
    // 12 and code 5.
    h.PenS = StyleOfCode((slovo >> 3) & 0x1F);
    return h;
}

// The collecting line style of easement lines: while it is on, the cross strokes of their patterns are
// kept as two-point records instead of being drawn; off again and freed also on failure.
class TGdsPoly::TSberTahu {
public:
    explicit TSberTahu(TGdsPoly& g) : G(g), Tahy(sizeof(TDvaBodyDH), 0, 64) {
        G.UserDrawStyle = 1;
        G.mUserDrawStyle = &Tahy;
    }
    ~TSberTahu() {
        G.UserDrawStyle = 0;
        G.mUserDrawStyle = nullptr;
    }
    // The drawing holds a pointer to Tahy inside this object, so a copy would leave it pointing at
    // the wrong list.
    TSberTahu(const TSberTahu&) = delete;
    TSberTahu& operator=(const TSberTahu&) = delete;

    TGdsPoly& G;
    TMemRec Tahy;
};

void TGdsPoly::KresliPolyline(TElemObj& el) {
    const int32_t n = el.nVertex();
    if (n == 0)
        return;
    const TFeatureRec& f = FObj->aFeat();
    // Built only for easement features. It is destroyed on every way out of this method, which
    // ends the collecting.
    std::optional<TSberTahu> sber;
    if (FObj->LFeaM && f.TopN >= 8 && f.TopN <= 14)
        sber.emplace(*this);
    // A line with an offset shows only its parallel, without symbols, position line or vertex
    // dots.
    if (el.PlOdsaz() != 0) {
        KresliOdsazenou(el);
        return;
    }
    KresliVrcholy(el);
    if (sber)
        KresliSebraneTahy(sber->Tahy);
    BodyDoTecek(el);
}

// The vertex walk of a line or ring: circles of codes 3 and 4, else one line per run of equal segment
// headers, with the line symbols of the segments; then the line through the position points.
void TGdsPoly::KresliVrcholy(TElemObj& el) {
    const TFeatureRec& f = FObj->aFeat();
    const int32_t n = el.nVertex();
    const TVertReader vr(el);
    const auto geom = [&](int32_t i) { return vr.Geom(i) & 0x0F; };
    std::vector<TPoloha> polohy;
    const bool sPolohami = NactiPolohy(el, polohy);
    // The attribute of vertex 0 styles the first segment; further on, vertex i supplies the header
    // for the segment that starts there.
    TDispHdr h = NastavDispVrcholu(el, vr.LineAtrG(0));
    const TDPoint p0 = vr.XY(0);
    if (geom(0) == 4) {
        // An area ring keeps a circle's radius as the height of vertex 0, which RadiusK falls back to.
        const double r = std::fabs(el.RadiusK());
        PrCircle(p0, h, FCernaB, 1, r);
        if (sPolohami)
            PrCircle(polohy[0].P, ActMode == 1 ? FObj->DhElem : HlavickaPoloh(el, 0, 0), FCernaB, 1, r);
        return;
    }
    // A first vertex of code 3 starts nothing that can be drawn.
    if (geom(0) == 3)
        return;
    // Code 3 on vertices 1 and 3 of four marks a circle through the first three; the fourth is not
    // used.
    if (n == 4 && geom(1) == 3 && geom(3) == 3) {
        KresliKruh3B(p0, vr.XY(1), vr.XY(2), h);
        if (sPolohami)
            KresliKruh3B(polohy[0].P, polohy[1].P, polohy[2].P, HlavickaPoloh(el, 0, 2));
        return;
    }
    if (n == 1)
        return;
    const bool plot = f.Typ == Fea_Plot;
    // Collected cross strokes take their header from DvaBody, so it must change together with the
    // pen's header.
    DvaBody.Dh = h;
    PrStartLine_(p0, h, FCernaB, 1);
    TDPoint last = p0;
    for (int32_t i = 1; i < n; ++i) {
        // Vertex i's values are read once; an arc moves on to its end vertex, whose values follow.
        uint32_t atr = vr.LineAtrG(i);
        TDPoint p = vr.XY(i);
        const uint8_t g = vr.Geom(i);
        // With p on the arc, the next vertex is its end. Moving i here keeps the loop from drawing
        // that end again: with code 2 on vertex 1, the arc runs from 0 through 1 to 2 and the walk
        // goes on at 3.
        const auto arcTo = [&] {
            const TDPoint end = vr.XY(++i);
            PrArcTo_(p, end);
            p = end;
            atr = vr.LineAtrG(i);
        };
        switch (g & 0x0F) {
        case 0:
            PrMoveTo_(p, DistDP(p, last));
            break;
        case 1:
        case 5:
            // Bit 0x80 leaves a gap in the line of a Fea_Plot feature, yet the symbols of that
            // segment are still drawn.
            if (plot && (g & 0x80))
                PrMoveTo_(p, DistDP(p, last));
            else
                PrLineTo_(p);
            UsekoveZnacky(el, last, p, atr);
            break;
        case 2:
            // Code 2 on the last vertex has no end point left for an arc, so it is joined by a
            // straight line.
            if (i < n - 1)
                arcTo();
            else
                PrLineTo_(p);
            break;
        case 3:
            // Code 3 draws an arc only in a line of three vertices and merely moves in one of two.
            // In longer lines it draws nothing, though last still advances.
            if (n == 2)
                PrMoveTo_(p, DistDP(p, last));
            else if (n == 3 && i < n - 1)
                arcTo();
            break;
        default:
            break;
        }
        last = p;
        // No segment follows the last vertex, so its attribute must not open another line. Equal
        // headers keep the line going, so it is not broken at each vertex.
        if (i + 1 < n) {
            const TDispHdr next = NastavDispVrcholu(el, atr);
            if (!(next == h)) {
                PrFinishLine_();
                h = next;
                DvaBody.Dh = h;
                PrStartLine_(last, h, FCernaB, 1);
            }
        }
    }
    PrFinishLine_();
    if (sPolohami && !plot)
        KresliCaruPoloh(el, polohy);
}

void TGdsPoly::KresliKruh3B(const TDPoint& a, const TDPoint& b, const TDPoint& c, const TDispHdr& h) {
    int32_t st = 0;
    double r = 0;
    TDPoint s;
    try {
        StredKr3B(a, b, c, st, r, s);
        // The radius can come back signed, and only its size matters for the circle.
        PrCircle(s, h, FCernaB, 1, std::fabs(r));
    } catch (const EStredKr3B&) {
        // Three points on a line make no circle.
    }
}

// The position points of a line of the newer vertex layout when the line shows them (every vertex
// without a valid one takes its own point); false when no vertex has a position away from its point.
bool TGdsPoly::NactiPolohy(const TElemObj& el, std::vector<TPoloha>& polohy) const {
    if (!FVlvl || !FVlvl->MalujPolohu || el.TypEl() != 115)
        return false;
    const int32_t n = el.nVertex();
    polohy.resize(size_t(n));
    bool any = false;
    for (int32_t i = 0; i < n; ++i) {
        TLyxDVert_2N d;
        el.GetDVertN(d, i);
        // A position counts when its status bit is set and its Y is defined; otherwise the
        // vertex's own point fills the slot, so polohy keeps one entry per vertex.
        const bool platna = (d.StatV & 0x8000) && d.XYDpol.Y != UndefCoord;
        polohy[size_t(i)] = {platna ? d.XYDpol : d.XYD, platna};
        // Positions closer than this do not call for a second line: one 0.003 away is ignored,
        // while one 0.01 away makes the whole line qualify.
        any |= platna && DistDP(d.XYDpol, d.XYD) > 0.005;
    }
    return any;
}

// The header of the position line between vertices a and b: dashed when either end's position is of a
// quality code below 1.
TDispHdr TGdsPoly::HlavickaPoloh(const TElemObj& el, int32_t a, int32_t b) {
    // Starts from DhElem as the vertex walk left it and replaces only colour, width and style.
    TDispHdr h = FObj->DhElem;
    h.PenC = ActMode == 2 && CurrentView ? CurrentView->Hilite_Pen : PolohyColor;
    h.PenW = MapPenW(3);
    h.PenS = el.GetVeKKop(a).K_P < 1 || el.GetVeKKop(b).K_P < 1 ? 3 : 0;
    return h;
}

void TGdsPoly::KresliCaruPoloh(const TElemObj& el, const std::vector<TPoloha>& polohy) {
    const int32_t n = el.nVertex();
    const auto platna = [&](int32_t i) { return polohy[size_t(i)].Platna; };
    const auto at = [&](int32_t i) { return polohy[size_t(i)].P; };
    for (int32_t i = 1; i < n; ++i) {
        const int32_t g = el.GetGeom(i) & 0x0F;
        // A straight segment needs a valid position at one end at least; the other end then lies
        // on its own point. Segments with none would only repeat the line itself.
        if ((g == 1 || g == 5) && (platna(i - 1) || platna(i))) {
            PrStartLine_(at(i - 1), HlavickaPoloh(el, i - 1, i), FCernaB, 1);
            PrLineTo_(at(i));
            PrFinishLine_();
        } else if (g == 2 && i < n - 1) {
            // An arc takes its quality from its two ends, not from the point between them, and is
            // drawn whether or not they are valid. The end vertex is then skipped.
            PrStartLine_(at(i - 1), HlavickaPoloh(el, i - 1, i + 1), FCernaB, 1);
            PrArcTo_(at(i), at(i + 1));
            PrFinishLine_();
            ++i;
        }
    }
}

// The cross strokes an easement line left, each its own solid line.
void TGdsPoly::KresliSebraneTahy(TMemRec& tahy) {
    for (int32_t i = 0; i < tahy.Count(); ++i) {
        const auto& t = *static_cast<const TDvaBodyDH*>(tahy.GetRecPtr(i));
        TDispHdr h = t.Dh;
        // Collecting is still switched on while this list is walked; the strokes go out with style
        // 0, without a pattern.
        h.PenS = 0;
        if (FVzhled >= 10) {
            // Strokes narrower than 3 take the element's colour and the rest DruhyColor, judged by
            // the stored width before it is overwritten.
            h.PenC = t.Dh.PenW < 3 ? FBarvaC : DruhyColor;
            h.PenW = MapPenW(1);
        }
        PrStartLine_(t.P1, h, FCernaB, 1);
        PrLineTo_(t.P2);
        PrFinishLine_();
    }
}

void TGdsPoly::UsekoveZnacky(const TElemObj& el, const TDPoint& a, const TDPoint& b, uint32_t atr) {
    if (!PltZns || !FObj->LFeaM)
        return;
    const TFeatureRec& f = FObj->aFeat();
    if (f.Typ == Fea_Plot) {
        // DrawElement sets FPrvniUsek once per element, so in an area with several rings only the
        // first segment of the first ring counts as first.
        ZnackyNaUseku(a, b, f.MskK.M & 0xFF, FPrvniUsek, FObj->DhElem.PenC);
        FPrvniUsek = false;
        return;
    }
    (void)el;
    // For example, 0x1000 gives kind 2, the lowest that draws a symbol; 0 and 1 draw none.
    const int32_t kind = (atr >> 11) & 0x07; // bits 3..5 of the second byte
    if (kind >= 2)
        ZnackaHraniceUsek(a, b, kind);
}

// Collects vertices in MTecky without drawing them, so the dots can be put over the finished
// lines.
void TGdsPoly::BodyDoTecek(const TElemObj& el) {
    if (!FVlvl || el.IdfEl() == 0 || el.IdfEl() == FObj->IdfPrehBodPol)
        return;
    const bool lom = FVlvl->LomBody;
    if (!lom && !DelatTecky)
        return;
    for (int32_t i = 0; i < el.nVertex(); ++i) {
        // With LomBody on, only vertices that carry a number text get a dot; without it,
        // DelatTecky takes every vertex.
        if (lom && el.GetVeCBS(i).empty())
            continue;
        const TDPoint p = el.GetXY(i);
        MTecky->AppendRecord(&p);
    }
}

void TGdsPoly::KresliOdsazenou(TElemObj& el) {
    std::vector<TDPoint> pts;
    el.ConvertToPolyPoint(pts, false, 0.01);
    // A last point almost on top of its predecessor is dropped, since so short a segment has no
    // reliable direction and would twist the end of the parallel.
    if (pts.size() >= 2 && std::hypot(pts.back().X - pts[pts.size() - 2].X, pts.back().Y - pts[pts.size() - 2].Y) < 0.01)
        pts.pop_back();
    if (pts.size() < 2)
        return;
    // The sign of the offset picks the side: positive lies to the left of the line's direction.
    const double d = el.PlOdsaz() * TextFaktor;
    const bool closed = Plosny || (pts.front().X == pts.back().X && pts.front().Y == pts.back().Y);
    const std::vector<TDPoint> par = ParalelniLinie(pts, d, closed);
    // The whole parallel is drawn in the style of vertex 0; changes along the line are not
    // followed.
    const TDispHdr h = NastavDispVrcholu(el, el.GetLineAtrG(0));
    PrStartLine_(par[0], h, FCernaB, 1);
    for (size_t i = 1; i < par.size(); ++i)
        PrLineTo_(par[i]);
    PrFinishLine_();
}

// Bit 0 of VFlag gives the text a brush in the pen's colour; otherwise BruS 1 is set and BruC
// stays as it was.
void TGdsPoly::NastavVyplnTextu(TGdsTxParam& t, const TDispHdr& dh) const {
    if (CurrentView && (CurrentView->VFlag & 1)) {
        t.dhdr.BruS = 0;
        t.dhdr.BruC = dh.PenC;
    } else
        t.dhdr.BruS = 1;
}

void TGdsPoly::KresliText(TElemObj& el) {
    if (SkrytyVzhledem())
        return;
    const std::string tx = el.ElTxt();
    if (tx.empty())
        return;
    // Fills the shared txx from this element, so it must run right before the text is drawn with
    // it.
    NastavTextTxx(el);
    DrawTextQYD(txx, el.XYD(), tx, RotaceTextu(el), FVzhled, 0);
}

void TGdsPoly::KresliSrafu(TElemObj& el) {
    TSrafaGeo g;
    // The geometry depends on the drawing scale, so it is worked out afresh at each draw; an
    // element that cannot be read draws nothing.
    if (!CtiSrafu(el, FObj->DrawScale(), g))
        return;
    const TDispHdr& dh = FObj->DhElem;
    for (const TSrafaTah& t : SrafaTahy(g)) {
        PrStartLine_(t.A, dh, FCernaB, 1);
        PrLineTo_(t.B);
        PrFinishLine_();
    }
}

} // namespace tarvo
