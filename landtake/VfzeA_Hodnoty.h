// The value conversions that the VFZE work database's modules share: a value's text and its whole number.
#pragma once

#include "landtake/VfzeA.h"
#include "platform/DataSetText.h" // FieldText

#include <cstdint>
#include <string>
#include <string_view>

namespace tarvo::vfze {

bool JeNull(const TVfzeHodnota& v);
bool JePrazdnyText(const TVfzeHodnota& v);
// The text of a value as the variant conversion gives it: null is empty, numbers their decimal text.
inline std::string TextHodnoty(const TVfzeHodnota& v) {
    return platform::FieldText(v);
}
// A whole number of the text: an optional sign and digits, blanks around them allowed.
bool CeleCislo(std::string_view text, int64_t& out);

} // namespace tarvo::vfze
