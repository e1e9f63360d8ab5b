#include "workdrawing/tests/QydBuilder.h"

#include "platform/Exception.h"
#include "platform/Path.h"
#include "platform/Stream.h"
#include "store/DWorkObj.h"
#include "store/DWorkObj_Atr.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <tuple>

namespace tarvo::test {
namespace {

// A stream in memory that fails once a number of bytes was written to it.
class TFailingStream : public platform::TStream {
public:
    explicit TFailingStream(int64_t limit) : Limit(limit) {}
    void SetSize(int64_t n) override { Data.resize(size_t(n)); }
    int32_t Read(void* b, int32_t n) override {
        const int32_t k = int32_t(std::min<int64_t>(n, int64_t(Data.size()) - Pos));
        std::memcpy(b, Data.data() + Pos, size_t(std::max(k, 0)));
        Pos += std::max(k, 0);
        return std::max(k, 0);
    }
    int32_t Write(const void* b, int32_t n) override {
        if (Pos + n > Limit)
            throw platform::EWriteError("Stream write error");
        if (size_t(Pos + n) > Data.size())
            Data.resize(size_t(Pos + n));
        std::memcpy(Data.data() + Pos, b, size_t(n));
        Pos += n;
        return n;
    }
    int64_t Seek(int64_t o, platform::TSeekOrigin w) override {
        Pos = w == platform::TSeekOrigin::soBeginning ? o
              : w == platform::TSeekOrigin::soCurrent ? Pos + o
                                                      : int64_t(Data.size()) + o;
        return Pos;
    }
    int64_t GetSize() override { return int64_t(Data.size()); }

