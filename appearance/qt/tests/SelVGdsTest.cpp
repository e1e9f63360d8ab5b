// "Výběr objektů" over a drawing under edit: opened by the drawing's command and by the main window's,
// its page order, the select button with and without a fence, single picks, the CSV exports and the DGN
// level grid.
#include "appearance/qt/SelVGds.h"

#include "appearance/qt/LstLyxEl.h"
#include "tools/VlozOmerD.h"

#include "store/tests/ParcelCentroid.h"
#include "display/DGBroker_Blizke.h"
#include "display/DgContext.h"
#include "display/DgData_SelDef.h"
#include "display/GdsXyzList.h"
#include "platform/Format.h"
#include "platform/Messages.h"
#include "shell/app/MpMain.h"
#include "shell/app/MpMain_StatBar.h"
#include "shell/ShellContext.h" // CmdLstPtr
#include "shell/UActLst.h"
#include "store/tests/CatalogueBuilder.h"
#include "store/tests/TestRepos.h" // Full
#include "workdrawing/DWorkGds_Param.h"

#include <filesystem>
#include <optional>
#include <fstream>
#include <sstream>
#include "tools/tests/ToolFixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTimer>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>
#include <QTreeWidget>

namespace tarvo::test {
namespace {

// A text of the drawing, of a feature (0 none) and with the flag word given.
int32_t AddTextOf(TAbstractRepos& r, const std::string& text, TDPoint at, double rot, uint16_t idf = 0,
                uint16_t flag = 0) {
    TElemObj t(&r, Full(17));
    t.LoadFromPel(TextRecordABC());
    TGdsTxParam p;
    p.mx = p.my = 1;
    t.SetText(at, p, text, rot, false);
    t.eh().IDF = idf;
    t.eh().EFlag = flag;
    t.ComputeLimits();
    return r.AddObj(t);
}

// A point list of the drawing with a count of selected points, nothing else.
class TSelPoints : public TGdsXyzList {
public:
    std::string GetFileName() const override { return {}; }
    bool GetSelectRow(int32_t) const override { return false; }
    void First() override {}
    bool Eof() const override { return true; }
    void Next() override {}
    int32_t CurRec() const override { return 0; }
    bool GetBod(const TCisloBoduKM&) override { return false; }
    TDPoint ActBodXY() const override { return {}; }
    int32_t SelCount() const override { return Sel; }
    TGdsHledXY* HledInd() const override { return nullptr; }
    bool Digitalizace() const override { return false; }
    uint8_t iTpObr() const override { return 0; }
    TSezTyp SezTyp() const override { return ss_qyd2; }
    uint8_t iTpPol() const override { return 0; }
    uint8_t iAtr() const override { return 0; }
    void InitHledInd(int32_t) override {}
    bool TestObjIdent(TObjIdent2&) override { return false; }
    CompareType CbCompareKM(const void*, const void*) const override { return 0; }
    int32_t Sel = 0;
};

// The element taken from VFK and cancelled there, rewritten in place.
void MarkCancelledInVfk(TAbstractRepos& r, int32_t n) {
    const TStatBits inPlace(r.FStat, uint16_t(rsInPlace | rsNoSez));
    ASSERT_TRUE(r.GotoObj_(r.wSt, n));
    r.wSt.ActObj->eh().EFlag |= uint16_t(EFlagVfk | EFlagVfkZrus);
    r.wSt.ActObj->ElStat |= 0x000F;
    r.SaveElement(*r.wSt.ActObj, true);
    ASSERT_TRUE(r.GotoObj_(r.wSt, n) && (r.wSt.ActObj->eh().EFlag & EFlagVfkZrus));
}

class SelVGdsTest : public ToolTest {
protected:
    void SetUp() override {
        ToolTest::SetUp();
        Begin();
        Q->SetSourceType("DKMO");
        A = Add(15, {10, 10});
        B = Add(16, {20, 10});
    }
    virtual void Begin() { Start(); }
    TFUserSel* Window() const { return ShellWindows().Find<TFUserSel>(TWinClass::TFUserSel); }
    int32_t Add(int32_t pc, TDPoint at) { return AddParcelCentroid(*Q->Repos(), pc, at); }
    bool Selected(int32_t n) { return ElementSelected(*Q->Repos(), n); }
    // The search found the element, and the window gets the press.
    void Pick(TFUserSel& w, int32_t n) {
        TBlizkeGds& found = *Disp().BlizkeGlob;
        found.Clear();
        TBlizObj b;
        b.o.Source = Q->GdsHandle();
        b.o.Data.IDO4 = uint32_t(n);
        THledRec h;
        found.AddBlizObj(b, h);
        TEventRec e;
        e.ev = GDM_MOUSEDOWN;
        w.VybObj(e);
    }
    int32_t AddText(const std::string& text, TDPoint at, double rot) { return AddTextOf(*Q->Repos(), text, at, rot); }
    // An item of the "Funkce" menu or its submenus.
    static QAction* Funkce(TFUserSel& w, const std::string& item) {
        for (QAction* a : w.BtnFunkce->menu()->findChildren<QAction*>())
            if (a->text().toStdString() == item)
                return a;
        return nullptr;
    }
    // The export of the "Funkce" menu into a file of the test; its bytes.
    std::string Export(TFUserSel& w, const char* item) {
        const std::string file = Root.Dir("out") + "/a.csv";
        Dialogs.SaveNames.push_back(file);
        QAction* action = Funkce(w, item);
        EXPECT_NE(action, nullptr) << item;
        if (!action)
            return {};
        EXPECT_TRUE(action->isEnabled());
        action->trigger();
        std::ifstream in(file, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    // A dimension of the kind over three points; where its value is lettered, as stored.
    int32_t AddDim(uint8_t ktyp, TDPoint& text) {
        TAbstractRepos& r = *Q->Repos();
        TElemObj el(&r, Full(33));
        TDimElemHdr h;
        h.ktyp = ktyp;
        h.Hmul = h.Wmul = 100;
        el.SetDimHdr(h);
        el.eh().Lvl = 1;
        for (uint16_t k = 0; k < 3; ++k)
            EXPECT_TRUE(el.AddDimVert(DimVert(100 + 5 * k, 100, uint16_t(k + 1)), true));
        el.ComputeLimits();
        const int32_t n = r.AddObj(el);
        EXPECT_TRUE(r.GotoObj_(r.wSt, n));
        TDimElemHdrM m;
        r.wSt.ActObj->DimToMem(m, r.FTxMerKoef, 1);
        TDimTextPos pos;
        EXPECT_TRUE(r.wSt.ActObj->DimTextPos(m, 1, pos));
        text = pos.P;
        return n;
    }
    static std::string DimText(TAbstractRepos& r, int32_t n) {
        return r.GotoObj_(r.wSt, n) ? r.wSt.ActObj->GetDimTxt(1) : std::string();
    }
    // The item of "Funkce" over the selected, cancelled-in-VFK centroid A, the drawing closed while it asks;
    // the drawing, held by Look.
    TGdsPoly* ClosedWhileAsking(const char* item) {
        MarkCancelledInVfk(*Q->Repos(), A);
        Run(TCmd::fnLyxVybObj);
        TFUserSel& w = *Window();
        w.BtnVyber->click();
        TGdsPoly* q = Q;
        Dialogs.WhileAsking = [&](const std::string&) {
            if (Look)
                return;
            Look.emplace(*q);
            MainPom().SetwQyd(nullptr);
            Broker().DelGDS(q, true);
            Q = nullptr;
        };
        Dialogs.Answers.push_back(mrYes);
        Dialogs.Answers.push_back(mrYes);
        Funkce(w, item)->trigger();
        Dialogs.WhileAsking = nullptr;
        Dialogs.Answers.clear();
        EXPECT_EQ(Q, nullptr) << item;
        return q;
    }
    std::optional<TPassHold<TGDSource>> Look;
    std::string Status() const { return Main->StatBar()->Panel(0)->text().toStdString(); }
    int32_t A = 0, B = 0;
};

TEST(UserSelCaption, CountsInCzech) {
    for (auto [n, text] : {std::pair{0, "Vybráno 0 objektů"}, {1, "Vybrán 1 objekt"}, {2, "Vybrány 2 objekty"},
                           {4, "Vybrány 4 objekty"}, {5, "Vybráno 5 objektů"}})
        EXPECT_EQ(UserSelCaption(n), text) << n;
}

// Command 117 opens the window on its drawing at the last page; without a fence the fence box is disabled
// and the button selects the whole drawing.
TEST_F(SelVGdsTest, WithoutAFenceTheButtonSelectsTheWholeDrawing) {
    Run(TCmd::fnLyxVybObj);
    TFUserSel* w = Window();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->Showing());
    EXPECT_EQ(w->Page(), TFUserSel::pgCoHledat);
    ASSERT_EQ(w->LbZdroje->count(), 1);
    EXPECT_EQ(w->LbZdroje->item(0)->checkState(), Qt::Checked);
    EXPECT_EQ(w->TypHl(), TFUserSel::hlOwn);
    EXPECT_FALSE(w->CbOhrada->isEnabled());
    EXPECT_EQ(w->BtnVyber->text().toStdString(), "Vše ve výkrese");
    // The own-drawing conditions came in with every type checked.
    ASSERT_NE(SharedDefM(), nullptr);
    EXPECT_TRUE(SharedDefM()->TypM[122]);
    EXPECT_TRUE(SharedDefM()->TypM[33]);
    EXPECT_TRUE(SharedDefM()->TypM[115]) << "the lines of a later drawing";
    w->BtnVyber->click();
    EXPECT_TRUE(Selected(A));
    EXPECT_TRUE(Selected(B));
    EXPECT_EQ(w->windowTitle().toStdString(), UserSelCaption(Q->CountSelection()));
    EXPECT_TRUE(SharedDefM()->SelStat & 0x10) << "everything rather than the fence";
    EXPECT_TRUE(w->CbJeden->isChecked());
}

// A drawing closed from the main window while the window shows is forgotten: the window's refresh, its
// button and its pick reach no freed drawing.
TEST_F(SelVGdsTest, ADrawingClosedUnderTheWindowIsForgotten) {
    Run(TCmd::fnLyxVybObj);
    TFUserSel* w = Window();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->Showing());
    MainPom().SetwQyd(nullptr);
    Broker().DelGDS(Q, true);
    Q = nullptr;
    Drain();
    platform::MessageBus().Send(w->Receiver(), 1345, 0, 0); // the selection changed
    EXPECT_FALSE(w->BtnFunkce->isVisible());
    w->BtnVyber->click();
    TEventRec e;
    e.ev = GDM_MOUSEDOWN;
    w->VybObj(e);
}

// A click on an object of an unchecked source changes nothing; checked, it selects that object.
TEST_F(SelVGdsTest, APickInAnUncheckedSourceChangesNothing) {
    Run(TCmd::fnLyxVybObj);
    TFUserSel& w = *Window();
    w.LbZdroje->item(0)->setCheckState(Qt::Unchecked);
    Pick(w, A);
    EXPECT_FALSE(Selected(A));
    EXPECT_EQ(Q->CountSelection(), 0);
    w.LbZdroje->item(0)->setCheckState(Qt::Checked);
    Pick(w, A);
    EXPECT_TRUE(Selected(A));
    EXPECT_FALSE(Selected(B));
    EXPECT_EQ(w.windowTitle().toStdString(), "Vybrán 1 objekt");
}

// Command 127 lists the broker's own drawings; the pages go sources → own conditions → last page and back.
TEST_F(SelVGdsTest, TheMainWindowsCommandWalksThePages) {
    Run(TCmd::fnUserSel);
    TFUserSel* w = Window();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->Showing());
    EXPECT_EQ(w->Page(), TFUserSel::pgZdroje);
    ASSERT_EQ(w->LbZdroje->count(), 1) << "the test's point source is of no listed kind";
    EXPECT_EQ(w->LbZdroje->item(0)->text().toStdString(), "[DKM] " + Q->SourceName());
    w->BtnDalsi->click();
    EXPECT_EQ(w->Page(), TFUserSel::pgPodmOwn);
    w->BtnDalsi->click();
    EXPECT_EQ(w->Page(), TFUserSel::pgCoHledat);
    w->BtnZpet->click();
    EXPECT_EQ(w->Page(), TFUserSel::pgPodmOwn);
    w->BtnZpet->click();
    EXPECT_EQ(w->Page(), TFUserSel::pgZdroje);
    w->LbZdroje->item(0)->setCheckState(Qt::Unchecked);
    w->BtnDalsi->click();
    EXPECT_EQ(w->Page(), TFUserSel::pgZdroje) << "no source checked";
    w->Hide();
    Drain();
    EXPECT_EQ(MainPom().Cmd, 0) << "hiding ends command 127";
}

// The parcel numbers of the selected centroids with a numeric number: zeros of the last four stay empty.
TEST_F(SelVGdsTest, ParcelNumbersGoToCsv) {
    TAbstractRepos& r = *Q->Repos();
    AddParcelCentroid(r, MakeParCisVfkA(0, 700001, 0, 0, 2, 3, 16, 1), {30, 10});
    TParCisVFKA named = MakeParCisVfkA(cf_Text, 700001, 0, 0, 0, 0, 0, 2);
    named.SetADil(TString5::Of("ab"));
    AddParcelCentroid(r, named, {40, 10});
    Run(TCmd::fnLyxVybObj);
    TFUserSel& w = *Window();
    EXPECT_FALSE(w.BtnFunkce->isEnabled()) << "nothing selected yet";
    w.BtnVyber->click();
    ASSERT_TRUE(w.BtnFunkce->isEnabled());
    EXPECT_EQ(Export(w, "Parcelní čísla do CSV"), "700001;2;15;;;;\r\n"
                                                  "700001;2;16;;;;\r\n"
                                                  "700001;1;16;3;2;;\r\n");
    EXPECT_EQ(Status(), "Zapsáno 3 centoidů");
}

// The selected texts with their point, Y first, and angle in degrees; a text with ";" goes in quotes and
// an empty one is left out; the file is in the program's code page.
TEST_F(SelVGdsTest, TextsGoToCsv) {
    const int32_t t1 = AddText("Dům;5", {10, 20}, 0.5), t2 = AddText("  ", {1, 2}, 0), t3 = AddText("x", {3, 4}, 0);
    Run(TCmd::fnLyxVybObj);
    TFUserSel& w = *Window();
    for (int32_t t : {t1, t2, t3})
        Pick(w, t);
    // A check measurement at its lettered value; a stationing is no text of the list.
    TAbstractRepos& r = *Q->Repos();
    TDPoint at, other;
    const int32_t chain = AddDim(1, at), station = AddDim(2, other);
    for (int32_t n : {chain, station})
        Pick(w, n);
    EXPECT_EQ(Export(w, "Texty do CSV"),
              "17;20.00;10.00;28.6479;\"D\xF9m;5\";\r\n"
              "17;4.00;3.00;0.0000;x;\r\n" +
                  platform::Format("33;%0.2f;%0.2f;0.0000;", {at.Y, at.X}) + DimText(r, chain) + ";\r\n");
    EXPECT_EQ(Status(), "Zapsáno 3 textů");
}

// A press on a set level with Shift held and a drag clears the whole rectangle; the cells the rectangle
// leaves again are as before; without Shift only the cells passed change.
TEST_F(SelVGdsTest, AShiftDragFromASetLevelClearsTheRectangle) {
    TDgnLvlGrid grid(nullptr);
    grid.resize(8 * 20, 8 * 20);
    grid.SetLevels(std::bitset<64>().set()); // every level
    auto mouse = [&](QEvent::Type type, int cell, Qt::KeyboardModifiers keys = Qt::NoModifier) {
        const QPointF at = grid.CellRect(cell).center();
        QMouseEvent e(type, at, grid.mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, keys);
        QCoreApplication::sendEvent(&grid, &e);
    };
    mouse(QEvent::MouseButtonPress, 9, Qt::ShiftModifier); // level 10: row 1, column 1
    mouse(QEvent::MouseMove, 8 * 3 + 4);                  // level 29: row 3, column 4
    mouse(QEvent::MouseMove, 8 * 2 + 3);                  // back to level 20: row 2, column 3
    mouse(QEvent::MouseButtonRelease, 8 * 2 + 3);
    std::bitset<64> expected = std::bitset<64>().set();
    expected.reset(63);
    for (int row = 1; row <= 2; ++row)
        for (int col = 1; col <= 3; ++col)
            expected.reset(size_t(row * 8 + col));
    EXPECT_EQ(grid.Levels(), expected);
    mouse(QEvent::MouseButtonPress, 0); // level 1 is set: the plain drag clears what it passes
    mouse(QEvent::MouseMove, 2);
    expected.reset(0).reset(2);
    EXPECT_EQ(grid.Levels(), expected);
}

// The own-drawing conditions by features: the tree holds the drawing's features under their kinds, the line
// without a feature as "Bez FID", an element not drawn left out; only the checked features are selected.
class SelVGdsFeaTest : public SelVGdsTest {
protected:
    void Begin() override {
        Start(true, {Feature(1, Fea_Point, "2.18"), Feature(2, Fea_Point, "1.05"), Feature(3, Fea_Centr, "Pa"),
                     Feature(4, Fea_Text, "Skryty"), Feature(5, Fea_Point, "2.05", 0, 0, 6),
                     Feature(6, Fea_Point, "Zrušeno")});
    }
    // The tree's captions, a root followed by its children.
    static std::vector<std::string> Tree(const QTreeWidget& t) {
        std::vector<std::string> out;
        for (int k = 0; k < t.topLevelItemCount(); ++k) {
            out.push_back(t.topLevelItem(k)->text(0).toStdString());
            for (int i = 0; i < t.topLevelItem(k)->childCount(); ++i)
                out.push_back("  " + t.topLevelItem(k)->child(i)->text(0).toStdString());
        }
        return out;
    }
    static QTreeWidgetItem* Child(QTreeWidget& t, const std::string& name) {
        const QList<QTreeWidgetItem*> found = t.findItems(QString::fromStdString(name), Qt::MatchRecursive);
        return found.isEmpty() ? nullptr : found.front();
    }
};

TEST_F(SelVGdsFeaTest, TheFeatureTreeSelectsByFeature) {
    TAbstractRepos& r = *Q->Repos();
    // The line and the centroids are of feature 1.
    const int32_t t0 = AddTextOf(r, "-", {1, 1}, 0, 0), t1 = AddTextOf(r, "a", {1, 1}, 0, 1),
                  t2 = AddTextOf(r, "b", {2, 2}, 0, 2), t3 = AddTextOf(r, "c", {3, 3}, 0, 3);
    AddTextOf(r, "d", {4, 4}, 0, 4, 0x8000);
    Run(TCmd::fnLyxVybObj);
    TFUserSel& w = *Window();
    EXPECT_EQ(Tree(*w.TvFea), (std::vector<std::string>{"Neznamý (1)", "  Bez FID", "Značky (2)", "  1.05", "  2.18",
                                                        "Centroidy (1)", "  Pa"}))
        << "the unused feature 2.05 is not listed";
    w.BtnZpet->click();
    ASSERT_EQ(w.Page(), TFUserSel::pgPodmOwn);
    ASSERT_TRUE(w.CbVlast->isEnabled());
    w.CbVrstvy->setChecked(true);
    w.CbVlast->setChecked(true);
    EXPECT_FALSE(w.CbVrstvy->isChecked()) << "features exclude levels and types";
    EXPECT_FALSE(w.CbTyp->isChecked());
    EXPECT_TRUE(w.TvFea->isVisibleTo(&w));
    EXPECT_FALSE(w.LbTyp->isVisibleTo(&w));
    for (const char* off : {"2.18", "Bez FID"}) {
        QTreeWidgetItem* it = Child(*w.TvFea, off);
        ASSERT_NE(it, nullptr) << off;
        it->setCheckState(0, Qt::Unchecked);
    }
    EXPECT_EQ(w.TvFea->topLevelItem(1)->checkState(0), Qt::PartiallyChecked);
    w.BtnDalsi->click();
    w.BtnVyber->click();
    for (int32_t n : {t0, t1, A, B})
        EXPECT_FALSE(Selected(n)) << n;
    EXPECT_TRUE(Selected(t2));
    EXPECT_TRUE(Selected(t3));
    // Only elements taken from VFK: the drawing has none, the selection stays.
    w.BtnZpet->click();
    w.RgVfk->button(1)->click();
    w.BtnDalsi->click();
    EXPECT_EQ(SharedDefM()->VfkElem, 1);
    w.CbRezim->setCurrentIndex(1); // "Odstranit z výběru"
    w.BtnVyber->click();
    EXPECT_TRUE(Selected(t2));
}

// The functions on the selection: a loop "2.18" on the selected line, the land-use symbols of the catalogue at
// the selected centroids, then browsing the selection in the element list, which takes this window's place.
TEST_F(SelVGdsFeaTest, TheFunctionsWorkOnTheSelection) {
    TAbstractRepos& r = *Q->Repos();
    Run(TCmd::fnLyxVybObj);
    TFUserSel& w = *Window();
    ASSERT_NE(Funkce(w, "Procházet vybrané"), nullptr);
    EXPECT_FALSE(Funkce(w, "Procházet vybrané")->isEnabled()) << "nothing selected";
    w.BtnVyber->click();
    const int32_t selected = Q->CountSelection();
    ASSERT_EQ(selected, 3) << "the line and the two centroids";
    std::vector<int32_t> chosen;
    for (int32_t n = 1; n <= r.Count(); ++n)
        if (Selected(n))
            chosen.push_back(n);
    const int32_t before = r.Count();
    Funkce(w, "Slučku")->trigger();
    EXPECT_EQ(r.Count(), before + 1);
    EXPECT_EQ(Status(), "Vloženo 1 značek");
    QMenu* kultury = nullptr;
    for (QMenu* m : w.BtnFunkce->menu()->findChildren<QMenu*>())
        if (m->title().toStdString() == "Vložit značku druhu pozemku")
            kultury = m;
    ASSERT_NE(kultury, nullptr);
    emit kultury->aboutToShow();
    ASSERT_EQ(kultury->actions().size(), 1);
    EXPECT_EQ(kultury->actions()[0]->text().toStdString(), "2.05");
    kultury->actions()[0]->trigger();
    EXPECT_EQ(r.Count(), before + 3) << "one a centroid";
    ASSERT_TRUE(Funkce(w, "Procházet vybrané")->isEnabled());
    Funkce(w, "Procházet vybrané")->trigger();
    Drain();
    EXPECT_FALSE(w.Showing());
    auto* list = ShellWindows().Find<TFLstLyxEl>(TWinClass::TFLstLyxEl);
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->Showing());
    EXPECT_EQ(list->Sf, chosen);
    EXPECT_EQ(list->Ie, chosen.front());
    EXPECT_EQ(list->LabSf->text().toStdString(), "Vybrané elementy");
}

