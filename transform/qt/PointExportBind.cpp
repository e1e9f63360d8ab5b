/*
 * Fills the list windows' port table with functions that open the export and transformation
 * windows, so commands reach both through it.
 */
#include "transform/qt/PointExportBind.h"

#include "pointlists/qt/SezLst.h"
#include "transform/qt/MpExport.h"
#include "transform/qt/SezTransf.h"

namespace tarvo {

void OtevriExport(TXyzObj0& List, const std::string& Page) {
    OtevriMpExport(List, Page);
}

bool MaExportStranu(const std::string& Page) {
    const int32_t p = StranaZJmena(Page);
    // One sub-page with a writer is enough; etEtrf itself is still tried.
    for (int32_t sub = etStandard; sub <= etEtrf; ++sub)
        if (TMpExport::MaZapisovac(p, sub))
            return true;
    return false;
}

void OtevriTransformaci(TXyzObj0& List) {
    OtevriSezTransf(List, MsgSezExport, 1);
}

void PokracujExport() {
    // With no export window open, nothing is posted and the call does nothing.
    if (TFMpExport* w = MpExportOkno())
        platform::MessageBus().Post(w->Receiver(), MsgSezExport, 0, int64_t{2});
}

void BindPointExport() {
    TSezLstPorts& p = SezLstPorts();
    p.Export = OtevriExport;
    p.ExportStrana = MaExportStranu;
    p.Transformace = OtevriTransformaci;
    p.ExportPokracuj = PokracujExport;
}

} // namespace tarvo
