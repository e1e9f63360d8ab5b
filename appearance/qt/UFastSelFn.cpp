/*
 * Keeps a short list of drawing commands, each tied to a catalogue feature, and a tool window that
 * starts them. The list object looks names up in the drawing's store and reads and writes .krl
 * files; the window shows it, edits it and marks the entry that matches the running command and
 * active feature. A click or Enter posts a message to the window's own receiver, which leads to
 * SpustFn and then NastavActFn. A store must be set before entries can be added or loaded, and
 * hiding the window saves the list.
 */
#include "appearance/qt/UFastSelFn.h"

#include "appearance/qt/FnMark.h"
#include "display/DGBroker_View.h"     // GDM_VIEWCMD
#include "foundation/DSysUtil_Files.h" // IniFileName
#include "foundation/DSysUtil_Text.h"  // TrimA
#include "foundation/SIGLIB_CodePage.h"
#include "foundation/qt/QtFilter.h"
#include "foundation/qt/QtForms.h" // ReadWindowPlacement
#include "platform/Files.h"
#include "platform/Format.h"
#include "platform/IniFile.h"
#include "platform/Messages.h"
#include "platform/Path.h"
#include "shell/DMainPom.h"
#include "shell/ShellContext.h" // MainPomPtr
#include "shell/ShellDialogs.h"
#include "shell/UActLst.h"
#include "shell/commands/UActLst_Rows.h" // CmdNo
#include "store/DWorkObj.h"              // FeaTypCommand
#include "store/DWorkObj_ActFeat.h"
#include "store/DWorkObj_Repos.h"
#include "store/FeatQyd.h"
#include "workdrawing/DWorkGds.h"
#include "workdrawing/DWorkGds_Msg.h" // GDM_ENDCMD

#include <QAction>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cctype>

