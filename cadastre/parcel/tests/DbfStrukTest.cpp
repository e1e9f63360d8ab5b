/*
 * Checks the builders that create empty dBASE tables by comparing the written bytes with lists of
 * expected columns, and feeds filled tables to the parcel list reader. ExpectDbf takes a file
 * apart at fixed offsets and returns the differences as text, so an empty string means a match.
 * The DbfStruk fixture gives its tests a directory on disk, which TearDown removes with its
 * contents. In the reading tests a builder has to run first, because FillParcelTable takes the
 * column layout from the existing file and then writes that file again with rows.
 */
#include "cadastre/parcel/DbfStruk.h"

#include "foundation/DMemRec_ParCis.h"
#include "foundation/DbfUtil.h"
#include "platform/Dbf.h"
#include "platform/testsupport/TestFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

namespace tarvo {
namespace {

namespace fs = std::filesystem;

// One expected column. The defaulted comparison covers name, type, length and decimals, so a
// difference in any one of them fails the check.
struct TPole {
    std::string Name;
    char Type;
    int Length, Decimals;
    friend bool operator==(const TPole&, const TPole&) = default;
};

// ExpectDbf prints the found and the expected column through this, for example "PARCIS N 5 0".
std::ostream& operator<<(std::ostream& o, const TPole& p) {
    return o << p.Name << ' ' << p.Type << ' ' << p.Length << ' ' << p.Decimals;
}

using TPole_ = std::vector<TPole>;

// The eight key columns that open several of the tables. Order matters, since ExpectDbf compares
// the descriptors by position.
const TPole_ KlicP = {{"KATUZE", 'N', 6, 0}, {"PARSKUP", 'N', 1, 0}, {"ZDP", 'N', 1, 0},   {"SK12", 'N', 1, 0},
                      {"PARCIS", 'N', 5, 0}, {"PARPOD", 'N', 3, 0},  {"PARDIL", 'N', 1, 0}, {"KATUZE_PUV", 'N', 6, 0}};
// The nine columns with a 0 in their names that the edge, area and valuation part tables insert
// after their own columns and before IDPAR or GPDIL.
const TPole_ DruhaP = {{"KATUZE0", 'N', 6, 0}, {"SK120", 'N', 1, 0},   {"PARCIS0", 'N', 5, 0}, {"PARPOD0", 'N', 3, 0},
                       {"PARDIL0", 'N', 1, 0}, {"DRUHPOZ0", 'N', 2, 0}, {"POMIND0", 'N', 10, 0}, {"LV0", 'N', 5, 0},
                       {"JEKNLV", 'N', 2, 0}};

// The left list is taken by value, so appending to it leaves shared constants such as KlicP
// unchanged.
TPole_ operator+(TPole_ a, const TPole_& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The header and field descriptors of an empty dBASE III table, checked byte by byte against the fields.
std::string ExpectDbf(const std::string& bytes, const TPole_& fields, uint8_t jazyk) {
    // Differences are collected instead of stopping at the first one, so a single failure message
    // shows everything that is off in the file.
    std::ostringstream err;
    // 32 bytes of header, 32 for each column and one closing byte. The nine columns of the xlsku
    // table give 32 * 9 + 33 = 321.
    const size_t headerLen = 32 * fields.size() + 33;
    // The offsets read below lie within the header length, so this check has to come before them.
    if (bytes.size() < headerLen)
        return "short file";
    // char may be signed. Without the cast a byte above 127 would turn negative and spoil both the
    // comparisons and the 16-bit values.
    auto u8 = [&](size_t i) { return static_cast<uint8_t>(bytes[i]); };
    // Two-byte numbers are stored low byte first: a header length of 321 is 0x41 followed by 0x01,
    // read as 65 + 256.
    auto u16 = [&](size_t i) { return u8(i) | u8(i + 1) << 8; };
    // Each record begins with one byte for the deletion mark, hence the start at 1. For xlsku the
    // columns add up to 26 and the record to 27.
    int recordLen = 1;
    for (const TPole& f : fields)
        recordLen += f.Length;
    if (u8(0) != 3)
        err << "version " << int(u8(0)) << "; ";
    // These four bytes hold the record count, which must be zero in a table that was only created.
    if (u8(4) || u8(5) || u8(6) || u8(7))
        err << "records; ";
    if (static_cast<size_t>(u16(8)) != headerLen)
        err << "header length " << u16(8) << "; ";
    if (u16(10) != recordLen)
        err << "record length " << u16(10) << "; ";
    // This byte tells readers which code page the texts use. The builders write two different
    // values, so it is given for each case.
    if (u8(29) != jazyk)
        err << "language driver " << int(u8(29)) << "; ";
    for (size_t i = 0; i < fields.size(); ++i) {
        // Column descriptors follow the 32-byte header without gaps, so column i starts at 32 + 32
        // * i.
        const size_t at = 32 + 32 * i;
        // The name field is 11 bytes padded with zeros. An expected name must not be longer than
        // that, as the copy does not check; the longest here, KATUZE_PUV, has 10.
        std::string name(11, '\0');
        std::copy(fields[i].Name.begin(), fields[i].Name.end(), name.begin());
        // strnlen stops at the first zero byte or after 11 bytes, so a name without a terminator
        // cannot run into the type byte that follows at offset 11.
        const TPole got{std::string(bytes.data() + at, strnlen(bytes.data() + at, 11)), bytes[at + 11], u8(at + 16),
                        u8(at + 17)};
        // The raw comparison looks at the whole 11 bytes and so also catches leftovers behind the
        // terminating zero, which got.Name no longer shows.
        if (bytes.compare(at, 11, name) != 0 || !(got == fields[i]))
            err << "field " << i << ": " << got << " instead of " << fields[i] << "; ";
    }
    // The byte after the last descriptor closes the column list; readers find the end of the
    // columns by it.
    if (u8(headerLen - 1) != 0x0D)
        err << "no header end; ";
    return err.str();
}

class DbfStruk : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running at the same time out of each other's files.
        Dir = fs::temp_directory_path() / ("dbfstruk-" + std::to_string(getpid()));
        fs::create_directories(Dir);
    }
    // Removing the directory after each test lets the next one start empty, which the file count
    // in WithoutAFileNameNothingIsWritten depends on.
    void TearDown() override { fs::remove_all(Dir); }
    std::string File(const std::string& name) const { return (Dir / name).string(); }
    fs::path Dir;
};

TEST_F(DbfStruk, EveryBuilderWritesItsFields) {
    // Each case gives a builder, its columns in order and the language byte. The nyspa table comes
    // in four flag masks: 0 gives 21 columns without KATUZE, 8 | 2 gives 16 led by KATUZE, 8 | 16
    // leaves 10 without VYMERA, and 16 | 4 | 2 gives 11, where PAR_ID is a text of 30 instead of a
    // number of 15.
    const struct {
        const char* Name;
        std::function<void(const std::string&)> Write;
        TPole_ Fields;
        uint8_t Jazyk;
    } cases[] = {
        {"xlsku", [](auto& f) { DbfStrukXlsKU(f); }, KlicP + TPole_{{"DRUHPOZ", 'N', 2, 0}}, 88},
        {"xlsbon", [](auto& f) { DbfStrukXlsBon(f); }, KlicP + TPole_{{"BPEJVYM", 'N', 9, 0}, {"BPEJKOD", 'C', 5, 0}},
         88},
        {"ochrana", [](auto& f) { VytvorDbfOchrana(f); }, KlicP + TPole_{{"NEMOCHR", 'N', 3, 0}}, 88},
        {"vymeralv", [](auto& f) { VytvorDbfVymeraLV(f); },
         KlicP + TPole_{{"VYMERA", 'N', 9, 0}, {"LVCIS", 'N', 5, 0}}, 88},
        {"cisla", VytvorDbfCislaSoubor,
         {{"CO", 'C', 5, 0}, {"CP", 'C', 5, 0}, {"CPP", 'C', 9, 0}, {"CE", 'C', 5, 0}, {"CZ", 'C', 5, 0},
          {"VYMERA", 'N', 9, 0}, {"DRUHPOZ", 'N', 2, 0}, {"DEFY", 'N', 12, 2}, {"DEFX", 'N', 12, 2},
          {"MSLINK", 'N', 10, 0}},
         31},
        {"nyspa0", [](auto& f) { VytvorDbfNyspaSoubor(f, 0); },
         {{"PARSKUP", 'N', 1, 0}, {"PARCIS", 'N', 5, 0},  {"PARPOD", 'N', 3, 0},  {"PARDIL", 'N', 1, 0},
          {"VYMERA", 'N', 9, 0},  {"KVALITA", 'N', 1, 0}, {"DRUHPOZ", 'N', 2, 0}, {"NEMOCHR", 'N', 3, 0},
          {"NEMVYUZ", 'N', 3, 0}, {"BONITA", 'N', 5, 0},  {"CPCE", 'N', 6, 0},    {"ELCIS", 'N', 5, 0},
          {"LVCIS", 'N', 5, 0},   {"VLVZTAH", 'N', 1, 0}, {"MAPA", 'C', 5, 0},    {"UMIST", 'N', 1, 0},
          {"POM", 'N', 1, 0},     {"PPOLVZ", 'N', 6, 0},  {"ZDP", 'N', 1, 0},     {"SK12", 'N', 1, 0},
          {"KATUZE_PUV", 'N', 6, 0}},
         88},
        {"nyspa8", [](auto& f) { VytvorDbfNyspaSoubor(f, 8 | 2); },
         {{"KATUZE", 'N', 6, 0},   {"PARSKUP", 'N', 1, 0}, {"PARCIS", 'N', 5, 0},    {"PARPOD", 'N', 3, 0},
          {"PARDIL", 'N', 1, 0},   {"VYMERA", 'N', 9, 0},  {"KVALITA", 'N', 1, 0},   {"DRUHPOZ", 'N', 2, 0},
          {"NEMOCHR", 'N', 3, 0},  {"NEMVYUZ", 'N', 3, 0}, {"LVCIS", 'N', 5, 0},     {"ZDP", 'N', 1, 0},
          {"SK12", 'N', 1, 0},     {"KATUZE_PUV", 'N', 6, 0}, {"PAR_ID", 'N', 15, 0}, {"TEL_ID", 'N', 15, 0}},
         88},
        {"nyspa24", [](auto& f) { VytvorDbfNyspaSoubor(f, 8 | 16); },
         {{"KATUZE", 'N', 6, 0}, {"PARSKUP", 'N', 1, 0}, {"PARCIS", 'N', 5, 0}, {"PARPOD", 'N', 3, 0},
          {"PARDIL", 'N', 1, 0}, {"ZDP", 'N', 1, 0}, {"SK12", 'N', 1, 0}, {"KATUZE_PUV", 'N', 6, 0},
          {"PAR_ID", 'N', 15, 0}, {"TEL_ID", 'N', 15, 0}},
         88},
        {"nyspa22", [](auto& f) { VytvorDbfNyspaSoubor(f, 16 | 4 | 2); },
         {{"KATUZE", 'N', 6, 0}, {"PARSKUP", 'N', 1, 0}, {"PARCIS", 'N', 5, 0}, {"PARPOD", 'N', 3, 0},
          {"PARDIL", 'N', 1, 0}, {"ZDP", 'N', 1, 0}, {"SK12", 'N', 1, 0}, {"KATUZE_PUV", 'N', 6, 0},
          {"MSLINK", 'N', 10, 0}, {"KOD_PAR", 'C', 11, 0}, {"PAR_ID", 'C', 30, 0}},
         88},
        {"body", [](auto& f) { VytvorDbfBody(f); },
         {{"PORCIS", 'N', 3, 0}, {"ZBP", 'N', 1, 0}, {"ZPMZ", 'N', 4, 0}, {"CISLO", 'N', 4, 0}, {"Y", 'N', 9, 2},
          {"X", 'N', 10, 2}, {"Z", 'N', 6, 2}, {"TRIDA", 'N', 1, 0}, {"CHKRESBA", 'C', 4, 0}, {"STAV", 'N', 1, 0},
          {"DATUM", 'D', 8, 0}, {"YMER", 'N', 9, 2}, {"XMER", 'N', 10, 2}},
         88},
        {"vyber", VytvorDbfVyberSoubor,
         TPole_{{"VYBR", 'L', 1, 0}, {"TYP", 'N', 1, 0}, {"KATUZE", 'N', 6, 0}, {"ZDP", 'N', 1, 0}, {"SK12", 'N', 1, 0},
                {"PARCIS", 'N', 5, 0}, {"PARPOD", 'N', 3, 0}, {"PARDIL", 'N', 1, 0}, {"KATUZE_PUV", 'N', 6, 0},
                {"VYMERA", 'N', 9, 0}, {"KVALITA", 'N', 1, 0}, {"DRUHPOZ", 'N', 2, 0}, {"NEMVYUZ", 'N', 3, 0},
                {"LVCIS", 'N', 5, 0}, {"PAR_ID", 'N', 15, 0}, {"TEL_ID", 'N', 15, 0}},
         88},
        {"maplisty", VytvorDbfMapListy,
         {{"PARSKUP", 'N', 1, 0}, {"PARCIS", 'N', 5, 0}, {"PARPOD", 'N', 3, 0}, {"PARDIL", 'N', 1, 0},
          {"POCET", 'N', 4, 0}, {"MP50", 'C', 4, 0}, {"MAPA", 'C', 5, 0}, {"Y", 'N', 10, 2}, {"X", 'N', 10, 2}},
         31},
        {"hrany", VytvorDbfHrany,
         TPole_{{"ENTITY", 'N', 5, 0}, {"MSLINK", 'N', 10, 0}, {"DEFY", 'N', 12, 2}, {"DEFX", 'N', 12, 2},
                {"P1Y", 'N', 12, 2}, {"P1X", 'N', 12, 2}, {"PNY", 'N', 12, 2}, {"PNX", 'N', 12, 2},
                {"LEN", 'N', 10, 2}, {"KATUZE", 'N', 6, 0}, {"ZDP", 'N', 1, 0}, {"SK12", 'N', 1, 0},
                {"PARCIS", 'N', 5, 0}, {"PARPOD", 'N', 3, 0}, {"PARDIL", 'N', 1, 0}, {"KATUZE_PUV", 'N', 6, 0},
                {"DRUHPOZ", 'N', 2, 0}, {"LVCIS", 'N', 5, 0}, {"ORIGID", 'N', 10, 0}, {"POMIND", 'N', 10, 0}} +
             DruhaP + TPole_{{"IDPAR", 'C', 19, 0}},
         31},
        {"plochy", [](auto& f) { DbfStrukPlochy(f, false, true); },
         TPole_{{"ENTITY", 'N', 5, 0}, {"MSLINK", 'N', 10, 0}, {"CISLO_OBJ", 'N', 5, 0}, {"DEFY", 'N', 12, 2},
                {"DEFX", 'N', 12, 2}, {"AREA", 'N', 10, 2}, {"KATUZE", 'N', 6, 0}, {"ZDP", 'N', 1, 0},
                {"SK12", 'N', 1, 0}, {"PARCIS", 'N', 5, 0}, {"PARPOD", 'N', 3, 0}, {"PARDIL", 'N', 1, 0},
                {"KATUZE_PUV", 'N', 6, 0}, {"DRUHPOZ", 'N', 2, 0}, {"LVCIS", 'N', 5, 0}, {"POMIND", 'N', 10, 0},
                {"PLOIND", 'N', 10, 0}, {"PLOCHA", 'N', 8, 0}, {"PLOCHAEN", 'N', 8, 0}} +
             DruhaP + TPole_{{"IDPAR", 'C', 19, 0}, {"STAV", 'N', 2, 0}},
         31},
        {"plochys", [](auto& f) { DbfStrukPlochy(f, true, false); },
         TPole_{{"CISPOR", 'N', 5, 0}, {"ENTITY", 'N', 5, 0}, {"MSLINK", 'N', 10, 0}, {"CISLO_OBJ", 'N', 5, 0},
                {"DEFY", 'N', 12, 2}, {"DEFX", 'N', 12, 2}, {"AREA", 'N', 10, 2}, {"KATUZE", 'N', 6, 0},
                {"ZDP", 'N', 1, 0}, {"SK12", 'N', 1, 0}, {"PARCIS", 'N', 5, 0}, {"PARPOD", 'N', 3, 0},
                {"PARDIL", 'N', 1, 0}, {"KATUZE_PUV", 'N', 6, 0}, {"DRUHPOZ", 'N', 2, 0}, {"NEMVYUZ", 'N', 3, 0},
                {"LVCIS", 'N', 5, 0}, {"POMIND", 'N', 10, 0}, {"PLOIND", 'N', 10, 0}, {"PLOCHA", 'N', 8, 0},
                {"PLOCHAEN", 'N', 8, 0}} +
             DruhaP + TPole_{{"IDPAR", 'C', 19, 0}, {"STAVBA", 'C', 149, 0}, {"PARVYM", 'N', 8, 0}},
         31},
        {"bondily", VytvorDbfBonDily,
         TPole_{{"ENTITY", 'N', 5, 0}, {"MSLINK", 'N', 10, 0}, {"DEFY", 'N', 12, 2}, {"DEFX", 'N', 12, 2},
                {"AREA", 'N', 10, 2}, {"KATUZE", 'N', 6, 0}, {"ZDP", 'N', 1, 0}, {"SK12", 'N', 1, 0},
                {"PARCIS", 'N', 5, 0}, {"PARPOD", 'N', 3, 0}, {"PARDIL", 'N', 1, 0}, {"KATUZE_PUV", 'N', 6, 0},
                {"DRUHPOZ", 'N', 2, 0}, {"LVCIS", 'N', 5, 0}, {"BPEJKOD", 'C', 5, 0}, {"BPEJVYM", 'N', 9, 0},
                {"POMIND", 'N', 10, 0}, {"MINVYM", 'N', 6, 0}} +
             DruhaP + TPole_{{"GPDIL", 'C', 10, 0}, {"IDPAR", 'C', 19, 0}},
         31},
        {"stavby", VytvorDbfStavby,
         {{"CISPOR", 'N', 5, 0}, {"ENTITY", 'N', 5, 0}, {"MSLINK", 'N', 10, 0}, {"CISLO_OBJ", 'N', 5, 0},
          {"DEFY", 'N', 12, 2}, {"DEFX", 'N', 12, 2}, {"AREA", 'N', 10, 2}, {"DRUHPOZ", 'N', 2, 0},
          {"PLOIND", 'N', 10, 0}, {"PLOCHA", 'N', 8, 0}, {"STAVBA", 'C', 149, 0}},
         31},
        {"parcely", VytvorDbfParcely,
         {{"KATUZE", 'N', 6, 0}, {"ZDP", 'N', 1, 0}, {"SK12", 'N', 1, 0}, {"PARCIS", 'N', 5, 0},
          {"PARPOD", 'N', 3, 0}, {"PARDIL", 'N', 1, 0}, {"KATUZE_PUV", 'N', 6, 0}, {"DRUHPOZ", 'N', 2, 0},
          {"LVCIS", 'N', 5, 0}, {"DELKA", 'N', 10, 2}, {"PLOCHA", 'N', 10, 2}, {"IDPARCELY", 'C', 19, 0}},
         31},
    };
    for (const auto& c : cases) {
        const std::string file = File(std::string(c.Name) + ".dbf");
        c.Write(file);
        // Comparing with an empty string makes the test print the list of differences. This is an
        // EXPECT, so the remaining tables are still checked after a mismatch.
        EXPECT_EQ(ExpectDbf(test::ReadTestFile(file), c.Fields, c.Jazyk), "") << c.Name;
        // The table reads back with the same fields.
        TXbaseStruct back;
        // Names and types were already compared in the bytes; here it matters that TXbaseStruct
        // accepts the file and finds as many columns.
        ASSERT_TRUE(back.LoadFromDbf(file)) << c.Name;
        ASSERT_EQ(back.Count(), static_cast<int32_t>(c.Fields.size())) << c.Name;
    }
}

TEST_F(DbfStruk, WithoutAFileNameNothingIsWritten) {
    // An empty file name makes the builder hand the structure to the caller. The mask 8 | 16 is
    // that of the nyspa24 case, so there are 10 columns and TEL_ID is the last, at index 9.
    std::unique_ptr<TXbaseStruct> s = VytvorDbfNyspa("", 8 | 16);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->Count(), 10);
    EXPECT_EQ(s->GetFieldName(9), "TEL_ID");
    EXPECT_EQ(VytvorDbfNyspa(File("n.dbf"), 8 | 16), nullptr) << "a written structure is freed";
    // Eight key columns and the one requested make nine.
    EXPECT_EQ(VytvorDbfKlic({mp_DRUHPOZ})->Count(), 9);
    VytvorDbfVyberSoubor("");
    VytvorDbfCislaSoubor("");
    // Only n.dbf may be in the directory: the calls with an empty name must not have left a file
    // there.
    EXPECT_EQ(std::distance(fs::directory_iterator(Dir), fs::directory_iterator()), 1);
}

