/*
 * Builds a tabbed dialog that edits one header record in place and keeps part of it for the next
 * run. ShowModal binds the record of the port, or one the window owns, through SetData, which
 * restores the kept values, fills the controls with Napln and then settles the territory with
 * UzemiZvoleno. From then on the signal handlers write each change straight into FData or through
 * FCtrl, so leaving the window without OK takes nothing back. FPlni is raised while Napln fills
 * the controls, so that their change signals do not write half-filled values into the record.
 * Every way out ends in done, which commits the control being edited before the kept values are
 * stored.
 */
#include "geomplan/qt/GpHdr.h"

#include "geomplan/qt/SelMLForm.h"

#include "display/DGBroker.h"      // GDVA
#include "display/DGBroker_View.h" // ReferLimitsIn
#include "display/DgData.h"        // TGDSource::ModEditVFK, GDM_KATUZE
#include "foundation/PrehledKU.h"
#include "foundation/SIGLIB_CodePage.h" // AnsiToUtf8, Utf8ToAnsi
#include "foundation/qt/QtForms.h"      // ReadWindowPlacement, WriteWindowPlacement
#include "foundation/qt/QtLoops.h"      // ExecDialog, ExecMenu
#include "geomplan/GpDataN.h"
#include "geomplan/GpHdrCtrl.h"
#include "geomplan/GpTexty.h"
#include "platform/Format.h"
#include "platform/IniFile.h"
#include "platform/Messages.h"
#include "platform/Sound.h"
#include "shell/ShellDialogs.h"
#include "workdrawing/DWorkGds_Ports.h" // MapSheets

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextBlock>
#include <QVBoxLayout>

#include <sstream>

namespace tarvo {

namespace {

// Serves both as the storage name of the window's placement and as the section of the kept values,
// so NactiUlozene and UlozUlozene must go on sharing it.
constexpr const char* HdrStorage = "GpPop0";
// The most lines ObsahZmenen leaves in MemoZpmz.
constexpr int HdrContentLines = 15;
// Day 0 of the header's dates, and also the earliest date the date edits accept, which is how "no
// date" gets a place of its own in them.
const QDate HdrDayZero(1899, 12, 30);

QString HdrQ(const std::string& s) {
    return QString::fromStdString(s);
}

QLineEdit* HdrEdit(QWidget* parent, const char* name, int maxLength) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setMaxLength(maxLength);
    return e;
}

QComboBox* HdrList(QWidget* parent, const char* name, bool editable) {
    auto* c = new QComboBox(parent);
    c->setObjectName(name);
    c->setEditable(editable);
    return c;
}

// A date of the header (days since 30 December 1899, 0 none) shown blank when not given.
QDateEdit* HdrDateEdit(QWidget* parent, const char* name) {
    auto* d = new QDateEdit(parent);
    d->setObjectName(name);
    d->setDisplayFormat("d.M.yyyy");
    // Qt shows the special text in place of the minimum date, so day zero appears blank. The text
    // is a space because an empty special text would switch this off and 30.12.1899 would show.
    d->setMinimumDate(HdrDayZero);
    d->setSpecialValueText(" ");
    return d;
}

void HdrShowDate(QDateEdit* d, double days) {
    // The cast drops the time of day: 2.75 becomes 2 days and shows 1.1.1900. Zero, a negative
    // number or a fraction below 1 ends at day zero and shows blank.
    d->setDate(days > 0 ? HdrDayZero.addDays(qint64(days)) : HdrDayZero);
}

double HdrDateOf(const QDateEdit* d) {
    // The inverse of HdrShowDate for whole days: 1.1.1900 gives 2, and the blank day zero gives 0.
    return d->date() <= HdrDayZero ? 0.0 : double(HdrDayZero.daysTo(d->date()));
}

// A whole number of the header: the value when it is valid and not 0, else 0.
int32_t HdrNumber(const QLineEdit* e, int32_t lo, int32_t hi) {
    // toInt clears ok for empty text, letters or a number too large for an int, and all of these
    // end as 0. With the limits 1900 and 2999, "2024" gives 2024 while "24" gives 0.
    bool ok = false;
    const int32_t v = e->text().trimmed().toInt(&ok);
    return ok && v >= lo && v <= hi ? v : 0;
}

QString HdrNumberText(int32_t v) {
    // 0 stands for "not given" and shows as an empty field, which HdrNumber reads back as 0.
    return v ? QString::number(v) : QString();
}

// The person lists and the maker lines keep their entries between runs of the program.
std::string HdrJoinItems(const QComboBox* c) {
    // The entries go into one string in list order, parted by "|": the entries A and B give "A|B",
    // and an empty list gives an empty string. HdrSplitItems takes it apart again.
    std::string s;
    for (int i = 0; i < c->count(); ++i)
        s += (i ? "|" : "") + c->itemText(i).toStdString();
    return s;
}

// Adds to what the list already holds. Empty pieces and entries found in the list are passed over,
// so binding another header to the same window does not double the persons.
void HdrSplitItems(QComboBox* c, const std::string& s) {
    std::istringstream in(s);
    for (std::string item; std::getline(in, item, '|');)
        if (!item.empty() && c->findText(HdrQ(item)) < 0)
            c->addItem(HdrQ(item));
}

} // namespace

