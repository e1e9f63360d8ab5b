// Cell libraries (.CEL): a name index of the cells built once, and the reading of a cell's header and
// component elements at their recorded positions.
#pragma once

#include "dgn/v7/DgnObjN_Element.h"
#include "foundation/DSysUtil_Types.h" // TShortString
#include "platform/Exception.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace tarvo {

class TBufStream;
class TMemRec;

// The file is not a cell library: its name, CR and "Soubor není knihovna buněk CEL".
class ECellException : public platform::Exception {
public:
    using Exception::Exception;
};

#pragma pack(push, 1)
// An index record: the cell's name and the position of its cell library header element.
struct TDgnCellAdr {
    TShortString<6> Name;
    int32_t Adr = 0;
};
#pragma pack(pop)
static_assert(sizeof(TDgnCellAdr) == 11);

// The current cell of a library.
class TDgnCelElem {
public:
    // The 27-character description.
    std::string CelPop() const;

    int32_t celi = -1; // index of the cell, -1 none
    TDgnCellAdr CelInd;
    TDgnCellHdr cel;
    int64_t celadr = 0;  // the next component
    int32_t cellen = 0;  // bytes of components still to read
    int32_t DelEl = 0;   // length of the component read last
};

class TDgnCells {
public:
    // Opens and indexes the library j (read-only, shared); the stream's exception when it cannot be
    // opened, ECellException when its first element is not of type 5.
    explicit TDgnCells(const std::string& j);
    ~TDgnCells();
    TDgnCells(const TDgnCells&) = delete;
    TDgnCells& operator=(const TDgnCells&) = delete;

    int32_t Count() const;
    const std::string& FileName() const { return FFileName; }
    // Cell n (0-based, in name order) into ActCel; false with celi -1 outside the index.
    bool GetCel(int32_t n, TDgnCelElem& ActCel);
    // By name, cut to six characters and upper-cased.
    bool GetCelName(const std::string& jmcel, TDgnCelElem& ActCel);
    bool FindCell(const std::string& jmcel) const;
    // The next component of the current cell into El (its header decoded); false when none remains,
    // or it runs past the file or is longer than an element can be.
    bool ElemCelLib(TDgnCelElem& ActCel, TDgnElement& El);
    // "%-8s %-27s %d" of name, description and cell type, with the cell's index.
    void ListCell(std::vector<std::pair<std::string, int32_t>>& lst);

    int32_t cdim = 2;
    int64_t adrfst = 0;             // the first graphic element
    std::array<int32_t, 6> Lim_Dgn{}; // its range
    int32_t ier = 0;                // -254: the library has no end marker
    TDgnCelElem ActCel;

private:
    int32_t IndexOf(const std::string& jmcel) const;

    std::string FFileName;
    std::unique_ptr<TBufStream> fCel;
    std::unique_ptr<TMemRec> cAdr; // TDgnCellAdr by name
    int64_t FSize = 0;
};

} // namespace tarvo
