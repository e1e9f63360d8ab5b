/*
 * Moves the print wizard's margins and black-and-white flag between the wizard object and the
 * settings file. Margins travel as whole hundredths of a millimetre, and both directions apply the
 * same range check, so a value outside it becomes 0.
 */
#include "printing/PrnWizNastav.h"
#include "printing/PrnWiz_.h"

#include "platform/IniFile.h"
#include "platform/Path.h"

#include <cmath>

namespace tarvo {

namespace {

constexpr const char* Section = "Nastav_tisk";
constexpr double MaxMargin = 99999; // mm

double Margin(const platform::TMemIniFile& ini, const char* key) {
    const double mm = ini.ReadInteger(Section, key, 0) / 100.0;
    return mm >= 0 && mm <= MaxMargin ? mm : 0;
}

// 2.54 mm is stored as 254. The limit keeps the product at 9999900 or less, well within int32_t.
int32_t Hundredths(double mm) {
    return std::isfinite(mm) && mm >= 0 && mm <= MaxMargin ? int32_t(std::nearbyint(mm * 100)) : 0;
}

} // namespace

void ReadNastavTisk(const platform::TMemIniFile& ini, TPrnWizObj& own) {
    own.MinPgLeftU = Margin(ini, "MinPgLeftU");
    own.MinPgTopU = Margin(ini, "MinPgTopU");
    own.IsBlackAndWhite = ini.ReadBool(Section, "BlacAndWhite", false);
    // Must follow the two margins: SetOutPa raises them and copies them into the margins in force.
    own.SetOutPa(own.OutPa());
}

void WriteNastavTisk(platform::TMemIniFile& ini, const TPrnWizObj& own) {
    ini.WriteInteger(Section, "MinPgLeftU", Hundredths(own.MinPgLeftU));
    ini.WriteInteger(Section, "MinPgTopU", Hundredths(own.MinPgTopU));
    ini.WriteInteger(Section, "BlacAndWhite", own.IsBlackAndWhite ? 1 : 0);
}

std::string LastStateFile(const std::string& iniFileName) {
    return platform::ExtractFilePath(iniFileName) + "Tisk_0.Bin";
}

} // namespace tarvo
