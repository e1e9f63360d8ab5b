/*
 * Leads the user through three pages from an open point table to a DGN drawing. The names in the
 * entry fields decide everything: FieldsChanged turns them into positions in FTable1, -1 for none,
 * and the buttons, the page order and the export follow from those positions. ArriveAt prepares a
 * page as it is entered, Settings gathers the values of the pages, and Button1Click passes them to
 * DbToDgn before the link file is written. SetTable has to come after construction, because the
 * constructor ends in Reset, which drops the table. Placement and text look are kept in the ini
 * file between runs.
 */
#include "dgn/tools/qt/DbToDgn.h"

#include "appearance/pickers/Jxbutt.h"
#include "dgn/source/qt/FrKodToCell.h"
#include "dgn/model/qt/OpenDGN.h" // ZvolDgn
#include "dgn/source/qt/SelCell.h"
#include "dgn/tools/qt/FieldDrag.h"
#include "display/DgData_DbList.h"
#include "display/GdsResFont.h"
#include "foundation/DSysUtil_Files.h" // IniFileName
#include "foundation/DSysUtil_Forms.h"
#include "foundation/qt/QtForms.h"
#include "foundation/qt/QtLoops.h"
#include "platform/DataSet.h"
#include "platform/IniFile.h"
#include "platform/Messages.h"
#include "shell/ShellDialogs.h"
#include "shell/ShellWindows.h"

#include <QApplication>
#include <QComboBox>
#include <QTableView>
#include <QDoubleValidator>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace tarvo {

namespace {

constexpr const char* Section = "BodDb_Dgn"; // the settings path "BodDb_Dgn\" as a section

QString U(const char* s) {
    return QString::fromUtf8(s);
}

// Surrounding blanks are dropped, so " X " in an entry field still looks up the field X, and a
// field of blanks counts as empty.
std::string Name(const QLineEdit* e) {
    return e->text().trimmed().toStdString();
}

// Push buttons in a QDialog are auto-default unless told otherwise, and Enter pressed in an entry
// field would then click one of them.
QPushButton* Button(const char* text, QWidget* parent) {
    auto* b = new QPushButton(U(text), parent);
    b->setAutoDefault(false);
    return b;
}

// The registry's entry: the wizard is modal and lives for one export.
class TDbToDgnShellWindow : public TShellWindow, public TDbToDgnWindow {
public:
    // Run does the whole job and returns once the dialog is closed, so there is no lasting window
    // for these three to act on.
    void Show() override {}
    void Hide() override {}
    bool Showing() const override { return false; }
    void Run(TGdsDbLink& Link, platform::TDataSet& Table) override {
        ShowDbToDgn(Link, Table, TQtPlacementTarget::MainForm());
    }
};

} // namespace

// The order of the steps matters. The pages come before the two navigation buttons, so nothing
// built on a page may trigger UpdateButtons yet, as it uses both. PgBunky comes before PgExport
// because eventFilter reads FrKodCell, and PgExport installs that filter. FillFonts precedes
// RestorePlacement, which checks the saved font position against the filled list.
TFDbToDGN::TFDbToDGN(TGdsDbLink& Link, QWidget* Parent) : QDialog(Parent), DbLink(Link) {
    setObjectName("FDbToDGN");
    setWindowTitle(U("Export bodové databáze do DGN"));
    auto* top = new QVBoxLayout(this);
    Notebook = new QStackedWidget(this);
    Notebook->addWidget(PgPolozky());
    Notebook->addWidget(PgBunky());
    Notebook->addWidget(PgExport());
    top->addWidget(Notebook, 1);
    auto* nav = new QHBoxLayout;
    nav->addStretch(1);
    BtnZpet = Button("< Zpět", this);
    BtnDale = Button("Dále >", this);
    nav->addWidget(BtnZpet);
    nav->addWidget(BtnDale);
    top->addLayout(nav);
    connect(BtnZpet, &QPushButton::clicked, this, &TFDbToDGN::Zpet);
    connect(BtnDale, &QPushButton::clicked, this, &TFDbToDGN::Dale);
    FillFonts();
    RestorePlacement();
    ColNacrt->SetColorIndex(uint8_t(DgnColNac->text().toInt())); // the restored colour, as if typed
    Reset();
}