namespace tarvo {

using platform::MessageBus;

namespace ufastselfn {

namespace {

constexpr uint16_t CmdTypes[] = {62, 67, 85, 94};

// The store's current feature comes back after a look-up by name, also when it fails.
class TKeepFeature {
public:
    // Remembers the store's feature and the catalogue's own position, 0 standing in when there is
    // no catalogue. It has to be built before the look-up moves either.
    explicit TKeepFeature(TAbstractRepos& r)
        : R(r), Idf(r.aIDF()), Feat(r.aFeat()), CatIdf(r.LFeaM ? r.LFeaM->IDF() : uint16_t(0)) {}
    // The catalogue's position is put back first, then the store's feature.
    ~TKeepFeature() {
        if (R.LFeaM)
            R.LFeaM->RefreshIDF(CatIdf);
        R.SynchronIDF(Idf, Feat);
    }
    TKeepFeature(const TKeepFeature&) = delete;
    TKeepFeature& operator=(const TKeepFeature&) = delete;

private:
    TAbstractRepos& R;
    uint16_t Idf;
    TFeatureRec Feat;
    uint16_t CatIdf;
};

std::string SettingsFolder() {
    return platform::ExtractFilePath(IniFileName());
}

// The catalogue's feature of the name (UTF-8), the store's current feature kept.
bool FeatureByName(TAbstractRepos& r, std::string_view name, TFeatureRec& f) {
    TKeepFeature keep(r);
    if (!r.FeatGotoName(name))
        return false;
    // The record is copied out before keep goes out of scope and moves the store back. When the
    // name is not found, f is left as it was.
    f = r.aFeat();
    return true;
}

} // namespace

bool IsFastFnCmd(uint16_t cmd) {
    return std::find(std::begin(CmdTypes), std::end(CmdTypes), cmd) != std::end(CmdTypes);
}

// The file name goes with the entries, so a caller that wants one must set it afterwards, as
// ZalozNovy does with "?".
void TSelFastFnObj::Clear() {
    FItems.clear();
    FName.clear();
}

// Takes the name in UTF-8 but stores the catalogue's own text, which readers pass through
// AnsiToUtf8. Refused are a missing store, a name the catalogue lacks, and a pair of command and
// feature already listed. The command itself is not checked here; the callers pass only those in
// CmdTypes.
bool TSelFastFnObj::PridejFn(uint16_t cmd, std::string_view name) {
    if (!FObj)
        return false;
    TFeatureRec f;
    if (!FeatureByName(*FObj, name, f))
        return false;
    TSelFastFnRec e;
    e.C_Fn = cmd;
    e.IDF = f.IDF;
    e.Name.Assign(f.Name.Str());
    e.Hint.Assign(f.Hint.Str());
    if (Find(e) >= 0)
        return false;
    FItems.push_back(e);
    FModify = true;
    return true;
}

// An index out of range gives null, which covers the grid's row of -1 when nothing is selected.
// ProhodFn and VyradFn rely on it for their checks.
const TSelFastFnRec* TSelFastFnObj::GetItem(int32_t index) const {
    return index >= 0 && index < Count() ? &FItems[size_t(index)] : nullptr;
}

TSelFastFnRec* TSelFastFnObj::GetItem(int32_t index) {
    return index >= 0 && index < Count() ? &FItems[size_t(index)] : nullptr;
}

void TSelFastFnObj::ProhodFn(int32_t a, int32_t b) {
    if (!GetItem(a) || !GetItem(b))
        return;
    std::swap(FItems[size_t(a)], FItems[size_t(b)]);
    FModify = true;
}

void TSelFastFnObj::VyradFn(int32_t index) {
    if (!GetItem(index))
        return;
    FItems.erase(FItems.begin() + index);
    FModify = true;
}

// Orders by command, then by feature number; name, hint and mark do not count. Command 85 with
// feature 12 comes before 85 with 14, and the same feature may be listed under two commands.
int32_t TSelFastFnObj::CompFn(const TSelFastFnRec& a, const TSelFastFnRec& b) {
    if (a.C_Fn != b.C_Fn)
        return a.C_Fn < b.C_Fn ? -1 : 1;
    if (a.IDF != b.IDF)
        return a.IDF < b.IDF ? -1 : 1;
    return 0;
}

int32_t TSelFastFnObj::Find(const TSelFastFnRec& x) const {
    for (int32_t i = 0; i < Count(); ++i)
        if (CompFn(FItems[size_t(i)], x) == 0)
            return i;
    return -1;
}

bool TSelFastFnObj::SaveToKrl() {
    // An empty name means Default.krl in the settings folder, "?" a new list whose file is asked
    // for now, anything else the list's own file. False is returned only when that dialog is
    // cancelled.
    std::string name = FName.empty() ? SettingsFolder() + "Default.krl" : FName;
    if (name == "?") {
        TFileDialogSpec spec;
        spec.Title = "Rychlý výběr kreslení";
        spec.Filter = QtFilter("Výběr kreslení|*.krl");
        spec.DefaultExt = "krl";
        spec.InitialDir = SettingsFolder();
        const std::optional<std::string> chosen = ShellDialogs().SaveFileName(spec);
        if (!chosen)
            return false;
        name = *chosen;
    }
    // A list of one entry gives the lines [Start], COUNT=1 and fn_0=62;Pa. Names are written in
    // the code page they are held in, and LoadFromKrl converts them when reading.
    std::string text = "[Start]\r\n" + platform::Format("COUNT=%d", {Count()}) + "\r\n";
    for (int32_t i = 0; i < Count(); ++i)
        text += platform::Format("fn_%d=%d;", {i, int32_t(FItems[size_t(i)].C_Fn)}) +
                FItems[size_t(i)].Name.Str() + "\r\n";
    platform::WriteFileAtomic(name, text);
    // The name and the cleared mark are set only after the write, so an exception from it leaves
    // the list modified under its old name.
    FName = name;
    FModify = false;
    return true;
}

void TSelFastFnObj::LoadFromKrl(const std::string& fileName) {
    // Unsaved changes are written before the list is replaced. For a list named "?" this opens the
    // save dialog, and cancelling it does not stop the load.
    if (FModify && Count() > 0) {
        try {
            SaveToKrl();
        } catch (const std::exception&) { // the list goes anyway
        }
    }
    Clear();
    FName = fileName;
    std::string bytes;
    int err = 0;
    if (platform::FileExists(fileName) &&
        platform::ReadFileInto(fileName, bytes, err) == platform::TReadFail::None) {
        if (bytes.starts_with("\xEF\xBB\xBF"))
            bytes.erase(0, 3);
        size_t at = 0;
        while (at < bytes.size()) {
            // Either character ends a line, so CR LF yields an additional empty line, which is
            // skipped below.
            size_t end = bytes.find_first_of("\r\n", at);
            if (end == std::string::npos)
                end = bytes.size();
            const std::string line = TrimA(std::string_view(bytes).substr(at, end - at));
            at = end + 1;
            const size_t eq = line.find('=');
            if (line.empty() || line[0] == ';' || line[0] == '#' || eq == std::string::npos)
                continue;
            // Traced on "fn_0=62;Pa": the equals sign is at 4, the semicolon at 7, the number is
            // "62" and the name "Pa". The key is compared in capitals and need only contain FN_. A
            // COUNT line fails that test, so the count in the file has no effect, and [Start]
            // already fell out for want of an equals sign.
            std::string key = line.substr(0, eq);
            std::transform(key.begin(), key.end(), key.begin(),
                           [](unsigned char c) { return std::toupper(c); });
            const size_t semi = line.find(';', eq + 1);
            if (key.find("FN_") == std::string::npos || semi == std::string::npos || semi + 1 >= line.size())
                continue;
            const std::string number = line.substr(eq + 1, semi - eq - 1);
            // The number is checked as text, digits only and not all zeros, and is not converted,
            // so a long one cannot overflow.
            if (number.empty() ||
                !std::all_of(number.begin(), number.end(), [](unsigned char c) { return std::isdigit(c); }) ||
                std::all_of(number.begin(), number.end(), [](char c) { return c == '0'; }))
                continue;
            // The feature's kind gives the command; the number in the file is not used.
            const std::string name = AnsiToUtf8(line.substr(semi + 1));
            TFeatureRec f;
            if (!FObj || !FeatureByName(*FObj, name, f))
                continue;
            // A feature whose kind leads to a command outside CmdTypes is left out. Repeated
            // entries are dropped by PridejFn.
            if (const uint16_t cmd = FeaTypCommand(f.Typ); IsFastFnCmd(cmd))
                PridejFn(cmd, name);
        }
    }
    // PridejFn marked the list as modified for each entry; without this, a list just read would be
    // written back on hiding.
    FModify = false;
}

} // namespace ufastselfn

namespace {

constexpr uint32_t GDM_FASTFN_START = 3801; // wParam the row
constexpr const char* FastFnStorage = "FastFnSel";
constexpr int MarkColumn = 16; // the mark before the name

// The entries of a list a new drawing starts with, where the catalogue has their features.
const std::pair<uint16_t, const char*> StartingEntries[] = {
    {62, "Pa"},          {62, "Vn"},   {94, "Parcela pozem."}, {94, "Parcela staveb."},
    {67, "Název ulice"}, {85, "2.18"}, {85, "1.05"},           {85, "4.02"},
    {85, "3.04"},
};

// Null while there is no main object, so callers test the result.
TCmdAction* DleElemAction() {
    return MainPomPtr() ? CmdLst().Fn(TCmd::fnLyxDleElem) : nullptr;
}

} // namespace

TFSelFastFn::TFSelFastFn() {
    setObjectName("FSelFastFn");
    setWindowFlags(Qt::Tool);
    setWindowTitle(QString::fromUtf8("Rychlý výběr kreslení "));
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(1, 1, 1, 1);
    box->setSpacing(1);
    ToolBar1 = new QToolBar(this);
    auto action = [this](const char* text, const char* hint) {
        QAction* a = ToolBar1->addAction(QString::fromUtf8(text));
        a->setToolTip(QString::fromUtf8(hint));
        return a;
    };
    ActOtevrit = action("Otevřít", "Otevřít existující výběr funkcí");
    ActNovy = action("Založit nový", "Založit nový výběr funkcí");
    ActNastav = action("Nastavení", "Nastavení výběru");
    ActNastav->setCheckable(true);
    ActDleElem = ToolBar1->addAction(QString::fromUtf8("Kresli dle elementu"));
    box->addWidget(ToolBar1);
    PanEdit = new QToolBar(this);
    auto* edit = static_cast<QToolBar*>(PanEdit);
    ActNahoru = edit->addAction(QString::fromUtf8("Posunout nahoru"));
    ActDolu = edit->addAction(QString::fromUtf8("Posunout dolů"));
    ActVyradit = edit->addAction(QString::fromUtf8("Vyloučit funkci"));
    ActPridat = edit->addAction(QString::fromUtf8("Přidat funkci"));
    for (QAction* a : {ActNahoru, ActDolu, ActVyradit, ActPridat})
        a->setToolTip(a->text());
    PanEdit->setVisible(false);
    box->addWidget(PanEdit);
    Grid = new QListWidget(this);
    Grid->setObjectName("Grid");
    Grid->setIconSize(QSize(MarkColumn, MarkColumn));
    Grid->installEventFilter(this);
    Grid->setContextMenuPolicy(Qt::ActionsContextMenu);
    Grid->addActions({ActNahoru, ActDolu, ActVyradit, ActPridat});
    box->addWidget(Grid, 1);
    StatusBar1 = new QLabel(this);
    StatusBar1->setObjectName("StatusBar1");
    StatusBar1->installEventFilter(this);
    box->addWidget(StatusBar1);
    resize(180, 260);

    connect(ActOtevrit, &QAction::triggered, this, [this] { Otevri(); });
    connect(ActNovy, &QAction::triggered, this, [this] { ZalozNovy(); });
    // The edit bar follows the checked state however it changes, so hideEvent and StatusClicked
    // need only set the action.
    connect(ActNastav, &QAction::toggled, PanEdit, &QWidget::setVisible);
    connect(ActDleElem, &QAction::triggered, this, [] {
        if (TCmdAction* a = DleElemAction())
            a->Execute();
    });
    connect(ActNahoru, &QAction::triggered, this, [this] { Posun(-1); });
    connect(ActDolu, &QAction::triggered, this, [this] { Posun(1); });
    connect(ActVyradit, &QAction::triggered, this, [this] { Vyrad(); });
    connect(ActPridat, &QAction::triggered, this, [this] { PridejActFn(); });
    // Posted to the receiver instead of calling SpustFn here: a start handles pending messages and
    // refills the grid, deleting the item this signal is about.
    connect(Grid, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        MessageBus().Post(FReceiver, GDM_FASTFN_START, Grid->row(item));
    });
    connect(Grid, &QListWidget::currentRowChanged, this, [this] { Povol(); });
    FReceiver = MessageBus().Register([this](platform::TMessage& m) { HandleMessage(m); });

