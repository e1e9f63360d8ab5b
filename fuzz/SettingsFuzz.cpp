// The settings file and its values: every key of every section read as text, number, colour, font and
// memo, and the section texts.
#include "fuzz/FuzzTarget.h"

#include "foundation/DIniFile.h"

namespace tarvo::fuzz {
namespace {

void ReadSettings(const uint8_t* data, size_t size) {
    const TIniPlus ini(WriteFuzzFile("fuzz.ini", data, size), false);
    for (const std::string& section : ini.ReadSections()) {
        std::vector<std::string> text;
        ini.ReadSectionText(section, text);
        for (const std::string& key : ini.ReadSection(section)) {
            ini.ReadString(section, key, "");
            ini.ReadInteger(section, key, 0);
            ini.ReadFloat(section, key, 0);
            ini.ReadBool(section, key, false);
            ini.ReadColor(section, key, 0);
            TFontValue font;
            ini.ReadFont(section, key, font, TFontValue{});
            std::vector<std::string> memo;
            ini.ReadMemo(section, key, &memo);
        }
    }
}

std::vector<std::string> SettingsSeeds() {
    return {"[Nastaveni]\nBarva=clRed\nPismo=Arial,10,1000,clBlack\nPoznamka.COUNT=2\nPoznamka.LINE_0=a\n"
            "Poznamka.LINE_1=b\nMeritko=1000,5\nZapnuto=1\n[Prazdna]\n"};
}

TARVO_FUZZ_TARGET("Settings", ReadSettings, SettingsSeeds);

} // namespace
} // namespace tarvo::fuzz
