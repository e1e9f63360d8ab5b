#include "display/DgData_V.h"

#include "foundation/DMemRec.h"

#include <array>

namespace tarvo {

TGDSourceV::TGDSourceV(std::string aSourceType) : TGDSource(std::move(aSourceType)) {}

TGDSourceV::~TGDSourceV() = default;

uint8_t TGDSourceV::MapPenW(uint8_t w) const {
    static constexpr std::array<uint8_t, 9> pen = {2, 2, 5, 9, 13, 24, 32, 50, 70};
    if (!PltSil)
        return 2;
    return pen[w < pen.size() ? w : pen.size() - 1];
}

bool TGDSourceV::GetCti_Bez_Limit() {
    return false;
}

void TGDSourceV::SetCti_Bez_Limit(bool) {}

} // namespace tarvo
