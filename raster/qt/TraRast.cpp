/*
 * Ties a raster to the map by pairs of points, each a row of FRadky with a place in the raster and
 * its target on the map. Clicks arrive in ViewEvent, which steps through the states of fStat;
 * typed values come through CellChanged and S42Left. A completed pair leads to a new key,
 * OnKlicZmenen shows it, and Mrizka refills the table from the rows. The raster gets the new key
 * only in the preview or on OK, and Klic0 keeps the one to go back to. closeEvent ends the command
 * and, after OK, prints the protocol.
 */
#include "raster/qt/TraRast.h"

#include "display/DGBroker.h"
#include "display/DgContext.h"
#include "display/GdsPm.h"
#include "foundation/DLibType.h"
#include "foundation/DLibType_Records.h" // NastavGlobFlags
#include "foundation/DSysUtil_Numbers.h" // NormAngle
#include "foundation/SIGLIB_CodePage.h"
#include "foundation/qt/QtLoops.h"
#include "platform/Format.h"
#include "platform/Path.h"
#include "raster/LumoraObj.h"
#include "raster/RastrObjA_Base.h"
#include "raster/RasterOwner.h"
#include "raster/qt/RasWinHost.h"
#include "raster/qt/UlRasKlc.h"
#include "transform/S42ToJtsk.h"
#include "workdrawing/DWorkGds_Msg.h"
#include "workdrawing/MainPomPort.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateTime>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <cmath>
#include <numbers>

