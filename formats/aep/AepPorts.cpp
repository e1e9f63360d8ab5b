/*
 * Checks that a project file exists before handing it to the derived reader's ReadProject, and
 * walks the loaded layers from last to first for drawing. StartLayer sets the walk's rectangle and
 * position, NextLayer moves ActIObj to a layer found, and ActLayer may be used after that.
 * GetExtens runs the same walk, so calling it in the middle of another one overwrites that walk's
 * rectangle and position.
 */
#include "formats/aep/AepPorts.h"

#include "export/shp/EsriObj.h"

#include "platform/Exception.h"

#include <algorithm>
#include <filesystem>
#include <tuple>

namespace tarvo::aep {

namespace {
TAepReaderFactory& BoundFactory() {
    // Built on the first call, so a factory can be bound during static initialisation in whatever
    // order.
    static TAepReaderFactory factory;
    return factory;
}
} // namespace

void SetAepReaderFactory(TAepReaderFactory Factory) {
    BoundFactory() = std::move(Factory);
}

const TAepReaderFactory& AepReaderFactory() {
    return BoundFactory();
}

// Defined here, where TEsriObj is complete, because destroying the unique_ptr FObj needs the full
// type.
TAepLayerRec::TAepLayerRec() = default;
TAepLayerRec::~TAepLayerRec() = default;
TAepLayerRec::TAepLayerRec(TAepLayerRec&&) noexcept = default;
TAepLayerRec& TAepLayerRec::operator=(TAepLayerRec&&) noexcept = default;

bool TAepMapRec::operator==(const TAepMapRec& o) const {
    auto rect = [](const TDRect& r) { return std::tie(r.X1, r.Y1, r.X2, r.Y2); };
    return rect(Extent) == rect(o.Extent) &&
           std::tie(BACKCOLOR, BORDERSTYLE, CANCELACTION, SCROLLBARS, Is3D, MAPUNIT, SCREENUNITS,
                    SCALEBARUNITS, SELECTCOLOR, LAYERCOUNT) ==
               std::tie(o.BACKCOLOR, o.BORDERSTYLE, o.CANCELACTION, o.SCROLLBARS, o.Is3D, o.MAPUNIT,
                        o.SCREENUNITS, o.SCALEBARUNITS, o.SELECTCOLOR, o.LAYERCOUNT);
}

void TEsriAEPobj::LoadFromAEP(const std::string& FileName) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(FileName, ec))
        throw platform::Exception("Nenalezen " + FileName);
    ReadProject(FileName);
}

bool TEsriAEPobj::StartLayer(const TDRect& Rect, TGDView*) {
    FRect = Rect;
    // LAYERCOUNT is capped by the table's size, so the walk cannot index past Layers; without
    // layers this gives -1 and NextLayer returns false at once.
    FNext = std::min(Mapa.LAYERCOUNT, static_cast<int32_t>(Layers.size())) - 1;
    return FOwner != nullptr;
}

bool TEsriAEPobj::NextLayer() {
    const bool all = IsDRectEmpty(FRect);
    for (; FNext >= 0; --FNext) {
        const TAepLayerRec& l = Layers[size_t(FNext)];
        if (l.BASE.ThemeType != 0 || !l.VISIBLE || !l.FObj)
            continue;
        if (!all && !DRectsOverlap(l.FObj->Limits(), FRect))
            continue;
        // Stepping down here lets the next call resume below the layer just found.
        ActIObj = FNext--;
        return true;
    }
    return false;
}

TDRect TEsriAEPobj::GetExtens(TGDView* View) {
    TDRect r;
    InitDRectEmpty(r);
    TDRect empty;
    InitDRectEmpty(empty);
    if (!StartLayer(empty, View))
        return r;
    while (NextLayer()) {
        const TDRect l = ActLayer().FObj->Limits();
        if (l.X1 <= l.X2 && l.Y1 <= l.Y2)
            DRectUnion(l, r);
    }
    return r;
}

std::string TEsriAEPobj::GetStrA(int32_t Index) const {
    return Index >= 0 && size_t(Index) < Strings.size() ? Strings[size_t(Index)] : std::string();
}

} // namespace tarvo::aep
