/*
 * Reads dBASE tables into memory, writes new ones and works out record orders for index keys.
 * ParseStructure checks the header and descriptors once, and TDbfTable relies on that when it
 * slices records and fields out of the loaded bytes. Its typed readers go through RawField, and
 * memo texts are looked up by block number in the memo file. TDbfWriter builds one open record at
 * a time after Append, seals it when the next one starts, spills sealed data to work files and
 * joins the pieces in SaveToFile. Text passes through a codec chosen from the language driver byte
 * and the shared finder.
 */
#include "platform/Dbf.h"

#include "platform/Files.h"
#include "platform/Path.h"
#include "platform/Stream.h" // EStreamError
#include "platform/Utf8.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace tarvo::platform {

namespace {

[[noreturn]] void Damaged(const std::string& fileName, const std::string& what) {
    throw EDbfError("Table " + fileName + " is damaged: " + what);
}

// Turns each way a read can fail into EDbfError, so callers handle one exception type. The limit
// lets ReadDbfStructure take just the head of a large table, while ReadFileBytes passes SIZE_MAX
// to get it whole.
std::string ReadTableFile(const std::string& fileName, size_t limit) {
    std::string bytes;
    int err = 0;
    switch (ReadFileInto(fileName, bytes, err, limit)) {
    case TReadFail::None:
        return bytes;
    case TReadFail::Open:
        throw EDbfError("Cannot open file " + fileName + ". " + OsErrorText(err));
    case TReadFail::NotAFile:
        throw EDbfError("Cannot open file " + fileName);
    case TReadFail::Read:
        break;
    }
    throw EDbfError("Read error in file " + fileName);
}

// Needed beside ReadTableFile because ReadDbfStructure loads only the head, yet ParseStructure
// must compare the record count with the size of the complete file.
uint64_t FileSizeOf(const std::string& fileName) {
    struct stat st {};
    if (::stat(fileName.c_str(), &st) != 0)
        throw EDbfError("Cannot open file " + fileName + ". " + OsErrorText(errno));
    return static_cast<uint64_t>(st.st_size);
}

bool KnownVersion(uint8_t v) {
    switch (v) {
    case 0x03: // dBASE III, IV, 5 without memo
    case 0x43: // dBASE IV SQL table
    case 0x63: // dBASE IV SQL system table
    case 0x83: // dBASE III with memo
    case 0x8B: // dBASE IV, 5 with memo
    case 0xCB: // dBASE IV SQL table with memo
        return true;
    default:
        return false;
    }
}

// The structure in the first bytes of a file of fileSize bytes.
TDbfStructure ParseStructure(std::string_view bytes, uint64_t fileSize, const std::string& fileName) {
    // The header is copied out with memcpy, so there must be at least that many bytes before
    // anything in it is looked at.
    if (bytes.size() < sizeof(TDbfHeader))
        throw EDbfError("File " + fileName + " is not a dBASE table");
    TDbfStructure s;
    std::memcpy(&s.Header, bytes.data(), sizeof s.Header);
    const TDbfHeader& h = s.Header;
    if (!KnownVersion(h.VersionNumber))
        throw EDbfError("File " + fileName + " is not a dBASE table of a known version (" +
                        std::to_string(h.VersionNumber) + ")");
    // HeaderLen must leave room for at least one byte after the fixed header. It is compared with
    // the bytes at hand as well as with the file size, because the loop below reads descriptors up
    // to HeaderLen from those bytes.
    if (h.HeaderLen < sizeof(TDbfHeader) + 1 || h.HeaderLen > fileSize || h.HeaderLen > bytes.size())
        Damaged(fileName, "header length " + std::to_string(h.HeaderLen));
    // Descriptors end at the 0x0D mark or, if there is none, where a whole descriptor no longer
    // fits before HeaderLen, so the copy cannot run past the header.
    for (size_t pos = sizeof(TDbfHeader); pos + sizeof(TDbfFieldDesc) <= h.HeaderLen;
         pos += sizeof(TDbfFieldDesc)) {
        if (bytes[pos] == '\x0D')
            break;
        TDbfFieldDesc d;
        std::memcpy(&d, bytes.data() + pos, sizeof d);
        s.Fields.push_back(d);
    }
    if (s.Fields.empty())
        Damaged(fileName, "no fields");
    // Byte 0 of a record is the deletion flag, so field data starts at 1. Fields of 10 and 5 bytes
    // give 1 + 10 + 5 = 16, the smallest record length accepted; a longer record is allowed and
    // its tail is ignored.
    uint32_t offset = 1;
    for (size_t i = 0; i < s.Fields.size(); ++i) {
        const TDbfFieldDesc& d = s.Fields[i];
        // A zero length or an empty name would give a field that can be neither found nor read, so
        // such a descriptor counts as damage.
        if (d.FieldName[0] == 0 || d.FieldLength == 0 || static_cast<unsigned char>(d.FieldType) <= ' ')
            Damaged(fileName, "field descriptor " + std::to_string(i + 1));
        offset += d.FieldLength;
    }
    if (h.RecordLen < offset)
        Damaged(fileName, "record length " + std::to_string(h.RecordLen) + " does not hold the fields");
    // The product is taken in 64 bits, since a 32-bit count times a record length can exceed 32
    // bits. A header of 97 bytes with 3 records of 16 needs 145 bytes. Once this holds,
    // TDbfTable::Record has to check only the record number.
    if (h.HeaderLen + uint64_t(h.NumRecords) * h.RecordLen > fileSize)
        Damaged(fileName, std::to_string(h.NumRecords) + " records of " + std::to_string(h.RecordLen) +
                              " bytes do not fit the file");
    return s;
}

// Takes blanks and NULs off both ends, because fields in tables are padded with either. A field
// made only of them becomes empty, which is how most types express null.
std::string_view TrimBlanks(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\0'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\0'))
        s.remove_suffix(1);
    return s;
}

// Succeeds only when the whole text is one finite number. A comma counts as the decimal point, so
// "1,5" is 1.5, while "1.234,5" becomes "1.234.5" and is refused at the second point. On false the
// value may already have been changed, so callers must look at the result first.
bool ParseNumber(std::string_view text, double& value) {
    text = TrimBlanks(text);
    // from_chars takes a leading minus but no plus, so the plus has to go first.
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    // A field length is one byte, so the text of a table field has at most 255 characters and
    // fits.
    char buf[256];
    if (text.empty() || text.size() >= sizeof buf)
        return false;
    for (size_t i = 0; i < text.size(); ++i)
        buf[i] = text[i] == ',' ? '.' : text[i];
    const auto [end, ec] = std::from_chars(buf, buf + text.size(), value);
    // from_chars also reads the words for infinity and not-a-number; isfinite turns them away.
    return ec == std::errc() && end == buf + text.size() && std::isfinite(value);
}

// from_chars would accept a minus sign, which has no place in a date part or a block number, hence
// the test of the first character. Blanks inside the text fail too, as from_chars does not skip
// them.
bool ParseDigits(std::string_view s, int32_t& value) {
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    return ec == std::errc() && end == s.data() + s.size() && !s.empty() && s.front() != '-';
}

