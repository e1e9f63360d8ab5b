/*
 * Drives the map frame window, in which controls, stored settings and clicks in the map settle the
 * scale, centre and margins of one frame object, FMl, that draws into a source of the preview's
 * broker. A point rewrites the designation text, and evaluating that text sets the scale and the
 * centre again; NePis holds this evaluation back while the controls are being rewritten. SetTyp
 * has to choose a kind first, since without FMl the setters and Paint do nothing. Showing the
 * window reads the settings and loads the last description; hiding it stores them, posts the
 * outcome to OwnHandle and clears that handle.
 */
#include "printing/qt/MapRam.h"

#include "printing/MalRam.h"
#include "printing/MalRam_Klad.h"
#include "printing/MapRam.h"

#include "display/DGBroker.h"
#include "display/DGBroker_View.h"
#include "display/GdsPm.h"
#include "foundation/DMath.h"          // NiceStep
#include "foundation/DSysUtil_Files.h" // IniFileName, AppDir
#include "foundation/DSysUtil_Text.h"  // TextLines
#include "foundation/DStream_TxFile.h" // WriteTextLines
#include "foundation/SIGLIB_CodePage.h"
#include "foundation/qt/QtForms.h" // TypedAt
#include "foundation/qt/QtViewControl.h"
#include "jobs/FrDatEdi.h"
#include "platform/Files.h"
#include "platform/Format.h"
#include "platform/IniFile.h"
#include "platform/Path.h"
#include "shell/ShellDialogs.h"
#include "workdrawing/DWorkGds_Msg.h" // GDM_VIEWEVENT

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCollator>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QShowEvent>
#include <QStackedWidget>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace tarvo {

namespace {

constexpr const char* Section = "FMapListy";
constexpr const char* RamFilter = "*.mpr;*.txt (*.mpr *.txt);;*.* (*)";
// Tab indices, compared directly with PageControl1's current index, so they must follow the order
// in which BuildControls adds the pages.
enum : int { PageList = 0, PageZdroj = 1, PageNahled = 2, PageNapoveda = 3 };

// A stored sheet margin outside 0 to 1000 mm ends at the nearer bound when ReadSettings puts it
// in, and is rounded to two decimals.
QDoubleSpinBox* MarginField(QWidget* parent) {
    auto* e = new QDoubleSpinBox(parent);
    e->setDecimals(2);
    e->setRange(0, 1000);
    return e;
}

} // namespace

// Built on the first call and shared by the later ones.
const std::vector<std::string>& TFMapListy::HelpLines() {
    static const std::vector<std::string> lines{
        "Počátek souřadnic je levý horní roh listu,osa X směřuje doprava, osa Y dolů.",
        "Souřadnice lze zadávat absolutně, nebo relativně k počátku \"B+-ofset\",",
        "středu \"C+-ofset\" a konci \"E+-ofset\" šířky(X) nebo výšky(Y) mapového listu.",
        "Souřadnice jsou v milimetrech,úhly ve stupních proti směru hod.ručiček,barva",
        "je index do interní palety(černá=15).",
        "Přehled příkazů:",
        "LinePar=PenC,PenW,PenS",
        "Ram[=delka přesahů] default=5",
        "Rohy[=delka čárek] default=5",
        "Krizky[=delka ramene] default=2",
        "Line=x1,y1,x2,y2",
        "Rect=x1,y1,x2,y2",
        "XY=x,y,posun,des.mist,centrace X,centrace Y,popis X=...,Y=...",
        "Image=x,y,jmeno souboru[,meřítko(default=1)[,centrace(1..9 default=7)]]",
        "TxPar=jméno fontu,výška,rotace<0..360>,centrace<1..9>,",
        "            N[ormal]|B[old]+I[talic]+S[trikeout]+U[nderline],T[ransparent]|O[paque]",
        "TxColor=barva textu[,barva pozadi pro Opaque]",
        "Text=x,y,text",
        "   Textový element může obsahovat klíčová slova pro substituci textů",
        "   závislých na konkrétním mapovém listu. Klíčová slova začínají znakem $.",
        " $MAPLIST - jméno mapového listu",
        " $MAPL_H,$MAPL_D,$MAPL_L,$MAPL_P - horní, dolní, levý a pravý sousední list",
        " $MERITKO - měřítko mapy",
        " $DATE,$TIME,$DATETIME - aktuální datum,čas, datum+čas",
    };
    return lines;
}

