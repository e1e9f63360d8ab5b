// The point-number overview of lists with 15-digit numbers (cadastral territory, survey record, point).
#pragma once

#include "pointlists/qt/SezPreh_0.h"

namespace tarvo {

class TFSezPrehM : public TFSezPreh {
public:
    explicit TFSezPrehM(QWidget* Owner = nullptr) : TFSezPreh(Owner) {}

    void VyberKU() override { ZvolKU(lbKU); }
    void VyberKUVolne() override { ZvolKU(lbKU1); }

protected:
    bool JeM() const override { return true; }
    int32_t DelkaNacrtu() const override { return 5; }
    void RozsahKU(int32_t Ku) override;
    void PrehledKu(std::vector<std::string>& s) override { XYZ->PrehledKuM(s); }
    void PrehledCisel(std::vector<std::string>& s) override { XYZ->PrehledCiselM(MinCB.c15(), s); }
    void PrehledNac(std::vector<std::string>& s) override { XYZ->PrehledNacM(MinCB.c15(), s); }
    void Volna(std::vector<std::string>& s) override { XYZ->VolnaCislaM(MinCB.c15(), s); }
    int32_t PrefixKU(int32_t Ku) override { return XYZ ? XYZ->KatToKupM(Ku) : 0; }
    // Pressing a KU row takes that KU, whose whole range is offered.
    bool StiskKU(QListWidget* lb, int32_t Row) override;
};

} // namespace tarvo
