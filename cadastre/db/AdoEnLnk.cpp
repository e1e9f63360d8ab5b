/*
 * Connects a drawing source to a cadastral database by passing its requests on to a data module it
 * owns, and keeps the drawing's cadastral windows in step with that module. The database has to be
 * open before a territory can be selected, the order NewAdoEnLink follows. Walks over parcels
 * share one rhythm: a Sel method opens a result, a Get method reads the current row and a Next
 * method moves on, while the row itself lives in the module's PaQuery or Qwork. Reconnect lends
 * the file to a writer by closing the database, then restores file and territory.
 */
#include "cadastre/db/AdoEnLnk.h"

#include "cadastre/db/DmKnA.h"
#include "display/DgData.h"
#include "platform/Path.h"
#include "workdrawing/DWorkGds_Ports.h" // TDbLinkSettings

#include <utility>

namespace tarvo {

// The static is built at the first call, so a library can register its factories during start-up
// whatever the order of initialisation.
TAdoEnLinkWindows& AdoEnLinkWindows() {
    static TAdoEnLinkWindows windows;
    return windows;
}

TAdoEnLink::TAdoEnLink(TGDSource* AOwner, uint16_t ADbTyp, uint16_t ADbt)
    : TGdsDbLink(AOwner, ADbTyp, ADbt), DM1(std::make_unique<TDmKnAdo>()) {
    DM1->SetDgLink(this);
    if (AOwner)
        DM1->GdsJm = platform::ExtractFileName(AOwner->SourceName());
    const TAdoEnLinkWindows& w = AdoEnLinkWindows();
    // A factory may be unset or may answer null; the link then goes without that window, and later
    // uses of FKnWindow test for null.
    if (w.NewParcInfo && (FDbForm = w.NewParcInfo(*this)))
        FDbForm->DbLink = this;
    if (w.NewKnWindow && (FKnWindow = w.NewKnWindow(*this))) {
        FKnWindow->DbLink = this;
        // The cadastral window doubles as the search window of the base link, which reaches it
        // through FDbSearch.
        FDbSearch = FKnWindow;
        ExtDbSearch = true;
    }
}

TAdoEnLink::~TAdoEnLink() {
    Destroy();
    // The cadastral window is the application's, but it shows this link's data module, which goes now.
    if (TKnSearchWindow* w = std::exchange(FKnWindow, nullptr)) {
        // DM1 is destroyed only after this body ends, so the window has to let go of it here,
        // before it is freed. The exchange has already cleared FKnWindow, so nothing called from
        // here can reach the window through the link.
        w->DropDm1();
        w->Free();
    }
}

int32_t TAdoEnLink::PorCis() const {
    return DM1->KuCis();
}

void TAdoEnLink::SetPorCis(int32_t Value) {
    if (!DM1->IsOpened())
        return;
    // SelectKuKod can only find a code in a filled list, so the lists are loaded first if they are
    // still empty.
    if (FKnWindow && FKnWindow->KuListEmpty())
        FKnWindow->DoOpen();
    DM1->Najizdej = true;
    DM1->SetKuCis(Value);
    if (FKnWindow)
        FKnWindow->SelectKuKod(Value);
}

bool TAdoEnLink::TestRuianIsknMdb() {
    return DM1->JeRuianIskn;
}

void TAdoEnLink::SetDbPath(const std::string& Value) {
    ActDb = Value;
    // A file that cannot be opened is not reported from here; the caller has to ask DM1->IsOpened
    // afterwards, as NewAdoEnLink does.
    DM1->OpenDb(Value);
}

std::string TAdoEnLink::GetDbPath() {
    return DM1->FileName();
}

void TAdoEnLink::SetEntNum(int32_t Value) {
    FEntNum = Value;
}

bool TAdoEnLink::TestEntNum(int32_t Value) {
    // A negative entity number means none is set, so -1 does not match even when FEntNum is -1
    // too.
    return Value == FEntNum && Value >= 0;
}

void TAdoEnLink::SetKU_KOD(int32_t Value) {
    if (FKnWindow)
        FKnWindow->SetKU_KOD(Value);
}

bool TAdoEnLink::JeDvojiCis(int32_t aKU, int32_t DefKU, bool DefValue) {
    if (aKU < 1)
        return DefValue;
    // The answer for the last territory is kept and the module is asked again only when the code
    // changes. FKU_Dvoji starts at 0 and codes below 1 return earlier, so the first real code is
    // sure to ask.
    if (aKU != FKU_Dvoji) {
        FJe_Dvoji = DM1->JeDvojiCis(aKU, DefKU, DefValue);
        FKU_Dvoji = aKU;
    }
    return FJe_Dvoji;
}

bool TAdoEnLink::GotoDgnMsl(const TDbLinkRec& Value, int32_t KU_KOD, int32_t dil) {
    // Entity -1 skips the entity check; any other entity has to be the one set on this link.
    if (Value.Entity != -1 && !TestEntNum(Value.Entity))
        return false;
    // The linkage's low 32 bits: parcel kind × 100000000 + number × 1000 + sub-number.
    const auto msl = static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(Value.DbLink4)));
    // Kind 2, number 123 and sub-number 4 arrive here as 200123004.
    return DM1->GotoMslink(msl, KU_KOD, dil);
}

