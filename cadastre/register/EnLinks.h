// The links of drawing elements to the older real-estate register: an element's link value is a parcel
// key (group × 100000000 + number × 1000 + subdivision). TDgnEnLink links to a register folder through
// its own data module, TNyspaLink to one NYSPA parcel table through the parcel database window's data,
// TVrgKnLink to the register tables of a cadastral drawing set with their definition points. The links
// make their windows through EnLinkWindows, which the Qt libraries bind at start-up; unbound, a link
// works without windows.
#pragma once

#include "display/DgData_DbList.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace tarvo {

class TDbParc1;
class TDmEn2;
class TEn_Link0;
class TNyspaLink;

// The parts of a parcel key.
struct TEnParcelKey {
    int32_t Skup = 0, Cis = 0, Pod = 0;
};
TEnParcelKey SplitParcelKey(int64_t key);
int64_t MakeParcelKey(int32_t skup, int32_t cis, int32_t pod);

// The parcel information window of a register link (TFEnParc) as the link drives it.
class TEnParcWindow : public TGdsDbForm {
public:
    virtual void OnChangeParc(TDmEn2& dm) = 0;
    virtual int32_t ParcelPanelHeight() const = 0;
    virtual int32_t BonPanelHeight() const = 0;
    // Shows or hides the valuation panel and sets the client height.
    virtual void SetBonPanel(bool visible, int32_t clientHeight) = 0;

protected:
    ~TEnParcWindow() = default;
};

// The register search window of a link (TFEnHled1) as the link drives it.
class TEnSearchWindow : public TGdsDbForm {
public:
    virtual void ChangeObOrg(TDmEn2& dm) = 0;
    virtual void ChangePorCis(TDmEn2& dm) = 0;
    virtual void ChangeKatal(TDmEn2& dm) = 0;

protected:
    ~TEnSearchWindow() = default;
};

// Made by the register's Qt libraries at start-up; tests bind their own. A link given as nullptr makes a
// window that does not know its link (the drawing set's). The parcel information window and the parcel
// database window are freed by the link; the search window of a TDgnEnLink belongs to the application.
struct TEnLinkWindows {
    std::function<TEnParcWindow*(TGdsDbLink* link, TDmEn2& dm)> NewEnParc;
    std::function<TEnSearchWindow*(TGdsDbLink* link, TDmEn2& dm, TGDSource* own)> NewEnHled;
    std::function<TGdsDbForm*(TNyspaLink& link)> NewDbParc1;
};
TEnLinkWindows& EnLinkWindows();

// The base of the register links: the entity is only stored, the columns are the windows' business.
class TEn_Link0 : public TGdsDbLink {
public:
    TEn_Link0(TGDSource* AOwner, uint16_t ADbTyp, uint16_t ADbt);

    // The register set (territory) shown.
    virtual void SetPorCis(int32_t Value) = 0;
    virtual int32_t GetPorCis() = 0;
    int32_t PorCis() { return GetPorCis(); }
    void SetPriID(uint16_t Value) { FPriID = Value; }

    void SetEntNum(int32_t Value) override { FEntNum = Value; }
    void SetRead_Only(bool) override {}
    void SetIsHide(bool) override {}
    std::string GetColName(int32_t) override { return {}; }
    int32_t GetMapField(int32_t) override { return -1; }
    bool TestEntNum(int32_t Value) override { return Value == FEntNum; }
    // Entity -1 stands for any entity.
    bool GotoDgnMsl(const TDbLinkRec& Value, int32_t KU_KOD, int32_t dil) override;
    bool GotoCentrCislo(const TNParCisRec& Value, bool NoShow) override;
    using TGdsDbLink::GotoCentrCislo;

protected:
    // The parcel of the key in the data; true when found.
    virtual bool GotoKey(int32_t key) = 0;
    virtual bool GotoParts(const TCentrCisloX& x, int32_t KU, int32_t KU_PUV, bool NoShow) = 0;
};

// A link to a register folder (NYSKATAL with the territories' tables).
class TDgnEnLink : public TEn_Link0 {
public:
    TDgnEnLink(TGDSource* AOwner, uint16_t ADbTyp, uint16_t ADbt);
    ~TDgnEnLink() override;

