// The in-memory record tables' stream blocks: a plain table, the short-string index and the text
// pool, each reading the same bytes; whatever loads is walked whole.
#include "fuzz/FuzzTarget.h"

#include "foundation/DMemRec.h"
#include "foundation/DMemRec_Strings.h"
#include "foundation/tests/BytesStream.h"

namespace tarvo::fuzz {
namespace {

using test::TBytesStream;

// Runs one input through three loaders, each in its own scope with a fresh stream and object, so
// where one loader stops reading has no effect on the next. A walk starts only after
// LoadFromStream returns true, and then covers the entries that Count() reports. The seeds are
// made by saving a filled index and a filled pool.
void LoadMemRecBlocks(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    {
        TBytesStream in(bytes);
        TMemRec t(8, 0, 0);
        if (t.LoadFromStream(in.S))
            for (int32_t i = 0; i < t.Count(); ++i)
                t.GetRec(i);
    }
    {
        TBytesStream in(bytes);
        TMemFixShortStrIndex index(16);
        if (index.LoadFromStream(in.S))
            for (int32_t i = 0; i < index.Count(); ++i) {
                index.KeyAt(i);
                index.ValueAt(i);
            }
    }
    {
        TBytesStream in(bytes);
        TMemPAnsiCharArray pool;
        // GetPChar is tested for null first, so GetString is asked only for entries that have
        // text.
        if (pool.LoadFromStream(in.S))
            for (int32_t i = 0; i < pool.Count(); ++i)
                if (pool.GetPChar(i) != nullptr)
                    pool.GetString(i);
    }
}

std::vector<std::string> MemRecBlockSeeds() {
    std::vector<std::string> seeds;
    TMemFixShortStrIndex index(16);
    index.Add("KLIC", 1);
    index.Add("DRUHY", 2);
    TBytesStream a;
    index.SaveToStream(a.S);
    seeds.push_back(a.Bytes());
    TMemPAnsiCharArray pool;
    for (const char* s : {"jedna", "dva", "tři"})
        pool.AddString(s);
    // One string is deleted before the save, so the seed comes from a pool with more than
    // additions behind it.
    pool.DelString(1);
    TBytesStream b;
    pool.SaveToStream(b.S);
    seeds.push_back(b.Bytes());
    return seeds;
}

TARVO_FUZZ_TARGET("MemRecBlocks", LoadMemRecBlocks, MemRecBlockSeeds);

} // namespace
} // namespace tarvo::fuzz
