/*
 * Elements go straight to the output stream as they arrive and the header block alone waits in
 * memory, so the Write calls come first and a single Finish closes the stream.
 */
#include "store/DWorkObj_Rebuild.h"

#include "foundation/DStream.h" // TMStream
#include "store/DWorkObj.h"
#include "store/DWorkObj_Records.h" // EFlagSystem
#include "store/DWorkObj_Repos.h"

namespace tarvo {

namespace {

constexpr int32_t HdrDLen = 2048;
constexpr int32_t EndMark = -1;

} // namespace

TDatRebuild::TDatRebuild(TAbstractRepos& r, std::unique_ptr<platform::TStream> out)
    : R(r), FOut(std::move(out)), FHdr(HdrDLen) {
    R.LoadHdrD(FHdr.data());
}

void WriteElemRecord(platform::TStream& out, const TElemObj& el) {
    const auto body = el.PelSpan();
    const auto atr = el.AtrSpan();
    out.WriteBuffer(body.data(), int32_t(body.size()));
    if (!atr.empty())
        out.WriteBuffer(atr.data(), int32_t(atr.size()));
}

void TDatRebuild::Write(TElemObj& el) {
    // System records do not advance the counter, so two ordinary elements around one get 1 and 2.
    if (!(el.eh().EFlag & EFlagSystem))
        el.eh().OID = ++FOid;
    WriteElemRecord(*FOut, el);
}

bool TDatRebuild::Finish(bool keepBackup) {
    FOut->WriteBuffer(&EndMark, 4);
    // The header record, the first element, as the drawing holds it now.
    FOut->Seek(0, platform::TSeekOrigin::soBeginning);
    // Overwrites the first 2048 bytes in place, so the first record written must fill at least
    // that many.
    FOut->WriteBuffer(FHdr.data(), HdrDLen);
    if (auto* m = dynamic_cast<TMStream*>(FOut.get()))
        m->Flush();
    return R.ReCreate(*FOut, keepBackup);
}

} // namespace tarvo
