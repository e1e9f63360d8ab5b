// The drawing exports in the running program: the commands of the drawing under edit and the easement
// export's window from its menu; the land-consolidation documents of "Pozemkové úpravy".
#include "areas/DuplParCis.h" // DpZanikla
#include "areas/qt/DuplParCis.h"
#include "areas/qt/Plochy1.h"
#include "appearance/qt/QydHesla.h"
#include "appearance/qt/LyxZaokr.h"
#include "tools/VlozCent.h"
#include "workdrawing/DWorkGds_Msg.h" // GDM_INSERTCENTR
#include "export/qt/LyxAreal.h"
#include "export/qt/LyxObr.h"
#include "formats/gre/dKdObj.h" // TObrN
#include "shell/MpMain_Open.h" // TMainOpen
#include "export/qt/LyxAtlas.h"
#include "export/qt/LyxDgn.h"
#include "export/qt/LyxDikat.h"
#include "export/qt/LyxDxf.h"
#include "transform/qt/KrovKlad.h"
#include "dgn/model/tests/OgrInfo.h"
#include "export/qt/PogDgn.h"
#include "dgn/model/DgnObjN.h"
#include "foundation/SIGLIB_CodePage.h"
#include "platform/Format.h"
#include "areas/qt/UNyspComp.h"
#include "areas/qt/NahrBlizke.h"
#include "areas/qt/CentrInfo.h"
#include "areas/qt/ParC_KU.h"
#include "areas/qt/PorovQYD.h"
#include "areas/qt/SelParCisEx.h"
#include "areas/qt/QydBodyRes.h"
#include "areas/qt/Vyb2Sez.h"
#include "pointlists/DGdsSez1.h" // TGdsSez0
#include "pointlists/SezObj0.h"  // CreateSezObj
#include "areas/qt/QydTestSez.h"
#include "areas/qt/TestSpR_Tr.h"
#include "dgn/model/qt/OpenDGN.h"
#include "display/DgContext.h"
#include "workdrawing/DWorkGds_Near.h" // ElemTypes
#include "dgn/dblink/DgnDbLnk.h"
#include "platform/Dbf.h"
#include "platform/Files.h"
#include "platform/Messages.h"
#include "platform/testsupport/DbRows.h"
#include "platform/Path.h"
#include "platform/Utf8.h" // UpperCaseUtf8
#include "shell/DMainPom.h"
#include "shell/ShellWindows.h"
#include "shell/UActLst.h"
#include "shell/app/MpMain_Protokol.h"
#include "shell/app/UActLst_Qt.h"
#include "shell/app/tests/StartupFixture.h"
#include "store/DWorkObj.h"
#include "store/DWorkObj_ActFeat.h" // ToTypElem
#include "store/DWorkObj_Atr.h"
#include "store/DWorkObj_Repos.h"
#include "store/tests/QydBuilder.h"
#include "store/tests/ReposFixture.h"
#include "store/tests/TestRepos.h"
#include "workdrawing/DWorkGds.h"
#include "workdrawing/DWorkGds_DgnZeq.h"
#include "workdrawing/DWorkGds_Msg.h"
#include "workdrawing/DWorkGds_Ports.h"
#include "workdrawing/qt/LyxDgnZeqBrem.h"
#include "workdrawing/tests/QydBuilder.h" // MakeLine
#include "webviewing/qt/PasswFrm.h"
#include "platform/soap/Registry.h"
#include "techmap/Wsse.h"
#include "webviewing/contracts/ciselnik_v29.h"
#include "webviewing/contracts/geows_v210.h"
#include "webviewing/contracts/sestavy_v29.h"
#include "webviewing/contracts/ucet_v29.h"
#include "webviewing/contracts/vyhledat_v29.h"

#include <algorithm>
#include <map>
#include <set>
#include <typeinfo>
#include <tuple>

#include "foundation/qt/tests/QtTestApp.h"

#include <gmock/gmock.h>

#include <QPushButton>
#include <QTableWidget>
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QComboBox>
#include <QCheckBox>
#include <QListView>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QStackedWidget>
#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <filesystem>
#include <functional>

namespace tarvo::test {
namespace {

class StartupExportTest : public StartupTest {
protected:
    // A new drawing of plan 123 with one square of the feature (an easement), under edit as the land-take
    // window leaves one.
    TGdsPoly& PlanUnderEdit(const char* feature = TQydDgnZeqB::FeatureName,
                            std::vector<TFeatureRec> more = {}) {
        TFeatureRec f = Feature(1, Fea_Line, feature);
        f.LyxFea = 7;
        more.insert(more.begin(), f);
        const TBuf cat = CatalogueBodyOf(more);
        const std::string catalogue = Home.Write("inst/LyxFeat.bin", std::string(cat.begin(), cat.end()));
        TDataLoadPar dlp;
        auto d = TGdsPoly::CreateObj(MainPom().GDB.get(), Home.Dir("plan") + "/GP.QYD", catalogue, otNew,
                                     ss_qyd, true, dlp, true);
        d->Repos()->Hdr0.SkcM.Zpmz = 123;
        d->Repos()->Hdr0.KATUZE_KOD = 693936;
        return UnderEdit(std::move(d), {{1000, 2000}, {1010, 2000}, {1010, 2010}, {1000, 2010}, {1000, 2000}},
                         1);
    }
    // Another drawing open in the program, its list holding point 77 of group 1230-5 at (1000.1, 2000), beside
    // the plan's first vertex; none when it cannot be made.
    TGdsPoly* OtherList(const std::string& name) {
        TDataLoadPar dlp;
        auto d = TGdsPoly::CreateObj(MainPom().GDB.get(), Home.Dir("res") + "/" + name,
                                     Home.Path + "/inst/LyxFeat.bin", otNew, ss_qyd, true, dlp, true);
        if (!d || !d->Repos() || !d->Repos()->XSezObj)
            return nullptr;
        TDSezRec_2 b;
        InitBodrs(b);
        b.CbN = d->Repos()->ToCislo(MakeCisloBoduM2(-1, 1230, 5, 77, 0));
        b.XY = {1000.1, 2000};
        b.XYpol = UndefDPoint;
        b.KK = {8, 0};
        b.BStatS = 6;
        d->Repos()->XSezObj->PutBod(b);
        TGdsPoly* p = d.get();
        MainPom().GDB->InsertComponent(std::move(d));
        return p;
    }
    // A new graphic-notes drawing with one line, under edit; the new-notes dialog accepted as it stands.
    TGdsPoly& NotesUnderEdit(const std::string& file) {
        TNewNotesDialogs accept;
        TWorkGdsDialogs* program = WorkGdsPorts().Dialogs;
        WorkGdsPorts().Dialogs = &accept;
        TDataLoadPar dlp;
        auto d = TGdsPoly::CreateObj(MainPom().GDB.get(), file, "1000", otNewPog, ss_qyd, true, dlp, true);
        WorkGdsPorts().Dialogs = program;
        return UnderEdit(std::move(d), {{1000, 2000}, {1010, 2000}, {1010, 2010}}, 0);
    }

