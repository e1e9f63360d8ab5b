// The tests' form of the fuzz targets: runs one target over its seeds and over every file of the
// folders (or the files) given, so that every past finding is replayed.
#include "fuzz/FuzzTarget.h"

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Unbounded work is a finding as under libFuzzer's -timeout; the bound is generous for the sanitizers.
constexpr unsigned InputSeconds = 30;

void OnTimeout(int) {
    const char text[] = "an input ran longer than the replay's bound\n";
    (void)!::write(2, text, sizeof text - 1);
    ::_exit(1);
}

void Run(const tarvo::fuzz::TFuzzTarget& t, const std::string& bytes) {
    ::alarm(InputSeconds);
    tarvo::fuzz::RunFuzzInput(t, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    ::alarm(0);
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s TARGET [FOLDER or FILE ...]\n", argv[0]);
        return 2;
    }
    const tarvo::fuzz::TFuzzTarget* t = tarvo::fuzz::FindFuzzTarget(argv[1]);
    if (t == nullptr) {
        std::fprintf(stderr, "unknown fuzz target %s\n", argv[1]);
        return 2;
    }
    std::signal(SIGALRM, OnTimeout);
    size_t runs = 0;
    for (const std::string& seed : t->Seeds()) {
        Run(*t, seed);
        ++runs;
    }
    for (int i = 2; i < argc; ++i) {
        std::vector<fs::path> files;
        if (fs::is_directory(argv[i])) {
            for (const auto& e : fs::directory_iterator(argv[i]))
                if (e.is_regular_file())
                    files.push_back(e.path());
            std::sort(files.begin(), files.end());
        } else if (fs::is_regular_file(argv[i])) {
            files.push_back(argv[i]);
        }
        for (const fs::path& f : files) {
            std::printf("%s\n", f.filename().c_str());
            Run(*t, tarvo::fuzz::ReadFuzzFile(f));
            ++runs;
        }
    }
    std::printf("%s: %zu inputs\n", t->Name, runs);
    return 0;
}
