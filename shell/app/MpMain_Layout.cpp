// The main window's menus and toolbars, all linked to the command table's shared actions.
#include "shell/app/MpMain.h"

#include "shell/MpMain_Open.h"
#include "shell/ShellContext.h"
#include "shell/ShellDialogs.h"
#include "shell/ShellWindows.h"
#include "shell/UActLst.h"
#include "shell/app/ExportWindows.h"
#include "shell/app/UActLst_Qt.h"

#include <QAction>
#include <QFontDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

namespace tarvo {

namespace {

// The title passes through fromUtf8 because the Czech names hold accented letters, and an "&" in
// it marks the next letter as the keyboard mnemonic. The bar owns the menu, and the menus stand in
// the order of these calls.
QMenu* AddMenu(QMenuBar* bar, const char* name, const char* title) {
    QMenu* m = bar->addMenu(QString::fromUtf8(title));
    m->setObjectName(name);
    return m;
}

// The main part of the button triggers the command's action and the arrow beside it opens the
// popup, which BuildMenus attaches later. The default action supplies the text, icon and check
// state.
QToolButton* LayerButton(QWidget* parent, const char* name, QAction* action) {
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setDefaultAction(action);
    b->setPopupMode(QToolButton::MenuButtonPopup);
    // The value has to be set: a missing property reads as 0 through toInt, and the layer switch
    // code takes only negative numbers as unbound.
    b->setProperty("Tag", -1); // bound to no source
    return b;
}

QLabel* CornerLabel(QWidget* parent, const char* name, const char* text) {
    auto* l = new QLabel(QString::fromUtf8(text), parent);
    l->setObjectName(name);
    return l;
}

} // namespace

// FActions must exist before this runs, since the menu and toolbar builders dereference it without
// a test.
void TMainForm::BuildLayout() {
    BuildMenus();
    BuildToolbars();
    BuildSettingsMenu();

    // The dialog is only created here, not shown; the main window owns it, and the option limits
    // its list to monospaced fonts.
    FontDialog1 = new QFontDialog(this);
    FontDialog1->setObjectName("FontDialog1");
    FontDialog1->setOption(QFontDialog::MonospacedFonts);
    Timer1 = new QTimer(this);
    Timer1->setObjectName("Timer1");
    // Milliseconds; setting the interval does not start the timer.
    Timer1->setInterval(10);
}

void TMainForm::BuildMenus() {
    TBMainMenu = menuBar();
    TBMainMenu->setObjectName("TBMainMenu");
    mnVykres = AddMenu(TBMainMenu, "mnVykres", "&Výkres");
    mnSluzby = AddMenu(TBMainMenu, "mnSluzby", "&Služby");
    mnProtokoly = AddMenu(TBMainMenu, "mnProtokoly", "Protokoly");
    mnRastr1 = AddMenu(TBMainMenu, "mnRastr1", "&Rastr");
    mnDgn = AddMenu(TBMainMenu, "mnDgn", "&Dgn");
    mnObr = AddMenu(TBMainMenu, "mnObr", "&Obr");
    mnPoznamky = AddMenu(TBMainMenu, "mnPoznamky", "&Poznámky");
    mnShp = AddMenu(TBMainMenu, "mnShp", "S&hp");
    // Stays empty here. ShowViewMenu clears it and fills it with the active window's items, and
    // hides its title while there are none. An action owned by this menu alone would be deleted by
    // that clearing.
    mnPohled = AddMenu(TBMainMenu, "mnPohled", "Pohled");
    mnOkna = AddMenu(TBMainMenu, "mnOkna", "&Okna");
    mnNapoveda = AddMenu(TBMainMenu, "mnNapoveda", "&Nápověda");

    TCmdQActions& a = *FActions;
    // The notes are opened and created here too: their own menu shows only while notes are under edit.
    for (TCmd c : {TCmd::fnNoveOkno, TCmd::fnOtevrit, TCmd::fnPoznOpen, TCmd::fnPoznZaloz, TCmd::fnReference,
                   TCmd::fnUzavrit, TCmd::fnTisk1, TCmd::fnTiskSoubor})
        mnVykres->addAction(a.Fn(c));
    mnNastaveni = mnVykres->addMenu(QString::fromUtf8("Nastavení"));
    mnNastaveni->setObjectName("mnNastaveni");
    mnVykres->addSeparator();
    mnVykres->addAction(a.Fn(TCmd::fnKonec));
    for (TCmd c : {TCmd::fnInfoObj, TCmd::fnMereni1, TCmd::fnMerDelObj, TCmd::fnUserSel, TCmd::fnUserFind,
                   TCmd::fnDbInfo1, TCmd::fnDbFind1, TCmd::fnLupa1})
        mnSluzby->addAction(a.Fn(c));
    // The land-take project, which no command starts: a project file chosen, or named anew, opens its window.
    QAction* projZabor = mnSluzby->addAction(QString::fromUtf8("Projekt zábor..."));
    projZabor->setObjectName("mnProjZabor");
    // This state holds only for the moment of building; the aboutToShow handler below tests the
    // registration again.
    projZabor->setEnabled(ShellWindows().Registered(TWinClass::TFProjZabor));
    connect(projZabor, &QAction::triggered, this, [this] {
        TFileDialogSpec spec;
        spec.Title = "Projekt zábor";
        spec.Filter = "Projekt zábor (*.PRJZ)";
        spec.DefaultExt = "PRJZ";
        spec.CreatePrompt = true;
        // A cancelled dialog gives no value, and then nothing is opened.
        const std::optional<std::string> file = ShellDialogs().OpenFileName(spec);
        if (file)
            FOpen->OpenFileMru(*file, false); // the open table's row of the project window
    });
    // Asked at each opening of the menu, so a window class registered after the layout was built
    // still enables the item.
    connect(mnSluzby, &QMenu::aboutToShow, this,
            [projZabor] { projZabor->setEnabled(ShellWindows().Registered(TWinClass::TFProjZabor)); });
    for (TCmd c :
         {TCmd::fnImportRastru, TCmd::fnRasSluc, TCmd::fnRasTransf, TCmd::fnRasPosun, TCmd::fnRasResetTransf})
        mnRastr1->addAction(a.Fn(c));
    // A separate action that takes only the command's text, copied once. Choosing it triggers the
    // table's action, but nothing here carries over that action's enabled or checked state.
    mnRasSetAct = mnRastr1->addAction(a.Fn(TCmd::fnRasSetAct)->text());
    mnRasSetAct->setObjectName("mnRasSetAct");
    connect(mnRasSetAct, &QAction::triggered, a.Fn(TCmd::fnRasSetAct), &QAction::trigger);
    for (TCmd c :
         {TCmd::fnDgnList, TCmd::fnDgnCopySel, TCmd::fnDgnZmenaCel, TCmd::fnDgnDelMsl, TCmd::fnDgnEnMsl1,
          TCmd::fnDgnAddMsl, TCmd::fnDgnEdLnk, TCmd::fnDgnPlineShape, TCmd::fnDgnHledTxt})
        mnDgn->addAction(a.Fn(c));
    // The special-line item stays the last one (the desktop check reaches it from the end).
    for (TCmd c :
         {TCmd::fnPoznZaloz, TCmd::fnPoznOpen, TCmd::fnLyxTvorAreal, TCmd::fnLyxPlochyGP, TCmd::fnLyxPopisGP,
          TCmd::fnLyxBonityGP, TCmd::fnLyxUzly, TCmd::fnLyxUzlyGP, TCmd::fnLyxUzlyGPKN, TCmd::fnLyxCastGP, TCmd::fnLyxKmdPrZme, TCmd::fnLyxKmdNaZme, TCmd::fnLyxKmdDotransf, TCmd::fnSezMerPoDoVFK, TCmd::fnLyxTestKresbyMdb, TCmd::fnLyxTestCentrKul13, TCmd::fnLyxSezTest1, TCmd::fnLyxSezTestMdb, TCmd::fnLyxBodyRES, TCmd::fnLyxNahradBl, TCmd::fnLyxPorovVykr, TCmd::fnLyxDuplicityDKM, TCmd::fnLyxTestLine, TCmd::fnLyxKrizeni, TCmd::fnLyxSpecTxt,
          TCmd::fnLyxListElem, TCmd::fnLyxVybObj, TCmd::fnLyxAnal, TCmd::fnSelFastFn, TCmd::fnMenuSelFn,
          TCmd::fnLyxSpecLine})
        mnPoznamky->addAction(a.Fn(c));
    BuildLandUseItems();
    BuildExportMenu();
    BuildPozUprMenu();
    BuildGpXlsMenu();
    for (TCmd c : {TCmd::fnNoveOkno, TCmd::fnWindowTileV, TCmd::fnWindowArrange1})
        mnOkna->addAction(a.Fn(c));
    mnNove3dOkno = mnOkna->addAction(QString::fromUtf8("3D okno"));
    mnNove3dOkno->setObjectName("mnNove3dOkno");
    mnNove3dOkno->setCheckable(true);
    // Connected to triggered, which setChecked does not emit. Switch3dWindow and the 3D window's
    // OnHide both uncheck the item by setChecked(false); with toggled, that would call
    // Switch3dWindow again.
    connect(mnNove3dOkno, &QAction::triggered, this, [this](bool on) { Switch3dWindow(on); });
    mnNapoveda->addAction(a.Fn(TCmd::fnHelpRoot));
    TbShpExportXYZ = mnShp->addAction(QString::fromUtf8("Export souřadnic"));
    TbShpExportXYZ->setObjectName("TbShpExportXYZ");
    // wShp is read at the click, not when the menu is built, so the export gets the layer open at
    // that time; SourceClosing sets it to null.
    connect(TbShpExportXYZ, &QAction::triggered, this, [this] { ExportShpXYZ(wShp); });

    // The bar's corner: the layer switches, the active window's name and the view buttons.
    auto* corner = new QWidget(TBMainMenu);
    corner->setObjectName("TBMainMenuCorner");
    auto* row = new QHBoxLayout(corner);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    Sb_F9 = LayerButton(corner, "Sb_F9", a.Fn(TCmd::fn_F9));
    Lab_F9 = CornerLabel(corner, "Lab_F9", "");
    Sb_F10 = LayerButton(corner, "Sb_F10", a.Fn(TCmd::fn_F10));
    Lab_F10 = CornerLabel(corner, "Lab_F10", "");
    Sb_F12 = LayerButton(corner, "Sb_F12", a.Fn(TCmd::fn_F12));
    Lab_F12 = CornerLabel(corner, "Lab_F12", "");
    // The text stands until ActiveViewChanged puts the first three characters of the window's
    // title here. FillLayerPopup hands this text on as the label of a newly bound switch.
    LabOknoWM = CornerLabel(corner, "LabOknoWM", "W0");
    // LayerSwitches reads the three button members, so this loop must come after their creation.
    // Each popup starts empty and is refilled whenever it opens, so it follows the sources
    // registered at that time. The button is the popup's parent because setMenu does not take
    // ownership.
    for (QToolButton* b : LayerSwitches()) {
        auto* popup = new QMenu(b);
        b->setMenu(popup);
        QObject::connect(popup, &QMenu::aboutToShow, this, [this, b, popup] { FillLayerPopup(b, popup); });
    }
    // The list type is spelled out because buttons and labels have different pointer types, from
    // which no common one would be deduced.
    for (QWidget* w :
         std::initializer_list<QWidget*>{Sb_F9, Lab_F9, Sb_F10, Lab_F10, Sb_F12, Lab_F12, LabOknoWM})
        row->addWidget(w);
    // Tags run from 1 to 8 and slots from 0 to 7: tag 3 lands in TbPohled[2], the button
    // SetMinuleStates enables and disables. Every one of these tags must exist in ActionListOkna,
    // as the result of FindTag is dereferenced at once.
    for (int i = 0; i < 8; ++i) {
        auto* b = new QToolButton(corner);
        b->setObjectName(QString("TbPohled_%1").arg(i + 1));
        b->setDefaultAction(FActions->Action(*CmdLst().ActionListOkna.FindTag(i + 1)));
        row->addWidget(b);
        TbPohled[static_cast<size_t>(i)] = b;
    }
    TBMainMenu->setCornerWidget(corner);
}

void TMainForm::BuildToolbars() {
    TCmdQActions& a = *FActions;
    TBToolMain = addToolBar(QString::fromUtf8("Hlavní panel"));
    TBToolMain->setObjectName("TBToolMain");
    // Builds a button with its own drop-down and stores the new, still empty menu in the member
    // passed by reference. TBToolMain must be set before the first call, being the parent of each
    // button.
    auto dropDown = [&](TCmd c, const char* name, QMenu*& menu) {
        auto* b = new QToolButton(TBToolMain);
        b->setObjectName(name);
        b->setDefaultAction(a.Fn(c));
        b->setPopupMode(QToolButton::MenuButtonPopup);
        menu = new QMenu(b);
        b->setMenu(menu);
        TBToolMain->addWidget(b);
        return b;
    };
    TbPripoj = dropDown(TCmd::fnReference, "TbPripoj", PopMruPripoj);
    TbPripojWms = dropDown(TCmd::fnWmsOpen, "TbPripojWms", PopWms);
    TbPoznOpen = dropDown(TCmd::fnPoznOpen, "TbPoznOpen", PopMruOpen);
    TbOblibene = dropDown(TCmd::fnPripojList, "TbOblibene", PopRefVyk);
    // Must follow dropDown, whose setDefaultAction puts the command's own text on the button.
    TbOblibene->setText(QString::fromUtf8("Oblíbené výkresy"));
    mnSeznamRefVyk = new QAction(QString::fromUtf8("Nastav oblíbené výkresy"), this);
    mnSeznamRefVyk->setObjectName("mnSeznamRefVyk");
    TBToolMain->addAction(mnSeznamRefVyk);
    for (TCmd c : {TCmd::fnTisk1, TCmd::fnInfoObj, TCmd::fnMereni1, TCmd::fnMerDelObj, TCmd::fnUserSel,
                   TCmd::fnUserFind, TCmd::fnDbInfo1, TCmd::fnDbFind1, TCmd::fnInfoKnCUZK, TCmd::fnKnWMS,
                   TCmd::fnWmsInfo})
        TBToolMain->addAction(a.Fn(c));

    // Built apart from its placing because addToolBar with a title alone would put the bar at the
    // top, not at the left edge.
    TBToolPoz = new QToolBar(QString::fromUtf8("Kreslení"), this);
    TBToolPoz->setObjectName("TBToolPoz");
    addToolBar(Qt::LeftToolBarArea, TBToolPoz);
    // Command numbers in button order. Each must be in the command table, since the looked-up
    // command is dereferenced directly.
    for (uint16_t n : {203, 62, 141, 114, 65, 66, 64, 131, 67, 71, 130, 155, 85, 135, 150, 70})
        TBToolPoz->addAction(a.Action(*CmdLst().Fn(n)));

    TBToolPohledy = addToolBar(QString::fromUtf8("Změna pohledu"));
    TBToolPohledy->setObjectName("TBToolPohledy");
    // 0 means that no map window's view is active; ActiveViewChanged sets 1 for one that is and
    // enables the bar accordingly.
    TBToolPohledy->setProperty("Tag", 0);
    TBLabOkno = new QLabel(TBToolPohledy);
    TBLabOkno->setObjectName("TBLabOkno");
    TBToolPohledy->addWidget(TBLabOkno);
    struct TViewButton {
        int32_t Tag;
        const char* Caption;
    };
    // The rows give the order on screen, the tags the identity, and the two differ at the end:
    // "Centr" is added seventh with tag 8, "Překreslit" eighth with tag 7.
    static const TViewButton buttons[] = {{1, "Vidět vše"}, {2, "Okno"},      {3, "Minulé okno"},
                                          {4, "Zoom -"},    {5, "Zoom +"},    {6, "Posunout"},
                                          {8, "Centr"},     {7, "Překreslit"}};
    for (const TViewButton& b : buttons) {
        QAction* act = TBToolPohledy->addAction(QString::fromUtf8(b.Caption));
        act->setData(b.Tag);
        // Stored by tag, not by position, so "Centr" goes to slot 7 and "Minulé okno" to slot 2,
        // which the view handlers enable by that index. Tags must be unique and start at 1; a 0
        // would wrap to a huge index.
        TBPohledy[static_cast<size_t>(b.Tag - 1)] = act;
        connect(act, &QAction::triggered, this, [this, tag = b.Tag] { ViewToolbarClick(tag); });
    }
}

} // namespace tarvo