// Wants exactly eight digits, year, month, day: "20240131" gives 31 January 2024. Anything else,
// or a date that Valid rejects, yields the default TDate, so callers test Valid instead of
// catching an exception. Four and two digits fit int16_t and uint8_t, so the casts lose nothing.
TDate ParseDate(std::string_view s) {
    int32_t y = 0, m = 0, d = 0;
    if (s.size() != 8 || !ParseDigits(s.substr(0, 4), y) || !ParseDigits(s.substr(4, 2), m) ||
        !ParseDigits(s.substr(6, 2), d))
        return {};
    const TDate date{static_cast<int16_t>(y), static_cast<uint8_t>(m), static_cast<uint8_t>(d)};
    return date.Valid() ? date : TDate{};
}

// Copies with memcpy because fields lie at arbitrary, unaligned offsets in a record. The bytes are
// taken in the machine's own order, which matches the file on a little-endian one. The caller
// makes sure that sizeof(T) bytes are there.
template <class T> T LoadLE(const char* p) {
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// The types whose content is a number written as text; SetFloat and SetInteger accept no others.
bool NumericType(char t) {
    return t == 'N' || t == 'F';
}

} // namespace

// Structure helpers

std::string DbfDescName(const TDbfFieldDesc& desc) {
    // A name of full length has no terminating NUL within its ten bytes, so the length is bounded
    // at 10 instead of trusting one to be there.
    const char* end = static_cast<const char*>(std::memchr(desc.FieldName, 0, 10));
    return std::string(desc.FieldName, end ? static_cast<size_t>(end - desc.FieldName) : 10);
}

// Clearing the array first leaves NULs after a short name. Names are cut at 10 bytes, not
// characters; the constructor of TDbfWriter has already refused longer ones.
void SetDbfDescName(TDbfFieldDesc& desc, std::string_view name) {
    std::memset(desc.FieldName, 0, sizeof desc.FieldName);
    std::memcpy(desc.FieldName, name.data(), std::min<size_t>(name.size(), 10));
}

void SetDbfHeaderToday(TDbfHeader& header) {
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    // tm_year counts from 1900, so 2024 arrives as 124 and is stored as 24; the century is lost in
    // this byte.
    header.yy = static_cast<uint8_t>(tm.tm_year % 100);
    // tm_mon starts at 0 for January.
    header.mm = static_cast<uint8_t>(tm.tm_mon + 1);
    header.dd = static_cast<uint8_t>(tm.tm_mday);
}

TDbfStructure ReadDbfStructure(const std::string& fileName) {
    // HeaderLen is a 16-bit number, so this many bytes hold the longest possible header without
    // loading the records.
    const std::string head = ReadTableFile(fileName, 65536 + sizeof(TDbfHeader));
    return ParseStructure(head, FileSizeOf(fileName), fileName);
}

// Code pages

int32_t DbfLangDriverCodePage(uint8_t langDriver) {
    // Gives 0 for a byte that is not in the table, which DbfCodecOfCodePage answers with the
    // default AnsiCodec. For example 0xC8 gives 1250 and 0x64 gives 852.
    struct TLd {
        uint8_t Ld;
        int16_t Cp;
    };
    static constexpr TLd table[] = {
        {0x01, 437}, {0x02, 850},  {0x03, 1252}, {0x08, 865},  {0x09, 437},  {0x0A, 850},  {0x0B, 437},
        {0x0D, 437}, {0x0E, 850},  {0x0F, 437},  {0x10, 850},  {0x11, 437},  {0x12, 850},  {0x13, 932},
        {0x14, 850}, {0x15, 437},  {0x16, 850},  {0x17, 865},  {0x18, 437},  {0x19, 437},  {0x1A, 850},
        {0x1B, 437}, {0x1C, 863},  {0x1D, 850},  {0x1F, 852},  {0x22, 852},  {0x23, 852},  {0x24, 860},
        {0x25, 850}, {0x26, 866},  {0x37, 850},  {0x40, 852},  {0x4D, 936},  {0x4E, 949},  {0x4F, 950},
        {0x50, 874}, {0x58, 1252}, {0x59, 1252}, {0x64, 852},  {0x65, 866},  {0x66, 865},  {0x67, 861},
        {0x68, 895}, {0x69, 620},  {0x6A, 737},  {0x6B, 857},  {0x6C, 863},  {0x78, 950},  {0x79, 949},
        {0x7A, 936}, {0x7B, 932},  {0x7C, 874},  {0x7D, 1255}, {0x7E, 1256}, {0x86, 737},  {0x87, 852},
        {0x88, 857}, {0xC8, 1250}, {0xC9, 1251}, {0xCA, 1254}, {0xCB, 1253}, {0xCC, 1257},
    };
    for (const TLd& e : table)
        if (e.Ld == langDriver)
            return e.Cp;
    return 0;
}

// Affects tables and writers created from now on; existing ones keep the codec pointer they took
// in their constructors.
void SetDbfCodecFinder(TDbfCodecFinder finder) {
    DbfCtx().CodecFinder = std::move(finder);
}

// The result is kept as a pointer by TDbfTable and TDbfWriter, so a codec handed out by the finder
// must outlive them. It should also be the same object for the same page, because AppendFrom
// compares addresses to decide whether text must be converted. Page 0 and a page the finder does
// not know fall back to AnsiCodec.
const TAnsiCodec& DbfCodecOfCodePage(int32_t codePage) {
    if (codePage != 0 && DbfCtx().CodecFinder)
        if (const TAnsiCodec* codec = DbfCtx().CodecFinder(codePage))
            return *codec;
    return AnsiCodec();
}

// Files

std::string DbfMemoFileName(const std::string& tableFile) {
    return SideFileName(tableFile, ".dbt");
}

// Removes each file that FindFilesNoCase lists, so differently cased spellings of the extension go
// as well. The result of unlink is not looked at: a file that cannot be removed stays without an
// error.
void DeleteDbfCompanions(const std::string& tableFile, std::string_view ext) {
    for (const std::string& f : FindFilesNoCase(ChangeFileExt(tableFile, ext)))
        ::unlink(f.c_str());
}

// The table goes before its memo file, so an interruption between the two leaves a stray memo file
// and not a table whose memos are gone. An .mdx index is not touched.
void DeleteDbfTable(const std::string& tableFile) {
    ::unlink(tableFile.c_str());
    DeleteDbfCompanions(tableFile, ".dbt");
}

// Keeps table and memo as a pair: after it the backup has the memo file that belongs to it or none
// at all. If copying the memo fails, the exception still reaches the caller, with the table's
// backup already made.
void KeepDbfTableBackup(const std::string& tableFile, const std::string& backup) {
    KeepBackupOf(tableFile, backup);
    if (const std::string memo = FindFileNoCase(DbfMemoFileName(tableFile)); !memo.empty()) {
        try {
            KeepBackupOf(memo, DbfMemoFileName(backup));
            return;
        } catch (const Exception&) {
            // An older memo file would hand the new backup's records memos that are not theirs.
            DeleteDbfCompanions(backup, ".dbt");
            throw;
        }
    }
    // Reached only when the table has no memo file; one left beside the backup by an earlier call
    // would belong to other records.
    DeleteDbfCompanions(backup, ".dbt");
}

