#include "import/NetWorkDirs.h"

#include "foundation/tests/TestFolders.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace tarvo::test {
namespace {

namespace fs = std::filesystem;

TEST(NetWorkDirsTest, FirstStartMakesBothFoldersAndCopiesTheTemplatesOnce) {
    TTestDir t;
    const std::string program = t.Dir("bin");
    t.Write("bin/Sit.GPJ_", "a");
    t.Write("bin/other.gpj_", "b");
    t.Write("bin/Sit.GPJ", "not a template");
    const std::string data = t.Dir("data");
    PrepareNetworkDirs(data, program + "/tarvo", program);
    EXPECT_TRUE(fs::is_directory(data + "/tarvo/WorkData"));
    EXPECT_EQ(TTestDir::Read(data + "/tarvo/Templates/Sit.GPJ_"), "a");
    EXPECT_EQ(TTestDir::Read(data + "/tarvo/Templates/other.gpj_"), "b");
    EXPECT_FALSE(fs::exists(data + "/tarvo/Templates/Sit.GPJ"));

    // A template added later is not copied: the template folder exists.
    t.Write("bin/New.GPJ_", "c");
    PrepareNetworkDirs(data, program + "/tarvo", program);
    EXPECT_FALSE(fs::exists(data + "/tarvo/Templates/New.GPJ_"));

    // Another program name has its own base folder.
    PrepareNetworkDirs(data, program + "/sit.exe", program);
    EXPECT_TRUE(fs::exists(data + "/sit/Templates/New.GPJ_"));

    // A base folder that cannot be made is skipped without a word.
    const std::string file = t.Write("plain", "x");
    EXPECT_NO_THROW(PrepareNetworkDirs(file, program + "/tarvo", program));
    EXPECT_FALSE(fs::exists(file + "/tarvo"));
}

} // namespace
} // namespace tarvo::test