TFGpHdr::TFGpHdr() {
    setObjectName("FGpHdr");
    setWindowTitle(QString::fromUtf8("Nastavení pro GP a ZPMZ"));
    // The message and the two file dialogs are held as replaceable functions. NactiGpl and UlozGpl
    // return at once when their file function is empty.
    Message = [](const std::string& text) { ShellDialogs().ShowMessage(text); };
    OtevriSoubor = [](const TFileDialogSpec& spec) { return ShellDialogs().OpenFileName(spec); };
    UlozSoubor = [](const TFileDialogSpec& spec) { return ShellDialogs().SaveFileName(spec); };
    auto* layout = new QVBoxLayout(this);
    Pages = new QTabWidget(this);
    Pages->setObjectName("PageControl1");
    Pages->addTab(StranaSpolecne(), QString::fromUtf8("Společné"));
    Pages->addTab(StranaGP(), "GP");
    Pages->addTab(StranaZPMZ(), "ZPMZ");
    Pages->addTab(StranaNabyvatele(), QString::fromUtf8("Nabyvatelé"));
    Pages->addTab(StranaTexty(), QString::fromUtf8("Doplňkové texty"));
    // The pages of the acquirers and of the additional texts are built but not shown. Napln still
    // fills their controls, so they have to exist.
    Pages->setTabVisible(3, false);
    Pages->setTabVisible(4, false);
    layout->addWidget(Pages, 1);
    auto* bar = new QHBoxLayout;
    BtnNactiGpl = new QPushButton(QString::fromUtf8("Načti GPL"), this);
    BtnNactiGpl->setObjectName("BtnNactiGpl");
    BtnUlozGpl = new QPushButton(QString::fromUtf8("Ulož GPL"), this);
    BtnUlozGpl->setObjectName("BtnUlozGpl");
    // Both buttons stay hidden until VlastniData shows them, for a header that the window itself
    // owns. Without setAutoDefault(false) a button in a QDialog could be pressed by Enter, which
    // here has to move the focus.
    for (QPushButton* b : {BtnNactiGpl, BtnUlozGpl}) {
        b->setAutoDefault(false);
        b->hide();
        bar->addWidget(b);
    }
    connect(BtnNactiGpl, &QPushButton::clicked, this, [this] { NactiGpl(); });
    connect(BtnUlozGpl, &QPushButton::clicked, this, [this] { UlozGpl(); });
    bar->addStretch(1);
    BtnOK = new QPushButton("OK", this);
    BtnOK->setObjectName("BtnOK");
    BtnOK->setAutoDefault(false);
    bar->addWidget(BtnOK);
    layout->addLayout(bar);
    connect(BtnOK, &QPushButton::clicked, this, &TFGpHdr::accept);
    // PropojTexty copies the control pointers into its tables, so it may run only after the pages
    // have created the controls.
    PropojTexty();
    // GDM_KATUZE tells that a territory was chosen. The handler holds this window, hence the
    // Unregister in the destructor.
    FReceiver = platform::MessageBus().Register([this](platform::TMessage& m) {
        if (m.Msg == GDM_KATUZE)
            UzemiZvoleno();
    });
}

TFGpHdr::~TFGpHdr() {
    // The bus must drop the handler first, as it would otherwise call into a window that is being
    // destroyed.
    platform::MessageBus().Unregister(FReceiver);
    // The controls signal while QWidget frees them, when this window is no longer one.
    for (QObject* o : findChildren<QObject*>())
        o->disconnect(this);
}

QWidget* TFGpHdr::StranaSpolecne() {
    // The page has no parent here; addTab in the constructor gives it to the tab widget, which
    // then owns it and its controls.
    auto* page = new QWidget;
    auto* form = new QFormLayout(page);
    CbSourSys = HdrList(page, "CbSourSys", false);
    CbSourSys->addItems({"S-JTSK", QString::fromUtf8("gusterbergský"), QString::fromUtf8("svatoštěpánský"),
                         QString::fromUtf8("místní")});
    EdKuKod = HdrEdit(page, "EdKuKod", 6);
    EdKuKod->setReadOnly(true);
    BtnVyber = new QPushButton("Vyber", page);
    BtnVyber->setObjectName("BtnVyber");
    auto* ku = new QHBoxLayout;
    ku->addWidget(EdKuKod);
    ku->addWidget(BtnVyber);
    EdCisloGP = HdrEdit(page, "EdCisloGP", 31);
    CbTypGP = HdrList(page, "CbTypGP", false);
    ChkZpresneni = new QCheckBox(QString::fromUtf8("Zpřesnění"), page);
    ChkZpresneni->setObjectName("ChkZpresneni");
    EdZpmz = HdrEdit(page, "EdZpmz", 5);
    EdZpmz->setReadOnly(true);
    EdRok = HdrEdit(page, "EdRok", 4);
    CbHranyOznac = HdrList(page, "CbHranyOznac", true);
    EdMapList = HdrEdit(page, "EdMapList", 40);
    BtnMapList = new QPushButton("...", page);
    BtnMapList->setObjectName("BtnMapList");
    BtnMapList->setAutoDefault(false);
    auto* list = new QHBoxLayout;
    list->addWidget(EdMapList);
    list->addWidget(BtnMapList);
    EdOkres = HdrEdit(page, "EdOkres", 32);
    EdObec = HdrEdit(page, "EdObec", 48);
    EdKuNazev = HdrEdit(page, "EdKuNazev", 64);
    EdKatUrad = HdrEdit(page, "EdKatUrad", 64);
    EdKatPrac = HdrEdit(page, "EdKatPrac", 64);
    EdPorCis = HdrEdit(page, "EdPorCis", 3);
    ChkDvojiCis = new QCheckBox(QString::fromUtf8("Dvojí číslování"), page);
    ChkDvojiCis->setObjectName("ChkDvojiCis");
    for (size_t i = 0; i < EdZprac.size(); ++i)
        EdZprac[i] = HdrEdit(page, ("EdZprac" + std::to_string(i + 1)).c_str(), 39);
    MemoPro = new QPlainTextEdit(page);
    MemoPro->setObjectName("MemoPro");
    MemoPro->setMaximumHeight(48);
    BtnUcel = new QPushButton(QString::fromUtf8("Přidá popis účelu GP"), page);
    BtnUcel->setObjectName("BtnUcel");
    BtnVyber->setAutoDefault(false);
    BtnUcel->setAutoDefault(false);

    form->addRow(QString::fromUtf8("Souřadnicový systém:"), CbSourSys);
    form->addRow("KU:", ku);
    form->addRow(QString::fromUtf8("Číslo GP:"), EdCisloGP);
    form->addRow("Typ mapy:", CbTypGP);
    form->addRow(QString(), ChkZpresneni);
    form->addRow(QString::fromUtf8("Číslo ZPMZ:"), EdZpmz);
    form->addRow("Rok:", EdRok);
    form->addRow(QString::fromUtf8("Označení hranic:"), CbHranyOznac);
    form->addRow(QString::fromUtf8("Mapový list:"), list);
    form->addRow("Okres:", EdOkres);
    form->addRow("Obec:", EdObec);
    form->addRow(QString::fromUtf8("Název KÚ:"), EdKuNazev);
    form->addRow(QString::fromUtf8("Kat. úřad:"), EdKatUrad);
    form->addRow(QString::fromUtf8("Pracoviště:"), EdKatPrac);
    form->addRow("PORCIS:", EdPorCis);
    form->addRow(QString(), ChkDvojiCis);
    for (QLineEdit* e : EdZprac)
        form->addRow(QString::fromUtf8("Vyhotovitel:"), e);
    form->addRow(QString::fromUtf8("Účel:"), MemoPro);
    form->addRow(QString(), BtnUcel);

    // The list counts from 0 and the header's system from 1, so the first entry, S-JTSK, is system
    // 1. Index -1, an empty selection, is ignored.
    connect(CbSourSys, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (!FPlni && FData && i >= 0)
            FData->SetSourSyst(i + 1);
    });
    // The signal activated comes from the user's choice and not from setCurrentIndex, so no test
    // of FPlni is needed. After the type is set the system is read back from the header and shown,
    // with the signals blocked so that showing it does not set it again.
    connect(CbTypGP, &QComboBox::activated, this, [this] {
        if (!FData)
            return;
        FData->SetTypGP(TGpHdrCtrl::TypeOfName(CbTypGP->currentText().toStdString()));
        const QSignalBlocker b(CbSourSys);
        CbSourSys->setCurrentIndex(FData->SourSyst() - 1);
    });
    // The signal clicked is not sent by setChecked, so filling the window leaves the header alone
    // without a test of FPlni.
    connect(ChkZpresneni, &QCheckBox::clicked, this, [this](bool on) {
        if (FData)
            FData->JeZpresneni = on;
    });
    connect(CbHranyOznac, &QComboBox::currentTextChanged, this, [this](const QString& t) {
        if (!FPlni && FData)
            FData->HranyOznac = t.toStdString();
    });
    connect(EdMapList, &QLineEdit::editingFinished, this, [this] {
        if (FCtrl)
            FCtrl->SetMapSheet(EdMapList->text().toStdString());
    });
    // A year outside 1900 to 2999, or text that is no number, is stored as 0. The signal
    // editingFinished is not sent by setText, so Napln does not trigger this.
    connect(EdRok, &QLineEdit::editingFinished, this, [this] {
        if (FData)
            FData->ROK = HdrNumber(EdRok, 1900, 2999);
    });
    connect(EdPorCis, &QLineEdit::editingFinished, this, [this] {
        if (FData)
            FData->PorCis = HdrNumber(EdPorCis, 1, 999);
    });
    // These fields are held in the ANSI code page, so the text is converted on the way in, and
    // Napln converts it back to UTF-8. The signal textChanged is also sent by setText, hence the
    // test of FPlni.
    for (size_t i = 0; i < EdZprac.size(); ++i)
        connect(EdZprac[i], &QLineEdit::textChanged, this, [this, i](const QString& t) {
            if (!FPlni && FData)
                FData->FZprac[i].Assign(Utf8ToAnsi(t.toStdString()));
        });
    connect(MemoPro, &QPlainTextEdit::textChanged, this, [this] {
        if (!FPlni && FCtrl)
            FCtrl->SetPurpose(MemoPro->toPlainText().toStdString());
    });
    connect(BtnUcel, &QPushButton::clicked, this, [this] { UcelZNabidky(); });
    connect(BtnMapList, &QPushButton::clicked, this, [this] { VyberList(); });
    connect(BtnVyber, &QPushButton::clicked, this, [this] {
        // The flag has to be up before the chooser opens: UzemiZvoleno takes the territory from
        // the registry only when it finds the flag set, and otherwise a message of a choice clears
        // the territory.
        FZadanoKATUZE = true;
        PrehledKU().VyberKATUZE_(FData ? FData->KuKod : 0);
    });
    return page;
}

