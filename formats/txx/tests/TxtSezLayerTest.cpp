/*
 * Runs the text-list layer against a real broker and view, with a fake control and a recording
 * canvas in place of a window. The fixture writes a two-point body.txt, and each test adds a
 * descriptor beside it and opens the layer through CreateObj. The tests follow the layer from
 * opening or refusal through drawing and search to saving its settings.
 */
#include "formats/txx/GdsTxtSez.h"

#include "display/DGBroker.h"
#include "display/DGBroker_View.h"
#include "display/DgContext.h"
#include "display/tests/DisplayFakes.h"
#include "foundation/DStream.h" // fmOpenReadWrite
#include "foundation/DSysUtil_Palette.h"
#include "foundation/tests/TestFolders.h"
#include "platform/Exception.h"
#include "platform/Messages.h"
#include "platform/testsupport/CanvasRecording.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace tarvo;
using namespace tarvo::test;
using namespace tarvo::platform;

namespace {

// The descriptor of a semicolon file with decimal commas, columns CB Y X {Z} {KK}.
std::string Descriptor(const std::string& fileLine) {
    // fileLine must bring its own line end; an empty one leaves FILENAME out. The SET line carries
    // the scale 500 that the tests expect.
    return "[START]\r\n" + fileLine + "TXX=C2B350103020CFBF0000\r\nSET=100050F010404F1000008E30000000000CF3\r\n";
}

class TxtSezLayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        StartBroker();
        InitDrawingPalette();
        broker = std::make_unique<TGDBroker>();
        view = std::make_unique<TGDView>(&control);
        broker->AddGDV(view.get());
        view->SetClipRect({0, 0, 400, 300});
        dir.Write("body.txt", "1;100,5;200,5\r\n2;110;210;5,5;3\r\n");
    }
    // The layer goes first because it was created with a raw pointer to the broker. The message
    // bus is reset last, when these objects are gone.
    void TearDown() override {
        gds.reset();
        view.reset();
        broker.reset();
        MessageBus().Reset();
    }
    // A descriptor that is accepted gives "opened", so the comparison fails with a readable text
    // instead of passing unnoticed.
    std::string Fails(const std::string& descriptor) {
        try {
            TGdsTxtSez::CreateObj(broker.get(), dir.Write("bad.txx", descriptor), fmOpenReadWrite);
        } catch (const Exception& e) {
            return e.Message();
        }
        return "opened";
    }

    TTestDir dir;
    // Control and canvas are declared before the view, which is given their addresses, so they
    // outlive it.
    TFakeControl control{true, 400, 300};
    TRecordingCanvas canvas;
    std::unique_ptr<TGDBroker> broker;
    std::unique_ptr<TGDView> view;
    std::unique_ptr<TGdsTxtSez> gds;
};

TEST_F(TxtSezLayerTest, OpensTheDescribedList) {
    gds = TGdsTxtSez::CreateObj(broker.get(), dir.Write("body.txx", Descriptor("FILENAME=body.txt\r\n")), 0);
    EXPECT_EQ(gds->SourceType(), "TXX");
    EXPECT_EQ(gds->GdsType(), gds_TxtSez);
    EXPECT_EQ(gds->GdsScale(), 500) << "the settings' scale";
    EXPECT_EQ(gds->CountEnt(), 2);
    EXPECT_TRUE(gds->Gds_RO());
    const TTmpSezRec r = gds->Obj().GetPoint(1);
    EXPECT_EQ(r.cis.Str(), "2");
    EXPECT_EQ(double{r.Z}, 5.5);
    EXPECT_EQ(r.kk, '3');
    const TDRect e = gds->GetExtents();
    EXPECT_EQ((std::vector<double>{e.X1, e.Y1, e.X2, e.Y2}), (std::vector<double>{200.5, 100.5, 210, 110}));
    std::vector<std::string> list;
    TObjSelect oi;
    // IDO4 is the position counted from 0, so 1 selects the point numbered 2.
    oi.Data.IDO4 = 1;
    gds->SelObjList(oi, list);
    EXPECT_EQ(list, (std::vector<std::string>{"Bod 2 110.000 210.000 5.500 3"}));
    EXPECT_EQ(gds->SelObjInfo(oi), "body.txt 2 110.000 210.000 5.500 3");

    // Without a name the descriptor's own with ".txt".
    gds = TGdsTxtSez::CreateObj(broker.get(), dir.Write("body.TXX", Descriptor("")), fmOpenReadWrite);
    EXPECT_EQ(gds->CountEnt(), 2);
    EXPECT_FALSE(gds->Gds_RO());
}

