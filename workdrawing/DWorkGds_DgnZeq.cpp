#include "workdrawing/DWorkGds_DgnZeq.h"

#include "dgn/model/DgnObjN.h"
#include "dgn/v7/DgnObjN_Encoding.h" // DgnSymbology
#include "foundation/DClasses.h"     // TEBits
#include "foundation/DSysUtil_Files.h"
#include "foundation/DSysUtil_Numbers.h" // NormAngle
#include "foundation/DStream.h"
#include "platform/Files.h"
#include "platform/Format.h"
#include "platform/Messages.h"
#include "platform/Path.h"
#include "store/DWorkObj.h"
#include "store/DWorkObj_Areal.h"
#include "store/DWorkObj_Geom.h" // Circle3
#include "store/DWorkObj_Vert.h"
#include "workdrawing/DWorkGds.h"
#include "workdrawing/DWorkGds_DgnGeom.h"
#include "workdrawing/DWorkGds_Ports.h"
#include "workdrawing/MainPomPort.h"

#include <cmath>
#include <cstring>
#include <numbers>

namespace tarvo {

namespace {

constexpr uint32_t GDM_NAJEZD = 1346; // to the main window: fit the first view to an object (wParam 2)
constexpr uint8_t Level = 30;
constexpr double ToDeg = 180.0 / std::numbers::pi;

uint16_t Symbology() {
    return DgnSymbology(3, 1, 0);
}

// The sweep from a to b around c, taken in the direction that passes m, in radians.
double SweepThrough(const TDPoint& c, const TDPoint& a, const TDPoint& m, const TDPoint& b) {
    const double sa = AzimuthDP(c, a);
    const double ccw = NormAngle(AzimuthDP(c, b) - sa);
    return NormAngle(AzimuthDP(c, m) - sa) <= ccw ? ccw : ccw - 2 * std::numbers::pi;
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
    if (r.Hdr0.SkcM.Zpmz == 0 || r.Hdr0.KATUZE_KOD == 0)
        errs = "Číslo ZPMZ a číslo KU nesmí být 0 !";
    if (!errs.empty() || !r.LFeaM) {
        FGds = nullptr;
        return;
    }
    FBits = r.LFeaM->CreateFBits();
    FBits->SetBit(feaBr, true);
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
    const double radius = std::hypot(lim.X2 - lim.X1, lim.Y2 - lim.Y1) / 2;
    std::memcpy(Selo.Data.Variant, &radius, sizeof radius);
    platform::MessageBus().Send(platform::MessageBus().MainWindow(), GDM_NAJEZD, 2, Selo);
    platform::MessageBus().processPendingMessages();
    FGds->ZvyrazniPlochu(*WActPl);
}

std::string TQydDgnZeqB::DefaultDgnName(const std::string& drawingFile, int32_t ku, int32_t zpmz) {
    return platform::ExtractFilePath(drawingFile) + platform::Format("%-6.6d_%-5.5d_gp.dgn", {ku, zpmz});
}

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
        for (int32_t i = 0; i < WActPl->Count(); ++i) {
            if (!WActPl->NactiPlochu(i) || !WActPl->wObj)
                continue;
            const std::vector<std::span<const uint8_t>> rings = WActPl->wObj->Rings();
            if (rings.empty())
                continue;
            const std::unique_ptr<TElemObj> obrys = TElemObj::CreateFromPel(&r, rings[0]);
            ZapisObrys(*obrys);
            if (!Dgn->ErrWriteDgn)
                ++nBr;
        }
        int32_t ier = 0;
        Dgn->SetDgnWin(Dgn->Lim_Dgn, ier);
    } catch (const std::exception& e) {
        WorkGdsPorts().Dialogs->ShowMessage(e.what());
    }
    Dgn.reset();
    return true;
}

