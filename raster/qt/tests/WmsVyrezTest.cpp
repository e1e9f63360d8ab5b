// The cut-out window against a map server on 127.0.0.1: its controls and the save filter, the frame's size
// and scale from the pixel edits and the pointer, the preview, and saving the chosen kinds as images with
// world files.
#include "raster/qt/WmsVyrez.h"

#include "display/DGBroker.h" // TEventRec, GDM_MOUSE*
#include "display/DGBroker_View.h"
#include "display/DgContext.h"
#include "display/DgElem_Entita.h"
#include "display/GdsPm.h"
#include "foundation/DSysUtil_Files.h"
#include "foundation/qt/tests/QtTestApp.h"
#include "platform/Exception.h"
#include "platform/Format.h"
#include "platform/Http.h"
#include "platform/Path.h"
#include "platform/Sound.h"
#include "raster/RasHdrA.h"
#include "raster/UWmsPom.h"
#include "raster/tests/ImageBuilders.h"
#include "raster/tests/MapViewFixture.h"
#include "raster/tests/WmsHarness.h"
#include "workdrawing/DWorkGds_Msg.h" // GDM_VIEWEVENT

#include <png.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QUrlQuery>

#include <algorithm>
#include <chrono>
#include <filesystem>

namespace tarvo {
namespace {

class WmsVyrezTest : public test::TMapViewTest {
protected:
    void SetUp() override {
        test::TMapViewTest::SetUp();
        FilesCtx().TempDir = dir + "/";
        platform::SetBeepHandler([this] { ++beeps; });
        server.SetQueryAnswer("/cuzk", [this](const std::string& q) { return Serve(q); });
        WmsPomCtx().CuzkWmsUrl = server.Url() + "/cuzk";
        CreateSpomGlob(*broker);
        broker->SetGDVA(view.get());
    }
    void TearDown() override {
        form.reset();
        platform::SetBeepHandler(nullptr);
        FilesCtx().TempDir.clear();
        test::TMapViewTest::TearDown();
    }

    // Four layers over most of the country, PNG, GIF and JPEG; a grey image of the asked size.
    test::TWmsHarness::TAnswer Serve(const std::string& query) {
        const QUrlQuery q(QString::fromStdString(query));
        if (q.queryItemValue("REQUEST").compare("GetCapabilities", Qt::CaseInsensitive) == 0 ||
            q.queryItemValue("request").compare("GetCapabilities", Qt::CaseInsensitive) == 0) {
            return {200,
                    test::TWmsHarness::CadastralCapabilities(
                        {"image/png", "image/gif", "image/jpeg", "image/png; mode=8bit"},
                        "-905000 -1230000 -430000 -930000", server.Url() + "/cuzk?"),
                    "text/xml"};
        }
        pass();
        const int w = q.queryItemValue("WIDTH").toInt(), h = q.queryItemValue("HEIGHT").toInt();
        test::TPngSpec png = test::PngSpec(w, h, PNG_COLOR_TYPE_GRAY, 8);
        png.Rows.assign(size_t(w) * size_t(h), 120);
        return {200, test::BuildPng(png), "image/png"};
    }

    // The frame about S-JTSK (1000000, 700000), where the layers are.
    void Open() {
        form = std::make_unique<TFWmsSaveVyrez>(*broker);
        form->ChooseFile = [this](const std::string& filter, const std::string&) {
            filters.push_back(filter);
            return chosen;
        };
        form->OpenFiles = [this](const std::vector<std::string>& f) { opened = f; };
        form->GotoXY({1000000, 700000});
    }
    std::vector<std::string> MapLayers() {
        std::vector<std::string> out;
        for (const std::string& r : server.Requests())
            if (r.find("GetMap") != std::string::npos) {
                const QUrlQuery q(QString::fromStdString(r.substr(r.find('?') + 1)));
                out.push_back(q.queryItemValue("LAYERS").toStdString());
            }
        std::sort(out.begin(), out.end()); // asked together, they reach the server in any order
        return out;
    }
    double Width() const { return form->LimList.Y2 - form->LimList.Y1; }  // across the screen
    double Height() const { return form->LimList.X2 - form->LimList.X1; } // down the screen
    // A pointer event of the view at a canvas pixel, with the left button held or not.
    void Event(uint16_t ev, double x, double y, bool held) {
        TEventRec e;
        e.ev = ev;
        e.evSender = view.get();
        e.evx = int32_t(std::lround(x));
        e.evy = int32_t(std::lround(y));
        e.evP = TransformDP(view->CanToWorld, {double(e.evx), double(e.evy)});
        if (held)
            e.evShift.Include(platform::ssLeft);
        TEventRec* p = &e;
        platform::MessageBus().SendToAllForms(GDM_VIEWEVENT, 0, p);
    }