// The cells frame frees its table with itself.
TFDbToDGN::~TFDbToDGN() = default;

// The row table holds references to the member pointers, so the loop both creates an entry field
// and stores it in its member. One TColumnDrop, owned by the page, serves the five fields as their
// event filter.
QWidget* TFDbToDGN::PgPolozky() {
    auto* page = new QWidget(this);
    page->setObjectName("PgPolozky");
    auto* body = new QHBoxLayout(page);
    auto* fields = new QGridLayout;
    auto* drop = new TColumnDrop(page);
    const struct {
        const char* Caption;
        QLineEdit*& Edit;
        const char* Name;
    } rows[] = {{"Souřadnice  Y", JmPolY, "JmPolY"},
                {"Souřadnice  X", JmPolX, "JmPolX"},
                {"MSLINK ", JmMsl, "JmMsl"},
                {"Kód značky", JmSym, "JmSym"},
                {"Text", JmPopis, "JmPopis"}};
    int row = 0;
    for (const auto& r : rows) {
        r.Edit = new QLineEdit(page);
        r.Edit->setObjectName(r.Name);
        r.Edit->setMaxLength(10);
        r.Edit->setAcceptDrops(true);
        r.Edit->installEventFilter(drop);
        // textChanged fires for setText and clear as well as for typing, so names filled in by
        // SetTable are looked up the same way as typed ones.
        connect(r.Edit, &QLineEdit::textChanged, this, &TFDbToDGN::FieldsChanged);
        fields->addWidget(new QLabel(U(r.Caption), page), row, 0);
        fields->addWidget(r.Edit, row++, 1);
    }
    DivXY = new QLineEdit("1", page);
    DivXY->setObjectName("DivXY");
    // Up to four decimals and no exponent form are accepted. The validator does not keep out 0 or
    // an empty field; UpdateButtons deals with those.
    auto* v = new QDoubleValidator(DivXY);
    v->setDecimals(4);
    v->setNotation(QDoubleValidator::StandardNotation);
    DivXY->setValidator(v);
    connect(DivXY, &QLineEdit::textChanged, this, &TFDbToDGN::UpdateButtons);
    fields->addWidget(new QLabel(U("Dělitel souřadnic"), page), row, 0);
    fields->addWidget(DivXY, row++, 1);
    fields->addWidget(new QLabel(U("Poznámka:"), page), row++, 0, 1, 2);
    auto* note = new QLabel(U("Můžete zadat kód značky,text nebo oba údaje"), page);
    note->setWordWrap(true);
    fields->addWidget(note, row++, 0, 1, 2);
    fields->setRowStretch(row, 1);
    body->addLayout(fields);

    auto* listSide = new QVBoxLayout;
    Lst1 = new TColumnList(page);
    Lst1->setObjectName("Lst1");
    listSide->addWidget(Lst1, 1);
    auto* nav = new QHBoxLayout;
    BtnFirst = Button("|<", page);
    BtnPrior = Button("<", page);
    BtnNext = Button(">", page);
    BtnLast = Button(">|", page);
    for (QPushButton* b : {BtnFirst, BtnPrior, BtnNext, BtnLast})
        nav->addWidget(b);
    // The handlers may ask for a record just outside the table, as ShowRecord clamps the number:
    // with 5 records, ">" on record 4 asks for 5 and stays on 4.
    connect(BtnFirst, &QPushButton::clicked, this, [this] { ShowRecord(0); });
    connect(BtnPrior, &QPushButton::clicked, this, [this] { ShowRecord(FRecord - 1); });
    connect(BtnNext, &QPushButton::clicked, this, [this] { ShowRecord(FRecord + 1); });
    connect(BtnLast, &QPushButton::clicked, this,
            [this] { ShowRecord(FTable1 ? FTable1->RecordCount() - 1 : 0); });
    listSide->addLayout(nav);
    body->addLayout(listSide, 1);
    return page;
}

