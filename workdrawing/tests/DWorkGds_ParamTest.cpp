/*
 * Checks the drawing parameters that a work drawing keeps for the views showing it. Each view has
 * a 187-byte level record, with an optional set of visible features beside it; SetDrawParam
 * combines this record with the view's scale into the switches used while drawing, and SetDhdr
 * derives an element's pen and brush. Initial values come from colour, visibility and parameter
 * files next to the drawing, so a test has to write those before the drawing is opened and the
 * views are made. SaveLvlToSvg and LoadLvlFromSvg carry the record and its set through a stream,
 * where a damaged set must not spoil the record.
 */
#include "workdrawing/tests/QydBuilder.h"

#include "display/DGBroker_Save.h" // TViewSaveGdsRec
#include "display/DGBroker_View.h"
#include "display/DgLvlColor.h"
#include "foundation/DClasses.h"
#include "foundation/DStream.h"
#include "foundation/DSysUtil_Forms.h"
#include "platform/Path.h"
#include "store/DWorkObj.h"
#include "store/FeatQyd.h"
#include "workdrawing/DWorkGds_Msg.h"
#include "workdrawing/DWorkGds_Param.h"

#include <cstring>

namespace tarvo::test {
namespace {

// The stored record built byte by byte, apart from the record's own codec.
struct TLvlBytes {
    // Zeroed, so that bytes no field owns have a known value when the written record is compared.
    uint8_t b[187] = {};
    // Several fields start at odd offsets, such as 9 and 29, so the values are copied as bytes.
    template <class T> void At(int32_t ofs, T v) { std::memcpy(b + ofs, &v, sizeof v); }
};

TEST(WorkGdsLvlRecord, StoredFormRoundTripsAtItsOffsets) {
    TLvlBytes s;
    s.b[0] = 1;                 // BodyZobraz
    s.At<int32_t>(9, 5000);     // ParN.BodyMerSolo
    s.At<uint16_t>(29, 3);      // FeatMode
    s.b[31] = 7;                // OneColor
    s.At<uint16_t>(33, 2);      // QydVzhled
    s.b[39] = 1;                // JeTopoF
    s.b[43] = 1;                // NemalujBremena
    s.At<float>(44, 0.5f);      // VelKriz
    s.At<float>(48, 1.5f);      // RadOkoli
    s.At<int32_t>(52, 2880);    // MerKresby
    // The colours run from level 127 down to 1, so level n has index 127 - n: byte 60 is Col[0]
    // and byte 186 is Col[126].
    s.b[60] = 12;               // Col, level 127
    s.b[186] = 9;               // Col, level 1
    TGdsPolyParLvl2 r;
    r.Read(s.b);
    EXPECT_EQ(r.ParN.BodyZobraz, 1);
    EXPECT_EQ(r.ParN.BodyMerSolo, 5000);
    EXPECT_EQ(r.FeatMode, 3);
    EXPECT_EQ(r.OneColor, 7);
    EXPECT_EQ(r.QydVzhled, 2);
    EXPECT_TRUE(r.JeTopoF);
    EXPECT_TRUE(r.NemalujBremena);
    EXPECT_FALSE(r.TextyNakonec);
    EXPECT_FLOAT_EQ(r.VelKriz, 0.5f);
    EXPECT_FLOAT_EQ(r.RadOkoli, 1.5f);
    EXPECT_EQ(r.MerKresby, 2880);
    EXPECT_EQ(r.Col[0], 12);
    EXPECT_EQ(r.Col[126], 9);
    // Left uninitialised, so the comparison also shows that Write fills all 187 bytes, the gaps
    // between the fields included.
    uint8_t out[187];
    r.Write(out);
    EXPECT_EQ(std::memcmp(out, s.b, 187), 0);

    // The set's address carries no meaning: written as 0, ignored on reading.
    s.At<uint32_t>(56, 0xDEADBEEF);
    // A set is in place before reading: Read must neither replace it by the stored number nor drop
    // it.
    r.wBits = std::make_unique<TEBits>();
    r.Read(s.b);
    EXPECT_NE(r.wBits, nullptr);
    r.Write(out);
    EXPECT_EQ(out[56] | out[57] | out[58] | out[59], 0);
}

class WorkGdsParamTest : public WorkGdsTest {
protected:
    void SetUp() override {
        WorkGdsTest::SetUp();
        // The level-colour table is global. It is reset before and after a test, or a default
        // changed in one test would show up in the next.
        ResetLvlColorGlob();
    }
    // The drawing goes first, then the views, and both before the base class takes down its own
    // part.
    void TearDown() override {
        G.reset();
        Views.reset();
        ResetLvlColorGlob();
        WorkGdsTest::TearDown();
    }
    // A drawing of three features at drawing scale 1000, opened for edit with the parameter file
    // (a new drawing starts without one) and shown in the two views.
    void Make(const std::string& name = "P.QYD", const std::string& dgx = {}) {
        // Creates the file and closes it at once. The parameter file is written between this and
        // the second opening, which is the one that reads it.
        Open(Path(name), otNew, Catalogue(Feats)).reset();
        if (!dgx.empty())
            Write(platform::ChangeFileExt(name, ".dgx"), dgx);
        G = Open(Path(name), otEdit);
        G->Repos()->SetDrawScale(1000);
        Views = std::make_unique<TTwoViews>(Broker);
    }
    // Finds the entry of this drawing among the drawings shown in the view; null when the view
    // does not show it.
    TGdsVParam* ParamOf(TGDView& v) {
        for (auto& p : v.FParView->GDSV)
            if (p->GDS == G.get())
                return p.get();
        return nullptr;
    }
    TGdsPolyParLvl2& Lvl(TGDView& v) {
        TGdsPolyParLvl2* r = G->LvlOf(ParamOf(v));
        EXPECT_NE(r, nullptr);
        return *r;
    }
    // The scale has to be in the view before SetDrawParam, which computes the switches from it.
    void DrawIn(TGDView& v, double scale) {
        v.FQScale = scale;
        G->SetView(&v);
        G->SetDrawParam(0);
    }
    TFeatureQYD& Cat() { return *G->Repos()->LFeaM; }

