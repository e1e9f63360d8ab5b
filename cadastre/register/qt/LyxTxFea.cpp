/*
 * Shows the text features of a catalogue in two lists and hands the lettering of the chosen one to
 * the text tool. SetFeaM fills FPop and FDal and the two list boxes in the same order, so a row
 * number indexes both. A choice comes from a click, a page change or SetToIDF and is held in
 * ActIDF; SetActFeat then makes it current in the catalogue and, while an edit form is set, sends
 * its text parameters to the main window.
 */
#include "cadastre/register/qt/LyxTxFea.h"

#include "display/DisplayMsg.h"         // GDM_TOOLPARAM
#include "foundation/DSysUtil_Files.h"  // IniFileName
#include "foundation/DSysUtil_Forms.h"  // ReadFormPlacement
#include "foundation/SIGLIB_CodePage.h" // AnsiToUtf8
#include "foundation/qt/QtForms.h"
#include "foundation/qt/QtMarkedRow.h"
#include "foundation/qt/QtViewControl.h" // ShiftStateOf
#include "platform/IniFile.h"
#include "platform/Messages.h"
#include "shell/DMainPom.h"
#include "shell/ShellContext.h" // MainPom
#include "store/DWorkObj_Repos.h"
#include "store/FeatQyd.h"

#include <QApplication>
#include <QListWidget>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>

