// "Výběr objektů": the wizard that selects elements in the open sources for batch work. It asks which
// sources take part, the conditions for DGN drawings and for the program's own drawings, and how the
// selection goes: one object at a time by clicking, or everything in the drawing or in the fence.
#pragma once

#include "appearance/pickers/LvlGr127.h"
#include "shell/ShellWindows.h"
#include "shell/commands/UActLst_Rows.h" // TCmd
#include "workdrawing/DWorkGds_Windows.h" // TUserSelWindow, TCmdEventWindow

#include <QWidget>

#include <bitset>
#include <cstdint>
#include <functional>
#include <vector>

class QAction;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QListWidget;
class QMenu;
class QPushButton;
class QSpinBox;
class QStackedWidget;
class QToolButton;
class QTreeWidget;

namespace tarvo {

class TGDSource;
class TSelDefParam;

// The DGN level grid: 8 × 8 cells for the levels 1 to 63 (the last cell empty), a set level black. A press
// (or the space key on the selected cell) sets a clear cell's level or clears a set one, and the move with
// the button down does the same to every cell it passes, or with Shift held at the press to the whole
// rectangle from the first cell. The pop-up sets or clears all levels.
class TDgnLvlGrid : public QWidget {
public:
    explicit TDgnLvlGrid(QWidget* parent);
    TDgnLvlGrid(const TDgnLvlGrid&) = delete;
    TDgnLvlGrid& operator=(const TDgnLvlGrid&) = delete;
    ~TDgnLvlGrid() override;
    // Bit L - 1 for level L.
    const std::bitset<64>& Levels() const { return FLevels; }
    void SetLevels(const std::bitset<64>& levels);
    // The cell under a point of the widget, -1 outside the levels.
    int CellAt(const QPoint& p) const;
    QRect CellRect(int cell) const;
    // The selected cell, moved by the arrow keys and set by a press.
    int Current() const { return FCur; }
    void SetCurrent(int cell);

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;

private:
    void Begin(int cell, bool rect);
    void Apply(int cell);
    std::bitset<64> FLevels;
    std::bitset<64> FAtPress; // the levels as the press found them
    int FFirst = -1;          // the pressed cell; -1 with no press
    int FCur = 0;
    bool FSet = false, FRect = false;
};

// The level grid of own drawings: levels 0 to 127, a set level black. A left press, or the space key on
// the selected cell, sets a clear level or clears a set one; the pop-up sets or clears all levels.
class TOwnLvlGrid : public TLvlGrid127 {
public:
    explicit TOwnLvlGrid(QWidget* parent);
    // Bit L for level L.
    const std::bitset<128>& Levels() const { return FLevels; }
    void SetLevels(const std::bitset<128>& levels);

protected:
    void PaintCell(QPainter& p, int32_t cell, bool selected) override;
    void mousePressEvent(QMouseEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;

private:
    void Toggle(int32_t cell);
    std::bitset<128> FLevels;
};

class TFUserSel : public QWidget, public TShellWindow, public TUserSelWindow, public TCmdEventWindow {
public:
    // The wizard's pages, in their order.
    enum TPage : int { pgZdroje, pgPodmDgn, pgPodmOwn, pgCoHledat };
    // The kinds of the checked sources (TypHl).
    static constexpr int32_t hlDgn = 1, hlOwn = 2, hlShp = 4;

    TFUserSel();
    ~TFUserSel() override;

    void Show() override;
    void Hide() override;
    bool Showing() const override { return isVisible(); }
    platform::TReceiverId Receiver() const override { return FReceiver; }

    void SetExtGds(TGdsPoly* drawing) override;
    void SetBroker(TGDBroker* broker) override { Bro = broker; }
    void BtnNextClick() override;
    // The single pick: the nearest object found, when its source is checked.
    void CmdEvent(TEventRec& e) override { VybObj(e); }
    void VybObj(const TEventRec& e);

    // "< &Zpět" and "&Pokračuj >".
    void Zpet();
    void Pokracuj();
    // The select button: everything in the fence, or in the whole drawing without one.
    void VyberVse();
    int32_t TypHl() const { return FTypHl; }
    int Page() const;
    // The two condition records filled from the pages.
    void FillSelDef(TSelDefParam& defD, TSelDefParam& defM) const;