// Blanks the memo references of all records in place, deleted ones included, so that the table can
// be read without its memo file. The bytes must be the complete table: their size is passed as the
// file size, and that check keeps the record pointers below inside the string. A damaged table
// raises before anything is changed.
void ClearDbfMemoRefs(std::string& tableBytes, const std::string& fileName) {
    const TDbfStructure s = ParseStructure(tableBytes, tableBytes.size(), fileName);
    struct TMemoField {
        size_t Offset;
        uint8_t Length;
    };
    std::vector<TMemoField> memos;
    // Starts at 1 to pass over the deletion flag, as in ParseStructure.
    size_t offset = 1;
    for (const TDbfFieldDesc& d : s.Fields) {
        if (d.FieldType == 'M' || d.FieldType == 'B' || d.FieldType == 'G')
            memos.push_back({offset, d.FieldLength});
        offset += d.FieldLength;
    }
    for (uint32_t r = 0; r < s.Header.NumRecords && !memos.empty(); ++r) {
        char* record = tableBytes.data() + s.Header.HeaderLen + size_t(r) * s.Header.RecordLen;
        // A 4-byte reference is a binary number, so zero means no memo; a longer one is text and
        // is blanked. IsNull reads both forms as null.
        for (const TMemoField& m : memos)
            std::memset(record + m.Offset, m.Length == 4 ? '\0' : ' ', m.Length);
    }
}

std::string ReadFileBytes(const std::string& fileName) {
    return ReadTableFile(fileName, SIZE_MAX);
}

// Builds block 0 of a memo file. The next free block goes to the front and the block size to
// offset 20, where DbtBlockSizeOf looks for it when the file is read back. The table's name is
// stored without extension, in capitals and cut to 8 bytes.
std::string DbtHeaderBytes(const std::string& tableFile, uint32_t nextFreeBlock) {
    std::string bytes(DbtBlockSize, '\0');
    std::memcpy(bytes.data(), &nextFreeBlock, 4);
    std::string name = ExtractFileName(ChangeFileExt(tableFile, ""));
    for (char& c : name)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    std::memcpy(bytes.data() + 8, name.data(), std::min<size_t>(name.size(), 8));
    bytes[18] = 2;
    bytes[19] = 1;
    const uint16_t blockSize = DbtBlockSize;
    std::memcpy(bytes.data() + 20, &blockSize, 2);
    return bytes;
}

// Turns the stream exception into EDbfError, so that callers of this unit need to catch only its
// own type.
void WriteFileReplacing(const std::string& fileName, std::string_view bytes) {
    try {
        WriteFileAtomic(fileName, bytes);
    } catch (const EStreamError& e) {
        throw EDbfError(e.Message());
    }
}

// Reading

TDbfTable::TDbfTable(const std::string& fileName) : FFileName(fileName), FData(ReadFileBytes(fileName)) {
    TDbfStructure s = ParseStructure(FData, FData.size(), fileName);
    FHeader = s.Header;
    FDescs = std::move(s.Fields);
    FCodePage = DbfLangDriverCodePage(FHeader.LangDriver);
    FCodec = &DbfCodecOfCodePage(FCodePage);
    // Offsets are counted within the record, including the flag byte at 0, so RawField can cut a
    // field straight out of Record.
    uint32_t offset = 1;
    for (const TDbfFieldDesc& d : FDescs) {
        TDbfField f;
        f.Name = FCodec->ToUtf8(DbfDescName(d));
        f.Type = d.FieldType;
        f.Length = d.FieldLength;
        f.Decimals = d.Decimals;
        f.Offset = offset;
        offset += d.FieldLength;
        FHasMemo = FHasMemo || f.IsMemo();
        FFields.push_back(std::move(f));
    }
    if (FHasMemo)
        ReadMemoFile();
}

void TDbfTable::ReadMemoFile() {
    // A missing memo file is not an error at this point: the other fields stay readable, and
    // MemoBytes raises only for a record that really refers to a block.
    const std::string memoFile = FindFileNoCase(ChangeFileExt(FFileName, ".dbt"));
    if (memoFile.empty())
        return; // reported when a memo is asked for
    FMemo = ReadFileBytes(memoFile);
    // Ensures that the block size at offset 20 can be read, both in DbtBlockSizeOf and for the
    // message below.
    if (FMemo.size() < 512)
        throw EDbfMemoDamaged("Memo file " + memoFile + " is damaged: too short");
    FMemoBlockSize = DbtBlockSizeOf(FMemo, FHeader.VersionNumber == DbfVersionMemo3);
    if (FMemoBlockSize == 0)
        throw EDbfMemoDamaged("Memo file " + memoFile + " is damaged: block size " +
                        std::to_string(LoadLE<uint16_t>(FMemo.data() + 20)));
}

// Returns 0 for a size that cannot be right, which the caller reports as damage. dBASE III files
// have fixed blocks of 512 bytes, so their header is not consulted; a stored 0 also means 512. A
// stored 1024 gives 1024 and a stored 16 gives 0.
uint32_t DbtBlockSizeOf(std::string_view memoHeader, bool dBase3) {
    if (dBase3 || memoHeader.size() < 22)
        return 512;
    const uint16_t blockSize = LoadLE<uint16_t>(memoHeader.data() + 20);
    return blockSize == 0 ? 512 : blockSize < 32 ? 0 : blockSize;
}

// The bounds check the typed readers rely on, since they all fetch their field through here.
const TDbfField& TDbfTable::Field(int32_t index) const {
    if (index < 0 || index >= FieldCount())
        throw EDbfError("Field index " + std::to_string(index) + " out of range");
    return FFields[static_cast<size_t>(index)];
}

// Returns the first match, or -1. A file may carry the same name twice, which TDbfWriter refuses
// to write; the later field is then reachable only by index.
int32_t TDbfTable::FieldIndex(std::string_view name) const {
    for (int32_t i = 0; i < FieldCount(); ++i)
        if (SameTextUtf8(FFields[static_cast<size_t>(i)].Name, name))
            return i;
    return -1;
}

// The view includes the deletion flag as its first byte and points into FData, so it is valid only
// while the table lives.
std::string_view TDbfTable::Record(uint32_t rec) const {
    if (rec >= FHeader.NumRecords)
        throw EDbfError("Record " + std::to_string(rec) + " out of range");
    return std::string_view(FData).substr(FHeader.HeaderLen + size_t(rec) * FHeader.RecordLen,
                                          FHeader.RecordLen);
}

std::string_view TDbfTable::RawField(uint32_t rec, int32_t field) const {
    const TDbfField& f = Field(field);
    return Record(rec).substr(f.Offset, f.Length);
}

bool TDbfTable::IsNull(uint32_t rec, int32_t field) const {
    const TDbfField& f = Field(field);
    const std::string_view raw = RawField(rec, field);
    // Binary numbers have no null form and must not reach the blank test: an integer 0 is four
    // NULs and 32 is a blank and three NULs, and both would trim to nothing.
    if (f.Type == 'I' || f.Type == 'O' || f.Type == 'Y' || f.Type == '+')
        return false;
    // A logical field is null when blank or holding a question mark, the sign TDbfWriter stores
    // for an unknown value.
    if (f.Type == 'L')
        return TrimBlanks(raw).empty() || raw[0] == '?';
    // For the same reason a binary block number is compared with 0: block 32 would otherwise look
    // like blanks.
    if (f.IsMemo() && raw.size() == 4)
        return LoadLE<uint32_t>(raw.data()) == 0;
    return TrimBlanks(raw).empty();
}

