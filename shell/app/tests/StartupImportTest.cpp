// The imports as the running program offers them: the drawing commands' two dialogs, a GML and a JVF
// file opened by their names; the new work drawing beside the file as a layer of the map, drawn.
#include "foundation/DSysUtil_Files.h"
#include "foundation/DSysUtil_Startup.h" // StartupCtx
#include "foundation/SIGLIB_CodePage.h"
#include "formats/gre/ObjFeat.h"
#include "formats/gre/tests/FytWriter.h"
#include "formats/gre/tests/ObrWriter.h"
#include "import/tests/JvfSchemas.h"
#include "foundation/DCisBod.h"
#include "pointlists/DGse.h"
#include "pointlists/SezObj0.h"
#include "platform/Files.h"
#include "platform/Path.h"
#include "platform/testsupport/TestFiles.h"
#include "shell/MpMain_Open.h"
#include "shell/UActLst.h"
#include "shell/app/MpMain_Protokol.h"
#include "shell/app/UActLst_Qt.h"
#include "shell/app/tests/StartupFixture.h"
#include "store/DWorkObj_Repos.h"
#include "store/FeatObj.h"
#include "store/FeatQyd.h"
#include "store/tests/ReposFixture.h"
#include "appearance/qt/NovyPog.h"
#include "tools/NovyQyd.h"
#include "workdrawing/DWorkGds.h"

#include "foundation/qt/tests/QtTestApp.h"

#include <gmock/gmock.h>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include <cstring>
#include <map>
#include <tuple>

