/*
 * Finds a territory, an owner or a parcel in the register, runs the user's or a fixed query over
 * the folder's tables and shows a parcel in a drawing. The functions keep no state of their own:
 * they work on the data module passed in, moving its table cursors and sharing its one query,
 * PaQuery, and its one result table, TbHl. A query travels as text lines through OpenQuery into
 * PaQuery, and its rows are then copied into TbHl, filtered when asked, with the query closed
 * afterwards. User text goes through PrepareSqlLines before RunEnSql. Functions that switch a
 * table's index for a lookup put the usual one back, except EnHledej, which leaves the table on
 * the searched order.
 */
#include "cadastre/register/EnHled1.h"

#include "cadastre/register/DmEnDat.h"
#include "display/DGBroker_View.h" // FitPunkt
#include "display/DgData.h"
#include "display/DgData_DbList.h" // TDbLinkRec, TDbSelRec1A
#include "display/ChybyKrok.h"    // UkazNaMape
#include "foundation/DSysUtil_Text.h"
#include "foundation/DStream_RecFile.h" // TObjSelectFile
#include "foundation/DbfUtil.h" // TestPolozekDataSet
#include "platform/DataSetText.h"
#include "platform/DbSqlText.h" // StripFqbModel
#include "platform/DbfSql.h"
#include "platform/Exception.h"
#include "platform/Format.h"
#include "platform/Messages.h"
#include "platform/Path.h"
#include "platform/Utf8.h"
#include "workdrawing/DWorkGds.h" // TGdsPoly

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <utility>

