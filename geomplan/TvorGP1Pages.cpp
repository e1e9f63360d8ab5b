#include "geomplan/TvorGP1Pages.h"

namespace tarvo {

bool TTvorGP1Pages::KindEnabled(int32_t kind, bool editVfk) {
    const bool vfkKind = kind == 1 || kind == 4 || kind == 5;
    return kind >= 1 && kind <= 5 && vfkKind == editVfk;
}

int32_t TTvorGP1Pages::StartKind(int32_t typGP, bool editVfk) {
    return KindEnabled(typGP, editVfk) ? typGP : 0;
}

TTvorGP1Pages::TAkce TTvorGP1Pages::Prejdi(int32_t page) {
    const int32_t from = Page;
    Page = page;
    OldPg = page;
    if (page < from)
        return TAkce::Nic;
    switch (page) {
    case pgDotceneKN:
        return from == pgStart ? TAkce::Kandidati : TAkce::Nic;
    case pgLvKult:
        return TAkce::Tabulky;
    case pgDalsi:
        return TAkce::Vykaz;
    default:
        return TAkce::Nic;
    }
}

} // namespace tarvo
