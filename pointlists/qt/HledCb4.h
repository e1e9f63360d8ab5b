// "Hledej bod": a small tool window in which the user types a point number of a list; the list's
// window then moves to that point or to the nearest existing number. One exists at a time; while it is
// open it follows the active list.
#pragma once

#include "platform/Messages.h"

#include <QWidget>

#include <cstdint>

class QLineEdit;
class QPushButton;

namespace tarvo {

class TGDSource;

class TXyzObj0;

constexpr uint32_t GDM_HLEDZAVRI = 3026; // the window's own posted step: close

class TFHledCb4 : public QWidget {
public:
    explicit TFHledCb4(QWidget* Owner = nullptr);
    ~TFHledCb4() override;

    TXyzObj0* XYZ() const { return Fxyz; }
    // None forgets the list and closes the window; another list clears the number box.
    void SetXYZ(TXyzObj0* Value);
    // The last search found a point.
    bool Nasel() const { return FNasel; }
    // Searches the typed number (the posted step of Enter and Tab).
    void Hledej();
    // Puts the window at the list window's corner, kept on the screen.
    void Umisti(const QWidget& SezOkno);

    // The parts of the window, for the program's tests.
    QLineEdit* oeCisBod = nullptr;
    QPushButton* BtnStorno = nullptr;
    QPushButton* BtnPrehled = nullptr;
    QPushButton* BtnSkupina = nullptr;

protected:
    void showEvent(QShowEvent* e) override;
    bool event(QEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void Zprava(platform::TMessage& m);
    bool JeMujSeznam(const std::any& a) const;
    void NastavTitulek();
    void NastavDelku();
    void Zavri();

    TXyzObj0* Fxyz = nullptr;        // not owned
    const TGDSource* FGds = nullptr; // its layer, compared with the one whose closing is announced
    bool FNasel = false;
    platform::TReceiverId FReceiver = 0;
};

// The window of the program, none while it is closed.
TFHledCb4* HledCb4Okno();
// Opens the window over List next to its list window (created on first use, owned by Owner).
TFHledCb4& ShowHledCb4(TXyzObj0& List, const QWidget& SezOkno, QWidget* Owner);

} // namespace tarvo
