// The colour picker window: the colour grid over a copy of the button's table whose entry 255 is the
// window background.
#pragma once

#include "appearance/pickers/PickGrid.h"

namespace tarvo {

class TColGrid256;

class TFcolor256 : public TPickForm {
public:
    explicit TFcolor256(QWidget* owner = nullptr);
    // Shows the table; none: every cell black and no entry written.
    void SetTable(const TColorTable256* table);
    // The selected index when accepted, else Index (255 keeps the grid's selection).
    int32_t Execute(int32_t index);

    TColGrid256* ColGr = nullptr;

protected:
    void showEvent(QShowEvent* e) override;

private:
    TColorTable256 FTable{};
};

} // namespace tarvo
