/*
 * Leads the user from the choice of printer and print area to the page editor, with both pages
 * working on one print object, FPr, that the dialog owns. Clicks act at once, whereas step
 * changes, map view changes, the map-sheet dialog's notices and the print's progress arrive as bus
 * messages at FReceiver and are sorted by HandleMessage. BindSourceView ties the composition to
 * the map's active view. Each show may push the broker's status and each hide pops it again, so
 * the map has its own state back while the wizard is out of sight. Closing writes the last
 * composition and the settings. FPr stays null when the print object cannot be made.
 */
#include "printing/qt/PrnWiz.h"

#include "printing/MalRam.h"
#include "printing/PrnWizNastav.h"
#include "printing/qt/MapRam.h"
#include "printing/qt/PrnFr1.h"
#include "printing/qt/PrnFrP.h"
#include "printing/qt/PrnWizContent.h"

#include "display/DGBroker.h"
#include "display/DGBroker_View.h"
#include "display/GdsPm.h"
#include "foundation/DLibType.h"         // LibTypeCtx: the search flag word
#include "foundation/DLibType_Records.h" // NastavGlobFlags
#include "foundation/DSysUtil_Files.h"   // IniFileName
#include "platform/IniFile.h"
#include "platform/Path.h"
#include "shell/DMainPom.h"
#include "shell/ShellContext.h" // MainPomPtr, MainSettings
#include "shell/ShellDialogs.h"
#include "workdrawing/DWorkGds.h"     // the work drawing the sketch index covers
#include "workdrawing/DWorkGds_Msg.h" // GDM_ENDCMD, GDM_VIEWEVENT
#include "workdrawing/MainPomPort.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMetaObject>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace tarvo {

using platform::MessageBus;

namespace {

// These are the indexes of the pages in Ntb1, so they must follow the order of the addWidget calls
// in the constructor.
constexpr int32_t StepTisk = 0, StepOkno = 1;
constexpr int64_t PrintCommand = 10;
const char* const CompositionFilter = "Uložený tisk *.PRX (*.PRX *.prx)";

} // namespace

