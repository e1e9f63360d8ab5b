// The search by an exchange-data identifier: the identifiers typed, the radius, and the attributes found on
// the sample's drawing.
#include "areas/LyxHledNvfID.h"
#include "areas/tests/ExportVseDrawing.h"
#include "store/DWorkObj.h"
#include "store/DWorkObj_Atr.h" // atVfkFirst
#include "store/DWorkObj_Repos.h"

#include <gtest/gtest.h>

namespace tarvo::test {
namespace {

using LyxHledNvfID = ExportVseDrawingTest;

} // namespace

TEST(NvfID, OnlyAPositive64BitNumberIsAnIdentifier) {
    const struct {
        const char* text;
        std::optional<int64_t> id;
    } radky[] = {
        {"3168983306", 3168983306},
        {" 42 ", 42},
        {"9223372036854775807", INT64_MAX},
        {"92233720368547758070", std::nullopt}, // 20 digits
        {"0", std::nullopt},
        {"", std::nullopt},
        {"12a", std::nullopt},
    };
    for (const auto& r : radky)
        EXPECT_EQ(NvfID(r.text), r.id) << r.text;
    EXPECT_EQ(NvfPolomer({0, 0, 1, 1}), 10) << "a tiny element";
    EXPECT_NEAR(NvfPolomer({0, 0, 30, 40}), 35, 1e-9);
}

// Parcel 1444's identifier (as ogrinfo reads PAR) on its centroid; an identifier held in two attributes of
// one element gives two items.
TEST_F(LyxHledNvfID, TheParcelsIdentifierIsFoundOnItsCentroid) {
    TAbstractRepos& r = *G->Repos();
    const std::vector<TNvfNalez> n = HledejNvfID(r, 3168983306);
    ASSERT_EQ(n.size(), 1u);
    EXPECT_EQ(n[0].Text, "PAR_ID  " + std::to_string(n[0].ElInd));
    ASSERT_TRUE(r.GotoObj_(r.x_St, n[0].ElInd));
    EXPECT_TRUE(r.x_St.ActObj->TypEl() == 116 || r.x_St.ActObj->TypEl() == 122) << "a centroid";

    OpenCopy("nvfDve");
    TAbstractRepos& k = *G->Repos();
    const int32_t el = NovaVfkLinie(k, 4711000001);
    ASSERT_TRUE(k.GotoObj_(k.St, el));
    k.St.ActObj->AddElAtrI64(atVfkFirst + 2, 4711000001); // "DPM_ID" beside its "OB_ID"
    k.St.ActObj->Post();
    const std::vector<TNvfNalez> dve = HledejNvfID(k, 4711000001);
    ASSERT_EQ(dve.size(), 2u);
    EXPECT_EQ(dve[0].Text, "OB_ID   " + std::to_string(el));
    EXPECT_EQ(dve[1].Text, "DPM_ID  " + std::to_string(el));
}

} // namespace tarvo::test
