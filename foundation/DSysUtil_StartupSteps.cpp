// The library start-up steps of the foundation's own modules, bound in one place.
#include "foundation/DSysUtil_Catalog.h"
#include "foundation/DSysUtil_Compare.h"
#include "foundation/DSysUtil_Files.h"
#include "foundation/DSysUtil_Forms.h"
#include "foundation/DSysUtil_Palette.h"
#include "foundation/DSysUtil_Startup.h"
#include "foundation/DSysUtil_Text.h"
#include "foundation/DbfUtil.h"

namespace tarvo {

void BindFoundationSteps(TLibraryStartup& startup,
                         std::function<std::unique_ptr<TFolderProvider>()> makeFolders) {
    static const TAnsiCodePageCodec ansiCodec;
    platform::SetAnsiCodec(&ansiCodec);
    BindDbfCodePages();

    startup.BindStep(su_MeasureCanvas, InitDigitWidth);
    BindCompareObjStep(startup);
    startup.BindStep(
        su_Folders, [makeFolders] { InitFolders(makeFolders ? makeFolders() : nullptr); }, ResetFolders);
    startup.BindStep(su_FontsPalette, InitDrawingPalette, FreeDescFont);
    BindCatalogHashStep(startup);
}

} // namespace tarvo
