/*
 * Drives the import entry CtiVfk from end to end on files in a temporary folder, with the dialogs
 * and the pseudonym conversion answered by a scripted object. The fixture puts that object into
 * VfkPorts() before a test and resets the ports after it. EntryRun makes the call and gathers the
 * result, the error and status lists and the progress texts, and the tests compare these with the
 * .sqlite file beside the input, the recorded dialogs and the files left on disk. The tests of the
 * large export need outside data and are skipped when it cannot be unpacked.
 */
#include "cadastre/vfk/CtiVKF.h"

#include "cadastre/vfk/VFKValid.h"
#include "cadastre/vfk/VfkPorts.h"
#include "foundation/tests/TestFolders.h"
#include "platform/Db.h"
#include "platform/Path.h"
#include "VfkTestData.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>

using namespace tarvo;
using platform::TDbConnection;
using tarvo::test::TTestDir;

namespace {

// Scripted answers of the dialogs; the conversion is a fake that writes the result files.
struct TEntryUi : IVfkUi {
    int32_t choice = 1;
    // A non-zero value stands for a conversion that could not start: it is returned before a
    // result file is written, and the import shows it as err=3 in the last case of
    // ConversionOutcomes.
    int32_t launch = 0;
    std::string prn = "ErrCode=0", prt;
    std::vector<std::string> boxes;
    std::string prompt;
    std::vector<std::string> items, descriptions;
    // Starts at a value that the dialog is not expected to pass, so a later 0 can come only from a
    // real call.
    int32_t preselected = -2;
    bool cancel = false;
    int32_t conversions = 0;
    bool realConversion = false; // the conversion itself, with a relay whose address is not set

