#include "display/DgData.h"
#include "display/DgContext.h"

#include "display/DGBroker_View.h"
#include "display/DgData_DbList.h"
#include "display/DgData_Dgx.h"
#include "display/DgData_SelDef.h"
#include "foundation/DSysUtil_Forms.h" // SendToAllForms, MainFormDestroying
#include "platform/Exception.h"
#include "platform/Files.h"   // SideFileName
#include "platform/IniFile.h"
#include "platform/Messages.h"
#include "platform/Path.h"
#include "platform/Utf8.h"

#include <algorithm>
#include <cmath>

namespace tarvo {

namespace {
char UpperAscii(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}
} // namespace

bool SourceTypeHas(std::string_view SourceType, std::string_view UpperWord) {
    auto it = std::search(SourceType.begin(), SourceType.end(), UpperWord.begin(), UpperWord.end(),
                          [](char a, char b) { return UpperAscii(a) == b; });
    return !UpperWord.empty() && it != SourceType.end();
}

bool NabizenyZdroj(const TGDSource& g) {
    return (g.DSFlag & 6) == 0;
}

void ResetGdsGlobals() {
    Disp().GdsDrawGlob = TGdsDrawGlob();
    Disp().CashWide = TCashWide();
}

// Life

// The steps that take virtual operations (the type weights, the scale, the transform) run the
// base's own here; CreateDS finishes the weights with the derived source's once it is made, and
// registration (the broker's AddGDS) comes last, from CreateDS.
TGDSource::TGDSource(std::string aSourceType) {
    SetSourceType(aSourceType);
    DbList = std::make_unique<TGdsDbList>(this);
    FReadOnly = true;
    ShrCelScX = 1;
    ShrCelScY = 1;
    FGdsScale = 1000;
    TGDSource::SetDrawScale(1000);
    Obloucky = true;
    TGDSource::SetTrKlic(T2DTransf());
    DpTestKrSR.RK = -1;
    CorrectEndLine = true;
    PolyFillMode = -1;
    RequestedFillMode = platform::ALTERNATE;
    BlObj = std::make_unique<TBlizkeGds>();
    KontrolujZvrhlosti = true;
    FBodyNaPrimce = true;
    SelDef = std::make_unique<TSelDefClass>();
}

// The forms' handlers may raise; the source is freed whatever they do.
TGDSource::~TGDSource() {
    FDestroying = true;
    DbList.reset();
    SelDef.reset();
    BlObj.reset();
    if (!FormsCtx().MainFormDestroying) {
        if (FVybParCis) {
            FVybParCis->Free();
            FVybParCis = nullptr;
        }
        SetGridObj(nullptr);
        if (!FSourceName.empty()) {
            try {
                SendToAllForms(GDM_GDSCLOSED, 0, this);
            } catch (...) {
            }
        }
    }
    if (FBRO)
        FBRO->DelGDS(this, false); // the views' parameters are freed with the source still there
    FDgx.reset();
}

void FreeGds(std::unique_ptr<TGDSource> G) {
    if (!G || G->FPassHolds == 0)
        return;
    TGDSource* g = G.get();
    g->FFreeLater = std::move(G);
    if (g->FBRO)
        g->FBRO->DelGDS(g, false);
}

namespace detail {
void FinishCreateDS(TGDBroker* aOwner, TGDSource& G) {
    if (G.VahaTypu2() == 0)
        G.SetVahaTypu2(G.VahaSourceType2());
    if (aOwner)
        aOwner->AddGDS(&G);
}
} // namespace detail

// Type, name and weights

void TGDSource::SetSourceType(const std::string& Value) {
    if (Value == FSourceType)
        return;
    FSourceType = Value;
    if (SourceTypeHas(FSourceType, "EDIT") || SourceTypeHas(FSourceType, "POM"))
        DSFlag |= DsfEditPom;
    FVahaTypu1 = VahaSourceType();
    FVahaTypu2 = VahaSourceType2();
    PutWeightsIntoViews(true);
}

void TGDSource::SetSourceName(const std::string& Value) {
    if (Value == FSourceName)
        return;
    FSourceName = Value;
    NestBudget.Drawing = platform::ExtractFileName(Value);
    if (FName.empty())
        FName = platform::ChangeFileExt(platform::ExtractFileName(FSourceName), "");
}

uint8_t TGDSource::VahaSourceType() const {
    if (FSourceType.find("Bitmap") != std::string::npos)
        return 50;
    if (FSourceType.find("Edit") != std::string::npos || FSourceType.find("Pom") != std::string::npos)
        return 255;
    return 100;
}

void TGDSource::SetVahaTypu1(uint8_t Value) {
    SetVahaTypu(FVahaTypu1, Value, true);
}

void TGDSource::SetVahaTypu2(uint8_t Value) {
    SetVahaTypu(FVahaTypu2, Value, false);
}

void TGDSource::SetVahaTypu(uint8_t& Field, uint8_t Value, bool High) {
    if (Field == Value)
        return;
    Field = Value;
    if (!FBRO)
        return;
    for (TGDView* v : FBRO->GDV)
        for (auto& p : v->GDSV) {
            if (p->GDS != this)
                continue;
            const uint16_t w = High ? static_cast<uint16_t>((p->Vaha_1 & 0x00FF) | Value << 8)
                                    : static_cast<uint16_t>((p->Vaha_1 & 0xFF00) | Value);
            if (w != p->Vaha_1) {
                p->Vaha_1 = w;
                v->GDSSorted = false;
            }
        }
}

void TGDSource::PutWeightsIntoViews(bool FromParView) {
    if (!FBRO)
        return;
    const uint16_t w = static_cast<uint16_t>(FVahaTypu1 << 8 | FVahaTypu2);
    for (TGDView* v : FBRO->GDV)
        for (auto& p : (FromParView ? v->FParView : v)->GDSV)
            if (p->GDS == this && p->Vaha_1 != w) {
                p->Vaha_1 = w;
                v->GDSSorted = false;
            }
}

// Properties

void TGDSource::SetGdsScale(double Value) {
    FGdsScale = Value;
    SetDrawScale(Value);
}

void TGDSource::SetTypOdchylek(int32_t Value) {
    FTypOdchylek = Value;
    TypOdchylekChanged();
}

void TGDSource::SetBodyNaPrimce(bool Value) {
    FBodyNaPrimce = Value;
    if (FDgxLoaded)
        FDgx->SetBodyNaPrimce(Value);
}

void TGDSource::SetAKatuze_Kod(int32_t Value) {
    FKatuze_Kod = Value;
    platform::TMessageBus& bus = platform::MessageBus();
    bus.Post(bus.MainWindow(), GDM_KATUZE, 0, Value);
}

void TGDSource::SetGridObj(TGdsWindow* Value) {
    if (Value != FGridObj && FGridObj && FGridObj->HandleAllocated())
        FGridObj->Close();
    FGridObj = Value;
}

void TGDSource::SetFeatProc(const TFeatProc& Value) {
    if ((Value || FFeatProc1) && FBRO)
        for (TGDView* v : FBRO->GDV)
            v->ChangeVParam(this, Value);
    FFeatProc1 = Value;
}

void TGDSource::SetDsfNoSnap(bool Value) {
    if (Value)
        DSFlag |= tarvo::DsfNoSnap;
    else
        DSFlag &= static_cast<uint16_t>(~tarvo::DsfNoSnap);
}

bool TGDSource::SetGdsParam(int32_t p1, int32_t p2) {
    return SetGdsPar ? SetGdsPar(this, p1, p2) : false;
}

TGdsDbLink* TGDSource::DbLink() const {
    return DbList ? DbList->DbLink() : nullptr;
}

void TGDSource::SetDbLink(std::shared_ptr<TGdsDbLink> Value) {
    if (DbList)
        DbList->AddGdsDbLink(std::move(Value));
}

bool TGDSource::DgxLoaded() {
    if (FDgxLoaded)
        return true;
    if (!FDgx)
        FDgx = std::make_unique<TDgxObject>(this);
    FDgxLoaded = FDgx->LoadFromFile();
    return FDgxLoaded;
}

// The old object saves its changes as it goes; the new one reads the file afresh.
void TGDSource::ReloadDgx() {
    FDgx.reset();
    FDgxLoaded = false;
    FDgx = std::make_unique<TDgxObject>(this);
    FDgxLoaded = FDgx->LoadFromFile();
}

void TGDSource::ZapisDoDgx(const std::function<void(platform::TMemIniFile&)>& Write) {
    if (SourceName().empty())
        return;
    ReloadDgx();
    {
        platform::TMemIniFile ini(platform::SideFileName(SourceName(), ".dgx"));
        ini.SetCrLf(true);
        Write(ini);
        ini.UpdateFile();
    }
    ReloadDgx();
}

// Base answers of the virtual operations

void TGDSource::TypOdchylekChanged() {}

void TGDSource::SetDrawScale(double Value) {
    FDrawScale = Value;
}

void TGDSource::SetGds_RO(bool Value) {
    FReadOnly = Value;
}

int32_t TGDSource::GetUserVzor() {
    return 0;
}

void TGDSource::SetMapID(int32_t Value) {
    FMapID = Value;
}

void TGDSource::SetDrawParam(int32_t) {}

bool TGDSource::SetDhdr(TEntita*, bool) {
    return false;
}

void TGDSource::CreateGridObj() {}

bool TGDSource::TestIsPossible(int32_t) {
    return false;
}

bool TGDSource::TestDrawing() {
    return true;
}

int32_t TGDSource::VarDrawTyp(TGDView*, int32_t co) {
    return co;
}

bool TGDSource::LoadLvlFromSvg(TViewSaveGdsRec&, TGdsVParam&, platform::TStream*) {
    return false;
}

bool TGDSource::SaveLvlToSvg(TViewSaveGdsRec&, const TGdsVParam&, platform::TStream*) {
    return false;
}

TEntita* TGDSource::GotoElInd(int32_t) {
    return nullptr;
}

TEntita* TGDSource::GetFirstElemPrim() {
    throw platform::EAbstractError();
}

TEntita* TGDSource::GetNextElemPrim() {
    throw platform::EAbstractError();
}

TEntita* TGDSource::GetSelObj(const TObjSelect&) {
    throw platform::EAbstractError();
}

int32_t TGDSource::CompSelObj(const TObjSelect&, const TObjSelect&) {
    throw platform::EAbstractError();
}

// A source without a search of its own finds nothing, so that a pick goes on to the other sources.
int32_t TGDSource::FindNearest(const TDPoint&, uint16_t, double, const TShiftState&) {
    if (BlObj)
        BlObj->Clear();
    return 0;
}

int32_t TGDSource::UserFind(TObjSelectFile*, void*, const std::string&) {
    return 0;
}

bool TGDSource::StartEditElem(const TObjSelect&) {
    return false;
}

std::string TGDSource::SelObjInfo(const TObjSelect&) {
    return platform::ExtractFileName(FSourceName);
}

std::string TGDSource::LengthObj(const TObjSelect&, double& LO, double& LP, TXYpolType& Typ2) {
    LO = 0;
    LP = 0;
    Typ2 = noXYpol;
    return FSourceName + " Délka = není implementováno";
}

std::string TGDSource::AreaObj(const TObjSelect&, int32_t Typ, double& PO, double& PP, TXYpolType& Typ2) {
    PO = 0;
    PP = 0;
    Typ2 = noXYpol;
    return Typ != 0 ? FSourceName + " Plocha = není implementováno" : std::string();
}

std::string TGDSource::TextSelObj(const TObjSelect&) {
    return {};
}

bool TGDSource::SmerBlizkyBod(const TObjSelect&, TDPoint&, double&) {
    return false;
}

std::string TGDSource::HledObjInfo(const TObjSelect&) {
    return FSourceName;
}

void TGDSource::SelObjList(const TObjSelect&, std::vector<std::string>&) {}
void TGDSource::DrawElement(TEntita*, uint16_t) {}
void TGDSource::DrawSelObj(const TObjSelect&, uint16_t) {}

void TGDSource::SelObjVertData(const TBlizObj&, const THledRec&, TSelObjVert_2& Value, TGDSource*) {
    Value.PID = 0;
    Value.exN.cbN = UndefCisloBoduKM;
    Value.Z = 0;
}

void TGDSource::TestSelVert(TGDSource*, TSelObjVert_2&) {}

std::string TGDSource::FObjGetElemText(TEntita*) {
    return {};
}

int32_t TGDSource::CountEnt() {
    return 0;
}

uint16_t TGDSource::GetVaha1() {
    return static_cast<uint16_t>(FVahaTypu1 << 8 | FVahaTypu2);
}

void TGDSource::SetVarDraw(TGDView*) {}
void TGDSource::DoElemTelo(void*) {}
void TGDSource::DoElemHdr(void*) {}

bool TGDSource::TestSourceName(const std::string& jm) {
    return platform::SameTextUtf8(FSourceName, jm);
}

bool TGDSource::ClearSelection() {
    return false;
}

bool TGDSource::FirstSelectCentr(void*&) {
    return false;
}

bool TGDSource::NextSelectCentr(void*&) {
    return false;
}

int32_t TGDSource::CountSelection() {
    return 0;
}

double TGDSource::LengthSelectObj() {
    return 0;
}

bool TGDSource::SetSelection(TEntita*, TSelectType) {
    return false;
}

double TGDSource::VybParCisSumDbArea(int32_t& n, std::vector<std::string>* DleDruhPoz) {
    n = 0;
    if (DleDruhPoz)
        DleDruhPoz->clear();
    return 0;
}

bool TGDSource::SelectObject(const TObjSelect&, TSelectType) {
    return false;
}

bool TGDSource::FenceSelectObject(TGdsComplexElem*, TSelectType) {
    return false;
}

bool TGDSource::SetVisible(TEntita*, bool) {
    return false;
}

void TGDSource::InPolyl_ID(int32_t, THledRec&, TBlizObj&, TBlizkeGds*, const TShiftState&) {
} // offers nothing

void TGDSource::RedrawEditElem(uint16_t) {}
void TGDSource::ReDrawXor_(bool) {}
void TGDSource::ReDrawXorCurrView(bool) {}

std::string TGDSource::GdsCbToStrK(const TCisloBoduK*) {
    return {};
}

std::string TGDSource::GdsCbToStr(const TCisloBoduKM*) {
    return {};
}

void TGDSource::RedrawElemMode(TEntita*, uint16_t, bool) {}

void TGDSource::RedrawElemMode_ID(int32_t, uint16_t, bool) {
    throw platform::EAbstractError();
}

void TGDSource::ViewParamChanged() {}

bool TGDSource::GetMsLink(const TDbLinkMRec*, TDbSelRec1A&) {
    return false;
}

bool TGDSource::GetMsLink(const TDbLinkRec&, int32_t, int32_t, TDbSelRec1A&, int32_t) {
    return false;
}

bool TGDSource::GetMsLink(const TCentrIndex2&, TDbSelRec1A&) {
    return false;
}

bool TGDSource::StartDbEntity(void*, int32_t, int32_t) {
    return false;
}

void TGDSource::VyberDbLinky(int32_t, int32_t, void*, TObjSelectFile*) {}
void TGDSource::VyberSelMsLink(int32_t, void*, TObjSelectFile*) {}
void TGDSource::ZobrazDbf(const TObjSelect&) {}

int32_t TGDSource::ZobrazKnCuzak(const TObjSelect&) {
    return -9999;
}

void TGDSource::HideInfoDbf() {
    if (TGdsDbLink* link = DbLink())
        link->DbInfoHide();
}

uint8_t TGDSource::VahaSourceType2() {
    return 0;
}

int32_t TGDSource::VahaCatID() {
    return 0;
}

void TGDSource::ZapniVidetObj(void*) {}

bool TGDSource::GetSnapEdi(int32_t, int32_t& n, TDPoint&, TDPoint&, TDPoint&) {
    n = 0;
    return false;
}

void TGDSource::AddGdv(TGDView*) {}
void TGDSource::DelGdv(TGDView*) {}

void ZaokrouhliBod(const TDPoint& P, TDPoint& Q, double Step) {
    Q = {std::nearbyint(P.X / Step) * Step, std::nearbyint(P.Y / Step) * Step};
}

} // namespace tarvo
