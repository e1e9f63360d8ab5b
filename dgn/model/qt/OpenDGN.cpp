/*
 * Shows the dialog around a TOpenDgnStav: each change of the name or folder goes through Validuj,
 * which sets the OK button and the information line from the state. OkClick settles the final
 * name, asks its questions through OpenDgnPorts and copies the seed before it accepts. The ports
 * must be bound before a dialog is constructed. The seed combo box and the state's Seedy are
 * filled in the same order, so an index in one is valid in the other. ZvolDgn wraps the whole run
 * for callers.
 */
#include "dgn/model/qt/OpenDGN.h"

#include "dgn/model/DgnObjN_Seed.h"    // CopyDgnSeed
#include "display/DgContext.h"         // Disp().ShellSettings.English
#include "foundation/DSysUtil_Files.h" // IniFileName
#include "foundation/DSysUtil_Text.h"  // IsValidFileName
#include "foundation/qt/QtFileDialog.h"
#include "foundation/qt/QtForms.h"     // TQtPlacementTarget
#include "foundation/qt/QtLoops.h"
#include "jobs/PrepsatU.h"             // prOverwrite, prNewName
#include "platform/Exception.h"
#include "platform/IniFile.h"
#include "platform/Path.h"

#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPalette>
#include <QPushButton>
#include <QToolButton>

#include <filesystem>

namespace tarvo {

namespace {

constexpr uint32_t GDM_VYBERSEED = 3025; // posted after showing: the seed chooser of an empty list

QString OpenDgnTxt(const std::string& s) {
    return QString::fromStdString(s);
}

bool OpenDgnAnglicky() {
    return Disp().ShellSettings.English;
}

// The settings file, or a settings object without a file where the program has none.
platform::TMemIniFile OpenDgnIni() {
    return platform::TMemIniFile(IniFileName());
}

} // namespace

// One object for the whole program, created at the first call and returned by reference, so
// binding a port here affects dialogs made later as well as those already open.
TOpenDgnPorts& OpenDgnPorts() {
    static TOpenDgnPorts ports;
    return ports;
}

// The open dialog returns an existing file, which keeps its name.
std::optional<std::string> OpenDgnQtSeed(QWidget* owner, const std::string& title, const std::string& filter,
                                         const std::string&) {
    // An empty string from the file dialog means it was cancelled, and becomes nullopt.
    const QString s = OpenFileNameCz(owner, OpenDgnTxt(title), QString(), OpenDgnTxt(filter));
    return s.isEmpty() ? std::nullopt : std::optional<std::string>(s.toStdString());
}

int32_t OpenDgnQtPrepsat(const std::string& fileName) {
    return DotazPrepsat(fileName, OpenDgnAnglicky());
}

bool OpenDgnQtPotvrdit(QWidget* owner, const std::string& title, const std::string& text) {
    QMessageBox box(QMessageBox::Question, OpenDgnTxt(title), OpenDgnTxt(text), QMessageBox::Yes | QMessageBox::No,
                    owner);
    box.button(QMessageBox::Yes)->setText(OpenDgnAnglicky() ? "Yes" : "Ano");
    box.button(QMessageBox::No)->setText(OpenDgnAnglicky() ? "No" : "Ne");
    return ExecDialog(box) == QMessageBox::Yes;
}

TOpenDGN::TOpenDGN(bool Zalozit, const std::string& StartSeed, QWidget* owner) : QDialog(owner), F(Zalozit) {
    const TOpenDgnPorts& ports = OpenDgnPorts();
    // Checked before any widget is made or the message receiver registered, so a throw leaves
    // nothing for the destructor to undo.
    if (!ports.OpenSeed || !ports.DotazPrepsat || !ports.Potvrdit)
        throw platform::Exception("Dialog Otevření DGN nemá svázané své dotazy");
    setObjectName("OpenDGN");
    const bool en = OpenDgnAnglicky();
    setWindowTitle(en ? "Open DGN" : "Otevření DGN");
    auto* g = new QGridLayout(this);
    Label1 = new QLabel(en ? "File name:" : "&Výkres", this);
    // The wildcard makes the state invalid, so OK stays disabled until a real name is typed or
    // picked.
    edName = new QLineEdit("*.dgn", this);
    Label1->setBuddy(edName);
    lbSlozka = new QLabel(this);
    btnSlozka = new QToolButton(this);
    btnSlozka->setText("...");
    FileListBox1 = new QListWidget(this);
    paSize = new QLabel(this);
    LabSeed = new QLabel(en ? "Seed file" : "V&zorový výkres (Seed)", this);
    CbxSeed = new QComboBox(this);
    LabSeed->setBuddy(CbxSeed);
    SeedBtn = new QToolButton(this);
    SeedBtn->setText("...");
    SeedBtn->setToolTip("Vybrat vzorový výkres");
    OkBtn = new QPushButton(en ? "Open" : "Otevřít", this);
    OkBtn->setToolTip("Jméno souboru nesmí obsahovat znaky ; , = < > \" [ ] |");
    OkBtn->setAutoDefault(false); // Enter in the name field has its own meaning
    CancelBtn = new QPushButton(en ? "Cancel" : "Storno", this);
    CancelBtn->setAutoDefault(false);
    g->addWidget(Label1, 0, 0);
    g->addWidget(edName, 0, 1, 1, 2);
    g->addWidget(lbSlozka, 1, 0, 1, 2);
    g->addWidget(btnSlozka, 1, 2);
    g->addWidget(FileListBox1, 2, 0, 1, 3);
    g->addWidget(paSize, 3, 0, 1, 3);
    g->addWidget(LabSeed, 4, 0);
    g->addWidget(CbxSeed, 4, 1);
    g->addWidget(SeedBtn, 4, 2);
    auto* b = new QHBoxLayout;
    b->addStretch();
    b->addWidget(OkBtn);
    b->addWidget(CancelBtn);
    g->addLayout(b, 5, 0, 1, 3);

    {
        platform::TMemIniFile f = OpenDgnIni();
        F.NactiSeedy(f, StartSeed);
        if (!f.FileName().empty())
            f.UpdateFile();
    }
    // The items are added in the order of Seedy, which makes Vybrany usable as the combo index; -1
    // leaves nothing selected.
    for (const std::string& s : F.Seedy)
        CbxSeed->addItem(OpenDgnTxt(s));
    CbxSeed->setCurrentIndex(F.Vybrany);
    SetSlozka(std::filesystem::current_path().string()); // the current folder at creation

    connect(edName, &QLineEdit::textChanged, this, [this] { Validuj(); });
    connect(edName, &QLineEdit::returnPressed, this, [this] { Enter(); });
    // The text change runs Validuj, so by the time a double click arrives, its first click has
    // already put the name in place and OkClick judges the clicked file.
    connect(FileListBox1, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* i) { edName->setText(i->text()); });
    connect(FileListBox1, &QListWidget::itemDoubleClicked, this, [this] { OkClick(); });
    edName->installEventFilter(this);
    connect(btnSlozka, &QToolButton::clicked, this, [this] {
        const QString d = ExistingDirectoryCz(this, QString(), OpenDgnTxt(FSlozka));
        if (!d.isEmpty())
            SetSlozka(d.toStdString());
    });
    connect(SeedBtn, &QToolButton::clicked, this, [this] { VyberSeed(); });
    connect(OkBtn, &QPushButton::clicked, this, [this] { OkClick(); });
    connect(CancelBtn, &QPushButton::clicked, this, [this] { reject(); });
    // The handler captures this, so the registration must end with the dialog; the destructor
    // takes care of it.
    FReceiver = platform::MessageBus().Register([this](platform::TMessage& m) {
        if (m.Msg == GDM_VYBERSEED)
            VyberSeed();
    });
}

