// The database comparison window over a drawing of two squares and its dBASE parcel table: the table, the
// labels (sums over all parcels), the DIKAT files' bytes and the colouring of the areas.
#include "areas/qt/UNyspComp.h"

#include "areas/UNyspBeh.h"
#include "platform/testsupport/TestFiles.h" // RunTool
#include "platform/IniFile.h"
#include "areas/qt/UNyspVizual.h"
#include "areas/tests/AreaDrawing.h"
#include "cadastre/area/PomPloska.h"
#include "cadastre/register/LyxDm.h"
#include "display/DGBroker.h"           // TEventRec
#include "display/DGBroker_Blizke.h"    // TBlizkeGds
#include "display/DgContext.h"          // Disp
#include "display/tests/DisplayFakes.h" // Pixels
#include "display/tests/FakeFontLib.h"
#include "foundation/DPomUtil.h"         // CreateProgressList
#include "foundation/DSysUtil_Files.h"   // FilesCtx
#include "foundation/DSysUtil_Parcels.h" // MakeNParCis
#include "foundation/DSysUtil_Text.h"    // TAnsiCodePageCodec
#include "foundation/SIGLIB_CodePage.h"  // Utf8ToAnsi
#include "foundation/qt/tests/QtTestApp.h"
#include "platform/AnsiCodec.h"
#include "platform/Db.h"
#include "platform/Dbf.h"
#include "platform/Bitmap.h"
#include "platform/Files.h"
#include "platform/Path.h"
#include "store/DWorkObj_Areal.h"
#include "store/DWorkObj_Plochy.h"
#include "shell/DMainPom.h"
#include "shell/ShellContext.h"          // CreateCmdLst, CreateMainPom, ResetShell, ShellWindows
#include "shell/UActLst.h"               // TFCmdLst
#include "store/DWorkObj_Hooks.h"        // ReposPorts
#include "store/DWorkObj_Records.h"      // TypeCode
#include "workdrawing/DWorkGds_DbLink.h" // TCadastralLink
#include "workdrawing/DWorkGds_Ports.h"
#include "workdrawing/DWorkGds_Msg.h" // GDM_VIEWEVENT
#include "workdrawing/tests/QydBuilder.h"
#include "workdrawing/tests/SqliteLink.h"
#include "workdrawing/tests/RenderFixture.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QSpinBox>
#include <QDoubleSpinBox>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTest>
#include <QTableWidget>

#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <numbers>
#include <sstream>

