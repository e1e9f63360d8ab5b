// What the small tools, the map-sheet frames and the land-take and technical-map exports ask of other
// subsystems (DWorkGds_Tools.cpp, DWorkGds_Krovak.cpp, DWorkGds_Zabory.cpp): one small interface per
// window class or work object, found on the window by its callers, and the shapefile writer and the VFZE
// work database that the ports make.
#pragma once

#include "foundation/DSysUtil_Parcels.h" // TNParCisRec
#include "foundation/SIGLIB.h"            // TDPoint
#include "platform/DataSet.h"  // TFieldValue
#include "store/QydHesla.h"    // THesloVyk

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tarvo {

class TEtrfKro2000;

class TGdsPoly;
struct TFeatureRec;
struct TListKrovak1;

// The password dialog "Hesla" (TFQydHesla): fills the open and the edit password records in the form the
// drawing header keeps them; true when passwords were entered.
class TQydHeslaWindow {
public:
    virtual ~TQydHeslaWindow() = default;
    virtual bool ZadejHesla(THesloVyk& open, THesloVyk& edit) = 0;
};

// The land-consolidation documents window (TFPozUprXls): the kind of document it writes.
class TPozUprXlsWindow {
public:
    virtual ~TPozUprXlsWindow() = default;
    virtual void SetXlsTyp(int32_t kind) = 0;
};

// The XLS-to-DBF converter of the land consolidation's tables (TFXlsDbf): started on the folder with the
// kind, the drawing's territory, the parcel-number kind and the register's territory.
class TXlsDbfWindow {
public:
    virtual ~TXlsDbfWindow() = default;
    virtual void Spust(const std::string& dir, int32_t typ, int32_t katuze, uint8_t typParCis,
                       uint16_t enKu) = 0;
};

// The duplicity processor of the cadastral map (TDulpDkmObj of the areas and checks), bound to the
// drawing as a window of its class: drops the elements that repeat VFK elements.
class TDulpDkmWork {
public:
    virtual ~TDulpDkmWork() = default;
    virtual void Zpracuj() = 0;
};

// The sheet-layout window (TFKrovKlad): the sheet and scale it shows.
class TKrovKladWindow {
public:
    virtual ~TKrovKladWindow() = default;
    virtual const TListKrovak1& List() const = 0;
    virtual int32_t FMer() const = 0;
    // Its insert buttons usable: while a work drawing is under edit.
    virtual void SetJeQYD(bool) {}
};

// The table linked to the drawing's elements by its database link, as the database layers' link answers
// it besides being the link: its file, and the row of a key located with the values bound.
class TLinkedTable {
public:
    virtual ~TLinkedTable() = default;
    // The link's database folder, the table's name and ".dbf".
    virtual std::string TableFile() = 0;
    virtual void Close() = 0;
    virtual void Open() = 0;
    // The row whose "ENTITY;MSLINK" are the values becomes the current one; false when there is none.
    virtual bool Locate(int32_t entity, int32_t mslink) = 0;
    virtual int32_t FieldCount() = 0;
    // A field of the current row by index (false outside the fields) or by name (null when the table
    // has no such column).
    virtual bool FieldValue(int32_t field, platform::TFieldValue& value) = 0;
    virtual platform::TFieldValue FieldByName(std::string_view name) = 0;
};

// A shape of a polygon shapefile: its parts, each a ring of points in the layer's coordinates whose
// last point ends it.
// The parts of a shape; an area's parts are closed and turned as the format wants them (the first, the
// outer ring, clockwise, the holes the other way) when the shape is written.
struct TEsriShapeData {
    std::vector<std::vector<TDPoint>> Parts;
    void AddPart() { Parts.emplace_back(); }
    void AddVert(const TDPoint& p) { Parts.back().push_back(p); }
};

// The attribute of a field of the shape's row, by its index or its name; false when none is supplied.
using TEsriValues = std::function<bool(int32_t field, platform::TFieldValue& value)>;
using TEsriColumns = std::function<bool(const std::string& name, platform::TFieldValue& value)>;

#pragma pack(push, 1)
// The row of the built-in parcel structure 4: the packed parcel identifier, land type and use, the
// registered area, the ownership sheet and the parcel's identity in the database.
struct TEsriParcelRow {
    TNParCisRec Cislo;
    uint8_t DruPoz = 0, ZpVyPa = 0;
    int32_t Vymera = 0, LV = 0;
    int64_t IdPar = 0;
};
#pragma pack(pop)
static_assert(sizeof(TEsriParcelRow) == 34);

// A shapefile being written (the shapefile layer of the shapefile and drawing export); it is written whole
// when the object is freed.
class TEsriWriter {
public:
    virtual ~TEsriWriter() = default;
    // A new shapefile of the shape type with the attribute structure of the DBF table.
    virtual void CreateNew(const std::string& fileName, int32_t shapeType,
                           const std::string& dbfTemplate) = 0;
    // The same from an attribute definition ".crt"; the definition's default values ("NAME=value;...").
    virtual std::string CreateNewCrt(const std::string& fileName, int32_t shapeType,
                                     const std::string& crt) = 0;
    // The same with a built-in attribute structure: 0 area and label point, 2 and 3 a code (the text
    // overload of AppendX), 4 a parcel (TEsriParcelRow).
    virtual void CreateStruct(const std::string& fileName, int32_t shapeType, uint8_t structure) = 0;
    // The layer's coordinates: kind 0 as S-JTSK, 1 x = -Y and y = -X, 2 swapped; or WGS 84 in degrees
    // through the transformer.
    virtual void SetTypKrovak(uint8_t kind) = 0;
    virtual void SetTrWgs(TEtrfKro2000* transformer) = 0;
    // An S-JTSK point in the layer's coordinates.
    virtual TDPoint FromKrovak(const TDPoint& p) = 0;
    // A shape with its label point and its attributes field by field, or as a text of "NAME=value" pairs
    // separated by ";".
    virtual void AppendX(const TEsriShapeData& shape, const TEsriValues& values, const TDPoint& label) = 0;
    virtual void AppendX(const TEsriShapeData& shape, const std::string& values, const TDPoint& label) = 0;
    virtual void AppendX(const TEsriShapeData& shape, const TEsriParcelRow& row, const TDPoint& label) = 0;
    // The built-in structure 5: its columns asked by name (none: the area and the label point).
    virtual void AppendXCols(const TEsriShapeData& shape, const TEsriColumns& columns, const TDPoint& label) = 0;
    // The new file is not written: an export that failed midway leaves none.
    virtual void Discard() {}
};

// The values of a drawing element taken into the VFZE work database, null where the drawing has none.
struct TVfzePrvek {
    platform::TFieldValue parDil0, parPod0, parCis0, cisRada0, jeKnLv, parVymera, parDil, parPod, parCis,
        cisRada, kuPuv, ku, ozn, stavby, parcela, vymera;
    bool jeGp = false; // the area belongs to a geometric plan
};

// The VFZE work database of a drawing (TVfzeA of the land take): its elements by identifier.
class TVfzeWorkDb {
public:
    virtual ~TVfzeWorkDb() = default;
    // Opens the database that belongs to the drawing file.
    virtual void Nove(const std::string& drawingFile) = 0;
    // The next free element identifier.
    virtual int64_t noveIdVykPrvku() = 0;
    virtual bool jePrvek(const std::string& id) = 0;
    virtual int64_t pocetPrvku() = 0;
    // A drawing element under the identifier; false when the database refuses it.
    virtual bool pridatPrvekVykresu(int64_t id, const TFeatureRec& feature, const TVfzePrvek& values) = 0;
    virtual void zavrit() = 0;
};

} // namespace tarvo
