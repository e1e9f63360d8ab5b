// Searching a DGN drawing source: the elements nearest to a point and their snap candidates, the
// direction and origin of an element, and the search by text or cell name.
#include "dgn/source/DgnGds.h"

#include "dgn/model/DgnObjN.h"
#include "dgn/v7/DgnObjN_Encoding.h"
#include "display/DGBroker_Blizke.h"
#include "display/DGBroker_View.h"
#include "display/DgContext.h"
#include "display/DgData_DbList.h" // TGdsDbLink
#include "display/DgData_SelDef.h"
#include "display/GdsResFont.h"
#include "foundation/DStream_RecFile.h" // TObjSelectFile
#include "foundation/DSysUtil_Numbers.h" // NormAngle
#include "foundation/DSysUtil_Text.h"    // SplitUpperList, MatchMask
#include "foundation/SIGLIB_CodePage.h" // AnsiToUtf8
#include "foundation/SIGLIB_Transf.h"
#include "platform/Utf8.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace tarvo {

namespace {

constexpr double Pi = std::numbers::pi;
constexpr double ShrCellDistFactor = 3;   // shared cells are found this much farther away
constexpr double CellVertexDist = 0.0001; // a cell origin hit ranks before the cell's components
// Axes that differ by no more than this count as a circle, where the angle and the ellipse
// parameter agree, so the arc case of SnapElem skips the conversion.
constexpr double AxesEqualTol = 0.0005;

// A type number above 100 marks the 3D form of the 2D type 100 lower, so 102 is tested beside 2.
// The 3D forms hold longer coordinates at other offsets.
bool IsCell(int32_t t) {
    return t == 2 || t == 102;
}
bool IsComplexHdr(int32_t t) {
    return t == 12 || t == 14 || t == 112 || t == 114;
}
bool IsText(int32_t t) {
    return t == 17 || t == 117;
}

// The 64-bit value of a selection record behind its component index.
void SetValue64(TObjIdent2& d, int64_t v) {
    StoreAt<int64_t, TObjIdent2::VariantAt + 4>(d, v);
}

// Restores a value when the scope ends, also by an exception.
template <class T> class TKeep {
public:
    explicit TKeep(T& v) : FRef(v), FOld(v) {}
    ~TKeep() { FRef = FOld; }
    TKeep(const TKeep&) = delete;
    TKeep& operator=(const TKeep&) = delete;

private:
    T& FRef;
    T FOld;
};

// The parameter of an ellipse of axes a and b at the circular angle ang.
double EllipseParam(double ang, double a, double b) {
    // A point at parameter t is (a cos t, b sin t), so the tangent of t is a sin(ang) / (b
    // cos(ang)). With a = 2, b = 1 and ang = 45 degrees the result is about 63.4 degrees. The
    // result lies between -Pi and Pi, so a difference of two results may need a full turn added.
    return std::atan2(a * std::sin(ang), b * std::cos(ang));
}

} // namespace

double TGdsDgn::Rdiv() const {
    return FTrObj ? FTrObj->rRec().Rdiv : 1;
}

// Fills the shared buffer DPW with world coordinates and returns how many are valid; the next call
// overwrites them. The count stored at byte 36 is not taken at its word: it is cut to Max, to the
// buffer and to the room in the record. A 2D record of 70 bytes gives at most (70 - 38) / 8 = 4
// vertices. A record too short for the count gives 0.
int32_t TGdsDgn::ElemVertices(const TDgnElement& El, int32_t Max) {
    const TDgnRaw R(El);
    if (!R.Has(36, 2))
        return 0;
    const bool d3 = El.ElTyp > 100;
    const int32_t step = d3 ? 12 : 8;
    const int32_t n = std::min<int32_t>({R.W(36), Max, static_cast<int32_t>(DPW.size()), (R.Len() - 38) / step});
    for (int32_t i = 0; i < n; ++i)
        DPW[static_cast<size_t>(i)] =
            d3 ? FObjLpToWorld3D(R.LP3(38 + step * i)) : FObjLpToWorld(R.LP(38 + step * i));
    return std::max(n, 0);
}

