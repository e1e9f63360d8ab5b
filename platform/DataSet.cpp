/*
 * Keeps a table in memory by columns: each field has a vector of its type's values beside a vector
 * of null marks, both indexed by record. CreateDataSet builds the columns from the field
 * definitions and must come before Open or any access. Appends push one cell per column and only
 * then raise the record count, so a failure midway is undone by cutting the columns back to that
 * count. Changes to the records draw a new version number. The As functions convert the current
 * record's values, and the free functions at the end turn values into text and back.
 */
#include "platform/DataSet.h"
#include "platform/DataSetText.h"
#include "platform/Format.h"

#include "platform/Utf8.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cstdio>
#include <cmath>
#include <limits>
#include <type_traits>
#include <utility>

namespace tarvo::platform {

namespace {

// The alternative of a field's column: the index of the type's alternative in TFieldValue (0, null only,
// for a field of no type).
size_t ColumnOf(TFieldType type) {
    switch (type) {
    case TFieldType::ftString:
    case TFieldType::ftMemo:
        return 1;
    case TFieldType::ftInteger:
        return 2;
    case TFieldType::ftFloat:
        return 3;
    case TFieldType::ftBoolean:
        return 4;
    case TFieldType::ftDate:
        return 5;
    case TFieldType::ftLargeint:
        return 6;
    case TFieldType::ftUnknown:
        break;
    }
    // Such a column keeps null marks alone, so CheckFits lets only nulls into it.
    return 0;
}

template <typename TVariant, size_t... I> TVariant Alternative(size_t index, std::index_sequence<I...>) {
    TVariant v;
    ((I == index ? void(v.template emplace<I>()) : void()), ...);
    return v;
}

// The value type of a column's vector as TFieldValue holds it.
template <typename TValues>
using TCell =
    std::conditional_t<std::is_same_v<TValues, std::vector<uint8_t>>, bool, typename TValues::value_type>;

// Calls f with the column's vector, unless the column keeps only nulls.
template <typename TVariant, typename F> void WithValues(TVariant& values, F&& f) {
    std::visit(
        [&](auto& v) {
            // Tested at compile time, because the callers' lambdas index or resize v, which would
            // not compile for a monostate.
            if constexpr (!std::is_same_v<std::remove_const_t<std::remove_reference_t<decltype(v)>>,
                                          std::monostate>)
                f(v);
        },
        values);
}

// Cuts spaces only, not tabs or line ends. The result is a view into s and must not outlive it; a
// text of nothing but spaces gives an empty view.
std::string_view Trimmed(std::string_view s) {
    const size_t b = s.find_first_not_of(' ');
    if (b == std::string_view::npos)
        return {};
    return s.substr(b, s.find_last_not_of(' ') - b + 1);
}

// The whole text, with '.' or ',' as decimal separator.
bool TextToFloat(std::string_view text, double& value) {
    std::string t(Trimmed(text));
    for (char& c : t)
        if (c == ',')
            c = '.';
    // A leading plus is refused here, as from_chars refuses it for integers, so both kinds of
    // number follow one rule. On failure value keeps what it held.
    if (t.empty() || t[0] == '+')
        return false;
    const std::optional<double> v = ParseDouble(t);
    if (v)
        value = *v;
    return v.has_value();
}

template <typename TInt> bool TextToInt(std::string_view text, TInt& value) {
    const std::string_view t = Trimmed(text);
    if (t.empty())
        return false;
    const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), value);
    // The number must fill the whole text: "12a" stops at the a and fails, although value is by
    // then 12. Callers must use value only on true. A number too large for TInt fails through ec.
    return ec == std::errc() && end == t.data() + t.size();
}

} // namespace

