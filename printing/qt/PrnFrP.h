// "Rozložení tiskových oken", the print wizard's page editor: the printer's sheet at reduced size with the
// composition's windows and text fields on it, moved with the mouse, their editors, adding and deleting
// them, the preview and the print. Its rules are TPrnPapEdit's; this frame shows them.
#pragma once

#include "platform/Messages.h" // TReceiverId
#include "printing/PrnFrP_.h"

#include <QImage>
#include <QWidget>

#include <memory>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QSpinBox;
class QStackedWidget;
class QTableWidget;
class QToolButton;

namespace tarvo {

class TPrnWizObj;

constexpr uint32_t GDM_PRINTSTATE = 1412; // sent to the wizard: lParam 1 a print starts, 2 it ended

class TFrPrnPap : public QWidget {
public:
    explicit TFrPrnPap(QWidget* parent = nullptr);
    ~TFrPrnPap() override;

    // The print object, set once before the frame is used; Owner receives GDM_PRINTSTATE.
    void SetOwn(TPrnWizObj* own, platform::TReceiverId owner);
    TPrnPapEdit& Edit() { return *FEdit; }

    void ClearAllPage();
    void NastavEditory();
    void Prizpusobit();
    bool VlozMapl(const TMapFrameChoice& c);
    void btnAddLogPageClick();
    // Every control from the rules and the composition, the paper panel repainted.
    void Refresh();
    // "&Tisk": the composition printed with map events held off; a failure is shown.
    void Tisk();

    QLabel* Label38;
    QSpinBox* seVyrez;
    QPushButton* BtnTxGr;
    QCheckBox* cbZahlavi;
    QPushButton* btnEditZahlavi;
    QCheckBox* cbZapati;
    QPushButton* btnEditZapati;
    QStackedWidget* Pages; // 0 the text fields, 1 the windows
    QSpinBox* seText;
    QPushButton* btnAddText;
    QPushButton* btnEditText;
    QToolButton* sbObrazek;
    QPushButton* btnAddTab;
    QMenu* PopupTab;
    QToolButton* btnDelText;
    QLineEdit* edTextLeft;
    QLineEdit* edTextTop;
    QCheckBox* chbTextAlign;
    QTableWidget* dgAlign;
    QCheckBox* chbTextRam;
    QCheckBox* chbTextTransp;
    QCheckBox* chbPrizpusobit;
    QLineEdit* OdsazL;
    QLineEdit* OdsazH;
    QLineEdit* edSirka;
    QLineEdit* edVyska;
    QDoubleSpinBox* edRota;
    QComboBox* cbEdMer;
    QCheckBox* chbRamecek;
    QCheckBox* chbTransp;
    QPushButton* btnDelLogPage;
    QPushButton* btnAddLogPage;
    QFrame* PodPap;
    QWidget* PanPapF;
    QWidget* PanPap;
    QPushButton* btnNahled;
    QPushButton* btnTisk;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void Build();
    void Connect();
    void LayOut();
    void PaintPanel();
    void Outline(const platform::TRect& r, bool textField, bool solid);
    void WindowField(QLineEdit* e, TWindowField f);
    void TextField(QLineEdit* e, bool top);
    void ScaleChanged();
    QPoint AlignCell() const;

    TPrnWizObj* FOwn = nullptr;
    std::unique_ptr<TPrnPapEdit> FEdit;
    platform::TReceiverId FOwner = 0;
    QImage FBack; // the paper panel's picture; outlines are drawn on it in NOT-XOR
};

} // namespace tarvo
