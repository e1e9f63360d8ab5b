#include "import/FLyxFeat.h"

#include "store/FeatQyd.h"
#include "store/tests/ReposFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace tarvo::test {
namespace {

// Only the boundary lines come in, ordered by the unsigned mask value (a set top bit goes last), each
// with its own catalogue record; a search finds the first of equal masks.
TEST(FLyxFeatTest, BoundaryLinesByTheirMask) {
    auto cat = std::make_unique<TFeatureQYD>();
    cat->LoadFromMem(CatalogueBodyOf({
        Feature(3, Fea_Line, "Vysoka", 1, 0x80000001u),
        Feature(4, Fea_Line, "Prvni", 1, 3),
        Feature(5, Fea_Line, "Druha", 1, 0x00010002u), // w2 1, M 2
        Feature(7, Fea_Line, "Stejna", 1, 3),
        Feature(8, Fea_Line, "Bez topologie", 0, 1),
        Feature(9, Fea_Text, "Text", 1, 1),
    }));
    TFLyxFeat f;
    f.SetFeaM(*cat);
    ASSERT_EQ(f.n1(), 4);
    std::vector<uint16_t> idf;
    std::vector<uint32_t> msk;
    for (const TLyxFeatPop& p : f.Pop1) {
        idf.push_back(p.Idf);
        msk.push_back(p.Msk);
        EXPECT_EQ(cat->Features()[p.Rec].IDF, p.Idf) << "the record of the feature";
    }
    EXPECT_EQ(idf, (std::vector<uint16_t>{4, 7, 5, 3}));
    EXPECT_EQ(msk, (std::vector<uint32_t>{3, 3, 65538, 0x80000001u}));
    EXPECT_EQ(f.FindPop(3), 0);
    EXPECT_EQ(f.FindPop(2 + 65536 * 1), 2);
    EXPECT_EQ(f.FindPop(0x80000001u), 3);
    EXPECT_EQ(f.FindPop(1), -1) << "the line without topology is not there";

    f.SetFeaM(TFeatureQYD());
    EXPECT_EQ(f.n1(), 0) << "a new catalogue replaces the table";
}

} // namespace
} // namespace tarvo::test
