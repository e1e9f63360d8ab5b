// The rich-text editors' ruler: ticks at the default tab stops, three indent markers and their drag.
#include "printing/qt/RichEditing.h"

#include "printing/qt/ParaAttributes.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>

#include <algorithm>

namespace tarvo {

namespace {

constexpr double PixelsPerPoint = 4.0 / 3.0; // the ruler's fixed scale, as at 96 pixels per inch
constexpr int MarkerWidth = 10, MarkerHeight = 8;

// The marker's look: a triangle pointing down at the top (first line) or up at the bottom.
class TMarker : public QWidget {
public:
    TMarker(bool top, QWidget* parent) : QWidget(parent), FTop(top) {
        setFixedSize(MarkerWidth, MarkerHeight);
        setCursor(Qt::SizeHorCursor);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setPen(palette().color(QPalette::WindowText));
        p.setBrush(palette().color(QPalette::Button));
        const int w = width() - 1, h = height() - 1;
        p.drawPolygon(FTop ? QPolygon({QPoint(0, 0), QPoint(w, 0), QPoint(w / 2, h)})
                           : QPolygon({QPoint(w / 2, 0), QPoint(w, h), QPoint(0, h)}));
    }

private:
    bool FTop;
};

} // namespace

// The dotted line over the editor while a marker is dragged; it only paints, so the text below is untouched.
class TDragLine : public QWidget {
public:
    explicit TDragLine(QWidget* viewport) : QWidget(viewport) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        hide();
    }
    void ShowAt(int x) {
        FX = x;
        setGeometry(parentWidget()->rect());
        show();
        raise();
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setPen(QPen(palette().color(QPalette::WindowText), 1, Qt::DotLine));
        p.drawLine(FX, 0, FX, height());
    }

private:
    int FX = 0;
};

TIndentRuler::TIndentRuler(TRichEditor& editor, std::function<void()> changed, QWidget* parent)
    : QWidget(parent), FEditor(editor), FChanged(std::move(changed)) {
    setFixedHeight(2 * MarkerHeight + 4);
    FirstMarker = new TMarker(true, this);
    LeftMarker = new TMarker(false, this);
    RightMarker = new TMarker(false, this);
    FirstMarker->move(0, 0);
    for (QWidget* m : {FirstMarker, LeftMarker, RightMarker})
        m->installEventFilter(this);
    LeftMarker->move(0, height() - MarkerHeight);
    RightMarker->move(0, height() - MarkerHeight);
    FLine = new TDragLine(editor.viewport());
    FViewport = editor.viewport();
    FViewport->installEventFilter(this); // the formatting rectangle moves with it
}

bool TIndentRuler::FLineVisible() const {
    return FLine->isVisible();
}

int TIndentRuler::IndentToRulerX(int points, bool left) const {
    const int p = static_cast<int>(points * PixelsPerPoint);
    const QRect r = FEditor.FormattingRect();
    const QPoint at = left ? QPoint(r.left() + p, r.top()) : QPoint(r.left() + r.width() - p, r.bottom());
    return mapFromGlobal(FEditor.mapToGlobal(at)).x();
}

int TIndentRuler::RulerXToIndent(int x, bool left) const {
    const QRect r = FEditor.FormattingRect();
    const int ex = FEditor.mapFromGlobal(mapToGlobal(QPoint(x, 0))).x();
    const int d = left ? ex - r.left() : r.left() + r.width() - ex;
    return static_cast<int>(d / PixelsPerPoint);
}

void TIndentRuler::PlaceMarkers(const TParaAttributes& para) {
    FirstMarker->move(IndentToRulerX(para.FirstIndent, true) - MarkerWidth / 2, FirstMarker->y());
    LeftMarker->move(IndentToRulerX(para.LeftIndent + para.FirstIndent, true) - MarkerWidth / 2,
                     LeftMarker->y());
    RightMarker->move(IndentToRulerX(para.RightIndent, false) - MarkerWidth / 2, RightMarker->y());
}

void TIndentRuler::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setPen(palette().color(QPalette::Mid));
    const int y = height() / 2;
    const int offset = std::max(0, IndentToRulerX(0, true)); // the line spans the width less twice it
    p.drawLine(offset, y, width() - offset, y);
    p.setPen(palette().color(QPalette::WindowText));
    for (int x = IndentToRulerX(0, true) + DefaultTabPixels; x < width(); x += DefaultTabPixels)
        p.drawLine(x, y - 2, x, y + 2);
}

void TIndentRuler::resizeEvent(QResizeEvent*) {
    PlaceMarkers(ParaAttributesOf(FEditor.textCursor()));
}

bool TIndentRuler::eventFilter(QObject* watched, QEvent* event) {
    if (watched == FViewport && (event->type() == QEvent::Resize || event->type() == QEvent::Move)) {
        PlaceMarkers(ParaAttributesOf(FEditor.textCursor()));
        update();
        return false;
    }
    auto* marker = qobject_cast<QWidget*>(watched);
    const auto* mouse = dynamic_cast<QMouseEvent*>(event);
    if (!marker || marker->parentWidget() != this || !mouse)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        if (mouse->button() == Qt::LeftButton)
            StartDrag(*marker, mouse->position().toPoint().x());
        return true;
    case QEvent::MouseMove:
        if (FDragging)
            Drag(*marker, mouse->position().toPoint().x());
        return true;
    case QEvent::MouseButtonRelease:
        if (FDragging)
            EndDrag(*marker);
        return true;
    default:
        return QWidget::eventFilter(watched, event);
    }
}

void TIndentRuler::StartDrag(QWidget& marker, int mouseX) {
    FDragOfs = marker.width() / 2;
    marker.move(std::max(0, marker.x() + mouseX - FDragOfs), marker.y());
    FDragging = true;
    ShowLine(marker);
}

void TIndentRuler::Drag(QWidget& marker, int mouseX) {
    marker.move(std::min(std::max(0, marker.x() + mouseX - FDragOfs), width() - 2 * FDragOfs), marker.y());
    ShowLine(marker);
}

// The line's x in the editor's pixels, drawn on its viewport.
void TIndentRuler::ShowLine(const QWidget& marker) {
    FLineOfs = FEditor.mapFromGlobal(mapToGlobal(QPoint(marker.x(), 0))).x() + FDragOfs;
    FLine->ShowAt(FLineOfs - FEditor.viewport()->x());
}

// The new indents: the first line's and the other lines' from the left markers (the other lines stay
// where the left marker is), the right one from its marker; none starts outside the text area.
void TIndentRuler::EndDrag(QWidget& marker) {
    FDragging = false;
    FLine->hide();
    QTextCursor cursor = FEditor.textCursor();
    const TParaAttributes before = ParaAttributesOf(cursor);
    TParaAttributes para = before;
    if (&marker == RightMarker) {
        para.RightIndent = std::max(0, RulerXToIndent(marker.x() + FDragOfs, false));
    } else {
        if (&marker == FirstMarker)
            para.FirstIndent = std::max(0, RulerXToIndent(marker.x() + FDragOfs, true));
        para.LeftIndent =
            std::max(-para.FirstIndent, RulerXToIndent(LeftMarker->x() + FDragOfs, true) - para.FirstIndent);
    }
    SetParaAttributes(cursor, before, para);
    FChanged();
}

} // namespace tarvo
