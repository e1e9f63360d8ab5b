// The opener's share of the main window: its commands, the recent-file and favourite-drawing menus,
// and files dropped on the window.
#include "shell/app/MpMain.h"

#include "display/DGBroker.h"
#include "foundation/qt/QtFilter.h"
#include "jobs/LstBroDS.h" // ZobrazZdroje
#include "jobs/OblibRefU.h" // NastavOblibene
#include "platform/Messages.h"
#include "platform/Utf8.h" // SameTextUtf8
#include "raster/DGdsRas.h"
#include "raster/qt/PosRast.h"
#include "raster/qt/TraRast.h"
#include "shell/DMainPom.h"
#include "shell/MpMain_Open.h"
#include "shell/MpMain_Workspace.h"
#include "shell/MruList.h"
#include "shell/ShellContext.h"
#include "shell/ShellDialogs.h"
#include "shell/ShellMessages.h"
#include "shell/ShellWindows.h"
#include "shell/UActLst.h"
#include "shell/app/KnImport.h"

#include <QActionGroup>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMenu>
#include <QMimeData>
#include <QToolButton>

#include <algorithm>
#include <map>

namespace tarvo {

namespace {

// The recent files of the list as the menu's items, filled as the menu opens.
void BindRecentMenu(QMenu* menu, TMruList& list, const std::function<void(const std::string&)>& click) {
    QObject::connect(menu, &QMenu::aboutToShow, menu, [menu, &list, click] {
        menu->clear();
        for (const std::string& name : list.Items) {
            QAction* a = menu->addAction(QString::fromStdString(name));
            QObject::connect(a, &QAction::triggered, menu, [click, name] { click(name); });
        }
    });
}

} // namespace

void TMainForm::BindOpener() {
    FOpen->MruOpen = &MruOpen;
    FOpen->MruPripoj = &MruPripoj;
    FOpen->RegExt = RegExt;
    FOpen->WDgn = &wDgn;
    FOpen->WShp = &wShp;
    FOpen->WRas = &rrr;
    FOpen->WRegGds = &RegGds;
    FOpen->UpdateMenuItems = [this] { UpdateMenuItems(); };
    FOpen->SetCaption = [this](const std::string& caption) { setWindowTitle(QString::fromStdString(caption)); };
    ReadFileList = [this](const std::string& listFile) { FOpen->ReadFileList(listFile); };
    OwnCommands[CmdNo(TCmd::fnReference)] = [this] { FOpen->Reference(); };
    OwnCommands[CmdNo(TCmd::fnOtevrit)] = [this] { FOpen->Otevrit(); };
    OwnCommands[CmdNo(TCmd::fnPoznOpen)] = [this] { FOpen->PoznOpen(); };
    OwnCommands[CmdNo(TCmd::fnPoznZaloz)] = [this] { FOpen->PoznZaloz(); };
    OwnCommands[CmdNo(TCmd::fnPripojList)] = [this] {
        PopRefVyk->popup(TbOblibene->mapToGlobal(QPoint(0, TbOblibene->height())));
    };
    OwnCommands[CmdNo(TCmd::fnUzavrit)] = [] { ZobrazZdroje(*MainPom().GDB, TheList()); };
    OwnCommands[CmdNo(TCmd::fnUlozNast)] = [this] {
        const std::string rst = WorkspaceFileName();
        if (!rst.empty())
            SaveWorkspaceShown(rst, true, WorkspaceHost());
    };
    OwnCommands[CmdNo(TCmd::fnImportRastru)] = [this] { FOpen->ImportRastru(); };
    OwnCommands[CmdNo(TCmd::fnRasSluc)] = [this] { FOpen->RasSluc(); };
    // The active raster georeferenced by control points, or shifted locally.
    OwnCommands[CmdNo(TCmd::fnRasTransf)] = [this] { ShowTraRast(dynamic_cast<TGdsRast*>(rrr)); };
    OwnCommands[CmdNo(TCmd::fnRasPosun)] = [this] { ShowPosRast(dynamic_cast<TGdsRast*>(rrr)); };
    // A loaded drawing placed by a key of its own, as the settings menu's "Transformace" does.
    OwnCommands[CmdNo(TCmd::fnTempTransf)] = [] {
        if (TShellWindow* w = ShellWindows().Get(TWinClass::TFTrData))
            w->Show();
    };
    // Another loaded raster made the active one; the raster commands, 109 among them, follow it.
    OwnCommands[CmdNo(TCmd::fnRasSetAct)] = [this] {
        auto* w = ShellWindows().Get<TActRasWindow>(TWinClass::TFActRas);
        if (w && MainPom().GDB && w->VyberAktRastr(*MainPom().GDB, rrr))
            UpdateMenuItems();
    };
    // The active raster back in the placement it was opened with.
    OwnCommands[CmdNo(TCmd::fnRasResetTransf)] = [this] {
        if (auto* ras = dynamic_cast<TGdsRast*>(rrr)) {
            ras->ResetBitmapToWorld();
            CmdLst().Fn(TCmd::fnRasResetTransf)->SetEnabled(false);
            platform::MessageBus().Send(FReceiver, GDM_REDRAWALL);
        }
    };
    FOpen->VfkImport = [](const std::string& vfkFile) {
        if (auto* w = dynamic_cast<TFKnImport*>(ShellWindows().Get(TWinClass::TFKn)))
            w->Importuj(vfkFile);
    };

    BindRecentMenu(PopMruPripoj, MruPripoj, [this](const std::string& name) { FOpen->MruClick(MruPripoj, name); });
    BindRecentMenu(PopMruOpen, MruOpen, [this](const std::string& name) { FOpen->MruClick(MruOpen, name); });
    BindRecentMenu(PopMruOblibene, MruOblibene, [this](const std::string& name) {
        if (FOpen->MruOblibeneClick(MruOblibene, name))
            FillRefVykMenu(*PopRefVyk);
        CmdLst().Fn(TCmd::fnPripojList)->SetEnabled(!PopRefVyk->isEmpty());
    });
    // "Nastav oblíbené výkresy": the favourites' list files edited; another chosen file fills the
    // favourites menu, and so does the first file when the current one is no longer listed.
    connect(mnSeznamRefVyk, &QAction::triggered, this, [this] {
        const auto open = [] {
            TFileDialogSpec spec;
            spec.Title = OblibRefTitle;
            spec.DefaultExt = OblibRefExt;
            spec.Filter = QtFilter(OblibRefFilter);
            return ShellDialogs().OpenFileName(spec);
        };
        int32_t index = 0;
        if (!NastavOblibene(MruOblibene.Items, index, open))
            return;
        const std::vector<std::string>& items = MruOblibene.Items;
        const std::string current = MainPom().JmSoubList;
        const bool listed = std::any_of(items.begin(), items.end(),
                                        [&](const auto& e) { return platform::SameTextUtf8(e, current); });
        if (size_t(index) < items.size() && !platform::SameTextUtf8(items[size_t(index)], current))
            FOpen->SezRefVykresu(items[size_t(index)]);
        else if (!listed)
            FOpen->SezRefVykresu(items.empty() ? std::string() : items.front());
        else
            return;
        FillRefVykMenu(*PopRefVyk);
        CmdLst().Fn(TCmd::fnPripojList)->SetEnabled(!PopRefVyk->isEmpty());
    });
    FillRefVyk = [this](QMenu& menu) {
        FOpen->SezRefVykresu(MainPom().JmSoubList);
        FillRefVykMenu(menu);
    };
    connect(PopRefVyk, &QMenu::aboutToShow, this, [this] { RefVykChecks(*PopRefVyk); });
}

// The menu of the opener's favourites; the items of one radio group exclude each other.
void TMainForm::FillRefVykMenu(QMenu& menu) {
    menu.clear();
    std::map<int32_t, QActionGroup*> radios;
    for (size_t i = 0; i < FOpen->RefVyk.size(); ++i) {
        const TRefVykItem& item = FOpen->RefVyk[i];
        QAction* a = menu.addAction(QString::fromStdString(item.Caption));
        a->setCheckable(true);
        a->setData(int(i));
        if (item.Radio > 0) {
            QActionGroup*& g = radios[item.Radio];
            if (!g) {
                g = new QActionGroup(&menu);
                g->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
            }
            g->addAction(a);
        }
        connect(a, &QAction::triggered, this, [this, i, &menu] {
            FOpen->RefVykClick(i);
            RefVykChecks(menu, false);
        });
    }
}

void TMainForm::RefVykChecks(QMenu& menu, bool fromBroker) {
    if (fromBroker)
        FOpen->RefVykChecks();
    for (QAction* a : menu.actions()) {
        const size_t i = size_t(a->data().toInt());
        if (i < FOpen->RefVyk.size())
            a->setChecked(FOpen->RefVyk[i].Checked);
    }
}

// Local files only; the opener picks those it knows.
void TMainForm::dragEnterEvent(QDragEnterEvent* event) {
    if (event->mimeData()->hasUrls() && FOpen->DropEnabled())
        event->acceptProposedAction();
}

void TMainForm::dropEvent(QDropEvent* event) {
    std::vector<std::string> files;
    for (const QUrl& url : event->mimeData()->urls())
        if (url.isLocalFile())
            files.push_back(url.toLocalFile().toStdString());
    FOpen->DropFiles(files);
    event->acceptProposedAction();
}

} // namespace tarvo