TFMapListy::TFMapListy(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName("FMapListy");
    // The order matters: the preview's view is made on PaintBox1, and the signals are connected
    // last so that filling the lists runs no handler.
    BuildControls();
    MakePreview();
    ConnectControls();
    for (const std::string& l : HelpLines())
        MemoHelp->appendPlainText(QString::fromStdString(l));
    PageControl1->setCurrentIndex(PageList);
    // The first tab is current already, so setCurrentIndex raises no change and the title has to
    // be set by a direct call.
    PageChanged();
    FReceiver = platform::MessageBus().Register([this](platform::TMessage& m) { HandleMessage(m); });
}

// Users go before what they use: messages stop first, FMl is freed while the source it draws into
// still exists, and the view is given up before the broker it was added to.
TFMapListy::~TFMapListy() {
    platform::MessageBus().Unregister(FReceiver);
    FreeSketch();
    FMl.reset();
    PaintBox1->RaiseDestroy();
    FreeGdv(std::move(XGdv)); // a paint that runs keeps the view until it returns
    xBro.reset();             // frees the frame's source
}

void TFMapListy::BuildControls() {
    auto* top = new QVBoxLayout(this);
    auto* menu = new QMenuBar(this);
    QMenu* soubory = menu->addMenu("Soubory");
    MnNacistRam = soubory->addAction("Načíst rám");
    MnUlozitRam = soubory->addAction("Uložit rám");
    MnKladSep = soubory->addSeparator();
    MnNacistKlad = soubory->addAction("Načíst klad náčrtů");
    MnUlozitKlad = soubory->addAction("Uložit klad náčrtů");
    // A new window has no kind yet; SetTyp shows these three for the sketch kind.
    for (QAction* a : {MnKladSep, MnNacistKlad, MnUlozitKlad})
        a->setVisible(false);
    MnOk = menu->addAction("OK !");
    MnOk->setToolTip("Nakreslit zvolený mapový rám");
    MnStorno = menu->addAction("Storno");
    top->setMenuBar(menu);

    PageControl1 = new QTabWidget(this);
    top->addWidget(PageControl1);

    auto* pgList = new QWidget(PageControl1);
    auto* l = new QVBoxLayout(pgList);
    auto* scale = new QHBoxLayout;
    scale->addWidget(new QLabel("Měřítko 1 :", pgList));
    CbMeritko = new QComboBox(pgList);
    // The items are bare numbers because ReadSettings looks a scale up by its text and
    // MeritkoChange turns that text back into a number.
    for (const int32_t s : MapListScales)
        CbMeritko->addItem(QString::number(s));
    scale->addWidget(CbMeritko);
    scale->addStretch();
    l->addLayout(scale);
    Notebook1 = new QStackedWidget(pgList);
    auto* krovak = new QWidget(Notebook1);
    krovak->setObjectName("Krovak");
    auto* k = new QVBoxLayout(krovak);
    auto* oznaceni = new QGroupBox("Označení mapového listu", krovak);
    auto* o = new QHBoxLayout(oznaceni);
    CbList50 = new QComboBox(oznaceni);
    EdList = new QLineEdit(oznaceni);
    EdList->setMaxLength(7);
    LbRozmer = new QLabel("1:5000", oznaceni);
    o->addWidget(CbList50);
    o->addWidget(EdList);
    o->addWidget(LbRozmer);
    k->addWidget(oznaceni);
    auto* roh = new QGroupBox("Levý horní roh", krovak);
    auto* r = new QFormLayout(roh);
    EdLevyKraj = MarginField(roh);
    EdHorniKraj = MarginField(roh);
    r->addRow("&Levý okraj [mm]", EdLevyKraj);
    r->addRow("&Horní okraj [mm]", EdHorniKraj);
    k->addWidget(roh);
    k->addStretch();
    // The sheet page gets index 0 and the sketch page index 1; SetTyp switches between them by
    // these numbers.
    Notebook1->addWidget(krovak);
    Notebook1->addWidget(BuildNacrty(Notebook1));
    l->addWidget(Notebook1);
    CbGrafika = new QCheckBox("Výběr listu z grafiky", pgList);
    // Choosing by a click in the map is on from the start, until PageChanged sees another page
    // opened.
    CbGrafika->setChecked(true);
    l->addWidget(CbGrafika);
    PageControl1->addTab(pgList, "List mapy");

    auto* pgZdroj = new QWidget(PageControl1);
    auto* z = new QVBoxLayout(pgZdroj);
    FrDatEdit = new TFrDatEdit(pgZdroj);
    StatusPanel = new QLabel(pgZdroj);
    z->addWidget(FrDatEdit, 1);
    z->addWidget(StatusPanel);
    PageControl1->addTab(pgZdroj, "Zdroj");

    auto* pgNahled = new QWidget(PageControl1);
    auto* n = new QVBoxLayout(pgNahled);
    n->setContentsMargins(0, 0, 0, 0);
    PaintBox1 = new TQtViewControl(pgNahled);
    PaintBox1->setObjectName("PaintBox1");
    // Qt makes the context menu from the actions added to the widget itself, here the three below.
    PaintBox1->setContextMenuPolicy(Qt::ActionsContextMenu);
    connect(PaintBox1->addAction("Vidět vše"), &QAction::triggered, this, [this] { FitPreview(); });
    connect(PaintBox1->addAction("Zoom +"), &QAction::triggered, this, [this] { ZoomPlus(); });
    connect(PaintBox1->addAction("Zoom -"), &QAction::triggered, this, [this] { ZoomMinus(); });
    n->addWidget(PaintBox1);
    PageControl1->addTab(pgNahled, "Náhled");

    MemoHelp = new QPlainTextEdit(PageControl1);
    MemoHelp->setReadOnly(true);
    MemoHelp->setLineWrapMode(QPlainTextEdit::NoWrap);
    PageControl1->addTab(MemoHelp, "Nápověda");

    // The base sheets by name, each with its row of the table.
    std::vector<TListSM5Item> sheets = SeznamListuSM5();
    QCollator order(QLocale(QLocale::Czech));
    // Czech collation instead of code points, which would put a name beginning with Č after those
    // beginning with Z.
    std::ranges::sort(sheets, [&order](const TListSM5Item& a, const TListSM5Item& b) {
        return order.compare(QString::fromStdString(a.Jmeno), QString::fromStdString(b.Jmeno)) < 0;
    });
    // After sorting, the position in the list says nothing about the table row, so List50Change
    // takes the row from the item's data.
    for (const TListSM5Item& s : sheets)
        CbList50->addItem(QString::fromStdString(s.Jmeno), s.Row);
    // Qt selects the first item added to an empty list; this undoes it, as no base sheet has been
    // chosen yet.
    CbList50->setCurrentIndex(-1);
}

