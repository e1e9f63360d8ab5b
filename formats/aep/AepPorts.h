// The ArcExplorer project: its layer list with symbols and renderers over shapefile layers, the walk over the
// drawn layers. The program binds the factory of the project reader; until one is bound a project cannot be
// opened.
#pragma once

#include "foundation/DSysUtil_Palette.h" // TFontDesc
#include "foundation/SIGLIB.h"           // TDPoint, TDRect
#include "platform/Color.h"
#include "platform/Font.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace tarvo {
class TEsriObj;
class TGDSource;
class TGDView;
} // namespace tarvo

namespace tarvo::aep {

// A symbol of a layer, or of one class of a renderer with a symbol per class.
struct TAepSymbolRec {
    platform::TColor Color = platform::clBlack;
    int32_t FontNameInd = 0; // the font's name in the project's string table
    int32_t Style = 0;
    platform::TColor OutlineColor = platform::clBlack;
    int32_t Size = 0; // points; its low byte is also a line width
    int32_t CharacterIndex = 0;
    double Rotation = 0; // degrees
};

// A class of a numeric-range renderer.
struct TRenderer2_i {
    double mi = 0;
    double ma = 0;
    platform::TColor color = platform::clBlack;
    int32_t size = 0;
};

// Kinds of TAepLayerRec::RENDERERTYPE.
constexpr int32_t RendSingle = 0;
constexpr int32_t RendClasses = 1; // a symbol per value class
constexpr int32_t RendRanges = 2;  // a colour and size per numeric class
constexpr int32_t RendLabels = 3;
constexpr int32_t RendNone = 4;

struct TAepRendererRec {
    std::vector<TAepSymbolRec> Symbols; // kind 1, by class number
    bool DrawShapes = false;            // kind 3: the shapes are drawn besides the labels
    platform::TColor TextColor = platform::clBlack;
};

struct TAepBaseRec {
    int32_t ThemeType = 0; // 0 a shapefile layer
    std::string ShpName;
    std::string MenuName;
};

struct TAepLayerRec {
    TAepLayerRec();
    ~TAepLayerRec();
    TAepLayerRec(TAepLayerRec&&) noexcept;
    TAepLayerRec& operator=(TAepLayerRec&&) noexcept;

    std::unique_ptr<TEsriObj>
        FObj; // the shapefile, opened for viewing; none for a layer that is no shapefile theme
    std::string WORKSPACE;
    TAepBaseRec BASE;
    TAepSymbolRec SYMBOL;
    int32_t RENDERERTYPE = RendSingle;
    std::string RENDERERFIELD;
    TAepRendererRec RENDERER;
    bool VISIBLE = true;
    std::vector<TRenderer2_i> FP_iA; // the classes of a numeric-range renderer
    TFontDesc wfd;                   // the layer's text font
    platform::TFont Font;            // wfd built at scale 1
};

struct TAepMapRec {
    int32_t LAYERCOUNT = 0;
};

// The project: its layers and the walk over the layers that are drawn.
class TEsriAEPobj {
public:
    explicit TEsriAEPobj(TGDSource* Owner) : FOwner(Owner) {}
    virtual ~TEsriAEPobj() = default;

    // Raises "Nenalezen " + FileName when the file is missing; the reader's errors reach the caller.
    void LoadFromAEP(const std::string& FileName);
    // Starts the walk from the last layer; false without an owner.
    bool StartLayer(const TDRect& Rect, TGDView* View);
    // To the previous layer that is a visible shapefile theme with a reader and whose extent meets the
    // walk's rectangle (any such layer for an empty rectangle); false at the end.
    bool NextLayer();
    // The union of the extents of the layers of a walk over an empty rectangle, inverted ones skipped.
    TDRect GetExtens(TGDView* View);
    // An entry of the project's string table; empty outside it.
    std::string GetStrA(int32_t Index) const;
    TAepLayerRec& ActLayer() { return Layers[size_t(ActIObj)]; }

    std::vector<TAepLayerRec> Layers;
    TAepMapRec Mapa;
    std::vector<std::string> Strings;
    int32_t ActIObj = -1;

protected:
    virtual void ReadProject(const std::string& FileName) = 0;
    // Layers are opened only for a project with an owner.
    bool HasOwner() const { return FOwner != nullptr; }

private:
    TGDSource* FOwner;
    TDRect FRect;
    int32_t FNext = -1;
};

// Makes the project reader of a source.
using TAepReaderFactory = std::function<std::unique_ptr<TEsriAEPobj>(TGDSource* Owner)>;
void SetAepReaderFactory(TAepReaderFactory Factory);
const TAepReaderFactory& AepReaderFactory();

} // namespace tarvo::aep