std::string TDbfTable::AsString(uint32_t rec, int32_t field) const {
    const TDbfField& f = Field(field);
    const std::string_view raw = RawField(rec, field);
    switch (f.Type) {
    case 'C': {
        // Only the padding at the end goes; blanks at the front of a text are part of it.
        std::string_view s = raw;
        while (!s.empty() && (s.back() == ' ' || s.back() == '\0'))
            s.remove_suffix(1);
        return FCodec->ToUtf8(s);
    }
    case 'L':
        return IsNull(rec, field) ? std::string() : AsBoolean(rec, field) ? "T" : "F";
    case 'M':
        return FCodec->ToUtf8(MemoBytes(rec, field));
    case 'B':
    case 'G':
        // Binary content is returned byte for byte, without the codec, which would alter it.
        return MemoBytes(rec, field);
    case 'I':
    case '+':
        return std::to_string(AsInteger(rec, field));
    case 'Y': {
        char buf[40];
        std::snprintf(buf, sizeof buf, "%.4f", AsFloat(rec, field));
        return buf;
    }
    case 'O': {
        char buf[40];
        // 17 significant digits are enough to read the same double back.
        std::snprintf(buf, sizeof buf, "%.17g", AsFloat(rec, field));
        return buf;
    }
    default:
        // Numbers and dates come back as they are written in the file, so nothing is rounded; a
        // date stays in the form "20240131".
        return std::string(TrimBlanks(raw));
    }
}

// Returns false when the field holds no usable number. A binary type is decoded only if the field
// has the length that type needs; with any other length its bytes are tried as text. As in
// ParseNumber, the value counts only when the result is true.
bool TDbfTable::AsNumber(uint32_t rec, int32_t field, double& value) const {
    const TDbfField& f = Field(field);
    const std::string_view raw = RawField(rec, field);
    if (f.Type == 'I' && raw.size() == 4) {
        value = LoadLE<int32_t>(raw.data());
        return true;
    }
    if (f.Type == 'O' && raw.size() == 8) {
        value = LoadLE<double>(raw.data());
        return std::isfinite(value);
    }
    if (f.Type == 'Y' && raw.size() == 8) { // currency: an integer count of ten-thousandths
        // A stored 123456 is 12.3456.
        value = double(LoadLE<int64_t>(raw.data())) / 10000;
        return true;
    }
    if (f.Type == '+' && raw.size() == 4) { // auto-increment: big-endian with the sign bit flipped
        const auto* b = reinterpret_cast<const uint8_t*>(raw.data());
        // Flipping the sign bit restores the signed value: 80 00 00 05 becomes 5 and 7F FF FF FF
        // becomes -1.
        const uint32_t u = uint32_t(b[0]) << 24 | uint32_t(b[1]) << 16 | uint32_t(b[2]) << 8 | b[3];
        value = int32_t(u ^ 0x80000000u);
        return true;
    }
    return ParseNumber(raw, value);
}

// Null and unreadable fields give 0; a caller that must tell them from a real 0 uses AsNumber or
// Value.
double TDbfTable::AsFloat(uint32_t rec, int32_t field) const {
    double v = 0;
    return AsNumber(rec, field, v) ? v : 0.0;
}

// The fraction is cut toward zero, so -2.7 gives -2. The limit lies just under 2^63, about
// 9.22e18, because casting a double outside the range of int64_t is undefined; such values give 0.
int64_t TDbfTable::AsInteger(uint32_t rec, int32_t field) const {
    const double v = AsFloat(rec, field);
    return std::fabs(v) < 9.2e18 ? static_cast<int64_t>(v) : 0;
}

bool TDbfTable::AsBoolean(uint32_t rec, int32_t field) const {
    const std::string_view raw = TrimBlanks(RawField(rec, field));
    // TrimBlanks has removed leading NULs, which matters here: strchr finds the NUL that ends its
    // own string and would report one as true.
    return !raw.empty() && std::strchr("TtYy", raw[0]) != nullptr;
}

TDate TDbfTable::AsDate(uint32_t rec, int32_t field) const {
    return ParseDate(TrimBlanks(RawField(rec, field)));
}

// Follows the block number in the record to the memo file and returns the raw bytes. The number is
// either 4 binary bytes or decimal text; blank or 0 means an empty memo and needs no memo file, so
// the missing file is reported only after that test.
std::string TDbfTable::MemoBytes(uint32_t rec, int32_t field) const {
    const TDbfField& f = Field(field);
    if (!f.IsMemo())
        throw EDbfError("Field " + f.Name + " is not a memo field");
    const std::string_view raw = RawField(rec, field);
    uint32_t block = 0;
    if (raw.size() == 4) {
        block = LoadLE<uint32_t>(raw.data());
    } else {
        const std::string_view digits = TrimBlanks(raw);
        int32_t b = 0;
        if (!digits.empty() && !ParseDigits(digits, b))
            Damaged(FFileName, "memo block number '" + std::string(digits) + "'");
        block = static_cast<uint32_t>(b);
    }
    if (block == 0)
        return {};
    if (FMemo.empty())
        throw EDbfError("Memo file of " + FFileName + " not found");
    // Computed in 64 bits, as the largest block numbers times the block size exceed 32 bits.
    const uint64_t start = uint64_t(block) * FMemoBlockSize;
    if (start >= FMemo.size())
        throw EDbfError("Memo file of " + FFileName + " is damaged: block " + std::to_string(block) +
                        " lies outside the file");
    const std::string_view rest = std::string_view(FMemo).substr(start);
    // The mark of a memo with a stored length. The literal is given its length because it ends in
    // a NUL, which would otherwise cut it to three bytes. The length counts the 8 bytes of mark
    // and length too: 13 means 5 bytes of memo.
    if (rest.size() >= 8 && rest.substr(0, 4) == std::string_view("\xFF\xFF\x08\x00", 4)) {
        const uint32_t len = LoadLE<uint32_t>(rest.data() + 4);
        if (len < 8 || len > rest.size())
            throw EDbfError("Memo file of " + FFileName + " is damaged: block " + std::to_string(block) +
                            " has length " + std::to_string(len));
        return std::string(rest.substr(8, len - 8));
    }
    // Without that mark the memo runs to the first 0x1A, or to the end of the file when there is
    // none.
    return std::string(rest.substr(0, rest.find('\x1A')));
}

// Chooses the data set type for a field, and with it the branch taken by TDbfTable::Value, so
// columns and values always agree.
TFieldType DbfFieldDataType(const TDbfField& field) {
    switch (field.Type) {
    case 'C':
        return TFieldType::ftString;
    case 'N':
        // Nine characters hold at most 999999999, which fits int32_t. Ten could hold 9999999999,
        // which does not, so longer fields become ftFloat even without decimals.
        return field.Decimals > 0 || field.Length > 9 ? TFieldType::ftFloat : TFieldType::ftInteger;
    case 'F':
    case 'O':
    case 'Y':
        return TFieldType::ftFloat;
    case 'I':
    case '+':
        return TFieldType::ftInteger;
    case 'D':
        return TFieldType::ftDate;
    case 'L':
        return TFieldType::ftBoolean;
    case 'M':
    case 'B':
    case 'G':
        return TFieldType::ftMemo;
    default:
        return TFieldType::ftString;
    }
}

// Null comes back as the empty alternative of TFieldValue. So do a float field whose text is no
// number, such as one filled with asterisks, and a date that is not valid, so neither turns into a
// false 0.
TFieldValue TDbfTable::Value(uint32_t rec, int32_t field) const {
    const TDbfField& f = Field(field);
    if (IsNull(rec, field))
        return {};
    switch (DbfFieldDataType(f)) {
    case TFieldType::ftInteger:
        return static_cast<int32_t>(AsInteger(rec, field));
    case TFieldType::ftFloat: {
        double v = 0;
        return AsNumber(rec, field, v) ? TFieldValue(v) : TFieldValue();
    }
    case TFieldType::ftDate: {
        const TDate d = AsDate(rec, field);
        return d.Valid() ? TFieldValue(d) : TFieldValue();
    }
    case TFieldType::ftBoolean:
        return AsBoolean(rec, field);
    default:
        return AsString(rec, field);
    }
}

