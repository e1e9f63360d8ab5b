/*
 * Ties a drawing to database tables: links map table columns to known meanings, rows are read
 * through that mapping, and a list holds the links and remembers the current one. The list shares
 * ownership of its links, while a link points back to the list and to its windows without owning
 * the list. A mapping may at first know a column only by name, and it has to be resolved to a
 * field index before the row readers use it. Ending a link releases its windows, tells the main
 * window and only then leaves the list, so that receivers still meet a whole object.
 */
#include "display/DgData_DbList.h"

#include "display/DgData.h"
#include "foundation/DSysUtil_Forms.h" // MainFormDestroying
#include "foundation/DSysUtil_Select.h"
#include "foundation/DbfUtil.h"         // TestPolozekDbf
#include "foundation/SIGLIB_CodePage.h" // Utf8ToAnsi, AnsiToUtf8
#include "platform/DataSet.h"
#include "platform/Exception.h"
#include "platform/Messages.h"
#include "platform/Utf8.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace tarvo {

namespace {

// iPol of a meaning whose column is known by its name only.
constexpr int32_t ColByNameOnly = -999;

bool ValidCatalogIndex(int32_t n) {
    return n >= 0 && static_cast<size_t>(n) < DbFieldCatalogCount;
}

// The catalogue's name of a mapped meaning, empty when the mapping has no catalogue entry.
std::string CatalogName(const TMapJmDbPolObj& Map, TMapJmDbPar typ) {
    const int32_t n = Map.iMap[typ];
    return ValidCatalogIndex(n) ? AnsiToUtf8(DbFieldCatalog[static_cast<size_t>(n)].Name) : std::string();
}

bool IsCatalogName(std::string_view jm) {
    return DbFieldIndex(Utf8ToAnsi(jm)) >= 0;
}

// The field of tab that map gives the meaning; the mapping has to name a real field of tab.
int32_t Column(const platform::TDataSet& tab, const TMapJmDbPolObj& map, TMapJmDbPar typ) {
    const int32_t i = map.iPol[typ];
    // This also stops a mapping that is still ColByNameOnly: -999 is below 0, so an unresolved
    // name raises an error here instead of reading a wrong field.
    if (i < 0 || i >= tab.FieldCount())
        throw platform::EDataSetError("Column " + std::string(Db4FieldDefs[typ].FieldName) +
                                      " is not a field of the table");
    return i;
}

int32_t ColumnInt(const platform::TDataSet& tab, const TMapJmDbPolObj& map, TMapJmDbPar typ) {
    return tab.AsInteger(Column(tab, map, typ));
}

// The column's value when the meaning is mapped, else Default.
int32_t MappedInt(const platform::TDataSet& tab, const TMapJmDbPolObj& map, TMapJmDbPar typ,
                  int32_t Default) {
    return map.pset[typ] ? ColumnInt(tab, map, typ) : Default;
}

} // namespace

// The data window

int32_t TGdsDbForm::GetDbArea(const TCentrIndex2*) {
    return 0;
}

// Value is reset even though nothing is found, so the caller never sees data from an earlier
// query.
bool TGdsDbForm::GetParTel(const TCentrIndex2*, TParTelInfo& Value) {
    Value = TParTelInfo();
    return false;
}

// Data windows and the links' pointers to them

void TDbFormPtr::Set(TGdsDbForm* f) {
    // Setting the same window again changes nothing, so a pointer is entered only once among the
    // window's watchers. Otherwise it leaves the old window's list before it joins the new one.
    if (f == F)
        return;
    if (F)
        std::erase(F->FWatchers, this);
    F = f;
    if (F)
        F->FWatchers.push_back(this);
}

// The pointers are cleared directly and not through Set, which would erase from FWatchers while
// this loop walks it.
TGdsDbForm::~TGdsDbForm() {
    for (TDbFormPtr* p : FWatchers)
        p->F = nullptr;
}

// The link: life

TGdsDbLink::TGdsDbLink(TGDSource* AOwner, uint16_t ADbTyp, uint16_t ADbt)
    : FDbTyp(ADbTyp), FIDbt(ADbt), FGDS(AOwner) {}

// A link still in a list is held by it, so the destructor only meets links that left their lists.
TGdsDbLink::~TGdsDbLink() {
    Destroy();
}

