// Points entered onto a description sheet from a list built here: the work number, PPBP numbers without a
// sketch part, a number the list lacks, and what the found point brings.
#include "transform/mistopis/MistopisBod.h"

#include "transform/mistopis/MistopisExport.h"
#include "transform/pointexport/tests/ExportKit.h"

#include <gtest/gtest.h>

namespace tarvo::test {
namespace {

class MistopisBod : public ExportFixture {
protected:
    static TCisloBoduKM Cb(uint16_t na, uint16_t bo) {
        return TCisloBoduKM::Of(MakeCisloBoduM2(-1, 6930, na, bo, 0));
    }
};

TEST_F(MistopisBod, PointsOfTheWorkNumberAreTakenWithTheirValues) {
    TBodSpec s(0, 7, 744000.5, 1045000.25);
    s.z = 250.5;
    s.kp = -4;
    MakeList({s, TBodSpec(12, 8), TBodSpec(0, 9)});
    TBodMistopRec b;
    b.Stabil.Assign("kamen");
    ASSERT_EQ(VezmiBodMistopisu(*List, Cb(0, 7), 6930, true, b), TVstupBodu::Nalezen);
    EXPECT_EQ(b.bo, 7);
    EXPECT_EQ(double{b.bod.Y}, 744000.5);
    EXPECT_EQ(double{b.Z}, 250.5);
    EXPECT_TRUE(b.PisZ);
    EXPECT_EQ(b.kk, 4) << "the positional code when there is one";
    EXPECT_FALSE(b.smo.Str().empty());
    EXPECT_EQ(b.Stabil.Str(), "kamen") << "the texts stay";

    EXPECT_EQ(VezmiBodMistopisu(*List, Cb(12, 8), 6930, true, b), TVstupBodu::Odmitnut)
        << "PPBP: no sketch part";
    ASSERT_EQ(VezmiBodMistopisu(*List, Cb(12, 8), 6930, false, b), TVstupBodu::Nalezen);
    EXPECT_EQ(b.na, 12);
    EXPECT_FALSE(b.PisZ) << "height 0";
    EXPECT_EQ(b.kk, 3);
    EXPECT_EQ(VezmiBodMistopisu(*List, Cb(0, 9), 6931, false, b), TVstupBodu::Odmitnut)
        << "another work number";
    EXPECT_EQ(VezmiBodMistopisu(*List, Cb(0, 99), 6930, false, b), TVstupBodu::Chybi);
}

} // namespace
} // namespace tarvo::test
