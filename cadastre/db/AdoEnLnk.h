// The cadastral database link: ties a drawing source (a DGN drawing or a work drawing) to a VFK work
// database through its own data module. The map display core finds parcels through it, the work drawing
// and its store walk the database's parcels, and the user gets the parcel information window and the
// cadastral window "KN" of the drawing. The windows come from the cadastral Qt libraries through
// AdoEnLinkWindows; without them the link works without windows.
#pragma once

#include "display/DgData_DbList.h"
#include "workdrawing/DWorkGds_DbLink.h" // TCadastralLink

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tarvo {

class TAdoEnLink;
class TDmKnAdo;
struct TDbLinkSettings;

// The cadastral window as the link drives it (TFEnHledAdo).
class TKnSearchWindow : public TGdsDbForm {
public:
    // The territory list (LbxKU) has no item yet.
    virtual bool KuListEmpty() const = 0;
    // Fills the territory lists from the data module and enters the parcel tab.
    virtual void DoOpen() = 0;
    // Selects the item of the territory-code list (LbxKuKod) that stands for the code; false when the list
    // has none, the selection then stays.
    virtual bool SelectKuKod(int32_t kod) = 0;
    // Selects the territory in both lists and runs the territory change.
    virtual void SetKU_KOD(int32_t kod) = 0;
    // Forgets the data module: the link that lent it goes.
    virtual void DropDm1() = 0;

protected:
    ~TKnSearchWindow() = default;
};

// The link's windows, made by the cadastral Qt libraries at start-up; tests bind fakes. A window made
// here is freed by the link (the information window) or belongs to the application (the cadastral
// window, hidden when the link goes).
struct TAdoEnLinkWindows {
    // The parcel information window following the current parcel of the link's data module.
    std::function<TGdsDbForm*(TAdoEnLink& link)> NewParcInfo;
    // The cadastral window of the link's source showing the link's data module.
    std::function<TKnSearchWindow*(TAdoEnLink& link)> NewKnWindow;
};
TAdoEnLinkWindows& AdoEnLinkWindows();

class TAdoEnLink : public TGdsDbLink, public TCadastralLink {
public:
    // ADbTyp: the link's number; ADbt: the database type (3 a work drawing's VFK database, 2 a DGN link).
    TAdoEnLink(TGDSource* AOwner, uint16_t ADbTyp, uint16_t ADbt);
    ~TAdoEnLink() override;

    // The current territory of the data module; writing selects a territory once the database is open.
    int32_t PorCis() const;
    void SetPorCis(int32_t Value);
    void SetPriID(uint16_t Value) { FPriID = Value; }
    bool TestRuianIsknMdb() override;

    // Overrides of the base link, in slot order.
    void SetDbPath(const std::string& Value) override;
    std::string GetDbPath() override;
    void SetEntNum(int32_t Value) override;
    void SetRead_Only(bool) override {} // the database is only ever read
    void SetIsHide(bool) override {}
    std::string GetColName(int32_t) override { return {}; }
    int32_t GetMapField(int32_t) override { return 0; }
    void SetEntityToTable(const std::vector<std::string>&) override {}
    bool TestEntNum(int32_t Value) override;
    void SetKU_KOD(int32_t Value) override;
    bool JeDvojiCis(int32_t aKU, int32_t DefKU, bool DefValue) override;
    bool GotoDgnMsl(const TDbLinkRec& Value, int32_t KU_KOD, int32_t dil) override;
    bool GotoCentrCislo(const TCentrCisloX& Value, int32_t KU_KOD, int32_t KU_PUV, bool NoShow) override;
    bool GotoCentrCislo(const TNParCisRec& Value, bool NoShow) override;
    int32_t GetVymera() override;
    bool SelWorkPar(bool getLV) override;
    bool GetSelQParT(TMemParQydRec& r) override;
    bool GetSelWorkPar(TMemParQydRec& r) override;
    bool NextWorkPar() override;

    // What the work drawing and its store ask of the cadastral data.
    int64_t Par_IDtoOP_ID(int64_t parId) override;
    bool SelWorkSoupisPar(bool vse) override;
    bool GetSelWorkSoupisPar(TMemParQydRec& row) override;
    int32_t TEL_IdToLV(int64_t telId) override;
    platform::TDbConnection* Connection() override;
    void Reconnect(const std::function<void(const std::string& File)>& Write) override;
    bool SelWorkPar_OP() override;
    bool GetSelWorkPar_OP(int64_t& parId, int64_t& labelId) override;
    bool NextWorkPar_OP() override;
    std::string ColumnText(std::string_view column) override;
    bool ParTableOpen() override;
    int32_t DruhCislovaniPar(int64_t id) override;
    void InitGetRIZENI_ID_VZNIKU(uint16_t errBpej) override;
    void GetRIZENI_ID_VZNIKU(TElVfkIdent& rec) override;
    bool IntitVfkSez(TSezTyp kind, const TDataTransfObj& tr, std::vector<TVfkSezRecN>& table) override;
    bool SelTestParCis() override;
    bool SelTestParCisJineKU() override;
    bool GetSelTestParCis(TCentrIndexVfk& rec) override;
    bool NextTestParCis() override;
    void CloseTestParCis() override;
    bool IdToParCisVFKA(int64_t id, TMdbParcRec& rec) override;
    bool SelBDP(int64_t parId, std::vector<TBdpDil>& parts) override;
    void DisableControls() override;
    void EnableControls() override;

    TKnSearchWindow* KnWindow() const { return FKnWindow; }

    // The link's own data module.
    std::unique_ptr<TDmKnAdo> DM1;

private:
    bool FJe_Dvoji = false;
    int32_t FKU_Dvoji = 0;
    TKnSearchWindow* FKnWindow = nullptr;
};

// The link of a drawing's parameter file or of a VFK database given to the drawing (settings of kind 2):
// number 2, database type 3, opened on the database with its territory selected; none when the database
// does not open.
std::shared_ptr<TGdsDbLink> NewAdoEnLink(TGDSource* drawing, const TDbLinkSettings& s);

} // namespace tarvo
