/*
 * Connects link values of drawing elements with parcels of the real-estate register. The link
 * classes own a data object and forward paths, set numbers, searches and area queries to it. For
 * the links built on TDmEn2, callbacks on that object carry its changes back to the windows. A
 * search arrives either as a 64-bit link value, cut to its low 32 bits, or as a parcel number that
 * is split into parts first. Windows are made only in the constructors, so the factories in
 * EnLinkWindows must be bound before a link is created.
 */
#include "cadastre/register/EnLinks.h"

#include "cadastre/register/DbParc1.h"
#include "cadastre/register/DmEnDat.h"
#include "display/DgData.h"
#include "platform/Path.h"

#include <cmath>

namespace tarvo {

namespace {

// The parcel window shows the valuation panel only for a territory with its valuation table.
void ShowBonPanel(TEnParcWindow* w, const TDmEn2& dm) {
    if (!w)
        return;
    const bool bon = dm.DbBon.Active();
    // The client height covers just the visible panels: with panels of 300 and 120 it is 420 with
    // the valuation table active and 300 without.
    w->SetBonPanel(bon, w->ParcelPanelHeight() + (bon ? w->BonPanelHeight() : 0));
}

int32_t Low32(int64_t v) {
    // The step through uint32_t drops the upper half: 0x100000005 becomes 5, while keys up to
    // 2147483647 pass unchanged.
    return static_cast<int32_t>(static_cast<uint32_t>(v));
}

} // namespace

TEnParcelKey SplitParcelKey(int64_t key) {
    // Key 212345006 gives group 2, number 12345 and subdivision 6.
    return {static_cast<int32_t>(key / 100000000), static_cast<int32_t>(key % 100000000 / 1000),
            static_cast<int32_t>(key % 1000)};
}

int64_t MakeParcelKey(int32_t skup, int32_t cis, int32_t pod) {
    // The factors are widened first, because group 22 times 100000000 no longer fits 32 bits.
    // SplitParcelKey reverses this only for cis up to 99999 and pod up to 999; a pod of 1000 would
    // carry into the number.
    return int64_t(skup) * 100000000 + int64_t(cis) * 1000 + pod;
}

TEnLinkWindows& EnLinkWindows() {
    // Being local, the object is constructed on the first call, so start-up code of another
    // library can bind factories whatever the order of static initialisation.
    static TEnLinkWindows windows;
    return windows;
}

bool EvidovanaVymera(TGDSource& gds, const TNParCisRec& parcel, int32_t& vymera) {
    TGdsDbLink* link = gds.DbLink();
    if (!link || !link->GotoCentrCislo(parcel, true))
        return false;
    // GetVymera takes no key and relies on the search just made. The output is untouched when the
    // search fails, but a negative area is stored even though the result is then false.
    vymera = link->GetVymera();
    return vymera >= 0;
}

// The base

TEn_Link0::TEn_Link0(TGDSource* AOwner, uint16_t ADbTyp, uint16_t ADbt) : TGdsDbLink(AOwner, ADbTyp, ADbt) {}

bool TEn_Link0::GotoDgnMsl(const TDbLinkRec& Value, int32_t, int32_t) {
    if (Value.Entity != -1 && !TestEntNum(Value.Entity))
        return false;
    return GotoKey(Low32(Value.DbLink4));
}

bool TEn_Link0::GotoCentrCislo(const TNParCisRec& Value, bool NoShow) {
    TPloPomNRec p;
    p.ccN = Value;
    int32_t ku = 0, kuP = 0;
    TCentrCisloX x;
    PloPomToParts(p, ku, kuP, x);
    return GotoParts(x, ku, kuP, NoShow);
}

// The register folder

TDgnEnLink::TDgnEnLink(TGDSource* AOwner, uint16_t ADbTyp, uint16_t ADbt)
    : TEn_Link0(AOwner, ADbTyp, ADbt), DM1(std::make_unique<TDmEn2>()) {
    // The data module gets its link and drawing name before the factories below receive it.
    DM1->DgLink = this;
    if (AOwner)
        DM1->GdsJm = platform::ExtractFileName(AOwner->SourceName());
    if (const auto& make = EnLinkWindows().NewEnParc)
        if ((EnPa = make(this, *DM1))) {
            EnPa->DbLink = this;
            FDbForm = EnPa;
            // The callback holds a bare this pointer, so the destructor has to detach it. With no
            // window made, no callback is set.
            DM1->OnChangeParc = [this](TDmEn2& dm) {
                if (EnPa)
                    EnPa->OnChangeParc(dm);
            };
        }
    if (const auto& make = EnLinkWindows().NewEnHled)
        if ((EnHl = make(this, *DM1, AOwner))) {
            EnHl->DbLink = this;
            ExtDbSearch = true;
            FDbSearch = EnHl;
            DM1->OnChangeObOrg = [this](TDmEn2& dm) {
                if (EnHl)
                    EnHl->ChangeObOrg(dm);
            };
        }
}

TDgnEnLink::~TDgnEnLink() {
    // The callbacks go first, so that nothing reaches a window while the link is torn down.
    // Destroy runs in this body because DM1, a member the windows refer to, is freed only after
    // the body ends.
    DM1->OnChangeParc = DM1->OnChangeObOrg = nullptr;
    EnPa = nullptr;
    EnHl = nullptr;
    Destroy();
}

void TDgnEnLink::SetDbPath(const std::string& Value) {
    DM1->SetEnPath(Value);
}

std::string TDgnEnLink::GetDbPath() {
    return DM1->EnPath();
}

void TDgnEnLink::SetPorCis(int32_t Value) {
    DM1->SetPorCis(Value);
    // These values are read after the set has changed, since they describe the newly selected
    // territory. ActTable is empty when the parcel table did not open.
    ActDb = DM1->EnPath();
    ActTable = DM1->DBpa.Active() ? platform::ExtractFileName(DM1->DBpa.FileName) : std::string();
    ShowBonPanel(EnPa, *DM1);
}

int32_t TDgnEnLink::GetPorCis() {
    return DM1->PorCis();
}

int32_t TDgnEnLink::GetVymera() {
    return DM1->GetVymera();
}

bool TDgnEnLink::SelWorkPar(bool) {
    return DM1->SelWorkPar();
}

bool TDgnEnLink::GetSelWorkPar(TMemParQydRec& r) {
    return DM1->GetSelWorkPar(r);
}

bool TDgnEnLink::StaraKultura() const {
    return DM1->StaraKultura();
}

bool TDgnEnLink::NextWorkPar() {
    // True means that another row is ready for GetSelWorkPar; a query that is not open ends the
    // walk at once.
    if (!DM1->PaQuery.Active())
        return false;
    DM1->PaQuery.Next();
    return !DM1->PaQuery.Eof();
}

bool TDgnEnLink::GotoKey(int32_t key) {
    return DM1->GotoMslink(key);
}

bool TDgnEnLink::GotoParts(const TCentrCisloX& x, int32_t KU, int32_t KU_PUV, bool NoShow) {
    return DM1->GotoCentrCislo(x, KU, KU_PUV, NoShow);
}

// One NYSPA table

TNyspaLink::TNyspaLink(TGDSource* AOwner, uint16_t ADbTyp, uint16_t ADbt)
    : TEn_Link0(AOwner, ADbTyp, ADbt), Parc(std::make_unique<TDbParc1>(*this)) {
    Parc->SetOwn(AOwner);
    if (const auto& make = EnLinkWindows().NewDbParc1)
        if ((EnPa = make(*this))) {
            EnPa->DbLink = this;
            ExtDbSearch = true;
            // One window serves both roles, so both base pointers hold the same object.
            FDbForm = FDbSearch = EnPa;
        }
}

TNyspaLink::~TNyspaLink() {
    // The window goes before the data it shows.
    EnPa = nullptr;
    Destroy();
    Parc->OnParcel = nullptr;
}

void TNyspaLink::SetDbPath(const std::string& Value) {
    Parc->SetEnPath(Value);
}

std::string TNyspaLink::GetDbPath() {
    return Parc->EnPath();
}

void TNyspaLink::SetPorCis(int32_t Value) {
    Parc->SetPorCis(Value);
}

int32_t TNyspaLink::GetPorCis() {
    return Parc->PorCis();
}

int32_t TNyspaLink::GetVymera() {
    return Parc->GetVymera();
}

bool TNyspaLink::SelWorkPar(bool) {
    return Parc->SelWorkPar();
}

bool TNyspaLink::GetSelWorkPar(TMemParQydRec& r) {
    return Parc->GetSelWorkPar(r);
}

bool TNyspaLink::StaraKultura() const {
    return Parc->StaraKultura();
}

bool TNyspaLink::NextWorkPar() {
    return Parc->NextWorkPar();
}

bool TNyspaLink::GotoKey(int32_t key) {
    return Parc->GotoMslink(key);
}

bool TNyspaLink::GotoParts(const TCentrCisloX& x, int32_t KU, int32_t KU_PUV, bool NoShow) {
    // Here NoShow comes before KU_PUV, unlike in TDgnEnLink. Since bool and int32_t convert into
    // each other, swapped arguments would compile silently.
    return Parc->GotoCentrCislo(x, KU, NoShow, KU_PUV);
}

std::shared_ptr<TEn_Link0> NewEnLink(TGDSource* drawing, bool NysKatal, const std::string& Database, uint16_t DbID,
                                     int32_t PorCis) {
    std::shared_ptr<TEn_Link0> link;
    if (NysKatal)
        link = std::make_shared<TDgnEnLink>(drawing, 0, 1);
    else
        link = std::make_shared<TNyspaLink>(drawing, 0, 1);
    link->SetPriID(DbID);
    // The set number selects a table inside the folder, so the path has to be set first. If a call
    // throws, the shared pointer frees the link.
    link->SetDbPath(Database);
    link->SetPorCis(PorCis);
    return link;
}

// A cadastral drawing set

TVrgKnLink::TVrgKnLink(TGDSource* AOwner, uint16_t ADbTyp, uint16_t ADbt)
    : TGdsDbLink(AOwner, ADbTyp, ADbt), DM1(std::make_unique<TDmEn2>()) {
    DM1->DgLink = this;
    if (const auto& make = EnLinkWindows().NewEnParc)
        if ((EnPa = make(nullptr, *DM1))) {
            FDbForm = EnPa;
            DM1->OnChangeParc = [this](TDmEn2& dm) {
                if (EnPa)
                    EnPa->OnChangeParc(dm);
            };
        }
    if (const auto& make = EnLinkWindows().NewEnHled)
        if ((EnHl = make(nullptr, *DM1, nullptr))) {
            FDbSearch = EnHl;
            DM1->OnChangeObOrg = [this](TDmEn2& dm) {
                if (EnHl)
                    EnHl->ChangeObOrg(dm);
            };
            DM1->OnChangePorCis = [this](TDmEn2& dm) {
                if (EnHl)
                    EnHl->ChangePorCis(dm);
            };
            DM1->OnChangeKatal = [this](TDmEn2& dm) {
                if (EnHl)
                    EnHl->ChangeKatal(dm);
            };
        }
}

TVrgKnLink::~TVrgKnLink() {
    DM1->OnChangeParc = DM1->OnChangeObOrg = DM1->OnChangePorCis = DM1->OnChangeKatal = nullptr;
    EnPa = nullptr;
    EnHl = nullptr;
    Destroy();
}

void TVrgKnLink::SetDbPath(const std::string& Value) {
    DM1->SetEnPath(Value);
}

std::string TVrgKnLink::GetDbPath() {
    return DM1->EnPath();
}

bool TVrgKnLink::GotoDgnMsl(const TDbLinkRec& Value, int32_t, int32_t) {
    // Unlike in TEn_Link0, entity -1 is no wildcard here: TestEntNum refuses negative numbers.
    return TestEntNum(Value.Entity) && DM1->GotoMslink(Low32(Value.DbLink4));
}

void TVrgKnLink::SetPorCis(int32_t Value) {
    DM1->SetPorCis(Value);
    ShowBonPanel(EnPa, *DM1);
}

int32_t TVrgKnLink::PorCis() const {
    return DM1->PorCis();
}

bool TVrgKnLink::StartHledXY(const TDRect& L) {
    if (!DM1->JeDefBo || !DM1->Sql)
        return false;
    platform::TDbQuery& q = DM1->QDefBo;
    q.Close();
    q.ClearParams();
    // The bounds reach the query only as values, rounded as the table's coordinates are compared.
    q.SQL = "select * from KnDefBo\nwhere XDEF>=:x1 and XDEF<=:x2 and YDEF>=:y1 and YDEF<=:y2";
    // Bounds are rounded to hundredths and are inclusive, so a lower bound of 10.004 still finds a
    // point at 10.00.
    const auto r2 = [](double v) { return std::round(v * 100) / 100; };
    q.SetParam("x1", r2(L.X1));
    q.SetParam("x2", r2(L.X2));
    q.SetParam("y1", r2(L.Y1));
    q.SetParam("y2", r2(L.Y2));
    q.Open();
    // The query stays on the first point for GetHledXY; EndHledXY then moves on, and the walk is
    // repeated until it returns true.
    q.First();
    return !q.Eof();
}

void TVrgKnLink::GetHledXY(int32_t& APorCis, int64_t& Link, TDPoint& P) {
    const platform::TDbQuery& q = DM1->QDefBo;
    APorCis = q.Fld("MAPID").AsInteger();
    Link = q.Fld("MSLINK").AsLargeInt();
    P.X = q.Fld("XDEF").AsFloat();
    P.Y = q.Fld("YDEF").AsFloat();
}

bool TVrgKnLink::EndHledXY() {
    platform::TDbQuery& q = DM1->QDefBo;
    // A closed query counts as finished, so a walk over the points stops. The result has the
    // opposite sense to NextWorkPar.
    if (!q.Active())
        return true;
    q.Next();
    return q.Eof();
}

bool TVrgKnLink::GetMsLink(const TDbLinkRec& ID, int32_t MapId, TDbSelRec1A& sel) {
    sel.clear();
    if (!DM1->JeDefBo)
        return false;
    TEnTable& t = DM1->DbDefBo;
    // The key is the set number followed by the low 32 bits of the link value. As sel is already
    // cleared, a failed search leaves it empty.
    if (!t.FindKey(t.MakeKey({std::to_string(MapId), std::to_string(Low32(ID.DbLink4))})))
        return false;
    TDbSelRec1 r;
    r.ObjID = -1;
    r.Typ = 2;
    r.flg = 0;
    r.Centr = {t.AsFloat("XDEF"), t.AsFloat("YDEF")};
    // A point has no extent, so both corners coincide: a point at 10, 20 gives the window 10, 20,
    // 10, 20.
    r.Okno = {r.Centr.X, r.Centr.Y, r.Centr.X, r.Centr.Y};
    sel.push_back(r);
    return true;
}

} // namespace tarvo