TEST_F(DbfStruk, ATextDefinedTableRemovesTheOldIndex) {
    const std::string file = File("PARCELY.DBF");
    // The temporary stream is closed at the end of the statement, so the old content is on disk
    // before the builder runs.
    std::ofstream(file) << "stará tabulka";
    std::ofstream(File("PARCELY.MDX")) << "starý index";
    // The index has the table's base name and belongs to the old rows, so it has to go when the
    // table is created anew.
    VytvorDbfParcely(file);
    EXPECT_FALSE(fs::exists(File("PARCELY.MDX")));
    // The old content began with the letter s, so a first byte of 3 shows that the table was
    // really replaced.
    EXPECT_EQ(test::ReadTestFile(file)[0], '\x03');
}

TEST(WriteEmptyDbf, RefusesADefinitionItCannotRead) {
    const std::string file = (fs::temp_directory_path() / ("wed-" + std::to_string(getpid()) + ".dbf")).string();
    // An empty definition is answered with false, while a column given by name alone, without type
    // and size, throws. In both cases no file may appear, not even a partial one.
    EXPECT_FALSE(WriteEmptyDbf(file, {}, 31));
    EXPECT_FALSE(fs::exists(file));
    EXPECT_ANY_THROW(WriteEmptyDbf(file, {"NAZEV"}, 31));
    EXPECT_FALSE(fs::exists(file));
}