    int64_t Limit;
    int64_t Pos = 0;
    std::vector<uint8_t> Data;
};

// A 15-digit drawing under edit with boundary features of the style bits 8 and 0x20 (topology kind 1),
// a kind-3 line, lines of the kinds 0 and 2, and the style-class feature "Ob".
class WorkGdsDuplTest : public WorkGdsQy15Test {
protected:
    void SetUp() override {
        WorkGdsTest::SetUp();
        NewDrawing("D.QY15");
    }
    void NewDrawing(const std::string& name) {
        OpenQy15(name, {Feature(1, 2, "Hranice", 1), Feature(2, 2, "Ob", 1, 8), Feature(3, 2, "Plot", 1, 0x20),
                        Feature(4, 2, "Hrana", 3), Feature(5, 2, "Cara", 0), Feature(6, 2, "Mez", 2),
                        Feature(7, 2, "Zed", 1, 8), Feature(8, 2, "Nova", 1, 1u << 21)});
    }
    // The lines of the drawing as (feature, first point, last point, vertex count), sorted.
    using TLine = std::tuple<int32_t, double, double, double, double, int32_t>;
    std::vector<TLine> Lines() {
        std::vector<TLine> out;
        R().StartObjInKatTyp(NoLimits(), true, R().wSt, ElemTypes({115, 121}), Levels1To127());
        while (R().NextObjektRO(R().wSt)) {
            const TElemObj& el = *R().wSt.ActObj;
            const TDPoint a = el.GetXY(0), b = el.GetXY(el.nVertex() - 1);
            out.emplace_back(el.IdfEl(), a.X, a.Y, b.X, b.Y, el.nVertex());
        }
        std::sort(out.begin(), out.end());
        return out;
    }
    std::string Status() const { return Pom->Status.empty() ? "" : Pom->Status.back(); }
};

TEST_F(WorkGdsDuplTest, CoincidingPartsAreFoundWhateverTheirDirection) {
    AddLine({{0, 0}, {10, 0}}, 1);
    AddLine({{10, 0}, {0, 0}}, 1);                       // the same segment drawn back
    AddLine({{0, 10}, {5, 12}, {10, 10}}, 1, {0, 2, 2}); // an arc between the ends of a segment
    AddLine({{0, 10}, {10, 10}}, 1);
    G->DuplicityKn(false, 1);
    EXPECT_EQ(Status(), "Nalezeno 1 duplicit");
    EXPECT_EQ(Lines(),
              (std::vector<TLine>{{1, 0, 0, 10, 0, 2}, {1, 0, 10, 10, 10, 2}, {1, 0, 10, 10, 10, 3}}));
}

TEST_F(WorkGdsDuplTest, TheParameterChoosesWhatCoincides) {
    struct TCase {
        const char* Name;
        int32_t Par;
        std::vector<uint16_t> Features;
        size_t Left;
        int32_t Feature; // of the first line left, -1 either
    };
    const TCase cases[] = {
        // Bit 8 wins over bit 0x20: the merged boundary takes the style class "Ob".
        {"boundaries of two styles", 1, {7, 3}, 1, 2},
        {"a kind-3 line on a boundary", 33, {4, 7}, 1, 2},
        {"kinds 0 and 2 compared without features", 64, {5, 6}, 1, -1},
        {"kinds 0 and 2 compared by kind", 2, {5, 6}, 2, 5},
    };
    int32_t k = 0;
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        NewDrawing("P" + std::to_string(++k) + ".QY15");
        for (uint16_t f : c.Features)
            AddLine({{0, 0}, {10, 0}}, f);
        G->DuplicityKn(false, c.Par);
        const std::vector<TLine> left = Lines();
        ASSERT_EQ(left.size(), c.Left);
        if (c.Feature >= 0) {
            EXPECT_EQ(std::get<0>(left[0]), c.Feature);
        }
    }
}

TEST_F(WorkGdsDuplTest, ARewriteSplitsEveryExaminedLineAndDropsZeroLengthSegments) {
    AddLine({{0, 0}, {10, 0}}, 1);
    AddLine({{0, 0}, {10, 0}}, 1);
    AddLine({{0, 20}, {0, 20}, {10, 20}, {20, 20}}, 1); // no duplicate, a zero-length first segment
    AddLine({{0, 30}, {10, 30}, {20, 30}}, 5);          // not examined with 1: kept whole
    G->DuplicityKn(true, 1);
    EXPECT_EQ(
        Lines(),
        (std::vector<TLine>{
            {1, 0, 0, 10, 0, 2}, {1, 0, 20, 10, 20, 2}, {1, 10, 20, 20, 20, 2}, {5, 0, 30, 20, 30, 3}}));
    EXPECT_TRUE(platform::FileExists(Path("D_0.QY15"))) << "the backup";
    // Every element is numbered anew in the order written.
    std::vector<int32_t> oids;
    R().StartObjInKatTyp(NoLimits(), true, R().wSt, ElemTypes({115}), Levels1To127());
    while (R().NextObjektRO(R().wSt))
        oids.push_back(R().wSt.ActObj->ElOID());
    EXPECT_EQ(oids, (std::vector<int32_t>{1, 2, 3, 4}));
}

// References by element number are not remapped by a rewrite: what they pointed at before and after.
TEST_F(WorkGdsDuplTest, ARewriteLeavesReferencesByElementNumberOnTheOldNumbers) {
    AddLine({{0, 0}, {10, 0}}, 1);
    AddLine({{0, 0}, {10, 0}}, 1);
    const int32_t boundary = AddLine({{0, 20}, {10, 20}, {20, 20}, {30, 20}}, 1); // split in three
    const int32_t ring = AddLine({{0, 30}, {10, 30}, {20, 30}}, 5);    // kept whole
    const int32_t linked = AddLine({{0, 40}, {10, 40}}, 5);
    ASSERT_TRUE(R().GotoObj_(R().St, ring));
    R().St.ActObj->AddElAtrI32(atEdgeList, boundary);
    R().St.ActObj->ElStat |= esAtr;
    R().SaveElement(*R().St.ActObj, false);
    ASSERT_TRUE(R().GotoObj_(R().St, linked));
    R().St.ActObj->AddElAtrRec(atAsoc, TElemAsocRec{7, 17});
    R().St.ActObj->ElStat |= esAtr;
    R().SaveElement(*R().St.ActObj, false);
    const TAsocIndRec index{7, 0, linked};
    R().FAsocIndA->AppendRecord(&index);
    R().FAsocIndA->Post();

    G->DuplicityKn(false, 1);
    ASSERT_EQ(Status(), "Nalezeno 1 duplicit");
    // The elements now, by their first point, with their number and the two attributes.
    std::map<std::pair<double, double>, std::tuple<int32_t, int32_t, int32_t>> now;
    R().StartObjInKatTyp(NoLimits(), true, R().wSt, ElemTypes({115}), Levels1To127());
    while (R().NextObjektRO(R().wSt)) {
        const TElemObj& el = *R().wSt.ActObj;
        now[{el.GetXY(0).X, el.GetXY(0).Y}] = {int32_t(el.ElInd), el.GetElAtrI32(atEdgeList, 0),
                                              el.GetElAtrI32(atAsoc, 0)};
    }
    ASSERT_EQ(now.size(), 6u) << "one of the duplicates gone, the boundary in three pieces";
    int32_t headers = 0;
    R().StartAll(R().x_St);
    while (R().NextObjektSeq(R().x_St))
        headers += R().x_St.ActObj->TypEl() == 127;
    EXPECT_EQ(headers, 1) << "the header record once";
    const auto [ringNow, edge, ringAsoc] = now[{0, 30}];
    EXPECT_EQ(edge, boundary) << "the ring names the boundary by its old number";
    EXPECT_EQ(std::get<0>(now[{10, 20}]), boundary) << "which is now the boundary's second piece, a duplicate less";
    EXPECT_EQ(std::get<0>(now[{0, 20}]), boundary - 1);
    // The association keeps its number on the element, and the store's index, built from the numbers
    // when the drawing is opened again, names the line's new element number.
    const auto [linkedNow, linkedEdge, linkedAsoc] = now[{0, 40}];
    EXPECT_NE(linkedNow, linked);
    EXPECT_EQ(linkedAsoc, 7);
    ASSERT_EQ(R().FAsocIndA->Count(), 1);
    EXPECT_EQ(static_cast<const TAsocIndRec*>(R().FAsocIndA->GetRecPtr(0))->ObjInd, linkedNow);
}

TEST_F(WorkGdsDuplTest, ARunIsCutAfter4095Records) {
    for (int32_t i = 0; i < 4096; ++i)
        AddLine({{0, 0}, {10, 0}}, 5);
    G->DuplicityKn(false, 64);
    EXPECT_EQ(Lines().size(), 2u);
    EXPECT_EQ(Status(), "Nalezeno 4094 duplicit");
    EXPECT_EQ(Dialogs.Messages,
              (std::vector<std::string>{"Překročeno maximum duplicity(4096)\rOpakujte vyloučení duplicit!"}));
}

TEST_F(WorkGdsDuplTest, TheDrawingIsReplacedOnlyByAWholeRewrite) {
    AddLine({{0, 0}, {10, 0}}, 1);
    AddLine({{0, 0}, {10, 0}}, 1);
    AddLine({{0, 20}, {10, 20}, {20, 20}}, 1);
    R().FlushData();
    const std::string before = TTestDir::Read(Path("D.QY15"));
    int32_t made = 0;
    auto failing = [&](const std::string& folder) {
        ++made;
        EXPECT_EQ(folder, Root.Path + "/");
        return std::make_unique<TFailingStream>(2048 + 400);
    };
    EXPECT_THROW(G->DuplicityKn(false, 1, failing), platform::EWriteError);
    EXPECT_EQ(made, 1);
    EXPECT_EQ(TTestDir::Read(Path("D.QY15")), before);
    EXPECT_EQ(Status(), "Nalezeno 1 duplicit");
    EXPECT_EQ(Lines().size(), 3u) << "the store goes on with the old file";

    // Without duplicates nothing is written at all.
    NewDrawing("D2.QY15");
    AddLine({{0, 0}, {10, 0}, {20, 0}}, 1);
    R().FlushData();
    const std::string plain = TTestDir::Read(Path("D2.QY15"));
    made = 0;
    G->DuplicityKn(false, 1, failing);
    EXPECT_EQ(made, 0);
    EXPECT_EQ(TTestDir::Read(Path("D2.QY15")), plain);
}

TEST_F(WorkGdsDuplTest, SelectingNewDuplicatesMarksTheNewStyleAndChangesNothing) {
    const int32_t nova = AddLine({{10, 0}, {0, 0}}, 8);
    AddLine({{0, 0}, {10, 0}}, 1);
    AddLine({{0, 5}, {10, 5}}, 7);
    AddLine({{0, 5}, {10, 5}}, 1);         // coinciding, but no member of the new style
    AddLine({{0, 9}, {5, 9}, {10, 9}}, 8); // not a single segment
    R().FlushData();
    const std::string before = TTestDir::Read(Path("D.QY15"));
    G->SelDuplNoveLine();
    EXPECT_EQ(G->CountSelection(), 1);
    ASSERT_TRUE(R().GotoElInd(nova, R().St));
    EXPECT_TRUE(R().St.ActObj->ElIdx.eStat & 0x2);
    EXPECT_EQ(TTestDir::Read(Path("D.QY15")), before);
}

} // namespace
} // namespace tarvo::test
