/*
 * Shows the level grid in a modal window and returns the level picked. BindGrid makes a mouse
 * release, Enter or Esc end the dialog, while the caption follows the selection through OnChange.
 */
#include "appearance/pickers/MLvl127.h"

#include "appearance/pickers/LvlGr127.h"

namespace tarvo {

TFLvl127::TFLvl127(QWidget* owner) : TPickForm(owner, "FLvl127") {
    QFont f(QStringLiteral("Courier New"));
    // Lets Qt choose another typewriter face where Courier New is not installed.
    f.setStyleHint(QFont::TypeWriter);
    f.setFixedPitch(true);
    f.setPixelSize(11);
    setFont(f);
    setWindowTitle(QStringLiteral("Vrstva="));
    LvlGr = new TLvlGrid127(this);
    LvlGr->SetSize(244, 238);
    // Read back from the grid after SetSize, which may settle on a size other than the one asked
    // for.
    setFixedSize(LvlGr->size());
    BindGrid(*LvlGr);
    LvlGr->OnChange = [this] { setWindowTitle(QString::asprintf("Vrstva=%d", LvlGr->Selection())); };
}

int32_t TFLvl127::Execute(int32_t lvl) {
    return Run(*LvlGr, lvl);
}

void TFLvl127::showEvent(QShowEvent* e) {
    TPickForm::showEvent(e);
    LvlGr->setFocus();
}

} // namespace tarvo
