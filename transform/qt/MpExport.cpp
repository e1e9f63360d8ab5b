/*
 * Runs the window that exports a point list to text formats, DGN, DBF or a new list.
 * OtevriMpExport finds or makes the one window, hands it the list by message, picks the page and
 * shows it. The controls hold the choices until OK, which posts a message; WmExport then lets
 * Exportuj copy the choices into the engine E, ask for a file where none is chosen yet, and write.
 * While FBezi is set, a new list or a request to close is put aside and taken up when the run
 * ends. The choices are read from the settings by the constructor and written back once, by Konec
 * at closing.
 */
#include "transform/qt/MpExport.h"

#include "appearance/pickers/Jxbutt.h" // TColButton
#include "display/DGData_S.h"
#include "display/DgData.h"     // GDM_GDSCLOSED
#include "display/GdsResFont.h" // TextFontNumbers
#include "dgn/model/DgnObjN_Cells.h" // TDgnCells::FindCell
#include "dgn/model/qt/OpenDGN.h"  // ZvolDgn
#include "dgn/source/qt/FrSelCel.h" // TFrSelCel0: a cell dragged from the picker
#include "dgn/source/qt/SelCell.h"  // ChooseCellLibrary, ShowCellLibrary
#include "foundation/DSysUtil_Files.h" // FilesCtx
#include "foundation/DbfUtil.h" // TXbaseStruct
#include "foundation/qt/QtFilter.h"
#include "foundation/qt/QtForms.h"
#include "platform/Format.h"
#include "platform/IniFile.h"
#include "platform/Path.h"
#include "pointlists/SezObj0.h"
#include "pointlists/qt/SezLst.h"  // SezLstPorts
#include "pointlists/qt/SezVyb4.h" // SezVybCtx
#include "pointlists/qt/SezVybM.h"
#include "shell/DMainPom.h"
#include "shell/ShellContext.h" // MainPomPtr
#include "shell/ShellDialogs.h"
#include "transform/pointexport/MpExportNast.h"
#include "transform/qt/SezTransf.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <optional>

