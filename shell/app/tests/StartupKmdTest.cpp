// The map-change windows in the running program, on the drawing the program makes of the outside VFK
// sample (its list has 15-digit point numbers) with no other drawing open.
#include "geomplan/qt/KmdNaZme.h"
#include "geomplan/qt/KmdPrZme.h"
#include "geomplan/qt/MerToBodVFK.h"
#include "geomplan/qt/TrObrKMD.h"

#include "appearance/qt/SelGds.h"       // TFSelGds
#include "cadastre/db/tests/KnTestDb.h" // ExportVseDb
#include "display/DGBroker.h"           // TEventRec
#include "display/DGBroker_Blizke.h"    // TBlizkeGds
#include "display/DgContext.h"          // Disp
#include "geomplan/qt/KmdParam.h"
#include "platform/Format.h"
#include "platform/Sound.h"
#include "platform/Utf8.h"
#include "pointlists/DGdsSez1.h"            // TGdsSez0
#include "platform/testsupport/TestFiles.h" // RunTool
#include "pointlists/SezObj0.h"
#include "shell/DMainPom.h"
#include "shell/ShellContext.h" // CmdLst
#include "shell/ShellWindows.h"
#include "shell/UActLst.h"
#include "shell/app/UActLst_Qt.h"
#include "shell/app/tests/StartupFixture.h"
#include "shell/app/tests/StartupSample.h"
#include "store/DWorkObj_Repos.h"
#include "store/tests/CatalogueBuilder.h"
#include "transform/DatKlice_L.h"
#include "workdrawing/DWorkGds_Msg.h"  // GDM_QYDOPENED
#include "workdrawing/DWorkGds_Near.h" // AllElemTypes

#include <QButtonGroup>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <regex>

