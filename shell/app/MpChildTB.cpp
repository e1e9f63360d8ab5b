// The map window of drawings: its popups, view submenu and view buttons, their states and items.
#include "shell/app/MpChild.h"

#include "display/DGBroker.h"
#include "display/DGBroker_View.h"
#include "display/DGBroker_ViewUtil.h" // TypeContains
#include "display/DgContext.h"
#include "formats/dxf/DxfGds.h"
#include "platform/Path.h"
#include "shell/DMainPom.h"
#include "shell/MapWinDialogs.h"
#include "shell/MpChild_Rules.h"
#include "shell/ShellContext.h"
#include "shell/ShellDialogs.h"
#include "shell/ShellWindows.h"
#include "shell/UActLst.h"
#include "shell/app/UActLst_Qt.h"
#include "workdrawing/DWorkGds.h"
#include "workdrawing/DWorkGds_Msg.h" // GDM_CLOSEPOLY1..3
#include "foundation/DSysUtil_Numbers.h" // GonyZRad, RadZGonu

#include <QAction>
#include <QMenu>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace tarvo {

using platform::MessageBus;

namespace {

// A menu's own item for a shared action of the command table: it follows the action's image, check
// and enabled state and triggers it; its caption and visibility stay its own.
QAction* LinkedAction(QAction* shared, QObject* parent) {
    // The present state is copied first, because the changed signal below reports later changes
    // only.
    auto* a = new QAction(shared->icon(), shared->text(), parent);
    a->setCheckable(shared->isCheckable());
    a->setChecked(shared->isChecked());
    a->setEnabled(shared->isEnabled());
    a->setToolTip(shared->toolTip());
    // For a checkable item the click has already toggled the copy; triggering the shared action
    // toggles that one too, and its changed signal then brings both to the same state. setChecked
    // doesn't emit triggered, so the two can't call each other in a circle.
    QObject::connect(a, &QAction::triggered, shared, [shared] { shared->trigger(); });
    // With the copy as context, the connection ends when the menu or toolbar that owns the copy is
    // deleted, although the shared action lives on.
    QObject::connect(shared, &QAction::changed, a, [a, shared] {
        a->setEnabled(shared->isEnabled());
        a->setChecked(shared->isChecked());
        a->setIcon(shared->icon());
    });
    return a;
}

QAction* ViewAction(TCmdQActions& actions, TViewCmd c) {
    // The command must have an entry in ActionListOkna, as the result of the lookup is
    // dereferenced at once.
    return actions.Action(*CmdLst().ActionListOkna.FindTag(CmdNo(c)));
}

// An unknown name gives null, which Link accepts by adding no item.
QAction* FixAction(TCmdQActions& actions, const char* name) {
    const TCmdAction* a = CmdLst().ActionListFix.FindName(name);
    return a ? actions.Action(*a) : nullptr;
}

// Items that open a window of another subsystem keep its class; they are enabled while the registry
// can make the window.
constexpr const char* WindowClass = "WindowClass";

// A null Caption or Hint leaves that text as it was built: pmXYdoSchranky keeps its caption and
// gets only a new status tip.
struct TEnglishCaption {
    const char* Name;
    const char* Caption;
    const char* Hint;
};
// Names are matched exactly against the object names given by Add and Link, so an item renamed
// there must be renamed here too. One name may match items in several menus.
const TEnglishCaption EnglishCaptions[] = {
    {"pmOkno", "Window area", nullptr},
    {"pmMinule", "Last zoom", nullptr},
    {"pmViewFit", "Fit all", nullptr},
    {"pmZmenaPohledu", "Change view", nullptr},
    {"pmVykresy", "File settings", "File settings"},
    {"mnVykresy", "File settings", "File settings"},
    {"pmPosuout", "Move", nullptr},
    {"pmStred", "Coordinates of window center", nullptr},
    {"pmMeritko", "Window scale", nullptr},
    {"pmRoundScale", "Round scale", nullptr},
    {"pmRotation", "Rotation", nullptr},
    {"pmPrekreslit", "Update view", nullptr},
    {"pmRestart1", "Save", nullptr},
    {"pmUzavri", "Close up", nullptr},
    {"pmZpet", "Undo", nullptr},
    {"pmStorno", "Cancel", nullptr},
    {"pmFixsmer", "Line direction", nullptr},
    {"pmFixDelka", "Line lenght", nullptr},
    {"pmAutoFixSmer", "Auto Line direction", nullptr},
    {"pmDelkaDoSchranky", "Distance to clipboard", nullptr},
    {"pmSmerDoSchranky", "Direction to clipboard", nullptr},
    {"pmNicnechci", "None", nullptr},
    {"mnCerneOkno", "Black background", "Black or white background"},
    {"mnDoSchranky", "Copy to clipboard", "Copy to clipboard"},
    {"pmXYdoSchranky", nullptr, "Coordinates to clipboard"},
    {"TbMalujtecky", "Show vertex", nullptr},
};

// Items hidden while the feature-type profile is loaded.
const char* const ProfileHiddenItems[] = {"Smrdoschrnky1", "mnZmenaPohledu",  "mnKladJTSK",
                                          "mnKlad2880",    "TbBlackAndWhite", "mnVlastnostiKresby"};

} // namespace