namespace tarvo {

namespace {

// The settings section that both CtiNastaveni and UlozNastaveni use, for the window's place and
// its choices alike; the two must name the same one or the choices would not come back.
constexpr const char* Sekce = "Export";

QString Qs(const std::string& s) {
    return QString::fromStdString(s);
}

// The one open export window. The QPointer turns null by itself when Qt deletes the window, and
// Konec clears it earlier still, so a window that is already closing is not handed out again.
QPointer<TFMpExport>& Okno() {
    static QPointer<TFMpExport> okno;
    return okno;
}

// The constant of a DBF field is a plain edit of at most the field's length.
class TKonstDelegate : public QStyledItemDelegate {
public:
    TKonstDelegate(std::function<int(int)> Delka, QObject* Parent)
        : QStyledItemDelegate(Parent), FDelka(std::move(Delka)) {}
    QWidget* createEditor(QWidget* Parent, const QStyleOptionViewItem&,
                          const QModelIndex& Index) const override {
        auto* e = new QLineEdit(Parent);
        e->setFrame(false);
        // A length of 0 comes for a row without a template field, such as the blank row of an
        // empty grid; the editor then keeps Qt's own limit.
        if (const int n = FDelka(Index.row()); n > 0)
            e->setMaxLength(n);
        return e;
    }

private:
    // Gives the field length for a row. It is asked each time an editor opens, so it follows the
    // template loaded at that moment.
    std::function<int(int)> FDelka;
};

// A radio group of the items in a box of the caption, its buttons numbered from 0, the first checked.
QButtonGroup* Skupina(QWidget* Parent, QLayout* Lay, const char* Caption,
                      std::initializer_list<const char*> Items, int Columns = 1, QGroupBox** Box = nullptr) {
    auto* box = new QGroupBox(QString::fromUtf8(Caption), Parent);
    auto* grid = new QGridLayout(box);
    auto* g = new QButtonGroup(box);
    int i = 0;
    for (const char* item : Items) {
        auto* r = new QRadioButton(QString::fromUtf8(item), box);
        g->addButton(r, i);
        // The items fill the grid row by row: with 2 columns, item 3 goes to row 1, column 1. The
        // id i is also the value that Vybrano returns and the settings store, so reordering the
        // items changes the meaning of stored choices.
        grid->addWidget(r, i / Columns, i % Columns);
        ++i;
    }
    // Button 0 is used without a check, so the list needs at least one item.
    g->button(0)->setChecked(true);
    Lay->addWidget(box);
    if (Box)
        *Box = box;
    return g;
}

// An id without a button changes nothing: a stored choice out of range leaves the button checked
// so far, at first button 0.
void Zaskrtni(QButtonGroup* g, int Id) {
    if (QAbstractButton* b = g->button(Id))
        b->setChecked(true);
}

// checkedId is -1 when no button is checked; that is read as choice 0, so the result can serve as
// an index.
int Vybrano(const QButtonGroup* g) {
    return std::max(0, g->checkedId());
}

// A whole-number field and a length field of two decimals, in their ranges.
QSpinBox* Cislo(QWidget* Parent, int From, int To) {
    auto* e = new QSpinBox(Parent);
    e->setRange(From, To);
    return e;
}

QDoubleSpinBox* Delka(QWidget* Parent, double From, double To) {
    auto* e = new QDoubleSpinBox(Parent);
    e->setRange(From, To);
    // The spin box rounds its values to these two decimals, which is enough for the smallest limit
    // used on the pages, 0.05.
    e->setDecimals(2);
    return e;
}

// The file dialog of a mask file, read or written.
TFileDialogSpec MaskaSpec(const char* Title) {
    TFileDialogSpec spec;
    spec.Title = Title;
    spec.Filter = "Maska (*.MSK)";
    spec.DefaultExt = "MSK";
    return spec;
}

} // namespace

// Null while no window is open, and also from the moment Konec has run, even though the closing
// window may still exist.
TFMpExport* MpExportOkno() {
    return Okno().data();
}

// Builds the pages first, then the filters, the message receiver and the signals, and loads the
// settings last, since Nastav writes into controls of nearly all the pages and relies on the
// connected handlers.
TFMpExport::TFMpExport(QWidget* Owner) : QDialog(Owner), FNast(std::make_unique<TMpExportNast>()) {
    setObjectName("MpExport");
    // The window is made with new and owned by nobody who would delete it after closing; this
    // attribute frees it when it closes.
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    auto* lay = new QVBoxLayout(this);
    NtbTyp = new QStackedWidget(this);
    lay->addWidget(NtbTyp);

    auto* txt = new QWidget(NtbTyp);
    txt->setObjectName("TxtOut");
    auto* txtLay = new QVBoxLayout(txt);
    NtbTxt = new QTabWidget(txt);
    txtLay->addWidget(NtbTxt);
    // The index of a tab is the format number handed to OkPovolen, Priprav, VystupSpec and Zapis,
    // and etDxf is used as an index too. A tab inserted or moved here has to be matched by those
    // numbers.
    NtbTxt->addTab(StranaStandard(), QString::fromUtf8("&Standardní"));
    NtbTxt->addTab(StranaMaska(), QString::fromUtf8("S&peciální"));
    NtbTxt->addTab(StranaDxf(), QString::fromUtf8("&DXF"));
    {
        auto* p = new QWidget(NtbTxt);
        auto* v = new QVBoxLayout(p);
        RgTotal = Skupina(p, v, " Typ ", {"GSI  Leica 8", "GSI  Leica 16", "GPT 700 Topcon"});
        v->addStretch();
        NtbTxt->addTab(p, QString::fromUtf8("&Totální stanice"));
    }
    {
        auto* p = new QWidget(NtbTxt);
        auto* v = new QVBoxLayout(p);
        RGXmlXY = Skupina(p, v, "Pořadi souřadnic",
                          {" X   Y ", " Y   X    JTSK", "-X  -Y    JTSK pro DGN", "-Y  -X  "});
        NtbTxt->addTab(p, "LandXML");
    }
    {
        auto* p = new QWidget(NtbTxt);
        auto* v = new QVBoxLayout(p);
        v->addWidget(new QLabel(QString::fromUtf8("Číslo bodu;Y;X;Z;KK;Met;Atr;Kod;Poznámka"), p));
        v->addStretch();
        NtbTxt->addTab(p, "CSV");
    }
    NtbTxt->addTab(StranaGpx(), "GPX");
    {
        auto* p = new QWidget(NtbTxt);
        auto* v = new QVBoxLayout(p);
        v->addWidget(new QLabel("Keyhole Markup Language (Google Earth)", p));
        v->addStretch();
        NtbTxt->addTab(p, "KML");
    }
    {
        auto* p = new QWidget(NtbTxt);
        auto* v = new QVBoxLayout(p);
        v->addWidget(new QLabel(
            QString::fromUtf8("Číslo bodu              B(ETRF)              L(ETRF)              H(el) "),
            p));
        RgEtrf = Skupina(p, v, "",
                         {"50 30 30.12345 14 30 30.12345 250.00", "50.303012345,14.303012345,250.00",
                          "50.508367625,14.508367625,250.00 "});
        NtbTxt->addTab(p, "ETRF-2000");
    }

    auto* cisla = new QHBoxLayout;
    cbxCislo = new QComboBox(txt);
    // The index of the item goes to the engine as ctyp and is stored in the settings as DxfCisTyp,
    // so the order is fixed. CbxCisloChange treats item 1 apart from the others that use the
    // counter.
    cbxCislo->addItems({QString::fromUtf8("Standartní číslo"), QString::fromUtf8("Přečíslování skupin"),
                        QString::fromUtf8("Změna úplných čísel"), QString::fromUtf8("Bez čísla bodu"),
                        QString::fromUtf8("Pouze vlastní číslo bodu"),
                        QString::fromUtf8("Náčrt+vlastní číslo bodu"), "KU_ZPMZ_CISLO", "ZPMZ_CISLO",
                        QString::fromUtf8("Přečísluj 15>12")});
    cisla->addWidget(cbxCislo);
    Lbpoc = new QLabel(QString::fromUtf8("Počátek"), txt);
    veCitac = new QSpinBox(txt);
    cisla->addWidget(Lbpoc);
    cisla->addWidget(veCitac);
    txtLay->addLayout(cisla);
    // The box is kept besides the group because NastavOk hides the whole box on the pages other
    // than the text one.
    RgTyp = Skupina(txt, txtLay, "Výstup TXT pro", {"Katastr", "Měření"}, 2, &RgTypTxt);
    NtbTyp->addWidget(txt);

    // The pages have to be added in the order of the esTxtOut, esDgnOut, esDbfOut and esNewSez
    // indices, by which SetStrana, HelpContext and Exportuj tell them apart.
    NtbTyp->addWidget(StranaDgn());
    NtbTyp->addWidget(StranaDbf());
    {
        auto* p = new QWidget(NtbTyp);
        p->setObjectName("NewSez");
        auto* l = new QVBoxLayout(p);
        l->addWidget(new QLabel(QString::fromUtf8("Export vybraných bodu do nového seznamu"), p));
        l->addStretch();
        NtbTyp->addWidget(p);
    }

    auto* dole = new QHBoxLayout;
    CBxTransf = new QCheckBox("Transformace", this);
    BtnOk = new QPushButton("OK", this);
    BitBtn2 = new QPushButton("Storno", this);
    dole->addWidget(CBxTransf);
    dole->addStretch();
    dole->addWidget(BtnOk);
    dole->addWidget(BitBtn2);
    lay->addLayout(dole);
    // Nothing can be exported before a list arrives; NastavOk turns the button on when the engine
    // agrees.
    BtnOk->setEnabled(false);

    // Enter moves on in the numbering and the DXF and DGN fields; no button takes it.
    for (QPushButton* b : findChildren<QPushButton*>()) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }
    for (QWidget* w : std::initializer_list<QWidget*>{cbxCislo, veCitac})
        w->installEventFilter(this);
    // findChildren sees just the controls that exist already, so this comes after all pages are
    // built. The cell name field got the filter in StranaDgn; installing it again does not double
    // it, since Qt merely moves it to the front.
    for (QWidget* page : {NtbTxt->widget(etDxf), NtbTyp->widget(esDgnOut)})
        for (QWidget* w : page->findChildren<QWidget*>())
            if (w->focusPolicy() != Qt::NoFocus)
                w->installEventFilter(this);
    // The number is this window's address on the bus, used by Post and by senders through
    // Receiver. The handler captures this, so the destructor has to take it back.
    FReceiver = platform::MessageBus().Register([this](platform::TMessage& m) { Zprava(m); });
    // The engine's log lines go to the main window; while there is none, they are dropped.
    E.Protokol = [](const std::string& line) {
        if (TMainPom* pom = MainPomPtr())
            pom->AddPrn(1, line);
    };
    connect(NtbTxt, &QTabWidget::currentChanged, this, [this] { NastavOk(); });
    connect(cbxCislo, &QComboBox::currentIndexChanged, this, [this] { CbxCisloChange(); });
    connect(BtnOk, &QPushButton::clicked, this, [this] { BtnOkClick(); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { close(); });
    CtiNastaveni();
    // Nastav sets the combo, but Qt sends no change signal when the stored index equals the
    // current one. Without this call the counter would then keep the visibility and range it was
    // made with.
    CbxCisloChange();
    // Entered last, when the window is completely set up and can be given a list.
    Okno() = this;
}

// After this no message can reach the handler, which would otherwise use a window that is gone.
TFMpExport::~TFMpExport() {
    platform::MessageBus().Unregister(FReceiver);
}

// The page of the plain text output. Codes and notes exclude each other: a click on either box
// posts a message, and WmKody or WmPoznamky then clears the other box and sets the dependent
// controls.
QWidget* TFMpExport::StranaStandard() {
    auto* p = new QWidget(NtbTxt);
    auto* lay = new QHBoxLayout(p);
    auto* vlevo = new QVBoxLayout;
    rgSepTxt = Skupina(p, vlevo, "Oddělovač položek", {"Mezera", "Tabelátor", "Středník", "Čárka", "Jiný"});
    ESepTxt = new QLineEdit("_", p);
    ESepTxt->setMaxLength(10);
    vlevo->addWidget(ESepTxt);
    grZaokr = Skupina(p, vlevo, "Zaokrouhlit na", {"mm", "cm", "dm"}, 3);
    lay->addLayout(vlevo);
    RGObsahTxt =
        Skupina(p, lay, "Obsah výstupní věty",
                {"Číslo bodu  Y  X  Z KK", "Číslo bodu  Y  X  Z  ", "Číslo bodu  Y  X    ",
                 "Číslo bodu  X  Y  Z KK  ", "Číslo bodu  X  Y  Z", "Číslo bodu  X  Y ",
                 "Číslo bodu  -Y -X  Z", "-Číslo bodu  Y X KK", "Zeq - věcné břemeno", "Zeq - vedení"});
    auto* vpravo = new QVBoxLayout;
    CbxKodZap = new QCheckBox(QString::fromUtf8("Kódy zápisník"), p);
    auto* sep = new QHBoxLayout;
    KodSep = new QLineEdit(p);
    auto* sepLabel = new QLabel(QString::fromUtf8("&Sep:"), p);
    sepLabel->setBuddy(KodSep);
    sep->addWidget(sepLabel);
    sep->addWidget(KodSep);
    ChbxPrelKod = new QCheckBox(QString::fromUtf8("Překlad kódů"), p);
    ChBxPouzePrel = new QCheckBox(QString::fromUtf8("Pouze přeložené kódy"), p);
    ChBxPouzePrel->setChecked(true);
    auto* soubor = new QHBoxLayout;
    KodRename = new QLineEdit(p);
    BtnKodRename = new QPushButton("...", p);
    soubor->addWidget(KodRename);
    soubor->addWidget(BtnKodRename);
    CbxPoznamka = new QCheckBox(QString::fromUtf8("Poznámky"), p);
    vpravo->addWidget(CbxKodZap);
    vpravo->addLayout(sep);
    vpravo->addWidget(ChbxPrelKod);
    vpravo->addWidget(ChBxPouzePrel);
    vpravo->addLayout(soubor);
    vpravo->addWidget(CbxPoznamka);
    vpravo->addStretch();
    lay->addLayout(vpravo);

    // The signal comes for the button going off as well as for the one going on, so the handler
    // asks the group instead of using the id. Choice 4, the fifth item, is the free separator and
    // alone needs the text field.
    connect(rgSepTxt, &QButtonGroup::idToggled, this,
            [this] { ESepTxt->setVisible(Vybrano(rgSepTxt) == 4); });
    // The signal is clicked and not toggled: WmKody and WmPoznamky change these boxes by
    // setChecked, and with toggled each such change would post another message.
    connect(CbxKodZap, &QCheckBox::clicked, this, [this] { Post(GDM_EXPKODY, 0); });
    connect(CbxPoznamka, &QCheckBox::clicked, this, [this] { Post(GDM_EXPPOZN, 0); });
    // Two stages: while the user types, any text at all allows the translation; when the field is
    // left, WmKody looks whether the file exists and takes the permission back if it does not.
    connect(KodRename, &QLineEdit::editingFinished, this, [this] { WmKody(0); });
    connect(KodRename, &QLineEdit::textEdited, this,
            [this](const QString& t) { ChbxPrelKod->setEnabled(!t.isEmpty()); });
    connect(ChbxPrelKod, &QCheckBox::clicked, this,
            [this] { ChBxPouzePrel->setEnabled(ChbxPrelKod->isChecked()); });
    connect(BtnKodRename, &QPushButton::clicked, this, [this] {
        TFileDialogSpec spec;
        spec.Title = "Překlad kódů";
        spec.Filter = "*.txt (*.txt);;*.* (*.*)";
        spec.DefaultExt = "txt";
        spec.FileName = KodRename->text().toStdString();
        if (const auto name = ShellDialogs().OpenFileName(spec)) {
            // setText sends neither textEdited nor editingFinished, so the message posted below
            // does their work. Its value 1 also ticks the translation, as the user has just picked
            // a file for it.
            KodRename->setText(Qs(*name));
            if (platform::FileExists(*name))
                Post(GDM_EXPKODY, 1);
        }
    });
    return p;
}

// The page of the user's own mask. A mask must be translated before it can be saved: PrelozMasku
// turns the save button on, and each edit of the text turns it off and asks for a new translation.
QWidget* TFMpExport::StranaMaska() {
    auto* p = new QWidget(NtbTxt);
    auto* lay = new QVBoxLayout(p);
    auto* radek = new QHBoxLayout;
    radek->addWidget(new QLabel("Maska", p));
    edMaska = new QLineEdit(p);
    radek->addWidget(edMaska, 1);
    lay->addLayout(radek);
    auto* tlacitka = new QHBoxLayout;
    btnCtiMask = new QPushButton(QString::fromUtf8("Čti masku"), p);
    btnPrelMask = new QPushButton(QString::fromUtf8("Přelož masku"), p);
    btnUlozMasku = new QPushButton(QString::fromUtf8("Ulož masku"), p);
    btnUlozMasku->setEnabled(false);
    for (QPushButton* b : {btnCtiMask, btnPrelMask, btnUlozMasku})
        tlacitka->addWidget(b);
    lay->addLayout(tlacitka);
    ListMask = new QListWidget(p);
    lay->addWidget(ListMask);
    connect(btnCtiMask, &QPushButton::clicked, this, [this] { CtiMasku(); });
    connect(btnPrelMask, &QPushButton::clicked, this, [this] { PrelozMasku(); });
    connect(btnUlozMasku, &QPushButton::clicked, this, [this] { UlozMasku(); });
    // textEdited comes from the user's typing alone. A mask set by CtiMasku does not pass here,
    // which is why that method drops the old mask itself.
    connect(edMaska, &QLineEdit::textEdited, this, [this] {
        E.JeMaska = false;
        btnPrelMask->setEnabled(true);
        btnUlozMasku->setEnabled(false);
        NastavOk();
    });
    return p;
}

// The page of the GPX output. Its fields are read by Exportuj straight into E.Gpx; Nastav and
// Nastaveni do not touch them, so they start empty in a new window.
QWidget* TFMpExport::StranaGpx() {
    auto* p = new QWidget(NtbTxt);
    auto* f = new QFormLayout(p);
    f->addRow(new QLabel("GPS eXchange Format", p));
    edGpxProjekt = new QLineEdit(p);
    EdGpxKoment = new QLineEdit(p);
    for (const auto& [text, pole] :
         {std::pair{"&Název akce", edGpxProjekt}, std::pair{"&Poznámka", EdGpxKoment}}) {
        auto* l = new QLabel(QString::fromUtf8(text), p);
        l->setBuddy(pole);
        f->addRow(l, pole);
    }
    auto* obsah = new QGroupBox(QString::fromUtf8(" Volitelný obsah  "), p);
    auto* v = new QVBoxLayout(obsah);
    ChBxPoznGpx = new QCheckBox(QString::fromUtf8("Poznámky k bodům"), obsah);
    ChBxVyskaGpx = new QCheckBox(QString::fromUtf8("Výšky bodů"), obsah);
    v->addWidget(ChBxPoznGpx);
    v->addWidget(ChBxVyskaGpx);
    f->addRow(obsah);
    return p;
}

QWidget* TFMpExport::StranaDxf() {
    auto* p = new QWidget(NtbTxt);
    auto* lay = new QVBoxLayout(p);
    auto* grid = new QGridLayout;
    lay->addLayout(grid);
    // Each row's controls made together, so that Tab and Enter go along a row before the next one.
    colBod = Cislo(p, 0, 255);
    cbDxfC = new QCheckBox(QString::fromUtf8("číslo"), p);
    colCis = Cislo(p, 0, 255);
    DxfVysCis = Delka(p, 0.05, 999);
    DxfMistCis = Cislo(p, 0, 12);
    cbDxfV = new QCheckBox(QString::fromUtf8("výšku"), p);
    colVys = Cislo(p, 0, 255);
    DxfVysVys = Delka(p, 0.05, 999);
    DxfVysPred = Cislo(p, 0, 5);
    DxfVysZa = Cislo(p, 0, 3);
    // The captions start at column 1, because column 0 holds the row's name or its check box; so
    // they stand over the colour, the text height and the digits.
    int col = 1;
    for (const char* t : {"Barva", "Výška textu", "Míst"})
        grid->addWidget(new QLabel(QString::fromUtf8(t), p), 0, col++);
    grid->addWidget(new QLabel(QString::fromUtf8("Body"), p), 1, 0);
    grid->addWidget(colBod, 1, 1);
    const auto radek = [grid](int row, std::initializer_list<QWidget*> ws) {
        int c = 0;
        for (QWidget* w : ws)
            grid->addWidget(w, row, c++);
    };
    radek(2, {cbDxfC, colCis, DxfVysCis, DxfMistCis});
    radek(3, {cbDxfV, colVys, DxfVysVys, DxfVysPred, DxfVysZa});

    // The open tab is itself a choice: Exportuj reads index 1 as one layer per group and index 0
    // as the three layers named on the first tab.
    Hladiny = new QTabWidget(p);
    auto* pevne = new QWidget(Hladiny);
    auto* f = new QFormLayout(pevne);
    lvlBody = new QLineEdit(pevne);
    LvlCisla = new QLineEdit(pevne);
    LvlVysky = new QLineEdit(pevne);
    f->addRow(QString::fromUtf8("Body"), lvlBody);
    f->addRow(QString::fromUtf8("Čísla"), LvlCisla);
    f->addRow(QString::fromUtf8("Výšky"), LvlVysky);
    Hladiny->addTab(pevne, QString::fromUtf8("Hladiny 1"));
    auto* skupiny = new QWidget(Hladiny);
    auto* v = new QVBoxLayout(skupiny);
    v->addWidget(new QLabel(QString::fromUtf8("Každá skupina do samostatné hladiny"), skupiny));
    v->addStretch();
    Hladiny->addTab(skupiny, QString::fromUtf8("Hladiny 2"));
    lay->addWidget(Hladiny);

    auto* mer = new QHBoxLayout;
    DxfMer = Cislo(p, 1, 100000);
    mer->addWidget(new QLabel(QString::fromUtf8("Měřítko 1:"), p));
    mer->addWidget(DxfMer);
    mer->addStretch();
    lay->addLayout(mer);
    // toggled also comes when Nastav sets the box, so the controls follow the stored state as well
    // as a click.
    for (QCheckBox* c : {cbDxfC, cbDxfV})
        connect(c, &QCheckBox::toggled, this, [this] { DxfPovol(); });
    return p;
}

// Enables the number's and the height's controls by their boxes. The point's own colour and layer
// are not among them, since the point has no box.
void TFMpExport::DxfPovol() {
    for (QWidget* w : std::initializer_list<QWidget*>{LvlCisla, DxfVysCis, DxfMistCis, colCis})
        w->setEnabled(cbDxfC->isChecked());
    for (QWidget* w : std::initializer_list<QWidget*>{LvlVysky, DxfVysVys, DxfVysPred, DxfVysZa, colVys})
        w->setEnabled(cbDxfV->isChecked());
}

namespace {

// The open dialog of the DGN page's cell library.
TCellLibraryFilter CelFilter() {
    return {"Knihovna buněk (*.cel)|*.cel", "cel"};
}

} // namespace

// The page of the DGN output: seven rows, one for each element of DgnRadky. The row number is the
// index used by PovolDgn and VolbyDgn and in the dgn tables of Nastav and Nastaveni, so a row
// added or moved here has to be added or moved in all of them.
QWidget* TFMpExport::StranaDgn() {
    auto* p = new QWidget(NtbTyp);
    p->setObjectName("DgnOut");
    auto* lay = new QVBoxLayout(p);
    lay->addWidget(new QLabel(QString::fromUtf8(" Export bodů do DGN "), p));
    auto* grid = new QGridLayout;
    lay->addLayout(grid);
    const std::vector<std::pair<std::string, int32_t>> fonty = TextFontNumbers();
    // An item shows the font's text and carries its number as data. VolbyDgn takes the number for
    // the drawing, while the settings keep the text.
    const auto pismo = [p, &fonty] {
        auto* c = new QComboBox(p);
        for (const auto& [text, number] : fonty)
            c->addItem(Qs(text), number);
        return c;
    };
    // A row's box, level, colour and its button, then (vedle) its own controls: made in this order, so
    // that Tab and Enter go along a row before the next one.
    const char* const radky[] = {"Tečka", "Náčrt", "Číslo", "Výška", "Kolečko", "Buňka", "Poznám"};
    const auto radek = [&](int row) {
        // r names an element of the member DgnRadky, not a local, so the handlers below can keep
        // it after this call has returned. It holds as long as the elements stay in place.
        TDgnRadek& r = DgnRadky[static_cast<size_t>(row)];
        r.Flag = new QCheckBox(QString::fromUtf8(radky[row]), p);
        r.Level = Cislo(p, 1, 63);
        r.Color = Cislo(p, 0, row == 6 ? 255 : 254); // only the note may take the last colour
        r.Barva = new TColButton(p);
        r.Barva->setFixedSize(24, 22);
        grid->addWidget(r.Flag, row, 0);
        grid->addWidget(r.Level, row, 1);
        grid->addWidget(r.Color, row, 2);
        grid->addWidget(r.Barva, row, 3);
        // The picker offers 256 entries; one the field cannot take puts the button back.
        r.Barva->OnChange = [&r] {
            if (r.Barva->ColorIndex() > r.Color->maximum())
                r.Barva->SetColorIndex(static_cast<uint8_t>(r.Color->value()));
            else
                r.Color->setValue(r.Barva->ColorIndex());
        };
        // editingFinished does not come from setValue, so Nastav, which sets the colour field by
        // setValue, also sets the button itself.
        connect(r.Color, &QSpinBox::editingFinished, r.Barva,
                [&r] { r.Barva->SetColorIndex(static_cast<uint8_t>(r.Color->value())); });
        connect(r.Flag, &QCheckBox::toggled, this, [this] { PovolDgn(); });
    };
    const auto vedle = [&](int row, std::initializer_list<QWidget*> ws) {
        auto* h = new QHBoxLayout;
        for (QWidget* w : ws)
            h->addWidget(w);
        h->addStretch();
        grid->addLayout(h, row, 4);
    };
    radek(0);
    DgnRadky[0].Flag->setEnabled(false); // the point symbol is always written
    // The thickness is the index plus one: item 0 is 1, item 14 is 15. VolbyDgn adds the one; the
    // settings store the bare index.
    cbxTloustka = new QComboBox(p);
    for (int i = 1; i <= 15; ++i)
        cbxTloustka->addItem(QString::number(i));
    vedle(0, {new QLabel(QString::fromUtf8("Tloušťka čáry"), p), cbxTloustka});
    radek(1);
    DgnMistNac = Cislo(p, 0, 8);
    vedle(1, {DgnMistNac});
    // A number label of more than four digits carries the sketch number already.
    connect(DgnRadky[1].Flag, &QCheckBox::toggled, this, [this](bool on) {
        if (on && DgnMistCis->value() > 4)
            DgnMistCis->setValue(0);
    });
    radek(2);
    DgnMistCis = Cislo(p, 0, 12);
    cbxFontCis = pismo();
    DgnVysCis = Delka(p, 0.05, 1000);
    vedle(2, {DgnMistCis, cbxFontCis, DgnVysCis});
    radek(3);
    cbxFontVys = pismo();
    DgnVysVys = Delka(p, 0.05, 1000);
    DgnVysPred = Cislo(p, 0, 5);
    lbTecka = new QLabel(".", p);
    DgnVysZa = Cislo(p, 0, 3);
    cbxTecka = new QComboBox(p);
    cbxTecka->addItems({".", ",", " "});
    cbVyska0 = new QCheckBox("i Z=0", p);
    cbVyska0->setToolTip(QString::fromUtf8("Včetně nulových výšek"));
    cbxVyskaJakoCislo = new QCheckBox(QString::fromUtf8("Jako číslo"), p);
    cbxVyskaJakoCislo->setToolTip(QString::fromUtf8("Úchtný bod výšky totožný s číslem bodu"));
    vedle(3, {cbxFontVys, DgnVysVys, DgnVysPred, lbTecka, DgnVysZa, cbxTecka, cbVyska0, cbxVyskaJakoCislo});
    // The label between the two digit fields shows the chosen mark and is also where VolbyDgn
    // reads it, so this connection is what brings the choice into the export.
    connect(cbxTecka, &QComboBox::currentTextChanged, lbTecka, &QLabel::setText);
    radek(4);
    DgnKoRad = Delka(p, 0.1, 100);
    vedle(4, {new QLabel(QString::fromUtf8("Poloměr "), p), DgnKoRad});
    radek(5);
    // clicked and not toggled, because cbBunkaClick may open a file dialog; with toggled that
    // would happen already while the constructor loads a ticked box from the settings.
    connect(DgnRadky[drBunka].Flag, &QCheckBox::clicked, this, [this] { cbBunkaClick(); });
    DgnCelRad = Delka(p, 0.1, 100);
    oeBunka = new QLineEdit(p);
    // The limit holds for setText too, so a dropped or restored name longer than six characters is
    // cut.
    oeBunka->setMaxLength(6);
    BtnSelCel = new QPushButton(QString::fromUtf8("Vybrat"), p);
    connect(BtnSelCel, &QPushButton::clicked, this, [this] { BtnSelCelClick(); });
    // A cell dragged from the picker's grid gives its name.
    oeBunka->setAcceptDrops(true);
    oeBunka->installEventFilter(this);
    vedle(5, {new QLabel(QString::fromUtf8("Velikost"), p), DgnCelRad, oeBunka, BtnSelCel});
    radek(6);
    cbxFontPozn = pismo();
    DgnVysPozn = Delka(p, 0.05, 1000);
    vedle(6, {cbxFontPozn, DgnVysPozn});

    auto* spolecne = new QHBoxLayout;
    DgnMer = Cislo(p, 1, 100000);
    spolecne->addWidget(new QLabel(QString::fromUtf8("Měřítko 1:"), p));
    spolecne->addWidget(DgnMer);
    QGroupBox* centrace = nullptr;
    rgCentrace = Skupina(p, spolecne, "Centrace", {"LT", "LB"}, 2, &centrace);
    centrace->setToolTip(QString::fromUtf8("LT- vlevo nahoře\r\nLB- vlevo dole "));
    cbDependent = new QCheckBox(QString::fromUtf8("Texty závislé na pohledu"), p);
    spolecne->addWidget(cbDependent);
    lay->addLayout(spolecne);
    auto* soubory = new QFormLayout;
    DgnJmCelLib = new QLineEdit(p);
    DgnVzorVykres = new QLineEdit(p);
    soubory->addRow(QString::fromUtf8("Knihovna buněk"), DgnJmCelLib);
    soubory->addRow(QString::fromUtf8("Vzorový výkres"), DgnVzorVykres);
    lay->addLayout(soubory);
    return p;
}

// The page of the DBF output. The template E.st1 gives the rows of the grid; for each field the
// user picks an item of the list in column 5 or, with item 0, types a constant into column 6. Both
// go back into the template at once, so the export needs nothing from the grid.
QWidget* TFMpExport::StranaDbf() {
    auto* p = new QWidget(NtbTyp);
    p->setObjectName("DbfOut");
    auto* lay = new QVBoxLayout(p);
    auto* vystup = new QHBoxLayout;
    vystup->addWidget(new QLabel(QString::fromUtf8("Výstup"), p));
    StaticText1 = new QLabel(p);
    vystup->addWidget(StaticText1, 1);
    lay->addLayout(vystup);
    auto* vzor = new QHBoxLayout;
    vzor->addWidget(new QLabel(QString::fromUtf8("Vzor tabulky"), p));
    Jm_Vzor = new QLineEdit(p);
    BtnVzor = new QPushButton("...", p);
    vzor->addWidget(Jm_Vzor, 1);
    vzor->addWidget(BtnVzor);
    lay->addLayout(vzor);
    Lst2 = new QTableWidget(1, 7, p);
    Lst2->setHorizontalHeaderLabels({"N", QString::fromUtf8("Položka DBF"), "Typ", QString::fromUtf8("Dél."),
                                     "Des.", QString::fromUtf8("Položka seznamu"), "Konstanta"});
    // The view does not own its delegate, so the table is given as its parent to free it. The row
    // is compared with the field count because the grid keeps one blank row when there is no
    // template.
    Lst2->setItemDelegateForColumn(
        6, new TKonstDelegate(
               [this](int row) { return E.st1 && row < E.st1->Count() ? E.st1->GetFieldLength(row) : 0; },
               Lst2));
    lay->addWidget(Lst2, 1);
    connect(BtnVzor, &QPushButton::clicked, this, [this] { Jm_VzorAfterDialog(); });
    // A typed name is loaded on Enter. The focus goes to OK when the template has been read;
    // otherwise it stays here, so the name can be corrected.
    connect(Jm_Vzor, &QLineEdit::returnPressed, this, [this] {
        if (CtiVzor(Jm_Vzor->text().toStdString()))
            BtnOk->setFocus();
    });
    // Filling the grid sends itemChanged as well; FPlniMrizku keeps those texts from being written
    // back. Of the user's edits, just the constant in column 6 goes into the template.
    connect(Lst2, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* it) {
        if (!FPlniMrizku && it->column() == 6 && E.st1)
            E.st1->SetPomStr(it->row(), it->text().toStdString());
    });
    return p;
}

