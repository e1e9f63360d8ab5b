// The data editor's options ("Nastavení editoru"): three pages over the editor settings file, applied to
// the editor on OK, written on any close; its timer saves a modified named text on its own.
#pragma once

#include <QColor>
#include <QDialog>
#include <QKeySequence>

#include <functional>
#include <string>
#include <vector>

class QAction;
class QCheckBox;
class QComboBox;
class QFontComboBox;
class QLabel;
class QSpinBox;
class QTimer;
class QTreeWidget;

namespace tarvo {

class TTextEditor;

// A shortcut of one of the editor window's commands; a command without one has an empty key.
struct TEdKeyBinding {
    QAction* Command = nullptr;
    QKeySequence Key;
    bool operator==(const TEdKeyBinding&) const = default;
};
using TEdKeyBindings = std::vector<TEdKeyBinding>;

// The commands' shortcuts as they are now, one binding per shortcut.
TEdKeyBindings KeyBindingsOf(const std::vector<QAction*>& commands);
// Gives each command the shortcuts of its bindings (none when it has none).
void ApplyKeyBindings(const std::vector<QAction*>& commands, const TEdKeyBindings& keys);

// The editor's state that its options share.
struct TEd_SynStatusRec {
    TTextEditor* FEditor = nullptr;
    std::string FileName; // empty for an unnamed text
    int MruOpenMax = 10;
    bool CheckBracket = true;
    QColor FBracketFG = QColor(255, 0, 0);
    QColor FBracketBG = QColor(192, 192, 192);
    // The editor window's commands, whose shortcuts are the key bindings, and their first ones.
    std::vector<QAction*> Commands;
    TEdKeyBindings DefaultKeys;
    // Writes the text to its file as it was read, without a backup copy; false when it could not.
    std::function<bool()> ZapisBezZalohy;
};

class TdlgOption : public QDialog {
public:
    explicit TdlgOption(QWidget* owner);
    ~TdlgOption() override;

    TEd_SynStatusRec* FEdSt = nullptr;

    // The general page.
    QSpinBox* edtUndoCount;
    QCheckBox* chkAutosave;
    QSpinBox* edtSaveSeconds;
    QCheckBox* chkUndoAfterSave;
    QCheckBox* chkBackupFile;
    QCheckBox* chkOverwriteBackup;
    QCheckBox* chkShowCurrentLine;
    QComboBox* cboCurrentLineColor;
    QCheckBox* chkZavorky;
    QLabel* LabBracket;
    QComboBox* cboBracketFG;
    QComboBox* cboBracketBG;
    QSpinBox* edtMRUCount;
    // The editor page.
    QCheckBox *cbAutoIndent, *cbDragDropEditing, *cbDropFiles, *cbHalfPageScroll, *cbScrollPastEol,
        *cbTabsToSpaces, *cbSmartTabs, *cbSpcialChars, *cbShowLineNumbers, *cbGutterVisible;
    QSpinBox* edtSpaces;
    QFontComboBox* cboFontName;
    QSpinBox* edtFontSize;
    QComboBox* cboFontColor;
    QComboBox* cboBackColor;
    QComboBox* cbxGutterSize;
    // The hot-key page and the bindings being edited there.
    QTreeWidget* KeyCmdList;
    TEdKeyBindings edtCode;
    QTimer* TimerAutoSave;

    // The colour chosen in one of the colour boxes.
    static QColor Color(const QComboBox* combo);

    // From the shared state and the editor into the controls (on show).
    void GetCurrentSettings();
    // The bracket switch, its colours and the recent-file limit into the shared state, the rest onto
    // the editor.
    void ApplyCurrentSettings();
    void AssignOptions(TTextEditor& editor);
    void NactiNastaveni();
    void UlozNastaveni();
    void NaplnSeznamKlaves();
    // Opens the key-binding editor over a copy of edtCode; its OK replaces them.
    void btnKeyEditClick();
    void TimerAutoSaveTimer();

protected:
    void showEvent(QShowEvent* e) override;
    void done(int result) override;

private:
    void chkAutosaveClick();
    void ZavisleVolby();
};

} // namespace tarvo
