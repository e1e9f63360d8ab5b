// The line-check window over a drawing under edit, opened as command 116 opens it (the drawing's TestLine).
#include "areas/qt/TestSpR_Tr.h"
#include "areas/qt/VybActFeat.h"

#include "foundation/DClasses.h"
#include "foundation/DSysUtil_Files.h" // IniFileName
#include "foundation/DSysUtil_Text.h"  // TAnsiCodePageCodec
#include "platform/AnsiCodec.h"
#include "display/tests/FakeFontLib.h"
#include "foundation/qt/tests/ModalAnswer.h"
#include "foundation/qt/tests/QtTestApp.h"
#include "platform/Format.h"
#include "platform/IniFile.h"
#include "shell/ShellDialogs.h"
#include "shell/tests/ScriptedDialogs.h"
#include "shell/ShellContext.h" // ShellWindows
#include "dgn/model/DgnObjN_Seed.h" // DgnSeed2D
#include "shell/UActLst.h"
#include "store/DWorkObj_Hooks.h"
#include "store/DWorkObj_Repos.h"
#include "store/tests/QydBuilder.h" // TextRecordABC
#include "workdrawing/tests/QydBuilder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QTest>
#include <QTreeWidget>

#include <filesystem>

namespace tarvo::test {
namespace {

// Opens a drawing with one line feature, number 1, and registers the checker window's factory. A
// test adds its lines, lets the drawing open the window through Opened(), then starts the check
// itself with Button1. Page 1 browses the findings, with ComboBox1 choosing the list: 0 short, 1
// long, 3 loose ends, 5 crossings. The checker behind SpO() is examined beside the widgets, so
// that both the result and its display are covered.
class TestSpRWindowTest : public WorkGdsQy15Test {
protected:
    void SetUp() override {
        WorkGdsQy15Test::SetUp();
        OpenQy15("a.QY15", {Feature(1, Fea_Line, "Hranice", 1, 0x0001)});
        ShellWindows().Register(TWinClass::TFTestSpR_Tr, [] { return std::make_unique<TFTestSpR_Tr>(); });
        // The drawing reaches the window registry through this port, so TestLine and KrizLineX
        // work with the same window instance that the tests look up.
        WorkGdsPorts().Windows = &ShellWindows();
        // The chooser takes the boundary feature.
        ReposPorts().VybFeat = [](TFeatureQYD&, TDefTopoRec& topo, TFeatChooserAnswer&) {
            // Bit 1 stands for feature number 1, the one the tests give their lines; returning
            // true accepts the choice without a dialog.
            topo.EBits->SetBit(1, true);
            return true;
        };
    }
    void TearDown() override {
        // The windows go first, while the drawing and the store they were opened over still exist.
        ShellWindows().Reset();
        WorkGdsQy15Test::TearDown();
    }
    TFTestSpR_Tr& Opened() {
        // Nothing is checked yet at this point. Lines may be added before or after this call, but
        // they must be in the drawing before Button1 is clicked.
        G->TestLine();
        auto* w = ShellWindows().Find<TFTestSpR_Tr>(TWinClass::TFTestSpR_Tr);
        EXPECT_TRUE(w && w->isVisible());
        return *w;
    }
};

TEST_F(TestSpRWindowTest, WithoutFindingsTheFindingsPageStaysShut) {
    // The line ends where it starts, so it has no loose ends, and its segments of 10, 10 and 14.14
    // m lie between the default limits of 0.05 and 200.01 m.
    AddLine({{0, 0}, {10, 0}, {10, 10}, {0, 0}}, 1);
    TFTestSpR_Tr& w = Opened();
    w.Button1->click();
    EXPECT_EQ(w.SpO().NumErr, 0);
    EXPECT_TRUE(w.windowTitle().startsWith("Test spojnic n:1 e:0 (")) << w.windowTitle().toStdString();
    // With no findings the switch is refused: the index falls back to 0 instead of staying at 1.
    w.Pages->setCurrentIndex(1);
    EXPECT_EQ(w.Pages->currentIndex(), 0);
    EXPECT_FALSE(w.PanMoznosti->isVisible());
    EXPECT_TRUE(w.Button1->isEnabled()) << "enabled again after the run";
}

TEST_F(TestSpRWindowTest, ACrossingIsCountedAndBrowsed) {
    // The diagonals meet at (5, 5), where neither has a vertex. Each is a single segment, and 5 *
    // sqrt(2) = 7.07 m is the distance from its start to the crossing.
    const int32_t a = AddLine({{0, 0}, {10, 10}}, 1), b = AddLine({{0, 10}, {10, 0}}, 1);
    TFTestSpR_Tr& w = Opened();
    w.Button1->click();
    // The counters share their numbering with ComboBox1: St[5] belongs to the crossings and St[0]
    // to the short segments.
    EXPECT_EQ(w.St[5]->text().toStdString(), "1 ");
    EXPECT_EQ(w.St[0]->text().toStdString(), "0 ");
    EXPECT_TRUE(w.PanMoznosti->isVisible());
    w.Pages->setCurrentIndex(1);
    ASSERT_EQ(w.Pages->currentIndex(), 1);
    w.ComboBox1->setCurrentIndex(5);
    EXPECT_EQ(w.stPozErr->text().toStdString(), " 1/1");
    // The label names the lower element number first whatever the order of drawing, hence min and
    // max.
    EXPECT_EQ(w.LabErr->text().toStdString(),
              platform::Format("Id1=%d/0:7.07  Id2=%d/0:7.07", {std::min(a, b), std::max(a, b)}));
    // At 1 of 1 there is nowhere further to go; an empty list, shown as 0/0, disables the step to
    // the first finding as well.
    EXPECT_FALSE(w.spbNext->isEnabled());
    w.ComboBox1->setCurrentIndex(0);
    EXPECT_EQ(w.stPozErr->text().toStdString(), " 0/0");
    EXPECT_FALSE(w.spbFirst->isEnabled());
    // A check switched off keeps its findings, but their number cannot be entered.
    w.SpO().ErrO.FPar.JePruse = false;
    // The flag was set directly on the checker, past the widgets. The combo box stands at 0, so
    // going to 5 is a real change of index that makes the page refresh its controls.
    w.ComboBox1->setCurrentIndex(5);
    EXPECT_FALSE(w.edAerrInd->isEnabled());
    EXPECT_FALSE(w.AttButton1->isEnabled());
}

// Unchecking a test disables its limit, which then keeps its stored value.
TEST_F(TestSpRWindowTest, AnUncheckedTestKeepsItsStoredLimit) {
    TFTestSpR_Tr& w = Opened();
    w.edMinLen->setValue(0.07);
    // Hiding the window writes its settings to the ini file, so 0.07 is stored before the test is
    // unchecked.
    w.hide();
    w.show();
    w.cbxMinLen->click();
    EXPECT_FALSE(w.edMinLen->isEnabled());
    // A disabled spin box still takes a value from code. The next hide must therefore skip the
    // limit because its test is off, not because the value is unchanged.
    w.edMinLen->setValue(0.09);
    w.hide();
    const platform::TMemIniFile f(IniFileName());
    // The default of 0 differs from both 0.07 and 0.09, so a missing key fails here too.
    EXPECT_DOUBLE_EQ(f.ReadFloat("LyxTestSpoj\\", "MinLen", 0), 0.07);
}

// "Odstraň kratší než" deletes the loose two-vertex lines up to the length.
TEST_F(TestSpRWindowTest, ShortLooseLinesAreDeleted) {
    // Line a is exactly as long as the 0.05 m limit and line b measures 0.5 m, so the test also
    // fixes that the limit itself counts as short enough to delete.
    const int32_t a = AddLine({{0, 0}, {0.05, 0}}, 1), b = AddLine({{5, 5}, {5.5, 5}}, 1);
    TFTestSpR_Tr& w = Opened();
    w.Button1->click();
    w.Pages->setCurrentIndex(1);
    w.ComboBox1->setCurrentIndex(3);
    ASSERT_TRUE(w.BtnOprav->isVisibleTo(&w));
    EXPECT_TRUE(w.BtnOprav->toolTip().contains(" 0.05m 2x")) << w.BtnOprav->toolTip().toStdString();
    w.BtnOprav->click();
    EXPECT_FALSE(R().GotoObj_(R().i_St, a));
    EXPECT_TRUE(R().GotoObj_(R().i_St, b));
}

// The drawing's crossing repair uses the window's checker without showing the window.
TEST_F(TestSpRWindowTest, TheCrossingRepairSplitsTheLines) {
    AddLine({{0, 0}, {10, 10}}, 1);
    AddLine({{0, 10}, {10, 0}}, 1);
    G->KrizLineX();
    // SetUp registers only the factory. Finding an instance here shows that the repair had the
    // window created for its checker, though it was never shown.
    auto* w = ShellWindows().Find<TFTestSpR_Tr>(TWinClass::TFTestSpR_Tr);
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(w->isVisible());
    int32_t lines = 0;
    R().StartObjekty(NoLimits(), true, R().i_St);
    while (R().NextObjektRO(R().i_St))
        lines += TypeCode(R().i_St.ActObj->TypEl()) == 115;
    // Each of the two diagonals is cut at (5, 5) into two pieces: 2 * 2 = 4.
    EXPECT_EQ(lines, 4);
}

// "Protokol" writes the lines into the file the save dialog gives: ANSI text with CR LF.
TEST_F(TestSpRWindowTest, TheProtocolFile) {
    AddLine({{0, 0}, {10, 10}}, 1);
    AddLine({{0, 10}, {10, 0}}, 1);
    TFTestSpR_Tr& w = Opened();
    w.Button1->click();
    TScriptedDialogs dialogs;
    const std::string file = Root.Path + "/protokol.txt";
    dialogs.SaveNames.push_back(file);
    // The codec and the dialogs are locals installed as globals. Both are reset right after the
    // click and before the first ASSERT, whose early return would otherwise leave pointers to
    // destroyed objects for later tests.
    TAnsiCodePageCodec cp1250;
    platform::SetAnsiCodec(&cp1250);
    SetShellDialogs(&dialogs);
    w.Button2->click();
    SetShellDialogs(nullptr);
    platform::SetAnsiCodec(nullptr);
    ASSERT_EQ(dialogs.SaveSpecs.size(), 1u);
    EXPECT_EQ(dialogs.SaveSpecs[0].Title, "Protokol kontroly spojnic");
    const std::string bytes = TTestDir::Read(file);
    // The expected head stops before the date, which comes from the time of the run; rfind from
    // position 0 tests for a prefix only.
    const std::string head = "Kontrola spojnic    : " + Path("a.QY15") + "\r\nDatum kontroly      : ";
    EXPECT_EQ(bytes.rfind(head, 0), 0u) << bytes;
    // The literal is split after \x9E because a hex escape takes every hex digit that follows, and
    // the "e" of the word is one.
    EXPECT_NE(bytes.find("\r\nK\xF8\xED\x9E" "en\xED hran KN     : 1 chyb\r\n"), std::string::npos)
        << "in the ANSI code page";
    // 27 bytes are the 23 underscores with a CR LF on each side, so the closing rule must stand on
    // a line of its own.
    EXPECT_EQ(bytes.substr(bytes.size() - 27), "\r\n_______________________\r\n");
}

TEST_F(TestSpRWindowTest, TheProtocol) {
    AddLine({{0, 0}, {10, 10}}, 1);
    AddLine({{0, 10}, {10, 0}}, 1);
    TFTestSpR_Tr& w = Opened();
    // The click unchecks the duplicates, whose line then reads "nekontrolovány" instead of a count
    // of zero.
    w.cbxDupl->click();
    w.Button1->click();
    // The summary names each test, but only lists with findings get a section of coordinates. The
    // loose ends come by Y and then X, not in the order the lines were drawn.
    const std::vector<std::string> want = {
        "Kontrola spojnic    : a.QY15",
        "Datum kontroly      : 31.12.2026 4:00:00",
        "Krátké spojnice     : Min.délka=   0.05m  0 chyb",
        "Dlouhé spojnice     : Max.délka= 200.01m  0 chyb",
        "Blízké body         : Min.délka=   0.05m  0 chyb",
        "Volné konce         : 4 chyb",
        "Duplicitní spojnice : nekontrolovány",
        "Křížení hran KN     : 1 chyb",
        " ",
        "Volné konce _______________________",
        "      0.00       0.00",
        "     10.00       0.00",
        "      0.00      10.00",
        "     10.00      10.00",
        " ",
        "Křížení hran KN _______________________",
        "      5.00       5.00",
        "_______________________",
    };
    // The name and the date are passed in as arguments, which keeps the whole text comparable.
    EXPECT_EQ(ProtokolKontroly(w.SpO(), "a.QY15", "31.12.2026 4:00:00"), want);
}

// "Chyby do DGN" asks for a new design file in the program's data folder and writes a text per finding.
TEST_F(TestSpRWindowTest, TheFindingsGoIntoADesignFile) {
    AddLine({{0, 0}, {10, 10}}, 1);
    AddLine({{0, 10}, {10, 0}}, 1);
    // The seed design file has to be in the program's folder before the export; the result is
    // measured against its size at the end.
    Write("app/Zeq/zeq2d.dgn", DgnSeed2D());
    TFTestSpR_Tr& w = Opened();
    // Unchecking the loose ends leaves out the four ends of the two lines, so that only the
    // crossing is exported.
    w.cbxVolKon->click();
    w.Button1->click();
    ASSERT_TRUE(w.Button3->isVisible());
    // The dialog returns no name while SaveAs is unset. The request is recorded all the same,
    // which is why two are expected below and the second is inspected.
    w.Button3->click(); // no file chosen
    EXPECT_EQ(w.Label2->text().toStdString(), "...");
    Dialogs.SaveAs = Path("chyby.dgn");
    w.Button3->click();
    ASSERT_EQ(Dialogs.Saves.size(), 2u);
    EXPECT_EQ(Dialogs.Saves[1].FileName, FilesCtx().DataDir);
    EXPECT_EQ(w.Label2->text().toStdString(), "1") << "the crossing alone: the loose ends were not checked";
    EXPECT_GT(std::filesystem::file_size(Path("chyby.dgn")), DgnSeed2D().size());
}

// The repair toolbar starts the drawing commands in its order.
TEST_F(TestSpRWindowTest, TheToolbarStartsItsCommands) {
    std::vector<int32_t> started;
    TFCmdLst& list = CreateCmdLst();
    for (const TCmd c : {TCmd::fnLyxPline, TCmd::fnLyxModVert, TCmd::fnLyxDelVert, TCmd::fnLyxInsVert,
                         TCmd::fnLyxPosunBod, TCmd::fnLyxUnJoint, TCmd::fnLyxPrus2line, TCmd::fnLyxProdluzDo,
                         TCmd::fnLyxDelElem, TCmd::fnLyxUnDel}) {
        TCmdAction& a = *list.Fn(c);
        a.SetBuilt(true);
        a.SetEnabled(true);
        // The recorder takes the place of the command's own handler, so a click only notes the tag
        // and leaves the drawing alone.
        a.OnExecute = [&](TCmdAction& x) { started.push_back(x.Tag()); };
    }
    // The toolbar is on the findings page, which opens only when there is something to browse, so
    // a crossing is made first.
    AddLine({{0, 0}, {10, 10}}, 1);
    AddLine({{0, 10}, {10, 0}}, 1);
    TFTestSpR_Tr& w = Opened();
    w.Button1->click();
    w.Pages->setCurrentIndex(1);
    w.ComboBox1->setCurrentIndex(5);
    ASSERT_TRUE(w.TBToolbar1->isEnabled());
    ASSERT_EQ(w.Commands.size(), 10u);
    EXPECT_EQ(w.Commands[8]->text().toStdString(), "Zruš element");
    for (QToolButton* b : w.Commands)
        b->click();
    // The tags follow the buttons and are not sorted. The ninth button, "Zruš element", gives 70,
    // the tag of fnLyxDelElem.
    EXPECT_EQ(started, (std::vector<int32_t>{62, 64, 66, 65, 150, 69, 188, 182, 70, 152}));
}

// "Popisy": the active feature chooser offers the boundary lines, its margin becomes the checker's; after the
// label test the duplicates' counter shows the exact frames' collisions and the findings page opens on them.
TEST_F(TestSpRWindowTest, TheLabelTestThroughTheChooser) {
    // The font library must be set before ComputeLimits, since the text's frame depends on it and
    // the line below is placed by that frame.
    SetGdsFontLib(std::make_unique<TFakeFontLib>());
    BindVybActFeat();
    TElemObj text(&R(), Full(17));
    text.LoadFromPel(TextRecordABC());
    // The text gets the same feature number as the line, so the chooser's tree shows one group
    // with one feature for both.
    text.SetIdfEl(1);
    text.SetXYD({2, 2});
    text.ComputeLimits();
    R().AddObj(text);
    const TDRect box = text.GetLimits();
    // The line runs at half the height of the frame and sticks out 5 m on each side, so it is
    // certain to cross the text.
    AddLine({{box.X1 - 5, (box.Y1 + box.Y2) / 2}, {box.X2 + 5, (box.Y1 + box.Y2) / 2}}, 1);
    TFTestSpR_Tr& w = Opened();
    std::string tree;
    // The answer must exist before BtnTXT is clicked: the click stays inside the modal dialog
    // until this callback has set the margin and pressed OK.
    TModalAnswer<TFVybActFeat> ok([&](TFVybActFeat& d) {
        for (int g = 0; g < d.VT->topLevelItemCount(); ++g)
            tree += d.VT->topLevelItem(g)->text(0).toStdString() + ";";
        d.edRamecek->setValue(0.1);
        d.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    });
    w.BtnTXT->click();
    EXPECT_TRUE(ok.Seen);
    EXPECT_EQ(tree, "Línie (1);") << "the text's feature is a line feature of the boundary role";
    EXPECT_DOUBLE_EQ(w.SpO().PosRamu, 0.1);
    EXPECT_TRUE(w.SpO().JeTestTxt);
    const int32_t exact = w.SpO().ErrO.PrusTx->Count();
    EXPECT_GT(exact, 0) << "the line runs through the text";
    EXPECT_EQ(w.St[4]->text().toStdString(), std::to_string(exact) + " ");
    // n:2 counts the text and the line together; e1 is the count of PrusTx and e2 that of Pruser.
    EXPECT_TRUE(w.windowTitle().startsWith(QString::fromStdString(platform::Format(
        "Test textů n:2 e1:%d e2:%d (", {exact, w.SpO().ErrO.Pruser->Count()}))))
        << w.windowTitle().toStdString();
    EXPECT_EQ(w.Pages->currentIndex(), 1);
    EXPECT_TRUE(w.ComboBox2->isVisible());
    EXPECT_FALSE(w.ComboBox1->isVisible());
    EXPECT_EQ(w.ComboBox2->currentIndex(), 0);
    EXPECT_EQ(w.stPozErr->text().toStdString(), platform::Format(" 1/%d", {exact}));
    w.hide();
    const platform::TMemIniFile f(IniFileName());
    // The margin of 0.1 m is stored as a whole number, 0.1 * 100 = 10.
    EXPECT_EQ(f.ReadInteger("LyxTestSpoj\\", "PosRamecku", 0), 10) << "the margin in centimetres";
    SetGdsFontLib(nullptr);
}

// Cancelling the chooser leaves the record's bits and the caller's margin.
TEST_F(TestSpRWindowTest, CancellingTheChooserChangesNothing) {
    BindVybActFeat();
    AddLine({{0, 0}, {10, 0}}, 1);
    TDefTopoRec topo;
    R().StartTopoF(topo, TEBits{});
    // Bit 5 is set beforehand and bit 1 is left clear, so the test notices both a lost choice and
    // an added one.
    topo.EBits->SetBit(5, true);
    double margin = 0.07;
    TModalAnswer<TFVybActFeat> cancel([](TFVybActFeat& d) {
        // The margin is edited before the rejection, so a value copied back regardless of the
        // result would show as 0.5 in the caller's variable.
        d.edRamecek->setValue(0.5);
        d.reject();
    });
    EXPECT_FALSE(ReposPorts().VybAktFeat(R(), 182, topo, margin));
    EXPECT_TRUE(cancel.Seen);
    EXPECT_DOUBLE_EQ(margin, 0.07);
    EXPECT_FALSE(topo.EBits->GetBit(1));
    EXPECT_TRUE(topo.EBits->GetBit(5));
}

// "Vybrat ve QYD" selects the short list's lines; a click on the finding's label selects its element.
TEST_F(TestSpRWindowTest, TheShortListIsSelectedInTheDrawing) {
    // The limit applies to segments, not whole lines: the first two lines are 5 m long but begin
    // with segments of 0.01 and 0.02 m. The third has no short segment and must stay unselected.
    AddLine({{0, 0}, {0.01, 0}, {5, 0}}, 1);
    AddLine({{0, 5}, {0.02, 5}, {5, 5}}, 1);
    AddLine({{0, 9}, {5, 9}}, 1);
    TFTestSpR_Tr& w = Opened();
    w.Button1->click();
    w.Pages->setCurrentIndex(1);
    w.ComboBox1->setCurrentIndex(0);
    ASSERT_TRUE(w.BtnSelect->isVisibleTo(&w));
    w.BtnSelect->click();
    EXPECT_EQ(G->CountSelection(), 2);
    // Without clearing, the two lines selected by the button would hide what the click on the
    // label selects.
    G->ClearSelection();
    QTest::mouseClick(w.LabErr, Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_EQ(G->CountSelection(), 1) << w.LabErr->text().toStdString();
}

// "Rozdělit" divides the long segments into equal parts not longer than the limit and writes its protocol.
TEST_F(TestSpRWindowTest, LongSegmentsAreDivided) {
    const int32_t a = AddLine({{0, 0}, {25, 0}}, 1);
    TFTestSpR_Tr& w = Opened();
    // The limit has to be set before the check, which collects the long segments by it. 25 / 10 =
    // 2.5 rounds up to 3 parts of 8.33 m, which takes 4 vertices.
    w.edMaxLen->setValue(10);
    w.Button1->click();
    w.Pages->setCurrentIndex(1);
    w.ComboBox1->setCurrentIndex(1);
    ASSERT_TRUE(w.BtnOprav->isVisibleTo(&w));
    // BtnOprav is shared between lists: here it divides, while on the loose ends it deletes short
    // lines.
    EXPECT_EQ(w.BtnOprav->text().toStdString(), "Rozdělit");
    TScriptedDialogs dialogs;
    const std::string file = Root.Path + "/rozdeleni.txt";
    dialogs.SaveNames.push_back(file);
    SetShellDialogs(&dialogs);
    w.BtnOprav->click();
    SetShellDialogs(nullptr);
    ASSERT_EQ(dialogs.SaveSpecs.size(), 1u);
    EXPECT_EQ(dialogs.SaveSpecs[0].Title, "Protokol rozdělení spojnic");
    EXPECT_FALSE(R().GotoObj_(R().i_St, a)) << "the line is replaced";
    int32_t lines = 0, vertices = 0;
    R().StartObjekty(NoLimits(), true, R().i_St);
    while (R().NextObjektRO(R().i_St))
        if (TypeCode(R().i_St.ActObj->TypEl()) == 115) {
            ++lines;
            // This keeps the count of the last line met, which is conclusive because exactly one
            // line is expected.
            vertices = R().i_St.ActObj->nVertex();
        }
    EXPECT_EQ(lines, 1);
    EXPECT_EQ(vertices, 4) << "three parts of 8.33 m";
    EXPECT_FALSE(TTestDir::Read(file).empty());
    EXPECT_EQ(w.SpO().ErrO.MMax->Count(), 0) << "the list is cleared";
}

// "Označ volné konce" puts a "Volný konec" symbol on each loose end; the next check reports none and counts the
// marks.
TEST_F(TestSpRWindowTest, LooseEndsAreMarked) {
    TFeatureRec mark = Feature(2, Fea_Point, "Volný konec", 0, 7); // symbol 7
    mark.Lvl = 20;
    // This drawing takes the place of the one from SetUp, because the marking needs the point
    // feature "Volný konec" among the drawing's features.
    OpenQy15("b.QY15", {Feature(1, Fea_Line, "Hranice", 1, 0x0001), mark});
    AddLine({{0, 0}, {10, 0}}, 1);
    TFTestSpR_Tr& w = Opened();
    w.Button1->click();
    ASSERT_EQ(w.SpO().ErrO.VolKon->Count(), 2);
    w.Pages->setCurrentIndex(1);
    w.ComboBox1->setCurrentIndex(3);
    ASSERT_TRUE(w.Button5->isVisibleTo(&w));
    w.Button5->click();
    int32_t symbols = 0;
    R().StartObjekty(NoLimits(), true, R().i_St);
    while (R().NextObjektRO(R().i_St))
        symbols += R().i_St.ActObj->IdfEl() == 2 && TypeCode(R().i_St.ActObj->TypEl()) == 113;
    EXPECT_EQ(symbols, 2);
    EXPECT_FALSE(w.Button5->isVisibleTo(&w));
    ReposPorts().VybFeat = [](TFeatureQYD&, TDefTopoRec& topo, TFeatChooserAnswer&) {
        topo.EBits->SetBit(1, true);
        return true;
    };
    w.Pages->setCurrentIndex(0);
    // The second run finds a mark on both ends. They leave the list of loose ends, 2 to 0, and
    // appear in the label as marked instead.
    w.Button1->click();
    EXPECT_EQ(w.SpO().ErrO.VolKon->Count(), 0);
    EXPECT_EQ(w.LabVolOzn->text().toStdString(), "(2 x označen)");
}

} // namespace
} // namespace tarvo::test
