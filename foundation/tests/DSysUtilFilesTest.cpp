/*
 * Checks the file and folder helpers against a temporary folder tree, so that results can be
 * compared with exact paths, modes and contents. The fixture tests first adjust a fake folder
 * provider, then pass it to InitFolders, and read the outcome from FilesCtx, from the helpers'
 * return values or from the disk. Those contexts are shared by the whole program, so the fixture
 * resets them after each test. The plain tests need no start-up: they cover the extension tables,
 * the free memory figure and the provider driven by environment variables.
 */
#include "foundation/DContexts.h"
#include "foundation/DSysUtil_Files.h"
#include "foundation/DSysUtil_Startup.h"
#include "platform/Exception.h"
#include "TestFolders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fcntl.h>
#include <set>
#include <sys/stat.h>
#include <thread>
#include <vector>

using namespace tarvo;
using tarvo::test::TTestDir;
using tarvo::test::TEnvFolderProvider;
using tarvo::test::TTestFolderProvider;

namespace {

// SetUp builds the provider, but it is handed over only by Init, so a test can change folders or
// plant files and links in between.
class FilesTest : public ::testing::Test {
protected:
    TTestDir root;
    // Does not own the provider. Tests go on reading and changing it through this pointer after
    // Init, so the object has to outlive that call.
    TTestFolderProvider* folders = nullptr;
    std::string program;

    void SetUp() override {
        program = root.Write("app/tarvo", "");
        auto p = std::make_unique<TTestFolderProvider>();
        p->Documents = root.Dir("home/Documents");
        p->AppData = root.Dir("home/.local/share");
        // Config is given as a bare path, not made through root.Dir like the folders around it;
        // later tests expect the helpers to make it with mode 0700.
        p->Config = root.Path + "/home/.config";
        p->Temp = root.Dir("tmp");
        folders = p.get();
        provider = std::move(p);
    }
    void TearDown() override { ResetProgramState(); }

    // Takes the provider out of the fixture, so it can run once per test. The program name is set
    // first because the folder set-up may depend on it.
    void Init() {
        StartupCtx().ProgramFileName = program;
        InitFolders(std::move(provider));
    }

    // Empty after Init has moved it on; use the raw pointer from then on.
    std::unique_ptr<TTestFolderProvider> provider;
};

} // namespace

TEST(DSysUtilFiles, KindsAndVersionsByExtension) {
    struct Case {
        const char* name;
        int32_t kind;
    };
    // Case is ignored here (".Pog" counts as ".pog"), and a dot in a folder name does not count:
    // "dir.qyd/x" has no extension and gives 0.
    const Case kinds[] = {
        {"map.qy15", 2}, {"a/b.QYD", 2}, {"x.Pog", 2}, {"v.vfk", 1}, {"o.QYO5", 3}, {"s.xy15", 4},
        {"d.dgn", 5},    {"d.BPJ", 5},   {"p.pza", 6}, {"t.txt", 0}, {"noext", 0},  {"dir.qyd/x", 0},
    };
    for (const auto& c : kinds)
        EXPECT_EQ(FileKindByExt(c.name), c.kind) << c.name;

    struct Version {
        const char* ext;
        int32_t v;
    };
    // Unlike the kinds, versions depend on case: ".QY15" gives 3 but ".qy15" gives 0, the same
    // answer as for an extension without versions such as ".DGN".
    const Version versions[] = {{".qy15", 0}, {".QY15", 3}, {".XY15", 3}, {".QYO5", 3}, {".QYD2", 2},
                                {".XYZ2", 2}, {".QYO2", 2}, {".QYD", 1},  {".POG", 1},  {".SEZ", 1},
                                {".XYZ", 1},  {".QYO", 1},  {".DGN", 0}};
    for (const auto& c : versions)
        EXPECT_EQ(FileExtVersion(c.ext), c.v) << c.ext;

    // The way back from version to extension: 1 adds nothing, 2 adds "2", 3 adds "15", and a
    // version outside the table gives an empty string.
    EXPECT_EQ(QydFileExt(3), ".QY15");
    EXPECT_EQ(PrnFileExt(2), ".PRN2");
    EXPECT_EQ(XypFileExt(3), ".XYP15");
    EXPECT_EQ(XyzFileExt(1), ".XYZ");
    EXPECT_EQ(XyzFileExt(4), "");
}

