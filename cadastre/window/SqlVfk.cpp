/*
 * Runs the user's SQL against the work database and leaves the filtered rows in the data module's
 * result table. A run goes one way: the old result is cleared, the text becomes a statement, the
 * query runs on a separate connection, its columns are mapped, rows are filtered by window and
 * parcel list, and those that pass are ordered, copied and measured. The flags, hidden columns and
 * widths belong to the last run and are reset together with the table. The other functions
 * generate the owners query and handle stored query files.
 */
#include "cadastre/window/SqlVfk.h"

#include "cadastre/db/DmKnA.h"
#include "display/DgData_DbList.h"
#include "foundation/DMemRec_ParCis.h"
#include "foundation/DSysUtil_Files.h" // AppDir, DataSubDir
#include "foundation/DSysUtil_Text.h"  // TrimA
#include "foundation/DbfUtil.h"        // TestPolozekDataSet
#include "platform/DataSetText.h"
#include "platform/DbUserSql.h"
#include "platform/Files.h"
#include "platform/Format.h"
#include "platform/Utf8.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace tarvo {

using platform::TDataSet;
using platform::TFieldType;
using platform::TFieldValue;

// The sort choice sets both the column order and the ORDER BY, so the leading column is the one
// sorted by first. Either owner table gets the alias o8, which keeps the rest of the text the
// same.
std::vector<std::string> VlastniciSql(bool registryOwners, int32_t stSort, int32_t stFiltr) {
    std::vector<std::string> l{"SELECT"};
    switch (stSort) {
    case 1:
        l.push_back("t.cislo_tel as LV,o8.nazev, p.druh_cislovani_par as ParSkup,");
        l.push_back("p.kmenove_cislo_par as ParCis,p.poddeleni_cisla_par as ParPod");
        break;
    case 2:
        l.push_back("p.druh_cislovani_par as ParSkup, p.kmenove_cislo_par as ParCis,");
        l.push_back("p.poddeleni_cisla_par as ParPod ,t.cislo_tel as LV,o8.nazev");
        break;
    default:
        l.push_back("o8.nazev, t.cislo_tel as LV,p.druh_cislovani_par as ParSkup,");
        l.push_back("p.kmenove_cislo_par as ParCis,p.poddeleni_cisla_par as ParPod");
    }
    l.push_back(",p.vymera_parcely as Vymera, p.drupoz_kod as DruhPoz");
    l.push_back(registryOwners ? "FROM  opsubr o8, vla v, par p, tel t" : "FROM  opsub o8, vla v, par p, tel t");
    l.push_back("WHERE");
    l.push_back("o8.id=v.opsub_id AND v.tel_id=p.tel_id AND v.tel_id=t.id");
    // Value 1 is taken before the general case, so it cannot ask for land kind 1; value 13 gives
    // "p.drupoz_kod=13".
    if (stFiltr == 1)
        l.push_back(" AND p.drupoz_kod<>13");
    else if (stFiltr != 0)
        l.push_back(platform::Format(" AND p.drupoz_kod=%d", {stFiltr}));
    l.push_back("ORDER BY");
    l.push_back(stSort == 1   ? "t.cislo_tel,o8.nazev, p.druh_cislovani_par, p.kmenove_cislo_par,p.poddeleni_cisla_par;"
                : stSort == 2 ? "p.druh_cislovani_par, p.kmenove_cislo_par,p.poddeleni_cisla_par,t.cislo_tel,o8.nazev;"
                              : "o8.nazev,t.cislo_tel,p.druh_cislovani_par,p.kmenove_cislo_par,p.poddeleni_cisla_par;");
    return l;
}


std::string DirSqlUser() {
    return DataSubDir("SqlUziv");
}

std::vector<std::string> SqlFileCaptions(const std::string& dir) {
    std::vector<std::string> out;
    // With error codes, a missing or unreadable folder gives an empty list instead of an
    // exception.
    std::error_code ec;
    if (dir.empty() || !std::filesystem::is_directory(dir, ec))
        return out;
    for (const auto& e : std::filesystem::directory_iterator(dir, ec)) {
        std::error_code fe;
        if (!e.is_regular_file(fe) || platform::UpperCaseUtf8(e.path().extension().string()) != ".SQL")
            continue;
        out.push_back(e.path().stem().string());
    }
    std::sort(out.begin(), out.end());
    return out;
}

