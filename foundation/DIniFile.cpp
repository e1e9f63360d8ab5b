#include "foundation/DIniFile.h"

#include <algorithm>

#include "foundation/DSysUtil_Text.h"
#include "platform/Exception.h"
#include "platform/Files.h"
#include "platform/Utf8.h"

#include <charconv>
#include <cstdio>

namespace tarvo {

namespace {

struct TColorName {
    TColor Color;
    std::string_view Name;
};

// The names the class library writes, in its order; the first name of a colour wins on writing.
constexpr TColorName ColorNames[] = {
    {0x000000, "clBlack"},
    {0x000080, "clMaroon"},
    {0x008000, "clGreen"},
    {0x008080, "clOlive"},
    {0x800000, "clNavy"},
    {0x800080, "clPurple"},
    {0x808000, "clTeal"},
    {0x808080, "clGray"},
    {0xC0C0C0, "clSilver"},
    {0x0000FF, "clRed"},
    {0x00FF00, "clLime"},
    {0x00FFFF, "clYellow"},
    {0xFF0000, "clBlue"},
    {0xFF00FF, "clFuchsia"},
    {0xFFFF00, "clAqua"},
    {0xFFFFFF, "clWhite"},
    {0xC0DCC0, "clMoneyGreen"},
    {0xF0CAA6, "clSkyBlue"},
    {0xF0FBFF, "clCream"},
    {0xA4A0A0, "clMedGray"},
    {clSystemColor | 10, "clActiveBorder"},
    {clSystemColor | 2, "clActiveCaption"},
    {clSystemColor | 12, "clAppWorkSpace"},
    {clSystemColor | 1, "clBackground"},
    {clSystemColor | 15, "clBtnFace"},
    {clSystemColor | 20, "clBtnHighlight"},
    {clSystemColor | 16, "clBtnShadow"},
    {clSystemColor | 18, "clBtnText"},
    {clSystemColor | 9, "clCaptionText"},
    {clSystemColor | 27, "clGradientActiveCaption"},
    {clSystemColor | 28, "clGradientInactiveCaption"},
    {clSystemColor | 17, "clGrayText"},
    {clSystemColor | 13, "clHighlight"},
    {clSystemColor | 14, "clHighlightText"},
    {clSystemColor | 26, "clHotLight"},
    {clSystemColor | 11, "clInactiveBorder"},
    {clSystemColor | 3, "clInactiveCaption"},
    {clSystemColor | 19, "clInactiveCaptionText"},
    {clSystemColor | 24, "clInfoBk"},
    {clSystemColor | 23, "clInfoText"},
    {clSystemColor | 4, "clMenu"},
    {clSystemColor | 30, "clMenuBar"},
    {clSystemColor | 29, "clMenuHighlight"},
    {clSystemColor | 7, "clMenuText"},
    {clSystemColor | 0, "clScrollBar"},
    {clSystemColor | 22, "cl3DLight"},
    {clSystemColor | 21, "cl3DDkShadow"},
    {clSystemColor | 5, "clWindow"},
    {clSystemColor | 6, "clWindowFrame"},
    {clWindowText, "clWindowText"},
    {clNone, "clNone"},
    {clDefault, "clDefault"},
    // Older names, read only.
    {0xC0C0C0, "clLtGray"},
    {0x808080, "clDkGray"},
};

[[noreturn]] void ConvertError(std::string message) {
    throw platform::EConvertError(std::move(message));
}

bool SameAscii(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// The settings file's text as UTF-8: after a byte-order mark as it is, else from the ANSI code page.
std::string FileText(const std::string& fileName) {
    std::string bytes;
    int err = 0;
    if (platform::ReadFileInto(fileName, bytes, err) != platform::TReadFail::None)
        return {};
    return platform::SettingsFileText(bytes);
}

} // namespace

int64_t StrToInt(std::string_view text) {
    std::string_view s = text;
    while (!s.empty() && s.front() == ' ')
        s.remove_prefix(1);
    bool negative = false;
    if (!s.empty() && (s.front() == '-' || s.front() == '+')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    int base = 10;
    if (!s.empty() && s.front() == '$') {
        base = 16;
        s.remove_prefix(1);
    } else if (s.size() > 1 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
        base = 16;
        s.remove_prefix(2);
    }
    uint64_t v = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v, base);
    const uint64_t limit = base == 16 ? 0xFFFFFFFFull : negative ? 0x80000000ull : 0x7FFFFFFFull;
    if (s.empty() || ec != std::errc() || end != s.data() + s.size() || v > limit)
        ConvertError("'" + std::string(text) + "' is not a valid integer value");
    // The sign goes on in 64 bits: "-$80000000" negates the lowest 32-bit value.
    const int64_t r = base == 16 ? static_cast<int32_t>(static_cast<uint32_t>(v)) : static_cast<int64_t>(v);
    return negative ? -r : r;
}

std::string ColorToString(TColor color) {
    for (const TColorName& c : ColorNames)
        if (c.Color == color)
            return std::string(c.Name);
    char buf[16];
    std::snprintf(buf, sizeof buf, "$%.8X", color);
    return buf;
}

TColor StringToColor(std::string_view text) {
    for (const TColorName& c : ColorNames)
        if (SameAscii(c.Name, text))
            return c.Color;
    return static_cast<TColor>(StrToInt(text));
}

std::string FontToString(const TFontValue& font) {
    return font.Name + "," + std::to_string(font.Size) + "," + (font.Bold ? "1" : "0") +
           (font.Italic ? "1" : "0") + (font.Underline ? "1" : "0") + (font.StrikeOut ? "1" : "0") + "," +
           ColorToString(font.Color);
}

TFontValue StringToFont(std::string_view text) {
    const auto invalid = [] { ConvertError("Invalid string to font conversion."); };
    TFontValue font;
    const size_t nameEnd = text.find(',');
    if (nameEnd == std::string_view::npos)
        invalid();
    font.Name = std::string(text.substr(0, nameEnd));
    const size_t sizeEnd = text.find(',', nameEnd + 1);
    if (sizeEnd == std::string_view::npos)
        invalid();
    font.Size = static_cast<int32_t>(StrToInt(text.substr(nameEnd + 1, sizeEnd - nameEnd - 1)));
    const size_t styleEnd = sizeEnd + 5;
    if (styleEnd >= text.size() || text[styleEnd] != ',')
        invalid();
    const std::string_view style = text.substr(sizeEnd + 1, 4);
    font.Bold = style[0] != '0';
    font.Italic = style[1] != '0';
    font.Underline = style[2] != '0';
    font.StrikeOut = style[3] != '0';
    font.Color = StringToColor(text.substr(styleEnd + 1));
    return font;
}

void TIniPlus::ReadSectionText(std::string_view S, std::vector<std::string>& List) const {
    List.clear();
    const std::string text = FileText(FileName());
    const std::string wanted = platform::UpperCaseUtf8("[" + std::string(S) + "]");
    std::vector<std::string> lines;
    bool inSection = false;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find_first_of("\r\n", pos);
        if (end == std::string::npos)
            end = text.size();
        const std::string line = TrimA(std::string_view(text).substr(pos, end - pos));
        pos = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
        if (!inSection) {
            inSection = platform::UpperCaseUtf8(line) == wanted;
            continue;
        }
        if (line.starts_with('['))
            break;
        lines.push_back(line);
    }
    List = std::move(lines);
}

TColor TIniPlus::ReadColor(std::string_view Section, std::string_view Key, TColor Default) const {
    try {
        return StringToColor(ReadString(Section, Key, ColorToString(Default)));
    } catch (const platform::EConvertError&) {
        return Default;
    }
}

void TIniPlus::WriteColor(std::string_view Section, std::string_view Key, TColor Color) {
    WriteString(Section, Key, ColorToString(Color));
}

void TIniPlus::ReadFont(std::string_view Section, std::string_view Key, TFontValue& Font,
                        const TFontValue& Default) const {
    try {
        Font = StringToFont(ReadString(Section, Key, FontToString(Default)));
    } catch (const platform::EConvertError&) {
        Font = Default;
    }
}

void TIniPlus::WriteFont(std::string_view Section, std::string_view Key, const TFontValue& Font) {
    WriteString(Section, Key, FontToString(Font));
}

void TIniPlus::WriteMemo(std::string_view Section, std::string_view Key,
                         const std::vector<std::string>& Memo) {
    const std::string key(Key);
    WriteInteger(Section, key + ".COUNT", static_cast<int32_t>(Memo.size()));
    for (size_t i = 0; i < Memo.size(); ++i)
        WriteString(Section, key + ".LINE_" + std::to_string(i), Memo[i]);
}

void TIniPlus::ReadMemo(std::string_view Section, std::string_view Key,
                        std::vector<std::string>* Memo) const {
    if (!Memo)
        return;
    Memo->clear();
    const std::string key(Key);
    // A damaged count cannot ask for more lines than the section has keys.
    const auto keys = static_cast<int64_t>(ReadSection(Section).size());
    const int64_t count = std::min<int64_t>(ReadInteger(Section, key + ".COUNT", 0), keys);
    for (int64_t i = 0; i < count; ++i)
        Memo->push_back(ReadString(Section, key + ".LINE_" + std::to_string(i), ""));
}

} // namespace tarvo
