// A DGN cell library: its name index, every cell looked up by position and by name, each cell's
// components read to their end, the list of cells, and every cell drawn from its range by the cell
// picker's preview source.
#include "fuzz/FuzzMap.h"
#include "fuzz/FuzzTarget.h"

#include "dgn/model/DgnObjN_Cells.h"
#include "dgn/source/DgnCellGds.h"
#include "dgn/v7/DgnObjN_Encoding.h"
#include "display/tests/DgnElemBuilder.h"
#include "platform/DataSet.h"

namespace tarvo::fuzz {
namespace {

void ReadIndex(const std::string& name) {
    TDgnCells cells(name);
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

void DrawCells(const std::string& name) {
    TFuzzMap map;
    auto gds = CreateDS<TGDSCell>(&map.Broker());
    gds->FCelLib = std::make_unique<TDgnCells>(name);
    auto& cell = static_cast<TGDSCell&>(map.Adopt(std::move(gds)));
    platform::TDataSet ds;
    cell.InitDbCellView(ds);
    for (int32_t i = 0; i < ds.RecordCount() && i < 256; ++i) {
        TDRect box{-1, -1, 1, 1};
        cell.GetCellData(std::get<int32_t>(ds.Value(i, 0)), box);
        map.Draw(box);
    }
}

void ReadCells(const uint8_t* data, size_t size) {
    const std::string name = WriteFuzzFile("fuzz.cel", data, size);
    ReadIndex(name);
    DrawCells(name);
}

std::vector<std::string> CellsSeeds() {
    test::TDgnBytes line(3, 0x81, 16);
    line.Range(0, 0, 9, 9);
    return {Bytes(test::Library({test::CellHeader("PT1", 1, 52), line, test::CellHeader("ABC", 2, 0)}, true)),
            Bytes(test::Library({test::CellHeader("KRIZ", 1, 52), line}, false))};
}

TARVO_FUZZ_TARGET("DgnCells", ReadCells, CellsSeeds);

} // namespace
} // namespace tarvo::fuzz
