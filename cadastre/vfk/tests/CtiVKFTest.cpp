#include "cadastre/vfk/CtiVKF.h"

#include "cadastre/vfk/VfkPorts.h"
#include "foundation/PrehledKU.h"
#include "foundation/tests/TestFolders.h"
#include "platform/Db.h"
#include "platform/Exception.h"
#include "platform/Path.h"
#include "VfkTestData.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace tarvo;
using platform::TDbConnection;
using tarvo::test::TTestDir;
using tarvo::test::VfkHeader;

namespace {

int64_t Count(TDbConnection& db, const std::string& sql) {
    platform::TDbStatement s = db.Prepare(sql);
    return s.Step() ? s.ColumnInt64(0) : -1;
}

std::string Text(TDbConnection& db, const std::string& sql) {
    platform::TDbStatement s = db.Prepare(sql);
    return s.Step() ? s.ColumnText(0) : "<none>";
}

std::vector<std::string> Texts(TDbConnection& db, const std::string& sql) {
    std::vector<std::string> r;
    platform::TDbStatement s = db.Prepare(sql);
    while (s.Step())
        r.push_back(s.ColumnNull(0) ? "NULL" : s.ColumnText(0));
    return r;
}

struct TImport {
    std::vector<std::string> stav, err, panels;
    std::string db;
};

TImport Import(const std::string& vfk, int32_t kind, int32_t mode, const std::string& db = {}) {
    TImport r;
    TFVfkImport imp;
    imp.FileName = vfk;
    imp.ImportuTyp = kind;
    imp.TypImport = mode;
    imp.Stav = &r.stav;
    imp.Err = &r.err;
    imp.ProgBar = [&r](const std::string& s) { r.panels.push_back(s); };
    imp.Makej(db);
    EXPECT_EQ(imp.FileName, "=!");
    r.db = imp.JmMdb;
    return r;
}

class VfkImportExportVse : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dir = new TTestDir;
        file = tarvo::test::UnzipExportVse(dir->Path);
        if (!file.empty())
            first = Import(file, 0, VfkNovaDb);
    }
    static void TearDownTestSuite() {
        delete dir;
        dir = nullptr;
    }
    void SetUp() override {
        if (file.empty())
            GTEST_SKIP() << "no outside test data";
    }

    static inline TTestDir* dir = nullptr;
    static inline std::string file;
    static inline TImport first;
};

TEST_F(VfkImportExportVse, TablesAndRows) {
    TDbConnection db(first.db, TDbConnection::TOpen::ReadOnly);
    EXPECT_EQ(platform::ExtractFileName(first.db), "Export_vse.sqlite");
    const std::vector<std::string> tables = db.Tables();
    EXPECT_EQ(tables.size(), 81u) << "80 blocks and HLAVICKA";
    for (const char* refused : {"UCAST", "ADRUC", "OBESMF", "PRERIZ", "UCTYP"})
        EXPECT_FALSE(db.TableExists(refused)) << refused;
    for (const char* empty : {"CABU", "KRAJE", "PS", "RU", "POM", "SPOM", "BUDG"}) {
        ASSERT_TRUE(db.TableExists(empty)) << empty;
        EXPECT_EQ(Count(db, std::string("SELECT COUNT(*) FROM ") + empty), 0) << empty;
    }
    for (const auto& [blok, rows] : tarvo::test::ExportVseRows) {
        if (!db.TableExists(blok))
            continue;
        EXPECT_EQ(Count(db, "SELECT COUNT(*) FROM \"" + blok + "\""), rows) << blok;
        if (Text(db, "SELECT type FROM pragma_table_info('" + blok + "') WHERE name='ID'") == "BIGINT") {
            EXPECT_EQ(Count(db, "SELECT COUNT(*) FROM \"" + blok + "\" WHERE typeof(ID)<>'integer'"), 0) << blok;
        }
    }
    EXPECT_EQ(Texts(db, "SELECT KOD || ' ' || NAZEV FROM KATUZE ORDER BY KOD"),
              (std::vector<std::string>{"654205 Záhoří u Chrobol", "680907 Vadkov", "693936 Jáma",
                                        "693944 Klenovice u Mičovic", "693952 Mičovice"}));
    EXPECT_EQ(Count(db, "SELECT SUM(VYMERA_PARCELY) FROM PAR"), 3651516);
    EXPECT_EQ(Count(db, "SELECT SUM(VYMERA_PARCELY) FROM PAR WHERE STAV_DAT=0"), 3485328);
}