bool TDate::Valid() const {
    static constexpr uint8_t days[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The month is tested before it indexes the table, which lists 29 days for February; the leap
    // rule below then takes the 29th away in common years. So 29.2.2000 is valid and 29.2.1900 is
    // not.
    if (Year < 1 || Month < 1 || Month > 12 || Day < 1 || Day > days[Month - 1])
        return false;
    const bool leap = (Year % 4 == 0 && Year % 100 != 0) || Year % 400 == 0;
    return Month != 2 || Day < 29 || leap;
}

// The columns' alternatives follow TFieldValue's, so that a value fits a column of its own index.
static_assert(std::is_same_v<std::variant_alternative_t<1, TFieldValue>, std::string> &&
              std::is_same_v<std::variant_alternative_t<2, TFieldValue>, int32_t> &&
              std::is_same_v<std::variant_alternative_t<3, TFieldValue>, double> &&
              std::is_same_v<std::variant_alternative_t<4, TFieldValue>, bool> &&
              std::is_same_v<std::variant_alternative_t<5, TFieldValue>, TDate> &&
              std::is_same_v<std::variant_alternative_t<6, TFieldValue>, int64_t>);

TFieldValue TDataSet::TColumn::Get(size_t record) const {
    TFieldValue out;
    // Booleans are stored as bytes; the cast to TCell makes out take the bool alternative rather
    // than a number. A null leaves out at its first alternative.
    if (!Null[record])
        WithValues(Values, [&](const auto& v) { out = TCell<std::decay_t<decltype(v)>>(v[record]); });
    return out;
}

// The value fits the column.
void TDataSet::TColumn::Push(const TFieldValue& value) {
    WithValues(Values, [&](auto& v) {
        using TValues = std::decay_t<decltype(v)>;
        const auto* cell = std::get_if<TCell<TValues>>(&value);
        // A null still fills a slot, so that a record has the same index in both vectors. If this
        // push or the next one throws, the vectors may differ in length until Truncate evens them.
        v.push_back(cell ? typename TValues::value_type(*cell) : typename TValues::value_type{});
    });
    Null.push_back(value.index() == 0);
}

// The value fits the column. A null moves what the slot held out and drops it: assigning an empty text
// would keep a long text's buffer in the slot.
void TDataSet::TColumn::Set(size_t record, TFieldValue&& value) {
    WithValues(Values, [&](auto& v) {
        using TValues = std::decay_t<decltype(v)>;
        auto* cell = std::get_if<TCell<TValues>>(&value);
        if (cell)
            v[record] = typename TValues::value_type(std::move(*cell));
        else
            (void)std::exchange(v[record], typename TValues::value_type{});
    });
    // Moving the text out of the value does not change which alternative it holds, so the index
    // still tells a null from a value here.
    Null[record] = value.index() == 0;
}

void TDataSet::TColumn::Reserve(size_t records) {
    WithValues(Values, [&](auto& v) { v.reserve(records); });
    Null.reserve(records);
}

void TDataSet::TColumn::Truncate(size_t records) {
    WithValues(Values, [&](auto& v) { v.resize(records); });
    Null.resize(records);
}

void TDataSet::CreateDataSet() {
    // Everything is checked before the first assignment, so a refused definition leaves the
    // existing table as it was. Each name is compared with those before it, which covers every
    // pair once.
    CheckNotAppending();
    for (size_t i = 0; i < FieldDefs.size(); ++i) {
        if (FieldDefs[i].Name.empty())
            throw EDataSetError("Field name missing");
        for (size_t j = 0; j < i; ++j)
            if (SameTextUtf8(FieldDefs[i].Name, FieldDefs[j].Name))
                throw EDataSetError("Duplicate field name '" + FieldDefs[i].Name + "'");
    }
    // The data set works on a copy: later edits of FieldDefs have no effect until the next call.
    FFields = FieldDefs;
    FVisible.assign(FFields.size(), true);
    FColumns.clear();
    for (const TFieldDef& f : FFields)
        FColumns.push_back({Alternative<decltype(TColumn::Values)>(
                                ColumnOf(f.DataType),
                                std::make_index_sequence<std::variant_size_v<decltype(TColumn::Values)>>()),
                            {}});
    FCount = 0;
    FRecNo = -1;
    FActive = true;
    Changed();
}

void TDataSet::Changed() {
    // One counter serves all data sets, so no two of them, and no two states of one, get the same
    // number. Moving the current record or hiding a field does not draw a new one.
    static std::atomic<uint64_t> last{0};
    FVersion = last.fetch_add(1, std::memory_order_relaxed) + 1; // unique is all it must be
}

void TDataSet::Open() {
    // Opening builds no columns; it relies on the fields left by CreateDataSet.
    if (FFields.empty())
        throw EDataSetError("Missing data provider or data packet");
    FActive = true;
}

void TDataSet::CheckActive() const {
    if (!FActive)
        throw EDataSetError("Cannot perform this operation on a closed dataset");
}

TFieldDef& TDataSet::FieldLook(int32_t index) {
    // Called for its checks alone: it throws for a closed data set or a bad index.
    Field(index);
    return FFields[static_cast<size_t>(index)];
}

const TFieldDef& TDataSet::Field(int32_t index) const {
    CheckActive();
    if (index < 0 || index >= FieldCount())
        throw EDataSetError("Field index out of range");
    return FFields[static_cast<size_t>(index)];
}

// Works on a closed data set too, and answers -1 for an unknown name where FieldByName throws.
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
    const TFieldValue null;
    // With step 0 every field reads values[0], the one null, so no row of nulls has to be built.
    return Added(&null, 0);
}

