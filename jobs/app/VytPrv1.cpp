/*
 * Runs a tool window with a settings page and a page of rows, and writes the rows out as text.
 * Showing the window empties the rows, and Primka leaves the settings and then starts base lines.
 * Map clicks, typed numbers and dragged points all end in AddBod of the row collection, whose
 * state decides what kind of row a point becomes. The collection calls back through PisHint and
 * RadekPridan. PisHint runs pending posted messages at once, so the bound list Fxyz and the rows
 * can change in the middle of adding a point, and the methods here read what they need beforehand
 * or check again afterwards.
 */
#include "jobs/app/VytPrv1.h"

#include "display/DGBroker.h"         // TEventRec, GDM_MOUSEDOWN
#include "display/DGBroker_Blizke.h"  // TBlizkeGds
#include "display/DGData_S.h"         // TGDSourceS
#include "display/DgContext.h"        // Disp
#include "foundation/DSysUtil_Forms.h" // FormsCtx
#include "foundation/DStream_TxFile.h"
#include "jobs/InfoObj.h" // GDM_FORMHIDDEN
#include "platform/Format.h"
#include "platform/Messages.h"
#include "pointlists/SezObj0.h"
#include "pointlists/SezXYZ0.h"
#include "pointlists/qt/SkcEdit.h" // EditSkcSez
#include "pointlists/qt/SkcEditQt.h"
#include "shell/DMainPom.h"
#include "shell/ShellContext.h" // RedDel, MainPom
#include "shell/ShellDialogs.h"
#include "shell/ShellMessages.h" // GDM_ACTXYZ
#include "tools/ToolWidgets.h" // TBodDropFilter, FieldColour
#include "transform/RedDel.h"

#include <QAbstractListModel>
#include <QCheckBox>
#include <QFontDatabase>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QShowEvent>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include <filesystem>

namespace tarvo {

using platform::MessageBus;

namespace {

constexpr const char* Pokracuj = "&Pokračuj";
constexpr const char* NovaPrimka = "&Přímka";

QString Utf(const std::string& s) {
    return QString::fromStdString(s);
}

// Empty or unfinished text such as "-" does not parse and counts as 0.
double Cislo(const QLineEdit* e) {
    bool ok = false;
    const double v = e->text().toDouble(&ok);
    return ok ? v : 0;
}

// Halves round away from zero: 2.5 gives "3" and -2.5 gives "-3". Whole numbers match the integer
// validator of the reduction fields.
QString Cele(double v) {
    return QString::number(std::llround(v));
}

// The coordinate list a source holds: a list's own source or a work drawing with one.
TXyzObj0* SeznamZdroje(TGDSource* g) {
    // A null source passes through, because dynamic_cast of a null pointer gives null. Callers
    // therefore test only the result.
    auto* s = dynamic_cast<TGDSourceS*>(g);
    return s ? dynamic_cast<TXyzObj0*>(s->SezObj()) : nullptr;
}

QSpinBox* Cislice(QWidget* parent, const char* name) {
    auto* s = new QSpinBox(parent);
    s->setObjectName(name);
    s->setRange(0, 9);
    return s;
}

} // namespace

// Holds no copy of the rows: each request formats the row again from the collection. A changed
// text needs only a repaint, while a changed number of rows needs Reset.
class TFVytPrv1::TRadkyModel : public QAbstractListModel {
public:
    TRadkyModel(TRadkyVytyc& rows, QObject* parent) : QAbstractListModel(parent), F(rows) {}
    // The list is flat, so a valid parent, meaning a row, has no children.
    int rowCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : F.Count(); }
    QVariant data(const QModelIndex& index, int role) const override {
        if (role != Qt::DisplayRole)
            return {};
        return Utf(F.GetRadekStr(index.row()));
    }
    // Called after the rows have changed. It also clears the view's current index, which
    // ObnovRadky puts back.
    void Reset() {
        beginResetModel();
        endResetModel();
    }

private:
    TRadkyVytyc& F;
};

