// The colour-table editor and the raster information window offscreen.
#include "raster/qt/CTab256.h"
#include "raster/qt/RgbMapU.h"

#include "appearance/pickers/Jxbutt.h"
#include "foundation/qt/tests/QtTestApp.h"
#include "foundation/tests/TestFolders.h"
#include "lumora/tests/TestContainer.h"
#include "raster/LumoraFns.h"
#include "raster/LumoraObj.h"
#include "raster/RasTile_Bitmap.h"
#include "raster/RasTile_Geo.h"
#include "raster/RasterOwner.h"
#include "raster/qt/JasPanel.h"
#include "raster/tests/FakeRasterOwner.h"
#include "raster/tests/TiffBuilder.h" // GridFile, HaveTool

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>

#include <cstdlib>
#include <filesystem>

namespace tarvo::test {
namespace {

std::array<RGBQUAD, 256> Palette() {
    std::array<RGBQUAD, 256> p{};
    for (int i = 0; i < 256; ++i)
        p[size_t(i)] = RGBQUAD{uint8_t(i), uint8_t(i / 2), uint8_t(255 - i), 0};
    return p;
}

TEST(Col256Window, TheGridTheFieldsAndTheFile) {
    auto pal = Palette();
    const auto original = pal;
    TFcol256 w(256, pal, "/data/mapa.tif");
    EXPECT_EQ(w.windowTitle().toStdString(), "Tabulka barev");
    EXPECT_TRUE(w.GbBarva->isHidden()) << "no colour chosen yet";
    w.Vyber(15, 15);
    EXPECT_EQ(w.LabPanel->text().toStdString(), "P");
    EXPECT_EQ(w.GbBarva->title().toStdString(), "Barva číslo P");
    EXPECT_EQ(w.Edits[2]->value(), 255) << "palette colour 255's blue";
    EXPECT_EQ(w.BtnZmenit->text().toStdString(), "=");

    // Contrast of the change button: sum 382 white, above it black.
    w.Vyber(0, 4);
    EXPECT_EQ(w.GbBarva->title().toStdString(), "Barva číslo 4");
    w.SetRgb(127, 127, 128);
    EXPECT_NE(w.BtnZmenit->styleSheet().indexOf("color: #ffffff"), -1);
    w.SetRgb(128, 127, 128);
    EXPECT_NE(w.BtnZmenit->styleSheet().indexOf("color: #000000"), -1);
    EXPECT_EQ(w.BtnZmenit->text().toStdString(), "Změnit");
    // Saturation 0: a grey of lightness x 255.
    w.SetHsl(300, 0, 500);
    EXPECT_EQ(w.Edits[0]->value(), 128);
    EXPECT_EQ(w.Edits[1]->value(), 128);
    EXPECT_EQ(w.Edits[2]->value(), 128);
    w.Zmenit();
    platform::MessageBus().processPendingMessages();
    EXPECT_TRUE(w.ActObnovit->isEnabled());
    EXPECT_EQ(w.BtnZmenit->text().toStdString(), "=");

    // Files: one of another size is ignored, a whole one is loaded and "Obnovit" returns to it.
    TTestDir dir;
    std::string table(768, '\0');
    table[0] = 9;
    const std::string whole = dir.Write("a.TBC", table), part = dir.Write("b.TBC", std::string(767, 'x'));
    std::string chosen;
    w.ChooseOpen = [&](const std::string&) { return chosen; };
    const TTbcTable before = w.Tab.Pal256;
    chosen = part;
    w.Nacist();
    EXPECT_EQ(w.Tab.Pal256, before);
    chosen = whole;
    w.Nacist();
    EXPECT_EQ(w.Tab.Pal256[0], 9);
    w.Vyber(0, 0);
    w.SetRgb(1, 2, 3);
    w.Zmenit();
    w.Obnovit();
    EXPECT_EQ(w.Tab.Pal256, w.Tab.OldPal);
    EXPECT_EQ(w.Tab.Pal256[0], 9) << "the loaded table, not the raster's palette";
    w.Zalozit();
    EXPECT_EQ(w.Tab.Pal256, TTbcTable{});
    w.Pouzit();
    EXPECT_EQ(w.result(), 1);
    EXPECT_EQ(pal[255].Blue, 0) << "applied";
    EXPECT_NE(original[255].Blue, 0);
}

TEST(RgbMapWindow, ATrueColourTiledRaster) {
    TSilentRasterOwner own;
    TiledBitmap ras(&own, 2);
    ras.HDR().bmih.biBitCount = 24;
    ras.HDR().bmih.biWidth = 241;
    ras.KorJas = 5;
    {
        TFRgbMap w(ras, {10, 20, 30, 40});
        EXPECT_EQ(w.Tabs->tabText(0).toStdString(), "&Rastr");
        EXPECT_EQ(w.Tabs->tabText(1).toStdString(), "RGB mapa");
        EXPECT_EQ(w.LabSirka->text().toStdString(), "Šířka :241 ");
        EXPECT_EQ(w.LabBarvy->text().toStdString(), "Barvy :16777216 ");
        EXPECT_EQ(w.LabLim[0]->text().toStdString(), "Y.min=20.00");
        EXPECT_EQ(w.LabKomprese->text().toStdString(), "NO");
        EXPECT_EQ(w.EdOd->value(), 220) << "the raster's own threshold";
        w.Ok();
        EXPECT_EQ(w.result(), TFRgbMap::Nezmeneno);
    }
    {
        TFRgbMap w(ras, {});
        w.Jas->TrackBar1->setValue(40);
        w.Ok();
        EXPECT_EQ(w.result(), TFRgbMap::Zmeneno);
        EXPECT_EQ(ras.KorJas, 40);
    }
    {
        TFRgbMap w(ras, {});
        w.Jas->TrackBar1->setValue(-3);
        w.reject();
        EXPECT_EQ(w.result(), QDialog::Rejected);
        EXPECT_EQ(ras.KorJas, 40) << "closed: nothing stored";
    }
    TFRgbMap w(ras, {});
    w.CbTransp->setChecked(true);
    w.Ok();
    EXPECT_EQ(w.result(), TFRgbMap::Zmeneno);
    EXPECT_EQ(ras.HDR().TranspMode, 2);
}

TEST(RgbMapWindow, PaletteRastersShowTheirHeadersColours) {
    TSilentRasterOwner own;
    for (int bits : {4, 8}) {
        TiledBitmap ras(&own, 2);
        ras.HDR().bmih.biBitCount = uint16_t(bits);
        ras.HDR().Palette = Palette();
        TFRgbMap w(ras, {});
        EXPECT_EQ(w.Tabs->tabText(1).toStdString(), "Paleta");
        ASSERT_EQ(w.PalGrid->Colours.size(), size_t(1) << bits) << "no count of used colours";
        EXPECT_EQ(w.PalGrid->Colours[3], QColor(252, 1, 3));
        EXPECT_EQ(w.PalGrid->height(), (bits == 4 ? 1 : 16) * 16);
        // The editor's palette becomes the raster's and the layer is drawn again.
        w.EditPalette = [](int32_t n, std::array<RGBQUAD, 256>& p, const std::string&) {
            EXPECT_EQ(n, n > 16 ? 256 : 16);
            p[2] = RGBQUAD{1, 2, 3, 0};
            return true;
        };
        w.ZmenaBarev();
        EXPECT_EQ(ras.HDR().Palette[2], (RGBQUAD{1, 2, 3, 0}));
        w.Ok();
        EXPECT_EQ(w.result(), TFRgbMap::Zmeneno);
    }
    TGeoBitmap geo(&own);
    geo.HDR().bmih.biBitCount = 8;
    TFRgbMap g(geo, {});
    EXPECT_FALSE(g.CbTransp->isHidden());
    g.CbTransp->setChecked(true);
    g.Ok();
    EXPECT_EQ(g.result(), TFRgbMap::Zmeneno);
    EXPECT_EQ(geo.HDR().TranspMode, 2);
}

TEST(RgbMapWindow, ATwoColourRaster) {
    TSilentRasterOwner own;
    TiledBitmap ras(&own, 2);
    ras.HDR().bmih.biBitCount = 1;
    ras.HDR().Palette[1] = RGBQUAD{0, 0, 255, 0};
    {
        TFRgbMap w(ras, {});
        EXPECT_EQ(w.Tabs->tabText(1).toStdString(), "Barva rastru");
        EXPECT_EQ(w.BtnBarva->Color(), platform::MakeColor(255, 0, 0));
        w.Ok();
        EXPECT_EQ(w.result(), TFRgbMap::Nezmeneno);
    }
    TFRgbMap w(ras, {});
    w.CbInvert1->setChecked(true);
    w.Ok();
    EXPECT_EQ(w.result(), TFRgbMap::Zmeneno);
    EXPECT_EQ(ras.HDR().Invertuj, 1);
}

// A SID image of the library's test decoder: no second tab, the format named, and never a change.
TEST(RgbMapWindow, ASidRaster) {
    LumoraFns() = {Lumora_OpenFile,    Lumora_GetNumLevels, Lumora_GetColorSpace, Lumora_GetDimensionsAtLevel,
                   Lumora_GetTagValue, Lumora_GetData,      Lumora_DestroyHandle};
    TTestDir dir;
    lumora::test::TestContainer c;
    c.Code = 3;
    c.Levels = {lumora::test::PatternLevel(6, 4, 1, 1), lumora::test::PatternLevel(3, 2, 1, 2)};
    const std::string file = dir.Write("letecky.sid", c.Bytes());
    TFakeRasterOwner own;
    {
        TLumoraObj sid(&own);
        own.Raster = &sid;
        own.Name = file;
        sid.OpenFile(file);
        ASSERT_TRUE(sid.HasHandle());
        TFRgbMap s(sid, {});
        EXPECT_EQ(s.windowTitle().toStdString(), file);
        EXPECT_FALSE(s.Tabs->isTabVisible(1));
        EXPECT_EQ(s.LabKomprese->text().toStdString(), "SID");
        EXPECT_EQ(s.LabUrovne->text().toStdString(), "2");
        s.Ok();
        EXPECT_EQ(s.result(), TFRgbMap::Nezmeneno);
    }
    ResetLumoraFns();
}

// The outside grid made an 8-bit image by GDAL: the window reads its size as gdalinfo gives it.
TEST(RgbMapWindowOracle, AnEightBitCopyOfTheOutsideGrid) {
    if (!std::getenv("TARVO_ORACLE"))
        GTEST_SKIP() << "outside checks run under the label oracle";
    if (!HaveTool("gdal_translate") || !std::filesystem::exists(GridFile()))
        GTEST_SKIP() << "no gdal-bin or no outside grid";
    TTestDir dir;
    const std::string cmd = "gdal_translate -q -of GTiff -ot Byte -scale -b 1 '" + GridFile() + "' '" +
                            dir.Path + "/grid8.tif' >/dev/null 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    TSilentRasterOwner own;
    TGeoBitmap geo(&own);
    std::string name = dir.Path + "/grid8.tif";
    geo.OpenFile(name, true);
    TFRgbMap w(geo, {});
    EXPECT_EQ(w.LabSirka->text().toStdString(), "Šířka :241 ");
    EXPECT_EQ(w.LabVyska->text().toStdString(), "Výška :152 ");
    EXPECT_EQ(w.LabBarvy->text().toStdString(), "Barvy :256 ");
}

} // namespace
} // namespace tarvo::test