// With only "Bez FID" checked the button selects exactly the elements without a feature.
TEST_F(SelVGdsFeaTest, OnlyBezFidSelectsTheElementsWithoutAFeature) {
    TAbstractRepos& r = *Q->Repos();
    const int32_t none = AddTextOf(r, "-", {1, 1}, 0, 0), with = AddTextOf(r, "a", {1, 1}, 0, 2);
    Run(TCmd::fnLyxVybObj);
    TFUserSel& w = *Window();
    w.BtnZpet->click();
    w.CbVlast->setChecked(true);
    for (int k = 0; k < w.TvFea->topLevelItemCount(); ++k)
        w.TvFea->topLevelItem(k)->setCheckState(0, Qt::Unchecked);
    Child(*w.TvFea, "Bez FID")->setCheckState(0, Qt::Checked);
    w.BtnDalsi->click();
    w.BtnVyber->click();
    EXPECT_TRUE(Selected(none));
    EXPECT_FALSE(Selected(with));
    EXPECT_FALSE(Selected(A));
}

// "Zrušku" puts the symbol "Zrušeno" on the selected line; "Zpět zruš v NVF" asks twice and takes the
// cancelled-in-VFK mark away; "Vložit oměrky" opens the check-measurement dialog over the drawing.
TEST_F(SelVGdsFeaTest, TheOtherFunctionsReachTheirServices) {
    TAbstractRepos& r = *Q->Repos();
    MarkCancelledInVfk(r, A);
    Run(TCmd::fnLyxVybObj);
    TFUserSel& w = *Window();
    w.BtnVyber->click();
    const int32_t before = r.Count();
    Funkce(w, "Zrušku")->trigger();
    EXPECT_EQ(r.Count(), before + 1) << "one line selected";
    Dialogs.Answers.push_back(mrYes);
    Dialogs.Answers.push_back(mrYes);
    const size_t asked = Dialogs.Shown.size();
    Funkce(w, "Zpět zruš v NVF")->trigger();
    EXPECT_EQ(Dialogs.Shown.size(), asked + 2);
    ASSERT_TRUE(r.GotoObj_(r.wSt, A));
    EXPECT_FALSE(r.wSt.ActObj->eh().EFlag & EFlagVfkZrus);
    bool opened = false;
    QTimer::singleShot(0, [&] {
        if (auto* d = dynamic_cast<TFVlozOmerD*>(QApplication::activeModalWidget())) {
            opened = d->FGDS == Q;
            d->reject();
        }
    });
    Funkce(w, "Vložit oměrky")->trigger();
    EXPECT_TRUE(opened);
}

