/*
 * A point-list source is bound to fake lists, and its defaults, parameter file, snapping and
 * drawing are checked. SetSezObj binds a list and reads GlobSezName from the .dgx file beside it;
 * CloseSezObj unbinds it and writes a changed name back. TestNewVert combines the candidate in the
 * global finder, the source's description and the list's defaults into a new vertex. The second
 * fixture draws on a recording canvas, where the calls and their pixel positions can be compared.
 * Finder, hooks, message bus and event loop are global, so whatever a test sets there has to be
 * undone.
 */
#include "display/DGData_S.h"
#include "display/DgContext.h"

#include "DrawFixture.h"
#include "display/DGBroker.h"
#include "display/DGBroker_View.h"
#include "display/DgCash.h"
#include "display/GdsHlXY.h"
#include "display/GdsXyzList.h"
#include "display/tests/FakeXyzList.h"
#include "foundation/DLibType.h"
#include "foundation/DSysUtil_Palette.h"
#include "foundation/tests/StreamTestFiles.h"
#include "foundation/tests/TestFolders.h"
#include "platform/Messages.h"
#include "platform/Path.h"
#include "platform/Sound.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace tarvo;
using tarvo::test::TFakeXyzList;
using tarvo::test::TTestDir;

namespace {

// A point-list source whose protected state the tests read; Describe fills in a vertex snapped on
// it, and its numbers read "1-5-7".
class TTestSourceS : public TGDSourceS {
public:
    TTestSourceS() : TGDSourceS("Sez") {}
    // TestNewVert reaches this for a candidate that is a vertex or a list point; with Describe
    // unset the value stays as it came.
    void SelObjVertData(const TBlizObj&, const THledRec&, TSelObjVert_2& Value, TGDSource*) override {
        if (Describe)
            Describe(Value);
    }
    // A fixed text makes it visible in a label that the point's number was used instead of the
    // name of the snap kind.
    std::string GdsCbToStr(const TCisloBoduKM*) override { return "1-5-7"; }

    std::function<void(TSelObjVert_2&)> Describe;
    using TGDSourceS::DefSezParN;
    using TGDSourceS::DhSez;
    using TGDSourceS::DhSezP;
    using TGDSourceS::MalujBod;
    using TGDSourceS::PocitejMsg;
    using TGDSourceS::PunktSize;
    using TGDSourceS::PunktTyp;
    using TGDSourceS::txxcb;
    using TGDSourceS::VelBodSez;
};

// Stands in for the table window. Free deletes nothing, since the window is a local variable of
// the test that uses it.
class TFakeSWindow : public TGdsWindow {
public:
    bool HandleAllocated() const override { return true; }
    void Close() override { ++Closed; }
    void Free() override {}
    int Closed = 0;
};

class DGDataS : public ::testing::Test {
protected:
    void SetUp() override {
        DGBrokerStartup();
        // The hook captures the fixture, so TearDown has to remove it before the fixture goes; the
        // same holds for the beep and window hooks, which capture locals of a test.
        SetGetGlobSezName([this] { return ProgName; });
    }
    void TearDown() override {
        SetGetGlobSezName(nullptr);
        SetCreateFsezLst(nullptr);
        platform::SetBeepHandler(nullptr);
        ResetHledGlob();
        // One test destroys the global finder; it is made again here so that the next test finds
        // one.
        if (!Disp().BlizkeGlob)
            Disp().BlizkeGlob = std::make_unique<TBlizkeGds>();
        Disp().BlizkeGlob->Clear();
        MessageBus().Reset();
    }
    static platform::TMessageBus& MessageBus() { return platform::MessageBus(); }
    // The global finder holds one candidate on src of the snap kind given: a free point (kind 0) is
    // none with snapping off.
    void Snap(uint16_t kind) {
        TBlizkeGds& f = *Disp().BlizkeGlob;
        f.Clear();
        // The search setting and the candidate get the same kind; for HledVolny the method stops
        // with an empty finder, which is how a free point looks to TestNewVert.
        Disp().HledGlob.HledPar = kind;
        if (kind == HledVolny)
            return;
        TBlizObj b;
        // The candidate names its source by handle, and it has a single point: the second one is
        // undefined.
        b.o.Source = src.GdsHandle();
        b.o.Data.P[0] = {1, 2};
        b.o.Data.P[1] = UndefDPoint;
        THledRec h;
        h.aHledPar = kind;
        f.AddBlizObj(b, h);
    }

