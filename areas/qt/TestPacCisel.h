// "Test parcelních čísel" (command 261, "CentrTestMdb\"): the centroids of a work drawing against the parcels
// of its VFK work database, coloured by their result, with the removal of wrong PAR_IDs and the
// building-series note set from the database.
#pragma once

#include "shell/ShellWindows.h"
#include "workdrawing/DWorkGds_Windows.h" // TGdsBoundWindow

#include <QWidget>

#include <memory>

class QComboBox;
class QLabel;
class QListView;
class QPushButton;
class QSpinBox;

namespace tarvo {

class TMemRec;
class TCentrIndexModel;

class TFTestPacCisel : public QWidget, public TShellWindow, public TGdsBoundWindow {
public:
    TFTestPacCisel();
    ~TFTestPacCisel() override;

    void SetGDS(TGdsPoly* drawing) override;
    void ReleaseGds(TGdsPoly* drawing) override;
    void Show() override;
    void Hide() override { QWidget::hide(); }
    bool Showing() const override { return isVisible(); }

    // The test of every centroid, the list and "Odstraň chybné PAR-ID" as it finds them.
    void Test();
    // The store's index changed (1374): the rows counted again, each with its result.
    void CentrChanged();
    void OdstranChybne();
    void NastavSk();
    void KuClick();
    void Pozice();

    TGdsPoly* FGds = nullptr;
    int32_t FBezKU = 0;
    std::unique_ptr<TMemRec> mmm;
    QComboBox* CBxKU = nullptr;
    QComboBox* CBxSK = nullptr;
    QSpinBox* edPC = nullptr;
    QListView* VListBox = nullptr;
    QLabel* lbVykres = nullptr;
    QLabel* lbDB = nullptr;
    QPushButton* btnOdstran = nullptr;
    QPushButton* btnNastav = nullptr;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    TCentrIndexModel* FModel = nullptr;
};

} // namespace tarvo
