#include "export/layer/ArcInfGds.h"
#include "export/layer/tests/ShpLinkEdit.h"

#include "dgn/dblink/DgnDbLnk.h"
#include "dgn/dblink/DmDbDat1.h"
#include "display/DGBroker.h"
#include "display/DGBroker_Blizke.h"
#include "display/DGBroker_View.h"
#include "display/DgContext.h"
#include "display/DgData_DbList.h"
#include "display/DgElem.h"
#include "display/tests/DisplayFakes.h"
#include "display/tests/FakeFontLib.h"
#include "export/shp/EsriFea.h"
#include "export/shp/EsriObj.h"
#include "export/shp/EsriShape.h"
#include "foundation/DMemRec_Variants.h"
#include "foundation/DSysUtil_Palette.h"
#include "foundation/DSysUtil_Select.h"
#include "foundation/tests/StreamTestFiles.h" // TTempDirGuard
#include "foundation/tests/TestFolders.h"
#include "platform/Bitmap.h"
#include "platform/Dbf.h"
#include "platform/Exception.h"
#include "platform/Messages.h"
#include "workdrawing/DWorkGds_Msg.h"
#include "workdrawing/MainPomPort.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

using namespace tarvo;
using namespace tarvo::test;
using namespace tarvo::platform;

namespace {

const std::string Shapes = TARVO_TESTDATA "/pyshp-shapefiles";
constexpr int Side = 2000;

class ArcInfGdsTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::filesystem::exists(Shapes + "/blockgroups.shp"))
            GTEST_SKIP() << "no outside test data";
        StartBroker();
        InitDrawingPalette();
        EsriFeaCtx().Reset();
        // A copy: closing the layer writes its theme file beside it.
        for (const char* ext : {".shp", ".shx", ".dbf"})
            std::filesystem::copy_file(Shapes + "/blockgroups" + ext, dir.Path + "/blockgroups" + ext);
        broker = std::make_unique<TGDBroker>();
        view = std::make_unique<TGDView>(&control);
        broker->AddGDV(view.get());
        view->SetClipRect({0, 0, Side, Side});
        gds = TArcInfGds::CreateObj(broker.get(), 64, dir.Path + "/blockgroups.shp");
    }
    void TearDown() override {
        gds.reset();
        view.reset();
        broker.reset();
        MessageBus().Reset();
    }
    // The layer drawn into a white image of the view fitted to its extent.
    void Draw(TBitmap& image) {
        image.SetSize(Side, Side);
        image.FillRect({0, 0, Side, Side}, clWhite);
        view->WCan = &image.Canvas();
        view->FITALL();
        view->WCan = &image.Canvas();
        gds->SetView(view.get());
        gds->GetFirstElemPrim();
    }

    TTempDirGuard temp; // the attribute table's working copy
    TTestDir dir;
    TFakeControl control{true, Side, Side};
    std::unique_ptr<TGDBroker> broker;
    std::unique_ptr<TGDView> view;
    std::unique_ptr<TArcInfGds> gds;
};

} // namespace

// The first layer opened gets the first theme colour: fill 32 with pattern 7 and outline 15; its fill shows
// inside record 1 and nothing is drawn outside the layer's extent.
TEST_F(ArcInfGdsTest, TheLayerDrawsWithItsThemeInsideItsExtent) {
    const TDispHdr h = gds->Obj().Feat()->cvr.FDh; // a copy: the record is packed
    EXPECT_EQ(h.BruC, 32);
    EXPECT_EQ(h.PenC, 15);
    EXPECT_EQ(h.BruS, 7);
    EXPECT_EQ(gds->CountEnt(), 663);
    TBitmap image;
    Draw(image);
    const TColor fill = PaletteCtx().MapColors[32];
    TEsriShape& s = gds->Obj().wobj();
    ASSERT_TRUE(gds->Obj().GotoObj(s, 1));
    const TDRect box = s.GetLimit();
    const TPoint a = gds->ToScr(gds->Obj().ToKrovak({box.X1, box.Y1}));
    const TPoint b = gds->ToScr(gds->Obj().ToKrovak({box.X2, box.Y2}));
    int inside = 0;
    for (int y = std::min(a.Y, b.Y); y <= std::max(a.Y, b.Y); ++y)
        for (int x = std::min(a.X, b.X); x <= std::max(a.X, b.X); ++x)
            if (x >= 0 && y >= 0 && x < Side && y < Side && image.Pixel(x, y) == fill &&
                s.InAreal(view->ScrToWorld(x, y)))
                ++inside;
    EXPECT_GT(inside, 0) << "fill colour 32 inside record 1's first ring";
    const TDRect ext = gds->GetExtents();
    const TPoint e1 = gds->ToScr({ext.X1, ext.Y1}), e2 = gds->ToScr({ext.X2, ext.Y2});
    const int left = std::min(e1.X, e2.X) - 3, right = std::max(e1.X, e2.X) + 3;
    const int top = std::min(e1.Y, e2.Y) - 3, bottom = std::max(e1.Y, e2.Y) + 3;
    int outside = 0, drawn = 0;
    for (int y = 0; y < Side; ++y)
        for (int x = 0; x < Side; ++x) {
            const bool in = x >= left && x <= right && y >= top && y <= bottom;
            const bool white = image.Pixel(x, y) == clWhite;
            outside += !in && !white;
            drawn += in && !white;
        }
    EXPECT_EQ(outside, 0);
    EXPECT_GT(drawn, Side * Side / 20);
}

