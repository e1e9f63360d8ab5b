// The area window's fill modes in the drawing's view image: "S číslem" fills exactly the numbered areas,
// "Vše" every area, "Bez výplně" none.
#include "areas/Plochy1.h"

#include "areas/Plochy1_Zapis.h" // VyplnVybrane
#include "areas/Plosky.h"
#include "areas/UNyspBeh.h"
#include "cadastre/db/tests/KnTestDb.h" // KnPar
#include "cadastre/vfk/CtiVKF.h"         // VytvorIndexyVfk
#include "platform/Db.h"

#include "areas/tests/AreaDrawing.h"
#include "display/DgContext.h"          // Disp
#include "display/tests/DisplayFakes.h" // Pixels
#include "foundation/SIGLIB_Transf.h"
#include "platform/Bitmap.h"
#include "store/DWorkObj_Areal.h"
#include "store/DWorkObj_Repos.h"
#include "workdrawing/DWorkGds_Okna.h"
#include "workdrawing/tests/QydBuilder.h"
#include "workdrawing/tests/RenderFixture.h" // BindCashOutputs

#include <gtest/gtest.h>

#include <algorithm>

namespace tarvo::test {
namespace {

struct TFillWindow : TFakeAppWindow<TFPlochy1Port> {
    int32_t CbxVypln() const override { return Mode; }
    std::string CBoxLV() const override { return {}; }
    TFillBtnSel FillBtnSel() const override { return {0, 234}; }
    int32_t FTypPloch() const override { return 2; }
    void PlochyLpis(int32_t) override {}
    int32_t Mode = BezVyplne;
};

constexpr uint16_t FeaPlna = 2; // a fill feature

// Two squares of 10 m, the left one numbered.
class Plochy1Fill : public WorkGdsTest {
protected:
    void SetUp() override {
        WorkGdsTest::SetUp();
        BindCashOutputs();
        TFeatureRec plna = Feature(FeaPlna, Fea_Fill, "Plná");
        plna.KrAtr = 0x40;
        const TBuf b = DrawingOf({CatalogueRecordOf({Feature(1, Fea_Line, "Hranice", 1, 0x0001), plna}),
                                  BoundaryLine({{1000, 0}, {0, 0}, {0, 1000}, {1000, 1000}}),
                                  BoundaryLine({{1000, 0}, {2000, 0}, {2000, 1000}, {1000, 1000}}),
                                  BoundaryLine({{1000, 0}, {1000, 1000}})});
        G = Open(WriteBytes("p.QYD2", b), otEdit);
        ASSERT_TRUE(G && G->Repos());
        Views = std::make_unique<TTwoViews>(Broker);
        // Ten pixels a metre, the drawing's corner 50 pixels from the image's.
        const TDPoint c0 = World(0, 0), c1 = World(2000, 1000);
        Views->White.WorldToCan = {50 - 10 * std::min(c0.X, c1.X), 10, 0,
                                   50 - 10 * std::min(c0.Y, c1.Y), 0,  10};
        P = std::make_unique<TPlochy1>(*G->Repos());
        ASSERT_EQ(P->NastavTyp(0), 0);
        P->Plochuj(false);
        TArealObj& a = *P->WActPl();
        ASSERT_EQ(a.Count(), 2);
        for (int32_t i = 0; i < a.Count(); ++i) {
            const TDPoint def = a.DefPoint(*a.Rec(i));
            // The square at the origin gets a text number at its text point.
            if (a.Rec(i)->DefB.X < 1000) {
                a.AddCOList(*a.Rec(i), def).AddCiTx("ZAHR", 1, def);
                a.Rec(i)->DefTx = a.Rec(i)->DefB;
            }
        }
        auto w = std::make_unique<TFillWindow>();
        Window = w.get();
        Windows.Put(TWinClass::TFPlochy1, std::move(w));
    }
    void TearDown() override {
        P.reset();
        G.reset();
        Views.reset();
        UnbindCashOutputs();
        WorkGdsTest::TearDown();
    }
    TDPoint World(int32_t x, int32_t y) const { return G->Repos()->TrObj->LP_DP({x, y}); }
    // A stored point's pixel in the view image.
    TDPoint Pixel(int32_t x, int32_t y) const {
        const TDPoint w = World(x, y);
        const T2DTransf& t = Views->White.WorldToCan;
        return {t.A10 + t.A11 * w.X + t.A12 * w.Y, t.A20 + t.A21 * w.X + t.A22 * w.Y};
    }
    // The pixels of the colour (the window's fill colour 234 without one) in the view image about the
    // centres of the squares (the numbered one first).
    std::pair<int, int> Filled(int32_t mode, int32_t colour = 234) {
        Window->Mode = mode;
        platform::TBitmap bmp;
        bmp.SetSize(400, 300);
        TFakeView& v = Views->White;
        v.WCan = &bmp.Canvas();
        G->SetView(&v);
        G->SetDrawParam(0);
        bmp.FillRect({0, 0, 400, 300}, platform::clWhite);
        G->Prekresli(0);
        const std::vector<platform::TColor> px = Pixels(bmp);
        const platform::TColor fill = v.FVColTab[size_t(colour)];
        auto around = [&](int cx, int cy) {
            int n = 0;
            for (int y = cy - 30; y <= cy + 30; ++y)
                for (int x = cx - 30; x <= cx + 30; ++x)
                    n += x >= 0 && y >= 0 && x < 400 && y < 300 && px[size_t(y) * 400 + x] == fill;
            return n;
        };
        const TDPoint a = Pixel(500, 500), b = Pixel(1500, 500);
        return {around(int(a.X), int(a.Y)), around(int(b.X), int(b.Y))};
    }
    std::unique_ptr<TGdsPoly> G;
    std::unique_ptr<TTwoViews> Views;
    std::unique_ptr<TPlochy1> P;
    TFillWindow* Window = nullptr;
};

TEST_F(Plochy1Fill, TheFillModesReachTheViewImage) {
    const int whole = 61 * 61;
    const auto none = Filled(TFPlochy1Port::BezVyplne);
    EXPECT_EQ(none, std::make_pair(0, 0));
    const auto all = Filled(TFPlochy1Port::Vse);
    EXPECT_GT(all.first, whole / 2);
    EXPECT_GT(all.second, whole / 2);
    const auto numbered = Filled(TFPlochy1Port::SCislem);
    EXPECT_GT(numbered.first, whole / 2) << "the numbered square";
    EXPECT_EQ(numbered.second, 0) << "the square without a number";
    const auto without = Filled(TFPlochy1Port::BezCisla);
    EXPECT_EQ(without.first, 0);
    EXPECT_GT(without.second, whole / 2);
}

// "Vyplnit vybrané": the areas of the selected numbers, and those alone, are filled in the redraw by the fill
// elements it adds.
TEST_F(Plochy1Fill, FillingTheSelectedNumbersFillsTheirAreasInTheRedraw) {
    TAbstractRepos& r = *G->Repos();
    const int32_t vybrane = NumberAt(r, MakeNParCis(0, 693936, zdp_KN, 0, 0, 0, 12, 2), World(500, 500));
    NumberAt(r, MakeNParCis(0, 693936, zdp_KN, 0, 0, 0, 13, 2), World(1500, 500));
    ASSERT_TRUE(r.GotoObj_(r.wSt, vybrane) && r.wSt.ActObj->SetSelection(elSelect));
    r.wSt.ActObj->Post();
    P->Plochuj(false);
    constexpr int32_t barva = 77;
    Views->White.VFlag |= 0x0001; // the view shows fills
    EXPECT_EQ(Filled(TFPlochy1Port::BezVyplne, barva), std::make_pair(0, 0));
    ASSERT_EQ(VyplnVybrane(*P, {.Idf = FeaPlna, .ColO = 5, .ColF = barva, .Vzor = 0, .Obvod = false}), 1);
    const auto [vlevo, vpravo] = Filled(TFPlochy1Port::BezVyplne, barva);
    EXPECT_GT(vlevo, 61 * 61 / 2) << "the selected number's square";
    EXPECT_EQ(vpravo, 0) << "the other square";
}

// A row's highlight: the area loaded into the set drawn on the view's window in its own header, its
// neighbour untouched, and the program-wide fill style put back.
TEST_F(Plochy1Fill, TheHighlightDrawsTheLoadedAreaOnly) {
    TArealObj& a = *P->WActPl();
    const int32_t left = a.Rec(0)->DefB.X < 1000 ? 0 : 1;
    ASSERT_TRUE(a.NactiPlochu(left));
    platform::TBitmap bmp;
    bmp.SetSize(400, 300);
    bmp.FillRect({0, 0, 400, 300}, platform::clWhite);
    Views->White.Can = &bmp.Canvas();
    Views->Black.Can = nullptr;
    Disp().GdsDrawGlob.FillStyle = 5;
    G->ZvyrazniPlochu(a);
    EXPECT_EQ(Disp().GdsDrawGlob.FillStyle, 5);
    Disp().GdsDrawGlob.FillStyle = 0;
    const std::vector<platform::TColor> px = Pixels(bmp);
    const platform::TColor own = Views->White.FVColTab[a.wObj->DHdr().PenC];
    // Drawn pixels left and right of the shared edge (x of the drawing 1000), edge excluded.
    const int edge = int(Pixel(1000, 0).X);
    int links = 0, rechts = 0;
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 400; ++x)
            if (px[size_t(y) * 400 + x] != own)
                continue;
            else if (x < edge - 5)
                ++links;
            else if (x > edge + 5)
                ++rechts;
    EXPECT_GT(links, 100);
    EXPECT_EQ(rechts, 0);
}

// The database side's ownership sheet answers as the data module's title-deed lookup: no deed 0 (a null,
// zero or negative deed id), a deed 77, a deed id whose row is missing or has no sheet -1, and a parcel
// whose deed id two deeds repeat is read with each, in the deeds' order; only the drawing's territories are read, by a pass over the table
// while they hold most of it and through the import's key index when another territory holds most. Two
// records of one parcel, a part 0 and a part null (which the index puts first), come in the table's order
// on both plans. A deed id that twenty deeds repeat gives its parcel twenty times in the deeds' order; a text
// deed id has no deed (-1). Without a TEL table every sheet comes from the deed id alone.
TEST_F(Plochy1Fill, TheDatabaseSideReadsTheSheetsOfTheDrawingsTerritories) {
    for (const auto& [tel, others] :
         {std::pair{true, 0}, std::pair{true, 40}, std::pair{false, 0}, std::pair{false, 40}}) {
        SCOPED_TRACE(others);
        SCOPED_TRACE(tel);
        const std::string file = Path("work" + std::to_string(others) + (tel ? "t" : "") + ".sqlite");
        std::vector<int32_t> sheets; // of deed 8, in the order inserted, neither rising nor falling
        for (int32_t i = 0; i < 20; ++i)
            sheets.push_back(100 + (i * 7) % 20);
        {
            platform::TDbConnection db(file, platform::TDbConnection::TOpen::Create);
            db.Exec(KnPar);
            if (tel) {
                db.Exec("CREATE TABLE TEL (ID BIGINT, CISLO_TEL INTEGER)");
                db.Exec("INSERT INTO TEL VALUES (5, 77), (7, 82), (6, NULL), (7, 81)");
                for (const int32_t sheet : sheets)
                    db.Exec("INSERT INTO TEL VALUES (8, " + std::to_string(sheet) + ")");
            }
            db.Exec("INSERT INTO PAR (STAV_DAT, PRIZNAK_KONTEXTU, KATUZE_KOD, DRUH_CISLOVANI_PAR, "
                    "KMENOVE_CISLO_PAR, VYMERA_PARCELY, TEL_ID) VALUES (0, 2, 693936, 2, 3, 10, 9), "
                    "(0, 2, 693936, 2, 1, 10, NULL), (0, 2, 654205, 2, 4, 10, 5), (0, 2, 693936, 2, 2, 10, 5), "
                    "(1, 2, 693936, 2, 5, 10, 5), (0, 2, 693936, 2, 7, 10, 6), (0, 2, 693936, 2, 8, 10, 0), "
                    "(0, 2, 693936, 2, 9, 10, 7), (0, 2, 693936, 2, 10, 10, -3), (0, 2, 693936, 2, 12, 10, 8), "
                    "(0, 2, 693936, 2, 11, 10, 'x')");
            db.Exec("INSERT INTO PAR (STAV_DAT, PRIZNAK_KONTEXTU, KATUZE_KOD, DRUH_CISLOVANI_PAR, "
                    "KMENOVE_CISLO_PAR, DIL_PARCELY, DRUPOZ_KOD) VALUES (0, 2, 693936, 2, 6, 0, 2), "
                    "(0, 2, 693936, 2, 6, NULL, 7)");
            for (int32_t i = 0; i < others; ++i)
                db.Exec("INSERT INTO PAR (STAV_DAT, PRIZNAK_KONTEXTU, KATUZE_KOD, DRUH_CISLOVANI_PAR, "
                        "KMENOVE_CISLO_PAR, VYMERA_PARCELY) VALUES (0, 2, 654205, 2, " +
                        std::to_string(i + 10) + ", 10)");
            VytvorIndexyVfk(db, nullptr);
        }
        platform::TDbConnection db(file, platform::TDbConnection::TOpen::ReadOnly);
        TNyspaBeh beh(*G->Repos(), G->AKatuze_Kod());
        beh.KuList = {693936};
        platform::TDbStatement plan = db.Prepare("EXPLAIN QUERY PLAN " + NyspaDatabazeDotaz(db, beh.KuList).Sql);
        plan.BindInt64(1, 693936);
        std::string steps;
        while (plan.Step())
            steps += plan.ColumnText(3) + "\n";
        // Older SQLite words the steps "SCAN TABLE PAR" and "SEARCH TABLE PAR USING INDEX PAR_CIS".
        const auto has = [&](const char* step) { return steps.find(step) != std::string::npos; };
        EXPECT_EQ(has("SCAN PAR") || has("SCAN TABLE PAR"), others == 0) << steps;
        EXPECT_EQ(has("USING INDEX PAR_CIS") || has("USING COVERING INDEX PAR_CIS"), others != 0) << steps;
        beh.Databaze(db);
        struct TRead {
            int32_t ParCis, LVCIS;
        };
        std::vector<TRead> read = {{1, 0}, {2, tel ? 77 : -1}, {3, -1}, {6, 0}, {6, 0}, {7, -1}, {8, 0}};
        if (tel)
            read.insert(read.end(), {{9, 82}, {9, 81}});
        else
            read.push_back({9, -1});
        read.insert(read.end(), {{10, 0}, {11, -1}});
        if (tel)
            for (const int32_t sheet : sheets)
                read.push_back({12, sheet});
        else
            read.push_back({12, -1});
        ASSERT_EQ(beh.N.size(), read.size());
        for (size_t k = 0; k < read.size(); ++k) {
            EXPECT_EQ(int32_t(beh.N[k].ParCis), read[k].ParCis) << k;
            EXPECT_EQ(int32_t(beh.N[k].LVCIS), read[k].LVCIS) << k;
        }
        EXPECT_EQ(int32_t(beh.N[3].DRUHPOZ), 2);
        EXPECT_EQ(int32_t(beh.N[4].DRUHPOZ), 7);
    }
}

struct TPloskyFake : TFakeAppWindow<TPloskyWindow> {
    void SetPlosky(bool value) override { Calls.push_back(value); }
    std::vector<bool> Calls;
};

// The comparison window that is open hears that area building is busy and free again; an absent one
// (TFTestKN1 here) is skipped.
TEST_F(Plochy1Fill, TheOpenComparisonWindowIsToldAboutAreaBuilding) {
    auto w = std::make_unique<TPloskyFake>();
    TPloskyFake& comp = *w;
    Windows.Put(TWinClass::TFNyspaComp, std::move(w));
    OznamPlosky(false);
    OznamPlosky(true);
    EXPECT_EQ(comp.Calls, (std::vector<bool>{false, true}));
}

} // namespace
} // namespace tarvo::test
