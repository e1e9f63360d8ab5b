/*
 * Opens a folder of DBF tables or an Access file, finds the table of an entity and moves to the
 * row of a link value or record number. TDmDgn1 keeps the database, the entity, the visible
 * columns and the link index; TDgnTable holds the current table in memory and buffers edits until
 * Post writes them to the DBF file. SetDbPath comes first and fills the owner's entity list,
 * SetEntNum then opens a table from it, and GotoMslink searches that table.
 */
#include "dgn/dblink/DmDbDat1.h"

#include "dgn/dblink/DgnDbLnk.h"
#include "foundation/DSysUtil_Files.h" // UniqueTempFileName
#include "foundation/DbfUtil.h"        // TestPolozekDataSet
#include "foundation/DbfUtil_TbHl.h"   // ThCopyStructure, SmazTbHl
#include "platform/DbfUpdate.h"
#include "platform/DataSetText.h"
#include "platform/Dbf.h"
#include "platform/DbfSql.h"
#include "platform/Files.h"
#include "platform/Path.h"
#include "platform/Utf8.h"
#include "platform/mdb/Mdb.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cctype>

namespace tarvo {

namespace {

// Empty items are kept and the result has at least one: "a;;b" gives "a", "" and "b", an empty
// text one empty item. SetDbPath relies on that when it takes items.front().
std::vector<std::string> Split(std::string_view s, char sep) {
    std::vector<std::string> items;
    size_t from = 0;
    while (true) {
        const size_t at = s.find(sep, from);
        items.emplace_back(s.substr(from, at == std::string_view::npos ? std::string_view::npos : at - from));
        if (at == std::string_view::npos)
            return items;
        from = at + 1;
    }
}

std::string Trim(std::string_view s) {
    const size_t b = s.find_first_not_of(" \t\r\n");
    // Without this test a text of blanks alone would make substr raise for a start beyond its end.
    if (b == std::string_view::npos)
        return {};
    return std::string(s.substr(b, s.find_last_not_of(" \t\r\n") - b + 1));
}

bool IsMdbPath(std::string_view path) {
    return platform::SameTextUtf8(platform::ExtractFileExt(path), ".MDB");
}

// Whether the word occurs in the text as a whole identifier, without regard to case.
bool HasWord(std::string_view text, std::string_view word) {
    const auto ident = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; };
    const std::string up = platform::UpperCaseUtf8(text), w = platform::UpperCaseUtf8(word);
    // The search steps on by one character after a rejected hit, so a later whole word is still
    // found: LINK is passed over inside MSLINK+LINK and accepted at its end.
    for (size_t at = up.find(w); at != std::string::npos; at = up.find(w, at + 1)) {
        const bool before = at > 0 && ident(up[at - 1]);
        const bool after = at + w.size() < up.size() && ident(up[at + w.size()]);
        if (!before && !after)
            return true;
    }
    return false;
}

} // namespace

bool LinkValue(const platform::TFieldValue& v, int64_t& out) {
    if (const auto* i = std::get_if<int32_t>(&v))
        return out = *i, true;
    if (const auto* l = std::get_if<int64_t>(&v))
        return out = *l, true;
    // Rounded half away from zero, so 12.5 gives 13; infinity and NaN have no integer and are
    // refused first.
    if (const auto* d = std::get_if<double>(&v))
        return std::isfinite(*d) && (out = std::llround(*d), true);
    if (const auto* s = std::get_if<std::string>(&v)) {
        const std::string t = Trim(*s);
        const auto r = std::from_chars(t.data(), t.data() + t.size(), out);
        // The whole trimmed text has to be a number: " 42 " gives 42, while "42a", "+42" and an
        // empty text fail. Use out only on true, as "42a" has already put 42 into it.
        return r.ec == std::errc() && r.ptr == t.data() + t.size() && !t.empty();
    }
    return false;
}

// The table of the current entity

TDgnTable::TDgnTable() = default;
TDgnTable::~TDgnTable() = default;

void TDgnTable::OpenDbf(const std::string& fileName, bool foxPro) {
    Close();
    FDbf = std::make_unique<platform::TDbfTable>(fileName);
    FFileName = fileName;
    FFoxPro = foxPro;
    Load();
    ReadIndexedFields();
    // Set last: if reading the file or its indexes raises, the state stays Inactive, as Close left
    // it.
    FState = TState::Browse;
}

