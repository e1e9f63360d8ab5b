#include "cadastre/vfk/VFKValid.h"

#include "cadastre/vfk/VFKOBJ.h"
#include "cadastre/vfk/VfkPorts.h"
#include "foundation/DSysUtil_Files.h"
#include "foundation/tests/TestFolders.h"
#include "platform/Path.h"
#include "MockRelay.h"
#include "VfkTestData.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <map>

using namespace tarvo;
using tarvo::test::ResultPage;
using tarvo::test::TTestDir;

namespace {

const char* const Heslo = "TajneHeslo-77x";

struct TScriptedUi : IVfkUi {
    bool confirm = true;
    int32_t confirms = 0;
    std::vector<std::string> boxes;
    void MessageBox(const std::string& caption, const std::string& text) override {
        boxes.push_back(caption + ": " + text);
    }
    bool Confirm(const std::string&, const std::string&) override {
        ++confirms;
        return confirm;
    }
    int32_t ZobrazVolbu(const std::string&, const std::vector<std::string>&, const std::vector<std::string>&, int32_t,
                        bool) override {
        return -1;
    }
    int32_t OdpseudonymizujVFK(const std::string&) override { return -1; }
};

// A small pseudonymised file: one owner with two shares, one other block.
std::string SmallVfk(const std::string& osobdata = "&HOSOBDATA;0", const std::string& zmeny = "&HZMENY;0") {
    return "&HVERZE;\"5.5\"\r\n&HCODEPAGE;\"WE8ISO8859P2\"\r\n&HSKUPINA;\"NEMO\";\"VLST\"\r\n" + zmeny + "\r\n" +
           osobdata + "\r\n&BOPSUB;ID T255;STAV_DAT N2;NAZEV T255\r\n&DOPSUB;\"AAA\";0;\"\"\r\n"
                      "&BVLA;ID N30;OPSUB_ID T255;PODIL N3\r\n&DVLA;1;\"AAA\";1\r\n&DVLA;2;\"AAA\";2\r\n"
                      "&BPAR;ID N30;T T10\r\n&DPAR;5;\"a\xA4\r\n  b\"\r\n&K\r\n";
}

class VfkValid : public ::testing::Test {
protected:
    TTestDir root;
    std::string cert, key;
    std::unique_ptr<tarvo::test::TMockRelay> relay;
    TScriptedUi ui;

    void SetUp() override {
        auto p = std::make_unique<tarvo::test::TTestFolderProvider>();
        p->Documents = root.Dir("docs");
        p->AppData = root.Dir("appdata");
        p->Config = root.Dir("config");
        p->Temp = root.Dir("tmp");
        InitFolders(std::move(p));
        cert = root.Path + "/cert.pem";
        key = root.Path + "/key.pem";
        ASSERT_TRUE(tarvo::test::MakeTestCertificate(cert, key));
        relay = std::make_unique<tarvo::test::TMockRelay>(cert, key);
        VfkPorts().Account.WSDPUcet = [] { return std::string("uzivatel"); };
        VfkPorts().Account.WSDPHeslo = [] { return std::string(Heslo); };
        VfkPorts().Ui = &ui;
        VfkContext().Reset();
    }
    void TearDown() override {
        relay.reset();
        ResetVfkPorts();
        VfkContext().Reset();
        // No trace of the password anywhere, no work file left in the private folder.
        for (const auto& e : std::filesystem::recursive_directory_iterator(root.Path)) {
            if (!e.is_regular_file())
                continue;
            EXPECT_EQ(TTestDir::Read(e.path()).find(Heslo), std::string::npos) << e.path();
            EXPECT_NE(e.path().parent_path().string(), FilesCtx().TempDir.substr(0, FilesCtx().TempDir.size() - 1)) << e.path();
        }
        ResetFolders();
    }

