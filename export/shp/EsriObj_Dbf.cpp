/*
 * Fills the labels of a layer's shapes from its attribute table and writes tables derived from
 * that table. A label is either the text of one column or a parcel identity put together from
 * several columns, and record r belongs to slot r of FPopis. The derived tables share one path:
 * WithNumbers builds a writer with the old fields and two numeric columns, the rows are copied in
 * order, the two columns are filled and the table is saved whole. When the layer's own table is
 * replaced, the open table is dropped and a new working copy opened, so later reads see the added
 * columns.
 */
#include "export/shp/EsriObj.h"

#include "export/shp/EsriFea.h"
#include "foundation/DSysUtil_Catalog.h" // TMapJmDbPolObj
#include "foundation/DbfUtil.h"          // TestPolozekDbf, VytvorMdx
#include "platform/Dbf.h"
#include "platform/Files.h"
#include "platform/Path.h"
#include "platform/Utf8.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <set>

namespace tarvo {

// The result tells the kind of label, not success: 1 means parcel labels, 0 means text labels and
// also an absent table or column.
int32_t TEsriObj::InitPopisJm(const std::string& PolNam, bool Nedupl) {
    if (!FDbfTable)
        return 0;
    const platform::TDbfTable& t = *FDbfTable;
    // Extra records have no slot and extra shapes keep an empty label: with 5 shapes and 3
    // records, slots 3 and 4 stay as assign made them.
    const uint32_t n = std::min<uint32_t>(t.RecordCount(), uint32_t(FCount));
    if (PolNam == ShpParcelColumn) {
        FPopis.assign(size_t(FCount), {});
        TMapJmDbPolObj map;
        TestPolozekDbf(map, t.FileName());
        // A parcel column that the table lacks reads as 0, so a partial set of columns still gives
        // a label.
        auto value = [&](uint32_t r, TMapJmDbPar p) {
            return map.pset[p] ? int32_t(t.AsInteger(r, map.iPol[p])) : 0;
        };
        for (uint32_t r = 0; r < n; ++r) {
            TEsriPopis& l = FPopis[r];
            l.Parc = MakeParCisVfkA(0, value(r, mp_KATUZE), uint8_t(value(r, mp_ZDPAZE)),
                                    value(r, mp_KATUZE_PUV), uint8_t(value(r, mp_PARDIL)),
                                    value(r, mp_PARPOD), value(r, mp_PARCIS), uint8_t(value(r, mp_SK12)));
            l.DruhPoz = value(r, mp_DRUHPOZ);
        }
        FJeShpSpi = true;
        return 1;
    }
    const int32_t field = t.FieldIndex(PolNam);
    // Tested before FPopis is assigned, so a refused column leaves the earlier labels as they
    // were.
    if (field < 0 || MemoMissing(field))
        return 0;
    FPopis.assign(size_t(FCount), {});
    FJeShpSpi = false;
    std::set<std::string> seen;
    for (uint32_t r = 0; r < n; ++r) {
        std::string text = t.AsString(r, field);
        // With Nedupl each distinct text labels its first row only.
        if (Nedupl && !seen.insert(text).second)
            text.clear();
        FPopis[r].Text = std::move(text);
    }
    return 0;
}

void TEsriObj::InitPopisD() {
    if (!FFeat || FFeat->cvr.RenderTyp <= 15)
        return;
    const TCoverTxtRec& t = FFeat->txtDsc;
    // The field name is cut to its stated length, at most 11 bytes. A clear bit 2 of Flag turns on
    // Nedupl.
    InitPopisJm(std::string(t.TxtField.Text, std::min<size_t>(t.TxtField.Len, 11)), (t.Flag & 2) == 0);
}

namespace {

// The name must be passed in upper case, since only the table's side is converted. A column found
// keeps its own type and width, so a later value may not fit it.
void AddNumberField(std::vector<platform::TDbfField>& fields, const char* name, uint8_t length, uint8_t dec) {
    for (const platform::TDbfField& f : fields)
        if (platform::UpperCaseUtf8(f.Name) == name)
            return;
    fields.push_back({name, 'N', length, dec, 0});
}

// A new table of the fields of t and the two number columns when t lacks them; their indexes.
std::unique_ptr<platform::TDbfWriter> WithNumbers(const platform::TDbfTable& t, const char* a, const char* b,
                                                  uint8_t length, uint8_t dec, uint8_t lang, int32_t& ia,
                                                  int32_t& ib) {
    std::vector<platform::TDbfField> fields = t.Fields();
    AddNumberField(fields, a, length, dec);
    AddNumberField(fields, b, length, dec);
    auto w = std::make_unique<platform::TDbfWriter>(std::move(fields), lang);
    // Looked up by name, because a column the table already had sits at its old place and not at
    // the end.
    ia = w->FieldIndex(a);
    ib = w->FieldIndex(b);
    return w;
}

} // namespace

std::string TEsriObj::DbfAddMsLink(int32_t MapID, const std::string& jmShp) {
    if (!FDbfTable)
        return {};
    const platform::TDbfTable& t = *FDbfTable;
    int32_t ms = 0, map = 0;
    const auto table = WithNumbers(t, "MSLINK", "MAPID", 11, 0, FDbfLang, ms, map);
    platform::TDbfWriter& w = *table;
    for (uint32_t r = 0; r < t.RecordCount(); ++r) {
        w.Append();
        // WithNumbers appends its columns after the table's own, so index f means the same field
        // on both sides.
        for (int32_t f = 0; f < t.FieldCount(); ++f)
            w.SetValue(f, t.Value(r, f));
        // Numbers the rows from 1: record 0 gets 1.
        w.SetString(ms, std::to_string(r + 1));
        try {
            w.SetString(map, std::to_string(MapID));
        } catch (const platform::EDbfError&) {
            // a MAPID column too short for the number stays empty
        }
    }
    // For "a.shp" the table is "a_I.dbf", so it does not take the place of "a.dbf".
    const std::string name = platform::ChangeFileExt(jmShp, "") + "_I.dbf";
    w.SaveToFile(name);
    VytvorMdx(name, {"MSLINK;MSLINK;P"});
    return platform::ExtractFileName(name);
}

void TEsriObj::DefBodToDBF() {
    if (!FEditMod || !FDbfTable)
        return;
    const std::unique_ptr<platform::TDbfTable> table0 = OpenWorkTable(); // with the link's edits
    const platform::TDbfTable& t = *table0;
    int32_t fx = 0, fy = 0;
    const auto table = WithNumbers(t, "DEFX", "DEFY", 12, 2, FDbfLang, fx, fy);
    platform::TDbfWriter& w = *table;
    // Every record keeps its row, so that rows and records stay paired.
    TEsriShape s(*this);
    for (int32_t i = 1; i <= FCount; ++i) {
        ReadShape(s, i);
        // RecNum counts rows from 1 and the table from 0. A shape whose number is outside the
        // table still gets a row, holding only the two coordinates.
        const int32_t row = s.FPel.eh.RecNum;
        w.Append();
        if (row >= 1 && uint32_t(row) <= t.RecordCount())
            for (int32_t f = 0; f < t.FieldCount(); ++f)
                if (const int32_t to = w.FieldIndex(t.Field(f).Name); to >= 0)
                    w.SetValue(to, t.Value(uint32_t(row - 1), f));
        const TDPoint p = s.DefBod();
        w.SetFloat(fy, p.Y);
        w.SetFloat(fx, p.X);
    }
    const std::string target = DbfFileName();
    // The backup has to be taken before SaveToFile replaces the target.
    if (std::filesystem::exists(target))
        platform::KeepDbfTableBackup(target, platform::ChangeFileExt(target, "") + "~.dbf");
    w.SaveToFile(target);
    // The layer goes on with the new table.
    FDbfTable.reset();
    // The table is released first, as it was opened on the copy being deleted here.
    platform::DeleteDbfTable(FDbfWjm);
    OpenDbfCopy();
}

} // namespace tarvo
