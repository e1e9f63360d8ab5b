// What the parcel database window of a NYSPA table link does without widgets: the parcel of a picked
// element (first page), the map's parcel questions (area, title deed, land kind), the list of all parcels
// for other windows, and "Spustit SQL" over the table's folder with the window and parcel-list filters
// into the temporary result table.
#pragma once

#include "foundation/DSysUtil_Catalog.h" // TMapJmDbPolObj
#include "foundation/DSysUtil_Parcels.h"
#include "foundation/DSysUtil_Select.h" // TObjSelect
#include "foundation/DbfUtil.h"         // TXbaseStruct
#include "platform/DataSet.h"
#include "platform/DbUserSql.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tarvo {

namespace platform {
class TDbfFolderDb;
}
class TGDSource;
class TGdsDbLink;
class THlParCis_N;
struct TParTelInfo;

// A parcel of a cadastral list with its land kind, land use, area and title deed.
struct THlParCisRec_2Ex {
    TParCisVFKA ciV;
    int32_t DruhPoz = 0;
    int32_t NemVyuz = 0;
    int32_t Vymera = 0;
    int32_t LV = 0;
};

// The window and parcel-list filters of a query window's "Spustit SQL".
struct TResultFilter {
    bool Okno = false;    // "Okno" enabled and ticked
    bool OknoPlus = true; // TBvyberOkno "+": the parcels inside the window, "-" those outside
    int32_t OknoTyp = 0;  // 1 the rectangle Lim, 2 the fence element Fenc
    TDRect Lim;
    void* Fenc = nullptr;
    THlParCis_N* List = nullptr; // the drawing's parcel list when its filter is ticked
    bool SeznamPlus = true;      // TBSeznam "+": the listed parcels, "-" the others
    bool DleSeznamu = false;     // " dle seznamu": ordered by the list's positions ("RecNo_")
    bool DefBody = false;        // "X" and "Y" from the list's definition points
    // In a work drawing of this parcel-number type a land parcel not listed is looked for as a building.
    int32_t RetryTypParCis = 1;
};
// A query row that passed: its list position (-n for the n-th passed row without an entry) and the list's
// definition point.
struct TPassedRow {
    int32_t Row = 0, RecNo = 0;
    double X = -2147483647, Y = -2147483647;
};
// Whether the query's columns name parcels (the filters, "Zobraz" and the drawing commands need them).
bool MapNamesParcels(const TMapJmDbPolObj& map);
// The parcel list of a register table (its columns in map, their names in fl) in q: every row ordered by
// territory (when mapped), group (or ZDP and numbering kind), number, subdivision and part (when mapped),
// each column of the map checked against the fields the query has. False, with q closed, when the map names
// no parcels, the table cannot be read or lacks a column of the map.
bool OpenWorkPar(platform::TDbQuery& q, const std::string& table, const TMapJmDbPolObj& map,
                 const TXbaseStruct& fl);
// q's current row as a parcel of the list, each value by the name map gives its column: the territory
// from the row where it is above 0 (else ku) and the former one, a title deed only with a positive sheet
// number, quality 255 without its column, the land use as the table stores it; the parcel identifier, which
// the tables do not hold, is idPar. False at q's end.
bool ReadWorkPar(platform::TDbQuery& q, const TMapJmDbPolObj& map, const TXbaseStruct& fl, int32_t ku,
                 int32_t idPar, TMemParQydRec& r);
// A register table of the older form, which keeps a culture and its use (a PPOLVZ column).
bool StaraKultura(const TXbaseStruct& fl);
// The rows of q (its columns mapped in map) that pass the filters, ordered by list position with
// DleSeznamu; the fence's elements are asked of own, the rows' parcels of the link. A row without a parcel
// is outside the window and the list.
std::vector<TPassedRow> FilterRows(platform::TDbQuery& q, TGdsDbLink* link, const TMapJmDbPolObj& map,
                                   TGDSource* own, const TResultFilter& f);

// The result rows of a query window in a work drawing, each row's parcel found through the link's column
// map of the result; rows without one are skipped. "Vyber ve QYD": every centroid of the rows' parcels
// selected (or unselected) in one batch; the number of elements whose state changed.
int32_t VyberVeQydRows(TGDSource* own, platform::TDataSet& tb, TGdsDbLink& link, bool select);
// "Popisy QYD" in a writable drawing: the label text of each row (current in tb) at every centroid of its
// parcel, moved by the offsets in millimetres at the map scale; the number of labels written. The labels go
// to the elements of type centroidType, by default to those the drawing's centroid kind names.
int32_t PopisyQydRows(TGDSource* own, platform::TDataSet& tb, TGdsDbLink& link,
                      const std::function<std::string(int32_t row)>& rowText, uint16_t feature, uint8_t frame,
                      double verPos, double horPos, double rotation, int32_t centroidType = -1);

class TDbParc1 {
public:
    explicit TDbParc1(TGdsDbLink& link);
    ~TDbParc1();
    TDbParc1(const TDbParc1&) = delete;
    TDbParc1& operator=(const TDbParc1&) = delete;

    // The drawing source; FNeniQYD when it is not the work drawing.
    void SetOwn(TGDSource* Value);
    TGDSource* Own() const { return FOwn; }
    bool FNeniQYD = true;

