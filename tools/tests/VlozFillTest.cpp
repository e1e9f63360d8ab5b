/*
 * Tests the fill tool and the picker that builds an area from the lines around a clicked point.
 * Fills drawn by hand go from clicks through a closing message into the drawing; picked ones go
 * from the picker's found area through OK to the fill tool, which stores them with its own
 * colours. The tests run the fill command a second time to hide the tool and write its settings,
 * and then read the stored elements. The remaining cases cover the settings of user fills, the
 * parsing of their stored text and taking over a sample area.
 */
#include "ToolFixture.h"
#include "appearance/pickers/Jxbutt.h"

#include "foundation/DSysUtil_Files.h" // IniFileName
#include "platform/IniFile.h"
#include "store/FeatQyd.h"
#include "tools/BodvPlose.h"
#include "tools/VlozFill.h"
#include "workdrawing/DWorkGds_DleElem.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QToolButton>

namespace tarvo::test {
namespace {

class VlozFillTest : public ToolTest {
protected:
    // Null until the fill command has created the window.
    TFVlozFill* Fill() const { return Win<TFVlozFill>(TWinClass::TFVlozFill); }
    // Null when there is no drawing or when nothing is under edit, so a test can use it to see
    // that a fill was abandoned.
    const TElemObj* Ed() const { return Q && Q->Repos()->EdObj ? Q->Repos()->EdObj.get() : nullptr; }
    // The value 0x40 in krAtr marks a fill whose appearance the user may choose; with 0 the
    // catalogue's values apply and the controls are locked. The last three arguments are outline
    // colour, fill colour and pattern.
    static TFeatureRec FillFeature(uint16_t idf, const char* name, uint16_t krAtr, uint8_t out, uint8_t fill,
                                   uint16_t vzor) {
        TFeatureRec f = Feature(idf, Fea_Fill, name);
        f.KrAtr = krAtr;
        f.dh.PenC = out;
        f.dh.BruC = fill;
        f.dh.BruS = vzor;
        return f;
    }
};

// Command 96 from the command table: four clicks and a close store one fill of five vertices (the first
// appended) that the reopened file keeps and the map paints.
TEST_F(VlozFillTest, FourClicksAndACloseStoreAFill) {
    // The map's fill pass fills only elements of the catalogue's area and fill features.
    Start(true, {FillFeature(1, "Výplň uživ. 1", 0x40, 1, 1, 1)});
    Run(TCmd::fnLyxFill);
    TFVlozFill* w = Fill();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->Showing());
    w->SetVypln(12, 0);
    // The middle of the side from (10, 2) to (20, 2). It is checked as empty before the first
    // click, so that the later hit can only come from the new outline.
    const TDPoint edge{15, 2};
    EXPECT_FALSE(DrawnAt(Painted(), edge));
    for (const TDPoint& p : {TDPoint{10, 2}, TDPoint{20, 2}, TDPoint{20, 8}, TDPoint{10, 8}})
        Click(p);
    Fed(GDM_CLOSEPOLY);
    EXPECT_EQ(MainPom().aC.Stat, 0);
    const QImage shot = Painted();
    EXPECT_TRUE(DrawnAt(shot, edge)) << "the outline on the next paint";
    const platform::TPoint in = Canvas({15, 5});
    const platform::TColor c = PaletteCtx().MapColors[12];
    // The palette colour holds red in its lowest byte, then green, then blue, whereas qRgb takes
    // the three separately and puts red highest. The mask removes the alpha byte from both sides.
    EXPECT_EQ(shot.pixel(in.X, in.Y) & 0xFFFFFF, qRgb(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF) & 0xFFFFFF)
        << "the inside in the fill colour";
    Run(TCmd::fnLyxFill);
    int fills = 0;
    ForStored(ElemTypes({6, 111}), [&](const TElemObj& el) {
        ++fills;
        // Four clicked corners plus the closing copy of the first. A failed ASSERT leaves only
        // this function, not the test.
        ASSERT_EQ(el.nVertex(), 5);
        EXPECT_EQ(el.GetXY(4), el.GetXY(0));
        EXPECT_EQ(el.GetXY(2), (TDPoint{20, 8}));
        EXPECT_EQ(el.dh().BruC, 12);
        EXPECT_EQ(el.dh().BruS, 0);
        EXPECT_EQ(el.eh().EFlag & 0x4000, 0);
    });
    EXPECT_EQ(fills, 1);
}

// 1132 abandons a fill; taking back the only vertex abandons it too.
TEST_F(VlozFillTest, FinishAndUndoAbandon) {
    Start();
    Run(TCmd::fnLyxFill);
    Click({10, 2});
    Click({20, 2});
    ASSERT_NE(Ed(), nullptr);
    // Two fixed vertices do not make an area, and finishing must drop the element and return to
    // state 0 instead of storing it.
    Fed(GDM_FINISH);
    EXPECT_EQ(Ed(), nullptr);
    EXPECT_EQ(MainPom().aC.Stat, 0);
    Click({10, 2});
    ASSERT_NE(Ed(), nullptr);
    EXPECT_EQ(Ed()->nVertex(), 2) << "the vertex and the rubber band";
    // The element holds one clicked vertex and one that follows the pointer. Taking back the
    // clicked one leaves nothing to draw from, so the whole element goes.
    Fed(GDM_UNDOVERT);
    EXPECT_EQ(Ed(), nullptr);
    EXPECT_EQ(MainPom().aC.Stat, 0);
}

// The second user fill keeps the pattern chosen for it; other features keep the catalogue's appearance,
// and a feature without the user-appearance bit locks the appearance controls.
TEST_F(VlozFillTest, UserFillsKeepTheirChoiceInTheSettings) {
    Start(true, {FillFeature(1, "Výplň uživ. 1", 0x40, 1, 1, 1),
                 FillFeature(2, "Výplň uživ. 2", 0x40, 5, 6, 2), FillFeature(3, "Trava", 0, 9, 10, 11)});
    Run(TCmd::fnLyxFill);
    TFVlozFill* w = Fill();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->CombTyp->count(), 3);
    ExpectShown(*w, {"Číslo &bodu", "&C", "Vekt.", "ČNB", "Kreslit obvod", "Bod v ploše>", "&Typ č", "&Sč"});
    // The vector box swaps the pattern controls for another set of rows; it is switched back
    // before the settings are tested.
    w->CBxVektor->setChecked(true);
    Drain();
    ExpectShown(*w, {"Vekt.", "Kreslit obvod", "S", "A", "L"});
    w->CBxVektor->setChecked(false);
    Drain();
    // User fills take slots in catalogue order, so feature 2 sits in slot 1, counted from 0. A
    // slot without a feature keeps identifier 0.
    EXPECT_EQ(w->Uz[1].Idf, 2);
    EXPECT_EQ(w->Uz[2].Idf, 0) << "no third user fill in the catalogue";
    // The feature is chosen first, because the colours set next belong to the slot of the active
    // feature. The order in the settings is outline, fill, pattern.
    w->SetActIDF(2);
    w->SetObvod(12);
    w->SetVypln(3, 7);
    Run(TCmd::fnLyxFill); // hidden: the settings written
    EXPECT_EQ(platform::TMemIniFile(IniFileName()).ReadString("FeaFill", "feaUz2", ""), "12;3;7");

