/*
 * Shows the program's element list in a tool window and turns its input into calls on that list.
 * Refresh copies the lines, heading and caption from SezElemList; a click goes back to the list by
 * line index, and the radius entry writes through the pointer in Disp(). The program reaches the
 * window through SezElemHooks, which answers a message receiver, and the window appears when that
 * receiver gets GDM_SHOWELEMLIST.
 */
#include "display/qt/SezElem.h"

#include "display/DgContext.h"
#include "display/SezElem.h"
#include "platform/Messages.h"

#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QShowEvent>
#include <QVBoxLayout>

namespace tarvo {

using platform::MessageBus;

namespace {

QPointer<TFSezElem>& Window() {
    static QPointer<TFSezElem> w;
    return w;
}

} // namespace

TFSezElem::TFSezElem(QWidget* Parent) : QWidget(Parent, Qt::Tool) {
    setObjectName("FSezElem");
    setAttribute(Qt::WA_DeleteOnClose);
    resize(260, 360);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    PanHor = new QWidget(this);
    PanHor->setObjectName("PanHor");
    auto* row = new QHBoxLayout(PanHor);
    row->setContentsMargins(4, 2, 4, 2);
    LabKec = new QLabel(PanHor);
    LabKec->setObjectName("LabKec");
    row->addWidget(LabKec, 1);
    edPolomer = new QLineEdit(PanHor);
    edPolomer->setObjectName("edPolomer");
    edPolomer->setMaxLength(5);
    edPolomer->setValidator(new QIntValidator(0, 99999, edPolomer));
    edPolomer->setToolTip(QString::fromUtf8("Minimální poloměr okolí (0=nemění měřítko)"));
    edPolomer->setFixedWidth(56);
    row->addWidget(edPolomer);
    column->addWidget(PanHor);
    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName("ListBox1");
    column->addWidget(ListBox1, 1);
    connect(ListBox1, &QListWidget::itemClicked, this, [this] { ListBox1Click(); });
    // textEdited follows typing alone, not the setText in showEvent. An emptied entry gives 0.
    connect(edPolomer, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (int32_t* r = Disp().RadiusOkoli)
            *r = text.toInt();
    });
    FReceiver = MessageBus().Register([this](platform::TMessage& m) {
        if (m.Msg == GDM_SHOWELEMLIST) {
            show();
            raise();
        }
    });
    Refresh();
}

TFSezElem::~TFSezElem() {
    // The receiver's function holds this window's pointer, so it must be unregistered before the
    // window is gone.
    MessageBus().Unregister(FReceiver);
}

void TFSezElem::Refresh() {
    const TSezElemList& list = SezElemList();
    ListBox1->clear();
    for (size_t i = 0; i < list.Lines.size(); ++i) {
        auto* item = new QListWidgetItem(QString::fromStdString(list.Lines[i]), ListBox1);
        item->setData(Qt::UserRole, int(i));
    }
    LabKec->setText(QString::fromStdString(list.Heading));
    PisCaption();
}

void TFSezElem::PisCaption() {
    setWindowTitle(QString::fromStdString(SezElemList().Caption()));
}

void TFSezElem::ListBox1Click() {
    QListWidgetItem* item = ListBox1->currentItem();
    if (!item)
        return;
    const int i = item->data(Qt::UserRole).toInt();
    // Click can run code that deletes this window, so alive is tested before ListBox1. Refresh
    // deletes the items, so item is compared as a pointer before it is used; the text is then read
    // again from the list.
    const QPointer<TFSezElem> alive(this);
    TSezElemList& list = SezElemList();
    list.Click(i);
    // The messages of the click may have closed the window or emptied the list.
    if (alive && item == ListBox1->currentItem() && i < int(list.Lines.size()))
        item->setText(QString::fromStdString(list.Lines[size_t(i)]));
}

void TFSezElem::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    if (e->spontaneous())
        return;
    const int32_t* r = Disp().RadiusOkoli;
    edPolomer->setText(QString::number(r ? *r : 0));
    PisCaption();
}

TFSezElem* SezElemWindow() {
    return Window().data();
}

void BindSezElemWindow(QWidget* Owner) {
    SezElemHooks().Window = [Owner]() -> uint32_t {
        QPointer<TFSezElem>& w = Window();
        // A closed window has deleted itself and left the pointer null. A new one fills itself in
        // its constructor, so Refresh is for one that exists.
        if (!w)
            w = new TFSezElem(Owner);
        else
            w->Refresh();
        return w->Receiver();
    };
    SezElemHooks().Hide = [] {
        if (TFSezElem* w = Window()) {
            w->Refresh();
            // Hiding, unlike closing, keeps the window and its receiver.
            w->hide();
        }
    };
}

void UnbindSezElemWindow() {
    SezElemHooks() = {};
    delete Window().data();
}

} // namespace tarvo