namespace tarvo {

using platform::Format;
using platform::MessageBus;

namespace {

constexpr const char* GeoStorage = "Vezir";
constexpr uint16_t CmdRasTransf = 34;
constexpr uint16_t SnapNone = 0, SnapVertex = 2;
constexpr uint16_t FlagInput = 0x8;
// Inclusive limits for the two S-42 fields, tested by S42Left before it converts anything.
const double MinS42Y = 3293000, MaxS42Y = 4402000, MinS42X = 5300000, MaxS42X = 5770000;

bool English() {
    return Disp().ShellSettings.English;
}

void Paint(QLineEdit* e, bool red) {
    QPalette p = e->palette();
    // The normal colour is taken from the application's palette, so no earlier colour of the field
    // has to be remembered.
    p.setColor(QPalette::Base, red ? QColor(Qt::red) : QApplication::palette().color(QPalette::Base));
    e->setPalette(p);
}

// Ends the command only while it is still the current one, so that a different command started
// meanwhile is left running.
void EndCommand() {
    if (MainPomPort().Cmd == CmdRasTransf)
        PostMain(GDM_ENDCMD, 1, CmdRasTransf);
}

} // namespace

// Holds the one open window, or null. ShowTraRast fills it and the destructor empties it, after
// which the window can be opened again.
TFTraRast*& TheTraRast() {
    static TFTraRast* window = nullptr;
    return window;
}

void ShowTraRast(IRasterOwner* Ras) {
    if (!Ras || !Ras->Ras() || TheTraRast())
        return;
    auto* w = new TFTraRast;
    TheTraRast() = w;
    // The raster must be set before show, because showEvent takes the starting key and the click
    // conversion from it.
    w->SetGdsRas(Ras);
    w->show();
}

TFTraRast::TFTraRast(QWidget* Parent) : TRasToolWindow(GeoStorage, Parent) {
    setWindowTitle(QString::fromUtf8("Připojení rastru"));
    const bool en = English();
    KecNedef = en ? "Undefined" : "Nedefinováno";
    KecZdroj = en ? "Source point (raster)" : "Zdrojový bod (rastr)";
    KecCil = en ? "Target point" : "Cílový bod";
    KecOpravZdroj = en ? "Source point  - correction" : "Zdrojový bod  - oprava";

    LabelTransf = new QLabel(en ? "Transformation" : "Transformace", this);
    cbxTransf = new QComboBox(this);
    cbxTransf->addItems({en ? "Helmert" : QString::fromUtf8("Podobnostní"), en ? "Afine" : QString::fromUtf8("Afinní")});
    Button1 = new QPushButton(en ? "Delete point" : QString::fromUtf8("Vyluč bod"), this);
    BtnNahled = new QPushButton(en ? "Preview transform." : QString::fromUtf8("Náhled transformace"), this);
    BtnPokr = new QPushButton(en ? "Back to transform." : QString::fromUtf8("Pokračuj v trasformaci"), this);
    BtnPokr->hide();
    Label1 = new QLabel(QString::fromUtf8("Klič není spočten"), this);
    CBxS42 = new QCheckBox("S42", this);
    CBxS42->setToolTip(QString::fromUtf8("Umožní zadat X,Y ve 3 pásu pro uzemí ČR "));
    LabelY = new QLabel("Y.s42=", this);
    LabelX = new QLabel("X.s42=", this);
    Yed = new QLineEdit(this);
    Xed = new QLineEdit(this);
    btnOK = new QPushButton("OK", this);
    BtnStorno = new QPushButton("Storno", this);
    VyslPanel = new QFrame(this);
    VyslPanel->setFrameShape(QFrame::StyledPanel);
    auto* results = new QVBoxLayout(VyslPanel);
    for (QLabel*& l : Vysl) {
        l = new QLabel(VyslPanel);
        l->setFont(QFont("Monospace"));
        results->addWidget(l);
    }
    StatPan = new QLabel(this);
    StatPan->setFrameShape(QFrame::StyledPanel);
    Lst1 = new QTableWidget(this);
    Lst1->setColumnCount(9);
    Lst1->setHorizontalHeaderLabels({"N", "", "Y rastr", "X rastr", QString::fromUtf8("Číslo bodu"), "Y mapa", "X mapa",
                                     "Vy", "Vx"});
    Lst1->verticalHeader()->hide();
    Lst1->setSelectionBehavior(QAbstractItemView::SelectRows);
    Lst1->setSelectionMode(QAbstractItemView::SingleSelection);
    Lst1->setContextMenuPolicy(Qt::CustomContextMenu);
    PopupMenu = new QMenu(this);
    pmZrusit = PopupMenu->addAction(en ? "Delete point" : QString::fromUtf8("Vyloučit bod"));
    pmOpravbod = PopupMenu->addAction(en ? "Correct point" : QString::fromUtf8("Opravit bod"));

    auto* top = new QHBoxLayout;
    top->addWidget(LabelTransf);
    top->addWidget(cbxTransf);
    top->addWidget(Button1);
    top->addWidget(BtnNahled);
    top->addWidget(BtnPokr);
    top->addStretch();
    auto* s42 = new QHBoxLayout;
    s42->addWidget(CBxS42);
    s42->addWidget(LabelY);
    s42->addWidget(Yed);
    s42->addWidget(LabelX);
    s42->addWidget(Xed);
    s42->addWidget(Label1);
    s42->addStretch();
    s42->addWidget(btnOK);
    s42->addWidget(BtnStorno);
    auto* all = new QVBoxLayout(this);
    all->addLayout(top);
    all->addWidget(Lst1, 1);
    all->addLayout(s42);
    all->addWidget(VyslPanel);
    all->addWidget(StatPan);

    // Without a conversion S-42 cannot be entered.
    CBxS42->setEnabled(static_cast<bool>(S42ToJtskHook()));
    // The S-42 fields start disabled and follow the check box from then on.
    for (QWidget* w : {static_cast<QWidget*>(LabelY), static_cast<QWidget*>(LabelX), static_cast<QWidget*>(Yed),
                       static_cast<QWidget*>(Xed)})
        w->setEnabled(false);
    Yed->installEventFilter(this);
    Xed->installEventFilter(this);
    btnOK->setEnabled(false);
    BtnNahled->setEnabled(false);
    VyslPanel->hide();

    // The question and the saving are held as function members and called from UlozKlicMsg, which
    // skips either one when it is empty.
    Dotaz = [this] { return ExecQuestion(this, "Dotaz", QString::fromUtf8("Uložit klíč ?")); };
    // GetSaveData is called through a lambda, so the rows are read when the key is saved, not when
    // the window is built.
    UlozKlic = [this] {
        return ShowUlRasKlic(Frrr, this, [this] { return FRadky->GetSaveData(); }, Klic0, Pozn, jmkl, Dst0);
    };

    connect(cbxTransf, &QComboBox::currentIndexChanged, this, [this](int i) { TypeChanged(i); });
    connect(Button1, &QPushButton::clicked, this, [this] { VylucBod(); });
    connect(pmZrusit, &QAction::triggered, this, [this] { VylucBod(); });
    connect(pmOpravbod, &QAction::triggered, this, [this] { OpravBod(); });
    connect(Lst1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu->popup(Lst1->viewport()->mapToGlobal(at)); });
    connect(Lst1, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) { CellChanged(item); });
    connect(Lst1, &QTableWidget::cellDoubleClicked, this, [this](int r, int c) { ShowRowPoint(r, c); });
    connect(BtnNahled, &QPushButton::clicked, this, [this] { Nahled(); });
    connect(BtnPokr, &QPushButton::clicked, this, [this] { Pokracuj(); });
    connect(btnOK, &QPushButton::clicked, this, [this] { Ok(); });
    connect(BtnStorno, &QPushButton::clicked, this, [this] { Storno(); });
    connect(CBxS42, &QCheckBox::toggled, this, [this](bool on) {
        for (QWidget* w : {static_cast<QWidget*>(LabelY), static_cast<QWidget*>(LabelX), static_cast<QWidget*>(Yed),
                           static_cast<QWidget*>(Xed)})
            w->setEnabled(on);
    });
    connect(Yed, &QLineEdit::editingFinished, this, [this] { S42Left(); });
    connect(Xed, &QLineEdit::editingFinished, this, [this] { S42Left(); });

    // The search settings are remembered before Clear, whose SetStat changes the snapping.
    // closeEvent puts them back, the search type without its lowest bit.
    OHledPar = Disp().HledGlob.HledPar;
    OHledTyp_ = static_cast<uint16_t>(LibTypeCtx().HledTypAkt & ~0x1u);
    FRadky = std::make_unique<TListDatKliceR>();
    // The callback is set before Clear, since Clear already asks for a key computation.
    FRadky->KlicZmenen = [this](TListDatKliceR& l) { OnKlicZmenen(l); };
    Clear();
}

