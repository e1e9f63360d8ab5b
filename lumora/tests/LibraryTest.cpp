// The built shared library as a program loads it: its exported names, its own name and what it needs.
#include "lumora.h"
#include "tests/TestContainer.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace tarvo::lumora::test {
namespace {

const std::vector<std::string> Seven = {
    "Lumora_DestroyHandle", "Lumora_GetColorSpace", "Lumora_GetData",  "Lumora_GetDimensionsAtLevel",
    "Lumora_GetNumLevels",  "Lumora_GetTagValue",   "Lumora_OpenFile",
};

// The lines a binutils tool prints; empty when it cannot be run.
std::vector<std::string> ToolLines(const std::string& command) {
    std::vector<std::string> lines;
    FILE* p = popen((command + " 2>/dev/null").c_str(), "r");
    if (!p)
        return lines;
    char buf[4096];
    while (std::fgets(buf, sizeof buf, p)) {
        std::string l = buf;
        while (!l.empty() && (l.back() == '\n' || l.back() == '\r'))
            l.pop_back();
        lines.push_back(l);
    }
    return pclose(p) == 0 ? lines : std::vector<std::string>{};
}

void ExpectSevenNamesLoad(const std::string& path) {
    void* lib = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(lib, nullptr) << dlerror();
    for (const std::string& name : Seven)
        EXPECT_NE(dlsym(lib, name.c_str()), nullptr) << name;
    dlclose(lib);
}

// Exactly the seven names, its own name, and no library but the C++ runtime, zlib and, in a sanitizer
// build, the sanitizers' runtimes.
void ExpectExportsAndNeeds(const std::string& path) {
    const std::vector<std::string> symbols = ToolLines("nm -D --defined-only " + path);
    if (symbols.empty())
        GTEST_SKIP() << "nm cannot be run";
    std::vector<std::string> names;
    for (const std::string& line : symbols)
        names.push_back(line.substr(line.find_last_of(' ') + 1));
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, Seven);

    std::string soname;
    std::vector<std::string> needed;
    for (const std::string& line : ToolLines("readelf -d " + path)) {
        const size_t open = line.find('['), close = line.find(']');
        if (open == std::string::npos || close == std::string::npos)
            continue;
        const std::string value = line.substr(open + 1, close - open - 1);
        if (line.find("(SONAME)") != std::string::npos)
            soname = value;
        else if (line.find("(NEEDED)") != std::string::npos)
            needed.push_back(value);
    }
    EXPECT_EQ(soname, "liblumora.so.1");
    for (const std::string& lib : needed) {
        const std::string stem = lib.substr(0, lib.find(".so"));
        const char* allowed[] = {"libz", "libstdc++", "libm",     "libgcc_s",
                                 "libc", "libasan",   "libubsan", "ld-linux-x86-64"};
        EXPECT_TRUE(std::find(std::begin(allowed), std::end(allowed), stem) != std::end(allowed)) << lib;
    }
}

TEST(LumoraLibrary, LoadsWithItsSevenNames) {
    ExpectSevenNamesLoad(LUMORA_LIBRARY);
}

TEST(LumoraLibrary, ExportsExactlyTheSevenAndNeedsNoQt) {
    ExpectExportsAndNeeds(LUMORA_LIBRARY);
}

// The installed package (built from the folder alone by the package check, which names it in
// LUMORA_PACKAGE): the same interface, and the project's test container is not opened.
TEST(LumoraPackage, HasTheInterfaceAndNoTestDecoder) {
    const char* path = std::getenv("LUMORA_PACKAGE");
    if (!path)
        GTEST_SKIP() << "run by the package check";
    ExpectSevenNamesLoad(path);
    ExpectExportsAndNeeds(path);
    TestContainer c;
    c.Levels = {PatternLevel(2, 2, 1, 0)};
    char tmpl[] = "/tmp/lumora-package-XXXXXX";
    const int fd = mkstemp(tmpl);
    ASSERT_GE(fd, 0);
    std::ofstream(tmpl, std::ios::binary) << c.Bytes();
    close(fd);
    void* lib = dlopen(path, RTLD_NOW | RTLD_LOCAL);
    auto open = reinterpret_cast<decltype(&Lumora_OpenFile)>(dlsym(lib, "Lumora_OpenFile"));
    EXPECT_EQ(open(tmpl), nullptr);
    std::remove(tmpl);
}

// Opens through the loaded library: a missing file, then a file that only "none" claims, twice.
void OpenMissingAndForeignTwice(const std::string& foreign) {
    void* lib = dlopen(LUMORA_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    if (!lib)
        std::_Exit(3);
    auto open = reinterpret_cast<decltype(&Lumora_OpenFile)>(dlsym(lib, "Lumora_OpenFile"));
    if (open("/nonexistent/lumora/image.sid") != nullptr)
        std::_Exit(1);
    std::fputs("--\n", stderr);
    const bool opened = open(foreign.c_str()) != nullptr || open(foreign.c_str()) != nullptr;
    // The death test runs the whole test again in this process, which made its own file: it goes here.
    std::remove(foreign.c_str());
    if (opened)
        std::_Exit(2);
    std::exit(0);
}

TEST(LumoraLibrary, FileNoDecoderTakesLogsOncePerProcess) {
    GTEST_FLAG_SET(death_test_style, "threadsafe"); // a fresh process, so nothing was logged before
    char tmpl[] = "/tmp/lumora-foreign-XXXXXX";
    const int fd = mkstemp(tmpl);
    ASSERT_GE(fd, 0);
    const std::string foreign = tmpl;
    std::ofstream(foreign, std::ios::binary) << "GIF89a and not a SID image";
    close(fd);
    EXPECT_EXIT(OpenMissingAndForeignTwice(foreign), ::testing::ExitedWithCode(0),
                "^--\nlumora: no SID decoder is installed\n$");
    std::remove(foreign.c_str());
}

} // namespace
} // namespace tarvo::lumora::test