bool TGdsDgn::TextFrame(const TDgnElement& El, TRectRam& Frame) {
    TGdsResFont* lib = GdsFontLib();
    const TDgnRaw R(El);
    const bool d3 = El.ElTyp == 117;
    if (!PltPopis || !lib || !R.Has(36, d3 ? 38 : 22))
        return false;
    const double txtMult = FTrObj ? FTrObj->TxtMult : 1;
    TGdsTxParam tx;
    tx.fn = R.B(36);
    tx.fc = R.B(37);
    tx.mx = R.I(38) * txtMult * ShrCelScX;
    tx.my = R.I(42) * txtMult * ShrCelScY;
    // A stored size of zero becomes a tiny one, so the font code gets no text of exactly zero
    // width or height.
    if (tx.mx == 0)
        tx.mx = 1e-7;
    if (tx.my == 0)
        tx.my = 1e-7;
    tx.ExtMez = El.CharSpace * txtMult;
    double angle = 0;
    if (d3) {
        std::array<double, 9> m;
        angle = DgnQuatToMatrix({R.Stored(46), R.Stored(50), R.Stored(54), R.Stored(58)}, m);
    } else {
        angle = DgnAngleToRad(R.Stored(46));
    }
    // The view rotation is taken off unless the flag bit is set, in which case the stored angle
    // stands. The view is tested here because the return for a missing view comes only further
    // down.
    if (!(R.B(33) & 0x10) && CurrentView)
        angle -= CurrentView->FRotation;
    const TDPoint p = d3 ? FObjLpToWorld3D(R.LP3(62)) : FObjLpToWorld(R.LP(50));
    const std::string text = FObjGetElemText(const_cast<TDgnElement*>(&El));
    if (text.empty() || !CurrentView)
        return false;
    // The frame of the family that draws the text (GdsText), through the view it is drawn in.
    Frame = lib->GdsTextRam(this, tx, p, text, angle);
    return true;
}