    // The last list comes back with the window's placement.
    ReadWindowPlacement(*this, FastFnStorage, {}, [this](const platform::TMemIniFile& f) {
        // Only the folder and the name are taken now. There is no drawing yet to look features up
        // in, so the entries wait for SetGDS or showEvent.
        FOpenDir = f.ReadString(FastFnStorage, "KrlDir", "");
        if (const std::string name = f.ReadString(FastFnStorage, "KrlName", ""); !name.empty())
            wfn.SetFileName(name);
    });
}

TFSelFastFn::~TFSelFastFn() {
    // The registered handler holds this window's pointer, so it must not outlive the window.
    MessageBus().Unregister(FReceiver);
}

TAbstractRepos* TFSelFastFn::Repos() const {
    return FGds ? FGds->Repos() : nullptr;
}

void TFSelFastFn::SetGDS(TGdsPoly* drawing) {
    if (drawing == FGds)
        return;
    FGds = drawing;
    // Has to precede the load, because without a store each line of the file would be dropped.
    wfn.SetRepos(Repos());
    // The entries name the features of the drawing's catalogue: another drawing reads the file again.
    if (drawing && !wfn.FileName().empty() && wfn.FileName() != "?")
        wfn.LoadFromKrl(wfn.FileName());
    FillGrid();
}

