// What the print wizard keeps between sessions: the user's margins and the black-and-white map in the
// settings file's section "Nastav_tisk", and the last composition in "Tisk_0.Bin" beside that file.
#pragma once

#include <string>

namespace tarvo {

namespace platform {
class TMemIniFile;
}
class TPrnWizObj;

// The user's margins (hundredths of a millimetre in the file; outside 0 to 99999 mm they read as 0)
// and the black-and-white map; the output page then raises the margins to the printer's.
void ReadNastavTisk(const platform::TMemIniFile& ini, TPrnWizObj& own);
// The margins in force and the black-and-white map, into the file's memory (the caller updates it).
void WriteNastavTisk(platform::TMemIniFile& ini, const TPrnWizObj& own);
// The last state's file in the settings file's folder.
std::string LastStateFile(const std::string& iniFileName);

} // namespace tarvo
