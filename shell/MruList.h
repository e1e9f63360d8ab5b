// A recent-file list of the main window, kept in the settings file under "main\<list>_Items".
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace tarvo {

namespace platform {
class TMemIniFile;
}

// A recent-file list: the newest first, full paths, at most MaxItems (0: any number).
class TMruList {
public:
    TMruList(std::string name, size_t maxItems) : FName(std::move(name)), FMaxItems(maxItems) {}

    const std::string& Name() const { return FName; }
    std::string Section() const { return "main\\" + FName + "_Items"; }
    static constexpr const char* Prefix = "MRU"; // the items' name prefix
    std::vector<std::string> Items;

    // Moves the name to the front (compared without regard to case), dropping the oldest beyond the
    // limit.
    void Add(const std::string& fileName);
    void Remove(const std::string& fileName); // without regard to case
    // "Count" and "Item0" ...; a count beyond the items present reads only those there.
    void Load(const platform::TMemIniFile& ini);
    void Save(platform::TMemIniFile& ini) const;

private:
    std::string FName;
    size_t FMaxItems;
};

} // namespace tarvo