namespace tarvo {

namespace {

using platform::Format;

// Gives the bare table name that the FROM clauses use, so a file "nyspa007.dbf" in some folder
// becomes "NYSPA007".
std::string UpperBase(const std::string& file) {
    return platform::UpperCaseUtf8(platform::ChangeFileExt(platform::ExtractFileName(file), ""));
}

// The order number is padded to three digits, so 7 looks for NYSPA007.DBF; the search ignores case
// because the files may be stored in either.
bool ParcelFileExists(const TDmEn2& dm, int32_t porCis) {
    return !platform::FindFileNoCase(platform::IncludeTrailingPathDelimiter(dm.EnPath()) +
                                     Format("NYSPA%3.3d.DBF", {porCis}))
                .empty();
}

// The first "--" outside quotes, npos when none.
size_t CommentStart(const std::string& line) {
    // Holds the quote character that is open, or 0. Only the same character closes it, so an
    // apostrophe inside double quotes changes nothing. For 'a--b' -- c the dashes inside the
    // literal are passed over and the result is 7.
    char quote = 0;
    for (size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (quote) {
            if (c == quote)
                quote = 0;
        } else if (c == '\'' || c == '"') {
            quote = c;
        } else if (c == '-' && i + 1 < line.size() && line[i + 1] == '-') {
            return i;
        }
    }
    return std::string::npos;
}

// The search resumes behind the inserted text, so a replacement is not replaced again: "::::"
// becomes "::", not ":". The text searched for must not be empty, or the loop would not end.
void Replace(std::string& s, std::string_view from, std::string_view to) {
    for (size_t p = s.find(from); p != std::string::npos; p = s.find(from, p + to.size()))
        s.replace(p, from.size(), to);
}

// Copies the query's rows into TbHl with its structure.
void CopyToTbHl(TDmEn2& dm) {
    // Needs PaQuery open, since both the field structure and the values are read from it; it is
    // closed only after the last row has been copied.
    platform::TDbQuery& q = dm.PaQuery;
    dm.ThCopyStructure(&q, false);
    const int32_t n = q.FieldCount();
    for (int32_t r = 0; r < q.RecordCount(); ++r) {
        const int32_t row = dm.TbHl.Append();
        for (int32_t f = 0; f < n; ++f)
            dm.TbHl.SetValue(row, f, q.Value(r, f));
    }
    if (dm.TbHl.RecordCount() > 0)
        dm.TbHl.SetRecNo(0);
    q.Close();
}

// Clears the shared query before checking the input, so even a false result discards what PaQuery
// held, the parcel list included. False means nothing was run; an error raised by Open passes to
// the caller.
bool OpenQuery(TDmEn2& dm, const std::vector<std::string>& lines) {
    platform::TDbQuery& q = dm.PaQuery;
    q.Close();
    q.SQL.clear();
    q.ClearParams();
    if (lines.empty() || !dm.Sql)
        return false;
    for (const std::string& l : lines)
        q.SQL += (q.SQL.empty() ? "" : "\n") + l;
    q.Open();
    return true;
}


} // namespace

// Walks the whole catalogue with its own cursor and leaves it on the first record, not on the one
// it stood on before.
TEnKuBoxes EnKuBoxes(TDmEn2& dm) {
    TEnKuBoxes b;
    TEnTable& k = dm.DBKatal;
    if (!k.Active())
        return b;
    for (k.First(); !k.Eof(); k.Next()) {
        const int32_t por = static_cast<int32_t>(k.AsInteger("PORCIS"));
        if (por <= 0 || !ParcelFileExists(dm, por))
            continue;
        b.Names.push_back(k.AsString("NAZEV"));
        b.PorCis.push_back(Format("%3.3d", {por}));
        b.Idents.push_back(k.AsString("IDENTCIS"));
    }
    // The three lists are sorted separately, so the same row in two of them need not be the same
    // territory. A choice therefore has to be looked up by its text, not by its position.
    for (auto* v : {&b.Names, &b.PorCis, &b.Idents})
        std::sort(v->begin(), v->end());
    k.First();
    return b;
}

int32_t PorCisOfName(TDmEn2& dm, const std::string& name) {
    TEnTable& k = dm.DBKatal;
    if (!k.Active())
        return 0;
    // The name index puts equal names next to each other, which lets the loop step over those with
    // order number 0. With two rows "Lhota" numbered 0 and 12 the result is 12.
    k.SetIndex("NAZEV", {{"NAZEV", 0}});
    int32_t por = 0;
    if (k.FindNearest(k.MakeKey({name})))
        for (; !k.Eof(); k.Next()) {
            por = static_cast<int32_t>(k.AsInteger("PORCIS"));
            if (por != 0 || k.AsString("NAZEV") != name)
                break;
        }
    // Back to the catalogue's KATUZ order, also when the search found nothing.
    k.SetIndex("KATUZ", {{"KATUZ", 5}});
    return por;
}

// The whole trimmed text must be one number in range: "007" gives 7, while "7a", an empty text and
// an overflowing number give 0.
int32_t PorCisOfText(const std::string& text) {
    const std::string t = TrimA(text);
    int32_t v = 0;
    const auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    return ec == std::errc() && p == t.data() + t.size() ? v : 0;
}

int32_t PorCisOfIdent(TDmEn2& dm, const std::string& ident) {
    TEnTable& k = dm.DBKatal;
    if (!k.Active())
        return 0;
    k.SetIndex("IDENTCIS", {{"IDENTCIS", 0}});
    // The order number is read before the index is switched back, because SetIndex rebuilds the
    // order and the found record need not stay current.
    const int32_t por = k.FindNearest(k.MakeKey({ident})) ? static_cast<int32_t>(k.AsInteger("PORCIS")) : 0;
    k.SetIndex("KATUZ", {{"KATUZ", 5}});
    return por;
}

std::vector<std::string> OwnersQueryLines(const TDmEn2& dm, int32_t stFiltr, int32_t stSort) {
    // One text serves as both the leading select columns and the ORDER BY, so the columns appear
    // in the order in which the rows are sorted. Any stSort other than 2 or 3 sorts by name.
    const char* sort = stSort == 2   ? "LVCIS,NAZEV,PARSKUP,PARCIS,PARPOD"
                       : stSort == 3 ? "PARSKUP,PARCIS,PARPOD,LVCIS,NAZEV"
                                     : "NAZEV,LVCIS,PARSKUP,PARCIS,PARPOD";
    // Ownership entries (B) join parcels (A) by title deed and owners (C) by IDENT with UVCHAR. A
    // parcel whose deed has two owners therefore appears twice, once for each.
    std::vector<std::string> l = {"SELECT",
                                  std::string("  ") + sort + ",VYMERA,DRUHPOZ",
                                  "FROM " + UpperBase(dm.DBuv.FileName) + " as B,",
                                  "     " + UpperBase(dm.DBpa.FileName) + " as A,",
                                  "     " + UpperBase(dm.DBoborg.FileName) + " as C",
                                  "WHERE ELLVCIS=LVCIS AND B.IDENT=C.IDENT AND B.UVCHAR=C.UVCHAR"};
    // These conditions extend the WHERE line, so they have to be added before ORDER BY. Other
    // filter values add nothing.
    if (stFiltr == 1)
        l.push_back("AND DRUHPOZ=13");
    else if (stFiltr == 2)
        l.push_back("AND DRUHPOZ<>13");
    l.push_back(std::string("ORDER BY ") + sort);
    return l;
}

// A colon that starts no parameter name and is not doubled is a broken parameter.
void CheckParams(const std::string& line) {
    char quote = 0;
    for (size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (quote) {
            quote = c == quote ? 0 : quote;
        } else if (c == '\'' || c == '"') {
            quote = c;
        } else if (c == ':') {
            // At the end of the line the next character counts as 0, so a trailing colon is
            // refused as well.
            const char n = i + 1 < line.size() ? line[i + 1] : 0;
            if (n == ':') {
                ++i;
                continue;
            }
            // The cast is needed because isalpha is undefined for negative values, which bytes of
            // UTF-8 letters can be where char is signed.
            if (!(std::isalpha(static_cast<unsigned char>(n)) || n == '_'))
                throw platform::EConvertError("Chyba v definici parametru");
        }
    }
}

// Names are appended to hidden without clearing it, so the caller decides whether to start with an
// empty list.
std::vector<std::string> PrepareSqlLines(const std::string& text0, std::vector<std::string>& hidden) {
    // The visual query builder's model is no part of the statement.
    const std::string text = platform::StripFqbModel(text0);
    std::vector<std::string> lines;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        start = end + 1;
        // The comment is read for column names before it is cut off. "-- hide: a, B" adds "A" and
        // "B"; empty names between commas are dropped, and a line holding nothing but a comment
        // disappears.
        if (const size_t c = CommentStart(line); c != std::string::npos) {
            const std::string comment = TrimA(line.substr(c + 2));
            if (platform::UpperCaseUtf8(comment.substr(0, 5)) == "HIDE:") {
                std::string names = comment.substr(5);
                for (size_t p = 0; p <= names.size();) {
                    size_t q = names.find(',', p);
                    if (q == std::string::npos)
                        q = names.size();
                    if (std::string n = TrimA(names.substr(p, q - p)); !n.empty())
                        hidden.push_back(platform::UpperCaseUtf8(n));
                    p = q + 1;
                }
            }
            line.erase(c);
        }
        line = TrimA(line);
        if (line.empty())
            continue;
        // The check must come before the replacement: once "::" has become ":", a doubled colon
        // could no longer be told from a broken parameter.
        CheckParams(line);
        Replace(line, "::", ":");
        lines.push_back(line);
    }
    return lines;
}

