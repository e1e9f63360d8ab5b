/*
 * Checks the dBASE helpers on small tables built in a folder of the test's own. A test writes its
 * input through platform::TDbfWriter or as raw bytes, calls a helper, then reads the result back
 * through platform::TDbfTable or compares the bytes and the folder listing. Offsets in the
 * expected bytes are those of the dBASE header and its 32-byte field descriptors. The sorting
 * tests also use a separate temporary folder and the process-wide codec finder, which is cleared
 * after each of them.
 */
#include "foundation/DbfUtil.h"

#include "foundation/DMemRec.h"
#include "foundation/DSysUtil_Files.h"
#include "StreamTestFiles.h"
#include "TestFolders.h"

#include "platform/Dbf.h"
#include "platform/Stream.h"

#include <gtest/gtest.h>

#include <cstring>
#include <ctime>
#include <filesystem>
#include <sys/stat.h>

using namespace tarvo;
using tarvo::test::TTempDirGuard;
using tarvo::test::TTestDir;

namespace {

namespace fs = std::filesystem;

// The three date bytes of a table header: year within the century, month from 1, day, all in local
// time. For 5 March 2024 tm_year is 124 and tm_mon is 2, which gives 24, 3, 5.
std::string Today3() {
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    return {static_cast<char>(tm.tm_year % 100), static_cast<char>(tm.tm_mon + 1),
            static_cast<char>(tm.tm_mday)};
}

// Low byte first: 161 becomes A1 00 and 1024 becomes 00 04.
std::string Le16(uint16_t v) {
    return {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)};
}

// A descriptor as dBASE stores it.
std::string Desc(const std::string& name, char type, uint16_t address, uint8_t len, uint8_t dec) {
    // The name starts at byte 0 and is padded with zeros, the type is at 11, the address at 12,
    // the length at 16 and the decimals at 17. Names must have at most 10 characters, or the
    // terminating zero or the type would be lost.
    std::string d(32, '\0');
    std::memcpy(d.data(), name.data(), name.size());
    d[11] = type;
    d.replace(12, 2, Le16(address));
    d[16] = static_cast<char>(len);
    d[17] = static_cast<char>(dec);
    return d;
}

// Bare names, sorted because the iterator promises no order, so a whole folder can be compared
// with a list.
std::vector<std::string> Files(const std::string& dir) {
    std::vector<std::string> v;
    for (auto& e : fs::directory_iterator(dir))
        v.push_back(e.path().filename().string());
    std::sort(v.begin(), v.end());
    return v;
}

// A table with records, written by the dBASE layer.
void WriteTable(const std::string& file, const std::vector<platform::TDbfField>& fields,
                const std::vector<std::vector<std::string>>& rows, uint8_t ld = 0) {
    platform::TDbfWriter w(fields, ld);
    for (const auto& row : rows) {
        w.Append();
        // The loop follows the row, not the field list, so a row must not have more cells than the
        // table has fields; cells it lacks are simply not set.
        for (size_t i = 0; i < row.size(); ++i)
            w.SetString(static_cast<int32_t>(i), row[i]);
    }
    w.SaveToFile(file);
}

// GoogleTest builds a new fixture for each test, so files of one test are not seen by the next.
class DbfUtilTest : public ::testing::Test {
protected:
    TTestDir dir;
    std::string Path(const std::string& n) const { return dir.Path + "/" + n; }
};

TEST_F(DbfUtilTest, SaveAsDbfMatchesTheByteFixture) {
    TXbaseStruct x;
    // A given length is kept and a length of 0 takes the default of the type: 15 for C, 10 for M
    // and N. The lower-case type 'c' is stored as 'C', but the name "nazev" keeps its case.
    x.AddPol("PARCIS", 'N', 0, 5);
    x.AddPol("nazev", 'c', 0, 0);
    x.AddPol("POZN", 'M', 0, 0);
    x.AddPol("VYMERA", 'N', 2, 0);
    // The extension passed in is replaced: "fixture.xyz" produces fixture.dbf and, because of the
    // memo field, fixture.dbt.
    x.SaveAsDbf(Path("fixture.xyz"), 0x64);

    std::string header(32, '\0');
    // Version byte 139 goes with a memo field; a table without one has 3.
    header[0] = static_cast<char>(139);
    header.replace(1, 3, Today3());
    // The header length is 32 bytes, four descriptors of 32 and one terminator, 161 together. The
    // record length is 41: one byte for the deletion mark and 5 + 15 + 10 + 10 for the fields.
    header.replace(8, 2, Le16(32 * 4 + 33));
    header.replace(10, 2, Le16(1 + 5 + 15 + 10 + 10));
    header[29] = 0x64;
    // Addresses add up the lengths before a field without the deletion mark: 0, 5, 20, 30. After
    // the last descriptor come the terminator 0D and, as there are no records, the end mark 1A.
    const std::string expected = header + Desc("PARCIS", 'N', 0, 5, 0) + Desc("nazev", 'C', 5, 15, 0) +
                                 Desc("POZN", 'M', 20, 10, 0) + Desc("VYMERA", 'N', 30, 10, 2) + "\x0D\x1A";
    EXPECT_EQ(TTestDir::Read(Path("fixture.dbf")), expected);

    std::string dbt(1024, '\0');
    dbt[0] = 1;
    // The memo file carries the table's name in capitals and without an extension.
    dbt.replace(8, 7, "FIXTURE");
    dbt[18] = 2;
    dbt[19] = 1;
    dbt.replace(20, 2, Le16(1024));
    EXPECT_EQ(TTestDir::Read(Path("fixture.dbt")), dbt);
    EXPECT_TRUE(x.JeMemo);

    // The written table reads back: no records, the fields, the language driver.
    const platform::TDbfTable t(Path("fixture.dbf"));
    EXPECT_EQ(t.RecordCount(), 0u);
    EXPECT_EQ(t.Field(3).Decimals, 2);
    EXPECT_EQ(t.CodePage(), 852);
}

