/*
 * Writes small lists to files, opens them as layers with their windows and checks what the window
 * shows, finds, copies, transforms and deletes. A test usually calls Zapis for the file and then
 * Okno, which replaces the previous layer and window. Commands reach the window as bus messages to
 * its receiver, as key presses or as direct calls, and the results are read from the grid model,
 * the list or the messages kept in ToMain. The ports and hooks are shared by the whole program, so
 * a test that binds one to its own locals has to mind how long they live.
 */
#include "pointlists/qt/SezLst.h"

#include "display/tests/DrawFixture.h"
#include "foundation/qt/QtForms.h"
#include "foundation/qt/tests/QtTestApp.h"
#include "foundation/tests/ProgressStubs.h"
#include "pointlists/DGdsSez1.h"
#include "pointlists/qt/SezLstModel.h"
#include "pointlists/qt/SkcEditQt.h"
#include "pointlists/tests/SezTestKit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLocale>
#include <QPointer>
#include <QScreen>
#include <QTableView>
#include <QTest>
#include <QToolBar>

namespace tarvo::test {
namespace {

// One point to be written. An undefined pol means that the point has no separate image position;
// kp goes to KK.K_P and stat1 to BStatS1.
struct TBod {
    uint16_t bo;
    double x, y;
    TDPoint pol = UndefDPoint;
    int8_t kp = 0;
    uint16_t stat1 = 0;
};

// Lists written by their own kinds, opened as layers and shown in their windows; the command table
// says every command is carried out, the main window is a receiver that keeps what it is sent.
class SezLst : public SezFixture {
protected:
    SezLst() {
        StartDrawing();
        // Starts from empty ports, so a command that needs a bound window finds none unless the
        // test binds it.
        SezLstPorts() = {};
        SezLstPorts().CmdInfo = [](uint16_t c, TSezLstCmd& out) {
            out = {"cmd " + std::to_string(c), "", true};
            return true;
        };
        // The settings go to an ini file under the fixture's own path.
        FilesCtx().CachedIniName = Path("tarvo.ini");
        // Only the message numbers are kept, in order of arrival; the tests search them or count
        // them.
        Main = platform::MessageBus().Register([this](platform::TMessage& m) { ToMain.push_back(m.Msg); });
        platform::MessageBus().SetMainWindow(Main);
        BindSezLayerHooks();
    }
    ~SezLst() override {
        // The window and its layer are closed first, while the ports, the ini name and the drawing
        // are still there.
        Zavri();
        SezLstPorts() = {};
        FilesCtx().CachedIniName.clear();
        StopDrawing();
    }

