// The breakline export for Atlas DMT over a drawing built in the test: the five classes as the fields
// give them, the check of heights and islands with the way through its faults, and the ".PSP" and ".PBD"
// files.
#include "export/drawing/LyxAtlas.h"

#include "display/DisplayMsg.h" // GDM_POINTAT
#include "platform/Messages.h"
#include "pointlists/tests/SezTestKit.h" // Bod
#include "workdrawing/tests/ExportFixture.h"

#include <any>

namespace tarvo::test {
namespace {

// The packed record's fields by value.
int64_t Ido(const TObjSelect& o) {
    return o.Data.IDO4;
}

class QydAtlDMTTest : public WorkGdsExportTest {
protected:
    void SetUp() override {
        WorkGdsExportTest::SetUp();
        OpenPlan({Feat(1, "Vn", 7), Feat(2, "VnBr", 7), Feat(3, "VnBo", 7), Feat(4, "VnBu", 7),
                  Feat(5, "VnOc", 7), Feat(6, "Strom", 7, Fea_Point), Feat(7, "Plot", 7)});
        Main = platform::MessageBus().Register([this](platform::TMessage& m) {
            if (m.Msg == GDM_POINTAT)
                Shown.push_back(std::any_cast<TObjSelect>(m.LParam));
        });
        platform::MessageBus().SetMainWindow(Main);
        A.SetGds(G.get());
    }
    void TearDown() override {
        platform::MessageBus().Unregister(Main);
        WorkGdsExportTest::TearDown();
    }
    // A line of the feature with a height per vertex (0: none), and the vertices' numbers when given.
    int32_t AddLineZ(const std::vector<TDPoint>& pts, uint16_t idf, const std::vector<double>& z,
                     const std::vector<TCisloBoduKM>& cisla = {}) {
        TElemObj el(&R(), Full(115));
        MakeLine(el, {});
        for (size_t i = 0; i < pts.size(); ++i) {
            TDSezRec_2 b;
            b.XY = pts[i];
            b.Z = z[i];
            b.XYpol = UndefDPoint;
            if (i < cisla.size())
                b.CbN = cisla[i];
            el.AddDPoint(b, 1);
        }
        el.SetIdfEl(idf);
        el.SetLvlEl(5);
        el.ComputeLimits();
        return R().AddObj(el);
    }
    std::string Lines(const std::string& file) { return Root.Read(Path(file)); }

