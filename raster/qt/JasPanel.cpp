/*
 * Keeps a slider and a number field in step, with the slider holding the value: Value reads it,
 * and typed text counts once FieldLeft has passed it on.
 */
#include "raster/qt/JasPanel.h"

#include <QGridLayout>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>

#include <algorithm>

namespace tarvo {

TJasPanel::TJasPanel(QWidget* Parent) : QWidget(Parent) {
    TrackBar1 = new QSlider(Qt::Horizontal, this);
    TrackBar1->setRange(-255, 255);
    TrackBar1->setSingleStep(1);
    EdJas = new QLineEdit("0", this);
    EdJas->setMaxLength(4);
    // Wider than the slider on purpose of use: "300" passes the validator, so editingFinished is
    // sent and FieldLeft can clamp it to 255.
    EdJas->setValidator(new QIntValidator(-9999, 9999, EdJas));
    EdJas->setFixedWidth(60);
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(new QLabel("Jas", this), 0, 0);
    grid->addWidget(TrackBar1, 0, 1, 1, 3);
    grid->addWidget(EdJas, 0, 4);
    grid->addWidget(new QLabel("-255", this), 1, 1, Qt::AlignLeft);
    grid->addWidget(new QLabel("0", this), 1, 2, Qt::AlignHCenter);
    grid->addWidget(new QLabel("+255", this), 1, 3, Qt::AlignRight);
    connect(TrackBar1, &QSlider::valueChanged, this, [this](int v) { EdJas->setText(QString::number(v)); });
    connect(EdJas, &QLineEdit::editingFinished, this, [this] { FieldLeft(); });
    EdJas->installEventFilter(this);
}

int TJasPanel::Value() const {
    return TrackBar1->value();
}

void TJasPanel::SetValue(int V) {
    TrackBar1->setValue(std::clamp(V, -255, 255));
    // An unchanged slider sends no valueChanged, so leftover text in the field has to be replaced
    // here.
    EdJas->setText(QString::number(TrackBar1->value()));
}

// "300" moves the slider to 255 and the field then shows 255. Empty text fails toInt, so the
// slider stays and its number returns to the field.
void TJasPanel::FieldLeft() {
    bool ok = false;
    const int v = EdJas->text().toInt(&ok);
    if (ok)
        TrackBar1->setValue(std::clamp(v, -255, 255));
    EdJas->setText(QString::number(TrackBar1->value()));
}

bool TJasPanel::eventFilter(QObject* Object, QEvent* Event) {
    if (Object == EdJas && Event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(Event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Called directly because the key is swallowed below and never reaches the field.
            FieldLeft();
            TrackBar1->setFocus();
            return true; // not the dialog's default button
        }
    }
    return QWidget::eventFilter(Object, Event);
}

} // namespace tarvo
