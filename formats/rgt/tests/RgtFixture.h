// What the register and set tests share: a folder of sheets (copies of the outside DGN file smalltest.dgn
// and own drawings written by the store), a broker with two views, recording sheet openers and a fake
// cadastral link with rows in memory.
#pragma once

#include "dgn/model/DgnObjN.h"
#include "dgn/model/tests/DgnFileBuilder.h" // OutsideDgn
#include "dgn/source/DgnGds.h"
#include "display/DGBroker.h"
#include "display/DGBroker_View.h"
#include "display/DgContext.h"
#include "display/DgData_DbList.h"
#include "display/DgSearchStart.h"
#include "display/tests/DisplayFakes.h"
#include "formats/rgt/RegvGds.h"
#include "foundation/tests/StreamTestFiles.h" // TTempDirGuard
#include "foundation/tests/TestFolders.h"
#include "platform/Messages.h"
#include "platform/testsupport/CanvasRecording.h"
#include "store/DWorkLyx_Repos.h"
#include "store/tests/QydBuilder.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace tarvo::test {

// A definition point of the fake link.
struct TDefRow {
    int32_t MapID;
    int64_t MsLink;
    TDPoint P;
};

class TFakeKnLink : public TVrgKnLinkPort {
public:
    explicit TFakeKnLink(std::vector<TDefRow> rows) : Rows(std::move(rows)) {}
    void SetDbPath(const std::string& d) override { DbPath = d; }
    void SetEntity(uint16_t e) override { Entity = e; }
    void SetReadOnly(bool v) override { ReadOnly = v; }
    void SetStartPath(const std::string& d) override { StartPath = d; }
    bool StartHledXY(const TDRect& R) override {
        Window = R;
        Hits.clear();
        for (const TDefRow& r : Rows)
            if (DPointInDRect(r.P, R))
                Hits.push_back(r);
        At = 0;
        return !Hits.empty();
    }
    void GetHledXY(int32_t& MapID, int64_t& MsLink, TDPoint& P) override {
        MapID = Hits[At].MapID;
        MsLink = Hits[At].MsLink;
        P = Hits[At].P;
    }
    bool EndHledXY() override { return ++At >= Hits.size(); }
    void SetPorCis(int32_t p) override { PorCis = p; }
    bool GetMsLink(const TDbLinkRec&, int32_t, int32_t, TDbSelRec1A&, int32_t) override { return false; }
    bool GotoDgnMsl(const TDbLinkRec& ID) override {
        Asked = ID;
        for (const TDefRow& r : Rows)
            if (r.MsLink == ID.DbLink4 && ID.Entity == Entity)
                return true;
        return false;
    }
    void DbInfoShow() override { Info = 1; }
    void DbInfoHide() override { Info = 0; }
    std::shared_ptr<TGdsDbLink> DbLink() override { return {}; }

    std::vector<TDefRow> Rows, Hits;
    size_t At = 0;
    TDRect Window;
    std::string DbPath, StartPath;
    uint16_t Entity = 0;
    bool ReadOnly = false;
    int32_t PorCis = -1;
    int32_t Info = -1;
    TDbLinkRec Asked;
};

class TRgtTest : public ::testing::Test {
protected:
    void SetUp() override {
        DGBrokerStartup();
        ResetRgtPorts();
        broker = std::make_unique<TGDBroker>();
        for (auto& v : views) {
            v = std::make_unique<TFakeView>(&control);
            broker->AddGDV(v.get());
            v->SetClipRect({0, 0, 400, 400});
            v->WCan = &canvas;
        }
        RgtPorts().Open[VykDgn] = [this](TGDBroker& b, const std::string& f) -> TGDSource* {
            Opened.push_back(f);
            return b.InsertComponent(TGdsDgn::CreateObj(&b, f, 64, 0));
        };
        RgtPorts().Open[VykQyd] = [this](TGDBroker& b, const std::string& f) -> TGDSource* {
            Opened.push_back(f);
            auto g = CreateDS<TFakeSource>(&b, "Qyd");
            g->SetSourceName(f);
            return b.InsertComponent(std::move(g));
        };
    }
    void TearDown() override {
        views[0].reset();
        views[1].reset();
        broker.reset();
        ResetRgtPorts();
        ResetDisplayContext();
        platform::MessageBus().Reset();
    }

    // The view at the scale number, looking at the world box (its 400 x 400 pixels span the box's width).
    void Look(TFakeView& v, double scaleNumber, const TDRect& box) {
        v.FQScale = 1 / scaleNumber;
        const double k = 400 / std::max(box.X2 - box.X1, box.Y2 - box.Y1);
        v.WorldToCan = {-k * box.X1, k, 0, -k * box.Y1, 0, k};
        v.ComputeReferLimits();
    }

    // A copy of smalltest.dgn in the folder; empty without the outside file.
    std::string Dgn(const std::string& rel) {
        const std::string f = OutsideDgn("smalltest.dgn");
        if (f.empty())
            return {};
        return dir.Write(rel, TTestDir::Read(f));
    }
    // The design range of smalltest.dgn in world coordinates.
    static TDRect DgnRange(const std::string& file) {
        const TDgnObj d(file, 64, nullptr);
        TDRect r;
        InitDRectEmpty(r);
        DRectIncludePt(d.XYToWorld(d.DgnLim().P1()), r);
        DRectIncludePt(d.XYToWorld(d.DgnLim().P2()), r);
        return r;
    }
    // An own drawing of one line between the stored points; its limits as the store reads them.
    TDRect Qyd2(const std::string& rel, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
        const TBuf b = OneLineDrawing(x1, y1, x2, y2);
        const std::string f = dir.Write(rel, std::string(b.begin(), b.end()));
        return TLyxRepos::Create(f, omRead)->Limits();
    }

    TTempDirGuard temp;
    TTestDir dir;
    TFakeControl control{true, 400, 400};
    platform::TRecordingCanvas canvas;
    std::unique_ptr<TGDBroker> broker;
    std::unique_ptr<TFakeView> views[2];
    std::vector<std::string> Opened;

    // The layers the register or set opened for its sheets.
    std::vector<TGDSource*> SheetLayers(const TGDSource& owner) const {
        std::vector<TGDSource*> l;
        for (TGDSource* g : broker->GDS_L)
            if (g->OwnGds() == &owner)
                l.push_back(g);
        return l;
    }
};

} // namespace tarvo::test