TMpChildF::TMpChildF(QMdiArea& area, const std::string& name, TCmdQActions& actions)
    : TMpChildF_(area, name), FPopupMenu1(new QMenu(this)), FPopupMenu2(new QMenu(this)),
      FNastav1(new QMenu(QString::fromUtf8("&Pohled"), this)) {
    FPopupMenu1->setObjectName("PopupMenu1");
    FPopupMenu2->setObjectName("PopupMenu2");
    FNastav1->setObjectName("Nastav1");
    // The order matters. The builders need the three menus, and BuildViewMenu ends with a pass
    // over the popups, which must be filled by then. All that follows looks items up by name, and
    // some lookups are dereferenced without a test.
    BuildPopups(actions);
    BuildViewMenu(actions);
    BuildButtons(actions);

    // No view exists yet, so the site's setting goes only to the control's background and the
    // check mark.
    const bool black = MainSettings().CernaOkna;
    QPalette pal = Control().palette();
    pal.setColor(QPalette::Window, black ? Qt::black : Qt::white);
    Control().setPalette(pal);
    Item("mnCerneOkno")->setChecked(black);
    if (Disp().ShellSettings.English)
        SetEnglish();
    if (WorkGdsCtx().FeatProfile) // the profile's feature types leave no room for these
        for (const char* name : ProfileHiddenItems)
            ForEachItem(name, [](QAction& a) { a.setVisible(false); });
    Control().setContextMenuPolicy(Qt::CustomContextMenu);
    connect(&Control(), &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        // States are worked out at each opening, as the broker's allowed commands change while the
        // user draws. The position comes in the control's coordinates and has to be mapped to the
        // screen.
        PopupStates();
        Popup()->popup(Control().mapToGlobal(at));
    });
}

TMpChildF::~TMpChildF() = default;

QAction* TMpChildF::Add(QMenu* menu, const char* name, const char* caption, std::function<void()> onClick) {
    QAction* a = menu->addAction(QString::fromUtf8(caption));
    // The object name is the key by which the state methods, the English captions and Item find
    // the entry again.
    a->setObjectName(name);
    a->setShortcutContext(Qt::WidgetShortcut); // the map keys run through the helper's key filter
    // Without a callback the item does nothing by itself; pmDKMgrayed is connected separately, as
    // its handler needs the check state.
    if (onClick)
        connect(a, &QAction::triggered, this, std::move(onClick));
    return a;
}

QAction* TMpChildF::Link(QMenu* menu, QAction* shared, const char* name) {
    if (!shared)
        return nullptr;
    // The menu is the copy's parent, which both frees it with the menu and lets findChildren on
    // the menu find it. QMenu::addAction alone would not take it over.
    QAction* a = LinkedAction(shared, menu);
    a->setObjectName(name);
    menu->addAction(a);
    return a;
}

