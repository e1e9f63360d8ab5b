/*
 * Drives the picker and the point-code frame with clicks, hand-made drag events and scripted
 * dialogs, on a two-cell library written to a temporary folder. CellPickerTest prepares the
 * broker, palette and dialogs and removes the picker afterwards; KodCellTest adds a shown frame
 * with three codes. Answers for the dialogs are queued before the action that uses them, and the
 * requests they received are read back from the same object. Results are checked in the controls
 * and also in the table, image or file behind them.
 */
#include "dgn/source/qt/FrKodToCell.h"
#include "dgn/source/qt/FrSelCel.h"
#include "dgn/source/qt/SelCell.h"

#include "dgn/model/DgnObjN_Cells.h"
#include "dgn/model/tests/DgnFileBuilder.h"
#include "dgn/source/tests/CellLibraryFixture.h"
#include "display/DGBroker_View.h"
#include "display/tests/DisplayFakes.h"
#include "foundation/DSysUtil_Palette.h"
#include "foundation/SIGLIB_Transf.h"
#include "foundation/qt/QtViewControl.h"
#include "foundation/qt/tests/QtTestApp.h"
#include "platform/DataSet.h"
#include "platform/Messages.h"
#include "platform/Path.h"
#include "shell/tests/ScriptedDialogs.h"

#include <QCheckBox>
#include <QDropEvent>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

namespace tarvo {
namespace {

using namespace tarvo::test;

class CellPickerTest : public ::testing::Test {
protected:
    void SetUp() override {
        StartBroker();
        InitDrawingPalette();
        SetShellDialogs(&dialogs);
        lib = folder.Write("lib.cel", TestLibrary());
    }
    void TearDown() override {
        // The picker goes first, while the dialogs and the broker it may use are still set up.
        // With no picker open this deletes null, which does nothing.
        delete SelCellWindow();
        SetShellDialogs(nullptr);
        platform::MessageBus().Reset();
    }
    // The picker is shown because ClickCell takes its click position from the laid-out list.
    TFSelCell& Picker() {
        TFSelCell& p = SelCellWindow(nullptr);
        p.SetLibName(lib);
        p.show();
        return p;
    }
    // A click on the row of the list that shows the name.
    static void ClickCell(TFSelCell& p, const QString& name) {
        QTableView& list = *p.FrSCB->SMDBGrid1;
        for (int r = 0; r < list.model()->rowCount(); ++r)
            for (int c = 0; c < list.model()->columnCount(); ++c)
                if (list.model()->index(r, c).data().toString() == name) {
                    // An item view receives its mouse events on the viewport, and visualRect is
                    // given in the viewport's coordinates, so the click goes there.
                    QTest::mouseClick(list.viewport(), Qt::LeftButton, {},
                                      list.visualRect(list.model()->index(r, c)).center());
                    return;
                }
        // A missing name is reported as a failure here, so a later size or pixel check is not the
        // first sign of it.
        ADD_FAILURE() << "no row " << name.toStdString();
    }
    // Counts exact matches only; a pixel blended with its neighbour at an edge is not counted, so
    // the callers test for a minimum and not an exact number.
    static int CountPixels(const QImage& img, QColor c) {
        int n = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                n += QColor(img.pixel(x, y)) == c;
        return n;
    }

