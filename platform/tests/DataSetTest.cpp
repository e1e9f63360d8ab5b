/*
 * Checks the in-memory dataset through its public calls: moving between records, adding whole or
 * cell-by-cell records, typed values and nulls, text entry, filtering, number conversion and
 * display state. Field definitions are filled in first and CreateDataSet follows; after that,
 * records are added and read by record and field index, or through the current record for the
 * As... calls. A rule that runs through the tests is that a refused change leaves the stored data
 * as it was. Two errors are kept apart: EDataSetError for a wrong index, type or state, and
 * EConvertError for a value that cannot be read as the wanted type.
 */
#include "platform/DataSet.h"
#include "platform/DataSetText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace tarvo::platform {
namespace {

// The order of the definitions fixes the bare field indexes used by the tests: 0 text, 1 integer,
// 2 float, 3 logical, 4 date. The dataset comes back created but without records, so a test has to
// append before it can set or read a value.
TDataSet Sample() {
    TDataSet d;
    d.FieldDefs = {{"S", TFieldType::ftString, 20},
                   {"I", TFieldType::ftInteger, 0},
                   {"F", TFieldType::ftFloat, 0},
                   {"B", TFieldType::ftBoolean, 0},
                   {"D", TFieldType::ftDate, 0}};
    d.CreateDataSet();
    return d;
}

TEST(DataSet, CurrentRecord) {
    TDataSet d = Sample();
    EXPECT_EQ(d.RecNo(), -1);
    // Field 1 exists, so the error can come only from the missing record.
    EXPECT_THROW(d.AsFloat(1), EDataSetError) << "no current record";
    EXPECT_EQ(d.Append(), 0);
    EXPECT_EQ(d.Append(), 1);
    EXPECT_EQ(d.RecNo(), 1) << "the appended record is current";
    d.SetRecNo(0);
    EXPECT_EQ(d.RecNo(), 0);
    // With two records the valid positions are 0 and 1. A refused move must not disturb the
    // position, which is why 0 is expected again afterwards.
    EXPECT_THROW(d.SetRecNo(2), EDataSetError);
    EXPECT_EQ(d.RecNo(), 0);
    // Creating again also forgets the position: record 0 was current, now there is none.
    d.CreateDataSet();
    EXPECT_EQ(d.RecNo(), -1);
}

// A whole record appended at once is checked as values set one by one: the count of values, each type
// (null fits every field); a refused record leaves the dataset as it was, so that the next record is
// read whole.
TEST(DataSet, AWholeRecordIsCheckedAsItsValues) {
    TDataSet d = Sample();
    EXPECT_EQ(d.Append({std::string("Louka"), int32_t{3}, 2.5, true, TDate{2024, 2, 29}}), 0);
    EXPECT_EQ(d.Append({{}, {}, 1.0, {}, {}}), 1);
    EXPECT_EQ(d.RecNo(), 1) << "the appended record is current";
    EXPECT_EQ(std::get<std::string>(d.Value(0, 0)), "Louka");
    EXPECT_TRUE(std::holds_alternative<std::monostate>(d.Value(1, 0)));
    // Taken after the two good appends, so the later comparison shows that neither refused append
    // counts as a change.
    const uint64_t version = d.Version();
    EXPECT_THROW(d.Append({std::string("Louka"), int32_t{3}, 2.5, true}), EDataSetError) << "a value short";
    // The wrong value stands behind a valid one. Were the null for field 0 kept from the refused
    // row, that field would run one value ahead of the others and the next record would be read
    // shifted.
    EXPECT_THROW(d.Append({{}, 3.0, {}, {}, {}}), EDataSetError) << "a real in an integer field";
    EXPECT_EQ(d.RecordCount(), 2);
    EXPECT_EQ(d.Version(), version);
    const std::vector<TFieldValue> next{std::string("Pole"), int32_t{5}, 4.0, false, TDate{2023, 1, 1}};
    EXPECT_EQ(d.Append(next), 2);
    for (int32_t f = 0; f < d.FieldCount(); ++f)
        EXPECT_EQ(d.Value(2, f), next[size_t(f)]) << d.Field(f).Name;
}

// A record made cell by cell keeps the values set, in the fields' own types, and nulls in the others; it
// counts only once posted. A value of another type or a field outside the fields is refused, and so is the
// record; a record not posted leaves the dataset as it was, so that the next record is read whole.
TEST(DataSet, ARecordMadeCellByCell) {
    TDataSet d = Sample();
    {
        // The block ends the life of the record being made before the dataset is used for other
        // work; while it is open and not posted, a plain Append is refused.
        TDataSet::TNewRecord r(d);
        r.Set(0, "Louka");
        r.Set(1, int32_t{3});
        // Fields 2 and 3 are skipped on purpose of the check below: cells that were not set must
        // read back as nulls.
        r.Set(4, TDate{2024, 2, 29});
        EXPECT_EQ(d.RecordCount(), 0) << "not posted yet";
        EXPECT_THROW(d.Append(), EDataSetError) << "another record meanwhile";
        EXPECT_EQ(r.Post(), 0);
    }
    EXPECT_EQ(d.RecNo(), 0);
    const std::vector<TFieldValue> first{std::string("Louka"), int32_t{3}, {}, {}, TDate{2024, 2, 29}};
    for (int32_t f = 0; f < d.FieldCount(); ++f)
        EXPECT_EQ(d.Value(0, f), first[size_t(f)]) << d.Field(f).Name;
    const uint64_t version = d.Version();
    const struct {
        const char* What;
        // A plain function pointer is enough because the lambdas capture nothing. Each lambda
        // calls Set with its own argument type, which a shared table of values could not do
        // without converting them first.
        void (*Set)(TDataSet::TNewRecord&);
    } refused[] = {
        {"a real in an integer field", [](TDataSet::TNewRecord& r) { r.Set(1, 2.5); }},
        {"a large integer in an integer field", [](TDataSet::TNewRecord& r) { r.Set(1, int64_t{3}); }},
        {"an integer in a text field", [](TDataSet::TNewRecord& r) { r.Set(0, int32_t{1}); }},
        {"a text in a logical field", [](TDataSet::TNewRecord& r) { r.Set(3, "1"); }},
        {"a field after the last", [](TDataSet::TNewRecord& r) { r.Set(5, int32_t{1}); }},
        {"a field before the first", [](TDataSet::TNewRecord& r) { r.Set(-1, int32_t{1}); }},
    };
    for (const auto& c : refused) {
        TDataSet::TNewRecord r(d);
        // A valid cell goes in before the refused one, so each round leaves something behind that
        // has to disappear with the record.
        r.Set(0, "Pole");
        EXPECT_THROW(c.Set(r), EDataSetError) << c.What;
        // A good cell after the refused one does not make the record valid again; Post still
        // throws.
        r.Set(2, 1.0);
        EXPECT_THROW(r.Post(), EDataSetError) << c.What << ": the caller went on after the refused cell";
    }
    EXPECT_EQ(d.RecordCount(), 1);
    EXPECT_EQ(d.Version(), version);
    {
        TDataSet::TNewRecord r(d);
        r.Set(2, 4.0);
        r.Set(3, false);
        EXPECT_EQ(r.Post(), 1);
        EXPECT_THROW(r.Post(), EDataSetError) << "posted twice";
    }
    const std::vector<TFieldValue> second{{}, {}, 4.0, false, {}};
    for (int32_t f = 0; f < d.FieldCount(); ++f)
        EXPECT_EQ(d.Value(1, f), second[size_t(f)]) << d.Field(f).Name;
    // Index 2 shows that the second Post added nothing: only records 0 and 1 were there.
    EXPECT_EQ(d.Append(), 2) << "records are taken again";
}

// Each type keeps its values and its nulls: appended whole or as nulls, set over and set back to null, a
// value of another type refused by a field and by a whole record (after which the next record is read
// whole), kept while later records come and while room is reserved for them.
TEST(DataSet, EveryTypeKeepsItsValuesAndNulls) {
    // Value goes into the bulk rows and Other overwrites it later. They differ for each type
    // except ftUnknown, which has only null here, so a stale cell cannot pass for a fresh one.
    struct TCase {
        TFieldType Type;
        TFieldValue Value, Other;
    };
    // A default string and a default date are values, not nulls; reading either back as null would
    // fail the comparison with Other. The large integer 1 << 40 does not fit in 32 bits.
    const TCase cases[] = {
        {TFieldType::ftString, std::string("Zahrada u potoka za humny"), std::string("a")},
        {TFieldType::ftMemo, std::string(40, 'm'), std::string()},
        {TFieldType::ftInteger, int32_t{-7}, int32_t{2147483647}},
        {TFieldType::ftFloat, 1290.75, -0.5},
        {TFieldType::ftBoolean, true, false},
        {TFieldType::ftDate, TDate{2024, 2, 29}, TDate{}},
        {TFieldType::ftLargeint, int64_t{1} << 40, int64_t{-1}},
        {TFieldType::ftUnknown, TFieldValue{}, TFieldValue{}},
    };
    TDataSet d;
    std::vector<TFieldValue> row, other;
    for (const TCase& c : cases) {
        // The name uses the row size before the value is pushed, so the fields are called F0 to F7
        // in step with their indexes.
        d.FieldDefs.push_back({"F" + std::to_string(row.size()), c.Type, 0});
        row.push_back(c.Value);
        other.push_back(c.Other);
    }
    d.CreateDataSet();
    EXPECT_EQ(d.Append(row), 0);
    EXPECT_EQ(d.Append(), 1);
    // Two records exist already, so the 1000 rows that follow end at index 1001. Records 0 and 1
    // must survive both the reservation and the growth.
    d.Reserve(1002);
    for (int i = 0; i < 1000; ++i)
        d.Append(row);
    for (int32_t f = 0; f < d.FieldCount(); ++f) {
        const TCase& c = cases[f];
        SCOPED_TRACE(d.Field(f).Name);
        EXPECT_EQ(d.Value(0, f), c.Value);
        EXPECT_EQ(d.Value(1, f), TFieldValue{});
        d.SetValue(1, f, c.Other);
        EXPECT_EQ(d.Value(1, f), c.Other);
        d.SetValue(0, f, TFieldValue{});
        EXPECT_EQ(d.Value(0, f), TFieldValue{});
        // Text fields are offered an integer and all the others a text, so the value is wrong for
        // each type, including ftUnknown, which takes only null.
        const TFieldValue wrong = std::holds_alternative<std::string>(c.Value)
                                      ? TFieldValue(int32_t{1})
                                      : TFieldValue(std::string("1"));
        EXPECT_THROW(d.SetValue(1, f, wrong), EDataSetError);
        EXPECT_EQ(d.Value(1, f), c.Other);
        // Only cell f is wrong. As f grows, the refusal moves from the first field to the last,
        // with f valid cells before it.
        std::vector<TFieldValue> bad = row;
        bad[size_t(f)] = wrong;
        // Each round adds one good record, so the count is 1002 in the first round and 1009 in the
        // last.
        const int32_t count = d.RecordCount();
        EXPECT_THROW(d.Append(bad), EDataSetError);
        EXPECT_EQ(d.RecordCount(), count);
        EXPECT_EQ(d.Value(1001, f), c.Value);
        // The row of other values is appended right after the refusal; a cell left over from the
        // refused row would show up as a mismatch in one of the fields.
        EXPECT_EQ(d.Append(other), count);
        for (int32_t g = 0; g < d.FieldCount(); ++g)
            EXPECT_EQ(d.Value(count, g), other[size_t(g)]) << d.Field(g).Name;
    }
    // Closing blocks reading but does not drop the records: after Open, record 1 still has the
    // value set in the first round.
    d.Close();
    EXPECT_THROW(d.Value(0, 0), EDataSetError);
    d.Open();
    EXPECT_EQ(d.Value(1, 0), cases[0].Other);
}

// Typed text is converted by the type of the field: spaces around a number are ignored, a comma
// works as the decimal separator, and a date is day, month, year.
TEST(DataSet, TypedText) {
    TDataSet d = Sample();
    d.Append();
    SetFieldText(d, 0, 1, " 42 ");
    SetFieldText(d, 0, 2, "2,5");
    SetFieldText(d, 0, 3, "true");
    SetFieldText(d, 0, 4, "29.2.2024");
    EXPECT_EQ(d.Value(0, 1), TFieldValue(int32_t{42}));
    EXPECT_EQ(d.Value(0, 2), TFieldValue(2.5));
    EXPECT_EQ(d.Value(0, 3), TFieldValue(true));
    EXPECT_EQ(d.Value(0, 4), TFieldValue(TDate{2024, 2, 29}));
    // Each text fails for its own reason: a trailing letter, a second separator, a word that is
    // not a logical value, and 29 February in a year that is not a leap year.
    for (auto [field, text] : {std::pair{1, "4x"}, {2, "1.2.3"}, {3, "ano"}, {4, "29.2.2023"}})
        EXPECT_THROW(SetFieldText(d, 0, field, text), EConvertError) << text;
    EXPECT_EQ(d.Value(0, 1), TFieldValue(int32_t{42})) << "a refused text keeps the value";
    SetFieldText(d, 0, 1, "");
    EXPECT_EQ(d.Value(0, 1), TFieldValue{}) << "empty is null";
}

// The filter bar matches the start of the text the grid shows: a float with a display format by its
// shown decimals, not by its shortest form.
TEST(DataSet, TheFilterMatchesTheShownText) {
    TDataSet d = Sample();
    // Sample() has already created the dataset, so it is created again after the format is changed
    // and before any record is added.
    d.FieldDefs[2].DisplayFormat = "0.00";
    d.CreateDataSet();
    d.Append();
    d.SetValue(0, 0, std::string("Louka"));
    d.SetValue(0, 1, int32_t{125});
    d.SetValue(0, 2, 100.0);
    // The float 100.0 is shown as 100.00, so 100.0 is a start of it, 100.000 is longer than it,
    // and 00 occurs only further on. Letter case is ignored, as lou finds Louka.
    const struct {
        int field;
        const char* text;
        bool pass;
    } cases[] = {
        {2, "100.0", true}, {2, "100.00", true}, {2, "100.000", false}, {2, "00", false},
        {1, "12", true},    {1, "25", false},    {0, "lou", true},      {0, "ouka", false},
    };
    for (const auto& c : cases) {
        // One slot for each of the five fields; the slots left empty do not restrict the record.
        std::vector<std::string> filters(5);
        filters[size_t(c.field)] = c.text;
        EXPECT_EQ(ProchaziFiltrem(d, 0, filters), c.pass) << c.field << " " << c.text;
    }
}

TEST(DataSet, ValuesAsNumbers) {
    // The expected results of AsFloat and AsInteger for the same stored value are f and i.
    struct Case {
        int32_t field;
        TFieldValue value;
        double f;
        int32_t i;
    };
    const Case cases[] = {
        {2, 2.5, 2.5, 2},
        {2, 3.5, 3.5, 4},
        {2, -2.5, -2.5, -2}, // halves to even
        {1, int32_t{-7}, -7, -7},
        {3, true, 1, 1},
        {0, std::string(" 12 "), 12, 12},
        {0, std::string("1,25"), 1.25, 1},
        {0, std::string("-0.5"), -0.5, 0},
        {2, std::monostate(), 0, 0},
        {0, std::monostate(), 0, 0},
    };
    for (const Case& c : cases) {
        TDataSet d = Sample();
        // Append returns the index for SetValue and also makes the record current, which the As...
        // calls rely on, since they take only a field.
        d.SetValue(d.Append(), c.field, c.value);
        EXPECT_DOUBLE_EQ(d.AsFloat(c.field), c.f) << c.field << " " << c.f;
        // A stored float is rounded, but a text with a fraction is refused. The i given for the
        // texts 1,25 and -0.5 is therefore not compared.
        if (c.field == 0 && c.f != std::trunc(c.f))
            EXPECT_THROW(d.AsInteger(c.field), EConvertError) << "a text has to be an integer";
        else
            EXPECT_EQ(d.AsInteger(c.field), c.i) << c.field << " " << c.f;
    }
    TDataSet d = Sample();
    const int32_t r = d.Append();
    d.SetValue(r, 0, std::string("12a"));
    // 3e10 is above 2147483647, so it must throw instead of wrapping round.
    d.SetValue(r, 2, 3e10);
    d.SetValue(r, 4, TDate{2024, 2, 29});
    EXPECT_THROW(d.AsFloat(0), EConvertError);
    EXPECT_THROW(d.AsInteger(2), EConvertError) << "beyond the integer range";
    EXPECT_THROW(d.AsFloat(4), EConvertError);
    // A missing field is a dataset error, not a conversion error.
    EXPECT_THROW(d.AsFloat(9), EDataSetError);
}

TEST(DataSet, LargeIntegers) {
    TDataSet d;
    d.FieldDefs = {{"ID", TFieldType::ftLargeint, 0}, {"S", TFieldType::ftString, 30}};
    d.CreateDataSet();
    const int32_t r = d.Append();
    // This is 2^53 + 1, the first positive integer a double cannot hold; a detour through one
    // would give 9007199254740992.
    d.SetValue(r, 0, int64_t{9007199254740993});
    EXPECT_EQ(std::get<int64_t>(d.Value(r, 0)), 9007199254740993);
    EXPECT_EQ(d.AsLargeInt(0), 9007199254740993) << "not through a double";
    EXPECT_THROW(d.AsInteger(0), EConvertError);
    // A 32-bit value is not widened on its own: the caller has to pass int64_t.
    EXPECT_THROW(d.SetValue(r, 0, int32_t{1}), EDataSetError);
    d.SetValue(r, 1, std::string("-123456789012345"));
    EXPECT_EQ(d.AsLargeInt(1), -123456789012345);
    // The same field now converts to 32 bits, so the earlier refusal depended on the value and not
    // on the field type.
    d.SetValue(r, 0, int64_t{-7});
    EXPECT_EQ(d.AsInteger(0), -7);
}

TEST(DataSet, FieldVisibilityAndControls) {
    TDataSet d = Sample();
    EXPECT_TRUE(d.FieldVisible(1));
    d.SetFieldVisible(1, false);
    EXPECT_FALSE(d.FieldVisible(1));
    EXPECT_THROW(d.SetFieldVisible(5, true), EDataSetError);
    {
        // Disables are counted: after the inner guard ends, the outer one still holds the controls
        // disabled.
        TDisableControlsGuard outer(d);
        { TDisableControlsGuard inner(d); }
        EXPECT_TRUE(d.ControlsDisabled()) << "until every disable is matched";
    }
    EXPECT_FALSE(d.ControlsDisabled());
    // An enable without a matching disable is harmless and leaves the controls enabled.
    d.EnableControls();
    EXPECT_FALSE(d.ControlsDisabled());
    d.CreateDataSet();
    EXPECT_TRUE(d.FieldVisible(1)) << "a new dataset shows every field";
}

} // namespace
} // namespace tarvo::platform
