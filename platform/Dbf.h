// dBASE III/IV/5 tables (.dbf) with their memo files (.dbt): the stored header and field
// descriptors, a reader that holds the records in one block and hands out fields without copying,
// a writer, the code page named by the language-driver byte, and in-memory indexes in place of
// production index files (.mdx), of which only the tag list is read.
//
// Every length, count, offset and memo block number read from a file is checked against the bytes
// there; a damaged table raises EDbfError and nothing is changed. Tables and memo files are written
// to a unique file beside the target and renamed over it.
#pragma once

#include "platform/AnsiCodec.h"
#include "platform/DataSet.h"
#include "platform/Exception.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tarvo::platform {

static_assert(std::endian::native == std::endian::little, "the stored records are little-endian");

#pragma pack(push, 1)
// The 32 bytes at the start of a table.
struct TDbfHeader {
    uint8_t VersionNumber = 3; // 3 no memo, 0x83 dBASE III memo, 0x8B dBASE IV memo
    uint8_t yy = 0;            // date of the last update: year mod 100, month, day
    uint8_t mm = 0;
    uint8_t dd = 0;
    uint32_t NumRecords = 0;
    uint16_t HeaderLen = 0; // bytes before the first record
    uint16_t RecordLen = 0; // deletion flag + field lengths
    uint16_t Reserved = 0;
    uint8_t IncTrans = 0;
    uint8_t EncFlag = 0;
    uint8_t Reserved2[12] = {};
    uint8_t MdxFlag = 0; // 1: a production index belongs to the table
    uint8_t LangDriver = 0;
    uint8_t Reserved3[2] = {};
};

// One 32-byte field descriptor; the descriptors follow the header and end with the byte 0x0D.
struct TDbfFieldDesc {
    char FieldName[11] = {}; // zero-terminated
    char FieldType = 0;
    uint16_t Address = 0; // offset in the record without the deletion flag (0 in many files)
    uint16_t xxx = 0;
    uint8_t FieldLength = 0;
    uint8_t Decimals = 0;
    uint8_t Reserved[2] = {};
    uint8_t WorkArea = 0;
    uint8_t Reserved2[2] = {};
    uint8_t SetFields = 0;
    uint8_t Reserved3[7] = {};
    uint8_t IndexFlag = 0;
};
#pragma pack(pop)

static_assert(sizeof(TDbfHeader) == 32 && offsetof(TDbfHeader, NumRecords) == 4 &&
              offsetof(TDbfHeader, HeaderLen) == 8 && offsetof(TDbfHeader, RecordLen) == 10 &&
              offsetof(TDbfHeader, IncTrans) == 14 && offsetof(TDbfHeader, MdxFlag) == 28 &&
              offsetof(TDbfHeader, LangDriver) == 29);
static_assert(sizeof(TDbfFieldDesc) == 32 && offsetof(TDbfFieldDesc, FieldType) == 11 &&
              offsetof(TDbfFieldDesc, Address) == 12 && offsetof(TDbfFieldDesc, FieldLength) == 16 &&
              offsetof(TDbfFieldDesc, WorkArea) == 20 && offsetof(TDbfFieldDesc, SetFields) == 23 &&
              offsetof(TDbfFieldDesc, IndexFlag) == 31);

constexpr uint8_t DbfVersionPlain = 3;
constexpr uint8_t DbfVersionMemo3 = 0x83;
constexpr uint8_t DbfVersionMemo4 = 0x8B; // 139
constexpr uint16_t DbtBlockSize = 1024;   // memo blocks written by us

class EDbfError : public Exception {
public:
    using Exception::Exception;
};
// A memo file that opening a table finds damaged (too short, a bad block size).
class EDbfMemoDamaged : public EDbfError {
public:
    using EDbfError::EDbfError;
};

// The descriptor's name: up to the first zero byte, at most 10 bytes.
std::string DbfDescName(const TDbfFieldDesc& desc);
// Copies up to 10 bytes of the name; the rest of the 11 bytes become zero.
void SetDbfDescName(TDbfFieldDesc& desc, std::string_view name);
// Year mod 100, month and day of today (local time) into the header.
void SetDbfHeaderToday(TDbfHeader& header);

