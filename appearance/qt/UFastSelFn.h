// "Rychlý výběr kreslení ": a short list of drawing functions (a command with the feature it draws) of the
// work drawing; a click starts the entry's command with its feature, the entry of the running command is
// marked, and a running command not in the list can be added. The list is kept in a ".krl" file.
#pragma once

#include "foundation/DSysUtil_Types.h" // TShortString
#include "shell/ShellWindows.h"
#include "workdrawing/DWorkGds_Windows.h" // TGdsBoundWindow, TFastFnWindow

#include <QWidget>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class QAction;
class QLabel;
class QListWidget;
class QToolBar;

namespace tarvo {

class TAbstractRepos;

// The store keeps a list class of the same name for the project functions: this one lives apart.
namespace ufastselfn {

struct TSelFastFnRec {
    uint16_t C_Fn = 0; // 62 line, 67 text, 85 symbol, 94 centroid
    uint16_t IDF = 0;
    bool act = false; // the entry of the running command
    TShortString<19> Name;
    TShortString<79> Hint;
};

// The commands an entry can have.
bool IsFastFnCmd(uint16_t cmd);

// The entries, unique by command and feature, in the user's order.
class TSelFastFnObj {
public:
    // The drawing's store whose catalogue names the features; none leaves the list unable to add.
    void SetRepos(TAbstractRepos* r) { FObj = r; }
    void Clear();
    // An entry of the command for the catalogue's feature of that name (UTF-8), unless the list has it; the
    // store's current feature stays. True when added.
    bool PridejFn(uint16_t cmd, std::string_view name);
    const TSelFastFnRec* GetItem(int32_t index) const;
    TSelFastFnRec* GetItem(int32_t index);
    int32_t Count() const { return int32_t(FItems.size()); }
    void ProhodFn(int32_t a, int32_t b);
    void VyradFn(int32_t index);
    // The index of the entry equal by command and feature, -1 none.
    int32_t Find(const TSelFastFnRec& x) const;
    static int32_t CompFn(const TSelFastFnRec& a, const TSelFastFnRec& b);

    // Without a name the list goes to "Default.krl" in the settings folder; "?" asks for one. False when
    // nothing was written.
    bool SaveToKrl();
    // A modified list is saved first; then the list of the file (empty when there is none) under its name.
    void LoadFromKrl(const std::string& fileName);

    const std::string& FileName() const { return FName; }
    void SetFileName(const std::string& name) { FName = name; }
    bool Modified() const { return FModify; }
    bool JeGotoFn = false; // a start is in progress

private:
    std::vector<TSelFastFnRec> FItems;
    TAbstractRepos* FObj = nullptr;
    std::string FName; // empty: not named yet; "?": asked when saved
    bool FModify = false;
};

} // namespace ufastselfn

class TFSelFastFn : public QWidget, public TShellWindow, public TGdsBoundWindow, public TFastFnWindow {
public:
    TFSelFastFn();
    ~TFSelFastFn() override;

    void Show() override;
    void Hide() override;
    bool Showing() const override { return isVisible(); }
    // Closed, the window ends drawing by a sample and its command's check goes.
    void Close() override;
    platform::TReceiverId Receiver() const override { return FReceiver; }

    void SetGDS(TGdsPoly* drawing) override;
    void ReleaseGds(TGdsPoly* drawing) override;
    // Marks the entry of the running command (0 none) and tells whether it can be added.
    void NastavActFn(int32_t cmd) override;
    // Starts the entry's command with its feature: a running other command ends first.
    void SpustFn(int32_t index);

    // The edit actions.
    void PridejActFn();
    void Posun(int32_t delta);
    void Vyrad();
    void ZalozNovy();
    void Otevri();
    // The status line offers adding: a click opens the edit panel.
    void StatusClicked();

    ufastselfn::TSelFastFnObj wfn;
    int32_t ActRow = -1;
    bool ValidCmd = false;
    ufastselfn::TSelFastFnRec ActFn;
    QListWidget* Grid = nullptr;
    QLabel* StatusBar1 = nullptr;
    QToolBar* ToolBar1 = nullptr;
    QWidget* PanEdit = nullptr;
    QAction *ActOtevrit = nullptr, *ActNovy = nullptr, *ActNastav = nullptr, *ActNahoru = nullptr,
            *ActDolu = nullptr, *ActVyradit = nullptr, *ActPridat = nullptr, *ActDleElem = nullptr;

protected:
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void HandleMessage(platform::TMessage& m);
    void FillGrid();
    void Povol();
    void StartingList();
    void PisCaption();
    TAbstractRepos* Repos() const;

    TGdsPoly* FGds = nullptr;
    platform::TReceiverId FReceiver = 0;
    std::string FOpenDir;
    bool FOffersAdding = false;
};

} // namespace tarvo