// Replaces the structure and content of the data set. The field definitions must be complete
// before CreateDataSet builds the columns from them.
void DbfToDataSet(const TDbfTable& table, TDataSet& dataSet) {
    dataSet.Close();
    dataSet.FieldDefs.clear();
    for (int32_t i = 0; i < table.FieldCount(); ++i) {
        const TDbfField& f = table.Field(i);
        // Only text columns get a size; it is the length in bytes in the table's code page.
        dataSet.FieldDefs.push_back({f.Name, DbfFieldDataType(f), f.Type == 'C' ? f.Length : 0});
    }
    dataSet.CreateDataSet();
    for (uint32_t r = 0; r < table.RecordCount(); ++r) {
        // Deleted records are left out, so a row number in the data set is not a record number of
        // the table.
        if (table.Deleted(r))
            continue;
        const int32_t row = dataSet.Append();
        for (int32_t i = 0; i < table.FieldCount(); ++i)
            dataSet.SetValue(row, i, table.Value(r, i));
    }
}

// Writing

namespace {
// 4 MiB of sealed records and memo blocks together; Append moves them to the work files once they
// reach it, which bounds the memory a large table takes.
constexpr size_t SpillBytes = size_t(4) << 20;
}

// Takes over the path and descriptor and leaves -1 behind, so the destructor of the source does
// not delete the file.
TDbfSpillFile::TDbfSpillFile(TDbfSpillFile&& other) noexcept
    : FPath(std::exchange(other.FPath, {})), FFd(std::exchange(other.FFd, -1)) {}

// The swap hands the previous work file to the other object, whose destructor then closes and
// deletes it.
TDbfSpillFile& TDbfSpillFile::operator=(TDbfSpillFile&& other) noexcept {
    std::swap(FPath, other.FPath);
    std::swap(FFd, other.FFd);
    return *this;
}

// A work file lives no longer than its object. A negative descriptor means that no file was made
// or that it was moved away.
TDbfSpillFile::~TDbfSpillFile() {
    if (FFd < 0)
        return;
    ::close(FFd);
    ::unlink(FPath.c_str());
}

// The file is created with the first bytes, so a table small enough to stay in memory never
// touches the disk before it is saved.
void TDbfSpillFile::Append(std::string_view bytes) {
    if (FFd < 0) {
        int err = 0;
        TFileHandle f = CreateUniqueFile(MakePrivateTempDir(""), "dbf", ".tmp", FPath, err);
        if (!f.Valid())
            throw EDbfError("Cannot create a work file: " + std::string(std::strerror(err)));
        FFd = f.Release();
    }
    if (!WriteAll(FFd, bytes.data(), bytes.size()))
        throw EDbfError("Cannot write the work file " + FPath);
}

// Hands the content over in pieces of up to 1 MiB; a piece is valid only during the call, since
// the buffer is reused. pread leaves the file position alone, so Append continues at the end after
// a save.
void TDbfSpillFile::ReadAll(const std::function<void(std::string_view)>& piece) const {
    if (FFd < 0)
        return;
    std::string buf(size_t(1) << 20, '\0');
    for (off_t at = 0;;) {
        const ssize_t n = ::pread(FFd, buf.data(), buf.size(), at);
        if (n < 0)
            throw EDbfError("Cannot read the work file " + FPath);
        if (n == 0)
            return;
        piece(std::string_view(buf.data(), size_t(n)));
        at += n;
    }
}

// Checks the field list and lays out the record once, so the setters can use offsets and lengths
// without testing them again.
TDbfWriter::TDbfWriter(std::vector<TDbfField> fields, uint8_t langDriver)
    : FFields(std::move(fields)), FLangDriver(langDriver),
      FCodec(&DbfCodecOfCodePage(DbfLangDriverCodePage(langDriver))) {
    if (FFields.empty())
        throw EDbfError("A table needs at least one field");
    uint32_t offset = 1;
    for (size_t i = 0; i < FFields.size(); ++i) {
        TDbfField& f = FFields[i];
        // The limit of 10 applies to bytes in the table's code page, so the name is converted
        // before it is measured.
        const std::string name = FCodec->FromUtf8(f.Name);
        if (name.empty() || name.size() > 10)
            throw EDbfError("Invalid field name '" + f.Name + "'");
        for (size_t j = 0; j < i; ++j)
            if (SameTextUtf8(FFields[j].Name, f.Name))
                throw EDbfError("Duplicate field name '" + f.Name + "'");
        bool ok = false;
        switch (f.Type) {
        case 'C':
            ok = f.Length >= 1 && f.Length <= 254 && f.Decimals == 0;
            break;
        case 'N':
        case 'F':
            // A number with decimals needs the point and at least one place before it: length 5
            // with 2 decimals passes, length 3 with 2 does not.
            ok = f.Length >= 1 && f.Length <= 20 && (f.Decimals == 0 || f.Decimals + 1 < f.Length);
            break;
        case 'D':
            ok = f.Length == 8 && f.Decimals == 0;
            break;
        case 'L':
            ok = f.Length == 1 && f.Decimals == 0;
            break;
        case 'M':
            // Ten places are what SealCurrent writes for a block number.
            ok = f.Length == 10 && f.Decimals == 0;
            break;
        default:
            break;
        }
        if (!ok)
            throw EDbfError("Invalid definition of field '" + f.Name + "' (" + std::string(1, f.Type) + " " +
                            std::to_string(f.Length) + " " + std::to_string(f.Decimals) + ")");
        f.Offset = offset;
        offset += f.Length;
        // Maps a field to its place in FMemos, or -1 if it has none. Fields of types C, M, N, M
        // get -1, 0, -1, 1.
        FMemoSlot.push_back(f.IsMemo() ? FMemoFields++ : -1);
    }
    // The record length is a 16-bit number in the header. The sum already includes the deletion
    // flag.
    if (offset > 0xFFFF)
        throw EDbfError("Record too long");
    FRecordLen = static_cast<uint16_t>(offset);
}

int32_t TDbfWriter::FieldIndex(std::string_view name) const {
    for (size_t i = 0; i < FFields.size(); ++i)
        if (SameTextUtf8(FFields[i].Name, name))
            return static_cast<int32_t>(i);
    return -1;
}

// Starts a new blank record, which the setters then fill. Before that it seals the previous one,
// since its memos get their block numbers only now, when they can no longer change. FRecords
// therefore always ends with the open record, which Current depends on.
void TDbfWriter::Append() {
    if (FCount > 0) {
        std::string current = FRecords.substr(FRecords.size() - FRecordLen);
        SealCurrent(current, FMemoBlocks, FNextBlock);
        FRecords.replace(FRecords.size() - FRecordLen, FRecordLen, current);
        // Done between sealing and adding the new record, so that only finished records are
        // spilled and the open one stays in memory.
        if (FRecords.size() + FMemoBlocks.size() >= SpillBytes)
            Spill();
    }
    FRecords.append(FRecordLen, ' ');
    FMemos.assign(static_cast<size_t>(FMemoFields), {});
    ++FCount;
}

