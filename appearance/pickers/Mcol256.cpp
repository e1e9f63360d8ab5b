/*
 * Shows a colour table in a modal window and returns the index picked. SetTable is to be called
 * before Execute, which only selects the entry and waits.
 */
#include "appearance/pickers/Mcol256.h"

#include "appearance/pickers/ColGr256.h"

namespace tarvo {

TFcolor256::TFcolor256(QWidget* owner) : TPickForm(owner, "Fcolor256") {
    ColGr = new TColGrid256(this);
    ColGr->SetSize(157, 161); // squared by the grid
    setFixedSize(ColGr->size());
    BindGrid(*ColGr);
    ColGr->OnChange = [this] {
        const TColor c = ColGr->CellColor(ColGr->Selection());
        setWindowTitle(QString::asprintf("%d (%d,%d,%d)", ColGr->Selection(), int(platform::ColorRed(c)),
                                         int(platform::ColorGreen(c)), int(platform::ColorBlue(c))));
    };
    // Comes after OnChange is assigned, so the caption is filled at once.
    ColGr->SetSelection(0);
}

void TFcolor256::SetTable(const TColorTable256* table) {
    if (table) {
        // A copy, so replacing entry 255 leaves the caller's table untouched.
        FTable = *table;
        FTable[255] = WindowBackground();
    }
    ColGr->SetMapCol(table ? &FTable : nullptr);
    // Called directly: the selected index has not moved, but its colour in the caption may have
    // changed with the table.
    ColGr->OnChange();
}

int32_t TFcolor256::Execute(int32_t index) {
    return Run(*ColGr, index);
}

void TFcolor256::showEvent(QShowEvent* e) {
    TPickForm::showEvent(e);
    ColGr->setFocus();
}

} // namespace tarvo