// "Zrušit vybrané" deletes the selection once confirmed; the caption follows.
TEST_F(SelVGdsTest, DeletingTheSelectionAsksFirst) {
    Run(TCmd::fnLyxVybObj);
    TFUserSel& w = *Window();
    w.BtnVyber->click();
    Dialogs.Answers.push_back(mrNo);
    Funkce(w, "Zrušit vybrané")->trigger();
    EXPECT_EQ(Q->CountSelection(), 3) << "the line and the two centroids, kept";
    Dialogs.Answers.push_back(mrYes);
    Funkce(w, "Zrušit vybrané")->trigger();
    EXPECT_EQ(Q->CountSelection(), 0);
    EXPECT_FALSE(Q->Repos()->GotoObj_(Q->Repos()->wSt, A)) << "deleted";
    EXPECT_EQ(w.windowTitle().toStdString(), "Vybráno 0 objektů");
    EXPECT_EQ(Dialogs.Shown.back(), "Zrušit vybrané objekty ?");
}

// "Vl&astností" of DGN drawings: the checked colour, style and weight go into the definition.
TEST_F(SelVGdsTest, TheDgnAppearanceGoesIntoTheDefinition) {
    Run(TCmd::fnLyxVybObj);
    TFUserSel& w = *Window();
    EXPECT_FALSE(w.GbDgnVlast->isEnabled());
    w.CbDgnVlast->setChecked(true);
    EXPECT_TRUE(w.GbDgnVlast->isEnabled());
    w.CbBarva->setChecked(true);
    w.SeBarva->setValue(5);
    w.CbSila->setChecked(true);
    w.SeSila->setValue(3);
    w.SeStyl->setValue(2);
    EXPECT_FALSE(w.SeStyl->isEnabled()) << "its box unchecked";
    TSelDefParam d, m;
    w.FillSelDef(d, m);
    EXPECT_EQ(d.SelStat & 0x70100, 0x50100);
    EXPECT_EQ(d.Symb, 5 * 256 + 3 * 8 + 2);
    EXPECT_EQ(w.SeBarva->maximum(), 255);
    EXPECT_EQ(w.SeStyl->maximum(), 7);
    EXPECT_EQ(w.SeSila->maximum(), 31);
}

