// A shapefile layer opened for viewing: the index of its records with their boxes and label points, the
// walk over the records that overlap a window, the conversion between the file's coordinates and
// S-JTSK (by the coordinate kind decided from the layer box, or the ETRF2000 transformer for a
// geographic layer), the selection and the XYZ export.
#pragma once

#include "export/shp/EsriShape.h"
#include "foundation/DLibType_Records.h" // TDispHdr
#include "foundation/SIGLIB_Transf.h"    // T2DTransf
#include "foundation/DSysUtil_Types.h"   // TSelectType

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tarvo {

namespace platform {
class TDbfTable;
class TDbfWriter;
struct TDbfField;
} // namespace platform
class TBufStream;
class TEsriFeatObj;
class TEtrfKro2000;

// The message posted to every form when the selected count changes.
constexpr uint32_t GDM_SHPSELCHANGED = 1345;

class TEsriObj {
public:
    // Opens the shapefile jm (".shp"; its ".shx" beside it) for viewing with the file mode; the create
    // mode raises "SHP nelze vytvořit", a missing file the stream's open error.
    TEsriObj(const std::string& jm, uint32_t mode);
    // A new shapefile of the type with a built-in attribute structure (0 to 5; 250 no table), written
    // whole when the layer closes: the ".shp" with its completed header, the ".shx" and the ".dbf". The
    // layer takes coordinate kind 1.
    TEsriObj(const std::string& jm, int32_t AShapeType, uint8_t ADbStruct);
    ~TEsriObj();
    TEsriObj(const TEsriObj&) = delete;
    TEsriObj& operator=(const TEsriObj&) = delete;

    int32_t ShapeType() const { return FShapeType; }
    int32_t ShType() const { return FShType; }
    bool Plosny() const { return FShType == 3; }
    const TDRect& Limits() const { return FLimK; }
    const TDRect& LimD() const { return FLimD; }
    int32_t Count() const { return FCount; }
    int32_t ElInd() const { return FElInd; }
    const std::string& FileName() const { return FFileName; }
    static std::string GetShapeName(int32_t typ) { return ShapeTypeName(typ); }

    // Coordinates: file units <-> S-JTSK.
    TDPoint ToKrovak(const TDPoint& Value) const;
    TDPoint FromKrovak(const TDPoint& Value) const;
    uint8_t TypKrovak() const { return FTypKrovak; }
    void SetTypKrovak(uint8_t kind);
    TEtrfKro2000* TrWgs() const { return FTrWgs; }
    void SetTrWgs(TEtrfKro2000* T);
    bool TstWGSKrov() const;
    static TDPoint PrehodKrovak(const TDPoint& a) { return {-a.Y, -a.X}; }
    double TstBlizke() const { return FTstBlizke; }
    // Shapes hidden because the transformer refuses one of their vertices.
    int32_t Refused() const { return FRefused; }

    // The walk over the records overlapping the S-JTSK window (every record with Cti_Bez_Limit).
    bool Cti_Bez_Limit = false;
    bool FDisabledDbf = false;
    void StartObjekty(const TDRect& WorkRect);
    bool NextObj(TEsriShape& obj);
    bool NextObj() { return NextObj(*Fwobj); }
    bool GotoObj(TEsriShape& obj, int32_t Index);
    TEsriShape& wobj() { return *Fwobj; }
    const TEsriShape& wobj() const { return *Fwobj; }

    // Index entry i from 1.
    const TEsriAdrRec& AdrRec(int32_t i) const { return FAdr[size_t(i - 1)]; }

    bool SetSelection(int32_t ElInd, TSelectType SelTyp);
    int32_t SetStat(uint16_t Mask);
    void ClearStat(uint16_t Mask);
    void SelectAll();
    void DeSelectAll();
    void SetVisibleAll();
    int32_t SelObjCount() const { return FSelObjCount; }
    void SetSelObjCount(int32_t n);
    void BeginUpdateSelObj() { ++FUpdateSelObjCount; }
    void EndUpdateSelObj(bool SendMsg);

    // The attribute table: a working copy "A_nnnnn.dbf" of the ".dbf" in the temporary folder (language
    // byte 88), none when the ".dbf" is missing or unreadable (DbfError then says "Chybí soubor " + name).
    const platform::TDbfTable* FDbf() const { return FDbfTable.get(); }
    const std::string& DbfWjm() const { return FDbfWjm; }
    // Another working copy of the ".dbf", for the caller to delete; "" when the table cannot be read.
    std::string CopyDbfToTemp() const;
    const std::string& DbfError() const { return FDbfError; }
    // The value of column Index of the current record's row; false when the table is elsewhere.
    bool GetDbfValue(int32_t Index, std::string& Value) const;

    // The theme settings the layer draws by (none until set; the layer owns them).
    TEsriFeatObj* Feat() const { return FFeat.get(); }
    void SetFeat(std::unique_ptr<TEsriFeatObj> feat);
    // The theme class of every record from the attribute table: by the unique value of the render column
    // (an empty value hides the record) or by the graduated class of the number column.
    void FidFromDBF1();
    // The display header of the shape by its theme class, in eDh.
    void GeteDh(const TEsriShape& obj);
    TDispHdr eDh;

    // Every vertex of every shown record as "%d_%d %0.3f %0.3f %0.3f" (entry, vertex from 1, −Y, −X, Z).
    void ShpExportXYZ(const std::string& jm);

    // A new file's table of its own fields (structures 254 from a definition, 255 a table's copy).
    void SetNewFields(std::vector<platform::TDbfField> fields);
    // A new file: appends the shape with its attribute row. Data by the structure: 1 six int32 (PORCIS,
    // KATUZE, PARSKUP, PARCIS, PARPOD, PARDIL), 2 and 3 a std::string (KOD), 254 a std::string of
    // "NAME=value" items separated by ";", 255 a std::function<bool(int32_t, platform::TFieldValue&)>
    // asked for every column index, others nothing.
    void AppendX(TEsriShape& aObj, const void* Data, const TDPoint& DEFB);
    bool JeExport() const { return FJeExport; }
    uint8_t DbStruct() const { return FDbStruct; }
    // Writes a new file's three files now (closing does it otherwise); raises the writer's error.
    void CloseNew();

    // The shape buffers' scratch for a record's content.
    std::vector<uint8_t>& ReadBuffer() { return FReadBuf; }

private:
    void ReadIndex(const std::string& shx);
    void BuildIndex();
    void ComputeLimK();
    void ReadShape(TEsriShape& obj, int32_t Index);
    void OpenDbfCopy();

    std::unique_ptr<TBufStream> ShpF;
    std::unique_ptr<TEsriShape> Fwobj;
    std::vector<TEsriAdrRec> FAdr;
    std::vector<uint8_t> FReadBuf;
    std::unique_ptr<platform::TDbfTable> FDbfTable;
    std::unique_ptr<TEsriFeatObj> FFeat;
    std::unique_ptr<platform::TDbfWriter> FNewDbf; // the table of a new file
    std::string FNewShp;                           // a new file's records after its header
    std::vector<int32_t> FLenW;                    // a new file's content lengths in words
    bool FJeExport = false;
    uint8_t FDbStruct = 250;
    alignas(8) TDPoint FRangeZ;
    alignas(8) TDPoint FRangeM;
    std::string FFileName, FDbfWjm, FDbfError;
    int32_t FDbfRow = 0; // the table's current row, from 1
    TEtrfKro2000* FTrWgs = nullptr;
    double FTstBlizke = 0.0005;
    int32_t FElInd = 0, FCount = 0, FRefused = 0;
    int32_t FUpdateSelObjCount = 0, FSelObjCount = 0;
    bool FSelChanged = false;
    // The geometry records are packed: kept on their natural alignment here.
    alignas(8) TDRect FLimD;
    alignas(8) TDRect FLimK;
    alignas(8) TDRect FLimOknaD;
    alignas(8) T2DTransf FToKrovak;
    alignas(8) T2DTransf FFromKrovak;
    TLRect FLimOknaL;
    uint8_t FShapeType = 0, FShType = 0, FTypKrovak = 1;
};

// A point shapefile (type 1, no table of its own) from the rows of the table of the same name: the point of
// each row from its Y and X columns (S-JTSK), so that the table is the new layer's attribute table.
void DbfBodyToShp(const std::string& shpName, int32_t iY, int32_t iX);

} // namespace tarvo
