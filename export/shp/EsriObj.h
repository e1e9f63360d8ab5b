// A shapefile layer opened for viewing: the index of its records with their boxes and label points, the
// walk over the records that overlap a window, the conversion between the file's coordinates and
// S-JTSK (by the coordinate kind decided from the layer box, or the ETRF2000 transformer for a
// geographic layer), the selection and the XYZ export.
#pragma once

#include "export/shp/EsriPopis.h"
#include "export/shp/EsriShape.h"
#include "foundation/DLibType_Records.h" // TDispHdr
#include "foundation/SIGLIB_Transf.h"    // T2DTransf
#include "foundation/DSysUtil_Types.h"   // TSelectType

#include <cstdint>
#include <functional>
#include <optional>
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
struct TObjIdent2;

// The message posted to every form when the selected count changes.
constexpr uint32_t GDM_SHPSELCHANGED = 1345;

// The database link of a layer's attribute table, as the layer sees it: whether the user changed the
// table's data through it.
class IShpDbLink {
public:
    virtual ~IShpDbLink() = default;
    virtual bool ModifyDBF() const = 0;
};

// What a layer asks and tells the user, bound by the program: whether to keep the changes of an edited
// layer ("Dotaz", Yes and No; unset keeps nothing; none when nobody answered, as at an end cut short) and
// the messages of a missing table or a failed save.
struct TEsriObjContext {
    std::function<std::optional<bool>(const std::string& text)> AskSave;
    std::function<void(const std::string& text)> ShowMessage;

    void Reset() { *this = {}; }
};
TEsriObjContext& EsriObjCtx();

class TEsriObj {
public:
    // The file mode of a layer opened for editing (read and write, exclusive).
    static constexpr uint32_t ModeEdit = 18;

    // Opens the shapefile jm (".shp"; its ".shx" beside it) for viewing with the file mode, or with mode
    // 18 for editing: the ".shp" stays locked open and records are read from and saved into a private work
    // copy. The create mode raises "SHP nelze vytvořit", a missing file the stream's open error.
    TEsriObj(const std::string& jm, uint32_t mode);
    // A new shapefile of the type with a built-in attribute structure (0 to 5; 250 no table), written
    // whole when the layer closes: the ".shp" with its completed header, the ".shx" and the ".dbf". The
    // layer takes coordinate kind 1.
    TEsriObj(const std::string& jm, int32_t AShapeType, uint8_t ADbStruct);
    // A new shapefile (as the constructor above) of the source's type (NewShapeType 0) or another, in the
    // source's coordinates, whose table has the structure of the source's; raises "Source=NIL" without one.
    TEsriObj(const TEsriObj* Source, const std::string& jm, int32_t NewShapeType);
    // Only the ".shp" header (shape type, box, Z and M ranges) and the name of the attribute table; no
    // index and no shape buffer. Raises the stream's open error, "Soubor nelze přečíst %s" for a short header.
    static std::unique_ptr<TEsriObj> CreateInfo(const std::string& jm);
    ~TEsriObj();
    TEsriObj(const TEsriObj&) = delete;
    TEsriObj& operator=(const TEsriObj&) = delete;