TFSetPrn::TFSetPrn(QWidget* parent) : QDialog(parent) {
    setWindowTitle("Průvodce tiskem");
    // Registered before the frames are set up, as they are given this receiver. A message that
    // comes before FPr exists is dropped by HandleMessage.
    FReceiver = MessageBus().Register([this](platform::TMessage& m) { HandleMessage(m); });
    auto* top = new QVBoxLayout(this);
    Caption = new QLabel(this);
    top->addWidget(Caption);
    Ntb1 = new QStackedWidget(this);
    auto* tisk = new QWidget(Ntb1);
    tisk->setObjectName("Tisk");
    auto* t = new QVBoxLayout(tisk);
    Fr0 = new TFrPrn0(tisk);
    Button1 = new QPushButton("Načti poslední stav", tisk);
    Button1->setToolTip("Obsah textových polí musíte aktualizovat manuálně !!! ");
    BitBtn2 = new QPushButton("Načti uložený stav", tisk);
    t->addWidget(Fr0);
    t->addWidget(Button1);
    t->addWidget(BitBtn2);
    Ntb1->addWidget(tisk);
    auto* okno = new QWidget(Ntb1);
    okno->setObjectName("Okno");
    auto* o = new QVBoxLayout(okno);
    Fr1 = new TFrPrnPap(okno);
    Button2 = new QPushButton("Ulož nastavení", okno);
    o->addWidget(Fr1);
    o->addWidget(Button2);
    Ntb1->addWidget(okno);
    top->addWidget(Ntb1);
    auto* steps = new QHBoxLayout;
    btnZpet = new QPushButton("< &Zpět", this);
    btnDalsi = new QPushButton("&Další >", this);
    // Push buttons in a QDialog are auto-default unless told otherwise; switched off, Enter in an
    // edit field does not press a step button.
    btnDalsi->setAutoDefault(false);
    btnZpet->setAutoDefault(false);
    steps->addStretch();
    steps->addWidget(btnZpet);
    steps->addWidget(btnDalsi);
    top->addLayout(steps);
    connect(btnZpet, &QPushButton::clicked, this, [this] { Back(); });
    connect(btnDalsi, &QPushButton::clicked, this, [this] { Next(); });
    connect(Button1, &QPushButton::clicked, this, [this] { LoadLastState(); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { LoadSavedClick(); });
    connect(Button2, &QPushButton::clicked, this, [this] { SaveClick(); });
    connect(Fr0->SBtnSetPrn, &QPushButton::clicked, this, [this] { PrinterSetupClick(); });

    try {
        FPr = std::make_unique<TPrnWizObj>(this);
    } catch (const std::exception&) {
        if (ShellDialogsBound())
            ShellDialogs().ShowMessage("Printer=???");
        // The constructor is still running, so the close is queued. FPr, FMapl and FMouse stay
        // null and the buttons are already connected, which is why the click handlers test FPr
        // first.
        QMetaObject::invokeMethod(
            this, [this] { close(); }, Qt::QueuedConnection);
        return;
    }
    FMapl = std::make_unique<TFMapListy>();
    FPr->MaplX = FMapl.get();
    // Both frames need the print object before any of the calls below reach into them.
    Fr0->SetOwn(FPr.get(), FReceiver);
    Fr1->SetOwn(FPr.get(), FReceiver);
    Fr0->SetPrnPar();
    if (FPr->PrnWin)
        FPr->PrnWin->HideEl();
    FPr->Setscale(0.5);
    Fr1->btnAddLogPageClick();
    // The mouse handler holds a reference to the print object and callbacks into Fr1, so it has to
    // go before either of them.
    FMouse = std::make_unique<TPrnWinMouse>(*FPr);
    FMouse->ShowSize = [this](double, double) { Fr1->Refresh(); };
    FMouse->RepaintPanel = [this] { Fr1->Refresh(); };
    FMouse->RenderHeadFoot = [this](int32_t kam) { RichToPrintCanv(*FPr, kam, false, {}); };
    Fr0->PisTisk();
}

TFSetPrn::~TFSetPrn() {
    // The order matters. The bus is left before anything is taken down, so no message meets a
    // half-destroyed wizard, and the mouse handler goes before the print object it refers to. The
    // frames are child widgets and live until the base destructor, after FPr is gone, so their
    // pointers are cleared here. FPr likewise lets go of the map-sheet dialog before that is
    // freed.
    PopStatus();
    MessageBus().Unregister(FReceiver);
    FMouse.reset();
    Fr0->SetOwn(nullptr, 0);
    Fr1->SetOwn(nullptr, 0);
    if (FPr)
        FPr->MaplX = nullptr;
    FMapl.reset();
    FPr.reset();
    MessageBus().Post(MessageBus().MainWindow(), GDM_ENDCMD, 1, PrintCommand);
}

TGDBroker* TFSetPrn::Broker() const {
    TMainPom* pom = MainPomPtr();
    return pom ? pom->GDB.get() : nullptr;
}

void TFSetPrn::PrnCaption(const std::string& text) {
    Caption->setText(QString::fromStdString(text));
}

void TFSetPrn::PrnMessage(const std::string& text) {
    if (ShellDialogsBound())
        ShellDialogs().ShowMessage(text);
}

void TFSetPrn::SetMalujTecky(bool value) {
    if (FPr)
        FPr->SetMalujTecky(value);
}

// ---- Showing

void TFSetPrn::FirstActivation() {
    // Cleared first, so later shows skip this set-up.
    FPr->Start = false;
    // Adds the wizard's flag to the search flags in force and keeps the others.
    NastavGlobFlags(uint16_t(LibTypeCtx().HledTypAkt | WizardSearchFlag));
    FPr->OldHledPar = MainPomPort().SetSnap(0);
    btnZpet->setEnabled(false);
    btnDalsi->setEnabled(true);
    Fr0->TiskPlClick();
    FPr->IsBlackAndWhite = Fr0->CbxCernoBile->isChecked();
}

void TFSetPrn::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (!FPr)
        return;
    if (!FSettingsRead) {
        // Set before reading, so the file is tried once. Later shows, for instance after the
        // printer setup, must not overwrite what the user has changed since.
        FSettingsRead = true;
        if (const std::string ini = IniFileName(); !ini.empty()) {
            try {
                ReadNastavTisk(platform::TMemIniFile(ini), *FPr);
            } catch (const std::exception&) {
                // An unreadable settings file leaves the defaults.
            }
        }
        // The box takes the stored value before FirstActivation runs, because that copies the box
        // back into IsBlackAndWhite and would otherwise undo the setting.
        Fr0->CbxCernoBile->setChecked(FPr->IsBlackAndWhite);
        Fr0->PisTisk();
    }
    if (FPr->Start)
        FirstActivation();
    // Allows one re-binding after this show: the next real change of the active view binds the new
    // view and HandleMessage switches the flag off again.
    FPr->ZmenaGDVAEnabled = true;
    BindSourceView();
    TGDBroker* b = Broker();
    // The view already active is noted as seen, so a repeated announcement of it does not pass for
    // a change.
    FSeenGDVA = b ? b->GDVA() : nullptr;
    FPr->RenderActivated = nullptr;
    if (b) {
        // A second show without a hide between must not push again, since there is only one pop.
        // The broker is remembered only if the push succeeded.
        if (!FPushed && b->PUSHStatus())
            FPushed = b;
        FPr->OldCur = b->GDBCursor;
    }
    if (const TMainPom* pom = MainPomPtr())
        Fr0->edPrnKopie->setValue(pom->PrinterSetup.Copies);
    if (FPr->PrnWin) {
        FPr->PrnWin->BeginUpdate();
        FPr->PrnWin->SetElColor(MainSettings().CernaOkna ? 14 : 4);
        FPr->PrnWin->EndUpdate();
        FPr->PrnWin->HideEl();
    }
}

