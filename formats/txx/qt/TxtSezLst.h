// The list window of a text point list: its points in a six-column table, the number box that finds a
// point, the check box that marks the chosen point in the map, and the copies to the clipboard.
#pragma once

#include "display/DgData.h" // TGdsWindow
#include "platform/Messages.h"

#include <QWidget>

#include <cstdint>

class QAction;
class QCheckBox;
class QLineEdit;
class QMenu;
class QTableView;

namespace tarvo {

class TGdsTxtSez;
class TTxtSezModel;

constexpr uint32_t GDM_TXTSEZHLEDEJ = 3025; // search the number in the box

class TFTxtSezLst : public QWidget, public TGdsWindow {
public:
    explicit TFTxtSezLst(QWidget* Owner = nullptr);
    ~TFTxtSezLst() override;

    // Binds the window to a list: its file name as caption, a row per point; none: "???".
    void SetSez(TGdsTxtSez* s);
    TGdsTxtSez* Sez() const { return FGds; }
    platform::TReceiverId Receiver() const { return FReceiver; }
    int32_t ActRow() const { return FActRow; }
    // Chooses the row of point Index, as a click does.
    void SelectRow(int32_t Index);
    // The number of the chosen point, and the whole point, to the clipboard.
    void CisloDoSchranky();
    void BodDoSchranky();

    // TGdsWindow
    bool HandleAllocated() const override { return true; }
    void Close() override;
    void Free() override;

    QTableView* Lst1 = nullptr;
    QLineEdit* edCisBod = nullptr;
    QCheckBox* CBxNajizdej = nullptr;
    QMenu* Popup = nullptr;

protected:
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void Zprava(platform::TMessage& m);
    void Hledej();
    void OznacVMape();
    // The closing steps, once, while the list still lives.
    void Odpoj();

    TGdsTxtSez* FGds = nullptr; // not owned
    uint32_t FHandle = 0;       // its handle, which tells whether it still lives
    TTxtSezModel* FModel = nullptr;
    platform::TReceiverId FReceiver = 0;
    int32_t FActRow = -1;
    bool FOdpojeno = false;
};

// Binds the window as the list window of every text point list (the program's start-up).
void BindTxtSezLstWindow();

} // namespace tarvo