TFTraRast::~TFTraRast() {
    FRadky.reset(); // removes the marks
    if (TheTraRast() == this)
        TheTraRast() = nullptr;
}

// Goes through the raster's present transformation, so during a preview the result follows the
// previewed key. Without a raster the point is returned unchanged.
TDPoint TFTraRast::RasToWorld(const TDPoint& p) const {
    const TBaseBitmap* r = Ras();
    return r ? TransformDP(r->ToWorld(), p) : p;
}

void TFTraRast::showEvent(QShowEvent* Event) {
    QWidget::showEvent(Event);
    TBaseBitmap* ras = Ras();
    // The preparation runs once, at the first show that has a raster; hiding and showing the
    // window again must not replace Klic0 with a key set meanwhile.
    if (FShown || !ras)
        return;
    FShown = true;
    // A shifted raster is reset first, so that Klic0, Dst0 and ToRasT below are taken from the
    // reset position and not from the shifted one.
    if (ras->JePosun()) {
        Frrr->ResetPosRot();
        if (RasWinHost().EnableResetTransf)
            RasWinHost().EnableResetTransf(false);
        PostMain(GDM_REDRAWALL);
        if (RasWinHost().TestTbmLocalPos)
            RasWinHost().TestTbmLocalPos();
    }
    Klic0 = ras->OrigTR();
    Dst0 = ras->DscTr();
    ToRasT = InvertTransf2(ras->ToWorld());
    FRadky->jesid = dynamic_cast<TLumoraObj*>(ras) != nullptr;
    setWindowTitle(QText((English() ? "Tranformation " : "Tranformace rastru ") +
                     platform::ExtractFileName(ras->GetFileName())));
}