// The parcel table filled the way a register export fills it, rows set by column name.
void FillParcelTable(const std::string& file) {
    const platform::TDbfTable empty(file);
    std::vector<platform::TDbfField> fields;
    // The layout is copied from the file the builder wrote, so the filled table keeps exactly its
    // columns and language byte.
    for (int32_t i = 0; i < empty.FieldCount(); ++i)
        fields.push_back(empty.Field(i));
    platform::TDbfWriter w(fields, empty.Header().LangDriver);
    const struct {
        std::vector<std::pair<const char*, int64_t>> Values;
        bool Deleted;
    } rows[] = {
        {{{"PARSKUP", 2}, {"PARCIS", 125}, {"PARPOD", 3}, {"DRUHPOZ", 2}}, false},
        {{{"ZDP", 0}, {"SK12", 2}, {"PARCIS", 126}, {"DRUHPOZ", 13}},
         false}, // land use 13: a building parcel
        {{{"PARSKUP", 1}, {"PARCIS", 7}, {"PARDIL", 1}}, false},
        {{{"PARCIS", 8}}, false}, // no kind and no type code
        {{{"PARSKUP", 2}, {"PARCIS", 999}}, true},
    };
    for (const auto& row : rows) {
        w.Append();
        // Looking columns up by name lets the same rows fit both layouts, whose column order
        // differs. Columns a row doesn't mention get no value here.
        for (const auto& [name, value] : row.Values)
            w.SetInteger(w.FieldIndex(name), value);
        w.SetDeleted(row.Deleted);
    }
    w.SaveToFile(file);
}