TEST_F(TxtSezLayerTest, RefusedDescriptors) {
    // A refused descriptor must leave no source behind in the broker's list.
    const size_t sources = broker->GDS_L.size();
    EXPECT_EQ(Fails("[START]\r\nFILENAME=body.txt\r\n"), "Fail") << "no TXX=";
    EXPECT_EQ(Fails(Descriptor("FILENAME=none.txt\r\n")), "Fail");
    EXPECT_EQ(Fails(Descriptor("FILENAME=../body.txt\r\n")), "Fail") << "outside the descriptor's folder";
    EXPECT_EQ(Fails(Descriptor("FILENAME=/etc/passwd\r\n")), "Fail");
    EXPECT_EQ(broker->GDS_L.size(), sources);
}

TEST_F(TxtSezLayerTest, MarkersLabelsAndSearch) {
    gds = TGdsTxtSez::CreateObj(broker.get(), dir.Write("body.txx", Descriptor("FILENAME=body.txt\r\n")), 0);
    gds->SetView(view.get());
    // 500 is the settings' scale, so the factor before the slash is the zoom against it. From 0.01
    // to 20 the marker size goes from 0.199 to 10, not 2000-fold. SetDrawParam is called again
    // after each change of FQScale.
    view->FQScale = 0.01 / 500;
    gds->SetDrawParam(0);
    EXPECT_NEAR(gds->VelBodSez, 0.199, 1e-12);
    EXPECT_FALSE(gds->PltPopis) << "no labels below 0.1";
    view->FQScale = 20.0 / 500;
    gds->SetDrawParam(0);
    EXPECT_EQ(gds->VelBodSez, 10);
    EXPECT_EQ(gds->txp.fc, 0x50) << "centred";

    // Each view keeps its own settings.
    const TGdsVParam* par = nullptr;
    for (auto& p : view->GDSV)
        if (p->GDS == gds.get())
            par = p.get();
    ASSERT_TRUE(par);
    EXPECT_EQ(par->LvlLen, 18);
    ASSERT_TRUE(gds->ParLvl(par));
    EXPECT_EQ(int32_t{gds->ParLvl(par)->SezMer}, 500);

    // Markers at the points: world (X, Y) at canvas (X - 190, 130 - Y).
    view->WorldToCan = {-190, 1, 0, 130, 0, -1};
    view->ComputeReferLimits();
    view->WCan = &canvas;
    gds->SetView(view.get());
    gds->ReDraw(false);
    bool near = false;
    for (const TCanvasCall* c : canvas.Of(TCanvasOp::PolyPolyline))
        for (const TPoint& p : c->Points)
            near = near || (std::abs(p.X - 10) <= 10 && std::abs(p.Y - 30) <= 10);
    EXPECT_TRUE(near) << "a marker about point 1 at canvas (10, 30)";

    EXPECT_GE(gds->FindNearest({200.6, 100.4}, HledVrchol, 1, {}), 1);
    // EXPECT_GE does not stop the test, so the hit count is checked before the first entry is
    // read; -1 stands for no hit.
    EXPECT_EQ(gds->BlObj->nBlizObj >= 1 ? gds->BlObj->BlizkeObj[0].o.Data.IDO4 : -1, 0);
}

TEST_F(TxtSezLayerTest, SettingsWrittenBackUnlessReadOnly) {
    const std::string f = dir.Write("body.txx", Descriptor("FILENAME=body.txt\r\n"));
    gds = TGdsTxtSez::CreateObj(broker.get(), f, fmOpenReadWrite);
    TTxtSezParLvl s = gds->Vlvl0;
    s.TxtZnaku = 7;
    gds->SaveTxx(s);
    EXPECT_EQ(ReadTxxDescriptor(f).Set.TxtZnaku, 7);
    EXPECT_EQ(ReadTxxDescriptor(f).FileName, "body.txt");
    // Mode 0 opens read-only: SaveTxx then leaves the file alone, and 7 stays instead of 2.
    gds = TGdsTxtSez::CreateObj(broker.get(), f, 0);
    s.TxtZnaku = 2;
    gds->SaveTxx(s);
    EXPECT_EQ(ReadTxxDescriptor(f).Set.TxtZnaku, 7);
}

} // namespace
