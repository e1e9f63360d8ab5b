// Reading values of the work database inside the cadastral data module.
#pragma once

#include "foundation/DSysUtil_Text.h"
#include "platform/DbQuery.h"

#include <charconv>
#include <string>
#include <string_view>

namespace tarvo::kndb {

// The whole trimmed text as a 64-bit integer.
inline bool ToInt64(std::string_view text, int64_t& value) {
    const std::string t = TrimA(text);
    const auto r = std::from_chars(t.data(), t.data() + t.size(), value);
    return !t.empty() && r.ec == std::errc() && r.ptr == t.data() + t.size();
}

// The trimmed text of a column of the current record; empty for a column the dataset does not have.
inline std::string Col(const platform::TDbDataSet& d, std::string_view name) {
    return d.IsEmpty() || d.FindField(name) < 0 ? std::string() : TrimA(d.Fld(name).AsString());
}

} // namespace tarvo::kndb
