// The findings of the line check as texts of a design file: one letter per finding at its point, on the
// level of its list.
#include "areas/TestSpTree.h"

#include "dgn/model/DgnObjN.h"
#include "platform/Exception.h"
#include "platform/Files.h"
#include "platform/Format.h"

#include <vector>

namespace tarvo {

namespace {

struct TDgnChyby {
    TMemRec* List;
    bool On;
    uint8_t Level;
    const char* Text;
    uint16_t Symbology = 256;
};

} // namespace

void ChybyDoDgn(const TestSpRObj& t, const std::string& dgnFile, double vyska, int32_t& n) {
    const TTestSpojErr& e = t.ErrO;
    const TTestSpojParam& p = e.FPar;
    const std::vector<TDgnChyby> lists =
        t.JeTestTxt
            ? std::vector<TDgnChyby>{{e.Pruser.get(), true, 57, "x", 0xC000}, {e.PrusTx.get(), true, 58, "L"}}
            : std::vector<TDgnChyby>{{e.MMin.get(), p.JeMMin, 59, "K"}, {e.MMax.get(), p.JeMMax, 60, "D"},
                                     {e.BlBo.get(), p.JeBlBo, 58, "B"}, {e.VolKon.get(), p.JeVolKon, 61, "V"},
                                     {e.Dupl.get(), p.JeDupl, 62, "X"}, {e.Pruser.get(), p.JePruse, 63, "P"}};
    TDgnObj dgn(dgnFile, platform::fmOpenReadWrite | platform::fmShareExclusive, nullptr);
    const double h = vyska * dgn.ScaleText;
    n = 0;
    for (const TDgnChyby& l : lists) {
        if (!l.On)
            continue;
        for (int32_t i = 0; i < l.List->Count() && !dgn.ErrWriteDgn; ++i) {
            // A crossing's first half leads its record.
            const TDPoint at = static_cast<const TObjSelect*>(l.List->GetRecPtr(i))->Data.P[0];
            dgn.OutText(0, l.Level, 0, 2, l.Symbology, 2, 1, 0, true, 0.8 * h, h, 0, dgn.WorldToDP(at),
                        l.Text, true);
            n += !dgn.ErrWriteDgn;
        }
    }
    if (dgn.ErrWriteDgn)
        throw platform::Exception(platform::Format("Soubor %s nelze zapsat", {dgnFile}));
}

} // namespace tarvo
