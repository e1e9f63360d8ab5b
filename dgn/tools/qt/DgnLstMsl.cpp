/*
 * Shows a drawing's link groups on the left and the members of the chosen group on the right. Lst
 * holds the data and ActDbLnk0 the group shown; TModel stores nothing and reads both when the view
 * asks. Showing the window runs Rebuild, whose row selection leads to ShowGroup, and a click on a
 * member leads to MemberClick. When the drawing is closed, a bus message drops FDgn and closes the
 * window.
 */
#include "dgn/tools/qt/DgnLstMsl.h"

#include "dgn/model/DgnObjN.h"
#include "dgn/source/DgnGds.h"
#include "display/DGBroker.h"
#include "display/DGBroker_View.h"
#include "display/DgData.h" // GDM_GDSCLOSED
#include "foundation/DMemRec.h"
#include "platform/Messages.h"

#include <QAbstractListModel>
#include <QBrush>
#include <QGridLayout>
#include <QLabel>
#include <QListView>
#include <QListWidget>

#include <cmath>

namespace tarvo {

namespace {

TFLstMslink* GLstMslink = nullptr;

} // namespace

// The members of the group shown, asked for as they are drawn: no item per member.
class TFLstMslink::TModel : public QAbstractListModel {
public:
    explicit TModel(TFLstMslink& W) : QAbstractListModel(&W), FW(W) {}
    // A valid parent gets 0 because the rows of a flat list have no children. ActDbLnk0 of -1
    // means no group and gives an empty list.
    int rowCount(const QModelIndex& p) const override {
        const int32_t g = FW.ActDbLnk0;
        return p.isValid() || g < 0 ? 0 : FW.Lst.FDbLnk0[size_t(g)].Count();
    }
    QVariant data(const QModelIndex& i, int role) const override {
        const int32_t g = FW.ActDbLnk0;
        if (g < 0)
            return {};
        if (role == Qt::DisplayRole)
            return QString::fromStdString(FW.Lst.MemberLine(g, i.row()));
        if (role == Qt::BackgroundRole) {
            // Mark 1 colours the row yellow and 2 red; other values keep the view's own
            // background.
            const int16_t mark = FW.Lst.FDbLnk0[size_t(g)].Member(i.row()).Mark;
            if (mark == 1)
                return QBrush(QColor(255, 255, 0));
            if (mark == 2)
                return QBrush(Qt::red);
        }
        return {};
    }
    // The model has no data to replace; the reset only makes the view ask again. It belongs after
    // a change of ActDbLnk0.
    void Reset() {
        beginResetModel();
        endResetModel();
    }

private:
    TFLstMslink& FW;
};

TFLstMslink::TFLstMslink(TGdsDgn& D) : QWidget(nullptr, Qt::Tool), FDgn(&D) {
    setObjectName("FLstMslink");
    setWindowTitle("Přehled MSLINKu");
    setAttribute(Qt::WA_DeleteOnClose);
    auto* grid = new QGridLayout(this);
    LabDgn = new QLabel(this);
    grid->addWidget(LabDgn, 0, 0, 1, 2);
    grid->addWidget(new QLabel(" Typ   Entity MaxLink Pocet", this), 1, 0);
    grid->addWidget(new QLabel("  MsLink           Index elementu", this), 1, 1);
    LstGroups = new QListWidget(this);
    LstMembers = new QListView(this);
    // The view may measure one row and take it for all, so a long group does not have to be read
    // through for its layout.
    LstMembers->setUniformItemSizes(true);
    FModel = new TModel(*this);
    LstMembers->setModel(FModel);
    grid->addWidget(LstGroups, 2, 0);
    grid->addWidget(LstMembers, 2, 1);
    for (QWidget* w : {static_cast<QWidget*>(LstGroups), static_cast<QWidget*>(LstMembers)})
        w->setFont(QFont("Monospace"));
    connect(LstGroups, &QListWidget::currentRowChanged, this, [this](int row) { ShowGroup(row); });
    connect(LstMembers, &QListView::clicked, this, [this](const QModelIndex& i) { MemberClick(i.row()); });
    FReceiver = platform::MessageBus().Register([this](platform::TMessage& m) {
        if (m.Msg != GDM_GDSCLOSED)
            return;
        if (const auto* g = std::any_cast<TGDSource*>(&m.LParam); g && FDgn && *g == FDgn) {
            FDgn = nullptr; // nothing more is read from a drawing that is gone
            close();
        }
    });
    resize(520, 400);
}

TFLstMslink::~TFLstMslink() {
    platform::MessageBus().Unregister(FReceiver);
    // The child widgets are destroyed after this object's own members. Detaching the model here
    // keeps the view from asking it for rows once Lst is gone.
    LstMembers->setModel(nullptr);
    if (GLstMslink == this)
        GLstMslink = nullptr;
}

void TFLstMslink::showEvent(QShowEvent* e) {
    // The constructor leaves both lists empty; they are filled here, at each show event, before
    // the base class handles it.
    Rebuild();
    QWidget::showEvent(e);
}

void TFLstMslink::Rebuild() {
    // The model is emptied before Lst is built anew, so the view cannot ask for members of a group
    // that is just being replaced.
    ActDbLnk0 = -1;
    FModel->Reset();
    LstGroups->clear();
    if (!FDgn)
        return;
    LabDgn->setText(QString::fromStdString(FDgn->SourceName()));
    Lst.Build(FDgn->DgnF());
    for (int32_t g = 0; g < int32_t(Lst.FDbLnk0.size()); ++g)
        LstGroups->addItem(QString::fromStdString(Lst.GroupLine(g)));
    // Selecting the row emits currentRowChanged, which calls ShowGroup(0) and so fills the member
    // list.
    if (LstGroups->count() > 0)
        LstGroups->setCurrentRow(0);
}

void TFLstMslink::ShowGroup(int32_t g) {
    // A row outside the groups, such as the -1 sent when LstGroups is cleared, becomes -1 and
    // empties the member list.
    ActDbLnk0 = g >= 0 && g < int32_t(Lst.FDbLnk0.size()) ? g : -1;
    FModel->Reset();
    // This only sets the current row. It emits no clicked signal, so the map view does not move
    // until the user clicks a member.
    if (ActDbLnk0 >= 0 && FModel->rowCount({}) > 0)
        LstMembers->setCurrentIndex(FModel->index(0));
}

void TFLstMslink::MemberClick(int32_t m) {
    if (!FDgn || ActDbLnk0 < 0 || m < 0 || m >= Lst.FDbLnk0[size_t(ActDbLnk0)].Count())
        return;
    TObjSelect oi{};
    oi.Source = FDgn->GdsHandle();
    oi.Data.IDO4 = uint32_t(Lst.FDbLnk0[size_t(ActDbLnk0)].Member(m).ElInd);
    // The order of the reads below matters: ElZru is looked at only after GetElemHdr succeeded,
    // and ElLim only after GetElemTelo did.
    TDgnObj& d = FDgn->DgnF();
    // A member whose element is gone or unreadable moves nothing.
    if (!d.GetElemHdr(int32_t(oi.Data.IDO4)) || d.Elem.ElZru || !d.GetElemTelo())
        return;
    const TDRect r = d.Elem.ElLim;
    const TDPoint c{(r.X1 + r.X2) / 2, (r.Y1 + r.Y2) / 2};
    // For limits from (0, 0) to (30, 40) the centre is (15, 20) and the diagonal 50, so FitPunkt
    // gets 27.5, a little over half the diagonal.
    const double diag = std::hypot(r.X2 - r.X1, r.Y2 - r.Y1);
    // Without a broker or an active view the centring is skipped, but the element is still drawn
    // as selected.
    if (TGDBroker* b = FDgn->BRO(); b && b->GDVA())
        b->GDVA()->FitPunkt(c, 0.55 * diag);
    FDgn->DrawSelObj(oi, 2);
}

TFLstMslink* OpenLstMslink() {
    return GLstMslink;
}

void ShowLstMslink(TGdsDgn* Dgn) {
    // One window serves the whole program; the destructor clears GLstMslink so that the next call
    // can open a new one.
    if (!Dgn || GLstMslink)
        return;
    GLstMslink = new TFLstMslink(*Dgn);
    GLstMslink->show();
}

} // namespace tarvo
