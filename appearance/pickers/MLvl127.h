// The level picker window: the level grid in a fixed-pitch font, the level in the caption.
#pragma once

#include "appearance/pickers/PickGrid.h"

namespace tarvo {

class TLvlGrid127;

class TFLvl127 : public TPickForm {
public:
    explicit TFLvl127(QWidget* owner = nullptr);
    // The selected level when accepted, else Lvl.
    int32_t Execute(int32_t lvl);

    TLvlGrid127* LvlGr = nullptr;

protected:
    void showEvent(QShowEvent* e) override;
};

} // namespace tarvo
