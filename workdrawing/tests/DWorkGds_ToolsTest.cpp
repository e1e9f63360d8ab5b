#include "workdrawing/tests/GpToolsFakes.h"
#include "workdrawing/tests/QydBuilder.h"

#include "foundation/DSysUtil_HourGlass.h"
#include "platform/Path.h"
#include "store/DWorkLyx.h" // TReposHdrD
#include "store/DWorkObj.h"

#include <cstring>
#include <fstream>
#include <iterator>

namespace tarvo::test {
namespace {

// The helper with the command table's locks and check marks recorded.
class TLockPom : public TFakeMainPom {
public:
    void SetFnLock(const std::vector<uint16_t>& except, uint8_t bits) override {
        std::string s = "lock " + std::to_string(bits) + " but";
        for (uint16_t n : except)
            s += " " + std::to_string(n);
        Calls.push_back(s);
    }
    void FnLockEnabled(uint8_t bits) override { Calls.push_back("unlock " + std::to_string(bits)); }
    void SetEnabledFnLock() override { Calls.push_back("enable"); }
    void SetFnChecked(uint16_t cmd, bool checked) override {
        Calls.push_back("check " + std::to_string(cmd) + " " + std::to_string(checked));
    }
    std::vector<std::string> Calls;
};

// A drawing of the QYD2 family under edit, with the windows of the tools as fakes.
class WorkGdsToolsTest : public WorkGdsTest {
protected:
    void SetUp() override {
        WorkGdsTest::SetUp();
        BindMainPomPort(&Locks);
        WorkGdsPorts().Windows = &Tools;
        Open(Path("A.QYD2"), otNew, Catalogue({Feature(1, 2, "Hranice", 1)}), ss_qyd2).reset();
        G = Open(Path("A.QYD2"), otEdit, {}, ss_qyd2);
        Log.clear();
        Locks.Calls.clear();
        Locks.Prn.clear();
        Locks.Status.clear();
    }
    void TearDown() override {
        G.reset();
        BindMainPomPort(Pom.get());
        WorkGdsTest::TearDown();
    }
    std::string Joined() const { return test::Joined(Log); }
    // A password record as the dialog leaves it, marked so that it can be found in the file.
    static THesloVyk Record(uint8_t mark) {
        THesloVyk h;
        std::memset(static_cast<void*>(&h), mark, sizeof h);
        return h;
    }
    std::string FileBytes(const std::string& rel) const {
        std::ifstream in(Path(rel), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }

    TLog Log;
    TToolWindows Tools{Log};
    TLockPom Locks;
    std::unique_ptr<TGdsPoly> G;
};

TEST_F(WorkGdsToolsTest, PasswordsGoIntoTheHeaderWithTheVersionTheirStateAsks) {
    const TReposHdrM_& h = G->Repos()->Hdr0.hdrM;
    G->ZadejHesla();
    EXPECT_EQ(Joined(), "TFQydHesla New; TFQydHesla ZadejHesla");
    EXPECT_EQ(h.VykTy_, 0);
    EXPECT_EQ(h.VykVer0, 0);
    EXPECT_EQ(h.VykVer1, 5) << "a drawing of the QYD2 family without passwords";

    Tools.HeslaZadana = true;
    Tools.HesloOpen = Record(0xA1);
    Tools.HesloEdit = Record(0xB2);
    G->ZadejHesla();
    EXPECT_EQ(h.VykTy_, 1);
    EXPECT_EQ(h.VykVer0, 0);
    EXPECT_EQ(h.VykVer1, 0);
    EXPECT_TRUE(Locks.Prn.empty() && Locks.Status.empty()) << "the records are never reported";
    G.reset();
    const std::string file = FileBytes("A.QYD2");
    ASSERT_GE(file.size(), sizeof(TReposHdrD));
    TReposHdrD d;
    std::memcpy(&d, file.data(), sizeof d);
    EXPECT_EQ(std::memcmp(&d.HesloOpen, &Tools.HesloOpen, sizeof d.HesloOpen), 0)
        << "as the dialog scrambled it";
    EXPECT_EQ(std::memcmp(&d.HesloEdit, &Tools.HesloEdit, sizeof d.HesloEdit), 0);
    EXPECT_EQ(d.hdrM.VykTy_, 1);
}

TEST_F(WorkGdsToolsTest, ADrawingOfTheFirstFamilyWithoutPasswordsTakesVersionFourAndAReadOnlyOneNoDialog) {
    G.reset();
    Open(Path("B.QYD"), otNew, Catalogue({Feature(1, 2, "Hranice", 1)})).reset();
    G = Open(Path("B.QYD"), otEdit);
    G->ZadejHesla();
    EXPECT_EQ(G->Repos()->Hdr0.hdrM.VykVer1, 4);
    G.reset();
    Log.clear();
    G = Open(Path("B.QYD"), otReadOnly);
    G->ZadejHesla();
    EXPECT_EQ(Joined(), "");
}

TEST_F(WorkGdsToolsTest, ATemporaryTransformationLocksEveryCommandButSevenAndFreeingTheDrawingReleasesThem) {
    G->SetFnLockTr(true);
    EXPECT_TRUE(G->JeTransf());
    G->SetFnLockTr(false);
    EXPECT_FALSE(G->JeTransf());
    EXPECT_EQ(Locks.Calls, (std::vector<std::string>{"lock 2 but 3 24 36 76 118 138 283", "enable",
                                                     "unlock 2", "enable"}));
    Locks.Calls.clear();
    G->SetFnLockTr(true);
    G.reset();
    EXPECT_EQ(Locks.Calls, (std::vector<std::string>{"lock 2 but 3 24 36 76 118 138 283", "enable",
                                                     "unlock 2", "enable", "check 194 0", "check 263 0"}))
        << "the lock goes with the drawing, and so do the quick functions' check marks";

    Locks.Calls.clear();
    G = Open(Path("A.QYD2"), otReadOnly, {}, ss_qyd2);
    G->SetFnLockTr(true);
    EXPECT_TRUE(Locks.Calls.empty()) << "a read-only drawing locks nothing";
    EXPECT_TRUE(G->JeTransf());
}

TEST_F(WorkGdsToolsTest, TheQuickSelectionIsShownThenHiddenAndTheProjectMenuClosesIt) {
    G->ShowFastFn(1);
    G->ShowFastFn(1);
    EXPECT_EQ(Joined(), "TFSelFastFn Create; TFSelFastFn SetGds; TFSelFastFn Show; TFSelFastFn Hide");
    EXPECT_EQ(Locks.Calls, (std::vector<std::string>{"check 194 1", "check 194 0"}));
    G->ShowFastFn(1);
    Log.clear();
    Locks.Calls.clear();
    G->ShowFastFn(2);
    EXPECT_EQ(Joined(), "TFSelFastFn Close; TFMenuFastFn Create; TFMenuFastFn SetRepos; TFMenuFastFn Show")
        << "the project menu is bound to the store";
    EXPECT_EQ(Locks.Calls, (std::vector<std::string>{"check 194 0", "check 263 1"}));

    G.reset();
    Log.clear();
    G = Open(Path("A.QYD2"), otReadOnly, {}, ss_qyd2);
    G->ShowFastFn(1);
    EXPECT_EQ(Joined(), "") << "nothing for a read-only drawing";
}

TEST_F(WorkGdsToolsTest, TheRealEstateRegisterOpensOnceAndEveryListAnotherWindow) {
    G->SoupisNemovitosti(2);
    G->SoupisNemovitosti(1);
    G->SeznamNeceho(3);
    G->SeznamNeceho(12);
    EXPECT_EQ(Joined(), "TFPozUprXls Create; TFPozUprXls SetGds; TFPozUprXls XlsTyp 2; TFPozUprXls Show; "
                        "TFPozUprXls New; TFPozUprXls SetGds; TFPozUprXls XlsTyp 13; TFPozUprXls Show; "
                        "TFPozUprXls New; TFPozUprXls SetGds; TFPozUprXls XlsTyp 22; TFPozUprXls Show");
}

TEST_F(WorkGdsToolsTest, TheModalAndOneRunWindowsAreFreedAfterTheirWork) {
    Tools.LogFree = true;
    int32_t busy = 0;
    SetHourGlassShow([&](bool on) { busy += on; });
    G->ZmenaZaokrouhleni();
    G->DuplicityDKM();
    G->PuXlsDbf(3);
    EXPECT_EQ(Joined(), "TFZmenZaokr New; TFZmenZaokr SetGds; TFZmenZaokr ShowModal; TFZmenZaokr Free; "
                        "TDulpDkmObj New; TDulpDkmObj SetGds; TDulpDkmObj Zpracuj; TDulpDkmObj Free; "
                        "TFXlsDbf Create; TFXlsDbf Spust " +
                            Path("DbfPozem/") + " 3 0 1 1");
    EXPECT_EQ(busy, 1) << "the duplicity run under the wait cursor";
    EXPECT_TRUE(platform::DirectoryExists(Path("DbfPozem"))) << "the tables' folder is made";
    SetHourGlassShow({});
}

TEST_F(WorkGdsToolsTest, AMissingProjectChangesNothingAndAnExistingOneRepairsTheDrawingByItself) {
    EXPECT_EQ(G->ChangeQydFeaFromProj(Path("neni.kru")), 0);
    EXPECT_EQ(G->Repos()->ProjKresName(), "");
    const std::string project = Write("Projekt.kru", "");
    EXPECT_EQ(G->ChangeQydFeaFromProj(Path("projekt.KRU")), 0);
    EXPECT_EQ(G->Repos()->ProjKresName(), project) << "found whatever the letter case";
}

TEST_F(WorkGdsToolsTest, TheAreasOfTheBoundaryLinesAreNumberedByTheirCentroids) {
    G.reset();
    Open(Path("K.QYD2"), otNew, Catalogue({Feature(1, 2, "Hranice", 1, 0x0001)}), ss_qyd2).reset();
    G = Open(Path("K.QYD2"), otEdit, {}, ss_qyd2);
    TAbstractRepos& r = *G->Repos();
    AddSquare(r, {0, 0}, 10, 1);
    EXPECT_EQ(G->TestKresbyKnPk(), 0) << "no centroid, no number";
    AddCentroid(r, MakeNParCis(0, 727181, 0, 0, 0, 0, 15, 2), {5, 5});
    EXPECT_EQ(G->TestKresbyKnPk(), 1) << "the square takes the number of its centroid";
}

// A lettered centroid becomes a label of the map at its text point once the header asks for labels, and
// the header is written.
TEST_F(WorkGdsToolsTest, TheHeadersCentroidKindIsAppliedToEveryCentroidAndWritten) {
    TAbstractRepos& r = *G->Repos();
    TBuf rec = Head(116, 40, 0, 0, PointLim, 52, 0, 0);
    rec.resize(40 + 52);
    TElemObj c(&r, Full(116));
    c.LoadFromPel(rec);
    c.SetXYD({5, 5});
    c.SetXYCTxD({7, 8});
    c.SetCentrTyp(cen_Dikat);
    c.SetIdfEl(1);
    const int32_t at = r.AddObj(c);
    r.Hdr0.TypCentr = 1;
    G->SetTypCentr();
    ASSERT_TRUE(r.GotoObj_(r.i_St, at));
    TElemObj& e = *r.i_St.ActObj;
    e.InitCentrTyp();
    EXPECT_EQ(e.CentrTyp(), cen_Kartol);
    EXPECT_EQ(e.XYD(), (TDPoint{7, 8})) << "at its text point";
    G.reset();
    G = Open(Path("A.QYD2"), otReadOnly, {}, ss_qyd2);
    EXPECT_EQ(G->Repos()->Hdr0.TypCentr, 1) << "the header rewritten";
}

TEST_F(WorkGdsToolsTest, AnInputEventStartsThePointInputOnlyWhenNoneRuns) {
    TEventRec e;
    G->NejakyTest(e);
    EXPECT_EQ(Locks.aC.Stat, 1);
    Locks.aC.Stat = 2;
    G->NejakyTest(e);
    EXPECT_EQ(Locks.aC.Stat, 2);
}

} // namespace
} // namespace tarvo::test