void TMpChildF::BuildPopups(TCmdQActions& actions) {
    // Both popups are filled in one pass under the same names, so a state set by ForEachItem
    // reaches both. The short one puts the zoom items into a submenu and has additional items for
    // the grey DKM drawings, the fixed directions and length, and the address search.
    for (QMenu* m : {FPopupMenu1, FPopupMenu2}) {
        const bool shortOne = m == FPopupMenu1;
        Link(m, ViewAction(actions, TViewCmd::fnOkno), "pmOkno");
        Link(m, ViewAction(actions, TViewCmd::fnOknoMinule), "pmMinule");
        Link(m, ViewAction(actions, TViewCmd::fnOknoAll), "pmViewFit");
        // In the long popup the zoom items go straight into the menu itself.
        QMenu* zmena = m;
        if (shortOne) {
            zmena = m->addMenu(QString::fromUtf8("Změna pohledu"));
            // A submenu's entry is its menuAction; the name goes there so that the entry can be
            // renamed like a plain item.
            zmena->menuAction()->setObjectName("pmZmenaPohledu");
        }
        Link(zmena, ViewAction(actions, TViewCmd::fnOknoPlus), "pmZoomPlus");
        Link(zmena, ViewAction(actions, TViewCmd::fnOknoMinus), "pmZoomMinus");
        Link(zmena, ViewAction(actions, TViewCmd::fnOknoPosun), "pmPosuout");
        Link(zmena, ViewAction(actions, TViewCmd::fnOknoStred), "pmStred");
        Add(zmena, "pmMeritko", "Měřítko okna", [this] { MeritkoClick(); });
        Add(m, "pmRoundScale", "Zaokrouhlit měřítko", [this] { RoundScaleClick(); })->setCheckable(true);
        Add(m, "pmForceScale", "Neměnit měřítko")->setVisible(false);
        Add(m, "pmRotation", "Rotace", [this] { RotationClick(); })->setCheckable(true);
        Link(m, ViewAction(actions, TViewCmd::fnOknoPrekresli), "pmPrekreslit");
        if (shortOne) {
            QAction* dkm = Add(m, "pmDKMgrayed", "DKM šedé");
            dkm->setCheckable(true);
            dkm->setShortcut(QKeySequence("Ctrl+G"));
            dkm->setStatusTip(QString::fromUtf8("Nastaví všechnyDKM výkresy do šedé barvy"));
            // triggered hands over the new check state, which the callbacks taken by Add don't
            // receive.
            connect(dkm, &QAction::triggered, this, [this](bool on) { DKMgrayedClick(on); });
        }
        m->addSeparator()->setObjectName("N1");
        Add(m, "pmZpet", "Zpět", [this] { ViewEvent(GDM_UNDOVERT); })->setShortcut(QKeySequence("Ctrl+Z"));
        Add(m, "pmRestart1", "Uložit", [this] { ViewEvent(GDM_ACCEPT); })->setShortcut(QKeySequence("F2"));
        QAction* uzavri = Add(m, "pmUzavri", "Uzavři", [this] { CloseClick(GDM_CLOSEPOLY); });
        uzavri->setData(104);
        uzavri->setShortcut(QKeySequence("Ctrl+C"));
        struct TVariant {
            const char* Name;
            const char* Short;
            const char* Long;
            int Tag;
            uint16_t Code;
            const char* Key;
        };
        static const TVariant variants[] = {
            {"pmClose1", "Uzavři - Začátek   ", "Uzavři - Začátek   ", 101, GDM_CLOSEPOLY1, "Shift+F1"},
            {"pmClose2", "Uzavři - Středem ", "Uzavři - Střed   ", 102, GDM_CLOSEPOLY2, "Shift+F2"},
            {"pmClose3", "Uzavři - Konec   ", "Uzavři - Konec ", 103, GDM_CLOSEPOLY3, "Shift+F3"},
        };
        for (const TVariant& v : variants) {
            // The code is captured by value, each item thus keeping its own.
            QAction* a =
                Add(m, v.Name, shortOne ? v.Short : v.Long, [this, code = v.Code] { CloseClick(code); });
            a->setData(v.Tag);
            a->setShortcut(QKeySequence(v.Key));
            // Hidden until PopupStates finds the matching permission in the broker's state.
            a->setVisible(false);
        }
        Add(m, "pmStorno", "Storno", [this] { StornoClick(); })->setShortcut(QKeySequence("Ctrl+Q"));
        Add(m, "pmDalsiBodKlice", "Nový bod klíče", [this] {
            ViewEvent(GDM_NEXTKEYPT);
        })->setStatusTip(QString::fromUtf8("Další bod do transformačního klíče"));
        if (shortOne) {
            Link(m, FixAction(actions, "fx_SmerAuto"), "pmAutoFixSmer");
            Link(m, FixAction(actions, "fx_Smer"), "pmFixsmer");
            Link(m, FixAction(actions, "fx_SmerDleLine"), "pmSmRovno");
            Link(m, FixAction(actions, "fx_Length"), "pmFixDelka");
        }
        Add(m, "pmVykresy", "Výkresy", [this] { VykresyClick(); });
        if (shortOne) {
            QAction* adr = Add(m, "pmHledejAdresniBod", "Hledej adresní bod", [this] { HledAdrBod_(); });
            adr->setShortcut(QKeySequence("Ctrl+H"));
            // The class number travels as a property of the item; WindowItemStates reads it back
            // and asks the registry about it.
            adr->setProperty(WindowClass, static_cast<int>(TWinClass::TFHledAdr));
        }
        Add(m, "pmXYdoSchranky", "Souřadnice do schránky", [this] { XYDoSchrankyClick(); });
        Add(m, "pmDelkaDoSchranky", "Délka do schránky", [this] { DelkaDoSchrankyClick(); });
        Add(m, "pmSmerDoSchranky", "Jižník do schránky", [this] { SmerDoSchrankyClick(false); });
        Add(m, "Smrdoschrnky1", "Směr X do schránky", [this] { SmerDoSchrankyClick(true); });
        Add(m, "pmNicnechci", "Nic nechci");
    }
}

