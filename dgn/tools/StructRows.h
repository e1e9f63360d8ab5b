// The rows of a table-structure editor as its grid edits them: four cells per row (name, type, width,
// decimals), what each cell takes, where Enter moves, the type menu and the row operations the
// dBASE and the SQL editors share. The last validation fault is kept with its cell.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tarvo {

enum TStructCol : int32_t { scName, scType, scWidth, scDecimals };

struct TCellPos {
    int32_t Row = 0;
    int32_t Col = 0;
    friend bool operator==(const TCellPos&, const TCellPos&) = default;
};

// An item of the type menu: its caption (with the '&' of its key), its hint and the type it writes.
struct TTypeMenuItem {
    std::string Caption;
    std::string Hint;
    std::string Type;
};

class TStructRows {
public:
    virtual ~TStructRows() = default;

    virtual int32_t RowCount() const = 0;
    virtual std::string Cell(int32_t Row, int32_t Col) const = 0;
    // The type cell goes through the type's width rule.
    virtual void SetCell(int32_t Row, int32_t Col, std::string_view Text) = 0;
    virtual bool Editable(int32_t Row, int32_t Col) const = 0;
    virtual int32_t MaxLength(int32_t Row, int32_t Col) const = 0;
    // The character stored when c is typed at position Pos of the cell (its case changed where the
    // cell wants it); 0 when the cell refuses it.
    virtual char KeyChar(int32_t Row, int32_t Col, int32_t Pos, char c) const = 0;
    virtual std::string Hint(int32_t Row, int32_t Col) const = 0;
    virtual const std::vector<TTypeMenuItem>& TypeMenu() const = 0;
    // Enter in a cell that holds text: the next cell; Row == RowCount() asks for a new row.
    virtual TCellPos EnterNext(int32_t Row, int32_t Col) const = 0;
    // False at the first fault, with ErrKec, ErrRow and ErrCol set (ErrKec empty when no row is left).
    virtual bool Validate() = 0;

    // An empty row at Row (RowCount() appends).
    virtual void InsertEmpty(int32_t Row) = 0;
    virtual void Exchange(int32_t A, int32_t B) = 0;

    bool HasName(int32_t Row) const { return !Cell(Row, scName).empty(); }
    // Ctrl+Insert: an empty row before Row when that row has a name.
    bool InsertBefore(int32_t Row);
    // Ctrl+Delete: the row removed; the only row is emptied instead.
    void DeleteRow(int32_t Row);
    // Arrow Up on Row: true when the key is swallowed (an empty row), which removes the row when it
    // is the last one.
    bool ArrowUp(int32_t Row);
    // Arrow Down on the last row appends one when the row has a name or one is being typed; true then.
    bool ArrowDown(int32_t Row, bool NameTyped);
    // "Uložit" and "Vytvořit..." are enabled.
    bool SaveEnabled() const { return RowCount() > 1 || (RowCount() == 1 && !Cell(0, scType).empty()); }

    std::string ErrKec;
    int32_t ErrRow = -1;
    int32_t ErrCol = 0;

protected:
    virtual void Remove(int32_t Row) = 0;
    // A trailing row without a name removed unless it is the only one; false when no named row is left.
    bool DropTrailingEmpty();
    bool Fail(int32_t Row, int32_t Col, std::string Message);
};

// A cell's whole text as a decimal number; false for an empty text and any other character.
bool CellNumber(std::string_view Text, int32_t& Value);
// The message of two rows of the same name, numbered from 1.
std::string DuplicateNamesText(const std::string& Name, int32_t First, int32_t Second);

} // namespace tarvo