void TFSetPrn::PopStatus() {
    // The remembered broker may be gone by now, so it is compared with the current one before it
    // is used. It is forgotten either way, so a hide followed by the destructor pops once.
    if (FPushed && FPushed == Broker())
        FPushed->POPStatus();
    FPushed = nullptr;
}

// The wizard ends by "&Konec" or its close box only; Escape would merely hide it.
void TFSetPrn::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape)
        e->accept();
    else
        QDialog::keyPressEvent(e);
}

void TFSetPrn::hideEvent(QHideEvent* e) {
    PopStatus();
    QDialog::hideEvent(e);
    if (OnHide)
        OnHide();
}

void TFSetPrn::closeEvent(QCloseEvent* e) {
    // The state is written first. FClosed is set before QDialog::closeEvent, which hides a visible
    // dialog, so OnHide already finds it true; OnClosed comes last.
    KeepState();
    FClosed = true;
    e->accept();
    QDialog::closeEvent(e);
    if (OnClosed)
        OnClosed();
}

void TFSetPrn::KeepState() {
    // Each is written on its own: a last state that cannot be written costs no settings.
    const auto write = [](const std::function<void()>& w) {
        try {
            w();
        } catch (const std::exception& x) {
            if (ShellDialogsBound())
                ShellDialogs().ShowError(x.what());
        }
    };
    // Without a print object the name stays empty and nothing is written.
    if (const std::string ini = FPr ? IniFileName() : std::string(); !ini.empty()) {
        write([&] { SaveComposition(LastStateFile(ini)); });
        write([&] {
            platform::TMemIniFile settings(ini);
            WriteNastavTisk(settings, *FPr);
            settings.UpdateFile();
        });
    }
}

void TFSetPrn::BindSourceView() {
    TGDBroker* b = Broker();
    TGDView* v = b ? b->GDVA() : nullptr;
    std::string caption = "Nastavení tisku ";
    // A view already bound is left alone and a printer's view is never taken as the source.
    if (FPr && v && v != FPr->spGDVA && !v->CTRIsPrinter) {
        FPr->spGDVA = v;
        // Noted at binding, so the rotation message handled right after finds nothing changed and
        // does not calculate again.
        FPr->spRot = v->FRotation;
        FPr->CalculateR1();
        caption += v->ViewName;
    }
    PrnCaption(caption);
}

void TFSetPrn::PrinterSetupClick() {
    // Hiding gives the broker its status back while the printer dialog is up. The show that
    // follows pushes it again and takes over the number of copies set there.
    hide();
    if (TMainPom* pom = MainPomPtr())
        pom->PrinterSetupDialog();
    Fr0->SetPrnPar();
    show();
    Fr0->FromPrinterSetup();
}

// ---- Steps

int32_t TFSetPrn::Step() const {
    return Ntb1->currentIndex();
}