TFVytPrv1::TFVytPrv1(QWidget* parent) : QWidget(parent, Qt::Tool) {
    setObjectName("FVytPrv1");
    setWindowTitle(QString::fromUtf8("Vytyčovací prvky"));
    setMinimumSize(360, 229);
    // Must exist before FModel, which keeps a reference to it. The lambda reads SpomGlob when it
    // is called, not now.
    radky = std::make_unique<TRadkyVytyc>(*this, [] { return Disp().SpomGlob; });
    auto* main = new QVBoxLayout(this);
    Notebook = new QTabWidget(this);
    Notebook->setObjectName("Notebook");
    main->addWidget(Notebook, 1);

    // Settings
    PageNastaveni = new QWidget;
    PageNastaveni->setObjectName("Nastaveni");
    auto* nast = new QFormLayout(PageNastaveni);
    eDesM = Cislice(PageNastaveni, "eDesM");
    eDesU = Cislice(PageNastaveni, "eDesU");
    eVolR = Cislice(PageNastaveni, "eVolR");
    auto buddy = [](QLabel* l, QWidget* w) {
        l->setBuddy(w);
        return l;
    };
    nast->addRow(buddy(new QLabel(QString::fromUtf8("&Des. míst pro délky")), eDesM), eDesM);
    nast->addRow(buddy(new QLabel(QString::fromUtf8("Des. &míst pro úhly")), eDesU), eDesU);
    nast->addRow(buddy(new QLabel(QString::fromUtf8("&Volné řádky mezi \nvytyčovanými body")), eVolR), eVolR);
    CBxKrovak = new QCheckBox(QString::fromUtf8("&Redukce s SJTSK"), PageNastaveni);
    CBxKrovak->setObjectName("CBxKrovak");
    CBxKrovak->setToolTip(QString::fromUtf8("Odstranit z délek redukce"));
    nast->addRow(CBxKrovak);
    GBxKrovak = new QGroupBox(PageNastaveni);
    GBxKrovak->setObjectName("GBxKrovak");
    auto* red = new QFormLayout(GBxKrovak);
    auto cislo = [this](const char* name) {
        auto* e = new QLineEdit(GBxKrovak);
        e->setObjectName(name);
        // Eight characters hold a sign and seven digits.
        e->setMaxLength(8);
        e->setValidator(new QIntValidator(e));
        return e;
    };
    RedY = cislo("RedY"), RedX = cislo("RedX"), RedZ = cislo("RedZ");
    red->addRow(buddy(new QLabel("&Y.0 ="), RedY), RedY);
    red->addRow(buddy(new QLabel("&X.0 ="), RedX), RedX);
    red->addRow(buddy(new QLabel("&H.0 ="), RedZ), RedZ);
    LabRed = new QLabel(GBxKrovak);
    LabRed->setObjectName("LabRed");
    red->addRow(LabRed);
    nast->addRow(GBxKrovak);
    CbxJenPolar = new QCheckBox(QString::fromUtf8("&Ukládat pouze polární prvky"), PageNastaveni);
    CbxJenPolar->setObjectName("CbxJenPolar");
    CbxJenPolar->setChecked(true);
    nast->addRow(CbxJenPolar);
    Notebook->addTab(PageNastaveni, "Nastaveni");

    // Computation
    PageVypocet = new QWidget;
    PageVypocet->setObjectName("Vypocet");
    auto* vyp = new QVBoxLayout(PageVypocet);
    ListRadku = new QListView(PageVypocet);
    ListRadku->setObjectName("ListRadku");
    ListRadku->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    ListRadku->setUniformItemSizes(true);
    ListRadku->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    ListRadku->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    ListRadku->setContextMenuPolicy(Qt::CustomContextMenu);
    FModel = new TRadkyModel(*radky, this);
    ListRadku->setModel(FModel);
    vyp->addWidget(ListRadku, 1);
    PopupRadku = new QMenu(this);
    pmZrusRadek = PopupRadku->addAction(QString::fromUtf8("Zrušit řádek"), this, [this] { ZrusRadek(); });
    pmZrusRadek->setObjectName("pmZrusRadek");
    pmVlozKoment = PopupRadku->addAction(QString::fromUtf8("Vložit poznámku"), this, [this] { VlozKoment(); });
    pmVlozKoment->setObjectName("pmVlozKoment");
    auto* popis = new QHBoxLayout;
    Edit1 = new QLineEdit(PageVypocet);
    Edit1->setObjectName("Edit1");
    Edit1->setEnabled(false);
    BtnOprav = new QPushButton("&Oprav", PageVypocet);
    BtnOprav->setObjectName("BtnOprav");
    BtnOprav->hide();
    popis->addWidget(buddy(new QLabel("&Popis bodu"), Edit1));
    popis->addWidget(Edit1, 1);
    popis->addWidget(BtnOprav);
    vyp->addLayout(popis);
    PanSez = new QWidget(PageVypocet);
    PanSez->setObjectName("PanSez");
    auto* sez = new QHBoxLayout(PanSez);
    sez->setContentsMargins(0, 0, 0, 0);
    LabSez = new QLabel(QString::fromUtf8("Číslo &bodu"), PanSez);
    LabSez->setObjectName("LabSez");
    oeCisBod = new TCisBodEdit(PanSez);
    oeCisBod->setObjectName("oeCisBod");
    oeCisBod->setMaxLength(10);
    oeCisBod->setEnabled(false);
    LabSez->setBuddy(oeCisBod);
    SkupPan = new QPushButton(PanSez);
    SkupPan->setObjectName("SkupPan");
    SkupPan->setFlat(true);
    BtnUlBod = new QPushButton("OK", PanSez);
    BtnUlBod->setObjectName("BtnUlBod");
    BtnUlBod->setToolTip(QString::fromUtf8("Vlož bod"));
    BtnUlBod->setEnabled(false);
    sez->addWidget(LabSez);
    sez->addWidget(oeCisBod);
    sez->addWidget(SkupPan, 1);
    sez->addWidget(BtnUlBod);
    // Stays hidden until ZkontrolujSeznamy finds an open coordinate list.
    PanSez->hide();
    vyp->addWidget(PanSez);
    Notebook->addTab(PageVypocet, "Vypocet");

    // The bottom bar
    auto* bar = new QHBoxLayout;
    PanHint = new QLabel(this);
    PanHint->setObjectName("PanHint");
    BtnPrimka = new QPushButton(QString::fromUtf8(NovaPrimka), this);
    BtnPrimka->setObjectName("BtnPrimka");
    BtnPrimka->setToolTip(QString::fromUtf8("Založení nové přímky"));
    BtnUloz = new QPushButton(QString::fromUtf8("&Uložit"), this);
    BtnUloz->setObjectName("BtnUloz");
    BtnUloz->setToolTip(QString::fromUtf8("Uložení vytyčovacích prvku do souboru"));
    BtnUloz->setEnabled(false);
    BtnStorno = new QPushButton("Storno", this);
    BtnStorno->setObjectName("BtnStorno");
    bar->addWidget(PanHint, 1);
    bar->addWidget(BtnPrimka);
    bar->addWidget(BtnUloz);
    bar->addWidget(BtnStorno);
    main->addLayout(bar);

    // Filled in before the signals are connected. Otherwise a change of RedZ would run
    // PrepocetRedukce and write these zeros into the shared RedDel.
    RedY->setText("0");
    RedX->setText("0");
    RedZ->setText("0");
    eVolR->setValue(1);

    connect(BtnPrimka, &QPushButton::clicked, this, [this] { Primka(); });
    connect(BtnUloz, &QPushButton::clicked, this, [this] { Uloz(); });
    connect(BtnStorno, &QPushButton::clicked, this, [this] { hide(); });
    // The clicked signal comes from the user only, so setChecked in showEvent does not write back
    // to RedDel.
    connect(CBxKrovak, &QCheckBox::clicked, this, [this](bool on) {
        GBxKrovak->setEnabled(on);
        RedDel().SetRedNulHor(on);
    });
    // setText does not emit editingFinished, so code that fills RedY or RedX has to call
    // PrepocetRedukce itself. RedZ recalculates on every change of its text.
    connect(RedY, &QLineEdit::editingFinished, this, [this] { PrepocetRedukce(); });
    connect(RedX, &QLineEdit::editingFinished, this, [this] { PrepocetRedukce(); });
    connect(RedZ, &QLineEdit::textChanged, this, [this] { PrepocetRedukce(); });
    // A click also makes the row the active one, so the next added row goes right below it. Moving
    // by keys does neither this nor the loading of the edit.
    connect(ListRadku, &QListView::clicked, this, [this](const QModelIndex& i) {
        radky->SetActRad(i.row());
        VyberRadek(i.row());
    });
    connect(ListRadku, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        const TBodVytyc1* r = radky->GetRadek(VybranyRadek());
        if (!r)
            return;
        // Rows of a base line, separators and blank rows cannot be removed from the menu.
        // ZrusRadek applies the same test.
        pmZrusRadek->setEnabled(r->Typ == rv_Koment || r->Typ == rv_BodX);
        PopupRadku->popup(ListRadku->viewport()->mapToGlobal(at));
    });
    // textEdited reports typing only, so the button stays hidden when VyberRadek fills the edit.
    connect(Edit1, &QLineEdit::textEdited, BtnOprav, &QWidget::show);
    connect(BtnOprav, &QPushButton::clicked, this, [this] { Oprav(); });
    connect(oeCisBod, &QLineEdit::editingFinished, this, [this] { KontrolaCislaBodu(); });
    connect(BtnUlBod, &QPushButton::clicked, this, [this] { UlozBod(); });
    connect(SkupPan, &QPushButton::clicked, this, [this] {
        QWidget* had = QApplication::focusWidget();
        if (Fxyz)
            EditSkcSez(Fxyz, oeCisBod);
        if (had)
            had->setFocus();
    });
    // The panel, the label and the field all take the drop, which makes the whole strip a target.
    // A point is accepted only while a row is expected (state not 0) and only from the bound list.
    for (QWidget* w : {static_cast<QWidget*>(PanSez), static_cast<QWidget*>(LabSez),
                       static_cast<QWidget*>(oeCisBod)}) {
        w->setAcceptDrops(true);
        new TBodDropFilter(
            *w, [this] { return radky->Stat() != 0 && Fxyz && MainPom().DragBod().Source == Fxyz; },
            [this] { BodPretazen(); });
    }
    // Registered last, when every widget the handler touches exists.
    FReceiver = MessageBus().Register([this](platform::TMessage& m) { HandleMessage(m); });
}