QWidget* TFGpHdr::StranaGP() {
    auto* page = new QWidget;
    auto* form = new QFormLayout(page);
    CbOver = HdrList(page, "CbOver", true);
    CbPotvr = HdrList(page, "CbPotvr", true);
    // The length is limited on the inner line edit. The insert policy acts when Enter is pressed
    // in the list, while the handler below also covers leaving it with Tab or the mouse.
    for (QComboBox* c : {CbOver, CbPotvr}) {
        c->lineEdit()->setMaxLength(31);
        c->setInsertPolicy(QComboBox::InsertAlphabetically);
        // A person typed in joins the list when the list is left.
        connect(c->lineEdit(), &QLineEdit::editingFinished, this, [c] {
            const QString t = c->currentText().trimmed();
            if (!t.isEmpty() && c->findText(t) < 0) {
                // Signals are blocked because inserting and selecting the entry would report a
                // change of text once more; the typed name has already reached the header through
                // currentTextChanged.
                const QSignalBlocker b(c);
                int at = 0;
                // Stops at the first entry that does not sort before the new one by the rules of
                // the user's language: B typed into a list of A and C stops at 1 and goes between
                // them. An empty list leaves it at 0.
                while (at < c->count() && QString::localeAwareCompare(c->itemText(at), t) < 0)
                    ++at;
                c->insertItem(at, t);
                c->setCurrentIndex(at);
            }
        });
    }
    DtOver = HdrDateEdit(page, "DtOver");
    DtPotvr = HdrDateEdit(page, "DtPotvr");
    EdCjOver = HdrEdit(page, "EdCjOver", 15);
    EdCjPotvr = HdrEdit(page, "EdCjPotvr", 15);
    EdCjOverReg = HdrEdit(page, "EdCjOverReg", 15);
    CbMerKN = HdrList(page, "CbMerKN", false);
    CbMerPK = HdrList(page, "CbMerPK", false);
    // Both lists are filled from GpMeritka in the same order, and the header stores only the
    // position. A change of that order would change the meaning of the stored iMerKN and iMerPK.
    for (const char* m : GpMeritka) {
        CbMerKN->addItem(m);
        CbMerPK->addItem(m);
    }
    static constexpr const char* srazky[] = {"Sd=", "Sv=", "P="};
    for (size_t i = 0; i < EdSrazky.size(); ++i)
        EdSrazky[i] = HdrEdit(page, ("EdSrazka" + std::to_string(i)).c_str(), 4);

    form->addRow(QString::fromUtf8("Ověřil:"), CbOver);
    form->addRow(QString::fromUtf8("Datum ověření:"), DtOver);
    form->addRow(QString::fromUtf8("Číslo ověření:"), EdCjOver);
    form->addRow(QString::fromUtf8("Číslo v seznamu ÚOZI:"), EdCjOverReg);
    form->addRow("Potvrdil:", CbPotvr);
    form->addRow("Datum potvrzení:", DtPotvr);
    form->addRow(QString::fromUtf8("Číslo potvrzení:"), EdCjPotvr);
    // The first value is the index of the row's first shrinkage field: KN uses 0 to 2 and PK 3 to
    // 5. With first 3 and k 1 the field is number 4, which SrazkaDat maps to SvPK, so the order
    // here and there must agree.
    for (const auto& [name, scale, first] :
         {std::tuple{"KN", CbMerKN, size_t(0)}, {"PK", CbMerPK, size_t(3)}}) {
        auto* row = new QHBoxLayout;
        row->addWidget(scale);
        for (size_t k = 0; k < 3; ++k) {
            row->addWidget(new QLabel(srazky[k], page));
            row->addWidget(EdSrazky[first + k]);
        }
        form->addRow(QString::fromUtf8("Měřítko ") + name + ":", row);
    }

    connect(CbOver, &QComboBox::currentTextChanged, this, [this](const QString& t) {
        if (!FPlni && FData)
            FData->FOver = t.toStdString();
    });
    connect(CbPotvr, &QComboBox::currentTextChanged, this, [this](const QString& t) {
        if (!FPlni && FData)
            FData->FPotvr = t.toStdString();
    });
    connect(CbMerKN, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (!FPlni && FData)
            FData->iMerKN = i;
    });
    connect(CbMerPK, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (!FPlni && FData)
            FData->iMerPK = i;
    });
    for (size_t i = 0; i < EdSrazky.size(); ++i)
        connect(EdSrazky[i], &QLineEdit::editingFinished, this, [this, i] { Srazka(i); });
    return page;
}