TEST_F(FilesTest, TempFolderIsPrivateAndNamesAreUniqueUnderConcurrentCreation) {
    Init();
    // An ASSERT, since the expected names below are all built on this folder.
    ASSERT_EQ(FilesCtx().TempDir, folders->Temp + "/tarvo-" + std::to_string(::geteuid()) + "/");
    EXPECT_EQ(test::ModeOf(FilesCtx().TempDir), 0700u);

    EXPECT_EQ(UniqueTempFileName(), FilesCtx().TempDir + "$_00001.TMP");
    EXPECT_EQ(UniqueTempFileName(), FilesCtx().TempDir + "$_00002.TMP") << "the first name now exists";
    // Another prefix and extension start again at 00001, because T00001.dat does not exist yet.
    EXPECT_EQ(UniqueTempFileName("T", "dat"), FilesCtx().TempDir + "T00001.dat");

    // One list per thread, sized before the threads start, so each thread appends to its own list
    // without a lock and the references stay valid.
    std::vector<std::vector<std::string>> names(6);
    std::vector<std::thread> threads;
    for (auto& list : names)
        threads.emplace_back([&list] {
            for (int i = 0; i < 30; ++i)
                list.push_back(UniqueTempFileName("c_"));
        });
    // The lists may be read only after the joins.
    for (auto& t : threads)
        t.join();
    std::set<std::string> all;
    for (const auto& list : names)
        all.insert(list.begin(), list.end());
    // 6 threads times 30 names. The set drops duplicates, so a name given out twice would make it
    // smaller than 180.
    EXPECT_EQ(all.size(), 180u);
    // Numbers are padded to five digits, so the last name in text order also has the highest
    // number. With 180 different names, ending at 00180 means that no number was skipped.
    EXPECT_EQ(*all.rbegin(), FilesCtx().TempDir + "c_00180.TMP");

    // A folder that cannot take the file must end in an exception, not in an endless search for a
    // free number.
    FilesCtx().TempDir = root.Path + "/missing/";
    EXPECT_THROW(UniqueTempFileName(), platform::Exception);
}

TEST_F(FilesTest, TempFolderTakenBySomeoneElseIsNotUsed) {
    // A link planted under the fixed name must not lead the program into another folder.
    std::string elsewhere = root.Dir("elsewhere");
    std::string fixed = folders->Temp + "/tarvo-" + std::to_string(::geteuid());
    // The link has to be in place before Init, which picks the temporary folder.
    ASSERT_EQ(::symlink(elsewhere.c_str(), fixed.c_str()), 0);
    Init();
    EXPECT_NE(FilesCtx().TempDir, fixed + "/");
    // rfind with position 0 is a "starts with" test: the replacement folder still lies under the
    // same root and begins with the same "tarvo-".
    EXPECT_EQ(FilesCtx().TempDir.rfind(folders->Temp + "/tarvo-", 0), 0u);
    EXPECT_EQ(test::ModeOf(FilesCtx().TempDir), 0700u);
}

TEST_F(FilesTest, LooseTempFolderModeIsTightened) {
    std::string fixed = folders->Temp + "/tarvo-" + std::to_string(::geteuid());
    // mkdir filters its mode through the umask (022 would leave 0755), so it takes the chmod that
    // follows to get a real 0777.
    ASSERT_EQ(::mkdir(fixed.c_str(), 0777), 0);
    ::chmod(fixed.c_str(), 0777);
    Init();
    // A folder of the right owner is kept under its fixed name, with only its mode corrected.
    EXPECT_EQ(FilesCtx().TempDir, fixed + "/");
    EXPECT_EQ(test::ModeOf(fixed), 0700u);
}

TEST_F(FilesTest, EnvironmentFoldersAndDataFolder) {
    // The variables must be set before Init, which fills LocusDir and LocwsDir from them.
    folders->Env["LOCUS"] = root.Dir("locus");
    folders->Env["LOCWS"] = root.Path + "/no-such";
    Init();
    EXPECT_EQ(FilesCtx().LocusDir, root.Path + "/locus/");
    EXPECT_EQ(FilesCtx().LocwsDir, "") << "a folder that does not exist is not taken";
    EXPECT_EQ(FilesCtx().DataDir, folders->Documents + "/OrvanCz/");
    EXPECT_EQ(DataSubDir("tarvo"), FilesCtx().DataDir + "tarvo/");
    // Only the owner's bits are compared; the test leaves the group's and others' bits open.
    EXPECT_EQ(test::ModeOf(FilesCtx().DataDir + "tarvo") & 0700, 0700u);
}