namespace tarvo::test {
namespace {

class NyspaWindow : public WorkGdsTest {
protected:
    void SetUp() override {
        WorkGdsTest::SetUp();
        platform::SetAnsiCodec(&Cp1250);
        G = Open(WriteBytes("p.QYD2", TwoSquaresDrawing()), otEdit);
        ASSERT_TRUE(G && G->Repos());
        TAbstractRepos& r = *G->Repos();
        // 12 on the left square (1 m²), 13 on the right; the table has 12 with 3 m² and 14.
        El12 = NumberAt(r, MakeNParCis(0, 693936, zdp_KN, 0, 0, 0, 12, 2), r.TrObj->LP_DP({50, 50}));
        El13 = NumberAt(r, MakeNParCis(0, 693936, zdp_KN, 0, 0, 0, 13, 2), r.TrObj->LP_DP({150, 50}));
        Folder = platform::ExtractFileDir(G->SourceName());
        ZapisTabulku({{"12"}, {"14"}});
        r.DbParc1R.jmdb = Folder;
        r.DbParc1R.jmtb = "nyspa007.dbf";
        W = std::make_unique<TFNyspaComp>();
        W->Message = [this](const std::string& m) { Messages.push_back(m); };
    }
    // The dBASE parcel table: the given parcels (land parcels of land type 2 unless said), each with 3 m².
    struct TRadek {
        const char* Cis;
        const char* Skup = "2";
        const char* Druh = "2";
    };
    void ZapisTabulku(std::initializer_list<TRadek> radky) {
        platform::TDbfWriter w({{"KATUZE", 'N', 6, 0},
                                {"PARSKUP", 'N', 2, 0},
                                {"PARCIS", 'N', 5, 0},
                                {"PARPOD", 'N', 3, 0},
                                {"VYMERA", 'N', 9, 0},
                                {"KVALITA", 'N', 1, 0},
                                {"DRUHPOZ", 'N', 2, 0}},
                               0xC8);
        for (const TRadek& r : radky) {
            w.Append();
            w.SetString(0, "693936");
            w.SetString(1, r.Skup);
            w.SetString(2, r.Cis);
            w.SetString(4, "3");
            w.SetString(5, "1");
            w.SetString(6, r.Druh);
        }
        w.SaveToFile(Folder + "/nyspa007.dbf");
    }
    int RadekParcely(int32_t parCis) const {
        const platform::TDataSet& t = W->Tabulka();
        for (int32_t row = 0; row < t.RecordCount(); ++row)
            if (t.Value(row, t.FieldByName("ParCis")) == platform::TFieldValue(parCis))
                return row;
        return -1;
    }
    // The nearby-object finder's nearest object: element n of the source; none for n 0.
    static void Nearest(uint32_t source, int32_t n) {
        if (!Disp().BlizkeGlob)
            Disp().BlizkeGlob = std::make_unique<TBlizkeGds>();
        Disp().BlizkeGlob->Clear();
        if (n == 0)
            return;
        TBlizObj b;
        b.o.Source = source;
        b.o.Data.IDO4 = n;
        Disp().BlizkeGlob->AddBlizObj(b, THledRec{});
    }
    void TearDown() override {
        if (Disp().BlizkeGlob)
            Disp().BlizkeGlob->Clear();
        W.reset();
        ReposPorts().VybFeat = VybFeat0;
        ResetShell();
        G.reset();
        platform::SetAnsiCodec(nullptr);
        WorkGdsTest::TearDown();
    }
    TAnsiCodePageCodec Cp1250;
    const decltype(ReposPorts().VybFeat) VybFeat0 = ReposPorts().VybFeat;
    std::unique_ptr<TGdsPoly> G;
    std::unique_ptr<TFNyspaComp> W;
    std::string Folder;
    std::vector<std::string> Messages;
    int32_t El12 = 0, El13 = 0;
};

TEST_F(NyspaWindow, TheComparisonShowsItsTableLabelsAndDikatFiles) {
    W->Testuj(G.get(), 2);
    ASSERT_TRUE(Messages.empty()) << Messages.front();
    EXPECT_EQ(W->windowTitle(), QString::fromUtf8("Porovnání s databází"));
    ASSERT_EQ(W->Grid->rowCount(), 3) << "12 on both sides, 13 in the drawing, 14 in the table";
    EXPECT_EQ(W->LblN->text(), QString::fromUtf8("N: není v G:1     6 m2"));
    EXPECT_EQ(W->LblG->text(), QString::fromUtf8("G: není v N:1     2 m2 (2.00)"));
    EXPECT_EQ(W->Lb2Radky->count(), int(W->Beh()->Merged.size()));
    EXPECT_TRUE(W->TBDikat->isEnabled());

    W->TBDikatClick();
    const TNyspaDikat d = NyspaDikat(W->Beh()->Merged, "p.QYD2");
    const auto bytes = [](const std::vector<std::string>& lines) {
        std::string b;
        for (const std::string& l : lines)
            b += Utf8ToAnsi(l) + "\r\n";
        return b;
    };
    const int32_t ku = G->Repos()->Hdr0.hdrM.En_KU;
    EXPECT_EQ(platform::ReadWholeFile(Folder + "/" + NyspaDikatName("nyspa", ku, "vym")), bytes(d.Vym));
    EXPECT_EQ(platform::ReadWholeFile(Folder + "/" + NyspaDikatName("nyspa", ku, "tma")), bytes(d.Tma));
    EXPECT_EQ(platform::ReadWholeFile(Folder + "/" + NyspaDikatName("nyspa", ku, "tdb")), bytes(d.Tdb));
    EXPECT_EQ(platform::ReadWholeFile(Folder + "/" + NyspaDikatName("chyby", ku, "txt")), bytes(d.Chyby));
    EXPECT_NE(d.Vym.back().find("12"), std::string::npos);

    // Every non-zero rounded deviation coloured: 12 (3 - 1 = +2 m²) in the positive colour.
    W->ErrFil0 = TNyspaErrFill{0, 0, 0x808080, 0x00FFFF};
    W->Obarvi();
    EXPECT_TRUE(W->CBxZobraz->isEnabled());
    W->CBxZobraz->setChecked(true);
    EXPECT_TRUE(W->FVyplnuj());
    TArealObj* a = W->FPloVypln();
    ASSERT_TRUE(a);
    int32_t shown = 0;
    for (int32_t i = 0; i < a->Count(); ++i)
        if (uint16_t(a->Rec(i)->dh.BruS) == 0) {
            ++shown;
            EXPECT_EQ(uint32_t(a->Rec(i)->FillColor), 0x00FFFFu);
        }
    EXPECT_EQ(shown, 1);
    // 13 is in the drawing only: no deviation, never coloured.
    for (const TNyspaRec_& g : W->Beh()->G)
        if (g.ParCis == 13) {
            ASSERT_GE(int32_t(g.VyplnInd), 0);
            EXPECT_EQ(uint16_t(a->Rec(g.VyplnInd)->dh.BruS), 1);
            EXPECT_EQ(double(a->Rec(g.VyplnInd)->P_GP), 0.0);
        }
}

// A drawing whose right square has no number: the area is counted among the findings, has no record and no
// row; "Uložit" writes the protocol under the drawing's name in the ANSI code page with CR LF line ends.
TEST_F(NyspaWindow, AnAreaWithoutANumberIsCountedAndTheProtocolIsSaved) {
    std::unique_ptr<TGdsPoly> q = Open(WriteBytes("q.QYD2", TwoSquaresDrawing()), otEdit);
    ASSERT_TRUE(q && q->Repos());
    TAbstractRepos& r = *q->Repos();
    NumberAt(r, MakeNParCis(0, 693936, zdp_KN, 0, 0, 0, 12, 2), r.TrObj->LP_DP({50, 50}));
    r.DbParc1R = G->Repos()->DbParc1R;
    W->Testuj(q.get(), 2);
    ASSERT_TRUE(Messages.empty()) << Messages.front();
    ASSERT_GE(W->LbNalezy->count(), 1);
    EXPECT_EQ(W->LbNalezy->item(0)->text(), QString::fromUtf8("Plochy bez parcelního čísla    : 1"));
    ASSERT_EQ(W->Beh()->G.size(), 1u) << "only the numbered square";
    EXPECT_EQ(int32_t(W->Beh()->G[0].ParCis), 12);
    EXPECT_EQ(W->Grid->rowCount(), 2) << "12 on both sides, 14 in the table";
    EXPECT_GE(RadekParcely(12), 0);
    EXPECT_GE(RadekParcely(14), 0);

    std::string proposed;
    W->SaveFile = [&](const std::string&, const std::string& name, const std::string& folder) {
        proposed = name;
        return platform::IncludeTrailingPathDelimiter(folder) + name;
    };
    W->TBulozClick();
    ASSERT_TRUE(Messages.empty()) << Messages.front();
    EXPECT_EQ(proposed, "q_Nyspa_Dif.TXT");
    const std::string file = platform::ReadWholeFile(Folder + "/q_Nyspa_Dif.TXT");
    // The first line carries the time of the save: its form is checked, its value taken.
    const std::string head = Utf8ToAnsi("Porovnání parcel  ");
    ASSERT_TRUE(file.starts_with(head));
    const std::string time = file.substr(head.size(), 19);
    ASSERT_EQ(time.size(), 19u);
    const std::string_view form = "00.00.0000 00:00:00";
    for (size_t i = 0; i < time.size(); ++i)
        EXPECT_TRUE(form[i] == '0' ? std::isdigit(static_cast<unsigned char>(time[i])) != 0
                                   : time[i] == form[i])
            << time;
    std::vector<std::string> lines = {"Porovnání parcel  " + time, "Výkres   : " + q->SourceName(),
                                      "Nyspa    : nyspa007.dbf"};
    for (const TNyspaRec_& m : W->Beh()->Merged)
        lines.push_back((m.ParSkup0 == 0 ? "* " : "  ") + NyspaListLine(m));
    lines.insert(lines.end(), {" ", W->LblG->text().toStdString(), W->LblN->text().toStdString(), " "});
    for (int i = 0; i < W->LbNalezy->count(); ++i)
        lines.push_back(W->LbNalezy->item(i)->text().toStdString());
    std::string bytes;
    for (const std::string& l : lines)
        bytes += Utf8ToAnsi(l) + "\r\n";
    EXPECT_EQ(file, bytes);
    W.reset(); // the window goes before its drawing
    q.reset();
}

TEST_F(NyspaWindow, RefreshKeepsTheCurrentParcelWhenRowsMove) {
    W->Testuj(G.get(), 2);
    ASSERT_TRUE(Messages.empty()) << Messages.front();
    const int pred = RadekParcely(13);
    ASSERT_GE(pred, 0);
    W->Grid->setCurrentCell(pred, 0);
    ZapisTabulku({{"10"}, {"12"}, {"14"}}); // a parcel ahead of 13 moves its row down
    W->TbRestartClick();
    ASSERT_TRUE(Messages.empty()) << Messages.front();
    ASSERT_EQ(W->Grid->rowCount(), 4);
    const int po = RadekParcely(13);
    ASSERT_NE(po, pred);
    EXPECT_EQ(W->Grid->currentRow(), po);
}

// "Seznam parcel": the table limited to the listed parcels, a built-up parcel numbered as a building
// parcel in the database kept when the list names it as a land parcel; no list, every row again.
TEST_F(NyspaWindow, TheParcelListLimitsTheTable) {
    ZapisTabulku({{"12"}, {"14", "1", "13"}, {"15"}, {"16", "1", "2"}});
    G->Repos()->Hdr0.KATUZE_KOD = 693936;
    W->Testuj(G.get(), 2);
    ASSERT_TRUE(Messages.empty()) << Messages.front();
    ASSERT_EQ(W->Grid->rowCount(), 5);
    const std::string list = Folder + "/seznam.csv";
    std::ofstream(list, std::ios::binary) << "693936;2;12;;;;\r\n693936;2;14;;;;\r\n693936;2;16;;;;\r\n";
    std::string chosen = list;
    W->OpenFile = [&](const std::string&, const std::string&) { return chosen; };
    W->TBItem1Click();
    EXPECT_EQ(W->windowTitle(), QString::fromUtf8("Porovnání a databází (filtr = seznam.csv - 3)"));
    ASSERT_EQ(W->Grid->rowCount(), 2);
    EXPECT_GE(RadekParcely(12), 0);
    EXPECT_GE(RadekParcely(14), 0) << "land type 13, a building parcel in the database";
    EXPECT_LT(RadekParcely(16), 0) << "a building parcel of another land type is not the listed land parcel";
    W->TbRestartClick();
    EXPECT_EQ(W->Grid->rowCount(), 2) << "a refresh keeps the list";
    // Plain numbers: the drawing's territory.
    const std::string plain = Folder + "/cisla.txt";
    std::ofstream(plain, std::ios::binary) << "12\r\n14\r\n";
    chosen = plain;
    W->TBItem1Click();
    EXPECT_EQ(W->windowTitle(), QString::fromUtf8("Porovnání a databází (filtr = cisla.txt - 2)"));
    EXPECT_EQ(W->Grid->rowCount(), 2);
    chosen.clear();
    W->TBItem1Click();
    EXPECT_EQ(W->windowTitle(), QString::fromUtf8("Porovnání a databází"));
    EXPECT_EQ(W->Grid->rowCount(), 5);
    ASSERT_TRUE(Messages.empty()) << Messages.front();
    // A damaged table and a layout the reader does not know: said, and no filter.
    const std::string damaged = Folder + "/zly.dbf", unknown = Folder + "/jiny.csv";
    std::ofstream(damaged, std::ios::binary) << "not a table";
    std::ofstream(unknown, std::ios::binary) << "12;2\r\n14,2\r\n"; // two separators
    for (const std::string& bad : {damaged, unknown}) {
        Messages.clear();
        chosen = bad;
        W->TBItem1Click();
        EXPECT_EQ(Messages.size(), 1u) << bad;
        EXPECT_EQ(W->windowTitle(), QString::fromUtf8("Porovnání a databází")) << bad;
        EXPECT_EQ(W->Grid->rowCount(), 5) << bad;
    }
}

// A click on a column's header sorts the grid by its values, the filter bar shows the rows holding its
// texts; "Vyber ve QYD" and the colouring take the rows shown, and a refresh keeps both.
TEST_F(NyspaWindow, TheGridSortsAndFiltersAndARefreshKeepsBoth) {
    W->Testuj(G.get(), 2);
    ASSERT_TRUE(Messages.empty()) << Messages.front();
    const int cis = W->Tabulka().FieldByName("ParCis");
    const auto cisla = [&] {
        std::vector<std::string> out;
        for (int r = 0; r < W->Grid->rowCount(); ++r)
            if (!W->Grid->isRowHidden(r))
                out.push_back(W->Grid->item(r, cis)->text().toStdString());
        return out;
    };
    EXPECT_EQ(cisla(), (std::vector<std::string>{"12", "13", "14"})) << "the merge's order";
    W->Grid->horizontalHeader()->setSortIndicator(cis, Qt::DescendingOrder);
    EXPECT_EQ(cisla(), (std::vector<std::string>{"14", "13", "12"}));
    // A field of the bar typed in: the rows whose value begins with it.
    const auto filtr = [&](const char* text) {
        auto* e = W->findChild<QLineEdit*>(QString("Filtr%1").arg(cis));
        ASSERT_TRUE(e);
        e->setText(text);
        emit e->textEdited(text);
    };
    filtr("1");
    EXPECT_EQ(cisla(), (std::vector<std::string>{"14", "13", "12"}));
    filtr("3");
    EXPECT_TRUE(cisla().empty()) << "the value's start, not any part of it";
    filtr("13");
    EXPECT_EQ(cisla(), (std::vector<std::string>{"13"}));
    EXPECT_EQ(W->LblPocet->text(), "1");
    W->TbVyberVeQYDClick();
    EXPECT_EQ(G->Repos()->SelObjCount(), 1) << "the centroid of 13 only";
    filtr("");
    W->Grid->setCurrentCell(2, 0); // 12
    W->TbRestartClick();
    EXPECT_EQ(cisla(), (std::vector<std::string>{"14", "13", "12"})) << "sorted as before";
    EXPECT_EQ(W->Grid->currentRow(), 2);
    filtr("12");
    W->TbRestartClick();
    EXPECT_EQ(cisla(), (std::vector<std::string>{"12"})) << "filtered as before";
    // Every deviation coloured, of the rows shown: 12.
    W->ErrFil0 = TNyspaErrFill{0, 0, 0x808080, 0x00FFFF};
    W->Obarvi();
    EXPECT_TRUE(W->CBxZobraz->isEnabled());
    filtr("13");
    W->Obarvi();
    EXPECT_FALSE(W->CBxZobraz->isEnabled()) << "13 is in the drawing only";
    // The text the grid shows is matched: both squares' areas read "1.00".
    filtr("");
    auto* vym = W->findChild<QLineEdit*>(QString("Filtr%1").arg(W->Tabulka().FieldByName("VymG")));
    ASSERT_TRUE(vym);
    vym->setText("1.0");
    emit vym->textEdited("1.0");
    EXPECT_EQ(cisla(), (std::vector<std::string>{"13", "12"}));
}

// The deviations drawn by the drawing's redraw in a view: with the range 0 / 0 and "Zobrazit", 12 (+2 m²)
// filled in the positive colour, 13 (drawing only) not at all; unticked, nothing.
TEST_F(NyspaWindow, TheRedrawFillsTheDeviationsInTheirColours) {
    BindCashOutputs();
    TTwoViews views(Broker);
    views.White.ShowAt(G->Repos()->TrObj->LP_DP({100, 50}), 0, 100); // both squares in the view
    G->SetView(&views.White);
    G->SetDrawParam(0);
    W->Testuj(G.get(), 2);
    ASSERT_TRUE(Messages.empty()) << Messages.front();
    W->ErrFil0 = TNyspaErrFill{0, 0, 0x808080, 0x00FFFF};
    W->Obarvi();
    W->CBxZobraz->setChecked(true);
    TFNyspaComp& w = *W;
    Windows.Put(TWinClass::TFNyspaComp, std::move(W)); // where the redraw looks for it
    const auto fills = [&] {
        views.CanWhite.Clear();
        EXPECT_EQ(G->GetFirstElemPrim(), nullptr);
        std::vector<uint32_t> out; // the fills' colours
        for (const auto* c : views.CanWhite.Of(platform::TCanvasOp::PolyPolygon))
            out.push_back(uint32_t(c->Brush.Color));
        return out;
    };
    const auto shown = fills();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], 0x00FFFFu);
    // Onto an image: the pixels of one square in the colour, none in the grey.
    platform::TBitmap bmp;
    bmp.SetSize(400, 300);
    views.White.WCan = &bmp.Canvas();
    G->SetView(&views.White);
    G->SetDrawParam(0);
    const auto count = [&](uint32_t colour) {
        bmp.FillRect({0, 0, 400, 300}, platform::clWhite);
        G->Prekresli(0);
        const std::vector<platform::TColor> px = Pixels(bmp);
        return std::count(px.begin(), px.end(), platform::TColor(colour));
    };
    // The two squares fill the view side by side: 12's half is coloured, 13's not.
    EXPECT_NEAR(double(count(0x00FFFF)) / (400 * 300), 0.5, 0.05);
    EXPECT_EQ(count(0x808080), 0);
    w.CBxZobraz->setChecked(false);
    EXPECT_TRUE(fills().empty());
    EXPECT_EQ(count(0x00FFFF), 0);
    UnbindCashOutputs();
}