bool RunEnSql(TDmEn2& dm, const std::vector<std::string>& lines, const TResultFilter& filter, TGDSource* own) {
    platform::TDbQuery& q = dm.PaQuery;
    if (!OpenQuery(dm, lines))
        return false;
    // Closes the query on every way out from here, also when filtering or copying raises an error.
    struct TCloseQuery {
        platform::TDbQuery& Q;
        ~TCloseQuery() { Q.Close(); }
    } closeQuery{q};
    TMapJmDbPolObj map;
    TestPolozekDataSet(q, map);
    // The list position is wanted only when the rows are both filtered by the list and ordered by
    // it.
    const bool JeRecNo = filter.List && filter.DleSeznamu;
    // The caller's filter is constant, so DefBody is switched off in a copy.
    TResultFilter f = filter;
    f.DefBody = false;
    const std::vector<TPassedRow> passed = FilterRows(q, dm.DgLink, map, own, f);
    dm.ThCopyStructure(&q, JeRecNo);
    const int32_t n = q.FieldCount();
    {
        const platform::TDisableControlsGuard quiet(dm.TbHl);
        // Rows are written in the order FilterRows returned them, while p.Row points back to the
        // row of the query. With n query fields at 0 to n-1, the extra "RecNo_" field sits at
        // index n.
        for (const TPassedRow& p : passed) {
            const int32_t row = dm.TbHl.Append();
            for (int32_t i = 0; i < n; ++i)
                dm.TbHl.SetValue(row, i, q.Value(p.Row, i));
            if (JeRecNo)
                dm.TbHl.SetValue(row, n, p.RecNo);
        }
    }
    if (dm.TbHl.RecordCount() > 0)
        dm.TbHl.SetRecNo(0);
    return true;
}

