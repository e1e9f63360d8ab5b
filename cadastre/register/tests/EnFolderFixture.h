// A small register folder written with the dBASE writer: the catalogue with the district, a municipality
// and the territories 007 and 009, the owners, the parcel, ownership and valuation tables of 007 and a
// parcel table of 009, and a price table. Shared by the register and parcel-information tests,
// which bind the code pages (BindDbfCodePages).
#pragma once

#include "cadastre/register/DmEnDat.h"
#include "foundation/DSysUtil_Files.h"
#include "foundation/DbfUtil.h"
#include "foundation/tests/TestFolders.h"
#include "platform/Dbf.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace tarvo::test {

// One parcel row, filled by position in the tables below. EnParcelValues turns the members into
// cells in the column order of EnParcelFields, so a new column has to be added in all three places
// and in the rows.
struct TEnParcelRow {
    int Skup, Cis, Pod, Dil, Lv, Pvz, Vymera, Kvalita, Druh, Ochr, Vyuz;
    const char* Mapa;
    const char* Cpce;
    int VlVztah;
};

// Cells are given as text and placed by position. An empty string, or a row shorter than the field
// list, leaves the cell blank as Append made it, which for a number is not the same as writing 0.
// No rows at all give a table with just its header.
inline void WriteEnTable(const std::string& file, const std::vector<platform::TDbfField>& fields,
                         const std::vector<std::vector<std::string>>& rows) {
    platform::TDbfWriter w(fields, 0xC8); // Windows-1250, as the register's tables are
    for (const auto& row : rows) {
        w.Append();
        for (size_t i = 0; i < row.size(); ++i)
            if (!row[i].empty())
                w.SetString(static_cast<int32_t>(i), row[i]);
    }
    w.SaveToFile(file);
}

inline std::vector<std::string> EnParcelValues(const TEnParcelRow& r) {
    const auto s = [](int v) { return std::to_string(v); };
    return {s(r.Skup), s(r.Cis), s(r.Pod), s(r.Dil), s(r.Lv), s(r.Pvz), s(r.Vymera), s(r.Kvalita),
            s(r.Druh), s(r.Ochr), s(r.Vyuz), r.Mapa, r.Cpce, s(r.VlVztah)};
}

inline const std::vector<platform::TDbfField>& EnParcelFields() {
    static const std::vector<platform::TDbfField> f = {
        {"PARSKUP", 'N', 1, 0}, {"PARCIS", 'N', 5, 0},  {"PARPOD", 'N', 3, 0},  {"PARDIL", 'N', 1, 0},
        {"LVCIS", 'N', 5, 0},   {"PPOLVZ", 'N', 6, 0},  {"VYMERA", 'N', 9, 0},  {"KVALITA", 'N', 1, 0},
        {"DRUHPOZ", 'N', 2, 0}, {"NEMOCHR", 'N', 3, 0}, {"NEMVYUZ", 'N', 3, 0}, {"MAPA", 'C', 5, 0},
        {"CPCE", 'C', 6, 0},    {"VLVZTAH", 'N', 1, 0}};
    return f;
}

// The parcels of 007 in an order other than the key's; 2 12/345 has two parts and three valuation rows.
inline const std::vector<TEnParcelRow>& EnParcels007() {
    // Sheet numbers tie these rows to NYSUV007: 10 and 12 have two owners there, 11 has one, and
    // the 0 of parcel 2 3/0 matches none. The tests spell out areas, sheets and flags of these
    // rows, so a changed number here changes their expected values.
    static const std::vector<TEnParcelRow> rows = {
        {2, 12, 345, 1, 10, 0, 500, 1, 2, 20, 0, "5-7", "", 0},
        {2, 12, 345, 0, 10, 1203, 1500, 1, 2, 20, 12, "5-7", "", 0},
        {1, 7, 0, 0, 11, 0, 230, 0, 13, 0, 400, "5-8", "123", 4},
        {2, 3, 0, 0, 0, 0, 80, 2, 13, 0, 0, "5-7", "", 9},
        {2, 12, 346, 0, 12, 0, 99, 1, 7, 0, 0, "5-7", "", 0},
    };
    return rows;
}

