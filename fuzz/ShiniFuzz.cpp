// The theme settings of a shapefile layer: ".SHINI" bytes read and written back.
#include "fuzz/FuzzTarget.h"

#include "export/shp/EsriFea.h"
#include "foundation/DMemRec.h"
#include "foundation/DStream.h"

namespace tarvo::fuzz {
namespace {

// Loads theme settings from the input bytes, runs GradClass on them and saves the result to a
// second stream that is then dropped. ShiniSeeds gets its seed from SaveToStream too, so the seed
// has the layout the code itself writes.
void ReadShini(const uint8_t* data, size_t size) {
    TEMemoryStream in("", 0);
    in.WriteBuffer(data, int32_t(size));
    // Writing moves the position to the end; loading has to start at the first byte.
    in.SetPosition(0);
    TEsriFeatObj f(5);
    f.LoadFromStream(in);
    f.GradClass(25);
    TEMemoryStream out("", 0);
    f.SaveToStream(out);
}

std::vector<std::string> ShiniSeeds() {
    TEsriFeatObj f(5);
    f.cvr.RenderTyp = 1;
    TCoverItem item;
    item.Value.Len = 1;
    item.Value.Text[0] = 'A';
    f.mDh().AppendRecord(&item);
    TEMemoryStream m("", 0);
    f.SaveToStream(m);
    return {std::string(reinterpret_cast<const char*>(m.Memory()), size_t(m.GetSize()))};
}

TARVO_FUZZ_TARGET("Shini", ReadShini, ShiniSeeds);

} // namespace
} // namespace tarvo::fuzz
