// The library start-up: prepares the library's program-wide state once, before any form exists, in
// eleven steps, and undoes it in reverse at the end. The program owns one TLibraryStartup; tests
// create their own.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tarvo {

class TFolderProvider;

class TLocaleProvider;

// Set by step 4.
struct TStartupContext {
    std::string ProgramFileName; // the program's own file name
    double ScreenFactor = 1;     // 96 / the screen's pixels per inch
};
TStartupContext& StartupCtx();

// The steps whose work belongs to other modules. They bind it before the start-up; a step with
// nothing bound is skipped. The start-up runs steps in this order among its own:
//  1 (nothing here: no compatibility library to load), 2 database engine (none: BdeAvailable is
//  false), 3, 4 program file name and screen factor, 5, 6, 7 the user's decimal separator,
//  8 the user's date separator, 9 ProgFormatSettings, 10, 11.
enum TStartupStep : uint8_t {
    su_MeasureCanvas = 3, // measuring canvas, typical digit width, system palette
    su_CompareObj = 5,    // the comparator object CompareObj
    su_Folders = 6,       // LocusDir, LocwsDir, TempDir; DataDir made
    su_FontsPalette = 10, // FontNames, palette, inverse table, DGN colours, MapColors
    su_CatalogHash = 11,  // the column catalogue
};

// What the start-up takes from the program's environment.
struct TStartupEnv {
    std::string ProgramFileName; // the first command-line parameter
    int32_t ScreenPixelsPerInch = 96;
    const TLocaleProvider* Locale = nullptr; // the user's locale, kept alive by the caller; none: "C"
};

class TLibraryStartup {
public:
    explicit TLibraryStartup(TStartupEnv env);
    // Ends the library when it is still started.
    ~TLibraryStartup();
    TLibraryStartup(const TLibraryStartup&) = delete;
    TLibraryStartup& operator=(const TLibraryStartup&) = delete;

    // Binds the work of a step and what the library end does for it (ends must not throw). A binding
    // takes effect at the next start-up; binding a step again replaces it.
    void BindStep(TStartupStep step, std::function<void()> start, std::function<void()> end = {});
    // The first call runs the steps; further calls only count. When a step raises, the steps already
    // done are ended in reverse, the count stays 0 and the exception travels on.
    void Startup();
    // Counts down; the end runs once, when the count returns to zero.
    void Shutdown();
    int32_t NestCount() const { return FNestCount; }

private:
    struct TStep {
        std::function<void()> Start;
        std::function<void()> End;
    };
    static constexpr int StepCount = 11;

    void StartProgram();
    void StartDecimalSeparator();
    void StartDateSeparator();
    void StartProgFormat();
    void EndLibrary();

    TStartupEnv FEnv;
    std::array<TStep, StepCount + 1> FSteps;     // by step number; 0 unused
    std::vector<std::function<void()>> FRunEnds; // ends of the steps that ran, in start order
    int32_t FNestCount = 0;
};

// Binds the steps that the library's own modules provide: the digit width (3), the comparator
// object (5), the folders from a provider that makeFolders makes at each start (6; none: the XDG
// folders), the font names and palette tables (10) and the column catalogue (11). It also makes the
// code-page tables the converter of 8-bit settings text and of dBASE tables.
void BindFoundationSteps(TLibraryStartup& startup,
                         std::function<std::unique_ptr<TFolderProvider>()> makeFolders = {});

} // namespace tarvo
