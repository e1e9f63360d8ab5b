// Geus and Groma coordinate files: opened as read-only lists, every point walked through the index and
// the cursor, read by number and by record, and the free numbers of a sketch listed.
#include "fuzz/FuzzTarget.h"

#include "foundation/DStream.h" // fmOpenRead
#include "foundation/DSysUtil_Compare.h"
#include "pointlists/DGseRoot.h"
#include "pointlists/SezGeusGroma.h"

#include <exception>

namespace tarvo::fuzz {
namespace {

void WalkList(const std::string& name) {
    CreateCompareObj();
    ResetGseRootSettings();
    std::string lok;
    uint8_t orez = 0;
    std::unique_ptr<TXyzObj0> l;
    try {
        l = CreateSezObj(name, fmOpenRead | fmShareDenyNone, lok, orez, 0, 0, {});
    } catch (const std::exception&) {
        return;
    }
    if (!l)
        return;
    int32_t n = 0;
    for (l->First(); !l->Eof() && n <= l->Count(); l->Next())
        ++n;
    TXyzData0& st = *l->XYZData();
    TLSezRec_2 L;
    TDSezRec_2 B;
    std::string note;
    for (int32_t i = -1; i <= st.GetCount(); ++i)
        st.ReadBod(L, B, note, i);
    st.LimRecalc();
    std::vector<std::string> s;
    l->VolnaCisla(MakeCisloBoduM2(-1, 12, 34, 0, 0), s);
    l->GetBod(TCisloBoduKM::Of(MakeCisloBoduM2(-1, 12, 34, 1, 0)));
}

void WalkGeus(const uint8_t* data, size_t size) {
    WalkList(WriteFuzzFile("fuzz.DAT", data, size));
}

void WalkGroma(const uint8_t* data, size_t size) {
    WalkList(WriteFuzzFile("fuzz.CRD", data, size));
}

// A Geus file of two points, a Groma version 1 file of one and a version 2 file of two (one 15-digit).
std::vector<std::string> GeusSeeds() {
    std::string f(66 + 2 * 33, '\0');
    f[24] = 33;
    for (int i = 0; i < 2; ++i) {
        char* r = f.data() + 66 + 33 * i;
        r[5] = 12;
        r[7] = 34;
        r[9] = static_cast<char>(i + 1);
        r[10] = r[16] = static_cast<char>(0x95);
        r[28] = '3';
    }
    return {f};
}

std::vector<std::string> GromaSeeds() {
    std::string v1 = "GRMF" + std::string(94 + 60, '\0');
    v1[98 + 2] = 0x10;
    v1[98 + 6] = 1;
    v1[98 + 1] = 16;
    std::string v2 = "GRM2" + std::string(16792 + 2 * 128, '\0');
    v2[16796 + 10] = 1;
    v2[16796 + 37] = '3';
    v2[16796 + 128 + 5] = 1;
    v2[16796 + 128 + 10] = 2;
    return {v1, v2};
}

TARVO_FUZZ_TARGET("GeusList", WalkGeus, GeusSeeds);
TARVO_FUZZ_TARGET("GromaList", WalkGroma, GromaSeeds);

} // namespace
} // namespace tarvo::fuzz
