// The line check on the outside VFK sample's drawing: its parcel boundaries checked with the window's
// defaults, against what GEOS and plain arithmetic find on GDAL's reading of the same boundaries (ogr2ogr,
// WKT: lengths, crossings, shared stretches, ends near other lines, ends of degree 1), and the findings
// written into a design file that GDAL reads back (ogrinfo).
#include "areas/TestSpTree.h"
#include "areas/tests/ExportVseDrawing.h"

#include "dgn/model/DgnObjN_Seed.h"         // DgnSeed2D
#include "platform/testsupport/TestFiles.h" // RunTool
#include "store/DWorkObj.h"
#include "store/DWorkObj_Hooks.h"
#include "store/DWorkObj_Repos.h"
#include "store/FeatQyd.h"

#include <geos_c.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <regex>
#include <set>
#include <sstream>

namespace tarvo::test {
namespace {

class ExportVseLines : public ExportVseDrawingTest {
protected:
    // The check of the boundary lines (the features of the boundary role) with the window's defaults.
    void Run() {
        ReposPorts().VybFeat = [](TFeatureQYD& f, TDefTopoRec& topo, TFeatChooserAnswer&) {
            TFeatureRec rec;
            for (uint16_t i = 1; i < 1000; ++i)
                if (f.GetFeat(i, rec) && rec.TopN == 1)
                    topo.EBits->SetBit(i, true);
            return true;
        };
        T.SetGds(G.get());
        ASSERT_TRUE(T.VyberTopo());
        T.SetTestPar(0.05, 200.01, 0.05, true, true, true, true, true, true);
        T.NulujTest();
        uint32_t t0 = 0, t1 = 0;
        T.TestujObj(t0, t1, N, {});
    }
    TestSpRObj T;
    int32_t N = 0;
};

// The boundary lines of GDAL's HP layer, each as its vertices.
std::vector<std::vector<TDPoint>> HpLines(const std::string& folder) {
    const std::string vfk = UnzipExportVse(folder);
    const std::string csv = folder + "/hp.csv";
    RunTool("ogr2ogr -f CSV '" + csv + "' '" + vfk + "' HP -lco GEOMETRY=AS_WKT 2>&1");
    std::ifstream in(csv);
    std::vector<std::vector<TDPoint>> lines;
    const std::regex wkt(R"(LINESTRING \(([^)]*)\))");
    for (std::string row; std::getline(in, row);) {
        std::smatch m;
        if (!std::regex_search(row, m, wkt))
            continue;
        std::vector<TDPoint> pts;
        std::istringstream coords(std::regex_replace(m[1].str(), std::regex(","), " "));
        for (TDPoint p; coords >> p.X >> p.Y;)
            pts.push_back(p);
        lines.push_back(pts);
    }
    return lines;
}

TEST_F(ExportVseLines, TheBoundariesHaveTwoLongSegmentsAndNothingElse) {
    if (std::system("command -v ogr2ogr >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "no gdal-bin";
    TTestDir dir;
    const std::vector<std::vector<TDPoint>> hp = HpLines(dir.Path);
    // What the plain reading finds: the segments longer than 200.01 m and shorter than 0.05 m, and the pairs
    // of lines crossing without touching (GEOS, through an STR tree).
    std::multiset<double> longOnes;
    int32_t segments = 0, shortOnes = 0, crossings = 0;
    GEOSContextHandle_t h = GEOS_init_r();
    std::vector<GEOSGeometry*> geoms;
    GEOSSTRtree* tree = GEOSSTRtree_create_r(h, 12);
    for (const std::vector<TDPoint>& l : hp) {
        GEOSCoordSequence* cs = GEOSCoordSeq_create_r(h, uint32_t(l.size()), 2);
        for (size_t i = 0; i < l.size(); ++i) {
            GEOSCoordSeq_setXY_r(h, cs, uint32_t(i), l[i].X, l[i].Y);
            if (i > 0) {
                ++segments;
                const double len = DistDP(l[i - 1], l[i]);
                shortOnes += len < 0.05;
                if (len > 200.01)
                    longOnes.insert(std::round(len * 100) / 100);
            }
        }
        geoms.push_back(GEOSGeom_createLineString_r(h, cs));
        GEOSSTRtree_insert_r(h, tree, geoms.back(), geoms.back());
    }
    // Crossing pairs, pairs sharing a stretch (their interiors meet in a line), and line ends closer than
    // 0.05 m to another line without touching it; ends met by no other end are loose.
    struct TQuery {
        GEOSContextHandle_t H;
        const GEOSGeometry* G;
        int32_t Crossings = 0, Duplicates = 0, Close = 0;
    } q{h, nullptr};
    for (const GEOSGeometry* g : geoms) {
        q.G = g;
        GEOSSTRtree_query_r(
            h, tree, g,
            [](void* item, void* data) {
                auto& q = *static_cast<TQuery*>(data);
                const auto* other = static_cast<const GEOSGeometry*>(item);
                if (other >= q.G || GEOSIntersects_r(q.H, q.G, other) != 1)
                    return;
                q.Crossings += GEOSTouches_r(q.H, q.G, other) == 0;
                q.Duplicates += GEOSRelatePattern_r(q.H, q.G, other, "1********") == 1;
            },
            &q);
    }
    std::map<std::pair<int64_t, int64_t>, int32_t> degree;
    auto key = [](const TDPoint& p) { return std::pair{std::llround(p.X * 1e4), std::llround(p.Y * 1e4)}; };
    for (size_t i = 0; i < hp.size(); ++i)
        for (const TDPoint& e : {hp[i].front(), hp[i].back()}) {
            ++degree[key(e)];
            GEOSGeometry* pt = GEOSGeom_createPointFromXY_r(h, e.X, e.Y);
            GEOSGeometry* near =
                GEOSGeom_createRectangle_r(h, e.X - 0.05, e.Y - 0.05, e.X + 0.05, e.Y + 0.05);
            struct TNear {
                GEOSContextHandle_t H;
                const GEOSGeometry *Own, *Pt;
                int32_t* Close;
            } n{h, geoms[i], pt, &q.Close};
            GEOSSTRtree_query_r(
                h, tree, near,
                [](void* item, void* data) {
                    auto& n = *static_cast<TNear*>(data);
                    double d = 1;
                    if (item != n.Own &&
                        GEOSDistance_r(n.H, n.Pt, static_cast<GEOSGeometry*>(item), &d) == 1 && d > 0 &&
                        d < 0.05)
                        ++*n.Close;
                },
                &n);
            GEOSGeom_destroy_r(h, near);
            GEOSGeom_destroy_r(h, pt);
        }
    crossings = q.Crossings;
    const int32_t loose =
        int32_t(std::count_if(degree.begin(), degree.end(), [](const auto& d) { return d.second == 1; }));
    GEOSSTRtree_destroy_r(h, tree);
    for (GEOSGeometry* g : geoms)
        GEOSGeom_destroy_r(h, g);
    GEOS_finish_r(h);
    ASSERT_EQ(hp.size(), 4884u);
    EXPECT_EQ(segments, 4917);
    EXPECT_EQ(longOnes, (std::multiset<double>{207.74, 236.62}));
    EXPECT_EQ(shortOnes, 0);
    EXPECT_EQ(crossings, 0);
    EXPECT_EQ(q.Duplicates, 0);
    EXPECT_EQ(q.Close, 0);
    EXPECT_EQ(loose, 0);

    Run();
    EXPECT_EQ(N, 4884);
    std::multiset<double> found;
    TAbstractRepos& r = *G->Repos();
    for (int32_t i = 0; i < T.ErrO.MMax->Count(); ++i) {
        const auto& s = *static_cast<const TObjSelect*>(T.ErrO.MMax->GetRecPtr(i));
        ASSERT_TRUE(r.GotoObj_(r.sSt, s.Data.IDO4));
        const int32_t k = SelPart(s);
        found.insert(std::round(DistDP(r.sSt.ActObj->GetXY(k), r.sSt.ActObj->GetXY(k + 1)) * 100) / 100);
    }
    EXPECT_EQ(found, longOnes);
    EXPECT_EQ(T.ErrO.MMin->Count(), shortOnes);
    EXPECT_EQ(T.ErrO.Pruser->Count(), crossings);
    EXPECT_EQ(T.ErrO.BlBo->Count(), q.Close);
    EXPECT_EQ(T.ErrO.VolKon->Count(), loose);
    EXPECT_EQ(T.ErrO.Dupl->Count(), q.Duplicates);

    // "Chyby do DGN": the two as texts "D" on level 60.
    const std::string dgn = Write("chyby.dgn", DgnSeed2D());
    int32_t written = 0;
    ChybyDoDgn(T, dgn, 1.5, written);
    EXPECT_EQ(written, 2);
    if (std::system("command -v ogrinfo >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "no ogrinfo";
    const std::string info = RunTool("ogrinfo -al '" + dgn + "' 2>&1");
    const std::regex text(R"(Level \(Integer\) = (\d+)[\s\S]*?Text \(String\) = (\S+))");
    std::multiset<std::string> texts;
    for (auto it = std::sregex_iterator(info.begin(), info.end(), text); it != std::sregex_iterator(); ++it)
        texts.insert((*it)[1].str() + " " + (*it)[2].str());
    EXPECT_EQ(texts, (std::multiset<std::string>{"60 D", "60 D"})) << info;
}

} // namespace
} // namespace tarvo::test
