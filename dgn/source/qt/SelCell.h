// The cell picker: one window in the program at a time, made on first use by whichever window needs
// it, which names the library to show (LibName) and reads it back (CelLib). It frees itself when
// closed.
#pragma once

#include <QDialog>

#include <memory>
#include <optional>
#include <string>

namespace tarvo {

class TDgnCells;
class TFrSelCel0;
class TGDSCell;

class TFSelCell : public QDialog {
public:
    explicit TFSelCell(QWidget* Parent = nullptr);
    ~TFSelCell() override;

    // The library's file name; empty without one.
    std::string LibName() const;
    // Another library than the one shown (letter case aside) is opened and listed; a file that is not
    // a cell library raises the library's error and leaves the picker without one.
    void SetLibName(const std::string& Value);
    // The library shown, none without one.
    TDgnCells* CelLib() const;

    TFrSelCel0* FrSCB = nullptr;
    std::unique_ptr<TGDSCell> GdsB;

protected:
    void closeEvent(QCloseEvent* Event) override;

private:
    void FreeSource();
};

// The picker while it exists.
TFSelCell* SelCellWindow();
// The picker, made with the owner on first use.
TFSelCell& SelCellWindow(QWidget* Owner);
// The picker shown on the library when its file exists; a file that is not a library is told.
void ShowCellLibrary(QWidget* Owner, const std::string& lib);
// An open picker reloaded on the library when its file exists; a file that is not a library is told. The
// picker when it took the library, else none.
TFSelCell* ReloadCellLibrary(const std::string& lib);
// The open dialog's filter (as "text|mask|…") and default extension of a cell library.
struct TCellLibraryFilter {
    std::string Filter = "Knihovna buněk (*. CEL)|*.cel|*.*|*.*";
    std::string DefaultExt = "CEL";
};

// The cell library chosen in the open dialog of the title: an existing file, starting from current or, without
// one, in the folder dir; none when cancelled.
std::optional<std::string> ChooseCellLibrary(const std::string& title, const std::string& current,
                                             const std::string& dir = {}, const TCellLibraryFilter& filter = {});

} // namespace tarvo
