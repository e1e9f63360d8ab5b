// The command table: every menu item and toolbar button that starts a command is one of its actions.
// It owns the command numbers, checks its numbering at creation, enables and locks commands, and turns
// the execution of an action into a message to the main window or the global helper.
#pragma once

#include "platform/Exception.h"
#include "shell/commands/UActLst_Rows.h"

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace tarvo {

class TCmdActionList;
class TEBits;
class TShellWindow;

// One action: a command with its caption, hint, picture, short-cuts and state. Whatever shows the
// action (menus, toolbars) follows its changes through the list's OnChange.
class TCmdAction {
public:
    using THandler = std::function<void(TCmdAction&)>;

    TCmdAction(TCmdActionList& list, int32_t tag, std::string name);

    TCmdActionList& List() const { return FList; }
    int32_t Tag() const { return FTag; }
    const std::string& Name() const { return FName; }

    std::string Category;
    std::string Caption;
    std::string Hint;
    // Key sequences in Qt's portable text ("Ctrl+I", "F6"); the first is the short-cut.
    std::vector<std::string> ShortCuts;
    int32_t HelpContext = 0;
    bool AutoCheck = false;
    int32_t GroupIndex = 0; // checking an action of a group above 0 unchecks the others of the group
    THandler OnExecute;
    THandler OnUpdate;

    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool value);
    // Whether the program carries the command out; menus and toolbars show one it does not as
    // disabled, whatever the enable operations set.
    bool Built() const { return FBuilt; }
    void SetBuilt(bool value);
    bool Visible() const { return FVisible; }
    void SetVisible(bool value);
    bool Checked() const { return FChecked; }
    void SetChecked(bool value);
    int32_t ImageIndex() const { return FImageIndex; }
    void SetImageIndex(int32_t value);

    // A click: nothing while disabled; the automatic check, the list's filter, then the handler
    // unless the filter handled the press. True when the action ran.
    bool Execute();
    void Update();

private:
    void Changed();

    TCmdActionList& FList;
    int32_t FTag;
    std::string FName;
    bool FEnabled = true;
    bool FBuilt = true;
    bool FVisible = true;
    bool FChecked = false;
    int32_t FImageIndex = -1; // -1: no picture, the caption is shown
};

// An action list: its actions in list order and the list-wide execution filter.
class TCmdActionList {
public:
    explicit TCmdActionList(std::string name) : FName(std::move(name)) {}

    const std::string& Name() const { return FName; }
    TCmdAction& Add(int32_t tag, std::string name);
    size_t Count() const { return FActions.size(); }
    TCmdAction& operator[](size_t i) const { return *FActions[i]; }
    // The first action of that name, none when there is none.
    TCmdAction* FindName(const std::string& name) const;
    // The first action with that Tag, none when there is none.
    TCmdAction* FindTag(int32_t tag) const;

    // Runs before an action's handler; true when the press is handled (the handler does not run).
    std::function<bool(TCmdAction&)> OnExecute;
    // Called after any change of an action's state, caption or picture.
    std::function<void(TCmdAction&)> OnChange;

private:
    std::string FName;
    std::vector<std::unique_ptr<TCmdAction>> FActions;
};

// A faulty numbering of the main list ends the program at start; the lines were shown already.
class ECmdLstNumbering : public platform::Exception {
public:
    explicit ECmdLstNumbering(std::vector<std::string> lines);
    const std::vector<std::string>& Lines() const { return FLines; }

private:
    std::vector<std::string> FLines;
};

// The fault lines of a main list, empty when its numbering holds: every Tag from 1 to 290 once,
// 291 at most once, nothing else.
std::vector<std::string> CheckNumbering(const TCmdActionList& list);

class TFCmdLst {
public:
    // The shipped table; a faulty numbering shows its lines and raises ECmdLstNumbering.
    TFCmdLst();
    // A main list of these (name, Tag) pairs instead of the shipped one, for the numbering check.
    explicit TFCmdLst(const std::vector<std::pair<std::string, int32_t>>& mainList);
    ~TFCmdLst();
    TFCmdLst(const TFCmdLst&) = delete;
    TFCmdLst& operator=(const TFCmdLst&) = delete;

    TCmdActionList ActionList1{"ActionList1"};
    TCmdActionList ActionUchyt{"ActionUchyt"};
    TCmdActionList ActionListOkna{"ActionListOkna"};
    TCmdActionList ActionListFix{"ActionListFix"};
    TCmdActionList ActionLpis{"ActionLpis"};

    bool AllFnDisabled = false;
    TCmdAction* LastAction = nullptr;
    TCmdAction* CurrentAction = nullptr;
    uint16_t UserDefSnap = 0;
    uint16_t KladMer = 0;
    TShellWindow* Edit1 = nullptr; // the text editor window, created on first use
    // The program-wide switch that shows WMS feature information.
    bool WmsFeatureInfo = false;

    // The action of command N of the main list; none when no action has that number.
    TCmdAction* Fn(uint16_t n) const;
    TCmdAction* Fn(TCmd c) const { return Fn(CmdNo(c)); }
    TCmdAction* Snap(uint16_t mode) const { return ActionUchyt.FindTag(mode); }
    uint8_t FnLock(uint16_t n) const;

    void StartFn(uint16_t n);
    void ActListUnchecked();
    std::unique_ptr<TEBits> GetEnabledFn() const;
    void SetEnabledFn(const TEBits* bits);
    void SetEnabledFnLock();
    void FnLockDisabled(uint8_t bits);
    void FnLockEnabled(uint8_t bits);
    void SetFnLock(const std::vector<uint16_t>& fns, uint8_t bits);
    void SetFnEnabled(const std::vector<uint16_t>& fns);
    void DisabledAllFn();
    // The update handlers of every action (the framework runs them when the program is idle).
    void UpdateActions();

    // The screen's active-form-change event, so that menus and toolbars refresh; SetEnabledFn calls it.
    std::function<void()> OnActiveFormChange;

private:
    void Build(const std::vector<std::pair<std::string, int32_t>>* mainList);
    void BuildMainList();
    void BuildSideLists();
    void BindHandlers();
    void CheckOwnNumbering() const;
    bool FilterList1(TCmdAction& a);
    bool FilterView(TCmdAction& a);
    // Ends the input under way when the broker waits for one; true when one was ended.
    bool EndPendingInput();

    std::vector<TCmdAction*> FByNumber; // index = command number; none for numbers without an action
    std::vector<uint8_t> FFnLock;       // lock bits, by command number
};

// While a window that holds the command table lives: only the given commands are enabled (with
// KeepKeys also the keys DisabledAllFn keeps); the states before come back at its end, unless the
// command table is gone by then.
class TCmdStateGuard {
public:
    TCmdStateGuard(const std::vector<uint16_t>& Enabled, bool KeepKeys);
    ~TCmdStateGuard();
    TCmdStateGuard(const TCmdStateGuard&) = delete;
    TCmdStateGuard& operator=(const TCmdStateGuard&) = delete;

private:
    std::unique_ptr<TEBits> FOld;
};

} // namespace tarvo
