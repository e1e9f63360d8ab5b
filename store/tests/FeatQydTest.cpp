#include "store/FeatQyd.h"

#include "store/tests/QydBuilder.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace tarvo;
using namespace tarvo::test;

TEST(FeatQyd, CatalogueBodyOfTheSampleDecodes) {
    const TBuf body = CatalogueBody();
    TSetFeatBlocks blocks;
    ASSERT_TRUE(SplitSetFeat(body, blocks));
    EXPECT_EQ(+blocks.Hdr.verze, 2);
    EXPECT_EQ(+blocks.Hdr.stat, 0);
    EXPECT_EQ(+blocks.Hdr.MinFea, 1);
    EXPECT_EQ(+blocks.Hdr.MaxFea, 1);
    EXPECT_EQ(+blocks.Hdr.CountFE, 1);
    EXPECT_EQ(+blocks.Hdr.CountLS, 0);
    EXPECT_EQ(std::memcmp(blocks.Hdr.ID, "TEST", 4), 0);
    EXPECT_STREQ(blocks.Hdr.hint, "test.txt");
    EXPECT_EQ(blocks.ZLS.size(), 0u);
    EXPECT_EQ(blocks.ZFE.size(), body.size() - 52);

    TFeatureRec f;
    ASSERT_TRUE(InflateFeatBlock(blocks.ZFE, {reinterpret_cast<uint8_t*>(&f), sizeof f}));
    EXPECT_EQ(+f.IDF, 1);
    EXPECT_EQ(+f.Typ, Fea_Line);
    EXPECT_EQ(+f.Lvl, 10);
    EXPECT_EQ(+f.TopN, 1);
    EXPECT_EQ(f.Name.Str(), "Hranice");

    EXPECT_EQ(MakeSetFeat(blocks.Hdr, {}, {&f, 1}), body) << "re-encoding gives the same bytes";
}

TEST(FeatQyd, LineSymbolsComeFirst) {
    TLineSymbRec ls;
    ls.ILS = 1;
    ls.zns.Assign("ZN1");
    TFeatureRec f;
    f.IDF = 4;
    const TBuf body = MakeSetFeat(EmptyFeaBinHdr(), {&ls, 1}, {&f, 1});
    TSetFeatBlocks blocks;
    ASSERT_TRUE(SplitSetFeat(body, blocks));
    EXPECT_EQ(+blocks.Hdr.CountLS, 1);
    EXPECT_EQ(blocks.ZLS.data(), body.data() + 52);
    TLineSymbRec ls2;
    ASSERT_TRUE(InflateFeatBlock(blocks.ZLS, {reinterpret_cast<uint8_t*>(&ls2), sizeof ls2}));
    EXPECT_EQ(ls2.zns.Str(), "ZN1");
    TFeatureRec f2;
    ASSERT_TRUE(InflateFeatBlock(blocks.ZFE, {reinterpret_cast<uint8_t*>(&f2), sizeof f2}));
    EXPECT_EQ(+f2.IDF, 4);
}

TEST(FeatQyd, DamagedStoredForms) {
    TSetFeatBlocks blocks;
    const TBuf body = CatalogueBody();
    TBuf noSig = body;
    noSig[0] = 'X';
    EXPECT_FALSE(SplitSetFeat(noSig, blocks));
    EXPECT_FALSE(SplitSetFeat(TBuf(body.begin(), body.end() - 1), blocks)) << "shorter than ZLenFE says";
    EXPECT_FALSE(SplitSetFeat(TBuf(body.begin(), body.begin() + 51), blocks));

    const TBuf empty(52, 0);
    TBuf graphicNote = empty;
    PutBytes(graphicNote, 0, "FEAT");
    ASSERT_TRUE(SplitSetFeat(graphicNote, blocks)) << "a catalogue record without features";
    EXPECT_TRUE(blocks.ZFE.empty());
    EXPECT_TRUE(IsFeaBinHdr(EmptyFeaBinHdr()));

    ASSERT_TRUE(SplitSetFeat(body, blocks));
    uint8_t out[136];
    TBuf damaged(blocks.ZFE.begin(), blocks.ZFE.end());
    damaged[damaged.size() / 2] ^= 0xFF;
    EXPECT_FALSE(InflateFeatBlock(damaged, out));
    uint8_t small[100];
    EXPECT_FALSE(InflateFeatBlock(blocks.ZFE, small)) << "more than the target";
    uint8_t large[200];
    EXPECT_FALSE(InflateFeatBlock(blocks.ZFE, large)) << "less than the target";
    EXPECT_EQ(large[150], 0);
    EXPECT_TRUE(InflateFeatBlock(DeflateFeatBlock({}), {}));
}