// "Plochy": a click of the area input inside 12 measures its square and lists its number.
TEST_F(NyspaWindow, AClickOfTheAreaInputMeasuresTheAreaAroundIt) {
    CreateMainPom();
    ReposPorts().VybFeat = [](auto&, auto&, auto&) { return true; }; // the boundaries as they are
    W->Testuj(G.get(), 2);
    auto finder = std::make_unique<TPomPloska>(*G);
    finder->StartPlosky();
    G->PomPloska = std::move(finder);
    W->Show();
    QTest::mouseClick(W->TbPlochy, Qt::LeftButton);
    TEventRec e;
    e.ev = GDM_MOUSEDOWN;
    e.evShift = {platform::ssLeft};
    e.evP = G->Repos()->TrObj->LP_DP({50, 50});
    EXPECT_TRUE(MainPom().CallVnorena_Fn(e));
    EXPECT_EQ(W->LblPlocha->text(), "1.0");
    ASSERT_EQ(W->LbPlochy->count(), 1);
    EXPECT_NE(W->LbPlochy->item(0)->text().indexOf("12"), -1) << W->LbPlochy->item(0)->text().toStdString();
    QTest::mouseClick(W->TbPlochy, Qt::LeftButton);
    G->PomPloska.reset();
}

// "Plochy" pressed runs the drawing's area input with the window's clicks; another input started meanwhile,
// an area pick on the same drawing or any other nested input, releases the button and is left running;
// released, the window's own input ends.
TEST_F(NyspaWindow, PlochyRunsTheAreaInputUntilAnotherInputTakesOver) {
    CreateMainPom();
    TMainPom& pom = MainPom();
    ReposPorts().VybFeat = [](auto&, auto&, auto&) { return true; }; // the boundaries as they are
    W->Testuj(G.get(), 2);
    ASSERT_TRUE(Messages.empty()) << Messages.front();
    W->Show();
    QTest::mouseClick(W->TbPlochy, Qt::LeftButton);
    ASSERT_TRUE(W->TbPlochy->isChecked());
    EXPECT_EQ(pom.FAGds, G.get());
    ASSERT_TRUE(pom.HasVnorena_Fn());
    TEventRec e;
    e.ev = GDM_MOUSEDOWN;
    e.evShift = {platform::ssLeft};
    e.evP = G->Repos()->TrObj->LP_DP({50, 50});
    pom.CallVnorena_Fn(e);
    EXPECT_EQ(W->LblPlocha->text(), "1.0");
    EXPECT_TRUE(W->LbPlochy->isVisible());
    TEventRec move;
    move.ev = GDM_MOUSEMOVE;
    platform::MessageBus().SendToAllForms(GDM_VIEWEVENT, 0, &move);
    EXPECT_TRUE(W->TbPlochy->isChecked()) << "its own input still runs";
    ASSERT_TRUE(pom.Start_TopoArea(*G, [](TEventRec&) { return true; }));
    platform::MessageBus().SendToAllForms(GDM_VIEWEVENT, 0, &move);
    EXPECT_FALSE(W->TbPlochy->isChecked()) << "another input on the same drawing";
    EXPECT_TRUE(pom.HasVnorena_Fn()) << "the other input is not the window's to end";
    EXPECT_FALSE(W->LbPlochy->isVisible());
    pom.Stop_TopoArea();

    QTest::mouseClick(W->TbPlochy, Qt::LeftButton);
    ASSERT_TRUE(W->TbPlochy->isChecked());
    pom.SetVnorena_Fn([](TEventRec&) { return true; }); // as closing a line starts its choice
    EXPECT_EQ(pom.FAGds, nullptr) << "the area pick ended with it";
    platform::MessageBus().SendToAllForms(GDM_VIEWEVENT, 0, &move);
    EXPECT_FALSE(W->TbPlochy->isChecked()) << "another nested input";
    EXPECT_TRUE(pom.HasVnorena_Fn());
    pom.SetVnorena_Fn(nullptr);

    QTest::mouseClick(W->TbPlochy, Qt::LeftButton);
    ASSERT_TRUE(W->TbPlochy->isChecked());
    ASSERT_TRUE(pom.HasVnorena_Fn());
    QTest::mouseClick(W->TbPlochy, Qt::LeftButton);
    EXPECT_FALSE(W->TbPlochy->isChecked());
    EXPECT_FALSE(pom.HasVnorena_Fn());
    EXPECT_EQ(pom.FAGds, nullptr);
}

