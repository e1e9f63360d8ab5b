// The rules of the print previews "Náhled tisku": the zoom the window opens at, the zoom keys and buttons
// (stepped in extended precision from the stored zoom, as the previews always did), the sheet's sizes on the
// screen, the caption and the cursor's position in millimetres.
#pragma once

#include <cstdint>
#include <string>

namespace tarvo {

struct TDeviceParam1;

// The zoom the preview opens at for the fit f of the sheet on the screen at zoom 1: 0.05 below 0.01, f itself
// up to 0.1, else f rounded down to tenths.
double NahledOteviraci(double f);
// The zoom a key gives: "*" twice, "+" and "-" a tenth up or down, "/" half, "0" 1, a digit its tenth, any
// other character 0.5; a result of 0 or less means no change (Esc, which closes, is the caller's).
double NahledKlavesa(char16_t key, double z);
double NahledPlus(double z);
double NahledMinus(double z);
// The "-" and "/" buttons: no change (the zoom as it is) at 0.1 or below, and none for a step down to 0.
double NahledTlacitkoMinus(double z);
double NahledTlacitkoPul(double z);

// The sheet on the screen at zoom z and ppi screen pixels per inch: the whole sheet, the printable area and
// its offset on the sheet; hmax (not 0) gives a sheet hmax + 10 pixels high.
struct TNahledRozmery {
    int32_t w0 = 0, h0 = 0, w = 0, h = 0, l0 = 0, t0 = 0;
};
TNahledRozmery NahledRozmery(const TDeviceParam1& page, double ppi, double z, int32_t hmax = 0);

// "Náhled 50,00%" (the user's decimal separator) up to z 70, then "Náhled 8000%".
std::string NahledTitulek(double z, char16_t decimalSeparator);
// "X=%0.1f, Y=%0.1f [mm]".
std::string NahledPoloha(double x, double y);

} // namespace tarvo