// "Viditelnost v aktivním okně " selects what the active view shows: here its feature filter hides every
// feature, so nothing is selected; "Použít toto nastavení" takes the page's conditions again.
TEST_F(SelVGdsTest, TheViewsVisibilityGoesIntoTheDefinitionAndTheWalk) {
    Run(TCmd::fnLyxVybObj);
    TFUserSel& w = *Window();
    Q->SetView(&View());
    Q->SetDrawParam(0);
    ASSERT_NE(Q->Vlvl(), nullptr);
    Q->Vlvl()->wBits = Q->Repos()->LFeaM->CreateFBits();
    Q->Vlvl()->JeTopoF = true;
    w.Zpet();
    ASSERT_EQ(w.Page(), TFUserSel::pgPodmOwn);
    w.CbTypVyber->setCurrentIndex(1);
    w.Pokracuj();
    EXPECT_EQ(SharedDefM()->TypVyber, 1);
    w.BtnVyber->click();
    EXPECT_FALSE(Selected(A));
    EXPECT_FALSE(Selected(B));
    w.Zpet();
    w.CbTypVyber->setCurrentIndex(0);
    w.Pokracuj();
    w.BtnVyber->click();
    EXPECT_TRUE(Selected(A));
    EXPECT_TRUE(Selected(B));
}

