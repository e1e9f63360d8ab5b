/*
 * Checks reading, writing, updating, indexing and backing up of dBASE tables, and their conversion
 * to SQL tables and data sets. Reader tests mostly feed TDbfTable with bytes laid out by BuildDbf,
 * so a mistake shared by writer and reader cannot hide; writer tests look at the saved bytes as
 * well as at the values read back. The DbfTest fixture gives a test its own folder and afterwards
 * resets the codec finder, which is state shared by the whole process. The last tests read outside
 * files and are skipped where these are not installed.
 */
#include "platform/Dbf.h"
#include "platform/DbfSql.h"
#include "platform/DbfUpdate.h"
#include "platform/testsupport/TestFiles.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

using namespace tarvo::platform;

namespace {

std::string ReadFile(const std::string& f) {
    return tarvo::test::ReadTestFile(f);
}

void WriteFile(const std::string& f, const std::string& bytes) {
    // The temporary stream is closed at the end of the statement, so the file is complete when the
    // function returns. Older content is replaced.
    std::ofstream(f, std::ios::binary) << bytes;
}

// Overwrites two bytes in place, low byte first, so the string must already reach past at + 1. For
// example 60000, which is 0xEA60, is stored as 60 EA.
void Put16(std::string& s, size_t at, uint16_t v) {
    s[at] = static_cast<char>(v & 0xFF);
    s[at + 1] = static_cast<char>(v >> 8);
}
void Put32(std::string& s, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        s[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

// A table built byte by byte, independently of the writer.
struct TFixtureField {
    std::string Name;
    char Type;
    // One byte each, as in the field descriptor, where they land at offsets 16 and 17.
    uint8_t Len, Dec;
};
// Lays out a 32-byte header, a 32-byte descriptor per field, the 0x0D mark, the records and the
// 0x1A end mark. A record string must begin with its deletion flag, ' ' or '*', followed by the
// fields at full width. For the five Parcels fields the header length is 32 * 5 + 33 = 193 and the
// record length 1 + 5 + 6 + 8 + 8 + 1 = 29.
std::string BuildDbf(uint8_t version, uint8_t ld, const std::vector<TFixtureField>& fields,
                     const std::vector<std::string>& records) {
    // Starts at 1 for the deletion flag in front of the fields.
    uint16_t recLen = 1;
    for (const auto& f : fields)
        recLen += f.Len;
    std::string s(32, '\0');
    s[0] = static_cast<char>(version);
    s[1] = 99, s[2] = 12, s[3] = 31;
    Put32(s, 4, static_cast<uint32_t>(records.size()));
    // The 33 is the 32-byte header plus the one byte of the 0x0D mark.
    Put16(s, 8, static_cast<uint16_t>(32 * fields.size() + 33));
    Put16(s, 10, recLen);
    s[29] = static_cast<char>(ld);
    for (const auto& f : fields) {
        std::string d(32, '\0');
        // The rest of the name's 11 bytes stays zero, which ends the name. The type follows at
        // offset 11, so a longer name would be damaged by it.
        std::memcpy(d.data(), f.Name.data(), f.Name.size());
        d[11] = f.Type;
        d[16] = static_cast<char>(f.Len);
        d[17] = static_cast<char>(f.Dec);
        s += d;
    }
    s += '\x0D';
    for (const auto& r : records) {
        // EXPECT and not ASSERT, since ASSERT returns without a value and this function has to
        // return the bytes.
        EXPECT_EQ(r.size(), recLen);
        s += r;
    }
    s += '\x1A';
    return s;
}

class DbfTest : public ::testing::Test {
protected:
    std::string dir;
    void SetUp() override {
        char name[] = "/tmp/tarvo-dbf-XXXXXX";
        dir = ::mkdtemp(name);
    }
    void TearDown() override {
        // The finder outlives the test that set it; left in place it would choose the codecs of
        // the tests that follow.
        SetDbfCodecFinder({});
        std::filesystem::remove_all(dir);
    }
    std::string Path(const std::string& n) const { return dir + "/" + n; }
    std::vector<std::string> Files() const {
        std::vector<std::string> v;
        for (auto& e : std::filesystem::directory_iterator(dir))
            v.push_back(e.path().filename().string());
        // A directory is listed in no fixed order. The sort is by byte, so capitals come first:
        // "B.DBF" stands before "a.dbf".
        std::sort(v.begin(), v.end());
        return v;
    }
};

const std::vector<TFixtureField> Parcels = {{"PARCIS", 'N', 5, 0},
                                            {"NAZEV", 'C', 6, 0},
                                            {"VYMERA", 'N', 8, 2},
                                            {"DATUM", 'D', 8, 0},
                                            {"PLATNA", 'L', 1, 0}};
// Record 0 is regular. Record 1 is deleted and holds a lone '-', a blank date and an unknown
// logical. Record 2 has a date in month 13 and a name that differs from record 1 just in case.
const std::vector<std::string> ParcelRows = {
    std::string(" ") + " 1203" + "Louka " + "   12.50" + "20240229" + "T",
    std::string("*") + "   17" + "Pole  " + "       -" + "        " + "?",
    std::string(" ") + "   45" + "pole  " + " 1234.00" + "20231301" + "F",
};

TEST_F(DbfTest, ReadsFieldsOfAFixture) {
    WriteFile(Path("p.dbf"), BuildDbf(3, 0, Parcels, ParcelRows));
    TDbfTable t(Path("p.dbf"));
    ASSERT_EQ(t.FieldCount(), 5);
    EXPECT_EQ(t.RecordCount(), 3u);
    EXPECT_EQ(t.FieldIndex("vymera"), 2);
    EXPECT_EQ(t.FieldIndex("none"), -1);
    // The offset counts from the deletion flag: 1 + 5 + 6 + 8 = 20.
    EXPECT_EQ(t.Field(3).Offset, 20u);

    EXPECT_EQ(t.AsInteger(0, 0), 1203);
    EXPECT_EQ(t.AsString(0, 1), "Louka");
    EXPECT_DOUBLE_EQ(t.AsFloat(0, 2), 12.5);
    EXPECT_EQ(t.AsDate(0, 3), (TDate{2024, 2, 29}));
    EXPECT_TRUE(t.AsBoolean(0, 4));
    EXPECT_FALSE(t.Deleted(0));

    EXPECT_TRUE(t.Deleted(1));
    double v = 0;
    EXPECT_FALSE(t.AsNumber(1, 2, v)) << "'-' is no number";
    EXPECT_TRUE(t.IsNull(1, 3));
    EXPECT_TRUE(t.IsNull(1, 4)) << "'?' is an unknown logical";
    EXPECT_EQ(t.AsString(1, 4), "");

    // A date that is not blank but impossible gives the empty date and does not raise.
    EXPECT_EQ(t.AsDate(2, 3), TDate{}) << "month 13";
    EXPECT_TRUE(std::holds_alternative<std::monostate>(t.Value(1, 3)));
    // An N field without decimals comes out as int32_t, one with decimals as double, even where
    // the number is whole, as 1234.00 is.
    EXPECT_EQ(std::get<int32_t>(t.Value(2, 0)), 45);
    EXPECT_DOUBLE_EQ(std::get<double>(t.Value(2, 2)), 1234.0);
    EXPECT_EQ(std::get<std::string>(t.Value(2, 1)), "pole");
    // Records are numbered from 0, so 3 is the first number past the end.
    EXPECT_THROW(t.Record(3), EDbfError);
}

// Currency counts ten-thousandths in 8 little-endian bytes; an auto-increment number is 4 big-endian bytes
// with the sign bit flipped.
TEST_F(DbfTest, CurrencyAndAutoIncrementNumbers) {
    std::string rec = " ";
    const int64_t money = -1234567; // -123.4567
    // Copies the number in the byte order of the machine, which gives the file's order on a
    // little-endian one. Divided by 10000 it is -123.4567.
    rec.append(reinterpret_cast<const char*>(&money), 8);
    // The length is passed because the text contains a zero byte. 0x012C is 300, and the leading
    // 0x80 is the flipped sign bit of a positive number.
    rec += std::string("\x80\x00\x01\x2C", 4); // 300
    WriteFile(Path("y.dbf"), BuildDbf(3, 0, {{"CENA", 'Y', 8, 4}, {"ID", '+', 4, 0}}, {rec}));
    const TDbfTable t(Path("y.dbf"));
    double v = 0;
    EXPECT_TRUE(t.AsNumber(0, 0, v));
    EXPECT_DOUBLE_EQ(v, -123.4567);
    EXPECT_EQ(t.AsString(0, 0), "-123.4567");
    EXPECT_EQ(t.AsInteger(0, 1), 300);
    EXPECT_EQ(t.AsString(0, 1), "300");
    EXPECT_FALSE(t.IsNull(0, 1));
    EXPECT_EQ(std::get<int32_t>(t.Value(0, 1)), 300);

    // SQL over the folder compares them as numbers, not as their texts.
    TDbfFolderDb f(dir);
    TDbStatement s = f.Connection().Prepare("SELECT typeof(CENA), typeof(ID) FROM Y WHERE CENA < -9 AND ID > 29");
    ASSERT_TRUE(s.Step());
    EXPECT_EQ(s.ColumnText(0), "real");
    EXPECT_EQ(s.ColumnText(1), "integer");
}

TEST_F(DbfTest, DamagedTablesRaiseAndChangeNothing) {
    // The undamaged file has 193 + 3 * 29 + 1 = 281 bytes. A fourth record would need 309, and
    // cutting off 10 bytes leaves 271, which ends inside the third.
    const std::string good = BuildDbf(3, 0, Parcels, ParcelRows);
    struct Case {
        const char* what;
        std::function<void(std::string&)> damage;
    };
    const Case cases[] = {
        {"shorter than a header", [](std::string& s) { s.resize(20); }},
        {"unknown version", [](std::string& s) { s[0] = 0x02; }},
        {"header length beyond the file", [](std::string& s) { Put16(s, 8, 60000); }},
        {"header length without descriptors", [](std::string& s) { Put16(s, 8, 33); }},
        {"record length below the fields", [](std::string& s) { Put16(s, 10, 20); }},
        {"more records than the file holds", [](std::string& s) { Put32(s, 4, 4); }},
        {"records cut off", [](std::string& s) { s.resize(s.size() - 10); }},
        {"field of length 0", [](std::string& s) { s[32 + 16] = 0; }},
        {"field without a name", [](std::string& s) { s[32] = 0; }},
    };
    for (const Case& c : cases) {
        // Every case starts from the intact bytes again, so it is the one damage that raises and
        // not one left over from the case before.
        std::string bytes = good;
        c.damage(bytes);
        WriteFile(Path("d.dbf"), bytes);
        EXPECT_THROW(TDbfTable(Path("d.dbf")), EDbfError) << c.what;
        // The structure alone must be refused on the same grounds as the whole table, including
        // damage that lies only in the records.
        EXPECT_THROW(ReadDbfStructure(Path("d.dbf")), EDbfError) << c.what;
        EXPECT_EQ(ReadFile(Path("d.dbf")), bytes) << c.what;
    }
    EXPECT_THROW(TDbfTable(Path("missing.dbf")), EDbfError);
}

TEST_F(DbfTest, TrailingBytesAndAMissingEndMarkAreAccepted) {
    std::string bytes = BuildDbf(3, 0, Parcels, ParcelRows);
    // The end mark becomes a digit and five more follow. The record count comes from the header,
    // so these six bytes are not taken for a record.
    bytes.back() = '9';
    bytes += "12345";
    WriteFile(Path("t.dbf"), bytes);
    EXPECT_EQ(TDbfTable(Path("t.dbf")).RecordCount(), 3u);
}

TEST_F(DbfTest, WriterRoundTripWithMemo) {
    TDbfWriter w({{"NAME", 'C', 10, 0},
                  {"COUNT", 'N', 6, 0},
                  {"AREA", 'N', 10, 3},
                  {"WHEN", 'D', 8, 0},
                  {"OK", 'L', 1, 0},
                  {"NOTE", 'M', 10, 0}},
                 0);
    w.Append();
    w.SetString(0, "Louka");
    w.SetInteger(1, -42);
    w.SetFloat(2, 3.14159);
    w.SetDate(3, {2023, 7, 1});
    w.SetBoolean(4, true);
    // The block header of 8 bytes and 1500 of text make 1508, more than one block of 1024, so this
    // memo takes blocks 1 and 2 and the next one starts at 3.
    w.SetString(5, std::string(1500, 'x'));
    w.Append();
    w.SetValue(0, TFieldValue(std::string("a very long name")));
    w.SetValue(1, TFieldValue(7));
    // An empty value blanks the field, so it reads back as null and not as 0.
    w.SetValue(2, TFieldValue());
    w.SetString(5, "short");
    // A deleted record is still written with its fields and its memo.
    w.SetDeleted(true);
    w.Append(); // all blank, no memo
    w.SaveToFile(Path("w.dbf"));

    EXPECT_EQ(Files(), (std::vector<std::string>{"w.dbf", "w.dbt"}));
    const std::string dbf = ReadFile(Path("w.dbf"));
    EXPECT_EQ(static_cast<uint8_t>(dbf[0]), 0x8B);
    EXPECT_EQ(dbf[28], 0) << "no production index";
    EXPECT_EQ(static_cast<uint8_t>(dbf[8]) | static_cast<uint8_t>(dbf[9]) << 8, 6 * 32 + 33);
    EXPECT_EQ(dbf.back(), '\x1A');

    const std::string dbt = ReadFile(Path("w.dbt"));
    ASSERT_EQ(dbt.size(), 1024u * 4) << "header, two blocks of the long memo, one of the short";
    // The first four bytes are the next free block, low byte first: block 0 is the header, 1 to 3
    // are used, so 4.
    EXPECT_EQ(dbt.substr(0, 4), std::string("\x04\0\0\0", 4));
    // The table's name in capitals without its extension, padded with zeros to eight bytes.
    EXPECT_EQ(dbt.substr(8, 8), std::string("W\0\0\0\0\0\0\0", 8));
    // The last two of these bytes, at offset 20, are the block length: 0x0400 is 1024.
    EXPECT_EQ(dbt.substr(16, 6), std::string("\0\0\x02\x01\x00\x04", 6));

    TDbfTable t(Path("w.dbf"));
    EXPECT_EQ(t.RecordCount(), 3u);
    EXPECT_EQ(t.AsString(0, 0), "Louka");
    EXPECT_EQ(t.RawField(0, 1), "   -42");
    // Rounded to the field's three decimals and set to the right of its ten characters.
    EXPECT_EQ(t.RawField(0, 2), "     3.142");
    EXPECT_EQ(t.AsDate(0, 3), (TDate{2023, 7, 1}));
    EXPECT_EQ(t.AsString(0, 4), "T");
    EXPECT_EQ(t.AsString(0, 5), std::string(1500, 'x'));
    // A memo field holds the number of its first block as right-aligned text.
    EXPECT_EQ(t.RawField(0, 5), "         1");
    EXPECT_EQ(t.AsString(1, 0), "a very lon");
    EXPECT_TRUE(t.IsNull(1, 2));
    EXPECT_EQ(t.AsString(1, 5), "short");
    EXPECT_EQ(t.RawField(1, 5), "         3");
    EXPECT_TRUE(t.Deleted(1));
    EXPECT_TRUE(t.IsNull(2, 5));
    // A record without a memo gives empty bytes; a blank reference is no error.
    EXPECT_EQ(t.MemoBytes(2, 5), "");
}

// Resident memory of the process in bytes.
size_t ResidentBytes() {
    size_t pages = 0, resident = 0;
    // The first number is the total size and is read only to reach the second, the resident pages.
    std::ifstream("/proc/self/statm") >> pages >> resident;
    return resident * static_cast<size_t>(::sysconf(_SC_PAGESIZE));
}

TEST_F(DbfTest, ASavedMemoRefusesANextFreeBlockBeyondTheMemoFile) {
    TDbfWriter w({{"NAME", 'C', 10, 0}, {"NOTE", 'M', 10, 0}}, 0);
    w.Append();
    w.SetString(1, "první");
    w.SaveToFile(Path("w.dbf"));
    const std::string good = ReadFile(Path("w.dbt"));
    ASSERT_EQ(good.size(), 2048u) << "header and one block";
    // The file has blocks 0 and 1, so 2 is the only next free block that appends without a gap. 3
    // is the smallest value beyond it; the other two would put the new memo terabytes further on.
    for (const uint32_t next : {0x7FFFFFF0u, 0xFFFFFFFFu, 3u}) {
        std::string damaged = good;
        Put32(damaged, 0, next);
        WriteFile(Path("w.dbt"), damaged);
        const std::string dbf = ReadFile(Path("w.dbf"));
        const size_t before = ResidentBytes();
        // Caught by hand because the message must name the memo file. ADD_FAILURE is reached only
        // if the update went through.
        try {
            UpdateDbfRecord(TDbfTable(Path("w.dbf")), 0, {{1, TFieldValue(std::string("druhá"))}});
            ADD_FAILURE() << next;
        } catch (const EDbfError& e) {
            EXPECT_EQ(e.Message(), "Poškozený soubor memo: " + Path("w.dbt")) << next;
        }
        // The refusal has to come before room is made for the gap, which would show as growth of
        // the process.
        EXPECT_LT(ResidentBytes(), before + 20u * 1024 * 1024) << next;
        // The table, the memo file and the list of files are as before, so nothing was half
        // written and no work file stays behind.
        EXPECT_EQ(ReadFile(Path("w.dbf")), dbf) << next;
        EXPECT_EQ(ReadFile(Path("w.dbt")), damaged) << next;
        EXPECT_EQ(Files(), (std::vector<std::string>{"w.dbf", "w.dbt"})) << next;
    }
    // At the end of the file the memo is appended, into the memo file of whatever case its name has.
    std::string atEnd = good;
    Put32(atEnd, 0, 2);
    // Without the lower-case file the update has to find W.DBT and write into it, not create a
    // second w.dbt beside it.
    std::filesystem::remove(Path("w.dbt"));
    WriteFile(Path("W.DBT"), atEnd);
    UpdateDbfRecord(TDbfTable(Path("w.dbf")), 0, {{1, TFieldValue(std::string("druhá"))}});
    EXPECT_EQ(Files(), (std::vector<std::string>{"W.DBT", "w.dbf"}));
    EXPECT_EQ(TDbfTable(Path("w.dbf")).AsString(0, 1), "druhá");
    // Three blocks: the header, the old memo and the new one, which is appended and does not
    // overwrite the old.
    EXPECT_EQ(ReadFile(Path("W.DBT")).size(), 3072u);
}

TEST_F(DbfTest, WriterRefusesValuesAndFieldsTheFormatCannotHold) {
    // In order: no fields, no name, 11 characters where 10 fit, names equal but for case, an
    // unknown type, length 0, a number wider than 20, four decimals in five places, which leaves
    // no digit before the point, and wrong fixed lengths for D, L and M.
    const std::vector<std::vector<TDbfField>> badFields = {
        {},
        {{"", 'C', 5, 0}},
        {{"ELEVENCHARS", 'C', 5, 0}},
        {{"A", 'C', 5, 0}, {"a", 'N', 5, 0}},
        {{"A", 'X', 5, 0}},
        {{"A", 'C', 0, 0}},
        {{"A", 'N', 21, 0}},
        {{"A", 'N', 5, 4}},
        {{"A", 'D', 6, 0}},
        {{"A", 'L', 2, 0}},
        {{"A", 'M', 4, 0}},
    };
    for (const auto& f : badFields)
        EXPECT_THROW(TDbfWriter(f, 0), EDbfError) << (f.empty() ? "no fields" : f.back().Name);

    TDbfWriter w({{"N", 'N', 4, 1}, {"D", 'D', 8, 0}, {"L", 'L', 1, 0}}, 0);
    EXPECT_THROW(w.SetFloat(0, 1), EDbfError) << "no record yet";
    w.Append();
    // "123.4" takes five characters and the field has four; a number that does not fit raises and
    // is not cut, unlike text in a C field.
    EXPECT_THROW(w.SetFloat(0, 123.4), EDbfError) << "too wide";
    EXPECT_THROW(w.SetString(0, "12a"), EDbfError);
    EXPECT_THROW(w.SetString(1, "20231301"), EDbfError);
    EXPECT_THROW(w.SetBoolean(0, true), EDbfError);
    EXPECT_THROW(w.SetString(2, "x"), EDbfError);
    EXPECT_THROW(w.SetFloat(3, 1), EDbfError);
    // Blanks around the number are dropped and a decimal comma is accepted; the file gets a point.
    // The refused values before have not spoiled the record.
    w.SetString(0, " 1,5 ");
    w.SaveToFile(Path("ok.dbf"));
    EXPECT_EQ(TDbfTable(Path("ok.dbf")).RawField(0, 0), " 1.5");
    // The writer stays usable after a save: the open record is changed and the same file replaced.
    // 12.34 is rounded to the one decimal of the field.
    w.SetFloat(0, 12.34);
    w.SetString(1, "20240101");
    w.SetString(2, "n");
    w.SaveToFile(Path("ok.dbf"));
    TDbfTable t(Path("ok.dbf"));
    EXPECT_EQ(t.RawField(0, 0), "12.3");
    EXPECT_EQ(t.RawField(0, 2), "F");
}

TEST_F(DbfTest, SavingReplacesTheTableAndDropsStaleCompanions) {
    // The old file is not a table at all, so saving must not depend on reading what it replaces.
    // An index or memo file left from it would belong to other records.
    WriteFile(Path("a.dbf"), "old");
    WriteFile(Path("A.MDX"), "stale index");
    WriteFile(Path("a.Dbt"), "stale memo");
    TDbfWriter w({{"X", 'C', 3, 0}}, 0);
    w.Append();
    w.SetString(0, "abc");
    w.SaveToFile(Path("a.dbf"));
    EXPECT_EQ(Files(), (std::vector<std::string>{"a.dbf"}));
    EXPECT_EQ(TDbfTable(Path("a.dbf")).AsString(0, 0), "abc");

    TDbfWriter m({{"X", 'M', 10, 0}}, 0);
    m.Append();
    m.SetString(0, "memo");
    // The memo file's extension follows the case of the table's: .DBF gets .DBT.
    m.SaveToFile(Path("B.DBF"));
    EXPECT_EQ(Files(), (std::vector<std::string>{"B.DBF", "B.DBT", "a.dbf"}));
    EXPECT_THROW(w.SaveToFile(Path("no/such/dir/x.dbf")), EDbfError);
}

// A table's backup and its memo file's are a pair: a memo backup that fails leaves no older memo file beside
// the new backup, whose records would point into it. The memo backup fails here as it copies a memo that
// cannot be read into another file system.
TEST_F(DbfTest, AFailedMemoBackupLeavesNoOlderMemoFileBesideTheBackup) {
    struct stat here {}, shm {};
    // Different device numbers mean different file systems, and only then is the memo copied as
    // the test needs.
    if (::stat(dir.c_str(), &here) != 0 || ::stat("/dev/shm", &shm) != 0 || here.st_dev == shm.st_dev)
        GTEST_SKIP() << "no second file system to back up into";
    char name[] = "/dev/shm/tarvo-dbf-XXXXXX";
    const std::string other = ::mkdtemp(name);
    WriteFile(Path("t.dbf"), "new table");
    // Reading this file starts at address 0, where nothing is mapped, so the copy opens its source
    // but fails on the first read.
    std::filesystem::create_symlink("/proc/self/mem", Path("t.dbt"));
    WriteFile(other + "/t~.dbf", "older table");
    WriteFile(other + "/t~.dbt", "older memos");
    EXPECT_ANY_THROW(KeepDbfTableBackup(Path("t.dbf"), other + "/t~.dbf"));
    // The table's new backup stays even though the call throws; just the memo file that no longer
    // matches it is gone.
    EXPECT_EQ(ReadFile(other + "/t~.dbf"), "new table");
    EXPECT_FALSE(std::filesystem::exists(other + "/t~.dbt"));
    // This folder lies outside dir, so TearDown does not remove it.
    std::filesystem::remove_all(other);
}

// Tables copied without their missing memo file lose their memos' block numbers, every other byte kept.
TEST_F(DbfTest, ClearedMemoReferencesLeaveEveryOtherByte) {
    // M holds its block number as ten characters of text, B as four binary bytes. Cleared, the
    // first becomes blanks and the second zeros, in the deleted record too.
    const std::string table =
        BuildDbf(DbfVersionMemo4, 0, {{"A", 'C', 2, 0}, {"M", 'M', 10, 0}, {"B", 'B', 4, 0}},
                 {std::string(" ab") + "         7" + std::string("\x05\0\0\0", 4),
                  std::string("*cd") + "        12" + std::string("\0\0\x01\0", 4)});
    std::string bytes = table;
    ClearDbfMemoRefs(bytes, "t.dbf");
    const std::string cleared =
        BuildDbf(DbfVersionMemo4, 0, {{"A", 'C', 2, 0}, {"M", 'M', 10, 0}, {"B", 'B', 4, 0}},
                 {std::string(" ab") + std::string(10, ' ') + std::string(4, '\0'),
                  std::string("*cd") + std::string(10, ' ') + std::string(4, '\0')});
    EXPECT_EQ(bytes, cleared);
    // 40 bytes end inside the first descriptor, so the fields to clear cannot be found.
    std::string damaged = table.substr(0, 40);
    EXPECT_THROW(ClearDbfMemoRefs(damaged, "t.dbf"), EDbfError);
}

// A table beyond what the writer keeps in memory: its records and memos wait in work files and come out
// whole and in order, the memos' block numbers running on across them; the work files are gone afterwards.
TEST_F(DbfTest, ALongTableWithMemosComesOutWhole) {
    constexpr uint32_t Rows = 30000; // about 6 MB of records
    {
        TDbfWriter w({{"N", 'N', 6, 0}, {"T", 'C', 200, 0}, {"M", 'M', 10, 0}}, 0);
        for (uint32_t r = 0; r < Rows; ++r) {
            w.Append();
            w.SetInteger(0, r);
            w.SetString(1, "radek " + std::to_string(r));
            // Every third record has a memo, its length running from a few bytes to more than one
            // block, so block numbers do not simply count memos.
            if (r % 3 == 0)
                w.SetString(2, "poznamka " + std::to_string(r) + std::string(r % 1500, 'x'));
        }
        w.SaveToFile(Path("dlouha.dbf"));
        w.SetString(1, "zmena"); // the last record stays open after a save
        w.SaveToFile(Path("dlouha2.dbf"));
    }
    const TDbfTable t(Path("dlouha.dbf"));
    ASSERT_EQ(t.RecordCount(), Rows);
    // The sample covers both ends and the middle. 12345 and 20001 divide by 3 and have memos, with
    // 345 and 501 times 'x'; 1 and 29999 have none.
    for (uint32_t r : {0u, 1u, 12345u, 20001u, Rows - 1}) {
        EXPECT_EQ(t.AsString(r, 0), std::to_string(r)) << r;
        EXPECT_EQ(t.AsString(r, 1), "radek " + std::to_string(r)) << r;
        EXPECT_EQ(t.AsString(r, 2),
                  r % 3 ? std::string() : "poznamka " + std::to_string(r) + std::string(r % 1500, 'x'))
            << r;
    }
    EXPECT_EQ(TDbfTable(Path("dlouha2.dbf")).AsString(Rows - 1, 1), "zmena");
}

TEST_F(DbfTest, DbaseThreeMemoBlocksAndDamagedMemos) {
    // dBASE III: 512-byte blocks, the text ends at 0x1A.
    WriteFile(Path("m.dbf"), BuildDbf(0x83, 0, {{"N", 'M', 10, 0}},
                                      {"          1", "          2", "          9", "         x1"}));
    // Block 0 is the header, so block 1 starts at byte 512 and block 2, after the padding below,
    // at 1024.
    std::string dbt(512, '\0');
    dbt += "first memo\x1A\x1A";
    dbt.resize(1024, '\0');
    dbt += "second";
    WriteFile(Path("M.DBT"), dbt);
    TDbfTable t(Path("m.dbf"));
    EXPECT_EQ(t.AsString(0, 0), "first memo");
    EXPECT_EQ(t.AsString(1, 0), "second") << "a last memo without end mark";
    // Block 9 would start at byte 4608, far behind the end of this file.
    EXPECT_THROW(t.MemoBytes(2, 0), EDbfError) << "block outside the file";
    EXPECT_THROW(t.MemoBytes(3, 0), EDbfError) << "no block number";

    // dBASE IV: block length beyond the file.
    WriteFile(Path("q.dbf"), BuildDbf(0x8B, 0, {{"N", 'M', 10, 0}}, {"          1"}));
    std::string dbt4(512, '\0');
    Put16(dbt4, 20, 512);
    // The block states a length of 255, but only 11 bytes remain from its start, so the text must
    // not be read past the end.
    dbt4 += std::string("\xFF\xFF\x08\x00", 4) + std::string("\xFF\x00\x00\x00", 4) + "abc";
    WriteFile(Path("q.dbt"), dbt4);
    EXPECT_THROW(TDbfTable(Path("q.dbf")).MemoBytes(0, 0), EDbfError);

    WriteFile(Path("r.dbf"), BuildDbf(0x8B, 0, {{"N", 'M', 10, 0}}, {"          1"}));
    EXPECT_THROW(TDbfTable(Path("r.dbf")).AsString(0, 0), EDbfError) << "no memo file";
}

TEST_F(DbfTest, LanguageDriverPicksTheCodec) {
    struct Case {
        uint8_t ld;
        int32_t cp;
    };
    // Code page 0 stands for a driver that names none of its own; such a table is read with the
    // program's ANSI codec.
    for (const Case c :
         {Case{0x00, 0}, {0x57, 0}, {0x1F, 852}, {0x64, 852}, {0x68, 895}, {0xC8, 1250}, {0x03, 1252}})
        EXPECT_EQ(DbfLangDriverCodePage(c.ld), c.cp) << int(c.ld);

    // A codec that shows each high byte as '#'.
    struct THashCodec : TAnsiCodec {
        std::string ToUtf8(std::string_view a) const override {
            std::string r(a);
            for (char& ch : r)
                if (static_cast<unsigned char>(ch) >= 0x80)
                    ch = '#';
            return r;
        }
        std::string FromUtf8(std::string_view u, bool*) const override { return std::string(u); }
    };
    // Static, because the finder hands out its address and the object has to outlive the tables
    // that use it.
    static THashCodec hash;
    SetDbfCodecFinder([](int32_t cp) -> const TAnsiCodec* { return cp == 852 ? &hash : nullptr; });
    // The same byte 0xA7 in both tables, with different language drivers: the codec found for 852
    // shows '#', the other one the paragraph sign.
    WriteFile(Path("cz.dbf"), BuildDbf(3, 0x1F, {{"T", 'C', 3, 0}}, {" \xA7x "}));
    WriteFile(Path("us.dbf"), BuildDbf(3, 0x00, {{"T", 'C', 3, 0}}, {" \xA7x "}));
    TDbfTable cz(Path("cz.dbf"));
    EXPECT_EQ(cz.CodePage(), 852);
    EXPECT_EQ(cz.AsString(0, 0), "#x");
    EXPECT_EQ(TDbfTable(Path("us.dbf")).AsString(0, 0), "\u00A7x") << "the program's ANSI codec";
}

TEST_F(DbfTest, CompanionFilesAreFoundWithoutRegardToCase) {
    for (const char* n : {"Parc.dbf", "PARC.DBT", "parc.mdx", "parc.MDX", "parcx.dbt"})
        WriteFile(Path(n), "x");
    EXPECT_EQ(DbfMemoFileName(Path("Parc.dbf")), Path("PARC.DBT"));
    // Both spellings, parc.mdx and parc.MDX, are deleted. parcx.dbt stays, since its name without
    // the extension must match whole and not just begin alike.
    DeleteDbfCompanions(Path("Parc.dbf"), ".mdx");
    EXPECT_EQ(Files(), (std::vector<std::string>{"PARC.DBT", "Parc.dbf", "parcx.dbt"}));
}

TEST_F(DbfTest, IndexOrders) {
    // Records 2 and 5 are equal in both fields, and record 4 has a blank K, so ties, duplicates
    // and nulls all occur.
    WriteFile(Path("i.dbf"), BuildDbf(3, 0, {{"K", 'C', 3, 0}, {"N", 'N', 3, 0}},
                                      {" b    2", " A   10", " a    1", " b    1", "     -5", " a    1"}));
    TDbfTable t(Path("i.dbf"));
    struct Case {
        const char* key;
        TDbfIndexOptions opt;
        std::vector<uint32_t> order;
    };
    // Null keys come first, and records with equal keys keep their order, even when descending. N
    // sorts as a number, with 10 after 2. Fields may be joined by '+', ',' or ';'. Ignoring case
    // makes A and a equal, so "K,N" puts record 1, with N = 10, behind 2 and 5. Unique keeps
    // record 2 and drops its duplicate 5.
    const Case cases[] = {
        {"K", {}, {4, 1, 2, 5, 0, 3}},
        {"K+N", {}, {4, 1, 2, 5, 3, 0}},
        {"N", {}, {4, 2, 3, 5, 0, 1}},
        {"n;k", {}, {4, 2, 5, 3, 0, 1}},
        {"K", {.CaseInsensitive = true}, {4, 1, 2, 5, 0, 3}},
        {"K,N", {.CaseInsensitive = true}, {4, 2, 5, 1, 3, 0}},
        {"K+N", {.Unique = true}, {4, 1, 2, 3, 0}},
        {"N", {.Descending = true}, {1, 0, 2, 3, 5, 4}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DbfIndexOrder(t, c.key, c.opt), c.order) << c.key;
    // The reversed comparison turns b, a, A round but does not reach the null of record 4.
    EXPECT_EQ(DbfIndexOrder(t, "K", {}, [](std::string_view a, std::string_view b) { return -a.compare(b); }),
              (std::vector<uint32_t>{4, 0, 3, 2, 5, 1}))
        << "nulls first, then the given text order";
    // An unknown field, a function, a separator with nothing behind it and an empty key are
    // refused; keys here are plain field lists.
    for (const char* bad : {"X", "UPPER(K)", "K+", ""})
        EXPECT_THROW(DbfIndexOrder(t, bad, {}), EDbfError) << bad;
}

TEST_F(DbfTest, MdxTagList) {
    WriteFile(Path("x.dbf"), BuildDbf(3, 0, {{"K", 'C', 3, 0}}, {" abc"}));
    // Four pages of 512 bytes: the tag entries start at 544, on page 1, and the headers of the two
    // tags are pages 2 and 3.
    std::string mdx(2048, '\0');
    mdx[0] = 2;
    mdx[25] = 48;
    mdx[26] = 32;
    Put16(mdx, 28, 2);
    // Writes a tag in its two places: the 32-byte entry with page number, name and key format, and
    // the page it points to with the unique flag at 23 and the expression from 24.
    auto tag = [&](int i, uint32_t page, const char* name, uint8_t keyFormat, uint8_t unique,
                   const char* expr) {
        const size_t e = 544 + 32 * i;
        Put32(mdx, e, page);
        std::memcpy(mdx.data() + e + 4, name, std::strlen(name));
        mdx[e + 15] = static_cast<char>(keyFormat);
        mdx[page * 512 + 23] = static_cast<char>(unique);
        std::memcpy(mdx.data() + page * 512 + 24, expr, std::strlen(expr));
    };
    // The table has only the field K, so these expressions are listed as they stand and not
    // checked against its fields.
    tag(0, 2, "PARCIS", 0x10, 0x40, "PARCIS");
    tag(1, 3, "KLIC", 0x08, 0, "STR(KU,6)+PARCIS");
    WriteFile(Path("X.MDX"), mdx);
    const std::vector<TDbfIndexTag> tags = ReadMdxTags(Path("x.dbf"));
    ASSERT_EQ(tags.size(), 2u);
    EXPECT_EQ(tags[0].Tag, "PARCIS");
    EXPECT_EQ(tags[0].Expression, "PARCIS");
    EXPECT_TRUE(tags[0].Options.Unique);
    EXPECT_FALSE(tags[0].Options.Expression);
    EXPECT_EQ(tags[1].Expression, "STR(KU,6)+PARCIS");
    EXPECT_TRUE(tags[1].Options.Descending);
    EXPECT_TRUE(tags[1].Options.Expression);

    // Page 100 would start at byte 51200 of a 2048-byte file. One bad tag makes the whole list
    // fail, though the first is still intact.
    Put32(mdx, 544 + 32, 100); // a tag header beyond the file
    WriteFile(Path("X.MDX"), mdx);
    EXPECT_THROW(ReadMdxTags(Path("x.dbf")), EDbfError);
    std::filesystem::remove(Path("X.MDX"));
    // A table without an index file raises and does not give an empty list.
    EXPECT_THROW(ReadMdxTags(Path("x.dbf")), EDbfError);
}

TEST_F(DbfTest, TableToDataSet) {
    WriteFile(Path("p.dbf"), BuildDbf(3, 0, Parcels, ParcelRows));
    TDataSet ds;
    // The table is a temporary and gone after this statement, so the data set must hold its own
    // values.
    DbfToDataSet(TDbfTable(Path("p.dbf")), ds);
    ASSERT_TRUE(ds.Active());
    EXPECT_EQ(ds.RecordCount(), 2) << "the deleted record is left out";
    EXPECT_EQ(ds.Field(0), (TFieldDef{"PARCIS", TFieldType::ftInteger, 0}));
    EXPECT_EQ(ds.Field(1), (TFieldDef{"NAZEV", TFieldType::ftString, 6}));
    EXPECT_EQ(ds.Field(2).DataType, TFieldType::ftFloat);
    EXPECT_EQ(ds.Field(3).DataType, TFieldType::ftDate);
    EXPECT_EQ(ds.Field(4).DataType, TFieldType::ftBoolean);
    EXPECT_EQ(ds.FieldByName("nazev"), 1);
    // Row 1 of the data set is record 2 of the table, as the deleted record 1 leaves no gap.
    EXPECT_EQ(std::get<std::string>(ds.Value(1, 1)), "pole");
    // The impossible date of month 13 arrives as null, while the logical F below is a real false.
    EXPECT_TRUE(std::holds_alternative<std::monostate>(ds.Value(1, 3)));
    EXPECT_EQ(std::get<bool>(ds.Value(1, 4)), false);
}

TEST(DataSet, FieldsRecordsAndTypes) {
    TDataSet ds;
    ds.FieldDefs = {{"Name", TFieldType::ftString, 20}, {"Count", TFieldType::ftInteger, 0}};
    ds.CreateDataSet();
    EXPECT_EQ(ds.FindField("NAME"), 0);
    EXPECT_EQ(ds.FindField("none"), -1);
    EXPECT_THROW(ds.FieldByName("none"), EDataSetError);
    const int32_t r = ds.Append();
    ds.SetValue(r, 1, 5);
    // Values are not converted: text is refused for an integer field even if it reads as a number,
    // and the 5 set before stays.
    EXPECT_THROW(ds.SetValue(r, 1, std::string("5")), EDataSetError);
    EXPECT_THROW(ds.SetValue(r, 2, 5), EDataSetError);
    EXPECT_EQ(std::get<int32_t>(ds.Value(r, 1)), 5);
    EXPECT_TRUE(std::holds_alternative<std::monostate>(ds.Value(r, 0)));
    // Closing blocks access to the values but keeps the records; opening again shows the one that
    // was added.
    ds.Close();
    EXPECT_THROW(ds.Value(r, 1), EDataSetError);
    ds.Open();
    EXPECT_EQ(ds.RecordCount(), 1);

    // The definitions take effect only in CreateDataSet. "name" clashes with "Name", since field
    // names ignore case, and the two existing fields stay in force.
    ds.FieldDefs.push_back({"name", TFieldType::ftDate, 0});
    EXPECT_THROW(ds.CreateDataSet(), EDataSetError);
    EXPECT_EQ(ds.FieldCount(), 2) << "a refused definition changes nothing";
}

// Outside files.
std::string Shapefiles() {
    const std::string d = std::string(TARVO_TESTDATA) + "/pyshp-shapefiles/";
    // An empty result tells the callers to skip, so a missing folder is not a failure.
    return std::filesystem::exists(d) ? d : std::string();
}

TEST(DbfShapefiles, BlockGroups) {
    const std::string d = Shapefiles();
    if (d.empty())
        GTEST_SKIP() << "no outside test data";
    TDbfTable t(d + "blockgroups.dbf");
    EXPECT_EQ(t.RecordCount(), 663u);
    EXPECT_EQ(t.Header().LangDriver, 0x57);
    ASSERT_GE(t.FieldCount(), 3);
    EXPECT_EQ(t.Field(0).Name, "AREA");
    EXPECT_EQ(t.Field(1).Name, "BKG_KEY");
    EXPECT_EQ(t.Field(1).Type, 'C');
    const int32_t pop = t.FieldIndex("pop1990");
    ASSERT_GE(pop, 0);
    int64_t sum = 0;
    for (uint32_t r = 0; r < t.RecordCount(); ++r) {
        EXPECT_FALSE(t.Deleted(r));
        EXPECT_EQ(t.AsString(r, 1).size(), 12u);
        sum += t.AsInteger(r, pop);
    }
    EXPECT_GT(sum, 0);
    const std::vector<uint32_t> order = DbfIndexOrder(t, "BKG_KEY", {.Unique = true});
    // Unique drops repeated keys, so 663 entries for 663 records show that no key occurs twice,
    // and the strict comparison below can hold.
    EXPECT_EQ(order.size(), 663u);
    for (size_t i = 1; i < order.size(); ++i)
        EXPECT_LT(t.AsString(order[i - 1], 1), t.AsString(order[i], 1));
}

TEST(DbfShapefiles, TooLongAndLatin1) {
    const std::string d = Shapefiles();
    if (d.empty())
        GTEST_SKIP() << "no outside test data";
    // Bytes beyond the records are accepted here too; the count from the header decides.
    TDbfTable longer(d + "corrupt_too_long.dbf");
    EXPECT_EQ(longer.RecordCount(), 10u);
    for (uint32_t r = 0; r < longer.RecordCount(); ++r)
        EXPECT_EQ(longer.AsString(r, 0), "value");

    TDbfTable latin(d + "latin1.dbf");
    EXPECT_EQ(latin.CodePage(), 0);
    // The table names no code page, so the codec is set by hand. It is static and therefore
    // outlives the table.
    static TLatin1Codec latin1;
    latin.SetCodec(latin1);
    EXPECT_EQ(latin.AsString(0, latin.FieldIndex("NAME")), "\u00D1and\u00FA");
    EXPECT_EQ(latin.AsInteger(0, 0), 2);
}

} // namespace