void TFSelFastFn::ReleaseGds(TGdsPoly* drawing) {
    if (drawing != FGds)
        return;
    // Hiding comes first, while the drawing is still set: hideEvent may call NastavActFn, which
    // goes through Repos(). A call for another drawing changes nothing.
    Hide();
    FGds = nullptr;
    wfn.SetRepos(nullptr);
}

void TFSelFastFn::Show() {
    show();
    raise();
}

void TFSelFastFn::Hide() {
    hide();
}

void TFSelFastFn::PisCaption() {
    const std::string& name = wfn.FileName();
    setWindowTitle(name.empty()  ? QString::fromUtf8("Rychlý výběr kreslení ")
                   : name == "?" ? QString::fromUtf8("Nový výběr")
                                 : QString::fromStdString(platform::ExtractFileName(name)));
}

void TFSelFastFn::FillGrid() {
    // Clearing and filling would send currentRowChanged again and again; with the signals blocked,
    // Povol runs once at the end.
    const QSignalBlocker quiet(Grid);
    const int current = Grid->currentRow();
    Grid->clear();
    for (int32_t i = 0; i < wfn.Count(); ++i) {
        const ufastselfn::TSelFastFnRec& e = *wfn.GetItem(i);
        Grid->addItem(
            new QListWidgetItem(FnMarkIcon(e.act), QString::fromStdString(AnsiToUtf8(e.Name.Str()))));
    }
    // Keeps the selection in place as far as the new length allows: row 4 of five becomes 3 after
    // a removal, and -1 becomes 0. The test for an empty grid is needed because std::clamp
    // requires its upper bound not to be below the lower.
    if (Grid->count() > 0)
        Grid->setCurrentRow(std::clamp(current, 0, Grid->count() - 1));
    PisCaption();
    Povol();
}

