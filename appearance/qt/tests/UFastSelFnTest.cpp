// The quick drawing functions through command 194 on a drawing under edit: the ".krl" list read and written,
// the entry of the running command marked or offered, and an entry started.
#include "appearance/qt/UFastSelFn.h"

#include "appearance/qt/LyxZbFea.h"

#include "foundation/DSysUtil_Files.h" // IniFileName
#include "platform/Files.h"
#include "platform/Path.h"
#include "store/DWorkObj_ActFeat.h"
#include "store/FeatQyd.h"
#include "tools/VlozZnb.h"
#include "tools/tests/FeaChooserFake.h"
#include "tools/tests/ToolFixture.h"

#include <QAction>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>

#include <fstream>

namespace tarvo::test {
namespace {

using ufastselfn::TSelFastFnObj;

class FastFnTest : public ToolTest {
protected:
    // A drawing with the catalogue's features of the starting list but "Vn" and "Název ulice".
    TGdsPoly& Drawing() {
        ShellWindows().Register(TWinClass::TFLyxFeaTx, CreateLyxFeaTxFake);
        ShellWindows().Register(TWinClass::TFLyxFeaZb, CreateLyxFeaZb); // the real chooser sets the feature
        return Start(true, {Feature(1, Fea_Line, "Pa"), Feature(2, Fea_Centr, "Parcela pozem."),
                            Feature(3, Fea_Point, "2.18", 0, 7), Feature(4, Fea_Point, "3.04", 0, 8),
                            Feature(5, Fea_Area, "Plocha")});
    }
    TFSelFastFn& Shown() {
        Run(TCmd::fnSelFastFn);
        TFSelFastFn* w = Win<TFSelFastFn>(TWinClass::TFSelFastFn);
        EXPECT_TRUE(w && w->Showing()) << "command 194 shows the window";
        return *w;
    }
    static std::vector<std::string> Names(const TSelFastFnObj& l) {
        std::vector<std::string> v;
        for (int32_t i = 0; i < l.Count(); ++i)
            v.push_back(std::to_string(l.GetItem(i)->C_Fn) + " " + l.GetItem(i)->Name.Str());
        return v;
    }
    std::string Settings() const { return platform::ExtractFilePath(IniFileName()); }
};

// A line naming command 1 and a line feature loads as command 62, the kind of the feature giving it; a
// second line of one feature, names the catalogue lacks, other kinds, bad numbers and other keys are skipped.
TEST_F(FastFnTest, AListFileLoadsByTheFeaturesKinds) {
    TGdsPoly& q = Drawing();
    const std::string file = Root.Path + "/moje.krl";
    std::ofstream(file, std::ios::binary) << "\xEF\xBB\xBF[Start]\r\nCOUNT=9\r\n"
                                             "fn_0=1;Pa\r\n"
                                             "  FN_1=85;2.18  \n"
                                             "Fn_2=62;Pa\r\n"
                                             "fn_3=85;Neznama\r\n"
                                             "fn_4=1;Plocha\r"
                                             "fn_5=0;3.04\r\n"
                                             "x_6=85;3.04\r\n"
                                             "fn_7=94;\r\n"
                                             "#fn_8=85;3.04\r\n"
                                             "fn_9=9;Parcela pozem.\r\n";
    TSelFastFnObj list;
    list.SetRepos(q.Repos());
    const uint16_t current = q.Repos()->aIDF();
    list.LoadFromKrl(file);
    EXPECT_EQ(Names(list), (std::vector<std::string>{"62 Pa", "85 2.18", "94 Parcela pozem."}));
    EXPECT_FALSE(list.Modified());
    EXPECT_EQ(q.Repos()->aIDF(), current) << "the store's current feature stays";
    EXPECT_FALSE(list.PridejFn(62, "Pa")) << "unique by command and feature";
    EXPECT_FALSE(list.PridejFn(85, "Neznama"));
    EXPECT_TRUE(list.PridejFn(85, "3.04"));
    EXPECT_TRUE(list.Modified());
    list.LoadFromKrl(Root.Path + "/chybi.krl");
    EXPECT_EQ(list.Count(), 0) << "a missing file: an empty list under its name";
    EXPECT_EQ(list.FileName(), Root.Path + "/chybi.krl");
    EXPECT_EQ(
        platform::ReadWholeFile(file),
        "[Start]\r\nCOUNT=4\r\nfn_0=62;Pa\r\nfn_1=85;2.18\r\nfn_2=94;Parcela pozem.\r\nfn_3=85;3.04\r\n")
        << "the modified list was saved to its own file first";
}

// Shown with an empty list the window offers the starting list of the catalogue's features; the list has
// no name, and hidden it goes to "Default.krl" in the settings folder, its name kept under "KrlName".
TEST_F(FastFnTest, TheStartingListIsSavedAsTheDefault) {
    Drawing();
    TFSelFastFn& w = Shown();
    EXPECT_EQ(Names(w.wfn), (std::vector<std::string>{"62 Pa", "94 Parcela pozem.", "85 2.18", "85 3.04"}));
    EXPECT_EQ(w.Grid->count(), 4);
    EXPECT_EQ(w.StatusBar1->text().toStdString(), "Kreslení je neativní");
    Run(TCmd::fnSelFastFn);
    EXPECT_FALSE(w.Showing());
    const std::string def = Settings() + "Default.krl";
    EXPECT_EQ(platform::ReadWholeFile(def), "[Start]\r\nCOUNT=4\r\nfn_0=62;Pa\r\nfn_1=94;Parcela pozem.\r\n"
                                            "fn_2=85;2.18\r\nfn_3=85;3.04\r\n");
    EXPECT_EQ(platform::TMemIniFile(IniFileName()).ReadString("FastFnSel", "KrlName", ""), def);
}

// "Založit nový" saves the list, empties it and names it "?": the next save asks, and a cancelled dialog
// keeps the list unsaved and modified, also when a further "Založit nový" asked.
TEST_F(FastFnTest, ANewListAsksForItsName) {
    Drawing();
    TFSelFastFn& w = Shown();
    w.ZalozNovy();
    EXPECT_EQ(w.wfn.Count(), 0);
    EXPECT_EQ(w.windowTitle().toStdString(), "Nový výběr");
    EXPECT_TRUE(platform::FileExists(Settings() + "Default.krl"));
    ASSERT_TRUE(w.wfn.PridejFn(85, "2.18"));
    Dialogs.SaveNames.push_back(std::nullopt);
    EXPECT_FALSE(w.wfn.SaveToKrl());
    ASSERT_EQ(Dialogs.SaveSpecs.size(), 1u);
    EXPECT_EQ(Dialogs.SaveSpecs[0].Title, "Rychlý výběr kreslení");
    EXPECT_EQ(Dialogs.SaveSpecs[0].DefaultExt, "krl");
    EXPECT_TRUE(w.wfn.Modified());
    EXPECT_EQ(w.wfn.Count(), 1);
    EXPECT_EQ(w.wfn.FileName(), "?");
    Dialogs.SaveNames.push_back(std::nullopt);
    w.ZalozNovy();
    EXPECT_EQ(w.wfn.Count(), 1) << "a second new list with its save cancelled keeps this one";
    EXPECT_TRUE(w.wfn.Modified());
    const std::string named = Root.Path + "/nova.krl";
    Dialogs.SaveNames.push_back(named);
    EXPECT_TRUE(w.wfn.SaveToKrl());
    EXPECT_EQ(platform::ReadWholeFile(named), "[Start]\r\nCOUNT=1\r\nfn_0=85;2.18\r\n");
    EXPECT_FALSE(w.wfn.Modified());
}

// A running symbol command whose feature the list lacks offers it: the status line says so, a click on it
// opens the edit panel with "Přidat funkci", which adds it and marks it.
TEST_F(FastFnTest, ARunningCommandNotInTheListCanBeAdded) {
    TGdsPoly& q = Drawing();
    TFSelFastFn& w = Shown();
    w.ZalozNovy();
    w.wfn.SetFileName(Root.Path + "/x.krl");
    ASSERT_TRUE(w.wfn.PridejFn(85, "2.18"));
    TFeatureRec f;
    ASSERT_TRUE(q.Repos()->LFeaM->GetFeat(4, f)); // "3.04"
    q.Repos()->ActFeat->SetActFea(f);
    MainPom().Cmd = 85;
    w.NastavActFn(85);
    EXPECT_EQ(w.StatusBar1->text().toStdString(), "Funkci lze doplnit");
    EXPECT_EQ(w.StatusBar1->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(w.ActRow, -1);
    EXPECT_FALSE(w.PanEdit->isVisibleTo(&w));
    QMouseEvent click(QEvent::MouseButtonRelease, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
    QApplication::sendEvent(w.StatusBar1, &click);
    EXPECT_TRUE(w.PanEdit->isVisibleTo(&w));
    EXPECT_TRUE(w.ActPridat->isEnabled());
    EXPECT_FALSE(w.ActVyradit->isEnabled()) << "not while a command runs";
    w.ActPridat->trigger();
    EXPECT_EQ(Names(w.wfn), (std::vector<std::string>{"85 2.18", "85 3.04"}));
    EXPECT_EQ(w.ActRow, 1);
    EXPECT_TRUE(w.wfn.GetItem(1)->act);
    EXPECT_FALSE(w.ActPridat->isEnabled());
    MainPom().Cmd = 0;
    w.NastavActFn(0);
    EXPECT_EQ(w.ActRow, -1);
    EXPECT_FALSE(w.wfn.GetItem(1)->act);
    // A command that cannot be an entry.
    w.NastavActFn(114);
    EXPECT_EQ(w.StatusBar1->text().toStdString(), "Funkce nelze doplnit");
}

// A click on an entry starts its command, and the command's tool takes the entry's feature.
TEST_F(FastFnTest, AClickStartsTheEntrysCommandWithItsFeature) {
    Drawing();
    TFSelFastFn& w = Shown();
    ASSERT_EQ(MainPom().Cmd, 0);
    QListWidget& grid = *w.Grid;
    ASSERT_EQ(grid.item(3)->text().toStdString(), "3.04");
    emit grid.itemClicked(grid.item(3));
    Drain();
    EXPECT_EQ(MainPom().Cmd, 85);
    auto* tool = Win<TFVlozZnb1>(TWinClass::TFVlozZnb1);
    ASSERT_NE(tool, nullptr);
    EXPECT_EQ(tool->ActIDF(), 4);
    EXPECT_EQ(w.ActRow, 3) << "the started entry is marked";
    EXPECT_EQ(Q->Repos()->ActFeat->ActFea().IDF, 4);
    emit grid.itemClicked(grid.item(0));
    Drain();
    EXPECT_EQ(MainPom().Cmd, 62) << "the symbol command ended, the line command started";
}

} // namespace
} // namespace tarvo::test