void TMpChildF::BuildViewMenu(TCmdQActions& actions) {
    QMenu* m = FNastav1;
    // A disabled heading, whose text Activated replaces with the window's own view number.
    Add(m, "mnCisloPohledu", "Pohled W1")->setEnabled(false);
    // This must remain the first submenu made here, since SetEnglish takes the first QMenu child
    // as the one to retitle.
    QMenu* zmena = m->addMenu(QString::fromUtf8("Změna pohledu"));
    zmena->menuAction()->setObjectName("mnZmenaPohledu");
    for (auto [c, name] : {std::pair{TViewCmd::fnOknoAll, "mnOknoAll"},
                           {TViewCmd::fnOkno, "mnOkno"},
                           {TViewCmd::fnOknoMinule, "mnOknoMinule"},
                           {TViewCmd::fnOknoMinus, "mnOknoMinus"},
                           {TViewCmd::fnOknoPlus, "mnOknoPlus"},
                           {TViewCmd::fnOknoPosun, "mnOknoPosun"},
                           {TViewCmd::fnOknoStred, "mnOknoStred"},
                           {TViewCmd::fnOknoPrekresli, "mnOknoPrekresli"}})
        Link(zmena, ViewAction(actions, c), name);
    Add(m, "mnVlastnostiKresby", "Vlastnosti kresby", [this] { VlastnostiKresbyClick(); });
    Add(m, "TbMalujtecky", "Lomové body", [this] { MalujtectkyClick(); })->setCheckable(true);
    Add(m, "mnCerneOkno", "Černé pozadí", [this] { CerneOknoClick(); })->setCheckable(true);
    Add(m, "TbBlackAndWhite", "Černobílá kresba", [this] { BlackAndWhiteClick(); })->setCheckable(true);
    Add(m, "mnKladJTSK", "Klad SJTSK", [this] {
        // The hook is tested at the click as well, independently of the item's enabled state.
        if (MapWinDialogs().OtevriMalJTSK)
            MapWinDialogs().OtevriMalJTSK(*this);
    });
    Add(m, "mnKlad2880", "Klad 2880", [this] {
        if (MapWinDialogs().OtevriRohy2880)
            MapWinDialogs().OtevriRohy2880(*this);
    });
    Add(m, "mnVykresy", "Výkresy", [this] { VykresyClick(); });
    QMenu* dxf = m->addMenu(QString::fromUtf8("Vrstvy &DXF"));
    dxf->menuAction()->setObjectName("mnVrstvyDxf");
    // The three layer lists are filled just before they open, so they follow the sources the view
    // has at that moment.
    connect(dxf, &QMenu::aboutToShow, this, [this, dxf] { FillLayers(*dxf, gds_Dxf, "Žádný výkres DXF"); });
    QMenu* txx = m->addMenu(QString::fromUtf8("&Textové seznamy"));
    txx->menuAction()->setObjectName("mnTextoveSeznamy");
    connect(txx, &QMenu::aboutToShow, this,
            [this, txx] { FillLayers(*txx, gds_TxtSez, "Žádný textový seznam"); });
    QMenu* ras = m->addMenu("Rastry");
    ras->menuAction()->setObjectName("mnRastry");
    connect(ras, &QMenu::aboutToShow, this, [this, ras] { FillLayers(*ras, gds_Ras, "Žádný rastr"); });
    Add(m, "mnDoSchranky", "Do schránky", [this] {
        DoSchrankyClick();
    })->setStatusTip(QString::fromUtf8("Do schránky"));
    Add(m, "TBImetafile", "Do metafile", [this] { ExpEmfClick(); });
    // Runs last, when the items of all three menus exist.
    WindowItemStates();
}

