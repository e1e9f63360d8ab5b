/*
 * Tests pridatPrvekVykresu, which takes one drawing feature with the values of its row and writes
 * the element together with its parcel, geometric plan parcel and building objects. The fixture
 * registers a small overview of cadastral areas, opens a new database and offers two helpers, one
 * that passes a full row and one that passes none. The results are read back by SQL. Apart from
 * the plain cases, the tests fix which rows are shared between elements and that a failure part
 * way leaves nothing behind.
 */
#include "landtake/VfzeA.h"

#include "foundation/PrehledKU.h"
#include "foundation/SIGLIB_CodePage.h"
#include "foundation/tests/TestFolders.h"
#include "platform/testsupport/DbRows.h"
#include "store/FeatQyd.h"

#include <gtest/gtest.h>

namespace tarvo::test {
namespace {

using platform::TDbStatement;

// The overview of cadastral areas knows one area.
class TJednoKu : public TPrehledKUPort {
public:
    bool SetKATUZE(int32_t) override { return false; }
    int32_t BlKOD() const override { return 0; }
    int32_t PorCis() const override { return 0; }
    int32_t BlizkeKATUZEN(const TDPoint&, int32_t) override { return 0; }
    // Fills in the name alone; for another code it returns false and leaves the record untouched.
    bool NajdiKATUZE(int32_t kod, TPrehledKURadek& radek) const override {
        if (kod != 600001)
            return false;
        radek.NAZEV = "Kolín";
        return true;
    }
};

// Feature names are held in the ANSI code page while the literals here are UTF-8, so the accented
// names are converted before use.
TFeatureRec Prvek(const char* jmeno) {
    TFeatureRec f;
    f.Name.Assign(Utf8ToAnsi(jmeno));
    return f;
}

// The members are built in order, so Dir exists before Db opens a file in it, and Db is destroyed
// first.
class VfzeVykresTest : public ::testing::Test {
protected:
    // Runs after Db is constructed, so the areas are there for the writes but not during the
    // opening. TearDown clears the global pointer before Ku is destroyed.
    void SetUp() override { SetPrehledKU(&Ku); }
    void TearDown() override { SetPrehledKU(nullptr); }

    // A take with the values of its row: the parcel, its GP parcel, label and building objects.
    struct TRadek {
        // Members without a value start as null. A test changes just the fields it is about and
        // leaves the rest as a valid row.
        TVfzeHodnota ozn, stavby, parcela = std::string("P1"), ku = int32_t(600001), jeKnLv = int32_t(1),
                                  parCis = int32_t(12), parPod, parCis0 = int32_t(55), parPod0, parDil0;
        bool jeGp = false;
    };
    bool Pridat(int32_t id, const char* jmeno, const TRadek& r) {
        return Db->pridatPrvekVykresu(id, Prvek(jmeno), r.jeGp, std::string("12.5"), r.parcela, r.stavby,
                                      r.ozn, r.ku, {}, int32_t(2), r.parCis, r.parPod, {}, int32_t(300),
                                      r.jeKnLv, int32_t(2), r.parCis0, r.parPod0, r.parDil0);
    }
    // A feature that has no row: the values are null and it belongs to no GP.
    bool BezRadku(int32_t id, const char* jmeno) {
        return Db->pridatPrvekVykresu(id, Prvek(jmeno), false, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {},
                                      {}, {}, {}, {});
    }
    std::vector<std::string> Radky(const std::string& sql) { return DbRows(Db->Db(), sql); }

