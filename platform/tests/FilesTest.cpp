/*
 * Exercises the file layer on a real file system: share locks, names made from outside data,
 * whole-file reads, atomic writes, backups, lookup without regard to case and the user's folders.
 * The tests run in temporary folders and compare content, permission bits and folder listings
 * after both success and failure. A recurring check is that a failed write leaves the target as it
 * was and no unique file beside it. Tests that expect the usual permissions fix the umask first,
 * since it takes part in the result. Locks are tested between handles of the same process, so the
 * order in which handles are opened and closed is part of each such test.
 */
#include "platform/Files.h"
#include "platform/Dbf.h"
#include "platform/IniFile.h"
#include "platform/Path.h"
#include "platform/Stream.h"
#include "platform/testsupport/TestFiles.h"

#include <gmock/gmock.h>

#include <gtest/gtest.h>


#include <algorithm>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using namespace tarvo::platform;
namespace fs = std::filesystem;

namespace {

// Declare it before the handles of a test: locals are destroyed in reverse order, so the files are
// closed before the folder goes.
struct TTempDir {
    std::string Path;
    TTempDir() {
        std::string pattern = fs::temp_directory_path().string() + "/fhtest-XXXXXX";
        Path = mkdtemp(pattern.data());
    }
    ~TTempDir() { fs::remove_all(Path); }
    std::string File(const std::string& name) const { return Path + "/" + name; }
};

void WriteText(const std::string& name, const std::string& text) {
    std::ofstream(name, std::ios::binary) << text;
}

std::string ReadText(const std::string& name) {
    return tarvo::test::ReadTestFile(name);
}

// Includes the set-id and sticky bits. A file that cannot be examined gives 0, which matches none
// of the modes expected here, so a missing file fails the comparison.
unsigned ModeOf(const std::string& name) {
    struct stat st {};
    return stat(name.c_str(), &st) == 0 ? st.st_mode & 07777 : 0u;
}

// Sorted because a directory is listed in no fixed order, which lets tests compare the whole
// listing with a literal one.
std::vector<std::string> Names(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Sets the umask for the life of the object.
class TUmask {
public:
    // umask sets the new mask and returns the old one in a single call. The mask belongs to the
    // whole process, so it also governs files made by helpers.
    explicit TUmask(mode_t mask) : FOld(umask(mask)) {}
    ~TUmask() { umask(FOld); }

private:
    mode_t FOld;
};

} // namespace

TEST(Files, ShareModesConflictLikeFilesInUse) {
    struct Case {
        uint32_t first, second;
        bool secondOpens;
    };
    // Exclusive use shuts out even a reader that denies nothing, and fmCreate without a share flag
    // shuts out a plain reader as well.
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
        WriteText(name, "data");
        // Closed at the end of the iteration, which frees the name for the next case.
        TFileHandle first = OpenFileByMode(name, c.first);
        if (c.secondOpens) {
            EXPECT_NO_THROW(OpenFileByMode(name, c.second)) << std::hex << c.first << " " << c.second;
        } else {
            try {
                OpenFileByMode(name, c.second);
                ADD_FAILURE() << std::hex << c.first << " " << c.second;
            } catch (const EFOpenError& e) {
                // Only the in-use text counts here; an open that failed for another reason would
                // have the right type but not this message.
                EXPECT_NE(e.Message().find(FileInUseText), std::string::npos) << e.Message();
            }
        }
    }
}

TEST(Files, CreateOfAFileInUseEmptiesNothing) {
    TTempDir dir;
    const std::string name = dir.File("a.bin");
    WriteText(name, "keep me");
    // Even a holder that only reads blocks the creation, because creating the file would change
    // the content under it.
    TFileHandle holder = OpenFileByMode(name, fmOpenRead | fmShareDenyWrite);
    EXPECT_THROW(OpenFileByMode(name, fmCreate), EFCreateError);
    EXPECT_EQ(ReadText(name), "keep me");
}

