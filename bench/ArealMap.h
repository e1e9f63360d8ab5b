// The generated work drawing of the area benchmarks: a grid of parcels of 20 m with a numbered centroid
// each, a building with its culture symbol "4.02" in every tenth parcel and a coarser grid of soil-quality
// lines; texts on request.
#pragma once

#include "areas/tests/AreaDrawing.h" // NumberAt
#include "foundation/DSysUtil_Parcels.h"
#include "store/DWorkObj.h"
#include "store/DWorkObj_Areal.h"
#include "store/DWorkObj_Repos.h"
#include "store/DWorkObj_WorkSour.h" // TDataTransfObj
#include "store/FeatQyd.h"
#include "workdrawing/DWorkGds.h"
#include "workdrawing/tests/ExportFixture.h" // BlankElement
#include "workdrawing/tests/QydBuilder.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace tarvo::bench {

constexpr int32_t Strana = 2000; // a parcel's side in centimetres
constexpr uint16_t IdfHranice = 1, IdfBudova = 2, IdfKultura = 3, IdfBonita = 4, IdfPopis = 5;

class TArealMap : public test::WorkGdsTest {
public:
    // With texts: a text of "Popis objektu" in every tenth parcel besides its building.
    explicit TArealMap(int32_t n, bool texty = false) {
        SetUp();
        const std::vector<TFeatureRec> feats = {test::Feature(IdfHranice, Fea_Line, "Hranice", 1, 0x0001),
                                                test::Feature(IdfBudova, Fea_Line, "Budova", 1, 0x0080),
                                                test::Feature(IdfKultura, Fea_Point, "4.02", 0, 0, 6),
                                                test::Feature(IdfBonita, Fea_Line, "Hranice BPEJ", 3),
                                                test::Feature(IdfPopis, Fea_Text, "Popis objektu")};
        Catalogue(feats);
        G = Open(WriteBytes("areal.QYD2", Kresba(n, feats)), otEdit, {}, ss_qyd2);
        if (G && G->Repos())
            Doplnky(*G->Repos(), n, texty);
    }
    ~TArealMap() override {
        G.reset();
        TearDown();
    }
    void TestBody() override {}
    // The floor of the exports: the element store's area building over the parcel boundaries; the
    // parcels it found.
    int32_t Parcely() {
        TAbstractRepos& r = *G->Repos();
        const std::unique_ptr<TEBits> bits = r.LFeaM->CreateFBits();
        TDefTopoRec topo{};
        topo.EBits = bits.get();
        r.LFeaM->SetFBitsLine(2, 63, 0, &topo, 0);
        return r.PlochyTopologie(topo, 2, false)->Count();
    }
    std::unique_ptr<TGdsPoly> G;

private:
    // The lines: the parcel grid, a building square in every tenth parcel, soil lines every ten parcels
    // halfway across.
    static test::TBuf Kresba(int32_t n, const std::vector<TFeatureRec>& feats) {
        test::TQydSample s;
        s.TypRepository = 2;
        test::TBuf b = test::BuildHeader(s);
        test::Append(b, test::CatalogueRecordOf(feats));
        int32_t oid = 0;
        const auto line = [&](int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint16_t idf) {
            test::TBuf r = test::Line115({{x1, y1, 0, 0}, {x2, y2, 0, 1}}, ++oid);
            test::PutU16(r, 2, idf);
            const int32_t lim[4] = {std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
            for (size_t k = 0; k < 4; ++k)
                test::PutI32(r, 8 + 4 * k, lim[k]);
            test::Append(b, r);
        };
        for (int32_t a = 0; a <= n; ++a)
            for (int32_t k = 0; k < n; ++k) {
                line(k * Strana, a * Strana, (k + 1) * Strana, a * Strana, IdfHranice);
                line(a * Strana, k * Strana, a * Strana, (k + 1) * Strana, IdfHranice);
            }
        for (int32_t i = 0; i < n; ++i)
            for (int32_t j = 0; j < n; ++j)
                if ((i * n + j) % 10 == 0) {
                    const int32_t x = i * Strana + 500, y = j * Strana + 500, d = 800;
                    line(x, y, x + d, y, IdfBudova);
                    line(x + d, y, x + d, y + d, IdfBudova);
                    line(x + d, y + d, x, y + d, IdfBudova);
                    line(x, y + d, x, y, IdfBudova);
                }
        for (int32_t a = 0; a * 10 <= n; ++a) {
            const int32_t c = a * 10 * Strana + Strana / 2;
            line(0, c, n * Strana, c, IdfBonita);
            line(c, 0, c, n * Strana, IdfBonita);
        }
        test::Append(b, test::EndMark());
        const int32_t lim[4] = {0, 0, n * Strana, n * Strana};
        for (size_t k = 0; k < 4; ++k)
            test::PutI32(b, 8 + 4 * k, lim[k]);
        test::PutI32(b, 32, oid);
        return b;
    }
    // A parcel number near the corner of every parcel and the culture symbol in every building, and the
    // texts when asked.
    static void Doplnky(TAbstractRepos& r, int32_t n, bool texty) {
        for (int32_t i = 0; i < n; ++i)
            for (int32_t j = 0; j < n; ++j) {
                // Store units to the drawing's world points, whatever its origin.
                const auto bod = [&](int32_t dx, int32_t dy) { return r.TrObj->LP_DP({i * Strana + dx, j * Strana + dy}); };
                const TDPoint roh = bod(200, 200);
                test::NumberAt(r, MakeNParCis(0, 693936, 0, 0, 0, 0, i * n + j + 1, 2), roh);
                if ((i * n + j) % 10 == 0) {
                    auto z = TElemObj::CreateFromPel(&r, test::SymbolRecord113());
                    z->SetIdfEl(IdfKultura);
                    z->SetXYD(bod(900, 900));
                    z->ComputeLimits();
                    r.AddObj(*z);
                    if (texty)
                        Text(r, bod(1400, 1400));
                }
            }
        r.Post();
    }
    static void Text(TAbstractRepos& r, const TDPoint& p) {
        auto el = test::BlankElement(r, 17, 20, IdfPopis, 24);
        el->SetText1(p, 0, "dvůr", 1.5, 1.5, 0, false, 1);
        el->ComputeLimits();
        r.AddObj(*el);
    }
};

} // namespace tarvo::bench