    void SetDbPath(const std::string& Value) override;
    std::string GetDbPath() override;
    void SetEntityToTable(const std::vector<std::string>&) override {}
    // The territory of the data module; ActDb and ActTable follow, and the parcel window shows the
    // valuation panel only when the territory has its valuation table.
    void SetPorCis(int32_t Value) override;
    int32_t GetPorCis() override;
    int32_t GetVymera() override;
    bool SelWorkPar(bool getLV) override;
    bool GetSelWorkPar(TMemParQydRec& r) override;
    bool NextWorkPar() override;
    bool StaraKultura() const override;

    std::unique_ptr<TDmEn2> DM1;
    TEnParcWindow* EnPa = nullptr;
    TEnSearchWindow* EnHl = nullptr;

protected:
    bool GotoKey(int32_t key) override;
    bool GotoParts(const TCentrCisloX& x, int32_t KU, int32_t KU_PUV, bool NoShow) override;
};

// A link to one NYSPA parcel table ("NYSPA%-3.3d.dbf" of the set number); its parcel database window is
// both its record and its search window.
class TNyspaLink : public TEn_Link0 {
public:
    TNyspaLink(TGDSource* AOwner, uint16_t ADbTyp, uint16_t ADbt);
    ~TNyspaLink() override;

    void SetDbPath(const std::string& Value) override;
    std::string GetDbPath() override;
    void SetEntityToTable(const std::vector<std::string>&) override {}
    void SetPorCis(int32_t Value) override;
    int32_t GetPorCis() override;
    int32_t GetVymera() override;
    bool SelWorkPar(bool getLV) override;
    bool GetSelWorkPar(TMemParQydRec& r) override;
    bool NextWorkPar() override;
    bool StaraKultura() const override;

    // The window's data, which lives as long as the link.
    std::unique_ptr<TDbParc1> Parc;
    TGdsDbForm* EnPa = nullptr;

protected:
    bool GotoKey(int32_t key) override;
    bool GotoParts(const TCentrCisloX& x, int32_t KU, int32_t KU_PUV, bool NoShow) override;
};

// The register link of a drawing's link file: a TDgnEnLink when the folder holds a NYSPA catalogue, else a
// TNyspaLink; its folder, linkage id and set number given. Raises the database's error for a folder that
// does not open.
std::shared_ptr<TEn_Link0> NewEnLink(TGDSource* drawing, bool NysKatal, const std::string& Database, uint16_t DbID,
                                     int32_t PorCis);

// The registered area of a drawing's parcel through the drawing's database link (a register folder, a NYSPA
// table or a cadastral work database); false when the drawing has no link or the link no such parcel.
bool EvidovanaVymera(TGDSource& gds, const TNParCisRec& parcel, int32_t& vymera);

// A link to the register tables of a cadastral drawing set. The map id of a definition point is the
// number of its register set.
class TVrgKnLink : public TGdsDbLink {
public:
    TVrgKnLink(TGDSource* AOwner, uint16_t ADbTyp, uint16_t ADbt);
    ~TVrgKnLink() override;

    void SetDbPath(const std::string& Value) override;
    std::string GetDbPath() override;
    void SetEntNum(int32_t Value) override { FEntNum = Value; }
    void SetRead_Only(bool) override {}
    void SetIsHide(bool) override {}
    std::string GetColName(int32_t) override { return {}; }
    int32_t GetMapField(int32_t) override { return -1; }
    void SetEntityToTable(const std::vector<std::string>&) override {}
    bool TestEntNum(int32_t Value) override { return Value == FEntNum && Value >= 0; }
    bool GotoDgnMsl(const TDbLinkRec& Value, int32_t KU_KOD, int32_t dil) override;

    // The register set; the parcel window's valuation panel follows as for TDgnEnLink.
    void SetPorCis(int32_t Value);
    int32_t PorCis() const;

    // The definition points inside L; true when there is one.
    bool StartHledXY(const TDRect& L);
    void GetHledXY(int32_t& PorCis, int64_t& Link, TDPoint& P);
    // To the next point; true when there is none.
    bool EndHledXY();
    // The definition point of the link value in the set MapId as one selection record.
    bool GetMsLink(const TDbLinkRec& ID, int32_t MapId, TDbSelRec1A& sel);

    std::unique_ptr<TDmEn2> DM1;
    TEnParcWindow* EnPa = nullptr;
    TEnSearchWindow* EnHl = nullptr;
};

} // namespace tarvo
