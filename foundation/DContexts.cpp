#include "foundation/DContexts.h"

#include "foundation/DLibType.h"
#include "foundation/DMath.h"
#include "foundation/DPomUtil.h"
#include "foundation/DSort.h"
#include "foundation/DStream.h"
#include "foundation/DStream_TxFile.h"
#include "foundation/DSysUtil_Backup.h"
#include "foundation/DSysUtil_Catalog.h"
#include "foundation/DSysUtil_Compare.h"
#include "foundation/DSysUtil_Files.h"
#include "foundation/DSysUtil_Forms.h"
#include "foundation/DSysUtil_HourGlass.h"
#include "foundation/DSysUtil_Numbers.h"
#include "foundation/DSysUtil_Palette.h"
#include "foundation/DSysUtil_Parcels.h"
#include "foundation/DSysUtil_Records.h"
#include "foundation/DSysUtil_Text.h"
#include "foundation/DSysUtil_Startup.h"
#include "foundation/JxDevInf.h"
#include "foundation/PrehledKU.h"
#include "foundation/SIGLIB_CodePage.h"
#include "platform/Contexts.h"
#include "platform/Messages.h"

#include <vector>

namespace tarvo {

namespace {

// Makes the platform's contexts before the foundation's, so that they outlive them.
struct TPlatformFirst {
    TPlatformFirst() { platform::MessagesCtx(); }
};

// The owner: members are made in this order and freed in the reverse one.
struct TFoundationContexts {
    TPlatformFirst PlatformFirst;
    TMathContext Math;
    TCodePageContext CodePage;
    TDevInfContext DevInf;
    TStartupContext Startup;
    TRecordsContext Records;
    TNumbersContext Numbers;
    TTextContext Text;
    TParcelsContext Parcels;
    TCompareContext Compare;
    TCatalogContext Catalog;
    TFilesContext Files;
    TStreamContext Stream;
    TTxFileContext TxFile;
    TSortNotify Sort;
    TBackupContext Backup;
    TFormsContext Forms;
    THourGlassContext HourGlass;
    TPrehledKUContext PrehledKU;
    TPaletteContext Palette;
    TColorsContext Colors;
    TStylesContext Styles;
    TLibTypeContext LibType;
    TPomUtilContext PomUtil;
    // The resets of the higher libraries, in the order they registered.
    std::vector<void (*)()> HigherResets;
};

TFoundationContexts& Contexts() {
    static TFoundationContexts contexts;
    return contexts;
}

} // namespace

TMathContext& MathCtx() {
    return Contexts().Math;
}
TCodePageContext& CodePageCtx() {
    return Contexts().CodePage;
}
TDevInfContext& DevInfCtx() {
    return Contexts().DevInf;
}
TStartupContext& StartupCtx() {
    return Contexts().Startup;
}
TRecordsContext& RecordsCtx() {
    return Contexts().Records;
}
TNumbersContext& NumbersCtx() {
    return Contexts().Numbers;
}
TTextContext& TextCtx() {
    return Contexts().Text;
}
TParcelsContext& ParcelsCtx() {
    return Contexts().Parcels;
}
TCompareContext& CompareCtx() {
    return Contexts().Compare;
}
TCatalogContext& CatalogCtx() {
    return Contexts().Catalog;
}
TFilesContext& FilesCtx() {
    return Contexts().Files;
}
TStreamContext& StreamCtx() {
    return Contexts().Stream;
}
TTxFileContext& TxFileCtx() {
    return Contexts().TxFile;
}
TSortNotify& SortNotify() {
    return Contexts().Sort;
}
TBackupContext& BackupCtx() {
    return Contexts().Backup;
}
TFormsContext& FormsCtx() {
    return Contexts().Forms;
}
THourGlassContext& HourGlassCtx() {
    return Contexts().HourGlass;
}
TPrehledKUContext& PrehledKUCtx() {
    return Contexts().PrehledKU;
}
TPaletteContext& PaletteCtx() {
    return Contexts().Palette;
}
TColorsContext& ColorsCtx() {
    return Contexts().Colors;
}
TStylesContext& StylesCtx() {
    return Contexts().Styles;
}
TLibTypeContext& LibTypeCtx() {
    return Contexts().LibType;
}
TPomUtilContext& PomUtilCtx() {
    return Contexts().PomUtil;
}

void ResetProgramState() {
    platform::ResetPlatformState();
    TFoundationContexts& c = Contexts();
    c.Math.Reset();
    c.CodePage = {};
    c.DevInf = {};
    c.Startup = {};
    c.Records.Reset();
    c.Numbers = {};
    c.Text = {};
    c.Parcels = {};
    c.Compare = {};
    c.Catalog = {};
    c.Files.Reset();
    c.Stream = {};
    c.TxFile = {};
    c.Sort = {};
    c.Backup.Reset();
    c.Forms = {};
    c.HourGlass = {};
    c.PrehledKU = {};
    c.Palette.Reset();
    c.Colors = {};
    c.Styles.Reset();
    c.LibType = {};
    c.PomUtil.Reset();
    for (void (*reset)() : c.HigherResets)
        reset();
}

void RegisterStateReset(void (*reset)()) {
    Contexts().HigherResets.push_back(reset);
}

} // namespace tarvo
