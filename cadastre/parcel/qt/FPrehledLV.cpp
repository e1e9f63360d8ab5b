/*
 * Runs the ownership-sheet window on top of FModel, which holds the loaded sheets and the current
 * territory and sheet. A choice runs down one chain, FillKu, ComboKUChange, ComboLVChange,
 * FillGrid, where each step brings the model in line with its box and then refills the widgets
 * below from the model. Grid clicks show parcels in the drawing; in the other direction, mouse
 * events from the message bus move the window to the parcel clicked there. Changes to the sheet or
 * fill ask for a redraw while filling is switched on.
 */
#include "cadastre/parcel/qt/FPrehledLV.h"
#include "appearance/pickers/Jxbutt.h"

#include "display/DGBroker.h"        // GDM_SELCLEARED, TEventRec
#include "display/DGBroker_Blizke.h" // TBlizkeGds
#include "display/DgContext.h"
#include "display/DgData.h"
#include "foundation/DSysUtil_Files.h" // IniFileName
#include "foundation/DSysUtil_Palette.h"
#include "platform/Canvas.h" // TBrushStyle
#include "platform/IniFile.h"
#include "shell/ShellContext.h" // CmdLst
#include "shell/ShellDialogs.h"
#include "shell/ShellMessages.h" // GDM_SELECTIONDONE
#include "shell/UActLst.h"
#include "store/DWorkObj_Repos.h" // MapColor
#include "workdrawing/DWorkGds.h"
#include "workdrawing/DWorkGds_Msg.h" // GDM_REDRAWALL, GDM_VIEWEVENT

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace tarvo {

namespace {

// The stored fill index, a brush style 0 to 7; any other value (8 in older settings) draws solid, as the
// map draws it.
int32_t StoredFill(int32_t stored) {
    return stored >= 0 && stored <= 7 ? stored : platform::bsSolid;
}

constexpr const char* Section = "PrehledLV\\";

QString Q(const std::string& s) {
    return QString::fromStdString(s);
}

} // namespace

TFPrehledLV::TFPrehledLV() {
    setObjectName("FPrehledLV");
    setWindowTitle(QString::fromUtf8("Přehled LV"));
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    ComboKU = new QComboBox(this);
    ComboKU->setObjectName("ComboKU");
    ComboLV = new QComboBox(this);
    ComboLV->setObjectName("ComboLV");
    top->addWidget(ComboKU, 2);
    top->addWidget(ComboLV, 1);
    layout->addLayout(top);
    ListBoxLv = new QListWidget(this);
    ListBoxLv->setObjectName("ListBoxLv");
    layout->addWidget(ListBoxLv, 1);
    Lst1 = new QTableWidget(0, 5, this);
    Lst1->setObjectName("Lst1");
    QStringList header;
    for (const char* h : TPrehledLV::Header)
        header << QString::fromUtf8(h);
    Lst1->setHorizontalHeaderLabels(header);
    Lst1->verticalHeader()->hide();
    Lst1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Lst1->setSelectionBehavior(QAbstractItemView::SelectRows);
    Lst1->setSelectionMode(QAbstractItemView::SingleSelection);
    layout->addWidget(Lst1, 3);

    PanDole = new QWidget(this);
    PanDole->setObjectName("PanDole");
    auto* bar = new QHBoxLayout(PanDole);
    bar->setContentsMargins(0, 0, 0, 0);
    CbxZobraz = new QCheckBox(QString::fromUtf8("&Zobrazuj ve výkrese"), PanDole);
    CbxZobraz->setObjectName("CbxZobraz");
    CbxZobraz->setChecked(true);
    CbxNajedBox = new QCheckBox(QString::fromUtf8("&Nájezd z výkresu"), PanDole);
    CbxNajedBox->setObjectName("CbxNajed");
    CbxNajedBox->setChecked(true);
    Button1 = new QPushButton("Vyber", PanDole);
    Button1->setObjectName("Button1");
    Button2 = new QPushButton(QString::fromUtf8("Vše"), PanDole);
    Button2->setObjectName("Button2");
    SpUnSel = new QToolButton(PanDole);
    SpUnSel->setObjectName("SpUnSel");
    SpUnSel->setText("X");
    LabSel = new QLabel("(0)", PanDole);
    LabSel->setObjectName("LabSel");
    CbxVyplnBox = new QCheckBox(QString::fromUtf8("&Vyplňuj"), PanDole);
    CbxVyplnBox->setObjectName("CbxVypln");
    FillBtn = new TFillButton(PanDole);
    FillBtn->setObjectName("FillBtnSel");
    FillBtn->setFixedSize(22, 22);
    // Only until SetOwn knows the drawing and can offer its own colours.
    FillBtn->SetColPtr(&PaletteCtx().MapColors);
    for (QWidget* w : std::initializer_list<QWidget*>{CbxZobraz, CbxNajedBox, Button1, Button2, SpUnSel,
                                                      LabSel, CbxVyplnBox, FillBtn})
        bar->addWidget(w);
    layout->addWidget(PanDole);
    resize(520, 560);

    // Runs before OnChange is assigned, so restoring the stored fill cannot ask for a redraw.
    if (const std::string ini = IniFileName(); !ini.empty()) {
        const platform::TMemIniFile f(ini);
        FillBtn->SetFillIndex(StoredFill(f.ReadInteger(Section, "FillIndex", platform::bsSolid)));
        // Clamped before narrowing to a byte: a stored 300 becomes 255, where the bare cast would
        // turn it into 44.
        FillBtn->SetColorIndex(uint8_t(std::clamp(f.ReadInteger(Section, "FillColor", 4), 0, 255)));
    }
    // Both are replaceable, and may be empty: their callers test them first.
    Message = [](const std::string& text) { ShellDialogs().ShowMessage(text); };
    Beep = [] { QApplication::beep(); };

    // The activated signal comes only from a choice by the user, so setting the index from code
    // does not lead back into these handlers.
    connect(ComboKU, &QComboBox::activated, this, [this] { ComboKUChange(); });
    connect(ComboLV, &QComboBox::activated, this, [this] { ComboLVChange(); });
    connect(Lst1, &QTableWidget::cellClicked, this, [this](int row) {
        if (CbxZobraz->isChecked())
            ShowRow(row);
    });
    // A double click shows the parcel even with the box "Zobrazuj ve výkrese" unchecked.
    connect(Lst1, &QTableWidget::cellDoubleClicked, this, [this](int row) { ShowRow(row); });
    connect(Button2, &QPushButton::clicked, this, [this] { FModel.ShowAll(); });
    connect(Button1, &QPushButton::clicked, this, [this] {
        FModel.SelectSheet();
        RefreshSelCount();
    });
    // Goes through the command table, as the user's own command does, and does not touch the count
    // itself; the count is renewed when OnMessage receives GDM_SELCLEARED.
    connect(SpUnSel, &QToolButton::clicked, this, [] {
        if (TFCmdLst* table = CmdLstPtr())
            table->StartFn(CmdNo(TCmd::fnUserUnSel));
    });
    connect(CbxVyplnBox, &QCheckBox::toggled, this, [this] { Redraw(); });
    FillBtn->OnChange = [this] {
        if (CbxVyplnBox->isChecked())
            Redraw();
    };
    FReceiver = platform::MessageBus().Register([this](platform::TMessage& m) { OnMessage(m); });
    RefreshSelCount();
}

// The registered function holds this window, so it has to leave the bus before the window is gone.
TFPrehledLV::~TFPrehledLV() {
    platform::MessageBus().Unregister(FReceiver);
}

void TFPrehledLV::SetGDS(TGdsPoly* drawing) {
    SetOwn(drawing);
}

// The model is loaded first, because everything after it reads the new state. The error is shown
// only when the lists already match the new source, so the window does not stand behind the
// message with the old drawing's data.
void TFPrehledLV::SetOwn(TGDSource* own) {
    const std::string error = FModel.SetOwn(own);
    // The fill is drawn in the drawing's colours.
    const auto* drawing = dynamic_cast<TGdsPoly*>(own);
    // A source that is no TGdsPoly, a null one, or a drawing without a repository falls back to
    // the general palette.
    FillBtn->SetColPtr(drawing && drawing->Repos() ? &drawing->Repos()->MapColor() : &PaletteCtx().MapColors);
    for (QWidget* w : std::initializer_list<QWidget*>{CbxVyplnBox, FillBtn})
        w->setVisible(FModel.JeQYO());
    // Without this a box checked for the previous drawing would stay on while hidden, and the user
    // could not switch the filling off.
    if (!FModel.JeQYO())
        CbxVyplnBox->setChecked(false);
    FillKu();
    if (!error.empty() && Message)
        Message(error);
    RefreshSelCount();
}

void TFPrehledLV::Show() {
    show();
    raise();
}

bool TFPrehledLV::CbxNajed() const {
    return CbxNajedBox->isChecked();
}

bool TFPrehledLV::CbxVypln() const {
    return CbxVyplnBox->isChecked();
}

TFillBtnSel TFPrehledLV::FillBtnSel() const {
    TFillBtnSel s;
    s.Fill = FillBtn->FillIndex();
    s.Color = FillBtn->ColorIndex();
    return s;
}

// Clearing and adding items shift the box's current index, so its signals are blocked during the
// refill; the handler then runs once, by a direct call, with the final index.
void TFPrehledLV::FillKu() {
    {
        const QSignalBlocker quiet(ComboKU);
        ComboKU->clear();
        for (const std::string& k : FModel.KuItems())
            ComboKU->addItem(Q(k));
        ComboKU->setCurrentIndex(FModel.Ku());
    }
    ComboKUChange();
}

void TFPrehledLV::ComboKUChange() {
    // Called from FillKu, the box already agrees with the model and only the widgets are refilled;
    // after a user's choice the two differ and the model moves first.
    if (ComboKU->currentIndex() != FModel.Ku())
        FModel.SetKu(ComboKU->currentIndex());
    {
        const QSignalBlocker quiet(ComboLV);
        ComboLV->clear();
        for (const std::string& lv : FModel.LvItems())
            ComboLV->addItem(Q(lv));
        // The model decides which sheet is current after a change of territory; -1 leaves the box
        // without a choice.
        ComboLV->setCurrentIndex(FModel.Lv());
    }
    ComboLVChange();
}

// Also runs after a click in the drawing has moved the model; the indexes then agree and only the
// owners and the grid are refilled.
void TFPrehledLV::ComboLVChange() {
    if (ComboLV->currentIndex() != FModel.Lv())
        FModel.SetLv(ComboLV->currentIndex());
    ListBoxLv->clear();
    for (const std::string& line : FModel.ListBoxLv())
        ListBoxLv->addItem(Q(line));
    FillGrid();
    // The drawing fills the parcels of the current sheet, so a new sheet makes the present picture
    // out of date.
    if (CbxVyplnBox->isChecked())
        Redraw();
}

void TFPrehledLV::FillGrid() {
    const int rows = FModel.LvPa() ? FModel.RowCount() : 1;
    Lst1->setRowCount(rows);
    for (int r = 0; r < rows; ++r) {
        const TPrehledLVRow row = FModel.Row(r);
        for (int c = 0; c < 5; ++c) {
            auto* item = new QTableWidgetItem(Q(row.Cells[c]));
            if (row.Missing)
                item->setForeground(QColor(Qt::red));
            // The table takes ownership of the item and deletes the one that was in the cell, so a
            // refill needs no clearing first.
            Lst1->setItem(r, c, item);
        }
    }
    Lst1->viewport()->update();
}

// A beep tells the user that the row's parcel has no linked element to show.
void TFPrehledLV::ShowRow(int32_t row) {
    if (!FModel.ShowParcel(row) && Beep)
        Beep();
}

void TFPrehledLV::RefreshSelCount() {
    const int32_t n = FModel.SelCount();
    LabSel->setText(QString::asprintf("(%d)", n));
    LabSel->setEnabled(n != 0);
    SpUnSel->setEnabled(n != 0);
}

void TFPrehledLV::Redraw() {
    platform::TMessageBus& bus = platform::MessageBus();
    bus.Send(bus.MainWindow(), GDM_REDRAWALL);
}

void TFPrehledLV::OnMessage(platform::TMessage& m) {
    switch (m.Msg) {
    case GDM_SELCLEARED:
    case GDM_SELECTIONDONE:
        if (isVisible())
            RefreshSelCount();
        break;
    case GDM_VIEWEVENT: {
        // The cast gives null when the message carries another type, and the pointer inside may
        // itself be null; both are tested before the event is read.
        const auto* p = std::any_cast<TEventRec*>(&m.LParam);
        if (!p || !*p || FModel.NeniQYD() || !CbxNajedBox->isChecked())
            return;
        const TEventRec& e = **p;
        if (e.ev != GDM_MOUSEDOWN || e.evButton != platform::mbLeft)
            return;
        const TBlizkeGds* near = Disp().BlizkeGlob.get();
        TPrehledLVPlace place;
        // Najed comes last because it moves the model when it succeeds: it may run only once there
        // is a nearest object to ask about. If it finds no parcel, the window stays as it was.
        if (!near || near->nBlizObj < 1 || !FModel.Najed(near->BlizkeObj[0].o, place))
            return;
        {
            // The model already stands at the found place, so the boxes are only brought up to it,
            // with their signals blocked. The sheet box is refilled because the parcel may lie in
            // another territory.
            const QSignalBlocker a(ComboKU), b(ComboLV);
            ComboKU->setCurrentIndex(place.Ku);
            ComboLV->clear();
            for (const std::string& lv : FModel.LvItems())
                ComboLV->addItem(Q(lv));
            ComboLV->setCurrentIndex(place.Lv);
        }
        ComboLVChange();
        // The row is chosen after ComboLVChange, since the refill replaces the rows of the
        // previous sheet.
        Lst1->setCurrentCell(place.Row, 0);
        Lst1->viewport()->update();
        break;
    }
    default:
        break;
    }
}

// Saves the fill at every hiding, including that by closing. OnHide comes last, when the base
// class has finished with the event.
void TFPrehledLV::hideEvent(QHideEvent* e) {
    if (const std::string ini = IniFileName(); !ini.empty()) {
        platform::TMemIniFile f(ini);
        f.WriteInteger(Section, "FillIndex", FillBtn->FillIndex());
        f.WriteInteger(Section, "FillColor", FillBtn->ColorIndex());
        f.UpdateFile();
    }
    QDialog::hideEvent(e);
    if (OnHide)
        OnHide();
}

void TFPrehledLV::closeEvent(QCloseEvent* e) {
    QDialog::closeEvent(e);
    // Closing frees the window: the drawing lets it go, the window goes once the events are through.
    if (auto* poly = dynamic_cast<TGdsPoly*>(FModel.Own()); poly && poly->FPrehledLV.get() == this) {
        // Released, not reset: reset would delete the window inside its own event handler. The
        // test above limits this to the window the drawing holds; any other is left to its owner.
        poly->FPrehledLV.release();
        deleteLater();
    }
}

} // namespace tarvo
