/*
 * Passes the tool windows' cursor and snapping on to the main helper; without that helper the
 * setters do nothing and the broker is null.
 */
#include "dgn/source/qt/DgnMapTool.h"

#include "display/DGBroker.h"
#include "shell/DMainPom.h"
#include "shell/ShellContext.h"

namespace tarvo {

TGDBroker* MapBroker() {
    TMainPom* pom = MainPomPtr();
    return pom ? pom->GDB.get() : nullptr;
}

void MapCursor(platform::TCursor Cursor) {
    if (TMainPom* pom = MainPomPtr())
        pom->Set_Cursor(Cursor);
}

void MapSnap(uint16_t Mode) {
    if (TMainPom* pom = MainPomPtr())
        pom->SetSnap(Mode);
}

} // namespace tarvo