// With the scale range on, the layer is drawn from 1:1000 to 1:5000 only.
TEST_F(ArcInfGdsTest, TheScaleRangeBoundsTheDrawing) {
    TEsriFeatObj& f = *gds->Obj().Feat();
    gds->SetView(view.get());
    EXPECT_TRUE(gds->TestDrawing());
    f.cvrEx.Vmeritku = 1;
    f.cvrEx.MinScale = 5000;
    f.cvrEx.MaxScale = 1000;
    for (const auto& [denominator, shown] : std::initializer_list<std::pair<double, bool>>{
             {5001, false}, {5000, true}, {1000, true}, {999, false}}) {
        view->FQScale = 1 / denominator;
        EXPECT_EQ(gds->TestDrawing(), shown) << "1:" << denominator;
    }
}

// Closing the layer keeps its theme in the theme file beside it, and the next open reads it back.
TEST_F(ArcInfGdsTest, TheThemeIsKeptBesideTheLayer) {
    gds->Obj().Feat()->cvr.FDh.BruC = 77;
    gds->Obj().Feat()->Ulozit = true;
    gds.reset();
    ASSERT_TRUE(std::filesystem::exists(dir.Path + "/blockgroups.SHINI"));
    gds = TArcInfGds::CreateObj(broker.get(), 64, dir.Path + "/blockgroups.shp");
    EXPECT_EQ(int(gds->Obj().Feat()->cvr.FDh.BruC), 77);
}

// Record 1 picked at its first vertex: its type, defining point, length and area, the vertex of its first
// part and its attribute row; the length and area questions; selecting it and clearing the selection.
TEST_F(ArcInfGdsTest, ARecordPickedIsDescribedAndSelected) {
    TObjSelect oi;
    oi.Source = gds->GdsHandle();
    oi.Data.IDO4 = 1;
    oi.Data.SetIVert(0);
    std::vector<std::string> ss;
    gds->SelObjList(oi, ss);
    ASSERT_EQ(ss.size(), 3u + 43u);
    EXPECT_TRUE(ss[0].starts_with("Index=1 Polygon  (")) << ss[0];
    EXPECT_NE(ss[0].find(" L=0.14 P="), std::string::npos) << ss[0];
    EXPECT_TRUE(ss[1].starts_with("Segment 1/4 Vrchol 1/4  YX(")) << ss[1];
    EXPECT_EQ(ss[2], "DBF:");
    double lo = 0, lp = 0;
    TXYpolType t2 = IsGpu;
    EXPECT_TRUE(gds->LengthObj(oi, lo, lp, t2).ends_with(" : Délka=0.14m"));
    EXPECT_NEAR(lo, 0.137290288079335, 1e-9);
    EXPECT_EQ(t2, noXYpol);
    double po = 0, pp = 0;
    EXPECT_TRUE(gds->AreaObj(oi, 0, po, pp, t2).starts_with(" Plocha="));
    EXPECT_NE(po, 0);
    EXPECT_EQ(po, pp);
    EXPECT_TRUE(gds->SelObjInfo(oi).starts_with("blockgroups.shp - Index=1 Polygon L=0.14 P="))
        << gds->SelObjInfo(oi);
    oi.Data.IDO4 = 664;
    EXPECT_TRUE(gds->LengthObj(oi, lo, lp, t2).ends_with(" : Délka=nedefinována"));
    EXPECT_TRUE(gds->AreaObj(oi, 0, po, pp, t2).empty());
    EXPECT_FALSE(gds->SelectObject(oi, elSelect));
    oi.Data.IDO4 = 1;
    EXPECT_TRUE(gds->SelectObject(oi, elSelect));
    EXPECT_FALSE(gds->SelectObject(oi, elSelect)) << "no change";
    EXPECT_EQ(gds->CountSelection(), 1);
    EXPECT_TRUE(gds->ClearSelection());
    EXPECT_EQ(gds->CountSelection(), 0);
}