// Releases all that the link holds. The flag makes it run once, although the list, an outside
// caller and the destructor may each call it, and the destructor can even be entered from the last
// lines here.
void TGdsDbLink::Destroy() {
    if (FDestroy)
        return;
    FDestroy = true;
    HideColN.clear();
    MapHl.Clear();
    MapTb.Clear();
    FIndPol.clear();
    if (FDbForm && !(FGDS && FGDS->ExtDbLink)) {
        // The member is cleared before the window is freed, so nothing reached from Free finds it
        // through the link. One window may serve both purposes; FDbSearch is then cleared too, or
        // it would be freed a second time below.
        TGdsDbForm* form = FDbForm;
        FDbForm = nullptr;
        form->RemoveFromOwner();
        if (FDbSearch == form)
            FDbSearch = nullptr;
        form->Free();
    }
    if (TGdsDbForm* search = FDbSearch) {
        FDbSearch = nullptr;
        // An external search window is only hidden, since it is not the link's to free. If the
        // data window was kept above and is also the search window, it is left alone.
        if (ExtDbSearch)
            search->Hide();
        else if (search != FDbForm)
            search->Free();
    }
    FEntityToTable.clear();
    // While the main form is going down, no message is sent and the list is left as it is.
    if (FormsCtx().MainFormDestroying)
        return;
    // The link is freed whatever the receiver does.
    try {
        platform::TMessageBus& bus = platform::MessageBus();
        bus.Send(bus.MainWindow(), GDM_DBLINK, 0, this);
    } catch (...) {
    }
    if (DbList) {
        int32_t index = 0;
        // The list's hold goes last: it may be the link's last one.
        std::shared_ptr<TGdsDbLink> hold = DbList->Extract(this, index);
    }
}

// Column names

std::string* TGdsDbLink::NameOf(TMapJmDbPar typ) {
    switch (typ) {
    case mp_DEFX:
        return &FFileX;
    case mp_DEFY:
        return &FFileY;
    case mp_Mslink:
        return &FMsLinkName;
    case mp_TX:
        return &FTextName;
    default:
        return nullptr;
    }
}

// An empty name leaves the mapping as it was; it does not remove it.
void TGdsDbLink::MapName(TMapJmDbPar typ, const std::string& Value) {
    if (!Value.empty())
        ToMapJmDbPolEx(MapTb, typ, ColByNameOnly, Value);
}

void TGdsDbLink::SetIdName(const std::string& Value) {
    FIdName = Value;
    // The key column is mapped again only when it is unmapped or has another name. The mapping may
    // also write the name to FMsLinkName, so the two names usually move together.
    if (!(MapTb.pset[mp_Mslink] && Value == FMsLinkName))
        MapName(mp_Mslink, Value);
}

void TGdsDbLink::SetTextName(const std::string& Value) {
    if (Value == FTextName)
        return;
    FTextName = Value;
    MapName(mp_TX, Value);
}

void TGdsDbLink::SetMsLinkName(const std::string& Value) {
    if (Value == FMsLinkName)
        return;
    FMsLinkName = Value;
    MapName(mp_Mslink, Value);
}

void TGdsDbLink::SetFileX(const std::string& Value) {
    if (Value == FFileX)
        return;
    FFileX = Value;
    MapName(mp_DEFX, Value);
}

void TGdsDbLink::SetFileY(const std::string& Value) {
    if (Value == FFileY)
        return;
    FFileY = Value;
    MapName(mp_DEFY, Value);
}

// Windows

void TGdsDbLink::DbInfoShow() {
    if (FDbForm)
        FDbForm->Show();
}

void TGdsDbLink::DbInfoHide() {
    if (FDbForm)
        FDbForm->Hide();
}

void TGdsDbLink::DbSearchShow() {
    if (FDbSearch && FindEnabled())
        FDbSearch->Show();
}

void TGdsDbLink::DbSearchHide() {
    if (FDbSearch)
        FDbSearch->Hide();
}

// Helpers

int64_t TGdsDbLink::GetMsLink(const TDbLinkRec& Value) {
    SetEntNum(Value.Entity);
    return Value.DbLink4;
}

