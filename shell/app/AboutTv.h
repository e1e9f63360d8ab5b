// The plain about box "O aplikaci": the program's version and release date, the authors and three links;
// shown modally, or once for a while at the start.
#pragma once

#include <QDialog>

#include <cstdint>

class QLabel;
class QPushButton;
class QTimer;

namespace tarvo {

class TAboutFormTarvo : public QDialog {
public:
    explicit TAboutFormTarvo(QWidget* parent = nullptr);

    QLabel *RxLabel1 = nullptr, *RxLabel2 = nullptr;
    QLabel *ProUrlLabel1 = nullptr, *ProUrlLabel2 = nullptr, *ProUrlLabel3 = nullptr;
    QPushButton* Button1 = nullptr;
    QTimer* Timer1 = nullptr;
    int32_t Tag = 0; // 1 once a timed showing began; stays until the box is freed
    // The timed showing ends: hidden, with OK for the next showing.
    void Timer1Timer();

protected:
    void showEvent(QShowEvent* event) override;
};

// The program's box, none until the first showing and again after it was closed (closing frees it).
TAboutFormTarvo* AboutFormTarvo();
// delay 0: modal. Otherwise shown for delay milliseconds without OK, once per box.
void ShowAboutForm(int32_t delay);

// The program file's name up to its first ".".
std::string AboutProgramName();

} // namespace tarvo
