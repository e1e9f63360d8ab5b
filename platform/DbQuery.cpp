/*
 * Reads the rows of an SQL statement into memory and serves them through a cursor. A query binds
 * its named values and a table composes its own SELECT; both then hand the prepared statement to
 * Load, which collects the raw values, filters them, settles the column types and then fills the
 * records. The cursor methods keep FEof in step with the record number and report finished moves
 * through Moved. A table opens without rows: First reads them, or Locate reads just the matching
 * ones, and FWhole tells whether the records are the whole table.
 */
#include "platform/DbQuery.h"

#include "platform/Utf8.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace tarvo::platform {

namespace {

// The field type a declared column type asks for (SQLite's affinity rules, with BIGINT for the
// 64-bit identifiers); ftUnknown for an expression, whose values decide.
TFieldType DeclaredType(const std::string& declType, int32_t& size) {
    // The order of the tests decides for a type that holds several of these words: INT comes
    // first, so POINT counts as an integer. Upper-casing makes the search ignore case.
    const std::string t = UpperCaseUtf8(declType);
    size = 0;
    if (t.empty())
        return TFieldType::ftUnknown;
    if (t.find("INT") != std::string::npos)
        return t.find("BIGINT") != std::string::npos ? TFieldType::ftLargeint : TFieldType::ftInteger;
    if (t.find("CHAR") != std::string::npos) {
        // VARCHAR(40) gives 40: from_chars starts right after the bracket and stops at the first
        // character that is no digit. When no number stands there, size keeps the 0 set above.
        if (const size_t open = t.find('('); open != std::string::npos)
            std::from_chars(t.data() + open + 1, t.data() + t.size(), size);
        return TFieldType::ftString;
    }
    if (t.find("TEXT") != std::string::npos || t.find("CLOB") != std::string::npos)
        return TFieldType::ftMemo;
    if (t.find("REAL") != std::string::npos || t.find("FLOA") != std::string::npos ||
        t.find("DOUB") != std::string::npos)
        return TFieldType::ftFloat;
    // Dates are kept as the texts the database holds.
    return TFieldType::ftString;
}

// to_chars writes no terminating zero, so the text is cut at r.ptr. The shortest form reads back
// as the same double and fits in 32 characters; 3.0 gives "3".
std::string NumberText(double d) {
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, d);
    return std::string(buf, r.ptr);
}

// A number's value for comparisons; false for texts, dates and null.
bool NumberOf(const TFieldValue& v, long double& x) {
    if (const auto* i = std::get_if<int32_t>(&v))
        x = *i;
    else if (const auto* l = std::get_if<int64_t>(&v))
        x = static_cast<long double>(*l);
    else if (const auto* d = std::get_if<double>(&v))
        x = *d;
    else if (const auto* b = std::get_if<bool>(&v))
        x = *b ? 1 : 0;
    else
        return false;
    return true;
}

// Numbers are compared across types, so the integer 5 equals 5.0 and true equals 1. What is left
// after the null test is compared as text: a date matches its yyyy-MM-dd text, and the number 5
// matches the text "5" but not "5.0".
bool SameValue(const TFieldValue& a, const TFieldValue& b) {
    long double x = 0, y = 0;
    if (NumberOf(a, x) && NumberOf(b, y))
        return x == y;
    // Null equals null and nothing else. Without this test it would equal an empty text, because
    // ValueText gives the same result for both.
    if (std::holds_alternative<std::monostate>(a) || std::holds_alternative<std::monostate>(b))
        return a.index() == b.index();
    return ValueText(a) == ValueText(b);
}

// One value as read, before the column's type is settled.
TFieldValue RawValue(const TDbStatement& s, int i) {
    switch (s.ColumnStorage(i)) {
    case TDbStatement::TStorage::Integer:
        return s.ColumnInt64(i);
    case TDbStatement::TStorage::Real:
        return s.ColumnDouble(i);
    case TDbStatement::TStorage::Text:
    case TDbStatement::TStorage::Blob:
        return s.ColumnText(i);
    case TDbStatement::TStorage::Null:
        break;
    }
    return {};
}

