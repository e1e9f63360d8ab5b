// The drawing exports of the drawing under edit (1162): the Lyx text and the copy in the own format ask
// for their file, the others open the export windows on the drawing; the menu "Export" of the drawing with
// the transfer of its take areas into its VFZE work database, and the land-use symbol items of "&Poznámky",
// which also work on the drawing under edit, and the land-consolidation documents of "Pozemkové úpravy".
#include "shell/app/MpMain.h"

#include "consolidation/qt/PozUprMenu.h"
#include "display/DGBroker.h"
#include "platform/Format.h"
#include "platform/Path.h"
#include "platform/Utf8.h"
#include "shell/DMainPom.h"
#include "shell/ShellContext.h"
#include "shell/ShellDialogs.h"
#include "shell/app/MpMain_Menus.h" // OpenWorkDrawings
#include "shell/ShellWindows.h"
#include "shell/UActLst.h"
#include "shell/app/UActLst_Qt.h"
#include "workdrawing/DWorkGds.h"
#include "workdrawing/DWorkGds_Export.h"

#include <QAction>
#include <QMenu>

#include <functional>
#include <optional>

namespace tarvo {

namespace {

TGdsPoly* DrawingUnderEdit() {
    TGdsPoly* q = MainPom().wQyd();
    return q && q->Repos() ? q : nullptr;
}

// The file an export writes, proposed beside the drawing with the extension; none when the user cancels
// or names a drawing that is open.
std::optional<std::string> ExportTarget(TGdsPoly& q, const char* title, const std::string& ext,
                                        const char* filter) {
    const std::string drawing = q.SourceName();
    TFileDialogSpec spec;
    spec.Title = title;
    spec.DefaultExt = ext.substr(1);
    spec.Filter = filter;
    spec.InitialDir = platform::ExtractFilePath(drawing);
    spec.FileName = platform::ChangeFileExt(drawing, ext);
    std::optional<std::string> f = ShellDialogs().SaveFileName(spec);
    if (f && (platform::SameTextUtf8(platform::ExpandFileName(*f), platform::ExpandFileName(drawing)) ||
              MainPom().GDB->FindSourceName(platform::ExpandFileName(*f)) >= 0)) {
        ShellDialogs().ShowMessage(platform::Format("Výkres %s je otevřen", {*f}));
        return std::nullopt;
    }
    return f;
}

// The selected parts of the drawing's plan under its survey-record number, else the whole drawing.
void ExportLyx(bool zrusVse) {
    TGdsPoly* q = DrawingUnderEdit();
    if (!q)
        return;
    if (const auto f = ExportTarget(*q, "Výměnný format LYX", ".LYX", "Výměnný formát LYX (*.lyx *.LYX)"))
        q->ExportToLyx(*f, LyxExportZpmz(*q), zrusVse);
}

void ExportQyd() {
    TGdsPoly* q = DrawingUnderEdit();
    if (!q)
        return;
    const std::string ext = platform::ExtractFileExt(q->SourceName());
    const std::string filter = "Výkres (*" + ext + ")";
    if (const auto f = ExportTarget(*q, "Kopie výkresu", ext, filter.c_str()))
        q->ExportToQyd(0, *f);
}

// The take areas of the drawing into its own VFZE work database beside it; the transfer walks the areas
// that the land-take check finds.
void ZaboryDoVfze(TGdsPoly& q) {
    if (!q.JeQydZaboryOut()) {
        ShellDialogs().ShowMessage("Výkres neobsahuje plochy záborů");
        return;
    }
    try {
        q.QydZaboryToVfzeA(q.SourceName());
    } catch (const std::exception& e) {
        ShellDialogs().ShowError(e.what());
    }
}

// The check of the former land-register parcels against the cadastre; a failure of it (a folder that takes
// no auxiliary drawing, a feature file without its features) is shown and the program goes on.
void PkNadKnBezLv(TGdsPoly& q) {
    try {
        q.TestPkPodKnBezLV();
    } catch (const std::exception& e) {
        ShellDialogs().ShowError(e.what());
    }
}

} // namespace

void TMainForm::BindExportCommands() {
    OwnCommands[CmdNo(TCmd::fnExportLyx)] = [] { ExportLyx(false); };
    OwnCommands[CmdNo(TCmd::fnExportLyxZrus)] = [] { ExportLyx(true); };
    OwnCommands[CmdNo(TCmd::fnExpToQYD)] = ExportQyd;
    const std::pair<TCmd, void (TGdsPoly::*)()> windows[] = {
        {TCmd::fnExpLyxDikat, &TGdsPoly::ExportToDikat},    {TCmd::fnExpLyxDgn, &TGdsPoly::ExportToDgn},
        {TCmd::fnExpAtlasDMT, &TGdsPoly::ExportToAtlasDMT}, {TCmd::fnExpLyxDxf, &TGdsPoly::ExportLyxDxf},
        {TCmd::fnExpLyxObr, &TGdsPoly::ExportLyxObr},       {TCmd::fnExpLyxAreal, &TGdsPoly::ExportLyxAreal}};
    for (const auto& [cmd, open] : windows)
        OwnCommands[CmdNo(cmd)] = [open = open] {
            if (TGdsPoly* q = DrawingUnderEdit())
                (q->*open)();
        };
}

void TMainForm::BuildExportMenu() {
    TCmdQActions& a = *FActions;
    // Before the line command, which stays the menu's last item.
    QMenu* m = new QMenu(QString::fromUtf8("Export"), this);
    m->setObjectName("mnExport");
    mnPoznamky->insertMenu(a.Fn(TCmd::fnLyxSpecLine), m);
    for (TCmd c :
         {TCmd::fnExportLyx, TCmd::fnExportLyxZrus, TCmd::fnExpToQYD, TCmd::fnExpLyxDikat, TCmd::fnExpLyxDgn,
          TCmd::fnExpAtlasDMT, TCmd::fnExpLyxDxf, TCmd::fnExpLyxObr, TCmd::fnExpLyxAreal, TCmd::fnExpVfkBonity})
        m->addAction(a.Fn(c));
    // The exports that no command starts: items of their own, usable while the program has their window.
    struct TItem {
        const char* Name;
        const char* Caption;
        TWinClass Class;
        void (TGdsPoly::*Open)();
    };
    static const TItem items[] = {
        {"mnDgnZeqB", "QYD -> DGN bremeno Zeq", TWinClass::TFQydDgnZeqB, &TGdsPoly::DgnZeqBremeno},
        {"mnVlastMap", "QYD -> DGN vlastní mapa", TWinClass::TFQydDgn, &TGdsPoly::ExportToVlastMap},
    };
    std::vector<std::pair<QAction*, TWinClass>> made;
    for (const TItem& i : items) {
        QAction* item = m->addAction(QString::fromUtf8(i.Caption));
        item->setObjectName(i.Name);
        item->setEnabled(ShellWindows().Registered(i.Class));
        connect(item, &QAction::triggered, this, [open = i.Open] {
            if (TGdsPoly* q = DrawingUnderEdit())
                (q->*open)();
        });
        made.emplace_back(item, i.Class);
    }
    // The transfer of the take areas, which no command starts either: usable while a drawing is under edit.
    QAction* vfze = m->addAction(QString::fromUtf8("Zábory -> VFZE"));
    vfze->setObjectName("mnZaboryVfze");
    vfze->setEnabled(DrawingUnderEdit() != nullptr);
    connect(vfze, &QAction::triggered, this, [] {
        if (TGdsPoly* q = DrawingUnderEdit())
            ZaboryDoVfze(*q);
    });
    connect(m, &QMenu::aboutToShow, this, [made, vfze] {
        for (const auto& [item, cls] : made)
            item->setEnabled(ShellWindows().Registered(cls));
        vfze->setEnabled(DrawingUnderEdit() != nullptr);
    });
}

void TMainForm::BuildPozUprMenu() {
    // Usable while a drawing is under edit and the program has the item's window; what opening raises is
    // shown.
    QMenu* m = new QMenu(QString::fromUtf8("Pozemkové úpravy"), this);
    m->setObjectName("mnPozUpr");
    mnPoznamky->insertMenu(FActions->Fn(TCmd::fnLyxSpecLine), m);
    std::vector<std::pair<QAction*, TWinClass>> made;
    for (const TPozUprMenuItem& i : PozUprMenuItems()) {
        QAction* item = m->addAction(QString::fromUtf8(i.Caption));
        item->setObjectName(i.Name);
        connect(item, &QAction::triggered, this, [open = i.Open] {
            if (TGdsPoly* q = DrawingUnderEdit()) {
                try {
                    open(*q);
                } catch (const std::exception& e) {
                    ShellDialogs().ShowError(e.what());
                }
            }
        });
        made.emplace_back(item, i.Class);
    }
    const auto update = [made] {
        for (const auto& [item, cls] : made)
            item->setEnabled(DrawingUnderEdit() != nullptr && ShellWindows().Registered(cls));
    };
    update();
    connect(m, &QMenu::aboutToShow, this, update);
    connect(mnPoznamky, &QMenu::aboutToShow, this, update);
}

void TMainForm::BuildLandUseItems() {
    // No command starts them; usable while a drawing is under edit. The placing ones tell their count; the
    // check of the former land-register parcels against the cadastre tells the faulty pieces; the duplicate
    // parcel numbers open their list; "Hesla" enters the drawing's passwords; "Změna zaokrouhlování" prepares
    // a copy of the drawing in another rounding unit; "Porovnání kresby z VFK" compares the drawing's VFK
    // elements with another drawing's and tells why it cannot.
    struct TItem {
        const char* Name;
        const char* Caption;
        std::function<void(TGdsPoly&)> Run;
        bool DruhyVykres = false; // usable only with a second work drawing open
    };
    const auto placed = [](int32_t n) { MainPom().PisStatus(platform::Format("Vloženo %d značek", {n})); };
    const TItem items[] = {
        {"mnTestZnKult", "Test značek kultur", [](TGdsPoly& q) { q.TestZNkultKN(2, 0); }},
        {"mnZnKultzKN", "Značky kultur z databáze", [placed](TGdsPoly& q) { placed(q.ZNkultzKN(0)); }},
        {"mnZnKultzKN_N", "Doplnit značky kultur", [placed](TGdsPoly& q) { placed(q.ZNkultzKN_N(0)); }},
        {"mnPkKnBezLv", "Parcely PK nad KN bez LV", PkNadKnBezLv},
        {"mnTestKN", "Test parcel", [](TGdsPoly& q) { q.TestKN(); }},
        {"mnDuplParCis", "Duplicity parcelních čísel", [](TGdsPoly& q) { q.DuplParCis(); }},
        {"mnHesla", "Hesla", [](TGdsPoly& q) { q.ZadejHesla(); }},
        {"mnZmenZaokr", "Změna zaokrouhlování", [](TGdsPoly& q) { q.ZmenaZaokrouhleni(); }},
        {"mnPorovVfk", "Porovnání kresby z VFK",
         [](TGdsPoly& q) {
             try {
                 q.LyxPorovVykrVFK();
             } catch (const std::exception& e) {
                 ShellDialogs().ShowError(e.what());
             }
         },
         true},
    };
    QAction* before = mnPoznamky->actions().value(
        mnPoznamky->actions().indexOf(FActions->Fn(TCmd::fnLyxTestKresbyMdb)) + 1);
    std::vector<std::pair<QAction*, bool>> made;
    for (const TItem& i : items) {
        auto* item = new QAction(QString::fromUtf8(i.Caption), mnPoznamky);
        item->setObjectName(i.Name);
        mnPoznamky->insertAction(before, item);
        connect(item, &QAction::triggered, this, [run = i.Run] {
            if (TGdsPoly* q = DrawingUnderEdit())
                run(*q);
        });
        made.emplace_back(item, i.DruhyVykres);
    }
    const auto update = [made] {
        for (const auto& [item, druhy] : made)
            item->setEnabled(DrawingUnderEdit() != nullptr && (!druhy || OpenWorkDrawings() >= 2));
    };
    update();
    connect(mnPoznamky, &QMenu::aboutToShow, this, update);
}

void TMainForm::BuildGpXlsMenu() {
    // No command starts the plan's spreadsheets: an item a kind, captioned by the file it writes beside the
    // drawing, usable while a drawing is under edit and the program has the plan's window (not open); what
    // the export raises is shown.
    QMenu* m = new QMenu(QString::fromUtf8("Geometrický plán do Excelu"), this);
    m->setObjectName("mnGpXls");
    mnPoznamky->insertMenu(FActions->Fn(TCmd::fnLyxSpecLine), m);
    std::vector<QAction*> made;
    for (const int32_t typ : TGdsPoly::GpXlsKinds()) {
        std::string caption = TGdsPoly::GpXlsSuffix(typ);
        if (typ == 0)
            for (const int32_t t : {1, 2, 3, 4})
                caption += std::string(", ") + TGdsPoly::GpXlsSuffix(t);
        if (typ >= 100)
            caption += " (razítka)";
        QAction* item = m->addAction(QString::fromStdString(caption));
        item->setObjectName(QString("mnGpXls%1").arg(typ));
        connect(item, &QAction::triggered, this, [typ] {
            if (TGdsPoly* q = DrawingUnderEdit()) {
                try {
                    q->GPToXLS(typ);
                } catch (const std::exception& e) {
                    ShellDialogs().ShowError(e.what());
                }
            }
        });
        made.push_back(item);
    }
    const auto update = [made] {
        // While the plan's window exists the export waits for it: the items say so by being disabled.
        const bool usable = DrawingUnderEdit() != nullptr &&
                            ShellWindows().Registered(TWinClass::TFTvorGP1) &&
                            !ShellWindows().Find(TWinClass::TFTvorGP1);
        for (QAction* item : made)
            item->setEnabled(usable);
    };
    update();
    connect(m, &QMenu::aboutToShow, this, update);
    connect(mnPoznamky, &QMenu::aboutToShow, this, update);
}

} // namespace tarvo
