// The GRE text tool "Texty" (command 168 "GRE-editace textu"): a text of an open drawing of the older GRE
// format is picked, and its wording, position, rotation and justification are changed in the window. The
// GRE drawing source owns the text under edit and applies every change; the tool collects the input.
#pragma once

#include "foundation/SIGLIB.h" // TDPoint, TLPoint
#include "shell/ShellWindows.h"
#include "tools/SmerPick.h"

#include <QDialog>

#include <any>
#include <cstdint>
#include <functional>
#include <string>

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QToolButton;

namespace tarvo {

class TGDSource;
class TLvl127;
struct TEventRec;
namespace platform {
struct TMessage;
}

// The record of a GRE text: position in the drawing's integer coordinates, rotation in hundredths of a
// degree, the font byte whose high nibble holds the justification, and the category.
struct TGreTxtRec {
    TLPoint XY;
    int32_t txfi = 0;
    uint8_t Font = 0;
    int32_t ekat = 0;
};

// Change codes the tool sends to the source.
constexpr uint16_t GreText = 1, GreRot = 2, GreMove = 3, GreCentr = 4;

// What the tool asks of the GRE drawing source, which keeps the text under edit.
class TGreTxtSource {
public:
    virtual ~TGreTxtSource() = default;
    virtual TGDSource& Gds() = 0;
    // The nearest object is one of the source's texts.
    virtual bool VybranEdTxt() = 0;
    // The text walker moves to the picked text; its text, record and index.
    virtual void GotoTxObj(std::string& text, TGreTxtRec& rec, int32_t& index) = 0;
    // Deletes the text under edit from the drawing.
    virtual void DelGrElement() = 0;
    // One change of the text under edit (ignored while none is), redrawn around it: 1 the text
    // (std::string, lines joined by CR LF), 2 the rotation (double radians), 3 the position (TDPoint),
    // 4 the justification (int32_t code).
    virtual void TxtParamChange(uint16_t code, const std::any& value) = 0;
    // Restores the text under edit as it was.
    virtual void Cancel() = 0;

    std::string EdTx;
    TGreTxtRec EdRec;
    int32_t EdInd = -1; // minus the index of the text under edit; -1 none
};

// A change applied to the record and text as the source stores it; the position is converted by toGre.
// False for a code or value it does not take.
bool ApplyGreTxtChange(TGreTxtRec& rec, std::string& text, uint16_t code, const std::any& value,
                       const std::function<TLPoint(const TDPoint&)>& toGre);

class TFGreTxt1 : public QDialog, public TShellWindow {
public:
    TFGreTxt1();
    ~TFGreTxt1() override;

    // Binds the source (another one than the bound one).
    void SetGDS(TGreTxtSource* Value);
    TGreTxtSource* GDS() const { return FGDS; }
    // The events of command 168 as the source hands them on.
    void EditText1(TEventRec& e) noexcept;
    // The rotation box in radians.
    double Rotace() const;
    void SetRotace(double rad);

    void Show() override;
    void Hide() override;
    bool Showing() const override { return isVisible(); }
    platform::TReceiverId Receiver() const override { return FReceiver; }

    int32_t OldSnap = 0;
    bool StartEditMod = false;
    double FRota = 0;
    TSmerPick Smer;

    QPlainTextEdit* TxMemo = nullptr;
    QLineEdit* edRotace = nullptr;
    QToolButton* sbSmer2 = nullptr;
    QToolButton* sbSmerRovno = nullptr;
    QToolButton* sbSmerKolmo = nullptr;
    QCheckBox* CBxPoloha = nullptr;
    QCheckBox* CBxFixRot = nullptr;
    QSpinBox* oeLvl = nullptr;
    TLvl127* Lvl1271 = nullptr;
    QPushButton* BtnOK = nullptr;
    QPushButton* BtnStorno = nullptr;

protected:
    void HandleMessage(platform::TMessage& m);
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildControls();
    bool Loaded() const;
    void LoadText();
    void Press(TEventRec& e);
    void Confirm();
    void CancelEdit();
    void ResetEdit();
    void SmerEvent(TEventRec& e);
    void Smer2Body();
    // A direction button's kind (1 two points, 2 parallel, 3 perpendicular) started.
    void SmerKind(int32_t kind);
    void ApplyRotation(double rad);
    void Change(uint16_t code, const std::any& value);
    TGreTxtSource* FGDS = nullptr;
    platform::TReceiverId FReceiver = 0;
};

} // namespace tarvo
