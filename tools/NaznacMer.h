// The indicated measurements "Naznač záměry": commands 237 and 238 draw and edit the sighting lines of a
// survey sketch, from one station to the points measured from it, each line shown as short marks at its
// two ends. The grid keeps one row per measured point with the offsets and lengths of its marks.
#pragma once

#include "foundation/DCisBod.h" // TCisloBoduKM
#include "tools/DimInput.h"     // TRubberLine
#include "tools/VlozXXX_.h"
#include "workdrawing/DWorkGds.h" // TNaznacMerVertKM

#include <cstdint>

class QPushButton;
class QTableWidget;
class QWidget;

namespace tarvo {

class TCisBodEdit;
struct TSelObjVert_2;

constexpr uint32_t GDM_NAZNACSTAN = 3101; // the typed station is checked: start or replace
constexpr uint32_t GDM_NAZNACBOD = 3102;  // the typed measured point is checked: append

class TFNaznacMer : public TFVlozXXX_, public TNaznacMerWindow {
public:
    TFNaznacMer();

    void SetGDS(TGdsPoly* Value) override;
    void SetActIDF(uint16_t Value) override;
    void PisCaption() override;
    void CmdEvent(TEventRec& e) override;
    // The drawing's answer to each change (1177): the change code.
    int32_t EditFormMsg(int32_t wp, int32_t lp) override;
    void SetJeEditMod(bool edit) override { JeEditMod = edit; }

    // "Uložit" and "Storno".
    void UlozitClick();
    void StornoClick();
    // "Odstranit směr" on grid row r (1 the first measured point), after the question.
    void OdstranitSmer(int32_t r);
    // A size cell of row r, column 2 to 5, accepted with its text.
    void SizeEdited(int32_t r, int32_t col, const QString& text);
    // A double click on row r: the main window shows the point.
    void ShowPoint(int32_t r);
    void Reset();

    TNaznacMerVertKM Stan, BodM;
    TCisloBoduKM BodCb;
    int32_t BodIndex = -1;
    bool JeEditMod = false;
    uint8_t NaznacTyp = 'u';
    TRubberLine Li1;

    TCisBodEdit* edStan = nullptr;
    QWidget* PanBod = nullptr;
    TCisBodEdit* edBod = nullptr;
    QPushButton* BtnUlozit = nullptr;
    QPushButton* BtnStorno = nullptr;
    QTableWidget* LstH = nullptr;

protected:
    void HandleMessage(platform::TMessage& m) override;
    void FormShow() override;
    void FormHide() override;
    void closeEvent(QCloseEvent* e) override;

private:
    void Run(TEventRec& e);
    void Press(TEventRec& e);
    void PickStation(const TSelObjVert_2& v);
    void StartElement();
    void WriteStation();
    void Append(const TSelObjVert_2& v, int32_t row);
    void TypedPoint(TCisBodEdit& field, uint32_t then);
    void Dropped(TCisBodEdit& field, uint32_t then);
    bool TakesDrop() const;
    void Store();
    void Cancel();
    void Close();
    TNaznacMerVertKM Vertex(const TSelObjVert_2& v, int32_t ir) const;
    TElemObj* Ed() const;
    int32_t Vertices() const;
    void Rows(int32_t n);
    void Repaint();
    void Follow();
    void Prompt() const;
    void StationLine();
};

} // namespace tarvo
