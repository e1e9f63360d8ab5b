// The map frame window's sketch-index kind: the page "Nacrty" with the grid's fields, the grid shown in
// the map and moved with the mouse, its file, and its cells written into the work drawing.
#include "printing/qt/MapRam.h"

#include "printing/MalRam.h"
#include "printing/MalRam_Klad.h"
#include "printing/MapRam.h"

#include "display/DGBroker.h"
#include "display/DGBroker_View.h"
#include "display/DgData_V.h"
#include "shell/DMainPom.h"
#include "shell/ShellContext.h" // MainPomPtr
#include "shell/ShellDialogs.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace tarvo {

namespace {

constexpr const char* KladFilter = "Klad náčrtů (*.kln)";

QDoubleSpinBox* Field(QWidget* parent, int decimals, double min, double max) {
    auto* e = new QDoubleSpinBox(parent);
    e->setDecimals(decimals);
    e->setRange(min, max);
    return e;
}

// At least one column and one row, at most the number the grid class allows, so the handlers in
// ConnectNacrty cannot pass a count outside these limits.
QSpinBox* CountField(QWidget* parent) {
    auto* e = new QSpinBox(parent);
    e->setRange(1, TMalRamNacrt::MaxColRow);
    return e;
}

// A field's text is left unselected after its value was taken.
void Deselect(QAbstractSpinBox* e) {
    // The spin box's own accessor for its line edit is protected in Qt, so the edit is looked up
    // among its children.
    if (auto* l = e->findChild<QLineEdit*>())
        l->deselect();
}

} // namespace

// Only builds the controls; Qt's parent links own them. ConnectNacrty takes these fields as signal
// senders, so it has to run after this.
QWidget* TFMapListy::BuildNacrty(QWidget* parent) {
    auto* page = new QWidget(parent);
    page->setObjectName("Nacrty");
    auto* l = new QVBoxLayout(page);
    auto* roh = new QGroupBox("Levý horní roh", page);
    auto* r = new QFormLayout(roh);
    EdLevyNac = Field(roh, 2, 0, 1000);
    EdHorniNac = Field(roh, 2, 0, 1000);
    r->addRow("&Levý okraj [mm]", EdLevyNac);
    r->addRow("&Horní okraj [mm]", EdHorniNac);
    l->addWidget(roh);
    auto* par = new QGroupBox(" Paramerty kladu náčrtů ", page);
    auto* p = new QFormLayout(par);
    EdY0 = Field(par, 2, -999999999, 999999999);
    EdX0 = Field(par, 2, -999999999, 999999999);
    EdSirka = Field(par, 1, 0, 9999);
    EdVyska = Field(par, 1, 0, 9999);
    EdSloupcu = CountField(par);
    EdRadku = CountField(par);
    p->addRow("&Y0:", EdY0);
    p->addRow("&X0:", EdX0);
    p->addRow("&Šířka:", EdSirka);
    p->addRow("&Výška:", EdVyska);
    p->addRow("&Sloupců:", EdSloupcu);
    p->addRow("&Řádků:", EdRadku);
    CbPosouvat = new QCheckBox("Posouvat myší", par);
    p->addRow(CbPosouvat);
    BtnVlozit = new QPushButton("Vložit rámy náčrtů do výkresu", par);
    // Shown by SetKladGDS once there is a drawing that can take the cells.
    BtnVlozit->hide();
    p->addRow(BtnVlozit);
    l->addWidget(par);
    l->addStretch();
    return page;
}