TFVytPrv1::~TFVytPrv1() {
    // The handler captured this window, so it must be gone from the bus before the members are
    // destroyed.
    MessageBus().Unregister(FReceiver);
}

void TFVytPrv1::Show() {
    show();
    raise();
}

// Every show starts afresh on the settings page.
void TFVytPrv1::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    // Spontaneous events come from the window system, for example on restoring a minimized window.
    // They must not throw away the rows entered so far.
    if (e->spontaneous())
        return;
    FVEditu = nullptr;
    radky->Clear();
    ObnovRadky();
    Notebook->setCurrentWidget(PageNastaveni);
    eDesM->setValue(radky->DesM);
    eDesU->setValue(radky->DesU);
    const TRedDel& r = RedDel();
    {
        // Without the blocker, filling in RedZ would run PrepocetRedukce here and then once more
        // below.
        const QSignalBlocker bz(RedZ);
        RedX->setText(Cele(r.XY0().X));
        RedY->setText(Cele(r.XY0().Y));
        RedZ->setText(Cele(r.Z0()));
    }
    CBxKrovak->setChecked(r.RedNulHor());
    GBxKrovak->setEnabled(CBxKrovak->isChecked());
    // Reads the fields back, so RedDel now holds the rounded values: 250.4 becomes 250.
    PrepocetRedukce();
    BtnUloz->setEnabled(false);
    // The button's text is also the mode: Primka compares it to tell whether to leave the settings
    // or start a line.
    BtnPrimka->setText(QString::fromUtf8(Pokracuj));
    PisHint("Nastavte parametry");
    // Posted with no source attached, so ZkontrolujSeznamy takes none as closing and simply looks
    // at which lists are open.
    MessageBus().Post(FReceiver, GDM_GDSCLOSED);
}