void TGdsDbLink::SetHideCol(platform::TDataSet& Q) {
    if (HideColN.empty() || !Q.Active())
        return;
    platform::TDisableControlsGuard guard(Q);
    for (int32_t i = 0; i < Q.FieldCount(); ++i) {
        const std::string& name = Q.Field(i).Name;
        const bool hidden = std::any_of(HideColN.begin(), HideColN.end(), [&](const std::string& h) {
            return platform::SameTextUtf8(h, name);
        });
        // Visibility is set for every field, so a column dropped from HideColN appears again. An
        // empty HideColN returns earlier and leaves all fields as they are.
        Q.SetFieldVisible(i, !hidden);
    }
}

bool TGdsDbLink::TestPolozekDBF(TMapJmDbPolObj& Map, const std::string& jm) {
    return TestPolozekDbf(Map, jm);
}

bool TGdsDbLink::JeToUrl(std::string_view jm) {
    return jm.size() >= 3 && platform::SameTextUtf8(jm.substr(0, 3), "URL");
}

// Column mapping

bool TGdsDbLink::ToMapJmDbPol(TMapJmDbPolObj& Map, TMapJmDbPar typ, std::string_view jm) {
    const int32_t n = DbFieldIndex(Utf8ToAnsi(jm));
    if (!ValidCatalogIndex(n) || DbFieldCatalog[static_cast<size_t>(n)].Par != typ)
        return false;
    Map.iPol[typ] = ColByNameOnly;
    Map.iMap[typ] = n;
    Map.pset.set(typ);
    return true;
}

bool TGdsDbLink::ToMapJmDbPolEx(TMapJmDbPolObj& Map, TMapJmDbPar typ, int32_t iPo, std::string_view jm) {
    // The column index is taken when the catalogue accepts the name or when typ was still
    // unmapped. A mapped meaning offered a name outside the catalogue keeps its old column, though
    // the name below may still change.
    if (ToMapJmDbPol(Map, typ, jm) || !Map.pset[typ]) {
        Map.iPol[typ] = iPo;
        Map.pset.set(typ);
    }
    // typ is mapped now, by this call or an earlier one.
    if (std::string* name = NameOf(typ)) {
        // A name already chosen is not replaced by the catalogue's default. If FTextName holds
        // another name and jm is just the catalogue name of the mapped entry, FTextName stays.
        const bool catalogDefault =
            ValidCatalogIndex(Map.iMap[typ]) && !name->empty() && jm == CatalogName(Map, typ);
        if (!catalogDefault)
            *name = std::string(jm);
    }
    return true;
}

// Completes a missing mapping from the table's field definitions by the link's stored name. An
// existing mapping is kept, and of several matching fields the first one is used.
void TGdsDbLink::DoplnMap(const platform::TDataSet& tab, TMapJmDbPolObj& Map, TMapJmDbPar typ) {
    const std::string* name = NameOf(typ);
    if (Map.pset[typ] || !name || name->empty())
        return;
    for (size_t i = 0; i < tab.FieldDefs.size(); ++i)
        if (platform::SameTextUtf8(tab.FieldDefs[i].Name, *name)) {
            Map.iPol[typ] = static_cast<int32_t>(i);
            Map.pset.set(typ);
            return;
        }
}

// Brings names and mapping into agreement in both directions: a mapped meaning without a name
// receives the catalogue's, and an unmapped meaning with a name outside the catalogue is looked up
// in the table. The map keeps a pointer to tab, so the table has to outlive that use.
void TGdsDbLink::GetJmPol(platform::TDataSet& tab, TMapJmDbPolObj& Map) {
    Map.ftab = &tab;
    // FFileX and FFileY each serve two meanings. The DEF pair stands first, so a name it fills in
    // is already there when the XY pair is handled.
    const std::pair<TMapJmDbPar, std::string*> pairs[] = {
        {mp_Mslink, &FMsLinkName}, {mp_TX, &FTextName}, {mp_DEFX, &FFileX},
        {mp_DEFY, &FFileY},        {mp_XY_X, &FFileX},  {mp_XY_Y, &FFileY},
    };
    for (const auto& [typ, name] : pairs) {
        if (Map.pset[typ]) {
            if (name->empty())
                *name = CatalogName(Map, typ);
        } else if (!name->empty() && !IsCatalogName(*name)) {
            const int32_t field = tab.FindField(*name);
            if (field >= 0) {
                Map.iPol[typ] = field;
                Map.pset.set(typ);
            }
        }
    }
}

