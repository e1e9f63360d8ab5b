// The state of the main window's menus, its settings menu and the view toolbar.
#include "shell/app/MpMain_Menus.h"
#include "foundation/qt/QtLoops.h"
#include "platform/Messages.h"

#include "display/DGBroker.h"
#include "display/DGBroker_View.h" // GDM_VIEWCMD, TGDView
#include "display/DgContext.h"
#include "foundation/DLibType_Colors.h" // ColorsCtx().CernaOkna
#include "foundation/DSysUtil_Forms.h" // ArrangeFormsOnScreen, SendToAllForms
#include "foundation/PrehledKU.h"
#include "platform/Path.h"
#include "raster/DGdsRas.h"
#include "raster/RastrObjA_Base.h"
#include "shell/DMainPom.h"
#include "shell/ShellContext.h"
#include "shell/ShellMessages.h"
#include "shell/ShellWindows.h"
#include "shell/UActLst.h"
#include "shell/app/UActLst_Qt.h"
#include "shell/app/MpMain.h"
#include "workdrawing/DWorkGds.h"

#include <QAction>
#include <QFontDialog>
#include <QLabel>
#include <QMdiArea>
#include <QMenu>
#include <QToolBar>

namespace tarvo {

// Works out which menus, commands and toolbars of the main window show or are enabled, and builds
// the settings menu with its handlers. MenuItemsInput takes a snapshot of the window, the settings
// and the broker, MenuItemsState turns it into flags without touching a widget, and
// UpdateMenuItems applies them. BuildSettingsMenu must run before the first UpdateMenuItems, which
// dereferences actions made there. The black-window and view-toolbar handlers write to the same
// settings and widgets that the next snapshot reads.
TMenuItemsState MenuItemsState(const TMenuItemsInput& in) {
    TMenuItemsState s;
    const bool w = in.Windows;
    s.Cmd77Enabled = !in.Destroying;
    s.DrawToolbar = in.DrawingUnderEdit || in.ShpUnderEdit;
    s.Protokoly = w && in.NumZxl >= 1;
    s.Dgn = w && in.DgnUnderEdit;
    s.Obr = w && in.ObrUnderEdit;
    s.Shp = w && in.ShpUnderEdit;
    s.Rastr = w && in.PocTbm > 0;
    s.Sluzby = w;
    s.Okna = w;
    s.Poznamky = in.DrawingUnderEdit;
    // Needs both the connection and a map window, whereas Cmd250 below is enabled by either CuzkOK
    // or WmsAllowed, even with no window open.
    s.Cmd202Enabled = in.CuzkOK && w;
    s.ViewToolbarEnabled = w && in.ViewToolbarTag == 1;
    s.ZmenaPohleduChecked = in.ViewToolbarVisible;
    s.Cmd1Visible = w && in.QyoCount > 0;
    s.Cmd216Visible = w && in.KuDbConnected;
    s.Cmd19Visible = s.Cmd20Visible = w && in.PocDbfInfo > 0;
    s.Cmd251Enabled = s.Cmd268Enabled = w;
    s.Cmd250Enabled = in.CuzkOK || in.WmsAllowed;
    s.FKeysVisible = w;
    s.Cmd128Enabled = w && in.Selection;
    // The count includes the drawing under edit, so 1 means there is nothing to compare it with
    // and 2 is the first value that enables the command.
    s.Cmd241Enabled = in.DrawingUnderEdit && in.WorkDrawings >= 2;
    s.PomColor = in.CernaOkna ? 14 : 15;
    // All three bytes are equal in each of these colours, so the order of red and blue makes no
    // difference; a tinted value would need red in the low byte.
    s.PomBackground = in.CernaOkna ? 0x000000 : 0xFFFFFF;
    s.PomSecond = in.CernaOkna ? 0xC0C0C0 : 0x808080;
    return s;
}

// Counts the TGdsPoly sources whose Repos() is set: three such sources, one of them without
// Repos(), give 2. Without the main data or its broker the result is 0.
int32_t OpenWorkDrawings() {
    int32_t n = 0;
    if (const TMainPom* pom = MainPomPtr(); pom && pom->GDB)
        for (TGDSource* g : pom->GDB->GDS_L)
            if (auto* q = dynamic_cast<TGdsPoly*>(g); q && q->Repos())
                ++n;
    return n;
}

// The fields taken from the main data keep their defaults, false and 0, when there is none, so the
// rule then hides or disables what depends on them.
TMenuItemsInput TMainForm::MenuItemsInput() const {
    TMenuItemsInput in;
    in.Destroying = FDestroyed;
    in.Windows = !FMdi->subWindowList().isEmpty();
    if (const TMainPom* pom = MainPomPtr()) {
        in.DrawingUnderEdit = pom->wQyd() != nullptr;
        in.PocTbm = pom->PocTbm;
        in.QyoCount = static_cast<int32_t>(pom->QYOList.size());
        in.PocDbfInfo = pom->PocDbfInfo;
        in.Selection = pom->GDB && pom->GDB->IsSelection();
    }
    in.WorkDrawings = OpenWorkDrawings();
    in.ShpUnderEdit = wShp != nullptr;
    in.DgnUnderEdit = wDgn != nullptr;
    in.ObrUnderEdit = wObr != nullptr;
    in.NumZxl = NumZxl;
    in.CuzkOK = MainSettings().KnCuzkOK;
    in.WmsAllowed = MainSettings().WmsAllowed;
    // A missing property reads as 0, which leaves the toolbar disabled, since the rule asks for
    // exactly 1.
    in.ViewToolbarTag = TBToolPohledy->property("Tag").toInt();
    // isHidden looks at the toolbar's own state; isVisible would also be false while the main
    // window itself is hidden, as it is in the tray.
    in.ViewToolbarVisible = !TBToolPohledy->isHidden();
    in.CernaOkna = MainSettings().CernaOkna;
    in.KuDbConnected = PrehledKU().Connected();
    return in;
}

// Does nothing until the command table exists. Call it again after a change in anything
// MenuItemsInput reads, as the items don't follow by themselves.
void TMainForm::UpdateMenuItems() {
    TFCmdLst* table = CmdLstPtr();
    if (!table)
        return;
    const TMenuItemsState s = MenuItemsState(MenuItemsInput());
    auto fn = [table](TCmd c) { return table->Fn(c); };
    // Only ever enables: while the window is being destroyed the command keeps the state it had.
    if (s.Cmd77Enabled)
        fn(TCmd::fnHelpRoot)->SetEnabled(true);
    TBToolPoz->setVisible(s.DrawToolbar);
    // A submenu is hidden through its action in the menu bar; setVisible on the QMenu itself would
    // open or close the popup.
    mnProtokoly->menuAction()->setVisible(s.Protokoly);
    mnDgn->menuAction()->setVisible(s.Dgn);
    mnObr->menuAction()->setVisible(s.Obr);
    mnShp->menuAction()->setVisible(s.Shp);
    mnRastr1->menuAction()->setVisible(s.Rastr);
    mnSluzby->menuAction()->setVisible(s.Sluzby);
    mnOkna->menuAction()->setVisible(s.Okna);
    mnPoznamky->menuAction()->setVisible(s.Poznamky);
    // Depends on the menu's content, not on the snapshot: an empty menu is not shown.
    mnPohled->menuAction()->setVisible(!mnPohled->isEmpty());
    fn(TCmd::fnInfoKnCUZK)->SetEnabled(s.Cmd202Enabled);
    TBToolPohledy->setEnabled(s.ViewToolbarEnabled);
    // setChecked emits toggled but not triggered, and the item's handler listens to triggered, so
    // this doesn't run it.
    TBZmenaPohledu->setChecked(s.ZmenaPohleduChecked);
    fn(TCmd::fnSelect1)->SetVisible(s.Cmd1Visible);
    fn(TCmd::fnPrehledKU)->SetVisible(s.Cmd216Visible);
    fn(TCmd::fnDbInfo1)->SetVisible(s.Cmd19Visible);
    fn(TCmd::fnDbFind1)->SetVisible(s.Cmd20Visible);
    fn(TCmd::fnImportWmsCuzk)->SetEnabled(s.Cmd251Enabled);
    fn(TCmd::fnWmsVyrez)->SetEnabled(s.Cmd268Enabled);
    fn(TCmd::fnKnWMS)->SetEnabled(s.Cmd250Enabled);
    for (TCmd c : {TCmd::fn_F9, TCmd::fn_F10, TCmd::fn_F12})
        fn(c)->SetVisible(s.FKeysVisible);
    fn(TCmd::fnUserUnSel)->SetEnabled(s.Cmd128Enabled);
    // The state alone is not enough: the table's FnLock for this command must be 0 too.
    fn(TCmd::fnLyxPorovVykr)->SetEnabled(s.Cmd241Enabled && table->FnLock(CmdNo(TCmd::fnLyxPorovVykr)) == 0);
    // The active raster's extra transformation or local shift can be dropped.
    auto* ras = dynamic_cast<TGdsRast*>(rrr);
    // With no active raster, or a source of another type, the cast gives null, and so the reset
    // stays disabled.
    const TBaseBitmap* bitmap = ras ? ras->Ras() : nullptr;
    fn(TCmd::fnRasResetTransf)->SetEnabled(bitmap && (bitmap->JeTransformace() || bitmap->JePosun()));
    // Georeferencing and the local shift work on the active raster only.
    fn(TCmd::fnRasTransf)->SetEnabled(ras != nullptr);
    fn(TCmd::fnRasPosun)->SetEnabled(ras != nullptr);
    MainSettings().PomColor = s.PomColor;
    UpdateWindowItems(); // the start-up registers some windows after the main window is made
    MarkUnbuiltCmds();
}

// The flag lives in the settings, the colour context, the broker and the current view, so change
// it through here to keep them in step. The broker and the view are skipped while they don't
// exist.
void TMainForm::SetCernaOkna(bool black) {
    MainSettings().CernaOkna = black;
    ColorsCtx().CernaOkna = black; // the colour controls' background
    // Needed when the call doesn't come from the item itself; the handler is bound to triggered,
    // so there is no recursion.
    mnCernaOkna->setChecked(black);
    if (TMainPom* pom = MainPomPtr(); pom && pom->GDB) {
        pom->GDB->CerneOkno = black;
        if (TGDView* v = pom->GDB->GDVA())
            v->SetCerneOkno(black);
    }
}

// The font dialog also holds the chosen font, so the caller must put the font there before
// calling.
void TMainForm::SendFontToAllForms() {
    SendToAllForms(GDM_FONTCHANGED, 0, FontDialog1->currentFont());
}

namespace {

// Items that open a window of another subsystem: enabled only while the registry can make it.
struct TWindowItem {
    // A pointer to member, because the table is shared and static while the actions belong to a
    // window; the members listed must be public.
    QAction* TMainForm::*Item;
    const char* Name;
    const char* Caption;
    TWinClass Class;
};

// Rows appear in the menu in this order. A new row gets its item, its click handler and its
// enabling from the loops over this table.
const TWindowItem WindowItems[] = {
    {&TMainForm::mnMonitor1, "mnMonitor1", "Monitor", TWinClass::TFSetMonitor},
    {&TMainForm::TbSelHiliteCol, "TbSelHiliteCol", "Barva vybíraných objektů", TWinClass::TFColHilitePen},
    {&TMainForm::TbSelEditCol, "TbSelEditCol", "Barva nových objektů", TWinClass::TFColEditPen},
    {&TMainForm::TBKoleckoMys, "TBKoleckoMys", "Kolečko myši", TWinClass::TFKoleckoMysi},
    {&TMainForm::tbXYDoSchtanky, "tbXYDoSchtanky", "Souřadnide do schránky", TWinClass::TFXY_ClipFormat},
    {&TMainForm::TbWmsProxy, "TbWmsProxy", "Proxy server", TWinClass::TFWmsProxy},
    {&TMainForm::TBItem42, "TBItem42", "Import VFK", TWinClass::TFKn},
    {&TMainForm::mnTrData, "mnTrData", "Transformace", TWinClass::TFTrData},
    {&TMainForm::GPS1, "GPS1", "GPS", TWinClass::TFGps},
    {&TMainForm::TBItem12, "TBItem12", "O aplikaci", TWinClass::TFAbout},
};

// The menu owns the returned action. Captions are UTF-8 because of their Czech letters.
QAction* AddItem(QMenu* menu, const char* name, const char* caption, bool checkable = false) {
    QAction* a = menu->addAction(QString::fromUtf8(caption));
    a->setObjectName(name);
    a->setCheckable(checkable);
    return a;
}

} // namespace

// Call once, as a second call would append and connect everything again. It must precede
// BindOpener, which connects the favourites menu made here, and mnSeznamRefVyk must already exist.
void TMainForm::BuildSettingsMenu() {
    QMenu* m = mnNastaveni;
    TBItem62 = AddItem(m, "TBItem62", "Formuláře na obrazovku1");
    connect(TBItem62, &QAction::triggered, this, [] { ArrangeFormsOnScreen(); });
    mnFont = AddItem(m, "mnFont", "Font");
    connect(mnFont, &QAction::triggered, this, [this] {
        FontDialog1->setCurrentFont(font());
        if (ExecDialog(*FontDialog1) != QDialog::Accepted)
            return;
        QFont f = FontDialog1->selectedFont();
        // Fixed pitch is requested whatever the user picked, and the font goes back into the
        // dialog because SendFontToAllForms reads it from there.
        f.setFixedPitch(true);
        FontDialog1->setCurrentFont(f);
        SendFontToAllForms();
    });
    mnCernaOkna = AddItem(m, "mnCernaOkna", "Černá okna", true);
    connect(mnCernaOkna, &QAction::triggered, this, [this](bool on) { SetCernaOkna(on); });
    m->addAction(mnSeznamRefVyk);
    // The favourites' list files, beside the item that edits them.
    PopMruOblibene = m->addMenu(QString::fromUtf8("Oblíbené výkresy"));
    PopMruOblibene->setObjectName("PopMruOblibene");
    TBTestCUZK = AddItem(m, "TBTestCUZK", "Auto test připojení KN", true);
    connect(TBTestCUZK, &QAction::triggered, this, [this](bool on) { AutoTestCuzkClick(on); });
    TBplochyHa = AddItem(m, "TBplochyHa", "Plochy v hektarech", true);
    // Bound to toggled, so setting the check mark from code updates the setting as well as a click
    // does.
    connect(TBplochyHa, &QAction::toggled, this, [](bool on) { MainSettings().PlochyHa = on; });
    TbAutoSave = AddItem(m, "TbAutoSave", "Automaticky ukládej nastavení ", true);
    TbAutoRestore = AddItem(m, "TbAutoRestore", "Automaticky obnov nastavení ", true);
    TBHesloWSDP = AddItem(m, "TBHesloWSDP", "Heslo WSDP");
    connect(TBHesloWSDP, &QAction::triggered, this, [] {
        HesloWSDP(MainPom().WSDPUcet, MainPom().WSDPHeslo,
                  dynamic_cast<TUserPasswordWindow*>(ShellWindows().Get(TWinClass::TFUserHeslo)));
    });
    TBItem7 = AddItem(m, "TBItem7", "Úvod");
    connect(TBItem7, &QAction::triggered, this, [this] { CmdLst().Fn(TCmd::fnHelpRoot)->Execute(); });
    TBZmenaPohledu = AddItem(m, "TBZmenaPohledu", "Změna pohledu", true);
    connect(TBZmenaPohledu, &QAction::triggered, this, [this](bool on) {
        TBToolPohledy->setVisible(on);
        // The mark is read back from the toolbar, so it shows what really happened to it.
        TBZmenaPohledu->setChecked(!TBToolPohledy->isHidden());
    });
    for (const TWindowItem& w : WindowItems) {
        QAction* a = AddItem(m, w.Name, w.Caption);
        this->*w.Item = a;
        // The class is captured by value and the window looked up at the click, so one registered
        // after the menu was built is still found.
        connect(a, &QAction::triggered, this, [cls = w.Class] {
            if (TShellWindow* win = ShellWindows().Get(cls))
                win->Show();
        });
    }
    TBTestujKnCuzak = AddItem(m, "TBTestujKnCuzak", "Test nahlížení do KN");
    connect(TBTestujKnCuzak, &QAction::triggered, this, [this] {
        MainPom().TestInternetCUZK();
        // After the test, so that the items are worked out from the state it leaves.
        UpdateMenuItems();
    });
    connect(mnRastr1, &QMenu::aboutToShow, this, [this] {
        // Set at each opening, so a change of raster needs no refresh: a source /data/mapa.tif
        // gives "Aktivní rastr [mapa.tif]". With no raster the command's own text returns.
        mnRasSetAct->setText(rrr ? QString::fromStdString("Aktivní rastr [" + platform::ExtractFileName(rrr->SourceName()) + "]")
                                 : FActions->Fn(TCmd::fnRasSetAct)->text());
    });
    UpdateWindowItems();
}

// Runs at the end of BuildSettingsMenu and again in each full refresh, so items whose window
// registers later become enabled then.
void TMainForm::UpdateWindowItems() {
    for (const TWindowItem& w : WindowItems)
        (this->*w.Item)->setEnabled(ShellWindows().Registered(w.Class));
    TBItem7->setEnabled(CmdLst().Fn(TCmd::fnHelpRoot)->Built());
    // Needs both a SHP under edit and the registered export window.
    TbShpExportXYZ->setEnabled(wShp != nullptr && ShellWindows().Registered(TWinClass::TFShpExportXYZ));
    mnNove3dOkno->setEnabled(ShellWindows().Registered(TWinClass::TMpChild3dF));
}

void TMainForm::AutoTestCuzkClick(bool on) {
    if (on) {
        MainPom().TestInternetCUZK();
        UpdateMenuItems();
        return;
    }
    // A running information command is ended before its action is unchecked and disabled.
    if (MainPom().Cmd == CmdNo(TCmd::fnInfoKnCUZK))
        EndCmd();
    TCmdAction* info = CmdLst().Fn(TCmd::fnInfoKnCUZK);
    info->SetChecked(false);
    info->SetEnabled(false);
}

void TMainForm::ViewToolbarClick(int32_t tag) {
    TMainPom* pom = MainPomPtr();
    // Null when the main data, the broker or the current view is missing; the click is then
    // ignored.
    TGDView* v = pom && pom->GDB ? pom->GDB->GDVA() : nullptr;
    if (!v || !MapWindowOf(*v))
        return; // only for a view of a map window
    // The previous view is restored by a direct call, while other tags are posted as int64_t. The
    // message parameter is a std::any, which matches exact types only, so changing that type means
    // changing the receiver too.
    if (tag == CmdNo(TViewCmd::fnOknoMinule))
        v->RestoreOldView();
    else // the rectangle (2), the arrow (6) and the centre (8) are view commands as well
        platform::MessageBus().Post(pom->Receiver(), GDM_VIEWCMD, 0, int64_t{tag});
}

} // namespace tarvo
