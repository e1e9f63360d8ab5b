// The menu-text window of command 226: the user's list of texts, kept in the settings file, a text field
// and the mode. A text picked from the list (or typed into the field) is started as a text under edit of
// the bound drawing; the map places it, and the window starts the next one as its mode says.
#pragma once

#include "tools/MenuText.h"
#include "tools/VlozXXX_.h"

#include <string>

class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace tarvo {

class TFMenuTxt : public TFVlozXXX_, public TMenuTextWindow {
public:
    TFMenuTxt();

    TGdsPoly* Gds() const override { return FGDS; }
    std::string Text() const override;
    void SetText(const std::string& text) override;
    // 1 places the same text again, 2 also remembers it, 3 counts its number on, 4 places it once.
    int32_t Mode() const override;
    void SetLastPoint(const TDPoint& p) override { FLast = p; }
    void Remember(const std::string& text) override { FRemembered = text; }
    void PostNext(int32_t mode) override;
    void Close() override;
    void CmdEvent(TEventRec& e) override;

    // The field's text started under edit at the last point; false when the drawing takes none.
    bool StartText();
    // The list's entry into the field, started.
    void Pick(int row);
    const std::string& Remembered() const { return FRemembered; }

    QListWidget* LstTexty;
    QLineEdit* EdText;
    QComboBox* CbMode;
    QPushButton* BtnVlozit;
    QPushButton* BtnPridat;
    QPushButton* BtnOdebrat;

protected:
    void HandleMessage(platform::TMessage& m) override;
    void FormShow() override;
    void FormHide() override;
    // Closing the window ends its command.
    void closeEvent(QCloseEvent* e) override;

private:
    void ReadSettings();
    void WriteSettings();

    TDPoint FLast;
    std::string FRemembered; // the text that mode 2 and 3 keep for the next showing
    bool FRead = false;
};

} // namespace tarvo
