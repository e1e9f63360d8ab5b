// The drawing's parcel list window for tests: a list of its own, nothing shown.
#pragma once

#include "foundation/DMemRec_ParCis.h"
#include "workdrawing/DWorkGds_Windows.h" // TVybParCisWindow

#include <cstdint>
#include <string>

namespace tarvo::test {

class TListWindow : public TAppWindow, public TVybParCisWindow {
public:
    void Show() override {}
    void Hide() override {}
    bool Showing() const override { return true; }
    THlParCis_N& FHlParCisN() override { return List; }
    void TbSelGrafikaClick() override {}
    void EraseAll() override {}
    int32_t ParcelyFromCsvDbf(const std::string&, int32_t) override { return 0; }
    THlParCis_N List{true, false, false};
};

} // namespace tarvo::test
