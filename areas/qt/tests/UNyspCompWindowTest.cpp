// The database comparison window over a drawing of two squares and its dBASE parcel table: the table, the
// labels (sums over all parcels), the DIKAT files' bytes and the colouring of the areas.
#include "areas/qt/UNyspComp.h"

#include "areas/UNyspBeh.h"
#include "areas/tests/AreaDrawing.h"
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
#include "workdrawing/tests/QydBuilder.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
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
        NumberAt(r, MakeNParCis(0, 693936, zdp_KN, 0, 0, 0, 12, 2), r.TrObj->LP_DP({50, 50}));
        NumberAt(r, MakeNParCis(0, 693936, zdp_KN, 0, 0, 0, 13, 2), r.TrObj->LP_DP({150, 50}));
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
    void TearDown() override {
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

} // namespace
} // namespace tarvo::test
