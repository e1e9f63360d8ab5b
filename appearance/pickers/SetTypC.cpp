#include "appearance/pickers/SetTypC.h"

#include "foundation/DLibType_Styles.h" // PocetTypuCary, KodTypuCary, BoundaryKindOf
#include "foundation/qt/LsCombo.h"      // LsDashRuns
#include "foundation/qt/QtLoops.h"      // ExecDialog

#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

#include <algorithm>

namespace tarvo {

namespace {

constexpr const char* Labels[6] = {"(0)normální", "(1)shora neviditelná", "(2)pohyblivá", "(3)neznatelná",
                                   "(4)sporná",   "(5)podzemní"};

} // namespace

TFSetTypC::TFSetTypC(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Typ čáry"));
    setFixedSize(NumberWidth + SampleWidth, RowHeight * PocetTypuCary);
}

std::string TFSetTypC::LabelOf(int32_t Typ) {
    const int32_t n = BoundaryKindOf(Typ);
    return n < 0 ? std::string() : Labels[n];
}

QString TFSetTypC::RowText(int32_t Typ) {
    const int32_t n = BoundaryKindOf(Typ);
    return QStringLiteral("%1").arg(Typ, 2) + (n < 0 ? QString() : QStringLiteral("(%1)").arg(n));
}

QImage TFSetTypC::Sample(int32_t Typ, bool Highlighted) {
    QImage cell(SampleWidth, RowHeight, QImage::Format_RGB32);
    cell.fill(Qt::white);
    QPainter p(&cell);
    p.setPen(QPen(Highlighted ? Qt::red : Qt::black, 1));
    const int y0 = RowHeight / 2;
    for (const auto& [from, to] : LsDashRuns(KodTypuCary(Typ), 1, SampleWidth - 1))
        p.drawLine(from, y0, to - 1, y0);
    return cell;
}

void TFSetTypC::SetTypcary(int32_t Value) {
    FTypcary = Value;
    const std::string label = LabelOf(Value);
    setWindowTitle(QStringLiteral("Typ=%1 %2").arg(Value).arg(QString::fromStdString(label)));
    update();
}

void TFSetTypC::paintEvent(QPaintEvent*) {
    QPainter p(this);
    for (int32_t t = 0; t < PocetTypuCary; ++t) {
        const bool on = t == FTypcary;
        const int y = t * RowHeight;
        p.fillRect(0, y, NumberWidth, RowHeight, Qt::white);
        p.setPen(on ? Qt::red : Qt::black);
        p.drawText(QRect(0, y, NumberWidth, RowHeight), Qt::AlignLeft | Qt::AlignVCenter, RowText(t));
        p.drawImage(NumberWidth, y, Sample(t, on));
    }
}

void TFSetTypC::Choose(int32_t Typ) {
    SetTypcary(Typ);
    done(Typ + 10000);
}

void TFSetTypC::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        Choose(std::clamp(int32_t(event->position().y()) / RowHeight, 0, PocetTypuCary - 1));
}

void TFSetTypC::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        Choose(std::max(FTypcary, 0));
        return;
    case Qt::Key_Up:
        SetTypcary(std::max(FTypcary - 1, 0));
        return;
    case Qt::Key_Down:
        SetTypcary(std::min(FTypcary + 1, PocetTypuCary - 1));
        return;
    default:
        QDialog::keyPressEvent(event); // Escape closes without a choice
    }
}

QPoint ChooserPlace(const QPoint& At, const QSize& Size, const QSize& Screen) {
    QPoint p = At;
    if (p.x() <= 0)
        p.setX(2);
    else if (p.x() + Size.width() >= Screen.width())
        p.setX(Screen.width() - Size.width() - 2);
    if (p.y() <= 0)
        p.setY(2);
    else if (p.y() + Size.height() >= Screen.height())
        p.setY(p.y() - (Size.height() + 25));
    return p;
}

int32_t VyberTypCary(int32_t Typ, const QPoint& At) {
    const int32_t given = std::max(Typ, 0);
    TFSetTypC chooser;
    chooser.SetTypcary(given);
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QSize size = screen ? screen->size() : QSize(1024, 768);
    chooser.move(ChooserPlace(At, chooser.frameGeometry().size(), size));
    const int result = ExecDialog(chooser);
    return result >= 10000 ? result - 10000 : given;
}

} // namespace tarvo
