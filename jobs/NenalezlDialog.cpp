/*
 * Tells the user, with a beep and a small modal window, that a text was not found.
 * ZobrazNenalezeno builds the dialog on the stack, fills in the text and returns once the window
 * is closed.
 */
#include "jobs/NenalezlDialog.h"

#include "foundation/qt/QtLoops.h"
#include "platform/Sound.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarvo {

TdlgNenalezen::TdlgNenalezen(QWidget* owner)
    : QDialog(owner, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint), PanKec(new QLabel(this)) {
    setWindowTitle("Info");
    setMinimumWidth(80);
    PanKec->setAlignment(Qt::AlignCenter);
    auto* text = new QLabel("nenalezen !", this);
    text->setAlignment(Qt::AlignCenter);
    auto* ok = new QPushButton("OK", this);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(ok);
    bottom->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(PanKec, 0, Qt::AlignHCenter);
    layout->addWidget(text);
    layout->addLayout(bottom);
    // The window follows its contents, so it grows when the text panel is widened after
    // construction.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void ZobrazNenalezeno(QWidget* owner, const std::string& text) {
    TdlgNenalezen dialog(owner);
    const QString t = QString::fromStdString(text);
    dialog.PanKec->setText(t);
    // Measured with the label's own font; for several lines the widest counts. A text 60 pixels
    // wide gets a panel of 64.
    dialog.PanKec->setFixedWidth(QFontMetrics(dialog.PanKec->font()).size(0, t).width() + 4);
    platform::Beep();
    ExecDialog(dialog);
}

} // namespace tarvo