void TFMapListy::ConnectControls() {
    connect(MnNacistRam, &QAction::triggered, this, [this] { NacistRamClick(); });
    connect(MnUlozitRam, &QAction::triggered, this, [this] { UlozitRamClick(); });
    connect(MnOk, &QAction::triggered, this, [this] { OkClick(); });
    connect(MnStorno, &QAction::triggered, this, [this] { StornoClick(); });
    connect(PageControl1, &QTabWidget::currentChanged, this, [this] { PageChanged(); });
    connect(CbMeritko, &QComboBox::currentIndexChanged, this, [this] { MeritkoChange(); });
    // Qt raises activated for the user's choice alone, so ControlsFromPoint can set the list's
    // index without running List50Change. The designation below is the opposite case: textChanged
    // also follows setText, and ControlsFromPoint relies on that.
    connect(CbList50, &QComboBox::activated, this, [this] { List50Change(); });
    connect(EdList, &QLineEdit::textChanged, this, [this] { DesignationChange(); });
    EdList->installEventFilter(this);
    for (QDoubleSpinBox* e : {EdLevyKraj, EdHorniKraj})
        connect(e, &QDoubleSpinBox::valueChanged, this, [this] { MarginChange(); });
    FrDatEdit->DatEdit->OnStatusChange = [this](TStatusChanges c) { EditorStatus(c); };
    ConnectNacrty();
    // Sets the caret position and the state of "OK !" for the still untouched editor.
    EditorStatus(scText);
}

