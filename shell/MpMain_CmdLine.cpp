/*
 * Sorts the start parameters into file lists, the restart switch, foreign switches and file names,
 * then picks the message that opens them. The parameters are read first, since the choice of
 * message depends on whether the list stayed empty.
 */
#include "shell/MpMain_CmdLine.h"

#include "foundation/DSysUtil_Text.h" // TrimA
#include "platform/Path.h"
#include "platform/Utf8.h"
#include "shell/ShellMessages.h"

namespace tarvo {

namespace {
constexpr size_t MaxNameChars = 255;

// The first 255 characters (code points) of the name.
std::string CutName(const std::string& name) {
    // Steps by whole characters, so the cut never splits a multi-byte one; 255 two-byte letters
    // keep 510 bytes.
    size_t pos = 0;
    for (size_t n = 0; n < MaxNameChars && pos < name.size(); ++n)
        pos += platform::DecodeUtf8(name, pos).Size;
    return name.substr(0, pos);
}
} // namespace

bool IsProgramSwitch(std::string_view param) {
    if (param.starts_with('-'))
        return true;
    if (!param.starts_with('/'))
        return false;
    // "/OC:x" has its colon at 3 and no later slash: a switch. "/home/a:b" has a slash before the
    // colon: a file name.
    const size_t colon = param.find(':');
    return colon != std::string_view::npos && colon > 1 && param.find('/', 1) > colon;
}

void ReadCommandLine(const std::vector<std::string>& params, std::vector<TOpenListRec>& openList,
                     bool& jeRestart, const std::function<void(const std::string& listFile)>& readFileList) {
    for (const std::string& param : params) {
        std::string text = TrimA(param);
        while (!text.empty()) {
            if (text.starts_with('@') || platform::UpperCaseUtf8(platform::ExtractFileExt(text)) == ".KUK") {
                if (readFileList)
                    readFileList(text.starts_with('@') ? text.substr(1) : text);
                break;
            }
            if (platform::SameTextUtf8(text, "-r")) {
                jeRestart = true;
                // Drops just the names read so far; those in later parameters are still added and
                // then win over the restore.
                openList.clear();
                break;
            }
            if (IsProgramSwitch(text))
                break;
            const size_t semi = text.find(';');
            const std::string name = TrimA(text.substr(0, semi));
            text = semi == std::string::npos ? std::string() : text.substr(semi + 1);
            if (!name.empty())
                openList.push_back({0, CutName(name)});
        }
    }
}

uint32_t StartOpenMessage(bool autoRestore, bool jeRestart, bool openListEmpty) {
    return (autoRestore || jeRestart) && openListEmpty ? GDM_RESTOREWORKSPACE : GDM_OPENLIST;
}

} // namespace tarvo