// Header and descriptors of a table, checked against the file: a version we read, a header length that
// holds the descriptors, fields that fit the record length, records that fit the file.
struct TDbfStructure {
    TDbfHeader Header;
    std::vector<TDbfFieldDesc> Fields; // as stored, up to the terminator 0x0D
};
// Reads only the structure (not the records). Raises EDbfError for a missing, short or damaged file.
TDbfStructure ReadDbfStructure(const std::string& fileName);

// The Windows code-page number a language-driver byte names (0x1F 852, 0x68 895, 0xC8 1250, ...); 0 for
// none or the current ANSI code page (0x00, 0x57).
int32_t DbfLangDriverCodePage(uint8_t langDriver);
// Converters by code-page number; the code-page tables bind theirs at start-up. A code page without one
// (and 0) reads and writes through the program's ANSI codec.
using TDbfCodecFinder = std::function<const TAnsiCodec*(int32_t codePage)>;
void SetDbfCodecFinder(TDbfCodecFinder finder);
struct TDbfContext {
    TDbfCodecFinder CodecFinder; // SetDbfCodecFinder's

    void Reset() { CodecFinder = {}; }
};
TDbfContext& DbfCtx();
const TAnsiCodec& DbfCodecOfCodePage(int32_t codePage);

// The memo file of a table: its side file ".dbt" (an existing one in any case, else a new one in the
// case of the table's extension).
std::string DbfMemoFileName(const std::string& tableFile);
// Deletes every companion file with that extension (in any case); failures are ignored.
void DeleteDbfCompanions(const std::string& tableFile, std::string_view ext);
// Deletes the table and its memo file; failures are ignored.
void DeleteDbfTable(const std::string& tableFile);
// Keeps the table as the file backup (KeepBackupOf) and its memo file as the backup's memo file, whose
// records point into it; without a memo file an old backup's memo file goes, and so it does when the memo
// file's backup fails (then the error is raised): the backup's records never point into another memo file.
void KeepDbfTableBackup(const std::string& tableFile, const std::string& backup);
// Empties every memo field of the table's bytes (blanks; zero in a 4-byte field), for a copy of a table
// whose memo file is missing: its block numbers point at nothing, and a memo written to the copy later
// must not be read as theirs. Raises EDbfError for a damaged table.
void ClearDbfMemoRefs(std::string& tableBytes, const std::string& fileName);
// The whole file; raises EDbfError "Cannot open file %s".
std::string ReadFileBytes(const std::string& fileName);
// The 1024-byte header of a memo file of the table: the next free block, the table's name upper-cased
// (8 characters at most), the bytes 2 and 1 at 18 and 19, the block size 1024.
std::string DbtHeaderBytes(const std::string& tableFile, uint32_t nextFreeBlock = 1);
// The block size of a memo file from its first 512 bytes: 512 for a dBASE III table, else the header's
// word at 20 (512 when it is 0); 0 for a damaged size below 32.
uint32_t DbtBlockSizeOf(std::string_view memoHeader, bool dBase3);
// Writes the bytes to a unique file beside fileName, syncs it and renames it over fileName. Raises
// EDbfError "Cannot create file %s" and leaves an existing file as it was.
void WriteFileReplacing(const std::string& fileName, std::string_view bytes);

// A field as the records hold it.
struct TDbfField {
    std::string Name; // UTF-8
    char Type = 'C';  // C N F D L M (memo), B G (binary memo), I (4-byte integer), O (8-byte double), ...
    uint8_t Length = 0;
    uint8_t Decimals = 0;
    uint32_t Offset = 0; // in the record; the deletion flag is byte 0
    bool IsMemo() const { return Type == 'M' || Type == 'B' || Type == 'G'; }
};

// The whole table in memory. Fields are read on demand from the record block.
class TDbfTable {
public:
    // Reads the table and its memo file (found without regard to case; read when a memo field exists).
    // Raises EDbfError for a missing or damaged table.
    explicit TDbfTable(const std::string& fileName);

