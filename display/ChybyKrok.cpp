/*
 * Keeps a position within a counted list, derives the possible moves from it, and sends the main
 * window messages about the fault to show.
 */
#include "display/ChybyKrok.h"

#include "display/DisplayMsg.h" // GDM_POINTAT
#include "platform/Format.h"
#include "platform/Messages.h"

namespace tarvo {

void TChybyKrok::SetPocet(int32_t n) {
    FPocet = n > 0 ? n : 0;
    FPozice = FPocet > 0 ? 0 : -1;
}

bool TChybyKrok::Na(int32_t i) {
    // Predchozi and Dalsi pass unchecked neighbours, so this test is what stops them at -1 and
    // FPocet.
    if (i < 0 || i >= FPocet)
        return false;
    FPozice = i;
    return true;
}

TChybyNavigace TChybyKrok::Navigace() const {
    TChybyNavigace n;
    if (FPozice < 0)
        return n;
    n.Prvni = n.Predchozi = FPozice > 0;
    // With 3 faults, position 2 is the last and both flags are false.
    n.Dalsi = n.Posledni = FPozice < FPocet - 1;
    n.Cislo = true;
    n.Min = 1;
    n.Max = FPocet;
    return n;
}

std::string TChybyKrok::Text() const {
    return platform::Format(" %d/%d", {FPozice + 1, FPocet});
}

void TChybyKrok::UkazNaMape(const TObjSelect& o, int64_t wParam) {
    platform::TMessageBus& bus = platform::MessageBus();
    if (bus.MainWindow())
        bus.Send(bus.MainWindow(), GDM_POINTAT, wParam, o);
}

void TChybyKrok::NicNaMape() {
    platform::TMessageBus& bus = platform::MessageBus();
    if (bus.MainWindow())
        bus.Send(bus.MainWindow(), GDM_POINTAT, 0, std::any());
}

} // namespace tarvo
