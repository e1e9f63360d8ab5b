/*
 * Routes command numbers to the DGN tools. DgnDavkaCmd opens the tool's window directly, except
 * for commands 28 and 29, which first show the shared element filter with a code to post back.
 * Their work is done in a second step, by DgnDavkaAddMsl and DgnDavkaCopySel, once the filter has
 * ended with OK.
 */
#include "dgn/tools/qt/DgnDavka.h"

#include "dgn/model/DgnObjN.h"
#include "dgn/source/DgnGds.h"
#include "dgn/tools/DelMsl1.h" // DgnVystupniJmeno
#include "dgn/source/qt/FDgnEdLnk.h"
#include "dgn/source/qt/FDgnOrtog.h"
#include "dgn/source/qt/FSelDgnEl.h"
#include "dgn/tools/qt/AddMsl1.h"
#include "dgn/tools/qt/DelMsl1.h"
#include "dgn/tools/qt/DgnHlTxt.h"
#include "dgn/tools/qt/DgnOutName.h"
#include "dgn/tools/qt/EnMsl1.h"
#include "dgn/tools/qt/ExParCis.h"
#include "dgn/tools/qt/LstDgnN.h"
#include "dgn/tools/qt/DgnLstMsl.h"
#include "dgn/tools/qt/RadniMsl.h"
#include "dgn/tools/qt/PlinShap.h"
#include "dgn/tools/qt/ZmenaCel.h"
#include "shell/ShellDialogs.h"

namespace tarvo {

namespace {

constexpr uint16_t CmdDgnList = 25, CmdDelMsl = 26, CmdEnMsl = 27, CmdAddMsl = 28, CmdCopySel = 29,
                   CmdZmenaCel = 30, CmdPlineShape = 72, CmdHlTxt = 78, CmdRadniMsl = 102, CmdParCisla = 106,
                   CmdEdLnk = 146, CmdOrtog = 160, CmdListMsl = 222;
// The filter's commands posted back with its OK: the copy of the selection, the addition of links.
constexpr int32_t FiltrCopySel = 1, FiltrAddMsl = 2;

// The one element filter, given the command its OK posts back and bound to the drawing.
void ShowFilter(TGdsDgn& Dgn, int32_t Cmd, QWidget* Owner) {
    // The filter is shared, so each call replaces the command and the drawing set by the call
    // before. Both are set before the window is shown.
    TFSelDgnEl& f = SharedSelDgnEl(Owner);
    f.Cmd = Cmd;
    f.SetDgn(&Dgn.DgnF());
    f.show();
    f.raise();
}

} // namespace

bool DgnDavkaProvadi(uint16_t Cmd) {
    // These are the same numbers as the cases of the switch in DgnDavkaCmd. A number added only
    // here would be reported as having a tool and then end in the default branch, doing nothing.
    for (const uint16_t c :
         {CmdDgnList, CmdDelMsl, CmdEnMsl, CmdAddMsl, CmdCopySel, CmdZmenaCel, CmdPlineShape, CmdHlTxt,
          CmdRadniMsl, CmdParCisla, CmdEdLnk, CmdOrtog, CmdListMsl})
        if (Cmd == c)
            return true;
    return false;
}

void DgnDavkaCmd(uint16_t Cmd, TGdsDgn* Dgn, int32_t& AKatuze_Kod, QWidget* Owner) {
    if (!Dgn)
        return;
    switch (Cmd) {
    case CmdDgnList:
        ShowLstDgnN(&Dgn->DgnF(), Owner);
        break;
    case CmdDelMsl:
        ShowDelMsl1(&Dgn->DgnF(), Owner);
        break;
    case CmdEnMsl:
        ShowEnMsl1(Dgn, AKatuze_Kod, Owner);
        break;
    case CmdAddMsl:
        ShowFilter(*Dgn, FiltrAddMsl, Owner);
        break;
    case CmdCopySel:
        ShowFilter(*Dgn, FiltrCopySel, Owner);
        break;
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
    case CmdListMsl:
        ShowLstMslink(Dgn);
        break;
    case CmdOrtog:
        ShowDgnOrtogon(Dgn, Owner);
        break;
    default:
        break;
    }
}

void DgnDavkaCopySel(TGDSource& Source, QWidget*) {
    // The cast gives null for a source of another kind, and the command then ends without a
    // message.
    auto* dgn = dynamic_cast<TGdsDgn*>(&Source);
    if (!dgn)
        return;
    const std::string in = dgn->SourceName();
    const auto chosen = ChooseDgnOut(in, {});
    if (!chosen)
        return;
    // ChooseDgnOut compared the name as it was chosen. DgnVystupniJmeno may change it, for
    // instance by the appended extension, so the final name is compared with the input once more
    // before anything is written.
    const std::string out = DgnVystupniJmeno(*chosen, in);
    if (SameDgnFile(out, in)) {
        ShellDialogs().ShowMessage(DgnSameName);
        return;
    }
    // A failed copy is reported here and goes no further; the caller gets no result.
    try {
        dgn->DgnF().CopyToFile(out, TDgnObj::CopyDgn1);
    } catch (const std::exception& e) {
        ShellDialogs().ShowMessage(e.what());
    }
}

std::string DgnDavkaAddMsl(TGDSource& Dgn, QWidget* Owner) {
    // A source that is no DGN drawing is passed on as a null pointer.
    return DgnAddMsl1(dynamic_cast<TGdsDgn*>(&Dgn), Owner);
}

} // namespace tarvo
