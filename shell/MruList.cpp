/*
 * Keeps file names in order of last use and carries them to and from the settings file. Add and
 * Remove ignore case, while Load takes the names as written, without looking for duplicates.
 */
#include "shell/MruList.h"

#include "platform/IniFile.h"
#include "platform/Utf8.h"

#include <algorithm>

namespace tarvo {

void TMruList::Add(const std::string& fileName) {
    if (fileName.empty())
        return;
    // With a limit of 3, adding "b" to A, B, C gives b, A, C: the old entry goes first, so nothing
    // is dropped and the new spelling stays.
    std::erase_if(Items, [&](const std::string& s) { return platform::SameTextUtf8(s, fileName); });
    Items.insert(Items.begin(), fileName);
    if (FMaxItems > 0 && Items.size() > FMaxItems)
        Items.resize(FMaxItems);
}

void TMruList::Remove(const std::string& fileName) {
    std::erase_if(Items, [&](const std::string& s) { return platform::SameTextUtf8(s, fileName); });
}

void TMruList::Load(const platform::TMemIniFile& ini) {
    Items.clear();
    const std::string section = Section();
    const int32_t count = ini.ReadInteger(section, "Count", 0);
    for (int32_t i = 0; i < count; ++i) {
        const std::string key = "Item" + std::to_string(i);
        if (!ini.ValueExists(section, key))
            break; // a count beyond the items written
        const std::string name = ini.ReadString(section, key, "");
        if (!name.empty() && (FMaxItems == 0 || Items.size() < FMaxItems))
            Items.push_back(name);
    }
}

void TMruList::Save(platform::TMemIniFile& ini) const {
    const std::string section = Section();
    // Without this a shortened list would leave its old higher-numbered items in the file.
    ini.EraseSection(section);
    ini.WriteInteger(section, "Count", static_cast<int32_t>(Items.size()));
    for (size_t i = 0; i < Items.size(); ++i)
        ini.WriteString(section, "Item" + std::to_string(i), Items[i]);
}

} // namespace tarvo