// Only type 1 works without the price table; RunBonity uses the same test, so the offer and the
// run agree.
bool BonityEnabled(const TDmEn2& dm, int32_t typ) {
    return typ == 1 || dm.DbBonCen.Active();
}

std::string BonityHint(const TDmEn2& dm, int32_t typ) {
    return BonityEnabled(dm, typ) ? "Zadejte rozmezí čísel LV a klikněte na tlačítko.\rTisk provedete kliknutím "
                                    "pravým tlačítkem myši - a volbou Tisk."
                                  : "Není přítomen soubor bonit.";
}

std::vector<std::string> BonityQueryLines(const TDmEn2& dm, int32_t typ, int32_t lv1, int32_t lv2) {
    const std::string ppp = dm.KuPorc;
    if (typ == 1)
        return {"SELECT",
                "LVCIS, PARSKUP, PARCIS, PARPOD, VYMERA, DRUHPOZ, NEMOCHR, NEMVYUZ, CPCE, VLVZTAH ",
                Format("FROM  NYSPA%s ", {ppp}),
                "WHERE",
                Format("LVCIS>=%d and LVCIS<=%d ", {lv1, lv2}),
                "order by LVCIS, PARSKUP, PARCIS, PARPOD;"};
    // The price table is registered on the connection under its own name: no path enters the text.
    const std::string price = platform::QuoteDbName(dm.bo_Cena), bpej = platform::QuoteDbName(dm.bo_BPEJ);
    // A parcel can have several valued areas, so they are summed by parcel: 200 at price 5 and 100
    // at price 8 give VYMERA 300 and CENABON 1800. LVCIS is not a grouping column and is therefore
    // taken through MAX. The joins leave out parcels without a valuation and codes missing from
    // the price table.
    return {"SELECT",
            "MAX(PA.LVCIS) as CISLV,",
            "PA.PARSKUP, PA.PARCIS, PA.PARPOD,",
            "sum(BO.VYMERA) as VYMERA,",
            Format("sum(CB.%s*BO.VYMERA ) as CENABON", {price}),
            Format("FROM  NYSPA%s PA, NYSBO%s BO, BONCENY CB", {ppp, ppp}),
            "WHERE",
            Format("LVCIS>=%d and LVCIS<=%d and", {lv1, lv2}),
            "PA.PARSKUP=BO.PARSKUP AND PA.PARCIS=BO.PARCIS AND ",
            Format("PA.PARPOD=BO.PARPOD AND BO.BONITA=CB.%s", {bpej}),
            "Group by PA.PARSKUP, PA.PARCIS, PA.PARPOD",
            "order by CISLV, PA.PARSKUP, PA.PARCIS, PA.PARPOD, CENABON DESC;"};
}

