// Test support of the drawing's exports: a new drawing of a geometric plan with its header filled and
// elements of every kind the exports write, built in code.
#pragma once

#include "workdrawing/tests/QydBuilder.h"

#include "foundation/DCisBod.h"
#include "platform/Clock.h"
#include "store/DWorkObj.h"

#include <string>
#include <vector>

namespace tarvo::test {

// A text, centroid or label record of the type with a zeroed body of len bytes, not yet stored.
inline std::unique_ptr<TElemObj> BlankElement(TAbstractRepos& r, uint8_t typ, uint8_t lvl, uint16_t idf,
                                              int32_t len, uint16_t ksipDel = 0) {
    TBuf b = Head(typ, lvl, idf, 0, PointLim, len, 0, 0);
    b.resize(40 + size_t(len));
    PutU16(b, 40 + 20, ksipDel); // a centroid's share of its arrow
    return TElemObj::CreateFromPel(&r, b);
}

class WorkGdsExportTest : public WorkGdsDrawingTest {
protected:
    // The drawing (by default "plan/GP.QYD") of the features, survey record zpmz in the cadastral area ku,
    // 12-digit point numbers, scale 1:1000; the clock at 5 March 2024.
    void OpenPlan(const std::vector<TFeatureRec>& feats, int32_t zpmz = 123, int32_t ku = 693936,
                  const std::string& file = "plan/GP.QYD") {
        Root.Dir("plan");
        OpenNew(file, feats);
        TReposHdrM1& h = R().Hdr0;
        h.SkcM.Zpmz = zpmz;
        h.KATUZE_KOD = ku;
        h.hdrM.TypCisl = 7;
        h.hdrM.MerVyk = 1000;
        R().SetDrawScale(1000);
        platform::ClockCtx().Local = [] {
            std::tm t{};
            t.tm_mday = 5;
            t.tm_mon = 2;
            t.tm_year = 124;
            return t;
        };
    }
    void TearDown() override {
        platform::ClockCtx().Reset();
        WorkGdsDrawingTest::TearDown();
    }
    static TFeatureRec Feat(uint16_t idf, const char* name, uint16_t lyxFea, uint8_t typ = Fea_Line,
                            uint16_t mskW1 = 0) {
        TFeatureRec f = Feature(idf, typ, name, 0, mskW1);
        f.LyxFea = lyxFea;
        return f;
    }
    // A line of the feature on the level; geometry kinds by vertex when given.
    int32_t AddLine(const std::vector<TDPoint>& pts, uint16_t idf, uint8_t lvl,
                    const std::vector<uint8_t>& geo = {}) {
        TElemObj el(&R(), Full(115));
        MakeLine(el, pts, geo);
        if (!geo.empty())
            el.SetGeom(0, geo[0]);
        el.SetIdfEl(idf);
        el.SetLvlEl(lvl);
        el.ComputeLimits();
        return R().AddObj(el);
    }
    int32_t AddText(const TDPoint& p, const std::string& text, uint16_t idf, uint8_t lvl, double height) {
        auto el = BlankElement(R(), 17, lvl, idf, 24);
        el->SetText1(p, 0, text, height, height, 0, false, 1);
        el->ComputeLimits();
        return R().AddObj(*el);
    }
    // A parcel label "A12" at p lettered at t, displaced with the arrow share when given, with the label's
    // further flags.
    int32_t AddLabel(const TDPoint& p, const TDPoint& t, uint16_t idf, uint8_t lvl, uint16_t ksipDel = 0,
                     uint32_t flags = 0) {
        auto el = BlankElement(R(), 122, lvl, idf, 44, ksipDel);
        el->SetHeight(1);
        el->SetWidth(1);
        el->SetXYD(p);
        el->SetXYCTxD(t);
        el->SetCentrCisA("A12", 1);
        if (ksipDel)
            el->SetPC_CFlag(0x20);
        if (flags)
            el->SetPC_CFlag(flags);
        el->ComputeLimits();
        return R().AddObj(*el);
    }
    // Three squares of 10 m of the boundary feature 1 side by side (0-10, 10-20, 20-30), on level 10, and
    // a building square of feature 2 from (2, 2) in the first.
    void AddParcelSquares() {
        for (double x : {0.0, 10.0, 20.0, 30.0})
            AddLine({{x, 0}, {x, 10}}, 1, 10);
        for (double x : {0.0, 10.0, 20.0}) {
            AddLine({{x, 0}, {x + 10, 0}}, 1, 10);
            AddLine({{x, 10}, {x + 10, 10}}, 1, 10);
        }
        AddSquare(R(), {2, 2}, 4, 2);
    }
    int32_t AddSymbol(uint16_t idf, const TDPoint& p) {
        auto symbol = TElemObj::CreateFromPel(&R(), SymbolRecord113());
        symbol->SetIdfEl(idf);
        symbol->SetXYD(p);
        symbol->ComputeLimits();
        return R().AddObj(*symbol);
    }
    // The vertex's point number: territory part, sketch and point.
    void Number(int32_t elInd, int32_t vertex, uint16_t ku, uint16_t na, uint16_t bo) {
        TRepStatRec& c = R().St;
        ASSERT_TRUE(R().GotoElInd(elInd, c));
        TCisloBoduK cb;
        cb.Kat = -1;
        cb.c3 = {ku, na, bo};
        c.ActObj->SetVeCbN(vertex, cb);
        c.ActObj->Post();
    }
    void Style(int32_t elInd, int32_t vertex, uint8_t penS) {
        TRepStatRec& c = R().St;
        ASSERT_TRUE(R().GotoElInd(elInd, c));
        c.ActObj->SetTypCary(vertex, penS);
        c.ActObj->Post();
    }
    void Select(int32_t elInd) { ASSERT_TRUE(G->SetSelectionInd(elInd, elSelect)); }
};

} // namespace tarvo::test