// fStat says what the next click means: 0 starts a new row, 1 gives the source point, 2 the
// target, and 16 corrects the source of row EditRadek. Only the target state snaps to vertices.
// Setting the same state again does nothing, so the current cell and the snapping are left alone.
void TFTraRast::SetStat(uint16_t Value) {
    if (Value == fStat)
        return;
    fStat = Value;
    const bool target = Value == 2;
    StatPan->setText(QText(target ? KecCil : Value == 16 ? KecOpravZdroj : KecZdroj));
    if (target && FRadky->ActIndex >= 0)
        Lst1->setCurrentCell(FRadky->ActIndex, 4);
    MainPomPort().SetSnap(target ? SnapVertex : SnapNone);
    NastavGlobFlags(target ? 0 : FlagInput);
}

void TFTraRast::Clear() {
    FRadky->ClearRadky();
    FRadky->PocitejKlic(); // no key: the results go
    Mrizka();
    SetStat(1);
}

// Rewrites the whole table from the rows, which are the only valid data; anything typed that was
// not accepted disappears here. FFilling makes CellChanged ignore the itemChanged signals that
// this writing emits.
void TFTraRast::Mrizka() {
    FFilling = true;
    TListDatKliceR& l = *FRadky;
    Lst1->setRowCount(l.Count());
    auto cell = [this](int row, int col, const QString& text, bool editable) {
        QTableWidgetItem* item = Lst1->item(row, col);
        if (!item) {
            item = new QTableWidgetItem;
            Lst1->setItem(row, col, item);
        }
        item->setText(text);
        Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        if (editable)
            f |= Qt::ItemIsEditable;
        // The flags are replaced as a whole on each pass, so the check cell has to get its
        // checkable flag again below.
        item->setFlags(f);
        return item;
    };
    for (int32_t i = 0; i < l.Count(); ++i) {
        const TRadekDatKliceR& r = *l.Radek(i);
        const TBodDatKliceR& z = r.ZC;
        const bool src = r.stav & 1, dst = r.stav & 2;
        // Map coordinates and residuals use DesN decimals, raster coordinates a fixed two.
        auto map = [&](double v) { return QText(Format("%0.*f", {DesN, v})); };
        cell(i, 0, QString::number(i + 1), false);
        QTableWidgetItem* check = cell(i, 1, {}, false);
        check->setFlags(check->flags() | Qt::ItemIsUserCheckable);
        check->setCheckState(r.akt() ? Qt::Checked : Qt::Unchecked);
        // A coordinate is shown only when its bit is set in stav, 1 for the source and 2 for the
        // target; a row waiting for its target has those cells blank. Residuals appear only in
        // active rows.
        cell(i, 2, src ? QText(Format("%0.2f", {z.BZ.Y})) : QString(), false);
        cell(i, 3, src ? QText(Format("%0.2f", {z.BZ.X})) : QString(), false);
        cell(i, 4, QText(AnsiToUtf8(z.cb2.Str())), true);
        cell(i, 5, dst ? map(z.BC.Y) : QString(), true);
        cell(i, 6, dst ? map(z.BC.X) : QString(), true);
        cell(i, 7, r.akt() ? map(z.Odch.Y) : QString(), false);
        cell(i, 8, r.akt() ? map(z.Odch.X) : QString(), false);
    }
    FFilling = false;
}

void TFTraRast::OwnMessage(platform::TMessage& m) {
    if (m.Msg == GDM_ULOZKLIC)
        UlozKlicMsg();
}

