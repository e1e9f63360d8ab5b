// The font window "Texty": the font of the program's font library, the character height and width
// and the justification of labels, with a live preview of the font drawn by a small broker of its
// own. One window serves the whole program: settings dialogs show it modally and read TxtPar after
// OK; the drawing tools show it beside their tool window, which gets the parameters on OK.
#pragma once

#include "display/SelFont.h"

#include <QDialog>

#include <memory>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QTableWidget;

namespace tarvo {

class TGDBroker;
class TGDView;
class TQtViewControl;

class TFSelFont : public QDialog, public TSelFontForm {
public:
    explicit TFSelFont(QWidget* Parent = nullptr);
    ~TFSelFont() override;

    // TSelFontForm
    void SetTxtPar(const TGdsTxParam& Value) override;
    const TGdsTxParam& TxtPar() const override { return Model.TxtPar(); }
    void SetEditForm(uint32_t Receiver) override { Model.EditForm = Receiver; }
    void Show() override;
    bool ShowModal() override;

    // The handlers of the controls.
    void FnListClick();
    void FnNumListClick();
    void FnNumListChange(const QString& Text);
    void TxVysChange(double Value);
    void TxSirChange(double Value);
    void TxChClick();
    void DrawGrid1SelectCell(int Row, int Col);
    void BitBtn1Click();

    const TSelFontModel& Params() const { return Model; }
    TGDView& PreviewView() const { return *GdvF; }

    QGroupBox* GroupBox1 = nullptr;
    QComboBox* FnList = nullptr;
    QComboBox* FnNumList = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QDoubleSpinBox* oTxVys = nullptr;
    QDoubleSpinBox* oTxSir = nullptr;
    QCheckBox* CBxShoda = nullptr;
    QGroupBox* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Label5 = nullptr;
    QComboBox* TxCv = nullptr;
    QComboBox* TxCh = nullptr;
    QTableWidget* DrawGrid1 = nullptr;
    QWidget* Panel1 = nullptr;
    TQtViewControl* PaintBox1 = nullptr;
    QPushButton* BitBtn1 = nullptr;

protected:
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;

private:
    void BuildControls();
    void FillFonts();
    // A font other than the one held is taken: both lists show it and the preview is redrawn.
    void ChooseFont(int32_t fn);
    void MakePreview();
    // The controls show the parameters; no handler runs meanwhile.
    void ShowFc();
    void ShowFont();
    void ShowSizes();
    // The preview drawn anew, unless the controls are being filled.
    void Redraw();

    TSelFontModel Model;
    std::unique_ptr<TGDBroker> GDBF;
    TGDSpomFn* GdsF = nullptr; // the broker's
    std::unique_ptr<TGDView> GdvF;
    int FFilling = 0;
};

// The program's font window while it exists.
TFSelFont* SelFontWindow();
// Binds the font window hook to the window, made with Owner as its owner on first use.
void BindSelFontWindow(QWidget* Owner);
void UnbindSelFontWindow();

} // namespace tarvo