void TFMpExport::Jm_VzorAfterDialog() {
    TFileDialogSpec spec;
    spec.Title = "Vzor pro vytvoření tabulky";
    spec.Filter = QtFilter("Popis DBF (*.CRT)|*.CRT|Vzorová databáze (*.DBF)|*.DBF");
    // The dialog opens in the folder of the current template, or in the program's folder when the
    // field is empty.
    spec.InitialDir = Jm_Vzor->text().isEmpty() ? AppDir()
                                                 : platform::ExtractFileDir(Jm_Vzor->text().toStdString());
    const std::optional<std::string> f = ShellDialogs().OpenFileName(spec);
    // The choice is taken only when it reads as a template.
    if (f && CtiVzor(*f))
        Jm_Vzor->setText(Qs(*f));
}

// Loads the template through the engine and returns whether it can be used. An exception is shown
// and counts as false; the grid and the OK button are refreshed in either case, since a failed
// reading may have changed the engine's template too.
bool TFMpExport::CtiVzor(const std::string& FileName) {
    bool ok = false;
    try {
        ok = E.CtiVzor(FileName);
    } catch (const std::exception& e) {
        ShellDialogs().ShowMessage(e.what());
    }
    PlnMrizku();
    NastavOk();
    return ok;
}

// Builds the grid anew from the template, or leaves one blank row without it. It also runs when
// the list changes, because the combos offer the items of E.PolSez.
void TFMpExport::PlnMrizku() {
    FPlniMrizku = true;
    const int32_t n = E.st1 ? E.st1->Count() : 0;
    Lst2->clearContents();
    Lst2->setRowCount(std::max(1, n));
    const auto bunka = [this](int row, int col, const std::string& text, bool edit) {
        auto* it = new QTableWidgetItem(Qs(text));
        if (!edit)
            it->setFlags(it->flags() & ~Qt::ItemIsEditable);
        // The table takes ownership of the item, and frees it when the grid is filled the next
        // time.
        Lst2->setItem(row, col, it);
    };
    for (int32_t i = 0; i < n; ++i) {
        const TXbaseStruct& st = *E.st1;
        bunka(i, 0, std::to_string(i + 1), false);
        bunka(i, 1, st.GetFieldName(i), false);
        bunka(i, 2, std::string(1, st.GetFieldType(i)), false);
        bunka(i, 3, std::to_string(st.GetFieldLength(i)), false);
        bunka(i, 4, std::to_string(st.GetDecimals(i)), false);
        auto* c = new QComboBox(Lst2);
        for (const std::string& pol : E.PolSez)
            c->addItem(Qs(pol));
        c->setCurrentIndex(st.GetPomInd(i));
        Lst2->setCellWidget(i, 5, c);
        bunka(i, 6, st.GetPomStr(i), st.GetPomInd(i) == 0);
        // Connected after the stored index is set above, so filling does not write into the
        // template. The row i is fixed in the handler; that holds because the combos are made anew
        // with each filling.
        connect(c, &QComboBox::currentIndexChanged, this, [this, i](int ind) {
            E.st1->SetPomInd(i, ind);
            // Only a constant is typed in.
            if (QTableWidgetItem* k = Lst2->item(i, 6))
                k->setFlags(ind == 0 ? k->flags() | Qt::ItemIsEditable : k->flags() & ~Qt::ItemIsEditable);
        });
    }
    FPlniMrizku = false;
}

