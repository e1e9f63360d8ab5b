// Rasters opened through the running program's open path: a tiled raster, an image with its world file
// and a SID image become raster layers; a SID image no decoder takes is refused with its message and
// protocol line, and command 109 gives the active raster its opening placement back.
#include "display/DGBroker.h"
#include "lumora/tests/TestContainer.h"
#include "platform/Path.h"
#include "platform/testsupport/TestFiles.h" // ReadTestFile
#include "raster/DGdsRas.h"
#include "raster/LumoraObj.h"
#include "raster/RasHdrA.h"
#include "raster/RasTile_Geo.h"
#include "raster/qt/PosRast.h"
#include "raster/qt/TraRast.h"
#include "transform/qt/ActRas.h"
#include "raster/tests/ImageBuilders.h"
#include "raster/tests/TbmBuilder.h"
#include "shell/DMainPom.h"
#include "shell/MpMain_Open.h"
#include "shell/OpenByExt.h"
#include "shell/ShellDialogs.h"
#include "shell/UActLst.h"
#include "shell/app/tests/StartupFixture.h"

#include <QApplication>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <gmock/gmock.h>

#include <filesystem>

namespace tarvo::test {
namespace {

// A grey 300 x 200 tiled raster placed one metre per pixel.
std::string MakeTbm(const TTestDir& home, const std::string& name) {
    // The file name's extension case is kept as given, and later Layer() lookups use the path
    // returned here.
    const std::string file = home.Path + "/" + name;
    WriteTbmHeader(file, TbmHeaderOf(300, 200, 24, 2));
    // The owner and the raster refer to each other. The raster is declared second, so it is
    // destroyed first on return and never outlives its owner; own.Raster is set before OpenFile.
    TSilentRasterOwner own;
    TiledBitmap tb(&own, 2);
    own.Raster = &tb;
    tb.OpenFile(file, "", false);
    // A line is 900 bytes because 300 pixels take 3 bytes each at 24 bits; 200 such lines match
    // the header's height. Equal bytes in a pixel give the grey.
    FillTiles(tb, TTbmLines(200, std::vector<uint8_t>(900, 90)));
    return file;
}

// Command 132 over two rasters: the second made active in the chooser, command 109 then enabled by
// whether that raster was placed anew.
TEST_F(StartupTest, TheActiveRasterIsChosenThroughCommand132) {
    const std::string first = MakeTbm(Home, "prvni.tbm");
    const std::string second = MakeTbm(Home, "druhy.tbm");
    // Each result starts at the value the checks below reject, so a run that ends early fails
    // instead of passing by default.
    bool chosen = false, resetBefore = true, resetAfter = false;
    int rows = -1;
    const int rc = Run([&](TMainForm& main) {
        main.Open().OpenFileByExt(first, true);
        main.Open().OpenFileByExt(second, true);
        // The cast gives null when the second file made no raster layer. The null then carries
        // through to chosen, which stays false, so the test fails without a crash.
        auto* druhy = dynamic_cast<TGdsRast*>(Layer(second));
        main.rrr = Layer(first);
        // The key shifts the second raster to X 1010, ten metres off the X 1000 at which this
        // header places it, so it counts as placed anew while the first raster does not.
        if (druhy)
            druhy->SetTrKlicR({1010, 1, 0, 2000, 0, -1});
        // The chooser, as the user answers it: the second row's active box pressed twice, then OK.
        const auto odpovez = [&] {
            // The chooser is modal and blocks the command that opens it, so the answer has to be
            // queued beforehand; the zero timer fires inside the dialog's own event loop.
            QTimer::singleShot(0, [&] {
                auto* w = dynamic_cast<TFActRas*>(QApplication::activeModalWidget());
                // With another window on top, or none, nothing is pressed and rows stays -1, which
                // the check for 2 reports.
                if (!w)
                    return;
                rows = w->Grid1->rowCount();
                // Rows and columns count from zero, so index(1, 1) is the second raster's row and
                // its active box. visualRect answers in viewport coordinates, which is why the
                // clicks go to the viewport and not to the grid itself.
                const QPoint at = w->Grid1->visualRect(w->Grid1->model()->index(1, 1)).center();
                QTest::mouseClick(w->Grid1->viewport(), Qt::LeftButton, {}, at);
                QTest::mouseClick(w->Grid1->viewport(), Qt::LeftButton, {}, at);
                // Pressing OK ends the modal loop, and only then does StartFn return to the test.
                w->BitBtn1->click();
            });
        };
        // rrr was assigned directly, past any command, so the enabled states are refreshed by hand
        // before they are read.
        main.UpdateMenuItems();
        // The second raster is already moved here, yet the command must be disabled: its state
        // follows the active raster, which is still the first one.
        resetBefore = CmdLst().Fn(CmdNo(TCmd::fnRasResetTransf))->Enabled();
        odpovez();
        CmdLst().StartFn(CmdNo(TCmd::fnRasSetAct));
        chosen = druhy && main.rrr == druhy;
        // No UpdateMenuItems call comes before this read, so choosing the raster has to bring the
        // command's state up to date by itself.
        resetAfter = CmdLst().Fn(CmdNo(TCmd::fnRasResetTransf))->Enabled();
        MainPom().Koncim = true;
        CloseLater(main);
    });
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(rows, 2);
    EXPECT_TRUE(chosen);
    EXPECT_FALSE(resetBefore);
    EXPECT_TRUE(resetAfter) << "the second raster was placed anew";
}

TEST_F(StartupTest, RastersBecomeLayersThroughTheOpenPath) {
    const std::string tbm = MakeTbm(Home, "mapa.tbm");
    // Eight samples fill the 4 x 2 picture at one byte per pixel.
    TPngSpec png = PngSpec(4, 2, PNG_COLOR_TYPE_GRAY, 8);
    png.Rows = {1, 2, 3, 4, 5, 6, 7, 8};
    const std::string image = Home.Write("foto.png", BuildPng(png));
    WriteWorldFile(platform::ChangeFileExt(image, ".pgw"), {1000, 0, 1, 2000, -1, 0});
    // The second level halves the first in both directions, 6 x 4 to 3 x 2.
    lumora::test::TestContainer c;
    c.Code = 3;
    c.Levels = {lumora::test::PatternLevel(6, 4, 1, 1), lumora::test::PatternLevel(3, 2, 1, 2)};
    const std::string sid = Home.Write("letecky.sid", c.Bytes());
    // The extension is a known one in upper case, so the refusal has to come from the content and
    // not from an unrecognised file kind.
    const std::string foreign = Home.Write("jina.SID", "not a SID image");
    // This file may be absent from the test data. Both the opening and the message check below
    // depend on its existence, and the two conditions must stay the same.
    const std::string grid = std::string(TARVO_TESTDATA) + "/proj-cz/cz_cuzk_table_-y-x_3_v1710.tif";
    std::vector<std::string> kinds, prn, unopened;
    std::string rasters;
    int32_t tiled = 0;
    bool active = false, foreignOpened = true, enabledBefore = true, enabledMoved = false, enabledAfter = true;
    size_t layersBefore = 0, layersAfter = 0;
    bool rasterCmds = false, noRasterCmds = false;
    TDRect moved{}, back{};
    const int rc = Run([&](TMainForm& main) {
        // The hook collects protocol lines into a local vector by reference, so it has to be taken
        // off again before the test returns.
        MainPom().DoAddPrn = [&prn](bool, const std::string& text) { prn.push_back(text); };
        main.UpdateMenuItems();
        noRasterCmds = !CmdLst().Fn(CmdNo(TCmd::fnRasTransf))->Enabled() && !CmdLst().Fn(CmdNo(TCmd::fnRasPosun))->Enabled();
        // The SID image comes last on purpose: the check of the active raster below expects the
        // last one opened.
        for (const std::string& f : {tbm, image, sid}) {
            main.Open().OpenFileByExt(f, true);
            TGDSource* l = Layer(f);
            auto* r = dynamic_cast<TGdsRast*>(l);
            // The order of the cases matters. A null r ends at "none" before r->Ras() is reached,
            // and an image layer is recognised by its layer class before the raster inside it is
            // looked at.
            kinds.push_back(!r                                           ? "none"
                            : dynamic_cast<TGdsRasX*>(l)                 ? "image"
                            : dynamic_cast<TLumoraObj*>(r->Ras())        ? "sid"
                            : dynamic_cast<TiledBitmap*>(r->Ras())       ? "tiled"
                                                                         : "?");
        }
        // Two of the three opened files are expected in this count, the tiled raster and the SID
        // image; the picture with a world file is left out.
        tiled = MainPom().PocTbm;
        active = main.rrr == Layer(sid);
        rasterCmds = CmdLst().Fn(CmdNo(TCmd::fnRasTransf))->Enabled() && CmdLst().Fn(CmdNo(TCmd::fnRasPosun))->Enabled();
        // The baseline is taken with three rasters open. Both refused files follow before the
        // second count, so a layer left behind by either shows up as a difference.
        layersBefore = MainPom().GDB->GDS_L.size();
        // Through the open dialog's raster filter, as the user attaches it.
        Dialogs.OpenChoices = {TOpenChoice{{foreign}, true, "Rastr (TBM,SID)"}};
        CmdLst().StartFn(CmdNo(TCmd::fnReference));
        foreignOpened = Layer(foreign) != nullptr;
        // Qt separates filter rows by two semicolons. at(0) throws if no open dialog was asked
        // for, and if several rows start with the same word, the last one is kept.
        for (const QString& row : QString::fromStdString(Dialogs.OpenSpecs.at(0).Filter).split(";;"))
            if (row.startsWith("Rastr"))
                rasters = row.toStdString();
        // The last parenthesis is sought because a row's name may hold one itself. A row ending in
        // "(*.TBM *.SID)" leaves "*.TBM *.SID", which is then split at the space.
        const QString patterns = QString::fromStdString(rasters.substr(rasters.rfind('(') + 1)).remove(')');
        for (const QString& p : patterns.split(' ', Qt::SkipEmptyParts))
            if (!OpenTable().Find(OpenTableKey(p.mid(1).toStdString())))
                unopened.push_back(p.toStdString());
        // A float grid, which is no picture, through the same filter.
        if (std::filesystem::exists(grid)) {
            // The assignment replaces the whole list of choices, so the next dialog gets this file
            // whatever is left of the earlier one.
            Dialogs.OpenChoices = {TOpenChoice{{grid}, true, "Rastr"}};
            CmdLst().StartFn(CmdNo(TCmd::fnReference));
        }
        layersAfter = MainPom().GDB->GDS_L.size();
        // The active raster moved by a new key, then given its opening placement back by command 109.
        main.rrr = Layer(tbm);
        auto* ras = dynamic_cast<TGdsRast*>(main.rrr);
        if (ras) {
            enabledBefore = CmdLst().Fn(CmdNo(TCmd::fnRasResetTransf))->Enabled();
            ras->SetTrKlicR({1010, 1, 0, 2000, 0, -1}); // as the georeferencing window does
            main.UpdateMenuItems();
            enabledMoved = CmdLst().Fn(CmdNo(TCmd::fnRasResetTransf))->Enabled();
            // Taken before the command runs, this serves twice: as the proof that the new key took
            // effect, and as the value the wait below compares against.
            moved = ras->LimRas();
            CmdLst().StartFn(CmdNo(TCmd::fnRasResetTransf));
            // The placement may change only after StartFn has returned. If it never does, the wait
            // runs out, back keeps X 1010 and the check for 1000 fails.
            WaitFor([&] { return ras->LimRas().X1 != moved.X1; }, 5000);
            back = ras->LimRas();
            enabledAfter = CmdLst().Fn(CmdNo(TCmd::fnRasResetTransf))->Enabled();
        }
        // prn is a local of this test and the hook refers to it, so the hook is removed while prn
        // still exists.
        MainPom().DoAddPrn = nullptr;
        MainPom().Koncim = true;
        CloseLater(main);
    });
    EXPECT_EQ(rc, 0);
    EXPECT_THAT(kinds, ::testing::ElementsAre("tiled", "image", "sid"));
    EXPECT_EQ(tiled, 2);
    EXPECT_TRUE(active) << "the last tiled or SID raster is the active one";
    EXPECT_TRUE(noRasterCmds) << "no raster is active at the start: nothing to georeference or shift";
    EXPECT_TRUE(rasterCmds) << "georeferencing and the local shift of the active raster";
    EXPECT_FALSE(foreignOpened);
    EXPECT_EQ(layersAfter, layersBefore) << "no layer left";
    const std::string refusal =
        foreign + " - soubor SID nelze otevřít (dekodér SID není k dispozici nebo je soubor poškozen)";
    EXPECT_THAT(Dialogs.Shown, ::testing::Contains(refusal));
    // The path stands twice in the protocol line: once from the opening path and once at the start
    // of the refusal text itself.
    EXPECT_THAT(prn, ::testing::Contains("Soubor nelze otevřít: " + foreign + " - " + refusal));
    if (std::filesystem::exists(grid)) {
        // This message names the file without its folder, unlike the SID refusal, which carries
        // the full path.
        EXPECT_THAT(Dialogs.Shown,
                    ::testing::Contains("cz_cuzk_table_-y-x_3_v1710.tif - TIFF s hodnotami v "
                                        "plovoucí čárce (32 bitů) nelze zobrazit jako obrázek"));
    }
    // The raster filter lists every raster kind that opens, and each kind it lists opens.
    for (const char* kind : {"*.TBM", "*.SID", "*.TIF", "*.PNG", "*.JPG", "*.GIF", "*.BMP"})
        EXPECT_THAT(rasters, ::testing::HasSubstr(kind));
    EXPECT_THAT(unopened, ::testing::IsEmpty());
    EXPECT_FALSE(enabledBefore) << "a raster in its opening placement has nothing to drop";
    EXPECT_TRUE(enabledMoved);
    EXPECT_FALSE(enabledAfter);
    // 1010 is the first number of the key set above; 1000 is where the file's own header puts the
    // left edge.
    EXPECT_EQ(moved.X1, 1010);
    EXPECT_EQ(back.X1, 1000);
    EXPECT_THAT(prn, ::testing::Contains(tbm + " - zrušena dotransformace rastru"));
}

// The raster menu opens the georeferencing and the local-shift windows for the active raster; the shift
// window holds every other command disabled while it is open.
TEST_F(StartupTest, TheRasterWindowsOpenForTheActiveRaster) {
    const std::string tbm = MakeTbm(Home, "mapa.tbm");
    std::string geoTitle, shiftTitle;
    bool openWhileShifting = true, openAfter = false, once = false;
    const int rc = Run([&](TMainForm& main) {
        main.Open().OpenFileByExt(tbm, true);
        main.rrr = Layer(tbm);
        CmdLst().StartFn(CmdNo(TCmd::fnRasTransf));
        // If the window did not open, the title stays empty and once stays false, so the checks
        // fail and no null pointer is used.
        if (TFTraRast* w = TheTraRast()) {
            geoTitle = w->windowTitle().toStdString();
            // The window is not modal, since the command returned with it still open. Starting the
            // command again must lead to the same object, hence the pointer comparison.
            CmdLst().StartFn(CmdNo(TCmd::fnRasTransf));
            once = TheTraRast() == w;
            w->BtnStorno->click();
        }
        // A cancelled window may go away only after events have run, so the test waits for it
        // before opening the next one.
        WaitFor([] { return TheTraRast() == nullptr; }, 5000);
        CmdLst().StartFn(CmdNo(TCmd::fnRasPosun));
        if (TFPosRast* w = ThePosRast()) {
            shiftTitle = w->windowTitle().toStdString();
            // The open command stands in for the other commands here; it is read while the shift
            // window is still up and again once that window has gone.
            openWhileShifting = CmdLst().Fn(CmdNo(TCmd::fnOtevrit))->Enabled();
            w->close();
        }
        WaitFor([] { return ThePosRast() == nullptr; }, 5000);
        openAfter = CmdLst().Fn(CmdNo(TCmd::fnOtevrit))->Enabled();
        MainPom().Koncim = true;
        CloseLater(main);
    });
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(geoTitle, "Tranformace rastru mapa.tbm");
    EXPECT_TRUE(once) << "one georeferencing window at most";
    // The shift window's title shows the name without its extension, while the georeferencing
    // title keeps "mapa.tbm".
    EXPECT_EQ(shiftTitle, "Posun rastru mapa");
    EXPECT_FALSE(openWhileShifting);
    EXPECT_TRUE(openAfter);
}

TEST_F(StartupTest, ImportedImagesOpenAsTiledRastersAndTiledRastersMerge) {
    // Two grey halves of one picture, side by side one metre per pixel.
    std::vector<std::string> images;
    // Half 0 is grey 60 with its left edge at X 1000, half 1 is grey 160 at X 1300. With 300
    // pixels of one metre each, the second begins exactly where the first ends.
    for (int32_t half : {0, 1}) {
        TPngSpec png = PngSpec(300, 40, PNG_COLOR_TYPE_GRAY, 8);
        png.Rows.assign(300 * 40, uint8_t(60 + 100 * half));
        const std::string name = half ? "vychod.png" : "zapad.png";
        images.push_back(Home.Write(name, BuildPng(png)));
        WriteWorldFile(platform::ChangeFileExt(images.back(), ".pgw"), {1000.0 + 300 * half, 1, 0, 2000, 0, -1});
    }
    const std::string one = Home.Path + "/vystup.tbm", merged = Home.Path + "/celek.tbm";
    bool enabled = false, mergeEnabled = false;
    std::vector<std::string> kinds;
    int32_t width = 0;
    const int rc = Run([&](TMainForm& main) {
        // Both commands are read before any file is opened, so they must be available without a
        // layer.
        enabled = CmdLst().Fn(CmdNo(TCmd::fnImportRastru))->Enabled();
        mergeEnabled = CmdLst().Fn(CmdNo(TCmd::fnRasSluc))->Enabled();
        // One image into the chosen file, then both, each into a file of its name in that folder.
        Dialogs.OpenChoices = {TOpenChoice{{images[0]}, true, ""}, TOpenChoice{images, true, ""}};
        // One save name is queued for each of the two imports. The second import uses just the
        // folder of its name, as it writes two files.
        Dialogs.SaveNames = {one, one};
        CmdLst().StartFn(CmdNo(TCmd::fnImportRastru));
        CmdLst().StartFn(CmdNo(TCmd::fnImportRastru));
        // Finding the layers under these paths shows that an import also opens its result, with
        // the extension in upper case for the names it forms itself.
        for (const std::string& f : {one, Home.Path + "/zapad.TBM", Home.Path + "/vychod.TBM"}) {
            auto* r = dynamic_cast<TGdsRasR*>(Layer(f));
            kinds.push_back(r && dynamic_cast<TiledBitmap*>(r->Ras()) ? "tiled" : "none");
        }
        // The two tiled halves merged into one file.
        Dialogs.SaveNames = {merged};
        Dialogs.OpenChoices = {TOpenChoice{{Home.Path + "/zapad.TBM", Home.Path + "/vychod.TBM"}, true, ""}};
        CmdLst().StartFn(CmdNo(TCmd::fnRasSluc));
        MainPom().Koncim = true;
        CloseLater(main);
    });
    EXPECT_EQ(rc, 0);
    EXPECT_TRUE(enabled);
    EXPECT_TRUE(mergeEnabled);
    EXPECT_THAT(kinds, ::testing::ElementsAre("tiled", "tiled", "tiled"));
    // This has to be an ASSERT, because the next line indexes the first element.
    ASSERT_FALSE(Dialogs.SaveSpecs.empty());
    EXPECT_EQ(Dialogs.SaveSpecs[0].FileName, platform::ChangeFileExt(images[0], ".TBM"));
    // The merged file is read back directly, outside the program. Its width of 600 is 300 + 300,
    // which shows that the halves were joined without a gap or overlap.
    TSilentRasterOwner own;
    TiledBitmap tb(&own, 4);
    own.Raster = &tb;
    tb.OpenFile(merged, "", true);
    width = tb.TbmWidth();
    EXPECT_EQ(width, 600);
}

TEST_F(StartupTest, SeveralImagesAskOnceWhetherExistingFilesAreReplaced) {
    std::vector<std::string> images;
    for (const char* name : {"a.png", "b.png"}) {
        TPngSpec png = PngSpec(30, 20, PNG_COLOR_TYPE_GRAY, 8);
        png.Rows.assign(30 * 20, 90);
        images.push_back(Home.Write(name, BuildPng(png)));
    }
    // The content is plain text and not a raster, so any rewriting of the file would show in the
    // comparison at the end.
    const std::string kept = Home.Write("a.TBM", "a raster of the user's");
    const int rc = Run([&](TMainForm& main) {
        // Kept: a.TBM stays as it is, b.TBM is made.
        Dialogs.OpenChoices = {TOpenChoice{images, true, ""}};
        Dialogs.SaveNames = {Home.Path + "/a.TBM"};
        // A single answer is queued for two images, and "no" must hold back just the file that
        // exists, not the whole import.
        Dialogs.Answers = {mrNo};
        CmdLst().StartFn(CmdNo(TCmd::fnImportRastru));
        MainPom().Koncim = true;
        CloseLater(main);
    });
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(std::count(Dialogs.Shown.begin(), Dialogs.Shown.end(), "Přepsat existující soubory?"), 1);
    EXPECT_EQ(ReadTestFile(kept), "a raster of the user's");
    EXPECT_TRUE(std::filesystem::exists(Home.Path + "/b.TBM"));
}

TEST_F(StartupTest, AnImageTooLargeForMemoryIsOfferedAsATiledRaster) {
    // Within the file, over the memory of 1 MiB that the settings allow.
    Home.Write("Documents/OrvanCz/tarvo/tarvo.ini", "[main]\r\nMaxObrazMB=1\r\n");
    // The picture needs 1000 x 600 x 3 = 1,800,000 bytes, more than the 1,048,576 bytes of 1 MiB.
    TPngSpec png = PngSpec(1000, 600, PNG_COLOR_TYPE_RGB, 8);
    png.Rows.assign(size_t(1000) * 600 * 3, 120);
    const std::string image = Home.Write("velky.png", BuildPng(png));
    std::string kind;
    const int rc = Run([&](TMainForm& main) {
        // The answer is queued before the opening, because the question comes up while
        // OpenFileByExt is running.
        Dialogs.Answers = {mrYes};
        main.Open().OpenFileByExt(image, true);
        TGDSource* l = Layer(Home.Path + "/velky.tbm");
        auto* r = dynamic_cast<TGdsRast*>(l);
        // The tiled layer is looked for first, under the new name. "image" would mean the picture
        // was opened in memory despite the limit, "none" that no layer came of it.
        kind = r && dynamic_cast<TiledBitmap*>(r->Ras()) ? "tiled" : Layer(image) ? "image" : "none";
        MainPom().Koncim = true;
        CloseLater(main);
    });
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(kind, "tiled");
    EXPECT_EQ(
        std::count(Dialogs.Shown.begin(), Dialogs.Shown.end(),
                   "Obrázek je příliš velký pro zobrazení v paměti: velky.png (1000 x 600)\rPřevést obrázek "
                   "do rastru velky.tbm?"),
        1);
}

} // namespace
} // namespace tarvo::test
