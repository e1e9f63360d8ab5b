// The database comparison window over a drawing of two squares and its dBASE parcel table: the table, the
// labels (sums over all parcels), the DIKAT files' bytes and the colouring of the areas.
#include "areas/qt/UNyspComp.h"

#include "areas/UNyspBeh.h"
#include "areas/tests/AreaDrawing.h"
#include "display/DGBroker.h"        // TEventRec
#include "display/DGBroker_Blizke.h" // TBlizkeGds
#include "display/DgContext.h"       // Disp
#include "foundation/DSysUtil_Parcels.h" // MakeNParCis
#include "foundation/DSysUtil_Text.h"    // TAnsiCodePageCodec
#include "foundation/SIGLIB_CodePage.h"  // Utf8ToAnsi
#include "foundation/qt/tests/QtTestApp.h"
#include "platform/AnsiCodec.h"
#include "platform/Dbf.h"
#include "platform/Files.h"
#include "platform/Path.h"
#include "store/DWorkObj_Areal.h"
#include "store/DWorkObj_Plochy.h"
#include "workdrawing/DWorkGds_Msg.h" // GDM_VIEWEVENT
#include "workdrawing/tests/QydBuilder.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>

namespace tarvo::test {
namespace {

class NyspaWindow : public WorkGdsTest {
protected:
    void SetUp() override {
        WorkGdsTest::SetUp();
        platform::SetAnsiCodec(&Cp1250);
        G = Open(WriteBytes("p.QYD2", TwoSquaresDrawing()), otEdit);
        ASSERT_TRUE(G && G->Repos());
        TAbstractRepos& r = *G->Repos();
        // 12 on the left square (1 m²), 13 on the right; the table has 12 with 3 m² and 14.
        El12 = NumberAt(r, MakeNParCis(0, 693936, zdp_KN, 0, 0, 0, 12, 2), r.TrObj->LP_DP({50, 50}));
        El13 = NumberAt(r, MakeNParCis(0, 693936, zdp_KN, 0, 0, 0, 13, 2), r.TrObj->LP_DP({150, 50}));
        Folder = platform::ExtractFileDir(G->SourceName());
        ZapisTabulku({"12", "14"});
        r.DbParc1R.jmdb = Folder;
        r.DbParc1R.jmtb = "nyspa007.dbf";
        W = std::make_unique<TFNyspaComp>();
        W->Message = [this](const std::string& m) { Messages.push_back(m); };
    }
    // The dBASE parcel table: the given parcel numbers, each with 3 m².
    void ZapisTabulku(std::initializer_list<const char*> cisla) {
        platform::TDbfWriter w({{"KATUZE", 'N', 6, 0},
                                {"PARSKUP", 'N', 2, 0},
                                {"PARCIS", 'N', 5, 0},
                                {"PARPOD", 'N', 3, 0},
                                {"VYMERA", 'N', 9, 0},
                                {"KVALITA", 'N', 1, 0}},
                               0xC8);
        for (const char* cis : cisla) {
            w.Append();
            w.SetString(0, "693936");
            w.SetString(1, "2");
            w.SetString(2, cis);
            w.SetString(4, "3");
            w.SetString(5, "1");
        }
        w.SaveToFile(Folder + "/nyspa007.dbf");
    }
    int RadekParcely(int32_t parCis) const {
        const platform::TDataSet& t = W->Tabulka();
        for (int32_t row = 0; row < t.RecordCount(); ++row)
            if (t.Value(row, t.FieldByName("ParCis")) == platform::TFieldValue(parCis))
                return row;
        return -1;
    }
    // The nearby-object finder's nearest object: element n of the source; none for n 0.
    static void Nearest(uint32_t source, int32_t n) {
        if (!Disp().BlizkeGlob)
            Disp().BlizkeGlob = std::make_unique<TBlizkeGds>();
        Disp().BlizkeGlob->Clear();
        if (n == 0)
            return;
        TBlizObj b;
        b.o.Source = source;
        b.o.Data.IDO4 = n;
        Disp().BlizkeGlob->AddBlizObj(b, THledRec{});
    }
    void TearDown() override {
        if (Disp().BlizkeGlob)
            Disp().BlizkeGlob->Clear();
        W.reset();
        G.reset();
        platform::SetAnsiCodec(nullptr);
        WorkGdsTest::TearDown();
    }
    TAnsiCodePageCodec Cp1250;
    std::unique_ptr<TGdsPoly> G;
    std::unique_ptr<TFNyspaComp> W;
    std::string Folder;
    std::vector<std::string> Messages;
    int32_t El12 = 0, El13 = 0;
};

TEST_F(NyspaWindow, TheComparisonShowsItsTableLabelsAndDikatFiles) {
    W->Testuj(G.get(), 2);
    ASSERT_TRUE(Messages.empty()) << Messages.front();
    EXPECT_EQ(W->windowTitle(), QString::fromUtf8("Porovnání s databází"));
    ASSERT_EQ(W->Grid->rowCount(), 3) << "12 on both sides, 13 in the drawing, 14 in the table";
    EXPECT_EQ(W->LblN->text(), QString::fromUtf8("N: není v G:1     6 m2"));
    EXPECT_EQ(W->LblG->text(), QString::fromUtf8("G: není v N:1     2 m2 (2.00)"));
    EXPECT_EQ(W->Lb2Radky->count(), int(W->Beh()->Merged.size()));
    EXPECT_TRUE(W->TBDikat->isEnabled());

    W->TBDikatClick();
    const TNyspaDikat d = NyspaDikat(W->Beh()->Merged, "p.QYD2");
    const auto bytes = [](const std::vector<std::string>& lines) {
        std::string b;
        for (const std::string& l : lines)
            b += Utf8ToAnsi(l) + "\r\n";
        return b;
    };
    const int32_t ku = G->Repos()->Hdr0.hdrM.En_KU;
    EXPECT_EQ(platform::ReadWholeFile(Folder + "/" + NyspaDikatName("nyspa", ku, "vym")), bytes(d.Vym));
    EXPECT_EQ(platform::ReadWholeFile(Folder + "/" + NyspaDikatName("nyspa", ku, "tma")), bytes(d.Tma));
    EXPECT_EQ(platform::ReadWholeFile(Folder + "/" + NyspaDikatName("chyby", ku, "txt")), bytes(d.Chyby));
    EXPECT_NE(d.Vym.back().find("12"), std::string::npos);

    // Every non-zero rounded deviation coloured: 12 (3 - 1 = +2 m²) in the positive colour.
    W->ErrFil0 = TNyspaErrFill{0, 0, 0x808080, 0x00FFFF};
    W->Obarvi();
    EXPECT_TRUE(W->CBxZobraz->isEnabled());
    W->CBxZobraz->setChecked(true);
    EXPECT_TRUE(W->FVyplnuj());
    TArealObj* a = W->FPloVypln();
    ASSERT_TRUE(a);
    int32_t shown = 0;
    for (int32_t i = 0; i < a->Count(); ++i)
        if (uint16_t(a->Rec(i)->dh.BruS) == 0) {
            ++shown;
            EXPECT_EQ(uint32_t(a->Rec(i)->FillColor), 0x00FFFFu);
        }
    EXPECT_EQ(shown, 1);
    // 13 is in the drawing only: no deviation, never coloured.
    for (const TNyspaRec_& g : W->Beh()->G)
        if (g.ParCis == 13) {
            ASSERT_GE(int32_t(g.VyplnInd), 0);
            EXPECT_EQ(uint16_t(a->Rec(g.VyplnInd)->dh.BruS), 1);
            EXPECT_EQ(double(a->Rec(g.VyplnInd)->P_GP), 0.0);
        }
}

TEST_F(NyspaWindow, RefreshKeepsTheCurrentParcelWhenRowsMove) {
    W->Testuj(G.get(), 2);
    ASSERT_TRUE(Messages.empty()) << Messages.front();
    const int pred = RadekParcely(13);
    ASSERT_GE(pred, 0);
    W->Grid->setCurrentCell(pred, 0);
    ZapisTabulku({"10", "12", "14"}); // a parcel ahead of 13 moves its row down
    W->TbRestartClick();
    ASSERT_TRUE(Messages.empty()) << Messages.front();
    ASSERT_EQ(W->Grid->rowCount(), 4);
    const int po = RadekParcely(13);
    ASSERT_NE(po, pred);
    EXPECT_EQ(W->Grid->currentRow(), po);
}

// A click in the map moves the grid to the parcel of the centroid picked, only on the grid page with
// "Nájezd z grafiky" checked and only for a centroid of this drawing.
TEST_F(NyspaWindow, AMapPickOfACentroidMovesTheGridToItsParcel) {
    W->Testuj(G.get(), 2);
    ASSERT_TRUE(Messages.empty()) << Messages.front();
    W->Show();
    const int r12 = RadekParcely(12), r13 = RadekParcely(13);
    ASSERT_GE(r12, 0);
    ASSERT_GE(r13, 0);
    TAbstractRepos& r = *G->Repos();
    int32_t line = 0;
    for (int32_t n = 1; n <= r.Count() && line == 0; ++n)
        if (r.GotoObj_(r.i_St, n) && r.i_St.ActObj->TypEl() == 115)
            line = n;
    ASSERT_GT(line, 0);
    const uint32_t own = G->GdsHandle();
    const struct {
        const char* what;
        uint32_t source;
        int32_t element; // 0: nothing near
        int page;
        bool najezd;
        int row;
    } cases[] = {
        {"a centroid of the drawing", own, El13, 1, true, r13},
        {"not checked", own, El13, 1, false, r12},
        {"the list page shown", own, El13, 0, true, r12},
        {"a boundary line", own, line, 1, true, r12},
        {"another drawing's element", own + 1, El13, 1, true, r12},
        {"nothing near", own, 0, 1, true, r12},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        W->Pages->setCurrentIndex(c.page);
        W->CbxNajed->setChecked(c.najezd);
        W->Grid->setCurrentCell(r12, 0);
        Nearest(c.source, c.element);
        TEventRec e;
        e.ev = GDM_MOUSEDOWN;
        e.evButton = platform::mbLeft;
        platform::MessageBus().SendToAllForms(GDM_VIEWEVENT, 0, &e);
        EXPECT_EQ(W->Grid->currentRow(), c.row);
    }
}

} // namespace
} // namespace tarvo::test
