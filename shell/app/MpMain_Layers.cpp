// The layer switches F9, F10 and F12 of the menu bar: each button is bound to one drawing source by
// its register number (Tag, -1 none) and shows or hides it in the active view.
#include "display/DGBroker.h"
#include "display/DGBroker_View.h"
#include "shell/DMainPom.h"
#include "shell/ShellContext.h"
#include "shell/UActLst.h"
#include "shell/app/MpMain.h"

#include <QLabel>
#include <QToolButton>

namespace tarvo {

namespace {
constexpr const char* Unbound = "Nepřiřazeno (Myš pravé tlačítko) ";
}

// A button whose source the active view does not show is unbound: red, without a label.
void TMainForm::RefreshLayerSwitches(const std::string& name) {
    const TMainPom* pom = MainPomPtr();
    TGDView* v = pom && pom->GDB ? pom->GDB->GDVA() : nullptr;
    const std::pair<QToolButton*, QLabel*> switches[] = {{Sb_F9, Lab_F9}, {Sb_F10, Lab_F10}, {Sb_F12, Lab_F12}};
    const TCmd fns[] = {TCmd::fn_F9, TCmd::fn_F10, TCmd::fn_F12};
    for (size_t i = 0; i < 3; ++i) {
        auto [button, label] = switches[i];
        int32_t id = button->property("Tag").toInt();
        const int32_t visible = v && id >= 0 ? v->DS_GetVisible(id) : -1;
        if (visible < 0)
            id = -1;
        button->setProperty("Tag", id);
        QPalette pal = button->palette();
        pal.setColor(QPalette::ButtonText, id < 0 ? Qt::red : Qt::black);
        button->setPalette(pal);
        if (id < 0) {
            button->setToolTip(QString::fromUtf8(Unbound));
            label->clear();
            continue;
        }
        label->setText(QString::fromStdString(name));
        if (TFCmdLst* table = CmdLstPtr())
            table->Fn(fns[i])->SetChecked(visible == 1);
    }
}

} // namespace tarvo
