// Table helpers: the index flag, deleting and re-pointing tables, copies, tables and index definitions
// from settings, sorting.
#include "foundation/DIniFile.h"
#include "foundation/DSysUtil_Compare.h"
#include "foundation/DSysUtil_Files.h"
#include "foundation/DSysUtil_Text.h"
#include "foundation/DbfUtil.h"
#include "foundation/DbfUtil_Lines.h"
#include "platform/Files.h"
#include "platform/Path.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <sys/stat.h>

namespace tarvo {

namespace {

// The version byte alone decides about the ".dbt" file: KopirujDbfStrukturu creates an empty one
// for these versions and removes it for the others, even one it has just copied, so a memo version
// missing here would lose its memo file.
bool IsMemoVersion(uint8_t v) {
    return v == platform::DbfVersionMemo3 || v == platform::DbfVersionMemo4 || v == 0xCB;
}

void DeleteTableFiles(const std::string& fileName) {
    platform::DeleteDbfTable(fileName);
    platform::DeleteDbfCompanions(fileName, ".mdx");
}

// Removes the work files of a sort however it ends.
struct TWorkFiles {
    std::string Table;
    ~TWorkFiles() {
        if (!Table.empty())
            DeleteTableFiles(Table);
    }
};

// Turns the error code of the replacement into EDbfError, the type SetridDbf catches to put the
// old memo file back.
void ReplaceOrRaise(const std::string& source, const std::string& target) {
    if (const int err = platform::ReplaceFile(source, target); err != 0)
        throw platform::EDbfError("Cannot create file " + target + ". " + platform::OsErrorText(err));
}

std::vector<std::string> NonEmptyLines(std::vector<std::string> lines) {
    std::erase_if(lines, [](const std::string& l) { return TrimA(l).empty(); });
    return lines;
}

} // namespace

std::string TDbfTableRef::FileName() const {
    // The extension is looked for in TableName alone, so a dot in the folder does not count:
    // "/tmp/a.b" with "cust" gives "/tmp/a.b/cust.dbf", while the table name "cust.dbf" gets
    // nothing added.
    const std::string name =
        DatabaseName.empty() ? TableName : platform::IncludeTrailingPathDelimiter(DatabaseName) + TableName;
    return platform::ExtractFileExt(TableName).empty() ? name + ".dbf" : name;
}

// More than a test: a missing owner write bit is added and the index flag in the header is
// cleared, so true means that a byte was really written to the file.
bool DbfJeZapisovatelny(const std::string& FileName) {
    struct stat st {};
    if (::stat(FileName.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    if ((st.st_mode & S_IWUSR) == 0 && ::chmod(FileName.c_str(), st.st_mode | S_IWUSR) != 0)
        return false;
    return DbfClearMdxFlag(FileName);
}

bool DbfClearMdxFlag(const std::string& FileName) {
    struct stat st {};
    // A file with no write bit at all is refused here, even where the process could open it for
    // writing.
    if (::stat(FileName.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || (st.st_mode & 0222) == 0)
        return false;
    try {
        platform::TFileHandle h =
            platform::OpenFileByMode(FileName, platform::fmOpenReadWrite | platform::fmShareExclusive);
        // Writing beyond the end would lengthen a file too short to hold a header, so such a file
        // is left alone.
        if (st.st_size < static_cast<off_t>(sizeof(TXbHeader)))
            return false;
        const char zero = 0;
        // The result of closing counts too, since a write error may show only then.
        return ::pwrite(h.Fd(), &zero, 1, offsetof(TXbHeader, MdxFlag)) == 1 && h.Close() == 0;
    } catch (const platform::Exception&) {
        return false;
    }
}

void SmazDbfTabulku(TDbfTableRef& Table) {
    // Closed before its files go. The names stay in Table, so it still refers to the deleted path.
    Table.Active = false;
    DeleteTableFiles(Table.FileName());
}

void OtevriDbfTabulku(TDbfTableRef& Table, std::string_view Prefix) {
    // The table named so far is deleted from disk, so a reference to a table that must be kept
    // cannot be passed here. The new one is only named: Active stays false and no structure is
    // written.
    if (!Table.TableName.empty())
        SmazDbfTabulku(Table);
    const std::string name = UniqueTempFileName(Prefix, ".dbf");
    Table.Active = false;
    Table.DatabaseName = platform::ExtractFilePath(name);
    Table.TableName = platform::ExtractFileName(name);
    // The index name and the definitions describe the former table and would not fit the new one.
    Table.IndexName.clear();
    Table.FieldDefs.clear();
    Table.IndexDefs.clear();
}

// With Data the bytes of S go to D with only the header changed; without it just the header and
// field descriptions do. D is written before its memo file, so a false result can leave D already
// replaced.
bool KopirujDbfStrukturu(const std::string& D, const std::string& S, bool Data) {
    try {
        const platform::TDbfStructure s = platform::ReadDbfStructure(S);
        std::string bytes = platform::ReadFileBytes(S);
        TXbHeader h = s.Header;
        platform::SetDbfHeaderToday(h);
        // The index file is not copied and an old one of D is deleted below, so a flag left set
        // would announce a missing index.
        h.MdxFlag = 0;
        if (Data) {
            // With the records goes their memo file.
            const std::string memo = platform::FindFileNoCase(platform::ChangeFileExt(S, ".dbt"));
            std::memcpy(bytes.data(), &h, sizeof h);
            platform::WriteFileReplacing(D, bytes);
            if (!memo.empty())
                platform::WriteFileReplacing(platform::DbfMemoFileName(D), platform::ReadFileBytes(memo));
        } else {
            h.NumRecords = 0;
            // Cutting at HeaderLen keeps the field descriptions and drops the records; the
            // end-of-file mark 0x1A follows. With HeaderLen 97 the file has 98 bytes.
            bytes.resize(h.HeaderLen);
            std::memcpy(bytes.data(), &h, sizeof h);
            bytes += '\x1A';
            platform::WriteFileReplacing(D, bytes);
            if (IsMemoVersion(h.VersionNumber))
                platform::WriteFileReplacing(platform::DbfMemoFileName(D), platform::DbtHeaderBytes(D));
        }
        // An index file found under D's name belongs to the table just overwritten.
        platform::DeleteDbfCompanions(D, ".mdx");
        if (!IsMemoVersion(h.VersionNumber))
            platform::DeleteDbfCompanions(D, ".dbt");
        return true;
    } catch (const platform::Exception&) {
        return false;
    }
}

bool KopirujDbfPrazdnou(const std::string& D, const std::string& S) {
    try {
        // The file is written anew from the loaded structure, where KopirujDbfStrukturu keeps the
        // header bytes; the language is therefore passed along explicitly.
        TXbaseStruct x;
        if (!x.LoadFromDbf(S))
            return false;
        x.SaveAsDbf(D, x.Jazyk());
        return true;
    } catch (const platform::Exception&) {
        return false;
    }
}

bool VytvorDbfZSeznamu(const std::string& F, const std::vector<std::string>& List, uint8_t Jazyk,
                       std::string& Texts) {
    TXbaseStruct x;
    x.SetJazyk(Jazyk);
    Texts.clear();
    // Lines that ParseFieldLine refuses are skipped without a report. Only when no field is left
    // does the function give up, before F is touched.
    for (const std::string& line : List) {
        TFieldLine f;
        if (!ParseFieldLine(line, ' ', f))
            continue;
        x.AddPol(f.Name, f.Type, f.Decimals, f.Length);
        // The texts are joined as "NAME=Name;PRICE=Price", under the field name as the structure
        // holds it after AddPol.
        if (f.HasText)
            Texts += (Texts.empty() ? "" : ";") + x.GetFieldName(x.Count() - 1) + "=" + f.Text;
    }
    if (x.Count() == 0)
        return false;
    x.WriteDbf(F, Jazyk);
    return true;
}

// No index file is built here: the old one is removed and the definitions that could be parsed are
// returned.
std::vector<TDb4MdxDefRec> VytvorMdx(const std::string& F, const std::vector<std::string>& List) {
    DbfClearMdxFlag(F);
    platform::DeleteDbfCompanions(F, ".mdx");
    const platform::TDbfTable table(F);
    std::vector<TDb4MdxDefRec> defs;
    for (const std::string& line : List) {
        TDb4MdxDefRec def;
        if (!ParseIndexLine(line, def))
            continue;
        // The computed order is dropped. An exception from it is not caught here, so it ends the
        // whole list, while a line that cannot be parsed is only skipped.
        platform::DbfIndexOrder(table, def.Expr(), IndexOptionsOf(def));
        defs.push_back(def);
    }
    return defs;
}

bool VytvorMdxZIni(const std::string& IniFile, const std::string& TableFile) {
    if (!platform::FileExists(IniFile))
        return false;
    try {
        const TIniPlus ini(IniFile);
        std::vector<std::string> lines;
        ini.ReadSectionText("Table", lines);
        std::string texts;
        // The table must exist before the index lines are worked through, since VytvorMdx opens
        // it. A later exception therefore returns false with the table already written.
        if (!VytvorDbfZSeznamu(TableFile, lines, LangDriverCz852, texts))
            return false;
        ini.ReadSectionText("Mdx", lines);
        lines = NonEmptyLines(std::move(lines));
        // "Index" is read only when "Mdx" has no line with text.
        if (lines.empty())
            ini.ReadSectionText("Index", lines);
        lines = NonEmptyLines(std::move(lines));
        if (!lines.empty())
            VytvorMdx(TableFile, lines);
        return true;
    } catch (const platform::Exception&) {
        return false;
    }
}

// Writes the undeleted records in sorted order to a work file and puts that in place of F, so the
// deleted records are gone afterwards. A table that cannot be opened or copied gives false; a
// failed replacement raises.
bool SetridDbf(const std::string& F, const std::string& Fields) {
    std::optional<platform::TDbfTable> table;
    try {
        table.emplace(F);
    } catch (const platform::EDbfError&) {
        return false;
    }
    const std::vector<uint32_t> order =
        platform::DbfIndexOrder(*table, Fields, {}, [](std::string_view a, std::string_view b) {
            return UserCollator().CompareW(a, b);
        });

    std::vector<platform::TDbfField> fields;
    for (int32_t i = 0; i < table->FieldCount(); ++i)
        fields.push_back(table->Field(i));
    std::optional<platform::TDbfWriter> writer;
    try {
        writer.emplace(fields, table->Header().LangDriver);
    } catch (const platform::EDbfError&) {
        return false; // fields the writer cannot copy
    }
    uint32_t live = 0;
    for (const uint32_t r : order)
        if (!table->Deleted(r)) {
            writer->AppendFrom(*table, r);
            ++live;
        }

    TWorkFiles work{UniqueTempFileName("Srt", ".dbf")};
    writer->SaveToFile(work.Table);
    // The work file is read back and its record count compared while F is still untouched.
    if (platform::TDbfTable(work.Table).RecordCount() != live)
        return false;
    const bool memo =
        std::any_of(fields.begin(), fields.end(), [](const platform::TDbfField& f) { return f.IsMemo(); });
    if (!memo) {
        ReplaceOrRaise(work.Table, F);
    } else {
        // The memo file goes first; should the table then fail, the old memo file is put back.
        const std::string memoFile = platform::DbfMemoFileName(F);
        // Read into memory before the replacement, as the old file is gone afterwards. Without an
        // old memo file there is nothing to put back.
        const std::optional<std::string> oldMemo =
            platform::FileExists(memoFile) ? std::optional(platform::ReadFileBytes(memoFile)) : std::nullopt;
        ReplaceOrRaise(platform::DbfMemoFileName(work.Table), memoFile);
        try {
            ReplaceOrRaise(work.Table, F);
        } catch (const platform::EDbfError&) {
            if (oldMemo)
                platform::WriteFileReplacing(memoFile, *oldMemo);
            throw;
        }
    }
    // The records have new numbers, so an index over the old ones no longer fits.
    platform::DeleteDbfCompanions(F, ".mdx");
    return true;
}

} // namespace tarvo