    std::string ProgName = "Globalni.xyz";
    TTestDir dir;
    TTestSourceS src;
};

TEST_F(DGDataS, InitDefSezParGivesTheDefaults) {
    // The first argument ends up in BodyZobraz and the second in ZobrazPolohu; the other values do
    // not depend on them.
    src.InitDefSezPar(2, 1);
    const TGdsSezParamN& p = src.DefSezParN;
    EXPECT_EQ(p.BodyZobraz, 2);
    EXPECT_EQ(p.ZobrazPolohu, 1);
    EXPECT_EQ(p.PopisZobraz, 0);
    EXPECT_EQ((std::vector<int>{p.ObrColorGpu, p.ObrColor, p.PopisColor, p.PolColorGpu, p.PolColor}),
              (std::vector<int>{15, 8, 15, 13, 11}));
    EXPECT_EQ((std::vector<int32_t>{p.BodyMerVse, p.BodyMerSolo, p.BodyMerCisla}),
              (std::vector<int32_t>{10000, 10000, 2000}));
    EXPECT_FALSE(p.BodyDleKK);
    EXPECT_EQ(p.BarvyDleKK, (std::array<uint8_t, 8>{15, 14, 13, 12, 11, 10, 9, 8}));

    // The header for the numbers differs from the default one in its pen colour and in nothing
    // else.
    TDispHdr numbers = DefaultDispHdr;
    numbers.PenC = 13;
    EXPECT_EQ(src.DhSez, DefaultDispHdr);
    EXPECT_EQ(src.DhSezP, numbers);
    EXPECT_EQ(src.txxcb.dhdr, DefaultDispHdr);
    EXPECT_EQ(src.txxcb.fn, 201);
    EXPECT_EQ(src.txxcb.fc, 0);
    EXPECT_DOUBLE_EQ(src.txxcb.mx, 1.5);
    EXPECT_DOUBLE_EQ(src.txxcb.my, 1.5);
    EXPECT_DOUBLE_EQ(src.txxcb.ExtMez, 0);
}

TEST_F(DGDataS, CisloBoduKM0IsTheEmptyNumberOfTheStoreKind) {
    // Four bytes 0xFF followed by eight zero bytes; the comparison covers all 12, so the tail must
    // be zeroed too, whatever the store kind.
    const uint8_t empty[12] = {0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0};
    for (TTypRepository t : {tre_unknown, tre_QYD, tre_QY2, tre_QY5}) {
        src.SetTypRepN(t);
        EXPECT_EQ(src.TypRepN(), t);
        EXPECT_EQ(std::memcmp(src.CisloBoduKM0().Raw, empty, 12), 0) << int{t};
    }
    src.SetTypRepN(tre_QY5);
    // Read through the c15 layout, the leading 0xFF bytes are the signed number -1.
    EXPECT_EQ(src.CisloBoduKM0().c15().Kat, -1);
}

// The parameter file takes the list's path with the extension dgx. Without one the name comes from
// the program's hook, and closing with that name unchanged creates no file.
TEST_F(DGDataS, ListWithoutParameterFileKeepsTheProgramsNameAndWritesNothing) {
    TFakeXyzList list(dir.Path + "/body.xyz");
    src.SetSezObj(&list);
    EXPECT_EQ(src.SezObj(), &list);
    EXPECT_EQ(src.GlobSezName, ProgName);
    src.CloseSezObj();
    EXPECT_EQ(src.SezObj(), nullptr);
    EXPECT_FALSE(platform::FileExists(dir.Path + "/body.dgx"));
}

TEST_F(DGDataS, GlobSezNameTravelsThroughTheListsParameterFile) {
    struct Case {
        const char* name;
        std::string file;   // the parameter file before, "" for none
        std::string dgxRel; // its name
        std::string set;    // GlobSezName given before closing, "" keeps what was read
        std::string read;   // GlobSezName after binding
        std::string after;  // the file after closing
    };
    const std::string other = "[start]\r\nVerze=3\r\nGlobSezName=Dane.xyz\r\n[Db]\r\nTyp=1\r\n";
    // On closing, the name is compared with the program's own name, not just with the one read:
    // GLOBALNI.XYZ equals Globalni.xyz apart from case, so the file keeps Dane.xyz. A name that is
    // written replaces one key and leaves Verze and the [Db] section as they were.
    const Case cases[] = {
        {"read, unchanged: nothing written", other, "a.dgx", "", "Dane.xyz", other},
        {"the program's name without regard to case", other, "a.dgx", "GLOBALNI.XYZ", "Dane.xyz", other},
        {"another name replaces only the key", other, "a.dgx", "Nove.xyz", "Dane.xyz",
         "[start]\r\nVerze=3\r\nGlobSezName=Nove.xyz\r\n[Db]\r\nTyp=1\r\n"},
        {"an empty name is not written", other, "a.dgx", "-", "Dane.xyz", other},
        {"a file in upper case", other, "a.DGX", "Nove.xyz", "Dane.xyz",
         "[start]\r\nVerze=3\r\nGlobSezName=Nove.xyz\r\n[Db]\r\nTyp=1\r\n"},
        {"a file without the key", "[Db]\r\nTyp=1\r\n", "a.dgx", "", "Globalni.xyz", "[Db]\r\nTyp=1\r\n"},
        {"no file: one is made", "", "a.dgx", "Nove.xyz", "Globalni.xyz",
         "[start]\r\nGlobSezName=Nove.xyz\r\n"},
    };
    for (const Case& c : cases) {
        // Each case has its own folder and its own source, so neither a file nor a name carries
        // over from the case before.
        TTestDir d;
        if (!c.file.empty())
            d.Write(c.dgxRel, c.file);
        TFakeXyzList list(d.Path + "/a.xyz");
        TTestSourceS s;
        s.SetSezObj(&list);
        EXPECT_EQ(s.GlobSezName, c.read) << c.name;
        // The dash stands for an empty name, because an empty string in the table already means
        // that the name read is kept.
        if (!c.set.empty())
            s.GlobSezName = c.set == "-" ? "" : c.set;
        s.CloseSezObj();
        EXPECT_EQ(s.SezObj(), nullptr) << c.name;
        // The file is read under the name it had at the start, so for a.DGX the new key must have
        // gone into that very file.
        EXPECT_EQ(TTestDir::Read(d.Path + "/" + c.dgxRel), c.after) << c.name;
    }
}

// An empty list name would turn into the bare file name .dgx in the current folder; closing must
// not create it even though the name was changed.
TEST_F(DGDataS, AListWithoutAFileNameWritesNothing) {
    TFakeXyzList list("");
    src.SetSezObj(&list);
    src.GlobSezName = "Nove.xyz";
    src.CloseSezObj();
    EXPECT_EQ(src.SezObj(), nullptr);
    EXPECT_FALSE(platform::FileExists(".dgx"));
}

TEST_F(DGDataS, BindingTheBoundListAgainReadsNothing) {
    dir.Write("a.dgx", "[start]\r\nGlobSezName=Dane.xyz\r\n");
    TFakeXyzList list(dir.Path + "/a.xyz");
    src.SetSezObj(&list);
    src.GlobSezName = "Jiny.xyz";
    // Binding the list that is already bound must not load the file again, or the name set a line
    // earlier would be overwritten by Dane.xyz.
    src.SetSezObj(&list);
    EXPECT_EQ(src.GlobSezName, "Jiny.xyz");
    // Unbinding through SetSezObj(nullptr) does not save: the changed name stays in memory, and
    // the later CloseSezObj has no list whose file it could write.
    src.SetSezObj(nullptr);
    EXPECT_EQ(src.GlobSezName, "Jiny.xyz") << "unbinding reads nothing";
    src.CloseSezObj();
    EXPECT_EQ(TTestDir::Read(dir.Path + "/a.dgx"), "[start]\r\nGlobSezName=Dane.xyz\r\n")
        << "nothing bound: nothing written";
}

TEST_F(DGDataS, CreateGridObjOpensTheListsTableWindow) {
    TFakeXyzList list;
    src.SetSezObj(&list);
    // With no factory set the call does nothing and the grid stays null. Once there is a factory,
    // it receives the bound list and its window becomes the grid.
    src.CreateGridObj();
    EXPECT_EQ(src.GridObj(), nullptr) << "no window layer";

    TFakeSWindow w;
    TGdsXyzList* boundTo = nullptr;
    SetCreateFsezLst([&](TGdsXyzList* l) {
        boundTo = l;
        return &w;
    });
    src.CreateGridObj();
    EXPECT_EQ(src.GridObj(), &w);
    EXPECT_EQ(boundTo, &list);
    // The window is a local that goes out of scope before the source does, so the source has to
    // let go of it first.
    src.SetGridObj(nullptr);
}

TEST_F(DGDataS, TestNewVertFillsQualityCodeAndAttribute) {
    struct Case {
        const char* name;
        bool list;
        bool digi;
        TSezTyp typ;
        uint16_t kind;
        // What the source gives a snapped vertex (kinds 2 and 9); the finder describes the others.
        int8_t kk0;
        uint8_t batr0;
        uint16_t statQ;
        const char* label;
        int8_t kk;
        uint8_t batr;
    };
    // The list's defaults: iTpObr 6, iTpPol 3, iAtr 2 (attribute bits 0x20).
    const Case cases[] = {
        {"free point, no list", false, false, ss_qyd, 0, 0, 0, 0, "Volný bod    ", 8, 3},
        {"free point, digitised list", true, true, ss_qyd, 0, 0, 0, 0, "Volný bod    ", 6, 0x23},
        {"free point, list", true, false, ss_qyd, 0, 0, 0, 0, "Volný bod    ", 8, 0x25},
        {"vertex, no list", false, false, ss_qyd, 2, 0, 9, 0, "Vrchol        ", 8, 9},
        {"vertex without code", true, false, ss_qyd, 2, 0, 0, 0, "Vrchol        ", 3, 0x23},
        {"vertex with code and attribute", true, false, ss_qyd, 2, 5, 7, 0, "Vrchol        ", 5, 7},
        {"list point keeps its attribute", true, false, ss_qyd, 9, 0, 0, 0x0002, "1-5-7", 3, 0},
        {"list point", true, false, ss_qyd, 9, 4, 0, 0x0004, "Bod seznamu   ", 4, 0x23},
        {"near, no list", false, false, ss_qyd, 1, 0, 0, 0, "Pata kolmice  ", 8, 4},
        {"near, list", true, false, ss_qyd2, 1, 0, 0, 0, "Pata kolmice  ", 3, 0x24},
        {"midpoint, digitised XYZ list", true, true, ss_qyd, 3, 0, 0, 0, "Střed usečky  ", 3, 0x24},
        {"extension, digitised XYZ2 list", true, true, ss_qyd2, 8, 0, 0, 0, "Dotažení      ", 6, 0x24},
        {"intersection, digitised XY15 list", true, true, ss_qy15, 6, 0, 0, 0, "Průsečík      ", 6, 0x24},
    };
    TFakeXyzList list;
    list.FiTpObr = 6;
    list.FiTpPol = 3;
    list.FiAtr = 2;
    TEventRec ev;
    for (const Case& c : cases) {
        list.FDigitalizace = c.digi;
        list.FSezTyp = c.typ;
        src.SetSezObj(c.list ? &list : nullptr);
        src.Describe = [&c](TSelObjVert_2& v) {
            v.exN.KK = {c.kk0, 1};
            v.exN.batr = c.batr0;
            v.StatQ = c.statQ;
        };
        Snap(c.kind);
        // A fresh vertex for each case, so that codes filled in by the previous one cannot pass
        // for results.
        TSelObjVert_2 v;
        // The blanks at the end of a label are part of it and are compared as well.
        EXPECT_EQ(src.TestNewVert(&ev, v, &src), c.label) << c.name;
        EXPECT_EQ(v.aHledPar, c.kind) << c.name;
        EXPECT_EQ(v.exN.KK.K_O, c.kk) << c.name;
        // The position code stays as the finder gave it: the source's for a vertex, none otherwise.
        EXPECT_EQ(v.exN.KK.K_P, c.kind == 2 || c.kind == 9 ? 1 : 0) << c.name;
        EXPECT_EQ(v.exN.batr, c.batr) << c.name;
    }
}

TEST_F(DGDataS, TestNewVertRefusesUnknownSnapKindsAndTakesNoPointWithoutANumber) {
    TFakeXyzList list;
    src.SetSezObj(&list);
    int beeps = 0;
    platform::SetBeepHandler([&beeps] { ++beeps; });
    // A vertex that its source describes with a kind the program does not know.
    src.Describe = [](TSelObjVert_2& v) {
        // The candidate itself has the valid kind HledVrchol; the source changes it while
        // describing the vertex, so the kind must be checked after that description.
        v.aHledPar = 10;
        v.StatQ |= 0x0002;
    };
    Snap(HledVrchol);
    TSelObjVert_2 v;
    try {
        src.TestNewVert(nullptr, v, &src);
        FAIL() << "snap kind 10";
    } catch (const platform::Exception& e) {
        EXPECT_STREQ(e.what(), "TestNewVert,HledPar=?");
    }
    // Snapping on and nothing found: the finder beeps and gives no number.
    Disp().BlizkeGlob->Clear();
    Disp().HledGlob.HledPar = HledPata;
    // An empty text means that no point was taken. Quality code and attribute are then still 0,
    // although a list with defaults is bound.
    EXPECT_EQ(src.TestNewVert(nullptr, v, &src), "");
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(v.exN.KK.K_O, 0) << "nothing else happens";
    EXPECT_EQ(v.exN.batr, 0);
    Disp().BlizkeGlob.reset();
    Disp().HledGlob.HledPar = HledVolny;
    // A value that differs from the initial 0 shows that the vertex is left untouched when there
    // is no finder, even for a free point.
    v.exN.batr = 77;
    EXPECT_EQ(src.TestNewVert(nullptr, v, &src), "") << "no finder";
    EXPECT_EQ(v.exN.batr, 77);
}

TEST_F(DGDataS, ItsListsIndexFindsPointsIntoTheSourcesFinder) {
    // Declared before the list, so it is destroyed after it and the temporary folder lasts as long
    // as the index that uses it.
    test::TTempDirGuard temp; // the index's temporary file
    // The shift shows which coordinates are in use: the search at (10.1, 10) is in the list's own,
    // while the point (10, 10) is stored in the finder as (110, 210).
    src.SetTrKlic(T2DTransfShift(100, 200));
    TFakeXyzList list;
    list.Add(1, {10, 10});
    list.Add(2, {10.5, 10});
    list.Add(3, {40, 40});
    list.Source = &src;
    list.InitHledInd(-1);
    TGdsHledXY& x = *list.HledInd();
    x.SetTol(1);

    // With a tolerance of 1, points 1 and 2 at distances 0.1 and 0.4 are candidates, nearest
    // first, and point 3 is not.
    EXPECT_EQ(x.NejBlizsi0XYobr({10.1, 10}), 0);
    const TBlizkeGds& f = *src.BlObj;
    ASSERT_EQ(f.nBlizObj, 2);
    EXPECT_EQ(f.BlizkeObj[0].o.Source, src.GdsHandle());
    EXPECT_EQ(f.BlizkeObj[0].o.Data.cbN(), TFakeXyzList::Cislo(1));
    EXPECT_EQ(f.BlizkeObj[0].o.Data.P[0], (TDPoint{110, 210})) << "in world coordinates";
    EXPECT_EQ(f.HledBliz[0].aHledPar, HledVrchol);
    EXPECT_EQ(f.BlizkeObj[1].o.Data.cbN(), TFakeXyzList::Cislo(2));
    EXPECT_EQ(src.HledFinder()->Source(0), static_cast<TGdsHledSource*>(&src));

    EXPECT_EQ(x.NejBlizsi0XYobr({30, 30}), -1) << "nothing within the tolerance";
    // A search that finds nothing also removes the candidates of the search before it.
    EXPECT_EQ(f.nBlizObj, 0);
}

// Ten pixels per metre in a clip of 400 x 300 pixels; a millimetre of presentation is one pixel.
class DGDataSDraw : public ::testing::Test {
protected:
    void SetUp() override {
        test::StartDrawing();
        test::SetTenPixelsPerMetre(view, canvas);
        test::SetMillimetrePixels(view);
        src.SetTrKlic(T2DTransf());
        src.SetView(&view);
        src.InitDefSezPar(1, 0);
    }
    void TearDown() override { test::StopDrawing(); }
    // Figures drawn: every batch of the cache holds one symbol here.
    size_t Drawn() const {
        // Outlined symbols come as PolyPolyline and filled ones as PolyPolygon; both are counted,
        // so this serves both ways of drawing.
        return canvas.Count(platform::TCanvasOp::PolyPolyline) +
               canvas.Count(platform::TCanvasOp::PolyPolygon);
    }
    // The canvas positions of the drawn symbols' first points.
    std::vector<platform::TPoint> Firsts() const {
        std::vector<platform::TPoint> f;
        for (const platform::TCanvasCall& c : canvas.Calls)
            if (!c.Points.empty())
                f.push_back(c.Points.front());
        return f;
    }

