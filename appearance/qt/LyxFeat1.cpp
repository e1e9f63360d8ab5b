/*
 * Shows the state held in FModel as a tabbed tool window and feeds clicks, typed characters and
 * tab changes back into it. A change goes to the model first, then Sync copies the model's page,
 * rows and caption to the controls, with FSyncing set so that this copying is not taken for a new
 * choice. The model reports its active feature through OnActFeat, and FeatChosen passes it to the
 * store, the tool's form and its drawing. The last function registers window factories with the
 * shell and fills the hooks of other modules.
 */
#include "appearance/qt/LyxFeat1.h"

#include "appearance/qt/ColKat.h"       // BarvyVrstev
#include "appearance/qt/DgnLvl.h"       // EditDgnLvlZdroje, EditDgnLvlRegistru
#include "appearance/qt/QydNast.h"      // NastaveniQyd
#include "formats/gre/GreGds.h"         // GrePorts
#include "formats/rgt/RgtPorts.h"       // RgtPorts
#include "workdrawing/DWorkGds_Ports.h" // WorkGdsPorts

#include "appearance/qt/EditLine.h"
#include "appearance/qt/MapKeys.h"
#include "appearance/qt/SelLyxFe.h"
#include "appearance/qt/LstLyxEl.h"
#include "appearance/qt/LyxAnal.h"
#include "appearance/qt/LyxZaokr.h"
#include "appearance/qt/QyoObjSel.h"
#include "appearance/qt/QydHesla.h"
#include "appearance/qt/SelVGds.h"
#include "appearance/qt/UFastSelFn.h"
#include "appearance/qt/UMenuSelFn.h"
#include "display/DGBroker.h"          // GDM_FEATCHANGE
#include "foundation/DSysUtil_Files.h" // IniFileName
#include "foundation/DSysUtil_Forms.h" // ReadFormPlacement, WriteFormPlacement
#include "foundation/qt/QtForms.h"     // TQtPlacementTarget
#include "foundation/qt/QtMarkedRow.h"
#include "import/ShpLayer.h" // ShpImportPorts
#include "platform/IniFile.h"
#include "platform/Messages.h"
#include "shell/ShellContext.h" // ShellWindows
#include "store/DWorkObj_ActFeat.h"
#include "store/DWorkObj_Repos.h"
#include "store/FeatQyd.h"
#include "tools/VlozXXX_.h"
#include "workdrawing/DWorkGds.h"

#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QTabWidget>
#include <QVBoxLayout>