QWidget* TFDbToDGN::PgBunky() {
    auto* page = new QWidget(this);
    page->setObjectName("PgBunky");
    auto* l = new QVBoxLayout(page);
    FrKodCell = new TFrKodCell(page);
    FrKodCell->BtnDgnOut->hide();
    // The frame's save button is watched for changes of its enabled state, because on this page
    // "Dále >" is enabled exactly when that button is.
    FrKodCell->BtnSaveKDD->installEventFilter(this);
    l->addWidget(FrKodCell);
    return page;
}

QWidget* TFDbToDGN::PgExport() {
    auto* page = new QWidget(this);
    page->setObjectName("PgExport");
    auto* g = new QGridLayout(page);
    CbxDbTyp = new QComboBox(page);
    CbxDbTyp->setObjectName("CbxDbTyp");
    // The link type travels as the item's data, and Settings reads it from there, so the order of
    // the entries matters only to the default index set below. The name is passed with its length,
    // so it need not end in a zero.
    for (const TDbToDgnType& t : DbToDgnTypes)
        CbxDbTyp->addItem(QString::fromUtf8(t.Name.data(), static_cast<int>(t.Name.size())), t.LinkType);
    CbxDbTyp->setCurrentIndex(DbToDgnDefaultType);
    auto* labTyp = new QLabel(U("&Typ databáze"), page);
    labTyp->setBuddy(CbxDbTyp);
    g->addWidget(labTyp, 0, 0);
    g->addWidget(CbxDbTyp, 0, 1);
    EdEntity = new QLineEdit("1", page);
    EdEntity->setObjectName("EdEntity");
    EdEntity->setMaxLength(5);
    // The upper bound is what the 16-bit entity number in the settings can hold.
    EdEntity->setValidator(new QIntValidator(0, 65535, EdEntity));
    auto* labEnt = new QLabel(U("Číslo &entity"), page);
    labEnt->setBuddy(EdEntity);
    g->addWidget(labEnt, 1, 0);
    g->addWidget(EdEntity, 1, 1);

    GbText = new QGroupBox(U("Textový element"), page);
    GbText->setObjectName("GbText");
    auto* t = new QGridLayout(GbText);
    DgnLevVyska = new QLineEdit("10", GbText);
    DgnLevVyska->setObjectName("DgnLevVyska");
    DgnLevVyska->setMaxLength(2);
    DgnLevVyska->setValidator(new QIntValidator(0, 63, DgnLevVyska));
    DgnLevVyska->setToolTip(U("Vrstva pro popis výšky"));
    DgnColNac = new QLineEdit("0", GbText);
    DgnColNac->setObjectName("DgnColNac");
    DgnColNac->setMaxLength(3);
    DgnColNac->setValidator(new QIntValidator(0, 255, DgnColNac));
    DgnColNac->setToolTip(U("Barva pro náčrt"));
    ColNacrt = ColourIndex(GbText, 4, "Barva pro náčrt");
    ColNacrt->setObjectName("ColNacrt");
    // textEdited reports typing but not setText, so a number set by code does not reach ColNacrt
    // this way; the constructor therefore sets the restored colour itself. An emptied field does
    // not parse as a number and leaves the colour as it was.
    connect(DgnColNac, &QLineEdit::textEdited, this, [this](const QString& s) {
        bool ok = false;
        const int i = s.toInt(&ok);
        if (ok && i >= 0 && i <= 255)
            ColNacrt->SetColorIndex(uint8_t(i));
    });
    ColNacrt->OnChange = [this] {
        if (!DgnColNac->hasFocus()) // the field being typed in keeps its text
            DgnColNac->setText(QString::number(ColNacrt->ColorIndex()));
    };
    cbxFontCis = new QComboBox(GbText);
    cbxFontCis->setObjectName("cbxFontCis");
    cbxFontCis->setToolTip(U("Font pro číslo bodu"));
    DgnVysCis = new QLineEdit("1.70", GbText);
    DgnVysCis->setObjectName("DgnVysCis");
    DgnVysCis->setMaxLength(6);
    auto* hv = new QDoubleValidator(0, 999, 2, DgnVysCis);
    hv->setNotation(QDoubleValidator::StandardNotation);
    DgnVysCis->setValidator(hv);
    DgnVysCis->setToolTip(U("Výška popisu čísla bodu"));
    // Enter in these three fields is handled in eventFilter. The casts give the list one common
    // element type, which the mixed pointers would not.
    for (QWidget* w : {static_cast<QWidget*>(DgnLevVyska), static_cast<QWidget*>(DgnColNac),
                       static_cast<QWidget*>(cbxFontCis)})
        w->installEventFilter(this);
    t->addWidget(new QLabel(U("Vrstva"), GbText), 0, 0);
    t->addWidget(DgnLevVyska, 0, 1);
    t->addWidget(new QLabel(U("Barva"), GbText), 1, 0);
    t->addWidget(DgnColNac, 1, 1);
    t->addWidget(ColNacrt, 1, 2);
    t->addWidget(new QLabel(U("Font"), GbText), 2, 0);
    t->addWidget(cbxFontCis, 2, 1);
    t->addWidget(new QLabel(U("Výška"), GbText), 3, 0);
    t->addWidget(DgnVysCis, 3, 1);
    t->addWidget(new QLabel(U("mm * měřítko / 1000"), GbText), 3, 2);
    rgCentrace = new QGroupBox(U("Centrace"), GbText);
    rgCentrace->setObjectName("rgCentrace");
    rgCentrace->setToolTip(U("LT- vlevo nahoře\nLB- vlevo dole "));
    auto* c = new QHBoxLayout(rgCentrace);
    // The two buttons exclude one another because they share the group box as parent. LB is the
    // choice until RestorePlacement sets the saved one.
    RbLT = new QRadioButton("LT", rgCentrace);
    RbLB = new QRadioButton("LB", rgCentrace);
    RbLB->setChecked(true);
    c->addWidget(RbLT);
    c->addWidget(RbLB);
    t->addWidget(rgCentrace, 4, 0, 1, 3);
    g->addWidget(GbText, 2, 0, 1, 2);
    Button1 = Button("Start exportu", page);
    Button1->setObjectName("Button1");
    connect(Button1, &QPushButton::clicked, this, &TFDbToDGN::Button1Click);
    g->addWidget(Button1, 3, 1);
    g->setRowStretch(4, 1);
    return page;
}