// Record numbers simply follow the rows as read, and FFileName holds the table's name, not a path.
// No FDbf stands behind such a table.
void TDgnTable::OpenMdb(platform::TMdbFile& file, const std::string& name) {
    Close();
    file.ReadTable(name, FData);
    FFileName = name;
    FRecOf.resize(static_cast<size_t>(FData.RecordCount()));
    for (size_t r = 0; r < FRecOf.size(); ++r)
        FRecOf[r] = static_cast<uint32_t>(r);
    FIndexed.assign(static_cast<size_t>(FData.FieldCount()), false);
    FState = TState::Browse;
}

// FRecOf pairs a row of FData with its record in the file. Deleted records get no entry: with
// record 1 of 0 to 3 deleted it holds 0, 2, 3. It is built in ascending order, which the binary
// search in GotoRecNo needs.
void TDgnTable::Load() {
    FData = platform::TDataSet();
    platform::DbfToDataSet(*FDbf, FData);
    FRecOf.clear();
    for (uint32_t r = 0; r < FDbf->RecordCount(); ++r)
        if (!FDbf->Deleted(r))
            FRecOf.push_back(r);
    if (FData.RecordCount() > 0)
        FData.SetRecNo(0);
}

// Marks the fields that an index of the table names; SetFieldText refuses to change them.
void TDgnTable::ReadIndexedFields() {
    FIndexed.assign(static_cast<size_t>(FData.FieldCount()), false);
    std::string keys;
    try {
        // A set header flag counts even when no .mdx file is found; the reading of the tags then
        // decides.
        if (FDbf->Header().MdxFlag != 0 ||
            !platform::FindFileNoCase(platform::ChangeFileExt(FFileName, ".mdx")).empty())
            for (const platform::TDbfIndexTag& tag : platform::ReadMdxTags(FFileName))
                keys += tag.Expression + " ";
    } catch (const platform::EDbfError&) {
        // Tags that cannot be read could cover any field: none is edited.
        FIndexed.assign(FIndexed.size(), true);
        return;
    }
    // A compound index keeps its key expressions as text among its pages: every field named there counts.
    const std::string cdx = platform::FindFileNoCase(platform::ChangeFileExt(FFileName, ".cdx"));
    // The file's raw bytes are searched as text. A name that turns up there by chance blocks a
    // field without need, which errs towards not editing.
    if (!cdx.empty())
        keys += platform::ReadFileBytes(cdx);
    for (int32_t i = 0; i < FData.FieldCount(); ++i)
        FIndexed[static_cast<size_t>(i)] = HasWord(keys, FData.Field(i).Name);
}

// Drops unposted edits and raises no event. The entity is kept by TDmDgn1, not here.
void TDgnTable::Close() {
    FState = TState::Inactive;
    FDbf.reset();
    FData = platform::TDataSet();
    FRecOf.clear();
    FIndexed.clear();
    FEdits.clear();
    FFileName.clear();
}

void TDgnTable::SetReadOnly(bool value) {
    if (value == FReadOnly)
        return;
    // An edit under way is dropped, not written, when the mode changes.
    if (FState == TState::Edit)
        Cancel();
    FReadOnly = value;
}

bool TDgnTable::IsMemo(int32_t field) const {
    return field >= 0 && field < FData.FieldCount() &&
           FData.Field(field).DataType == platform::TFieldType::ftMemo;
}

bool TDgnTable::IsIndexed(int32_t field) const {
    return field >= 0 && static_cast<size_t>(field) < FIndexed.size() && FIndexed[static_cast<size_t>(field)];
}

std::string TDgnTable::Text(int32_t field) const {
    if (!Active() || FData.RecNo() < 0 || field < 0 || field >= FData.FieldCount())
        return {};
    // A value set but not yet posted hides the stored one.
    for (const auto& [f, v] : FEdits)
        if (f == field)
            return platform::FieldText(v);
    return platform::FieldText(FData.Value(FData.RecNo(), field));
}

