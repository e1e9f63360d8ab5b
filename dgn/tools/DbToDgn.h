// The point database to DGN export: the fields found for each role by their usual names, the page
// order of its wizard, the distinct point codes of the table, and the export itself: a cell by each
// record's point code and a text from its text field, both linked to the record, and the link file
// that ties the drawing to the table.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tarvo {

namespace platform {
class TDataSet;
}
class TGdsDbLink;
class TKodCellTable;

// The fields chosen for the roles, by name; empty for none.
struct TDbToDgnFields {
    std::string Y, X, Msl, Sym, Txt;
};

// For each role the first of its usual names that the table has (letter case aside), as the table
// spells it: Y, YSOURA; X, XSOURA; MSLINK, DBLINK, LINK, CISLO, ID; ZNACKA, SYMBOL, CELL, BUNKA;
// TEXT, POPIS, NAZEV, ULICE.
TDbToDgnFields DetectFields(const platform::TDataSet& Table);

// The wizard's pages: 0 the fields, 1 the cells, 2 the export. The cells page is passed over
// without a point-code field.
int NextPage(int Page, bool HasSym);
int PriorPage(int Page, bool HasSym);
// Whether the fields page lets the user on: the table open, X, Y and MSLINK fields found in it, a
// point-code or a text field (or both), and a divisor other than 0.
bool FieldsComplete(const platform::TDataSet& Table, const TDbToDgnFields& F, double Divisor);

// The distinct values of the field over all records in the ANSI code page, each cut to 23
// characters, compared without regard to case (the first spelling kept) and sorted; empty values
// are left out. The table's current record stays.
std::vector<std::string> DistinctCodes(platform::TDataSet& Table, const std::string& Field);

// The database types of the export and the linkage type each writes into the elements.
struct TDbToDgnType {
    std::string_view Name;
    uint16_t LinkType;
};
constexpr std::array<TDbToDgnType, 8> DbToDgnTypes = {{{"XBASE", 0x1971},
                                                       {"INFORMIX", 0x3948},
                                                       {"ORACLE", 0x6091},
                                                       {"INGRES ", 0x3A77},
                                                       {"SYBASE", 0x4F58},
                                                       {"ODBC", 0x5E62},
                                                       {"RIS ", 0x71FB},
                                                       {"DMRS", 0xFF13}}};
constexpr int DbToDgnDefaultType = 5; // "ODBC"

// What the export writes with.
struct TDbToDgnSettings {
    TDbToDgnFields Fields;
    double Divisor = 1;
    uint16_t LinkType = 0x5E62;
    uint16_t Entity = 1;
    // The texts: level, colour, font, "LB" (justification 2) or "LT" (0), height in millimetres at
    // the drawing's scale.
    uint8_t TxtLevel = 10;
    uint8_t TxtColor = 0;
    uint8_t Font = 1;
    bool LB = true;
    double TxtHeight = 1.7;
    // The cells: the codes' rows, their library, the global cell size and the default level.
    const TKodCellTable* Codes = nullptr;
    std::string CellLibrary;
    double CellSize = 1;
    uint8_t DefaultLevel = 60;
};

struct TDbToDgnResult {
    int32_t Cells = 0;
    int32_t Texts = 0;
    int32_t Lookups = 0; // codes looked up in the rows (a repeated code is not)
};

// Writes every record of the table into the DGN drawing (opened read-write and exclusive), the table's
// current record kept. The drawing's error when it cannot be opened or is not a V7 design file;
// platform::Exception for a divisor of 0; the library's when it is not a cell library.
TDbToDgnResult DbToDgn(platform::TDataSet& Table, const std::string& Drawing, const TDbToDgnSettings& S);

// The link file beside the drawing: the link's database (its folder for database type 0) relative to
// the drawing, its table, database type, text and link fields, and the entity; the file's other keys
// stay and it is written whole. platform::Exception when it cannot be written.
void WriteDbToDgnLink(const std::string& Drawing, const TGdsDbLink& Link, int32_t Entity);

// "Do souboru <drawing>" and a line break, "bylo vloženo <n> buněk".
std::string DbToDgnMessage(const std::string& Drawing, int32_t Cells);

// The wizard as the window of a database layer finds it in the program's window registry: run over the
// layer's link and its table until it closes; nothing when the table is not open.
class TDbToDgnWindow {
public:
    virtual ~TDbToDgnWindow() = default;
    virtual void Run(TGdsDbLink& Link, platform::TDataSet& Table) = 0;
};

} // namespace tarvo
