// The view commands the helper carries out for the active view (1271).
#include "display/DGBroker.h"
#include "display/DGBroker_View.h"
#include "display/DgContext.h"
#include "display/GdsPm.h"
#include "platform/Messages.h"
#include "shell/DMainPom.h"
#include "shell/MpChild_Rules.h"
#include "shell/ShellContext.h"
#include "shell/commands/UActLst_Rows.h"
#include "shell/app/MpChild.h"

#include <cmath>

namespace tarvo {

using platform::MessageBus;

// Carries out one view command on the broker's active view; the main form installs it as the
// helper's OnViewCmd. Pending messages run before the view is read, and without a helper, broker
// or active view nothing is done.
void ViewCommand(uint16_t cmd) {
    TMainPom* pom = MainPomPtr();
    if (!pom || !pom->GDB)
        return;
    TGDBroker& b = *pom->GDB;
    MessageBus().processPendingMessages();
    // Up to three more rounds of messages let a view become active; after them the command is
    // dropped.
    for (int i = 0; i < 3 && !b.GDVA(); ++i)
        MessageBus().processPendingMessages();
    TGDView* v = b.GDVA();
    if (!v)
        return;
    // An FQScale of 0.002 gives 500. A scale of zero or less, or one above 2, gives 0, and both
    // zoom steps then do nothing.
    const double scaleNumber = v->FQScale > 0 ? std::round(1 / v->FQScale) : 0;
    switch (cmd) {
    case CmdNo(TViewCmd::fnOknoAll):
        v->FITALL();
        break;
    case CmdNo(TViewCmd::fnOkno):
        // HasView is asked after ZadejRectV returns, so v is dereferenced only while the broker
        // still has it.
        if (pom->ZadejRectV() && b.HasView(v))
            v->SubView(pom->RZoom);
        break;
    case CmdNo(TViewCmd::fnOknoMinule):
        v->RestoreOldView();
        break;
    case CmdNo(TViewCmd::fnOknoPosun):
        pom->ZadejPanSip();
        break;
    case CmdNo(TViewCmd::fnOknoStred):
        pom->StredOknaYX();
        break;
    case CmdNo(TViewCmd::fnOknoMinus):
        if (scaleNumber > 0)
            v->SetScale(1 / ZoomOutScaleNumber(scaleNumber, v->FRoundScale));
        break;
    case CmdNo(TViewCmd::fnOknoPlus):
        if (scaleNumber > 0)
            v->SetScale(1 / ZoomInScaleNumber(scaleNumber, v->FRoundScale));
        break;
    case CmdNo(TViewCmd::fnOknoPrekresli):
        // SpomGlob and its Sez0El may be null; this cleanup comes before the redraw below.
        if (TGDSpom* s = Disp().SpomGlob) {
            s->ClearBedny();
            if (s->Sez0El)
                s->Sez0El->HideEl();
        }
        b.HidePomSipka();
        if (v->IsVisibleTbm())
            v->Invalidate();
        else
            v->Paint(nullptr);
        break;
    default:
        break;
    }
}

} // namespace tarvo
