/*
 * Lets the user pick a colour index from a 256-colour grid into a variable owned by the caller.
 * The grid takes its selection from that variable at each show, and only accept() writes back, so
 * a cancel leaves it alone. The variable is held by reference and must outlive the dialog.
 */
#include "jobs/SelHilitecol.h"

#include "appearance/pickers/ColGr256.h"
#include "foundation/qt/QtForms.h" // ReadWindowPlacement

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarvo {
namespace {

constexpr const char* HilitePenSekce = "FColHilitePen";

} // namespace

TFColHilitePen::TFColHilitePen(int32_t mode, uint8_t& pen, QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint),
      Grid(new TColGrid256(this)), LabIndex(new QLabel(this)), BtnOK(new QPushButton("OK", this)),
      BtnCancel(new QPushButton("Storno", this)), FPen(pen) {
    setObjectName("FColHilitePen");
    Grid->SetMapCol(&FMapCol);
    Grid->SetSize(256, 256);
    // Set before the first show, so the label also follows selection changes that the grid reports
    // from showEvent.
    Grid->OnChange = [this] { LabIndex->setText(QString::number(Grid->Selection())); };
    LabIndex->setAlignment(Qt::AlignCenter);
    BtnOK->setDefault(true);
    connect(BtnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(BtnCancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(BtnOK);
    buttons->addWidget(BtnCancel);
    auto* all = new QVBoxLayout(this);
    all->addWidget(Grid, 0, Qt::AlignHCenter);
    all->addWidget(LabIndex);
    all->addLayout(buttons);
    all->setSizeConstraint(QLayout::SetFixedSize);
    // Only the location is restored, since the layout fixes the size.
    ReadWindowPlacement(*this, HilitePenSekce, {fpLocation});
    SetPenIndex(mode);
}

void TFColHilitePen::accept() {
    // A negative selection means no cell is chosen; the pen then keeps its value and the dialog
    // still closes as accepted.
    if (Grid->Selection() >= 0)
        FPen = uint8_t(Grid->Selection());
    QDialog::accept();
}

void TFColHilitePen::SetPenIndex(int32_t mode) {
    FMode = mode;
    setWindowTitle(QString::fromUtf8(mode == PenNovych ? "Barva nových objektů" : "Barva vybíraných objektů"));
}

void TFColHilitePen::showEvent(QShowEvent* e) {
    Grid->SetSelection(FPen); // 255 leaves the selection as it was
    QDialog::showEvent(e);
}

void TFColHilitePen::hideEvent(QHideEvent* e) {
    // Hiding happens after OK and after cancel alike, so the position is stored either way.
    WriteWindowPlacement(*this, HilitePenSekce);
    QDialog::hideEvent(e);
}

} // namespace tarvo