int32_t TDataSet::Append(const std::vector<TFieldValue>& values) {
    CheckActive();
    if (values.size() != FFields.size())
        throw EDataSetError("Record has another number of values than fields");
    // All values are checked before any is pushed, so a mismatch in the last field leaves no
    // column touched.
    for (size_t f = 0; f < values.size(); ++f)
        CheckFits(f, values[f]);
    return Added(values.data(), 1);
}

// Field f gets values[f * step], which fit; when the memory runs out no field keeps the record.
int32_t TDataSet::Added(const TFieldValue* values, size_t step) {
    CheckNotAppending();
    try {
        for (size_t f = 0; f < FColumns.size(); ++f)
            FColumns[f].Push(values[f * step]);
    } catch (...) {
        // FCount has not been raised yet. With 5 records and a failure in the third column, the
        // first two hold 6 cells and go back to 5.
        DropPending();
        throw;
    }
    return Posted();
}

int32_t TDataSet::Posted() {
    // Raising the count is what makes the cells a record, so every column must already hold its
    // cell. The new record becomes the current one.
    ++FCount;
    Changed();
    FRecNo = FCount - 1;
    return FRecNo;
}

// The cells of a record not posted go.
void TDataSet::DropPending() {
    // Columns that had not yet received a cell are already at this length and stay as they are.
    // The version stays too, since the dropped cells never counted.
    for (TColumn& c : FColumns)
        c.Truncate(static_cast<size_t>(FCount));
}

TDataSet::TNewRecord::TNewRecord(TDataSet& dataSet) : FDataSet(dataSet) {
    // The checks come before the flag is set: if one throws, this object's destructor does not
    // run, and the flag of an append already under way is left alone.
    FDataSet.CheckActive();
    FDataSet.CheckNotAppending();
    FDataSet.FAppending = true;
}

TDataSet::TNewRecord::~TNewRecord() {
    if (FPosted)
        return;
    // Leaving the scope without a successful Post, by an exception for instance, takes the cells
    // back and lets the data set accept appends again.
    FDataSet.DropPending();
    FDataSet.FAppending = false;
}

