// "Barvy vrstev" over the colour mappings: each of the 16 colours shown through its mapping into the
// program's colour table (the fill mapping in the fill kind, the drawing mapping otherwise), the mapping
// changed, reset, written to and read from ".COM" files at once, also when the window is cancelled.
#pragma once

#include "appearance/qt/ColKat.h"

class QMenu;

namespace tarvo {

class TColButton;

class TFColFil : public TColKatBase {
public:
    TFColFil();
    bool CerneOkno = true; // the caller's background

    // The mapping the window works with.
    TMapovani& Mapovani() const;
    // The palette's pop-up items.
    void NastavBarvu();
    void ZrusMapovani();
    void UlozMapovani();
    void NactiMapovani();

    TColButton* ColBtn = nullptr;
    QMenu* MnMapovani = nullptr;

protected:
    QColor Barva(uint8_t c) const override;
    bool Cerne() const override { return CerneOkno; }
    void SetCerne(bool black) override { CerneOkno = black; }
    std::pair<const char*, const char*> Titulky() const override {
        return {"Barvy vrstev  ", "Vyplňování ploch "};
    }
};

// The fills of a table's levels (kind 4) and its mapped colours (kind 0); true when OK changed the table.
bool BarvyVrstevFil(TKatCol& table, const std::string& suffix, bool black);
bool BarvyVrstevCol(TKatCol& table, const std::string& suffix, bool black);

} // namespace tarvo