// The type the column's values need: the declared one unless a value does not fit it (SQLite lets a
// column hold any value), when the column falls back to texts.
TFieldType SettleType(TFieldType declared, const std::vector<std::vector<TFieldValue>>& rows, size_t c) {
    // The rows hold what RawValue produced: int64_t, double, text or null. Nulls set no flag, so
    // they have no influence on the type; wide records an integer outside the 32-bit range.
    bool anyInt = false, anyReal = false, anyText = false, wide = false;
    for (const auto& row : rows) {
        const TFieldValue& v = row[c];
        if (const auto* l = std::get_if<int64_t>(&v)) {
            anyInt = true;
            wide =
                wide || *l < std::numeric_limits<int32_t>::min() || *l > std::numeric_limits<int32_t>::max();
        } else if (std::holds_alternative<double>(v)) {
            anyReal = true;
        } else if (std::holds_alternative<std::string>(v)) {
            anyText = true;
        }
    }
    switch (declared) {
    case TFieldType::ftInteger:
    case TFieldType::ftLargeint:
        // Text outweighs real, and real outweighs integer. An INTEGER column with 1 and 2.5
        // becomes ftFloat, with 1 and "abc" ftString, and with 3000000000 ftLargeint.
        if (anyText || anyReal)
            return anyText ? TFieldType::ftString : TFieldType::ftFloat;
        return wide || declared == TFieldType::ftLargeint ? TFieldType::ftLargeint : TFieldType::ftInteger;
    case TFieldType::ftFloat:
        return anyText ? TFieldType::ftString : TFieldType::ftFloat;
    case TFieldType::ftUnknown:
        // An expression with no value but nulls becomes text. Integers give ftLargeint here even
        // when they are small, so the type does not depend on their size.
        if (anyText || (!anyInt && !anyReal))
            return TFieldType::ftString;
        return anyReal ? TFieldType::ftFloat : TFieldType::ftLargeint;
    default:
        // String and memo columns need no look at the values, since Converted turns whatever they
        // hold into text.
        return declared;
    }
}

// Relies on SettleType having seen the same rows: ftInteger is left only when the values present
// are integers within 32 bits, so std::get finds its alternative and the cast loses nothing. For
// ftLargeint the value is already an int64_t and passes through.
TFieldValue Converted(TFieldType type, TFieldValue v) {
    if (std::holds_alternative<std::monostate>(v))
        return v;
    switch (type) {
    case TFieldType::ftInteger:
        return static_cast<int32_t>(std::get<int64_t>(v));
    case TFieldType::ftFloat:
        if (const auto* l = std::get_if<int64_t>(&v))
            return static_cast<double>(*l);
        return v;
    case TFieldType::ftString:
    case TFieldType::ftMemo:
        return ValueText(v);
    default:
        return v;
    }
}

// The index of a field definition by name without regard to case; EDataSetError when none.
int32_t FieldIndex(const std::vector<TFieldDef>& defs, const std::string& name) {
    for (size_t i = 0; i < defs.size(); ++i)
        if (SameTextUtf8(defs[i].Name, name))
            return static_cast<int32_t>(i);
    throw EDataSetError("Field '" + name + "' not found");
}

} // namespace

std::string ValueText(const TFieldValue& v) {
    if (const auto* s = std::get_if<std::string>(&v))
        return *s;
    if (const auto* i = std::get_if<int32_t>(&v))
        return std::to_string(*i);
    if (const auto* l = std::get_if<int64_t>(&v))
        return std::to_string(*l);
    if (const auto* d = std::get_if<double>(&v))
        return NumberText(*d);
    if (const auto* b = std::get_if<bool>(&v))
        return *b ? "True" : "False";
    if (const auto* t = std::get_if<TDate>(&v)) {
        char buf[16];
        std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", t->Year, t->Month, t->Day);
        return buf;
    }
    return {};
}

void Bind(TDbStatement& s, int i, const TFieldValue& v) {
    if (const auto* l = std::get_if<int64_t>(&v))
        s.BindInt64(i, *l);
    else if (const auto* n = std::get_if<int32_t>(&v))
        s.BindInt64(i, *n);
    else if (const auto* b = std::get_if<bool>(&v))
        s.BindInt64(i, *b ? 1 : 0);
    else if (const auto* d = std::get_if<double>(&v))
        s.BindDouble(i, *d);
    else if (std::holds_alternative<std::monostate>(v))
        s.BindNull(i);
    else
        s.BindText(i, ValueText(v));
}

// Field

TFieldValue TDbField::Value() const {
    // The record number is taken at the time of the call, so a TDbField kept while the cursor
    // moves reads the new current record. It holds a reference and must not outlive its dataset.
    return FDataSet.Value(FDataSet.RecNo(), FIndex);
}

