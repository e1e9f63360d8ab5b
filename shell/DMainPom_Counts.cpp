// The helper's counts of the broker's sources that menus depend on.
#include "shell/DMainPom.h"

#include "display/DGBroker.h"
#include "display/DgData.h"
#include "platform/Messages.h"
#include "platform/Utf8.h"
#include "shell/ShellContext.h"
#include "shell/ShellMessages.h"
#include "shell/UActLst.h"

namespace tarvo {

using platform::MessageBus;

void TMainPom::GdsUzavren(uint32_t msg, const TGDSource*) {
    if (msg == 0 || !GDB)
        return;
    QYOList.clear();
    for (TGDSource* g : GDB->GDS_L)
        if (platform::UpperCaseUtf8(g->SourceType()) == "DKMO")
            QYOList.push_back(g);
    TestTbmLocalPos();
}

// Tiled rasters are counted where they open; the count of those with a local shift goes out.
void TMainPom::TestTbmLocalPos() {
    MessageBus().Post(MessageBus().MainWindow(), GDM_TBMPOS, PocTbmPos);
}

void TMainPom::SetIsWmsFeatureInfoX() {
    TFCmdLst* table = CmdLstPtr();
    if (table && GDB)
        if (TCmdAction* a = table->Fn(TCmd::fnWmsInfo))
            a->SetEnabled(GDB->TestIsPossible(1));
}

} // namespace tarvo
