#include "printing/qt/PrnPrev1.h"

#include "printing/PrnWiz_.h"
#include "platform/Screen.h"

#include "shell/ShellDialogs.h"

#include <QMetaObject>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>

namespace tarvo {

TFPrnNahled::TFPrnNahled(QWidget* parent) : TFPrnNahled_(parent), PBf(new QWidget(ScrollBox1->widget())) {
    PBf->setObjectName("PBf");
    PBf->setAutoFillBackground(true);
    QPalette pal = PBf->palette();
    pal.setColor(QPalette::Window, pal.color(QPalette::ToolTipBase));
    PBf->setPalette(pal);
    PBf->lower();
    // The wheel reaches the paint boxes first, then the scroll box's own parts.
    const std::initializer_list<QObject*> wheel = {pbPreView, PBf, ScrollBox1->widget(),
                                                   ScrollBox1->viewport(), ScrollBox1->verticalScrollBar()};
    for (QObject* o : wheel)
        o->installEventFilter(this);
    Message = [](const std::string& text) {
        if (ShellDialogsBound())
            ShellDialogs().ShowError(text);
    };
}

double TFPrnNahled::Zoom() const {
    return Own ? Own->scale() : 1;
}

void TFPrnNahled::SetZoom(double z) {
    if (Own)
        Own->Setscale(z);
}

TNahledRozmery TFPrnNahled::SpocitejRozmery() const {
    return Own ? NahledRozmery(Own->FOutPa, platform::Screen().PixelsPerInch(), Zoom()) : TNahledRozmery{};
}

QRect TFPrnNahled::Prostor() const {
    const std::vector<platform::TMonitor> monitors = platform::Screen().Monitors();
    const platform::TRect a =
        monitors.empty() ? platform::TRect{0, 0, platform::Screen().Width(), platform::Screen().Height()}
                         : monitors.front().WorkArea;
    return QRect(a.Left, a.Top, a.Right - a.Left, a.Bottom - a.Top);
}

void TFPrnNahled::UpravOkno() {
    FChyba = false;
    R = SpocitejRozmery();
    const QRect area = Prostor();
    const int panel = Panel1->height();
    const int v = R.w0 + ScrollBox1->verticalScrollBar()->sizeHint().width() + 8;
    Rozmer(v, R.h0 + panel + 20, area.width() < v, area.height() < R.h0 + panel + 40, area);
    NastavScrollBox();
    PBf->setGeometry(8, 8, R.w0, R.h0);
    pbPreView->setUpdatesEnabled(false);
    pbPreView->setGeometry(R.l0 + 8, R.t0 + 8, R.w, R.h);
    pbPreView->setUpdatesEnabled(true);
    ScrollBox1->widget()->resize(R.w0 + 16, R.h0 + 16);
    ScrollBox1->setEnabled(true);
}

std::string TFPrnNahled::Poloha(const QPoint& at) const {
    const double k = 25.4 / platform::Screen().PixelsPerInch() / Zoom();
    return NahledPoloha(at.x() * k + (Own ? Own->MinPgLeft : 0), at.y() * k + (Own ? Own->MinPgTop : 0));
}

void TFPrnNahled::Maluj(QPainter& p) {
    // Not repainted while the box is dragged: the last painting stays.
    if (pbPreView->cursor().shape() != Qt::SizeAllCursor || FObraz.size() != pbPreView->size()) {
        FObraz = QImage(pbPreView->size(), QImage::Format_RGB32);
        FObraz.fill(Qt::white);
        if (Own && !FChyba) {
            QPainter image(&FObraz); // the raster operations of transparent fields need an image
            try {
                const std::string failed = Own->DrawPreView(image, TPreviewBox::PreviewBox, Zoom());
                if (failed != FOhlaseno)
                    Ohlas(failed);
                FOhlaseno = failed;
            } catch (const std::exception& e) {
                FChyba = true;
                Ohlas(e.what());
            }
        }
    }
    p.drawImage(0, 0, FObraz);
}

// Nothing leaves the paint: the message comes once it is over.
void TFPrnNahled::Ohlas(const std::string& text) {
    if (!text.empty())
        QMetaObject::invokeMethod(this, [this, text] { Message(text); }, Qt::QueuedConnection);
}

bool TFPrnNahled::eventFilter(QObject* watched, QEvent* e) {
    const int dy = e->type() == QEvent::Wheel ? static_cast<QWheelEvent*>(e)->angleDelta().y() : 0;
    // Sideways turns and a touchpad's begin and end have no vertical part: the box scrolls them its own way.
    if (dy == 0)
        return TFPrnNahled_::eventFilter(watched, e);
    QScrollBar* bar = ScrollBox1->verticalScrollBar();
    const int room = height() - Panel1->height() - ScrollBox1->horizontalScrollBar()->sizeHint().height();
    if (room < bar->maximum() + bar->pageStep()) {
        // Fine wheels send parts of a notch: they add up to a line a notch, a turn back starts anew.
        FWheel = (FWheel < 0) == (dy < 0) ? FWheel + dy : dy;
        const int lines = FWheel / QWheelEvent::DefaultDeltasPerStep;
        FWheel -= lines * QWheelEvent::DefaultDeltasPerStep;
        bar->setValue(bar->value() + lines * bar->singleStep());
    }
    return true;
}

} // namespace tarvo
