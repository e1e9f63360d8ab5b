// Temporary folders for tests and a folder provider over them.
#pragma once

#include "foundation/DSysUtil_Files.h"
#include "platform/testsupport/TestFiles.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tarvo::test {

// A fresh folder, removed with everything in it at the end.
class TTestDir {
public:
    TTestDir() {
        char name[] = "/tmp/tarvo-test-XXXXXX";
        Path = ::mkdtemp(name);
    }
    ~TTestDir() {
        std::error_code ec;
        for (auto& e : std::filesystem::recursive_directory_iterator(Path, ec))
            std::filesystem::permissions(e.path(), std::filesystem::perms::owner_all,
                                         std::filesystem::perm_options::add, ec);
        std::filesystem::remove_all(Path, ec);
    }
    TTestDir(const TTestDir&) = delete;
    TTestDir& operator=(const TTestDir&) = delete;

    // A folder inside, created; no trailing delimiter.
    std::string Dir(const std::string& rel) const {
        std::filesystem::create_directories(Path + "/" + rel);
        return Path + "/" + rel;
    }
    std::string Write(const std::string& rel, const std::string& content) const {
        std::string f = Path + "/" + rel;
        std::filesystem::create_directories(std::filesystem::path(f).parent_path());
        std::ofstream(f, std::ios::binary) << content;
        return f;
    }
    static std::string Read(const std::string& f) { return ReadTestFile(f); }

    std::string Path;
};

struct TTestFolderProvider : TFolderProvider {
    std::map<std::string, std::string> Env;
    std::string Documents, AppData, Config, Temp;

    std::string EnvVar(const std::string& name) const override {
        auto it = Env.find(name);
        return it == Env.end() ? std::string() : it->second;
    }
    std::string DocumentsDir() const override { return Documents; }
    std::string AppDataDir() const override { return AppData; }
    std::string ConfigDir() const override { return Config; }
    std::string TempRoot() const override { return Temp; }
};

// The XDG folders of an environment the test sets (Vars), over the provider TBase.
template <class TBase = TXdgFolderProvider> struct TEnvFolderProvider : TBase {
    std::map<std::string, std::string> Vars;
    std::string EnvVar(const std::string& name) const override {
        const auto it = Vars.find(name);
        return it == Vars.end() ? std::string() : it->second;
    }
};

inline mode_t ModeOf(const std::string& path) {
    struct stat st {};
    ::stat(path.c_str(), &st);
    return st.st_mode & 07777;
}

// Runs fn as an ordinary user: root ignores read-only folders, so then it runs in a child process
// as "nobody" with the tree below owner handed over. True when fn returned true.
inline bool RunUnprivileged(const std::string& tree, const std::function<bool()>& fn) {
    if (::geteuid() != 0)
        return fn();
    const uid_t nobody = 65534;
    std::error_code ec;
    if (::chown(tree.c_str(), nobody, nobody) != 0)
        return false;
    for (auto& e : std::filesystem::recursive_directory_iterator(tree, ec))
        if (::lchown(e.path().c_str(), nobody, nobody) != 0)
            return false;
    pid_t pid = ::fork();
    if (pid == 0) {
        bool ok = ::setgid(nobody) == 0 && ::setuid(nobody) == 0 && fn();
        std::_Exit(ok ? 0 : 1);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace tarvo::test