    QStackedWidget* Pages = nullptr;
    QPushButton *BtnZpet = nullptr, *BtnDalsi = nullptr, *BtnVyber = nullptr;
    QListWidget* LbZdroje = nullptr;
    QCheckBox *CbDgnVrstvy = nullptr, *CbDgnVlast = nullptr, *CbDgnTyp = nullptr;
    // " Vlastnosti ": colour, style and weight, each taken when checked.
    QGroupBox* GbDgnVlast = nullptr;
    QCheckBox *CbBarva = nullptr, *CbStyl = nullptr, *CbSila = nullptr;
    QSpinBox *SeBarva = nullptr, *SeStyl = nullptr, *SeSila = nullptr;
    QListWidget* LbDgnTyp = nullptr;
    TDgnLvlGrid* GridDgnLvl = nullptr;
    QCheckBox *CbVrstvy = nullptr, *CbTyp = nullptr, *CbVlast = nullptr;
    TOwnLvlGrid* GridLvl = nullptr; // the levels taken with "&Vrstvy"
    QListWidget* LbTyp = nullptr;
    QTreeWidget* TvFea = nullptr;     // the feature tree, in the type list's place when by features
    QButtonGroup* RgVfk = nullptr;    // "Element z VFK": all, only, none, only those marked for deletion
    QComboBox* CbTypVyber = nullptr;  // "Pro  vše,oknem,ohradou": this page's conditions, or what the view shows
    QToolButton* BtnMetoda = nullptr; // the area commands; the last chosen is the button's own
    QAction* FMetoda = nullptr;
    QCheckBox *CbJeden = nullptr, *CbOhrada = nullptr, *CbVybBody = nullptr;
    QComboBox* CbRezim = nullptr;
    QPushButton* BtnFunkce = nullptr; // the functions on the selection of an own drawing
    QAction* ActProchazet = nullptr;  // "Procházet vybrané"
    QMenu* MnKultury = nullptr;       // the land-use symbols of the drawing's catalogue

protected:
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;

private:
    void HandleMessage(platform::TMessage& m);
    void FillSources();
    void FillFeatures();
    // "Vl&astností" of own drawings excludes levels and types and shows the feature tree.
    void ByFeatures(bool on);
    // An item of the command table's command in the menu; it runs the command.
    QAction* TableAction(QMenu& menu, TCmd c);
    void BuildMetoda(QWidget* parent);
    // The area command that the button runs.
    void SetMetoda(TCmd c);
    // A command of the table is offered while the table carries it out and has it enabled.
    void EnableTableActions();
    void NoteListPoints();
    void RecountTypHl();
    void NoteFence();
    void RelabelVyber();
    void Refresh();
    void BuildFunkce();
    void FillKultury();
    // A function on the window's drawing, which stays over its questions; the caption refreshed after.
    void NaVykrese(const std::function<void(TGdsPoly&)>& fn);
    // The selection into the element list, which then shows it instead of this window.
    void ProchazetVybrane();
    // "Parcelní čísla do CSV" or "Texty do CSV" into a file the user names.
    void ExportCsv(bool parcels);
    TGDSource* CheckedSource(const TGDSource* source) const;

    // The drawing and the sources by their handles: one freed while the window stands resolves to none.
    TGdsPoly* ExtGds() const;
    TGDSource* Source(int row) const;

    TGDBroker* Bro = nullptr;
    uint32_t FExtGds = 0;
    std::vector<uint32_t> FSources; // by the rows of the source list
    int32_t FTypHl = 0;
    int32_t OknoTyp = 0; // 0 no fence, 1 polygon fence, 2 window fence
    platform::TReceiverId FReceiver = 0;
    std::vector<QAction*> FTableActions; // of the command table's commands
};

// "Vybrán 1 objekt", "Vybrány %d objekty" or "Vybráno %d objektů".
std::string UserSelCaption(int32_t count);

// The lines of the drawing's selected parcel centroids with a numeric number, "%d;%d;%d;%s;%s;%s;%s" (area,
// numbering kind, number, then sub-number, part, group and area of origin, empty for 0); count the lines.
std::string ParcelsCsv(TGdsPoly& g, int32_t& count);
// The lines of the drawing's selected texts, check measurements, centroids and point labels, "%d;%s;%s;"
// (type, "Y;X;angle", the text, quoted when it holds ";"); empty texts are left out.
std::string TextsCsv(TGdsPoly& g, int32_t& count);

void BindUserSelWindow();

} // namespace tarvo
