// The distance measuring of the helper: points picked one by one into the measuring line (numbered and
// snapped points, free clicks), each written to a protocol block with the distance, the running total,
// the bearing and, from the third vertex on, the area.
#include "foundation/DSysUtil_Numbers.h" // GonyZRad
#include "shell/DMainPom.h"

#include "display/DGBroker.h"
#include "display/DgContext.h"
#include "display/GdsPm.h"
#include "foundation/DAGeom.h" // StaniceniOdsazeni
#include "foundation/DMath.h"  // MathCtx
#include "platform/Format.h"
#include "platform/Messages.h"
#include "pointlists/SezObj0.h" // GDM_MARKPOINT
#include "shell/ShellContext.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tarvo {

using platform::Format;
using platform::MessageBus;

namespace {

// Greatest distance, in metres, of a middle vertex from the line through its neighbours at which
// the deviation is still noted in the protocol.
constexpr double DeviationLimit = 0.01;

// Element types whose vertices can be measured.
bool Measurable(uint8_t t) {
    return t == 0 || (t >= 2 && t <= 4) || t == 6 || (t >= 11 && t <= 16) || t == 19 || t == 22 || t == 100 ||
           t == 103 || t == 104 || t == 106 || (t >= 111 && t <= 116) || t == 120 || t == 121;
}

// The total is summed afresh from the vertices instead of being carried along, so it stays right
// after a vertex is taken back. Fewer than two vertices give 0.
double Length(const std::vector<TDPoint>& line) {
    double d = 0;
    for (size_t i = 1; i < line.size(); ++i)
        d += DistDP(line[i - 1], line[i]);
    return d;
}

// Shoelace formula over the line taken as closed: the modulo joins the last vertex to the first,
// and the absolute value makes the direction irrelevant. For (0,0), (10,0), (10,5) the terms are
// 0, 50 and 0, so the area is 25. A repeated first vertex adds a zero term and changes nothing.
double Area(const std::vector<TDPoint>& line) {
    double a = 0;
    for (size_t i = 0; i < line.size(); ++i) {
        const TDPoint& p = line[i];
        const TDPoint& q = line[(i + 1) % line.size()];
        a += p.X * q.Y - q.X * p.Y;
    }
    return std::abs(a) / 2;
}

void HideMark() {
    MessageBus().Send(MessageBus().MainWindow(), GDM_MARKPOINT, 0);
}

} // namespace

std::string MerDelHeader(bool english, bool hectares) {
    const std::string unit = hectares ? "[ha]" : "[m2]";
    return english ? " Selection           Y           X      KK     Length    Total    Area" + unit + "      Bearing"
                   : " Označení            Y           X      KK     Délka     Celkem   Plocha" + unit +
                         "     Jižník Vybočení<=0,01";
}

// Y comes before X, as in the header, and the widths must fit its columns. With 2 decimals,
// 1050123.456 is printed as 1050123.46 with one leading space.
std::string MerDelLabel(const std::string& number, const TDPoint& p, int32_t decimals, int32_t quality) {
    return Format("%12s %11.*f %11.*f %d ", {number, decimals, p.Y, decimals, p.X, quality});
}

