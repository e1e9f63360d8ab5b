// A DGN cell library: its name index, every cell looked up by position and by name, each cell's
// components read to their end, and the list of cells.
#include "fuzz/FuzzTarget.h"

#include "dgn/model/DgnObjN_Cells.h"
#include "dgn/v7/DgnObjN_Encoding.h"
#include "display/tests/DgnElemBuilder.h"

namespace tarvo::fuzz {
namespace {

void ReadCells(const uint8_t* data, size_t size) {
    TDgnCells cells(WriteFuzzFile("fuzz.cel", data, size));
    TDgnCelElem cell;
    TDgnElement el;
    // A cell holds at most what the file holds; the bound only keeps a damaged count from running on.
    for (int32_t i = 0; i < cells.Count() && i < 65536; ++i) {
        if (!cells.GetCel(i, cell) || !cells.GetCelName(cell.CelInd.Name.Str(), cell))
            continue;
        cell.CelPop();
        while (cells.ElemCelLib(cell, el)) {
        }
    }
    cells.FindCell("PT1");
    std::vector<std::pair<std::string, int32_t>> list;
    cells.ListCell(list);
}

// The library's first element, then cells of a header and their components, with or without the end.
std::string Library(const std::vector<test::TDgnBytes>& els, bool marker) {
    std::string b = Bytes(test::TDgnBytes(5, 8, 20).B);
    for (const test::TDgnBytes& e : els)
        b += Bytes(e.B);
    return marker ? b + "\xFF\xFF" : b;
}

test::TDgnBytes CellHeader(const std::string& name, uint16_t cellTyp, int32_t componentBytes) {
    test::TDgnBytes h(1, 8, 70 - 36);
    h.U16(28, cellTyp).U16(32, StrToRad50(name)).U16(34, StrToRad50(name.size() > 3 ? name.substr(3) : ""));
    h.U16(36, static_cast<uint16_t>(componentBytes / 2 + (70 - 4) / 2 - 17));
    return h;
}

std::vector<std::string> CellsSeeds() {
    test::TDgnBytes line(3, 0x81, 16);
    line.Range(0, 0, 9, 9);
    return {Library({CellHeader("PT1", 1, 52), line, CellHeader("ABC", 2, 0)}, true),
            Library({CellHeader("KRIZ", 1, 52), line}, false)};
}

TARVO_FUZZ_TARGET("DgnCells", ReadCells, CellsSeeds);

} // namespace
} // namespace tarvo::fuzz