// Counts physical records from 1, deleted ones included, and gives 0 when no row is current. With
// FRecOf 0, 2, 3 the second row is record 3.
int32_t TDgnTable::RecNo() const {
    const int32_t row = Active() ? FData.RecNo() : -1;
    return row < 0 ? 0 : static_cast<int32_t>(FRecOf[static_cast<size_t>(row)]) + 1;
}

bool TDgnTable::GotoRecNo(int32_t recNo) {
    if (!Active() || recNo < 1)
        return false;
    // A deleted record is not found: with FRecOf 0, 2, 3, number 3 goes to row 1, while number 2
    // gives false and the position stays.
    const auto it = std::lower_bound(FRecOf.begin(), FRecOf.end(), uint32_t(recNo - 1));
    if (it == FRecOf.end() || *it != uint32_t(recNo - 1))
        return false;
    MoveTo(static_cast<int32_t>(it - FRecOf.begin()));
    return true;
}

void TDgnTable::MoveTo(int32_t row) {
    // Leaving a row saves its edit first; if Post raises, the position does not move.
    if (FState == TState::Edit)
        Post();
    FData.SetRecNo(row);
    if (OnDataChange)
        OnDataChange();
}

// Ignored without an error when read-only, closed or without a current row, so the caller learns
// of it from SetFieldText, which then raises.
void TDgnTable::Edit() {
    if (FState != TState::Browse || ReadOnly() || FData.RecNo() < 0)
        return;
    FState = TState::Edit;
    if (OnDataChange)
        OnDataChange();
}

// Puts the value in FEdits, not in FData or the file. A second change of a field replaces the
// first, so a field has at most one entry.
void TDgnTable::SetFieldText(int32_t field, const std::string& text) {
    if (FState != TState::Edit)
        throw platform::EDbfError("The table is not being edited");
    if (IsIndexed(field))
        throw platform::EDbfError("Položku " + FData.Field(field).Name +
                                  " pokrývá index tabulky, nelze ji měnit");
    // The text is checked against the field's type on a copy of the row, so that a bad value changes nothing.
    platform::TDataSet probe;
    probe.FieldDefs = {FData.Field(field)};
    probe.CreateDataSet();
    probe.Append();
    platform::SetFieldText(probe, 0, 0, text);
    for (auto& [f, v] : FEdits)
        if (f == field) {
            v = probe.Value(0, 0);
            return;
        }
    FEdits.emplace_back(field, probe.Value(0, 0));
}

void TDgnTable::Post() {
    if (FState != TState::Edit)
        return;
    // The event comes while the state is still Edit, so a handler can change more fields before
    // the write. It also comes when nothing was changed.
    if (OnUpdateData)
        OnUpdateData();
    const int32_t row = FData.RecNo();
    if (!FEdits.empty()) {
        // If the write raises, the state stays Edit with the buffered values, and the caller can
        // Cancel, as OcislujDilky does.
        platform::UpdateDbfRecord(*FDbf, FRecOf[static_cast<size_t>(row)], FEdits);
        FEdits.clear();
        // The file is read again so that memory shows what was stored. Load goes to the first row,
        // hence the return to the edited one, limited to the last row should there be fewer.
        FDbf = std::make_unique<platform::TDbfTable>(FFileName);
        Load();
        FData.SetRecNo(std::min(row, FData.RecordCount() - 1));
    }
    FState = TState::Browse;
    if (OnDataChange)
        OnDataChange();
}

void TDgnTable::Cancel() {
    if (FState != TState::Edit)
        return;
    // FData never held the edits, so clearing the buffer is enough to restore the row.
    FEdits.clear();
    FState = TState::Browse;
    if (OnDataChange)
        OnDataChange();
}

// The data module

TDmDgn1::TDmDgn1() {
    // The outer handler is looked up at the time of the event, so it can be bound or cleared after
    // construction.
    TableA.OnDataChange = [this] {
        if (OnChangeData)
            OnChangeData(*this);
    };
    TableA.OnUpdateData = [this] {
        ModifyDBF = true;
        if (OnUpdateData)
            OnUpdateData(*this);
    };
}

TDmDgn1::~TDmDgn1() {
    // Cut off first, so that closing the table cannot call out of a module being destroyed.
    TableA.OnDataChange = nullptr;
    TableA.OnUpdateData = nullptr;
    CloseDb();
}

