// The point-number overview of lists with 12-digit numbers (territory part, sketch, point).
#pragma once

#include "pointlists/qt/SezPreh_0.h"

namespace tarvo {

class TFSezPrehK : public TFSezPreh {
public:
    explicit TFSezPrehK(QWidget* Owner = nullptr) : TFSezPreh(Owner) {}

    void VyberKU() override { ZvolKU(lbKU); }
    void VyberKUVolne() override { ZvolKU(lbKU1); }

protected:
    bool JeM() const override { return false; }
    int32_t DelkaNacrtu() const override { return 4; }
    void RozsahKU(int32_t Ku) override;
    void PrehledKu(std::vector<std::string>& s) override { XYZ->PrehledKuX(s); }
    void PrehledCisel(std::vector<std::string>& s) override { XYZ->PrehledCisel(MinCB.c12(), s); }
    void PrehledNac(std::vector<std::string>& s) override { XYZ->PrehledNac(MinCB.c12(), s); }
    void Volna(std::vector<std::string>& s) override { XYZ->VolnaCisla(MinCB.c12(), s); }
    // Only a chosen KU above 0 is offered.
    bool StiskKU(QListWidget* lb, int32_t Row) override;
};

} // namespace tarvo