void TFTraRast::ViewEvent(const TEventRec& e) {
    // The visible "continue" button is the mark of a running preview. The raster then lies under
    // another key than the one ToRasT was made from, so clicks are ignored.
    if (BtnPokr->isVisible() || !Ras())
        return;
    if (e.ev != GDM_MOUSEDOWN || !e.evShift.Contains(platform::ssLeft))
        return;
    TListDatKliceR& l = *FRadky;
    TGDSpom* spom = Disp().SpomGlob;
    if (fStat == 0) {
        l.AddRadek();
        // Set directly and not through SetStat, because states 0 and 1 share the same prompt,
        // snapping and flags. The same click then goes on to give the source point.
        fStat = 1;
        Mrizka();
        Lst1->selectRow(l.Count() - 1);
    }
    TRadekDatKliceR* r = l.ActRad;
    switch (fStat) {
    case 1:
        if (!r)
            return;
        // The source is stored in raster coordinates, so it does not depend on the key being
        // worked out.
        r->ZC.BZ = TransformDP(ToRasT, e.evP);
        SetRadStav(1);
        if (spom && !r->k1)
            r->k1 = spom->AddPunkt(e.evP, 5, 6.0, 0, 4, 2, 0, 0);
        Mrizka();
        SetStat(2);
        break;
    case 2: {
        if (!r)
            return;
        TBlizkeGds* found = Disp().BlizkeGlob.get();
        // The number stays at the "undefined" text unless objects were found near the click.
        std::string number = KecNedef;
        if (found && found->nBlizObj > 0) {
            TSelObjVert_2 vert{};
            number = found->GetCisloBodu(&e, vert, spom);
        }
        r->ZC.BC = e.evP_id;
        r->ZC.cb2.Assign(Utf8ToAnsi(number));
        LineToTarget(*r, true);
        SetRadStav(2);
        Mrizka();
        SetStat(0);
        break;
    }
    case 16: {
        // The row being corrected need not be the active one, so it is made active first;
        // SetRadStav below works on ActRad.
        r = l.Radek(EditRadek);
        if (!r)
            return;
        l.ActRad = r;
        l.ActIndex = EditRadek;
        r->ZC.BZ = TransformDP(ToRasT, e.evP);
        SetRadStav(1);
        if (r->k1)
            r->k1->CentrToXY(e.evP);
        // Only an existing line is moved. A row that has no target yet has no line and gets none
        // here.
        LineToTarget(*r, false);
        Mrizka();
        SetStat(0);
        break;
    }
    default:
        break;
    }
}

// Vertex 0 of the line is the source, brought to the map through RasToWorld. An existing line is
// changed in place; a new one is made only when Create is set, which the callers do when the
// target has just been given.
void TFTraRast::LineToTarget(TRadekDatKliceR& r, bool Create) {
    const TDPoint from = RasToWorld(r.ZC.BZ);
    if (r.k2) {
        r.k2->Change2Vert(0, from, r.ZC.BC);
    } else if (Create) {
        if (TGDSpom* spom = Disp().SpomGlob)
            r.k2 = spom->AddStraightL(from, r.ZC.BC, 4, 0, 1, 3, 0, 13, 0, 6.0, 0, 12);
    }
}

// Adds bits to the active row and acts on the result. A row with the source has stav 1; adding 2
// for the target makes 3, a complete pair. An active complete row has its key computed again, an
// inactive one is switched on, and an incomplete one is kept out of the key.
void TFTraRast::SetRadStav(uint8_t Bits) {
    TRadekDatKliceR* r = FRadky->ActRad;
    if (!r)
        return;
    r->stav |= Bits;
    if ((r->stav & 3) == 3) {
        if (r->akt())
            FRadky->PocitejKlic();
        else
            r->Setakt(true);
        Mrizka();
    } else {
        r->Setakt(false);
    }
}