bool RunBonity(TDmEn2& dm, int32_t typ, int32_t lv1, int32_t lv2, const TResultFilter& filter, TGDSource* own) {
    if (!BonityEnabled(dm, typ) || !dm.Sql)
        return false;
    // The price table is registered only if the connection does not know BONCENY yet; this has to
    // happen before the query that names it is opened.
    if (typ == 0 && !dm.Sql->FileOf("BONCENY").size())
        dm.Sql->RegisterTable("BONCENY", dm.DbBonCen.FileName);
    platform::TDbQuery& q = dm.PaQuery;
    if (!OpenQuery(dm, BonityQueryLines(dm, typ, lv1, lv2)))
        return false;
    const int32_t skup = q.FindField("PARSKUP"), cis = q.FindField("PARCIS"), pod = q.FindField("PARPOD");
    // Without a usable window, a drawing or the three parcel columns there is nothing to match
    // against, so all rows are taken. CopyToTbHl closes the query itself, which is why the closing
    // guard below starts only after this branch.
    if (!filter.Okno || filter.OknoTyp < 1 || !own || skup < 0 || cis < 0 || pod < 0) {
        CopyToTbHl(dm);
        return true;
    }
    struct TCloseQuery {
        platform::TDbQuery& Q;
        ~TCloseQuery() { Q.Close(); }
    } closeQuery{q};
    // The link values of the window's elements, sorted.
    const bool workDrawing = dynamic_cast<TGdsPoly*>(own) != nullptr;
    TObjSelectFile sf("$.$", fmCreate, 1, false);
    // Window type 1 passes the rectangle and the higher types pass the fence, both through the
    // same untyped parameter.
    void* par = filter.OknoTyp == 1 ? const_cast<TDRect*>(&filter.Lim) : filter.Fenc;
    own->VyberDbLinky(filter.OknoTyp, dm.DgLink ? dm.DgLink->EntNum() : 0, par, &sf);
    std::vector<int64_t> links;
    TObjSelect rec;
    // Records count from 1. The work drawing's value is read as unsigned before widening, so one
    // with the top bit set stays positive and can equal the key computed below.
    for (int32_t i = 1; i <= sf.NumRec(); ++i)
        if (sf.ReadRecNum(&rec, i))
            links.push_back(workDrawing ? int64_t(uint32_t(rec.Data.ccN().ParPodDil)) : int64_t(rec.Data.IDO4));
    // binary_search below requires sorted values; duplicates from several elements of one parcel
    // do no harm.
    std::sort(links.begin(), links.end());
    const auto number = [&](int32_t row, int32_t f) { return std::atoll(platform::FieldText(q.Value(row, f)).c_str()); };
    dm.ThCopyStructure(&q, false);
    const int32_t n = q.FieldCount();
    {
        const platform::TDisableControlsGuard quiet(dm.TbHl);
        for (int32_t r = 0; r < q.RecordCount(); ++r) {
            // Group 2, number 345, subdivision 2 give 200345002. The product is computed in 64
            // bits, because number returns the result of atoll.
            const int64_t link = number(r, skup) * 100000000 + number(r, cis) * 1000 + number(r, pod);
            if (!std::binary_search(links.begin(), links.end(), link))
                continue;
            const int32_t row = dm.TbHl.Append();
            for (int32_t f = 0; f < n; ++f)
                dm.TbHl.SetValue(row, f, q.Value(r, f));
        }
    }
    if (dm.TbHl.RecordCount() > 0)
        dm.TbHl.SetRecNo(0);
    return true;
}

// Looks at the columns only, so an empty result with these three fields still counts.
bool ResultHasParcels(const TDmEn2& dm) {
    const platform::TDataSet& t = dm.TbHl;
    return t.Active() && t.FindField("PARSKUP") >= 0 && t.FindField("PARCIS") >= 0 && t.FindField("PARPOD") >= 0;
}

// "Zobraz"

int64_t EnParcLink(const TDmEn2& dm, bool ownFormat) {
    // For PARSKUP 2, DRUHPOZ 13, PARCIS 45 and PARPOD 1 an own-format drawing gets 100045001, any
    // other 200045001.
    int64_t kind = dm.DBpa.AsInteger("PARSKUP");
    if (ownFormat && kind == 2 && dm.DBpa.AsInteger("DRUHPOZ") == 13)
        kind = 1;
    return kind * 100000000 + dm.DBpa.AsInteger("PARCIS") * 1000 + dm.DBpa.AsInteger("PARPOD");
}

// A box of 30 × 40 has the diagonal 50 and gives 35; with an area of 2500 the root, 50, wins. A
// negative area counts as 0, which keeps the square root defined, and a point-like box still gets
// 30.
double EnViewRadius(const TDRect& box, double vymera) {
    const double diagonal = std::hypot(box.X2 - box.X1, box.Y2 - box.Y1);
    return std::max({0.7 * diagonal, std::sqrt(std::max(vymera, 0.0)), 30.0});
}

bool EnZobraz(const TDmEn2& dm, TGDSource& gds, bool ownFormat, TObjSelect& Osel) {
    if (dm.DBpa.Eof())
        return false;
    TDbLinkRec id;
    id.DbLink4 = EnParcLink(dm, ownFormat);
    TDbSelRec1A sel;
    if (!gds.GetMsLink(id, 0, dm.PorCis(), sel, int32_t(dm.DBpa.AsInteger("PARDIL"))) || sel.empty())
        return false;
    // With several elements for the parcel, the first decides both the view and the point passed
    // on.
    const TDbSelRec1& el = sel.front();
    // A drawing without a broker or an open view is not zoomed, but the parcel is still reported
    // below.
    if (TGDBroker* broker = gds.BRO(); broker && !broker->GDV.empty())
        broker->GDV.front()->FitPunkt(DRectCenter(el.Okno), EnViewRadius(el.Okno, dm.DBpa.AsFloat("VYMERA")));
    // Osel is written only once an element has been found, so after a false result the caller's
    // selection is unchanged.
    Osel = TObjSelect{};
    Osel.Source = gds.GdsHandle();
    Osel.Data.IDO4 = id.DbLink4;
    Osel.Data.P[0] = el.Centr;
    TChybyKrok::UkazNaMape(Osel);
    return true;
}

