#include "workdrawing/DWorkGds_Ports.h"

#include "workdrawing/DWorkGds_Windows.h"
#include "workdrawing/MainPomPort.h"

#include "dgn/model/DgnObjN.h"
#include "foundation/SIGLIB_Transf.h" // TDataTransfObj
#include "platform/Db.h"               // TDbStatement
#include "platform/Exception.h"

#include <chrono>
#include <thread>

namespace tarvo {

// The versions are set to -1 first, so a database that does not override this reports them as
// unknown. The family number is cast as it is: 2 becomes TSezTyp(2), with no range check.
TSezTyp TCadastralDb::TestXY_2Ver(int32_t& major, int32_t& minor, bool& iskn) {
    major = minor = -1;
    return TSezTyp(TestXY_2(iskn));
}

platform::TDbStatement TCadastralDb::Prepare(const std::string&) {
    throw platform::Exception("Databáze neumožňuje dotazy");
}

namespace {

// The stand-ins: nothing shown, every question declined, no windows, no code list.
class TStandInDialogs : public TWorkGdsDialogs {
public:
    // Cancel also makes the inherited YesNo return false, because that accepts only Yes.
    TDlgAnswer YesNoCancel(const std::string&, const std::string&) override { return TDlgAnswer::Cancel; }
    bool SaveFile(TSaveFileDlg&) override { return false; }
    bool NovyPog(std::string&, TReposHdrM1&, std::string&) override { return false; }
    bool NovyQyd(const std::string&, bool, TReposHdrM1&, std::string&, int32_t) override { return false; }
    void ShowMessage(const std::string&) override {}
};

class TStandInWindows : public TAppWindows {
public:
    TAppWindow* AppWindow(TWinClass, bool) override { return nullptr; }
    std::unique_ptr<TAppWindow> NewWindow(TWinClass) override { return nullptr; }
};

std::vector<std::string> StandInCodeList() {
    return {};
}

void DgnModelOrigin(const std::string& dgnFile, double& mmToE_U, TDPoint& origin) {
    TDgnObj dgn(dgnFile, 64, nullptr);
    mmToE_U = dgn.mmToE_U;
    // A model without a transformation gives a default point, so the caller's old origin never
    // survives.
    origin = dgn.TrObj ? dgn.TrObj->GlobOrigin : TDPoint{};
}

TSilentMainPom StandInMainPom;
TStandInDialogs StandInDialogs;
TStandInWindows StandInWindows;
// Not owned: a bound helper must outlive its binding. Null selects StandInMainPom.
TMainPomPort* BoundMainPom = nullptr;

// Ports not set here keep their null or empty defaults, which WorkGdsUnboundPorts counts as
// unbound.
TWorkGdsPorts StandInPorts() {
    TWorkGdsPorts p;
    p.Dialogs = &StandInDialogs;
    p.Windows = &StandInWindows;
    p.TYPPPD_LIST = StandInCodeList;
    p.DgnOrigin = DgnModelOrigin;
    p.Wait = [](int32_t ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); };
    return p;
}

TWorkGdsPorts Ports = StandInPorts();

bool IsStandInCodeList(const std::function<std::vector<std::string>()>& f) {
    using TFn = std::vector<std::string> (*)();
    // target() yields null unless the function holds exactly this pointer type, so a bound lambda
    // counts as a real code list.
    const TFn* fn = f.target<TFn>();
    return !f || (fn != nullptr && *fn == &StandInCodeList);
}

} // namespace

TMainPomPort& MainPomPort() {
    return BoundMainPom ? *BoundMainPom : StandInMainPom;
}

void BindMainPomPort(TMainPomPort* helper) {
    BoundMainPom = helper;
    if (!helper) {
        StandInMainPom.Cmd = 0;
        StandInMainPom.aC = {};
        StandInMainPom.SetwQyd(nullptr);
        StandInMainPom.xQyd = nullptr;
        StandInMainPom.wSezObj = nullptr;
    }
}

bool MainPomPortBound() {
    return BoundMainPom != nullptr;
}

TWorkGdsPorts& WorkGdsPorts() {
    return Ports;
}

// Assigns in place, so references from WorkGdsPorts() stay valid. The global helper is untouched;
// BindMainPomPort(nullptr) releases that.
void ResetWorkGdsPorts() {
    Ports = StandInPorts();
}

TAppWindow* WorkAppWindow(TWinClass c, bool create) {
    return Ports.Windows ? Ports.Windows->AppWindow(c, create) : nullptr;
}

void WorkFreeWindow(TWinClass c) {
    if (Ports.Windows)
        Ports.Windows->FreeWindow(c);
}

void WorkFreeWindowOnce(bool& freeing, TWinClass c) {
    if (freeing)
        return;
    // Set before the call, so a re-entry while the window is being freed returns at once. The flag
    // is not cleared here; that is left to its owner.
    freeing = true;
    WorkFreeWindow(c);
}

std::unique_ptr<TAppWindow> WorkNewWindow(TWinClass c) {
    return Ports.Windows ? Ports.Windows->NewWindow(c) : nullptr;
}

// DgnOrigin and Wait are not listed, as their defaults already do real work. With nothing bound
// the result has 22 names: 17 from the single tests and 5 from the import table.
std::vector<std::string> WorkGdsUnboundPorts() {
    std::vector<std::string> names;
    if (!BoundMainPom)
        names.emplace_back("TMainPom");
    if (Ports.Dialogs == nullptr || Ports.Dialogs == &StandInDialogs)
        names.emplace_back("Dialogs");
    if (Ports.Windows == nullptr || Ports.Windows == &StandInWindows)
        names.emplace_back("Windows");
    if (IsStandInCodeList(Ports.TYPPPD_LIST))
        names.emplace_back("TYPPPD_LIST");
    if (Ports.LinkTables == nullptr)
        names.emplace_back("LinkTables");
    if (!Ports.BremenoTyp)
        names.emplace_back("BremenoTyp");
    if (!Ports.FeaActions)
        names.emplace_back("FeaActions");
    if (!Ports.NewJvfDb)
        names.emplace_back("NewJvfDb");
    if (!Ports.NewEsriObj)
        names.emplace_back("NewEsriObj");
    if (!Ports.NewVfzeA)
        names.emplace_back("NewVfzeA");
    if (!Ports.JvfAttrWindow)
        names.emplace_back("JvfAttrWindow");
    if (!Ports.NewGpData)
        names.emplace_back("NewGpData");
    if (!Ports.NewGpDataN)
        names.emplace_back("NewGpDataN");
    if (!Ports.NewXlsFiller)
        names.emplace_back("NewXlsFiller");
    if (!Ports.NewDbLink)
        names.emplace_back("NewDbLink");
    if (!Ports.MapSheets.NazevListuBodu)
        names.emplace_back("MapSheets.NazevListuBodu");
    if (!Ports.SetClipboardText)
        names.emplace_back("SetClipboardText");
    const TWorkImportPorts& i = Ports.Import;
    const std::pair<bool, const char*> imports[] = {
        {bool(i.NewLoader), "Import.NewLoader"},           {bool(i.LoadMapping), "Import.LoadMapping"},
        {bool(i.NewCadastralDb), "Import.NewCadastralDb"}, {bool(i.SetKATUZE), "Import.SetKATUZE"},
        {bool(i.KatuzeTexty), "Import.KatuzeTexty"},
    };
    for (const auto& [bound, name] : imports)
        if (!bound)
            names.emplace_back(name);
    return names;
}

} // namespace tarvo
