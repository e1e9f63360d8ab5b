// The window "Porovnání kresby z VFK": the VFK elements of the picked drawing (0) and of the drawing under
// edit (1) without a counterpart in the other, listed by their identities, each shown in the map when
// chosen. Its engine is areas/PorovQYDVfk.
#pragma once

#include "areas/PorovQYDVfk.h"
#include "areas/qt/PorovQYD.h" // TFPorovOkno

namespace tarvo {

class TFPorovQYDVfk : public TFPorovOkno {
public:
    TFPorovQYDVfk();
    ~TFPorovQYDVfk() override;

    void Napln() override;
    void NeniVeDruhem() override;
    // Difference i (0 the first) shown in the map.
    void Vyber(int32_t i) override;

private:
    TPorovQydVfk FPorov;
};

} // namespace tarvo
