// What the point database to DGN export reads of its table before it writes anything: the fields
// found for each role by their usual names, the page order of its wizard and the distinct point
// codes of the table.
#pragma once

#include <string>
#include <vector>

namespace tarvo {

namespace platform {
class TDataSet;
}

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

} // namespace tarvo
