// The plan a surveyor draws on the drawing of the outside VFK sample: parcel 1444 of 693936 divided by a
// new boundary between two of its boundary points into 1444/1 (north) and 1444/2 (south); and python's
// exact areas of the parts the plan makes of it.
#pragma once

#include "foundation/DSysUtil_Parcels.h"
#include "geomplan/UGpDataObj.h"
#include "platform/testsupport/TestFiles.h" // RunTool
#include "store/DWorkObj.h"
#include "store/DWorkObj_Areal.h"
#include "store/DWorkObj_CentrIdx.h"
#include "store/DWorkObj_Repos.h"
#include "store/FeatQyd.h"
#include "workdrawing/DWorkGds.h"
#include "workdrawing/tests/QydBuilder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace tarvo::test {

struct GpSample1444 {
    // The two boundary points of 1444 the new boundary joins (stored units).
    static constexpr TLPoint From{116319930, 78157807}, To{116325015, 78158131};
    // Inside the northern and the southern part.
    static constexpr TLPoint North{116323134, 78159650}, South{116322805, 78157049};
    // The ends of 1444's boundary line to its south-western neighbour, and a point 1 m inside the neighbour.
    static constexpr TLPoint WestFrom{116322475, 78155270}, WestTo{116319930, 78157807};
    static constexpr TLPoint Neighbour{116321102, 78156438};
};

// The parcel's centroids marked as ceasing (mark "-"), as a surveyor marks them; how many.
inline int32_t MarkCeasing(TAbstractRepos& r, const TNParCisRec& parcel) {
    const TParCisVFKA p = NParCisToVfkA(parcel);
    int32_t marked = 0;
    for (int32_t i = 0; i < r.CentrId->Count(); ++i) {
        TCentrIndex2 c;
        const TParCisVFKA v = r.CentrId->ReadRec(c, i) ? NParCisToVfkA(c.ccN) : TParCisVFKA{};
        if (v.KU != p.KU || v.PC != p.PC || v.POD != p.POD || v.SK12 != p.SK12 || !r.GotoObj_(r.St, c.ind))
            continue;
        TNParCisRec cc;
        r.St.ActObj->ToNParCisRec(cc);
        cc.Cflag4 |= cf_Minus;
        r.St.ActObj->SetNParCis(cc);
        r.SaveElement(*r.St.ActObj, false);
        ++marked;
    }
    return marked;
}

// The new boundary across 1444 (feature "HP nová"), the new parcels 1444/1 in the north and 1444/2 in the
// south (mark "+"), and 1444 marked as ceasing (mark "-").
inline void Divide1444(TGdsPoly& g) {
    TAbstractRepos& r = *g.Repos();
    ASSERT_TRUE(r.LFeaM->GotoName("HP nová"));
    TElemObj line(&r, ToTypElem(2, 115));
    MakeLine(line, {r.TrObj->LP_DP(GpSample1444::From), r.TrObj->LP_DP(GpSample1444::To)});
    line.SetTypEl(115);
    line.SetLvlEl(10);
    line.SetIdfEl(r.LFeaM->aFeat().IDF);
    line.ComputeLimits();
    r.AddObj(line);

    ASSERT_EQ(MarkCeasing(r, MakeNParCis(0, 693936, 0, 0, 0, 0, 1444, 2)), 1);
    AddCentroid(r, MakeNParCis(cf_Plus, 693936, 0, 0, 0, 1, 1444, 2), r.TrObj->LP_DP(GpSample1444::North));
    AddCentroid(r, MakeNParCis(cf_Plus, 693936, 0, 0, 0, 2, 1444, 2), r.TrObj->LP_DP(GpSample1444::South));
}

// The exact areas of the parts from their stored vertices (one part a line of "x y x y ..."), rounded to
// hundredths, and the used areas the balancing gives them against the registered area.
constexpr const char* PartsOracle = R"PY(
import sys
from fractions import Fraction as F
rmul, registered = F(sys.argv[2]), int(sys.argv[3])
def half_away(x, unit):
    n = int(abs(x) / unit + F(1, 2))
    return (n if x >= 0 else -n) * unit
def round_int(x):  # to hundredths, the tenths cut, then halves away from zero
    t = int(half_away(x, F(1, 100)) * 10)
    return 0 if t == 0 else (t + 5) // 10 if t > 0 else -((-t + 5) // 10)
dil = []
for line in open(sys.argv[1]):
    v = list(map(int, line.split()))
    p = list(zip(v[0::2], v[1::2]))
    s = sum(p[i][0] * p[i - 1][1] - p[i - 1][0] * p[i][1] for i in range(len(p)))
    dil.append(half_away(abs(F(s, 2)) / (rmul * rmul), F(1, 100)))
gr = [round_int(a) for a in dil]
d = registered - sum(gr)
opr = [0] * len(gr)
if d:
    opr = [round_int(g * F(d, sum(gr))) for g in gr]
    opr[gr.index(max(gr))] += d - sum(opr)
for a, g, o in zip(dil, gr, opr):
    print('%.2f %d' % (a, g + o))
)PY";

struct TOracleDil {
    std::string Dil; // the area in hundredths, "%.2f"
    int32_t Uz = 0;  // the balanced used area
};

// Python's answer for the plan's parts, in their order; the scripts go into folder.
inline std::vector<TOracleDil> OracleDily(TUGpDataObj& o, int32_t registered, const std::string& folder) {
    const std::string file = folder + "/parts.txt", py = folder + "/parts.py";
    {
        std::ofstream out(file);
        for (int32_t i = 0; i < o.dily.Count(); ++i) {
            if (!o.PloDil->NactiPlochu(PartAt(o.dily, i).ciDil.ind))
                return {};
            const TElemObj& w = *o.PloDil->wObj;
            for (int32_t v = 0; v < w.nVertex(); ++v)
                out << w.GetLXY(v).X << ' ' << w.GetLXY(v).Y << ' ';
            out << '\n';
        }
    }
    std::ofstream(py) << PartsOracle;
    char args[64];
    std::snprintf(args, sizeof args, " %.0f %d", o.fGds->Repos()->TrObj->rRec().Rmul, int(registered));
    std::istringstream answer(RunTool("python3 '" + py + "' '" + file + "'" + args));
    std::vector<TOracleDil> parts;
    for (TOracleDil d; answer >> d.Dil >> d.Uz;)
        parts.push_back(d);
    return parts;
}

} // namespace tarvo::test
