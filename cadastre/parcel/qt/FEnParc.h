// "Informace o parcele" over the older real-estate register: the current parcel of the register data
// module in labels bound to its parcel table, its owners and valuation units, and its description to
// the protocol, the clipboard and the printer.
#pragma once

#include "cadastre/parcel/EnParc.h"
#include "cadastre/parcel/qt/ParcOpisQt.h"
#include "cadastre/register/EnLinks.h" // TEnParcWindow

#include <QDialog>

#include <string>
#include <utility>
#include <vector>

class QAction;
class QLabel;
class QListWidget;
class QMenuBar;

namespace tarvo {

class TDmEn2;

class TFEnParc : public QDialog, public TEnParcWindow {
public:
    explicit TFEnParc(TDmEn2& dm, QWidget* parent = nullptr);
    ~TFEnParc() override;

    // Binds every data-aware label to the register's parcel table.
    void InitDS();
    // The register data module's current parcel changed.
    void OnChangeParc(TDmEn2& Sender) override;
    // The parcel panel is everything above the valuation units; the valuation panel their list and sums.
    int32_t ParcelPanelHeight() const override;
    int32_t BonPanelHeight() const override;
    void SetBonPanel(bool visible, int32_t clientHeight) override;
    bool Opis0(std::string& s) { return Data.Opis0(s); }

    void Show() override { show(); }
    void Hide() override { hide(); }
    void RemoveFromOwner() override { setParent(nullptr); }
    void Free() override { deleteLater(); }

    void CopyPrn();
    void EnToClip();
    void PrintEn();

    TEnParc Data;
    TAddPrn AddPrn;
    TOpenPrinter OpenPrinter;
    QMenuBar* MainMenu;
    QAction *fnCopyPrn, *fnEnToClip, *fnPrintEn;
    // The labels bound to fields of the parcel table, by field name.
    std::vector<std::pair<QLabel*, std::string>> DbLabels;
    QLabel *LbDruh, *lbDruhPoz, *LbVyuz, *LbVlVztah, *LbKvalVym, *LabPVZ;
    QLabel *Label14, *Label23, *Label24, *Label25;
    QListWidget *ListBox1, *ListBox2;

protected:
    void hideEvent(QHideEvent* event) override;

private:
    TOpisLine Lines();
};

} // namespace tarvo
