// "Kolize bodu": the modal window that saving a point opens on a collision. It shows the new and the
// old point side by side (list, record index, the point and its note) and returns the user's choice
// with the record to save: for a point whose number exists, which side or their average is kept; for a
// point near an existing one, what becomes of the existing point.
#pragma once

#include "pointlists/SezXYZ0.h" // TDSezRec_2

#include <QDialog>

#include <cstdint>
#include <string>

class QPushButton;

namespace tarvo {

class TXyzObj0;

class TFSezKolize : public QDialog {
public:
    // A number collision when both points carry one number, else a near point.
    TFSezKolize(TXyzObj0& List, const TDSezRec_2& N, const TDSezRec_2& S, int32_t SIndex,
                const std::string& OldNote, const std::string& NewNote, QWidget* Owner = nullptr);

    // The modal result (2 for Storno, Escape and the close box) and the record to save with it.
    int32_t Vysledek() const { return FVysledek; }
    const TDSezRec_2& Zaznam() const { return FZaznam; }
    // The button of a result, none when the window does not offer it.
    QPushButton* Tlacitko(int32_t Vysledek) const;

    void done(int r) override;

private:
    void Volba(QPushButton* b, int32_t Vysledek);

    TDSezRec_2 FN, FS;
    TDSezRec_2 FZaznam;
    int32_t FVysledek = 2;
};

// The dialog as saving a point calls it: modal over the main window; the result, and the record to save
// unless cancelled.
int32_t SezKolizeDialog(TXyzObj0& List, const TDSezRec_2& N, const TDSezRec_2& S, int32_t SIndex,
                        const std::string& OldNote, const std::string& NewNote, TDSezRec_2& Result);

} // namespace tarvo