// Tests one simple element against the current search and adds a hit to Finder. The caller must
// have put the identity of the element into Bl, since take stores Bl as it stands. Records too
// short for their type are passed over. Cell headers contribute just their origin here; their
// components are the work of SnapCell.
void TGdsDgn::SnapElem(const TDgnElement& El, THledRec& X, TBlizObj& Bl, TBlizkeGds& Finder,
                       const TShiftState& esh) {
    const TDgnRaw R(El);
    const auto take = [&] { Finder.AddBlizObj(Bl, X); };
    // Takes two offsets because the 3D record places the same point elsewhere: the second point of
    // a line is at 44 in 2D and at 48 in 3D.
    const auto pt = [&](int32_t ofs2, int32_t ofs3) {
        return El.ElTyp > 100 ? FObjLpToWorld3D(R.LP3(ofs3)) : FObjLpToWorld(R.LP(ofs2));
    };
    THledGlob& hled = Disp().HledGlob;
    switch (El.ElTyp) {
    case 2:
    case 102:
        if (R.Has(El.ElTyp == 2 ? 84 : 112, El.ElTyp == 2 ? 8 : 12) && SnapPoint(0, pt(84, 112), X, Bl))
            take();
        break;
    case 3:
    case 103:
        if (R.Has(36, El.ElTyp == 3 ? 16 : 24) && SnapLine(0, pt(36, 36), pt(44, 48), X, Bl, esh))
            take();
        break;
    case 4:
    case 6:
    case 22:
    case 104:
    case 106: {
        const int32_t n = ElemVertices(El, DgnMaxElemBytes);
        // The search kind is global state that the next lines may change for this element alone.
        // The keeper must live until SnapLineString has run, and it puts the old kind back at the
        // end of the case.
        TKeep<uint16_t> kind(hled.HledPar);
        if (El.ElTyp == 22 && El.ElHole && hled.HledPar != 0)
            hled.HledPar = HledVrchol; // disjoint points are snapped at their points
        if (n > 0 && SnapLineString(0, DPW.data(), n, X, Bl))
            take();
        break;
    }
    case 11: {
        const int32_t n = ElemVertices(El, DgnMaxElemBytes);
        // The first two and the last two vertices are not snapped: 7 stored vertices leave 3,
        // starting with the third. GetElemOrigin also takes the third vertex of this type as the
        // origin.
        if (n > 4 && SnapLineString(0, DPW.data() + 2, n - 4, X, Bl))
            take();
        break;
    }
    case 15:
    case 115: {
        const bool d3 = El.ElTyp == 115;
        if (!R.Has(36, d3 ? 56 : 36))
            break;
        double rot = 0;
        if (d3) {
            std::array<double, 9> m;
            rot = DgnQuatToMatrix({R.Stored(52), R.Stored(56), R.Stored(60), R.Stored(64)}, m);
        } else {
            rot = DgnAngleToRad(R.Stored(52));
        }
        const double sx = d3 ? ShrCelScX : 1, sy = d3 ? ShrCelScY : 1;
        const TDPoint c = d3 ? FObjDpToWorld3D(R.DP3(68)) : FObjDpToWorld(R.DP(56));
        // The stored rotation changes sign and is shifted by three quarters of a turn, then
        // brought into range by NormAngle: a rotation of Pi/2 becomes Pi. SmerBlizkyBod converts
        // cell and text rotations in the same way.
        if (SnapEllipse(0, c, R.D(36) * sx * Rdiv(), R.D(44) * sy * Rdiv(), NormAngle(3 * Pi / 2 - rot), X, Bl))
            take();
        break;
    }
    case 16:
    case 116: {
        const bool d3 = El.ElTyp == 116;
        if (!R.Has(36, d3 ? 64 : 44))
            break;
        const TDPoint c = d3 ? FObjDpToWorld3D(R.DP3(76)) : FObjDpToWorld(R.DP(64));
        const double a = R.D(44) * Rdiv(), b = R.D(52) * Rdiv();
        double start = DgnAngleToRad(R.Stored(36));
        double sweep = DgnAngleToRad(R.Stored(40));
        double rot = 0;
        if (d3) {
            std::array<double, 9> m;
            rot = DgnQuatToMatrix({R.Stored(60), R.Stored(64), R.Stored(68), R.Stored(72)}, m);
            // A negative last diagonal term of the rotation matrix means that the plane of the arc
            // is turned over. Seen from above, the arc then runs the other way, so both start and
            // sweep change sign.
            if (m[8] < 0) {
                start = -start;
                sweep = -sweep;
            }
        } else {
            rot = DgnAngleToRad(R.Stored(60));
        }
        // SnapElArc is given ellipse parameters, while the record holds circular angles. A full
        // sweep must stay out of this: its start and end have the same parameter, and the
        // difference would shrink the sweep to about zero.
        if (std::fabs(a - b) > AxesEqualTol && std::fabs(sweep) < 2 * Pi) {
            const double s = EllipseParam(start, a, b);
            double e = EllipseParam(start + sweep, a, b) - s;
            // Puts the difference back on the side of the stored sweep. With a = 2, b = 1, start
            // 135 and sweep 90 degrees, the parameters are about 116.6 and -116.6; their
            // difference of -233.1 becomes 126.9 after adding a full turn.
            if (sweep > 0 && e < 0)
                e += 2 * Pi;
            else if (sweep < 0 && e > 0)
                e -= 2 * Pi;
            start = s;
            sweep = e;
        }
        if (SnapElArc(0, c, a, b, NormAngle(3 * Pi / 2 - rot), NormAngle(2 * Pi - start), -sweep, X, Bl) &&
            (X.BlizVrch || X.aHledPar != HledStred)) {
            // The value found by the arc search travels with the candidate, so it must be stored
            // before take. Callers clear it for the next component.
            SetValue64(Bl.o.Data, X.iv);
            take();
        }
        break;
    }
    case 17:
    case 117: {
        TRectRam frame;
        if (TextFrame(El, frame) && SnapText(0, frame, R.B(37), X, Bl))
            take();
        break;
    }
    case 36: {
        if (!R.Has(55, 2))
            break;
        // The byte at 55 counts 8-byte entries that lie before the points, and the points are 16
        // bytes apart. With 2 entries the first point is at 124 and the second at 140. Reading
        // stops at the first point that does not fit in the record.
        const int32_t first = 108 + 8 * R.B(55);
        int32_t n = 0;
        for (; n < R.B(56) && n < static_cast<int32_t>(DPW.size()) && R.Has(first + 16 * n, 8); ++n)
            DPW[static_cast<size_t>(n)] = FObjXYToWorld(R.LP(first + 16 * n));
        if (n > 0 && SnapLineString(0, DPW.data(), n, X, Bl))
            take();
        break;
    }
    default:
        break;
    }
}