inline void WriteEnFolder(const std::string& dir, bool priceTable = true) {
    // Rows without PORCIS are not territories: 00000 is the district and 37000 the municipality,
    // whose number 370 begins the numbers of its territories. The rows are not in order of PORCIS,
    // so asking for 8 and getting 9 needs a sorted search.
    WriteEnTable(dir + "/NYSKATAL.DBF",
                 {{"KATUZ", 'C', 5, 0}, {"PORCIS", 'C', 3, 0}, {"NAZEV", 'C', 30, 0}, {"IDENTCIS", 'C', 6, 0}},
                 {{"37002", "009", "Chroboly", "654205"},
                  {"00000", "", "Prachatice", "3703"},
                  {"37000", "", "Chroboly", "550019"},
                  {"37001", "007", "Záhoří u Chrobol", "693936"},
                  {"37003", "010", "Lhota", "654206"}}); // no parcel file
    WriteEnTable(dir + "/Nysoborg.DBF", {{"IDENT", 'C', 10, 0}, {"UVCHAR", 'C', 1, 0}, {"NAZEV", 'C', 40, 0}},
                 {{"5601011234", "1", "Novák€Jan#Chroboly€12"}, {"00250000", "2", "Obec#Chroboly"},
                  {"7001011111", "1", "Nová#Eva"}, {"1#345678", "1", "Spolek#Les"}});
    std::vector<std::vector<std::string>> pa;
    for (const TEnParcelRow& r : EnParcels007())
        pa.push_back(EnParcelValues(r));
    WriteEnTable(dir + "/NYSPA007.DBF", EnParcelFields(), pa);
    WriteEnTable(dir + "/nyspa009.dbf", EnParcelFields(),
                 {EnParcelValues({2, 1, 0, 0, 1, 0, 50, 1, 2, 0, 0, "1-1", "", 0})});
    // Owner 9999999999 is missing from Nysoborg, which gives an ownership row without a name to
    // look up.
    WriteEnTable(dir + "/NYSUV007.DBF",
                 {{"ELLVCIS", 'N', 5, 0}, {"VLPOR", 'N', 3, 0}, {"IDENT", 'C', 10, 0}, {"UVCHAR", 'C', 1, 0},
                  {"PODIL", 'N', 10, 0}},
                 {{"10", "2", "9999999999", "1", "100002"},
                  {"10", "1", "5601011234", "1", "100002"},
                  {"11", "1", "00250000", "2", "0"},
                  {"12", "1", "7001011111", "1", "100001"},
                  {"12", "2", "1#345678", "1", "0"}});
    // Written with no rows, so 009 has an ownership table that is open but empty, while its
    // valuation table does not exist at all.
    WriteEnTable(dir + "/NYSUV009.DBF",
                 {{"ELLVCIS", 'N', 5, 0}, {"VLPOR", 'N', 3, 0}, {"IDENT", 'C', 10, 0}, {"UVCHAR", 'C', 1, 0},
                  {"PODIL", 'N', 10, 0}},
                 {});
    // The key stops at the sub-number, so the valuations of 12/345 serve both of its parts. The
    // row of 12/346 stands among them to show whether the range is kept.
    WriteEnTable(dir + "/NYSBO007.DBF",
                 {{"PARSKUP", 'N', 1, 0}, {"PARCIS", 'N', 5, 0}, {"PARPOD", 'N', 3, 0}, {"BONITA", 'C', 5, 0},
                  {"VYMERA", 'N', 8, 0}, {"BPOLVZ", 'C', 8, 0}},
                 {{"2", "12", "345", "50100", "1000", "12"},
                  {"2", "12", "345", "50411", "500", ""},
                  {"2", "12", "346", "50100", "99", ""},
                  {"2", "12", "345", "99999", "7", ""}});
    if (priceTable)
        WriteEnTable(dir + "/bonceny.dbf", {{"BPEJ", 'C', 5, 0}, {"KC_M2", 'N', 8, 2}},
                     {{"50100", "12.5"}, {"50411", "3.1"}});
}

// A test over the folder: the code pages bound, a private temporary folder, the data module on
// territory 007.
class TEnFolderTest : public ::testing::Test {
protected:
    TTestDir Root;
    // Declared after Root and therefore destroyed before it, so the module is gone before the
    // folder object it reads from.
    TDmEn2 dm;
    void SetUp() override {
        BindDbfCodePages();
        auto folders = std::make_unique<TTestFolderProvider>();
        folders->Temp = Root.Dir("tmp");
        InitFolders(std::move(folders));
        WriteEnFolder(Root.Dir("okres"));
        // Folder before territory, and both after the code pages, the temporary folder and the
        // tables: the module creates its result table in the temporary folder and reads the
        // catalogue as it opens.
        dm.SetEnPath(Root.Path + "/okres");
        dm.SetPorCis(7);
    }
    void TearDown() override {
        ResetFolders();
        platform::SetDbfCodecFinder({});
    }
};

} // namespace tarvo::test