// "&Vrstvy" with the centroids' level cleared in the page's grid by a press: only the text of another level
// is selected; a second press sets the level again.
TEST_F(SelVGdsTest, AnElementOfAClearedLevelIsNotSelected) {
    const int32_t t = AddText("abc", {15, 15}, 0);
    Run(TCmd::fnLyxVybObj);
    TFUserSel& w = *Window();
    w.Zpet();
    ASSERT_EQ(w.Page(), TFUserSel::pgPodmOwn);
    w.CbVrstvy->setChecked(true);
    TOwnLvlGrid& grid = *w.GridLvl;
    EXPECT_EQ(grid.Levels(), std::bitset<128>().set().reset(0)) << "a cleared definition's levels";
    auto press = [&](int32_t cell) {
        const TRect c = grid.Geom().CellRect(cell);
        const QPointF at(c.Left + 2, c.Top + 2);
        QMouseEvent e(QEvent::MouseButtonPress, at, grid.mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
        QCoreApplication::sendEvent(&grid, &e);
    };
    press(3); // the centroids' level
    EXPECT_FALSE(grid.Levels()[3]);
    w.Pokracuj();
    EXPECT_FALSE(SharedDefM()->LvlM[3]);
    EXPECT_TRUE(SharedDefM()->LvlM[20]);
    w.BtnVyber->click();
    EXPECT_FALSE(Selected(A));
    EXPECT_FALSE(Selected(B));
    EXPECT_TRUE(Selected(t)) << "level 20";

    w.Zpet();
    press(3);
    EXPECT_TRUE(grid.Levels()[3]);
    w.Pokracuj();
    w.BtnVyber->click();
    EXPECT_TRUE(Selected(A));
}

// The last page's "Metoda:" holds the fence commands of the command table; the chosen one becomes the
// button's own. "Vybrané body" waits for selected points of the drawing's list.
TEST_F(SelVGdsTest, TheMethodButtonKeepsTheChosenCommand) {
    TCmdAction& fence = *CmdLstPtr()->Fn(TCmd::fnSelFence);
    fence.SetBuilt(true);
    int ran = 0;
    fence.OnExecute = [&](TCmdAction&) { ++ran; };
    Run(TCmd::fnLyxVybObj);
    TFUserSel& w = *Window();
    QList<QAction*> items = w.BtnMetoda->menu()->actions();
    ASSERT_EQ(items.size(), 3);
    EXPECT_EQ(items[1]->text().toStdString(), fence.Caption);
    EXPECT_TRUE(items[1]->isEnabled());
    EXPECT_FALSE(items[0]->isEnabled()) << "not carried out here";
    EXPECT_TRUE(w.BtnMetoda->isEnabled()) << "its first command disabled, the menu stays reachable";
    // Through the button's menu.
    QTimer::singleShot(0, [] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        menu->actions()[1]->trigger();
        menu->close();
    });
    w.BtnMetoda->showMenu();
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(w.BtnMetoda->text().toStdString(), fence.Caption);
    w.BtnMetoda->click();
    EXPECT_EQ(ran, 2) << "the button runs its command";
    fence.OnExecute = nullptr;
    EXPECT_TRUE(w.CbVybBody->isVisibleTo(&w));
    EXPECT_FALSE(w.CbVybBody->isEnabled()) << "no selected points";
}