TEST_F(VfkImportExportVse, ContextsIndexesAndHeader) {
    TDbConnection db(first.db, TDbConnection::TOpen::ReadOnly);
    EXPECT_EQ(Count(db, "SELECT COUNT(*) FROM PAR WHERE PRIZNAK_KONTEXTU=2 AND STAV_DAT=0"), 580);
    EXPECT_EQ(Count(db, "SELECT COUNT(*) FROM PAR WHERE PRIZNAK_KONTEXTU=3 AND STAV_DAT=-1"), 38);
    EXPECT_EQ(Count(db, "SELECT COUNT(*) FROM HP WHERE PRIZNAK_KONTEXTU=2"), 4837);
    EXPECT_EQ(Count(db, "SELECT COUNT(*) FROM HP WHERE PRIZNAK_KONTEXTU=3"), 47);
    EXPECT_EQ(Count(db, "SELECT COUNT(*) FROM SBP WHERE PRIZNAK_KONTEXTU=2"), 13084);
    EXPECT_EQ(Count(db, "SELECT COUNT(*) FROM SBP WHERE PRIZNAK_KONTEXTU=3"), 104);
    EXPECT_EQ(Count(db, "SELECT COUNT(*) FROM PARG WHERE PRIZNAK_KONTEXTU=3 AND STAV_DAT=1"), 13);
    EXPECT_EQ(Count(db, "SELECT COUNT(*) FROM PARG WHERE PRIZNAK_KONTEXTU=1"), 8);

    EXPECT_EQ(Count(db, "SELECT COUNT(*) FROM sqlite_master WHERE type='index'"), 96);
    EXPECT_EQ(Count(db, "SELECT COUNT(*) FROM sqlite_master WHERE type='index' AND sql LIKE 'CREATE UNIQUE%'"), 64);
    EXPECT_EQ(Text(db, "SELECT sql FROM sqlite_master WHERE name='PARG_ID'"),
              "CREATE INDEX \"PARG_ID\" ON \"PARG\" (\"ID\")");
    EXPECT_EQ(Count(db, "SELECT COUNT(*) FROM sqlite_master WHERE name='PAR_CIS'"), 1);
    EXPECT_EQ(first.err, (std::vector<std::string>{"CREATE UNIQUE INDEX \"PARG_ID\" ON \"PARG\" (\"ID\"); - varování"}));
    // The refused unique index was undone whole.
    EXPECT_EQ(Text(db, "PRAGMA integrity_check"), "ok");

    EXPECT_EQ(Texts(db, "SELECT VERZE||'|'||VYTVORENO||'|'||PUVOD||'|'||SKUPINA||'|'||JMENO||'|'||PLATNOST||'|'||"
                        "ZMENY||NAVRHY||POLYG FROM HLAVICKA"),
              (std::vector<std::string>{"5.5|2021-01-04 15:12:25|ISKN|NEMO;JEDN;BDPA;VLST;JPVZ;RIZE;PKMP;BPEJ;GMPL;DEBO;"
                                        "ADRM;REZE|KATASTR\\CIZEKM1|2018-04-01 ; 2018-04-01|000"}));
    EXPECT_EQ(Text(db, "SELECT DATUM_VZNIKU FROM PAR WHERE ID=3067989306"), "2014-02-09 23:25:16");
    EXPECT_EQ(Text(db, "SELECT PLATNOST_OD FROM KATUZE WHERE KOD=693936"), "1991-06-19");

    // The status lines name every block in file order, refused ones too.
    ASSERT_EQ(first.stav.size(), 85u);
    EXPECT_EQ(first.stav[0], "PAR    618");
    EXPECT_NE(std::find(first.stav.begin(), first.stav.end(), "OBESMF 464"), first.stav.end());
    EXPECT_NE(std::find(first.stav.begin(), first.stav.end(), "UCTYP  2284"), first.stav.end());
    EXPECT_EQ(first.panels.back(), "Konec importu");
}

