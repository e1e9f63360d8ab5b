// Saving points under the collision rules, rewriting, renumbering and deleting points of .XYZ and
// .XYZ2 lists.
#include "pointlists/SezXYZ0_Seznamy.h"

#include "SezTestKit.h"
#include "foundation/DPomUtil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

namespace tarvo::test {
namespace {

using SezUkladani = SezFixture;

// The sum is 1 + 16 + 128 + 32768; PutBod1 takes its rules as bits of one number.
constexpr uint32_t Vychozi = 32913; // numbers, keep the old point, cadastral points protected, protocol
// This is 1 + 32768, so neither 16 nor 128 takes part and the quality codes settle a collision of
// numbers.
constexpr uint32_t CislaProtokol = 32769;

// A list in centimetres (two decimals) whose protocol lines are collected.
struct TSeznam {
    // The protocol handler captures this, so a TSeznam must stay where it was built: after a move
    // the handler would still write into the old object's Prot.
    TSeznam(const std::string& name, uint32_t mode = fmCreate) {
        std::string lok = "Praha";
        uint8_t orez = 1;
        L = CreateSezObj(name, mode, lok, orez, 7, 0, {});
        L->ExtTiskProt = [this](bool, const std::string& s) { Prot.push_back(s); };
    }
    // A point of sketch 12 of 6930 at (x, y) with quality code ko.
    TDSezRec_2 B(uint16_t p, double x, double y, int8_t ko = 3, uint16_t ver = 0) const {
        // The number is put into the list's own form by ToCislo, so that the CbN of a record made
        // here also serves as a search key for FindBodPresne and GetBodPresne.
        TDSezRec_2 b = Bod(6930, 12, p, x, y, ko);
        b.CbN = L->ToCislo(MakeCisloBoduM2(-1, 6930, 12, p, ver));
        return b;
    }
    // Looks the point up by number only; the zero coordinates given to B play no part.
    // GetBodPresne makes the point current, and tests rely on that side effect when they read
    // ActBod->FPoznamka afterwards. A missing number fails the test, but the function still
    // returns whatever point is current.
    TDSezRec_2 Ulozeny(uint16_t p, uint16_t ver = 0) const {
        EXPECT_TRUE(L->GetBodPresne(B(p, 0, 0, 3, ver).CbN)) << p;
        return L->XYZData()->ActBod->FBod();
    }
    bool Ma(const std::string& text) const {
        return std::any_of(Prot.begin(), Prot.end(),
                           [&](const std::string& l) { return l.find(text) != std::string::npos; });
    }
    // With a drawing source and its spatial index, so that positions can be searched.
    void SIndexem(TGDSourceS& gds) {
        // The list is given a bare pointer. In the tests the source is a local declared after the
        // list and so is destroyed before it, which is why they detach it with SetSezGds(nullptr)
        // before leaving the scope.
        L->SetSezGds(&gds);
        L->InitHledInd(-1);
    }