void TFSelFastFn::StartingList() {
    // Drops the file name as well, so this list is later saved to Default.krl. Names the catalogue
    // lacks are refused by PridejFn, so fewer entries may result.
    wfn.Clear();
    for (const auto& [cmd, name] : StartingEntries)
        wfn.PridejFn(cmd, name);
}

void TFSelFastFn::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    // Filled only when empty and a store is there. A list with no file of its own gets the
    // starting entries, and so does one still empty after its file was read.
    if (wfn.Count() == 0 && Repos()) {
        if (wfn.FileName().empty() || wfn.FileName() == "?")
            StartingList();
        else
            wfn.LoadFromKrl(wfn.FileName());
        if (wfn.Count() == 0)
            StartingList();
    }
    ActRow = -1;
    FillGrid();
    if (Grid->count() > 0)
        Grid->setCurrentRow(0);
    // Comes last, since it moves the selection from the first row to the running command's entry,
    // if the list has one.
    NastavActFn(RunningFnCmd());
}

void TFSelFastFn::hideEvent(QHideEvent* e) {
    ActNastav->setChecked(false);
    // Takes the mark off the active entry; a hidden window shows no running command.
    if (ActRow >= 0)
        NastavActFn(0);
    if (wfn.Count() > 0) {
        try {
            // An unmodified list that has a file is not written again. A new list, named "?",
            // brings up the save dialog here if it was modified.
            if (wfn.Modified() || wfn.FileName().empty())
                wfn.SaveToKrl();
        } catch (const std::exception& x) {
            ShellDialogs().ShowError(x.what());
        }
    }
    // Read after the save, which may have replaced "?" by the chosen file. If the name is still
    // "?" or empty, KrlName is not written.
    const std::string name = wfn.FileName() == "?" ? std::string() : wfn.FileName();
    WriteWindowPlacement(*this, FastFnStorage, [&](platform::TMemIniFile& f) {
        if (!name.empty())
            f.WriteString(FastFnStorage, "KrlName", name);
        f.WriteString(FastFnStorage, "KrlDir", FOpenDir);
    });
    QWidget::hideEvent(e);
}

void TFSelFastFn::closeEvent(QCloseEvent* e) {
    // Qt's own closing is refused; Close hides the window and also updates the main program's
    // state.
    e->ignore();
    Close();
}