    const auto look = [](const TFVlozFill& f) {
        return std::vector<int>{f.Fill.V.ColObvod, f.Fill.V.ColFill, f.Fill.V.Vzor};
    };
    {
        TFVlozFill again;
        // A fresh tool shares nothing with the first one except the settings file, so values 12, 3
        // and 7 can only have come from there. It needs the drawing before a feature can be
        // chosen.
        again.SetGDS(Q);
        again.SetActIDF(2);
        EXPECT_EQ(look(again), (std::vector<int>{12, 3, 7}));
        EXPECT_TRUE(again.FillBtn->isEnabled());
        again.SetActIDF(3);
        EXPECT_EQ(look(again), (std::vector<int>{9, 10, 11})) << "the catalogue's appearance";
        // Only the button falls back to 0; the tool itself still holds pattern 11, as the check
        // before shows.
        EXPECT_EQ(again.FillBtn->FillIndex(), 0) << "a pattern above 7 shows solid, as the map draws it";
        for (QWidget* c : std::initializer_list<QWidget*>{again.ColObvod, again.FillBtn, again.edTc,
                                                          again.edSc, again.CbxObvod})
            EXPECT_FALSE(c->isEnabled());
    }
    {
        platform::TMemIniFile ini(IniFileName());
        // The first field is not a number on purpose. The outline must then stay at the 5 from the
        // catalogue entry, while 3 and 7 are taken from the text.
        ini.WriteString("FeaFill", "feaUz2", "x;3;7");
        ini.UpdateFile();
    }
    TFVlozFill third;
    third.SetGDS(Q);
    third.SetActIDF(2);
    EXPECT_EQ(look(third), (std::vector<int>{5, 3, 7})) << "the slot's own outline colour stays";
}