// Memo blocks are moved together with the records. FNextBlock is not reset, so block numbers go on
// counting across the spilled part.
void TDbfWriter::Spill() {
    FSpilledRecords.Append(FRecords);
    FRecords.clear();
    FSpilledMemos.Append(FMemoBlocks);
    FMemoBlocks.clear();
}

// Appends the memos of the open record as blocks and writes their numbers into the record.
// Everything it changes is passed in: Append gives the real buffers, SaveToFile gives copies, so
// that saving does not close the record.
void TDbfWriter::SealCurrent(std::string& record, std::string& memoBlocks, uint32_t& nextBlock) const {
    for (size_t i = 0; i < FFields.size(); ++i) {
        if (FMemoSlot[i] < 0)
            continue;
        const std::string& memo = FMemos[size_t(FMemoSlot[i])];
        // Ten blanks, the null form of a memo reference, stay in place when the memo is empty.
        char buf[16] = "          ";
        if (!memo.empty()) {
            std::snprintf(buf, sizeof buf, "%10u", nextBlock);
            const size_t start = memoBlocks.size();
            const uint32_t len = static_cast<uint32_t>(memo.size() + 8);
            memoBlocks.append("\xFF\xFF\x08\x00", 4);
            memoBlocks.append(reinterpret_cast<const char*>(&len), 4);
            memoBlocks.append(memo);
            // Fills up the last block; the outer remainder makes the padding 0 when the memo
            // already ends on a boundary. With blocks of 512 bytes, a memo of 505 bytes takes 513
            // with its header, gets 511 bytes of padding and uses two blocks.
            memoBlocks.append((DbtBlockSize - (memoBlocks.size() - start) % DbtBlockSize) % DbtBlockSize,
                              '\0');
            nextBlock += static_cast<uint32_t>((memoBlocks.size() - start) / DbtBlockSize);
        }
        std::memcpy(record.data() + FFields[i].Offset, buf, 10);
    }
}

// The gate in front of the setters: there must be an open record and a valid index, and the
// caller's way of storing must match the field, with memos in FMemos and all others in the record
// bytes.
void TDbfWriter::CheckCurrent(int32_t field, bool memo) const {
    if (FCount == 0)
        throw EDbfError("No current record");
    if (field < 0 || field >= static_cast<int32_t>(FFields.size()))
        throw EDbfError("Field index " + std::to_string(field) + " out of range");
    if (memo != FFields[static_cast<size_t>(field)].IsMemo())
        throw EDbfError("Wrong kind of value for field " + FFields[static_cast<size_t>(field)].Name);
}

// Points into the open record at the end of FRecords. It checks nothing, so CheckCurrent has to
// come first, and the pointer must not be kept across Append, which may move the buffer.
char* TDbfWriter::Current(int32_t field) {
    return FRecords.data() + FRecords.size() - FRecordLen + FFields[static_cast<size_t>(field)].Offset;
}

void TDbfWriter::SetDeleted(bool deleted) {
    if (FCount == 0)
        throw EDbfError("No current record");
    FRecords[FRecords.size() - FRecordLen] = deleted ? '*' : ' ';
}

void TDbfWriter::SetNull(int32_t field) {
    // The index is tested before it is used to look at the type; a bad one falls through to
    // CheckCurrent, which raises the error for it.
    if (field >= 0 && field < static_cast<int32_t>(FFields.size()) &&
        FFields[static_cast<size_t>(field)].IsMemo()) {
        CheckCurrent(field, true);
        FMemos[size_t(FMemoSlot[static_cast<size_t>(field)])].clear();
        return;
    }
    CheckCurrent(field, false);
    std::memset(Current(field), ' ', FFields[static_cast<size_t>(field)].Length);
}

// Numbers are aligned to the right: "12.5" in a field of 8 gets four blanks in front. A text that
// is too long is refused and not cut, because a shortened number would be another value; the field
// keeps its old content then.
void TDbfWriter::PutNumberText(int32_t field, const std::string& text) {
    const TDbfField& f = FFields[static_cast<size_t>(field)];
    if (text.size() > f.Length)
        throw EDbfError("Value " + text + " does not fit field " + f.Name);
    char* p = Current(field);
    std::memset(p, ' ', f.Length);
    std::memcpy(p + f.Length - text.size(), text.data(), text.size());
}

void TDbfWriter::SetString(int32_t field, std::string_view utf8) {
    if (field >= 0 && field < static_cast<int32_t>(FFields.size()) &&
        FFields[static_cast<size_t>(field)].IsMemo()) {
        CheckCurrent(field, true);
        FMemos[size_t(FMemoSlot[static_cast<size_t>(field)])] = FCodec->FromUtf8(utf8);
        return;
    }
    CheckCurrent(field, false);
    const TDbfField& f = FFields[static_cast<size_t>(field)];
    const std::string_view trimmed = TrimBlanks(utf8);
    switch (f.Type) {
    case 'C': {
        const std::string bytes = FCodec->FromUtf8(utf8);
        char* p = Current(field);
        std::memset(p, ' ', f.Length);
        // A longer text is cut to the field's length in bytes, without an error; a shorter one
        // keeps the blanks set above.
        std::memcpy(p, bytes.data(), std::min<size_t>(bytes.size(), f.Length));
        return;
    }
    case 'N':
    case 'F': {
        double v = 0;
        // Empty text passes and ends up as a blank field, which is null.
        if (!trimmed.empty() && !ParseNumber(trimmed, v))
            throw EDbfError("'" + std::string(utf8) + "' is not a valid number");
        // The digits are stored as given, not rounded to the field's decimals as SetFloat does.
        std::string text(trimmed);
        std::replace(text.begin(), text.end(), ',', '.'); // numbers in files use '.'
        PutNumberText(field, text);
        return;
    }
    case 'D':
        if (trimmed.empty())
            return SetNull(field);
        if (!ParseDate(trimmed).Valid())
            throw EDbfError("'" + std::string(utf8) + "' is not a valid date");
        std::memcpy(Current(field), trimmed.data(), 8);
        return;
    default: // L
        if (trimmed.empty() || trimmed[0] == '?')
            *Current(field) = '?';
        else if (std::strchr("TtYyFfNn", trimmed[0]))
            SetBoolean(field, std::strchr("TtYy", trimmed[0]) != nullptr);
        else
            throw EDbfError("'" + std::string(utf8) + "' is not a valid boolean");
        return;
    }
}

void TDbfWriter::SetFloat(int32_t field, double value) {
    CheckCurrent(field, false);
    const TDbfField& f = FFields[static_cast<size_t>(field)];
    if (!NumericType(f.Type) || !std::isfinite(value))
        throw EDbfError("Cannot store a number in field " + f.Name);
    // The largest double has 309 digits before the point, and the constructor keeps the decimals
    // below 20, so the text fits.
    char buf[400];
    // Rounds to the field's decimals: 3.14159 with 2 becomes "3.14".
    std::snprintf(buf, sizeof buf, "%.*f", static_cast<int>(f.Decimals), value);
    PutNumberText(field, buf);
}

void TDbfWriter::SetInteger(int32_t field, int64_t value) {
    CheckCurrent(field, false);
    const TDbfField& f = FFields[static_cast<size_t>(field)];
    if (!NumericType(f.Type))
        throw EDbfError("Cannot store a number in field " + f.Name);
    // A field with decimals takes the way through SetFloat to get them written, so 7 becomes
    // "7.00" with 2. Without decimals the digits are written directly, which keeps large values
    // exact where a double would not.
    if (f.Decimals > 0)
        return SetFloat(field, static_cast<double>(value));
    PutNumberText(field, std::to_string(value));
}