// Asks for the output table as soon as the page is shown, before OK. Exportuj later writes to
// FDbfVystup without asking again.
void TFMpExport::VystupDbf() {
    TFileDialogSpec spec;
    spec.Title = "Výstup do DBF";
    spec.Filter = "DBF (*.DBF)";
    spec.DefaultExt = "DBF";
    spec.FileName = "*.DBF";
    // The dialog opens where the last table went; the list's folder only the first time.
    spec.InitialDir = FDbfSlozka;
    if (spec.InitialDir.empty() && E.Dsez)
        spec.InitialDir = platform::ExtractFileDir(E.Dsez->FileName());
    const std::optional<std::string> f = ShellDialogs().SaveFileName(spec);
    if (!f) {
        // The close waits for the event loop, because this runs inside ZobrazStranu and
        // OtevriMpExport still has to return its reference to the window.
        QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
        return;
    }
    FDbfVystup = *f;
    FDbfSlozka = platform::ExtractFileDir(*f);
    StaticText1->setText(Qs(FDbfVystup));
}

// Sets what can be used on the DGN page from the row boxes. Row 0, the dot, counts as on whatever
// its box says, in line with VolbyDgn. It has to run again after each change of a box; the toggled
// signals and Nastav see to that.
void TFMpExport::PovolDgn() {
    const auto je = [this](size_t row) { return DgnRadky[row].Flag->isChecked(); };
    for (size_t i = 0; i < DgnRadky.size(); ++i)
        for (QWidget* w :
             std::initializer_list<QWidget*>{DgnRadky[i].Level, DgnRadky[i].Color, DgnRadky[i].Barva})
            w->setEnabled(i == 0 || je(i));
    DgnMistNac->setEnabled(je(1));
    DgnMistCis->setEnabled(je(2));
    // The sketch label is written in the number's font and height.
    cbxFontCis->setEnabled(je(1) || je(2));
    DgnVysCis->setEnabled(je(1) || je(2));
    for (QWidget* w : std::initializer_list<QWidget*>{cbVyska0, cbxFontVys, DgnVysVys, DgnVysPred, DgnVysZa})
        w->setEnabled(je(3));
    cbxTecka->setVisible(je(3));
    DgnKoRad->setEnabled(je(4));
    DgnCelRad->setEnabled(je(5));
    oeBunka->setEnabled(je(5));
    BtnSelCel->setEnabled(je(5));
    cbxFontPozn->setEnabled(je(6));
    DgnVysPozn->setEnabled(je(6));
}