void TFMapListy::MakePreview() {
    xBro = std::make_unique<TGDBroker>();
    // The image is looked up at each call, because XGdv is empty until the end of this function
    // and again during destruction.
    PaintBox1->FrontImage = [this]() -> const platform::TBitmap* {
        return XGdv ? XGdv->WinBMP.get() : nullptr;
    };
    auto v = std::make_unique<TGDView>(PaintBox1);
    v->SetCerneOkno(false);
    v->ForceScale = true;
    // The broker gets a bare pointer; the window keeps the view through XGdv.
    xBro->AddGDV(v.get());
    XGdv = std::move(v);
}

// ---- Kind, scale, centre

void TFMapListy::SetTyp(int32_t Value) {
    if (Value == FTyp)
        return;
    FreeSketch();
    // The pointer is taken while FMl still knows its source, but the source is removed only after
    // FMl is gone, so the frame never holds a deleted one.
    TGDSpom0* old = FMl ? FMl->PmXX() : nullptr;
    FMl.reset();
    if (old)
        xBro->DelGDS(old, true);
    FTyp = Value;
    const bool sketch = Value == MapFrameSketch;
    for (QAction* a : {MnKladSep, MnNacistKlad, MnUlozitKlad})
        a->setVisible(sketch);
    // MapFrameNone ends here with neither frame nor source, which is why the other methods test
    // FMl before using it.
    if (Value != MapFrameSheet && !sketch)
        return;
    if (sketch)
        FMl = std::make_unique<TMalRamNacrt>(FReceiver);
    else
        FMl = std::make_unique<TMalRamMapy>();
    // The source belongs to the broker and FMl merely draws into it; that is why a change of kind
    // has to delete it through the broker.
    auto* pm = static_cast<TGDSpom0*>(xBro->InsertComponent(CreateDS<TGDSpom0>(xBro.get(), "Pom")));
    pm->DSFlag &= ~DsfEditPom; // drawn as an ordinary source in the preview
    FMl->SetPmXX(pm);
    if (sketch)
        MakeSketch();
    // Gives the new frame the margins already in the fields. FTyp must be set by now, since it
    // decides which pair of fields is read.
    MarginChange();
    Notebook1->setCurrentIndex(sketch ? 1 : 0);
    PageControl1->setTabText(PageList, sketch ? "Klad náčtů" : "List mapy");
}

int32_t TFMapListy::Scale() const {
    return FMl ? FMl->Scale() : 0;
}

void TFMapListy::SetScale(int32_t Value) {
    if (!FMl)
        return;
    // The owner is told even when the value is the same as before, so it must accept repeated
    // notices.
    FMl->SetScale(Value);
    Notify(MapFrameScale, Value);
}

TDPoint TFMapListy::CentrMapy() const {
    // Bit 2 of Stat() tells whether there is a centre. The (0, 0) returned otherwise is no proof
    // of a missing one, so WriteSettings tests the bit itself.
    return FMl && (FMl->Stat() & 2) ? FMl->Center() : TDPoint{0, 0};
}

void TFMapListy::SetCentrMapy(const TDPoint& Value) {
    if (!FMl)
        return;
    FMl->SetCenter(Value);
    Notify(MapFrameCentre, 0);
}

TDRect TFMapListy::GetExtents() const {
    return FMl && FMl->PmXX() ? FMl->PmXX()->GetExtents() : TDRect{};
}

void TFMapListy::Tell(int64_t what, int64_t value) const {
    if (OwnHandle)
        platform::MessageBus().Send(OwnHandle, GDM_MAPFRAME, what, value);
}

void TFMapListy::Notify(int64_t what, int64_t value) const {
    if (OwnHandle)
        platform::MessageBus().Post(OwnHandle, GDM_MAPFRAME, what, value);
}

// ---- Choosing the sheet

