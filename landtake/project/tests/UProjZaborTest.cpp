// The land-take project: its file read by an outside reader and by the project, the older versions and the
// refused files, the direction, the reset of created takes, the grid's rows, and the tests of its drawings.
#include "landtake/project/UProjZabor.h"
#include "landtake/project/ZaborOverlay.h"
#include "landtake/project/tests/ZaborVykresy.h"

#include "cadastre/parcel/DbfStruk.h"
#include "foundation/DSysUtil_Files.h"
#include "store/DWorkObj_Hooks.h"

#include "areas/tests/ExportVseDrawing.h"
#include "foundation/tests/TestFolders.h"
#include "platform/Files.h"
#include "platform/Format.h"
#include "platform/Path.h"
#include "platform/testsupport/TestFiles.h"
#include "store/DWorkObj_ActFeat.h" // ToTypElem
#include "store/DWorkObj_Atr.h"
#include "store/FeatQyd.h"
#include "workdrawing/DWorkGds.h"
#include "workdrawing/DWorkGds_Msg.h"
#include "workdrawing/tests/QydBuilder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <numbers>

namespace tarvo::test {
namespace {

std::string ErrorText(const std::function<void()>& f) {
    try {
        f();
    } catch (const std::exception& e) {
        return e.what();
    }
    return "no error";
}

// A project file of an older or the current version, put together byte by byte.
struct TProjBytes {
    std::string B;
    template <class T> TProjBytes& Put(T v) {
        B.append(reinterpret_cast<const char*>(&v), sizeof v);
        return *this;
    }
    TProjBytes& Zeros(size_t n) {
        B.append(n, '\0');
        return *this;
    }
    // The head of the given header part length: signature, version, state bits, direction; zeros to JmLen.
    static TProjBytes Head(uint16_t verze, uint32_t stat, double smer, int32_t jmLen, size_t cast) {
        TProjBytes p;
        p.Put(ProjZabMag0).Put(verze).Put(stat).Put(smer).Zeros(226 - 18).Put(jmLen);
        p.Zeros(6 + cast - p.B.size());
        return p;
    }
};

class ProjZaborFile : public ::testing::Test {
protected:
    std::string Jm(const std::string& name = "p.PRJZ") const { return Dir.Path + "/" + name; }
    TTestDir Dir;
};

TEST_F(ProjZaborFile, ANewProjectIsReadByAnOutsideReaderAndAnEmptyStateWritesNothing) {
    TProjZabor p;
    p.SetZaborProj(Jm());
    p.UlozProjekt();
    EXPECT_FALSE(platform::FileExists(Jm())) << "HSoubStat 0";

    p.ZmenaSouboru(hsParcely, true, "abcdef");
    p.ZmenaSouboru(hsZabory, true, "ghijkl");
    p.UlozProjekt();
    ASSERT_TRUE(platform::FileExists(Jm()));
    EXPECT_FALSE(p.FModify);
    if (std::system("command -v python3 >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "no python3";
    const std::string out = RunTool(
        "python3 -c \"import struct,sys; d=open(sys.argv[1],'rb').read(); "
        "m,v=struct.unpack_from('<IH',d,0); s=struct.unpack_from('<d',d,10)[0]; "
        "n=struct.unpack_from('<i',d,226)[0]; "
        "t=struct.unpack_from('<B4i',d,340+32); print(hex(m),v,repr(s),n,len(d)-852,d[852:852+n],t)\" '" +
        Jm() + "'");
    EXPECT_EQ(out, "0x1001bc1a 6 4.71238898038469 16 16 b'abcdef;ghijkl;;\\x00' (0, 0, 0, 0, 0)\n");
}

TEST_F(ProjZaborFile, AVersionFourFileReadsWithItsDefaultsAndRefusedFilesLeaveTheResetState) {
    TProjBytes v4 = TProjBytes::Head(4, hsParcely, 250.5 * std::numbers::pi / 200, 4, 304);
    v4.Zeros(512).B += std::string("x;;\0", 4);
    ASSERT_EQ(v4.B.size(), 310u + 512 + 4);
    platform::WriteFileAtomic(Jm(), v4.B);
    TProjZabor p;
    EXPECT_EQ(p.ProjOpen(Jm()), -3);
    EXPECT_EQ(p.Hdr().TypCisl, 0);
    EXPECT_EQ(p.TypCislItem, 0) << "DSP";
    EXPECT_FALSE(p.NaSPI);
    EXPECT_EQ(p.SmerText, "250.5000");
    EXPECT_EQ(p.Box[0].Jmeno, "") << "a drawing that does not exist is skipped";
    EXPECT_EQ(p.Hdr().HSoubStat & hsParcely, 0u);

    struct Case {
        const char* Jmeno;
        std::string Bytes, Zprava;
    };
    TProjBytes v6 = TProjBytes::Head(6, 0, 0, 100, 334);
    v6.Zeros(512);
    std::string cizi = v6.B;
    cizi[0] = 'X';
    std::string v7 = v6.B;
    v7[4] = 7;
    const Case cases[] = {
        {"signature", cizi, "Soubor neni projekt zaboru"},
        {"version 7", v7, "Soubor ma chybnou verzi projektu zaboru"},
        {"JmLen past the end", v6.B, "Soubor projektu záborů je neúplný: " + Jm("bad.PRJZ")},
        {"header cut short", v6.B.substr(0, 200), "Soubor projektu záborů je neúplný: " + Jm("bad.PRJZ")},
        {"two bytes", "ab", "Soubor neni projekt zaboru"},
    };
    for (const Case& c : cases) {
        platform::WriteFileAtomic(Jm("bad.PRJZ"), c.Bytes);
        TProjZabor q;
        EXPECT_EQ(ErrorText([&] { q.ProjOpen(Jm("bad.PRJZ")); }), c.Zprava) << c.Jmeno;
        EXPECT_EQ(q.Hdr().HSoubStat, 0u) << c.Jmeno;
        EXPECT_DOUBLE_EQ(q.Hdr().SmerCisel, 3 * std::numbers::pi / 2) << c.Jmeno;
        EXPECT_EQ(q.FProjName(), "") << c.Jmeno << ": no project bound to it";
        q.ZmenaSouboru(hsParcely, true, "par.QY15");
        q.UlozProjekt();
        EXPECT_EQ(platform::ReadWholeFile(Jm("bad.PRJZ")), c.Bytes) << c.Jmeno << ": left as it was";
    }
}

TEST_F(ProjZaborFile, TheCategoryTableIsNotShownUnconfirmedAndIsWrittenBackAsRead) {
    TProjBytes v6 = TProjBytes::Head(6, hsParcely, 0, 4, 334);
    v6.Zeros(32).Put(uint8_t(1)).Zeros(3).Put(int32_t(5)).Zeros(24).Zeros(512 - 64).B +=
        std::string("x;;\0", 4);
    platform::WriteFileAtomic(Jm(), v6.B);
    TProjZabor p;
    p.ProjOpen(Jm());
    EXPECT_EQ(p.ZabA()[1].Druh, 1);
    EXPECT_EQ(p.ZabA()[1].Pocet, 0) << "no drawing confirmed it";
    p.ZmenaSouboru(hsParcely, true, "x");
    p.UlozProjekt();
    EXPECT_EQ(ReadTestFile(Jm()).substr(340, 512), v6.B.substr(340, 512)) << "the table as it was read";
    // Another parcel drawing: the file's figures belong to drawings no longer chosen.
    p.ZmenaSouboru(hsParcely, true, "y");
    p.UlozProjekt();
    const std::string back = ReadTestFile(Jm());
    int32_t nZab = -1;
    std::memcpy(&nZab, back.data() + 340 + 32 + 4, sizeof nZab);
    EXPECT_EQ(uint8_t(back[340 + 32]), 1) << "the category's kind stays";
    EXPECT_EQ(nZab, 0) << "the working table written";
}

TEST_F(ProjZaborFile, TheDirectionIsReadFromItsFirstWordInGon) {
    struct Case {
        const char* Text;
        bool Ok;
        double Rad;
    };
    const Case cases[] = {{"250,5 gon", true, 3.934844798621216},
                          {"0      Sever -> Jih", true, 0},
                          {"abc", false, 3 * std::numbers::pi / 2},
                          {"", false, 3 * std::numbers::pi / 2}};
    for (const Case& c : cases) {
        TProjZabor p;
        p.SetSmerText(c.Text);
        EXPECT_EQ(p.CtiSmer(), c.Ok) << c.Text;
        EXPECT_NEAR(p.Hdr().SmerCisel, c.Rad, 1e-12) << c.Text;
    }
}

TEST_F(ProjZaborFile, ForgettingTheTakesDeletesOnlyWhatTheProjectMadeAndKeepsTheBoxes) {
    TProjZabor p;
    p.SetZaborProj(Jm());
    p.ZmenaSouboru(hsParcely, true, Jm("par.QY15"));
    const char* made[] = {"trvaly.QY15",   "trvaly.dbf", "trvaly.dgx",  "TRVALY.XY15",
                          "bremeno0.QY15", "stavby.mdx", "trvaly.XYP2", "docasny.PR15"};
    const char* kept[] = {"p.PRJZ",   "DotcenePozemky.CSV", "p_PloVfkGp.csv",
                          "cizi.dbf", "trvalyx.QY15",       "par.QY15"};
    for (const char* f : made)
        platform::WriteFileAtomic(Jm(f), "x");
    for (const char* f : kept)
        platform::WriteFileAtomic(Jm(f), "x");
    p.ZabA()[1] = {.Druh = 1, .Pocet = 3, .Plocha = 40};
    p.SetSmerText("100  Východ -> Západ");
    ASSERT_TRUE(p.CtiSmer());
    p.SetStavba("D1");
    p.SetTypCisl(1);
    p.SetRSD(false);
    p.ZrusZabory();
    EXPECT_EQ(p.Hdr().HSoubStat & hsRSD, 0u) << "the box's choice stays";
    for (const char* f : made)
        EXPECT_FALSE(platform::FileExists(Jm(f))) << f;
    for (const char* f : kept)
        EXPECT_TRUE(platform::FileExists(Jm(f))) << f;
    EXPECT_EQ(p.ZabA()[1].Druh, 1);
    EXPECT_EQ(p.ZabA()[1].Pocet, 0);
    EXPECT_EQ(p.Hdr().Stavba, "D1");
    EXPECT_EQ(p.Hdr().TypCisl, 1);
    EXPECT_NEAR(p.Hdr().SmerCisel, std::numbers::pi / 2, 1e-12);
    EXPECT_TRUE(p.FModify);
}

TEST_F(ProjZaborFile, AnotherProjectGetsTheBoxesOfANewWindow) {
    TProjZabor p;
    p.ProjOpen(Jm("a.PRJZ"));
    p.SetTypCisl(1);
    p.SetNaSPI(true);
    p.SetSmerText("100  Východ -> Západ");
    p.ProjOpen(Jm("b.PRJZ"));
    EXPECT_EQ(p.TypCislItem, -1) << "none chosen";
    EXPECT_FALSE(p.NaSPI);
    EXPECT_EQ(p.SmerText, TProjZabor::SmerVychozi);
    EXPECT_TRUE(p.RSD);
    EXPECT_EQ(p.Hdr().TypCisl, 0);
}

TEST_F(ProjZaborFile, OpeningItsFolderTheSameProjectTwiceItsAreasAndItsOutputDrawing) {
    platform::WriteFileAtomic(Jm("soubor"), "x");
    TProjZabor p;
    EXPECT_EQ(ErrorText([&] { p.ProjOpen(Jm("soubor/p.PRJZ")); }), "Nelze vytvořit " + Jm("soubor/"));
    EXPECT_EQ(p.JmZQyd(), "") << "no project folder";
    // The same project again: read anew, the boxes kept.
    p.ProjOpen(Jm("p.PRJZ"));
    p.ZmenaSouboru(hsParcely, true, Jm("par.QYD2"));
    p.ProjOpen(Jm("P.prjz"));
    EXPECT_EQ(p.Box[0].Jmeno, Jm("par.QYD2"));
    p.ssQydP = 2;
    EXPECT_EQ(p.JmZQyd(), Jm("ZabObj.QYD2"));
    // The project's areas from VFK: counted, usable only with "Vyrovnat plochy na SPI".
    platform::WriteFileAtomic(Jm("a_PloVfkGp.csv"),
                              "KATUZE;ZDP;SK12;PARCIS;PARPOD;PARDIL;KATUZE_PUV;DRUPOZ;PLOCHA\r\n"
                              "693936;0;2;12;0;0;0;2;450\r\n");
    TProjZabor a;
    a.ProjOpen(Jm("a.PRJZ"));
    EXPECT_EQ(a.PloGPCaption, "Načteno 1 ploch");
    EXPECT_FALSE(a.PloGPEnabled);
    a.SetNaSPI(true);
    EXPECT_TRUE(a.PloGPEnabled);
    ASSERT_EQ(a.PloGP().size(), 1u);
    EXPECT_EQ(a.PloGP()[0].Vymera, 450);
    // Only read: a line of ten fields stays, also when the project file is refused.
    const std::string plochy = "KATUZE;ZDP;SK12;PARCIS;PARPOD;PARDIL;KATUZE_PUV;DRUPOZ;PLOCHA\r\n"
                               "693936;0;2;12;0;0;0;2;450;\r\n";
    platform::WriteFileAtomic(Jm("c_PloVfkGp.csv"), plochy);
    platform::WriteFileAtomic(Jm("c.PRJZ"), "no project");
    {
        TProjZabor c;
        EXPECT_EQ(ErrorText([&] { c.ProjOpen(Jm("c.PRJZ")); }), "Soubor neni projekt zaboru");
    }
    EXPECT_EQ(ReadTestFile(Jm("c_PloVfkGp.csv")), plochy);
}

TEST_F(ProjZaborFile, TheGridShowsCategoryEightLastAndOnlyWhenPresent) {
    struct Case {
        std::vector<int32_t> Present, Rows;
    };
    const Case cases[] = {{{1, 4, 8, 9}, {1, 4, 9, 8}}, {{1, 9, 10}, {1, 9, 10}}, {{8}, {8}}};
    for (const Case& c : cases) {
        TProjZabor p;
        for (const int32_t k : c.Present)
            p.MLstB[size_t(p.nMLstB++)] = k;
        EXPECT_EQ(p.RadkyKategorii(), c.Rows);
    }
}

// The shipped catalogue holds every feature the census walks, with the mask that gives its category, and the
// features the take drawings are made of.
TEST(ProjZaborCatalogue, TheShippedCatalogueHoldsTheTakeFeatures) {
    TFeatureQYD c;
    c.LoadFromBin(TARVO_LYXFEAT);
    const uint32_t masks[16] = {0, 2, 4, 8, 16, 32, 64, 1, 128, 0, 0, 0, 0, 0, 0, 0};
    for (int32_t k = 1; k <= 15; ++k) {
        ASSERT_TRUE(c.GotoName(KategorieZaboru(k).Fea)) << k;
        EXPECT_EQ(c.aFeat().Typ, Fea_Line) << k;
        EXPECT_EQ(c.aFeat().MskT.w1(), masks[k]) << k;
    }
    for (const char* name :
         {"Označení stavby", "Zábor A", "Břemeno A", "Zábor číslo", "x_1", "x_2", "Kód BPEJ", "Bonity"})
        EXPECT_TRUE(c.GotoName(name)) << name;
}

// The take drawing's census and test over drawings built in code, the project's drawings layers of the
// broker.
class ProjZaborDrawings : public WorkGdsTest {
protected:
    void SetUp() override {
        WorkGdsTest::SetUp();
        Vykresy = std::make_unique<TZaborVykresy>(Broker);
        P = std::make_unique<TProjZabor>(Vykresy.get());
        P->SetZaborProj(Path("proj/p.PRJZ"));
    }
    void TearDown() override {
        P.reset();
        Z.reset();
        WorkGdsTest::TearDown();
    }
    // The take drawing of the shared support, chosen in the take box.
    void Zabory(const std::vector<std::pair<uint16_t, bool>>& lines, const std::vector<bool>& texts) {
        const std::string jm = Path("proj/zab.QYD2");
        Z = ZaboryVykres(Broker, jm, Path("zab.bin"), lines, texts);
        P->ssQydP = 2;
        P->ZmenaSouboru(hsZabory, true, jm);
    }
    std::unique_ptr<TZaborVykresy> Vykresy;
    std::unique_ptr<TProjZabor> P;
    std::unique_ptr<TGdsPoly> Z;
};

TEST_F(ProjZaborDrawings, TheCensusCountsTakesByFeatureAndLinkedBuildingsOnly) {
    Zabory({{2, false}, {2, false}, {3, false}, {6, false}, {1, false}, {5, true}, {3, true}},
           {false, true, true});
    P->BtnTestZaborClick();
    EXPECT_EQ(P->Hdr().DefZab[9], 2);
    EXPECT_EQ(P->Hdr().DefZab[1], 1) << "a feature of another name is not walked, whatever its mask";
    EXPECT_EQ(P->Hdr().DefZab[8], 1) << "the building line without a link is not counted";
    EXPECT_EQ(P->Hdr().ZabSt[9], ZabStVyskyt);
    EXPECT_EQ(P->Hdr().ZabSt[2], 0u);
    EXPECT_EQ(P->ZabA()[4].Druh, 4);
    EXPECT_EQ(P->Hdr().HSoubStat & hsTestZabor, hsTestZabor);
    EXPECT_EQ(P->Box[1].Test, "OK");
    EXPECT_TRUE(P->Box[2].Povolen);
    EXPECT_EQ(P->RadkyKategorii(), (std::vector<int32_t>{1, 4, 9, 8}));
    const std::vector<std::string> expected = {Path("proj/zab.QYD2"),
                                               "Trvaly:1, Trvaly jin.spr.:0, bez výkupu:0",
                                               "Docasný:1, do 1 roku:0, nad 1 rok:0",
                                               "Břemena: 2, 0, 0, 0, 0, 0, 0",
                                               "Stavební objeky:1, Označení stavby:2",
                                               "Obvod:0"};
    EXPECT_EQ(P->ListBox1, expected);
    // Other parcels: the takes, whose kind must be theirs, are tested again.
    P->ZmenaSouboru(hsParcely, true, Path("proj/par.QY15"));
    EXPECT_EQ(P->Hdr().HSoubStat & hsTestZabor, 0u);
    EXPECT_TRUE(P->Box[1].TestPovolen);
}

TEST_F(ProjZaborDrawings, EasementsAlonePassAndADrawingWithoutTakesOrOfAnotherKindIsRefused) {
    Zabory({{2, false}}, {});
    P->BtnTestZaborClick();
    EXPECT_EQ(P->Hdr().DefZab[9], 1);
    EXPECT_EQ(P->DHdr().HSoubStat & hsTestZabor, hsTestZabor) << "a new project's header taken over";

    Z.reset();
    Broker.DelGDS(Vykresy->Vrstva(Path("proj/zab.QYD2")), true);
    Zabory({{6, false}, {3, false}}, {false});
    EXPECT_EQ(ErrorText([&] { P->BtnTestZaborClick(); }), "Chybný soubor obvodů");
    EXPECT_EQ(P->ListBox1.back(), "Soubor neobsahuje obvody záborů");
    EXPECT_EQ(P->Hdr().HSoubStat & hsTestZabor, 0u);
    EXPECT_FALSE(P->ObjZaboryPovolen);

    P->ssQydP = 3;
    EXPECT_EQ(ErrorText([&] { P->BtnTestZaborClick(); }), "Všecny výkresy musí být typu .QY15");
}

TEST_F(ProjZaborDrawings, ATestFailingWhileAProjectOpensChangesNothingOfIt) {
    const std::string par = Path("proj/par.QYD2");
    Open(par, otNew, Catalogue({Feature(1, Fea_Line, "Parcela staveb.")}, "par.bin"), ss_qyd2).reset();
    P->ZmenaSouboru(hsParcely, true, par);
    Zabory({{2, false}}, {});
    P->UlozProjekt();
    const std::string bytes = ReadTestFile(Path("proj/p.PRJZ"));
    TProjZabor q(Vykresy.get());
    EXPECT_EQ(ErrorText([&] { q.ProjOpen(Path("proj/p.PRJZ")); }), "Výkres katastru nemá databázi !!");
    EXPECT_EQ(q.Box[1].Jmeno, Path("proj/zab.QYD2")) << "every box filled before the tests";
    EXPECT_FALSE(q.FModify) << "so the window does not save it";
    q.UlozProjekt();
    EXPECT_EQ(ReadTestFile(Path("proj/p.PRJZ")), bytes) << "written as it was read";
}

TEST_F(ProjZaborDrawings, AParcelDrawingWithoutADatabaseIsRefused) {
    const std::string jm = Path("proj/par.QYD2");
    Open(jm, otNew, Catalogue({Feature(1, Fea_Line, "Parcela staveb.")}, "par.bin"), ss_qyd2).reset();
    P->ZmenaSouboru(hsParcely, true, jm);
    EXPECT_EQ(ErrorText([&] { P->BtnTestParcClick(); }), "Výkres katastru nemá databázi !!");
    EXPECT_EQ(P->Hdr().HSoubStat & hsTestParcel, 0u);
    ASSERT_NE(Vykresy->Pracovni(), nullptr) << "opened as the work drawing";
    EXPECT_TRUE(Vykresy->Pracovni()->TestSourceName(jm));
}

// "Vytvoř zábory" with a fake overlay that writes each category's drawing and its table.
class ProjZaborVytvor : public ProjZaborDrawings {
protected:
    void SetUp() override {
        ProjZaborDrawings::SetUp();
        Parcely();
        P->OnKategorie = [this] { ++Prekresleni; };
        P->OnPredej = [this](const std::string& f) { Predane.push_back(platform::ExtractFileName(f)); };
    }
    void TearDown() override {
        MainPomPort().SetwQyd(nullptr);
        P.reset();
        Par.reset();
        ProjZaborDrawings::TearDown();
    }
    // The parcels of the shared support, the work drawing, tested.
    void Parcely() {
        const std::string par = Path("proj/par.QYD2");
        Par = ParcelyZaboru(Broker, par, Path("par.bin"));
        MainPomPort().SetwQyd(Par.get());
        P->ZmenaSouboru(hsParcely, true, par);
        P->BtnTestParcClick();
        EXPECT_EQ(P->ListBox1[1], "Kresba KN:1 Parcely KN:1");
        EXPECT_EQ(P->FvPar(), Par.get());
    }
    std::unique_ptr<TGdsPoly> Par;
    bool Je(const char* f) const { return platform::FileExists(Path(std::string("proj/") + f)); }
    // Categories 1 and 9 created, each drawing a copy of the take drawing, and the project saved; its bytes.
    std::string Vytvoreny() {
        Zabory({{1, false}, {2, false}}, {});
        P->BtnTestZaborClick();
        Fake.Kopie = Path("proj/zab.QYD2");
        P->BtnObjZaboryClick();
        P->UlozProjekt();
        return ReadTestFile(Path("proj/p.PRJZ"));
    }
    // The file's header holds no created category: no count at 34, no created bit at 98.
    void ZadneVytvorene() const {
        const std::string bytes = ReadTestFile(Path("proj/p.PRJZ"));
        for (size_t i = 0; i < 16; ++i) {
            int32_t count = -1;
            uint32_t st = 0;
            std::memcpy(&count, bytes.data() + 34 + 4 * i, sizeof count);
            std::memcpy(&st, bytes.data() + 98 + 4 * i, sizeof st);
            EXPECT_EQ(count, 0) << i;
            EXPECT_EQ(st & ZabStPrekryto, 0u) << i;
        }
    }
    TFakeZaborOverlay Fake;
    std::vector<std::string> Predane; // handed to the job manager
    int32_t Prekresleni = 0;
};

TEST_F(ProjZaborVytvor, EveryPresentCategoryButEightGetsItsDrawing) {
    Zabory({{1, false}, {5, false}, {3, true}, {2, false}}, {});
    P->BtnTestZaborClick();
    P->BtnObjZaboryClick();
    EXPECT_EQ(Fake.Volani, (std::vector<std::string>{"1+", "4", "9"}));
    EXPECT_EQ(Fake.Behy, 1) << "one run for all its categories";
    EXPECT_EQ(Predane, (std::vector<std::string>{"p.PRJZ", "trvaly.QYD2", "docasny.QYD2", "bremeno0.QYD2"}));
    EXPECT_TRUE(Je("trvaly.QYD2") && Je("docasny.QYD2") && Je("bremeno0.QYD2"));
    EXPECT_FALSE(Je("stavby.QYD2"));
    EXPECT_EQ(P->RadkyKategorii(), (std::vector<int32_t>{1, 4, 9, 8}));
    EXPECT_EQ(Prekresleni, 3);
    EXPECT_FALSE(std::filesystem::exists(Path("proj/WorkGds"))) << "the work folder goes";
    // A work folder elsewhere, or a link to one, stays.
    const std::string cizi = Root.Dir("cizi") + "/";
    std::filesystem::create_directory_symlink(cizi, Path("odkaz"));
    for (const std::string& slozka : {cizi, Path("odkaz") + "/"}) {
        Fake.Pracovni = slozka;
        P->BtnObjZaboryClick();
        EXPECT_TRUE(std::filesystem::exists(cizi)) << slozka;
    }
    EXPECT_FALSE(ReposPorts().beziZpracZaboru);
    EXPECT_TRUE(P->JeZadano);
    ASSERT_GE(P->ListBox1.size(), 2u);
    EXPECT_EQ(P->ListBox1[P->ListBox1.size() - 2].rfind("---- Soubory-- ", 0), 0u);
    EXPECT_EQ(P->ListBox1.back().rfind("-------------- ", 0), 0u);
    EXPECT_TRUE(P->StranaZabory);
}

TEST_F(ProjZaborVytvor, AnErrorKeepsTheCategoriesMadeBeforeAndEndsTheRun) {
    Zabory({{1, false}, {5, false}, {2, false}}, {});
    P->BtnTestZaborClick();
    Fake.Chyba = 4;
    EXPECT_EQ(ErrorText([&] { P->BtnObjZaboryClick(); }), "overlay failed");
    EXPECT_TRUE(Je("trvaly.QYD2"));
    EXPECT_FALSE(Je("bremeno0.QYD2"));
    EXPECT_EQ(P->ListBox1.back().rfind("-------------- ", 0), 0u);
    EXPECT_FALSE(ReposPorts().beziZpracZaboru);
    EXPECT_FALSE(std::filesystem::exists(Path("proj/WorkGds")));
    // Run again, the earlier drawings are forgotten first.
    Fake.Chyba = 0;
    Fake.Volani.clear();
    P->BtnObjZaboryClick();
    EXPECT_EQ(Fake.Volani, (std::vector<std::string>{"1+", "4", "9"}));
}

// A project made and opened again: the takes a layer, each category drawing a copy of the take drawing.
TEST_F(ProjZaborVytvor, ReopeningRestoresTheCreatedStateAndAnOlderFileIsWrittenBackAsVersionSix) {
    Zabory({{1, false}, {3, true}, {2, false}}, {});
    P->BtnTestZaborClick();
    ASSERT_TRUE(P->ObjZaboryPovolen);
    Fake.Kopie = Path("proj/zab.QYD2");
    P->BtnObjZaboryClick();
    P->UlozProjekt();
    P.reset();
    // The same project as version 4 wrote it: no TypCisl and what follows, the category table at 310.
    const std::string v6 = ReadTestFile(Path("proj/p.PRJZ"));
    std::string v4 = v6.substr(0, 310) + v6.substr(340);
    v4[4] = 4;
    platform::WriteFileAtomic(Path("proj/p.PRJZ"), v4);

    P = std::make_unique<TProjZabor>(Vykresy.get());
    EXPECT_EQ(P->ProjOpen(Path("proj/p.PRJZ")), -3);
    EXPECT_TRUE(P->JeZadano);
    EXPECT_EQ(P->RadkyKategorii(), (std::vector<int32_t>{1, 9}))
        << "the created categories; 8 has no drawing yet";
    EXPECT_EQ(P->ZabA()[9].Pocet, 19);
    for (const char* stem : {"trvaly", "bremeno0"})
        EXPECT_NE(Vykresy->Vrstva(Path(std::string("proj/") + stem + ".QYD2")), nullptr)
            << stem << " a layer";
    const std::string back = ReadTestFile(Path("proj/p.PRJZ"));
    EXPECT_EQ(back.size(), v6.size()) << "written back";
    EXPECT_EQ(uint8_t(back[4]), 6);
    EXPECT_EQ(P->TypCislItem, 0);
    EXPECT_FALSE(P->FModify);

    // The take drawing has gained a temporary take: tested again, it gets its drawing too.
    TElemObj docasny(Z->Repos(), ToTypElem(2, 115));
    MakeLine(docasny, {{50, 0}, {55, 0}, {55, 5}, {50, 0}});
    docasny.SetIdfEl(5);
    docasny.ComputeLimits();
    Z->Repos()->AddObj(docasny);
    P->BtnTestZaborClick();
    P->BtnObjZaboryClick();
    EXPECT_TRUE(Je("docasny.QYD2"));
    P->UlozProjekt();

    // A created category whose drawing is gone: the created state is not restored.
    std::filesystem::remove(Path("proj/bremeno0.QYD2"));
    P = std::make_unique<TProjZabor>(Vykresy.get());
    P->ProjOpen(Path("proj/p.PRJZ"));
    EXPECT_FALSE(P->JeZadano);
    EXPECT_EQ(P->RadkyKategorii(), (std::vector<int32_t>{1, 4, 9, 8})) << "the census";
    for (int32_t i : {1, 4, 9})
        EXPECT_TRUE(P->ZabA()[size_t(i)].Pocet == 0 && P->ZabA()[size_t(i)].Plocha == 0) << i << " shows no figures";

    // The parcels freed: the project holds no drawing of them, "Vytvoř zábory" refuses; tested again, they
    // open anew.
    MainPomPort().SetwQyd(nullptr);
    Par.reset();
    EXPECT_EQ(P->FvPar(), nullptr);
    EXPECT_EQ(ErrorText([&] { P->BtnObjZaboryClick(); }), "Výkres katastru nebyl otevřen !!");
    const std::string znovu = ErrorText([&] { P->BtnTestParcClick(); });
    EXPECT_EQ(znovu, "Výkres katastru nemá databázi !!") << "its link was the test's own";
    EXPECT_EQ(P->FvPar(), nullptr) << "a failed test leaves no tested drawing";
    MainPomPort().SetwQyd(nullptr);
}

// A drawing that refuses to close, as one whose changes could not be kept, and counts the questions.
class TOdmitajiciVykres : public TGdsPoly {
public:
    TOdmitajiciVykres(const std::string& jm, int32_t& dotazy) : TGdsPoly("QYD"), Dotazy(dotazy) {
        SetSourceName(jm);
    }
    bool QueryClose() override {
        ++Dotazy;
        return Zavrit;
    }
    bool Zavrit = false;
    int32_t& Dotazy;
};

TEST_F(ProjZaborVytvor, ACategoryDrawingThatRefusesToCloseLeavesTheCreatedTakesAsTheyWere) {
    const std::string bytes = Vytvoreny();
    // The first category's drawing a layer that closes, the last one's a drawing that refuses.
    ASSERT_NE(Vykresy->OtevriVrstvu(Path("proj/trvaly.QYD2")), nullptr);
    int32_t dotazy = 0;
    auto* odmita = static_cast<TOdmitajiciVykres*>(
        Broker.InsertComponent(std::make_unique<TOdmitajiciVykres>(Path("proj/bremeno0.QYD2"), dotazy)));
    Broker.AddGDS(odmita);
    EXPECT_EQ(ErrorText([&] { P->BtnObjZaboryClick(); }),
              "Výkres " + Path("proj/bremeno0.QYD2") + " nelze zavřít");
    EXPECT_NE(Vykresy->Vrstva(Path("proj/trvaly.QYD2")), nullptr) << "every drawing asked before one closes";
    EXPECT_EQ(P->ZabA()[9].Pocet, 19);
    EXPECT_EQ(P->Hdr().ZabSt[9] & ZabStPrekryto, ZabStPrekryto);
    EXPECT_TRUE(P->JeZadano);
    EXPECT_TRUE(Je("trvaly.QYD2") && Je("trvaly.dbf") && Je("bremeno0.QYD2"));
    EXPECT_EQ(Fake.Volani, (std::vector<std::string>{"1+", "9"})) << "no run";
    P->UlozProjekt();
    EXPECT_EQ(ReadTestFile(Path("proj/p.PRJZ")), bytes);

    odmita->Zavrit = true;
    P->BtnObjZaboryClick();
    EXPECT_EQ(dotazy, 2) << "asked once a run: agreed, it closes without a second question";
    EXPECT_EQ(Broker.FindSourceName(Path("proj/bremeno0.QYD2")), -1);
    EXPECT_EQ(Vykresy->Vrstva(Path("proj/trvaly.QYD2")), nullptr);
    EXPECT_EQ(Fake.Volani.size(), 4u);
}

// A category drawing of the run still open after the parcel drawing's family changed: asked and closed before
// its files go, not left open over deleted files.
TEST_F(ProjZaborVytvor, ACategoryDrawingOfAnotherFamilyIsClosedBeforeItsFilesGo) {
    Vytvoreny();
    ASSERT_NE(Vykresy->OtevriVrstvu(Path("proj/trvaly.QYD2")), nullptr);
    P->ssQydP = 3; // a QY15 parcel drawing tested since
    P->ZrusZabory();
    EXPECT_EQ(Vykresy->Vrstva(Path("proj/trvaly.QYD2")), nullptr);
    EXPECT_FALSE(Je("trvaly.QYD2"));
}

// A file of the earlier run that cannot be deleted (immutable, where the machine allows setting it) stops the
// run before the overlay, named.
TEST_F(ProjZaborVytvor, AFileOfTheEarlierRunThatStaysStopsTheRun) {
    Zabory({{1, false}}, {});
    P->BtnTestZaborClick();
    P->BtnObjZaboryClick();
    ASSERT_EQ(Fake.Volani.size(), 1u);
    const std::string dbf = Path("proj/trvaly.dbf");
    // Put back at the scope's end; a process killed meanwhile leaves the file to "chattr -i".
    const TUndeletableFile nesmazatelny(dbf);
    if (!nesmazatelny.Made())
        GTEST_SKIP() << "no immutable files here";
    EXPECT_EQ(ErrorText([&] { P->BtnObjZaboryClick(); }), "Soubor " + dbf + " nelze smazat");
    EXPECT_EQ(Fake.Volani.size(), 1u) << "the overlay did not run";
    EXPECT_FALSE(Je("trvaly.QYD2")) << "the rest deleted";
}

// Another parcel drawing chosen in a project whose created state is held (opened without its drawings): the
// created bits and counts go from the header too, and the project opened again restores nothing.
TEST_F(ProjZaborVytvor, AnExchangedDrawingLeavesNoCreatedStateInTheFile) {
    Vytvoreny();
    uint32_t st = 0;
    std::memcpy(&st, ReadTestFile(Path("proj/p.PRJZ")).data() + 98 + 4, sizeof st);
    ASSERT_EQ(st & ZabStPrekryto, ZabStPrekryto) << "category 1 created";
    {
        TProjZabor q;
        q.ProjOpen(Path("proj/p.PRJZ"));
        q.ZmenaSouboru(hsParcely, true, Path("proj/jine.QYD2"));
        q.ZmenaSouboru(hsParcely, true, Path("proj/par.QYD2")); // and back: what was made stays forgotten
        q.UlozProjekt();
    }
    ZadneVytvorene();
    P = std::make_unique<TProjZabor>(Vykresy.get());
    P->ProjOpen(Path("proj/p.PRJZ"));
    EXPECT_TRUE(P->ObjZaboryPovolen) << "both drawings passed their tests";
    EXPECT_FALSE(P->JeZadano) << "nothing restored";
    EXPECT_EQ(Vykresy->Vrstva(Path("proj/trvaly.QYD2")), nullptr);
}

// The same exchange right after "Vytvoř zábory" in the session: the same name forgets nothing, another one
// the created state with its outputs.
TEST_F(ProjZaborVytvor, AnotherParcelDrawingInTheSessionForgetsWhatWasCreated) {
    Vytvoreny();
    P->SetTypCisl(0);
    ASSERT_TRUE(P->JeZadano && P->VystupyPovoleny);
    P->ZmenaSouboru(hsParcely, true, Path("proj/par.QYD2"));
    EXPECT_TRUE(P->JeZadano) << "the same drawing";
    EXPECT_EQ(P->ZabA()[1].Pocet, 11);
    P->ZmenaSouboru(hsParcely, true, Path("proj/jine.QYD2"));
    EXPECT_FALSE(P->JeZadano);
    EXPECT_FALSE(P->VystupyPovoleny);
    EXPECT_EQ(P->ZabA()[1].Pocet, 0);
    P->UlozProjekt();
    ZadneVytvorene();
}

// The take test pressed again after a run: the new census stands for nothing made, so the created state goes
// with its outputs, and the file keeps no counts or created bits of it.
TEST_F(ProjZaborVytvor, AnotherTakeTestAfterARunForgetsWhatWasCreated) {
    Vytvoreny();
    P->SetTypCisl(0);
    ASSERT_TRUE(P->VystupyPovoleny);
    P->ZmenaSouboru(hsZabory, true, Path("proj/zab.QYD2"));
    EXPECT_TRUE(P->JeZadano) << "the same drawing chosen again";
    P->BtnTestZaborClick();
    EXPECT_FALSE(P->JeZadano);
    EXPECT_FALSE(P->VystupyPovoleny);
    P->UlozProjekt();
    ZadneVytvorene();
}

// A created category drawing that does not open: named in the protocol, and nothing restored.
TEST_F(ProjZaborVytvor, ACategoryDrawingThatDoesNotOpenRestoresNothing) {
    Vytvoreny();
    platform::WriteFileAtomic(Path("proj/bremeno0.QYD2"), "no drawing");
    P = std::make_unique<TProjZabor>(Vykresy.get());
    P->ProjOpen(Path("proj/p.PRJZ"));
    EXPECT_TRUE(P->ObjZaboryPovolen);
    EXPECT_FALSE(P->JeZadano);
    EXPECT_FALSE(P->StranaZabory);
    EXPECT_EQ(P->ZabA()[1].Pocet, 0) << "no figures";
    ASSERT_FALSE(P->ListBox1.empty());
    EXPECT_EQ(P->ListBox1.back(), "Výkres " + Path("proj/bremeno0.QYD2") + " nelze otevřít");
}

// Opened again after the take drawing gained a category that has no drawing: the created state is not
// restored, the window shows none of the file's figures, and a save keeps them until a run replaces them.
TEST_F(ProjZaborVytvor, FiguresTheDrawingsDoNotConfirmAreNotShownAndTheFileKeepsThem) {
    const std::string bytes = Vytvoreny();
    TElemObj docasny(Z->Repos(), ToTypElem(2, 115));
    MakeLine(docasny, {{50, 0}, {55, 0}, {55, 5}, {50, 0}});
    docasny.SetIdfEl(5);
    docasny.ComputeLimits();
    Z->Repos()->AddObj(docasny);

    P = std::make_unique<TProjZabor>(Vykresy.get());
    EXPECT_EQ(P->ProjOpen(Path("proj/p.PRJZ")), -3);
    EXPECT_TRUE(P->ObjZaboryPovolen);
    EXPECT_FALSE(P->JeZadano);
    EXPECT_EQ(P->RadkyKategorii(), (std::vector<int32_t>{1, 4, 9})) << "the census";
    for (int32_t i : {1, 4, 9})
        EXPECT_TRUE(P->ZabA()[size_t(i)].Pocet == 0 && P->ZabA()[size_t(i)].Plocha == 0) << i;
    P->SetStavba("D2");
    P->UlozProjekt();
    const std::string back = ReadTestFile(Path("proj/p.PRJZ"));
    EXPECT_EQ(back.substr(340, 512), bytes.substr(340, 512)) << "the category table";
    EXPECT_EQ(back.substr(34, 128), bytes.substr(34, 128)) << "the counts and states of the categories";
    std::array<uint32_t, 16> zabSt{};
    std::memcpy(zabSt.data(), back.data() + 98, sizeof zabSt);
    EXPECT_EQ(P->DHdr().ZabSt, zabSt) << "the header as written";
    EXPECT_NE(back.substr(230, 80), bytes.substr(230, 80)) << "the construction name changed";

    P->BtnObjZaboryClick();
    EXPECT_EQ(P->ZabA()[4].Pocet, 14);
    P->UlozProjekt();
    int32_t n = 0;
    std::memcpy(&n, ReadTestFile(Path("proj/p.PRJZ")).data() + 340 + 4 * 32 + 4, sizeof n);
    EXPECT_EQ(n, 14) << "the run's figures written";
}

// The parcel test on the drawing the cadastral window makes of the outside sample, already the work drawing.
class ProjZaborExportVse : public ExportVseDrawingTest {
protected:
    void TearDown() override {
        P.reset();
        ExportVseDrawingTest::TearDown();
    }
    std::unique_ptr<TZaborVykresy> Vykresy;
    std::unique_ptr<TProjZabor> P;
};

TEST_F(ProjZaborExportVse, TheWorkDrawingIsTestedWithoutBeingOpenedAgain) {
    MainPomPort().SetwQyd(G.get());
    Vykresy = std::make_unique<TZaborVykresy>(Broker);
    P = std::make_unique<TProjZabor>(Vykresy.get());
    EXPECT_EQ(P->OrigwQyd, G->SourceName());
    P->SetZaborProj(Path("proj/p.PRJZ"));
    P->ZmenaSouboru(hsParcely, true, G->SourceName());
    const size_t posted = Pom->Posted.size();
    // The sample's parcels are drawn with the exchange format's own features (boundaries "HP ...", numbers
    // "PC 18", "PC 28"), which the store's KN count by "Parcela staveb." and "Parcela pozem." does not see.
    EXPECT_EQ(ErrorText([&] { P->BtnTestParcClick(); }), "Výkres katastru neobsahuje parcelní kresbu !!");
    EXPECT_GT(P->FDbTyp, 0) << "linked to its work database";
    EXPECT_EQ(MainPomPort().wQyd(), G.get()) << "kept, not opened again";
    EXPECT_EQ(Pom->Posted.size(), posted) << "no message 1251";
    EXPECT_EQ(P->Box[0].Test, "Test");
    EXPECT_FALSE(P->Box[1].Povolen);
    MainPomPort().SetwQyd(nullptr);
}

} // namespace
} // namespace tarvo::test
