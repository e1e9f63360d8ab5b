/*
 * Settles a pick that hit several objects, so that slot 0 of the finder holds the chosen one. Run
 * ends early when the distances leave no doubt; otherwise Offered removes duplicates,
 * NarrowByVertex may decide by vertex data, and Ask puts the rest to the user. These steps share a
 * map of finder slots and reorder the finder only through ToFront, which swaps both parallel
 * arrays and corrects the map. NutnoUpresnit is a separate test that changes nothing.
 */
#include "jobs/app/BlizObjU.h"

#include "display/DGBroker.h"      // TEventRec, TGDBroker
#include "display/DGBroker_View.h" // GDM_VIEWCMD
#include "display/DgContext.h"
#include "display/DgData.h"
#include "foundation/DLibType.h"
#include "shell/DMainPom.h"
#include "shell/ShellContext.h"
#include "workdrawing/DWorkGds.h"
#include "workdrawing/DWorkGds_Near.h" // HledOptMergeIds

#include <algorithm>
#include <cmath>
#include <utility>

namespace tarvo {

namespace {

constexpr uint16_t ViewRefresh = 7; // the view command that repaints without the highlight

} // namespace

TBlizObjPorts& BlizObjPorts() {
    static TBlizObjPorts ports;
    return ports;
}

bool NutnoUpresnit(const TBlizkeGds& Bl, const TGdsPoly* Drawing) {
    if (Bl.nBlizObj < 2 || !Drawing || GdsOf(Bl.BlizkeObj[0].o) != Drawing)
        return false;
    if (Bl.BlizkeObj[1].d_o - Bl.BlizkeObj[0].d_o > BlizDuplTol)
        return false;
    const THledRec &h0 = Bl.HledBliz[0], &h1 = Bl.HledBliz[1];
    // A first hit with the smaller absolute iHra counts as clear, whatever the distances.
    if (std::abs(int32_t(h0.iHra)) < std::abs(int32_t(h1.iHra)))
        return false;
    // With a first distance of 0.3, a second of 0.5 is ambiguous and 0.7 is not.
    return h1.dist <= 2 * h0.dist; // false for a distance that is not a number
}

void TBlizObjChooser::Run(const TEventRec& Event, TGdsPoly* Drawing) {
    TBlizkeGds& found = F.Found;
    if (found.nBlizObj < 2) {
        F.Current = found.HledBliz[0];
        return;
    }
    TGDBroker* broker = Event.evBroker;
    if (broker)
        ++broker->CanAcceptEvent;
    // The closing step runs however the choice ends.
    struct TClosing {
        TBlizObjChooser& C;
        TGDBroker* Broker;
        platform::TPoint At;
        ~TClosing() {
            if (Broker)
                --Broker->CanAcceptEvent;
            // Copied last, after any ToFront, so it is the chosen object's record. After a cancel
            // it still comes from slot 0.
            C.F.Current = C.F.Found.HledBliz[0];
            if (C.F.CursorTo)
                C.F.CursorTo(At);
        }
    } closing{*this, broker, Event.evXY};

    const float d0 = found.BlizkeObj[0].d_o, d1 = found.BlizkeObj[1].d_o;
    // Goes on only for comparable distances: 0.1 and 0.4 pass because 0.4 is within 5 * 0.1, while
    // 0.05 and 0.3 end here, since 0.3 exceeds both 0.05 + 0.1 and 5 * 0.05.
    if (!(d1 - d0 <= 0.1f || d0 == 0 || d1 <= 5 * d0))
        return;
    std::vector<int32_t> map = Offered();
    if (map.size() < 2)
        return;
    if ((F.Flags & HledOptMergeIds) && !NarrowByVertex(map, Drawing))
        return;
    Ask(Event, map);
}

// Marks each later candidate that CompSelObj finds equal to an earlier one of the same source.
// With slot 2 equal to slot 0 among four, the map is {0, 1, 3}. Slot 0 is never dropped.
std::vector<int32_t> TBlizObjChooser::Offered() const {
    const TBlizkeGds& found = F.Found;
    std::array<bool, MaxBlizObj> same{};
    for (int32_t i = 0; i < found.nBlizObj; ++i) {
        TGDSource* g = GdsOf(found.BlizkeObj[size_t(i)].o);
        if (!g)
            continue;
        for (int32_t j = i + 1; j < found.nBlizObj; ++j)
            if (!same[size_t(j)] &&
                found.BlizkeObj[size_t(j)].o.Source == found.BlizkeObj[size_t(i)].o.Source &&
                g->CompSelObj(found.BlizkeObj[size_t(i)].o, found.BlizkeObj[size_t(j)].o) == 0)
                same[size_t(j)] = true;
    }
    std::vector<int32_t> map{0};
    for (int32_t j = 1; j < found.nBlizObj; ++j)
        if (!same[size_t(j)])
            map.push_back(j);
    return map;
}

bool TBlizObjChooser::NarrowByVertex(std::vector<int32_t>& map, TGdsPoly* Drawing) {
    // Both lists hold positions in map, not slots, so they stay valid when ToFront renumbers the
    // map's contents.
    std::vector<size_t> withPid, preferred;
    for (size_t k = 0; k < map.size(); ++k) {
        TSelObjVert_2 v;
        F.Found.SelObjVert(map[k], v, Drawing);
        if (v.PID != 0)
            withPid.push_back(k);
        if (v.StatQ & 2)
            preferred.push_back(k);
    }
    // Without a preferred candidate no question is asked and the order stays.
    if (preferred.empty())
        return false;
    // The first candidate with a PID moves to slot 0 even when others have one too; being the only
    // one settles the choice.
    if (!withPid.empty()) {
        ToFront(map[withPid.front()], map);
        if (withPid.size() == 1)
            return false;
    }
    if (preferred.size() == 1) {
        ToFront(map[preferred.front()], map);
        return false;
    }
    std::vector<int32_t> reduced;
    for (const size_t k : preferred)
        reduced.push_back(map[k]);
    map = std::move(reduced);
    return true;
}

void TBlizObjChooser::ToFront(int32_t slot, std::vector<int32_t>& map) {
    if (slot == 0)
        return;
    TBlizkeGds& found = F.Found;
    std::swap(found.BlizkeObj[0], found.BlizkeObj[size_t(slot)]);
    std::swap(found.HledBliz[0], found.HledBliz[size_t(slot)]);
    // The map must follow the swap: {0, 2, 3} with slot 2 becomes {2, 0, 3}, so a position still
    // names the same object.
    for (int32_t& m : map)
        m = m == 0 ? slot : m == slot ? 0 : m;
}

void TBlizObjChooser::Ask(const TEventRec& Event, std::vector<int32_t>& map) {
    std::vector<TBlizObj> offered;
    for (const int32_t m : map)
        offered.push_back(F.Found.BlizkeObj[size_t(m)]);
    // A row is a position in map. Without a port the first row is taken; a negative row empties
    // the finder, and one past the end changes nothing.
    const int32_t row = F.Choice ? F.Choice->VyberRadek(Event, offered) : 0;
    if (row < 0)
        F.Found.nBlizObj = 0;
    else if (size_t(row) < map.size())
        ToFront(map[size_t(row)], map);
    if (F.Helper)
        platform::MessageBus().Post(F.Helper, GDM_VIEWCMD, 0, int64_t{ViewRefresh});
}

bool UpresniBlizObj(const TEventRec& Event, TGdsPoly* Drawing) {
    TDisplayContext& d = Disp();
    const TMainPom* pom = MainPomPtr();
    // The chooser holds references, so it reorders the display context's own finder and fills its
    // HledRecG. Without a main window the receiver is 0 and no refresh is posted.
    TBlizObjChooser({*d.BlizkeGlob, d.HledGlob.HledRecG, LibTypeCtx().HledTypAkt, BlizObjPorts().Choice,
                     BlizObjPorts().CursorTo, pom ? pom->Receiver() : 0})
        .Run(Event, Drawing);
    return true;
}

} // namespace tarvo