    void MessageBox(const std::string& caption, const std::string& text) override {
        boxes.push_back(caption + ": " + text);
    }
    bool Confirm(const std::string&, const std::string&) override { return false; }
    int32_t ZobrazVolbu(const std::string& t, const std::vector<std::string>& i, const std::vector<std::string>& d,
                        int32_t index, bool showCancel) override {
        prompt = t, items = i, descriptions = d, preselected = index, cancel = showCancel;
        return choice;
    }
    // The return value tells only whether the conversion ran. How it ended stands in the .PRN
    // file, so a return of 0 together with ErrCode=-5 is still a failed import.
    int32_t OdpseudonymizujVFK(const std::string& fileName) override {
        ++conversions;
        if (launch != 0)
            return launch;
        if (realConversion) {
            TVfkOdpseudonymizace o(fileName);
            TVfkHttpRelay relay("");
            o.Start(&relay);
            return 0;
        }
        TTestDir::Read(fileName);
        std::ofstream(platform::ChangeFileExt(fileName, ".PRN"), std::ios::binary) << prn << "\r\n";
        std::ofstream(platform::ChangeFileExt(fileName, ".PRT"), std::ios::binary) << prt;
        return 0;
    }
};

// Opens its own read-only connection for each query, so counting does not write to a file whose
// bytes a test compares later. A query without a row gives -1, which no COUNT can return.
int64_t EntryCount(const std::string& db, const std::string& sql) {
    TDbConnection c(db, TDbConnection::TOpen::ReadOnly);
    platform::TDbStatement s = c.Prepare(sql);
    return s.Step() ? s.ColumnInt64(0) : -1;
}

struct TRun {
    bool ok = false;
    std::vector<std::string> err, stav, panels;
};

// An empty db leaves the database name to the import, which then writes it beside the input as
// .sqlite. The callback extra sees each progress text and may throw, which is how a failure in the
// middle of an import is injected.
TRun EntryRun(const std::string& vfk, int32_t mode = VfkNovaDb, const std::string& db = {}, int32_t kind = 0,
         const std::function<void(const std::string&)>& extra = nullptr) {
    TRun r;
    r.ok = CtiVfk(
        vfk, db,
        [&r, &extra](const std::string& s) {
            r.panels.push_back(s);
            if (extra)
                extra(s);
        },
        kind, mode, &r.err, &r.stav);
    return r;
}

// A file of one parcel. The defaults, &HOSOBDATA;0 together with &HZMENY;0, are the pair that
// brings up the dialog; a 1 in either line imports without a question. Both arguments are whole
// lines without their line end.
std::string SmallPseudo(const std::string& osobdata = "&HOSOBDATA;0", const std::string& zmeny = "&HZMENY;0") {
    return "&HVERZE;\"5.5\"\r\n&HSKUPINA;\"NEMO\";\"VLST\"\r\n" + zmeny + "\r\n" + osobdata +
           "\r\n&BPAR;ID N30\r\n&DPAR;1\r\n&K\r\n";
}

// Export_vse as the export of another area: every identifier of a row shifted by 10^12 (pseudonyms get a
// suffix); its code lists and its areas stand as they are.
std::string OtherExport(const std::string& vfk) {
    std::string out;
    // Set by a block definition and kept for the data rows under it; rows of a block that does not
    // begin with ID are copied unchanged.
    bool firstIsId = false;
    size_t p = 0;
    for (size_t e; (e = vfk.find("\r\n", p)) != std::string::npos; p = e + 2) {
        std::string l = vfk.substr(p, e - p);
        if (l.rfind("&B", 0) == 0) {
            const std::string block = l.substr(2, l.find(';') - 2);
            // Only an ID in the first place counts. In &BPAR;ID N30 the name has 3 characters and
            // ";ID " is found at 5 = 3 + 2; an ID in a later column is found further on and gives
            // false.
            firstIsId = l.find(";ID ") == block.size() + 2;
        } else if (l.rfind("&D", 0) == 0 && firstIsId) {
            const size_t s1 = l.find(';'), s2 = l.find(';', s1 + 1);
            const std::string id = l.substr(s1 + 1, s2 - s1 - 1);
            // Three forms: the pseudonym "P1" becomes "P1x" inside its quotes, an empty identifier
            // stays empty because std::stoll would throw on it, and 5 becomes 1000000000005.
            const std::string shifted = !id.empty() && id[0] == '"' ? id.substr(0, id.size() - 1) + "x\""
                                        : id.empty()                ? id
                                                                    : std::to_string(std::stoll(id) + 1000000000000LL);
            l = l.substr(0, s1 + 1) + shifted + l.substr(s2);
        }
        out += l + "\r\n";
    }
    return out;
}

// The error lines of the rows that a supplementary import left out, counted by block.
std::map<std::string, int32_t> RepeatedRows(const std::vector<std::string>& err) {
    // A block without a repeated row gets no entry, so at() throws for it and count() gives 0.
    std::map<std::string, int32_t> n;
    for (const std::string& l : err) {
        const size_t b = l.find(" BLOK=");
        if (b != std::string::npos && l.find(" - opakovaná věta vynechána") != std::string::npos)
            ++n[l.substr(b + 6, l.find(' ', b + 6) - b - 6)];
    }
    return n;
}

class VfkEntry : public ::testing::Test {
protected:
    TTestDir dir;
    TEntryUi ui;
    // The ports keep the address of ui. Assigning a new TEntryUi to it inside a test changes the
    // contents and not the address, so the port stays valid.
    void SetUp() override { VfkPorts().Ui = &ui; }
    void TearDown() override { ResetVfkPorts(); }
};

// Runs one table through the dialog answer 0. ErrCode is found whatever its case, -51 has a
// message of its own, and the other negative codes here are shown as err=N. The third case adds
// the problem line of the .PRT under the message, while the line "nic" of the fourth adds nothing.
// A failed outcome must leave no database.
TEST_F(VfkEntry, ConversionOutcomes) {
    struct Case {
        int32_t launch;
        std::string prn, prt;
        bool ok;
        std::string box;
    };
    const Case cases[] = {
        {0, "ErrCode=0", "", true, ""},
        {0, "errcode=-51", "", false,
         "Upozornění: Při pokusu o pseudonymizaci VFK nastal problém s autorizací přístupu k WSDP"},
        {0, "ErrCode=-16", "17.12.2026 10:00:00 začátek\r\n17.12.2026 10:00:01 ... <h2>Problem ...\r\n", false,
         "Upozornění: Při pokusu o pseudonymizaci VFK nastal problém, err=-16\n17.12.2026 10:00:01 ... <h2>Problem ..."},
        {0, "ErrCode=-5", "nic\r\n", false, "Upozornění: Při pokusu o pseudonymizaci VFK nastal problém, err=-5"},
        {3, "", "", false, "Upozornění: Nepodařilo se spustit převod pseudonymizovaného VFK, err=3"},
    };
    int n = 0;
    for (const Case& c : cases) {
        // A new file name for each case, so that the database of the successful first case cannot
        // be taken for one made by a later case.
        const std::string vfk = dir.Write("c" + std::to_string(n++) + ".vfk", SmallPseudo());
        ui = TEntryUi{};
        ui.choice = 0;
        ui.launch = c.launch;
        ui.prn = c.prn;
        ui.prt = c.prt;
        const TRun r = EntryRun(vfk);
        EXPECT_EQ(r.ok, c.ok) << c.prn;
        EXPECT_EQ(ui.conversions, 1);
        EXPECT_EQ(std::filesystem::exists(platform::ChangeFileExt(vfk, ".sqlite")), c.ok) << c.prn;
        EXPECT_EQ(ui.boxes, c.box.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.box});
    }
}

