/*
 * Checks the dialog that turns a choice of levels, element types, properties and cell names into a
 * selection definition. The fixture writes a small drawing, opens it for reading and registers a
 * main form that keeps the parameter of each command posted to it. Three tests drive the dialog
 * through its methods, controls and synthetic mouse events, while the last calls SestavSelDef
 * directly. The shared definition has to be started before use and shut down afterwards, and
 * posted commands arrive only once the bus is pumped.
 */
#include "dgn/source/qt/FSelDgnEl.h"

#include "dgn/model/DgnObjN.h"
#include "dgn/model/tests/DgnFileBuilder.h"
#include "display/DgData_SelDef.h"
#include "foundation/qt/tests/QtTestApp.h"
#include "foundation/tests/StreamTestFiles.h"
#include "platform/Files.h"
#include "platform/Messages.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>

#include <gtest/gtest.h>

namespace tarvo::test {
namespace {

TDgnBytes SelLine(uint8_t level) {
    return TDgnBytes(3, level, 16).Point(36, 0, 0).Point(44, 1000, 1000).Range(0, 0, 1000, 1000);
}
TDgnBytes SelCell(const std::string& name) {
    // The name is packed three characters to a word, the second word taking what follows the third
    // character. "XYZ" therefore fills the word at 38 and leaves the one at 40 to the empty
    // string.
    return TDgnBytes(2, 0, 92 - 36).U16(38, StrToRad50(name)).U16(40, StrToRad50(name.size() > 3 ? name.substr(3) : ""));
}

// A drawing with lines on levels 1 and 62, a line string on 62 and three cells, the shared definitions
// made and the main form a receiver that counts what it is posted.
class FSelDgnElTest : public ::testing::Test {
protected:
    FSelDgnElTest() {
        platform::MessageBus().Reset();
        SelDefStartup();
        Main = platform::MessageBus().Register([this](platform::TMessage& m) {
            if (m.Msg == GDM_SELDEFCMD)
                Posted.push_back(m.WParam);
        });
        platform::MessageBus().SetMainWindow(Main);
        TDgnFileBytes f;
        f.Add(SelLine(1)).Add(SelLine(62));
        // The body is a 2-byte vertex count followed by two points of 8 bytes.
        f.Add(TDgnBytes(4, 62, 2 + 16).U16(36, 2).Point(38, 0, 0).Point(46, 10, 10).Range(0, 0, 10, 10));
        // The names are out of order, with one repeated and one empty, so the list has to sort,
        // merge and name them.
        f.Add(SelCell("XYZ")).Add(SelCell("")).Add(SelCell("ABC")).Add(SelCell("XYZ"));
        File = Folder.Write("sel.dgn", f.Bytes());
        Dgn = std::make_unique<TDgnObj>(File, platform::fmOpenRead | platform::fmShareDenyNone, nullptr);
    }
    ~FSelDgnElTest() override {
        SelDefShutdown();
        platform::MessageBus().Reset();
    }
    // The centre of the grid cell of a level.
    static QPoint Stred(int32_t level) {
        // The grid has eight cells of 22 pixels to a row. Level 10 gives i = 9, column 1 and row
        // 1, so its centre is (33, 33).
        const int32_t i = level - 1;
        return {(i % 8) * 22 + 11, (i / 8) * 22 + 11};
    }
    static void Mys(QWidget* w, QEvent::Type t, const QPoint& p, Qt::KeyboardModifiers m) {
        // Follows Qt's convention: a move names no button but reports the left one as held, and a
        // release names the left button but reports none held.
        const Qt::MouseButton b = t == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        const Qt::MouseButtons held = t == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent e(t, QPointF(p), QPointF(w->mapToGlobal(p)), b, held, m);
        QApplication::sendEvent(w, &e);
    }
    // Bit i stands for level i + 1, so the result reads as level numbers.
    static std::vector<size_t> Bity(const TDgnLvl& l) {
        std::vector<size_t> v;
        for (size_t i = 0; i < l.size(); ++i)
            if (l.test(i))
                v.push_back(i + 1);
        return v;
    }

