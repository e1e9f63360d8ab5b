// Vertex editing of a shapefile opened for editing, driven by the commands' events as the shell passes them.
#include "export/layer/ArcInfGds.h"

#include "display/DGBroker.h"
#include "display/DGBroker_Blizke.h"
#include "display/DgContext.h"
#include "display/tests/DisplayFakes.h"
#include "export/shp/EsriFea.h"
#include "export/shp/EsriObj.h"
#include "export/shp/EsriShape.h"
#include "foundation/DSysUtil_Palette.h"
#include "foundation/SIGLIB_Transf.h"
#include "foundation/tests/StreamTestFiles.h" // TTempDirGuard
#include "foundation/tests/TestFolders.h"
#include "platform/Messages.h"
#include "platform/testsupport/TestFiles.h" // RunTool
#include "workdrawing/MainPomPort.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

using namespace tarvo;
using namespace tarvo::test;
using namespace tarvo::platform;

namespace {

using TPart = std::vector<TDPoint>;
using TShape = std::vector<TPart>; // in file coordinates

constexpr double X0 = -700000, Y0 = -1000000;

TDPoint At(double dx, double dy) {
    return {X0 + dx, Y0 + dy};
}

class ArcInfGdsEditTest : public ::testing::Test {
protected:
    void SetUp() override {
        StartBroker();
        InitDrawingPalette();
        EsriFeaCtx().Reset();
        if (!Disp().BlizkeGlob)
            Disp().BlizkeGlob = std::make_unique<TBlizkeGds>();
        EsriObjCtx().ShowMessage = [this](const std::string& s) { Messages.push_back(s); };
        EsriObjCtx().AskSave = [](const std::string&) { return std::optional<bool>(true); };
        broker = std::make_unique<TGDBroker>();
        MainPomPort().aC = {};
        Disp().HledGlob.HledDist = 0.5;
    }
    void TearDown() override {
        gds.reset();
        broker.reset();
        Disp().BlizkeGlob->Clear();
        Disp().HledGlob.OnlyGds = nullptr;
        EsriObjCtx().Reset();
        MainPomPort().aC = {};
        MessageBus().Reset();
    }
    // A new shapefile of the type with the shapes (of the record types, by default the file's), opened
    // for editing.
    void Open(int32_t type, const std::vector<TShape>& shapes, std::vector<int32_t> types = {}) {
        File = dir.Path + "/edit.shp";
        {
            TEsriObj l(File, type, 2);
            TEsriShape s(l);
            for (size_t k = 0; k < shapes.size(); ++k) {
                const TShape& shape = shapes[k];
                s.SetElTyp(k < types.size() ? types[k] : type);
                s.Clear();
                for (const TPart& part : shape) {
                    s.AddPart();
                    for (const TDPoint& p : part)
                        if (s.ElTyp() == 8)
                            s.InsVert(p, 0, 0, s.nVertex() - 1);
                        else
                            s.AddVert(p, 0, 0, false);
                }
                const std::string kod = "A";
                l.AppendX(s, &kod, l.ToKrovak(DRectCenter(s.FPel.ed.Box)));
            }
        }
        gds = TArcInfGds::CreateObj(broker.get(), 18, File);
    }
    TDPoint Ref(const TDPoint& file) const {
        return TransformDP(gds->TrKlic(), gds->Obj().ToKrovak(file));
    }
    // The finder's first candidate: the record's part and vertex (or edge) hit at the file point.
    void Candidate(int32_t rec, int32_t part, int32_t vertex, int32_t edge, const TDPoint& file,
                   uint16_t snap = 2) {
        TBlizkeGds& g = *Disp().BlizkeGlob;
        g.Clear();
        g.nBlizObj = 1;
        TBlizObj& b = g.BlizkeObj[0];
        b = {};
        b.o.Source = gds->GdsHandle();
        b.o.Data.IDO4 = rec;
        b.o.Data.SetIPoz(part);
        b.o.Data.SetIVert(vertex);
        b.o.Data.P[0] = Ref(file);
        g.HledBliz[0] = {};
        g.HledBliz[0].iHrany = edge;
        g.HledBliz[0].aHledPar = snap;
        g.HledBliz[0].BlizVrch = edge == vertex;
    }
    // No candidate: a click gives the free pointer position.
    void Free() {
        Disp().BlizkeGlob->Clear();
        Disp().HledGlob.HledPar = 0;
    }
    void Send(uint16_t cmd, uint16_t ev, const TDPoint& file = {X0, Y0}) {
        TEventRec e;
        e.ev = ev;
        e.evBroker = broker.get();
        e.evButton = mbLeft;
        e.evP = Ref(file);
        gds->CmdEvent(cmd, e);
    }
    void Click(uint16_t cmd, const TDPoint& file) { Send(cmd, GDM_MOUSEDOWN, file); }
    // The record's parts in file coordinates, from the layer's working copy.
    TShape Shape(int32_t rec) {
        TEsriShape& s = gds->Obj().wobj();
        EXPECT_TRUE(gds->Obj().GotoObj(s, rec));
        TShape r;
        for (int32_t p = 0; p < s.NumParts(); ++p)
            r.emplace_back(s.FPPoints.begin() + s.PartStart(p), s.FPPoints.begin() + s.PartEnd(p));
        return r;
    }
    bool UnderEdit(int32_t rec) const { return gds->Obj().AdrRec(rec).eStat & esEdited; }
    uint16_t Stat() const { return MainPomPort().aC.Stat; }