void TDmDgn1::CloseDb() {
    TableA.Close();
    PaQuery.Close();
    // PaQuery holds a bare pointer into FFolder or FMdbSql, so it is unhooked before they are
    // freed.
    PaQuery.Connection = nullptr;
    SmazTbHl(TbHl, TbHlName);
    FFolder.reset();
    FMdbSql.reset();
    FMdb.reset();
    FPath.clear();
    FLinkIndexBuilt = false;
}

void TDmDgn1::OpenDb(const std::string& path) {
    if (IsMdbPath(path)) {
        FMdb = std::make_unique<platform::TMdbFile>(path);
        // Entity tables are read from the file through FMdb, while PaQuery runs on a separate copy
        // filled from it.
        FMdbSql = platform::OpenUserSqlCopy([this](platform::TDbConnection& db) { FMdb->CopyTo(db); });
        PaQuery.Connection = FMdbSql.get();
    } else {
        FFolder = std::make_unique<platform::TDbfFolderDb>(path);
        PaQuery.Connection = &FFolder->Connection();
    }
    FPath = path;
    TbHlName = UniqueTempFileName("_Hl", ".dbf");
}

platform::TDbConnection* TDmDgn1::Connection() const {
    return PaQuery.Connection;
}

// In "folder;1=roads.dbf;2=rivers.dbf" the first part is the database and the others are entity
// lines. Sub-type 1 reads the list from the mscatlog table instead, 2 to 4 take it from the
// string, and other values open nothing and leave the path empty.
void TDmDgn1::SetDbPath(const std::string& Value) {
    CloseDb();
    std::vector<std::string>* list = DgLink ? &DgLink->EntityList() : nullptr;
    if (list)
        list->clear();
    const std::vector<std::string> items = Split(Value, ';');
    const std::string path = Trim(items.front());
    try {
        switch (FSubTyp) {
        case 1: {
            OpenDb(path);
            platform::TDataSet cat;
            if (FMdb) {
                FMdb->ReadTable("mscatlog", cat);
            } else {
                const std::string file =
                    platform::FindFileNoCase(platform::IncludeTrailingPathDelimiter(path) + "mscatlog.dbf");
                if (file.empty())
                    throw platform::EDbfError("Tabulka mscatlog v " + path + " není");
                platform::DbfToDataSet(platform::TDbfTable(file), cat);
            }
            const int32_t num = cat.FieldByName("ENTITYNUM"), name = cat.FieldByName("TABLENAME");
            for (int32_t r = 0; r < cat.RecordCount(); ++r) {
                int64_t entity = 0;
                // A row whose ENTITYNUM is no number is skipped; entity 5 with the name "roads  "
                // becomes the line "5=roads".
                if (LinkValue(cat.Value(r, num), entity) && list)
                    list->push_back(std::to_string(entity) + "=" +
                                    Trim(platform::FieldText(cat.Value(r, name))));
            }
            break;
        }
        case 2:
        case 3:
        case 4:
            OpenDb(path);
            for (size_t i = 1; i < items.size(); ++i)
                if (!Trim(items[i]).empty() && list)
                    list->push_back(items[i]);
            break;
        default:
            break;
        }
    } catch (...) {
        // Nothing stays half open: the database is closed, the list emptied, and the caller gets
        // the same error.
        CloseDb();
        if (list)
            list->clear();
        throw;
    }
}

std::string TDmDgn1::DbPath() const {
    return FPath;
}

bool TDmDgn1::TestEntNum(int32_t Value) const {
    if (Value == 0)
        return false;
    // For kind 6 any number but 0 passes without a look at the list.
    if ((DgLink && DgLink->IDbt() == 6) || Value == FEntity)
        return true;
    int32_t entity = Value;
    return !EntityTable(Value, entity).empty();
}