void TFMapListy::MeritkoChange() {
    if (FRefresh)
        return;
    const int32_t scale = MapScaleOfText(CbMeritko->currentText().toStdString());
    if (FTyp == MapFrameSketch) {
        SetScale(scale); // the grid's own scale: nothing more to choose
        return;
    }
    // Changing the mask or the text can raise textChanged. With NePis set, DesignationChange
    // returns at once and does not evaluate a text that is only half adapted to the new scale.
    NePis = true;
    SetScale(scale);
    EdList->setInputMask(QString::fromStdString(DesignationMask(scale)));
    EdList->setVisible(QuarterDigits(scale) >= 0);
    // No new centre is set here; the sheet around the present one is just named again for the new
    // scale.
    ControlsFromPoint(CentrMapy());
    NePis = false;
}

// The text in EdList stays as it is and is evaluated again inside the newly chosen base sheet.
void TFMapListy::List50Change() {
    const TListSM5Rec r = ListJTSKParam(CbList50->currentData().toInt());
    ChooseBase(r.iy50, r.ix50);
    if (!NePis)
        DesignationChange();
}

// The two indices are what DesignationChange evaluates the text against, so a base sheet must be
// chosen before the text is evaluated. They are stored first because RohListu50 takes the corner
// from list.
void TFMapListy::ChooseBase(uint16_t iy50, uint16_t ix50) {
    list.iy50 = iy50;
    list.ix50 = ix50;
    const TDPoint c = RohListu50(list);
    x50 = c.X;
    y50 = c.Y;
}

void TFMapListy::DesignationChange() {
    if (NePis || !FMl)
        return;
    const TMapSheet s = EvalDesignation(EdList->text().toStdString(), list.iy50, list.ix50);
    list = s.List;
    X5000 = s.X5000;
    Y5000 = s.Y5000;
    LHX = s.LHX;
    LHY = s.LHY;
    dXl = s.dXl;
    dYl = s.dYl;
    // The scale comes from the evaluated designation, not from the scale list. One evaluation thus
    // posts two notices, the scale and then the centre.
    SetScale(s.Scale);
    SetCentrMapy(s.Center());
    LbRozmer->setText(QString::fromStdString("(" + SheetSizeText(s) + ")"));
}

void TFMapListy::ControlsFromPoint(const TDPoint& p) {
    if (FTyp != MapFrameSheet)
        return; // a sketch cell has no designation controls
    // The scale is read from the list and not from FMl, because MeritkoChange made the input mask
    // for the list's scale and the text has to fit it.
    const int32_t scale = MapScaleOfText(CbMeritko->currentText().toStdString());
    const TListKrovak1 sheet = XYToListJTSK(p);
    // The sheet's own base sheet also where the table names none.
    ChooseBase(sheet.iy50, sheet.ix50);
    const QString name = QString::fromStdString(JmenoListuSM5(sheet.iy50, sheet.ix50));
    // A name the list does not hold gives -1, which leaves no item selected, while the base sheet
    // chosen above still applies.
    CbList50->setCurrentIndex(CbList50->findText(name));
    // Two points in different base sheets can have the same designation text. Setting it again
    // would then raise no textChanged and the frame would stay on the former sheet, hence the
    // comparison.
    const QString before = EdList->text();
    EdList->setText(QString::fromStdString(DesignationText(sheet, scale)));
    if (EdList->text() == before)
        DesignationChange(); // an unchanged text raises no change of its own
}

bool TFMapListy::eventFilter(QObject* o, QEvent* e) {
    if (o == EdList && e->type() == QEvent::KeyPress) {
        const QString t = static_cast<QKeyEvent*>(e)->text();
        const TTypedAt at = TypedAt(*EdList);
        // Backspace, arrows and control keys give no printable character and go through to the
        // field. A letter outside Latin-1, such as ř, reaches the check as 0. A refused key beeps
        // and is swallowed by returning true.
        if (t.size() == 1 && t[0].isPrint() && !QuarterKeyAccepted(at.Shown, at.Pos, t[0].toLatin1())) {
            QApplication::beep();
            return true;
        }
    }
    return QWidget::eventFilter(o, e);
}

