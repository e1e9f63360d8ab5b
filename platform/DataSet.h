// A small in-memory dataset in place of the class library's client datasets: field definitions,
// records of typed values, field lookup by name without regard to case, a current record, the
// visibility of fields in grids and the switch of the controls that show the dataset.
#pragma once

#include "platform/Exception.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace tarvo::platform {

enum class TFieldType : uint8_t {
    ftUnknown,
    ftString,
    ftInteger,
    ftFloat,
    ftDate,
    ftBoolean,
    ftMemo,
    ftLargeint
};

struct TFieldDef {
    std::string Name;
    TFieldType DataType = TFieldType::ftUnknown;
    int32_t Size = 0; // characters of a text field
    // How grids, prints and exports show the field: its caption (the name when empty), its width in
    // characters (0: the grid's own), its display format ("0.000": a real with three decimals), whether
    // it may be edited, and the decimals a real keeps.
    std::string DisplayLabel{};
    int32_t DisplayWidth = 0;
    std::string DisplayFormat{};
    bool ReadOnly = false;
    int32_t Precision = 0;
    const std::string& Label() const { return DisplayLabel.empty() ? Name : DisplayLabel; }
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
// double, ftBoolean bool, ftDate TDate, ftLargeint int64_t.
using TFieldValue = std::variant<std::monostate, std::string, int32_t, double, bool, TDate, int64_t>;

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
    // The field for its look (caption, width, format, read-only, precision); its name and type stay.
    TFieldDef& FieldLook(int32_t index);
    // The index of the field, -1 when none.
    int32_t FindField(std::string_view name) const;
    // Raises EDataSetError "Field '%s' not found".
    int32_t FieldByName(std::string_view name) const;

    int32_t RecordCount() const { return FCount; }
    // Another value after every change of the fields or the records, never one an earlier state had: an
    // index built over the records is up to date while this stays.
    uint64_t Version() const { return FVersion; }
    // A record of null values at the end, which becomes the current one; returns its index.
    int32_t Append();
    // A record of these values, one per field and checked as SetValue checks them, at the end, which
    // becomes the current one; returns its index. Raises EDataSetError for another count of values; a
    // refused record leaves the dataset as it was.
    int32_t Append(const std::vector<TFieldValue>& values);
    // Room for this many records, so that appending up to them moves no values.
    void Reserve(int32_t records);
    // A record appended cell by cell in values of the fields' own types (int32_t for ftInteger, double,
    // int64_t, bool, TDate, a text), without a TFieldValue per cell; the cells not set stay null. Post puts
    // it at the end as Append does; a record not posted leaves the dataset as it was. While one is being
    // made, the dataset takes no other record and is not made anew. A record with a refused cell is not
    // posted.
    class TNewRecord {
    public:
        explicit TNewRecord(TDataSet& dataSet);
        ~TNewRecord();
        TNewRecord(const TNewRecord&) = delete;
        TNewRecord& operator=(const TNewRecord&) = delete;
        // Raises EDataSetError for a field outside the fields or of another type; the record is then refused.
        void Set(int32_t field, int32_t value) { Cell<int32_t>(field) = value; }
        void Set(int32_t field, double value) { Cell<double>(field) = value; }
        void Set(int32_t field, int64_t value) { Cell<int64_t>(field) = value; }
        void Set(int32_t field, bool value) { Cell<uint8_t>(field) = value; }
        void Set(int32_t field, TDate value) { Cell<TDate>(field) = value; }
        void Set(int32_t field, std::string value) { Cell<std::string>(field) = std::move(value); }
        void Set(int32_t field, const char* value) { Set(field, std::string(value)); } // not as a bool
        // Its index; it becomes the current record. A refused record raises EDataSetError and leaves the
        // dataset as it was.
        int32_t Post();

    private:
        template <typename T> T& Cell(int32_t field);
        TDataSet& FDataSet;
        bool FPosted = false;
        bool FRefused = false;
    };
    // A copy: the records keep their values by field, not as TFieldValue.
    TFieldValue Value(int32_t record, int32_t field) const;
    // Raises EDataSetError for a value of another type than the field's (null fits every field).
    void SetValue(int32_t record, int32_t field, TFieldValue value);