std::string LoadSqlFile(const std::string& file) {
    std::string text = platform::ReadWholeFile(file);
    // Every CR goes, also one that has no LF after it.
    std::erase(text, '\r');
    return text;
}

void SaveSqlFile(const std::string& file, const std::string& text) {
    std::string out;
    std::istringstream in(text);
    // getline drops the LF and the CR before it is cut, so LF and CRLF input come out alike. The
    // last line gets a line end even when the text had none; an empty text gives an empty file.
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        out += line + "\r\n";
    }
    platform::WriteFileAtomic(file, out);
}

// The run

namespace {

// The key the selection of the window holds for a row: a work drawing packs territory, evidence code
// and series with the number; another drawing the link key alone.
struct TWindowKey {
    // Compared by A, then by B; the sort and the binary search in Spustit rely on this one order.
    int64_t A = 0, B = 0;
    auto operator<=>(const TWindowKey&) const = default;
};

// Outside a work drawing the low 32 bits of the number are kept. RowKey cuts its key the same way,
// and the two must stay alike or rows would no longer match the window.
TWindowKey KeyOf(const TNParCisRec& cc, bool workDrawing) {
    return workDrawing ? TWindowKey{cc.KuZdpSk, cc.ParPodDil} : TWindowKey{0, uint32_t(cc.ParPodDil)};
}

TWindowKey RowKey(const TParCisVFKA& ciV, bool workDrawing) {
    if (workDrawing)
        return KeyOf(VfkAToNParCis(ciV), true);
    // Group, stem number and subdivision take decimal places: group 2, number 123 and subdivision
    // 4 give 200123004. The 64-bit operands keep the products from overflowing before the cut to
    // 32 bits. Territory and part do not enter this key.
    const int64_t key = int64_t(ParcSkupina(ciV.SK12, ciV.ZDP, ciV.KU_P != 0)) * 100000000 + int64_t(ciV.PC) * 1000 + ciV.POD;
    return {0, uint32_t(key)};
}

bool Has(const TMapJmDbPolObj& map, TMapJmDbPar p) {
    return map.pset[p];
}

// The length a value takes in a column: its trimmed text.
size_t ValueLength(const TFieldValue& v) {
    return platform::Utf8Length(TrimA(platform::FieldText(v)));
}


} // namespace

TSqlVfk::TSqlVfk(TDmKnAdo& dm) : FDm(dm) {}

// Defined here because the header only forward-declares TDbConnection, and the unique_ptr needs
// the complete type to delete it.
TSqlVfk::~TSqlVfk() = default;

void TSqlVfk::OpenConnection() {
    if (FDb && FDbFile == FDm.FileName())
        return;
    // The old connection goes before the new one is opened. If opening throws, FDb stays empty, so
    // the next call tries again whatever FDbFile still says.
    FDb.reset();
    FDb = platform::OpenUserSqlConnection(FDm.FileName());
    FDbFile = FDm.FileName();
}

std::string TSqlVfk::KuCode() const {
    return FDm.KATUZE_KOD;
}

// Spustit begins with this call, so a run that stops early leaves no flags or widths of the
// previous result. The SQL connection is kept for the next run.
void TSqlVfk::Vymazat() {
    FDm.TbHl.Close();
    Widths.clear();
    Hidden.clear();
    JeRecNo = JeBodXY = Zobraz = EsriShp = false;
}

bool TSqlVfk::HasResult() const {
    return FDm.TbHl.Active();
}

std::string TSqlVfk::CountText() const {
    return HasResult() ? std::to_string(FDm.TbHl.RecordCount()) : "SQL=???";
}

