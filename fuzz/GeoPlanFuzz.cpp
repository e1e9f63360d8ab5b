// The plan's tables file of every version: whatever reads is written as the current version, which reads
// and writes again the same.
#include "fuzz/FuzzTarget.h"

#include "foundation/DSysUtil_Files.h"
#include "foundation/DSysUtil_Startup.h"
#include "geomplan/DBgrType.h"
#include "geomplan/tests/GpOldPlan.h"

#include <filesystem>

namespace tarvo::fuzz {
namespace {

// The layouts are the build's; the reasons of change live in the fuzz folder.
TGpDataObj& Plan() {
    StartupCtx().ProgramFileName = TARVO_PROGRAM_DIR "/tarvo";
    std::filesystem::create_directories(FuzzFolder() + "/data");
    FilesCtx().DataDir = FuzzFolder() + "/data/";
    static TGpDataObj plan;
    return plan;
}

void LoadGeoPlan(const uint8_t* data, size_t size) {
    TGpDataObj& o = Plan();
    test::ReadPlan(o, {reinterpret_cast<const char*>(data), size});
    const std::string once = test::PlanBytes(o);
    test::ReadPlan(o, once);
    const std::string twice = test::PlanBytes(o);
    test::ReadPlan(o, twice);
    if (test::PlanBytes(o) != twice)
        __builtin_trap();
}

std::vector<std::string> GeoPlanSeeds() {
    std::vector<std::string> seeds;
    TGpDataObj& o = Plan();
    o.InitData();
    seeds.push_back(test::PlanBytes(o));
    for (uint16_t v : {1, 3, 8, 11, 12})
        seeds.push_back(test::OldPlan(v, v == 8 ? GpMagicOld : GpMagic));
    return seeds;
}

TARVO_FUZZ_TARGET("GeoPlan", LoadGeoPlan, GeoPlanSeeds);

} // namespace
} // namespace tarvo::fuzz
