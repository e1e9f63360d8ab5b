// The plan data bound to a work drawing: its parcel tables, the plan file opened (and an older one
// converted), the part finders and orders, and the area computation with its protocol.
#include "geomplan/GpDataN.h"
#include "geomplan/GpHdrCtrl.h"
#include "printing/XlsJxMacro.h"
#include "foundation/DSysUtil_DateTime.h" // DateToShortStr
#include "geomplan/GpIdentPK.h"
#include "geomplan/UGpDataObj.h"

#include "foundation/DMath.h"
#include "foundation/DSysUtil_Files.h"
#include "foundation/DSysUtil_Text.h" // TAnsiCodePageCodec
#include "foundation/SIGLIB_CodePage.h"
#include "geomplan/DBgrType.h"
#include "geomplan/TvorGP1Pages.h" // KontrolyStavu
#include "geomplan/TvorGP1Tabulky.h"
#include "cadastre/register/LyxDm.h"
#include "platform/AnsiCodec.h"
#include "platform/Files.h"
#include "platform/Format.h"
#include "platform/Path.h"
#include "store/DWorkObj_Areal.h"
#include "store/DWorkObj_Atr.h" // atParId
#include "store/DWorkObj_Plochy.h"
#include "geomplan/tests/GpDrawingTest.h"
#include "geomplan/tests/GpFixture.h" // Val

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>