void TMpChildF::BuildButtons(TCmdQActions& actions) {
    FButtons = new QToolBar(Client());
    FButtons->setObjectName("ViewButtons");
    FButtons->setIconSize(QSize(16, 16));
    // Index 0 puts the row above the view control. The cast relies on the base constructor having
    // given the client a QVBoxLayout.
    static_cast<QVBoxLayout*>(Client()->layout())->insertWidget(0, FButtons);
    struct TButton {
        TViewCmd Cmd;
        const char* Name;
    };
    static const TButton buttons[] = {
        {TViewCmd::fnOknoAll, "bntAll"},       {TViewCmd::fnOkno, "bntOkno"},
        {TViewCmd::fnOknoMinule, "bntMinule"}, {TViewCmd::fnOknoMinus, "bntMinus"},
        {TViewCmd::fnOknoPlus, "bntPlus"},     {TViewCmd::fnOknoPosun, "bntPosun"},
        {TViewCmd::fnOknoStred, "bntStred"},   {TViewCmd::fnOknoPrekresli, "bntPrekresli"}};
    for (const TButton& b : buttons) {
        QAction* a = LinkedAction(ViewAction(actions, b.Cmd), FButtons);
        a->setObjectName(b.Name);
        FButtons->addAction(a);
        // Kept apart because SetMinuleEnabled switches this one button.
        if (b.Cmd == TViewCmd::fnOknoMinule)
            FBntMinule = a;
    }
}

void TMpChildF::FillLayers(QMenu& menu, TGdsType type, const char* none) {
    // clear also deletes the entries the menu owns, and their connections with them. The entries
    // hold bare pointers to sources, so a list from an earlier opening must not survive.
    menu.clear();
    if (TGDView* v = GDV())
        for (const auto& p : v->ParView()->GDSV)
            if (TGDSource* g = p->GDS; g && g->GdsType() == type)
                connect(menu.addAction(QString::fromStdString(platform::ExtractFileName(g->SourceName()))),
                        &QAction::triggered, this, [this, g] { EditLayerSettings(*g); });
    // Without a view, or with no source of the type, one disabled line tells the user so instead
    // of an empty menu.
    if (menu.isEmpty())
        menu.addAction(QString::fromUtf8(none))->setEnabled(false);
}

void TMpChildF::EditLayerSettings(TGDSource& dxf) {
    // The redraw depends on the answer of EditViewParams; without a view the dialog isn't opened.
    if (TGDView* v = GDV(); v && EditViewParams(*v, dxf))
        v->Invalidate();
}

void TMpChildF::SetEnglish() {
    for (const TEnglishCaption& e : EnglishCaptions)
        for (QMenu* m : {FPopupMenu1, FPopupMenu2, FNastav1})
            for (QAction* a : m->findChildren<QAction*>(e.Name)) {
                if (e.Caption)
                    a->setText(QString::fromUtf8(e.Caption));
                if (e.Hint)
                    a->setStatusTip(QString::fromUtf8(e.Hint));
            }
    // The long popup has no submenu, so only the other two are asked. findChild without a name
    // returns the first one found.
    for (QMenu* sub : {FPopupMenu1->findChild<QMenu*>(), FNastav1->findChild<QMenu*>()})
        if (sub)
            sub->setTitle("Change view");
}