void TFMapListy::ConnectNacrty() {
    // Each field sets its property of the grid; a refresh from the grid sets none.
    const auto taken = [this](QAbstractSpinBox* e) {
        // Messages queued so far are worked off first, so the field is deselected after whatever
        // their handlers do.
        platform::MessageBus().processPendingMessages();
        Deselect(e);
    };
    connect(EdSirka, &QDoubleSpinBox::valueChanged, this, [this, taken](double v) {
        if (TMalRamNacrt* n = Nacrt(); n && !FRefresh) {
            n->SetWidth(v);
            taken(EdSirka);
        }
    });
    connect(EdVyska, &QDoubleSpinBox::valueChanged, this, [this, taken](double v) {
        if (TMalRamNacrt* n = Nacrt(); n && !FRefresh) {
            n->SetHeight(v);
            taken(EdVyska);
        }
    });
    for (QSpinBox* e : {EdSloupcu, EdRadku})
        connect(e, &QSpinBox::valueChanged, this, [this, e, taken] {
            if (TMalRamNacrt* n = Nacrt(); n && !FRefresh) {
                // Columns and rows go in as one pair, X the columns and Y the rows, whichever of
                // the two fields changed: 4 columns and 3 rows give {4, 3}.
                n->SetColRow({EdSloupcu->value(), EdRadku->value()});
                taken(e);
            }
        });
    for (QDoubleSpinBox* e : {EdX0, EdY0})
        connect(e, &QDoubleSpinBox::valueChanged, this, [this, e, taken] {
            if (TMalRamNacrt* n = Nacrt(); n && !FRefresh) {
                // The form lists Y0 before X0, but the point takes X first.
                n->SetXY0({EdX0->value(), EdY0->value()});
                RedrawKlad();
                taken(e);
            }
        });
    for (QDoubleSpinBox* e : {EdLevyNac, EdHorniNac})
        connect(e, &QDoubleSpinBox::valueChanged, this, [this] { MarginChange(); });
    connect(BtnVlozit, &QPushButton::clicked, this, [this] { VlozitClick(); });
    connect(MnNacistKlad, &QAction::triggered, this, [this] { NacistKladClick(); });
    connect(MnUlozitKlad, &QAction::triggered, this, [this] { UlozitKladClick(); });
}

// The cast holds only while FTyp and FMl change together: with the sketch kind, FMl must own a
// TMalRamNacrt. For the other kinds the result is null, which the callers test before they use it.
TMalRamNacrt* TFMapListy::Nacrt() const {
    return FTyp == MapFrameSketch ? static_cast<TMalRamNacrt*>(FMl.get()) : nullptr;
}

// The grid of an earlier opening is kept (its cells, scale and file); it is shown in the drawing's broker.
void TFMapListy::SetKladGDS(TGDSource* src) {
    // The old sketch leaves its own broker's map before FKladBro is replaced, so the map it was
    // shown in is redrawn without it.
    FreeSketch();
    FKladBro = src ? src->BRO() : nullptr;
    // Null for a missing source and for one of another class; the insert button then stays hidden.
    wQYD = dynamic_cast<TGDSourceV*>(src);
    if (FTyp == MapFrameSketch)
        MakeSketch();
    else
        SetTyp(MapFrameSketch);
    BtnVlozit->setVisible(wQYD != nullptr);
    // Comes last, because SetLimToKln does nothing until the window has a grid.
    if (src)
        SetLimToKln(src->DataLim);
}

void TFMapListy::SetLimToKln(const TDRect& r) {
    if (TMalRamNacrt* n = Nacrt()) {
        n->InitToDrect(r);
        Notify(MapFrameKlnLimits, 0);
    }
}

void TFMapListy::MakeSketch() {
    TGDBroker* b = FKladBro;
    // Without a drawing's broker the grid is shown in the main map. If there is no main map
    // either, Fkln stays unset and the grid is only edited through its fields.
    if (!b)
        if (TMainPom* pom = MainPomPtr())
            b = pom->GDB.get();
    if (!b)
        return;
    Fkln = CreateDS<TSpecKladGds>(b);
    // Nacrt() is a bare pointer into FMl, which stays the owner of the grid.
    Fkln->SetKlad(Nacrt());
    FillNacrty();
    RedrawKlad();
}

// The drawing the grid covered is forgotten: it may be closed while the window is hidden.
void TFMapListy::ForgetDrawing() {
    // With these two cleared VlozitClick inserts nothing, and a sketch made later goes into the
    // main map until SetKladGDS names a drawing again.
    wQYD = nullptr;
    FKladBro = nullptr;
    BtnVlozit->hide();
}

void TFMapListy::FreeSketch() {
    if (!Fkln)
        return;
    // Read before the move, since Fkln can no longer be asked for its broker afterwards. The
    // redraw then removes the grid's picture from the map.
    TGDBroker* b = Fkln->BRO();
    FreeGds(std::move(Fkln));
    if (b)
        b->ReDraw();
}