// Rows that pass the filters are first only noted in a list, then sorted, and their values are
// copied last. Without a drawing link no filter applies and every row is copied.
bool TSqlVfk::Spustit(const std::string& text, const platform::TSqlAsk& ask, const TSqlVfkSwitches& sw,
                      const TSqlVfkDrawing* drawing) {
    Vymazat();
    TGdsDbLink* link = drawing ? drawing->Link : nullptr;
    // Cleared before anything can fail and set again after the copy, so a failed run leaves no
    // hidden columns in the link.
    if (link)
        link->HideColN.clear();
    const platform::TSqlText query = platform::BuildSqlText(text, {KuCode(), link != nullptr, DirSqlVfk()}, ask);
    Hidden = query.Hidden;
    if (query.Sql.empty())
        return false;
    // A connection kept from an earlier database holds an error of its own: none of this run.
    if (!FDm.IsOpened())
        throw platform::EDbError("Chyba v SQL !");
    OpenConnection();
    platform::TUserSqlQuery q;
    q.Connection = FDb.get();
    q.SQL = query.Sql;
    q.Open();
    if (!q.Active())
        return false;

    bool okno = false, seznam = false, defXY = false, byKeys = false;
    std::vector<TWindowKey> keys;
    TMapJmDbPolObj* map = nullptr;
    if (link) {
        map = &link->MapHl;
        // The Has tests below read the map, so both calls on this query's columns must come before
        // them.
        TestPolozekDataSet(q, *map);
        link->GetJmPol(q, *map);
        okno = sw.Okno && drawing->OknoTyp != 0;
        seznam = sw.Seznam && drawing->Seznam;
        Zobraz = Has(*map, mp_PARSKU9) || (Has(*map, mp_SK12) && Has(*map, mp_PARCIS) && Has(*map, mp_PARPOD));
        JeBodXY = Has(*map, mp_DEFX) || Has(*map, mp_DEFY) || Has(*map, mp_XY_X) || Has(*map, mp_XY_Y);
        EsriShp = Has(*map, mp_DEFX) || Has(*map, mp_DEFY);
        // Without parcel columns no row could be found in the list. Switching the filter off here
        // also keeps the X, Y and RecNo_ columns from being added, since both flags below depend
        // on it.
        if (!Zobraz)
            seznam = false;
        defXY = seznam && !EsriShp && drawing->Seznam->GetDefXY && sw.DefBody;
        JeRecNo = seznam && sw.DleSeznamu;
        // Rows that name parcels are tested by key, others by their coordinates. If keys are used
        // but the drawing gives no KeysInWindow function, the list stays empty and every row
        // counts as outside.
        byKeys = okno && Zobraz;
        if (byKeys && drawing->KeysInWindow) {
            for (const TNParCisRec& cc : drawing->KeysInWindow())
                keys.push_back(KeyOf(cc, drawing->WorkDrawing));
            // The binary search in the row loop needs the keys sorted.
            std::sort(keys.begin(), keys.end());
        }
    }
    FDm.ThCopyStructure(&q, JeRecNo, defXY);
    TDataSet& tb = FDm.TbHl;
    // The query's fields are copied to the same indexes, 0 to n-1, in TbHl; the added columns are
    // found by name.
    const int32_t n = q.FieldCount();
    const int32_t fx = defXY ? tb.FieldByName("X") : -1, fy = defXY ? tb.FieldByName("Y") : -1;
    const int32_t frec = JeRecNo ? tb.FieldByName("RecNo_") : -1;
    std::unique_ptr<THlParCisSorted> list = seznam ? std::make_unique<THlParCisSorted>(*drawing->Seznam) : nullptr;

    // X and Y keep these starting values when no list entry supplies a point.
    struct TPassed {
        int32_t Row = 0;
        int32_t RecNo = 0;
        double X = -2147483647, Y = -2147483647;
    };
    std::vector<TPassed> passed;
    for (int32_t r = 0; r < q.RecordCount(); ++r) {
        TPassed p{r};
        if (link) {
            q.SetRecNo(r);
            TParCisVFKA ciV;
            int32_t druhPoz = 0, vymera = 0;
            const bool parcel = Zobraz && link->TabToCisVFKA(q, *map, ciV, druhPoz, vymera);
            if (okno) {
                bool inside = false;
                if (byKeys) {
                    inside = parcel && std::binary_search(keys.begin(), keys.end(), RowKey(ciV, drawing->WorkDrawing));
                } else if (TDPoint xy; link->TabToXY(q, *map, xy)) {
                    // The rectangle is tested before the polygon. For window type 2 without an
                    // InFence function the rectangle alone decides.
                    inside = DPointInDRect(xy, drawing->Lim) &&
                             (drawing->OknoTyp != 2 || !drawing->InFence || drawing->InFence(xy));
                }
                // Without the minus switch an outside row is dropped, with it an inside one. A row
                // without a readable key or point counts as outside, so the minus switch keeps it.
                if (inside == sw.OknoMinus)
                    continue;
            }
            if (seznam) {
                const THlParCisRec_2* e = parcel ? list->Find(ciV) : nullptr;
                // A parcel the list lacks under series 2 is tried under series 1 if JeDvojiCis
                // returns false for its territory. The window test above has already used the
                // unchanged series.
                if (!e && parcel && ciV.SK12 == 2 && !FDm.JeDvojiCis(ciV.KU, 0, false)) {
                    ciV.SK12 = 1;
                    e = list->Find(ciV);
                }
                if ((e != nullptr) == sw.SeznamMinus)
                    continue;
                // Kept rows without a list entry are numbered -1, -2, -3 in the order they pass.
                p.RecNo = e ? e->Index : -static_cast<int32_t>(passed.size() + 1);
                if (e && defXY)
                    drawing->Seznam->GetDefBod(e, p.X, p.Y);
            }
        }
        passed.push_back(p);
    }
    // The sort is stable because several rows can name the same parcel; they stay in the query's
    // order.
    if (JeRecNo)
        std::stable_sort(passed.begin(), passed.end(), [](const TPassed& a, const TPassed& b) { return a.RecNo < b.RecNo; });
    {
        const platform::TDisableControlsGuard quiet(tb);
        for (const TPassed& p : passed) {
            const int32_t r = tb.Append();
            for (int32_t f = 0; f < n; ++f)
                tb.SetValue(r, f, q.Value(p.Row, f));
            if (defXY) {
                tb.SetValue(r, fx, p.X);
                tb.SetValue(r, fy, p.Y);
            }
            if (frec >= 0)
                tb.SetValue(r, frec, p.RecNo);
        }
    }
    if (link)
        link->HideColN = Hidden;
    // Measures the copied values, so it must follow the last Append.
    SetWidths();
    if (tb.RecordCount() > 0)
        tb.SetRecNo(0);
    return true;
}

