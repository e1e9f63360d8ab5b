/*
 * Writes small archives with WriteTestZip, unpacks them with UnzipAll into a temporary folder and
 * looks at what is on the disk afterwards. The refusal tests check the folder's content as well as
 * the result, since a refusal must leave nothing behind. The archive lies next to the output
 * folder, not in it, so it does not disturb the checks for emptiness.
 */
#include "platform/zip/Unzip.h"
#include "platform/zip/tests/TestZip.h"

#include "platform/testsupport/TestFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace tarvo::platform {
namespace {

namespace fs = std::filesystem;

struct TUnzipFolder : ::testing::Test {
    fs::path Root;
    void SetUp() override {
        // An array and not a pointer to a literal, because mkdtemp writes the chosen name into it.
        char tmpl[] = "/tmp/unzip-test-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        Root = tmpl;
        fs::create_directory(Root / "out");
    }
    void TearDown() override { fs::remove_all(Root); }
    std::string Zip() const { return (Root / "a.zip").string(); }
    std::string Out() const { return (Root / "out").string(); }
    static std::string Read(const fs::path& p) {
        std::ifstream f(p, std::ios::binary);
        std::stringstream s;
        s << f.rdbuf();
        return s.str();
    }
};

TEST_F(TUnzipFolder, UnpacksFilesAndFoldersReplacingWhatIsThere) {
    ASSERT_TRUE(
        test::WriteTestZip(Zip(), {{"600008.VFK", "&HVERZE;\"5.1\"\n"}, {"sub/", ""}, {"sub/b.txt", "b"}}));
    // An older file under the same name, which the unpacked one has to replace.
    std::ofstream(Root / "out" / "600008.VFK") << "old";
    const TUnzipResult r = UnzipAll(Zip(), Out());
    ASSERT_TRUE(r.Ok) << r.Error;
    EXPECT_EQ(Read(Root / "out" / "600008.VFK"), "&HVERZE;\"5.1\"\n");
    EXPECT_EQ(Read(Root / "out" / "sub" / "b.txt"), "b");
    // The archive has three entries, but the folder "sub/" is not listed among the files.
    EXPECT_EQ(r.Files.size(), 2u);
    // Counts regular files at every depth, so a temporary file left by the atomic writing would
    // raise the number above 2.
    size_t n = 0;
    for (const auto& e : fs::recursive_directory_iterator(Root / "out"))
        n += e.is_regular_file();
    EXPECT_EQ(n, 2u) << "no unique file is left behind";
}

// Each archive holds one good entry first, so a refusal shows that nothing at all was written.
TEST_F(TUnzipFolder, AnArchiveThatCouldLeaveTheFolderIsRefusedWhole) {
    const std::vector<test::TZipEntry> bad[] = {
        {{"ok.VFK", "x"}, {"../x.VFK", "y"}},   {{"ok.VFK", "x"}, {"a/../../x.VFK", "y"}},
        {{"ok.VFK", "x"}, {"/tmp/x.VFK", "y"}}, {{"ok.VFK", "x"}, {"C:\\x.VFK", "y"}},
        {{"ok.VFK", "x"}, {"..\\x.VFK", "y"}},  {{"ok.VFK", "x"}, {"l", "/etc/passwd", true}},
    };
    // The archive is overwritten on each round while the output folder stays the same, so it has
    // to be still empty after each refusal.
    for (const auto& entries : bad) {
        SCOPED_TRACE(entries[1].Name);
        ASSERT_TRUE(test::WriteTestZip(Zip(), entries));
        // Guards the test itself: if the helper wrote a plain file, the link case would prove
        // nothing. Where the tool is not installed the check is left out.
        if (entries[1].Link && fs::exists("/usr/bin/unzip")) {
            EXPECT_NE(test::RunTool("unzip -Z -l " + Zip() + " 2>&1").find("lrwx"), std::string::npos)
                << "the archive really holds a link";
        }
        const TUnzipResult r = UnzipAll(Zip(), Out());
        EXPECT_FALSE(r.Ok);
        // This word belongs to the message about a refused entry, so a failure for another reason,
        // such as a damaged archive, does not pass.
        EXPECT_NE(r.Error.find("nepřípustnou"), std::string::npos) << r.Error;
        EXPECT_TRUE(fs::is_empty(Root / "out"));
        // The place where "../x.VFK" would land, seen from the output folder.
        EXPECT_FALSE(fs::exists(Root / "x.VFK"));
    }
}

TEST_F(TUnzipFolder, ALinkedSubfolderOfTheTargetIsNotFollowed) {
    fs::create_directory(Root / "elsewhere");
    // Here the link is in the target folder and not in the archive. The entry's name is harmless
    // and passes the first pass, so the refusal has to come from making the folders.
    fs::create_directory_symlink(Root / "elsewhere", Root / "out" / "sub");
    ASSERT_TRUE(test::WriteTestZip(Zip(), {{"sub/x.VFK", "y"}}));
    const TUnzipResult r = UnzipAll(Zip(), Out());
    EXPECT_FALSE(r.Ok);
    EXPECT_TRUE(fs::is_empty(Root / "elsewhere"));
}

TEST_F(TUnzipFolder, NotAnArchiveIsAnErrorAndTheFileStays) {
    // A web page saved under the archive's name, as a download may leave it.
    std::ofstream(Zip()) << "<html>not found</html>";
    const TUnzipResult r = UnzipAll(Zip(), Out());
    EXPECT_FALSE(r.Ok);
    EXPECT_NE(r.Error.find("nelze otevřít"), std::string::npos) << r.Error;
    // The archive is opened for reading, so the failed attempt must not change or remove it.
    EXPECT_EQ(Read(Zip()), "<html>not found</html>");
    EXPECT_TRUE(fs::is_empty(Root / "out"));
}

} // namespace
} // namespace tarvo::platform
