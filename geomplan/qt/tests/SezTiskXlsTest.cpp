// "Export Excel" over a list's selected points: the workbook built from the shipped templates and read
// back by openpyxl, row by row.
#include "geomplan/qt/SezTiskXls.h"

#include "foundation/DPomUtil.h"         // CreateProgressList
#include "foundation/DSysUtil_Startup.h" // StartupCtx
#include "foundation/qt/tests/QtTestApp.h"
#include "geomplan/SezTiskXls.h"
#include "platform/testsupport/TestFiles.h" // OpenpyxlRows
#include "platform/Path.h"
#include "platform/xlsx/Xlsx.h"
#include "pointlists/tests/SezTestKit.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QPushButton>

#include <functional>

namespace tarvo::test {
namespace {

struct TBodXls {
    uint16_t bo;
    double y, x;
    int8_t ko = 3, kp = 0;
    TDPoint pol = UndefDPoint;
    const char* pozn = "";
    bool vybrany = true;
};

class SezTiskXlsTest : public SezFixture {
protected:
    SezTiskXlsTest() { StartupCtx().ProgramFileName = TARVO_PROGRAM_DIR "/tarvo"; }

    // A 12-digit list of sketch 84 with those points, the selected ones marked.
    TXyzObj0& Seznam(const std::vector<TBodXls>& body) {
        std::string lok = "Praha";
        uint8_t orez = 0;
        FList = CreateSezObj(Path("body.XYZ2"), fmCreate, lok, orez, 7, 0, {});
        for (const TBodXls& s : body) {
            TDSezRec_2 b = Bod(6930, 84, s.bo, s.x, s.y, s.ko);
            b.XYpol = s.pol;
            b.KK.K_P = s.kp;
            EXPECT_EQ(FList->PutBod1(b, 0, s.pozn), 0);
        }
        for (size_t i = 0; i < body.size(); ++i)
            FList->SetSelectRow(int32_t(i), body[i].vybrany);
        return *FList;
    }
    // The window's export of the kind (0 ZPMZ, 1 GP) into out.xlsx; the message it showed, if any.
    std::string Export(int32_t kind, bool kec = false) {
        TFSezTiskXls w(*FList);
        std::string message;
        w.VyberVystup = [this](const std::string& navrh) {
            EXPECT_EQ(navrh, FNavrh);
            return Path("out.xlsx");
        };
        w.Message = [&](const std::string& t) { message = t; };
        w.RadioGroup1->button(kind)->click();
        EXPECT_TRUE(w.BtnStart->isEnabled());
        EXPECT_EQ(w.PanGP->isVisibleTo(&w), kind == 1);
        w.CBxKec->setChecked(kec);
        FNavrh = kind == 1 ? "SezTiskGP.xlsx" : "SezTiskZMPZ.xlsx";
        w.BtnStartClick();
        return message;
    }
    // The sheet's name, then its rows as openpyxl reads them, cells joined by "|" from column B.
    std::vector<std::string> Radky() { return OpenpyxlRows(Path("out.xlsx"), 2, 9); }

