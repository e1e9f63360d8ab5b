/*
 * Tests the auxiliary drawing source on two white 100 x 100 windows that share one broker. The
 * fixture builds broker, views and source anew for each test and resets the program-wide state
 * around them, because palette, search state and font library live outside these objects. Most
 * tests add elements, which are drawn at once in both views, and then compare pixels, the log of
 * drawings or the bytes of the stored records. The later tests replace the logging renderer with
 * the program's own one, or search for the nearest element, whose results are left in the source's
 * BlObj and in Disp().HledGlob.
 */
#include "display/GdsPm.h"
#include "display/DgContext.h"

#include "display/DGBroker.h"
#include "display/DGBroker_View.h"
#include "display/GdsResFont.h"
#include "display/tests/DisplayFakes.h"
#include "display/tests/FakeFontLib.h"
#include "display/tests/TestShell.h"
#include "foundation/DContexts.h"
#include "foundation/DLibType.h"
#include "foundation/DMath.h" // ResetRoundState
#include "foundation/DSysUtil_Palette.h"
#include "platform/Bitmap.h"
#include "platform/Exception.h"
#include "platform/Messages.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace tarvo {
namespace {

using namespace platform;
using test::Pixels;
using test::TFakeControl;

constexpr TColor Blue = 0xC80A0A; // colour 3 of the tests, red in the low byte

// The auxiliary source with a stand-in renderer: lines and polylines as one-pixel lines through the
// cache, every drawing logged with the view it went to.
class TTestSpom : public TGDSpom {
public:
    TTestSpom() : TGDSpom("Pom Edit") {}
    // Works on CurrentElem and CurrentView, which have to be set before the call. Kinds other than
    // lines and polylines are logged as well but leave no pixels, so a test can count their
    // drawings without depending on their look.
    void DrawCurrentElem(uint16_t) override {
        const TEntita* e = CurrentElem;
        Drawn.push_back({e->eh.EntTyp, CurrentView});
        SetCashProperties(e->dhdr, 0);
        if (e->eh.EntTyp == et_Line) {
            MoveTo_(ToScr(e->A1()));
            LineTo_(ToScr(e->A2()));
        } else if (e->eh.EntTyp == et_Polyline && e->eh.NVert > 1) {
            MoveTo_(ToScr(e->PAPoint()[0]));
            for (int i = 1; i < e->eh.NVert; ++i)
                LineTo_(ToScr(e->PAPoint()[i]));
        }
        // The lines went into the cache, so it is emptied here; tests read the bitmap straight
        // after the call that drew.
        FlushCash();
        // Called while the record still carries the colours of this very drawing, so a hook sees
        // values that are put back afterwards.
        if (OnDraw)
            OnDraw(e);
    }
    struct TDrawn {
        uint8_t Kind;
        TGDView* View;
    };
    std::vector<TDrawn> Drawn;
    // Tests store lambdas here that capture local variables by reference, so they set it back to
    // nullptr before those variables go out of scope.
    std::function<void(const TEntita*)> OnDraw;
};

void ExpectRect(const TDRect& r, const TDRect& e, const char* what) {
    EXPECT_DOUBLE_EQ(r.X1, e.X1) << what;
    EXPECT_DOUBLE_EQ(r.Y1, e.Y1) << what;
    EXPECT_DOUBLE_EQ(r.X2, e.X2) << what;
    EXPECT_DOUBLE_EQ(r.Y2, e.Y2) << what;
}

// Both views show the same world area, so an element without a view of its own is expected to be
// drawn once in each of them.
class SpomTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::StartBroker();
        ResetRoundState();
        ResetHledGlob();
        // Entry 3 is the pen colour most tests pass, and entries 0 and 15 give black and white.
        PaletteCtx().MapColorsSaved[0] = clBlack;
        PaletteCtx().MapColorsSaved[3] = Blue;
        PaletteCtx().MapColorsSaved[15] = clWhite;
        // The broker comes first because AddView registers each view with it, and the source last,
        // so that both views are known when it starts to draw.
        broker = std::make_unique<TGDBroker>();
        a = AddView(ca);
        b = AddView(cb);
        spom = CreateDS<TTestSpom>(broker.get());
    }
    // Members would be destroyed after this method has ended. They are released by hand so that
    // the source goes before the views, the views before the broker, and everything before
    // ResetProgramState.
    void TearDown() override {
        SetGdsFontLib(nullptr);
        spom.reset();
        a.reset();
        b.reset();
        broker.reset();
        ResetProgramState();
    }
    std::unique_ptr<TGDView> AddView(TFakeControl& c) {
        auto v = std::make_unique<TGDView>(&c);
        broker->AddGDV(v.get());
        v->WorldToCan = {0, 0, 1, 0, 1, 0}; // world (x, y) at canvas (y, x)
        // Pixel tests compare with this known white ground, on which NOT-XOR shows the pen's own
        // colour.
        v->WinBMP->FillRect({0, 0, 100, 100}, clWhite);
        return v;
    }
    // Counts erasing too, since an element is hidden by drawing it once more.
    size_t DrawnIn(const TGDView* v) const {
        size_t n = 0;
        for (const auto& d : spom->Drawn)
            n += d.View == v;
        return n;
    }

    // The views get pointers to these controls, so the controls are declared first and outlive
    // them.
    TFakeControl ca{true, 100, 100}, cb{true, 100, 100};
    std::unique_ptr<TGDBroker> broker;
    std::unique_ptr<TGDView> a, b;
    std::unique_ptr<TTestSpom> spom;
};

TEST_F(SpomTest, XorDrawingAndHidingLeaveTheWindowAsItWas) {
    const auto before = Pixels(*a->WinBMP);
    TGDSpomEl* el = spom->AddLine({10, 10}, {10, 60}, 3, 0, 0);
    // The axes are swapped, so the line from (10, 10) to (10, 60) runs along canvas row 10 from
    // column 10 to 60, and column 30 lies on it. For the pen byte 0xC8 on white, NOT(0xFF xor
    // 0xC8) = 0xC8; drawing it again gives NOT(0xC8 xor 0xC8) = 0xFF, which is white.
    EXPECT_EQ(a->WinBMP->Pixel(30, 10) & 0xFFFFFF, Blue) << "NOT-XOR on white shows the pen";
    EXPECT_NE(Pixels(*a->WinBMP), before);
    EXPECT_GT(ca.Updates, 0);
    el->HideEl();
    EXPECT_EQ(Pixels(*a->WinBMP), before);
    EXPECT_EQ(Pixels(*b->WinBMP), before);
}

