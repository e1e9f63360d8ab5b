/*
 * Checks the tool that builds a chain of measured distances from clicks: the first click sets the
 * start, the second the end, later ones add intermediate points, and one more vertex follows the
 * pointer. The tests compare the edited object in EdObj with the table model, the buttons and the
 * painted grid. Rows and vertices share an index: start 0, end 1, then the intermediate points by
 * distance, and the moving one last.
 */
#include "ToolFixture.h"

#include "tools/DimHdr.h"
#include "tools/ToolWidgets.h"
#include "tools/VlOmRetez.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>

namespace tarvo::test {
namespace {

class VlOmRetezTest : public ToolTest {
protected:
    TFVlOmRetez& Started() {
        Start(true, {Feature(1, Fea_Line, "Linie"), Feature(7, Fea_Dim, "Oměrné")});
        Run(TCmd::fnLyxVlozOmRet);
        TFVlOmRetez* w = Win<TFVlOmRetez>(TWinClass::TFVlOmRetez);
        EXPECT_NE(w, nullptr);
        return *w;
    }
    static void Type(QLineEdit& e, const char* text) {
        // The old text is selected so that the keys replace it. Key events also emit textEdited,
        // which setText would not.
        e.selectAll();
        QTest::keyClicks(&e, text);
    }
    // Needs an object being edited; the test checks EdObj for null after the first click, before
    // its first use.
    const TElemObj& Ed() const { return *Q->Repos()->EdObj; }
    std::vector<int16_t> Oy() const {
        std::vector<int16_t> v;
        for (int32_t i = 0; i < Ed().DimNV(); ++i)
            v.push_back(Ed().GetDim_oy(i));
        return v;
    }
};

// A base line and two intermediate points picked out of order: they end sorted by their stationing,
// "Uložit" waits for the third vertex, and the start row's side rules the rows.
TEST_F(VlOmRetezTest, IntermediatePointsSortAndTheStartRowRulesTheSides) {
    TFVlOmRetez& w = Started();
    EXPECT_FALSE(w.BtnUlozit->isEnabled());
    Click({10, 10});
    EXPECT_EQ(MainPom().aC.Stat, 1);
    ASSERT_NE(Q->Repos()->EdObj, nullptr);
    EXPECT_EQ(Ed().DimHdr().ktyp, 2);
    EXPECT_EQ(w.Model.rowCount(), 2);
    At(GDM_MOUSEMOVE, {20, 12});
    EXPECT_FALSE(w.BtnUlozit->isEnabled()) << "two vertices only";
    Click({30, 10});
    EXPECT_EQ(MainPom().aC.Stat, 2);
    EXPECT_EQ(Ed().DimNV(), 3);
    EXPECT_TRUE(w.BtnUlozit->isEnabled());
    Click({25, 10.5});
    Click({15, 9.5});
    ASSERT_EQ(Ed().DimNV(), 5);
    // (15, 9.5) was clicked last but comes first: measured along the base line from x = 10 it lies
    // at 5, and (25, 10.5) at 15.
    EXPECT_NEAR(Ed().GetOmerna(2), 5, 1e-6);
    EXPECT_NEAR(Ed().GetOmerna(3), 15, 1e-6);
    EXPECT_NEAR(Ed().GetDimP1D(2).X, 15, 1e-6) << "sorted by the measured stationing";
    EXPECT_EQ(w.Model.rowCount(), 5);

    // The delete button: never on the start, end and moving rows.
    for (const auto& [row, enabled] : {std::pair{0, false}, {1, false}, {2, true}, {3, true}, {4, false}}) {
        w.SelectRow(row);
        EXPECT_EQ(w.SpDelBod->isEnabled(), enabled) << row;
    }

    EXPECT_EQ(Oy(), (std::vector<int16_t>{40, 50, 50, 50, 50}));
    w.SelectRow(0);
    // The field acts on the selected row, so row 0 is selected first. Only the signs change; the
    // sizes 40 and 50 stay.
    Type(*w.edOdsaz, "-0.80");
    EXPECT_EQ(Oy(), (std::vector<int16_t>{-40, -50, -50, -50, -50})) << "every row to the other side";
    w.SelectRow(2);
    w.PlusMin->click();
    EXPECT_EQ(Oy(), (std::vector<int16_t>{-40, -50, 50, -50, -50})) << "only that row";

    w.SelectRow(3);
    w.SpDelBod->click();
    Drain();
    EXPECT_EQ(Ed().DimNV(), 4);
    EXPECT_EQ(w.Model.rowCount(), 4);

    w.BtnUlozit->click();
    Drain();
    EXPECT_EQ(MainPom().aC.Stat, 0);
    Run(TCmd::fnLyxVlozOmRet);
    int n = 0;
    ForStored(ElemTypes({33, 112}), [&](const TElemObj& el) {
        ++n;
        EXPECT_EQ(el.DimHdr().ktyp, 2);
        // Of the four vertices left after the deletion, the start, the end and one intermediate
        // point are stored.
        EXPECT_EQ(el.DimNV(), 3) << "the moving vertex is not stored";
    });
    EXPECT_EQ(n, 1);
}

// The start and end rows are painted red, the intermediate ones not.
TEST_F(VlOmRetezTest, TheGridPaintsTheStartAndEndRowsRed) {
    TFVlOmRetez& w = Started();
    Click({10, 10});
    Click({30, 10});
    Click({20, 10.5});
    ASSERT_EQ(w.Model.rowCount(), 4);
    // Selection and current cell are cleared so that their highlight does not alter the colours
    // being counted.
    w.LstH->clearSelection();
    w.LstH->setCurrentIndex({});
    const QImage shot = w.LstH->viewport()->grab().toImage();
    auto redIn = [&](int row) {
        const QRect r = w.LstH->visualRect(w.Model.index(row, 1)).united(w.LstH->visualRect(w.Model.index(row, 6)));
        int red = 0;
        for (int x = r.left(); x <= r.right(); ++x)
            for (int y = r.top(); y <= r.bottom(); ++y) {
                const QColor c = shot.pixelColor(x, y);
                // The thresholds accept shades of red, so smoothed text edges count as well.
                red += c.red() > 150 && c.green() < 100 && c.blue() < 100;
            }
        return red;
    };
    EXPECT_GT(redIn(0), 0);
    EXPECT_GT(redIn(1), 0);
    EXPECT_EQ(redIn(2), 0);
}

} // namespace
} // namespace tarvo::test