// A fence selects the shapes it meets; without one every shape is selected, the change posted once.
TEST_F(ArcInfGdsTest, AFenceSelectsTheShapesItMeets) {
    TEsriShape& s = gds->Obj().wobj();
    ASSERT_TRUE(gds->Obj().GotoObj(s, 1));
    TGdsComplexElem fence(1);
    ASSERT_TRUE(fence.InitFenceKrSR(gds->Obj().ToKrovak(s.FPPoints[0]), 0.005));
    EXPECT_TRUE(gds->FenceSelectObject(&fence, elSelect));
    EXPECT_GE(gds->CountSelection(), 1);
    EXPECT_LT(gds->CountSelection(), 60);
    EXPECT_TRUE(gds->Obj().AdrRec(1).eStat & esSelected);
    EXPECT_FALSE(gds->Obj().Cti_Bez_Limit);
    int posted = 0;
    const platform::TReceiverId r =
        MessageBus().Register([&](TMessage& m) { posted += m.Msg == GDM_SHPSELCHANGED; });
    MessageBus().processPendingMessages();
    posted = 0;
    EXPECT_TRUE(gds->FenceSelectObject(nullptr, elSelect));
    MessageBus().processPendingMessages();
    EXPECT_EQ(gds->CountSelection(), 663);
    EXPECT_EQ(posted, 1);
    EXPECT_FALSE(gds->FenceSelectObject(nullptr, elSelect)) << "nothing changed";
    MessageBus().Unregister(r);
}

// A point inside an area record ends the search there: the candidates of the records before it are dropped,
// the area's edges are offered with the widened tolerance, and the tolerance is restored afterwards.
TEST_F(ArcInfGdsTest, ThePointInsideAnAreaEndsTheSearch) {
    TBitmap image;
    Draw(image);
    TEsriShape& s = gds->Obj().wobj();
    // The first record after the fourth whose label point lies inside it.
    int32_t r = 5;
    while (gds->Obj().GotoObj(s, r) && !s.InAreal(s.DefBod()))
        ++r;
    ASSERT_LE(r, 663);
    const TDPoint p = s.DefBod();
    const int32_t n = gds->FindNearest(p, HledPata, 0.01, {});
    ASSERT_GT(n, 0);
    for (int32_t i = 0; i < n; ++i)
        EXPECT_EQ(int64_t(gds->BlObj->BlizkeObj[size_t(i)].o.Data.IDO4), r) << i;
    EXPECT_DOUBLE_EQ(Disp().HledGlob.HledDist, 0.01) << "restored";
    // One record alone; its edge direction.
    TBlizkeGds found;
    TBlizObj bl;
    bl.o.Source = gds->GdsHandle();
    gds->InPolyl_ID(r, Disp().HledGlob.HledRecG, bl, &found, {});
    EXPECT_GT(found.nBlizObj, 0);
    TObjSelect oi;
    oi.Data.IDO4 = r;
    TDPoint at;
    double direction = -1;
    Disp().HledGlob.HledRecG.iHrany = 0; // the first edge
    EXPECT_TRUE(gds->SmerBlizkyBod(oi, at, direction));
    EXPECT_GE(direction, 0);
    // A point far from every shape finds nothing.
    EXPECT_EQ(gds->FindNearest({p.X + 5, p.Y + 5}, HledPata, 0.0001, {}), 0);
}

