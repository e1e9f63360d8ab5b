#include "appearance/qt/UMenuSelFn.h"

#include "appearance/EditLine.h" // ElProjekt
#include "appearance/pickers/MujHint.h"
#include "appearance/qt/EditLine.h"
#include "foundation/SIGLIB_CodePage.h" // Utf8ToAnsi
#include "store/DWorkObj_FastFn.h"
#include "store/FeatQyd.h"
#include "tools/LyxFeaChooser.h"
#include "tools/tests/FeaChooserFake.h"
#include "tools/VlozZnb.h"
#include "tools/tests/ToolFixture.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include "foundation/DSysUtil_Files.h" // IniFileName
#include "platform/IniFile.h"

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
        ReposPorts().InitMenuFastFn = InitMenuFastFn;
        ReposPorts().GetProjKresFn = GetProjKresFn;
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
    EXPECT_TRUE(m->Lists[0]->item(0)->toolTip().isEmpty()) << "the row's hint is the menu's own";
    ExpectShown(*m, {"Opravit"});
    for (int c = 0; c < 3; ++c)
        EXPECT_EQ(m->Hdr->model()->headerData(c, Qt::Horizontal).toString().toStdString(),
                  (std::array<std::string, 3>{"Linie", "Značky", "Popisy"}[size_t(c)]));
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

// The mouse over a row shows the function's feature, line type, weight and colour beside the list; off
// the rows and out of the list the hint goes.
TEST_F(MenuFastFnTest, TheRowUnderTheMouseShowsItsHint) {
    StartProject(Project);
    Run(TCmd::fnMenuSelFn);
    TFMenuFastFn* m = Menu();
    ASSERT_NE(m, nullptr);
    QListWidget& lines = *m->Lists[0];
    const QPoint row = lines.visualItemRect(lines.item(0)).center();
    auto move = [&](QPoint at) {
        QMouseEvent e(QEvent::MouseMove, at, lines.viewport()->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                      Qt::NoModifier);
        QApplication::sendEvent(lines.viewport(), &e);
    };
    move(row);
    EXPECT_TRUE(m->TBhelp->isVisible());
    EXPECT_EQ(m->TBhelp->text().toStdString(), "Pa Tc=3 Sc=2 Ba=12");
    EXPECT_GE(m->TBhelp->x(), lines.mapToGlobal(QPoint(lines.width() - 1, 0)).x()) << "beside the list";
    move(QPoint(row.x(), lines.viewport()->height() - 2));
    EXPECT_FALSE(m->TBhelp->isVisible()) << "below the rows";
    move(row);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(lines.viewport(), &leave);
    EXPECT_FALSE(m->TBhelp->isVisible());
}

// The columns share the width as their header sections were left; the shares are kept in the settings
// (× 10000) and a new menu starts with them. Spoilt shares give the thirds.
TEST_F(MenuFastFnTest, TheColumnsKeepTheirShares) {
    StartProject(Project);
    Run(TCmd::fnMenuSelFn);
    TFMenuFastFn* m = Menu();
    ASSERT_NE(m, nullptr);
    m->resize(400, 300);
    QApplication::processEvents();
    for (double share : m->HdrSir)
        EXPECT_DOUBLE_EQ(share, 0.3333);
    const int width = m->ListBox->width();
    EXPECT_NEAR(m->Lists[0]->width(), width / 3, 1);
    m->Hdr->resizeSection(0, width / 2);
    const int sum = m->Hdr->sectionSize(0) + m->Hdr->sectionSize(1) + m->Hdr->sectionSize(2);
    EXPECT_NEAR(m->HdrSir[0], double(width / 2) / sum, 1e-9);
    EXPECT_NEAR(m->Lists[0]->width(), std::lround(m->ListBox->width() * m->HdrSir[0]), 1);
    EXPECT_EQ(m->Hdr->sectionSize(0), m->Lists[0]->width()) << "the header follows the list";
    const std::array<double, 3> kept = m->HdrSir;
    Run(TCmd::fnMenuSelFn); // hidden: the shares written
    const platform::TMemIniFile written(IniFileName());
    EXPECT_EQ(written.ReadInteger("Proj_krlU", "HdrW0", 0), std::lround(kept[0] * 10000));
    EXPECT_EQ(written.ReadInteger("Proj_krlU", "HdrW2", 0), std::lround(kept[2] * 10000));
    {
        TFMenuFastFn fresh;
        EXPECT_NEAR(fresh.HdrSir[0], kept[0], 1e-4);
    }
    {
        platform::TMemIniFile f(IniFileName());
        f.WriteInteger("Proj_krlU", "HdrW1", -5);
        f.UpdateFile();
    }
    TFMenuFastFn spoilt;
    EXPECT_DOUBLE_EQ(spoilt.HdrSir[0], 0.3333);
}