// Tells whether the filters of the search rule the element out; one failed filter is enough. The
// linkages are asked of the model rather than of El, so El should be the model's current element,
// as it is in FindNearest.
bool TGdsDgn::SearchSkips(const TDgnElement& El) const {
    if (FObj->JeSelDef && !InSelDef_(El))
        return true;
    if (FeatMode >= 3 && !(El.FeatRec.Stat & 1))
        return true;
    const THledGlob& hled = Disp().HledGlob;
    if (hled.JenTexty && !IsText(El.ElTyp))
        return true;
    if (hled.JenDbLink) {
        TGdsDbLink* link = DbLink();
        if (El.nAttrN == 0 || !link)
            return true;
        bool any = false;
        for (int32_t i = 0; i < El.nAttrN && !any; ++i)
            any = link->TestEntNum(FObj->GetDbLink(i).Entity);
        return !any;
    }
    return false;
}

// Collects the hits of one cell in a finder of its own, then hands them to BlObj together or
// reduces them to a single hit on the cell. FCellFinder and FCompElem exist only while FindNearest
// runs, so this must not be called outside it.
void TGdsDgn::SnapCell(TDgnElement& Cell, THledRec& X, TBlizObj& Bl, const TShiftState& esh) {
    TBlizkeGds& own = *FCellFinder;
    own.Clear();
    const bool snappable = PltZnb || Cell.CellTyp == 6;
    const int32_t hdr = Cell.El_Ind;
    const TDgnRaw R(Cell);
    const bool d3 = Cell.ElTyp == 102;
    const TDPoint origin = !R.Has(d3 ? 112 : 84, d3 ? 12 : 8) ? UndefDPoint
                           : d3                              ? FObjLpToWorld3D(R.LP3(112))
                                                             : FObjLpToWorld(R.LP(84));
    if (snappable && !IsUndefDPoint(origin) && SnapPoint(0, origin, X, Bl)) {
        X.dist = CellVertexDist;
        Bl.d_o = static_cast<float>(CellVertexDist);
        own.AddBlizObj(Bl, X);
    }
    // The components follow the header; they are read here and not met again by the walk.
    TDgnElement& c = *FCompElem;
    for (int32_t i = hdr + 1; i <= FObj->CountRec(); ++i) {
        // The header's own count is not used: the first element without the component flag, or one
        // that cannot be read, ends the cell.
        if (!FObj->GetElement(i, c) || !c.ElKom)
            break;
        if (!snappable)
            continue;
        // The identity is written anew for each component: IDO4 names the cell header and the
        // second index the component. The 64-bit value is cleared because an arc met earlier may
        // have left its own there.
        Bl.o.Data.IDO4 = hdr;
        Bl.o.Data.SetIPoz(i);
        SetValue64(Bl.o.Data, 0);
        SnapElem(c, X, Bl, own, esh);
    }
    if (own.nBlizObj == 0)
        return;
    if (Disp().HledGlob.HledPar != HledVztazny) {
        BlObj->ZaradBlizke(own);
        return;
    }
    // In this mode the cell counts as one object: whichever component was hit, a single candidate
    // at the cell origin with distance 0 is passed on. Entry 0 of the cell's finder exists,
    // because an empty finder has returned above.
    TBlizObj b = Bl;
    b.o.Data.IDO4 = hdr;
    b.o.Data.SetIPoz(hdr);
    SetValue64(b.o.Data, 0);
    b.o.Data.P[0] = DPToRef(origin);
    b.o.Data.P[1] = UndefDPoint;
    b.o.Data.KK = {8, 0};
    b.d_o = 0;
    THledRec x = own.HledBliz[0];
    x.dist = 0;
    BlObj->AddBlizObj(b, x);
}