bool TDbField::IsNull() const {
    return std::holds_alternative<std::monostate>(Value());
}

std::string TDbField::AsString() const {
    return ValueText(Value());
}

int32_t TDbField::AsInteger() const {
    return FDataSet.AsInteger(FIndex);
}

int64_t TDbField::AsLargeInt() const {
    return FDataSet.AsLargeInt(FIndex);
}

double TDbField::AsFloat() const {
    return FDataSet.AsFloat(FIndex);
}

const std::string& TDbField::Name() const {
    return FDataSet.Field(FIndex).Name;
}

// Dataset

void TDbDataSet::Close() {
    TDataSet::Close();
    FieldDefs.clear();
    CreateDataSet();
    TDataSet::Close();
    // A closed dataset reports Eof, so a loop that runs until Eof ends at once.
    FEof = true;
}

void TDbDataSet::Load(TDbStatement& s) {
    const int n = s.ColumnCount();
    std::vector<TFieldType> declared(static_cast<size_t>(n));
    FieldDefs.clear();
    for (int i = 0; i < n; ++i) {
        int32_t size = 0;
        declared[static_cast<size_t>(i)] = DeclaredType(s.ColumnDeclType(i), size);
        FieldDefs.push_back({s.ColumnName(i), declared[static_cast<size_t>(i)], size});
    }
    // The rows are held aside first, because a column's type depends on the values of every row
    // that stays, and the field definitions must be final before CreateDataSet.
    std::vector<std::vector<TFieldValue>> rows;
    while (s.Step()) {
        std::vector<TFieldValue>& row = rows.emplace_back(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i)
            row[static_cast<size_t>(i)] = RawValue(s, i);
    }
    if (Filtered && !FilterField.empty()) {
        // Filtering comes before SettleType, so a dropped row has no influence on the column
        // types. FieldDefs holds just the statement's columns at this point: a calculated field
        // cannot serve as the filter, and an unknown name throws.
        const auto col = static_cast<size_t>(FieldIndex(FieldDefs, FilterField));
        std::erase_if(rows,
                      [&](const std::vector<TFieldValue>& row) { return !SameValue(row[col], FilterValue); });
    }
    for (size_t c = 0; c < FieldDefs.size(); ++c)
        FieldDefs[c].DataType = SettleType(declared[c], rows, c);
    // Added after the settling loop, which indexes declared and the rows by column and so must see
    // just the n fields read. Calculated fields get the indexes from n up.
    for (const std::string& calc : CalcFields)
        FieldDefs.push_back({calc, TFieldType::ftString, 0});
    CreateDataSet();
    Reserve(static_cast<int32_t>(rows.size()));
    for (auto& row : rows) {
        const int32_t r = Append();
        for (int i = 0; i < n; ++i)
            SetValue(r, i,
                     Converted(FieldDefs[static_cast<size_t>(i)].DataType,
                               std::move(row[static_cast<size_t>(i)])));
        // Runs once the record's read fields are set, so the hook can compute from them.
        if (OnCalcFields)
            OnCalcFields(*this);
    }
    FEof = RecordCount() == 0;
    if (!FEof)
        SetRecNo(0);
    Moved();
}

void TDbDataSet::Moved() {
    // While the controls are disabled the event is dropped here, not kept for later.
    if (OnDataChange && !ControlsDisabled())
        OnDataChange(*this);
}

void TDbDataSet::First() {
    if (!Active())
        throw EDataSetError("Cannot perform this operation on a closed dataset");
    FEof = RecordCount() == 0;
    if (!FEof)
        SetRecNo(0);
    Moved();
}

void TDbDataSet::Next() {
    if (!Active())
        throw EDataSetError("Cannot perform this operation on a closed dataset");
    if (RecNo() + 1 < RecordCount()) {
        SetRecNo(RecNo() + 1);
    } else {
        // The cursor stays on the last record and just Eof changes, so no change event is raised.
        // An empty dataset takes this branch too.
        FEof = true;
        return;
    }
    Moved();
}

// Scans from the first record wherever the cursor stands. Without a match neither the cursor nor
// Eof changes.
bool TDbDataSet::LocateRow(int32_t field, const TFieldValue& value) {
    for (int32_t r = 0; r < RecordCount(); ++r)
        if (SameValue(TDataSet::Value(r, field), value)) {
            SetRecNo(r);
            FEof = false;
            return true;
        }
    return false;
}

