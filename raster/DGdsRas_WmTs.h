// The WMTS layer of the map: a server's tiles in the S-JTSK tile matrix set, put together for every
// drawing from the layer's tile cache; the tiles it lacks are asked of the server for each view and
// drawn when they have come.
#pragma once

#include "raster/DGdsRas.h"

#include <functional>
#include <memory>
#include <string>

namespace tarvo {

class TWmTsData;
class TWmTsServerRegRec;

// The folder dialog of the tile cache: true with the chosen folder in Dir; false when the user cancels.
// Bound by the dialog's module; unbound, no folder is chosen.
using TZalozDir = std::function<bool(const std::string& Prompt, std::string& Dir)>;
TZalozDir& ZalozDirHook();

// The brightness window of the tiles ("Wmts"), modal over the tile raster and the layer's extents; true
// when closed with OK. Bound by that window; while it is not, the layer has no properties.
using TEditWmTsMap = std::function<bool(TBaseBitmap* Ras, const TDRect& Lim)>;
TEditWmTsMap& EditWmTsMapHook();

class TGdsRasWmTs : public TGdsRast {
public:
    // The server of the record with its tile cache in the record's folder. Without an existing folder the
    // folder dialog asks for one, which the record then keeps and saves. Raises and makes no layer for a
    // server that does not answer ("<address>\r<error>"), a cancelled folder ("<layer> pracovní soubor
    // nezaložen !") and a server without the S-JTSK set ("WMTS nepodporuje SJTSK").
    explicit TGdsRasWmTs(TWmTsServerRegRec& Par);
    ~TGdsRasWmTs() override;

    TWmTsData& Wmts() { return *FWmts; }

    TEntita* GetFirstElemPrim() override;
    int32_t CountEnt() override { return 1; }
    // A view that leaves the layer, and Esc, stop the tiles asked for it (for all views).
    void DelGdv(TGDView* Gdv) override;
    void AbortRequests() override;
    // One tile of the first level, in map coordinates.
    TDRect GetExtents() override;

private:
    // The properties callback: the brightness window, and a redraw after OK.
    void NastavLvl(TGdsVParam* Par, int32_t typ);

    std::unique_ptr<TWmTsData> FWmts;
};

} // namespace tarvo