TEST_F(VfkImportExportVse, ControlImportAndOnlyRights) {
    const std::string d1 = dir->Dir("control");
    std::filesystem::copy_file(file, d1 + "/c.vfk");
    const TImport c = Import(d1 + "/c.vfk", 0, VfkKontrolni);
    TDbConnection db(c.db, TDbConnection::TOpen::ReadOnly);
    EXPECT_EQ(Count(db, "SELECT COUNT(*) FROM PAR WHERE PRIZNAK_KONTEXTU=3"), 618);
    EXPECT_EQ(Count(db, "SELECT COUNT(*) FROM PARG WHERE PRIZNAK_KONTEXTU=2 AND STAV_DAT=0"), 13);
    EXPECT_EQ(Count(db, "SELECT COUNT(*) FROM PARG WHERE STAV_DAT=1 AND PRIZNAK_KONTEXTU=3"), 0);

    const std::string d2 = dir->Dir("jpv");
    std::filesystem::copy_file(file, d2 + "/j.vfk");
    const TImport j = Import(d2 + "/j.vfk", 6, VfkNovaDb);
    TDbConnection jdb(j.db, TDbConnection::TOpen::ReadOnly);
    std::vector<std::string> tables = jdb.Tables();
    std::sort(tables.begin(), tables.end());
    EXPECT_EQ(tables, (std::vector<std::string>{"HLAVICKA", "JPV", "KATUZE", "TYPRAV"}));
    EXPECT_EQ(Count(jdb, "SELECT COUNT(*) FROM JPV"), 582);
    EXPECT_EQ(Count(jdb, "SELECT COUNT(*) FROM TYPRAV"), 282);
    EXPECT_EQ(Count(jdb, "SELECT COUNT(*) FROM KATUZE"), 0);
    EXPECT_EQ(jdb.Columns("KATUZE").size(), 6u);
}

// Files built in code.
class VfkImportSmall : public ::testing::Test {
protected:
    TTestDir dir;
    void TearDown() override { ResetVfkPorts(); }
    std::string Write(const std::string& body, const std::string& name = "a.vfk") {
        return dir.Write(name, VfkHeader() + body + "&K\r\n");
    }
};

const char* const ParDef = "&BPAR;ID N30;STAV_DAT N2;DATUM_VZNIKU D;PRIZNAK_KONTEXTU N1;KATUZE_KOD N6;"
                           "ZDPAZE_KOD N1;PODDELENI_CISLA_PAR N3;TEXT T10;RIZENI_ID_VZNIKU N9;Q Q3;CAST T5\r\n";

TEST_F(VfkImportSmall, RowRules) {
    const std::string f =
        Write(std::string(ParDef) +
              "&DPAR;1;0;\"01.01.0015\";3;600001;0;0;\"t\";123;\"q\";\"c\"\r\n"                 // zeros, year 15
              "&DPAR;2;0;\"\";3;600002;1;2;\"u\";123456789012345678901234567890;\"q\";\"d\";9\r\n" // long id, extra
              "&DPAR;3;1;\"02.02.2002\";3;600001;;;;;;\r\n"
              "&BHP;ID N30;STAV_DAT N2;PRIZNAK_KONTEXTU N1;PODDELENI_CISLA_PAR N3\r\n"
              "&DHP;5;0;1;0\r\n&DHP;5;0;1;0\r\n&DHP;5;0;2;4\r\n"
              "&BPA R;ID N30\r\n&DPA R;1\r\n");
    TImport r = Import(f, 0, VfkNovaDb);
    TDbConnection db(r.db, TDbConnection::TOpen::ReadOnly);
    EXPECT_EQ(db.Columns("PAR"),
              (std::vector<std::string>{"ID", "STAV_DAT", "DATUM_VZNIKU", "PRIZNAK_KONTEXTU", "KATUZE_KOD",
                                        "ZDPAZE_KOD", "PODDELENI_CISLA_PAR", "TEXT_", "RIZENI_ID_VZNIKU", "CAST_"}));
    EXPECT_EQ(Text(db, "SELECT type FROM pragma_table_info('PAR') WHERE name='RIZENI_ID_VZNIKU'"), "BIGINT");
    EXPECT_EQ(Texts(db, "SELECT ifnull(ZDPAZE_KOD,'NULL')||'|'||ifnull(PODDELENI_CISLA_PAR,'NULL')||'|'||"
                        "ifnull(DATUM_VZNIKU,'NULL')||'|'||STAV_DAT||'|'||PRIZNAK_KONTEXTU||'|'||"
                        "ifnull(RIZENI_ID_VZNIKU,'NULL')||'|'||ifnull(CAST_,'') FROM PAR ORDER BY ID"),
              (std::vector<std::string>{"NULL|NULL|2015-01-01|0|2|123|c", "1|2|NULL|1|3|NULL|d",
                                        "NULL|NULL|2002-02-02|1|3|NULL|"}));
    EXPECT_EQ(Texts(db, "SELECT ID||'/'||PRIZNAK_KONTEXTU||'/'||ifnull(PODDELENI_CISLA_PAR,'NULL') FROM HP ORDER BY rowid"),
              (std::vector<std::string>{"5/1/NULL", "5/2/4"}));
    EXPECT_EQ(Texts(db, "SELECT KOD||' '||NAZEV||' '||CISELNA_RADA||' '||OBCE_KOD FROM KATUZE ORDER BY rowid"),
              (std::vector<std::string>{"600001 Generovano_0 1 0", "600002 Generovano_1 1 0"}));
    EXPECT_FALSE(db.TableExists("PA R"));
    const std::vector<std::string> expected = {
        "Nalezené chyby/varování",
        "řádek 6 - oprava roku 15 na 2015 - varování",
        "7/8 RIZENI_ID_VZNIKU/X=123456789012345678901234567890",
        "7/11 nadbytečná položka=9",
        "BLOK=PA R CMD=CREATE TABLE \"PA R\" ( \"ID\" BIGINT);",
        "CREATE UNIQUE INDEX \"HP_ID\" ON \"HP\" (\"ID\"); - varování",
    };
    EXPECT_EQ(r.err, expected);
    EXPECT_EQ(r.stav, (std::vector<std::string>{"PAR    3", "HP     3", "PA R   1"}));
}