// A column without a null mark for the record has no cell set: it gets a null.
int32_t TDataSet::TNewRecord::Post() {
    if (FPosted)
        throw EDataSetError("The record has been posted");
    // A refused record cannot be rescued by posting again; the data set stays blocked for other
    // appends until this object is destroyed.
    if (FRefused) {
        FDataSet.DropPending();
        throw EDataSetError("The record was refused");
    }
    const auto count = static_cast<size_t>(FDataSet.FCount);
    try {
        // With 5 records posted, 5 null marks mean that this column was skipped and 6 that its
        // cell is set.
        for (TColumn& c : FDataSet.FColumns)
            if (c.Null.size() == count)
                c.Push({});
    } catch (...) {
        FRefused = true;
        FDataSet.DropPending();
        throw;
    }
    // From here the destructor does nothing, so it cannot end another append begun while this
    // object still exists.
    FPosted = true;
    FDataSet.FAppending = false;
    return FDataSet.Posted();
}

void TDataSet::CheckNotAppending() const {
    if (FAppending)
        throw EDataSetError("A record is being appended");
}

void TDataSet::RefuseCell(int32_t field) const {
    // Checks the index first, so a bad one is reported as such and never used to look up the name.
    Field(field);
    throw EDataSetError("Type mismatch for field '" + FFields[static_cast<size_t>(field)].Name + "'");
}

void TDataSet::Reserve(int32_t records) {
    // The number is the total capacity, not an addition to it. A negative one becomes 0, since the
    // cast would otherwise make it enormous.
    for (TColumn& c : FColumns)
        c.Reserve(static_cast<size_t>(std::max(records, 0)));
}

void TDataSet::CheckRecord(int32_t record) const {
    CheckActive();
    if (record < 0 || record >= RecordCount())
        throw EDataSetError("Record index out of range");
}

// Null fits every field.
void TDataSet::CheckFits(size_t field, const TFieldValue& value) const {
    // Only the alternatives' indexes are compared and nothing is converted: an int32_t is refused
    // by a float field. The field index must have been checked by the caller.
    if (value.index() != 0 && value.index() != FColumns[field].Values.index())
        RefuseCell(static_cast<int32_t>(field));
}

TFieldValue TDataSet::Value(int32_t record, int32_t field) const {
    CheckRecord(record);
    Field(field);
    return FColumns[static_cast<size_t>(field)].Get(static_cast<size_t>(record));
}

void TDataSet::SetValue(int32_t record, int32_t field, TFieldValue value) {
    CheckRecord(record);
    Field(field);
    // The last check before the write; when any of the three throws, the cell and the version are
    // unchanged.
    CheckFits(static_cast<size_t>(field), value);
    FColumns[static_cast<size_t>(field)].Set(static_cast<size_t>(record), std::move(value));
    Changed();
}

void TDataSet::SetRecNo(int32_t record) {
    CheckRecord(record);
    FRecNo = record;
}

TFieldValue TDataSet::Current(int32_t field) const {
    CheckActive();
    // The record number is -1 after CreateDataSet, until an append or SetRecNo chooses a record.
    if (FRecNo < 0)
        throw EDataSetError("No current record");
    return Value(FRecNo, field);
}

double TDataSet::AsFloat(int32_t field) const {
    // Current returns a temporary, which this reference keeps alive to the end of the function, so
    // the pointers taken into v below stay good.
    const TFieldValue& v = Current(field);
    if (const auto* d = std::get_if<double>(&v))
        return *d;
    if (const auto* i = std::get_if<int32_t>(&v))
        return *i;
    if (const auto* l = std::get_if<int64_t>(&v))
        return static_cast<double>(*l);
    if (const auto* b = std::get_if<bool>(&v))
        return *b ? 1 : 0;
    if (const auto* s = std::get_if<std::string>(&v)) {
        double x = 0;
        if (!TextToFloat(*s, x))
            throw EConvertError("'" + *s + "' is not a valid floating point value");
        return x;
    }
    if (std::holds_alternative<TDate>(v))
        throw EConvertError("Field '" + FFields[static_cast<size_t>(field)].Name + "' is not a number");
    // Only a null gets this far, and it reads as 0.
    return 0;
}

