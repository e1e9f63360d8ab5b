// The selection controls of the DGN copy and search tools: the level grid "Vrstvy", "Výběr dle" and
// the colour, style and weight conditions of "Vlastnosti".
#pragma once

#include "dgn/tools/ToolSel.h"

#include <QWidget>

class QCheckBox;
class QGroupBox;
class QSpinBox;

namespace tarvo {

class TDgnLvlGridW;
class TDgnObj;

class TDgnToolSelW : public QWidget {
public:
    explicit TDgnToolSelW(QWidget* Parent = nullptr);
    // The levels 1 to 63 that hold elements selected.
    void SetDgn(const TDgnObj& Dgn);
    TDgnToolVyber Volba() const;

    TDgnLvlGridW* LstB = nullptr;
    QGroupBox* GbVrstvy = nullptr;
    QGroupBox* GbVlastnosti = nullptr;
    QCheckBox* CbVrstvy = nullptr;
    QCheckBox* CbVlastnosti = nullptr;
    QCheckBox* CbBarva = nullptr;
    QCheckBox* CbStyl = nullptr;
    QCheckBox* CbSila = nullptr;
    QSpinBox* EdBarva = nullptr;
    QSpinBox* EdStyl = nullptr;
    QSpinBox* EdSila = nullptr;

private:
    void Ukaz();
};

// A colour index 0 to 254 over the colour table, as the DGN tools' colour fields are.
QSpinBox* DgnBarva(QWidget* Parent, int Index, const char* Hint);

} // namespace tarvo
