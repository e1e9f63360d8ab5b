/*
 * Collects the closed areas formed by the lines of one feature and writes the outer outline of
 * each into a DGN file. SetGds comes first: it checks the drawing and puts the feature's bit into
 * the set that Topo1 filters by. FormShow then builds the areas into WActPl, and ListBox1Click and
 * Button1Click read them from there by index, so without it they have nothing to work on. WActPl
 * and FBits are made from the bound drawing's store and must go before another drawing is bound;
 * the destructor does this through SetGds(nullptr).
 */
#include "workdrawing/DWorkGds_DgnZeq.h"

#include "dgn/model/DgnObjN.h"
#include "dgn/v7/DgnObjN_Encoding.h" // DgnSymbology
#include "foundation/DClasses.h"     // TEBits
#include "foundation/DSysUtil_Files.h"
#include "foundation/DStream.h"
#include "platform/Files.h"
#include "platform/Format.h"
#include "platform/Messages.h"
#include "platform/Path.h"
#include "store/DWorkObj.h"
#include "store/DWorkObj_Areal.h"
#include "workdrawing/DWorkGds.h"
#include "workdrawing/DWorkGds_DgnGeom.h"
#include "workdrawing/DWorkGds_Ports.h"
#include "workdrawing/MainPomPort.h"

#include <cmath>
#include <cstring>

