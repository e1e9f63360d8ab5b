/*
 * Moves parcels from the query result to a CSV file, and neighbours into the drawing's selection.
 * The export goes through the guarded row walk, which hands parcel keys to a callback; its text is
 * gathered in memory and written once at the end. The neighbour selection does not touch the
 * result table and works on the drawing's centroid keys.
 */
#include "cadastre/window/EnHledAdo_Vykres.h"

#include "cadastre/window/EnHledAdo_Hledani.h" // TKnSoused
#include "display/DgData_DbList.h"
#include "foundation/DSysUtil_Parcels.h"
#include "platform/DataSet.h"
#include "platform/Files.h"
#include "platform/Format.h"
#include "store/DWorkObj_Repos.h"
#include "workdrawing/DWorkGds.h"

namespace tarvo {

void ForEachTbHl(platform::TDataSet& tb, TGdsDbLink& link,
                 const std::function<bool(const TCentrIndex2&)>& step) {
    if (!tb.Active())
        return;
    const platform::TDisableControlsGuard quiet(tb);
    const int32_t keep = tb.RecNo();
    for (int32_t row = 0; row < tb.RecordCount(); ++row) {
        tb.SetRecNo(row);
        // The step runs inside the try too, so an exception it throws also costs just the current
        // row.
        try {
            TCentrIndex2 key;
            if (link.TabToCentrIndex2(tb, link.MapHl, key) && step(key))
                break;
        } catch (const std::exception&) {
            // a row that cannot be read is left out
        }
    }
    // The old position is restored only if it names a row, which it cannot in an empty table.
    if (keep >= 0 && keep < tb.RecordCount())
        tb.SetRecNo(keep);
}

// Territory 600001, series 2, number 123, subdivision 4 and zeros elsewhere give
// "600001;2;123;4;;;", so the number of fields stays at seven.
std::string ParcelaCsv(const TCentrIndex2& key) {
    const TParCisVFKA v = NParCisToVfkA(key.ccN);
    const auto optional = [](int32_t n) { return n != 0 ? std::to_string(n) : std::string(); };
    return platform::Format("%d;%d;%d;%s;%s;%s;%s", {v.KU, int32_t(v.SK12), v.PC, optional(v.POD),
                                                     optional(v.DIL), optional(v.ZDP), optional(v.KU_P)});
}

int32_t ParcelyDoCsv(platform::TDataSet& tb, TGdsDbLink& link, const std::string& file) {
    std::string text;
    int32_t lines = 0;
    // The step returns false to reach the last row. An inactive table gives an empty file and 0.
    ForEachTbHl(tb, link, [&](const TCentrIndex2& key) {
        text += ParcelaCsv(key) + "\r\n";
        ++lines;
        return false;
    });
    platform::WriteFileAtomic(file, text);
    return lines;
}

int32_t VyberSousedy(TGDSource* own, int32_t ku, const std::vector<TKnSoused>& list) {
    auto* poly = dynamic_cast<TGdsPoly*>(own);
    if (!poly || !poly->Repos())
        return 0;
    TAbstractRepos& r = *poly->Repos();
    r.CreateCentrIdx();
    const int32_t before = own->CountSelection();
    r.BeginUpdateSelObj();
    for (const TKnSoused& n : list) {
        uint8_t zdp = 0, sk = 0;
        ParcTypeToZdpSk(n.Skupina, zdp, sk);
        TCentrIndex2 key = MakeCentrIndex2(ku, sk, zdp, 0, uint8_t(n.Dil), n.Pod, n.Cislo);
        TDbSelRec1A found;
        // The key under series 1 is not looked up first; SelParCis gets it as it is.
        if (!poly->GetMsLink(key, found) && sk == 2 && n.DruPoz == 13)
            key = MakeCentrIndex2(ku, 1, zdp, 0, uint8_t(n.Dil), n.Pod, n.Cislo);
        r.SelParCis(key, elSelect);
    }
    r.EndUpdateSelObj(true);
    // Neighbours that were selected before the call do not add to the difference.
    return own->CountSelection() - before;
}

} // namespace tarvo
