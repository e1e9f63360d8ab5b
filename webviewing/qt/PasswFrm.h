// "Zadání uživatele a hesla": the modal dialog of the account (user name and password) of the cadastral
// office's web services. It checks the two texts while they are typed and hands them back; it stores
// nothing, the caller keeps the account.
#pragma once

#include "shell/ShellWindows.h" // TUserPasswordWindow

#include <QDialog>

#include <cstdint>
#include <functional>
#include <string>

class QLabel;
class QLineEdit;
class QPushButton;

namespace tarvo {

class TPasswFrm : public QDialog {
public:
    // The check of user name and password: 0 unknown user, 1 wrong password, 2 accepted.
    using TOnTest = std::function<uint8_t(const std::string& p1, const std::string& p2)>;

    explicit TPasswFrm(QWidget* parent = nullptr);

    // The user field gets p1; p2, the stored password, is kept for an empty password field.
    void InitValues(const std::string& p1, const std::string& p2);
    // The password the dialog stands for: what the user typed, else the stored one.
    std::string Heslo() const;
    // The number of the two texts of 6 to 32 characters; the focus goes to the user field for none and
    // to the password field for one.
    uint8_t PasswordCheckNone(const std::string& p1, const std::string& p2);

    uint8_t OK = 0;
    TOnTest OnTest;
    std::string ZadanyUzivatel, ZadaneHeslo; // as last entered

    QLineEdit* OvcSimpleField1 = nullptr; // the user name
    QLineEdit* OvcSimpleField2 = nullptr; // the password
    QPushButton* Button3 = nullptr;       // "H": shows or hides the password
    QLabel* Label3 = nullptr;             // the message line
    QPushButton* Button1 = nullptr;       // "OK"
    QPushButton* Button2 = nullptr;       // "Storno"

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    bool FOpousti = false; // a field is being left
    std::string FUlozene;  // the stored password, never shown
    void Kontrola();
    void Potvrd();
    void Odkryj();
};

// Shows the dialog with the account, the suffix added to its caption; true when the user confirmed, with
// the confirmed values in User and Password.
bool ZadaniUzivateleHesla(std::string& User, std::string& Password, const std::string& Suffix);

// The dialog as the shell's account window ("Heslo WSDP").
class TPasswWindow : public TUserPasswordWindow {
public:
    void Show() override {}
    void Hide() override {}
    bool Showing() const override { return false; }
    bool Zadej(const std::string& suffix, std::string& user, std::string& password) override {
        return ZadaniUzivateleHesla(user, password, suffix);
    }
};

} // namespace tarvo