namespace tarvo {

namespace {

constexpr uint32_t GDM_NAJEZD = 1346; // to the main window: fit the first view to an object (wParam 2)
constexpr uint8_t Level = 30;

uint16_t Symbology() {
    return DgnSymbology(3, 1, 0);
}

} // namespace

TQydDgnZeqB::TQydDgnZeqB() = default;

TQydDgnZeqB::~TQydDgnZeqB() {
    MainPomPort().PisStatus(platform::Format("Do DGN vloženo %d břemen", {nBr}));
    SetGds(nullptr);
}

void TQydDgnZeqB::SetGds(TGdsPoly* drawing) {
    // What the last drawing's store holds goes first.
    Dgn.reset();
    WActPl.reset();
    // The bit set is handed back to the store it came from, so this has to run while FGds still
    // points to the old drawing.
    if (FGds && FBits && FGds->Repos())
        FGds->Repos()->TestFreeSEBits(FBits.get());
    FBits.reset();
    Topo1 = {};
    FGds = drawing;
    errs.clear();
    if (!drawing || !drawing->Repos())
        return;
    TAbstractRepos& r = *drawing->Repos();
    if (r.FeatGotoName(FeatureName))
        feaBr = r.aIDF();
    else
        errs = std::string("Topologie <") + FeatureName + "> nenalezena !";
    // When the feature is missing as well, this text replaces the earlier one.
    if (r.Hdr0.SkcM.Zpmz == 0 || r.Hdr0.KATUZE_KOD == 0)
        errs = "Číslo ZPMZ a číslo KU nesmí být 0 !";
    if (!errs.empty() || !r.LFeaM) {
        FGds = nullptr;
        return;
    }
    FBits = r.LFeaM->CreateFBits();
    FBits->SetBit(feaBr, true);
    // Topo1 only borrows the set; FBits keeps it alive, which is why both are renewed together.
    Topo1.EBits = FBits.get();
    Topo1.StatF |= sfDefined | sfFeat;
    Selo = {};
    Selo.Source = drawing->GdsHandle();
}

std::vector<std::string> TQydDgnZeqB::FormShow() {
    std::vector<std::string> lines;
    if (!FGds)
        return lines;
    TAbstractRepos& r = *FGds->Repos();
    WActPl = std::make_unique<TArealObj>(&r, 10, 0, 9, 30);
    uint32_t ms = 0;
    r.TvorShape(&Topo1, 30, WActPl, ms, false, false, nullptr);
    for (int32_t i = 0; i < WActPl->Count(); ++i) {
        const TPlochaRec2& p = *WActPl->Rec(i);
        lines.push_back(platform::Format("Plocha=%0.2f - %d vrcholů", {p.PG, p.VCount}));
    }
    return lines;
}

void TQydDgnZeqB::ListBox1Click(int32_t i) {
    if (!FGds || !WActPl || !WActPl->NactiPlochu(i))
        return;
    TAbstractRepos& r = *FGds->Repos();
    const TPlochaRec2& p = WActPl->PloR;
    const TDRect lim = r.ToLimD(p.LimL);
    const TDPoint def = r.TrObj->LP_DP(p.DefB);
    Selo.Data.P[0] = FGds->DPToRef(def);
    Selo.Data.P[1] = UndefDPoint;
    Selo.Data.KK = {8, 8};
    // Half the diagonal of the area's limits: an area 30 wide and 40 high gives 25. The value
    // travels as the raw bytes of a double in Variant.
    const double radius = std::hypot(lim.X2 - lim.X1, lim.Y2 - lim.Y1) / 2;
    std::memcpy(Selo.Data.Variant, &radius, sizeof radius);
    platform::MessageBus().Send(platform::MessageBus().MainWindow(), GDM_NAJEZD, 2, Selo);
    // Queued messages are handled first, so the highlight is drawn after the change of view and
    // not before it.
    platform::MessageBus().processPendingMessages();
    FGds->ZvyrazniPlochu(*WActPl);
}

std::string TQydDgnZeqB::DefaultDgnName(const std::string& drawingFile, int32_t ku, int32_t zpmz) {
    // The precision pads with zeros: area code 1234 and record number 56 give
    // "001234_00056_gp.dgn".
    return platform::ExtractFilePath(drawingFile) + platform::Format("%-6.6d_%-5.5d_gp.dgn", {ku, zpmz});
}

// False comes only from a file dialog that returns false. The count nBr starts again at zero in
// each run.
bool TQydDgnZeqB::Button1Click() {
    Dgn.reset();
    nBr = 0;
    if (!FGds || !WActPl || WActPl->Count() == 0)
        return true;
    TAbstractRepos& r = *FGds->Repos();
    if (SeedName.empty())
        SeedName = AppDir() + "Zeq/zeq2d.dgn";
    const std::string proposed = DefaultDgnName(r.GetFileName(), r.Hdr0.KATUZE_KOD, r.Hdr0.SkcM.Zpmz);
    std::string file;
    try {
        if (!WorkGdsPorts().Dialogs->ZvolDgn(platform::ExtractFilePath(proposed), SeedName, file, proposed))
            return false;
        DgnName = file;
        Dgn = std::make_unique<TDgnObj>(DgnName, fmOpenReadWrite | fmShareExclusive, nullptr);
        ZapisSOkny(*Dgn, [&] {
            for (int32_t i = 0; i < WActPl->Count(); ++i) {
                if (!WActPl->NactiPlochu(i) || !WActPl->wObj)
                    continue;
                // Only the first ring is exported; further rings of an area are not written.
                const std::vector<std::span<const uint8_t>> rings = WActPl->wObj->Rings();
                if (rings.empty())
                    continue;
                const std::unique_ptr<TElemObj> obrys = TElemObj::CreateFromPel(&r, rings[0]);
                ZapisObrys(*obrys);
                if (!Dgn->ErrWriteDgn)
                    ++nBr;
            }
        });
    } catch (const std::exception& e) {
        WorkGdsPorts().Dialogs->ShowMessage(e.what());
    }
    // Reached after an exception too, so the exclusively opened file does not stay locked.
    Dgn.reset();
    return true;
}

void TQydDgnZeqB::ZapisObrys(TElemObj& obrys) {
    TLRect lim;
    InitLRectEmpty(lim);
    DgnZapisObrys(*Dgn, {Level, 0, Symbology(), TDgnTvarOblouku::Start, 100}, obrys, lim);
}

} // namespace tarvo