TEST_F(FilesTest, SettingsUnderLocwsOrInTheDocumentsFolder) {
    folders->Env["LOCWS"] = root.Dir("ws");
    Init();
    // LOCWS wins although a documents folder is available too. The file name comes from the
    // program name, and IniFileNameN appends an "N" to it.
    EXPECT_EQ(IniFileName(), root.Path + "/ws/tarvo.ini");
    EXPECT_EQ(IniFileNameN(), root.Path + "/ws/tarvo.iniN");
}

TEST_F(FilesTest, SettingsAreSeededFromTheApplicationDataFolder) {
    std::string seed = root.Dir("home/.local/share/OrvanCz/tarvo");
    root.Write("home/.local/share/OrvanCz/tarvo/tarvo.ini", "[A]\nx=1\n");
    root.Write("home/.local/share/OrvanCz/tarvo/Default.krl", "krl");
    // The target folder already holds its own Default.krl but no tarvo.ini, so one run shows both
    // a file that is copied and one that is left alone.
    root.Write("home/Documents/OrvanCz/tarvo/Default.krl", "mine");
    Init();
    const std::string ini = folders->Documents + "/OrvanCz/tarvo/tarvo.ini";
    // Asked for before the contents are read, since by the time this call returns the seeded copy
    // has to be there.
    EXPECT_EQ(IniFileName(), ini);
    EXPECT_EQ(TTestDir::Read(ini), "[A]\nx=1\n");
    EXPECT_EQ(TTestDir::Read(folders->Documents + "/OrvanCz/tarvo/Default.krl"), "mine")
        << "present files stay";
    EXPECT_EQ(FilesCtx().CachedIniName, ini);
}

TEST_F(FilesTest, ReadOnlySettingsFolderMovesTheSettingsToThePrivateConfigFolder) {
    root.Dir("home/Documents/OrvanCz/tarvo");
    // 0555 takes the write permission away from the owner as well. Root ignores such bits, which
    // is why the checks run through RunUnprivileged.
    ASSERT_EQ(::chmod((folders->Documents + "/OrvanCz/tarvo").c_str(), 0555), 0);
    const std::string config = folders->Config;
    auto p = std::move(provider);
    std::string prog = program;
    bool ok = test::RunUnprivileged(root.Path, [&] {
        StartupCtx().ProgramFileName = prog;
        InitFolders(std::move(p));
        // The && chain runs from left to right, so the modes of the config folders are looked at
        // after IniFileName has had its chance to create them.
        return IsDirReadOnly(FilesCtx().DataDir + "tarvo/") &&
               IniFileName() == config + "/OrvanCz/tarvo/tarvo.ini" &&
               test::ModeOf(config + "/OrvanCz/tarvo") == 0700 && test::ModeOf(config) == 0700;
    });
    EXPECT_TRUE(ok);
}

TEST_F(FilesTest, WithoutDocumentsTheLocalProgramFolderHoldsTheSettings) {
    // Cleared before Init, so DataDir stays empty and the settings end up beside the program file.
    folders->Documents.clear();
    Init();
    EXPECT_EQ(FilesCtx().DataDir, "");
    EXPECT_EQ(IniFileName(), root.Path + "/app/tarvo.ini");
}

TEST_F(FilesTest, ProgramFolderAndAppMacro) {
    Init();
    const std::string app = root.Path + "/app/";
    EXPECT_EQ(AppDir(), app);
    EXPECT_EQ(AppDirNoDelim(), root.Path + "/app");
    EXPECT_EQ(AppNameUpper(), "TARVO");
    EXPECT_EQ(AddPathDelim(""), "");
    EXPECT_EQ(AddPathDelim("/a"), "/a/");

    // The macro form uses a backslash even here, and stands only for a file lying directly in the
    // program folder.
    EXPECT_EQ(MakeAppMacroPath(app + "ZXL.txt"), "$(APP)\\ZXL.txt");
    EXPECT_EQ(MakeAppMacroPath(app + "sub/x.txt"), app + "sub/x.txt") << "a sub-folder stays";
    std::string upper = root.Path + "/APP/x.txt";
    EXPECT_EQ(MakeAppMacroPath(upper), "$(APP)\\x.txt") << "folders compared without regard to case";

    // Expansion turns the backslashes into slashes: "$(APP)\ZXL\a.zxl" becomes the program folder
    // followed by "ZXL/a.zxl".
    std::string path = "$(APP)\\ZXL\\a.zxl";
    EXPECT_TRUE(ExpandAppMacro(path));
    EXPECT_EQ(path, root.Path + "/app/ZXL/a.zxl");
    // The macro counts only at the start of the path; elsewhere the result is false and the string
    // stays as it was.
    path = "c:\\$(APP)\\x";
    EXPECT_FALSE(ExpandAppMacro(path));
    EXPECT_EQ(path, "c:\\$(APP)\\x");
}

