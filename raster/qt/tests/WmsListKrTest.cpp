// The sheet download against a map server on 127.0.0.1: the sheet of a designation, its size and corners,
// the designation's keys and scales, the four quarters downloaded as tiled rasters and opened, a second
// download replacing them, and the merge when the window closes.
#include "raster/qt/WmsListKr.h"

#include "display/DGBroker_View.h"
#include "foundation/DSysUtil_Files.h"
#include "foundation/qt/tests/QtTestApp.h"
#include "platform/Http.h"
#include "platform/Path.h"
#include "platform/Sound.h"
#include "raster/DGdsRas.h"
#include "raster/RasTile_Bitmap.h"
#include "raster/RasterOwner.h"
#include "raster/UWmsPom.h"
#include "raster/tests/ImageBuilders.h"
#include "raster/tests/MapViewFixture.h"
#include "raster/tests/WmsHarness.h"

#include <png.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QUrlQuery>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>

namespace tarvo {
namespace {

// Runs the sheet window on a test map view, with its map requests answered by the local harness.
// The form is built by Open and not by SetUp, so a test can still change the server's answer
// before the window asks for the capabilities.
class WmsListKrTest : public test::TMapViewTest {
protected:
    void SetUp() override {
        test::TMapViewTest::SetUp();
        FilesCtx().DataDir = dir + "/";
        FilesCtx().TempDir = dir + "/";
        platform::SetBeepHandler([this] { ++beeps; });
        server.SetQueryAnswer("/cuzk", [this](const std::string& q) { return Serve(q); });
        WmsPomCtx().CuzkWmsUrl = server.Url() + "/cuzk";
    }
    void TearDown() override {
        // The window must go first: its destruction may stop a download or merge the pieces, which
        // needs the broker and the folders still in place.
        form.reset();
        platform::SetBeepHandler(nullptr);
        FilesCtx().DataDir.clear();
        FilesCtx().TempDir.clear();
        test::TMapViewTest::TearDown();
    }

    // Returns the capabilities when asked for them and otherwise a grey PNG of exactly the
    // requested size. QUrlQuery matches keys with regard to case, so the request key is tried in
    // both spellings, while its value is compared without regard to case.
    test::TWmsHarness::TAnswer Serve(const std::string& query) {
        const QUrlQuery q(QString::fromStdString(query));
        if (q.queryItemValue("REQUEST", QUrl::FullyDecoded).compare("GetCapabilities", Qt::CaseInsensitive) ==
                0 ||
            q.queryItemValue("request").compare("GetCapabilities", Qt::CaseInsensitive) == 0) {
            return {200,
                    test::TWmsHarness::CadastralCapabilities(
                        {"image/png"}, "-905000 -1230000 -430000 -930000", server.Url() + "/cuzk?"),
                    "text/xml"};
        }
        // Only images pass the gate. The capabilities have been returned above, so a window can
        // open even while the images are held.
        pass();
        const int w = q.queryItemValue("WIDTH").toInt(), h = q.queryItemValue("HEIGHT").toInt();
        test::TPngSpec png = test::PngSpec(w, h, PNG_COLOR_TYPE_GRAY, 8);
        // Eight-bit grey takes one byte a pixel, hence w * h bytes.
        png.Rows.assign(size_t(w) * size_t(h), 200);
        return {200, test::BuildPng(png), "image/png"};
    }

    void Open() {
        form = std::make_unique<TFWmsListSJTSK>(*broker, dir);
        const int i = form->CbxJm50->findText("LOBENDAVA");
        ASSERT_GE(i, 0);
        form->CbxJm50->setCurrentIndex(i);
    }
    void Designation(const char* text) { form->meList->setText(text); }
    // Gives the BBOX of each GetMap request in the order of arrival, which may differ from one run
    // to the next.
    std::vector<std::string> Boxes() {
        std::vector<std::string> out;
        for (const std::string& r : server.Requests())
            if (r.find("GetMap") != std::string::npos) {
                // Parses what follows the question mark. Without one, npos + 1 wraps to 0 and the
                // whole string is parsed.
                const QUrlQuery q(QString::fromStdString(r.substr(r.find('?') + 1)));
                out.push_back(q.queryItemValue("BBOX").toStdString());
            }
        return out;
    }
    // The broker's list may hold sources of other kinds, so the rasters are picked out by their
    // dynamic type.
    size_t Rasters() const {
        return size_t(std::count_if(broker->GDS_L.begin(), broker->GDS_L.end(),
                                    [](TGDSource* g) { return dynamic_cast<TGdsRasR*>(g) != nullptr; }));
    }

