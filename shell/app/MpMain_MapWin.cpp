// The main window's map windows: creating, fitting, captioning and re-arranging them, and the
// marks it shows in their views (the identification point, the current point, the arrow, GPS).
#include "cadastre/db/DmKnA.h" // TShowPlace
#include "display/DGBroker.h"
#include "display/DGBroker_View.h"
#include "display/DgElem.h" // GDM_FENCESET
#include "display/DgContext.h"
#include "display/DgData.h"
#include "display/DgData_DbList.h" // GDM_DBLINK
#include "display/GdsPm.h"
#include "foundation/DLibType_Colors.h" // ColorsCtx().CernaOkna
#include "foundation/DSysUtil_Forms.h"  // SendToAllForms
#include "jobs/InfoObj.h"               // GDM_FORMHIDDEN
#include "jobs/LstBroDS.h"              // GDM_SHOWLASTGDS, GDM_RASTERCLOSED
#include "platform/Bitmap.h"
#include "pointlists/SezObj0.h" // SezBodKZobrazeni
#include "raster/qt/Olupa.h"
#include "shell/DMainPom.h"
#include "shell/MapWinDialogs.h"
#include "shell/MpMain_Open.h"
#include "workdrawing/DWorkGds.h"
#include "shell/MpChild_Rules.h"
#include "shell/ShellContext.h"
#include "shell/ShellDialogs.h"
#include "shell/ShellMessages.h"
#include "shell/ShellWindows.h"
#include "shell/UActLst.h"
#include "shell/app/MpChild.h"
#include "shell/app/MpMain.h"

#include <QAction>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QToolBar>
#include <QToolButton>
#include <QWidget>

#include <algorithm>
#include <cstring>
#include <numbers>