QWidget* TFGpHdr::StranaZPMZ() {
    auto* page = new QWidget;
    auto* form = new QFormLayout(page);
    EdZameril = HdrEdit(page, "EdZameril", 27);
    DtMer = HdrDateEdit(page, "DtMer");
    EdPristroj = HdrEdit(page, "EdPristroj", 31);
    EdCisloRizeni = HdrEdit(page, "EdCisloRizeni", 19);
    EdParc1 = HdrEdit(page, "EdParc1", 27);
    EdParc2 = HdrEdit(page, "EdParc2", 47);
    MemoZpmz = new QPlainTextEdit(page);
    MemoZpmz->setObjectName("MemoZpmz");
    MemoZpmz->setLineWrapMode(QPlainTextEdit::NoWrap);
    form->addRow(QString::fromUtf8("Zaměřil:"), EdZameril);
    form->addRow(QString::fromUtf8("Datum měření:"), DtMer);
    form->addRow(QString::fromUtf8("Přístroj:"), EdPristroj);
    form->addRow(QString::fromUtf8("Číslo řízení KÚ:"), EdCisloRizeni);
    form->addRow(QString::fromUtf8("Dotčené parcely:"), EdParc1);
    form->addRow(QString(), EdParc2);
    form->addRow(QString::fromUtf8("Obsah ZPMZ:"), MemoZpmz);
    connect(MemoZpmz, &QPlainTextEdit::textChanged, this, [this] { ObsahZmenen(); });
    return page;
}

QWidget* TFGpHdr::StranaNabyvatele() {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    GridNabyv = new QTableWidget(0, 2, page);
    GridNabyv->setObjectName("GridNabyv");
    GridNabyv->setHorizontalHeaderLabels({"Id", "Nabyvatel"});
    layout->addWidget(GridNabyv);
    // Fires for an edited cell and would fire for the program's own changes too, so the code that
    // fills or numbers the grid blocks its signals.
    connect(GridNabyv, &QTableWidget::itemChanged, this, [this] { Nabyvatele(); });
    return page;
}

QWidget* TFGpHdr::StranaTexty() {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    // Makes one memo with its status line and sets the two members passed by reference. The event
    // filter is needed because a QPlainTextEdit has no signal for being left, as a line edit has
    // in editingFinished.
    const auto text = [&](const char* caption, const char* name, QPlainTextEdit*& memo, QLabel*& status) {
        layout->addWidget(new QLabel(QString::fromUtf8(caption), page));
        memo = new QPlainTextEdit(page);
        memo->setObjectName(name);
        memo->setLineWrapMode(QPlainTextEdit::NoWrap);
        memo->installEventFilter(this);
        layout->addWidget(memo, 1);
        status = new QLabel(page);
        layout->addWidget(status);
        QPlainTextEdit* m = memo;
        QLabel* l = status;
        connect(memo, &QPlainTextEdit::cursorPositionChanged, this, [m, l] {
            // Qt counts blocks and positions from 0 and the status line counts from 1, so a cursor
            // at the very start reads as row 1, column 1.
            const QTextCursor c = m->textCursor();
            l->setText(
                HdrQ(platform::Format(" Řádek:%-4d  Sloupec:%-3d   Řádků:%d",
                                      {c.blockNumber() + 1, c.positionInBlock() + 1, m->blockCount()})));
        });
    };
    text("Text nad  popiskou", "MemoNad", MemoNad, LabNad);
    text("Text pod výkazem dosavadního a nového stavu údajů KN", "MemoPod", MemoPod, LabPod);
    return page;
}

void TFGpHdr::Nabyvatele() {
    if (FPlni || !FData)
        return;
    // A row posted or deleted: the acquirers are the texts in row order.
    FData->FNabyvat.clear();
    // The list is rebuilt whole from the second column. Texts are cut to 77 characters and empty
    // rows are skipped, so rows A, empty, B give the two acquirers A and B.
    for (int r = 0; r < GridNabyv->rowCount(); ++r) {
        const QTableWidgetItem* i = GridNabyv->item(r, 1);
        const std::string t = i ? i->text().left(77).toStdString() : std::string();
        if (!t.empty())
            FData->FNabyvat.push_back(t);
    }
    CislujNabyvatele();
}

// Runs after every edit and after Napln. The grid's signals are blocked because setting a number
// would send itemChanged, which calls Nabyvatele and, through it, this method again.
void TFGpHdr::CislujNabyvatele() {
    // A row an acquirer, numbered, and an empty one for the next; the edited item stays in place.
    const QSignalBlocker b(GridNabyv);
    const int n = GridNabyv->rowCount();
    // Adds a row only when there is none or when the last one has text: two filled rows get a
    // third, empty one, and a further call adds nothing until that one is filled.
    if (n == 0 || (GridNabyv->item(n - 1, 1) && !GridNabyv->item(n - 1, 1)->text().isEmpty()))
        GridNabyv->insertRow(n);
    for (int r = 0; r < GridNabyv->rowCount(); ++r) {
        if (!GridNabyv->item(r, 0)) {
            auto* id = new QTableWidgetItem;
            // The number belongs to the program, so its cell cannot be edited; typing into it
            // would otherwise start a rebuild of the list.
            id->setFlags(id->flags() & ~Qt::ItemIsEditable);
            GridNabyv->setItem(r, 0, id);
        }
        GridNabyv->item(r, 0)->setText(QString::number(r + 1));
        if (!GridNabyv->item(r, 1))
            GridNabyv->setItem(r, 1, new QTableWidgetItem);
    }
}

bool TFGpHdr::eventFilter(QObject* o, QEvent* e) {
    // The texts of the hidden page go to the header when they are left.
    if (e->type() == QEvent::FocusOut && FData && (o == MemoNad || o == MemoPod)) {
        std::vector<std::string>& cil = o == MemoNad ? FData->NadPopis : FData->PodVykaz;
        cil.clear();
        for (QTextBlock b = static_cast<QPlainTextEdit*>(o)->document()->begin(); b.isValid(); b = b.next())
            cil.push_back(b.text().toStdString());
        // An empty document still has one block, so a single empty line means no text and is
        // stored as an empty list.
        if (cil.size() == 1 && cil.front().empty())
            cil.clear();
    }
    // The event is passed on, so the memo still handles the loss of focus itself.
    return QDialog::eventFilter(o, e);
}