TEST(Files, OpenErrorsCarryTheNameAndReason) {
    TTempDir dir;
    try {
        OpenFileByMode(dir.File("missing"), fmOpenRead);
        FAIL();
    } catch (const EFOpenError& e) {
        // Compares the full text: the name in quotes, then the system's reason for ENOENT.
        EXPECT_EQ(e.Message(), "Cannot open file \"" + dir.File("missing") + "\". " + OsErrorText(ENOENT));
    }
    EXPECT_THROW(OpenFileByMode(dir.Path, fmOpenRead), EFOpenError);
    EXPECT_THROW(OpenFileByMode(dir.File("no/such/folder"), fmCreate), EFCreateError);
}

// Separators, control characters and a leading dot become underscores. For example "../escaped"
// first turns into ".._escaped", and the leading dot then gives "_._escaped", while dots further
// in stay.
TEST(Files, NamesFromOutsideDataAreOneSafeComponent) {
    struct Case {
        std::string in, kept; // kept: the name before the hash, which follows only when something changed
        bool hashed;
    };
    // The row with the zero byte passes its length of 9, since a plain literal would end at that
    // byte and never test it.
    const Case cases[] = {
        {"ortofoto_2020", "ortofoto_2020", false},
        {"ortofoto.2020", "ortofoto.2020", false},
        {"a&b c", "a&b c", false},
        {"Česká mapa", "Česká mapa", false},
        {"../escaped", "_._escaped", true},
        {"/../../x", "_.._.._x", true},
        {"a/b", "a_b", true},
        {"a\\b", "a_b", true},
        {".hidden", "_hidden", true},
        {"..", "_.", true},
        {".", "_", true},
        {"", "_", true},
        {std::string("tab\tnul\0x", 9), "tab_nul_x", true},
    };
    for (const Case& c : cases) {
        const std::string safe = SafeFileNameComponent(c.in);
        EXPECT_EQ(safe.substr(0, c.kept.size()), c.kept) << c.in;
        // A changed name is nine bytes longer than its kept part, and an unchanged name gets no
        // suffix, so ordinary names stay as the user knows them.
        EXPECT_EQ(safe.size(), c.kept.size() + (c.hashed ? 9 : 0)) << c.in;
        EXPECT_EQ(safe.find('/'), std::string::npos) << c.in;
        // An empty input yields "_", so there is a first character to look at.
        EXPECT_NE(safe.front(), '.') << c.in;
    }
    // Names that differ stay apart after the replacements; a long name is cut whole characters at a time.
    EXPECT_NE(SafeFileNameComponent("a/b"), SafeFileNameComponent("a\\b"));
    // At most 200 bytes of the name are kept, and the suffix of 9 makes 209.
    EXPECT_EQ(SafeFileNameComponent(std::string(300, 'x')).size(), 209u);
    // The letter takes two bytes in UTF-8, so 199 + 2 = 201 exceeds 200. Cutting at 200 would
    // leave half a character, hence the whole letter goes and 199 bytes remain.
    std::string cut = SafeFileNameComponent(std::string(199, 'x') + "č");
    cut.resize(cut.size() - 9);
    EXPECT_EQ(cut, std::string(199, 'x'));
}

// The refusals are asked for by flags. Following the link with fmCreate would empty a file
// elsewhere, so the target's text is checked after all three refused opens.
TEST(Files, OpensThatRefuseLinksAndExistingFiles) {
    TTempDir dir;
    const std::string target = dir.File("target"), link = dir.File("link");
    WriteText(target, "someone else's");
    fs::create_symlink(target, link);
    EXPECT_THROW(OpenFileByMode(link, fmOpenReadWrite, 0666, ofNoFollow), EFOpenError);
    EXPECT_THROW(OpenFileByMode(link, fmCreate, 0666, ofNoFollow), EFCreateError);
    EXPECT_THROW(OpenFileByMode(target, fmCreate, 0666, ofCreateNew), EFCreateError);
    EXPECT_EQ(ReadText(target), "someone else's");
    // Both flags together must not hinder the normal case of a name that does not exist yet.
    EXPECT_NO_THROW(OpenFileByMode(dir.File("new"), fmCreate, 0666, ofNoFollow | ofCreateNew));
    EXPECT_NO_THROW(OpenFileByMode(link, fmOpenRead)) << "followed where not refused";
}

