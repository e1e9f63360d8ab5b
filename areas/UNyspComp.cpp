/*
 * Pairs a drawing's parcels with those of the cadastral database and turns the result into tables,
 * list lines and text protocols. Records of both sides must first be sorted by the shared key,
 * because the grouping walks them in step and takes equal neighbours as one parcel. The merged
 * sequence built from that walk keeps a fixed order, the drawing's records before the database's
 * in each group, and the result table and the protocols rely on it to find the pairs again. The
 * symbol test uses the same grouping but keeps its own pairs instead of the merged sequence. The
 * functions share no mutable state; what one hands to the next goes through vectors and records.
 */
#include "areas/UNyspComp.h"

#include "cadastre/register/LyxDm.h" // NemVyuzDbf
#include "foundation/DMath.h"           // RoundInt
#include "foundation/DMemRec_ParCis.h"  // THlParCisSorted
#include "platform/DataSet.h"
#include "foundation/DSysUtil_Parcels.h" // ParcTypeToZdpSk
#include "platform/Db.h"                 // QuoteDbName
#include "platform/DbfSql.h"             // TDbfFolderDb
#include "platform/Files.h"
#include "platform/Format.h"
#include "platform/Path.h"
#include "platform/Utf8.h"
#include "pointlists/DGseRoot.h" // MezniOdchylkaVymery

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <map>
#include <tuple>

