#include "dgn/tools/DgnLstMsl.h"

#include "dgn/model/DgnObjN.h"
#include "dgn/model/tests/DgnFileBuilder.h"
#include "foundation/tests/StreamTestFiles.h"
#include "platform/Files.h"

#include <gtest/gtest.h>

namespace tarvo {
namespace {

using namespace tarvo::test;

// A line on level 1 with the linkage bytes.
TDgnBytes Linked(const std::vector<uint8_t>& linkage) {
    return TDgnBytes(3, 1, 16).Range(0, 0, 10, 10).Linkage(linkage);
}
std::vector<uint8_t> Dmrs(uint8_t entity, uint8_t link) {
    return {0, 0, entity, 0, link, 0, 0, 0};
}
std::vector<uint8_t> Form(uint16_t entity, uint32_t link) {
    std::vector<uint8_t> b = {0x07, 0x10, 0x71, 0x19, 0x81, 0x0F, uint8_t(entity), uint8_t(entity >> 8)};
    for (int i = 0; i < 4; ++i)
        b.push_back(uint8_t(link >> (8 * i)));
    b.insert(b.end(), 4, 0);
    return b;
}

TEST(DgnLstMsl, GroupsMembersAndRepeatedLinks) {
    TTempDirGuard temp;
    TTempFolder t;
    {
        TDgnObj none(t.Write("none.dgn", TDgnFileBytes().Add(TDgnBytes(3, 1, 16).Range(0, 0, 1, 1)).Bytes()),
                     platform::fmOpenRead, nullptr);
        TDgnLstMsl l;
        l.Build(none);
        EXPECT_TRUE(l.FDbLnk0.empty());
    }
    TDgnFileBytes f;
    f.Add(Linked(Dmrs(4, 9))).Add(Linked(Dmrs(3, 8)));
    for (uint32_t link : {5u, 7u, 5u, 5u})
        f.Add(Linked(Form(12, link)));
    TDgnObj d(t.Write("links.dgn", f.Bytes()), platform::fmOpenRead, nullptr);
    TDgnLstMsl l;
    l.Build(d);
    ASSERT_EQ(l.FDbLnk0.size(), 3u);
    EXPECT_EQ(l.GroupLine(0), "DBF      12   7      4");
    EXPECT_EQ(l.GroupLine(1), "DMRS     3    8      1");
    EXPECT_EQ(l.GroupLine(2), "DMRS     4    9      1") << "two DMRS groups by their entity";
    std::vector<int> marks;
    std::vector<uint32_t> links;
    for (int32_t m = 0; m < l.FDbLnk0[0].Count(); ++m) {
        const TDgnLstMslRec r = l.FDbLnk0[0].Member(m);
        marks.push_back(+r.Mark); // packed fields are copied, never bound
        links.push_back(+r.MsLink);
    }
    EXPECT_EQ(links, (std::vector<uint32_t>{5, 5, 5, 7}));
    EXPECT_EQ(marks, (std::vector<int>{1, 2, 2, 0}));
    EXPECT_EQ(l.MemberLine(0, 3), "         7      5") << "MSLINK and the element's index";
    EXPECT_EQ(LstMslLabel(0xFFF1), "Dbx64   ");
    EXPECT_EQ(LstMslLabel(0x41), "??   41h");
}

TEST(DgnLstMsl, TheFilledShapeOfTheOutsideDrawing) {
    const std::string src = OutsideDgn("smalltest.dgn");
    if (src.empty())
        GTEST_SKIP() << "no outside test data";
    TTempDirGuard temp;
    TDgnObj d(src, platform::fmOpenRead, nullptr);
    TDgnLstMsl l;
    l.Build(d);
    ASSERT_EQ(l.FDbLnk0.size(), 1u);
    EXPECT_EQ(l.GroupLine(0), "??   41h 2050 83     1");
    ASSERT_EQ(l.FDbLnk0[0].Count(), 1);
    const TDgnLstMslRec r = l.FDbLnk0[0].Member(0);
    EXPECT_EQ(+r.MsLink, 83u);
    ASSERT_TRUE(d.GetElemHdr(+r.ElInd));
    EXPECT_EQ(d.Elem.ElTyp, 6) << "the shape";
}

TEST(DgnLstMsl, FiftyThousandMembers) {
    TTempDirGuard temp;
    TTempFolder t;
    TDgnFileBytes f;
    for (uint32_t i = 0; i < 50000; ++i)
        f.Add(Linked(Form(1, i + 1)));
    TDgnObj d(t.Write("many.dgn", f.Bytes()), platform::fmOpenRead, nullptr);
    TDgnLstMsl l;
    l.Build(d);
    ASSERT_EQ(l.FDbLnk0.size(), 1u);
    EXPECT_EQ(l.FDbLnk0[0].Count(), 50000);
    EXPECT_EQ(+l.FDbLnk0[0].Rec.MaxLink, 50000);
}

} // namespace
} // namespace tarvo
