/*
 * Drives the import window: a load fills the layer list from a new or an existing database, and
 * the ticked layers then go to the writer together with the database name that load left. The
 * command states sit in FStav and reach the widgets through Ukaz. A refresh is posted to the
 * window itself and recomputes the states when it arrives. Operations run inside Prace, which
 * counts them, shows their exceptions in a box and carries out a close that was put off.
 */
#include "adrexa/qt/MRuian.h"

#include "adrexa/CtiRuian.h"
#include "adrexa/XmlCrLf.h"
#include "adrexa/qt/RuLoop.h"
#include "dgn/model/qt/OpenDGN.h" // ZvolDgn
#include "foundation/qt/QtFileDialog.h"
#include "foundation/qt/QtForms.h" // ReadWindowPlacement
#include "platform/Exception.h"
#include "platform/Files.h" // ReadWholeFile
#include "platform/Path.h"

#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>
#include <QToolButton>
#include <QUrl>

#include <filesystem>

#include "foundation/qt/QtLoops.h"

namespace tarvo::adrexa {

namespace {

// Shared by the constructor, which reads the placement, and closeEvent, which writes it; the two
// must use the same section.
constexpr char MainRuianSekce[] = "MainRuian";

QString Txt(const std::string& s) {
    return QString::fromStdString(s);
}

// The one box after the writing that says which drawings miss elements: how many they refused, and why
// their points ended.
std::string ZpravaOdmitnute(const std::vector<TRuOdmitnute>& odmitnute) {
    std::string text = "Nezapsané prvky (vrstva: počet):";
    for (const TRuOdmitnute& o : odmitnute) {
        text += "\n" + o.Vrstva + ":";
        // A count of 3 with a reason x gives "PARCELY: 3; body nezapsány, x"; a count of 0 gives
        // "PARCELY: body nezapsány, x", and without a reason "PARCELY: 0".
        if (o.Prvku > 0 || o.Body.empty())
            text += " " + std::to_string(o.Prvku);
        if (!o.Body.empty())
            text += (o.Prvku > 0 ? "; body nezapsány, " : " body nezapsány, ") + o.Body;
    }
    return text;
}

} // namespace

void TMainRuianStav::Zobrazeno(bool souborExistuje) {
    Nacist = souborExistuje;
    CrLf = VybratVse = Dgn = false;
}

void TMainRuianStav::ZacatekNacteni() {
    Nacist = CrLf = false;
}

void TMainRuianStav::Obnov(bool souborExistuje) {
    // VrstvyNacteny decides between the two pairs, so they are never on together. Bezi is left to
    // Zapnuto, so a refresh arriving amid an operation turns nothing on.
    Nacist = CrLf = !VrstvyNacteny && souborExistuje;
    VybratVse = Dgn = VrstvyNacteny;
}

std::optional<std::string> TQtRuianDialogs::XmlSoubor(QWidget* owner, const std::string& start) {
    const QString s =
        OpenFileNameCz(owner, "Xml RUIAN", Txt(platform::ExtractFilePath(start)), "*.xml (*.xml)");
    if (s.isEmpty())
        return std::nullopt;
    std::string name = s.toStdString();
    // "obec" becomes "obec.XML", while "obec.xml" stays as chosen.
    if (platform::ExtractFileExt(name).empty())
        name += ".XML";
    return name;
}

std::optional<std::string> TQtRuianDialogs::Slozka(QWidget* owner, const std::string& folder) {
    const QString s = ExistingDirectoryCz(owner, QString(), Txt(folder));
    return s.isEmpty() ? std::nullopt : std::optional<std::string>(s.toStdString());
}

void TQtRuianDialogs::Zprava(QWidget* owner, const std::string& text) {
    QMessageBox box(QMessageBox::NoIcon, QApplication::applicationName(), Txt(text), QMessageBox::Ok, owner);
    ExecDialog(box);
}

// The dialog copies the seed to a new drawing or over one the user lets go; a drawing the user keeps (to add
// to it) is not the seed's copy, and the layer, which replaces its drawing, is not written into it.
std::string RuVyberSeedDgn(const std::string& folder, const std::string& dgnName, std::string& seed) {
    std::string file;
    if (!ZvolDgn(folder, seed, true, file, dgnName))
        return {};
    std::error_code ec;
    // The contents are read only when the sizes agree. A size that cannot be read counts as a
    // difference: the failing call returns the largest value, and if both fail, ec is still set.
    if (std::filesystem::file_size(file, ec) != std::filesystem::file_size(seed, ec) || ec ||
        platform::ReadWholeFile(file) != platform::ReadWholeFile(seed))
        throw ERuianError("Výkres " + file + " zůstává, jak byl: vrstva se zapisuje jen do nového výkresu");
    return file;
}

TMainRuian::TMainRuian(TRuianDialogs& dialogs, QWidget* parent) : QWidget(parent), FDialogs(dialogs) {
    setObjectName("MainRuian");
    setWindowTitle("Import RUIAN");
    auto* g = new QGridLayout(this);
    Label1 = new QLabel("Vstupní XML :", this);
    JvFilenameEdit1 = new QLineEdit("*.xml", this);
    JvFilenameEdit1->setAcceptDrops(true);
    JvFilenameEdit1->installEventFilter(this);
    Label1->setBuddy(JvFilenameEdit1);
    BtnVyber = new QToolButton(this);
    BtnVyber->setText("...");
    ButLoadXML = new QPushButton("Načti XML do databáze MDB", this);
    PanStatus = new QLabel(this);
    PanStatus->setFrameShape(QFrame::Panel);
    PanStatus->setFrameShadow(QFrame::Sunken);
    BtnCrLf = new QPushButton("Xml +CrLf", this);
    BtnCrLf->setVisible(false);
    BtnSelAll = new QPushButton("Zapni všechny vrstvy", this);
    Label2 = new QLabel("Načtené vrstvy", this);
    CheckListBox1 = new QListWidget(this);
    BtnDgn = new QPushButton("Vybrané vrstvy  do Dgn", this);
    g->addWidget(Label1, 0, 0);
    g->addWidget(JvFilenameEdit1, 0, 1);
    g->addWidget(BtnVyber, 0, 2);
    g->addWidget(ButLoadXML, 1, 0, 1, 2);
    g->addWidget(BtnCrLf, 1, 2);
    g->addWidget(PanStatus, 2, 0, 1, 3);
    g->addWidget(BtnSelAll, 3, 0, 1, 3);
    g->addWidget(Label2, 4, 0, 1, 3);
    g->addWidget(CheckListBox1, 5, 0, 1, 3);
    g->addWidget(BtnDgn, 6, 0, 1, 3);
    resize(420, 480);

    // Connected after the edit got its "*.xml", so that text posts no refresh; the first states
    // come from showEvent.
    connect(JvFilenameEdit1, &QLineEdit::textChanged, this, [this] { Obnov(); });
    connect(BtnVyber, &QToolButton::clicked, this, [this] { VyberXml(); });
    connect(ButLoadXML, &QPushButton::clicked, this, [this] { ButLoadXMLClick(); });
    connect(BtnCrLf, &QPushButton::clicked, this, [this] { BtnCrLfClick(); });
    connect(BtnSelAll, &QPushButton::clicked, this, [this] { BtnSelAllClick(); });
    connect(BtnDgn, &QPushButton::clicked, this, [this] { BtnDgnClick(); });
    auto* f12 = new QShortcut(QKeySequence(Qt::Key_F12), this);
    f12->setContext(Qt::WindowShortcut);
    connect(f12, &QShortcut::activated, this, [this] { UkazCrLf(); });
    FReceiver = platform::MessageBus().Register([this](platform::TMessage& m) {
        if (m.Msg == WM_RUSTAV)
            Aplikuj();
    });
    // Comes after the resize, so that a stored size can replace the default of 420 by 480.
    ReadWindowPlacement(*this, MainRuianSekce, {fpState, fpSize, fpLocation});
}

TMainRuian::~TMainRuian() {
    // The receiver's lambda holds this window, and RunAdrexa still delivers pending messages after
    // the window is destroyed.
    platform::MessageBus().Unregister(FReceiver);
}

// The refresh goes through the window's queue, as every change of the file name asks for it.
void TMainRuian::Obnov() {
    platform::MessageBus().Post(FReceiver, WM_RUSTAV);
}

void TMainRuian::Aplikuj() {
    // The name is read when the message arrives, not when it was posted, so several queued
    // refreshes all see the newest text.
    FStav.Obnov(platform::FileExists(JvFilenameEdit1->text().toStdString()));
    Ukaz();
}

void TMainRuian::Ukaz() {
    ButLoadXML->setEnabled(FStav.Zapnuto(FStav.Nacist));
    BtnCrLf->setEnabled(FStav.Zapnuto(FStav.CrLf));
    BtnSelAll->setEnabled(FStav.Zapnuto(FStav.VybratVse));
    BtnDgn->setEnabled(FStav.Zapnuto(FStav.Dgn));
    // The edit and its browse button have no state of their own; only a running operation turns
    // them off.
    JvFilenameEdit1->setEnabled(FStav.Zapnuto(true));
    BtnVyber->setEnabled(FStav.Zapnuto(true));
}

void TMainRuian::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    // A window can be shown again. Without this guard a show after a load would turn select-all
    // and DGN off although the layers are there.
    if (!std::exchange(FPrvni, false))
        return;
    FStav.Zobrazeno(platform::FileExists(JvFilenameEdit1->text().toStdString()));
    Ukaz();
}