// The numbers of the text fonts of the global font library, or font 1 alone.
void TFDbToDGN::FillFonts() {
    cbxFontCis->clear();
    // The font number is kept as item data because it need not equal the position in the list:
    // Settings exports the number, while the ini file stores the position.
    for (const auto& [text, number] : TextFontNumbers())
        cbxFontCis->addItem(QString::fromStdString(text), number);
}

// FTable1 is dropped first, since clearing the entry fields runs FieldsChanged, which must no
// longer find a table. The positions are still set to -1 by hand, because clearing a field that is
// already empty sends no signal.
void TFDbToDGN::Reset() {
    FTable1 = nullptr;
    FRecord = 0;
    Lst1->setRowCount(1);
    for (QLineEdit* e : {JmPolY, JmPolX, JmMsl, JmSym, JmPopis})
        e->clear();
    FI_Msl = FI_X = FI_Y = FI_SYM = FI_TXT = -1;
    DivXY->setText("1");
    FrKodCell->DoClear();
    EdEntity->setText("1");
    Notebook->setCurrentIndex(0);
    UpdateButtons();
}

// The table stays the caller's and has to outlive its use here. The record shown first is the
// table's current one, or record 0 when RecNo is negative. FieldsChanged is called at the end for
// the case where no entry field changed its text and so none of them triggered it.
void TFDbToDGN::SetTable(platform::TDataSet& Table) {
    FTable1 = &Table;
    const TDbToDgnFields f = DetectFields(Table);
    const std::pair<QLineEdit*, const std::string*> fill[] = {
        {JmPolY, &f.Y}, {JmPolX, &f.X}, {JmMsl, &f.Msl}, {JmSym, &f.Sym}, {JmPopis, &f.Txt}};
    for (const auto& [edit, name] : fill)
        edit->setText(QString::fromStdString(*name));
    ShowRecord(std::max(Table.RecNo(), 0));
    FieldsChanged();
}

