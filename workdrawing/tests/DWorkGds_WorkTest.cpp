#include "workdrawing/tests/QydBuilder.h"

#include "foundation/DSysUtil_Files.h"
#include "foundation/DSysUtil_Backup.h"
#include "platform/Path.h"
#include "pointlists/SezObj0.h"

#include <algorithm>
#include <filesystem>
#include <zip.h>

namespace tarvo::test {
namespace {

using platform::FileExists;

class WorkGdsWorkTest : public WorkGdsTest {};

TEST_F(WorkGdsWorkTest, TemporaryDrawingFromTheTemplateFiles) {
    auto owner = Open(Path("O.QYD2"), otNew, Catalogue({Feature(1, 2, "Hranice")}), ss_qyd2);
    owner->Repos()->SetLokalita("PRAHA");
    {
        auto src = Open(Path("S.QYD2"), otNew, Catalogue({Feature(1, 2, "Hranice")}), ss_qyd2);
    }
    Root.Dir("O/WorkGds");
    CopyFileToDir(Path("S.QYD2"), Path("O/WorkGds/TmpGds.QYD2"));
    CopyFileToDir(Path("S.XYZ2"), Path("O/WorkGds/TmpGds.XYZ2"));
    auto t = TGdsPoly::CreateObj(owner.get(), Path("O/WorkGds/"), Path("T.QYD2"));
    EXPECT_EQ(t->SourceType(), "DKM");
    EXPECT_EQ(t->Repos()->OpenMode(), omExcl);
    EXPECT_EQ(t->Repos()->Hint(), "xxxxxxxxxxx");
    EXPECT_EQ(t->Repos()->Lokalita(), "PRAHA");
    EXPECT_EQ(t->BRO(), &Broker);
    ASSERT_NE(t->Repos()->XSezObj, nullptr);
    EXPECT_EQ(t->Repos()->XSezObj->FileName(), Path("T.XYZ2"));
    EXPECT_NE(t->LyxFeat(), nullptr);
    t.reset();
    EXPECT_TRUE(FileExists(Path("T.QYD2"))) << "a temporary drawing keeps its files";
    EXPECT_TRUE(FileExists(Path("T.XYZ2")));
}

TEST_F(WorkGdsWorkTest, CentroidWindowIsMadeOnce) {
    auto g = Open(Path("C.QYD"), otNew, Catalogue({Feature(1, 2, "Hranice")}));
    Windows.Log.clear();
    g->ShowCentrInfo();
    g->ShowCentrInfo();
    EXPECT_EQ(Windows.Log, (std::vector<std::string>{"TFCentrInfo Create", "TFCentrInfo SetOwn", "TFCentrInfo Show",
                                                     "TFCentrInfo SetOwn", "TFCentrInfo Show"}));
}

} // namespace
} // namespace tarvo::test

namespace tarvo::test {
namespace {

std::vector<std::string> ZipEntries(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder)) {
        int err = 0;
        zip_t* z = zip_open(e.path().c_str(), ZIP_RDONLY, &err);
        if (!z)
            continue;
        for (zip_int64_t i = 0; i < zip_get_num_entries(z, 0); ++i)
            names.emplace_back(zip_get_name(z, zip_uint64_t(i), 0));
        zip_discard(z);
    }
    std::sort(names.begin(), names.end());
    return names;
}

TEST_F(WorkGdsWorkTest, BackupOfTheDrawingUnderEditTakesItsWorkDatabases) {
    auto g = Open(Path("B.QYD"), otNew, Catalogue({Feature(1, 2, "Hranice")}));
    Pom->wQyd = g.get();
    Write("B.jvf_a", "jvf");
    std::vector<std::string> released;
    WorkGdsPorts().ReleaseWorkDb = [&](const std::string& f) { released.push_back(f); };
    g->Backup(1);
    EXPECT_EQ(ZipEntries(Path("QydZal")), (std::vector<std::string>{"B.PRN", "B.QYD", "B.XYP", "B.XYZ", "B.jvf_a"}))
        << "the drawing, the list with its notes and protocol, the work database";
    EXPECT_EQ(released, std::vector<std::string>{Path("B.jvf_a")}) << "its window closed first";
    ASSERT_FALSE(Pom->Status.empty());
    EXPECT_EQ(Pom->Status.back().rfind("Zálohuji do " + Path("QydZal/"), 0), 0u) << Pom->Status.back();
    int32_t mode = 0;
    std::string zip;
    GetBackupZip(mode, zip);
    EXPECT_EQ(mode, -1) << "the backup service's archive is closed";
}

TEST_F(WorkGdsWorkTest, ReadOnlyDrawingIsNotBackedUp) {
    Open(Path("R.QYD"), otNew, Catalogue({Feature(1, 2, "Hranice")})).reset();
    auto g = Open(Path("R.QYD"), otReadOnly);
    g->Backup(1);
    EXPECT_FALSE(platform::DirectoryExists(Path("QydZal")));
}

} // namespace
} // namespace tarvo::test