void TDbfWriter::SetBoolean(int32_t field, bool value) {
    CheckCurrent(field, false);
    if (FFields[static_cast<size_t>(field)].Type != 'L')
        throw EDbfError("Cannot store a boolean in field " + FFields[static_cast<size_t>(field)].Name);
    *Current(field) = value ? 'T' : 'F';
}

void TDbfWriter::SetDate(int32_t field, TDate value) {
    CheckCurrent(field, false);
    if (FFields[static_cast<size_t>(field)].Type != 'D')
        throw EDbfError("Cannot store a date in field " + FFields[static_cast<size_t>(field)].Name);
    // An invalid date is stored as null and raises no error, unlike an invalid text given to
    // SetString.
    if (!value.Valid())
        return SetNull(field);
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d%02d%02d", value.Year, value.Month, value.Day);
    std::memcpy(Current(field), buf, 8);
}

// Picks the setter by the type held in the value, and the setter still checks it against the
// field: an integer for a text field raises. The final branch is meant for TDate, so another
// alternative in TFieldValue would need a branch of its own ahead of it.
void TDbfWriter::SetValue(int32_t field, const TFieldValue& value) {
    std::visit(
        [&](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::monostate>)
                SetNull(field);
            else if constexpr (std::is_same_v<T, std::string>)
                SetString(field, v);
            else if constexpr (std::is_same_v<T, int32_t> || std::is_same_v<T, int64_t>)
                SetInteger(field, v);
            else if constexpr (std::is_same_v<T, double>)
                SetFloat(field, v);
            else if constexpr (std::is_same_v<T, bool>)
                SetBoolean(field, v);
            else
                SetDate(field, v);
        },
        value);
}

// Copies one record, with its deletion flag, from a table with the same fields in the same order.
// The comparison comes before Append, so a mismatch adds no record.
void TDbfWriter::AppendFrom(const TDbfTable& table, uint32_t rec) {
    if (table.FieldCount() != static_cast<int32_t>(FFields.size()))
        throw EDbfError("The tables have different fields");
    for (int32_t i = 0; i < table.FieldCount(); ++i) {
        const TDbfField& a = table.Field(i);
        const TDbfField& b = FFields[static_cast<size_t>(i)];
        if (!SameTextUtf8(a.Name, b.Name) || a.Type != b.Type || a.Length != b.Length ||
            a.Decimals != b.Decimals)
            throw EDbfError("The tables have different fields");
    }
    // With the same codec object on both sides the bytes can be copied unchanged; otherwise texts
    // go through UTF-8 into this table's code page.
    const bool recode = &table.Codec() != FCodec;
    Append();
    SetDeleted(table.Deleted(rec));
    for (int32_t i = 0; i < table.FieldCount(); ++i) {
        const TDbfField& f = FFields[static_cast<size_t>(i)];
        if (f.IsMemo()) {
            // The memo's content is copied and not its block number, as the block gets a new
            // number here when the record is sealed.
            FMemos[size_t(FMemoSlot[static_cast<size_t>(i)])] =
                recode && f.Type == 'M' ? FCodec->FromUtf8(table.AsString(rec, i)) : table.MemoBytes(rec, i);
        } else if (recode && f.Type == 'C') {
            SetString(i, table.AsString(rec, i));
        } else {
            // Numbers, dates and logicals are copied as stored, so their exact text survives;
            // lengths were found equal above.
            const std::string_view raw = table.RawField(rec, i);
            std::memcpy(Current(i), raw.data(), raw.size());
        }
    }
}

void TDbfWriter::SaveToFile(const std::string& fileName) const {
    // The current record is sealed on a copy, so that it stays open for changes.
    std::string current, lastBlocks = FMemoBlocks;
    uint32_t nextBlock = FNextBlock;
    if (FCount > 0) {
        current = FRecords.substr(FRecords.size() - FRecordLen);
        SealCurrent(current, lastBlocks, nextBlock);
    }
    // All records in memory except the open one, whose sealed copy is in current. With no records
    // current is empty and so is this.
    const std::string_view sealed(FRecords.data(), FRecords.size() - current.size());

    TDbfHeader h;
    h.VersionNumber = FMemoFields > 0 ? DbfVersionMemo4 : DbfVersionPlain;
    SetDbfHeaderToday(h);
    h.NumRecords = FCount;
    // 32 bytes of header, 32 for each field and 1 for the closing 0x0D: three fields give 129.
    h.HeaderLen = static_cast<uint16_t>(32 * FFields.size() + 33);
    h.RecordLen = FRecordLen;
    h.LangDriver = FLangDriver;
    std::string head(reinterpret_cast<const char*>(&h), sizeof h);
    for (const TDbfField& f : FFields) {
        TDbfFieldDesc d;
        SetDbfDescName(d, FCodec->FromUtf8(f.Name));
        d.FieldType = f.Type;
        // Counted from the first field, so without the flag byte that Offset includes.
        d.Address = static_cast<uint16_t>(f.Offset - 1);
        d.FieldLength = f.Length;
        d.Decimals = f.Decimals;
        head.append(reinterpret_cast<const char*>(&d), sizeof d);
    }
    head += '\x0D';

    // Streams the pieces one after another into an open file.
    using TPieces = std::function<void(const std::function<void(std::string_view)>&)>;
    const auto put = [](const TFileHandle& file, const std::string& name, const TPieces& pieces) {
        pieces([&](std::string_view bytes) {
            if (!WriteAll(file.Fd(), bytes.data(), bytes.size()))
                throw EDbfError("Cannot write " + name);
        });
    };
    // Spilled blocks come before those still in memory, the order in which they were numbered. The
    // header holds nextBlock as it stands after sealing the open record.
    const TPieces memos = [&](const auto& out) {
        out(DbtHeaderBytes(fileName, nextBlock));
        FSpilledMemos.ReadAll(out);
        out(lastBlocks);
    };
    // The order must follow the order of Append: spilled records, sealed ones in memory, then the
    // open one, closed by the end mark 0x1A.
    const TPieces records = [&](const auto& out) {
        out(head);
        FSpilledRecords.ReadAll(out);
        out(sealed);
        out(current);
        out("\x1A");
    };
    // Both files are written whole before either replaces its older one, so that a failed write leaves
    // the old table with its own memo file.
    try {
        WriteFileAtomicByName(
            fileName,
            [&](const std::string& unique) { put(OpenFileByMode(unique, fmOpenWrite), unique, records); },
            TFileRights::Usual,
            [&](const std::function<int()>& rename) {
                // The memo file is put in place just before the rename of the table. If writing it
                // throws, rename is not called and the old table stays.
                if (FMemoFields > 0) {
                    const std::string memoName = DbfMemoFileName(fileName);
                    WriteFileAtomic(memoName, [&](const TFileHandle& file) { put(file, memoName, memos); });
                }
                return rename();
            });
    } catch (const EStreamError& e) {
        throw EDbfError(e.Message());
    }
    // An index left from the replaced table would list the keys of its records, not of the ones
    // just written.
    DeleteDbfCompanions(fileName, ".mdx");
    // A table without memo fields has no use for a memo file, and one found here comes from the
    // table it replaced.
    if (FMemoFields == 0)
        DeleteDbfCompanions(fileName, ".dbt");
}

