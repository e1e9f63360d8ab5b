// The active raster chooser offscreen over a broker of image layers: what it lists with its marks, the
// clicks and keys that make a row active, and the raster OK returns.
#include "transform/qt/ActRas.h"

#include "display/DGBroker.h"
#include "display/DgData.h"
#include "foundation/qt/tests/QtTestApp.h"
#include "foundation/tests/TestFolders.h"
#include "platform/Messages.h"
#include "platform/Path.h"
#include "raster/DGdsRas.h"
#include "raster/RasHdrA.h" // WriteWorldFile
#include "raster/tests/ImageBuilders.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <memory>
#include <vector>

namespace tarvo::test {
namespace {

class ActRasForm : public ::testing::Test {
protected:
    ~ActRasForm() override {
        Layers.clear();
        Bro.reset();
    }
    TGdsRasX& Obraz(const std::string& name) {
        TPngSpec png = PngSpec(4, 2, PNG_COLOR_TYPE_GRAY, 8);
        png.Rows = {1, 2, 3, 4, 5, 6, 7, 8};
        const std::string file = Home.Write(name, BuildPng(png));
        WriteWorldFile(platform::ChangeFileExt(file, ".pgw"), {1000, 0, 1, 2000, -1, 0});
        Layers.push_back(CreateDS<TGdsRasX>(Bro.get(), true, "", file));
        return static_cast<TGdsRasX&>(*Layers.back());
    }
    // A press in the cell, as the mouse gives it.
    void Klik(TFActRas& w, int row, int col) {
        QTest::mouseClick(w.Grid1->viewport(), Qt::LeftButton, {},
                          w.Grid1->visualRect(w.Grid1->model()->index(row, col)).center());
    }

    TTestDir Home;
    std::unique_ptr<TGDBroker> Bro = std::make_unique<TGDBroker>();
    std::vector<std::unique_ptr<TGDSource>> Layers;
};

TEST_F(ActRasForm, WithoutRastersOnlyTheHeadingShowsAndOkKeepsTheGivenOne) {
    auto jiny = CreateDS<TGDSource>(Bro.get(), std::string("Bitmap Ras")); // of that type, but no raster
    TGDSource* dany = jiny.get();
    TFActRas w(*Bro, dany, nullptr);
    EXPECT_EQ(w.windowTitle(), "Rastry");
    EXPECT_EQ(w.Grid1->rowCount(), 0);
    EXPECT_EQ(w.Grid1->horizontalHeaderItem(1)->text(), QString::fromUtf8("Aktivní"));
    EXPECT_EQ(w.Grid1->horizontalHeaderItem(4)->text(), "Soubor");
    EXPECT_EQ(w.Grid1->columnWidth(4), 240);
    w.BitBtn1->click();
    EXPECT_EQ(w.result(), QDialog::Accepted);
    EXPECT_EQ(w.Vybrany(), dany);
}

TEST_F(ActRasForm, ListsTheRastersWithTheirMarksAndChoosesBySecondClickOrSpace) {
    TGdsRasX& a = Obraz("a.png");
    TGdsRasX& b = Obraz("b.png");
    TGdsRasX& skryty = Obraz("skryty.png");
    skryty.DSFlag |= 4;
    TGdsRasX& dlouhy = Obraz(std::string(60, 'n') + ".png");
    b.SetTrKlicR({1010, 1, 0, 2000, 0, -1});
    TFActRas w(*Bro, &a, nullptr);
    w.show();
    ASSERT_EQ(w.Zaznamy().size(), 3u);
    EXPECT_EQ(w.Zaznamy()[0].Ras, &a);
    EXPECT_TRUE(w.Zaznamy()[0].Aktivni);
    EXPECT_FALSE(w.Zaznamy()[0].Transf);
    EXPECT_EQ(w.Zaznamy()[1].Ras, &b);
    EXPECT_TRUE(w.Zaznamy()[1].Transf);
    EXPECT_EQ(w.Zaznamy()[2].Ras, &dlouhy);
    EXPECT_GT(w.Grid1->columnWidth(4), 240) << "a long name widens its column";
    // Space outside the active column changes nothing.
    w.Grid1->setCurrentCell(1, 2);
    QTest::keyClick(w.Grid1, Qt::Key_Space);
    EXPECT_EQ(w.Vybrany(), &a);
    // A click in the active column of another row only selects it; the second one makes it active.
    Klik(w, 2, 1);
    EXPECT_EQ(w.Vybrany(), &a);
    EXPECT_EQ(w.Grid1->currentRow(), 2);
    Klik(w, 2, 1);
    EXPECT_EQ(w.Vybrany(), &dlouhy);
    EXPECT_FALSE(w.Zaznamy()[0].Aktivni);
    EXPECT_TRUE(w.Zaznamy()[2].Aktivni);
    w.Grid1->setCurrentCell(1, 1);
    QTest::keyClick(w.Grid1, Qt::Key_Space);
    EXPECT_EQ(w.Vybrany(), &b);
    // The box of the active row is drawn crossed, the others' empty (neither row selected).
    w.Grid1->setCurrentCell(2, 0);
    const QImage img = w.Grid1->viewport()->grab().toImage();
    const auto tmave = [&](int row) {
        const QRect r = w.Grid1->visualRect(w.Grid1->model()->index(row, 1));
        int n = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                n += qGray(img.pixel(x, y)) < 128;
        return n;
    };
    EXPECT_GT(tmave(1), tmave(0) + 4);
    w.BitBtn2->click();
    EXPECT_EQ(w.result(), QDialog::Rejected);
}

// A raster freed while the chooser shows leaves its row, and OK does not return it.
TEST_F(ActRasForm, AClosedRasterIsDroppedFromTheRowsAndTheChoice) {
    TGdsRasX& b = Obraz("b.png");
    Obraz("a.png");
    TFActRas w(*Bro, &b, nullptr);
    ASSERT_EQ(w.Grid1->rowCount(), 2);
    TGDSource* zavreny = &b;
    platform::MessageBus().SendToAllForms(GDM_GDSCLOSED, 0, zavreny);
    Layers.erase(Layers.begin());
    EXPECT_EQ(w.Grid1->rowCount(), 1);
    EXPECT_EQ(w.Grid1->item(0, 0)->text(), "1") << "the rows renumbered";
    ASSERT_EQ(w.Zaznamy().size(), 1u);
    EXPECT_NE(w.Zaznamy()[0].Ras, zavreny);
    w.BitBtn1->click();
    EXPECT_EQ(w.Vybrany(), nullptr);
}

} // namespace
} // namespace tarvo::test