    std::vector<TFeatureRec> Feats{Feature(1, 2, "Hranice"), Feature(2, 2, "Plot"), Feature(3, 2, "Budova")};
    std::unique_ptr<TGdsPoly> G;
    std::unique_ptr<TTwoViews> Views;
};

TEST_F(WorkGdsParamTest, ViewsGetARecordOfTheirOwn) {
    Make();
    TGdsPolyParLvl2& a = Lvl(Views->Black);
    TGdsPolyParLvl2& b = Lvl(Views->White);
    EXPECT_NE(&a, &b);
    EXPECT_EQ(a.OneColor, 15);
    EXPECT_EQ(a.MerKresby, 1000);
    EXPECT_EQ(ParamOf(Views->Black)->LvlLen, 187);

    // A copy gets its own set; without the set in force the copy has none.
    a.wBits = Cat().CreateFBits();
    a.JeTopoF = true;
    auto c = a.Copy();
    ASSERT_NE(c->wBits, nullptr);
    EXPECT_NE(c->wBits.get(), a.wBits.get());
    // JeTopoF decides, not the presence of a set: a.wBits is still there, but the copy gets none.
    a.JeTopoF = false;
    EXPECT_EQ(a.Copy()->wBits, nullptr);
}

TEST_F(WorkGdsParamTest, ScaleSwitchesOfTheView) {
    Make();
    // Switches everything on in the view, so that whatever is off below was turned off by the
    // scale.
    Views->Black.VFlag = 0xFFFF;
    DrawIn(Views->Black, 1.0 / 1000);
    // The factor is the view scale times the drawing scale: 1/1000 × 1000 = 1, and further down
    // 1/20000 × 1000 = 0.05.
    EXPECT_DOUBLE_EQ(G->MerFaktor, 1);
    EXPECT_DOUBLE_EQ(G->VelBodSez, 1.09);
    EXPECT_TRUE(G->Start);

    DrawIn(Views->Black, 1.0 / 20000);
    EXPECT_DOUBLE_EQ(G->MerFaktor, 0.05);
    EXPECT_FALSE(G->PltZnb) << "symbols need a drawing scale factor above 0.1";
    EXPECT_FALSE(G->DelatTecky);
    EXPECT_TRUE(G->Start) << "set again at the end";
    EXPECT_EQ(G->KrZnac, 0);

    // Here the factor is 11, and VelBodSez reaches 10 against 1.09 at factor 1.
    DrawIn(Views->Black, 11.0 / 1000);
    EXPECT_DOUBLE_EQ(G->VelBodSez, 10);

    // Points at view scales of at least 1 / BodyMerSolo.
    Lvl(Views->Black).ParN.BodyZobraz = 1;
    Lvl(Views->Black).ParN.BodyMerSolo = 5000;
    DrawIn(Views->Black, 1.0 / 5000);
    EXPECT_TRUE(G->PolohaBodu);
    DrawIn(Views->Black, 1.0 / 5001);
    EXPECT_FALSE(G->PolohaBodu);

    // The record's colours become the current level-colour table.
    Lvl(Views->White).Col[127 - 5] = 12;
    DrawIn(Views->White, 1.0 / 1000);
    EXPECT_EQ(G->LevelColor(127 - 5), 12);
}

TEST_F(WorkGdsParamTest, LevelColoursFromTheColourFile) {
    // A line holds a negated level and a colour, so "-5 12" sets index 122. Level 200 would give
    // the index -73 and has to be passed over.
    Write("P.COL", "-5 12\n-3 16\n-200 1\n-1 7");
    Make();
    const TKatCol& c = Lvl(Views->Black).Col;
    EXPECT_EQ(c[127 - 5], 12);
    EXPECT_EQ(c[127 - 3], 0) << "colours above 15 are not taken";
    EXPECT_EQ(c[127 - 1], 0) << "a last line without its end is not taken";

    // Without the drawing's own file the folder's "lokalita.col"; an empty file keeps the defaults.
    G.reset();
    Views.reset();
    // A default other than 0 tells a colour taken from the defaults apart from one that was merely
    // left empty.
    LvlColorGlob().Default[127 - 2] = 4;
    Write("lokalita.col", "");
    Make("Q.QYD");
    EXPECT_EQ(Lvl(Views->Black).Col[127 - 2], 4);
    EXPECT_EQ(Lvl(Views->Black).Col[127 - 5], 0);
}

TEST_F(WorkGdsParamTest, FeatureVisibilityFile) {
    // Names under a section heading are hidden. "Neni" is not in the catalogue and must do no
    // harm.
    Write("vid.ovk", "Hranice\n[Skryte]\nPlot\nNeni\n");
    Make("P.QYD", "[START]\nOVK=vid.ovk\nNeprovGP=0\nOrMapa=1\n");
    TGdsPolyParLvl2& r = Lvl(Views->Black);
    ASSERT_NE(r.wBits, nullptr);
    EXPECT_TRUE(r.JeTopoF);
    EXPECT_TRUE(r.wBits->GetBit(1)) << "names before the first section hide nothing";
    EXPECT_FALSE(r.wBits->GetBit(2));
    EXPECT_TRUE(r.wBits->GetBit(3));
    EXPECT_FALSE(r.NemalNeprovGP);
    EXPECT_TRUE(r.NemalOrMapa);
}

TEST_F(WorkGdsParamTest, AnElementSavedInAHiddenFeatureMakesItVisibleInTheViews) {
    Write("vid.ovk", "[Skryte]\nPlot\nBudova\n");
    Make("P.QYD", "[START]\nOVK=vid.ovk\n");
    ASSERT_NE(Lvl(Views->White).wBits, nullptr);
    // Feature number 0 names nothing, so this call has to leave feature 2 hidden.
    uint16_t none = 0;
    G->ZapniVidetObj(&none);
    EXPECT_FALSE(Lvl(Views->White).wBits->GetBit(2));
    TElemObj el(G->Repos(), Full(115));
    MakeLine(el, {{0, 0}, {10, 0}});
    el.SetIdfEl(2);
    el.ComputeLimits();
    // Storing the element is enough: the test does not ask for the feature to be shown, yet both
    // views have to change.
    G->Repos()->AddObj(el);
    for (TGDView* v : {&Views->Black, &Views->White}) {
        EXPECT_TRUE(Lvl(*v).wBits->GetBit(2)) << "shown again in every view";
        EXPECT_FALSE(Lvl(*v).wBits->GetBit(3)) << "the other hidden feature stays hidden";
    }
}

TEST_F(WorkGdsParamTest, MissingVisibilityFileLeavesNoSet) {
    // OVK names a file that does not exist in the test's folder.
    Make("P.QYD", "[START]\nOVK=vid.ovk\n");
    EXPECT_EQ(Lvl(Views->Black).wBits, nullptr);
    EXPECT_FALSE(Lvl(Views->Black).JeTopoF);
}

TEST_F(WorkGdsParamTest, ReadOnlyDrawingHidesPlansAndTheOrientationMap) {
    // Make() opens for edit, so its steps are repeated here with otReadOnly. Both keys are 0; in
    // the drawing opened for edit NeprovGP=0 left its flag off, here the read-only mode overrides
    // the file.
    Open(Path("R.QYD"), otNew, Catalogue(Feats)).reset();
    Write("R.dgx", "[START]\nNeprovGP=0\nOrMapa=0\n");
    G = Open(Path("R.QYD"), otReadOnly);
    Views = std::make_unique<TTwoViews>(Broker);
    EXPECT_TRUE(Lvl(Views->Black).NemalNeprovGP);
    EXPECT_TRUE(Lvl(Views->Black).NemalOrMapa);
}

TEST_F(WorkGdsParamTest, LevelSettingsBlock) {
    Make();
    TGdsVParam& p = *ParamOf(Views->Black);
    TGdsPolyParLvl2& r = Lvl(Views->Black);
    r.QydVzhled = 2;
    struct Case {
        const char* what;
        std::vector<uint16_t> visible; // none: no set
        int32_t len;                   // 0: 187 + 4 + the set's bytes
    };
    // When every feature is visible, a single 32-bit number follows the marker instead of the
    // set's bits: 187 + 4 + 4 = 195.
    const Case cases[] = {{"no set", {}, 187}, {"one feature", {2}, 0}, {"every feature", {1, 2, 3}, 191 + 4}};
    for (const Case& c : cases) {
        r.wBits.reset();
        if (!c.visible.empty()) {
            r.wBits = Cat().CreateFBits();
            for (uint16_t f : c.visible)
                r.wBits->SetBit(f, true);
        }
        r.JeTopoF = r.wBits != nullptr;
        TEMemoryStream m("", fmCreate);
        // Two foreign bytes in front, so LvlAdr has to be the real position in the stream and a
        // plain 0 would fail.
        m.WriteBuffer("xx", 2);
        TViewSaveGdsRec svg;
        ASSERT_TRUE(G->SaveLvlToSvg(svg, p, &m));
        EXPECT_EQ(svg.LvlAdr, 2) << c.what;
        // A len of 0 leaves the exact length open, as it depends on how the set is written; the
        // stream's size is compared in either case.
        if (c.len) {
            EXPECT_EQ(svg.LvlLen, c.len) << c.what;
        }
        EXPECT_EQ(m.Size(), 2 + svg.LvlLen) << c.what;
        const uint8_t* bytes = static_cast<const uint8_t*>(m.Memory()) + 2;
        if (svg.LvlLen > 187) {
            EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes) + 187, 4), "ZiPa") << c.what;
        }
        if (c.visible.size() == 3) {
            int32_t all = 0;
            std::memcpy(&all, bytes + 191, 4);
            EXPECT_EQ(all, 40970);
        }

