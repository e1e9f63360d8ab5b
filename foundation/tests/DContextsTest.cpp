#include "foundation/DContexts.h"

#include "foundation/DLibType.h"
#include "foundation/DMath.h"
#include "foundation/DSort.h"
#include "foundation/DSysUtil_Compare.h"
#include "foundation/DSysUtil_Files.h"
#include "foundation/DSysUtil_Palette.h"
#include "foundation/DSysUtil_Records.h"
#include "foundation/DSysUtil_Startup.h"
#include "foundation/JxDevInf.h"
#include "foundation/SIGLIB_CodePage.h"
#include "platform/Messages.h"
#include "platform/Screen.h"

#include <gtest/gtest.h>

#include <vector>

using namespace tarvo;

namespace {

std::vector<int>& ResetLog() {
    static std::vector<int> log;
    return log;
}

} // namespace

// One call puts the program state of every library back as it was made.
TEST(ProgramState, OneResetGivesAFreshProgramState) {
    platform::TFixedScreen screen;
    platform::SetScreen(&screen);
    const platform::TReceiverId receiver = platform::MessageBus().Register([](platform::TMessage&) {});
    platform::SetTickSource([] { return 7u; });
    SetRoundType(rt_mm);
    SetAnsiCodePage(TCodePage::Cp852);
    InitScreenPPI(120);
    StartupCtx().ProgramFileName = "/opt/tarvo/tarvo";
    RecordsCtx().DecimalSepA = ',';
    CreateCompareObj();
    FilesCtx().TempDir = "/tmp/x/";
    SortNotify().Tick = [] {};
    PaletteCtx().MapColors[3] = 0x123456;
    PaletteCtx().FontNames.clear();
    LibTypeCtx().HledTypAkt = 0xFFFF;
    PridejStylCary({2, {1.0f, 2.5f}});
    ColorsCtx().TabIdx15[5] = 9;

    const TPaletteContext freshPalette;
    ResetProgramState();

    EXPECT_EQ(&platform::Screen(), &platform::ScreenCtx().Fallback);
    EXPECT_FALSE(platform::MessageBus().IsRegistered(receiver));
    EXPECT_FALSE(platform::MessagesCtx().TickSource);
    EXPECT_EQ(MathCtx().CurRoundType, rt_cm);
    EXPECT_DOUBLE_EQ(MathCtx().CurRTol, 0.005);
    EXPECT_EQ(AnsiCodePage(), TCodePage::Cp1250);
    EXPECT_DOUBLE_EQ(DevInfCtx().ScreenMMPerPixel, 25.4 / 96);
    EXPECT_EQ(StartupCtx().ProgramFileName, "");
    EXPECT_EQ(RecordsCtx().DecimalSepA, '.');
    EXPECT_EQ(CompareCtx().CompareObj, nullptr);
    EXPECT_EQ(FilesCtx().TempDir, "");
    EXPECT_FALSE(SortNotify().Tick);
    EXPECT_EQ(PaletteCtx().MapColors, freshPalette.MapColors);
    EXPECT_EQ(PaletteCtx().FontNames, freshPalette.FontNames);
    EXPECT_EQ(LibTypeCtx().HledTypAkt, TLibTypeContext{}.HledTypAkt);
    EXPECT_EQ(PocetStyluCary(), TStylesContext{}.PocetStylu) << "the predefined styles only";
    EXPECT_EQ(ColorsCtx().TabIdx15[5], 0);
}

TEST(ProgramState, HigherLibrariesResetInTheOrderTheyRegistered) {
    ResetLog().clear();
    RegisterStateReset([] { ResetLog().push_back(1); });
    RegisterStateReset([] { ResetLog().push_back(2); });
    ResetProgramState();
    EXPECT_EQ(ResetLog(), (std::vector<int>{1, 2}));
}