void TFMapListy::MarginChange() {
    // Each kind has margin fields of its own, so values entered for a sheet do not change those of
    // a sketch.
    const bool sketch = FTyp == MapFrameSketch;
    if (FMl)
        FMl->SetLeftTop(
            {(sketch ? EdLevyNac : EdLevyKraj)->value(), (sketch ? EdHorniNac : EdHorniKraj)->value()});
}

// ---- Description and preview

std::vector<std::string> TFMapListy::Description() const {
    return TextLines(FrDatEdit->DatEdit->Text());
}

void TFMapListy::Paint() {
    if (!FMl)
        return;
    // Margins and description are read afresh at each painting, so edits made since the last one
    // are included. The description must be loaded before Maluj draws from it.
    MarginChange();
    FMl->LoadFromStrings(Description());
    FMl->Maluj();
    xBro->ReDraw();
}

void TFMapListy::FitPreview() {
    XGdv->SetJeFit(false);
    XGdv->FITALL();
}

void TFMapListy::ZoomPlus() {
    // Halving u doubles the scale: FQScale 0.01 gives u = 1 / 0.01 / 2 = 50, and Zoom sets 1 / 50
    // = 0.02. With FRoundScale, NiceStep may adjust u first.
    double u = 1 / XGdv->FQScale / 2;
    uint8_t dec = 0;
    if (XGdv->FRoundScale)
        NiceStep(u, dec);
    Zoom(u);
}

void TFMapListy::ZoomMinus() {
    double u = 1 / XGdv->FQScale;
    uint8_t dec = 0;
    if (XGdv->FRoundScale) {
        // From FQScale 0.01, u is 100; it goes to NiceStep as 110 when the scale is rounded, and
        // is otherwise doubled to 200, which makes the scale 0.005.
        u *= 1.1;
        NiceStep(u, dec);
    } else {
        u *= 2;
    }
    Zoom(u);
}

// The frame is painted again from its command list, then shown once at the new scale.
void TFMapListy::Zoom(double u) {
    // Unlike Paint, this reads neither the margins nor the description again, so unpainted edits
    // stay out of a zoom.
    if (FMl)
        FMl->Maluj();
    XGdv->SetScale(1 / u);
}

void TFMapListy::LoadDescription(const std::string& fileName) {
    // Reading comes first: if it throws, the editor's text and FFileName keep their former values.
    const std::string text = AnsiToUtf8(platform::ReadWholeFile(fileName));
    FrDatEdit->DatEdit->SetText(text);
    FFileName = fileName;
    if (FMl)
        FMl->RamPath = platform::ExtractFilePath(fileName);
    Paint();
}

void TFMapListy::EditorStatus(unsigned changes) {
    FrDatEdit->DatEditStatusChange(changes);
    const TBufferCoord c = FrDatEdit->DatEdit->CaretXY();
    StatusPanel->setText(QString::fromStdString(platform::Format(" %0:6d:%1:3d", {c.Line, c.Char})));
    // A frame without any description cannot be confirmed.
    MnOk->setEnabled(!FrDatEdit->DatEdit->Text().empty());
}

void TFMapListy::PageChanged() {
    switch (PageControl1->currentIndex()) {
    case PageList:
        setWindowTitle("Mapový rám - parametry");
        break;
    case PageZdroj:
        FrDatEdit->DatEdit->setFocus();
        setWindowTitle("Mapový rám - zdrojový text");
        break;
    case PageNahled:
        // The frame is painted when the page is opened, so edits on the source page appear on
        // switching here. The title changes with the first mouse move, in ViewEvent.
        Paint();
        break;
    case PageNapoveda:
        MemoHelp->setFocus();
        MemoHelp->moveCursor(QTextCursor::Start);
        setWindowTitle("Mapový rám - nápověda");
        break;
    default:
        break;
    }
    // Leaving the first page ends the choice by clicks in the map. Coming back does not restore
    // it; the user has to tick the box again.
    if (PageControl1->currentIndex() != PageList)
        CbGrafika->setChecked(false);
}

// ---- View events

