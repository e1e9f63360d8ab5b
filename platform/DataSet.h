// A small in-memory dataset in place of the class library's client datasets: field definitions,
// records of typed values and field lookup by name without regard to case.
#pragma once

#include "platform/Exception.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace tarvo::platform {

enum class TFieldType : uint8_t { ftUnknown, ftString, ftInteger, ftFloat, ftDate, ftBoolean, ftMemo };

struct TFieldDef {
    std::string Name;
    TFieldType DataType = TFieldType::ftUnknown;
    int32_t Size = 0; // characters of a text field
    friend bool operator==(const TFieldDef&, const TFieldDef&) = default;
};

// A calendar date; all 0 is no date.
struct TDate {
    int16_t Year = 0;
    uint8_t Month = 0;
    uint8_t Day = 0;
    bool Valid() const;
    friend bool operator==(const TDate&, const TDate&) = default;
};

// monostate is the null value; texts are UTF-8 (ftString and ftMemo), ftInteger int32_t, ftFloat
// double, ftBoolean bool, ftDate TDate.
using TFieldValue = std::variant<std::monostate, std::string, int32_t, double, bool, TDate>;

class EDataSetError : public Exception {
public:
    using Exception::Exception;
};

class TDataSet {
public:
    // The definitions CreateDataSet turns into fields.
    std::vector<TFieldDef> FieldDefs;

    // Fields from FieldDefs, no records, open. Raises EDataSetError for an empty or duplicate name.
    void CreateDataSet();
    // Closing keeps the fields and records; a closed dataset gives no access to them.
    void Close() { FActive = false; }
    void Open();
    bool Active() const { return FActive; }

    int32_t FieldCount() const { return static_cast<int32_t>(FFields.size()); }
    const TFieldDef& Field(int32_t index) const;
    // The index of the field, -1 when none.
    int32_t FindField(std::string_view name) const;
    // Raises EDataSetError "Field '%s' not found".
    int32_t FieldByName(std::string_view name) const;

    int32_t RecordCount() const { return static_cast<int32_t>(FRecords.size()); }
    // A record of null values at the end; returns its index.
    int32_t Append();
    const TFieldValue& Value(int32_t record, int32_t field) const;
    // Raises EDataSetError for a value of another type than the field's (null fits every field).
    void SetValue(int32_t record, int32_t field, TFieldValue value);

private:
    void CheckActive() const;
    const std::vector<TFieldValue>& Row(int32_t record) const;

    std::vector<TFieldDef> FFields;
    std::vector<std::vector<TFieldValue>> FRecords;
    bool FActive = false;
};

} // namespace tarvo::platform
