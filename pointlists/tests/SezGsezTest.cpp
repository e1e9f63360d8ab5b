// The .SEZ store against an independent reader and writer of the block format (SezBlocks.py beside this
// file): new files, the first write, splits of full index and overview blocks, freeing and reuse of
// blocks, the not-properly-closed mark, number texts, the cursor and the range scans, the territory
// conversion, refused files, and the list class over the store.
#include "pointlists/DGse.h"
#include "pointlists/SezXYZ0_Sez.h"

#include "SezTestKit.h"
#include "foundation/DSysUtil_Errors.h"
#include "platform/Files.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>

namespace tarvo::test {
namespace {

// Beside this file.
const std::string GseScript = [] {
    const std::string self = __FILE__;
    return self.substr(0, self.find_last_of('/') + 1) + "SezBlocks.py";
}();

// The lines the Python tool prints.
std::vector<std::string> GsePy(const std::string& args) {
    std::vector<std::string> lines;
    FILE* p = popen(("python3 '" + GseScript + "' " + args).c_str(), "r");
    if (!p)
        return lines;
    char buf[512];
    std::string cur;
    while (fgets(buf, sizeof buf, p)) {
        cur += buf;
        if (!cur.empty() && cur.back() == '\n') {
            cur.pop_back();
            lines.push_back(cur);
            cur.clear();
        }
    }
    pclose(p);
    return lines;
}

struct TGseWalk {
    std::map<std::string, int64_t> hdr;
    std::vector<std::array<int32_t, 6>> blk; // n typb pocet odkud kam poc
    std::vector<std::string> pts, pre, err;
    std::vector<int32_t> free;
    int64_t size = 0;
};

TGseWalk GseWalk(const std::string& file) {
    TGseWalk w;
    for (const std::string& line : GsePy("walk '" + file + "'")) {
        std::istringstream in(line);
        std::string tag;
        in >> tag;
        if (tag == "size") {
            in >> w.size;
        } else if (tag == "hdr") {
            std::string k;
            int64_t v;
            while (in >> k >> v)
                w.hdr[k] = v;
        } else if (tag == "blk") {
            std::array<int32_t, 6> b{};
            for (auto& v : b)
                in >> v;
            w.blk.push_back(b);
        } else if (tag == "pt") {
            w.pts.push_back(line.substr(3));
        } else if (tag == "pre") {
            w.pre.push_back(line.substr(4));
        } else if (tag == "free") {
            int32_t v;
            while (in >> v)
                w.free.push_back(v);
        } else if (tag == "err") {
            w.err.push_back(line);
        }
    }
    return w;
}

std::vector<int32_t> GseKinds(const TGseWalk& w) {
    std::vector<int32_t> k;
    for (const auto& b : w.blk)
        k.push_back(b[1]);
    return k;
}

GseRec GseRecOf(int32_t ys, int32_t xs, int32_t zs = 0, uint8_t tp = 3, uint8_t znb = 0) {
    GseRec r;
    r.tp = tp;
    r.znb = znb;
    r.Ys = ys;
    r.Xs = xs;
    r.Zs = zs;
    return r;
}

// The points SezBlocks.py writes: point i of group g.
std::pair<GseTklc, GseRec> PyBod(int32_t g, int32_t i) {
    GseTklc k{uint16_t(10 + g / 10), uint16_t(1 + g % 10), uint16_t(1 + 7 * i)};
    GseRec r;
    r.tp = uint8_t(1 + (g + i) % 8);
    r.yxzp = 3;
    r.atrb = uint8_t(i % 16);
    r.znb = uint8_t((g * 7 + i) % 256);
    r.Ys = 1000 * g + i;
    r.Xs = -500000 - 1000 * i - g;
    r.Zs = i % 3 == 0 ? 0 : 10 * i;
    return {k, r};
}

std::string GsePtText(const GseTklc& k, const GseRec& r) {
    return std::to_string(k.ku) + " " + std::to_string(k.na) + " " + std::to_string(k.bo) + " " +
           std::to_string(r.tp) + " " + std::to_string(r.yxzp) + " " + std::to_string(r.atrb) + " " +
           std::to_string(r.znb) + " " + std::to_string(r.Ys) + " " + std::to_string(r.Xs) + " " +
           std::to_string(r.Zs);
}

class SezGsez : public SezFixture {
protected:
    void SetUp() override {
        if (std::system("command -v python3 >/dev/null 2>&1") != 0)
            GTEST_SKIP() << "no python3";
    }
    std::unique_ptr<TGsez> Novy(const std::string& name, uint8_t typCis = 1) {
        std::string lok = "TEST";
        uint8_t pres = 0;
        return std::make_unique<TGsez>(Path(name), fmCreate, lok, pres, typCis, TDPoint{0, 0});
    }
    std::unique_ptr<TGsez> Otevri(const std::string& name, uint32_t mode = OpenRW, uint8_t typCis = 0) {
        std::string lok;
        uint8_t pres = 0;
        return std::make_unique<TGsez>(Path(name), mode, lok, pres, typCis, TDPoint{0, 0});
    }
    std::string Bytes(const std::string& name) const { return platform::ReadWholeFile(Path(name)); }
};

TEST_F(SezGsez, ANewTenDigitFileIsOneHeaderBlock) {
    Novy("novy.SEZ").reset();
    const TGseWalk w = GseWalk(Path("novy.SEZ"));
    EXPECT_EQ(w.size, 512);
    EXPECT_EQ(w.hdr.at("typb"), 173);
    EXPECT_EQ(w.hdr.at("delud"), 8);
    EXPECT_EQ(w.hdr.at("UnitsToM"), 1000);
    EXPECT_EQ(w.hdr.at("nbloku"), 1);
    EXPECT_EQ(w.hdr.at("sez_ver"), 2);
    EXPECT_EQ(w.hdr.at("havarie"), 0);
}

TEST_F(SezGsez, TheFirstPointBuildsThreeIndexLevelsAndTheOverviewAndMarksTheFileOnce) {
    auto g = Novy("a.SEZ");
    EXPECT_EQ(g->GsePis({12, 5, 40}, GseRecOf(1000, 2000)), 0);
    EXPECT_EQ(g->GsePis({12, 5, 40}, GseRecOf(1001, 2001)), 1);
    EXPECT_EQ(g->GetCount(), 1);
    // The mark is on the file as soon as the first change is made.
    EXPECT_EQ(GseWalk(Path("a.SEZ")).hdr.at("havarie"), 1);
    const std::string open = Bytes("a.SEZ");
    g->GseRest();
    TGseWalk w = GseWalk(Path("a.SEZ"));
    EXPECT_EQ(w.hdr.at("havarie"), 0);
    EXPECT_EQ(w.hdr.at("nbloku"), 5);
    EXPECT_EQ(w.hdr.at("bodu"), 1);
    EXPECT_EQ(GseKinds(w), (std::vector<int32_t>{2, 3, 4, 77}));
    ASSERT_EQ(w.pts.size(), 1u);
    EXPECT_EQ(w.pts[0], "12 5 40 3 0 0 0 1001 2001 0"); // sequence 1, slot 9
    EXPECT_EQ(w.pre, (std::vector<std::string>{"12 5 1 40"}));
    EXPECT_TRUE(w.err.empty());
    // Changes after a flush do not mark the file again.
    EXPECT_EQ(g->GsePis({12, 5, 41}, GseRecOf(1, 2)), 0);
    EXPECT_EQ(GseWalk(Path("a.SEZ")).hdr.at("havarie"), 0);
    g.reset();
    EXPECT_NO_THROW(Otevri("a.SEZ"));

    // A file left with the mark is refused and left as it was.
    {
        std::ofstream f(Path("b.SEZ"), std::ios::binary);
        f << open;
    }
    try {
        Otevri("b.SEZ");
        FAIL();
    } catch (const ESezReoError& e) {
        EXPECT_NE(std::string(e.what()).find("Soubor nebyl korektně uzavřen\rProveďte reorganizaci"),
                  std::string::npos);
    }
    EXPECT_EQ(Bytes("b.SEZ"), open);
}

TEST_F(SezGsez, FullIndexAndOverviewBlocksSplit) {
    auto g = Novy("s.SEZ");
    for (uint16_t na = 1; na <= 124; ++na)
        ASSERT_EQ(g->GsePis({10, na, 1}, GseRecOf(na, na)), 0);
    g->GseRest();
    TGseWalk w = GseWalk(Path("s.SEZ"));
    EXPECT_TRUE(w.err.empty()) << w.err.front();
    std::vector<std::array<int32_t, 6>> nac, pre;
    for (const auto& b : w.blk) {
        if (b[1] == 2)
            nac.push_back(b);
        if (b[1] == 77)
            pre.push_back(b);
    }
    ASSERT_EQ(nac.size(), 2u);
    EXPECT_EQ(nac[0][2], 62);
    EXPECT_EQ(nac[1][2], 62);
    EXPECT_EQ(nac[0][4], nac[1][0]); // linked both ways, in key order
    EXPECT_EQ(nac[1][3], nac[0][0]);
    EXPECT_EQ(nac[0][5] + nac[1][5], 124);
    EXPECT_EQ(w.pts.size(), 124u);
    // The overview: every full block gave its last three groups to a new one.
    int32_t groups = 0;
    for (const auto& b : pre) {
        EXPECT_TRUE(b[2] == 17 || b == pre.back()) << b[2];
        groups += b[2];
    }
    EXPECT_EQ(groups, 124);
    EXPECT_EQ(w.pre.size(), 124u);
    EXPECT_EQ(w.pre.front(), "10 1 1 1");
    EXPECT_EQ(w.pre.back(), "10 124 1 1");
}

TEST_F(SezGsez, DeletingTheOnlyPointFreesItsBlocksForTheNextWrite) {
    for (uint8_t typ : {1, 2}) {
        const std::string name = "d" + std::to_string(typ) + ".SEZ";
        auto g = Novy(name, typ);
        ASSERT_EQ(g->GsePis({20, 5, 40}, GseRecOf(1, 1)), 0);
        GseTklc od{20, 5, 40};
        bool zrusil = false;
        g->GseDel(od, {20, 5, 40}, zrusil);
        EXPECT_TRUE(zrusil);
        g->GseRest();
        TGseWalk w = GseWalk(Path(name));
        EXPECT_EQ(w.hdr.at("typb"), typ == 1 ? 173 : 197);
        EXPECT_EQ(w.hdr.at("bodu"), 0);
        EXPECT_EQ(w.hdr.at("pocku"), 0);
        // The point block and both index blocks; the flush rebuilt the overview, freeing its empty block.
        EXPECT_EQ(w.free, (std::vector<int32_t>{5, 2, 3, 4}));
        ASSERT_EQ(g->GsePis({30, 1, 1}, GseRecOf(2, 2)), 0);
        g->GseRest();
        w = GseWalk(Path(name));
        EXPECT_EQ(w.hdr.at("nbloku"), 5);
        EXPECT_TRUE(w.free.empty());
        EXPECT_EQ(w.pts, (std::vector<std::string>{"30 1 1 3 0 0 0 2 2 0"}));
        EXPECT_TRUE(w.err.empty());
    }
}

TEST_F(SezGsez, AListWrittenInPythonReadsBackAndOneWrittenHereWalksInPython) {
    GsePy("write '" + Path("py.SEZ") + "' 40 25");
    {
        auto g = Otevri("py.SEZ", OpenRO);
        ASSERT_EQ(g->GetCount(), 1000);
        for (int32_t gr = 0; gr < 40; ++gr)
            for (int32_t i = 0; i < 25; ++i) {
                const auto [k, r] = PyBod(gr, i);
                GseRec got;
                bool nasel = false;
                g->GseCti(k, got, nasel);
                ASSERT_TRUE(nasel) << gr << " " << i;
                EXPECT_EQ(GsePtText(k, got), GsePtText(k, r));
            }
        int32_t n = 0;
        for (g->First(); !g->eof; g->Next()) {
            const auto [k, r] = PyBod(n / 25, n % 25);
            ASSERT_EQ(GsePtText(g->BodKey(), g->BodRec()), GsePtText(k, r));
            EXPECT_EQ(g->BodInd(), ++n);
        }
        EXPECT_EQ(n, 1000);
        ASSERT_TRUE(g->GotoRec(537));
        EXPECT_EQ(g->BodKey(), PyBod(536 / 25, 536 % 25).first);
    }
    // The same points written here in another order.
    auto g = Novy("cpp.SEZ");
    for (int32_t j = 0; j < 1000; ++j) {
        const int32_t n = (j * 337) % 1000;
        const auto [k, r] = PyBod(n / 25, n % 25);
        ASSERT_EQ(g->GsePis(k, r), 0);
    }
    g.reset();
    const TGseWalk w = GseWalk(Path("cpp.SEZ"));
    EXPECT_TRUE(w.err.empty()) << w.err.front();
    EXPECT_EQ(w.hdr.at("bodu"), 1000);
    EXPECT_EQ(w.hdr.at("pocsku"), 40);
    ASSERT_EQ(w.pts.size(), 1000u);
    for (int32_t n = 0; n < 1000; ++n) {
        const auto [k, r] = PyBod(n / 25, n % 25);
        EXPECT_EQ(w.pts[size_t(n)], GsePtText(k, r));
    }
    EXPECT_EQ(w.pre.size(), 40u);
    EXPECT_EQ(w.pre[0], "10 1 25 169");
}

TEST_F(SezGsez, AWalkSeesWhatIsWrittenAheadOfIt) {
    auto g = Novy("w.SEZ");
    for (uint16_t i = 1; i <= 500; ++i)
        g->GsePis({10, 1, i}, GseRecOf(i, i));
    g->First();
    for (int k = 1; k < 100; ++k)
        g->Next();
    ASSERT_EQ(int{g->BodKey().bo}, 100);
    g->GsePis({10, 1, 400}, GseRecOf(-1, -1));
    g->GsePis({10, 1, 501}, GseRecOf(501, 501));
    std::vector<int32_t> ys;
    for (g->Next(); !g->eof; g->Next())
        if (int{g->BodKey().bo} >= 399)
            ys.push_back(int32_t{g->BodRec().Ys});
    EXPECT_EQ(ys.size(), 103u);
    ASSERT_GE(ys.size(), 3u);
    EXPECT_EQ(ys[1], -1) << "the rewritten point";
    EXPECT_EQ(ys.back(), 501) << "the new point";
}

// A walk's steps follow what happens between them, inside a point block and where it goes on to the
// next point block or group: points written or deleted ahead, lookups that load other blocks or the
// same one, a selection set and cleared. The group (10, 1) holds the odd points 1..59 in two point
// blocks (1..29 and 31..59), the group (10, 2) the points 1, 2 and 40 in two; a point's Ys is its
// number plus 100 times its sketch, its code its number.
TEST_F(SezGsez, AWalkFollowsWhatHappensBetweenItsSteps) {
    GseRec r;
    bool nasel = false;
    auto kody = [](std::initializer_list<int> k) {
        TSetByte s;
        for (int c : k)
            s.set(size_t(c));
        return s;
    };
    auto zrus = [](TGsez& g, uint16_t od, uint16_t po) {
        GseTklc k{10, 1, od};
        bool zrusil = true;
        while (zrusil)
            g.GseDel(k, {10, 1, po}, zrusil);
    };
    struct TRadek {
        const char* co;
        uint16_t od; // the point of (10, 1) the cursor stands on
        std::function<void(TGsez&)> mezi;
        std::vector<std::pair<uint16_t, uint16_t>> dal; // the next points (sketch, number)
    };
    const TRadek radky[] = {
        {"a point written ahead", 3, [](TGsez& g) { g.GsePis({10, 1, 4}, GseRecOf(104, 4, 0, 3, 4)); },
         {{1, 4}, {1, 5}}},
        {"a lookup in another block", 5, [&](TGsez& g) { g.GseCti({10, 1, 59}, r, nasel); }, {{1, 7}, {1, 9}}},
        {"a lookup in the same block", 7, [&](TGsez& g) { g.GseCti({10, 1, 9}, r, nasel); }, {{1, 9}, {1, 11}}},
        {"a code selection", 9, [&](TGsez& g) { g.SetKodSel(kody({15, 31})); }, {{1, 15}, {1, 31}}},
        {"the selection cleared", 11,
         [&](TGsez& g) {
             g.SetKodSel(kody({15}));
             g.ClearBodSel();
         },
         {{1, 13}, {1, 15}}},
        {"a point deleted ahead", 13, [&](TGsez& g) { zrus(g, 15, 15); }, {{1, 17}, {1, 19}}},
        {"a point written at the end of the block", 29,
         [](TGsez& g) { g.GsePis({10, 1, 30}, GseRecOf(130, 30, 0, 3, 30)); }, {{1, 30}, {1, 31}}},
        {"a point written in the next block", 29,
         [](TGsez& g) { g.GsePis({10, 1, 32}, GseRecOf(132, 32, 0, 3, 32)); }, {{1, 31}, {1, 32}}},
        {"the first point of the next block deleted", 29, [&](TGsez& g) { zrus(g, 31, 31); }, {{1, 33}, {1, 35}}},
        {"the next block deleted", 29, [&](TGsez& g) { zrus(g, 31, 59); }, {{2, 1}, {2, 2}}},
        {"a lookup in the next block", 29, [&](TGsez& g) { g.GseCti({10, 1, 35}, r, nasel); }, {{1, 31}, {1, 33}}},
        {"a lookup in the next group", 29, [&](TGsez& g) { g.GseCti({10, 2, 2}, r, nasel); }, {{1, 31}, {1, 33}}},
        {"a lookup of an absent sequence of the next group", 29, [&](TGsez& g) { g.GseCti({10, 2, 70}, r, nasel); },
         {{1, 31}, {1, 33}}},
        {"a code selection at the end of the block", 29, [&](TGsez& g) { g.SetKodSel(kody({37, 1})); },
         {{1, 37}, {2, 1}}},
        {"nothing, at the end of the group", 57, [](TGsez&) {}, {{1, 59}, {2, 1}}},
    };
    int n = 0;
    for (const TRadek& t : radky) {
        auto g = Novy("w" + std::to_string(++n) + ".SEZ");
        for (uint16_t bo = 1; bo < 60; bo += 2)
            g->GsePis({10, 1, bo}, GseRecOf(100 + bo, bo, 0, 3, uint8_t(bo)));
        for (uint16_t bo : {1, 2, 40})
            g->GsePis({10, 2, bo}, GseRecOf(200 + bo, bo, 0, 3, uint8_t(bo)));
        g->First();
        while (!g->eof && g->BodKey().bo != t.od)
            g->Next();
        ASSERT_FALSE(g->eof) << t.co;
        t.mezi(*g);
        for (const auto& [na, bo] : t.dal) {
            g->Next();
            ASSERT_FALSE(g->eof) << t.co;
            EXPECT_EQ(std::make_pair(g->BodKey().na, g->BodKey().bo), std::make_pair(na, bo)) << t.co;
            EXPECT_EQ(int{g->BodRec().Ys}, 100 * na + bo) << t.co;
        }
    }
}

// A walk rewrites the point it stands on in whichever point block it reads, and goes on over the points
// after it: the group (10, 1) holds the points 1..100 in four point blocks, and the walk rewrites a point
// in the second and in the fourth.
TEST_F(SezGsez, AWalkRewritesThePointItStandsOn) {
    {
        auto g = Novy("r.SEZ");
        for (uint16_t bo = 1; bo <= 100; ++bo)
            g->GsePis({10, 1, bo}, GseRecOf(bo, bo));
    }
    auto prepsany = [](int32_t bo) { return bo == 45 || bo == 99; };
    {
        auto g = Otevri("r.SEZ");
        int32_t n = 0;
        for (g->First(); !g->eof; g->Next()) {
            const int32_t bo = g->BodKey().bo;
            ASSERT_EQ(bo, ++n);
            ASSERT_EQ(int32_t{g->BodRec().Ys}, bo);
            if (prepsany(bo)) {
                EXPECT_TRUE(g->RewriteBod(Bod(10, 1, uint16_t(bo), 7, -bo), nullptr)) << bo;
            }
        }
        EXPECT_EQ(n, 100);
    }
    EXPECT_TRUE(GseWalk(Path("r.SEZ")).err.empty());
    auto g = Otevri("r.SEZ", OpenRO);
    for (uint16_t bo = 1; bo <= 100; ++bo) {
        GseRec r;
        bool nasel = false;
        g->GseCti({10, 1, bo}, r, nasel);
        ASSERT_TRUE(nasel) << bo;
        EXPECT_EQ(int32_t{r.Ys}, prepsany(bo) ? -1000 * bo : bo) << bo;
    }
}

// A walk over a list several times its read-ahead gives every point once, in order, whether or not a
// lookup elsewhere comes between its steps, and reads each piece of the file once. The groups differ in
// size, so that the pieces end anywhere: between a sequence block and its point blocks, between the
// point blocks of one sequence block, before the next group's sequence block. One group is larger than
// a sequence block holds, so that its sequence block goes on in others, written after point blocks of
// their own: the walk goes back once for each of them.
TEST_F(SezGsez, AWalkOverManyReadAheadsGivesEveryPointOnce) {
    constexpr int32_t Skupin = 150;
    auto cislo = [](int32_t g, int32_t i) {
        return GseTklc{uint16_t(10 + g / 100), uint16_t(1 + g % 100), uint16_t(1 + 2 * i)};
    };
    std::vector<GseTklc> klice;
    {
        auto g = Novy("v.SEZ");
        for (int32_t s = 0; s < Skupin; ++s)
            for (int32_t i = 0, n = s == 70 ? 4000 : 1 + s * 37 % 140; i < n; ++i) {
                klice.push_back(cislo(s, i));
                ASSERT_EQ(g->GsePis(klice.back(), GseRecOf(int32_t(klice.size()), s)), 0);
            }
    }
    const std::string soubor = Bytes("v.SEZ");
    const int64_t kusu = (int64_t(soubor.size()) / GseBlokLen + TGsez::OknoBloku - 1) / TGsez::OknoBloku;
    ASSERT_GE(kusu, 4);
    int64_t zpet = 0;
    for (size_t k = 0; k < soubor.size(); k += GseBlokLen)
        zpet += uint8_t(soubor[k]) == GseSeq && (soubor[k + 6] != 0 || soubor[k + 7] != 0);
    ASSERT_GE(zpet, 1);
    struct TRadek {
        const char* co;
        uint32_t mode;
        bool hledej; // a lookup of a point further on between the steps
        bool chybi;  // ... of a number no point has
    };
    for (const TRadek& t : {TRadek{"read only", OpenRO, false, false},
                            TRadek{"read only, lookups", OpenRO, true, false},
                            TRadek{"read and write, lookups", OpenRW, true, false},
                            TRadek{"read only, lookups of missing numbers", OpenRO, true, true},
                            TRadek{"read and write, lookups of missing numbers", OpenRW, true, true}}) {
        auto g = Otevri("v.SEZ", t.mode);
        const int64_t pred = g->CteniBloku;
        size_t n = 0;
        for (g->First(); !g->eof; g->Next()) {
            ASSERT_LT(n, klice.size()) << t.co;
            ASSERT_EQ(g->BodKey(), klice[n]) << t.co << " " << n;
            ASSERT_EQ(int32_t{g->BodRec().Ys}, int32_t(n + 1)) << t.co;
            ASSERT_EQ(g->BodInd(), int32_t(n + 1)) << t.co;
            ++n;
            if (t.hledej) {
                GseRec r;
                bool nasel = false;
                // A missing number past the points of the walk's own group or of another one, which
                // reads their sequence block and no point block.
                GseTklc k = klice[t.chybi && n % 2 ? n - 1 : (n * 97) % klice.size()];
                if (t.chybi)
                    k.bo = 60000;
                g->GseCti(k, r, nasel);
                ASSERT_EQ(nasel, !t.chybi) << t.co;
            }
        }
        EXPECT_EQ(n, klice.size()) << t.co;
        if (!t.hledej) {
            EXPECT_LE(g->CteniBloku - pred, kusu + 1 + zpet) << "reads of the walk";
        }
    }
}

TEST_F(SezGsez, TheWalkOfEveryPointClearsTheCountOfAnEmptyPointBlock) {
    {
        auto g = Novy("e.SEZ");
        g->GsePis({10, 1, 1}, GseRecOf(1, 1));
        g->GsePis({10, 1, 40}, GseRecOf(2, 2));
    }
    // The second point block loses its point but keeps its count.
    std::string b = Bytes("e.SEZ");
    size_t at = std::string::npos;
    for (size_t k = GseBlokLen; k + GseBlokLen <= b.size(); k += GseBlokLen)
        if (uint8_t(b[k]) == GseBody && uint8_t(b[k + 8]) == 1)
            at = k;
    ASSERT_NE(at, std::string::npos);
    ASSERT_EQ(uint8_t(b[at + 14]), 1);
    std::memset(&b[at + 10], 0, 4);
    std::ofstream(Path("e.SEZ"), std::ios::binary | std::ios::trunc) << b;
    for (const uint32_t mode : {OpenRO, OpenRW}) {
        std::vector<int32_t> body;
        {
            auto g = Otevri("e.SEZ", mode);
            g->FisrtLastExec([&](void* d) {
                body.push_back(int32_t{static_cast<TGsez*>(d)->BodKey().bo});
                return false;
            });
        }
        EXPECT_EQ(body, std::vector<int32_t>{1}) << mode;
        EXPECT_EQ(uint8_t(Bytes("e.SEZ")[at + 14]), mode == OpenRW ? 0 : 1) << "count of the empty block";
    }
}

TEST_F(SezGsez, ALookupReadsAtMostTheThreeBlocksBelowTheHeader) {
    {
        auto g = Novy("r.SEZ");
        for (int32_t i = 0; i < 300 * 40; ++i)
            g->GsePis({uint16_t(10 + i / 4000), uint16_t(1 + i / 40 % 100), uint16_t(1 + i % 40 * 3)},
                      GseRecOf(i, i));
    }
    auto g = Otevri("r.SEZ", OpenRO);
    int64_t most = 0;
    for (int32_t j = 0; j < 2000; ++j) {
        const int32_t i = (j * 7919) % (300 * 40);
        const int64_t before = g->CteniBloku;
        GseRec r;
        bool nasel = false;
        g->GseCti({uint16_t(10 + i / 4000), uint16_t(1 + i / 40 % 100), uint16_t(1 + i % 40 * 3)}, r, nasel);
        ASSERT_TRUE(nasel);
        EXPECT_EQ(r.Ys, i);
        most = std::max(most, g->CteniBloku - before);
    }
    EXPECT_LE(most, 3);
}

TEST_F(SezGsez, NumberTexts) {
    auto g10 = Novy("n10.SEZ");
    g10->SetActSkcis({10, 1, 0});
    struct Case {
        const char* text;
        GseTklc cb;
        int32_t ier;
    };
    for (const Case& c : {Case{"123", {10, 1, 123}, 0}, Case{"0300010001", {}, 1}}) {
        int32_t ier = 99;
        const GseTklc cb = g10->StrToCB(c.text, ier);
        EXPECT_EQ(ier, c.ier) << c.text;
        if (c.ier == 0) {
            EXPECT_EQ(cb, c.cb) << c.text;
        }
    }
    int32_t ier = 0;
    g10->StrToCB("1200050000", ier);
    EXPECT_EQ(ier, -1);
    EXPECT_EQ(g10->ActSkcis(), (GseTklc{12, 5, 0}));
    EXPECT_EQ(g10->CBToStr({12, 5, 40}), "1200050040");
    EXPECT_EQ(g10->MaskCB({12, 5, 40}), "12-0005-0040");
    EXPECT_EQ(g10->ActSkcisToStr(), "12-0005");
    auto g12 = Novy("n12.SEZ", 2);
    g12->StrToCB("001500010001", ier);
    EXPECT_EQ(ier, 2);
    g12->StrToCB("1234567890123", ier);
    EXPECT_EQ(ier, 13);
    EXPECT_EQ(g12->CBToStr({0, 1, 1}), "Bez čísla");
    GseTklc k{9, 9999, 9999};
    g12->GseIKl(k);
    EXPECT_EQ(k, (GseTklc{10, 0, 1}));
}

TEST_F(SezGsez, TheCursorStepsSeeksAndFindsInNumberOrder) {
    auto g = Novy("c.SEZ");
    for (uint16_t bo : {1, 2, 40})
        g->GsePis({10, 1, bo}, GseRecOf(bo, bo, bo == 2 ? 0 : 5, 3, uint8_t(bo)));
    g->First();
    EXPECT_EQ(g->BodKey().bo, 1);
    g->Next();
    EXPECT_EQ(g->BodKey().bo, 2);
    g->Next();
    EXPECT_EQ(g->BodKey().bo, 40);
    g->Next();
    EXPECT_TRUE(g->eof);
    g->Last();
    EXPECT_EQ(g->BodKey().bo, 40);
    EXPECT_EQ(g->BodInd(), 3);
    int32_t n = -4;
    EXPECT_TRUE(g->KeySeek(n));
    EXPECT_EQ(g->BodKey().bo, 2);
    EXPECT_EQ(n, 2);
    n = 2;
    EXPECT_TRUE(g->KeySeek(n)); // the current ordinal keeps the cursor
    EXPECT_EQ(g->BodKey().bo, 2);
    n = g->GetCount() + 1;
    EXPECT_FALSE(g->KeySeek(n));
    n = 3;
    EXPECT_TRUE(g->KeySeek(n));
    EXPECT_EQ(g->BodKey().bo, 40);

    // An absent number leaves the cursor on the next one.
    EXPECT_FALSE(g->KeyFind({10, 1, 3}));
    EXPECT_EQ(g->BodKey().bo, 40);
    EXPECT_EQ(g->BodInd(), 3);
    EXPECT_TRUE(g->KeyFind({10, 1, 2}));
    EXPECT_EQ(g->BodInd(), 2);
    EXPECT_TRUE(g->KeyFind1({10, 1, 40}));

    g->SetKeySel({10, 1, 5}, {10, 1, 30});
    g->First();
    EXPECT_TRUE(g->eof);
    g->EndKeySel();

    // A range scan with a code selection, and height 0 as no height.
    TSetByte kody;
    kody.set(40);
    g->SetKodSel(kody);
    GseTklc k{10, 1, 1};
    GseRec r;
    bool nasel = false;
    g->GseLst(k, {10, 1, 9999}, r, nasel);
    EXPECT_TRUE(nasel);
    EXPECT_EQ(k.bo, 40);
    g->GseIKl(k);
    g->GseLst(k, {10, 1, 9999}, r, nasel);
    EXPECT_FALSE(nasel);
    g->ClearBodSel();
    g->SetVysSel(false);
    g->First();
    EXPECT_EQ(g->BodKey().bo, 2);
    g->Next();
    EXPECT_TRUE(g->eof);
    g->ClearBodSel();

    // Rewriting the cursor point only under its own number.
    g->First();
    TDSezRec_2 b = Bod(10, 1, 2, 7, 7);
    EXPECT_FALSE(g->RewriteBod(b, nullptr));
    b = Bod(10, 1, 1, 7, 8);
    EXPECT_TRUE(g->RewriteBod(b, nullptr));
    GseRec got;
    g->GseCti({10, 1, 1}, got, nasel);
    EXPECT_EQ(got.Ys, 8000);
    EXPECT_EQ(got.Xs, 7000);
}

TEST_F(SezGsez, ATerritoryTableConvertsATenDigitList) {
    {
        auto g = Novy("t.SEZ");
        g->GsePis({12, 1, 1}, GseRecOf(1, 1));
        g->GsePis({15, 2, 3}, GseRecOf(2, 2));
    }
    const std::string before = Bytes("t.SEZ");
    // Missing: a template to fill in.
    EXPECT_EQ(Otevri("t.SEZ", OpenRW, 2)->ErrorInfo, -4);
    const std::string tpl = Bytes("t.SE3");
    EXPECT_NE(tpl.find("\r\n12=\r\n15=\r\n"), std::string::npos);
    EXPECT_EQ(Bytes("t.SEZ"), before);
    // Incomplete (545 is no 12-digit territory part): refused, the list as it was.
    platform::WriteFileAtomic(Path("t.SE3"), std::string("12=540 ; komentář\r\n15=545\r\n"));
    EXPECT_EQ(Otevri("t.SEZ", OpenRW, 2)->ErrorInfo, -4);
    EXPECT_EQ(Bytes("t.SEZ"), before);
    platform::WriteFileAtomic(Path("t.SE3"), std::string("12=540\n15=9\n"));
    {
        auto g = Otevri("t.SEZ", OpenRW, 2);
        ASSERT_EQ(g->ErrorInfo, 0);
        EXPECT_TRUE(g->JeDvanact());
    }
    const TGseWalk w = GseWalk(Path("t.SEZ"));
    EXPECT_EQ(w.hdr.at("typb"), 197);
    EXPECT_EQ(w.hdr.at("sez_ver"), 3);
    EXPECT_NE(w.hdr.at("iGseV2_V3"), 0);
    EXPECT_EQ(w.pts, (std::vector<std::string>{"9 2 3 3 0 0 0 2 2 0", "540 1 1 3 0 0 0 1 1 0"}));
    EXPECT_TRUE(w.err.empty());
}

TEST_F(SezGsez, FaultyFilesAreRefusedAndLeftAsTheyWere) {
    {
        auto g = Novy("f.SEZ");
        g->GsePis({12, 5, 40}, GseRecOf(1, 1));
    }
    const std::string good = Bytes("f.SEZ");
    struct Case {
        size_t at;
        uint8_t value;
    };
    // The sketch-index block named by the header, its entry count, a sequence block's kind, the
    // territory count.
    for (const Case c : {Case{18, 9}, Case{512 + 14, 125}, Case{1024, 4}, Case{14, 101}}) {
        std::string bad = good;
        bad[c.at] = char(c.value);
        platform::WriteFileAtomic(Path("bad.SEZ"), bad);
        try {
            auto g = Otevri("bad.SEZ");
            GseRec r;
            bool nasel = false;
            g->GseCti({12, 5, 40}, r, nasel);
            g->GsePis({12, 5, 41}, GseRecOf(2, 2));
            ADD_FAILURE() << c.at;
        } catch (const ENeSezError& e) {
            EXPECT_NE(std::string(e.what()).find("\rSoubor není seznam souřadnic"), std::string::npos);
        }
        EXPECT_EQ(Bytes("bad.SEZ"), bad) << c.at;
    }
}

// A walk refuses a damaged list where it meets the fault, and leaves it as it was: each group (10, na)
// holds the points 1..100. In the one-group list the damage lies in the point block of the points
// 31..61, in the sequence entry that names it, or in the header's point count; in the three-group list
// it lies in the second group's sequence block or in the sketch entry that names it, so the walk's
// step to the next group refuses it after the first group's points.
TEST_F(SezGsez, AWalkRefusesADamagedListWhereItMeetsTheFault) {
    for (const uint16_t skupin : {1, 3}) {
        auto g = Novy("d" + std::to_string(skupin) + ".SEZ");
        for (uint16_t na = 1; na <= skupin; ++na)
            for (uint16_t bo = 1; bo <= 100; ++bo)
                g->GsePis({10, na, bo}, GseRecOf(bo, bo));
    }
    const std::string good = Bytes("d1.SEZ"), good3 = Bytes("d3.SEZ");
    size_t body = 0, seq = 0, nac = 0;
    for (size_t k = GseBlokLen; k + GseBlokLen <= good.size(); k += GseBlokLen) {
        if (uint8_t(good[k]) == GseBody && uint8_t(good[k + 8]) == 1)
            body = k;
        if (uint8_t(good[k]) == GseSeq)
            seq = k;
    }
    for (size_t k = GseBlokLen; k + GseBlokLen <= good3.size(); k += GseBlokLen)
        if (uint8_t(good3[k]) == GseNac)
            nac = k;
    ASSERT_TRUE(body != 0 && seq != 0 && nac != 0);
    ASSERT_EQ(uint8_t(good3[nac + 14]), 3);
    // The second group's sequence block, from its entry in the sketch block.
    const size_t seq2 = size_t(uint8_t(good3[nac + 22]) + 256 * uint8_t(good3[nac + 23]) - 1) * GseBlokLen;
    ASSERT_LE(seq2 + GseBlokLen, good3.size());
    ASSERT_EQ(uint8_t(good3[seq2]), GseSeq);
    ASSERT_EQ(good3[nac + 23], 0); // so that the row below makes it block 0
    struct TPripad {
        const char* co;
        const std::string* soubor;
        size_t at;
        uint8_t value;
        int32_t videno; // the points walked before the refusal
    };
    const TPripad pripady[] = {
        {"the point block of another kind", &good, body, GseSeq, 30},
        {"the point block's count past 31", &good, body + 14, 32, 30},
        {"the sequence entry past the last block", &good, seq + 23, 0xFF, 30},
        {"the header's count too small", &good, 504, 50, 50},
        {"the next group's sequence block of another kind", &good3, seq2, GseBody, 100},
        {"the next group's sequence block's count past 124", &good3, seq2 + 14, GseMaxSp + 1, 100},
        {"the next group's sketch entry past the last block", &good3, nac + 23, 0xFF, 100},
        {"the next group's sketch entry of no block", &good3, nac + 22, 0, 100},
    };
    for (const TPripad& t : pripady) {
        std::string bad = *t.soubor;
        bad[t.at] = char(t.value);
        platform::WriteFileAtomic(Path("bad.SEZ"), bad);
        int32_t n = 0;
        try {
            auto g = Otevri("bad.SEZ");
            for (g->First(); !g->eof; g->Next()) {
                ASSERT_EQ(int32_t{g->BodKey().bo}, n % 100 + 1) << t.co;
                ++n;
            }
            ADD_FAILURE() << t.co;
        } catch (const ENeSezError& e) {
            EXPECT_NE(std::string(e.what()).find("\rSoubor není seznam souřadnic"), std::string::npos) << t.co;
        }
        EXPECT_EQ(n, t.videno) << t.co;
        EXPECT_EQ(Bytes("bad.SEZ"), bad) << t.co;
    }
}

// The list class

class SezSezList : public SezGsez {
protected:
    std::unique_ptr<TXyzObjSEZ> List(const std::string& name, uint32_t mode = OpenRW) {
        std::string lok = "TEST";
        uint8_t orez = 0;
        return std::make_unique<TXyzObjSEZ>(Path(name), mode, lok, orez, 1, 1, TDPoint{0, 0});
    }
};

struct TZmenySez {
    TZmenySez() {
        Id = platform::MessageBus().Register([this](platform::TMessage& m) {
            if (m.Msg == GDM_SEZCHANGE)
                W.push_back(m.WParam);
        });
    }
    ~TZmenySez() { platform::MessageBus().Unregister(Id); }
    std::vector<int64_t> W;
    platform::TReceiverId Id = 0;
};

TEST_F(SezSezList, TheListAnswersThroughTheStore) {
    auto l = List("l.SEZ", fmCreate);
    EXPECT_EQ(l->XSourceType, "GSEZ");
    {
        TZmenySez z;
        TDSezRec_2 b = Bod(10, 1, 1, 100, 200);
        EXPECT_EQ(l->PutBod(b), 0);
        platform::MessageBus().processPendingMessages();
        EXPECT_EQ(z.W, (std::vector<int64_t>{1}));
        EXPECT_EQ(l->SelectRows().Size(), 2);
    }
    for (uint16_t bo : {2, 5, 9999}) {
        TDSezRec_2 b = Bod(10, 1, bo, 100 + bo, 200);
        l->PutBod(b);
    }
    l->First();
    EXPECT_EQ(l->CurRec(), 0);
    EXPECT_EQ(l->FindBodK(MakeCisloBoduM2(-1, 10, 1, 1, 0)), 1);
    l->Next();
    l->Prior();
    EXPECT_EQ(l->CurRec(), 1);
    l->SetCurRec(3);
    EXPECT_EQ(l->XYZData()->ActBod->FBod().CbN.c12().c3.bo, 9999);

    std::vector<std::string> s;
    l->VolnaCisla(MakeCisloBoduM2(-1, 10, 1, 0, 0), s);
    EXPECT_EQ(s, (std::vector<std::string>{"0003..0004", "0006..9998"}));
    s.clear();
    l->VolnaCisla(MakeCisloBoduM2(-1, 10, 2, 0, 0), s);
    EXPECT_EQ(s, (std::vector<std::string>{"   1..9999"}));
    s.clear();
    l->PrehledSkupin(s);
    EXPECT_EQ(s, (std::vector<std::string>{"100001"}));
    s.clear();
    l->PrehledCisel(MakeCisloBoduM2(-1, 10, 0, 0, 0), s);
    EXPECT_EQ(s, (std::vector<std::string>{"0001     4  9999"}));

    TDSezRec_2 b = Bod(11, 1, 1, 5, 5);
    l->PutBod(b);
    b = Bod(11, 1, 3, 5, 5);
    l->PutBod(b);
    s.clear();
    l->VolnaCisla(MakeCisloBoduM2(-1, 11, 1, 0, 0), s);
    EXPECT_EQ(s, (std::vector<std::string>{"0002     ", "0004..9999"}));

    b = Bod(12, 1, 3, 5, 5);
    l->PutBod(b);
    s.clear();
    l->VolnaCisla(MakeCisloBoduM2(-1, 12, 1, 0, 0), s);
    EXPECT_EQ(s, (std::vector<std::string>{"0001..0002", "0004..9999"}));
    {
        // Overwriting a point tells of a change only while notification is on; the nearest point after
        // an absent number is the next one.
        TZmenySez z;
        l->PutBod(b);
        {
            TBezZmen bez(*l);
            l->PutBod(b);
        }
        platform::MessageBus().processPendingMessages();
        EXPECT_EQ(z.W.front(), 0);
        EXPECT_EQ(std::count(z.W.begin(), z.W.end(), 0), 1);
        TCisloBoduK cb = MakeCisloBoduM2(-1, 11, 1, 2, 0);
        EXPECT_TRUE(l->GetNearestBodK(cb));
        EXPECT_EQ(l->XYZData()->ActBod->FBod().CbN.c12().c3.bo, 3);
        cb = MakeCisloBoduM2(-1, 90, 1, 1, 0);
        EXPECT_FALSE(l->GetNearestBodK(cb));
    }
    l->DelBod(MakeCisloBoduM2(-1, 12, 1, 3, 0));

    // Deleting some selected points keeps the others under their numbers.
    l->SetSelectRow(0, true);
    l->SetSelectRow(4, true);
    EXPECT_TRUE(l->DeleteVybrane());
    EXPECT_EQ(l->Count(), 4);
    std::vector<uint16_t> left;
    for (l->First(); !l->Eof(); l->Next())
        left.push_back(l->XYZData()->ActBod->FBod().CbN.c12().c3.bo);
    EXPECT_EQ(left, (std::vector<uint16_t>{2, 5, 9999, 3}));
    // And all of them leaves an empty list of its kind.
    l->SelectAll();
    EXPECT_TRUE(l->DeleteVybrane());
    EXPECT_EQ(l->Count(), 0);
    l.reset();
    const TGseWalk w = GseWalk(Path("l.SEZ"));
    EXPECT_EQ(w.hdr.at("typb"), 173);
    EXPECT_EQ(w.hdr.at("bodu"), 0);
    EXPECT_TRUE(w.err.empty());
}

} // namespace
} // namespace tarvo::test