// Brings the cell row into a usable state after its box was clicked or the page was shown: a
// library that exists and a cell found in it. JedeCel turns away a call that comes while an
// earlier one is still at work, for instance waiting in the file dialog.
void TFMpExport::cbBunkaClick() {
    if (JedeCel)
        return;
    JedeCel = true;
    QCheckBox* bunka = DgnRadky[drBunka].Flag;
    bool chybi = false;
    if (bunka->isChecked()) {
        SelCellWindow(this);
        std::string lib = DgnJmCelLib->text().toStdString();
        // A library that is not on the disk is asked for. A refusal unticks the row, because a
        // cell cannot be written without its library.
        if (!platform::FileExists(lib)) {
            if (const std::optional<std::string> f = ChooseCellLibrary("Knihovna buněk", lib, {}, CelFilter())) {
                lib = *f;
                DgnJmCelLib->setText(Qs(lib));
            } else
                bunka->setChecked(false);
        }
        if (bunka->isChecked()) {
            const TFSelCell* picker = ReloadCellLibrary(lib);
            const std::string jmeno = oeBunka->text().toStdString();
            // The cell is missing when no name is given, when the library could not be opened or
            // when the library does not hold the name. The order matters: the pointers are tested
            // before FindCell is called through them.
            chybi = jmeno.empty() || !picker || !picker->CelLib() || !picker->CelLib()->FindCell(jmeno);
        }
    }
    PovolDgn();
    if (TFSelCell* picker = SelCellWindow()) {
        // The picker follows the row: hidden when the row is off, shown when a cell still has to
        // be chosen. With a cell that was found it is left as it is, so showing the page does not
        // bring it up needlessly.
        if (!bunka->isChecked())
            picker->hide();
        else if (chybi)
            picker->show();
    }
    JedeCel = false;
}

// Changes the library and opens the picker with it. Unlike cbBunkaClick, it asks even when the
// present library exists.
void TFMpExport::BtnSelCelClick() {
    const std::optional<std::string> f =
        ChooseCellLibrary("Knihovna buněk", DgnJmCelLib->text().toStdString(), {}, CelFilter());
    if (!f) {
        // No library chosen turns the row off. setChecked sends toggled, so PovolDgn still greys
        // the row, but not clicked, so no dialog follows.
        JedeCel = true;
        DgnRadky[drBunka].Flag->setChecked(false);
        JedeCel = false;
        return;
    }
    DgnJmCelLib->setText(Qs(*f));
    ShowCellLibrary(this, *f);
}

bool TFMpExport::eventFilter(QObject* Object, QEvent* Event) {
    if (Object == oeBunka && (Event->type() == QEvent::DragEnter || Event->type() == QEvent::Drop)) {
        // The cast holds for both events, as Qt derives the drag-enter event from the drop event.
        auto* d = static_cast<QDropEvent*>(Event);
        const std::string cell = TFrSelCel0::DragSource(d->mimeData()) ? TFrSelCel0::DraggedCell(d->mimeData())
                                                                        : std::string();
        // Whatever is not a cell from the picker is refused, and true is returned in both cases so
        // that the field's own handling does not insert the dragged text.
        if (cell.empty()) {
            d->ignore();
            return true;
        }
        d->acceptProposedAction();
        if (Event->type() == QEvent::Drop)
            oeBunka->setText(Qs(cell));
        return true;
    }
    return EnterMovesFocus(Object, Event) || QDialog::eventFilter(Object, Event);
}

void TFMpExport::keyPressEvent(QKeyEvent* Event) {
    if (!HelpKey(*Event, HelpContext()))
        QDialog::keyPressEvent(Event);
}

// Puts a message to this window into the queue, so the work runs after the present handler has
// returned. The value has to stay an int64_t: Zprava takes it out with any_cast, which matches the
// exact type.
void TFMpExport::Post(uint32_t Msg, int64_t LParam) {
    platform::MessageBus().Post(FReceiver, Msg, 0, LParam);
}

// Receives everything sent to the window, from itself and from others. While an export runs, a new
// list is put aside, the loss of a layer is noted, and codes, notes and another export are
// refused. A value of an unexpected type is mostly ignored.
void TFMpExport::Zprava(platform::TMessage& M) {
    switch (M.Msg) {
    case MsgSezPreh:
        if (const auto* l = std::any_cast<TXyzObj0*>(&M.LParam)) {
            if (FBezi) { // the running export keeps its list; this one is taken after it
                FPredano = true;
                FPredanySeznam = *l;
                // The layer is noted now, because when its closing is announced the list is
                // already freed and could not be asked for it.
                FPredanyGds = *l ? (*l)->SezGds() : nullptr;
            } else
                WmSeznam(*l);
        }
        break;
    case GDM_SEZSELCOUNT:
        // Other lists send this message too; the caption changes just for the list shown here.
        if (const auto* l = std::any_cast<TXyzObj0*>(&M.LParam); l && *l && *l == E.Dsez)
            ObnovPocet();
        break;
    case GDM_GDSCLOSED:
        // The window keeps no list whose layer is gone; the list itself is already freed then.
        if (const auto* g = std::any_cast<TGDSource*>(&M.LParam); g && *g) {
            // The layer is compared with the one stored beside the list, so the list itself is not
            // touched.
            if (E.Dsez && E.DsezGds == *g) {
                if (FBezi) { // the running export stops at its next point
                    E.Dsez = nullptr;
                    E.DsezGds = nullptr;
                    FPredano = true;
                    FPredanySeznam = nullptr;
                } else
                    WmSeznam(nullptr);
            }
            // The list put aside may lose its layer before the export ends. Just the pointer is
            // cleared; FPredano stays set, so WmExport then goes on without a list.
            if (FPredano && FPredanySeznam && FPredanyGds == *g)
                FPredanySeznam = nullptr;
        }
        break;
    case GDM_EXPVYBER:
        if (FKonec) // asked for at a showing, come after the closing
            break;
        // Without a list there is no selection window to show.
        if (TSezOkno* v = E.Dsez ? E.Dsez->CreateSelVyb(this) : nullptr)
            v->Ukaz();
        break;
    case GDM_EXPKODY:
        if (FBezi)
            break;
        // A missing value, or one of another type, counts as 0, which means that no file has just
        // been picked.
        WmKody(std::any_cast<int64_t>(&M.LParam) ? std::any_cast<int64_t>(M.LParam) : 0);
        break;
    case GDM_EXPPOZN:
        if (!FBezi)
            WmPoznamky();
        break;
    case MsgSezExport:
        // The value 2 is the request to write, from BtnOkClick or from the transformation window.
        // A second one arriving during an export is dropped, not kept for later.
        if (const auto* l = std::any_cast<int64_t>(&M.LParam); l && *l == 2 && !FBezi)
            WmExport();
        break;
    default:
        break;
    }
}