// Writes one equation of the key; the constant comes first, then the factors of x and y. A
// constant of 0 with factors 0 and 1 in the Y row would mean Y equals y. The apostrophe differs by
// use: a double one in the window, a single one in the protocol.
std::string TFTraRast::KeyLine(bool Y, char Apostrophe) const {
    const T2DTransf& k = FRadky->klic;
    const std::string pattern = std::string(Y ? "Y" : "X") + " = %12.3f + x" + Apostrophe + " * %0.8f + y" +
                                Apostrophe + " * %0.8f";
    return Y ? Format(pattern, {k.A20, k.A21, k.A22}) : Format(pattern, {k.A10, k.A11, k.A12});
}

std::string TFTraRast::AnalLine() const {
    double px = 0, py = 0, qx = 0, qy = 0, rot = 0;
    AnalTransf(FRadky->klic, px, py, qx, qy, rot);
    // The rotation is normalised first and then multiplied by GonyZRad, so it is printed in gons.
    return Format("qx=%0.8f qy=%0.8f  fi=%0.4fg", {qx, qy, NormAngle(rot) * GonyZRad});
}

// The key is usable only when err.ier is 0. Otherwise the result panel is hidden, so its old texts
// may stay, and OK and the preview are disabled. The preview button also stays disabled while a
// preview is running.
void TFTraRast::OnKlicZmenen(TListDatKliceR& List) {
    const bool ok = List.err.ier == 0;
    VyslPanel->setVisible(ok);
    btnOK->setEnabled(ok);
    BtnNahled->setEnabled(ok && !BtnPokr->isVisible());
    Label1->setVisible(!ok);
    if (!ok)
        return;
    Vysl[0]->setText(QText(KeyLine(true, '"')));
    Vysl[1]->setText(QText(KeyLine(false, '"')));
    Vysl[2]->setText(QText(AnalLine()));
    Vysl[3]->setText(QText(Format("M0=%0.3f", {List.err.m0})));
}

void TFTraRast::CellChanged(QTableWidgetItem* Item) {
    if (FFilling || !Item)
        return;
    const int row = Item->row(), col = Item->column();
    TRadekDatKliceR* r = FRadky->Radek(row);
    if (!r)
        return;
    switch (col) {
    case 1:
        // Only a complete row is switched; its residual starts from zero.
        if ((r->stav & 3) == 3) {
            r->ZC.Odch = {0, 0};
            r->Setakt(Item->checkState() == Qt::Checked);
        }
        break;
    case 4:
        r->ZC.cb2.Assign(Utf8ToAnsi(Item->text().left(12).toStdString()));
        break;
    case 5:
    case 6: {
        double v = 0;
        // Text longer than 12 characters or not a number leaves the row unchanged, and the closing
        // Mrizka shows the old value again.
        if (Item->text().size() > 12 || !FieldNumber(Item->text(), v))
            break;
        (col == 5 ? r->ZC.BC.Y : r->ZC.BC.X) = v;
        // The typed X completes a target that the window is waiting for, so Y has to be typed
        // first; Y alone is only stored. In any other case the line is moved and a complete active
        // row has its key computed again.
        if (col == 6 && fStat == 2 && r == FRadky->ActRad) {
            LineToTarget(*r, true);
            SetRadStav(2);
            SetStat(0);
        } else {
            LineToTarget(*r, false);
            if ((r->stav & 3) == 3 && r->akt())
                FRadky->PocitejKlic();
        }
        if (col == 6 && Yed->isEnabled())
            Yed->setFocus();
        break;
    }
    default:
        break;
    }
    // Runs for rejected input too, so a tick on an incomplete row disappears again.
    Mrizka();
}

void TFTraRast::VylucBod() {
    const int row = Lst1->currentRow();
    TListDatKliceR& l = *FRadky;
    if (row < 0 || row >= l.Count())
        return;
    // Removing the last remaining row starts over through Clear, which also drops the results and
    // waits for a source point.
    if (l.Count() == 1) {
        Clear();
        return;
    }
    l.DelRadek(row);
    Mrizka();
    SetStat(0);
}

void TFTraRast::OpravBod() {
    EditRadek = Lst1->currentRow();
    if (EditRadek >= 0 && FRadky->Radek(EditRadek))
        SetStat(16);
}

