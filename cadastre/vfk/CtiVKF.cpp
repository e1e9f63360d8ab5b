/*
 * Turns the blocks of a VFK file into tables of an SQLite database. CtiVfk asks the user about
 * pseudonymised data where needed and runs TFVfkImport::Makej, which opens the database and hands
 * over to Importuj. Importuj lets the reader object VFK step from block to block; CreateTable
 * prepares a block's statements in a TBlok and ImportBlok binds and stores its rows, while
 * SkipBlok reads past a block that is not stored. Area codes met on the way gather in KATUZE_KODL,
 * so the missing areas, the removal of duplicates and the indexes must come after the last block,
 * in that order.
 */
#include "cadastre/vfk/CtiVKF.h"

#include "cadastre/vfk/VFKOBJ.h"
#include "cadastre/vfk/VFKValid.h"
#include "cadastre/vfk/VfkPorts.h"
#include "foundation/DSysUtil_Text.h"
#include "foundation/PrehledKU.h"
#include "foundation/SIGLIB_CodePage.h"
#include "platform/Db.h"
#include "platform/Files.h"
#include "platform/Format.h"
#include "platform/Path.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <optional>
#include <unordered_set>

namespace tarvo {

using platform::Format;
using platform::QuoteDbName;
using platform::TDbConnection;
using platform::TDbStatement;

namespace {

bool SameNoCase(std::string_view a, std::string_view b) {
    // The sizes are compared first because this form of std::equal does not know where b ends and
    // would read past a shorter one.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // The casts matter for CP1250 letters: toupper is undefined for a negative char.
               return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
           });
}