// Takes over a list, or none when the pointer is null. The engine goes first, since the rest reads
// what it has found: whether there are notes, the code file, the decimals and the items for the
// DBF grid.
void TFMpExport::WmSeznam(TXyzObj0* List) {
    E.WmSeznam(List);
    const bool poznamky = List && E.MaPoznamky;
    if (!poznamky)
        CbxPoznamka->setChecked(false);
    CbxPoznamka->setEnabled(poznamky);
    CbxKodZap->setChecked(false);
    CbxKodZap->setEnabled(!E.FJmKod.empty());
    // The ids are 0 mm, 1 cm and 2 dm, so 3 decimals give 0, 2 give 1 and 1 gives 2; 0 decimals
    // would give 3 and are held at 2. With 4 decimals the id is -1, which has no button, and the
    // choice stays.
    if (List)
        Zaskrtni(grZaokr, std::min(2, 3 - E.desmist)); // a list without decimals: "dm"
    // The counter's start and limit come from the engine and so belong to the list; they are read
    // again for the new one.
    CbxCisloChange();
    PlnMrizku(); // the items offered are the new list's
    ObnovPocet();
}

void TFMpExport::ObnovPocet() {
    E.ObnovPocet();
    setWindowTitle(Qs(E.Caption()));
    NastavOk();
}

void TFMpExport::SetStrana(const std::string& Page) {
    if (FBezi)
        return; // the running export keeps its page
    NtbTyp->setCurrentIndex(StranaZJmena(Page));
    NastavOk();
}

int32_t TFMpExport::HelpContext() const {
    switch (NtbTyp->currentIndex()) {
    case esTxtOut:
        return 431;
    case esDgnOut:
        return 432;
    case esDbfOut:
        return 433;
    default:
        return 0;
    }
}

// Decides whether OK can be pressed; called after each change that may matter, such as the page,
// the list, the mask, the template or the numbering.
void TFMpExport::NastavOk() {
    const int page = NtbTyp->currentIndex();
    RgTypTxt->setVisible(page == esTxtOut);
    // isHidden tells whether CbxCisloChange has hidden the counter. isVisible would not do, being
    // false also while the window or the text page is not shown.
    BtnOk->setEnabled(!FBezi && E.OkPovolen(page, NtbTxt->currentIndex(), !veCitac->isHidden(), true));
}

// Shows the counter for the numberings that use one and gives it its start: numbering 1 runs from
// 0 and starts at E.ISK, the others run from 1 and start at E.IBO.
void TFMpExport::CbxCisloChange() {
    const int mode = std::max(0, cbxCislo->currentIndex());
    const bool vidi = TMpExport::CitacViditelny(mode);
    veCitac->setVisible(vidi);
    Lbpoc->setVisible(vidi);
    if (vidi) {
        veCitac->setEnabled(false);
        // The range comes before the value; otherwise a start beyond the old range would be cut to
        // it.
        veCitac->setRange(mode == 1 ? 0 : 1, E.CitacMax());
        veCitac->setValue(mode == 1 ? E.ISK : E.IBO);
        veCitac->setEnabled(true);
    }
    NastavOk();
}

// Sets the code controls from the state of the code box. The translation needs an existing file:
// without one it is unticked and greyed; with one it keeps its state, or is ticked when the value
// 1 says that the file has just been picked.
void TFMpExport::WmKody(int64_t LParam) {
    const bool kody = CbxKodZap->isChecked();
    KodRename->setEnabled(kody);
    BtnKodRename->setEnabled(kody);
    if (kody) {
        const std::string f = KodRename->text().toStdString();
        const bool je = !f.empty() && platform::FileExists(f);
        ChbxPrelKod->setEnabled(je);
        if (!je)
            ChbxPrelKod->setChecked(false);
        else if (LParam == 1)
            ChbxPrelKod->setChecked(true);
        // Codes and notes are not written together. setChecked sends no clicked, so WmPoznamky is
        // not called back.
        CbxPoznamka->setChecked(false);
    } else
        ChbxPrelKod->setEnabled(false);
    ChBxPouzePrel->setEnabled(ChbxPrelKod->isEnabled() && ChbxPrelKod->isChecked());
    E.Prel_Kody = false;
}

// The counterpart of WmKody: ticked notes turn the codes off, and the posted message lets WmKody
// grey the code controls. Unticked notes leave the codes alone.
void TFMpExport::WmPoznamky() {
    if (!CbxPoznamka->isChecked())
        return;
    CbxKodZap->setChecked(false);
    Post(GDM_EXPKODY, 0);
}

void TFMpExport::BtnOkClick() {
    // The cell is checked before the transformation is asked for; a refusal changes nothing.
    if (NtbTyp->currentIndex() == esDgnOut && !OverVolbyDgn())
        return;
    // Turned off at once, so that a second click cannot post a second export before the first has
    // started. NastavOk turns it on again.
    BtnOk->setEnabled(false);
    // Taken at the click, as Exportuj does not read this group itself.
    E.RGObsahTxtInd = Vybrano(RGObsahTxt);
    if (!CBxTransf->isChecked() || !E.Dsez) {
        Post(MsgSezExport, 2);
        return;
    }
    // The transformation's OK goes on with the export through the list's window (1371, 2). Closed without
    // OK, it brings this window back.
    TFSezTransf& t = OtevriSezTransf(*E.Dsez, MsgSezExport, 2);
    hide();
    // Exportuj shows this window when it starts, so finding it still hidden means that no export
    // has begun. With this as the context, Qt drops the connection if the export window goes
    // first.
    connect(&t, &QObject::destroyed, this, [this] {
        if (isHidden()) {
            show();
            NastavOk();
        }
    });
}

void TFMpExport::WmExport() {
    // One export at a time; what the pump brings meanwhile waits for its end (see Zprava, closeEvent).
    FBezi = true;
    // The pages' controls wait too: a mask or code choice changed meanwhile would change the rest of the
    // file.
    NtbTyp->setEnabled(false);
    CBxTransf->setEnabled(false);
    // True means that a file was written and the window can go. A cancel, an error and the DBF
    // page give false, and the window stays.
    const bool zapsano = Exportuj();
    NtbTyp->setEnabled(true);
    CBxTransf->setEnabled(true);
    FBezi = false;
    // The list that came during the run is taken now, after FBezi is off. It may be null, when its
    // layer or that of the exported list has closed meanwhile.
    if (FPredano) {
        FPredano = false;
        WmSeznam(FPredanySeznam);
    }
    // FZavrit remembers a close refused during the run. close has to come after FBezi is cleared,
    // or closeEvent would refuse it again. Nothing uses the window after it.
    if (zapsano || FZavrit)
        close();
    else
        NastavOk();
}