    // Declared before the server and so destroyed after it: Serve calls pass while answering and
    // must not find the gate gone.
    test::TAnswerGate gate; // holds the images when asked to
    std::function<void()> pass = gate.Passer();
    test::TWmsHarness server;
    std::unique_ptr<TFWmsListSJTSK> form;
    int beeps = 0;
};

TEST_F(WmsListKrTest, ADesignationGivesItsSheetSizeAndCorners) {
    Open();
    Designation("3-5\\");
    EXPECT_EQ(form->List.Mer, 5000);
    EXPECT_EQ(form->CBoxMer->currentText(), "5000");
    EXPECT_EQ(form->List.FListName, "LOBE_35");
    // The ground size is the paper size times the scale: 500 mm x 5000 = 2500 m and 400 mm x 5000
    // = 2000 m. The limits below agree, with Y spanning 2500 m and X 2000 m.
    EXPECT_EQ(form->lbMer->text().toStdString(), "500 x 400 mm : 2500 x 2000 m");
    const TDRect& l = form->List.LimList;
    EXPECT_EQ((std::array{l.X1, l.X2, l.Y1, l.Y2}), (std::array{930000.0, 932000.0, 732500.0, 735000.0}));
    ASSERT_EQ(form->ListBox3->count(), 4);
    EXPECT_EQ(form->ListBox3->item(1)->text().toStdString(), " 732500.00  930000.00");
    EXPECT_EQ(form->ListBox3->item(3)->text().toStdString(), " 735000.00  932000.00");

    Designation("3-5\\123");
    // Each quadrant digit halves both sides, so three digits turn 2500 x 2000 m into 312.5 x 250
    // m, which at 1 : 500 is 625 x 500 mm.
    EXPECT_EQ(form->List.Mer, 500);
    EXPECT_EQ(form->List.FListName, "LOBE_35123");
    EXPECT_EQ(form->lbMer->text().toStdString(), "625 x 500 mm : 312.5 x 250.0 m");
    // Quadrant 1 west, 2 east, 3 south-west: Y + 1250 + 0 + 312.5, X + 0 + 0 + 250.
    EXPECT_EQ(form->List.LHY, 732500 + 1250 + 312.5);
    EXPECT_EQ(form->List.LHX, 930000 + 250);
}

TEST_F(WmsListKrTest, QuadrantKeysAndScaleSwitches) {
    Open();
    Designation("3-5\\");
    form->meList->setFocus();
    // Position 4 is just behind the backslash, where the first quadrant digit belongs. Quadrants
    // run from 1 to 4, so the 5 is refused with a beep.
    form->meList->setCursorPosition(4);
    QTest::keyClicks(form->meList, "5");
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(form->meList->text().toStdString(), "3-5\\");
    QTest::keyClicks(form->meList, "1234");
    EXPECT_EQ(form->meList->text().toStdString(), "3-5\\123") << "no fourth digit";
    // Judged on the field as shown: with the first quarter blanked the second takes nothing; a selection
    // is replaced from its start.
    Designation("3-5\\12");
    form->meList->setSelection(4, 1);
    QTest::keyClick(form->meList, Qt::Key_Delete);
    // Position 5 is the place of the second quadrant digit; the first, at position 4, has just
    // been blanked.
    form->meList->setCursorPosition(5);
    QTest::keyClicks(form->meList, "3");
    EXPECT_EQ(beeps, 2);
    // The selection covers all three quadrant places, so the typed 4 becomes the first digit and
    // the old ones vanish.
    form->meList->setSelection(4, 3);
    QTest::keyClicks(form->meList, "4");
    EXPECT_EQ(beeps, 2);
    EXPECT_EQ(form->meList->text().toStdString(), "3-5\\4");
    struct TCase {
        const char* From;
        const char* Scale;
        const char* To;
    };
    // The scale sets the number of quadrant digits: none at 5000, two at 1000, three at 500.
    // Surplus digits are dropped and absent ones filled with 1, so "12" becomes "121" at 500 and
    // an empty part becomes "11" at 1000.
    for (const TCase& c : {TCase{"3-5\\12", "500", "3-5\\121"}, TCase{"3-5\\12", "5000", "3-5\\"},
                           TCase{"3-5\\", "1000", "3-5\\11"}}) {
        Designation(c.From);
        form->CBoxMer->setCurrentText(c.Scale);
        form->CBoxMerChange();
        EXPECT_EQ(form->meList->text().toStdString(), c.To) << c.From << " at " << c.Scale;
    }
    // A click in the map picks the sheet under it at the chosen scale.
    form->CBoxMer->setCurrentText("1000");
    // The sheet 5-3 starts at X 1046000, Y 737500, so the point lies 600 m south and 400 m west of
    // that corner. That is the north-east quadrant 2 (under 1000 and under 1250 m), and within it
    // the south-east quadrant 4 (over 500 and under 625 m), hence "24".
    form->GotoXY({1046600, 737900});
    EXPECT_EQ(form->CbxJm50->currentText(), "PRAHA");
    EXPECT_EQ(form->meList->text().toStdString(), "5-3\\24");
}

TEST_F(WmsListKrTest, TheSheetDownloadsInQuartersAndMergesWhenTheWindowCloses) {
    Open();
    Designation("3-5\\");
    ASSERT_TRUE(form->BtnStart->isEnabled());
    form->BtnStartClick();
    // BtnStartClick only queues the requests, so the files and layers can be checked only after
    // the answers have been handed over.
    ASSERT_TRUE(test::HandOverAnswers());
    std::vector<std::string> want;
    for (int i = 0; i < 4; ++i)
        want.push_back(dir + "/KN_ILOBE_35_" + std::to_string(i) + ".tbm");
    std::vector<std::string> got = form->knlist; // in the order the quarters came
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, want);
    EXPECT_EQ(Rasters(), 4u);
    for (const std::string& f : want) {
        TSilentRasterOwner own;
        TiledBitmap tb(&own, 8);
        // Owner and raster refer to each other: tb needs own in its constructor, so the link back
        // can be set only now, before the file is opened.
        own.Raster = &tb;
        tb.OpenFile(f, "", true);
        // A quarter covers 1250 x 1000 m. With 4096 pixels across, the height is 4096 * 1000 /
        // 1250 = 3276.8, rounded to 3277; that rounding stretches the box by about 6 cm, which the
        // tolerance below allows for.
        EXPECT_EQ(tb.TbmWidth(), 4096) << f;
        EXPECT_EQ(tb.TbmHeight(), 3277) << f;
    }
    const std::vector<std::string> boxes = Boxes();
    ASSERT_EQ(boxes.size(), 4u);
    // The quarters (asked together, so reaching the server in any order): lower X and Y, lower X upper Y,
    // upper X lower Y, upper X and Y; boxes as (-Y, -X), the far corner fitted to the image's
    // 4096 x 3277 within a decimetre.
    const double want4[4][4] = {{-733750, -931000, -732500, -930000},
                                {-735000, -931000, -733750, -930000},
                                {-733750, -932000, -732500, -931000},
                                {-735000, -932000, -733750, -931000}};
    for (size_t i = 0; i < 4; ++i) {
        const size_t found = size_t(std::count_if(boxes.begin(), boxes.end(), [&](const std::string& b) {
            const QStringList v = QString::fromStdString(b).split(',');
            bool near = v.size() == 4;
            for (int k = 0; near && k < 4; ++k)
                near = std::abs(v[k].toDouble() - want4[i][k]) <= 0.1;
            return near;
        }));
        // With four boxes in all and exactly one match for each quarter, no quarter is asked twice
        // or left out.
        EXPECT_EQ(found, 1u) << "quarter " << i;
    }

