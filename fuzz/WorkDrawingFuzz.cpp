// The work drawing drawn from an own drawing file: opened through the program's open table as the
// opener does (read-only, and as an own drawing for editing), fitted into a headless view and drawn.
#include "fuzz/FuzzShell.h"
#include "fuzz/FuzzTarget.h"

#include "display/DGBroker.h"
#include "shell/OpenByExt.h"

namespace tarvo::fuzz {
namespace {

void DrawWorkDrawing(const uint8_t* data, size_t size) {
    TFuzzShell shell;
    for (const auto& [ext, readOnly] : {std::pair{".QYD", true}, std::pair{".POG", false}}) {
        const std::string name = WriteFuzzFile(std::string("fuzz") + ext, data, size);
        if (TGDSource* layer = (*OpenTable().Find(ext))(shell.Map().Broker(), name, readOnly))
            shell.Map().Draw(*layer);
    }
}

std::vector<std::string> WorkDrawingSeeds() {
    return {SmallQyd()};
}

TARVO_FUZZ_TARGET("WorkDrawing", DrawWorkDrawing, WorkDrawingSeeds);

} // namespace
} // namespace tarvo::fuzz
