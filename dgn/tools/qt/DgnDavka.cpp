#include "dgn/tools/qt/DgnDavka.h"

#include "dgn/source/DgnGds.h"
#include "dgn/source/qt/FDgnEdLnk.h"
#include "dgn/source/qt/FDgnOrtog.h"
#include "dgn/source/qt/FSelDgnEl.h"
#include "dgn/tools/qt/AddMsl1.h"
#include "dgn/tools/qt/DelMsl1.h"
#include "dgn/tools/qt/DgnHlTxt.h"
#include "dgn/tools/qt/EnMsl1.h"
#include "dgn/tools/qt/ExParCis.h"
#include "dgn/tools/qt/RadniMsl.h"
#include "dgn/tools/qt/PlinShap.h"
#include "dgn/tools/qt/ZmenaCel.h"

namespace tarvo {

namespace {

constexpr uint16_t CmdDelMsl = 26, CmdEnMsl = 27, CmdAddMsl = 28, CmdZmenaCel = 30, CmdPlineShape = 72,
                   CmdHlTxt = 78, CmdRadniMsl = 102, CmdParCisla = 106, CmdEdLnk = 146, CmdOrtog = 160;
// The filter's command for the addition of links, posted back with its OK.
constexpr int32_t FiltrAddMsl = 2;

} // namespace

bool DgnDavkaProvadi(uint16_t Cmd) {
    for (const uint16_t c : {CmdDelMsl, CmdEnMsl, CmdAddMsl, CmdZmenaCel, CmdPlineShape, CmdHlTxt,
                             CmdRadniMsl, CmdParCisla, CmdEdLnk, CmdOrtog})
        if (Cmd == c)
            return true;
    return false;
}

void DgnDavkaCmd(uint16_t Cmd, TGdsDgn* Dgn, int32_t& AKatuze_Kod, QWidget* Owner) {
    if (!Dgn)
        return;
    switch (Cmd) {
    case CmdDelMsl:
        ShowDelMsl1(&Dgn->DgnF(), Owner);
        break;
    case CmdEnMsl:
        ShowEnMsl1(Dgn, AKatuze_Kod, Owner);
        break;
    case CmdAddMsl: {
        TFSelDgnEl& f = SharedSelDgnEl(Owner);
        f.Cmd = FiltrAddMsl;
        f.SetDgn(&Dgn->DgnF());
        f.show();
        f.raise();
        break;
    }
    case CmdZmenaCel:
        ShowZmenaCel(&Dgn->DgnF(), Owner);
        break;
    case CmdPlineShape:
        ShowPlineShape(Dgn, Owner);
        break;
    case CmdHlTxt:
        ShowDgnHlTxt(Dgn, Owner);
        break;
    case CmdRadniMsl:
        ShowRadniMsl(Dgn, Owner);
        break;
    case CmdParCisla:
        ShowParCisla(Dgn, Owner);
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

std::string DgnDavkaAddMsl(TGDSource& Dgn, QWidget* Owner) {
    return DgnAddMsl1(dynamic_cast<TGdsDgn*>(&Dgn), Owner);
}

} // namespace tarvo