void TFSetPrn::GoTo(int32_t step) {
    Ntb1->setCurrentIndex(step);
    if (step == StepOkno) {
        FPr->NastavOkno = true;
        // A list with a single entry gets another page before the editor is fitted.
        if (FPr->PagesList.size() == 1)
            Fr1->btnAddLogPageClick();
        Fr1->Prizpusobit();
    }
    if (!FPr->NastavOkno)
        MainPomPort().Set_Cursor(FPr->OldCur);
    // Buttons and JeClose change only when this message is handled, after the click is over. The
    // cast is needed: the receiver asks for exactly int64_t, and a step sent as int would be read
    // as 0, the first page.
    MessageBus().Post(FReceiver, GDM_WIZSTEP, 0, int64_t(step));
}

void TFSetPrn::Back() {
    if (FPr)
        GoTo(StepTisk);
}

void TFSetPrn::Next() {
    if (!FPr)
        return;
    // On the last step this button ends the wizard, but not while a print runs: the click is then
    // ignored. The close is queued so that the click's handler is done before the wizard goes.
    if (JeClose) {
        if (!FBeziTisk)
            QMetaObject::invokeMethod(
                this, [this] { close(); }, Qt::QueuedConnection);
        return;
    }
    GoTo(StepOkno);
}

// ---- Messages

void TFSetPrn::HandleMessage(platform::TMessage& m) {
    if (!FPr)
        return;
    FPr->SourceView(); // a closed map window's view is not used
    // any_cast with a pointer gives null on any other type, so a message with an unexpected LParam
    // reads as no view here and as 0 below.
    const auto view = [&m]() -> TGDView* {
        const auto* v = std::any_cast<TGDView*>(&m.LParam);
        return v ? *v : nullptr;
    };
    const auto number = [&m]() -> int64_t {
        const auto* v = std::any_cast<int64_t>(&m.LParam);
        return v ? *v : 0;
    };
    switch (m.Msg) {
    case GDM_ACTIVEVIEW:
        // A preview's own broker (the map-sheet dialog's) announces its views too (and none once its view
        // goes), a rendering for the preview or the print announces its print view and gives the bound view
        // back, and the magnifier announces its own view before handing the map's back: none of these is a
        // change of the map's active view, so they leave the one re-binding to it. The posted view may be
        // gone: it is compared, not read.
        if (view() && view() == FPr->RenderActivated) {
            // Used up by one announcement; the view counts as seen from now on.
            FPr->RenderActivated = nullptr;
            FSeenGDVA = view();
            break;
        }
        if (!MapsActiveViewChange(view()))
            break;
        FSeenGDVA = view();
        // The first change after a show binds the new view, then ViewMessage copies its flags to
        // the current page. Further changes are only noted in FSeenGDVA until the wizard is shown
        // again.
        if (FPr->ZmenaGDVAEnabled) {
            BindSourceView();
            ViewMessage(GDM_ROTATION, view());
            FPr->ZmenaGDVAEnabled = false;
        }
        break;
    case GDM_ROTATION:
        ViewMessage(GDM_ROTATION, view());
        break;
    case GDM_BLACKWINDOW:
        if (isVisible() && view() && view() == FPr->spGDVA && FPr->NastavOkno && FPr->PrnWin) {
            FPr->PrnWin->BeginUpdate();
            FPr->PrnWin->SetElColor(m.WParam ? 14 : 4);
            FPr->PrnWin->EndUpdate();
        }
        break;
    case GDM_VIEWEVENT:
        if (const auto* e = std::any_cast<TEventRec*>(&m.LParam); e && *e)
            FMouse->ViewEvent(**e);
        break;
    case GDM_MAPFRAME:
        Command(m.WParam, number());
        break;
    case GDM_WIZSTEP: {
        const bool last = number() == StepOkno;
        btnZpet->setEnabled(last);
        btnDalsi->setText(last ? "&Konec" : "&Další>");
        JeClose = last;
        break;
    }
    case GDM_PRINTSTATE:
        // Any number but 1 counts as the end, and the last step's button works again.
        FBeziTisk = number() == 1;
        PrnCaption(FBeziTisk ? "Příprava tisku" : "Tisk dokončen");
        break;
    default:
        break;
    }
}