// Row readers

bool TGdsDbLink::TabToXY(const platform::TDataSet& tab, const TMapJmDbPolObj& map, TDPoint& XY) const {
    TMapJmDbPar px = mp_DEFX, py = mp_DEFY;
    // The DEF pair takes precedence over the XY pair. Only the X column is tested, so a Y column
    // without a valid field ends in the exception from Column.
    if (!map.pset[mp_DEFX]) {
        if (!map.pset[mp_XY_X])
            return false;
        px = mp_XY_X;
        py = mp_XY_Y;
    }
    const double x = tab.AsFloat(Column(tab, map, px));
    const double y = tab.AsFloat(Column(tab, map, py));
    // For DGN coordinates the axes are swapped and negated: x = 100 and y = 200 give the point
    // (-200, -100).
    XY = IsDgnXY ? TDPoint{-y, -x} : TDPoint{x, y};
    return true;
}

// Builds a parcel number from the row. ciV is reset first, so it is changed also when the result
// is false; DruhPoz and Vymera are written only after the type has been recognised.
bool TGdsDbLink::TabToCisVFKA(const platform::TDataSet& tab, const TMapJmDbPolObj& map, TParCisVFKA& ciV,
                              int32_t& DruhPoz, int32_t& Vymera) const {
    ciV = TParCisVFKA();
    int32_t sk12 = MappedInt(tab, map, mp_SK12, 0);
    const int32_t a = MappedInt(tab, map, mp_PARSKU9, 0);
    if (sk12 == 0 && a == 0)
        return false;
    ciV.Cflag4 = cf_Default;
    ciV.SK12 = static_cast<uint8_t>(sk12);
    // The parcel type comes in one of two codings. With mp_ZDPAZE mapped, it and mp_SK12 are read
    // directly and SK12 must not be 0; otherwise the single mp_PARSKU9 code must not be 0 and is
    // converted into both values, replacing the SK12 set above.
    if (map.pset[mp_ZDPAZE]) {
        if (sk12 == 0)
            return false;
        ciV.ZDP = static_cast<uint8_t>(ColumnInt(tab, map, mp_ZDPAZE));
    } else {
        if (a == 0)
            return false;
        ParcTypeToZdpSk(a, ciV.ZDP, ciV.SK12);
    }
    ciV.KU = MappedInt(tab, map, mp_KATUZE, FGDS ? FGDS->AKatuze_Kod() : 0);
    // Number and subdivision are read without a default, so a table lacking either column raises
    // an error. The other columns fall back to 0, and the cadastral code to that of the drawing.
    ciV.PC = ColumnInt(tab, map, mp_PARCIS);
    ciV.POD = static_cast<uint16_t>(ColumnInt(tab, map, mp_PARPOD));
    ciV.DIL = static_cast<uint8_t>(MappedInt(tab, map, mp_PARDIL, 0));
    DruhPoz = MappedInt(tab, map, mp_DRUHPOZ, 0);
    ciV.KU_P = MappedInt(tab, map, mp_KATUZE_PUV, 0);
    // The group depends on the land type, so this has to follow the reading of DruhPoz.
    ciV.SK12 = uint8_t(Sk12PodleDruhu(ciV.SK12, DruhPoz, FGDS && FGDS->POZEM_2_13));
    // The flags tell which parts of the number are present: with POD 3 and DIL 0 only cf_Pod is
    // added to the default.
    if (ciV.POD != 0)
        ciV.Cflag4 |= cf_Pod;
    if (ciV.DIL != 0)
        ciV.Cflag4 |= cf_Dil;
    Vymera = MappedInt(tab, map, mp_VYMERA, 0);
    return true;
}

// Goes through TabToCisVFKA and drops the land type and area it also yields. pp is written only on
// success.
bool TGdsDbLink::TabToCentrIndex2(const platform::TDataSet& tab, const TMapJmDbPolObj& map,
                                  TCentrIndex2& pp) const {
    TParCisVFKA ciV;
    int32_t druhPoz = 0, vymera = 0;
    if (!TabToCisVFKA(tab, map, ciV, druhPoz, vymera))
        return false;
    pp = VfkAToCentrIndex(ciV);
    return true;
}