// A letter chooses the first function whose caption begins with it, in the list that shows it; Enter then
// chooses it.
TEST_F(MenuFastFnTest, ALetterFindsTheFunctionByItsCaption) {
    StartProject(Project);
    Run(TCmd::fnMenuSelFn);
    TFMenuFastFn* m = Menu();
    ASSERT_NE(m, nullptr);
    QKeyEvent p(QEvent::KeyPress, Qt::Key_P, Qt::NoModifier, "p");
    QApplication::sendEvent(m->Lists[0], &p);
    EXPECT_EQ(m->Lists[2]->currentRow(), 0) << "\"Popis\" in \"Popisy\"";
    EXPECT_EQ(m->Lists[0]->currentRow(), -1);
}

// With the line-type change running the chosen function goes to the tool's project page; closed, the menu
// takes it back from the tool.
TEST_F(MenuFastFnTest, TheLineTypeChangeTakesTheChosenFunction) {
    StartProject(Project);
    Run(TCmd::fnMenuSelFn);
    TFMenuFastFn* m = Menu();
    ASSERT_NE(m, nullptr);
    Run(TCmd::fnLyxEdLine);
    ASSERT_EQ(MainPom().Cmd, 114);
    auto* tool = Win<TFEditLine>(TWinClass::TFEditLine);
    ASSERT_TRUE(tool && tool->isVisible());
    EXPECT_EQ(tool->Pages->currentIndex(), ElProjekt);
    QListWidget& lines = *m->Lists[0];
    emit lines.itemClicked(lines.item(0));
    Drain();
    EXPECT_EQ(MainPom().Cmd, 114) << "no other command started";
    EXPECT_EQ(tool->FAPrj.IDF, 1);
    EXPECT_EQ(tool->LabProjFn->text().toStdString(), "Hranice");
    EXPECT_TRUE(tool->ZmenaProj);
    m->Close();
    EXPECT_EQ(tool->FAPrj.IDF, 0) << "the tool drops the function";
    EXPECT_FALSE(tool->ZmenaProj);
    EXPECT_FALSE(CmdLst().Fn(TCmd::fnMenuSelFn)->Checked());
}

// The drawing analysis takes the function through the same small interface, and drops it with the menu.
class TFakeAnalysis : public TShellWindow, public TProjektChoiceWindow {
public:
    void Show() override { Shown = true; }
    void Hide() override { Shown = false; }
    bool Showing() const override { return Shown; }
    void SelFromProjekt(int32_t index) override { Got.push_back(index); }
    bool Shown = false;
    std::vector<int32_t> Got;
};

TEST_F(MenuFastFnTest, TheAnalysisTakesTheChosenFunction) {
    StartProject(Project);
    ShellWindows().Register(TWinClass::TFQydAnal, [] { return std::make_unique<TFakeAnalysis>(); });
    auto* analysis = ShellWindows().Get<TFakeAnalysis>(TWinClass::TFQydAnal);
    ASSERT_NE(analysis, nullptr);
    Run(TCmd::fnMenuSelFn);
    TFMenuFastFn* m = Menu();
    ASSERT_NE(m, nullptr);
    MainPom().Cmd = 257;
    QListWidget& symbols = *m->Lists[1];
    emit symbols.itemClicked(symbols.item(0));
    Drain();
    const int32_t index = symbols.item(0)->data(Qt::UserRole).toInt();
    EXPECT_EQ(analysis->Got, std::vector<int32_t>{index});
    EXPECT_EQ(MainPom().Cmd, 257) << "the symbol command is not started";
    MainPom().Koncim = true;
    m->Close();
    EXPECT_EQ(analysis->Got.size(), 1u) << "the program's end tells nobody";
    MainPom().Koncim = false;
    Run(TCmd::fnMenuSelFn);
    m->Close();
    EXPECT_EQ(analysis->Got, (std::vector<int32_t>{index, -1}));
    MainPom().Cmd = 0;
}

