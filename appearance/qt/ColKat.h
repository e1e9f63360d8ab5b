// "Barvy vrstev": a level table painted over the grid of its 127 levels with a colour of the 16 (and in
// the fill kind a pattern of the 12), read from and written to the level-colour files, and restored to
// its state at opening. TfColKat shows the 16 colours as they are and switches the black background of
// the windows; TFColFil (SetCoFiU) shows them through the colour mappings.
#pragma once

#include "appearance/ColKat.h"

#include <QDialog>

#include <functional>
#include <vector>

class QAction;
class QHBoxLayout;
class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;

namespace tarvo {

// A grid of cells in rows from the top left: each painted by the owner, presses, moves and releases over
// cells told to it, the arrow keys moving the current cell.
class TKatGrid : public QWidget {
public:
    TKatGrid(int32_t cols, int32_t rows, int32_t cellW, int32_t cellH, QWidget* parent);
    int32_t CellAt(const QPoint& p) const;
    QRect CellRect(int32_t cell) const;
    int32_t Current() const { return FCur; }
    // Moves the current cell and tells OnSelect.
    void SetCurrent(int32_t cell);

    std::function<void(QPainter&, int32_t cell, const QRect&)> OnPaint;
    std::function<void(int32_t cell)> OnSelect;
    std::function<void(int32_t cell)> OnPress;
    std::function<void(int32_t cell, bool left)> OnMove;
    std::function<void()> OnRelease;

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    int32_t FCols, FRows, FCellW, FCellH, FCur = -1;
};

class TColKatBase : public QDialog {
public:
    // Kinds 0 and 1 colour the levels, 4 fills them. The modal result: OK only for a change.
    int32_t BarvyKomplexne(TKatCol& table, int32_t aTyp, const std::string& suffix);

    TColKatStav Stav;
    TKatGrid *vrstvy = nullptr, *Barvy = nullptr, *Vypln = nullptr;
    QLabel *ActBarva = nullptr, *ActVypln = nullptr, *LbVzory = nullptr;
    QListWidget* ListKat = nullptr;
    QPushButton *TlaUloz = nullptr, *TlaStorno = nullptr;
    QAction *ActNacist = nullptr, *ActUlozit = nullptr, *ActPopis = nullptr, *ActObnovit = nullptr;

    // The menu's commands.
    void Nacist();
    void Ulozit();
    void PopisVrstev();
    void Obnovit();
    // The active colour or pattern.
    void SetColor(uint8_t c);
    void SetVzor(uint8_t p);

protected:
    explicit TColKatBase(const char* name);
    // The colour a colour number is shown in.
    virtual QColor Barva(uint8_t c) const = 0;
    // The background the window works with.
    virtual bool Cerne() const = 0;
    virtual void SetCerne(bool) {}
    // The window shown for the kind.
    virtual void Aktivuj(bool) {}
    // The captions of the kinds: colours, fills.
    virtual std::pair<const char*, const char*> Titulky() const = 0;
    // What OK gives: the change code (0 nothing).
    virtual int32_t Vysledek();
    void Prekresli();
    void done(int r) override;

    int32_t typ = 0;
    TKatCol* FOrig = nullptr;
    std::vector<QWidget*> FVyplnPrvky; // shown in the fill kind only
    QHBoxLayout* FTlacitka = nullptr;
    bool OldCerneOkno = false;

private:
    void PaintLevel(QPainter& p, int32_t cell, const QRect& r);
};

class TfColKat : public TColKatBase {
public:
    TfColKat();
    QCheckBox* CkCerneOkno = nullptr;

protected:
    QColor Barva(uint8_t c) const override;
    bool Cerne() const override;
    void SetCerne(bool black) override;
    std::pair<const char*, const char*> Titulky() const override {
        return {"Nastavení barev pro vrstvy ", "Nastavení vyplňování ploch "};
    }
    void Aktivuj(bool fill) override;
    int32_t Vysledek() override;
};

// Posted to the main window after a change: wParam 1 the table, 2 the background, 3 both; lParam the table.
constexpr uint32_t GDM_KATCOLCHANGED = 1334;

// The level colours of a table edited; true when OK changed something.
bool BarvyVrstev(TKatCol& table, const std::string& suffix = {});

} // namespace tarvo