namespace tarvo {

using platform::Format;

namespace {

// Copies of the key's fields (the record is packed), compared up to the first that differs.
auto NyspaKey(const TNyspaRec_& r) {
    return std::tuple(int32_t(r.Katuze_Kod), r.zdp, r.sk12, int32_t(r.ParCis), uint16_t(r.ParPod),
                      int32_t(r.Katuze_Kod_PUV));
}

// The key as one number that orders as the key does: each field made unsigned (a signed one biased) in its
// place, the first the highest, so that a sort compares it at once.
unsigned __int128 PackedKey(const TNyspaRec_& r) {
    using U = unsigned __int128;
    // Flipping the sign bit maps the signed range onto the unsigned one in order: -1 becomes
    // 0x7FFFFFFF, 0 becomes 0x80000000 and 1 becomes 0x80000001. Without it a negative value would
    // sort after the positive ones.
    const auto biased = [](int32_t v) { return U(uint32_t(v) ^ 0x80000000u); };
    const auto [ku, zdp, sk12, cislo, pod, kuPuv] = NyspaKey(r);
    // The widths 32 + 8 + 8 + 32 + 16 + 32 fill the 128 bits exactly, so the fields cannot overlap
    // and there is no room for another one.
    return biased(ku) << 96 | U(zdp) << 88 | U(sk12) << 80 | biased(cislo) << 48 | U(pod) << 32 | biased(kuPuv);
}

// Sorts by the key (and the part when byPart), records equal in it by their ranks: the rows given (a row
// read with two deeds keeps their order), else their reading order. One sort of small entries and one move of each record, where a stable sort would
// move the large records at each step and hold a buffer of them.
void SortByKey(std::vector<TNyspaRec_>& records, bool byPart, const std::vector<int64_t>* rows) {
    struct TEntry {
        unsigned __int128 Key;
        int64_t Rank;
        uint32_t Index;
        uint8_t Part;
    };
    // Sorts light entries that point back to their records by index. When rows is given it must
    // hold a value for each record, since it is read at the same positions without a check of its
    // length.
    std::vector<TEntry> order;
    order.reserve(records.size());
    for (size_t i = 0; i < records.size(); ++i)
        order.push_back({PackedKey(records[i]), rows ? (*rows)[i] : int64_t(i), uint32_t(i),
                         byPart ? uint8_t(records[i].ParDil) : uint8_t(0)});
    // Index comes last so that no two entries compare equal. std::sort is not stable, and this
    // tie-break is what keeps records with the same key, part and rank in their reading order.
    const auto less = [](const TEntry& a, const TEntry& b) {
        return std::tie(a.Key, a.Part, a.Rank, a.Index) < std::tie(b.Key, b.Part, b.Rank, b.Index);
    };
    // Input already in order is left untouched, which saves the second copy of the records made
    // below.
    if (std::is_sorted(order.begin(), order.end(), less))
        return;
    std::sort(order.begin(), order.end(), less);
    std::vector<TNyspaRec_> sorted;
    sorted.reserve(records.size());
    for (const TEntry& e : order)
        sorted.push_back(records[e.Index]);
    // The records now live in another buffer, so pointers and iterators taken into the vector
    // before the sort must not be used through it any more.
    records.swap(sorted);
}

} // namespace

// Compares the same fields in the same order as the packed key of the sort, so records equal here
// stand next to each other after sorting. TakeGroup depends on that.
int32_t CompNyspaKey(const TNyspaRec_& a, const TNyspaRec_& b) {
    const auto c = NyspaKey(a) <=> NyspaKey(b);
    return c < 0 ? -1 : c > 0 ? 1 : 0;
}

// Codes other than 10, 11 and 12 pass through unchanged, so 4 stays 4.
uint8_t NyspaDbSk(uint8_t typeCode) {
    return typeCode == 10 || typeCode == 11 ? 6 : typeCode == 12 ? 3 : typeCode;
}

namespace {

// One side's group: its first record, how many records it took, whether its listing leaves the first out
// and, of several records, their sum line, which closes the listing; the last record listed stands for it.
struct TNyspaGroup {
    // Points into the side's vector, not to a copy, so that vector must stay alive and unchanged
    // while the group is in use.
    const TNyspaRec_* First = nullptr;
    size_t Count = 1;
    bool DropFirst = false;
    // Filled just for groups of several records. ForEachGroup reuses its group objects, so with
    // Count 1 this may still hold the sum of an earlier group; read it through Rec(), which checks
    // the count.
    TNyspaRec_ Sum;
    const TNyspaRec_& Rec() const { return Count > 1 ? Sum : *First; }
    // Three records with the first left out list as 3 - 1 + 1 = 3 lines; a single record lists as
    // 1, without a sum line.
    size_t Listed() const { return Count - (DropFirst ? 1 : 0) + (Count > 1 ? 1 : 0); }
};

// The group starting at i (consecutive equal keys) into grp; i moves past it.
void TakeGroup(const std::vector<TNyspaRec_>& side, size_t& i, bool database, TNyspaGroup& grp) {
    const size_t first = i;
    // The increment comes before the test, so at least one record is consumed and the callers'
    // loops advance. On entry i must be inside the vector.
    while (++i < side.size() && CompNyspaKey(side[i], side[first]) == 0) {
    }
    grp.First = &side[first];
    grp.Count = i - first;
    // Reset before the early return, because the group object still carries the flag of the
    // previous group.
    grp.DropFirst = false;
    if (grp.Count == 1)
        return;
    TNyspaRec_& sum = grp.Sum;
    // The sum line inherits the first record's key and remaining fields; just the areas are
    // rebuilt from zero, and the part and kind are replaced below.
    sum = side[first];
    sum.VymeraD = 0, sum.VymeraI = 0;
    // On the database side the parts would count the same ground twice: a whole parcel of 500 with
    // parts of 300 and 200 sums to 500, not 1000. Drawing records are all added, as they are
    // separate areas with one number.
    for (size_t k = first; k < i; ++k)
        if (!database || side[k].ParDil == 0)
            sum.VymeraD += side[k].VymeraD, sum.VymeraI += side[k].VymeraI;
    sum.ParDil = 0;
    sum.Typ = u'=';
    // The second record exists here, since a count of 1 has already returned. With parts 0, 1 and
    // 2 the listing shows 1, 2 and the sum line, whose area already stands for part 0.
    grp.DropFirst = database && side[first + 1].ParDil != 0;
}

TNyspaRec_ Placeholder(char16_t typ, const TNyspaRec_& other, double dp) {
    TNyspaRec_ p;
    p.Typ = typ;
    // Type code 0 is the mark by which ForEachPair, NyspaListLine and NyspaProtokol recognise a
    // placeholder, so a real parcel must not carry it.
    p.ParSkup0 = 0;
    p.Katuze_Kod = other.Katuze_Kod;
    p.Katuze_Kod_PUV = other.Katuze_Kod_PUV;
    p.dp = dp;
    return p;
}

// The group's records as listed, the one standing for it with the deviation dp.
void Append(std::vector<TNyspaRec_>& out, const TNyspaGroup& grp, double dp) {
    // A group is a run of neighbours in one vector, so it can be copied as a pointer range from
    // its first record.
    out.insert(out.end(), grp.First + (grp.DropFirst ? 1 : 0), grp.First + grp.Count);
    if (grp.Count > 1)
        out.push_back(grp.Sum);
    // The last record added is the sum line of a larger group or the single record itself. It
    // alone receives the deviation; the other records of the group keep the dp they came with.
    out.back().dp = dp;
}

// The groups of both sides (each sorted by the key) in key order: f(drawing group, database group), a side
// without the group null.
template <class F> void ForEachGroup(const std::vector<TNyspaRec_>& g, const std::vector<TNyspaRec_>& n, F f) {
    size_t i = 0, j = 0;
    TNyspaGroup gg, ng;
    while (i < g.size() || j < n.size()) {
        // A side that has run out counts as the greater one, so the rest of the other side is
        // taken. With keys A, C in the drawing and B, C in the database the calls are A alone, B
        // alone, then C with both.
        const int32_t c = i == g.size() ? 1 : j == n.size() ? -1 : CompNyspaKey(g[i], n[j]);
        if (c <= 0)
            TakeGroup(g, i, false, gg);
        if (c >= 0)
            TakeGroup(n, j, true, ng);
        // Both pointers refer to the two local groups, which the next round overwrites, so f must
        // copy what it wants to keep.
        f(c <= 0 ? &gg : nullptr, c >= 0 ? &ng : nullptr);
    }
}

} // namespace

// Walks the groups twice: the first pass counts the lines so that the output is allocated once,
// the second writes them and adds up the sums. Both sides must be sorted by the key, or one parcel
// would split into several groups.
std::vector<TNyspaRec_> NyspaMerge(const std::vector<TNyspaRec_>& g, const std::vector<TNyspaRec_>& n,
                                   TNyspaSums& sums) {
    std::vector<TNyspaRec_> out;
    size_t listed = 0; // with a placeholder for each group of one side
    ForEachGroup(g, n, [&](const TNyspaGroup* gg, const TNyspaGroup* ng) {
        listed += (gg ? gg->Listed() : 1) + (ng ? ng->Listed() : 1);
    });
    out.reserve(listed);
    // The caller's earlier sums are discarded; nothing accumulates across calls.
    sums = {};
    ForEachGroup(g, n, [&](const TNyspaGroup* gg, const TNyspaGroup* ng) {
        if (!ng) {
            const TNyspaRec_& r = gg->Rec();
            // Each parcel is rounded before it is added, so SumG0 can drift from SumG: two areas
            // of 10.4 give 20.8 in SumG but 20 in SumG0.
            sums.SumG += r.VymeraD, sums.SumG0 += RoundInt(r.VymeraD);
            Append(out, *gg, -r.VymeraD);
            return out.push_back(Placeholder(u'N', r, -RoundInt(r.VymeraD)));
        }
        const TNyspaRec_& nr = ng->Rec();
        if (!gg) {
            sums.SumN += nr.VymeraI;
            // The placeholder goes in before the database records here and after the drawing
            // records above, so that every group reads drawing first. ForEachPair would otherwise
            // join records of different parcels.
            out.push_back(Placeholder(u'G', nr, nr.VymeraD));
            return Append(out, *ng, nr.VymeraD);
        }
        const TNyspaRec_& dr = gg->Rec();
        sums.SumN += nr.VymeraI, sums.SumG += dr.VymeraD, sums.SumG0 += RoundInt(dr.VymeraD);
        // With 100 in the database and 98.6 in the drawing, the drawing's record gets 1.4 and the
        // database's record 100 - 99 = 1.
        Append(out, *gg, nr.VymeraD - dr.VymeraD);
        Append(out, *ng, nr.VymeraD - RoundInt(dr.VymeraD));
    });
    return out;
}

namespace {

struct TNyspaCol {
    const char* Name;
    platform::TFieldType Type;
    const char* Label;
    const char* Format;
    int32_t Size = 1; // of a string
};

// Columns are created in the order of the array, and the callers address them by enum position. An
// entry added to one of the two must be added at the same place in the other.
template <size_t N> void DefineTable(platform::TDataSet& t, const TNyspaCol (&cols)[N]) {
    t.FieldDefs.clear();
    for (const TNyspaCol& c : cols) {
        platform::TFieldDef d{c.Name, c.Type, c.Type == platform::TFieldType::ftString ? c.Size : 0};
        d.DisplayLabel = c.Label;
        d.DisplayFormat = c.Format;
        t.FieldDefs.push_back(d);
    }
    t.CreateDataSet();
}

// Each compared parcel of a merged sequence: the last record before a database run (the drawing's) and the
// run's last record (the database's); none for a placeholder.
template <class F> void ForEachPair(const std::vector<TNyspaRec_>& merged, F f) {
    // Each round moves past at least one record: a database record at the start skips the first
    // loop but is taken by the second, and anything else is taken by the first.
    for (size_t i = 0; i < merged.size();) {
        const TNyspaRec_* g = nullptr;
        // Sum lines of both sides carry the same kind, so position tells them apart: one met
        // before a database record belongs to the drawing. For G, G, =, N the pair is the sum line
        // and the N record. Drawing records must therefore not be marked N.
        while (i < merged.size() && merged[i].Typ != u'N')
            g = &merged[i++];
        const TNyspaRec_* n = nullptr;
        while (i < merged.size() && (merged[i].Typ == u'N' || merged[i].Typ == u'='))
            n = &merged[i++];
        const bool hasG = g && g->ParSkup0 != 0, hasN = n && n->ParSkup0 != 0;
        if (hasG || hasN)
            f(hasG ? g : nullptr, hasN ? n : nullptr);
    }
}

} // namespace

void NyspaTable(const std::vector<TNyspaRec_>& merged, platform::TDataSet& t, const TNyspaFiltr& keep) {
    using platform::TFieldType;
    enum : int32_t {
        cTyp,
        cKatuze,
        cParSkup,
        cParCis,
        cParPod,
        cDruhG,
        cDruhN,
        cVymG,
        cVymN,
        cOdchM,
        cMezOdch,
        cY,
        cX,
        cLV,
        cVymOdch,
        cAbsOdch,
        cOdchProc,
        cPrekr,
        cKK,
        cDbKval,
        cElInd,
        cKatuzePuv,
        cArealInd
    };
    static const TNyspaCol cols[] = {
        {"Typ", TFieldType::ftInteger, "", ""},
        {"KATUZE", TFieldType::ftInteger, "", ""},
        {"ParSkup", TFieldType::ftInteger, "SK", ""},
        {"ParCis", TFieldType::ftInteger, "Číslo", ""},
        {"PARPOD", TFieldType::ftInteger, "Podl", ""},
        {"DruhG", TFieldType::ftInteger, "", ""},
        {"DruhN", TFieldType::ftInteger, "", ""},
        {"VymG", TFieldType::ftFloat, "", "0.00"},
        {"VymN", TFieldType::ftFloat, "", "0"},
        {"OdchM", TFieldType::ftInteger, "Odch [m]", ""},
        {"MezOdch", TFieldType::ftInteger, "MezOd", ""},
        {"Y", TFieldType::ftInteger, "", ""},
        {"X", TFieldType::ftInteger, "", ""},
        {"LV", TFieldType::ftInteger, "", ""},
        {"VymOdch", TFieldType::ftFloat, "Odch.", "0.00"},
        {"AbsOdch", TFieldType::ftFloat, "Abs(Odch)", "0.00"},
        {"OdchProc", TFieldType::ftFloat, "Odch[%]", "0.0"},
        {"Prekr", TFieldType::ftString, "", ""},
        {"KK", TFieldType::ftInteger, "", ""},
        {"DbKval", TFieldType::ftInteger, "DbKv", ""},
        {"ElInd", TFieldType::ftInteger, "", ""},
        {"KATUZE_PUV", TFieldType::ftInteger, "Katuze_P", ""},
        {"AREALIND", TFieldType::ftInteger, "", ""},
    };
    DefineTable(t, cols);
    t.Reserve(int32_t(std::min<size_t>(merged.size(), INT32_MAX))); // rows are at most the records
    ForEachPair(merged, [&](const TNyspaRec_* g, const TNyspaRec_* n) {
        // An empty filter keeps the row. The filter runs before the new record is opened, so a
        // refused parcel leaves nothing behind; ForEachPair guarantees that at least one of the
        // two pointers is set.
        if (keep && !keep(g ? *g : *n, n))
            return;
        platform::TDataSet::TNewRecord row(t);
        // The two sides act as bits: drawing 1, database 2, both 1 + 2 = 3.
        row.Set(cTyp, int32_t(g != nullptr) + 2 * int32_t(n != nullptr));
        if (g) {
            row.Set(cKatuze, g->Katuze_Kod), row.Set(cParSkup, g->ParSkup0), row.Set(cParCis, g->ParCis);
            row.Set(cParPod, g->ParPod), row.Set(cDruhG, g->DRUHPOZ), row.Set(cVymG, g->VymeraD);
            const TLPoint def = g->DefB; // a copy: the record is packed
            // The point's X goes to column Y and its Y to column X; NyspaZnkTabulka maps them the
            // same way.
            row.Set(cY, int32_t(def.X)), row.Set(cX, int32_t(def.Y)), row.Set(cElInd, g->ElInd);
            row.Set(cKatuzePuv, g->Katuze_Kod_PUV), row.Set(cArealInd, g->VyplnInd);
        }
        if (n) {
            row.Set(cKatuze, n->Katuze_Kod), row.Set(cDruhN, n->DRUHPOZ), row.Set(cVymN, double(n->VymeraI));
            row.Set(cLV, n->LVCIS), row.Set(cDbKval, n->KVALITA);
            // Runs after the drawing's values, so a database index that is not negative replaces
            // the drawing's, and a negative one leaves it in place.
            if (n->VyplnInd >= 0)
                row.Set(cArealInd, n->VyplnInd);
            // The key columns are taken from the database just when no drawing record has set
            // them. The -1 must follow the assignment above, which it overrides.
            if (!g) {
                row.Set(cParSkup, n->ParSkup0), row.Set(cParCis, n->ParCis), row.Set(cParPod, n->ParPod);
                row.Set(cKatuzePuv, n->Katuze_Kod_PUV), row.Set(cArealInd, -1);
            }
        }
        if (g && n) {
            // The limit depends on values of both sides, the quality code of the drawing and the
            // area of the database, so it cannot be given for a one-sided row.
            const TNyspaOdchylka o = NyspaOdchylka(g->kkMax, n->VymeraI, g->VymeraD);
            row.Set(cVymOdch, o.VymOdch), row.Set(cAbsOdch, o.AbsOdch), row.Set(cMezOdch, o.MezOdch);
            row.Set(cOdchM, o.OdchM), row.Set(cOdchProc, o.OdchProc), row.Set(cKK, g->kkMax);
            row.Set(cPrekr, o.Prekr ? "a" : "n");
        }
        row.Post();
    });
}

// Builds the parcel number and the deviation as finished texts first, then sets them in fixed
// columns. Type 2, number 15, subdivision 3 without a part gives "2 15/3" padded with blanks to 13
// characters.
std::string NyspaListLine(const TNyspaRec_& r) {
    std::string cislo = " ";
    if (r.ParSkup0 != 0) {
        cislo = Format("%d %d", {int32_t(r.ParSkup0), int32_t(r.ParCis)});
        cislo += r.ParPod != 0 ? Format("/%-3d", {int32_t(r.ParPod)}) : std::string(4, ' ');
        cislo += r.ParDil != 0 ? Format(" %d", {int32_t(r.ParDil)}) : std::string(2, ' ');
        cislo = Format("%-13s", {cislo});
    }
    const bool kresba = r.Typ == u'G';
    std::string odch = Format(kresba ? "%0.2f" : "%0.0f", {double(r.dp)});
    // The test is on the formatted text, so a deviation that rounds away counts as none: in a
    // drawing record both 0.004 and -0.004 leave the column blank, while 1.4 becomes "+1.40".
    if (odch == (kresba ? "0.00" : "0") || odch == (kresba ? "-0.00" : "-0"))
        odch = " ";
    else if (odch[0] != '-')
        odch = "+" + odch;
    // The column is right-aligned, and three blanks take the place of the decimal point and two
    // decimals of the drawing's lines, so the whole metres stand under each other.
    if (!kresba && odch != " ")
        odch += "   ";
    // Narrowing to one byte loses nothing for the kinds used here, G, N and =.
    const char typ[2] = {char(r.Typ), 0};
    return Format("%s: %s %10.0f %2d %10s", {typ, cislo, double(r.VymeraD), int32_t(r.DRUHPOZ), odch});
}

std::vector<std::string> NyspaProtokol(const std::vector<TNyspaRec_>& merged, const std::string& time,
                                       const std::string& drawing, const std::string& databaseLine,
                                       const std::string& labelG, const std::string& labelN,
                                       const std::vector<std::string>& findings) {
    std::vector<std::string> out = {"Porovnání parcel  " + time, "Výkres   : " + drawing, databaseLine};
    for (const TNyspaRec_& r : merged)
        out.push_back((r.ParSkup0 == 0 ? "* " : "  ") + NyspaListLine(r));
    out.insert(out.end(), {" ", labelG, labelN, " "});
    out.insert(out.end(), findings.begin(), findings.end());
    return out;
}

// Sorts each pair of the merged sequence into one of three protocols and counts it on the way. The
// statistics go to the end of Chyby, after the lines about repeated numbers, so they can be
// written only when the walk is done.
TNyspaDikat NyspaDikat(const std::vector<TNyspaRec_>& merged, const std::string& drawing) {
    TNyspaDikat d;
    d.Vym = {"Protokol o porovnání výměr SPI=>SGS", "Jméno srovnávacího grafického souboru: " + drawing, "",
             "P.ČÍSLO       SPI      SGS     DOP.ODCH.   ZBÝVÁ     ODCHYLKA"};
    d.Tma = {"Soubor obsahující parcely, které nejsou ve výkresu.",
             "Název srovnávacího grafického souboru: " + drawing, "", "P.ČÍSLO"};
    d.Tdb = {"Soubor obsahující parcely, které nejsou v databázi SPI.",
             "Název srovnávacího grafického souboru: " + drawing, "", "P.ČÍSLO"};
    int32_t chyba = 0, jenDb = 0, jenG = 0, vicekrat = 0, zapsano = 0;
    const auto cislo = [](const TNyspaRec_& r) { return DikatCislo(r.ParSkup0, r.ParCis, r.ParPod); };
    ForEachPair(merged, [&](const TNyspaRec_* g, const TNyspaRec_* n) {
        // A sum line on the drawing side means that several drawing records share the number. The
        // parcel is reported here and also goes on to one of the lists below.
        if (g && g->Typ == u'=') {
            d.Chyby.push_back(cislo(*g) + " - Toto KN parcelní číslo je použito v SGS několikrát.");
            ++vicekrat;
        }
        if (g && n) {
            const double limit = MezniOdchylkaVymery(g->kkMax, n->VymeraI);
            const std::string line = DikatVymLine(cislo(*n), n->VymeraI, g->VymeraD, limit);
            // The verdict is read back from the end of the finished line, so the wording and last
            // position of "CHYBA" in DikatVymLine are part of this count.
            chyba += line.ends_with("CHYBA");
            ++zapsano;
            d.Vym.push_back(line);
        } else if (n) {
            d.Tma.push_back(cislo(*n)), ++jenDb;
        } else {
            d.Tdb.push_back(cislo(*g)), ++jenG;
        }
    });
    const std::string stars(62, '*');
    d.Chyby.insert(d.Chyby.end(),
                   {"", stars, "********************* Statistika chyb ************************", stars});
    // Each text is used as a format with one number, so a new line here needs exactly one %d.
    const std::pair<const char*, int32_t> stats[] = {
        {"Počet parcel nevycházejících v odchylce:                 %d", chyba},
        {"Počet parcel chybějicích ve srov. graf. souboru:         %d", jenDb},
        {"Počet parcel přebytečných ve srov. graf. souboru:        %d", jenG},
        {"Počet parcel ZE bez parcelního čísla ZE:                 %d", 0},
        {"Počet parcel ZE, které obsahují několik parc. čísel ZE:  %d", 0},
        {"Počet parcel KN duplicitních ve srov. graf. souboru:     %d", vicekrat},
        {"Počet parcel KN s LV obsahující parcely ZE:              %d", 0},
        {"Počet parcel KN bez LV neobsahující žádné parcely ZE:    %d", 0},
        {"Počet parcel KN s několika parcelními čísly:             %d", 0},
        {"Počet parcelních čísel se špatnou strukturou:            %d", 0},
        {"Počet nulových délek:                                    %d", 0},
        {"Počet parcel KN bez parcelního čísla:                    %d", 0},
        {"Počet parcel, které se nepodařilo vytvořit:              %d", 0},
        {"Počet parcel s nesprávnou strukturou:                    %d", 0},
    };
    for (const auto& [text, count] : stats)
        d.Chyby.push_back(Format(text, {count}));
    d.Chyby.push_back(stars);
    d.Chyby.push_back(Format("Počet parcel zapsaných do protokolu výměr:               %d", {zapsano}));
    return d;
}

// The precision fills with zeros, not the width, and it cuts nothing off: 7 gives "007" and 602345
// stays whole.
std::string NyspaDikatName(const char* stem, int32_t territory, const char* ext) {
    return Format("%s%-3.3d.%s", {stem, territory, ext});
}

// For 100 in the database and 98.6 in the drawing VymOdch is 1.4, while OdchM is 100 - 99 = 1 and
// OdchProc 1 / 100 × 100 = 1. The limit is looked up for the database area.
TNyspaOdchylka NyspaOdchylka(int32_t kkMax, int32_t VymN, double VymG) {
    TNyspaOdchylka o;
    o.VymOdch = VymN - VymG;
    o.AbsOdch = std::fabs(o.VymOdch);
    o.MezOdch = RoundInt(MezniOdchylkaVymery(kkMax, VymN));
    o.OdchM = VymN - RoundInt(VymG);
    // The divisor is at least 1, so a database area of 0 does not divide by zero: a drawing area
    // of 5 then gives 500 %.
    o.OdchProc = std::abs(RoundInt(VymG) - VymN) / double(std::max(VymN, 1)) * 100;
    // Reaching the limit is enough: with a limit of 5 a difference of 5 counts as exceeded and 4
    // does not.
    o.Prekr = std::abs(o.OdchM) >= o.MezOdch;
    return o;
}

// The text mirrors the struct's bytes in memory, so changing the order or size of the fields
// changes the meaning of settings already stored. A byte 0x02 is written as "20".
std::string ErrFilToText(const TNyspaErrFill& f) {
    uint8_t bytes[sizeof f];
    std::memcpy(bytes, &f, sizeof f);
    static const char* digits = "0123456789ABCDEF";
    std::string s;
    for (const uint8_t b : bytes)
        s += {digits[b & 0xF], digits[b >> 4]};
    return s;
}

TNyspaErrFill ErrFilFromText(const std::string& text) {
    if (text.size() != 2 * sizeof(TNyspaErrFill))
        return {};
    // Lower-case digits are read as well, although ErrFilToText writes upper case; -1 marks any
    // other character.
    const auto nibble = [](char c) {
        return c >= '0' && c <= '9'   ? c - '0'
               : c >= 'A' && c <= 'F' ? c - 'A' + 10
               : c >= 'a' && c <= 'f' ? c - 'a' + 10
                                      : -1;
    };
    uint8_t bytes[sizeof(TNyspaErrFill)];
    for (size_t i = 0; i < sizeof bytes; ++i) {
        const int lo = nibble(text[2 * i]), hi = nibble(text[2 * i + 1]);
        // One bad digit drops the whole text, so the result is either fully decoded or fully
        // default, not a mixture.
        if (lo < 0 || hi < 0)
            return {};
        bytes[i] = uint8_t(lo | hi << 4);
    }
    TNyspaErrFill f;
    std::memcpy(&f, bytes, sizeof f);
    return f;
}

// With the default range of 2 to unbounded, a deviation of 1 stays uncoloured and -3 is coloured,
// since the sign is dropped first. A deviation that rounds to 0 is not coloured even when MinErr
// is 0.
bool NyspaColoured(const TNyspaErrFill& f, double deviation) {
    const int32_t d = std::abs(RoundInt(deviation));
    return d > 0 && (f.MinErr == 0 || d >= f.MinErr) && (f.MaxErr == 0 || d <= f.MaxErr);
}

std::string NyspaLabelN(int32_t rows, double sumN) {
    return Format("N: není v G:%-5d %0.0f m2", {rows, sumN});
}

std::string NyspaLabelG(int32_t rows, double sumG0, double sumG) {
    return Format("G: není v N:%-5d %0.0f m2 (%0.2f)", {rows, sumG0, sumG});
}

std::string DikatCislo(int32_t typeCode, int32_t number, int32_t subdivision) {
    std::string s = Format("%d  %d", {typeCode, number});
    if (subdivision > 0)
        s += Format("/%d", {subdivision});
    return s;
}

std::string DikatVymLine(const std::string& cislo, int32_t dbArea, double drawingArea, double limit) {
    // The difference is rounded as a whole here, whereas NyspaOdchylka rounds the drawing area
    // first. For 100, 98.6 and a limit of 5 the line shows 5 and 1 with "V POŘÁDKU"; a difference
    // equal to the rounded limit gives "CHYBA".
    const int32_t odchylka = RoundInt(dbArea - drawingArea), mez = RoundInt(limit);
    return Format("%-10s    %-8d %-9d %-8d   %-8d   %s", {cislo, dbArea, RoundInt(drawingArea), mez, odchylka,
                                                          std::abs(odchylka) < mez ? "V POŘÁDKU" : "CHYBA"});
}

std::string NyspaDbfTable(const std::string& folder, const std::string& name) {
    // The name is judged as text before the folder is searched. Both separators are tested
    // explicitly, so a backslash is refused also where the platform would treat it as an ordinary
    // character.
    const bool plain = !name.empty() && name == platform::ExtractFileName(name) && name != "." &&
                       name != ".." && name.find_first_of("/\\") == std::string::npos &&
                       platform::SafeFileNameComponent(name) == name;
    if (plain && platform::SameTextUtf8(platform::ExtractFileExt(name), ".dbf")) {
        const std::string file =
            platform::FindFileNoCase(platform::IncludeTrailingPathDelimiter(folder) + name);
        if (!file.empty() && platform::FileExists(file))
            return file;
    }
    // A name refused by the checks and a file that is not there end in the same exception, so the
    // caller cannot tell them apart by type.
    throw ENyspaError("Neplatná tabulka parcel: " + name);
}

// The flags come from a look at the table's real columns, because ordering by a column that is
// absent would make the query fail. PARSKUP, PARCIS and PARPOD are named unconditionally.
std::string NyspaDbfSql(const std::string& table, bool hasKatuze, bool hasPardil) {
    return "SELECT * FROM " + platform::QuoteDbName(table) + " ORDER BY " + (hasKatuze ? "KATUZE," : "") +
           "PARSKUP,PARCIS,PARPOD" + (hasPardil ? ",PARDIL" : "");
}

// Reads in three steps: check the name and register the file, learn which columns exist, then turn
// each row into a record. The name check comes first and throws, so a refused name opens no
// database.
std::vector<TNyspaRec_> NyspaDbfZaznamy(const std::string& folder, const std::string& name, int32_t ku,
                                        bool vyuziti) {
    const std::string file = NyspaDbfTable(folder, name);
    platform::TDbfFolderDb dbf(folder);
    const std::string table = platform::ChangeFileExt(platform::ExtractFileName(file), "");
    dbf.RegisterTable(table, file); // false: the folder's own registration holds it already
    platform::TDbConnection& db = dbf.Connection();
    // Keyed by the upper-case name, so a table with lower-case column names is read the same way.
    std::map<std::string, int> cols;
    {
        // LIMIT 0 yields the column names without reading rows. The positions found here are used
        // with the second query, which holds because both select * from the same table.
        platform::TDbStatement probe =
            db.Prepare("SELECT * FROM " + platform::QuoteDbName(table) + " LIMIT 0");
        for (int i = 0; i < probe.ColumnCount(); ++i)
            cols[platform::UpperCaseUtf8(probe.ColumnName(i))] = i;
    }
    platform::TDbStatement s =
        db.Prepare(NyspaDbfSql(table, cols.count("KATUZE") > 0, cols.count("PARDIL") > 0));
    // A column the table lacks reads 0.
    const auto cislo = [&](const char* c) {
        const auto it = cols.find(c);
        return it == cols.end() ? 0 : int32_t(s.ColumnInt64(it->second));
    };
    std::vector<TNyspaRec_> out;
    while (s.Step()) {
        TNyspaRec_ r;
        r.Typ = u'N';
        // Both a missing KATUZE column and a stored 0 fall back to ku; without a territory the
        // records could not match the drawing's, as it is the first field of the key.
        r.Katuze_Kod = cislo("KATUZE") != 0 ? cislo("KATUZE") : ku;
        r.Katuze_Kod_PUV = cislo("KATUZE_PUV");
        r.ParSkup0 = uint8_t(cislo("PARSKUP"));
        // Fills two fields of the key, so it has to happen before the final sort.
        ParcTypeToZdpSk(r.ParSkup0, r.zdp, r.sk12);
        r.DbSk = NyspaDbSk(r.ParSkup0);
        r.ParCis = cislo("PARCIS");
        r.ParPod = uint16_t(cislo("PARPOD"));
        r.ParDil = uint8_t(cislo("PARDIL"));
        r.KVALITA = uint8_t(cislo("KVALITA"));
        const auto vymera = cols.find("VYMERA");
        r.VymeraD = vymera == cols.end() ? 0 : s.ColumnDouble(vymera->second);
        r.VymeraI = RoundInt(r.VymeraD);
        r.DRUHPOZ = uint8_t(cislo("DRUHPOZ"));
        r.NEMOCHR = uint16_t(cislo("NEMOCHR"));
        r.NEMVYUZ = uint16_t(cislo("NEMVYUZ"));
        r.BONITA = cislo("BONITA");
        r.CPCE = cislo("CPCE");
        r.ELCIS = cislo("ELCIS");
        r.LVCIS = cislo("LVCIS");
        r.VLVZTAH = uint8_t(cislo("VLVZTAH"));
        if (const auto mapa = cols.find("MAPA"); mapa != cols.end()) {
            // The cut to 5 bytes keeps the copy inside Mapa, whose first byte holds the length.
            // For a shorter text the remaining bytes stay 0 from the record's initialisation.
            const std::string m = s.ColumnText(mapa->second).substr(0, 5);
            r.Mapa[0] = uint8_t(m.size());
            std::memcpy(r.Mapa + 1, m.data(), m.size());
        }
        r.UMIST = uint8_t(cislo("UMIST"));
        r.POM = uint8_t(cislo("POM"));
        r.PPOLVZ = cislo("PPOLVZ");
        // Comes after DRUHPOZ and NEMVYUZ have been read, as it takes both and overwrites the
        // second.
        r.NEMVYUZ = uint16_t(TDmLyx::NemVyuz(vyuziti && cols.count("PPOLVZ"), r.DRUHPOZ, r.NEMVYUZ));
        out.push_back(r);
    }
    // The order of the query is not enough: it goes by PARSKUP, while the key compares the two
    // kinds derived from it and also the territory of origin.
    SortNyspa(out);
    return out;
}

// Putting part 0 first is what lets TakeGroup use the first record as the whole parcel and
// recognise parts by looking at the second.
void SortNyspa(std::vector<TNyspaRec_>& records, const std::vector<int64_t>* rows) {
    SortByKey(records, true, rows);
}

void SortNyspaKey(std::vector<TNyspaRec_>& records) {
    SortByKey(records, false, nullptr);
}

// The returned function holds a reference to the list, not a copy.
TNyspaFiltr NyspaSeznamFiltr(const THlParCisSorted& list) {
    return [&list](const TNyspaRec_& k, const TNyspaRec_* n) {
        TParCisVFKA v = MakeParCisVfkA(0, k.Katuze_Kod, k.zdp, k.Katuze_Kod_PUV, 0, k.ParPod, k.ParCis, k.sk12);
        if (list.Find(v))
            return true;
        // The second search needs a database record for its land type, so a row of the drawing
        // alone is decided by the first search.
        if (!n || n->DRUHPOZ != 13 || v.SK12 != 1)
            return false;
        v.SK12 = 2;
        return list.Find(v) != nullptr;
    };
}

std::string NyspaKodZnaku(int32_t kod) {
    return Format("%0.2f", {kod / 100.0});
}

bool NyspaRoleZnaku(int32_t role, int32_t kod) {
    switch (role) {
    case -1:
        return kod != 301;
    case 0:
        return true;
    case 5:
        return kod == 319 || kod == 402;
    default:
        return kod == role;
    }
}

// Equal features settle the question before the codes are looked at; nothing prescribed and
// nothing drawn, 0 on both sides, is therefore no difference.
bool NyspaZnakJiny(const TNyspaZnak& ocekavany, int32_t idfG, int32_t kodG, int32_t role) {
    if (ocekavany.Idf == idfG)
        return false;
    return !(ocekavany.Kod == 402 && kodG == 404) && !(ocekavany.Kod == 301 && role == 0);
}

// Records are copied into the pairs, so the result stays usable after both input vectors are gone.
std::vector<TNyspaZnkPar> NyspaZnkPary(const std::vector<TNyspaRec_>& g, const std::vector<TNyspaRec_>& n) {
    std::vector<TNyspaZnkPar> out;
    ForEachGroup(g, n, [&](const TNyspaGroup* gg, const TNyspaGroup* ng) {
        TNyspaZnkPar p;
        if (gg) {
            p.G = *gg->First;
            p.VymG = gg->Rec().VymeraD;
        }
        // Dropping just the database half means that a parcel of such a type also present in the
        // drawing comes out as a drawing-only pair; without a drawing group it gives no pair.
        if (ng && ng->First->ParSkup0 < 3) {
            const TNyspaRec_& first = *ng->First;
            p.N = first;
            // The first record counts even when it is a part; the merge's sum holds part-0 records only.
            p.VymN = ng->Rec().VymeraI + (ng->Count > 1 && first.ParDil != 0 ? first.VymeraI : 0);
            p.VymN0 = first.VymeraI;
        }
        if (p.G || p.N)
            out.push_back(p);
    });
    return out;
}

void NyspaZnkTabulka(const std::vector<TNyspaZnkPar>& pary, const TNyspaOcekavany& ocekavany,
                     const TNyspaKodG& kodZnaku, int32_t role, platform::TDataSet& t) {
    using platform::TFieldType;
    enum : int32_t { cTyp, cParSkup, cParCis, cParPod, cDruh, cVyuz, cZnD, cZnG, cVymG, cVymN, cVymOdch, cY, cX, cLV };
    static const TNyspaCol cols[] = {
        {"Typ", TFieldType::ftInteger, "", ""},       {"ParSkup", TFieldType::ftInteger, "SK", ""},
        {"ParCis", TFieldType::ftInteger, "Číslo", ""}, {"PARPOD", TFieldType::ftInteger, "Podl.", ""},
        {"DRUH", TFieldType::ftInteger, "", ""},      {"VYUZ", TFieldType::ftInteger, "", ""},
        {"ZnD", TFieldType::ftString, "", "", 8},     {"ZnG", TFieldType::ftString, "", "", 8},
        {"VymG", TFieldType::ftFloat, "", "0.00"},    {"VymN", TFieldType::ftFloat, "", "0"},
        {"VymOdch", TFieldType::ftFloat, "Odch.", "0.00"}, {"Y", TFieldType::ftInteger, "", ""},
        {"X", TFieldType::ftInteger, "", ""},         {"LV", TFieldType::ftInteger, "", ""},
    };
    DefineTable(t, cols);
    using TRow = std::vector<platform::TFieldValue>;
    // Rows are collected first because the order by Typ is known only after each pair has been
    // judged.
    std::vector<TRow> rows;
    for (const TNyspaZnkPar& p : pary) {
        TRow row(std::size(cols));
        const TNyspaRec_& key = p.G ? *p.G : *p.N;
        row[cParSkup] = int32_t(key.ParSkup0), row[cParCis] = int32_t(key.ParCis), row[cParPod] = int32_t(key.ParPod);
        const int32_t idfG = p.G ? p.G->NEMVYUZ : 0;
        // The code is asked for just when the drawing record names a feature; 0 otherwise stands
        // for no symbol.
        const int32_t kodG = idfG > 0 ? kodZnaku(idfG) : 0;
        if (p.G) {
            if (idfG > 0 && kodG > 0)
                row[cZnG] = NyspaKodZnaku(kodG);
            row[cVymG] = p.VymG;
            const TLPoint def = p.G->DefB; // a copy: the record is packed
            row[cY] = int32_t(def.X), row[cX] = int32_t(def.Y);
        }
        int32_t typ = 1;
        if (p.N) {
            const TNyspaZnak z = ocekavany(*p.N);
            row[cDruh] = int32_t(p.N->DRUHPOZ), row[cVyuz] = int32_t(p.N->NEMVYUZ);
            if (z.Chyba)
                row[cZnD] = std::string("CHYBA");
            else if (z.Kod > 0)
                row[cZnD] = NyspaKodZnaku(z.Kod);
            row[cVymN] = double(p.VymN), row[cLV] = int32_t(p.N->LVCIS);
            typ = 2;
            if (p.G) {
                // The test compares the first database record's area with the rounded drawing
                // area, while the deviation shown below uses the group's area VymN. A row can thus
                // be listed for its area and still have that column empty.
                const bool vymera = p.VymN0 != RoundInt(p.VymG);
                const bool znak = NyspaZnakJiny(z, idfG, kodG, role);
                if (!vymera && !znak)
                    continue;
                // Symbol and area both different give 4, the symbol alone 3, the area alone 5; a
                // pair with neither has been left out above.
                typ = znak ? (vymera ? 4 : 3) : 5;
                if (const double d = p.VymN - p.VymG; std::fabs(d) >= 0.5)
                    row[cVymOdch] = d;
            }
        }
        row[cTyp] = typ;
        rows.push_back(std::move(row));
    }
    // std::get throws when a cell holds another type, so these four columns must be filled as
    // int32_t in every row, which is why Typ is set at the end for one-sided rows too.
    const auto key = [](const TRow& r) {
        return std::array<int32_t, 4>{std::get<int32_t>(r[cTyp]), std::get<int32_t>(r[cParSkup]),
                                      std::get<int32_t>(r[cParCis]), std::get<int32_t>(r[cParPod])};
    };
    // Parcels of different territories can agree in all four values; the stable sort keeps them in
    // the order of the pairs.
    std::stable_sort(rows.begin(), rows.end(), [&](const TRow& a, const TRow& b) { return key(a) < key(b); });
    for (TRow& row : rows)
        t.Append(std::move(row));
}

} // namespace tarvo
