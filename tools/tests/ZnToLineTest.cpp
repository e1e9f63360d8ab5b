#include "ToolFixture.h"
#include "areas/qt/VybFeat.h" // BindVybFeat, TFVybFeat1
#include "foundation/qt/tests/ModalAnswer.h"

#include "foundation/SIGLIB_CodePage.h" // Utf8ToAnsi
#include "pointlists/SezObj0.h"
#include "pointlists/tests/SezTestKit.h" // Bod
#include "store/FeatQyd.h"
#include "store/tests/TestRepos.h" // Full
#include "tools/ZnToLine.h"

#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

#include <cmath>

namespace tarvo::test {
namespace {

constexpr uint16_t LineFeat = 1, SymbolFeat = 5, OtherSymbolFeat = 6;

// A line record of the vertices (stored centimetres) with its limits.
TBuf LineAt(const std::vector<TV>& vs) {
    TBuf r = LineOf(115, vs);
    int32_t lim[4] = {vs[0].x, vs[0].y, vs[0].x, vs[0].y};
    for (const TV& v : vs) {
        lim[0] = std::min(lim[0], v.x);
        lim[1] = std::min(lim[1], v.y);
        lim[2] = std::max(lim[2], v.x);
        lim[3] = std::max(lim[3], v.y);
    }
    for (size_t k = 0; k < 4; ++k)
        PutI32(r, 8 + 4 * k, lim[k]);
    return r;
}

// A symbol of the feature at the stored point.
TBuf SymbolAt(int32_t x, int32_t y, uint16_t idf) {
    TBuf r = SymbolRecord113();
    PutU16(r, 2, idf);
    for (size_t k = 0; k < 4; ++k)
        PutI32(r, 8 + 4 * k, k % 2 ? y : x);
    PutI32(r, ElemHeadLen, x);
    PutI32(r, ElemHeadLen + 4, y);
    return r;
}

// A line of three vertices at (2, 1), (12, 1) and (18, 9) m beside the fixture's diagonal, and an arc.
// The second segment runs along (3, 4): the symbol at (13.82, 3.42) lies 0.004 m off it.
class ZnToLineTest : public ToolTest {
protected:
    void SetUp() override {
        ToolTest::SetUp();
        TFeatureRec zn = Feature(SymbolFeat, Fea_Point, "Kolik");
        zn.Hint.Assign(Utf8ToAnsi("lomový bod"));
        TFeatureRec other = Feature(OtherSymbolFeat, Fea_Point, "Hranik");
        Start(true, {Feature(LineFeat, Fea_Line, "Hranice"), zn, other});
        ReposPorts().VybFeat = [](TFeatureQYD&, TDefTopoRec& t, TFeatChooserAnswer&) {
            t.EBits->SetBit(LineFeat, true);
            return true;
        };
    }
    void Add(const TBuf& rec) {
        TAbstractRepos& r = *Q->Repos();
        TElemObj el(&r, Full(rec[0]));
        el.LoadFromPel(rec);
        ASSERT_GT(r.AddObj(el), 0);
    }
    void ThreeVertexLine() {
        Add(LineAt({{200, 100, 0, 0}, {1200, 100, 0, 1}, {1800, 900, 0, 1}}));
        Add(SymbolAt(200, 100, SymbolFeat));    // the first vertex: no split
        Add(SymbolAt(1200, 100, SymbolFeat));   // the inner vertex
        Add(SymbolAt(1200, 100, SymbolFeat));   // the same hit again
        Add(SymbolAt(1382, 342, SymbolFeat));   // beside the second segment
        Add(SymbolAt(1800, 900, SymbolFeat));   // the last vertex: no split
        Add(SymbolAt(1500, 500, OtherSymbolFeat)); // on the line, not chosen
    }
    // The command's window, as the user checks "Kolik" and presses "OK"; its caption after the run.
    std::string RunCommand() {
        std::string caption;
        QTimer::singleShot(0, [&] {
            auto* w = dynamic_cast<TFZnToLine*>(QApplication::activeModalWidget());
            ASSERT_NE(w, nullptr);
            Items.clear();
            for (int i = 0; i < w->List->count(); ++i)
                Items.push_back(w->List->item(i)->text().toStdString());
            EXPECT_FALSE(w->BtnOK->isEnabled());
            w->CheckAll(true);
            EXPECT_TRUE(w->BtnOK->isEnabled());
            w->CheckAll(false);
            EXPECT_FALSE(w->BtnOK->isEnabled());
            w->List->item(1)->setCheckState(Qt::Checked);
            EXPECT_TRUE(w->BtnOK->isEnabled());
            w->BtnOK->click();
            Drain();
            caption = w->windowTitle().toStdString();
            w->reject();
        });
        Run(TCmd::fnLyxZnToLine);
        return caption;
    }
    TDPoint At(int32_t x, int32_t y) const { return Q->Repos()->TrObj->LP_DP({x, y}); }

