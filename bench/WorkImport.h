// What the import benchmarks share: a file imported into a new work drawing in the work-drawing tests'
// environment, through the work data loader, and the elements such an import made.
#pragma once

#include "import/DataLoad.h"
#include "store/DWorkObj_Repos.h" // NoLimits
#include "workdrawing/DWorkGds_Ports.h"
#include "workdrawing/tests/QydBuilder.h"

#include <cstdint>
#include <memory>
#include <string>

namespace tarvo::bench {

class TWorkImport : public test::WorkGdsTest {
public:
    TWorkImport() {
        SetUp();
        WorkGdsPorts().Import.NewLoader = NewWorkDataLoad;
    }
    ~TWorkImport() override { TearDown(); }
    void TestBody() override {}

    // A feature of the catalogue that the import may use.
    static TFeatureRec Usable(uint16_t idf, uint8_t typ, const char* name) {
        TFeatureRec f = test::Feature(idf, typ, name);
        f.StatX = 1;
        return f;
    }

    // One import of the file with the open kind into a new drawing, which is freed; the elements it made.
    int64_t ImportedElements(const std::string& file, int32_t kind) {
        std::unique_ptr<TGdsPoly> g = Open(file, kind, Feats);
        TAbstractRepos& r = *g->Repos();
        int64_t n = 0;
        r.StartObjekty(NoLimits(), true, r.wSt);
        while (r.NextObjektRO(r.wSt))
            ++n;
        return n;
    }

    std::string Feats; // the feature catalogue of the imports
};

} // namespace tarvo::bench