    TJednoKu Ku;
    TTestDir Dir;
    std::unique_ptr<TVfzeA> Db =
        std::make_unique<TVfzeA>(Dir.Path + "/z.QYD2", TVfzeA::TOkoli{[](bool, const std::string&) {}, {}});
};

// The feature name decides the meaning: "Zábor A" gives 11, "Břemeno A" 70 and "Lokalita P" 90.
// The id_vfze numbers 1, 2, 3 run across these meanings, and section 1 is used when none is given.
TEST_F(VfzeVykresTest, TheMeaningComesFromTheWholeFeatureNameAndOneNumberingServesAll) {
    EXPECT_TRUE(BezRadku(1, "Zábor A"));
    EXPECT_TRUE(BezRadku(2, "Břemeno A"));
    EXPECT_TRUE(BezRadku(3, "Lokalita P"));
    EXPECT_FALSE(BezRadku(4, "Zábor jin.správ. A"));
    // The trailing space is enough to make the name unknown.
    EXPECT_FALSE(BezRadku(5, "Zábor A ")) << "compared whole";
    EXPECT_FALSE(BezRadku(2, "Lokalita A")) << "an id the database has";
    EXPECT_EQ(Radky("SELECT id_vyk, id_vfze, vyznam, vymera, usek, ozn, par, gp_par FROM prvek"),
              (std::vector<std::string>{"1|1|11|-|1|-|-|-", "2|2|70|-|1|-|-|-", "3|3|90|-|1|-|-|-"}));
    EXPECT_EQ(Radky("SELECT COUNT(*) FROM parcela"), (std::vector<std::string>{"0"})) << "no row, no parcel";
}

TEST_F(VfzeVykresTest, LabelsOfWholeNumbersAreRightAligned) {
    struct TCase {
        TVfzeHodnota ozn;
        const char* ulozeno;
    };
    // A whole number is trimmed and padded to four places, so " 7 " and 7 are stored alike. Other
    // text, blanks included, is kept as given, and null stays null.
    const TCase cases[] = {
        {int32_t(7), "   7"},        {std::string(" 7 "), "   7"}, {std::string("1234"), "1234"},
        {std::string("12a"), "12a"}, {std::string("   "), "   "},  {{}, "-"},
    };
    int32_t id = 1;
    for (const TCase& c : cases) {
        TRadek r;
        r.ozn = c.ozn;
        ASSERT_TRUE(Pridat(id, "Zábor A", r));
        EXPECT_EQ(Radky("SELECT ozn FROM prvek WHERE id_vyk=" + std::to_string(id)),
                  (std::vector<std::string>{c.ulozeno}));
        ++id;
    }
}

TEST_F(VfzeVykresTest, TheRowsBuildingObjectsAreMadeAndLinked) {
    TRadek r;
    // The list is split at commas and trimmed. 101 gets id 101, and 1.02 gets id 102 with the dot
    // left out but keeps its number as written. The blank entry and SO3, which gives no number,
    // make no object.
    r.stavby = std::string(" 101, 1.02, , SO3");
    ASSERT_TRUE(Pridat(1, "Zábor A", r));
    EXPECT_EQ(
        Radky("SELECT id, cislo, nazev, id_vyk, usek, priorita FROM so ORDER BY id"),
        (std::vector<std::string>{"101|101|nepojmenovaný SO|-|1|0", "102|1.02|nepojmenovaný SO|-|1|0"}));
    EXPECT_EQ(Radky("SELECT id_vyk, hodnota FROM obsah_int WHERE atribut='objektId' ORDER BY hodnota"),
              (std::vector<std::string>{"1|101", "1|102"}));
}

TEST_F(VfzeVykresTest, TakesOnOneParcelAndOneGpParcelWriteThemOnce) {
    TRadek r;
    r.jeGp = true;
    // Part zero means no part, so the link below has null there.
    r.parDil0 = std::string("0");
    ASSERT_TRUE(Pridat(1, "Zábor A", r));
    // The second element finds parcel P1 and GP parcel -1 already stored and refers to them
    // without adding rows.
    ASSERT_TRUE(Pridat(2, "Břemeno A", r));
    // The register's mark selects the parcel's type: 1 gives PKN and 0 gives PZE.
    r.jeKnLv = int32_t(0);
    r.parcela = std::string("P2");
    // The row still carries GP number 55, but without the flag no GP parcel is linked.
    r.jeGp = false;
    ASSERT_TRUE(Pridat(3, "Zábor A", r));
    EXPECT_EQ(
        Radky("SELECT id, ku_kod, ku_nazev, vymera, druh_cis, cis_kmen, cis_pod, typ_ev, popis FROM parcela"),
        (std::vector<std::string>{"P1|600001|Kolín|300|2|12|-|PKN|   12",
                                  "P2|600001|Kolín|300|2|12|-|PZE|   12"}));
    // GP parcels with no plan of their own hang under a plan with id 0, made once when first
    // needed.
    EXPECT_EQ(Radky("SELECT id, cislo, ku_kod, ku_nazev FROM gp"),
              (std::vector<std::string>{"0|nezařazeno|600001|Kolín"}));
    EXPECT_EQ(Radky("SELECT id, id_gp, cis_kmen, popis FROM gp_par"),
              (std::vector<std::string>{"-1|0|55|   55"}));
    EXPECT_EQ(Radky("SELECT id, id_gp_par, id_par, dil FROM gp_pepv"),
              (std::vector<std::string>{"1|-1|P1|-"}));
    EXPECT_EQ(Radky("SELECT id_vyk, vymera, par, gp_par FROM prvek"),
              (std::vector<std::string>{"1|12.5|P1|-1", "2|12.5|P1|-1", "3|12.5|P2|-"}));
}

TEST_F(VfzeVykresTest, AnElementWhoseRowsCannotAllBeWrittenLeavesNone) {
    // A stored attribute row under the id the database gives next makes the building object's link fail.
    Db->Db().Exec("INSERT INTO prvek (id_vyk, id_vfze, vyznam) VALUES (99, 1, '90');"
                  "INSERT INTO obsah_int VALUES (1, 99, 'objektId', 5)");
    TRadek r;
    r.stavby = std::string("101");
    r.jeGp = true;
    EXPECT_THROW(Pridat(1, "Zábor A", r), platform::EDbError);
    // The link fails after other rows of the same call may have been written, so these counts show
    // that the call is undone as a whole.
    for (const char* t : {"parcela", "gp", "gp_par", "gp_pepv", "so"})
        EXPECT_EQ(Radky(std::string("SELECT COUNT(*) FROM ") + t), (std::vector<std::string>{"0"})) << t;
    // The element inserted by hand stays; element 1 is gone with the rest.
    EXPECT_EQ(Radky("SELECT id_vyk FROM prvek"), (std::vector<std::string>{"99"}));
}

TEST_F(VfzeVykresTest, ValuesOfTheRowThatAreNoCodesAreRefusedOrNotFound) {
    TRadek r;
    r.jeKnLv = std::string("x");
    EXPECT_THROW(Pridat(1, "Zábor A", r), platform::EConvertError) << "the register's mark is a number";
    r.jeKnLv = int32_t(1);
    // Cut to 32 bits this value would be 600001 again and would find Kolín. The empty name shows
    // that the range is checked before the lookup.
    r.ku = int64_t(600001) + (int64_t(1) << 32);
    // The same id is accepted now, so the refused call above left no element 1 behind.
    ASSERT_TRUE(Pridat(1, "Zábor A", r));
    EXPECT_EQ(Radky("SELECT ku_nazev FROM parcela"), (std::vector<std::string>{""}))
        << "a code beyond the areas' range names no area";
}

} // namespace
} // namespace tarvo::test
