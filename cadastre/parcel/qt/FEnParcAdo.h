// "Informace o parcele" over a VFK work database: the parcel current in its data module on the page
// "Parcela" and its parts on "Díl 1" to "Díl 9", its description to the protocol, the clipboard and the
// printer, and the two lists of other legal relations in favour of the parcel and burdening it.
#pragma once

#include "cadastre/parcel/EnParcA.h"
#include "cadastre/parcel/qt/ParcOpisQt.h"
#include "display/DgData_DbList.h" // TGdsDbForm

#include <QDialog>

#include <array>

class QAction;
class QTabWidget;
class QToolBar;

namespace tarvo {

class TAdoEnLink;
class TDmKnAdo;
class TFrDb2Edit;
class TFrKnParcA;

// "JPV": the relations of the data module's dataset in the record frame, read-only.
class TFJpvParcel : public QDialog {
public:
    explicit TFJpvParcel(QWidget* parent);
    void SetDataSet(platform::TDataSet* ds);
    void Refresh();
    TFrDb2Edit* Frame() const { return FFrame; }

private:
    TFrDb2Edit* FFrame;
};

class TFEnParcAdo : public QDialog, public TGdsDbForm {
public:
    explicit TFEnParcAdo(QWidget* parent = nullptr);
    ~TFEnParcAdo() override;

    TDmKnAdo* DM1() const { return FDM1; }
    void SetDM1(TDmKnAdo* dm);
    // The data module's parcel changed: the window shows its current parcel.
    void OnChangeParc();
    bool Opis0(std::string& s);

    void Show() override { show(); }
    void Hide() override { hide(); }
    void RemoveFromOwner() override { setParent(nullptr); }
    // Lets go of the data module first: the link frees it with the window still waiting for deletion.
    void Free() override;

    // The actions.
    void CopyPrn();
    void EnToClip();
    void PrintEn();
    void JpvPro();
    void JpvK();

    TEnParcAdo Data;
    TAddPrn AddPrn;          // the protocol; the main helper's unless set
    TOpenPrinter OpenPrinter; // the system printer unless set
    QTabWidget* PageControl1;
    std::array<TFrKnParcA*, TEnParcAdo::PageCount> PaI{};
    QToolBar* ToolBar;
    QAction *fnCopyPrn, *fnEnToClip, *fnPrintEn, *fnJPVPro, *fnJpvK;
    TFJpvParcel* FJpvPro;
    TFJpvParcel* FJpvK;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    TOpisLine Lines();
    void ShowJpv(TFJpvParcel* w, platform::TDataSet& ds, const std::string& caption);

    TDmKnAdo* FDM1 = nullptr;
    bool FDestroying = false;
};

// The information window of a cadastral database link, following the current parcel of the link's
// data module (its first parcel-change hook); the link frees it.
TGdsDbForm* NewAdoParcInfo(TAdoEnLink& link);

} // namespace tarvo
