/*
 * Keeps a settings file in memory as lines in their order and writes it back as a whole. Loading
 * turns the bytes into UTF-8 text and Parse sorts the lines into those before the first section
 * and those of each section. Reads find a line through FindEntry and convert its text; the typed
 * writers all end in WriteString. Edits to the lines end in Changed, which TIniFile overrides to
 * write the file at once. Text rebuilds the file from the lines, so comments keep their place
 * while entries are written anew from key and value.
 */
#include "platform/IniFile.h"
#include "platform/Format.h" // ParseDouble

#include "platform/AnsiCodec.h"
#include "platform/Exception.h"
#include "platform/Files.h"
#include "platform/Stream.h" // EStreamError
#include "platform/Utf8.h"

#include <charconv>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace tarvo::platform {

namespace {

constexpr std::string_view Bom = "\xEF\xBB\xBF";

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

// A value that would lose its blanks or its own quotes on reading is written in double quotes.
bool NeedsQuotes(std::string_view v) {
    // An empty value needs no quotes: "Key=" reads back as empty.
    if (v.empty())
        return false;
    if (IsBlank(v.front()) || IsBlank(v.back()))
        return true;
    // A value that is itself "a" in quotes is written as ""a"", and Unquote takes off the outer
    // pair only.
    return v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front();
}

std::string Unquote(std::string_view v) {
    // One matching pair is removed; a single quote character alone, or two different ones, stay
    // part of the value.
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        v = v.substr(1, v.size() - 2);
    return std::string(v);
}

bool HasLineBreak(std::string_view s) {
    return s.find_first_of("\r\n") != std::string_view::npos;
}

} // namespace

// Load does not call Changed, so opening a file never writes it.
TMemIniFile::TMemIniFile(std::string fileName) : FFileName(std::move(fileName)) {
    Load();
}

void TMemIniFile::Load() {
    if (FFileName.empty())
        return;
    std::string bytes;
    int err = 0;
    if (const TReadFail fail = ReadFileInto(FFileName, bytes, err); fail != TReadFail::None) {
        // Only a file that does not exist counts as empty. Any other failure throws, or a later
        // UpdateFile could replace settings that were never read.
        if (fail == TReadFail::Open && err == ENOENT)
            return;
        throw Exception("Cannot open file " + FFileName);
    }
    Parse(SettingsFileText(bytes, &FUtf8));
}

std::string SettingsFileText(std::string_view bytes, bool* utf8) {
    const bool bom = bytes.starts_with(Bom);
    if (utf8)
        *utf8 = bom;
    return bom ? std::string(bytes.substr(Bom.size())) : AnsiCodec().ToUtf8(bytes);
}

void TMemIniFile::Parse(std::string_view text) {
    // A single CR LF anywhere makes Text write every line with CR LF.
    FCrLf = text.find("\r\n") != std::string_view::npos;
    std::vector<TLine>* lines = &FHead;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find_first_of("\r\n", pos);
        std::string_view raw =
            text.substr(pos, end == std::string_view::npos ? std::string_view::npos : end - pos);
        // CR LF is passed as one line end, a lone CR or LF as one too. "a=1", CR LF, CR LF, "b=2"
        // gives three lines, the middle one empty; a line end at the very end of the text adds no
        // further line.
        if (end == std::string_view::npos)
            pos = text.size();
        else
            pos = end + ((text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ? 2 : 1);

        std::string_view t = Trim(raw);
        // The name ends at the first ']' and is trimmed: "[ Main ]" gives "Main". A repeated name
        // gets a section of its own, so its lines stay where they were.
        if (t.size() >= 2 && t.front() == '[' && t.find(']') != std::string_view::npos) {
            FSections.push_back({std::string(Trim(t.substr(1, t.find(']') - 1))), {}});
            // Taken anew after each push_back, which may move the sections and leave an older
            // pointer dangling.
            lines = &FSections.back().Lines;
            continue;
        }
        TLine line;
        size_t eq = t.find('=');
        // Only the first '=' divides, so "a=b=c" has key "a" and value "b=c". A line that starts
        // with '=' has no key and is kept raw.
        if (!t.empty() && t.front() != ';' && eq != std::string_view::npos && eq > 0) {
            line.IsEntry = true;
            line.Key = std::string(Trim(t.substr(0, eq)));
            line.Value = Unquote(Trim(t.substr(eq + 1)));
        } else {
            line.Raw = std::string(raw);
        }
        lines->push_back(std::move(line));
    }
}

std::string TMemIniFile::Text() const {
    const char* eol = FCrLf ? "\r\n" : "\n";
    std::string out;
    auto writeLines = [&](const std::vector<TLine>& lines) {
        for (const TLine& l : lines) {
            if (!l.IsEntry)
                out += l.Raw;
            else if (NeedsQuotes(l.Value))
                out += l.Key + "=\"" + l.Value + "\"";
            else
                out += l.Key + "=" + l.Value;
            // Each line gets an end, the last one too, even if the file read had none there.
            out += eol;
        }
    };
    writeLines(FHead);
    for (const TSection& s : FSections) {
        out += "[" + s.Name + "]" + eol;
        writeLines(s.Lines);
    }
    return out;
}

