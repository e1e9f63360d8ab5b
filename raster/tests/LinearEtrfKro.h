// A stand-in for the coordinate converter that gives X = 1000 latitude, Y = 1000 longitude, so that
// the boxes the map-service code computes from geographic ones are plain to check.
#pragma once

#include "transform/EtrfKro.h"

#include <memory>

namespace tarvo::test {

struct TLinearEtrfKro : TEtrfKro2000 {
    bool ETRF_KrovOk(double b, double l, double, double& y, double& x, double& z, bool, TRefusal&) override {
        y = l * 1000, x = b * 1000, z = 0;
        return true;
    }
    void ETRF_Krov05(double, double, double, double&, double&, double&, bool) override {}
    bool Krov_ETRFOk(double&, double&, double&, double, double, double, bool, TRefusal&) override {
        return true;
    }
};

// Every converter made from now on is the linear one (SetEtrfKroFactory(nullptr) restores the real one).
inline void UseLinearEtrfKro() {
    SetEtrfKroFactory([](uint32_t) { return std::make_unique<TLinearEtrfKro>(); });
}

} // namespace tarvo::test
