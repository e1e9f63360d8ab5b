/*
 * Binds a drawing's elements to records of database tables and keeps the record and search windows
 * in step with them. Most calls are handed to the data module DM1, which opens tables and finds
 * rows; its events come back through lambdas to whichever window exists. A caller sets the
 * sub-type, then the database path, then the entity, and can then look up rows by link value.
 * Close and Open release and reopen the table without losing the entity.
 */
#include "dgn/dblink/DgnDbLnk.h"

#include "dgn/dblink/DmDbDat1.h"
#include "foundation/DSysUtil_Compare.h" // CompNParCisVfk
#include "foundation/DbfUtil.h"          // TestPolozekDataSet
#include "platform/Format.h"
#include "platform/Messages.h"
#include "platform/Path.h"

#include <algorithm>

namespace tarvo {

TDgnDbLinkWindows& DgnDbLinkWindows() {
    static TDgnDbLinkWindows windows;
    return windows;
}

// The window factories get a link whose data module exists but has no database open yet. An
// unbound factory, or one that returns null, leaves that window out.
TDgnDbLink::TDgnDbLink(TGDSource* AOwner, uint16_t ADbTyp, uint16_t ADbt)
    : TGdsDbLink(AOwner, ADbTyp, ADbt), DM1(std::make_unique<TDmDgn1>()) {
    SetMsLinkName("MSLINK");
    DM1->DgLink = this;
    if (const auto& make = DgnDbLinkWindows().NewRecordWindow)
        if ((FDbForm = make(*this)))
            FDbForm->DbLink = this;
    // The events go through the base's window pointer, which the link's freeing clears.
    DM1->OnChangeData = [this](TDmDgn1& dm) {
        if (TDgnRecordWindow* f = Form())
            f->OnChangeData(dm);
    };
    DM1->OnUpdateData = [this](TDmDgn1& dm) {
        if (TDgnRecordWindow* f = Form())
            f->OnUpdateData(dm);
    };
    DM1->OnTableOpened = [this](TDmDgn1& dm) {
        if (TDgnRecordWindow* f = Form())
            f->SetEntNum(dm);
    };
    FReadOnly = true;
    DM1->TableA.SetReadOnly(true);
    if (const auto& make = DgnDbLinkWindows().NewSearchWindow)
        if (TDgnSearchWindow* s = make(*this)) {
            ExtDbSearch = true;
            s->DbLink = this;
            FDbSearch = s;
            // The search window is looked up at the event and not captured, so a cleared FDbSearch
            // makes the event do nothing.
            DM1->OnChangeEntNum = [this](TDmDgn1& dm) {
                if (auto* w = dynamic_cast<TDgnSearchWindow*>(FDbSearch.get()))
                    w->ChangeEntNum(dm);
            };
        }
    platform::TMessageBus& bus = platform::MessageBus();
    // The link has two base classes, so its address is fixed as the TGdsDbLink one before it goes
    // into the message.
    if (bus.MainWindow() != 0)
        bus.Send(bus.MainWindow(), GDM_DBLINK, 1, static_cast<TGdsDbLink*>(this));
}

TDgnDbLink::~TDgnDbLink() {
    // The windows go before the data module they show.
    Destroy();
    // DM1 is destroyed after this body and its handlers hold this link; cleared here, they cannot
    // run on a link half gone.
    DM1->OnChangeData = DM1->OnUpdateData = DM1->OnTableOpened = DM1->OnChangeEntNum = nullptr;
}

// Null when there is no window or when the base's window is of another class, so callers test it.
TDgnRecordWindow* TDgnDbLink::Form() const {
    return dynamic_cast<TDgnRecordWindow*>(FDbForm.get());
}

void TDgnDbLink::SetTablename(const std::string& Value) {
    ActTable = Value;
}

int32_t TDgnDbLink::GetColCount() {
    return DM1->ColCount();
}

void TDgnDbLink::SetHidPol(const std::string& Value) {
    DM1->SetHidPol(Value);
}

std::string TDgnDbLink::GetHidPol() {
    return DM1->HidPol();
}

void TDgnDbLink::SetDbPath(const std::string& Value) {
    DM1->SetDbPath(Value);
    // Read back from the module, because ActDb holds the bare path: the module cuts off the table
    // list at the first semicolon.
    ActDb = DM1->DbPath();
}

std::string TDgnDbLink::GetDbPath() {
    return DM1->DbPath();
}

void TDgnDbLink::SetEntNum(int32_t Value) {
    if (Value == FEntNum)
        return;
    // The module's answer may differ from Value: 0xFFFF can give the first entity of the list, and
    // 0 means that no table opened.
    FEntNum = DM1->SetEntNum(Value);
    ActTable = DM1->TableName();
    if (FEntNum != 0)
        RefillRecordWindow();
}

void TDgnDbLink::RefillRecordWindow() {
    if (TDgnRecordWindow* f = Form())
        f->SetEntNum(*DM1);
}

void TDgnDbLink::SetRead_Only(bool Value) {
    FReadOnly = Value;
    DM1->TableA.SetReadOnly(Value);
    if (TDgnRecordWindow* f = Form())
        f->SetRead_Only(Value);
}

void TDgnDbLink::SetIsHide(bool Value) {
    DM1->SetIsHide(Value);
    // The module refuses hiding when no hidden columns are named, so its answer is stored, not
    // Value.
    FIsHide = DM1->IsHide();
}

std::string TDgnDbLink::GetColName(int32_t Index) {
    return DM1->GetColName(Index);
}

int32_t TDgnDbLink::GetMapField(int32_t index) {
    return DM1->GetFIndPol(index);
}

void TDgnDbLink::SetEntityToTable(const std::vector<std::string>& Value) {
    FEntityToTable = Value;
}

bool TDgnDbLink::TestEntNum(int32_t Value) {
    return DM1->TestEntNum(Value);
}

bool TDgnDbLink::GotoMslink(int64_t Value) {
    return DM1->GotoMslink(Value);
}

bool TDgnDbLink::GotoDgnMsl(const TDbLinkRec& Value, int32_t, int32_t) {
    if (!TestEntNum(Value.Entity))
        return false;
    const int64_t msl = GetMsLink(Value);
    // Keeps the low 32 bits and reads them as signed: 0x100000005 looks for 5, 0xFFFFFFFF for -1.
    return DM1->GotoMslink(static_cast<int32_t>(static_cast<uint32_t>(msl)));
}

void TDgnDbLink::OcislujDilky(int32_t typ) {
    if (typ != 1 || !MapTb.ftab || MapTb.ftab != &DM1->TableA.Data())
        return;
    TDgnTable& table = DM1->TableA;
    platform::TDataSet& tb = table.Data();
    const platform::TDisableControlsGuard quiet(tb);
    TMapJmDbPolObj map;
    TestPolozekDataSet(tb, map);
    struct TDil {
        TParCisVFKA Cis;
        int32_t Druh = 0, Vymera = 0, Row = 0, Skupina = 0, Dil = 0;
    };
    std::vector<TDil> dily;
    dily.reserve(static_cast<size_t>(tb.RecordCount()));
    for (int32_t r = 0; r < tb.RecordCount(); ++r) {
        // Moves in the data set itself, not through MoveTo, so reading the rows does not fire the
        // table's OnDataChange.
        tb.SetRecNo(r);
        TDil d;
        d.Row = r;
        TabToCisVFKA(tb, map, d.Cis, d.Druh, d.Vymera);
        dily.push_back(d);
    }
    const TCompareObject& cmp = CompareObjOrStock();
    // Equal parcel numbers are ordered by area; rows equal in both keep their table order, since
    // the sort is stable.
    std::stable_sort(dily.begin(), dily.end(), [&](const TDil& a, const TDil& b) {
        const CompareType c = cmp.CompNParCisVfk(&a.Cis, &b.Cis);
        return c != 0 ? c < 0 : a.Vymera < b.Vymera;
    });
    int32_t skupina = 0, dil = 0;
    for (size_t i = 0; i < dily.size(); ++i) {
        // Parcels 12, 7, 12 with areas 300, 50, 100 sort as 7, 12 (100), 12 (300) and get 10001,
        // 20001, 20002.
        if (i == 0 || cmp.CompNParCisVfk(&dily[i].Cis, &dily[i - 1].Cis) != 0) {
            ++skupina;
            dil = 1;
        } else {
            ++dil;
        }
        dily[i].Skupina = skupina;
        dily[i].Dil = dil;
    }
    std::sort(dily.begin(), dily.end(), [](const TDil& a, const TDil& b) { return a.Row < b.Row; });
    for (const TDil& d : dily) {
        // Post reloads the table, yet the row numbers stay valid because no record is added or
        // removed. Edit does nothing on a read-only table, and SetFieldText then raises; rows
        // posted before an error keep their new numbers.
        table.MoveTo(d.Row);
        table.Edit();
        try {
            table.SetFieldText(tb.FieldByName("POMIND0"), std::to_string(d.Skupina * 10000 + d.Dil));
            table.Post();
        } catch (...) {
            table.Cancel();
            throw;
        }
    }
}

std::string TDgnDbLink::TableFile() {
    Open();
    // Open has nothing to reopen if no entity was set; 0xFFFF then asks for the first entry of the
    // list.
    if (!DM1->TableA.Active())
        SetEntNum(0xFFFF);
    return DM1->TableA.FileName();
}

void TDgnDbLink::Close() {
    DM1->TableA.Close();
    // Zeroed so that the SetEntNum call in Open is not stopped by its test for an unchanged
    // entity.
    FEntNum = 0;
}

void TDgnDbLink::Open() {
    // The data module keeps the entity of a closed table and opens it again when told the same one.
    if (!DM1->TableA.Active() && DM1->Entity() > 0)
        SetEntNum(DM1->Entity());
}

bool TDgnDbLink::Locate(int32_t entity, int32_t mslink) {
    return GotoDgnMsl({entity, mslink}, 0, 0);
}

int32_t TDgnDbLink::FieldCount() {
    return DM1->TableA.FieldCount();
}

// Reads the stored row, so edits not yet posted are not seen. On false, value is left as it was.
bool TDgnDbLink::FieldValue(int32_t field, platform::TFieldValue& value) {
    const platform::TDataSet& data = DM1->TableA.Data();
    if (!DM1->TableA.Active() || data.RecNo() < 0 || field < 0 || field >= data.FieldCount())
        return false;
    value = data.Value(data.RecNo(), field);
    return true;
}

// An unknown column or a missing row gives a default-constructed value, not an error.
platform::TFieldValue TDgnDbLink::FieldByName(std::string_view name) {
    platform::TFieldValue value;
    FieldValue(DM1->TableA.FindField(name), value);
    return value;
}

std::shared_ptr<TDgnDbLink> NewDgnDbLink(TGDSource* drawing, uint16_t ADbTyp, uint16_t ADbt, int32_t SubTyp,
                                         const std::string& Database, const std::string& LinkColumn) {
    auto link = std::make_shared<TDgnDbLink>(drawing, ADbTyp, ADbt);
    link->SetPriID(DgnDbLinkPriID);
    // The sub-type goes first, since SetDbPath chooses by it where the table list comes from.
    link->DM1->SetSubTyp(static_cast<uint16_t>(SubTyp));
    link->SetDbPath(Database);
    link->SetMsLinkName(LinkColumn.empty() ? "MSLINK" : LinkColumn);
    return link;
}

bool TShpDbLink::GotoDgnMsl(const TDbLinkRec& Value, int32_t KU_KOD, int32_t dil) {
    // The value counts physical records from 1, deleted ones included, so no link column is
    // searched.
    if (DM1->SubTyp() == 4)
        return DM1->GotoRecNum(static_cast<int32_t>(static_cast<uint32_t>(Value.DbLink4)));
    return TDgnDbLink::GotoDgnMsl(Value, KU_KOD, dil);
}

std::shared_ptr<TShpDbLink> NewShpDbLink(TGDSource* layer, const std::string& DbfFile) {
    auto link = std::make_shared<TShpDbLink>(layer, 0, 14);
    link->SetPriID(DgnDbLinkPriID);
    link->DM1->SetSubTyp(4);
    link->SetMsLinkName("$RECNUM");
    // For "maps/roads.shp" this is "maps;1=roads.dbf": the layer's one table is entity 1, which
    // SetEntNum(1) then opens.
    link->SetDbPath(
        platform::ExcludeTrailingPathDelimiter(platform::ExtractFilePath(DbfFile)) +
        platform::Format(";%d=%s", {1, platform::ChangeFileExt(platform::ExtractFileName(DbfFile), ".dbf")}));
    link->SetEntNum(1);
    return link;
}

} // namespace tarvo
