#include "shell/app/OpenRows.h"

#include "dgn/source/DgnGds.h"
#include "display/DGBroker.h"
#include "formats/dxf/DxfGds.h"
#include "foundation/DSysUtil_Records.h" // RecordsCtx().DataLoadPar
#include "shell/OpenByExt.h"
#include "workdrawing/DWorkGds.h"

namespace tarvo {

namespace {

constexpr uint32_t ModeReference = 64, ModeDgnEdit = 34;

template <class T> TGDSource* Adopt(TGDBroker& broker, std::unique_ptr<T> source) {
    return source ? broker.InsertComponent(std::move(source)) : nullptr;
}

// A work drawing opened quietly with the shared load parameters and no feature-set file.
TSourceCtor Drawing(bool flag, TSezTyp family, int32_t kindReadOnly, int32_t kindEdit) {
    return [=](TGDBroker& broker, const std::string& file, bool readOnly) {
        return Adopt(broker, TGdsPoly::CreateObj(&broker, file, {}, readOnly ? kindReadOnly : kindEdit, family, flag,
                                                 RecordsCtx().DataLoadPar, true));
    };
}

} // namespace

void RegisterOpenRows(TOpenTable& table) {
    table.Register(".QYD", Drawing(true, ss_qyd, otReadOnly, otEdit));
    table.Register(".QYD2", Drawing(true, ss_qyd, otReadOnly, otReadOnly));
    table.Register(".QY15", Drawing(false, ss_qy15, otReadOnly, otReadOnly));
    for (const char* ext : {".QYO", ".QYO2", ".QYO5"})
        table.Register(ext, Drawing(true, ss_qyd, otReadOnly, otReadOnly));
    table.Register(".POG", [](TGDBroker& broker, const std::string& file, bool readOnly) {
        return readOnly ? Drawing(true, ss_qyd, otReadOnly, otReadOnly)(broker, file, true)
                        : Drawing(false, ss_qyd, otEditPog, otEditPog)(broker, file, false);
    });
    for (const char* ext : {".DGN", ".DGE", ".DGP", ".DMA", ".PCB", ".RDL", ".DKM", ".KMD"})
        table.Register(ext, [](TGDBroker& broker, const std::string& file, bool readOnly) {
            return Adopt(broker, TGdsDgn::CreateObj(&broker, file, readOnly ? ModeReference : ModeDgnEdit, 0));
        });
    table.Register(".DXF", [](TGDBroker& broker, const std::string& file, bool) {
        return Adopt(broker, TGdsDxf::CreateObj(&broker, ModeReference, file));
    });
}

} // namespace tarvo
