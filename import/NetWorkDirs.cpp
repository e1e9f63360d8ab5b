/*
 * Creates the user's work folder and, when it is missing, a template folder seeded from the
 * program's own directory. The overload without arguments supplies the real paths to the one that
 * does the work.
 */
#include "import/NetWorkDirs.h"

#include "foundation/DSysUtil_Files.h"   // SpecialFolderPath, AppDir
#include "foundation/DSysUtil_Startup.h" // StartupCtx
#include "platform/Files.h"
#include "platform/Path.h"
#include "platform/Utf8.h"

#include <exception>
#include <filesystem>

namespace tarvo {

void PrepareNetworkDirs(const std::string& dataHome, const std::string& programFile, const std::string& programDir) {
    if (dataHome.empty())
        return;
    // With data home "/home/u/data" and program file "/opt/x/prog.exe" the base is
    // "/home/u/data/prog/".
    const std::string base = AddPathDelim(dataHome) +
                             platform::ChangeFileExt(platform::ExtractFileName(programFile), "") + "/";
    platform::ForceDirectories(base + "WorkData");
    const std::string templates = base + "Templates";
    if (platform::DirectoryExists(templates) || !platform::ForceDirectories(templates))
        return; // an existing folder is never refilled
    std::error_code ec;
    // With ec an unreadable programDir gives an empty loop instead of an exception.
    for (const auto& e : std::filesystem::directory_iterator(programDir, ec)) {
        const std::string name = e.path().filename().string();
        // The suffix is compared in upper case, so "a.gpj_" matches too; the copy keeps the name
        // as it was.
        if (!e.is_regular_file(ec) || !platform::UpperCaseUtf8(name).ends_with(".GPJ_"))
            continue;
        try {
            platform::WriteFileAtomic(templates + "/" + name, platform::ReadWholeFile(e.path().string()));
        } catch (const std::exception&) {
            // a template that cannot be copied is left out
        }
    }
}

void PrepareNetworkDirs() {
    PrepareNetworkDirs(SpecialFolderPath(CSIDL_APPDATA), StartupCtx().ProgramFileName, AppDir());
}

} // namespace tarvo