// The state and the number of drawings are checked after each step, because one drawing too many
// would swap shown and hidden under XOR.
TEST_F(SpomTest, HideShowNestingAndUpdates) {
    TGDSpomEl* el = spom->AddLine({10, 10}, {10, 60}, 3, 0, 0);
    const auto shown = Pixels(*a->WinBMP);
    struct Step {
        const char* op;
        bool hidden;
        size_t draws; // drawings of the element so far, in view a
    };
    // AddLine made drawing 1. Hiding erases with drawing 2, a second hide does nothing, and
    // showing makes drawing 3. The outer begin erases with drawing 4; the inner begin, the hide
    // and show inside the nesting and the first end draw nothing. The last end makes drawing 5, so
    // odd counts go with a visible element and even ones with a hidden one.
    const Step steps[] = {
        {"hide", true, 2}, {"hide", true, 2}, {"show", false, 3}, {"begin", true, 4}, {"begin", true, 4},
        {"hide", true, 4}, {"show", true, 4}, {"end", true, 4},   {"end", false, 5},
    };
    for (const auto& s : steps) {
        const std::string op = s.op;
        if (op == "hide")
            el->HideEl();
        else if (op == "show")
            el->ShowEl();
        else if (op == "begin")
            el->BeginUpdate();
        else
            el->EndUpdate();
        EXPECT_EQ(el->Ehide, s.hidden) << op;
        EXPECT_EQ(DrawnIn(a.get()), s.draws) << op;
    }
    EXPECT_EQ(Pixels(*a->WinBMP), shown);
}

// Without XOR a second drawing would not erase, so hiding paints the element with pen and brush
// set to entry 255 and then gives the record its own colours back.
TEST_F(SpomTest, WithoutXorTheElementIsPaintedInTheBackground) {
    spom->XorMod = false;
    for (bool black : {false, true}) {
        a->SetCerneOkno(black);
        TGDSpomEl* el = spom->AddLine({10, 10}, {10, 60}, 3, 0, 0);
        std::vector<std::pair<uint8_t, uint8_t>> colours;
        spom->OnDraw = [&](const TEntita* e) { colours.push_back({e->dhdr.PenC, e->dhdr.BruC}); };
        // One view is made current on purpose: the two logged drawings show that hiding still
        // reaches both.
        spom->SetView(a.get());
        el->HideEl();
        spom->OnDraw = nullptr;
        const uint8_t bg = 255;
        EXPECT_EQ(colours, (std::vector<std::pair<uint8_t, uint8_t>>(2, {bg, bg}))) << "in both views";
        EXPECT_EQ(el->ElColor(), 3) << "the colours come back";
        EXPECT_EQ(el->EList()->ED()->E()->dhdr.BruC, 1);
        // Each pass removes its element, so the next one starts with an empty list.
        spom->DelElem_(el);
    }
    // On white the parts are painted in entry 255, the background itself.
    a->SetCerneOkno(false);
    PaletteCtx().MapColorsSaved[255] = clWhite;
    // The passes above painted into this bitmap, so it is made white again before the whole
    // picture is compared.
    a->WinBMP->FillRect({0, 0, 100, 100}, clWhite);
    TGDSpomEl* el = spom->AddLine({10, 10}, {10, 60}, 3, 0, 0);
    EXPECT_EQ(a->WinBMP->Pixel(30, 10) & 0xFFFFFF, Blue);
    el->HideEl();
    EXPECT_EQ(Pixels(*a->WinBMP), std::vector<TColor>(100 * 100, clWhite));
}

TEST_F(SpomTest, ExclusiveViewElementsStayOutOfOtherViews) {
    const auto before = Pixels(*b->WinBMP);
    const TDPoint pts[2] = {{10, 10}, {10, 60}};
    // The last argument ties the polyline to view a. Drawing, hiding, showing and moving all have
    // to respect it, as does the element walk tested below.
    TGDSpomEl* el = spom->AddPolyL_ex(2, pts, 3, 0, 0, a.get());
    EXPECT_EQ(DrawnIn(a.get()), 1u);
    EXPECT_EQ(DrawnIn(b.get()), 0u);
    el->HideEl();
    el->ShowEl();
    el->MoveDXY({5, 0});
    EXPECT_EQ(DrawnIn(b.get()), 0u);
    EXPECT_EQ(Pixels(*b->WinBMP), before);
    // The walk needs a work canvas. With WCan null it would return nullptr in any case and the
    // check would prove nothing.
    b->WCan = b->Can;
    spom->SetView(b.get());
    EXPECT_EQ(spom->GetFirstElemPrim(), nullptr) << "the walk skips it in view b";
    a->WCan = a->Can;
    spom->SetView(a.get());
    EXPECT_EQ(spom->GetFirstElemPrim(), el->EList()->RootEntita());
}

// An edit hides the element, changes the record and shows it again. The show must also happen when
// the change throws, or the element would stay hidden.
TEST_F(SpomTest, EditingShowsAgainAlsoWhenItFails) {
    TGDSpomEl* el = spom->AddPolyL0(3, 0, 0);
    EXPECT_TRUE(spom->Drawn.empty()) << "rubber bands start without drawing";
    el->AddVert(TDPoint{10, 10});
    el->AddVert(TDPoint{10, 60});
    EXPECT_EQ(el->nVertex(), 2);
    TGDSpomEl* band = spom->AddPolyLG(3, 0, 0);
    band->AddVert(TDPoint{10, 10}, 0);
    spom->SetView(a.get());
    const size_t draws = spom->Drawn.size();
    EXPECT_THROW(band->InsertVert(1, {50, 60}), Exception) << "structured lines take no inserted vertex";
    EXPECT_FALSE(band->Ehide);
    // Two views are each drawn once to erase and once to show, which makes four drawings although
    // the vertex was refused.
    EXPECT_EQ(spom->Drawn.size(), draws + 4) << "hidden and shown in both views";
    // Brings the colour to a known value first; whether this call draws is not checked, since the
    // count is taken after it.
    el->SetElColor(3);
    const size_t same = spom->Drawn.size();
    el->SetElColor(3);
    EXPECT_EQ(spom->Drawn.size(), same) << "an unchanged colour draws nothing";
    el->SetElColor(5);
    EXPECT_EQ(el->ElColor(), 5);
}