// Copies the choices of the pages into the engine and writes the output of the current page. DGN
// and DBF have their own ways out; the text formats and the new list share the rest: preparation,
// file dialog, writing.
bool TFMpExport::Exportuj() {
    show();
    const int32_t sub = NtbTxt->currentIndex();
    const int32_t page = NtbTyp->currentIndex();
    if (!E.Dsez || !TMpExport::MaZapisovac(page, sub))
        return false;
    E.styp = Vybrano(RgTyp);
    E.ctyp = std::max(0, cbxCislo->currentIndex());
    E.Transformace = CBxTransf->isChecked();
    E.RgEtrf = Vybrano(RgEtrf);
    E.TotalTyp = Vybrano(RgTotal);
    E.RGXmlXY = Vybrano(RGXmlXY);
    E.Gpx = {edGpxProjekt->text().toStdString(), EdGpxKoment->text().toStdString(), ChBxPoznGpx->isChecked(),
             ChBxVyskaGpx->isChecked()};
    // The values are assigned by position here, as for Gpx above and Txt below, so their order has
    // to follow the structure's fields. Two neighbouring whole numbers swapped would still compile
    // and would exchange, say, two colours.
    E.Dxf = {cbDxfC->isChecked(),
             cbDxfV->isChecked(),
             colBod->value(),
             colCis->value(),
             colVys->value(),
             DxfVysCis->value(),
             DxfVysVys->value(),
             DxfMistCis->value(),
             DxfVysPred->value(),
             DxfVysZa->value(),
             DxfMer->value(),
             Hladiny->currentIndex() == 1,
             lvlBody->text().toStdString(),
             LvlCisla->text().toStdString(),
             LvlVysky->text().toStdString()};
    E.Txt = {Vybrano(rgSepTxt),          ESepTxt->text().toStdString(), Vybrano(grZaokr),
             CbxKodZap->isChecked(),     KodSep->text().toStdString(),  ChbxPrelKod->isChecked(),
             ChBxPouzePrel->isChecked(), CbxPoznamka->isChecked(),      KodRename->text().toStdString()};
    const auto dotaz = [this](const std::string& text, const std::string& caption) {
        // Only Yes lets the engine go on; any other way of leaving the question counts as no.
        return ShellDialogs().MessageDlg(this, caption, text, TMsgDlgType::mtConfirmation, mbYes | mbNo) ==
               mrYes;
    };
    if (page == esDgnOut)
        return ExportujDgn();
    if (page == esDbfOut) {
        // The window stays for another template; OK waits for it.
        try {
            const std::string vystup = FDbfVystup; // a name chosen meanwhile is for the next table
            E.ExportDbf(vystup);
        } catch (const std::exception& e) {
            ShellDialogs().ShowError(e.what());
        }
        return false;
    }
    try {
        // The new list takes no preparation: there the right side is not evaluated, so Priprav and
        // its questions are skipped.
        const bool dal = page == esNewSez || E.Priprav(sub, veCitac->value(), dotaz);
        // Counted from 0, 8 and 9 are the last two of the ten layouts on the standard page. The
        // combo is reset even when Priprav has said no.
        if (E.RGObsahTxtInd == 8 || E.RGObsahTxtInd == 9)
            cbxCislo->setCurrentIndex(0); // the network operator's layouts keep the list's numbers
        if (!dal)
            return false;
        if (page == esNewSez)
            E.OverNovySeznam(); // refused before the file is asked for
        // The dialog's title, filter and extension follow the tab; the second argument is true for
        // the third total station type, index 2.
        const TVystupSpec v =
            page == esNewSez ? NovySeznamSpec(E.Dsez->JeXY_2()) : VystupSpec(sub, Vybrano(RgTotal) == 2);
        TFileDialogSpec spec;
        spec.Title = v.Title;
        spec.Filter = v.Filter;
        spec.DefaultExt = v.DefaultExt;
        spec.FileName = v.FileName;
        spec.InitialDir = platform::ExtractFileDir(E.Dsez->FileName());
        const std::optional<std::string> name = ShellDialogs().SaveFileName(spec);
        // A cancelled dialog writes nothing and leaves the window ready for another try.
        if (!name)
            return false;
        if (page == esNewSez)
            E.ZapisSeznam(*name);
        else
            E.Zapis(sub, *name);
    } catch (const std::exception& e) {
        ShellDialogs().ShowError(e.what());
        return false;
    }
    return true;
}

// Reads the DGN page into one structure, the same for the check and for the writing. The controls
// of a greyed row are read too, so the row's Flag is what tells whether it counts.
TDgnVolby TFMpExport::VolbyDgn() const {
    TDgnVolby v;
    for (size_t i = 0; i < DgnRadky.size(); ++i)
        v.Radky[i] = {DgnRadky[i].Flag->isChecked(), DgnRadky[i].Level->value(), DgnRadky[i].Color->value()};
    v.Radky[drTecka].Flag = true; // every point gets its dot
    v.Tloustka = cbxTloustka->currentIndex() + 1;
    v.MistNac = DgnMistNac->value();
    v.MistCis = DgnMistCis->value();
    v.VysPred = DgnVysPred->value();
    v.VysZa = DgnVysZa->value();
    v.Tecka = lbTecka->text().toStdString();
    v.Vyska0 = cbVyska0->isChecked();
    v.JakoCislo = cbxVyskaJakoCislo->isChecked();
    v.FontCis = cbxFontCis->currentData().toInt();
    v.FontVys = cbxFontVys->currentData().toInt();
    v.FontPozn = cbxFontPozn->currentData().toInt();
    v.VysCis = DgnVysCis->value();
    v.VysVys = DgnVysVys->value();
    v.VysPozn = DgnVysPozn->value();
    v.KoRad = DgnKoRad->value();
    v.CelRad = DgnCelRad->value();
    v.Bunka = oeBunka->text().toStdString();
    v.JmLib = DgnJmCelLib->text().toStdString();
    v.Mer = DgnMer->value();
    v.Centrace = Vybrano(rgCentrace);
    v.Zavisle = cbDependent->isChecked();
    return v;
}

// Runs at the click on OK and again in ExportujDgn, because a transformation window may have come
// in between. The engine thus holds the choices as last checked.
bool TFMpExport::OverVolbyDgn() {
    E.DgnOut = VolbyDgn();
    try {
        E.OverDgn();
    } catch (const std::exception& e) {
        ShellDialogs().ShowMessage(e.what());
        return false;
    }
    return true;
}

bool TFMpExport::ExportujDgn() {
    E.Transformace = CBxTransf->isChecked();
    if (!OverVolbyDgn())
        return false;
    // seed goes in as the template drawing of the last time and is put back into the field after
    // the choice, from where Nastaveni stores it.
    std::string seed = DgnVzorVykres->text().toStdString(), file;
    if (!ZvolDgn(FilesCtx().DataDir, seed, true, file, ""))
        return false; // a cancel writes nothing and leaves the window open
    DgnVzorVykres->setText(Qs(seed));
    try {
        E.ExportDgn(file);
    } catch (const std::exception& e) {
        ShellDialogs().ShowError(e.what());
        return false;
    }
    return true;
}

void TFMpExport::CtiMasku() {
    const auto name = ShellDialogs().OpenFileName(MaskaSpec("Načtení masky"));
    if (!name)
        return;
    // The old mask is dropped before the file is read, so a file that cannot be read leaves the
    // page without a mask and not with the old one under a new name.
    edMaska->clear();
    ListMask->clear();
    E.SmazMasku();
    try {
        edMaska->setText(Qs(CtiMaskuSoubor(*name)));
    } catch (const std::exception& e) {
        ShellDialogs().ShowMessage(e.what());
        NastavOk();
        return;
    }
    // An empty text is not translated, which spares the user an error for an empty file.
    if (!edMaska->text().isEmpty())
        PrelozMasku();
    NastavOk();
}

void TFMpExport::PrelozMasku() {
    ListMask->clear();
    try {
        // The whole mask is translated before the first line is added, so the list shows either
        // all its lines or, after an error, none. An error also skips the two buttons below, and
        // the text can be corrected and tried again.
        for (const std::string& l : E.PrelozMasku(edMaska->text().toStdString()))
            ListMask->addItem(Qs(l));
        btnPrelMask->setEnabled(false);
        btnUlozMasku->setEnabled(true);
    } catch (const ESezOutError& e) {
        ShellDialogs().ShowMessage(e.Message());
    }
    NastavOk();
}

void TFMpExport::UlozMasku() {
    const auto name = ShellDialogs().SaveFileName(MaskaSpec("Uložení masky"));
    if (!name)
        return;
    try {
        UlozMaskuSoubor(*name, edMaska->text().toStdString());
        // Turned off just after a successful save; after an error the button stays on for another
        // try.
        btnUlozMasku->setEnabled(false);
    } catch (const std::exception& e) {
        ShellDialogs().ShowMessage(e.what());
    }
}

// Runs at each showing, also when the window returns from the transformation. The code file is
// looked for again, as it may have come or gone, and the selection window is opened by a posted
// message, after this one is shown.
void TFMpExport::showEvent(QShowEvent* Event) {
    QDialog::showEvent(Event);
    if (cbxCislo->currentIndex() < 0)
        cbxCislo->setCurrentIndex(0);
    WmKody(0);
    Post(GDM_EXPVYBER, 0);
}

void TFMpExport::ZobrazStranu() {
    // Its dialogs would change the choices of the running export (the table's name, the cell library).
    if (FBezi)
        return;
    // The DGN page handles a cell row ticked by the settings as if it had just been clicked, so a
    // library that has since vanished is asked for now and not at the export.
    if (NtbTyp->currentIndex() == esDgnOut)
        cbBunkaClick();
    else if (NtbTyp->currentIndex() == esDbfOut)
        VystupDbf();
}

// A close during an export is refused and noted in FZavrit; WmExport then closes the window when
// the run has ended.
void TFMpExport::closeEvent(QCloseEvent* Event) {
    if (FBezi) {
        FZavrit = true;
        Event->ignore();
        return;
    }
    Konec();
    QDialog::closeEvent(Event);
}

// Esc and the dialog's own ending close without a close event.
void TFMpExport::done(int Result) {
    if (FBezi) {
        FZavrit = true;
        return;
    }
    Konec();
    QDialog::done(Result);
}

// Ends the window's work: stores the choices, closes the list's selection window and gives up its
// place in Okno. Both closeEvent and done call it, and QDialog's close event can itself lead to
// done, so FKonec lets it through once.
void TFMpExport::Konec() {
    if (FKonec)
        return;
    FKonec = true;
    UlozNastaveni();
    // The list's selection window goes with the export it was shown for (at the program's end the lists
    // are gone first).
    const bool konciProgram = SezObjHooks().AppDestroying && SezObjHooks().AppDestroying();
    if (E.Dsez && !konciProgram) {
        const TSezVybContext& c = SezVybCtx(); // looked up, never made: only the window of this list
        // Both kinds of selection window are looked at through their common base; one that belongs
        // to another list stays open.
        for (TFSezVybN* v : {c.N, static_cast<TFSezVybN*>(c.M)})
            if (v && v->Sez() == E.Dsez)
                v->Close();
    }
    // Freed later: a list window asking meanwhile gets a new window.
    if (Okno() == this)
        Okno() = nullptr;
}