QMenu* TMpChildF::Popup() const {
    const TMainPom* pom = MainPomPtr();
    // Decided at each call, so a change of LongPopup applies from the next opening. Without the
    // helper the short popup is used.
    return pom && pom->LongPopup ? FPopupMenu2 : FPopupMenu1;
}

QAction* TMpChildF::Item(const std::string& name) const {
    const QString n = QString::fromStdString(name);
    // Searches the popup in use and then the view submenu, never the other popup. It suits names
    // of the view submenu; states of popup items go through ForEachItem, or the popup not in use
    // would miss them.
    for (QMenu* m : {Popup(), FNastav1})
        for (QAction* a : m->findChildren<QAction*>(n))
            return a;
    return nullptr;
}

void TMpChildF::ForEachItem(const char* name, const std::function<void(QAction&)>& fn) const {
    for (QMenu* m : {FPopupMenu1, FPopupMenu2, FNastav1})
        for (QAction* a : m->findChildren<QAction*>(name))
            fn(*a);
}

// Two sources decide here: items with a window class ask the registry, the others check whether
// their dialog hook is set. A hook or window registered later is therefore picked up at the next
// call, from PopupStates or Activated.
void TMpChildF::WindowItemStates() {
    for (QMenu* m : {FPopupMenu1, FPopupMenu2, FNastav1})
        for (QAction* a : m->findChildren<QAction*>())
            if (const QVariant cls = a->property(WindowClass); cls.isValid())
                a->setEnabled(ShellWindows().Registered(static_cast<TWinClass>(cls.toInt())));
    if (QAction* a = Item("mnVlastnostiKresby"))
        a->setEnabled(bool(MapWinDialogs().NastavVFlag));
    ForEachItem("mnVykresy", [](QAction& a) { a.setEnabled(bool(MapWinDialogs().ZobrazZdrojeOkna)); });
    if (QAction* a = Item("mnKladJTSK"))
        a->setEnabled(bool(MapWinDialogs().OtevriMalJTSK));
    if (QAction* a = Item("mnKlad2880"))
        a->setEnabled(bool(MapWinDialogs().OtevriRohy2880));
    ForEachItem("pmVykresy", [](QAction& a) { a.setEnabled(bool(MapWinDialogs().ZobrazZdrojeOkna)); });
}

void TMpChildF::PopupStates() {
    const TMainPom* pom = MainPomPtr();
    // With no helper, broker or view the items keep their last states.
    if (!pom || !pom->GDB || !GDV())
        return;
    const TKrStat k = pom->GDB->KrStat;
    const TGDView& v = *GDV();
    auto show = [this](const char* name, bool visible) {
        // A name that only one of the popups has is simply not found in the other.
        ForEachItem(name, [visible](QAction& a) { a.setVisible(visible); });
    };
    show("pmMinule", v.nOldView > 1);
    show("N1", !k.Empty());
    show("pmRestart1", k.Contains(kr_Restart));
    show("pmDalsiBodKlice", k.Contains(kr_NovyBodKlice));
    show("pmStorno", k.Contains(kr_LzeStorno));
    // Going back needs both the permission and at least the state that says there are vertices.
    show("pmZpet", k.Contains(kr_MaVrcholy) && k.Contains(kr_LzeZpet));
    show("pmUzavri", k.Contains(kr_LzeUzavrit));
    show("pmClose1", k.Contains(kr_LzeUzavrit1));
    show("pmClose2", k.Contains(kr_LzeUzavrit2));
    show("pmClose3", k.Contains(kr_LzeUzavrit3));
    for (const char* fix : {"pmAutoFixSmer", "pmFixsmer", "pmSmRovno", "pmFixDelka"})
        show(fix, pom->Digitalizace());
    const bool dkm =
        std::any_of(v.GDSV.begin(), v.GDSV.end(), [](const auto& p) { return TypeContains(p->GDS, "DKM"); });
    // Only clears the mark when the view has no DKM drawing; with one present the mark stays as
    // DKMgrayedClick left it.
    if (!dkm)
        ForEachItem("pmDKMgrayed", [](QAction& a) { a.setChecked(false); });
    // The check marks are read from the view, which may have been changed by other means than
    // these items.
    ForEachItem("pmRoundScale", [&v](QAction& a) { a.setChecked(v.FRoundScale); });
    ForEachItem("pmRotation", [&v](QAction& a) { a.setChecked(v.FRotation != 0); });
    WindowItemStates();
}

