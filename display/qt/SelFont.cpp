/*
 * Builds the dialog's controls, passes what the user sets in them to Model and shows what Model
 * then holds. Handlers change Model, then ShowFont, ShowSizes and ShowFc write its values back
 * with FFilling above zero, so that the signals this raises are not taken for user input. A
 * private broker draws the preview from a source given a pointer to Model, so a change needs just
 * a redraw. The single window is made on demand through SelFontHooks and deleted by
 * UnbindSelFontWindow.
 */
#include "display/qt/SelFont.h"

#include "display/DGBroker.h"
#include "display/DGBroker_View.h"
#include "display/GdsResFont.h"
#include "foundation/JxDevInf.h" // DevInfCtx
#include "foundation/qt/QtLoops.h"
#include "foundation/qt/QtViewControl.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QShowEvent>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

namespace tarvo {

namespace {

constexpr int GridCell = 12;
constexpr int PreviewWidth = 260, PreviewHeight = 110;

QPointer<TFSelFont>& FontWindow() {
    static QPointer<TFSelFont> w;
    return w;
}

QDoubleSpinBox* SizeEdit(QWidget* parent, const char* name, double min, double value) {
    auto* e = new QDoubleSpinBox(parent);
    e->setObjectName(name);
    e->setDecimals(2);
    e->setSingleStep(0.02);
    e->setRange(min, 1310.7);
    e->setValue(value);
    return e;
}

QComboBox* Choice(QWidget* parent, const char* name, std::initializer_list<const char*> items) {
    auto* c = new QComboBox(parent);
    c->setObjectName(name);
    for (const char* i : items)
        c->addItem(QString::fromUtf8(i));
    return c;
}

// Selects the item that carries font number fn; none when no item does.
void SelectFontItem(QComboBox& c, int32_t fn) {
    // findData gives -1 for an absent font, which clears the selection. On the editable list this
    // also changes the edit text and so emits editTextChanged; callers keep FFilling raised
    // meanwhile.
    c.setCurrentIndex(c.findData(fn));
}

} // namespace

TFSelFont::TFSelFont(QWidget* Parent) : QDialog(Parent) {
    setObjectName("FSelFont");
    setWindowTitle("Texty");
    // FillFonts and MakePreview use widgets made by BuildControls. Adding the first item to the
    // empty number list can already run FnNumListChange, so the first entry of FnList is chosen
    // after both.
    BuildControls();
    FillFonts();
    MakePreview();
    if (FnList->count() > 0) {
        Model.SetFont(FnList->itemData(0).toInt());
        ShowFont();
    }
}

TFSelFont::~TFSelFont() {
    // The widgets are children that the QWidget base frees after this class's members are gone, so
    // the preview is taken down here, the view before the broker it was added to.
    PaintBox1->RaiseDestroy();
    FreeGdv(std::move(GdvF)); // a paint that runs keeps the view until it returns
    GDBF.reset();             // frees the preview source
}

void TFSelFont::BuildControls() {
    auto* column = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    column->addLayout(top);

    GroupBox1 = new QGroupBox("Font", this);
    GroupBox1->setObjectName("GroupBox1");
    auto* font = new QGridLayout(GroupBox1);
    FnList = new QComboBox(GroupBox1);
    FnList->setObjectName("FnList");
    FnNumList = new QComboBox(GroupBox1);
    FnNumList->setObjectName("FnNumList");
    FnNumList->setEditable(true);
    // A typed text must not become an item, since it would carry no font number.
    FnNumList->setInsertPolicy(QComboBox::NoInsert);
    Label1 = new QLabel(QString::fromUtf8("&Výška"), GroupBox1);
    Label1->setObjectName("Label1");
    Label2 = new QLabel(QString::fromUtf8("Šíř&ka"), GroupBox1);
    Label2->setObjectName("Label2");
    oTxVys = SizeEdit(GroupBox1, "oTxVys", 0.02, 1.7);
    oTxSir = SizeEdit(GroupBox1, "oTxSir", 0.1, 1.5);
    Label1->setBuddy(oTxVys);
    Label2->setBuddy(oTxSir);
    CBxShoda = new QCheckBox("Shoda", GroupBox1);
    CBxShoda->setObjectName("CBxShoda");
    font->addWidget(FnList, 0, 0, 1, 2);
    font->addWidget(FnNumList, 0, 2);
    font->addWidget(Label1, 1, 0);
    font->addWidget(oTxVys, 1, 1);
    font->addWidget(CBxShoda, 1, 2);
    font->addWidget(Label2, 2, 0);
    font->addWidget(oTxSir, 2, 1);
    top->addWidget(GroupBox1, 1);

    Label3 = new QGroupBox(QString::fromUtf8(" Zarovnání "), this);
    Label3->setObjectName("Label3");
    auto* just = new QGridLayout(Label3);
    Label4 = new QLabel(QString::fromUtf8("Vertikální"), Label3);
    Label4->setObjectName("Label4");
    Label5 = new QLabel(QString::fromUtf8("Horizontální"), Label3);
    Label5->setObjectName("Label5");
    TxCv = Choice(Label3, "TxCv", {"Nahoře", "Střed", "Dole"});
    TxCh = Choice(Label3, "TxCh", {"Vlevo", "Střed", "Vpravo"});
    DrawGrid1 = new QTableWidget(3, 3, Label3);
    DrawGrid1->setObjectName("DrawGrid1");
    DrawGrid1->horizontalHeader()->hide();
    DrawGrid1->verticalHeader()->hide();
    DrawGrid1->horizontalHeader()->setMinimumSectionSize(GridCell);
    DrawGrid1->verticalHeader()->setMinimumSectionSize(GridCell);
    DrawGrid1->horizontalHeader()->setDefaultSectionSize(GridCell);
    DrawGrid1->verticalHeader()->setDefaultSectionSize(GridCell);
    DrawGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DrawGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DrawGrid1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    DrawGrid1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    DrawGrid1->setFixedSize(3 * GridCell + 2 * DrawGrid1->frameWidth(), 3 * GridCell + 2 * DrawGrid1->frameWidth());
    just->addWidget(Label4, 0, 0);
    just->addWidget(TxCv, 0, 1);
    just->addWidget(Label5, 1, 0);
    just->addWidget(TxCh, 1, 1);
    just->addWidget(DrawGrid1, 0, 2, 2, 1);
    top->addWidget(Label3);

    Panel1 = new QWidget(this);
    Panel1->setObjectName("Panel1");
    auto* bottom = new QHBoxLayout(Panel1);
    bottom->setContentsMargins(0, 0, 0, 0);
    PaintBox1 = new TQtViewControl(Panel1);
    PaintBox1->setObjectName("PaintBox1");
    PaintBox1->setFixedSize(PreviewWidth, PreviewHeight);
    BitBtn1 = new QPushButton("OK", Panel1);
    BitBtn1->setObjectName("BitBtn1");
    bottom->addWidget(PaintBox1, 1);
    bottom->addWidget(BitBtn1, 0, Qt::AlignBottom);
    column->addWidget(Panel1);

    // activated and cellClicked answer the user alone, whereas valueChanged and editTextChanged
    // also follow changes made by code, hence FFilling. Shoda needs no guard: SetTxtPar sets the
    // box to the value Model already has.
    connect(FnList, &QComboBox::activated, this, [this] { FnListClick(); });
    connect(FnNumList, &QComboBox::activated, this, [this] { FnNumListClick(); });
    connect(FnNumList, &QComboBox::editTextChanged, this, [this](const QString& t) { FnNumListChange(t); });
    connect(oTxVys, &QDoubleSpinBox::valueChanged, this, [this](double v) { TxVysChange(v); });
    connect(oTxSir, &QDoubleSpinBox::valueChanged, this, [this](double v) { TxSirChange(v); });
    connect(CBxShoda, &QCheckBox::toggled, this, [this](bool on) { Model.Shoda = on; });
    connect(TxCv, &QComboBox::activated, this, [this] { TxChClick(); });
    connect(TxCh, &QComboBox::activated, this, [this] { TxChClick(); });
    connect(DrawGrid1, &QTableWidget::cellClicked, this, [this](int r, int c) { DrawGrid1SelectCell(r, c); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
}

void TFSelFont::FillFonts() {
    TGdsResFont* lib = GdsFontLib();
    if (!lib)
        return;
    auto fill = [lib](QComboBox& c, int32_t co) {
        std::vector<std::pair<std::string, int32_t>> s;
        lib->ListFont(s, co, false);
        std::vector<std::pair<QString, int32_t>> items;
        for (const auto& [text, fn] : s)
            items.emplace_back(QString::fromStdString(text), fn);
        // Equal texts keep the library's order. As text, "10" stands before "9", so numeric order
        // in FnNumList rests on how ListFont writes its numbers.
        std::stable_sort(items.begin(), items.end(), [](const auto& a, const auto& b) {
            return QString::compare(a.first, b.first, Qt::CaseInsensitive) < 0;
        });
        for (const auto& [text, fn] : items)
            c.addItem(text, fn);
    };
    fill(*FnList, 1);
    fill(*FnNumList, 2);
}

void TFSelFont::MakePreview() {
    GDBF = std::make_unique<TGDBroker>();
    GdsF = static_cast<TGDSpomFn*>(GDBF->InsertComponent(CreateDS<TGDSpomFn>(GDBF.get(), &Model)));
    // The box in metres at 1:1000, the scale the preview is shown at; X runs down the box.
    const double mm = DevInfCtx().ScreenMMPerPixel;
    // At 0.25 mm per pixel, say, the box is 110 * 0.25 = 27.5 m down and 260 * 0.25 = 65 m across,
    // which at 1:1000 fills the 260 by 110 pixels exactly.
    GdsF->DataLim = {1100000, 600000, 1100000 + mm * PreviewHeight, 600000 + mm * PreviewWidth};
    PaintBox1->FrontImage = [this]() -> const platform::TBitmap* { return GdvF ? GdvF->WinBMP.get() : nullptr; };
    auto v = std::make_unique<TGDView>(PaintBox1);
    v->SetCerneOkno(false);
    v->ForceScale = true;
    v->ViewName = "Fonty";
    GDBF->AddGDV(v.get());
    GdvF = std::move(v);
}

void TFSelFont::SetTxtPar(const TGdsTxParam& Value) {
    Model.SetTxtPar(Value);
    // The calls below raise the count too: it falls from 2 to 1 when ShowSizes returns, where a
    // plain flag would be cleared too early. Redraw follows the decrement because it does nothing
    // above zero.
    ++FFilling;
    CBxShoda->setChecked(Model.Shoda);
    ShowSizes();
    ShowFc();
    ShowFont();
    --FFilling;
    Redraw();
}

void TFSelFont::Show() {
    show();
    raise();
    activateWindow();
}

bool TFSelFont::ShowModal() {
    return ExecDialog(*this) == QDialog::Accepted;
}

void TFSelFont::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // A spontaneous event comes from the window system, as on restoring a minimised window, and
    // leaves the preview as it was.
    if (e->spontaneous())
        return;
    GDBF->ClearRedrawBlocked();
    GDBF->CanAcceptEvent = 1;
    GDBF->Status = StatIdle;
    GdvF->FITALL();
    // Set last, so the view ends at 1:1000, the scale for which DataLim was computed.
    GdvF->SetScale(0.001);
    ShowFc();
}

void TFSelFont::hideEvent(QHideEvent* e) {
    QDialog::hideEvent(e);
    // Hiding the window lets its receiver go, so a later OK does not reach a tool that has
    // finished; minimising keeps it.
    if (!e->spontaneous())
        Model.EditForm = 0;
}

void TFSelFont::ChooseFont(int32_t fn) {
    if (!Model.SetFont(fn))
        return;
    ShowFont();
    Redraw();
}

void TFSelFont::FnListClick() {
    if (!FFilling && FnList->currentIndex() >= 0)
        ChooseFont(FnList->currentData().toInt());
}

void TFSelFont::FnNumListClick() {
    if (!FFilling && FnNumList->currentIndex() >= 0)
        ChooseFont(FnNumList->currentData().toInt());
}

void TFSelFont::FnNumListChange(const QString& Text) {
    // Runs at each change of the text. With 12 listed and 1 not, typing 12 passes over "1" and
    // chooses the font at "12"; text that is no number is ignored.
    bool ok = false;
    const int fn = Text.trimmed().toInt(&ok);
    if (!FFilling && ok && FnNumList->findData(fn) >= 0)
        ChooseFont(fn);
}

void TFSelFont::TxVysChange(double Value) {
    if (FFilling || !Model.SetHeight(Value))
        return;
    // Both edits are rewritten because Model may round the value (0.05 becomes 0.1) and with Shoda
    // moves the other size along.
    ShowSizes();
    Redraw();
}

void TFSelFont::TxSirChange(double Value) {
    if (FFilling || !Model.SetWidth(Value))
        return;
    ShowSizes();
    Redraw();
}

void TFSelFont::TxChClick() {
    if (FFilling)
        return;
    Model.SetJustification(TxCh->currentIndex(), TxCv->currentIndex());
    ShowFc();
}

void TFSelFont::DrawGrid1SelectCell(int Row, int Col) {
    if (FFilling)
        return;
    Model.SetJustification(Col, Row);
    ShowFc();
}

void TFSelFont::BitBtn1Click() {
    // Model.Ok hands the parameters to a receiver, whose code may delete this window, so the guard
    // is tested before isModal. Beside a tool window the dialog stays open.
    const QPointer<TFSelFont> alive(this);
    Model.Ok();
    if (alive && isModal())
        accept();
}

void TFSelFont::ShowFc() {
    int32_t h = 0, v = 0;
    JustificationOfFc(Model.TxtPar().fc, h, v);
    ++FFilling;
    TxCh->setCurrentIndex(h);
    TxCv->setCurrentIndex(v);
    DrawGrid1->setCurrentCell(v, h);
    --FFilling;
}

void TFSelFont::ShowFont() {
    ++FFilling;
    SelectFontItem(*FnList, Model.TxtPar().fn);
    SelectFontItem(*FnNumList, Model.TxtPar().fn);
    --FFilling;
}

void TFSelFont::ShowSizes() {
    ++FFilling;
    oTxVys->setValue(Model.TxtPar().my);
    oTxSir->setValue(Model.TxtPar().mx);
    --FFilling;
}

void TFSelFont::Redraw() {
    // GDBF is still null when filling the number list runs a handler from the constructor.
    if (FFilling || !GDBF)
        return;
    GDBF->ReDraw();
    GDBF->CyclicReDraw();
}

TFSelFont* SelFontWindow() {
    return FontWindow().data();
}

void BindSelFontWindow(QWidget* Owner) {
    SelFontHooks().Window = [Owner]() -> TSelFontForm* {
        QPointer<TFSelFont>& w = FontWindow();
        // Null on first use and again once the window was deleted. Owner is held as a bare pointer
        // and must outlive the binding.
        if (!w)
            w = new TFSelFont(Owner);
        return w.data();
    };
}

void UnbindSelFontWindow() {
    // The hook goes first, so no call during the deletion can make a new window.
    SelFontHooks() = {};
    delete FontWindow().data();
}

} // namespace tarvo