void TMainRuian::Oznameni(const std::string& text) {
    FDialogs.Zprava(this, text);
}

void TMainRuian::Protokol(const std::string& text) {
    PanStatus->setText(Txt(text));
}

// A close while an operation or a modal window's event loop runs waits for it; the placement is kept in the
// settings.
void TMainRuian::closeEvent(QCloseEvent* e) {
    if (FStav.Bezi > 0) {
        // Prace calls close() again when the last operation ends.
        FZavrit = true;
        e->ignore();
        return;
    }
    if (RuFrames() > 0) {
        e->ignore();
        // The window may be gone by the time this runs, hence the guarded pointer.
        RuAfterFrames([w = QPointer<TMainRuian>(this)] {
            if (w)
                w->close();
        });
        return;
    }
    // Reached only by a close that goes through; the ones put off above write nothing.
    WriteWindowPlacement(*this, MainRuianSekce);
    QWidget::closeEvent(e);
}

// Files dropped on the file-name edit: the first one's name.
bool TMainRuian::eventFilter(QObject* o, QEvent* e) {
    if (o == JvFilenameEdit1 && (e->type() == QEvent::DragEnter || e->type() == QEvent::Drop)) {
        // Qt's drag-enter event derives from QDropEvent, so the cast holds for both types.
        auto* d = static_cast<QDropEvent*>(e);
        const QList<QUrl> urls = d->mimeData()->urls();
        // Returning false leaves other content, such as dragged text, to the edit's own handling.
        if (urls.isEmpty() || !urls.front().isLocalFile())
            return false;
        // The drag-enter has to be accepted as well, or no drop would follow.
        d->acceptProposedAction();
        if (e->type() == QEvent::Drop)
            JvFilenameEdit1->setText(urls.front().toLocalFile());
        return true;
    }
    return QWidget::eventFilter(o, e);
}