bool TAdoEnLink::GotoCentrCislo(const TCentrCisloX& Value, int32_t KU_KOD, int32_t KU_PUV, bool NoShow) {
    return DM1->GotoCentrCislo(Value, KU_KOD, KU_PUV, NoShow);
}

bool TAdoEnLink::GotoCentrCislo(const TNParCisRec& Value, bool NoShow) {
    return DM1->GotoCentrCislo(Value, NoShow);
}

int32_t TAdoEnLink::GetVymera() {
    return DM1->GetVymera();
}

bool TAdoEnLink::SelWorkPar(bool getLV) {
    return DM1->SelWorkPar(getLV);
}

bool TAdoEnLink::GetSelQParT(TMemParQydRec& r) {
    return DM1->GetSelQParT(r);
}

bool TAdoEnLink::GetSelWorkPar(TMemParQydRec& r) {
    return DM1->GetSelWorkPar(r);
}

// Read the current row before calling this: it steps first and then tells whether a row is left.
bool TAdoEnLink::NextWorkPar() {
    if (!DM1->PaQuery.Active())
        return false;
    DM1->PaQuery.Next();
    return !DM1->PaQuery.Eof();
}

int64_t TAdoEnLink::Par_IDtoOP_ID(int64_t parId) {
    return DM1->Par_IDtoOP_ID(parId);
}

bool TAdoEnLink::SelWorkSoupisPar(bool vse) {
    return DM1->SelWorkSoupisPar(vse);
}

bool TAdoEnLink::GetSelWorkSoupisPar(TMemParQydRec& row) {
    return DM1->GetSelWorkSoupisPar(row);
}

int32_t TAdoEnLink::TEL_IdToLV(int64_t telId) {
    return DM1->TEL_IdToLV(telId);
}

platform::TDbConnection* TAdoEnLink::Connection() {
    // The connection stays owned by the data module and is gone after a Reconnect, so callers must
    // not keep the pointer.
    return DM1->IsOpened() ? DM1->DbKN.get() : nullptr;
}

void TAdoEnLink::Reconnect(const std::function<void(const std::string& File)>& Write) {
    // File and territory are noted before the closing, because reopen needs both.
    const std::string file = DM1->FileName();
    const int32_t ku = DM1->KuCis();
    DM1->CloseDb();
    const auto reopen = [&] {
        DM1->OpenDb(file);
        if (FKnWindow)
            FKnWindow->DoOpen();
        SetPorCis(ku);
    };
    try {
        Write(file);
    } catch (...) {
        // The write's own error is the one to tell; a failed reopening after it would only hide it.
        try {
            reopen();
        } catch (...) {
        }
        throw;
    }
    reopen();
}

bool TAdoEnLink::SelWorkPar_OP() {
    return DM1->SelWorkPar_OP();
}

