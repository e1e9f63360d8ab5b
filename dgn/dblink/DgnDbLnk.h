// The link of a drawing (a DGN drawing, a work drawing, a shapefile layer) to dBASE or FoxPro tables,
// one per entity number, or to the tables of an Access file of another program: an element's linkage
// (entity and link value) finds its record in the entity's table, found by the link column (default
// "MSLINK"). The link owns its data module and the record and search windows, which the Qt library makes
// through DgnDbLinkWindows; without them the link works without windows.
#pragma once

#include "display/DgData_DbList.h"
#include "workdrawing/DWorkGds_ToolPorts.h" // TLinkedTable

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tarvo {

class TDgnDbLink;
class TDmDgn1;
struct TDbLinkSettings;

// The record window of a link (TFDbDgn0) as the link drives it.
class TDgnRecordWindow : public TGdsDbForm {
public:
    // Refills the rows after the data module changed its table.
    virtual void SetEntNum(TDmDgn1& dm) = 0;
    virtual void OnChangeData(TDmDgn1& dm) = 0;
    virtual void OnUpdateData(TDmDgn1& dm) = 0;
    virtual void SetRead_Only(bool Value) = 0;

protected:
    ~TDgnRecordWindow() = default;
};

// The search window of a link (TFDbHled1) as the link drives it.
class TDgnSearchWindow : public TGdsDbForm {
public:
    virtual void ChangeEntNum(TDmDgn1& dm) = 0;

protected:
    ~TDgnSearchWindow() = default;
};

// Made by the DGN database link's Qt library at start-up; tests bind their own. The record window is
// freed by the link, the search window belongs to the application (the link hides it when it goes).
struct TDgnDbLinkWindows {
    std::function<TDgnRecordWindow*(TDgnDbLink& link)> NewRecordWindow;
    std::function<TDgnSearchWindow*(TDgnDbLink& link)> NewSearchWindow;
};
TDgnDbLinkWindows& DgnDbLinkWindows();

// The linkage id that the creators give the elements of a table link.
constexpr uint16_t DgnDbLinkPriID = 6513;

// The link is also the linked table that the work drawing's land-take exports read: the table of an
// element's entity with the row of its link value.
class TDgnDbLink : public TGdsDbLink, public TLinkedTable {
public:
    // ADbTyp: the link family; ADbt: the database kind (6 one table holding every entity, 14 a shapefile).
    // Read-only until told otherwise; the main window is told of the new link (1362, wParam 1).
    TDgnDbLink(TGDSource* AOwner, uint16_t ADbTyp, uint16_t ADbt);
    ~TDgnDbLink() override;

    void SetPriID(uint16_t Value) { FPriID = Value; }
    void SetTablename(const std::string& Value);
    // The entity list "number=table" that the data module fills.
    std::vector<std::string>& EntityList() { return FEntityToTable; }
    TGdsDbForm* RecordWindow() const { return DbForm(); }
    // Refills the record window from the data module, after the module's names changed.
    void RefillRecordWindow();
    TGdsDbForm* SearchWindow() const { return DbSearch(); }

    int32_t GetColCount() override;
    void SetHidPol(const std::string& Value) override;
    std::string GetHidPol() override;
    // The data module's; raises the database's error for a path that does not open.
    void SetDbPath(const std::string& Value) override;
    std::string GetDbPath() override;
    void SetEntNum(int32_t Value) override;
    void SetRead_Only(bool Value) override;
    void SetIsHide(bool Value) override;
    std::string GetColName(int32_t Index) override;
    int32_t GetMapField(int32_t index) override;
    void SetEntityToTable(const std::vector<std::string>& Value) override;
    bool TestEntNum(int32_t Value) override;
    bool GotoMslink(int64_t Value) override;
    bool GotoDgnMsl(const TDbLinkRec& Value, int32_t KU_KOD, int32_t dil) override;
    // typ 1: the parts of the table's parcels numbered into "POMIND0" (group × 10000 + part), the groups
    // in parcel-number order, the parts of a parcel by area. A table without the column stops at its first
    // row with the data error.
    void OcislujDilky(int32_t typ) override;

    // The file of the table in force, opened for the first entity of the list when none is; empty when
    // no table opens.
    std::string TableFile() override;
    // Close lets go of the table's file; Open reads it again for the entity in force.
    void Close() override;
    void Open() override;
    // The entity's table with the row of the link value (its low 32 bits, as GotoDgnMsl takes them).
    bool Locate(int32_t entity, int32_t mslink) override;
    int32_t FieldCount() override;
    bool FieldValue(int32_t field, platform::TFieldValue& value) override;
    platform::TFieldValue FieldByName(std::string_view name) override;

    std::unique_ptr<TDmDgn1> DM1;

private:
    TDgnRecordWindow* Form() const;
};

// A DGN drawing's or work drawing's table link as its link file describes it: sub-type, database path
// (with its table list), link column ("MSLINK" when empty), linkage id 6513. Raises the database's error
// when the path does not open.
std::shared_ptr<TDgnDbLink> NewDgnDbLink(TGDSource* drawing, uint16_t ADbTyp, uint16_t ADbt, int32_t SubTyp,
                                         const std::string& Database, const std::string& LinkColumn);

// The link of a shapefile layer to its DBF file: a shape's link value is its record number.
class TShpDbLink : public TDgnDbLink {
public:
    using TDgnDbLink::TDgnDbLink;
    // By record number when the data module holds the shapefile's DBF, else as a table link.
    bool GotoDgnMsl(const TDbLinkRec& Value, int32_t KU_KOD, int32_t dil) override;
};

// The link of a shapefile layer's DBF file (database kind 14) as the layer configures it: linkage id 6513,
// sub-type 4, link column "$RECNUM", the file's folder with ";1=<name>.dbf", entity 1. Raises the
// database's error when the folder does not open.
std::shared_ptr<TShpDbLink> NewShpDbLink(TGDSource* layer, const std::string& DbfFile);

} // namespace tarvo