int32_t TDataSet::AsInteger(int32_t field) const {
    const TFieldValue& v = Current(field);
    if (const auto* i = std::get_if<int32_t>(&v))
        return *i;
    if (const auto* l = std::get_if<int64_t>(&v)) {
        if (*l < std::numeric_limits<int32_t>::min() || *l > std::numeric_limits<int32_t>::max())
            throw EConvertError("Field '" + FFields[static_cast<size_t>(field)].Name +
                                "' is out of the integer range");
        return static_cast<int32_t>(*l);
    }
    // Text must itself be a whole number: "3.7" is refused here, while 3.7 in a float field goes
    // on to be rounded to 4.
    if (const auto* s = std::get_if<std::string>(&v)) {
        int32_t n = 0;
        if (!TextToInt(*s, n))
            throw EConvertError("'" + *s + "' is not a valid integer value");
        return n;
    }
    // Floats, booleans, nulls and dates arrive here and follow AsFloat's rules: a null gives 0 and
    // a date throws. 2.5 becomes 2 and 3.5 becomes 4.
    const double x = std::nearbyint(AsFloat(field)); // the default rounding: halves to even
    // Written as a negated range so that a NaN, for which every comparison is false, is refused as
    // well.
    if (!(x >= std::numeric_limits<int32_t>::min() && x <= std::numeric_limits<int32_t>::max()))
        throw EConvertError("Field '" + FFields[static_cast<size_t>(field)].Name +
                            "' is out of the integer range");
    return static_cast<int32_t>(x);
}

int64_t TDataSet::AsLargeInt(int32_t field) const {
    const TFieldValue& v = Current(field);
    if (const auto* l = std::get_if<int64_t>(&v))
        return *l;
    if (const auto* i = std::get_if<int32_t>(&v))
        return *i;
    if (const auto* s = std::get_if<std::string>(&v)) {
        int64_t n = 0;
        if (!TextToInt(*s, n))
            throw EConvertError("'" + *s + "' is not a valid integer value");
        return n;
    }
    // Integers and text have returned by now, because a double would lose digits of values beyond
    // 2^53.
    const double x = std::nearbyint(AsFloat(field));
    // 2^63 is the first double outside the range.
    if (!(x >= -9223372036854775808.0 && x < 9223372036854775808.0))
        throw EConvertError("Field '" + FFields[static_cast<size_t>(field)].Name +
                            "' is out of the integer range");
    return static_cast<int64_t>(x);
}

bool TDataSet::FieldVisible(int32_t field) const {
    Field(field);
    return FVisible[static_cast<size_t>(field)];
}

void TDataSet::SetFieldVisible(int32_t field, bool visible) {
    Field(field);
    FVisible[static_cast<size_t>(field)] = visible;
}

void TDataSet::EnableControls() {
    // An extra call at zero does nothing, so the next disabling still counts from zero.
    if (FDisabled > 0)
        --FDisabled;
}

std::string FieldText(const TFieldValue& v) {
    struct TText {
        std::string operator()(std::monostate) const { return {}; }
        std::string operator()(const std::string& s) const { return s; }
        std::string operator()(int32_t i) const { return std::to_string(i); }
        std::string operator()(int64_t i) const { return std::to_string(i); }
        std::string operator()(double d) const {
            char buf[32];
            // Gives the shortest text that reads back as the same double, with a point whatever
            // the locale: 0.1 stays "0.1". The longest such text has 24 characters, so the buffer
            // suffices.
            const auto r = std::to_chars(buf, buf + sizeof buf, d);
            return std::string(buf, r.ptr);
        }
        std::string operator()(bool b) const { return b ? "True" : "False"; }
        std::string operator()(const TDate& d) const {
            if (!d.Valid())
                return {};
            char buf[16];
            // No padding: the fifth of March 2024 becomes "5.3.2024". An int16_t year has at most
            // five digits, which fits the buffer.
            std::snprintf(buf, sizeof buf, "%d.%d.%d", d.Day, d.Month, d.Year);
            return buf;
        }
    };
    return std::visit(TText{}, v);
}

