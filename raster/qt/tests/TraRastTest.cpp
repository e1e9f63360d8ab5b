#include "raster/qt/TraRast.h"

#include "display/DgContext.h"
#include "foundation/qt/tests/QtTestApp.h"
#include "platform/Format.h"
#include "raster/RasTiffa.h"
#include "raster/qt/tests/RasWindowFixture.h"
#include "raster/tests/TiffBuilder.h"
#include "transform/S42ToJtsk.h"
#include "transform/tests/ExpectKey.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>

#include <cmath>
#include <filesystem>

#include <stdlib.h>

namespace tarvo {
namespace {

using test::ExpectKey;

// The grid's key: 2000 m pixels from the corner 908000, 930000.
const T2DTransf GridKey{930000, 0, 2000, 908000, -2000, 0};
// Where the raster lies before it is fitted.
const T2DTransf Misplaced{1100000, 0, 2, 600000, -2, 0};
const TDPoint Pixels[4] = {{10.5, 20.25}, {200, 15}, {180.75, 140}, {30, 120.5}};

class Georeferencing : public test::RasWindowTest {
protected:
    void SetUp() override {
        RasWindowTest::SetUp();
        ras.SetOrigTr(Misplaced, {tr_podob, trs_exter});
        w = new TFTraRast;
        w->SetGdsRas(&own);
        w->Dotaz = [this] { return Answer; };
        w->UlozKlic = [this] {
            w->jmkl = "Klic1";
            w->Pozn = "ctyri body";
            return 7;
        };
        w->show();
    }
    void TearDown() override {
        if (w)
            w->close();
        Drain();
        RasWindowTest::TearDown();
    }
    // A click on the raster at the pixel, then on its target by Key.
    void Pick(const TDPoint& pixel, const T2DTransf& key = GridKey) {
        const TDPoint on = TransformDP(ras.ToWorld(), pixel);
        Send(w->Receiver(), Press(on, on));
        const TDPoint target = TransformDP(key, pixel);
        Send(w->Receiver(), Press(target, target));
    }
    std::string Cell(int r, int c) const { return w->Lst1->item(r, c)->text().toStdString(); }