    // The folder of the parcel tables (the queries closed, the editor and caption cleared).
    void SetEnPath(const std::string& folder);
    const std::string& EnPath() const { return FDatabaseName; }
    // The table: the editor's query of it, its structure mapped, the caption.
    void SetTableName(const std::string& name);
    const std::string& TableName() const { return FTableName; }
    // The set number: the table "NYSPA%-3.3d.dbf".
    void SetPorCis(int32_t n);
    int32_t PorCis() const { return FPorCis; }

    // The first page's parcel of a key; the window is shown (OnParcel) in every case.
    bool GotoMslink(int64_t key);
    bool GotoCentrCislo(const TCentrCisloX& Value, int32_t KU_KOD, bool NoShow, int32_t KU_PUV);
    // VYMERA of the first page's parcel; -1 when none.
    int32_t GetVymera() const;
    int32_t GetDbArea(const TCentrIndex2* pc);
    bool GetParTel(const TCentrIndex2* pc, TParTelInfo& Value);

    // Every parcel of the table in PaQuery through the table's column map, ordered by territory (when
    // mapped), group (or ZDP and numbering kind), number, subdivision and part (when mapped); the names
    // checked against the table's fields. False, with no parcels, when the map names no parcels or a column
    // the table lacks. A parcel has a title deed when its sheet number is positive; quality 255 when absent.
    bool SelWorkPar();
    bool GetSelWorkPar(TMemParQydRec& r);
    bool NextWorkPar();
    // The table is of the older form (StaraKultura): its land use is converted where it is used.
    bool StaraKultura() const;

    // Every parcel in QParSel ordered by territory, (title deed), ZDP, SK12, number, subdivision, part and
    // former territory; false when the table lacks one of these columns.
    bool ParSel(bool DleLV);
    void GetParCisVFKA(const platform::TDbQuery& q, TParCisVFKA& ciV) const;
    bool GetCisRec_2Ex(const platform::TDbQuery& q, THlParCisRec_2Ex& r) const;

    // "Spustit SQL" and its switches.
    struct TSwitches {
        bool Okno = false;       // "Okno" enabled and ticked
        bool OknoPlus = true;    // TBvyberOkno "+"
        bool Seznam = false;     // CBxSezParcel ticked
        bool SeznamPlus = true;  // TBSeznam "+"
        bool DleSeznamu = false; // " dle seznamu" visible and ticked
    };
    // The window of the filter: 0 none, 1 the rectangle, 2 the fence (its elements found by the source).
    int32_t OknoTyp = 0;
    TDRect Lim;
    void* Fenc = nullptr;
    // The parcel list of the source; nullptr when it has none.
    std::function<THlParCis_N*()> SourceList;
    // Runs the prepared lines into TbHl; false when there was nothing to run. The database's error passes
    // on with the result empty.
    bool Spustit(const std::vector<std::string>& lines, const TSwitches& sw);
    // The state after a run.
    bool JeRecNo = false;
    bool ZobrazEnabled = false; // the result has parcel numbers
    bool DefBody = false;       // "X" and "Y" filled from the list
    // Display widths in characters per field of TbHl; 0 hides it.
    std::vector<int32_t> Widths;
    int32_t RowCount() const;

    // "Zobraz" of the result row: the drawing's element of its parcel fitted in the first view; the mark
    // for the map, none when the row has no parcel or the drawing no element of it.
    std::optional<TObjSelect> Zobraz(int32_t row);
    // "Vyber ve QYD": every centroid of the result's parcels selected (or unselected) in one batch; the
    // number of elements whose state changed.
    int32_t VyberVeQyd(bool select);
    // "Popisy QYD": the label text of each row (rowText of the row, current in TbHl) at every centroid of
    // its parcel, moved by the offsets in millimetres at the map scale; the number of labels written.
    int32_t PopisyQyd(const std::function<std::string(int32_t row)>& rowText, uint16_t feature, uint8_t frame,
                      double verPos, double horPos, double rotation);

    std::string Caption;
    std::string EditorText; // the editor's query after SetTableName
    // The first page changed; show: bring the window forward.
    std::function<void(bool show)> OnParcel;

    platform::TDbQuery Query1, QueryHled, QParSel;
    platform::TUserSqlQuery PaQuery; // the user's SQL and the parcel list
    platform::TDataSet TbHl;
    TMapJmDbPolObj MapQ;
    TXbaseStruct fl;
    std::string fjmdb;

private:
    bool ParcelQuery(int32_t skup, int32_t cis, platform::TDbQuery& q, int32_t pod);
    bool LookupCentr(const TCentrIndex2* pc);
    std::string SqlTable() const;
    bool HasColumn(TMapJmDbPar p) const;
    void CloseAll();
    void SetWidths();
    bool RowParcel(int32_t row, TParCisVFKA& ciV, int32_t& druhPoz, int32_t& vymera) const;

    TGdsDbLink& FLink;
    TGDSource* FOwn = nullptr;
    std::string FDatabaseName;
    std::string FTableName;
    int32_t FPorCis = 0;
    TMapJmDbPolObj FMapTable; // the table's columns (from its structure)
    std::unique_ptr<platform::TDbfFolderDb> FDb;
};

} // namespace tarvo