TEST_F(DbfUtilTest, StructureWithoutMemoAndItsLayout) {
    TXbaseStruct x;
    // AddPolA takes catalogue columns, whose names and lengths it supplies itself: mp_Bonita
    // becomes BPEJKOD. With lengths 6, 5 and 5 the third field starts at 6 + 5 = 11.
    x.AddPolA({mp_KATUZE, mp_PARCIS, mp_Bonita});
    ASSERT_EQ(x.Count(), 3);
    EXPECT_EQ(x.GetFieldName(2), "BPEJKOD");
    EXPECT_EQ(x.GetFieldType(2), 'C');
    EXPECT_EQ(x.GetAddress(2), 11);
    EXPECT_EQ(x.Header.RecordLen, 1 + 6 + 5 + 5);
    EXPECT_EQ(x.Header.HeaderLen, 32 * 3 + 33);
    EXPECT_EQ(x.NumFields, 3);
    // A memo or index file left from an earlier table of the same name would not fit the new one.
    // Saving removes both, and S.MDX shows that letter case does not matter.
    dir.Write("s.dbt", "stale");
    dir.Write("S.MDX", "stale");
    x.SaveAsDbf(Path("s"), 0);
    EXPECT_EQ(Files(dir.Path), (std::vector<std::string>{"s.dbf"}));
    EXPECT_EQ(static_cast<uint8_t>(TTestDir::Read(Path("s.dbf"))[0]), 3);

    // Names are cut to 10 characters and a type letter outside the known ones is accepted, in
    // capitals.
    x.AddPol("A_VERY_LONG_NAME", 'x', 0, 4);
    EXPECT_EQ(x.GetFieldName(3), "A_VERY_LON");
    EXPECT_EQ(x.GetFieldType(3), 'X');
    // The descriptor has a single byte for the length, so 300 is refused when the field is added.
    EXPECT_THROW(x.AddPol("BIG", 'C', 0, 300), platform::EDbfError);
    // F has no default length. The field is accepted here with length 0 and refused only on
    // saving, before a file is created.
    x.AddPol("NOLEN", 'F', 0, 0);
    EXPECT_THROW(x.SaveAsDbf(Path("bad"), 0), platform::EDbfError) << "a field of length 0";
    EXPECT_FALSE(fs::exists(Path("bad.dbf")));
}

TEST_F(DbfUtilTest, GettersAndIndexOf) {
    TXbaseStruct x;
    x.AddPol("PARCIS", 'N', 0, 0);
    x.AddPol("KU", 'N', 0, 6);
    x.AddPol("parcis", 'C', 0, 3);
    EXPECT_EQ(x.IndexOf("parcis"), 2) << "the last of equal names";
    EXPECT_EQ(x.IndexOf("Ku"), 1);
    EXPECT_EQ(x.IndexOf("none"), -1);
    EXPECT_EQ(x.GetFieldLength(0), 10);
    x.SetPomInd(1, 7);
    x.SetPomStr(1, "text");
    EXPECT_EQ(x.GetPomInd(1), 7);
    EXPECT_EQ(x.GetPomStr(1), "text");
    // -1 and 3 lie just outside the valid indexes 0 to 2. Getters answer with an empty value and
    // setters do nothing; neither throws.
    for (const int32_t bad : {-1, 3}) {
        EXPECT_EQ(x.GetFieldName(bad), "");
        EXPECT_EQ(x.GetFieldType(bad), ' ');
        EXPECT_EQ(x.GetAddress(bad), 0);
        EXPECT_EQ(x.GetFieldLength(bad), 0);
        EXPECT_EQ(x.GetDecimals(bad), 0);
        EXPECT_EQ(x.GetFldItem(bad), nullptr);
        EXPECT_EQ(x.GetFieldDesc(bad).FieldLength, 0);
        x.SetPomInd(bad, 1);
        x.SetPomStr(bad, "x");
        EXPECT_EQ(x.GetPomInd(bad), 0);
        EXPECT_EQ(x.GetPomStr(bad), "");
    }
    // Clear also resets the header: the version goes back to 3 and the date is set to today.
    x.Clear();
    EXPECT_EQ(x.Count(), 0);
    EXPECT_EQ(x.Header.VersionNumber, 3);
    EXPECT_EQ(x.Header.mm, static_cast<uint8_t>(Today3()[1]));
}

