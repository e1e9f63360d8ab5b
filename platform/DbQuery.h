// Datasets over a work database in place of the class library's queries and tables: a query (SQL text
// in SQLite's dialect with named parameters bound as typed values) and a table (a whole table in the
// order of its index fields), both read into memory when opened, with a cursor, the current record's
// fields by name and a change hook called on every cursor move.
#pragma once

#include "platform/DataSet.h"
#include "platform/Db.h"

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace tarvo::platform {

class TDbDataSet;

// A value's text: numbers in their shortest decimal form, a date yyyy-MM-dd, a logical True or False, null
// empty.
std::string ValueText(const TFieldValue& v);
// The value bound as it is: numbers and logicals as numbers, null as null, anything else as its text.
void Bind(TDbStatement& s, int i, const TFieldValue& v);

// A field of the current record.
class TDbField {
public:
    TDbField(const TDbDataSet& dataSet, int32_t index) : FDataSet(dataSet), FIndex(index) {}
    bool IsNull() const;
    // Numbers in their shortest decimal form, null as an empty text.
    std::string AsString() const;
    int32_t AsInteger() const;
    int64_t AsLargeInt() const;
    double AsFloat() const;
    TFieldValue Value() const;
    const std::string& Name() const;

private:
    const TDbDataSet& FDataSet;
    int32_t FIndex;
};

class TDbDataSet : public TDataSet {
public:
    TDbDataSet() = default;
    TDbDataSet(const TDbDataSet&) = delete;
    TDbDataSet& operator=(const TDbDataSet&) = delete;
    virtual ~TDbDataSet() = default;

    TDbConnection* Connection = nullptr;
    // The data source's change event: after every cursor move while the controls are enabled.
    std::function<void(TDbDataSet&)> OnDataChange;
    // Calculated text fields, appended to the fields read; OnCalcFields fills them with each record
    // current in turn when the rows are read.
    std::vector<std::string> CalcFields;
    std::function<void(TDbDataSet&)> OnCalcFields;
    // A filter "field = value" (numbers by value, texts exactly), in force while Filtered: only the
    // rows it lets through are read. A change takes effect at the next open.
    std::string FilterField;
    TFieldValue FilterValue;
    bool Filtered = false;

    // Reads the rows; EDbError names the statement and the engine's text (a missing column by its
    // name). A failed open leaves the dataset closed.
    virtual void Open() = 0;
    // Drops the rows.
    void Close();

    // Past the last record, or no records.
    bool Eof() const { return FEof; }
    bool IsEmpty() const { return !Active() || RecordCount() == 0; }
    virtual void First();
    void Next();
    // The first record whose field equals the value (numbers by value, texts exactly); stays put and
    // returns false when none.
    bool Locate(std::string_view field, const TFieldValue& value);
    // Makes the record (from 0) current, as a move of a grid's cursor does.
    void MoveTo(int32_t record);
    // The field of the current record; EDataSetError "Field '%s' not found" for an unknown name.
    TDbField Fld(std::string_view name) const;

protected:
    // The statement's rows become the records; the first is current.
    void Load(TDbStatement& statement);
    virtual bool LocateRow(int32_t field, const TFieldValue& value);
    void Moved();

private:
    bool FEof = true;
};

class TDbQuery : public TDbDataSet {
public:
    std::string SQL;
    // A parameter ":name" of the text; values stay for later opens until cleared.
    void SetParam(std::string_view name, TFieldValue value);
    void ClearParams() { FParams.clear(); }
    // The value set for the parameter; null when none.
    TFieldValue Param(std::string_view name) const;
    void Open() override;

protected:
    // Binds the parameters to the prepared statement and loads its rows.
    void Run(TDbStatement& s);

private:
    std::map<std::string, TFieldValue, std::less<>> FParams;
};

// A table is read only as far as it is used: Open checks it and takes its fields, First reads every
// row, and a Locate before First reads just the rows it finds (they are then the records), so that a
// lookup by key in a large table costs one indexed statement.
class TDbTable : public TDbDataSet {
public:
    std::string TableName;
    // The order of the rows: field names separated by ";", empty for the stored order.
    std::string IndexFieldNames;
    void Open() override;
    void First() override;
    // Whether every row has been read.
    bool Whole() const { return FWhole; }

private:
    bool LocateRow(int32_t field, const TFieldValue& value) override;
    void ReadWhole();
    std::string Select() const;
    bool FWhole = false;
};

} // namespace tarvo::platform
