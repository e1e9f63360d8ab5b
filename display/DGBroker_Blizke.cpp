/*
 * Keeps the ranked shortlist of objects found near the pointer and turns its head into the point
 * and label that the tools receive. Sources are found again by handle at each use, so every path
 * copes with a handle that no longer resolves. BlizkeObj and HledBliz are parallel arrays: a
 * change of order must be made in both. AddBlizObj keeps the order that DuplBlizke relies on when
 * it gathers the leading candidates lying at one place. Search settings come from the shared
 * display state, not from the list.
 */
#include "display/DGBroker_Blizke.h"
#include "display/DgContext.h"

#include "display/DGBroker.h"
#include "display/DgData.h"
#include "display/GdsPm.h"    // SpomGlob
#include "foundation/DMath.h" // CurRTol
#include "platform/Exception.h"
#include "platform/Format.h"
#include "platform/Sound.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace tarvo {

void ClearHledRec(THledRec& X) {
    const uint8_t etyp = X.ETyp, elvl = X.Elvl;
    X = THledRec{};
    X.ETyp = etyp;
    X.Elvl = elvl;
}

// Search state and shell settings


void THledGlob::SetHled(const TDPoint& P, double Dist) {
    // HledRect is derived here from the other two, so changing HledBod or HledDist alone would
    // leave it describing the previous search.
    HledBod = P;
    HledDist = Dist;
    HledRect = DRectAroundPtR(P, Dist);
}

void ResetHledGlob() {
    Disp().HledGlob = THledGlob();
}

std::string SnapKindText(uint16_t aHledPar) {
    static const char* const texts[] = {
        "Volný bod     ", "Pata kolmice  ", "Vrchol        ", "Střed usečky  ", "Těžiště       ",
        "Vztažný bod   ", "Průsečík      ", "Půlka elem.   ", "Dotažení      ", "Bod seznamu   "};
    // Only the foot and the vertex have English labels; any other kind falls through to the table
    // even with English set.
    if (Disp().ShellSettings.English && aHledPar == HledPata)
        return "Foot of a perp";
    if (Disp().ShellSettings.English && aHledPar == HledVrchol)
        return "Vertex        ";
    // The kind is the table index, so 0 to 9 pass and 10 raises.
    if (aHledPar >= std::size(texts))
        throw platform::Exception("Neznamy typ uchytu !!!");
    return texts[aHledPar];
}

// Ranking

namespace {

bool Writable(const TBlizObj& b) {
    const TGDSource* g = GdsFromHandle(b.o.Source);
    return g && !g->Gds_RO();
}

// Not the complement of Writable: both are false when the handle resolves to no source, and the
// read-only rule in Behind then decides nothing.
bool ReadOnly(const TBlizObj& b) {
    const TGDSource* g = GdsFromHandle(b.o.Source);
    return g && g->Gds_RO();
}

// N ranks behind E by the first rule that decides; distances in single precision.
bool Behind(const TBlizObj& n, const THledRec& nh, const TBlizObj& e, const THledRec& eh) {
    const float tol = static_cast<float>(MathCtx().CurRTol);
    const float dd = n.d_o - e.d_o;
    if (dd > tol)
        return true;
    if (nh.InObj != eh.InObj)
        return eh.InObj > nh.InObj;
    // Applies only at practically equal d_o: a new vertex whose own element distance is larger by
    // more than the tolerance goes behind.
    if (std::fabs(dd) < tol && nh.aHledPar == HledVrchol &&
        static_cast<float>(nh.dist) - static_cast<float>(eh.dist) > tol)
        return true;
    if (Writable(e) && ReadOnly(n))
        return true;
    return std::abs(nh.iHra) > std::abs(eh.iHra);
}

// By value: the record is packed.
TDPoint PosOf(const TBlizObj& b) {
    return b.o.Data.P[0];
}

} // namespace

void TBlizkeGds::AssignFrom(const TBlizkeGds& Source) {
    nBlizObj = Source.nBlizObj;
    nBlizDupl = Source.nBlizDupl;
    // Only the occupied entries are copied; those past nBlizObj keep old contents and must not be
    // read.
    std::copy_n(Source.BlizkeObj.begin(), nBlizObj, BlizkeObj.begin());
    std::copy_n(Source.HledBliz.begin(), nBlizObj, HledBliz.begin());
}

int32_t TBlizkeGds::AddBlizObj(const TBlizObj& bl, const THledRec& hl) {
    int32_t i = 0;
    // The scan stops at the first entry the new one does not rank behind, so a candidate equal to
    // an existing one goes in front of it.
    while (i < nBlizObj && Behind(bl, hl, BlizkeObj[i], HledBliz[i]))
        ++i;
    if (i >= MaxBlizObj)
        return -1;
    if (nBlizObj < MaxBlizObj)
        ++nBlizObj;
    // Backward copying keeps overlapping entries intact. With 16 held and i = 3, entries 3 to 14
    // move to 4 to 15 and the old last one drops out.
    std::copy_backward(BlizkeObj.begin() + i, BlizkeObj.begin() + nBlizObj - 1, BlizkeObj.begin() + nBlizObj);
    std::copy_backward(HledBliz.begin() + i, HledBliz.begin() + nBlizObj - 1, HledBliz.begin() + nBlizObj);
    BlizkeObj[i] = bl;
    HledBliz[i] = hl;
    return i;
}