TEST_F(DbfUtilTest, LoadFromCrtDefaultsAndSections) {
    // The section name matches despite its spaces and lower case, and a tab separates as well as a
    // space. "BAD C x 0" is dropped because its length is no number, and AFTER is not read because
    // it follows [MDX], so four fields remain.
    dir.Write("d.crt", "# structure\r\n; comment\r\n[ table ]\r\nname n 0 0\r\nNAME2\tC 0 0\r\n"
                       "DATUM D 0 0\r\nPOZN M 0 0\r\nBAD C x 0\r\n\r\n[MDX]\r\nAFTER C 5 0\r\n");
    TXbaseStruct x;
    ASSERT_TRUE(x.LoadFromCRT(Path("d.crt")));
    struct Case {
        const char* name;
        char type;
        int32_t length;
    };
    const Case cases[] = {{"NAME", 'N', 10}, {"NAME2", 'C', 15}, {"DATUM", 'D', 8}, {"POZN", 'M', 10}};
    ASSERT_EQ(x.Count(), 4);
    for (int32_t i = 0; i < 4; ++i) {
        EXPECT_EQ(x.GetFieldName(i), cases[i].name);
        EXPECT_EQ(x.GetFieldType(i), cases[i].type);
        EXPECT_EQ(x.GetFieldLength(i), cases[i].length);
    }
    EXPECT_TRUE(x.JeMemo);
    EXPECT_EQ(x.Header.VersionNumber, 139);
    EXPECT_EQ(x.Header.RecordLen, 1 + 10 + 15 + 8 + 10);
    EXPECT_EQ(x.Header.HeaderLen, 32 * 4 + 33);
    // A missing file throws here; the return value does not report it.
    EXPECT_THROW(x.LoadFromCRT(Path("missing.crt")), platform::EFOpenError);
}

TEST_F(DbfUtilTest, LoadFromDbfAndTheKnownColumns) {
    WriteTable(
        Path("n.dbf"),
        {{"KMENOVE_CI", 'N', 5, 0}, {"PODDELENI_", 'N', 3, 0}, {"PARSKUP", 'N', 1, 0}, {"POZN", 'M', 10, 0}},
        {{"12", "1", "2", "note"}});
    TXbaseStruct x;
    ASSERT_TRUE(x.LoadFromDbf(Path("n.dbf")));
    EXPECT_EQ(x.Count(), 4);
    // PODDELENI_ would start at 5 if the lengths were added up as AddPol does.
    EXPECT_EQ(x.GetAddress(1), 0) << "addresses are not taken from the file";
    EXPECT_TRUE(x.JeMemo);
    TMapJmDbPolObj map;
    EXPECT_TRUE(x.TestPolozekNyspa(map));
    // iPol holds the position of the field in the table, iMap the index of the matched name in the
    // catalogue. KMENOVE_CI is thus field 0 and still counts as mp_PARCIS.
    EXPECT_EQ(map.iPol[mp_PARCIS], 0);
    EXPECT_EQ(map.iPol[mp_PARPOD], 1);
    EXPECT_EQ(map.iPol[mp_PARSKU9], 2);
    EXPECT_EQ(map.iMap[mp_PARCIS], DbFieldIndex("KMENOVE_CI"));
    EXPECT_EQ(map.names, (std::vector<std::string>{"KMENOVE_CI", "PODDELENI_", "PARSKUP", "POZN"}));
    EXPECT_TRUE(TestPolozekDbf(map, Path("n.dbf")));

    struct Case {
        std::vector<std::string> names;
        bool parcelKey;
    };
    // The answer depends on the whole set of columns. ZDP, PARCIS and PARPOD are not enough until
    // SK12 joins them. KMENOVE_CISLO_PAR is found although AddPol shortens it to KMENOVE_CI.
    const Case cases[] = {
        {{"ZDP", "SK12", "PARCIS", "PARPOD"}, true},
        {{"ZDP", "PARCIS", "PARPOD"}, false},
        {{"PARKOD", "PARCIS"}, false},
        {{"PARKOD", "KMENOVE_CISLO_PAR", "PARLOM"}, true},
        {{"X", "Y"}, false},
    };
    for (const Case& c : cases) {
        TXbaseStruct s;
        for (const auto& n : c.names)
            s.AddPol(n, 'N', 0, 5);
        // The same map serves all the cases, so a match from the complete first set must not help
        // the incomplete second one.
        EXPECT_EQ(s.TestPolozekNyspa(map), c.parcelKey) << c.names.front() << " " << c.names.size();
    }
    EXPECT_THROW(x.LoadFromDbf(Path("missing.dbf")), platform::EDbfError);
}