void TFMapListy::RedrawKlad() {
    if (Fkln && Fkln->BRO())
        Fkln->BRO()->ReDraw();
}

void TFMapListy::FillNacrty() {
    const TMalRamNacrt* n = Nacrt();
    if (!n)
        return;
    // setValue signals each change at once. Unguarded, filling a 4 by 3 grid into fields showing 2
    // and 2 would first call SetColRow({4, 2}) and overwrite the grid's rows before they were
    // read.
    FRefresh = true;
    EdSirka->setValue(n->Width());
    EdVyska->setValue(n->Height());
    EdSloupcu->setValue(n->ColRow().X);
    EdRadku->setValue(n->ColRow().Y);
    EdX0->setValue(n->XY0().X);
    EdY0->setValue(n->XY0().Y);
    // A scale that is not in the list leaves the combo box as it was.
    if (const int i = CbMeritko->findText(QString::number(n->Scale())); i >= 0)
        CbMeritko->setCurrentIndex(i);
    FRefresh = false;
}

void TFMapListy::SketchChanged() {
    const TMalRamNacrt* n = Nacrt();
    if (!n)
        return;
    // The messages with 1 and 2 enclose the whole update; the fields are filled before the scale
    // is told and the map redrawn.
    Tell(MapFrameKlnDraw, 1);
    FillNacrty();
    Tell(MapFrameScale, n->Scale());
    RedrawKlad();
    Tell(MapFrameKlnDraw, 2);
}

// Returns false without a grid or with moving switched off, and true otherwise, also for events it
// ignores. The broker is tested before the check box, so an event from another map gives true even
// when moving is off.
bool TFMapListy::SketchEvent(const TEventRec& e) {
    TMalRamNacrt* n = Nacrt();
    if (!n)
        return false;
    if (!Fkln || e.evBroker != Fkln->BRO())
        return true; // only the map that shows the grid moves or places it
    if (!CbPosouvat->isChecked())
        return false;
    if (e.ev != GDM_MOUSEMOVE && e.ev != GDM_MOUSEDOWN)
        return true;
    const TDPoint o = n->XY0();
    // Shifts up to 0.01 are dropped: from (100, 200) to (100.006, 200.006) is about 0.0085, so
    // nothing is set or redrawn.
    if (std::hypot(e.evP.X - o.X, e.evP.Y - o.Y) > 0.01) {
        n->SetXY0(e.evP);
        FillNacrty();
        RedrawKlad();
    }
    // The press has already set the origin above, so it places the grid even if no move came
    // before it.
    if (e.ev == GDM_MOUSEDOWN)
        CbPosouvat->setChecked(false); // the grid stays where it was pressed
    return true;
}

void TFMapListy::NacistKladClick() {
    TMalRamNacrt* n = Nacrt();
    if (!n)
        return;
    const auto name = ShellDialogs().OpenFileName({"Načíst klad náčrtů", KladFilter, "", FKlnName, "kln"});
    if (!name)
        return;
    if (!n->LoadFromFile(*name)) {
        ShellDialogs().ShowError("Soubor " + *name + " neobsahuje klad náčrtů");
        return;
    }
    // Remembered only after a successful load, so the next dialog offers the last file that really
    // held a grid.
    FKlnName = *name;
}

void TFMapListy::UlozitKladClick() {
    const TMalRamNacrt* n = Nacrt();
    if (!n)
        return;
    const auto name = ShellDialogs().SaveFileName({"Uložit klad náčrtů", KladFilter, "", FKlnName, "kln"});
    if (!name)
        return;
    // SaveToFile reports failure by throwing; the name is then not taken over and the message is
    // shown to the user.
    try {
        n->SaveToFile(*name);
        FKlnName = *name;
    } catch (const std::exception& e) {
        ShellDialogs().ShowError(e.what());
    }
}

void TFMapListy::VlozitClick() {
    // The drawing still in its map: it may have been closed since it was given.
    if (Fkln && wQYD && FKladBro && std::ranges::find(FKladBro->GDS_L, wQYD) != FKladBro->GDS_L.end())
        Fkln->ExportToQYD(wQYD);
}

} // namespace tarvo