void TGdsDgn::SnapFound(TDgnElement& El, THledRec& X, TBlizObj& Bl, const TShiftState& esh) {
    Bl.o.Data.IDO4 = El.El_Ind;
    Bl.o.Data.SetIPoz(El.El_Ind);
    SetValue64(Bl.o.Data, 0);
    if (IsCell(El.ElTyp)) {
        SnapCell(El, X, Bl, esh);
    } else if (IsComplexHdr(El.ElTyp)) {
        const TDgnRaw R(El);
        // A complex header stores its number of components at byte 38. Header 10 with count 3
        // covers elements 11 to 13; the test against CountRec stops a count that runs past the end
        // of the model.
        const int32_t n = R.Has(38, 2) ? R.W(38) : 0;
        TDgnElement& c = *FCompElem;
        for (int32_t i = El.El_Ind + 1; i <= El.El_Ind + n && i <= FObj->CountRec(); ++i) {
            if (!FObj->GetElement(i, c))
                break;
            Bl.o.Data.IDO4 = El.El_Ind;
            Bl.o.Data.SetIPoz(i);
            SetValue64(Bl.o.Data, 0);
            SnapElem(c, X, Bl, *BlObj, esh);
        }
    } else if (El.ElTyp == 35) {
        THledGlob& hled = Disp().HledGlob;
        // The wider distance holds for this one element: a search distance of 2 becomes 6, and the
        // keeper restores 2 before the next element is tested.
        TKeep<double> dist(hled.HledDist);
        hled.HledDist *= ShrCellDistFactor;
        const TDgnRaw R(El);
        if (R.Has(148, 8) && SnapPoint(0, FObjLpToWorld(R.LP(148)), X, Bl))
            BlObj->AddBlizObj(Bl, X);
    } else {
        SnapElem(El, X, Bl, *BlObj, esh);
    }
}

// Brings P into the source's own coordinates, walks the elements around it and returns the number
// of candidates left in BlObj, dropping those of an earlier search. The global search settings
// stay changed afterwards. The sign of aDist reaches SetHled, while the search rectangle uses its
// absolute value.
int32_t TGdsDgn::FindNearest(const TDPoint& P, uint16_t aPar, double aDist, const TShiftState& esh) {
    const TDPoint p = TransformDP(TrKlicInv, P);
    BlObj->Clear();
    bl = TBlizObj{};
    bl.o.Source = GdsHandle();
    THledGlob& hled = Disp().HledGlob;
    hled.HledPar = aPar;
    hled.SetHled(p, aDist);
    FCellFinder = std::make_unique<TBlizkeGds>();
    FCompElem = std::make_unique<TDgnElement>();
    StartElem(DRectAroundPtR(p, std::fabs(aDist)));
    TDgnElement& El = FObj->Elem;
    while (FObj->NextObjekt()) {
        if (El.ElKom || El.ElNoGraf || SearchSkips(El))
            continue;
        // El is the model's own element, so its index has to be saved before SnapFound reads other
        // elements.
        const int32_t ind = El.El_Ind;
        SnapFound(El, hled.HledRecG, bl, esh);
        // Reading components moved the model; the walk goes on after the element.
        if (El.El_Ind != ind)
            FObj->GetElement(ind, El);
    }
    FCompElem.reset();
    FCellFinder.reset();
    return BlObj->nBlizObj;
}

// Snaps one element by its index into the caller's finder. Just IDO4 is set here; the component
// index and the 64-bit value in Bl stay as the caller left them.
void TGdsDgn::InPolyl_ID(int32_t IdEl, THledRec& X, TBlizObj& Bl, TBlizkeGds* aBlObj, const TShiftState& esh) {
    auto el = std::make_unique<TDgnElement>();
    if (!aBlObj || !FObj->GetElement(IdEl, *el))
        return;
    Bl.o.Data.IDO4 = IdEl;
    SnapElem(*el, X, Bl, *aBlObj, esh);
}

