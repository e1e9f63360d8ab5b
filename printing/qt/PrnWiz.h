// "Průvodce tiskem", the print wizard: the printer step "Tisk" and the layout step "Okno" over the print
// object, which it binds to the active map view; the print window moved and sized in the map; the
// composition kept in "Tisk_0.Bin" between sessions and in the user's saved prints.
#pragma once

#include "platform/Messages.h" // TReceiverId
#include "printing/PrnWiz_.h"
#include "printing/PrnWizOkno.h"

#include <QDialog>

#include <functional>
#include <memory>
#include <string>

class QLabel;
class QPushButton;
class QStackedWidget;

namespace tarvo {

class TFMapListy;
class TFrPrn0;
class TFrPrnPap;
class TGDBroker;

constexpr uint32_t GDM_WIZSTEP = 3025; // posted by the wizard to itself: lParam the new step's index

class TFSetPrn : public QDialog, public TPrnWizOwner {
public:
    // Makes the print object; without a printer "Printer=???" is shown and the wizard closes itself.
    explicit TFSetPrn(QWidget* parent = nullptr);
    // Frees the print object (the map gets its snap mode and search flag back) and tells the main window
    // (1332 with 1, 10).
    ~TFSetPrn() override;

    TPrnWizObj* Pr() const { return FPr.get(); }
    platform::TReceiverId Receiver() const { return FReceiver; }
    // "Lomové body" of a map window changed.
    void SetMalujTecky(bool value);
    // The broker's active map view becomes the source view.
    void BindSourceView();
    // A posted change of an active view (1135) that is the map's: its view (or none) is the map's active
    // view by the time it is delivered, and is not the one the map had when the wizard last looked (the
    // bound view given back).
    bool MapsActiveViewChange(const TGDView* v) const;
    void SaveComposition(const std::string& fileName);
    void LoadComposition(const std::string& fileName);
    // "Načti poslední stav": silent on failure.
    void LoadLastState();
    // "Načti uložený stav" / "Ulož nastavení".
    void LoadSavedClick();
    void SaveClick();
    // "< &Zpět" / "&Další >".
    void Back();
    void Next();
    int32_t Step() const;
    void HandleMessage(platform::TMessage& m);

    void PrnCaption(const std::string& text) override;
    void PrnMessage(const std::string& text) override;

    // "Vlastnosti": the shell's printer set-up while the wizard hides.
    void PrinterSetupClick();

    bool FBeziTisk = false;
    bool JeClose = false;
    QLabel* Caption; // "Nastavení tisku ", the print's progress
    QStackedWidget* Ntb1;
    QPushButton* btnZpet;
    QPushButton* btnDalsi;
    TFrPrn0* Fr0;
    QPushButton* Button1;
    QPushButton* BitBtn2;
    TFrPrnPap* Fr1;
    QPushButton* Button2;
    // The map-sheet dialog, made once with the wizard (the print object's MaplX).
    TFMapListy* MapListy() const { return FMapl.get(); }
    // Called when the wizard is hidden or closes, and after its closing kept the last state (the
    // shell's registry frees it then).
    std::function<void()> OnHide;
    std::function<void()> OnClosed;
    bool Closed() const { return FClosed; }
    // The last state ("Načti poslední stav") and the print settings into the settings folder, as the
    // closing writes them; each on its own, a failure shown.
    void KeepState();

protected:
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void FirstActivation();
    void GoTo(int32_t step);
    // After a composition was loaded: the layout step.
    void ShowLoaded();
    void Command(int64_t cmd, int64_t arg);
    // The map-sheet dialog opened (0) and left (1 with Stav); its scale (2) and centre (3) changed.
    void ShowMapListy(bool sketch);
    void MapListyHidden(bool ok);
    void MapListyScale(int32_t scale);
    void MapListyCentre();
    void ViewMessage(uint32_t msg, TGDView* v);
    void PopStatus();
    TGDBroker* Broker() const;

    std::unique_ptr<TPrnWizObj> FPr;
    std::unique_ptr<TFMapListy> FMapl;
    std::unique_ptr<TPrnWinMouse> FMouse;
    platform::TReceiverId FReceiver = 0;
    TGDBroker* FPushed = nullptr; // the broker whose status the showing saved
    const TGDView* FSeenGDVA = nullptr; // the map's active view at the showing or its last change since
    std::string FFolder;          // the composition dialogs' folder
    bool FSettingsRead = false;
    bool FClosed = false;
};

} // namespace tarvo
