// "Plochy do SHP" of a crossing's pieces from the window over a drawing whose link numbers its parts.
#include "areas/qt/Plochy1.h"

#include "areas/Plochy1.h"
#include "areas/tests/AreaDrawing.h"
#include "display/DgData_DbList.h"
#include "display/DgData_Dgx.h" // DbtMultiTable
#include "foundation/qt/tests/QtTestApp.h"
#include "platform/Dbf.h"
#include "shell/ShellDialogs.h"
#include "shell/tests/ScriptedDialogs.h"
#include "store/DWorkObj_Atr.h" // atDbfLink, TDgnLinkR
#include "workdrawing/DWorkGds.h"
#include "workdrawing/DWorkGds_EsriWriter.h"
#include "workdrawing/DWorkGds_Ports.h"
#include "workdrawing/tests/QydBuilder.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QPushButton>

namespace tarvo::test {
namespace {

// The piece table of an overlay's drawing as its MULTITABLE link answers: the row of ENTITY 1 and MSLINK
// 7, its part number once the link numbered the parts.
class TFakeDilky : public TGdsDbLink, public TLinkedTable {
public:
    explicit TFakeDilky(TGDSource* owner) : TGdsDbLink(owner, 5, DbtMultiTable) {}
    void OcislujDilky(int32_t typ) override { Cislovano = typ; }
    std::string TableFile() override { return {}; }
    void Close() override {}
    void Open() override {}
    bool Locate(int32_t entity, int32_t mslink) override { return Current = entity == 1 && mslink == 7; }
    int32_t FieldCount() override { return 0; }
    bool FieldValue(int32_t, platform::TFieldValue&) override { return false; }
    platform::TFieldValue FieldByName(std::string_view name) override {
        if (!Current)
            return {};
        if (name == "PARCIS")
            return 12;
        if (name == "POMIND0" && Cislovano == 1)
            return 10002;
        return {};
    }
    int32_t Cislovano = 0;
    bool Current = false;
};

// A link of the same kind that has no table.
class TLinkBezTabulky : public TGdsDbLink {
public:
    explicit TLinkBezTabulky(TGDSource* owner) : TGdsDbLink(owner, 5, DbtMultiTable) {}
};

class Plochy1ShpWindow : public WorkGdsTest {
protected:
    void SetUp() override {
        WorkGdsTest::SetUp();
        const TBuf drawing = DrawingOf(
            {CatalogueRecordOf({Feature(1, Fea_Line, "x_1", 1, 0x0001), Feature(2, Fea_Text, "Výměra")}),
             BoundaryLine({{100, 0}, {0, 0}, {0, 100}, {100, 100}}),
             BoundaryLine({{100, 0}, {200, 0}, {200, 100}, {100, 100}}),
             BoundaryLine({{100, 0}, {100, 100}})});
        G = Open(WriteBytes("kriz.QYD2", drawing), otEdit, {}, ss_qyd2);
        ASSERT_TRUE(G && G->Repos());
        TAbstractRepos& r = *G->Repos();
        TElemObj t(&r, Full(17));
        t.LoadFromPel(TextRecordABC());
        t.SetElTxt("12.5");
        t.SetXYD(r.TrObj->LP_DP({50, 50}));
        t.SetIdfEl(2);
        t.AddElAtrRec(atDbfLink, TDgnLinkR{1, 7});
        r.AddObj(t);
        r.Hdr0.TypCentr = cen_None;
        WorkGdsPorts().NewEsriObj = NewEsriWriter;
        SetShellDialogs(&ShellDlg);
        W = std::make_unique<TFPlochy1>();
        W->SetGDS(G.get());
        W->Message = [this](const std::string& m) { Messages.push_back(m); };
        W->show();
        W->CbxTypHr->setCurrentIndex(13);
        emit W->CbxTypHr->activated(13);
        W->Button2->click();
    }
    void TearDown() override {
        W.reset();
        SetShellDialogs(nullptr);
        G.reset();
        WorkGdsTest::TearDown();
    }
    // "Plochy  s číslem" of "Plochy do SHP" into the file.
    void Exportuj(const std::string& file) {
        ShellDlg.SaveNames = {file};
        W->mnShpCislo->trigger();
        W->mnExport->click();
    }
    std::unique_ptr<TGdsPoly> G;
    std::unique_ptr<TFPlochy1> W;
    TScriptedDialogs ShellDlg;
    std::vector<std::string> Messages;
};

// The link numbers its parts first; each piece takes the columns of its label's row, the part number as
// DILEK.
TEST_F(Plochy1ShpWindow, ThePiecesTakeTheRowsOfTheNumberedParts) {
    auto link = std::make_shared<TFakeDilky>(G.get());
    G->SetDbLink(link);
    ASSERT_EQ(G->DbLink(), link.get());
    Exportuj(Path("kriz_pl.shp"));
    EXPECT_TRUE(Messages.empty()) << Messages.front();
    EXPECT_EQ(link->Cislovano, 1) << "the parts numbered";
    const platform::TDbfTable t(Path("kriz_pl.dbf"));
    ASSERT_EQ(t.RecordCount(), 1u) << "the labelled piece";
    ASSERT_GE(t.FieldIndex("DILEK"), 0) << "structure 5";
    EXPECT_EQ(t.AsInteger(0, t.FieldIndex("PARCIS")), 12);
    EXPECT_DOUBLE_EQ(t.AsFloat(0, t.FieldIndex("DILEK")), 1.0002);
}

// A link of numbered parts without a table is told, and no file is written in another structure.
TEST_F(Plochy1ShpWindow, ALinkOfPartsWithoutATableWritesNothing) {
    G->SetDbLink(std::make_shared<TLinkBezTabulky>(G.get()));
    Exportuj(Path("bez_pl.shp"));
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_EQ(Messages[0], "Tabulku dílků výkresu nelze číst: plochy nebyly zapsány");
    EXPECT_FALSE(std::filesystem::exists(Path("bez_pl.dbf")));
}

} // namespace
} // namespace tarvo::test