void TFMapListy::HandleMessage(platform::TMessage& m) {
    // Handled before the visibility test, so a sketch change counts even while the window is
    // hidden; view events do not.
    if (m.Msg == GDM_SKETCHCHANGED) {
        SketchChanged();
        return;
    }
    if (m.Msg != GDM_VIEWEVENT || !isVisible())
        return;
    // The pointer form of any_cast gives null instead of throwing when the message carries another
    // type; the second test rejects a null event.
    if (const auto* e = std::any_cast<TEventRec*>(&m.LParam); e && *e)
        ViewEvent(**e);
}

void TFMapListy::ViewEvent(const TEventRec& e) {
    // Events of the preview end in this branch, so a click on the page is never taken for a point
    // of the map. The sign of Y is turned for display: -25 is shown as 25.0.
    if (e.evBroker == xBro.get()) {
        if (PageControl1->currentIndex() != PageNahled)
            return;
        // Page millimetres: X runs down from the top edge, Y leftwards from the left edge.
        if (e.ev == GDM_MOUSEMOVE)
            setWindowTitle(
                QString::fromStdString(platform::Format("X=%0.1f, Y=%0.1f [mm]", {e.evP.X, -e.evP.Y})));
        else if (e.ev == GDM_KEYUP)
            PreviewKey(e.Key);
        return;
    }
    // The sketch grid has the first claim on a map event; one that it takes does not choose a
    // sheet as well.
    if (SketchEvent(e))
        return;
    if (CbGrafika->isChecked() && e.ev == GDM_MOUSEDOWN && FMl) {
        // The clicked point is the centre only for a moment: for a sheet, ControlsFromPoint names
        // the sheet around it, and evaluating that name moves the centre to the sheet's own.
        SetCentrMapy(e.evP);
        ControlsFromPoint(CentrMapy());
    }
}

// The main window pans every view by its arrows on the key's press already: the release only zooms.
void TFMapListy::PreviewKey(int32_t key) {
    if (key == platform::vk::Add)
        ZoomPlus();
    else if (key == platform::vk::Subtract)
        ZoomMinus();
}

// ---- Commands

void TFMapListy::OkClick() {
    // Stav must be set before hide(), because hideEvent posts it to the owner.
    Stav = 1;
    Paint();
    FitPreview();
    hide();
}

void TFMapListy::StornoClick() {
    Stav = 0;
    hide();
}

void TFMapListy::NacistRamClick() {
    // The dialog starts in the last file's folder while that file exists, otherwise in the
    // program's folder.
    const std::string dir = platform::FileExists(FFileName) ? platform::ExtractFilePath(FFileName) : AppDir();
    const auto name = ShellDialogs().OpenFileName({"Mapový ram", RamFilter, dir, FFileName, "mpr"});
    if (!name)
        return;
    PageControl1->setCurrentIndex(PageZdroj);
    try {
        // A scale of practically nothing holds while the description is loaded and painted;
        // FitPreview then sets the one to be seen.
        XGdv->SetScale(1e-8);
        LoadDescription(*name);
    } catch (const std::exception& e) {
        ShellDialogs().ShowError(e.what());
        return;
    }
    FitPreview();
}

void TFMapListy::UlozitRamClick() {
    // FFileName is left alone: saving under another name does not change which description is
    // loaded at the next showing.
    const auto name = ShellDialogs().SaveFileName(
        {"Uložit rám", RamFilter, platform::ExtractFilePath(FFileName), FFileName, "mpr"});
    if (!name)
        return;
    try {
        // LoadDescription makes the opposite conversion with AnsiToUtf8.
        WriteTextLines(*name, Description()); // in the ANSI code page
    } catch (const std::exception& e) {
        ShellDialogs().ShowError(e.what());
    }
}

// ---- Showing and hiding

void TFMapListy::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    // Spontaneous events come from the window system, as when a minimised window is restored. They
    // must not reset Stav or replace edited text by the file's.
    if (e->spontaneous())
        return;
    xBro->ClearRedrawBlocked();
    Stav = 0; // closed by other means than "OK !" counts as cancelled
    BtnVlozit->setVisible(FTyp == MapFrameSketch && wQYD);
    if (FTyp == MapFrameSketch && !Fkln)
        MakeSketch(); // shown again in the map it covered last, or the main map
    // Has to precede the loading below, since it supplies FFileName.
    ReadSettings();
    XGdv->SetScale(1e-8);
    if (!FFileName.empty() && platform::FileExists(FFileName)) {
        try {
            LoadDescription(FFileName);
        } catch (const std::exception&) {
            return; // a description that cannot be read is not loaded
        }
        FitPreview();
    }
}