int TFDbToDGN::Page() const {
    return Notebook->currentIndex();
}

// A position is -1 when there is no open table or the entry field is empty, and the rest of the
// wizard tests for >= 0. The five are looked up together on any change, so they agree with the
// texts when UpdateButtons reads them.
void TFDbToDGN::FieldsChanged() {
    const auto at = [this](const QLineEdit* e) {
        const std::string n = Name(e);
        return FTable1 && FTable1->Active() && !n.empty() ? FTable1->FindField(n) : -1;
    };
    FI_Y = at(JmPolY);
    FI_X = at(JmPolX);
    FI_Msl = at(JmMsl);
    FI_SYM = at(JmSym);
    FI_TXT = at(JmPopis);
    UpdateButtons();
}

void TFDbToDGN::ShowRecord(int Record) {
    if (!FTable1 || !FTable1->Active())
        return;
    const platform::TDataSet& d = *FTable1;
    // The inner max keeps the upper bound at 0 for an empty table; a bound of -1 would lie below
    // the lower one, which std::clamp does not allow.
    FRecord = std::clamp(Record, 0, std::max(d.RecordCount() - 1, 0));
    ShowFieldRecord(Lst1, d, FRecord);
    Lst1->setCurrentCell(0, 0);
}

// The 0 handed to EditNumber is the very value that UpdateButtons refuses as a divisor.
double TFDbToDGN::Divisor() const {
    return EditNumber(DivXY, 0);
}

// Page 0 can be left once X, Y and MSLINK are found, the divisor is not 0 and at least one of
// point code and text is found: a table with a text field but no code field will do. On the last
// page "Dále >" stays disabled, as Button1 finishes the work there. The divisor is checked on page
// 0 alone because its field is not on the later pages.
void TFDbToDGN::UpdateButtons() {
    const int page = Page();
    BtnZpet->setEnabled(page > 0);
    bool next = false;
    if (page == 0) {
        const bool open = FTable1 && FTable1->Active();
        next =
            open && FI_X >= 0 && FI_Y >= 0 && FI_Msl >= 0 && (FI_SYM >= 0 || FI_TXT >= 0) && Divisor() != 0;
        // A divisor of 0 would divide every coordinate by it: the field is marked and the way on shut.
        DivXY->setStyleSheet(Divisor() == 0 ? "QLineEdit { background: #ffb0b0; }" : "");
    } else if (page == 1) {
        next = FrKodCell->BtnSaveKDD->isEnabled();
    }
    BtnDale->setEnabled(next);
}