TEST_F(VfkEntry, ChoicesAndFilesWithoutPseudonyms) {
    for (int32_t choice : {2, -1}) {
        const std::string vfk = dir.Write("s" + std::to_string(choice + 1) + ".vfk", SmallPseudo());
        ui.choice = choice;
        EXPECT_FALSE(EntryRun(vfk).ok);
        EXPECT_FALSE(std::filesystem::exists(platform::ChangeFileExt(vfk, ".sqlite")));
    }
    EXPECT_EQ(ui.prompt, "Vstupní vfk soubor obsahuje psedonymizovaná data. Zvolte proto další postup");
    EXPECT_EQ(ui.items, (std::vector<std::string>{"Převést VFK", "VFK nepřevádět", "Zastavit import"}));
    EXPECT_EQ(ui.descriptions,
              (std::vector<std::string>{
                  "VFK soubor se před importem převede nahrazením psedonymizovaných dat funcí WSDP CtiOs",
                  "Provede se rovnou import psedonymizovaných dat", "Neprovede se import VFK"}));
    EXPECT_EQ(ui.preselected, 0);
    EXPECT_TRUE(ui.cancel);

    ui = TEntryUi{};
    // Would stop the import if a dialog were shown after all, so a true result already speaks for
    // a run without one.
    ui.choice = -1;
    EXPECT_TRUE(EntryRun(dir.Write("o.vfk", SmallPseudo("&HOSOBDATA;1"))).ok);
    EXPECT_TRUE(EntryRun(dir.Write("z.vfk", SmallPseudo("&HOSOBDATA;0", "&HZMENY;1"))).ok);
    EXPECT_TRUE(ui.prompt.empty()) << "no dialog";
}

// Permission bits do not hold back root, so the run goes through RunUnprivileged. Its conditions
// are joined into one bool, the one thing the call gives back here.
TEST_F(VfkEntry, UnwritableFolderKeepsOlderDatabase) {
    const std::string sub = dir.Dir("ro");
    const std::string vfk = dir.Write("ro/r.vfk", SmallPseudo("&HOSOBDATA;1"));
    const std::string older = dir.Write("ro/r.sqlite", "older");
    const bool ok = tarvo::test::RunUnprivileged(sub, [&] {
        ::chmod(sub.c_str(), 0555);
        // The folder has mode 0555 now: files can be read but none created, renamed or removed.
        // The mode returns to 0755 before the result is judged.
        const TRun r = EntryRun(vfk);
        ::chmod(sub.c_str(), 0755);
        // The cause stands in the error list.
        return !r.ok && ui.boxes == std::vector<std::string>{"Upozornění: Exception: "} &&
               r.err.size() == 3 &&
               r.err[2].rfind("Cannot create file \"" + platform::ChangeFileExt(vfk, ".sqlite") + "\".", 0) ==
                   0;
    });
    EXPECT_TRUE(ok);
    EXPECT_EQ(TTestDir::Read(older), "older");
}

TEST_F(VfkEntry, ResultFilesOfAnEarlierRunAreNotRead) {
    const std::string body = "&HVERZE;\"5.5\"\r\n&HSKUPINA;\"VLST\"\r\n&HZMENY;0\r\n&HOSOBDATA;0\r\n"
                             "&BOPSUB;ID T255;PRIJMENI T100\r\n&DOPSUB;\"P1\";\"\"\r\n&K\r\n";
    const std::string vfk = dir.Write("p.vfk", body);
    // A stale success. If the import read it, it would take the conversion as done and import the
    // pseudonymised owners; the run has to replace it with its own ErrCode=-15.
    dir.Write("p.PRN", "ErrCode=0\r\n");
    dir.Write("p.PRT", "earlier run\r\n");
    auto folders = std::make_unique<tarvo::test::TTestFolderProvider>();
    folders->Temp = dir.Dir("tmp");
    InitFolders(std::move(folders));
    VfkPorts().Account.WSDPUcet = [] { return std::string("uzivatel"); };
    VfkPorts().Account.WSDPHeslo = [] { return std::string("heslo"); };
    ui.choice = 0;
    ui.realConversion = true;
    EXPECT_FALSE(EntryRun(vfk).ok);
    EXPECT_EQ(TTestDir::Read(dir.Path + "/p.PRN"), "ErrCode=-15\r\n");
    EXPECT_EQ(TTestDir::Read(dir.Path + "/p.PRT").find("earlier run"), std::string::npos);
    EXPECT_EQ(ui.boxes, std::vector<std::string>{
                            "Upozornění: Při pokusu o pseudonymizaci VFK nastal problém, err=-15"});
    EXPECT_FALSE(std::filesystem::exists(dir.Path + "/p.sqlite")) << "the pseudonymised owners not imported";
    EXPECT_EQ(TTestDir::Read(vfk), body);
    // TearDown resets the ports but not the folders, so this has to be done here. The checks above
    // are EXPECT, which let the test run on to this line after a failure.
    ResetFolders();
}

