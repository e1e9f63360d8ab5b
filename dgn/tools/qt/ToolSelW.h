// The selection controls of the DGN copy and search tools: the level grid "Vrstvy", "Výběr dle" and
// the colour, style and weight conditions of "Vlastnosti".
#pragma once

#include "dgn/tools/ToolSel.h"
#include "foundation/DSysUtil_Palette.h" // TColorTable256

#include <QWidget>

class QCheckBox;
class QGroupBox;
class QSpinBox;

namespace tarvo {

class TColButton;
class TDgnBarva;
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
    TDgnBarva* EdBarva = nullptr;
    QSpinBox* EdStyl = nullptr;
    QSpinBox* EdSila = nullptr;

private:
    void Ukaz();
};

// A DGN colour 0 to 254: its value box and a colour button over the drawing's colour table (the
// program's until a drawing is given), each following the other.
class TDgnBarva : public QWidget {
public:
    TDgnBarva(QWidget* Parent, int Index, const char* Hint);
    int value() const;
    void setValue(int Index);
    void SetColPtr(const TColorTable256* Table);

    QSpinBox* Box = nullptr;
    TColButton* Btn = nullptr;
};

} // namespace tarvo
