// "Hesla": the two passwords of a drawing (opening and editing) entered when the drawing is protected, and
// the one password an opening asks for checked.
#pragma once

#include "appearance/QydHesla.h"
#include "shell/ShellWindows.h"
#include "workdrawing/DWorkGds_ToolPorts.h" // TQydHeslaWindow

#include <QDialog>

class QLabel;
class QLineEdit;

namespace tarvo {

class TFQydHesla : public QDialog, public TShellWindow, public TQydHeslaWindow {
public:
    explicit TFQydHesla(QWidget* parent = nullptr);

    void Show() override { show(); }
    void Hide() override { hide(); }
    bool Showing() const override { return isVisible(); }
    int32_t HelpContext() const { return 793; }

    // Both passwords twice; the records the texts make (none unless OK). True when a password was set.
    bool ZadejHesla(THesloVyk& open, THesloVyk& edit) override;
    // The password the stored records ask for: hesloOdmitnuto, hesloCteni or hesloEditace.
    int32_t TestujHesla(bool readOnly, const THesloVyk& open, const THesloVyk& edit);

    QLineEdit *EdOtevreni = nullptr, *EdOtevreni2 = nullptr, *EdEditace = nullptr, *EdEditace2 = nullptr;
    QLabel *LabKontrola1 = nullptr, *LabKontrola2 = nullptr;
    int32_t Pokusy = 0; // wrong entries of the check
    THesloVyk FOpen{}, FEdit{}; // the records under check; zero outside a check

protected:
    void done(int r) override;

private:
    bool FKontrola = false;
    TKontrolaHesel FK;
};

// The check of an opening through the dialog (the store's hook).
int32_t TestujHeslaDialogem(const THesloVyk& open, const THesloVyk& edit, bool readOnly);

} // namespace tarvo