namespace tarvo {

using platform::MessageBus;

static_assert(GDM_MAPWINFREED == GDM_FORMHIDDEN);

namespace {

// Blocks the broker's redraws for the scope and gives the previous count back, also on failure.
class TRedrawBlock {
public:
    TRedrawBlock(TGDBroker& b, int32_t count) : FBroker(b), FOld(b.RedrawBlocked()) {
        b.SetRedrawBlocked(count);
    }
    ~TRedrawBlock() { FBroker.SetRedrawBlocked(FOld); }
    TRedrawBlock(const TRedrawBlock&) = delete;
    TRedrawBlock& operator=(const TRedrawBlock&) = delete;

private:
    TGDBroker& FBroker;
    int32_t FOld;
};

// A registered source by its handle in an object record; the auxiliary source for none.
TGDSource* RecordSource(const TGDBroker& b, const TObjSelect& o) {
    if (o.Source == 0)
        return Disp().SpomGlob;
    for (TGDSource* g : b.GDS_L)
        if (static_cast<uint32_t>(g->ID_REG()) == o.Source)
            return g;
    return nullptr;
}

// The object record a message carries: sent by address, posted as a value; none for 0.
const TObjSelect* RecordOf(const std::any& a) {
    if (const auto* p = std::any_cast<const TObjSelect*>(&a))
        return *p;
    if (const auto* p = std::any_cast<TObjSelect*>(&a))
        return *p;
    return std::any_cast<TObjSelect>(&a);
}

const TDRect* RectOf(const std::any& a) {
    if (const auto* p = std::any_cast<const TDRect*>(&a))
        return *p;
    if (const auto* p = std::any_cast<TDRect*>(&a))
        return *p;
    return std::any_cast<TDRect>(&a);
}

template <class T> T* PointerOf(const std::any& a) {
    if (const auto* p = std::any_cast<T*>(&a))
        return *p;
    return nullptr;
}

// A view posted with a message: none when it has left the helper's broker meanwhile.
TGDView* LiveView(const std::any& a) {
    TGDView* v = PointerOf<TGDView>(a);
    const TMainPom* pom = MainPomPtr();
    return pom && pom->GDB && pom->GDB->HasView(v) ? v : nullptr;
}

// The radius an object record carries in its variant part.
double RecordRadius(const TObjSelect& o) {
    double r = 0;
    std::memcpy(&r, o.Data.Variant, sizeof r);
    return r;
}

// The place a 1346 shows: an object record with the radius in its variant part, or the windows' place
// record, whose radius stands beside the record (their variant part holds the parcel number).
struct TPlace {
    const TObjSelect* Osel = nullptr;
    double Radius = 0;
};

TPlace PlaceOf(const std::any& a) {
    const TShowPlace* place = nullptr;
    if (const auto* p = std::any_cast<TShowPlace>(&a))
        place = p;
    else if (const auto* q = std::any_cast<TShowPlace*>(&a))
        place = *q;
    else if (const auto* c = std::any_cast<const TShowPlace*>(&a))
        place = *c;
    if (place)
        return {&place->Osel, place->Radius};
    const TObjSelect* o = RecordOf(a);
    return {o, o ? RecordRadius(*o) : 0};
}

// The source a place names: by the handle the windows give it, else by its registration number.
TGDSource* PlaceSource(const TGDBroker& b, const TObjSelect& o) {
    if (TGDSource* g = o.Source != 0 ? GdsFromHandle(o.Source) : nullptr; g && b.IndexOf(g) >= 0)
        return g;
    return RecordSource(b, o);
}

// The hot spot of a bitmap whose tip is at its bottom centre.
platform::TPoint TipHotSpot(const platform::TBitmap& b) {
    return {1 - b.Width() / 2, -b.Height()};
}

} // namespace

std::vector<TMpChildF*> TMainForm::MapWindows() const {
    std::vector<TMpChildF*> list;
    for (QMdiSubWindow* w : FMdi->subWindowList(QMdiArea::CreationOrder))
        if (auto* m = dynamic_cast<TMpChildF*>(w))
            list.push_back(m);
    return list;
}

TMpChildF* TMainForm::MapWindowOf(const TGDView& v) const {
    return dynamic_cast<TMpChildF*>(TMpChildF_::Of(v));
}

TMpChildF& TMainForm::CreateMapWindow(int32_t number) {
    auto* w = new TMpChildF(*FMdi, "W" + std::to_string(number), *FActions);
    return *w;
}

// The workspace's map window: window and view at once.
TGDView* TMainForm::NewMapWindow(int32_t number) {
    TMpChildF& w = CreateMapWindow(number);
    w.show();
    TGDView& v = w.CreateView();
    // As a window the user opens: its view items go to the menu "Pohled".
    w.Activated();
    MainPom().SetPocetGrOken(int32_t(MapWindows().size()));
    UpdateViewButtons();
    return &v;
}

// Side by side, the minimised children left alone.
void TMainForm::TileMapWindows() {
    std::vector<QMdiSubWindow*> tiled;
    for (QMdiSubWindow* w : FMdi->subWindowList(QMdiArea::CreationOrder))
        if (!w->isMinimized() && w->isVisible())
            tiled.push_back(w);
    if (tiled.empty())
        return;
    const QRect area = FMdi->viewport()->rect();
    const int n = int(tiled.size());
    for (int i = 0; i < n; ++i) {
        QMdiSubWindow* w = tiled[size_t(i)];
        if (w->isMaximized())
            w->showNormal();
        const int x0 = area.width() * i / n, x1 = area.width() * (i + 1) / n;
        w->setGeometry(x0, 0, x1 - x0, area.height());
    }
}

// 1327: the window and its view with redraws blocked, then the fit asked for.
void TMainForm::NewMapWindowMsg() {
    TMainPom& pom = MainPom();
    pom.SetPocetGrOken(pom.PocetGrOken() + 1);
    ColorsCtx().CernaOkna = MainSettings().CernaOkna = pom.GDB->CerneOkno;
    TRedrawBlock block(*pom.GDB, 1000);
    if (FMdi->subWindowList().size() == 1 && FMdi->activeSubWindow())
        FMdi->activeSubWindow()->showNormal();
    std::vector<std::string> names;
    for (QMdiSubWindow* w : FMdi->subWindowList())
        names.push_back(w->objectName().toStdString());
    TMpChildF& w = CreateMapWindow(FreeMapWindowNumber(names));
    w.Activated();
    if (FMdi->subWindowList().size() < 2)
        w.showMaximized();
    else {
        w.show();
        TileMapWindows();
    }
    try {
        if (CreateMapView)
            CreateMapView(w);
        else
            w.CreateView();
    } catch (...) {
        delete &w;
        pom.SetPocetGrOken(int32_t(MapWindows().size()));
        UpdateViewButtons();
        throw;
    }
    if (FMdi->subWindowList().size() > 1)
        TileMapWindows();
    MessageBus().processPendingMessages();
    MessageBus().processPendingMessages();
    MessageBus().Post(FReceiver, GDM_FITNEWVIEW, 0, static_cast<QWidget*>(&w));
    UpdateViewButtons();
    // The view buttons shown shrink the map area: the window takes its size now, while redraws are
    // blocked, so that the view is drawn once, after the fit.
    layout()->activate();
}

// The 3D window from the registry, arranged with the children as a new map window is; switched off it
// is freed. Its close unchecks the item.
void TMainForm::Switch3dWindow(bool on) {
    if (!on) {
        ShellWindows().Close(TWinClass::TMpChild3dF);
        return;
    }
    TMainPom& pom = MainPom();
    {
        TRedrawBlock block(*pom.GDB, 1000);
        ColorsCtx().CernaOkna = MainSettings().CernaOkna = pom.GDB->CerneOkno;
        if (FMdi->subWindowList().size() == 1) {
            TileMapWindows();
            MessageBus().processPendingMessages();
        }
        TShellWindow* w = ShellWindows().Get(TWinClass::TMpChild3dF);
        if (!w) {
            mnNove3dOkno->setChecked(false);
            return;
        }
        pom.SetPocetGrOken(pom.PocetGrOken() + 1);
        w->OnHide = [item = QPointer<QAction>(mnNove3dOkno)] {
            if (item) // the window may outlive the main window
                item->setChecked(false);
        };
        w->Show();
        const QList<QMdiSubWindow*> children = FMdi->subWindowList();
        if (children.size() > 1) {
            TileMapWindows();
            MessageBus().processPendingMessages();
        } else if (children.size() == 1) {
            children.front()->showMaximized();
        }
    }
    for (TMpChildF* m : MapWindows())
        if (m->GDV())
            m->GDV()->Invalidate();
    MessageBus().processPendingMessages();
    UpdateViewButtons();
}

// The label, the eight view buttons and "Změna pohledu" exactly while children exist.
void TMainForm::UpdateViewButtons() {
    const bool windows = !FMdi->subWindowList().isEmpty();
    LabOknoWM->setVisible(windows);
    for (QToolButton* b : TbPohled)
        b->setVisible(windows);
    TBZmenaPohledu->setEnabled(windows);
}

void TMainForm::FitNewView(QWidget* window) {
    auto* w = dynamic_cast<TMpChildF*>(window);
    if (!w || !w->GDV() || !MapWindowsContain(w))
        return;
    w->GDV()->FITALL();
    if (TFLupa* lupa = TheLupa()) {
        lupa->Follow(w->GDV());
        lupa->show();
    }
    if (FMdi->subWindowList().size() > 1)
        TileMapWindows();
    MessageBus().processPendingMessages();
}

bool TMainForm::MapWindowsContain(const QWidget* w) const {
    for (QMdiSubWindow* s : FMdi->subWindowList())
        if (s == w)
            return true;
    return false;
}

void TMainForm::SetMinuleStates(TMpChildF* w, const TGDView& v) {
    const bool minule = v.nOldView >= 1 && !v.FFitAll;
    TbPohled[2]->setEnabled(minule);
    TBPohledy[2]->setEnabled(minule);
    if (w)
        w->SetMinuleEnabled(minule);
}

// 1134: the caption and the view buttons of the view's window.
void TMainForm::ViewChanged(TGDView* v) {
    if (!v || !v->BRO() || v->CTRIsPrinter)
        return;
    TBPohledy[2]->setEnabled(v->nOldView > 1);
    TMpChildF* w = MapWindowOf(*v);
    if (!w)
        return;
    const std::vector<TGDView*>& views = v->BRO()->GDV;
    const auto at = std::find(views.begin(), views.end(), v);
    const int32_t position = int32_t(at - views.begin()) + 1;
    w->setWindowTitle(QString::fromStdString(MapWindowCaption(position, v->FQScale, v->FRotation)));
    SetMinuleStates(w, *v);
    if (v == v->BRO()->GDVA())
        RefreshLayerSwitches("W" + std::to_string(position));
}

// 1135: the view toolbar, the window label and the layer switches follow the active view.
void TMainForm::ActiveViewChanged(TGDView* v) {
    if (!v || v->CTRIsPrinter)
        return;
    int tag = 0;
    if (TMpChildF* w = MapWindowOf(*v)) {
        tag = 1;
        const QString name = w->windowTitle().left(3);
        TBLabOkno->setText(name);
        RefreshLayerSwitches(name.toStdString());
        LabOknoWM->setText(name);
        LabOknoWM->setToolTip(TBLabOkno->toolTip());
        const bool minule = v->nOldView >= 1;
        TbPohled[2]->setEnabled(minule);
        TBPohledy[2]->setEnabled(minule);
        w->SetMinuleEnabled(minule);
    } else {
        TBLabOkno->setToolTip({});
        TBLabOkno->setText("x");
    }
    TBToolPohledy->setProperty("Tag", tag);
    TBToolPohledy->setEnabled(tag == 1);
    if (TFLupa* lupa = TheLupa()) {
        if (v != lupa->GDV()) {
            lupa->Follow(v);
        } else if (v->BRO()) {
            const std::vector<TGDView*>& views = v->BRO()->GDV;
            const auto other =
                std::find_if(views.begin(), views.end(), [v](const TGDView* o) { return o != v; });
            if (other != views.end())
                lupa->Follow(*other);
        }
    }
}

// 1330: a special window closed (the form, or its registry window), else a map window (lParam
// MapWindowFreed): the map windows are recounted and re-arranged.
void TMainForm::WindowClosed(const std::any& what) {
    TFCmdLst& table = CmdLst();
    const auto* form = std::any_cast<QWidget*>(&what);
    if (form && dynamic_cast<TFInfObj*>(*form)) {
        table.Fn(TCmd::fnInfoObj)->SetChecked(false);
        return;
    }
    if (std::any_cast<TFLupa*>(&what)) { // freed already: only its pointer came
        MainPom().SetLupa(false);
        return;
    }
    if (const auto* w = std::any_cast<TShellWindow*>(&what); w && *w) {
        if (*w == ShellWindows().Find(TWinClass::TFUserFind)) {
            table.Fn(TCmd::fnUserFind)->SetChecked(false);
            return;
        }
        if (*w == ShellWindows().Find(TWinClass::TFEditLyx)) {
            ShellWindows().Close(TWinClass::TFEditLyx);
            return;
        }
        if (*w == ShellWindows().Find(TWinClass::TFVytPrv1)) {
            if (MainPom().Cmd == CmdNo(TCmd::fnVytycPrv1))
                EndCmd();
            table.Fn(TCmd::fnVytycPrv1)->SetChecked(false);
            return;
        }
    }
    const int32_t maps = int32_t(MapWindows().size());
    if (maps == 0 && TheLupa())
        MainPom().SetLupa(false);
    const QList<QMdiSubWindow*> left = FMdi->subWindowList();
    if (left.size() == 1)
        left.front()->showMaximized();
    else if (left.size() > 1)
        TileMapWindows();
    MainPom().SetPocetGrOken(maps);
    UpdateViewButtons();
}

// 1338: the rectangle goes to every form as a fence, then the map view shows it widened.
void TMainForm::ZoomToRect(const TDRect& r) {
    SendToAllForms(GDM_FENCESET, 0, r);
    const std::vector<TMpChildF*> maps = MapWindows();
    if (maps.empty())
        return;
    TMpChildF* target = dynamic_cast<TMpChildF*>(FMdi->activeSubWindow());
    if (!target)
        target = maps.front();
    if (TGDView* v = target->GDV())
        v->SubView(WidenedZoomRect(r));
}

// 1143: the identification mark at the event's point.
void TMainForm::MarkIdentification(const TEventRec& e) {
    TGDSpom* s = Disp().SpomGlob;
    if (!s)
        return;
    s->DelElem_(s->Bod0El);
    s->Bod0El = s->AddPunkt(e.evP, 5, 12, 0, 7, 1, 0, 0);
}

// 1228: the current-point mark at the program-wide point to show, centred in the views of its source or
// in the one view the message names.
void TMainForm::MarkCurrentPoint(bool show, TGDView* view) {
    TGDSpom* s = Disp().SpomGlob;
    TGDBroker& b = *MainPom().GDB;
    const TObjSelect& o = SezBodKZobrazeni();
    TGDSource* g = o.Source ? PlaceSource(b, o) : nullptr;
    if (!s || !g)
        return;
    if (!show) {
        if (s->Sez0El)
            s->Sez0El->HideEl();
        return;
    }
    const TDPoint p = o.Data.P[0];
    if (s->Sez0El) {
        s->Sez0El->CentrToXY(p);
        s->Sez0El->ShowEl();
    } else {
        s->Sez0El = s->AddPunkt(p, 16, 2, std::numbers::pi / 4, 15, 1, 0, 0);
    }
    if (view)
        view->FitPunkt(p, 0);
    else
        g->PanCenter(p, 0);
}

// 1346: the arrow at the record's point, after centring its views (0) or the first view (2).
void TMainForm::ShowArrow(int64_t how, const TObjSelect* o, double radius) {
    TMainPom& pom = MainPom();
    TGDBroker& b = *pom.GDB;
    if (!o) {
        b.HidePomSipka();
        return;
    }
    TGDSource* g = PlaceSource(b, *o);
    if (!g || b.IndexOf(g) < 0)
        return;
    if (how == 0)
        g->PanCenter(o->Data.P[0], 0);
    else if (how == 2 && !b.GDV.empty())
        b.GDV.front()->FitPunkt(o->Data.P[0], radius);
    MessageBus().processPendingMessages();
    if (!pom.BmpSip)
        return;
    const platform::TPoint hot = TipHotSpot(*pom.BmpSip);
    b.StartSymBmp(pom.BmpSip, int16_t(hot.X), int16_t(hot.Y), 0, o->Data.P[0]);
}

// 1376: the GPS symbol at the record's point.
void TMainForm::ShowGps(const TObjSelect* o) {
    TMainPom& pom = MainPom();
    TGDBroker& b = *pom.GDB;
    if (!o) {
        if (b.SymGPS.bmp)
            b.StartSymGps(nullptr, 0, 0, 0, b.SymGPS.XY);
        return;
    }
    // The receiver window names its source by handle, as the other windows do.
    TGDSource* g = PlaceSource(b, *o);
    if (!g || b.IndexOf(g) < 0)
        return;
    g->PanCenter(o->Data.P[0], 0);
    if (b.SymGPS.bmp) {
        b.SetSymGpsXY(o->Data.P[0]);
    } else if (pom.BmpGps) {
        const platform::TPoint hot = TipHotSpot(*pom.BmpGps);
        b.StartSymGps(pom.BmpGps.get(), int16_t(hot.X), int16_t(hot.Y), 0xFFFFFF, o->Data.P[0]);
    }
}

// 1359: a drawing source is being closed.
void TMainForm::SourceClosing(TGDSource* g) {
    if (FDestroyed)
        return;
    TMainPom& pom = MainPom();
    // The source is let go of before anything is called: it is being freed.
    if (g && g == wDgn) {
        wDgn = nullptr;
        setWindowTitle({});
    } else if (g && g == static_cast<TGDSource*>(pom.wQyd())) {
        pom.SetwQyd(nullptr);
    } else if (g && g == wShp) {
        wShp = nullptr;
        // Its command ends once the freeing is over; the layer has ended its own part.
        if (const TCmdRow* row = CmdRow(pom.Cmd); row && row->Recv == TCmdRecv::ShapeFirst)
            MessageBus().Post(FReceiver, GDM_ENDCMD, 2, int64_t(pom.Cmd));
    } else if (g && g == wObr) {
        wObr = nullptr;
    }
    if (g && g == rrr)
        rrr = nullptr;
    if (g && g == RegGds)
        RegGds = nullptr;
    if (Disp().BlizkeGlob)
        Disp().BlizkeGlob->Clear();
    ReleaseHighlight();
    ShellWindows().Close(TWinClass::TFUserFind);
    if (MapWinDialogs().ZavriZdrojeOkna)
        MapWinDialogs().ZavriZdrojeOkna();
    pom.GdsUzavren(GDM_GDSCLOSED, g);
    pom.SetIsWmsFeatureInfoX();
    RefreshLayerSwitches("");
    UpdateMenuItems(); // the commands that need the source or a second drawing
}

// 1362: a database information source came or went.
void TMainForm::DbInfoCount(bool up) {
    TMainPom& pom = MainPom();
    pom.PocDbfInfo = up ? pom.PocDbfInfo + 1 : std::max(pom.PocDbfInfo - 1, 0);
    if (pom.PocDbfInfo == 0 && pom.Cmd == CmdNo(TCmd::fnDbInfo1))
        EndCmd();
    UpdateMenuItems();
}

// 1172: the menu "Pohled" shows the active window's view items.
void TMainForm::ShowViewMenu(QMenu* items) {
    mnPohled->clear();
    if (items)
        mnPohled->addActions(items->actions());
    mnPohled->menuAction()->setVisible(!mnPohled->isEmpty());
}

// A press on a map window's caption makes its view the active one.
void TMainForm::MapWindowActivated(QMdiSubWindow* sub) {
    auto* w = dynamic_cast<TMpChildF*>(sub);
    TMainPom* pom = MainPomPtr();
    if (!w || !pom || !pom->GDB || !w->GDV())
        return;
    if (pom->GDB->GDVA() != w->GDV())
        pom->GDB->SetGDVA(w->GDV());
    w->Activated();
}

bool TMainForm::HandleMapWinMessage(platform::TMessage& m) {
    switch (m.Msg) {
    case GDM_ROTATION:
        ViewChanged(LiveView(m.LParam));
        return true;
    case GDM_ACTIVEVIEW:
        ActiveViewChanged(LiveView(m.LParam));
        return true;
    case GDM_MARKIDENT:
        if (m.WParam != 0)
            if (const TEventRec* e = PointerOf<TEventRec>(m.LParam))
                MarkIdentification(*e);
        return true;
    case GDM_MARKPOINT:
        MarkCurrentPoint(m.WParam != 0, LiveView(m.LParam));
        return true;
    case GDM_FONTCHANGED:
    case 1152:
    case 1329:
    case 1375:
    case 1402:
        return true;
    case GDM_VIEWACTIVATED:
        ShowViewMenu(PointerOf<QMenu>(m.LParam));
        return true;
    case GDM_QYDOPENED:
        UpdateMenuItems();
        FOpen->ShowOpenedData();
        return true;
    case GDM_NEWMAPWIN:
        try {
            NewMapWindowMsg();
        } catch (const std::exception& e) {
            ShellDialogs().ShowMessage(e.what());
        }
        return true;
    case GDM_FITNEWVIEW:
        FitNewView(PointerOf<QWidget>(m.LParam));
        return true;
    case GDM_REDRAWALL:
        MessageBus().processPendingMessages();
        MainPom().GDB->ReDraw();
        MainPom().GDB->CyclicReDraw();
        return true;
    case GDM_MAPWINFREED:
        WindowClosed(m.LParam);
        return true;
    case GDM_ZOOMRECT:
        if (const TDRect* r = RectOf(m.LParam))
            ZoomToRect(*r);
        return true;
    case GDM_NAJEZD: {
        const TPlace place = PlaceOf(m.LParam);
        ShowArrow(m.WParam, place.Osel, place.Radius);
        return true;
    }
    case GDM_GDSCLOSED:
        SourceClosing(PointerOf<TGDSource>(m.LParam));
        return true;
    case GDM_DBLINK:
        DbInfoCount(m.WParam != 0);
        return true;
    case GDM_GPSSYMBOL:
        ShowGps(RecordOf(m.LParam));
        return true;
    case GDM_SHOWLASTGDS:
        MainPom().GDB->Test1GdsVisible();
        return true;
    case GDM_WMSINFOTEST:
        MessageBus().processPendingMessages();
        MainPom().SetIsWmsFeatureInfoX();
        return true;
    case GDM_RASTERCLOSED:
        if (auto* wms = dynamic_cast<TWmsManagerWindow*>(ShellWindows().Find(TWinClass::TFWmsManager)))
            wms->ZavrenRastr();
        return true;
    default:
        return false;
    }
}

} // namespace tarvo