// Labels of the theme's column are drawn over the shapes; without "Kreslit elementy" only the labels.
TEST_F(ArcInfGdsTest, LabelsOfTheThemeColumn) {
    TEsriFeatObj& f = *gds->Obj().Feat();
    f.cvr.RenderTyp = 0x20;
    f.txtDsc.TxtField.Len = 7;
    std::memcpy(f.txtDsc.TxtField.Text, "BKG_KEY", 7);
    f.txtDsc.FontColor = 4;
    f.txtDsc.VelScaled = 0.003; // degrees: about 28 pixels
    f.txtDsc.Flag = 0x01;
    gds->Obj().InitPopisD();
    ASSERT_NE(gds->Obj().Popis(1), nullptr);
    EXPECT_EQ(gds->Obj().Popis(1)->Text, "060750179029");
    auto lib = std::make_unique<TFakeFontLib>();
    TFakeFontLib& texts = *lib;
    SetGdsFontLib(std::move(lib));
    const TColor fill = PaletteCtx().MapColors[32];
    auto count = [](const TBitmap& image, TColor c) {
        int n = 0;
        for (int y = 0; y < Side; y += 2)
            for (int x = 0; x < Side; x += 2)
                n += image.Pixel(x, y) == c;
        return n;
    };
    auto drawn = [&](const std::string& text) {
        return std::count_if(texts.Calls.begin(), texts.Calls.end(),
                             [&](const TFakeFontLib::TCall& c) { return c.Tx == text; });
    };
    TBitmap image;
    Draw(image);
    EXPECT_TRUE(gds->MalujTexty);
    EXPECT_GE(drawn("060750179029"), 1);
    EXPECT_GT(count(image, fill), 0);
    f.txtDsc.Flag = 0;
    texts.Calls.clear();
    Draw(image);
    EXPECT_TRUE(gds->PotlacObvody);
    EXPECT_GE(drawn("060750179029"), 1);
    EXPECT_EQ(count(image, fill), 0) << "only the labels";
    SetGdsFontLib(nullptr);
}

// The selected shapes go to a new shapefile with their rows; with none selected the export is refused.
TEST_F(ArcInfGdsTest, TheSelectionExportedToANewShapefile) {
    const std::string out = dir.Path + "/blockgroups_s.shp";
    try {
        gds->ExportSel(out);
        ADD_FAILURE() << "an empty selection exported";
    } catch (const Exception& e) {
        EXPECT_EQ(std::string(e.what()),
                  "Ve výkrese\r" + gds->SourceName() + "\rnejsou vybrány žádné objekty !");
    }
    TObjSelect oi;
    for (int64_t i : {2, 7}) {
        oi.Data.IDO4 = i;
        ASSERT_TRUE(gds->SelectObject(oi, elSelect));
    }
    gds->ExportSel(out);
    TEsriObj back(out, 64);
    ASSERT_EQ(back.Count(), 2);
    EXPECT_EQ(back.ShapeType(), 5);
    ASSERT_NE(back.FDbf(), nullptr);
    EXPECT_EQ(back.FDbf()->FieldCount(), 43);
    const platform::TDbfTable& t = *back.FDbf();
    const platform::TDbfTable orig(dir.Path + "/blockgroups.dbf");
    const int32_t key = t.FieldIndex("BKG_KEY");
    EXPECT_EQ(t.AsString(0, key), orig.AsString(1, key));
    EXPECT_EQ(t.AsString(1, key), orig.AsString(6, key));
}

// Each view gets a level block of its own, freed with the view's parameter.
TEST_F(ArcInfGdsTest, TheViewsLevelBlocks) {
    TGdsVParam par(gds.get());
    ASSERT_NE(par.LvlD, nullptr);
    EXPECT_EQ(par.LvlLen, 16);
    par.LvlD[8] = 5;
    const std::unique_ptr<TGdsVParam> copy = TGdsVParam::CopyFrom(par);
    ASSERT_NE(copy->LvlD, par.LvlD);
    EXPECT_EQ(copy->LvlD[8], 5);
    // The theme dialog is asked for with the view's own parameters.
    TGdsVParam* asked = nullptr;
    const auto bound = std::exchange(ShpLayerPorts().EditTheme, [&](TArcInfGds&, TGdsVParam* p) {
        asked = p;
        return true;
    });
    gds->NastavLvl(&par, 1);
    ShpLayerPorts().EditTheme = bound;
    EXPECT_EQ(asked, &par);
    EXPECT_TRUE(par.Stat & 2);
}

