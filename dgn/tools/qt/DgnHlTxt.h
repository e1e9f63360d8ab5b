// "Vyhledání textu": the texts of the DGN drawing on the chosen levels and properties that match a
// mask, listed with their origins; a chosen one is marked in the map and its dBASE links are shown.
#pragma once

#include "dgn/tools/DgnHlTxt.h"
#include "platform/Messages.h"

#include <QWidget>

#include <vector>

class QCloseEvent;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace tarvo {

class TDgnToolSelW;
class TGdsDgn;

class TFDgnHlTxt : public QWidget {
public:
    TFDgnHlTxt(TGdsDgn& Dgn, QWidget* Owner = nullptr);
    ~TFDgnHlTxt() override;

    void NajdiClick();
    void RadekClick(int Row);

    TDgnToolSelW* Vyber = nullptr;
    QLineEdit* EdText = nullptr;
    QPushButton* BtnNajdi = nullptr;
    QListWidget* ListTxt = nullptr;
    QListWidget* ListLnk = nullptr;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void HandleMessage(platform::TMessage& m);

    TGdsDgn* FDgn;
    std::vector<TDgnHlTxtNalez> FNalezy;
    platform::TReceiverId FReceiver = 0;
};

// The one search window of the program, none when closed.
TFDgnHlTxt* DgnHlTxtOkno();
// Opens the search window for the drawing; nothing while one is open.
void ShowDgnHlTxt(TGdsDgn* Dgn, QWidget* Owner);

} // namespace tarvo
