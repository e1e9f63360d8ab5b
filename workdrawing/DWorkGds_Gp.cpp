// The geometric-plan binding of the work drawing: the application's plan data bound to a drawing, and
// the plan's header filled from the drawing's header and the cadastral-area overview.
#include "workdrawing/DWorkGds.h"
#include "workdrawing/DWorkGds_Ports.h"

#include "foundation/SIGLIB_CodePage.h" // Utf8ToAnsi
#include "store/DWorkObj_Repos.h"

#include <chrono>

namespace tarvo {

void TGdsPoly::InitGP() {
    TWorkGdsContext& c = WorkGdsCtx();
    if (c.UGpData || !WorkGdsPorts().NewGpData)
        return;
    // Bound before it becomes the application's: a binding that fails leaves no plan data behind.
    std::unique_ptr<TGpDataPort> p = WorkGdsPorts().NewGpData();
    if (!p)
        return;
    p->SetGds(this);
    c.UGpData = std::move(p);
    c.UGpDataGds = this;
}

void TGdsPoly::InitGPN() {}

void TGdsPoly::GpSetKATUZE_KOD() {
    if (!aGP || !FObj)
        return;
    const TReposHdrM1& h = FObj->Hdr0;
    TGpPopiska4& gp = aGP->GP();
    TGpZpmzPopis& z = aGP->ZPMZ();
    // An area code entered before is kept, and so are the names that came with it.
    if (h.KATUZE_KOD > 0 && z.CisloKU == 0) {
        z.CisloKU = h.KATUZE_KOD;
        TKatuzeTexty t;
        if (const auto& texty = WorkGdsPorts().Import.KatuzeTexty; texty && texty(h.KATUZE_KOD, t)) {
            gp.KU.Assign(Utf8ToAnsi(t.Nazev));
            z.KU.Assign(Utf8ToAnsi(t.Nazev));
            gp.okres.Assign(Utf8ToAnsi(t.Okres));
            gp.obec.Assign(Utf8ToAnsi(t.Obec));
            z.KatUrad.Assign(Utf8ToAnsi(t.Kpu1));
            z.KatPrac.Assign(Utf8ToAnsi(t.Kpu2));
        }
    }
    if (h.SkcM.Zpmz > 0)
        z.ZpmzN = h.SkcM.Zpmz;
    if (z.ROK == 0) {
        const std::chrono::year_month_day today{
            std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now())};
        z.ROK = uint16_t(int32_t(today.year()));
    }
}

} // namespace tarvo
