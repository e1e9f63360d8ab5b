// The window "Přehled KU" over the program's one cadastral-area overview: the grid of all areas by name,
// the search by code and by name, the area's region, district, municipality and office, OK (the area
// posted to every form as GDM_KATUZE), the button that shows the area in the map and the "ČUZK" menu
// of the office's pages and downloads. A tool window on top; closing hides it. Its requests run beside
// the event loop: the menu's items are enabled as the availability answers come, a download goes on
// when its file is in.
#pragma once

#include "dblayers/PrehledKU.h"
#include "shell/ShellWindows.h"

#include "platform/Http.h" // THttpTransfer

#include <QDialog>

#include <functional>
#include <string>
#include <vector>

class QAction;
class QLabel;
class QMenu;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QToolButton;
class QWidget;

namespace tarvo {

constexpr uint32_t GDM_KATUZE_VYBER = 1387; // posted to all forms: wParam PorCis, lParam BlKOD (int32_t)

class TFPrehledKU : public QDialog, public TShellWindow {
public:
    explicit TFPrehledKU(TPrehledKU& ku);
    ~TFPrehledKU() override;

    void Show() override;
    void Hide() override { QDialog::hide(); }
    bool Showing() const override { return isVisible(); }
    platform::TReceiverId Receiver() const override { return FReceiver; }

    TPrehledKU& Ku() { return FKu; }
    // The table's rows again into the grid (after the overview opened).
    void Nacti();
    // The grid row's selection record (the centroid in both points, kind code 8).
    const TObjSelect& Osel() const;

    QLineEdit* Edit1 = nullptr; // name
    QLineEdit* Edit2 = nullptr; // code
    QTableWidget* Grid = nullptr;
    QLabel* DBText1 = nullptr;
    QLabel* LabKraj = nullptr;
    QLabel* LabKpu = nullptr;
    QWidget* Panel2 = nullptr; // the "KPU:" row, hidden without the table kpu
    QPushButton* BitBtn1 = nullptr;
    QToolButton* BtnZobraz = nullptr;
    QToolButton* butCUZK = nullptr;
    QMenu* CuzkMenu = nullptr;

    // The menu's item of the Tag.
    QAction* CuzkAkce(int32_t tag) const;
    // Enables the items whose file the office has (on every drop of the menu); the answers come later.
    void TestujDostupnost();
    // The menu command of the Tag for the grid row's area.
    void Info1Click(int32_t tag);
    // An availability test or a download is under way.
    bool Testuje() const { return !FTesty.empty(); }
    bool Stahuje() const { return !FStahovani.empty(); }

    // Where downloads go (the user's download folder).
    std::string SlozkaStazeni;
    // The choice dialog, the folder dialog and the browser; tests answer them.
    std::function<int32_t(const std::string& text, const std::vector<std::string>& items)> Volba;
    std::function<std::string(const std::string& title, const std::string& start)> VyberAdresar;
    std::function<void(const std::string& url)> OtevriStranku;

private:
    void OnMessage(platform::TMessage& m);
    void Zobraz();
    void Ok();
    void RadekZmenen();
    void Modal(bool on);
    void NaVrchu(bool on);
    using TAdresaHotova = std::function<void(const std::string& url)>;
    void AdresaSouboru(int32_t tag, std::vector<platform::THttpTransfer>& prenosy, TAdresaHotova done);
    void Over(int32_t tag, const std::string& url);
    void TestHotov(platform::THttpTransfer id);
    void Stahni(int32_t tag, int32_t k, const std::string& url);
    void PoStazeni(int32_t tag, int32_t k, const std::string& target);
    std::string ObecKod() const;

    TPrehledKU& FKu;
    platform::TReceiverId FReceiver = 0;
    std::unique_ptr<TObjSelect> FOsel;
    bool FPlniSe = false;
    std::vector<platform::THttpTransfer> FTesty;
    std::vector<platform::THttpTransfer> FStahovani;
    std::string FChyba; // the availability test's kept error
    bool HttpErr12030 = false;
};

// Creates the program's overview and binds it where the lower libraries ask for an area; the window
// class is registered. BindPrehledKUWindow makes the window (the program's start-up, after the
// application exists).
void BindPrehledKU();
void BindPrehledKUWindow();
void UnbindPrehledKU();

} // namespace tarvo
