// Test support of the line commands: a new drawing under edit with lines built in code, the shell's
// pick and snap scripted through its nearest-object list, the commands' events and what they left.
#pragma once

#include "workdrawing/tests/QydBuilder.h"

#include "display/DGBroker_Blizke.h"
#include "pointlists/SezXYZ0.h"
#include "platform/Sound.h"

#include <algorithm>
#include <string>
#include <vector>

namespace tarvo::test {

// The drawing holds the features "Hranice" (1, a boundary), "Plot" (2) and "Bremeno" (3, an easement
// line); its lines are of feature 2 unless told.
class WorkGdsLineCmdTest : public WorkGdsDrawingTest {
protected:
    void SetUp() override {
        WorkGdsDrawingTest::SetUp();
        OpenNew("V.QYD", {Feature(1, 2, "Hranice", 1), Feature(2, 2, "Plot"), Feature(3, 2, "Bremeno", 9)});
        Pom->BlDistObj = 0.5;
        platform::SetBeepHandler([this] { ++Beeps; });
    }
    void TearDown() override {
        platform::SetBeepHandler(nullptr);
        WorkGdsDrawingTest::TearDown();
    }
    // A line through the points (geometry kinds by vertex when given, else straight) of the type and
    // feature; its element number.
    int32_t AddLine(uint8_t typ, const std::vector<TDPoint>& pts, const std::vector<uint8_t>& geo = {},
                    uint16_t idf = 2) {
        TElemObj el(&R(), Full(115));
        MakeLine(el, {});
        if (typ != 115)
            el.SetTypEl(typ);
        for (size_t i = 0; i < pts.size(); ++i)
            el.AddDPoint(pts[i], i == 0 ? 0 : i < geo.size() ? geo[i] : 1);
        return Store(el, idf);
    }
    // A line through points of the coordinate list, which it saves first.
    int32_t AddListLine(std::vector<TDSezRec_2> pts, const std::vector<uint8_t>& geo = {}, uint16_t idf = 2) {
        TElemObj el(&R(), Full(115));
        MakeLine(el, {});
        for (size_t i = 0; i < pts.size(); ++i) {
            R().XSezObj->PutBod(pts[i]);
            el.AddDPoint(pts[i], i == 0 ? 0 : i < geo.size() ? geo[i] : 1);
        }
        return Store(el, idf);
    }
    // The vertices of every live line, in element order.
    std::vector<std::vector<TDPoint>> Lines() {
        std::vector<std::vector<TDPoint>> v;
        for (int32_t n = 1; n <= R().Count(); ++n)
            if (R().GotoObj_(R().i_St, n) &&
                (R().i_St.ActObj->TypEl() == 115 || R().i_St.ActObj->TypEl() == 121))
                v.push_back(Points(n));
        return v;
    }
    // The shell's pick: element n at the point where it was hit, near its vertex or on its segment (-1
    // before the start, its vertex count - 1 beyond the end), iv the nearer end of the segment.
    void Pick(int32_t n, int32_t vertex, int32_t segment, const TDPoint& at = {}, uint16_t iv = 0) {
        TBlizkeGds& b = *Disp().BlizkeGlob;
        b.Clear();
        TBlizObj bl;
        bl.o.Source = G->GdsHandle();
        bl.o.Data.IDO4 = n;
        bl.o.Data.SetIVert(vertex);
        bl.o.Data.P[0] = at;
        THledRec h;
        h.BlizVrch = vertex >= 0;
        h.ia = uint16_t(std::max(vertex, 0));
        h.iHrany = segment;
        h.iv = iv;
        h.Pata = at;
        b.AddBlizObj(bl, h);
        Disp().HledGlob.HledRecG = h;
    }
    // A list point under the cursor.
    void PickPoint(const TDSezRec_2& p) {
        TBlizkeGds& b = *Disp().BlizkeGlob;
        b.Clear();
        TBlizObj bl;
        bl.o.Source = G->GdsHandle();
        bl.o.Data.IDO4 = -1;
        bl.o.Data.SetCbN(p.CbN);
        bl.o.Data.P[0] = p.XY;
        b.AddBlizObj(bl, THledRec{});
    }
    // Nothing under the cursor: the snap takes a free point.
    static void FreeSnap() {
        Disp().BlizkeGlob->Clear();
        Disp().HledGlob.HledPar = HledVolny;
    }
    void Send(uint16_t cmd, uint16_t ev, const TDPoint& p = {}) {
        TEventRec e;
        e.ev = ev;
        e.evButton = platform::mbLeft;
        e.evP = e.evP_id = p;
        G->CmdEvent(cmd, e);
    }
    // A press on element n hit as Pick says.
    void Click(uint16_t cmd, int32_t n, int32_t vertex, int32_t segment, const TDPoint& at, uint16_t iv = 0) {
        Pick(n, vertex, segment, at, iv);
        Send(cmd, GDM_MOUSEDOWN, at);
    }
    bool Said(const std::string& text) const {
        return std::find(Pom->Status.begin(), Pom->Status.end(), text) != Pom->Status.end();
    }
    bool Shown(const std::string& text) const {
        return std::find(Dialogs.Messages.begin(), Dialogs.Messages.end(), text) != Dialogs.Messages.end();
    }

    int32_t Beeps = 0;

private:
    int32_t Store(TElemObj& el, uint16_t idf) {
        el.SetBezCisel(false); // its points may take numbers
        el.SetIdfEl(idf);
        el.SetLvlEl(uint8_t(idf + 10));
        el.ComputeLimits();
        return R().AddObj(el);
    }
};

} // namespace tarvo::test
