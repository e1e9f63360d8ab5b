// Settings files in the INI format: [sections] of key=value lines, names compared without regard
// to case (trimmed), the first of duplicate names wins. Files are 8-bit text in the legacy code
// page (AnsiCodec), or UTF-8 when they start with a byte-order mark; comments and blank lines are
// kept. A file turns UTF-8 once it is given a text its code page cannot hold. Writing goes through a
// temporary file that is renamed over the file.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tarvo::platform {

// A settings file's bytes as UTF-8 text: after a byte-order mark as they are (utf8 set), else from the
// legacy code page.
std::string SettingsFileText(std::string_view bytes, bool* utf8 = nullptr);

// Writes stay in memory until UpdateFile.
class TMemIniFile {
public:
    // A missing file is an empty one; a file that exists but cannot be read throws.
    explicit TMemIniFile(std::string fileName);
    virtual ~TMemIniFile() = default;

    const std::string& FileName() const { return FFileName; }
    // Line ends written from now on: CR LF or LF. Until set, a file keeps the ones it was read with.
    void SetCrLf(bool crLf) { FCrLf = crLf; }

    std::string ReadString(std::string_view section, std::string_view ident, std::string_view def) const;
    // Decimal with an optional sign, or hexadecimal after "$" or "0x"; the default otherwise.
    int32_t ReadInteger(std::string_view section, std::string_view ident, int32_t def) const;
    // An integer, true when not 0.
    bool ReadBool(std::string_view section, std::string_view ident, bool def) const;
    // '.' or ',' as the decimal separator.
    double ReadFloat(std::string_view section, std::string_view ident, double def) const;

    // Throws for names that the format cannot hold (empty key, '=' or ']' in names, line breaks);
    // nothing is changed then. Text the code page cannot hold makes the file UTF-8.
    void WriteString(std::string_view section, std::string_view ident, std::string_view value);
    void WriteInteger(std::string_view section, std::string_view ident, int32_t value);
    void WriteBool(std::string_view section, std::string_view ident, bool value);
    // Shortest text that reads back to the same value, with '.'.
    void WriteFloat(std::string_view section, std::string_view ident, double value);

    bool SectionExists(std::string_view section) const;
    bool ValueExists(std::string_view section, std::string_view ident) const;
    std::vector<std::string> ReadSections() const;
    std::vector<std::string> ReadSection(std::string_view section) const;       // keys
    std::vector<std::string> ReadSectionValues(std::string_view section) const; // "key=value"
    void EraseSection(std::string_view section);
    // The section's lines that are no entries (comments, say), as they stand in the file.
    std::vector<std::string> RawLines(std::string_view section) const;
    // Appends such a line to the section (created when missing); refused with a line break in it.
    void AddRawLine(std::string_view section, std::string_view line);
    // Forgets everything read, as if the file were missing; the file itself changes only with UpdateFile.
    void Clear();
    void DeleteKey(std::string_view section, std::string_view ident);

    // Throws "Cannot create file %s" when the file cannot be written; the old file is kept then.
    void UpdateFile();

protected:
    // Called after every change.
    virtual void Changed() {}

private:
    struct TLine {
        bool IsEntry = false;
        std::string Key;   // trimmed, for entries
        std::string Value; // unquoted, for entries
        std::string Raw;   // the line as read, for comments and other lines
    };
    struct TSection {
        std::string Name;
        std::vector<TLine> Lines;
    };

    void Load();
    void Parse(std::string_view text);
    std::string Text() const;
    const TSection* FindSection(std::string_view name) const;
    TSection* FindSection(std::string_view name);
    const TLine* FindEntry(std::string_view section, std::string_view ident) const;

    std::string FFileName;
    std::vector<TLine> FHead; // lines before the first section
    std::vector<TSection> FSections;
    bool FUtf8 = false; // the file starts (or is to start) with a byte-order mark
    bool FCrLf = false; // line ends of the file as read
};

// Every write goes to the file at once.
class TIniFile : public TMemIniFile {
public:
    using TMemIniFile::TMemIniFile;

protected:
    void Changed() override { UpdateFile(); }
};

} // namespace tarvo::platform