const TMemIniFile::TSection* TMemIniFile::FindSection(std::string_view name) const {
    name = Trim(name);
    for (const TSection& s : FSections)
        if (SameTextUtf8(s.Name, name))
            return &s;
    return nullptr;
}

// The pointer is good only until FSections gains or loses a section.
TMemIniFile::TSection* TMemIniFile::FindSection(std::string_view name) {
    return const_cast<TSection*>(static_cast<const TMemIniFile*>(this)->FindSection(name));
}

// Looks only in the first section of that name: entries of a later duplicate are not found, even
// when the first lacks the key.
const TMemIniFile::TLine* TMemIniFile::FindEntry(std::string_view section, std::string_view ident) const {
    const TSection* s = FindSection(section);
    if (!s)
        return nullptr;
    ident = Trim(ident);
    for (const TLine& l : s->Lines)
        if (l.IsEntry && SameTextUtf8(l.Key, ident))
            return &l;
    return nullptr;
}

std::string TMemIniFile::ReadString(std::string_view section, std::string_view ident,
                                    std::string_view def) const {
    const TLine* l = FindEntry(section, ident);
    return l ? l->Value : std::string(def);
}

int32_t TMemIniFile::ReadInteger(std::string_view section, std::string_view ident, int32_t def) const {
    // A missing key reads as empty text, which ends in the default below, just as an empty value
    // does.
    std::string text = ReadString(section, ident, "");
    std::string_view t = Trim(text);
    bool negative = false;
    // The sign is taken before the base prefix, so "-$10" is -16.
    if (!t.empty() && (t.front() == '-' || t.front() == '+')) {
        negative = t.front() == '-';
        t.remove_prefix(1);
    }
    int base = 10;
    if (t.starts_with("$"))
        base = 16, t.remove_prefix(1);
    else if (t.starts_with("0x") || t.starts_with("0X"))
        base = 16, t.remove_prefix(2);
    int64_t v = 0;
    auto res = std::from_chars(t.data(), t.data() + t.size(), v, base);
    // The whole text must be a number: "12px" gives the default, and so does one too long for 64
    // bits.
    if (t.empty() || res.ec != std::errc() || res.ptr != t.data() + t.size())
        return def;
    v = negative ? -v : v;
    // "$FFFFFFFF" is 4294967295 here and returns -1; the same number in decimal gives the default.
    if (v < INT32_MIN || v > INT32_MAX) {
        // Hexadecimal texts of negative values ("$FFFFFFFF") wrap as 32-bit patterns.
        if (base == 16 && !negative && v <= static_cast<int64_t>(UINT32_MAX))
            return static_cast<int32_t>(static_cast<uint32_t>(v));
        return def;
    }
    return static_cast<int32_t>(v);
}

bool TMemIniFile::ReadBool(std::string_view section, std::string_view ident, bool def) const {
    // The default travels as 1 or 0. A word such as "true" is no integer, so it gives the default
    // as well.
    return ReadInteger(section, ident, def ? 1 : 0) != 0;
}

double TMemIniFile::ReadFloat(std::string_view section, std::string_view ident, double def) const {
    // Trim returns a view into the temporary string, so it is copied before that string ends with
    // this statement.
    std::string text(Trim(ReadString(section, ident, "")));
    for (char& c : text)
        if (c == ',')
            c = '.';
    return ParseDouble(text).value_or(def);
}

void TMemIniFile::WriteString(std::string_view section, std::string_view ident, std::string_view value) {
    section = Trim(section);
    ident = Trim(ident);
    // These names would read back as something else: a leading ';' as a comment, a leading '['
    // possibly as a section, an '=' as an earlier end of the key. All checks come before the first
    // change.
    if (ident.empty() || ident.find('=') != std::string_view::npos || ident.front() == '[' ||
        ident.front() == ';' || HasLineBreak(ident) || section.find(']') != std::string_view::npos ||
        HasLineBreak(section))
        throw Exception("Invalid settings name [" + std::string(section) + "] " + std::string(ident));
    if (HasLineBreak(value))
        throw Exception("A settings value cannot hold a line break: " + std::string(ident));
    if (!FUtf8) {
        // The file's own other form keeps every letter: UTF-8 after a byte-order mark, read back as such.
        bool lossless = true;
        // Only the lossless flag matters; the converted text is dropped. Once set, FUtf8 stays set
        // through later writes until Clear.
        AnsiCodec().FromUtf8(std::string(section) + std::string(ident) + std::string(value), &lossless);
        FUtf8 = !lossless;
    }

    TSection* s = FindSection(section);
    if (!s) {
        FSections.push_back({std::string(section), {}});
        s = &FSections.back();
    }
    for (TLine& l : s->Lines) {
        // The first match is the entry that FindEntry reads, so later duplicates can stay. The key
        // keeps its old spelling and place.
        if (l.IsEntry && SameTextUtf8(l.Key, ident)) {
            l.Value = std::string(value);
            Changed();
            return;
        }
    }
    // New keys go after the last entry, before trailing blank lines.
    auto at = s->Lines.end();
    // With lines "a=1" and a blank one, the new key lands between them, keeping the gap before the
    // next section. A trailing comment stops the walk, so the key goes after it.
    while (at != s->Lines.begin() && !std::prev(at)->IsEntry && Trim(std::prev(at)->Raw).empty())
        --at;
    s->Lines.insert(at, TLine{true, std::string(ident), std::string(value), {}});
    Changed();
}