    TTempDirGuard temp;
    TTestDir dir;
    std::string File;
    std::vector<std::string> Messages;
    std::unique_ptr<TGDBroker> broker;
    std::unique_ptr<TArcInfGds> gds;
};

void ExpectSame(const TShape& a, const TShape& b) {
    ASSERT_EQ(a.size(), b.size());
    for (size_t p = 0; p < a.size(); ++p) {
        ASSERT_EQ(a[p].size(), b[p].size()) << "part " << p;
        for (size_t i = 0; i < a[p].size(); ++i) {
            EXPECT_NEAR(a[p][i].X, b[p][i].X, 1e-6) << "part " << p << " vertex " << i;
            EXPECT_NEAR(a[p][i].Y, b[p][i].Y, 1e-6) << "part " << p << " vertex " << i;
        }
    }
}

const TShape Ring = {{At(0, 0), At(0, 10), At(10, 10), At(10, 0), At(0, 0)}};
const TShape Triangle = {{At(20, 0), At(20, 10), At(30, 0), At(20, 0)}};
// Parts 1 and 2 meet at a vertex: the rebuilt shape keeps them apart.
const TShape ThreeParts = {{At(0, 0), At(5, 0), At(10, 0)},
                           {At(10, 0), At(10, 5), At(10, 10), At(10, 15)},
                           {At(20, 0), At(25, 0)}};

} // namespace

TEST_F(ArcInfGdsEditTest, MovingTheFirstVertexOfARingMovesItsClosingVertexToo) {
    Open(5, {Ring});
    gds->StartCmd(64);
    EXPECT_EQ(Disp().HledGlob.OnlyGds, gds.get()) << "a pick searches this layer alone";
    Candidate(1, 0, 0, 0, At(0, 0));
    Click(64, At(0, 0));
    ASSERT_EQ(Stat(), 1);
    EXPECT_TRUE(UnderEdit(1));
    EXPECT_EQ(Disp().HledGlob.OnlyGds, nullptr) << "the new place snaps on every layer";
    Free();
    Send(64, GDM_MOUSEMOVE, At(-2, -1));
    Click(64, At(-3, -2));
    EXPECT_EQ(Stat(), 0);
    EXPECT_FALSE(UnderEdit(1));
    ExpectSame(Shape(1), {{At(-3, -2), At(0, 10), At(10, 10), At(10, 0), At(-3, -2)}});
    gds->EndCmd(64);
    EXPECT_EQ(Disp().HledGlob.OnlyGds, nullptr);
}

TEST_F(ArcInfGdsEditTest, MovingAnInnerVertexOfTheSecondPartLeavesTheOtherParts) {
    Open(3, {ThreeParts});
    gds->StartCmd(64);
    Candidate(1, 1, 4, 4, At(10, 5));
    Click(64, At(10, 5));
    ASSERT_EQ(Stat(), 1);
    Free();
    Send(64, GDM_MOUSEMOVE, At(12, 5));
    Send(64, GDM_ACCEPT); // the place the vertex followed to
    TShape expected = ThreeParts;
    expected[1][1] = At(12, 5);
    ExpectSame(Shape(1), expected);

    // The end vertex of a line keeps all the others.
    Candidate(1, 2, 8, 8, At(25, 0));
    Click(64, At(25, 0));
    Free();
    Click(64, At(25, 3));
    expected[2][1] = At(25, 3);
    ExpectSame(Shape(1), expected);
}