TEST_F(DbfStruk, AFilledParcelTableReadsBackAsAParcelList) {
    // Once with the plain layout, which has no KATUZE column, and once with the NyspaVfk layout.
    for (const int32_t flags : {0, int32_t(NyspaVfk)}) {
        SCOPED_TRACE(flags);
        std::string file = File("nyspa.dbf");
        VytvorDbfNyspaSoubor(file, flags);
        FillParcelTable(file);
        if (flags == 0) { // a table is known by its extension in any case
            fs::rename(file, File("NYSPA.DBF"));
            file = File("NYSPA.DBF");
        }
        for (const bool keep : {false, true}) {
            THlParCis_N l(true, false, keep);
            // The rows carry no territory, so the list needs one of its own; it appears as the
            // first number of each entry.
            l.AKatuze_Kod = 693936;
            // Starts false, so the true expected below must have been set by the reading.
            bool iskn = false;
            // Of five rows the deleted 999 and parcel 8, which has neither kind nor type code, are
            // left out.
            ASSERT_EQ(l.NactiParcis(file, iskn, 0), 3);
            EXPECT_TRUE(iskn);
            // Parcel 7 has PARDIL 1, and one such part is enough for the list to report parts.
            EXPECT_TRUE(l.Dily());
            std::string entries;
            for (int32_t i = 0; i < l.Count(); ++i)
                entries += VfkAToFieldsStr(static_cast<THlParCisRec_2*>(l.GetRecPtr(i))->ciV) + " ";
            // The list is ordered by kind before number. With keep set, parcel 126 stays in kind 2
            // and follows 125; otherwise its land use 13 moves it to kind 1, so it comes right
            // after 7.
            EXPECT_EQ(entries, keep ? "693936;0;1;7;0;1;0 693936;0;2;125;3;0;0 693936;0;2;126;0;0;0 "
                                    : "693936;0;1;7;0;1;0 693936;0;1;126;0;0;0 693936;0;2;125;3;0;0 ");
        }
    }
}

TEST_F(DbfStruk, ATableWithoutParcelColumnsAddsNothing) {
    const std::string file = File("body.dbf");
    VytvorDbfBody(file);
    std::ofstream(File("list.txt")) << "125\n126\n";
    // The text list is read first so that the list holds two entries when the table without parcel
    // columns arrives.
    THlParCis_N l(false, false, false);
    bool iskn = true;
    ASSERT_EQ(l.NactiParcis(File("list.txt"), iskn, 0), 2);
    // With 1 as the last argument the entries already read stay and are counted, giving 2. With 0
    // the list starts over, and since the table adds nothing the result is 0.
    EXPECT_EQ(l.NactiParcis(file, iskn, 1), 2);
    EXPECT_FALSE(iskn);
    EXPECT_EQ(l.NactiParcis(file, iskn, 0), 0);
}

} // namespace
} // namespace tarvo