// "Vybrané body" is offered while the drawing's point list has selected points: its count's message (1227)
// tells.
TEST_F(SelVGdsTest, SelectedPointsFollowThePointList) {
    TSelPoints points;
    Q->SetSezObj(&points);
    Run(TCmd::fnLyxVybObj);
    TFUserSel& w = *Window();
    EXPECT_FALSE(w.CbVybBody->isEnabled());
    points.Sel = 3;
    platform::MessageBus().SendToAllForms(1227, 0, 0);
    EXPECT_TRUE(w.CbVybBody->isEnabled());
    points.Sel = 0;
    platform::MessageBus().SendToAllForms(1227, 0, 0);
    EXPECT_FALSE(w.CbVybBody->isEnabled());
    Q->SetSezObj(nullptr);
}

// The export of the drawing is the command table's, as the table has it.
TEST_F(SelVGdsTest, TheDrawingExportIsTheTablesCommand) {
    Run(TCmd::fnLyxVybObj);
    TFUserSel& w = *Window();
    const TCmdAction& exp = *CmdLstPtr()->Fn(TCmd::fnExportLyx);
    QAction* a = Funkce(w, exp.Caption);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->isEnabled(), exp.Built() && exp.Enabled());
}

// A list's pop-up "Vyber vše" checks every item.
TEST_F(SelVGdsTest, TheListsPopUpChecksAll) {
    Run(TCmd::fnLyxVybObj);
    TFUserSel& w = *Window();
    QTimer::singleShot(0, [] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        ASSERT_EQ(menu->actions()[0]->text().toStdString(), "Vyber vše");
        menu->actions()[0]->trigger();
        menu->close();
    });
    emit w.LbDgnTyp->customContextMenuRequested(QPoint(1, 1));
    for (int i = 0; i < w.LbDgnTyp->count(); ++i)
        EXPECT_EQ(w.LbDgnTyp->item(i)->checkState(), Qt::Checked) << i;
}