TEST_F(VfkImportSmall, OverviewNamesAndKatuzeEdits) {
    struct TOverview : TPrehledKUPort {
        bool SetKATUZE(int32_t) override { return false; }
        int32_t BlKOD() const override { return 0; }
        int32_t PorCis() const override { return 777; }
        int32_t BlizkeKATUZEN(const TDPoint&, int32_t) override { return 0; }
        bool NajdiKATUZE(int32_t kod, TPrehledKURadek& r) const override {
            if (kod != 600002)
                return false;
            r.NAZEV = "Přehled";
            r.CIS_RADA = 2;
            r.OBEC_KOD = 5;
            return true;
        }
    } overview;
    SetPrehledKU(&overview);
    const std::string f = Write("&BPAR;ID N30;KATUZE_KOD N6\r\n&DPAR;1;600001\r\n&DPAR;2;600002\r\n"
                                "&BKATUZE;KOD N6;OBCE_KOD N6;NAZEV T48;CISELNA_RADA N1\r\n&DKATUZE;600001;1;\"Z bloku\";1\r\n"
                                "&DKATUZE;600003;1;\"Jin\xE9\";1\r\n");
    TImport r = Import(f, 0, VfkNovaDb);
    TDbConnection db(r.db, TDbConnection::TOpen::ReadOnly);
    EXPECT_EQ(Texts(db, "SELECT KOD||' '||NAZEV FROM KATUZE ORDER BY rowid"),
              (std::vector<std::string>{"600001 Z bloku", "600003 Jiné", "600002 Přehled"}));
    EXPECT_TRUE(r.err.empty());
    EXPECT_EQ(Texts(db, "SELECT CISELNA_RADA||' '||ifnull(OBCE_KOD,'NULL') FROM KATUZE WHERE KOD=600002"),
              std::vector<std::string>{"2 5"});
    SetPrehledKU(nullptr);
}

TEST_F(VfkImportSmall, OtherTypeLettersAreLeftOut) {
    const std::string f = Write("&BBUD;ID N30;X Q4;Y N5\r\n&DBUD;1;\"abc\";77\r\n");
    TImport r = Import(f, 0, VfkNovaDb);
    TDbConnection db(r.db, TDbConnection::TOpen::ReadOnly);
    EXPECT_EQ(db.Columns("BUD"), (std::vector<std::string>{"ID", "Y"}));
    EXPECT_EQ(Count(db, "SELECT Y FROM BUD"), 77);
}

TEST_F(VfkImportSmall, FailureKeepsOlderDatabase) {
    const std::string f = Write("&BPAR;ID N30\r\n&DPAR;1\r\n&BBUD;ID N30\r\n&DBUD;1\r\n&BTEL;ID N30\r\n&DTEL;1\r\n");
    const std::string older = dir.Write("a.sqlite", "older database");
    TFVfkImport imp;
    imp.FileName = f;
    int32_t starts = 0;
    imp.ProgBar = [&starts](const std::string& s) {
        if (s.size() > 2 && s.substr(s.size() - 2) == " 0" && ++starts == 3)
            throw platform::Exception("injected");
    };
    EXPECT_THROW(imp.Makej(""), platform::Exception);
    EXPECT_EQ(TTestDir::Read(older), "older database");
    for (const auto& e : std::filesystem::directory_iterator(dir.Path))
        EXPECT_NE(e.path().extension(), ".tmp") << e.path();
}