void TFSelFastFn::NastavActFn(int32_t cmd) {
    TAbstractRepos* r = Repos();
    ActRow = -1;
    for (int32_t i = 0; i < wfn.Count(); ++i)
        wfn.GetItem(i)->act = false;
    // The running command can be matched only if it is one of the list's kinds and the store has
    // an active feature. Zero means that no command runs.
    ValidCmd = cmd != 0 && ufastselfn::IsFastFnCmd(uint16_t(cmd)) && r && r->ActFeat;
    std::string status;
    if (ValidCmd) {
        const TFeatureRec& f = r->ActFeat->ActFea();
        ActFn = {};
        ActFn.C_Fn = uint16_t(cmd);
        ActFn.IDF = f.IDF;
        ActFn.Name.Assign(f.Name.Str());
        ActFn.Hint.Assign(f.Hint.Str());
        // The match is on command and feature number, so ActFn needs no row of its own. ActRow
        // stays -1 when the pair is not listed.
        ActRow = wfn.Find(ActFn);
        if (ActRow >= 0) {
            wfn.GetItem(ActRow)->act = true;
            status = AnsiToUtf8(wfn.GetItem(ActRow)->Hint.Str());
        }
    }
    FOffersAdding = false;
    if (ActRow < 0) {
        // A valid command whose feature number is 0 cannot be added: with 62 running and no
        // feature, the status reads "Funkce nelze doplnit".
        FOffersAdding = ValidCmd && ActFn.IDF != 0;
        status = cmd == 0        ? "Kreslení je neativní"
                 : FOffersAdding ? "Funkci lze doplnit"
                                 : "Funkce nelze doplnit";
    }
    StatusBar1->setText(QString::fromStdString(status));
    StatusBar1->setCursor(FOffersAdding ? Qt::PointingHandCursor : Qt::ArrowCursor);
    // FillGrid ends in Povol, which reads ValidCmd and ActFn, so both must be set by now. It also
    // rebuilds the icons from the act marks.
    FillGrid();
    if (ActRow >= 0)
        Grid->setCurrentRow(ActRow);
    if (TMainPom* pom = MainPomPtr(); pom && !FOffersAdding)
        MessageBus().Post(pom->Receiver(), GDM_VIEWCMD, 0, int64_t{-1}); // the view state refreshed
}

void TFSelFastFn::Povol() {
    const int row = Grid->currentRow();
    // Removal is allowed only while no command runs, the same condition Vyrad tests. Adding needs
    // a valid command with a feature that is not yet listed.
    ActVyradit->setEnabled(RunningFnCmd() == 0 && row >= 0);
    ActNahoru->setEnabled(row > 0);
    ActDolu->setEnabled(row >= 0 && row < Grid->count() - 1);
    ActPridat->setEnabled(ValidCmd && ActFn.IDF != 0 && wfn.Find(ActFn) < 0);
    const TCmdAction* dleElem = DleElemAction();
    ActDleElem->setEnabled(dleElem && dleElem->Enabled() && dleElem->Built());
}

void TFSelFastFn::SpustFn(int32_t index) {
    const ufastselfn::TSelFastFnRec* e = wfn.GetItem(index);
    TMainPom* pom = MainPomPtr();
    // The row arrives in a posted message, so it may be -1 or past the end by now. JeGotoFn drops
    // a second start that comes in while the first is handling pending messages.
    if (!e || wfn.JeGotoFn || !pom)
        return;
    const ufastselfn::TSelFastFnRec entry = *e; // the pump may change the list
    struct TGoing {
        bool& Flag;
        explicit TGoing(bool& f) : Flag(f) { Flag = true; }
        ~TGoing() { Flag = false; }
        TGoing(const TGoing&) = delete;
        TGoing& operator=(const TGoing&) = delete;
    };
    {
        const TGoing going(wfn.JeGotoFn); // a start that fails leaves the window able to start again
        // If the entry's command already runs, it is not restarted and only the feature changes. A
        // different running command is ended before the new one starts.
        if (pom->Cmd != entry.C_Fn) {
            if (pom->Cmd != 0)
                MessageBus().Send(MessageBus().MainWindow(), GDM_ENDCMD, 1, int64_t{pom->Cmd});
            CmdLst().StartFn(entry.C_Fn);
            MessageBus().processPendingMessages();
        }
        // New elements take the entry's feature, and so does the tool's panel.
        if (TAbstractRepos* r = Repos()) {
            // The feature is looked up by number in the catalogue; if it is not there, the active
            // feature stays.
            if (TFeatureRec f; r->ActFeat && r->LFeaM && r->LFeaM->GetFeat(entry.IDF, f))
                r->ActFeat->SetActFea(f);
            if (r->EditForm)
                r->EditForm->SetActIDF(entry.IDF);
        }
    }
    // Works from the copied entry and after JeGotoFn is cleared, so the mark shows the feature
    // actually active now.
    NastavActFn(entry.C_Fn);
}

void TFSelFastFn::HandleMessage(platform::TMessage& m) {
    if (m.Msg == GDM_FASTFN_START)
        SpustFn(int32_t(m.WParam));
}