// A drawing closed while "Zrušit vybrané" or "Zpět zruš v NVF" asks is left as it was: the centroid stays,
// with its cancelled-in-VFK mark.
TEST_F(SelVGdsTest, ADrawingClosedDuringTheQuestionIsLeftAlone) {
    for (const char* item : {"Zrušit vybrané", "Zpět zruš v NVF"}) {
        TGdsPoly* q = ClosedWhileAsking(item);
        ASSERT_NE(q, nullptr);
        TAbstractRepos& kept = *q->Repos();
        EXPECT_TRUE(kept.GotoObj_(kept.wSt, A)) << item << ": not deleted";
        EXPECT_TRUE(kept.GotoObj_(kept.wSt, A) && (kept.wSt.ActObj->eh().EFlag & EFlagVfkZrus)) << item;
        Look.reset();
        Drain();
        if (Q)
            break;
        // The next item over a drawing of its own.
        Q = static_cast<TGdsPoly*>(Broker().InsertComponent(
            TGdsPoly::CreateObj(&Broker(), File, {}, otEdit, ss_qyd2, true, RecordsCtx().DataLoadPar, true)));
        MainPom().SetwQyd(Q);
        Q->SetSourceType("DKMO");
    }
}

// The space key sets or clears the selected level as a press would; the arrows move the selection.
TEST(DgnLvlGrid, TheSpaceKeyTogglesTheSelectedLevel) {
    TDgnLvlGrid grid(nullptr);
    auto key = [&](int k) {
        QKeyEvent e(QEvent::KeyPress, k, Qt::NoModifier);
        QCoreApplication::sendEvent(&grid, &e);
    };
    key(Qt::Key_Right);
    key(Qt::Key_Down);
    EXPECT_EQ(grid.Current(), 9);
    key(Qt::Key_Space);
    EXPECT_EQ(grid.Levels(), std::bitset<64>().set(9));
    key(Qt::Key_Space);
    EXPECT_TRUE(grid.Levels().none());
    key(Qt::Key_Up);
    key(Qt::Key_Up);
    EXPECT_EQ(grid.Current(), 1) << "not past the first row";
}

} // namespace
} // namespace tarvo::test
