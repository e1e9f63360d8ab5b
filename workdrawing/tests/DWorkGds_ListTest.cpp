/*
 * Creates drawings, reopens one of them, and checks the point list that belongs to them: its file,
 * its link to the drawing and the lines an opening adds to the drawing's .PRN file. The first test
 * looks at a new list in memory and on disk. The second writes points, closes the drawing and
 * opens it again for edit and then read-only, so its steps depend on their order.
 */
#include "workdrawing/tests/QydBuilder.h"

#include "foundation/SIGLIB_CodePage.h"
#include "platform/Path.h"
#include "pointlists/SezXYZ0.h"
#include "pointlists/tests/SezTestKit.h"

#include <regex>
#include <sstream>

namespace tarvo::test {
namespace {

using platform::FileExists;

class WorkGdsListTest : public WorkGdsTest {
protected:
    std::string Cat() { return Catalogue({Feature(1, 2, "Hranice")}); }
    static std::vector<std::string> Lines(const std::string& file) {
        std::vector<std::string> v;
        // The bytes are turned into UTF-8 because the expected text, such as "bodů", is UTF-8 in
        // this source.
        std::istringstream in(AnsiToUtf8(TTestDir::Read(file)));
        for (std::string l; std::getline(in, l);) {
            if (!l.empty() && l.back() == '\r')
                l.pop_back();
            v.push_back(l);
        }
        return v;
    }
};

TEST_F(WorkGdsListTest, NewDrawingGetsANewListOfItsFamily) {
    Write("PLAN.DGX", "[START]\r\n");
    auto g = Open(Path("PLAN.DGN"), otNew, Cat(), ss_qy15);
    ASSERT_NE(g->Repos()->XSezObj, nullptr);
    // The family ss_qy15 decides the extension; the default family below gets L.XYZ.
    EXPECT_EQ(g->Repos()->XSezObj->FileName(), Path("PLAN.XY15"));
    EXPECT_TRUE(FileExists(Path("PLAN.XY15")));
    EXPECT_EQ(g->Repos()->XSezObj->SezGds(), g.get());
    EXPECT_EQ(g->SezObj(), g->Repos()->XSezObj.get());
}

TEST_F(WorkGdsListTest, ProtocolOpeningNamesTheListAndItsPoints) {
    {
        auto g = Open(Path("L.QYD"), otNew, Cat());
        TXyzObj0& s = *g->Repos()->XSezObj;
        for (uint16_t bo = 1; bo <= 3; ++bo) {
            TDSezRec_2 b = Bod(1230, 5, bo, 100 + bo, 200);
            s.PutBod(b);
        }
    }
    const std::string prn = Path("L.PRN");
    ASSERT_TRUE(FileExists(prn));
    // Lines already there are counted, not compared, so lines[before] is the first one the next
    // opening adds.
    const size_t before = Lines(prn).size();
    {
        auto g = Open(Path("L.QYD"), otEdit);
        EXPECT_EQ(g->Repos()->OpenMode(), omExcl);
        ASSERT_NE(g->Repos()->XSezObj, nullptr) << "opened for edit with its list";
        EXPECT_EQ(g->Repos()->XSezObj->Count(), 3);
    }
    const std::vector<std::string> lines = Lines(prn);
    ASSERT_EQ(lines.size(), before + 3) << "an opening for edit goes on in the protocol";
    const std::regex first(R"(\d{1,2}\.\d{1,2}\.\d{4} \d{1,2}:\d{2}:\d{2} (.*)  3 bodů)");
    std::smatch m;
    ASSERT_TRUE(std::regex_match(lines[before], m, first)) << lines[before];
    EXPECT_EQ(m[1].str(), Path("L.XYZ"));
    EXPECT_EQ(lines[before + 1], std::string(80, '='));
    EXPECT_EQ(lines[before + 2], " ");

    auto r = Open(Path("L.QYD"), otReadOnly);
    EXPECT_NE(r->Repos()->XSezObj, nullptr) << "a read-only drawing has its list too";
    EXPECT_EQ(Lines(prn).size(), before + 3) << "a reference writes no protocol";
}

} // namespace
} // namespace tarvo::test
