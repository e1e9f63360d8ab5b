// Test support of the graphic-notes export: a new graphic-notes drawing (no feature catalogue) under edit,
// and its lines, polygons, texts, symbols and dimensions built in code.
#pragma once

#include "store/DWorkObj_Dim.h"
#include "store/tests/TestRepos.h" // DimVert
#include "workdrawing/tests/ExportFixture.h"

#include <memory>
#include <string>

namespace tarvo::test {

class PogDrawingTest : public WorkGdsTest {
protected:
    void SetUp() override {
        WorkGdsTest::SetUp();
        G = Open(Path("POZN"), otNewPog, "1000");
        ASSERT_FALSE(G->Repos()->JeFeat);
    }
    void TearDown() override {
        G.reset();
        WorkGdsTest::TearDown();
    }
    TAbstractRepos& R() { return *G->Repos(); }
    // A polyline, or with code 111 a polygon (the codes of the store's generation).
    int32_t Linie(uint8_t lvl, uint8_t col, uint8_t styl, uint8_t tl, double y = 0, uint8_t code = 115) {
        TElemObj el(&R(), Full(code));
        el.SetVertSize(49);
        el.SetnVertex(0);
        for (const TDPoint& p :
             {TDPoint{1000, 2000 + y}, {1010, 2000 + y}, {1010, 2010 + y}, {1000, 2000 + y}})
            el.AddDPoint(p, 1);
        el.SetLvlEl(lvl);
        TDispHdr h = el.DHdr();
        h.PenC = col;
        h.PenS = styl;
        h.PenW = tl;
        el.SetDHdr(h); // the vertices follow it
        el.ComputeLimits();
        return R().AddObj(el);
    }
    int32_t Text(uint8_t lvl, uint8_t font, const std::string& text) {
        auto el = BlankElement(R(), 17, lvl, 0, 24);
        el->SetText1({1005, 2005}, 0, text, 2, 2, 0, false, font);
        el->ComputeLimits();
        return R().AddObj(*el);
    }
    int32_t Symbol(uint8_t lvl, uint16_t symb) {
        auto el = BlankElement(R(), 113, lvl, 0, 40);
        el->SetXYD({1003, 2003});
        el->SetSymb(symb);
        el->SetHeight(1);
        el->SetWidth(1);
        el->ComputeLimits();
        return R().AddObj(*el);
    }
    int32_t Kota(uint8_t lvl) {
        TElemObj el(&R(), Full(33));
        TDimElemHdr h;
        h.ktyp = 1;
        h.Hmul = h.Wmul = 100;
        el.SetDimHdr(h);
        el.SetLvlEl(lvl);
        EXPECT_TRUE(el.AddDimVert(DimVert(1000, 2000, 1), true));
        EXPECT_TRUE(el.AddDimVert(DimVert(1020, 2000, 2), true));
        el.ComputeLimits();
        return R().AddObj(el);
    }
    void Smaz(int32_t n) {
        TRepStatRec& c = R().St;
        ASSERT_TRUE(R().GotoObj_(c, n));
        ASSERT_TRUE(R().DeleteElement(c));
    }
    std::unique_ptr<TGdsPoly> G;
};

} // namespace tarvo::test
