/*
 * Starts the program's shell without dialogs and lays a fuzz map over the broker that MainPom
 * holds. The bus, the display start-up and the file paths come first, then the command list and
 * the helper, and the map last, since it needs that broker.
 */
#include "fuzz/FuzzShell.h"

#include "display/DGBroker.h"
#include "foundation/DContexts.h"
#include "foundation/DSysUtil_Compare.h"
#include "foundation/DSysUtil_Files.h"
#include "foundation/DSysUtil_Startup.h"
#include "fuzz/FuzzTarget.h"
#include "platform/Messages.h"
#include "shell/DMainPom.h"
#include "shell/OpenByExt.h"
#include "shell/ShellContext.h"
#include "shell/UActLst.h"
#include "shell/app/OpenRows.h"
#include "workdrawing/DWorkGds.h"

#include <filesystem>

namespace tarvo::fuzz {

TFuzzShell::TFuzzShell() {
    ResetShell();
    platform::MessageBus().Reset();
    DGBrokerStartup();
    CreateCompareObj(); // the library start-up's comparator
    std::filesystem::create_directories(FuzzFolder() + "/app");
    StartupCtx().ProgramFileName = FuzzFolder() + "/app/tarvo";
    FilesCtx().CachedIniName = FuzzFolder() + "/app/tarvo.ini";
    BindWorkGdsHooks();
    RegisterOpenRows(OpenTable());
    CreateCmdLst();
    CreateMainPom();
    FMap = std::make_unique<TFuzzMap>(MainPom().GDB.get());
}

TFuzzShell::~TFuzzShell() {
    // The map goes first: its destructor still deletes layers through the helper's broker.
    FMap.reset();
    ResetShell();
    platform::MessageBus().Reset();
}

} // namespace tarvo::fuzz
