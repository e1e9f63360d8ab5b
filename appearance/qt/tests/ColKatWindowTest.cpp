// "Barvy vrstev": OK without a change is Cancel and tells nobody; the background switched twice leaves
// flag and table; a table written and read back; the mapped variant's colours and mapping files; a GRE
// drawing's level colours changed through its layer's port and shown in the map.
#include "appearance/qt/ColKat.h"
#include "appearance/qt/SetCoFiU.h"

#include "appearance/qt/ActGDS.h"

#include "appearance/pickers/PickGrid.h"    // ToQt
#include "appearance/pickers/PickerRules.h" // PaletteCtx
#include "display/DgLvlColor.h"             // LvlColorGlob
#include "foundation/DLibType_Colors.h"     // ColorsCtx
#include "formats/gre/GreGds.h"
#include "formats/gre/tests/GreWriter.h"
#include "tools/tests/ToolFixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QPointer>
#include <QTimer>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace tarvo::test {
namespace {

// Fixture for tests that drive the modal colour windows. The grid's cells count from 0 while the
// table runs backwards: cell i is level i + 1 and lives at index 126 - i, so cell 2 is level 3 at
// t[124] and cell 126 is level 127 at t[0]. Most index pairs below follow from this.
class ColKatWindowTest : public ToolTest {
protected:
    void SetUp() override {
        ToolTest::SetUp();
        Start();
        // Copied after Start(), so the copy holds whatever starting the program sets. The tests
        // change the shared colour context: the window flag directly, the fill mapping by loading
        // a file.
        Colors = ColorsCtx();
    }
    void TearDown() override {
        // Put back before the base class takes the program down, so a changed background or
        // mapping does not reach the next test.
        ColorsCtx() = Colors;
        ToolTest::TearDown();
    }
    // Acts in the modal window the call opens, then presses OK or Storno; the call's result.
    template <class W>
    bool Run(const std::function<bool()>& call, const std::function<void(W&)>& act, bool ok) {
        // The call blocks in the window's own event loop, so the action has to be queued first;
        // the zero timer fires once that loop runs. The lambda holds act and ok by reference, so
        // call must open its modal window before it returns.
        QTimer::singleShot(0, [&] {
            auto* w = dynamic_cast<W*>(QApplication::activeModalWidget());
            ASSERT_NE(w, nullptr);
            act(*w);
            (ok ? w->TlaUloz : w->TlaStorno)->click();
        });
        return call();
    }
    // A GRE drawing of one line of level 2 across the map, its colour 2 from its ".COL".
    TGDSource* Gre() {
        const std::string name = Root.Path + "/VYKRES.GRN";
        // The colour file shares the drawing's base name and must lie beside it before the drawing
        // is opened. A line is the negated level, then its colour: "-2 2" gives level 2 the colour
        // 2.
        Root.Write("VYKRES.COL", "-2 2\r\n");
        {
            // The inner block ends the writer and the file object before the broker opens the same
            // name for reading.
            TGre_Obj g(name, GreZapis, true, false, false);
            g.ge0.v.mapmer = 1000;
            TGreWriter w(g);
            GtPolyl pl{};
            pl.vrch = 2;
            const TDPoint ends[] = {{2, 15}, {28, 15}};
            for (int i = 0; i < 2; ++i) {
                // Coordinates are stored as whole units of 1/mapmer, northing first: the end {28,
                // 15} becomes y 15000, x 28000. Rounding keeps a fraction just under a whole
                // number from being cut down.
                pl.v[i].yx = {int32_t(std::lround(ends[i].Y * 1000)), int32_t(std::lround(ends[i].X * 1000))};
                pl.v[i].AtrS = {0, 0, 1, 0};
            }
            w.Add(-2, epline, &pl, 2 + 2 * 22);
        }
        TGDSource* gre = Broker().InsertComponent(TGreGds::CreateObj(&Broker(), name, 0));
        Drain();
        return gre;
    }
    // The data-sources window with the row of the source chosen.
    TFActGds* Sources(TGDSource* g) {
        ZobrazZdrojeOkna(View());
        TFActGds* s = ActGdsOkno();
        EXPECT_NE(s, nullptr);
        // EXPECT_NE does not leave the function, and ASSERT_NE cannot be used in one that returns
        // a value, so the loop tests s itself. If no row matches, the current cell stays as it
        // was.
        for (int i = 0; s && i < int(s->Radky.size()); ++i)
            if (s->Radky[size_t(i)].Gds == g)
                s->Grid->setCurrentCell(i, 1);
        return s;
    }
    TColorsContext Colors;
};

// Runs four windows in turn over one table and one list of messages, so each step also checks that
// the earlier ones left nothing behind.
TEST_F(ColKatWindowTest, OkWithoutAChangeIsCancelAndTheBackgroundTwiceIsNoChange) {
    TKatCol t{};
    // Level 1 gets 15 because switching the background exchanges 15 and 0: one click makes it 0, a
    // second makes it 15 again. Another colour would not show the exchange.
    t[126] = 15;
    const TKatCol before = t;
    const bool black = ColorsCtx().CernaOkna;
    // What the window tells the main window.
    std::vector<int64_t> told;
    platform::TMessageBus& bus = platform::MessageBus();
    // A recorder stands in for the main window and keeps only the table-changed messages, so other
    // traffic on the bus cannot upset the counts.
    const platform::TReceiverId main = bus.MainWindow(), recorder = bus.Register([&](platform::TMessage&m) {
        if (m.Msg == GDM_KATCOLCHANGED)
            told.push_back(m.WParam);
    });
    bus.SetMainWindow(recorder);
    EXPECT_FALSE(Run<TfColKat>([&] { return BarvyVrstev(t, "x"); },
                               [](TfColKat& w) {
                                   EXPECT_EQ(w.windowTitle(),
                                             QString::fromUtf8("Nastavení barev pro vrstvy x"));
                                   EXPECT_TRUE(w.CkCerneOkno->isVisibleTo(&w));
                                   EXPECT_FALSE(w.Vypln->isVisibleTo(&w)) << "no patterns in the colour kind";
                               },
                               true));
    // The messages are posted, not sent, so the queue must run before an empty list proves
    // anything.
    Drain();
    EXPECT_TRUE(told.empty()) << "nothing posted";
    EXPECT_FALSE(Run<TfColKat>([&] { return BarvyVrstev(t); },
                               [](TfColKat& w) {
                                   w.CkCerneOkno->click();
                                   EXPECT_EQ(w.Stav.WorkKat[126], 0);
                                   w.CkCerneOkno->click();
                               },
                               true));
    EXPECT_EQ(ColorsCtx().CernaOkna, black);
    EXPECT_EQ(t, before);
    Drain();
    EXPECT_TRUE(told.empty());

    // Switched once and cancelled: the flag comes back; a painted level and OK change the table.
    EXPECT_FALSE(
        Run<TfColKat>([&] { return BarvyVrstev(t); }, [](TfColKat& w) { w.CkCerneOkno->click(); }, false));
    EXPECT_EQ(ColorsCtx().CernaOkna, black);
    EXPECT_TRUE(Run<TfColKat>([&] { return BarvyVrstev(t); },
                              [](TfColKat& w) {
                                  // The colour is chosen first, because selecting a level paints
                                  // it with the current colour. Cell 2 is level 3, hence t[124]
                                  // below.
                                  w.Barvy->SetCurrent(4);
                                  w.vrstvy->SetCurrent(2);
                                  EXPECT_TRUE(w.ActObnovit->isEnabled());
                              },
                              true));
    EXPECT_EQ(t[124], 4);
    Drain();
    // The list was never cleared, so the single entry also shows that the cancelled switch before
    // it told nobody.
    EXPECT_EQ(told, (std::vector<int64_t>{1})) << "the table changed";
    // The real main window returns before the recorder is unregistered, so the bus never has a
    // removed receiver as its main window; the recorder also refers to the local list.
    bus.SetMainWindow(main);
    bus.Unregister(recorder);
}

// Saving takes the window's working table, not the caller's: the file holds both painted levels
// although Storno then drops them from t.
TEST_F(ColKatWindowTest, ATableIsWrittenAndReadBack) {
    TKatCol t{};
    const std::string col = Root.Path + "/v.COL";
    Dialogs.SaveNames.push_back(col);
    Run<TfColKat>([&] { return BarvyVrstev(t); },
                  [](TfColKat& w) {
                      w.Barvy->SetCurrent(3);
                      w.vrstvy->SetCurrent(0);
                      w.Barvy->SetCurrent(7);
                      w.vrstvy->SetCurrent(4);
                      w.Ulozit();
                  },
                  false);
    EXPECT_EQ(Dialogs.SaveSpecs.back().Filter, "Barvy vrstev (*.COL)");
    // Only the two painted levels are in the file; those left at 0 get no line. Cells 0 and 4 are
    // levels 1 and 5.
    EXPECT_EQ(TTestDir::Read(col), "-1 3\r\n-5 7\r\n");
    EXPECT_EQ(t, TKatCol{}) << "Storno";
    Dialogs.OpenNames.push_back(col);
    // t is still all zero here, so the levels read from the file count as a change and OK returns
    // true.
    EXPECT_TRUE(Run<TfColKat>([&] { return BarvyVrstev(t); }, [](TfColKat& w) { w.Nacist(); }, true));
    EXPECT_EQ(t[126], 3);
    EXPECT_EQ(t[122], 7);

    // A file without a single level line changes nothing.
    Dialogs.OpenNames.push_back(Root.Write("cizi.COL", "barvy\r\n"));
    EXPECT_FALSE(Run<TfColKat>([&] { return BarvyVrstev(t); }, [](TfColKat& w) { w.Nacist(); }, true));
    EXPECT_EQ(t[126], 3);
    EXPECT_EQ(t[122], 7);
}

// Two stores with different lifetimes are checked: the colour mapping goes into the shared context
// as soon as it is loaded and survives Storno, while the level table is the caller's and changes
// on OK only.
TEST_F(ColKatWindowTest, TheMappedWindowShowsAndKeepsItsMapping) {
    TKatCol t{};
    // An entry packs the colour in the high four bits and the pattern in the low four: 0x2C is 2
    // and 12. Index 0 is the last cell, 126.
    t[0] = 0x2C; // level 127: colour 2, pattern 12
    const std::string com = Root.Write("m.COM", "2=40\r\n");
    Dialogs.OpenNames.push_back(com);
    Dialogs.SaveNames.push_back(Root.Path + "/n.COM");
    EXPECT_FALSE(Run<TFColFil>([&] { return BarvyVrstevFil(t, "", true); },
                               [](TFColFil& w) {
                                   EXPECT_EQ(w.windowTitle(), QString::fromUtf8("Vyplňování ploch "));
                                   EXPECT_TRUE(w.Vypln->isVisibleTo(&w));
                                   w.NactiMapovani();
                                   EXPECT_EQ(w.Mapovani()[2], 40);
                                   w.UlozMapovani();
                                   // The level of colour 2 shows the program's colour 40.
                                   const QImage shot = w.vrstvy->grab().toImage();
                                   const QRect r = w.vrstvy->CellRect(126);
                                   bool mapped = false;
                                   // The pattern may cover only part of the cell, so one matching
                                   // pixel is enough. The outermost pixels are left out to keep
                                   // the cell's frame from counting.
                                   for (int x = r.left() + 1; x < r.right(); ++x)
                                       for (int y = r.top() + 1; y < r.bottom(); ++y)
                                           mapped = mapped ||
                                                    shot.pixelColor(x, y) == ToQt(PaletteCtx().MapColors[40]);
                                   EXPECT_TRUE(mapped);
                               },
                               false));
    EXPECT_EQ(ColorsCtx().PrevodBarev[0][2], 40) << "kept though cancelled";
    EXPECT_EQ(ColorsCtx().PrevodBarev[1][2], 2) << "the drawing mapping untouched";
    EXPECT_EQ(Dialogs.SaveSpecs.back().Filter, "Mapování barev výplní (*.COM)");
    // Searching with both line ends matches the whole line, so an entry such as 12=40 cannot pass
    // for it.
    EXPECT_NE(TTestDir::Read(Root.Path + "/n.COM").find("\r\n2=40\r\n"), std::string::npos);
    // The mapping changes only what is drawn; the entry still says colour 2, not 40.
    EXPECT_EQ(t[0], 0x2C) << "stored unchanged";
}

// Under a program of black windows the mapped window's own white background exchanges black and white as
// a table is read; a pattern above 11 draws as 11.
TEST_F(ColKatWindowTest, TheMappedWindowReadsByItsOwnBackground) {
    ColorsCtx().CernaOkna = true;
    LvlColorGlob().CernePozadiOken = true;
    // Levels 1 and 2 carry the pair that is exchanged, 0 becoming 15 and 15 becoming 0; level 3
    // with 4 is the control that must come through as written.
    const std::string col = Root.Write("c.COL", "-1 0\r\n-2 15\r\n-3 4\r\n");
    TKatCol t{};
    Dialogs.OpenNames.push_back(col);
    Run<TFColFil>([&] { return BarvyVrstevCol(t, "", false); },
                  [](TFColFil& w) {
                      w.Nacist();
                      EXPECT_EQ(w.Stav.WorkKat[126], 15);
                      EXPECT_EQ(w.Stav.WorkKat[125], 0);
                      EXPECT_EQ(w.Stav.WorkKat[124], 4);
                  },
                  false);

    TKatCol f{};
    f[126] = 0x9C; // level 1: colour 9, pattern 12
    Run<TFColFil>([&] { return BarvyVrstevFil(f, "", true); },
                  [](TFColFil& w) {
                      const QRect a = w.vrstvy->CellRect(0);
                      const QImage twelve = w.vrstvy->grab(a).toImage();
                      // The high four bits stay 9, so only the pattern differs between the
                      // pictures. The table is written directly because grab() paints the widget
                      // afresh.
                      w.Stav.WorkKat[126] = 0x9B; // pattern 11
                      const QImage eleven = w.vrstvy->grab(a).toImage();
                      // The control: pattern 0 must look different, otherwise the equality of 12
                      // and 11 would also hold for a cell that ignores its pattern.
                      w.Stav.WorkKat[126] = 0x90; // pattern 0
                      EXPECT_EQ(twelve, eleven) << "12 draws as 11";
                      EXPECT_NE(twelve, w.vrstvy->grab(a).toImage());
                  },
                  false);
    EXPECT_EQ(f[126], 0x9C);
}

// The layer's properties request opens the window through the program's binding; the level painted shows.
TEST_F(ColKatWindowTest, AGreDrawingsLevelColoursChangeInTheMap) {
    TGDSource* gre = Gre();
    const auto red = [&](const QImage& shot) {
        // The line runs from x 2 to 28 at y 15, so {15, 15} is its midpoint and the pixel there
        // shows the level's colour.
        const QColor c = shot.pixelColor(Canvas({15, 15}).X, Canvas({15, 15}).Y);
        return c.red() > 200 && c.green() < 60 && c.blue() < 60;
    };
    // Colour 2 from the file must not already pass as red, or the last check would prove nothing.
    ASSERT_FALSE(red(Painted()));
    TFActGds* s = Sources(gre);
    ASSERT_TRUE(s->BtnVlastnosti->isEnabled());
    // Queued by hand instead of through Run, since here a button click opens the window and there
    // is no result to return.
    QTimer::singleShot(0, [] {
        auto* w = dynamic_cast<TfColKat*>(QApplication::activeModalWidget());
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->windowTitle(), QString::fromUtf8("Nastavení barev pro vrstvy VYKRES.GRN"));
        w->Barvy->SetCurrent(12);
        w->vrstvy->SetCurrent(1); // level 2
        w->TlaUloz->click();
    });
    // The click returns only after the queued action has closed the colour window, so the next
    // line already sees the outcome.
    s->BtnVlastnosti->click();
    EXPECT_TRUE(s->BtnPrekresli->isEnabled());
    s->BtnOK->click();
    // Pending work runs before the map is painted again, so the picture is taken with the new
    // colours.
    Drain();
    EXPECT_TRUE(red(Painted()));
}

// The layer closed while its window is open: freed once the window returns, its table never written.
TEST_F(ColKatWindowTest, AGreDrawingClosedUnderItsWindow) {
    TGDSource* gre = Gre();
    TFActGds* s = Sources(gre);
    // Becomes null by itself if the data-sources window is destroyed during the test, which a
    // plain pointer would not show.
    QPointer<TFActGds> alive(s);
    QTimer::singleShot(0, [this, gre] {
        auto* w = dynamic_cast<TfColKat*>(QApplication::activeModalWidget());
        ASSERT_NE(w, nullptr);
        w->Barvy->SetCurrent(12);
        w->vrstvy->SetCurrent(1);
        // Deleted after a level was painted and before OK, so the window closes with a changed
        // table whose layer is already gone. From here the test uses gre only as a value to look
        // up.
        Broker().DelGDS(gre, true);
        w->TlaUloz->click();
    });
    s->BtnVlastnosti->click();
    Drain();
    EXPECT_EQ(Broker().IndexOf(gre), -1);
    // Painting once more shows that the view still draws without the layer.
    EXPECT_TRUE(Painted().width() > 0);
    if (alive)
        alive->close();
    Drain();
}

} // namespace
} // namespace tarvo::test