    std::unique_ptr<TXyzObj0> FList;
    std::string FNavrh;
};

TEST_F(SezTiskXlsTest, TheZpmzListHoldsTheSelectedPointsAfterTheHeaderRows) {
    if (!HasOpenpyxl())
        GTEST_SKIP() << "no openpyxl";
    Seznam({{1, 700100.25, 1040200.5},
            {2, 700101, 1040201, 3, 0, UndefDPoint, "", false},
            {3, 700102.125, 1040202, 0, 4, {1040202.5, 700102.5}, "hraniční znak"},
            {4, 700103, 1040203, 8}});
    EXPECT_EQ(Export(0), "");
    const std::vector<std::string> r = Radky();
    ASSERT_EQ(r.size(), 6u);
    EXPECT_EQ(r[0], "Seznam_ZPMZ");
    EXPECT_EQ(r[1], "Seznam souřadnic");
    EXPECT_EQ(r[2], "Číslo bodu|Y|X|Kód kv.|Y|X|Kód kv.|Poznámka");
    // The position and its code only where the point has one, the image code only from 1.
    EXPECT_EQ(r[3], "693000840001|700100.25|1040200.50|3");
    EXPECT_EQ(r[4], "693000840003|700102.13|1040202.00||700102.50|1040202.50|4|hraniční znak");
    EXPECT_EQ(r[5], "693000840004|700103.00|1040203.00|8");
}

// The progress lets events through, and a repaint of the list window then moves the list's current point:
// each row is still the point it was taken for.
TEST_F(SezTiskXlsTest, EachRowIsItsPointWhenTheProgressMovesTheListsCurrentPoint) {
    if (!HasOpenpyxl())
        GTEST_SKIP() << "no openpyxl";
    Seznam({{1, 700100, 1040200}, {2, 700101, 1040201}, {3, 700102, 1040202}});
    struct TRepaintingGauge : TProgressGauge {
        std::function<void()> OnProgress;
        int32_t Progress() const override { return 0; }
        void SetProgress(int32_t) override { OnProgress(); }
        bool Visible() const override { return true; }
        void SetVisible(bool) override {}
    } gauge;
    gauge.OnProgress = [this] { FList->NaVybranem(0); };
    CreateProgressList(nullptr, &gauge);
    EXPECT_EQ(Export(0), "");
    FreeProgressList();
    const std::vector<std::string> r = Radky();
    ASSERT_EQ(r.size(), 6u);
    EXPECT_EQ(r[3], "693000840001|700100.00|1040200.00|3");
    EXPECT_EQ(r[4], "693000840002|700101.00|1040201.00|3");
    EXPECT_EQ(r[5], "693000840003|700102.00|1040202.00|3");
}

TEST_F(SezTiskXlsTest, WithNoPointSelectedOnlyTheHeaderRowsAreWritten) {
    if (!HasOpenpyxl())
        GTEST_SKIP() << "no openpyxl";
    Seznam({{1, 700100, 1040200, 3, 0, UndefDPoint, "", false}});
    EXPECT_EQ(Export(0), "");
    EXPECT_EQ(Radky(), (std::vector<std::string>{"Seznam_ZPMZ", "Seznam souřadnic",
                                                 "Číslo bodu|Y|X|Kód kv.|Y|X|Kód kv.|Poznámka"}));
    // The plan's list with the footnote asked for adds it below the header rows.
    EXPECT_EQ(Export(1, true), "");
    const std::vector<std::string> r = Radky();
    ASSERT_EQ(r.size(), 4u);
    EXPECT_EQ(r[3], "Poznámka - § 50 odst. 1 a) KZ");
}

// A 15-digit list over three cadastral areas: a caption row before the first point of each area, none
// for the control point (territory 9); without the area overview a caption shows the area's code.
TEST_F(SezTiskXlsTest, AFifteenDigitListOverThreeAreasHasThreeCaptionRows) {
    if (!HasOpenpyxl())
        GTEST_SKIP() << "no openpyxl";
    std::string lok = "Praha";
    uint8_t orez = 0;
    FList = CreateSezObj(Path("body.XY15"), fmCreate, lok, orez, 8, 0, {});
    const struct {
        int32_t kat;
        int32_t zpmz;
        uint16_t bo;
    } body[] = {{9, 0, 5}, {693000, 84, 1}, {693000, 84, 2}, {700002, 12, 1}, {710003, 5, 7}};
    double y = 700000;
    for (const auto& p : body) {
        TDSezRec_2 b;
        InitBodrs(b);
        b.CbN.SetC15(MakeCisloBoduM(p.kat, 0, p.zpmz, p.bo));
        b.XY = {1040000, y += 1};
        b.KK.K_O = 3;
        b.BStatS = bsXY;
        ASSERT_EQ(FList->PutBod(b), 0);
    }
    FList->SelectAll();
    EXPECT_EQ(Export(0), "");
    EXPECT_EQ(Radky(), (std::vector<std::string>{"Seznam_ZPMZ", "Seznam souřadnic",
                                                 "Číslo bodu|Y|X|Kód kv.|Y|X|Kód kv.|Poznámka",
                                                 "900000005|700001.00|1040000.00|3", "693000",
                                                 "000840001|700002.00|1040000.00|3",
                                                 "000840002|700003.00|1040000.00|3", "700002",
                                                 "000120001|700004.00|1040000.00|3", "710003",
                                                 "000050007|700005.00|1040000.00|3"}));
}

// Without a position off its image the plan's list has no position columns; K_O 0 shows K_P, points of
// another survey record than the window's carry their record.
TEST_F(SezTiskXlsTest, ThePlansListWithoutOtherPositionsTakesTheTemplateWithoutPositionColumns) {
    if (!HasOpenpyxl())
        GTEST_SKIP() << "no openpyxl";
    Seznam({{1, 700100, 1040200, 0, 3, {1040200.0003, 700100}, "nový"}, {2, 700101, 1040201, 5}});
    EXPECT_EQ(Export(1), "");
    const std::vector<std::string> r = Radky();
    ASSERT_EQ(r.size(), 5u);
    EXPECT_EQ(r[0], "Seznam_GP");
    EXPECT_EQ(r[2], "Číslo bodu|Y|X|Kód kv.|Poznámka");
    EXPECT_EQ(r[3], "84-1|700100.00|1040200.00|3|nový");
    EXPECT_EQ(r[4], "84-2|700101.00|1040201.00|5");
}

// A position more than 0.0005 m off: the template with position columns; a point with a position code
// shows its position in the image columns, one without it fills the position columns.
TEST_F(SezTiskXlsTest, ThePlansListWithOtherPositionsFillsThePositionColumns) {
    if (!HasOpenpyxl())
        GTEST_SKIP() << "no openpyxl";
    Seznam({{1, 700100, 1040200, 3, 0, {1040200.5, 700100}}, {2, 700101, 1040201, 3, 2, {1040201, 700101.5}}});
    EXPECT_EQ(Export(1), "");
    const std::vector<std::string> r = Radky();
    ASSERT_EQ(r.size(), 5u);
    EXPECT_EQ(r[2], "Číslo bodu|Y|X|Kód kv.|Y|X|Poznámka");
    EXPECT_EQ(r[3], "84-1|700100.00|1040200.00|3|700100.00|1040200.50");
    EXPECT_EQ(r[4], "84-2|700101.50|1040201.00|3");
}

TEST_F(SezTiskXlsTest, ATemplateWithoutItsMacrosIsRefusedAndNothingIsWritten) {
    Seznam({{1, 700100, 1040200}});
    platform::TXlsxBook().Save(Path("Prazdna.xlsx"));
    try {
        XlsSezZpmz(*FList, Path("Prazdna.xlsx"), Path("x.xlsx"));
        ADD_FAILURE() << "no failure";
    } catch (const std::exception& e) {
        EXPECT_EQ(std::string(e.what()), Path("Prazdna.xlsx") + ".xlsx ma chybnou strukturu");
    }
    EXPECT_FALSE(platform::FileExists(Path("x.xlsx")));
}

} // namespace
} // namespace tarvo::test
