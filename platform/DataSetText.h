// Values of a dataset typed as text, as a grid's editor gives them.
#pragma once

#include "platform/DataSet.h"

#include <string>
#include <string_view>
#include <vector>

namespace tarvo::platform {

// Reads the text the way the field's type reads it ('.' or ',' as decimal separator, a date as
// d.m.yyyy, a logical as True/False or 1/0; an empty text is null) and stores it. Raises EConvertError
// when the text is no value of the field's type; the record then keeps its value.
void SetFieldText(TDataSet& d, int32_t record, int32_t field, std::string_view text);
// The text SetFieldText reads back: numbers in their shortest form with '.', a date d.m.yyyy, a logical
// True or False, null empty.
std::string FieldText(const TFieldValue& v);
// The text a grid shows: a real with a display format ("0.000", "0.##") with as many decimals as the
// format has after its point (none without one), anything else as FieldText.
std::string FieldDisplayText(const TFieldDef& f, const TFieldValue& v);
// A grid's filter bar: each field's text (by field index; empty passes) begins the text the grid shows for
// the record's value (FieldDisplayText), without regard to case.
bool ProchaziFiltrem(const TDataSet& d, int32_t record, const std::vector<std::string>& filters);

} // namespace tarvo::platform