// Indexes

std::vector<TDbfIndexTag> ReadMdxTags(const std::string& tableFile) {
    const std::string mdxFile = FindFileNoCase(ChangeFileExt(tableFile, ".mdx"));
    if (mdxFile.empty())
        throw EDbfError("Production index of " + tableFile + " not found");
    const std::string data = ReadFileBytes(mdxFile);
    auto damaged = [&](const std::string& what) -> EDbfError {
        return EDbfError("Index file " + mdxFile + " is damaged: " + what);
    };
    constexpr size_t tagTableAt = 544;
    if (data.size() < tagTableAt)
        throw damaged("too short");
    const uint8_t maxTags = static_cast<uint8_t>(data[25]);
    const uint8_t entryLen = static_cast<uint8_t>(data[26]);
    const uint16_t inUse = LoadLE<uint16_t>(data.data() + 28);
    // An entry must have at least 32 bytes because offsets up to 15 are read from it below, and
    // all entries in use must lie within the file.
    if (entryLen < 32 || inUse > maxTags || tagTableAt + size_t(inUse) * entryLen > data.size())
        throw damaged("tag table");
    std::vector<TDbfIndexTag> tags;
    for (uint16_t i = 0; i < inUse; ++i) {
        const char* e = data.data() + tagTableAt + size_t(i) * entryLen;
        // The entry gives its header's position as a number of 512-byte units, so it is widened
        // before the multiplication.
        const uint64_t headerAt = uint64_t(LoadLE<uint32_t>(e)) * 512;
        constexpr size_t exprAt = 24, exprMax = 220;
        // Also covers the option byte at headerAt + 23, which lies before the expression.
        if (headerAt + exprAt + 1 > data.size())
            throw damaged("tag " + std::to_string(i + 1));
        TDbfIndexTag t;
        // A name that fills all 11 bytes has no NUL, so the scan is bounded.
        t.Tag = std::string(e + 4, strnlen(e + 4, 11));
        const uint8_t keyFormat = static_cast<uint8_t>(e[15]);
        const std::string_view rest = std::string_view(data).substr(headerAt + exprAt, exprMax);
        t.Expression = std::string(TrimBlanks(rest.substr(0, rest.find('\0'))));
        // Descending is set by bit 0x08, while Expression is true when bit 0x10 is clear: a format
        // of 0x18 gives a descending tag on a plain field, 0x00 an ascending one on an expression.
        t.Options.Descending = (keyFormat & 0x08) != 0;
        t.Options.Expression = (keyFormat & 0x10) == 0;
        t.Options.Unique = (static_cast<uint8_t>(data[headerAt + 23]) & 0x40) != 0;
        tags.push_back(std::move(t));
    }
    return tags;
}

namespace {

// One part of a record's key: a number (dates and logicals too) or a text.
struct TKeyPart {
    bool Null = true;
    double Number = 0;
    std::string Text;
};

// Splits the key at "+", "," or ";" and looks up each name. For "A+B" the parts start at 0 and 2,
// and the next start, 4, ends the loop. An empty key, a separator at the end and an expression
// such as a function call raise, as they leave a part that is no field.
std::vector<int32_t> KeyFields(const TDbfTable& table, std::string_view key) {
    std::vector<int32_t> fields;
    size_t start = 0;
    while (start <= key.size()) {
        size_t end = key.find_first_of("+,;", start);
        if (end == std::string_view::npos)
            end = key.size();
        const std::string_view name = TrimBlanks(key.substr(start, end - start));
        const int32_t i = name.empty() ? -1 : table.FieldIndex(name);
        if (i < 0)
            throw EDbfError("Index key '" + std::string(key) + "' is not a list of fields of " +
                            table.FileName());
        fields.push_back(i);
        start = end + 1;
    }
    return fields;
}

// Prepares a part once per record, so that sorting compares ready values and does not decode or
// change case in every comparison.
TKeyPart KeyPart(const TDbfTable& table, uint32_t rec, int32_t field, bool caseInsensitive) {
    TKeyPart p;
    const TDbfField& f = table.Field(field);
    if (table.IsNull(rec, field))
        return p;
    p.Null = false;
    switch (f.Type) {
    case 'N':
    case 'F':
    case 'I':
    case 'O':
    case 'Y':
    case '+':
        p.Null = !table.AsNumber(rec, field, p.Number);
        break;
    case 'D': {
        const TDate d = table.AsDate(rec, field);
        p.Null = !d.Valid();
        // Puts a date in one number that sorts by time: 31 January 2024 becomes 20240131.
        p.Number = d.Year * 10000.0 + d.Month * 100 + d.Day;
        break;
    }
    case 'L':
        p.Number = table.AsBoolean(rec, field) ? 1 : 0;
        break;
    default:
        p.Text = table.AsString(rec, field);
        if (caseInsensitive)
            p.Text = UpperCaseUtf8(p.Text);
    }
    return p;
}

} // namespace

// Returns record numbers in key order, counted from 0. Deleted records are included, so a caller
// that hides them has to skip them.
std::vector<uint32_t> DbfIndexOrder(const TDbfTable& table, std::string_view key,
                                    const TDbfIndexOptions& options, const TDbfTextCompare& compareText) {
    const std::vector<int32_t> fields = KeyFields(table, key);
    const uint32_t n = table.RecordCount();
    // One flat array with the parts of a record side by side: with two fields, part 1 of record 3
    // is at 3 * 2 + 1 = 7.
    std::vector<TKeyPart> keys(size_t(n) * fields.size());
    for (uint32_t r = 0; r < n; ++r)
        for (size_t k = 0; k < fields.size(); ++k)
            keys[size_t(r) * fields.size() + k] = KeyPart(table, r, fields[k], options.CaseInsensitive);

    auto compare = [&](uint32_t a, uint32_t b) {
        for (size_t k = 0; k < fields.size(); ++k) {
            const TKeyPart& x = keys[size_t(a) * fields.size() + k];
            const TKeyPart& y = keys[size_t(b) * fields.size() + k];
            // Nulls come before all values, and therefore last when the order is descending.
            if (x.Null != y.Null)
                return x.Null ? -1 : 1;
            int c = 0;
            // Parts of one field are of the same kind. Numbers, dates and logicals leave Text
            // empty, so two empty texts mean that the numbers decide; two parts that are really
            // empty texts both have 0 and come out equal.
            if (x.Text.empty() && y.Text.empty())
                c = x.Number < y.Number ? -1 : x.Number > y.Number ? 1 : 0;
            else
                c = compareText ? compareText(x.Text, y.Text) : x.Text.compare(y.Text);
            if (c != 0)
                return c < 0 ? -1 : 1;
        }
        return 0;
    };
    std::vector<uint32_t> order(n);
    for (uint32_t r = 0; r < n; ++r)
        order[r] = r;
    // Records with equal keys stay in record order, also when descending, because the test is
    // turned round and not the result.
    std::stable_sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) {
        const int c = compare(a, b);
        return options.Descending ? c > 0 : c < 0;
    });
    // std::unique drops only neighbours, which is enough after sorting. It keeps the first of each
    // run, the record with the lowest number, thanks to the stable sort.
    if (options.Unique)
        order.erase(std::unique(order.begin(), order.end(),
                                [&](uint32_t a, uint32_t b) { return compare(a, b) == 0; }),
                    order.end());
    return order;
}

} // namespace tarvo::platform