TEST(UzFill, StoredValuesReplaceOnlyTheirIntegers) {
    struct TCase {
        const char* Value;
        std::vector<int> Want;
    };
    for (const TCase& c : {TCase{"12;3;7", {12, 3, 7}}, TCase{"x;3;7", {1, 3, 7}}, TCase{"4", {4, 2, 3}},
                           TCase{";;9", {1, 2, 9}}, TCase{"5;6;7q", {5, 6, 3}}}) {
        // The slot starts as feature 1 with outline 1, fill 2 and pattern 3. Each field is judged
        // alone: "4" replaces just the outline, ";;9" skips two empty fields, and "7q" is no
        // integer as a whole, so pattern 3 stays.
        TUzFill s{1, 1, 2, 3};
        ReadUzFill(c.Value, s);
        EXPECT_EQ((std::vector<int>{s.ColObvod, s.ColFill, s.Vzor}), c.Want) << c.Value;
    }
}

// A rectangle of 20 m × 5 m around a square of 2 m × 2 m, their sides lines of the boundary feature.
class BodvPloseTest : public AreaToolTest {
protected:
    TFVlozFill* Fill() const { return Win<TFVlozFill>(TWinClass::TFVlozFill); }
    TFBodvPlose& Opened() {
        Start(true);
        TAbstractRepos& r = *Q->Repos();
        const auto ring = [&](std::vector<TDPoint> c) {
            for (size_t i = 0; i < c.size(); ++i) {
                TElemObj el(&r, ToTypElem(r.TypVykr(), 121));
                el.AddDPoint(c[i], 0);
                el.AddDPoint(c[(i + 1) % c.size()], 1);
                el.SetLvlEl(10);
                el.eh().IDF = 1;
                el.ComputeLimits();
                r.AddObj(el);
            }
        };
        // The outer ring covers 100 m², the inner one 4 m². A click inside the square finds the
        // square; a click between the two finds the rectangle.
        ring({{10, 0}, {30, 0}, {30, 5}, {10, 5}});
        ring({{14, 1}, {16, 1}, {16, 3}, {14, 3}});
        Run(TCmd::fnLyxFill);
        Fill()->SetVypln(7, 0);
        Fill()->BtnBodVPlose->click();
        Drain();
        EXPECT_NE(Fill()->Picker, nullptr);
        return *Fill()->Picker;
    }
};

TEST_F(BodvPloseTest, ASingleRingBecomesAPlainFill) {
    TFBodvPlose& p = Opened();
    const int plain = TypeCode(Q->Repos()->AreaElTyp());
    EXPECT_TRUE(p.isVisible());
    EXPECT_EQ(p.windowTitle().toStdString(), "Bod v ploše");
    ExpectShown(p, {"Typ ploch", "Vnitřní plochy", "OK", "Storno"});
    Click({5, 20});
    EXPECT_FALSE(p.OkBtn->isEnabled()) << "outside every area";
    Click({15, 2});
    ASSERT_TRUE(p.OkBtn->isEnabled());
    // Four corners and the closing point of the square.
    EXPECT_EQ(p.Lst1->rowCount(), 5);
    p.OkBtn->click();
    // OK hides the window at once, but the fill takes the area only when the waiting messages are
    // processed. Hiding must therefore spare the area after OK, although it discards it otherwise.
    EXPECT_FALSE(p.isVisible());
    EXPECT_NE(p.DelenyObj, nullptr) << "hidden after OK the area stays for the fill";
    Drain();
    EXPECT_EQ(p.DelenyObj, nullptr) << "taken";

    Run(TCmd::fnLyxFill);

    std::vector<std::pair<int, int32_t>> fills;
    ForStored(ElemTypes({6, 111}), [&](const TElemObj& el) {
        fills.emplace_back(TypeCode(el.TypEl()), el.nVertex());
        EXPECT_EQ(el.dh().BruC, 7);
        EXPECT_EQ(el.dh().BruS, 0);
        EXPECT_EQ(el.ElStat & 0x80, 0);
    });
    ASSERT_EQ(fills.size(), 1u);
    EXPECT_EQ(fills[0], (std::pair<int, int32_t>{plain, 5}));
}

// A second pick replaces the first area, and OK stores the second with the tool's colours.
TEST_F(BodvPloseTest, ASecondPickKeepsTheToolsColours) {
    TFBodvPlose& p = Opened();
    Fill()->SetObvod(12);
    Fill()->SetVypln(7, 3);
    Click({12, 2});
    ASSERT_TRUE(p.OkBtn->isEnabled());
    Click({25, 2});
    ASSERT_TRUE(p.OkBtn->isEnabled());
    // Two picks have gone by, and neither may bring in the colours of the found area. The tool's
    // values have to survive until OK.
    EXPECT_EQ((std::vector<int>{Fill()->Fill.V.ColObvod, Fill()->Fill.V.ColFill, Fill()->Fill.V.Vzor}),
              (std::vector<int>{12, 7, 3}));
    p.OkBtn->click();
    Drain();
    Run(TCmd::fnLyxFill);

    int fills = 0;
    // The list names the types for plain areas and for areas with holes, so a leftover of the
    // first pick would be counted as well.
    ForStored(ElemTypes({6, 111, 114, 123}), [&](const TElemObj& el) {
        ++fills;
        EXPECT_EQ((std::vector<int>{el.dh().PenC, el.dh().BruC, el.dh().BruS}), (std::vector<int>{12, 7, 3}));
    });
    EXPECT_EQ(fills, 1);
}

