/*
 * Exercises TCentrCisla, from the text of a number field to the packed number record and the
 * duplicate check against a drawing's centroid index. The plain tests set the object's public
 * fields and read back text, flags or packed values; Typed and After wrap the two sequences they
 * repeat. The duplicate tests share a fixture whose callbacks record questions and refusals, so a
 * case can check both the verdict and how it was reached. State carries over inside a test: Yes,
 * Zrus and the index records stay until changed.
 */
#include "tools/CentrCisla.h"

#include "foundation/PrehledKU.h"
#include "store/DWorkObj_CentrIdx.h"
#include "store/tests/TestRepos.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace tarvo;
using namespace tarvo::test;

namespace {

constexpr int32_t Ku = 727181;

// Types keys into an empty numeric field the way the field would, the caret at the end.
std::string Typed(const TCentrCisla& c, const std::string& keys) {
    std::string t;
    for (char k : keys) {
        // The caret is put back at the end before each key. Klavesa edits the text in place and
        // leaves it alone when it refuses a key, so its result is not needed here.
        int32_t at = int32_t(t.size()), sel = 0;
        c.Klavesa(k, t, at, sel);
    }
    return t;
}

TEST(CentrCisla, NumberTexts) {
    TCentrCisla c;
    struct Case {
        const char* text;
        bool textForm, valid;
    };
    // The refused numeric rows have a leading zero or too many digits; the refused text rows start
    // with a digit or have six characters.
    const Case cases[] = {
        {"0", false, false},     {"012", false, false},  {"123456", false, false}, {"12/0005", false, false},
        {"12/03", false, false}, {"1", false, true},     {"99999", false, true},   {"12/3", false, true},
        {"12/999", false, true}, {"12/", false, true},   {"a1_", true, true},      {"1a", true, false},
        {"abcdef", true, false}, {"Zz", true, true},
    };
    for (const Case& k : cases) {
        c.CisloJeDil = k.textForm;
        const int32_t n = c.KontrolaCisla(k.text);
        // The result carries two facts: its size is the length of the text, its sign the verdict.
        // "12/3" gives 4, "012" gives -3, and the empty text below gives 0.
        EXPECT_EQ(n, int32_t(std::string(k.text).size()) * (k.valid ? 1 : -1)) << k.text;
    }
    EXPECT_EQ(c.KontrolaCisla(""), 0);

    // A bare "/" packs to sub-number 0 without the sub-number bit.
    c.CisloJeDil = false;
    c.wKU = Ku;
    c.SkupParc = 2;
    const TNParCisRec bare = c.TextNaCislo("12/", 0);
    // The packing is number * 10000 + sub-number * 10 + part: "12/" gives 120000, "12/3" with part
    // 4 gives 120000 + 30 + 4 = 120034.
    EXPECT_EQ(bare.ParPodDil, 120000);
    EXPECT_EQ(bare.Cflag4, cc_JakoText);
    const TNParCisRec sub = c.TextNaCislo("12/3", 4);
    EXPECT_EQ(sub.ParPodDil, 120034);
    EXPECT_EQ(sub.Cflag4, cc_JakoText | cf_Pod | cf_Dil);
    // The group takes the last two decimal digits behind the area: 72718102.
    EXPECT_EQ(sub.KuZdpSk, Ku * 100 + 2);
}

TEST(CentrCisla, KeysOfTheNumberField) {
    TCentrCisla c;
    EXPECT_EQ(Typed(c, "12-3"), "12/3");
    EXPECT_EQ(Typed(c, "12.3"), "12/3");
    EXPECT_EQ(Typed(c, "12/3/4"), "12/34") << "a second separator is refused";
    EXPECT_EQ(Typed(c, "0a_1"), "1") << "no leading zero, letter or underscore";
    EXPECT_EQ(Typed(c, "1234567"), "12345");
    EXPECT_EQ(Typed(c, "1/0"), "1/");
    std::string t = "10/3";
    int32_t at = 1, sel = 0;
    EXPECT_FALSE(c.Klavesa('\b', t, at, sel)) << "it would leave 0/3";
    EXPECT_EQ(t, "10/3");
    // The selection covers "10"; the caret must end behind the digit that takes its place.
    at = 0, sel = 2;
    EXPECT_TRUE(c.Klavesa('7', t, at, sel)) << "a key replaces the selection";
    EXPECT_EQ(t, "7/3");
    EXPECT_EQ(at, 1);

    c.CisloJeDil = true;
    EXPECT_EQ(Typed(c, "1a1_/z"), "a1_z");
    EXPECT_EQ(Typed(c, "abcdef"), "abcde");
}

} // namespace