// Owners with more than 15 columns; the first row continues on a second line.
std::string OwnersWithContinuation() {
    // The text is in ISO 8859-2 bytes, as the header says: \xED is í. The \xA4 at the end of the
    // first street line marks that the row continues on the next physical line.
    return "&HVERZE;\"5.5\"\r\n&HCODEPAGE;\"WE8ISO8859P2\"\r\n"
           "&BOPSUB;ID N30;OPSUB_TYPE T10;ICO N8;NAZEV T255;NAZEV_U T255;RODNE_CISLO T10;JMENO T100;JMENO_U "
           "T100;"
           "PRIJMENI T100;PRIJMENI_U T100;CISLO_DOMOVNI N4;CISLO_ORIENTACNI T4;NAZEV_ULICE T48;CAST_OBCE T48;"
           "OBEC T48;MESTSKA_CAST T48\r\n"
           "&DOPSUB;1;\"OFO\";;\"\";\"\";\"7001011234\";\"Karel\";\"KAREL\";\"Prvn\xED\";\"PRVN\xCD\";12;"
           "\"3\";\"Dlouh\xE1\xA4\r\n  ulice\";\"\";\"Obec\";\"\"\r\n"
           "&DOPSUB;2;\"OFO\";;\"\";\"\";\"8002023456\";\"Jana\";\"JANA\";\"Skute\xE8n\xE1\";"
           "\"SKUTE\xC8N\xC1\";7;\"\";\"Kr\xE1tk\xE1\";\"\";\"Obec\";\"\"\r\n&K\r\n";
}

// The scrambler takes names.txt and addresses.txt from beside the input and rewrites the input in
// place, keeping the old bytes as .vfkbck. The first run shows that the lists alone start nothing;
// the second differs only in the TestovaciData port.
TEST_F(VfkEntry, ScramblerOnlyBehindTheDeveloperSetting) {
    // One name and one address, so the replacement is known whichever entry is picked.
    dir.Write("names.txt", "Nov\xE1k Jan\r\n");
    dir.Write("addresses.txt", "Hlavn\xED\r\n");
    const std::string vfk = dir.Write("o.vfk", OwnersWithContinuation());
    ui.choice = -1;
    ASSERT_TRUE(EntryRun(vfk).ok);
    EXPECT_EQ(TTestDir::Read(vfk), OwnersWithContinuation()) << "names beside the file change nothing";
    EXPECT_FALSE(std::filesystem::exists(platform::ChangeFileExt(vfk, ".vfkbck")));

    VfkPorts().TestovaciData = [] { return true; };
    ASSERT_TRUE(EntryRun(vfk).ok);
    EXPECT_EQ(TTestDir::Read(platform::ChangeFileExt(vfk, ".vfkbck")), OwnersWithContinuation());
    const std::string out = TTestDir::Read(vfk);
    // Both owners, also the one after the continued row, lost their surnames and birth numbers.
    for (const char* real : {"Prvn\xED", "Skute\xE8n\xE1", "7001011234", "8002023456", "Dlouh"})
        EXPECT_EQ(out.find(real), std::string::npos) << real << "\n" << out;
    EXPECT_NE(out.find(";\"Nov\xE1k\";\"NOV\xC1K\";"), std::string::npos) << out;
    EXPECT_NE(out.find(";\"700101"), std::string::npos) << "the first six digits stay";
    EXPECT_NE(out.find(";\"800202"), std::string::npos);
}

