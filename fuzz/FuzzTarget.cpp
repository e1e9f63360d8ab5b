/*
 * Keeps the list of fuzz targets, runs one input through a target, and gives the targets their
 * shared helpers for splitting inputs and for files. Targets enter the list through static
 * registration objects, before a runner looks them up. The working folder is made on first use and
 * shared by the whole process, so a file written under the same name replaces the one of the
 * previous input.
 */
#include "fuzz/FuzzTarget.h"

#include "foundation/DContexts.h"
#include "foundation/DSysUtil_Files.h"
#include "platform/Exception.h"
#include "platform/Files.h"
#include "platform/Secrets.h"

#include <QGuiApplication>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdlib.h> // mkdtemp

namespace tarvo::fuzz {

namespace {

std::vector<TFuzzTarget>& Registry() {
    // A static inside the function exists by the first push_back, whatever order the registration
    // objects of different source files are constructed in.
    static std::vector<TFuzzTarget> targets;
    return targets;
}

} // namespace

TFuzzRegistration::TFuzzRegistration(const TFuzzTarget& target) {
    Registry().push_back(target);
}

const std::vector<TFuzzTarget>& FuzzTargets() {
    return Registry();
}

const TFuzzTarget* FindFuzzTarget(std::string_view name) {
    for (const TFuzzTarget& t : Registry())
        if (name == t.Name)
            return &t;
    return nullptr;
}

void RunFuzzInput(const TFuzzTarget& target, const uint8_t* data, size_t size) {
    try {
        // Only the project's exceptions are caught; any other leaves the function before the state
        // is reset.
        target.Entry(data, size);
    } catch (const platform::Exception&) {
    }
    // Every input starts from the same program state.
    ResetProgramState();
}

std::string Bytes(const std::vector<uint8_t>& b) {
    return {b.begin(), b.end()};
}

namespace {

constexpr std::string_view PartSeparator = "\n----\n";

} // namespace

std::vector<std::string> FuzzParts(const uint8_t* data, size_t size, size_t count) {
    const std::string_view in(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> parts;
    size_t at = 0;
    // With count 2, "a\n----\nb\n----\nc" gives "a" and "b\n----\nc", while a lone "a" gives "a"
    // and an empty part.
    while (parts.size() + 1 < count) {
        const size_t cut = in.find(PartSeparator, at);
        if (cut == std::string_view::npos)
            break;
        parts.emplace_back(in.substr(at, cut - at));
        at = cut + PartSeparator.size();
    }
    parts.emplace_back(in.substr(at));
    parts.resize(count);
    return parts;
}

// FuzzParts gives the same parts back only if it is asked for as many and none but the last
// contains the separator.
std::string JoinFuzzParts(const std::vector<std::string>& parts) {
    std::string in;
    for (size_t i = 0; i < parts.size(); ++i)
        in += (i ? std::string(PartSeparator) : std::string()) + parts[i];
    return in;
}

namespace {

// Removed when the process ends normally.
struct TFuzzFolder {
    std::string Path;
    TFuzzFolder() {
        const char* tmp = std::getenv("TMPDIR");
        Path = std::string(tmp ? tmp : "/tmp") + "/tarvo-fuzz-XXXXXX";
        // mkdtemp replaces the six X characters in place, so Path then holds the real name.
        if (::mkdtemp(Path.data()) == nullptr)
            std::abort();
    }
    ~TFuzzFolder() {
        std::error_code ec;
        // The error code form keeps a failed removal from throwing out of a destructor.
        std::filesystem::remove_all(Path, ec);
    }
};

} // namespace

const std::string& FuzzFolder() {
    static const TFuzzFolder dir;
    return dir.Path;
}

std::string ReadFuzzFile(const std::string& path) {
    std::string bytes;
    int err = 0;
    platform::ReadFileInto(path, bytes, err);
    return bytes;
}

std::string OutsideFile(const std::string& rel) {
    return ReadFuzzFile(std::string(TARVO_TESTDATA) + "/" + rel);
}

std::string WriteFuzzFile(const std::string& name, const uint8_t* data, size_t size) {
    const std::string& dir = FuzzFolder();
    // Set again for every file, because ResetProgramState runs between inputs.
    FilesCtx().TempDir = dir + "/";
    platform::SetSecretsFolder(dir + "/secrets");
    const std::string path = dir + "/" + name;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    // The stream closes as the function returns, so the caller can open the finished file at once.
    return path;
}

void StartGui() {
    // Qt keeps references to argc and argv for as long as the application lives, hence the
    // statics.
    static int argc = 1;
    static char name[] = "fuzz";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static QGuiApplication* app = new QGuiApplication(argc, argv);
        (void)app;
    }
}

} // namespace tarvo::fuzz
