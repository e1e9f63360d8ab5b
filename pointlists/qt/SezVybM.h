// The point selection window of lists with 15-digit numbers: the same controls, the number form and the
// kinds that carry drawing, image and position of 15-digit lists.
#pragma once

#include "pointlists/qt/SezVyb4.h"

namespace tarvo {

class TFSezVybM : public TFSezVybN {
public:
    explicit TFSezVybM(QWidget* Owner = nullptr);
    ~TFSezVybM() override;

protected:
    bool JeM() const override { return true; }
    bool SKresbou(const TXyzObj0& l) const override;
    bool SXY2(const TXyzObj0& l) const override;
};

} // namespace tarvo