void TFVytPrv1::hideEvent(QHideEvent* e) {
    QWidget::hideEvent(e);
    // While the main form is being destroyed nothing is posted, and the rows are left to this
    // window's destructor.
    if (e->spontaneous() || FormsCtx().MainFormDestroying)
        return;
    FVEditu = nullptr;
    radky->Clear();
    ObnovRadky();
    MessageBus().Post(MessageBus().MainWindow(), GDM_MARKPOINT, 0);
    // std::any gives back only the exact type stored, so the cast decides which type the receiver
    // must ask for.
    MessageBus().Post(MessageBus().MainWindow(), GDM_FORMHIDDEN, 0, static_cast<TShellWindow*>(this));
    if (OnHide)
        OnHide();
}

void TFVytPrv1::PisHint(const std::string& text) {
    PanHint->setText(Utf(text));
    // Runs the posted messages right away. Everything that changes the state through SetStat
    // passes here, so a caller must expect another list, moved candidates or cleared rows
    // afterwards.
    MessageBus().processPendingMessages();
}

// AddRadek calls this before its caller has filled in the row's text and position. The jump to the
// last row is posted, so it happens later, when the messages run.
void TFVytPrv1::RadekPridan() {
    ObnovRadky();
    MessageBus().Post(FReceiver, GDM_VYTYCRADEK, 0, static_cast<QWidget*>(this));
}