// The element is stored in the list even when its drawing is held back, and lifting the block does
// not draw it later: view a ends with one drawing, that of the second line.
TEST_F(SpomTest, NothingIsDrawnWhileTheRedrawIsBlockedOrAViewRedraws) {
    broker->IncRedrawBlocked();
    spom->AddLine({10, 10}, {10, 60}, 3, 0, 0);
    EXPECT_TRUE(spom->Drawn.empty());
    broker->DecRedrawBlocked();
    // Marks view b as waiting for its own redraw, so drawing into it directly is skipped while
    // view a is still served.
    b->invalid = 1;
    spom->AddLine({10, 10}, {10, 60}, 3, 0, 0);
    EXPECT_EQ(DrawnIn(a.get()), 1u);
    EXPECT_EQ(DrawnIn(b.get()), 0u);
    b->invalid = 0;
}

// Pins the binary layout of the records: the kind number, the total size and the fields each add
// operation fills in itself. A changed size or offset shows up here by the name of the operation.
TEST_F(SpomTest, RecordsOfTheAddOperations) {
    broker->IncRedrawBlocked();
    const TDPoint pts[3] = {{1, 2}, {5, 1}, {3, 7}};
    const TGDPoint gp[2] = {{{1, 0, 0}, {1, 2}}, {{1, 0, 0}, {3, 4}}};
    std::array<TDPoint, 10> ram{};
    for (int i = 0; i < 10; ++i)
        ram[size_t(i)] = {double(i), double(2 * i)};
    struct Case {
        const char* what;
        TGDSpomEl* el;
        uint8_t kind;
        int32_t size;
    };
    const TDispHdr h{4, 1, 0, 0, 2, 1};
    // Sizes are a fixed part plus the variable data. A polyline has 52 bytes and 16 per vertex, so
    // three vertices give 52 + 48 = 100; structured vertices take 20 each. Single texts have 81
    // bytes plus one per character, so "abcd" gives 85, and boxed texts have 161, so "xyz" gives
    // 164. AddTxRam at 132 is 52 + 5 * 16, a polyline of five vertices.
    const Case cases[] = {
        {"AddLine", spom->AddLine({1, 2}, {3, 4}, 3, 1, 0), 1, 84},
        {"AddStraightL", spom->AddStraightL({1, 2}, {3, 4}, 3, 1, 0, 16, 1, 2, 1.5, 2.5, 4, 5), 2, 124},
        {"AddCircle", spom->AddCircle({1, 2}, 3, 3, 1, 0), 3, 84},
        {"AddCircle2", spom->AddCircle2({1, 2}, 0.28, 0.19, 14, 0, 0), 27, 84},
        {"AddCirc3B", spom->AddCirc3B({0, 0}, {1, 1}, {2, 0}, 3, 1, 0), 4, 100},
        {"AddArc3B", spom->AddArc3B({0, 0}, {1, 1}, {2, 0}, 3, 1, 0), 7, 100},
        {"AddEllipseA", spom->AddEllipseA({0, 0}, {2, 1}, h), 5, 84},
        {"AddEllipse", spom->AddEllipse({0, 0}, {2, 1}, {5, 2, 0, 6, 0, 1}, h), 6, 132},
        {"AddArcA", spom->AddArcA({0, 0}, {2, 1}, {1, 0}, {0, 1}, h), 8, 116},
        {"AddRectA", spom->AddRectA({0, 0}, {2, 1}, h), 10, 84},
        {"AddRect", spom->AddRect({0, 0}, {2, 1}, h), 11, 132},
        {"AddRectv", spom->AddRectv({0, 0}, {2, 1}, h), 12, 84},
        {"AddPunkt", spom->AddPunkt({1, 2}, 20, 2, 0.5, 3, 1, 4, 0), 14, 70},
        {"AddPolyB", spom->AddPolyB(3, pts, 20, 2, 0, 3, 1, 4, 1), 15, 70 + 48},
        {"AddPolyB_ex", spom->AddPolyB_ex(3, pts, 20, 2, 0, 3, 1, 4, 1, nullptr), 15, 70 + 48},
        {"AddPolyL", spom->AddPolyL(3, pts, 3, 1, 0), 16, 52 + 48},
        {"AddPolyL_ex", spom->AddPolyL_ex(3, pts, 3, 1, 0, nullptr), 16, 52 + 48},
        {"AddPolyG", spom->AddPolyG(3, pts, 3, 1, 0, 4, 0), 17, 52 + 48},
        {"AddPolyG_G", spom->AddPolyG_G(2, gp, 3, 1, 0, 4, 0), 18, 52 + 40},
        {"AddPolyL0", spom->AddPolyL0(8, 9, 0), 16, 52},
        {"AddPolyLG", spom->AddPolyLG(8, 9, 0), 18, 52},
        {"AddGrid", spom->AddGrid({0, 0}, {-100, 50}, a.get(), 1), 19, 132},
        {"AddText", spom->AddText({1, 2}, "abc", h), 21, 84},
        {"AddTxt", spom->AddTxt({1, 2}, "abcd", 2.5, 45, 3, 5, 4, 1, 2, 1, false), 21, 85},
        {"AddTxtD", spom->AddTxtD({1, 2}, "ab", h, TFontDescEx{{1, 2, 300, 0, 0}, 1, 5, true, 0}), 21, 83},
        {"AddRectText", spom->AddRectText({0, 0}, {2, 1}, h, "xyz"), 29, 164},
        {"AddTxRam", spom->AddTxRam(ram, 3, 0, 0), 16, 132},
    };
    for (const auto& c : cases) {
        // Stops the test here, because the next lines read through the pointer.
        ASSERT_TRUE(c.el) << c.what;
        const TEntita* e = c.el->EList()->ED()->E();
        EXPECT_EQ(e->eh.EntTyp, c.kind) << c.what;
        EXPECT_EQ(int32_t{e->eh.EntSize}, c.size) << c.what;
        EXPECT_EQ(c.el->ElSize(), c.size) << c.what;
    }
    // Finds a record by its name in the table. A misspelt name throws and fails the test instead
    // of handing back a null record.
    auto rec = [&](const char* what) {
        for (const auto& c : cases)
            if (std::string(c.what) == what)
                return c.el->EList()->ED()->E();
        throw std::out_of_range(what);
    };
    EXPECT_EQ(rec("AddLine")->dhdr, (TDispHdr{3, 1, 0, 0, 1, 1})) << "the standard line header";
    EXPECT_EQ(rec("AddCircle2")->Radius(), 0.19) << "the smaller radius is the inner one";
    EXPECT_EQ(rec("AddCircle2")->Radius2(), 0.28);
    // The centre is (1, 2) and the larger radius 0.28 sets the limit: 1 - 0.28 = 0.72 up to 2 +
    // 0.28 = 2.28.
    ExpectRect(rec("AddCircle2")->eh.RL, {0.72, 1.72, 1.28, 2.28}, "circle limit");
    EXPECT_EQ(rec("AddPunkt")->patr().Symb, 16) << "symbols above 16 become 16";
    EXPECT_EQ(rec("AddPunkt")->dhdr, (TDispHdr{3, 1, 0, 0, 4, 1}));
    EXPECT_EQ(rec("AddPolyB")->patr().Symb, 20) << "not limited in a row";
    EXPECT_EQ(rec("AddPolyB")->dhdr.BruS, 0);
    ExpectRect(rec("AddPolyL")->eh.RL, {1, 1, 5, 7}, "polyline limit");
    EXPECT_EQ(rec("AddPolyL")->dhdr, (TDispHdr{3, 1, 0, 0, 0, 1}));
    EXPECT_EQ(rec("AddPolyG")->dhdr, (TDispHdr{3, 1, 0, 0, 4, 0}));
    const TDRect none = rec("AddPolyL0")->eh.RL;
    // A line without vertices carries an inverted rectangle, right edge below left edge, as its
    // sign of being empty.
    EXPECT_LT(none.X2, none.X1) << "no limit yet";
    const TEntita* grid = rec("AddGrid");
    // The step was given as -100; the record keeps its size without the sign.
    EXPECT_EQ(grid->TR().A11, 100);
    EXPECT_EQ(grid->TR().A22, 50);
    EXPECT_EQ(grid->R2().X1, 1);
    // The pen colour of a grid is taken from the global mark colours and not from an argument.
    EXPECT_EQ(grid->dhdr, (TDispHdr{Disp().MarkColors[7], 1, 0, 0, 1, 1}));
    const TGDTextElem tx = rec("AddTxt")->TX();
    // The height is stored in hundredths and the rotation in tenths: 2.5 becomes 250 and 45
    // becomes 450.
    EXPECT_EQ(tx.FontDesc.Height, 250);
    EXPECT_EQ(tx.FontDesc.Rotace, 450);
    EXPECT_EQ(tx.FontDesc.Styl, 1);
    EXPECT_EQ(tx.Centr, 5);
    EXPECT_EQ(tx.TxAtr, 16);
    EXPECT_EQ(rec("AddTxtD")->TX().TxAtr, 0) << "a dependent text does not follow the view";
    EXPECT_EQ(rec("AddText")->TX().FontDesc.Height, 200);
    EXPECT_EQ(std::string(rec("AddText")->Chars(TEntita::TxtOfs, 3)), "abc");
    // For boxed texts NVert is two more than the number of characters, so "xyz" gives 5.
    EXPECT_EQ(int32_t{rec("AddRectText")->eh.NVert}, 5);
    EXPECT_EQ(std::string(rec("AddRectText")->Chars(TEntita::TXRTxtOfs, 3)), "xyz");
    // Of the ten frame points, vertex 1 is point 2 and the last of the five vertices is point 0.
    EXPECT_EQ(rec("AddTxRam")->PAPoint()[1], ram[2]);
    EXPECT_EQ(rec("AddTxRam")->PAPoint()[4], ram[0]);
    broker->DecRedrawBlocked();
}

