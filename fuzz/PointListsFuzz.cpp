// The coordinate lists: the same bytes as a list of each kind (.XYZ, .XY15, .XYZ2), opened for reading
// and every point read.
#include "fuzz/FuzzTarget.h"

#include "foundation/DCisBod.h"
#include "foundation/DStream.h"
#include "foundation/DSysUtil_Compare.h"
#include "pointlists/SezXYZ0.h"

#include <filesystem>
#include <memory>

namespace tarvo::fuzz {
namespace {

// The extensions drive both directions: NewList turns each into its list class, the reader opens
// the input under that extension, and the seed maker writes a small list of the same kind. Both
// call CreateCompareObj before they make any list.
const char* const Kinds[] = {".XYZ", ".XY15", ".XYZ2"};

std::unique_ptr<TXyzDataXYZ_0> NewList(const std::string& ext) {
    if (ext == ".XYZ")
        return std::make_unique<TXyzDataXYZ>();
    if (ext == ".XY15")
        return std::make_unique<TXyzDataXYZ_M>();
    // Any extension other than the two above ends here; from Kinds that is only .XYZ2.
    return std::make_unique<TXyzDataXYZ_2>();
}

void ReadPointLists(const uint8_t* data, size_t size) {
    CreateCompareObj();
    for (const char* ext : Kinds) {
        const std::string name = WriteFuzzFile(std::string("fuzz") + ext, data, size);
        auto list = NewList(ext);
        std::string lok = "Praha";
        uint8_t orez = 1;
        list->InitHdr(name, fmOpenRead | fmShareDenyNone, lok, orez, 7, {});
        TLSezRec_2 l;
        TDSezRec_2 b;
        std::string note;
        // Points are numbered from 1, so the last one read is GetCount() itself.
        for (int32_t i = 1; i <= list->GetCount(); ++i)
            list->ReadBod(l, b, note, i);
    }
}

std::vector<std::string> PointListSeeds() {
    CreateCompareObj();
    std::vector<std::string> seeds;
    for (const char* ext : Kinds) {
        const std::string name = FuzzFolder() + "/seed" + ext;
        // A file left by an earlier call is removed, so the seed holds only the points added
        // below.
        std::filesystem::remove(name);
        {
            auto list = NewList(ext);
            std::string lok = "Praha";
            uint8_t orez = 1;
            list->InitHdr(name, fmCreate, lok, orez, 7, {});
            for (uint16_t n = 1; n <= 3; ++n) {
                TDSezRec_2 b;
                InitBodrs(b);
                b.CbN.SetC12(MakeCisloBoduM2(-1, 1230, 5, n, 0));
                // The points differ in both coordinates: n = 3 gives 740003 and 1040006.
                b.XY = {740000.0 + n, 1040000.0 + 2 * n};
                b.KK.K_O = 3;
                b.BStatS = bsXY;
                list->AddBod(b);
            }
            // The list is flushed here and destroyed at the end of this scope, before the file is
            // read back as the seed.
            list->FlushData();
        }
        seeds.push_back(ReadFuzzFile(name));
    }
    return seeds;
}

TARVO_FUZZ_TARGET("PointLists", ReadPointLists, PointListSeeds);

} // namespace
} // namespace tarvo::fuzz