    int32_t ShapeType() const { return FShapeType; }
    int32_t ShType() const { return FShType; }
    bool Plosny() const { return FShType == 3; }
    const TDRect& Limits() const { return FLimK; }
    const TDRect& LimD() const { return FLimD; }
    const TDPoint& RangeZ() const { return FRangeZ; }
    const TDPoint& RangeM() const { return FRangeM; }
    int32_t Count() const { return FCount; }
    int32_t ElInd() const { return FElInd; }
    // The file records are read from (an edited layer's work copy) and the shapefile's own ".shp".
    const std::string& FileName() const;
    // The attribute table: the ".dbf" beside the ".shp" (found in any case).
    std::string DbfFileName() const;
    const std::string& GetOrigFileName() const { return FFileName; }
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
    // The theme class of entry i from 1 (a renderer's class); nothing outside the index.
    void SetEntryClass(int32_t i, int32_t FID) {
        if (i >= 1 && i <= FCount)
            FAdr[size_t(i - 1)].FID = FID;
    }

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
    // byte 88), none when the ".dbf" is missing or unreadable (DbfError then says "Chybí soubor " + name)
    // or its memo file damaged or unreadable ("Poškozený soubor memo: " + the memo file). A missing memo
    // file leaves the memo fields without values (DbfError "Chybí soubor " + the memo file); the copy's
    // memo fields are emptied then, so that a save keeps the memos written since and no others.
    const platform::TDbfTable* FDbf() const { return FDbfTable.get(); }
    // The working copy read anew, with what the attribute link saved into it since opening; none without
    // a table.
    std::unique_ptr<platform::TDbfTable> CurrentTable() const;
    const std::string& DbfWjm() const { return FDbfWjm; }
    // Another working copy of the ".dbf" with its memo file, for the caller to delete (DeleteDbfTable); ""
    // when the files cannot be copied. Opening the copy checks it.
    std::string CopyDbfToTemp() const;
    const std::string& DbfError() const { return FDbfError; }
    // The database link working on the table's working copy (not owned; none to drop it). An edited layer
    // closed without changes of its shapes writes the table back when the link changed its data.
    void SetDbLink(IShpDbLink* ADbLink) { FDbLink = ADbLink; }
    IShpDbLink* DbLink() const { return FDbLink; }
    // The value of column Index of the current record's row; false when the table is elsewhere.
    bool GetDbfValue(int32_t Index, std::string& Value) const;
    // "DBF:" and a "%10s=%s" line (name, value) per column of row rec (from 1) into ss; nothing without the
    // table or outside its rows.
    void ListDbfRecord(int32_t rec, std::vector<std::string>& ss) const;

    // Label texts, one per index entry, from the column PolNam over the table's rows in order (with Nedupl
    // a text seen in an earlier row is stored empty), or the parcel labels for "$SHPSPI" (result 1); a
    // column the table lacks changes nothing (result 0).
    int32_t InitPopisJm(const std::string& PolNam, bool Nedupl);
    // The labels of the theme: its label column when labels are switched on.
    void InitPopisD();
    bool JeShpSpi() const { return FJeShpSpi; }
    // The label of entry ElInd from 1; none without labels or outside them.
    const TEsriPopis* Popis(int32_t ElInd) const {
        return ElInd >= 1 && size_t(ElInd) <= FPopis.size() ? &FPopis[size_t(ElInd - 1)] : nullptr;
    }
    // The link table: a copy of the table as jmShp with "_I.dbf" for its extension, with the columns
    // MSLINK (1…n) and MAPID (MapID) and a primary index on MSLINK; its file name without folder, "" when
    // the layer has no table.
    std::string DbfAddMsLink(int32_t MapID, const std::string& jmShp);
    // The label points into the table of an edited layer: the columns DEFX and DEFY (added when missing)
    // of every record's row; the old table stays as "~.dbf". Raises the table's error and then changes
    // nothing.
    void DefBodToDBF();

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
    // asked for every column index, 4 the 34 bytes of a packed parcel identifier, land type, land use,
    // int32 area, int32 ownership sheet and int64 parcel identifier, 5 a
    // std::function<bool(const std::string&, platform::TFieldValue&)> asked by column name (none: the
    // area and label point), others nothing.
    void AppendX(TEsriShape& aObj, const void* Data, const TDPoint& DEFB);
    // A new file made by the copy constructor: appends the source's current record (area parts closed)
    // with the source's row of its record number. False on layers that are not new files.
    bool AppendFrom(TEsriObj& Source);
    bool JeExport() const { return FJeExport; }
    uint8_t DbStruct() const { return FDbStruct; }
    // Writes a new file's three files now (closing does it otherwise); raises the writer's error.
    void CloseNew();
    // A new file's records are dropped and its files never written.
    void DiscardNew();

    // Editing (mode 18): the record of index entry oi.IDO4 into EdObj, marked as being edited; false out
    // of range, for an unreadable record and for layers of points. The walks read into wobj, so that a
    // repaint during an edit leaves the edited shape alone.
    bool EditMod() const { return FEditMod; }
    bool ElEdit() const { return FElEdit; }
    bool Modify() const { return FModify; }
    int32_t EdInd() const { return FEdInd; }
    bool StartEditElem(const TObjIdent2& oi);
    bool EndEditElem();
    // The shape being edited (an edited layer only).
    TEsriShape& EdObj() { return *FEdObj; }
    // Saves EdObj as the edited record into the work copy: over the previous version when it is not
    // longer, else at the work copy's end; the previous version goes to PrecObj. A failure is raised and
    // leaves the index entry and the edit as they were.
    void SaveEdElem();
    // Marks the entry deleted (left out when the files are rewritten) and hides it.
    bool DeleteElem(int32_t Index);
    TEsriShape& PrecObj() { return *FPrecObj; }
    // Rewrites the edited shapefile now (closing asks whether to): the kept records renumbered 1…n in index
    // order with their rows, after backups "~.shp" (replaced), "~.shx" and "~.dbf" (an earlier one stays).
    // The three new files are complete before any replaces its old one; raises the error otherwise and
    // the old files stay as they were.
    void SaveEdited();
    // Before the layer is freed, outside its destructor: an edited layer with changes of its shapes asks
    // whether to keep them and rewrites the files on Yes; one whose link alone changed the table writes
    // the table back (once the files were rewritten, with the kept shapes, as they were saved). A failure
    // is told by the user's file and refuses the close (false): the layer stays modified, so that the
    // next close asks again (about the table when only its rows failed) and No lets it go. A layer freed
    // unasked keeps nothing.
    bool QueryClose();