// NVert is capped at 8192 for both kinds. A boxed text counts two extra in it, so 8190 characters
// remain and the record has 161 + 8190 bytes.
TEST_F(SpomTest, TextsAreCut) {
    broker->IncRedrawBlocked();
    const std::string longText(9000, 'a');
    EXPECT_EQ(int32_t{spom->AddText({0, 0}, longText, {})->EList()->ED()->E()->eh.NVert}, 8192);
    EXPECT_EQ(int32_t{spom->AddRectText({0, 0}, {1, 1}, {}, longText)->EList()->ED()->E()->eh.NVert}, 8192);
    EXPECT_EQ(spom->AddRectText({0, 0}, {1, 1}, {}, longText)->ElSize(), 161 + 8190);
    broker->DecRedrawBlocked();
}

TEST_F(SpomTest, ImagesNeedAnExistingFile) {
    EXPECT_EQ(spom->AddImage({0, 0}, "/no/such/file.png", 0, 0), nullptr);
    EXPECT_EQ(spom->CountEnt(), 0);
    const std::string f = ::testing::TempDir() + "spom_image.png";
    // An empty file will do, since adding an image asks for the file's existence and not for its
    // content.
    FILE* fp = std::fopen(f.c_str(), "wb");
    ASSERT_TRUE(fp);
    std::fclose(fp);
    TGDSpomEl* el = spom->AddImage({1, 2}, f, 0, 12);
    ASSERT_TRUE(el);
    const TEntita* e = el->EList()->ED()->E();
    EXPECT_EQ(int32_t{e->eh.EntSize}, 74 + int32_t(f.size()));
    // The arguments 0 and 12 are not stored as given: the scale becomes 1 and the centring 7.
    EXPECT_EQ(e->IMG().scale, 1.0f);
    EXPECT_EQ(e->IMG().centr, 7);
    EXPECT_EQ(std::string(e->Chars(TEntita::ImgNameOfs, int64_t(f.size()))), f);
    EXPECT_EQ(spom->AddImage({1, 2}, "spom_image.png", 0, 0), nullptr) << "not in the current folder";
    // Gives the source a name in the temporary folder. The drawing itself is not created, as just
    // the folder part serves to complete the relative image name.
    spom->SetSourceName(::testing::TempDir() + "drawing.qyd");
    EXPECT_TRUE(spom->AddImage({1, 2}, "spom_image.png", 2, 3)) << "a relative name from the source's folder";
    std::remove(f.c_str());
}