TEST_F(DbfUtilTest, LoadFromDbfReadsTheIndexTags) {
    WriteTable(Path("i.dbf"), {{"PARCIS", 'N', 5, 0}}, {{"1"}});
    std::string bytes = TTestDir::Read(Path("i.dbf"));
    // Byte 28 of the header says that an index file belongs to the table. It is set by hand
    // because WriteTable makes no index.
    bytes[28] = 1;
    dir.Write("i.dbf", bytes);
    // Three pages of 512 bytes. The tag entry at 544 points to page 2, so the tag's header starts
    // at 2 * 512 = 1024, with its key expression 24 bytes further on.
    std::string mdx(1536, '\0');
    mdx[25] = 48;
    mdx[26] = 32;
    mdx[28] = 1;
    mdx[544] = 2; // the tag header in page 2
    std::memcpy(mdx.data() + 548, "PARCIS", 6);
    mdx[544 + 15] = 0x10;
    mdx[1024 + 23] = 0x40;
    std::memcpy(mdx.data() + 1024 + 24, "PARCIS", 6);
    // The index file is found although its name differs in case from i.dbf.
    dir.Write("I.MDX", mdx);

    TXbaseStruct x;
    ASSERT_TRUE(x.LoadFromDbf(Path("i.dbf")));
    ASSERT_EQ(x.mdxdef->Count(), 1);
    EXPECT_EQ(x.MdxDef(0).Tag(), "PARCIS");
    EXPECT_EQ(x.MdxDef(0).Expr(), "PARCIS");
    EXPECT_EQ(x.MdxDef(0).opt, IndexOptionBit(ixUnique));
    // An index past the last definition gives an empty one.
    EXPECT_EQ(x.MdxDef(1).Tag(), "");
    EXPECT_EQ(x.Mdx(), 1);

    // The source has byte 28 set, but the copy comes without an index file, so the flag must be
    // cleared in it.
    EXPECT_TRUE(KopirujDbfPrazdnou(Path("copy.dbf"), Path("i.dbf")));
    EXPECT_EQ(TTestDir::Read(Path("copy.dbf"))[28], 0) << "no index is written";
    EXPECT_FALSE(fs::exists(Path("copy.mdx")));
}

TEST(DbfUtil, IndexDefinitionsReadNoFurtherThanTheirArrays) {
    TDb4MdxDefRec def;
    def.SetTag("PARCIS");
    // The first byte of tag holds the length of the text. Taken as it is, 200 would run past the
    // 11 characters that follow it; Tag() stops at the end of the array.
    def.tag[0] = 200; // a damaged length byte
    std::memset(def.tag + 1, 'T', sizeof def.tag - 1);
    EXPECT_EQ(def.Tag(), std::string(11, 'T'));
    def.SetExpr("A+B");
    EXPECT_EQ(def.Expr(), "A+B");
}

TEST_F(DbfUtilTest, ClearMdxFlag) {
    WriteTable(Path("f.dbf"), {{"A", 'C', 2, 0}}, {{"x"}});
    std::string bytes = TTestDir::Read(Path("f.dbf"));
    bytes[28] = 1;
    dir.Write("f.dbf", bytes);
    EXPECT_TRUE(DbfClearMdxFlag(Path("f.dbf")));
    // Nothing but byte 28 may change, not even the date in the header.
    bytes[28] = 0;
    EXPECT_EQ(TTestDir::Read(Path("f.dbf")), bytes);

    bytes[28] = 1;
    dir.Write("f.dbf", bytes);
    ::chmod(Path("f.dbf").c_str(), 0444);
    EXPECT_FALSE(DbfClearMdxFlag(Path("f.dbf"))) << "a read-only table";
    EXPECT_EQ(test::ModeOf(Path("f.dbf")), 0444u) << "its attribute is left alone";
    EXPECT_EQ(TTestDir::Read(Path("f.dbf"))[28], 1);
    EXPECT_FALSE(DbfClearMdxFlag(Path("missing.dbf")));
    // Three bytes do not reach as far as byte 28.
    dir.Write("short.dbf", "abc");
    EXPECT_FALSE(DbfClearMdxFlag(Path("short.dbf")));

    // Unlike DbfClearMdxFlag, this call adds the write permission itself and then clears the flag
    // too.
    EXPECT_TRUE(DbfJeZapisovatelny(Path("f.dbf"))) << "the read-only table made writable first";
    EXPECT_EQ(test::ModeOf(Path("f.dbf")) & 0200u, 0200u);
    EXPECT_EQ(TTestDir::Read(Path("f.dbf"))[28], 0);
    EXPECT_FALSE(DbfJeZapisovatelny(Path("missing.dbf")));
}