void TSqlVfk::SetWidths() {
    TDataSet& tb = FDm.TbHl;
    Widths.assign(static_cast<size_t>(tb.FieldCount()), 0);
    for (int32_t f = 0; f < tb.FieldCount(); ++f) {
        const platform::TFieldDef& def = tb.Field(f);
        const int32_t title = static_cast<int32_t>(platform::Utf8Length(def.Name));
        int32_t longest = 0;
        for (int32_t r = 0; r < tb.RecordCount(); ++r)
            longest = std::max(longest, static_cast<int32_t>(ValueLength(tb.Value(r, f))));
        int32_t w = 0;
        // A text field of size 20 with a longest value of 12 gets 20, one of size 60 gets 36. A
        // number of 5 digits under a 6-letter name gets 7, one more than the name.
        if (def.DataType == TFieldType::ftString || def.DataType == TFieldType::ftMemo)
            w = std::min(std::max({def.Size, longest, title}), 36);
        else
            w = std::max(longest, title + 1);
        // RecNo_ is hidden without any directive; the names in Hidden match regardless of case.
        const bool hidden = platform::UpperCaseUtf8(def.Name) == "RECNO_" ||
                            std::any_of(Hidden.begin(), Hidden.end(),
                                        [&](const std::string& h) { return platform::SameTextUtf8(h, def.Name); });
        tb.SetFieldVisible(f, !hidden);
        Widths[static_cast<size_t>(f)] = hidden ? 0 : w;
    }
}

// Unlike SetWidths, this ignores the declared size and the limit of 36, measures hidden fields too
// and leaves Widths untouched.
std::vector<int32_t> TSqlVfk::AutoWidths() const {
    const TDataSet& tb = FDm.TbHl;
    std::vector<int32_t> out;
    if (!tb.Active())
        return out;
    for (int32_t f = 0; f < tb.FieldCount(); ++f) {
        const platform::TFieldDef& def = tb.Field(f);
        int32_t w = static_cast<int32_t>(platform::Utf8Length(def.Name));
        if (w < 11)
            ++w;
        for (int32_t r = 0; r < tb.RecordCount(); ++r) {
            int32_t len = static_cast<int32_t>(ValueLength(tb.Value(r, f)));
            // A memo of 50 characters asks for 52, one of 200 for 128.
            if (def.DataType == TFieldType::ftMemo)
                len = std::min(len + 2, 128);
            w = std::max(w, len);
        }
        out.push_back(w);
    }
    return out;
}

// With 70 pixels for ten characters, 12 characters give 12 * 7.2 = 86.4, rounded to 86, plus 1 =
// 87. Zero characters give 1, not 0.
int32_t ColumnPixels(int32_t characters, int32_t tenCharsPixels) {
    return static_cast<int32_t>(std::lround(characters * (tenCharsPixels / 10.0 + 0.2))) + 1;
}

} // namespace tarvo