void TFSelFastFn::PridejActFn() {
    // The held name is converted because PridejFn expects UTF-8. The state is then worked out
    // again, so the new entry gets the mark and the offer to add disappears.
    if (ValidCmd && wfn.PridejFn(ActFn.C_Fn, AnsiToUtf8(ActFn.Name.Str())))
        NastavActFn(ActFn.C_Fn);
}

void TFSelFastFn::Posun(int32_t delta) {
    const int row = Grid->currentRow();
    const int other = row + delta;
    if (row < 0 || other < 0 || other >= wfn.Count())
        return;
    wfn.ProhodFn(row, other);
    // The mark travels with its entry, so ActRow is found again by it: with row 2 moved up and the
    // mark on row 1, ActRow becomes 2.
    for (int32_t i = 0; i < wfn.Count(); ++i)
        if (wfn.GetItem(i)->act)
            ActRow = i;
    FillGrid();
    // FillGrid kept the old row number, so the selection is moved after it to follow the entry.
    Grid->setCurrentRow(other);
}

void TFSelFastFn::Vyrad() {
    if (RunningFnCmd() != 0)
        return;
    // With no row selected, VyradFn gets -1 and does nothing.
    wfn.VyradFn(Grid->currentRow());
    FillGrid();
}

void TFSelFastFn::ZalozNovy() {
    try {
        // A save dialog cancelled keeps the list.
        if (wfn.Count() > 0 && !wfn.SaveToKrl())
            return;
    } catch (const std::exception& x) {
        ShellDialogs().ShowError(x.what());
        return; // the list stays as it is
    }
    wfn.Clear();
    // Must follow Clear, which empties the name. "?" makes the next save ask for a file.
    wfn.SetFileName("?");
    FillGrid();
}

void TFSelFastFn::Otevri() {
    TFileDialogSpec spec;
    spec.Title = "Rychlý výběr kreslení";
    spec.Filter = QtFilter("Výběr kreslení|*.krl");
    spec.DefaultExt = "krl";
    // Starts in the folder of the last list opened, or in the settings folder if there was none.
    // hideEvent stores that folder as KrlDir.
    spec.InitialDir = FOpenDir.empty() ? platform::ExtractFilePath(IniFileName()) : FOpenDir;
    const std::optional<std::string> name = ShellDialogs().OpenFileName(spec);
    if (!name)
        return;
    FOpenDir = platform::ExtractFilePath(*name);
    wfn.LoadFromKrl(*name);
    // The entries read carry no mark and ActRow still refers to the old list, so both are worked
    // out again.
    NastavActFn(RunningFnCmd());
}

void TFSelFastFn::StatusClicked() {
    // Opens the edit bar, where the action that adds the function is.
    if (FOffersAdding)
        ActNastav->setChecked(true);
}

bool TFSelFastFn::eventFilter(QObject* watched, QEvent* event) {
    if (watched == StatusBar1 && event->type() == QEvent::MouseButtonRelease) {
        StatusClicked();
        return true;
    }
    if (watched == Grid && event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            MessageBus().Post(FReceiver, GDM_FASTFN_START, Grid->currentRow());
            return true;
        }
        // The letters a to z, taken as capitals: the first entry whose name begins with it.
        if (const QString t = k->text().toUpper(); t.size() == 1 && t[0] >= 'A' && t[0] <= 'Z') {
            // Pressing P selects the first entry with that initial, and pressing it again stays
            // there. Only the first byte of the name is compared. A letter without a match is
            // consumed too, so the grid's own keyboard search does not see it.
            for (int32_t i = 0; i < wfn.Count(); ++i)
                if (const std::string n = wfn.GetItem(i)->Name.Str();
                    !n.empty() && QChar(std::toupper(static_cast<unsigned char>(n[0]))) == t[0]) {
                    Grid->setCurrentRow(i);
                    break;
                }
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TFSelFastFn::Close() {
    // Hiding first runs hideEvent, which saves the list and the placement, even when the program
    // is ending and the rest is skipped.
    hide();
    TMainPom* pom = MainPomPtr();
    if (!pom || pom->Koncim)
        return;
    // Only the command CmdDleElem is ended with the window; another running command goes on.
    if (pom->Cmd == CmdDleElem)
        MessageBus().Send(MessageBus().MainWindow(), GDM_ENDCMD, 1, int64_t{CmdDleElem});
    pom->SetFnChecked(CmdNo(TCmd::fnSelFastFn), false);
}

} // namespace tarvo
