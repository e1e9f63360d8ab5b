/*
 * Looks up parcels, ownership sheets and owners through the shared data module and turns the rows
 * into list lines, labels and numbers. Some functions run their own statements on the module's
 * connection, while others move or reopen its datasets, so the current record they leave behind is
 * part of their result. PopisParcely reads the parcel on which such a move left QParT. The owner
 * list and OwnerLineKey belong together: one writes the line and the carried group, the other
 * parses them back into a numeric key.
 */
#include "cadastre/window/EnHledAdo_Hledani.h"

#include "cadastre/db/DmKnA.h"
#include "cadastre/db/DmKnA_Read.h" // kndb::IdOf
#include "foundation/DMemRec.h"
#include "foundation/DSysUtil_Parcels.h" // ParcSkupina
#include "foundation/DSysUtil_Text.h"    // TrimA
#include "platform/DataSetText.h"
#include "platform/Exception.h"
#include "platform/Files.h"
#include "platform/Format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <set>

namespace tarvo {

using platform::Format;

namespace {

int32_t Int(const platform::TDbStatement& s, int i) {
    return s.ColumnNull(i) ? 0 : int32_t(s.ColumnInt64(i));
}

// The first row of QParT whose evidence code (null for 0), series and number are these; false when none.
bool MoveToGroupStart(TDmKnAdo& dm, int32_t ze, int32_t sk, int32_t cislo) {
    platform::TDbQuery& q = dm.QParT;
    if (q.IsEmpty())
        return false;
    const int32_t fZe = q.FieldByName("ZDPAZE_KOD"), fSk = q.FieldByName("DRUH_CISLOVANI_PAR"),
                  fC = q.FieldByName("KMENOVE_CISLO_PAR");
    // A cell that gives no number matches only a wanted 0, so evidence code 0 finds the rows where
    // the column is null.
    const auto is = [&](int32_t r, int32_t f, int64_t want) {
        int64_t v = 0;
        return kndb::IdOf(q.Value(r, f), v) ? v == want : want == 0;
    };
    for (int32_t r = 0; r < q.RecordCount(); ++r)
        if (is(r, fZe, ze) && is(r, fSk, sk) && is(r, fC, cislo)) {
            q.MoveTo(r);
            return true;
        }
    return false;
}

} // namespace

// The result of the move is not passed on: when no row matches, the limits and labels are still
// returned and the query stays where it was.
TKnSeriesChoice VolbaSkupiny(TDmKnAdo& dm, const TMinMaxParCRec& g) {
    TKnSeriesChoice c;
    c.Min = g.cmin;
    c.Max = g.cmax;
    c.Text = Format("%0.0f", {double(g.cmin)});
    c.LabSK = "SK=" + std::to_string(ParcSkupina(g.sk, g.ze, false));
    MoveToGroupStart(dm, g.ze, g.sk, g.cmin);
    return c;
}

int32_t NajedParcelu(TDmKnAdo& dm, const TMinMaxParCRec& g, int32_t typed) {
    // With limits 1 to 250 a typed 900 becomes 250. The inner max keeps the upper limit from
    // falling below the lower one, which std::clamp does not allow.
    const int32_t cislo = std::clamp(typed, g.cmin, std::max(g.cmin, g.cmax));
    const int32_t row = dm.ParcelNumberRow(uint8_t(g.ze), uint8_t(g.sk), cislo);
    // The index counts rows from 1 and MoveTo from 0. A row outside the open query counts as not
    // found.
    if (row < 1 || row > dm.QParT.RecordCount())
        return 0;
    dm.QParT.MoveTo(row - 1);
    return dm.QParT.Fld("KMENOVE_CISLO_PAR").AsInteger();
}

int32_t NajdiLV(TDmKnAdo& dm, int32_t typed) {
    if (!dm.DbKN || !dm.JeTelT || typed < 1)
        return -1;
    // For a typed 1000 the range is 1000 to 1499. The upper end is added in 64 bits so that a
    // large typed number cannot overflow.
    platform::TDbStatement s = dm.DbKN->Prepare(
        "SELECT MIN(CISLO_TEL) FROM TEL WHERE STAV_DAT < 1 AND KATUZE_KOD = ? AND CISLO_TEL BETWEEN ? AND ?");
    s.BindInt64(1, std::atoll(dm.KATUZE_KOD.c_str()));
    s.BindInt64(2, typed);
    s.BindInt64(3, int64_t(typed) + 499);
    // MIN gives one row even when nothing matches, so the null value, not a missing row, tells
    // that no sheet exists.
    if (!s.Step() || s.ColumnNull(0))
        return -1;
    const int32_t found = int32_t(s.ColumnInt64(0));
    // The sheet table follows only when it is open; the number found is returned either way.
    if (dm.TTEL.Active())
        dm.TTEL.Locate("CISLO_TEL", int64_t{found});
    return found;
}

std::vector<TKnSoused> SousedniParcely(TDmKnAdo& dm, int64_t parId) {
    std::vector<TKnSoused> list;
    if (!dm.DbKN || !dm.JeHPT || !dm.JeParT)
        return list;
    platform::TDbStatement s = dm.DbKN->Prepare(
        "SELECT DISTINCT PAR_ID_1 FROM HP WHERE PAR_ID_2 = ?1 UNION SELECT DISTINCT PAR_ID_2 FROM HP WHERE PAR_ID_1 = ?1");
    s.BindInt64(1, parId);
    // The set keeps the ids in ascending order, which becomes the order of the list.
    std::set<int64_t> ids;
    while (s.Step())
        if (!s.ColumnNull(0))
            ids.insert(s.ColumnInt64(0));
    // An id can have several rows, so the one with the lowest STAV_DAT is taken and each neighbour
    // gives at most one entry.
    platform::TDbStatement p = dm.DbKN->Prepare(
        "SELECT DRUH_CISLOVANI_PAR, ZDPAZE_KOD, KATUZE_KOD_PUV, KMENOVE_CISLO_PAR, PODDELENI_CISLA_PAR, "
        "DIL_PARCELY, VYMERA_PARCELY, DRUPOZ_KOD FROM PAR WHERE ID = ? ORDER BY STAV_DAT LIMIT 1");
    for (const int64_t id : ids) {
        // The one prepared statement serves every id, so it must be reset before the next id is
        // bound.
        p.Reset();
        p.BindInt64(1, id);
        if (!p.Step())
            continue;
        TKnSoused n;
        n.Id = id;
        n.Skupina = ParcSkupina(Int(p, 0), Int(p, 1), Int(p, 2) != 0);
        n.Cislo = Int(p, 3);
        n.Pod = Int(p, 4);
        n.Dil = Int(p, 5);
        n.Vymera = Int(p, 6);
        n.DruPoz = Int(p, 7);
        // Group 2, stem 145 and subdivision 3 give "2 145/3"; without a subdivision five blanks
        // take the place of the "/3".
        n.Text = Format("%d %d", {n.Skupina, n.Cislo}) + (n.Pod > 0 ? "/" + std::to_string(n.Pod) : "     ");
        list.push_back(n);
    }
    return list;
}

std::string SousedeFileName(int32_t skupina, int32_t cislo, int32_t pod) {
    return Format("%d_%d_%d.csv", {skupina, cislo, pod});
}

void UlozSousedy(const std::string& file, const std::vector<TKnSoused>& list) {
    std::string text;
    for (const TKnSoused& n : list)
        text += Format("%d;%d;%d;%d", {n.Skupina, n.Cislo, n.Pod, n.Dil}) + "\r\n";
    platform::WriteFileAtomic(file, text);
}

std::string OwnerParcelText(int32_t ku, int32_t skupina, int32_t cislo, int32_t pod) {
    return Format("%d %d %d", {ku, skupina, cislo}) + (pod > 0 ? "/" + std::to_string(pod) : "     ");
}

std::vector<TKnOwnerParcel> SeznamParcelVlastnika(TDmKnAdo& dm, const std::string& opsubId, bool workDrawing) {
    std::vector<TKnOwnerParcel> lines;
    const std::string id = TrimA(opsubId);
    // Two bare quotes count as an empty id, as does text that is blank after trimming.
    if (id.empty() || id == "''" || !dm.DbKN || !dm.JeParT || !dm.JeVlaT || !dm.JeTelT)
        return lines;
    // Only this table name is joined into the SQL text, and it is one of two constants.
    const std::string owners = dm.JeRuianOpSub ? "OPSUBR" : "OPSUB";
    platform::TDbStatement s = dm.DbKN->Prepare(
        "SELECT P.KATUZE_KOD, P.DRUH_CISLOVANI_PAR, P.ZDPAZE_KOD, P.KATUZE_KOD_PUV, P.KMENOVE_CISLO_PAR, "
        "P.PODDELENI_CISLA_PAR, P.DRUPOZ_KOD, T.CISLO_TEL, O.OPSUB_TYPE, R.NAZEV FROM PAR P "
        "JOIN VLA V ON P.TEL_ID = V.TEL_ID AND V.STAV_DAT < 1 "
        "JOIN " + owners + " O ON V.OPSUB_ID = O.ID "
        "JOIN TEL T ON V.TEL_ID = T.ID AND T.STAV_DAT < 1 "
        "LEFT JOIN TYPRAV R ON V.TYPRAV_KOD = R.KOD "
        "WHERE P.STAV_DAT < 1 AND V.OPSUB_ID = ? "
        "ORDER BY T.CISLO_TEL, P.ZDPAZE_KOD, P.DRUH_CISLOVANI_PAR, P.KMENOVE_CISLO_PAR, P.PODDELENI_CISLA_PAR");
    // An identifier is bound as a value: as a number, or as the text of a pseudonymous one.
    int64_t owner = 0;
    const auto [end, ec] = std::from_chars(id.data(), id.data() + id.size(), owner);
    // The number counts only when the whole text was read: "123" is bound as an integer, while
    // "12a" or a value too long for 64 bits is bound as text.
    if (ec == std::errc() && end == id.data() + id.size())
        s.BindInt64(1, owner);
    else
        s.BindText(1, id);
    while (s.Step()) {
        const int32_t sk = Int(s, 1), zdp = Int(s, 2);
        const int32_t skupina = ParcSkupina(sk, zdp, Int(s, 3) != 0);
        TKnOwnerParcel l;
        l.Skupina = skupina;
        // Only the carried group is lowered; the line text keeps the real one. A group 2 parcel is
        // thus listed as 2 but carries 1, which OwnerLineKey then prefers.
        if (workDrawing && sk != 1 && Int(s, 6) == 13 && skupina != 3)
            l.Skupina = skupina - 1;
        const std::string parcel = OwnerParcelText(Int(s, 0), skupina, Int(s, 4), Int(s, 5));
        l.Line = Format("%-19s LV=%-6s %s - %s",
                        {parcel, std::to_string(Int(s, 7)), TrimA(s.ColumnText(8)), TrimA(s.ColumnText(9))});
        lines.push_back(std::move(l));
    }
    return lines;
}

TKnPlace VyberMisto(const TDbSelRec1A& found, double radius) {
    TKnPlace place;
    if (found.empty())
        return place;
    // A flagged first record is still used when it is the only one.
    place.Index = found[0].flg != 0 && found.size() > 1 ? 1 : 0;
    const TDRect& box = found[size_t(place.Index)].Okno;
    // A box of 30 by 40 has a diagonal of 50, so the radius becomes 35 unless the caller asked for
    // more.
    place.Radius = std::max({radius, 0.7 * std::hypot(box.X2 - box.X1, box.Y2 - box.Y1), 30.0});
    return place;
}

TKnParcelLabels PopisParcely(TDmKnAdo& dm) {
    TKnParcelLabels l;
    const platform::TDbQuery& q = dm.QParT;
    if (q.IsEmpty() || q.Eof())
        return l;
    const auto number = [&q](const char* column) {
        // A column the query does not have reads as 0, so the labels also work with a narrower
        // query.
        return q.FindField(column) >= 0 ? q.Fld(column).AsInteger() : 0;
    };
    if (q.FindField("IDENT_BUD") >= 0 && TrimA(q.Fld("IDENT_BUD").AsString()) == "a") {
        // The building query must be open and on a record before its fields are read; otherwise
        // LabCP stays empty.
        const bool building = dm.QBUD.Active() && !dm.QBUD.IsEmpty() && !dm.QBUD.Eof();
        l.LabCP = building ? TrimA(dm.Obec_C_P(dm.QBUD)) : std::string();
        if (l.LabCP.empty() && building && dm.QBUD.FindField("ZKRATKA") >= 0)
            l.LabCP = TrimA(dm.QBUD.Fld("ZKRATKA").AsString());
    }
    const int32_t puv = number("KATUZE_KOD_PUV");
    if (puv != 0)
        l.LabOldKU = "Původní kat. úz.=" + dm.KatuzeToName(puv);
    l.LabSK = Format("SK=%d", {ParcSkupina(number("DRUH_CISLOVANI_PAR"), number("ZDPAZE_KOD"), puv != 0)});
    // The sheet number comes from the module's C_TEL and not from a column of the query.
    l.LV = dm.C_TEL;
    l.Label1 = "LV=" + dm.C_TEL;
    return l;
}

void PripravVlastniky(TDmKnAdo& dm, TKnOwners kind) {
    struct TRule {
        const char* Where;
        const char* Order; // nullptr: the query's own
    };
    // The rows stand in the order of TKnOwners, because the kind is used as the index. A null
    // fails each of these comparisons, so an owner without a type is in neither of the first two
    // lists.
    static constexpr TRule rules[] = {{"TRIM(OPSUB_TYPE) <> 'OFO'", nullptr},
                                      {"TRIM(OPSUB_TYPE) = 'OFO'", nullptr},
                                      {"ICO > '0'", "ICO"},
                                      {"RODNE_CISLO > '1'", nullptr}};
    const TRule& rule = rules[size_t(kind)];
    platform::TDbQuery& q = dm.QOpSubX;
    try {
        if (!dm.DbKN)
            return;
        dm.PrepareQOpSubX(kind == TKnOwners::Rc);
        // The filter has to stand before the sorting, so the prepared text is cut at its last
        // ORDER BY. For Ico the tail becomes " WHERE ICO > '0' ORDER BY ICO"; the other kinds get
        // the old sorting back.
        const size_t order = q.SQL.rfind(" ORDER BY ");
        if (order == std::string::npos)
            return;
        q.SQL = q.SQL.substr(0, order) + " WHERE " + rule.Where +
                (rule.Order ? std::string(" ORDER BY ") + rule.Order : q.SQL.substr(order));
        q.Open();
    } catch (const platform::Exception&) {
        // A database error is not passed on; the caller sees it only as a closed query.
        q.Close();
    }
}

bool NajedZacatek(platform::TDbDataSet& ds, const char* column, const std::string& text) {
    const int32_t f = ds.Active() && !text.empty() ? ds.FindField(column) : -1;
    if (f < 0)
        return false;
    // Values are read by row index without moving the dataset, so a failed search leaves the
    // current record alone.
    for (int32_t r = 0; r < ds.RecordCount(); ++r)
        if (platform::FieldText(ds.Value(r, f)).starts_with(text)) {
            ds.MoveTo(r);
            return true;
        }
    return false;
}

namespace {

// A whole token as a number.
bool Number(std::string_view token, int64_t& value) {
    // Trailing characters and numbers beyond 64 bits are refused. A minus sign is accepted, so
    // callers check the sign themselves.
    const auto [end, ec] = std::from_chars(token.data(), token.data() + token.size(), value);
    return !token.empty() && ec == std::errc() && end == token.data() + token.size();
}

bool Positive(std::string_view token, int64_t& value) {
    return Number(token, value) && value > 0;
}

} // namespace

// Only the first three tokens are read, as OwnerParcelText writes them. "600016 2 145/3" gives
// territory 600016 and key 200145003; with a carried group of 1 the key is 100145003. The outputs
// are set only on success.
bool OwnerLineKey(const std::string& line, int32_t skupina, int32_t& ku, int64_t& key) {
    std::vector<std::string_view> tokens;
    const std::string_view text(line);
    for (size_t b = text.find_first_not_of(' '); b != std::string_view::npos && tokens.size() < 3;) {
        const size_t e = std::min(text.find(' ', b), text.size());
        tokens.push_back(text.substr(b, e - b));
        b = text.find_first_not_of(' ', e);
    }
    int64_t area = 0, group = skupina, stem = 0, pod = 0;
    // The line's own group is parsed only when none is carried, but its token must be present in
    // either case, since the stem is the third.
    if (tokens.size() < 3 || !Positive(tokens[0], area) || (skupina == 0 && !Positive(tokens[1], group)))
        return false;
    const size_t slash = tokens[2].find('/');
    if (!Positive(tokens[2].substr(0, slash), stem))
        return false;
    // A slash must be followed by a number: "145/" is refused, while "145" alone has subdivision
    // 0.
    if (slash != std::string_view::npos && (!Number(tokens[2].substr(slash + 1), pod) || pod < 0))
        return false;
    ku = int32_t(area);
    key = group * 100000000 + stem * 1000 + pod;
    return true;
}

} // namespace tarvo
