#include "foundation/DLibType.h"

#include <cstddef>
#include <vector>

namespace tarvo {

namespace {
constexpr uint16_t HledTypZaklStart = 1;
constexpr uint16_t HledTypAktStart = 3;
constexpr int32_t PracPoleStart = 4096;

struct TPracPole {
    std::vector<platform::TPoint> Body = std::vector<platform::TPoint>(PracPoleStart);
    std::vector<int32_t> Pocty = std::vector<int32_t>(PracPoleStart);
};

TPracPole& PracPole() {
    static TPracPole pole;
    return pole;
}
} // namespace

uint16_t HledTypZakl = HledTypZaklStart;
uint16_t HledTypAkt = HledTypAktStart;

void AlokujPracPole(int32_t N) {
    TPracPole& pole = PracPole();
    if (N <= PracPoleKapacita())
        return;
    pole.Body.assign(static_cast<std::size_t>(N), {});
    pole.Pocty.assign(static_cast<std::size_t>(N), 0);
}

platform::TPoint* PracPoleBodu() {
    return PracPole().Body.data();
}
int32_t* PracPolePoctu() {
    return PracPole().Pocty.data();
}
int32_t PracPoleKapacita() {
    return static_cast<int32_t>(PracPole().Body.size());
}

void ResetDLibType() {
    HledTypZakl = HledTypZaklStart;
    HledTypAkt = HledTypAktStart;
    PracPole() = TPracPole();
    InitStylyASrafy();
    NulujTabulkyBarev();
}

} // namespace tarvo
