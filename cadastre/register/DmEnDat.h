// The older real-estate register: dBASE tables, one folder per district, with catalogue tables for the
// folder and parcel, ownership and soil-valuation tables per territory. The data module selects the
// folder (EnPath) and the territory (PorCis), keeps the owner and valuation tables in step with the
// current parcel, positions the parcel table on a parcel of the drawing, queries all parcels of the
// territory and turns the register's codes into short texts. Each register link of a drawing creates
// its own instance. Only reads.
#pragma once

#include "foundation/DSysUtil_Parcels.h" // TCentrCisloX, TMemParQydRec
#include "platform/DataSet.h"
#include "platform/DbUserSql.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tarvo::platform {
class TDbfFolderDb;
class TDbfTable;
} // namespace tarvo::platform

namespace tarvo {

class TGdsDbLink;

// A cursor over a register table: its live records in the order of an index, a range of that order, a
// filter "field = value" and the current record. Keys are texts: each key field right-aligned (numbers)
// or left-aligned (texts) to its width, the field's length unless the index says otherwise.
class TEnTable {
public:
    struct TKeyPart {
        std::string Field;
        int32_t Width = 0; // 0: the field's length
    };

    std::string FileName;
    // The production index tag whose order the table takes, and its key fields.
    std::string IndexName;
    std::vector<TKeyPart> Key;
    // After every move of the current record.
    std::function<void(TEnTable&)> OnDataChange;

    TEnTable();
    ~TEnTable();
    TEnTable(const TEnTable&) = delete;
    TEnTable& operator=(const TEnTable&) = delete;

    // Another index; the order is built again when the table is open (the range and filter dropped).
    void SetIndex(std::string name, std::vector<TKeyPart> key);
    // Reads the table (raises the dBASE layer's error, leaving it closed) and stands on its first record.
    void Open();
    void Close();
    bool Active() const { return FTable != nullptr; }
    const platform::TDbfTable* Table() const { return FTable.get(); }

    // The key text of values in the order of the key fields (numbers given as decimal text).
    std::string MakeKey(const std::vector<std::string>& values) const;
    // Restricts the records to keys from lo to hi (both included) and stands on the first.
    void SetRange(const std::string& lo, const std::string& hi);
    void CancelRange();
    // Only the records whose field equals the text (trimmed); an empty field name drops the filter.
    void SetFilter(const std::string& field, const std::string& value);
    // Stands on the first record at or after the key (the last when none); false when the table is empty.
    bool FindNearest(const std::string& key);
    // Stands on the record of the key; stays and returns false when there is none.
    bool FindKey(const std::string& key);
    // Stands on the table's record (from 0) when it is visible; false otherwise.
    bool GotoRecord(uint32_t rec);

    void First();
    void Next();
    bool Eof() const { return FPos >= FView.size(); }
    bool IsEmpty() const { return FView.empty(); }
    int32_t RecordCount() const { return static_cast<int32_t>(FView.size()); }
    // The current record of the table (from 0); UINT32_MAX when there is none.
    uint32_t RecNo() const;

    // The visible records by row (from 0), for grids: a field of a row as AsString gives it, the row made
    // current, the current row (-1 at the end).
    std::string RowString(int32_t row, std::string_view field) const;
    void MoveToRow(int32_t row);
    int32_t Row() const { return Eof() ? -1 : static_cast<int32_t>(FPos); }

    bool HasField(std::string_view field) const;
    // Fields of the current record: texts trimmed, "" / 0 when there is no record or no such field.
    std::string AsString(std::string_view field) const;
    int64_t AsInteger(std::string_view field) const;
    double AsFloat(std::string_view field) const;

private:
    std::string KeyOfRecord(uint32_t rec) const;
    std::string KeyPartText(size_t part, std::string_view value) const;
    void Rebuild();
    void Moved();

    std::unique_ptr<platform::TDbfTable> FTable;
    std::vector<int32_t> FKeyFields;
    std::vector<uint32_t> FOrder; // live records in key order
    std::vector<std::string> FKeys;
    std::string FLo, FHi;
    bool FRanged = false;
    int32_t FFilterField = -1;
    std::string FFilterValue;
    std::vector<uint32_t> FView; // visible records
    size_t FPos = 0;
};

// The parcel index of the parcel tables: PARSKUP, PARCIS, PARPOD, PARDIL.
const std::vector<TEnTable::TKeyPart>& EnKeyParcela();

class TDmEn2 {
public:
    using TOnChangeParc = std::function<void(TDmEn2& Sender)>;