    test::TAnswerGate gate; // holds the images when asked to
    std::function<void()> pass = gate.Passer();
    test::TWmsHarness server;
    std::unique_ptr<TFWmsSaveVyrez> form;
    std::string chosen;
    std::vector<std::string> filters, opened;
    int beeps = 0;
};

TEST_F(WmsVyrezTest, WindowShowsItsControlsAndTheServersImageTypes) {
    Open();
    EXPECT_EQ(form->windowTitle().toStdString(), "ČÚZK WMS - uložení výřezu");
    EXPECT_EQ(form->edSirka->text(), "2000");
    EXPECT_EQ(form->edVyska->text(), "2000");
    EXPECT_EQ(form->ChBxKN->text().toStdString(), "KN - katastr nemovitostí");
    EXPECT_TRUE(form->ChBxKN->isChecked());
    EXPECT_EQ(form->ChBxPK->text().toStdString(), "PK - bývalý pozemkový katastr");
    EXPECT_FALSE(form->ChBxPK->isChecked());
    EXPECT_EQ(form->CbxBile->text().toStdString(), "Bíle pozadí");
    EXPECT_TRUE(form->CbxBile->isChecked());
    EXPECT_EQ(form->CBxTransp->text().toStdString(), "Průhledně");
    EXPECT_EQ(form->BtnStart->text().toStdString(), "Uložit");
    EXPECT_TRUE(form->BtnStart->isEnabled());
    // Each image type once, in the server's order.
    EXPECT_EQ(form->SaveFilter, "png|*.png|gif|*.gif|jpg|*.jpg");
    EXPECT_EQ(form->DefaultExt, ".png");
    // The frame is an element of the auxiliary drawing.
    ASSERT_NE(form->PrnWin, nullptr);
    EXPECT_EQ(form->PrnWin->EList()->ED()->E()->eh.EntTyp, et_PrintPage);
    EXPECT_GT(form->grab().width(), 0);

    form->ChBxKN->click(); // no kind left: "Uložit" disabled with a beep
    EXPECT_FALSE(form->BtnStart->isEnabled());
    EXPECT_EQ(beeps, 1);
    form->ChBxPK->click();
    EXPECT_TRUE(form->BtnStart->isEnabled());

    // The frame element goes with the window.
    TGDSpom* spom = Disp().SpomGlob;
    const size_t elements = spom->ElColl().size();
    form.reset();
    EXPECT_EQ(spom->ElColl().size(), elements - 1);
}

TEST_F(WmsVyrezTest, ThePixelSizeSetsTheFrameAtItsScale) {
    Open();
    // 2000 pixels at 1 : 1000 on the 300 dpi export device: 2000 / 25.4 mm, the same in metres.
    EXPECT_DOUBLE_EQ(form->KWidth, 25.4);
    EXPECT_NEAR(Width(), 2000 / 25.4, 1e-9);
    EXPECT_NEAR(Height(), 2000 / 25.4, 1e-9);
    EXPECT_NEAR((form->LimList.X1 + form->LimList.X2) / 2, 1000000, 1e-6);
    form->edSirka->setText("1000");
    EXPECT_NEAR(Width(), 1000 / 25.4, 1e-9) << "half as wide";
    EXPECT_NEAR(Height(), 2000 / 25.4, 1e-9);
    form->edSirka->setText("99"); // not a valid size: ignored
    EXPECT_NEAR(Width(), 1000 / 25.4, 1e-9);
    form->edSirka->setText("5000");
    EXPECT_NEAR(Width(), 1000 / 25.4, 1e-9);
}

TEST_F(WmsVyrezTest, ThePointerMovesAndResizesTheFrame) {
    Open();
    form->GotoXY({0, 0}); // the middle of the view, canvas (100, 50)
    form->MakePreview();
    // The preview: the frame's size at 300 dpi.
    EXPECT_EQ(form->Preview.width(), int(std::lround(2000 / 25.4 / 25.4 * 300)));
    EXPECT_EQ(form->Preview.height(), form->Preview.width());
    const double half = 1000 / 25.4; // the frame's half-size in pixels of the 1 m view
    const double right = 100 + half, bottom = 50 + half;

    // Dragging the bottom-right corner 10 pixels out: the same pixel size over a larger area.
    Event(GDM_MOUSEMOVE, right, bottom, false);
    EXPECT_EQ(form->Handle, 12);
    EXPECT_EQ(broker->GDBCursor, -8);
    Event(GDM_MOUSEDOWN, right, bottom, true);
    Event(GDM_MOUSEMOVE, right + 10, bottom + 10, true);
    Event(GDM_MOUSEUP, right + 10, bottom + 10, false);
    EXPECT_EQ(form->edSirka->text(), "2000");
    EXPECT_GT(form->FMfR.FVScale, 1000);
    EXPECT_NEAR(Width(), std::lround(right + 10) - (100 - half), 1e-6) << "the dragged width";
    EXPECT_NEAR(Width(), Height(), 1e-9) << "the pixels' aspect ratio kept";
    EXPECT_TRUE(form->LabKec->text().startsWith(QString::fromStdString(platform::Format("%0.2f  ", {form->FMfR.FVScale}))))
        << form->LabKec->text().toStdString();

    // Inside, the frame moves by the pointer's way.
    const double cx = (form->LimList.X1 + form->LimList.X2) / 2, cy = (form->LimList.Y1 + form->LimList.Y2) / 2;
    Event(GDM_MOUSEMOVE, 100, 50, false);
    EXPECT_EQ(form->Handle, 16);
    Event(GDM_MOUSEDOWN, 100, 50, true);
    Event(GDM_MOUSEMOVE, 105, 47, true);
    Event(GDM_MOUSEUP, 105, 47, false);
    EXPECT_NEAR((form->LimList.X1 + form->LimList.X2) / 2, cx - 3, 1e-6);
    EXPECT_NEAR((form->LimList.Y1 + form->LimList.Y2) / 2, cy - 5, 1e-6);

    // A click outside moves the centre there: canvas (5, 95) is X 45, Y 95.
    Event(GDM_MOUSEMOVE, 5, 95, false);
    EXPECT_EQ(form->Handle, 0);
    Event(GDM_MOUSEDOWN, 5, 95, true);
    Event(GDM_MOUSEUP, 5, 95, false);
    EXPECT_NEAR((form->LimList.X1 + form->LimList.X2) / 2, 45, 1e-6);
    EXPECT_NEAR((form->LimList.Y1 + form->LimList.Y2) / 2, 95, 1e-6);
}

// A layer failing in the preview: the error passes on, the print view is gone, the map view is the active
// one, and the next preview is made.
TEST_F(WmsVyrezTest, AFailedPreviewLeavesNoPrintViewBehind) {
    struct TFailing : test::TFakeSource {
        void ReDraw(bool) override {
            if (Fails && CurrentView && CurrentView->CTRIsPrinter)
                throw platform::Exception("layer failed");
        }
        bool Fails = true;
    };
    Open();
    auto failing = CreateDS<TFailing>(broker.get());
    const size_t views = broker->GDV.size();
    EXPECT_THROW(form->MakePreview(), platform::Exception);
    EXPECT_EQ(broker->GDV.size(), views);
    EXPECT_EQ(broker->GDVA(), view.get());
    failing->Fails = false;
    form->MakePreview();
    EXPECT_FALSE(form->Preview.isNull()) << "not left as if a preview were still being made";
}

TEST_F(WmsVyrezTest, BothKindsAreSavedWithWorldFilesAndOpened) {
    Open();
    form->ChBxPK->click();
    chosen = dir + "/a.png";
    form->edVyska->setText("1000");
    form->BtnStartClick();
    ASSERT_TRUE(test::HandOverAnswers());
    EXPECT_EQ(MapLayers(), (std::vector<std::string>{"KN", "RST_PK"}));
    EXPECT_EQ(opened, (std::vector<std::string>{dir + "/a.png", dir + "/a_PK.png"}));
    const double pixel = 2000 / 25.4 / 2000;
    for (const char* name : {"/a", "/a_PK"}) {
        EXPECT_TRUE(std::filesystem::exists(dir + name + ".png")) << name;
        T2DTransf tr;
        ASSERT_TRUE(ReadWorldFileKey(dir + name + ".PGW", tr)) << name;
        // Image rows down X, columns along decreasing Y, from the frame's corner (X1, Y2).
        EXPECT_NEAR(tr.A10, form->LimList.X1, 1e-6) << name;
        EXPECT_NEAR(tr.A20, form->LimList.Y2, 1e-6) << name;
        EXPECT_NEAR(tr.A12, pixel, 1e-9) << name;
        EXPECT_NEAR(tr.A21, -pixel, 1e-9) << name;
        EXPECT_NEAR(tr.A11, 0, 1e-12) << name;
        EXPECT_NEAR(tr.A22, 0, 1e-12) << name;
    }
    // Only the finished files are left in the folder.
    size_t files = 0;
    for (const auto& f : std::filesystem::directory_iterator(dir))
        files += f.is_regular_file() && f.path().extension() != ".tbm" ? 1 : 0;
    EXPECT_EQ(files, 4u);
}

TEST_F(WmsVyrezTest, SavingReturnsAtOnceAndClosingTheWindowStopsIt) {
    Open();
    form->ChBxPK->click();
    chosen = dir + "/e.png";
    gate.Hold();
    const auto start = std::chrono::steady_clock::now();
    form->BtnStartClick();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2)) << "nothing waits for the server";
    EXPECT_EQ(platform::HttpQueue().PendingCount(), 2u);
    EXPECT_FALSE(form->BtnStart->isEnabled());
    form->ChBxKN->click();
    form->ChBxKN->click();
    EXPECT_FALSE(form->BtnStart->isEnabled()) << "one saving at a time";

