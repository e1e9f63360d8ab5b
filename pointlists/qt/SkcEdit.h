// The point group editor: a small modal window in which the user types or picks the group (territory
// part and sketch, or territory code and survey record) from which a list numbers its new points.
#pragma once

#include "platform/Messages.h"

#include <QDialog>

#include <cstdint>

class QLineEdit;
class QListWidget;
class QPushButton;
class QToolButton;

namespace tarvo {

class TXyzObj0;

// Posted by the editor to itself after every validity step: paints the group's font.
constexpr uint32_t GDM_SKCFONT = 1345;

class TFSkcEdit : public QDialog {
public:
    explicit TFSkcEdit(QWidget* owner = nullptr);
    ~TFSkcEdit() override;

    TXyzObj0* Dxyz() const { return Fxyz; }
    // None clears the list and closes the window; another list fills the field with its group.
    void SetDxyz(TXyzObj0* Value);
    // Puts the window over the control (a window: on its centre), kept inside the nearest screen.
    void CenterControl(QWidget* Control);
    // OK changed the list's group.
    bool Zmena() const { return FZmena; }

    // The parts of the window, for the program's tests.
    QWidget* Panel1 = nullptr;
    QLineEdit* EdSkc = nullptr;
    QToolButton* JvBitBtn1 = nullptr;
    QPushButton* BtnOK = nullptr;
    QListWidget* ListBox1 = nullptr;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void Zprava(platform::TMessage& m);
    bool EdSkcIsValid();
    void Platnost();
    void BarvaPisma();
    void JvBitBtn1Click();
    void BtnOKClick();
    void NastavVysku();

    TXyzObj0* Fxyz = nullptr; // not owned
    platform::TReceiverId FReceiver = 0;
    bool JeVelky = false;
    int32_t ku = 0;
    int32_t na = 0;
    int64_t wPredcisliHdr = 0;
    bool FZmena = false;
};

// The editor over Value, placed over Control; after OK every form learns that the group may have
// changed (1225). True when it closed with OK.
bool EditSkcSez(TXyzObj0* Value, QWidget* Control);

} // namespace tarvo