void TFTraRast::TypeChanged(int Index) {
    // The box counts from 0 and the types from 1, so the first entry gives type 1 and the second
    // type 2.
    FRadky->SetTypTransf(Index + 1);
    Mrizka();
    // During a preview the type can still be changed, and the raster is then shown at once with
    // the new key if there is one.
    if (BtnPokr->isVisible() && Frrr && FRadky->err.ier == 0) {
        Frrr->SetTrKlicR(FRadky->klic);
        PostMain(GDM_REDRAWALL);
    }
}

// The table is disabled for the preview, so the rows cannot be edited while the raster lies under
// the trial key. Pokracuj undoes each of these steps and gives the raster Klic0 again.
void TFTraRast::Nahled() {
    if (!Frrr)
        return;
    BtnNahled->setEnabled(false);
    Frrr->SetTrKlicR(FRadky->klic);
    BtnPokr->show();
    Lst1->setEnabled(false);
    PostMain(GDM_REDRAWALL);
}

void TFTraRast::VratKlic0() {
    if (Frrr)
        Frrr->SetTrKlicR(Klic0);
}

void TFTraRast::Pokracuj() {
    BtnNahled->setEnabled(FRadky->err.ier == 0);
    BtnPokr->hide();
    Lst1->setEnabled(true);
    VratKlic0();
    PostMain(GDM_REDRAWALL);
}

void TFTraRast::Ok() {
    TBaseBitmap* ras = Ras();
    if (!ras || FRadky->err.ier != 0)
        return;
    // Disabled at once, so a second press cannot post the save message again.
    btnOK->setEnabled(false);
    Frrr->SetTrKlicR(FRadky->klic);
    ras->HDRModified = true;
    if (RasWinHost().EnableResetTransf)
        RasWinHost().EnableResetTransf(true);
    PostMain(GDM_REDRAWALL);
    // The save question is not asked here but started by a message that returns through
    // OwnMessage.
    MessageBus().Post(Receiver(), GDM_ULOZKLIC);
}

void TFTraRast::UlozKlicMsg() {
    if (Frrr && Dotaz && Dotaz() && UlozKlic)
        IDUloz = UlozKlic();
    // Set whether or not the key was saved to storage: the raster already has the new key from Ok,
    // so closeEvent must not bring back the old one.
    FUloz = true;
    close();
}

void TFTraRast::Storno() {
    VratKlic0();
    close();
}

// Both fields must be in range before anything is converted. With Y = 3500000 and X still 0, X
// turns red because it is below 5300000, and the row stays as it was.
void TFTraRast::S42Left() {
    if (!CBxS42->isChecked() || !S42ToJtskHook())
        return;
    double y = 0, x = 0;
    const bool yOk = FieldNumber(Yed->text(), y) && y >= MinS42Y && y <= MaxS42Y;
    const bool xOk = FieldNumber(Xed->text(), x) && x >= MinS42X && x <= MaxS42X;
    Paint(Yed, !yOk);
    Paint(Xed, !xOk);
    TRadekDatKliceR* r = FRadky->ActRad;
    if (!yOk || !xOk || !r)
        return;
    S42ToJtskHook()(y, x, r->ZC.BC.X, r->ZC.BC.Y);
    // Zero lies outside both ranges, so leaving a field again without typing cannot convert the
    // same point twice.
    Yed->setText("0");
    Xed->setText("0");
    // A line is created only if the target was awaited; otherwise an existing target is being
    // replaced and its line just moves.
    LineToTarget(*r, fStat == 2);
    if (fStat == 2) {
        SetRadStav(2);
        SetStat(0);
    } else if ((r->stav & 3) == 3 && r->akt()) {
        FRadky->PocitejKlic();
    }
    Mrizka();
}

