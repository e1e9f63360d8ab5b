// A fresh folder per test, removed afterwards, with small helpers to write and read its files.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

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

    std::string dir;
};

} // namespace tarvo::test