    // Again: the open layers of the same names are replaced.
    form->BtnStartClick();
    ASSERT_TRUE(test::HandOverAnswers());
    EXPECT_EQ(Rasters(), 4u);
    EXPECT_EQ(form->knlist.size(), 4u);

    form.reset(); // merging is checked
    EXPECT_EQ(Rasters(), 1u);
    EXPECT_TRUE(std::filesystem::exists(dir + "/KN_0.tbm"));
    for (const std::string& f : want) {
        EXPECT_FALSE(std::filesystem::exists(f)) << f;
        EXPECT_FALSE(std::filesystem::exists(platform::ChangeFileExt(f, ".TMWX"))) << f;
    }
}

TEST_F(WmsListKrTest, StartReturnsAtOnceAndClosingTheWindowStopsTheDownload) {
    Open();
    Designation("3-5\\");
    // Held before the start, so that none of the four images can arrive and the pending count is
    // exactly 4.
    gate.Hold();
    const auto start = std::chrono::steady_clock::now();
    form->BtnStartClick();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2))
        << "nothing waits for the server";
    EXPECT_TRUE(form->Downloading());
    EXPECT_FALSE(form->BtnStart->isEnabled());
    // Recomputing the button's state must not enable it while a download runs, even though the
    // designation is valid.
    form->UpdateStart();
    EXPECT_FALSE(form->BtnStart->isEnabled()) << "one download at a time";
    EXPECT_EQ(platform::HttpQueue().PendingCount(), 4u);

    form->ChBxSluc->setChecked(false);
    form.reset();
    EXPECT_EQ(platform::HttpQueue().PendingCount(), 0u) << "the quarters still to come are stopped";
    // The gate opens only after the window is gone, so a late answer must neither reach the
    // destroyed form nor leave a layer or file behind.
    gate.Release();
    EXPECT_TRUE(test::HandOverAnswers());
    EXPECT_EQ(Rasters(), 0u);
    EXPECT_FALSE(std::filesystem::exists(dir + "/KN_ILOBE_35_0.tbm"));
}

