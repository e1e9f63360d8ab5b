// The command table's actions as Qt actions: one shared QAction per action, which menus and toolbars
// of every window link to. The plain action stays the truth; every trigger runs through its filter.
#pragma once

#include "shell/commands/UActLst_Rows.h"

#include <QObject>

#include <map>

class QAction;
class QActionGroup;

namespace tarvo {

class TCmdAction;
class TCmdActionList;
class TFCmdLst;

class TCmdQActions : public QObject {
public:
    explicit TCmdQActions(TFCmdLst& table, QObject* parent = nullptr);
    ~TCmdQActions() override;

    QAction* Action(const TCmdAction& a) const;
    QAction* Fn(TCmd c) const;
    // The snap modes and the LPIS radio group 1 are exclusive groups (none checked is allowed).
    QActionGroup* SnapGroup() const { return FSnapGroup; }
    QActionGroup* LpisGroup() const { return FLpisGroup; }

private:
    void AddList(TCmdActionList& list, QActionGroup* group);
    void Sync(const TCmdAction& a);

    TFCmdLst& FTable;
    QActionGroup* FSnapGroup;
    QActionGroup* FLpisGroup;
    std::map<const TCmdAction*, QAction*> FActions;
};

// The main window's shared action of the command, which a tool window's toolbar shows; none without a main
// window.
QAction* MainCmdAction(TCmd c);

} // namespace tarvo