// The rows shown anew; the selected row stays selected while it is there.
void TFVytPrv1::ObnovRadky() {
    // Read before the reset, which loses the view's current index.
    const int32_t row = VybranyRadek();
    FModel->Reset();
    if (row >= 0 && row < radky->Count())
        ListRadku->setCurrentIndex(FModel->index(row));
}

int32_t TFVytPrv1::VybranyRadek() const {
    const QModelIndex i = ListRadku->currentIndex();
    return i.isValid() ? i.row() : -1;
}

// The note of the first candidate's list point. Reading the vertex data moves the list's current point
// to it, so the note is taken at once, and only when the list behind the source is the one of FIDO.
static std::string PoznamkaKandidata(const TBlizkeGds& found, int32_t fido) {
    // Needs at least one candidate, as the first entries are read without a test. VlozBod checks
    // nBlizObj before calling.
    TGDSource* src = GdsFromHandle(found.BlizkeObj[0].o.Source);
    TXyzObj0* list = SeznamZdroje(src);
    if (!list)
        return {};
    TSelObjVert_2 v;
    src->SelObjVertData(found.BlizkeObj[0], found.HledBliz[0], v, nullptr);
    if (!(v.StatQ & 0x8000) || v.PID != fido || !list->XYZData() || !list->XYZData()->ActBod)
        return {};
    return list->XYZData()->ActBod->FPoznamka;
}

void TFVytPrv1::VlozBod(const TEventRec& e) {
    if (e.ev != GDM_MOUSEDOWN || e.evButton != platform::mbLeft)
        return;
    if (Notebook->currentWidget() == PageNastaveni) {
        if (!CBxKrovak->isChecked())
            return;
        // The fields take whole numbers and PrepocetRedukce reads them back, so the reduction
        // works with the rounded position: a click at 743210.6 counts as 743211.
        RedY->setText(Cele(e.evP.Y));
        RedX->setText(Cele(e.evP.X));
        PrepocetRedukce();
        return;
    }
    TBlizkeGds* found = Disp().BlizkeGlob.get();
    if (!found)
        return;
    TSelObjVert_2 v;
    const std::string name = found->GetCisloBodu(&e, v, nullptr);
    if (name.empty())
        return;
    // A list point: the row keeps where it came from and the point's note, read before the row goes
    // in, as adding it runs the posted messages and those may move the list's cursor or the candidates.
    const bool listPoint = (v.StatQ & 0x8000) && found->nBlizObj > 0;
    // Kept as a handle and looked up again after AddBod, because messages run in between.
    const uint32_t source = listPoint ? found->BlizkeObj[0].o.Source : 0;
    const std::string note = listPoint ? PoznamkaKandidata(*found, v.PID) : std::string();
    // In state 0 AddBod adds nothing and ActRad may still be an older row. The unchanged count
    // stops that row from getting this point's origin.
    const int32_t before = radky->Count();
    radky->AddBod(name, v.XY);
    TBodVytyc1* row = radky->ActRad;
    if (radky->Count() == before || !row || !listPoint)
        return;
    row->FGDS = source;
    row->FIDO = v.PID;
    row->Poznamka = note;
    if (TXyzObj0* list = SeznamZdroje(GdsFromHandle(source)))
        row->Fcb = list->ToCisloK(v.exN.cbN);
    // The note is part of the row's text and the number of rows has not changed since the last
    // reset, so a repaint is enough.
    ListRadku->viewport()->update();
}

void TFVytPrv1::PrepocetRedukce() {
    TRedDel& r = RedDel();
    // SetXYZ takes X before Y, while the form shows Y first.
    r.SetXYZ(Cislo(RedX), Cislo(RedY), Cislo(RedZ));
    // Turns the ratio into millimetres per kilometre with the sign reversed: NulH of -0.0001 shows
    // as 100.00.
    LabRed->setText(Utf(platform::Format("%0.2f [mm/km]", {-r.NulH() * 1e6})));
}