    // A new drawing under edit with two lines of "Vn" without heights and an open island of "VnBu".
    TGdsPoly& BreaklinesUnderEdit() {
        const TBuf cat = CatalogueBodyOf({Feature(1, Fea_Line, "Vn"), Feature(4, Fea_Line, "VnBu")});
        const std::string catalogue = Home.Write("inst/LyxFeat.bin", std::string(cat.begin(), cat.end()));
        TDataLoadPar dlp;
        auto d = TGdsPoly::CreateObj(MainPom().GDB.get(), Home.Dir("plan") + "/DMT.QYD", catalogue, otNew,
                                     ss_qyd, true, dlp, true);
        TGdsPoly& g = UnderEdit(std::move(d), {{1000, 2000}, {1010, 2000}}, 1);
        AddLine(*g.Repos(), {{3000, 5000}, {3010, 5000}}, 1);
        AddLine(*g.Repos(), {{2000, 2000}, {2010, 2000}, {2010, 2010}, {2000, 2010}}, 4);
        return g;
    }
    // The shown top-level window of the class, the last one listed; none when none shows.
    template <class T> static T* ShownForm() {
        T* f = nullptr;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* w = dynamic_cast<T*>(top); w && w->isVisible())
                f = w;
        return f;
    }
    // The visible top-level window of the class once it shows; none after five seconds.
    template <class T> static T* ShownWindow() {
        T* f = nullptr;
        WaitFor([&] { return (f = ShownForm<T>()) != nullptr; }, 5000);
        return f;
    }
    // Where the first map view's arrow points.
    static TDPoint Pointer() {
        TGDView& v = *MainPom().GDB->GDV.front();
        return v.pomSipka && v.pomSipka->Visible() ? v.pomSipka->FXY : UndefDPoint;
    }
    // The centre of the first map view, in world coordinates.
    static TDPoint ViewCentre() {
        TGDView& v = *MainPom().GDB->GDV.front();
        const TDRect c = v.DClipRect();
        return TransformDP(v.CanToWorld, {(c.X1 + c.X2) / 2, (c.Y1 + c.Y2) / 2});
    }
    // What the DXF export through command 191 came to.
    struct TDxfRun {
        int Rc = -1;
        bool Enabled = false, Shown = false, Asked = false, Done = false, Freed = false;
        int Rows = -1;
        std::string File;
        std::vector<std::string> Protokol;
    };
    // Command 191 on a drawing of "HP 205" under edit, the description chosen (the installed one unless
    // given), "Start" and "Dokončit" pressed; the protocol's lines written meanwhile.
    TDxfRun DxfExport(const std::string& fex = std::string(TARVO_PROGRAM_DIR) + "/acadqyd.fex") {
        TDxfRun r;
        r.File = Home.Path + "/plan/GP.DXF";
        const auto form = [] { return ShownForm<TFExpLyxDXF>(); };
        r.Rc = Run([&](TMainForm& main) {
            PlanUnderEdit("HP 205");
            main.UpdateMenuItems();
            r.Enabled = main.Actions().Fn(TCmd::fnExpLyxDxf)->isEnabled();
            Dialogs.OpenNames = {fex};
            const auto prn = MainPom().DoAddPrn;
            MainPom().DoAddPrn = [&r, prn](bool crlf, const std::string& text) {
                r.Protokol.push_back(text);
                if (prn)
                    prn(crlf, text);
            };
            main.Actions().Fn(TCmd::fnExpLyxDxf)->trigger();
            r.Shown = WaitFor([&] { return form() != nullptr; }, 5000);
            r.Asked =
                std::count(Dialogs.Shown.begin(), Dialogs.Shown.end(), "Popis převodu DXF <-> QYD") == 1;
            if (TFExpLyxDXF* f = form()) {
                r.Rows = f->DBGrid1->rowCount();
                f->Button1->click();
                r.Done = f->BtnKon->isVisible();
                f->BtnKon->click();
            }
            r.Freed = WaitFor([] { return ShellWindows().Find(TWinClass::TFExpLyxDXF) == nullptr; }, 5000);
            MainPom().DoAddPrn = prn;
            Dialogs.Answers.push_back(mrYes);
            CloseLater(main);
        });
        return r;
    }

protected:
    static void AddLine(TAbstractRepos& r, const std::vector<TDPoint>& line, uint16_t idf) {
        TElemObj el(&r, Full(115));
        MakeLine(el, line);
        el.SetIdfEl(idf);
        el.SetLvlEl(5);
        el.ComputeLimits();
        r.AddObj(el);
    }
    class TNewNotesDialogs : public TWorkGdsDialogs {
    public:
        TDlgAnswer YesNoCancel(const std::string&, const std::string&) override { return TDlgAnswer::Cancel; }
        bool SaveFile(TSaveFileDlg&) override { return false; }
        bool NovyPog(std::string&, TReposHdrM1&, std::string&) override { return true; }
        bool NovyQyd(const std::string&, bool, TReposHdrM1&, std::string&, int32_t) override { return false; }
        void ShowMessage(const std::string&) override {}
    };
    // The drawing with a line of the feature on level 5, in the broker and under edit.
    static TGdsPoly& UnderEdit(std::unique_ptr<TGdsPoly> d, const std::vector<TDPoint>& line, uint16_t idf) {
        TGdsPoly& g = *d;
        TAbstractRepos& r = *g.Repos();
        TElemObj el(&r, Full(115));
        MakeLine(el, line);
        el.SetIdfEl(idf);
        el.SetLvlEl(5);
        el.ComputeLimits();
        r.AddObj(el);
        MainPom().GDB->InsertComponent(std::move(d));
        MainPom().SetwQyd(&g);
        platform::MessageBus().Send(platform::MessageBus().MainWindow(), GDM_QYDOPENED);
        return g;
    }
};

// The land-take table "ZABOBJ" of entity 7 in the drawing's folder, linked to the drawing through its
// table link: a row of values by column per MSLINK.
using TTakeRows = std::map<int32_t, std::map<std::string, platform::TFieldValue>>;
void LinkTakeTable(TGdsPoly& g, const TTakeRows& rows) {
    const std::vector<platform::TDbfField> columns = {
        {"MSLINK", 'N', 10, 0},   {"IDPAR", 'C', 20, 0},  {"KATUZE", 'N', 6, 0},
        {"JEKNLV", 'N', 1, 0},    {"PARCIS", 'N', 5, 0},  {"STAVBA", 'C', 40, 0},
        {"CISLO_OBJ", 'N', 4, 0}, {"PLOCHA", 'N', 10, 1}, {"PARVYM", 'C', 10, 0}};
    platform::TDbfWriter w(columns, 0xC8);
    for (const auto& [mslink, values] : rows) {
        w.Append();
        w.SetInteger(0, mslink);
        for (const auto& [name, value] : values)
            for (size_t f = 0; f < columns.size(); ++f)
                if (columns[f].Name == name)
                    w.SetValue(int32_t(f), value);
    }
    const std::string dir = platform::ExtractFilePath(g.SourceName());
    w.SaveToFile(dir + "ZABOBJ.dbf");
    g.SetDbLink(NewDgnDbLink(&g, 0, 0, 2, dir + ";7=ZABOBJ", "MSLINK"));
}

// A square area of the feature, linked to the table's row of MSLINK when given; its element number.
int32_t AddTake(TAbstractRepos& r, uint16_t idf, double x, int32_t mslink) {
    TElemObj ring(&r, Full(115));
    MakeLine(ring, {{x, 0}, {x + 10, 0}, {x + 10, 10}, {x, 10}, {x, 0}});
    ring.ComputeLimits();
    TElemObj area(&r, ToTypElem(2, 114));
    area.AreaAddPl(ring);
    area.SetIdfEl(idf);
    area.SetArealDefB();
    area.ComputeLimits();
    if (mslink != 0)
        area.AddElAtrRec(atDbfLink, TDgnLinkR{7, mslink, 0, 0});
    return r.AddObj(area);
}

// The take areas of the drawing under edit go into its own VFZE work database from the menu "Export", with
// the values of their rows in the drawing's linked dBASE table; a second run finds their links valid and
// adds nothing.
TEST_F(StartupExportTest, TheTakeAreasGoIntoTheDrawingsVfzeDatabaseFromTheExportMenu) {
    const std::string mdb = Home.Path + "/plan/ZAB.vfze_a";
    bool enabled = false;
    std::string first, second;
    std::vector<int64_t> ids;
    const int rc = Run([&](TMainForm& main) {
        const TBuf cat =
            CatalogueBodyOf({Feature(1, Fea_Area, "Zábor A"), Feature(2, Fea_Area, "Břemeno A"),
                             Feature(3, Fea_Area, "Lokalita P"), Feature(4, Fea_Area, "Zábor jin.správ. A")});
        const std::string catalogue = Home.Write("inst/LyxFeat.bin", std::string(cat.begin(), cat.end()));
        TDataLoadPar dlp;
        auto d = TGdsPoly::CreateObj(MainPom().GDB.get(), Home.Dir("plan") + "/ZAB.QYD", catalogue, otNew,
                                     ss_qyd, true, dlp, true);
        TGdsPoly& g = UnderEdit(std::move(d), {{1000, 2000}, {1010, 2000}}, 0);
        LinkTakeTable(
            g, {{11,
                 {{"IDPAR", std::string("P1")},
                  {"KATUZE", int32_t(600001)},
                  {"JEKNLV", int32_t(1)},
                  {"PARCIS", int32_t(12)},
                  {"STAVBA", std::string("101, 1.02, , SO3")},
                  {"CISLO_OBJ", int32_t(7)},
                  {"PLOCHA", 25.5}}},
                {12, {{"IDPAR", std::string("P1")}, {"KATUZE", int32_t(600001)}, {"JEKNLV", int32_t(1)}}}});
        TAbstractRepos& r = *g.Repos();
        const int32_t takes[] = {AddTake(r, 1, 0, 11), AddTake(r, 2, 20, 12), AddTake(r, 3, 40, 0),
                                 AddTake(r, 4, 60, 0)};
        // The menu sets its items as it opens.
        if (auto* menu = main.findChild<QMenu*>("mnExport"))
            emit menu->aboutToShow();
        auto* item = main.findChild<QAction*>("mnZaboryVfze");
        enabled = item && item->isEnabled();
        if (item) {
            auto* pane = main.FProtokol()->PrnEdit();
            item->trigger();
            first = pane->toPlainText().toStdString();
            pane->clear();
            item->trigger();
            second = pane->toPlainText().toStdString();
        }
        for (const int32_t el : takes) {
            r.GotoObj_(r.i_St, el);
            ids.push_back(r.i_St.ActObj->GetElAtrI64(atVfzeId));
        }
        Dialogs.Answers.push_back(mrYes);
        CloseLater(main);
    });
    EXPECT_EQ(rc, 0);
    EXPECT_TRUE(enabled);
    EXPECT_NE(first.find("  - přidáno nových prvků: 3"), std::string::npos) << first;
    EXPECT_NE(first.find("  - chyby: 1"), std::string::npos) << "the take of another owner has no meaning";
    EXPECT_NE(second.find("  - platné vazby: 3"), std::string::npos) << second;
    EXPECT_NE(second.find("  - přidáno nových prvků: 0"), std::string::npos) << second;
    EXPECT_EQ(ids, (std::vector<int64_t>{1, 2, 3, -1}));
    const auto rows = [&mdb](const std::string& sql) { return DbRows(mdb, sql); };
    EXPECT_EQ(rows("SELECT id_vyk, id_vfze, vyznam, vymera, ozn, par FROM prvek ORDER BY id_vyk"),
              (std::vector<std::string>{"1|1|11|25.5|   7|P1", "2|2|70|-|-|P1", "3|3|90|-|-|-"}));
    EXPECT_EQ(rows("SELECT id, cislo FROM so ORDER BY id"),
              (std::vector<std::string>{"101|101", "102|1.02"}));
    EXPECT_EQ(rows("SELECT id_vyk, hodnota FROM obsah_int WHERE atribut='objektId' ORDER BY hodnota"),
              (std::vector<std::string>{"1|101", "1|102"}));
    EXPECT_EQ(rows("SELECT id, cis_kmen, typ_ev FROM parcela"), (std::vector<std::string>{"P1|12|PKN"}));
}

// The transfer's other ends: no drawing under edit, a drawing without take areas, a row whose value does
// not convert (the counts still written and the database closed).
TEST_F(StartupExportTest, TheTakeAreasTransferIsDisabledWithoutADrawingAndReportsWhatStopsIt) {
    bool enabledWithout = true;
    std::vector<std::string> shown;
    std::string pane;
    const int rc = Run([&](TMainForm& main) {
        auto* menu = main.findChild<QMenu*>("mnExport");
        auto* item = main.findChild<QAction*>("mnZaboryVfze");
        if (!menu || !item)
            return CloseLater(main);
        emit menu->aboutToShow();
        enabledWithout = item->isEnabled();
        const TBuf cat = CatalogueBodyOf({Feature(1, Fea_Area, "Zábor A"), Feature(2, Fea_Line, "Hranice")});
        const std::string catalogue = Home.Write("inst/LyxFeat.bin", std::string(cat.begin(), cat.end()));
        TDataLoadPar dlp;
        auto d = TGdsPoly::CreateObj(MainPom().GDB.get(), Home.Dir("plan") + "/ZAB.QYD", catalogue, otNew,
                                     ss_qyd, true, dlp, true);
        TGdsPoly& g = UnderEdit(std::move(d), {{1000, 2000}, {1010, 2000}}, 2);
        emit menu->aboutToShow();
        item->trigger();
        LinkTakeTable(g, {{11,
                           {{"IDPAR", std::string("P1")},
                            {"KATUZE", int32_t(600001)},
                            {"JEKNLV", int32_t(1)},
                            {"PARVYM", std::string("x")}}}});
        AddTake(*g.Repos(), 1, 0, 11);
        item->trigger();
        shown = Dialogs.Shown;
        pane = main.FProtokol()->PrnEdit()->toPlainText().toStdString();
        Dialogs.Answers.push_back(mrYes);
        CloseLater(main);
    });
    EXPECT_EQ(rc, 0);
    EXPECT_FALSE(enabledWithout) << "no drawing under edit";
    EXPECT_THAT(shown, ::testing::IsSupersetOf(
                           {"Výkres neobsahuje plochy záborů", "Hodnotu 'x' nelze převést na číslo"}));
    EXPECT_NE(pane.find("  - přidáno nových prvků: 0"), std::string::npos) << pane;
    EXPECT_EQ(DbRows(Home.Path + "/plan/ZAB.vfze_a", "SELECT COUNT(*) FROM parcela"),
              (std::vector<std::string>{"0"}))
        << "the failed element leaves none of its rows, and the database is closed";
}

TEST_F(StartupExportTest, TheDrawingUnderEditExportsThroughItsCommandsAndTheEasementWindow) {
    bool lyxEnabled = false, dikatEnabled = true, zeqEnabled = false, listed = false, freed = false;
    std::string lyx, proposed, seed;
    const std::string dgn = Home.Path + "/plan/zeq.dgn";
    const int rc = Run([&](TMainForm& main) {
        PlanUnderEdit();
        main.UpdateMenuItems();
        lyxEnabled = main.Actions().Fn(TCmd::fnExportLyx)->isEnabled();
        dikatEnabled = main.Actions().Fn(TCmd::fnExpLyxDikat)->isEnabled();
        Dialogs.SaveNames = {Home.Path + "/plan/GP.LYX"};
        main.Actions().Fn(TCmd::fnExportLyx)->trigger();
        WaitFor([&] { return platform::FileExists(Home.Path + "/plan/GP.LYX"); }, 5000);
        auto* item = main.findChild<QAction*>("mnDgnZeqB");
        zeqEnabled = item && item->isEnabled();
        if (item)
            item->trigger();
        auto* w = dynamic_cast<TDgnZeqBWindow*>(ShellWindows().Find(TWinClass::TFQydDgnZeqB));
        TFQydDgnZeqB* form = ShownForm<TFQydDgnZeqB>();
        listed = w && form && form->ListBox1->count() == 1 &&
                 form->ListBox1->item(0)->text().toStdString() == "Plocha=100.00 - 5 vrcholů";
        if (form) {
            // The DGN dialog shows the proposed name over the seed it was given; the test names the file.
            std::function<void()> answer = [&] {
                auto* d = dynamic_cast<TOpenDGN*>(QApplication::activeModalWidget());
                if (!d) {
                    QTimer::singleShot(20, answer);
                    return;
                }
                proposed = d->edName->text().toStdString();
                seed = d->SeedText();
                d->edName->setText(QString::fromStdString(dgn));
                d->OkBtn->click();
            };
            QTimer::singleShot(0, answer);
            Dialogs.Answers.push_back(mrYes); // "Založit nový soubor"
            form->Button1->click();
            freed = WaitFor([] { return ShellWindows().Find(TWinClass::TFQydDgnZeqB) == nullptr; }, 5000);
        }
        Dialogs.Answers.push_back(mrYes);
        CloseLater(main);
    });
    EXPECT_EQ(rc, 0);
    EXPECT_TRUE(lyxEnabled);
    EXPECT_TRUE(dikatEnabled) << "the DIKAT export is built";
    const std::string text = platform::FileExists(Home.Path + "/plan/GP.LYX")
                                 ? platform::ReadWholeFile(Home.Path + "/plan/GP.LYX")
                                 : std::string();
    EXPECT_EQ(text.rfind("&V GP ", 0), 0u) << text;
    EXPECT_TRUE(zeqEnabled);
    EXPECT_TRUE(listed);
    EXPECT_TRUE(freed) << "the window frees itself once the design file is written";
    EXPECT_EQ(proposed, "693936_00123_gp.dgn");
    EXPECT_EQ(platform::ExtractFileName(seed), "zeq2d.dgn");
    ASSERT_TRUE(platform::FileExists(dgn));
    EXPECT_EQ(platform::ReadWholeFile(dgn).substr(0, 4), platform::ReadWholeFile(seed).substr(0, 4))
        << "a copy of the seed";
}

// "QYD -> DGN" through the command table on a drawing with a catalogue: the window asks for a description,
// holds the command table (only 31 and 32 enabled) while it shows, writes the drawing into the design file
// made from the installed seed, and gives the table back as it goes. "QYD -> DGN vlastní mapa" opens it
// on the installed own-map description.
TEST_F(StartupExportTest, TheDgnExportOfAWorkDrawingHoldsTheCommandTableAndWritesTheDesignFile) {
    bool enabled = false, shown = false, during = true, during31 = false, during32 = false, freed = false;
    bool after = false, ownMap = false, ownMapFreed = false;
    int rows = 0;
    std::string proposed, label;
    std::vector<int32_t> levels;
    const std::string dgn = Home.Path + "/plan/GP.dgn";
    std::string fed;
    const auto popis = [&] {
        return Home.Write("popis.fed", Utf8ToAnsi(std::string("[INIT]\nSEEDNAME=") + TARVO_PROGRAM_DIR +
                                                  "/DIKAT/SDMAPM2D.DGN\n[OBJEKTY]\n1;" +
                                                  TQydDgnZeqB::FeatureName + ";;2;10;3;1;0;0;0;0;;\n"));
    };
    const auto form = [] { return ShownForm<TFQydDgn>(); };
    const int rc = Run([&](TMainForm& main) {
        PlanUnderEdit();
        fed = popis();
        main.UpdateMenuItems();
        TFCmdLst& t = CmdLst();
        enabled = main.Actions().Fn(TCmd::fnExpLyxDgn)->isEnabled();
        Dialogs.OpenNames = {fed};
        main.Actions().Fn(TCmd::fnExpLyxDgn)->trigger();
        shown = WaitFor([&] { return form() != nullptr; }, 5000);
        TFQydDgn* f = form();
        rows = f ? f->DBGrid1->rowCount() : -1;
        during = t.Fn(TCmd::fnExportLyx)->Enabled();
        during31 = t.Fn(31)->Enabled();
        during32 = t.Fn(32)->Enabled();
        if (f) {
            std::function<void()> answer = [&] {
                auto* d = dynamic_cast<TOpenDGN*>(QApplication::activeModalWidget());
                if (!d) {
                    QTimer::singleShot(20, answer);
                    return;
                }
                proposed = platform::ExtractFileName(d->edName->text().toStdString());
                d->edName->setText(QString::fromStdString(dgn));
                d->OkBtn->click();
            };
            QTimer::singleShot(0, answer);
            Dialogs.Answers.push_back(mrYes); // "Založit nový soubor"
            f->BtnOK->click();
        }
        freed = WaitFor([] { return ShellWindows().Find(TWinClass::TFQydDgn) == nullptr; }, 5000);
        after = t.Fn(TCmd::fnExportLyx)->Enabled();
        if (platform::FileExists(dgn)) {
            TDgnObj d(dgn, fmOpenRead | fmShareDenyNone, nullptr);
            TDgnElement el;
            for (int32_t i = 1; i <= d.CountRec(); ++i)
                if (d.GetElement(i, el) && (el.ElTyp == 4 || el.ElTyp == 6))
                    levels.push_back(el.ElLev);
        }
        if (auto* item = main.findChild<QAction*>("mnVlastMap"); item && item->isEnabled())
            item->trigger();
        ownMap = WaitFor([&] { return form() != nullptr; }, 5000);
        if (TFQydDgn* v = form()) {
            label = v->LabFed->text().toStdString();
            v->BitBtn2->click();
        }
        ownMapFreed = WaitFor([] { return ShellWindows().Find(TWinClass::TFQydDgn) == nullptr; }, 5000);
        Dialogs.Answers.push_back(mrYes);
        CloseLater(main);
    });
    EXPECT_EQ(rc, 0);
    EXPECT_TRUE(enabled) << "the command is built";
    EXPECT_TRUE(shown);
    EXPECT_EQ(rows, 1);
    EXPECT_FALSE(during);
    EXPECT_TRUE(during31);
    EXPECT_TRUE(during32);
    EXPECT_TRUE(freed) << "the window goes once the file is written";
    EXPECT_TRUE(after) << "and gives the command table back";
    EXPECT_EQ(proposed, "GP.dgn");
    EXPECT_EQ(levels, std::vector<int32_t>{10}) << "the easement square as one line string";
    EXPECT_TRUE(ownMap);
    EXPECT_EQ(platform::ExtractFileName(label), "vlastmap.fed") << label;
    EXPECT_TRUE(ownMapFreed);
}

// "QYD -> Atlas" (command 134) through the command table: the fields read, the check counts the lines and
// its faults, the way through them moves the map to each, and "Start exportu " writes both files and
// closes the window.
TEST_F(StartupExportTest, TheAtlasExportChecksTheBreaklinesPointsAtTheFaultsAndWritesItsFiles) {
    bool enabled = false, inMenu = false, shown = false, freed = false;
    std::string title, counts, proposed, first, second, island;
    const std::string psp = Home.Path + "/plan/out.PSP";
    const auto near = [](const TDPoint& a, const TDPoint& b) {
        return std::abs(a.X - b.X) < 1 && std::abs(a.Y - b.Y) < 1 ? "at" : "away";
    };
    const int rc = Run([&](TMainForm& main) {
        BreaklinesUnderEdit();
        main.UpdateMenuItems();
        QAction* item = main.Actions().Fn(TCmd::fnExpAtlasDMT);
        enabled = item->isEnabled();
        if (auto* m = main.findChild<QMenu*>("mnExport"))
            inMenu = m->actions().contains(item);
        if (MainPom().GDB->GDV.empty()) {
            main.Actions().Fn(TCmd::fnNoveOkno)->trigger();
            WaitFor([] { return !MainPom().GDB->GDV.empty(); }, 5000);
        }
        // The opened drawing's fit of the view is done before the faults are shown.
        platform::MessageBus().processPendingMessages();
        QCoreApplication::processEvents();
        item->trigger();
        TFQydAtlDMT* f = ShownWindow<TFQydAtlDMT>();
        shown = f != nullptr;
        if (f && !MainPom().GDB->GDV.empty()) {
            title = f->windowTitle().toStdString();
            for (int32_t t : {atL, atR, atU})
                f->edTridy[size_t(t)]->clear();
            f->BtnNext->click();
            for (QLabel* l : f->stPocty)
                counts += l->text().toStdString() + " ";
            counts += f->StErr->text().toStdString();
            first = near(Pointer(), {1000, 2000});
            f->spbNext->click();
            second = near(Pointer(), {3000, 5000}) + std::string(" ") + near(ViewCentre(), {3000, 5000});
            f->ComboBox1->setCurrentIndex(1);
            f->ComboBox1Click();
            island = near(Pointer(), {2000, 2000});
            f->BtnNext->click();
            proposed = f->FilenameEdit1->text().toStdString();
            f->FilenameEdit1->setText(QString::fromStdString(psp));
            f->Button1->click();
        }
        freed = WaitFor([] { return ShellWindows().Find(TWinClass::TFQydAtlDMT) == nullptr; }, 5000);
        Dialogs.Answers.push_back(mrYes);
        CloseLater(main);
    });
    EXPECT_EQ(rc, 0);
    EXPECT_TRUE(enabled) << "the command is built";
    EXPECT_TRUE(inMenu);
    ASSERT_TRUE(shown);
    EXPECT_EQ(title, "QYD -> Atlas");
    EXPECT_EQ(counts, "2 0 0 1 0 4") << "three lines without heights, one open island";
    EXPECT_EQ(first, "at") << "the first fault is pointed at";
    EXPECT_EQ(second, "at at") << "the map moved there";
    EXPECT_EQ(island, "at");
    EXPECT_EQ(proposed, Home.Path + "/plan/DMT.PSP");
    EXPECT_TRUE(freed);
    ASSERT_TRUE(platform::FileExists(psp));
    EXPECT_EQ(platform::ReadWholeFile(psp), ".p 1\r\n.p 1\r\n.l 1\r\n") << "lines without point numbers";
    EXPECT_TRUE(platform::FileExists(Home.Path + "/plan/out.PBD"));
}

// The program ends with its main window while a tool window still shows: the window closes while the
// program stands whole and goes with it.
TEST_F(StartupExportTest, TheProgramEndsWithItsMainWindowWhileAToolWindowShows) {
    bool shown = false, gone = false;
    const int rc = Run([&](TMainForm& main) {
        BreaklinesUnderEdit();
        main.UpdateMenuItems();
        main.Actions().Fn(TCmd::fnExpAtlasDMT)->trigger();
        TFQydAtlDMT* f = ShownWindow<TFQydAtlDMT>();
        shown = f != nullptr;
        if (f)
            QObject::connect(f, &QObject::destroyed, [&] { gone = true; });
        Dialogs.Answers.push_back(mrYes);
        CloseLater(main);
    });
    EXPECT_EQ(rc, 0);
    EXPECT_TRUE(shown);
    EXPECT_TRUE(gone) << "freed by the end of the run";
}

// "QYD -> DIKAT" (command 111) opens its window on the installed "zezirez.txt", holding the command table
// until it is closed.
TEST_F(StartupExportTest, TheDikatExportOpensOnTheInstalledDescriptionAndHoldsTheCommandTable) {
    bool shown = false, okEnabled = false, during = true, during31 = false, freed = false, after = false;
    int rows = -1;
    const int rc = Run([&](TMainForm& main) {
        PlanUnderEdit();
        main.UpdateMenuItems();
        TFCmdLst& t = CmdLst();
        main.Actions().Fn(TCmd::fnExpLyxDikat)->trigger();
        TFQydDikat* f = ShownWindow<TFQydDikat>();
        shown = f != nullptr;
        if (f) {
            okEnabled = f->BtnOK->isEnabled();
            rows = f->DBGrid1->rowCount();
        }
        during = t.Fn(TCmd::fnExportLyx)->Enabled();
        during31 = t.Fn(31)->Enabled();
        if (f)
            f->BitBtn1->click();
        freed = WaitFor([] { return ShellWindows().Find(TWinClass::TFQydDikat) == nullptr; }, 5000);
        after = t.Fn(TCmd::fnExportLyx)->Enabled();
        Dialogs.Answers.push_back(mrYes);
        CloseLater(main);
    });
    EXPECT_EQ(rc, 0);
    EXPECT_TRUE(shown);
    EXPECT_TRUE(okEnabled) << "the installed description is read";
    EXPECT_EQ(rows, 1);
    EXPECT_FALSE(during);
    EXPECT_TRUE(during31);
    EXPECT_TRUE(freed);
    EXPECT_TRUE(after);
}

// "Export AutoCAD DXF" (command 191) through the command table on the drawing under edit, by the
// description installed beside the program: the window asks for it, "Start" writes the DXF file, and
// "Dokončit" closes the window.
TEST_F(StartupExportTest, TheDxfExportWritesTheDrawingByTheInstalledDescription) {
    const TDxfRun r = DxfExport();
    EXPECT_EQ(r.Rc, 0);
    EXPECT_TRUE(r.Enabled) << "the command is built";
    EXPECT_TRUE(r.Shown);
    EXPECT_TRUE(r.Asked);
    EXPECT_EQ(r.Rows, 1);
    EXPECT_TRUE(r.Done) << "Dokončit shows once the file is written";
    EXPECT_TRUE(r.Freed);
    EXPECT_TRUE(platform::FileExists(r.File));
}

// "Export plochy" (command 218) writes the drawing under edit into a new object file of its family, which
// the program then opens as a layer.
TEST_F(StartupExportTest, TheAreaExportWritesAnObjectFileThatOpensAsALayer) {
    bool built = false, shown = false, done = false, freed = false, opened = false;
    std::string title;
    std::vector<std::string> lines;
    const std::string file = Home.Path + "/plan/GP.Qyo";
    const int rc = Run([&](TMainForm& main) {
        PlanUnderEdit("Hranice");
        main.UpdateMenuItems();
        built = CmdLst().Fn(TCmd::fnExpLyxAreal)->Built() && main.Actions().Fn(TCmd::fnExpLyxAreal)->isEnabled();
        main.Actions().Fn(TCmd::fnExpLyxAreal)->trigger();
        shown = WaitFor([] { return ShownForm<TFExpLyxAreal>() != nullptr; }, 5000);
        if (TFExpLyxAreal* f = ShownForm<TFExpLyxAreal>()) {
            title = f->windowTitle().toStdString();
            f->BtnStart->click();
            done = f->BtnKon->isVisible();
            for (int i = 0; i < f->LstVysledek->count(); ++i)
                lines.push_back(f->LstVysledek->item(i)->text().toStdString());
            f->BtnKon->click();
        }
        freed = WaitFor([] { return ShellWindows().Find(TWinClass::TFExpLyxAreal) == nullptr; }, 5000);
        opened = main.Open().OpenFileByExt(file, false);
        Dialogs.Answers.push_back(mrYes);
        CloseLater(main);
    });
    EXPECT_EQ(rc, 0);
    EXPECT_TRUE(built) << "the command is built";
    EXPECT_TRUE(shown);
    EXPECT_EQ(title, "Export plochy");
    EXPECT_TRUE(done) << "Dokončit shows once the file is written";
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "Vytvořen " + file);
    EXPECT_TRUE(freed);
    EXPECT_TRUE(opened) << "the object file opens as a layer";
}