void TFMapListy::hideEvent(QHideEvent* e) {
    QWidget::hideEvent(e);
    if (e->spontaneous())
        return;
    // Without an owner the window is just closed: no settings are stored and no notice is posted.
    if (!OwnHandle) {
        close();
        return;
    }
    WriteSettings();
    FreeSketch(); // no grid in the map while the window is hidden
    ForgetDrawing();
    // Notify reads OwnHandle, so the handle is cleared only afterwards. An owner has to set it
    // again before the next showing, or that one ends in the branch above.
    Notify(MapFrameHidden, Stav);
    OwnHandle = 0;
}

void TFMapListy::ReadSettings() {
    const std::string ini = IniFileName();
    if (ini.empty())
        return;
    try {
        const platform::TMemIniFile s(ini);
        FFileName = s.ReadString(Section, "FileName", "");
        EdLevyKraj->setValue(s.ReadFloat(Section, "LevyKraj", 100));
        EdHorniKraj->setValue(s.ReadFloat(Section, "HorniKraj", 50));
        FKlnName = s.ReadString(Section, "KlnName", FKlnName);
        // The sketch margins are kept in tenths of a millimetre.
        EdLevyNac->setValue(s.ReadInteger(Section, "LevyNac", 150) / 10.0);
        // The default 300 becomes 30.0 mm.
        EdHorniNac->setValue(s.ReadInteger(Section, "HorniNac", 300) / 10.0);
        const int32_t scale = MapListScale(s.ReadInteger(Section, "Scale", 1000));
        const int i = CbMeritko->findText(QString::number(scale));
        // setCurrentIndex raises a change only for a different index. When the scale is already
        // shown, the mask and the designation still have to be set, so the handler is called
        // directly.
        if (i == CbMeritko->currentIndex())
            MeritkoChange();
        else
            CbMeritko->setCurrentIndex(i);
        // The centre follows the scale because ControlsFromPoint names the sheet by the scale in
        // the list. A text that ReadStred cannot turn into a point leaves the centre alone, as
        // does a window without a frame.
        if (const auto c = ReadStred(s.ReadString(Section, "Stred", "1154875;596100")); c && FMl) {
            SetCentrMapy(*c);
            ControlsFromPoint(*c);
        }
    } catch (const std::exception&) {
        // An unreadable settings file leaves the defaults.
    }
}

// The scale is restored but never written back: the stored one stays what was read.
void TFMapListy::WriteSettings() const {
    const std::string ini = IniFileName();
    if (ini.empty())
        return;
    try {
        platform::TMemIniFile s(ini);
        s.WriteString(Section, "FileName", FFileName);
        s.WriteFloat(Section, "LevyKraj", EdLevyKraj->value());
        s.WriteFloat(Section, "HorniKraj", EdHorniKraj->value());
        // An empty name is not written, so the one stored earlier remains.
        if (!FKlnName.empty())
            s.WriteString(Section, "KlnName", FKlnName);
        // Rounded to whole tenths: 12.34 mm is stored as 123 and comes back as 12.3.
        s.WriteInteger(Section, "LevyNac", int32_t(std::lround(EdLevyNac->value() * 10)));
        s.WriteInteger(Section, "HorniNac", int32_t(std::lround(EdHorniNac->value() * 10)));
        // Without a centre the stored one is kept and not overwritten by (0, 0).
        if (FMl && (FMl->Stat() & 2))
            s.WriteString(Section, "Stred", WriteStred(FMl->Center()));
        s.UpdateFile();
    } catch (const std::exception& e) {
        // This runs while the window is being hidden, when the dialogs may not be bound; the error
        // is then dropped and hiding goes on.
        if (ShellDialogsBound())
            ShellDialogs().ShowError(e.what());
    }
}

} // namespace tarvo