TEST_F(VfkImportSmall, IndexesThroughSecondConnection) {
    const std::string f = Write("&BPAR;ID N30;KATUZE_KOD N6;ZDPAZE_KOD N1;DRUH_CISLOVANI_PAR N1;"
                                "KMENOVE_CISLO_PAR N5;PODDELENI_CISLA_PAR N3;DIL_PARCELY N1\r\n&DPAR;1;1;1;1;1;1;1\r\n");
    TImport r = Import(f, 0, VfkNovaDb);
    {
        TDbConnection w(r.db, TDbConnection::TOpen::ReadWrite);
        w.Exec("DROP INDEX PAR_CIS");
    }
    TDbConnection ro(r.db, TDbConnection::TOpen::ReadOnly);
    std::vector<std::string> log;
    VytvorIndexyVfk(ro, &log);
    EXPECT_EQ(Count(ro, "SELECT COUNT(*) FROM sqlite_master WHERE name='PAR_CIS'"), 1);
    EXPECT_EQ(log, (std::vector<std::string>{"CREATE UNIQUE INDEX \"PAR_ID\" ON \"PAR\" (\"ID\"); - varování",
                                             "CREATE INDEX \"PAR_ID\" ON \"PAR\" (\"ID\");",
                                             "CREATE UNIQUE INDEX \"KATUZE_KOD\" ON \"KATUZE\" (\"KOD\"); - varování",
                                             "CREATE INDEX \"KATUZE_KOD\" ON \"KATUZE\" (\"KOD\");"}));
}

// PAR rows from id First on, each with a text of about 250 bytes.
std::string ParRows(int64_t first, int32_t n) {
    std::string s = "&BPAR;ID N30;KATUZE_KOD N6;T T250\r\n";
    const std::string text(240, 'p');
    for (int32_t i = 0; i < n; ++i)
        s += "&DPAR;" + std::to_string(first + i) + ";600001;\"" + text + "\"\r\n";
    return s;
}

TEST_F(VfkImportSmall, NewImportOverAKilledSupplementaryImport) {
    const std::string vfk = Write(ParRows(1, 3000));
    const std::string db = Import(vfk, 0, VfkNovaDb).db;
    // A supplementary import with a new block and many rows, killed in its last block.
    const std::string more = Write("&BBUD;ID N30\r\n&DBUD;1\r\n" + ParRows(100000, 30000), "more.vfk");
    const pid_t pid = ::fork();
    if (pid == 0) {
        TFVfkImport imp;
        imp.FileName = more;
        imp.TypImport = VfkDoplnkova;
        imp.ProgBar = [](const std::string& s) {
            if (s == "PAR    25000")
                std::_Exit(0);
        };
        imp.Makej(db);
        std::_Exit(1);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    ASSERT_TRUE(std::filesystem::exists(db + "-journal")) << "the killed import left its journal";

    Write(ParRows(1, 20000));
    Import(vfk, 0, VfkNovaDb);
    EXPECT_FALSE(std::filesystem::exists(db + "-journal"));
    TDbConnection rw(db, TDbConnection::TOpen::ReadWrite);
    EXPECT_EQ(Count(rw, "SELECT COUNT(*) FROM PAR"), 20000);
    EXPECT_EQ(Count(rw, "SELECT COUNT(*) FROM HLAVICKA"), 1);
    EXPECT_FALSE(rw.TableExists("BUD"));
    EXPECT_EQ(Text(rw, "PRAGMA integrity_check"), "ok");
}

TEST_F(VfkImportSmall, SupplementaryImportWaitsForAReader) {
    const std::string db = Import(Write(ParRows(1, 10)), 0, VfkNovaDb).db;
    TDbConnection reader(db, TDbConnection::TOpen::ReadOnly);
    reader.Exec("BEGIN");
    EXPECT_EQ(Count(reader, "SELECT COUNT(*) FROM PAR"), 10);
    std::thread release([&reader] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        reader.Exec("COMMIT");
    });
    std::string failure;
    try {
        Import(Write(ParRows(100, 10), "b.vfk"), 0, VfkDoplnkova, db);
    } catch (const std::exception& e) {
        failure = e.what();
    }
    release.join();
    EXPECT_EQ(failure, "");
    TDbConnection after(db, TDbConnection::TOpen::ReadOnly);
    EXPECT_EQ(Count(after, "SELECT COUNT(*) FROM PAR"), 20);
}

