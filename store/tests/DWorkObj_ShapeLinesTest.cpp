/*
 * Runs two readers of a drawing store against small drawings written to disk. The first half turns
 * a sectioned text file beside the project file into a list of named selections, each holding line
 * and centroid entries addressed by their index in the project's catalogue. The second half
 * collects the points of the lines that pass a filter into a sorted table with a count per point.
 * Selections need project mode switched on first; the point table needs the limits recalculated
 * before a rectangle can be tried.
 */
#include "store/DWorkObj_Shape.h"

#include "foundation/DMemRec.h"
#include "store/DWorkObj.h"
#include "store/DWorkObj_FastFn.h"
#include "store/tests/ReposFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

using namespace tarvo;
using namespace tarvo::test;

namespace {

class PloProjektTest : public ReposTest {
protected:
    void SetUp() override {
        ReposTest::SetUp();
        R = TLyxRepos::Create(Write("pp.QYD2", DrawingOf({CatalogueRecordOf({Feature(1, Fea_Line, "Pa"),
                                                                             Feature(2, Fea_Centr, "Parcela pozem."),
                                                                             Feature(3, Fea_Point, "Bod")})})),
                              omExcl);
    }
    // Each row pairs a caption with a feature name from the drawing's catalogue, and the indices
    // are looked up by caption. A failed ASSERT here leaves only this helper: the calling test
    // runs on with indices that may still be -1.
    void ProjectMode() {
        WriteBytes(Path("projekt.krl"),
                   Utf8ToAnsi("#$NAME=Projekt\r\nHranice;Pa\r\nCentroid;Parcela pozem.\r\nBod;Bod\r\n"));
        R->SetProjKresName(Path("projekt.krl"));
        ASSERT_TRUE(R->JeProjKresleni());
        Hranice = R->MProj().FindCaption("Hranice");
        Centroid = R->MProj().FindCaption("Centroid");
        Bod = R->MProj().FindCaption("Bod");
        ASSERT_GE(Hranice, 0);
        ASSERT_GE(Centroid, 0);
        ASSERT_GE(Bod, 0);
    }
    std::vector<std::unique_ptr<TMProjSelObj>> Read() {
        std::vector<std::unique_ptr<TMProjSelObj>> list;
        // The list goes in non-empty, so an expected size also proves that the call drops old
        // entries, even when it finds nothing to read.
        list.push_back(std::make_unique<TMProjSelObj>("stale"));
        R->TestPloProjekt(&list);
        return list;
    }
    std::unique_ptr<TLyxRepos> R;
    int32_t Hranice = -1, Centroid = -1, Bod = -1;
};

} // namespace

// Six headers yield two selections. The nameless section, both spellings of init and Dvůr, which
// has no centroids, add none of their own; the entry before the first header is ignored too. Dvůr
// also tries a lower-case keyword, leading blanks and a trailing remark.
TEST_F(PloProjektTest, SectionsBecomeSelections) {
    ProjectMode();
    // In the legacy code page, found whatever the case of its name.
    WriteBytes(Path("PROJEKT.PLO"), Utf8ToAnsi("; a comment\r\n"
                                               "Hranice\r\n"
                                               "[INIT]\r\n#LINE\r\nHranice\r\n#CENTR\r\nCentroid\r\n"
                                               "[]\r\n#LINE\r\nHranice\r\n#CENTR\r\nCentroid\r\n"
                                               "[Dvůr]\r\n#line\r\n  Hranice ; the boundary\r\n"
                                               "[Zahrada]\r\n#CENTR\r\nCentroid\r\n#BODY\r\nBod\r\nNeznámý\r\n"
                                               "[Init]\r\n#LINE\r\nBod\r\n#CENTR\r\nBod\r\n"
                                               "[Sad]\r\n#LINE\r\nBod\r\n#CENTR\r\nCentroid\r\n"));
    const auto list = Read();
    ASSERT_EQ(list.size(), 2u);
    const TMProjSelObj& zahrada = *list[0];
    EXPECT_EQ(zahrada.Name, "Zahrada");
    EXPECT_TRUE(zahrada.JeLine(Hranice)) << "the lines of the section without centroids carry over";
    EXPECT_TRUE(zahrada.JeCentr(Centroid));
    EXPECT_FALSE(zahrada.JeCentr(Bod)) << "entries after another # line are not taken";
    EXPECT_FALSE(zahrada.JeLine(Bod));
    const TMProjSelObj& sad = *list[1];
    EXPECT_EQ(sad.Name, "Sad");
    EXPECT_TRUE(sad.JeLine(Bod));
    EXPECT_TRUE(sad.JeCentr(Centroid));
    EXPECT_FALSE(sad.JeCentr(Bod)) << "an init section gives nothing";
    // Carried lines go to the next selection only: Zahrada took Hranice, so Sad starts afresh.
    EXPECT_FALSE(sad.JeLine(Hranice));
}