    form->close();
    EXPECT_EQ(platform::HttpQueue().PendingCount(), 0u) << "the images still to come are stopped";
    gate.Release();
    EXPECT_TRUE(test::HandOverAnswers());
    EXPECT_FALSE(std::filesystem::exists(dir + "/e.png"));
    EXPECT_FALSE(std::filesystem::exists(dir + "/e_PK.png"));
    EXPECT_TRUE(opened.empty());
}

TEST_F(WmsVyrezTest, TheBackgroundChoosesTheLayersAndAFrameOutsideSavesNothing) {
    Open();
    form->ChBxPK->click();
    form->CbxBile->setChecked(false);
    chosen = dir + "/b.jpg";
    form->BtnStartClick();
    ASSERT_TRUE(test::HandOverAnswers());
    EXPECT_EQ(MapLayers(), (std::vector<std::string>{"KN_I", "RST_PK_I"}));
    EXPECT_TRUE(std::filesystem::exists(dir + "/b.JGW"));
    EXPECT_TRUE(std::filesystem::exists(dir + "/b_PK.JGW"));

    // Outside the layers' box (X 930000 .. 1230000, Y 430000 .. 905000) nothing is asked or written.
    const size_t asked = MapLayers().size();
    opened.clear();
    Open();
    form->GotoXY({500000, 200000});
    chosen = dir + "/c.png";
    form->BtnStartClick();
    ASSERT_TRUE(test::HandOverAnswers());
    EXPECT_EQ(MapLayers().size(), asked);
    EXPECT_FALSE(std::filesystem::exists(dir + "/c.png"));
    EXPECT_TRUE(opened.empty());
    // Nor for a type the server does not give.
    form->GotoXY({1000000, 700000});
    chosen = dir + "/d.tif";
    form->BtnStartClick();
    ASSERT_TRUE(test::HandOverAnswers());
    EXPECT_EQ(MapLayers().size(), asked);
}

TEST_F(WmsVyrezTest, AServerWithoutJtskMakesNoWindow) {
    server.SetQueryAnswer("/cuzk", [](const std::string&) {
        return test::TWmsHarness::TAnswer{
            200,
            "<?xml version=\"1.0\"?><WMS_Capabilities version=\"1.3.0\"><Service><Name>WMS</Name></Service>"
            "<Capability><Request><GetMap><Format>image/png</Format></GetMap></Request><Layer><Name>KN</Name>"
            "<CRS>EPSG:4326</CRS></Layer></Capability></WMS_Capabilities>",
            "text/xml"};
    });
    try {
        TFWmsSaveVyrez w(*broker);
        ADD_FAILURE() << "made";
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "WMS nepodporuje SJTSK");
    }
}

} // namespace
} // namespace tarvo
