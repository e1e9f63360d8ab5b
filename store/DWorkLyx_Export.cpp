// The drawing's coordinate list written out as a list file: the whole list, or only the points of the
// selected elements.
#include "store/DWorkLyx_Repos.h"

#include "foundation/DSysUtil_Files.h" // FileExtVersion
#include "foundation/DStream.h"        // styMemory
#include "foundation/SIGLIB_Transf.h"  // T2DTransf
#include "platform/Path.h"
#include "pointlists/SezObj0.h"
#include "store/DWorkObj.h"
#include "store/DWorkObj_Hooks.h"
#include "store/DWorkObj_WorkSour.h"

#include <cctype>

namespace tarvo {

namespace {

constexpr uint32_t ExportSelBit = 0x2; // eStat: the element is selected

// Selection counting of the list stays off for the export and all its points end deselected.
class TExportSelection {
public:
    explicit TExportSelection(TXyzObj0& list) : FList(list), FOld(list.SelCountDisable()) {
        FList.SetSelCountDisable(true);
    }
    ~TExportSelection() {
        FList.DeSelectAll();
        FList.SetSelCountDisable(FOld);
    }
    TExportSelection(const TExportSelection&) = delete;
    TExportSelection& operator=(const TExportSelection&) = delete;

private:
    TXyzObj0& FList;
    bool FOld;
};


} // namespace

bool TLyxRepos::ExportSezObj(int32_t, const std::string& target, TMemKatuzeKu12* territories,
                             const T2DTransf* transf) {
    if (!XSezObj)
        return false;
    TXyzObj0& list = *XSezObj;
    TExportSelection guard(list);
    std::string ext = platform::ExtractFileExt(target);
    for (char& ch : ext)
        ch = char(std::toupper(static_cast<unsigned char>(ch)));
    const int32_t gen = FileExtVersion(ext);
    const std::string name = platform::ChangeFileExt(target, XyzFileExt(FamilyOfVersion(gen)));
    bool selectedOnly = false;
    if (SelObjCount() > 0 && !(ReposPorts().Ask && ReposPorts().Ask("Exportovat celý seznam souřadnic?"))) {
        selectedOnly = true;
        list.DeSelectAll();
        TWorkSour points(this, styMemory);
        StartObjekty(NoLimits(), true, wSt);
        while (NextObjekt(wSt))
            if (wSt.ActObj->ElIdx.eStat & ExportSelBit)
                wSt.ActObj->ToWorkSour(wSt.ActObj->ElInd, points, false);
        points.Sort(&TWorkSour::CompCB);
        TWorkSourRec2 w;
        for (int32_t i = 1; points.GetWr(w, i); ++i)
            if (list.GetBod(w.exN.cbN))
                list.SetSelectRow(list.GetCurRec(), true);
    }
    const bool fifteen = list.SezTyp() == ss_qy15;
    return list.SaveAs(name, transf ? *transf : T2DTransf{}, fifteen && gen == 2, territories, selectedOnly);
}

} // namespace tarvo