// "Export do OBR" (command 189) on the drawing under edit, by the symbol set, fonts and line types the
// program ships: "Start" writes an OBR drawing that the program's reader opens, "Dokončit" closes.
TEST_F(StartupExportTest, TheObrExportWritesADrawingByTheShippedSymbolSet) {
    bool built = false, shown = false, done = false, freed = false;
    std::string title;
    std::vector<std::string> lines;
    const std::string file = Home.Path + "/plan/GP.OBR";
    const int rc = Run([&](TMainForm& main) {
        PlanUnderEdit("Hranice");
        main.UpdateMenuItems();
        built = CmdLst().Fn(TCmd::fnExpLyxObr)->Built() && main.Actions().Fn(TCmd::fnExpLyxObr)->isEnabled();
        main.Actions().Fn(TCmd::fnExpLyxObr)->trigger();
        shown = WaitFor([] { return ShownForm<TFExpLyxObr>() != nullptr; }, 5000);
        if (TFExpLyxObr* f = ShownForm<TFExpLyxObr>()) {
            title = f->windowTitle().toStdString();
            f->Button1->click();
            done = f->BtnKon->isVisible();
            for (int i = 0; i < f->ListBox1->count(); ++i)
                lines.push_back(f->ListBox1->item(i)->text().toStdString());
            f->BtnKon->click();
        }
        freed = WaitFor([] { return ShellWindows().Find(TWinClass::TFExpLyxObr) == nullptr; }, 5000);
        Dialogs.Answers.push_back(mrYes);
        CloseLater(main);
    });
    EXPECT_EQ(rc, 0);
    EXPECT_TRUE(built) << "the command is built";
    EXPECT_TRUE(shown) << ::testing::PrintToString(Dialogs.Shown);
    EXPECT_EQ(title, "Export Kartol OBR");
    EXPECT_TRUE(done) << "Dokončit shows once the file is written";
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "Vytvořen " + file);
    EXPECT_TRUE(freed);
    TObrN obr(file, 0);
    EXPECT_EQ(obr.nObj, 1) << "the square as a line object";
}

// A feature on a layer the description does not list is left out and told in the program's protocol.
TEST_F(StartupExportTest, TheDxfExportTellsWhatItLeftOutInTheProtocol) {
    const std::string fex =
        Home.Write("plan/vrstva.fex", "[LAYERS]\nCOUNT=1\nLvl_0=7;0;HRANICE\n[LTYPES]\nCOUNT=1\n"
                                      "Sty_0=CONTINUOUS\n[OBJEKTY]\n1;HP 205;;2;9;7;0;0;0;0;0;;0;1\n");
    const TDxfRun r = DxfExport(fex);
    EXPECT_TRUE(r.Done);
    EXPECT_NE(std::find_if(r.Protokol.begin(), r.Protokol.end(),
                           [](const std::string& l) {
                               return l.find("\"HP 205\"") != std::string::npos &&
                                      l.find("vynecháno 1 prvků") != std::string::npos;
                           }),
              r.Protokol.end())
        << ::testing::PrintToString(r.Protokol);
}