void TFGpHdr::PropojTexty() {
    // The line edits hand their text to the header when they are left.
    const std::pair<QLineEdit*, std::string TGpDataObjN::*> texty[] = {
        {EdCisloGP, &TGpDataObjN::CisloGP},     {EdOkres, &TGpDataObjN::Okres},
        {EdObec, &TGpDataObjN::Obec},           {EdKuNazev, &TGpDataObjN::KuNazev},
        {EdKatUrad, &TGpDataObjN::KatUrad},     {EdKatPrac, &TGpDataObjN::KatPrac},
        {EdCjOver, &TGpDataObjN::CjOver},       {EdCjPotvr, &TGpDataObjN::CjPotvr},
        {EdCjOverReg, &TGpDataObjN::CjOverReg}, {EdZameril, &TGpDataObjN::Zameril},
        {EdPristroj, &TGpDataObjN::Pristroj},   {EdCisloRizeni, &TGpDataObjN::CisloRizeniKU},
        {EdParc1, &TGpDataObjN::Parc1},         {EdParc2, &TGpDataObjN::Parc2}};
    // The pointer and the field are copied into each handler because the table is gone once this
    // method returns. FPlni is not asked, as setText does not send editingFinished.
    for (const auto& [edit, field] : texty)
        connect(edit, &QLineEdit::editingFinished, this, [this, e = edit, f = field] {
            if (FData)
                FData->*f = e->text().toStdString();
        });
    // Unlike the line edits, a date edit sends dateChanged for setDate as well, so these handlers
    // must be silent while Napln runs.
    const std::pair<QDateEdit*, double TGpDataObjN::*> data[] = {
        {DtOver, &TGpDataObjN::DatOver}, {DtPotvr, &TGpDataObjN::DatPotvr}, {DtMer, &TGpDataObjN::DatMer}};
    for (const auto& [edit, field] : data)
        connect(edit, &QDateEdit::dateChanged, this, [this, e = edit, f = field] {
            if (!FPlni && FData)
                FData->*f = HdrDateOf(e);
        });
}

bool TFGpHdr::ShowModal(TGpHdrPort& hdr) {
    // A port without header data gets a header owned by the window. The result is true however the
    // window was closed.
    if (TGpDataObjN* data = hdr.HeaderData())
        SetData(*data);
    else
        VlastniData();
    ExecDialog(*this);
    return true;
}

void TFGpHdr::VlastniData() {
    // The member keeps this header alive, as FData and FCtrl only refer to it. Since it has no
    // plan behind it, the buttons for reading and writing a GPL file are shown with it.
    FVlastni = std::make_unique<TGpDataObjN>();
    FVlastni->ClearKatuze();
    BtnNactiGpl->show();
    BtnUlozGpl->show();
    SetData(*FVlastni);
}

void TFGpHdr::NactiGpl() {
    if (!FData || !OtevriSoubor)
        return;
    TFileDialogSpec spec;
    spec.Filter = "*.gpl (*.gpl)";
    const std::optional<std::string> name = OtevriSoubor(spec);
    if (!name)
        return;
    try {
        FData->LoadFromFile(*name);
    } catch (const std::exception& e) {
        Message(e.what());
        return;
    }
    // The flag goes up only when the registry is connected, the file gave a positive code and the
    // registry accepted that code. In the other cases the names read from the file stay.
    FZadanoKATUZE = PrehledKU().Connected() && FData->KuKod > 0 && PrehledKU().SetKATUZE(FData->KuKod);
    // True stands for opening a header: without the flag the territory just loaded is kept, where
    // a plain message would clear it.
    UzemiZvoleno(true);
    // The waiting messages are taken before Napln, so the controls show the header as the message
    // handlers have left it.
    platform::MessageBus().processPendingMessages();
    Napln();
}

void TFGpHdr::UlozGpl() {
    if (!FData || !UlozSoubor)
        return;
    if (TGpTextyObj* t = GpTexty())
        t->DoplnHrStab(FData->HranyOznac);
    TFileDialogSpec spec;
    spec.Filter = "*.gpl (*.gpl)";
    spec.DefaultExt = "gpl";
    spec.FileName = FData->FileName;
    const std::optional<std::string> name = UlozSoubor(spec);
    if (!name)
        return;
    // SaveToFile takes no name, so the header must carry the new one before the call. The old one
    // is kept aside for a failed write.
    const std::string predtim = FData->FileName;
    FData->FileName = *name;
    try {
        FData->SaveToFile();
    } catch (const std::exception& e) {
        FData->FileName = predtim; // the header names no file it was never written to
        Message(e.what());
    }
}

void TFGpHdr::SetData(TGpDataObjN& data) {
    FData = &data;
    FCtrl = std::make_unique<TGpHdrCtrl>(data);
    // The kept values go into the header before Napln shows it, so they appear in the controls
    // without a second fill.
    NactiUlozene();
    BtnVyber->setEnabled(PrehledKU().Connected());
    BtnMapList->setEnabled(Pohled() != nullptr);
    {
        const QSignalBlocker b(CbHranyOznac);
        CbHranyOznac->clear();
        if (const TGpTextyObj* t = GpTexty())
            for (const std::string& m : t->HrStabTx)
                CbHranyOznac->addItem(HdrQ(m));
        // A header without a marking takes the first one of the texts. Signals are blocked above,
        // so refilling the list cannot write its own entries into a header that already has a
        // marking.
        if (data.HranyOznac.empty() && CbHranyOznac->count() > 0)
            data.HranyOznac = CbHranyOznac->itemText(0).toStdString();
    }
    // A drawing in the VFK mode offers four map types and any other three. Napln keeps the
    // position within the list in use, so the list has to be filled before it is called.
    const bool vfk = data.Gds() && data.Gds()->ModEditVFK();
    CbTypGP->clear();
    CbTypGP->addItems(vfk ? QStringList{"Neuveden", "DKM", "KMD", "Graf/DKM"}
                          : QStringList{"Neuveden", "KM-D", QString::fromUtf8("Grafická")});
    Napln();
    // Must follow Napln: UzemiZvoleno looks at the map type shown in CbTypGP to decide whether to
    // guess one, and it overwrites the territory fields Napln has filled.
    FZadanoKATUZE = PrehledKU().Connected() && data.KuKod > 0 && PrehledKU().SetKATUZE(data.KuKod);
    UzemiZvoleno(true);
}