namespace tarvo::test {
namespace {

// Each test gets a fresh drawing holding one feature, and no plan data at first. A test prepares
// its plan files and then calls Bound(), because binding is the step that looks for those files.
class UGpDataObjTest : public GpDrawingTest {
protected:
    void SetUp() override {
        GpDrawingTest::SetUp();
        OpenNew("plan/G.QYD", {Feature(1, 2, "Hranice")});
    }
    void TearDown() override {
        // The plan data must go before the base class takes the drawing down. They are bound to G,
        // and their destruction writes the plan file beside the drawing.
        Gp.reset();
        GpDrawingTest::TearDown();
    }
    // Binds new plan data to the open drawing. On a second call the new object is built first,
    // then the assignment destroys the old one, and SetGds runs last, so the old data are finished
    // with before the new ones look for a plan file.
    TUGpDataObj& Bound() {
        Gp = std::make_unique<TUGpDataObj>();
        Gp->SetGds(G.get());
        return *Gp;
    }
    std::unique_ptr<TUGpDataObj> Gp;
};

// Fills in just the drawn area and the parcel number; the rounded user area is left for AddPl to
// derive.
TPlochaRec2 Plocha(double pg, const TNParCisRec& cc) {
    TPlochaRec2 r = NewPlochaRec();
    r.PG = pg;
    r.Pom1_.ccN = cc;
    return r;
}

TEST_F(UGpDataObjTest, AParcelRecordTakesTheRoundedAreaAndTheLaterOfTwoNumbersIsFound) {
    TUGpDataObj& o = Bound();
    TGpPloMem& t = *o.GplKn;
    // The first argument is the index that FindInd looks up (7 is found in row 0) and the last one
    // ends up in GpSpecial (1 in row 1). Both rows carry the number 10, so the search by number
    // has two candidates and must answer row 1.
    t.AddPl(7, Plocha(12.5, Cislo(10)), 0);
    t.AddPl(8, Plocha(12.49, Cislo(10)), 1);
    t.Post();
    // A half rounds up: 12.5 gives 13 while 12.49 gives 12, and the two user areas sum to 25.
    EXPECT_EQ(Val(t.Rec(0).PloUz), 13);
    EXPECT_EQ(Val(t.Rec(1).PloUz), 12);
    EXPECT_EQ(t.SumPl, 25);
    EXPECT_EQ(t.SumPlUz, 25);
    EXPECT_EQ(Val(t.Rec(0).ci2.DRUPOZ), 255);
    EXPECT_EQ(Val(t.Rec(1).GpSpecial), 1);
    EXPECT_EQ(t.FindCislo(Cislo(10)), 1);
    EXPECT_EQ(t.FindInd(7), 0);
    t.GetRec(1);
    EXPECT_EQ(t.FindCislo(Cislo(11)), -1);
    EXPECT_EQ(t.CurRec(), 1) << "the cursor stays";
    t.Clear();
    EXPECT_EQ(t.SumPl, 0);
}

TEST_F(UGpDataObjTest, PartsAreFoundOnlyOnceBuiltAndTheLaterOfTwo) {
    TUGpDataObj& o = Bound();
    // The index 4 is stored in rows 0 and 2 and 9 in row 1, so the later of the two 4s is row 2.
    for (int32_t ind : {4, 9, 4}) {
        TDilPlochGPN d;
        d.ciDil.ind = ind;
        d.MyInd = o.dily.Count();
        o.dily.AppendRecord(&d);
    }
    o.dily.Post();
    EXPECT_EQ(o.FindDilInd(4), -1) << "not built yet";
    // FindDilInd answers -1 until this flag is set, even for parts already in the table, so a
    // caller cannot pick up rows of a half-built list.
    o.FDilyHotovo = true;
    EXPECT_EQ(o.FindDilInd(4), 2);
    EXPECT_EQ(o.FindDilInd(9), 1);
    EXPECT_EQ(o.FindDilInd(5), -1);
    // The same question through the base class reference, to show that the call reaches the plan
    // data's own finder.
    TGpDataPort& port = o;
    EXPECT_EQ(port.FindDilInd(4), 2) << "what the drawing's plan answers";

    TDilPlochGPN a, b;
    a.ciKnN.ind = -1; // no new KN area: after every one
    b.ciKnN.ind = 3;
    EXPECT_EQ(o.CompCisKnN(&a, &b), 1);
    // With both new-parcel indexes at 3 the comparison falls through to IndKnN, where 1 comes
    // before 2.
    a.ciKnN.ind = 3;
    a.IndKnN = 1;
    b.IndKnN = 2;
    EXPECT_EQ(o.CompCisKnN(&a, &b), -1);
}

TEST_F(UGpDataObjTest, AnOlderPlanFileIsBackedUpAndMovedWithoutAQuestionWhenNoNewOneExists) {
    {
        TGpDataObj old;
        old.GP.cGP.Assign("1/2020");
        old.SaveToFile(PlanFile("GeoPlan.gp"));
    }
    // Read before Bound(), since binding renames the old file away. The backup and the new file
    // are both compared with these bytes, so the conversion must carry the content over unchanged.
    const std::string bytes = platform::ReadWholeFile(PlanFile("GeoPlan.gp"));
    TUGpDataObj& o = Bound();
    EXPECT_TRUE(Dialogs.Asked.empty());
    ASSERT_EQ(Dialogs.Messages.size(), 1u);
    EXPECT_EQ(Dialogs.Messages[0],
              "Geoplan.gp byl zálohován jako\nGeoplan.gp.old a převeden do\nGeoplan.gpN");
    EXPECT_FALSE(platform::FileExists(PlanFile("GeoPlan.gp")));
    EXPECT_EQ(platform::ReadWholeFile(PlanFile("GeoPlan.gp.old")), bytes);
    EXPECT_EQ(platform::ReadWholeFile(PlanFile("GeoPlan.gpN")), bytes);
    EXPECT_EQ(o.GP().cGP.Str(), "1/2020");
    EXPECT_EQ(G->aGP, &o) << "the drawing's plan";
    EXPECT_EQ(o.FileName(), PlanFile("GeoPlan.gpN"));
}

TEST_F(UGpDataObjTest, BothFilesAndTheAnswerNoMoveNothingAndTheNewOneIsLoaded) {
    // Each file stores its own name as the plan number, so the number read at the end tells which
    // of the two was loaded.
    for (const char* name : {"GeoPlan.gp", "GeoPlan.gpN"}) {
        TGpDataObj p;
        p.GP.cGP.Assign(name);
        p.SaveToFile(PlanFile(name));
    }
    // The answer is queued before binding because SetGds asks the question during the call.
    Dialogs.Answers = {TDlgAnswer::No};
    TUGpDataObj& o = Bound();
    ASSERT_EQ(Dialogs.Asked.size(), 1u);
    EXPECT_EQ(Dialogs.Asked[0],
              "Dotaz: Soubor Geoplan.gp byl již převeden na Geoplan.gpN\nZopakovat převod ?");
    EXPECT_TRUE(platform::FileExists(PlanFile("GeoPlan.gp")));
    EXPECT_FALSE(platform::FileExists(PlanFile("GeoPlan.gp.old")));
    EXPECT_EQ(o.GP().cGP.Str(), "GeoPlan.gpN");
}

// The drawing's header for the plan's header window keeps its header file and reads nothing by being made.
TEST_F(UGpDataObjTest, TheHeaderOfTheDrawingKeepsItsHeaderFile) {
    const std::string gpl = PlanFile("G.gpl");
    std::unique_ptr<TGpHdrPort> h = NewGpDataN(*G, gpl);
    ASSERT_TRUE(h && h->HeaderData());
    EXPECT_EQ(h->HeaderData()->FileName, gpl);
    EXPECT_EQ(h->HeaderData()->Gds(), G.get());
    EXPECT_FALSE(platform::FileExists(gpl));
    EXPECT_FALSE(h->GpVzhled2014()) << "the new drawing's store has the older layout";
    // The temporary header object lives until the end of the full expression, which is long enough
    // to read its file name here. An empty name is accepted and kept.
    EXPECT_EQ(NewGpDataN(*G, "")->HeaderData()->FileName, "");
}

TEST_F(UGpDataObjTest, APlanFileInAnotherCaseIsTheDrawingsPlan) {
    {
        TGpDataObj p;
        p.GP.cGP.Assign("velka");
        p.SaveToFile(PlanFile("GEOPLAN.GPN"));
    }
    TUGpDataObj& o = Bound();
    EXPECT_EQ(o.GP().cGP.Str(), "velka");
    EXPECT_EQ(o.FileName(), PlanFile("GEOPLAN.GPN"));
    // Destroying the data writes the plan. It has to go back under the name that was found, so no
    // file with the usual spelling may appear next to it.
    Gp.reset();
    EXPECT_FALSE(platform::FileExists(PlanFile("GeoPlan.gpN"))) << "no second plan";
}

TEST_F(UGpDataObjTest, AConversionThatFailsLeavesTheOldPlanAndWritesNoEmptyOne) {
    {
        TGpDataObj old;
        old.GP.cGP.Assign("1/2020");
        old.SaveToFile(PlanFile("GeoPlan.gp"));
    }
    std::filesystem::create_directory(PlanFile("GeoPlan.gpN")); // the move cannot replace a folder
    TUGpDataObj& o = Bound();
    ASSERT_EQ(Dialogs.Messages.size(), 1u);
    EXPECT_EQ(Dialogs.Messages[0].rfind("Soubor nelze přejmenovat ", 0), 0u) << Dialogs.Messages[0];
    // An empty file name is what a failed conversion leaves. With it, the destruction below has no
    // target, so neither an empty new plan nor a changed old one results.
    EXPECT_EQ(o.FileName(), "");
    Gp.reset();
    TGpDataObj back;
    EXPECT_EQ(back.LoadFromFile(PlanFile("GeoPlan.gp"), nullptr), 0);
    EXPECT_EQ(back.GP.cGP.Str(), "1/2020") << "the old plan stays";
    // Unties the object from the plan file it was just loaded from.
    back.SetFileName("");
}

TEST_F(UGpDataObjTest, APlanDataThatCannotBeBoundIsNotTheApplications) {
    // Without this file binding throws, which puts the failure in the middle of InitGP. Afterwards
    // neither the application context nor the drawing may hold a pointer to the half-made plan
    // data.
    std::filesystem::remove(Root.Dir("app") + "/GPVYKAZ.bgr");
    WorkGdsPorts().NewGpData = &NewUGpData;
    EXPECT_THROW(G->InitGP(), platform::EFOpenError);
    EXPECT_FALSE(WorkGdsCtx().UGpData);
    EXPECT_EQ(G->aGP, nullptr);
}

TEST_F(UGpDataObjTest, ANewPlanIsWrittenBesideTheDrawingWhenItsDataGo) {
    Bound().GP().cGP.Assign("5/2026");
    // With neither an old nor a new plan file present there is nothing to convert, so binding
    // shows no message.
    EXPECT_TRUE(Dialogs.Messages.empty());
    Gp.reset();
    TGpDataObj back;
    ASSERT_EQ(back.LoadFromFile(PlanFile("GeoPlan.gpN"), nullptr), 0);
    EXPECT_EQ(back.GP.cGP.Str(), "5/2026");
    back.SetFileName("");
}

// A balancing case: old parcels (number, registered area, title deed) and parts (old number, new number,
// drawn area, the new parcel's code), in old-parcel order.
struct TOld {
    int32_t Pc, PloUz, Lv;
};
struct TDil {
    int32_t Old, New;
    double Plo;
    uint8_t Kval;
};

// Builds the old parcels, the new parcels and the parts in the order given. The parts get numbers
// and areas but no row indexes of their parcels, so whoever uses them has to pair parts and
// parcels by number.
void Fill(TUGpDataObj& o, const std::vector<TOld>& olds, const std::vector<TDil>& dily) {
    for (const TOld& s : olds) {
        o.GplKn->AddPl(0, Plocha(s.PloUz, Cislo(s.Pc)), 0);
        o.GplKn->Post();
        TGpPloMemRecN& r = o.GplKn->Rec(o.GplKn->Count() - 1);
        // AddPl has already rounded the drawn area into PloUz; the registered area is then set
        // explicitly, as it is the target of the balancing.
        r.PloUz = s.PloUz;
        r.LvN = s.Lv;
    }
    for (const TDil& d : dily) {
        // The first part of a new parcel creates its row with area 0, and further parts add to
        // that row instead of making a second one.
        if (o.GplKnN->FindCislo(Cislo(d.New, 1)) < 0) {
            o.GplKnN->AddPl(0, Plocha(0, Cislo(d.New, 1)), 0);
            o.GplKnN->Post();
        }
        TGpPloMemRecN& n = o.GplKnN->Rec(o.GplKnN->FindCislo(Cislo(d.New, 1)));
        n.kval = d.Kval;
        n.area += d.Plo;
        // Rounded again from the running sum, not added up from rounded parts: two parts of 0.4
        // would give 0.8 and so 1, whereas each part alone rounds to 0.
        n.PloUz = RoundInt(n.area);
        TDilPlochGPN p;
        p.ciKn.ccN = Cislo(d.Old);
        p.ciKnN.ccN = Cislo(d.New, 1);
        p.pDil = d.Plo;
        p.pDilUz = RoundInt(d.Plo);
        p.MyInd = o.dily.Count();
        o.dily.AppendRecord(&p);
        // The same record goes into both lists, so the list by old parcel has the right order only
        // if the caller passes the parts in that order.
        o.dilyOld.AppendRecord(&p);
    }
    o.dily.Post();
    o.dilyOld.Post();
}

// Collects one field over all parts of a group. The member pointer lets the same loop serve both
// the corrections and the balanced areas.
std::vector<int32_t> Field(TGpCastiParcely& g, int32_t TGpDilCastRec::*f) {
    std::vector<int32_t> v;
    for (int32_t i = 0; i < g.FDily.Count(); ++i)
        v.push_back(g.Entry(i).*f);
    return v;
}

TEST_F(UGpDataObjTest, BalancingSpreadsTheDifferenceOverTheAdjustablePartsAsThePartComputesIt) {
    // Opr is the correction per part and PlUz the area after it. 600 + 396 = 996 lacks 4, shared
    // as 2 and 2. 500 + 500 + 3 is 3 too much, taken as 1 and 2 from the large parts while the
    // part of 3 stays. Five parts of 100 lack 2 of 502, and the first takes both. With code 2 the
    // part stays at 990 and the difference of 10 remains.
    const struct {
        const char* Name;
        std::vector<TDil> Parts;
        int32_t Registered;
        std::vector<int32_t> Opr, PlUz;
    } cases[] = {
        {"600 and 396 of 1000", {{1, 10, 600, 0}, {1, 11, 396, 0}}, 1000, {2, 2}, {602, 398}},
        {"500, 500 and 3 of 1000",
         {{1, 10, 500, 0}, {1, 11, 500, 0}, {1, 12, 3, 0}},
         1000,
         {-1, -2, 0},
         {499, 498, 3}},
        {"five of 100 of 502",
         {{1, 10, 100, 0}, {1, 11, 100, 0}, {1, 12, 100, 0}, {1, 13, 100, 0}, {1, 14, 100, 0}},
         502,
         {2, 0, 0, 0, 0},
         {102, 100, 100, 100, 100}},
        {"a part of a code-2 parcel keeps its area", {{1, 10, 990, 2}}, 1000, {0}, {990}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // New plan data for each case, so that the parcels and parts of the previous case do not
        // join its groups.
        TUGpDataObj& o = Bound();
        Fill(o, {{1, c.Registered, 5}}, c.Parts);
        o.VypocetVymer0();
        ASSERT_EQ(o.ListGpCastiKN->Items.size(), 1u);
        TGpCastiParcely& g = *o.ListGpCastiKN->Items[0];
        EXPECT_EQ(g.SumPlOld, c.Registered);
        EXPECT_EQ(Field(g, &TGpDilCastRec::Opr), c.Opr);
        EXPECT_EQ(Field(g, &TGpDilCastRec::PlUz), c.PlUz);
        for (size_t i = 0; i < c.PlUz.size(); ++i) {
            TDilPlochGPN d;
            // The records lie end to end at a stride of sizeof d. Copying one into a local avoids
            // touching members at an address that may not suit their alignment, and the cast to
            // void pointer keeps compilers from warning about memcpy into a class type.
            std::memcpy(static_cast<void*>(&d), o.dily.Memory() + i * sizeof d, sizeof d);
            EXPECT_EQ(Val(d.pDilUz), c.PlUz[i]) << "written back to the part";
            // Holds because each new parcel in these cases has a single part, so the balanced area
            // of the part is also the area of the parcel.
            EXPECT_EQ(Val(o.GplKnN->Rec(o.GplKnN->FindCislo(d.ciKnN.ccN)).PloUz), c.PlUz[i]);
        }
        const std::string protocol = platform::ReadWholeFile(PlanFile("vypo0.txt"));
        // The protocol file is in the ANSI code page, so the searched text is converted before the
        // comparison. The difference is 0 in the first three cases and -10 in the one with code 2.
        EXPECT_NE(protocol.find(Utf8ToAnsi(platform::Format("%8d rozdíl", {g.SumPlUz - c.Registered}))),
                  std::string::npos);
    }
}

TEST_F(UGpDataObjTest, GroupsAreRunsOfOneTitleDeedAndTheProtocolHasThePartsLines) {
    TUGpDataObj& o = Bound();
    o.GP().cGP.Assign("12-345/2026");
    o.GP().KU.Assign(Utf8ToAnsi("Bílá Třemešná"));
    o.GP().ML.Assign("Trutnov 3-1/12");
    // Parcels 1 and 3 share title deed 5 but parcel 2 of deed 6 lies between them.
    Fill(o, {{1, 1000, 5}, {2, 200, 6}, {3, 300, 5}},
         {{1, 10, 600, 0}, {1, 11, 396, 0}, {2, 12, 201, 0}, {3, 13, 300, 2}});
    o.VypocetVymer0();
    // The deeds run 5, 6, 5, which makes three groups and not two: a group ends as soon as the
    // deed of the next old parcel differs. The group numbers start at 1.
    ASSERT_EQ(o.ListGpCastiKN->Items.size(), 3u);
    EXPECT_EQ(o.ListGpCastiKN->Items[0]->FISkup, 1);
    EXPECT_EQ(o.ListGpCastiKN->Items[2]->FISkup, 3);
    EXPECT_EQ(o.ListGpCastiKN->Items[1]->SumPlUz, 200);
    // Besides answering, the search leaves wdilo pointing at the group it found. The new parcel
    // 12/1 comes from old parcel 2, hence the second group.
    EXPECT_TRUE(o.ListGpCastiKN->FindCast(Cislo(12, 1)));
    EXPECT_EQ(o.ListGpCastiKN->wdilo, o.ListGpCastiKN->Items[1].get());

    // The expected protocol from the formats.
    auto f = [](const char* p, auto... a) {
        // snprintf cuts longer text at the buffer's end and still terminates it; the longest line
        // formatted here is well below 200 characters.
        char b[200];
        std::snprintf(b, sizeof b, p, a...);
        return std::string(b);
    };
    std::string e;
    // Converts a line from UTF-8 and ends it with CR LF. Text that is already ANSI must not pass
    // through it, or it would be converted twice, which is why the heading line is put together by
    // hand.
    auto line = [&](const std::string& s) { e += Utf8ToAnsi(s) + "\r\n"; };
    // The width in %-31.31s counts bytes, so the area name is converted first. In UTF-8 each
    // accented letter would take two bytes and the padding would come out short.
    e = Utf8ToAnsi("z.č. ") + f("%-14.14s   ", "12-345/2026") + Utf8ToAnsi("k.ú. ") +
        f("%-31.31s", Utf8ToAnsi("Bílá Třemešná").c_str()) + "\r\n";
    line("l.m. Trutnov 3-1/12");
    line("Skupiny KN");
    // One row of the protocol. The group label and the old parcel appear on the first part of an
    // old parcel; an old number of 0 asks for blanks in their place.
    auto part = [&](const char* label, int32_t old, int32_t oldUz, int32_t nova, int32_t gr, int32_t kv,
                    int32_t opr, int32_t uz) {
        // The blanks must be as wide as the text they replace: 4 for the label, 11 for the number,
        // 1 space and 8 for the area make 24.
        const std::string col =
            old ? f("%-4.4s%-11.11s %8d", label, f("   %4d", old).c_str(), oldUz) : std::string(24, ' ');
        const std::string nove = f("   %-8s %-2.2s", f("%4d/%d", nova, 1).c_str(), "");
        line(f("%s %s %8d %d %5d %8d", col.c_str(), nove.c_str(), gr, kv, opr, uz));
    };
    auto sums = [&](int32_t old, int32_t gr, int32_t opr, int32_t uz) {
        line(std::string(49, '-'));
        // The totals stand under the columns of the part rows. The width 7 of the correction
        // covers the one-digit code, a space and the five-digit correction above it.
        line(f("                %8d                %8d %7d %8d", old, gr, opr, uz));
        line("");
        // The old state is printed with a minus sign, so that the two lines add up to the
        // difference beneath the rule, for example -1000 + 1000 = 0.
        line(f("                %8d dosavadní stav", -old));
        line(f("                %8d nový stav", uz));
        line("                --------");
        line(f("                %8d rozdíl", uz - old));
        line("");
    };
    // The first group lacks 4 of 1000 and both parts gain 2. In the second, 201 is 1 above the
    // registered 200. In the third the areas already agree and the code 2 part is not corrected.
    part("1.", 1, 1000, 10, 600, 0, 2, 602);
    part("", 0, 0, 11, 396, 0, 2, 398);
    sums(1000, 996, 4, 1000);
    part("2.", 2, 200, 12, 201, 0, -1, 200);
    sums(200, 201, -1, 200);
    part("3.", 3, 300, 13, 300, 2, 0, 300);
    sums(300, 300, 0, 300);
    EXPECT_EQ(platform::ReadWholeFile(PlanFile("vypo0.txt")), e);
}

TEST_F(UGpDataObjTest, WithoutPartsTheProtocolHoldsItsTwoHeadingLines) {
    TUGpDataObj& o = Bound();
    o.VypocetVymer0();
    const std::string p = platform::ReadWholeFile(PlanFile("vypo0.txt"));
    // Without parts no group is written, but the file still exists with its heading, so a reader
    // of the protocol need not expect a missing file.
    EXPECT_EQ(std::count(p.begin(), p.end(), '\n'), 2);
    EXPECT_EQ(p.rfind(Utf8ToAnsi("z.č. "), 0), 0u);
}

} // namespace
} // namespace tarvo::test

namespace tarvo::test {
namespace {

// The values by macro cell ("$zp1_H"), or, over a template, the macro cells it lacks.
class TRecordingFiller : public TXlsFiller {
public:
    // Without a template Loaded stays -1 and the filler just records values. With one it holds the
    // result of the load, and a value above 0 turns on the search for missing cells.
    explicit TRecordingFiller(const std::string& templ = {}) {
        if (!templ.empty())
            Loaded = F.LoadXls(templ);
    }
    int32_t LoadXls(const std::string&) override { return 0; }
    void AddStr(std::string_view id, std::string_view cast, const std::string& text) override {
        // A cell is identified by both parts of its name joined together. Writing the same cell
        // again replaces the value, so the map shows what the cell would hold in the end.
        const std::string key = std::string(id) + std::string(cast);
        Values[key] = text;
        TJxXlsMacroRec r;
        if (Loaded > 0 && F.FindMacro(key, r) < 0)
            Missing.push_back(key);
    }
    void SaveAs(const std::string&) override {}
    bool Has(const std::string& key) const { return Values.count(key) > 0; }
    // A cell that was not written reads as a question mark, which keeps it apart from a cell
    // written with empty text. Several checks below depend on that difference.
    std::string operator[](const std::string& key) const { return Values.count(key) ? Values.at(key) : "?"; }