void TMemIniFile::WriteInteger(std::string_view section, std::string_view ident, int32_t value) {
    WriteString(section, ident, std::to_string(value));
}

void TMemIniFile::WriteBool(std::string_view section, std::string_view ident, bool value) {
    WriteString(section, ident, value ? "1" : "0");
}

void TMemIniFile::WriteFloat(std::string_view section, std::string_view ident, double value) {
    // The shortest form of a double takes far fewer than 64 characters, so the result needs no
    // error check.
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, value);
    WriteString(section, ident, std::string_view(buf, static_cast<size_t>(res.ptr - buf)));
}

bool TMemIniFile::SectionExists(std::string_view section) const {
    return FindSection(section) != nullptr;
}

bool TMemIniFile::ValueExists(std::string_view section, std::string_view ident) const {
    return FindEntry(section, ident) != nullptr;
}

std::vector<std::string> TMemIniFile::ReadSections() const {
    std::vector<std::string> names;
    // A section counts only when a lookup of its name leads back to it, which leaves out later
    // duplicates that reads cannot reach.
    for (const TSection& s : FSections)
        if (FindSection(s.Name) == &s)
            names.push_back(s.Name);
    return names;
}

std::vector<std::string> TMemIniFile::ReadSection(std::string_view section) const {
    std::vector<std::string> keys;
    if (const TSection* s = FindSection(section))
        for (const TLine& l : s->Lines)
            if (l.IsEntry && FindEntry(section, l.Key) == &l)
                keys.push_back(l.Key);
    return keys;
}

std::vector<std::string> TMemIniFile::ReadSectionValues(std::string_view section) const {
    std::vector<std::string> values;
    // FindEntry cannot return null here, since ReadSection lists only keys it has found. Values
    // come without their quotes.
    for (const std::string& key : ReadSection(section))
        values.push_back(key + "=" + FindEntry(section, key)->Value);
    return values;
}

void TMemIniFile::EraseSection(std::string_view section) {
    section = Trim(section);
    // Every section of that name goes; removing only the first would bring a later duplicate's
    // values into view. When none matches, Changed is not called, so TIniFile writes nothing.
    if (std::erase_if(FSections, [&](const TSection& s) { return SameTextUtf8(s.Name, section); }) > 0)
        Changed();
}

std::vector<std::string> TMemIniFile::RawLines(std::string_view section) const {
    std::vector<std::string> out;
    if (const TSection* s = FindSection(section))
        for (const TLine& l : s->Lines)
            if (!l.IsEntry)
                out.push_back(l.Raw);
    return out;
}

void TMemIniFile::AddRawLine(std::string_view section, std::string_view line) {
    section = Trim(section);
    if (HasLineBreak(line) || HasLineBreak(section) || section.find(']') != std::string_view::npos)
        throw Exception("A settings line cannot hold a line break: " + std::string(line));
    TSection* s = FindSection(section);
    if (!s) {
        FSections.push_back({std::string(section), {}});
        s = &FSections.back();
    }
    // The line is not parsed: a text such as "a=b" stays invisible to the reads until the file is
    // loaded again, when it becomes an entry.
    TLine l;
    l.Raw = std::string(line);
    s->Lines.push_back(std::move(l));
    Changed();
}

void TMemIniFile::DeleteKey(std::string_view section, std::string_view ident) {
    TSection* s = FindSection(section);
    if (!s)
        return;
    ident = Trim(ident);
    // Duplicates of the key go too, or the next one would take over its value.
    if (std::erase_if(s->Lines, [&](const TLine& l) { return l.IsEntry && SameTextUtf8(l.Key, ident); }) > 0)
        Changed();
}

void TMemIniFile::Clear() {
    FHead.clear();
    FSections.clear();
    // Back to the code page, so the next WriteString decides anew whether UTF-8 is needed.
    FUtf8 = false;
    FCrLf = false;
    Changed();
}

void TMemIniFile::UpdateFile() {
    const std::string text = Text();
    // SettingsFileText strips the byte-order mark on reading, so it is put back here; without it
    // the next load would take the UTF-8 bytes for code page text.
    const std::string bytes = FUtf8 ? std::string(Bom) + text : AnsiCodec().FromUtf8(text);
    try {
        WriteFileAtomic(FFileName, bytes);
    } catch (const EStreamError&) {
        throw Exception("Cannot create file " + FFileName);
    }
}

} // namespace tarvo::platform
