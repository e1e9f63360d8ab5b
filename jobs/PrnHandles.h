// The handles the printing dialogs take for the program's current printer: a copy of its set-up (the
// device mode) and a zero-filled block sized for the device, driver and port names.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tarvo {

struct TDevMode {
    std::string DeviceName;
    std::string PaperSize;
    bool Landscape = false;
    int32_t Copies = 1;
};
using TDevModeHandle = std::unique_ptr<TDevMode>;              // null: none
using TDevNamesHandle = std::unique_ptr<std::vector<uint8_t>>; // null: none

// The current printer as the program's printer object gives it.
struct TCurrentPrinter {
    std::string Device, Driver, Port;
    TDevMode DevMode;
};
// The program's printer by default; tests present one of their own. None: no printer.
std::function<std::optional<TCurrentPrinter>()>& CurrentPrinterSource();

// The size of a device-names block: four 16-bit offsets, then the three names with their terminating
// zeros at two bytes a character.
size_t DevNamesSize(const TCurrentPrinter& p);

// The device mode of the current printer into devMode (null without a printer, devNames then left as
// it was); with one, devNames gets a zero-filled block of DevNamesSize, not filled in. The caller owns both.
void GetPrinterHandles(TDevModeHandle& devMode, TDevNamesHandle& devNames);

} // namespace tarvo
