// The ETRF2000 <-> S-JTSK converter as its users reach it: an interface that the transformation
// registers a factory of, and the one shared converter of the program (table version 1), made on first
// use. Unregistered, there is no converter and the users answer without converting.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

namespace tarvo {

class TEtrfKro2000 {
public:
    virtual ~TEtrfKro2000() = default;
    // ETRF2000 latitude aBP, longitude aLP (degrees, radians with Radiany) and ellipsoidal height aHP to
    // S-JTSK aY, aX and the normal height aZ.
    virtual void ETRF_Krov(double aBP, double aLP, double aHP, double& aY, double& aX, double& aZ,
                           bool Radiany) = 0;
    // The same without the correction grid, to S-JTSK/05 with 5 000 000 added to each coordinate.
    virtual void ETRF_Krov05(double aBP, double aLP, double aHP, double& aY, double& aX, double& aZ,
                             bool Radiany) = 0;
    // S-JTSK aY, aX and normal height aZ to ETRF2000 aB, aL (degrees, radians with Radiany) and aH.
    virtual void Krov_ETRF(double& aB, double& aL, double& aH, double aY, double aX, double aZ, bool Radiany) = 0;
};

// Makes a converter of the table version.
using TEtrfKroFactory = std::function<std::unique_ptr<TEtrfKro2000>(uint32_t Verze)>;

struct TEtrfKroContext {
    TEtrfKroFactory Factory;
    std::unique_ptr<TEtrfKro2000> Shared; // the program-wide converter once made
    void Reset() {
        Shared.reset();
        Factory = nullptr;
    }
};
TEtrfKroContext& EtrfKroCtx();

// Registers the factory (none unregisters) and frees the shared converter made so far.
void SetEtrfKroFactory(TEtrfKroFactory Factory);
// The shared converter when it exists.
TEtrfKro2000* EtrfKroShared();
// The shared converter, made with version 1 on first use; none without a factory.
TEtrfKro2000* EtrfKroGlob();

} // namespace tarvo
