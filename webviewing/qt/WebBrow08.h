// "Nahlížení do KN": the tool window with the embedded browser. It shows any start page (HomePg) and drives
// the cadastral office's web viewing for the drawings: a parcel's page by its ID, the parcel at a map point
// and the search by area and number, each read into the parcel record while the user sees the pages. The
// browser itself is made on first use.
#pragma once

#include "display/DgData_WebBrow.h" // TFWebBrow08
#include "webviewing/NahlizeniDoKn.h"

#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class QAction;
class QComboBox;
class QStatusBar;
class QTimer;
class QVBoxLayout;

namespace tarvo {

namespace platform {
class TBrowser;
}

class TWebBrow08 : public QWidget, public TFWebBrow08, private TWebOkno {
public:
    TWebBrow08();
    ~TWebBrow08() override;

    void SetNahlizeniDoKnCuzkXY(std::string& text, double Y, double X) override;
    std::string LabErr() const override { return L.NahlizeniDoKnCuzk.LabErr; }
    std::string SetNahlizeniDoKnCuzk(int32_t KUCis, int32_t ParSkup, int32_t ParCis, int32_t ParPod,
                                     int32_t azdp, int32_t aku_p, bool JeParcN) override;
    std::string SetNahlizeniDoKnParID(int64_t ID) override;
    void Close() override { close(); }
    bool Preruseno() const override { return L.Zastaveno || BezProhlizece(); }

    void SetHomePg(const std::string& url) override;
    std::string URLsText() const override;
    const TNahlizeniDoKnCuzk* Zaznam() const override { return &L.NahlizeniDoKnCuzk; }
    const std::string& HomePg() const { return FHomePg; }
    // The user's Stop: the running operation ends with WbStat -1 after its current wait.
    void StopClick();

    TNahlizeniDoKn L;
    // The service's base address (the settings' one; tests point it at a server of their own).
    std::function<std::string()> ZakladSluzby;
    // The browser's engine module (tests point it at another).
    std::string ModulProhlizece;
    std::string jm;  // the account name seen when the window was last shown
    uint64_t he = 0; // the secret store's change count then: the password itself is never kept
    QAction* BackAction = nullptr;
    QAction* ForwardAction = nullptr;
    QAction* StopAction = nullptr;
    QAction* RefreshAction = nullptr;
    QAction* HomeAction = nullptr;
    QComboBox* URLs = nullptr;
    QStatusBar* StatusBar1 = nullptr;

    platform::TBrowser& Prohlizec();

protected:
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    // TWebOkno
    void Navigate(const std::string& Url) override;
    void Back() override;
    std::string Adresa() const override;
    void CekejDokud(const std::function<bool()>& Dal) override;
    void CekejNaStranku() override;
    void Cekej(int32_t Ms) override;
    void Klik(const std::string& Tag, const std::string& Id) override;
    void KlikInput(const std::string& Name) override;
    void Pole(const std::string& Name, const std::string& Value) override;
    void Hodnota(const std::string& Tag, const std::string& Id, const std::string& Value) override;
    void Prihlas() override;
    void KlikKod() override;
    void Zprava(const std::string& Text) override;

    void NovyProhlizec();
    // The browser was made and its engine could not be loaded.
    bool BezProhlizece() const;
    void Hotovo(bool ok);
    void NactiHomePg();
    void NactiAdresu();
    bool Zacni();
    std::string Proved(const std::function<std::string()>& Operace);
    void PovolNacitani(bool Ano);
    bool UcetNastaven() const;

    std::string FHomePg;
    std::string FStartPg; // the start page set last and not loaded yet (an operation may wait)
    std::unique_ptr<platform::TBrowser> FBrowser;
    QVBoxLayout* FLayout = nullptr;
    QTimer* FTik = nullptr; // wakes the waits every 10 ms
};

// The window's placement in the program's settings.
constexpr const char* WebBrow08Storage = "FWebBrow08\\";

} // namespace tarvo