TEST_F(VfkEntry, ScramblerAbandonsShortOwnerDefinition) {
    dir.Write("names.txt", "Novák Jan\r\n");
    dir.Write("addresses.txt", "Hlavní\r\n");
    const std::string body = "&HVERZE;\"5.5\"\r\n&BOPSUB;ID N30;ICO N8\r\n&DOPSUB;1;12345678\r\n&K\r\n";
    const std::string vfk = dir.Write("short.vfk", body);
    // The owner definition has two columns, too few for the scrambler. It gives up with false and
    // leaves neither a new file nor a backup behind.
    EXPECT_FALSE(ZamichejTestovaciData(vfk));
    EXPECT_EQ(TTestDir::Read(vfk), body);
    EXPECT_FALSE(std::filesystem::exists(platform::ChangeFileExt(vfk, ".new")));
    EXPECT_FALSE(std::filesystem::exists(platform::ChangeFileExt(vfk, ".vfkbck")));
}

class VfkEntryExportVse : public VfkEntry {
protected:
    std::string vfk;
    void SetUp() override {
        // The ports are set before the skip below, because TearDown runs for a skipped test too.
        VfkEntry::SetUp();
        vfk = tarvo::test::UnzipExportVse(dir.Path);
        if (vfk.empty())
            GTEST_SKIP() << "no outside test data";
    }
};

// Four imports into one database: a new one, the same file again, a shifted copy that fails in its
// third block, and the same copy complete. Each step counts on the rows left by the one before.
TEST_F(VfkEntryExportVse, ListsAndSupplementaryImport) {
    ui.choice = 1; // import the pseudonymised data as they stand
    const TRun r = EntryRun(vfk);
    ASSERT_TRUE(r.ok);
    ASSERT_EQ(r.stav.size(), 88u);
    EXPECT_EQ(r.stav[0], "Import NVF: " + vfk);
    EXPECT_EQ(r.stav[2], "Tabulka  Řadků");
    EXPECT_EQ(r.stav[3], "PAR    618");
    ASSERT_EQ(r.err.size(), 3u);
    EXPECT_EQ(r.err[0], "Import NVF: " + vfk);
    EXPECT_EQ(r.err[2], "CREATE UNIQUE INDEX \"PARG_ID\" ON \"PARG\" (\"ID\"); - varování");
    EXPECT_EQ(r.panels.back(), "Konec importu");
    // At most one progress call per 100 rows and two per block.
    EXPECT_LE(r.panels.size(), 101707u / 100 + 2 * 85 + 85 + 1);

    const std::string db = platform::ChangeFileExt(vfk, ".sqlite");
    // The same file again: every row that a unique index keys is there already and is named.
    const std::string same = dir.Path + "/same.vfk";
    std::filesystem::copy_file(vfk, same);
    const TRun again = EntryRun(same, VfkDoplnkova, db);
    EXPECT_TRUE(again.ok);
    const std::map<std::string, int32_t> repeated = RepeatedRows(again.err);
    EXPECT_EQ(repeated.at("PAR"), 618);
    EXPECT_EQ(repeated.at("DRUPOZ"), 11);
    EXPECT_EQ(repeated.at("KATUZE"), 3) << "the two areas of its parcels edit their rows";
    EXPECT_EQ(repeated.count("SBM"), 0u) << "no key";
    EXPECT_EQ(EntryCount(db, "SELECT COUNT(*) FROM PAR"), 618);
    EXPECT_EQ(EntryCount(db, "SELECT COUNT(*) FROM HLAVICKA"), 1);
    const std::string before = TTestDir::Read(db);

    // Another area's export, with the same code lists and areas.
    const std::string copy = dir.Write("other.vfk", OtherExport(TTestDir::Read(vfk)));

    // A failure in the third block leaves the database as it was.
    int32_t starts = 0;
    const TRun failed = EntryRun(copy, VfkDoplnkova, db, 0, [&starts](const std::string& s) {
        // A progress text that ends in " 0" counts as the start of a block. The counter stands
        // last in the condition, so it rises for such texts only, and the third one throws from
        // inside the import.
        if (s.size() > 2 && s.substr(s.size() - 2) == " 0" && ++starts == 3)
            throw std::runtime_error("injected");
    });
    EXPECT_FALSE(failed.ok);
    EXPECT_EQ(failed.err.back(), "injected");
    EXPECT_EQ(EntryCount(db, "SELECT COUNT(*) FROM PAR"), 618);
    // Stronger than the count before it: a change in another table would show here too.
    EXPECT_EQ(TTestDir::Read(db), before);

    const TRun second = EntryRun(copy, VfkDoplnkova, db);
    EXPECT_TRUE(second.ok);
    EXPECT_EQ(EntryCount(db, "SELECT COUNT(*) FROM PAR"), 1236);
    // No area is added: 3 rows are reported as repeated and the other 2 edit rows already there.
    EXPECT_EQ(EntryCount(db, "SELECT COUNT(*) FROM KATUZE"), 5);
    EXPECT_EQ(EntryCount(db, "SELECT COUNT(*) FROM DRUPOZ"), 11);
    EXPECT_EQ(EntryCount(db, "SELECT COUNT(*) FROM HLAVICKA"), 1);
    const std::map<std::string, int32_t> codeLists = RepeatedRows(second.err);
    EXPECT_EQ(codeLists.at("DRUPOZ"), 11);
    EXPECT_EQ(codeLists.at("KATUZE"), 3) << "the two areas of its parcels edit their rows";
    EXPECT_EQ(codeLists.count("PAR"), 0u);
    // Every index statement fails: the unique ones with their warning and the plain form after them.
    int32_t warnings = 0, plain = 0;
    for (const auto& l : second.err) {
        warnings += l.rfind("CREATE UNIQUE INDEX", 0) == 0 && l.find(" - varování") != std::string::npos;
        plain += l.rfind("CREATE INDEX", 0) == 0;
    }
    EXPECT_EQ(warnings, 65);
    // 65 plain forms that follow a failed unique index and 31 statements that were plain from the
    // start.
    EXPECT_EQ(plain, 96);
}