TEST_F(DbfUtilTest, CopiesWithAndWithoutRecords) {
    WriteTable(Path("src.dbf"), {{"A", 'C', 3, 0}, {"M", 'M', 10, 0}},
               {{"abc", "memo one"}, {"de", "memo two"}}, 0x1F);
    // The old index must go with the table it described, even under another letter case.
    dir.Write("dst.MDX", "stale");

    ASSERT_TRUE(KopirujDbfStrukturu(Path("dst.dbf"), Path("src.dbf"), true));
    const platform::TDbfTable full(Path("dst.dbf"));
    EXPECT_EQ(full.RecordCount(), 2u);
    // Record 1, field 1: the memo text is copied together with the record that refers to it.
    EXPECT_EQ(full.AsString(1, 1), "memo two");
    EXPECT_EQ(full.Header().LangDriver, 0x1F);
    EXPECT_FALSE(fs::exists(Path("dst.MDX")));

    ASSERT_TRUE(KopirujDbfStrukturu(Path("empty.dbf"), Path("src.dbf"), false));
    const std::string src = TTestDir::Read(Path("src.dbf"));
    const std::string empty = TTestDir::Read(Path("empty.dbf"));
    const platform::TDbfTable e(Path("empty.dbf"));
    EXPECT_EQ(e.RecordCount(), 0u);
    // An empty table ends right after its header with the single end mark.
    EXPECT_EQ(empty.size(), e.Header().HeaderLen + 1u);
    // The first 8 bytes are left out: they hold the version, the date and the record count, and
    // the count differs between the two tables.
    EXPECT_EQ(empty.substr(8), src.substr(8, e.Header().HeaderLen - 8) + "\x1A")
        << "descriptors kept, records gone";
    // The memo file of an empty copy is just its 1024-byte header.
    EXPECT_EQ(TTestDir::Read(Path("empty.dbt")).size(), 1024u);

    ASSERT_TRUE(KopirujDbfPrazdnou(Path("pr.dbf"), Path("src.dbf")));
    EXPECT_EQ(platform::TDbfTable(Path("pr.dbf")).FieldCount(), 2);
    EXPECT_FALSE(KopirujDbfStrukturu(Path("x.dbf"), Path("missing.dbf"), true));
    EXPECT_FALSE(KopirujDbfPrazdnou(Path("x.dbf"), Path("missing.dbf")));
    // 40 bytes hold the complete header but only 8 bytes of the first descriptor.
    dir.Write("broken.dbf", src.substr(0, 40));
    EXPECT_FALSE(KopirujDbfStrukturu(Path("x.dbf"), Path("broken.dbf"), false));
    // None of the three failed copies may leave a target behind.
    EXPECT_FALSE(fs::exists(Path("x.dbf")));
}

TEST_F(DbfUtilTest, TableAndIndexesFromSettings) {
    // Blank lines do not end a section, and the text after "=" is no part of the definition. The
    // [Mdx] section is empty, so the index lines come from [Index].
    dir.Write("def.ini", "[Table]\r\nPARCIS N 0 0 = Parcel number\r\nNAZEV C 20 0=Name\r\n\r\nKU N 6 0\r\n"
                         "[Mdx]\r\n\r\n[Index]\r\nIPAR;PARCIS;Unique,descending\r\nIKEY;KU+PARCIS;\r\n");
    ASSERT_TRUE(VytvorMdxZIni(Path("def.ini"), Path("t.dbf")));
    const platform::TDbfTable t(Path("t.dbf"));
    ASSERT_EQ(t.FieldCount(), 3);
    EXPECT_EQ(t.Field(0).Length, 10);
    EXPECT_EQ(t.Header().LangDriver, LangDriverCz852);

    std::string texts;
    // "x" and "# c" define no field and are skipped. The descriptions come back in texts as
    // name=text pairs joined by semicolons.
    ASSERT_TRUE(VytvorDbfZSeznamu(
        Path("u.dbf"), {"PARCIS N 0 0 = Parcel number", "x", "NAZEV C 0 0=Name", "# c"}, 0xC8, texts));
    EXPECT_EQ(texts, "PARCIS=Parcel number;NAZEV=Name");
    EXPECT_EQ(platform::TDbfTable(Path("u.dbf")).Field(1).Length, 15);
    // A list without a single field fails and creates no file.
    EXPECT_FALSE(VytvorDbfZSeznamu(Path("v.dbf"), {"# nothing"}, 0, texts));
    EXPECT_FALSE(fs::exists(Path("v.dbf")));

    // An index line is tag;expression;options. Options are separated by commas, ignore letter case
    // and may be empty.
    const std::vector<TDb4MdxDefRec> defs =
        VytvorMdx(Path("t.dbf"), {"IPAR;PARCIS;Unique,descending", "IKEY;KU+PARCIS;"});
    ASSERT_EQ(defs.size(), 2u);
    EXPECT_EQ(defs[0].opt, IndexOptionBit(ixUnique) | IndexOptionBit(ixDescending));
    EXPECT_EQ(defs[1].Expr(), "KU+PARCIS");
    // An expression with an unknown column throws here, while VytvorMdxZIni reports the same
    // mistake by returning false.
    EXPECT_THROW(VytvorMdx(Path("t.dbf"), {"BAD;NOFIELD;"}), platform::EDbfError);

    dir.Write("bad.ini", "[Table]\r\nA C 5 0\r\n[Mdx]\r\nT;MISSING;\r\n");
    EXPECT_FALSE(VytvorMdxZIni(Path("bad.ini"), Path("b.dbf")));
    dir.Write("plain.ini", "[table]\r\nA C 5 0\r\n");
    EXPECT_TRUE(VytvorMdxZIni(Path("plain.ini"), Path("p.dbf"))) << "no index lines";
    EXPECT_FALSE(VytvorMdxZIni(Path("missing.ini"), Path("m.dbf")));
}

