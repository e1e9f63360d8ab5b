#include "store/DWorkObj_Hooks.h"

#include "foundation/DContexts.h"
#include "foundation/DSysUtil_Files.h" // FindLyxFeatFile
#include "store/DWorkObj.h"
#include "store/FeatQyd.h"

#include <unistd.h>

namespace tarvo {

int32_t TestujHeslaHeadless(const THesloVyk& open, const THesloVyk& edit, bool readOnly) {
    if (JeHeslo(open))
        return hesloOdmitnuto;
    if (!JeHeslo(edit))
        return hesloEditace;
    return readOnly ? hesloCteni : hesloOdmitnuto;
}

namespace {

int64_t AvailPhysPages() {
    const long pages = sysconf(_SC_AVPHYS_PAGES);
    const long size = sysconf(_SC_PAGESIZE);
    return pages > 0 && size > 0 ? int64_t(pages) * size : 0;
}

// The version of the installation's standard catalogue; -1 when there is none or it cannot be read.
int32_t InstalledCatalogueVerze() {
    const std::string f = FindLyxFeatFile();
    if (f.empty())
        return -1;
    try {
        return TFeatureQYD::LyxFeatVerze(f);
    } catch (const std::exception&) {
        return -1;
    }
}

TReposPorts DefaultPorts() {
    TReposPorts p;
    p.StdCatalogVerze = InstalledCatalogueVerze;
    p.TestujHesla = TestujHeslaHeadless;
    p.ShowMessage = [](const std::string&) {};
    p.Ask = [](const std::string&) { return false; };
    p.FreeMemory = AvailPhysPages;
    p.InitDefParams = [](TAbstractRepos& r) { r.InitDefParams(); };
    p.InitIsEdLineVFK = [](TFeatureQYD& f) { f.InitIsEdLineVFK(); };
    p.TestDefParams = [](TAbstractRepos& r) { r.TestDefParams(); };
    p.DokonciDeleteZnKult = [](TAbstractRepos& r, const TElemObj& sym, bool cancelledInVfk) {
        r.DokonciDeleteZnKult(sym, cancelledInVfk, false);
    };
    p.InitMenuFastFn = ProjMenuInit;
    p.GetProjKresFn = ProjMenuEntry;
    return p;
}

} // namespace

// The store's program-wide ports: its context, made on first use; ResetProgramState resets it.
TReposPorts& ReposPorts() {
    static TReposPorts ports = (RegisterStateReset(ResetReposPorts), DefaultPorts());
    return ports;
}

void ResetReposPorts() {
    ReposPorts() = DefaultPorts();
}

} // namespace tarvo
