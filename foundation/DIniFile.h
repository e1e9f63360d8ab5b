// Settings-file values beyond strings and numbers: colours by their names, fonts as one text,
// multi-line texts and the raw lines of a section that holds a list rather than keys.
#pragma once

#include "platform/Color.h"
#include "platform/Exception.h" // EConvertError
#include "platform/IniFile.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tarvo {

using platform::TColor;

// Colours that are not plain RGB values.
constexpr TColor clSystemColor = 0xFF000000; // + the index of a system colour
constexpr TColor clWindowText = clSystemColor | 8;
constexpr TColor clNone = 0x1FFFFFFF;
constexpr TColor clDefault = 0x20000000;

// The class library's integer conversion: decimal with a sign, or 32-bit hexadecimal after "$" or "0x";
// raises platform::EConvertError "'x' is not a valid integer value" for any other text.
int64_t StrToInt(std::string_view text);

// The name of a colour constant (clBlack, clRed, clBtnFace, ...), or "$" and eight hexadecimal digits.
std::string ColorToString(TColor color);
// A colour name (without regard to case) or an integer (decimal, "$" or "0x" hexadecimal). Raises
// platform::EConvertError for any other text.
TColor StringToColor(std::string_view text);

// A font as the settings keep it.
struct TFontValue {
    std::string Name = "Tahoma";
    int32_t Size = 8; // points
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    bool StrikeOut = false;
    TColor Color = clWindowText;
    friend bool operator==(const TFontValue&, const TFontValue&) = default;
};

// "face,size,BIUS,colour" with each style a digit 0 or 1, e.g. "Arial,10,1000,clBlack".
std::string FontToString(const TFontValue& font);
// Raises platform::EConvertError "Invalid string to font conversion." for a missing or misplaced ','
// and the conversion errors of the size and the colour.
TFontValue StringToFont(std::string_view text);

// The settings file with the extra values. Every write goes to the file at once, as the class
// library's INI file does; with autoUpdate false writes stay in memory until UpdateFile.
class TIniPlus : public platform::TMemIniFile {
public:
    explicit TIniPlus(std::string fileName, bool autoUpdate = true)
        : TMemIniFile(std::move(fileName)), FAutoUpdate(autoUpdate) {}

    // The lines of section S as they stand in the file (trimmed, empty ones included) up to the next
    // line that starts with '[' or the end of the file; the section line is matched upper-cased. The
    // list is cleared first; a missing file gives no lines.
    void ReadSectionText(std::string_view S, std::vector<std::string>& List) const;

    TColor ReadColor(std::string_view Section, std::string_view Key, TColor Default) const;
    void WriteColor(std::string_view Section, std::string_view Key, TColor Color);
    // The default's text stands in for a missing key; a malformed text gives a copy of the default.
    void ReadFont(std::string_view Section, std::string_view Key, TFontValue& Font,
                  const TFontValue& Default) const;
    void WriteFont(std::string_view Section, std::string_view Key, const TFontValue& Font);

    // Key + ".COUNT" holds the number of lines, Format("%s.LINE_%d", Key, i) line i from 0.
    void WriteMemo(std::string_view Section, std::string_view Key, const std::vector<std::string>& Memo);
    // Clears the memo and loads the lines (missing ones empty); nothing without a memo.
    void ReadMemo(std::string_view Section, std::string_view Key, std::vector<std::string>* Memo) const;

protected:
    void Changed() override {
        if (FAutoUpdate)
            UpdateFile();
    }

private:
    bool FAutoUpdate;
};

} // namespace tarvo
