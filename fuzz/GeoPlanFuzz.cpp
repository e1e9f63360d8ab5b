// The plan's tables file of every version: whatever reads is written as the current version, which reads
// and writes again the same.
#include "fuzz/FuzzTarget.h"

#include "foundation/DStream.h"
#include "foundation/DSysUtil_Files.h"
#include "foundation/DSysUtil_Startup.h"
#include "geomplan/DBgrType.h"
#include "geomplan/tests/GpOldPlan.h"

#include <filesystem>

namespace tarvo::fuzz {
namespace {

std::string Saved(TGpDataObj& o) {
    TEMemoryStream m("", fmCreate);
    o.SaveToStream(m);
    return std::string(reinterpret_cast<const char*>(m.Memory()), size_t(m.Size()));
}

void Read(TGpDataObj& o, const uint8_t* data, size_t size) {
    TEMemoryStream m("", fmCreate);
    if (size > 0)
        m.WriteBuffer(data, int32_t(size));
    m.SetPosition(0);
    o.LoadFromStream(m, nullptr);
}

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
    Read(o, data, size);
    const std::string once = Saved(o);
    Read(o, reinterpret_cast<const uint8_t*>(once.data()), once.size());
    const std::string twice = Saved(o);
    Read(o, reinterpret_cast<const uint8_t*>(twice.data()), twice.size());
    if (Saved(o) != twice)
        __builtin_trap();
}

std::vector<std::string> GeoPlanSeeds() {
    std::vector<std::string> seeds;
    TGpDataObj& o = Plan();
    o.InitData();
    seeds.push_back(Saved(o));
    for (uint16_t v : {1, 3, 8, 11, 12})
        seeds.push_back(test::OldPlan(v, v == 8 ? GpMagicOld : GpMagic));
    return seeds;
}

TARVO_FUZZ_TARGET("GeoPlan", LoadGeoPlan, GeoPlanSeeds);

} // namespace
} // namespace tarvo::fuzz