    std::unique_ptr<TXyzObj0> L;
    std::vector<std::string> Prot;
};

// The answers of PutBod1 used throughout are 0 for a new point, 1 for a rewritten one and 2 for
// one not saved; refusals are negative. The same shift of half a metre under the same rules ends
// differently by kind: .XYZ keeps X 1000, .XYZ2 takes 1000.5.
TEST_F(SezUkladani, AnExistingNumberUnderTheDefaultRules) {
    for (const char* ext : {".XYZ", ".XYZ2"}) {
        TSeznam s(Path(std::string("d") + ext));
        TDSezRec_2 b = s.B(5, 1000, 2000);
        ASSERT_EQ(s.L->PutBod1(b, Vychozi, ""), 0) << ext;
        EXPECT_TRUE(s.Prot.empty()) << ext << ": a new number writes no protocol";
        b = s.B(5, 1000.5, 2000);
        const int32_t r = s.L->PutBod1(b, Vychozi, "");
        const bool xyz2 = std::string(ext) == ".XYZ2";
        EXPECT_EQ(r, xyz2 ? 1 : 2) << ext;
        EXPECT_DOUBLE_EQ(s.Ulozeny(5).XY.X, xyz2 ? 1000.5 : 1000) << ext;
        // A collision writes its lines in a fixed order: old point, new point, verdict. Reading
        // with at() makes a protocol that is too short throw instead of reading past its end.
        EXPECT_EQ(s.Prot.at(0).rfind("Starý:", 0), 0u) << ext;
        EXPECT_EQ(s.Prot.at(1).rfind(" Nový:", 0), 0u) << ext;
        EXPECT_EQ(s.Prot.at(2), xyz2 ? "uložen nový bod" : "ponechán starý bod") << ext;
    }
}

// A worse code (4 over 3) leaves the old point and says so; an equal or better one overwrites it
// without a protocol line, although the protocol bit is set.
TEST_F(SezUkladani, TheQualityCodeDecidesWithoutPositions) {
    TSeznam s(Path("k.XYZ"));
    TDSezRec_2 b = s.B(5, 1000, 2000, 3);
    s.L->PutBod1(b, CislaProtokol, "");
    b = s.B(5, 1001, 2000, 4);
    EXPECT_EQ(s.L->PutBod1(b, CislaProtokol, ""), 2);
    EXPECT_TRUE(s.Ma("ponechán starý bod"));
    EXPECT_DOUBLE_EQ(s.Ulozeny(5).XY.X, 1000);
    // The order matters, since each save replaces the stored code: 3 meets the stored 3, then 2
    // meets that new 3. X becomes 1005 and then 1004, values not used before, so each check proves
    // that its own save took place.
    for (int8_t ko : {3, 2}) {
        s.Prot.clear();
        b = s.B(5, 1002 + ko, 2000, ko);
        EXPECT_EQ(s.L->PutBod1(b, CislaProtokol, ""), 1) << +ko;
        EXPECT_TRUE(s.Prot.empty()) << +ko;
        EXPECT_DOUBLE_EQ(s.Ulozeny(5).XY.X, 1002 + ko) << +ko;
    }
    s.Prot.clear();
    // A record read back from the list equals the stored one, and identity goes before the codes:
    // the equal code alone would have overwritten the point with answer 1, as in the loop above.
    b = s.Ulozeny(5);
    EXPECT_EQ(s.L->PutBod1(b, CislaProtokol, ""), 2);
    EXPECT_EQ(s.Prot, std::vector<std::string>{s.L->TiskCisBod(b.CbN) + "  Totožný bod, neuložen"});
}

TEST_F(SezUkladani, AveragingWithinTheLimitOfTheCode) {
    struct Case {
        const char* name;
        double dx;
        int8_t koOld, ko;
        double zOld, zNew;
        bool averaged;
        double z;
    };
    // The first two cases bracket the limit for code 3, which therefore lies between 0.27 and 0.29
    // m. Different codes prevent averaging at any order, even at 0.10 m, and the new point then
    // replaces the old one. A height of 0 counts as missing: the mean of 10.00 and 10.10 is 10.05,
    // but 0 and 10.10 give 10.10.
    const Case cases[] = {
        {"0.27 m, codes 3", 0.27, 3, 3, 10.00, 10.10, true, 10.05},
        {"0.29 m, codes 3", 0.29, 3, 3, 10.00, 10.10, false, 10.10},
        {"codes 3 and 4", 0.10, 3, 4, 10.00, 10.10, false, 10.10},
        {"codes 4 and 3", 0.10, 4, 3, 10.00, 10.10, false, 10.10},
        {"no old height", 0.10, 3, 3, 0, 10.10, true, 10.10},
        {"no new height", 0.10, 3, 3, 10.10, 0, true, 10.10},
    };
    for (const auto& c : cases) {
        TSeznam s(Path("p.XYZ2"));
        TDSezRec_2 b = s.B(5, 1000, 2000, c.koOld);
        b.Z = c.zOld;
        // Rules 0 only set the scene: the list is created afresh in each round, so this save meets
        // no old point.
        s.L->PutBod1(b, 0, "");
        b = s.B(5, 1000 + c.dx, 2000, c.ko);
        b.Z = c.zNew;
        // Bit 6 (64) asks for averaging; without it this collision would be settled in another
        // way.
        EXPECT_GE(s.L->PutBod1(b, 1 | 64, ""), 0) << c.name;
        const TDSezRec_2 u = s.Ulozeny(5);
        // The tolerance covers rounding to centimetres: a shift of 0.27 gives the mean 1000.135,
        // which can only be stored as 1000.13 or 1000.14.
        EXPECT_NEAR(u.XY.X, c.averaged ? 1000 + c.dx / 2 : 1000 + c.dx, 0.006) << c.name;
        EXPECT_NEAR(u.Z, c.z, 1e-9) << c.name;
    }
}

TEST_F(SezUkladani, NotePolicies) {
    struct Case {
        uint32_t policy;
        const char* oldNote;
        const char* newNote;
        const char* stored;
    };
    // Policy 3 joins the notes with a semicolon, but adds none when the new note is empty; 2
    // replaces the old note; 1 and 0 keep it.
    const Case cases[] = {
        {3, "A", "B", "A;B"}, {3, "A", "", "A"}, {2, "A", "B", "B"}, {1, "A", "B", "A"}, {0, "A", "B", "A"},
    };
    for (const auto& c : cases) {
        TSeznam s(Path("n.XYZ2"));
        TDSezRec_2 b = s.B(5, 1000, 2000);
        s.L->PutBod1(b, 0, c.oldNote);
        ASSERT_EQ(s.L->XYZData()->ActBod->FPoznamka, c.oldNote);
        // The record is saved back unchanged, so the note is the only thing that can differ.
        b = s.Ulozeny(5);
        // The policy occupies bits 16 and 17, so policy 3 gives 1 + 196608. It must not exceed 3,
        // because bit 18 is a rule of its own.
        EXPECT_GE(s.L->PutBod1(b, 1 | (c.policy << 16), c.newNote), 1) << c.policy << c.newNote;
        // Called only to make the point current, so that the note checked next is the one stored
        // in the list and not a leftover of the save.
        s.Ulozeny(5);
        EXPECT_EQ(s.L->XYZData()->ActBod->FPoznamka, c.stored) << c.policy << c.newNote;
    }
}

// A point determined from the cadastral data (method 6) under bit 7.
TEST_F(SezUkladani, AProtectedCadastralPoint) {
    struct Case {
        const char* name;
        uint32_t statK;
        uint8_t atrN;
        double dx, z;
        const char* note;
        int32_t result;
        const char* line; // a protocol line that must be there, "" for none at all
    };
    // Bit 2 (4) tells the dialog from other callers. The dialog gets its own negative answers:
    // -8764 when the attribute was stored, -8765 when a move was refused, -8766 when just the note
    // was taken. Another caller gets the usual 1 or 2. The second case lacks the protocol bit
    // 32768 and still expects its line.
    const Case cases[] = {
        {"dialog, another attribute", 1 | 4 | 128 | 32768, 0x26, 0, 0, "", -8764, " - změna atributu 1 na 2"},
        {"dialog, without protocol too", 1 | 4 | 128, 0x26, 0, 0, "", -8764, " - změna atributu 1 na 2"},
        {"dialog, moved", 1 | 4 | 128 | 32768, 0x16, 0.5, 0, "", -8765, " Dialog: Zadaný bod, změna neuložena !"},
        {"dialog, moved, a note", 1 | 4 | 128 | 32768 | (2u << 16), 0x16, 0.5, 0, "P", -8766,
         " Dialog: Zadaný bod, změněna jen poznámka!"},
        {"only the height", 1 | 128 | 32768, 0x16, 0, 250.5, "", 1, " - změna výšky 0.00->250.50"},
        {"another caller, moved", 1 | 128 | 32768, 0x16, 0.5, 0, "", 2, "zadaný bod, výpočet neuložen"},
    };
    for (const auto& c : cases) {
        TSeznam s(Path("k.XYZ2"));
        TKresba k;
        s.L->SetSezGds(&k);
        TDSezRec_2 b = s.B(5, 1000, 2000);
        b.atrN = 0x16; // attribute 1, method 6
        s.L->PutBod1(b, 0, "");
        b = s.B(5, 1000 + c.dx, 2000);
        b.atrN = c.atrN;
        b.Z = c.z;
        EXPECT_EQ(s.L->PutBod1(b, c.statK, c.note), c.result) << c.name;
        EXPECT_TRUE(s.Ma(c.line)) << c.name << ::testing::PrintToString(s.Prot);
        const TDSezRec_2 u = s.Ulozeny(5);
        EXPECT_DOUBLE_EQ(u.XY.X, 1000) << c.name << ": the position stays";
        // The high digit of atrN is the attribute and the low one the method, so 0x26 is attribute
        // 2 with method 6 kept. Only the answer -8764 lets the new value in, and only then does
        // the drawing receive an entry in Kody.
        EXPECT_EQ(u.atrN, c.result == -8764 ? c.atrN : 0x16) << c.name;
        EXPECT_EQ(k.Kody.size(), c.result == -8764 ? 1u : 0u) << c.name;
        s.L->SetSezGds(nullptr);
    }
}

TEST_F(SezUkladani, RefusalsChangeNothing) {
    TSeznam s(Path("r.XYZ2"));
    TDSezRec_2 b = s.B(5, 1000, 2000);
    s.L->PutBod1(b, 0, "");
    // Saved points may still be held in memory, so the file is compared only after a flush, here
    // and again after the refusals.
    s.L->FlushData();
    const std::string before = TTestDir::Read(Path("r.XYZ2"));
    TDSezRec_2 novy = s.B(6, 1010, 2000);
    EXPECT_EQ(s.L->PutBod1(novy, 8192, ""), -9999) << "bit 13, a missing number";
    TDSezRec_2 moved = s.B(5, 1001, 2000);
    EXPECT_EQ(s.L->PutBod1(moved, 8192, ""), -9999) << "bit 13 without a work drawing";
    EXPECT_EQ(s.L->PutBod1(moved, 262144, ""), -9999) << "bit 18 without a work drawing";
    EXPECT_EQ(s.L->PutBod1(moved, 1 | 16384, ""), -9999) << "the dialog unbound";
    // A refused save must not leave its number in the index either, which the comparison of file
    // bytes would not show.
    EXPECT_EQ(s.L->FindBodPresne(novy.CbN), -1);
    s.L->FlushData();
    EXPECT_EQ(TTestDir::Read(Path("r.XYZ2")), before);

    TKresba k;
    s.SIndexem(k);
    // With a drawing now bound, the earlier reason for refusing bit 13 is gone; what is left is
    // the undefined position point.
    moved.XYpol = UndefDPoint;
    EXPECT_EQ(s.L->PutBod1(moved, 8192, ""), -9999) << "bit 13 without a position change";
    s.L->SetSezGds(nullptr);
}

TEST_F(SezUkladani, TheCollisionDialogDecides) {
    TSeznam s(Path("c.XYZ2"));
    TDSezRec_2 b = s.B(5, 1000, 2000);
    s.L->PutBod1(b, 0, "stará");
    std::vector<std::string> notes;
    // The hook plays the user: it fills r with the record to store and answers 1002, which makes
    // PutBod1 save r as an average. The mean of 1000 and 1000.4 plus 0.0012 is 1000.2012, so a
    // list that skipped its own rounding would fail the check of 1000.2.
    SezObjHooks().Kolize = [&](TXyzObj0&, const TDSezRec_2& N, const TDSezRec_2& S, int32_t index,
                               const std::string& oldNote, const std::string& newNote, TDSezRec_2& r) {
        EXPECT_GT(index, 0);
        notes = {oldNote, newNote};
        r = N;
        r.XY = {(N.XY.X + S.XY.X) / 2 + 0.0012, N.XY.Y};
        return 1002;
    };
    b = s.B(5, 1000.4, 2000);
    EXPECT_EQ(s.L->PutBod1(b, 1 | 16384 | 32768, "nová"), 1);
    EXPECT_EQ(notes, (std::vector<std::string>{"stará", "nová"}));
    EXPECT_DOUBLE_EQ(s.Ulozeny(5).XY.X, 1000.2) << "the dialog's record rounded to centimetres";
    EXPECT_TRUE(s.Ma("uložen průměr"));
}

// The two points have different numbers, so only the distance can make them collide. With TestBliz
// 0.05, the point 0.01 away is turned down by rules 2 and 2048, and the one 0.2 away is saved as
// new.
TEST_F(SezUkladani, ANearPoint) {
    TSeznam s(Path("b.XYZ2"));
    TGDSourceS gds("Sez");
    s.SIndexem(gds);
    TDSezRec_2 b = s.B(5, 1000, 2000);
    ASSERT_EQ(s.L->PutBod1(b, 0, ""), 0);
    s.L->TestBliz = 0.05;
    TDSezRec_2 blizko = s.B(6, 1000.01, 2000);
    EXPECT_EQ(s.L->PutBod1(blizko, 2 | 2048, ""), 2);
    EXPECT_EQ(s.Prot, std::vector<std::string>{s.L->TiskCisBod(blizko.CbN) + "-" + s.L->TiskCisBod(b.CbN) +
                                               "  Blízký bod, neuložen"})
        << "written without the protocol bit";
    EXPECT_EQ(s.L->FindBodPresne(blizko.CbN), -1);
    TDSezRec_2 daleko = s.B(7, 1000.2, 2000);
    EXPECT_EQ(s.L->PutBod1(daleko, 2 | 2048, ""), 0);
    s.L->SetSezGds(nullptr);
}

// A near point whose collision the dialog settles by dropping the old point: the old point leaves the
// position index too, so that a search at its place no longer finds it.
TEST_F(SezUkladani, AnOldPointDroppedForANearOneLeavesThePositionIndex) {
    // All three answers of the dialog must drop the old point and save the new one, so each is run
    // against a fresh list.
    for (const int32_t volba : {21000, 21001, 21002}) {
        TSeznam s(Path("z" + std::to_string(volba) + ".XYZ2"));
        TGDSourceS gds("Sez");
        s.SIndexem(gds);
        const TDSezRec_2 stary = s.B(5, 1000, 2000);
        TDSezRec_2 b = stary;
        ASSERT_EQ(s.L->PutBod1(b, 0, ""), 0);
        s.L->TestBliz = 0.05;
        SezObjHooks().Kolize = [volba](TXyzObj0&, const TDSezRec_2& N, const TDSezRec_2&, int32_t,
                                       const std::string&, const std::string&, TDSezRec_2& r) {
            r = N;
            return volba;
        };
        TDSezRec_2 blizko = s.B(6, 1000.02, 2000);
        s.L->PutBod1(blizko, 2 | 16384, "");
        SezObjHooks().Kolize = nullptr;
        EXPECT_EQ(s.L->FindBodPresne(stary.CbN), -1) << volba;
        // The radius 0.005 is smaller than the 0.02 between the points, so the new point cannot be
        // mistaken for the old one. NejBlizsiBl answers with the number of points found, unlike
        // BlizkeBodyXYobr, which in these tests gives 0 for a find and -1 for none.
        EXPECT_EQ(s.L->NejBlizsiBl({1000, 2000}, 0.005), 0) << volba << ": no ghost of the old point";
        ASSERT_EQ(s.L->NejBlizsiBl({1000.02, 2000}, 0.005), 1) << volba;
        EXPECT_EQ(s.L->BlXyz->BlizkeObj[0].o.Data.cbN(), blizko.CbN) << volba;
        s.L->SetSezGds(nullptr);
    }
}

TEST_F(SezUkladani, AMovedPointIsReportedEverywhere) {
    TSeznam s(Path("m.XYZ2"));
    TKresba k;
    s.SIndexem(k);
    // The grid window also hears the kind's broadcasts; a form that is not the grid hears only those.
    std::vector<int64_t> grid, vsem;
    const platform::TReceiverId okno = platform::MessageBus().Register([&](platform::TMessage& m) {
        if (m.Msg == GDM_SEZCHANGE)
            grid.push_back(m.WParam);
    });
    const platform::TReceiverId jine = platform::MessageBus().Register([&](platform::TMessage& m) {
        if (m.Msg == GDM_SEZCHANGE)
            vsem.push_back(m.WParam);
    });
    SezObjHooks().GridReceiver = [okno](const TGDSource&) { return okno; };
    TDSezRec_2 b = s.B(5, 1000, 2000, 3);
    ASSERT_EQ(s.L->PutBod1(b, Vychozi, ""), 0);
    // One save sends two messages to the grid, one addressed to it and one broadcast, and a single
    // one to any other receiver. The parameter is 1 for a new point and 0 for a rewritten one.
    EXPECT_EQ(grid, (std::vector<int64_t>{1, 1}));
    EXPECT_EQ(vsem, std::vector<int64_t>{1});
    grid.clear();
    vsem.clear();
    k.Zmeny.clear();

    // The move of 0.30 passes because sxy, half of it, is 0.15 and stays under uxy 0.28. The
    // differences in the protocol are old minus new, hence dX=-0.30.
    TDSezRec_2 n = s.B(5, 1000.3, 2000, 3);
    EXPECT_EQ(s.L->PutBod1(n, Vychozi, ""), 1);
    const std::string cb = s.L->TiskCisBod(n.CbN);
    // Longer than 80 characters: broken before its last "-".
    EXPECT_TRUE(s.Ma(cb + "_obr dY=0.00 dX=-0.30 dS=0.30 sxy=0.15 uxy=0.28 [sxy<uxy splněno] \r\n  - uložen nový bod"))
        << ::testing::PrintToString(s.Prot);
    ASSERT_EQ(k.Zmeny.size(), 1u);
    EXPECT_EQ(k.Zmeny[0].StZmen, 3u);
    EXPECT_DOUBLE_EQ(k.Zmeny[0].BodS.XY.X, 1000);
    EXPECT_DOUBLE_EQ(k.Zmeny[0].BodN.XY.X, 1000.3);
    EXPECT_EQ(k.Zmeny[0].APid, s.L->FindBodPresne(n.CbN));
    EXPECT_EQ(grid, (std::vector<int64_t>{0, 0}));
    EXPECT_EQ(vsem, std::vector<int64_t>{0});
    EXPECT_EQ(s.L->BlizkeBodyXYobr({1000.3, 2000}, 0.01, false), 0);
    EXPECT_EQ(k.BlObj->BlizkeObj[0].o.Data.cbN(), n.CbN);
    EXPECT_EQ(s.L->BlizkeBodyXYobr({1000, 2000}, 0.01, false), -1);

    // A change of the point code alone is not reported; 4096 leaves the elements.
    k.Zmeny.clear();
    n.znb = 7;
    EXPECT_EQ(s.L->PutBod1(n, 0, ""), 1);
    EXPECT_EQ(k.Rec.StZmen, 1024u);
    // B builds the record without the code 7 set above, so this save changes the code back as well
    // as the position, and 1024 joins bits 1 and 2. With rule 4096 the change is still worked out
    // in Rec, but no entry reaches Zmeny.
    n = s.B(5, 1000.5, 2000, 3);
    EXPECT_EQ(s.L->PutBod1(n, 4096, ""), 1);
    EXPECT_TRUE(k.Zmeny.empty());
    EXPECT_EQ(k.Rec.StZmen, 1u | 2 | 1024);
    // Both receivers write into local vectors, so they must leave the bus before the test returns.
    platform::MessageBus().Unregister(okno);
    platform::MessageBus().Unregister(jine);
    s.L->SetSezGds(nullptr);
}

// Whatever saves a point, the kind's PutBod or PutBod1, the position index knows it at once: a new point
// is found where it lies, a moved one where it went, a renumbered one by its new number only.
TEST_F(SezUkladani, ThePositionIndexFollowsEverySave) {
    TSeznam s(Path("h.XYZ2"));
    TKresba k;
    s.SIndexem(k);
    std::vector<std::string> shown;
    SezUi().ShowMessageCentred = [&](const std::string& t) { shown.push_back(t); };
    // The numbers of the points found within 0.01 of P.
    auto at = [&](const TDPoint& p) {
        std::vector<TCisloBoduKM> found;
        // BlizkeObj is read only after a search that did not fail, and only up to nBlizObj.
        if (s.L->NejBlizsiBl(p, 0.01) >= 0)
            for (int32_t i = 0; i < s.L->BlXyz->nBlizObj; ++i)
                found.push_back(s.L->BlXyz->BlizkeObj[size_t(i)].o.Data.cbN());
        return found;
    };
    TDSezRec_2 a = s.B(1, 1000, 2000), b = s.B(2, 3000, 4000), c = s.B(3, 5000, 6000);
    EXPECT_EQ(s.L->PutBod(a), 0);
    EXPECT_EQ(s.L->PutBod1(b, 0, ""), 0);
    EXPECT_EQ(at({1000, 2000}), std::vector<TCisloBoduKM>{a.CbN});
    EXPECT_EQ(at({3000, 4000}), std::vector<TCisloBoduKM>{b.CbN});

    a.XY = {1500, 2500};
    EXPECT_EQ(s.L->PutBod(a), 1);
    b.XY = {3000.5, 4000};
    EXPECT_EQ(s.L->PutBod1(b, 0, ""), 1);
    EXPECT_TRUE(at({1000, 2000}).empty()) << "moved away";
    EXPECT_EQ(at({1500, 2500}), std::vector<TCisloBoduKM>{a.CbN});
    EXPECT_EQ(at({3000.5, 4000}), std::vector<TCisloBoduKM>{b.CbN});

    // Point c was never saved; it only lends its free number as the target of the renumbering.
    TCisloBoduKM from = a.CbN, to = c.CbN;
    EXPECT_EQ(s.L->ZmenaCislaBKM(from, to, {}), 0);
    EXPECT_EQ(at({1500, 2500}), std::vector<TCisloBoduKM>{c.CbN});
    EXPECT_TRUE(shown.empty()) << "the index took every point once";
    SezUi().ShowMessageCentred = nullptr;
    s.L->SetSezGds(nullptr);
}

// A fresh list shows only main numbers; a version saved beside its main number is a number of its own.
TEST_F(SezUkladani, AVersionNumberIsNotItsMainNumber) {
    {
        TSeznam s(Path("v.XYZ2"));
        TDSezRec_2 b = s.B(5, 1000, 2000);
        s.L->PutBod1(b, 0, "");
    }
    // Opening the file again switches the view to main numbers. The version saved below is found
    // by its exact number, but Count includes it only after SetJenIdx_0(false).
    TSeznam s(Path("v.XYZ2"), OpenRW);
    ASSERT_TRUE(s.L->GetJenIdx_0());
    TDSezRec_2 v = s.B(5, 1500, 2500, 3, 4);
    EXPECT_EQ(s.L->PutBod1(v, Vychozi, ""), 0);
    EXPECT_DOUBLE_EQ(s.Ulozeny(5).XY.X, 1000) << "the main point stays";
    EXPECT_DOUBLE_EQ(s.Ulozeny(5, 4).XY.X, 1500);
    v.XY.X = 1600;
    EXPECT_EQ(s.L->PutBod(v), 1) << "the kind rewrites the version itself";
    EXPECT_DOUBLE_EQ(s.Ulozeny(5).XY.X, 1000);
    EXPECT_DOUBLE_EQ(s.Ulozeny(5, 4).XY.X, 1600);
    EXPECT_EQ(s.L->Count(), 1);
    s.L->SetJenIdx_0(false);
    EXPECT_EQ(s.L->Count(), 2);
}

TEST_F(SezUkladani, Renumbering) {
    TSeznam s(Path("z.XYZ2"));
    TDSezRec_2 a = s.B(1, 1000, 2000), b = s.B(2, 1010, 2000);
    s.L->PutBod1(a, 0, "poznámka");
    s.L->PutBod1(b, 0, "");
    // A use count of 1 marks the point as used by the drawing, which is what later stops its
    // renumbering with -4.
    s.L->CbModifyNgrafKM(b.CbN, 1);
    s.L->FlushData();
    const std::string before = TTestDir::Read(Path("z.XYZ2"));
    TCisloBoduKM c1 = a.CbN, c2 = b.CbN, c3 = s.B(3, 0, 0).CbN, c9 = s.B(9, 0, 0).CbN;
    // Each call breaks one condition: same number -5, target taken -2, source missing -1, source
    // in use -4. None may touch the file.
    EXPECT_EQ(s.L->ZmenaCislaBKM(c1, c1, {}), -5);
    EXPECT_EQ(s.L->ZmenaCislaBKM(c1, c2, {}), -2);
    EXPECT_EQ(s.L->ZmenaCislaBKM(c9, c3, {}), -1);
    EXPECT_EQ(s.L->ZmenaCislaBKM(c2, c3, {}), -4);
    s.L->FlushData();
    EXPECT_EQ(TTestDir::Read(Path("z.XYZ2")), before);

    // The optional code record replaces the quality code during the renumbering, while the note
    // and coordinates move to the new number.
    EXPECT_EQ(s.L->ZmenaCislaBKM(c1, c3, TKK2Rec{5, 0}), 0);
    EXPECT_EQ(s.L->FindBodPresne(c1), -1);
    const TDSezRec_2 u = s.Ulozeny(3);
    EXPECT_EQ(s.L->XYZData()->ActBod->FPoznamka, "poznámka");
    EXPECT_EQ(u.KK.K_O, 5);
    EXPECT_DOUBLE_EQ(u.XY.X, 1000);
    EXPECT_TRUE(s.L->EnableCtrl());
}

TEST_F(SezUkladani, DeletingPoints) {
    TSeznam s(Path("x.XYZ2"));
    TKresba k;
    s.SIndexem(k);
    for (uint16_t p = 1; p <= 4; ++p) {
        TDSezRec_2 b = s.B(p, 1000 + p, 2000);
        if (p == 1)
            b.atrN = 6;
        s.L->PutBod1(b, 0, "");
    }
    s.L->CbModifyNgrafKM(s.B(2, 0, 0).CbN, 1);
    EXPECT_FALSE(s.L->DeleteVybrane()) << "nothing selected";
    // Rows 0 to 2 hold points 1 to 3. Two of them are protected, each for a different reason, so
    // one call must skip those and still delete point 3.
    for (int32_t i = 0; i < 3; ++i)
        s.L->SetSelectRow(i, true);
    // Switched off beforehand, so that the later check proves DeleteVybrane itself turns the
    // controls on again.
    s.L->SetEnableCtrl(false);
    EXPECT_TRUE(s.L->DeleteVybrane());
    EXPECT_GE(s.L->FindBodPresne(s.B(1, 0, 0).CbN), 0) << "method 6";
    EXPECT_GE(s.L->FindBodPresne(s.B(2, 0, 0).CbN), 0) << "used by the drawing";
    EXPECT_EQ(s.L->FindBodPresne(s.B(3, 0, 0).CbN), -1);
    EXPECT_GE(s.L->FindBodPresne(s.B(4, 0, 0).CbN), 0) << "not selected";
    EXPECT_EQ(s.L->SelCount(), 0);
    EXPECT_TRUE(s.L->EnableCtrl());
    EXPECT_EQ(s.L->BlizkeBodyXYobr({1003, 2000}, 0.01, false), -1) << "the index lost the point";

    ASSERT_TRUE(s.L->GetBod(s.B(4, 0, 0).CbN));
    TObjSelect o = s.L->SezToObjIdent();
    EXPECT_TRUE(s.L->GseDel1(o));
    EXPECT_EQ(s.L->FindBodPresne(s.B(4, 0, 0).CbN), -1);
    EXPECT_FALSE(s.L->GseDel1(o)) << "the index lacks it now";
    s.L->SetSezGds(nullptr);
}

// A kind whose deletion fails.
class TPadajiciSeznam : public TXyzObjXYZ_2 {
public:
    using TXyzObjXYZ_2::TXyzObjXYZ_2;
    // DeleteVybrane reaches this override through the virtual call, so the failure strikes in the
    // middle of its work.
    bool DelBod(const TCisloBoduK&) override { throw std::runtime_error("disk"); }
};

TEST_F(SezUkladani, AFailedDeletionClosesItsSteps) {
    std::string lok = "Praha";
    uint8_t orez = 1;
    TPadajiciSeznam l(Path("f.XYZ2"), fmCreate, lok, orez, 7, 0, {});
    for (uint16_t p = 1; p <= 2; ++p) {
        TDSezRec_2 b = Bod(6930, 12, p, 1000 + p, 2000);
        l.PutBod1(b, 0, "");
    }
    // The extent is emptied first, so the value 1001, the smaller X of the two points, can only
    // come from a recomputation after the exception.
    InitDRectEmpty(l.LimB);
    l.SelectAll();
    EXPECT_THROW(l.DeleteVybrane(), std::runtime_error);
    EXPECT_TRUE(l.EnableCtrl());
    EXPECT_FALSE(ProgressList().Aktivni);
    EXPECT_DOUBLE_EQ(l.LimB.X1, 1001) << "the extent recomputed";
}

TEST_F(SezUkladani, RewritingTheCurrentPoint) {
    for (const char* name : {"w.XYZ2", "w.XY15"}) {
        SCOPED_TRACE(name);
        TSeznam s(Path(name));
        TKresba k;
        s.SIndexem(k);
        TDSezRec_2 b = s.B(5, 1000, 2000);
        s.L->PutBod1(b, 0, "");
        // Same coordinates but another number: RewriteBod compares the number with the current
        // point and must refuse, however alike the rest is.
        TDSezRec_2 jiny = s.B(6, 1000, 2000);
        ASSERT_TRUE(s.L->GetBodPresne(b.CbN));
        EXPECT_FALSE(s.L->RewriteBod(jiny, nullptr)) << "not the current point";
        b = s.Ulozeny(5);
        b.XY.X = 1000.5;
        EXPECT_TRUE(s.L->RewriteBod(b, nullptr));
        EXPECT_DOUBLE_EQ(s.Ulozeny(5).XY.X, 1000.5);
        ASSERT_EQ(k.Posuny.size(), 1u);
        EXPECT_DOUBLE_EQ(k.Posuny[0].first.XY.X, 1000);
        EXPECT_EQ(s.L->BlizkeBodyXYobr({1000.5, 2000}, 0.01, false), 0);
        s.L->SetSezGds(nullptr);
    }
}

} // namespace
} // namespace tarvo::test
