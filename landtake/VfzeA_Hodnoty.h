// The value conversions that the VFZE work database's modules share: a value's text and its whole number.
#pragma once

#include "landtake/VfzeA.h"
#include "platform/Exception.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace tarvo::platform {
class TDbConnection;
class TMdbFile;
} // namespace tarvo::platform

namespace tarvo::vfze {

bool JeNull(const TVfzeHodnota& v);
bool JePrazdnyText(const TVfzeHodnota& v);
// The text of a value as the variant conversion gives it: null is empty, numbers their decimal text.
inline std::string TextHodnoty(const TVfzeHodnota& v) {
    return platform::ValueText(v);
}
// A whole number of the text: an optional sign and digits, blanks around them allowed.
bool CeleCislo(std::string_view text, int64_t& out);
// The error of a value that does not convert to a number.
platform::EConvertError ChybaPrevodu(const std::string& text);

// The rows of a table of an Access file into the table of the same name, column by column of the same name
// (letter case aside), the table's own rows deleted first: one step of converting an Access database.
void PrevestTabulku(platform::TMdbFile& mdb, const std::string& mdbName, platform::TDbConnection& db,
                    const std::string& tabulka);

} // namespace tarvo::vfze