bool TFSetPrn::MapsActiveViewChange(const TGDView* v) const {
    const TGDBroker* b = Broker();
    // Without a broker only the announcement of no view agrees with the map. Otherwise the view
    // must be the broker's active one and not the one last seen: with A seen, A again is ignored,
    // B counts once the broker has it active, and another broker's view fails the first
    // comparison.
    if (!b)
        return !v;
    return b->GDVA() == v && v != FSeenGDVA;
}

void TFSetPrn::ViewMessage(uint32_t, TGDView* v) {
    // Comparing with the bound view comes before reading, so a foreign or closed view is never
    // touched.
    if (!v || v != FPr->spGDVA)
        return;
    if (FPr->actLogPg)
        FPr->actLogPg->VFlags = v->VFlag;
    if (v->FRotation == FPr->spRot)
        return;
    FPr->spRot = v->FRotation;
    if (FPr->NastavOkno && FPr->PrnWin) {
        // Hidden with the old geometry and shown with the new one.
        FPr->PrnWin->HideEl();
        FPr->CalculateR1();
        FPr->PrnWin->ShowEl();
    }
}

// The print area's commands and the map-sheet dialog's notices.
void TFSetPrn::Command(int64_t cmd, int64_t arg) {
    // Worked out anew for every command, before it is carried out: true only on the first page
    // with the area set to Prizpusobit, so a command that comes while the editor page is up
    // switches it off.
    FPr->NastavOkno = Step() == StepTisk && Fr0->TiskPl() == TTiskPl::Prizpusobit;
    switch (cmd) {
    case 0:
    case 100:
        ShowMapListy(cmd == 100);
        break;
    case MapFrameHidden:
        MapListyHidden(arg == 1);
        break;
    case 101:
        show();
        break;
    // The sketch index's scale and cell leave the wizard's pages as they are.
    case MapFrameScale:
        if (FMapl->Typ() == MapFrameSheet)
            MapListyScale(int32_t(arg));
        break;
    case MapFrameCentre:
        if (FMapl->Typ() == MapFrameSheet)
            MapListyCentre();
        break;
    case 1000:
        // Clears the pages and then draws the heading (1) and the footing (2) again, but only for
        // a current page that is a whole page and has them switched on. The editors and the first
        // page's text follow last, to show the result.
        Fr1->ClearAllPage();
        if (TLogPg* p = FPr->actLogPg) {
            if (p->IsAllPage()) {
                if (p->IsHeading())
                    RichToPrintCanv(*FPr, 1, false, {});
                if (p->IsFooting())
                    RichToPrintCanv(*FPr, 2, false, {});
            }
            p->SetMFIsFill(false);
        }
        Fr1->NastavEditory();
        Fr0->PisTisk();
        break;
    default:
        break;
    }
}

void TFSetPrn::ShowMapListy(bool sketch) {
    // A map sheet is put into the composition, so a list with a single entry gets another page
    // first; the sketch index does without.
    if (!sketch && FPr->PagesList.size() == 1)
        Fr1->btnAddLogPageClick();
    hide();
    // The sketch index covers the main work drawing, shown in its map.
    if (sketch)
        FMapl->SetKladGDS(MainPomPort().wQyd());
    else
        FMapl->SetTyp(MapFrameSheet);
    // Set before showing, so the dialog's notices come back here as messages.
    FMapl->OwnHandle = FReceiver;
    FMapl->show();
}

void TFSetPrn::MapListyHidden(bool ok) {
    if (FMapl->Typ() == MapFrameSketch) {
        // Nothing is taken over from the sketch index, whether confirmed or not.
        MessageBus().Post(FReceiver, GDM_MAPFRAME, 101, int64_t{1}); // the wizard shows itself again
        return;
    }
    show();
    const TMalRamCl0* frame = FMapl->Ml();
    TMapFrameChoice c;
    c.Stav = ok ? 1 : 0;
    c.Extents = FMapl->GetExtents();
    c.Scale = FMapl->Scale();
    c.CentrMapy = FMapl->CentrMapy();
    // Without a frame the choice keeps its default position and size.
    if (frame) {
        c.FLT = frame->LeftTop();
        c.FSirka = frame->Width();
        c.FVyska = frame->Height();
    }
    if (Fr1->VlozMapl(c)) {
        Fr0->PisTisk();
        return;
    }
    // Cancelled: back to the printer's page.
    Fr0->SetTiskPl(TTiskPl::Prizpusobit);
    // Setting the area alone is followed by the click handler called by hand, and the current page
    // then takes the printer's size again.
    Fr0->TiskPlClick();
    if (TLogPg* p = FPr->actLogPg) {
        p->XWidth = FPr->PrnWidth;
        p->YHeight = FPr->PrnHeight;
    }
    Fr1->Prizpusobit();
}