TEST_F(VfkImportSmall, DatabaseIsPrivate) {
    dir.Write("a.sqlite", "older");
    ::chmod((dir.Path + "/a.sqlite").c_str(), 0644);
    const std::string db = Import(Write(ParRows(1, 2)), 0, VfkNovaDb).db;
    EXPECT_EQ(tarvo::test::ModeOf(db), 0600u);
}

TEST_F(VfkImportSmall, SupplementaryImportOfASecondExport) {
    // The first export names its area only in its parcels: KATUZE is generated with six columns.
    const std::string drupoz = "&BDRUPOZ;KOD N2;NAZEV T60\r\n&DDRUPOZ;2;\"orn\xE1 p\xF9"
                               "da\"\r\n";
    const std::string db =
        Import(Write(drupoz + "&BPAR;ID N30;KATUZE_KOD N6\r\n&DPAR;1;600001\r\n"), 0, VfkNovaDb).db;
    const TImport r =
        Import(Write(drupoz + "&DDRUPOZ;3;\"chmelnice\"\r\n"
                              "&BKATUZE;KOD N6;OBCE_KOD N6;NAZEV T48;PLATNOST_OD D;PLATNOST_DO D;"
                              "CISLO N3;CISELNA_RADA N1\r\n"
                              "&DKATUZE;600001;1;\"Prvn\xED\";;;1;1\r\n"
                              "&DKATUZE;600002;1;\"Druh\xE1\";;;2;1\r\n"
                              "&BPAR;ID N30;KATUZE_KOD N6\r\n&DPAR;2;600002\r\n",
                     "b.vfk"),
               0, VfkDoplnkova, db);
    TDbConnection c(db, TDbConnection::TOpen::ReadOnly);
    EXPECT_EQ(Texts(c, "SELECT KOD||' '||NAZEV FROM DRUPOZ ORDER BY KOD"),
              (std::vector<std::string>{"2 orná půda", "3 chmelnice"}));
    EXPECT_EQ(Texts(c, "SELECT KOD||' '||NAZEV||' '||ifnull(CISLO,'NULL') FROM KATUZE ORDER BY KOD"),
              (std::vector<std::string>{"600001 Generovano_0 NULL", "600002 Druhá 2"}));
    EXPECT_EQ(Count(c, "SELECT COUNT(*) FROM PAR"), 2);
    const std::vector<std::string> repeated = {"6/0 BLOK=DRUPOZ KOD=2 - opakovaná věta vynechána",
                                               "9/0 BLOK=KATUZE KOD=600001 - opakovaná věta vynechána"};
    ASSERT_GE(r.err.size(), 3u);
    EXPECT_EQ(r.err[0], "Nalezené chyby/varování");
    EXPECT_EQ(std::vector<std::string>(r.err.begin() + 1, r.err.begin() + 3), repeated);
}

TEST_F(VfkImportSmall, NamesAndCodesThatOutgrowTheirTypes) {
    const std::string f =
        Write("&BKATUZE;KOD N12;NAZEV T48;TEXT T10;CAST T10\r\n&DKATUZE;600001;\"A\";\"a\";\"a\"\r\n"
              "&DKATUZE;600001;\"B\";\"b\";\"b\"\r\n"
              "&BPAR;ID N30;KATUZE_KOD N12\r\n&DPAR;1;4294967297\r\n&DPAR;2;4294967297\r\n"
              "&BHP;ID N30;STAV_DAT N2;PRIZNAK_KONTEXTU N1;ROWID N5\r\n&DHP;5;0;1;9\r\n&DHP;5;0;1;9\r\n"
              "&DHP;6;0;1;1\r\n");
    const TImport r = Import(f, 0, VfkNovaDb);
    TDbConnection db(r.db, TDbConnection::TOpen::ReadOnly);
    EXPECT_EQ(Texts(db,
                    "SELECT KOD||' '||ifnull(NAZEV,'')||' '||ifnull(TEXT_,'')||' '||ifnull(CAST_,'') FROM "
                    "KATUZE ORDER BY rowid"),
              (std::vector<std::string>{"600001 B b b", "4294967297 Generovano_1  "}));
    EXPECT_EQ(Texts(db, "SELECT ID||'/'||ROWID FROM HP ORDER BY ID"),
              (std::vector<std::string>{"5/9", "6/1"}));
}

} // namespace