    const std::string& FileName() const { return FFileName; }
    const TDbfHeader& Header() const { return FHeader; }
    const std::vector<TDbfFieldDesc>& Descriptors() const { return FDescs; }
    // From the language driver; 0 the program's ANSI code page.
    int32_t CodePage() const { return FCodePage; }
    const TAnsiCodec& Codec() const { return *FCodec; }
    // For tables whose writer left a wrong or no language driver. Not owned.
    void SetCodec(const TAnsiCodec& codec) { FCodec = &codec; }

    int32_t FieldCount() const { return static_cast<int32_t>(FFields.size()); }
    const std::vector<TDbfField>& Fields() const { return FFields; }
    const TDbfField& Field(int32_t index) const;
    // Without regard to case; -1 when none.
    int32_t FieldIndex(std::string_view name) const;

    uint32_t RecordCount() const { return FHeader.NumRecords; }
    // The record's bytes, the deletion flag first.
    std::string_view Record(uint32_t rec) const;
    bool Deleted(uint32_t rec) const { return Record(rec)[0] == '*'; }
    std::string_view RawField(uint32_t rec, int32_t field) const;

    // Only blanks (or no memo); a logical '?'.
    bool IsNull(uint32_t rec, int32_t field) const;
    // C: without trailing blanks, in UTF-8; N F: trimmed; D: "YYYYMMDD"; L: "T" or "F" ("" for null);
    // memo: the memo's text; other types: the raw bytes trimmed.
    std::string AsString(uint32_t rec, int32_t field) const;
    // N F and I O; false for null and for text that is no number ("*****" of an overflow).
    bool AsNumber(uint32_t rec, int32_t field, double& value) const;
    double AsFloat(uint32_t rec, int32_t field) const;
    // Rounded towards zero; 0 when no number.
    int64_t AsInteger(uint32_t rec, int32_t field) const;
    // T t Y y true; anything else false.
    bool AsBoolean(uint32_t rec, int32_t field) const;
    // No date (all 0) for blanks and invalid dates.
    TDate AsDate(uint32_t rec, int32_t field) const;
    // The memo's bytes, as stored; empty when the field has none. Raises EDbfError for a block outside
    // the memo file.
    std::string MemoBytes(uint32_t rec, int32_t field) const;
    // The table has memo fields and no memo file was found beside it.
    bool MemoFileMissing() const { return FHasMemo && FMemo.empty(); }
    // The value in the dataset's typed form: C text, N F with decimals or above 9 digits a double,
    // else int32_t, D date, L bool, memo text; null for blanks.
    TFieldValue Value(uint32_t rec, int32_t field) const;

private:
    void ReadMemoFile();

    std::string FFileName;
    std::string FData; // the whole file
    TDbfHeader FHeader;
    std::vector<TDbfFieldDesc> FDescs;
    std::vector<TDbfField> FFields;
    int32_t FCodePage = 0;
    const TAnsiCodec* FCodec = nullptr;
    bool FHasMemo = false; // a field is a memo
    std::string FMemo; // the whole memo file
    uint32_t FMemoBlockSize = 512;
};

// The field types and the dataset types of their values, for DbfToDataSet.
TFieldType DbfFieldDataType(const TDbfField& field);
// Fills the dataset with the table's fields and records (deleted records left out).
void DbfToDataSet(const TDbfTable& table, TDataSet& dataSet);

// A work file of the private temporary folder, deleted with its holder.
class TDbfSpillFile {
public:
    TDbfSpillFile() = default;
    TDbfSpillFile(TDbfSpillFile&& other) noexcept;
    TDbfSpillFile& operator=(TDbfSpillFile&& other) noexcept;
    ~TDbfSpillFile();
    // Appends the bytes, creating the file first; raises EDbfError when it cannot.
    void Append(std::string_view bytes);
    // The bytes written so far, read in pieces.
    void ReadAll(const std::function<void(std::string_view)>& piece) const;

private:
    std::string FPath;
    int FFd = -1;
};