// The comparison run on another drawing ends the area input on the first: closing that drawing afterwards
// leaves nothing naming it, and a nested input on the other drawing touches none of it.
TEST_F(NyspaWindow, AComparisonOnAnotherDrawingEndsTheAreaInputOnTheFirst) {
    CreateMainPom();
    TMainPom& pom = MainPom();
    ReposPorts().VybFeat = [](auto&, auto&, auto&) { return true; };
    std::unique_ptr<TGdsPoly> other = Open(WriteBytes("q.QYD2", TwoSquaresDrawing()), otEdit);
    ASSERT_TRUE(other && other->Repos());
    other->Repos()->DbParc1R = G->Repos()->DbParc1R;
    W->Testuj(G.get(), 2);
    W->Show();
    QTest::mouseClick(W->TbPlochy, Qt::LeftButton);
    ASSERT_EQ(pom.FAGds, G.get());
    W->Testuj(other.get(), 2);
    ASSERT_TRUE(Messages.empty()) << Messages.front();
    EXPECT_FALSE(W->TbPlochy->isChecked());
    EXPECT_EQ(pom.FAGds, nullptr);
    EXPECT_FALSE(pom.HasVnorena_Fn());
    G.reset();
    pom.SetVnorena_Fn([](TEventRec&) { return true; }); // as closing a line in the other drawing
    pom.SetVnorena_Fn(nullptr);
    EXPECT_EQ(pom.FAGds, nullptr);
    W.reset();
}

// A run locks the commands but six (new window, zoom, point overview, point search, the object selections)
// until it is over, its error message too; then they are as they were.
TEST_F(NyspaWindow, ARunLocksTheCommandsButSixUntilItIsOver) {
    TFCmdLst& list = CreateCmdLst();
    const struct {
        TCmd Cmd;
        bool Before, During;
    } cases[] = {
        {TCmd::fnNoveOkno, true, true},   {TCmd::fnLupa1, false, true},    {TCmd::fnSezPrehBod, true, true},
        {TCmd::fnSezHledBod, true, true}, {TCmd::fnLyxVybObj, true, true}, {TCmd::fnUserSel, true, true},
        {TCmd::fnLyxPline, true, false},  {TCmd::fnOtevrit, true, false},
    };
    for (const auto& c : cases) {
        list.Fn(c.Cmd)->SetBuilt(true);
        list.Fn(c.Cmd)->SetEnabled(c.Before);
    }
    std::vector<bool> during;
    W->Message = [&](const std::string&) {
        for (const auto& c : cases)
            during.push_back(list.Fn(c.Cmd)->Enabled());
    };
    G->Repos()->DbParc1R.jmtb = "../x.dbf"; // the run ends in its message
    W->Testuj(G.get(), 2);
    ASSERT_EQ(during.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(during[i], cases[i].During) << CmdNo(cases[i].Cmd);
        EXPECT_EQ(list.Fn(cases[i].Cmd)->Enabled(), cases[i].Before) << CmdNo(cases[i].Cmd) << " afterwards";
    }
}

