#include "jobs/DatEditLyx_Soubor.h"

#include "foundation/SIGLIB_CodePage.h" // AnsiToUtf8, Utf8ToAnsi
#include "platform/Files.h"             // WriteFileAtomic
#include "platform/Path.h"

#include <QString>
#include <QStringDecoder>

#include <algorithm>
#include <cstdio>
#include <string>

namespace tarvo {
namespace {

bool StartsWith(std::string_view s, std::string_view prefix) {
    return s.substr(0, prefix.size()) == prefix;
}

std::string Utf16ToUtf8(std::string_view bytes, bool bigEndian) {
    std::u16string units;
    units.reserve(bytes.size() / 2);
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const auto lo = uint8_t(bytes[i + (bigEndian ? 1 : 0)]), hi = uint8_t(bytes[i + (bigEndian ? 0 : 1)]);
        units.push_back(char16_t(lo | hi << 8));
    }
    if (bytes.size() % 2)
        units.push_back(u'\uFFFD'); // a cut last unit
    return QString::fromStdU16String(units).toStdString();
}

std::string Utf8ToUtf16(const std::string& text, bool bigEndian) {
    const std::u16string units = QString::fromStdString(text).toStdU16String();
    std::string bytes;
    bytes.reserve(units.size() * 2);
    for (char16_t u : units) {
        const char lo = char(u & 0xFF), hi = char(u >> 8);
        bytes += bigEndian ? hi : lo;
        bytes += bigEndian ? lo : hi;
    }
    return bytes;
}

// UTF-8 only when Qt's strict decoder (no overlong forms, surrogates or bytes past U+10FFFF) takes it
// and it holds a letter beyond ASCII: a plain ASCII text is the legacy code page's, as the program's
// other readers take it.
bool JeUtf8(std::string_view s) {
    if (std::all_of(s.begin(), s.end(), [](char c) { return uint8_t(c) < 0x80; }))
        return false;
    QStringDecoder d(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = d.decode(QByteArrayView(s.data(), qsizetype(s.size())));
    return !d.hasError();
}

} // namespace

TEdTextFile DecodeTextFile(std::string_view bytes) {
    TEdTextFile f;
    std::string text;
    if (StartsWith(bytes, "\xEF\xBB\xBF")) {
        f.Encoding = TSynEncoding::Utf8;
        f.Bom = true;
        text = bytes.substr(3);
    } else if (StartsWith(bytes, "\xFF\xFE")) {
        f.Encoding = TSynEncoding::Utf16LE;
        f.Bom = true;
        text = Utf16ToUtf8(bytes.substr(2), false);
    } else if (StartsWith(bytes, "\xFE\xFF")) {
        f.Encoding = TSynEncoding::Utf16BE;
        f.Bom = true;
        text = Utf16ToUtf8(bytes.substr(2), true);
    } else if (JeUtf8(bytes)) {
        f.Encoding = TSynEncoding::Utf8;
        text = bytes;
    } else {
        f.Encoding = TSynEncoding::Ansi;
        text = AnsiToUtf8(bytes);
    }
    // Lines end in CR LF, LF or CR; the editor's text has "\n" between them.
    std::string lines;
    lines.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' || text[i] == '\n') {
            const bool crlf = text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n';
            f.Breaks.push_back(crlf ? "\r\n" : text.substr(i, 1));
            lines += '\n';
            i += crlf;
        } else
            lines += text[i];
    }
    if (!f.Breaks.empty())
        f.LineBreak = f.Breaks.front();
    f.FinalBreak = !text.empty() && (text.back() == '\n' || text.back() == '\r');
    if (f.FinalBreak)
        lines.pop_back();
    f.Text = std::move(lines);
    return f;
}

std::string EncodeTextFile(const TEdTextFile& f) {
    std::string text;
    text.reserve(f.Text.size() + 16);
    size_t line = 0;
    const auto lineBreak = [&] { return line < f.Breaks.size() ? f.Breaks[line++] : f.LineBreak; };
    for (char c : f.Text)
        if (c == '\n')
            text += lineBreak();
        else
            text += c;
    if (f.FinalBreak)
        text += lineBreak();
    switch (f.Encoding) {
    case TSynEncoding::Utf8:
        return (f.Bom ? "\xEF\xBB\xBF" : "") + text;
    case TSynEncoding::Utf16LE:
        return "\xFF\xFE" + Utf8ToUtf16(text, false);
    case TSynEncoding::Utf16BE:
        return "\xFE\xFF" + Utf8ToUtf16(text, true);
    case TSynEncoding::Ansi:
        break;
    }
    return Utf8ToAnsi(text);
}

const char* EncodingTag(TSynEncoding e) {
    switch (e) {
    case TSynEncoding::Utf8:
        return "  <UTF-8>";
    case TSynEncoding::Utf16LE:
        return "  <UTF-16LE>";
    case TSynEncoding::Utf16BE:
        return "  <UTF-16BE>";
    case TSynEncoding::Ansi:
        break;
    }
    return "  <ANSI>";
}

std::string VolneJmenoZalohy(const std::string& backupName) {
    char digits[17];
    for (uint32_t i = 0;; ++i) {
        std::snprintf(digits, sizeof digits, "%X", i);
        std::string name = backupName + digits;
        if (!platform::FileExists(name))
            return name;
    }
}

void UlozTextSoubor(const std::string& fileName, const TEdTextFile& file, const TEdZalohy& zalohy) {
    if (zalohy.Vytvaret && platform::FileExists(fileName)) {
        std::string backup = platform::ChangeFileExt(fileName, ".BAK");
        if (platform::FileExists(backup)) {
            if (zalohy.Prepisovat)
                std::remove(backup.c_str());
            else
                backup = VolneJmenoZalohy(backup);
        }
        std::rename(fileName.c_str(), backup.c_str());
    }
    platform::WriteFileAtomic(fileName, EncodeTextFile(file));
}

} // namespace tarvo