TEST_F(SpomTest, DeletingClearsTheVariableOnlyForElementsInTheList) {
    TGDSpomEl* el = spom->AddLine({10, 10}, {10, 60}, 3, 0, 0);
    TGDSpomEl* copy = el;
    // The variable is passed by reference, so the call can set it to nullptr once the element has
    // been removed.
    spom->DelElem_(el);
    EXPECT_EQ(el, nullptr);
    EXPECT_EQ(spom->CountEnt(), 0);
    // The element is gone and this is merely its old address. The call has to look it up by
    // comparing addresses, without reading through it, and leaves the variable alone when nothing
    // matches.
    TGDSpomEl* stranger = copy; // no longer in the list
    spom->DelElem_(stranger);
    EXPECT_EQ(stranger, copy);
    TGDSpomEl* none = nullptr;
    spom->DelElem_(none);
    EXPECT_EQ(none, nullptr);
}

TEST_F(SpomTest, MarksAreClearedFromTheLastAndTheListEmptied) {
    TGDSpomEl* m1 = spom->AddLine({10, 10}, {10, 60}, 3, 0, 0);
    TGDSpomEl* m2 = spom->AddLine({20, 10}, {20, 60}, 3, 0, 0);
    TGDSpomEl* kept = spom->AddLine({30, 10}, {30, 60}, 3, 0, 0);
    // The mark lists refer to elements owned by the source's list, so clearing a mark list also
    // has to delete its elements there. The element in ElBedny survives ClearDebug.
    spom->ElDebug = {m1, m2};
    spom->ElBedny = {kept};
    spom->ClearDebug();
    EXPECT_TRUE(spom->ElDebug.empty());
    EXPECT_EQ(spom->CountEnt(), 1);
    EXPECT_EQ(spom->ElColl()[0].get(), kept);
    spom->ClearBedny();
    EXPECT_EQ(spom->CountEnt(), 0);
    EXPECT_EQ(Pixels(*a->WinBMP), std::vector<TColor>(100 * 100, clWhite)) << "erased on the screen";
}

// One ordinary line is left to count, from (10, 10) to (20, 30); each of the others would widen
// the result if it were included.
TEST_F(SpomTest, ExtentsLeaveOutTheMarkedPointTheFenceAndHiddenElements) {
    broker->IncRedrawBlocked();
    spom->AddLine({10, 10}, {20, 30}, 3, 0, 0);
    spom->Bod0El = spom->AddLine({-100, -100}, {0, 0}, 3, 0, 0);
    spom->Fence0El = spom->AddLine({500, 500}, {600, 600}, 3, 0, 0);
    TGDSpomEl* hidden = spom->AddLine({900, 900}, {901, 901}, 3, 0, 0);
    // Sets the flag directly, so the element counts as hidden without any drawing.
    hidden->Ehide = true;
    // Has no vertices and thus an inverted limit, which must not disturb the result either.
    spom->AddPolyL0(8, 9, 0);
    ExpectRect(spom->GetExtents(), {10, 10, 20, 30}, "extents");
    broker->DecRedrawBlocked();
}

TEST_F(SpomTest, SelObjInfoNamesTheGridKind) {
    struct Case {
        int32_t kind;
        const char* text;
    };
    // The second coordinate is printed first, under Y, and both have two decimals, so (100,
    // 12.345) reads Y=12.35 X=100.00. A kind without a name, such as 5, gives a mere dot.
    const Case cases[] = {
        {0, "Klad -  Y=12.35 X=100.00"}, {1, "Křížky -  Y=12.35 X=100.00"}, {5, ".  Y=12.35 X=100.00"}};
    for (const auto& c : cases) {
        TObjSelect oi;
        oi.Data.SetIPoz(c.kind);
        oi.Data.P[0] = {100, 12.345};
        EXPECT_EQ(spom->SelObjInfo(oi), c.text) << c.kind;
    }
}

TEST_F(SpomTest, TiskKr1PrintsTheGridBoldAndLeavesItPlain) {
    broker->IncRedrawBlocked();
    // Gives the grid pen colour 9, which differs from both the colour used while printing and the
    // one left afterwards.
    Disp().MarkColors[7] = 9;
    TGDSpomEl* grid = spom->AddGrid({0, 0}, {100, 100}, a.get(), 1);
    broker->DecRedrawBlocked();
    spom->Drawn.clear();
    // Checks the header during the drawing itself, because colour 15 and width 4 are gone from the
    // record when TiskKr1 returns.
    spom->OnDraw = [&](const TEntita* e) {
        EXPECT_EQ(std::make_pair(e->dhdr.PenC, e->dhdr.PenW), std::make_pair(uint8_t(15), uint8_t(4)));
    };
    spom->TiskKr1(b.get(), grid);
    spom->OnDraw = nullptr;
    ASSERT_EQ(spom->Drawn.size(), 1u);
    EXPECT_EQ(spom->Drawn[0].View, b.get()) << "drawn into the given view";
    // The record is not put back to what it was: the pen ends as colour 7, although the grid was
    // added with 9.
    EXPECT_EQ(grid->EList()->ED()->E()->dhdr, (TDispHdr{7, 0, 0, 0, 1, 1}));
    // Made from the record of a listed grid but not itself in the list, so it shows that the
    // element object is what gets looked up.
    TGDSpomEl stranger(spom.get(), grid->EList()->ED()->E());
    spom->TiskKr1(b.get(), &stranger);
    EXPECT_EQ(spom->Drawn.size(), 1u) << "an element not in the list is not printed";
    Disp().MarkColors[7] = 0;
}