TEST_F(FilesTest, SpecialFoldersAndTheirFallback) {
    Init();
    EXPECT_EQ(SpecialFolderPath(CSIDL_PERSONAL), folders->Documents + "/");
    EXPECT_EQ(SpecialFolderPath(CSIDL_APPDATA), folders->AppData + "/");
    EXPECT_EQ(SpecialFolderPath(38), "");
    // Changed after Init on purpose: the next call must ask the provider again and not answer from
    // an earlier result.
    folders->AppData.clear();
    EXPECT_EQ(SpecialFolderPath(CSIDL_APPDATA), folders->Config + "/orvan/appdata/");
    EXPECT_EQ(test::ModeOf(folders->Config + "/orvan/appdata"), 0700u);
    // Written straight into the context, so the closing slash has to be added by hand. With
    // LocusDir set, it takes precedence over the config folder.
    FilesCtx().LocusDir = root.Dir("locus") + "/";
    EXPECT_EQ(SpecialFolderPath(CSIDL_APPDATA), FilesCtx().LocusDir);
}

TEST_F(FilesTest, TemplatesAreFoundAlongTheInstallationFolders) {
    Init();
    root.Write("inst 2/ZXL/vykaz.zxl", "");
    root.Write("inst1/TemplateXLS/vykaz.xlsx", "");
    root.Write("app/TemplateXLS/vykaz.xlsx", "");
    // The list covers an empty first entry, which is skipped, and a quoted folder whose name
    // contains a blank.
    FilesCtx().DefaultInstallDirs = ";" + root.Path + "/inst1;\"" + root.Path + "/inst 2\"";
    // The given ".txt" is replaced by ".zxl", and the search goes on past inst1, which has no such
    // file.
    EXPECT_EQ(FindZxlTemplate("vykaz.txt"), root.Path + "/inst 2/ZXL/vykaz.zxl");
    EXPECT_EQ(FindXlsTemplate("vykaz"), root.Path + "/app/TemplateXLS/vykaz.xlsx")
        << "the program folder first";
    EXPECT_EQ(FindLyxFeatFile(), "");
}

TEST_F(FilesTest, CopyKeepsContentAndTimeAndReportsFailures) {
    std::string big(100000, '\0');
    // As 7 is odd, i * 7 runs through all 256 byte values, zero included, so a copy that treats
    // the data as text would show up.
    for (size_t i = 0; i < big.size(); ++i)
        big[i] = static_cast<char>(i * 7);
    std::string src = root.Write("src/data.bin", big);
    // The first entry is the access time, the second the modification time; the copy is checked
    // for the second.
    timespec times[2] = {{1000000000, 0}, {1200000000, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, src.c_str(), times, 0), 0);

    std::string dest = root.Dir("dest");
    CopyFileToDir(src, dest);
    EXPECT_EQ(TTestDir::Read(dest + "/data.bin"), big);
    struct stat st {};
    ::stat((dest + "/data.bin").c_str(), &st);
    EXPECT_EQ(st.st_mtim.tv_sec, 1200000000);

    // The target is not an existing folder, so it is taken as the full name of the new file.
    CopyFileToDir(src, dest + "/renamed.bin");
    EXPECT_EQ(FileSizeByName(dest + "/renamed.bin"), 100000);

    try {
        CopyFileToDir(root.Path + "/none", dest);
        // Reached only if nothing was thrown; FAIL then leaves the test.
        FAIL();
    } catch (const platform::Exception& e) {
        EXPECT_EQ(e.Message(), "Cannot open file " + root.Path + "/none");
    }
    try {
        CopyFileToDir(src, root.Path + "/no/such/dir/x.bin");
        FAIL();
    } catch (const platform::Exception& e) {
        EXPECT_EQ(e.Message(), "Cannot create file " + root.Path + "/no/such/dir/x.bin");
    }
}

