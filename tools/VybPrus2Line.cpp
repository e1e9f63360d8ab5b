/*
 * Lets the user pick one of several crossings from a modeless list and returns its index to a
 * caller that waits in an event loop. Moving onto a row or clicking it posts a message to the
 * window itself, and the handler pans the map and marks the crossing. Accepting or escaping writes
 * the result through a reference and closes the window, which ends the wait. One global pointer
 * names the open picker and keeps a second from starting.
 */
#include "tools/VybPrus2Line.h"

#include "display/DgContext.h"
#include "display/GdsPm.h"
#include "display/PixHled_Lists.h"
#include "platform/Format.h"
#include "platform/Messages.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarvo {

using platform::MessageBus;

namespace {

TVybPrus2Line* FVybPrus2Line = nullptr;

constexpr uint8_t MarkColour = 13;

} // namespace

TVybPrus2Line* VybPrus2LineWindow() {
    return FVybPrus2Line;
}

TVybPrus2Line::TVybPrus2Line(TIntersectObj& list, int32_t& result) : FWInter(list), FResult(result) {
    setObjectName("VybPrus2Line");
    setWindowTitle(QString::fromUtf8("Vyberte prusečík"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    List = new QListWidget(this);
    List->setObjectName("LB1");
    List->setStyleSheet("QListWidget { background: #EFEFEF; }");
    List->setMouseTracking(true);
    List->installEventFilter(this);
    layout->addWidget(List);
    // A child of the viewport, not of the dialog, so the rectangles of visualItemRect serve as its
    // coordinates unchanged.
    BtnOk = new QPushButton("ok", List->viewport());
    BtnOk->setObjectName("BtnOk");
    BtnOk->setAutoDefault(false);
    FResult = -1;
    for (int32_t i = 0; i < FWInter.Count(); ++i) {
        TIntersectRecX x;
        FWInter.ReadRec(&x, i);
        const TDPoint& p = x.e1.Data.P[0];
        List->addItem(QString::fromStdString(platform::Format("%0.2f %0.2f", {p.Y, p.X})));
    }
    FReceiver = MessageBus().Register([this](platform::TMessage& m) {
        if (m.Msg == GDM_PRUSSHOW)
            ShowCrossing(int32_t(m.WParam));
    });
    connect(List, &QListWidget::itemEntered, this, [this](QListWidgetItem* it) {
        const int32_t row = List->row(it);
        // Moves within the current row post nothing; only a change of row asks for a new pan.
        if (row >= 0 && row != List->currentRow()) {
            List->setCurrentRow(row);
            Post(row);
        }
    });
    connect(List, &QListWidget::itemClicked, this, [this] { Post(List->currentRow()); });
    connect(List, &QListWidget::itemDoubleClicked, this, [this] { Accept(); });
    connect(BtnOk, &QPushButton::clicked, this, [this] { Accept(); });
    if (List->count() > 0) {
        List->setCurrentRow(0);
        ShowCrossing(0);
    }
}

TVybPrus2Line::~TVybPrus2Line() {
    MessageBus().Unregister(FReceiver);
    if (FVybPrus2Line == this)
        FVybPrus2Line = nullptr;
}

void TVybPrus2Line::Post(int32_t i) {
    if (i >= 0)
        MessageBus().Post(FReceiver, GDM_PRUSSHOW, i);
}

void TVybPrus2Line::ShowCrossing(int32_t i) {
    // A call that arrives while another is drawing is dropped, and so is a row whose record cannot
    // be read; the former mark then stays.
    if (FMaluji || !FWInter.ReadRec(&FWInter.wint, i))
        return;
    FMaluji = true;
    ai = i;
    const TDPoint p = FWInter.wint.e1.Data.P[0];
    if (TGDSpom* aux = Disp().SpomGlob) {
        aux->PanCenter(p, 0);
        // The previous mark goes first, so the marks of successive rows do not pile up on the map.
        aux->DelElem_(aux->PomVdkEl);
        aux->PomVdkEl = aux->AddPunkt(p, 5, 12, 0, MarkColour, 1, 0, 0);
    }
    if (QListWidgetItem* it = List->item(i)) {
        const QRect r = List->visualItemRect(it);
        BtnOk->resize(BtnOk->sizeHint().width(), r.height());
        BtnOk->move(r.right() - BtnOk->width(), r.top());
    }
    FMaluji = false;
}

void TVybPrus2Line::Accept() {
    const int32_t i = List->currentRow();
    // Read again because a posted display may still be waiting, so wint could hold another row;
    // after this it matches the result. A failed read leaves -1 and still closes.
    if (i >= 0 && FWInter.ReadRec(&FWInter.wint, i))
        FResult = i;
    close();
}

void TVybPrus2Line::Escape() {
    FResult = -1;
    close();
}

// The list would take Space and Enter for itself: the keys of the choice are seen first.
bool TVybPrus2Line::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() == QEvent::KeyPress) {
        switch (static_cast<QKeyEvent*>(e)->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Space:
            Accept();
            return true;
        case Qt::Key_Escape:
            Escape();
            return true;
        default:
            break;
        }
    }
    return QDialog::eventFilter(watched, e);
}

// The caller's loop ends once the window is closed; the caller frees it after its loop returned.
void TVybPrus2Line::closeEvent(QCloseEvent* e) {
    FClosed = true;
    if (FVybPrus2Line == this)
        FVybPrus2Line = nullptr;
    QDialog::closeEvent(e);
}

int32_t VyberPrusecik(TIntersectObj& list) {
    if (FVybPrus2Line)
        return -1;
    // Declared before the window, which keeps a reference to it and so must be destroyed first.
    int32_t result = -1;
    auto w = std::make_unique<TVybPrus2Line>(list, result);
    FVybPrus2Line = w.get();
    w->show();
    w->List->setFocus();
    platform::WaitEvents([&w] { return w->Closed(); });
    if (!w->Closed())
        result = -1; // nothing could close it
    return result;
}

} // namespace tarvo
