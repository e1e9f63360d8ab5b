// "Tabulka barev": the colour table of a 4- or 8-bit raster in a 16 x 16 grid, one colour changed in RGB
// or in hue, saturation and lightness, the table loaded from and saved to a colour-table file, and the
// result given back to the caller's palette with "Použít".
#pragma once

#include "platform/Messages.h"
#include "raster/CTab256.h"

#include <QDialog>

#include <array>
#include <functional>
#include <string>

class QAction;
class QGroupBox;
class QLabel;
class QPushButton;
class QScrollBar;
class QSpinBox;

namespace tarvo {

class TCTab256Grid;

class TFcol256 : public QDialog {
public:
    // The table of the palette's NColor colours; RasName gives the file dialogs their start.
    TFcol256(int32_t NColor, std::array<RGBQUAD, 256>& Pal, const std::string& RasName,
             QWidget* Parent = nullptr);
    ~TFcol256() override;

    // A grid cell chosen: its entry becomes the one edited.
    void Vyber(int32_t Row, int32_t Col);
    // The colour in the fields into the chosen entry ("Změnit").
    void Zmenit();
    void Nacist();
    void Ulozit();
    void Obnovit();
    void Zalozit();
    // The table into the caller's palette; the window closes with 1.
    void Pouzit();

    // The fields' colour, red lowest.
    uint32_t Barva() const;
    void SetRgb(int R, int G, int B);
    void SetHsl(int H, int S, int L);

    TCTab256 Tab;
    int32_t iActCol = 0;
    int32_t navrat = 2;
    // Names from the file dialogs (empty: cancelled); tests answer them.
    std::function<std::string(const std::string& Proposed)> ChooseOpen;
    std::function<std::string(const std::string& Proposed)> ChooseSave;
    std::function<void(const std::string&)> Message;

    QAction* ActNacist = nullptr;
    QAction* ActUlozit = nullptr;
    QAction* ActObnovit = nullptr;
    QAction* ActZalozit = nullptr;
    TCTab256Grid* Grid = nullptr;
    QLabel* LabPanel = nullptr;
    QGroupBox* GbBarva = nullptr;
    std::array<QScrollBar*, 6> Bars{}; // R, G, B, H, S, L
    std::array<QSpinBox*, 6> Edits{};
    QPushButton* BtnZmenit = nullptr;
    QPushButton* BtnPouzit = nullptr;
    QPushButton* BtnStorno = nullptr;

protected:
    void done(int r) override;
    bool eventFilter(QObject* Object, QEvent* Event) override;

private:
    void BarChanged(int i, int v);
    void EditChanged(int i, int v);
    void UkazZmenit();
    void UkazPanel();
    void SkryjBarvu();
    void Obnoveno();

    std::array<RGBQUAD, 256>& Pal0;
    std::string FOpenName, FSaveName;
    bool menimRGB = false, menimHSL = false;
    platform::TReceiverId FReceiver = 0;
};

// Shows the editor modally over the palette of NColor colours; true when "Použít" wrote the palette.
bool EditRasPalette(int32_t NColor, std::array<RGBQUAD, 256>& Pal, const std::string& RasName);

} // namespace tarvo