// Between the two rings the area is the rectangle; with "Vnitřní plochy" it keeps the square as its hole
// and the fill stores it as it is.
TEST_F(BodvPloseTest, AnAreaWithAHoleIsStoredAsItIs) {
    TFBodvPlose& p = Opened();
    // Ticked before the click, so that the pick already takes the inner ring along.
    p.CBxVnitro->setChecked(true);
    Click({25, 2});
    ASSERT_TRUE(p.OkBtn->isEnabled());
    ASSERT_NE(p.DelenyObj, nullptr);
    EXPECT_EQ(p.Lst1->rowCount(), 10);
    // Noted before OK, since the picker gives the area away afterwards.
    const int found = TypeCode(p.DelenyObj->TypEl());
    EXPECT_EQ(p.DelenyObj->Rings().size(), 2u);
    p.OkBtn->click();
    Drain();
    Run(TCmd::fnLyxFill);

    int fills = 0;
    ForStored(ElemTypes({6, 111, 114, 123}), [&](const TElemObj& el) {
        ++fills;
        EXPECT_EQ(TypeCode(el.TypEl()), found);
        EXPECT_EQ(el.nVertex(), 10);
        EXPECT_EQ(el.Rings().size(), 2u) << "the hole kept";
        TElemObj& a = const_cast<TElemObj&>(el);
        // The rectangle less its hole is 20 · 5 − 2 · 2 = 96. The sign depends on the direction of
        // the rings, hence the absolute value.
        EXPECT_NEAR(std::abs(a.ComputeArea()), 100 - 4, 1e-6);
        for (int32_t k = 0; k < a.AreaLines(); ++k) {
            TDispHdr ring;
            // Every ring carries its own display header behind the element header. It is copied
            // out because the raw bytes need not be aligned for the structure. Checking each ring
            // catches colours set on the first one only.
            std::memcpy(&ring, a.GetAreaPl(k) + sizeof(TElemHdr), sizeof ring);
            EXPECT_EQ((std::vector<int>{ring.BruC, ring.BruS}), (std::vector<int>{7, 0})) << "ring " << k;
        }
        EXPECT_EQ(el.dh().BruC, 7);
        EXPECT_EQ(el.ElStat & 0x80, 0);
    });
    EXPECT_EQ(fills, 1);
}

// Hidden without OK the area goes; the fill tool follows the picker's moves.
TEST_F(BodvPloseTest, HidingClearsTheAreaAndMovingDragsTheTool) {
    TFBodvPlose& p = Opened();
    Click({15, 2});
    ASSERT_NE(p.DelenyObj, nullptr);
    p.hide();
    // Checked without processing messages first: the area has to be gone as soon as the window is
    // hidden.
    EXPECT_EQ(p.DelenyObj, nullptr);
    EXPECT_FALSE(p.OkBtn->isEnabled());

    Fill()->BtnBodVPlose->click();
    Drain();
    // The position is taken after the picker has opened and its messages are done, so that only
    // the move below counts.
    const QPoint tool = Fill()->pos();
    p.move(p.pos() + QPoint(40, 30));
    Drain();
    EXPECT_EQ(Fill()->pos(), tool + QPoint(40, 30));
}

// A sample area gives the fill tool its outline colour and box, fill colour and pattern.
TEST_F(VlozFillTest, ASampleAreaGivesItsOutlineAndFill) {
    Start(true);
    Run(TCmd::fnLyxFill);
    ASSERT_NE(Fill(), nullptr);
    TDleElemValues v;
    v.Cmd = 96;
    v.PenC = 12;
    // The outline is switched off but its colour 12 must still arrive, ready for when the box is
    // ticked again.
    v.Outline = false;
    v.BruC = 3;
    v.FillIndex = 7;
    Fill()->FillFromSample(v);
    EXPECT_FALSE(Fill()->CbxObvod->isChecked());
    EXPECT_EQ(Fill()->Fill.V.ColObvod, 12);
    EXPECT_EQ(Fill()->Fill.V.ColFill, 3);
    EXPECT_EQ(Fill()->Fill.V.Vzor, 7);
    EXPECT_EQ(Fill()->FillBtn->FillIndex(), 7);
}

} // namespace
} // namespace tarvo::test
