#include "dgn/tools/qt/DgnDavka.h"

#include "dgn/source/DgnGds.h"
#include "dgn/source/qt/FDgnEdLnk.h"
#include "dgn/source/qt/FDgnOrtog.h"
#include "dgn/tools/qt/ZmenaCel.h"

namespace tarvo {

namespace {

constexpr uint16_t CmdZmenaCel = 30, CmdEdLnk = 146, CmdOrtog = 160;

} // namespace

bool DgnDavkaProvadi(uint16_t Cmd) {
    return Cmd == CmdZmenaCel || Cmd == CmdEdLnk || Cmd == CmdOrtog;
}

void DgnDavkaCmd(uint16_t Cmd, TGdsDgn* Dgn, int32_t& /*AKatuze_Kod*/, QWidget* Owner) {
    if (!Dgn)
        return;
    switch (Cmd) {
    case CmdZmenaCel:
        ShowZmenaCel(&Dgn->DgnF(), Owner);
        break;
    case CmdEdLnk:
        ShowDgnEdLnk(Dgn, Owner);
        break;
    case CmdOrtog:
        ShowDgnOrtogon(Dgn, Owner);
        break;
    default:
        break;
    }
}

} // namespace tarvo