// The outside reader reads that file: the square as one polyline on its layer.
TEST_F(StartupExportTest, TheDxfExportsFileIsReadByTheOutsideReader) {
    if (std::system("command -v ogrinfo >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "ogrinfo (gdal-bin) is not installed";
    const TDxfRun r = DxfExport();
    ASSERT_TRUE(platform::FileExists(r.File));
    const std::vector<TOgrFeature> f = OgrFeatures(r.File);
    ASSERT_EQ(f.size(), 1u) << "the square as one polyline";
    EXPECT_EQ(f[0].F.at("Layer"), "HRANICE");
}

// The sheet-corners window's "Rám+Popis" puts the frame and the designation of its 1:500 sheet into the
// drawing under edit, in the features of that scale, and a second press doubles nothing.
TEST_F(StartupExportTest, TheSheetCornersWindowInsertsItsSheetIntoTheDrawingUnderEdit) {
    bool enabled = false;
    std::vector<int32_t> counts;
    const int rc = Run([&](TMainForm& main) {
        TGdsPoly& g = PlanUnderEdit(
            "HP 205", {Feature(2, Fea_Line, "Krovak rám05"), Feature(3, Fea_Text, "Krovak popis05")});
        auto* w = dynamic_cast<TFKrovKlad*>(ShellWindows().Find(TWinClass::TFKrovKlad));
        const auto count = [&] {
            int32_t n = 0;
            g.Repos()->ForEach_(
                [&](TAbstractRepos&, TRepStatRec& c) { n += c.ActObj && !c.ActObj->ElDelete(); });
            return n;
        };
        if (w) {
            w->ListMapy({1045000, 740000}, 500);
            enabled = w->BtnDoQYD->isEnabled();
            counts.push_back(count());
            w->BtnDoQYD->click();
            counts.push_back(count());
            w->BtnDoQYD->click();
            counts.push_back(count());
        }
        Dialogs.Answers.push_back(mrYes);
        CloseLater(main);
    });
    EXPECT_EQ(rc, 0);
    EXPECT_TRUE(enabled);
    ASSERT_EQ(counts.size(), 3u);
    EXPECT_EQ(counts[1], counts[0] + 5) << "four sides and the designation";
    EXPECT_EQ(counts[2], counts[1]);
}

// "QYD -> DGN" on a graphic-notes drawing opens the graphic-notes window with the drawing's appearance,
// which holds the command table while it shows: only 31 and 32 of the commands enabled, all back once it
// is closed.
TEST_F(StartupExportTest, TheDgnExportOfGraphicNotesOpensItsWindowWhichHoldsTheCommandTable) {
    bool before = false, during = true, during31 = false, during32 = false, allOff = false, after = false;
    bool registered = false, enabled = false, shown = false, freed = false;
    int rows = 0;
    const int rc = Run([&](TMainForm& main) {
        registered = ShellWindows().Registered(TWinClass::TFPogDgn);
        NotesUnderEdit(Home.Dir("pozn") + "/POZN");
        main.UpdateMenuItems();
        TFCmdLst& t = CmdLst();
        before = t.Fn(TCmd::fnExportLyx)->Enabled();
        QAction* command = main.Actions().Fn(TCmd::fnExpLyxDgn);
        enabled = command->isEnabled();
        command->trigger();
        shown = WaitFor([] {
            return ShellWindows().Find(TWinClass::TFPogDgn) &&
                   ShellWindows().Find(TWinClass::TFPogDgn)->Showing();
        });
        TFPogDgn* form = ShownForm<TFPogDgn>();
        rows = form ? form->DBGrid1->rowCount() : -1;
        during = t.Fn(TCmd::fnExportLyx)->Enabled();
        during31 = t.Fn(31)->Enabled();
        during32 = t.Fn(32)->Enabled();
        allOff = t.AllFnDisabled;
        if (form)
            form->BitBtn1->click();
        freed = WaitFor([] { return ShellWindows().Find(TWinClass::TFPogDgn) == nullptr; }, 5000);
        after = t.Fn(TCmd::fnExportLyx)->Enabled();
        Dialogs.Answers.push_back(mrYes);
        CloseLater(main);
    });
    EXPECT_EQ(rc, 0);
    EXPECT_TRUE(registered);
    EXPECT_TRUE(enabled);
    EXPECT_TRUE(shown);
    EXPECT_EQ(rows, 1);
    EXPECT_TRUE(before);
    EXPECT_FALSE(during);
    EXPECT_TRUE(during31);
    EXPECT_TRUE(during32);
    EXPECT_TRUE(allOff);
    EXPECT_TRUE(freed) << "Cancel closes and frees it";
    EXPECT_TRUE(after);
}

// "Uzavřené objekty - plochování" of "&Poznámky" opens the area window over the drawing under edit.
TEST_F(StartupExportTest, TheAreaWindowOpensFromTheNotesMenu) {
    bool registered = false;
    TNotesCommand chosen;
    int kinds = 0;
    const int rc = Run([&](TMainForm& main) {
        registered = ShellWindows().Registered(TWinClass::TFPlochy1);
        PlanUnderEdit();
        chosen = ChooseNotesCommand(main, TCmd::fnLyxTvorAreal, TWinClass::TFPlochy1);
        if (auto* w = ShownForm<TFPlochy1>())
            kinds = w->CbxTypHr->count();
        Dialogs.Answers.push_back(mrYes);
        CloseLater(main);
    });
    EXPECT_EQ(rc, 0);
    EXPECT_TRUE(registered);
    EXPECT_TRUE(chosen.Enabled);
    EXPECT_TRUE(chosen.InMenu);
    EXPECT_TRUE(chosen.Shown);
    EXPECT_EQ(kinds, 17);
}

// "Porovnání s databází" of "&Poznámky" opens the database comparison over the drawing under edit; without
// a database link the drawing says so and the window stays empty.
TEST_F(StartupExportTest, TheDatabaseComparisonOpensFromTheNotesMenu) {
    bool registered = false, empty = false;
    int symbolItems = 0;
    TNotesCommand chosen;
    const int rc = Run([&](TMainForm& main) {
        registered = ShellWindows().Registered(TWinClass::TFNyspaComp);
        PlanUnderEdit();
        chosen = ChooseNotesCommand(main, TCmd::fnLyxTestKresbyMdb, TWinClass::TFNyspaComp);
        if (auto* w = dynamic_cast<TFNyspaComp*>(ShellWindows().Find(TWinClass::TFNyspaComp)))
            empty = w->Grid->rowCount() == 0 && !w->TBuloz->isEnabled();
        // The land-use symbol items follow it, usable over the drawing under edit.
        if (auto* menu = main.findChild<QMenu*>("mnPoznamky")) {
            emit menu->aboutToShow();
            const QList<QAction*> items = menu->actions();
            const qsizetype at = items.indexOf(main.Actions().Fn(TCmd::fnLyxTestKresbyMdb));
            for (const char* name : {"mnTestZnKult", "mnZnKultzKN", "mnZnKultzKN_N"})
                if (auto* item = main.findChild<QAction*>(name))
                    symbolItems +=
                        item->isEnabled() && items.indexOf(item) > at && items.indexOf(item) <= at + 3;
        }
        Dialogs.Answers.push_back(mrYes);
        CloseLater(main);
    });
    EXPECT_EQ(rc, 0);
    EXPECT_TRUE(registered);
    EXPECT_TRUE(chosen.Enabled);
    EXPECT_TRUE(chosen.InMenu);
    EXPECT_TRUE(chosen.Shown);
    EXPECT_TRUE(empty);
    EXPECT_EQ(symbolItems, 3);
}

// "Duplicity parcelních čísel" of "&Poznámky": the centroids sharing a number are listed, a single one
// cancelled in the exchange data with its mark, a plan's centroid not at all; while the list is open only
// the centroid commands are enabled, and closing it gives back the commands as they were.
TEST_F(StartupExportTest, TheDuplicateParcelNumbersAreListedFromTheNotesMenu) {
    bool registered = false, enabled = false, lockedDuring = false, centroidsDuring = false;
    bool restored = false, keptDisabled = false, testKn = false, kul13Built = false, heslaShown = false;
    bool sharedButton = false, buttonFollows = false;
    std::vector<std::string> rows;
    std::string panel;
    const int rc = Run([&](TMainForm& main) {
        registered = ShellWindows().Registered(TWinClass::TFDuplParCis);
        const TBuf cat = CatalogueBodyOf({Feature(1, Fea_Line, "Hranice", 1, 0x0001)});
        const std::string catalogue = Home.Write("dupl/W.bin", std::string(cat.begin(), cat.end()));
        const std::string work = Home.Dir("dupl") + "/W.QYD2";
        TDataLoadPar dlp;
        auto d = TGdsPoly::CreateObj(MainPom().GDB.get(), work, catalogue, otNew, ss_qyd2, true, dlp, true);
        TAbstractRepos& r = *d->Repos();
        const auto centroid = [&r](int32_t pc, const TDPoint& at, uint16_t eflag, int32_t cflag = 0) {
            TBuf rec = Head(116, 40, 0, 0, PointLim, 52, eflag, 0);
            rec.resize(40 + 52);
            TElemObj c(&r, Full(116));
            c.LoadFromPel(rec);
            c.SetNParCis(VfkAToNParCis(MakeParCisVfkA(cflag, 693936, 0, 0, 0, 0, pc, 2)));
            c.SetXYD(at);
            c.SetXYCTxD(at);
            c.ComputeLimits();
            r.AddObj(c);
        };
        centroid(15, {1001, 2001}, 0);
        centroid(15, {1002, 2002}, 0);
        centroid(16, {1003, 2003}, 0);
        centroid(16, {1004, 2004}, 0x08); // of a confirmed plan
        centroid(17, {1005, 2005}, EFlagVfk | EFlagVfkZrus);
        centroid(18, {1006, 2006}, 0);
        centroid(19, {1007, 2007}, 0);
        centroid(19, {1007, 2008}, 0);
        centroid(19, {1007, 2009}, 0);
        // A cancelled parcel with its ceasing counterpart alone is no duplicate.
        centroid(20, {1008, 2008}, EFlagVfk | EFlagVfkZrus);
        centroid(20, {1008, 2009}, 0, DpZanikla);
        UnderEdit(std::move(d), {{1000, 2000}, {1010, 2000}}, 1);
        TFCmdLst& table = CmdLst();
        table.Fn(TCmd::fnLyxTvorPcb)->SetEnabled(false);
        const std::unique_ptr<TEBits> before = table.GetEnabledFn();
        if (auto* menu = main.findChild<QMenu*>("mnPoznamky"))
            emit menu->aboutToShow();
        QAction* item = main.findChild<QAction*>("mnDuplParCis");
        enabled = item && item->isEnabled();
        if (item)
            item->trigger();
        auto* w = ShellWindows().Find<TFDuplParCis>(TWinClass::TFDuplParCis);
        ASSERT_NE(w, nullptr);
        EXPECT_TRUE(w->isVisible());
        for (int i = 0; i < w->VListBox->count(); ++i)
            rows.push_back(w->VListBox->item(i)->text().toStdString());
        panel = w->Panel->text().toStdString();
        lockedDuring = !table.Fn(TCmd::fnLyxTvorAreal)->Enabled();
        centroidsDuring =
            table.Fn(TCmd::fnLyxVlozCentr)->Enabled() && table.Fn(TCmd::fnLyxDelElem)->Enabled();
        // The toolbar shows the main window's own action: a command disabled while the list is open
        // looks disabled there, and enabled again it is usable again.
        QAction* del = main.Actions().Fn(TCmd::fnLyxDelElem);
        sharedButton = w->Lista->actions().contains(del);
        if (QWidget* button = w->Lista->widgetForAction(del)) {
            table.Fn(TCmd::fnLyxDelElem)->SetEnabled(false);
            buttonFollows = !button->isEnabled();
            table.Fn(TCmd::fnLyxDelElem)->SetEnabled(true);
            buttonFollows = buttonFollows && button->isEnabled();
        }
        w->close();
        // "Test parcel" beside it: without a database link the drawing says so and no window stays.
        if (QAction* test = main.findChild<QAction*>("mnTestKN")) {
            testKn = test->isEnabled() && ShellWindows().Registered(TWinClass::TFTestKN1);
            test->trigger();
            testKn = testKn && !ShellWindows().Find(TWinClass::TFTestKN1);
        }
        // "Hesla" beside them opens the drawing's password dialog.
        if (QAction* hesla = main.findChild<QAction*>("mnHesla"); hesla && hesla->isEnabled()) {
            QTimer::singleShot(0, [&] {
                for (QWidget* w : QApplication::topLevelWidgets())
                    if (auto* d = qobject_cast<QDialog*>(w); d && d->isVisible() && d->isModal()) {
                        heslaShown = heslaShown || dynamic_cast<TFQydHesla*>(d);
                        d->reject();
                    }
            });
            hesla->trigger();
        }
        // The building-parcel check is a command of the menu, with its caption.
        const TCmdAction* kul13 = table.Fn(TCmd::fnLyxTestCentrKul13);
        const QMenu* notes = main.findChild<QMenu*>("mnPoznamky");
        kul13Built = kul13->Built() && kul13->Caption == "Kontrola kresby stavebních parcel" && notes &&
                     notes->actions().contains(main.Actions().Fn(TCmd::fnLyxTestCentrKul13));
        const std::unique_ptr<TEBits> after = table.GetEnabledFn();
        restored = after->Size() == before->Size();
        for (int32_t i = 0; restored && i < before->Size(); ++i)
            restored = after->GetBit(i) == before->GetBit(i);
        keptDisabled = !table.Fn(TCmd::fnLyxTvorPcb)->Enabled();
        Dialogs.Answers.push_back(mrYes);
        CloseLater(main);
    });
    EXPECT_EQ(rc, 0);
    EXPECT_TRUE(registered);
    EXPECT_TRUE(enabled);
    EXPECT_EQ(rows, (std::vector<std::string>{"693936 2 15.000  ", "693936 2 15.000  ",
                                              "693936 2 17.000 * ID=???????", "693936 2 19.000  ",
                                              "693936 2 19.000  ", "693936 2 19.000  "}));
    EXPECT_EQ(panel, " Duplicit: 6");
    EXPECT_TRUE(lockedDuring);
    EXPECT_TRUE(centroidsDuring);
    EXPECT_TRUE(sharedButton);
    EXPECT_TRUE(buttonFollows);
    EXPECT_TRUE(restored);
    EXPECT_TRUE(keptDisabled) << "a command disabled before stays disabled";
    EXPECT_TRUE(testKn);
    EXPECT_TRUE(kul13Built);
    EXPECT_TRUE(heslaShown);
}

// "Změna zaokrouhlování" of "&Poznámky" opens the rounding dialog over the drawing under edit: the drawing,
// its unit, the units offered with the next one chosen, the copy's name beside the drawing; the save dialog
// may not name the drawing itself. "Start" writes the copy, tells how many records it wrote and then closes
// the window.
TEST_F(StartupExportTest, TheRoundingChangeOpensFromTheNotesMenu) {
    bool enabled = false, startEnabled = false, closes = false;
    std::string drawing, proposed, unit, chosen, refused, taken, last;
    std::vector<std::string> offered;
    const int rc = Run([&](TMainForm& main) {
        TGdsPoly& g = PlanUnderEdit();
        const std::string own = g.Repos()->GetFileName();
        QAction* item = main.findChild<QAction*>("mnZmenZaokr");
        if (auto* menu = main.findChild<QMenu*>("mnPoznamky"))
            emit menu->aboutToShow();
        enabled = item && item->isEnabled();
        if (enabled) {
            QTimer::singleShot(0, [&] {
                auto* d = dynamic_cast<TFZmenZaokr*>(QApplication::activeModalWidget());
                if (!d)
                    return;
                drawing = d->LabVykres->text().toStdString();
                proposed = d->EdVystup->text().toStdString();
                unit = d->LabZaokr->text().toStdString();
                for (int i = 0; i < d->CbNa->count(); ++i)
                    offered.push_back(d->CbNa->itemText(i).toStdString());
                chosen = d->CbNa->currentText().toStdString();
                startEnabled = d->BtnStart->isEnabled();
                Dialogs.SaveNames = {platform::UpperCaseUtf8(own), Home.Dir("plan") + "/jiny.QYD"};
                d->BtnVystup->click();
                refused = d->EdVystup->text().toStdString();
                d->BtnVystup->click();
                taken = d->EdVystup->text().toStdString();
                d->BtnStart->click();
                if (d->Zpravy->count() > 0)
                    last = d->Zpravy->item(d->Zpravy->count() - 1)->text().toStdString();
                closes = d->BtnStart->text() == "Close";
                d->BtnStart->click();
            });
            item->trigger();
        }
        Dialogs.Answers.push_back(mrYes);
        CloseLater(main);
    });
    EXPECT_EQ(rc, 0);
    EXPECT_TRUE(enabled);
    EXPECT_EQ(drawing, Home.Dir("plan") + "/GP.QYD");
    EXPECT_EQ(proposed, Home.Dir("plan") + "/GP_Z.QYD");
    EXPECT_EQ(unit, "centimetry");
    EXPECT_EQ(offered, (std::vector<std::string>{"milimetry", "decimetry", "metry"}));
    EXPECT_EQ(chosen, "milimetry");
    EXPECT_TRUE(startEnabled);
    EXPECT_EQ(refused, proposed);
    EXPECT_EQ(taken, Home.Dir("plan") + "/jiny.QYD");
    EXPECT_EQ(last.rfind("Zapsáno ", 0), 0u) << last;
    EXPECT_TRUE(closes);
    EXPECT_TRUE(std::filesystem::exists(taken));
}

// A free parcel number handed to the main window (1388, as the parcel check's grid hands it) starts the
// centroid insertion with that number.
TEST_F(StartupExportTest, AFreeParcelNumberStartsTheCentroidInsertion) {
    bool running = false;
    std::string shown;
    const int rc = Run([&](TMainForm& main) {
        // The centroid kinds in the order of the parcel groups, as the program's catalogue has them.
        const TBuf cat = CatalogueBodyOf(
            {Feature(1, Fea_Line, "Hranice", 1, 0x0001), Feature(2, Fea_Centr, "Centroid"),
             Feature(3, Fea_Centr, "KN parc.stav."), Feature(4, Fea_Centr, "KN parc.pozem.")});
        const std::string catalogue = Home.Write("vloz/W.bin", std::string(cat.begin(), cat.end()));
        TDataLoadPar dlp;
        auto d = TGdsPoly::CreateObj(MainPom().GDB.get(), Home.Dir("vloz") + "/W.QYD2", catalogue, otNew,
                                     ss_qyd2, true, dlp, true);
        d->Repos()->Hdr0.KATUZE_KOD = 693936;
        UnderEdit(std::move(d), {{1000, 2000}, {1010, 2000}}, 1);
        TCentrIndex2 free;
        free.ind = -1;
        free.ccN = MakeNParCis(0, 693936, 0, 0, 0, 0, 14, 2);
        platform::MessageBus().Post(platform::MessageBus().MainWindow(), GDM_INSERTCENTR, 0, free);
        WaitFor([] { return ShellWindows().Find(TWinClass::TFVlozCent) != nullptr; }, 5000);
        running = CmdLst().CurrentAction == CmdLst().Fn(TCmd::fnLyxVlozCentr);
        if (auto* w = ShellWindows().Find<TFVlozCent>(TWinClass::TFVlozCent))
            shown = w->oeCBod1->text().toStdString();
        Dialogs.Answers.push_back(mrYes);
        CloseLater(main);
    });
    EXPECT_EQ(rc, 0);
    EXPECT_TRUE(running);
    EXPECT_EQ(shown, "14");
}

// "Přehled centroidů" of the centroid tool shows the drawing's own centroid list; a centroid stored meanwhile
// reaches it through the store's notice 1374 (not before), the chosen territory kept.
TEST_F(StartupExportTest, TheCentroidToolShowsTheCentroidListThatFollowsTheStore) {
    bool shown = false, notYet = false, grown = false;
    int rows = -1;
    std::string territory;
    const int rc = Run([&](TMainForm& main) {
        const TBuf cat = CatalogueBodyOf({Feature(1, Fea_Line, "Hranice", 1, 0x0001),
                                          Feature(2, Fea_Centr, "Centroid"), Feature(3, Fea_Centr, "KN parc.stav."),
                                          Feature(4, Fea_Centr, "KN parc.pozem.")});
        const std::string catalogue = Home.Write("info/W.bin", std::string(cat.begin(), cat.end()));
        TDataLoadPar dlp;
        auto d = TGdsPoly::CreateObj(MainPom().GDB.get(), Home.Dir("info") + "/W.QYD2", catalogue, otNew,
                                     ss_qyd2, true, dlp, true);
        TAbstractRepos& r = *d->Repos();
        r.Hdr0.KATUZE_KOD = 693936;
        for (const int32_t pc : {14, 15})
            AddCentroid(r, MakeNParCis(0, 693936, 0, 0, 0, 0, pc, 2), {1000.0 + pc, 2005}, 4);
        AddCentroid(r, MakeNParCis(0, 693944, 0, 0, 0, 0, 3, 2), {1003, 2008}, 4);
        UnderEdit(std::move(d), {{1000, 2000}, {1010, 2000}}, 1);
        main.Actions().Fn(TCmd::fnLyxVlozCentr)->trigger();
        WaitFor([] { return ShellWindows().Find(TWinClass::TFVlozCent) != nullptr; }, 5000);
        if (auto* tool = ShellWindows().Find<TFVlozCent>(TWinClass::TFVlozCent))
            tool->SpeedButton1->click();
        TFCentrInfo* list = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* l = dynamic_cast<TFCentrInfo*>(w))
                list = l;
        if (list) {
            shown = list->isVisible();
            rows = list->ListBox1->model()->rowCount();
            list->CBxKU->setCurrentIndex(list->CBxKU->findText("693944"));
            list->KuClick();
            AddCentroid(r, MakeNParCis(0, 693936, 0, 0, 0, 0, 16, 2), {1016, 2005}, 4);
            notYet = list->ListBox1->model()->rowCount() == rows;
            grown = WaitFor([&] { return list->ListBox1->model()->rowCount() == rows + 1; }, 5000);
            territory = list->CBxKU->currentText().toStdString();
        }
        Dialogs.Answers.push_back(mrYes);
        CloseLater(main);
    });
    EXPECT_EQ(rc, 0);
    EXPECT_TRUE(shown);
    EXPECT_EQ(rows, 3);
    EXPECT_TRUE(notYet) << "the list follows the notice, not the index";
    EXPECT_TRUE(grown);
    EXPECT_EQ(territory, "693944");
}

// Command 228 "Označ centroidy" shows "Výběr centroidů" over the drawing under edit: a checked group marks its
// centroids, and closing the window ends the command; while it runs, map clicks pick only this drawing's
// centroids, on every run, and afterwards everything again.
TEST_F(StartupExportTest, TheCentroidMarkingRunsAsCommand228) {
    bool built = false, enabled = false, shown = false, running = false, ended = false;
    std::vector<bool> jenCentroidy, jenVykres;
    std::string caption;
    const int rc = Run([&](TMainForm& main) {
        built = CmdLst().Fn(TCmd::fnLyxSelCentrEx)->Built();
        const TBuf cat = CatalogueBodyOf({Feature(1, Fea_Line, "Hranice", 1, 0x0001),
                                          Feature(2, Fea_Centr, "KN parc.pozem.")});
        const std::string catalogue = Home.Write("vyber/W.bin", std::string(cat.begin(), cat.end()));
        TDataLoadPar dlp;
        auto d = TGdsPoly::CreateObj(MainPom().GDB.get(), Home.Dir("vyber") + "/W.QYD2", catalogue, otNew,
                                     ss_qyd2, true, dlp, true);
        TAbstractRepos& r = *d->Repos();
        for (const int32_t pc : {14, 15, 16})
            AddCentroid(r, MakeNParCis(0, 693936, 0, 0, 0, 0, pc, 2), {1000.0 + pc, 2005}, 2);
        TGdsPoly& g = UnderEdit(std::move(d), {{1000, 2000}, {1010, 2000}}, 1);
        const auto hledani = [&] {
            jenCentroidy.push_back(g.HledETyp == ElemTypes({116, 122}));
            jenVykres.push_back(Disp().HledGlob.OnlyGds == &g);
        };
        main.UpdateMenuItems();
        QAction* item = main.Actions().Fn(TCmd::fnLyxSelCentrEx);
        enabled = item->isEnabled();
        item->trigger();
        if (auto* w = ShownWindow<TFSelParCisEx>()) {
            hledani();
            shown = w->isVisible();
            running = CmdLst().CurrentAction == CmdLst().Fn(TCmd::fnLyxSelCentrEx);
            w->Skupiny[1]->setChecked(true); // "2 KN pozemkové"
            w->tbPlus->click();
            caption = w->windowTitle().toStdString();
            w->close();
            ended = WaitFor([] { return CmdLst().CurrentAction != CmdLst().Fn(TCmd::fnLyxSelCentrEx); }, 5000);
            hledani();
            item->trigger();
            if (ShownWindow<TFSelParCisEx>())
                hledani();
            w->close();
            WaitFor([] { return CmdLst().CurrentAction != CmdLst().Fn(TCmd::fnLyxSelCentrEx); }, 5000);
        }
        Dialogs.Answers.push_back(mrYes);
        CloseLater(main);
    });
    EXPECT_EQ(rc, 0);
    EXPECT_TRUE(built);
    EXPECT_TRUE(enabled);
    EXPECT_TRUE(shown);
    EXPECT_TRUE(running);
    EXPECT_EQ(caption, "Vybráno 3 centoridů");
    EXPECT_TRUE(ended);
    EXPECT_EQ(jenCentroidy, (std::vector<bool>{true, false, true})) << "during, after, on the second run";
    EXPECT_EQ(jenVykres, (std::vector<bool>{true, false, true}));
}

// Commands 231 "Hledání dle NVF ID" and 261 "Test parcelních čísel" open their windows over the drawing
// under edit; without the drawing's VFK work database each says so, closes and the command ends.
TEST_F(StartupExportTest, TheVfkSearchAndTheCentroidTestTellADrawingWithoutItsDatabase) {
    const struct {
        TCmd cmd;
        TWinClass window;
        const char* message;
    } radky[] = {
        {TCmd::fnLyxHledNvfID, TWinClass::TFLyxHledNvfID, "Není připojena databáze ISKN"},
        {TCmd::fnLyxTestParCis, TWinClass::TFTestPacCisel, "Musí být připojena databáze MDB!!!"},
    };
    for (const auto& radek : radky) {
        SCOPED_TRACE(radek.message);
        bool built = false, ended = false;
        const int rc = Run([&](TMainForm& main) {
            built = CmdLst().Fn(radek.cmd)->Built();
            PlanUnderEdit();
            main.UpdateMenuItems();
            main.Actions().Fn(radek.cmd)->trigger();
            ended = WaitFor(
                [&] {
                    return std::count(Dialogs.Shown.begin(), Dialogs.Shown.end(), radek.message) == 1 &&
                           !ShellWindows().Find(radek.window) && CmdLst().CurrentAction != CmdLst().Fn(radek.cmd);
                },
                5000);
            Dialogs.Answers.push_back(mrYes);
            CloseLater(main);
        });
        EXPECT_EQ(rc, 0);
        EXPECT_TRUE(built);
        EXPECT_TRUE(ended) << ::testing::PrintToString(Dialogs.Shown);
    }
}

// "Parcely PK nad KN bez LV" of "&Poznámky" over a KN parcel without a number under which lies a PK parcel
// missing from the database: the message names the two faulty pieces, and the main window opens the
// "_KnPkX" layer again with their fills in the colours of their codes.
TEST_F(StartupExportTest, TheFormerRegisterParcelsAreComparedFromTheNotesMenu) {
    bool registered = false, enabled = false, open = false, disabledBefore = false, inMenu = false;
    std::vector<std::string> shown;
    std::multiset<int32_t> fills;
    const int rc = Run([&](TMainForm& main) {
        registered = ShellWindows().Registered(TWinClass::TFKrizTopo);
        if (auto* menu = main.findChild<QMenu*>("mnPoznamky")) {
            emit menu->aboutToShow();
            QAction* before = main.findChild<QAction*>("mnPkKnBezLv");
            disabledBefore = before && !before->isEnabled();
            inMenu = before && menu->actions().contains(before);
        }
        const TBuf cat = CatalogueBodyOf({Feature(1, Fea_Line, "Hranice", 1, 0x0001),
                                          Feature(2, Fea_Line, "Evid.nemovitostí", 1, 0x0040),
                                          Feature(3, Fea_Centr, "PK parc.pozem.")});
        const std::string catalogue = Home.Write("plan/W.bin", std::string(cat.begin(), cat.end()));
        const std::string work = Home.Dir("plan") + "/W.QYD2";
        TDataLoadPar dlp;
        auto d = TGdsPoly::CreateObj(MainPom().GDB.get(), work, catalogue, otNew, ss_qyd2, true, dlp, true);
        TAbstractRepos& r = *d->Repos();
        const auto line = [&r](const std::vector<TDPoint>& pts, uint16_t idf) {
            TElemObj el(&r, Full(115));
            MakeLine(el, pts);
            el.SetIdfEl(idf);
            el.SetLvlEl(5);
            el.ComputeLimits();
            r.AddObj(el);
        };
        line({{1010, 2000}, {1010, 2010}}, 1);
        line({{1010, 2010}, {1000, 2010}}, 1);
        line({{1000, 2010}, {1000, 2000}}, 1);
        line({{1002, 2002}, {1008, 2002}, {1008, 2008}, {1002, 2008}, {1002, 2002}}, 2);
        TParCisVFKA pk;
        pk.KU = 693936, pk.ZDP = 1, pk.SK12 = 2, pk.PC = 5;
        AddCentroid(r, VfkAToNParCis(pk), {1005, 2005}, 3);
        UnderEdit(std::move(d), {{1000, 2000}, {1010, 2000}}, 1);
        QAction* item = main.findChild<QAction*>("mnPkKnBezLv");
        if (auto* menu = main.findChild<QMenu*>("mnPoznamky"))
            emit menu->aboutToShow();
        enabled = item && item->isEnabled();
        if (item)
            item->trigger();
        shown = Dialogs.Shown;
        const std::string aux = Home.Path + "/plan/W_KnPkX.QYD2";
        open = WaitFor([&] { return MainPom().GDB->FindSourceName(aux) >= 0; }, 5000);
        if (open)
            if (auto* layer = dynamic_cast<TGdsPoly*>(
                    MainPom().GDB->GDS_L[size_t(MainPom().GDB->FindSourceName(aux))])) {
                TAbstractRepos& x = *layer->Repos();
                x.StartObjekty(NoLimits(), true, x.wSt);
                while (x.NextObjektRO(x.wSt))
                    if (TypeCode(x.wSt.ActObj->eh().Typ) == 114)
                        fills.insert(x.wSt.ActObj->dh().BruC);
            }
        Dialogs.Answers.push_back(mrYes);
        CloseLater(main);
    });
    EXPECT_EQ(rc, 0);
    EXPECT_TRUE(registered);
    EXPECT_TRUE(disabledBefore) << "no drawing under edit";
    EXPECT_TRUE(inMenu);
    EXPECT_TRUE(enabled);
    EXPECT_TRUE(std::count(shown.begin(), shown.end(), "Nalezeno 2 chyb.")) << testing::PrintToString(shown);
    EXPECT_TRUE(open) << "the layer opened again";
    EXPECT_EQ(fills, (std::multiset<int32_t>{192, 232})) << "code 1 for the KN parcel, 5 for the PK parcel";
}

// A check that fails (a folder in the place of its descriptor) is shown, and the program goes on.
TEST_F(StartupExportTest, AFailedFormerRegisterCheckIsShownAndTheProgramGoesOn) {
    std::vector<std::string> shown;
    bool running = false;
    const int rc = Run([&](TMainForm& main) {
        const TBuf cat = CatalogueBodyOf({Feature(1, Fea_Line, "Hranice", 1, 0x0001),
                                          Feature(2, Fea_Line, "Evid.nemovitostí", 1, 0x0040),
                                          Feature(3, Fea_Centr, "PK parc.pozem.")});
        const std::string catalogue = Home.Write("plan/W.bin", std::string(cat.begin(), cat.end()));
        Home.Dir("plan/W_KnPkX.DGX");
        TDataLoadPar dlp;
        auto d = TGdsPoly::CreateObj(MainPom().GDB.get(), Home.Dir("plan") + "/W.QYD2", catalogue, otNew,
                                     ss_qyd2, true, dlp, true);
        TAbstractRepos& r = *d->Repos();
        TElemObj pk(&r, Full(115));
        MakeLine(pk, {{1002, 2002}, {1008, 2002}, {1008, 2008}, {1002, 2008}, {1002, 2002}});
        pk.SetIdfEl(2);
        pk.ComputeLimits();
        r.AddObj(pk);
        TParCisVFKA c;
        c.KU = 693936, c.ZDP = 1, c.SK12 = 2, c.PC = 5;
        AddCentroid(r, VfkAToNParCis(c), {1005, 2005}, 3);
        UnderEdit(std::move(d), {{1000, 2000}, {1010, 2000}}, 1);
        if (auto* menu = main.findChild<QMenu*>("mnPoznamky"))
            emit menu->aboutToShow();
        if (QAction* item = main.findChild<QAction*>("mnPkKnBezLv"))
            item->trigger();
        shown = Dialogs.Shown;
        running = main.isVisible();
        Dialogs.Answers.push_back(mrYes);
        CloseLater(main);
    });
    EXPECT_EQ(rc, 0);
    EXPECT_TRUE(running);
    EXPECT_EQ(shown.size(), 1u) << testing::PrintToString(shown);
    EXPECT_FALSE(std::count(shown.begin(), shown.end(), "Nalezeno 2 chyb."));
}

// "Test spojnic" of "&Poznámky" (command 116) opens the line check over the drawing under edit.
TEST_F(StartupExportTest, TheLineCheckOpensFromTheNotesMenu) {
    bool registered = false, enabled = false, inMenu = false, shown = false, repairEnabled = false,
         repairInMenu = false;
    const int rc = Run([&](TMainForm& main) {
        registered = ShellWindows().Registered(TWinClass::TFTestSpR_Tr);
        QAction* item = main.Actions().Fn(TCmd::fnLyxTestLine);
        QAction* repair = main.Actions().Fn(TCmd::fnLyxKrizeni);
        PlanUnderEdit();
        main.UpdateMenuItems();
        enabled = item->isEnabled();
        repairEnabled = repair->isEnabled() && repair->text() == QString::fromUtf8("Křížení hran KN");
        if (auto* menu = main.findChild<QMenu*>("mnPoznamky")) {
            inMenu = menu->actions().contains(item);
            repairInMenu = menu->actions().contains(repair);
        }
        item->trigger();
        shown = WaitFor(
            [] {
                auto* w = ShellWindows().Find<TFTestSpR_Tr>(TWinClass::TFTestSpR_Tr);
                return w && w->isVisible() && w->windowTitle() == "Test spojnic";
            },
            5000);
        Dialogs.Answers.push_back(mrYes);
        CloseLater(main);
    });
    EXPECT_EQ(rc, 0);
    EXPECT_TRUE(registered);
    EXPECT_TRUE(enabled);
    EXPECT_TRUE(inMenu);
    EXPECT_TRUE(shown);
    EXPECT_TRUE(repairEnabled) << "the crossing repair beside it";
    EXPECT_TRUE(repairInMenu);
}

// The point numbering test of "&Poznámky" on a drawing whose line points have no numbers: the window shows
// the first error group, describes its first row and goes when closed.
TEST_F(StartupExportTest, ThePointNumberingTestShowsTheErrorGroupsFromTheNotesMenu) {
    bool registered = false, inMenu = false, shown = false, gone = false;
    QString pozice, popis;
    const int rc = Run([&](TMainForm& main) {
        registered = ShellWindows().Registered(TWinClass::TFQydTestSez);
        QAction* item = main.Actions().Fn(TCmd::fnLyxSezTest1);
        PlanUnderEdit();
        main.UpdateMenuItems();
        if (auto* menu = main.findChild<QMenu*>("mnPoznamky"))
            inMenu =
                menu->actions().contains(item) && item->text() == QString::fromUtf8("Test číslování bodů");
        item->trigger();
        if (auto* w = ShownWindow<TFQydTestSez>()) {
            shown = w->windowTitle() == QString::fromUtf8("Test číslování bodů");
            pozice = w->LabPoz->text();
            popis = w->Label1->text();
            w->close();
            gone = WaitFor([] { return !ShellWindows().Find(TWinClass::TFQydTestSez); }, 5000);
        }
        Dialogs.Answers.push_back(mrYes);
        CloseLater(main);
    });
    EXPECT_EQ(rc, 0);
    EXPECT_TRUE(registered);
    EXPECT_TRUE(inMenu);
    EXPECT_TRUE(shown);
    EXPECT_TRUE(pozice.startsWith("1 / ")) << pozice.toStdString();
    EXPECT_TRUE(popis.contains(QString::fromUtf8("Chybí číslo bodu"))) << popis.toStdString();
    EXPECT_TRUE(gone);
}

// "Import bodů RESu" of "&Poznámky" with a second drawing open: its list's point near a corner of the drawing
// under edit is found by "Start hledání", and ending the command closes the window.
TEST_F(StartupExportTest, ThePointImportFromOtherListsRunsAsACommand) {
    bool inMenu = false, shown = false, found = false, closed = false;
    const int rc = Run([&](TMainForm& main) {
        QAction* item = main.Actions().Fn(TCmd::fnLyxBodyRES);
        TGdsPoly& g = PlanUnderEdit();
        ASSERT_TRUE(OtherList("RES.QYD") && g.Repos()->XSezObj);
        main.UpdateMenuItems();
        if (auto* menu = main.findChild<QMenu*>("mnPoznamky"))
            inMenu = menu->actions().contains(item) && item->text() == QString::fromUtf8("Import bodů RESu");
        item->trigger();
        if (auto* w = ShownWindow<TFQydBodyRes>()) {
            shown = w->windowTitle() == QString::fromUtf8("Import bodů RESu");
            w->Button1->click();
            found = w->LstH->rowCount() == 1;
            item->trigger();
            closed = WaitFor([] { return !ShellWindows().Find(TWinClass::TFQydBodyRes); }, 5000);
        }
        Dialogs.Answers.push_back(mrYes);
        CloseLater(main);
    });
    EXPECT_EQ(rc, 0);
    EXPECT_TRUE(inMenu);
    EXPECT_TRUE(shown);
    EXPECT_TRUE(found);
    EXPECT_TRUE(closed);
}

// "Test bodů s databází" of "&Poznámky" over a drawing without its work database says so and shows no
// window.
TEST_F(StartupExportTest, ThePointComparisonWithTheDatabaseNeedsTheDatabase) {
    bool registered = false, inMenu = false, told = false, noWindow = false;
    const int rc = Run([&](TMainForm& main) {
        registered = ShellWindows().Registered(TWinClass::TFQydTestSezMdb);
        QAction* item = main.Actions().Fn(TCmd::fnLyxSezTestMdb);
        PlanUnderEdit();
        main.UpdateMenuItems();
        if (auto* menu = main.findChild<QMenu*>("mnPoznamky"))
            inMenu = menu->actions().contains(item) && item->isEnabled() &&
                     item->text() == QString::fromUtf8("Test bodů s databází");
        item->trigger();
        told = WaitFor(
            [this] {
                return std::count(Dialogs.Shown.begin(), Dialogs.Shown.end(),
                                  "Není připojena databáze MDB") == 1;
            },
            5000);
        const TShellWindow* w = ShellWindows().Find(TWinClass::TFQydTestSezMdb);
        noWindow = !w || !w->Showing();
        Dialogs.Answers.push_back(mrYes);
        CloseLater(main);
    });
    EXPECT_EQ(rc, 0);
    EXPECT_TRUE(registered);
    EXPECT_TRUE(inMenu);
    EXPECT_TRUE(told) << ::testing::PrintToString(Dialogs.Shown);
    EXPECT_TRUE(noWindow);
}

// Command 148 with a second drawing open: its list's only point near a corner of the drawing under edit
// takes the corner's vertex, and the drawing's list the point; without a second list the command ends at
// once, told so.
TEST_F(StartupExportTest, TheNearPointsOfASecondListTakeTheVertices) {
    bool inMenu = false, alone = false, shown = false, moved = false, taken = false;
    const int rc = Run([&](TMainForm& main) {
        QAction* item = main.Actions().Fn(TCmd::fnLyxNahradBl);
        TGdsPoly& g = PlanUnderEdit();
        main.UpdateMenuItems();
        if (auto* menu = main.findChild<QMenu*>("mnPoznamky"))
            inMenu =
                menu->actions().contains(item) && item->text() == QString::fromUtf8("Náhrada blízkých bodů");
        item->trigger();
        alone = WaitFor(
            [this] {
                return std::count(Dialogs.Shown.begin(), Dialogs.Shown.end(),
                                  "Není otevřen další seznam souřadnic") == 1 &&
                       !ShellWindows().Find(TWinClass::TFNahrBlizke);
            },
            5000);
        ASSERT_TRUE(OtherList("RES.QYD") && g.Repos()->XSezObj);
        main.UpdateMenuItems();
        item->trigger();
        if (auto* w = ShownWindow<TFNahrBlizke>()) {
            shown = true;
            w->Button1->click();
            TAbstractRepos& r = *g.Repos();
            r.StartAll(r.x_St);
            while (r.NextObjektSeq(r.x_St))
                if (r.x_St.ActObj->TypEl() == 115 || r.x_St.ActObj->TypEl() == 121)
                    moved = moved || EqualDPoint(r.x_St.ActObj->GetXY(0), TDPoint{1000.1, 2000});
            taken = r.XSezObj->GetBod(r.ToCislo(MakeCisloBoduM2(-1, 1230, 5, 77, 0)));
            item->trigger();
            WaitFor([] { return !ShellWindows().Find(TWinClass::TFNahrBlizke); }, 5000);
        }
        Dialogs.Answers.push_back(mrYes);
        CloseLater(main);
    });
    EXPECT_EQ(rc, 0);
    EXPECT_TRUE(inMenu);
    EXPECT_TRUE(alone);
    EXPECT_TRUE(shown);
    EXPECT_TRUE(moved);
    EXPECT_TRUE(taken);
}

// Command 148 with two other lists: the drawing of the one chosen closes while the chooser runs; the
// command ends without touching the drawing under edit, the list left open not taken in its place.
TEST_F(StartupExportTest, ASecondListClosedUnderTheChooserEndsTheNearPoints) {
    bool chosen = false, ended = false, kept = true;
    TGdsPoly* druhe[2] = {};
    const int rc = Run([&](TMainForm& main) {
        TGdsPoly& g = PlanUnderEdit();
        for (int i = 0; i < 2; ++i) {
            druhe[i] = OtherList("RES" + std::to_string(i) + ".QYD");
            ASSERT_TRUE(druhe[i]);
        }
        main.UpdateMenuItems();
        std::function<void()> answer = [&] {
            auto* d = dynamic_cast<TFVyb2Sez*>(QApplication::activeModalWidget());
            if (!d) {
                QTimer::singleShot(20, answer);
                return;
            }
            chosen = d->ListBox1->count() == 2;
            d->ListBox1->setCurrentRow(0);
            // The chosen list's drawing closes under the chooser, which ends the running command.
            MainPom().GDB->DelGDS(druhe[0], true, true);
            d->accept();
        };
        QTimer::singleShot(0, answer);
        main.Actions().Fn(TCmd::fnLyxNahradBl)->trigger();
        ended = WaitFor([&] { return chosen && !ShellWindows().Find(TWinClass::TFNahrBlizke); }, 5000) &&
                !ShownForm<TFNahrBlizke>();
        TAbstractRepos& r = *g.Repos();
        r.StartAll(r.x_St);
        while (r.NextObjektSeq(r.x_St))
            kept = kept && !EqualDPoint(r.x_St.ActObj->GetXY(0), {1000.1, 2000});
        Dialogs.Answers.push_back(mrYes);
        CloseLater(main);
    });
    EXPECT_EQ(rc, 0);
    EXPECT_TRUE(chosen);
    EXPECT_TRUE(ended);
    EXPECT_TRUE(kept);
}

// "Heslo WSDP" asks for the account of the office's services in its dialog.
TEST_F(StartupExportTest, TheAccountOfTheOfficesServicesIsAskedForInItsDialog) {
    bool shown = false;
    std::string caption;
    const int rc = Run([&](TMainForm& main) {
        QAction* a = main.findChild<QAction*>("TBHesloWSDP");
        std::function<void()> answer = [&] {
            auto* d = dynamic_cast<TPasswFrm*>(QApplication::activeModalWidget());
            if (!d) {
                QTimer::singleShot(20, answer);
                return;
            }
            shown = true;
            caption = d->windowTitle().toStdString();
            d->Button2->click();
        };
        if (a) {
            QTimer::singleShot(0, answer);
            a->trigger();
        }
        Dialogs.Answers.push_back(mrYes);
        CloseLater(main);
    });
    EXPECT_EQ(rc, 0);
    EXPECT_TRUE(shown);
    EXPECT_EQ(caption, "Zadání uživatele a hesla pro WSDP");
}

// The start registers the contracts of the office's services under the settings' base URI, the modules in
// their order (search, code lists, account, reports, geometric plan) and each whole.
TEST_F(StartupExportTest, TheServiceContractsAreRegisteredAtTheStart) {
    const std::string base = "http://wsdp.invalid/services";
    Home.Write("Documents/OrvanCz/tarvo/tarvo.ini", "[KnWeb]\nWsdpUrl=" + base + "/\n");
    // The registries as a process of its own starts with them; the runs before registered under theirs.
    platform::soap::ResetRegistries();
    std::optional<platform::soap::TInvokableEntry> ucet, vyhledat;
    std::string listina;
    std::vector<platform::soap::TRemRegEntry> types;
    const int rc = Run([&](TMainForm& main) {
        ucet = platform::soap::InvRegistry().Find(contracts::ucet_v29::PortType());
        vyhledat = platform::soap::InvRegistry().Find(contracts::vyhledat_v29::PortType());
        listina = platform::soap::InvRegistry().SoapAction(contracts::vyhledat_v29::PortType(),
                                                           "najdiListinuVeSbirceListin");
        types = platform::soap::RemClassRegistry().Entries();
        Dialogs.Answers.push_back(mrYes);
        CloseLater(main);
    });
    EXPECT_EQ(rc, 0);
    ASSERT_TRUE(ucet && vyhledat);
    EXPECT_EQ(vyhledat->Namespace, base + "/vyhledat/v2.9");
    EXPECT_EQ(listina, base + "/vyhledat//najdiListinu");
    EXPECT_EQ(ucet->Namespace, base + "/ucet/v2.9");
    EXPECT_EQ(ucet->DefaultSOAPAction, base + "/ucet/%operationName%");
    // Each module begins with the request of its service state; its types follow up to the next one.
    std::vector<const platform::soap::TTypeInfo*> modules;
    std::vector<std::pair<int, int>> counts;
    // The technical-map types, each with the number of office modules registered before it.
    std::vector<std::pair<std::string, size_t>> headers;
    // The types of the technical-map modules after the header, up to the next office module, by XML name
    // (an element's class and a simple type may share one).
    std::map<std::tuple<std::string, std::string, bool>, std::vector<const platform::soap::TTypeInfo*>> techmapTypes;
    bool techmapBlock = false;
    for (const platform::soap::TRemRegEntry& e : types) {
        if (e.Namespace == techmap::wsse::SecextNs) {
            headers.emplace_back(e.Name, modules.size());
            techmapBlock = true;
            continue;
        }
        techmapBlock = techmapBlock && e.Name != "StavWSRequestType";
        if (techmapBlock) {
            techmapTypes[{e.Namespace, e.XmlName(), e.IsClass}].push_back(e.Type);
            continue;
        }
        if (e.Name == "StavWSRequestType") {
            modules.push_back(e.Type);
            counts.emplace_back(0, 0);
        }
        if (!counts.empty())
            ++(e.IsClass ? counts.back().first : counts.back().second);
    }
    EXPECT_EQ(modules, (std::vector<const platform::soap::TTypeInfo*>{
                           &contracts::vyhledat_v29::StavWSRequestType::TypeInfo(),
                           &contracts::ciselnik_v29::StavWSRequestType::TypeInfo(),
                           &contracts::ucet_v29::StavWSRequestType::TypeInfo(),
                           &contracts::sestavy_v29::StavWSRequestType::TypeInfo(),
                           &contracts::geows_v210::StavWSRequestType::TypeInfo()}));
    EXPECT_EQ(counts, (std::vector<std::pair<int, int>>{{53, 65}, {207, 107}, {12, 4}, {55, 33}, {140, 65}}));
    EXPECT_EQ(types.front().Type, modules.front()) << "nothing registers before the search module";
    EXPECT_EQ(headers, (std::vector<std::pair<std::string, size_t>>{{"Security", 2}, {"UsernameToken", 2},
                                                                     {"Password", 2}}))
        << "the WS-Security header once, between the code lists and the account";
    EXPECT_EQ(platform::soap::RemClassRegistry().ExternalPropName(techmap::wsse::Password::TypeInfo(), "Type_"),
              "Type");
    // The subject-reading, data-set production and editing modules each register their own classes of one
    // name, apart and once each: the point in the first two, the name and the XLink type in all three.
    const std::string gml = "http://www.opengis.net/gml/3.2";
    const auto own = [&](const std::string& ns, const std::string& name, bool cls = true) {
        const auto& list = techmapTypes[{ns, name, cls}];
        return std::set<const platform::soap::TTypeInfo*>(list.begin(), list.end()).size() == list.size()
                   ? list.size()
                   : 0;
    };
    EXPECT_EQ(own(gml, "Point"), 2u);
    EXPECT_EQ(own(gml, "name"), 3u);
    EXPECT_EQ(own("http://www.w3.org/1999/xlink", "type", false), 3u);
    EXPECT_EQ(own("http://www.isotc211.org/2005/gmd", "MD_Metadata"), 2u);
    // Three modules at most share a GML, ISO or service type; the frame, its identifier type and the files
    // are every service's, the subject reference that of four; and the subject-reading service has four
    // lists of subjects under one name.
    const std::string dmvs = "urn:cz:isvs:dmvs:";
    const std::map<std::string, size_t> shared = {{dmvs + "common:schemas:Messages:v1", 5},
                                                  {dmvs + "isdmvs:schemas:Messages:v1", 5},
                                                  {dmvs + "common:schemas:Types:v1", 5},
                                                  {dmvs + "common:schemas:Soubory:v1", 5},
                                                  {dmvs + "common:schemas:Subjekty:v1", 4},
                                                  {dmvs + "isdmvs:schemas:R18bCteniSubjektu:v1", 4}};
    for (const auto& [name, list] : techmapTypes) {
        const auto limit = shared.find(std::get<0>(name));
        EXPECT_LE(list.size(), limit == shared.end() ? 3u : limit->second) << std::get<1>(name);
    }
    // The message of the frame: one class of each service module, in the modules' order.
    const std::string messages = "urn:cz:isvs:dmvs:common:schemas:Messages:v1";
    std::vector<std::string> messageModules;
    for (const platform::soap::TTypeInfo* t : techmapTypes[{messages, "Hlaseni", true}]) {
        const auto message = t->New();
        const platform::soap::TRemotable& object = *message;
        const std::string cls = typeid(object).name();
        for (const char* module : {"R18bUcet", "R19Vads", "R32Validace", "R14Gad", "R9Dti"})
            if (cls.find(module) != std::string::npos)
                messageModules.push_back(module);
    }
    EXPECT_EQ(messageModules,
              (std::vector<std::string>{"R18bUcet", "R19Vads", "R32Validace", "R14Gad", "R9Dti"}));
    EXPECT_EQ(own(messages, "Hlaseni"), 5u);
    // The subject-reading module registers right after the header (its first class tells the module), and
    // each service its port type.
    const auto password =
        std::find_if(types.begin(), types.end(), [](const auto& e) { return e.Name == "Password"; });
    ASSERT_NE(password, types.end());
    const auto firstClass =
        std::find_if(password + 1, types.end(), [](const auto& e) { return e.IsClass && e.Type->New; });
    ASSERT_TRUE(firstClass != types.end());
    EXPECT_EQ(std::count_if(password + 1, firstClass, [](const auto& e) { return e.IsClass; }), 0);
    const auto first = firstClass->Type->New();
    const platform::soap::TRemotable& firstObject = *first;
    EXPECT_NE(std::string(typeid(firstObject).name()).find("R18bUcet"), std::string::npos);
    EXPECT_EQ(platform::soap::InvRegistry().Count(), 5u + 5u) << "the office's five and the technical map's";
    const auto entries = platform::soap::RemClassRegistry().Changes();
    EXPECT_EQ(Run([&](TMainForm& main) {
                  Dialogs.Answers.push_back(mrYes);
                  CloseLater(main);
              }),
              0);
    EXPECT_EQ(platform::soap::RemClassRegistry().Changes(), entries) << "a second start registers nothing twice";
    EXPECT_EQ(platform::soap::RemClassRegistry().Entries().size(), types.size()) << "and unregisters nothing";
}

// "Záměna KATUZE parc. čísel" of the drawing's parcel list opens the territory-code swap over the drawing: a
// drawing without centroids shows an empty grid and no swap; the window closes and the parcel list with it.
TEST_F(StartupExportTest, TheTerritorySwapOpensFromTheParcelList) {
    bool registered = false, item = false, shown = false, swap = true;
    int rows = -1;
    std::string caption;
    const int rc = Run([&](TMainForm& main) {
        registered = ShellWindows().Registered(TWinClass::TFParC_KU);
        TGdsPoly& g = PlanUnderEdit();
        auto* list = dynamic_cast<QWidget*>(g.VybParCis(true));
        QAction* a = list ? list->findChild<QAction*>("fnZmenaKatuze") : nullptr;
        item = a && a->text() == QString::fromUtf8("Záměna KATUZE parc. čísel");
        std::function<void()> answer = [&] {
            auto* d = dynamic_cast<TFParC_KU*>(QApplication::activeModalWidget());
            if (!d) {
                QTimer::singleShot(20, answer);
                return;
            }
            shown = true;
            caption = d->windowTitle().toStdString();
            rows = d->DrawGrid1->rowCount();
            d->edKU->setText("693944");
            swap = d->btnZamenit->isEnabled();
            d->reject();
        };
        if (a) {
            QTimer::singleShot(0, answer);
            a->trigger();
        }
        Dialogs.Answers.push_back(mrYes);
        CloseLater(main);
    });
    EXPECT_EQ(rc, 0);
    EXPECT_TRUE(registered);
    EXPECT_TRUE(item);
    EXPECT_TRUE(shown);
    EXPECT_EQ(caption, "Záměna  KATUZE  parcelních čísel ");
    EXPECT_EQ(rows, 0);
    EXPECT_FALSE(swap);
}

// Command 148 with a list layer as the second list: the layer closes while the window is open and the
// drawing under edit stays; the run tells that the list is not open, leaves the drawing untouched and ends
// the command.
TEST_F(StartupExportTest, ASecondListClosedWhileTheNearPointsWindowIsOpenIsTold) {
    bool shown = false, ended = false, kept = true;
    const int rc = Run([&](TMainForm& main) {
        TGdsPoly& g = PlanUnderEdit();
        std::string lok = "Praha";
        uint8_t orez = 0;
        const std::string file = Home.Dir("res") + "/body.XYZ2";
        {
            auto l = CreateSezObj(file, fmCreate, lok, orez, 7, 0, {});
            TDSezRec_2 b;
            InitBodrs(b);
            b.CbN = g.Repos()->ToCislo(MakeCisloBoduM2(-1, 1230, 5, 77, 0));
            b.XY = {1000.1, 2000};
            b.XYpol = UndefDPoint;
            b.BStatS = bsXY;
            ASSERT_EQ(l->PutBod(b), 0);
        }
        std::unique_ptr<TGdsSez0> vrstva =
            TGdsSez0::CreateSez(MainPom().GDB.get(), file, fmOpenReadWrite, lok, orez, 0);
        ASSERT_TRUE(vrstva && vrstva->XSezObj());
        TGdsSez0* seznam = vrstva.get();
        MainPom().GDB->InsertComponent(std::move(vrstva));
        main.UpdateMenuItems();
        main.Actions().Fn(TCmd::fnLyxNahradBl)->trigger();
        if (auto* w = ShownWindow<TFNahrBlizke>()) {
            shown = true;
            MainPom().GDB->DelGDS(seznam, true, true);
            w->Button1->click();
            ended = WaitFor([] { return !ShellWindows().Find(TWinClass::TFNahrBlizke); }, 5000);
        }
        TAbstractRepos& r = *g.Repos();
        r.StartAll(r.x_St);
        while (r.NextObjektSeq(r.x_St))
            kept = kept && !EqualDPoint(r.x_St.ActObj->GetXY(0), {1000.1, 2000});
        Dialogs.Answers.push_back(mrYes);
        CloseLater(main);
    });
    EXPECT_EQ(rc, 0);
    EXPECT_TRUE(shown);
    EXPECT_EQ(std::count(Dialogs.Shown.begin(), Dialogs.Shown.end(), "Není otevřen další seznam souřadnic"), 1)
        << ::testing::PrintToString(Dialogs.Shown);
    EXPECT_TRUE(ended);
    EXPECT_TRUE(kept);
}

// "Porovnání výkresů" stands in "&Poznámky" with its window registered (the main window's table keeps it
// disabled at the start).
TEST_F(StartupExportTest, TheComparisonOfTwoDrawingsIsInTheNotesMenu) {
    bool registered = false, inMenu = false, alone = true, both = false, locked = true, shown = false;
    bool closed = false, unlocked = true, vfkAlone = true;
    std::string popis;
    const int rc = Run([&](TMainForm& main) {
        registered = ShellWindows().Registered(TWinClass::TFPorovQYD);
        QAction* item = main.Actions().Fn(TCmd::fnLyxPorovVykr);
        TGdsPoly& g = PlanUnderEdit();
        main.UpdateMenuItems();
        if (auto* menu = main.findChild<QMenu*>("mnPoznamky"))
            inMenu = menu->actions().contains(item) && item->text() == QString::fromUtf8("Porovnání výkresů");
        alone = item->isEnabled();
        TGdsPoly* other = OtherList("B.QYD");
        ASSERT_TRUE(other);
        main.UpdateMenuItems();
        both = item->isEnabled();
        CmdLst().FnLockDisabled(0x10);
        main.UpdateMenuItems();
        locked = item->isEnabled();
        CmdLst().FnLockEnabled(0x10);
        main.UpdateMenuItems();
        item->trigger();
        if (auto* w = ShownWindow<TFPorovQYD>()) {
            shown = true;
            popis = w->Label3->text().toStdString();
            w->close();
        }
        // The second drawing closed through the broker: both comparisons disabled without anybody asking.
        MainPom().GDB->DelGDS(other, true, true);
        closed = WaitFor([&] { return !item->isEnabled(); }, 5000);
        g.SetFnLockTr(false);
        unlocked = item->isEnabled();
        if (auto* menu = main.findChild<QMenu*>("mnPoznamky"))
            emit menu->aboutToShow();
        if (auto* vfk = main.findChild<QAction*>("mnPorovVfk"))
            vfkAlone = vfk->isEnabled();
        Dialogs.Answers.push_back(mrYes);
        CloseLater(main);
    });
    EXPECT_EQ(rc, 0);
    EXPECT_TRUE(registered);
    EXPECT_TRUE(inMenu);
    EXPECT_FALSE(alone) << "no second drawing";
    EXPECT_TRUE(both);
    EXPECT_FALSE(locked) << "a locked command stays disabled";
    EXPECT_TRUE(shown);
    EXPECT_EQ(popis, "0 částí čar 1 nenalezené ve 2 ") << "the other drawing has no lines";
    EXPECT_TRUE(closed);
    EXPECT_FALSE(unlocked) << "unlocking the commands keeps the rule";
    EXPECT_FALSE(vfkAlone) << "the VFK comparison needs a second drawing too";
}

// "Porovnání kresby z VFK" of "&Poznámky" compares with a second drawing; drawings without their VFK work
// database are refused with the reason, each time, and leave no window.
TEST_F(StartupExportTest, TheVfkComparisonIsInTheNotesMenuAndTellsWhyItCannot) {
    bool inMenu = false, noWindow = false;
    int32_t told = 0;
    const int rc = Run([&](TMainForm& main) {
        PlanUnderEdit();
        ASSERT_TRUE(OtherList("B.QYD"));
        main.UpdateMenuItems();
        auto* item = main.findChild<QAction*>("mnPorovVfk");
        if (auto* menu = main.findChild<QMenu*>("mnPoznamky")) {
            emit menu->aboutToShow();
            inMenu = item && menu->actions().contains(item) && item->isEnabled() &&
                     item->text() == QString::fromUtf8("Porovnání kresby z VFK");
        }
        const std::string why = "Porovnání kresby z VFK potřebuje oba výkresy připojené k databázi VFK";
        for (int k = 0; item && k < 2; ++k) {
            item->trigger();
            WaitFor([&] { return std::count(Dialogs.Shown.begin(), Dialogs.Shown.end(), why) == k + 1; }, 5000);
        }
        told = int32_t(std::count(Dialogs.Shown.begin(), Dialogs.Shown.end(), why));
        noWindow = !ShellWindows().Find(TWinClass::TFPorovQYDVfk);
        Dialogs.Answers.push_back(mrYes);
        CloseLater(main);
    });
    EXPECT_EQ(rc, 0);
    EXPECT_TRUE(inMenu);
    EXPECT_EQ(told, 2);
    EXPECT_TRUE(noWindow);
}

// "Duplicity DKM" of "&Poznámky": of two VFK lines of one identity in the drawing under edit the later one
// goes, after the data file was saved beside the drawing.
TEST_F(StartupExportTest, TheDuplicateVfkLinesGoFromTheNotesMenu) {
    bool inMenu = false;
    int32_t pred = 0, po = 0;
    std::string zaloha;
    const int rc = Run([&](TMainForm& main) {
        QAction* item = main.Actions().Fn(TCmd::fnLyxDuplicityDKM);
        TGdsPoly& g = PlanUnderEdit();
        TAbstractRepos& r = *g.Repos();
        for (int k = 0; k < 2; ++k) {
            TElemObj el(&r, Full(115));
            MakeLine(el, {{1000, 2000}, {1010, 2000}});
            el.SetIdfEl(1);
            el.SetLvlEl(5);
            el.eh().EFlag |= EFlagVfk;
            el.AddElAtrI64(atVfkFirst + 1, 4711);
            el.ComputeLimits();
            r.AddObj(el);
        }
        const auto pocet = [&r] {
            int32_t n = 0;
            r.StartAll(r.x_St);
            while (r.NextObjektSeq(r.x_St))
                n += r.x_St.ActObj->TypEl() == 115;
            return n;
        };
        pred = pocet();
        main.UpdateMenuItems();
        if (auto* menu = main.findChild<QMenu*>("mnPoznamky"))
            inMenu = menu->actions().contains(item) && item->isEnabled() &&
                     item->text() == QString::fromUtf8("Duplicity DKM");
        item->trigger();
        WaitFor([&] { return pocet() < pred; }, 5000);
        po = pocet();
        zaloha = platform::ChangeFileExt(r.GetFileName(), ".DuplQYD");
        Dialogs.Answers.push_back(mrYes);
        CloseLater(main);
    });
    EXPECT_EQ(rc, 0);
    EXPECT_TRUE(inMenu);
    EXPECT_EQ(po, pred - 1);
    EXPECT_TRUE(std::filesystem::exists(zaloha));
}

// "Pozemkové úpravy" of "&Poznámky": the two real-estate registers, the owner registers and the parcel lists,
// usable over a drawing under edit; the register's window opens with the drawing's parcel selection, each
// list's window with its caption.
TEST_F(StartupExportTest, TheRealEstateRegisterOpensFromTheLandConsolidationMenu) {
    bool registered = false, disabledWithout = false, enabled = false, shown = false, selection = false;
    std::string caption;
    std::vector<std::string> lists, listWindows, listPages;
    const int rc = Run([&](TMainForm& main) {
        registered = ShellWindows().Registered(TWinClass::TFPozUprXls);
        auto* menu = main.findChild<QMenu*>("mnPozUpr");
        auto* a = main.findChild<QAction*>("mnSoupisNem");
        auto* b = main.findChild<QAction*>("mnSoupisNemH");
        if (!menu || !a || !b || a->text() != QString::fromUtf8("Soupis nemovitostí") ||
            b->text() != QString::fromUtf8("Soupis nemovitostí (SoupisNemA3_H)"))
            return CloseLater(main);
        emit menu->aboutToShow();
        disabledWithout = !a->isEnabled() && !b->isEnabled();
        TGdsPoly& g = PlanUnderEdit();
        emit menu->aboutToShow();
        enabled = a->isEnabled() && b->isEnabled();
        a->trigger();
        TShellWindow* w = ShellWindows().Find(TWinClass::TFPozUprXls);
        shown = w && w->Showing();
        if (auto* form = dynamic_cast<QWidget*>(w))
            caption = form->windowTitle().toStdString();
        selection = g.VybParCis(false) && g.VybParCis(false)->Showing();
        Dialogs.OpenChoices.push_back(std::nullopt); // the batch asks for its list files as it opens
        for (QAction* item : menu->actions()) {
            if (!item->objectName().startsWith("mnPu"))
                continue;
            lists.push_back(item->text().toStdString());
            if (!item->isEnabled())
                continue;
            item->trigger();
            for (QWidget* x : QApplication::topLevelWidgets())
                if (x->isVisible() && x->windowTitle() == item->text()) {
                    listWindows.push_back(x->windowTitle().toStdString());
                    if (auto* pages = x->findChild<QStackedWidget*>("Notebook1");
                        pages && pages->currentWidget())
                        listPages.push_back(pages->currentWidget()->objectName().toStdString());
                }
        }
        Dialogs.Answers.push_back(mrYes);
        CloseLater(main);
    });
    EXPECT_EQ(rc, 0);
    EXPECT_TRUE(registered);
    EXPECT_TRUE(disabledWithout);
    EXPECT_TRUE(enabled);
    EXPECT_TRUE(shown);
    EXPECT_EQ(caption, "Soupis nemovitostí");
    EXPECT_TRUE(selection);
    EXPECT_EQ(std::count(Dialogs.Shown.begin(), Dialogs.Shown.end(), "SoupisNemA3.xlsx ??"), 0);
    const std::vector<std::string> want{
        "Rejstřík vlastníků",         "Parcely s omezením vlastníctví",
        "Rejstřík vlastníků - dávka", "Seznam parcel dle P.Č.",
        "Seznam parcel dle LV",       "Ochrana parcel",
        "Seznam neřešených parcel",   "Rejstřík vlastníků nedrozděleno dle KU"};
    EXPECT_EQ(lists, want);
    EXPECT_EQ(listWindows, want);
    std::vector<std::string> pages(want.size(), "senamlv");
    pages[2] = "RejDav";
    EXPECT_EQ(listPages, pages);
}

// "Geometrický plán do Excelu" of "&Poznámky": an item a kind of the plan's spreadsheets, captioned by the
// file it writes, usable over a drawing under edit where its writer writes; the survey record's title sheet
// is written beside the drawing.
TEST_F(StartupExportTest, ThePlansSpreadsheetsAreWrittenFromTheirMenu) {
    std::vector<std::string> captions, enabled;
    bool disabledWithout = false, disabledWhileOpen = false;
    std::string file, bpej, vykaz, gp;
    std::vector<std::string> allFive;
    const int rc = Run([&](TMainForm& main) {
        auto* menu = main.findChild<QMenu*>("mnGpXls");
        auto* notes = main.findChild<QMenu*>("mnPoznamky");
        if (!menu || !notes)
            return CloseLater(main);
        for (QAction* a : menu->actions())
            captions.push_back(a->text().toStdString());
        emit notes->aboutToShow();
        const QList<QAction*> items = menu->actions(); // one list for both ends
        disabledWithout = std::none_of(items.begin(), items.end(), [](QAction* a) { return a->isEnabled(); });
        TGdsPoly& g = PlanUnderEdit();
        emit notes->aboutToShow();
        for (QAction* a : menu->actions())
            if (a->isEnabled())
                enabled.push_back(a->objectName().toStdString());
        if (TShellWindow* plan = ShellWindows().Get(TWinClass::TFTvorGP1)) {
            plan->Show(); // the user works in the plan's window: the export waits
            emit notes->aboutToShow();
            const QList<QAction*> items = menu->actions();
            disabledWhileOpen =
                std::none_of(items.begin(), items.end(), [](QAction* a) { return a->isEnabled(); });
            plan->Close(); // freed after the handler: the export may borrow it again
            emit notes->aboutToShow();
        }
        file = platform::ChangeFileExt(g.Repos()->GetFileName(), "_ZPMZ1.xlsx");
        if (QAction* zpmz = main.findChild<QAction*>("mnGpXls2"))
            zpmz->trigger();
        bpej = platform::ChangeFileExt(g.Repos()->GetFileName(), "_BPEJ.xlsx");
        vykaz = platform::ChangeFileExt(g.Repos()->GetFileName(), "_Vykaz.xlsx");
        gp = platform::ChangeFileExt(g.Repos()->GetFileName(), "_Gp.xlsx");
        for (const char* kind : {"mnGpXls3", "mnGpXls4", "mnGpXls100"})
            if (QAction* a = main.findChild<QAction*>(kind))
                a->trigger();
        // All five together, each file anew.
        for (const char* suffix : {"_Gp.xlsx", "_GpTab.xlsx", "_ZPMZ1.xlsx", "_Vykaz.xlsx", "_BPEJ.xlsx"})
            std::filesystem::remove(platform::ChangeFileExt(g.Repos()->GetFileName(), suffix));
        if (QAction* a = main.findChild<QAction*>("mnGpXls0"))
            a->trigger();
        for (const char* suffix : {"_Gp.xlsx", "_GpTab.xlsx", "_ZPMZ1.xlsx", "_Vykaz.xlsx", "_BPEJ.xlsx"})
            if (std::filesystem::exists(platform::ChangeFileExt(g.Repos()->GetFileName(), suffix)))
                allFive.push_back(suffix);
        Dialogs.Answers.push_back(mrYes);
        CloseLater(main);
    });
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(captions, (std::vector<std::string>{
                            "_Gp.xlsx, _GpTab.xlsx, _ZPMZ1.xlsx, _Vykaz.xlsx, _BPEJ.xlsx", "_GpTab.xlsx",
                            "_ZPMZ1.xlsx", "_Vykaz.xlsx", "_BPEJ.xlsx", "_VNpole.xlsx", "_NemZaz.xlsx",
                            "_Gp.xlsx (razítka)", "_GpTab.xlsx (razítka)"}));
    EXPECT_TRUE(disabledWithout);
    EXPECT_TRUE(disabledWhileOpen) << "no item returns silently while the plan's window is open";
    EXPECT_EQ(enabled, (std::vector<std::string>{"mnGpXls0", "mnGpXls1", "mnGpXls2", "mnGpXls3", "mnGpXls4",
                                                 "mnGpXls5", "mnGpXls6", "mnGpXls100", "mnGpXls101"}))
        << "every kind";
    EXPECT_TRUE(std::filesystem::exists(file)) << file;
    EXPECT_TRUE(std::filesystem::exists(bpej)) << bpej;
    EXPECT_TRUE(std::filesystem::exists(vykaz)) << vykaz;
    EXPECT_TRUE(std::filesystem::exists(gp)) << gp << ": the plan's own workbook with stamps";
    EXPECT_EQ(allFive, (std::vector<std::string>{"_Gp.xlsx", "_GpTab.xlsx", "_ZPMZ1.xlsx", "_Vykaz.xlsx",
                                                 "_BPEJ.xlsx"}))
        << "the first item writes the five";
}

} // namespace
} // namespace tarvo::test
