// The point-code to cell table: for each point code the DGN cell placed for it with its level,
// symbology and size, each row switched on or off; read from and written to a description file
// (.KDD) that names the cell library and the global cell size.
#pragma once

#include "foundation/DSysUtil_Types.h" // TShortString

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace tarvo {

class TMemRec;

#pragma pack(push, 1)
// One row; texts in the ANSI code page.
struct TKodyZapMap {
    TShortString<23> k;   // the point code, the key
    TShortString<10> znb; // the cell name
    bool zapnut = false;
    uint8_t lvl = 0; // 0: the default level applies
    uint8_t styl = 0;
    uint8_t sila = 0;
    uint8_t barva = 0;
    float scale = 1; // times the global cell size
};
#pragma pack(pop)

// The rows sorted by code without regard to case; a code is there once.
class TKodCellTable {
public:
    TKodCellTable();
    ~TKodCellTable();
    TKodCellTable(const TKodCellTable&) = delete;
    TKodCellTable& operator=(const TKodCellTable&) = delete;

    int32_t Count() const;
    TKodyZapMap Row(int32_t Index) const;
    void SetRow(int32_t Index, const TKodyZapMap& Row);
    // The row under its code; a code that is there already adds nothing.
    void Add(const TKodyZapMap& Row);
    // The index of the code, -1 when it is not there.
    int32_t Find(const std::string& Code) const;
    void Clear();

    std::unique_ptr<TMemRec> MKody;
};

// What reading a description gave.
struct TKddRead {
    // False when a missing library was not found (the reading stopped there).
    bool Finished = false;
    double Scale = 1;    // the global cell size, when finished
    std::string Library; // the library found or chosen last (UTF-8), empty none
};

// Asked for a named library that is neither where it says nor in the description's folder: the file
// the user chose instead, none to stop reading.
using TKddFindLibrary = std::function<std::optional<std::string>(const std::string& Named)>;

// Switches every row off, then reads FileName into the rows of the codes it names; a row is switched
// on when the library holds its cell. The text file's error when it cannot be read; the library's
// when it is not a cell library.
TKddRead ReadKdd(const std::string& FileName, TKodCellTable& Table, const TKddFindLibrary& FindLibrary);
// The text of a description, lines ending CR LF; OnlyOn leaves out the rows switched off.
std::string KddText(const std::string& Library, double Scale, const TKodCellTable& Table, bool OnlyOn);
// The description written atomically.
void WriteKdd(const std::string& FileName, const std::string& Library, double Scale,
              const TKodCellTable& Table, bool OnlyOn);

} // namespace tarvo
