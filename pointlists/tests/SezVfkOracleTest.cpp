// The survey points of the outside VFK sample, read by GDAL's converter (gdal-bin) under the CTest label
// "oracle", written as a 15-digit list and opened as a map layer: every point with a cadastral area is
// counted and the layer's extent is the one GDAL reports for the block.
#include "pointlists/DGdsSez1.h"

#include "SezVfkSobr.h"

#include <gtest/gtest.h>

namespace tarvo::test {
namespace {

class SezVfkOracle : public SezFixture {};

TEST_F(SezVfkOracle, TheSurveyPointsOfTheSampleExportOpenAsALayerOfTheirExtent) {
    const TSobrXY15 sobr = ZapisSobrXY15(FTemp.Root.Path);
    if (!sobr.Skip.empty())
        GTEST_SKIP() << sobr.Skip;
    ASSERT_FALSE(sobr.Name.empty());
    const std::string& name = sobr.Name;
    EXPECT_EQ(sobr.Body.size(), 5434u);

    std::string lok;
    uint8_t orez = 0;
    TGdsSez0 layer(name, OpenRO, lok, orez, 0);
    ASSERT_EQ(layer.ErrorInfo(), 0);
    EXPECT_EQ(layer.CountEnt(), 5434);
    const TDRect e = layer.GetExtents();
    EXPECT_NEAR(e.Y1, 780217.48, 0.005);
    EXPECT_NEAR(e.Y2, 782953.33, 0.005);
    EXPECT_NEAR(e.X1, 1162277.87, 0.005);
    EXPECT_NEAR(e.X2, 1164474.82, 0.005);
}

} // namespace
} // namespace tarvo::test
