// The table of drawing-source constructors by file extension: every subsystem that presents files as
// layers registers its rows at start-up; an extension without a constructor opens nothing.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace tarvo {

class TGDBroker;
class TGDSource;

// Creates the layer of the file in the broker (which then owns it); none when nothing was opened.
// Errors of the layer are raised as the layer raises them.
using TSourceCtor = std::function<TGDSource*(TGDBroker& broker, const std::string& fileName, bool readOnly)>;
// Opens the file in a window of its own; no layer comes of it.
using TWindowOpener = std::function<void(const std::string& fileName)>;

class TOpenTable {
public:
    // ext with its dot, any case. HPGL registers ".PLT", which also serves every extension beginning ".0".
    void Register(std::string_view ext, TSourceCtor ctor);
    // The constructor of the extension, none when no subsystem registered one.
    const TSourceCtor* Find(std::string_view ext) const;
    // Files that a window opens (a project), looked up before the layers.
    void RegisterWindow(std::string_view ext, TWindowOpener opener);
    const TWindowOpener* FindWindow(std::string_view ext) const;
    void Clear() { FRows.clear(), FWindows.clear(); }
    bool Empty() const { return FRows.empty() && FWindows.empty(); }

private:
    std::map<std::string, TSourceCtor> FRows;
    std::map<std::string, TWindowOpener> FWindows;
};

TOpenTable& OpenTable();

// The row key of an extension: upper case, ".0…" as ".PLT".
std::string OpenTableKey(std::string_view ext);

} // namespace tarvo