void TFVytPrv1::Primka() {
    if (BtnPrimka->text() == QString::fromUtf8(Pokracuj)) {
        radky->DesM = eDesM->value();
        radky->DesU = eDesU->value();
        BtnPrimka->setText(QString::fromUtf8(NovaPrimka));
        Notebook->setCurrentWidget(PageVypocet);
        // SetStat ignores a state that is already set, and Clear left it at 0. Going through 3
        // makes the change to 0 real, so the hint for a new line replaces the one about the
        // settings.
        radky->SetStat(3);
        radky->SetStat(0);
        TBodVytyc1* r = radky->AddRadek(rv_Inter);
        if (CBxKrovak->isChecked()) {
            const double red = RedDel().NulH();
            r->Cislo = platform::Format("Oprava SJTSK ->teren = %0.1f [mm/km]", {-red * 1e6});
            // The factor for all lengths in the rows. With red = -0.0001 it is 1.0001, so 1000 m
            // prints as 1000.1 m, matching the 100.0 mm/km in the text above.
            radky->OprZobr = 1 - red;
        } else {
            r->Cislo = "Oprava SJTSK ->teren je vypnuta";
            radky->OprZobr = 1;
        }
        // AddRadek refreshed the list while the row was still empty, so it is refreshed again with
        // the text.
        ObnovRadky();
        return;
    }
    PisHint("Vložte poznámku");
    std::string text;
    // Cancelling adds nothing. Confirming an empty text still starts a line, only without the note
    // row.
    if (ShellDialogs().InputQuery("Nová přímka", "Text poznámky:", text))
        radky->AddUlo(text);
    ObnovRadky();
}

void TFVytPrv1::VlozKoment() {
    PisHint("Vložte poznámku");
    std::string text;
    // Unlike a new line, an empty note is refused here.
    if (!ShellDialogs().InputQuery("Vložení poznámky", "Text poznámky:", text) || text.empty())
        return;
    // The note goes below the selected row. With no selection the index is -1 + 1 = 0, the top of
    // the list.
    radky->InsertKec(text, VybranyRadek() + 1);
    ObnovRadky();
}

void TFVytPrv1::ZrusRadek() {
    const int32_t i = VybranyRadek();
    const TBodVytyc1* r = radky->GetRadek(i);
    if (!r || (r->Typ != rv_Koment && r->Typ != rv_BodX))
        return;
    FVEditu = nullptr; // its address may serve a new row
    radky->DelRadek(i);
    ObnovRadky();
    // Selects the row that moved up, or the new last one: deleting row 4 of rows 0 to 4 selects 3.
    // With no rows left the index is -1, which is invalid and clears the selection.
    ListRadku->setCurrentIndex(FModel->index(std::min(i, radky->Count() - 1)));
}

// An index outside the rows gives a null row, which leaves the edit empty and disabled and FVEditu
// unset.
void TFVytPrv1::VyberRadek(int32_t index) {
    const TBodVytyc1* r = radky->GetRadek(index);
    BtnOprav->hide();
    const bool note = r && r->Typ == rv_Koment;
    const bool point = r && (r->Typ == rv_Bod1 || r->Typ == rv_Bod2 || r->Typ == rv_BodX);
    Edit1->setEnabled(note || point);
    FVEditu = note || point ? r : nullptr;
    // The kind's limit, but a longer text from elsewhere is shown whole: Oprav must not store it cut.
    const QString text = note || point ? Utf(r->Cislo) : QString();
    Edit1->setMaxLength(std::max<int>(note ? 79 : 15, int(text.size())));
    // Set after the limit, because setText cuts the text to the limit in force at that moment.
    Edit1->setText(text);
    if (point)
        MainPom().NaznacAktBod(r->FXY);
}

void TFVytPrv1::Oprav() {
    // The selection moves without loading the edit (keys, the jump to an added row): never into another row.
    if (TBodVytyc1* r = radky->GetRadek(VybranyRadek()); r && r == FVEditu)
        r->Cislo = Edit1->text().toStdString();
    BtnOprav->hide();
    ListRadku->viewport()->update();
}

