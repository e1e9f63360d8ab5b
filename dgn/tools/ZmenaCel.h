// Texts replaced by cells: the key under which the texts of a drawing are listed, the rows that assign
// a cell to a key, their template file (.cet), and where the cell that replaces a text is placed.
#pragma once

#include "foundation/SIGLIB.h" // TLPoint

#include <cstdint>
#include <string>
#include <vector>

namespace tarvo {

struct TDgnElement;
class TDgnCells;
class TDgnObj;

// "%2d%4d%2d%3d %s": the text element's level, colour, line style and weight, and its characters.
// Texts that agree in all five share a key.
std::string TextCellKey(const TDgnElement& El);

// The position 1 to 9 of a text justification on a 3 x 3 square laid out like a numeric keypad
// (left-top 7, centre 5, right-bottom 3); 0 for any other justification.
int32_t KeypadPosition(uint8_t Just);
// Where the cell replacing a text goes: the text's origin moved to its justification point, the
// offset turned by the text's angle (degrees) and the result rounded. The multipliers are the
// text's stored length and height multipliers.
TLPoint TextCellPoint(const TLPoint& Origin, uint8_t Just, double LengthMult, double HeightMult,
                      double AngleDeg);

// One key with its assigned cell: the name (six blanks for none) and its index in the library (-1).
struct TZmenaRow {
    std::string Key;
    std::string Cell = "      ";
    int32_t Index = -1;
    bool Assigned() const;
};

// The keys sorted and compared without regard to case; a key that is there is not added again.
class TZmenaRows {
public:
    void Add(const std::string& Key);
    // The row of the key, its blanks at either end ignored; -1 when none.
    int32_t Find(const std::string& Key) const;
    int32_t Count() const { return static_cast<int32_t>(FRows.size()); }
    const TZmenaRow& Row(int32_t i) const { return FRows[static_cast<size_t>(i)]; }
    void Assign(int32_t i, const std::string& Cell, int32_t Index);
    void Unassign(int32_t i);
    void Clear() { FRows.clear(); }

private:
    std::vector<TZmenaRow> FRows;
};

// The rows anew: one per distinct key of the drawing's texts that are not deleted and can be read,
// none assigned.
void ListTexts(TDgnObj& Dgn, TZmenaRows& Rows);

// The template: ";Cell=" and the library, then "key=cell" for every assigned row, CR LF line ends.
std::string CetText(const std::string& Library, const TZmenaRows& Rows);
// Written atomically.
void WriteCet(const std::string& FileName, const std::string& Library, const TZmenaRows& Rows);
// Gives the rows of the template's keys the cells it names, found among the library's names (their
// indices the cells' indices); lines that match nothing are left. The rows assigned.
int32_t ApplyCet(const std::string& Text, TZmenaRows& Rows, const std::vector<std::string>& CellNames);
// The same from a file; the text file's error when it cannot be read.
int32_t ReadCet(const std::string& FileName, TZmenaRows& Rows, const std::vector<std::string>& CellNames);

// The cell that replaces a text: the library's active cell placed at Origin (design units), turned
// by AngleDeg and scaled by Sx and Sy, every component on level 7 (a point cell's also in colour 0),
// as the bytes to append to the drawing: a 2D cell header, then the components. Empty when the
// active cell cannot be read.
std::vector<uint8_t> BuildReplacementCell(TDgnCells& Lib, const TLPoint& Origin, double AngleDeg, double Sx,
                                          double Sy);

// The drawing copied into OutName with every text of an assigned row replaced by the row's cell of the
// library, placed at the text's justification point, turned with the text and scaled by Koef; a text
// whose cell cannot be read, and every other element, is copied as it is. Nothing for the drawing's own
// name.
void ZmenaCel(TDgnObj& Dgn, const std::string& OutName, const TZmenaRows& Rows, TDgnCells& Lib, double Koef);

} // namespace tarvo