TEST_F(SpomTest, TheShellsAuxiliarySource) {
    // Besides returning the source, the call stores it in Disp().SpomGlob and prepares two hidden
    // elements that can be shown when needed.
    TGDSpom* g = CreateSpomGlob(*broker);
    EXPECT_EQ(Disp().SpomGlob, g);
    EXPECT_EQ(g->SourceType(), "Pom Edit");
    EXPECT_EQ(g->GdsType(), gds_Pm);
    EXPECT_TRUE(g->DSFlag & DsfNoExtent);
    EXPECT_TRUE(g->DsfNoSnap());
    EXPECT_TRUE(g->XorMod);
    ASSERT_TRUE(g->Mer0El && g->PomKurzor);
    EXPECT_TRUE(g->Mer0El->Ehide && g->PomKurzor->Ehide);
    EXPECT_EQ(g->Mer0El->EList()->ED()->E()->dhdr, (TDispHdr{8, 9, 0, 0, 0, 1}));
    const TEntita* k = g->PomKurzor->EList()->ED()->E();
    EXPECT_EQ(k->eh.EntTyp, et_TwoCircles);
    EXPECT_EQ(k->Radius(), 0.19);
    EXPECT_EQ(k->dhdr.PenC, 14);
    // Deleting the source must also clear the global pointer, or later users would reach a
    // destroyed object.
    broker->DelGDS(g, true);
    EXPECT_EQ(Disp().SpomGlob, nullptr);
}

} // namespace
} // namespace tarvo

namespace tarvo {
namespace {

TEST_F(SpomTest, TheWalkSetsThePenModeAndSkipsHiddenElements) {
    broker->IncRedrawBlocked();
    TGDSpomEl* hidden = spom->AddLine({10, 10}, {10, 60}, 3, 0, 0);
    hidden->Ehide = true;
    TGDSpomEl* shown = spom->AddLine({20, 10}, {20, 60}, 3, 0, 0);
    broker->DecRedrawBlocked();
    struct Case {
        bool black, xorMod;
        TPenMode mode;
    };
    // On white NOT-XOR leaves the pen's colour visible and on black plain XOR does, since 0 xor
    // pen = pen. Without XOR the pen simply copies, whatever the window's colour.
    const Case cases[] = {{false, true, pmNotXor}, {true, true, pmXor}, {false, false, pmCopy}};
    for (const auto& c : cases) {
        a->SetCerneOkno(c.black);
        spom->XorMod = c.xorMod;
        a->WCan = a->Can;
        spom->SetView(a.get());
        // A mode none of the cases expects, so a match afterwards proves that the walk has set it.
        a->Can->Pen.Mode = pmMask;
        EXPECT_EQ(spom->GetFirstElemPrim(), shown->EList()->RootEntita());
        EXPECT_EQ(a->Can->Pen.Mode, c.mode) << c.black << c.xorMod;
        // The hidden line comes first in the list, yet the walk starts with the second one and
        // ends right after it.
        EXPECT_EQ(spom->GetNextElemPrim(), nullptr);
    }
    a->WCan = nullptr;
    spom->SetView(a.get());
    EXPECT_EQ(spom->GetFirstElemPrim(), nullptr) << "no canvas, no walk";
}

} // namespace
} // namespace tarvo

namespace tarvo {
namespace {

// The auxiliary source as the program has it, drawing through the element renderer.
TEST_F(SpomTest, MarksThroughTheRendererEraseThemselvesAndComeBackWithEveryPaint) {
    // The fixture's own source stays registered but empty, so every mark seen here comes from the
    // program's renderer.
    auto real = CreateDS<TGDSpom>(broker.get(), "Pom Edit");
    const auto before = Pixels(*a->WinBMP);
    const TDPoint pts[4] = {{10, 10}, {10, 80}, {60, 80}, {10, 10}};
    struct Case {
        const char* what;
        // A function and not a finished element, so that each mark is added when its turn comes,
        // on a window without the others.
        std::function<TGDSpomEl*()> add;
    };
    const Case cases[] = {
        {"line",
         [&] {
             return real->AddLine({10, 10}, {70, 60}, 3, 0, 0);
         }},
        {"polyline", [&] { return real->AddPolyL(4, pts, 3, 0, 0); }},
        {"circles",
         [&] {
             return real->AddCircle2({50, 50}, 20, 10, 3, 0, 0);
         }},
        {"symbol",
         [&] {
             return real->AddPunkt({50, 50}, 4, 3, 0, 3, 0, 3, 0);
         }},
    };
    for (const auto& c : cases) {
        TGDSpomEl* el = c.add();
        EXPECT_NE(Pixels(*a->WinBMP), before) << c.what;
        const auto shown = Pixels(*a->WinBMP);
        // Cleans the stored picture, so marks found on the window after Paint can come from the
        // overlays alone.
        a->CBMP()->FillRect({0, 0, 100, 100}, clWhite);
        a->Paint(nullptr); // the picture, then the overlays again
        EXPECT_EQ(Pixels(*a->WinBMP), shown) << c.what;
        // Under XOR this erases the marks just when Paint has drawn them once; a second drawing
        // would already have removed them and this one would bring them back.
        el->HideEl();
        EXPECT_EQ(Pixels(*a->WinBMP), before) << c.what;
        real->DelElem_(el);
    }
    // The pointer still owns the source and destroys it at the end of the scope, so the broker is
    // told just to let go of it.
    broker->DelGDS(real.get(), false);
}

} // namespace
} // namespace tarvo