// Puts the settings into the controls; Nastaveni is its reverse, and a setting added to one
// belongs in the other. The whole structure is kept in FNast, so that values without a control
// here are written back unchanged.
void TFMpExport::Nastav(const TMpExportNast& n) {
    *FNast = n;
    Zaskrtni(RGObsahTxt, n.RGObsahTxt);
    Zaskrtni(rgSepTxt, n.rgSepTxt);
    // Set directly, since the group sends no signal when the stored separator is the one already
    // checked.
    ESepTxt->setVisible(n.rgSepTxt == 4);
    Zaskrtni(grZaokr, n.grZaokr);
    Zaskrtni(RgEtrf, n.RgEtrf);
    Zaskrtni(RGXmlXY, n.RGXmlXY);
    Zaskrtni(rgCentrace, n.rgCentrace);
    cbxTloustka->setCurrentIndex(n.cbxTloustka);
    KodSep->setText(Qs(n.KodSep));
    KodRename->setText(Qs(n.PrelKody));
    cbxCislo->setCurrentIndex(n.DxfCisTyp);
    lvlBody->setText(Qs(n.DxfBody));
    LvlCisla->setText(Qs(n.DxfCisla));
    LvlVysky->setText(Qs(n.DxfVysky));
    cbDxfC->setChecked(n.cbDxfC);
    cbDxfV->setChecked(n.cbDxfV);
    colBod->setValue(n.DxfColBod);
    colCis->setValue(n.DxfColCis);
    colVys->setValue(n.DxfColVys);
    DxfVysCis->setValue(n.DxfVysCis);
    DxfVysVys->setValue(n.DxfVysVys);
    DxfVysPred->setValue(n.DxfVysPred);
    DxfVysZa->setValue(n.DxfVysZa);
    DxfMer->setValue(n.DxfMerCis);
    DxfPovol();
    const TDgnParam* dgn[] = {&n.DgnTecka,   &n.DgnNacrt, &n.DgnCislo, &n.DgnVyska,
                              &n.DgnKolecko, &n.DgnBunka, &n.DgnPoznam};
    for (size_t i = 0; i < DgnRadky.size(); ++i) {
        TDgnRadek& r = DgnRadky[i];
        r.Flag->setChecked(dgn[i]->Flag);
        // The field cuts a value outside its range, so a stored level of 0 becomes 1. The colour
        // button below therefore takes its index from the field and not from the settings.
        r.Level->setValue(dgn[i]->Level);
        r.Color->setValue(dgn[i]->Color);
        r.Barva->SetColorIndex(static_cast<uint8_t>(r.Color->value()));
    }
    PovolDgn();
    DgnMistNac->setValue(static_cast<int>(n.DgnNacrt.Value));
    // Set after the row boxes above. Set before them, a stored count over 4 would be put back to 0
    // by the handler that answers the ticking of row 1.
    DgnMistCis->setValue(static_cast<int>(n.DgnCislo.Value));
    // The height label's value holds the digits before the mark and, as tenths, those after it.
    DgnVysPred->setValue(static_cast<int>(n.DgnVyska.Value));
    // 3.2 gives 3 digits before the mark and 2 after it. The rounding is needed because 3.3 - 3
    // times 10 comes out just below 3 and a plain cut would give 2.
    DgnVysZa->setValue(static_cast<int>(std::lround((n.DgnVyska.Value - std::trunc(n.DgnVyska.Value)) * 10)));
    DgnKoRad->setValue(n.DgnKolecko.Value);
    DgnCelRad->setValue(n.DgnBunka.Value);
    cbxTecka->setCurrentIndex(std::clamp(n.DgnSep, 0, 2));
    const auto font = [](QComboBox* c, QDoubleSpinBox* v, const TDgnFont& f) {
        // The stored text is trimmed, while the combo's items are matched padded to three places:
        // "7" is looked for as two spaces and 7. A font not found gives -1 and so the first item.
        c->setCurrentIndex(std::max(0, c->findText(Qs(platform::Format("%3s", {f.Font})))));
        v->setValue(f.Vyska);
    };
    font(cbxFontCis, DgnVysCis, n.DgnFontCislo);
    font(cbxFontVys, DgnVysVys, n.DgnFontVyska);
    font(cbxFontPozn, DgnVysPozn, n.DgnFontPozn);
    DgnMer->setValue(n.DgnMerCis > 0 ? n.DgnMerCis : 1000); // a scale of 0 stands for 1:1000
    cbDependent->setChecked(n.DgnZavisleTexty);
    oeBunka->setText(Qs(n.DgnJmBunka));
    DgnJmCelLib->setText(Qs(n.DgnJmCelLib));
    DgnVzorVykres->setText(Qs(n.DgnVzorVykres));
}

// Gathers the settings from the controls. It starts from the copy in FNast, so a value that no
// control here shows keeps what was loaded.
TMpExportNast TFMpExport::Nastaveni() const {
    TMpExportNast n = *FNast;
    n.RGObsahTxt = Vybrano(RGObsahTxt);
    n.rgSepTxt = Vybrano(rgSepTxt);
    n.grZaokr = Vybrano(grZaokr);
    n.RgEtrf = Vybrano(RgEtrf);
    n.RGXmlXY = Vybrano(RGXmlXY);
    n.rgCentrace = Vybrano(rgCentrace);
    n.cbxTloustka = cbxTloustka->currentIndex();
    n.KodSep = KodSep->text().toStdString();
    n.PrelKody = KodRename->text().toStdString();
    n.DxfCisTyp = std::max(0, cbxCislo->currentIndex());
    n.DxfBody = lvlBody->text().toStdString();
    n.DxfCisla = LvlCisla->text().toStdString();
    n.DxfVysky = LvlVysky->text().toStdString();
    n.cbDxfC = cbDxfC->isChecked();
    n.cbDxfV = cbDxfV->isChecked();
    n.DxfColBod = colBod->value();
    n.DxfColCis = colCis->value();
    n.DxfColVys = colVys->value();
    n.DxfVysCis = DxfVysCis->value();
    n.DxfVysVys = DxfVysVys->value();
    n.DxfVysPred = DxfVysPred->value();
    n.DxfVysZa = DxfVysZa->value();
    n.DxfMerCis = DxfMer->value();
    TDgnParam* dgn[] = {&n.DgnTecka,   &n.DgnNacrt, &n.DgnCislo, &n.DgnVyska,
                        &n.DgnKolecko, &n.DgnBunka, &n.DgnPoznam};
    for (size_t i = 0; i < DgnRadky.size(); ++i) {
        const TDgnRadek& r = DgnRadky[i];
        dgn[i]->Flag = r.Flag->isChecked();
        dgn[i]->Level = r.Level->value();
        dgn[i]->Color = r.Color->value();
    }
    n.DgnNacrt.Value = DgnMistNac->value();
    n.DgnCislo.Value = DgnMistCis->value();
    // The reverse of Nastav: 3 digits before and 2 after become 3.2. One decimal place is enough,
    // as the field for the digits after the mark ends at 3.
    n.DgnVyska.Value = DgnVysPred->value() + DgnVysZa->value() / 10.0;
    n.DgnKolecko.Value = DgnKoRad->value();
    n.DgnBunka.Value = DgnCelRad->value();
    n.DgnSep = cbxTecka->currentIndex();
    const auto font = [](const QComboBox* c, const QDoubleSpinBox* v) {
        return TDgnFont{c->currentText().trimmed().toStdString(), v->value()};
    };
    n.DgnFontCislo = font(cbxFontCis, DgnVysCis);
    n.DgnFontVyska = font(cbxFontVys, DgnVysVys);
    n.DgnFontPozn = font(cbxFontPozn, DgnVysPozn);
    n.DgnMerCis = DgnMer->value();
    n.DgnZavisleTexty = cbDependent->isChecked();
    n.DgnJmBunka = oeBunka->text().toStdString();
    n.DgnJmCelLib = DgnJmCelLib->text().toStdString();
    n.DgnVzorVykres = DgnVzorVykres->text().toStdString();
    return n;
}

// Reads the window's place and the choices from the same section in one go. What is not read keeps
// the defaults of TMpExportNast, and Nastav runs in any case.
void TFMpExport::CtiNastaveni() {
    TMpExportNast n;
    ReadWindowPlacement(*this, Sekce, {fpLocation},
                        [&](const platform::TMemIniFile& ini) { n.Read(ini, Sekce); });
    Nastav(n);
}

void TFMpExport::UlozNastaveni() {
    const TMpExportNast n = Nastaveni();
    WriteWindowPlacement(*this, Sekce, [&](platform::TMemIniFile& ini) { n.Write(ini, Sekce); });
}

// Opens the export of a list on a page, in the window already open if there is one. During a
// running export the list is put aside and the page is kept, so the call then just brings the
// window to the front.
TFMpExport& OtevriMpExport(TXyzObj0& List, const std::string& Page) {
    TFMpExport* w = MpExportOkno();
    if (!w)
        w = new TFMpExport(SezLstPorts().Owner ? SezLstPorts().Owner() : nullptr);
    // Sent and not posted, so that the list is in place before the page is set and shown. The
    // pointer has to be a TXyzObj0*, the type Zprava looks for.
    platform::MessageBus().Send(w->Receiver(), MsgSezPreh, 0, &List);
    w->SetStrana(Page);
    w->show();
    w->raise();
    // Comes last, because it may open dialogs and they belong over a window that is already shown.
    w->ZobrazStranu();
    return *w;
}

} // namespace tarvo