    std::map<std::string, std::string> Values;
    std::vector<std::string> Missing;
    int32_t Loaded = -1;

private:
    TFXlsJxMacro F;
};

TEST(GpTitleSheets, TheSurveyRecordsNumberAndAreaCodeFollowTheLayout) {
    TGpDataObjN h;
    h.ZPMZ = 37;
    h.KuKod = 693936;
    TRecordingFiller a;
    h.ZpmzA4ToXLS(a, true);
    // The newer layout has one cell per digit, filled from the right: 37 leaves the first three of
    // five cells blank and puts 3 and 7 into the last two.
    EXPECT_EQ(a["$zp1_H"] + a["$zp2_H"] + a["$zp3_H"] + "|" + a["$zp4_H"] + "|" + a["$zp5_H"], "   |3|7");
    EXPECT_EQ(a["$ku1_H"] + a["$ku2_H"] + a["$ku3_H"] + a["$ku4_H"] + a["$ku5_H"] + a["$ku6_H"], "693936");
    EXPECT_FALSE(a.Has("$zpmzcisZ_H") || a.Has("$ciskatuzZ_H"));
    TRecordingFiller b;
    h.ZpmzA4ToXLS(b, false);
    // The other layout writes the number into a single cell, padded with zeros to four digits. The
    // padding is a minimum width, so 123456 further down is written whole.
    EXPECT_EQ(b["$zpmzcisZ_H"], "0037");
    EXPECT_EQ(b["$ciskatuzZ_H"], "693936");
    EXPECT_FALSE(b.Has("$zp1_H"));
    h.ZPMZ = 123456;
    TRecordingFiller c;
    h.ZpmzA4ToXLS(c, false);
    EXPECT_EQ(c["$zpmzcisZ_H"], "123456");
}

TEST(GpTitleSheets, TheContentFillsFifteenLinesAndDatesOnlyWhenGiven) {
    TGpDataObjN h;
    std::string text;
    for (int32_t i = 1; i <= 20; ++i)
        text += (i > 1 ? "\n" : "") + std::string("řádek ") + std::to_string(i);
    // The content arrives here as one string with line breaks, and further down as separate
    // elements. Both forms have to be split into the same lines, of which the first fifteen get a
    // cell.
    h.FZpmzObsah = {text};
    TRecordingFiller a;
    h.ZpmzA4ToXLS(a, false);
    EXPECT_EQ(a["$Obsah1Z_H"], "řádek 1");
    EXPECT_EQ(a["$Obsah15Z_H"], "řádek 15");
    EXPECT_FALSE(a.Has("$Obsah16Z_H"));
    EXPECT_EQ(a["$soursystZ_H"], "místní");
    for (const char* date : {"$datmerZ_H", "$datoverZ_H"})
        EXPECT_FALSE(a.Has(date)) << date;
    h.FZpmzObsah = {"a\nb\nc"};
    h.SetSourSyst(1);
    h.DatOver = 45000;
    TRecordingFiller b;
    h.ZpmzA4ToXLS(b, false);
    EXPECT_EQ(b["$Obsah3Z_H"], "c");
    // With three lines of content the remaining cells are still written, as empty text, so that no
    // macro name is left standing in the sheet.
    EXPECT_EQ(b["$Obsah4Z_H"], "");
    EXPECT_EQ(b["$soursystZ_H"], "S-JTSK");
    EXPECT_EQ(b["$datoverZ_H"], DateToShortStr(45000));
    // A trailing carriage return is dropped from a line, as text with CR LF breaks would otherwise
    // bring it into the cell.
    h.FZpmzObsah = {"a", "", "c\r"};
    TRecordingFiller c;
    h.ZpmzA4ToXLS(c, false);
    EXPECT_EQ(c["$Obsah1Z_H"], "a");
    EXPECT_EQ(c["$Obsah2Z_H"], "") << "an empty line stays a line";
    EXPECT_EQ(c["$Obsah3Z_H"], "c");
    TRecordingFiller gp, vn;
    h.GPA4ToXLS(gp);
    h.VNpoleToXLS(vn);
    EXPECT_EQ(gp["$datover_H"], DateToShortStr(45000));
    EXPECT_FALSE(gp.Has("$datpotvr_H"));
    EXPECT_FALSE(gp.Has("$Vetazpresneni_H"));
    EXPECT_EQ(vn["$datoverVN_H"], DateToShortStr(45000));
    EXPECT_FALSE(vn.Has("$datmerVN_H"));
    h.JeZpresneni = true;
    TRecordingFiller z;
    h.GPA4ToXLS(z);
    EXPECT_TRUE(z["$Vetazpresneni_H"].starts_with("Zpřesnění geometrického"));
}

// Each writer's macros are cells of the templates it fills.
TEST(GpTitleSheets, TheProgramsTemplatesHoldEveryMacro) {
    TGpDataObjN h;
    h.JeZpresneni = true;
    // The refinement sentence and the dates are written just when they are set. Setting them all
    // makes the writers use their optional cells too, so that those are searched for in the
    // templates.
    h.DatOver = h.DatPotvr = h.DatMer = 45000;
    const std::string dir = TARVO_PROGRAM_DIR "/TemplateXLS/";
    for (const char* t : {"TabGPA4", "TabGPA4_14", "TabGPA4_R"}) {
        TRecordingFiller x(dir + t + ".xlsx");
        // A template that failed to load would switch the search off and leave Missing empty, and
        // the comparison below would pass without having checked anything.
        ASSERT_GT(x.Loaded, 0) << t;
        h.GPA4ToXLS(x);
        EXPECT_EQ(x.Missing, std::vector<std::string>{}) << t;
    }
    TRecordingFiller vn(dir + "VNpole.xlsx");
    h.VNpoleToXLS(vn);
    EXPECT_EQ(vn.Missing, std::vector<std::string>{});
    // The first element names std::pair so that the type of the list can be deduced; the other
    // braces then follow it. The flag selects the layout that belongs to the template.
    for (const auto& [t, v2014] : {std::pair{"ZpmzA4", false}, {"NemerZaznA4", false}, {"ZpmzA4_14", true}}) {
        TRecordingFiller x(dir + t + ".xlsx");
        ASSERT_GT(x.Loaded, 0) << t;
        h.ZpmzA4ToXLS(x, v2014);
        EXPECT_EQ(x.Missing, std::vector<std::string>{}) << t;
    }
}

// The header window's rules without widgets: the map type of an area's digital state, the list positions
// of the types, the map-sheet rule and proposal, the shrinkage values, the content's fifteen lines and the
// purpose lines.
TEST(GpHdrCtrl, TheMapTypeFollowsTheAreasDigitalState) {
    struct Case {
        const char* StavDig;
        bool Vfk;
        const char* Name;
        int32_t Warning;
    };
    // The same text can give a different type depending on the flag: DKM with it is the type DKM,
    // without it no type and warning 2. An empty state gives warning 1, and DKM SK gives no type
    // without any warning.
    const Case cases[] = {{"DKM, KM-D", true, "Graf/DKM", 0},
                          {"DKM KMD", true, "KMD", 0},
                          {"DKM SK", true, "", 0},
                          {"DKM", true, "DKM", 0},
                          {"KMD", true, "KMD", 0},
                          {"", true, "", 1},
                          {"SK KM-D", false, "Grafická", 0},
                          {"KM-D", false, "KM-D", 0},
                          {"DKM", false, "", 2}};
    for (const Case& c : cases) {
        const TGpMapTypeGuess g = TGpHdrCtrl::GuessMapType(c.StavDig, c.Vfk);
        EXPECT_EQ(g.Name, c.Name) << c.StavDig << " " << c.Vfk;
        EXPECT_EQ(g.Warning, c.Warning) << c.StavDig << " " << c.Vfk;
    }
    std::vector<int32_t> positions;
    for (int32_t t = 0; t < 6; ++t)
        positions.push_back(TGpHdrCtrl::TypePosition(t));
    // Six types share four list positions: types 1 and 2 are both at 1, types 3 and 5 both at 2. A
    // position alone therefore does not tell the type, which is why the type is looked up by name.
    EXPECT_EQ(positions, (std::vector<int32_t>{0, 1, 1, 2, 3, 2}));
    EXPECT_EQ(TGpHdrCtrl::TypeOfName("KMD"), 5);
    EXPECT_EQ(TGpHdrCtrl::TypeOfName("DKM"), 1);
    EXPECT_EQ(TGpHdrCtrl::TypeOfName("jiná"), -1);
}

TEST(GpHdrCtrl, TheMapSheetGetsItsTypeInFront) {
    TGpDataObjN h;
    TGpHdrCtrl c(h);
    h.SetTypGP(1);
    // The proposal is returned and also stored in the header, as the next check shows, so the
    // caller need not set it again.
    EXPECT_EQ(c.ProposeMapSheet("Praha 5-7/12"), "DKM,Praha 5-7/12");
    EXPECT_EQ(h.MapList, "DKM,Praha 5-7/12");
    h.SetTypGP(5);
    c.SetMapSheet("KMD Praha 5-7");
    EXPECT_EQ(h.MapList, "KMD Praha 5-7") << "a text naming the map stays as typed";
    c.SetMapSheet("Praha 5-7");
    EXPECT_EQ(h.MapList, "KMD,Praha 5-7");
    // An empty sheet stays empty; a type name and a comma with nothing after them would look like
    // a filled-in sheet.
    c.SetMapSheet("");
    EXPECT_EQ(h.MapList, "");
    h.SetTypGP(3);
    EXPECT_EQ(c.ProposeMapSheet("Praha 5-7"), "") << "no proposal for a graphic map";
    c.SetMapSheet("Praha 5-7");
    EXPECT_EQ(h.MapList, "Praha 5-7");
}

TEST(GpHdrCtrl, ShrinkageContentAndPurposeKeepTheirLimits) {
    EXPECT_FALSE(TGpHdrCtrl::ShrinkageAccepted(120));
    EXPECT_FALSE(TGpHdrCtrl::ShrinkageAccepted(-1));
    // The refused values lie on both sides of the range: 120 is too large and -1 is negative,
    // while 99.9 is still taken.
    EXPECT_TRUE(TGpHdrCtrl::ShrinkageAccepted(99.9));
    EXPECT_EQ(TGpHdrCtrl::ShrinkageStored(0), 0.0f);
    // A negative shrinkage is stored as 0, the same as none at all.
    EXPECT_EQ(TGpHdrCtrl::ShrinkageStored(-3), 0.0f);
    EXPECT_EQ(TGpHdrCtrl::ShrinkageStored(12.5), 12.5f);
    std::vector<std::string> lines(20, "řádek");
    // The result tells whether something was cut: 20 lines are shortened to 15 and give true, 3
    // lines are left alone and give false.
    EXPECT_TRUE(TGpHdrCtrl::CutContent(lines));
    EXPECT_EQ(lines.size(), 15u);
    lines.resize(3);
    EXPECT_FALSE(TGpHdrCtrl::CutContent(lines));
    EXPECT_EQ(lines.size(), 3u);

    const TAnsiCodePageCodec cp1250;
    // The purpose fields hold text of a one-byte code page, so a codec has to be installed for the
    // conversions. The global pointer refers to a local object and must be reset at the end of the
    // test, before that object goes.
    platform::SetAnsiCodec(&cp1250);
    TGpDataObjN h;
    TGpHdrCtrl c(h);
    c.SetPurpose("Rozdělení pozemku na dvě části a něco navíc\r\nZměna hranice");
    // The first line is cut after 31 characters, counted in the code page and not in UTF-8 bytes.
    // The blank that happens to be the last of them is kept.
    EXPECT_EQ(AnsiToUtf8(h.FPro.Pro1.Str()), "Rozdělení pozemku na dvě části ");
    EXPECT_EQ(AnsiToUtf8(h.FPro.Pro2.Str()), "Změna hranice");
    EXPECT_EQ(c.PurposeText(), "Rozdělení pozemku na dvě části \nZměna hranice");
    c.SetPurpose("Jen jeden řádek");
    // Setting a one-line purpose must also empty the second field, or the text would still end
    // with the line from before. No line break is added after a single line.
    EXPECT_EQ(c.PurposeText(), "Jen jeden řádek");
    platform::SetAnsiCodec(nullptr);
}

// The area workbook's cells of an area: hectares, ares and square metres, a signed one with its sign on the
// first part written.
TEST(GpVymeryXls, AreasAreSplitIntoHectaresAresAndSquareMetres) {
    using A = std::array<std::string, 3>;
    // 123456 square metres are 12 hectares, 34 ares and 56 square metres. The expected value
    // stands in parentheses because the macro would otherwise take the commas inside the braces as
    // separators of its arguments.
    EXPECT_EQ(AreaCells(123456), (A{"12", "34", "56"}));
    EXPECT_EQ(AreaCells(305), (A{"", "3", "05"}));
    EXPECT_EQ(AreaCells(5), (A{"", "", "5"}));
    // Leading parts that are zero stay blank, but after the first written part the others have two
    // digits: 10005 gives 1, 00 and 05, and a lone 5 gives just 5.
    EXPECT_EQ(AreaCells(10005), (A{"1", "00", "05"}));
    EXPECT_EQ(SignedAreaCells(-25, false), (A{"", "", "-25"}));
    EXPECT_EQ(SignedAreaCells(1234, false), (A{"", "+12", "34"}));
    EXPECT_EQ(SignedAreaCells(-123456, true), (A{"-12", "34", "56"}));
    // The second argument decides about zero: with true it is written as 0, with false all three
    // cells stay blank.
    EXPECT_EQ(SignedAreaCells(0, true), (A{"", "", "0"}));
    EXPECT_EQ(SignedAreaCells(0, false), (A{"", "", ""}));
}

// Without groups the area workbook is not written.
TEST(GpVymeryXls, NoGroupsNoWorkbook) {
    test::TTestDir dir;
    TUGpDataObj o;
    o.PisVymeryXls(dir.Path);
    EXPECT_FALSE(std::filesystem::exists(dir.Path + "/vymery.xlsx"));
}

TEST(GpKandidat, TheCandidateTextsOfTheParcelNumbers) {
    EXPECT_EQ(KandidatText(MakeNParCis(0, 693936, 0, 0, 0, 3, 25, 1), true), "   -25.003")
        << "building parcel 25/3";
    // The ceasing flag adds an asterisk after the number and the plus flag a plus sign, in this
    // order. The number keeps its right-aligned place, so the texts line up in a list.
    EXPECT_EQ(KandidatText(MakeNParCis(cf_Minus | cf_Plus, 693936, 0, 0, 0, 0, 7, 2), true),
              "     7.000 * +");
    EXPECT_EQ(KandidatText(MakeNParCis(cf_Brackets, 693936, 0, 0, 0, 0, 12, 2), true), "  (12.000)");
    // A parcel with the series flag is shown in the other series when the second argument is true,
    // so land parcel 57 gets the minus sign of a building parcel. With false the flag is ignored.
    EXPECT_EQ(KandidatText(MakeNParCis(cf_Sk1To2, 693936, 0, 0, 0, 0, 57, 2), true), "   -57.000");
    EXPECT_EQ(KandidatText(MakeNParCis(cf_Sk1To2, 693936, 0, 0, 0, 0, 57, 2), false), "    57.000");
}

TEST(GpKandidat, ASubParcelBelongsToItsParentOnly) {
    EXPECT_TRUE(SameParcelOrParent(Cislo(120), Cislo(120, 2)));
    EXPECT_TRUE(SameParcelOrParent(Cislo(120, 2), Cislo(120, 2)));
    // The relation has a direction: 120 is the parent of 120/2, but 120/2 does not take in 120,
    // and two sub-parcels of one parent are strangers to each other.
    EXPECT_FALSE(SameParcelOrParent(Cislo(120, 2), Cislo(120)));
    EXPECT_FALSE(SameParcelOrParent(Cislo(120, 1), Cislo(120, 2)));
    EXPECT_FALSE(SameParcelOrParent(Cislo(121), Cislo(120, 2)));
}

TEST_F(UGpDataObjTest, EveryOldAndNewParcelIsShownOnExactlyOnePartRow) {
    TUGpDataObj& o = Bound();
    o.StartDily();
    for (int32_t pc : {120, 121}) {
        o.GplKn->AddPl(0, Plocha(100, Cislo(pc)), 0);
        o.GplKn->Post();
    }
    o.GplKnN->AddPl(0, Plocha(150, Cislo(120, 2)), 0);
    o.GplKnN->Post();
    // New parcel 120/2 made of a part of 121 (first in area order) and a part of 120.
    auto part = [&](int32_t old, int32_t kn, int32_t ind) {
        TDilPlochGPN d;
        d.ciKn.ccN = Cislo(old);
        d.ciKn.ind = kn;
        d.ciKnN.ccN = Cislo(120, 2);
        d.ciKnN.ind = 0;
        d.ciDil.ind = ind;
        d.ciPk.ind = d.ciPkN.ind = -2;
        o.dily.AppendRecord(&d);
    };
    // The parts are stored against the expected order, with the one of 121 first. Their new parcel
    // is the same, so the order has to be settled by the old parcels, and the rows are swapped.
    part(121, 1, 0);
    part(120, 0, 1);
    o.dily.Post();
    o.UrciRadky();
    const TDilPlochGPN a = PartAt(o.dily, 0), b = PartAt(o.dily, 1);
    EXPECT_EQ(Val(a.ciKn.ind), 0) << "ordered by the old area when the new ones are equal";
    EXPECT_EQ(Val(a.IndKn), 0) << "120 on the first part that is its sub-parcel's";
    // Bit 0x10 goes with an old parcel shown on the row and 0x20 with a new one. This row has
    // both; the other part shows old parcel 121 and gets -1 for the new parcel already shown here.
    EXPECT_TRUE(a.DstatX & 0x10);
    EXPECT_EQ(Val(a.IndKnN), 0);
    EXPECT_TRUE(a.DstatX & 0x20);
    EXPECT_EQ(Val(b.IndKn), 1) << "121 on the other part";
    EXPECT_EQ(Val(b.IndKnN), -1) << "the new parcel only once";
    EXPECT_EQ(Val(a.MyInd), 0);
    EXPECT_EQ(Val(b.MyInd), 1);
    // Bit 0x1 marks a parcel as placed on some row, which must hold for both old parcels and the
    // new one.
    for (int32_t i = 0; i < 2; ++i)
        EXPECT_TRUE(o.GplKn->Rec(i).Stat_PlN & 0x1);
    EXPECT_TRUE(o.GplKnN->Rec(0).Stat_PlN & 0x1);
    EXPECT_EQ(o.dilyOld.Count(), 2);
    EXPECT_EQ(Val(PartAt(o.dilyOld, 0).ciKn.ccN), Cislo(120)) << "the copy by old parcel";
    // The search goes by the part's own index, not by its row. The part with index 0 is the one of
    // 121, which the ordering moved to row 1.
    EXPECT_EQ(o.FindDilInd(0), 1) << "found once built";
}

// An easement plan's walk: old parcels with a title deed become parts of their own, only the one without
// stops it.
TEST_F(UGpDataObjTest, TheIdentificationStopsOnlyAtParcelsWithoutATitleDeed) {
    TUGpDataObj& o = Bound();
    o.StartDily();
    for (const auto& [pc, lv] : {std::pair{10, 5}, {11, 0}, {12, 7}}) {
        o.GplKn->AddPl(0, Plocha(100, Cislo(pc)), 1);
        o.GplKn->Rec(o.GplKn->Count() - 1).LvN = lv;
        o.GplKn->Post();
    }
    TGpIdentPK walk(o);
    // Returns the row of the parcel it stopped at, here 1 for parcel 11 with deed 0. Parcel 10 was
    // passed on the way and has already become a part.
    EXPECT_EQ(walk.Dalsi(), 1);
    ASSERT_EQ(o.dily.Count(), 1);
    EXPECT_EQ(Val(PartAt(o.dily, 0).ciDil.ccN), Cislo(10)) << "a part of its own";
    EXPECT_EQ(Val(PartAt(o.dily, 0).IndPk), -1);
    // An empty list answers the stop without making a part of 11. The walk then goes on from
    // there, turns 12 into the second part and reports the end with -1.
    walk.Prijmi({});
    EXPECT_EQ(walk.Dalsi(), -1) << "the end of the old parcels";
    ASSERT_EQ(o.dily.Count(), 2);
    EXPECT_EQ(Val(PartAt(o.dily, 1).ciKn.ccN), Cislo(12));
}

// Old parcel 10 split into three new parcels by three parts: the old parcel is shown on the first part only.
TEST_F(UGpDataObjTest, AnOldParcelSplitIntoThreePartsIsShownOnTheFirst) {
    TUGpDataObj& o = Bound();
    o.StartDily();
    o.GplKn->AddPl(0, Plocha(100, Cislo(10)), 0);
    o.GplKn->Post();
    for (int32_t pod = 1; pod <= 3; ++pod) {
        // The three areas 40, 30 and 30 make up the old parcel's 100. The parts are stored in the
        // order of their new parcels, so row, new parcel and part index coincide.
        o.GplKnN->AddPl(0, Plocha(pod == 1 ? 40 : 30, Cislo(10, pod)), 0);
        o.GplKnN->Post();
        TDilPlochGPN d;
        d.ciKn.ccN = Cislo(10);
        d.ciKn.ind = 0;
        d.ciKnN.ccN = Cislo(10, pod);
        d.ciKnN.ind = pod - 1;
        d.ciDil.ind = pod - 1;
        d.ciPk.ind = d.ciPkN.ind = -2;
        o.dily.AppendRecord(&d);
    }
    o.dily.Post();
    o.UrciRadky();
    for (int32_t i = 0; i < 3; ++i) {
        const TDilPlochGPN d = PartAt(o.dily, i);
        EXPECT_EQ(Val(d.ciKnN.ind), i);
        EXPECT_EQ(Val(d.IndKn), i == 0 ? 0 : -1) << "part " << i;
        EXPECT_EQ(Val(d.IndKnN), i) << "each new parcel on its own part";
    }
}

} // namespace
} // namespace tarvo::test

namespace tarvo::test {
namespace {

// A drawing of boundary squares (feature 1, boundary kind 1) with a parcel-number centroid in each.
// The statement's checks over hand-built tables: one old parcel 10 (title deed 5) into new parcels by the
// parts of each case.
TEST_F(UGpDataObjTest, TheChecksOfTheNewStateReportWhatDoesNotAddUp) {
    struct TCase {
        double area;               // of new parcel 10/1
        std::vector<double> parts; // of old 10 into 10/1
        int32_t lv;                // of old 10
        int32_t indPk;             // of the parts
        std::vector<std::string> findings;
        int32_t dstat;                 // of the first part
        int32_t kolo = 0, koloPod = 0; // a circled number drawn in the drawing of its own
        uint8_t koloSk = 2;            // 1 for a building parcel
        uint8_t dilCis = 0;            // part number of the parts' label
    };
    // The first two cases both differ by 0.2. 100.6 against 100.4 rounds to 101 and 100 and is
    // reported; 100.2 against 100.4 rounds to 100 on both sides and passes. A part without a title
    // deed gets state 8 even when its link to the older register suppresses the finding.
    const std::vector<TCase> cases{
        {100.6, {60.2, 40.2}, 5, -1, {"10/1 - nová plocha  100.60 <> součtu dílů  100.40"}, 0},
        {100.2, {100.4}, 5, -1, {}, 0},
        {100.0,
         {},
         5,
         -1,
         {"10 - nezrušená parcela není v novém stavu GP", "10/1 - parcela nenalezena v dílech"},
         0},
        {100.0, {100.0}, 0, -1, {"10/1 - díl není na LV !!!"}, 8},
        {100.0, {100.0}, 0, -1, {"10/1D2 - díl není na LV !!!"}, 8, 0, 0, 2, 2},
        {100.0, {100.0}, 0, 3, {}, 8},
        {100.0, {100.0}, 5, -1, {"11 - parcela v kolečku nepoužitá v GP"}, 0, 11},
        {100.0, {100.0}, 5, -1, {}, 0, 10, 1},
        {100.0, {100.0}, 5, -1, {"st.11 - parcela v kolečku nepoužitá v GP"}, 0, 11, 0, 1},
    };
    for (size_t n = 0; n < cases.size(); ++n) {
        const TCase& c = cases[n];
        if (c.kolo) {
            // The plan data are dropped before the drawing they are bound to is replaced. The case
            // number in the file name keeps the drawings apart.
            Gp.reset();
            OpenNew(platform::Format("plan/K%d.QYD", {int32_t(n)}), {Feature(1, 2, "Hranice")});
            // Flag 0x40 makes the number a circled one. A circled 10/1 is a parcel of the plan and
            // passes, while 11 and building parcel 11 occur nowhere in the tables and are
            // reported.
            AddCentroid(R(), MakeNParCis(0x40, 693936, 0, 0, 0, c.koloPod, c.kolo, c.koloSk), {5, 5});
            R().CreateCentrIdx();
        }
        TUGpDataObj& o = Bound();
        o.GplKn->AddPl(0, Plocha(100, Cislo(10)), 0);
        o.GplKn->Post();
        o.GplKn->Rec(0).LvN = c.lv;
        o.GplKnN->AddPl(0, Plocha(c.area, Cislo(10, 1)), 0);
        o.GplKnN->Post();
        for (const double pl : c.parts) {
            TDilPlochGPN p;
            p.IndKn = 0;
            p.IndPk = c.indPk;
            p.ciKn.ccN = Cislo(10);
            p.ciKnN.ccN = Cislo(10, 1);
            p.ciDil.ccN = MakeNParCis(0, 693936, 0, 0, c.dilCis, 1, 10, 2);
            p.pDil = pl;
            o.dily.AppendRecord(&p);
        }
        o.dily.Post();
        // Bit 0x4 says that the old parcel continues in the new state. It is left out in the case
        // without parts, which is what brings up the finding about parcel 10.
        if (!c.parts.empty())
            o.GplKn->Rec(0).Stat_PlN |= 0x4;
        std::vector<std::string> texts;
        for (const TGpNalez& n : KontrolyStavu(o))
            texts.push_back(n.Text);
        // The whole list is compared, so a finding too many or in another order fails as well as
        // one that is lacking.
        EXPECT_EQ(texts, c.findings) << c.area;
        if (!c.parts.empty()) {
            EXPECT_EQ(Val(PartAt(o.dily, 0).DstatX), c.dstat) << c.area;
        }
    }
}

TEST_F(UGpDataObjTest, OfTwoAdjacentNewPkRowsOfOneParcelTheEarlierKeepsNoArea) {
    TUGpDataObj& o = Bound();
    TGpPloMem& t = *o.GplPkN;
    for (const auto& [pl, pc] : {std::pair{5.0, 10}, {7.0, 10}, {3.0, 11}, {4.0, 10}}) {
        t.AddPl(0, Plocha(pl, Cislo(pc)), 0);
        t.Post();
    }
    ASSERT_EQ(t.SumPlUz, 19);
    // Rows 0 and 1 both belong to parcel 10, so row 0 loses its 5 and the table's sum falls from
    // 19 to 14 along with it. Row 3 is parcel 10 again, but 11 stands between.
    NulujDvojicePK(t);
    EXPECT_EQ(Val(t.Rec(0).PloUz), 0);
    EXPECT_EQ(Val(t.Rec(1).PloUz), 7);
    EXPECT_EQ(Val(t.Rec(2).PloUz), 3);
    EXPECT_EQ(Val(t.Rec(3).PloUz), 4) << "not adjacent to the others";
    EXPECT_EQ(t.SumPlUz, 14);
}

// Tests of the collecting run over real geometry. The drawing of the base class is replaced by one
// in the ss_qyd2 store, which is created, closed at once and opened again for editing.
class UGpCollectTest : public UGpDataObjTest {
protected:
    void SetUp() override {
        UGpDataObjTest::SetUp();
        G.reset();
        Open(PlanFile("K.QYD2"), otNew, Catalogue({Feature(1, 2, "Hranice", 1, 0x0001)}), ss_qyd2).reset();
        G = Open(PlanFile("K.QYD2"), otEdit, {}, ss_qyd2);
    }
    // A square of side 10 at x0 with the centroid of parcel pc (flags).
    void Square(double x0, int32_t pc, int32_t flags) {
        // The callers put squares at 0 and 20, which leaves a gap of 10 between them, so the two
        // areas share no side.
        AddSquare(*G->Repos(), {x0, 0}, 10, 1);
        AddCentroid(*G->Repos(), MakeNParCis(flags, 693936, 0, 0, 0, 0, pc, 2), {x0 + 5, 5});
    }
};

TEST_F(UGpCollectTest, OnlyPartsOfTheChosenOldParcelsAreStored) {
    Square(0, 15, 0);
    Square(20, 16, 0);
    TUGpDataObj& o = Bound();
    const std::vector<TGpKandidat> k = o.MoznePlochy(o.PloKn, 1, 63, false, 0);
    ASSERT_EQ(k.size(), 2u);
    // A choice takes two steps: the area is marked in PloKn, and its index is entered in ListKN.
    // The candidate's Obj is that index.
    o.PloKn->Rec(k[0].Obj)->PloStat = 1; // 15 only
    o.ListKN = {k[0].Obj};
    // The order of the run is fixed: StartDily empties the parts, StareKN and NoveKN fill the old
    // and new parcels, and NoveDily then cuts the parts from them.
    o.StartDily();
    o.StareKN();
    o.NoveKN();
    o.NoveDily();
    ASSERT_EQ(o.dily.Count(), 1) << "the part of 16 lies in no chosen old parcel";
    EXPECT_EQ(PartAt(o.dily, 0).ciKn.ccN, Cislo(15));
}

TEST_F(UGpCollectTest, APartOutsideEveryNewAreaHasNoNewParcel) {
    G.reset();
    Open(PlanFile("C.QYD2"), otNew,
         Catalogue({Feature(1, 2, "Hranice", 1, 0x0001), Feature(2, 2, "HP rušená", 1, 0x00400001)}), ss_qyd2)
        .reset();
    G = Open(PlanFile("C.QYD2"), otEdit, {}, ss_qyd2);
    // A square whose western side is cancelled: one old parcel, no closed area of the new state.
    const TDPoint sq[] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    for (int32_t i = 0; i < 4; ++i) {
        TElemObj line(G->Repos(), Full(115));
        MakeLine(line, {sq[i], sq[(i + 1) % 4]});
        // The side with i = 3 runs from (0, 10) back to (0, 0), so it is the western one. It gets
        // feature 2, the cancelled boundary, and the other three get feature 1.
        line.SetIdfEl(i == 3 ? 2 : 1);
        line.ComputeLimits();
        G->Repos()->AddObj(line);
    }
    AddCentroid(*G->Repos(), MakeNParCis(cf_Minus, 693936, 0, 0, 0, 0, 15, 2), {5, 5});
    TUGpDataObj& o = Bound();
    const std::vector<TGpKandidat> k = o.MoznePlochy(o.PloKn, 2, 63, false, 0);
    ASSERT_EQ(k.size(), 1u);
    o.PloKn->Rec(k[0].Obj)->PloStat = 1;
    o.ListKN = {k[0].Obj};
    o.StartDily();
    o.StareKN();
    o.NoveKN();
    o.NoveDily();
    ASSERT_EQ(o.dily.Count(), 1) << "the cancelled side still bounds the part";
    // The part has an old parcel but no new one, which the index -1 expresses.
    EXPECT_EQ(Val(PartAt(o.dily, 0).ciKnN.ind), -1);
}

TEST_F(UGpCollectTest, ANewBuildingParcelNotedAsOfTheLandSeriesContinuesItsOldLandParcel) {
    G->Repos()->SetModEditVFK(true);
    AddSquare(*G->Repos(), {0, 0}, 10, 1);
    // Centroids of the VFK data with their cadastral ids: land parcel 57 ceasing, building parcel st. 57
    // noted " sk1>2 " in its place.
    const auto centroid = [&](const TNParCisRec& cc, const TDPoint& at, int64_t parId) {
        TBuf rec = Head(116, 40, 0, 0, PointLim, 52, 0, 0);
        // The record is given its full length, a header of 40 bytes and a body of 52, before the
        // object is loaded from it. The number, position and id are set afterwards.
        rec.resize(40 + 52);
        TElemObj c(G->Repos(), Full(116));
        c.LoadFromPel(rec);
        c.SetNParCis(cc);
        c.SetXYD(at);
        c.SetXYCTxD(at);
        c.eh().EFlag |= 0x0800; // of the VFK data
        c.AddElAtrI64(atParId, parId);
        G->Repos()->AddObj(c);
    };
    centroid(MakeNParCis(cf_Minus, 693936, 0, 0, 0, 0, 57, 2), {3, 5}, 5700);
    centroid(MakeNParCis(cf_Sk1To2, 693936, 0, 0, 0, 0, 57, 1), {7, 5}, 5701);
    TUGpDataObj& o = Bound();
    const std::vector<TGpKandidat> k = o.MoznePlochy(o.PloKn, 2, 63, false, 0);
    // Both centroids lie in the same square, yet there is one candidate: the ceasing land parcel.
    // The building parcel noted in its place belongs to the new state.
    ASSERT_EQ(k.size(), 1u);
    EXPECT_EQ(k[0].Text, "    57.000 * (693936)");
    o.PloKn->Rec(k[0].Obj)->PloStat = 1;
    o.ListKN = {k[0].Obj};
    o.StartDily();
    o.StareKN();
    o.NoveKN();
    ASSERT_EQ(o.GplKnN->Count(), 1);
    EXPECT_EQ(NParCisToVfkA(o.GplKnN->Rec(0).ci2.ccN).SK12, 1) << "st. 57";
    // The old and new numbers differ in their series, so the continuation has to be recognised
    // through the series note and not by comparing the numbers alone.
    EXPECT_TRUE(o.GplKn->Rec(0).Stat_PlN & 0x4) << "57 continues as st. 57";
}

TEST_F(UGpCollectTest, ARunWithoutADatabaseCollectsTheParcelsMakesUpIdsAndBalancesTheParts) {
    Square(0, 15, 0);
    Square(20, 16, 0);
    TUGpDataObj& o = Bound();
    const std::vector<TGpKandidat> k = o.MoznePlochy(o.PloKn, 1, 63, false, 0);
    ASSERT_EQ(k.size(), 2u);
    EXPECT_EQ(k[0].Text, "    15.000 (693936)") << "no database link: nothing is looked up";
    EXPECT_EQ(k[0].Stav, 0);
    EXPECT_EQ(k[1].Text, "    16.000 (693936)") << "another area than the drawing's";
    // The user ticks both.
    for (const TGpKandidat& c : k) {
        o.PloKn->Rec(c.Obj)->PloStat = 1;
        o.ListKN.push_back(c.Obj);
    }
    o.StartDily();
    o.StareKN();
    ASSERT_EQ(o.GplKn->Count(), 2);
    EXPECT_EQ(Val(o.GplKn->Rec(0).PloUz), 100);
    o.NoveKN();
    ASSERT_EQ(o.GplKnN->Count(), 2) << "each old number continues as a new parcel";
    // Without a database the ids are made up from a running count: 100999 for the first new parcel
    // and 200999 for the second.
    EXPECT_EQ(Val(o.GplKnN->Rec(0).ci2.ID_PAR), 100999);
    EXPECT_EQ(Val(o.GplKnN->Rec(1).ci2.ID_PAR), 200999);
    EXPECT_EQ(Val(o.GplKnN->Rec(0).kval), 2);
    EXPECT_TRUE(o.GplKn->Rec(0).Stat_PlN & 0x4);
    o.NoveDily();
    EXPECT_TRUE(o.FByloPloch);
    ASSERT_EQ(o.dily.Count(), 2);
    // Two squares of 10 by 10 give 200, both as the sum of drawn areas and as the sum of rounded
    // ones.
    EXPECT_DOUBLE_EQ(o.pldily2, 200);
    EXPECT_EQ(o.SumDilu, 200);
    for (int32_t i = 0; i < 2; ++i) {
        const TDilPlochGPN d = PartAt(o.dily, i);
        EXPECT_EQ(Val(d.IndKn), i);
        EXPECT_EQ(Val(d.IndKnN), i);
        EXPECT_EQ(Val(d.ciDil.ccN), Val(d.ciKn.ccN));
    }
    // Starting again empties the parts and also withdraws the sign that they are built, so the
    // finder answers -1 until the next run is complete. The count behind the made-up ids restarts
    // too.
    o.StartDily();
    EXPECT_EQ(o.dily.Count(), 0);
    EXPECT_EQ(o.FindDilInd(0), -1);
    o.StareKN();
    o.NoveKN();
    EXPECT_EQ(Val(o.GplKnN->Rec(0).ci2.ID_PAR), 100999) << "a new run counts from the start";
}

} // namespace
} // namespace tarvo::test

namespace tarvo::test {
namespace {

// The statement page's tables over hand-built parcel tables and parts.
class GpTabulkyTest : public UGpDataObjTest {
protected:
    void SetUp() override {
        UGpDataObjTest::SetUp();
        // The drawing's own area code must be known, because parcels of another area are told
        // apart by comparing with it.
        G->SetAKatuze_Kod(693936);
        Bound().StartDily();
    }
    // Adds one row and returns it for further changes. The reference points into the table itself,
    // so the tests use it in the same statement, before another row is added.
    TGpPloMemRecN& Add(TGpPloMem& t, const TNParCisRec& cc, double area, int32_t lv = 5) {
        t.AddPl(0, Plocha(area, cc), 0);
        t.Post();
        TGpPloMemRecN& p = t.Rec(t.Count() - 1);
        p.LvN = lv;
        return p;
    }
    // Both parcel indexes are set to 0 whatever the numbers are, so a test with several parcels
    // has to find their rows by number. The sum of the parts in the plan data is not touched.
    void Part(const TNParCisRec& old, const TNParCisRec& nova, double pDil) {
        TDilPlochGPN d;
        d.ciDil.ccN = nova;
        d.ciKn.ccN = old;
        d.ciKn.ind = 0;
        d.ciKnN.ccN = nova;
        d.ciKnN.ind = 0;
        d.ciPk.ind = d.ciPkN.ind = -1;
        d.pDil = pDil;
        d.pDilUz = RoundInt(pDil);
        Gp->dily.AppendRecord(&d);
        Gp->dily.Post();
    }
};

TEST_F(GpTabulkyTest, TheOldParcelsShowTheirDataInTheColoursOfTheirState) {
    TUGpDataObj& o = *Gp;
    Add(*o.GplKn, Cislo(120), 100.6);
    Add(*o.GplKn, Cislo(121), 50, 0);
    Add(*o.GplKn, Cislo(122), 50).Stat_PlN = 0x2;
    Add(*o.GplKn, Cislo(123), 50, -1);
    Add(*o.GplKn, MakeNParCis(0, 600001, 0, 0, 0, 0, 7, 2), 50);
    const TGpTabulka t(o, TGpTab::OldKn);
    ASSERT_EQ(t.Rows(), 5);
    EXPECT_EQ(t.Header(1), "KN číslo");
    EXPECT_EQ(t.Cell(0, 0).Text, "1");
    EXPECT_EQ(t.Cell(0, 1).Text, "120");
    EXPECT_EQ(t.Cell(0, 2).Text, "101") << "the drawing's area rounded";
    EXPECT_EQ(t.Cell(0, 7).Text, "5");
    struct TCase {
        int32_t row, col;
        uint32_t color;
    };
    // A deed of 0 colours the row grey, status bit 0x2 and a deed of -1 have colours of their own.
    // The parcel of area 600001 is coloured in its number cell alone, and its other cells stay
    // plain.
    for (const TCase& c : {TCase{0, 3, NoColour},
                           {1, 3, 0xC0C0C0},
                           {1, 7, 0xC0C0C0},
                           {2, 3, 0xCCCCFF},
                           {3, 3, 0xFFFF00},
                           {4, 1, 0x0000FF},
                           {4, 3, NoColour}})
        EXPECT_EQ(t.Cell(c.row, c.col).Color, c.color) << c.row << ", " << c.col;
    EXPECT_EQ(t.Edit(3), TGpTabulka::TEdit::None) << "the old KN areas are the database's";
}

TEST_F(GpTabulkyTest, AnEditedUserAreaMovesItsTablesSumAndOutOfRangeValuesAreRefused) {
    TUGpDataObj& o = *Gp;
    Add(*o.GplKnN, Cislo(120, 1), 60.2).ci2.ccN.Cflag4 |= 0x40;
    Add(*o.GplKnN, Cislo(120, 2), 40);
    Part(Cislo(120), Cislo(120, 1), 60.2);
    // Part() does not keep this sum, so it is set to the rounded 60.2 by hand; the later change of
    // the part then has a value to start from.
    o.SumDilu = 60;
    ASSERT_EQ(o.GplKnN->SumPlUz, 100);
    TGpTabulka t(o, TGpTab::NovKn);
    EXPECT_EQ(t.Cell(0, 2).Color, 0x006099u) << "a circled number";
    EXPECT_EQ(t.Edit(5), TGpTabulka::TEdit::Integer);
    EXPECT_TRUE(t.Set(0, 5, 65));
    // The sum is moved by the difference of the edited row, here from 60 to 65, so 100 becomes
    // 105.
    EXPECT_EQ(o.GplKnN->SumPlUz, 105);
    EXPECT_EQ(t.Cell(0, 5).Text, "65");
    EXPECT_FALSE(t.Set(0, 5, -1));
    EXPECT_FALSE(t.Set(0, 6, 3)) << "area codes are 0 to 2";
    EXPECT_TRUE(t.Set(0, 6, 2));
    EXPECT_EQ(Val(o.GplKnN->Rec(0).kval), 2);
    EXPECT_TRUE(t.Set(1, 1, 1));
    EXPECT_EQ(Val(o.GplKnN->Rec(1).NeIdent), 1);
    EXPECT_FALSE(t.Set(0, 2, 5)) << "the number is not edited";
    // Together with the 65 of the other row this exceeds the largest 32-bit number, so the sum is
    // held at that limit instead of wrapping to a negative value.
    EXPECT_TRUE(t.Set(1, 5, 2147483647));
    EXPECT_EQ(o.GplKnN->SumPlUz, 2147483647) << "the sum stays in its range";

    TGpTabulka dily(o, TGpTab::Dil);
    EXPECT_EQ(dily.Cell(0, 6).Text, "60.20");
    EXPECT_TRUE(dily.Set(0, 7, 0));
    EXPECT_EQ(Val(PartAt(o.dily, 0).pDilUz), 0);
    // The part fell from 60 to 0 and took the sum of the parts with it, which shows that 0 is an
    // accepted area.
    EXPECT_EQ(o.SumDilu, 0);
    EXPECT_TRUE(TGpTabulka::PkColumn(TGpTab::Dil, 3));
}

TEST_F(GpTabulkyTest, APartLeadsToItsParcelsRowsAndAWholeParcelTakesTheRegisteredArea) {
    TUGpDataObj& o = *Gp;
    Add(*o.GplKn, Cislo(119), 80).PloUz = 81;
    Add(*o.GplKn, Cislo(120), 100).PloUz = 103;
    Add(*o.GplKn, Cislo(121), 100).PloUz = 99;
    Add(*o.GplKnN, Cislo(119), 80);
    Add(*o.GplKnN, Cislo(120, 1), 60);
    Part(Cislo(119), Cislo(119), 80);
    Part(Cislo(120), Cislo(120, 1), 30);
    Part(Cislo(121), Cislo(120, 1), 30);
    // The third part joins old parcel 121 and new parcel 120/1. Its stored indexes are both 0, so
    // the rows 2 and 1 can come just from its numbers.
    const TGpRadkyDilu r = RadkyDilu(o, 2);
    EXPECT_EQ(r.Kn, 2);
    EXPECT_EQ(r.KnN, 1);
    EXPECT_EQ(r.Pk, -1) << "no older register";
    // The result says whether an area changed. Parcel 119 passes whole from the old state to the
    // new, so its drawn 80 gives way to the registered 81 in the parcel and in its part. The
    // second call finds them equal.
    EXPECT_TRUE(PlochyZMdb(o));
    EXPECT_EQ(Val(o.GplKnN->Rec(0).PloUz), 81) << "119 stays whole";
    EXPECT_EQ(Val(PartAt(o.dily, 0).pDilUz), 81);
    EXPECT_EQ(Val(o.GplKnN->Rec(1).PloUz), 60) << "a parcel of two parts keeps its area";
    EXPECT_EQ(Val(PartAt(o.dily, 1).pDilUz), 30);
    EXPECT_FALSE(PlochyZMdb(o)) << "nothing left to change";
}

TEST_F(GpTabulkyTest, ANewParcelTakesTheLandKindOfItsLargestPart) {
    // The program's code lists, in the user's data folder.
    std::filesystem::copy(std::string(TARVO_PROGRAM_DIR) + "/VfkCisel", Root.Dir("data/VfkCisel"));
    // Drops code lists already loaded, so that the next use reads the ones copied into the data
    // folder.
    ResetDmLyx();
    struct TFree {
        // Done in a destructor so that it also happens when an ASSERT leaves the test early;
        // otherwise later tests would go on with this test's lists.
        ~TFree() { ResetDmLyx(); }
    } free;
    const std::string a = DmLyx().POZEMEK_VYUZITI_Kec(11, 6), b = DmLyx().POZEMEK_VYUZITI_Kec(14, 16);
    ASSERT_FALSE(a.empty() || b.empty()) << "the shipped code lists";
    TUGpDataObj& o = *Gp;
    Add(*o.GplKn, Cislo(120), 100).ci2.DRUPOZ = 11;
    Add(*o.GplKn, Cislo(121), 100).ci2.DRUPOZ = 14;
    o.GplKn->Rec(0).ci2.ZPVYPA = 6;
    o.GplKn->Rec(1).ci2.ZPVYPA = 16;
    Add(*o.GplKnN, Cislo(120, 1), 100).ci2.DRUPOZ = 255;
    Add(*o.GplKnN, Cislo(120, 2), 100).ci2.DRUPOZ = 255;
    Part(Cislo(120), Cislo(120, 1), 30.4);
    Part(Cislo(121), Cislo(120, 1), 69.6);
    // 50.2 and 49.6 both round to 50, so neither part is the larger one and the tie is decided by
    // the code: 11 comes before 14. In the first parcel 70 against 30 is clear.
    Part(Cislo(120), Cislo(120, 2), 50.2);
    Part(Cislo(121), Cislo(120, 2), 49.6);
    NovyStav(o);
    EXPECT_EQ(Val(o.GplKnN->Rec(0).ci2.DRUPOZ), 14);
    EXPECT_EQ(AnsiToUtf8(o.GplKnN->Rec(0).kult.Str()), b);
    EXPECT_EQ(Val(o.GplKnN->Rec(1).ci2.DRUPOZ), 11) << "50 against 50: the smaller kind";
    EXPECT_EQ(AnsiToUtf8(o.GplKnN->Rec(1).kult.Str()), a);
}

TEST_F(GpTabulkyTest, TheLandKindChoicesSetTheTextAndBothCodes) {
    TGpPloMemRecN p{};
    ZvolDruh(p, 2000, "orná půda", false);
    EXPECT_EQ(AnsiToUtf8(p.kult.Str()), "orná půda");
    EXPECT_EQ(Val(p.ci2.DRUPOZ), 2);
    EXPECT_EQ(Val(p.ci2.ZPVYPA), 255) << "no use";
    // The choice packs both codes into one number, the land kind times 1000 plus the use: 3012 is
    // kind 3 with use 12. A use of 0, as in 2000, is stored as 255.
    ZvolDruh(p, 3012, "chmelnice", false);
    EXPECT_EQ(Val(p.ci2.DRUPOZ), 3);
    EXPECT_EQ(Val(p.ci2.ZPVYPA), 12);
    // The last argument sends the codes to the building's fields instead: 18003 gives building
    // kind 18 and use 3.
    ZvolDruh(p, 18003, "garáž", true);
    EXPECT_EQ(Val(p.DruhBud), 18);
    EXPECT_EQ(Val(p.ZpVyBud), 3);
    ZvolDruh(p, -1, "Vymazat", false);
    EXPECT_TRUE(p.kult.Str().empty());
    EXPECT_EQ(Val(p.ci2.DRUPOZ), 255);
    EXPECT_EQ(Val(p.ci2.ZPVYPA), 255);
    ZvolDruh(p, 2000, "orná půda", false);
    // Here the kind is found by its text. An unknown text is refused and leaves the row as it was,
    // while an empty text is valid and clears the kind.
    EXPECT_FALSE(PustDruh(p, "nic takového", false));
    EXPECT_EQ(Val(p.ci2.DRUPOZ), 2) << "an unknown text changes nothing";
    EXPECT_TRUE(PustDruh(p, "", false));
    EXPECT_EQ(Val(p.ci2.DRUPOZ), 255);
}

} // namespace
} // namespace tarvo::test