TEST_F(PloProjektTest, EmptyOutsideProjectModeOrWithoutTheFile) {
    // Written before the mode is switched on, so the mode alone separates the first two reads.
    WriteBytes(Path("projekt.plo"), "[A]\r\n#LINE\r\nHranice\r\n#CENTR\r\nCentroid\r\n");
    EXPECT_TRUE(Read().empty()) << "not in project mode";
    ProjectMode();
    EXPECT_EQ(Read().size(), 1u);
    std::remove(Path("projekt.plo").c_str());
    EXPECT_TRUE(Read().empty()) << "no file";
}

namespace {

class BodyLineTest : public ReposTest {};

} // namespace

TEST_F(BodyLineTest, SharedAndClosingPointsCountTwice) {
    std::vector<TBuf> recs = {CatalogueRecord()};
    recs.push_back(Line115({{0, 0, 0, 0}, {1000, 0, 0, 1}}, 10));
    recs.push_back(Line115({{1000, 0, 0, 0}, {1000, 1000, 0, 1}}, 11));
    recs.push_back(Line115({{10000, 0, 0, 0}, {11000, 0, 0, 1}, {11000, 1000, 0, 1}, {10000, 0, 0, 1}}, 12));
    auto r = TLyxRepos::Create(Write("b.QYD2", DrawingOf(recs)), omExcl);
    r->RecalcLimits(); // the sample lines carry fixed limits
    // Records in table order as (X, Y, count) in stored units.
    using T = std::tuple<int32_t, int32_t, int>;
    auto table = [&](const TDefTopoRec& t) {
        std::unique_ptr<TMemRec> xx;
        const int32_t n = r->BodyLine(t, xx);
        // A missing table counts as -1, so a pass that finds no points must still hand back a
        // table with zero records.
        EXPECT_EQ(n, xx ? xx->Count() : -1);
        std::vector<T> v;
        for (int32_t i = 0; i < n; ++i) {
            const TBodyLineRec rec = *static_cast<const TBodyLineRec*>(xx->GetRecPtr(i));
            v.emplace_back(rec.X, rec.Y, rec.Count);
        }
        return v;
    };
    TDefTopoRec t;
    t.lkat = Levels1To127();
    t.ltyp.set(115);
    // The three lines have 2 + 2 + 4 = 8 vertices, and the counts add up to 8 over six records.
    // (1000, 0) ends one line and starts the next; (10000, 0) opens and closes the third.
    const std::vector<T> want = {{0, 0, 1},      {1000, 0, 2},    {1000, 1000, 1},
                                 {10000, 0, 2}, {11000, 0, 1}, {11000, 1000, 1}};
    EXPECT_EQ(table(t), want) << "sorted by X, then Y";

    // The rectangle limits the pass only with StatF 0x40.
    const TDPoint a = r->TrObj->LP_DP({-100, -100}), b = r->TrObj->LP_DP({2000, 2000});
    // Conversion may reverse the order of the corners on an axis, so min and max rebuild a proper
    // rectangle.
    t.Lim = TDRect{std::min(a.X, b.X), std::min(a.Y, b.Y), std::max(a.X, b.X), std::max(a.Y, b.Y)};
    EXPECT_EQ(table(t).size(), 6u);
    t.StatF |= 0x40;
    // Only (0, 0), (1000, 0) and (1000, 1000) lie within -100 to 2000; the closed line starts at X
    // 10000.
    EXPECT_EQ(table(t).size(), 3u);
    t.ltyp.reset();
    t.ltyp.set(121);
    EXPECT_TRUE(table(t).empty());
}