namespace tarvo::test {
namespace {

struct TSobr {
    std::string Cislo; // the list's 15-digit form: area, plan, number
    double Y = 0, X = 0;
};

// Why a test over the sample cannot run here (its outside data, GDAL's ogrinfo when it needs it); none
// when it can.
const char* BezVzorku(bool ogr) {
    if (ExportVseDb().empty())
        return "no outside test data";
    if (ogr && std::system("command -v ogrinfo >/dev/null 2>&1") != 0)
        return "no gdal-bin";
    return nullptr;
}

// A copy of the sample's work database in dir: the drawing and its list are made beside it.
std::string KopieDbVzorku(const std::string& dir) {
    const std::string db = dir + "/Export_vse.sqlite";
    std::filesystem::copy_file(ExportVseDb(), db);
    return db;
}

// Points of the area 693936 as GDAL's VFK driver reads them from the sample's SOBR block.
std::vector<TSobr> SobrOgr(const std::string& dir, int n = 2) {
    const std::string vfk = std::filesystem::path(ExportVseDb()).parent_path().string() + "/Export_vse.vfk";
    const std::string out =
        RunTool("OGR_VFK_DB_NAME='" + dir + "/ogr.db' ogrinfo -ro -q -geom=NO '" + vfk +
                "' -sql \"SELECT CISLO_ZPMZ, CISLO_BODU, SOURADNICE_Y, SOURADNICE_X FROM SOBR "
                "WHERE KATUZE_KOD=693936 LIMIT " +
                std::to_string(n) + "\" 2>/dev/null");
    const std::regex feature(R"(CISLO_ZPMZ \(Integer\) = (\d+)\s+CISLO_BODU \(Integer64\) = (\d+)\s+)"
                             R"(SOURADNICE_Y \(Real\) = ([\d.]+)\s+SOURADNICE_X \(Real\) = ([\d.]+))");
    std::vector<TSobr> v;
    for (auto it = std::sregex_iterator(out.begin(), out.end(), feature); it != std::sregex_iterator(); ++it)
        v.push_back({platform::Format("693936%5.5d%4.4d", {std::stoi((*it)[1]), std::stoi((*it)[2])}),
                     std::stod((*it)[3]), std::stod((*it)[4])});
    return v;
}

bool Stejne(const TEBits& a, const TEBits& b) {
    bool same = a.Size() == b.Size();
    for (int32_t i = 0; same && i < a.Size(); ++i)
        same = a.GetBit(i) == b.GetBit(i);
    return same;
}

void Zadej(QLineEdit& e, const std::string& text) {
    e.clear();
    QTest::keyClicks(&e, QString::fromStdString(text));
    QTest::keyClick(&e, Qt::Key_Return);
}

// Point n of group 1230-5 with its image, its position (none: UndefDPoint), status and attribute.
TDSezRec_2 BodSkupiny(uint16_t n, const TDPoint& xy, const TDPoint& pol = UndefDPoint, uint16_t stat = bsXY,
                      uint8_t atr = 0) {
    TDSezRec_2 b;
    InitBodrs(b);
    b.CbN.SetC12(MakeCisloBoduM2(-1, 1230, 5, n, 0));
    b.XY = xy;
    b.XYpol = pol;
    b.KK = {3, 3};
    b.BStatS = stat;
    b.BStatS1 = JeDefBod(pol) ? bs1Pol : 0;
    b.atrN = atr;
    return b;
}

// The lines the protocol pane gets while it lives.
class TZachytProtokolu {
public:
    explicit TZachytProtokolu(std::vector<std::string>& lines) : FPuvodni(MainPom().DoAddPrn) {
        MainPom().DoAddPrn = [&lines, prn = FPuvodni](bool crlf, const std::string& text) {
            lines.push_back(text);
            if (prn)
                prn(crlf, text);
        };
    }
    ~TZachytProtokolu() { MainPom().DoAddPrn = FPuvodni; }

private:
    std::function<void(bool, const std::string&)> FPuvodni;
};

// Command 136 with only the work drawing open: both sides are its list, no chooser; S-JTSK code 5 gives
// the limit 1.00, Gusterberg 2.00; the fields take 15 digits; a pair typed by number shows the distance of
// the two points' SOBR coordinates; a second save of the pair changes only its identical flag; "Protokol"
// writes the protocol and closes the window, which gives back the enabled commands and ends the command.
TEST_F(StartupTest, TheAssignmentOfAMapChangePairsTypedPointsOfTheSample) {
    if (const char* proc = BezVzorku(true))
        GTEST_SKIP() << proc;
    const std::vector<TSobr> sobr = SobrOgr(Home.Dir("ogr"));
    const std::string db = KopieDbVzorku(Home.Dir("kmd"));
    ASSERT_EQ(sobr.size(), 2u);
    const double d = std::hypot(sobr[0].Y - sobr[1].Y, sobr[0].X - sobr[1].X);
    TNotesCommand chosen;
    bool noChooser = false, locked = false, restored = false, ended = false, restoredAgain = false;
    std::string mezni, mezniGusterberg, typed, odch, row, rowAgain;
    int rows = -1, rowsAgain = -1;
    int32_t desMist = 2;
    std::vector<std::string> protokol;
    const int rc = Run([&](TMainForm& main) {
        TGdsPoly& g = SampleDrawing(db);
        desMist = g.Repos()->XSezObj->DesMist;
        TFCmdLst& table = CmdLst();
        main.UpdateMenuItems();
        const std::unique_ptr<TEBits> before = table.GetEnabledFn();
        chosen = ChooseNotesCommand(main, TCmd::fnLyxKmdPrZme, TWinClass::TFKmdPrZme);
        auto* w = ShellWindows().Find<TFKmdPrZme>(TWinClass::TFKmdPrZme);
        if (!w)
            return CloseLater(main);
        locked = table.AllFnDisabled && table.Fn(36)->Enabled() && table.Fn(76)->Enabled() &&
                 table.Fn(3)->Enabled() && table.Fn(24)->Enabled() &&
                 !table.Fn(TCmd::fnLyxDelElem)->Enabled();
        w->Param->Button1->click();
        noChooser = !QApplication::activeModalWidget() && w->Pages->currentWidget() == w->Prirazeni;
        mezni = w->StMezni->text().toStdString();
        QTest::keyClicks(w->oeCisBod1, "1234567890123456");
        typed = w->oeCisBod1->text().toStdString();
        Zadej(*w->oeCisBod1, sobr[0].Cislo);
        Zadej(*w->oeCisBod2, sobr[1].Cislo);
        WaitFor([w] { return w->Button2->isEnabled(); }, 5000);
        odch = w->stOdch->text().toStdString();
        w->Button2->click();
        rows = w->VListBox1->count();
        if (rows > 0)
            row = w->VListBox1->item(0)->text().toStdString();
        Zadej(*w->oeCisBod1, sobr[0].Cislo);
        Zadej(*w->oeCisBod2, sobr[1].Cislo);
        WaitFor([w] { return w->Button2->isEnabled(); }, 5000);
        w->CbxIdent->setChecked(true);
        w->Button2->click();
        rowsAgain = w->VListBox1->count();
        if (rowsAgain > 0)
            rowAgain = w->VListBox1->item(0)->text().toStdString();
        std::optional<TZachytProtokolu> zachyt(std::in_place, protokol);
        w->Button3->click();
        zachyt.reset();
        ended =
            WaitFor([] { return !ShellWindows().Find(TWinClass::TFKmdPrZme) && MainPom().Cmd == 0; }, 5000);
        restored = Stejne(*before, *table.GetEnabledFn());

        // Again with Gusterberg: the limit of code 8 whatever the scale; closed by the user.
        main.UpdateMenuItems();
        ChooseNotesCommand(main, TCmd::fnLyxKmdPrZme, TWinClass::TFKmdPrZme);
        if (auto* w2 = ShellWindows().Find<TFKmdPrZme>(TWinClass::TFKmdPrZme)) {
            w2->Param->Soustava(0);
            w2->Param->cbxMer->setCurrentIndex(0);
            w2->Param->Button1->click();
            mezniGusterberg = w2->StMezni->text().toStdString();
            w2->close();
        }
        WaitFor([] { return !ShellWindows().Find(TWinClass::TFKmdPrZme); }, 5000);
        restoredAgain = Stejne(*before, *table.GetEnabledFn());
        Dialogs.Answers.push_back(mrYes);
        CloseLater(main);
    });
    EXPECT_EQ(rc, 0);
    EXPECT_TRUE(chosen.Enabled);
    EXPECT_TRUE(chosen.InMenu);
    EXPECT_TRUE(chosen.Shown);
    EXPECT_TRUE(locked) << "only the overview, the search, a new window and the magnifier";
    EXPECT_TRUE(noChooser);
    EXPECT_EQ(mezni, "1.00");
    EXPECT_EQ(typed, "123456789012345") << "15 digits";
    const std::string dist = platform::Format("%0.*f", {desMist, d});
    EXPECT_EQ(odch, dist);
    EXPECT_EQ(rows, 1);
    const std::string rowText = sobr[0].Cislo + " " + sobr[1].Cislo + "  %s " +
                                platform::Format("%10.*f %6.*f", {desMist, d, desMist, 1.0});
    EXPECT_EQ(row, platform::Format(rowText, {"      "}));
    EXPECT_EQ(rowsAgain, 1) << "the same pair keeps its row";
    EXPECT_EQ(rowAgain, platform::Format(rowText, {"Ident."}));
    const std::string dashes(72, '-');
    const std::vector<std::string> expected = {
        " ",
        "Zobrazovací soustava  Původ KM-D                     Kód char. kvality",
        "S-JTSK" + std::string(16, ' ') + std::string(34, ' ') + "      5",
        " ",
        "                        1. Přiřazení změny",
        dashes,
        "Číslo bodu    Číslo bodu    Identický    Odchylka        Mezní",
        "v databázi     v náčrtu        bod     při přiřazení    odchylka",
        dashes,
        "",
        platform::Format("%12s %12s       * %13.*f %14.*f",
                         {sobr[0].Cislo, sobr[1].Cislo, desMist, d, desMist, 1.0}),
        dashes};
    EXPECT_EQ(protokol, expected);
    EXPECT_TRUE(ended) << "the window closed and its command ended";
    EXPECT_TRUE(restored);
    EXPECT_EQ(mezniGusterberg, "2.00");
    EXPECT_TRUE(restoredAgain);
}

// A view shows a world point inside its canvas.
bool Ukazuje(const TGDView& v, const TDPoint& p) {
    const TDPoint q = TransformDP(v.WorldToCan, p);
    const TDRect c = v.DClipRect();
    return q.X >= c.X1 && q.X <= c.X2 && q.Y >= c.Y1 && q.Y <= c.Y2;
}

// With two map windows a click on the database field marks its point in the first window and a click on
// the sketch field its point in the second, the other window left where it was; a row of the list marks
// its database point in both.
TEST_F(StartupTest, TheAssignmentOfAMapChangeMarksEachSideInItsOwnMapWindow) {
    if (const char* proc = BezVzorku(true))
        GTEST_SKIP() << proc;
    const std::vector<TSobr> sobr = SobrOgr(Home.Dir("ogr"));
    ASSERT_EQ(sobr.size(), 2u);
    const std::string db = KopieDbVzorku(Home.Dir("kmd"));
    TDPoint bodS, bodN;
    bool two = false, awayAtStart = false;
    bool dbFirst = false, dbSecond = true, sketchFirst = false, sketchSecond = false, rowFirst = false,
         rowSecond = false;
    const int rc = Run([&](TMainForm& main) {
        SampleDrawing(db);
        main.Actions().Fn(TCmd::fnNoveOkno)->trigger();
        two = WaitFor([&] { return main.MapWindows().size() == 2; }, 5000) && MainPom().PocetGrOken() >= 2;
        main.UpdateMenuItems();
        ChooseNotesCommand(main, TCmd::fnLyxKmdPrZme, TWinClass::TFKmdPrZme);
        auto* w = ShellWindows().Find<TFKmdPrZme>(TWinClass::TFKmdPrZme);
        if (!two || !w)
            return CloseLater(main);
        TGDView& first = *main.MapWindows()[0]->GDV();
        TGDView& second = *main.MapWindows()[1]->GDV();
        WaitFor([&] { return first.DClipRect().X2 > 0 && second.DClipRect().X2 > 0; }, 5000);
        const auto away = [&] {
            for (TGDView* v : {&first, &second})
                v->SubView({bodS.X + 5000, bodS.Y + 5000, bodS.X + 5100, bodS.Y + 5100});
            platform::MessageBus().processPendingMessages();
        };
        w->Param->Button1->click();
        Zadej(*w->oeCisBod1, sobr[0].Cislo);
        Zadej(*w->oeCisBod2, sobr[1].Cislo);
        if (!WaitFor([w] { return w->Button2->isEnabled(); }, 5000))
            return CloseLater(main);
        bodS = w->Pary()->Rec().BoS;
        bodN = w->Pary()->Rec().BoN;
        away();
        awayAtStart = !Ukazuje(first, bodS) && !Ukazuje(second, bodS) && !Ukazuje(second, bodN);
        QTest::mouseClick(w->oeCisBod1, Qt::LeftButton);
        dbFirst = Ukazuje(first, bodS);
        dbSecond = Ukazuje(second, bodS);
        away();
        QTest::mouseClick(w->oeCisBod2, Qt::LeftButton);
        sketchFirst = Ukazuje(first, bodN);
        sketchSecond = Ukazuje(second, bodN);
        w->Button2->click();
        away();
        QTest::mouseClick(w->VListBox1->viewport(), Qt::LeftButton, {},
                          w->VListBox1->visualItemRect(w->VListBox1->item(0)).center());
        rowFirst = Ukazuje(first, bodS);
        rowSecond = Ukazuje(second, bodS);
        w->close();
        WaitFor([] { return !ShellWindows().Find(TWinClass::TFKmdPrZme); }, 5000);
        Dialogs.Answers.push_back(mrYes);
        CloseLater(main);
    });
    EXPECT_EQ(rc, 0);
    ASSERT_TRUE(two);
    EXPECT_TRUE(awayAtStart);
    EXPECT_TRUE(dbFirst) << "the database point in the first window";
    EXPECT_FALSE(dbSecond) << "the second window stays";
    EXPECT_FALSE(sketchFirst) << "the first window stays";
    EXPECT_TRUE(sketchSecond) << "the sketch point in the second window";
    EXPECT_TRUE(rowFirst && rowSecond) << "a row's point in every window";
}

// F1 in either map-change window asks for the window's own topic, whichever field has the focus; no help
// system answers it, the request of context 10 is swallowed.
TEST_F(StartupTest, TheMapChangeWindowsSwallowTheHelpRequestOfContext10) {
    if (const char* proc = BezVzorku(false))
        GTEST_SKIP() << proc;
    const std::string db = KopieDbVzorku(Home.Dir("kmd"));
    struct TOkno {
        TCmd Cmd;
        TWinClass Trida;
        int32_t Kontext;
        bool Shown = false, F1 = false, Swallowed = false, Answered = true;
    };
    TOkno okna[] = {{TCmd::fnLyxKmdPrZme, TWinClass::TFKmdPrZme, 754},
                    {TCmd::fnLyxKmdNaZme, TWinClass::TFKmdNaZme, 755}};
    const auto zkus = [](auto& w, QWidget& pole, TOkno& o) {
        o.Shown = w.HelpContext() == o.Kontext;
        QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
        f1.ignore();
        QApplication::sendEvent(&pole, &f1);
        o.F1 = f1.isAccepted();
        o.Swallowed = w.HelpRequest(10);
        o.Answered = w.HelpRequest(w.HelpContext());
        w.close();
    };
    const int rc = Run([&](TMainForm& main) {
        SampleDrawing(db);
        for (TOkno& o : okna) {
            main.UpdateMenuItems();
            ChooseNotesCommand(main, o.Cmd, o.Trida);
            if (auto* w = ShellWindows().Find<TFKmdPrZme>(TWinClass::TFKmdPrZme))
                zkus(*w, *w->oeCisBod1, o);
            else if (auto* n = ShellWindows().Find<TFKmdNaZme>(TWinClass::TFKmdNaZme))
                zkus(*n, *n->Pole[5], o);
            WaitFor([&o] { return !ShellWindows().Find(o.Trida) && MainPom().Cmd == 0; }, 5000);
        }
        Dialogs.Answers.push_back(mrYes);
        CloseLater(main);
    });
    EXPECT_EQ(rc, 0);
    for (const TOkno& o : okna) {
        EXPECT_TRUE(o.Shown) << o.Kontext;
        EXPECT_TRUE(o.F1) << o.Kontext << ": the window takes F1 from its field";
        EXPECT_TRUE(o.Swallowed) << o.Kontext;
        EXPECT_FALSE(o.Answered) << o.Kontext << ": no help system answers the topic";
    }
}

// Command 137 on the sample: the fields take 15 digits; "Přímé napojení" of three typed points shows the
// lengths of their SOBR coordinates and the shift beyond its limit in yellow; "Nový bod do přímky" with
// parallel lines offers only the foot, and saving moves the new point's image there; after each save the
// fields are empty; closing gives back the enabled commands and ends the command.
TEST_F(StartupTest, TheConnectionOfAMapChangeOnTheSample) {
    if (const char* proc = BezVzorku(true))
        GTEST_SKIP() << proc;
    const std::vector<TSobr> sobr = SobrOgr(Home.Dir("ogr"), 4);
    ASSERT_EQ(sobr.size(), 4u);
    const std::string db = KopieDbVzorku(Home.Dir("kmd"));
    const auto dist = [&sobr](int a, int b) {
        return std::hypot(sobr[a].Y - sobr[b].Y, sobr[a].X - sobr[b].X);
    };
    TNotesCommand chosen;
    std::string typed, typedLine, delZ, delM, mezD, dXY, alfa;
    bool yellow = false, cleared = false, prusOff = false, pataOn = false, clearedAgain = false,
         ended = false, restored = false;
    int32_t desMist = 2, atr = -1;
    TDPoint obraz{};
    std::vector<std::string> protokol;
    const int rc = Run([&](TMainForm& main) {
        TGdsPoly& g = SampleDrawing(db);
        TXyzObj0& s = *g.Repos()->XSezObj;
        desMist = s.DesMist;
        TFCmdLst& table = CmdLst();
        main.UpdateMenuItems();
        const std::unique_ptr<TEBits> before = table.GetEnabledFn();
        chosen = ChooseNotesCommand(main, TCmd::fnLyxKmdNaZme, TWinClass::TFKmdNaZme);
        auto* w = ShellWindows().Find<TFKmdNaZme>(TWinClass::TFKmdNaZme);
        if (!w)
            return CloseLater(main);
        QTest::keyClicks(w->Pole[5], "1234567890123456");
        typed = w->Pole[5]->text().toStdString();
        QTest::keyClicks(w->Pole[1], "1234567890123456");
        typedLine = w->Pole[1]->text().toStdString();
        w->Param->Button1->click();
        Zadej(*w->Pole[5], sobr[0].Cislo);
        Zadej(*w->Pole[6], sobr[1].Cislo);
        Zadej(*w->Pole[7], sobr[2].Cislo);
        WaitFor([w] { return w->BtnOK->isEnabled(); }, 5000);
        delZ = w->StDelZ->text().toStdString();
        delM = w->StDelM->text().toStdString();
        mezD = w->StMezD->text().toStdString();
        dXY = w->StdXY->text().toStdString();
        yellow = w->StdXY->palette().color(QPalette::Window) == QColor(Qt::yellow);
        std::optional<TZachytProtokolu> zachyt(std::in_place, protokol);
        w->BtnOK->click();
        cleared = w->Pole[5]->text().isEmpty() && w->Pole[7]->text().isEmpty() &&
                  w->StDelZ->text().isEmpty() && !w->BtnOK->isEnabled();

        w->PageControl2->setCurrentIndex(1);
        w->UlozBod(1, sobr[0].Cislo, {0, 0});
        w->UlozBod(2, sobr[1].Cislo, {100, 0});
        w->UlozBod(3, sobr[2].Cislo, {30, 10});
        w->UlozBod(4, sobr[3].Cislo, {70, 10});
        alfa = w->StAlfa->text().toStdString();
        prusOff = !w->RbPrus->isEnabled() && !w->RbPrus->isChecked();
        pataOn = w->RbPata->isEnabled() && w->RbPata->isChecked();
        w->BtnOK->click();
        zachyt.reset();
        clearedAgain =
            w->Pole[1]->text().isEmpty() && w->Pole[4]->text().isEmpty() && !w->RbPata->isChecked();
        TCisloBoduKM cb;
        if (s.StrToCb(cb, sobr[2].Cislo, true) == 0 && s.GetBod(cb)) {
            obraz = s.XYZData()->ActBod->FBod().XY;
            atr = s.XYZData()->ActBod->FBod().atrN & 15;
        }
        w->close();
        ended =
            WaitFor([] { return !ShellWindows().Find(TWinClass::TFKmdNaZme) && MainPom().Cmd == 0; }, 5000);
        restored = Stejne(*before, *table.GetEnabledFn());
        Dialogs.Answers.push_back(mrYes);
        CloseLater(main);
    });
    EXPECT_EQ(rc, 0);
    EXPECT_TRUE(chosen.Enabled);
    EXPECT_TRUE(chosen.InMenu);
    EXPECT_TRUE(chosen.Shown);
    EXPECT_EQ(typed, "123456789012345");
    EXPECT_EQ(typedLine, "123456789012") << "the line's fields keep 12 digits";
    const auto f = [desMist](double v) { return platform::Format("%0.*f", {desMist, v}); };
    EXPECT_EQ(delZ, f(dist(0, 2)));
    EXPECT_EQ(delM, f(dist(1, 2)));
    EXPECT_EQ(mezD, f(MezniDelkyNapojeni(5, std::max(dist(0, 2), dist(1, 2)))));
    EXPECT_EQ(dXY, f(dist(0, 1)));
    EXPECT_TRUE(yellow) << "the shift is beyond its limit of 1.00";
    ASSERT_GE(protokol.size(), 9u);
    EXPECT_EQ(protokol[1], "Přímé napojení dosavadní bod - nový bod");
    EXPECT_TRUE(protokol[7].starts_with(sobr[0].Cislo + "  " + sobr[1].Cislo)) << protokol[7];
    EXPECT_TRUE(cleared);
    EXPECT_EQ(alfa, "") << "parallel lines";
    EXPECT_TRUE(prusOff);
    EXPECT_TRUE(pataOn);
    ASSERT_EQ(protokol.size(), 18u);
    EXPECT_EQ(protokol[10], "Vyrovnání nového bodu do spojnice bodů dosavadního stavu");
    EXPECT_TRUE(clearedAgain);
    EXPECT_NEAR(obraz.X, 30, 1e-9) << "the foot of the perpendicular";
    EXPECT_NEAR(obraz.Y, 0, 1e-9);
    EXPECT_EQ(atr, 6)
        << "a point of the cadastre keeps its method whatever the window asks (the list's rule)";
    EXPECT_TRUE(ended);
    EXPECT_TRUE(restored);
}

// A new drawing under edit, its list (with positions) holding the given points.
TGdsPoly& DrawingWithPoints(TTestDir& home, const std::vector<TDSezRec_2>& body) {
    const TBuf cat = CatalogueBodyOf({Feature(1, 2, "Hranice", 1, 0x0001)});
    const std::string catalogue = home.Write("inst/LyxFeat.bin", std::string(cat.begin(), cat.end()));
    TDataLoadPar dlp;
    auto d = TGdsPoly::CreateObj(MainPom().GDB.get(), home.Dir("zmena") + "/ZM.QYD2", catalogue, otNew,
                                 ss_qyd2, true, dlp, true);
    TGdsPoly& g = *d;
    for (TDSezRec_2 b : body)
        g.Repos()->XSezObj->PutBod(b);
    MainPom().GDB->InsertComponent(std::move(d));
    MainPom().SetwQyd(&g);
    platform::MessageBus().Send(platform::MessageBus().MainWindow(), GDM_QYDOPENED);
    return g;
}

// The list's row of point n of group 1230-5; -1 when it has none.
int32_t Radek(TXyzObj0& s, uint16_t n) {
    for (int32_t i = 0; i < s.GetCount(); ++i) {
        s.SetCurRec(i);
        if (!s.Eof() && s.XYZData()->ActBod->FBod().CbN.c12().c3.bo == n)
            return i;
    }
    return -1;
}

// Command 266: points 1 to 3 give an exact congruent key (their images turned and shifted from their
// positions), point 4's image lies 0.0004 m from its position and serves in no key; of the selected points 5
// and 6 are transformed, 7 (no position), 8 (from VFK) and 9 (given) are left out, told in one message;
// a change of the selection rebuilds the points to transform; "Vyloučit bod" on the only key row empties it;
// "Transformuj" gives 5 and 6 their positions through the key as images, writes the protocol into the list
// and closes the window, which gives back the enabled commands and ends the command.
TEST_F(StartupTest, TheImageOfSelectedPointsIsTransformedByTheKeyOfIdenticalPoints) {
    // A quarter turn and a shift keep the list's centimetres exact.
    const auto klic = [](const TDPoint& p) { return TDPoint{10 - p.Y, -5 + p.X}; };
    const TDPoint pol1{1000, 2000}, pol2{1100, 2000}, pol3{1000, 2100}, pol5{1050, 2050}, pol6{1020, 2080};
    std::vector<TDSezRec_2> body = {BodSkupiny(1, klic(pol1), pol1),
                                    BodSkupiny(2, klic(pol2), pol2),
                                    BodSkupiny(3, klic(pol3), pol3),
                                    BodSkupiny(4, {1200, 2000}, {1200.0004, 2000}),
                                    BodSkupiny(5, {1050.5, 2050.5}, pol5),
                                    BodSkupiny(6, {1020.3, 2080.2}, pol6),
                                    BodSkupiny(7, {1030, 2030}, UndefDPoint),
                                    BodSkupiny(8, {1040, 2040}, {1041, 2041}, bsXY | bsVfk),
                                    BodSkupiny(9, {1060, 2060}, {1061, 2061}, bsXY, 6)};
    TNotesCommand chosen;
    std::vector<std::string> usable, seznam, cisla;
    int keyRows = -1, keyActive = -1, transf = -1, after1227 = -1, again1227 = -1;
    bool emptied = false, result = false, ended = false, restored = false, only37 = false;
    std::string heading, label, told, foundRow, cislo3;
    TDPoint xy5{}, xy6{};
    const int rc = Run([&](TMainForm& main) {
        TGdsPoly& g = DrawingWithPoints(Home, body);
        TXyzObj0& l = *g.Repos()->XSezObj;
        for (uint16_t n : {7, 8, 9})
            cisla.push_back(l.TiskCisBod(body[n - 1].CbN));
        for (uint16_t n : {5, 6, 7, 8, 9})
            l.SetSelectRow(Radek(l, n), true);
        TFCmdLst& table = CmdLst();
        main.UpdateMenuItems();
        const std::unique_ptr<TEBits> before = table.GetEnabledFn();
        chosen = ChooseNotesCommand(main, TCmd::fnLyxKmdDotransf, TWinClass::TFTrObrKMD);
        auto* w = ShellWindows().Find<TFTrObrKMD>(TWinClass::TFTrObrKMD);
        if (!w)
            return CloseLater(main);
        only37 = table.Fn(37)->Enabled() && !table.Fn(36)->Enabled();
        told = w->Vynechane;
        heading = w->LabSezHdr->text().toStdString();
        for (int r = 0; r < w->LstDane->rowCount(); ++r)
            usable.push_back(w->LstDane->item(r, 1)->text().toStdString());
        transf = int(w->MemTrBod().size());
        label = w->LabSel->text().toStdString();
        l.SetSelectRow(Radek(l, 6), false);
        after1227 = int(w->MemTrBod().size());
        l.SetSelectRow(Radek(l, 6), true);
        again1227 = int(w->MemTrBod().size());
        // A press at point 3's image: what the main window's search finds there selects its row.
        TEventRec e;
        e.ev = GDM_MOUSEDOWN;
        e.evButton = platform::mbLeft;
        e.evShift = {platform::ssLeft};
        e.evP = e.evP_id = body[2].XY;
        platform::MessageBus().Send(platform::MessageBus().MainWindow(), GDM_EVENT, 0, &e);
        if (QTableWidgetItem* it = w->LstDane->item(w->LstDane->currentRow(), 1))
            foundRow = it->text().toStdString();
        cislo3 = l.TiskCisBod(body[2].CbN);
        w->UkazBod(0); // shown in the map; nothing else changes
        w->DoKlice(0, 0);
        w->Vylouc(0);
        emptied = w->Radky().Count() == 1 && !w->Radky().GetRadek(0)->akt() &&
                  w->Radky().GetRadek(0)->cb1.Str().empty();
        for (int32_t i = 0; i < 3; ++i)
            w->DoKlice(i, i);
        w->DoKlice(0, 3); // a number in the key already: refused
        keyRows = w->Radky().Count();
        keyActive = w->Radky().ActCount();
        result = w->VyslPanel->isVisibleTo(w) && w->BtnOk->isEnabled();
        l.ExtTiskProt = [&seznam](bool, const std::string& t) { seznam.push_back(t); };
        w->BtnOk->click();
        l.ExtTiskProt = nullptr;
        for (uint16_t n : {5, 6}) {
            l.SetCurRec(Radek(l, n));
            (n == 5 ? xy5 : xy6) = l.XYZData()->ActBod->FBod().XY;
        }
        ended =
            WaitFor([] { return !ShellWindows().Find(TWinClass::TFTrObrKMD) && MainPom().Cmd == 0; }, 5000);
        restored = Stejne(*before, *table.GetEnabledFn());
        Dialogs.Answers.push_back(mrYes);
        CloseLater(main);
    });
    EXPECT_EQ(rc, 0);
    EXPECT_TRUE(chosen.Enabled);
    EXPECT_TRUE(chosen.InMenu);
    EXPECT_TRUE(chosen.Shown);
    EXPECT_TRUE(only37) << "only the point selection";
    EXPECT_EQ(told, cisla[0] + " bod bez polohy\r" + cisla[1] + " bod z VFK\r" + cisla[2] + " zadany bod");
    EXPECT_EQ(std::count(Dialogs.Shown.begin(), Dialogs.Shown.end(), told), 3)
        << "on showing and on 1227 twice";
    EXPECT_EQ(heading, "Přehled bodů použitelných pro klíč - 7");
    EXPECT_EQ(usable.size(), 7u) << "point 4 and point 7 serve in no key";
    EXPECT_EQ(transf, 2);
    EXPECT_EQ(label, "Počet bodů k transformaci (2)");
    EXPECT_EQ(after1227, 1);
    EXPECT_EQ(again1227, 2);
    EXPECT_EQ(foundRow, cislo3) << "the row of the point found";
    EXPECT_TRUE(emptied);
    EXPECT_EQ(keyRows, 4) << "three points and the empty row";
    EXPECT_EQ(keyActive, 3);
    EXPECT_TRUE(result);
    EXPECT_NEAR(xy5.X, klic(pol5).X, 1e-4);
    EXPECT_NEAR(xy5.Y, klic(pol5).Y, 1e-4);
    EXPECT_NEAR(xy6.X, klic(pol6).X, 1e-4);
    EXPECT_NEAR(xy6.Y, klic(pol6).Y, 1e-4);
    ASSERT_GE(seznam.size(), 13u);
    EXPECT_EQ(seznam[0], "Klíč pro shodnostní transformaci obrazu nových bodů");
    EXPECT_EQ(seznam[1], "   N   Číslo bodu        Y          X            Vy        Vx");
    EXPECT_EQ(seznam[2], std::string(70, '-'));
    EXPECT_EQ(seznam.back(), std::string(70, '-'));
    EXPECT_TRUE(ended);
    EXPECT_TRUE(restored);
}

// Command 147: a VFK point without a position and one with a position take the position of a measured
// point ("Doplnění" and "Změna" in the list's protocol); a measured point without a position is refused and
// the VFK point itself beeps "Totožný bod!"; afterwards the VFK point has the measured position, its
// position code negative and both status bits, the measured point's note names the VFK point, and the
// window waits for the next VFK point.
TEST_F(StartupTest, AVfkPointTakesThePositionOfAMeasuredPoint) {
    const std::vector<TDSezRec_2> body = {BodSkupiny(1, {1000, 2000}, UndefDPoint, bsXY | bsVfk),
                                          BodSkupiny(2, {1010, 2000}, {1010.3, 2000.4}, bsXY | bsVfk),
                                          BodSkupiny(3, {1000.5, 2000.5}, {1000.2, 2000.1}, bsXY),
                                          BodSkupiny(4, {1020, 2000}, UndefDPoint, bsXY)};
    TNotesCommand chosen;
    std::vector<std::string> seznam, cisla;
    int beeps = 0, stavPred = -1, stavPo = -1;
    bool okPred = true, okPo = false, prazdne = false, ended = false, searchBack = false;
    TDSezRec_2 v1, v2;
    std::string pozn;
    const int rc = Run([&](TMainForm& main) {
        TGdsPoly& g = DrawingWithPoints(Home, body);
        TXyzObj0& l = *g.Repos()->XSezObj;
        for (const TDSezRec_2& b : body)
            cisla.push_back(l.TiskCisBod(b.CbN));
        platform::SetBeepHandler([&beeps] { ++beeps; });
        chosen = ChooseNotesCommand(main, TCmd::fnSezMerPoDoVFK, TWinClass::TFMerToBodVFK);
        auto* w = ShellWindows().Find<TFMerToBodVFK>(TWinClass::TFMerToBodVFK);
        if (!w)
            return CloseLater(main);
        l.ExtTiskProt = [&seznam](bool, const std::string& t) { seznam.push_back(t); };
        w->VezmiVfk(cisla[0]);
        w->VezmiMereny(cisla[0]);
        Dialogs.Answers.push_back(mrOk);
        w->VezmiMereny(cisla[3]);
        stavPred = w->Stav();
        okPred = w->BtnOk->isEnabled();
        w->VezmiMereny(cisla[2]);
        okPo = w->BtnOk->isEnabled() && w->Stav() == 2;
        w->BtnOk->click();
        stavPo = w->Stav();
        prazdne = w->edCb11->text().isEmpty() && w->edCb21->text().isEmpty() && !w->BtnOk->isEnabled();
        w->VezmiVfk(cisla[1]);
        w->VezmiMereny(cisla[2]);
        w->BtnOk->click();
        l.ExtTiskProt = nullptr;
        for (TDSezRec_2* r : {&v1, &v2}) {
            l.SetCurRec(Radek(l, r == &v1 ? 1 : 2));
            *r = l.XYZData()->ActBod->FBod();
        }
        if (l.GetBod(body[2].CbN))
            pozn = l.XYZData()->ActBod->FPoznamka;
        w->close();
        ended = WaitFor([] { return !ShellWindows().Find(TWinClass::TFMerToBodVFK) && MainPom().Cmd == 0; },
                        5000);
        searchBack = Disp().HledGlob.OnlyGds == nullptr && g.HledETyp == AllElemTypes();
        platform::SetBeepHandler(nullptr);
        Dialogs.Answers.push_back(mrYes);
        CloseLater(main);
    });
    EXPECT_EQ(rc, 0);
    EXPECT_TRUE(chosen.Enabled);
    EXPECT_TRUE(chosen.InMenu);
    EXPECT_TRUE(chosen.Shown);
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(std::count(Dialogs.Shown.begin(), Dialogs.Shown.end(), "Totožný bod!"), 1);
    EXPECT_EQ(std::count(Dialogs.Shown.begin(), Dialogs.Shown.end(),
                         "Bod " + cisla[3] + " nemá souřadnice polohy!"),
              1);
    EXPECT_EQ(stavPred, 1) << "the refused point changes nothing";
    EXPECT_FALSE(okPred);
    EXPECT_TRUE(okPo);
    EXPECT_EQ(stavPo, 0);
    EXPECT_TRUE(prazdne);
    ASSERT_GE(seznam.size(), 4u);
    EXPECT_EQ(seznam[0], "Doplnění polohy bodu NVF " + cisla[0] + " z měřeného bodu " + cisla[2]);
    EXPECT_TRUE(seznam[1].starts_with("Starý:")) << seznam[1];
    EXPECT_TRUE(seznam[2].starts_with(" Nový:")) << seznam[2];
    EXPECT_TRUE(seznam[3].starts_with("Odchylka obrazu a polohy je ")) << seznam[3];
    EXPECT_EQ(std::count(seznam.begin(), seznam.end(),
                         "Změna polohy bodu NVF " + cisla[1] + " z měřeného bodu " + cisla[2]),
              1);
    for (const TDSezRec_2* r : {&v1, &v2}) {
        EXPECT_NEAR(r->XYpol.X, 1000.2, 1e-9);
        EXPECT_NEAR(r->XYpol.Y, 2000.1, 1e-9);
        EXPECT_EQ(r->KK.K_P, -3);
        EXPECT_EQ(r->BStatS1 & 0xC000, 0xC000);
    }
    EXPECT_EQ(pozn, " =" + cisla[0] + " =" + cisla[1]) << "each VFK point that took its position";
    EXPECT_TRUE(ended);
    EXPECT_TRUE(searchBack) << "the command's end gives the search back";
}

// A VFK point that has the measured point's position already: the list keeps its record (it rewrites only
// a changed position), the user is told, nothing of a success is written and the pair stays for "Storno".
TEST_F(StartupTest, AVfkPointWhosePositionTheListDoesNotSaveIsToldSo) {
    const std::vector<TDSezRec_2> body = {BodSkupiny(2, {1010, 2000}, {1010.3, 2000.4}, bsXY | bsVfk),
                                          BodSkupiny(3, {1000.5, 2000.5}, {1010.3, 2000.4}, bsXY)};
    std::vector<std::string> seznam, cisla;
    int stav = -1;
    bool ok = false;
    TDSezRec_2 vfk;
    std::string pozn = "?";
    const int rc = Run([&](TMainForm& main) {
        TGdsPoly& g = DrawingWithPoints(Home, body);
        TXyzObj0& l = *g.Repos()->XSezObj;
        for (const TDSezRec_2& b : body)
            cisla.push_back(l.TiskCisBod(b.CbN));
        ChooseNotesCommand(main, TCmd::fnSezMerPoDoVFK, TWinClass::TFMerToBodVFK);
        auto* w = ShellWindows().Find<TFMerToBodVFK>(TWinClass::TFMerToBodVFK);
        if (!w)
            return CloseLater(main);
        l.ExtTiskProt = [&seznam](bool, const std::string& t) { seznam.push_back(t); };
        w->VezmiVfk(cisla[0]);
        w->VezmiMereny(cisla[1]);
        w->BtnOk->click();
        l.ExtTiskProt = nullptr;
        stav = w->Stav();
        ok = w->BtnOk->isEnabled();
        if (l.GetBod(body[0].CbN))
            vfk = l.XYZData()->ActBod->FBod();
        if (l.GetBod(body[1].CbN))
            pozn = l.XYZData()->ActBod->FPoznamka;
        w->BtnStorno->click();
        w->close();
        WaitFor([] { return !ShellWindows().Find(TWinClass::TFMerToBodVFK) && MainPom().Cmd == 0; }, 5000);
        Dialogs.Answers.push_back(mrYes);
        CloseLater(main);
    });
    EXPECT_EQ(rc, 0);
    ASSERT_EQ(cisla.size(), 2u);
    EXPECT_EQ(std::count(Dialogs.Shown.begin(), Dialogs.Shown.end(), "Poloha bodu " + cisla[0] + " nebyla uložena"),
              1)
        << ::testing::PrintToString(Dialogs.Shown);
    EXPECT_TRUE(seznam.empty()) << ::testing::PrintToString(seznam);
    EXPECT_EQ(stav, 2) << "the pair stays";
    EXPECT_TRUE(ok);
    EXPECT_EQ(vfk.KK.K_P, 3) << "the record as it was";
    EXPECT_EQ(uint16_t(vfk.BStatS1), uint16_t(body[0].BStatS1));
    EXPECT_EQ(pozn, "") << "no note of a taken position";
}

// On the sample's drawing, linked to its work database, a point of the database's SOBR block is refused as
// the measured point; the window stays waiting for one.
TEST_F(StartupTest, AVfkPointRefusesAMeasuredPointOfTheDatabase) {
    if (const char* proc = BezVzorku(true))
        GTEST_SKIP() << proc;
    const std::vector<TSobr> sobr = SobrOgr(Home.Dir("ogr"));
    ASSERT_EQ(sobr.size(), 2u);
    const std::string db = KopieDbVzorku(Home.Dir("kmd"));
    std::string cislo;
    int stav = -1;
    bool ok = true, prazdne = false;
    const int rc = Run([&](TMainForm& main) {
        TGdsPoly& g = SampleDrawing(db);
        main.UpdateMenuItems();
        ChooseNotesCommand(main, TCmd::fnSezMerPoDoVFK, TWinClass::TFMerToBodVFK);
        auto* w = ShellWindows().Find<TFMerToBodVFK>(TWinClass::TFMerToBodVFK);
        if (!w)
            return CloseLater(main);
        TXyzObj0& l = *g.Repos()->XSezObj;
        TCisloBoduKM cb;
        if (l.StrToCb(cb, sobr[1].Cislo, false) == 0)
            cislo = l.TiskCisBod(cb);
        w->VezmiVfk(sobr[0].Cislo);
        Dialogs.Answers.push_back(mrOk);
        w->VezmiMereny(sobr[1].Cislo);
        stav = w->Stav();
        ok = w->BtnOk->isEnabled();
        prazdne = w->edCb21->text().isEmpty() && w->stObrN->text().isEmpty() && w->stPolN->text().isEmpty();
        w->close();
        WaitFor([] { return !ShellWindows().Find(TWinClass::TFMerToBodVFK) && MainPom().Cmd == 0; }, 5000);
        Dialogs.Answers.push_back(mrYes);
        CloseLater(main);
    });
    EXPECT_EQ(rc, 0);
    ASSERT_FALSE(cislo.empty());
    EXPECT_EQ(std::count(Dialogs.Shown.begin(), Dialogs.Shown.end(),
                         "Bod " + cislo + " nesmí být nenalezen v databázi!"),
              1)
        << ::testing::PrintToString(Dialogs.Shown);
    EXPECT_EQ(stav, 1) << "still waiting for the measured point";
    EXPECT_FALSE(ok);
    EXPECT_TRUE(prazdne);
}

// The source choosers answered while the poll runs: the row whose line ends with the name their caption
// maps to; the captions answered, in order.
struct TOdpovedChooseru {
    std::map<std::string, std::string> Jmena;
    std::vector<std::string> Zodpovezeno;
    QTimer Poll;
    TOdpovedChooseru() {
        QObject::connect(&Poll, &QTimer::timeout, [this] {
            auto* d = dynamic_cast<TFSelGds*>(QApplication::activeModalWidget());
            if (!d)
                return;
            const std::string titul = d->windowTitle().toStdString();
            for (int r = 0; r < d->List->count(); ++r)
                if (d->List->item(r)->text().endsWith(QString::fromStdString(Jmena[titul])))
                    d->List->setCurrentRow(r);
            Zodpovezeno.push_back(titul);
            d->accept();
        });
        Poll.start(10);
    }
};

// Command 136 with a list layer beside the work drawing: the chooser gives the layer to the database side
// and the drawing to the sketch side; a click in the map takes the layer's point, a row of the drawing's list
// dropped on the database field is refused and on the sketch field taken; when the layer closes the window
// tells it and takes no more database points, and the pair saved and "Protokol" stay.
TEST_F(StartupTest, TheAssignmentOfAMapChangeOverAListLayerThatCloses) {
    const TDSezRec_2 w1 = BodSkupiny(1, {1000, 2000});
    TDSezRec_2 l1 = BodSkupiny(41, {1000.3, 2000.4});
    std::string lok = "Praha";
    uint8_t orez = 0;
    const std::string xyz = Home.Dir("kmd") + "/KMD.XYZ";
    bool chosen = false, clicked = false, refused = false, dropped = false, told = false, disabled = false,
         stays = false, closed = false;
    std::string cisloVrstvy, typed;
    std::vector<std::string> protokol;
    const int rc = Run([&](TMainForm& main) {
        TGdsPoly& g = DrawingWithPoints(Home, {w1});
        CreateSezObj(xyz, fmCreate, lok, orez, 7, 0, {})->PutBod(l1);
        auto layer =
            TGdsSez0::CreateSez(MainPom().GDB.get(), xyz, fmOpenRead | fmShareDenyNone, lok, orez, 7);
        ASSERT_TRUE(layer && layer->XSezObj());
        TGdsSez0* vrstva = layer.get();
        TXyzObj0& ls = *vrstva->XSezObj();
        cisloVrstvy = ls.TiskCisBod(l1.CbN);
        const std::string jmenoVrstvy = platform::Utf8Left(vrstva->SName(), 79), jmenoKresby = g.SName();
        MainPom().GDB->InsertComponent(std::move(layer));
        ChooseNotesCommand(main, TCmd::fnLyxKmdPrZme, TWinClass::TFKmdPrZme);
        auto* w = ShellWindows().Find<TFKmdPrZme>(TWinClass::TFKmdPrZme);
        if (!w)
            return CloseLater(main);
        {
            TOdpovedChooseru odpoved;
            odpoved.Jmena = {{"Výkres KM-D", jmenoVrstvy}, {"Výkres ZPMZ", jmenoKresby}};
            w->Param->Button1->click();
            chosen = odpoved.Zodpovezeno == std::vector<std::string>{"Výkres KM-D", "Výkres ZPMZ"} &&
                     w->Pages->currentWidget() == w->Prirazeni;
        }
        // A press at the layer's point, the finder holding what the search of the view found there.
        TBlizkeGds& found = *Disp().BlizkeGlob;
        found.Clear();
        vrstva->FindNearest(l1.XY, 9, 1.0, {});
        found.ZaradBlizke(*vrstva->BlObj);
        TEventRec e;
        e.ev = GDM_MOUSEDOWN;
        e.evShift = {platform::ssLeft};
        e.evP = e.evP_id = l1.XY;
        platform::MessageBus().SendToAllForms(GDM_VIEWEVENT, 0, &e);
        clicked = w->oeCisBod1->text().toStdString() == cisloVrstvy && (w->Pary()->Rec().Stat & 1);
        TDSezMsg& drag = MainPom().DragBod();
        drag.Source = g.Repos()->XSezObj.get();
        drag.Bod = w1;
        refused = !w->PrijmeTazeni(true);
        w->Tazeni(false);
        dropped = w->Button2->isEnabled();
        w->Button2->click();
        drag = {};
        MainPom().GDB->DelGDS(vrstva, true, true);
        told = WaitFor(
            [&] {
                return std::count(Dialogs.Shown.begin(), Dialogs.Shown.end(),
                                  "Výkres " + jmenoVrstvy + " byl zavřen") == 1;
            },
            5000);
        disabled = !w->oeCisBod1->isEnabled() && w->oeCisBod2->isEnabled();
        typed = w->oeCisBod1->text().toStdString();
        stays = w->isVisible() && w->VListBox1->count() == 1;
        std::optional<TZachytProtokolu> zachyt(std::in_place, protokol);
        w->Button3->click();
        zachyt.reset();
        closed = WaitFor([] { return !ShellWindows().Find(TWinClass::TFKmdPrZme); }, 5000);
        Dialogs.Answers.push_back(mrYes);
        CloseLater(main);
    });
    EXPECT_EQ(rc, 0);
    EXPECT_TRUE(chosen);
    EXPECT_TRUE(clicked) << cisloVrstvy;
    EXPECT_TRUE(refused) << "a row of another list";
    EXPECT_TRUE(dropped);
    EXPECT_TRUE(told);
    EXPECT_TRUE(disabled);
    EXPECT_TRUE(stays);
    ASSERT_EQ(protokol.size(), 12u);
    EXPECT_TRUE(protokol[10].find(cisloVrstvy) != std::string::npos) << protokol[10];
    EXPECT_TRUE(closed);
}

// Command 147 through the running command's events (the drawing hands them on by its row): a press at the
// VFK point, a press at the measured point, 1360 confirms; a pair confirmed again is not saved (the position
// as it was) and is told, the window staying at the confirmation; a press of another button confirms
// nothing; 1132 drops the pair. Then the state moves: a refused measured point or a new VFK point in the
// confirmation state go back to choosing the measured point with "Ok" disabled, an unknown VFK point back
// to the start; the drawing closed at the confirmation closes the window and ends the command.
TEST_F(StartupTest, AVfkPointThroughTheEventsOfItsCommand) {
    const std::vector<TDSezRec_2> body = {BodSkupiny(1, {1000, 2000}, UndefDPoint, bsXY | bsVfk),
                                          BodSkupiny(2, {1050, 2000}, {1050.2, 2000.1}, bsXY),
                                          BodSkupiny(3, {1090, 2000}, UndefDPoint, bsXY),
                                          BodSkupiny(4, {1120, 2000}, UndefDPoint, bsXY | bsVfk)};
    std::vector<std::string> seznam, cisla;
    int stav1 = -1, stav2 = -1, stavPo = -1, stavZnovu = -1, stavPravy = -1, stavStorno = -1;
    int stavOdmitnut = -1, stavNovyVfk = -1, stavNeznamy = -1, stavZavreni = -1;
    bool okOdmitnut = true, okNovyVfk = true, ended = false, told = false;
    std::string pozn;
    const int rc = Run([&](TMainForm& main) {
        TGdsPoly& g = DrawingWithPoints(Home, body);
        TXyzObj0& l = *g.Repos()->XSezObj;
        for (const TDSezRec_2& b : body)
            cisla.push_back(l.TiskCisBod(b.CbN));
        main.UpdateMenuItems();
        CmdLst().StartFn(CmdNo(TCmd::fnSezMerPoDoVFK));
        auto* w = ShellWindows().Find<TFMerToBodVFK>(TWinClass::TFMerToBodVFK);
        if (!w)
            return CloseLater(main);
        l.ExtTiskProt = [&seznam](bool, const std::string& t) { seznam.push_back(t); };
        const auto udalost = [&](uint16_t ev, const TDPoint& p, platform::TMouseButton b = platform::mbLeft) {
            TBlizkeGds& found = *Disp().BlizkeGlob;
            found.Clear();
            g.FindNearest(p, 9, 1.0, {});
            found.ZaradBlizke(*g.BlObj);
            TEventRec e;
            e.ev = ev;
            e.evButton = b;
            e.evShift = {b == platform::mbLeft ? platform::ssLeft : platform::ssRight};
            e.evP = e.evP_id = p;
            g.CmdEvent(MainPom().Cmd, e); // as the main window hands the running command its events
        };
        udalost(GDM_MOUSEDOWN, body[0].XY);
        stav1 = w->Stav();
        udalost(GDM_MOUSEDOWN, body[1].XY);
        stav2 = w->Stav();
        udalost(GDM_ACCEPT, {});
        stavPo = w->Stav();
        udalost(GDM_MOUSEDOWN, body[0].XY);
        udalost(GDM_MOUSEDOWN, body[1].XY);
        udalost(GDM_ACCEPT, {});
        stavZnovu = w->Stav();
        told = std::count(Dialogs.Shown.begin(), Dialogs.Shown.end(),
                          "Poloha bodu " + cisla[0] + " nebyla uložena") == 1;
        udalost(GDM_MOUSEDOWN, {}, platform::mbRight);
        stavPravy = w->Stav();
        udalost(GDM_FINISH, {});
        stavStorno = w->Stav();
        if (l.GetBod(body[1].CbN))
            pozn = l.XYZData()->ActBod->FPoznamka;
        l.ExtTiskProt = nullptr;

        w->VezmiVfk(cisla[3]);
        w->VezmiMereny(cisla[1]);
        Dialogs.Answers.push_back(mrOk);
        w->VezmiMereny(cisla[2]); // no position
        stavOdmitnut = w->Stav();
        okOdmitnut = w->BtnOk->isEnabled() || !w->edCb21->text().isEmpty();
        w->VezmiMereny(cisla[1]);
        w->VezmiVfk(cisla[0]);
        stavNovyVfk = w->Stav();
        okNovyVfk = w->BtnOk->isEnabled();
        Dialogs.Answers.push_back(mrOk);
        w->VezmiVfk("123000059999");
        stavNeznamy = w->Stav();
        w->VezmiVfk(cisla[0]);
        w->VezmiMereny(cisla[1]);
        stavZavreni = w->Stav();
        MainPom().GDB->DelGDS(&g, true, true);
        ended = WaitFor([] { return !ShellWindows().Find(TWinClass::TFMerToBodVFK) && MainPom().Cmd == 0; },
                        5000);
        Dialogs.Answers.push_back(mrYes);
        CloseLater(main);
    });
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(stav1, 1);
    EXPECT_EQ(stav2, 2);
    EXPECT_EQ(stavPo, 0);
    EXPECT_EQ(std::count(seznam.begin(), seznam.end(),
                         "Doplnění polohy bodu NVF " + cisla[0] + " z měřeného bodu " + cisla[1]),
              1);
    EXPECT_EQ(std::count_if(seznam.begin(), seznam.end(),
                            [](const std::string& t) { return t.starts_with("Změna"); }),
              0);
    EXPECT_EQ(stavZnovu, 2) << "not saved: the pair waits";
    EXPECT_TRUE(told);
    EXPECT_EQ(stavPravy, 2) << "another button confirms nothing";
    EXPECT_EQ(stavStorno, 0);
    EXPECT_EQ(pozn, " =" + cisla[0]) << "the note once";
    EXPECT_EQ(stavOdmitnut, 1);
    EXPECT_FALSE(okOdmitnut);
    EXPECT_EQ(stavNovyVfk, 1);
    EXPECT_FALSE(okNovyVfk);
    EXPECT_EQ(stavNeznamy, 0);
    EXPECT_EQ(stavZavreni, 2);
    EXPECT_TRUE(ended);
}

// "Nový bod do přímky" on a drawing's own points: the new point's image goes to the foot, its attribute's
// low bits read 4 and it is dated; two existing points at one place then leave nothing to save.
TEST_F(StartupTest, TheNewPointOnTheLineWritesItsImageBack) {
    std::vector<TDSezRec_2> body;
    for (uint16_t n = 1; n <= 4; ++n)
        body.push_back(BodSkupiny(n, {1000.0 + 10 * n, 2000}, UndefDPoint, bsXY, 3));
    std::vector<std::string> cisla;
    bool saved = false, nothingToSave = false;
    TDPoint novyXY{};
    double novyDT = 0, staryDT = 0; // copied out of the packed record
    int atr = -1;
    const int rc = Run([&](TMainForm& main) {
        TGdsPoly& g = DrawingWithPoints(Home, body);
        TXyzObj0& l = *g.Repos()->XSezObj;
        for (const TDSezRec_2& b : body)
            cisla.push_back(l.TiskCisBod(b.CbN));
        main.UpdateMenuItems();
        CmdLst().StartFn(CmdNo(TCmd::fnLyxKmdNaZme));
        auto* w = ShellWindows().Find<TFKmdNaZme>(TWinClass::TFKmdNaZme);
        if (!w)
            return CloseLater(main);
        w->Param->Button1->click();
        w->PageControl2->setCurrentIndex(1);
        const TDPoint p[4] = {{0, 0}, {100, 0}, {30, 10}, {70, 10}};
        for (int32_t f = 1; f <= 4; ++f)
            w->UlozBod(f, cisla[size_t(f - 1)], p[f - 1]);
        saved = w->BtnOK->isEnabled();
        if (l.GetBod(body[2].CbN))
            staryDT = l.XYZData()->ActBod->FBod().DT;
        w->BtnOK->click();
        if (l.GetBod(body[2].CbN)) {
            const TDSezRec_2 novy = l.XYZData()->ActBod->FBod();
            novyXY = novy.XY;
            novyDT = novy.DT;
            atr = novy.atrN & 15;
        }
        for (int32_t f = 1; f <= 4; ++f)
            w->UlozBod(f, cisla[size_t(f - 1)], p[f - 1]);
        w->UlozBod(2, cisla[0], p[0]);
        nothingToSave = !w->BtnOK->isEnabled() && !w->RbPata->isChecked() && w->StDelS->text().isEmpty();
        w->close();
        Dialogs.Answers.push_back(mrYes);
        CloseLater(main);
    });
    EXPECT_EQ(rc, 0);
    EXPECT_TRUE(saved);
    EXPECT_NEAR(novyXY.X, 30, 1e-9);
    EXPECT_NEAR(novyXY.Y, 0, 1e-9);
    EXPECT_EQ(atr, 4);
    EXPECT_GT(novyDT, staryDT);
    EXPECT_TRUE(nothingToSave);
}

// With one key row "Vyloučit bod" empties it whole: the same point dropped again enters it.
TEST_F(StartupTest, TheOnlyKeyRowExcludedStartsEmpty) {
    const TDSezRec_2 b = BodSkupiny(1, {1000, 2000}, {1000.5, 2000});
    bool emptied = false, again = false;
    const int rc = Run([&](TMainForm& main) {
        DrawingWithPoints(Home, {b});
        main.UpdateMenuItems();
        CmdLst().StartFn(CmdNo(TCmd::fnLyxKmdDotransf));
        auto* w = ShellWindows().Find<TFTrObrKMD>(TWinClass::TFTrObrKMD);
        if (!w)
            return CloseLater(main);
        w->DoKlice(0, 0);
        w->Vylouc(1); // the empty row after it
        w->Vylouc(0);
        const TRadekDatKlice* r = w->Radky().GetRadek(0);
        emptied = w->Radky().Count() == 1 && r && !r->akt() && r->stav == 0 && IsUndefDPoint(r->BZ());
        w->DoKlice(0, 0);
        r = w->Radky().GetRadek(0);
        again = r && r->stav == 3 && r->akt();
        w->close();
        Dialogs.Answers.push_back(mrYes);
        CloseLater(main);
    });
    EXPECT_EQ(rc, 0);
    EXPECT_TRUE(emptied);
    EXPECT_TRUE(again);
}

} // namespace
} // namespace tarvo::test
