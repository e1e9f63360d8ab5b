/*
 * Builds the texts of the layer window from the drawing's reader and keeps the switches the user
 * edits in Flvl, its own copy. In the grid, row 0 is the header and row r stands for layer r - 1,
 * in the reader's table and in Flvl alike. A row outside the grid reads as empty and unchecked,
 * and setting it does nothing. The drawing is held by reference, so it must outlive the model.
 */
#include "formats/dxf/DxfLvl.h"

#include "foundation/DMemRec.h"
#include "foundation/DMemRec_Strings.h"
#include "foundation/SIGLIB_CodePage.h"
#include "platform/Format.h"

#include <algorithm>

namespace tarvo {

TDxfLvlModel::TDxfLvlModel(const TGdsDxf& aGds, const TDxfParLvl& Switches) : Flvl(Switches), Gds(aGds) {}

std::string TDxfLvlModel::Caption() const {
    return Gds.Obj().JeUtf8() ? "DXF (UTF-8)" : "DXF (ANSI)";
}

int32_t TDxfLvlModel::LayerRows() const {
    // A view has 256 switches, while the reader may count more layers: 300 layers give 256 rows.
    // With this bound, Row - 1 fits both tables.
    return std::min(Gds.Obj().LayerCount(), 256);
}

int32_t TDxfLvlModel::RowCount() const {
    return LayerRows() + 1;
}

std::string TDxfLvlModel::Cell(int32_t Row, int32_t Col) const {
    static const char* const Header[ColCount] = {"N", "Zapnut", "Název", "Barva"};
    if (Col < 0 || Col >= ColCount)
        return {};
    if (Row == 0)
        return Header[Col];
    if (Row < 1 || Row > LayerRows())
        return {};
    const TLayer& l = Gds.Obj().TabLayer()[Row - 1];
    switch (Col) {
    case 0:
        return std::to_string(Row);
    case 2:
        return AnsiToUtf8(l.jmeno.Str());
    case 3:
        return std::to_string(Flvl.Layers[Row - 1].col);
    default:
        return {};
    }
}

bool TDxfLvlModel::Checked(int32_t Row) const {
    return Row >= 1 && Row <= LayerRows() && Flvl.Layers[Row - 1].zap == 1;
}

void TDxfLvlModel::SetChecked(int32_t Row, bool Value) {
    if (Row >= 1 && Row <= LayerRows())
        Flvl.Layers[Row - 1].zap = Value ? 1 : 0;
}

void TDxfLvlModel::SwitchAll(bool On) {
    // Runs over the whole array, including the entries that have no layer in the file.
    for (TDxfLayerRec& l : Flvl.Layers)
        l.zap = On ? 1 : 0;
}

// Name number 0 is no name: it shows empty, not the pool's placeholder.
std::vector<std::string> TDxfLvlModel::BlockLines() const {
    TDxfObj& d = Gds.Obj();
    auto name = [&d](uint16_t i) { return i == 0 ? std::string() : AnsiToUtf8(d.BlockName().GetString(i)); };
    std::vector<std::string> out;
    for (int32_t i = 0; i < d.BlMem->Count(); ++i) {
        const auto* b = static_cast<const TAcadBlockDsc*>(d.BlMem->GetRecPtr(i));
        // The two names are joined with no separator between them; one with number 0 adds nothing.
        out.push_back(platform::Format("%-30s %s [nAtr=%d]", {name(b->iName), name(b->iPath) + name(b->iBname),
                                                             int32_t(b->nAtr)}));
    }
    return out;
}

std::vector<std::string> TDxfLvlModel::StyleLines() const {
    std::vector<std::string> out;
    for (int32_t i = 0; i < Gds.Obj().StyleCount(); ++i) {
        const TStyl& s = Gds.Obj().TabStyle()[size_t(i)];
        out.push_back(platform::Format("%3d %12s %4.2f | %s", {i, AnsiToUtf8(s.jmeno.Str()), double(s.vyska),
                                                               AnsiToUtf8(s.Soubor.Str())}));
    }
    return out;
}

std::vector<std::string> TDxfLvlModel::LTypeLines() const {
    std::vector<std::string> out;
    for (int32_t i = 0; i < Gds.Obj().LTypeCount(); ++i) {
        const TLType& t = Gds.Obj().TabLtype()[size_t(i)];
        out.push_back(platform::Format("%3d [%d]%d %s", {i, int32_t(t.complex), int32_t(t.nSeg),
                                                         AnsiToUtf8(Gds.Obj().GetLTypeName(i))}));
    }
    return out;
}

} // namespace tarvo
