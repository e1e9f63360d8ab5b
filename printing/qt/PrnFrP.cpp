/*
 * Builds the panel that lays out windows and text fields on the print paper and carries a user's
 * input to the print object. Nearly all input goes through the editor FEdit, which exists only
 * while a print object is bound; Refresh then copies the editor's state back into the controls.
 * While Refresh fills them, the editor's Update flag makes the handlers return early. The paper is
 * drawn into the image FBack, which the event filter copies to the screen and on which a drag
 * inverts outlines. Printing runs apart from the editor, straight on the print object.
 */
#include "printing/qt/PrnFrP.h"

#include "printing/PrnWiz_.h"
#include "printing/qt/PrnPrev1.h"
#include "printing/qt/PrnWizContent.h"

#include "display/DGBroker.h"
#include "foundation/FlagScope.h"
#include "foundation/qt/QtForms.h" // EnterMovesFocus
#include "foundation/qt/QtLoops.h" // ExecDialog
#include "foundation/qt/QtNumberField.h"
#include "platform/Screen.h"
#include "shell/DMainPom.h"
#include "shell/ShellContext.h" // MainPomPtr
#include "shell/ShellDialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <type_traits>

namespace tarvo {

namespace {

// Side of one alignment cell in pixels; the 3 by 3 grid is then fixed at 3 * 14 + 2 = 44 pixels
// each way.
constexpr int AlignCellSize = 14;

// Converts Qt's point to the platform's, which the editor's mouse and alignment calls take.
platform::TPoint Pt(const QPoint& p) {
    return {p.x(), p.y()};
}

// The labelled field with its unit in the grid's row.
void AddField(QGridLayout* g, int row, const char* caption, QWidget* field, const char* unit) {
    // The buddy link makes the & letter in a caption move the focus to its field. A null unit
    // leaves the third column empty, as for the scale and the text field's number.
    auto* l = new QLabel(caption);
    l->setBuddy(field);
    g->addWidget(l, row, 0);
    g->addWidget(field, row, 1);
    if (unit)
        g->addWidget(new QLabel(unit), row, 2);
}

} // namespace

// Build must come first, since Connect uses the widgets it creates. Values set during Build reach
// no handler, as nothing is connected yet.
TFrPrnPap::TFrPrnPap(QWidget* parent) : QWidget(parent) {
    Build();
    Connect();
}

TFrPrnPap::~TFrPrnPap() = default;

// Creates the controls in their starting state, with no print object needed. The captions and
// check marks set here hold until the first Refresh with an editor replaces them.
void TFrPrnPap::Build() {
    auto* top = new QVBoxLayout(this);
    Label38 = new QLabel("Rozložení tiskových oken", this);
    top->addWidget(Label38);

    auto* row = new QHBoxLayout;
    auto* l3 = new QLabel("Okno č.", this);
    seVyrez = new QSpinBox(this);
    seVyrez->setObjectName("seVyrez");
    seVyrez->setToolTip("0 -  textová pole\n1... výřez grafiky");
    l3->setBuddy(seVyrez);
    BtnTxGr = new QPushButton("Text.pole", this);
    BtnTxGr->setToolTip("Rychlé přepnutí mezi vkládáním\ngrafických a textových oken.");
    row->addWidget(l3);
    row->addWidget(seVyrez);
    row->addWidget(BtnTxGr);
    top->addLayout(row);

    auto* hf = new QGridLayout;
    cbZahlavi = new QCheckBox("Záhlaví", this);
    btnEditZahlavi = new QPushButton("Edituj", this);
    cbZapati = new QCheckBox("Zápatí", this);
    btnEditZapati = new QPushButton("Edituj", this);
    // The edit buttons follow their check boxes: Refresh enables each one only when its header or
    // footer is on.
    btnEditZahlavi->setEnabled(false);
    btnEditZapati->setEnabled(false);
    hf->addWidget(cbZahlavi, 0, 0);
    hf->addWidget(btnEditZahlavi, 0, 1);
    hf->addWidget(cbZapati, 1, 0);
    hf->addWidget(btnEditZapati, 1, 1);
    top->addLayout(hf);

    // The order of the pages matters: the text fields are index 0 and the windows index 1, and
    // Refresh passes the editor's EditorPage straight to setCurrentIndex.
    Pages = new QStackedWidget(this);
    // The text fields.
    auto* p0 = new QWidget(Pages);
    auto* g0 = new QGridLayout(p0);
    seText = new QSpinBox(p0);
    seText->setObjectName("seText");
    AddField(g0, 0, "Textové pole", seText, nullptr);
    auto* buttons = new QHBoxLayout;
    btnAddText = new QPushButton("Přidat", p0);
    btnAddText->setToolTip("Nové textové pole");
    btnEditText = new QPushButton("Edituj", p0);
    btnEditText->setToolTip("Editovat textové pole");
    sbObrazek = new QToolButton(p0);
    sbObrazek->setText("Obr.");
    sbObrazek->setToolTip("Vložit obrázek nebo objekt přes OLE");
    btnAddTab = new QPushButton("...", p0);
    btnAddTab->setToolTip("Připojit tabulku");
    btnDelText = new QToolButton(p0);
    btnDelText->setText("X");
    btnDelText->setToolTip("Odstranit aktivní textové pole");
    for (QWidget* b :
         std::initializer_list<QWidget*>{btnAddText, btnEditText, sbObrazek, btnAddTab, btnDelText})
        buttons->addWidget(b);
    g0->addLayout(buttons, 1, 0, 1, 3);
    PopupTab = new QMenu(this);
    // The print object makes none of the tables: the items show so, and "Storno" closes the menu.
    for (const char* t : {"Výkaz výměr", "Popisové pole", "ZPMZ", "ZPMZ A4"})
        PopupTab->addAction(t)->setEnabled(false);
    PopupTab->addSeparator();
    PopupTab->addAction("Storno");
    edTextLeft = NewOneDecimalEdit(p0, 5, 9);
    edTextLeft->setToolTip("Odsazení zleva");
    edTextTop = NewOneDecimalEdit(p0, 5, 9);
    edTextTop->setToolTip("Odsazení zhora");
    AddField(g0, 2, "&Levý roh", edTextLeft, "mm");
    AddField(g0, 3, "&Horní roh", edTextTop, "mm");
    chbTextAlign = new QCheckBox("Zarovnání", p0);
    dgAlign = new QTableWidget(3, 3, p0);
    dgAlign->horizontalHeader()->hide();
    dgAlign->verticalHeader()->hide();
    // The headers' minimum section size has to be lowered before the cells are sized, because Qt
    // does not let a section become smaller than that minimum and the cells would come out larger
    // than 14 pixels.
    dgAlign->horizontalHeader()->setMinimumSectionSize(AlignCellSize);
    dgAlign->verticalHeader()->setMinimumSectionSize(AlignCellSize);
    for (int i = 0; i < 3; ++i) {
        dgAlign->setColumnWidth(i, AlignCellSize);
        dgAlign->setRowHeight(i, AlignCellSize);
    }
    dgAlign->setFixedSize(3 * AlignCellSize + 2, 3 * AlignCellSize + 2);
    dgAlign->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    dgAlign->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The cells hold no text to edit; the grid serves only to pick one of nine positions.
    dgAlign->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dgAlign->setSelectionMode(QAbstractItemView::SingleSelection);
    dgAlign->setEnabled(false);
    g0->addWidget(chbTextAlign, 4, 0);
    g0->addWidget(dgAlign, 4, 1);
    chbTextRam = new QCheckBox("Rámeček", p0);
    chbTextTransp = new QCheckBox("Průhledně", p0);
    g0->addWidget(chbTextRam, 5, 0);
    g0->addWidget(chbTextTransp, 5, 1);
    Pages->addWidget(p0);

    // The windows.
    auto* p1 = new QWidget(Pages);
    auto* g1 = new QGridLayout(p1);
    chbPrizpusobit = new QCheckBox("&Přizpůsobit formátu", p1);
    chbPrizpusobit->setChecked(true);
    g1->addWidget(chbPrizpusobit, 0, 0, 1, 3);
    OdsazL = NewOneDecimalEdit(p1, 7, 9);
    OdsazH = NewOneDecimalEdit(p1, 7, 9);
    edSirka = NewOneDecimalEdit(p1, 7, 9);
    edVyska = NewOneDecimalEdit(p1, 7, 9);
    AddField(g1, 1, "&Levý roh", OdsazL, "mm");
    AddField(g1, 2, "&Horní roh", OdsazH, "mm");
    AddField(g1, 3, "Šíř&ka", edSirka, "mm");
    AddField(g1, 4, "&Výška", edVyska, "mm");
    edRota = new QDoubleSpinBox(p1);
    // The spin box clamps to these limits, so a value set beyond 399.999 in either direction is
    // shown as the limit itself.
    edRota->setRange(-399.999, 399.999);
    edRota->setDecimals(3);
    AddField(g1, 5, "&Rotace(±)", edRota, "gr");
    cbEdMer = new QComboBox(p1);
    // Editable, so a scale that is not among ScaleItems can be typed as well. Both ways of entry
    // end in ScaleChanged.
    cbEdMer->setEditable(true);
    for (int32_t s : ScaleItems)
        cbEdMer->addItem(QString::number(s));
    cbEdMer->setEditText("1000");
    AddField(g1, 6, "&Měřítko 1 : ", cbEdMer, nullptr);
    chbRamecek = new QCheckBox("Rámeček", p1);
    chbTransp = new QCheckBox("Průhledně", p1);
    chbTransp->setChecked(true);
    g1->addWidget(chbRamecek, 7, 0);
    g1->addWidget(chbTransp, 7, 1);
    Pages->addWidget(p1);
    Pages->setCurrentIndex(1);
    top->addWidget(Pages);

    auto* win = new QHBoxLayout;
    btnDelLogPage = new QPushButton("Zrušit okno", this);
    btnDelLogPage->setEnabled(false);
    btnAddLogPage = new QPushButton("Nové okno ", this);
    win->addWidget(btnDelLogPage);
    win->addWidget(btnAddLogPage);
    top->addLayout(win);

    PodPap = new QFrame(this);
    PodPap->setObjectName("PodPap");
    // A child widget does not paint its palette's Window colour by itself; without this the black
    // surround would not show. PanPapF needs the same for its sheet colour.
    PodPap->setAutoFillBackground(true);
    QPalette black = PodPap->palette();
    black.setColor(QPalette::Window, Qt::black);
    PodPap->setPalette(black);
    PodPap->setMinimumSize(220, 240);
    PodPap->installEventFilter(this);
    // PanPapF shows the sheet and PanPap the drawing on it. They are siblings inside PodPap with
    // no layout manager, so LayOut has to place both whenever the size changes.
    PanPapF = new QWidget(PodPap);
    PanPapF->setObjectName("PanPapF");
    PanPapF->setAutoFillBackground(true);
    QPalette info = PanPapF->palette();
    info.setColor(QPalette::Window, info.color(QPalette::ToolTipBase));
    PanPapF->setPalette(info);
    PanPap = new QWidget(PodPap);
    PanPap->setObjectName("PanPap");
    // Without tracking, Qt sends move events only while a button is held, and the cursor could not
    // change when the pointer merely passes over something that can be dragged.
    PanPap->setMouseTracking(true);
    PanPap->installEventFilter(this);
    top->addWidget(PodPap, 1);

    auto* run = new QHBoxLayout;
    btnNahled = new QPushButton("&Náhled", this);
    btnTisk = new QPushButton("&Tisk", this);
    run->addWidget(btnNahled);
    run->addWidget(btnTisk);
    top->addLayout(run);

    // These fields are watched for the Enter key, and edRota also for its arrow keys; see the end
    // of eventFilter.
    for (QWidget* w :
         std::initializer_list<QWidget*>{edTextLeft, edTextTop, OdsazL, OdsazH, edSirka, edVyska, edRota})
        w->installEventFilter(this);
}

void TFrPrnPap::Connect() {
    // A user's input goes to the rules (never while the controls are being filled), then the controls
    // show the outcome.
    const auto rule = [this](auto&& f) {
        // Wraps an action into a slot that takes whatever the signal sends. If the action accepts
        // the arguments it gets them, otherwise it is called with none: cellClicked passes its row
        // and column on, while the bool of a button's clicked is dropped for an action such as
        // AddText.
        return [this, f](auto&&... args) {
            if (!FEdit || FEdit->Update)
                return;
            FOwn->SourceView(); // a closed map window's view is not used
            if constexpr (std::is_invocable_v<decltype(f), decltype(args)...>)
                f(args...);
            else
                f();
            Refresh();
        };
    };
    // valueChanged also fires when code sets the value, so Refresh has to block this spin box. The
    // check boxes use clicked, which setChecked does not emit, and need no blocker.
    connect(seVyrez, &QSpinBox::valueChanged, this, rule([this](int v) { FEdit->ChooseWindow(v); }));
    connect(BtnTxGr, &QPushButton::clicked, this, rule([this] { FEdit->ToggleTextGraphics(); }));
    connect(cbZahlavi, &QCheckBox::clicked, this, rule([this](bool c) { FEdit->SetHeadFoot(false, c); }));
    connect(cbZapati, &QCheckBox::clicked, this, rule([this](bool c) { FEdit->SetHeadFoot(true, c); }));
    // Opens the content chosen by kam: 0 is the current text field, 1 the header and 2 the footer.
    // PaintPanel is handed over as a callback so the paper can be redrawn from there.
    const auto content = [this](int32_t kam) {
        if (FOwn)
            RichToPrintCanv(*FOwn, kam, true, [this] { PaintPanel(); });
    };
    connect(btnEditZahlavi, &QPushButton::clicked, this, rule([content] { content(1); }));
    connect(btnEditZapati, &QPushButton::clicked, this, rule([content] { content(2); }));
    connect(btnEditText, &QPushButton::clicked, this, rule([content] { content(0); }));
    connect(sbObrazek, &QToolButton::clicked, this,
            rule([this] { AddTab(*FOwn, 255, [this] { PaintPanel(); }); }));
    // Opening the menu changes nothing in the editor, so this slot goes without the rule wrapper
    // and its Refresh.
    connect(btnAddTab, &QPushButton::clicked, this,
            [this] { PopupTab->popup(btnAddTab->mapToGlobal(btnAddTab->rect().bottomLeft())); });
    connect(chbPrizpusobit, &QCheckBox::clicked, this, rule([this](bool c) { FEdit->Prizpusobit(c); }));
    connect(chbRamecek, &QCheckBox::clicked, this,
            rule([this](bool c) { FEdit->SetWindowFrame(c, chbPrizpusobit->isChecked()); }));
    connect(chbTransp, &QCheckBox::clicked, this, rule([this](bool c) { FEdit->SetWindowTransp(c); }));
    WindowField(OdsazL, TWindowField::OdsazL);
    WindowField(OdsazH, TWindowField::OdsazH);
    WindowField(edSirka, TWindowField::Sirka);
    WindowField(edVyska, TWindowField::Vyska);
    TextField(edTextLeft, false);
    TextField(edTextTop, true);
    connect(edRota, &QDoubleSpinBox::valueChanged, this, rule([this](double v) { FEdit->SetRotation(v); }));
    connect(cbEdMer, &QComboBox::activated, this, [this] { ScaleChanged(); });
    connect(cbEdMer->lineEdit(), &QLineEdit::editingFinished, this, [this] { ScaleChanged(); });
    connect(btnAddLogPage, &QPushButton::clicked, this, [this] { btnAddLogPageClick(); });
    connect(btnDelLogPage, &QPushButton::clicked, this, rule([this] { FEdit->DeleteWindow(); }));
    connect(seText, &QSpinBox::valueChanged, this, rule([this](int v) { FEdit->ChooseText(v); }));
    connect(btnAddText, &QPushButton::clicked, this, rule([this] { FEdit->AddText(); }));
    connect(btnDelText, &QToolButton::clicked, this, rule([this] { FEdit->DeleteText(); }));
    // The signal gives the row first, but the editor's point takes the column as X. A click in the
    // top right cell arrives as row 0, column 2 and is passed as {2, 0}.
    connect(dgAlign, &QTableWidget::cellClicked, this, rule([this](int row, int col) {
                FEdit->ZarovnejText({col, row});
            }));
    connect(chbTextAlign, &QCheckBox::clicked, this,
            rule([this](bool c) { FEdit->SetTextAlign(c, Pt(AlignCell())); }));
    connect(chbTextRam, &QCheckBox::clicked, this, rule([this](bool c) { FEdit->SetTextFrame(c); }));
    connect(chbTextTransp, &QCheckBox::clicked, this, rule([this](bool c) { FEdit->SetTextTransp(c); }));
    connect(btnNahled, &QPushButton::clicked, this, [this] {
        if (!FOwn)
            return;
        // The dialog lives on the stack and borrows the print object, so the object has to stay
        // alive until ExecDialog returns.
        TFPrnNahled preview(window());
        preview.Own = FOwn;
        ExecDialog(preview);
    });
    connect(btnTisk, &QPushButton::clicked, this, [this] { Tisk(); });
}

// Binds the panel to a print object, or detaches it when own is null. The object is borrowed and
// must outlive the binding. A new editor is made on each call, so editing state held in the
// previous one is dropped.
void TFrPrnPap::SetOwn(TPrnWizObj* own, platform::TReceiverId owner) {
    FOwn = own;
    FOwner = owner;
    FEdit = own ? std::make_unique<TPrnPapEdit>(*own) : nullptr;
    if (FEdit) {
        FEdit->ScreenPPI = platform::Screen().PixelsPerInch();
        // The callback reads FOwn when it is called, not when it is set. That works because an
        // editor exists only while FOwn is not null, and it is installed before Refresh first uses
        // the editor.
        FEdit->RenderHeadFoot = [this](int32_t kam) { RichToPrintCanv(*FOwn, kam, false, {}); };
    }
    Refresh();
}

void TFrPrnPap::ClearAllPage() {
    if (FEdit)
        FEdit->ClearAllPage();
    Refresh();
}

void TFrPrnPap::NastavEditory() {
    if (FEdit)
        FEdit->NastavEditory();
    Refresh();
}

// Applies the check box as it stands now, for callers that have changed something the fit depends
// on.
void TFrPrnPap::Prizpusobit() {
    if (FEdit)
        FEdit->Prizpusobit(chbPrizpusobit->isChecked());
    Refresh();
}

// Returns false when no editor is bound. The controls are refreshed even if the editor declines
// the choice, so they show its state either way.
bool TFrPrnPap::VlozMapl(const TMapFrameChoice& c) {
    const bool done = FEdit && FEdit->VlozMapl(c);
    Refresh();
    return done;
}

void TFrPrnPap::btnAddLogPageClick() {
    if (FEdit)
        FEdit->AddWindow();
    Refresh();
}

void TFrPrnPap::WindowField(QLineEdit* e, TWindowField f) {
    // editingFinished comes on Enter and also when the focus leaves. If the editor returns a
    // value, the field is rewritten with it to one decimal; if not, the typed text stays. Only the
    // paper is repainted, so the other fields are not refilled.
    connect(e, &QLineEdit::editingFinished, this, [this, e, f] {
        if (!FEdit || FEdit->Update)
            return;
        if (const auto shown = FEdit->WindowFieldLeft(f, e->text().toStdString()))
            e->setText(OneDecimal(*shown));
        PaintPanel();
    });
}

void TFrPrnPap::TextField(QLineEdit* e, bool top) {
    // Works as WindowField does, for the text field's position; top selects the vertical offset
    // instead of the horizontal one.
    connect(e, &QLineEdit::editingFinished, this, [this, e, top] {
        if (!FEdit || FEdit->Update)
            return;
        if (const auto shown = FEdit->TextFieldLeft(top, e->text().toStdString()))
            e->setText(OneDecimal(*shown));
        PaintPanel();
    });
}

// Choosing a list item and then leaving the box can both call this. With "1000" in the box and
// Meritko at 1000 the texts match and the call ends before anything is set or redrawn.
void TFrPrnPap::ScaleChanged() {
    // Leaving the box or choosing the scale it shows changes nothing.
    if (!FEdit || FEdit->Update ||
        cbEdMer->currentText().trimmed() == QString::number(FEdit->WindowEditors().Meritko))
        return;
    // An exception must not leave a slot and pass through Qt's event loop, so a failure in setting
    // the scale is reported here. Nothing here rewrites the box afterwards.
    try {
        FEdit->SetScaleText(cbEdMer->currentText().toStdString());
    } catch (const std::exception& e) {
        ShellDialogs().ShowError(e.what());
    }
    PaintPanel();
}

// Qt reports -1 for the row and column when the grid has no current cell; these become 0, so
// switching alignment on then starts from the top left cell, {0, 0}.
QPoint TFrPrnPap::AlignCell() const {
    return {std::max(0, dgAlign->currentColumn()), std::max(0, dgAlign->currentRow())};
}

// Copies the editor's state into the controls and redraws the paper. It is the common last step of
// the user actions, so a new control has to be filled here to stay in step with the editor.
// Without an editor the controls keep their contents and only the panel is redrawn.
void TFrPrnPap::Refresh() {
    if (!FEdit) {
        PaintPanel();
        return;
    }
    TPrnPapEdit& ed = *FEdit;
    if (!ed.MoveCursor) // a layer change left nothing under the pointer to drag
        PanPap->unsetCursor();
    // Update stops the handlers that test it, and the blockers stop the signals of controls that
    // report changes made by code. Both have to last to the end of the function, or filling one
    // control would count as input and start another Refresh.
    const TFlagScope filling(ed.Update);
    const QSignalBlocker blocks[] = {QSignalBlocker(seVyrez), QSignalBlocker(seText), QSignalBlocker(edRota),
                                     QSignalBlocker(dgAlign)};
    // The range goes before the value because setValue clamps to the range in force. If the
    // maximum grows from 2 to 3 and window 3 is chosen, the reverse order would show 2.
    seVyrez->setRange(0, ed.seVyrezMax);
    seVyrez->setValue(ed.seVyrez);
    seText->setRange(0, ed.seTextMax);
    seText->setValue(ed.seText);
    Pages->setCurrentIndex(ed.EditorPage);
    btnDelLogPage->setEnabled(ed.DelWindowEnabled);
    BtnTxGr->setText(QString::fromStdString(ed.TxGrCaption));

    const TWindowEditors w = ed.WindowEditors();
    cbZahlavi->setChecked(w.Zahlavi);
    cbZapati->setChecked(w.Zapati);
    btnEditZahlavi->setEnabled(w.Zahlavi);
    btnEditZapati->setEnabled(w.Zapati);
    chbPrizpusobit->setChecked(w.Prizpusobit);
    OdsazL->setText(OneDecimal(w.OdsazL));
    OdsazH->setText(OneDecimal(w.OdsazH));
    edSirka->setText(OneDecimal(w.Sirka));
    edVyska->setText(OneDecimal(w.Vyska));
    edRota->setValue(w.Rota);
    cbEdMer->setEditText(QString::number(w.Meritko));
    chbRamecek->setChecked(w.Ramecek);
    chbTransp->setChecked(w.Transp);
    // Enabling depends on whether fitting to the format is off. The editor answers separately for
    // the position, the size and the remaining window controls.
    const TWindowEnables en = ed.PovolEditoryOkna(!w.Prizpusobit);
    for (QWidget* f : std::initializer_list<QWidget*>{OdsazL, OdsazH})
        f->setEnabled(en.Position);
    for (QWidget* f : std::initializer_list<QWidget*>{edSirka, edVyska})
        f->setEnabled(en.Size);
    for (QWidget* f : std::initializer_list<QWidget*>{edRota, cbEdMer, chbPrizpusobit, cbZahlavi, cbZapati,
                                                      chbRamecek, chbTransp})
        f->setEnabled(en.Others);

    const TTextEditors t = ed.TextEditors();
    for (QWidget* f :
         std::initializer_list<QWidget*>{btnEditText, btnAddTab, btnDelText, sbObrazek, edTextLeft, edTextTop,
                                         chbTextAlign, chbTextRam, chbTextTransp})
        f->setEnabled(ed.TextEnabled);
    // With no text field to edit, the position boxes are emptied so they do not show numbers left
    // from an earlier one.
    edTextLeft->setText(ed.TextEnabled ? OneDecimal(t.Left) : QString());
    edTextTop->setText(ed.TextEnabled ? OneDecimal(t.Top) : QString());
    chbTextAlign->setChecked(t.Align);
    dgAlign->setEnabled(ed.TextEnabled && t.Align);
    // setCurrentCell takes the row first, so Y comes before X, the reverse of the swap made in the
    // cellClicked handler.
    if (t.Align)
        dgAlign->setCurrentCell(t.Cell.Y, t.Cell.X);
    else
        dgAlign->clearSelection();
    chbTextRam->setChecked(t.Frame);
    chbTextTransp->setChecked(t.Transp);
    btnNahled->setEnabled(FOwn != nullptr);
    btnTisk->setEnabled(FOwn != nullptr);
    PaintPanel();
}

// Places the sheet and the drawing area for the present size of PodPap. Without a print object the
// layout is a default one and the scale is left alone.
void TFrPrnPap::LayOut() {
    const TPaperLayout l =
        FOwn ? PaperLayout(FOwn->OutPa(), PodPap->width(), PodPap->height()) : TPaperLayout{};
    PanPapF->setGeometry(l.Sheet.Left, l.Sheet.Top, l.Sheet.Width(), l.Sheet.Height());
    PanPap->setGeometry(l.Area.Left, l.Area.Top, l.Area.Width(), l.Area.Height());
    // Keeps the drawing area above its sibling, the sheet; otherwise the sheet could cover it and
    // take its mouse events.
    PanPap->raise();
    // The scale is derived anew from the layout each time, so it follows the panel's size.
    // PaintPanel draws with it.
    if (FOwn)
        FOwn->PanPapScale = l.K / platform::Screen().PixelsPerInch();
}

// Redraws the whole paper into FBack. LayOut has to run first, because it sets both the size the
// image is made in and the scale the drawing uses.
void TFrPrnPap::PaintPanel() {
    LayOut();
    // A collapsed panel could have no width or height, and Qt cannot paint on an empty image, so
    // at least one pixel each way is kept.
    FBack = QImage(PanPap->size().expandedTo({1, 1}), QImage::Format_RGB32);
    FBack.fill(Qt::white);
    if (FOwn && FOwn->PanPapScale > 0) {
        QPainter p(&FBack);
        try {
            (void)FOwn->DrawPreView(p, TPreviewBox::PaperPanel, FOwn->PanPapScale);
        } catch (const std::exception&) {
            // The panel shows what could be drawn; the preview reports failures.
        }
    }
    // Only schedules a paint event; the image reaches the screen in eventFilter.
    PanPap->update();
}

// Draws a rectangle's outline into FBack so that drawing it again removes it. Each pixel becomes
// the inverted pen colour XOR the old pixel: blue 0000FF on white FFFFFF gives FFFF00 XOR FFFFFF =
// 0000FF, and a second pass gives FFFF00 XOR 0000FF = FFFFFF, white again. Erasing therefore needs
// the same rectangle, colour and line style.
void TFrPrnPap::Outline(const platform::TRect& r, bool textField, bool solid) {
    QPainter p(&FBack);
    p.setCompositionMode(QPainter::RasterOp_NotSourceXorDestination);
    p.setPen(QPen(textField ? Qt::blue : Qt::gray, 1, solid ? Qt::SolidLine : Qt::DotLine));
    const QPoint corners[] = {
        {r.Left, r.Top}, {r.Right, r.Top}, {r.Right, r.Bottom}, {r.Left, r.Bottom}, {r.Left, r.Top}};
    p.drawPolyline(corners, 5);
}

// Handles the paper's painting and mouse input as well as the fields' keys. Returning true ends
// the event here; false lets the watched widget handle it too, as PodPap does after a resize.
bool TFrPrnPap::eventFilter(QObject* watched, QEvent* e) {
    if (watched == PodPap && e->type() == QEvent::Resize) {
        PaintPanel();
        return false;
    }
    if (watched == PanPap && FEdit) {
        switch (e->type()) {
        case QEvent::Paint: {
            QPainter p(PanPap);
            p.drawImage(0, 0, FBack);
            return true;
        }
        case QEvent::MouseMove: {
            const QPoint at = static_cast<QMouseEvent*>(e)->position().toPoint();
            // During a drag the old outline is inverted away and the new one drawn, and just the
            // two position fields are updated. This avoids redrawing the whole paper on each mouse
            // move. An empty step means there is nothing to redraw.
            if (FOwn->Dragging) {
                if (const auto step = FEdit->MouseMove(Pt(at))) {
                    Outline(step->Before, step->TextField, step->Solid);
                    Outline(step->After, step->TextField, step->Solid);
                    const TWindowEditors w = FEdit->WindowEditors();
                    const TTextEditors t = FEdit->TextEditors();
                    (step->TextField ? edTextLeft : OdsazL)
                        ->setText(OneDecimal(step->TextField ? t.Left : w.OdsazL));
                    (step->TextField ? edTextTop : OdsazH)
                        ->setText(OneDecimal(step->TextField ? t.Top : w.OdsazH));
                    PanPap->update();
                }
            } else if (FEdit->Hover(Pt(at))) {
                PanPap->setCursor(Qt::SizeAllCursor);
            } else {
                PanPap->unsetCursor();
            }
            return true;
        }
        case QEvent::MouseButtonPress:
            if (static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) {
                FEdit->MouseDown(Pt(static_cast<QMouseEvent*>(e)->position().toPoint()));
                // The flag left by MouseDown is kept across Refresh and put back, so that
                // refilling the controls cannot end or start a drag.
                const bool dragging = FOwn->Dragging;
                Refresh();
                FOwn->Dragging = dragging;
            }
            return true;
        case QEvent::MouseButtonRelease:
            // When the editor reports true, the full Refresh replaces the image that held the drag
            // outlines with a new drawing and refills the fields.
            if (FEdit->MouseUp())
                Refresh();
            return true;
        default:
            break;
        }
    }
    if (EnterMovesFocus(watched, e))
        return true;
    if (watched == edRota && e->type() == QEvent::KeyPress && FEdit) {
        const auto* k = static_cast<QKeyEvent*>(e);
        // Keys other than Up and Down are passed as 0. If RotationKey returns no value, the event
        // goes on to the spin box as usual.
        const int32_t key = k->key() == Qt::Key_Up     ? platform::vk::Up
                            : k->key() == Qt::Key_Down ? platform::vk::Down
                                                       : 0;
        if (const auto v = TPrnPapEdit::RotationKey(edRota->value(), key, k->modifiers() != Qt::NoModifier)) {
            {
                // Blocked so that setting the value does not also run the valueChanged rule; the
                // rotation is passed to the editor once, just below.
                const QSignalBlocker block(edRota);
                edRota->setValue(*v);
            }
            FEdit->SetRotation(*v);
            Refresh();
            // The key is used up here, otherwise the spin box would add its own step to the new
            // value.
            return true;
        }
    }
    return QWidget::eventFilter(watched, e);
}

// Printing holds off map events and shows the hourglass; both are restored and the owner told the end
// however the print ends. The broker's timer stays off.
void TFrPrnPap::Tisk() {
    if (!FOwn)
        return;
    // Ties the start and end of printing to a scope. The constructor sends state 1, sets the
    // cursor and raises the broker's counter; the destructor undoes these in reverse and sends
    // state 2. With a null broker or a zero owner the matching steps are skipped at both ends.
    struct TPrinting {
        platform::TReceiverId owner;
        TGDBroker* b;
        TPrinting(platform::TReceiverId o, TGDBroker* broker) : owner(o), b(broker) {
            if (owner)
                platform::MessageBus().Send(owner, GDM_PRINTSTATE, 0, int64_t(1));
            QApplication::setOverrideCursor(Qt::WaitCursor);
            if (b) {
                b->TIM.Enabled = false;
                // A counter rather than a flag: it is raised and lowered by one, so a hold set
                // elsewhere is still in force after printing.
                ++b->CanAcceptEvent;
            }
        }
        ~TPrinting() {
            if (b)
                --b->CanAcceptEvent;
            QApplication::restoreOverrideCursor();
            if (owner)
                platform::MessageBus().Send(owner, GDM_PRINTSTATE, 0, int64_t(2));
        }
    };
    TMainPom* pom = MainPomPtr();
    try {
        // The scope object sits inside the try block, so on an exception its destructor runs
        // before the handler. The error message then appears with the normal cursor and after the
        // owner has been told of the end.
        const TPrinting printing(FOwner, pom ? pom->GDB.get() : nullptr);
        FOwn->TiskVseho();
    } catch (const std::exception& e) {
        ShellDialogs().ShowError(e.what());
    }
}

} // namespace tarvo