// 0xFFFF and negative values ask for the first line of the list, and entity then returns its
// number: "5=roads.dbf" gives 5 and "roads.dbf". Other values are compared as text, so
// "05=roads.dbf" does not match 5, and entity is left alone. An empty result means no table.
std::string TDmDgn1::EntityTable(int32_t Value, int32_t& entity) const {
    if (!DgLink)
        return {};
    const std::vector<std::string>& list = DgLink->EntityToTable();
    const auto split = [](const std::string& line, std::string& name) {
        const size_t eq = line.find('=');
        name = Trim(line.substr(0, eq));
        return eq == std::string::npos ? std::string() : Trim(line.substr(eq + 1));
    };
    if (Value == 0xFFFF || Value < 0) {
        if (list.empty())
            return {};
        std::string name;
        const std::string table = split(list.front(), name);
        int64_t n = 0;
        if (!LinkValue(platform::TFieldValue(name), n))
            return {};
        entity = static_cast<int32_t>(n);
        return table;
    }
    const std::string key = std::to_string(Value);
    for (const std::string& line : list) {
        std::string name;
        const std::string table = split(line, name);
        if (name == key)
            return table;
    }
    return {};
}

int32_t TDmDgn1::SetEntNum(int32_t Value) {
    // A table closed by entity 0 is opened again for the same entity.
    if (Value == FEntity && FEntity != -1 && TableA.Active())
        return FEntity;
    int32_t result = 0;
    // The entities share the open table here, so changing the number is enough; the link index is
    // keyed by entity and stays valid.
    if (DgLink && DgLink->IDbt() == 6 && TableA.Active()) {
        FEntity = result = Value;
    } else {
        TableA.Close();
        TbHl.Close();
        // The index holds rows of the table just closed, so the next search has to build it anew.
        FLinkIndexBuilt = false;
        // FEntity is left as it is, which lets the link's Open return to the same table.
        if (Value == 0)
            return 0;
        int32_t entity = Value;
        const std::string table = EntityTable(Value, entity);
        if (table.empty()) {
            FEntity = 0;
            return 0;
        }
        const std::string bare = platform::ChangeFileExt(table, "");
        // An error in opening is not passed on: the table is closed and the result is 0, which
        // callers must test.
        try {
            if (FMdb) {
                TableA.OpenMdb(*FMdb, bare);
            } else if (FFolder) {
                const std::string folder = platform::IncludeTrailingPathDelimiter(FPath);
                std::string file = platform::FindFileNoCase(folder + table);
                // A name without an extension, or one whose file is not there, is tried as a DBF:
                // "roads" looks for "roads.dbf".
                if (file.empty() || platform::ExtractFileExt(table).empty())
                    file = platform::FindFileNoCase(folder + bare + ".dbf");
                if (file.empty())
                    throw platform::EDbfError("Tabulka " + table + " v " + FPath + " není");
                const bool foxPro = !platform::FindFileNoCase(folder + bare + ".CDX").empty();
                TableA.OpenDbf(file, foxPro);
            }
            MapIdName = "MAPID";
            if (TableA.FindField(MapIdName) < 0)
                MapIdName.clear();
            result = TableA.Active() ? entity : 0;
        } catch (const std::exception&) {
            TableA.Close();
            result = 0;
        }
        fTableName = bare;
        FEntity = result;
        if (DgLink && TableA.Active()) {
            TestPolozekDataSet(TableA.Data(), DgLink->MapTb);
            DgLink->GetJmPol(TableA.Data(), DgLink->MapTb);
        }
        RebuildIndPol();
        if (DbHlShowing && OnChangeEntNum)
            OnChangeEntNum(*this);
    }
    if (TableA.Active() && OnTableOpened)
        OnTableOpened(*this);
    return result;
}

// Lists the field numbers of the visible columns in table order. It has to run after each change
// of the table, the hidden names or the hiding flag.
void TDmDgn1::RebuildIndPol() {
    FIndPol.clear();
    if (!TableA.Active()) {
        FColCount = 0;
        return;
    }
    const int32_t n = TableA.FieldCount();
    std::vector<bool> hidden(static_cast<size_t>(n), false);
    if (!FHidPol.empty() && FIsHide)
        for (const std::string& name : Split(FHidPol, FHidSep)) {
            const int32_t f = TableA.FindField(name);
            if (f >= 0)
                hidden[static_cast<size_t>(f)] = true;
        }
    for (int32_t i = 0; i < n; ++i)
        if (!hidden[static_cast<size_t>(i)])
            FIndPol.push_back(i);
    FColCount = static_cast<int32_t>(FIndPol.size());
}