// Builds a table and writes it. Records and memos beyond a few megabytes wait in private temporary files,
// so a table of any length takes little memory. The header written has version 3, or 0x8B with a memo
// field, today's date, MdxFlag 0 (no production index is written) and the language driver given.
class TDbfWriter {
public:
    // Raises EDbfError for a field the format cannot hold: an empty name or one longer than 10 bytes,
    // a duplicate name (without regard to case), a type other than C N F D L M, a length outside the
    // type's range (C 1-254, N F 1-20 with fewer decimals than length - 1, D 8, L 1, M 10).
    TDbfWriter(std::vector<TDbfField> fields, uint8_t langDriver);

    const std::vector<TDbfField>& Fields() const { return FFields; }
    int32_t FieldIndex(std::string_view name) const;
    uint32_t RecordCount() const { return FCount; }
    const TAnsiCodec& Codec() const { return *FCodec; }

    // A new record of blanks becomes the current one.
    void Append();
    void SetDeleted(bool deleted);
    void SetNull(int32_t field);
    // C: in the table's code page, cut to the length; N F: the number text right-aligned (EDbfError
    // when it does not fit); D: "YYYYMMDD"; L: "T" "F" "?"; memo: the memo's text.
    void SetString(int32_t field, std::string_view utf8);
    // N F with the field's decimals, right-aligned; EDbfError when the number does not fit.
    void SetFloat(int32_t field, double value);
    void SetInteger(int32_t field, int64_t value);
    void SetBoolean(int32_t field, bool value);
    void SetDate(int32_t field, TDate value);
    // A dataset value; null gives blanks.
    void SetValue(int32_t field, const TFieldValue& value);
    // Appends a record of a table with the same fields (name, type, length, decimals), memos included.
    void AppendFrom(const TDbfTable& table, uint32_t rec);

    // The table file, and with memo fields its memo file (".dbt", or the case of an existing one).
    void SaveToFile(const std::string& fileName) const;

private:
    char* Current(int32_t field);
    void CheckCurrent(int32_t field, bool memo) const;
    void PutNumberText(int32_t field, const std::string& text);
    // The current record's memos into the memo blocks, their block numbers into the record.
    void SealCurrent(std::string& record, std::string& memoBlocks, uint32_t& nextBlock) const;
    void Spill();

    std::vector<TDbfField> FFields;
    uint8_t FLangDriver;
    const TAnsiCodec* FCodec;
    uint16_t FRecordLen = 1;
    uint32_t FCount = 0;
    std::string FRecords;           // the records not spilled yet, the current one last
    std::vector<int32_t> FMemoSlot; // per field: its column among the memo fields, -1 for others
    int32_t FMemoFields = 0;
    std::vector<std::string> FMemos; // the current record's memos, 8-bit bytes
    std::string FMemoBlocks;         // the memo blocks of the records before the current one, not spilled yet
    uint32_t FNextBlock = 1;         // the memo block after them (block 0 is the header)
    TDbfSpillFile FSpilledRecords, FSpilledMemos;
};

// Options of an index, as the index definitions name them.
struct TDbfIndexOptions {
    bool Primary = false;
    bool Unique = false; // only the first record of equal keys
    bool Descending = false;
    bool CaseInsensitive = false;
    bool Expression = false;
};

// A tag of a production index file.
struct TDbfIndexTag {
    std::string Tag;
    std::string Expression;
    TDbfIndexOptions Options;
};
// The tags of the table's production index file (its ".mdx", found without regard to case). Raises
// EDbfError when the file is missing or damaged.
std::vector<TDbfIndexTag> ReadMdxTags(const std::string& tableFile);

// Compares two texts for the in-memory indexes (UTF-8); negative, 0 or positive.
using TDbfTextCompare = std::function<int(std::string_view a, std::string_view b)>;

// An in-memory index: the table's record numbers (from 0, deleted ones included) in the order of a key
// of fields. A key is field names joined by '+' (the dBASE form), ',' or ';'; texts compare by
// compareText (byte order of UTF-8 when empty), case-insensitive ones upper-cased first; numbers,
// dates and logicals by value. Raises EDbfError for a key that names a field the table lacks or that
// is an expression this layer does not evaluate.
std::vector<uint32_t> DbfIndexOrder(const TDbfTable& table, std::string_view key,
                                    const TDbfIndexOptions& options, const TDbfTextCompare& compareText = {});

} // namespace tarvo::platform