    TTempDirGuard Temp;
    TTempFolder Folder;
    std::string File;
    std::unique_ptr<TDgnObj> Dgn;
    platform::TReceiverId Main = 0;
    std::vector<int64_t> Posted;
};

TEST_F(FSelDgnElTest, TheDrawingsLevelsTypesAndCellNames) {
    TFSelDgnEl f;
    f.SetDgn(Dgn.get());
    EXPECT_EQ(f.windowTitle(), "Výběr objektů ");
    EXPECT_EQ(Bity(f.LstB->Grid.FLvl), (std::vector<size_t>{1, 62})) << "the used levels";
    // Clearing and then selecting all first makes sure that PouziteVrstvy works the used levels
    // out again.
    f.ZrusVyber();
    EXPECT_TRUE(f.LstB->Grid.FLvl.none());
    f.VyberVse();
    EXPECT_EQ(f.LstB->Grid.FLvl.count(), 63u) << "the 64th cell is inert";
    f.PouziteVrstvy();
    EXPECT_EQ(Bity(f.LstB->Grid.FLvl), (std::vector<size_t>{1, 62}));
    std::vector<std::string> checked;
    for (int i = 0; i < f.SelTypList->count(); ++i)
        if (f.SelTypList->item(i)->checkState() == Qt::Checked)
            checked.push_back(f.SelTypList->item(i)->text().toStdString());
    EXPECT_EQ(checked, (std::vector<std::string>{"Cell", "Line", "Line String"}));
    EXPECT_EQ(f.CellList->count(), 0);
    // The cell list is filled when the box is ticked and emptied when it is cleared. "XYZ" appears
    // once although two cells bear it, and the nameless cell is listed as NONAME.
    f.CbCell->setChecked(true);
    std::vector<std::string> cells;
    for (int i = 0; i < f.CellList->count(); ++i)
        cells.push_back(f.CellList->item(i)->text().toStdString());
    EXPECT_EQ(cells, (std::vector<std::string>{"ABC", "NONAME", "XYZ"}));
    f.CbCell->setChecked(false);
    EXPECT_EQ(f.CellList->count(), 0);
}

TEST_F(FSelDgnElTest, DraggingSetsOrClearsCellsAndShiftDragsARectangle) {
    TFSelDgnEl f;
    f.show();
    f.GbVrstvy->setChecked(true);
    QWidget* g = f.LstB;
    // A plain drag from an unselected cell sets every cell it enters; from a selected one it clears.
    Mys(g, QEvent::MouseButtonPress, Stred(1), Qt::NoModifier);
    Mys(g, QEvent::MouseMove, Stred(2), Qt::NoModifier);
    Mys(g, QEvent::MouseMove, Stred(3), Qt::NoModifier);
    Mys(g, QEvent::MouseButtonRelease, Stred(3), Qt::NoModifier);
    EXPECT_EQ(Bity(f.LstB->Grid.FLvl), (std::vector<size_t>{1, 2, 3}));
    // The press clears level 2. The move inside the same cell must not toggle it back, so 1 and 3
    // remain.
    Mys(g, QEvent::MouseButtonPress, Stred(2), Qt::NoModifier);
    Mys(g, QEvent::MouseMove, Stred(2), Qt::NoModifier);
    Mys(g, QEvent::MouseButtonRelease, Stred(2), Qt::NoModifier);
    EXPECT_EQ(Bity(f.LstB->Grid.FLvl), (std::vector<size_t>{1, 3}));

    f.ZrusVyber();
    Mys(g, QEvent::MouseButtonPress, Stred(1), Qt::ShiftModifier);
    Mys(g, QEvent::MouseMove, Stred(10), Qt::ShiftModifier);
    Mys(g, QEvent::MouseMove, Stred(19), Qt::ShiftModifier);
    Mys(g, QEvent::MouseButtonRelease, Stred(19), Qt::ShiftModifier);
    // Level 1 is column 0, row 0; level 19 gives i = 18, column 2 and row 2. The rectangle between
    // them is three by three cells.
    EXPECT_EQ(Bity(f.LstB->Grid.FLvl), (std::vector<size_t>{1, 2, 3, 9, 10, 11, 17, 18, 19}));
    Mys(g, QEvent::MouseButtonPress, Stred(64), Qt::NoModifier);
    EXPECT_EQ(f.LstB->Grid.FLvl.count(), 9u) << "the 64th cell is inert";
}

TEST_F(FSelDgnElTest, OkMakesTheSelectionDefinitionAndTellsTheMainForm) {
    TFSelDgnEl f;
    f.SetDgn(Dgn.get());
    f.Cmd = 3;
    f.GbTypu->setChecked(true);
    // SetDgn has ticked the types the drawing uses, so they are unticked before "Line" is chosen
    // alone.
    f.TypyVse(false);
    for (int i = 0; i < f.SelTypList->count(); ++i)
        if (f.SelTypList->item(i)->text() == "Line")
            f.SelTypList->item(i)->setCheckState(Qt::Checked);
    f.OkBtn->click();
    const TSelDefParam& d = *SharedDefD();
    // The level group was not switched on, so the type bit is the sole one set, although the grid
    // shows used levels.
    EXPECT_EQ(d.SelStat, 0x2000);
    std::vector<size_t> typy;
    for (size_t t = 0; t < d.TypD.size(); ++t)
        if (d.TypD.test(t))
            typy.push_back(t);
    // One ticked type sets two bits, its own number and that number plus 100.
    EXPECT_EQ(typy, (std::vector<size_t>{3, 103}));
    // The command is posted, not sent, so Posted stays empty until the queue is processed.
    platform::MessageBus().processPendingMessages();
    EXPECT_EQ(Posted, (std::vector<int64_t>{3}));
    EXPECT_EQ(f.result(), QDialog::Accepted);
}

TEST(SelDgnEl, PropertiesAndCellNamesBecomeTheDefinitionsSymbologyAndNames) {
    SelDefStartup();
    TSelDefParam d;
    // Every bit is set beforehand, so any part of the old symbology that survived would show.
    d.Symb = 0xFFFF;
    TSelDgnVolba v;
    // Bit 4 is level 5.
    v.Vrstvy = TDgnLvl().set(4);
    v.Vlastnosti = true;
    v.Barva = 7;
    v.Sila = 3;
    v.Styl = 2;
    v.Cell = std::vector<std::string>{"XYZ", "ABC"};
    SestavSelDef(v, d);
    EXPECT_EQ(d.SelStat, 0x2 | 0x100 | 0x10000 | 0x40000 | 0x20000 | 0x80000);
    EXPECT_EQ(d.LvlD, TDgnLvl().set(4));
    // The colour takes the high byte, the weight starts at bit 3 and the style fills the low three
    // bits: 1792 + 24 + 2 = 1818.
    EXPECT_EQ(d.Symb, 7 * 256 + 3 * 8 + 2) << "the old symbology is not kept";
    EXPECT_EQ(d.CellNames, (std::vector<std::string>{"ABC", "XYZ"}));
    TSelDgnVolba jen;
    jen.Vlastnosti = true;
    jen.Sila = 3;
    // The same definition is filled again, so the level bit, the names, the colour and the style
    // of the first choice must all go. Weight 3 alone leaves 3 * 8 = 24.
    SestavSelDef(jen, d);
    EXPECT_EQ(d.SelStat, 0x100 | 0x40000);
    EXPECT_EQ(d.Symb, 24);
    EXPECT_FALSE(d.CellNames.has_value());
    SelDefShutdown();
}

} // namespace
} // namespace tarvo::test
