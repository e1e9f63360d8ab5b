// The cell-grid layout reader: whatever loads is written again.
#include "fuzz/FuzzTarget.h"

#include "foundation/JxGrid.h" // EInvalidGridOperation
#include "geomplan/DGridAtr.h"

namespace tarvo::fuzz {
namespace {

void LoadBgr(const uint8_t* data, size_t size) {
    TBunkyGridu g;
    try {
        g.LoadFromBytes({reinterpret_cast<const char*>(data), size});
    } catch (const EInvalidGridOperation&) {
        return;
    }
    // What was written loads again and is written the same.
    const std::string bytes = g.LayoutBytes();
    TBunkyGridu again;
    again.LoadFromBytes(bytes);
    if (again.LayoutBytes() != bytes)
        __builtin_trap();
    g.GetHeight();
    g.GetHdrHeight();
}

std::vector<std::string> BgrSeeds() {
    TBunkyGridu g;
    g.SetColRowCount(3, 2);
    TDataBunkyAtr f;
    f.Typ = 1;
    auto d = std::make_unique<TDataBunky>(&g, f);
    d->Text = "Parcela";
    g.MemCell().SetData(1, 1, std::move(d));
    std::vector<std::string> seeds{g.LayoutBytes()};
    g.SetColRowCount(1, 1);
    seeds.push_back(g.LayoutBytes());
    return seeds;
}

TARVO_FUZZ_TARGET("Bgr", LoadBgr, BgrSeeds);

} // namespace
} // namespace tarvo::fuzz