void TMainRuian::PanStav(const std::string& text, bool pump) {
    PanStatus->setText(Txt(text));
    // Paints at once, since a long operation does not return to the event loop by itself.
    PanStatus->repaint();
    if (pump)
        platform::PumpEvents();
}

// While it runs every command, the file-name edit and its button are off, so that nothing the pump
// delivers starts another operation inside it.
bool TMainRuian::Prace(const std::function<void()>& work) {
    ++FStav.Bezi;
    Ukaz();
    bool ok = true;
    try {
        work();
    } catch (const std::exception& e) {
        ok = false;
        // Shown while the operation still counts, so the commands stay off under the box and a
        // close asked for there is kept for later.
        FDialogs.Zprava(this, e.what());
    }
    --FStav.Bezi;
    Ukaz();
    // The count is tested first, so an inner operation's end does not use up the close that waits
    // for the outer one. False is returned only after an exception; work that returns early, as on
    // a cancelled folder, gives true.
    if (FStav.Bezi == 0 && std::exchange(FZavrit, false))
        close();
    return ok;
}

void TMainRuian::VyberXml() {
    if (const auto name = FDialogs.XmlSoubor(this, JvFilenameEdit1->text().toStdString()))
        JvFilenameEdit1->setText(Txt(*name));
}

void TMainRuian::ButLoadXMLClick() {
    const std::string xml = JvFilenameEdit1->text().toStdString();
    FStav.ZacatekNacteni();
    Prace([&] {
        // For "/data/OB_UKSH.xml" the name is "OB_UKSH", the folder offered "/data/OB_UKSH", and
        // the database "OB_UKSH.mdb" in the folder chosen.
        const std::string jmeno = platform::ChangeFileExt(platform::ExtractFileName(xml), "");
        const int32_t rodina = TFRuianImport::RodinaSouboru(xml);
        if (rodina <= 0) {
            FDialogs.Zprava(this, rodina < 0 ? "Chybne XML !" : "Nepodporovane XML !");
            return;
        }
        const auto slozka = FDialogs.Slozka(this, platform::ExtractFilePath(xml) + jmeno);
        if (!slozka)
            return;
        const std::string db = platform::IncludeTrailingPathDelimiter(*slozka) + jmeno + ".mdb";
        std::vector<std::string> vrstvy;
        const auto stav = [this](const std::string& text, bool pump) { PanStav(text, pump); };
        // An existing database is recognised by its ".sqlite" name and only listed; the XML is not
        // imported into it again.
        if (platform::FileExists(platform::ChangeFileExt(db, ".sqlite"))) {
            PanStav("Databáze již existuje, čtu tabulky", true);
            vrstvy = TFRuianImport().Vrstvy(db);
        } else {
            TFRuianImport().Import(xml, db, rodina, stav, vrstvy);
        }
        // Set only once the import or listing has returned, so an error leaves the earlier
        // database name and list as they were.
        FDatabaze = db;
        CheckListBox1->clear();
        for (const std::string& v : vrstvy) {
            auto* item = new QListWidgetItem(Txt(v), CheckListBox1);
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            // Setting a state is also what makes the check box appear; the flag alone shows none.
            item->setCheckState(Qt::Unchecked);
        }
        // With no layers this stays false, and the refresh turns the load on again if the file
        // still exists.
        FStav.VrstvyNacteny = !vrstvy.empty();
        Obnov();
    });
}