void TQydDgnZeqB::ZapisObrys(TElemObj& obrys) {
    const std::vector<TLyxDVert_2N> v = DgnVrcholy(obrys);
    const int32_t n = int32_t(v.size());
    if (n == 0)
        return;
    if (n == 1) {
        // A circle by its centre, the radius in the vertex's height.
        if (DgnKod(v[0]) == 4)
            DgnKruhStred(*Dgn, Level, 0, Symbology(), obrys, v[0]);
        return;
    }
    bool arcs = false;
    for (const TLyxDVert_2N& x : v)
        arcs = arcs || DgnKod(x) == 2 || DgnKod(x) == 3;
    const bool complex = n > 100 || arcs;
    TDgnComplexHdr h{};
    int32_t adr = -1;
    if (complex) {
        adr = Dgn->Complex_Ini(h, 0, Level, 14, 0, 0, Symbology());
        Dgn->bcomplex = true;
    }
    TLRect lim;
    InitLRectEmpty(lim);
    int32_t words = 0, count = 0;
    const auto oblouk = [&](int32_t w, const TLRect& l) {
        words += w;
        DgnPridejRozsah(lim, l);
    };
    if (n == 4 && DgnKod(v[1]) == 3 &&
        DgnKruh3B(*Dgn, Level, 0, Symbology(), Dgn->WorldToDP(v[0].XYD), Dgn->WorldToDP(v[1].XYD),
                  Dgn->WorldToDP(v[2].XYD), oblouk)) {
        count += 3;
    } else { // also the circle form without a circle: its vertices in runs
        for (int32_t i = 0; i >= 0 && i < n - 1;)
            i = ZapisKomponentu(v, i, !complex, lim, words, count);
    }
    if (complex) {
        Dgn->bcomplex = false;
        Dgn->Complex_End(h, adr, lim, count, words);
    }
}

int32_t TQydDgnZeqB::ZapisKomponentu(const std::vector<TLyxDVert_2N>& v, int32_t first, bool shape,
                                     TLRect& lim, int32_t& words, int32_t& count) {
    const int32_t n = int32_t(v.size());
    std::vector<int32_t> taken = {first};
    int32_t nArc = 0;
    for (int32_t i = first + 1; i < n && int32_t(taken.size()) < DgnMaxVertices; ++i) {
        if (DgnKod(v[size_t(i)]) == 2) {
            // A straight run ends before an arc once it holds a segment.
            if (nArc == 0 && taken.size() >= 2)
                break;
            ++nArc;
        }
        taken.push_back(i);
        if (taken.size() == 3 && nArc == 2)
            break;
    }
    const int32_t last = taken.back();
    ++count;
    if (taken.size() == 3 && nArc == 2) {
        words += ZapisOblouk(Dgn->WorldToDP(v[size_t(taken[0])].XYD), Dgn->WorldToDP(v[size_t(taken[1])].XYD),
                             Dgn->WorldToDP(v[size_t(taken[2])].XYD), lim);
        return last;
    }
    std::vector<TLPoint> pts;
    for (int32_t k : taken) {
        pts.push_back(Dgn->WorldToXY(v[size_t(k)].XYD));
        LRectIncludeXY(pts.back().X, pts.back().Y, lim);
    }
    words += Dgn->LineStr2dAtr(0, Level, 0, 0, Symbology(), int32_t(pts.size()), pts.data(), shape);
    return last;
}

int32_t TQydDgnZeqB::ZapisArc(const TDPoint& c, double r, const TDPoint& a, double sweep, TLRect& lim) {
    const double start = AzimuthDP(c, a) * ToDeg;
    DgnPridejRozsah(lim, TDgnObj::LimArc2D(start, sweep * ToDeg, r, r, 0, c));
    return Dgn->Arc2dAtr(0, Level, 0, 0, Symbology(), start, sweep * ToDeg, r, r, 0, c);
}

int32_t TQydDgnZeqB::ZapisOblouk(const TDPoint& a, const TDPoint& m, const TDPoint& b, TLRect& lim) {
    double radius = 0;
    TDPoint c;
    if (!Circle3(a, m, b, c, radius)) {
        const TLPoint pts[] = {{int32_t(std::lround(a.X)), int32_t(std::lround(a.Y))},
                               {int32_t(std::lround(m.X)), int32_t(std::lround(m.Y))},
                               {int32_t(std::lround(b.X)), int32_t(std::lround(b.Y))}};
        for (const TLPoint& p : pts)
            LRectIncludeXY(p.X, p.Y, lim);
        return Dgn->LineStr2dAtr(0, Level, 0, 0, Symbology(), 3, pts, false);
    }
    return ZapisArc(c, std::fabs(radius), a, SweepThrough(c, a, m, b), lim);
}

} // namespace tarvo