namespace enhled1 {

// The title deed leads the key, so the parcels of one deed lie together and can be taken as a
// single range.
const std::vector<TEnTable::TKeyPart> KeyLvParc = {
    {"LVCIS", 5}, {"PARSKUP", 1}, {"PARCIS", 5}, {"PARPOD", 3}, {"PARDIL", 0}};

} // namespace enhled1
using enhled1::KeyLvParc;

// The chosen table stays on the index set here. Group, number and subdivision share one index, so
// their values must be given in that order whichever field is searched.
void EnHledej(TDmEn2& dm, TEnHledPole pole, const std::vector<std::string>& values) {
    TEnTable& t = pole == TEnHledPole::Nazev || pole == TEnHledPole::RcIco ? dm.DbObOrgH : dm.DbPaH;
    if (!t.Active())
        return;
    switch (pole) {
    case TEnHledPole::Skup:
    case TEnHledPole::Parc:
    case TEnHledPole::Pod:
        t.SetIndex("PARCELA", EnKeyParcela());
        break;
    case TEnHledPole::LvCis:
        t.SetIndex("LVPARC", KeyLvParc);
        break;
    case TEnHledPole::CpCe:
        t.SetIndex("CPCE", {{"CPCE", 0}});
        break;
    case TEnHledPole::Nazev:
        t.SetIndex("NAZEV", {{"NAZEV", 0}});
        break;
    case TEnHledPole::RcIco:
        t.SetIndex("IDECHAR", {{"IDENT", 0}});
        break;
    }
    t.FindNearest(t.MakeKey(values));
}

std::vector<std::string> EnOwnerParcels(TDmEn2& dm) {
    std::vector<std::string> lines;
    if (!dm.DbUvH.Active() || !dm.DbPaH.Active())
        return lines;
    TEnTable& pa = dm.DbPaH;
    // Keeps DBpa where it is while DbPaH runs through the parcels. The earlier flag value is kept,
    // as the caller may already have set it.
    const bool wasNe = std::exchange(dm.DbPa_Ne, true);
    pa.SetIndex("LVPARC", KeyLvParc);
    for (dm.DbUvH.First(); !dm.DbUvH.Eof(); dm.DbUvH.Next()) {
        const std::string lv = dm.DbUvH.AsString("ELLVCIS");
        // For deed 12 the lower key holds only the deed and sorts before all its parcels; the
        // upper one fills each further field with nines, so it closes the range after them.
        pa.SetRange(pa.MakeKey({lv}), pa.MakeKey({lv, "9", "99999", "999", "9"}));
        // The deed is compared again as a number. An empty PARDIL is written as "0" because
        // EnParcelOfLine accepts only a line with four numbers.
        for (pa.First(); !pa.Eof(); pa.Next())
            if (pa.AsInteger("LVCIS") == std::atoll(lv.c_str()) && pa.AsInteger("PARSKUP") <= 9)
                lines.push_back(pa.AsString("PARSKUP") + " " + pa.AsString("PARCIS") + "/" + pa.AsString("PARPOD") + " " +
                                (pa.AsString("PARDIL").empty() ? std::string("0") : pa.AsString("PARDIL")));
    }
    // The index change drops the range and moves DbPaH, so it must come before the flag is
    // restored; otherwise that move would drag DBpa along.
    pa.SetIndex("PARCELA", EnKeyParcela());
    dm.DbPa_Ne = wasNe;
    return lines;
}

// Reverses the text built by EnOwnerParcels: "2 12/345 0" gives key 200012345 and part 0. Both
// outputs stay unchanged when the text does not fit.
bool EnParcelOfLine(const std::string& line, int64_t& key, int32_t& dil) {
    int skup = 0, cis = 0, pod = 0, d = 0;
    if (std::sscanf(line.c_str(), "%d %d/%d %d", &skup, &cis, &pod, &d) != 4)
        return false;
    key = int64_t(skup) * 100000000 + int64_t(cis) * 1000 + pod;
    dil = d;
    return true;
}

} // namespace tarvo