    TQydAtlDMT A;
    platform::TReceiverId Main = 0;
    std::vector<TObjSelect> Shown;
};

TEST_F(QydAtlDMTTest, TheFieldsAreReadInClassOrderAndTheirFaultsTold) {
    struct Case {
        std::array<std::string, atPocet> texty;
        bool ok;
        std::string chyba;
    };
    const Case cases[] = {
        {{"", "", "", "", ""}, false, ""}, // no class in use: the first page stays
        {{"Vn;VnBr", "VnBr", "", "", ""}, false, "VnBr\rDuplicita typu linie !"},
        {{"Vn; Vn", "", "", "", ""}, false, "Vn\rDuplicita typu linie !"},
        {{"Vn", "", "Strom", "", ""}, false, "Strom\rNení to typ linie !"},
        {{"Vn", "Reka", "", "", ""}, false, "Reka\rNeznámý typ linie !"},
        {{" Vn ; VnBr;", "", "", "VnBu", ""}, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.texty[0] + "|" + c.texty[1] + "|" + c.texty[2] + "|" + c.texty[3]);
        A.Texty = c.texty;
        EXPECT_EQ(A.CtiTridy(), c.ok);
        EXPECT_EQ(A.Chyba, c.chyba);
    }
    TQydAtlDMT defaults;
    EXPECT_EQ(defaults.Texty, (std::array<std::string, atPocet>{"Vn", "VnBr", "VnBo", "VnBu", "VnOc"}));
    defaults.SetGds(G.get());
    EXPECT_EQ(defaults.JmenoPsp, Path("plan/GP.PSP"));
}

TEST_F(QydAtlDMTTest, ADrawingWithoutCatalogueOrNoneIsRefused) {
    const auto refusal = [](const TQydAtlDMT& a) {
        try {
            a.FormShow();
        } catch (const platform::Exception& e) {
            return std::string(e.what());
        }
        return std::string();
    };
    TQydAtlDMT none;
    EXPECT_EQ(refusal(none), "GDS=nil");
    EXPECT_EQ(refusal(A), "");
    R().JeFeat = false;
    EXPECT_EQ(refusal(A), "FEATURE=???");
    R().JeFeat = true;
}

// Another drawing (or none) starts again: the classes read and the check's results were of the one before.
TEST_F(QydAtlDMTTest, AnotherDrawingForgetsTheClassesAndTheCheck) {
    AddLineZ({{0, 0}, {10, 0}}, 1, {0, 0});
    A.Texty = {"Vn", "", "", "", ""};
    ASSERT_TRUE(A.CtiTridy());
    A.KontrolaLinii();
    ASSERT_EQ(A.PocetChyb(), 1);
    EXPECT_FALSE(A.SetGds(G.get())) << "the same drawing keeps all";
    EXPECT_EQ(A.PocetChyb(), 1);
    EXPECT_TRUE(A.SetGds(nullptr));
    EXPECT_TRUE(A.SetGds(G.get()));
    EXPECT_EQ(A.PocetChyb(), 0);
    EXPECT_EQ(A.Pocty, (std::array<int32_t, atPocet>{}));
    A.ExportAtlas(Path("plan/out.PSP"));
    EXPECT_EQ(Lines("plan/out.PSP"), "") << "no class in use until the fields are read again";
    EXPECT_EQ(A.CilPsp("dmt"), Path("plan/dmt.PSP"));
    EXPECT_EQ(A.CilPsp("/tmp/x.psp"), "/tmp/x.psp");
}

// The check counts the lines per class, lists the lines with vertices without heights and the islands that
// are not closed; the way through a list points the main window's map at each fault in turn.
TEST_F(QydAtlDMTTest, TheCheckListsItsFaultsAndTheNavigationPointsAtEach) {
    const int32_t full = AddLineZ({{0, 0}, {10, 0}}, 1, {100, 101});
    const int32_t half = AddLineZ({{0, 10}, {10, 10}, {20, 10}}, 2, {100, 0, 102});
    const int32_t bare = AddLineZ({{0, 20}, {10, 20}}, 2, {0, 0});
    const int32_t island = AddLineZ({{30, 0}, {40, 0}, {40, 10}, {30, 0}}, 4, {1, 1, 1, 1});
    const int32_t open = AddLineZ({{50, 0}, {60, 0}, {60, 10}, {50, 10}}, 4, {1, 1, 1, 1});
    AddLineZ({{70, 0}, {80, 0}}, 7, {0, 0}); // a feature of no class
    A.Texty = {"Vn", "VnBr", "", "VnBu", ""};
    ASSERT_TRUE(A.CtiTridy()) << A.Chyba;
    A.KontrolaLinii();
    EXPECT_EQ(A.Pocty, (std::array<int32_t, atPocet>{1, 2, 0, 2, 0}));
    auto elements = [](const std::vector<TObjSelect>& l) {
        std::vector<int64_t> v;
        for (const TObjSelect& o : l)
            v.push_back(Ido(o));
        return v;
    };
    EXPECT_EQ(elements(A.VysErr), (std::vector<int64_t>{half, bare}));
    EXPECT_EQ(elements(A.UzaErr), (std::vector<int64_t>{open}));
    EXPECT_EQ(int32_t(A.VysErr[0].Data.iPoz()), 1) << "one vertex without height";
    EXPECT_EQ(A.VysErr[1].Data.iPoz(), -1) << "none has one";
    for (const auto& l : {A.VysErr, A.UzaErr})
        for (const TObjSelect& o : l)
            EXPECT_TRUE(Ido(o) != full && Ido(o) != island)
                << "full heights and a closed island are no faults";

    // The height faults are shown first, the first of them pointed at.
    ASSERT_EQ(Shown.size(), 1u);
    EXPECT_EQ(Ido(Shown[0]), half);
    EXPECT_EQ(uint32_t(Shown[0].Source), G->GdsHandle());
    const TDPoint first = Shown[0].Data.P[0];
    EXPECT_EQ(first, (TDPoint{0, 10}));
    EXPECT_EQ(A.TextPozice(), " 1/2");
    TChybyNavigace n = A.Navigace();
    EXPECT_FALSE(n.Prvni || n.Predchozi);
    EXPECT_TRUE(n.Dalsi && n.Posledni && n.Cislo);
    EXPECT_EQ(n.Max, 2);
    A.Dalsi();
    EXPECT_EQ(Ido(Shown.back()), bare);
    EXPECT_EQ(A.TextPozice(), " 2/2");
    n = A.Navigace();
    EXPECT_TRUE(n.Prvni && n.Predchozi);
    EXPECT_FALSE(n.Dalsi || n.Posledni);
    A.Dalsi(); // past the last: nothing
    A.NaCislo(3);
    EXPECT_EQ(Shown.size(), 2u);
    A.Predchozi();
    EXPECT_EQ(Ido(Shown.back()), half);
    A.Posledni();
    EXPECT_EQ(Ido(Shown.back()), bare);
    A.NaCislo(1);
    EXPECT_EQ(Ido(Shown.back()), half);

    // One closure fault: every button that would leave it stays off.
    A.VyberDruhChyby(1);
    EXPECT_EQ(Ido(Shown.back()), open);
    n = A.Navigace();
    EXPECT_FALSE(n.Prvni || n.Predchozi || n.Dalsi || n.Posledni);
    EXPECT_TRUE(n.Cislo);
    EXPECT_EQ(A.TextPozice(), " 1/1");
}

TEST_F(QydAtlDMTTest, TheFilesHoldTheLinesByClassAndThePointsOfTheList) {
    const int32_t numbered = AddLineZ({{0, 0}, {10, 0}, {20, 0}}, 1, {1, 1, 1});
    Number(numbered, 0, 1230, 5, 1);
    Number(numbered, 2, 1230, 5, 3);                                   // the middle vertex has no number
    AddLineZ({{30, 0}, {40, 0}, {40, 10}, {30, 10}}, 4, {1, 1, 1, 1}); // an open island
    AddLineZ({{50, 0}, {60, 0}, {60, 10}, {50, 0}}, 4, {1, 1, 1, 1});  // a closed one
    AddLineZ({{70, 0}, {80, 0}}, 5, {1, 1});                           // U, open
    AddLineZ({{90, 0}, {95, 0}}, 2, {1, 1});                           // a line without numbers
    AddLineZ({{100, 0}}, 1, {1});                                      // a single vertex: left out
    for (uint16_t bo = 1; bo <= 2; ++bo) {
        TDSezRec_2 b = Bod(1230, 5, bo, 1000.5 + bo, 2000.25);
        b.Z = 300.4;
        R().XSezObj->PutBod(b);
    }
    R().XSezObj->DesMist = 2;
    A.Texty = {"Vn", "VnBr", "", "VnBu", "VnOc"};
    ASSERT_TRUE(A.CtiTridy());
    A.ExportAtlas(Path("plan/out.PSP"));
    EXPECT_EQ(Lines("plan/out.PSP"), ".p 1\r\n123000050001\r\n123000050003\r\n"
                                     ".l 1\r\n"
                                     ".o 1\r\n"
                                     ".r 1\r\n"
                                     ".l 1\r\n");
    EXPECT_EQ(Lines("plan/out.PBD"), "123000050001 2000.25 1001.50 300.40\r\n"
                                     "123000050002 2000.25 1002.50 300.40\r\n");
    // No printer of the lists gives a number with a leading space (they pad with zeros): the rule is shown
    // on its own.
    EXPECT_EQ(AtlasCislo(" 12"), "012");
    EXPECT_EQ(AtlasCislo("12"), "12");
    EXPECT_EQ(AtlasCislo(""), "");
}

// In a drawing of 15-digit numbers a vertex's number in ".PSP" is the list's print of it, as in ".PBD".
TEST_F(QydAtlDMTTest, FifteenDigitNumbersAreWrittenAsTheListPrintsThem) {
    G.reset();
    G = Open(Path("plan/M.QY15"), otNew, Catalogue({Feat(1, "Vn", 7)}, "cat15.bin"), ss_qy15);
    A.SetGds(G.get());
    TCisloBoduM m;
    m.Kat = 693936;
    m.SetZpmz(123);
    m.vcb = 5;
    const TCisloBoduKM cb = TCisloBoduKM::Of(m);
    AddLineZ({{0, 0}, {10, 0}}, 1, {1, 1}, {cb});
    TDSezRec_2 b = Bod(0, 0, 0, 1000, 2000);
    b.CbN = cb;
    ASSERT_GE(R().XSezObj->PutBod(b), 0);
    A.Texty = {"Vn", "", "", "", ""};
    ASSERT_TRUE(A.CtiTridy());
    A.ExportAtlas(Path("plan/m.PSP"));
    const std::string pbd = Lines("plan/m.PBD");
    ASSERT_FALSE(pbd.empty());
    const std::string cislo = pbd.substr(0, pbd.find(' '));
    EXPECT_EQ(cislo, "693936001230005");
    EXPECT_EQ(Lines("plan/m.PSP"), ".p 1\r\n" + cislo + "\r\n");
}

} // namespace
} // namespace tarvo::test
