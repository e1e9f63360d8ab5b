#include "appearance/qt/UMenuSelFn.h"

#include "foundation/SIGLIB_CodePage.h" // Utf8ToAnsi
#include "store/DWorkObj_FastFn.h"
#include "store/FeatQyd.h"
#include "tools/LyxFeaChooser.h"
#include "tools/tests/FeaChooserFake.h"
#include "tools/VlozZnb.h"
#include "tools/tests/ToolFixture.h"

#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include <fstream>

namespace tarvo::test {
namespace {

using platform::MessageBus;

class MenuFastFnTest : public ToolTest {
protected:
    // A drawing of a line, a symbol and a text feature that follows a project of one function each; the
    // store starts commands as the start-up binds it.
    TGdsPoly& StartProject(const std::string& list) {
        ShellWindows().Register(TWinClass::TFLyxFeaTx, CreateLyxFeaTxFake); // list fakes in place of the real choosers
        ShellWindows().Register(TWinClass::TFLyxFeaZb, CreateLyxFeaZbFake);
        TFeatureRec line = Feature(1, Fea_Line, "Pa");
        TFeatureRec symbol = Feature(3, Fea_Point, "Bod", 0, 7);
        symbol.dh.PenC = 4;
        TGdsPoly& q = Start(true, {line, symbol, Feature(5, Fea_Text, "Popis")});
        const std::string file = Root.Path + "/p.krlU";
        std::ofstream(file, std::ios::binary) << Utf8ToAnsi(list);
        q.Repos()->SetProjKresName(file);
        ReposPorts().RunningCommand = [] { return MainPom().Cmd; };
        ReposPorts().StartFn = [](uint16_t cmd) { CmdLst().StartFn(cmd); };
        return q;
    }
    TFMenuFastFn* Menu() const { return Win<TFMenuFastFn>(TWinClass::TFMenuFastFn); }
    static std::vector<std::string> Rows(const QListWidget& l) {
        std::vector<std::string> v;
        for (int i = 0; i < l.count(); ++i)
            v.push_back(l.item(i)->text().toStdString());
        return v;
    }
};

const char* const Project = "#$Name=Obec\r\n"
                            "Hranice;Pa;1;12;3;2\r\n"
                            "Bod pole;Bod\r\n"
                            "Popis;Popis\r\n";

// Command 263 shows the menu with the project's functions by column and checks itself; again, it hides
// the menu and the check goes.
TEST_F(MenuFastFnTest, TheCommandTogglesTheMenuOfTheProjectsFunctions) {
    StartProject(Project);
    Run(TCmd::fnMenuSelFn);
    TFMenuFastFn* m = Menu();
    ASSERT_NE(m, nullptr);
    EXPECT_TRUE(m->Showing());
    EXPECT_TRUE(CmdLst().Fn(TCmd::fnMenuSelFn)->Checked());
    EXPECT_EQ(m->windowTitle().toStdString(), "Projekt=Obec");
    EXPECT_EQ(m->Nacteno, 3);
    EXPECT_EQ(Rows(*m->Lists[0]), std::vector<std::string>{"Hranice"});
    EXPECT_EQ(Rows(*m->Lists[1]), std::vector<std::string>{"Bod pole"});
    EXPECT_EQ(Rows(*m->Lists[2]), std::vector<std::string>{"Popis"});
    EXPECT_EQ(m->Lists[0]->item(0)->toolTip().toStdString(), "Pa Tc=3 Sc=2 Ba=12");
    ExpectShown(*m, {"Linie", "Značky", "Popisy", "Opravit"});
    EXPECT_EQ(m->ActRow, -1);
    EXPECT_TRUE(m->LabTcSc->text().isEmpty());

    Run(TCmd::fnMenuSelFn);
    EXPECT_FALSE(m->Showing());
    EXPECT_FALSE(CmdLst().Fn(TCmd::fnMenuSelFn)->Checked());
}

// A symbol function chosen while no command runs starts the symbol command; the repeated choice gives
// the tool the function's feature and the function, the active feature its appearance; the panel shows
// its line type and weight.
TEST_F(MenuFastFnTest, ChoosingASymbolFunctionStartsTheSymbolTool) {
    StartProject(Project);
    Run(TCmd::fnMenuSelFn);
    TFMenuFastFn* m = Menu();
    ASSERT_NE(m, nullptr);
    ASSERT_EQ(MainPom().Cmd, 0);
    QListWidget& symbols = *m->Lists[1];
    emit symbols.itemClicked(symbols.item(0));
    Drain();
    EXPECT_EQ(MainPom().Cmd, 85);
    auto* tool = Win<TFVlozZnb1>(TWinClass::TFVlozZnb1);
    ASSERT_NE(tool, nullptr);
    EXPECT_EQ(tool->ProjRec.IDF, 3);
    EXPECT_EQ(AnsiToUtf8(tool->ProjRec.Caption.Str()), "Bod pole");
    EXPECT_EQ(Q->Repos()->ActFeat->ActFea().IDF, 3);
    EXPECT_EQ(Q->Repos()->ActFeat->EPenC(), 4);
    EXPECT_EQ(m->ActRow, m->Lists[1]->item(0)->data(Qt::UserRole).toInt());
    const TMenuFastFnRec& e = tool->ProjRec;
    EXPECT_EQ(m->LabTcSc->text().toStdString(),
              "Tc=" + std::to_string(e.dh.PenS & 0xFF) + " Sc=" + std::to_string(e.dh.PenW));
    const uint32_t rgb = Q->Repos()->MapColor()[4];
    EXPECT_EQ(m->LabColor->pixmap().toImage().pixelColor(30, 10),
              QColor(int(rgb & 0xFF), int(rgb >> 8 & 0xFF), int(rgb >> 16 & 0xFF)))
        << "the colour box in the function's colour";
}

// Enter in "Popisy" chooses its selected row as a click does; a marked text function shows no line
// type and weight.
TEST_F(MenuFastFnTest, EnterChoosesTheSelectedRowAndATextShowsNoLineType) {
    StartProject(Project);
    Run(TCmd::fnMenuSelFn);
    TFMenuFastFn* m = Menu();
    ASSERT_NE(m, nullptr);
    QListWidget& texts = *m->Lists[2];
    texts.setCurrentRow(0);
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(&texts, &enter);
    Drain();
    EXPECT_EQ(MainPom().Cmd, 67);
    EXPECT_EQ(m->ActRow, texts.item(0)->data(Qt::UserRole).toInt());
    EXPECT_TRUE(m->LabTcSc->text().isEmpty());
    EXPECT_FALSE(m->LabColor->pixmap().isNull());
}

// Closed, the menu lets go of the store; shown again it is bound to the drawing again. A project without
// functions gives the placeholder caption and empty lists.
TEST_F(MenuFastFnTest, AClosedMenuIsBoundAgainWhenShown) {
    TGdsPoly& q = StartProject("#$Name=Prazdny\r\n");
    TMenuFastFnRec none;
    EXPECT_FALSE(q.Repos()->GetProjKresFn(none));
    Run(TCmd::fnMenuSelFn);
    TFMenuFastFn* m = Menu();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->Nacteno, 0);
    for (QListWidget* l : m->Lists)
        EXPECT_EQ(l->count(), 0);
    m->Close();
    EXPECT_FALSE(m->Showing());
    EXPECT_FALSE(CmdLst().Fn(TCmd::fnMenuSelFn)->Checked());
    Run(TCmd::fnMenuSelFn);
    EXPECT_TRUE(m->Showing());
    EXPECT_EQ(m->windowTitle().toStdString(), "Projekt=Prazdny");
}

} // namespace
} // namespace tarvo::test
