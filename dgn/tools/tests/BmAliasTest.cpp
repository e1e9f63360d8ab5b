/*
 * Checks named path aliases kept in the settings file and the temporary aliases built on them. One
 * object serves both for storing and for finding: Alias, Path and Driver are filled in before Add,
 * and a successful IsAlias overwrites them with the stored values. Results are checked through a
 * second object, by reading the ini file directly and by a Python script.
 */
#include "dgn/tools/BmAlias.h"

#include "foundation/tests/TestFolders.h"
#include "platform/Exception.h"
#include "platform/IniFile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

namespace tarvo {
namespace {

using namespace tarvo::test;

// The settings file in a folder of the test's own (LOCWS).
class BmAliasTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto folders = std::make_unique<TTestFolderProvider>();
        folders->Temp = root.Dir("tmp");
        folders->Env["LOCWS"] = root.Dir("ws");
        InitFolders(std::move(folders));
        // Asked for after InitFolders, because the file's place follows from the folders installed
        // there.
        ini = IniFileName();
    }
    void TearDown() override { ResetFolders(); }
    TTestDir root;
    std::string ini;
};

TEST_F(BmAliasTest, AliasesAreFoundInAnyCaseAndRemoved) {
    TBmAlias a;
    // The old entry must disappear: the list is replaced, not appended to.
    std::vector<std::string> list{"stale"};
    a.GetAliasLst(list);
    EXPECT_TRUE(list.empty());
    EXPECT_FALSE(a.IsAlias("Kn"));
    EXPECT_EQ(a.Driver, tDrivers::drvNOSUPORTED);

    a.Alias = "KnData";
    // The space and the percent sign must be stored literally. The script uses RawConfigParser
    // because an interpolating reader would trip over the percent sign.
    a.Path = "/data/kn 100%";
    a.Driver = tDrivers::drvDBASE;
    a.Add();
    a.Alias = "Bez";
    a.Path = "/x";
    a.Driver = tDrivers::drvNOSUPORTED;
    a.Add();
    // The default "?" tells a missing TYPE key from one stored empty, which is what the
    // unsupported driver writes.
    EXPECT_EQ(platform::TMemIniFile(ini).ReadString("Aliasy\\Bez", "TYPE", "?"), "");

    TBmAlias b;
    ASSERT_TRUE(b.IsAlias("KNDATA"));
    EXPECT_EQ(b.Alias, "KnData");
    EXPECT_EQ(b.Path, "/data/kn 100%");
    EXPECT_EQ(b.Driver, tDrivers::drvDBASE);
    EXPECT_EQ(b.GetDriver(), "DBASE");
    b.GetAliasLst(list);
    EXPECT_EQ(list, (std::vector<std::string>{"KnData", "Bez"}));
    // Driver names are matched exactly, so lower-case "dbase" gives the unsupported driver,
    // whereas alias names ignore case.
    b.SetDriver("dbase");
    EXPECT_EQ(b.Driver, tDrivers::drvNOSUPORTED);
    b.SetDriver("MSACCESS");
    EXPECT_EQ(b.Driver, tDrivers::drvAccess);
    b.Alias = std::string(256, 'a');
    EXPECT_THROW(b.Add(), platform::Exception);

    // Another reader of the settings form finds the folder under [Aliasy].
    const std::string py = "import configparser,sys\n"
                           "c=configparser.RawConfigParser(strict=False)\n"
                           "c.read(sys.argv[1],encoding='cp1250')\n"
                           "print(c['Aliasy']['kndata'])\n";
    // configparser lowers option names, hence the key kndata in the script.
    const std::string script = root.Write("read.py", py);
    const std::string out = root.Path + "/out.txt";
    ASSERT_EQ(std::system(("python3 " + script + " " + ini + " > " + out).c_str()), 0);
    EXPECT_EQ(TTestDir::Read(out), "/data/kn 100%\n");

    a.Alias = "KnData";
    a.Delete();
    EXPECT_FALSE(TBmAlias().IsAlias("KnData"));
    EXPECT_FALSE(platform::TMemIniFile(ini).SectionExists("Aliasy\\KnData"));
}

TEST_F(BmAliasTest, ATemporaryAliasTakesTheFirstFreeNameAndIsGoneAfterAnError) {
    TBmAlias a;
    // With EnAl1 taken, the search that starts at 1 moves on to 2 for the first object and to 3
    // for the second.
    a.Alias = "EnAl1";
    a.Path = "/taken";
    a.Add();
    int next = 1;
    try {
        TTempAlias one("/reg", next);
        TTempAlias two("/tmp", next);
        EXPECT_EQ(one.Name(), "EnAl2");
        EXPECT_EQ(two.Name(), "EnAl3");
        ASSERT_TRUE(a.IsAlias("enal3"));
        EXPECT_EQ(a.Path, "/tmp");
        EXPECT_EQ(a.Driver, tDrivers::drvDBASE);
        // Unwinding runs the destructors of both temporary aliases, so the list read afterwards
        // may hold EnAl1 alone.
        throw platform::Exception("stop");
    } catch (const platform::Exception&) {
    }
    std::vector<std::string> list;
    a.GetAliasLst(list);
    EXPECT_EQ(list, std::vector<std::string>{"EnAl1"});
}

} // namespace
} // namespace tarvo