    TDmEn2();
    ~TDmEn2();
    TDmEn2(const TDmEn2&) = delete;
    TDmEn2& operator=(const TDmEn2&) = delete;

    // Opens the folder's catalogue tables (closing both sets first); the same folder again does nothing.
    // A missing catalogue or owners table raises the dBASE layer's error.
    void SetEnPath(const std::string& folder);
    const std::string& EnPath() const { return FEnPath; }
    // Opens the territory of the order number, or of the next one in order.
    void SetPorCis(int32_t value);
    int32_t PorCis() const { return FPorCis; }

    // Restrict DBpa to one parcel, all its parts, and stand on the first; false when there is none.
    bool GotoCentrCislo(const TCentrCisloX& Value, int32_t KU_KOD, int32_t KU_PUV, bool NoShow);
    // msl: PARSKUP × 100000000 + PARCIS × 1000 + PARPOD.
    bool GotoMslink(int32_t msl);
    // VYMERA of the current parcel; -1 when DBpa is closed or at its end.
    int32_t GetVymera() const;
    // Every parcel of the territory in key order in PaQuery, read through the table's column map as the
    // register's tables are (OpenWorkPar); false when DBpa is closed, cannot be read or has none.
    bool SelWorkPar();
    // The current row of PaQuery (ReadWorkPar, a row without a territory above 0 in the drawing's or the
    // catalogue's, ID_PAR -1); false at its end. The caller advances the query.
    bool GetSelWorkPar(TMemParQydRec& r);
    // The list's table keeps the older register's culture pair (TDbParc1::StaraKultura).
    bool StaraKultura() const;
    // The price of the valuation code; 0 without the price table or the code.
    double CenaBonity(const std::string& S) const;
    // TbHl becomes an empty table with the fields of ASource (with JeRecNo an integer "RecNo_").
    void ThCopyStructure(const platform::TDataSet* ASource, bool JeRecNo);

    // Code texts of the register.
    static std::string DruhPoz_(int32_t n);
    static std::string NemVyuzX(int32_t kul, int32_t vyu);
    static std::string KvalVym(int32_t SkParc, int32_t n);
    static std::string KvalVym_(int32_t SkParc, int32_t n);
    static std::string VlastVztah(int32_t n);

    // Folder tables.
    TEnTable DBKatal, DBoborg, DbObOrgH, DbCObce, DbDefBo;
    // Territory tables.
    TEnTable DBpa, DbPaH, DBuv, DbUvH, DbBon, DbBonCen, DbXY;
    // SQL over the folder: the batch parcel query, the search window's queries, the definition points.
    std::unique_ptr<platform::TDbfFolderDb> Sql;
    platform::TUserSqlQuery PaQuery; // the user's SQL and the parcel list
    platform::TDbQuery QDefBo;
    // The search window's result table: a temporary dBASE file, its fields and rows in memory.
    std::string TbHlName;
    platform::TDataSet TbHl;

    // The current place.
    int32_t OkrCis = 0;
    std::string OkrNaz;
    int32_t KuCis = 0; // the territory code (KATUZ)
    std::string KuNaz, KuKod, KuPorc;
    int32_t ObecCis = 0;
    std::string ObecNaz, ObecIdent;
    std::string GdsJm; // the owning drawing's file, set by the link
    // The territory code of the owning drawing for the parcel identifiers; 0: the catalogue's IDENTCIS.
    int32_t GdsKuKod = 0;
    std::string PVZ; // PPOLVZ of the current parcel
    std::string bo_BPEJ, bo_Cena;
    bool JeDefBo = false;
    bool DbPa_Ne = false; // DbPaH moves without dragging DBpa

    TOnChangeParc OnChangeParc, OnChangeObOrg, OnChangePorCis, OnChangeKatal;
    TGdsDbLink* DgLink = nullptr;

    // The registered SQL name of the territory's parcel table ("NYSPA007"); empty while closed.
    std::string PaTableName() const;

private:
    void CloseFolder();
    void CloseTerritory();
    void OpenPriceTable();
    void DsPaDataChange();
    void DsPaHDataChange();
    void DsObOrgHDataChange();
    bool RangeOnParcel(int64_t skup, int64_t cis, int64_t pod);
    std::string TerritoryFile(const char* prefix) const;

    std::string FEnPath;
    int32_t FPorCis = 0;
    std::map<std::string, double> FPrices;
    struct TSloupcePa;
    std::unique_ptr<TSloupcePa> FSloupcePa;
};

} // namespace tarvo
