// Test helper: a whole file read in one piece. Test code is compiled without optimisation, so the
// byte loops of reading stay in this library.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tarvo::test {

// The file's bytes; empty when it cannot be read.
std::string ReadTestFile(const std::string& fileName);
// The bytes of a gzip-compressed file unpacked; empty when it cannot be read.
std::string ReadGzTestFile(const std::string& fileName);
// The bytes of one entry of a ZIP package (a workbook's part); empty when it has none.
std::string ReadZipEntry(const std::string& file, const std::string& name);
// The standard output of a shell command line (the tests' outside tools); empty when it cannot start.
std::string RunTool(const std::string& command);
// The outside workbook reader python3-openpyxl is installed.
bool HasOpenpyxl();
// The first sheet of a workbook as openpyxl reads it: the sheet's name, then per row the values of the
// columns First .. Last joined by "|", trailing empty cells left out.
std::vector<std::string> OpenpyxlRows(const std::string& file, int32_t First, int32_t Last);

// The sizes of the files the process holds open under the folder (also files made there without a name,
// Linux's O_TMPFILE), then of the named files in it.
std::vector<int64_t> FilesUnder(const std::string& folder);

// The account's home folder without a trailing delimiter, as the home-folder rule takes it for a HOME that
// is not absolute; empty when the account has none.
std::string AccountHome();

// An environment variable set for a scope and put back (or removed) at its end.
class TEnvironmentScope {
public:
    TEnvironmentScope(std::string name, const std::string& value);
    ~TEnvironmentScope();
    TEnvironmentScope(const TEnvironmentScope&) = delete;
    TEnvironmentScope& operator=(const TEnvironmentScope&) = delete;

private:
    std::string FName;
    std::optional<std::string> FKept;
};

// A file made immutable for a scope (nobody, root included, can delete or change it), where the file
// system and the account allow it (Made); back to normal at the scope's end.
class TUndeletableFile {
public:
    explicit TUndeletableFile(const std::string& fileName);
    ~TUndeletableFile();
    TUndeletableFile(const TUndeletableFile&) = delete;
    TUndeletableFile& operator=(const TUndeletableFile&) = delete;
    bool Made() const { return FMade; }

private:
    int FFd = -1;
    bool FMade = false;
};

} // namespace tarvo::test