void TFGpHdr::NactiUlozene() {
    TGpDataObjN& d = *FData;
    // Each value already in the header is passed as the default, so a missing key leaves it as it
    // was, while a stored one replaces it.
    ReadWindowPlacement(*this, HdrStorage, {}, [&](const platform::TMemIniFile& f) {
        d.FOver = f.ReadString(HdrStorage, "Over", d.FOver);
        d.CjOverReg = f.ReadString(HdrStorage, "CjOverReg", d.CjOverReg);
        d.Zameril = f.ReadString(HdrStorage, "Zameril", d.Zameril);
        d.Pristroj = f.ReadString(HdrStorage, "Pristroj", d.Pristroj);
        for (size_t i = 0; i < d.FZprac.size(); ++i) {
            const std::string key = "Zhotovil_" + std::to_string(i + 1);
            d.FZprac[i].Assign(Utf8ToAnsi(f.ReadString(HdrStorage, key, AnsiToUtf8(d.FZprac[i].Str()))));
        }
        // Without the blockers, adding entries and selecting one would write that person into the
        // header. Napln later shows the header's own names in both lists.
        const QSignalBlocker b1(CbOver), b2(CbPotvr);
        HdrSplitItems(CbOver, f.ReadString(HdrStorage, "Overil.Items", ""));
        HdrSplitItems(CbPotvr, f.ReadString(HdrStorage, "Potvrdil.Items", ""));
        CbOver->setCurrentIndex(f.ReadInteger(HdrStorage, "Overil.ItemIndex", -1));
        CbPotvr->setCurrentIndex(f.ReadInteger(HdrStorage, "Potvrdil.ItemIndex", -1));
    });
}

// The keys must match those of NactiUlozene. Of the person who confirms, only the list and the
// selected position are kept, while the name of the one who verifies is also kept as text.
void TFGpHdr::UlozUlozene() {
    const TGpDataObjN& d = *FData;
    WriteWindowPlacement(*this, HdrStorage, [&](platform::TMemIniFile& f) {
        f.WriteString(HdrStorage, "Over", d.FOver);
        f.WriteString(HdrStorage, "CjOverReg", d.CjOverReg);
        f.WriteString(HdrStorage, "Zameril", d.Zameril);
        f.WriteString(HdrStorage, "Pristroj", d.Pristroj);
        for (size_t i = 0; i < d.FZprac.size(); ++i)
            f.WriteString(HdrStorage, "Zhotovil_" + std::to_string(i + 1), AnsiToUtf8(d.FZprac[i].Str()));
        f.WriteString(HdrStorage, "Overil.Items", HdrJoinItems(CbOver));
        f.WriteString(HdrStorage, "Potvrdil.Items", HdrJoinItems(CbPotvr));
        f.WriteInteger(HdrStorage, "Overil.ItemIndex", CbOver->currentIndex());
        f.WriteInteger(HdrStorage, "Potvrdil.ItemIndex", CbPotvr->currentIndex());
    });
}

void TFGpHdr::Napln() {
    const TGpDataObjN& d = *FData;
    // While this is true the handlers that answer to programmed changes return without writing.
    // Without it, setting one control could store its text in the header before the others are
    // filled.
    FPlni = true;
    EdCisloGP->setText(HdrQ(d.CisloGP));
    // The last entry is the limit: a position of 3 in the list of three types selects entry 2.
    CbTypGP->setCurrentIndex(std::min(TGpHdrCtrl::TypePosition(d.TypGP()), CbTypGP->count() - 1));
    ChkZpresneni->setChecked(d.JeZpresneni);
    CbSourSys->setCurrentIndex(d.SourSyst() - 1);
    EdKuKod->setText(HdrNumberText(d.KuKod));
    EdZpmz->setText(HdrNumberText(d.ZPMZ));
    EdRok->setText(HdrNumberText(d.ROK));
    CbHranyOznac->setCurrentText(HdrQ(d.HranyOznac));
    // A sheet is proposed only when the header has none, from the centre of the view, and it has
    // to come before the field is set, so that the proposal shows.
    if (d.MapList.empty())
        FCtrl->ProposeMapSheet(ListStreduPohledu());
    EdMapList->setText(HdrQ(d.MapList));
    EdOkres->setText(HdrQ(d.Okres));
    EdObec->setText(HdrQ(d.Obec));
    EdKuNazev->setText(HdrQ(d.KuNazev));
    EdKatUrad->setText(HdrQ(d.KatUrad));
    EdKatPrac->setText(HdrQ(d.KatPrac));
    EdPorCis->setText(HdrNumberText(d.PorCis));
    CbOver->setCurrentText(HdrQ(d.FOver));
    HdrShowDate(DtOver, d.DatOver);
    EdCjOver->setText(HdrQ(d.CjOver));
    EdCjOverReg->setText(HdrQ(d.CjOverReg));
    CbPotvr->setCurrentText(HdrQ(d.FPotvr));
    HdrShowDate(DtPotvr, d.DatPotvr);
    EdCjPotvr->setText(HdrQ(d.CjPotvr));
    CbMerKN->setCurrentIndex(d.iMerKN);
    CbMerPK->setCurrentIndex(d.iMerPK);
    // A shrinkage above 0 shows with one decimal, such as 2.5; anything else shows as "0".
    for (size_t i = 0; i < EdSrazky.size(); ++i)
        EdSrazky[i]->setText(*SrazkaDat(i) > 0 ? QString::number(double(*SrazkaDat(i)), 'f', 1) : "0");
    EdZameril->setText(HdrQ(d.Zameril));
    HdrShowDate(DtMer, d.DatMer);
    EdPristroj->setText(HdrQ(d.Pristroj));
    EdCisloRizeni->setText(HdrQ(d.CisloRizeniKU));
    EdParc1->setText(HdrQ(d.Parc1));
    EdParc2->setText(HdrQ(d.Parc2));
    QStringList obsah;
    for (const std::string& l : d.FZpmzObsah)
        obsah << HdrQ(l);
    MemoZpmz->setPlainText(obsah.join('\n'));
    MemoPro->setPlainText(HdrQ(FCtrl->PurposeText()));
    for (size_t i = 0; i < EdZprac.size(); ++i)
        EdZprac[i]->setText(HdrQ(AnsiToUtf8(d.FZprac[i].Str())));
    const auto radky = [](const std::vector<std::string>& v) {
        QStringList l;
        for (const std::string& s : v)
            l << HdrQ(s);
        return l.join('\n');
    };
    MemoNad->setPlainText(radky(d.NadPopis));
    MemoPod->setPlainText(radky(d.PodVykaz));
    FPlni = false;
    // Dropping all rows frees the old items, so none of a longer earlier list remains. FPlni is
    // already down here, so the fill below relies on blocked signals instead.
    GridNabyv->setRowCount(0);
    {
        const QSignalBlocker b(GridNabyv);
        GridNabyv->setRowCount(int(d.FNabyvat.size()));
        for (size_t r = 0; r < d.FNabyvat.size(); ++r)
            GridNabyv->setItem(int(r), 1, new QTableWidgetItem(HdrQ(d.FNabyvat[r])));
    }
    CislujNabyvatele();
}