namespace tarvo {
namespace {

// Snapped points come from calculation, so they are compared with a small tolerance instead of
// exactly.
void ExpectPoint(const TDPoint& p, const TDPoint& q, const std::string& what) {
    EXPECT_NEAR(p.X, q.X, 1e-9) << what;
    EXPECT_NEAR(p.Y, q.Y, 1e-9) << what;
}

// A font library whose text frames fail.
class TFailingFontLib : public test::TFakeFontLib {
public:
    TRectRam GdsTextRamMP(TGDSource*, const TGdsTxParam&, const TDPoint&, const std::string&,
                          double) override {
        throw Exception("no frame");
    }
};

// The elements overlap around the origin. This does no harm, because FindNearInElem looks at the
// one element it is given and not at its neighbours.
TEST_F(SpomTest, EachKindSnapsByItsOwnRule) {
    const TDPoint poly[3] = {{0, 0}, {10, 0}, {10, 10}};
    const TDispHdr h{3, 0, 0, 0, 1, 1};
    struct Case {
        const char* what;
        TGDSpomEl* el;
        uint16_t kind;
        TDPoint P;
        int32_t count;
        TDPoint offered;
        int32_t vertex;
    };
    // Where a hit is expected, the point lies at most 0.2 from the element, within the distance of
    // 0.5. The polyline's (10.2, 7) falls on its second segment, numbered 1 from zero, while a
    // symbol row numbers its points from one, so the second gives 2. The kinds with count 0 offer
    // nothing even for a point right on them.
    const Case cases[] = {
        {"line", spom->AddLine({0, 0}, {10, 0}, 3, 0, 0), HledPata, {7, 0.2}, 1, {7, 0}, 1},
        {"circle", spom->AddCircle({0, 0}, 5, 3, 0, 0), HledPata, {5.2, 0}, 1, {5, 0}, 0},
        {"circle through three points, all of it",
         spom->AddCirc3B({-5, 0}, {0, 5}, {5, 0}, 3, 0, 0),
         HledPata,
         {0, -5.2},
         1,
         {0, -5},
         0},
        {"two circles: the larger",
         spom->AddCircle2({0, 0}, 0.19, 0.28, 14, 0, 0),
         HledPata,
         {0.3, 0},
         1,
         {0.28, 0},
         0},
        {"rectangle", spom->AddRect({0, 0}, {10, 4}, h), HledPata, {3, 4.2}, 1, {3, 4}, 1},
        {"polyline", spom->AddPolyL(3, poly, 3, 0, 0), HledPata, {10.2, 7}, 1, {10, 7}, 1},
        {"polygon", spom->AddPolyG(3, poly, 3, 0, 0, 4, 0), HledPata, {5, -0.2}, 1, {5, 0}, 0},
        {"symbol row: the point's number",
         spom->AddPolyB(3, poly, 1, 2, 0, 3, 0, 4, 0),
         HledVrchol,
         {10.1, 0.1},
         1,
         {10, 0},
         2},
        {"text: its anchor", spom->AddText({3, 3}, "abc", h), HledPata, {3.1, 3}, 1, {3, 3}, 0},
        {"ellipse", spom->AddEllipseA({0, 0}, {10, 4}, h), HledPata, {0, 2}, 0, {}, 0},
        {"arc", spom->AddArc3B({-5, 0}, {0, 5}, {5, 0}, 3, 0, 0), HledPata, {0, 5}, 0, {}, 0},
        {"symbol", spom->AddPunkt({1, 1}, 4, 3, 0, 3, 0, 3, 0), HledPata, {1, 1}, 0, {}, 0},
        {"construction line",
         spom->AddStraightL({0, 0}, {10, 0}, 3, 0, 0, 0, 0, 0, 1, 1, 3, 3),
         HledPata,
         {5, 0},
         0,
         {},
         0},
        {"rectangle by two points", spom->AddRectA({0, 0}, {10, 4}, h), HledPata, {5, 0}, 0, {}, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(spom->FindNearInElem(c.P, c.kind, 0.5, c.el), c.count) << c.what;
        if (c.count == 0)
            continue;
        EXPECT_EQ(uint32_t{spom->BlObj->BlizkeObj[0].o.Source}, spom->GdsHandle()) << c.what;
        // An offered object is identified by the source's handle and the element's index in the
        // list, not by a pointer.
        EXPECT_EQ(int64_t{spom->BlObj->BlizkeObj[0].o.Data.IDO4}, spom->IndexOfEl(c.el)) << c.what;
        EXPECT_EQ(spom->BlObj->BlizkeObj[0].o.Data.iVert(), c.vertex) << c.what;
        ExpectPoint(spom->BlObj->BlizkeObj[0].o.Data.P[0], c.offered, c.what);
    }
}

TEST_F(SpomTest, ARecordThatDoesNotHoldItsVerticesOffersNothing) {
    const TDPoint poly[3] = {{0, 0}, {10, 0}, {10, 10}};
    TGDSpomEl* el = spom->AddPolyL(3, poly, 3, 0, 0);
    ASSERT_EQ(spom->FindNearInElem({10.2, 7}, HledPata, 0.5, el), 1);
    TEntita* e = el->EList()->ED()->E();
    // 84 bytes hold (84 - 52) / 16 = 2 vertices, while the count claims 400, which would need 6452
    // bytes. The search must compare the two before it reads any vertex.
    e->eh.EntSize = 84;
    e->eh.NVert = 400;
    EXPECT_EQ(spom->FindNearInElem({10.2, 7}, HledPata, 0.5, el), 0);
}

TEST_F(SpomTest, SearchesOverTheListAndOverOneElement) {
    spom->AddLine({0, 1}, {10, 1}, 3, 0, 0);
    TGDSpomEl* nearer = spom->AddLine({0, 0}, {10, 0}, 3, 0, 0);
    spom->ElFind = {nearer};
    // The return value is 0 although two elements are found; the results are read from BlObj. The
    // lines are 0.7 and 0.3 away, and the second one added comes first.
    EXPECT_EQ(spom->FindNearest({5, 0.3}, HledPata, 1.5, {}), 0);
    EXPECT_TRUE(spom->ElFind.empty());
    ASSERT_EQ(spom->BlObj->nBlizObj, 2);
    EXPECT_EQ(int64_t{spom->BlObj->BlizkeObj[0].o.Data.IDO4}, 1) << "the nearer first";
    EXPECT_EQ(int64_t{spom->BlObj->BlizkeObj[1].o.Data.IDO4}, 0);

    TGDSpomEl stranger(spom.get(), nearer->EList()->ED()->E());
    // An element outside the list is not searched, but the search has been started by then: the
    // old results are cleared and the global point, distance and rectangle are set.
    EXPECT_EQ(spom->FindNearInElem({5, 0.3}, HledVrchol, -1.5, &stranger), 0);
    EXPECT_EQ(spom->BlObj->nBlizObj, 0) << "emptied by the start of the search";
    EXPECT_EQ(uint32_t{spom->bl.o.Source}, spom->GdsHandle());
    EXPECT_EQ(Disp().HledGlob.HledPar, HledVrchol);
    EXPECT_EQ(Disp().HledGlob.HledBod, (TDPoint{5, 0.3}));
    EXPECT_EQ(Disp().HledGlob.HledDist, -1.5);
    // The negative distance counts by its size in the rectangle: 5 - 1.5 = 3.5 and 0.3 + 1.5 =
    // 1.8.
    EXPECT_DOUBLE_EQ(Disp().HledGlob.HledRect.X1, 3.5);
    EXPECT_DOUBLE_EQ(Disp().HledGlob.HledRect.Y2, 1.8);
}

// A boxed text is picked four times as far as the distance, by its box and by the frame of its label.
TEST_F(SpomTest, BoxedTextsSearchWithinFourTimesTheDistance) {
    TGDSpomEl* box = spom->AddRectText({0, 0}, {10, 4}, {3, 0, 0, 0, 1, 1}, "ab");
    struct Case {
        const char* what;
        bool font;
        TDPoint P;
        int32_t count;
    };
    // Four times 0.5 reaches 2 units. The point (5, -1.5) is 1.5 from the box's edge and is found,
    // (5, -2.5) is 2.5 away and is not. The point (9, 1.5) lies 1 from the side x = 10, and with a
    // font library it falls in the label's frame as well, which makes two.
    const Case cases[] = {
        {"the box within four times", false, {5, -1.5}, 1},
        {"the box beyond", false, {5, -2.5}, 0},
        {"the box and the label's frame", true, {9, 1.5}, 2},
        {"without a font library the box alone", false, {9, 1.5}, 1},
    };
    for (const auto& c : cases) {
        SetGdsFontLib(c.font ? std::make_unique<test::TFakeFontLib>() : nullptr);
        EXPECT_EQ(spom->FindNearInElem(c.P, HledPata, 0.5, box), c.count) << c.what;
        // The distance is widened for the boxed text alone and must read 0.5 again afterwards,
        // since the search state is shared by the whole program.
        EXPECT_EQ(Disp().HledGlob.HledDist, 0.5) << c.what;
    }
    SetGdsFontLib(std::make_unique<test::TFakeFontLib>());
    // The label's frame runs from the box's centre (5, 2) along x, its top towards -y.
    spom->FindNearInElem({9, 1.5}, HledPata, 0.5, box);
    EXPECT_EQ(spom->BlObj->BlizkeObj[0].o.Data.iVert(), 0) << "the label, inside its frame, comes first";
    EXPECT_EQ(spom->BlObj->HledBliz[0].InObj, 3);

    // The library throws while the widened distance is in force, which tests that it is put back
    // on the way out too.
    SetGdsFontLib(std::make_unique<TFailingFontLib>());
    EXPECT_THROW(spom->FindNearInElem({9, 1.5}, HledPata, 0.5, box), Exception);
    EXPECT_EQ(Disp().HledGlob.HledDist, 0.5) << "restored on failure too";
}

TEST_F(SpomTest, GridNodesWithinTwiceTheDistance) {
    broker->IncRedrawBlocked();
    TGDSpomEl* grids[] = {spom->AddGrid({0, 0}, {10, 5}, a.get(), 0),
                          spom->AddGrid({0, 0}, {10, 5}, a.get(), 1),
                          spom->AddGrid({0, 0}, {1e-6, 1e-6}, a.get(), 1)};
    broker->DecRedrawBlocked();
    spom->SetView(a.get()); // the work rectangle: the window of 100 x 100 metres from (0, 0)
    struct Case {
        const char* what;
        int grid;
        TDPoint P;
        double aDist;
        int32_t count;
        TDPoint node;
    };
    // A distance of 0.5 reaches 1 unit, the limit included. From (20, 12.5) a reach of 2.6 takes
    // in (20, 10) and (20, 15), both 2.5 away. Nodes up to one step of 10 past the work
    // rectangle's edge at 100 still count, so 110 is found and 120 is not. With steps of 1e-6 a
    // reach of 1 would span two million nodes in each direction, and none is offered.
    const Case cases[] = {
        {"a node within twice the distance", 1, {20.6, 10}, 0.5, 1, {20, 10}},
        {"a node at exactly twice the distance", 1, {21, 10}, 0.5, 1, {20, 10}},
        {"no node within twice the distance", 1, {25, 12.5}, 0.5, 0, {}},
        {"two nodes", 0, {20, 12.5}, 1.3, 2, {}},
        {"a step beyond the work rectangle", 0, {110, 10}, 0.5, 1, {110, 10}},
        {"two steps beyond", 0, {120, 10}, 0.5, 0, {}},
        {"a grid far finer than the distance", 2, {20, 10}, 0.5, 0, {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(spom->FindGrid(grids[c.grid], c.P, c.aDist), c.count) << c.what;
        EXPECT_EQ(Disp().HledGlob.HledPar, HledVrchol) << c.what;
        EXPECT_EQ(Disp().HledGlob.HledDist, 2 * c.aDist) << c.what;
        if (c.count == 0)
            continue;
        // The index in the table doubles as the expected type: grids 0 and 1 were added with types
        // 0 and 1, and the third grid, of type 1, finds no node and does not get here.
        EXPECT_EQ(spom->BlObj->BlizkeObj[0].o.Data.iPoz(), c.grid) << c.what << ": the grid's type";
        EXPECT_TRUE(spom->BlObj->HledBliz[0].BlizVrch) << c.what;
        EXPECT_EQ(spom->BlObj->HledBliz[0].aHledPar, HledVrchol) << c.what;
        // Two nodes at equal distance have no order to rely on, so the position is compared just
        // for a single one.
        if (c.count == 1)
            ExpectPoint(spom->BlObj->BlizkeObj[0].o.Data.P[0], c.node, c.what);
    }
    EXPECT_EQ(spom->FindGrid(nullptr, {20, 10}, 0.5), 0);
}

} // namespace
} // namespace tarvo