    // The shape buffers' scratch for a record's content.
    std::vector<uint8_t>& ReadBuffer() { return FReadBuf; }

private:
    void ReadIndex(const std::string& shx);
    void BuildIndex();
    void ComputeLimK();
    void ReadShape(TEsriShape& obj, int32_t Index);
    void WriteNewRecord(TEsriShape& aObj);
    // The shape's box (stored into it) and Z and M ranges widen box and ranges.
    static void IncludeShape(TEsriShape& s, TDRect& box, TDPoint& rangeZ, TDPoint& rangeM);
    // The 100-byte header of a file of this layer's type: its length in words, the box and the Z and M
    // ranges (0 for those the type lacks or no record has).
    std::string ShpHeader(int32_t words, const TDRect& box, const TDPoint& rangeZ, const TDPoint& rangeM) const;
    // An index entry: offset and content length, both in words.
    static std::string ShxEntry(int32_t offsetW, int32_t lengthW);
    void OpenDbfCopy();
    // A memo field of an open table whose memo file is missing: it has no values (told once, at opening).
    bool MemoMissing(int32_t field) const;
    // CopyDbfToTemp's copy; raises the error, EDbfMemoDamaged for a memo file there that cannot be read.
    std::string MakeDbfCopy() const;
    // The work copy of the table as it is now, read in the ".dbf"'s own code page (the copy's language
    // byte names another).
    std::unique_ptr<platform::TDbfTable> OpenWorkTable() const;
    struct TInfoOnly {};
    TEsriObj(const std::string& jm, TInfoOnly);
    void OpenForEdit(const std::string& jm, uint32_t mode);
    void ResetEdit();
    void WriteBackDbf();
    // A table whose memo file was missing at opening keeps the table before the save as "~.dbf",
    // replacing an older backup; a failure is raised.
    void KeepMemoBackup();

    std::unique_ptr<TBufStream> ShpF;
    std::unique_ptr<TBufStream> wShpF; // an edited layer's ".shp", held locked
    std::unique_ptr<TEsriShape> FPrecObj;
    std::unique_ptr<TEsriShape> FEdObj;
    bool FEditMod = false, FElEdit = false, FModify = false;
    int32_t FEdInd = -1, FEdRecNum = 0;
    uint8_t FDbfLang = 0; // the language driver of the ".dbf" itself
    std::unique_ptr<TEsriShape> Fwobj;
    std::vector<TEsriAdrRec> FAdr;
    std::vector<uint8_t> FReadBuf;
    std::unique_ptr<platform::TDbfTable> FDbfTable;
    std::unique_ptr<TEsriFeatObj> FFeat;
    std::vector<TEsriPopis> FPopis;
    IShpDbLink* FDbLink = nullptr;
    bool FJeShpSpi = false;
    std::unique_ptr<platform::TDbfWriter> FNewDbf; // the table of a new file
    std::string FNewShp;                           // a new file's records after its header
    std::vector<int32_t> FLenW;                    // a new file's content lengths in words
    bool FJeExport = false;
    uint8_t FDbStruct = 250;
    alignas(8) TDPoint FRangeZ;
    alignas(8) TDPoint FRangeM;
    std::string FFileName, FDbfWjm, FDbfError;
    std::string FUkladany;         // the user's file a save writes now, told when it fails
    bool FMemoChybi = false;       // the table's memo file was missing at opening and nothing was saved since
    bool FRadkyNeulozeny = false;  // the link's rows could not be written back at the last close
    bool FUlozeno = false;         // the files were rewritten renumbered: the working rows no longer match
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