bool TDbDataSet::Locate(std::string_view field, const TFieldValue& value) {
    if (!Active())
        throw EDataSetError("Cannot perform this operation on a closed dataset");
    // LocateRow is virtual: a table that is not read whole replaces its records there. It leaves
    // the event to the Moved call below, so a successful search reports one move.
    if (!LocateRow(FieldByName(field), value))
        return false;
    Moved();
    return true;
}

void TDbDataSet::MoveTo(int32_t record) {
    SetRecNo(record);
    // After running past the end the cursor stands on a record again, so Eof has to be cleared.
    FEof = false;
    Moved();
}

TDbField TDbDataSet::Fld(std::string_view name) const {
    if (!Active())
        throw EDataSetError("Cannot perform this operation on a closed dataset");
    return TDbField(*this, FieldByName(name));
}

// Query

void TDbQuery::SetParam(std::string_view name, TFieldValue value) {
    FParams.insert_or_assign(std::string(name), std::move(value));
}

TFieldValue TDbQuery::Param(std::string_view name) const {
    const auto it = FParams.find(name);
    return it == FParams.end() ? TFieldValue() : it->second;
}

void TDbQuery::Open() {
    // Closing comes first, so a missing connection or a failing Prepare does not leave the rows of
    // the previous open behind.
    Close();
    if (!Connection)
        throw EDbError("No database connection");
    TDbStatement s = Connection->Prepare(SQL);
    Run(s);
}

void TDbQuery::Run(TDbStatement& s) {
    // A stored value whose name the statement does not contain is skipped, so parameters kept from
    // an earlier SQL text do not stop this one.
    for (const auto& [name, value] : FParams)
        if (const int i = s.ParameterIndex(name); i > 0)
            Bind(s, i, value);
    Load(s);
}

// Table

std::string TDbTable::Select() const {
    return "SELECT * FROM " + QuoteDbName(TableName);
}

namespace {

// Empty names are skipped: "A;;B" adds A, finds nothing between positions 2 and 2, then adds B,
// giving ORDER BY A, B with both names quoted. An empty list gives an empty text and so no
// ordering.
std::string OrderBy(const std::string& indexFields) {
    std::string order;
    size_t b = 0;
    while (b <= indexFields.size()) {
        size_t e = indexFields.find(';', b);
        if (e == std::string::npos)
            e = indexFields.size();
        if (e > b)
            order += (order.empty() ? " ORDER BY " : ", ") + QuoteDbName(indexFields.substr(b, e - b));
        b = e + 1;
    }
    return order;
}

} // namespace

void TDbTable::Open() {
    Close();
    FWhole = false;
    if (!Connection)
        throw EDbError("No database connection");
    // LIMIT 0 makes the engine check the table and deliver its columns without a row. FWhole,
    // reset above, makes the next First fetch the rows.
    TDbStatement s = Connection->Prepare(Select() + " LIMIT 0");
    Load(s);
}

void TDbTable::ReadWhole() {
    TDbStatement s = Connection->Prepare(Select() + OrderBy(IndexFieldNames));
    // Load ends in Moved, which stays silent under this guard; First raises the event afterwards,
    // so the hook is called once. FWhole is set last, so a Load that throws does not mark the
    // table as read.
    const TDisableControlsGuard quiet(*this);
    Load(s);
    FWhole = true;
}

void TDbTable::First() {
    // After a Locate the records may be just the rows it found. FWhole is still false then, so
    // First replaces them with the whole table.
    if (Active() && !FWhole)
        ReadWhole();
    TDbDataSet::First();
}

bool TDbTable::LocateRow(int32_t field, const TFieldValue& value) {
    if (FWhole)
        return TDbDataSet::LocateRow(field, value);
    TDbStatement s = Connection->Prepare(Select() + " WHERE " + QuoteDbName(TDataSet::Field(field).Name) +
                                         " = ?1" + OrderBy(IndexFieldNames));
    Bind(s, 1, value);
    // The step tests for a match before anything is replaced, so a failed search keeps the present
    // records and cursor.
    if (!s.Step())
        return false;
    // The test step has consumed the first match; without the rewind Load would begin at the
    // second.
    s.Reset();
    const TDisableControlsGuard quiet(*this);
    // FWhole stays false, so the next Locate asks the database again instead of searching just
    // these rows.
    Load(s);
    return true;
}

} // namespace tarvo::platform