    TScriptedDialogs dialogs;
    TTempFolder folder;
    std::string lib;
};

// The colour the palette holds under the index, as a QColor that can be compared with grabbed
// pixels. It relies on the palette prepared in SetUp.
QColor Colour(int index) {
    const platform::TColor c = PaletteCtx().MapColors[size_t(index)];
    return QColor(platform::ColorRed(c), platform::ColorGreen(c), platform::ColorBlue(c));
}

TEST_F(CellPickerTest, ShowsTheClickedCellWithItsSize) {
    TFSelCell& p = Picker();
    EXPECT_EQ(SelCellWindow(), &p) << "one picker";
    // A second request with no owner must return the open picker and not make another.
    EXPECT_EQ(&SelCellWindow(nullptr), &p);
    EXPECT_EQ(p.windowTitle().toStdString(), "lib.cel");
    EXPECT_EQ(p.LibName(), lib);
    ASSERT_NE(p.CelLib(), nullptr);
    EXPECT_EQ(p.FrSCB->GDV->ViewName, "CELL");
    EXPECT_TRUE(p.FrSCB->GDV->FCerneOkno);
    QTableView& list = *p.FrSCB->SMDBGrid1;
    ASSERT_EQ(list.model()->rowCount(), 2);
    EXPECT_EQ(list.model()->headerData(0, Qt::Horizontal).toString().toStdString(), "Index");
    EXPECT_TRUE(list.isColumnHidden(0));
    EXPECT_EQ(list.model()->headerData(1, Qt::Horizontal).toString().toStdString(), "Název");
    // The first row is already selected by SetLibName, yet no size is shown, because only a click
    // calls ShowCell.
    EXPECT_EQ(p.FrSCB->LabVel->text().toStdString(), "");

    ClickCell(p, "ABC");
    EXPECT_EQ(p.FrSCB->LabVel->text().toStdString(), "Rozměr : 5.0 x 10.0");
    // The click also makes the cell the library's active one, whose name a drag then carries.
    EXPECT_EQ(p.CelLib()->ActCel.CelInd.Name.Str(), "ABC");
    // A fixed pixel format keeps the colours comparable whatever format the grab returns.
    const QImage shot = p.FrSCB->PBx->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // The corner lies in the margin that ShowCell leaves around the cell, so it must show the bare
    // background.
    EXPECT_EQ(QColor(shot.pixel(2, 2)), QColor(Qt::black)) << "the black panel";
    EXPECT_GT(CountPixels(shot, Colour(5)), 20) << "the line";
    EXPECT_GT(CountPixels(shot, Colour(3)), 500) << "the filled shape";

    // The same library in other letter case keeps the list and the row.
    list.selectRow(1);
    // Row 1 is selected first because a reload would select row 0 again. The name differs only in
    // letter case, so SetLibName returns before touching anything and LibName keeps the original
    // spelling.
    p.SetLibName(QString::fromStdString(lib).toUpper().toStdString());
    EXPECT_EQ(list.currentIndex().row(), 1);
    EXPECT_EQ(p.LibName(), lib);
}

TEST_F(CellPickerTest, TheMouseOverThePreviewShowsItsWorldPosition) {
    TFSelCell& p = Picker();
    ClickCell(p, "ABC");
    QLabel& l = *p.FrSCB->Label1;
    EXPECT_TRUE(l.isHidden());
    // The enter event goes to the black panel, since the frame's filter watches that widget and
    // not the preview inside it.
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(p.FrSCB->PnBlack, &enter);
    EXPECT_FALSE(l.isHidden());
    const QPoint at = p.FrSCB->PBx->rect().center();
    QTest::mouseMove(p.FrSCB->PBx, at);
    // The move is also sent directly with no button pressed, so the handler runs even if the
    // simulated pointer produces no event of its own.
    QMouseEvent move(QEvent::MouseMove, QPointF(at), p.FrSCB->PBx->mapToGlobal(QPointF(at)), Qt::NoButton, {},
                     {});
    QApplication::sendEvent(p.FrSCB->PBx, &move);
    // The expected text comes from the view's own canvas-to-world transform, so the test does not
    // repeat the zoom arithmetic.
    const TDPoint w = TransformDP(p.FrSCB->GDV->CanToWorld, TDPoint{double(at.x()), double(at.y())});
    EXPECT_EQ(l.text(), QString::asprintf("%0.1f %0.1f", w.X, w.Y));
    // The cell is 5 wide, so a middle of 22.5 means a range from 20 to 25. The tolerance of 1
    // leaves room for the centre pixel being a whole number.
    EXPECT_NEAR(w.X, 22.5, 1) << "the middle of the cell";
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(p.FrSCB->PnBlack, &leave);
    EXPECT_TRUE(l.isHidden());
}

TEST_F(CellPickerTest, AFileThatIsNoLibraryLeavesThePickerWithout) {
    TFSelCell& p = Picker();
    // Two bytes are too short for a library, so opening the file must throw.
    const std::string text = folder.Write("x.cel", {'x', 'y'});
    EXPECT_THROW(p.SetLibName(text), ECellException);
    EXPECT_EQ(p.CelLib(), nullptr);
    EXPECT_EQ(p.LibName(), "");
    EXPECT_EQ(p.FrSCB->SMDBGrid1->model()->rowCount(), 0);
    // The rejected file must keep its bytes: a failed opening may not write to it.
    EXPECT_EQ(ReadBytes(text), (std::vector<uint8_t>{'x', 'y'}));
    // Closed, it frees itself and is made anew.
    p.close();
    // Closing only posts the deletion. Sending the deferred deletes by hand runs it without an
    // event loop, after which the guarded pointer must be null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(SelCellWindow(), nullptr);
}

// The library dialog of the windows that name a cell library: the filter as the program writes it, an existing
// file only, started in the current library's folder or else in the folder given; an open picker follows a
// changed library that exists.
TEST_F(CellPickerTest, TheLibraryDialogTakesAnExistingFileAndAnOpenPickerFollowsTheLibrary) {
    // The dialog answers with a file that does not exist, so the choice counts as cancelled.
    dialogs.OpenNames.push_back(folder.Dir + "/chybi.cel");
    EXPECT_FALSE(ChooseCellLibrary("Knihovna", "", "/data/cel"));
    ASSERT_EQ(dialogs.OpenSpecs.size(), 1u);
    EXPECT_EQ(dialogs.OpenSpecs[0].Title, "Knihovna");
    // The program's "text|mask" pairs become Qt filters, and the mask *.* becomes *, which also
    // matches names without a dot.
    EXPECT_EQ(dialogs.OpenSpecs[0].Filter, "Knihovna buněk (*. CEL) (*.cel);;*.* (*)");
    EXPECT_EQ(dialogs.OpenSpecs[0].DefaultExt, "CEL");
    EXPECT_EQ(dialogs.OpenSpecs[0].InitialDir, "/data/cel");
    dialogs.OpenNames.push_back(lib);
    EXPECT_EQ(ChooseCellLibrary("Knihovna", lib, "/data/cel"), lib);
    // The current library's folder wins over the folder passed in, which served only the first
    // call, where current was empty.
    EXPECT_EQ(dialogs.OpenSpecs[1].InitialDir, platform::ExtractFilePath(lib));

    // Reloading with no picker gives none and must not open one.
    EXPECT_EQ(ReloadCellLibrary(lib), nullptr) << "no picker open";
    TFSelCell& p = SelCellWindow(nullptr);
    // A missing file is refused before the picker is touched; the next line shows that the same
    // picker then takes an existing one.
    EXPECT_EQ(ReloadCellLibrary(folder.Dir + "/chybi.cel"), nullptr);
    EXPECT_EQ(ReloadCellLibrary(lib), &p);
    EXPECT_EQ(p.LibName(), lib);
}

class KodCellTest : public CellPickerTest {
protected:
    void SetUp() override {
        // The base set-up comes first, so the palette and dialogs are ready before the frame is
        // filled and shown.
        CellPickerTest::SetUp();
        for (const char* code : {"ABC", "DEF", "GHI"})
            frame.AddKod(code);
        // AddKod changes the table only; the grid takes the new rows over here.
        frame.TableChanged();
        frame.resize(700, 300);
        frame.show();
    }
    std::string Kdd(const std::string& text) {
        // The text is written byte for byte, so the tests decide on the line ends themselves.
        return folder.Write("a.kdd", std::vector<uint8_t>(text.begin(), text.end()));
    }
    void Read(const std::string& kdd) {
        // The name is queued before the click, because the click opens the dialog and uses it at
        // once.
        dialogs.OpenNames.push_back(kdd);
        frame.BtnKodyDgn->click();
    }

