// The workspace file restored as the program starts: the drawings it lists (a DGN, a DXF and an own
// drawing written beside it, "$(DIR)" in the input standing for their folder) opened through the
// program's opener, up to four map views made, and each view's saved state and layer blocks taken back
// and drawn.
#include "fuzz/FuzzShell.h"
#include "fuzz/FuzzTarget.h"

#include "display/DGBroker.h"
#include "display/DGBroker_Save.h"
#include "display/DGBroker_View.h"
#include "foundation/DSysUtil_Text.h" // BufToHex
#include "platform/IniFile.h"
#include "shell/MpMain_Open.h"
#include "shell/MpMain_Workspace.h"

namespace tarvo::fuzz {
namespace {

constexpr int32_t MaxViews = 4;

void RestoreFromFile(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    for (size_t at = text.find("$(DIR)"); at != std::string::npos; at = text.find("$(DIR)", at))
        text.replace(at, 6, FuzzFolder());
    for (const auto& [name, bytes] :
         {std::pair{"a.dgn", SmallDgn()}, std::pair{"b.dxf", SmallDxf()}, std::pair{"c.qyd", SmallQyd()}})
        WriteFuzzFile(name, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    const std::string rst =
        WriteFuzzFile("tarvo.RST", reinterpret_cast<const uint8_t*>(text.data()), text.size());
    TFuzzShell shell;
    TMainOpen open;
    TWorkspaceHost host;
    int32_t views = 0;
    host.NewMapWindow = [&](int32_t, const platform::TMemIniFile&) -> TGDView* {
        return ++views <= MaxViews ? &shell.Map().AddView() : nullptr;
    };
    host.OpenFile = [&open](const std::string& file, bool readOnly) {
        return open.OpenFileByExt(file, readOnly);
    };
    RestoreWorkspace(rst, host);
    shell.Map().Draw(shell.Map().Broker().GetExtents());
}

std::vector<std::string> WorkspaceSeeds() {
    TViewSaveRecEx view;
    view.FQScale = 1;
    view.WorldToCan = {128, 1, 0, 128, 0, -1};
    view.nGds = 2;
    TViewSaveGdsRec recs[2];
    recs[0].Vaha_ = 10;
    recs[0].Stat = 1;
    recs[0].iGds = 0;
    recs[1].Vaha_ = 30;
    recs[1].Stat = 3;
    recs[1].iGds = 2;
    recs[1].LvlAdr = 0;
    recs[1].LvlLen = 4;
    view.LenLvlD = 4;
    return {"[GDB_GDS]\nCOUNT=3\nData_0=$(DIR)/a.dgn\nData_1=$(DIR)/b.dxf\nData_2=$(DIR)/c.qyd -e\n"
            "[GDB_GDV]\nCOUNT=2\nViewSaveRec_0=" +
            BufToHex(&view, sizeof view) + "\nViewGdsRec_0=" + BufToHex(recs, sizeof recs) +
            "\nViewGdsLvl_0=01020304\nViewSaveRec_1=" + BufToHex(&view, sizeof view) + "\n"};
}

TARVO_FUZZ_TARGET("Workspace", RestoreFromFile, WorkspaceSeeds);

} // namespace
} // namespace tarvo::fuzz
