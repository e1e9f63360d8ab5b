#include "store/FeatQyd_Pop.h"

#include "store/FeatQyd.h"
#include "store/tests/CatalogueBuilder.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace tarvo::test {
namespace {

// Only the boundary lines come in, ordered by the unsigned mask value (a set top bit goes last), each
// with its own catalogue record, and again by feature number; a search by mask finds the first of equal
// masks.
TEST(FeatPopTableTest, BoundaryLinesByTheirMaskAndNumber) {
    auto cat = std::make_unique<TFeatureQYD>();
    cat->LoadFromMem(CatalogueBodyOf({
        Feature(3, Fea_Line, "Vysoka", 1, 0x80000001u),
        Feature(9, Fea_Line, "Prvni", 1, 3),
        Feature(5, Fea_Line, "Druha", 1, 0x00010002u), // w2 1, M 2
        Feature(7, Fea_Line, "Stejna", 1, 3),
        Feature(8, Fea_Line, "Bez topologie", 0, 1),
        Feature(4, Fea_Text, "Text", 1, 1),
    }));
    TFeatPopTable t;
    t.SetFeaM(cat.get());
    ASSERT_EQ(t.Pop1().size(), 4u);
    std::vector<uint16_t> idf, byNumber;
    std::vector<uint32_t> msk;
    for (const TFeatPopRec& p : t.Pop1()) {
        idf.push_back(p.IDF);
        msk.push_back(p.Msk);
        EXPECT_EQ(cat->Features()[p.Pos].IDF, p.IDF) << "the record of the feature";
    }
    for (const TFeatPopRec& p : t.Pop1r())
        byNumber.push_back(p.IDF);
    EXPECT_EQ(idf, (std::vector<uint16_t>{7, 9, 5, 3})) << "equal masks in catalogue order";
    EXPECT_EQ(msk, (std::vector<uint32_t>{3, 3, 65538, 0x80000001u}));
    EXPECT_EQ(byNumber, (std::vector<uint16_t>{3, 5, 7, 9}));
    uint16_t found = 0;
    EXPECT_EQ(t.Find(3, found), 0);
    EXPECT_EQ(found, 7);
    EXPECT_EQ(t.Find(2 + 65536 * 1, found), 2);
    EXPECT_EQ(t.Find(0x80000001u, found), 3);
    EXPECT_EQ(t.Find(1, found), -1) << "the line without topology is not there";
    EXPECT_EQ(t.FindIdf(7), 2);
    EXPECT_EQ(t.FindIdf(8), -1);
    EXPECT_EQ(t.FindIdf(4), -1) << "a text";

    auto other = std::make_unique<TFeatureQYD>();
    t.SetFeaM(other.get());
    EXPECT_TRUE(t.Pop1().empty()) << "another catalogue replaces the table";
    EXPECT_TRUE(t.Pop1r().empty());
}

} // namespace
} // namespace tarvo::test