        // Read back over a record with other values.
        r.QydVzhled = 0;
        r.wBits.reset();
        r.JeTopoF = false;
        ASSERT_TRUE(G->LoadLvlFromSvg(svg, p, &m));
        EXPECT_EQ(r.QydVzhled, 2) << c.what;
        EXPECT_EQ(r.JeTopoF, !c.visible.empty()) << c.what;
        if (!c.visible.empty()) {
            ASSERT_NE(r.wBits, nullptr) << c.what;
            // In the last case no bits were stored, so the full set has to be rebuilt from that
            // one number.
            for (uint16_t f : {1, 2, 3})
                EXPECT_EQ(r.wBits->GetBit(f), std::count(c.visible.begin(), c.visible.end(), f) == 1) << c.what;
        }
    }
}

TEST_F(WorkGdsParamTest, ShortOrDamagedBlocksLeaveNoSet) {
    Make();
    TGdsVParam& p = *ParamOf(Views->Black);
    TGdsPolyParLvl2& r = Lvl(Views->Black);
    uint8_t rec[187];
    // The stored record says 3 and the live one is put back to 0 before a case, so QydVzhled tells
    // whether the block was taken.
    r.QydVzhled = 3;
    r.Write(rec);
    r.QydVzhled = 0;
    struct Case {
        const char* what;
        std::string tail;
        int32_t lvlLen;
        bool read; // the record is taken
    };
    // The first four blocks have a whole record and lose at most their set. The last two announce
    // a length that cannot be right, 1000 with 187 bytes in the stream and 100 for a 187-byte
    // record, and are refused altogether.
    const Case cases[] = {{"187 bytes", "", 187, true},
                          {"191 bytes", "ZiPa", 191, true},
                          {"no marker", std::string("XXXX\x0A\xA0\0\0", 8), 195, true},
                          {"damaged set", "ZiPa\x78\x9C\x01\x02", 195, true},
                          {"longer than the stream", "", 1000, false},
                          {"shorter than a record", "", 100, false}};
    for (const Case& c : cases) {
        r.QydVzhled = 0;
        r.wBits = Cat().CreateFBits();
        r.JeTopoF = true;
        TEMemoryStream m("", fmCreate);
        m.WriteBuffer(rec, 187);
        if (!c.tail.empty())
            m.WriteBuffer(c.tail.data(), int32_t(c.tail.size()));
        TViewSaveGdsRec svg;
        svg.LvlAdr = 0;
        svg.LvlLen = c.lvlLen;
        // The result is true even for a refused block, so a caller cannot tell from it whether the
        // record was read.
        EXPECT_TRUE(G->LoadLvlFromSvg(svg, p, &m)) << c.what;
        EXPECT_EQ(r.QydVzhled, c.read ? 3 : 0) << c.what;
        if (c.read) {
            EXPECT_EQ(r.wBits, nullptr) << c.what;
            EXPECT_FALSE(r.JeTopoF) << c.what;
        }
    }
}

