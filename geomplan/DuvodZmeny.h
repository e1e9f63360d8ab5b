// The catalogue of a geometric plan's reasons of change ("rozdělení pozemku", ...): read from
// "GpDuvodZmeny.txt", offered to the header window, the seven built-in reasons when the file is missing,
// which are then written to the user's data folder when the catalogue goes.
#pragma once

#include "foundation/DSysUtil_Types.h"      // TShortString
#include "workdrawing/DWorkGds_GpRecords.h" // TGpPopiskaPro

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace tarvo {

constexpr const char* DuvodZmenyFile = "GpDuvodZmeny.txt";
constexpr int32_t MaxDuvodu = 4096;

class TDuvodZmenyObj {
public:
    // Reads the catalogue: the user's data folder, then the program's and the installation folders.
    TDuvodZmenyObj();
    // Writes the built-in reasons when the file was missing; a failure stays silent.
    ~TDuvodZmenyObj();
    TDuvodZmenyObj(const TDuvodZmenyObj&) = delete;
    TDuvodZmenyObj& operator=(const TDuvodZmenyObj&) = delete;

    int32_t Count() const { return int32_t(FDuvody.size()); }
    const std::vector<TGpPopiskaPro>& Duvody() const { return FDuvody; }
    const std::string& FileName() const { return FFileName; }
    // The pop-up menu's items in catalogue order: the first line, a blank and the second line when there is
    // one (UTF-8), with the reason's index.
    std::vector<std::pair<std::string, int32_t>> ZpmzPopUp() const;

    int32_t Zmena_Dudvodu = -1; // the reason the user picked last; -1 none

    // One line of the file (ANSI) as a reason; false for an empty line or a remark.
    static bool ParseLine(std::string_view line, TGpPopiskaPro& d);

private:
    std::vector<TGpPopiskaPro> FDuvody;
    std::string FFileName;
    bool FUloz = false;
};

} // namespace tarvo
