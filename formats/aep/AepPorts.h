// What the ArcExplorer project layer takes from the shapefile subsystem: the project reader with its
// layer list and layer walk, the shapefile layer reader and its shape records. The shapefile subsystem
// registers the factory of its project reader; until one is registered a project cannot be opened.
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

class TEsriObj;

struct TAepLayerRec {
    std::unique_ptr<TEsriObj> FObj; // none for a layer that is no shapefile theme
    std::string WORKSPACE;
    TAepBaseRec BASE;
    TAepSymbolRec SYMBOL;
    int32_t RENDERERTYPE = RendSingle;
    std::string RENDERERFIELD;
    TAepRendererRec RENDERER;
    bool VISIBLE = true;
};

struct TAepMapRec {
    int32_t LAYERCOUNT = 0;
};

// Shape types of a shapefile record (with their Z and M variants 10 and 20 above).
constexpr int32_t ShpPoint = 1;
constexpr int32_t ShpPolyLine = 3;
constexpr int32_t ShpPolygon = 5;
constexpr int32_t ShpMultiPoint = 8;
// The base type of a record type: 1, 3, 5, 8, or 0 for any other.
int32_t ShapeBaseType(int32_t Type);

// One shape record in the layer's coordinates.
struct TEsriShape {
    int32_t Type = 0;
    std::vector<int32_t> FPParts; // first point of each part
    std::vector<TDPoint> FPPoints;
    int32_t RecNo = 0;   // record index in the file, from 0
    int32_t ClassNo = 0; // class of the layer's renderer

    int32_t PartCount() const { return static_cast<int32_t>(FPParts.size()); }
    // Points [PartStart, PartEnd) of part i.
    int32_t PartStart(int32_t i) const { return FPParts[size_t(i)]; }
    int32_t PartEnd(int32_t i) const;
    // P lies inside the rings by the even-odd rule.
    bool InAreal(const TDPoint& P) const;
    // The lengths of all parts.
    double GetLength() const;
    // The area enclosed by the rings: outer rings clockwise, holes counter-clockwise.
    double GetArea() const;
};

// "Point", "PolyLine", "Polygon", "MultiPoint", with "Z" or "M" after the variants.
std::string ShapeTypeName(int32_t Type);

// A shapefile layer: its shapes in a walk, its attribute table, its conversion to map coordinates.
class TEsriObj {
public:
    virtual ~TEsriObj() = default;
    // A walk over the shapes whose box meets R (map coordinates); an empty R walks them all.
    virtual void StartObjekty(const TDRect& R) = 0;
    // The next shape of the walk into S; false at the end.
    virtual bool NextObj(TEsriShape& S) = 0;
    virtual bool GotoObj(TEsriShape& S, int32_t RecordIndex) = 0;
    // A layer point in map coordinates (S-JTSK).
    virtual TDPoint ToKrovak(const TDPoint& P) const = 0;
    // The layer's box in map coordinates; inverted when the layer has no shapes.
    virtual TDRect GetLimits() const = 0;
    virtual std::string FileName() const = 0;
    std::string GetShapeName(int32_t Type) const { return ShapeTypeName(Type); }
    // The record's fields as name and text; false when the layer has no attribute table or it does
    // not open.
    virtual bool DbfRecord(int32_t RecordIndex, std::vector<std::pair<std::string, std::string>>& Fields) = 0;

    int32_t FShType = 0; // 1 point, 2 line, 3 polygon layer
    int32_t FElInd = -1; // the current record index
    std::vector<TRenderer2_i> FP_iA;
    TFontDesc wfd;       // the layer's text font
    platform::TFont Font; // wfd built at scale 1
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