TEST_F(WmsListKrTest, ClosingWithoutMergingLeavesThePiecesOpen) {
    Open();
    Designation("3-5\\123");
    form->ChBxSluc->setChecked(false);
    form->BtnStartClick();
    ASSERT_TRUE(test::HandOverAnswers());
    // A 1 : 500 sheet is fetched in four pieces too, numbered from 0 after its designation.
    EXPECT_TRUE(std::filesystem::exists(dir + "/KN_ILOBE_35123_2.tbm"));
    form.reset();
    // The layers belong to the broker's list and outlive the window that loaded them.
    EXPECT_EQ(Rasters(), 4u);
    EXPECT_FALSE(std::filesystem::exists(dir + "/KN_0.tbm"));
}

TEST_F(WmsListKrTest, WindowShowsItsCzechCaptions) {
    Open();
    EXPECT_EQ(form->windowTitle().toStdString(), "ČÚZK WMS mapový list");
    EXPECT_EQ(form->CbxJm50->count(), 203);
    EXPECT_EQ(form->ChBxKN->text().toStdString(), "KN - katastr nemovitostí");
    EXPECT_TRUE(form->ChBxKN->isChecked());
    EXPECT_FALSE(form->ChBxPK->isChecked());
    EXPECT_EQ(form->ChBxSluc->text().toStdString(), "Sloučit stažené rastry");
    EXPECT_EQ(form->ChBxStSt->text().toStdString(), "Výběr listu z grafiky");
    EXPECT_EQ(form->BtnStart->text(), "Start");
    form->ChBxKN->click(); // no kind: Start disabled with a beep
    EXPECT_FALSE(form->BtnStart->isEnabled());
    EXPECT_GE(beeps, 1);
    EXPECT_GT(form->grab().width(), 0);
}

TEST_F(WmsListKrTest, AServerWithoutJtskMakesNoWindow) {
    // Replaces the answer from SetUp before a window exists, because the constructor itself reads
    // the capabilities and throws when S-JTSK is not offered.
    server.SetQueryAnswer("/cuzk", [](const std::string&) {
        return test::TWmsHarness::TAnswer{
            200,
            "<?xml version=\"1.0\"?><WMS_Capabilities version=\"1.3.0\"><Service><Name>WMS</Name></Service>"
            "<Capability><Request><GetMap><Format>image/png</Format></GetMap></Request><Layer><Name>KN_I</"
            "Name>"
            "<CRS>EPSG:4326</CRS></Layer></Capability></WMS_Capabilities>",
            "text/xml"};
    });
    try {
        TFWmsListSJTSK w(*broker, dir);
        // Reached only if the constructor does not throw, which would otherwise let the test pass
        // unnoticed.
        ADD_FAILURE() << "made";
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "WMS nepodporuje SJTSK");
    }
}

} // namespace
} // namespace tarvo
