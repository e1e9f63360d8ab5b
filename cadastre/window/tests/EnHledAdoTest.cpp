// The cadastral window's rules without widgets: the area shown first of a database, the parcel-group
// lists and the import mode told by a file's name.
#include "cadastre/window/EnHledAdo.h"

#include "cadastre/db/DmKnA.h"
#include "cadastre/db/tests/KnTestDb.h"

#include <gtest/gtest.h>

namespace tarvo::test {
namespace {

// Checks the window's rules as plain function calls: the import mode from a file name, the index
// of the area shown first, and the item lists for parcel groups. Only the area test needs a
// database; it opens a TDmKnAdo on a small built one and then overwrites its public fields between
// calls, so each expectation depends on the assignments before it. The other two tests pass all
// their input as arguments.
TEST(VfkImportMode, ControlImportsByName) {
    // Near pairs mark the boundary: ZPMZ12_VFK.VFK gives 1 but ZPMZ12.VFK gives 0, so the
    // extension alone does not decide.
    const std::pair<const char*, int32_t> cases[] = {
        {"/d/x_IMPU.VFK", 1},   {"/d/ZPMZ12_VFK.VFK", 1}, {"/d/a_IMBDP.vfk", 1},
        {"/d/exportIM.vfk", 1}, {"/d/ZPMZ12.VFK", 0},     {"/d/Export_vse.vfk", 0},
    };
    for (const auto& [name, mode] : cases)
        EXPECT_EQ(VfkImportMode(name), mode) << name;
}

std::string Areas(const char* extra) {
    return std::string(KnKatuze) +
           "INSERT INTO KATUZE (KOD, NAZEV) VALUES (600001, 'Alfa'), (600002, 'Beta');" + extra;
}

TEST(DefaultKuIndex, FollowsTheRulesInTheirOrder) {
    const std::vector<int32_t> codes = {600001, 600002};
    // Beta has more parcels, Alfa more points.
    const std::string parcels = std::string(KnPar) +
                                "INSERT INTO PAR (ID, KATUZE_KOD, KMENOVE_CISLO_PAR) VALUES "
                                "(1, 600001, 1), (2, 600002, 1), (3, 600002, 2);";
    const std::string points = "CREATE TABLE SOBR (ID BIGINT, KATUZE_KOD INTEGER, CISLO_BODU INTEGER);"
                               "INSERT INTO SOBR VALUES (1, 600001, 1), (2, 600001, 2), (3, 600002, 1);";
    {
        const TBuiltDb db(Areas(parcels.c_str()));
        TDmKnAdo dm;
        dm.OpenDb(db.File);
        ASSERT_TRUE(dm.IsOpened());
        EXPECT_EQ(DefaultKuIndex(dm, codes), 1) << "the most parcels";
        // Parcels still favour Beta, 2 to 1, so index 0 can come only from this field.
        dm.KU_Max_OP = 600001;
        EXPECT_EQ(DefaultKuIndex(dm, codes), 0) << "the most labels first";
        dm.KU_Max_OP = 712345;
        EXPECT_EQ(DefaultKuIndex(dm, codes), 0) << "labels of an area not listed: the first, no other rule";
        // Puts the label rule out of play again before the list itself is varied.
        dm.KU_Max_OP = -1;
        EXPECT_EQ(DefaultKuIndex(dm, {600002}), 0) << "a single area";
        EXPECT_EQ(DefaultKuIndex(dm, {}), -1);
    }
    {
        const TBuiltDb db(Areas(points.c_str()));
        TDmKnAdo dm;
        dm.OpenDb(db.File);
        // Without a PAR table the parcel count cannot decide, which leaves the ranges and the
        // points.
        ASSERT_FALSE(dm.JeParT);
        dm.MiMaParC = {TMinMaxParCRec{600002}, TMinMaxParCRec{600001}};
        EXPECT_EQ(DefaultKuIndex(dm, codes), 0) << "ranges of two areas, no parcels: the most points";
        // Alfa still leads on points, 2 to 1, so index 1 shows that a single area among the ranges
        // outranks them.
        dm.MiMaParC = {TMinMaxParCRec{600002}, TMinMaxParCRec{600002}};
        EXPECT_EQ(DefaultKuIndex(dm, codes), 1) << "ranges of one area";
    }
}

TEST(ParcelGroups, EachCodeOnceAndTheSecondSeries) {
    auto g = [](int32_t ku, int32_t ze, int32_t sk) {
        TMinMaxParCRec r;
        r.ku = ku;
        r.ze = ze;
        r.sk = sk;
        return r;
    };
    // The first and third records are equal, and the last belongs to area 2, so area 1 must yield
    // only the codes 0 and 4.
    const std::vector<TMinMaxParCRec> m = {g(1, 0, 2), g(1, 0, 1), g(1, 0, 2), g(1, 4, 2), g(2, 3, 1)};
    const std::vector<TKnGroupItem> ze = ZeItems(m, 1);
    ASSERT_EQ(ze.size(), 2u);
    EXPECT_EQ(ze[0].Text, "0");
    EXPECT_EQ(ze[0].Entry, 0);
    EXPECT_EQ(ze[1].Text, "4");
    const std::vector<TKnGroupItem> sk = SkItems(m, 1, "0");
    ASSERT_EQ(sk.size(), 2u);
    EXPECT_EQ(sk[0].Text, "1");
    // Entry is the position in m: series 1 is listed first although its record stands second,
    // after one of series 2.
    EXPECT_EQ(sk[0].Entry, 1);
    EXPECT_EQ(SkIndex(2), 1);
    EXPECT_EQ(SkIndex(1), 0);
    EXPECT_EQ(SkIndex(0), -1);
}

} // namespace
} // namespace tarvo::test