std::string FieldDisplayText(const TFieldDef& f, const TFieldValue& v) {
    const auto* d = std::get_if<double>(&v);
    const size_t point = f.DisplayFormat.find('.');
    if (!d || f.DisplayFormat.empty())
        return FieldText(v);
    // Counts the 0 and # signs directly after the first point, both alike: "0.00" and "0.## m"
    // each give two decimals, and a format without a point gives none. The rest of the format has
    // no effect.
    int decimals = 0;
    if (point != std::string::npos)
        while (point + 1 + size_t(decimals) < f.DisplayFormat.size() &&
               (f.DisplayFormat[point + 1 + size_t(decimals)] == '0' ||
                f.DisplayFormat[point + 1 + size_t(decimals)] == '#'))
            ++decimals;
    return Format("%0.*f", {decimals, *d});
}

// A record passes when the display text of each filtered field begins with its filter, both in
// upper case. Empty filters are skipped and filters beyond the last field ignored; a null shows as
// empty text, so it fails a filter that has text.
bool ProchaziFiltrem(const TDataSet& d, int32_t record, const std::vector<std::string>& filters) {
    for (size_t f = 0; f < filters.size() && f < static_cast<size_t>(d.FieldCount()); ++f) {
        if (filters[f].empty())
            continue;
        const auto field = static_cast<int32_t>(f);
        const std::string shown = UpperCaseUtf8(FieldDisplayText(d.Field(field), d.Value(record, field)));
        if (!shown.starts_with(UpperCaseUtf8(filters[f])))
            return false;
    }
    return true;
}

void SetFieldText(TDataSet& d, int32_t record, int32_t field, std::string_view text) {
    const TFieldDef& def = d.Field(field);
    const std::string_view t = Trimmed(text);
    // Blank text stores a null in a field of any type, strings included.
    if (t.empty()) {
        d.SetValue(record, field, TFieldValue{});
        return;
    }
    const auto bad = [&] {
        return EConvertError("'" + std::string(t) + "' is not a valid value of field '" + def.Name + "'");
    };
    switch (def.DataType) {
    case TFieldType::ftInteger: {
        int32_t n = 0;
        if (!TextToInt(t, n))
            throw bad();
        return d.SetValue(record, field, n);
    }
    case TFieldType::ftLargeint: {
        int64_t n = 0;
        if (!TextToInt(t, n))
            throw bad();
        return d.SetValue(record, field, n);
    }
    case TFieldType::ftFloat: {
        double x = 0;
        if (!TextToFloat(t, x))
            throw bad();
        return d.SetValue(record, field, x);
    }
    case TFieldType::ftBoolean:
        // Accepts the words FieldText writes, so a shown boolean can be read back, and also 1 and
        // 0.
        if (SameTextUtf8(t, "True") || t == "1")
            return d.SetValue(record, field, true);
        if (SameTextUtf8(t, "False") || t == "0")
            return d.SetValue(record, field, false);
        throw bad();
    case TFieldType::ftDate: {
        int day = 0, month = 0, year = 0;
        char tail = 0;
        TDate date;
        // The extra %c catches anything after the year: "5.3.2024x" converts four items and is
        // refused. The year is limited before it is narrowed to int16_t.
        if (std::sscanf(std::string(t).c_str(), "%d.%d.%d%c", &day, &month, &year, &tail) != 3 || year < 1 ||
            year > 9999)
            throw bad();
        date.Year = static_cast<int16_t>(year);
        // An impossible month or day becomes 0, which Valid refuses. A plain cast would wrap month
        // 257 to 1 and let it through.
        date.Month = static_cast<uint8_t>(month >= 1 && month <= 12 ? month : 0);
        date.Day = static_cast<uint8_t>(day >= 1 && day <= 31 ? day : 0);
        if (!date.Valid())
            throw bad();
        return d.SetValue(record, field, date);
    }
    default:
        // Strings and memos take the text as given, outer spaces included; the trimmed view served
        // only the test for blank. A field of no type refuses it in SetValue.
        return d.SetValue(record, field, std::string(text));
    }
}

} // namespace tarvo::platform
