/*
 * Checks how a drawing fills the header of a geometric plan and how the plan data shared by the
 * application are tied to a drawing. TFakeGp holds the plan's records and can note which drawings
 * it is bound to. The header test gives the drawing a plan directly through aGP, while the binding
 * test lets InitGP make one through the NewGpData port.
 */
#include "workdrawing/tests/QydBuilder.h"

#include <chrono>

namespace tarvo::test {
namespace {

class TFakeGp : public TGpDataPort {
public:
    explicit TFakeGp(std::vector<TGdsPoly*>* bound = nullptr) : Bound(bound) {}
    TGpPopiska4& GP() override { return Gp; }
    TGpZpmzPopis& ZPMZ() override { return Zpmz; }
    void SetGds(TGdsPoly* g) override {
        // The list is optional: a plan made without one accepts the binding and records nothing.
        if (Bound)
            Bound->push_back(g);
    }
    TGpPopiska4 Gp;
    TGpZpmzPopis Zpmz;
    std::vector<TGdsPoly*>* Bound;
};

class WorkGdsGpTest : public WorkGdsDrawingTest {
protected:
    void SetUp() override {
        WorkGdsDrawingTest::SetUp();
        OpenNew("G.QYD", {Feature(1, 2, "Hranice")});
        WorkGdsPorts().Import.KatuzeTexty = [](int32_t ku, TKatuzeTexty& t) {
            // Just one area code is known, so names in the plan header can come only from a lookup
            // of 600016.
            if (ku != 600016)
                return false;
            t = {"Bílá Třemešná", "Trutnov", "Bílá Třemešná", "Katastrální úřad pro Královéhradecký kraj",
                 "Katastrální pracoviště Trutnov"};
            return true;
        };
        Owned = std::make_unique<TFakeGp>();
        Gp = Owned.get();
        // The drawing gets a plain pointer, and the fixture keeps the plan alive through Owned.
        G->aGP = Gp;
    }
    static uint16_t ThisYear() {
        const std::chrono::year_month_day d{
            std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now())};
        return uint16_t(int32_t(d.year()));
    }
    std::unique_ptr<TFakeGp> Owned;
    TFakeGp* Gp = nullptr;
};

TEST_F(WorkGdsGpTest, PlanHeaderTakesTheAreaOnceAndTheSurveyNumberAlways) {
    R().Hdr0.KATUZE_KOD = 600016;
    R().Hdr0.SkcM.Zpmz = 321;
    G->GpSetKATUZE_KOD();
    EXPECT_EQ(Gp->Zpmz.CisloKU, 600016);
    // The header keeps its texts in the ANSI code page, so they are converted before being
    // compared with the UTF-8 literals.
    EXPECT_EQ(AnsiToUtf8(Gp->Gp.KU.Str()), "Bílá Třemešná");
    EXPECT_EQ(AnsiToUtf8(Gp->Gp.okres.Str()), "Trutnov");
    EXPECT_EQ(AnsiToUtf8(Gp->Zpmz.KatUrad.Str()), "Katastrální úřad pro Královéhradecký kraj");
    EXPECT_EQ(Gp->Zpmz.ZpmzN, 321);
    EXPECT_EQ(Gp->Zpmz.ROK, ThisYear());

    // A plan whose area is set keeps the code and names, still takes the survey number and a year.
    Gp->Zpmz.CisloKU = 700000;
    Gp->Gp.KU.Assign("Jiné");
    // Year 0 counts as not entered and is replaced by the current one, whereas 2001 below is left
    // as it is.
    Gp->Zpmz.ROK = 0;
    R().Hdr0.SkcM.Zpmz = 400;
    G->GpSetKATUZE_KOD();
    EXPECT_EQ(Gp->Zpmz.CisloKU, 700000);
    EXPECT_EQ(Gp->Gp.KU.Str(), "Jiné");
    EXPECT_EQ(Gp->Zpmz.ZpmzN, 400);
    EXPECT_EQ(Gp->Zpmz.ROK, ThisYear());
    Gp->Zpmz.ROK = 2001;
    G->GpSetKATUZE_KOD();
    EXPECT_EQ(Gp->Zpmz.ROK, 2001) << "a year entered before stays";
}

TEST_F(WorkGdsGpTest, ApplicationPlanDataBindsToOneDrawingAndGoWithIt) {
    std::vector<TGdsPoly*> bound;
    WorkGdsPorts().NewGpData = [&bound] { return std::make_unique<TFakeGp>(&bound); };
    G->InitGP();
    ASSERT_NE(WorkGdsCtx().UGpData, nullptr);
    EXPECT_EQ(bound, std::vector<TGdsPoly*>{G.get()});
    auto other = Open(Path("H.QYD"), otNew, Catalogue({Feature(1, 2, "Hranice")}));
    other->InitGP();
    EXPECT_EQ(bound.size(), 1u) << "existing data stay bound where they were";
    // Freeing a drawing the data are not bound to must leave them in place. They go only with G,
    // the first drawing that called InitGP.
    other.reset();
    EXPECT_NE(WorkGdsCtx().UGpData, nullptr);
    G.reset();
    EXPECT_EQ(WorkGdsCtx().UGpData, nullptr) << "freed with its drawing";
}

} // namespace
} // namespace tarvo::test