void TBlizkeGds::ZaradBlizke(const TBlizkeGds& wds) {
    for (int32_t i = 0; i < wds.nBlizObj; ++i)
        AddBlizObj(wds.BlizkeObj[i], wds.HledBliz[i]);
}

void TBlizkeGds::RemoveObj(int32_t Index) {
    if (Index < 0 || Index >= nBlizObj)
        return;
    std::copy(BlizkeObj.begin() + Index + 1, BlizkeObj.begin() + nBlizObj, BlizkeObj.begin() + Index);
    std::copy(HledBliz.begin() + Index + 1, HledBliz.begin() + nBlizObj, HledBliz.begin() + Index);
    --nBlizObj;
}

void TBlizkeGds::DelSource(const TGDSource* Source) {
    if (!Source)
        return;
    const uint32_t h = Source->GdsHandle();
    // Runs from the end because RemoveObj shifts later entries down; going forward would skip the
    // one that slides into the freed place.
    for (int32_t i = nBlizObj; i-- > 0;)
        if (BlizkeObj[i].o.Source == h)
            RemoveObj(i);
}

void TBlizkeGds::SortProTree() {
    for (int32_t last = nBlizObj - 1; last > 0; --last) {
        bool swapped = false;
        for (int32_t a = 0; a < last; ++a) {
            const int32_t b = a + 1;
            const float da = BlizkeObj[a].d_o, db = BlizkeObj[b].d_o;
            // With the edge at 0.10, a vertex at 0.15 moves ahead and one at 0.25 stays behind. An
            // edge at distance 0 lets any vertex pass. Vertices never swap with each other, so
            // their own order is kept.
            if (HledBliz[b].BlizVrch && !HledBliz[a].BlizVrch && !(da > 0 && db > 2 * da)) {
                std::swap(BlizkeObj[a], BlizkeObj[b]);
                std::swap(HledBliz[a], HledBliz[b]);
                swapped = true;
            }
        }
        if (!swapped)
            break;
    }
}

int32_t TBlizkeGds::DuplBlizke() {
    if (nBlizObj == 0)
        return -1;
    nBlizDupl = 1;
    // Equal distance is only a first sieve: two candidates can be equally far from the pointer on
    // opposite sides, so positions are compared below.
    while (nBlizDupl < nBlizObj && BlizkeObj[nBlizDupl].d_o - BlizkeObj[0].d_o <= BlizDuplTol)
        ++nBlizDupl;
    if (nBlizDupl <= 1)
        return 0;
    auto near = [this](int32_t i, int32_t j) {
        return DistDP(PosOf(BlizkeObj[i]), PosOf(BlizkeObj[j])) <= BlizDuplTol;
    };
    // Each candidate counts itself, so starting best at 1 means a winner needs at least one real
    // neighbour. On a tie the earlier candidate stays.
    int32_t winner = -1, best = 1;
    for (int32_t i = 0; i < nBlizDupl; ++i) {
        int32_t count = 0;
        for (int32_t j = 0; j < nBlizDupl; ++j)
            count += near(i, j);
        if (count > best) {
            best = count;
            winner = i;
        }
    }
    if (winner < 0) {
        nBlizDupl = 1;
        return 0;
    }
    // The whole run is already one group, so the order can stay.
    if (best == nBlizDupl)
        return 0;
    std::swap(BlizkeObj[0], BlizkeObj[winner]);
    std::swap(HledBliz[0], HledBliz[winner]);
    // Those at the winner's place follow it, in their order.
    int32_t next = 1;
    for (int32_t i = 1; i < nBlizDupl; ++i)
        if (near(0, i)) {
            // Moves entry i to next and shifts those between by one. For A, B1, B2, B3 with A
            // elsewhere, the swap gives B1, A, B2, B3 and the rotations end with B1, B2, B3, A and
            // nBlizDupl 3.
            std::rotate(BlizkeObj.begin() + next, BlizkeObj.begin() + i, BlizkeObj.begin() + i + 1);
            std::rotate(HledBliz.begin() + next, HledBliz.begin() + i, HledBliz.begin() + i + 1);
            ++next;
        }
    nBlizDupl = best;
    return 0;
}

int32_t TBlizkeGds::DulpInView(TDPoint& xx) const {
    if (nBlizObj == 0)
        return 0;
    const TDPoint first = PosOf(BlizkeObj[0]);
    TDPoint sum = first;
    int32_t n = 1;
    for (int32_t i = 1; i < nBlizObj; ++i) {
        const TDPoint p = PosOf(BlizkeObj[i]);
        // Measured from the first candidate, not from the running mean, so the group cannot drift
        // along a chain of points.
        if (DistDP(p, first) <= Disp().ShellSettings.PickRadius) {
            sum = AddDP(sum, p);
            ++n;
        }
    }
    xx = ScaleDP(sum, 1.0 / n);
    return n;
}