// There are three cases. With the flag set, the territory is taken from the registry. Without it,
// a plain message clears the territory, while opening leaves the header as it came. In each case
// the fields are then shown again from the header.
void TFGpHdr::UzemiZvoleno(bool opening) {
    if (!FData)
        return;
    TGpDataObjN& d = *FData;
    TPrehledKUPort& ku = PrehledKU();
    if (FZadanoKATUZE) {
        // The flag holds for one choice only; a later message without a new request takes the
        // clearing branch.
        FZadanoKATUZE = false;
        d.KuKod = ku.BlKOD();
        d.PorCis = ku.PorCis();
        d.KuNazev = ku.BlNazev();
        d.Okres = ku.BlOkres();
        d.Obec = ku.BlObec();
        d.KatUrad = ku.BlKpu1();
        d.KatPrac = ku.BlKpu2();
        ChkDvojiCis->setChecked(ku.DvojiCis());
        TPrehledKURadek row;
        const bool known = ku.AktRadek(row);
        // A guess is made only while the type is the first entry, "Neuveden", or none is selected,
        // so a type already shown is not replaced.
        if (CbTypGP->currentIndex() <= 0) {
            CbTypGP->setCurrentIndex(0);
            const TGpMapTypeGuess g =
                TGpHdrCtrl::GuessMapType(row.STAV_DIG, d.Gds() && d.Gds()->ModEditVFK());
            if (const int32_t t = TGpHdrCtrl::TypeOfName(g.Name); t > 0)
                CbTypGP->setCurrentIndex(TGpHdrCtrl::TypePosition(t));
            if (g.Warning == 1)
                Message("V aktuálním kú není digitální mapa. S největší pravděpodobností byste měli zrušit "
                        "nastavení DKM ve vlastnostech výkresu.");
            else if (g.Warning == 2)
                Message(
                    "Tvorba GP zřejmě nebude korektní. Ve vlastnostech výkresu je zrušen atribut umožňující "
                    "tvorbu GP v digitální mapě, přestože dané kú má digitální mapu.");
        }
        // Only a system outside the list is replaced, so a valid one survives a change of
        // territory. The default is 1, S-JTSK, unless a known registry row says other than "ano";
        // then it is the last entry, number 4, the local system.
        if (d.SourSyst() < 1 || d.SourSyst() > CbSourSys->count())
            d.SetSourSyst(known && row.S_JTSK != "ano" ? CbSourSys->count() : 1);
    } else if (!opening) {
        d.ClearKatuze();
        ChkDvojiCis->setChecked(false);
    }
    // Shows what the header already holds; with signals blocked the handler does not set the
    // system again.
    const QSignalBlocker b(CbSourSys);
    CbSourSys->setCurrentIndex(d.SourSyst() - 1);
    EdKuKod->setText(HdrNumberText(d.KuKod));
    EdPorCis->setText(HdrNumberText(d.PorCis));
    for (const auto& [e, v] : {std::pair{EdKuNazev, &d.KuNazev},
                               {EdOkres, &d.Okres},
                               {EdObec, &d.Obec},
                               {EdKatUrad, &d.KatUrad},
                               {EdKatPrac, &d.KatPrac}})
        e->setText(HdrQ(*v));
    // Without a plan number these fields are shown but cannot be edited. With one, the focus also
    // goes to the ZPMZ number.
    const bool plan = !d.CisloGP.empty();
    for (QWidget* w : std::initializer_list<QWidget*>{EdKuNazev, EdOkres, EdObec, EdKatUrad, EdKatPrac,
                                                      EdPorCis, ChkDvojiCis, ChkZpresneni})
        w->setEnabled(plan);
    if (plan)
        EdZpmz->setFocus();
}

// Gives null when the header, its drawing, the drawing's broker or the view is absent. VyberList
// and ListStreduPohledu test for it, and SetData disables the sheet button by it.
const TGDView* TFGpHdr::Pohled() const {
    const TGDSource* g = FData ? FData->Gds() : nullptr;
    return g && g->BRO() ? g->BRO()->GDVA() : nullptr;
}

std::string TFGpHdr::NazevListu(const TDPoint& p) const {
    const TMapSheets& listy = WorkGdsPorts().MapSheets;
    const int32_t system = FData ? FData->SourSyst() : 0;
    // The system decides which naming function is used, and an unset one gives an empty name. For
    // the older systems the number passed is one lower: system 3 calls List2880 with 2.
    if (system == 1)
        return listy.NazevListuBodu ? listy.NazevListuBodu(p) : std::string();
    // The 1:2880 sheets of the Gusterberg (2) and the St. Stephen (3) system.
    if ((system == 2 || system == 3) && listy.List2880)
        return listy.List2880(system - 1, p);
    // Reached for the local system, for no header, and when List2880 is not set: there is no sheet
    // name to offer.
    return {};
}

std::string TFGpHdr::ListStreduPohledu() const {
    const TGDView* v = Pohled();
    if (!v)
        return {};
    // The middle of the visible range stands for the plan's position: X from 1000 to 3000 gives
    // 2000. Without a view the proposal is empty.
    const TDRect& r = v->ReferLimitsIn;
    return NazevListu({(r.X1 + r.X2) / 2, (r.Y1 + r.Y2) / 2});
}

void TFGpHdr::VyberList() {
    const TGDView* v = Pohled();
    if (!v || !FData)
        return;
    TSelMLForm f(
        *v, [this](const TDPoint& p) { return NazevListu(p); }, this);
    if (ExecDialog(f) != QDialog::Accepted)
        return;
    const int32_t t = FData->TypGP();
    std::string list = f.Edit1->text().trimmed().toStdString();
    // For types 1 and 5 the type's name and a comma go before the sheet, and the other types store
    // the sheet alone.
    if (t == 1 || t == 5)
        list = std::string(GpMapTypes[size_t(t)]) + "," + list;
    // setText does not send editingFinished, so the header gets the sheet by the direct call that
    // follows.
    EdMapList->setText(HdrQ(list));
    FCtrl->SetMapSheet(list);
}

float* TFGpHdr::SrazkaDat(size_t i) const {
    TGpDataObjN& d = *FData;
    // The order is that of the fields on the page, three for KN and then three for PK. The caller
    // must have a header bound and pass an index from 0 to 5, as neither is tested here; the
    // pointer leads into that header.
    float* const srazky[] = {&d.SdKN, &d.SvKN, &d.PKN, &d.SdPK, &d.SvPK, &d.PPK};
    return srazky[i];
}