TEST_F(WorkGdsParamTest, PenAndBrushOfAnElement) {
    Make();
    TElemBuilder b;
    auto el = b.Line({{0, 0}, {10, 0}});
    // A reference to the drawing's shared header: SetDhdr changes it in place, and the checks read
    // it from there.
    TDispHdr& dh = G->Repos()->DhElem;
    const TDispHdr base{5, 2, 1, 0, 6, 0};
    G->SetView(&Views->White);
    G->SetDrawParam(0);
    struct Case {
        const char* what;
        uint16_t mode;
        bool selected, zruVfk, area;
        uint16_t eflag;
        bool drawn;
        uint8_t penC;
        uint16_t penS;
    };
    const Case cases[] = {
        {"erase", 1, false, false, false, 0, true, 255, 0},
        {"selected line", 0, true, false, false, 0, true, 126, 2},
        {"cancelled, refined", 0, false, true, false, 0x0001, true, 216, 1},
        {"cancelled", 0, false, true, false, 0, true, 219, 1},
        {"new", 3, false, false, false, 0, true, Views->White.Hilite_New, 1},
    };
    for (const Case& c : cases) {
        // Header and state are set afresh for the case, or what one case left behind would colour
        // the next.
        dh = base;
        G->FixDhd = false;
        G->ActMode = c.mode;
        G->Vybrany = c.selected;
        G->Zru_VFK = c.zruVfk;
        el->eh().EFlag = c.eflag;
        EXPECT_EQ(G->SetDhdr(*el, c.area), c.drawn) << c.what;
        EXPECT_EQ(dh.PenC, c.penC) << c.what;
        EXPECT_EQ(uint16_t(dh.PenS), c.penS) << c.what;
    }

    // A line without colour is not drawn; an area of fill state 0x02 neither.
    G->ActMode = 0;
    G->Vybrany = G->Zru_VFK = false;
    dh = base;
    dh.PenC = 0;
    EXPECT_FALSE(G->SetDhdr(*el, false));
    auto& fills = G->Repos()->FillAtrObj = std::make_unique<TFillAtrObj>(*G->Repos());
    fills->SetSize();
    // The element takes the index Count() so that it has a row in the fill table.
    el->ElInd = G->Repos()->Count();
    fills->SetFillAtrRec(el->ElInd, {0x02, 0, 0});
    G->PltFill = true;
    dh = base;
    // Brings the element's row of the fill table into play. The header is restored afterwards, so
    // the outcome rests on SetDhdr and not on what this call left in it.
    G->Repos()->ObjToMemObj(*el);
    dh = base;
    EXPECT_FALSE(G->SetDhdr(*el, true));
    fills->SetFillAtrRec(el->ElInd, {0x01, 44, 3});
    G->Repos()->ObjToMemObj(*el);
    dh = base;
    EXPECT_TRUE(G->SetDhdr(*el, true));
    EXPECT_EQ(+dh.BruC, 44) << "the element's own fill";
    EXPECT_EQ(uint16_t(dh.BruS), 3);
    EXPECT_EQ(+dh.PenC, 44);
    // fills refers to the drawing's own pointer, so this takes the table away from the drawing.
    fills.reset();
}

