// Reading values of the work database inside the cadastral data module.
#pragma once

#include "foundation/DSysUtil_Text.h"
#include "platform/DbQuery.h"
#include "platform/Utf8.h"

#include <charconv>
#include <initializer_list>
#include <string>
#include <string_view>

namespace tarvo::kndb {

// The parcels of the number checks (PAR as P), also the fallback of the parcel lookup.
inline const char* const TestParCisColumns =
    "P.ID, P.KATUZE_KOD, P.KMENOVE_CISLO_PAR, P.PODDELENI_CISLA_PAR, P.DIL_PARCELY, P.ZDPAZE_KOD, "
    "P.DRUH_CISLOVANI_PAR, P.KATUZE_KOD_PUV, P.DRUPOZ_KOD, P.ZPVYPA_KOD, P.TEL_ID, P.STAV_DAT, "
    "P.PRIZNAK_KONTEXTU";
inline const char* const TestParCisOrder =
    " ORDER BY P.KATUZE_KOD, P.KMENOVE_CISLO_PAR, P.PODDELENI_CISLA_PAR, P.DIL_PARCELY, P.ZDPAZE_KOD, "
    "P.DRUH_CISLOVANI_PAR, P.KATUZE_KOD_PUV, P.PRIZNAK_KONTEXTU";

// A select list of qualified columns ("T.NAME" or "T.NAME AS ALIAS"). A name that occurs more than once
// is given its qualified form as its name ("T.NAME"), as the engine of the older databases named the
// fields of a join, so that every field of the result has a name of its own.
inline std::string SelectList(std::initializer_list<std::string_view> columns) {
    const auto nameOf = [](std::string_view c) {
        if (const size_t as = c.find(" AS "); as != std::string_view::npos)
            return c.substr(as + 4);
        const size_t dot = c.find('.');
        return dot == std::string_view::npos ? c : c.substr(dot + 1);
    };
    std::string list;
    for (std::string_view c : columns) {
        int32_t same = 0;
        for (std::string_view o : columns)
            same += platform::SameTextUtf8(nameOf(o), nameOf(c)) ? 1 : 0;
        list += (list.empty() ? "" : ", ") + std::string(c);
        if (same > 1 && c.find(" AS ") == std::string_view::npos)
            list += " AS \"" + std::string(c) + "\"";
    }
    return list;
}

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

// A variant identifier as an integer; false for a text that is no integer or for null.
inline bool IdOf(const platform::TFieldValue& v, int64_t& id) {
    if (const auto* l = std::get_if<int64_t>(&v))
        id = *l;
    else if (const auto* i = std::get_if<int32_t>(&v))
        id = *i;
    else if (const auto* d = std::get_if<double>(&v))
        id = static_cast<int64_t>(*d);
    else if (const auto* s = std::get_if<std::string>(&v))
        return ToInt64(*s, id);
    else
        return false;
    return true;
}

} // namespace tarvo::kndb
