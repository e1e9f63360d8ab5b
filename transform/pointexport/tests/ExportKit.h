// The fixture of the export tests: a coordinate list written by the list subsystem in a private folder,
// its points given in record order, all of them selected.
#pragma once

#include "foundation/DMath.h"
#include "foundation/DStream.h" // fmCreate
#include "foundation/DSysUtil_Compare.h"
#include "foundation/tests/StreamTestFiles.h"
#include "platform/Messages.h"
#include "pointlists/DGseRoot.h"
#include "pointlists/SezObj0.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace tarvo::test {

// The outside correction grid and quasigeoid of the ETRF2000 transformer.
inline const std::string Grids = TARVO_TESTDATA "/proj-cz";

struct TBodSpec {
    TBodSpec(uint16_t aNa, uint16_t aBo, double aY = 1000, double aX = 2000)
        : na(aNa), bo(aBo), y(aY), x(aX) {}
    uint16_t na; // sketch
    uint16_t bo; // own number
    double y, x, z = 0;
    int8_t ko = 3, kp = 0;
    TDPoint pol = UndefDPoint;
    std::string pozn;
};

// A new list of the points at the path (12-digit numbers of territory part 6930), every point selected.
inline std::unique_ptr<TXyzObj0> NovySeznam(const std::vector<TBodSpec>& body, const std::string& path) {
    std::string lok = "Praha";
    uint8_t orez = 0;
    std::unique_ptr<TXyzObj0> l = CreateSezObj(path, fmCreate, lok, orez, 7, 0, {});
    for (const TBodSpec& s : body) {
        TDSezRec_2 b;
        InitBodrs(b);
        b.CbN.SetC12(MakeCisloBoduM2(-1, 6930, s.na, s.bo, 0));
        b.XY.Y = s.y;
        b.XY.X = s.x;
        b.Z = s.z;
        b.KK.K_O = s.ko;
        b.KK.K_P = s.kp;
        b.XYpol = s.pol;
        b.BStatS = s.z != 0 ? bsXY | bsZ : bsXY;
        if (s.pol.Y != UndefCoord)
            b.BStatS1 = bs1Pol;
        EXPECT_EQ(l->PutBod1(b, l->StatKolize, s.pozn), 0);
    }
    l->SelectAll();
    return l;
}

class ExportFixture : public ::testing::Test {
protected:
    ExportFixture() {
        CreateCompareObj();
        ResetRoundState();
        ResetGseRootSettings();
        platform::MessageBus().Reset();
    }
    ~ExportFixture() override {
        List.reset();
        platform::MessageBus().Reset();
        ResetRoundState();
    }
    std::string Path(const std::string& name) const { return Temp.Root.Path + "/" + name; }

    // A list of the points (12-digit numbers of territory part 6930), every point selected.
    TXyzObj0& MakeList(const std::vector<TBodSpec>& body, const std::string& name = "body.XYZ2") {
        List.reset();
        List = NewList(body, name);
        return *List;
    }
    // Another such list, owned by the caller.
    std::unique_ptr<TXyzObj0> NewList(const std::vector<TBodSpec>& body, const std::string& name) {
        return NovySeznam(body, Path(name));
    }

    TTempDirGuard Temp;
    std::unique_ptr<TXyzObj0> List;
};

} // namespace tarvo::test