// Each change of page by the two buttons goes through here, so a page is prepared before its
// buttons are worked out. On the cells page the codes found in the table go in first and the
// remembered file name last, so JmKodyDgnChange runs with the codes already present.
void TFDbToDGN::ArriveAt(int Page) {
    Notebook->setCurrentIndex(Page);
    if (Page == 1 && FI_SYM >= 0 && FTable1) {
        for (const std::string& code : DistinctCodes(*FTable1, FTable1->Field(FI_SYM).Name))
            FrKodCell->AddKod(code);
        FrKodCell->TableChanged();
        if (!Jm_KodyDgn.empty()) {
            FrKodCell->JmKodyDgn->setText(QString::fromStdString(Jm_KodyDgn));
            FrKodCell->JmKodyDgnChange();
        }
    }
    // The text settings mean something only when a text field was chosen, so the group is greyed
    // out otherwise; Settings reads its values either way.
    if (Page == 2)
        GbText->setEnabled(FI_TXT >= 0);
    UpdateButtons();
}

// The enabled state is checked again because the method is public and can be called without the
// button. Without a point-code field the cells page is skipped, so page 0 leads straight to page
// 2, and Zpet goes back the same way.
void TFDbToDGN::Dale() {
    if (BtnDale->isEnabled())
        ArriveAt(NextPage(Page(), FI_SYM >= 0));
}

void TFDbToDGN::Zpet() {
    if (Page() > 0)
        ArriveAt(PriorPage(Page(), FI_SYM >= 0));
}

// Field names are taken from the table by position, with an empty string for a field not chosen.
// Numbers are clamped before they are narrowed: 256 cast straight to uint8_t would become 0,
// whereas the clamp gives 255. An empty entry field reads as 0.
TDbToDgnSettings TFDbToDGN::Settings() const {
    TDbToDgnSettings s;
    const auto name = [this](int i) { return i >= 0 && FTable1 ? FTable1->Field(i).Name : std::string(); };
    s.Fields = {name(FI_Y), name(FI_X), name(FI_Msl), name(FI_SYM), name(FI_TXT)};
    s.Divisor = Divisor();
    s.LinkType = static_cast<uint16_t>(CbxDbTyp->currentData().toUInt());
    s.Entity = static_cast<uint16_t>(std::clamp(EdEntity->text().toInt(), 0, 65535));
    s.TxtLevel = static_cast<uint8_t>(std::clamp(DgnLevVyska->text().toInt(), 0, 63));
    s.TxtColor = static_cast<uint8_t>(std::clamp(DgnColNac->text().toInt(), 0, 255));
    s.Font = static_cast<uint8_t>(std::clamp(cbxFontCis->currentData().toInt(), 0, 255));
    s.LB = RbLB->isChecked();
    s.TxtHeight = EditNumber(DgnVysCis, 0);
    // Codes points into the cells frame rather than holding a copy, so the settings must not be
    // used after the wizard is gone. Without a code field these four members keep their defaults.
    if (FI_SYM >= 0) {
        s.Codes = &FrKodCell->Table();
        s.CellLibrary = FrKodCell->JmCell->text().toStdString();
        s.CellSize = FrKodCell->GlobalScale();
        s.DefaultLevel = static_cast<uint8_t>(std::clamp(FrKodCell->DefaultLevel(), 0, 63));
    }
    return s;
}

void TFDbToDGN::Button1Click() {
    // An open cell editor of the cells page gives its value up as the focus leaves it.
    if (const QWidget* f = QApplication::focusWidget(); f && FrKodCell->LstH->isAncestorOf(f))
        FrKodCell->LstH->setFocus();
    if (TFSelCell* p = SelCellWindow())
        p->close();
    if (!FTable1 || !FTable1->Active())
        return;
    std::string seed, file;
    // Giving up the choice of a drawing ends here, with nothing exported and the wizard still
    // open.
    if (!ZvolDgn(DbLink.StartPath(), seed, true, file, ""))
        return;
    try {
        const TDbToDgnSettings s = Settings();
        const TDbToDgnResult r = DbToDgn(*FTable1, file, s);
        // The link file is written after the export has returned without an exception, with the
        // same entity number. An exception from either call shows its message and skips accept, so
        // the pages keep their values for another try.
        WriteDbToDgnLink(file, DbLink, s.Entity);
        ShellDialogs().ShowMessage(DbToDgnMessage(file, r.Cells));
        accept();
    } catch (const std::exception& e) {
        ShellDialogs().ShowMessage(e.what());
    }
}