void TMpChildF::SetMinuleEnabled(bool enabled) {
    if (FBntMinule)
        FBntMinule->setEnabled(enabled);
}

void TMpChildF::Activated() {
    const QString caption = windowTitle();
    // The first word of the caption is the view's number: a caption "W2 plan" gives "Pohled W2".
    Item("mnCisloPohledu")->setText(QString::fromUtf8("Pohled ") + caption.section(' ', 0, 0));
    if (GDV())
        Item("TbMalujtecky")->setChecked(!(GDV()->VFlag & VfNoVertexDots));
    WindowItemStates();
    // Sent and not posted, so the main window has dealt with the menu before this returns. The
    // pointer goes as a QMenu*, the type the receiver has to ask for.
    MessageBus().Send(MessageBus().MainWindow(), GDM_VIEWACTIVATED, 0, FNastav1);
}

void TMpChildF::HandleMessage(platform::TMessage& m) {
    if (m.Msg == GDM_VERTEXDOTS) {
        // The message carries the new state in WParam: 1 checks the item, any other value clears
        // it. It is handled here and not passed to the base window.
        Item("TbMalujtecky")->setChecked(m.WParam == 1);
        return;
    }
    TMpChildF_::HandleMessage(m);
}

// The items

void TMpChildF::RotationClick() {
    TGDView* v = GDV();
    if (!v)
        return;
    std::string value = RotationText(v->FRotation);
    if (ShellDialogs().InputQuery("Zadání úhlu rotace", "Zadejte úhel v gradech: ", value))
        if (const std::optional<double> g = RotationFromText(value))
            v->SetRotation(*g * RadZGonu);
    // Done after a cancel too: the click has already toggled the checkable item, and this puts the
    // mark back to the view's real rotation.
    ForEachItem("pmRotation", [v](QAction& a) { a.setChecked(v->FRotation != 0); });
}

void TMpChildF::RoundScaleClick() {
    TGDView* v = GDV();
    if (!v)
        return;
    v->SetRoundScale(!v->FRoundScale);
    // Taken from the view after the change, so the items of both popups agree with it.
    ForEachItem("pmRoundScale", [v](QAction& a) { a.setChecked(v->FRoundScale); });
}

// The DKM drawings of the view go grey (colour 7, features 2); the kept values come back after.
void TMpChildF::DKMgrayedClick(bool grey) {
    TGDView* v = GDV();
    if (!v)
        return;
    bool changed = false;
    for (const auto& p : v->GDSV) {
        auto* poly = TypeContains(p->GDS, "DKM") ? dynamic_cast<TGdsPoly*>(p->GDS) : nullptr;
        // The parameters belong to the pair of drawing and view, so other views of the same
        // drawing keep their colours. Sources that aren't a TGdsPoly, or have no such parameters,
        // are passed over.
        TGdsPolyParLvl2* r = poly ? poly->LvlOf(p.get()) : nullptr;
        if (!r)
            continue;
        if (grey) {
            // The old values are kept with the view's entry of the source before they are
            // overwritten: colour 3 becomes 7 and later returns as 3.
            p->SavedOneColor = r->OneColor;
            p->SavedFeatMode = r->FeatMode;
            r->OneColor = 7;
            r->FeatMode = 2;
        } else {
            // A kept colour of 0 comes back as 15, not as 0.
            r->OneColor = p->SavedOneColor == 0 ? 15 : p->SavedOneColor;
            r->FeatMode = p->SavedFeatMode;
        }
        changed = true;
    }
    FDKMSede = grey;
    ForEachItem("pmDKMgrayed", [grey](QAction& a) { a.setChecked(grey); });
    // Without a changed drawing there is nothing to draw anew, though the mark and FDKMSede still
    // follow the click.
    if (changed)
        v->Invalidate();
}

