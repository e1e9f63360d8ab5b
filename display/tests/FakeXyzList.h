// An in-memory coordinate list: points with numbers, image and position coordinates and quality
// codes, a cursor, one selection bit per position, and an XY search index made the way lists make it.
#pragma once

#include "display/GdsHlXY.h"
#include "display/GdsXyzList.h"

#include <algorithm>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace tarvo::test {

class TFakeXyzList : public TGdsXyzList {
public:
    struct TBod {
        TCisloBoduKM cb;
        TDPoint XY;
        TDPoint XYpol = UndefDPoint;
        TKK2Rec KK;
    };

    explicit TFakeXyzList(std::string fileName = "body.xyz") : FileName(std::move(fileName)) {}

    // A 12-digit number (territory part 1, sketch 1, point n).
    static TCisloBoduKM Cislo(uint16_t n) { return TCisloBoduKM::Of(TCisloBoduK{-1, {1, 1, n}, 0}); }
    void Add(uint16_t n, const TDPoint& xy, bool selected = true, int8_t ko = 3) {
        TBod b;
        b.cb = Cislo(n);
        b.XY = xy;
        b.KK.K_O = ko;
        Body.push_back(b);
        Selected.push_back(selected);
    }
    TDRect LimB() const {
        TDRect r;
        InitDRectEmpty(r);
        for (const TBod& b : Body)
            DRectIncludePt(b.XY, r);
        return r;
    }
    // The identity of point i as lists give it to their index: its record index, both positions,
    // its quality codes and number.
    TObjIdent2 Ident(size_t i) const {
        TObjIdent2 o;
        o.IDO4 = static_cast<int64_t>(i);
        o.P[0] = Body[i].XY;
        o.P[1] = Body[i].XYpol;
        o.KK = Body[i].KK;
        o.SetCbN(Body[i].cb);
        return o;
    }

    std::string GetFileName() const override { return FileName; }
    bool GetSelectRow(int32_t Index) const override {
        return Index >= 0 && static_cast<size_t>(Index) < Selected.size() &&
               Selected[static_cast<size_t>(Index)];
    }
    void First() override { Cur = 0; }
    bool Eof() const override { return static_cast<size_t>(Cur) >= Body.size(); }
    void Next() override { ++Cur; }
    int32_t CurRec() const override { return Cur; }
    bool GetBod(const TCisloBoduKM& Cb) override {
        ++Lookups;
        const auto it = std::find_if(Body.begin(), Body.end(), [&Cb](const TBod& b) { return b.cb == Cb; });
        if (it == Body.end())
            return false;
        Cur = static_cast<int32_t>(it - Body.begin());
        return true;
    }
    TDPoint ActBodXY() const override { return Body.at(static_cast<size_t>(Cur)).XY; }
    int32_t SelCount() const override {
        return static_cast<int32_t>(std::count(Selected.begin(), Selected.end(), true));
    }
    TGdsHledXY* HledInd() const override { return FHledInd.get(); }
    bool Digitalizace() const override { return FDigitalizace; }
    uint8_t iTpObr() const override { return FiTpObr; }
    TSezTyp SezTyp() const override { return FSezTyp; }
    uint8_t iTpPol() const override { return FiTpPol; }
    uint8_t iAtr() const override { return FiAtr; }

    // Fills the new index with every point, in bulk.
    void InitHledInd(int32_t m) override {
        FHledInd.reset();
        const double krok = m == -1 ? GdsHledKrokSez(static_cast<int32_t>(Body.size()), LimB()) : m;
        FHledInd = CreateSezHledInd(*this, Source, krok);
        for (size_t i = 0; i < Body.size(); ++i)
            FHledInd->AddObj_S(Ident(i), FHledInd->XYOkoID(Body[i].XY));
    }
    bool TestObjIdent(TObjIdent2& D) override {
        if (!GetBod(D.cbN()))
            return false;
        const TBod& b = Body[static_cast<size_t>(Cur)];
        D.P[0] = b.XY;
        D.P[1] = b.XYpol;
        D.KK = b.KK;
        return true;
    }
    // Territory, then the three parts of the number.
    CompareType CbCompareKM(const void* p1, const void* p2) const override {
        const TCisloBoduK a = static_cast<const TCisloBoduKM*>(p1)->c12();
        const TCisloBoduK b = static_cast<const TCisloBoduKM*>(p2)->c12();
        const auto key = [](const TCisloBoduK& k) { return std::tuple(k.Kat, k.c3.ku, k.c3.na, k.c3.bo); };
        return key(a) < key(b) ? -1 : key(b) < key(a) ? 1 : 0;
    }

    std::string FileName;
    std::vector<TBod> Body;
    std::vector<bool> Selected;
    int32_t Cur = 0;
    int32_t Lookups = 0;
    TGdsHledSource* Source = nullptr;
    std::unique_ptr<TGdsHledXY> FHledInd;
    bool FDigitalizace = false;
    uint8_t FiTpObr = 8;
    TSezTyp FSezTyp = ss_qyd;
    uint8_t FiTpPol = 3;
    uint8_t FiAtr = 0;
};

} // namespace tarvo::test