void TFTraRast::ShowRowPoint(int Row, int Col) {
    const TRadekDatKliceR* r = FRadky->Radek(Row);
    if (!r || !RasWinHost().ShowPoint)
        return;
    // Columns 0 to 3 stand for the source and the rest for the target. A point not yet given shows
    // nothing, and the source is converted from raster to map coordinates first.
    if (Col >= 4 && (r->stav & 2))
        RasWinHost().ShowPoint(r->ZC.BC);
    else if (Col <= 3 && (r->stav & 1))
        RasWinHost().ShowPoint(RasToWorld(r->ZC.BZ));
}

bool TFTraRast::eventFilter(QObject* Object, QEvent* Event) {
    if (Event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(Event)->key();
        // Enter moves between the two fields and is consumed here, so it does not reach the field
        // or a default button. S42Left then runs from the loss of focus.
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && (Object == Yed || Object == Xed)) {
            (Object == Yed ? Xed : Yed)->setFocus();
            return true;
        }
    }
    return QWidget::eventFilter(Object, Event);
}

std::string TFTraRast::TypText() const {
    const bool en = English();
    return FRadky->TypTransf() == tr_afin ? (en ? "Afine" : "Afinní") : (en ? "Helmert" : "Podobnostní");
}

// Prints only active rows and numbers them consecutively, so N may differ from the table: with
// rows 1 and 3 active, row 3 is printed as 2. The line about saving appears only when IDUloz is 0
// or more.
void TFTraRast::TiskProtokolu() {
    TMainPomPort& pom = MainPomPort();
    const bool en = English();
    auto prn = [&pom](const std::string& s) { pom.AddPrn(1, s); };
    prn(TypText() + (en ? " transformation " : " transformace rastru ") + (Frrr ? Frrr->SourceName() : ""));
    if (IDUloz >= 0) {
        const std::string now = QDateTime::currentDateTime().toString("d.M.yyyy h:mm:ss").toStdString();
        prn(Format("Uloženo: Název=%s ID=%d %s", {jmkl, IDUloz, now}));
        if (!Pozn.empty())
            prn("Poznámka: " + Pozn);
    }
    prn(std::string(" N      y'       x'   ") + (en ? "Point number" : "Číslo bodu  ") +
        "    Y          X            Vy       Vx");
    // 74 is the width of a point row: the fields 2, 9, 9, 12, 10, 11, 8 and 8 make 69, and five
    // spaces are added.
    const std::string rule(74, '-');
    prn(rule);
    int32_t n = 0;
    for (int32_t i = 0; i < FRadky->Count(); ++i) {
        const TRadekDatKliceR& r = *FRadky->Radek(i);
        if (!r.akt())
            continue;
        const TBodDatKliceR& z = r.ZC;
        prn(Format("%2d%9.2f%9.2f %12s %10.2f %11.2f %8.2f %8.2f",
                   {++n, z.BZ.Y, z.BZ.X, AnsiToUtf8(z.cb2.Str()), z.BC.Y, z.BC.X, z.Odch.Y, z.Odch.X}));
    }
    prn(rule);
    prn(KeyLine(true, '\''));
    prn(KeyLine(false, '\''));
    prn(AnalLine());
    if (FRadky->err.stat != 0)
        prn(Format("M0=%0.3fm", {FRadky->err.m0}));
}

// The placement and the search settings are put back on every close. FUloz then tells the two
// endings apart: after OK the new key stays and the protocol is printed before the command ends.
void TFTraRast::closeEvent(QCloseEvent* Event) {
    SavePlacement();
    LibTypeCtx().HledTypAkt = OHledTyp_;
    MessageBus().Send(MessageBus().MainWindow(), GDM_SETSNAP, OHledPar);
    if (FUloz) {
        TiskProtokolu();
        EndCommand();
        PostMain(GDM_REDRAWALL);
    } else {
        // Covers closing the window during a preview without "Storno", which would otherwise leave
        // the trial key in the raster. While the application is shutting down the raster is not
        // touched.
        if (BtnPokr->isVisible() && !QCoreApplication::closingDown())
            VratKlic0();
        EndCommand();
    }
    QWidget::closeEvent(Event);
}

} // namespace tarvo
