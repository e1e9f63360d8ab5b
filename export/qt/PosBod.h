// The move-point tool "Posun bodu" (command 150): a point of the work drawing is picked (a point of its
// coordinate list or a vertex of an element) and given a new position, clicked (free or snapped to a vertex)
// or typed with either coordinate locked. The list stores the point and every element vertex at the old
// position follows it.
#pragma once

#include "foundation/SIGLIB.h"  // TDPoint
#include "pointlists/SezXYZ0.h" // TDSezRec_2
#include "tools/DimInput.h"     // TRubberLine
#include "tools/VlozXXX_.h"

class QCheckBox;
class QDoubleSpinBox;
class QLabel;
class QPushButton;

namespace tarvo {

class TFPosBod : public TFVlozXXX_ {
public:
    TFPosBod();
    ~TFPosBod() override;

    void SetGDS(TGdsPoly* Value) override;
    void CmdEvent(TEventRec& e) override { MoveBodem(e); }
    // Every event of command 150; nothing leaves it.
    void MoveBodem(TEventRec& e) noexcept;

    QLabel* sty = nullptr;
    QLabel* stX = nullptr;
    QLabel* stcb = nullptr;
    QDoubleSpinBox* oeY = nullptr;
    QDoubleSpinBox* oeX = nullptr;
    QCheckBox* CbxY = nullptr;
    QCheckBox* CbxX = nullptr;
    QCheckBox* cbxNajizdet = nullptr;
    QLabel* LabPos = nullptr;
    QPushButton* BtnOk = nullptr;
    QPushButton* BtnStorno = nullptr;

    // The picked point: its list record (zeros for a free vertex, which keeps only its position), the old
    // position and the kind marker (4 a free vertex).
    TDSezRec_2 AFBod;
    TDPoint Stara;
    // The new position as picked, followed or clicked; the boxes show it only to their decimals.
    TDPoint Nova;
    uint8_t Druh = 0;

protected:
    void FormShow() override { Reset(); }
    void FormHide() override;
    void closeEvent(QCloseEvent* e) override;

private:
    void BuildControls();
    void Run(TEventRec& e);
    void Reset();
    void Vyber();
    // The list protects the point (its message told).
    static bool Chraneny(TXyzObj0& sez, const TDSezRec_2& b);
    // The new position with what the user typed into a box over it.
    TDPoint Zadana() const;
    // An unlocked coordinate takes p's.
    void Nastav(const TDPoint& p);
    void Sleduj(const TDPoint& p);
    // The new position: the typed one with p (a click) taken for the unlocked coordinates.
    void Proved(const TDPoint* p);
    // The click's point: the vertex snapped to with "Najíždět", else the free pointer.
    TDPoint NovaPoloha(const TEventRec& e) const;
    void Najizdet(bool on);
    // The decimals of the old coordinates: the list's, else the store's.
    int32_t Desetiny() const;

    TRubberLine SymbXY; // from the old position to the new one
};

} // namespace tarvo
