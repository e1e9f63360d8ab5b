// The drawing of all areas of a VFK work database (open kind 11), made through the work drawing with the
// program's loader and data module, as the cadastral window has the main window make it; its parcel
// numbers (their text points and parcels), the vertices of its boundaries of code 219 and the box of all its
// elements' vertices counted.
#pragma once

#include "cadastre/db/tests/KnTestDb.h"  // ExportVseDb
#include "foundation/DSysUtil_Parcels.h" // TParCisVFKA
#include "import/DataLoad.h"
#include "store/DWorkObj.h"
#include "store/DWorkObj_Repos.h"
#include "store/FeatQyd.h"
#include "workdrawing/DWorkGds.h"
#include "workdrawing/DWorkGds_Ports.h"
#include "workdrawing/tests/QydBuilder.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tarvo::test {

class TDrawingMaker : public WorkGdsTest {
public:
    TDrawingMaker() { SetUp(); }
    ~TDrawingMaker() override { TearDown(); }
    void TestBody() override {}
    using WorkGdsTest::Catalogue;

    // The drawing's file of the area made with the catalogue file; empty when it could not be made.
    std::string Make(const std::string& db, const std::string& catalogue, int32_t ku) {
        WorkGdsPorts().Import.NewLoader = NewWorkDataLoad;
        WorkGdsPorts().Import.NewCadastralDb = NewKnCadastralDb;
        std::unique_ptr<TGdsPoly> g = OpenAllAreas(db, ku, catalogue);
        if (!g || !g->Repos())
            return {};
        TAbstractRepos& r = *g->Repos();
        r.StartObjekty(NoLimits(), true, r.wSt);
        while (r.NextObjektRO(r.wSt)) {
            const TElemObj& el = *r.wSt.ActObj;
            int32_t code = 0;
            if (r.LFeaM && el.IdfEl() != 0) {
                r.LFeaM->SetIDF(el.IdfEl());
                code = r.LFeaM->aFeat().LyxFea;
            }
            if (code == 18 || code == 28) {
                Numbers.push_back(el.XYCTxD());
                el.ToNParCisVfk(NumberParcels.emplace_back());
            } else if (code == 219)
                for (int32_t i = 0; i < el.nVertex(); ++i)
                    Vertices.push_back(el.GetXY(i));
            for (int32_t i = 0; i < el.nVertex(); ++i) {
                const TDPoint p = el.GetXY(i);
                Box = {std::min(Box.X1, p.X), std::min(Box.Y1, p.Y), std::max(Box.X2, p.X),
                       std::max(Box.Y2, p.Y)};
            }
        }
        const std::string file = g->SourceName();
        g.reset();
        return file;
    }

    // The same of a copy of the outside sample's work database (Export_vse) made in the folder.
    std::string MakeFromSample(const std::string& folder, const std::string& catalogue) {
        const std::string db = folder + "/Export_vse.sqlite";
        std::filesystem::copy_file(ExportVseDb(), db);
        return Make(db, catalogue, SampleKu);
    }

    // The drawing opened for edit and changed in place; false when it does not open.
    bool Edit(const std::string& drawing, const std::function<void(TGdsPoly&)>& change) {
        std::unique_ptr<TGdsPoly> g = Open(drawing, otEdit);
        if (!g || !g->Repos())
            return false;
        change(*g);
        return true;
    }

    // The sample's cadastral area (Jáma).
    static constexpr int32_t SampleKu = 693936;

    // The drawing's copy (of the same container, beside it) linked to the sample's work database as the
    // cadastral window links a drawing: its ".DGX" beside the copy. False when the link was not written.
    bool LinkCopy(const std::string& drawing, const std::string& copy, const std::string& db) {
        std::unique_ptr<TGdsPoly> g = Open(drawing, otEdit);
        if (!g || !g->Repos())
            return false;
        g->CreateAdoDgx(db, copy, SampleKu, g->Repos()->Hdr0.hdrM.En_KU);
        return std::filesystem::exists(std::filesystem::path(copy).replace_extension(".DGX"));
    }

    std::vector<TDPoint> Numbers;
    std::vector<TParCisVFKA> NumberParcels; // of each number
    std::vector<TDPoint> Vertices;
    TDRect Box{1e300, 1e300, -1e300, -1e300}; // of every element's vertices
};

} // namespace tarvo::test