    std::vector<std::string> Items;
};

// Command 249 asks the areas' chooser "Výběr objektů" for the lines; cancelled there, it ends.
TEST_F(ZnToLineTest, TheCommandAsksTheFeatureChooser) {
    BindVybFeat();
    TModalAnswer<TFVybFeat1> cancel([](TFVybFeat1& f) { f.reject(); });
    Run(TCmd::fnLyxZnToLine);
    EXPECT_TRUE(cancel.Seen);
}

// The road: command 249, the lines chosen, "Kolik" checked, "OK". A point of the list 0.006 m from the
// foot point does not draw the new vertex to it.
TEST_F(ZnToLineTest, SymbolsOnAnInnerVertexAndBesideASegmentSplitTheLine) {
    ThreeVertexLine();
    const TDPoint a = At(1200, 100), b = At(1800, 900);
    const double s = ((1382 - 1200) * 0.6 + (342 - 100) * 0.8) / 100; // metres along the second segment
    const TDPoint foot{a.X + (b.X - a.X) * s / 10, a.Y + (b.Y - a.Y) * s / 10};
    TDSezRec_2 near = Bod(6930, 12, 7, foot.X + 0.006, foot.Y);
    near.CbN = Q->Repos()->XSezObj->ToCislo(MakeCisloBoduM2(-1, 6930, 12, 7, 0));
    ASSERT_GE(Q->Repos()->XSezObj->PutBod(near), 0);
    const std::string caption = RunCommand();
    EXPECT_EQ(Items, (std::vector<std::string>{"Hranik - ", "Kolik - lomový bod"})) << "sorted by text";
    EXPECT_EQ(caption.rfind("Značky do spojnic 2 (", 0), 0u) << caption;
    std::vector<std::vector<TDPoint>> parts;
    for (const auto& l : StoredLines())
        if (l.front() != TDPoint{0, 0})
            parts.push_back(l);
    ASSERT_EQ(parts.size(), 3u) << "three lines of the one";
    int atFoot = 0;
    for (const auto& p : parts) {
        EXPECT_EQ(p.size(), 2u) << "no vertex added at the inner vertex";
        for (const TDPoint& v : p)
            if (std::hypot(v.X - foot.X, v.Y - foot.Y) < 0.0075) {
                ++atFoot;
                EXPECT_GT(std::hypot(v.X - near.XY.X, v.Y - near.XY.Y), 0.003) << "not at the list point";
            }
    }
    EXPECT_EQ(atFoot, 2) << "the end of one part and the start of the next";
}

TEST_F(ZnToLineTest, ArcsAndFarSymbolsSplitNothing) {
    // An arc through (2, 20), (5, 23) and (8, 20), a symbol on its middle and one 0.5 m off a line.
    Add(LineAt({{200, 2000, 0, 0}, {500, 2300, 0, 2}, {800, 2000, 0, 2}}));
    Add(SymbolAt(500, 2300, SymbolFeat));
    Add(LineAt({{200, 100, 0, 0}, {1200, 100, 0, 1}, {2000, 100, 0, 1}}));
    Add(SymbolAt(1600, 150, SymbolFeat));
    TFZnToLine w;
    w.SetGDS(Q);
    w.ee->SetBit(SymbolFeat, true);
    TEBits lines;
    lines.SetBit(LineFeat, true);
    Q->Repos()->StartTopoF(Q->Topo0(), lines);
    w.Run();
    EXPECT_EQ(w.Splits, 0);
    EXPECT_EQ(w.Work->NKolizeL, 0);
}

} // namespace
} // namespace tarvo::test
