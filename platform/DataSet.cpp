#include "platform/DataSet.h"

#include "platform/Utf8.h"

namespace tarvo::platform {

namespace {

bool Fits(TFieldType type, const TFieldValue& value) {
    switch (type) {
    case TFieldType::ftString:
    case TFieldType::ftMemo:
        return std::holds_alternative<std::string>(value);
    case TFieldType::ftInteger:
        return std::holds_alternative<int32_t>(value);
    case TFieldType::ftFloat:
        return std::holds_alternative<double>(value);
    case TFieldType::ftBoolean:
        return std::holds_alternative<bool>(value);
    case TFieldType::ftDate:
        return std::holds_alternative<TDate>(value);
    case TFieldType::ftUnknown:
        break;
    }
    return false;
}

} // namespace

bool TDate::Valid() const {
    static constexpr uint8_t days[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (Year < 1 || Month < 1 || Month > 12 || Day < 1 || Day > days[Month - 1])
        return false;
    const bool leap = (Year % 4 == 0 && Year % 100 != 0) || Year % 400 == 0;
    return Month != 2 || Day < 29 || leap;
}

void TDataSet::CreateDataSet() {
    for (size_t i = 0; i < FieldDefs.size(); ++i) {
        if (FieldDefs[i].Name.empty())
            throw EDataSetError("Field name missing");
        for (size_t j = 0; j < i; ++j)
            if (SameTextUtf8(FieldDefs[i].Name, FieldDefs[j].Name))
                throw EDataSetError("Duplicate field name '" + FieldDefs[i].Name + "'");
    }
    FFields = FieldDefs;
    FRecords.clear();
    FActive = true;
}

void TDataSet::Open() {
    if (FFields.empty())
        throw EDataSetError("Missing data provider or data packet");
    FActive = true;
}

void TDataSet::CheckActive() const {
    if (!FActive)
        throw EDataSetError("Cannot perform this operation on a closed dataset");
}

const TFieldDef& TDataSet::Field(int32_t index) const {
    CheckActive();
    if (index < 0 || index >= FieldCount())
        throw EDataSetError("Field index out of range");
    return FFields[static_cast<size_t>(index)];
}

int32_t TDataSet::FindField(std::string_view name) const {
    for (int32_t i = 0; i < FieldCount(); ++i)
        if (SameTextUtf8(FFields[static_cast<size_t>(i)].Name, name))
            return i;
    return -1;
}

int32_t TDataSet::FieldByName(std::string_view name) const {
    const int32_t i = FindField(name);
    if (i < 0)
        throw EDataSetError("Field '" + std::string(name) + "' not found");
    return i;
}

int32_t TDataSet::Append() {
    CheckActive();
    FRecords.emplace_back(FFields.size());
    return RecordCount() - 1;
}

const std::vector<TFieldValue>& TDataSet::Row(int32_t record) const {
    CheckActive();
    if (record < 0 || record >= RecordCount())
        throw EDataSetError("Record index out of range");
    return FRecords[static_cast<size_t>(record)];
}

const TFieldValue& TDataSet::Value(int32_t record, int32_t field) const {
    const std::vector<TFieldValue>& row = Row(record);
    Field(field);
    return row[static_cast<size_t>(field)];
}

void TDataSet::SetValue(int32_t record, int32_t field, TFieldValue value) {
    Row(record);
    const TFieldDef& def = Field(field);
    if (!std::holds_alternative<std::monostate>(value) && !Fits(def.DataType, value))
        throw EDataSetError("Type mismatch for field '" + def.Name + "'");
    FRecords[static_cast<size_t>(record)][static_cast<size_t>(field)] = std::move(value);
}

} // namespace tarvo::platform