void TMpChildF::MalujtectkyClick() {
    if (TGDView* v = GDV()) {
        // Passes the opposite of the present state: with the bit set, dots are off and the
        // argument is true. The lines below read VFlag again, so SetMalujtectky has to have
        // updated it.
        v->SetMalujtectky((v->VFlag & VfNoVertexDots) != 0);
        Item("TbMalujtecky")->setChecked(!(v->VFlag & VfNoVertexDots));
        MainPom().SetMalujTecky(!(v->VFlag & VfNoVertexDots));
        v->Invalidate();
    }
}

void TMpChildF::VlastnostiKresbyClick() {
    TGDView* v = GDV();
    // The dialog edits this copy; the view's own flags change only after it has answered true.
    uint16_t flag = v ? v->VFlag : 0;
    if (!v || !MapWinDialogs().NastavVFlag || !MapWinDialogs().NastavVFlag(flag))
        return;
    // The dialog ran the loop: the view is looked up again.
    if ((v = GDV()) == nullptr)
        return;
    v->VFlag = flag;
    // The dots are set through the view's method in addition to the plain flag, and the item and
    // the helper then get the same state.
    v->SetMalujtectky(!(flag & VfNoVertexDots));
    Item("TbMalujtecky")->setChecked(!(flag & VfNoVertexDots));
    MainPom().SetMalujTecky(!(flag & VfNoVertexDots));
    MessageBus().SendToAllForms(GDM_ROTATION, 0, v);
    v->Invalidate();
}

void TMpChildF::VykresyClick() {
    if (TGDView* v = GDV(); v && MapWinDialogs().ZobrazZdrojeOkna && MapWinDialogs().ZobrazZdrojeOkna(*v))
        if ((v = GDV()) != nullptr)
            v->Invalidate();
}

void TMpChildF::CerneOknoClick() {
    TGDView* v = GDV();
    if (!v)
        return;
    v->SetCerneOkno(!v->FCerneOkno);
    // The control's own background has to follow the view's, as the constructor set it from the
    // site's setting.
    QPalette pal = Control().palette();
    pal.setColor(QPalette::Window, v->FCerneOkno ? Qt::black : Qt::white);
    Control().setPalette(pal);
    Item("mnCerneOkno")->setChecked(v->FCerneOkno);
    v->Invalidate();
}

void TMpChildF::BlackAndWhiteClick() {
    if (TGDView* v = GDV()) {
        v->IsBlackAndWhite = !v->IsBlackAndWhite;
        Item("TbBlackAndWhite")->setChecked(v->IsBlackAndWhite);
        v->Invalidate();
    }
}

void TMpChildF::CloseClick(uint16_t code) {
    TMainPom* pom = MainPomPtr();
    if (!pom || !GDV())
        return;
    // The status precedes the event, so whatever handles the code finds the broker already
    // closing.
    pom->GDB->Status = StatClosing;
    ViewEvent(code);
}

void TMpChildF::StornoClick() {
    TMainPom* pom = MainPomPtr();
    if (!pom || !GDV())
        return;
    // Same order as in CloseClick: the broker is idle before the finishing event is registered.
    pom->GDB->Status = StatIdle;
    ViewEvent(GDM_FINISH);
}

// The scale picker, asked with the view's scale number.
void TMpChildF::MeritkoClick() {
    TGDView* v = GDV();
    // No picker is returned when the registry has none for the class, and the click then does
    // nothing.
    auto* picker = ShellWindows().Get<TViewScaleWindow>(TWinClass::TFViewScale);
    if (!v || !picker)
        return;
    // The reciprocal is rounded, not cut, so that 0.0004 gives 2500 even if the division falls
    // just short. A view without a positive scale offers 0.
    int32_t scale = v->FQScale > 0 ? int32_t(std::lround(1 / v->FQScale)) : 0;
    // scale goes in as the present value and comes out as the chosen one; a refusal leaves
    // DoMeritkoSc alone.
    if (!picker->ExecViewScale(scale))
        return;
    DoMeritkoSc = scale;
    DoMeritkoClick();
}

void TMpChildF::ViewEvent(uint16_t code) {
    TMainPom* pom = MainPomPtr();
    // The event carries no real pointer position: it goes in as a left button at 0,0, and only the
    // code and the view tell the broker what is wanted.
    if (pom && GDV())
        pom->GDB->RegisterMessage(code, 0, 0, {}, platform::mbLeft, {0, 0}, GDV(), 0);
}

} // namespace tarvo