void TMainRuian::BtnSelAllClick() {
    for (int i = 0; i < CheckListBox1->count(); ++i)
        CheckListBox1->item(i)->setCheckState(Qt::Checked);
}

// The first word of every ticked line; the program ends afterwards, also with nothing ticked, after a box
// that names the drawings missing elements.
void TMainRuian::BtnDgnClick() {
    // Stays off after a failed writing until a refresh sets it anew.
    FStav.Dgn = false;
    Ukaz();
    std::string vrstvy;
    for (int i = 0; i < CheckListBox1->count(); ++i)
        if (CheckListBox1->item(i)->checkState() == Qt::Checked) {
            const std::string line = CheckListBox1->item(i)->text().toStdString();
            // Ticked lines "OBCE 1" and "ADRESY 20" give "OBCE;ADRESY;"; a line without a space is
            // taken whole.
            vrstvy += line.substr(0, line.find(' ')) + ";";
        }
    std::vector<TRuOdmitnute> odmitnute;
    // With nothing ticked Prace is not called and the result is true, which leads straight to the
    // close.
    const bool ok =
        vrstvy.empty() || Prace([&] {
            odmitnute = Zapisovac()->ZapsatVrstvy(
                FDatabaze, vrstvy, [this](const std::string& text, bool pump) { PanStav(text, pump); });
        });
    if (!odmitnute.empty())
        FDialogs.Zprava(this, ZpravaOdmitnute(odmitnute));
    // After an error the window stays open with its list.
    if (ok)
        close();
}

std::unique_ptr<TFRuianImport> TMainRuian::Zapisovac() const {
    auto writer = std::make_unique<TFRuianImport>();
    // Only the writer gets the seed chooser; the load's import and listing use plain objects
    // without it.
    writer->VyberSeed = &RuVyberSeedDgn;
    return writer;
}

void TMainRuian::UkazCrLf() {
    BtnCrLf->setVisible(true);
}

void TMainRuian::BtnCrLfClick() {
    const std::string xml = JvFilenameEdit1->text().toStdString();
    // Prace reports only a failure; a finished copy shows no message.
    Prace([&] { XmlCrLf(xml); });
}

} // namespace tarvo::adrexa