    // A drag that enters the target and drops there; whether the drop was taken.
    static bool DropOn(QWidget* target, QPoint at, QMimeData* data) {
        // A drop is preceded by an enter event, as in a real drag, so a target that decides on
        // entering is exercised too. The events do not take the mime data over; the caller keeps
        // it and can drop it again.
        QDragEnterEvent enter(at, Qt::CopyAction, data, Qt::LeftButton, {});
        QApplication::sendEvent(target, &enter);
        QDropEvent drop(QPointF(at), Qt::CopyAction, data, Qt::LeftButton, {}, QEvent::Drop);
        QApplication::sendEvent(target, &drop);
        return drop.isAccepted();
    }

    TFrKodCell frame;
};

TEST_F(KodCellTest, TheFrameHoldsItsControls) {
    const std::vector<std::pair<QWidget*, const char*>> captions = {
        {frame.LabKodyDgn, "&Popis překódování značek"},
        {frame.LabCell, "&Knihovna buněk (CELL)"},
        {frame.BtnCelView, "&Zobraz náhled buněk"},
        {frame.LabScaleCel, "Velikost &buněk"},
        {frame.LabLvlD, "&Vrstva"},
        {frame.BtnDgnOut, "Výstup"},
        {frame.BtnSaveKDD, "&Uložit popis "},
        {frame.CBxZapnute, "P&ouze zapnuté řádky"}};
    for (const auto& [w, text] : captions) {
        // Labels, buttons and the check box share no text method in QWidget, but each has a "text"
        // property, so one loop covers them.
        const QVariant t = w->property("text");
        EXPECT_EQ(t.toString().toStdString(), text);
    }
    EXPECT_EQ(frame.BtnCelView->toolTip().toStdString(), "Otevře náhled na  zvolenou knihovnu buněk");
    EXPECT_EQ(frame.edScaleCel->toolTip().toStdString(), "Globální poměr velikosti buněk ");
    EXPECT_EQ(frame.edScaleCel->text().toStdString(), "1.0000");
    EXPECT_EQ(frame.oeLvlD->value(), 60);
    EXPECT_EQ(frame.oeLvlD->minimum(), 1);
    EXPECT_EQ(frame.oeLvlD->maximum(), 63);
    EXPECT_TRUE(frame.CBxZapnute->isChecked());
    EXPECT_TRUE(frame.JmKodyDgn->isReadOnly());
    EXPECT_TRUE(frame.JmCell->isReadOnly());
    // Viewing and saving both wait for a cell library, and none has been chosen yet.
    EXPECT_FALSE(frame.BtnCelView->isEnabled()) << "no library";
    EXPECT_FALSE(frame.BtnSaveKDD->isEnabled());
    const QAbstractItemModel& m = *frame.LstH->model();
    QStringList heads;
    for (int c = 0; c < m.columnCount(); ++c)
        heads << m.headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(heads, (QStringList{"N", "", "Kód", "Buňka", "Vrst.", "Barv.", "Styl", "Síla", "Velikost"}));
    ASSERT_EQ(m.rowCount(), 3);
    // The first column counts from 1, so the third row, index 2, shows 3.
    EXPECT_EQ(m.index(2, 0).data().toInt(), 3);
    EXPECT_EQ(m.index(0, 2).data().toString(), "ABC");
    EXPECT_EQ(m.index(0, 4).data().toInt(), 60) << "the default level of new rows";
    EXPECT_EQ(m.index(0, 8).data().toString(), "1.00");
    EXPECT_FALSE(m.flags(m.index(0, 2)) & Qt::ItemIsEditable);
    EXPECT_TRUE(m.flags(m.index(0, 1)) & Qt::ItemIsUserCheckable);

    // The screenshot: the nine columns side by side over the three rows, each code in its column.
    const QImage shot = frame.LstH->grab().toImage();
    const QHeaderView& h = *frame.LstH->horizontalHeader();
    for (int c = 1; c < 9; ++c)
        EXPECT_GT(h.sectionViewportPosition(c), h.sectionViewportPosition(c - 1)) << c;
    for (int r = 0; r < 3; ++r) {
        // The code's rectangle is relative to the viewport, while the image covers the whole grid
        // with its header. The header's height is therefore added before pixels are read.
        const QRect code = frame.LstH->visualRect(m.index(r, 2));
        EXPECT_GT(code.left(), h.sectionViewportPosition(1));
        EXPECT_LT(code.bottom() + h.height(), shot.height());
        bool ink = false;
        const QRect in = code.translated(0, h.height());
        // One dark pixel, with a lightness under 128, is enough to prove that text was drawn; both
        // loops stop at the first.
        for (int x = in.left(); x < in.right() && !ink; ++x)
            for (int y = in.top(); y < in.bottom() && !ink; ++y)
                ink = QColor(shot.pixel(x, y)).lightness() < 128;
        EXPECT_TRUE(ink) << "the code of row " << r << " is drawn in its column";
    }
    // An empty table shows one empty row.
    frame.DoClear();
    EXPECT_EQ(m.rowCount(), 1);
    // The row of an empty table is only a placeholder, so its cell column must not open an editor.
    EXPECT_FALSE(m.flags(m.index(0, 3)) & Qt::ItemIsEditable);
}

TEST_F(KodCellTest, EditorsKeepTheirRanges) {
    QAbstractItemModel& m = *frame.LstH->model();
    struct Case {
        int col;
        const char* text;
        bool taken;
        QVariant shown;
    };
    // Each limit is tried from both sides: level 63 is taken and 64 refused, size 100.001 is over
    // the top and 0 under the bottom. A refused text leaves the row's default, such as level 60 or
    // size 1.00. A decimal comma is accepted, so "0,5" shows as 0.50.
    const Case cases[] = {{4, "63", true, 63},
                          {4, "64", false, 60},
                          {5, "254", true, 254},
                          {5, "255", false, 0},
                          {6, "7", true, 7},
                          {6, "8", false, 0},
                          {7, "31", true, 31},
                          {7, "x", false, 0},
                          {8, "0,5", true, "0.50"},
                          {8, "0", false, "1.00"},
                          {8, "100.001", false, "1.00"},
                          {3, "KRIZ", true, "KRIZ"}};
    for (const Case& c : cases) {
        // Every case starts from a fresh row, so the value after a refusal is the default and not
        // the previous case's.
        frame.DoClear();
        frame.AddKod("ABC");
        frame.TableChanged();
        EXPECT_EQ(m.setData(m.index(0, c.col), c.text, Qt::EditRole), c.taken) << c.col << " " << c.text;
        EXPECT_EQ(m.index(0, c.col).data().toString(), c.shown.toString()) << c.col << " " << c.text;
    }
    // The switch column takes its value through the check-state role, not as edited text.
    EXPECT_TRUE(m.setData(m.index(0, 1), Qt::Checked, Qt::CheckStateRole));
    EXPECT_TRUE(frame.Table().Row(0).zapnut);
}

TEST_F(KodCellTest, ReadsAndSavesTheDescription) {
    dialogs.OpenNames.push_back(lib);
    frame.BtnCell->click();
    EXPECT_EQ(frame.JmCell->text().toStdString(), lib);
    EXPECT_TRUE(frame.BtnSaveKDD->isEnabled());
    // The third code is switched on beforehand. The description does not mention it, so reading
    // must switch it off, which an untouched row could not show.
    TKodyZapMap r = frame.Table().Row(2);
    r.zapnut = true;
    frame.Table().SetRow(2, r);
    // The codes stand in lower case and still match ABC and DEF. PT1 is a cell of the library, so
    // its row is switched on; zz is not, so its row stays off.
    Read(Kdd("[LibCel]\r\nFile=" + lib +
             "\r\nScale=2\r\n[KodCel]\r\nabc=PT1;5;1;2;3;1,5\r\ndef=zz;0;0;0;0;1\r\n"));
    EXPECT_EQ(dialogs.Shown.back(), "Popis přiřazení značek  ke kódům");
    EXPECT_EQ(frame.GlobalScale(), 2);
    EXPECT_EQ(frame.edScaleCel->text().toStdString(), "2.0000");
    EXPECT_TRUE(frame.Table().Row(0).zapnut);
    EXPECT_FALSE(frame.Table().Row(1).zapnut);
    EXPECT_FALSE(frame.Table().Row(2).zapnut) << "not mentioned";

    // Saved with only the rows switched on; python reads the lines.
    const std::string out = folder.Dir + "/out.kdd";
    dialogs.SaveNames.push_back(out);
    frame.BtnSaveKDD->click();
    EXPECT_EQ(dialogs.SaveSpecs.back().Title, "Překódování bodových značek  DGN");
    EXPECT_EQ(dialogs.SaveSpecs.back().DefaultExt, "KDD");
    // An independent reader checks the saved bytes, including the code page and line ends. Where
    // python3 is not installed this part is skipped.
    if (std::system("command -v python3 >/dev/null 2>&1") == 0) {
        const std::string lines = folder.Dir + "/lines.txt";
        const std::string cmd = "python3 -c \"import sys; d=open(sys.argv[1],'rb').read().decode('cp1250'); "
                                "open(sys.argv[2],'w').write(repr(d.split('\\r\\n')))\" '" +
                                out + "' '" + lines + "'";
        EXPECT_EQ(std::system(cmd.c_str()), 0);
        std::ifstream in(lines);
        const std::string got((std::istreambuf_iterator<char>(in)), {});
        // Only ABC is left, the one row switched on. The scale read as 2 is written as 2.0000 and
        // the size 1,5 as 1.500, with a point. The last empty item shows that the file ends with a
        // line break.
        EXPECT_EQ(got, "['[LibCel]', 'File=" + lib +
                           "', 'Scale=2.0000', '[KodCel]', "
                           "'#Kod=Cell;Lvl;Styl;Sila;Barva;Velikost', 'ABC=PT1;5;1;2;3;1.500', '']");
    }

    // A missing library answered No: the global size stays.
    dialogs.Answers.push_back(mrNo);
    Read(Kdd("[LibCel]\r\nFile=chybi.cel\r\nScale=7\r\n"));
    EXPECT_EQ(dialogs.Shown.back(), "Knihovna buněk \"chybi.cel\" nenalezena\n Chcete ji vyhledat ?");
    EXPECT_EQ(frame.GlobalScale(), 2);
}

TEST_F(KodCellTest, ACellDraggedFromThePickerLandsInTheCellColumn) {
    dialogs.OpenNames.push_back(lib);
    frame.BtnCell->click();
    frame.BtnCelView->click();
    TFSelCell* p = SelCellWindow();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->LibName(), lib);
    // The click makes PT1 the active cell; without it the drag would carry no such name.
    ClickCell(*p, "PT1");
    QTableView& grid = *frame.LstH;
    const QAbstractItemModel& m = *grid.model();
    // Column 3 is the cell column, and row 1 is neither first nor last, so the selection has a row
    // to move down to.
    const QPoint at = grid.visualRect(m.index(1, 3)).center();
    // The data names the picker's frame by address, so the picker has to stay open for all the
    // drops below.
    QMimeData* data = p->FrSCB->CellMimeData();
    EXPECT_TRUE(DropOn(grid.viewport(), at, data));
    EXPECT_EQ(frame.Table().Row(1).znb.Str(), "PT1");
    EXPECT_TRUE(frame.Table().Row(1).zapnut);
    EXPECT_EQ(grid.currentIndex().row(), 2) << "the selection one row down";
    // Anywhere but the cell column, or from anything but the picker, nothing lands.
    const QPoint code = grid.visualRect(m.index(0, 2)).center();
    EXPECT_FALSE(DropOn(grid.viewport(), code, data));
    // Plain text that spells a cell's name lacks the picker's own format, so it must be refused
    // even over the cell column.
    QMimeData other;
    other.setText("PT1");
    EXPECT_FALSE(DropOn(grid.viewport(), grid.visualRect(m.index(0, 3)).center(), &other));
    // Row 0 is checked after both refusals, since a drop could change the table and still report
    // itself as not taken.
    EXPECT_EQ(frame.Table().Row(0).znb.Str(), "");
    EXPECT_FALSE(frame.Table().Row(0).zapnut);
    // The open cell editor takes it for its row and closes.
    grid.setCurrentIndex(m.index(0, 3));
    grid.edit(m.index(0, 3));
    // The open editor is a child of the viewport, which is how it can be found without access to
    // the delegate.
    auto* editor = grid.viewport()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(DropOn(editor, editor->rect().center(), data));
    // The editor has no row in its coordinates, so the name must reach the row being edited, here
    // 0, and the selection then moves to 1.
    EXPECT_EQ(frame.Table().Row(0).znb.Str(), "PT1");
    EXPECT_TRUE(frame.Table().Row(0).zapnut);
    EXPECT_EQ(grid.currentIndex().row(), 1);
    // No QDrag was involved that would own the data, so the test frees it itself.
    delete data;
}

} // namespace
} // namespace tarvo
