/*
 * Keeps the index definitions of a table as fixed-size records and converts them to and from the
 * rows of an editor. TMdbIndexObj stores the definitions and lets in one primary index at most
 * through AddIndex. TMdbIndexRows works on a separate row list: Load fills it from the
 * definitions, the editing methods change only the rows, and Store replaces the definitions with
 * the result. Fields has to be filled before Load and left unchanged until Store, because the rows
 * hold positions in that list, not field names.
 */
#include "dgn/tools/MdbIndex.h"

#include "platform/Utf8.h"

#include <algorithm>

namespace tarvo {

TSqlIndItemRec SqlIndItem(std::string_view Field, bool Desc) {
    TSqlIndItemRec item;
    item.FieldName.Assign(Field);
    item.Desc = Desc;
    return item;
}

TSqlIndexRec MakeSqlIndex(std::string_view Name, uint16_t Flags, const std::vector<TSqlIndItemRec>& Items) {
    TSqlIndexRec def;
    def.Flags = Flags;
    def.Name.Assign(Name);
    // The count is cut to the size of the array before the copy, so of twelve items the first ten
    // are kept.
    def.nItems = static_cast<uint16_t>(std::min<size_t>(Items.size(), TSqlIndexRec::MaxItems));
    std::copy_n(Items.begin(), def.nItems, def.Items);
    return def;
}

TMdbIndexObj::TMdbIndexObj() : TMemRec(sizeof(TSqlIndexRec), 0, 8) {
    FFixedLenRec = true;
}

TSqlIndexRec TMdbIndexObj::Def(int32_t i) {
    TSqlIndexRec def;
    ReadRec(&def, i);
    // Limits the count in the copy returned, so callers can loop up to nItems without leaving the
    // Items array.
    def.nItems = std::min<uint16_t>(def.nItems, TSqlIndexRec::MaxItems);
    return def;
}

bool TMdbIndexObj::AddIndex(TSqlIndexRec NewDef) {
    for (int32_t i = 0; i < Defs(); ++i)
        if (platform::SameTextUtf8(Def(i).Name.Str(), NewDef.Name.Str()))
            return false;
    // NewDef is passed by value, so dropping its primary flag does not touch the caller's
    // definition. The other flags stay.
    if (FIsPrimaryKey)
        NewDef.Flags &= static_cast<uint16_t>(~sifPrimary);
    FIsPrimaryKey = FIsPrimaryKey || (NewDef.Flags & sifPrimary);
    AppendRecord(&NewDef);
    Post();
    return true;
}

void TMdbIndexObj::Clear() {
    TMemRec::Clear();
    FIsPrimaryKey = false;
}

void TMdbIndexObj::DeleteIndex(int32_t i) {
    if (i < 0 || i >= Defs())
        return;
    DelRec(i, 1);
    // The flag is worked out again from the remaining definitions, since the one removed may have
    // been the primary index.
    FIsPrimaryKey = false;
    for (int32_t k = 0; k < Defs(); ++k)
        FIsPrimaryKey = FIsPrimaryKey || (Def(k).Flags & sifPrimary);
}

bool TMdbIndexObj::UpdateIndex(std::string_view OldField, std::string_view Value) {
    bool matched = false;
    // Both loops run backwards, so removing a record or an item does not shift those still to be
    // visited.
    for (int32_t i = Defs() - 1; i >= 0; --i) {
        TSqlIndexRec def = Def(i);
        for (int32_t k = def.nItems - 1; k >= 0; --k) {
            if (!platform::SameTextUtf8(def.Items[k].FieldName.Str(), OldField))
                continue;
            matched = true;
            if (!Value.empty()) {
                def.Items[k].FieldName.Assign(Value);
                // The index is renamed only together with a matching item; a definition that
                // merely bears the field's name stays as it is.
                if (platform::SameTextUtf8(def.Name.Str(), OldField))
                    def.Name.Assign(Value);
            } else {
                // The later items move down one place and the freed last one is blanked. Removing
                // B from A, B, C copies C to position 1, lowers nItems to 2 and clears position 2.
                std::copy(def.Items + k + 1, def.Items + def.nItems, def.Items + k);
                def.Items[--def.nItems] = TSqlIndItemRec();
            }
        }
        if (def.nItems == 0) {
            DelRec(i, 1);
            continue;
        }
        SetCurRec(i);
        PutData(&def);
        Post();
    }
    return matched;
}

namespace {

TSqlRowRec EmptyRow(const std::string& Name) {
    TSqlRowRec r;
    r.Name.Assign(Name);
    return r;
}

} // namespace

void TMdbIndexRows::Load(TMdbIndexObj& Md) {
    Rows.clear();
    PrimaryRow = -1;
    for (int32_t i = 0; i < Md.Defs(); ++i) {
        const TSqlIndexRec def = Md.Def(i);
        uint16_t flags = def.Flags;
        if (flags & sifPrimary) {
            if (PrimaryRow < 0)
                PrimaryRow = static_cast<int32_t>(Rows.size());
            else
                flags &= static_cast<uint16_t>(~sifPrimary);
        }
        // A definition without items still gets one row, so that its name and flags appear in the
        // editor.
        for (int32_t k = 0; k < std::max<int32_t>(def.nItems, 1); ++k) {
            TSqlRowRec r = EmptyRow(def.Name.Str());
            if (k == 0) {
                r.Caption = def.Name;
                r.Flag = flags;
            }
            if (k < def.nItems) {
                const auto at = std::find_if(Fields.begin(), Fields.end(), [&](const std::string& f) {
                    return platform::SameTextUtf8(f, def.Items[k].FieldName.Str());
                });
                // A field missing from Fields becomes -1. Such a row is not complete, and Store
                // takes no item from it.
                r.FldInd = at == Fields.end() ? -1 : static_cast<int32_t>(at - Fields.begin());
                r.Desc = def.Items[k].Desc ? 1 : 0;
            }
            Rows.push_back(r);
        }
    }
    // The editor always has at least one row; Delete keeps to the same rule.
    if (Rows.empty())
        Rows.push_back(TSqlRowRec());
}

bool TMdbIndexRows::Complete(int32_t Row) const {
    if (Row < 0 || Row >= static_cast<int32_t>(Rows.size()))
        return false;
    const TSqlRowRec& r = Rows[static_cast<size_t>(Row)];
    return r.Name.Len > 0 && r.FldInd >= 0 && r.Desc >= 0;
}

bool TMdbIndexRows::Insert(int32_t Row) {
    const int32_t n = static_cast<int32_t>(Rows.size());
    if (Row >= n) {
        if (!Complete(n - 1))
            return false;
        Rows.push_back(EmptyRow(Rows.back().Name.Str()));
        return true;
    }
    // Requiring a complete row keeps unfinished rows from piling up. The new row takes its index
    // name from the row above and has no caption, so Store adds its field to that index.
    if (!Complete(Row))
        return false;
    Rows.insert(Rows.begin() + Row, EmptyRow(Row > 0 ? Rows[static_cast<size_t>(Row - 1)].Name.Str() : ""));
    if (PrimaryRow >= Row)
        ++PrimaryRow;
    return true;
}

void TMdbIndexRows::Delete(int32_t Row) {
    if (Row < 0 || Row >= static_cast<int32_t>(Rows.size()))
        return;
    Rows.erase(Rows.begin() + Row);
    // PrimaryRow has to follow the shifted rows: if it is 3, deleting row 1 makes it 2, and
    // deleting row 3 makes it -1.
    if (PrimaryRow == Row)
        PrimaryRow = -1;
    else if (PrimaryRow > Row)
        --PrimaryRow;
    if (Rows.empty())
        Rows.push_back(TSqlRowRec());
}

bool TMdbIndexRows::PrimaryAllowed(int32_t Row) const {
    return PrimaryRow < 0 || PrimaryRow == Row;
}

void TMdbIndexRows::SetFlag(int32_t Row, uint16_t Flag, bool On) {
    // A negative Flag marks a row that does not begin an index, so flags can be changed only on an
    // index's first row.
    if (Row < 0 || Row >= static_cast<int32_t>(Rows.size()) || Rows[static_cast<size_t>(Row)].Flag < 0)
        return;
    int32_t& flags = Rows[static_cast<size_t>(Row)].Flag;
    if (Flag == sifPrimary) {
        if (On && !PrimaryAllowed(Row))
            return;
        // Clearing primary leaves unique set. Starting from 8, switching primary on gives 11 and
        // switching it off again gives 10.
        flags = On ? flags | sifPrimary | sifUnique : flags & ~sifPrimary;
        PrimaryRow = On ? Row : -1;
    } else
        flags = On ? flags | Flag : flags & ~Flag;
}

bool TMdbIndexRows::Store(TMdbIndexObj& Md, std::string& Error) const {
    // The first row must have a caption because it opens the first definition; without one,
    // defs.back() below would be called on an empty vector.
    if (Rows.empty() || Rows.front().Caption.Len == 0) {
        Error = "Chybné jméno indexu";
        return false;
    }
    std::vector<TSqlIndexRec> defs;
    for (const TSqlRowRec& r : Rows) {
        if (r.Caption.Len > 0) {
            defs.push_back(TSqlIndexRec());
            defs.back().Name = r.Caption;
            // A caption row may still carry -1 for no flags, which would turn into all bits set in
            // 16 bits; max makes it 0.
            defs.back().Flags = static_cast<uint16_t>(std::max(r.Flag, 0));
        }
        TSqlIndexRec& d = defs.back();
        if (r.FldInd >= 0 && r.FldInd < static_cast<int32_t>(Fields.size()) && d.nItems < TSqlIndexRec::MaxItems)
            d.Items[d.nItems++] = SqlIndItem(Fields[static_cast<size_t>(r.FldInd)], r.Desc == 1);
    }
    // Md is cleared only after the rows have been read, so a refusal above leaves the old
    // definitions untouched. Indexes that ended up without a field are not stored.
    Md.Clear();
    for (const TSqlIndexRec& d : defs)
        if (d.nItems > 0)
            Md.AddIndex(d);
    return true;
}

} // namespace tarvo
