// The data module behind a drawing's database link: a folder of dBASE/FoxPro tables (or an Access file of
// another program, read only) with the mapping of entity numbers to tables, the table of the current
// entity with its record found by link value or record number, the hidden service columns, the SQL
// connection of the search window and its temporary result table.
#pragma once

#include "platform/DataSet.h"
#include "platform/DbUserSql.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace tarvo::platform {
class TDbConnection;
class TDbfFolderDb;
class TDbfTable;
class TMdbFile;
} // namespace tarvo::platform

namespace tarvo {

class TDgnDbLink;

// A link column's value as a whole number; false for null and for a text that is no whole number.
bool LinkValue(const platform::TFieldValue& v, int64_t& out);

// The table of the current entity: its live records in memory (a dataset whose rows know their record
// in the file), the editing state, and what of it may be edited. Values are written into the record of
// the file in place when posted; fields that an index of the table's .MDX or .CDX covers stay as they are.
class TDgnTable {
public:
    enum class TState : uint8_t { Inactive, Browse, Edit };

    TDgnTable();
    ~TDgnTable();

    // A dBASE table; raises the dBASE layer's error and stays closed.
    void OpenDbf(const std::string& fileName, bool foxPro);
    // A table of an Access file; always read-only.
    void OpenMdb(platform::TMdbFile& file, const std::string& name);
    void Close();
    bool Active() const { return FState != TState::Inactive; }
    TState State() const { return FState; }
    const std::string& FileName() const { return FFileName; }
    bool FoxPro() const { return FFoxPro; }
    // Closing and reopening an open table, as the table component does.
    void SetReadOnly(bool value);
    bool ReadOnly() const { return FReadOnly || !FDbf; }

    platform::TDataSet& Data() { return FData; }
    const platform::TDataSet& Data() const { return FData; }
    int32_t FieldCount() const { return FData.FieldCount(); }
    int32_t FindField(std::string_view name) const { return FData.FindField(name); }
    bool IsMemo(int32_t field) const;
    // The current row's value as text (numbers in their shortest form, memos whole).
    std::string Text(int32_t field) const;
    // The 1-based record number of the current row in the file (0 without one).
    int32_t RecNo() const;
    // Makes the row of the file's record (from 1) current; false when it is not a live row.
    bool GotoRecNo(int32_t recNo);
    // Makes a row current and tells the data event.
    void MoveTo(int32_t row);
    bool IsIndexed(int32_t field) const;

    // Editing the current row: only when writable; Post writes the changed fields into the file and
    // reads it again; Cancel forgets them.
    void Edit();
    // Sets a field of the row being edited; raises EDbfError for a field that may not be edited.
    void SetFieldText(int32_t field, const std::string& text);
    void Post();
    void Cancel();

    // After every move and every change of the current row's values.
    std::function<void()> OnDataChange;
    // Before a post writes the row.
    std::function<void()> OnUpdateData;

private:
    void Load();
    void ReadIndexedFields();

    TState FState = TState::Inactive;
    std::string FFileName;
    bool FFoxPro = false;
    bool FReadOnly = true;
    std::unique_ptr<platform::TDbfTable> FDbf;
    platform::TDataSet FData;
    std::vector<uint32_t> FRecOf; // the file's record (from 0) of each row
    std::vector<bool> FIndexed;   // per field: a tag of an index covers it
    std::vector<std::pair<int32_t, platform::TFieldValue>> FEdits;
};

class TDmDgn1 {
public:
    using TEvent = std::function<void(TDmDgn1&)>;

    TDmDgn1();
    ~TDmDgn1();
    TDmDgn1(const TDmDgn1&) = delete;
    TDmDgn1& operator=(const TDmDgn1&) = delete;

    // 1 catalogue table "mscatlog", 2 and 3 tables listed after the path, 4 a shapefile's DBF.
    void SetSubTyp(uint16_t Value) { FSubTyp = Value; }
    uint16_t SubTyp() const { return FSubTyp; }
    // The database path first, then (sub-types 2 to 4) "number=table" items, separated by ";". Raises the
    // database's error for a path that does not open: no table is open then.
    void SetDbPath(const std::string& Value);
    std::string DbPath() const;
    // Whether the link has a table for the entity.
    bool TestEntNum(int32_t Value) const;
    // Opens the entity's table (65535 or negative: the first of the list); the entity now in force, 0 when
    // none.
    int32_t SetEntNum(int32_t Value);
    int32_t Entity() const { return FEntity; }
    bool GotoRecNum(int32_t RecNum);
    bool GotoMslink(int64_t msl);

    // The visible columns: the table's fields without the service columns while they are hidden.
    int32_t ColCount() const { return FColCount; }
    std::string GetColName(int32_t Index) const;
    std::string GetColValue(int32_t Index) const;
    // The table's field of a visible column; -1 when there is no column index.
    int32_t GetFIndPol(int32_t Index) const;
    void SetHidPol(const std::string& Value);
    const std::string& HidPol() const { return FHidPol; }
    void SetIsHide(bool Value);
    bool IsHide() const { return FIsHide; }

    // The current entity's table name without extension.
    const std::string& TableName() const { return fTableName; }
    // TbHl gets the source's structure (and a "RecNo_" column).
    void ThCopyStructure(const platform::TDataSet* ASource, bool JeRecNo);
    // The connection the search window's queries run on; nullptr before a path is set.
    platform::TDbConnection* Connection() const;

    TEvent OnChangeData;   // the current row of TableA moved or changed
    TEvent OnUpdateData;   // TableA is about to post its row
    TEvent OnChangeEntNum; // the table changed while the search window shows
    // Refills the record window after the table changed.
    TEvent OnTableOpened;

    TDgnDbLink* DgLink = nullptr; // the owning link
    std::string OrigName;
    std::string MapIdName = "MAPID"; // empty when the table lacks it
    bool ModifyDBF = false;          // a value was edited
    bool DbHlShowing = false;        // the search window is visible

    TDgnTable TableA;
    platform::TUserSqlQuery PaQuery; // the search window's query: the user's SQL
    std::string TbHlName;            // the temporary result table's file
    platform::TDataSet TbHl;

private:
    void CloseDb();
    void OpenDb(const std::string& path);
    void RebuildIndPol();
    std::string EntityTable(int32_t Value, int32_t& entity) const;
    void BuildLinkIndex();

    uint16_t FSubTyp = 0;
    bool FIsHide = false;
    int32_t FEntity = -1;
    int32_t FColCount = 0;
    std::vector<int32_t> FIndPol;
    std::string FHidPol;
    char FHidSep = ',';
    std::string fTableName;
    std::string FPath; // the folder, or the Access file
    std::unique_ptr<platform::TDbfFolderDb> FFolder;
    std::unique_ptr<platform::TMdbFile> FMdb;
    std::unique_ptr<platform::TDbConnection> FMdbSql;
    // Rows of TableA by link value (kind 6: by entity and link value), built on first use.
    bool FLinkIndexBuilt = false;
    std::unordered_map<int64_t, int32_t> FByLink;
    std::unordered_map<int64_t, std::unordered_map<int64_t, int32_t>> FByEntityLink;
};

} // namespace tarvo