// The change of the save button is only observed and still passed on; an event is consumed only
// when EnterMovesFocus has handled it.
bool TFDbToDGN::eventFilter(QObject* o, QEvent* e) {
    if (o == FrKodCell->BtnSaveKDD && e->type() == QEvent::EnabledChange)
        UpdateButtons();
    if ((o == DgnLevVyska || o == DgnColNac || o == cbxFontCis) && EnterMovesFocus(o, e))
        return true;
    return QDialog::eventFilter(o, e);
}

// Without an ini file name the values set while building the pages remain. Numbers from the file
// are clamped to the ranges of their fields, and a font position beyond the present list falls
// back to the first entry.
void TFDbToDGN::RestorePlacement() {
    const std::string ini = IniFileName();
    if (ini.empty())
        return;
    const platform::TMemIniFile f(ini);
    TQtPlacementTarget target(this);
    ReadFormPlacement(target, f, Section, {});
    Jm_KodyDgn = f.ReadString(Section, "JmKodyDgn", "");
    DgnLevVyska->setText(QString::number(std::clamp(f.ReadInteger(Section, "TxtLvl", 10), 0, 63)));
    const int colour = std::clamp(f.ReadInteger(Section, "TxtColor", 0), 0, 255);
    DgnColNac->setText(QString::number(colour));
    const int font = f.ReadInteger(Section, "TxtFontInd", 0);
    cbxFontCis->setCurrentIndex(font >= 0 && font < cbxFontCis->count() ? font : 0);
    (f.ReadInteger(Section, "TxtCentr", 1) == 0 ? RbLT : RbLB)->setChecked(true);
    // The height is stored as a whole number of hundredths: 170 is shown as 1.70.
    DgnVysCis->setText(QString::number(f.ReadInteger(Section, "TxtVyska", 170) / 100.0, 'f', 2));
}

void TFDbToDGN::SavePlacement() {
    const std::string ini = IniFileName();
    if (ini.empty())
        return;
    platform::TMemIniFile f(ini);
    TQtPlacementTarget target(this);
    WriteFormPlacement(target, f, Section);
    f.WriteString(Section, "JmKodyDgn", FrKodCell->JmKodyDgn->text().toStdString());
    f.WriteInteger(Section, "TxtLvl", DgnLevVyska->text().toInt());
    f.WriteInteger(Section, "TxtColor", DgnColNac->text().toInt());
    f.WriteInteger(Section, "TxtFontInd", cbxFontCis->currentIndex());
    f.WriteInteger(Section, "TxtCentr", RbLT->isChecked() ? 0 : 1);
    // Rounding is needed here because 1.15 * 100 comes out just under 115 in floating point, and
    // cutting it off would store 114.
    f.WriteInteger(Section, "TxtVyska", static_cast<int32_t>(std::lround(EditNumber(DgnVysCis, 1.7) * 100)));
    f.UpdateFile();
}

// Both accept and reject end in done, so the settings are saved on cancelling too. Saving comes
// first, while the window is still on screen with its placement.
void TFDbToDGN::done(int r) {
    SavePlacement();
    QDialog::done(r);
}

void ShowDbToDgn(TGdsDbLink& Link, platform::TDataSet& Table, QWidget* Owner) {
    if (!Table.Active())
        return;
    TFDbToDGN w(Link, Owner);
    w.SetTable(Table);
    ExecDialog(w);
}

std::unique_ptr<TShellWindow> CreateDbToDgn() {
    return std::make_unique<TDbToDgnShellWindow>();
}

} // namespace tarvo
