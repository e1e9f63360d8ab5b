/*
 * Keeps pairs of identical points and turns each change of them into new keys. A row's setter
 * stores the point, moves its marks and then updates the row's state, which activates the row or
 * asks the list to refit. The list gathers the active rows, fits the forward and the reverse key,
 * hands residuals back to the rows and finally calls KlicZmenen. The marks and centroid lines live
 * in the shared auxiliary drawing and are skipped while there is none. The last functions print
 * the active rows as a text protocol.
 */
#include "transform/DatKlice_L.h"

#include "display/DgContext.h"
#include "display/DgData.h"
#include "display/GdsPm.h"
#include "foundation/SIGLIB_CodePage.h" // AnsiToUtf8
#include "platform/Format.h"

#include <algorithm>
#include <cmath>

namespace tarvo {
namespace {

// A line of the auxiliary drawing from a to b (colour 4, the end marked), made when there is none, else
// moved.
void PlaceLine(TGDSpomEl*& line, const TDPoint& a, const TDPoint& b) {
    TGDSpom0* aux = Disp().SpomGlob;
    if (!aux)
        return;
    if (line) {
        line->ChangeVert(0, a);
        line->ChangeVert(1, b);
        return;
    }
    line = aux->AddStraightL(a, b, 4, 0, 1, 3, 0, 5, 0, 6, 0, 15);
}

bool SamePoint(const TDPoint& a, const TDPoint& b) {
    return a.X == b.X && a.Y == b.Y;
}

} // namespace

TRadekDatKlice::~TRadekDatKlice() {
    DelMark(k1);
    DelMark(k2);
}

void TRadekDatKlice::Place() {
    const TGDSource* gds = own->Gds();
    // Only the source point passes through the drawing source's key; FBC is used as given. FBZ0 is
    // updated even without an auxiliary drawing, because SetBC starts its line there.
    FBZ0 = gds ? TransformDP(gds->TrKlic(), FBZ) : FBZ;
    if (TGDSpom0* aux = Disp().SpomGlob) {
        if (k1)
            k1->CentrToXY(FBZ0); // a symbol has its place, no vertices
        else
            k1 = aux->AddPunkt(FBZ0, 5, 6, 0, 15, 2, 0, 0);
        if (k2)
            k2->ChangeVert(0, FBZ0);
    }
}

void TRadekDatKlice::SetBZ(const TDPoint& Value) {
    if (SamePoint(Value, FBZ))
        return;
    FBZ = Value;
    Place();
    // Comes last because it can refit and call KlicZmenen, which must find the new point and marks
    // in place.
    SetStavActRad(1);
}

void TRadekDatKlice::SetBC(const TDPoint& Value) {
    if (SamePoint(Value, FBC))
        return;
    FBC = Value;
    PlaceLine(k2, FBZ0, FBC);
    SetStavActRad(2);
}

void TRadekDatKlice::SetZdroj(const std::string& Number, const TDPoint& P) {
    // The number goes first, so a refit started by SetBZ already sees it. With an equal point only
    // the number changes and nothing is refitted.
    cb1.Assign(std::string_view(Number).substr(0, 15));
    SetBZ(P);
}

void TRadekDatKlice::SetCil(const std::string& Number, const TDPoint& P) {
    cb2.Assign(std::string_view(Number).substr(0, 15));
    SetBC(P);
}

void TRadekDatKlice::SetStavActRad(uint8_t Bit) {
    stav |= Bit;
    // Bits are only added here: the source alone gives 1 and keeps the row inactive, the target
    // then makes 3 and activates it. A complete row that was switched off becomes active again
    // when one of its points changes.
    if ((stav & 3) != 3) {
        Setakt(false);
        return;
    }
    if (fakt)
        own->PocitejKlic(); // a new point of a complete row
    else
        Setakt(true);
}

TListDatKlice::TListDatKlice() {
    ClearRadky();
}

TListDatKlice::~TListDatKlice() {
    DelMark(OldC);
    DelMark(NewC);
}

void TListDatKlice::ClearResult() {
    SetKlic(T2DTransf{});
    SetKlicInv(T2DTransf{});
    Err = ErrInv = TKlicErr{};
    Err.ier = ErrInv.ier = 1;
    DelMark(OldC);
    DelMark(NewC);
    OldCentr = NewCentr = UndefDPoint; // no centroid lines come back without a key
    // A radius of -1 stands for no circle; the drawing source holds its own copy, which has to be
    // cleared too.
    XDpTestKrSR.RK = -1;
    if (FGds)
        FGds->DpTestKrSR.RK = -1;
}

TDataPtr TListDatKlice::DataPtr(int32_t Row, int32_t Col) const {
    TRadekDatKlice* r = Radek(Row);
    if (!r)
        return {};
    switch (Col) {
    case 0:
        return r->AktPtr();
    case 1:
        // The address points into the row itself, so it must not be used after the row is gone.
        return &r->Odch.Y;
    case 2:
        return &r->Odch.X;
    default:
        return {};
    }
}

void TListDatKlice::SetKlic(const T2DTransf& Value) {
    FKlic = Value;
    AnalTransfRec(FKlic, FAnalKlic);
}

void TListDatKlice::SetKlicInv(const T2DTransf& Value) {
    FKlicInv = Value;
    AnalTransfRec(FKlicInv, FAnalKlicInv);
}

void TListDatKlice::PocitejKlic() {
    // Returns before anything is cleared: the old key and residuals stay and no notification goes
    // out.
    if (Disabled)
        return;
    ClearResult();
    // No residuals of a key that is gone (also when no key can be fitted now).
    for (auto& r : FRows)
        r->Odch = r->OdchInv = UndefDPoint;
    const int32_t need = FTypTransf == tr_afin ? 3 : 2;
    if (FTypTransf >= tr_shod && FTypTransf <= tr_afin && FActCount >= need) {
        std::vector<TDPoint> src, dst;
        std::vector<TRadekDatKlice*> rows;
        for (auto& r : FRows)
            if (r->akt()) {
                // The three lists grow together, so res[i] and resInv[i] belong to rows[i].
                rows.push_back(r.get());
                src.push_back(r->BZ());
                dst.push_back(r->BC());
            }
        std::vector<TDPoint> res, resInv;
        // Starting from the cleared keys matters for the affine fit, which leaves its key
        // untouched when it fails.
        T2DTransf key = FKlic, keyInv = FKlicInv;
        PocitejKlicTyp(FTypTransf, src, dst, res, key, Err);
        // The reverse key is a fit of its own, not the inverse of the forward one, and can fail
        // alone: two distinct sources with one common target give Err.ier 0 but ErrInv.ier -1 in a
        // similarity fit.
        PocitejKlicTyp(FTypTransf, dst, src, resInv, keyInv, ErrInv);
        SetKlic(key); // as the fit left it (all zero for source points without extent)
        SetKlicInv(keyInv);
        if (Err.ier == 0) {
            TestCircle(rows);
            for (size_t i = 0; i < rows.size(); ++i)
                rows[i]->Odch = res[i];
        }
        if (ErrInv.ier == 0) {
            for (size_t i = 0; i < rows.size(); ++i)
                rows[i]->OdchInv = resInv[i];
        }
    }
    // Also called when no key could be fitted, so a listener learns that the old one is gone.
    if (KlicZmenen)
        KlicZmenen(*this);
}

void TListDatKlice::TestCircle(const std::vector<TRadekDatKlice*>& rows) {
    // The circle is centred midway between the two targets farthest apart, with 0.75 of their
    // distance as radius: (0,0) and (8,6) give centre (4,3) and radius 7.5. If all targets
    // coincide, the radius stays -1.
    double largest = 0;
    XDpTestKrSR = {UndefDPoint, -1};
    for (const TRadekDatKlice* a : rows)
        for (const TRadekDatKlice* b : rows) {
            if (a == b)
                continue;
            const TDPoint &p = a->BC(), &q = b->BC();
            const double d = std::hypot(p.X - q.X, p.Y - q.Y);
            if (d > largest) {
                largest = d;
                XDpTestKrSR = {{(p.X + q.X) / 2, (p.Y + q.Y) / 2}, 0.75 * d};
            }
        }
    if (FGds)
        FGds->DpTestKrSR = XDpTestKrSR;
}

void TListDatKlice::SetGdsKlic(const T2DTransf& Key) {
    if (!FGds)
        return;
    // The key has to be set before the loop, since Place reads it back from the source. Inactive
    // rows move too; BZ is unchanged, so no refit is needed.
    FGds->SetTrKlic(Key);
    for (auto& r : FRows)
        r->Place();
}

bool TListDatKlice::ZdrojJePouzit(const std::string& Number) const {
    // Rows store numbers cut to 15 characters, so an uncut longer number would never match.
    const std::string n = Number.substr(0, 15);
    for (const auto& r : FRows)
        if (r->akt() && r->cb1.Str() == n)
            return true;
    return false;
}

void TListDatKlice::RedrawCentr() {
    TGDSpom0* aux = Disp().SpomGlob;
    if (!aux || IsUndefDPoint(OldCentr) || IsUndefDPoint(NewCentr))
        return;
    // Uses the analysed rotation, so a value from SetAnalRot shows here. With rotation 0 and
    // NewCentr (50,20) the line ends at (150,20).
    const TDPoint end{NewCentr.X + 100 * std::cos(FAnalKlic.rot), NewCentr.Y + 100 * std::sin(FAnalKlic.rot)};
    if (OldC) {
        OldC->ChangeVert(0, OldCentr);
        OldC->ChangeVert(1, NewCentr);
    } else {
        OldC = aux->AddStraightL(OldCentr, NewCentr, 15, 0, 1, 3, 5, 5, 6, 6, 15, 15);
    }
    if (NewC) {
        NewC->ChangeVert(0, NewCentr);
        NewC->ChangeVert(1, end);
    } else {
        NewC = aux->AddStraightL(NewCentr, end, 15, 0, 1, 3, 0, 0, 0, 0, 15, 15);
    }
}

std::string NadpisTypu(int32_t Typ, const std::string& Jmeno) {
    static const char* const typy[] = {"Shodnostní transformace %s", "Podobnostní transformace %s",
                                       "Afinní transformace %s"};
    if (Typ >= 0 && Typ <= 2)
        return platform::Format(typy[Typ], {Jmeno});
    return Typ == tr_undef ? "Transf.error " : std::string();
}

std::vector<std::string> ProtokolRadku(const TListDatKlice& Radky, int32_t DesS, int32_t DesN,
                                       const std::string& Prefix) {
    using platform::Format;
    std::vector<std::string> r;
    int32_t n = 0;
    for (int32_t i = 0; i < Radky.Count(); ++i) {
        const TRadekDatKlice& d = *Radky.GetRadek(i);
        if (!d.akt())
            continue;
        // Counts active rows only: if the first and third of three are active, they print as 1 and
        // 2. Without a fitted key the residuals print as the undefined values they hold.
        ++n;
        r.push_back(Prefix + Format("%4d.1 %-12s %11.*f %11.*f",
                                    {n, AnsiToUtf8(d.cb1.Str()), DesS, d.BZ().Y, DesS, d.BZ().X}));
        r.push_back(Prefix + Format("%4d.2 %-12s %11.*f %11.*f %9.*f %9.*f",
                                    {n, AnsiToUtf8(d.cb2.Str()), DesN, d.BC().Y, DesN, d.BC().X, DesN,
                                     d.Odch.Y, DesN, d.Odch.X}));
    }
    return r;
}

std::vector<std::string> ProtokolIdentickych(const TListDatKlice& Radky, const std::string& Jmeno,
                                             int32_t DesS, int32_t DesN) {
    // The clamp means a heading is always one of the three types; an undefined type 4 prints the
    // affine one.
    std::vector<std::string> r = {NadpisTypu(std::clamp(Radky.TypTransf(), 0, 2), Jmeno),
                                  "   N   Číslo bodu        Y          X            Vy        Vx",
                                  std::string(70, '-')};
    for (std::string& l : ProtokolRadku(Radky, DesS, DesN))
        r.push_back(std::move(l));
    return r;
}

} // namespace tarvo