namespace tarvo::test {
namespace {

TFeatureRec Usable(uint16_t idf, uint8_t typ, const char* name) {
    TFeatureRec f = Feature(idf, typ, name);
    f.StatX = 1;
    return f;
}

class StartupImportTest : public StartupTest {
protected:
    // The sample drawing beside its table of features (lines of layer "0" to "Hranice", circles to
    // "Jina", texts to "Popis") and the catalogue of those features where the program looks for it.
    void SetUp() override {
        Dxf = Home.Write("kresby/ta.dxf",
                         TTestDir::Read(TARVO_TESTDATA "/ezdxf-dxf-hpgl-shx/text_alignments.dxf"));
        const TBuf cat = CatalogueBodyOf(
            {Usable(1, Fea_Line, "Hranice"), Usable(2, Fea_Line, "Jina"), Usable(3, Fea_Text, "Popis")});
        Home.Write("inst/LyxFeat.bin", std::string(cat.begin(), cat.end()));
        Fed = Home.Path + "/kresby/ta.fed";
    }
    // The table is read from the drawing in the running program, which has its temporary folder then.
    void WriteTable() {
        if (platform::FileExists(Fed))
            return;
        TFeatureDxf table;
        table.LoadFromDxf(Dxf);
        for (int32_t i = 0; i < table.Count(); ++i) {
            auto* r = static_cast<TDxfFeatureRec*>(table.GetFeat(i));
            const bool layer0 = table.Layers[r->LVL].jmeno.Str() == "0";
            r->Name.Assign(r->TypX == 1 ? "Popis" : layer0 ? "Hranice" : "Jina");
        }
        table.SaveToFeaTxt(Fed);
    }
    // The program finds its catalogue in the folder given as an installation folder.
    void Import(TMainForm&) {
        WriteTable();
        FilesCtx().DefaultInstallDirs = Home.Path + "/inst";
        Dialogs.OpenNames = {Dxf, Fed};
        CmdLst().StartFn(CmdNo(TCmd::fnImportDxf));
    }
    // Elements of the open drawing by feature 1 to 3 (all: by every feature, the store's own records
    // left out).
    static std::map<uint16_t, int32_t> CountsOf(const std::string& qyd, bool all = false) {
        std::map<uint16_t, int32_t> counts;
        if (auto* poly = dynamic_cast<TGdsPoly*>(Layer(qyd)); poly && poly->Repos()) {
            TAbstractRepos& r = *poly->Repos();
            r.StartObjekty(NoLimits(), true, r.wSt);
            while (r.NextObjektRO(r.wSt)) {
                const uint16_t idf = r.wSt.ActObj->IdfEl();
                const bool own = r.wSt.ActObj->TypEl() >= 126; // the store's own records
                if (all ? !own : idf >= 1 && idf <= 3)
                    ++counts[idf];
            }
        }
        return counts;
    }
    // smalltest beside its table: lines, shape and ellipse to "Hranice", the text to "Popis".
    std::pair<std::string, std::string> DgnWithTable() {
        const std::string dgn =
            Home.Write("kresby/st.dgn", TTestDir::Read(TARVO_TESTDATA "/gdal-dgn/smalltest.dgn"));
        const std::string fed = Home.Path + "/kresby/st.fed";
        TFeatureDgn table;
        table.LoadFromDgn(dgn);
        for (int32_t i = 0; i < table.Count(); ++i) {
            auto* r = static_cast<TDgnFeatureRec*>(table.GetFeat(i));
            r->Name.Assign(r->Typ == 1 ? "Popis" : "Hranice");
        }
        table.SaveToFeaTxt(fed);
        return {dgn, fed};
    }
    // Answers the new-drawing dialog with a locality whenever it shows, while the timer runs.
    static void AnswerNewDrawing(QTimer& answer) {
        QObject::connect(&answer, &QTimer::timeout, [] {
            if (auto* d = dynamic_cast<TFNovyQyd*>(QApplication::activeModalWidget())) {
                d->meLokalita->setText("TEST");
                d->BtnOK->click();
            }
        });
        answer.start(10);
    }
    std::string Dxf, Fed;
};

TEST_F(StartupImportTest, TheCommandImportsADxfDrawingIntoANewDrawingShownInTheMap) {
    const std::string qyd = platform::SideFileName(Dxf, ".QYD");
    bool built = false, drawn = false;
    std::map<uint16_t, int32_t> counts;
    QImage image;
    const int rc = Run([&](TMainForm& main) {
        built = main.Actions().Fn(TCmd::fnImportDxf)->isEnabled();
        Import(main);
        counts = CountsOf(qyd);
        drawn = ShownMapWindow(main, image) != nullptr;
        // Again: the drawing is open, so it is left as it is.
        Import(main);
        Dialogs.Answers.push_back(mrYes);
        CloseLater(main);
    });
    EXPECT_EQ(rc, 0);
    EXPECT_TRUE(built) << "the command is there to press";
    EXPECT_EQ(counts, (std::map<uint16_t, int32_t>{{1, 10}, {2, 32}, {3, 16}}));
    EXPECT_TRUE(drawn) << "the map window draws the new drawing";
    EXPECT_THAT(Dialogs.Shown, ::testing::ElementsAre("Import kresby DXF", "Převodní tabulka objektů DXF",
                                                      "Import kresby DXF", "Převodní tabulka objektů DXF",
                                                      "Výkres " + qyd + " je otevřen", ::testing::_));
    EXPECT_TRUE(platform::FileExists(platform::ChangeFileExt(qyd, ".qyi"))) << "the import's protocol";
}

// A GML file opened like any drawing is imported into a new drawing of the three fixed features, after
// the new-drawing dialog, answered here with a locality.
TEST_F(StartupImportTest, OpeningAGmlFileImportsItIntoANewDrawing) {
    const std::string xml = ReadGzTestFile(TARVO_TESTDATA "/cuzk-ruian-vfr/ST_ZKSH.xml.gz");
    const std::string gml = Home.Write("kresby/zmeny.gml", xml);
    const TBuf cat = CatalogueBodyOf(
        {Usable(1, Fea_Area, "Lokalita A"), Usable(2, Fea_Line, "x_1"), Usable(3, Fea_Point, "KRIZEK")});
    Home.Write("inst/LyxFeat.bin", std::string(cat.begin(), cat.end()));
    const std::string qyd = platform::SideFileName(gml, ".QYD");
    std::map<uint16_t, int32_t> counts;
    bool opened = false, drawn = false;
    QImage image;
    const int rc = Run([&](TMainForm& main) {
        FilesCtx().DefaultInstallDirs = Home.Path + "/inst";
        QTimer answer;
        AnswerNewDrawing(answer);
        opened = main.Open().OpenFileMru(gml, false);
        main.Open().ShowOpenedData();
        counts = CountsOf(qyd);
        drawn = ShownMapWindow(main, image) != nullptr;
        Dialogs.Answers.push_back(mrYes);
        CloseLater(main);
    });
    EXPECT_EQ(rc, 0);
    EXPECT_TRUE(opened);
    EXPECT_EQ(counts, (std::map<uint16_t, int32_t>{{1, 1}, {3, 3}}));
    EXPECT_TRUE(drawn);
}

// A VFZE file opened by its name is imported into a new drawing beside it, and its content into the
// drawing's VFZE work database made with it.
TEST_F(StartupImportTest, OpeningAVfzeFileImportsItIntoANewDrawingAndItsWorkDatabase) {
    const std::string ruian = ReadGzTestFile(TARVO_TESTDATA "/cuzk-ruian-vfr/OB_UKSH.xml.gz");
    const size_t a = ruian.find("<gml:MultiSurface"), b = ruian.find("</gml:MultiSurface>", a);
    ASSERT_NE(b, std::string::npos);
    const std::string geom = "<geom>" + ruian.substr(a, b + 19 - a) + "</geom>";
    const TBuf cat = CatalogueBodyOf({Usable(1, Fea_Area, "Lokalita A"), Usable(2, Fea_Area, "Zábor A"),
                                      Usable(3, Fea_Area, "Břemeno A"), Usable(4, Fea_Area, "Parcela GP A")});
    Home.Write("inst/LyxFeat.bin", std::string(cat.begin(), cat.end()));
    const std::string vfze = Home.Write(
        "kresby/stavba.vfze",
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<vfze xmlns:gml=\"http://www.opengis.net/gml/3.2\">"
        "<subjekt><id>1</id><nazev>Kraj</nazev><nabyvatelTypKod>3</nabyvatelTypKod></subjekt>"
        "<subjekt><id>2</id><nazev>Obec</nazev></subjekt>"
        "<objekt><id>5</id><cislo>SO 101</cislo><nazev>Most</nazev><nabyvatelSubjektId>1</nabyvatelSubjektId>"
        "</objekt>"
        "<export><verzeFormat>1.2</verzeFormat><platnostDatKN>2021-03-15</platnostDatKN></export>"
        "<akce><nazev>D1</nazev><komunikaceUsek>D1</komunikaceUsek><usekEtapa><id>1</id><cislo>1</cislo>"
        "<nazev>Etapa</nazev></usekEtapa></akce>"
        "<zabor><id>10</id><typKod>11</typKod>" +
            geom +
            "<vymera>12.5</vymera><objektId>5</objektId><parId>P1</parId></zabor>"
            "<vb><id>20</id>" +
            geom +
            "<opravnenySubjektId>2</opravnenySubjektId></vb>"
            "<parcela><id>P1</id><katuzeKod>600001</katuzeKod><parcisKmen>12</parcisKmen></parcela>"
            "<parcela><id>P2</id><katuzeKod>600001</katuzeKod><parcisKmen>13</parcisKmen><parcisPod>0</"
            "parcisPod>"
            "</parcela>"
            "<gpInfo><id>1</id><cislo>12/2020</cislo><katuzeKod>600001</katuzeKod>"
            "<overeniDatum>2020-05-20T00:00:00</overeniDatum><gpParcela><id>9</id><gpInfoId>1</gpInfoId>"
            "<katuzeKod>600001</katuzeKod><parcisKmen>12</parcisKmen>" +
            geom +
            "<gpPEPV><id>4</id><gpParId>9</gpParId><parId>P1</parId></gpPEPV></gpParcela></gpInfo></vfze>");
    const std::string qyd = platform::SideFileName(vfze, ".QYD");
    bool opened = false;
    std::string pane;
    std::map<uint16_t, int32_t> counts;
    const int rc = Run([&](TMainForm& main) {
        FilesCtx().DefaultInstallDirs = Home.Path + "/inst";
        QTimer answer;
        AnswerNewDrawing(answer);
        opened = main.Open().OpenFileMru(vfze, false);
        counts = CountsOf(qyd);
        pane = main.FProtokol()->PrnEdit()->toPlainText().toStdString();
        Dialogs.Answers.push_back(mrYes);
        CloseLater(main);
    });
    EXPECT_EQ(rc, 0);
    EXPECT_TRUE(opened);
    EXPECT_EQ(counts, (std::map<uint16_t, int32_t>{{2, 1}, {3, 1}})) << pane;
    EXPECT_NE(pane.find("Vytvořena nová DB"), std::string::npos) << pane;
    EXPECT_EQ(pane.find("Databáze VFZE není k dispozici"), std::string::npos) << pane;
    // The engine's own tool counts what the file holds.
    EXPECT_EQ(
        RunTool("sqlite3 -batch " + platform::ChangeFileExt(qyd, ".vfze_a") +
                " \"SELECT (SELECT COUNT(*) FROM subjekt), (SELECT COUNT(*) FROM so), (SELECT COUNT(*) FROM "
                "so_atr), (SELECT COUNT(*) FROM prvek), (SELECT COUNT(*) FROM obsah_int), (SELECT COUNT(*) "
                "FROM parcela), (SELECT COUNT(*) FROM gp), (SELECT COUNT(*) FROM gp_par), (SELECT COUNT(*) "
                "FROM gp_pepv), (SELECT platnostDatKN FROM hlavicka), (SELECT overeni FROM gp)\""),
        "2|1|1|2|2|2|1|1|1|2021-03-15|2020-05-20\n");
}

// A JVF file opened by its name is imported into a new drawing beside it, with the technical map's
// catalogue of the installation; its points are numbered from survey record 50001.
TEST_F(StartupImportTest, OpeningAJvfFileImportsItIntoANewDrawing) {
    NapsatSchemata(
        [this](const std::string& f, const std::string& t) { Home.Write(f.substr(Home.Path.size() + 1), t); },
        Home.Path + "/xsd", "1.4.3", TestAtributy(), TestObjekty());
    Home.Write("inst/KatalogDTM_1-4-3.sqlite", "");
    const TBuf cat = CatalogueBodyOf({Usable(1, Fea_Point, "1.07"), Usable(2, Fea_Line, "Pomocná 1")});
    Home.Write("inst/LyxFeat.bin", std::string(cat.begin(), cat.end()));
    const std::string jvf =
        Home.Write("kresby/mapa.jvf.xml",
                   Jvf(JvfObjekt("PodrobnyBodZPS", JvfZaznam(JvfId("b1"), JvfBod("-600000 -1100000")) +
                                                       JvfZaznam(JvfId("b2"), JvfBod("-600010 -1100010")))));
    Home.Write("kresby/jine.xml", "<a/>");
    const std::string qyd = platform::SideFileName(jvf, ".QY15");
    bool opened = false, other = true;
    int32_t zpmz = 0, nahZpmz = 0, points = 0;
    std::string pane;
    const int rc = Run([&](TMainForm& main) {
        FilesCtx().DefaultInstallDirs = Home.Path + "/inst";
        ASSERT_EQ(TJvfA::vytvoritKatalog("1.4.3", true, Home.Path + "/xsd"), "");
        QTimer answer;
        AnswerNewDrawing(answer);
        opened = main.Open().OpenFileMru(jvf, false);
        other = main.Open().OpenFileMru(Home.Path + "/kresby/jine.xml", false);
        pane = main.FProtokol()->PrnEdit()->toPlainText().toStdString();
        if (auto* poly = dynamic_cast<TGdsPoly*>(Layer(qyd)); poly && poly->Repos()) {
            TAbstractRepos& r = *poly->Repos();
            zpmz = r.Hdr0.SkcM.Zpmz;
            nahZpmz = CisloBoduKNaM(r.DefLyxParMX.NahCbD).Zpmz();
            points = r.XSezObj ? r.XSezObj->Count() : -1;
        }
        Dialogs.Answers.push_back(mrYes);
        CloseLater(main);
    });
    EXPECT_EQ(rc, 0);
    EXPECT_TRUE(opened);
    EXPECT_FALSE(other) << "an XML file of another kind is not opened";
    EXPECT_EQ(zpmz, 50001);
    EXPECT_EQ(nahZpmz, 50001);
    EXPECT_EQ(points, 2) << pane;
}

// Without a catalogue nothing is made; a cancelled dialog asks nothing further.
TEST_F(StartupImportTest, WithoutACatalogueOrAFileNothingIsMade) {
    size_t layers = 0, after = 0;
    const int rc = Run([&](TMainForm& main) {
        layers = MainPom().GDB->GDS_L.size();
        WriteTable();
        Dialogs.OpenNames = {std::nullopt};
        CmdLst().StartFn(CmdNo(TCmd::fnImportDxf));
        FilesCtx().DefaultInstallDirs = Home.Path + "/nic";
        // Nor beside the program.
        const std::string program = StartupCtx().ProgramFileName;
        StartupCtx().ProgramFileName = Home.Path + "/nic/tarvo";
        Dialogs.OpenNames = {Dxf, Fed};
        CmdLst().StartFn(CmdNo(TCmd::fnImportDxf));
        StartupCtx().ProgramFileName = program;
        after = MainPom().GDB->GDS_L.size();
        Dialogs.Answers.push_back(mrYes);
        CloseLater(main);
    });
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(after, layers);
    EXPECT_THAT(Dialogs.Shown, ::testing::ElementsAre("Import kresby DXF", "Import kresby DXF",
                                                      "Převodní tabulka objektů DXF",
                                                      "Nenalezen soubor\rLyxFeat.bin", ::testing::_));
    EXPECT_FALSE(platform::FileExists(platform::SideFileName(Dxf, ".QYD")));
}

// The DGN import of the running program: smalltest's lines, shape and ellipse to "Hranice", its text to
// "Popis", with the list of what was converted beside the new drawing.
TEST_F(StartupImportTest, TheCommandImportsADgnDrawingByItsTable) {
    std::string dgn, fed;
    bool built = false;
    std::map<uint16_t, int32_t> counts;
    std::string qyd;
    const int rc = Run([&](TMainForm& main) {
        built = main.Actions().Fn(TCmd::fnImportDgnSp)->isEnabled();
        std::tie(dgn, fed) = DgnWithTable();
        qyd = platform::SideFileName(dgn, ".QYD");
        FilesCtx().DefaultInstallDirs = Home.Path + "/inst";
        Dialogs.OpenNames = {dgn, fed};
        CmdLst().StartFn(CmdNo(TCmd::fnImportDgnSp));
        counts = CountsOf(qyd);
        Dialogs.Answers.push_back(mrYes);
        CloseLater(main);
    });
    EXPECT_EQ(rc, 0);
    EXPECT_TRUE(built) << "the command is there to press";
    EXPECT_EQ(counts, (std::map<uint16_t, int32_t>{{1, 3}, {3, 1}}));
    EXPECT_TRUE(platform::FileExists(platform::ChangeFileExt(qyd, "") + "_dgn.txt")) << "the list of conversions";
}

// The DIKAT import by the same table after the new-drawing dialog, and the DGN into new graphic notes
// after the notes dialog: every element with the DGN's own symbology, feature 0, shown in the map.
TEST_F(StartupImportTest, TheCommandsImportADikatDrawingAndDgnNotes) {
    bool built = false, drawn = false;
    std::map<uint16_t, int32_t> dikat, notes;
    std::string pog;
    QImage image;
    const int rc = Run([&](TMainForm& main) {
        built = main.Actions().Fn(TCmd::fnImportDikat)->isEnabled() &&
                main.Actions().Fn(TCmd::fnImportDgnPog)->isEnabled();
        const auto [dgn, fed] = DgnWithTable();
        pog = platform::SideFileName(dgn, ".POG");
        FilesCtx().DefaultInstallDirs = Home.Path + "/inst";
        QTimer answer;
        AnswerNewDrawing(answer);
        QObject::connect(&answer, &QTimer::timeout, [] {
            if (auto* d = dynamic_cast<TFNovyPog*>(QApplication::activeModalWidget()))
                d->BtnOK->click();
        });
        Dialogs.OpenNames = {dgn, fed};
        CmdLst().StartFn(CmdNo(TCmd::fnImportDikat));
        dikat = CountsOf(platform::SideFileName(dgn, ".QYD"));
        Dialogs.OpenNames = {dgn};
        CmdLst().StartFn(CmdNo(TCmd::fnImportDgnPog));
        notes = CountsOf(pog, true);
        drawn = ShownMapWindow(main, image) != nullptr;
        Dialogs.Answers.push_back(mrYes);
        CloseLater(main);
    });
    EXPECT_EQ(rc, 0);
    EXPECT_TRUE(built) << "both commands are there to press";
    EXPECT_EQ(dikat, (std::map<uint16_t, int32_t>{{1, 3}, {3, 1}}));
    EXPECT_EQ(notes, (std::map<uint16_t, int32_t>{{0, 4}}));
    EXPECT_TRUE(drawn);
    EXPECT_THAT(Dialogs.Shown,
                ::testing::IsSupersetOf({"Import z Dikatu", "Převodní tabulka objektů DGN", "DGN -> POG"}));
}

// The OBR and Fyt imports of the running program: two boundaries of an OBR drawing and a closed boundary
// of a Fyt drawing over its coordinate list, their line styles to "Hranice" by a table made from the
// drawing, each after the new-drawing dialog.
TEST_F(StartupImportTest, TheCommandsImportObrAndFytDrawingsByTheirTables) {
    constexpr uint8_t Hranice = 9;
    const std::string obr = Home.Path + "/kresby/K.OBR";
    {
        TObrWriter w;
        TObrWriter::TSkupinaW& g = w.Skupina(1, 12 | 1 << 16);
        const auto u = [](int32_t bod, int32_t y, int32_t x) {
            return ObrUzel(1 << 16 | bod, y, x, 1, 0, 0, Hranice);
        };
        TObrWriter::Objekt(g, -1, 0, {u(1, 1000000, 2000000), u(2, 1000000, 2010000), ObrUzel(-3, 0, 0)});
        TObrWriter::Objekt(g, -1, 0, {u(3, 1010000, 2010000), u(4, 1010000, 2000000), ObrUzel(-3, 0, 0)});
        w.Znx.assign(ObrZnxLen, 0);
        w.Save(obr);
    }
    const std::string gmp = Home.Path + "/kresby/F.GMP";
    {
        TFytWriter w;
        const uint16_t g = w.Skupina(12, 1);
        w.Objekt(-1, 0, 2,
                 {FytBod(g, 1, 1, 0, 0, Hranice), FytBod(g, 2, 1, 0, 0, Hranice),
                  FytBod(g, 3, 1, 0, 0, Hranice), FytBod(g, 1, 1, 0, 0, Hranice), FytKonec()});
        w.Save(gmp);
        std::string lok = "TEST";
        uint8_t pres = 0;
        TGsez sez(Home.Path + "/kresby/BODY.SEZ", platform::fmCreate, lok, pres, 1, TDPoint{0, 0});
        for (const auto& [bo, y, x] : {std::tuple{1, 1000000, 2000000}, std::tuple{2, 1000000, 2010000},
                                       std::tuple{3, 1010000, 2010000}}) {
            GseRec r;
            r.tp = 3;
            r.Ys = y;
            r.Xs = x;
            sez.GsePis({12, 1, uint16_t(bo)}, r);
        }
        sez.GseRest();
    }
    struct Case {
        TCmd Cmd;
        std::string File;
        int32_t Expected;
        int32_t Lines = 0;
        bool Enabled = false;
    };
    std::vector<Case> cases = {{TCmd::fnImportObr, obr, 2}, {TCmd::fnImportFyt3, gmp, 1}};
    const int rc = Run([&](TMainForm& main) {
        FilesCtx().DefaultInstallDirs = Home.Path + "/inst";
        QTimer answer;
        AnswerNewDrawing(answer);
        for (Case& c : cases) {
            c.Enabled = main.Actions().Fn(c.Cmd)->isEnabled();
            TFeatureFyt table;
            c.Cmd == TCmd::fnImportObr ? table.LoadFromObr(c.File) : table.LoadFromFyt(c.File);
            for (int32_t i = 0; i < table.Count(); ++i) {
                auto* r = static_cast<TFytFeatureRec*>(table.GetFeat(i));
                r->Name.Assign(std::string(r->Typ == fkLinie ? "Hranice" : "nic"));
            }
            const std::string fed = platform::ChangeFileExt(c.File, ".fed");
            table.SaveToFeaTxt(fed);
            Dialogs.OpenNames = {c.File, fed};
            CmdLst().StartFn(CmdNo(c.Cmd));
            c.Lines = CountsOf(platform::SideFileName(c.File, ".QYD"))[1];
        }
        Dialogs.Answers.push_back(mrYes);
        CloseLater(main);
    });
    EXPECT_EQ(rc, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.File);
        EXPECT_TRUE(c.Enabled) << "the command is there to press";
        EXPECT_EQ(c.Lines, c.Expected);
    }
    EXPECT_THAT(Dialogs.Shown,
                ::testing::IsSupersetOf({"Import kresby OBR", "Převodní tabulka objektů OBR",
                                         "Import kresby Fyt", "Převodní tabulka objektů Fyt"}));
}

// The text and line files of the own product line: each command asks only for its file and imports it
// into a new drawing by the catalogue, after the new-drawing dialog.
TEST_F(StartupImportTest, TheCommandsImportTextAndLineFilesWithoutATable) {
    TFeatureRec hranice = Usable(1, Fea_Line, "Hranice");
    hranice.LyxFea = 219;
    hranice.Lvl = 1;
    const TBuf cat =
        CatalogueBodyOf({hranice, Usable(2, Fea_Line, "Vn"), Usable(3, Fea_Line, "vrstevnice 5m")});
    Home.Write("inst/LyxFeat.bin", std::string(cat.begin(), cat.end()));
    std::string vrs;
    for (const char cmd : {'W', 'M', 'B'}) {
        std::string r(17, '\0');
        r[0] = cmd;
        const double v[2] = {cmd == 'W' ? 250.0 : 1000.0, cmd == 'B' ? 1010.0 : 1000.0};
        std::memcpy(&r[1], v, sizeof v);
        vrs += r;
    }
    struct Case {
        TCmd Cmd;
        std::string File;
        uint16_t Idf;
        int32_t Lines = 0;
        bool Enabled = false;
    };
    std::vector<Case> cases = {
        {TCmd::fnImportLyx, Home.Write("kresby/k.lyx", "&U 1\n&L L 0 0\nL 10 10\n&K\n&L L 5 5\nL 6 6\n&K\n"), 1},
        {TCmd::fnImportTopArc, Home.Write("kresby/t.txt", "h a b\n1 2\n3 4\nend\n"), 1},
        {TCmd::fnImportDmt1, Home.Write("kresby/d.dmt", "1 1 2 3 1 0000010001\n2 1 3 3 0 0000010002\n"), 2},
        {TCmd::fnImportAtlasVrs, Home.Write("kresby/v.vrs", vrs), 3},
        {TCmd::fnImportDMT2, Home.Write("kresby/d2.dmt", ".L\n1\n"), 0},
    };
    const int rc = Run([&](TMainForm& main) {
        FilesCtx().DefaultInstallDirs = Home.Path + "/inst";
        QTimer answer;
        AnswerNewDrawing(answer);
        for (Case& c : cases) {
            c.Enabled = main.Actions().Fn(c.Cmd)->isEnabled();
            Dialogs.OpenNames = {c.File};
            CmdLst().StartFn(CmdNo(c.Cmd));
            const std::map<uint16_t, int32_t> counts = CountsOf(platform::SideFileName(c.File, ".QYD"));
            c.Lines = c.Idf == 0 ? 0 : counts.count(c.Idf) ? counts.at(c.Idf) : 0;
        }
        Dialogs.Answers.push_back(mrYes);
        CloseLater(main);
    });
    EXPECT_EQ(rc, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.File);
        EXPECT_TRUE(c.Enabled) << "the command is there to press";
        EXPECT_TRUE(platform::FileExists(platform::SideFileName(c.File, ".QYD")));
    }
    EXPECT_EQ(cases[0].Lines, 2);
    EXPECT_EQ(cases[1].Lines, 1);
    EXPECT_EQ(cases[2].Lines, 1);
    EXPECT_EQ(cases[3].Lines, 1);
    EXPECT_THAT(Dialogs.Shown, ::testing::IsSupersetOf({"Import z LYX", "Import z Topol->ArcInfo", "Import spojnic DMT",
                                                         "Import DMT ATLAS", "Import vrstevnic DMT Atlas"}));
}

} // namespace
} // namespace tarvo::test