// Whole files are read to their end, also where the system tells no size; what is no file and a failing
// read are told apart from a missing file.
TEST(Files, WholeFileReads) {
    TTempDir dir;
    WriteText(dir.File("a.txt"), "abc");
    struct Case {
        std::string name;
        size_t limit;
        TReadFail fail;
        int err;
        std::string bytes;
    };
    // A limit shorter than the file is no error: 2 of "abc" gives "ab". A folder and a device may
    // well open, so they are told apart by their kind and get an errno that stands for it.
    const Case cases[] = {
        {dir.File("a.txt"), SIZE_MAX, TReadFail::None, 0, "abc"},
        {dir.File("a.txt"), 2, TReadFail::None, 0, "ab"},
        {dir.File("none"), SIZE_MAX, TReadFail::Open, ENOENT, ""},
        {dir.Path, SIZE_MAX, TReadFail::NotAFile, EISDIR, ""},
        {"/dev/null", SIZE_MAX, TReadFail::NotAFile, ENODEV, ""},
        {"/proc/self/mem", SIZE_MAX, TReadFail::Read, EIO, ""}, // its first page is never mapped
    };
    for (const Case& c : cases) {
        // Both outputs start with values no case expects, so the call has to set them itself, also
        // when it fails.
        std::string bytes = "old";
        int err = -1;
        EXPECT_EQ(ReadFileInto(c.name, bytes, err, c.limit), c.fail) << c.name;
        EXPECT_EQ(err, c.err) << c.name;
        EXPECT_EQ(bytes, c.bytes) << c.name;
    }
    // Files under /proc report a size of 0 although they have content, so a reader trusting the
    // size would return nothing.
    EXPECT_THAT(ReadWholeFile("/proc/self/status"), ::testing::HasSubstr("Name:"));
    // Returns an empty text when nothing is thrown, which then fails the comparison with the
    // expected message.
    const auto message = [](const std::string& name) {
        try {
            ReadWholeFile(name);
        } catch (const EStreamError& e) {
            return e.Message();
        }
        return std::string();
    };
    // A missing file gets no reason after its name, while a folder and a device do; a failure
    // after opening has a different verb.
    EXPECT_EQ(message(dir.File("none")), "Soubor nelze otevřít " + dir.File("none"));
    EXPECT_EQ(message(dir.Path), "Soubor nelze otevřít " + dir.Path + ": je to složka");
    EXPECT_EQ(message("/dev/null"), "Soubor nelze otevřít /dev/null: není to soubor");
    EXPECT_EQ(message("/proc/self/mem"), "Soubor nelze přečíst /proc/self/mem");
}

TEST(Files, UniqueFilesAreNewAndPrivate) {
    TTempDir dir;
    std::string a, b;
    int err = 0;
    // Both calls ask for the same folder, prefix and extension, so only the generated middle part
    // can keep the names apart.
    TFileHandle ha = CreateUniqueFile(dir.Path, "T", ".tmp", a, err);
    TFileHandle hb = CreateUniqueFile(dir.Path + "/", "T", ".tmp", b, err);
    ASSERT_TRUE(ha.Valid() && hb.Valid());
    EXPECT_NE(a, b);
    EXPECT_EQ(fs::path(a).parent_path(), fs::path(dir.Path));
    EXPECT_EQ(fs::path(a).filename().string().substr(0, 1), "T");
    EXPECT_EQ(fs::path(a).extension(), ".tmp");
    struct stat st {};
    ASSERT_EQ(stat(a.c_str(), &st), 0);
    // Only the owner may read or write it, whatever wider mode the umask would allow.
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    TFileHandle none = CreateUniqueFile(dir.File("missing"), "T", ".tmp", a, err);
    EXPECT_FALSE(none.Valid());
    EXPECT_EQ(err, ENOENT);
    EXPECT_TRUE(a.empty());
}