void TFVytPrv1::HandleMessage(platform::TMessage& m) {
    // The pointer form of any_cast gives null when the payload has another type, so such a message
    // is ignored or, for GDM_GDSCLOSED, treated as naming no source.
    switch (m.Msg) {
    case GDM_SEZSKUPINA:
        if (const auto* l = std::any_cast<TXyzObj0*>(&m.LParam); l && *l == Fxyz && Fxyz && isVisible()) {
            ObnovSeznamBodu();
            oeCisBod->setFocus();
            oeCisBod->selectAll();
        }
        break;
    case GDM_ACTXYZ:
        // A null list is ignored here; unbinding is done by ZkontrolujSeznamy.
        if (const auto* l = std::any_cast<TXyzObj0*>(&m.LParam); l && *l)
            NastavSeznamBodu(*l);
        break;
    case GDM_GDSCLOSED: {
        const auto* g = std::any_cast<TGDSource*>(&m.LParam);
        ZkontrolujSeznamy(g ? *g : nullptr);
        break;
    }
    case GDM_SEZCBENTER:
        // When the number field loses the focus with new text, Qt emits editingFinished, which
        // runs KontrolaCislaBodu.
        SkupPan->setFocus();
        break;
    case GDM_VYTYCRADEK:
        // Tested because the message was posted and the rows may have been cleared before it
        // arrived.
        if (radky->Count() > 0) {
            ListRadku->setCurrentIndex(FModel->index(radky->Count() - 1));
            BtnUloz->setEnabled(true);
        }
        break;
    default:
        break;
    }
}

// The closing source is only compared, never read, and counts as gone even if it is still in
// GDS_L.
void TFVytPrv1::ZkontrolujSeznamy(const void* closing) {
    int32_t lists = 0;
    bool bound = false;
    if (MainPomPtr() && MainPom().GDB)
        for (TGDSource* g : std::vector<TGDSource*>(MainPom().GDB->GDS_L)) {
            TXyzObj0* l = g == closing ? nullptr : SeznamZdroje(g);
            if (!l)
                continue;
            ++lists;
            bound = bound || l == Fxyz;
        }
    // With two lists open and the bound one closing, one is left and none is bound: the panel
    // stays visible but disabled until a list is bound.
    PanSez->setVisible(lists > 0);
    oeCisBod->setVisible(lists > 0);
    if (!bound)
        Fxyz = nullptr;
    ObnovSeznamBodu();
}

void TFVytPrv1::NastavSeznamBodu(TXyzObj0* list) {
    Fxyz = list;
    ObnovSeznamBodu();
}

void TFVytPrv1::ObnovSeznamBodu() {
    const bool on = Fxyz != nullptr;
    PanSez->setEnabled(on);
    LabSez->setEnabled(on);
    oeCisBod->setEnabled(on);
    if (!on) {
        setWindowTitle(QString::fromUtf8("Vytyčovací prvky - seznam bodů neaktivní"));
        SkupPan->setText({});
        return;
    }
    const std::string name = std::filesystem::path(Fxyz->FileName()).stem().string();
    setWindowTitle(Utf(platform::Format("Vytyčovací prvky - %s [%s]  %d bodů",
                                      {name, Fxyz->FLokalita, Fxyz->Count()})));
    InitCisBodEdit(*Fxyz, *oeCisBod, FReceiver, oeCisBod->Text());
    SkupPan->setText(Utf("Skupina=" + Fxyz->TiskCbSkup()));
}

void TFVytPrv1::KontrolaCislaBodu() {
    // Switched off first, so each early return leaves it off. Only a number found in the list
    // switches it on again.
    BtnUlBod->setEnabled(false);
    if (radky->Stat() == 0 || !Fxyz)
        return;
    const QColor normal = QPalette().color(QPalette::Base);
    // 0 means BodCb was read. On -1 the panel is refreshed, all forms are told and the entry
    // starts again at "1". Any other result marks the field red.
    const int32_t rc = Fxyz->StrToCb(BodCb, oeCisBod->Text(), false);
    if (rc == -1) {
        ObnovSeznamBodu();
        MessageBus().PostToAllForms(GDM_SEZSKUPINA, 0, Fxyz);
        FieldColour(*oeCisBod, normal);
        oeCisBod->setText("1");
        oeCisBod->setFocus();
        return;
    }
    if (rc != 0) {
        FieldColour(*oeCisBod, Qt::red);
        if (isVisible())
            oeCisBod->setFocus();
        return;
    }
    FieldColour(*oeCisBod, normal);
    oeCisBod->setText(Utf(Fxyz->TiskCisBod(BodCb)));
    BodIndex = Fxyz->FindBod(BodCb);
    // Yellow marks a readable number that the list does not hold, unlike the red of one that could
    // not be read.
    if (BodIndex < 0) {
        FieldColour(*oeCisBod, Qt::yellow);
        return;
    }
    BtnUlBod->setEnabled(true);
    // After typing, the focus moves to "OK". When UlozBod runs the check, JeOK is set and the
    // focus stays where it is.
    if (!JeOK)
        BtnUlBod->setFocus();
}