    QPointer<TFTraRast> w;
    bool Answer = false;
};

// The raster is the 8-bit copy of the outside grid that GDAL makes, with its world file.
class GeoreferencingOverGrid : public Georeferencing {
protected:
    void SetUp() override {
        if (!test::HaveTool("gdal_translate") || !std::filesystem::exists(test::GridFile()))
            GTEST_SKIP() << "no gdal_translate or no outside grid";
        char name[] = "/tmp/tarvo-georef-XXXXXX";
        dir = ::mkdtemp(name);
        const std::string grid8 = dir + "/grid8.tif";
        test::RunTool("gdal_translate -q -ot Byte -scale -b 1 -co TFW=YES '" + test::GridFile() + "' '" + grid8 +
                      "' 2>&1");
        TTifObj t;
        t.OpenRas(grid8);
        Grid = t.BMH.TR;
        ras.SetTbmWidth(t.Width());
        ras.SetTbmHeight(t.Height());
        Georeferencing::SetUp();
    }
    void TearDown() override {
        Georeferencing::TearDown();
        if (!dir.empty())
            std::filesystem::remove_all(dir);
    }
    std::string dir;
    T2DTransf Grid;
};

TEST_F(GeoreferencingOverGrid, FourPointsGiveTheGridsKey) {
    ExpectKey(Grid, GridKey);
    EXPECT_EQ(w->windowTitle(), QString::fromUtf8("Tranformace rastru mapa.tif"));
    EXPECT_EQ(w->Stat(), 1);
    for (const TDPoint& p : Pixels)
        Pick(p, Grid);
    TListDatKliceR& l = w->Radky();
    ASSERT_EQ(l.Count(), 4);
    ASSERT_EQ(l.err.ier, 0);
    ExpectKey(l.klic, GridKey);
    for (int i = 0; i < 4; ++i) {
        EXPECT_LT(std::hypot(l.Radek(i)->ZC.Odch.X, l.Radek(i)->ZC.Odch.Y), 1e-6) << i;
        EXPECT_EQ(l.Radek(i)->ZC.cb2.Str(), "Nedefinov\xE1no") << "no point near the target";
    }
    // Four filled rows and the key's parameters.
    ASSERT_EQ(w->Lst1->rowCount(), 4);
    EXPECT_EQ(Cell(0, 0), "1");
    EXPECT_EQ(Cell(0, 2), "20.25");
    EXPECT_EQ(Cell(0, 3), "10.50");
    EXPECT_EQ(Cell(3, 5), platform::Format("%0.2f", {TransformDP(GridKey, Pixels[3]).Y}));
    EXPECT_EQ(Cell(3, 8), "0.00");
    EXPECT_EQ(w->Lst1->item(2, 1)->checkState(), Qt::Checked);
    EXPECT_TRUE(w->VyslPanel->isVisible());
    EXPECT_FALSE(w->Label1->isVisible());
    EXPECT_TRUE(w->btnOK->isEnabled());
    EXPECT_EQ(w->Vysl[0]->text(), "Y =   908000.000 + x\" * -2000.00000000 + y\" * 0.00000000");
    EXPECT_EQ(w->Vysl[1]->text(), "X =   930000.000 + x\" * 0.00000000 + y\" * 2000.00000000");
    EXPECT_EQ(w->Vysl[3]->text(), "M0=0.000");
    // The grid shows text: the grab of its rows is not blank.
    const QImage grab = w->Lst1->viewport()->grab().toImage();
    int dark = 0;
    for (int y = 0; y < grab.height(); ++y)
        for (int x = 0; x < grab.width(); ++x)
            dark += qGray(grab.pixel(x, y)) < 100;
    EXPECT_GT(dark, 200);

    // OK applies the key; No to the question stores nothing.
    w->btnOK->click();
    Drain();
    EXPECT_TRUE(w.isNull());
    ExpectKey(ras.BitmapToWorld(), GridKey);
    EXPECT_TRUE(ras.HDRModified);
    ASSERT_FALSE(pom.Lines.empty());
    EXPECT_EQ(pom.Lines[0], "Podobnostní transformace rastru /data/mapa.tif");
    for (const std::string& line : pom.Lines)
        EXPECT_EQ(line.find("Uloženo"), std::string::npos) << line;
}

TEST_F(Georeferencing, AffineNeedsThreePointsAndSwitchingComputesAtOnce) {
    Pick(Pixels[0]);
    Pick(Pixels[1]);
    EXPECT_EQ(w->Radky().err.ier, 0);
    w->cbxTransf->setCurrentIndex(1);
    EXPECT_EQ(w->Radky().TypTransf(), tr_afin);
    EXPECT_NE(w->Radky().err.ier, 0);
    EXPECT_TRUE(w->Label1->isVisible());
    EXPECT_FALSE(w->VyslPanel->isVisible());
    EXPECT_FALSE(w->btnOK->isEnabled());
    EXPECT_FALSE(w->BtnNahled->isEnabled());
    w->cbxTransf->setCurrentIndex(0);
    EXPECT_EQ(w->Radky().err.ier, 0);
    ExpectKey(w->Radky().klic, GridKey);
    EXPECT_TRUE(w->btnOK->isEnabled());
}

TEST_F(Georeferencing, RowsSwitchedOffAndRemoved) {
    Pick(Pixels[0]);
    Pick(Pixels[1]);
    // A third point off its target by 50 m.
    Pick(Pixels[2], T2DTransf{GridKey.A10 + 50, 0, 2000, 908000, -2000, 0});
    TListDatKliceR& l = w->Radky();
    EXPECT_GT(std::fabs(l.Radek(2)->ZC.Odch.X), 1);
    w->Lst1->item(2, 1)->setCheckState(Qt::Unchecked);
    EXPECT_FALSE(l.Radek(2)->akt());
    EXPECT_EQ(l.Radek(2)->ZC.Odch.X, 0);
    EXPECT_EQ(l.Radek(2)->ZC.Odch.Y, 0);
    ExpectKey(l.klic, GridKey);
    EXPECT_EQ(Cell(2, 8), "");

    // Removing rows down to the last leaves one empty row waiting for a raster point.
    for (int i = 0; i < 3; ++i) {
        w->Lst1->setCurrentCell(0, 0);
        w->VylucBod();
    }
    EXPECT_EQ(l.Count(), 1);
    EXPECT_EQ(l.Radek(0)->stav, 0);
    EXPECT_EQ(l.ActRad, l.Radek(0));
    EXPECT_EQ(w->Lst1->rowCount(), 1);
    EXPECT_EQ(w->Stat(), 1);
    EXPECT_EQ(w->StatPan->text(), QString::fromUtf8("Zdrojový bod (rastr)"));
}

TEST_F(Georeferencing, StornoAfterAPreviewLeavesTheOriginalTransform) {
    // The raster came shifted: showing the window drops the shift.
    w->close();
    Drain();
    ras.SetFPosRot(T2DTransfShift(5, 5), {});
    ASSERT_TRUE(ras.JePosun());
    w = new TFTraRast;
    w->SetGdsRas(&own);
    w->show();
    EXPECT_FALSE(ras.JePosun());
    EXPECT_EQ(Count(GDM_REDRAWALL), 0u) << "posted, not yet delivered";
    Drain();
    EXPECT_EQ(Count(GDM_REDRAWALL), 1u);
    for (const TDPoint& p : Pixels)
        Pick(p);
    w->BtnNahled->click();
    ExpectKey(ras.BitmapToWorld(), GridKey);
    EXPECT_TRUE(w->BtnPokr->isVisible());
    EXPECT_FALSE(w->Lst1->isEnabled());
    // No picking during the preview.
    Pick(Pixels[0]);
    EXPECT_EQ(w->Radky().Count(), 4);
    w->BtnStorno->click();
    Drain();
    EXPECT_TRUE(w.isNull());
    ExpectKey(ras.BitmapToWorld(), Misplaced);
    EXPECT_FALSE(ras.JePosun());
    EXPECT_TRUE(pom.Lines.empty());
}

TEST_F(Georeferencing, ProtocolOfThreePointsAndTheStoredKey) {
    Answer = true;
    const TDPoint three[3] = {{10, 20}, {200, 15}, {180, 140}};
    for (const TDPoint& p : three)
        Pick(p);
    w->Lst1->item(1, 4)->setText("4001");
    w->btnOK->click();
    Drain();
    ASSERT_TRUE(w.isNull());
    ASSERT_EQ(pom.Lines.size(), 13u);
    EXPECT_EQ(pom.Lines[0], "Podobnostní transformace rastru /data/mapa.tif");
    EXPECT_EQ(pom.Lines[1].substr(0, 28), "Uloženo: Název=Klic1 ID=7 ");
    EXPECT_EQ(pom.Lines[2], "Poznámka: ctyri body");
    const std::vector<std::string> rest(pom.Lines.begin() + 3, pom.Lines.end());
    const std::vector<std::string> golden = {
        " N      y'       x'   Číslo bodu      Y          X            Vy       Vx",
        std::string(74, '-'),
        " 1    20.00    10.00 Nedefinováno  888000.00   970000.00     0.00     0.00",
        " 2    15.00   200.00         4001  508000.00   960000.00     0.00     0.00",
        " 3   140.00   180.00 Nedefinováno  548000.00  1210000.00     0.00     0.00",
        std::string(74, '-'),
        "Y =   908000.000 + x' * -2000.00000000 + y' * 0.00000000",
        "X =   930000.000 + x' * 0.00000000 + y' * 2000.00000000",
        "qx=2000.00000000 qy=2000.00000000  fi=300.0000g",
        "M0=0.000m",
    };
    EXPECT_EQ(rest.size(), golden.size());
    for (size_t i = 0; i < std::min(rest.size(), golden.size()); ++i)
        EXPECT_EQ(rest[i], golden[i]) << i;
    EXPECT_EQ(Count(GDM_SETSNAP), 1u) << "the snap mode of the opening comes back";
}

TEST_F(Georeferencing, MagnifierOpenIgnoresClicksInTheMainMap) {
    pom.Lupa = true;
    Pick(Pixels[0]);
    EXPECT_EQ(w->Radky().Radek(0)->stav, 0);
    pom.MysVLupe = true; // from the magnifier's own view
    Pick(Pixels[0]);
    EXPECT_EQ(w->Radky().Radek(0)->stav, 3);
}

TEST_F(Georeferencing, S42EntryNeedsTheConversionAndItsRanges) {
    EXPECT_FALSE(w->CBxS42->isEnabled()) << "no conversion bound";
    w->close();
    Drain();
    S42ToJtskHook() = [](double y, double x, double& jx, double& jy) {
        jx = x - 4000000;
        jy = y - 3000000;
    };
    w = new TFTraRast;
    w->SetGdsRas(&own);
    w->show();
    ASSERT_TRUE(w->CBxS42->isEnabled());
    EXPECT_FALSE(w->Yed->isEnabled());
    w->CBxS42->setChecked(true);
    const TDPoint on = TransformDP(ras.ToWorld(), Pixels[0]);
    Send(w->Receiver(), Press(on, on));
    ASSERT_EQ(w->Stat(), 2);
    w->Yed->setText("3500000");
    w->Xed->setText("5900000");
    emit w->Xed->editingFinished();
    EXPECT_EQ(w->Xed->palette().color(QPalette::Base), QColor(Qt::red));
    EXPECT_NE(w->Yed->palette().color(QPalette::Base), QColor(Qt::red));
    EXPECT_EQ(w->Radky().Radek(0)->stav, 1) << "the row is not changed";
    EXPECT_EQ(w->Stat(), 2);
    w->Xed->setText("5600000");
    emit w->Xed->editingFinished();
    EXPECT_EQ(w->Radky().Radek(0)->ZC.BC, (TDPoint{1600000, 500000}));
    EXPECT_EQ(w->Radky().Radek(0)->stav, 3);
    EXPECT_EQ(w->Stat(), 0);
    EXPECT_EQ(w->Yed->text(), "0");
    S42ToJtskHook() = nullptr;
}

// The grid's columns and the window's rows of controls in their order, drawn.
TEST_F(Georeferencing, CzechCaptionsAndControlsInOrder) {
    QStringList headers;
    for (int c = 0; c < w->Lst1->columnCount(); ++c)
        headers << w->Lst1->horizontalHeaderItem(c)->text();
    EXPECT_EQ(headers, (QStringList{"N", "", "Y rastr", "X rastr", QString::fromUtf8("Číslo bodu"), "Y mapa", "X mapa",
                                    "Vy", "Vx"}));
    EXPECT_EQ(w->windowTitle(), QString::fromUtf8("Tranformace rastru mapa.tif"));
    EXPECT_EQ(w->BtnNahled->text(), QString::fromUtf8("Náhled transformace"));
    EXPECT_EQ(w->BtnPokr->text(), QString::fromUtf8("Pokračuj v trasformaci"));
    EXPECT_EQ(w->Label1->text(), QString::fromUtf8("Klič není spočten"));
    EXPECT_EQ(w->pmZrusit->text(), QString::fromUtf8("Vyloučit bod"));
    EXPECT_EQ(w->pmOpravbod->text(), QString::fromUtf8("Opravit bod"));
    EXPECT_EQ(w->CBxS42->text(), "S42");
    EXPECT_EQ(w->LabelY->text(), "Y.s42=");
    EXPECT_EQ(w->LabelX->text(), "X.s42=");
    w->resize(700, 400);
    QCoreApplication::processEvents();
    EXPECT_LT(w->cbxTransf->y(), w->Lst1->y());
    EXPECT_LT(w->Lst1->y(), w->CBxS42->y());
    EXPECT_LT(w->CBxS42->y(), w->StatPan->y());
    EXPECT_LT(w->LabelTransf->x(), w->cbxTransf->x());
    EXPECT_LT(w->cbxTransf->x(), w->Button1->x());
    EXPECT_LT(w->btnOK->x(), w->BtnStorno->x());
    const QImage shot = w->grab().toImage();
    const QImage button = w->Button1->grab().toImage();
    int dark = 0;
    for (int y = 0; y < button.height(); ++y)
        for (int x = 0; x < button.width(); ++x)
            dark += qGray(button.pixel(x, y)) < 100;
    EXPECT_GT(dark, 20) << "the button's caption is drawn";
    EXPECT_EQ(shot.width(), w->width());
}

TEST_F(Georeferencing, EnglishTexts) {
    EXPECT_EQ(w->LabelTransf->text(), "Transformace");
    EXPECT_EQ(w->Button1->text(), QString::fromUtf8("Vyluč bod"));
    w->close();
    Drain();
    Disp().ShellSettings.English = true;
    w = new TFTraRast;
    w->SetGdsRas(&own);
    w->show();
    Disp().ShellSettings.English = false;
    EXPECT_EQ(w->LabelTransf->text(), "Transformation");
    EXPECT_EQ(w->Button1->text(), "Delete point");
    EXPECT_EQ(w->cbxTransf->itemText(0), "Helmert");
    EXPECT_EQ(w->BtnNahled->text(), "Preview transform.");
    EXPECT_EQ(w->windowTitle(), "Tranformation mapa.tif");
    EXPECT_EQ(w->StatPan->text(), "Source point (raster)");
}

} // namespace
} // namespace tarvo