TEST(Files, ReplaceFileKeepsTheTargetsPermissions) {
    TTempDir dir;
    WriteText(dir.File("new"), "new content");
    WriteText(dir.File("old"), "old");
    chmod(dir.File("old").c_str(), 0640);
    // The content comes from the first file and the permissions from the second, whose name stays.
    EXPECT_EQ(ReplaceFile(dir.File("new"), dir.File("old")), 0);
    EXPECT_EQ(ReadText(dir.File("old")), "new content");
    EXPECT_FALSE(fs::exists(dir.File("new")));
    struct stat st {};
    ASSERT_EQ(stat(dir.File("old").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);

    // A missing source must be noticed before the target is touched.
    EXPECT_EQ(ReplaceFile(dir.File("missing"), dir.File("old")), ENOENT);
    EXPECT_EQ(ReadText(dir.File("old")), "new content");
}

TEST(Files, ReplaceFileAcrossFileSystemsCopies) {
    struct stat a {
    }, b{};
    const std::string other = "/dev/shm";
    // Skips where there is no /dev/shm or where it shares a device with the temporary folder, as a
    // plain rename would then do.
    if (stat(other.c_str(), &a) != 0 || stat(fs::temp_directory_path().c_str(), &b) != 0 ||
        a.st_dev == b.st_dev)
        GTEST_SKIP() << "no second file system";
    TTempDir dir;
    const std::string source = other + "/fhtest-" + std::to_string(getpid());
    WriteText(source, "across");
    EXPECT_EQ(ReplaceFile(source, dir.File("t")), 0);
    EXPECT_EQ(ReadText(dir.File("t")), "across");
    // After a copy the source has to be removed separately, which a rename would have done by
    // itself.
    EXPECT_FALSE(fs::exists(source));
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path), fs::directory_iterator()), 1);
}

// With the mask 022 a new file gets 0666 less 022, that is 0644. An existing 0664 must survive
// although the mask would take away the group's write bit, and a private file ends as 0600 even
// over a target that had 0644.
TEST(Files, AtomicWritesGiveTheUsualModeOrKeepTheTargets) {
    TUmask mask(022);
    TTempDir dir;
    struct Case {
        const char* name;
        int existingMode; // -1: no file yet
        TFileRights rights;
        unsigned mode;
    };
    const Case cases[] = {
        {"new.ini", -1, TFileRights::Usual, 0644},
        {"old.ini", 0640, TFileRights::Usual, 0640},
        {"shared.dgx", 0664, TFileRights::Usual, 0664},
        {"new.key", -1, TFileRights::Private, 0600},
        {"old.key", 0644, TFileRights::Private, 0600},
    };
    for (const auto& c : cases) {
        const std::string name = dir.File(c.name);
        if (c.existingMode >= 0) {
            WriteText(name, "old");
            // Needed because WriteText creates its file under the mask and would give 0644 in
            // every case.
            chmod(name.c_str(), static_cast<mode_t>(c.existingMode));
        }
        WriteFileAtomic(name, "new content", c.rights);
        EXPECT_EQ(ReadText(name), "new content") << c.name;
        EXPECT_EQ(ModeOf(name), c.mode) << c.name;
    }
    // Each case has its own name, so any extra entry would be a leftover of a write.
    EXPECT_EQ(Names(dir.Path).size(), std::size(cases)) << "no unique file is left";
}

TEST(Files, AFailedAtomicWriteLeavesTheTargetAndNoUniqueFile) {
    TTempDir dir;
    const std::string name = dir.File("a.ini");
    WriteText(name, "old content");
    // The callback fails after seven bytes have reached the new file. The exception must come
    // through with its type, and the half-written file must be gone.
    EXPECT_THROW(WriteFileAtomic(name,
                                 [](const TFileHandle& f) {
                                     ASSERT_TRUE(WriteAll(f.Fd(), "partial", 7));
                                     throw EWriteError("disk full");
                                 }),
                 EWriteError);
    EXPECT_EQ(ReadText(name), "old content");
    EXPECT_EQ(Names(dir.Path), std::vector<std::string>{"a.ini"});

    try {
        WriteFileAtomic(dir.File("no/such/folder/b.ini"), "x");
        FAIL();
    } catch (const EFCreateError& e) {
        // The message names the file the caller asked for, not the unique one that could not be
        // created. Only the start is compared, as a reason may follow.
        EXPECT_THAT(e.Message(), testing::StartsWith("Cannot create file \"" + dir.File("no/such/folder/b.ini")));
    }
}

