/*
 * Runs the modal window in which a fill pattern and its colour are chosen together. The grid holds
 * the pattern and the button inside it the colour, and SetBack carries each new colour to the grid
 * and the window background. Execute loads the starting values, waits, and on cancel restores the
 * colour.
 */
#include "appearance/pickers/MFill9.h"

#include "appearance/pickers/Jxbutt.h"
#include "foundation/qt/QtLoops.h"

#include <QPushButton>

namespace tarvo {

TFfill9::TFfill9(QWidget* owner) : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint) {
    setObjectName("Ffill9");
    setFixedSize(109, 138);
    FilGrid = new TFilGrid9(this);
    FilGrid->SetSize(109, 109);
    FilGrid->OnChange = [this] { setWindowTitle(QString::asprintf("Vzor=%d", FilGrid->Selection())); };
    // True tells the grid the key is used up; false leaves it to the grid's own handling, such as
    // the arrow keys.
    FilGrid->OnKeyDown = [this](int key, Qt::KeyboardModifiers mods) {
        // The keypad's Enter carries KeypadModifier, so that one is let through.
        if (mods != Qt::NoModifier && mods != Qt::KeypadModifier)
            return false;
        if (key == Qt::Key_Return || key == Qt::Key_Enter)
            BitBtn1->click();
        else if (key == Qt::Key_Escape)
            reject();
        else
            return false;
        return true;
    };
    FilGrid->OnDblClick = [this] { BitBtn1->click(); };
    ColFill = new TColButton(FilGrid);
    // Placed from the grid's size, so it must follow SetSize: a width of 109 puts the left edge at
    // 74.
    ColFill->setGeometry(FilGrid->width() - 8 - 27, FilGrid->height() - 8 - 27, 27, 27);
    ColFill->SetCaption(QStringLiteral("B"));
    ColFill->setToolTip(QStringLiteral("Barva pro výplňování ploch"));
    ColFill->OnChange = [this] { SetBack(ColFill->Color()); };
    BitBtn1 = new QPushButton(QStringLiteral("OK"), this);
    BitBtn1->setGeometry(2, 112, 52, 25);
    BitBtn1->setDefault(true);
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
    BitBtn2 = new QPushButton(QStringLiteral("Storno"), this);
    BitBtn2->setGeometry(59, 112, 50, 25);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

void TFfill9::SetBack(TColor c) {
    // The stored colour, the grid's brush and the window's palette change together; BackColor
    // later hands the stored one to the caller.
    FBack = c;
    FilGrid->SetBrushColor(c);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, ToQt(c));
    setPalette(pal);
}

int32_t TFfill9::Execute(const TColorTable256* table, uint8_t fill, uint8_t colorIndex) {
    // The table comes first, since the index is looked up in it.
    ColFill->SetColPtr(table);
    ColFill->SetColorIndex(colorIndex);
    // Called outright because SetColorIndex sends no OnChange when the index is not taken as new.
    SetBack(ColFill->Color());
    // Kept before the dialog runs, as picks on the colour button change FBack at once.
    const TColor kept = FBack;
    FilGrid->SetSelection(fill);
    if (ExecDialog(*this) == QDialog::Accepted)
        return FilGrid->Selection();
    SetBack(kept);
    return fill;
}

void TFfill9::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    FilGrid->SetBrushColor(FBack);
    // SetColor sends no OnChange, so this does not run SetBack again.
    ColFill->SetColor(FBack);
    FilGrid->setFocus();
}

} // namespace tarvo