namespace tarvo {

namespace {

constexpr const char* Storage = "FLyxFeat_KM\\";

} // namespace

TFLyxFeat::TFLyxFeat() {
    setObjectName("FLyxFeat");
    setWindowTitle("Vlastnosti čáry");
    setWindowFlags(Qt::Tool);
    auto* layout = new QVBoxLayout(this);
    FPages = new QTabWidget(this);
    layout->addWidget(FPages);
    // The tab index doubles as the model's page number: Sync gives Page() to setCurrentIndex, and
    // the tab handler gives the index to ShowPage. These calls must therefore stay in the order of
    // the page constants.
    BuildParcely();
    BuildList(PgDalsi, "Další kresba polohopisu KN");
    BuildList(PgBremena, "Břemena");
    BuildList(PgUziv, "Pozemkové úpravy");
    BuildList(PgUziv2, "Účelová mapa");
    BuildList(PgSite1, "Ostatní sítě");
    BuildList(PgZabor, "Zábory");
    connect(FPages, &QTabWidget::currentChanged, this, [this](int page) {
        // setCurrentIndex in Sync emits this signal too. Without the test, such a change would
        // start a nested Sync, whose end would clear FSyncing too early.
        if (!FSyncing) {
            FModel.ShowPage(page);
            Sync();
        }
    });
    FModel.OnActFeat = [this] { FeatChosen(); };
    if (const std::string ini = IniFileName(); !ini.empty()) {
        const platform::TMemIniFile f(ini);
        TQtPlacementTarget target(this);
        ReadFormPlacement(target, f, Storage, {fpState, fpLocation});
    }
    Sync();
}

TFLyxFeat::~TFLyxFeat() {
    // FModel is a member and outlives this body, so the callback that captures this is cut before
    // the members are torn down.
    FModel.OnActFeat = nullptr;
}

void TFLyxFeat::BuildParcely() {
    FParcely = new TBoundaryPanel(
        FModel, [this](int32_t item) { FModel.SetActLs(item); }, [this] { Sync(); }, FPages);
    FPages->addTab(FParcely, "Parcely");
}

void TFLyxFeat::BuildList(int32_t page, const char* header) {
    // Indexed by the page number, so a new page needs its caption at its own position.
    static constexpr const char* Captions[] = {"Parcely", "Další KN", "Břemena", "Uživ_1",
                                               "Uživ_2",  "Sítě",     "Zábory"};
    auto* w = new QWidget(FPages);
    auto* layout = new QVBoxLayout(w);
    layout->addWidget(new QLabel(QString::fromUtf8(header), w));
    auto* list = new QListWidget(w);
    // Black text at x = 15 on the box colour, the mark just before it.
    list->setItemDelegate(new TMarkedRowDelegate(-1, 15, false, list));
    list->installEventFilter(this);
    layout->addWidget(list);
    // The boundary page has a panel instead of a list and its entry stays null, which is why the
    // loops over FLists start at PgDalsi.
    FLists[size_t(page)] = list;
    ConnectRowChoice(*list, *this, FSyncing, [this, page](int32_t row) {
        FModel.ClickRow(page, row);
        Sync();
    });
    FPages->addTab(w, QString::fromUtf8(Captions[page]));
}

bool TFLyxFeat::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress)
        for (int32_t page = PgDalsi; page < LyxFeatPageCount; ++page)
            if (watched == FLists[size_t(page)]) {
                // Arrows, Enter and the like give no printable text; the break leaves them to the
                // list's own handling.
                const QString typed = static_cast<QKeyEvent*>(event)->text();
                if (typed.isEmpty() || !typed.at(0).isPrint())
                    break;
                // A printable character is consumed even when KeyJump finds no row, which keeps
                // the list's built-in keyboard search from running as well.
                if (FModel.KeyJump(page, typed.toStdString()) >= 0)
                    Sync();
                return true;
            }
    return QWidget::eventFilter(watched, event);
}

void TFLyxFeat::FillLists() {
    for (int32_t page = PgDalsi; page < LyxFeatPageCount; ++page)
        FillRows(*FLists[size_t(page)], FModel.Rows(page));
}

// Call this after each change of the model made from here. A page without rows is passed over, and
// FSyncing is a plain flag, not a counter, so calls must not nest.
void TFLyxFeat::Sync() {
    FSyncing = true;
    FPages->setCurrentIndex(FModel.Page());
    FParcely->Sync(FModel.LsItem());
    for (int32_t page = PgDalsi; page < LyxFeatPageCount; ++page)
        if (!FModel.Rows(page).empty())
            FLists[size_t(page)]->setCurrentRow(FModel.Row(page));
    setWindowTitle(QString::fromStdString(FModel.Caption()));
    FSyncing = false;
}

void TFLyxFeat::FeatChosen() {
    // Set before the form is tested, so the caption follows the choice even when no tool is
    // attached.
    setWindowTitle(QString::fromStdString(FModel.Caption()));
    if (!FForm)
        return;
    TAbstractRepos* r = FForm->FObj;
    TFeatureRec f;
    // GetFeat stands last because it fills f; the store changes only when the catalogue knows the
    // active number.
    if (r && r->ActFeat && FModel.FeaM() && FModel.FeaM()->GetFeat(FModel.ActIDF(), f))
        r->ActFeat->SetActFea(f);
    // Sent after the store has the new feature, so a receiver that reads ActFeat finds the choice
    // it is told of. The message goes out even when the lookup above failed.
    platform::MessageBus().Send(FForm->Receiver(), GDM_FEATCHANGE, 0, int64_t{FModel.ActLs()});
    if (TGdsPoly* g = FForm->GDS())
        g->FeatUpdate();
}

void TFLyxFeat::SetFeaM(TFeatureQYD* feaM) {
    // Compared before the model takes the new pointer; afterwards the two would be equal and the
    // lists would not be refilled.
    const bool other = feaM != FModel.FeaM();
    FModel.SetFeaM(feaM);
    if (other)
        FillLists();
    if (!feaM)
        Hide();
    Sync();
}

void TFLyxFeat::SetActLs(int32_t item) {
    FModel.SetActLs(item);
    Sync();
}

void TFLyxFeat::NormActLs(int32_t lineType) {
    FModel.NormActLs(lineType);
    Sync();
}