TEST_F(ArcInfGdsEditTest, InsertingBeforeTheFirstVertexPutsTheNewVerticesInFront) {
    const TShape line = {{At(0, 0), At(10, 0)}};
    Open(3, {line});
    gds->StartCmd(65);
    // Confirming with no vertex fixed leaves the shape as it was.
    Candidate(1, 0, 0, -1, At(-1, 0));
    Click(65, At(-1, 0));
    ASSERT_EQ(Stat(), 1);
    EXPECT_FALSE(broker->KrStat.Contains(kr_LzeZpet));
    Send(65, GDM_ACCEPT);
    EXPECT_EQ(Stat(), 0);
    EXPECT_FALSE(UnderEdit(1));
    ExpectSame(Shape(1), line);

    Candidate(1, 0, 0, -1, At(-1, 0));
    Click(65, At(-1, 0));
    Free();
    Send(65, GDM_MOUSEMOVE, At(-3, 0));
    Send(65, GDM_UNDOVERT); // nothing fixed yet: nothing to take back
    Click(65, At(-4, 0));
    EXPECT_TRUE(broker->KrStat.Contains(kr_LzeZpet)) << "take-back once a vertex is fixed";
    Click(65, At(-8, 1));
    Send(65, GDM_UNDOVERT); // the last fixed vertex follows the pointer again
    Send(65, GDM_MOUSEMOVE, At(-7, 2));
    Click(65, At(-7, 2));
    Send(65, GDM_MOUSEMOVE, At(-9, 9));
    Send(65, GDM_ACCEPT);
    ExpectSame(Shape(1), {{At(-7, 2), At(-4, 0), At(0, 0), At(10, 0)}});
}

TEST_F(ArcInfGdsEditTest, InsertingInsideAnEdgeOfARing) {
    Open(5, {Ring});
    gds->StartCmd(65);
    Candidate(1, 0, 1, 1, At(5, 10));
    Click(65, At(5, 10));
    Free();
    Click(65, At(5, 12));
    Send(65, GDM_ACCEPT);
    ExpectSame(Shape(1), {{At(0, 0), At(0, 10), At(5, 12), At(10, 10), At(10, 0), At(0, 0)}});
}

// A ring of three vertices (four with the closing one) and a line of two refuse at the first deletion; the
// command waits for a new pick and the shape is as it was.
TEST_F(ArcInfGdsEditTest, DeletingBelowTheSmallestShapeIsRefusedAtOnce) {
    struct TCase {
        int32_t Type;
        TShape Shape;
        const char* Message;
    };
    const TCase cases[] = {
        {5, Triangle, "Polygon má pouze 3 vrcholy,\rdále nelze rušit !!"},
        {3, {{At(0, 0), At(10, 0)}}, "Línie má pouze 2 vrcholy,\rdále nelze rušit !!"},
    };
    for (const TCase& c : cases) {
        Open(c.Type, {c.Shape});
        Messages.clear();
        gds->StartCmd(66);
        Candidate(1, 0, 1, 1, c.Shape[0][1]);
        Click(66, c.Shape[0][1]);
        EXPECT_EQ(Messages, std::vector<std::string>{c.Message});
        EXPECT_EQ(Stat(), 0);
        EXPECT_FALSE(UnderEdit(1));
        EXPECT_EQ(Disp().HledGlob.OnlyGds, gds.get());
        ExpectSame(Shape(1), c.Shape);
        gds->EndCmd(66);
        gds.reset();
        std::filesystem::remove(File);
    }
}

TEST_F(ArcInfGdsEditTest, DeletedVerticesOfARingKeepItClosed) {
    Open(5, {Ring});
    gds->StartCmd(66);
    Candidate(1, 0, 0, 0, At(0, 0));
    Click(66, At(0, 0));
    ASSERT_EQ(Stat(), 1);
    Click(66, At(10, 0)); // a second vertex would leave a triangle: refused
    EXPECT_EQ(Messages.size(), 1u);
    Send(66, GDM_ACCEPT);
    ExpectSame(Shape(1), {{At(0, 10), At(10, 10), At(10, 0), At(0, 10)}});
}

TEST_F(ArcInfGdsEditTest, EndingTheCommandDuringAnEditLeavesTheShape) {
    Open(5, {Ring});
    gds->StartCmd(64);
    Candidate(1, 0, 2, 2, At(10, 10));
    Click(64, At(10, 10));
    ASSERT_TRUE(UnderEdit(1));
    Free();
    Send(64, GDM_MOUSEMOVE, At(14, 14));
    gds->EndCmd(64);
    EXPECT_FALSE(UnderEdit(1));
    ExpectSame(Shape(1), Ring);
    EXPECT_FALSE(gds->Obj().Modify());
}

TEST_F(ArcInfGdsEditTest, AnUnknownSnapKindAbandonsTheEdit) {
    Open(5, {Ring});
    gds->StartCmd(64);
    Candidate(1, 0, 2, 2, At(10, 10));
    Click(64, At(10, 10));
    ASSERT_EQ(Stat(), 1);
    Candidate(1, 0, 1, 1, At(0, 10), 10);
    Click(64, At(0, 10));
    EXPECT_EQ(Messages, std::vector<std::string>{"TestNewVert,HledPar=?"});
    EXPECT_EQ(Stat(), 0);
    EXPECT_FALSE(UnderEdit(1));
    ExpectSame(Shape(1), Ring);
}

