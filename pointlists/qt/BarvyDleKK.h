// "Barvy dle KK": the eight colours in which a list layer draws its points by their quality code.
#pragma once

#include <QDialog>

#include <array>
#include <cstdint>

class QDialogButtonBox;
class QLineEdit;
class QPushButton;

namespace tarvo {

class TColButton;

// OK and "Storno" of a list window whose fields take Enter themselves: no button is the default.
QDialogButtonBox* OkStorno(QWidget* Parent);

using TBarvyDleKK = std::array<uint8_t, 8>;

class TFBarvyDleKK : public QDialog {
public:
    explicit TFBarvyDleKK(QWidget* Owner = nullptr);

    // The colours being edited; OK stores the buttons' colours into it.
    TBarvyDleKK fb{};

    // The pairs of quality codes 1 to 8 (index 0 to 7) and the " Jedna barva " pair.
    TColButton* Tlacitko[8] = {};
    QLineEdit* Pole[8] = {};
    TColButton* JednaBarva = nullptr;
    QLineEdit* JednaPole = nullptr;
    QPushButton* BtnNastav = nullptr;
    QPushButton* BtnOK = nullptr;

protected:
    void showEvent(QShowEvent* e) override;

private:
    // The pair by the control's tag (1 to 8, 0 the single colour).
    void PoleNaTlacitko(int Tag);
};

// Edits Colours in a window at the screen point; true when it closed with OK and some colour differs.
bool EditBarvyDleKK(const QPoint& At, TBarvyDleKK& Colours);

} // namespace tarvo