// Adding a row runs the posted messages (the hint), and those may bind another list or none: true while
// list is still the bound one.
bool TFVytPrv1::PridejBod(TXyzObj0& list, const std::string& name, const TCisloBoduKM& cb) {
    // The position is read from the list before any message can run. Afterwards only the list's
    // address is compared.
    radky->AddBod(name, list.GetObjVert(cb).XY);
    return Fxyz == &list;
}

void TFVytPrv1::UlozBod() {
    TXyzObj0* list = Fxyz;
    if (!list)
        return;
    JeOK = true;
    // The order matters: the point is looked up again first, and the entry moves on only if the
    // list is still bound after adding.
    if (list->FindBod(BodCb) >= 0 && PridejBod(*list, oeCisBod->Text(), BodCb) && list->GseIkl(BodCb, 4000))
        oeCisBod->setText(Utf(list->TiskCisBod(BodCb)));
    KontrolaCislaBodu();
    JeOK = false;
}

void TFVytPrv1::BodPretazen() {
    TXyzObj0* list = Fxyz;
    if (!list)
        return;
    FieldColour(*oeCisBod, QPalette().color(QPalette::Base));
    if (list->SelCount() > 0) {
        // The list window's selection, in list order; it is cleared once taken.
        std::vector<TCisloBoduKM> chosen;
        // The numbers are collected before the first row is added, since the messages run by
        // adding may move the list's current point.
        for (int32_t i = 0; i < list->Count(); ++i)
            if (list->NaVybranem(i) && list->XYZData() && list->XYZData()->ActBod)
                chosen.push_back(list->XYZData()->ActBod->FBod().CbN);
        // The rows' state moves on with each point: three points dropped in state 1 become the
        // first base point, the second base point and a point to stake out. If the list is no
        // longer bound, the loop ends without touching it again.
        for (const TCisloBoduKM& cb : chosen)
            if (list->FindBod(cb) >= 0 && !PridejBod(*list, list->TiskCisBod(cb), cb))
                return;
        list->DeSelectAll();
        MessageBus().PostToAllForms(GDM_SEZCHANGE, 0, list);
        return;
    }
    // A single point takes the path of a typed number, so the entry also moves on after it.
    BodCb = MainPom().DragBod().Bod.CbN;
    oeCisBod->setText(Utf(list->TiskCisBod(BodCb)));
    UlozBod();
}

void TFVytPrv1::Uloz() {
    TFileDialogSpec spec;
    spec.Title = "Vytyčovací prvky";
    spec.Filter = "TXT (*.txt);;*.* (*.*)";
    spec.DefaultExt = "txt";
    const bool jenPolar = CbxJenPolar->isChecked();
    const int volne = eVolR->value();
    auto write = [&](TxFile& out) {
        radky->JeTisk = true;
        // Resets JeTisk even when writing throws; otherwise the rows on screen would stay without
        // their sta and kol values.
        struct TKonecTisku {
            TRadkyVytyc& r;
            ~TKonecTisku() { r.JeTisk = false; }
        } konec{*radky};
        for (int32_t i = 0; i < radky->Count(); ++i) {
            TBodVytyc1& r = *radky->Items(i);
            // Must come before PomTisk is read below, because formatting a row is what fills it.
            out.Writeln(r.RadekToStr());
            if (r.Typ != rv_BodX)
                continue;
            if (!radky->PomTisk.empty() && !jenPolar)
                out.Writeln(std::string(22, ' ') + radky->PomTisk);
            // With one free line and the polar-only option off, a staked point takes three lines:
            // the row, the indented sta and kol, and a blank one.
            for (int n = 0; n < volne; ++n)
                out.Writeln("");
        }
    };
    try {
        // If nothing was saved, the window stays open with its rows. Hiding it clears them, so
        // that comes last.
        if (!UlozTextDotaz(ShellDialogs(), spec, write))
            return;
    } catch (const std::exception& e) {
        ShellDialogs().ShowMessage(e.what());
        return;
    }
    hide();
}

} // namespace tarvo
