// Fuzz targets: one per entry point that reads outside bytes. Each registers its entry and the small
// valid inputs it starts from; a libFuzzer program (scripts/fuzz.sh) or the tests' replay program
// runs them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tarvo::fuzz {

struct TFuzzTarget {
    const char* Name;
    void (*Entry)(const uint8_t* data, size_t size);
    std::vector<std::string> (*Seeds)();
};

struct TFuzzRegistration {
    explicit TFuzzRegistration(const TFuzzTarget& target);
};

const std::vector<TFuzzTarget>& FuzzTargets();
// nullptr for an unknown name.
const TFuzzTarget* FindFuzzTarget(std::string_view name);

// One input: a refusal through the project's exception base is a clean answer, not a finding; every
// other exception, crash or sanitizer report is one.
void RunFuzzInput(const TFuzzTarget& target, const uint8_t* data, size_t size);

// The bytes of a seed built in code.
std::string Bytes(const std::vector<uint8_t>& b);

// An input that stands for several files: its parts, cut at each line "----" (the separator's line ends
// belong to it); at most Count parts, the last one taking the rest. Missing parts are empty.
std::vector<std::string> FuzzParts(const uint8_t* data, size_t size, size_t count);
// The input of the parts, for seeds.
std::string JoinFuzzParts(const std::vector<std::string>& parts);

// A folder of this process, made on first use; WriteFuzzFile makes it the program's temporary and
// secrets folder too.
const std::string& FuzzFolder();
// Writes an input as a file of the given name in that folder and returns its path.
std::string WriteFuzzFile(const std::string& name, const uint8_t* data, size_t size);
// The bytes of a file ("" when it cannot be read).
std::string ReadFuzzFile(const std::string& path);
// The bytes of an outside test file by its path in the test data folder, "" when it is not there.
std::string OutsideFile(const std::string& rel);
// An offscreen application made once: pictures with texts need fonts, which need it.
void StartGui();

} // namespace tarvo::fuzz

#define TARVO_FUZZ_CAT2(a, b) a##b
#define TARVO_FUZZ_CAT(a, b) TARVO_FUZZ_CAT2(a, b)
// Registers a target named after its file: TARVO_FUZZ_TARGET("Name", entry, seeds).
#define TARVO_FUZZ_TARGET(name, entry, seeds)                                                      \
    static const ::tarvo::fuzz::TFuzzRegistration TARVO_FUZZ_CAT(FuzzRegistration, __LINE__)(   \
        ::tarvo::fuzz::TFuzzTarget{name, entry, seeds})