void TFSetPrn::MapListyScale(int32_t scale) {
    TLogPg* p = FPr->actLogPg;
    const TMalRamCl0* frame = FMapl->Ml();
    // A scale of 0 or below, no current page or no frame leaves everything as it was.
    if (!p || !frame || scale <= 0)
        return;
    // The page has the frame's size before the scale changes, and the editor is refreshed through
    // the callback.
    p->XWidth = frame->Width();
    p->YHeight = frame->Height();
    FPr->ZmenaMeritka(scale, [this] { Fr1->Refresh(); });
}

void TFSetPrn::MapListyCentre() {
    // The window is moved to the new centre first, then the rectangle is calculated from it.
    if (FPr->PrnWin)
        FPr->PrnWin->CentrToXY(FMapl->CentrMapy());
    FPr->CalculateR1();
    if (TLogPg* p = FPr->actLogPg) {
        p->SetMFIsFill(false);
        p->SetIsLoc(true);
    }
}

// ---- Compositions

void TFSetPrn::SaveComposition(const std::string& fileName) {
    FPr->SaveToFile(fileName);
}

void TFSetPrn::LoadComposition(const std::string& fileName) {
    // Failures pass through to the caller: LoadLastState swallows them, LoadSavedClick shows them.
    FPr->LoadFromFile(fileName);
    Fr0->CbxCernoBile->setChecked(FPr->IsBlackAndWhite);
    TPrnPapEdit& ed = Fr1->Edit();
    // No text field chosen (0) becomes the first one; a chosen number, say 3, is kept.
    ed.ChooseText(ed.seText == 0 ? 1 : ed.seText);
    ed.ChooseWindow(1);
    Fr1->Refresh();
}

void TFSetPrn::LoadLastState() {
    if (!FPr)
        return;
    // Messages still waiting belong to the old composition and are handled before it is replaced.
    MessageBus().processPendingMessages();
    try {
        LoadComposition(LastStateFile(IniFileName()));
    } catch (const std::exception&) {
        return; // the last state is a convenience: no message
    }
    ShowLoaded();
}

void TFSetPrn::ShowLoaded() {
    // Goes to the editor without GoTo, which could add a page and would call Prizpusobit on the
    // composition just loaded.
    Ntb1->setCurrentIndex(StepOkno);
    FPr->NastavOkno = true;
    // Step messages still queued are handled before the one posted below, so the buttons end up
    // matching the editor page.
    MessageBus().processPendingMessages();
    btnZpet->setEnabled(true);
    MessageBus().Post(FReceiver, GDM_WIZSTEP, 0, int64_t(Step()));
}

void TFSetPrn::LoadSavedClick() {
    if (!FPr)
        return;
    const auto name =
        ShellDialogs().OpenFileName({"Načtení  nastavení tisku", CompositionFilter, FFolder, "", "PRX"});
    // No name means the dialog was cancelled.
    if (!name)
        return;
    try {
        LoadComposition(*name);
    } catch (const std::exception& e) {
        ShellDialogs().ShowError(e.what());
        // After a failure the caption, the remembered folder and the page shown stay as they were.
        return;
    }
    PrnCaption("Nastavení tisku " + platform::ExtractFileName(*name));
    FFolder = platform::ExtractFilePath(*name);
    ShowLoaded();
}

void TFSetPrn::SaveClick() {
    if (!FPr)
        return;
    const auto name =
        ShellDialogs().SaveFileName({"Uložení nastavení tisku", CompositionFilter, FFolder, "", "PRX"});
    if (!name)
        return;
    try {
        SaveComposition(*name);
        // Reached only when the file was written, so a failed save does not change the folder
        // offered next time. Loading and saving share it.
        FFolder = platform::ExtractFilePath(*name);
    } catch (const std::exception& e) {
        ShellDialogs().ShowError(e.what());
    }
}

} // namespace tarvo
