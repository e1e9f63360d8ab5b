// The plan's tables read and copied for a drawing whose link is the cadastral database of the outside
// sample Export_vse.
#include "geomplan/DBgrType.h"

#include "cadastre/db/AdoEnLnk.h"
#include "cadastre/db/DmKnA.h"
#include "cadastre/db/tests/KnTestDb.h"
#include "display/tests/DisplayFakes.h"
#include "foundation/DStream.h"
#include "geomplan/GpDataN.h"
#include "geomplan/tests/GpFixture.h"
#include "geomplan/tests/GpOldPlan.h"
#include "platform/Messages.h"

#include <gtest/gtest.h>

#include <cstring>

namespace tarvo::test {
namespace {

constexpr int64_t ParId = 3168983306; // parcel 1444 of 693936

// GoogleTest runs TearDown even after a skip or a failed assertion in SetUp, so TearDown has to
// cope with a Link that was not made yet.
class DBgrTypeSampleTest : public GpTablesTest {
protected:
    void SetUp() override {
        GpTablesTest::SetUp();
        if (ExportVseDb().empty())
            GTEST_SKIP() << "no outside test data";
        platform::MessageBus().Reset();
        platform::TMessageBus& bus = platform::MessageBus();
        // The main window is a handler that drops each message it gets; it is registered before
        // the link is made.
        bus.SetMainWindow(bus.Register([](platform::TMessage&) {}));
        Link = std::make_shared<TAdoEnLink>(&Source, 2, 3);
        Link->SetDbPath(ExportVseDb());
        ASSERT_TRUE(Link->DM1->IsOpened());
        Link->SetPorCis(693936);
        Source.SetDbLink(Link);
    }
    void TearDown() override {
        // The reverse order of SetUp: the source lets go of the link, the fixture drops its own
        // reference, and the bus with its window goes last.
        Source.SetDbLink(nullptr);
        Link.reset();
        platform::MessageBus().Reset();
        GpTablesTest::TearDown();
    }
    // Reads the sample through a read-only connection of its own, not through the link under test.
    // The answer is the first column of the first row, or -1 when there is no row.
    static int64_t Value(const std::string& sql) {
        platform::TDbConnection db(ExportVseDb(), platform::TDbConnection::TOpen::ReadOnly);
        platform::TDbStatement s = db.Prepare(sql);
        return s.Step() ? s.ColumnInt64(0) : -1;
    }
    TFakeSource Source;
    std::shared_ptr<TAdoEnLink> Link;
};

// A version-9 plan of one old parcel: its 114-byte area record carries the identifier only.
std::string Version9(int64_t id) {
    // The header bytes stay zero until the end, so the area record starts at byte 536.
    std::string f(64 + 472, '\0');
    TGplanHdr h;
    h.mag0 = GpMagic;
    h.Verze = 9;
    h.KnCount = 1;
    std::string area(114, '\0');
    const TCentrCisloX number{0x10, 2, 0, 1444, 0};
    std::memcpy(area.data() + 12, &number, sizeof number);
    // The identifier takes the last eight bytes, 106 to 113 of 114.
    std::memcpy(area.data() + 106, &id, 8);
    f += area;
    TMemRec rows(VykazRecLen, 0, 64);
    TEMemoryStream m("", fmCreate);
    rows.SaveToStream(m);
    f.append(reinterpret_cast<const char*>(m.Memory()), size_t(m.Size()));
    // Each address is the length of the file so far, so it has to be taken before its block is
    // appended.
    h.ZPMZAdr = int32_t(f.size());
    h.ZPMZLen = 768;
    f.append(768, '\0');
    h.BonityAdr = int32_t(f.size());
    f.append(64, '\0');
    // The header goes in last, when the addresses of all blocks are known.
    std::memcpy(f.data(), &h, sizeof h);
    return f;
}

TEST_F(DBgrTypeSampleTest, VersionNineTakesTheAreaCodesOfTheParcelRowOfTheWorkDatabase) {
    const int64_t ku = Value("SELECT KATUZE_KOD FROM PAR WHERE ID = " + std::to_string(ParId) + " AND STAV_DAT = 0");
    ASSERT_EQ(ku, 693936);
    // The plan lives only inside the lambda; at(0) throws if the area record was not read, so a
    // lost record cannot pass as an empty number.
    auto read = [](const std::string& b, TGDSource* own) {
        TGpDataObj o;
        ReadPlan(o, b, own);
        return o.GPloKn.at(0).ci2.ccN;
    };
    const TCentrCisloX number{0x10, 2, 0, 1444, 0};
    TNParCisRec expected, none;
    RecToNParCis(number, int32_t(ku), 0, expected);
    // The same number with cadastral area 0 is what remains when no parcel row is found.
    RecToNParCis(number, 0, 0, none);
    EXPECT_EQ(read(Version9(ParId), &Source), expected);
    EXPECT_EQ(read(Version9(ParId), nullptr), none) << "without a drawing";
    EXPECT_EQ(read(Version9(1), &Source), none) << "no such parcel";
    EXPECT_EQ(read(Version9(0), &Source), none) << "no identifier";
}

TEST_F(DBgrTypeSampleTest, HeaderDataParcelsTakeTheRowOfTheWorkDatabase) {
    TGpDataObj o;
    ASSERT_EQ(o.LoadFromFile(Root.Dir("p") + "/GeoPlan.gpN", &Source), 1); // no file yet: a new plan
    TGpPloMemRecN p;
    p.ci2.ccN = MakeNParCis(0, 693936, 0, 0, 0, 0, 1444, 2);
    // Differs on purpose from the 1545 of the database row, so the checks below show which of the
    // two was taken.
    p.area = 1500;
    o.GPloKn = {p};
    TGpDataObjN ng;
    o.SaveToGpDataObjN(&ng, false);
    ASSERT_EQ(ng.PaSkn.Count(), 1);
    TGpParcDataRec r;
    std::memcpy(&r, ng.PaSkn.Memory(), sizeof r);
    EXPECT_EQ(Val(r.ci2.ID_PAR), ParId);
    EXPECT_EQ(Val(r.area), 1545);
    EXPECT_EQ(Val(r.PloUz), 1545) << "no used area of its own";
    EXPECT_EQ(Val(r.ci2.DRUPOZ), 2);
    EXPECT_EQ(Val(r.TEL_ID), 674700306);
}

} // namespace
} // namespace tarvo::test
