/*
 * Tests numbered zip backups kept in a QydZal folder beside the drawing, and the mode that only
 * derives a changed file name. StartBackup picks the mode and archive name, AddToBackup puts files
 * in, and CloseBackupZip ends the backup. That state lives in a shared context, so the fixture
 * closes it after each test. Old backups are planted as small text files whose content reveals
 * where each one was moved.
 */
#include "foundation/DSysUtil_Backup.h"
#include "platform/Exception.h"
#include "TestFolders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <dirent.h>
#include <vector>
#include <zip.h>

using namespace tarvo;
using tarvo::test::TTestDir;

namespace {

class BackupTest : public ::testing::Test {
protected:
    TTestDir root;
    std::string drawing;
    std::string zal;

    void SetUp() override {
        drawing = root.Write("map.QYD", "drawing");
        zal = root.Path + "/QydZal/";
    }
    // Returns the shared context to its idle state while the temporary folder still exists; the
    // test expecting mode -1 at its start relies on this.
    void TearDown() override { CloseBackupZip(); }

    // Backups present, each made with its own number as content.
    void Make(std::initializer_list<int> numbers, const std::string& letter = "Z") {
        for (int n : numbers)
            root.Write("QydZal/" + letter + std::to_string(n) + "_map.zip", std::to_string(n));
    }
    std::vector<std::string> Names() const {
        // A missing folder gives an empty list. Sorting is needed because readdir promises no
        // order.
        std::vector<std::string> names;
        if (DIR* d = ::opendir(zal.c_str())) {
            while (const dirent* e = ::readdir(d))
                if (e->d_name[0] != '.')
                    names.push_back(e->d_name);
            ::closedir(d);
        }
        std::sort(names.begin(), names.end());
        return names;
    }
    std::string Content(const std::string& name) const { return TTestDir::Read(zal + name); }

    // An empty result means nothing was thrown; exceptions of other types pass through and fail
    // the test.
    static std::string ThrownBy(const std::function<void()>& fn) {
        try {
            fn();
        } catch (const platform::Exception& e) {
            return e.Message();
        }
        return {};
    }
};

} // namespace

