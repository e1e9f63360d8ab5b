/*
 * Checks the code lists of land kinds, land uses and their allowed pairs, with the names, menus
 * and result codes TDmLyx derives from them. Lists reach it through a locator, a function that
 * turns a file name into a path or into empty text when there is no such file. One locator looks
 * in the shipped folder, the other in a temporary folder that TLists fills with short tables made
 * for the edge cases. An instance reads its lists once, so a test that needs other lists builds a
 * new TDmLyx and loads it before asking anything.
 */
#include "cadastre/register/LyxDm.h"

#include "foundation/SIGLIB_CodePage.h"
#include "platform/Exception.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

namespace tarvo {
namespace {

namespace fs = std::filesystem;
using TFiles = std::map<std::string, std::string>;

// Locator for the shipped lists. Empty text means that the file does not exist, the same answer
// the locator of TLists gives.
std::string Shipped(const std::string& name) {
    const std::string f = std::string(TARVO_VFKCISEL) + "/" + name;
    return fs::exists(f) ? f : std::string();
}

// Code-list files of the test's own, written into a fresh folder.
class TLists {
public:
    // The folder is named after the running test, so a TLists has to be built inside one. Two of
    // them in the same test share the folder: the later one wipes it and puts its own files there.
    // Binary mode writes the text unchanged, with its line ends and encoding bytes.
    explicit TLists(const std::map<std::string, std::string>& files) {
        FDir = fs::temp_directory_path() / ("lyxdm-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                            "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(FDir);
        fs::create_directories(FDir);
        for (const auto& [name, text] : files)
            std::ofstream(FDir / name, std::ios::binary) << text;
    }
    ~TLists() { fs::remove_all(FDir); }
    TLyxLocate Locate() const {
        // The path is copied into the function, so the locator can be called after its TLists is
        // gone; it then finds no file and gives empty text.
        return [dir = FDir](const std::string& name) {
            return fs::exists(dir / name) ? (dir / name).string() : std::string();
        };
    }

private:
    fs::path FDir;
};

// Each row stands for one case: 7 is valid but has no pair below, 8 ended in 2000, 12 has a
// one-digit date and an obligatory use, and 14 has no TYPPPD code.
const char* const Kinds = "KOD;NAZEV;ZEM;OD;DO;ZKRATKA;TYPPPD;STAV;OCHR;POVINNY\r\n"
                          "7;trvalý travní porost;a;01.01.1993;;travní p.;306;n;;\r\n"
                          "8;trvalý travní porost;a;01.01.1993;01.09.2000;travní p.;307;n;;\r\n"
                          "12;povinná;n;1.1.1993;;pov.;0;n;;a\r\n"
                          "14;ostatní plocha;n;01.01.1993;;ostat.pl.;;n;;\r\n";
// Comma-separated, and its first line holds data that must not be read.
const char* const Uses = "1,prvni radek,01.01.1993,,301,prvni\r\n"
                         "2,pole,01.01.1993,,301,pole\r\n"
                         "23,manipulační plocha,01.01.1993,,,manipul. pl.\r\n";
// Each line allows one use for one kind. The pair 14;1 names a use that stands in the first line
// of Uses, which is skipped as a header, so that use is unknown although its pair exists.
const char* const Pairs = "K;U\r\n8;2\r\n12;23\r\n14;23\r\n14;1\r\n";

TEST(DmLyx, ShippedListsAnswerTheCadastralNames) {
    TDmLyx lyx;
    lyx.NactiCislnikyVFK(Shipped);
    EXPECT_EQ(lyx.DruPoz_Nazev(13), "zastavěná plocha a nádvoří");
    EXPECT_EQ(lyx.DruPoz_Zkr(14), "ostat.pl.");
    EXPECT_EQ(lyx.DruPoz_Nazev(0), "");
    EXPECT_EQ(lyx.DruPoz_Nazev(99), "");
    EXPECT_EQ(lyx.DruPoz_Kod("ZASTAVĚNÁ PLOCHA A NÁDVOŘÍ"), 13);
    EXPECT_EQ(lyx.TestPOZEMEK_VYUZITI(13, 0), 1);
    // Use 255 gets the same answer as use 0, no use given.
    EXPECT_EQ(lyx.TestPOZEMEK_VYUZITI(13, 255), 1);
    EXPECT_EQ(lyx.TestPOZEMEK_VYUZITI(1, 0), -1);
    // The call writes its second code here; starting at -5 shows that the 0 was really set.
    int32_t second = -5;
    EXPECT_EQ(lyx.DruPozZpVyPo_TYPPPD(7, 0, second), 306);
    EXPECT_EQ(second, 0);
    EXPECT_EQ(lyx.DruPozZpVyPo_Kultura(7, 0), 7);

    const std::vector<std::string>& list = lyx.TYPPPD_LIST();
    // A sorted list: the fixed entries and the codes of the two lists, each once.
    EXPECT_TRUE(std::is_sorted(list.begin(), list.end()));
    for (const char* fixed : {"301", "402", "403", "404 SPI", "405 SPI"})
        EXPECT_EQ(std::count(list.begin(), list.end(), fixed), 1) << fixed;
    EXPECT_EQ(std::count(list.begin(), list.end(), "0"), 0);
    EXPECT_EQ(std::count(list.begin(), list.end(), "306"), 1);

    const std::vector<TLyxMenuItem>& menu = lyx.PopDruPozVyuz();
    std::vector<std::string> tops;
    for (const TLyxMenuItem& m : menu)
        tops.push_back(m.Name);
    EXPECT_EQ(tops, (std::vector<std::string>{"pozvyu11", "pozvyu13", "pozvyu14", "pozvyu_del"}));
    ASSERT_FALSE(menu[1].Items.empty());
    EXPECT_EQ(menu[1].Caption, "zast. pl.");
    EXPECT_EQ(menu[1].Items[0].Name, "pozvyu13000");
    EXPECT_EQ(menu[1].Items[0].Caption, "zast. pl.");
    // An item's tag is kind × 1000 + use, so kind 13 without a use gives 13000, and the name
    // carries the same digits. The closing delete item has -1, which no such pair can give.
    EXPECT_EQ(menu[1].Items[0].Tag, 13000);
    EXPECT_EQ(menu.back().Caption, "Vymazat");
    EXPECT_EQ(menu.back().Tag, -1);
    EXPECT_EQ(lyx.PopTypBudVyuz().back().Name, "budvyu_del");

    // A pair's text goes both ways.
    const std::string kec = lyx.POZEMEK_VYUZITI_Kec(14, 26);
    // The text has to lead back to the same pair, since it is all that Kec_POZEMEK_VYUZITI gets:
    // 14 × 1000 + 26 = 14026.
    ASSERT_NE(kec, "");
    int32_t k = 0, u = 0;
    ASSERT_TRUE(lyx.Kec_POZEMEK_VYUZITI(kec, k, u));
    EXPECT_EQ(k * 1000 + u, 14026);

    // Element types, ordered by code.
    TVfkTYPPPDrecN key;
    key.kod = 21900;
    ASSERT_TRUE(lyx.VfkTYPPPD().FindTypPPD(key, true));
    EXPECT_TRUE(key.Polohopis);
    EXPECT_EQ(key.typ_prvku, 1);
    key.kod = 21930; // its validity ended
    EXPECT_FALSE(lyx.VfkTYPPPD().FindTypPPD(key, true));
    EXPECT_EQ(key.typ_prvku, 1);
    EXPECT_TRUE(lyx.Test_T_PRV_DOTAZ(219, 2, false));
    // The question gives 219 and the record found has code 21900, that is 219 × 100. The match is
    // left in rTYPPPDN, so it has to be read before the next question.
    EXPECT_EQ(lyx.rTYPPPDN.kod, 21900);
    EXPECT_FALSE(lyx.Test_T_PRV_DOTAZ(219, 3, false));
}

TEST(DmLyx, BuiltListsGiveTheEdgeCases) {
    TLists files(TFiles{{"SC_D_POZEMKU.csv", Kinds}, {"SC_ZP_VYUZITI_POZ.csv", Uses}, {"SC_POZEMEK_VYUZITI.csv", Pairs}});
    TDmLyx lyx;
    lyx.NactiCislnikyVFK(files.Locate());
    EXPECT_EQ(lyx.ZPVYPO_Nazev(1), "") << "the first line is a header even with ','";
    EXPECT_EQ(lyx.ZPVYPO_Nazev(2), "pole");
    EXPECT_EQ(lyx.ZPVYPO_Zkr(23), "manipul. pl.");
    EXPECT_EQ(lyx.DruPoz_Nazev(12), "povinná") << "a one-digit date is a date";
    // A use that must be given, one that is not allowed, a use missing from the use list.
    EXPECT_EQ(lyx.TestPOZEMEK_VYUZITI(12, 0), -3);
    // A positive answer means the pair is allowed and a negative one tells why it is not: -3 for a
    // missing obligatory use, -2 for a use that does not go with the kind.
    EXPECT_EQ(lyx.TestPOZEMEK_VYUZITI(12, 23), 2);
    EXPECT_EQ(lyx.TestPOZEMEK_VYUZITI(14, 2), -2);
    EXPECT_EQ(lyx.TestPOZEMEK_VYUZITI(14, 1), -2);
    // The text is the kind's short name, a backslash and the use's short name. Use 1 has no name
    // here, so the text ends with the backslash.
    EXPECT_EQ(lyx.POZEMEK_VYUZITI_Kec(14, 1), "ostat.pl.\\");
    EXPECT_EQ(lyx.POZEMEK_VYUZITI_Kec(12, 0), "") << "no kind-only row where a use is obligatory";
    // TYPPPD 307 and 301 give no land kind of the older register.
    EXPECT_EQ(lyx.DruPozZpVyPo_Kultura(8, 2), 0);
    int32_t second = 0;
    // The first code comes from the kind and the second from the use: kind 8 has 307 in Kinds and
    // use 2 has 301 in Uses.
    EXPECT_EQ(lyx.DruPozZpVyPo_TYPPPD(8, 2, second), 307);
    EXPECT_EQ(second, 301);
    // The ended kind 8 keeps its pairs but has no menu item.
    EXPECT_EQ(lyx.POZEMEK_VYUZITI_Kec(8, 2), "travní p.\\pole");
    std::vector<std::string> tops;
    for (const TLyxMenuItem& m : lyx.PopDruPozVyuz())
        tops.push_back(m.Name);
    // Kind 7 is missing because it has no pair, and kind 8 because its validity ended.
    EXPECT_EQ(tops, (std::vector<std::string>{"pozvyu12", "pozvyu14", "pozvyu_del"}));
    // No element types: kind 1 with 1029 only when it is being removed.
    EXPECT_TRUE(lyx.Test_T_PRV_DOTAZ(1029, 1, true));
    EXPECT_FALSE(lyx.Test_T_PRV_DOTAZ(1029, 1, false));
}

TEST(DmLyx, WithoutPairsTheListsAreMissing) {
    TLists files(TFiles{{"SC_D_POZEMKU.csv", Kinds}});
    TDmLyx lyx;
    EXPECT_TRUE(lyx.NeniPOZEMEK_VYUZITI());
    lyx.NactiCislnikyVFK(files.Locate());
    // This tells that reading was attempted, not that the lists are complete; NeniPOZEMEK_VYUZITI
    // is still true because the pairs were not found.
    EXPECT_TRUE(lyx.CetlCislnikyVFK());
    EXPECT_TRUE(lyx.NeniPOZEMEK_VYUZITI());
    // Without pairs no answer on a kind and use is possible, so the test gives -99, apart from the
    // negative codes for a refused pair. The TYPPPD look-up raises an exception instead.
    EXPECT_EQ(lyx.TestPOZEMEK_VYUZITI(7, 0), -99);
    int32_t second = 0;
    try {
        lyx.DruPozZpVyPo_TYPPPD(7, 0, second);
        ADD_FAILURE() << "no error";
    } catch (const platform::Exception& e) {
        EXPECT_STREQ(e.what(), "Nenalezeny číselníky ISKN");
    }
    EXPECT_TRUE(lyx.PopDruPozVyuz().empty());
    // The names come from the kinds file alone, so they work without the pairs.
    EXPECT_EQ(lyx.DruPoz_Nazev(7), "trvalý travní porost");
    // The lists are read once: a file that appears later is not read.
    TLists more(TFiles{{"SC_D_POZEMKU.csv", Kinds}, {"SC_POZEMEK_VYUZITI.csv", Pairs}});
    lyx.NactiCislnikyVFK(more.Locate());
    EXPECT_EQ(lyx.TestPOZEMEK_VYUZITI(7, 0), -99);
}

TEST(DmLyx, TheEncodingsOfTheListsGiveTheSameNames) {
    const std::string utf8 = Kinds;
    const std::string cp1250 = Utf8ToCodePageEx(TCodePage::Cp1250, utf8, '?');
    // If the conversion left the text as it was, the third round would just repeat the second and
    // prove nothing about Cp1250.
    ASSERT_NE(cp1250, utf8);
    // The same list comes as UTF-8 with a byte order mark, as plain UTF-8 and as Cp1250. The names
    // come out as UTF-8 each time, and searching by an accented name works too.
    for (const std::string& text : {"\xEF\xBB\xBF" + utf8, utf8, cp1250}) {
        TLists files(TFiles{{"SC_D_POZEMKU.csv", text}, {"SC_POZEMEK_VYUZITI.csv", Pairs}});
        TDmLyx lyx;
        lyx.NactiCislnikyVFK(files.Locate());
        EXPECT_EQ(lyx.DruPoz_Nazev(7), "trvalý travní porost");
        EXPECT_EQ(lyx.DruPoz_Zkr(8), "travní p.");
        EXPECT_EQ(lyx.DruPoz_Kod("ostatní plocha"), 14);
    }
}

// The older code depends on both numbers: use 12 gives 1 under kind 2 but 0 under kinds 9 and 1. A
// pair without an older code gives 0.
TEST(DmLyx, LandUsesOfTheOlderRegister) {
    const struct {
        int32_t Kul, Vyu, Nem;
    } cases[] = {{2, 12, 1}, {8, 13, 2}, {9, 12, 0},  {10, 27, 17}, {11, 124, 11}, {13, 905, 13},
                 {13, 4, 12}, {14, 41, 19}, {14, 52, 20}, {14, 92, 27}, {14, 91, 0},   {1, 12, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(TDmLyx::NemVyuzDbf(c.Kul, c.Vyu), c.Nem) << c.Kul << " " << c.Vyu;
}

TEST(DmLyx, LandConsolidationElements) {
    // The rows cover two known features, a kind of element that is not known (kruh) and a feature
    // the catalogue does not have. The names mix capitals and small letters to check the sorting
    // further down.
    TLists files(TFiles{{"PrvkyZsQyd.csv", "nazev;typ;atr;qyd\r\n"
                                           "Mez;plin;12;ZS_MEZ\r\n"
                                           "bod;pzna;7;ZS_BOD\r\n"
                                           "jiný;kruh;8;ZS_KRUH\r\n"
                                           "Alej;ptext;9;ZS_NEZNAMY\r\n"}});
    TDmLyx lyx;
    EXPECT_FALSE(lyx.PrvekyZs_Typ(12)) << "not loaded yet";
    // Stands in for the feature catalogue: 0 means the name is not known there. Such an element is
    // still kept, with Idf 0, as Alej shows.
    const TLyxFeatureIdf features = [](const std::string& name) {
        return name == "ZS_MEZ" ? 40 : name == "ZS_BOD" ? 30 : 0;
    };
    lyx.NactiCiselnikyPU(features, files.Locate());
    EXPECT_EQ(lyx.StavCiselnikyPU(), 1);
    // A successful search leaves its element in PrvekZs, so the fields are read straight after it.
    ASSERT_TRUE(lyx.PrvekyZs_Idf(40));
    EXPECT_EQ(lyx.PrvekZs.ObjTyp, 2);
    EXPECT_EQ(lyx.PrvekZs.AtrTyp, 12);
    EXPECT_EQ(lyx.PrvekZs.nazev, "Mez");
    ASSERT_TRUE(lyx.PrvekyZs_Typ(9));
    EXPECT_EQ(lyx.PrvekZs.ObjTyp, 5);
    EXPECT_EQ(lyx.PrvekZs.Idf, 0) << "a feature the catalogue lacks";
    EXPECT_FALSE(lyx.PrvekyZs_Typ(8)) << "an unknown kind is skipped";
    // A failed search clears the record, which held Alej with type 9 just before.
    EXPECT_EQ(lyx.PrvekZs.AtrTyp, 0);

    // By idf, each with its place among the names ignoring case: Alej 0, bod 1, Mez 2.
    std::vector<std::tuple<int32_t, int32_t, std::string>> vahy;
    for (int32_t i = 0; i < lyx.ZsVahy().Count(); ++i) {
        // The list hands out untyped record pointers, so the cast has to name the type the list
        // stores.
        const auto* r = static_cast<const TZsVahaRec*>(lyx.ZsVahy().GetRecPtr(i));
        vahy.emplace_back(r->idf, r->Poradi, r->Nazev.Str());
    }
    EXPECT_EQ(vahy, (std::vector<std::tuple<int32_t, int32_t, std::string>>{
                        {0, 0, "Alej"}, {30, 1, "bod"}, {40, 2, "Mez"}}));

    TDmLyx missing;
    // The temporary TLists lives until the call ends, so the locator looks into an existing but
    // empty folder. The state becomes -1 for a missing file, against 1 after a successful load.
    missing.NactiCiselnikyPU(features, TLists(TFiles{}).Locate());
    EXPECT_EQ(missing.StavCiselnikyPU(), -1);
    EXPECT_FALSE(missing.PrvekyZs_Idf(0));
}

TEST(DmLyx, OneInstanceForTheProgram) {
    TDmLyx& a = DmLyx();
    // The shared instance has already tried to read its lists when it is handed out, as nothing
    // here calls NactiCislnikyVFK.
    EXPECT_TRUE(a.CetlCislnikyVFK());
    EXPECT_EQ(&DmLyx(), &a);
    ResetDmLyx();
}

} // namespace
} // namespace tarvo