// Names that become table and column names: upper-case letters, digits and '_', at most 31.
bool ValidName(std::string_view s) {
    // The test for empty must stay first, since s[0] is read in the same condition.
    if (s.empty() || s.size() > 31 || s[0] < 'A' || s[0] > 'Z')
        return false;
    return std::all_of(s.begin(), s.end(), [](char c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_'; });
}

// Into a buffer that keeps its room from row to row.
void AssignUtf8(std::string& out, std::string_view cp1250) {
    // Pure ASCII text is the same in CP1250 and UTF-8, so it is copied into the room that out
    // already has; other text goes through the conversion, which builds a new string.
    if (std::all_of(cp1250.begin(), cp1250.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        out.assign(cp1250);
    else
        out = CodePageToUtf8(TCodePage::Cp1250, cp1250);
}

std::string Utf8(std::string_view cp1250) {
    std::string s;
    AssignUtf8(s, cp1250);
    return s;
}

// "YYYY-MM-DD HH:MM:SS", or the date alone at midnight. Written digit by digit: it runs for every date
// of the file, where a formatted print costs more than the row's insert.
std::string DateText(const TVfkDateParts& p) {
    const auto within = [](int32_t v, int32_t hi) { return v >= 0 && v <= hi; };
    const bool midnight = p.Hour == 0 && p.Min == 0 && p.Sec == 0;
    // The digit writer below has fixed widths and no sign: a year of 12345 would lose its leading
    // 1. Such values take the slower formatted print instead.
    if (!within(p.Year, 9999) || !within(p.Month, 99) || !within(p.Day, 99) || !within(p.Hour, 99) ||
        !within(p.Min, 99) || !within(p.Sec, 99)) {
        // Six numbers of up to 11 characters, five separators and the closing zero need at most 72
        // bytes.
        char b[80];
        if (midnight)
            std::snprintf(b, sizeof b, "%04d-%02d-%02d", p.Year, p.Month, p.Day);
        else
            std::snprintf(b, sizeof b, "%04d-%02d-%02d %02d:%02d:%02d", p.Year, p.Month, p.Day, p.Hour, p.Min, p.Sec);
        return b;
    }
    // Holds exactly 19 characters without a closing zero, so the string at the end is built with
    // an explicit length.
    char b[19] = {'0', '0', '0', '0', '-', '0', '0', '-', '0', '0', ' ', '0', '0', ':', '0', '0', ':', '0', '0'};
    const auto put = [&b](size_t at, int32_t v, int32_t digits) {
        // Fills from the last digit backwards: put(0, 2024, 4) writes 4, 2, 0, 2 into positions 3
        // to 0.
        for (int32_t i = digits - 1; i >= 0; --i, v /= 10)
            b[at + size_t(i)] = char('0' + v % 10);
    };
    put(0, p.Year, 4);
    put(5, p.Month, 2);
    put(8, p.Day, 2);
    put(11, p.Hour, 2);
    put(14, p.Min, 2);
    put(17, p.Sec, 2);
    // The first 10 characters are the date alone; all 19 include the time.
    return std::string(b, midnight ? 10 : 19);
}

std::string DateText(double dt) {
    return DateText(VfkDecodeDateTime(dt));
}


// A whole integer; an empty text is none.
bool ParseInt64(std::string_view s, int64_t& v) {
    // VfkValInt64 reports success as 0. Callers that ignore the result must give v a starting
    // value themselves.
    return !s.empty() && VfkValInt64(s, v) == 0;
}

// The column type of a descriptor; "" for a column that is left out.
std::string ColumnType(const TVfkPolDsc& d) {
    switch (d.TypI) {
    case 'C':
        // SQLite does not enforce the declared length, so a longer text is stored whole.
        return Format("CHAR(%d)", {static_cast<int32_t>(d.len)});
    case 'D':
        return "DATETIME";
    case 'F':
        return "FLOAT";
    case 'X':
        return "BIGINT";
    case 'L':
        return "INTEGER";
    case 'W':
        return "SMALLINT";
    case 'M':
        return "LONGTEXT";
    default:
        return {};
    }
}

// The columns a unique index keys (VytvorIndexyVfk).
bool UniqueColumn(std::string_view col) {
    // CreateTable, ImportBlok and VytvorIndexyVfk all rely on this one list; a column added here
    // gets a unique index and also appears in the message about a repeated row.
    return SameNoCase(col, "ID") || SameNoCase(col, "KOD") || SameNoCase(col, "TEL");
}

} // namespace

// The table of the current block: its insert and where each value goes.
struct TFVfkImport::TBlok {
    // The vectors marked "per descriptor" run parallel to VFK->PolD and are indexed by the value's
    // position in the row, not by its parameter number.
    std::string name;
    std::vector<std::string> column; // per descriptor, its column in the table
    std::vector<int32_t> param; // per descriptor, its parameter (from 1), 0 when left out
    std::vector<std::string> texts; // per descriptor, the row's text as bound (without a copy)
    std::vector<int32_t> keys;      // the descriptors of the uniquely indexed columns
    std::vector<std::string> keyText; // per descriptor, the row's value of a key column
    TDbStatement insert;
    // Uses the same parameter numbers as the insert, so one number binds a value in both
    // statements. Stays unprepared for the other tables.
    TDbStatement update; // KATUZE: a code met before edits its row
    bool katuze = false, par = false;
    // Positions of the area code: iKod is set only in the KATUZE block, iKatuzeKod only in other
    // blocks; -1 means the block has no such column.
    int32_t iKod = -1, iKatuzeKod = -1;
    std::vector<bool> nullZero; // PAR's codes whose "0" means nothing
};

// Constructor and destructor are defined here because the header only declares TBlok, TVFKObj and
// TDbConnection, and a unique_ptr needs the complete type to delete its object.
TFVfkImport::TFVfkImport() = default;
TFVfkImport::~TFVfkImport() = default;

void TFVfkImport::Progress(const std::string& blok, int32_t rows) {
    Panel1 = Format("%-6s %d", {blok, rows});
    if (ProgBar)
        ProgBar(Panel1);
    if (OnPump)
        OnPump();
}

void TFVfkImport::AddErr(const std::string& line) {
    // The heading goes in before the first error only; errors are counted even when the caller
    // gave no list.
    if (ErrCount == 0 && Err)
        Err->push_back("Nalezené chyby/varování");
    ++ErrCount;
    if (Err)
        Err->push_back(line);
}

void TFVfkImport::BlockLine(const std::string& blok, int32_t rows) {
    const std::string line = Format("%-6s %d", {blok, rows});
    if (Stav)
        Stav->push_back(line);
    ListBox1.push_back(line);
}

// Builds the CREATE TABLE text, the column list and the parameter marks in one pass over the
// descriptors, then creates or widens the table and prepares the statements in b. Returns false
// after logging the statement that failed, and ImportBlok then skips the block.
bool TFVfkImport::CreateTable(TBlok& b) {
    TVFKObj& v = *VFK;
    // These positions belong to the current block; without the reset a block lacking such a column
    // would apply the row rules at the position left by the block before it.
    iStav_Dat = iPriznak_Kontextu = iDATUM_VZNIKU = iPODDELENI_CISLA_PAR = -1;
    b.name = std::string(v.Blk.Kod.Get());
    b.katuze = b.name == "KATUZE";
    b.par = b.name == "PAR";
    b.param.assign(static_cast<size_t>(v.Blk.Cols), 0);
    b.nullZero.assign(static_cast<size_t>(v.Blk.Cols), false);
    b.texts.assign(static_cast<size_t>(v.Blk.Cols), std::string());
    b.column.assign(static_cast<size_t>(v.Blk.Cols), std::string());
    b.keyText.assign(static_cast<size_t>(v.Blk.Cols), std::string());
    b.keys.clear();
    bool valid = ValidName(b.name);
    std::string create = "CREATE TABLE " + QuoteDbName(b.name) + " ( ";
    std::string cols, marks;
    int32_t n = 0;
    for (int32_t i = 0; i < v.Blk.Cols; ++i) {
        TVfkPolDsc& d = v.PolD[static_cast<size_t>(i)];
        std::string name(d.jmeno.Get());
        // Changes the reader's descriptor in place, so ColumnType gives BIGINT here and ImportBlok
        // later takes its integer branch.
        if (SameNoCase(name, "RIZENI_ID_VZNIKU"))
            d.TypI = 'X', d.DTyp = vfkInt64, d.DelI = 28;
        if (name == "STAV_DAT")
            iStav_Dat = i;
        else if (name == "DATUM_VZNIKU")
            iDATUM_VZNIKU = i;
        else if (name == "PRIZNAK_KONTEXTU")
            iPriznak_Kontextu = i;
        else if (name == "PODDELENI_CISLA_PAR")
            iPODDELENI_CISLA_PAR = i;
        if (b.katuze && name == "KOD")
            b.iKod = i;
        if (!b.katuze && name == "KATUZE_KOD")
            b.iKatuzeKod = i;
        b.nullZero[static_cast<size_t>(i)] =
            b.par && (name == "ZDPAZE_KOD" || name == "KATUZE_KOD_PUV" || name == "DRUPOZ_KOD" || name == "DIL_PARCELY");
        // Renamed only after the special names were recognised. From here on the new name is the
        // one used for the table, the inserts and the comparison with existing columns.
        if (name == "TEXT")
            name = "TEXT_";
        else if (name == "CAST")
            name = "CAST_";
        // A column without a type keeps parameter 0 but still occupies its position, as values are
        // matched to descriptors by position.
        const std::string type = ColumnType(d);
        if (type.empty())
            continue;
        valid = valid && ValidName(name);
        create += QuoteDbName(name) + " " + type + ",";
        cols += (n ? "," : "") + QuoteDbName(name);
        marks += n ? ",?" : "?";
        // Parameters count only the columns kept: descriptors of type C, an unknown type and X get
        // 1, 0 and 2.
        b.param[static_cast<size_t>(i)] = ++n;
        if (UniqueColumn(name))
            b.keys.push_back(i);
        b.column[static_cast<size_t>(i)] = std::move(name);
    }
    // The next line overwrites the last character with ')'. Normally that is the comma after the
    // last column; with no columns this comma is added so that there is one to overwrite.
    if (n == 0)
        create += ",";
    create.back() = ')';
    create += ";";
    std::string error;
    if (!valid || n == 0) {
        // A refused name may hold any CP1250 bytes, hence the conversion. The messages below use
        // b.name as it is, since ValidName has let only ASCII through.
        AddErr("BLOK=" + Utf8(b.name) + " CMD=" + Utf8(create));
        return false;
    }
    const std::string table = QuoteDbName(b.name);
    if (!FDb->TableExists(b.name)) {
        if (!FDb->TryExec(create, &error)) {
            AddErr("BLOK=" + b.name + " CMD=" + create);
            return false;
        }
    } else {
        // A table made earlier (by another export, or as the generated KATUZE) gets the columns it lacks:
        // values go to their columns by name.
        const std::vector<std::string> have = FDb->Columns(b.name);
        for (int32_t i = 0; i < v.Blk.Cols; ++i) {
            const std::string& col = b.column[static_cast<size_t>(i)];
            // Names are compared without regard to case because SQLite would refuse to add "kod"
            // beside "KOD".
            if (b.param[static_cast<size_t>(i)] > 0 &&
                std::none_of(have.begin(), have.end(),
                             [&col](const std::string& h) { return SameNoCase(h, col); })) {
                const std::string alter = "ALTER TABLE " + table + " ADD COLUMN " + QuoteDbName(col) + " " +
                                          ColumnType(v.PolD[static_cast<size_t>(i)]) + ";";
                if (!FDb->TryExec(alter, &error)) {
                    AddErr("BLOK=" + b.name + " CMD=" + alter + " - " + error);
                    return false;
                }
            }
        }
    }
    // The columns are named, so the order of columns in a table made earlier does not matter.
    b.insert = FDb->Prepare("INSERT INTO " + table + " (" + cols + ") VALUES (" + marks + ")");
    // For KOD, OBCE_KOD and NAZEV with parameters 1, 2 and 3 this gives SET
    // "OBCE_KOD"=?2,"NAZEV"=?3 WHERE "KOD"=?1. A block with no column besides KOD has nothing to
    // set and gets no update.
    if (b.katuze && b.iKod >= 0) {
        std::string set;
        for (int32_t i = 0; i < v.Blk.Cols; ++i)
            if (const int32_t p = b.param[static_cast<size_t>(i)]; p > 0 && i != b.iKod)
                set += std::string(set.empty() ? "" : ",") + QuoteDbName(b.column[static_cast<size_t>(i)]) +
                       "=?" + std::to_string(p);
        if (!set.empty())
            b.update = FDb->Prepare("UPDATE " + table + " SET " + set + " WHERE \"KOD\"=?" +
                                    std::to_string(b.param[static_cast<size_t>(b.iKod)]));
    }
    return true;
}

// Stores the rows of the current block. Each value passes the row rules in file order, is bound to
// the insert (and to the update, if there is one), and the finished row is written by whichever
// statement applies.
void TFVfkImport::ImportBlok() {
    TVFKObj& v = *VFK;
    TBlok b;
    const bool ok = CreateTable(b);
    if (!ok) {
        // The rows must still be read, or the reader would not get past this block.
        SkipBlok();
        return;
    }
    Progress(b.name, 0);
    // A new database commits block by block; a supplementary import is one transaction of Makej.
    std::optional<platform::TDbTransaction> transaction;
    if (TypImport != VfkDoplnkova)
        transaction.emplace(*FDb);
    int32_t rows = 0;
    while (v.GetBlokLine()) {
        // SQLite keeps bindings from one step to the next. Cleared parameters are NULL, so an
        // empty value in this row does not inherit the one of the row before.
        b.insert.ClearBindings();
        if (b.update.Prepared())
            b.update.ClearBindings();
        for (int32_t k : b.keys)
            b.keyText[static_cast<size_t>(k)].clear();
        // The row's STAV_DAT, with -999 until one is read. The rules below see only values to the
        // left, so they depend on STAV_DAT standing before the columns that use it.
        int32_t stav = -999;
        bool metBefore = false;
        // Binds to both statements and does nothing for a column left out. Calling it again for
        // the same column replaces the earlier value, which lets a later value of the row correct
        // STAV_DAT.
        const auto bindInt = [&](int32_t i, int64_t x) {
            if (const int32_t p = b.param[static_cast<size_t>(i)]; p > 0) {
                b.insert.BindInt64(p, x);
                if (b.update.Prepared())
                    b.update.BindInt64(p, x);
            }
        };
        while (v.NextBinPol()) {
            const int32_t i = v.IPol;
            // The per-descriptor vectors have Blk.Cols elements, so a surplus value must be
            // dropped before any of them is indexed.
            if (i >= v.Blk.Cols) {
                AddErr(Format("%d/%d ", {v.InpStart, i}) + "nadbytečná položka=" + Utf8(v.WPol));
                continue;
            }
            const TVfkPolDsc& d = v.PolD[static_cast<size_t>(i)];
            std::string value = v.WPol;
            int64_t code = 0;
            // A code counts as met before if an earlier KATUZE row or a KATUZE_KOD of another
            // block held it. The latter may have no row yet, which is why the update below can
            // fall back to the insert.
            if (i == b.iKod && ParseInt64(value, code))
                metBefore = !PridejKatuze(code);
            else if (i == b.iKatuzeKod && ParseInt64(value, code))
                PridejKatuze(code);
            // An emptied value is not bound further down, so the column becomes NULL instead of 0.
            if ((b.nullZero[static_cast<size_t>(i)] || i == iPODDELENI_CISLA_PAR) && value == "0")
                value.clear();
            if (i == iStav_Dat && ParseInt64(value, code))
                stav = static_cast<int32_t>(code);
            // Context 3 becomes 2 in a control import when the state is 1 or not yet known, in the
            // other modes when it is 0. A control import also sets state 1 back to 0, so a row
            // with state 1 and context 3 is stored as 0 and 2.
            if (i == iPriznak_Kontextu && value == "3") {
                const bool control = TypImport == VfkKontrolni;
                if ((control && (stav == -999 || stav == 1)) || (!control && stav == 0))
                    value = "2";
                if (control && stav == 1 && iStav_Dat >= 0) {
                    stav = 0;
                    bindInt(iStav_Dat, 0);
                }
            }
            const int32_t p = b.param[static_cast<size_t>(i)];
            // Keeps the text as it stands in the file, before any rule changed it, for the message
            // of OpakovanaVeta.
            if (p > 0 && !b.keys.empty() && UniqueColumn(b.column[static_cast<size_t>(i)]))
                b.keyText[static_cast<size_t>(i)] = v.WPol;
            const auto valueError = [&] {
                AddErr(Format("%d/%d ", {v.InpStart, i}) +
                       Format("%s/%s=", {std::string(d.jmeno.Get()), std::string(1, d.TypI)}) + Utf8(v.WPol));
            };
            if (d.TypI == 'D' && !value.empty()) {
                // A date that cannot be read is logged and left NULL; the rest of the row is still
                // stored.
                if (v.datErr) {
                    valueError();
                    continue;
                }
                TVfkDateParts dp = VfkDecodeDateTime(v.BPol.tD);
                // A year written with two digits is moved to the 2000s: 24 becomes 2024 and 99
                // becomes 2099. The line counts in ErrCount although it is only a warning.
                if (dp.Year < 100) {
                    AddErr(Format("řádek %d - oprava roku %d na %d - varování", {v.InpStart, dp.Year, dp.Year + 2000}));
                    dp.Year += 2000;
                }
                value = DateText(dp);
            }
            // A row with state 0 but no date of origin gets state 1. If the context follows in the
            // same row, its rule sees the new state: in a control import 0 turns to 1 here, and
            // context 3 then turns it back to 0.
            if (i == iDATUM_VZNIKU && value.empty() && stav == 0 && iStav_Dat >= 0) {
                stav = 1;
                bindInt(iStav_Dat, 1);
            }
            if (p == 0 || value.empty())
                continue;
            // BPol still holds the number read from the file, here 3, so the changed text has to
            // be parsed again. Dates are excepted because their text was rewritten above in any
            // case.
            if (value != v.WPol && d.TypI != 'D') {
                // A rule gave the value its own text ("2" for a context).
                int64_t x = 0;
                ParseInt64(value, x);
                bindInt(i, x);
                continue;
            }
            switch (d.TypI) {
            case 'X':
            case 'L':
            case 'W':
                if (v.PErr != 0) {
                    valueError();
                    continue;
                }
                // TypD tells which member of BPol the reader filled; the column type does not, so
                // the member is chosen by TypD.
                bindInt(i, v.TypD == vfkInt64 ? v.BPol.tX : v.TypD == vfkInt32 ? v.BPol.tL : v.BPol.tW);
                break;
            case 'F':
                if (v.PErr != 0) {
                    valueError();
                    continue;
                }
                b.insert.BindDouble(p, v.BPol.tF);
                if (b.update.Prepared())
                    b.update.BindDouble(p, v.BPol.tF);
                break;
            default: {
                std::string& text = b.texts[static_cast<size_t>(i)];
                // BindTextRef does not copy, so the text must outlive this pass of the loop, at
                // whose end value is destroyed. The strings in b.texts last until the row is
                // stepped, one per descriptor so that no column overwrites another.
                if (d.TypI == 'D')
                    text.swap(value);
                else
                    AssignUtf8(text, value);
                b.insert.BindTextRef(p, text);
                if (b.update.Prepared())
                    b.update.BindTextRef(p, text);
                break;
            }
            }
        }
        bool done = false;
        // The update applies only to KATUZE. If it changes no row, the code was known merely from
        // another block's KATUZE_KOD, and the row is inserted after all.
        if (metBefore && b.update.Prepared()) {
            b.update.Step();
            b.update.Reset();
            done = FDb->Changes() > 0;
        }
        if (!done) {
            try {
                b.insert.Step();
                b.insert.Reset();
            } catch (const platform::EDbError& e) {
                // A busy database is passed on unchanged, without an error line of its own here.
                if (e.Kind() == platform::EDbError::TKind::Busy)
                    throw;
                if (e.Kind() == platform::EDbError::TKind::Unique) {
                    // A row that the database holds already (a code list of a second export): it stays
                    // as it is, and the import goes on.
                    OpakovanaVeta(b, e.Message());
                } else {
                    // Any other failure ends the whole import: the exception leaves ImportBlok
                    // before the block's commit.
                    AddErr(Format("%d/%d ", {v.InpStart, v.IPol}) + e.Message());
                    AddErr("chyba pri pridani vety");
                    throw platform::Exception("chyba pri pridani vety");
                }
            }
        }
        if (++rows % 100 == 0)
            Progress(b.name, rows);
    }
    // Not reached when a row throws, so the block's rows are not committed.
    if (transaction)
        transaction->Commit();
    Progress(b.name, rows);
    BlockLine(b.name, rows);
}

bool TFVfkImport::PridejKatuze(int64_t kod) {
    // The set answers whether a code is new; the vector keeps the order in which codes were met,
    // which DoplnKatuze uses for generated names.
    if (!FKatuzeKody.insert(kod).second)
        return false;
    KATUZE_KODL.push_back(kod);
    return true;
}

void TFVfkImport::OpakovanaVeta(const TBlok& b, const std::string& engineText) {
    // The engine names the columns: "UNIQUE constraint failed: T.A, T.B".
    std::string key;
    int32_t first = -1;
    // Picks out the key columns that the engine names. "UNIQUE constraint failed: PAR.ID" with the
    // value 5 in the file gives "ID=5".
    for (int32_t k : b.keys) {
        const std::string& col = b.column[static_cast<size_t>(k)];
        if (engineText.find(b.name + "." + col) == std::string::npos)
            continue;
        key += (key.empty() ? "" : " ") + col + "=" + Utf8(b.keyText[static_cast<size_t>(k)]);
        if (first < 0)
            first = k;
    }
    // When none of the key columns is named, the engine's own text stands in for the key.
    if (key.empty())
        key = engineText;
    // The position is that of the first key column found, or 0 when there was none.
    AddErr(Format("%d/%d ", {VFK->InpStart, std::max(first, 0)}) + "BLOK=" + b.name + " " + key +
           " - opakovaná věta vynechána");
}

// Reads a block to its end without storing anything, yet reports its row count just as for an
// imported block.
void TFVfkImport::SkipBlok() {
    TVFKObj& v = *VFK;
    const std::string name(v.Blk.Kod.Get());
    Progress(name, 0);
    int32_t rows = 0;
    while (v.GetBlokLine()) {
        // The call itself moves on to the next value, so the loop needs no body.
        while (v.NextBinPol()) {
        }
        if (++rows % 100 == 0)
            Progress(name, rows);
    }
    Progress(name, rows);
    BlockLine(name, rows);
}

// Gives each area code met in the file a row in KATUZE, so that codes used by other tables can be
// looked up there. Rows already present are left alone.
void TFVfkImport::DoplnKatuze() {
    if (!FDb->TableExists("KATUZE"))
        FDb->Exec("CREATE TABLE \"KATUZE\" ( \"KOD\" INTEGER,\"OBCE_KOD\" INTEGER,\"NAZEV\" CHAR(48),"
                  "\"PLATNOST_OD\" DATETIME,\"PLATNOST_DO\" DATETIME,\"CISELNA_RADA\" INTEGER);");
    // The table may come from an export's own block and need not have all the columns of the one
    // created above.
    const std::vector<std::string> cols = FDb->Columns("KATUZE");
    const auto has = [&cols](const char* c) { return std::find(cols.begin(), cols.end(), c) != cols.end(); };
    std::unordered_set<int64_t> stored;
    {
        // Only real integers are read: a NULL would come back as 0 and make the code 0 look
        // stored.
        TDbStatement s = FDb->Prepare("SELECT \"KOD\" FROM \"KATUZE\" WHERE typeof(\"KOD\")='integer'");
        while (s.Step())
            stored.insert(s.ColumnInt64(0));
    }
    std::string names = "\"KOD\"", marks = "?1";
    if (has("OBCE_KOD"))
        names += ",\"OBCE_KOD\"", marks += ",?2";
    if (has("NAZEV"))
        names += ",\"NAZEV\"", marks += ",?3";
    if (has("CISELNA_RADA"))
        names += ",\"CISELNA_RADA\"", marks += ",?4";
    TDbStatement insert = FDb->Prepare("INSERT INTO \"KATUZE\" (" + names + ") VALUES (" + marks + ")");
    for (size_t i = 0; i < KATUZE_KODL.size(); ++i) {
        const int64_t kod = KATUZE_KODL[i];
        if (!stored.insert(kod).second)
            continue;
        // The range is tested before the cast; otherwise a code beyond 32 bits would be cut down
        // and might find the wrong area.
        TPrehledKURadek info;
        const bool known =
            kod >= INT32_MIN && kod <= INT32_MAX && PrehledKU().NajdiKATUZE(static_cast<int32_t>(kod), info);
        if (!known) {
            // The number is the code's position in KATUZE_KODL, not a count of unknown areas: if
            // only the third code is unknown, it is called Generovano_2.
            info.NAZEV = Format("Generovano_%d", {static_cast<int32_t>(i)});
            info.CIS_RADA = 1;
            info.OBEC_KOD = 0;
        }
        insert.Reset();
        insert.BindInt64(1, kod);
        insert.BindInt64(2, info.OBEC_KOD);
        insert.BindText(3, info.NAZEV);
        insert.BindInt64(4, info.CIS_RADA);
        insert.Step();
    }
}

// Keeps the row with the lowest _rowid_ for each combination of the three columns. GROUP BY treats
// NULLs as equal, so rows that agree in their NULLs count as duplicates too. Rows with the same ID
// but another state or context remain.
void TFVfkImport::SmazDuplicityHP() {
    if (FDb->ReadOnly() || !FDb->TableExists("HP"))
        return;
    const std::vector<std::string> cols = FDb->Columns("HP");
    // Checked beforehand because SQLite can take a double-quoted name that is no column for a
    // string constant, and grouping by a constant would merge rows that differ.
    for (const char* c : {"ID", "STAV_DAT", "PRIZNAK_KONTEXTU"})
        if (std::find(cols.begin(), cols.end(), c) == cols.end())
            return;
    // By _rowid_: a column of the block may be named ROWID (column names start with a letter).
    FDb->Exec("DELETE FROM \"HP\" WHERE _rowid_ NOT IN (SELECT MIN(_rowid_) FROM \"HP\" "
              "GROUP BY \"ID\",\"STAV_DAT\",\"PRIZNAK_KONTEXTU\")");
}

void TFVfkImport::ZapisHlavicku() {
    if (FDb->TableExists("HLAVICKA"))
        return; // a supplementary import keeps the header of the first
    FDb->Exec("CREATE TABLE \"HLAVICKA\" ( \"VERZE\" CHAR(7),\"VYTVORENO\" CHAR(20),\"PUVOD\" CHAR(50),"
              "\"SKUPINA\" LONGTEXT,\"JMENO\" CHAR(79),\"PLATNOST\" CHAR(40),\"ZMENY\" SMALLINT,"
              "\"NAVRHY\" SMALLINT,\"POLYG\" SMALLINT,\"POLYGDATA\" LONGTEXT);");
    const TVfkHdrRec1& h = VFK->Hdr;
    std::string puvod(h.PUVOD.Get());
    if (!h.Puvod1.Get().empty())
        puvod += " - " + std::string(h.Puvod1.Get());
    std::string skupina;
    for (int32_t i = 0; i < VfkSkupinCount; ++i)
        if (h.SKUPINY[i].Id >= 0)
            skupina += (skupina.empty() ? "" : ";") + std::string(VfkSkupinaName(i));
    // Points are written as "Y X" with two decimals and joined by semicolons, for example "1.50
    // 2.00;3.00 4.00".
    std::string polyg;
    for (const TVfkPoint& p : VFK->POLYGDATA)
        polyg += (polyg.empty() ? "" : ";") + platform::FloatToFixed(p.Y, 2) + " " + platform::FloatToFixed(p.X, 2);
    // No columns are named, so the ten values must follow the order of the CREATE TABLE above.
    TDbStatement s = FDb->Prepare("INSERT INTO \"HLAVICKA\" VALUES (?1,?2,?3,?4,?5,?6,?7,?8,?9,?10)");
    s.BindText(1, Utf8(h.Verze.Get()));
    s.BindText(2, DateText(h.VYTVORENO));
    s.BindText(3, Utf8(puvod));
    s.BindText(4, skupina);
    s.BindText(5, Utf8(h.JMENO.Get()));
    s.BindText(6, DateText(h.PLATNOSTZ) + " ; " + DateText(h.PLATNOSTK));
    s.BindInt64(7, h.ZMENY);
    s.BindInt64(8, h.NAVRHY);
    s.BindInt64(9, h.POLYG);
    s.BindText(10, polyg);
    s.Step();
}

void TFVfkImport::Makej(const std::string& dbName) {
    if (TypImport == VfkDoplnkova) {
        JmMdb = dbName;
        FDb = std::make_unique<TDbConnection>(JmMdb, TDbConnection::TOpen::ReadWrite);
        try {
            // Immediate takes the write lock at once, so a database that another connection is
            // writing to is refused before the file is read, not halfway through.
            platform::TDbTransaction transaction(*FDb, platform::TDbTransaction::TLock::Immediate);
            Importuj();
            transaction.Commit();
        } catch (...) {
            // The transaction object has already been destroyed when the handler runs, so it ends
            // while its connection is still open.
            FDb.reset();
            throw;
        }
        FDb.reset();
    } else {
        // A new database takes the name only when complete.
        JmMdb = platform::ChangeFileExt(FileName, ".sqlite");
        platform::WriteDbFileAtomic(
            JmMdb,
            [this](const std::string& uniqueName) {
                FDb = std::make_unique<TDbConnection>(uniqueName, TDbConnection::TOpen::ReadWrite);
                try {
                    // Nobody else sees the file before it is complete: no journal, no locks per
                    // transaction. The page cache stays small: each block's pages are written at its
                    // commit, and the index builds read them back from the system's file cache, which
                    // costs less than growing a cache of the whole database page by page. The sorts of
                    // large indexes spill to temporary files, which keeps memory flat.
                    FDb->Exec(
                        "PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF; PRAGMA locking_mode=EXCLUSIVE;"
                        "PRAGMA cache_size=-2048;");
                    Importuj();
                } catch (...) {
                    FDb.reset();
                    throw;
                }
                // The connection has to be closed before the callback returns, because the
                // finished file is then put in its place under the final name.
                FDb.reset();
            },
            platform::TFileRights::Private);
    }
    Panel1 = "Konec importu";
    if (ProgBar)
        ProgBar(Panel1);
}

// Runs the whole sequence on the connection that Makej opened, in either mode. ErrCount is not
// reset here; CtiVfk does that.
void TFVfkImport::Importuj() {
    ListBox1.clear();
    KATUZE_KODL.clear();
    FKatuzeKody.clear();

    VFK = std::make_unique<TVFKObj>();
    VFK->TypImportu = ImportuTyp;
    // The reader's messages arrive in CP1250, while the error list is UTF-8.
    VFK->OnDiag = [this](const std::string& line) { AddErr(Utf8(line)); };
    VFK->InitOpenOld(FileName);

    const auto importOrSkip = [this] {
        if (VFK->IsDbBlok())
            ImportBlok();
        else
            SkipBlok();
    };
    // Result -2 may open a block, which is imported or skipped; 8 only creates the table for the
    // current descriptors, without rows; any other result ends the loop, and the blocks that
    // remain are fetched by StartBlok alone.
    for (;;) {
        const int32_t r = VFK->OpenOld();
        if (r == -2) {
            if (VFK->StartBlok())
                importOrSkip();
        } else if (r == 8) {
            // Only the table is wanted here; the prepared statements are dropped with b.
            TBlok b;
            CreateTable(b);
        } else {
            break;
        }
    }
    while (VFK->StartBlok())
        importOrSkip();

    // CtiVfk takes this mark for success. If a later step throws, the exception bypasses that test
    // and the import still counts as failed.
    FileName = "=!";
    // Both calls must precede the indexes: the added areas then fall under the unique index on
    // KOD, and exact duplicates in HP would make the unique index on ID fail.
    DoplnKatuze();
    SmazDuplicityHP();
    // An index that the data refuses is undone and the import goes on: a new database needs a journal
    // for that (without one, pages of the index that the cache spilled would stay in the file).
    if (TypImport != VfkDoplnkova)
        FDb->Exec("PRAGMA journal_mode=MEMORY;");
    VytvorIndexyVfk(*FDb, Err);
    ZapisHlavicku();
}

void VytvorIndexyVfk(TDbConnection& db, std::vector<std::string>* log) {
    std::unique_ptr<TDbConnection> second;
    TDbConnection* w = &db;
    if (db.ReadOnly()) {
        second = std::make_unique<TDbConnection>(db.FileName(), TDbConnection::TOpen::ReadWrite);
        w = second.get();
    }
    const auto note = [log](const std::string& line) {
        if (log)
            log->push_back(line);
    };
    for (const std::string& table : w->Tables()) {
        const std::string t = QuoteDbName(table);
        if (SameNoCase(table, "PAR")) {
            // A combined index over the parts of the parcel number, in addition to the
            // single-column ones below.
            const std::string s = "CREATE INDEX \"PAR_CIS\" ON " + t +
                                  " (\"KATUZE_KOD\",\"ZDPAZE_KOD\",\"DRUH_CISLOVANI_PAR\",\"KMENOVE_CISLO_PAR\","
                                  "\"PODDELENI_CISLA_PAR\",\"DIL_PARCELY\");";
            if (!w->TryExec(s))
                note(s);
        }
        for (const std::string& col : w->Columns(table)) {
            const std::string index = QuoteDbName(table + "_" + col) + " ON " + t + " (" + QuoteDbName(col) + ");";
            const bool unique = UniqueColumn(col);
            const bool plain = SameNoCase(col, "CISLO_TEL") || SameNoCase(col, "PAR_ID") || SameNoCase(col, "BUD_ID") ||
                               SameNoCase(col, "JED_ID") || SameNoCase(col, "JPV_ID") || SameNoCase(col, "LISTIN_ID");
            if (unique) {
                const std::string s = "CREATE UNIQUE INDEX " + index;
                // If the data holds duplicates, the unique index is refused with a warning and an
                // ordinary index of the same name is made below, so searches stay fast.
                if (w->TryExec(s))
                    continue;
                note(s + " - varování");
            }
            if (unique || plain) {
                const std::string s = "CREATE INDEX " + index;
                if (!w->TryExec(s))
                    note(s);
            }
        }
    }
}

} // namespace tarvo

namespace tarvo {

namespace {

constexpr std::string_view ImportKeys =
    "&HVERZE,&HVYTVORENO,&HPUVOD,&HSKUPINA,&HZMENY,&HOSOBDATA,&HKATUZE,&DKATUZE,&HOPSUB,&HPAR,";


// A file that cannot be opened gives an empty list, which callers treat like a file without the
// line they look for.
std::vector<std::string> ReadLines(const std::string& name) {
    std::vector<std::string> lines;
    std::ifstream in(name, std::ios::binary);
    for (std::string l; std::getline(in, l);) {
        // The stream is binary, so the carriage return of a Windows line end is still there and
        // would stick to the last value.
        if (!l.empty() && l.back() == '\r')
            l.pop_back();
        lines.push_back(l);
    }
    return lines;
}

// The outcome of the conversion window: false when the import must not go on.
bool PrevodPovolilImport(const std::string& vfkName) {
    IVfkUi& ui = *VfkPorts().Ui;
    if (const int32_t rc = ui.OdpseudonymizujVFK(vfkName); rc != 0) {
        ui.MessageBox("Upozornění", Format("Nepodařilo se spustit převod pseudonymizovaného VFK, err=%d", {rc}));
        return false;
    }
    // Stays -1 when the .PRN file is missing or has no ErrCode line, so the absence of a result
    // counts as failure.
    int64_t code = -1;
    for (const std::string& l : ReadLines(platform::ChangeFileExt(vfkName, ".PRN"))) {
        const size_t eq = l.find('=');
        if (eq != std::string::npos && SameNoCase(TrimA(l.substr(0, eq)), "ErrCode"))
            ParseInt64(TrimA(l.substr(eq + 1)), code);
    }
    if (code == 0)
        return true;
    if (code == -51) {
        ui.MessageBox("Upozornění", "Při pokusu o pseudonymizaci VFK nastal problém s autorizací přístupu k WSDP");
        return false;
    }
    std::string detail;
    // Only the first line that mentions a problem is added to the message.
    for (const std::string& l : ReadLines(platform::ChangeFileExt(vfkName, ".PRT")))
        if (l.find("Exception") != std::string::npos || l.find("Problem") != std::string::npos) {
            detail = "\n" + Utf8(l);
            break;
        }
    ui.MessageBox("Upozornění", Format("Při pokusu o pseudonymizaci VFK nastal problém, err=%d%s", {code, detail}));
    return false;
}

} // namespace

bool CtiVfk(const std::string& vfkName, const std::string& dbName,
            const std::function<void(const std::string&)>& progBar, int32_t importuTyp, int32_t typImport,
            std::vector<std::string>* err, std::vector<std::string>* stav) {
    IVfkUi& ui = *VfkPorts().Ui;
    try {
        // Must run before the header is read and the import starts, as it may rewrite the file.
        if (VfkPorts().TestovaciData())
            ZamichejTestovaciData(vfkName);
        const auto keys = VfkHeadKeys(vfkName, ImportKeys);
        const auto value = [&keys](const char* k) {
            const auto it = keys.find(k);
            // A missing key gives a text that equals none of the values tested below, so it is not
            // mistaken for "0".
            return it == keys.end() ? std::string("\x01") : it->second;
        };
        // The question is asked only when all three header values match; a file lacking one of the
        // keys goes straight to the import.
        if (value("&HZMENY") == "0" && value("&HSKUPINA").find("VLST") != std::string::npos &&
            value("&HOSOBDATA") == "0") {
            const int32_t choice = ui.ZobrazVolbu(
                "Vstupní vfk soubor obsahuje psedonymizovaná data. Zvolte proto další postup",
                {"Převést VFK", "VFK nepřevádět", "Zastavit import"},
                {"VFK soubor se před importem převede nahrazením psedonymizovaných dat funcí WSDP CtiOs",
                 "Provede se rovnou import psedonymizovaných dat", "Neprovede se import VFK"},
                0, true);
            // 0 converts first, 1 imports the data as they are; any other answer stops before the
            // lists are touched.
            if (choice != 0 && choice != 1)
                return false;
            if (choice == 0 && !PrevodPovolilImport(vfkName))
                return false;
        }
        TFVfkImport imp;
        imp.TypImport = typImport;
        imp.ImportuTyp = importuTyp;
        imp.Stav = stav;
        imp.Err = err;
        imp.ProgBar = progBar;
        imp.FileName = vfkName;
        const std::string name = Utf8(vfkName);
        // The lists are emptied first, so they describe this import alone.
        if (stav) {
            stav->clear();
            *stav = {"Import NVF: " + name, VfkNowText(), "Tabulka  Řadků"};
        }
        if (err) {
            err->clear();
            *err = {"Import NVF: " + name, VfkNowText()};
        }
        imp.ErrCount = 0;
        imp.Makej(dbName);
        return imp.FileName == "=!";
    } catch (const std::exception& e) {
        // The message box names no cause; the error list does.
        if (err)
            err->push_back(e.what());
        ui.MessageBox("Upozornění", "Exception: ");
        return false;
    }
}

} // namespace tarvo