TEST_F(DbfUtilTest, ClientDataSetDefinitions) {
    platform::TDataSet ds;
    // The type depends on length and decimals: N with 5 digits and no decimals is an integer, with
    // 6 digits or with decimals a float. Names are trimmed and put in capitals, and only strings
    // keep their length. The memo line and the one with length "x" add no field, which leaves
    // seven.
    NactiDefClientDataSet(ds,
                          {"name;C;20;0", "; comment", "", "count;N;5;0=ignored text", "area;N;6;0",
                           "price;N;4;2", "when;D;8;0", "ok;L;1;0", "memo;M;10;0", "bad;C;x;0",
                           "\tnote ; c ; 3 ; 0"},
                          ';');
    ASSERT_TRUE(ds.Active());
    using FT = platform::TFieldType;
    const std::vector<platform::TFieldDef> expected = {
        {"NAME", FT::ftString, 20}, {"COUNT", FT::ftInteger, 0}, {"AREA", FT::ftFloat, 0},
        {"PRICE", FT::ftFloat, 0},  {"WHEN", FT::ftDate, 0},     {"OK", FT::ftBoolean, 0},
        {"NOTE", FT::ftString, 3},
    };
    ASSERT_EQ(ds.FieldCount(), static_cast<int32_t>(expected.size()));
    for (int32_t i = 0; i < ds.FieldCount(); ++i)
        EXPECT_EQ(ds.Field(i), expected[static_cast<size_t>(i)]) << i;

    NactiDefClientDataSet(ds, {}, ';');
    EXPECT_TRUE(ds.Active()) << "an empty list changes nothing";
    // A list that has lines but no field closes the data set, unlike the empty list before it.
    NactiDefClientDataSet(ds, {"# none"}, ';');
    EXPECT_FALSE(ds.Active());
    // With a space as the separator, several in a row count as one.
    NactiDefClientDataSet(ds, {"A C 5 0", "B  N  8  2"}, ' ');
    EXPECT_EQ(ds.FieldCount(), 2);
}