TEST(Files, TheNewFileOfAnAtomicWriteStaysLockedForItsWriter) {
    TTempDir dir;
    const std::string name = dir.File("d.qyd2");
    WriteText(name, "old");
    // The returned handle refers to the new file now under the target's name, and its lock is held
    // without a gap from writing to use.
    TFileHandle kept = WriteFileAtomic(name, "new");
    ASSERT_TRUE(kept.Valid());
    EXPECT_THROW(OpenFileByMode(name, fmOpenRead | fmShareDenyNone), EFOpenError) << "nobody takes it meanwhile";
    // The writer turns its lock into the one of its open mode on the same open file.
    EXPECT_TRUE(kept.ApplyShareLock(TShareLock::Shared, true));
    // With the lock changed to shared, a reader that denies writing fits beside it.
    EXPECT_NO_THROW(OpenFileByMode(name, fmOpenRead | fmShareDenyWrite));
    // A duplicate refers to the same open file. Closing the first handle therefore does not
    // release the lock, and a writer is still refused.
    TFileHandle twin = kept.Duplicate();
    kept.Close();
    EXPECT_THROW(OpenFileByMode(name, fmOpenReadWrite | fmShareDenyNone), EFOpenError)
        << "a duplicate keeps the lock of the open file";
}

// The callback gets a name instead of a handle, for writers that insist on opening the file
// themselves. Its exclusive open succeeds only if no lock is held on the unique file at that
// moment; the result is locked after the callback has returned.
TEST(Files, AWriterByNameGetsAnUnlockedUniqueFileAndTheResultIsLockedAfter) {
    TUmask mask(022);
    TTempDir dir;
    const std::string name = dir.File("import.sqlite");
    std::string unique;
    TFileHandle kept = WriteFileAtomicByName(name, [&](const std::string& uniqueName) {
        unique = uniqueName;
        // The writer's own descriptor with its own lock, as a database engine opens it.
        TFileHandle own = OpenFileByMode(uniqueName, fmOpenReadWrite | fmShareExclusive);
        ASSERT_TRUE(WriteAll(own.Fd(), "database", 8));
    });
    // In the same folder the finished file can take the target's name by a rename.
    EXPECT_EQ(ExtractFilePath(unique), ExtractFilePath(name)) << "beside the target";
    EXPECT_EQ(ReadText(name), "database");
    EXPECT_EQ(ModeOf(name), 0644u);
    EXPECT_THROW(OpenFileByMode(name, fmOpenRead | fmShareDenyNone), EFOpenError) << "locked once written";
    // Gives up the lock of the first write before the same name is written again.
    kept.Close();

    EXPECT_THROW(WriteFileAtomicByName(name,
                                       [](const std::string& uniqueName) {
                                           // Leaves a file with partial content under the unique
                                           // name, which the failed call has to remove.
                                           WriteText(uniqueName, "half");
                                           throw EWriteError("disk full");
                                       }),
                 EWriteError);
    EXPECT_EQ(ReadText(name), "database");
    EXPECT_EQ(Names(dir.Path), std::vector<std::string>{"import.sqlite"});
}