// A database link's record answers its box and defining point; the vertices in S-JTSK for the editors.
TEST_F(ArcInfGdsTest, ARecordOfADatabaseLink) {
    TDbLinkMRec link;
    link.ID.Entity = 1;
    link.ID.DbLink4 = 1;
    TDbSelRec1A sel;
    ASSERT_TRUE(gds->GetMsLink(&link, sel));
    ASSERT_EQ(sel.size(), 1u);
    TEsriShape& s = gds->Obj().wobj();
    ASSERT_TRUE(gds->Obj().GotoObj(s, 1));
    EXPECT_EQ(sel[0].Typ, 3);
    const TDPoint centre = sel[0].Centr;
    EXPECT_EQ(centre, s.DefBod());
    const TDRect box = s.GetLimit(), okno = sel[0].Okno;
    EXPECT_EQ(okno.X1, box.X1);
    EXPECT_EQ(okno.Y2, box.Y2);
    link.ID.DbLink4 = 664;
    EXPECT_FALSE(gds->GetMsLink(&link, sel));
    EXPECT_TRUE(sel.empty());
    TMemXYZD xyz;
    s.GetMemXYD(xyz);
    EXPECT_EQ(xyz.Count(), 87);
    EXPECT_EQ(xyz.GetXYZD(0).X, gds->Obj().ToKrovak(s.FPPoints[0]).X);
    s.FElemA.eStat |= esHidden;
    s.GetMemXYD(xyz);
    EXPECT_EQ(xyz.Count(), 0);
}

// The attribute table's working copy is linked, writable for an edited layer; a change the link made
// goes back to the table when the layer closes.
TEST_F(ArcInfGdsTest, TheAttributeTableIsLinked) {
    ASSERT_NE(gds->DbLink(), nullptr);
    EXPECT_TRUE(gds->DbLink()->Read_Only());
    gds.reset();
    gds = TArcInfGds::CreateObj(broker.get(), 18, dir.Path + "/blockgroups.shp");
    TGdsDbLink* link = gds->DbLink();
    ASSERT_NE(link, nullptr);
    EXPECT_FALSE(link->Read_Only());
    EXPECT_EQ(link->EntNum(), 1);
    EXPECT_TRUE(link->GotoDgnMsl({1, 5}, 0, 0));
    TObjSelect oi;
    oi.Data.IDO4 = 5;
    gds->ZobrazDbf(oi);
    test::EditFirstKeyInWorkCopy(static_cast<TShpDbLink&>(*link), gds->Obj().DbfWjm());
    gds->QueryClose();
    gds.reset();
    const platform::TDbfTable back(dir.Path + "/blockgroups.dbf");
    ASSERT_EQ(back.RecordCount(), 663u);
    EXPECT_EQ(back.AsString(0, back.FieldIndex("BKG_KEY")), "ZMENA");
}

// The record window that a table link makes: the data module's file name when it is refilled.
class TNamesWindow final : public TDgnRecordWindow {
public:
    explicit TNamesWindow(std::vector<std::string>& Names) : FNames(Names) {}
    void SetEntNum(TDmDgn1& dm) override { FNames.push_back(dm.OrigName); }
    void OnChangeData(TDmDgn1&) override {}
    void OnUpdateData(TDmDgn1&) override {}
    void SetRead_Only(bool) override {}
    void Show() override {}
    void Hide() override {}
    void RemoveFromOwner() override {}
    void Free() override { delete this; }

private:
    std::vector<std::string>& FNames;
};

// The layer's link list holds its table's link alone, whose record window is filled with the layer's
// file name; the layer's parameter file is loaded first.
TEST_F(ArcInfGdsTest, TheTablesRecordWindowNamesTheLayer) {
    std::vector<std::string> names;
    DgnDbLinkWindows().NewRecordWindow = [&](TDgnDbLink&) -> TDgnRecordWindow* {
        return new TNamesWindow(names);
    };
    gds.reset();
    gds = TArcInfGds::CreateObj(broker.get(), 64, dir.Path + "/blockgroups.shp");
    DgnDbLinkWindows().NewRecordWindow = {};
    ASSERT_FALSE(names.empty());
    EXPECT_EQ(names.back(), dir.Path + "/blockgroups.shp");
    EXPECT_EQ(gds->DbList->Count(), 1);
    EXPECT_NE(gds->DgxObj(), nullptr);
    gds.reset();
}

// Closing the layer ends a running command first; its destructor sends nothing.
TEST_F(ArcInfGdsTest, ClosingEndsARunningCommand) {
    std::vector<int64_t> ended;
    const platform::TReceiverId main = MessageBus().Register([&](TMessage& m) {
        if (m.Msg == GDM_ENDCMD)
            ended.push_back(m.WParam);
    });
    MessageBus().SetMainWindow(main);
    gds->QueryClose();
    EXPECT_TRUE(ended.empty()) << "no command runs";
    MainPomPort().Cmd = 31;
    gds->QueryClose();
    EXPECT_EQ(ended, std::vector<int64_t>{0});
    gds.reset();
    MainPomPort().Cmd = 0;
    EXPECT_EQ(ended.size(), 1u);
    MessageBus().SetMainWindow(0);
    MessageBus().Unregister(main);
}
