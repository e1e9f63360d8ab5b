// What the shapefile import needs of a shapefile layer: the layer opened for reading, its attribute
// table, its label table and the walk over its shapes. The shapefile subsystem binds the opener to its
// layer object; the import and its dialog see the layer only through this port.
#pragma once

#include "export/shp/EsriPopis.h" // TEsriPopis, ShpParcelColumn
#include "foundation/SIGLIB.h"    // TDPoint, TDRect

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tarvo {

namespace platform {
class TDbfTable;
}
class TEtrfKro2000;
class TFeatureQYD;
class TWorkDataLoad;

// The open mode of a layer read and never written.
constexpr int32_t ShpModeRead = 64;

// The current shape of the walk: its type as stored, the first point index of every part, the points in
// the layer's coordinates, their heights (empty for a shape without), and its number in the file from 1.
struct TShpShape {
    int32_t ShpType = 0;
    std::vector<int32_t> Parts;
    std::vector<TDPoint> Points;
    std::vector<double> Z;
    int32_t ElInd = 0;
};

// The label record of a shape: the column's text, or the parcel identity and its land type.
using TShpLabel = TEsriPopis;

class IShapeLayer {
public:
    virtual ~IShapeLayer() = default;

    virtual const std::string& FileName() const = 0;
    // 1 points, 2 lines, 3 polygons, 4 multipoints.
    virtual int32_t FShType() const = 0;
    // No CSV side file.
    bool FDisabledDbf = false;
    // The attribute table, none when the layer has no readable one.
    virtual const platform::TDbfTable* FDbf() const = 0;
    // Copies the table with its memo file into a temporary table of the same structure named with the
    // prefix "A_"; its file name, or empty when it cannot.
    virtual std::string DbfWorkCopy() = 0;
    // Prepares one label record per shape from the column PolName, or the parcel records for
    // ShpParcelColumn (result 1); a column the table lacks gives no records and 0.
    virtual int32_t InitPopisJm(const std::string& PolName, bool Nedupl) = 0;
    // The label record of a shape by its number from 1; none without labels or for a number outside.
    virtual const TShpLabel* Popis(int32_t elInd) const = 0;
    // Adds the link column to the table; the name of the table to link, empty when none.
    virtual std::string DbfAddMsLink(int32_t Mode, const std::string& FileName) = 0;

    // The walk: an empty rectangle with Cti_Bez_Limit reads every shape.
    bool Cti_Bez_Limit = false;
    virtual void StartObjekty(const TDRect& Lim) = 0;
    virtual bool NextObj() = 0;
    virtual const TShpShape& wobj() const = 0;
    // The current shape's label point (in the layer's coordinates); false when it has none.
    virtual bool DefBod(TDPoint& P) const = 0;

    // The extent lies in longitude 11 to 25 and latitude 47 to 52 degrees.
    virtual bool TstWGSKrov() const = 0;
    // The layer is taken as geographic coordinates converted by T.
    virtual void SetTrWgs(TEtrfKro2000* T) = 0;
    // A layer point in S-JTSK: through that transformer, else through the layer's affine key.
    virtual TDPoint ToKrovak(const TDPoint& P) const = 0;
    // Shapes left out because the transformer refuses one of their vertices.
    virtual int32_t Refused() const = 0;
};

// What the user chose for a shapefile import.
struct TArcSelTxt {
    std::string PolName; // the label column, ShpParcelColumn for parcels
    uint16_t Entity = 0;
    uint16_t Idf = 0;
    uint8_t FontColor = 0;
    double Height = 2.0;
};

struct TShpImportPorts {
    // Opens a shapefile in the mode; raises "SHP nelze vytvořit" when it cannot. Unbound, or a layer of
    // none, the import of kind 13 is not available.
    std::function<std::unique_ptr<IShapeLayer>(const std::string& fileName, int32_t mode)> OpenLayer;
    // The dialog "Výběr textu pro import" shown modally: fills the choice (Entity and Idf always, the
    // rest on OK) and tells whether labels are wanted.
    std::function<bool(TWorkDataLoad& loader, IShapeLayer& layer, TArcSelTxt& choice)> ShowDialog;
    // The feature chooser over the target drawing's catalogue for the feature kind (0 points, 2 lines),
    // shown at the preselected feature; it tells each choice. Unbound, no feature is chosen.
    std::function<void(TFeatureQYD* catalogue, int32_t typ, uint16_t preselected,
                       std::function<void(uint16_t idf)> chosen)>
        ChooseFeature;
    // The dialog that asked is gone: the chooser closes and tells nothing more.
    std::function<void()> EndChooseFeature;
    // The program's ETRF2000 to S-JTSK transformer; none leaves geographic layers to their affine key.
    std::function<TEtrfKro2000*()> GetVgsKrov0;
};
TShpImportPorts& ShpImportPorts();

// The table has every parcel column of the cadastral exchange data and the layer holds lines or areas.
bool IsShpParcelTable(const IShapeLayer& layer);
// The name matches "XCP*": a layer of building numbers.
bool IsXcpName(const std::string& fileName);

} // namespace tarvo
