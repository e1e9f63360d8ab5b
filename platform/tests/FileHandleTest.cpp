/*
 * Checks the file primitives against the real file system: opening by mode word with share locks,
 * creating unique files and replacing one file by another. Each test works in a temporary folder
 * of its own, which is deleted with everything in it when the test ends. Conflicts are provoked by
 * holding one handle while a second open of the same name runs, all in one process. Failures are
 * judged by exception type, message text or errno, and then by what is left on disk.
 */
#include "platform/FileHandle.h"
#include "platform/Stream.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

using namespace tarvo::platform;
namespace fs = std::filesystem;

namespace {

struct TTempDir {
    std::string Path;
    TTempDir() {
        std::string pattern = fs::temp_directory_path().string() + "/fhtest-XXXXXX";
        // mkdtemp writes the final name over the X characters in place, so it needs the writable
        // buffer of a local string.
        Path = mkdtemp(pattern.data());
    }
    ~TTempDir() { fs::remove_all(Path); }
    std::string File(const std::string& name) const { return Path + "/" + name; }
};

void WriteText(const std::string& name, const std::string& text) {
    // The stream is a temporary, so the text is flushed and the file closed before the function
    // returns; old content is cut off.
    std::ofstream(name, std::ios::binary) << text;
}

std::string ReadText(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

} // namespace

TEST(FileHandle, ShareModesConflictLikeFilesInUse) {
    struct Case {
        uint32_t first, second;
        bool secondOpens;
    };
    // The second and third rows differ only in what the second opener wants: beside a reader that
    // denies writing, another reader gets in and a writer does not.
    const Case cases[] = {
        {fmOpenRead | fmShareDenyWrite, fmOpenRead | fmShareDenyWrite, true},
        {fmOpenRead | fmShareDenyWrite, fmOpenRead | fmShareDenyNone, true},
        {fmOpenRead | fmShareDenyWrite, fmOpenReadWrite | fmShareDenyNone, false},
        {fmOpenRead | fmShareDenyWrite, fmOpenReadWrite | fmShareExclusive, false},
        {fmOpenReadWrite | fmShareExclusive, fmOpenRead | fmShareDenyNone, false},
        {fmOpenReadWrite | fmShareExclusive, fmOpenRead | fmShareDenyWrite, false},
        {fmOpenReadWrite | fmShareDenyRead, fmOpenRead, false},
        {fmOpenRead | fmShareDenyNone, fmOpenReadWrite | fmShareDenyNone, true},
        {fmCreate, fmOpenRead, false},
    };
    TTempDir dir;
    const std::string name = dir.File("a.bin");
    for (const auto& c : cases) {
        // Written afresh for each case, because a case that opens with fmCreate empties the file.
        WriteText(name, "data");
        // Must live until the end of the iteration: its lock is what the second open runs into.
        TFileHandle first = OpenFileByMode(name, c.first);
        if (c.secondOpens) {
            EXPECT_NO_THROW(OpenFileByMode(name, c.second)) << std::hex << c.first << " " << c.second;
        } else {
            try {
                OpenFileByMode(name, c.second);
                // Records a failure without leaving the loop, so the remaining cases still run.
                ADD_FAILURE() << std::hex << c.first << " " << c.second;
            } catch (const EFOpenError& e) {
                EXPECT_NE(e.Message().find(FileInUseText), std::string::npos) << e.Message();
            }
        }
    }
}

// An open that truncated at once would empty the file before the lock conflict was noticed, so the
// old content shows that the lock is taken first.
TEST(FileHandle, CreateOfAFileInUseEmptiesNothing) {
    TTempDir dir;
    const std::string name = dir.File("a.bin");
    WriteText(name, "keep me");
    TFileHandle holder = OpenFileByMode(name, fmOpenRead | fmShareDenyWrite);
    EXPECT_THROW(OpenFileByMode(name, fmCreate), EFCreateError);
    EXPECT_EQ(ReadText(name), "keep me");
}

TEST(FileHandle, OpenErrorsCarryTheNameAndReason) {
    TTempDir dir;
    try {
        OpenFileByMode(dir.File("missing"), fmOpenRead);
        FAIL();
    } catch (const EFOpenError& e) {
        EXPECT_EQ(e.Message(), "Cannot open file \"" + dir.File("missing") + "\". " + OsErrorText(ENOENT));
    }
    // The system itself lets a folder be opened for reading, so this refusal needs a check beyond
    // the plain open.
    EXPECT_THROW(OpenFileByMode(dir.Path, fmOpenRead), EFOpenError);
    EXPECT_THROW(OpenFileByMode(dir.File("no/such/folder"), fmCreate), EFCreateError);
}

TEST(FileHandle, UniqueFilesAreNewAndPrivate) {
    TTempDir dir;
    std::string a, b;
    int err = 0;
    TFileHandle ha = CreateUniqueFile(dir.Path, "T", ".tmp", a, err);
    // The trailing slash must make no difference to the folder used.
    TFileHandle hb = CreateUniqueFile(dir.Path + "/", "T", ".tmp", b, err);
    ASSERT_TRUE(ha.Valid() && hb.Valid());
    EXPECT_NE(a, b);
    EXPECT_EQ(fs::path(a).parent_path(), fs::path(dir.Path));
    EXPECT_EQ(fs::path(a).filename().string().substr(0, 1), "T");
    EXPECT_EQ(fs::path(a).extension(), ".tmp");
    struct stat st {};
    ASSERT_EQ(stat(a.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    // Here failure comes back as an invalid handle and an errno, not as an exception, and the name
    // left in a by the first call is cleared.
    TFileHandle none = CreateUniqueFile(dir.File("missing"), "T", ".tmp", a, err);
    EXPECT_FALSE(none.Valid());
    EXPECT_EQ(err, ENOENT);
    EXPECT_TRUE(a.empty());
}

TEST(FileHandle, ReplaceFileKeepsTheTargetsPermissions) {
    TTempDir dir;
    WriteText(dir.File("new"), "new content");
    WriteText(dir.File("old"), "old");
    // Set explicitly, since the mode WriteText gives depends on the umask; 0640 then has to come
    // from the old target.
    chmod(dir.File("old").c_str(), 0640);
    EXPECT_EQ(ReplaceFile(dir.File("new"), dir.File("old")), 0);
    EXPECT_EQ(ReadText(dir.File("old")), "new content");
    EXPECT_FALSE(fs::exists(dir.File("new")));
    struct stat st {};
    ASSERT_EQ(stat(dir.File("old").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);

    EXPECT_EQ(ReplaceFile(dir.File("missing"), dir.File("old")), ENOENT);
    EXPECT_EQ(ReadText(dir.File("old")), "new content");
}

TEST(FileHandle, ReplaceFileAcrossFileSystemsCopies) {
    struct stat a {
    }, b{};
    const std::string other = "/dev/shm";
    // A rename cannot cross file systems, so the copying path is reached only if the two folders
    // lie on different devices.
    if (stat(other.c_str(), &a) != 0 || stat(fs::temp_directory_path().c_str(), &b) != 0 ||
        a.st_dev == b.st_dev)
        GTEST_SKIP() << "no second file system";
    TTempDir dir;
    // The process id keeps parallel runs apart. The file lies outside dir, so its removal is up to
    // ReplaceFile.
    const std::string source = other + "/fhtest-" + std::to_string(getpid());
    WriteText(source, "across");
    EXPECT_EQ(ReplaceFile(source, dir.File("t")), 0);
    EXPECT_EQ(ReadText(dir.File("t")), "across");
    EXPECT_FALSE(fs::exists(source));
    // One entry means that only the target is there and no intermediate copy stayed behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path), fs::directory_iterator()), 1);
}