// Kept on Yes: the files are rewritten with the moved vertex, records numbered in index order.
TEST_F(ArcInfGdsEditTest, TheKeptChangesAreReadByOgr) {
    if (std::system("command -v ogrinfo >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "no ogrinfo";
    Open(5, {Triangle, Ring});
    gds->StartCmd(64);
    Candidate(2, 0, 2, 2, At(10, 10));
    Click(64, At(10, 10));
    Free();
    Click(64, At(12.5, 11.25));
    gds->EndCmd(64);
    ASSERT_TRUE(gds->QueryClose());
    gds.reset();
    const std::string out = RunTool("ogrinfo -ro -al -q '" + File + "'");
    EXPECT_NE(out.find("OGRFeature(edit):0"), std::string::npos) << out;
    EXPECT_NE(out.find("OGRFeature(edit):1"), std::string::npos) << out;
    const std::regex moved(R"(POLYGON \(\(-700000 -1000000,-700000 -999990,-699987\.5 -999988\.75,)");
    EXPECT_TRUE(std::regex_search(out, moved)) << out;
}

// Only lines and areas are edited: a record of points in a line layer is refused and stays as it was.
TEST_F(ArcInfGdsEditTest, ARecordOfAnotherKindIsNotEdited) {
    Open(3, {{{At(0, 0), At(5, 0), At(10, 0)}}}, {8});
    for (const uint16_t cmd : {64, 65, 66}) {
        gds->StartCmd(cmd);
        Candidate(1, 0, 1, 1, At(5, 0));
        Click(cmd, At(5, 0));
        EXPECT_EQ(Stat(), 0) << cmd;
        EXPECT_FALSE(UnderEdit(1)) << cmd;
        gds->EndCmd(cmd);
    }
    EXPECT_FALSE(gds->Obj().Modify());
}

// A shape the work copy cannot take back abandons the edit with the message: the index entry, the layer's
// state and the command are as before the edit.
TEST_F(ArcInfGdsEditTest, AShapeThatCannotBeSavedAbandonsTheEdit) {
    TPart long_;
    for (int i = 0; i < 600; ++i)
        long_.push_back(At(i, 100));
    Open(3, {ThreeParts, {long_}, {{At(0, 0), At(1, 1)}}});
    const TEsriAdrRec before = gds->Obj().AdrRec(1);
    gds->StartCmd(64);
    Candidate(1, 1, 4, 4, At(10, 5));
    Click(64, At(10, 5));
    ASSERT_EQ(Stat(), 1);
    Shape(3); // the work copy's window leaves record 1
    {
        // Record 1 spoilt in the work copy: its first part no longer starts at its first point.
        std::fstream f(gds->Obj().FileName(), std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(before.Adr + 8 + 44);
        const int32_t one = 1;
        f.write(reinterpret_cast<const char*>(&one), 4);
    }
    Free();
    Click(64, At(12, 5));
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_NE(Messages[0].find("nelze uložit"), std::string::npos) << Messages[0];
    EXPECT_NE(Messages[0].find("Chybný záznam SHP"), std::string::npos) << Messages[0];
    EXPECT_EQ(Stat(), 0);
    EXPECT_FALSE(UnderEdit(1));
    const TEsriAdrRec after = gds->Obj().AdrRec(1);
    EXPECT_EQ(after.Adr, before.Adr);
    EXPECT_EQ(after.eStat, before.eStat);
    EXPECT_FALSE(gds->Obj().Modify());
}

// A layer freed while its command keeps the search to it lets the search go.
TEST_F(ArcInfGdsEditTest, AFreedLayerLetsTheSearchGo) {
    Open(3, {ThreeParts});
    gds->StartCmd(65);
    ASSERT_EQ(Disp().HledGlob.OnlyGds, gds.get());
    gds.reset();
    EXPECT_EQ(Disp().HledGlob.OnlyGds, nullptr);
}

// A layer freed in the middle of an edit lets go of the picked shape: nothing points into it.
TEST_F(ArcInfGdsEditTest, AFreedLayerLetsItsEditGo) {
    Open(5, {Ring});
    gds->StartCmd(64);
    Candidate(1, 0, 2, 2, At(10, 10));
    Click(64, At(10, 10));
    ASSERT_TRUE(UnderEdit(1));
    ASSERT_EQ(Stat(), 1);
    ASSERT_EQ(MainPomPort().aC.Obj.Source, gds->GdsHandle());
    gds.reset();
    EXPECT_EQ(Stat(), 0);
    EXPECT_EQ(MainPomPort().aC.Obj.Source, 0u);
}