namespace tarvo {

namespace {

constexpr const char* TxFeaStorage = "LyxFeat_KM";

} // namespace

TFLyxFeaTx::TFLyxFeaTx(QWidget* parent)
    : QWidget(parent, Qt::Tool), FPages(new QTabWidget(this)), FVlbPop(new QListWidget),
      FVlbDal(new QListWidget) {
    setObjectName("FLyxFeaTx");
    setWindowTitle(QString::fromUtf8("Texty"));
    FPages->addTab(FVlbPop, QString::fromUtf8("Popis KN"));
    FPages->addTab(FVlbDal, QString::fromUtf8("Popis další"));
    for (QListWidget* box : {FVlbPop, FVlbDal}) {
        box->setItemDelegate(new TMarkedRowDelegate(2, 20, true, box)); // the name 20 pixels in
        box->viewport()->installEventFilter(this);
        connect(box, &QListWidget::itemClicked, this, [this] { ListClick(); });
    }
    connect(FPages, &QTabWidget::currentChanged, this, [this] { ListClick(); });
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->addWidget(FPages);
    resize(220, 320);
    // Read after the default resize so that a stored placement can override it; without an ini
    // file the default size stays.
    if (const std::string ini = IniFileName(); !ini.empty()) {
        TQtPlacementTarget target(this);
        ReadFormPlacement(target, platform::TMemIniFile(ini), TxFeaStorage, {});
    }
}

TFLyxFeaTx::~TFLyxFeaTx() = default;

void TFLyxFeaTx::Show() {
    show();
    raise();
}

void TFLyxFeaTx::Hide() {
    // The placement is written only while the window is visible, so hiding it again does not store
    // it a second time. OnHide below is still called on each call.
    if (const std::string ini = IniFileName(); !ini.empty() && isVisible()) {
        platform::TMemIniFile f(ini);
        TQtPlacementTarget target(this);
        WriteFormPlacement(target, f, TxFeaStorage);
        f.UpdateFile();
    }
    hide();
    if (OnHide)
        OnHide();
}

void TFLyxFeaTx::FillList(QListWidget* box, const std::vector<std::pair<std::string, uint16_t>>& items) {
    // Clearing and selecting the first row stay silent; the caller decides when the choice is
    // announced.
    const QSignalBlocker quiet(box);
    box->clear();
    for (const auto& [name, idf] : items)
        box->addItem(QString::fromStdString(name));
    if (box->count() > 0)
        box->setCurrentRow(0);
}

void TFLyxFeaTx::SetFeaM(TFeatureQYD* feaM) {
    // The same catalogue is not listed again, so features added to it since the last call do not
    // appear until another catalogue, or null, has been attached.
    if (feaM == FFeaM) {
        if (ActIDF != 0)
            SetToIDF(ActIDF);
        return;
    }
    FFeaM = feaM;
    FPop.clear();
    FDal.clear();
    if (feaM) {
        for (int32_t topN : {11, 10, 25})
            for (const TFeatureRec& f : feaM->Features())
                if (f.Typ == Fea_Text && f.TopN == topN)
                    (topN == 25 ? FDal : FPop).emplace_back(AnsiToUtf8(f.Name.Str()), f.IDF);
        // The label feature is taken out before the boxes are filled; removing it later would
        // shift the rows against the lists. An IdfIdOpu of 0 means there is nothing to remove.
        if (const TAbstractRepos* own = feaM->Own(); own && own->IdfIdOpu != 0) {
            feaM->DelIdfFromList(own->IdfIdOpu, FPop);
            feaM->DelIdfFromList(own->IdfIdOpu, FDal);
        }
        SortByName(FPop);
        SortByName(FDal);
    }
    FillList(FVlbPop, FPop);
    FillList(FVlbDal, FDal);
    // Without the blocker a change of page would run ListClick as well, and the choice would be
    // sent twice.
    const QSignalBlocker quiet(FPages);
    FPages->setCurrentIndex(0);
    ListClick();
}

// The fourth feature of the second page, for example, returns 10000 * 2 + 3 = 20003. When neither
// list holds the feature, the page, the row and ActIDF stay as they were.
int32_t TFLyxFeaTx::SetToIDF(uint16_t idf) {
    const std::vector<std::pair<std::string, uint16_t>>* lists[] = {&FPop, &FDal};
    QListWidget* boxes[] = {FVlbPop, FVlbDal};
    for (int page = 0; page < 2; ++page) {
        const auto& list = *lists[page];
        const auto it =
            std::find_if(list.begin(), list.end(), [idf](const auto& item) { return item.second == idf; });
        if (it == list.end())
            continue;
        const int pos = static_cast<int>(it - list.begin());
        {
            // A page change that was not silenced would run ListClick with the old row and report
            // it as the user's choice.
            const QSignalBlocker quietPages(FPages), quietList(boxes[page]);
            FPages->setCurrentIndex(page);
            boxes[page]->setCurrentRow(pos);
        }
        ActIDF = idf;
        SetActFeat(false);
        return 10000 * (page + 1) + pos;
    }
    return -1;
}

void TFLyxFeaTx::ListClick() {
    const bool second = FPages->currentIndex() == 1;
    const auto& list = second ? FDal : FPop;
    const int row = (second ? FVlbDal : FVlbPop)->currentRow();
    // An empty list has row -1, which gives 0, the value for no feature.
    ActIDF = row >= 0 && row < static_cast<int>(list.size()) ? list[size_t(row)].second : 0;
    SetActFeat(true);
}

std::string TFLyxFeaTx::FeatureName() const {
    TFeatureRec f;
    return FFeaM && ActIDF != 0 && FFeaM->GetFeat(ActIDF, f) ? AnsiToUtf8(f.Name.Str()) : std::string();
}

void TFLyxFeaTx::SetActFeat(bool inter) {
    TFeatureRec f;
    if (!FFeaM || ActIDF == 0 || !FFeaM->GetFeat(ActIDF, f))
        return; // no feature: the tool keeps its lettering
    FFeaM->SetIDF(ActIDF);
    setWindowTitle(QString::fromStdString(AnsiToUtf8(f.Hint.Str())));
    // Kept even when no edit form is set, so ATxPar() returns the lettering of the last valid
    // feature.
    FATxPar = FeatTxtPar(f);
    if (EditForm)
        platform::MessageBus().Send(platform::MessageBus().MainWindow(), GDM_TOOLPARAM, inter ? -1 : 0,
                                    FATxPar);
}

bool TFLyxFeaTx::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Wheel &&
        (watched == FVlbPop->viewport() || watched == FVlbDal->viewport())) {
        // The wheel scrolls and zooms the map, not the list.
        const auto* w = static_cast<QWheelEvent*>(event);
        const QPoint at = w->globalPosition().toPoint();
        MainPom().TestMouseWheel(ShiftStateOf(w->modifiers(), w->buttons()), w->angleDelta().y(),
                                 {at.x(), at.y()});
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

std::unique_ptr<TShellWindow> CreateLyxFeaTx() {
    return std::make_unique<TFLyxFeaTx>();
}

const std::vector<TFeaAction>* LyxFeaActions() {
    return nullptr;
}

} // namespace tarvo
