/*
 * Adds a dimension element along each straight segment of the selected lines, in the feature the
 * caller names. One walk over the drawing collects the end points of the segments; a second loop
 * then builds an element for each pair and stores it. The number stored goes to the status line
 * and, unless it is zero, a redraw of the drawing is posted.
 */
#include "workdrawing/DWorkGds.h"

#include "platform/Format.h"
#include "platform/Messages.h"
#include "store/DWorkObj.h"
#include "store/DWorkObj_ActFeat.h"
#include "store/DWorkObj_Records.h" // TypeCode
#include "store/DWorkObj_Repos.h"
#include "store/FeatQyd.h"
#include "workdrawing/DWorkGds_Msg.h"
#include "workdrawing/MainPomPort.h"

#include <cmath>
#include <utility>
#include <vector>

namespace tarvo {

void TGdsPoly::NaVybraneVlozOmer(int32_t idf, const TDimElemHdr& hdr) {
    TAbstractRepos* r = FObj.get();
    TFeatureRec f;
    if (!r || idf <= 0 || !r->LFeaM || !r->LFeaM->GetFeat(uint16_t(idf), f))
        return;
    if (r->aIDF() != f.IDF)
        r->SetaIDF(f.IDF);
    if (r->ActFeat)
        r->ActFeat->SetActFea(f);
    // Work on a copy: the caller's header supplies the fields that are not set below.
    TDimElemHdr h = hdr;
    TGdsTxParam t;
    r->GetTxtPar(f.IDF, t);
    h.fnt = uint8_t(t.fn);
    // The text sizes are half of the feature's two widths, rounded to whole numbers: 5 gives 2.5
    // and so 3. A second size that rounds to 0 takes the first one.
    h.Hmul = uint16_t(std::lround(f.MskK.w1() * 0.5));
    h.Wmul = uint16_t(std::lround(f.MskK.w2() * 0.5));
    if (h.Wmul == 0)
        h.Wmul = h.Hmul;
    h.TxSymb = uint16_t(256 * f.dh.PenC);
    h.VcSymb = h.KcSymb = h.TeSymb = 3840;
    h.TeDel = h.TeVys = 50;
    h.OdchTyp = 30008;
    h.nDimV = 0;

    // The straight segments of the selected lines (index mark 0x2) first: the walk must not meet the
    // measurements it adds.
    std::vector<std::pair<TLyxDVert_2N, TLyxDVert_2N>> pairs;
    r->StartObjekty(NoLimits(), true, r->wSt);
    while (r->NextObjekt(r->wSt)) {
        const TElemObj& el = *r->wSt.ActObj;
        const uint8_t code = TypeCode(el.TypEl());
        if (!el.ElSelected() || (code != 115 && code != 121) || el.nVertex() < 2 ||
            (el.GetGeom(0) & 0x0F) == 4)
            continue;
        for (int32_t i = 1; i < el.nVertex(); ++i) {
            // The low four bits at vertex i describe the segment from i-1 to i, so the loop starts
            // at 1.
            const uint8_t g = el.GetGeom(i) & 0x0F;
            if (g == 2 || g == 3)
                continue;
            TLyxDVert_2N a, b;
            el.GetDVertN(a, i - 1);
            el.GetDVertN(b, i);
            pairs.emplace_back(a, b);
        }
    }
    const uint8_t dimTyp = r->OldVertexKind() ? 33 : 112;
    int32_t added = 0;
    for (const auto& [a, b] : pairs) {
        TElemObj el(r, ToTypElem(2, dimTyp));
        r->PutFeature(el, f);
        el.SetFeatFlags(f);
        el.SetDimHdr(h);
        // A pair that SetOmer12 refuses is neither stored nor counted.
        if (!el.SetOmer12(a, b))
            continue;
        el.ElStat |= 0x12;
        el.ComputeLimits();
        r->AddObj(el);
        ++added;
    }
    MainPomPort().PisStatus(platform::Format("Vloženo %d oměrek", {added}));
    if (added > 0)
        platform::MessageBus().Post(platform::MessageBus().MainWindow(), GDM_REDRAWALL);
}

} // namespace tarvo
