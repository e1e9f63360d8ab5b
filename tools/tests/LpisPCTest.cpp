/*
 * Checks the parcel-number tool in two layers: the rules and the row list on a bare TLpisPC, and
 * the window TFLpisPC on a drawing opened by the fixture. The window tests call StartLpis first,
 * because LinkDb and Start245 both work on the drawing it leaves in Q. Clicks then go to the
 * window returned by Target: one starts a text, the next stores it and moves the field on to the
 * following number.
 */
#include "ToolFixture.h"

#include "cadastre/db/tests/KnTestDb.h" // ExportVseDb, TBuiltDb
#include "store/DWorkObj_CentrIdx.h"
#include "tools/LpisPC.h"
#include "workdrawing/DWorkGds_Msg.h" // GDM_CMD_LYXEDIT
#include "workdrawing/tests/SqliteLink.h"

#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QToolButton>

namespace tarvo::test {
namespace {

TEST(LpisRules, KeyFilter) {
    struct TCase {
        const char* text;
        int32_t caret;
        char key;
        bool allowed;
    };
    // Digits are counted on the caret's side of the slash, at most five before it and three after.
    // So 12/345 refuses a 6 at caret 6 but takes a 1 at caret 2, where the root has two digits. A
    // slash is refused at the start and after an earlier one.
    const TCase cases[] = {
        {"", 0, '/', false},       {"12", 0, '/', false},     {"12/3", 4, '/', false}, {"12", 2, '/', true},
        {"12345", 5, '6', false},  {"12345", 5, '\b', false}, {"12345", 5, '/', true}, {"12345", 3, '\b', false},
        {"12/345", 6, '6', false}, {"12/345", 2, '1', true},  {"12/34", 5, '5', true}, {"12", 2, 'a', false},
        {"1234", 4, '5', true},    {"12/345", 6, '\b', false},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(TLpisPC::KeyAllowed(c.text, c.caret, c.key), c.allowed) << c.text << " @" << c.caret << " " << c.key;
}

// The part ends at 999, so 12/999 carries into the root and gives 13. A slash with nothing after
// it counts as no part. The root may grow past the five digits that KeyAllowed accepts.
TEST(LpisRules, NextNumber) {
    const std::pair<const char*, const char*> cases[] = {
        {"12/998", "12/999"}, {"12/999", "13"}, {"7", "8"}, {"7/", "8"}, {"99999", "100000"}};
    for (const auto& [stored, next] : cases)
        EXPECT_EQ(TLpisPC::Dalsi(stored), next) << stored;
}

TEST(LpisRules, OwnershipSheetFilterOverAnEmptyListStaysEmpty) {
    TLpisPC l;
    l.SetFiltrLV(true);
    EXPECT_EQ(l.FiltrText(), "LVCIS=-123548");
    EXPECT_EQ(l.Volnych(), 0);
    l.SetFiltrLV(false);
    EXPECT_EQ(l.FiltrText(), "ind=-1");

    // A row starts with group, root and part and ends with ind, -1 while the number is unused, and
    // the sheet. The third row, 6/1, has ind 3, so the unfiltered list leaves it out and the
    // search back from 6/5 ends at row 1 (6/0). Nothing precedes 4, hence -1.
    l.Rows = {{1, 5, 0, 1, 10, 2, "", -1, 7}, {1, 6, 0, 1, 10, 2, "", -1, 8}, {1, 6, 1, 1, 10, 2, "", 3, 7}};
    l.Cur = 1;
    l.SetFiltrLV(true);
    EXPECT_EQ(l.FiltrText(), "LVCIS=8");
    EXPECT_EQ(l.ShownRows(), (std::vector<int32_t>{1}));
    l.SetFiltrLV(false);
    EXPECT_EQ(l.Cur, 1) << "the row current before";
    EXPECT_EQ(l.ShownRows(), (std::vector<int32_t>{0, 1}));
    EXPECT_EQ(l.NearestBefore(1, 6, 5), 1);
    EXPECT_EQ(l.NearestBefore(1, 4, 0), -1);
}

// The drawing's cadastral database as the link of kind 2 gives it.
struct TVfkLink : TSqliteLink {
    explicit TVfkLink(const std::string& file)
        : TSqliteLink(file, platform::TDbConnection::TOpen::ReadOnly) {}
};

class LpisPCTest : public ToolTest {
protected:
    // Entry 0 of FID and entry 0 of SK belong together: text feature 4 carries numbers of group 2.
    // The index has to be created before its settings can be filled in.
    TGdsPoly& StartLpis() {
        TGdsPoly& g = Start(true, {Feature(1, Fea_Line, "Osa"), Feature(4, Fea_Text, "LPIS")});
        TAbstractRepos& r = *g.Repos();
        r.CreateCentrIdx();
        r.CentrId->LpisPC.nFid = 1;
        r.CentrId->LpisPC.FID[0] = 4;
        r.CentrId->LpisPC.SK[0] = 2;
        return g;
    }
    void LinkDb(const std::string& file) {
        Link = std::make_unique<TVfkLink>(file);
        TAbstractRepos& r = *Q->Repos();
        r.AdoLnk = Link.get();
        r.FKnDbTyp = 3;
        r.Hdr0.KATUZE_KOD = 693936;
    }
    // The drawing holds a bare pointer to the connection that Link owns. So the pointer is cleared
    // first, the base class cleans up next, and the connection is destroyed last.
    void TearDown() override {
        if (Q && Q->Repos())
            Q->Repos()->AdoLnk = nullptr;
        ToolTest::TearDown();
        Link.reset();
    }
    TFLpisPC* W() const { return dynamic_cast<TFLpisPC*>(Q->FLpisPCN.get()); }
    // Command 245 as the main window starts it on the drawing under edit.
    void Start245() {
        platform::MessageBus().Send(Main->Receiver(), GDM_CMD_LYXEDIT, 245);
        Drain();
    }
    TCmdEventWindow* Target() const override { return W(); }
    std::unique_ptr<TVfkLink> Link;
};

TEST_F(LpisPCTest, PlacesNumberTextsAndProposesTheNext) {
    StartLpis();
    Start245();
    ASSERT_NE(W(), nullptr);
    EXPECT_TRUE(W()->isVisible());
    W()->SetEdText("12/998");
    Direct(GDM_MOUSEMOVE, {5, 5});
    EXPECT_EQ(MainPom().MujHint(), " Vložte parcelní číslo");
    Direct(GDM_MOUSEDOWN, {5, 5});
    ASSERT_NE(Q->Repos()->EdObj, nullptr);
    EXPECT_EQ(MainPom().aC.Stat, 1);
    EXPECT_EQ(Kr(), TKrStat{kr_LzeStorno}.Bits());
    Direct(GDM_MOUSEMOVE, {6, 6});
    EXPECT_EQ(MainPom().MujHint(), "Potvrďte polohu parcelního čísla");
    Direct(GDM_MOUSEDOWN, {6, 6});
    EXPECT_EQ(MainPom().aC.Stat, 0);
    EXPECT_EQ(W()->edText(), "12/999");
    std::vector<std::string> texts;
    ForStored(ElemTypes({17}), [&](const TElemObj& el) { texts.push_back(el.ElTxt()); });
    EXPECT_EQ(texts, (std::vector<std::string>{"12/998"}));
}

TEST_F(LpisPCTest, AreaButtonCancelsTheTextAndEndsThroughTheBroker) {
    StartLpis();
    Start245();
    W()->SetEdText("7");
    Direct(GDM_MOUSEDOWN, {5, 5});
    ASSERT_NE(Q->Repos()->EdObj, nullptr);
    W()->BtnArea->setChecked(true);
    EXPECT_EQ(Q->Repos()->EdObj, nullptr) << "the text in progress is cancelled";
    EXPECT_EQ(W()->JedePlocha, 1);
    Direct(GDM_MOUSEMOVE, {5, 5});
    EXPECT_EQ(MainPom().MujHint(), " Klikněte uvnitř plochy nebo Storno");
    W()->BtnArea->setChecked(false);
    Drain();
    EXPECT_EQ(W()->JedePlocha, 0) << "ended by the fed finish";
    EXPECT_FALSE(W()->BtnArea->isChecked());
}

TEST_F(LpisPCTest, NumberListOfTheCadastralExport) {
    if (ExportVseDb().empty())
        GTEST_SKIP() << "no outside test data";
    StartLpis();
    // Linked before the command, as the rows are expected as soon as it has run.
    LinkDb(ExportVseDb());
    Start245();
    TFLpisPC& w = *W();
    // 618 distinct (DRUH_CISLOVANI_PAR, KMENOVE_CISLO_PAR, PODDELENI_CISLA_PAR) in the file's PAR block, as
    // a Python script counts them.
    EXPECT_EQ(w.Lpis.Rows.size(), 618u);
    EXPECT_EQ(w.windowTitle().toStdString(), "Parcelní čísla  KU=693936");
    EXPECT_EQ(w.Label1->text().toStdString(), "Nepoužitá parcelní čísla (618)");
    EXPECT_EQ(w.DBGrid1->rowCount(), 618);

    const TLpisRow& first = w.Lpis.Rows.front();
    ASSERT_EQ(first.parskup, 1);
    const int32_t pc = int32_t(first.parcis);
    // Made unused by hand, so that placing this number shows as a changed ind and as a count of
    // 617 after 618.
    w.Lpis.Rows.front().ind = -1;
    // StartLpis set group 2, while this row is of group 1; with the wrong group the placed text
    // would be a different number.
    Q->Repos()->CentrId->LpisPC.SK[0] = uint16_t(first.parskup);
    w.SetEdText(first.parpod ? std::to_string(pc) + "/" + std::to_string(first.parpod) : std::to_string(pc));
    Direct(GDM_MOUSEDOWN, {5, 5});
    Direct(GDM_MOUSEDOWN, {5, 5});
    EXPECT_NE(w.Lpis.Rows.front().ind, -1);
    EXPECT_EQ(w.Label1->text().toStdString(), "Nepoužitá parcelní čísla (617)");
    w.Lpis.Cur = 0; // the placed number's sheet
    w.Button2Click();
    const std::vector<int32_t> shown = w.Lpis.ShownRows();
    ASSERT_FALSE(shown.empty());
    // A used row of a sheet's list is light green.
    const auto row = std::find(shown.begin(), shown.end(), 0);
    ASSERT_NE(row, shown.end());
    // The list shown holds indices into Rows, so the position of index 0 in it is the table row of
    // the placed number.
    EXPECT_EQ(w.DBGrid1->item(int(row - shown.begin()), 1)->background().color(), QColor(192, 220, 192));
    EXPECT_EQ(w.Label1->text().toStdString().rfind("LV obsahuje ", 0), 0u);
}

TEST_F(LpisPCTest, WithoutADatabaseTheToolStillPlacesTexts) {
    StartLpis();
    Start245();
    EXPECT_EQ(W()->windowTitle().toStdString(), "Lpis Parcel num") << "the caption stays";
    EXPECT_TRUE(W()->Lpis.Rows.empty());
    W()->SetEdText("7/");
    Direct(GDM_MOUSEDOWN, {5, 5});
    Direct(GDM_MOUSEDOWN, {5, 5});
    EXPECT_EQ(W()->edText(), "8");
}

TEST_F(LpisPCTest, EnglishTexts) {
    Disp().ShellSettings.English = true;
    TFLpisPC w;
    // The window takes its language while it is built: w keeps its English texts after the flag is
    // back, and cz, built later, is Czech.
    Disp().ShellSettings.English = false;
    EXPECT_EQ(w.BtnArea->text().toStdString(), "Area");
    EXPECT_EQ(w.DBGrid1->horizontalHeaderItem(1)->text().toStdString(), "PN (root)");
    EXPECT_EQ(w.CountFormat, "Unused Parcel Numbers (%d)");
    EXPECT_EQ(w.CaptionPrefix, "PN used DB=");
    w.Lpis.SetFiltrLV(true);
    w.Seznam();
    EXPECT_EQ(w.Label1->text().toStdString(), "LV obsahuje 0 parcel") << "stays Czech";
    TFLpisPC cz;
    ExpectShown(cz, {"Plochy", "Filtr podle LV", "Obnovit", "PC1", "PC9", "Map:"});
    EXPECT_EQ(cz.DBGrid1->horizontalHeaderItem(8)->text().toStdString(), "LV");
}

} // namespace
} // namespace tarvo::test