    std::string Zapis(const std::string& jm, const std::vector<TBod>& body) {
        const std::string name = Path(jm);
        std::string lok = "Praha";
        uint8_t orez = 0;
        // The list object is local, so it is closed before Okno opens the file by the name
        // returned.
        auto l = CreateSezObj(name, fmCreate, lok, orez, jm.ends_with(".XY15") ? 8 : 7, 0, {});
        for (const TBod& s : body) {
            TDSezRec_2 b = Bod(6930, 84, s.bo, s.x, s.y);
            // A 15-digit list takes its number in another form, with 693000 in place of 6930.
            if (l->SezTyp() == ss_qy15)
                b.CbN.SetC15(MakeCisloBoduM(693000, 0, 84, s.bo));
            b.Z = 250.5;
            b.XYpol = s.pol;
            b.KK.K_P = s.kp;
            b.BStatS1 = s.stat1;
            EXPECT_EQ(l->PutBod(b), 0);
        }
        return name;
    }
    // The window of the list, as the layer makes it; the window frees itself when it is closed.
    TFsezLst& Okno(const std::string& name, uint32_t mode = OpenRW) {
        // Closes the previous pair first, so a reference from an earlier call to Okno must not be
        // used after this one.
        Zavri();
        std::string lok;
        uint8_t orez = 0;
        Layer = std::make_unique<TGdsSez0>(name, mode, lok, orez, 0);
        EXPECT_NE(Layer->XSezObj(), nullptr);
        Win = new TFsezLst;
        Win->SetXYZ(Layer->XSezObj());
        // From here on the layer knows its window and closes it in Zavri.
        Layer->SetGridObj(Win);
        return *Win;
    }
    // The layer closes its window.
    void Zavri() {
        // Closing the window only posts its deletion, so the posted deletions are sent at once.
        // Win is null by then; the last delete matters only for a window that the layer did not
        // free.
        Layer.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        delete Win.data();
    }
    TXyzObj0& List() { return *Layer->XSezObj(); }
    // Rows 0 and 2 of the window's list selected and shifted by 100 in X through the window's
    // transformation; the X of every point of the list afterwards.
    std::vector<double> XsAfterShiftingRowsZeroAndTwo(TFsezLst& w) {
        for (int32_t r : {0, 2})
            List().SetSelectRow(r, true);
        // A10 is the constant added to X. Points at 10, 11 and 12 give 110, 11 and 112, because
        // row 1 is not selected.
        T2DTransf shift;
        shift.A10 = 100;
        Layer->SetPomTrKlic(shift);
        platform::MessageBus().Send(w.Receiver(), GDM_SEZTRANSF, 0, int64_t{1});
        std::vector<double> xs;
        // Walking the list moves its cursor, so a test that needs a certain record afterwards has
        // to look it up again.
        for (List().First(); !List().Eof(); List().Next()) {
            const TDPoint p = List().XYZData()->ActBod->FBod().XY; // a copy: the record is packed
            xs.push_back(p.X);
        }
        return xs;
    }
    int Px(int design) const {
        // Design sizes are meant for 96 dots per inch: 672 stays 672 there and becomes 840 at 120.
        return int(std::lround(design * QGuiApplication::primaryScreen()->logicalDotsPerInch() / 96));
    }