// The backup shares the file itself, not a copy of its bytes. That works as long as new content
// arrives as a new file under the old name, as the atomic write does; writing in place would
// change the backup too.
TEST(Files, ABackupIsASecondNameOfThePresentContent) {
    TTempDir dir;
    const std::string name = dir.File("k.vfk"), backup = dir.File("k.vfkbck");
    WriteText(name, "first");
    WriteText(backup, "older backup");
    KeepBackupOf(name, backup);
    EXPECT_EQ(ReadText(backup), "first") << "the old backup is replaced";
    WriteFileAtomic(name, "second");
    EXPECT_EQ(ReadText(backup), "first") << "a new content of the file leaves the backup";
    EXPECT_EQ(Names(dir.Path), (std::vector<std::string>{"k.vfk", "k.vfkbck"}));

    // The old backup may go only once the new one is certain, so a missing source must not cost
    // the user the last good copy.
    EXPECT_THROW(KeepBackupOf(dir.File("none.vfk"), backup), EFCreateError);
    EXPECT_EQ(ReadText(backup), "first") << "a failed backup keeps the old one";
}

TEST(Files, FilesAndSideFilesAreFoundInAnyCase) {
    TTempDir dir;
    // Two of the names differ only in case, so the temporary folder has to be on a file system
    // that distinguishes case.
    for (const char* n : {"MAPA.QYD2", "MAPA.xyz2", "Měření.XYZ", "MĚŘENÍ.xyp", "mapa.dgx", "MAPA.DGX"})
        WriteText(dir.File(n), "x");
    fs::create_directory(dir.File("MAPA.prn"));
    EXPECT_EQ(FindFileNoCase(dir.File("mapa.qyd2")), dir.File("MAPA.QYD2"));
    EXPECT_EQ(FindFileNoCase(dir.File("MAPA.QYD2")), dir.File("MAPA.QYD2"));
    EXPECT_EQ(FindFileNoCase(dir.File("měření.xyz")), dir.File("Měření.XYZ"));
    EXPECT_EQ(FindFileNoCase(dir.File("none.qyd2")), "");
    EXPECT_EQ(FindFileNoCase(dir.File("mapa.PRN")), "") << "a folder is no file";
    // Neither spelling on disk equals the one asked for, so both files are reported.
    EXPECT_EQ(FindFilesNoCase(dir.File("Mapa.Dgx")).size(), 2u);

    // Names inside a stored file, as Windows writes them.
    fs::create_directory(dir.File("sub"));
    WriteText(dir.File("sub/Okres.QYD"), "x");
    struct Stored {
        std::string Name, Folder, Found;
    };
    // An absolute name ignores the folder given, which is why "/elsewhere" does no harm there.
    // Nothing found, like an empty name, gives an empty string.
    const Stored stored[] = {
        {"mapa.qyd2", dir.Path, dir.File("MAPA.QYD2")},            // relative to the folder, any case
        {"sub\\okres.qyd", dir.Path, dir.File("sub/Okres.QYD")},  // backslashes
        {dir.Path + "\\sub\\OKRES.qyd", "/elsewhere", dir.File("sub/Okres.QYD")}, // absolute
        {"MAPA.QYD2", dir.File("sub"), ""},                         // not in the list's folder
        {"", dir.Path, ""},
    };
    for (const Stored& s : stored)
        EXPECT_EQ(FindStoredFile(s.Name, s.Folder), s.Found) << s.Name;

    // A path below a folder, its folders in any case too, as a Windows installation names it.
    const Stored paths[] = {
        {"SUB\\okres.qyd", dir.Path, dir.File("sub/Okres.QYD")},
        {"Sub/OKRES.QYD", dir.Path, dir.File("sub/Okres.QYD")},
        {"mapa.qyd2", dir.Path, dir.File("MAPA.QYD2")},
        {"mapa.qyd2/x", dir.Path, ""}, // a file is no folder
        {"none/okres.qyd", dir.Path, ""},
        {"sub/", dir.Path, ""},
        {dir.Path + "/SUB/okres.qyd", "/elsewhere", dir.File("sub/Okres.QYD")}, // absolute
    };
    // The folder comes first here and the name second, the reverse of FindStoredFile.
    for (const Stored& s : paths)
        EXPECT_EQ(FindPathNoCase(s.Folder, s.Name), s.Found) << s.Name;

    struct Case {
        const char *base, *ext, *side;
    };
    // An existing side file wins with its own spelling, even if the case of its base differs.
    // Otherwise the base is kept and the extension follows the case of the drawing's extension:
    // "mapa.qyd2" with ".XYP2" gives "mapa.xyp2". Upper case is used when that extension is mixed
    // or absent.
    const Case cases[] = {
        {"MAPA.QYD2", ".XYZ2", "MAPA.xyz2"},  // existing, in its own case
        {"MAPA.QYD2", ".xyp2", "MAPA.XYP2"},  // new: the drawing's upper case
        {"mapa.qyd2", ".XYP2", "mapa.xyp2"},  // new: the drawing's lower case
        {"Mapa.Qyd2", ".xyp2", "Mapa.XYP2"},  // mixed case counts as upper
        {"Měření.XYZ", ".xyp", "MĚŘENÍ.xyp"}, // Czech letters compared without case
        {"mapa", ".dbt", "mapa.DBT"},         // no extension of its own
        {"nova.xyz", ".prn", "nova.prn"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SideFileName(dir.File(c.base), c.ext), dir.File(c.side)) << c.base << " " << c.ext;
}

// The program's cache folder by the XDG rule, with a relative value taken for none.
// Without a usable HOME the account's home folder is taken, as for the other folders of the user (none
// for an account without one).
TEST(Files, TheCacheFolderFollowsTheXdgRule) {
    // Taken from the account running the test, so the expectation holds on any machine; without a
    // home folder the expected result is empty too.
    const std::string home = tarvo::test::AccountHome(), account = home.empty() ? home : home + "/.cache/tarvo";
    struct Case {
        const char* cache;
        const char* home;
        std::string folder;
    };
    // A trailing slash must not double up in the result. The value "rel/c" is passed over in
    // favour of the home folder, and a home that is empty or relative falls back to the account's.
    for (const Case& c :
         {Case{"/var/c", "/home/u", "/var/c/tarvo"}, Case{"/var/c/", "/home/u", "/var/c/tarvo"},
          Case{"", "/home/u", "/home/u/.cache/tarvo"}, Case{"rel/c", "/home/u", "/home/u/.cache/tarvo"},
          Case{"", "/home/u/", "/home/u/.cache/tarvo"}, Case{"", "", account}, Case{"", "home", account}})
        EXPECT_EQ(UserCacheDir(c.cache, c.home), c.folder) << c.cache << " | " << c.home;
    // The shared helper stops at the base folder; the program's own subfolder is added only by
    // UserCacheDir.
    EXPECT_EQ(XdgBaseFolder("", "/home/u", ".config"), "/home/u/.config");
    EXPECT_EQ(XdgBaseFolder("/etc/x/", "/home/u", ".config"), "/etc/x");
}

TEST(Files, NewIniAndDbfFilesGetTheUsualMode) {
    TUmask mask(022);
    TTempDir dir;
    TMemIniFile ini(dir.File("new.ini"));
    ini.WriteString("START", "Klic", "hodnota");
    ini.UpdateFile();
    EXPECT_EQ(ModeOf(dir.File("new.ini")), 0644u);
    // 0660 differs from what the mask would give a new file, so finding it after the second save
    // shows that it was carried over.
    chmod(dir.File("new.ini").c_str(), 0660);
    ini.WriteString("START", "Klic", "jina");
    ini.UpdateFile();
    EXPECT_EQ(ModeOf(dir.File("new.ini")), 0660u) << "an existing file keeps its mode";

    // The memo field is what calls for a second file, so one save has to give the right mode to
    // two files.
    TDbfWriter w({{"NAME", 'C', 10, 0}, {"NOTE", 'M', 10, 0}}, 0);
    w.Append();
    w.SetString(0, "Louka");
    w.SetString(1, "poznamka");
    w.SaveToFile(dir.File("t.DBF"));
    EXPECT_EQ(ModeOf(dir.File("t.DBF")), 0644u);
    EXPECT_EQ(ModeOf(dir.File("t.DBT")), 0644u) << "the memo beside it, in the table's case";
}