TEST_F(WorkGdsParamTest, BlackAndWhiteColourIsNotTakenIn2014Appearance) {
    Write("app/NastavCernou.TXT", "Plot;3\n");
    Make();
    TElemBuilder b;
    auto el = b.Line({{0, 0}, {10, 0}});
    el->SetIdfEl(2);
    Views->White.IsBlackAndWhite = true;
    G->SetView(&Views->White);
    G->SetDrawParam(0);
    // The view and its record both ask for black and white, so GpVzhled2014 alone makes the
    // difference: the element's feature is "Plot", whose colour in the file is 3.
    Lvl(Views->White).AlterBlackWhite = true;
    G->Repos()->DhElem = {5, 2, 0, 0, 0, 1};
    for (const uint8_t v2014 : {0, 1}) {
        G->Repos()->Hdr0.GpVzhled2014 = v2014;
        G->FixDhd = false;
        G->SetDhdr(*el, false);
        EXPECT_EQ(G->FCernaB, v2014 ? 0 : 3) << int(v2014);
    }
}

TEST_F(WorkGdsParamTest, DeviationRuleChangeIsReportedOnce) {
    Make();
    TXyzObj0* list = G->Repos()->XSezObj.get();
    ASSERT_NE(list, nullptr);
    Pom->wSezObj = list;
    std::vector<std::string> lines;
    list->ExtTiskProt = [&](bool, const std::string& s) { lines.push_back(s); };
    int32_t posted = 0;
    const auto r = platform::MessageBus().Register([&](platform::TMessage& m) {
        // The comparison adds 1 or 0, so just the one message kind is counted.
        posted += m.Msg == GDM_ODCHYLKY;
    });
    G->Repos()->Hdr0.TypOchylek = 0;
    G->SetTypOdchylek(1);
    // The second call sets the rule already in force and must neither write a line nor post a
    // message.
    G->SetTypOdchylek(1);
    platform::MessageBus().processPendingMessages();
    EXPECT_EQ(lines, std::vector<std::string>{"Odchylky dle návodu pro obnovu katastálního operátu"});
    EXPECT_EQ(posted, 1);

    // A read-only drawing keeps its rule.
    G->SetGds_RO(true);
    G->SetTypOdchylek(2);
    platform::MessageBus().processPendingMessages();
    EXPECT_EQ(lines.size(), 1u);
    EXPECT_EQ(posted, 1);
    EXPECT_EQ(G->Repos()->Hdr0.TypOchylek, 1);
    // The handler refers to a local counter, so it has to go before the test returns.
    platform::MessageBus().Unregister(r);
}

} // namespace
} // namespace tarvo::test
