// Grid print templates through the ZXL reader: the header, the compressed settings text and the grid it
// describes; a grid that loads has its macros collected and its first cells rendered, rich text included.
#include "fuzz/FuzzTarget.h"

#include "foundation/DStream.h"
#include "platform/qtprint/PictureDevice.h"
#include "printing/EmfProGrid.h"

#include <QImage>
#include <QPainter>

#include <algorithm>

namespace tarvo::fuzz {
namespace {

void LoadZxl(const uint8_t* data, size_t size) {
    StartGui();
    TEMemoryStream m("", fmCreate);
    m.WriteBuffer(data, int32_t(size));
    m.SetPosition(0);
    TProfGrid g;
    if (!LoadGridFromZxlStream(g, m))
        return;
    std::vector<TGridMacroRec> macros;
    CollectGridMacros(g, macros);
    const auto pic = g.PrintToEMF(0, 0, std::min(g.ColCount(), 12) - 1, std::min(g.RowCount(), 12) - 1, 48);
    QImage img(32, 24, QImage::Format_RGB32);
    QPainter p(&img);
    pic->Play(p, QRectF(0, 0, 32, 24));
}

std::vector<std::string> ZxlSeeds() {
    TProfGrid g;
    g.RichText = true;
    g.SetColWidth(1, 90);
    g.CellAt(1, 1).Value = "!$Pro1";
    TGridCell& c = g.CellAt(2, 1);
    c.Value = "{\\rtf1\\ansi {\\b tučně} a {\\i šikmo}}";
    c.Left = c.Bottom = {2, 0xFF0000};
    c.Fill = 0xFFFF00;
    g.CellAt(1, 3).Value = "dva\nřádky";
    g.Merge({2, 2, 2, 3});
    TEMemoryStream m("", fmCreate);
    SaveGridToZxlStream(g, m);
    return {std::string(reinterpret_cast<const char*>(m.Memory()), size_t(m.Size()))};
}

TARVO_FUZZ_TARGET("ZxlGrid", LoadZxl, ZxlSeeds);

} // namespace
} // namespace tarvo::fuzz