    // The current record: -1 while there is none. Raises EDataSetError for an index outside the
    // records.
    int32_t RecNo() const { return FRecNo; }
    void SetRecNo(int32_t record);
    // A value of the current record as a number, the way a field converts it: null gives 0, a logical
    // 0 or 1, a text is read with '.' or ',' as decimal separator (EConvertError when it is no
    // number); a date raises EConvertError. AsInteger rounds a fraction half to even.
    double AsFloat(int32_t field) const;
    int32_t AsInteger(int32_t field) const;
    // As AsInteger over the 64-bit range; a fraction is rounded the same way.
    int64_t AsLargeInt(int32_t field) const;

    // Whether grids show the field (all are shown after CreateDataSet).
    bool FieldVisible(int32_t field) const;
    void SetFieldVisible(int32_t field, bool visible);
    // Controls that show the dataset stop following it until every DisableControls is matched.
    void DisableControls() { ++FDisabled; }
    void EnableControls();
    bool ControlsDisabled() const { return FDisabled > 0; }

private:
    // The values of one field: a vector of the field's own type, in the order of TFieldValue's
    // alternatives (none for a field only null fits; a logical value as a byte), and the nulls.
    struct TColumn {
        std::variant<std::monostate, std::vector<std::string>, std::vector<int32_t>, std::vector<double>,
                     std::vector<uint8_t>, std::vector<TDate>, std::vector<int64_t>>
            Values;
        std::vector<bool> Null;
        TFieldValue Get(size_t record) const;
        void Push(const TFieldValue& value);
        void Set(size_t record, TFieldValue&& value);
        void Reserve(size_t records);
        void Truncate(size_t records);
    };

    void CheckActive() const;
    void CheckNotAppending() const;
    [[noreturn]] void RefuseCell(int32_t field) const;
    void CheckRecord(int32_t record) const;
    void CheckFits(size_t field, const TFieldValue& value) const;
    int32_t Added(const TFieldValue* values, size_t step);
    int32_t Posted();
    void DropPending();
    TFieldValue Current(int32_t field) const;

    std::vector<TFieldDef> FFields;
    std::vector<bool> FVisible;
    std::vector<TColumn> FColumns;
    void Changed();

    int32_t FCount = 0;
    int32_t FRecNo = -1;
    int32_t FDisabled = 0;
    uint64_t FVersion = 0;
    bool FActive = false;
    bool FAppending = false; // a TNewRecord's cells follow the records
};

// The cell of the record being made: the column's last value, added with its null mark when first set
// (Post adds the cells not set). A record whose cell failed is refused, so a record posted has as many null
// marks as values in every column.
template <typename T> T& TDataSet::TNewRecord::Cell(int32_t field) {
    TColumn* c = field >= 0 && field < FDataSet.FieldCount() ? &FDataSet.FColumns[static_cast<size_t>(field)]
                                                             : nullptr;
    auto* values = c ? std::get_if<std::vector<T>>(&c->Values) : nullptr;
    if (!values) {
        FRefused = true;
        FDataSet.RefuseCell(field);
    }
    if (values->size() == static_cast<size_t>(FDataSet.FCount)) {
        try {
            values->emplace_back();
            c->Null.push_back(false);
        } catch (...) {
            FRefused = true;
            throw;
        }
    }
    return values->back();
}

// Disables the dataset's controls for its lifetime, also when the work fails.
class TDisableControlsGuard {
public:
    explicit TDisableControlsGuard(TDataSet& dataSet) : FDataSet(dataSet) { FDataSet.DisableControls(); }
    ~TDisableControlsGuard() { FDataSet.EnableControls(); }
    TDisableControlsGuard(const TDisableControlsGuard&) = delete;
    TDisableControlsGuard& operator=(const TDisableControlsGuard&) = delete;

private:
    TDataSet& FDataSet;
};

} // namespace tarvo::platform
