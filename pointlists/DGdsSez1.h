// The map layer of a stand-alone coordinate list: a point-list drawing source that owns its list, draws
// a cross (and the point number) at each point in view, a second upright cross with a connecting line
// at a differing position, and answers picking, snapping and the extent from the list. While it lives
// it keeps the protocol of a writable list open with an opening and a closing line.
#pragma once

#include "display/DGData_S.h"        // TGDSourceS, TGdsSezParamN
#include "display/DgElem_Entita.h"   // TEntita
#include "foundation/DSysUtil_Select.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace tarvo {

class TXyzObj0;

class TGdsSez0 : public TGDSourceS {
public:
    // Opens the list through the factory by extension; without a list (an unknown kind or a list that
    // reports an error) the layer stays empty. The list's exceptions reach the caller.
    TGdsSez0(const std::string& aFileName, uint32_t mode, std::string& LOKALI, uint8_t& aOrez, uint8_t aTypCis);
    // The layer made by CreateDS with aOwner as its broker.
    static std::unique_ptr<TGdsSez0> CreateSez(TGDBroker* aOwner, const std::string& aFileName, uint32_t mode,
                                               std::string& LOKALI, uint8_t& aOrez, uint8_t aTypCis);
    ~TGdsSez0() override;

    TXyzObj0* XSezObj() const { return FXSezObj.get(); }
    // Why the list did not open: its ErrorInfo, -1 when no list came back, 0 when it is open.
    int32_t ErrorInfo() const { return FErrorInfo; }
    // The display parameters of the view being drawn; none outside a pass.
    const TGdsSezParamN* Vlvl() const { return FVlvl; }
    TGdsSezParamN& DefSezPar() { return DefSezParN; }
    // The parameters of one view of the layer; none for another source's.
    TGdsSezParamN* ParamOf(const TGdsVParam* p) const;

    void TiskProt(bool crlf, const std::string& s);
    bool EnableCtrl() const { return FEnableCtrl; }
    // A change goes to the list; switched on, every view is redrawn.
    void SetEnableCtrl(bool Value);
    // Redraws the point oi in every view that shows the layer (mode 3 in XOR).
    void RedrawBod(const TObjSelect& oi, uint16_t mode, bool DoBmp);

    void SetDrawParam(int32_t mode) override;
    TEntita* GetFirstElemPrim() override;
    TEntita* GetNextElemPrim() override { return nullptr; }
    TEntita* GetSelObj(const TObjSelect& oi) override;
    int32_t CompSelObj(const TObjSelect& o1, const TObjSelect& o2) override;
    int32_t FindNearest(const TDPoint& P, uint16_t aPar, double aDist, const TShiftState& esh) override;
    std::string SelObjInfo(const TObjSelect& oi) override;
    void DrawElement(TEntita* el, uint16_t Mode) override;
    void DrawSelObj(const TObjSelect& oi, uint16_t Mode) override;
    void SelObjVertData(const TBlizObj& bl, const THledRec& hl, TSelObjVert_2& Value, TGDSource* Dest) override;
    void TestSelVert(TGDSource* Source, TSelObjVert_2& Value) override;
    int32_t CountEnt() override;
    void InPolyl_ID(int32_t, THledRec&, TBlizObj&, TBlizkeGds*, const TShiftState&) override {}
    void ReDrawXor_(bool CanInterrupt) override;
    void ReDrawXorCurrView(bool CanInterrupt) override;
    std::string GdsCbToStrK(const TCisloBoduK* cb) override;
    std::string GdsCbToStr(const TCisloBoduKM* cb) override;
    // El, when given, points at the point's TObjIdent2.
    void RedrawElemMode(TEntita* El, uint16_t mode, bool DoBmp) override;
    void RedrawElemMode_ID(int32_t, uint16_t, bool) override {}
    void RedrawSource() override;
    TDRect GetExtents() override;

private:
    void SezFeatProc(TGdsVParam* Par, int32_t Typ);
    bool Nastaveni(int32_t Page, TGdsVParam* Par);
    void Attach(TGdsVParam& Par, std::unique_ptr<TGdsSezParamN> p);
    // The colour of the image cross by the colour mode.
    uint8_t BarvaBodu(const TObjIdent2& o) const;
    void Znacka(const TDPoint& P, const TDispHdr& h, double rot);
    void OpeningLines();
    void ClosingLines();

    std::unique_ptr<TXyzObj0> FXSezObj;
    std::map<const uint8_t*, std::unique_ptr<TGdsSezParamN>> FParams; // per view, keyed by LvlD
    const TGdsSezParamN* FVlvl = nullptr;
    TEntita wnaz{}; // the selection mark that GetSelObj describes
    bool FEnableCtrl = true;
    uint8_t ZobrPol = 0;
    uint8_t DesMist = 2;
    int32_t FErrorInfo = -1;
};

// The settings window of a list layer on a page, for a view's parameters or none: true when it closed
// with OK. The layer's settings operation (SetGdsPar) calls it.
using TSezNastHook = std::function<bool(TGdsSez0& Layer, int32_t Page, TGdsVParam* VParam)>;
TSezNastHook& SezNastHook();

// Binds the hooks by which the list model and the shell recognise list layers and redraw their points.
void BindSezLayerHooks();

} // namespace tarvo