// Virtual operations

int32_t TGdsDbLink::GetColCount() {
    return -1;
}

void TGdsDbLink::SetHidPol(const std::string&) {}

std::string TGdsDbLink::GetHidPol() {
    return {};
}

// Translates a column position through FIndPol; a position outside the table stands for itself.
// With FIndPol holding 2 and 0, position 0 gives 2, 1 gives 0 and 5 stays 5.
int32_t TGdsDbLink::GetFIndPol(int32_t Index) {
    if (Index < 0 || static_cast<size_t>(Index) >= FIndPol.size())
        return Index;
    return FIndPol[static_cast<size_t>(Index)];
}

// The operations that throw have no meaningful default, so a derived link has to override each one
// it lets others call. The remaining defaults do nothing or report that nothing was found.
void TGdsDbLink::SetDbPath(const std::string&) {
    throw platform::EAbstractError();
}

std::string TGdsDbLink::GetDbPath() {
    throw platform::EAbstractError();
}

void TGdsDbLink::SetEntNum(int32_t) {
    throw platform::EAbstractError();
}

void TGdsDbLink::SetRead_Only(bool) {
    throw platform::EAbstractError();
}

void TGdsDbLink::SetIsHide(bool) {
    throw platform::EAbstractError();
}

std::string TGdsDbLink::GetColName(int32_t) {
    throw platform::EAbstractError();
}

int32_t TGdsDbLink::GetMapField(int32_t) {
    throw platform::EAbstractError();
}

void TGdsDbLink::SetEntityToTable(const std::vector<std::string>&) {
    throw platform::EAbstractError();
}

bool TGdsDbLink::TestEntNum(int32_t) {
    throw platform::EAbstractError();
}

bool TGdsDbLink::FindEnabled() {
    return true;
}

void TGdsDbLink::SetKU_KOD(int32_t) {}

bool TGdsDbLink::GotoMslink(int64_t) {
    return false;
}

bool TGdsDbLink::GotoMapID(int32_t) {
    return false;
}

bool TGdsDbLink::GotoDbLink(int32_t, const TDbLinkRec&, TDbSelRec1&) {
    return false;
}

bool TGdsDbLink::JeDvojiCis(int32_t, int32_t, bool) {
    return false;
}

bool TGdsDbLink::GotoDgnMsl(const TDbLinkRec&, int32_t, int32_t) {
    return false;
}

bool TGdsDbLink::GotoCentrCislo(const TCentrCisloX&, int32_t, int32_t, bool) {
    return false;
}

bool TGdsDbLink::GotoCentrCislo(const TNParCisRec&, bool) {
    return false;
}

int32_t TGdsDbLink::GetVymera() {
    return -1;
}

bool TGdsDbLink::SelWorkPar(bool) {
    return false;
}

bool TGdsDbLink::GetSelQParT(TMemParQydRec&) {
    return false;
}

bool TGdsDbLink::GetSelWorkPar(TMemParQydRec&) {
    return false;
}

bool TGdsDbLink::NextWorkPar() {
    return false;
}

bool TGdsDbLink::StaraKultura() const {
    return false;
}

void TGdsDbLink::OcislujDilky(int32_t) {}

// The list

TGdsDbList::TGdsDbList(TGDSource* AGds) : FExtDbLink(AGds && AGds->ExtDbLink), FGDS(AGds) {}

TGdsDbList::~TGdsDbList() {
    Clear();
}

// A freed link's receivers may change the list meanwhile, so each round looks for the first entry
// still in place; the current link is dropped first so that nobody meets a freed one through it.
void TGdsDbList::Clear() {
    FDbLink = nullptr;
    if (!FExtDbLink)
        for (;;) {
            auto it = std::find_if(FItems.begin(), FItems.end(), [](const auto& l) { return l != nullptr; });
            if (it == FItems.end())
                break;
            // The entry is emptied and not erased, so no position shifts while receivers run. The
            // link's DbList is cleared before Destroy, which therefore does not try to extract it
            // from this list.
            std::shared_ptr<TGdsDbLink> link = std::move(*it);
            if (link->DbList == this)
                link->DbList = nullptr;
            link->Destroy();
        }
    // External links were not destroyed above; they are only detached here, so that a link kept
    // alive elsewhere does not point to a cleared list.
    for (const auto& link : FItems)
        if (link && link->DbList == this)
            link->DbList = nullptr;
    FItems.clear();
    // Cleared again, because a receiver may have chosen a current link during the loop.
    FDbLink = nullptr;
}