// Points for the tools

void TBlizkeGds::SelObjVert(int32_t Index, TSelObjVert_2& Value, TGDSource* Dest) const {
    // Reset first, so a bad index or an unresolved source leaves the caller with default values
    // instead of the previous point.
    Value = TSelObjVert_2{};
    if (Index < 0 || Index >= nBlizObj)
        return;
    const TBlizObj& b = BlizkeObj[Index];
    const THledRec& h = HledBliz[Index];
    TGDSource* src = GdsFromHandle(b.o.Source);
    if (!src)
        return;
    Value.XY = b.o.Data.P[0];
    Value.XYpol = b.o.Data.P[1];
    Value.StatQ = 4;
    Value.aHledPar = h.aHledPar;
    Value.Zpol = UndefCoord;
    const bool digitising = src->BRO() && src->BRO()->Digitalizace;
    Value.exN.KK = {8, static_cast<int8_t>(digitising || Value.XYpol.X == UndefCoord ? 0 : -3)};
    // Only vertices and list points get their data from the source. Other kinds keep StatQ 4,
    // which lacks the bit 2 that GetCisloBodu tests before it reads a number.
    if (h.aHledPar == HledVrchol || h.aHledPar == 9) {
        src->SelObjVertData(b, h, Value, Dest);
        return;
    }
    Value.PID = 0;
    // The null number has the same bytes in both forms, whatever the source's list.
    Value.exN.cbN = UndefCisloBoduKM;
    Value.Z = 0;
    Value.Zpol = UndefCoord;
    Value.exN.KK = {8, 0};
    if (!IsUndefDPoint(Value.XYpol)) {
        Value.StatV = 0x8000;
        Value.exN.KK.K_P = -3;
    }
}

std::string TBlizkeGds::GetCisloBodu(const TEventRec* evr, TSelObjVert_2& Vert, TGDSource* Dest) {
    std::string text;
    Vert = TSelObjVert_2{};
    Vert.aHledPar = Disp().HledGlob.HledPar;
    if (nBlizObj == 0) {
        // Ctrl matters only when the list is empty; with a candidate present it is not looked at.
        if (Disp().HledGlob.HledPar == HledVolny || (evr && evr->evShift.Contains(platform::ssCtrl))) {
            text = "Volný bod    ";
            Vert.XY = evr ? evr->evP : TDPoint{};
            Vert.Z = 0;
            Vert.StatQ = 4;
            Vert.aHledPar = HledVolny;
            Vert.exN.cbN = UndefCisloBoduKM;
            Vert.exN.KK = {8, 0};
            Vert.Zpol = UndefCoord;
            Vert.XYpol = UndefDPoint;
            Vert.StatV = 0;
        } else {
            platform::Beep();
        }
        return text;
    }
    if (Disp().SpomGlob && Disp().SpomGlob->Bod0El)
        Disp().SpomGlob->Bod0El->HideEl();
    TGDSource* src = GdsFromHandle(BlizkeObj[0].o.Source);
    if (src)
        src->DrawSelObj(BlizkeObj[0].o, 0);
    SelObjVert(0, Vert, Dest);
    if (src && (Vert.StatQ & 2)) {
        text = src->GdsCbToStr(&Vert.exN.cbN);
        if (text.empty())
            text = CisloBoduToStr(Vert.exN.cbN.c12().c3);
    }
    // Without number text the label names the snap kind and the number is cleared, so the two
    // agree.
    if (text.empty()) {
        text = SnapKindText(HledBliz[0].aHledPar);
        // A numbered point keeps its PID only if Dest is null or is the point's own source.
        Vert.exN.cbN = TCisloBoduKM{};
    } else if (Dest && Dest != src) {
        Vert.PID = 0;
    }
    return text;
}

// The object-information window

void PisBlizke() {
    if (!Disp().InfObjWindow || !Disp().InfObjWindow->FShowing() || !Disp().BlizkeGlob)
        return;
    TBlizkeGds& bl = *Disp().BlizkeGlob;
    // Reorders the shared list itself, so later users of BlizkeGlob see the regrouped order; with
    // the window hidden nothing is touched.
    bl.DuplBlizke();
    std::vector<std::string> lines;
    // The second bound is needed because DuplBlizke returns early on an empty list and leaves the
    // old nBlizDupl.
    for (int32_t i = 0; i < bl.nBlizDupl && i < bl.nBlizObj; ++i) {
        TGDSource* src = GdsFromHandle(bl.BlizkeObj[i].o.Source);
        if (!src)
            continue;
        // The source's listing goes on from this line: its first part may extend it.
        lines.push_back(platform::Format("%d - %s", {i + 1, src->SourceName()}));
        src->SelObjList(bl.BlizkeObj[i].o, lines);
    }
    Disp().InfObjWindow->PisBlizke(bl, lines);
}

} // namespace tarvo
