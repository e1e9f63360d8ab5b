#include "shell/app/StandIns.h"

#include "dgn/source/DgnGds.h"
#include "display/DgContext.h"
#include "display/DgData_WebBrow.h"
#include "display/GdsXyzList.h"
#include "platform/Messages.h"
#include "pointlists/SezObj0.h"
#include "store/DWorkObj_Hooks.h"
#include "store/FeatObj.h"
#include "workdrawing/DWorkGds_Ports.h"

namespace tarvo {

using platform::MessageBus;

// Cadastral data: no work database, no code lists.
class TStandInCadastralDb : public ICadastralDb {
public:
    void NactiCislnikyVFK() override {}
};

// Database layers: no tables are linked to elements, so deleting an element cleans up no rows.
class TStandInLinkTables : public TWorkLinkTables {
public:
    std::string EntityTable(TGdsDbLink&, int32_t) override { return {}; }
    std::string KeyColumn(TGdsDbLink&) override { return {}; }
    int64_t Count(TGdsDbLink&, const std::string&, int64_t, int64_t) override { return 0; }
    void Execute(TGdsDbLink&, const std::string&, int64_t, int64_t) override {}
    void ReopenTable(TGdsDbLink&, const std::string&) override {}
};

struct TStandIns::TImpl {
    TStandInCadastralDb CadastralDb;
    TStandInLinkTables LinkTables;
    // The drawing tools' centroid windows: receivers that take 1374 and do nothing.
    platform::TReceiverId CentrInfo = 0;
    platform::TReceiverId CentrTool = 0;
};

TStandIns::TStandIns() : F(std::make_unique<TImpl>()) {}

TStandIns::~TStandIns() {
    Unbind();
}

const std::vector<TStandInName>& TStandIns::Names() {
    static const std::vector<TStandInName> names = {
        {"cadastral web services", "WebBrow08Factory"},
        {"coordinate lists", "CreateFsezLst"},
        {"coordinate lists", "GetGlobSezName"},
        {"coordinate lists", "SezObjHooks.KatKu"},
        {"coordinate lists", "SezObjHooks.MemSez"},
        {"coordinate lists", "SezObjHooks.DaneBody"},
        {"coordinate lists", "SezObjHooks.GridReceiver"},
        {"coordinate lists", "SezObjHooks.SezPreh"},
        {"coordinate lists", "SezObjHooks.SelVyb"},
        {"coordinate lists", "SezObjHooks.Kolize"},
        {"appearance and feature editors", "DgnGdsHooks.EditDgnLvl"},
        {"database layers and registers", "DgnGdsHooks.CreateDbLink"},
        {"database layers and registers", "DgnGdsHooks.Registry"},
        {"work drawing", "SezObjHooks.JeSeznamVrstva"},
        {"appearance and feature editors", "ReposPorts.TestujHesla"},
        {"appearance and feature editors", "ReposPorts.VybFeat"},
        {"element store", "ReposPorts.InitIsEdLineVFK"},
        {"element store", "ReposPorts.InitDefParams"},
        {"element store", "ReposPorts.TestDefParams"},
        {"element store", "ReposPorts.DokonciDeleteZnKult"},
        {"element store", "ReposPorts.NewFillAtr"},
        {"cadastral data", "ReposPorts.CadastralDb"},
        {"cadastral data", "WorkGdsPorts.TYPPPD_LIST"},
        {"cadastral data", "WorkGdsPorts.BremenoTyp"},
        {"cadastral data", "WorkGdsPorts.Import.NewCadastralDb"},
        {"database layers and registers", "WorkGdsPorts.LinkTables"},
        {"database layers and registers", "WorkGdsPorts.Import.SetKATUZE"},
        {"data import", "WorkGdsPorts.Import.NewLoader"},
        {"areas, topology and checks", "WorkGdsPorts.Import.DuplicityKn"},
        {"drawing tools", "ReposPorts.CentrInfoWindow"},
        {"drawing tools", "ReposPorts.CentrToolWindow"},
        {"foreign drawing formats", "FeatureFytPorts.Open"},
    };
    return names;
}

void TStandIns::Bind() {
    SetWebBrow08Factory([] { return std::unique_ptr<TFWebBrow08>(); });
    SetCreateFsezLst([](TGdsXyzList*) -> TGdsWindow* { return nullptr; });
    SetGetGlobSezName([] { return std::string(); });

    TDgnGdsHooks& dgn = DgnGdsHooks();
    dgn.EditDgnLvl = [](TGdsDgn&, TDgnParLvl&, double&, const std::string&, const std::array<int32_t, 64>&,
                        const TColorTable256&) { return false; };
    dgn.CreateDbLink = [](TGdsDgn&) {};
    dgn.Registry = [](TGDSource*) -> TDgnRegistry* { return nullptr; };

    TSezObjHooks& s = SezObjHooks();
    s.KatKu = [](TXyzObj0&) { return std::unique_ptr<TKuToKatuzeObjX>(); };
    s.MemSez = [](TXyzObj0&) { return std::unique_ptr<TSezCompanion>(); };
    s.DaneBody = [](TXyzObj0&) { return std::unique_ptr<TSezCompanion>(); };
    s.GridReceiver = [](const TGDSource&) { return platform::TReceiverId{0}; };
    s.JeSeznamVrstva = [](const TGDSource&) { return false; };
    s.SezPreh = [](TXyzObj0&) -> TSezOkno* { return nullptr; };
    s.SelVyb = [](TXyzObj0&) -> TSezOkno* { return nullptr; };
    s.Kolize = [](TXyzObj0&, const TDSezRec_2&, const TDSezRec_2&, int32_t, const std::string&,
                  const std::string&, TDSezRec_2&) { return 2; }; // cancelled: nothing is overwritten

    TReposPorts& r = ReposPorts();
    r.TestujHesla = TestujHeslaHeadless;
    r.VybFeat = [](TFeatureQYD&, TDefTopoRec&, TFeatChooserAnswer&) { return false; };
    r.InitIsEdLineVFK = [](TFeatureQYD&) {};
    r.InitDefParams = [](TAbstractRepos&) {};
    r.TestDefParams = [](TAbstractRepos&) {};
    r.DokonciDeleteZnKult = [](TAbstractRepos&, const TElemObj&, bool) {};
    r.NewFillAtr = [](TAbstractRepos&) { return std::unique_ptr<TReposFillAtr>(); };
    r.CadastralDb = &F->CadastralDb;
    F->CentrInfo = MessageBus().Register([](platform::TMessage&) {});
    F->CentrTool = MessageBus().Register([](platform::TMessage&) {});
    r.CentrInfoWindow = F->CentrInfo;
    r.CentrToolWindow = F->CentrTool;

    TWorkGdsPorts& w = WorkGdsPorts();
    w.TYPPPD_LIST = [] { return std::vector<std::string>(); };
    w.BremenoTyp = [](int64_t, int32_t&) { return false; };
    w.LinkTables = &F->LinkTables;
    // No import subsystem: every import kind refuses with its message and leaves no drawing.
    w.Import.NewLoader = [] { return std::unique_ptr<TWorkDataLoad>(); };
    w.Import.NewCadastralDb = [] { return std::unique_ptr<TCadastralDb>(); };
    w.Import.SetKATUZE = [](int32_t, bool&, int32_t&) { return false; };
    w.Import.DuplicityKn = [](TGdsPoly&, bool, int32_t) {};

    // No reader of Fyt and OBR drawings: their tables and imports refuse with the import's message.
    FeatureFytPorts().Open = [](const std::string&, bool) { return std::unique_ptr<TFeatureFytSource>(); };
}

void TStandIns::Unbind() {
    if (F->CentrInfo)
        MessageBus().Unregister(F->CentrInfo);
    if (F->CentrTool)
        MessageBus().Unregister(F->CentrTool);
    F->CentrInfo = F->CentrTool = 0;
    ResetFeatureFytPorts();
}

} // namespace tarvo
