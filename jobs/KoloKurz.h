// "Okolí kurzoru": the radii, colour and visibility of the pair of circles the map views draw around
// the cursor.
#pragma once

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace tarvo {

class TColButton;
class TGDSpomEl;

class TFKoloKurzor : public QDialog {
public:
    TFKoloKurzor(TGDSpomEl& el, QWidget* owner = nullptr);

    QLineEdit* edRad1; // inner radius
    QLineEdit* edRad2; // outer radius
    TColButton* ColButton1;
    QCheckBox* CBxKresli;
    QPushButton* BtnOK;
    QPushButton* BtnCancel;

    // The typed radii, colour and check into the element; the check's state.
    bool Prevezmi();

private:
    TGDSpomEl& FPomKurzor;
};

// Whether the surround is shown afterwards; false at once without an element. The element is hidden
// while the dialog is open; cancel keeps its values and its visibility from before.
bool NastavOkoliKurzoru(TGDSpomEl* el);

} // namespace tarvo