    TVfkOdpseudonymizace Convert(const std::string& vfk, const std::string& url = {}) {
        TVfkOdpseudonymizace o(vfk);
        platform::THttpOptions opt;
        opt.CaFile = cert;
        opt.TimeoutSec = 30;
        TVfkHttpRelay r(url.empty() ? relay->Url() : url, opt);
        o.Start(&r);
        return o;
    }
    std::string Protocol(const TVfkOdpseudonymizace& o) {
        std::string s;
        for (const auto& l : o.Memo1)
            s += l + "\n";
        return s;
    }
};

// Answers every identifier with a real one and a row, except those the test marks.
std::string AnswerAll(const std::vector<std::string>& ids, std::map<std::string, int64_t>& real,
                      const std::function<bool(const std::string&)>& expired) {
    std::vector<std::string> lines;
    for (size_t i = 0; i < ids.size(); ++i) {
        if (expired(ids[i])) {
            lines.push_back(std::to_string(i) + "|" + ids[i] + "|EXPIROVANY_IDENTIFIKATOR");
            continue;
        }
        const int64_t n = real.emplace(ids[i], 5000000 + static_cast<int64_t>(real.size())).first->second;
        lines.push_back(std::to_string(i) + "|" + ids[i] + "|" + std::to_string(n) + ";0;\"Nov\xC3\xA1k\"");
    }
    return ResultPage(lines);
}

TEST_F(VfkValid, ExportVse) {
    const std::string vfk = tarvo::test::UnzipExportVse(root.Dir("data"));
    if (vfk.empty())
        GTEST_SKIP() << "no outside test data";
    const std::string input = TTestDir::Read(vfk);
    std::map<std::string, int64_t> real;
    std::set<std::string> expired;
    int32_t n = 0;
    relay->Answer = [&](const std::vector<std::string>& ids) {
        return AnswerAll(ids, real, [&](const std::string& id) {
            if (++n % 40 != 0)
                return false;
            expired.insert(id);
            return true;
        });
    };
    TVfkOdpseudonymizace o = Convert(vfk);
    ASSERT_EQ(o.errcode, 0) << Protocol(o);
    EXPECT_EQ(ui.confirms, 1);
    ASSERT_EQ(relay->Bodies.size(), 3u);
    size_t sizes[3];
    for (size_t i = 0; i < 3; ++i) {
        const auto f = tarvo::test::FormFields(relay->Bodies[i]);
        ASSERT_EQ(f.size(), 5u);
        EXPECT_EQ(f[0].first, "POSIdents");
        EXPECT_EQ(f[1], (std::pair<std::string, std::string>{"Sluzba", "CtiOs"}));
        EXPECT_EQ(f[2], (std::pair<std::string, std::string>{"Funkce", "ctios"}));
        EXPECT_EQ(f[3], (std::pair<std::string, std::string>{"WSDP_UserName", "uzivatel"}));
        EXPECT_EQ(f[4], (std::pair<std::string, std::string>{"WSDP_Password", Heslo}));
        sizes[i] = static_cast<size_t>(std::count(f[0].second.begin(), f[0].second.end(), ',') + 1);
    }
    EXPECT_EQ(sizes[0], 100u);
    EXPECT_EQ(sizes[1], 100u);
    EXPECT_EQ(sizes[2], 7u);
    const std::string prot = Protocol(o);
    EXPECT_NE(prot.find("obsahuje 2240 řádků, velikost"), std::string::npos) << prot;
    EXPECT_NE(prot.find("obsahuje 207 řádků, velikost"), std::string::npos) << prot;
    EXPECT_EQ(TTestDir::Read(platform::ChangeFileExt(vfk, ".vfkbck")), input);
    EXPECT_EQ(TTestDir::Read(platform::ChangeFileExt(vfk, ".PRN")), "ErrCode=0\r\n");
    EXPECT_FALSE(std::filesystem::exists(platform::ChangeFileExt(vfk, ".new")));

    const std::string out = TTestDir::Read(vfk);
    EXPECT_NE(out.find("\r\n&HOSOBDATA;1\r\n"), std::string::npos);
    EXPECT_EQ(out.find("\r\n&HOSOBDATA;0\r\n"), std::string::npos);
    for (const char* def : {"&BOPSUB;ID N30;", ";ID_JE_1_PARTNER_BSM N30;", ";ID_JE_2_PARTNER_BSM N30;",
                            ";ID_ZDROJ N30;", ";ID_NADRIZENE_PO N30", "&BVLA;", ";OPSUB_ID N30"})
        EXPECT_NE(out.find(def), std::string::npos) << def;
    size_t marks = 0;
    for (size_t p = 0; (p = out.find("\xA4\r\n", p)) != std::string::npos; ++p)
        ++marks;
    EXPECT_EQ(marks, 22u);

    // The output read back: the input's rows less the dropped owners; no reference to them.
    TVFKObj a, b;
    a.InitOpenOld(platform::ChangeFileExt(vfk, ".vfkbck"));
    b.InitOpenOld(vfk);
    std::map<std::string, int32_t> rowsA, rowsB;
    std::vector<std::string> listinA, listinB;
    int32_t expiredRefs = 0;
    const auto walk = [&](TVFKObj& v, std::map<std::string, int32_t>& rows, std::vector<std::string>& listin) {
        int32_t r;
        while ((r = v.OpenOld()) == -2 || r == 8)
            if (r == -2)
                v.StartBlok();
        while (v.StartBlok()) {
            const std::string name(v.Blk.Kod.Get());
            while (v.GetBlokLine()) {
                ++rows[name];
                while (v.NextStrPol()) {
                    if (name == "LISTIN")
                        listin.push_back(v.WPol);
                    if (&v == &b && expired.count(v.WPol))
                        ++expiredRefs;
                }
            }
        }
    };
    walk(a, rowsA, listinA);
    walk(b, rowsB, listinB);
    int32_t droppedOwners = 0;
    for (const auto& id : expired)
        droppedOwners += input.find("&DOPSUB;\"" + id + "\"") != std::string::npos;
    EXPECT_GT(droppedOwners, 0);
    rowsA["OPSUB"] -= droppedOwners;
    EXPECT_EQ(rowsA, rowsB);
    EXPECT_EQ(listinA, listinB);
    EXPECT_EQ(expiredRefs, 0);
}

TEST_F(VfkValid, SmallFileAnswersAndMarks) {
    const std::string vfk = root.Write("data/s.vfk", SmallVfk());
    relay->Answer = [](const std::vector<std::string>& ids) {
        return ResultPage({"0|" + ids[0] + "|77;0;\"Jan \"Honza\" Nov\xC3\xA1k\xC2\xA4konec\""});
    };
    TVfkOdpseudonymizace o = Convert(vfk);
    ASSERT_EQ(o.errcode, 0) << Protocol(o);
    ASSERT_EQ(relay->Bodies.size(), 1u);
    EXPECT_EQ(tarvo::test::FormFields(relay->Bodies[0])[0].second, "AAA") << "sent once";
    EXPECT_EQ(TTestDir::Read(vfk), "&HVERZE;\"5.5\"\r\n&HCODEPAGE;\"WE8ISO8859P2\"\r\n&HSKUPINA;\"NEMO\";\"VLST\"\r\n"
                                   "&HZMENY;0\r\n&HOSOBDATA;1\r\n&BOPSUB;ID N30;STAV_DAT N2;NAZEV T255\r\n"
                                   "&DOPSUB;77;0;\"Jan 'Honza' Nov\xE1k\xA4\r\nkonec\"\r\n"
                                   "&BVLA;ID N30;OPSUB_ID N30;PODIL N3\r\n&DVLA;1;77;1\r\n&DVLA;2;77;2\r\n"
                                   "&BPAR;ID N30;T T10\r\n&DPAR;5;\"a\xA4\r\nb\"\r\n&K\r\n");
}

TEST_F(VfkValid, FailuresLeaveTheInput) {
    struct Case {
        const char* name;
        std::function<std::string(const std::vector<std::string>&)> answer;
        int32_t code;
        const char* protocol;
    };
    const Case cases[] = {
        {"no result", [](const auto&) { return std::string("<html>nic</html>"); }, -5,
         "Nečekaná odpověď serveru 127.0.0.1"},
        {"problem", [](const auto&) { return std::string("<h2>Problem s pristupem</h2>"); }, -16, "Problem s pristupem"},
        {"wrong echo", [](const auto&) { return ResultPage({"0|BBB|1;0;\"x\""}); }, -7, "Nesouhlasi POP_SUB_ID"},
        {"no bar", [](const auto&) { return ResultPage({"nesmysl"}); }, -6, "Nestandardni situace s1=nesmysl"},
        {"non-numeric",
         [](const auto&) {
             std::vector<std::string> l(11, "x|AAA|1;0");
             return ResultPage(l);
         },
         -8, "Nenumericky udaj v poradovem cisle vety v bafru"},
        {"beyond the batch", [](const auto&) { return ResultPage({"5|AAA|1;0"}); }, -7, "Nesouhlasi POP_SUB_ID"},
    };
    for (const Case& c : cases) {
        const std::string vfk = root.Write(std::string("data/") + c.name + ".vfk", SmallVfk());
        relay->Answer = c.answer;
        TVfkOdpseudonymizace o = Convert(vfk);
        EXPECT_EQ(o.errcode, c.code) << c.name;
        EXPECT_NE(Protocol(o).find(c.protocol), std::string::npos) << c.name << "\n" << Protocol(o);
        EXPECT_NE(Protocol(o).find("Převod souboru pro chybu nedokončen"), std::string::npos);
        EXPECT_EQ(TTestDir::Read(vfk), SmallVfk()) << c.name;
        EXPECT_FALSE(std::filesystem::exists(platform::ChangeFileExt(vfk, ".new"))) << c.name;
        EXPECT_EQ(TTestDir::Read(platform::ChangeFileExt(vfk, ".PRN")), "ErrCode=" + std::to_string(c.code) + "\r\n");
    }
}

TEST_F(VfkValid, NothingSent) {
    const std::string vfk = root.Write("data/a.vfk", SmallVfk());
    struct Case {
        std::string url;
        bool confirm;
        const char* protocol;
    };
    const Case cases[] = {
        {"", true, "není nastavena"},
        {"http://127.0.0.1:1", true, "nezačíná https://"},
        {"", false, "nebylo potvrzeno"},
    };
    for (const Case& c : cases) {
        ui.confirm = c.confirm;
        VfkContext().Reset();
        TVfkOdpseudonymizace o(vfk);
        TVfkHttpRelay r(c.url.empty() && !c.confirm ? relay->Url() : c.url);
        o.Start(&r);
        EXPECT_EQ(o.errcode, -15) << c.protocol;
        EXPECT_NE(Protocol(o).find(c.protocol), std::string::npos) << Protocol(o);
        EXPECT_EQ(TTestDir::Read(vfk), SmallVfk());
        EXPECT_EQ(TTestDir::Read(platform::ChangeFileExt(vfk, ".PRN")), "ErrCode=-15\r\n")
            << "written by this run";
    }
    EXPECT_TRUE(relay->Bodies.empty());

    // A closed port: the request fails.
    ui.confirm = true;
    TVfkOdpseudonymizace refused = Convert(vfk, "https://127.0.0.1:1");
    EXPECT_EQ(refused.errcode, -15);
    EXPECT_EQ(TTestDir::Read(vfk), SmallVfk());
}

TEST_F(VfkValid, RedirectIsNotFollowed) {
    tarvo::test::TMockRelay elsewhere(cert, key);
    relay->RedirectTo = elsewhere.Url();
    const std::string vfk = root.Write("data/r.vfk", SmallVfk());
    TVfkOdpseudonymizace o = Convert(vfk);
    EXPECT_EQ(o.errcode, -15);
    EXPECT_NE(Protocol(o).find("přesměrování"), std::string::npos) << Protocol(o);
    EXPECT_EQ(relay->Bodies.size(), 1u);
    EXPECT_TRUE(elsewhere.Bodies.empty()) << "the password went to another port";
    EXPECT_EQ(TTestDir::Read(vfk), SmallVfk());
}

TEST_F(VfkValid, AnswersEchoingThePasswordAreScrubbed) {
    const std::string heslo = "Tajn\xE9 heslo&77"; // 8-bit, as the settings give it
    VfkPorts().Account.WSDPHeslo = [heslo] { return heslo; };
    const std::string encoded = platform::HttpEncode(heslo);
    ASSERT_EQ(encoded, "Tajn%E9%20heslo%2677");
    const std::vector<std::string> echoes = {"Tajné heslo&77", "Tajn%E9%20heslo%2677", "Tajn%e9%20heslo%2677",
                                             "Tajn%E9+heslo%2677"};
    struct Case {
        const char* name;
        std::function<std::string(const std::string&)> answer;
        int32_t code;
    };
    const Case cases[] = {
        {"no result", [](const std::string& e) { return "<html>" + e + "</html>"; }, -5},
        {"problem", [](const std::string& e) { return "<h2>Problem " + e + "</h2>"; }, -16},
        {"no bar", [](const std::string& e) { return ResultPage({e}); }, -6},
    };
    for (const Case& c : cases)
        for (const std::string& echo : echoes) {
            // The relay answers in UTF-8.
            const std::string vfk = root.Write(std::string("data/") + c.name + ".vfk", SmallVfk());
            relay->Answer = [&](const std::vector<std::string>&) { return c.answer(echo); };
            TVfkOdpseudonymizace o = Convert(vfk);
            EXPECT_EQ(o.errcode, c.code) << c.name;
            const std::string prt = TTestDir::Read(platform::ChangeFileExt(vfk, ".PRT"));
            EXPECT_NE(prt.find("*****"), std::string::npos) << c.name << " " << echo << "\n" << prt;
            for (const std::string& form : echoes)
                EXPECT_EQ(prt.find(form.substr(5)), std::string::npos) << c.name << " " << echo << "\n"
                                                                       << prt;
            EXPECT_EQ(prt.find("heslo&77"), std::string::npos);
            EXPECT_EQ(Protocol(o).find("heslo&77"), std::string::npos);
            EXPECT_EQ(tarvo::test::ModeOf(platform::ChangeFileExt(vfk, ".PRT")), 0600u);
        }
}

TEST_F(VfkValid, StartCodes) {
    const std::string changes = root.Write("data/z.vfk", SmallVfk("&HOSOBDATA;0", "&HZMENY;1"));
    EXPECT_EQ(Convert(changes).errcode, -22);
    const std::string personal = root.Write("data/p.vfk", SmallVfk("&HOSOBDATA;1"));
    EXPECT_EQ(Convert(personal).errcode, -22);
    EXPECT_EQ(Convert(root.Path + "/data/missing.vfk").errcode, -21);
    EXPECT_EQ(ui.boxes, (std::vector<std::string>{
                            "Upozornění: Vstupní soubor nevyžaduje odpseudonymizaci, obsahuje osobní data",
                            "Upozornění: Vstupní soubor nevyžaduje odpseudonymizaci, obsahuje osobní data",
                            "Upozornění: Vstupní soubor neexistuje"}));
    EXPECT_TRUE(relay->Bodies.empty());

    // Closing the window before the end.
    const std::string vfk = root.Write("data/c.vfk", SmallVfk());
    std::map<std::string, int64_t> real;
    relay->Answer = [&real](const std::vector<std::string>& ids) {
        return AnswerAll(ids, real, [](const std::string&) { return false; });
    };
    TVfkOdpseudonymizace o(vfk);
    platform::THttpOptions opt;
    opt.CaFile = cert;
    TVfkHttpRelay r(relay->Url(), opt);
    o.OnPump = [&o] { o.Zavri(); };
    o.Start(&r);
    EXPECT_EQ(TTestDir::Read(platform::ChangeFileExt(vfk, ".PRN")), "ErrCode=-20\r\n");
    EXPECT_EQ(TTestDir::Read(vfk), SmallVfk());

    // Without an account nothing starts.
    VfkPorts().Account.WSDPHeslo = [] { return std::string(); };
    TVfkOdpseudonymizace none(vfk);
    EXPECT_FALSE(none.Start(&r));
    none.Zavri();
    EXPECT_EQ(none.errcode, -20);
}

TEST_F(VfkValid, BatchesAndCopiedHeader) {
    std::string body = "&HVERZE;\"5.5\"\r\n&HSKUPINA;\"VLST\"\r\n&HZMENY;0\r\n&HOSOBDATA;0\r\n"
                       "&BOPSUB;ID T255;STAV_DAT N2\r\n";
    for (int i = 0; i < 250; ++i)
        body += "&DOPSUB;\"P" + std::to_string(i) + "\";0\r\n";
    const std::string vfk = root.Write("data/b.vfk", body + "&HOSOBDATA; 0\r\n&K\r\n");
    std::map<std::string, int64_t> real;
    relay->Answer = [&real](const std::vector<std::string>& ids) {
        return AnswerAll(ids, real, [](const std::string&) { return false; });
    };
    TVfkOdpseudonymizace o = Convert(vfk);
    ASSERT_EQ(o.errcode, 0) << Protocol(o);
    ASSERT_EQ(relay->Bodies.size(), 3u);
    const auto count = [](const std::string& b) {
        const std::string ids = tarvo::test::FormFields(b)[0].second;
        return std::count(ids.begin(), ids.end(), ',') + 1;
    };
    EXPECT_EQ(count(relay->Bodies[0]), 100);
    EXPECT_EQ(count(relay->Bodies[1]), 100);
    EXPECT_EQ(count(relay->Bodies[2]), 50);
    const std::string out = TTestDir::Read(vfk);
    EXPECT_NE(out.find("\r\n&HOSOBDATA; 0\r\n"), std::string::npos) << "copied as it stands";
    EXPECT_NE(out.find("\r\n&HOSOBDATA;1\r\n"), std::string::npos);
}

TEST(VfkQuoteRepair, Table) {
    struct Case {
        const char* in;
        const char* out;
    };
    const Case cases[] = {
        {"1;\"Jan \"Honza\" Novak\";2", "1;\"Jan 'Honza' Novak\";2"},
        {"1;\"\";2", "1;\"\";2"},
        {"1;\"a\"\"b\";2", "1;\"a\"\"b\";2"},
        {"1;ab\"c;2", "1;ab'c;2"},
        {"\"\"x\";1", "\"'x\";1"},
        {"\"\"\"x\"\"\";1", "\"\"\"x\"\"\";1"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(OpravUvozovky(c.in), c.out) << c.in;
}

} // namespace