void TFGpHdr::Srazka(size_t i) {
    if (!FData)
        return;
    bool ok = false;
    // A decimal comma is read as a point, so "2,5" gives 2.5. Text that is no number stores 0.
    const double v = EdSrazky[i]->text().trimmed().replace(',', '.').toDouble(&ok);
    *SrazkaDat(i) = ok ? TGpHdrCtrl::ShrinkageStored(v) : 0.0f;
    // For a number that is not accepted, the beep and the returned focus ask for another; the
    // header meanwhile holds what ShrinkageStored made of it. Text that is no number does not come
    // here.
    if (ok && !TGpHdrCtrl::ShrinkageAccepted(v)) {
        platform::Beep();
        EdSrazky[i]->setFocus();
    }
}

void TFGpHdr::ObsahZmenen() {
    if (FPlni || !FData)
        return;
    // Pasted text can pass the limit by many lines at once, so everything behind the last allowed
    // line is cut in one step: of 20 lines the first 15 stay.
    if (MemoZpmz->blockCount() > HdrContentLines) {
        platform::Beep();
        // Blocks count from 0, so the 15th line is block 14. The selection starts at its end,
        // which takes the line break along and leaves no empty 16th line.
        QTextCursor c(MemoZpmz->document()->findBlockByNumber(HdrContentLines - 1));
        c.movePosition(QTextCursor::EndOfBlock);
        c.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
        // Removing the text sends textChanged, which would enter this method again in the middle
        // of the cut.
        const QSignalBlocker b(MemoZpmz);
        c.removeSelectedText();
        platform::Beep();
    }
    std::vector<std::string> lines;
    for (QTextBlock b = MemoZpmz->document()->begin(); b.isValid(); b = b.next())
        lines.push_back(b.text().toStdString());
    // An emptied memo still has one empty block; it is stored as no content at all.
    if (lines.size() == 1 && lines.front().empty())
        lines.clear();
    // CutContent works on the copy meant for the header; the text in the memo is not set again, so
    // the cursor stays where the user types.
    TGpHdrCtrl::CutContent(lines);
    FData->FZpmzObsah = std::move(lines);
}

void TFGpHdr::UcelZNabidky() {
    if (!FData)
        return;
    QMenu menu(this);
    // Each menu entry carries the index of its reason, so the choice does not depend on the
    // entry's position in the menu.
    for (const auto& [text, index] : FData->DuvodZmenyObjN.ZpmzPopUp())
        menu.addAction(HdrQ(text))->setData(index);
    QAction* a = ExecMenu(menu, MemoPro->mapToGlobal(QPoint(0, 0)));
    if (!a)
        return;
    const int32_t index = a->data().toInt();
    const std::vector<TGpPopiskaPro>& duvody = FData->DuvodZmenyObjN.Duvody();
    // An index outside the list of reasons is dropped before it is used to read from it.
    if (index < 0 || size_t(index) >= duvody.size())
        return;
    const std::string pro1 = AnsiToUtf8(duvody[size_t(index)].Pro1.Str());
    const std::string pro2 = AnsiToUtf8(duvody[size_t(index)].Pro2.Str());
    // Appending sends textChanged, and its handler passes the whole text to FCtrl, so the purpose
    // needs no separate store here. The second line is added only when the reason has one.
    MemoPro->appendPlainText(HdrQ(pro1));
    if (!pro2.empty())
        MemoPro->appendPlainText(HdrQ(pro2));
    // With more than two lines the low memo would stay scrolled to its end, so the cursor goes
    // back to the start.
    if (MemoPro->blockCount() > 2)
        MemoPro->moveCursor(QTextCursor::Start);
    FData->DuvodZmenyObjN.Zmena_Dudvodu = index;
    CbTypGP->setFocus();
}

QWidget* TFGpHdr::PoEnteru(QWidget* from) const {
    // Pairs of a control and the one that Enter leads to; the first match counts. The plan number
    // goes to the coordinate system only while that list is enabled, else to the territory code. A
    // control not named here gives null, and the caller then follows the normal tab order.
    const std::pair<QWidget*, QWidget*> dalsi[] = {
        {EdCisloGP, CbSourSys->isEnabled() ? static_cast<QWidget*>(CbSourSys) : EdKuKod},
        {EdKuKod, EdZpmz},
        {EdZpmz, EdRok},
        {EdRok, CbHranyOznac},
        {CbHranyOznac, EdMapList},
        {EdZprac[0], EdZprac[1]},
        {EdZprac[1], EdZprac[2]},
        {EdPristroj, EdCisloRizeni},
        {EdCisloRizeni, EdParc1},
        {EdParc1, EdParc2},
        {EdParc2, MemoZpmz},
    };
    for (const auto& [z, na] : dalsi)
        if (from == z)
            return na;
    return nullptr;
}

void TFGpHdr::Fokus(QWidget* w) {
    // Starts with the wanted control itself and goes on along the focus chain until one can take
    // the focus. The chain is a ring, so the search ends when it is back at the start; then the
    // focus stays where it was.
    for (QWidget* n = w; n; n = n->nextInFocusChain()) {
        if (n->isEnabled() && n->isVisible() && n->focusPolicy() != Qt::NoFocus) {
            n->setFocus(Qt::TabFocusReason);
            return;
        }
        if (n->nextInFocusChain() == w)
            break;
    }
}

void TFGpHdr::keyPressEvent(QKeyEvent* e) {
    const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
    QWidget* f = focusWidget();
    // A read-only line edit leaves typed characters unhandled and they arrive here, which gives
    // the chance to say where the number is changed.
    if (f == EdZpmz && !enter) {
        Message("Číslo ZPMZ lze změnit ve vlastnostech výkresu na kartě KN.");
        return;
    }
    if (!enter) {
        QDialog::keyPressEvent(e);
        return;
    }
    // Enter moves the focus on, it never closes the window; an editable list answers for its edit.
    if (f && f->parentWidget() &&
        (f->parentWidget() == CbHranyOznac || f->parentWidget() == CbOver || f->parentWidget() == CbPotvr))
        f = f->parentWidget();
    // For an editable list the focus sits in its inner line edit, which the table does not know;
    // the step above has replaced it with the list, so that the marking list finds its successor.
    if (QWidget* na = PoEnteru(f))
        Fokus(na);
    else
        focusNextChild();
}

void TFGpHdr::accept() {
    // The marking in use is handed to the shared texts on OK; done does not do this, so leaving
    // the window another way skips it.
    if (TGpTextyObj* t = GpTexty(); t && FData)
        t->DoplnHrStab(FData->HranyOznac);
    // The base class goes on to done, where the values are stored.
    QDialog::accept();
}

// Accepting, Escape and the window's close button all come through here, so the kept values are
// stored whichever way the window is left.
void TFGpHdr::done(int r) {
    if (QWidget* f = focusWidget())
        f->clearFocus(); // the control being left hands its value over
    // Comes after the focus is cleared, since fields that write on editingFinished would otherwise
    // be stored with their old value. A window that was given no header stores nothing.
    if (FData)
        UlozUlozene();
    QDialog::done(r);
}

} // namespace tarvo
