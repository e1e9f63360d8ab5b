// The main window's protocol pane: the running text log that every subsystem writes into through the
// helper's protocol services. TProtokolText holds the rules (posting lines, blocks, the menu state,
// saving, find and replace) over a text document; TFProtokol is the docked pane that shows it.
#pragma once

#include "jobs/EdSearch.h"

#include <QDockWidget>
#include <QTextCursor>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class QMenu;
class QPlainTextEdit;
class QTextDocument;

namespace tarvo {

class TMainPom;
class TShellDialogs;

// Which items of the protocol's popup menu are enabled.
struct TProtMenuState {
    bool Ulozit = false, Vymazat = false, Vlozit = false, OznacVse = false, Hledat = false, Nahradit = false,
         HledatDalsi = false;
};

class TProtokolText {
public:
    // PrnBuf and Prn_Start are the helper's (the line being assembled, the line where a block began).
    TProtokolText(QTextDocument& doc, std::string& prnBuf, int32_t& prnStart);

    // The caret: the text's own cursor unless a view binds its editor's.
    std::function<QTextCursor()> GetCaret;
    std::function<void(const QTextCursor&)> SetCaret;
    // After every change that can change the menu state.
    std::function<void()> OnMenuState;
    // The read-only state changed.
    std::function<void(bool readOnly)> OnReadOnly;

    QTextDocument& Doc() const { return FDoc; }
    // An empty text holds no line (the editor cannot tell one empty line from none).
    int32_t LineCount() const;
    std::string Line(int32_t index) const; // from 0
    int32_t CaretLine() const;             // from 1
    int32_t CaretCol() const;              // from 1

    void AddPrn(bool crlf, const std::string& text);
    void PrnPost();
    void PrnStart(const std::string& title);
    void PrnEnd();
    void PrnCancel();
    void PrnLastDel();
    // Text appended to a line (from 0; negative: the last one).
    void AddToLine(int32_t index, const std::string& text);
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool value);
    void BeginUpdate() { ++FUpdateCount; }
    void EndUpdate();
    bool Updating() const { return FUpdateCount > 0; }
    // Empties the pane, the pending line and the open block.
    void Clear();

    TProtMenuState MenuState() const;
    // "Řádek:%d/%d Sloupec:%d" of the caret.
    std::string CaretReadout() const;

    // Asks for a file until one is written or the dialog is cancelled; true when a file was written.
    bool Uloz(TShellDialogs& dialogs, std::string& prnName);
    void Hledat(TShellDialogs& dialogs);
    void HledatDalsi(TShellDialogs& dialogs);
    void Nahradit(TShellDialogs& dialogs);

    std::string FFindStr;
    std::string FReplaceStr;
    TSynSearchOptions SearchOptions = 0;

private:
    QTextCursor Caret() const;
    void PutCaret(const QTextCursor& c);
    void CaretToEnd();
    void MenuChanged();
    // The proposal of the find and replace dialogs: a selection of two characters or more, else the
    // word at the caret.
    std::string SearchProposal() const;
    // Runs the search with FFindStr, FReplaceStr and SearchOptions; false when nothing was found.
    bool Search(TShellDialogs& dialogs);

    QTextDocument& FDoc;
    std::string& FPrnBuf;
    int32_t& FPrn_Start;
    QTextCursor FCaret;
    bool FReadOnly = false;
    int32_t FUpdateCount = 0;
};

// The docked pane "Protokol": bottom dock only, floating above the forms, never closed.
class TFProtokol : public QDockWidget {
public:
    TFProtokol(QWidget* mainForm, std::string& prnBuf, int32_t& prnStart);
    ~TFProtokol() override;

    QPlainTextEdit* PrnEdit() const { return FPrnEdit; }
    TProtokolText& Text() const { return *FText; }
    QMenu* PopupProt() const { return FPopupProt; }
    // The colour of the separator between the map area and the docked pane (red while read-only).
    QColor SplitterColor() const;

    // Binds the helper's protocol callbacks to the pane; Unbind clears them.
    void Bind(TMainPom& pom);
    static void Unbind(TMainPom& pom);

    // Pane sizes in pixels: the client height while docked, the size while floating (the main window keeps
    // them in its settings), the height last chosen with the separator.
    void BindSizes(int32_t& fixH, int32_t& floatH, int32_t& floatW);
    int32_t* FProtokolFixH = &FOwnSizes[0];
    int32_t* FProtokolFloatH = &FOwnSizes[1];
    int32_t* FProtokolFloatW = &FOwnSizes[2];
    int32_t FProtokolHeight = 120;
    int32_t Tag = 0; // 1 while the dock state changes

    // "Vymazat" and a written "Uložit" post this to the main window.
    void ClearProtocol();
    // Shows the caret readout in the status line.
    std::function<void(const std::string&)> OnCaretText;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void BuildPopup();
    void DockChanged(bool floating);
    void UpdateMenu();

    QPlainTextEdit* FPrnEdit;
    std::unique_ptr<TProtokolText> FText;
    QMenu* FPopupProt;
    int32_t FOwnSizes[3] = {120, 120, 600};
    QAction* FUlozit = nullptr;
    QAction* FVymazat = nullptr;
    QAction* FVlozit = nullptr;
    QAction* FOznacVse = nullptr;
    QAction* FHledat = nullptr;
    QAction* FHledatDalsi = nullptr;
    QAction* FNahradit = nullptr;
};

// Message 4024: clears the protocol.
constexpr uint32_t GDM_PRNCLEAR = 4024;
// Message 1366: wParam 1 ends the line; lParam the text (const std::string*).
constexpr uint32_t GDM_ADDPRN = 1366;

} // namespace tarvo
