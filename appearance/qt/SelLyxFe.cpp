/*
 * Mirrors a model of pages and rows in a tool window. A choice made in a tab, a list or the
 * boundary panel goes into FModel, and Sync then copies the model's state back to the widgets.
 * FSyncing marks that copying, so the signals it raises are not taken for the user's choices.
 * Start binds a catalogue and a callback for one import, and End drops both.
 */
#include "appearance/qt/SelLyxFe.h"

#include "appearance/qt/BoundaryPanel.h"
#include "appearance/qt/MapKeys.h"
#include "foundation/qt/QtLoops.h" // ExecDrag
#include "store/FeatQyd.h"

#include <QApplication>
#include <QDrag>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QMouseEvent>
#include <QTabWidget>
#include <QVBoxLayout>

namespace tarvo {

namespace {

// Indexed by page number, so the order here must follow the page constants.
constexpr const char* PageCaptions[] = {"Parcely", "Další kresba", "Popisy", "Centroidy", "Kultury",
                                        "Značky",  "Sitě",         "Oměrné", "PČB",       "Ploty",
                                        "Břemena", "Uživ_1",       "Uživ_2", "Zábory"};

// A row dragged out of a list: its text under the feature MIME type.
class TFeatureList : public QListWidget {
public:
    using QListWidget::QListWidget;

protected:
    QMimeData* mimeData(const QList<QListWidgetItem*>& items) const override {
        auto* data = new QMimeData;
        // One row travels in a drag, the first of the items; with no items the data is handed over
        // without any format.
        if (!items.isEmpty())
            data->setData(FeatureMimeType, ("FSelLyxFeat\n" + items.front()->text()).toUtf8());
        return data;
    }
    QStringList mimeTypes() const override { return {FeatureMimeType}; }
};

} // namespace

TFSelLyxFeat::TFSelLyxFeat() {
    setObjectName("FSelLyxFeat");
    setWindowTitle("QYD Feat DKM");
    setWindowFlags(Qt::Tool);
    auto* layout = new QVBoxLayout(this);
    FPages = new QTabWidget(this);
    layout->addWidget(FPages);
    FParcely = new TBoundaryPanel(
        FModel, [this](int32_t item) { FModel.SetLsItem(item); }, [this] { Sync(); }, FPages);
    FPages->addTab(FParcely, PageCaptions[0]);
    for (int32_t page = SpDalsi; page < SelLyxFeatPageCount; ++page) {
        auto* list = new TFeatureList(FPages);
        list->setDragEnabled(page <= SpUziv2);
        // The slots below SpDalsi stay null, so loops over the lists must start at SpDalsi.
        FLists[size_t(page)] = list;
        ConnectRowChoice(*list, *this, FSyncing, [this, page](int32_t row) {
            FModel.ClickRow(page, row);
            Sync();
        });
        FPages->addTab(list, QString::fromUtf8(PageCaptions[page]));
    }
    FEdit = new QLineEdit(this);
    FEdit->setReadOnly(true);
    FEdit->installEventFilter(this);
    layout->addWidget(FEdit);
    connect(FPages, &QTabWidget::currentChanged, this, [this](int page) {
        // Sync itself moves the current tab; without this test the signal would call Sync from
        // within Sync.
        if (!FSyncing) {
            FModel.ShowPage(page);
            Sync();
        }
    });
    Sync();
}

TFSelLyxFeat::~TFSelLyxFeat() {
    FModel.BackProcedure = nullptr;
}

void TFSelLyxFeat::Start(TFeatureQYD* feaM, int32_t kind, uint16_t preselected,
                         std::function<void(uint16_t)> Chosen) {
    // The old callback goes first, so nothing done while the catalogue changes and the lists fill
    // reaches the previous import. The new one stands before the kind and the preselection are
    // set, so a choice the model reports from there on is passed to Chosen.
    FModel.BackProcedure = nullptr;
    FModel.SetFeaM(feaM);
    FillLists(); // the lists other than the lines' are refilled every time
    FModel.BackProcedure = [this, Chosen = std::move(Chosen)] {
        Chosen(FModel.ActIDF());
        if (!FSyncing)
            Sync();
    };
    FModel.SetTypFea(kind);
    if (feaM)
        feaM->SetIDF(preselected);
    Show();
}

void TFSelLyxFeat::End() {
    FModel.BackProcedure = nullptr;
    // The drawing may close after the import; a later catalogue at the same address is another one.
    FModel.SetFeaM(nullptr);
    hide();
}

void TFSelLyxFeat::FillLists() {
    for (int32_t page = SpDalsi; page < SelLyxFeatPageCount; ++page)
        FillRows(*FLists[size_t(page)], FModel.Rows(page));
}

void TFSelLyxFeat::Sync() {
    FSyncing = true;
    FPages->setVisible(false); // the pages change while hidden
    for (int32_t page = 0; page < SelLyxFeatPageCount; ++page)
        FPages->setTabVisible(page, FModel.PageVisible(page));
    // After the visibility loop, because hiding the current tab makes QTabWidget move to another
    // one.
    FPages->setCurrentIndex(FModel.Page());
    FPages->setVisible(true);
    FParcely->Sync(FModel.LsItem());
    for (int32_t page = SpDalsi; page < SelLyxFeatPageCount; ++page)
        FLists[size_t(page)]->setCurrentRow(FModel.Row(page));
    // An empty caption leaves the previous title standing.
    if (!FModel.Caption().empty())
        setWindowTitle(QString::fromStdString(FModel.Caption()));
    FEdit->setText(QString::fromStdString(FModel.EditText()));
    FSyncing = false;
}

void TFSelLyxFeat::Show() {
    show();
    raise();
    // Shown, the choice is evaluated.
    FModel.ShowPage(FModel.Page());
    Sync();
}

void TFSelLyxFeat::hideEvent(QHideEvent* e) {
    if (OnHide)
        OnHide();
    QWidget::hideEvent(e);
}

// The name dragged out of the edit box.
bool TFSelLyxFeat::eventFilter(QObject* watched, QEvent* event) {
    if (watched == FEdit && event->type() == QEvent::MouseButtonPress) {
        FPressAt = static_cast<QMouseEvent*>(event)->pos();
    } else if (watched == FEdit && event->type() == QEvent::MouseMove) {
        auto* m = static_cast<QMouseEvent*>(event);
        // A drag needs the left button, some text and enough movement: with Qt's default distance
        // of 10, a pointer pressed at (20, 5) starts one at (26, 10), since 6 + 5 = 11.
        if ((m->buttons() & Qt::LeftButton) && !FEdit->text().isEmpty() &&
            (m->pos() - FPressAt).manhattanLength() >= QApplication::startDragDistance()) {
            auto* data = new QMimeData;
            data->setData(FeatureMimeType, ("FSelLyxFeat\n" + FEdit->text()).toUtf8());
            auto* drag = new QDrag(FEdit);
            drag->setMimeData(data);
            ExecDrag(*drag, Qt::CopyAction);
            // The move ends here, so the line edit does not also extend its text selection.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TFSelLyxFeat::keyPressEvent(QKeyEvent* e) {
    ForwardMapKey(*e, true);
    QWidget::keyPressEvent(e);
}

void TFSelLyxFeat::keyReleaseEvent(QKeyEvent* e) {
    ForwardMapKey(*e, false);
    QWidget::keyReleaseEvent(e);
}

} // namespace tarvo
