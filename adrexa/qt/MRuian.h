// Adrexa's main window: an exchange file picked and imported into a new registry database, or the layer
// list of an existing one read; layers ticked and written as DGN drawings, after which the program ends.
#pragma once

#include "platform/Messages.h"

#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QToolButton;

namespace tarvo::adrexa {

class TFRuianImport;

// Posted to the window: refresh the command states.
constexpr uint32_t WM_RUSTAV = 3690;

// The command states of the window.
class TMainRuianStav {
public:
    // On the first show every command but the load is off; the load as the refresh has it.
    void Zobrazeno(bool souborExistuje);
    // A load starts: its button is off until the file name changes.
    void ZacatekNacteni();
    // The refresh: the load only while no layers are loaded and the file exists, "Xml +CrLf" as the load,
    // select-all and DGN exactly when layers are loaded.
    void Obnov(bool souborExistuje);
    // A state as the window shows it: every command off while an operation runs.
    bool Zapnuto(bool stav) const { return stav && Bezi == 0; }

    bool VrstvyNacteny = false; // the layer list has a line; stays so until the program ends
    int32_t Bezi = 0;           // operations running (an import, a listing, a writing, the copy)
    bool Nacist = false, CrLf = false, VybratVse = false, Dgn = false;
};

// The window's file, folder and message dialogs; the program binds Qt's, tests script them.
class TRuianDialogs {
public:
    virtual ~TRuianDialogs() = default;
    // The file-name edit's dialog started at the name typed: an XML file, none when cancelled.
    virtual std::optional<std::string> XmlSoubor(QWidget* owner, const std::string& start) = 0;
    // The folder of a new database, preset to folder; none when cancelled.
    virtual std::optional<std::string> Slozka(QWidget* owner, const std::string& folder) = 0;
    // A message box with the text (also the program's box of an error).
    virtual void Zprava(QWidget* owner, const std::string& text) = 0;
};

class TQtRuianDialogs : public TRuianDialogs {
public:
    std::optional<std::string> XmlSoubor(QWidget* owner, const std::string& start) override;
    std::optional<std::string> Slozka(QWidget* owner, const std::string& folder) override;
    void Zprava(QWidget* owner, const std::string& text) override;
};

// The writer's seed chooser: the DGN file dialog in create mode, in folder with dgnName proposed; the
// drawing it made (empty when cancelled) and the seed chosen.
std::string RuVyberSeedDgn(const std::string& folder, const std::string& dgnName, std::string& seed);

class TMainRuian : public QWidget {
public:
    explicit TMainRuian(TRuianDialogs& dialogs, QWidget* parent = nullptr);
    ~TMainRuian() override;

    void ButLoadXMLClick();
    void BtnSelAllClick();
    void BtnDgnClick();
    void BtnCrLfClick();
    // F12: "Xml +CrLf" shows.
    void UkazCrLf();
    // The browse button of the file-name edit.
    void VyberXml();

    const TMainRuianStav& Stav() const { return FStav; }
    // What the libraries report while they work: a notice in the message box, a protocol line in the
    // status panel.
    void Oznameni(const std::string& text);
    void Protokol(const std::string& text);
    // The database of the last load or listing.
    const std::string& Databaze() const { return FDatabaze; }
    // The writer of the layers with its seed chooser bound to the DGN file dialog.
    std::unique_ptr<TFRuianImport> Zapisovac() const;

    QLabel* Label1 = nullptr;
    QLineEdit* JvFilenameEdit1 = nullptr;
    QToolButton* BtnVyber = nullptr;
    QPushButton* ButLoadXML = nullptr;
    QLabel* PanStatus = nullptr;
    QPushButton* BtnCrLf = nullptr;
    QPushButton* BtnSelAll = nullptr;
    QLabel* Label2 = nullptr;
    QListWidget* CheckListBox1 = nullptr;
    QPushButton* BtnDgn = nullptr;

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void Obnov();
    // The refresh, and the states shown.
    void Aplikuj();
    void Ukaz();
    void PanStav(const std::string& text, bool pump);
    // Runs an operation of the window: its error shown in the box; a close asked meanwhile waits for it.
    bool Prace(const std::function<void()>& work);

    TRuianDialogs& FDialogs;
    TMainRuianStav FStav;
    std::string FDatabaze;
    bool FPrvni = true;   // not shown yet
    bool FZavrit = false; // a close came while an operation ran
    platform::TReceiverId FReceiver = 0;
};

} // namespace tarvo::adrexa