void TDmDgn1::SetHidPol(const std::string& Value) {
    const std::string v = Trim(Value);
    if (v == FHidPol)
        return;
    FHidPol = v;
    // One separator serves the whole list, and a comma anywhere wins: "A;B,C" splits into "A;B"
    // and "C".
    FHidSep = v.find(',') != std::string::npos ? ',' : ';';
    FIsHide = true;
    RebuildIndPol();
}

void TDmDgn1::SetIsHide(bool Value) {
    FIsHide = FHidPol.empty() ? false : Value;
    RebuildIndPol();
}

// Turns a visible column into its field: with fields A, B, C and B hidden, column 1 is field 2 and
// column 2 gives -1.
int32_t TDmDgn1::GetFIndPol(int32_t Index) const {
    return Index >= 0 && Index < static_cast<int32_t>(FIndPol.size()) ? FIndPol[static_cast<size_t>(Index)]
                                                                      : -1;
}

std::string TDmDgn1::GetColName(int32_t Index) const {
    const int32_t f = GetFIndPol(Index);
    return f < 0 || f >= TableA.FieldCount() ? std::string() : TableA.Data().Field(f).Name;
}

std::string TDmDgn1::GetColValue(int32_t Index) const {
    const int32_t f = GetFIndPol(Index);
    return f < 0 ? std::string() : TableA.Text(f);
}

bool TDmDgn1::GotoRecNum(int32_t RecNum) {
    return TableA.GotoRecNo(RecNum);
}

void TDmDgn1::BuildLinkIndex() {
    FByLink.clear();
    FByEntityLink.clear();
    // Set before the columns are checked: a table without the link column gets empty maps and is
    // not tried again at the next search.
    FLinkIndexBuilt = true;
    const platform::TDataSet& d = TableA.Data();
    const int32_t link = DgLink ? TableA.FindField(DgLink->MsLinkName()) : -1;
    if (link < 0)
        return;
    const bool kind6 = DgLink->IDbt() == 6;
    const int32_t ent = kind6 ? TableA.FindField("ENTITY") : -1;
    if (kind6 && ent < 0)
        return;
    for (int32_t r = 0; r < d.RecordCount(); ++r) {
        int64_t v = 0, e = 0;
        // Rows without a readable number are left out; a text "42" and a number 42 land on the
        // same key.
        if (!LinkValue(d.Value(r, link), v))
            continue;
        if (!kind6)
            FByLink.emplace(v, r);
        else if (LinkValue(d.Value(r, ent), e))
            FByEntityLink[e].emplace(v, r);
    }
}

bool TDmDgn1::GotoMslink(int64_t msl) {
    if (!TableA.Active())
        return false;
    // Built at the first search, which lets NewDgnDbLink name the link column after it has set the
    // path.
    if (!FLinkIndexBuilt)
        BuildLinkIndex();
    int32_t row = -1;
    if (DgLink && DgLink->IDbt() == 6) {
        const auto e = FByEntityLink.find(FEntity);
        if (e != FByEntityLink.end())
            if (const auto it = e->second.find(msl); it != e->second.end())
                row = it->second;
    } else if (const auto it = FByLink.find(msl); it != FByLink.end()) {
        row = it->second;
    }
    if (row < 0)
        return false;
    // Moving posts an edit under way; a search that finds nothing leaves both row and edit alone.
    TableA.MoveTo(row);
    return true;
}

void TDmDgn1::ThCopyStructure(const platform::TDataSet* ASource, bool JeRecNo) {
    if (!ASource)
        return;
    try {
        // The qualification is needed: inside the class the plain name means this method and hides
        // the free function.
        tarvo::ThCopyStructure(*ASource, JeRecNo, TbHl, TbHlName);
    } catch (...) {
        // TbHl may have changed before the error, so its column map is renewed on this way out
        // too.
        if (DgLink)
            TestPolozekDataSet(TbHl, DgLink->MapHl);
        throw;
    }
    if (DgLink)
        TestPolozekDataSet(TbHl, DgLink->MapHl);
}

} // namespace tarvo
