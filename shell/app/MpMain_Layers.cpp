// The layer switches F9, F10 and F12 of the menu bar: each button is bound to one drawing source by
// its register number (Tag, -1 none) and shows or hides it in the active view.
#include "display/DGBroker.h"
#include "display/DGBroker_View.h"
#include "shell/DMainPom.h"
#include "shell/ShellContext.h"
#include "shell/UActLst.h"
#include "shell/app/MpMain.h"

#include "display/DgData.h"
#include "jobs/LstBroDS.h" // GDM_RASTERCLOSED
#include "platform/Messages.h"

#include <QLabel>
#include <QMenu>
#include <QToolButton>

namespace tarvo {

namespace {
constexpr const char* Unbound = "Nepřiřazeno (Myš pravé tlačítko) ";
constexpr int32_t BoundPicture = 145;
constexpr TCmd SwitchFns[] = {TCmd::fn_F9, TCmd::fn_F10, TCmd::fn_F12};

bool Switchable(const TGDSource& g, const TGDBroker& b) {
    return g.SourceType().find("Edit") == std::string::npos &&
           static_cast<const void*>(&g) != static_cast<const void*>(b.GDSAnim.get());
}
} // namespace

std::array<QToolButton*, 3> TMainForm::LayerSwitches() const {
    return {Sb_F9, Sb_F10, Sb_F12};
}

// The button's popup, built each time it opens: unbound, then every switchable source.
void TMainForm::FillLayerPopup(QToolButton* button, QMenu* menu) {
    menu->clear();
    const int32_t bound = button->property("Tag").toInt();
    auto entry = [&](const std::string& caption, int32_t id) {
        QAction* a = menu->addAction(QString::fromStdString(caption));
        a->setToolTip(a->text());
        a->setData(id);
        a->setCheckable(true);
        a->setChecked(id == bound);
        if (id == bound)
            a->setProperty("ImageIndex", BoundPicture);
        QObject::connect(a, &QAction::triggered, this, [this, button, id] {
            button->setProperty("Tag", id);
            RefreshLayerSwitches(LabOknoWM ? LabOknoWM->text().toStdString() : std::string());
        });
    };
    entry("Nepřiřazeno", -1);
    const TMainPom* pom = MainPomPtr();
    if (!pom || !pom->GDB)
        return;
    for (TGDSource* g : pom->GDB->GDS_L)
        if (Switchable(*g, *pom->GDB))
            entry(g->SourceName(), g->ID_REG());
}

// 1270: the switch's source shown or hidden in the active view by its check; the buttons bound to
// the same source follow.
void TMainForm::LayerSwitched(const TCmdAction* a) {
    const auto buttons = LayerSwitches();
    TFCmdLst& table = CmdLst();
    TGDView* v = MainPom().GDB->GDVA();
    for (size_t i = 0; i < buttons.size(); ++i) {
        if (table.Fn(SwitchFns[i]) != a)
            continue;
        const int32_t id = buttons[i]->property("Tag").toInt();
        if (id < 0 || !v)
            break;
        v->DS_SetVisible(id, a->Checked());
        for (size_t j = 0; j < buttons.size(); ++j)
            if (j != i && buttons[j]->property("Tag").toInt() == id)
                table.Fn(SwitchFns[j])->SetChecked(a->Checked());
        v->Invalidate();
        break;
    }
    platform::MessageBus().Post(FReceiver, GDM_RASTERCLOSED);
}

// A button whose source the active view does not show is unbound: red, without a label.
void TMainForm::RefreshLayerSwitches(const std::string& name) {
    const TMainPom* pom = MainPomPtr();
    TGDView* v = pom && pom->GDB ? pom->GDB->GDVA() : nullptr;
    const std::pair<QToolButton*, QLabel*> switches[] = {{Sb_F9, Lab_F9}, {Sb_F10, Lab_F10}, {Sb_F12, Lab_F12}};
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
            table->Fn(SwitchFns[i])->SetChecked(visible == 1);
    }
}

} // namespace tarvo