// An edit opening tells the main window (1273), which has the shown menu mark the edited element's function
// and answer its record; a tool closing (1274) takes the mark away. The store's question for the edited
// element's function marks it too.
TEST_F(MenuFastFnTest, AnOpenedEditMarksItsFunction) {
    TGdsPoly& q = StartProject(Project);
    Run(TCmd::fnMenuSelFn);
    TFMenuFastFn* m = Menu();
    ASSERT_NE(m, nullptr);
    TAbstractRepos& r = *q.Repos();
    TObjIdent2 line;
    line.IDO4 = LastOf(115);
    ASSERT_TRUE(r.StartEditElem(line));
    r.St.ActObj->ElFeat.IDF = r.St.ActObj->eh().IDF = 1;
    r.St.ActObj->ElFeat.Typ = Fea_Line;
    const int32_t hranice = m->Lists[0]->item(0)->data(Qt::UserRole).toInt();
    r.St.ActObj->dh() = r.MProj().GetItemPtr(hranice)->dh;
    platform::TMessage mark{GDM_EDITOPENED, 0, r.St.ActObj.get()};
    MessageBus().Send(m->Receiver(), mark);
    EXPECT_EQ(m->ActRow, hranice);
    const auto* answer = std::any_cast<const TMenuFastFnRec*>(&mark.LParam);
    ASSERT_TRUE(answer && *answer);
    EXPECT_EQ(AnsiToUtf8((*answer)->Caption.Str()), "Hranice");
    MessageBus().Post(Main->Receiver(), GDM_TOOLCLOSED);
    Drain();
    EXPECT_EQ(m->ActRow, -1);
    MessageBus().Post(Main->Receiver(), GDM_EDITOPENED, 0, r.St.ActObj.get());
    Drain();
    EXPECT_EQ(m->ActRow, hranice) << "through the main window";
    MessageBus().Post(Main->Receiver(), GDM_TOOLCLOSED);
    Drain();
    TMenuFastFnRec fn;
    EXPECT_TRUE(r.GetProjKresFn(fn));
    EXPECT_EQ(AnsiToUtf8(fn.Caption.Str()), "Hranice");
    EXPECT_EQ(m->ActRow, hranice);
    ASSERT_TRUE(r.StartEditElem(TObjIdent2{}));
    EXPECT_FALSE(r.GetProjKresFn(fn)) << "no element under edit";
    EXPECT_EQ(m->ActRow, -1);
}

// A drawing without project drawing: the menu's entry answers false and makes no window; a project without
// functions answers false with an empty header.
TEST_F(MenuFastFnTest, WithoutAProjectTheEntryMakesNothing) {
    TGdsPoly& q = Start(true, {Feature(1, Fea_Line, "Pa")});
    EXPECT_FALSE(InitMenuFastFn(*q.Repos()));
    EXPECT_EQ(Menu(), nullptr);
    const std::string file = Root.Path + "/p.krlU";
    std::ofstream(file, std::ios::binary) << "#$Name=Prazdny\r\n";
    q.Repos()->SetProjKresName(file);
    ReposPorts().InitMenuFastFn = InitMenuFastFn;
    TMenuFastFnRec fn;
    TAnalFeatRecA f;
    EXPECT_EQ(q.Repos()->FindInProjekt(f, &fn), -2);
    EXPECT_TRUE(q.Repos()->ProjKresHdr.empty());
    ASSERT_NE(Menu(), nullptr) << "made once the drawing has its project";
    EXPECT_EQ(Menu()->Nacteno, 0);
    EXPECT_EQ(Menu()->Repos(), q.Repos());
}

} // namespace
} // namespace tarvo::test