uint16_t TFLyxFeat::SelectIdf(uint16_t idf) {
    FModel.SetToIDF(idf);
    Sync();
    // Read back from the model, so the caller learns what is active now rather than getting its
    // own argument returned.
    return FModel.ActIDF();
}

uint16_t TFLyxFeat::FindMask(uint32_t msk) const {
    uint16_t idf = 0;
    // Find gives a position as its result and the feature number through idf; a negative position
    // becomes 0.
    return FModel.PopTable().Find(msk, idf) >= 0 ? idf : 0;
}

void TFLyxFeat::Open(uint16_t idf) {
    // The feature is chosen before the window appears, so Show already evaluates the new choice.
    SelectIdf(idf);
    Show();
}

void TFLyxFeat::Show() {
    show();
    raise();
    // Shown, the choice is evaluated.
    FModel.UrciActIDF();
    Sync();
}

void TFLyxFeat::Hide() {
    hide();
}

void TFLyxFeat::hideEvent(QHideEvent* e) {
    // Qt calls this for Hide and for the title bar's close alike, so the placement and OnHide are
    // handled here and not in Hide.
    if (const std::string ini = IniFileName(); !ini.empty()) {
        platform::TMemIniFile f(ini);
        TQtPlacementTarget target(this);
        WriteFormPlacement(target, f, Storage);
        f.UpdateFile();
    }
    if (OnHide)
        OnHide();
    QWidget::hideEvent(e);
}

void TFLyxFeat::keyPressEvent(QKeyEvent* e) {
    // The map gets the key first, with true for a press and false for a release; the base class
    // sees it afterwards.
    ForwardMapKey(*e, true);
    QWidget::keyPressEvent(e);
}

void TFLyxFeat::keyReleaseEvent(QKeyEvent* e) {
    ForwardMapKey(*e, false);
    QWidget::keyReleaseEvent(e);
}

void TFLyxFeat::wheelEvent(QWheelEvent* e) {
    // Unlike the keys, the wheel is not handed on to the base class.
    ForwardMapWheel(*e);
}

void BindAppearanceWindows() {
    ShellWindows().Register(TWinClass::TFLyxFeat, [] { return std::make_unique<TFLyxFeat>(); });
    ShellWindows().Register(TWinClass::TFSelLyxFeat, [] { return std::make_unique<TFSelLyxFeat>(); });
    ShellWindows().Register(TWinClass::TFEditLine, [] { return std::make_unique<TFEditLine>(); });
    ShellWindows().Register(TWinClass::TFMenuFastFn, [] { return std::make_unique<TFMenuFastFn>(); });
    ShellWindows().Register(TWinClass::TFSelFastFn, [] { return std::make_unique<TFSelFastFn>(); });
    ShellWindows().Register(TWinClass::TFQyoObjSel, [] { return std::make_unique<TFQyoObjSel>(); });
    ShellWindows().Register(TWinClass::TFLstLyxEl, [] { return std::make_unique<TFLstLyxEl>(); });
    ShellWindows().Register(TWinClass::TFQydHesla, [] { return std::make_unique<TFQydHesla>(); });
    ShellWindows().Register(TWinClass::TFZmenZaokr, [] { return std::make_unique<TFZmenZaokr>(); });
    BindUserSelWindow();
    BindQydAnalWindow();
    // These assignments replace whatever the hooks held, so the other modules reach these dialogs
    // only after this function has run.
    GrePorts().EditLevelColors = BarvyVrstev;
    DgnGdsHooks().EditDgnLvl = EditDgnLvlZdroje;
    RgtPorts().EditDgnLvl = EditDgnLvlRegistru;
    WorkGdsPorts().NastaveniQyd = NastaveniQyd;
    ShpImportPorts().ChooseFeature = [](TFeatureQYD* catalogue, int32_t typ, uint16_t preselected,
                                        std::function<void(uint16_t)> chosen) {
        // A null catalogue makes w null: no chooser starts and chosen is dropped without being
        // called.
        if (auto* w = catalogue ? ShellWindows().Get<TFSelLyxFeat>(TWinClass::TFSelLyxFeat) : nullptr)
            w->Start(catalogue, typ, preselected, std::move(chosen));
    };
    ShpImportPorts().EndChooseFeature = [] {
        if (auto* w = ShellWindows().Find<TFSelLyxFeat>(TWinClass::TFSelLyxFeat))
            w->End();
    };
}

} // namespace tarvo
