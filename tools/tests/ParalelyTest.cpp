/*
 * Checks the wizard that draws parallels to a reference line: joining picked lines, the sign of
 * the offsets, storing, saved settings and the pen taken from a feature. Picks on the first page
 * build Ref, and Dalsi moves on to the page of sides and offsets. Edits there refill Odstupy, from
 * which the previews Lis1 and Lis2 are drawn, and a further press of the button stores them. Tests
 * pick an element through Pick, which sets the search result before it sends the click.
 */
#include "ToolFixture.h"

#include "foundation/DSysUtil_Files.h" // IniFileName
#include "platform/IniFile.h"
#include "tools/Paralely.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

#include <cmath>

namespace tarvo::test {
namespace {

TEST(ParalelyParts, TheNearestEndsChooseTheJoin) {
    struct TCase {
        double c, d, e, f;
        int32_t Want;
    };
    // c start–start, d start–end, e end–start, f end–end.
    for (const TCase& k : {TCase{30, 40, 0, 10, 3}, TCase{0, 10, 30, 40, 1}, TCase{10, 0, 40, 30, 2},
                           TCase{40, 30, 10, 0, 4}}) {
        // The result is the place of the smallest distance counted from 1: for 30, 40, 0, 10 the
        // third is smallest, so the ends meet end to start.
        EXPECT_EQ(JoinCase(k.c, k.d, k.e, k.f), k.Want) << k.c << " " << k.d << " " << k.e << " " << k.f;
    }
    // Both decimal marks must be readable, since a setting may have been written with either.
    EXPECT_EQ(ReadFloatSetting("1,5", 1), 1.5);
    EXPECT_EQ(ReadFloatSetting("1.5", 1), 1.5);
    EXPECT_EQ(ReadFloatSetting("x", 1), 1) << "unreadable: the default";
}

// The wizard over the tools' drawing (its diagonal from (0, 0) to (30, 30)), with a closed line around
// a rectangle of 20 m × 10 m below the diagonal.
class ParalelyTest : public ToolTest {
protected:
    // The function passed as before runs after the rectangle is stored and before the wizard
    // starts, so lines drawn in it can be picked.
    TFParalely& Started(const std::function<void()>& before = {}) {
        Start();
        TAbstractRepos& r = *Q->Repos();
        TElemObj el(&r, ToTypElem(r.TypVykr(), 115));
        // The first corner is repeated to close the line. Running counterclockwise gives the
        // positive area of 20 × 10 = 200 on which the signs of the offsets depend.
        const TDPoint c[5] = {{12, 0}, {32, 0}, {32, 10}, {12, 10}, {12, 0}}; // a positive area
        for (int i = 0; i < 5; ++i)
            el.AddDPoint(c[i], i == 0 ? 0 : 1);
        // Read before the rectangle is added, while the last element of this type is still the
        // diagonal.
        Diagonal = LastOf(115);
        // The limits come from the vertices, so they are computed after the last one and before
        // the element is stored.
        el.ComputeLimits();
        Rectangle = r.AddObj(el);
        if (before)
            before();
        Run(TCmd::fnLyxParalely);
        auto* w = Win<TFParalely>(TWinClass::TFParalely);
        EXPECT_NE(w, nullptr);
        Other = w;
        return *w;
    }
    // A left click on the element as the search finds it.
    void Pick(int64_t id, const TDPoint& p) {
        Found(Q->GdsHandle(), id, p);
        Send(GDM_MOUSEDOWN, p);
    }
    int64_t Diagonal = 0, Rectangle = 0;
    static void Type(QLineEdit& e, const char* text) {
        // Qt does not emit editingFinished for a text set by the program, so it is emitted here to
        // make the wizard take the value.
        e.setText(text);
        emit e.editingFinished();
    }
    // The sign of the area depends on the direction of the line, so sizes are compared without it.
    static double AreaOf(TElemObj* e) { return std::fabs(e->ComputeArea()); }
};

TEST_F(ParalelyTest, AClosedReferenceTurnsTheSides) {
    TFParalely& w = Started();
    EXPECT_EQ(w.HelpContext(), 783);
    EXPECT_EQ(w.Header->text().toStdString(), "Zadání vztažné čáry");
    EXPECT_FALSE(w.BtnDalsi->isEnabled());
    ExpectShown(w, {"Zadání vztažné čáry", "< Zpět", "Další >"});
    Pick(Rectangle, {22, 0});
    ASSERT_NE(w.Ref, nullptr);
    ASSERT_GT(w.Plocha, 0);
    // The closing vertex has its own row, which makes five for four corners.
    EXPECT_EQ(w.Lst1->rowCount(), 5);
    w.Dalsi();
    EXPECT_EQ(w.Header->text().toStdString(), "Parametry souběžné čáry");
    EXPECT_EQ(w.BtnDalsi->text().toStdString(), "Uložit");
    EXPECT_EQ(w.CbPravy->text().toStdString(), "Vnější");
    EXPECT_EQ(w.CbLevy->text().toStdString(), "Vnitřní");
    ExpectShown(w, {"Parametry souběžné čáry", "Vnější", "Vnitřní", "odstup(ne 0):", "odstup(i 0) :", "]",
                    "Obloučky", "Poloha je GPU (KK=3)", "ČNB", "< Zpět", "Uložit"});
    w.CbPravy->setChecked(true);
    Type(*w.edPravy, "1.00");
    Type(*w.edLevy, "0.50");
    // Around this closed line the right side is the outer one and its offset turns negative, while
    // the left one stays positive. An open line has the signs the other way round.
    EXPECT_EQ(w.Odstupy, (std::vector<double>{-1, 0.5}));
    ASSERT_FALSE(w.Lis1.empty());
    ASSERT_FALSE(w.Lis2.empty());
    // With square corners 1 m outwards would give 22 × 12 = 264 and 0.5 m inwards 19 × 9 = 171.
    // The bounds around 200 test the direction alone and hold for rounded corners too.
    EXPECT_GT(AreaOf(w.Lis1[0]), 200.5) << "the outer parallel encloses more";
    EXPECT_LT(AreaOf(w.Lis2[0]), 199.5) << "the inner one less";

    w.SetPage(2); // the page that "Uložit" passes on its way
    ExpectShown(w, {"Parametry souběžných čar"});
    w.SetPage(1);
    // Counted before the button is pressed, because storing ends the wizard. The offsets are
    // checked again to show that passing through page 2 did not change them.
    const size_t n = w.Lis1.size() + w.Lis2.size();
    ASSERT_EQ(w.Odstupy, (std::vector<double>{-1, 0.5}));
    w.BtnDalsi->click();
    Drain();
    EXPECT_FALSE(w.Showing());
    int lines = 0;
    ForStored(ElemTypes({115, 121}), [&](const TElemObj&) { ++lines; });
    EXPECT_EQ(lines, int(1 + n)) << "the rectangle and the previews";
}

TEST_F(ParalelyTest, AnOpenReferenceKeepsTheSidesAndZeroOffsetsFollowTheirSide) {
    TFParalely& w = Started();
    Pick(Diagonal, {15, 15});
    ASSERT_NE(w.Ref, nullptr);
    w.Dalsi();
    EXPECT_EQ(w.CbPravy->text().toStdString(), "Pravá");
    w.CbPravy->setChecked(true);
    Type(*w.edPravy, "1.00");
    Type(*w.edLevy, "0.50");
    EXPECT_EQ(w.Odstupy, (std::vector<double>{1, -0.5}));
    Type(*w.edLevy, "0");
    // In this comparison -0.0 equals 0.0, so the check proves that the second entry is present,
    // not its sign.
    EXPECT_EQ(w.Odstupy, (std::vector<double>{1, -0.0})) << "Levá at 0 still asks";
    w.CbLevy->setChecked(false);
    Type(*w.edPravy, "0");
    EXPECT_TRUE(w.Odstupy.empty()) << "Pravá at 0 asks for nothing";

    w.CbLevy->setChecked(true);
    w.CbStejne->setChecked(true);
    // With equal offsets switched on, a value typed on the left is copied to the right, and the
    // two sides differ in sign alone.
    Type(*w.edLevy, "3");
    EXPECT_EQ(w.edPravy->text().toStdString(), "3");
    EXPECT_EQ(w.Odstupy, (std::vector<double>{3, -3})) << "the preview redrawn";

    Type(*w.edPravy, "1.5");
    w.close();
    Drain();
    // Closing writes the text as it was typed, not the two-decimal form shown when a window is
    // opened.
    EXPECT_EQ(platform::TMemIniFile(IniFileName()).ReadString("FParalely", "RightValue", ""), "1.5");
    {
        platform::TMemIniFile ini(IniFileName());
        // A setting with a decimal comma must be read as well. The block ends before the next
        // window is made, whose constructor loads the value.
        ini.WriteString("FParalely", "RightValue", "1,5");
        ini.UpdateFile();
    }
    TFParalely again;
    EXPECT_EQ(again.edPravy->text().toStdString(), "1.50");
}

// Lines joined to the chain at their nearest ends: end–start after it, start–start with the chain turned.
TEST_F(ParalelyTest, LinesChainAtTheirNearestEnds) {
    int64_t first = 0, after = 0, before = 0;
    TFParalely& w = Started([&] {
        first = DrawLine({0, -5}, {10, -5});
        after = DrawLine({10, -5}, {20, -5});
        before = DrawLine({0, -5}, {-10, -5});
    });
    const auto chain = [&] {
        std::vector<TDPoint> pts;
        // Ref is looked up anew on every call, as a pick may replace it; without one the chain is
        // empty.
        for (int32_t i = 0; w.Ref && i < w.Ref->nVertex(); ++i)
            pts.push_back(w.Ref->GetXY(i));
        return pts;
    };
    Pick(first, {5, -5});
    ASSERT_EQ(MainPom().aC.Stat, 1);
    // The line starts where the chain ends, so the shared point (10, -5) appears once and two
    // lines give three points.
    Pick(after, {15, -5});
    EXPECT_EQ(chain(), (std::vector<TDPoint>{{0, -5}, {10, -5}, {20, -5}})) << "end–start: after it";
    // This line starts at the chain's own start. The chain is reversed to run from 20 to 0, and
    // then -10 can follow at its end.
    Pick(before, {-5, -5});
    EXPECT_EQ(chain(), (std::vector<TDPoint>{{20, -5}, {10, -5}, {0, -5}, {-10, -5}}))
        << "start–start: the chain turned";
}

// A feature chosen in the feature window (1246) sets the pen of the parallels: the feature's own with
// label bit 0x20, the inner-boundary pen 3/4 for a "VnBr" feature, else the chosen style with the
// feature's weight only under bit 0x10.
TEST_F(ParalelyTest, AChosenFeatureSetsThePenOfTheParallels) {
    // The features share pen 2 and weight 5, so differing results come from the name and the label
    // bits alone.
    const auto feature = [](uint16_t idf, const char* name, uint16_t krAtr) {
        TFeatureRec f = Feature(idf, Fea_Line, name);
        f.KrAtr = krAtr;
        f.dh.PenS = 2;
        f.dh.PenW = 5;
        return f;
    };
    const std::vector<TFeatureRec> feats = {feature(1, "Vlastni", 0x20), feature(2, "Hranice VnBr", 0),
                                            feature(3, "Tloustka", 0x10), feature(4, "Prosta", 0)};
    Start(true, feats);
    Run(TCmd::fnLyxParalely);
    auto* w = Win<TFParalely>(TWinClass::TFParalely);
    ASSERT_NE(w, nullptr);
    TActFeature& a = *Q->Repos()->ActFeat;
    const struct {
        size_t feat;
        int64_t style;
        uint8_t penS, penW;
    } cases[] = {{0, 1, 2, 5}, {1, 1, 3, 4}, {2, 1, 1, 5}, {3, 1, 1, 0}};
    for (const auto& c : cases) {
        a.SetActFea(feats[c.feat]);
        // The weight is cleared before each case, or the 5 left by the third would show in the
        // fourth, which expects 0.
        a.SetLPenW(0);
        // The message carries the chosen style, here 1, while the feature is read from the drawing
        // and so must be set beforehand.
        platform::MessageBus().Send(w->Receiver(), GDM_FEATCHANGE, 0, c.style);
        EXPECT_EQ(a.LPenS(), c.penS) << feats[c.feat].Name.Str();
        EXPECT_EQ(a.LPenW(), c.penW) << feats[c.feat].Name.Str();
    }
}

} // namespace
} // namespace tarvo::test