TEST_F(VfkEntryExportVse, Scrambler) {
    dir.Write("names.txt", "Novák Jan\r\nDvořák Petr\r\nZemědělské družstvo a.s.\r\nJan a Marie Malí\r\n");
    dir.Write("addresses.txt", "Hlavní\r\nNádražní\r\n");
    const std::string original = TTestDir::Read(vfk);
    ASSERT_TRUE(ZamichejTestovaciData(vfk));
    EXPECT_EQ(TTestDir::Read(platform::ChangeFileExt(vfk, ".vfkbck")), original);
    const std::string out = TTestDir::Read(vfk);
    // Lines outside the owners' rows are equal; every non-empty ICO of the owners changed.
    std::vector<std::string> a, b;
    for (const std::string* s : {&original, &out}) {
        auto& v = s == &original ? a : b;
        size_t p = 0;
        for (size_t e; (e = s->find("\r\n", p)) != std::string::npos; p = e + 2)
            v.push_back(s->substr(p, e - p));
    }
    ASSERT_EQ(a.size(), b.size());
    int32_t owners = 0, icoChanged = 0, icoShuffled = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i].rfind("&DOPSUB;", 0) != 0) {
            EXPECT_EQ(a[i].substr(0, 80), b[i].substr(0, 80)) << i;
            continue;
        }
        ++owners;
        // Cuts at every semicolon, quoted ones included, so an index is right only if no earlier
        // value holds one. The rest after the last semicolon is a field too.
        const auto split = [](const std::string& s) {
            std::vector<std::string> f;
            size_t p = 0;
            for (size_t e; (e = s.find(';', p)) != std::string::npos; p = e + 1)
                f.push_back(s.substr(p, e - p));
            f.push_back(s.substr(p));
            return f;
        };
        const auto fa = split(a[i]), fb = split(b[i]);
        const size_t ico = 13; // "&DOPSUB" is field 0, ICO the thirteenth column
        // A shuffle can change only a number of different digits.
        if (fa[ico].find_first_not_of(fa[ico].empty() ? ' ' : fa[ico][0]) != std::string::npos) {
            // Reached when some character differs from the first: 11111111 is passed over,
            // 12345678 is counted. An empty ICO is passed over as well.
            ++icoShuffled;
            EXPECT_NE(fa[ico], fb[ico]) << a[i];
            icoChanged += fa[ico] != fb[ico];
        }
        std::string sa = fa[ico], sb = fb[ico];
        std::sort(sa.begin(), sa.end());
        std::sort(sb.begin(), sb.end());
        EXPECT_EQ(sa, sb) << "the same digits";
        EXPECT_EQ(fa[1], fb[1]) << "the identifier stays";
    }
    EXPECT_EQ(owners, 141);
    // Guards against a loop that met no suitable number and so checked nothing.
    EXPECT_GT(icoShuffled, 20);
    EXPECT_EQ(icoChanged, icoShuffled);
}

} // namespace