// Gives the direction of the element at the selected point. P is set even when the result is
// false, whereas sm is written only on success. For vertex chains the edge comes from the first
// hit of the global finder, so the result belongs to the latest global search; without a hit, edge
// 0 is used.
bool TGdsDgn::SmerBlizkyBod(const TObjSelect& oi, TDPoint& P, double& sm) {
    P = oi.Data.P[0];
    const TBlizkeGds* glob = Disp().BlizkeGlob.get();
    const int32_t edge = glob && glob->nBlizObj > 0 ? std::max(glob->HledBliz[0].iHrany, 0) : 0;
    auto el = std::make_unique<TDgnElement>();
    if (!FObj->GetElement(static_cast<int32_t>(oi.Data.IDO4), *el))
        return false;
    // A complex header has no geometry of its own to take a direction from, so the component named
    // in the selection replaces it.
    if (IsComplexHdr(el->ElTyp) && !FObj->GetElement(oi.Data.iPoz(), *el))
        return false;
    const TDgnRaw R(*el);
    const auto pt = [&](int32_t ofs2, int32_t ofs3) {
        return el->ElTyp > 100 ? FObjLpToWorld3D(R.LP3(ofs3)) : FObjLpToWorld(R.LP(ofs2));
    };
    double a = 0;
    switch (el->ElTyp) {
    case 2: {
        if (!R.Has(68, 16))
            return false;
        std::array<double, 4> m;
        DgnTrans2DToReal({R.Stored(68), R.Stored(72), R.Stored(76), R.Stored(80)}, m, 1);
        double sx = 0, sy = 0, rot = 0;
        Matrix2DScaleRot(m, sx, sy, rot);
        a = 3 * Pi / 2 - rot;
        break;
    }
    case 3:
    case 103:
        if (!R.Has(36, el->ElTyp == 3 ? 16 : 24))
            return false;
        a = AzimuthDP(pt(36, 36), pt(44, 48));
        break;
    case 4:
    case 6:
    case 104:
    case 106: {
        const int32_t n = ElemVertices(*el, DgnMaxElemBytes);
        // An edge needs both its ends: with 5 vertices the edges 0 to 3 are valid.
        if (edge + 1 >= n)
            return false;
        a = AzimuthDP(DPW[static_cast<size_t>(edge)], DPW[static_cast<size_t>(edge + 1)]);
        break;
    }
    case 15:
    case 16:
    case 115:
    case 116: {
        const int32_t ofs = el->ElTyp == 15 ? 56 : el->ElTyp == 16 ? 64 : el->ElTyp == 115 ? 68 : 76;
        if (!R.Has(ofs, el->ElTyp > 100 ? 24 : 16))
            return false;
        const TDPoint c = el->ElTyp > 100 ? FObjDpToWorld3D(R.DP3(ofs)) : FObjDpToWorld(R.DP(ofs));
        // The direction from the centre to P, turned by three quarters of a turn, is perpendicular
        // to the radius. On a circle this is the tangent.
        a = AzimuthDP(DPToRef(c), P) + 3 * Pi / 2;
        break;
    }
    case 17:
        if (!R.Has(46, 4))
            return false;
        a = 3 * Pi / 2 - DgnAngleToRad(R.Stored(46));
        break;
    case 117: {
        if (!R.Has(46, 16))
            return false;
        std::array<double, 9> m;
        a = 3 * Pi / 2 - DgnQuatToMatrix({R.Stored(46), R.Stored(50), R.Stored(54), R.Stored(58)}, m);
        break;
    }
    default:
        return false;
    }
    sm = NormAngle(a);
    return true;
}

