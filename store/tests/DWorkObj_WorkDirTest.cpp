/*
 * Checks that SaveToWorkDir puts a drawing and its companion files into a folder under the fixed
 * base name TmpGds. One test compares the copies with a drawing that has a point list and a
 * protocol, the other starts from leftovers and a drawing that has neither.
 */
#include "store/tests/ReposFixture.h"

#include "foundation/DSysUtil_Compare.h" // CreateCompareObj
#include "platform/Files.h"
#include "platform/Path.h"
#include "pointlists/SezObj0.h"
#include "pointlists/SezXYZ0.h"
#include "store/tests/TestRepos.h"

#include <filesystem>

using namespace tarvo;
using namespace tarvo::test;

namespace {

class WorkDirTest : public ReposTest {
protected:
    void SetUp() override {
        ReposTest::SetUp();
        CreateCompareObj();
        Dir = Path("WorkGds");
        std::filesystem::create_directory(Dir);
    }
    // The extension is passed with its dot, as in ".QYD2".
    std::string TmpGds(const std::string& ext) const { return Dir + "/TmpGds" + ext; }
    std::string Dir;
};

} // namespace

TEST_F(WorkDirTest, TemplateFilesAreTheDrawingAndItsList) {
    auto r = TLyxRepos::Create(Write("d.QYD2", BuildDrawing({})), omExcl);
    // XSezObj is dereferenced right after this, so the list has to be open first.
    ASSERT_TRUE(r->TestOpenSez(false, 0));
    TXyzObj0& list = *r->XSezObj;
    ASSERT_NE(list.XYZData()->SezPozn, nullptr);
    list.XYZData()->SezPozn->AppendP(MakeCisloBoduM2(-1, 12, 3, 4, 0), "hraniční kámen");
    list.OpenPrn(Path("d"), true);
    list.TiskProt(true, "řádek protokolu");
    // A change in the main cursor's buffer, not yet written.
    Load(*r, 3).SetLvlEl(20);

    ASSERT_TRUE(r->SaveToWorkDir(Dir));
    const std::pair<std::string, std::string> files[] = {
        {Path("d.QYD2"), TmpGds(".QYD2")},
        {Path("d.XYZ2"), TmpGds(".XYZ2")},
        {Path("d.XYP2"), TmpGds(".XYP2")},
    };
    for (const auto& [own, tmp] : files) {
        SCOPED_TRACE(tmp);
        ASSERT_TRUE(platform::FileExists(tmp));
        EXPECT_EQ(TTestDir::Read(tmp), TTestDir::Read(own));
    }
    // The protocol is stored in the ANSI code page with a CRLF line end, so the UTF-8 literal is
    // converted before comparing.
    EXPECT_EQ(TTestDir::Read(TmpGds(".PRN2")), Utf8ToAnsi("řádek protokolu") + "\r\n");
    r.reset();
    // The copy is opened on its own after r is gone, so level 20 can only come from the saved
    // file. The search accepts it in any record without the 0x80 bit, wherever the changed element
    // ended up.
    auto copy = TLyxRepos::Create(TmpGds(".QYD2"), omRead);
    bool moved = false;
    TElemObj el(copy.get(), Full(115));
    for (int32_t n = 1; n <= copy->Count(); ++n)
        moved = moved || (copy->ReadElInd(n, el) && !(el.eh().Typ & 0x80) && el.eh().Lvl == 20);
    EXPECT_TRUE(moved) << "the buffer was posted before the copy";
}

TEST_F(WorkDirTest, PartsTheDrawingLacksAreNotLeftFromAnEarlierOne) {
    // Only the list and the protocol are planted. For .XYP2 the loop below shows merely that none
    // gets created.
    WriteBytes(TmpGds(".XYZ2"), "list of another drawing");
    WriteBytes(TmpGds(".PRN2"), "protocol of another drawing");
    auto r = TLyxRepos::Create(Write("bare.QYD2", BuildDrawing({})), omExcl);
    ASSERT_TRUE(r->SaveToWorkDir(Dir));
    EXPECT_EQ(TTestDir::Read(TmpGds(".QYD2")), TTestDir::Read(Path("bare.QYD2")));
    for (const char* ext : {".XYZ2", ".XYP2", ".PRN2"})
        EXPECT_FALSE(platform::FileExists(TmpGds(ext))) << ext;

    // A missing folder makes the save fail, and the last check shows that it is not created on the
    // way.
    EXPECT_FALSE(r->SaveToWorkDir(Path("missing"))) << "no such folder";
    EXPECT_FALSE(r->SaveToWorkDir(""));
    EXPECT_FALSE(platform::FileExists(Path("missing")));
}