TOpenDGN::~TOpenDGN() {
    platform::MessageBus().Unregister(FReceiver);
}

// A double click in the name field acts as OK.
bool TOpenDGN::eventFilter(QObject* o, QEvent* e) {
    if (o == edName && e->type() == QEvent::MouseButtonDblClick) {
        OkClick();
        // Returning true consumes the event, so the line edit doesn't do its usual word selection.
        return true;
    }
    return QDialog::eventFilter(o, e);
}

// FSlozka is set first because both calls below read it. Validation is repeated since a bare name
// now means a file in another folder.
void TOpenDGN::SetSlozka(const std::string& Dir) {
    FSlozka = Dir;
    lbSlozka->setText(OpenDgnTxt(Dir));
    NaplnSoubory();
    Validuj();
}

void TOpenDGN::NaplnSoubory() {
    FileListBox1->clear();
    // QDir matches name filters without regard to case unless told otherwise, so "PLAN.DGN" is
    // listed too.
    const QStringList files = QDir(OpenDgnTxt(FSlozka)).entryList({"*.dgn"}, QDir::Files, QDir::Name);
    FileListBox1->addItems(files);
}

std::string TOpenDGN::SeedText() const {
    return CbxSeed->currentText().toStdString();
}

// The state decides and the widgets only follow. OkClick relies on the button set here as its test
// of a valid name.
void TOpenDGN::Validuj() {
    F.Validuj(edName->text().toStdString(), FSlozka);
    OkBtn->setEnabled(F.IsValid);
    paSize->setText(OpenDgnTxt(F.Info));
    QPalette p = paSize->palette();
    p.setColor(QPalette::WindowText, F.InfoCervena() ? Qt::red : Qt::black);
    paSize->setPalette(p);
}

void TOpenDGN::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    for (QWidget* w : {static_cast<QWidget*>(LabSeed), static_cast<QWidget*>(CbxSeed), static_cast<QWidget*>(SeedBtn)})
        w->setEnabled(F.Zalozit());
    Validuj();
    // Posted rather than called, so the chooser opens from the message handler and not in the
    // middle of the show event.
    if (F.Zalozit() && CbxSeed->count() == 0)
        platform::MessageBus().Post(FReceiver, GDM_VYBERSEED);
}

