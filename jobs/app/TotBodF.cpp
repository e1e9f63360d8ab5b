/*
 * Lists the candidates under a pick and returns the row the user means, or -1 when none is taken.
 * VyberRadek fills and places the window through FormShow, then waits in ExecDialog until Accept
 * or Cancel sets index. Moving over the rows by mouse or key posts GDM_TOTBODHILITE to the form's
 * own receiver, and Hilite redraws the objects to match. pBl is filled only during the choice, so
 * a late message finds it empty and does nothing.
 */
#include "jobs/app/TotBodF.h"

#include "display/DgData.h"
#include "foundation/qt/QtLoops.h"
#include "platform/Format.h"
#include "platform/Messages.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QListWidget>
#include <QMouseEvent>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>

namespace tarvo {

using platform::MessageBus;

namespace {

constexpr int32_t ScrollBarWidth = 16; // room for the scroll bar beyond six rows

void Draw(const TBlizObj& b, uint16_t mode) {
    if (TGDSource* g = GdsOf(b.o))
        g->DrawSelObj(b.o, mode);
}

} // namespace

TTotBodF::TTotBodF(QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setObjectName("TotBodF");
    setWindowTitle(QString::fromUtf8("Upřesněte"));
    setStyleSheet("TTotBodF { background: white; }");
    setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSizeConstraint(QLayout::SetNoConstraint); // the list's rows size the window
    Lbx = new QListWidget(this);
    Lbx->setObjectName("Lbx");
    Lbx->setFrameShape(QFrame::NoFrame);
    Lbx->setStyleSheet("QListWidget { background: rgb(239, 239, 239); }");
    Lbx->setMinimumSize(0, 0);
    // Without tracking, itemEntered would come only while a mouse button is held.
    Lbx->setMouseTracking(true);
    // Both filters are needed: keys arrive at the list, mouse presses at its viewport.
    Lbx->installEventFilter(this);
    Lbx->viewport()->installEventFilter(this);
    layout->addWidget(Lbx);
    FReceiver = MessageBus().Register([this](platform::TMessage& m) {
        if (m.Msg == GDM_TOTBODHILITE)
            Hilite(int32_t(m.WParam));
    });
    connect(Lbx, &QListWidget::itemEntered, this, [this](QListWidgetItem* it) {
        const int32_t row = Lbx->row(it);
        // While Hilite pumps events, a mouse move must not change the row under it.
        if (!FMaluji && row >= 0 && row != Lbx->currentRow()) {
            Lbx->setCurrentRow(row);
            PostHilite(row);
        }
    });
}

TTotBodF::~TTotBodF() {
    // The registered handler captures this and must not outlive the form.
    MessageBus().Unregister(FReceiver);
}

int32_t TTotBodF::VyberRadek(const TEventRec& e, const std::vector<TBlizObj>& Offered) {
    Event = e;
    pBl = Offered;
    FormShow();
    ExecDialog(*this);
    pBl.clear();
    return index;
}

void TTotBodF::FormShow() {
    // A value no row can have: Hilite(0) then differs from it and draws, with no earlier highlight
    // to remove.
    ai = -1000;
    index = -1;
    Lbx->clear();
    const QFontMetrics fm(Lbx->font());
    int32_t widest = 0;
    for (size_t i = 0; i < pBl.size(); ++i) {
        TGDSource* g = GdsOf(pBl[i].o);
        const std::string info = g ? g->SelObjInfo(pBl[i].o) : std::string();
        const QString line = QString::fromStdString(platform::Format("%-2d %s", {int32_t(i + 1), info}));
        Lbx->addItem(line);
        widest = std::max(widest, int32_t(fm.horizontalAdvance(line + "w")));
    }
    Lbx->setCurrentRow(0);
    const int32_t rows = int32_t(pBl.size());
    // An empty list gives a row hint of -1, so the font height stands in.
    const int32_t item = std::max(Lbx->sizeHintForRow(0), int32_t(fm.height()));
    // With rows 15 high, three give 3 * 15 + 2 = 47; nine are held to 5 * 15 + 2 = 77 and get 16
    // more in width for the scroll bar.
    const int32_t w = widest + (rows > 6 ? ScrollBarWidth : 0), h = std::min(rows, 5) * item + 2;
    resize(w, h);
    // The point may lie outside every screen; then the primary one serves, or an assumed 1024 by
    // 768.
    const QScreen* screen = QGuiApplication::screenAt({Event.evXY.X, Event.evXY.Y});
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    const QRect s = screen ? screen->geometry() : QRect(0, 0, 1024, 768);
    QPoint at;
    if (Event.ev == GDM_DIGBUTTON) { // a press without a mouse position
        at = {s.left() + s.width() / 3, s.top() + s.height() / 2};
    } else {
        at = {Event.evXY.X, Event.evXY.Y};
        // The window flips to the other side of the point where it would run off the screen. With
        // the bottom at 1079, y 1050 and height 77 reach 1127, so y becomes 973.
        if (at.y() + h > s.bottom())
            at.ry() -= h;
        if (at.x() + w > s.right())
            at.rx() -= w;
    }
    move(at);
    PostHilite(0);
}

void TTotBodF::PostHilite(int32_t r) {
    MessageBus().Post(FReceiver, GDM_TOTBODHILITE, r);
}

void TTotBodF::Hilite(int32_t r) {
    if (FMaluji || r == ai || r < 0 || size_t(r) >= pBl.size())
        return;
    // PumpEvents below can deliver the next highlight message before this one is done; the flag
    // makes that nested call return at once, and TDone clears it on every way out.
    FMaluji = true;
    struct TDone {
        bool& Flag;
        ~TDone() { Flag = false; }
    } done{FMaluji};
    if (ai >= 0 && size_t(ai) < pBl.size())
        Draw(pBl[size_t(ai)], 0);
    platform::PumpEvents();
    if (size_t(r) < pBl.size()) // the pump may have ended the choice
        Draw(pBl[size_t(r)], 2);
    platform::PumpEvents();
    // The last highlight is not removed when the choice ends; the view refresh posted by
    // TBlizObjChooser::Ask takes care of it.
    ai = r;
}

void TTotBodF::Accept() {
    // With no current row this is -1, and the dialog ends as rejected.
    index = Lbx->currentRow();
    done(index >= 0 ? QDialog::Accepted : QDialog::Rejected);
}

void TTotBodF::Cancel() {
    index = -1;
    done(QDialog::Rejected);
}

// QDialog's own ways out, such as the close box, come through here, so they also return -1.
void TTotBodF::reject() {
    Cancel();
}

// The keys and buttons of the choice are seen before the list's own handling.
bool TTotBodF::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() == QEvent::KeyPress) {
        const int32_t row = Lbx->currentRow();
        switch (static_cast<QKeyEvent*>(e)->key()) {
        case Qt::Key_Up:
            // The list moves its current row only after this filter, so the target is worked out
            // ahead: Up on row 2 posts 1, Down posts 3. At either end nothing is posted.
            if (row > 0)
                PostHilite(row - 1);
            break;
        case Qt::Key_Down:
            if (row + 1 < Lbx->count())
                PostHilite(row + 1);
            break;
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Space:
            Accept();
            return true;
        case Qt::Key_Escape:
            Cancel();
            return true;
        default:
            break;
        }
    } else if (e->type() == QEvent::MouseButtonPress && watched == Lbx->viewport()) {
        const auto* m = static_cast<QMouseEvent*>(e);
        if (m->button() == Qt::RightButton) {
            Cancel();
            return true;
        }
        if (m->button() == Qt::LeftButton) {
            // A press below the last row hits no item and so accepts the current one.
            if (QListWidgetItem* it = Lbx->itemAt(m->position().toPoint()))
                Lbx->setCurrentItem(it);
            Accept();
            return true;
        }
    }
    return QDialog::eventFilter(watched, e);
}

} // namespace tarvo
