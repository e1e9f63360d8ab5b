// The S-JTSK sheet grid (1:50 000 to 1:500) and the grid crosses (1:5 000 to 1:500) of one map window
// switched on and off, with whether each is printed and offered for snapping (the view's VFlag1 bits).
#pragma once

#include <QDialog>

class QButtonGroup;
class QCheckBox;

namespace tarvo {

class TMapWinKlad;

class TFMalJTSK : public QDialog {
public:
    explicit TFMalJTSK(TMapWinKlad& Own);

    // Both groups from the map window's grid, crosses and flags.
    void Obnov();

    QButtonGroup *RgrJtskKlad = nullptr, *RgKrizky = nullptr;
    QCheckBox *CbKladNajizdet = nullptr, *CbKladTisk = nullptr, *CbKrizNajizdet = nullptr,
              *CbKrizTisk = nullptr;

    // The map window; none once it went (the window then closes).
    TMapWinKlad* own;

private:
    void Flag(uint16_t bit, bool on);
};

// The window over the map window, modal; nothing while one is open.
void OtevriMalJTSK(TMapWinKlad& Own);
// The open window closed when the map window is its owner.
void ZavriMalJTSK(TMapWinKlad& Own);

} // namespace tarvo