// With "/home" shown, entering "/data/x.dgn" moves the list to "/data" and leaves "x.dgn" in the
// field. A second Enter then finds no typed folder and acts as OK.
void TOpenDGN::Enter() {
    // Copied, because SetSlozka validates again and rewrites F.EDir.
    const std::string dir = F.EDir;
    if (!dir.empty() && platform::DirectoryExists(dir) &&
        platform::IncludeTrailingPathDelimiter(FSlozka) != dir) {
        SetSlozka(dir);
        edName->setText(OpenDgnTxt(platform::ExtractFileName(edName->text().toStdString())));
        return;
    }
    OkClick();
}

void TOpenDGN::VyberSeed() {
    const std::optional<std::string> s =
        OpenDgnPorts().OpenSeed(this, "Vyberte vzorový výkres (Seed)", "Vzorový výkres DGN (*.dgn)", "DGN");
    if (!s || s->empty())
        return;
    // The combo box grows only when the state's list did, which keeps their indexes equal.
    if (F.PridejSeed(*s)) {
        CbxSeed->addItem(OpenDgnTxt(*s));
        CbxSeed->setCurrentIndex(CbxSeed->count() - 1);
    }
}

// Asks once at most and then tests the combo text again, so a cancelled chooser gives false unless
// the listed file has appeared meanwhile.
bool TOpenDGN::MaSeed() {
    if (!platform::FileExists(SeedText()))
        VyberSeed();
    return platform::FileExists(SeedText());
}

// A seed that can't be copied still closes with OK: the caller's open reports the missing file.
bool TOpenDGN::KopirujSeed() {
    // False comes only from a missing seed; OkClick then leaves the dialog open. FFileName must
    // already be set, as it is the target of the copy.
    if (!MaSeed())
        return false;
    try {
        CopyDgnSeed(SeedText(), FFileName);
    } catch (const std::exception&) {
    }
    return true;
}

void TOpenDGN::OkClick() {
    // Enter and the double clicks come here without passing through the button, so its state is
    // tested again.
    if (!OkBtn->isEnabled())
        return;
    FFileName = F.FileName;
    // "plan" becomes "plan.DGN". This is a different path from the one Validuj looked at, so
    // validity and existence are tested afresh below.
    if (F.Ext.empty())
        FFileName += ".DGN";
    if (!IsValidFileName(FFileName))
        return;
    const bool en = OpenDgnAnglicky();
    if (platform::FileExists(FFileName)) {
        if (!F.Zalozit()) {
            accept();
            return;
        }
        // A new name returns to the dialog, overwriting copies the seed over the file, and any
        // other answer accepts the file as it is.
        const int32_t a = OpenDgnPorts().DotazPrepsat(FFileName);
        if (a == prNewName)
            return;
        if (a == prOverwrite && !KopirujSeed())
            return;
        accept();
        return;
    }
    // In open mode a name without a file does nothing and the dialog stays open.
    if (!F.Zalozit())
        return;
    const std::string text = std::string(en ? "Create new file" : "Založit nový soubor") + "\r" + FFileName;
    if (!OpenDgnPorts().Potvrdit(this, en ? "Confirm" : "Dotaz", text))
        return;
    if (KopirujSeed())
        accept();
}

// Closing by the frame counts as Storno: nothing was confirmed.
void TOpenDGN::done(int r) {
    // OkClick may have set the name and then returned without accepting, for example after a "No"
    // to creating the file, so it is cleared here.
    if (r != QDialog::Accepted)
        FFileName.clear();
    if (F.Zalozit()) {
        platform::TMemIniFile f = OpenDgnIni();
        // The user's selection lives in the combo box until now; UlozSeedy saves the seed at
        // Vybrany. In create mode this happens after Storno too.
        F.Vybrany = CbxSeed->currentIndex();
        F.UlozSeedy(f);
        if (!f.FileName().empty())
            f.UpdateFile();
    }
    QDialog::done(r);
}

bool ZvolDgn(const std::string& StartDir, std::string& Seed, bool Create, std::string& FileName,
             const std::string& DefaultName) {
    FileName.clear();
    // A seed that doesn't exist is passed as empty, so the constructor chooses from the settings
    // instead.
    const std::string start = platform::FileExists(Seed) ? Seed : std::string();
    TOpenDGN d(Create, start, TQtPlacementTarget::MainForm());
    std::string dir = platform::ExtractFileDir(DefaultName);
    if (dir.empty())
        dir = StartDir;
    if (!dir.empty())
        d.SetSlozka(dir);
    // The extension is replaced, so "plan.txt" is proposed as "plan.dgn". Setting the text also
    // validates it against the folder set above.
    if (!DefaultName.empty())
        d.edName->setText(OpenDgnTxt(platform::ChangeFileExt(platform::ExtractFileName(DefaultName), ".dgn")));
    bool ok = ExecDialog(d) == QDialog::Accepted;
    FileName = d.FileName();
    // Taken over after Storno as well, so the caller's Seed changes even when the result is false.
    Seed = d.SeedText();
    return ok && !FileName.empty();
}

} // namespace tarvo