TEST_F(FilesTest, MoveNeverReplacesAnExistingFile) {
    std::string a = root.Write("a.txt", "A"), b = root.Write("b.txt", "B");
    EXPECT_FALSE(MoveFileNoReplace(a, b));
    EXPECT_EQ(TTestDir::Read(b), "B");
    EXPECT_TRUE(MoveFileNoReplace(a, root.Path + "/c.txt"));
    EXPECT_EQ(TTestDir::Read(root.Path + "/c.txt"), "A");
    // FileSize64 gives -1 for a missing file, so this shows that the source has gone.
    EXPECT_FALSE(FileSize64(a) >= 0);
}

TEST_F(FilesTest, SizesExistenceAndDeletingByMask) {
    std::string f = root.Write("d/one.TMP", "12345");
    root.Write("d/two.tmp", "");
    root.Write("d/keep.txt", "");
    root.Dir("d/sub.tmp");
    EXPECT_EQ(FileSizeByName(f), 5);
    EXPECT_EQ(FileSize64(f), 5);
    // The two size functions differ for folders: FileSize64 gives -1, as for a missing file, while
    // FileSizeByName gives 0 and keeps -1 for missing names.
    EXPECT_EQ(FileSize64(root.Path + "/d"), -1);
    EXPECT_EQ(FileSizeByName(root.Path + "/d"), 0);
    EXPECT_EQ(FileSizeByName(root.Path + "/none"), -1);
    EXPECT_EQ(ExistingFileName("  " + f + " "), f);
    EXPECT_EQ(ExistingFileName("   "), "");
    EXPECT_EQ(ExistingFileName(root.Path + "/d"), "");

    DeleteFilesMask(root.Path + "/d", "one.TMP");
    EXPECT_EQ(FileSize64(f), 5) << "no '*', nothing deleted";
    // The folder part of the mask is dropped and the first argument decides where to delete. Case
    // is ignored, so one.TMP goes too.
    DeleteFilesMask(root.Path + "/d", "/anywhere/*.tmp");
    EXPECT_EQ(FileSize64(f), -1);
    EXPECT_EQ(FileSize64(root.Path + "/d/two.tmp"), -1);
    // Size 0 means that the empty file is still there; -1 would mean deleted.
    EXPECT_EQ(FileSize64(root.Path + "/d/keep.txt"), 0);
    EXPECT_EQ(FileSizeByName(root.Path + "/d/sub.tmp"), 0) << "folders stay";
    DeleteFilesMask(root.Path + "/d", "*.*");
    EXPECT_EQ(FileSize64(root.Path + "/d/keep.txt"), -1);
}

TEST(DSysUtilFiles, AvailableMemoryIsPositive) {
    EXPECT_GT(AvailMemory(), 0);
}

TEST(DSysUtilFiles, XdgFoldersFollowTheEnvironmentAndUserDirs) {
    TTestDir root;
    TEnvFolderProvider<> p;
    p.Vars["HOME"] = root.Path;
    EXPECT_EQ(p.DocumentsDir(), root.Path + "/Documents");
    EXPECT_EQ(p.ConfigDir(), root.Path + "/.config");
    EXPECT_EQ(p.AppDataDir(), root.Path + "/.local/share");
    EXPECT_EQ(p.TempRoot(), "/tmp");
    // The same provider object now gives another answer, so the file is read on each call. The
    // comment line is skipped and $HOME is replaced.
    root.Write(".config/user-dirs.dirs", "# comment\nXDG_DOCUMENTS_DIR=\"$HOME/Dokumenty\"\n");
    EXPECT_EQ(p.DocumentsDir(), root.Path + "/Dokumenty");
    // A relative path is not accepted in XDG variables, so the default below HOME applies.
    p.Vars["XDG_CONFIG_HOME"] = "relative/ignored";
    p.Vars["XDG_DATA_HOME"] = root.Path + "/data";
    p.Vars["TMPDIR"] = root.Path + "/t";
    EXPECT_EQ(p.ConfigDir(), root.Path + "/.config");
    EXPECT_EQ(p.AppDataDir(), root.Path + "/data");
    EXPECT_EQ(p.TempRoot(), root.Path + "/t");
}
