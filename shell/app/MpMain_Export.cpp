// The drawing exports of the drawing under edit (1162): the Lyx text and the copy in the own format ask
// for their file, the others open the export windows on the drawing; the menu "Export" of the drawing.
#include "shell/app/MpMain.h"

#include "display/DGBroker.h"
#include "platform/Format.h"
#include "platform/Path.h"
#include "platform/Utf8.h"
#include "shell/DMainPom.h"
#include "shell/ShellContext.h"
#include "shell/ShellDialogs.h"
#include "shell/ShellWindows.h"
#include "shell/UActLst.h"
#include "shell/app/UActLst_Qt.h"
#include "workdrawing/DWorkGds.h"
#include "workdrawing/DWorkGds_Export.h"

#include <QAction>
#include <QMenu>

#include <optional>

namespace tarvo {

namespace {

TGdsPoly* DrawingUnderEdit() {
    TGdsPoly* q = MainPom().wQyd;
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

} // namespace

void TMainForm::BindExportCommands() {
    OwnCommands[CmdNo(TCmd::fnExportLyx)] = [] { ExportLyx(false); };
    OwnCommands[CmdNo(TCmd::fnExportLyxZrus)] = [] { ExportLyx(true); };
    OwnCommands[CmdNo(TCmd::fnExpToQYD)] = ExportQyd;
    const std::pair<TCmd, void (TGdsPoly::*)()> windows[] = {
        {TCmd::fnExpLyxDikat, &TGdsPoly::ExportToDikat},
        {TCmd::fnExpLyxDgn, &TGdsPoly::ExportToDgn},
        {TCmd::fnExpAtlasDMT, &TGdsPoly::ExportToAtlasDMT},
        {TCmd::fnExpLyxDxf, &TGdsPoly::ExportLyxDxf},
        {TCmd::fnExpLyxObr, &TGdsPoly::ExportLyxObr},
        {TCmd::fnExpLyxAreal, &TGdsPoly::ExportLyxAreal}};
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
    for (TCmd c : {TCmd::fnExportLyx, TCmd::fnExportLyxZrus, TCmd::fnExpToQYD, TCmd::fnExpLyxDikat,
                   TCmd::fnExpLyxDgn, TCmd::fnExpAtlasDMT, TCmd::fnExpLyxDxf, TCmd::fnExpLyxObr,
                   TCmd::fnExpLyxAreal})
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
    connect(m, &QMenu::aboutToShow, this, [made] {
        for (const auto& [item, cls] : made)
            item->setEnabled(ShellWindows().Registered(cls));
    });
}

} // namespace tarvo
