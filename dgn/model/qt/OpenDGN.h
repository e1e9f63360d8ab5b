// The DGN open dialog: the user names a DGN file to open or to create and, when creating, chooses the
// seed the new file is copied from; the seed history is kept in the settings.
#pragma once

#include "dgn/model/OpenDgn.h"
#include "platform/Messages.h"

#include <QDialog>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QToolButton;

namespace tarvo {

// What the dialog asks of the program it runs in; each program's start-up binds its own dialogs. A dialog
// made while one is unbound raises an error: its buttons would do nothing.
struct TOpenDgnPorts {
    // The open dialog of a seed file owned by owner (title, Qt's filter text, default extension): the file
    // chosen, none when cancelled.
    std::function<std::optional<std::string>(QWidget* owner, const std::string& title,
                                             const std::string& filter, const std::string& defaultExt)>
        OpenSeed;
    // The file-exists prompt: prNoFile, prOverwrite, prAppend or prNewName (jobs/PrepsatU.h).
    std::function<int32_t(const std::string& fileName)> DotazPrepsat;
    // A question owned by owner with the buttons Yes and No: true for Yes.
    std::function<bool(QWidget* owner, const std::string& title, const std::string& text)> Potvrdit;
};
TOpenDgnPorts& OpenDgnPorts();

// The asks as Qt's own dialogs and the file-exists prompt, for a program without dialogs of its own.
std::optional<std::string> OpenDgnQtSeed(QWidget* owner, const std::string& title, const std::string& filter,
                                         const std::string& defaultExt);
int32_t OpenDgnQtPrepsat(const std::string& fileName);
bool OpenDgnQtPotvrdit(QWidget* owner, const std::string& title, const std::string& text);

class TOpenDGN : public QDialog {
public:
    // Zalozit: create mode. Raises platform::Exception while an ask of OpenDgnPorts is unbound.
    TOpenDGN(bool Zalozit, const std::string& StartSeed, QWidget* owner = nullptr);
    ~TOpenDGN() override;

    // The folder the folder list shows.
    void SetSlozka(const std::string& Dir);
    std::string Slozka() const { return FSlozka; }
    // The chosen file; empty after Storno.
    std::string FileName() const { return FFileName; }
    std::string SeedText() const;
    const TOpenDgnStav& Stav() const { return F; }

    // Enter in the name field: another typed folder is shown, else OK.
    void Enter();
    void OkClick();
    // The seed chooser: a newly chosen seed is listed and selected.
    void VyberSeed();

    QLabel* Label1 = nullptr;
    QLineEdit* edName = nullptr;
    QLabel* lbSlozka = nullptr;
    QToolButton* btnSlozka = nullptr;
    QListWidget* FileListBox1 = nullptr;
    QLabel* paSize = nullptr;
    QLabel* LabSeed = nullptr;
    QComboBox* CbxSeed = nullptr;
    QToolButton* SeedBtn = nullptr;
    QPushButton* OkBtn = nullptr;
    QPushButton* CancelBtn = nullptr;

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;
    void done(int r) override;

private:
    void Validuj();
    void NaplnSoubory();
    // A seed that exists, asking for one when the listed one is missing; false when none.
    bool MaSeed();
    bool KopirujSeed();

    TOpenDgnStav F;
    std::string FSlozka;
    std::string FFileName;
    platform::TReceiverId FReceiver = 0;
};

// The dialog over the folder of DefaultName (else StartDir) with DefaultName's name as ".dgn" and Seed
// proposed; FileName the chosen file (empty after Storno), Seed the seed list's text. True on OK.
bool ZvolDgn(const std::string& StartDir, std::string& Seed, bool Create, std::string& FileName,
             const std::string& DefaultName);

} // namespace tarvo