TEST_F(BackupTest, TenBackupsLoseTheOldestAndTheRestMoveDown) {
    Make({0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
    StartBackup(1, drawing);
    EXPECT_EQ(BackupCtx().BackupZipName, zal + "Z9_map.zip");
    // Z9 is only reserved as a name: the file does not appear until something is added.
    EXPECT_EQ(Names(),
              (std::vector<std::string>{"Z0_map.zip", "Z1_map.zip", "Z2_map.zip", "Z3_map.zip", "Z4_map.zip",
                                        "Z5_map.zip", "Z6_map.zip", "Z7_map.zip", "Z8_map.zip"}));
    EXPECT_EQ(Content("Z0_map.zip"), "1") << "number 0 was deleted, 1 moved to 0";
    EXPECT_EQ(Content("Z8_map.zip"), "9");
}

TEST_F(BackupTest, GapsAreClosedOldestFirst) {
    // Numbers 0, 2, 5 close up to 0, 1, 2 in the same order, so the new backup gets 3.
    Make({0, 2, 5});
    Make({7}, "X");
    root.Write("QydZal/Z1_other.zip", "other");
    StartBackup(1, drawing);
    EXPECT_EQ(BackupCtx().BackupZipName, zal + "Z3_map.zip");
    EXPECT_EQ(Content("Z1_map.zip"), "2");
    EXPECT_EQ(Content("Z2_map.zip"), "5");
    EXPECT_EQ(Content("X7_map.zip"), "7") << "other letters stay";
    EXPECT_EQ(Content("Z1_other.zip"), "other") << "other drawings stay";
    int32_t mode = 0;
    std::string name;
    GetBackupZip(mode, name);
    EXPECT_EQ(mode, 1);
    EXPECT_EQ(name, zal + "Z3_map.zip");
}

TEST_F(BackupTest, NamesAreMatchedWithoutRegardToCaseAndStrictNumbers) {
    root.Write("QydZal/Z0_MAP.ZIP", "0");
    root.Write("QydZal/Z-1_map.zip", "neg");
    root.Write("QydZal/Zx_map.zip", "x");
    root.Write("QydZal/z4_map.zip", "lower letter");
    StartBackup(1, drawing);
    // Only Z0 counts. Had z4 been accepted too, it would have moved to 1 and the new name would be
    // Z2.
    EXPECT_EQ(BackupCtx().BackupZipName, zal + "Z1_map.zip");
    EXPECT_EQ(Content("Z-1_map.zip"), "neg");
}

TEST_F(BackupTest, AddingWritesTheArchiveAndDeletesTheSourceWhenAsked) {
    // The mode selects the letter: 1 gives Z, 2 gives X and 3 gives U, each numbered from 0.
    StartBackup(2, drawing);
    EXPECT_EQ(BackupCtx().BackupZipName, zal + "X0_map.zip");
    std::string side = root.Write("map.XYZ", "points");
    AddToBackup(drawing, "map.QYD", false);
    AddToBackup(side, "map.XYZ", true);
    // The source added with false keeps its 7 bytes; for the one added with true, -1 shows the
    // file is gone.
    EXPECT_EQ(FileSize64(drawing), 7);
    EXPECT_EQ(FileSize64(side), -1);

    int err = 0;
    // Both entries can be read here although CloseBackupZip has not been called.
    zip_t* z = zip_open(BackupCtx().BackupZipName.c_str(), ZIP_RDONLY, &err);
    ASSERT_NE(z, nullptr);
    EXPECT_EQ(zip_get_num_entries(z, 0), 2);
    zip_stat_t st;
    ASSERT_EQ(zip_stat(z, "map.QYD", 0, &st), 0);
    EXPECT_EQ(st.size, 7u);
    zip_file_t* f = zip_fopen(z, "map.XYZ", 0);
    ASSERT_NE(f, nullptr);
    // Zero filling ends the six bytes read as a C string.
    char buf[16] = {};
    EXPECT_EQ(zip_fread(f, buf, sizeof buf), 6);
    EXPECT_EQ(std::string(buf), "points");
    zip_fclose(f);
    zip_discard(z);

    StartBackup(3, drawing);
    EXPECT_EQ(BackupCtx().BackupZipName, zal + "U0_map.zip");
    EXPECT_EQ(ThrownBy([&] { AddToBackup(root.Path + "/none", "x", false); }),
              "Cannot open file " + root.Path + "/none");
}

TEST_F(BackupTest, SideBySideNamesAndErrors) {
    EXPECT_EQ(BackupCtx().BackupMode, -1);
    EXPECT_EQ(ThrownBy([] { BackupTargetName("a.QYD"); }), "BackupStart=?");
    EXPECT_EQ(ThrownBy([] { StartBackup(1, ""); }), "ZipName=?");

    StartBackup(0, drawing);
    EXPECT_EQ(BackupCtx().BackupZipName, "\x07$~`%@");
    // Mode 0 puts a tilde after the dot of the extension; a name without one gets ".~" appended.
    EXPECT_EQ(BackupTargetName(root.Path + "/drawing.QYD"), root.Path + "/drawing.~QYD");
    EXPECT_EQ(BackupTargetName("noext"), "noext.~");
    EXPECT_EQ(ThrownBy([] { BackupTargetName(""); }), "BackupName=?");
    AddToBackup(drawing, "map.QYD", true);
    EXPECT_EQ(FileSize64(drawing), 7) << "mode 0 adds nothing and deletes nothing";

    StartBackup(1, drawing);
    // In a zip mode the argument is ignored and the archive name is returned.
    EXPECT_EQ(BackupTargetName("whatever"), zal + "Z0_map.zip");
    CloseBackupZip();
    EXPECT_EQ(BackupCtx().BackupMode, -1);
    EXPECT_EQ(BackupCtx().BackupZipName, "");
    EXPECT_TRUE(Names().empty()) << "an archive without files is not written";

    // A plain file takes the folder's name, so the backup folder cannot be made.
    root.Write("blocked/QydZal", "a file where the folder should be");
    EXPECT_EQ(ThrownBy([&] { StartBackup(1, root.Path + "/blocked/map.QYD"); }), "BackupDir=?");
}
