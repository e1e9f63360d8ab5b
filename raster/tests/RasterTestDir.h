// A fresh folder per test, removed afterwards, with small helpers to write and read its files and to
// run outside tools in it.
#pragma once

#include "platform/testsupport/TestFiles.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace tarvo::test {

class TRasterDirTest : public ::testing::Test {
protected:
    void SetUp() override {
        char name[] = "/tmp/tarvo-raster-XXXXXX";
        dir = ::mkdtemp(name);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    std::string Path(const std::string& name) const { return dir + "/" + name; }
    std::string Write(const std::string& name, const std::string& bytes) const {
        std::ofstream(Path(name), std::ios::binary) << bytes;
        return Path(name);
    }
    // A command line run in the folder, its output dropped; a failure fails the test.
    void Run(const std::string& args) const {
        const std::string cmd = "cd '" + dir + "' && (" + args + ") >/dev/null 2>&1";
        ASSERT_EQ(std::system(cmd.c_str()), 0) << args;
    }
    // The samples of a binary PNM file (P5 or P6), with its size.
    std::vector<uint8_t> Pnm(const std::string& name, int& w, int& h, int& channels) const {
        const std::string bytes = ReadTestFile(Path(name));
        std::istringstream in(bytes);
        std::string magic;
        int max = 0;
        in >> magic >> w >> h >> max;
        in.get();
        channels = magic == "P6" ? 3 : 1;
        const size_t start = static_cast<size_t>(in.tellg());
        return std::vector<uint8_t>(bytes.begin() + static_cast<std::ptrdiff_t>(start), bytes.end());
    }

    std::string dir;
};

} // namespace tarvo::test
