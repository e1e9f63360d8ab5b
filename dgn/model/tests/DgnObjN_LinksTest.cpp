/*
 * Checks how database linkages are read from an element, added to it, changed, removed and
 * collected into the drawing's index. The element tests work in memory on a drawing without a
 * file: Line builds a bare element, AddDbAtr and EraseDbAtr edit its bytes, and the decoded fields
 * are compared with those bytes. GetDbLink reads from d.Elem, so an edited element is copied there
 * before each lookup. The index tests open a file and call SetDbLnk0 before reading the entries.
 */
#include "dgn/model/DgnObjN.h"

#include "dgn/model/tests/DgnFileBuilder.h"
#include "dgn/v7/DgnObjN_Encoding.h"
#include "display/DgData_DbList.h"
#include "foundation/DMemRec_Idx.h"
#include "foundation/DSysUtil_CompareRecs.h"
#include "foundation/DStream.h"

#include <gtest/gtest.h>

namespace tarvo {
namespace {

using test::OutsideDgn;
using test::TDgnBytes;
using test::TDgnFileBytes;
using test::TTempFolder;

std::vector<TDgnDbLnk0> Entries(TDgnObj& d) {
    std::vector<TDgnDbLnk0> v(static_cast<size_t>(d.DbLnk0->Count()));
    for (size_t i = 0; i < v.size(); ++i)
        d.DbLnk0->ReadRec(&v[i], static_cast<int32_t>(i));
    return v;
}

TEST(DgnLinks, SmallTestIndex) {
    const std::string f = OutsideDgn("smalltest.dgn");
    if (f.empty())
        GTEST_SKIP() << "no outside test data";
    TDgnObj d(f, fmOpenRead | fmShareDenyNone, nullptr);
    // ActDbLnk0 is -2 until the index has been built and -1 afterwards.
    EXPECT_EQ(d.ActDbLnk0, -2);
    d.SetDbLnk0();
    EXPECT_EQ(d.ActDbLnk0, -1);
    const std::vector<TDgnDbLnk0> e = Entries(d);
    ASSERT_EQ(e.size(), 1u);
    // The one entry comes from a fill linkage, whose value 83 is taken as the largest link.
    // GetDbLink does not treat the same linkage as a database link and gives entity 0 below.
    EXPECT_EQ(std::make_tuple(uint16_t{e[0].DbID}, uint16_t{e[0].SecID}, uint16_t{e[0].EID}, int64_t{e[0].MaxLink}),
              std::make_tuple(uint16_t{65}, uint16_t{2050}, uint16_t{2050}, int64_t{83}));
    ASSERT_TRUE(d.GetElement(14, d.Elem));
    const TDbLinkRec l = d.GetDbLink(0);
    EXPECT_EQ(l.Entity, 0);
    EXPECT_EQ(int64_t{l.DbLink4}, 0);
    EXPECT_EQ(d.GetDbLink(1).Entity, 0) << "a linkage the element lacks";
}

// A line of 52 bytes without linkages, into the model's element record.
TDgnElement Line(TDgnObj& d) {
    TDgnElement e;
    // The word at byte 30 counts the words from byte 32 to the first linkage. Here (52 - 32) / 2 =
    // 10 points to the end of the element, so there are no linkages yet.
    TDgnBytes(3, 1, 16).Range(0, 0, 5, 5).U16(30, (52 - 32) / 2).Into(e);
    e.ElLen = 52;
    // The header is decoded before the body, the order the file reader uses too.
    d.DoElemHdr(e);
    d.DoElemTelo(e);
    return e;
}

TEST(DgnLinks, AddAndErase) {
    TDgnObj d("", 0, nullptr);
    TDgnElement e = Line(d);
    // An entity-form linkage at the attribute start, then updated in place.
    ASSERT_TRUE(d.AddDbAtr(e, 6513, 15, 7));
    // The new linkage takes 16 bytes, 52 + 16 = 68. The length word at byte 2 and the attribute
    // bit in byte 33 have to follow, or a reader would miss it.
    EXPECT_EQ(e.ElLen, 68);
    EXPECT_EQ(DgnLoadU16(&e.E[2]), (68 - 4) / 2);
    EXPECT_TRUE(e.E[33] & 0x08);
    ASSERT_EQ(e.nAttrN, 1);
    EXPECT_EQ(e.pAttrN[0], 32 + 2 * DgnLoadU16(&e.E[30]));
    // Low bytes come first: 0x1971 is 6513, 0x0F81 is 3969, then entity 15 and link 7. The leading
    // 7 counts the words after the first one.
    const std::vector<uint8_t> want = {7, 0x10, 0x71, 0x19, 0x81, 0x0F, 15, 0, 7, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(std::vector<uint8_t>(e.E.begin() + e.pAttrN[0], e.E.begin() + e.pAttrN[0] + 16), want);
    ASSERT_TRUE(d.AddDbAtr(e, 6513, 15, 9));
    EXPECT_EQ(e.ElLen, 68);
    d.Elem = e;
    EXPECT_EQ(d.GetDbLink(0).Entity, 15);
    EXPECT_EQ(int64_t{d.GetDbLink(0).DbLink4}, 9);
    // A user line style, then a DMRS linkage; updating the style leaves the DMRS one.
    ASSERT_TRUE(d.AddDbAtr(e, 31225, 0, 4));
    EXPECT_TRUE(e.ElUserStyl);
    EXPECT_EQ(e.LineStyl.SID, 4);
    ASSERT_TRUE(d.AddDbAtr(e, 65299, 12, 70000));
    // A copy of the bytes, because changing the style in front of this linkage must neither move
    // nor alter it.
    const std::vector<uint8_t> dmrs(e.E.begin() + e.pAttrN[2], e.E.begin() + e.pAttrN[2] + 8);
    ASSERT_TRUE(d.AddDbAtr(e, 31225, 0, 5));
    EXPECT_EQ(e.LineStyl.SID, 5);
    EXPECT_EQ(std::vector<uint8_t>(e.E.begin() + e.pAttrN[2], e.E.begin() + e.pAttrN[2] + 8), dmrs);
    d.Elem = e;
    EXPECT_EQ(d.GetDbLink(2).Entity, 12);
    EXPECT_EQ(int64_t{d.GetDbLink(2).DbLink4}, 4464) << "70000 in word 2 only";
    EXPECT_EQ(e.E[e.pAttrN[2] + 7], 1) << "bits 16-23 of the link";
    // A fill linkage, then every entity-form linkage removed: fill and style stay.
    ASSERT_TRUE(d.AddDbAtr(e, 65, 0, 3));
    ASSERT_TRUE(d.AddDbAtr(e, 6513, 16, 1));
    ASSERT_EQ(e.nAttrN, 5);
    // The entities 15 and 16 both go, while the DMRS linkage stays although 65535 is given for the
    // type.
    d.EraseDbAtr(e, 65535, 0, 65535);
    ASSERT_EQ(e.nAttrN, 3);
    EXPECT_EQ(e.ElLen, 52 + 8 + 8 + 16);
    EXPECT_TRUE(e.ElUserStyl);
    EXPECT_TRUE(e.ElJeFill);
    // The DMRS one goes with its own kind; then only style and fill remain, and without them the flag.
    d.EraseDbAtr(e, 65299, 0, 65535);
    EXPECT_EQ(e.nAttrN, 2);
    d.EraseDbAtr(e, 65, 2050, 0);
    d.EraseDbAtr(e, 31225, 0, 0);
    EXPECT_EQ(e.nAttrN, 1) << "a 4-word style linkage stays";
}

TEST(DgnLinks, RefusedWhenFull) {
    TDgnObj d("", 0, nullptr);
    TDgnElement e = Line(d);
    for (int32_t i = 0; i < 24; ++i)
        ASSERT_TRUE(d.AddDbAtr(e, 65299, static_cast<uint16_t>(i + 1), i)) << i;
    const TDgnElement before = e;
    EXPECT_FALSE(d.AddDbAtr(e, 65299, 99, 1)) << "a 25th linkage";
    EXPECT_EQ(e.ElLen, before.ElLen);
    TDgnElement big;
    // The element is 6684 bytes long. A 16-byte linkage would end at 6700, past the limit of 6692,
    // while one of 8 bytes ends exactly on it.
    TDgnBytes(3, 1, 6692 - 36 - 8).U16(30, (6692 - 8 - 32) / 2).Into(big);
    big.ElLen = 6692 - 8;
    d.DoElemHdr(big);
    d.DoElemTelo(big);
    EXPECT_FALSE(d.AddDbAtr(big, 6513, 1, 1)) << "past the element buffer";
    EXPECT_TRUE(d.AddDbAtr(big, 65299, 1, 1)) << "8 bytes still fit";
}

TEST(DgnLinks, IndexKeepsTheLargestLink) {
    TTempFolder t;
    auto linked = [](uint16_t entity, int32_t link) {
        TDgnBytes b(3, 1, 16);
        b.Range(0, 0, 5, 5);
        // The same layout as in AddAndErase. Entity and link are written as one byte each, so they
        // must stay below 256.
        std::vector<uint8_t> l = {7, 0x10, 0x71, 0x19, 0x81, 0x0F, static_cast<uint8_t>(entity), 0,
                                  static_cast<uint8_t>(link), 0, 0, 0, 0, 0, 0, 0};
        return b.Linkage(l);
    };
    TDgnFileBytes b;
    b.Add(linked(15, 7)).Add(linked(15, 12)).Add(linked(16, 3));
    TDgnObj d(t.Write("links.dgn", b.Bytes()), fmOpenRead, nullptr);
    d.SetDbLnk0();
    const std::vector<TDgnDbLnk0> e = Entries(d);
    // Entries are kept per entity: links 7 and 12 of entity 15 fall together and keep 12, and
    // entity 16 has its own entry.
    ASSERT_EQ(e.size(), 2u);
    EXPECT_EQ(std::make_tuple(uint16_t{e[0].DbID}, uint16_t{e[0].SecID}, uint16_t{e[0].EID}, int64_t{e[0].MaxLink}),
              std::make_tuple(uint16_t{6513}, uint16_t{3969}, uint16_t{15}, int64_t{12}));
    EXPECT_EQ(uint16_t{e[1].EID}, 16);
}

} // namespace
} // namespace tarvo