namespace {

// The proposal after a saved number of the text.
std::string After(const std::string& saved, bool textForm) {
    TCentrCisla c;
    c.CisloJeDil = textForm;
    c.wKU = Ku;
    c.SkupParc = 2;
    // The saved number goes into OrigCis.ccN, which DalsiCislo advances in place, so the proposal
    // is read from the same field.
    c.OrigCis.ccN = textForm ? TextToNParCis(saved, Ku) : c.TextNaCislo(saved, 0);
    c.DalsiCislo();
    return TCentrCisla::CisloText(c.OrigCis.ccN);
}

TEST(CentrCisla, ProposalsAfterASave) {
    struct Case {
        const char* saved;
        bool textForm;
        const char* next;
    };
    // Sub-number 999 is the last, so the next base number follows without a slash. Letters count
    // from the right with a carry, a place keeping its case: "aZ" gives "bA". A carry out of the
    // first letter adds a place, as "zz" to "aaa", but five letters are the limit and "zzzzz"
    // wraps to "aaaaa".
    const Case cases[] = {
        {"12/999", false, "13"}, {"12/4", false, "12/5"}, {"7", false, "8"},  {"z", true, "aa"},
        {"az", true, "ba"},      {"aZ", true, "bA"},      {"zz", true, "aaa"}, {"zzzzz", true, "aaaaa"},
    };
    for (const Case& k : cases)
        EXPECT_EQ(After(k.saved, k.textForm), k.next) << k.saved;

    // The proposal from the field: an invalid field starts at "1" or "a"; "Jako text" off drops its bit.
    TCentrCisla c;
    c.wKU = Ku;
    c.SkupParc = 2;
    c.Text = "012";
    c.JakoText = false;
    c.NavrhCisla();
    EXPECT_EQ(c.Text, "1");
    EXPECT_EQ(c.OrigCis.ccN.Cflag4 & cc_JakoText, 0);
    c.CisloJeDil = true;
    c.Text = "1a";
    c.NavrhCisla();
    EXPECT_EQ(c.Text, "a");
}

TEST(CentrCisla, SearchKeyTakesTheBoxesInOrder) {
    TCentrCisla c;
    c.wKU = Ku;
    c.SkupParc = 1;
    c.wSk_13 = 2;
    c.Text = "12/3";
    c.Sk1ToSk2 = true;
    c.Kolo = true;
    c.Zavorky = true;
    EXPECT_EQ(c.KlicCisla().Cflag4, cc_JakoText | cf_Pod | cc_Kolo | cc_Sk1ToSk2 | cc_Zavorky);
    c.Zrus = true;
    c.DilOn = true;
    c.Dil = 2;
    const TNParCisRec k = c.KlicCisla();
    EXPECT_EQ(k.Cflag4, cc_Zrus | cf_Dil | cc_JakoText | cc_Kolo | cc_Sk1ToSk2 | cc_Zavorky)
        << "a cancelled number loses its sub-number bit";
    // Cancelling drops only the flag; the packed value still holds the sub-number: 12 * 10000 + 3
    // * 10 + 2.
    EXPECT_EQ(k.ParPodDil, 120032);
    // This key keeps the sub-number bit although Zrus is still set, and has no cf_Dil although
    // DilOn is on.
    EXPECT_EQ(c.KlicCislaBezPriznaku().Cflag4, cc_JakoText | cf_Pod);

    c.SkupParc = 9;
    // StavVstupu gives 0 for complete input, 1 for an empty number and 2 for a missing area of
    // origin.
    c.Text = "5";
    EXPECT_EQ(c.StavVstupu(), 2) << "groups 8 to 14 need the area of origin";
    c.KuPuv = 600001;
    EXPECT_EQ(c.StavVstupu(), 0);
    EXPECT_EQ(c.KlicCisla().KuPuv, 600001);
    c.Text = "";
    EXPECT_EQ(c.StavVstupu(), 1);
}

// A drawing's centroid index of land parcels of one area.
class CentrDuplicityTest : public ::testing::Test {
protected:
    void SetUp() override {
        R.FRepXY_2 = ss_qyd2;
        R.CentrId = std::make_unique<TCentrIndex>(R);
        C.wKU = Ku;
        C.SkupParc = 2;
        // The callbacks stand in for the dialogs. A question is noted and answered with Yes, which
        // starts as false, so a number that is placed while Yes is false did not depend on an
        // answer.
        C.Dotaz = [this](const std::string& q) {
            Asked.push_back(q);
            return Yes;
        };
        C.Zprava = [this](const std::string& m) { Refused.push_back(m); };
    }
    // Adds one record. ind counts from 1 in the order of the calls, so Last is the ind of the
    // newest record. The default sk12 of 2 matches the SkupParc set in SetUp.
    void Index(int32_t pc, int32_t pod, int32_t dil, int32_t flags = 0, uint8_t sk12 = 2) {
        TCentrIndex2 r;
        r.ccN = MakeNParCis(flags, Ku, 0, 0, uint8_t(dil), pod, pc, sk12);
        r.ind = ++Last;
        R.CentrId->AppendRecord(r);
        R.CentrId->SeradCentrIdx();
    }
    // Whether the typed number is placed, with what was asked or refused.
    bool Places(const std::string& text, int32_t part = 0) {
        // The lists are emptied first, so they hold only what this call produced. Part 0 switches
        // the part off. TestDuplicity returns true when the number must not be placed, hence the
        // negation.
        Asked.clear();
        Refused.clear();
        C.Text = text;
        C.DilOn = part != 0;
        C.Dil = part;
        return !C.TestDuplicity(R);
    }
    TTestRepos R;
    TCentrCisla C;
    std::vector<std::string> Asked, Refused;
    bool Yes = false;
    int32_t Last = 0;
};

TEST_F(CentrDuplicityTest, PlainAndSubdividedNumbers) {
    Index(12, 0, 0);
    Index(14, 3, 0);
    Index(20, 0, 1);

    // The conflict is refused in both directions: 12/3 meets the plain 12, and 14 meets 14/3.
    EXPECT_FALSE(Places("12/3"));
    ASSERT_EQ(Refused.size(), 1u);
    EXPECT_EQ(Refused[0], "Nepodlomené a podlomené číslo objektu\rnemůže být použito současně\r12/3 | 12");
    EXPECT_FALSE(Places("14"));
    EXPECT_EQ(Refused.size(), 1u);
    C.Zrus = true;
    EXPECT_TRUE(Places("14")) << "a cancelled plain number may stand beside the subdivided one";
    C.Zrus = false;

    // Only part 1 of 20 is stored, yet the plain 20 counts as its duplicate. Here the user
    // decides, and Yes is still false.
    EXPECT_FALSE(Places("20"));
    EXPECT_EQ(Asked, std::vector<std::string>{"Vložit duplicitní číslo objektu ?"});
    EXPECT_FALSE(Places("12"));
    EXPECT_EQ(Asked.size(), 1u);
    Yes = true;
    EXPECT_TRUE(Places("12"));

    // Yes is still true from the step above, so part 2 beside the stored 12 is asked about and
    // then placed.
    EXPECT_TRUE(Places("12", 2));
    ASSERT_EQ(Asked.size(), 1u);
    // rfind from position 0 returns 0 only if the text begins with the prefix; the rest of the
    // question is left open.
    EXPECT_EQ(Asked[0].rfind("Vložit k parcele 12\r    duplicitně díl ", 0), 0u) << Asked[0];
    EXPECT_TRUE(Places("13"));
    EXPECT_TRUE(Asked.empty() && Refused.empty());
    EXPECT_FALSE(R.VcetneDuplicit) << "the store's flag is reset";
}

TEST_F(CentrDuplicityTest, CancelledBaseNumbers) {
    // Cancelled records block neither a sub-number beside the plain 12 nor a plain 14 beside 14/3,
    // and raise no question.
    Index(12, 0, 0, cc_Zrus | cc_JakoText);
    Index(14, 3, 0, cc_Zrus | cf_Pod);
    EXPECT_TRUE(Places("12/3"));
    EXPECT_TRUE(Places("14"));
    EXPECT_TRUE(Refused.empty() && Asked.empty());
    // Switching "Zrušený" off is undone for a number with sub-numbers.
    EXPECT_FALSE(TCentrCisla::MaDely(R, C.TextNaCislo("12", 0)));
    // 14 is stored only as 14/3, and that counts even though the record is cancelled.
    EXPECT_TRUE(TCentrCisla::MaDely(R, C.TextNaCislo("14", 0)));
    EXPECT_FALSE(R.VcetneDuplicit);
}

TEST_F(CentrDuplicityTest, BuildingAndLandNumbersOfOneSeries) {
    // The stored 15 is of group 1 while C places numbers of group 2. With wSk_13 at 2 this raises
    // a question; at 1 the same record raises none.
    Index(15, 0, 0, 0, 1);
    C.wSk_13 = 2;
    EXPECT_FALSE(Places("15"));
    EXPECT_EQ(Asked, std::vector<std::string>{"Jednotná řada parcelních čísel !\r"
                                              "Vytvořit duplicitu pozemkového a stavebního čísla ?"});
    C.wSk_13 = 1;
    EXPECT_TRUE(Places("15"));
    EXPECT_TRUE(Asked.empty());

    // The opposite direction: the stored number is of group 2 and the typed one of group 1.
    Index(16, 0, 0);
    C.SkupParc = 1;
    C.wSk_13 = 2;
    C.Sk1ToSk2 = true;
    EXPECT_FALSE(Places("16"));
    EXPECT_EQ(Asked, std::vector<std::string>{"Jednotná řada parcelních čísel !\r"
                                              "Vytvořit duplicitu stavebního a pozemkového čísla ?"});
}

TEST_F(CentrDuplicityTest, EditedLabelKeepsItsOwnNumber) {
    Index(12, 0, 0);
    Index(13, 0, 0);
    C.StartEditMod = C.PodEditaci = true;
    // Loads the record of 13 as the label under edit. Position 1 is the second record, as
    // positions count from 0.
    R.CentrId->ReadRec(C.OrigCis, 1);
    C.Text = "13";
    EXPECT_EQ(C.TestDuplicityEdit(R), 0) << "its own number";
    C.Text = "12";
    EXPECT_EQ(C.TestDuplicityEdit(R), 1) << "another label bears it";

    TCentrIndex2 b;
    b.ccN = TextToNParCis("b", Ku);
    b.ind = ++Last;
    R.CentrId->AppendRecord(b);
    R.CentrId->SeradCentrIdx();
    C.CisloJeDil = true;
    C.Text = "b";
    EXPECT_EQ(C.HledejDuplicitu(R), dup_Cislo);
    // HledejDuplicitu leaves the record it found in ci.
    const int32_t found = C.ci.ind;
    EXPECT_EQ(found, Last);
    C.Text = "c";
    EXPECT_EQ(C.HledejDuplicitu(R), dup_Zadna);
}

// An overview that knows areas 1 (two series) and 2 (one).
class TRady : public TPrehledKUPort {
public:
    // Cur changes even for an unknown area, so only the result tells whether the area is known.
    bool SetKATUZE(int32_t k) override {
        Cur = k;
        return k == 1 || k == 2;
    }
    int32_t BlKOD() const override { return Cur; }
    int32_t PorCis() const override { return 0; }
    int32_t BlizkeKATUZEN(const TDPoint&, int32_t) override { return 0; }
    bool DvojiCis() const override { return Cur == 1; }
    int32_t Cur = 0;
};

TEST(CentrCisla, NumberSeriesOfTheAreaList) {
    // Area 3 is unknown to the overview, "x1" must not be read as 1, and an empty entry still
    // takes its place in the result.
    const std::vector<std::string> areas = {"1", "2", "3", "x1", ""};
    EXPECT_EQ(TCentrCisla::NactiRadyKU(areas), std::vector<bool>(5, false)) << "unbound: one series";
    TRady overview;
    SetPrehledKU(&overview);
    EXPECT_EQ(TCentrCisla::NactiRadyKU(areas), (std::vector<bool>{true, false, false, false, false}));
    // The overview is a local object, so it is unbound before it goes out of scope.
    SetPrehledKU(nullptr);
}

} // namespace