// The window of the program's registry, closed after its run or during it (in the run's message), is freed
// once the events are through; its drawing closed before then (at once or, held by the run, after it) leaves
// the window nothing of the drawing to free.
TEST_F(NyspaWindow, AClosedWindowKeepsNothingOfItsDrawingUntilItIsFreed) {
    for (const bool behem : {false, true}) {
        SCOPED_TRACE(behem ? "closed during the run" : "closed after the run");
        if (!G)
            G = Open(WriteBytes("p.QYD2", TwoSquaresDrawing()), otEdit);
        ASSERT_TRUE(G && G->Repos());
        G->Repos()->DbParc1R.jmdb = Folder;
        G->Repos()->DbParc1R.jmtb = behem ? "chybi.dbf" : "nyspa007.dbf"; // a missing table ends in a message
        TFNyspaComp* w = nullptr;
        ShellWindows().Register(TWinClass::TFNyspaComp, [&] {
            auto okno = std::make_unique<TFNyspaComp>();
            okno->Message = [&](const std::string&) {
                w->close();
                FreeGds(std::move(G));
            };
            w = okno.get();
            return okno;
        });
        WorkGdsPorts().Windows = &ShellWindows();
        G->NyspaCompare(2);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(G == nullptr, behem) << "the drawing is freed in the message";
        if (!behem) {
            ASSERT_NE(w->Beh(), nullptr);
            w->close();
            G.reset();
        }
        EXPECT_EQ(ShellWindows().Find(TWinClass::TFNyspaComp), nullptr);
        EXPECT_EQ(w->Beh(), nullptr) << "the run went with the close";
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

// The window closed and its drawing closed from the run's own pump (the user's close, a drawing closed
// meanwhile): the run goes on over the drawing it holds and keeps its work until it ends; then the window
// lets the run go, the drawing is freed only as the run returns, and the commands are back.
TEST_F(NyspaWindow, AWindowAndItsDrawingClosedFromTheRunsPumpWaitForTheRun) {
    TFCmdLst& list = CreateCmdLst();
    list.Fn(TCmd::fnOtevrit)->SetBuilt(true);
    list.Fn(TCmd::fnOtevrit)->SetEnabled(true);
    std::vector<std::string> kroky;
    struct TFreed : TFakeMainPom {
        explicit TFreed(std::vector<std::string>& kroky, TMainPomPort* zpet) : Kroky(kroky), Zpet(zpet) {
            BindMainPomPort(this);
        }
        ~TFreed() override { BindMainPomPort(Zpet); }
        void GdsFreed(TGdsPoly&) override { Kroky.push_back("drawing freed"); }
        std::vector<std::string>& Kroky;
        TMainPomPort* Zpet;
    } freed(kroky, Pom.get());
    struct : TProgressLabel {
        std::string Caption() const override { return {}; }
        void SetCaption(const std::string&) override {}
        void Repaint() override {}
    } label;
    struct : TProgressGauge {
        int32_t Progress() const override { return 0; }
        void SetProgress(int32_t) override {}
        bool Visible() const override { return false; }
        void SetVisible(bool) override {}
    } gauge;
    CreateProgressList(&label, &gauge);
    TFNyspaComp* w = nullptr;
    ShellWindows().Register(TWinClass::TFNyspaComp, [&] {
        auto okno = std::make_unique<TFNyspaComp>();
        okno->Message = [this](const std::string& m) { Messages.push_back(m); };
        w = okno.get();
        return okno;
    });
    WorkGdsPorts().Windows = &ShellWindows();
    platform::EventLoop().Pump = [&] {
        if (!G)
            return; // once: the first pump of the run
        kroky.push_back("pump");
        EXPECT_FALSE(list.Fn(TCmd::fnOtevrit)->Enabled()) << "locked during the run";
        w->close();
        FreeGds(std::move(G));
        EXPECT_NE(w->Beh(), nullptr) << "the run is kept while it works";
        kroky.push_back("pump over");
    };
    TGdsPoly* drawing = G.get();
    drawing->NyspaCompare(2);
    kroky.push_back("returned");
    platform::EventLoop().Pump = nullptr;
    FreeProgressList();
    EXPECT_EQ(kroky, (std::vector<std::string>{"pump", "pump over", "drawing freed", "returned"}));
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(Messages.empty()) << Messages.front();
    EXPECT_GT(w->Lb2Radky->count(), 0) << "the run went on to its end";
    EXPECT_EQ(w->Beh(), nullptr) << "the close let the run go";
    EXPECT_EQ(ShellWindows().Find(TWinClass::TFNyspaComp), nullptr);
    EXPECT_TRUE(list.Fn(TCmd::fnOtevrit)->Enabled()) << "the commands are back";
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

// A drawing closed while the save dialog of "Uložit" or "XLS" is up: nothing is written, nothing of it used.
TEST_F(NyspaWindow, ADrawingClosedWhileTheSaveDialogIsUpWritesNothing) {
    W->Testuj(G.get(), 2);
    ASSERT_TRUE(Messages.empty()) << Messages.front();
    const std::string file = Folder + "/pryc.txt";
    W->SaveFile = [&](const std::string&, const std::string&, const std::string&) {
        W->ReleaseGds(G.get()); // as the drawing's close tells the window
        return file;
    };
    for (const auto& click : {std::function<void()>([&] { W->TBulozClick(); }),
                              std::function<void()>([&] { W->TBItem2Click(); })}) {
        W->Testuj(G.get(), 2);
        click();
        EXPECT_FALSE(platform::FileExists(file));
        EXPECT_EQ(W->Beh(), nullptr);
    }
    EXPECT_TRUE(Messages.empty()) << Messages.front();
}

// A database that fails the reading (no parcel table) is reported in the window's words, the database's
// own after them.
TEST_F(NyspaWindow, ADatabaseErrorIsReportedInTheWindowsWords) {
    TSqliteLink link(Folder + "/prazdna.sqlite", platform::TDbConnection::TOpen::Create);
    G->Repos()->AdoLnk = &link;
    W->Testuj(G.get(), 2);
    G->Repos()->AdoLnk = nullptr;
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_EQ(Messages[0].rfind("Chyba při čtení databáze katastru: ", 0), 0u) << Messages[0];
    EXPECT_NE(Messages[0].find("PAR"), std::string::npos) << Messages[0];
}

// The numbers the areas take by the line kind: kind 1 passes a struck number ("-") by, kind 2 a framed one
// ("+"); kind 3 takes a framed number over a plain one and counts it alone, and passes a struck one by. An
// area of two numbers is listed with both; a number outside both squares is counted and listed whatever
// the kind.
TEST_F(NyspaWindow, TheAreasTakeTheirNumbersByTheAreaKind) {
    TAbstractRepos& r = *G->Repos();
    NumberAt(r, MakeNParCis(cf_Minus, 693936, zdp_KN, 0, 0, 0, 20, 2), r.TrObj->LP_DP({40, 40}));
    NumberAt(r, MakeNParCis(cf_Plus, 693936, zdp_KN, 0, 0, 0, 21, 2), r.TrObj->LP_DP({140, 40}));
    NumberAt(r, MakeNParCis(0, 693936, zdp_KN, 0, 0, 0, 30, 2), r.TrObj->LP_DP({350, 50}));
    const struct {
        int32_t Kind;
        std::vector<int32_t> Numbers;     // of the records, by the key
        std::vector<std::string> Several; // the numbers of the one area with several, none
    } cases[] = {
        {1, {12, 21}, {"KN 2 13", "KN 2 21"}}, // 20 struck: passed by
        {2, {13, 20}, {"KN 2 12", "KN 2 20"}}, // 21 framed: passed by; the last number counted is the area's
        {3, {12, 21}, {}},                     // 21 framed counts alone, 20 struck is passed by
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("area kind " + std::to_string(c.Kind));
        TNyspaBeh beh(r, 693936);
        beh.Vykres(c.Kind, false);
        std::vector<int32_t> numbers;
        for (const TNyspaRec_& g : beh.G)
            numbers.push_back(int32_t(g.ParCis));
        EXPECT_EQ(numbers, c.Numbers);
        const std::vector<std::string>& n = beh.Nalezy;
        ASSERT_EQ(n.size(), c.Several.empty() ? 4u : 5u);
        EXPECT_EQ(n[0], "Plochy bez parcelního čísla    : 0");
        EXPECT_EQ(n[1], c.Several.empty() ? "Plochy s více parcelními čísly : 0"
                                          : "Plochy s více parcelními čísly : 1");
        for (const std::string& number : c.Several)
            EXPECT_NE(n[2].find(number), std::string::npos) << n[2];
        EXPECT_EQ(n[n.size() - 2], "Parcelní čísla mimo parcely    : 1");
        EXPECT_NE(n.back().find("KN 2 30"), std::string::npos) << n.back();
    }
}

// Each state is numbered by its own register: beside the current squares (12 in the left one, only the PK
// number 43 in the right one) a square of the former-state boundary (mask 64) holds the PK number 40 and the
// KN number 41. Whatever the line kind, the current state gives 12 alone (the right square counts as one
// without a number, 41 as a number outside every current area), and only the former state's pass adds 40 —
// never 41.
TEST_F(NyspaWindow, EachStateIsNumberedByItsOwnRegister) {
    std::unique_ptr<TGdsPoly> q = Open(
        WriteBytes("pk.QYD2",
                   DrawingOf({CatalogueRecordOf({Feature(1, Fea_Line, "Hranice", 1, 0x0001),
                                                 Feature(2, Fea_Line, "Hranice PK", 1, 0x0040)}),
                              BoundaryLine({{100, 0}, {0, 0}, {0, 100}, {100, 100}}),
                              BoundaryLine({{100, 0}, {200, 0}, {200, 100}, {100, 100}}),
                              BoundaryLine({{100, 0}, {100, 100}}),
                              BoundaryLine({{300, 0}, {400, 0}, {400, 100}, {300, 100}, {300, 0}}, {}, 2)})),
        otEdit);
    ASSERT_TRUE(q && q->Repos());
    TAbstractRepos& r = *q->Repos();
    NumberAt(r, MakeNParCis(0, 693936, zdp_KN, 0, 0, 0, 12, 2), r.TrObj->LP_DP({50, 50}));
    NumberAt(r, MakeNParCis(0, 693936, zdp_PK, 0, 0, 0, 43, 2), r.TrObj->LP_DP({150, 50}));
    NumberAt(r, MakeNParCis(0, 693936, zdp_PK, 0, 0, 0, 40, 2), r.TrObj->LP_DP({350, 50}));
    NumberAt(r, MakeNParCis(0, 693936, zdp_KN, 0, 0, 0, 41, 2), r.TrObj->LP_DP({360, 60}));
    for (const int32_t kind : {1, 2, 3})
        for (const bool predchozi : {false, true}) {
            SCOPED_TRACE("line kind " + std::to_string(kind) + (predchozi ? " with the former state" : ""));
            TNyspaBeh beh(r, 693936);
            beh.Vykres(kind, predchozi);
            std::vector<std::pair<int32_t, int32_t>> records; // number, ZDP
            for (const TNyspaRec_& g : beh.G)
                records.emplace_back(int32_t(g.ParCis), int32_t(g.zdp));
            std::vector<std::pair<int32_t, int32_t>> expected{{12, zdp_KN}};
            if (predchozi)
                expected.emplace_back(40, zdp_PK);
            std::sort(records.begin(), records.end());
            EXPECT_EQ(records, expected);
            ASSERT_EQ(beh.Nalezy.size(), 4u);
            EXPECT_EQ(beh.Nalezy[0], "Plochy bez parcelního čísla    : 1")
                << "the right square: only a PK number";
            EXPECT_EQ(beh.Nalezy[2], "Parcelní čísla mimo parcely    : 1");
            EXPECT_NE(beh.Nalezy[3].find("KN 2 41"), std::string::npos) << beh.Nalezy[3];
        }
}

// The list "2 řádky" in its colours: the sum line "=" of a number on two areas yellow, the database's lines
// in the button face, a database placeholder (a parcel of the drawing only) red, a drawing placeholder (a
// parcel of the database only) lime, the drawing's own lines as the list draws them.
TEST_F(NyspaWindow, TheListShowsEachKindOfLineInItsColour) {
    std::unique_ptr<TGdsPoly> q =
        Open(WriteBytes("tri.QYD2",
                        DrawingOf({CatalogueRecordOf({Feature(1, Fea_Line, "Hranice", 1, 0x0001)}),
                                   BoundaryLine({{100, 0}, {0, 0}, {0, 100}, {100, 100}}),
                                   BoundaryLine({{100, 0}, {200, 0}, {200, 100}, {100, 100}}),
                                   BoundaryLine({{100, 0}, {100, 100}}),
                                   BoundaryLine({{300, 0}, {400, 0}, {400, 100}, {300, 100}, {300, 0}})})),
             otEdit);
    ASSERT_TRUE(q && q->Repos());
    TAbstractRepos& r = *q->Repos();
    NumberAt(r, MakeNParCis(0, 693936, zdp_KN, 0, 0, 0, 12, 2), r.TrObj->LP_DP({50, 50}));
    NumberAt(r, MakeNParCis(0, 693936, zdp_KN, 0, 0, 0, 12, 2), r.TrObj->LP_DP({150, 50}));
    NumberAt(r, MakeNParCis(0, 693936, zdp_KN, 0, 0, 0, 13, 2), r.TrObj->LP_DP({350, 50}));
    r.DbParc1R = G->Repos()->DbParc1R; // 12 and 14
    W->Testuj(q.get(), 2);
    ASSERT_TRUE(Messages.empty()) << Messages.front();
    const QColor tlacitko = W->palette().button().color();
    const QColor bez; // no background of its own
    const struct {
        char Typ;
        int32_t ParCis; // 0: a placeholder
        QColor Colour;
    } lines[] = {{'G', 12, bez}, {'G', 12, bez},    {'=', 12, Qt::yellow}, {'N', 12, tlacitko},
                 {'G', 13, bez}, {'N', 0, Qt::red}, {'G', 0, Qt::green},   {'N', 14, tlacitko}};
    const std::vector<TNyspaRec_>& merged = W->Beh()->Merged;
    ASSERT_EQ(merged.size(), std::size(lines));
    ASSERT_EQ(W->Lb2Radky->count(), int(std::size(lines)));
    for (size_t i = 0; i < std::size(lines); ++i) {
        const TNyspaRec_& m = merged[i];
        EXPECT_EQ(char(m.Typ), lines[i].Typ) << i;
        EXPECT_EQ(m.ParSkup0 == 0 ? 0 : int32_t(m.ParCis), lines[i].ParCis) << i;
        const QBrush b = W->Lb2Radky->item(int(i))->background();
        if (lines[i].Colour.isValid())
            EXPECT_EQ(b.color(), lines[i].Colour) << i << ": " << b.color().name().toStdString();
        else
            EXPECT_EQ(b.style(), Qt::NoBrush) << i;
    }
    W.reset(); // the window goes before its drawing
}

// The colouring dialog's OK is available only while the maximum is 0 or not below the minimum; the label
// height it sets is kept as "ErrVys" in tenths and read by the next window (4.0 without the key).
TEST_F(NyspaWindow, TheColouringDialogChecksItsRangeAndTheLabelHeightIsKept) {
    TFUNyspaViz d;
    const struct {
        int32_t Min, Max;
        bool Ok;
    } ranges[] = {{3, 0, true}, {3, 2, false}, {3, 3, true}, {0, 5, true}, {5, 4, false}, {0, 0, true}};
    for (const auto& c : ranges) {
        d.EdMin->setValue(c.Min);
        d.EdMax->setValue(c.Max);
        EXPECT_EQ(d.Buttons->button(QDialogButtonBox::Ok)->isEnabled(), c.Ok) << c.Min << " / " << c.Max;
    }

    struct TIni {
        explicit TIni(const std::string& name) { FilesCtx().CachedIniName = name; }
        ~TIni() { FilesCtx().CachedIniName.clear(); }
    } ini(Folder + "/tarvo.ini");
    EXPECT_DOUBLE_EQ(TFNyspaComp().FErrFilVyska(), 4.0) << "the default";
    W = std::make_unique<TFNyspaComp>();
    W->Message = [this](const std::string& m) { Messages.push_back(m); };
    W->Viz = [](TFUNyspaViz& v) {
        v.EdVyska->setValue(7.3);
        return true;
    };
    W->TbVizualizaceClick();
    EXPECT_DOUBLE_EQ(W->FErrFilVyska(), 7.3);
    W->show();
    W->hide(); // the window keeps its settings as it hides
    EXPECT_EQ(platform::TMemIniFile(Folder + "/tarvo.ini").ReadInteger("FNyspaComp\\", "ErrVys", 0), 73);
    EXPECT_DOUBLE_EQ(TFNyspaComp().FErrFilVyska(), 7.3);
    W->Viz = [](TFUNyspaViz& v) {
        v.EdVyska->setValue(1.0);
        return false; // cancelled
    };
    W->TbVizualizaceClick();
    EXPECT_DOUBLE_EQ(W->FErrFilVyska(), 7.3) << "a cancelled dialog changes nothing";
}

// The territories the database side reads: the one the numbers name, several as named, the drawing's own
// without numbers.
TEST_F(NyspaWindow, TheDatabaseSideReadsTheTerritoriesOfTheNumbers) {
    TAbstractRepos& r = *G->Repos();
    TNyspaBeh beh(r, 777);
    beh.Centroidy();
    EXPECT_EQ(beh.KuList, std::vector<int32_t>{693936});
    NumberAt(r, MakeNParCis(0, 600001, zdp_KN, 0, 0, 0, 5, 2), r.TrObj->LP_DP({500, 500}));
    beh.Centroidy();
    EXPECT_EQ(beh.KuList, (std::vector<int32_t>{600001, 693936}));
    std::unique_ptr<TGdsPoly> bez = Open(WriteBytes("bez.QYD2", TwoSquaresDrawing()), otEdit);
    ASSERT_TRUE(bez && bez->Repos());
    TNyspaBeh jen(*bez->Repos(), 777);
    jen.Centroidy();
    EXPECT_EQ(jen.KuList, std::vector<int32_t>{777});
}

// The area builder at work takes "Plochy" away (released, its area cleared) and gives it back; Esc closes the
// window as its close button does.
TEST_F(NyspaWindow, TheAreaBuilderTakesPlochyAwayAndEscCloses) {
    W->Show();
    {
        const QSignalBlocker quiet(W->TbPlochy); // down without starting the area input
        W->TbPlochy->setChecked(true);
    }
    W->LblPlocha->setText("1.0");
    W->SetPlosky(false);
    EXPECT_FALSE(W->TbPlochy->isChecked());
    EXPECT_FALSE(W->TbPlochy->isEnabled());
    EXPECT_TRUE(W->LblPlocha->text().isEmpty());
    W->SetPlosky(true);
    EXPECT_TRUE(W->TbPlochy->isEnabled());
    ASSERT_TRUE(W->isVisible());
    QTest::keyClick(W.get(), Qt::Key_Escape);
    EXPECT_FALSE(W->isVisible());
}

// A parcel table that the settings name outside the folder or with a separator is refused before any
// statement: the window says so and shows nothing.
TEST_F(NyspaWindow, AnUnsafeParcelTableNameIsRefused) {
    for (const char* name : {"../x.dbf", "a;b.dbf"}) {
        Messages.clear();
        G->Repos()->DbParc1R.jmtb = name;
        W->Testuj(G.get(), 2);
        ASSERT_EQ(Messages.size(), 1u) << name;
        EXPECT_EQ(Messages[0], std::string("Neplatná tabulka parcel: ") + name);
        EXPECT_EQ(W->Grid->rowCount(), 0);
    }
}

// A click in the map moves the grid to the parcel of the centroid picked, only on the grid page with
// "Nájezd z grafiky" checked and only for a centroid of this drawing.
TEST_F(NyspaWindow, AMapPickOfACentroidMovesTheGridToItsParcel) {
    W->Testuj(G.get(), 2);
    ASSERT_TRUE(Messages.empty()) << Messages.front();
    W->Show();
    const int r12 = RadekParcely(12), r13 = RadekParcely(13);
    ASSERT_GE(r12, 0);
    ASSERT_GE(r13, 0);
    TAbstractRepos& r = *G->Repos();
    int32_t line = 0;
    for (int32_t n = 1; n <= r.Count() && line == 0; ++n)
        if (r.GotoObj_(r.i_St, n) && r.i_St.ActObj->TypEl() == 115)
            line = n;
    ASSERT_GT(line, 0);
    const uint32_t own = G->GdsHandle();
    const struct {
        const char* what;
        uint32_t source;
        int32_t element; // 0: nothing near
        int page;
        bool najezd;
        int row;
    } cases[] = {
        {"a centroid of the drawing", own, El13, 1, true, r13},
        {"not checked", own, El13, 1, false, r12},
        {"the list page shown", own, El13, 0, true, r12},
        {"a boundary line", own, line, 1, true, r12},
        {"another drawing's element", own + 1, El13, 1, true, r12},
        {"nothing near", own, 0, 1, true, r12},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        W->Pages->setCurrentIndex(c.page);
        W->CbxNajed->setChecked(c.najezd);
        W->Grid->setCurrentCell(r12, 0);
        Nearest(c.source, c.element);
        TEventRec e;
        e.ev = GDM_MOUSEDOWN;
        e.evButton = platform::mbLeft;
        platform::MessageBus().SendToAllForms(GDM_VIEWEVENT, 0, &e);
        EXPECT_EQ(W->Grid->currentRow(), c.row);
    }
}

} // namespace
} // namespace tarvo::test

namespace tarvo::test {
namespace {

// The land-use symbols of three squares of 10 m against a dBASE table with land types: 10 prescribed "402"
// with "4.04" drawn, 11 "301" with none (its number near the upper edge), 12 "306" with "3.01" (its number
// turned by 0.5); 14 only in the table (and on a centroid whose number is a text), 15 a former-state parcel
// of the table.
class NyspaZnaky : public WorkGdsTest {
protected:
    void SetUp() override {
        WorkGdsTest::SetUp();
        platform::SetAnsiCodec(&Cp1250);
        // The user's lists: copies of the shipped ones, read by a fresh instance.
        FilesCtx().DataDir = Root.Dir("data") + "/";
        std::filesystem::copy(TARVO_VFKCISEL, Root.Dir("data/VfkCisel"));
        ResetDmLyx();
        ASSERT_FALSE(DmLyx().NeniPOZEMEK_VYUZITI());
        WorkGdsPorts().TYPPPD_LIST = [] { return DmLyx().TYPPPD_LIST(); };
        auto fonts = std::make_unique<TFakeFontLib>(); // number frames of a fixed metric
        Fonts = fonts.get();
        SetGdsFontLib(std::move(fonts));
        const TBuf drawing = DrawingOf(
            {CatalogueRecordOf(
                 {Feature(1, Fea_Line, "Hranice", 1, 0x0001), Feature(2, Fea_Point, "3.01", 0, 301, 6),
                  Feature(3, Fea_Point, "3.06", 0, 306, 6), Feature(4, Fea_Point, "4.02", 0, 402, 8),
                  Feature(5, Fea_Point, "4.04 SPI", 0, 404, 8)}),
             BoundaryLine({{1000, 0}, {0, 0}, {0, 1000}, {1000, 1000}}), BoundaryLine({{1000, 0}, {2000, 0}}),
             BoundaryLine({{1000, 1000}, {2000, 1000}}),
             BoundaryLine({{2000, 0}, {3000, 0}, {3000, 1000}, {2000, 1000}}),
             BoundaryLine({{1000, 0}, {1000, 1000}}), BoundaryLine({{2000, 0}, {2000, 1000}})});
        G = Open(WriteBytes("z.QYD2", drawing), otEdit);
        ASSERT_TRUE(G && G->Repos());
        TAbstractRepos& r = *G->Repos();
        Centroidy[10] = Number(10, {500, 500}, 0);
        Centroidy[11] = Number(11, {1500, 850}, 0);
        Centroidy[12] = Number(12, {2500, 500}, 0.5);
        NumberAt(r, MakeNParCis(cf_Text, 693936, zdp_KN, 0, 0, 0, 14, 2), r.TrObj->LP_DP({5000, 5000}));
        Symbol(5, r.TrObj->LP_DP({200, 200}));
        Symbol(2, r.TrObj->LP_DP({2200, 200}));
        const std::string folder = platform::ExtractFileDir(G->SourceName());
        platform::TDbfWriter w({{"KATUZE", 'N', 6, 0},
                                {"PARSKUP", 'N', 2, 0},
                                {"PARCIS", 'N', 5, 0},
                                {"PARPOD", 'N', 3, 0},
                                {"VYMERA", 'N', 9, 0},
                                {"DRUHPOZ", 'N', 2, 0},
                                {"NEMVYUZ", 'N', 2, 0}},
                               0xC8);
        for (const auto& row : std::vector<std::vector<const char*>>{{"2", "10", "0", "100", "13"},
                                                                     {"2", "11", "0", "100", "2"},
                                                                     {"2", "12", "0", "100", "7"},
                                                                     {"2", "14", "0", "100", "7"},
                                                                     {"3", "15", "0", "100", "2"}}) {
            w.Append();
            w.SetString(0, "693936");
            for (size_t i = 0; i < row.size(); ++i)
                w.SetString(int32_t(i + 1), row[i]);
            w.SetString(6, "0");
        }
        w.SaveToFile(folder + "/nyspa007.dbf");
        r.DbParc1R.jmdb = folder;
        r.DbParc1R.jmtb = "nyspa007.dbf";
        W = std::make_unique<TFNyspaComp>();
        W->Message = [this](const std::string& m) { Messages.push_back(m); };
    }
    void TearDown() override {
        W.reset();
        G.reset();
        ResetDmLyx();
        SetGdsFontLib(nullptr);
        FilesCtx().DataDir.clear();
        platform::SetAnsiCodec(nullptr);
        WorkGdsTest::TearDown();
    }
    // The centroid of a land parcel's number at the point (centimetres), its lettering turned by rot.
    int32_t Number(int32_t pc, const TLPoint& at, double rot) {
        TAbstractRepos& r = *G->Repos();
        return NumberAt(r, MakeNParCis(0, 693936, zdp_KN, 0, 0, 0, pc, 2), r.TrObj->LP_DP(at), rot);
    }
    void Symbol(uint16_t feature, const TDPoint& at) {
        TElemObj el(G->Repos(), Full(113));
        el.LoadFromPel(SymbolRecord113());
        el.SetIdfEl(feature);
        el.SetXYD(at);
        el.ComputeLimits();
        Puvodni.push_back(G->Repos()->AddObj(el));
    }
    // The symbols the drawing gained: feature, position, rotation.
    struct TNova {
        TDPoint P; // first: the point is packed
        double Rot;
        uint16_t Idf;
    };
    std::vector<TNova> Nove() {
        TAbstractRepos& r = *G->Repos();
        std::vector<TNova> out;
        for (int32_t n = 1; n <= r.Count(); ++n)
            if (r.GotoObj_(r.i_St, n) && TypeCode(r.i_St.ActObj->TypEl()) == 113 &&
                std::find(Puvodni.begin(), Puvodni.end(), n) == Puvodni.end())
                out.push_back({r.i_St.ActObj->XYD(), r.i_St.ActObj->Rotat(), r.i_St.ActObj->IdfEl()});
        return out;
    }
    // A number's point and the middle of the upper side of its frame, as the centroid lays it out.
    std::pair<TDPoint, TDPoint> Cislo(int32_t pc) {
        TAbstractRepos& r = *G->Repos();
        EXPECT_TRUE(r.GotoElInd(Centroidy[pc], r.i_St));
        TElemObj& el = *r.i_St.ActObj;
        el.CentrToMem(el.wd, 0, 0, el.wd.ATxMerKoef);
        const TRectRam& ram = el.wd.txrhm;
        return {el.XYD(), {(ram[2].X + ram[4].X) / 2, (ram[2].Y + ram[4].Y) / 2}};
    }
    // At the point to the stored centimetre.
    static void ExpectAt(const TNova& s, const TDPoint& p) {
        const double x = s.P.X, y = s.P.Y, px = p.X, py = p.Y;
        EXPECT_NEAR(x, px, 0.0051);
        EXPECT_NEAR(y, py, 0.0051);
    }
    TAnsiCodePageCodec Cp1250;
    std::unique_ptr<TGdsPoly> G;
    std::unique_ptr<TFNyspaComp> W;
    std::vector<std::string> Messages;
    std::map<int32_t, int32_t> Centroidy;
    std::vector<int32_t> Puvodni;
    TFakeFontLib* Fonts = nullptr;
};

TEST_F(NyspaZnaky, TheTestListsTheParcelsWhoseSymbolOrAreaDiffers) {
    W->TestZnKultzKN(G.get(), 2, 0);
    ASSERT_TRUE(Messages.empty()) << Messages.front();
    const platform::TDataSet& t = W->TabulkaZnacek();
    std::vector<std::vector<std::string>> rows;
    for (int32_t row = 0; row < t.RecordCount(); ++row) {
        std::vector<std::string> cells;
        for (const char* f : {"Typ", "ParCis", "ZnD", "ZnG"}) {
            const platform::TFieldValue& v = t.Value(row, t.FieldByName(f));
            cells.push_back(std::holds_alternative<int32_t>(v)       ? std::to_string(std::get<int32_t>(v))
                            : std::holds_alternative<std::string>(v) ? std::get<std::string>(v)
                                                                     : "");
        }
        rows.push_back(cells);
    }
    // 10 (402 with 404 drawn) and 11 (301, role 0) are no difference; 15 is a former-state parcel.
    EXPECT_EQ(rows,
              (std::vector<std::vector<std::string>>{{"2", "14", "3.06", ""}, {"3", "12", "3.06", "3.01"}}));
    EXPECT_EQ(W->Grid->rowCount(), 2);
    EXPECT_FALSE(W->TbRestart->isVisible());
    EXPECT_EQ(W->Lb2Radky->count(), 0);

    // "XLS" proposes the test's own workbook name and writes the grid's rows under its headers.
    std::string proposed;
    const std::string file = platform::ExtractFileDir(G->SourceName()) + "/znk.xlsx";
    W->SaveFile = [&](const std::string&, const std::string& name, const std::string&) {
        proposed = name;
        return file;
    };
    W->TBItem2Click();
    ASSERT_TRUE(Messages.empty()) << Messages.front();
    EXPECT_EQ(proposed,
              platform::ChangeFileExt(platform::ExtractFileName(G->SourceName()), "") + "_Test_ZNK.xlsx");
    if (!platform::FileExists("/usr/bin/python3") ||
        RunTool("/usr/bin/python3 -c \"import openpyxl; print('ok')\" 2>/dev/null") != "ok\n")
        GTEST_SKIP() << "no python3-openpyxl to read the workbook back";
    const std::string book = RunTool("/usr/bin/python3 -c \"import openpyxl,sys; "
                                     "b=openpyxl.load_workbook(sys.argv[1]); print(b.sheetnames); "
                                     "[print('\\t'.join('' if c is None else str(c) for c in r)) for r in "
                                     "b['KN'].iter_rows(values_only=True)]\" " +
                                     file);
    std::istringstream in(book);
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line, "['KN']");
    // A number as the grid shows it to its decimals ("100.00"), a text as it stands.
    const auto same = [](const std::string& shown, const std::string& kept) {
        char *end1 = nullptr, *end2 = nullptr;
        const double a = std::strtod(shown.c_str(), &end1), b = std::strtod(kept.c_str(), &end2);
        return shown.empty() || *end1 || kept.empty() || *end2 ? shown == kept : std::fabs(a - b) < 0.005;
    };
    int row = -1;
    for (; std::getline(in, line); ++row) {
        ASSERT_LT(row, W->Grid->rowCount()) << line;
        std::vector<std::string> cells;
        for (size_t from = 0, tab = 0; tab != std::string::npos; from = tab + 1)
            cells.push_back(line.substr(from, (tab = line.find('\t', from)) - from));
        ASSERT_EQ(int(cells.size()), W->Grid->columnCount()) << line;
        for (int c = 0; c < W->Grid->columnCount(); ++c) {
            const QTableWidgetItem* item = row < 0 ? W->Grid->horizontalHeaderItem(c) : W->Grid->item(row, c);
            EXPECT_PRED2(same, item->text().toStdString(), cells[size_t(c)])
                << "row " << row << " column " << c;
        }
    }
    EXPECT_EQ(row, W->Grid->rowCount()) << "the headers and a row per grid row";
}

// Typing in the symbol test's filter bar shows the matching rows; the colouring it posts has no
// comparison to colour there and must not throw out of the message handler.
TEST_F(NyspaZnaky, TypingInTheSymbolTestsFilterColoursNothing) {
    W->TestZnKultzKN(G.get(), 2, 0);
    ASSERT_TRUE(Messages.empty()) << Messages.front();
    auto* e = W->findChild<QLineEdit*>(QString("Filtr%1").arg(W->TabulkaZnacek().FieldByName("ParCis")));
    ASSERT_TRUE(e);
    e->setText("12");
    emit e->textEdited("12");
    EXPECT_NO_THROW(platform::MessageBus().processPendingMessages());
    EXPECT_FALSE(W->CBxZobraz->isEnabled());
    EXPECT_EQ(W->LblPocet->text(), "1");
    W->TbVyberVeQYDClick();
    EXPECT_EQ(G->Repos()->SelObjCount(), 0) << "no comparison rows to select";
}

TEST_F(NyspaZnaky, SymbolsArePlacedAtTheCentroidsByTheRole) {
    EXPECT_EQ(W->ZNkultzKN(G.get(), -1), 2) << "no 301 with role -1";
    EXPECT_TRUE(Messages.empty()) << Messages.front();
    std::vector<uint16_t> idfs;
    for (const TNova& s : Nove())
        idfs.push_back(s.Idf);
    EXPECT_EQ(idfs, (std::vector<uint16_t>{4, 3})) << "402 at 10, 306 at 12; none for the text number 14";

    EXPECT_EQ(W->ZNkultzKN(G.get(), 0), 3);
    const std::vector<TNova> nove = Nove();
    ASSERT_EQ(nove.size(), 5u);
    EXPECT_EQ(nove[3].Idf, 2) << "301 at 11";
    // 2 m above the number (X grows southwards), at the height of its frame's upper side; unturned.
    const auto [p, hrana] = Cislo(11);
    ExpectAt(nove[3], {p.X - 2.0, hrana.Y});
    EXPECT_EQ(nove[3].Rot, 0);
}

TEST_F(NyspaZnaky, SymbolsAreAddedBesideTheNumbersWhoseSymbolDiffers) {
    EXPECT_EQ(W->ZNkultzKN_N(G.get(), 6), 0) << "role 6: only 319 and 402 count";
    EXPECT_EQ(W->ZNkultzKN_N(G.get(), -1), 2) << "11 (301, none drawn) and 12 (306 against 301)";
    ASSERT_TRUE(Messages.empty()) << Messages.front();
    const std::vector<TNova> nove = Nove();
    ASSERT_EQ(nove.size(), 2u);
    // 11 unturned, against its lettering (π): 2 m from its frame's upper side leaves the square, half way
    // not.
    EXPECT_EQ(nove[0].Idf, 2);
    const TDPoint h11 = Cislo(11).second;
    ExpectAt(nove[0], {h11.X - 1.0, h11.Y});
    EXPECT_EQ(nove[0].Rot, 0);
    // 12 turned by 0.5: 2 m along π - 0.5, inside, and turned as its number.
    EXPECT_EQ(nove[1].Idf, 3);
    const TDPoint h12 = Cislo(12).second;
    ExpectAt(nove[1], {h12.X + 2.0 * std::cos(std::numbers::pi - 0.5),
                       h12.Y + 2.0 * std::sin(std::numbers::pi - 0.5)});
    EXPECT_NEAR(nove[1].Rot, 0.5, 1e-6);
}

// A symbol with a frame keeps 0.8 from the number beyond its frame's near edge: a square frame of half side
// 5 takes 12's symbol out of the square, half way not; 11's leaves it both ways and goes on its number.
TEST_F(NyspaZnaky, AFramedSymbolKeepsItsDistanceBeyondItsFrame) {
    ReposPorts().JmenoZnackyDleKodu = [](uint16_t) { return std::string("Z"); };
    Fonts->Symbols = {"", "Z"};
    EXPECT_EQ(W->ZNkultzKN_N(G.get(), -1), 2);
    const std::vector<TNova> nove = Nove();
    ASSERT_EQ(nove.size(), 2u);
    ExpectAt(nove[0], Cislo(11).first);
    const double a = std::numbers::pi - 0.5, d = 0.8 + 5 * (std::fabs(std::cos(a)) + std::fabs(std::sin(a)));
    const TDPoint h12 = Cislo(12).second;
    ExpectAt(nove[1], {h12.X + d / 2 * std::cos(a), h12.Y + d / 2 * std::sin(a)});
}

// An oblong frame turned with its symbol is measured along the number's side: 0.8 beyond its half length
// there (8), whatever its width across; 12's symbol then leaves the square, half way not.
TEST_F(NyspaZnaky, AnOblongFrameIsMeasuredAlongTheNumbersSide) {
    ReposPorts().JmenoZnackyDleKodu = [](uint16_t) { return std::string("Z"); };
    Fonts->Symbols = {"", "Z"};
    Fonts->SymbolHalf = {8, 2};
    EXPECT_EQ(W->ZNkultzKN_N(G.get(), -1), 2);
    const std::vector<TNova> nove = Nove();
    ASSERT_EQ(nove.size(), 2u);
    const double a = std::numbers::pi - 0.5, d = 0.8 + 8;
    const TDPoint h12 = Cislo(12).second;
    ExpectAt(nove[1], {h12.X + d / 2 * std::cos(a), h12.Y + d / 2 * std::sin(a)});
    EXPECT_NEAR(nove[1].Rot, 0.5, 1e-6);
}

} // namespace
} // namespace tarvo::test