    // As the first member it is destroyed last, after the list that owns the index.
    test::TTempDirGuard temp; // the index's temporary file
    test::TFakeControl control;
    test::TFakeView view{&control};
    platform::TRecordingCanvas canvas;
    TTestSourceS src;
    TFakeXyzList list;
};

TEST_F(DGDataSDraw, KresliBodyDrawsTheSelectedPointsInTheViewAndServesTheQueueEvery501Records) {
    list.Add(1, {10, 10});
    list.Add(2, {20, 10}, false);
    list.Add(3, {100, 10}); // beyond the view
    list.Add(4, {30, 20});
    // Points that are not selected fill the list up to 1002 records. They are not drawn, yet the
    // walk counts them.
    for (uint16_t n = 5; n <= 1002; ++n)
        list.Add(n, {25, 25}, false);
    // The walk serves the bus's queue; it never runs the event loop.
    int pumps = 0, served = 0;
    platform::EventLoop().Pump = [&pumps] { ++pumps; };
    platform::TMessageBus& bus = platform::MessageBus();
    const platform::TReceiverId probe = bus.Register([&served](platform::TMessage&) { ++served; });
    bus.Post(probe, 1);
    // A size of 2 is two pixels here, which puts the corner of the square one pixel from its
    // centre: (10, 10) lies at pixel (100, 100) and its first point at (101, 101).
    src.SetPunktAttr(4, DefaultDispHdr, 0, 0, 2);

    src.KresliBody();
    EXPECT_EQ(served, 0) << "no list";
    EXPECT_EQ(Drawn(), 0u);

    src.SetSezObj(&list);
    src.KresliBody();
    EXPECT_EQ(src.DhSez.PenC, 13);
    EXPECT_EQ(Drawn(), 2u);
    const std::vector<platform::TPoint> at = Firsts();
    ASSERT_EQ(at.size(), 2u);
    EXPECT_EQ(at[0], (platform::TPoint{101, 101})) << "the corner (1, 1) of the square at (100, 100)";
    EXPECT_EQ(at[1], (platform::TPoint{301, 201}));
    // The counter restarts after 501 records, so 1002 records end at 0. One message was posted,
    // and it is gone after the first service.
    EXPECT_EQ(served, 1) << "served after the 501st record";
    EXPECT_EQ(src.PocitejMsg, 0);

    // One record fewer leaves 1001, which is one service and a remainder of 500. Selected has to
    // keep the same length as Body.
    list.Body.resize(1002 - 1); // 501 + 500
    list.Selected.resize(list.Body.size());
    bus.Post(probe, 1);
    src.KresliBody();
    EXPECT_EQ(served, 2);
    EXPECT_EQ(src.PocitejMsg, 500);
    EXPECT_EQ(pumps, 0);
    // The pump and the receiver capture locals by reference, so both are taken away before the
    // test returns.
    platform::EventLoop() = {};
    bus.Unregister(probe);

    // The list's coordinates go through the auxiliary transform first.
    canvas.Clear();
    src.SetPomTrKlic(T2DTransfShift(5, 5));
    src.KresliBody();
    const std::vector<platform::TPoint> moved = Firsts();
    ASSERT_EQ(moved.size(), 2u);
    // 10 + 5 is 15 metres or 150 pixels, plus the one pixel to the corner.
    EXPECT_EQ(moved[0], (platform::TPoint{151, 151}));
}

TEST_F(DGDataSDraw, KresliVybraneBodyMarksTheSelectedPointsTheIndexFinds) {
    list.Add(1, {10, 10});
    list.Add(2, {20, 10}, false);
    list.Add(3, {50000, 50000}); // far outside: its cell is not walked
    list.Add(4, {30, 20});

    // A call without a list must return quietly; MalujBod then stays false through the next two
    // reasons for not drawing, no index and nothing selected.
    src.KresliVybraneBody();
    src.SetSezObj(&list);
    src.KresliVybraneBody();
    EXPECT_FALSE(src.MalujBod) << "no index";
    list.InitHledInd(-1);
    list.Selected.assign(list.Selected.size(), false);
    src.KresliVybraneBody();
    EXPECT_FALSE(src.MalujBod) << "nothing selected";
    EXPECT_EQ(Drawn(), 0u);

    list.Selected = {true, false, true, true};
    // Set back to zero so that the lookups of the coming drawing alone are counted.
    list.Lookups = 0;
    src.VelBodSez = 2;
    src.KresliVybraneBody();
    EXPECT_TRUE(src.MalujBod);
    EXPECT_EQ(src.PunktTyp, 4);
    // Points 1, 2 and 4 are looked up, since the index knows places and not selection; point 2 is
    // dropped afterwards, which leaves two symbols. Point 3 is never fetched.
    EXPECT_EQ(list.Lookups, 3) << "the points of the cells of the view";
    EXPECT_EQ(canvas.Count(platform::TCanvasOp::PolyPolygon), 2u) << "filled, without pen";
    const std::vector<platform::TPoint> at = Firsts();
    ASSERT_EQ(at.size(), 2u);
    EXPECT_EQ(at[0], (platform::TPoint{101, 101}));
    EXPECT_EQ(at[1], (platform::TPoint{301, 201}));
    const platform::TCanvasCall& call = canvas.Calls.back();
    EXPECT_EQ(call.Pen.Style, platform::psClear);
}

TEST_F(DGDataSDraw, KresliVybraneBodySizesTheSymbol) {
    struct Case {
        double vel, drawn;
    };
    // 0.3 is raised to 0.5, the sizes 0.5 and 0.7 are drawn as 1, and from 1 upwards the size
    // stays as given.
    const Case cases[] = {{0.3, 0.5}, {0.5, 1}, {0.7, 1}, {1, 1}, {1.2, 1.2}};
    list.Add(1, {10, 10});
    list.InitHledInd(-1);
    src.SetSezObj(&list);
    for (const Case& c : cases) {
        src.SetPunktAttr(4, DefaultDispHdr, 0, 0, c.drawn);
        // The expected value is what SetPunktAttr stores for the listed size, so the comparison
        // does not depend on the unit in which PunktSize is kept.
        const double expected = src.PunktSize;
        src.VelBodSez = c.vel;
        src.KresliVybraneBody();
        EXPECT_DOUBLE_EQ(src.PunktSize, expected) << c.vel;
    }
}

} // namespace
