/*
 * Mirrors the command table into QActions: the constructor walks five action lists, makes a
 * QAction for each entry and records the pair in FActions. A triggered QAction executes its plain
 * action, and a change in a plain action comes back to Sync through the list's OnChange. Sync
 * copies state one way, from the plain action to Qt. The lists' callbacks capture this object, so
 * the table has to outlive it.
 */
#include "shell/app/UActLst_Qt.h"

#include "foundation/qt/QtForms.h" // TQtPlacementTarget
#include "shell/UActLst.h"
#include "shell/app/MpMain.h"

#include <QAction>
#include <QActionGroup>
#include <QKeySequence>
#include <QSignalBlocker>

namespace tarvo {

TCmdQActions::TCmdQActions(TFCmdLst& table, QObject* parent)
    : QObject(parent), FTable(table), FSnapGroup(new QActionGroup(this)), FLpisGroup(new QActionGroup(this)) {
    FSnapGroup->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    FLpisGroup->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    AddList(table.ActionList1, nullptr);
    AddList(table.ActionUchyt, FSnapGroup);
    AddList(table.ActionListOkna, nullptr);
    AddList(table.ActionListFix, nullptr);
    AddList(table.ActionLpis, FLpisGroup);
}

// Without this a later change in the table would call Sync on a destroyed object.
TCmdQActions::~TCmdQActions() {
    for (TCmdActionList* list : {&FTable.ActionList1, &FTable.ActionUchyt, &FTable.ActionListOkna,
                                 &FTable.ActionListFix, &FTable.ActionLpis})
        list->OnChange = nullptr;
}

void TCmdQActions::AddList(TCmdActionList& list, QActionGroup* group) {
    for (size_t i = 0; i < list.Count(); ++i) {
        TCmdAction& a = list[i];
        auto* q = new QAction(QString::fromStdString(a.Caption), this);
        q->setObjectName(QString::fromStdString(a.Name()));
        q->setData(a.Tag());
        q->setToolTip(QString::fromStdString(a.Hint));
        q->setStatusTip(QString::fromStdString(a.Hint));
        QList<QKeySequence> keys;
        for (const std::string& k : a.ShortCuts)
            keys.append(QKeySequence::fromString(QString::fromStdString(k), QKeySequence::PortableText));
        q->setShortcuts(keys);
        // Actions of the snap list all join their group, whatever their GroupIndex. An LPIS action
        // with GroupIndex 0 stays outside, so checking it leaves the radio choice alone.
        if (group && (group == FSnapGroup || a.GroupIndex > 0))
            group->addAction(q);
        FActions[&a] = q;
        // Qt toggles a checkable action before it triggers; the plain action decides, then Qt follows.
        connect(q, &QAction::triggered, this, [this, &a] {
            a.Execute();
            Sync(a);
        });
        Sync(a);
    }
    list.OnChange = [this](TCmdAction& a) { Sync(a); };
}

void TCmdQActions::Sync(const TCmdAction& a) {
    QAction* q = Action(a);
    if (!q)
        return;
    const QSignalBlocker block(q);
    // Checkable is set before checked, because Qt shows no check mark on an action that is not
    // checkable. A group member stays checkable even while it is unchecked.
    q->setCheckable(a.AutoCheck || a.Checked() || q->actionGroup());
    q->setChecked(a.Checked());
    // An enabled action whose Built() is false is still greyed out.
    q->setEnabled(a.Enabled() && a.Built());
    q->setVisible(a.Visible());
    q->setText(QString::fromStdString(a.Caption));
}

QAction* TCmdQActions::Action(const TCmdAction& a) const {
    const auto it = FActions.find(&a);
    return it == FActions.end() ? nullptr : it->second;
}

QAction* TCmdQActions::Fn(TCmd c) const {
    const TCmdAction* a = FTable.Fn(c);
    return a ? Action(*a) : nullptr;
}

// The cast gives null both without a main form and when that form is not a TMainForm.
QAction* MainCmdAction(TCmd c) {
    auto* main = dynamic_cast<TMainForm*>(TQtPlacementTarget::MainForm());
    return main ? main->Actions().Fn(c) : nullptr;
}

} // namespace tarvo
