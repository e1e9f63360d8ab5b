// The centroid list of a work drawing (TFCentrInfo, "CentrInfo\"): every parcel-number centroid in the order
// of the drawing's centroid index, a jump to a parcel number by territory, evidence, series and number, and
// the clicked centroid shown in the map. Each drawing has its own, freed with it; the store's notice 1374
// refreshes every one.
#pragma once

#include "platform/Messages.h"
#include "shell/ShellWindows.h"
#include "workdrawing/DWorkGds_Windows.h" // TCentrInfoWindow

#include <QWidget>

class QComboBox;
class QLabel;
class QListView;
class QSpinBox;

namespace tarvo {

class TAbstractRepos;
class TCentrIndexModel;

class TFCentrInfo : public QWidget, public TShellWindow, public TCentrInfoWindow {
public:
    TFCentrInfo();
    ~TFCentrInfo() override;

    void SetOwn(TGdsPoly* drawing) override;
    void Show() override;
    void Hide() override { QWidget::hide(); }
    bool Showing() const override { return isVisible(); }

    // The store's index changed (1374): the count and the territories again, the chosen one kept.
    void CentrChanged();
    // The combo boxes' and the number's changes.
    void KuClick();
    void TypClick();
    void Pozice();
    // The record of the row shown in the map.
    void Ukaz(int row);

    TGdsPoly* FOwn = nullptr;
    QLabel* Hlavicka = nullptr;
    QComboBox* CBxKU = nullptr;
    QComboBox* CBxTyp = nullptr;
    QComboBox* CBxSK = nullptr;
    QSpinBox* edPC = nullptr;
    QListView* ListBox1 = nullptr;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void Uzemi(const std::string& vybrat);
    TCentrIndexModel* FModel = nullptr;
};

// The centroid of the index's row shown in the drawing's map (GDM_POINTAT at its element).
void UkazCentroid(TGdsPoly* own, TAbstractRepos* r, int row);

// The store's receiver of 1374 for the centroid lists: it hands the notice to every centroid list window and
// to "Test parcel".
platform::TReceiverId RegisterCentrInfoReceiver();

} // namespace tarvo