// Adding a link that is already present does not duplicate it but makes it current and returns its
// existing position. A null link returns -1 and leaves the current one alone.
int32_t TGdsDbList::AddGdsDbLink(std::shared_ptr<TGdsDbLink> Value) {
    if (!Value)
        return -1;
    auto it = std::find(FItems.begin(), FItems.end(), Value);
    if (it == FItems.end()) {
        Value->DbList = this;
        it = FItems.insert(FItems.end(), std::move(Value));
    }
    FDbLink = it->get();
    return static_cast<int32_t>(it - FItems.begin());
}

// Takes the link out and hands its hold to the caller, who decides when it may be freed. Index is
// the former position, or -1 when the link is not in the list.
std::shared_ptr<TGdsDbLink> TGdsDbList::Extract(TGdsDbLink* Value, int32_t& Index) {
    Index = -1;
    if (!Value)
        return nullptr;
    auto it = std::find_if(FItems.begin(), FItems.end(), [&](const auto& l) { return l.get() == Value; });
    if (it == FItems.end())
        return nullptr;
    Index = static_cast<int32_t>(it - FItems.begin());
    std::shared_ptr<TGdsDbLink> link = std::move(*it);
    FItems.erase(it);
    link->DbList = nullptr;
    // The first remaining link becomes current even if another one was: taking B out of A, B, C
    // while C is current gives Index 1 and makes A current.
    FDbLink = FItems.empty() ? nullptr : FItems.front().get();
    return link;
}

int32_t TGdsDbList::RemoveGdsDbLink(TGdsDbLink* Value) {
    int32_t index = -1;
    // The returned hold ends with this statement, so Value may already be freed afterwards; only
    // the index is used.
    Extract(Value, index);
    return index;
}

// A bad index keeps the current link, unless the list is empty.
bool TGdsDbList::SetDblink(int32_t Index) {
    if (Index < 0 || Index >= Count()) {
        if (FItems.empty())
            FDbLink = nullptr;
        return false;
    }
    FDbLink = FItems[static_cast<size_t>(Index)].get();
    return true;
}

// Searches from the end, so the link added last wins among equal types. An emptied entry, as Clear
// leaves them, stops the search.
int32_t TGdsDbList::FindDbTyp(uint16_t ADbTyp) const {
    for (int32_t i = Count() - 1; i >= 0; --i) {
        const TGdsDbLink* link = FItems[static_cast<size_t>(i)].get();
        if (!link)
            break;
        if (link->DbTyp() == ADbTyp)
            return i;
    }
    return -1;
}

int32_t TGdsDbList::FindDbLink(uint16_t ADbTyp, uint16_t ADbt, std::string_view APath,
                               std::string_view ATable) const {
    // The table counts only for types up to 2 and when a name is given; otherwise the path decides
    // together with the two type numbers.
    const bool withTable = ADbTyp <= 2 && !ATable.empty();
    for (int32_t i = Count() - 1; i >= 0; --i) {
        const TGdsDbLink* link = FItems[static_cast<size_t>(i)].get();
        if (!link)
            break;
        if (link->DbTyp() == ADbTyp && link->IDbt() == ADbt && platform::SameTextUtf8(link->ActDb, APath) &&
            (!withTable || link->ActTable == ATable))
            return i;
    }
    return -1;
}

// Comparison of selection files

CompareType CompareObjSelectParCis(const void* p1, const void* p2) {
    TObjSelect a, b;
    std::memcpy(&a, p1, sizeof a);
    std::memcpy(&b, p2, sizeof b);
    const TNParCisRec ra = a.Data.ccN(), rb = b.Data.ccN();
    if (ra.Cflag4 != rb.Cflag4)
        return ra.Cflag4 < rb.Cflag4 ? -1 : 1;
    if (ra.ParPodDil != rb.ParPodDil)
        return ra.ParPodDil < rb.ParPodDil ? -1 : 1;
    return 0;
}

} // namespace tarvo