TEST_F(DbfUtilTest, CandidateNamesOfDataSets) {
    // The fields are all integers because the matching goes by name alone.
    auto make = [](const std::vector<std::string>& names) {
        platform::TDataSet ds;
        for (const auto& n : names)
            ds.FieldDefs.push_back({n, platform::TFieldType::ftInteger, 0});
        ds.CreateDataSet();
        return ds;
    };
    struct Case {
        std::vector<std::string> fields;
        TMapJmDbPar column;
        const char* found; // catalogue name, nullptr for none
        int32_t field;
    };
    // The order of the candidates decides, not the order of the fields: KATUZE at position 2 wins
    // over katuze_kod at 1, and KOD wins over ID. The names are matched without regard to case.
    const Case cases[] = {
        {{"A", "katuze_kod", "KATUZE"}, mp_KATUZE, "KATUZE", 2},
        {{"KATUZE_KOD"}, mp_KATUZE, "KATUZE_KOD", 0},
        {{"ZDPAZE_KOD", "ZDP"}, mp_ZDPAZE, "ZDP", 1},
        {{"ID", "KOD"}, mp_Mslink, "KOD", 1},
        {{"Y", "DEFY"}, mp_DEFY, "DEFY", 1},
        {{"SOURADNICE_X"}, mp_DEFX, "SOURADNICE_X", 0},
        {{"XYZ"}, mp_KATUZE, nullptr, -1},
        {{"KATUZE"}, mp_UNDEF, nullptr, -1},
    };
    for (const Case& c : cases) {
        // 99 is no possible result, so the -1 for a missing column must have been written by the
        // call.
        int32_t field = 99;
        const int32_t n = TypKatuzePolozek(make(c.fields), c.column, field);
        EXPECT_EQ(n, c.found ? DbFieldIndex(c.found) : -1) << c.fields.front();
        EXPECT_EQ(field, c.field) << c.fields.front();
    }

    TMapJmDbPolObj map;
    // A named data set is needed here, as map.ftab keeps its address; a temporary would be gone
    // after the call.
    const platform::TDataSet ds = make({"ZDP", "ZDPAZE_KOD", "KOD", "ID", "X", "DEFX", "VYSKA"});
    TestPolozekDataSet(ds, map);
    EXPECT_EQ(map.ftab, &ds);
    EXPECT_EQ(map.names.size(), 7u);
    // The preference differs from TypKatuzePolozek, which took ZDP before ZDPAZE_KOD and KOD
    // before ID.
    EXPECT_EQ(map.iPol[mp_ZDPAZE], 1) << "ZDPAZE_KOD first";
    EXPECT_EQ(map.iPol[mp_Mslink], 3) << "ID before KOD";
    EXPECT_EQ(map.iPol[mp_XY_X], 4);
    EXPECT_EQ(map.iPol[mp_DEFX], 5) << "DEFX only";
    EXPECT_EQ(map.iMap[mp_Z], DbFieldIndex("VYSKA"));
    EXPECT_FALSE(map.pset[mp_DEFY]);
    EXPECT_FALSE(map.pset[mp_XY_Y]);
    // Five of the seven fields are matched: ZDPAZE_KOD, ID, X, DEFX and VYSKA. ZDP and KOD lose to
    // the name preferred for the same column.
    EXPECT_EQ(map.pset.count(), 5u);

    const platform::TDataSet xy = make({"Y", "DEFY"});
    TestPolozekDataSet(xy, map);
    EXPECT_EQ(map.iPol[mp_XY_Y], 0);
    EXPECT_EQ(map.iPol[mp_DEFY], 1);
}

