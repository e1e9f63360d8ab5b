/*
 * Draws and hit-tests the objects of a TFytObj reader. One call of GetFirstElemPrim does the whole
 * pass: it clears the drawn-marks, steps the reader through the objects that meet the window and
 * hands them to DrawObject, where WalkParts turns the node list into Body and DrawPart strokes it;
 * queued symbols follow at the end. The search also goes through WalkParts, but ends in HitPart
 * and leaves the marks alone. Drawing, search and selection share the reader's current object, so
 * a call that moves the reader changes what the others see.
 */
#include "formats/gre/FytGds.h"

#include "display/DGBroker.h"
#include "display/DGBroker_View.h"
#include "display/DMapType.h" // ObrCbToStr
#include "display/DgContext.h"
#include "display/DgSearchStart.h" // StartLayerSearch, CompareObjectNumbers
#include "display/GdsResFont.h"
#include "formats/gre/ObjFeat.h" // ZnackaKultury
#include "formats/shx/Dshx.h"
#include "formats/shx/Dshx_Znx.h"
#include "foundation/DAGeom.h"
#include "foundation/DSysUtil_Numbers.h" // StupneZRad
#include "platform/Format.h"

#include <algorithm>
#include <cmath>

namespace tarvo {

namespace {

constexpr double LabelSize = 1.6;    // millimetres of paper
constexpr uint16_t FytGreFlag = 4;   // DSFlag of the graphic part's layer
// Bit 7 of a point's stat and of an edge's attribute byte. The resets with 63 and 0x3F clear it
// and keep the low bits, where an edge has its use count.
constexpr uint8_t DrawnMark = 0x80;  // an edge or point drawn in this pass

// Coordinates are whole thousandths in the reader: 1234567 becomes 1234.567.
TDPoint BodOf(const TSezRec& r) {
    return {r.B.Xs * 0.001, r.B.Ys * 0.001};
}

const TShxObj* FytShx(const TFytObj& f) {
    const TShxZnxContext& c = ShxZnxCtx();
    return f.IndShx > 0 && size_t(f.IndShx) < c.ShxFonty.size() ? c.ShxFonty[size_t(f.IndShx)].get() : nullptr;
}

// The colour of a level in the table being drawn (0 hides it).
uint8_t LevelColor(int8_t okat) {
    // Drawable levels are negative: -127 to -1 map to entries 0 to 126, so -4 reads entry 123.
    // Zero and positive levels fall outside and count as hidden.
    const int32_t i = okat + 127;
    return i >= 0 && i < 127 ? (*LvlColorGlob().Current)[size_t(i)] : 0;
}

// The parcel number as shown: "1234.0005" becomes "1234/5", "1234.000" "1234".
std::string ParcelLabel(int32_t ocisl) {
    std::string t = ObrCbToStr(ocisl);
    t.erase(0, t.find_first_not_of(' '));
    t.erase(t.find_last_not_of(' ') + 1);
    const size_t dot = t.find('.');
    if (dot == std::string::npos)
        return t;
    // Just the zeros in front go, so "0050" leaves "50"; a part made of zeros becomes empty and
    // the slash is dropped with it.
    std::string rest = t.substr(dot + 1);
    rest.erase(0, rest.find_first_not_of('0'));
    const std::string head = t.substr(0, dot);
    return rest.empty() ? head : head + "/" + rest;
}

} // namespace

// Null is a normal result that callers must expect: a missing coordinate list is reported in the
// protocol, a header the reader rejects gives null without a message.
std::unique_ptr<TFytGds> TFytGds::CreateObj(TGDBroker* aOwner, const std::string& aFileName, uint32_t mode) {
    auto obj = std::make_unique<TFytObj>(aFileName, mode);
    if (obj->status == -2) {
        if (const TAddPrn& prn = Disp().Protocol)
            prn(true, platform::Format("Nelze otevřít seznam souřadnic %s", {obj->FileName()}));
        return nullptr;
    }
    if (obj->status != 0)
        return nullptr;
    return CreateDS<TFytGds>(aOwner, std::move(obj), aOwner);
}

// The GRE layer draws through a bare pointer to FObj->GreF, which the reader goes on owning until
// the destructor hands it over. A drawing that stores no scale is taken as 1:1000.
TFytGds::TFytGds(std::unique_ptr<TFytObj> Obj, TGDBroker* aOwner) : TGDSourceV("Gmp"), FObj(std::move(Obj)) {
    FGdsType = gds_Fyt;
    PrUnitsMM = true;
    SetGdsScale(FObj->hZak.mapmer != 0 ? FObj->hZak.mapmer : 1000);
    SetSourceName(FObj->FileName());
    SetFeatProc([this](TGdsVParam* Par, int32_t Typ) { ServeGreLevels(FLvl, Par, Typ, FObj->FileName()); });
    if (FObj->GreF) {
        FGre = TGreGds::CreateFyt(aOwner, FObj->GreF.get());
        FGre->DSFlag |= FytGreFlag;
    }
}

// The graphic part's layer leaves first; should a pass still hold it, it takes the GRE object along,
// so that it never outlives what it draws.
TFytGds::~TFytGds() {
    // The callback captures this and uses FLvl, so it is unhooked before either goes.
    SetFeatProc(nullptr);
    FLvl.Clear();
    if (FGre) {
        FGre->Adopt(std::move(FObj->GreF));
        FreeGds(std::move(FGre));
    }
}

// Both layers need the same transformation, otherwise the graphic part would shift against the
// boundaries.
void TFytGds::SetTrKlic(const T2DTransf& Value) {
    TGDSourceV::SetTrKlic(Value);
    if (FGre)
        FGre->SetTrKlic(Value);
}

void TFytGds::SetDrawParam(int32_t) {
    if (!CurrentView)
        return;
    SetGreSwitches(*this, *CurrentView, LevelColors(CurrentParam), SilTypM);
    PltSil = false;
    SymbVel = GdsScale() * 0.004;
    Tecky.clear();
}

// Takes y before x, in the reader's whole units; a point on the border counts as inside.
bool TFytGds::InOkno(int32_t y, int32_t x) const {
    return y >= LimOkna.lmin.yb && y <= LimOkna.lmax.yb && x >= LimOkna.lmin.xb && x <= LimOkna.lmax.xb;
}

double TFytGds::ViewRotDeg() const {
    return CurrentView ? CurrentView->FRotation * StupneZRad : 0;
}

// The drawing pass

TEntita* TFytGds::GetFirstElemPrim() {
    TGDView* v = CurrentView;
    if (!v)
        return nullptr;
    const TGreLevelsHold hold;
    LimOkna = GreFileLim(WorkRect());
    SetDrawParam(0);
    FObj->StartObjekty(LimOkna, false);
    // Marks left by an earlier pass would make shared edges and point symbols count as drawn
    // already, so both sets are cleared before the first object.
    FObj->mSpo.NulujAtrMal();
    FObj->msez.NulujAtrBod(63);
    Styl.LastStc = 255;
    otocil = false;
    ZnS.clear();
    FIndGds = FBRO ? FBRO->IndexOf(this) : 0;
    // Resets AddTree on every way out, an exception included.
    struct TTreeGuard {
        bool& Flag;
        ~TTreeGuard() { Flag = false; }
    } guard{AddTree};
    AddTree = v->ViewTree != nullptr;
    while (FObj->NextObjekt()) {
        // The tree gets the extent of an object even if DrawObject then leaves it out because its
        // level is hidden.
        if (AddTree)
            v->ViewTree->AddObj(FIndGds, FObj->ObjIndex(),
                                TransformDRect(TrKlic(), {FObj->Objekt.olim.lmin.xb * 0.001, FObj->Objekt.olim.lmin.yb * 0.001,
                                                          FObj->Objekt.olim.lmax.xb * 0.001,
                                                          FObj->Objekt.olim.lmax.yb * 0.001}));
        DrawObject(0);
    }
    // Symbols wait until the last boundary is drawn, so that no later object's line runs across
    // them.
    DrawQueued();
    DrawGreVertexDots(*this, Tecky);
    // All drawing is done by now; null tells the caller that there are no elements to step
    // through.
    return nullptr;
}

void TFytGds::DrawObject(uint16_t Mode) {
    const TObjekt& o = FObj->Objekt;
    if (o.okat == 0)
        return;
    acol = LevelColor(o.okat);
    if (acol == 0)
        return;
    // The hidden-level test comes first, so highlighting does not bring up an object whose level
    // is switched off.
    if (Mode == 2)
        acol = CurrentView ? CurrentView->Hilite_Pen : hil_pen1;
    ActMode = Mode;
    DrawLabel();
    SetPolyFillMode_(1);
    WalkParts(true, [this](int32_t) { DrawPart(); });
}

// A node is an edge and supplies its start point; close adds the end of the last edge with
// geometry 0. A square of four edges thus gives five points, the fifth equal to the first. Body is
// refilled for the next part, so Part must not keep references into it.
template <class F> void TFytGds::WalkParts(bool Marks, F&& Part) {
    Body.clear();
    const std::vector<TUzelM>& uz = FObj->uzM();
    int32_t konec = 0, base = 0;
    const auto bod = [&](int32_t n) -> TBod {
        TBod b;
        TSezRec* r = FObj->msez.Rec(n);
        if (!r)
            return b;
        b.P = BodOf(*r);
        // The first visit to a point in a pass keeps its symbol positive and sets the mark, later
        // visits get it negated: symbol 5 comes as 5, then as -5, which is not drawn. This also
        // covers the repeated first point of a closed part.
        if (PltZnb && Marks && r->znb != 0) {
            b.znb = int16_t((r->stat & DrawnMark) ? -r->znb : r->znb);
            r->stat |= DrawnMark;
        } else if (PltZnb)
            b.znb = r->znb;
        return b;
    };
    const auto close = [&] {
        if (Body.empty())
            return;
        TBod b = bod(konec);
        b.geo = 0;
        Body.push_back(b);
        Part(base);
        Body.clear();
    };
    for (size_t k = 0; k < uz.size(); ++k) {
        const TUzelM& u = uz[k];
        if (u.indspo < 0) {
            close();
            continue;
        }
        const TSpoj* sp = u.xxx == 0 ? FObj->mSpo.Spoj(u.indspo) : nullptr;
        if (!sp)
            continue;
        if (Body.empty())
            base = int32_t(k);
        int8_t geometrie = int8_t(u.geo & 0x0F);
        if (u.geo & GeoZaporny)
            geometrie = int8_t(-geometrie);
        otocil = u.geo & GeoOtoceny;
        TBod b = bod(FObj->StartBod(u));
        b.geo = geometrie;
        b.stc = u.stc;
        if (Marks) {
            // An edge drawn already gets a negative code: its points stay in the part, but it is
            // not stroked. Code 0 sets no mark, so another object can still draw that edge.
            uint8_t& atr = FObj->mSpo.MarkSpoj(u.indspo);
            if (atr & DrawnMark)
                b.geo = int8_t(-std::abs(b.geo));
            else if (b.geo > 0)
                atr |= DrawnMark;
        }
        Body.push_back(b);
        konec = FObj->KonecBod(u);
        // Code 4 is a circle by centre: the next node is no edge but the radius, passed on as the
        // X of an extra point, so 12500 becomes 12.5.
        if ((u.geo & 0x0F) == 4 && k + 1 < uz.size()) {
            TBod r;
            r.P = {uz[k + 1].indspo * 0.001, 0};
            Body.push_back(r);
            ++k;
        }
    }
    close();
}

// One part of an object: its boundary pieces by geometry code, then its point symbols.
void TFytGds::DrawPart() {
    const size_t n = Body.size();
    Dhd.PenC = acol;
    Dhd.xxxx = 0;
    Dhd.BruC = 1;
    Dhd.BruS = 1;
    Styl.Apply(Body[0].stc, SilTypM);
    Dhd.PenS = Styl.PenS;
    Dhd.PenW = Styl.PenW;
    Start = true;
    Kresli = false;
    // active: a line was started and not yet finished. open: that line still needs a stroke to the
    // next point. After an arc active stays true while open is false, since the arc has already
    // reached its end point.
    bool open = false, active = false;
    int32_t first = -1;
    // Closed when both ends meet within 0.001. Four points are the least: a triangle with its
    // first point repeated.
    Plosny = n >= 4 && std::hypot(Body[0].P.X - Body[n - 1].P.X, Body[0].P.Y - Body[n - 1].P.Y) < 0.001;
    const auto restart = [&](const TDPoint& p) {
        if (active)
            PrFinishLine_();
        PrStartLine_(p, Dhd, 0, 1);
        active = true;
    };
    const auto finish = [&] {
        if (active)
            PrFinishLine_();
        active = false;
    };
    for (size_t i = 0; i < n; ++i) {
        const TBod& b = Body[i];
        ZmenaSTC = Styl.Apply(b.stc, SilTypM);
        // Kept apart because pending clears ZmenaSTC, while the branches must still know
        // afterwards that a new line has to start.
        const bool changed = ZmenaSTC;
        const auto pending = [&] {
            if (ZmenaSTC) {
                Dhd.PenS = Styl.PenS;
                Dhd.PenW = Styl.PenW;
                ZmenaSTC = false;
            }
        };
        Kresli = b.geo >= 1;
        if (first < 0 && b.znb > 0)
            first = int32_t(i);
        const int32_t g = std::abs(int32_t(b.geo));
        if (g == 0 || g == 1 || g == 5) {
            if (Start) {
                pending();
                if (Kresli) {
                    restart(b.P);
                    Start = false;
                    open = true;
                }
                continue;
            }
            // This stroke belongs to the previous edge, so it comes before pending takes over the
            // new pen.
            if (open)
                PrLineTo_(b.P);
            pending();
            if (Kresli) {
                if (!open || changed)
                    restart(b.P);
                open = true;
            } else {
                finish();
                Start = true;
                open = false;
            }
        } else if (g == 2 && i + 2 < n) {
            // Code 2 is an arc through this point, the next one and the one after it.
            pending();
            if (Kresli) {
                if (!Start && open)
                    PrLineTo_(b.P);
                if (Start || !open || changed)
                    restart(b.P);
                Start = false;
                open = false;
                PrArcTo_(Body[i + 1].P, Body[i + 2].P);
            } else if (!Start) {
                if (open)
                    PrLineTo_(b.P);
                finish();
                Start = true;
                open = false;
            }
            // The middle point is passed over, so its symbol is checked here; the third point is
            // left to the next round as the start of what follows.
            ++i;
            if (first < 0 && Body[i].znb > 0)
                first = int32_t(i);
        } else if (g == 3) {
            if (Kresli && i + 2 < n) {
                try {
                    int32_t status = 0;
                    // Three points without a centre raise the exception before anything is drawn,
                    // and the circle is left out.
                    StredKr3B(b.P, Body[i + 1].P, Body[i + 2].P, status, rk, Sk);
                    finish();
                    PrCircle(Sk, Dhd, 0, 1, std::fabs(rk));
                } catch (const EStredKr3B&) {
                }
            }
            break;
        } else if (g == 4) {
            if (Kresli && i + 1 < n) {
                finish();
                PrCircle(b.P, Dhd, 0, 1, Body[i + 1].P.X);
            }
            break;
        }
    }
    finish();
    FlushCash();
    if (DelatTecky)
        for (size_t i = 0; i < n; ++i) {
            Tecky.push_back(Body[i].P);
            // After the centre comes the radius entry, which is no place on the map.
            if (std::abs(int32_t(Body[i].geo)) == 4)
                break;
        }
    if (first >= 0)
        QueuePartSymbols(first);
}

void TFytGds::QueuePartSymbols(int32_t first) {
    Styl.LastStc = 255;
    Dhd.PenS = 0;
    Dhd.PenW = 0;
    Dhd.BruC = 0;
    Dhd.BruS = 0;
    SetCanProperties(Dhd, 0);
    std::vector<TDPoint> pts;
    for (const TBod& b : Body)
        pts.push_back(b.P);
    const TDRect box = WorkRect();
    for (size_t j = size_t(first); j < Body.size(); ++j) {
        const TBod& b = Body[j];
        const TZnakZnx* z = b.znb > 0 ? ZnakVeSlotu(FObj->IndZnx, 1, uint8_t(b.znb)) : nullptr;
        if (!z || !DPointInDRectTol(b.P, box, 2))
            continue;
        // At 1:1000 a vel1 of 20 gives 20 * 5e-5 * 1000 = 1, the radius of the clear disc. A
        // symbol that has a size waits in ZnS if the view scale is above 0.0005; otherwise it is
        // drawn at once, without a disc.
        const double size = z->vel1 * 5e-5 * GdsScale();
        // With hodn 1 the symbol turns with the boundary at its point; otherwise the view's
        // rotation is taken back.
        const double rot = z->hodn == 1 ? GreVertexRotation(pts, j, Plosny) * StupneZRad : -ViewRotDeg();
        if (size != 0 && CurrentView && CurrentView->FQScale > 0.0005)
            ZnS.push_back({b.P, rot, size, acol, uint8_t(b.znb)});
        else
            DrawShape(z->Jmeno(), b.P, rot);
    }
}

void TFytGds::DrawShape(const std::string& Name, const TDPoint& P, double RotDeg) {
    TShxObj* f = const_cast<TShxObj*>(FytShx(*FObj));
    if (!f || !CurrentView || !CurrentView->WCan)
        return;
    std::string name = Name;
    name.erase(0, name.find_first_not_of(' '));
    name.erase(name.find_last_not_of(' ') + 1);
    const platform::TPoint s = ToScr(P);
    f->ShxKresli(*CurrentView->WCan, name, s.X, s.Y, MerFaktor, RotDeg);
}

// The queued symbols, each on a clear disc over the boundaries.
void TFytGds::DrawQueued() {
    for (const TZnak& z : ZnS) {
        const TZnakZnx* e = ZnakVeSlotu(FObj->IndZnx, 1, z.znb);
        if (!e)
            continue;
        // The disc is flushed before the pen for the shape is set, so that the symbol ends up on
        // top. Col was noted at queuing time, since acol now belongs to the last object.
        PrCircle(z.P, TDispHdr{0, 0, 0, 0, 0, 0}, 0, 1, z.Size);
        FlushCash();
        Dhd.PenC = z.Col;
        Dhd.BruC = 0;
        Dhd.BruS = 1;
        SetCanProperties(Dhd, 0);
        DrawShape(e->Jmeno(), z.P, z.Rot);
    }
    ZnS.clear();
}

void TFytGds::DrawLabel() {
    const TObjekt& o = FObj->Objekt;
    if (o.opopis & 0x80)
        return;
    // The offset counts in tens: an ory of 25 moves the number by 250, which is 0.25 after
    // scaling. The symbol stays at the definition point.
    const int32_t ly = o.ydef + o.ory * 10, lx = o.xdef + o.orx * 10;
    const bool label = o.opopis != 0 && InOkno(ly, lx);
    const std::string_view name = ZnackaKultury(o.okul);
    bool symbol = PltZnKul && InOkno(o.ydef, o.xdef);
    // On level -4 an empty name leaves symbol true: nothing is drawn for it, as the last test
    // looks at the name again, but fc of the number becomes 0x90.
    if ((o.okul == 13 && o.ovnit != 0) || (o.okat != -4 && name.empty()))
        symbol = false;
    if (!label && !symbol)
        return;
    Dhd = DefaultDispHdr;
    Dhd.PenC = o.opopis == 3 && acol != 0 ? LvlColorGlob().PopisColor3 : acol;
    Styl.LastStc = 255;
    SetCanProperties(Dhd, 0);
    if (label && PltCparc)
        if (TGdsResFont* lib = GdsFontLib()) {
            TGdsTxParam t;
            t.fn = 201;
            // 1.6 at 1:1000 and 3.2 at 1:2000, so the number keeps its size on paper.
            t.mx = t.my = LabelSize * GdsScale() * 0.001;
            t.dhdr = Dhd;
            t.fc = symbol ? 0x90 : 0x50;
            lib->GdsTextMP(this, t, {lx * 0.001, ly * 0.001}, ParcelLabel(o.ocisl), 0);
        }
    if (symbol && !name.empty())
        DrawShape(std::string(name), {o.xdef * 0.001, o.ydef * 0.001}, -ViewRotDeg());
}

// Search

int32_t TFytGds::FindNearest(const TDPoint& P, uint16_t aPar, double aDist, const TShiftState&) {
    const TDPoint p = StartLayerSearch(*this, P, aPar, aDist);
    otocil = false;
    THledGlob& hled = Disp().HledGlob;
    HledLimL = GreFileLim(DRectAroundPtR(p, std::fabs(aDist)));
    const TGreLevelsHold hold;
    SetDrawParam(0);
    FObj->StartObjekty(HledLimL, false);
    bool any = false;
    while (FObj->NextObjekt()) {
        any = true;
        InPolyl(hled.HledRecG, bl, *BlObj);
    }
    // -1 means that no object met the search square; otherwise the count may still be 0.
    return any ? BlObj->nBlizObj : -1;
}

bool TFytGds::InPolyl(THledRec& X, TBlizObj& Bl, TBlizkeGds& Finder) {
    const TObjekt& o = FObj->Objekt;
    const int32_t before = Finder.nBlizObj;
    if (o.okat == 0 || LevelColor(o.okat) == 0)
        return false;
    Bl.o.Data.IDO4 = FObj->ObjIndex();
    // Symbols play no part in the hit test, so PltZnb is off while the parts are built. The marks
    // are not used either: an edge shared by two parcels can be hit for both.
    const bool znb = PltZnb;
    PltZnb = false;
    WalkParts(false, [&](int32_t base) { HitPart(base, X, Bl, Finder); });
    PltZnb = znb;
    return Finder.nBlizObj > before;
}

void TFytGds::HitPart(int32_t base, THledRec& X, TBlizObj& Bl, TBlizkeGds& Finder) {
    const int32_t n = int32_t(Body.size());
    // The position goes out in two halves, base + i and X.iv, which SelObjVertData adds up again
    // to find the node.
    const auto take = [&](int32_t i) {
        Bl.o.Data.SetIPoz(base + i);
        Bl.o.Data.SetIVert(X.iv);
        Finder.AddBlizObj(Bl, X);
    };
    for (int32_t i = 0; i < n; ++i) {
        const TBod& b = Body[size_t(i)];
        const bool kresli = b.geo >= 1;
        const int32_t g = std::abs(int32_t(b.geo));
        // Without marks a negative code comes from the drawing itself; such an edge gives no
        // candidate.
        if (!kresli || g > 5)
            continue;
        if ((g == 0 || g == 1 || g == 5) && i + 1 < n) {
            if (SnapLine(0, b.P, Body[size_t(i + 1)].P, X, Bl, {}))
                take(i);
        } else if (g == 2 && i + 2 < n) {
            if (SnapKr3B(0, b.P, Body[size_t(i + 1)].P, Body[size_t(i + 2)].P, X, Bl, true) && X.ia < 3)
                take(i);
            ++i;
        } else if (g == 3 && i + 2 < n) {
            if (SnapKr3B(0, b.P, Body[size_t(i + 1)].P, Body[size_t(i + 2)].P, X, Bl, false))
                take(i);
            return;
        } else if (g == 4 && i + 1 < n) {
            if (SnapKrSR(0, b.P, Body[size_t(i + 1)].P.X, X, Bl))
                take(i);
            // What follows is the radius and an empty end point, not edges.
            return;
        }
    }
}

void TFytGds::InPolyl_ID(int32_t IdEl, THledRec& X, TBlizObj& Bl, TBlizkeGds* aBlObj, const TShiftState&) {
    if (aBlObj && !(FBRO && FBRO->Destroying()) && FObj->GotoObjekt(IdEl))
        InPolyl(X, Bl, *aBlObj);
}

TEntita* TFytGds::GetSelObj(const TObjSelect& oi) {
    // There are no entity objects here; selecting means making the object the reader's current
    // one.
    FObj->GotoObjekt(int32_t(oi.Data.IDO4));
    return nullptr;
}

int32_t TFytGds::CompSelObj(const TObjSelect& o1, const TObjSelect& o2) {
    return CompareObjectNumbers(o1, o2);
}

// The point of the picked boundary piece: the start of its node, at the last node the end.
void TFytGds::SelObjVertData(const TBlizObj& b, const THledRec&, TSelObjVert_2& Value, TGDSource* Dest) {
    if (b.o.Source != GdsHandle() || !FObj->GotoObjekt(int32_t(b.o.Data.IDO4)))
        return;
    const std::vector<TUzelM>& uz = FObj->uzM();
    const int32_t c = int32_t(uz.size());
    // A one-part object of four edges has five nodes, the last being the end record. iPoz 3 with
    // iVert 1 gives 4, so node 3 is taken with its end point.
    int32_t a = b.o.Data.iPoz() + b.o.Data.iVert();
    const bool last = a + 1 >= c;
    if (last)
        a = a - 1;
    if (a < 0 || a >= c || uz[size_t(a)].indspo < 0)
        return;
    const TSezRec* r = FObj->msez.Rec(last ? FObj->KonecBod(uz[size_t(a)]) : FObj->StartBod(uz[size_t(a)]));
    if (!r)
        return;
    Value = TSelObjVert_2{};
    Value.exN.cbN = TCisloBoduKM::Of(r->CbN);
    Value.XY = DPToRef(BodOf(*r));
    Value.exN.KK.K_O = int8_t(r->B.tp);
    Value.exN.batr = r->B.atrb;
    Value.XYpol = {UndefCoord, UndefCoord};
    Value.Zpol = UndefCoord;
    Value.StatQ = 6;
    // A height of 0 counts as no height, and StatQ stays 6.
    if (r->B.Zs != 0) {
        Value.StatQ = 14;
        Value.Z = r->B.Zs * 0.001;
    }
    if (Dest)
        Dest->TestSelVert(this, Value);
}

std::string TFytGds::SelObjInfo(const TObjSelect& oi) {
    const std::string b = TGDSource::SelObjInfo(oi);
    if (!FObj->GotoObjekt(int32_t(oi.Data.IDO4)))
        return b;
    const TObjekt& o = FObj->Objekt;
    std::string m;
    // Lengths are stored in hundredths and areas in tenths: 12345 shows as L=123.45 or P=1234.50.
    if (o.ovym != 0 && o.otyp == 1)
        m = platform::Format("L=%0.2f", {o.ovym * 0.01});
    else if (o.ovym != 0 && o.otyp == 2)
        m = platform::Format("P=%0.2f", {o.ovym * 0.1});
    return platform::Format("%s : %s %s", {b, FObj->TiskObjektu(), m});
}

void TFytGds::SelObjList(const TObjSelect& oi, std::vector<std::string>& ss) {
    if (!FObj->GotoObjekt(int32_t(oi.Data.IDO4)))
        return;
    ss.push_back(FObj->TiskObjektu());
    FObj->ObjToStrings(ss, oi.Data.P[0], true, false);
}

void TFytGds::DrawSelObj(const TObjSelect& oi, uint16_t Mode) {
    if (!(FBRO && FBRO->Destroying()) && FObj->GotoObjekt(int32_t(oi.Data.IDO4)))
        RedrawElemMode(nullptr, Mode, false);
}

void TFytGds::RedrawElemMode(TEntita*, uint16_t mode, bool) {
    // Works on the reader's current object, not on the entity passed in. The marks must go first,
    // or edges drawn in the last pass would be left out.
    RedrawGreInViews(*this, [&] {
        LimOkna = GreFileLim(WorkRect());
        FObj->mSpo.NulujAtrMal();
        FObj->msez.NulujAtrBod(63);
        Styl.LastStc = 255;
        otocil = false;
        ZnS.clear();
        DrawObject(mode);
        ZnS.clear();
        FlushCash();
    });
}

void TFytGds::RedrawElemMode_ID(int32_t ID, uint16_t mode, bool doBMP) {
    if (!(FBRO && FBRO->Destroying()) && FObj->GotoObjekt(ID))
        RedrawElemMode(nullptr, mode, doBMP);
}

TDRect TFytGds::GetExtents() {
    TDRect r;
    InitDRectEmpty(r);
    const tLimita& l = FObj->hZak.lim;
    // Limits the wrong way round give the empty rectangle and are not transformed.
    if (l.lmin.xb > l.lmax.xb || l.lmin.yb > l.lmax.yb)
        return r;
    return TransformDRect(TrKlic(), {l.lmin.xb * 0.001, l.lmin.yb * 0.001, l.lmax.xb * 0.001, l.lmax.yb * 0.001});
}

} // namespace tarvo