    std::unique_ptr<TGdsSez0> Layer;
    QPointer<TFsezLst> Win;
    platform::TReceiverId Main = 0;
    std::vector<uint32_t> ToMain;
};

TEST_F(SezLst, AnEmptyListShowsTheHeaderAndOneEmptyRow) {
    TFsezLst& w = Okno(Zapis("prazdny.XYZ2", {}));
    const TSezLstModel& m = *w.Model();
    // The model keeps one row even for a list without points, so the cells below can be asked for
    // and must come back blank.
    EXPECT_EQ(m.rowCount(), 1);
    EXPECT_EQ(m.headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), "Číslo bodu");
    for (int c = 0; c < TSezLstModel::ColCount; ++c)
        EXPECT_TRUE(m.data(m.index(0, c), Qt::DisplayRole).toString().isEmpty()) << c;
    // The title is made of the file name without its extension, the locality in capitals and the
    // point count; Zapis stored the locality as "Praha".
    EXPECT_EQ(w.windowTitle(), "prazdny [PRAHA] - 0 bodů");
    EXPECT_FALSE(w.CmdVisible(50)) << "no point to delete";
    EXPECT_FALSE(w.CmdVisible(37));
    EXPECT_FALSE(w.SelBar()->isVisibleTo(&w));
}

TEST_F(SezLst, RowsReadInAnyOrderShowTheirOwnPoints) {
    // The points are written as 3, 1, 2, 5 but shown by number. Row 0 is therefore point 1 with X
    // 11, and row 3 is point 5, as there is no point 4.
    TFsezLst& w = Okno(Zapis("poradi.XYZ2", {{3, 13, 10}, {1, 11, 10}, {2, 12, 10}, {5, 15, 10}}));
    const TSezLstModel& m = *w.Model();
    const std::array<std::string, 4> points{"0001", "0002", "0003", "0005"}, xs{"11.000", "12.000", "13.000", "15.000"};
    // Row after row (the list is stepped), backwards and skipping (it is positioned).
    for (const std::vector<int>& order : {std::vector<int>{0, 1, 2, 3}, {3, 2, 1, 0}, {0, 2, 1, 3, 0}}) {
        for (int r : order) {
            const std::string x = m.Text(r, 3);
            // The first eight digits are the group, so "693000840001" leaves "0001" after the cut.
            EXPECT_EQ(m.Text(r, 1).substr(8), points[size_t(r)]) << r;
            EXPECT_EQ(x, xs[size_t(r)]) << r;
        }
    }
}

TEST_F(SezLst, ColumnsAndWidthByTheNumberKind) {
    struct Case {
        const char* name;
        bool positions;
        int width;
        const char* yHeader;
    } cases[] = {{"m.XY15", true, 690, "Y.obr"}, {"d.XYZ2", true, 672, "Y.obr"}, {"q.XYZ", false, 494, "Y"}};
    // Okno closes the window of the case before. Widths are compared through Px, so the design
    // numbers in the table hold at other screen resolutions too.
    for (const Case& c : cases) {
        TFsezLst& w = Okno(Zapis(c.name, {{1, 10, 20}}));
        EXPECT_EQ(w.width(), Px(c.width)) << c.name;
        // Columns 6 to 10 appear only for lists with image positions. The .XYZ list hides them and
        // has a wider number column, 130 instead of 85 or 95.
        for (int col = 6; col <= 10; ++col)
            EXPECT_EQ(w.Grid()->isColumnHidden(col), !c.positions) << c.name << " " << col;
        EXPECT_TRUE(w.Grid()->isColumnHidden(0));
        EXPECT_TRUE(w.Grid()->isColumnHidden(12));
        EXPECT_EQ(w.Model()->headerData(2, Qt::Horizontal, Qt::DisplayRole).toString(), c.yHeader) << c.name;
        EXPECT_EQ(w.Grid()->columnWidth(1), Px(std::string(c.name) == "m.XY15" ? 95 : c.positions ? 85 : 130));
    }
}

TEST_F(SezLst, APositionThatDiffersIsHighlighted) {
    // Millimetre lists: 0.4 mm is stored as the image point itself, 0.6 mm as a millimetre off.
    TFsezLst& w = Okno(Zapis("d.XYZ2", {{1, 10, 20, {10.0004, 20}, 3},
                                         {2, 10, 30, {10.0006, 30}, 3},
                                         {3, 10, 40, {10.0006, 40}, 3, 16384}}));
    const TSezLstModel& m = *w.Model();
    // The first point's 0.4 mm rounds to no difference, so its cells have no colour and its dXY
    // text is empty. The second point's 0.6 mm rounds to 0.001 and colours columns 6, 7 and 10.
    for (int c : {6, 7, 10})
        EXPECT_EQ(m.Barva(0, c), 0u) << c;
    EXPECT_EQ(m.Barva(1, 6), SezLstBarvy::ObrPol);
    EXPECT_EQ(m.Barva(1, 7), SezLstBarvy::ObrPol);
    EXPECT_EQ(m.Barva(1, 10), SezLstBarvy::ObrPol);
    EXPECT_EQ(m.Barva(1, 8), 0u);
    // The third point differs by as much as the second, but its status 16384 changes the colour of
    // columns 6 and 7; column 10 keeps the usual one.
    EXPECT_EQ(m.Barva(2, 6), SezLstBarvy::NvfPoloha);
    EXPECT_EQ(m.Barva(2, 7), SezLstBarvy::NvfPoloha);
    EXPECT_EQ(m.Barva(2, 10), SezLstBarvy::ObrPol);
    EXPECT_EQ(m.Text(1, 10), "0.001");
    EXPECT_EQ(m.Text(0, 10), "");

    // On the screen: the dXY cell of the second point in $FFFF00 (aqua), the first one's not.
    w.resize(Px(672), 300);
    // The window has to be shown and its events processed before the cells have their final
    // rectangles and can be grabbed.
    w.show();
    QApplication::processEvents();
    const QImage shot = w.Grid()->viewport()->grab().toImage();
    const QRect first = w.Grid()->visualRect(m.index(0, 10)), second = w.Grid()->visualRect(m.index(1, 10));
    // The colour constant is written blue, green, red, so $FFFF00 has no red and matches QColor(0,
    // 255, 255). The pixel is taken at half the cell's height and five sixths of its width.
    EXPECT_EQ(shot.pixelColor(second.center() + QPoint(second.width() / 3, 0)), QColor(0, 255, 255));
    EXPECT_NE(shot.pixelColor(first.center() + QPoint(first.width() / 3, 0)), QColor(0, 255, 255));
}

TEST_F(SezLst, SteppingThroughTheSelectionStopsAtItsEnds) {
    TFsezLst& w = Okno(Zapis("s.XYZ2", {{1, 10, 10}, {2, 11, 10}, {3, 12, 10}, {4, 13, 10}}));
    List().SetSelectRow(1, true);
    List().SetSelectRow(3, true);
    // The argument picks the step: 0 goes to the first selected row, 1 to the one before, 2 to the
    // next and 3 to the last. With rows 1 and 3 selected, step 2 jumps over row 2.
    w.KrokVyberu(0);
    EXPECT_EQ(w.ActRow(), 1);
    w.KrokVyberu(1);
    EXPECT_EQ(w.ActRow(), 1) << "Prior on the first selected point";
    w.KrokVyberu(2);
    EXPECT_EQ(w.ActRow(), 3);
    w.KrokVyberu(2);
    EXPECT_EQ(w.ActRow(), 3) << "Next on the last one";
    // Goes back to row 1, so that arriving at row 3 afterwards is the work of step 3.
    w.KrokVyberu(0);
    w.KrokVyberu(3);
    EXPECT_EQ(w.ActRow(), 3);
}

TEST_F(SezLst, TheNumberBoxFindsPointsAndTakesAGroup) {
    TFsezLst& w = Okno(Zapis("n.XYZ2", {{1, 10, 10}, {5, 11, 10}, {9, 12, 10}}));
    // A number with a point part is searched for: 0005 is the second of the points 1, 5 and 9,
    // hence row 1.
    w.CisBod()->setText("693000840005");
    platform::MessageBus().Send(w.Receiver(), GDM_SEZHLEDEJ);
    EXPECT_EQ(w.ActRow(), 1);

    std::vector<platform::TMessage> got;
    const auto all = platform::MessageBus().Register([&](platform::TMessage& m) {
        if (m.Msg == GDM_SEZSKUPINA)
            got.push_back(m);
    });
    // The list is put into another group first, so that the change to 6930 and 12 can be seen.
    List().SetCb4Skup(MakeCisloBoduM2(-1, 7000, 1, 0, 0));
    // A point part of 0000 names a group and no point. The window stores the group in the list,
    // announces it with one message and leaves "1" in the box.
    w.CisBod()->setText("693000120000");
    platform::MessageBus().Send(w.Receiver(), GDM_SEZHLEDEJ);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(std::any_cast<TXyzObj0*>(got[0].LParam), &List());
    EXPECT_EQ(w.CisBod()->text(), "1");
    EXPECT_EQ(List().Cb4Skup(), MakeCisloBoduM2(-1, 6930, 12, 0, 0));
    // The receiver writes to the local vector, so it is taken off the bus before that goes.
    platform::MessageBus().Unregister(all);
}

TEST_F(SezLst, TheTextCopyWritesThePositionOnlyWhenItsCodeIsAboveZero) {
    const QLocale before;
    // Czech numbers use a decimal comma, so the points expected below show that the copy does not
    // follow the locale. The former default is put back before the check.
    QLocale::setDefault(QLocale(QLocale::Czech, QLocale::CzechRepublic));
    TFsezLst& w = Okno(Zapis("t.XYZ2", {{1, 10.25, 20.5, {11, 21}, 0}, {2, 30, 40, {31.125, 41}, 4}, {3, 1, 1}}));
    List().SetSelectRow(0, true);
    List().SetSelectRow(1, true);
    w.JakoTextDoSchranky();
    QLocale::setDefault(before);
    // Each line holds the number, Y, X, the height and a code. Point 1 has code 0 for its position
    // and is written with 20.5 and 10.25; point 2 has code 4 and is written with its position 41
    // and 31.125, height 0. Point 3 is not selected and is left out.
    EXPECT_EQ(QApplication::clipboard()->text().toStdString(),
              "693000840001 20.500 10.250 250.500 3\r\n693000840002 41.000 31.125 0.000 4\r\n");
}

TEST_F(SezLst, TheSelectedPointsOfASezListAreTransformed) {
    TFsezLst& w = Okno(Zapis("x.SEZ", {{1, 10, 20}, {2, 11, 20}, {3, 12, 20}}));
    EXPECT_EQ(XsAfterShiftingRowsZeroAndTwo(w), (std::vector<double>{110, 11, 112}));
}

TEST_F(SezLst, TheSelectedPointsAreTransformedAndTheViewsRedrawn) {
    TFsezLst& w = Okno(Zapis("x.XYZ2", {{1, 10, 20, {10, 20}, 3}, {2, 11, 20}, {3, 12, 20}}));
    EXPECT_EQ(XsAfterShiftingRowsZeroAndTwo(w), (std::vector<double>{110, 11, 112}));
    // The helper has walked to the end of the list, so point 1 is looked up again. Its X is now
    // 110 while its image position still has X 10.
    ASSERT_TRUE(List().GetBod(KM(6930, 84, 1)));
    const TDPoint pol = List().XYZData()->ActBod->FBod().XYpol;
    EXPECT_EQ(pol.X, 10) << "positions stay";
    // Delivers what is still queued, so that a posted redraw message is in ToMain before the
    // search.
    platform::MessageBus().processPendingMessages();
    EXPECT_NE(std::find(ToMain.begin(), ToMain.end(), 1328u), ToMain.end());
}

TEST_F(SezLst, AMovedCursorLeavesNoSelectedPointUntransformed) {
    TFsezLst& w = Okno(Zapis("m.XYZ2", {{1, 10, 20}, {2, 11, 20}, {3, 12, 20}, {4, 13, 20}}));
    TProgressStubs progress;
    // The progress caption changes while the points are being transformed, and here that throws
    // the list's cursor to the last point. A loop that trusted the cursor would miss points; the
    // expected result still has the three selected ones shifted.
    progress.Label.OnCaption = [&] { List().Last(); }; // a repaint of the window meanwhile
    for (int32_t r : {0, 1, 3})
        List().SetSelectRow(r, true);
    T2DTransf shift;
    shift.A10 = 100;
    Layer->SetPomTrKlic(shift);
    platform::MessageBus().Send(w.Receiver(), GDM_SEZTRANSF, 0, int64_t{1});
    std::vector<double> xs;
    for (List().First(); !List().Eof(); List().Next()) {
        const TDPoint p = List().XYZData()->ActBod->FBod().XY; // a copy: the record is packed
        xs.push_back(p.X);
    }
    EXPECT_EQ(xs, (std::vector<double>{110, 111, 12, 113}));
}

// A point the list shows (ZobrazBod) is the program's marked point of the list's layer: the main window
// is told and the list's window moves to it.
TEST_F(SezLst, APointShownByTheListIsMarkedAndFoundInItsWindow) {
    TFsezLst& w = Okno(Zapis("z.XYZ2", {{1, 10, 10}, {5, 11, 10}, {9, 12, 10}}));
    // Gives the list the receiver of the window that shows it, or 0 when its layer has none.
    SezObjHooks().GridReceiver = [](const TGDSource& g) -> platform::TReceiverId {
        const auto* okno = dynamic_cast<const TFsezLst*>(g.GridObj());
        return okno ? okno->Receiver() : 0;
    };
    // Drops the messages from opening the window, so the count below covers only ZobrazBod.
    ToMain.clear();
    ASSERT_TRUE(List().ZobrazBod(TCisloBoduKM::Of(MakeCisloBoduM2(-1, 6930, 84, 9, 0))));
    EXPECT_EQ(std::count(ToMain.begin(), ToMain.end(), GDM_MARKPOINT), 1);
    EXPECT_EQ(SezBodKZobrazeni().Source, Layer->GdsHandle());
    // Point 9 is the third point of the list, which is row 2 counted from zero.
    EXPECT_EQ(w.ActRow(), 2);
    EXPECT_EQ(w.CisBod()->text(), QString::fromStdString(List().TiskCisBod(TCisloBoduKM::Of(
                                      MakeCisloBoduM2(-1, 6930, 84, 9, 0)))));
    SezObjHooks().GridReceiver = nullptr;
}

TEST_F(SezLst, TheTransformationOpensOnlyForAListItCanWrite) {
    int opened = 0;
    SezLstPorts().Transformace = [&](TXyzObj0&) { ++opened; };
    {
        TFsezLst& w = Okno(Zapis("ro.XYZ2", {{1, 10, 20}}), OpenRO);
        platform::MessageBus().Send(w.Receiver(), GDM_SEZGRIDCMD, 105);
        // Command 105 reaches the window but must not get as far as the port, which would raise
        // the counter.
        EXPECT_EQ(opened, 0) << "read only";
    }
    TFsezLst& w = Okno(Zapis("rw.XYZ2", {{1, 10, 20}}));
    platform::MessageBus().Send(w.Receiver(), GDM_SEZGRIDCMD, 105);
    EXPECT_EQ(opened, 1);
    // The list of a work drawing is moved with its drawing, never by itself.
    TXyzObj0& l = *w.XYZ();
    // The layer's source is kept so that it can be put back after the work drawing has stood in
    // for it.
    TGDSourceS* vrstva = l.SezGds();
    TKresba kresba;
    l.SetSezGds(&kresba);
    // SetXYZ is called again after each change of source, so the window takes up the list with its
    // present one.
    w.SetXYZ(&l);
    platform::MessageBus().Send(w.Receiver(), GDM_SEZGRIDCMD, 105);
    EXPECT_EQ(opened, 1) << "a work drawing's list";
    // kresba is local and ends with the test, while the list lives until the fixture closes it, so
    // the list must not be left pointing to it.
    l.SetSezGds(vrstva);
    w.SetXYZ(&l);
    SezLstPorts().Transformace = nullptr;
}

TEST_F(SezLst, AListOpenForReadingIsNotTransformed) {
    std::vector<std::string> shown;
    // The message is collected instead of shown. The hook writes to a local vector and is
    // therefore cleared at the end.
    SezUi().ShowMessageCentred = [&](const std::string& text) { shown.push_back(text); };
    TFsezLst& w = Okno(Zapis("r.XYZ2", {{1, 10, 20}, {2, 11, 20}, {3, 12, 20}}), OpenRO);
    // The same selection and shift as in the writable lists, but no X changes and the user is told
    // once.
    EXPECT_EQ(XsAfterShiftingRowsZeroAndTwo(w), (std::vector<double>{10, 11, 12}));
    EXPECT_EQ(shown, std::vector<std::string>{"Seznam souřadnic je otevřen jen pro čtení"});
    SezUi().ShowMessageCentred = nullptr;
}

TEST_F(SezLst, TheWindowClosesWithItsList) {
    QWidget main;
    // The main form has to be known before the list window closes, as it is the one that gets the
    // focus back. It is cleared at the end because this widget is local.
    TQtPlacementTarget::SetMainForm(&main);
    main.show();
    TFsezLst& w = Okno(Zapis("c.XYZ2", {{1, 10, 20}}));
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    // Only the closing is announced; the layer and its list stay open, so the layer can be asked
    // below whether it still holds the window.
    platform::MessageBus().SendToAllForms(GDM_GDSCLOSED, 0, static_cast<TXyzObj0*>(&List()));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(Win.isNull());
    EXPECT_EQ(Layer->GridObj(), nullptr) << "the layer forgets its window";
    EXPECT_NE(std::find(ToMain.begin(), ToMain.end(), 1330u), ToMain.end()) << "the main window is told";
    EXPECT_TRUE(QTest::qWaitForWindowActive(&main)) << "the main window takes the focus back";
    TQtPlacementTarget::SetMainForm(nullptr);
}

TEST_F(SezLst, TheNextWindowOpensWhereTheLastOneWas) {
    const std::string name = Zapis("a.XYZ2", {{1, 10, 10}});
    Okno(name).setGeometry(40, 60, 700, 321);
    // Closing the first window is what leaves its place behind for the next one. Only the corner
    // and the height are compared, not the width.
    Zavri();
    const QRect r = Okno(name).geometry();
    EXPECT_EQ(r.topLeft(), QPoint(40, 60));
    EXPECT_EQ(r.height(), 321);
}

TEST_F(SezLst, UnboundWindowsLeaveTheirCommandsDisabledAndDeletingWorks) {
    TFsezLst& w = Okno(Zapis("del.XYZ2", {{1, 10, 10}, {2, 11, 10}, {3, 12, 10}, {4, 13, 10}}));
    // The command table allows these commands, but the ports that would open their windows are
    // empty, so they stay disabled.
    for (uint16_t c : {36, 37, 46, 47, 48, 60, 76, 149, 196, 199, 212})
        EXPECT_FALSE(w.CmdEnabled(c)) << c;
    EXPECT_TRUE(w.CmdEnabled(50));
    std::vector<uint16_t> erased;
    // The earlier hook is kept and called from the new one, so the redraw mode is noted and the
    // drawing still happens.
    auto drawing = SezObjHooks().RedrawElem;
    SezObjHooks().RedrawElem = [&](TGDSource& g, const TObjSelect& oi, uint16_t mode, bool bmp) {
        erased.push_back(mode);
        drawing(g, oi, mode, bmp);
    };
    w.show();
    w.activateWindow();
    // A key press goes to the focused widget of the active window, so the window must be active
    // before the grid takes the focus.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    w.Grid()->setFocus();
    // Row 1 is point 2, the one the Delete key removes.
    w.SetActRow(1);
    QTest::keyClick(w.Grid(), Qt::Key_Delete);
    EXPECT_EQ(List().Count(), 3);
    EXPECT_EQ(w.Model()->rowCount(), 3);
    EXPECT_FALSE(List().GetBod(KM(6930, 84, 2)));
    EXPECT_NE(std::find(erased.begin(), erased.end(), 1), erased.end()) << "erased in the map";

    // After the first deletion the rows hold the points 1, 3 and 4. Selecting rows 0 and 2 and
    // sending command 51 removes 1 and 4, so point 3 is left.
    List().SetSelectRow(0, true);
    List().SetSelectRow(2, true);
    platform::MessageBus().Send(w.Receiver(), GDM_SEZGRIDBATCH, 51);
    EXPECT_EQ(List().Count(), 1);
    EXPECT_TRUE(List().GetBod(KM(6930, 84, 3)));

    auto ro = Zapis("ro.XYZ2", {{1, 10, 10}});
    TFsezLst& r = Okno(ro, OpenRO);
    r.SetActRow(0);
    r.Akce("OdstranBod")->trigger();
    EXPECT_EQ(List().Count(), 1) << "a read-only list keeps its points";
    EXPECT_FALSE(r.CmdVisible(50));
}

} // namespace
} // namespace tarvo::test
