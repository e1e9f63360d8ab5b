// The ArcExplorer project: its layer list with symbols and renderers over shapefile layers, the walk over the
// drawn layers. The program binds the factory of the project reader; until one is bound a project cannot be
// opened.
#pragma once

#include "foundation/DSysUtil_Palette.h" // TFontDesc
#include "foundation/SIGLIB.h"           // TDPoint, TDRect
#include "platform/Color.h"
#include "platform/Font.h"

#include <array>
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
    std::string Value; // a class's value
    platform::TColor Color = platform::clBlack;
    int32_t FontNameInd = -1; // the font's name in the project's string table
    float FontSize = 0;
    int32_t Style = 0;
    int32_t SymbolType = 0;
    platform::TColor OutlineColor = platform::clBlack;
    int32_t Size = 0; // points; its low byte is also a line width
    int32_t Outline = 0;
    int32_t CharacterIndex = 0;
    int32_t Rotation = 0; // degrees

    bool operator==(const TAepSymbolRec&) const = default;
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

// The header of a numeric-range renderer.
struct TAepGradRec {
    int32_t n = 0;
    platform::TColor c1 = 0, c2 = 0;
    int32_t s1 = 0, s2 = 0;

    bool operator==(const TAepGradRec&) const = default;
};

// A label renderer: its font and text colour, and items carried as read.
struct TAepLabelRec {
    std::string FontName;
    int32_t Size = 0; // points
    int32_t Bold = 0, Italic = 0, StrikeOut = 0, Underline = 0;
    platform::TColor TextColor = platform::clBlack;
    int32_t Word = 0;
    std::array<int32_t, 6> Bytes{}; // the third: the shapes are drawn besides the labels
    std::string Text1, Text2;

    bool DrawShapes() const { return Bytes[2] != 0; }
    bool operator==(const TAepLabelRec&) const = default;
};

// The renderer of kind 4, carried as read: a text, three numbers, a colour, four numbers, a colour, nine
// numbers.
struct TAepKeptRec {
    std::string Text;
    std::array<int32_t, 18> Items{};

    bool operator==(const TAepKeptRec&) const = default;
};

// The renderer's data of the kind it was read for (0: none read).
struct TAepRendererRec {
    int32_t Kind = RendSingle;
    std::vector<TAepSymbolRec> Symbols; // kind 1, by class number
    TAepGradRec Grad;                   // kind 2
    TAepLabelRec Label;                 // kind 3
    TAepKeptRec Kept;                   // kind 4

    bool operator==(const TAepRendererRec&) const = default;
};

struct TAepBaseRec {
    int32_t ThemeType = 0; // 0 a shapefile layer
    std::string ShpName;
    std::string MenuName;

    bool operator==(const TAepBaseRec&) const = default;
};

// What a layer section holds.
struct TAepLayerKeys {
    std::string WORKSPACE;
    TAepBaseRec BASE;
    TAepSymbolRec SYMBOL;
    int32_t RENDERERTYPE = RendSingle;
    std::string RENDERERFIELD;
    TAepRendererRec RENDERER;
    int32_t REMOUTLINE = 0;
    bool VISIBLE = true;
    float ScaleFMin = 0, ScaleFMax = 0;
    std::string MAPTIPFIELD;

    bool operator==(const TAepLayerKeys&) const = default;
};

struct TAepLayerRec : TAepLayerKeys {
    TAepLayerRec();
    ~TAepLayerRec();
    TAepLayerRec(TAepLayerRec&&) noexcept;
    TAepLayerRec& operator=(TAepLayerRec&&) noexcept;

    // The shapefile, opened for viewing; none for a layer that is no shapefile theme.
    std::unique_ptr<TEsriObj> FObj;
    std::vector<TRenderer2_i> FP_iA; // the classes of a numeric-range renderer
    TFontDesc wfd;                   // the layer's text font
    platform::TFont Font;            // wfd built at scale 1
};

struct TAepExplorerRec {
    std::string Version;
    int32_t DISPLAYOVERVIEW = 0, DISPLAYSCALEBAR = 0, DISPLAYEXPLORER = 1;

    bool operator==(const TAepExplorerRec&) const = default;
};

struct TAepMapRec {
    TDRect Extent{0, 0, 0, 0};
    platform::TColor BACKCOLOR = 0xFFFFFF;
    int32_t BORDERSTYLE = 0, CANCELACTION = 0;
    bool SCROLLBARS = false;
    int32_t Is3D = 1, MAPUNIT = 2, SCREENUNITS = 1, SCALEBARUNITS = 2;
    platform::TColor SELECTCOLOR = 0x00FFFF;
    int32_t LAYERCOUNT = 0;

    bool operator==(const TAepMapRec& o) const;
};

struct TAepScaleBarRec {
    int32_t MAPUNITS = 2, SCREENUNITS = 1, SCALEUNITS = 2;

    bool operator==(const TAepScaleBarRec&) const = default;
};

// The project: its layers and the walk over the layers that are drawn.
class TEsriAEPobj {
public:
    explicit TEsriAEPobj(TGDSource* Owner) : FOwner(Owner) {}
    virtual ~TEsriAEPobj() = default;

    // Raises "Nenalezen " + FileName when the file is missing; the reader's errors reach the caller.
    void LoadFromAEP(const std::string& FileName);
    // Writes the project's sections, its layers from 0, as a whole file; raises the writer's error.
    void SaveToAEP(const std::string& FileName) const;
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
    TAepExplorerRec ExplorerRec;
    TAepMapRec Mapa;
    TAepScaleBarRec ScBar;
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