TEST(DbfUtil, AdoDataSources) {
    struct Case {
        const char* file;
        TAdoDataSource source;
    };
    // Text and dBASE files are opened through their folder, with its closing separator, and other
    // files through the full path. The extension is looked for in the last part only: the dot in
    // "/home/u.x/work" is none, and neither the semicolon nor the equals sign in a folder name
    // splits it.
    const Case cases[] = {
        {"C:\\data\\list.csv", {4, "C:\\data\\", TAdoExtProps::Text}},
        {"C:\\data\\Parc.DBF", {2, "C:\\data\\", TAdoExtProps::DBase5}},
        {"/home/u/a.b;c=d/parc.dbf", {2, "/home/u/a.b;c=d/", TAdoExtProps::DBase5}},
        {"/home/u/work.mdb", {3, "/home/u/work.mdb", TAdoExtProps::None}},
        {"/home/u/work.sqlite", {3, "/home/u/work.sqlite", TAdoExtProps::None}},
        {"/home/u.x/work", {3, "/home/u.x/work", TAdoExtProps::None}},
        {"list.txt", {4, "", TAdoExtProps::Text}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AdoConnectionString(c.file), c.source) << c.file;
}

class SetridDbfTest : public DbfUtilTest {
protected:
    TTempDirGuard temp;
    // The codec finder outlives a test, so one bound here would change how later tests read their
    // tables.
    void TearDown() override { platform::SetDbfCodecFinder({}); }
};

TEST_F(SetridDbfTest, SortsAndLeavesNoWorkFile) {
    // Must come before WriteTable, so that the accented names are stored in the code page of
    // driver 0xC8.
    BindDbfCodePages();
    WriteTable(Path("s.dbf"), {{"NAZEV", 'C', 8, 0}, {"CIS", 'N', 4, 0}, {"POZN", 'M', 10, 0}},
               {{"Čáslav", "2", "memo a"}, {"Brno", "9", ""}, {"Cheb", "1", "memo c"}}, 0xC8);
    ::chmod(Path("s.dbf").c_str(), 0640);
    ASSERT_TRUE(SetridDbf(Path("s.dbf"), "NAZEV"));
    {
        // The inner block closes the table before the file is sorted again.
        const platform::TDbfTable t(Path("s.dbf"));
        ASSERT_EQ(t.RecordCount(), 3u);
        EXPECT_EQ(t.AsString(0, 0), "Brno");
        EXPECT_EQ(t.AsString(1, 0), "Čáslav") << "Czech order: č after c, ch after h";
        EXPECT_EQ(t.AsString(2, 0), "Cheb");
        // Each memo has to move with its record: "memo a" was in the first record and is now in
        // the second.
        EXPECT_EQ(t.AsString(1, 2), "memo a");
        EXPECT_EQ(t.AsString(2, 2), "memo c");
        EXPECT_EQ(t.Header().LangDriver, 0xC8);
    }
    // Sorting must keep the permissions of the table.
    EXPECT_EQ(test::ModeOf(Path("s.dbf")), 0640u);
    ASSERT_TRUE(SetridDbf(Path("s.dbf"), "CIS"));
    EXPECT_EQ(platform::TDbfTable(Path("s.dbf")).AsString(0, 0), "Cheb");
    EXPECT_EQ(Files(dir.Path), (std::vector<std::string>{"s.dbf", "s.dbt"}));
    EXPECT_TRUE(Files(FilesCtx().TempDir).empty()) << "no work file left";

    // An unknown column throws, a missing table only returns false.
    EXPECT_THROW(SetridDbf(Path("s.dbf"), "NOFIELD"), platform::EDbfError);
    EXPECT_FALSE(SetridDbf(Path("missing.dbf"), "CIS"));
}

TEST_F(SetridDbfTest, DeletedRecordsAreLeftOut) {
    platform::TDbfWriter w({{"K", 'N', 3, 0}}, 0);
    for (const int k : {3, 1, 2}) {
        w.Append();
        // The keys are written as 3, 1, 2 with 1 marked as deleted, so the sorted file holds 2 and
        // 3 and its record count drops to two.
        w.SetInteger(0, k);
        w.SetDeleted(k == 1);
    }
    w.SaveToFile(Path("d.dbf"));
    ASSERT_TRUE(SetridDbf(Path("d.dbf"), "K"));
    const platform::TDbfTable t(Path("d.dbf"));
    ASSERT_EQ(t.RecordCount(), 2u);
    EXPECT_EQ(t.AsInteger(0, 0), 2);
    EXPECT_EQ(t.AsInteger(1, 0), 3);
}

TEST_F(SetridDbfTest, TableReferences) {
    TDbfTableRef ref{dir.Path, "old", "IDX", {{"A", 'C', 1, 0}}, {TDb4MdxDefRec()}, true};
    dir.Write("old.dbf", "x");
    dir.Write("OLD.DBT", "x");
    dir.Write("old.mdx", "x");
    dir.Write("other.dbf", "x");
    // Opening a new table first deletes the files of the one the reference named, in any letter
    // case, and spares other.dbf. The reference then points to a new file in the temporary folder,
    // named by the prefix and a five-digit number, and its old definitions are emptied.
    OtevriDbfTabulku(ref, "Imp");
    EXPECT_EQ(Files(dir.Path), (std::vector<std::string>{"other.dbf"}));
    EXPECT_EQ(ref.DatabaseName, FilesCtx().TempDir);
    EXPECT_EQ(ref.TableName, "Imp00001.dbf");
    EXPECT_TRUE(fs::exists(ref.FileName()));
    EXPECT_TRUE(ref.IndexName.empty() && ref.FieldDefs.empty() && ref.IndexDefs.empty());
    SmazDbfTabulku(ref);
    EXPECT_FALSE(fs::exists(ref.FileName()));
    ref = TDbfTableRef();
    ref.DatabaseName = "/a";
    // ".dbf" is added only when the name does not end with it already, in either case.
    ref.TableName = "b";
    EXPECT_EQ(ref.FileName(), "/a/b.dbf");
    ref.TableName = "b.DBF";
    EXPECT_EQ(ref.FileName(), "/a/b.DBF");
}

} // namespace

TEST(DbfUtil, DbfDoMdbSortsTheTableInPlaceByItsColumns) {
    TTestDir dir;
    const std::string f = dir.Path + "/t.dbf";
    platform::TDbfWriter w({{"KOD", 'C', 5}, {"N", 'N', 5}, {"ID", 'N', 3}}, 0x65);
    // ID numbers the rows as written, which makes the order of equal rows visible: rows 2 and 5
    // are both a and 10.
    const std::pair<const char*, int> rows[] = {{"b", 2}, {"a", 10}, {"b", 1}, {"a", 2}, {"a", 10}};
    int id = 1;
    for (const auto& [kod, n] : rows) {
        w.Append();
        w.SetString(0, kod);
        w.SetInteger(1, n);
        w.SetInteger(2, id++);
    }
    w.SaveToFile(f);
    // Spaces around the names are ignored and CHYBI, which the table lacks, is passed over;
    // SetridDbf would throw for it. As text "10" would sort before "2".
    tarvo::DbfDoMdb(f, "KOD, CHYBI ,N");
    const platform::TDbfTable t(f);
    std::string order;
    for (uint32_t r = 0; r < t.RecordCount(); ++r)
        order += t.AsString(r, 0) + t.AsString(r, 1) + ":" + t.AsString(r, 2) + " ";
    EXPECT_EQ(order, "a2:4 a10:2 a10:5 b1:3 b2:1 ") << "numbers by value, alike rows in their order";
}