// Works on the model's current element, so callers must have read the wanted one first. Complex
// headers answer with the origin of their first component. The point is not yet passed through
// DPToRef, which the callers do; types without a case and short records give UndefDPoint.
TDPoint TGdsDgn::GetElemOrigin() {
    TDgnElement* el = &FObj->Elem;
    std::unique_ptr<TDgnElement> first;
    if (el->ElTyp == 12 || el->ElTyp == 14) {
        first = std::make_unique<TDgnElement>();
        if (!FObj->GetElement(el->El_Ind + 1, *first))
            return UndefDPoint;
        el = first.get();
    }
    const TDgnRaw R(*el);
    const auto at = [&](int32_t ofs) { return R.Has(ofs, 8) ? FObjLpToWorld(R.LP(ofs)) : UndefDPoint; };
    const auto at3 = [&](int32_t ofs) { return R.Has(ofs, 12) ? FObjLpToWorld3D(R.LP3(ofs)) : UndefDPoint; };
    switch (el->ElTyp) {
    case 2:
        return at(84);
    case 3:
    case 4:
    case 6:
    case 22:
        return at(el->ElTyp == 3 ? 36 : 38);
    case 11:
        return at(38 + 2 * 8);
    case 15:
        return R.Has(56, 16) ? FObjDpToWorld(R.DP(56)) : UndefDPoint;
    case 16:
        return R.Has(64, 16) ? FObjDpToWorld(R.DP(64)) : UndefDPoint;
    case 17:
        return at(50);
    case 35:
        return at(148);
    case 36:
        return R.Has(55, 1) ? at(108 + 8 * R.B(55)) : UndefDPoint;
    case 117:
        return at3(62);
    default:
        return UndefDPoint;
    }
}

// Appends a record to SeF for each element that fits the selection definition and, when types are
// asked for, the given names or text mask. Cell names are compared in upper case regardless of the
// flag; the flag decides this just for the text mask.
int32_t TGdsDgn::UserFind(TObjSelectFile* SeF, void*, const std::string& ParStr) {
    if (!SeF || ParStr.empty())
        return 0;
    const TSelDefParam* d = SelDef ? SelDef->DefD() : nullptr;
    const bool all = ParStr == "*";
    const bool upper = d && (d->SelStat & 0x8000);
    std::vector<std::string> names;
    SplitUpperList(ParStr, names);
    const std::string mask = upper ? platform::UpperCaseUtf8(ParStr) : ParStr;
    const auto listed = [&](const std::string& n) {
        return all || std::find(names.begin(), names.end(), platform::UpperCaseUtf8(n)) != names.end();
    };
    TObjSelect& o = SeF->oi;
    o = TObjSelect{};
    o.Source = GdsHandle();
    o.Data.KK = {8, 0};
    o.Data.P[1] = UndefDPoint;
    TDgnObj& f = *FObj;
    TKeep<bool> limit(f.Cti_Bez_Limit);
    f.Cti_Bez_Limit = d && (d->SelStat & ssAll);
    f.StartObjekty(d ? d->LimD : GetExtentsData(), d ? d->LvlD : TDgnLvl().set());
    constexpr double Largest = std::numeric_limits<double>::max();
    int32_t found = 0;
    TDgnElement& El = f.Elem;
    while (f.NextObjekt()) {
        if (!InSelDef_(El))
            continue;
        // Without the type filter no origin is worked out, and the record carries this largest
        // value instead of a point.
        TDPoint p{Largest, Largest};
        if (d && (d->SelStat & ssTypes)) {
            // A cell nested in another one fails this test, matches no later branch and so is
            // skipped by the last else.
            if (El.ElTyp == 2 && !El.ElKom) {
                if (!listed(f.ElemCellName(El)))
                    continue;
            } else if (IsText(El.ElTyp)) {
                const std::string t = AnsiToUtf8(f.GetTxtText(El));
                if (!MatchMask(upper ? platform::UpperCaseUtf8(t) : t, mask))
                    continue;
            } else if (El.ElTyp == 35) {
                if (!listed(DgnShrCellName(El)))
                    continue;
            } else {
                continue;
            }
            p = DPToRef(GetElemOrigin());
        }
        o.Data.IDO4 = El.El_Ind;
        o.Data.P[0] = p;
        SeF->AddRec(&o);
        ++found;
    }
    return found;
}

} // namespace tarvo
