// The drawing store: opening a whole drawing file and walking every element, and loading one element
// record into an element buffer.
#include "fuzz/FuzzTarget.h"

#include "foundation/SIGLIB.h" // InitDRectEmpty
#include "store/DWorkLyx_Repos.h"
#include "store/DWorkObj.h"
#include "store/tests/QydBuilder.h"

#include <span>

namespace tarvo::fuzz {
namespace {

using namespace tarvo::test;

// Reaches the store's element code by two routes. StoreOpen writes the input to a file and walks
// it through a repository, while ElementRecord skips the file and builds one element straight from
// the bytes. Both have limits computed, and the seeds of both draw on the same record builders.
void OpenDrawing(const uint8_t* data, size_t size) {
    auto r = TLyxRepos::Create(WriteFuzzFile("fuzz.QYD2", data, size), omRead);
    TDRect none;
    InitDRectEmpty(none);
    // StartObjekty and NextObjekt must share x_St, since the current element is read back from it.
    r->StartObjekty(none, true, r->x_St);
    while (r->NextObjekt(r->x_St))
        if (TElemObj* e = r->x_St.ActObj.get())
            e->ComputeLimits();
}

std::vector<std::string> DrawingSeeds() {
    TQydSample s;
    s.WithTextAndSymbol = true;
    return {Bytes(BuildDrawing(s)),
            Bytes(DrawingOf({CatalogueRecord(), LineRecord115(), LineRecord121(true), TextRecordABC()}))};
}

void LoadElementRecord(const uint8_t* data, size_t size) {
    auto e = TElemObj::CreateFromPel(nullptr, std::span<const uint8_t>(data, size));
    e->ComputeLimits();
    // The vertex count comes from the input's record, so the walk stops at 100000 however many it
    // claims.
    for (int32_t i = 0, n = e->nVertex(); i < n && i < 100000; ++i)
        e->GetXY(i);
}

std::vector<std::string> ElementSeeds() {
    return {Bytes(LineRecord115()), Bytes(LineRecord121(false)), Bytes(LineRecord121(true)),
            Bytes(TextRecordABC()), Bytes(SymbolRecord113())};
}

TARVO_FUZZ_TARGET("StoreOpen", OpenDrawing, DrawingSeeds);
TARVO_FUZZ_TARGET("ElementRecord", LoadElementRecord, ElementSeeds);

} // namespace
} // namespace tarvo::fuzz
