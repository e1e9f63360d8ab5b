#include "foundation/DSysUtil_Startup.h"

#include "foundation/DSysUtil_Records.h"
#include "foundation/DSysUtil_Text.h" // TextCtx
#include "foundation/JxDevInf.h" // InitScreenPPI

namespace tarvo {

TLibraryStartup::TLibraryStartup(TStartupEnv env) : FEnv(std::move(env)) {
    if (!FEnv.Locale)
        FEnv.Locale = &CLocaleProvider();
    FSteps[4] = {[this] { StartProgram(); },
                 [] {
                     StartupCtx().ProgramFileName.clear();
                     StartupCtx().ScreenFactor = 1;
                     InitScreenPPI(96);
                 }};
    FSteps[7] = {[this] { StartDecimalSeparator(); }, [] { ResetFormatGlobals(); }};
    FSteps[8] = {[this] { StartDateSeparator(); }, {}};
    FSteps[9] = {[this] { StartProgFormat(); }, {}};
}

TLibraryStartup::~TLibraryStartup() {
    if (FNestCount > 0) {
        FNestCount = 0;
        EndLibrary();
    }
}

void TLibraryStartup::BindStep(TStartupStep step, std::function<void()> start, std::function<void()> end) {
    FSteps[step] = {std::move(start), std::move(end)};
}

void TLibraryStartup::Startup() {
    if (FNestCount++ > 0)
        return;
    try {
        for (const TStep& step : FSteps) {
            if (!step.Start)
                continue;
            step.Start();
            FRunEnds.push_back(step.End);
        }
    } catch (...) {
        FNestCount = 0;
        EndLibrary();
        throw;
    }
}

void TLibraryStartup::Shutdown() {
    if (FNestCount == 0 || --FNestCount > 0)
        return;
    EndLibrary();
}

void TLibraryStartup::EndLibrary() {
    for (auto it = FRunEnds.rbegin(); it != FRunEnds.rend(); ++it)
        if (*it)
            (*it)();
    FRunEnds.clear();
}

void TLibraryStartup::StartProgram() {
    StartupCtx().ProgramFileName = FEnv.ProgramFileName;
    StartupCtx().ScreenFactor = FEnv.ScreenPixelsPerInch > 0 ? 96.0 / FEnv.ScreenPixelsPerInch : 1.0;
    InitScreenPPI(FEnv.ScreenPixelsPerInch);
}

void TLibraryStartup::StartDecimalSeparator() {
    RecordsCtx().UserFormatSettings = FEnv.Locale->UserFormatSettings();
    RecordsCtx().DecimalSepW = RecordsCtx().UserFormatSettings.DecimalSeparator;
    RecordsCtx().DecimalSepA =
        RecordsCtx().DecimalSepW < 0x80 ? static_cast<char>(RecordsCtx().DecimalSepW) : '.';
    TextCtx().XYFormatDesc.DecSep = RecordsCtx().DecimalSepW;
}

void TLibraryStartup::StartDateSeparator() {
    if (RecordsCtx().UserFormatSettings.ShortDateFormat.find('.') != std::string::npos)
        RecordsCtx().UserFormatSettings.DateSeparator = u'.';
}

void TLibraryStartup::StartProgFormat() {
    RecordsCtx().ProgFormatSettings = MakeProgFormatSettings(FEnv.Locale->UserFormatSettings());
}

} // namespace tarvo