bool TAdoEnLink::GetSelWorkPar_OP(int64_t& parId, int64_t& labelId) {
    const platform::TDbQuery& q = DM1->PaQuery;
    if (q.IsEmpty() || q.Eof())
        return false;
    parId = q.Fld("PAR_ID").AsLargeInt();
    labelId = q.Fld("OP_ID").AsLargeInt();
    return true;
}

bool TAdoEnLink::NextWorkPar_OP() {
    // This walk moves the same PaQuery as NextWorkPar, so one walk has to end before the other
    // begins.
    return NextWorkPar();
}

std::string TAdoEnLink::ColumnText(std::string_view column) {
    const platform::TDbQuery& q = DM1->QParT;
    if (q.IsEmpty() || q.Eof() || q.FieldByName(column) < 0)
        return {};
    return q.Fld(column).AsString();
}

bool TAdoEnLink::ParTableOpen() {
    return DM1->TPARwA.Active();
}

int32_t TAdoEnLink::DruhCislovaniPar(int64_t id) {
    platform::TDbTable& t = DM1->TPARwA;
    // Locate moves the current row of TPARwA. A closed table and an unknown id both answer 0.
    if (!t.Active() || !t.Locate("ID", id))
        return 0;
    return t.Fld("DRUH_CISLOVANI_PAR").AsInteger();
}

void TAdoEnLink::InitGetRIZENI_ID_VZNIKU(uint16_t errBpej) {
    DM1->InitGetRIZENI_ID_VZNIKU(errBpej);
}

void TAdoEnLink::GetRIZENI_ID_VZNIKU(TElVfkIdent& rec) {
    DM1->GetRIZENI_ID_VZNIKU(rec);
}

bool TAdoEnLink::IntitVfkSez(TSezTyp kind, const TDataTransfObj& tr, std::vector<TVfkSezRecN>& table) {
    return DM1->IntitVfkSez(kind, tr, table);
}

bool TAdoEnLink::SelTestParCis() {
    return DM1->SelTestParCis();
}

bool TAdoEnLink::SelTestParCisJineKU() {
    return DM1->SelTestParCisJineKU();
}

bool TAdoEnLink::GetSelTestParCis(TCentrIndexVfk& rec) {
    return DM1->GetSelTestParCis(rec);
}

bool TAdoEnLink::NextTestParCis() {
    if (!DM1->Qwork.Active())
        return false;
    DM1->Qwork.Next();
    return !DM1->Qwork.Eof();
}

void TAdoEnLink::CloseTestParCis() {
    DM1->Qwork.Close();
}

bool TAdoEnLink::IdToParCisVFKA(int64_t id, TMdbParcRec& rec) {
    return DM1->IdToParCisVFKA(id, rec);
}

bool TAdoEnLink::SelBDP(int64_t parId, std::vector<TBdpDil>& parts) {
    // Cleared first, so a failed selection leaves no parts of an earlier parcel behind.
    parts.clear();
    if (!DM1->SelBDP(std::to_string(parId)))
        return false;
    platform::TDbQuery& q = DM1->QBDP;
    for (q.First(); !q.Eof(); q.Next()) {
        const auto n = [&q](const char* column) {
            // A null code or area becomes 0; the part is still listed.
            return q.Fld(column).IsNull() ? 0 : q.Fld(column).AsInteger();
        };
        parts.push_back({n("BPEJ_KOD"), n("VYMERA")});
    }
    q.Close();
    return true;
}

void TAdoEnLink::DisableControls() {
    DM1->PaQuery.DisableControls();
}

void TAdoEnLink::EnableControls() {
    DM1->PaQuery.EnableControls();
}

std::shared_ptr<TGdsDbLink> NewAdoEnLink(TGDSource* drawing, const TDbLinkSettings& s) {
    auto link = std::make_shared<TAdoEnLink>(drawing, 2, 3);
    link->SetDbPath(s.Database);
    // Returning null releases the link together with any window its constructor made.
    if (!link->DM1->IsOpened())
        return nullptr;
    link->SetPriID(s.DbID);
    // The territory code wins when it is positive; with KuCis 0 and PorCis 693936 the link selects
    // 693936.
    link->SetPorCis(s.KuCis > 0 ? s.KuCis : s.PorCis);
    return link;
}

} // namespace tarvo