// The state in aC.Stat is 0 before the first vertex, 1 after a vertex is taken and 2 once the
// pointer has moved off it. P1 holds the last vertex and D1 the running total. MerBody and the
// drawn Mer0El hold the same vertices, so a change to one needs the same change to the other.
void TMainPom::MerDel(TEventRec& e) {
    TGDBroker& b = *GDB;
    TCmdDataRec& c = aC;
    const bool english = Disp().ShellSettings.English;
    // Stat returns to 0, so the next vertex opens a new protocol block with its own header.
    auto end = [&] {
        PrnEnd();
        PrnEditEnable();
        c.D1 = 0;
        c.Stat = 0;
        MerBody.clear();
        if (TGDSpom* s = Disp().SpomGlob; s && s->Mer0El)
            s->Mer0El->ClearPoly();
        PisStatus("->");
        HideMark();
    };
    // The vertex p with its label added: the protocol line, the status line and the mark.
    auto add = [&](const TDPoint& p, const std::string& label) {
        const int32_t dec = DesMerD;
        std::string line;
        if (c.Stat == 0) {
            c.D1 = 0;
            PrnEditDisable();
            PrnStart(english ? "Distance measuring" : "Měření délek");
            AddPrn(1, MerDelHeader(english, MainSettings().PlochyHa));
            MerBody = {p};
            c.Stat = 1;
            line = label + "      0.00";
        } else {
            // A second click on the last vertex is dropped here, before anything is stored, so no
            // segment of zero length gets into the list or the protocol.
            if (DistDP(c.P1, p) <= MathCtx().CurRTol)
                return;
            c.Stat = 1;
            MerBody.push_back(p);
            const size_t n = MerBody.size();
            if (n >= 3) {
                double offset = 0, station = 0, length = 0;
                // The vertex before the new one is checked against the line joining its two
                // neighbours. The note must be added before the new vertex's own line is written,
                // while the middle vertex's line is still the latest.
                StaniceniOdsazeni(MerBody[n - 3], MerBody[n - 1], MerBody[n - 2], offset, station, length);
                if (std::abs(offset) <= DeviationLimit)
                    AddToPrnLine(-1, Format(" %0.4f m", {offset}));
            }
            // The bearing is turned from radians to gons, 400 to the full circle, so a right angle
            // reads 100.0000.
            const double dist = DistDP(c.P1, p), bearing = AzimuthDP(c.P1, p) * GonyZRad;
            c.D1 = Length(MerBody);
            if (n == 1) { // the first vertex again after all were taken back
                line = label + "      0.00";
            } else if (n == 2) {
                line = label + Format(" %10.*f %10.*f                %8.4f", {dec, dist, dec, c.D1, bearing});
            } else {
                const double a = Area(MerBody);
                // The area is in square metres; 12500 is shown in hectares as 1.2500.
                const std::string area =
                    MainSettings().PlochyHa ? Format("%13.4f", {a / 10000}) : Format("%13.2f", {a});
                line = label + Format(" %10.*f %10.*f %13s  %8.4f", {dec, dist, dec, c.D1, area, bearing});
            }
            PisStatus(line.substr(label.size()));
        }
        if (TGDSpom* s = Disp().SpomGlob; s && s->Mer0El)
            s->Mer0El->AddVert(p);
        c.P1 = p;
        AddPrn(1, line);
        NaznacAktBod(p);
    };

    switch (e.ev) {
    case GDM_MOUSEMOVE:
        if (c.Stat == 1 || c.Stat == 2) {
            double dir = 0, dist = 0;
            AzimDistDP(c.P1, e.evP, dir, dist);
            // Until the pointer is more than a millimetre from the vertex, the status line keeps
            // the results of that vertex; after that it shows the live distance and bearing.
            if (c.Stat == 1 && dist > 0.001)
                c.Stat = 2;
            if (c.Stat == 2)
                PisStatus(Format("-> %0.3fm %0.4fg", {dist, dir * GonyZRad}));
        }
        break;
    case GDM_MOUSEDOWN: {
        if (e.evButton != platform::mbLeft)
            break;
        TBlizkeGds& found = *Disp().BlizkeGlob;
        // Nothing near while snapping: ignored without a beep. Without snapping or with Ctrl the click
        // is a free point.
        const bool free = Disp().HledGlob.HledPar == HledVolny || e.evShift.Contains(platform::ssCtrl);
        if (found.nBlizObj == 0 && !free)
            break;
        TSelObjVert_2 v;
        const std::string number = found.GetCisloBodu(&e, v, nullptr);
        if (number.empty() || !Measurable(v.ElTyp))
            break;
        // K_O wins when it is positive, else K_P is printed: K_O 0 with K_P 3 gives 3.
        const int32_t quality = v.exN.KK.K_O > 0 ? v.exN.KK.K_O : v.exN.KK.K_P;
        add(v.XY, MerDelLabel(number, v.XY, DesMerD, quality));
        // Picking the first point again closes the figure and ends the block. Three vertices are
        // the least possible here, as A, B, A.
        if (MerBody.size() >= 3 && DistDP(MerBody.front(), MerBody.back()) <= MathCtx().CurRTol)
            end();
        break;
    }
    case GDM_UNDOVERT:
        if (MerBody.empty())
            break;
        MerBody.pop_back();
        if (TGDSpom* s = Disp().SpomGlob; s && s->Mer0El && s->Mer0El->nVertex() > 0)
            s->Mer0El->DelVert(s->Mer0El->nVertex() - 1);
        c.D1 = Length(MerBody);
        if (MerBody.empty()) {
            // With all vertices taken back, Stat stays 1 and not 0, so the next click goes on in
            // the open block instead of starting another header.
            c.Stat = 1;
            HideMark();
        } else {
            c.P1 = MerBody.back();
            NaznacAktBod(c.P1);
        }
        PrnLastDel();
        break;
    case GDM_CLOSEPOLY:
        // The first vertex is added once more so that the closing side gets its own line and
        // enters the total. One vertex alone has no side to close.
        if (MerBody.size() >= 2)
            add(MerBody.front(), english ? "Close     " : "Uzavřeno  ");
        end();
        b.Status = 0;
        break;
    case GDM_FINISH:
        // This differs from GDM_ACCEPT in cancelling the protocol block first; both then reset the
        // measuring through end().
        PrnCancel();
        end();
        break;
    case GDM_ACCEPT:
        end();
        break;
    default:
        break;
    }
    const size_t n = MerBody.size();
    // The flags follow the vertex count after the event: 23 adds the bit 4 to 19 from the first
    // vertex on, and 31 adds the bit 8 from the third.
    b.KrStat = TKrStat::FromBits(n == 0 ? 19 : n <= 2 ? 23 : 31);
}

} // namespace tarvo
