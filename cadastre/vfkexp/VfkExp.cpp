// The VFK change-file export: structure, header, element handlers, points and the blocks written.
#include "cadastre/vfkexp/VfkExp.h"

#include "cadastre/db/DmKnA.h"
#include "cadastre/vfkexp/VfkExp_Gds.h"
#include "foundation/SIGLIB_CodePage.h"
#include "platform/Db.h"
#include "platform/Exception.h"
#include "platform/Files.h"
#include "platform/Stream.h" // EWriteError
#include "platform/Format.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <numbers>

namespace tarvo {

namespace {

// Both ends belong to the range.
bool In(int32_t v, int32_t lo, int32_t hi) {
    return v >= lo && v <= hi;
}

// Only spaces are trimmed, and before the cut, so leading spaces do not use up the limit. A text
// of spaces alone gives "", which ExportText takes as nothing to write.
std::string TrimCut(std::string_view s, size_t n) {
    const auto b = s.find_first_not_of(' ');
    if (b == std::string_view::npos)
        return {};
    std::string t(s.substr(b, s.find_last_not_of(' ') - b + 1));
    return platform::Utf8Left(t, n);
}

} // namespace

// Features up to 998 are scaled to the code list's form, larger ones are codes already: 219 gives
// 21900, 1018 stays 1018.
int32_t VfkBaseKod(int32_t f) {
    return f > 998 ? f : f * 100;
}

// One port serves the whole process and is created at the first call. Its callbacks may be unset,
// so MapList2888 tests each before calling it.
TVfkMapSheetPort& VfkMapSheetPort() {
    static TVfkMapSheetPort port;
    return port;
}

TFExportVfkObj::TFExportVfkObj(const TVfkExpSource& src) : JeVfk2(src.JeVfk2), Src(src) {
    TextFactor = src.TextFactor;
}

// A destructor must not let an exception out, or the program ends; a failed commit is therefore
// swallowed here.
TFExportVfkObj::~TFExportVfkObj() {
    try {
        EndRead();
    } catch (const platform::Exception&) {
        // Left open it is rolled back; the export only reads.
    }
}

// Holds the read transaction for a scope. If one was already open on the connection, BeginRead
// starts nothing and the end of the scope leaves that one alone.
TVfkExpRead::TVfkExpRead(TFExportVfkObj& x) : X(x) {
    X.BeginRead();
}

TVfkExpRead::~TVfkExpRead() {
    try {
        X.EndRead();
    } catch (const std::exception&) {
        // Only read: what failed to end is rolled back with the connection.
    }
}

// Ends the read early and lets a failed commit reach the caller, which the destructor would hide.
// After a successful call the destructor finds FRead empty and does nothing.
void TVfkExpRead::End() {
    X.EndRead();
}

// FRead is set only when this object started the transaction, and that is how EndRead knows
// whether there is one to commit. Repeated calls are harmless, since a held FRead is kept.
void TFExportVfkObj::BeginRead() {
    if (!FRead && Src.DM1 && Src.DM1->DbKN && !Src.DM1->DbKN->InTransaction())
        FRead = std::make_unique<platform::TDbTransaction>(*Src.DM1->DbKN);
}

// The commit is left out when the connection is no longer in a transaction; FRead is dropped in
// either case.
void TFExportVfkObj::EndRead() {
    if (FRead && Src.DM1->DbKN->InTransaction())
        FRead->Commit();
    FRead.reset();
}

bool TFExportVfkObj::TableExists(const std::string& name) const {
    return Src.DM1 && Src.DM1->DbKN && Src.DM1->TableExists(name);
}

// Statements are kept by their full SQL text, so values must be bound, not written into the text,
// or each value would add another statement. The same text returns the same statement, reset and
// unbound: finish reading its rows before asking for that text again.
platform::TDbStatement& TFExportVfkObj::Query(const std::string& sql) {
    auto& q = FQueries[sql];
    if (!q)
        q = std::make_unique<platform::TDbStatement>(Src.DM1->DbKN->Prepare(sql));
    q->Reset();
    q->ClearBindings();
    return *q;
}

int32_t TFExportVfkObj::TypCount() const {
    return Src.TypPPD ? Src.TypPPD->Count() : 0;
}

// The search runs on a local record and rec is written only on success. ExportLinie relies on
// this: when the full code is missing, the base record it already holds stays in place.
bool TFExportVfkObj::FindTyp(int32_t kod, TVfkTYPPPDrecN& rec, bool platny) const {
    if (!Src.TypPPD)
        return false;
    TVfkTYPPPDrecN key;
    key.kod = kod;
    if (!Src.TypPPD->FindTypPPD(key, platny))
        return false;
    rec = key;
    return true;
}

// Switches the source to g, which is not owned here. FTypes is created once and survives a later
// call, so ActivateObj loads the code list only while it is empty.
void TFExportVfkObj::NastavGds(TGdsPoly& g) {
    FGds = &g;
    if (!FTypes)
        FTypes = std::make_unique<TTYPPPDMem>();
    Src = VfkExpSourceOf(g, FTypes.get());
    JeVfk2 = Src.JeVfk2;
    TextFactor = Src.TextFactor;
}

// Returns 0 when ready and 9999 without a database. The blocks are made only on success, so the
// element handlers and ZapisDat, which dereference them, must not run after any other result.
int32_t TFExportVfkObj::ActivateObj() {
    if (!Src.DM1 || !Src.DM1->DbKN)
        return 9999;
    if (FGds && FTypes->Count() == 0)
        LoadVfkTYPPPD(*FTypes);
    int32_t r = 0;
    const std::string file = FindVfkStruct(JeVfk2 == ss_qy15 ? 6 : 4);
    if (!file.empty()) {
        try {
            Struct = ReadVfkStruct(file);
            r = 1;
        } catch (const platform::Exception&) {
            r = 0;
        }
    }
    if (TypCount() > 0)
        r += 2;
    // The structure adds 1 and the type list 2, so a failure returns 1 when both are missing, 2
    // when only the types are missing and 3 when only the structure is.
    if (r != 3)
        return r + 1;
    // SPOL counts only together with SOBR, because ZapisDat reaches positions through the points
    // found in SOBR.
    JeSOBR = TableExists("SOBR");
    JeSPOL = JeSOBR && TableExists("SPOL");
    const auto make = [&](const char* name) { return std::make_unique<TVfkExpDataBlok>(*this, name); };
    B_PAR = make("PAR"), B_BUD = make("BUD"), B_RZO = make("RZO"), B_BDP = make("BDP");
    B_ZPMZ = make("ZPMZ"), B_OP = make("OP"), B_OB = make("OB"), B_HP = make("HP"), B_SBP = make("SBP");
    B_SBM = make("SBM"), B_DPM = make("DPM"), B_ZVB = make("ZVB"), B_OBBP = make("OBBP");
    B_SOBR = make("SOBR"), B_SPOL = make("SPOL"), B_OBPEJ = make("OBPEJ"), B_HBPEJ = make("HBPEJ");
    return 0;
}

void TFExportVfkObj::WriteLine(std::string_view utf8) {
    WriteLines(utf8);
    FOut.Held().Put("\r\n");
    FOut.LineEnd();
}

// Takes text that already carries its line ends. Outside UTF-8 output, a character that ISO 8859-2
// lacks is written as '?'.
void TFExportVfkObj::WriteLines(std::string_view utf8) {
    // Line ends recode to themselves, and no character reaches over one.
    if (FUtf8)
        FOut.Held().Put(utf8);
    else
        FOut.Held().Put(Utf8ToCodePageEx(TCodePage::Iso88592, utf8, '?'));
    FOut.LineEnd();
}

// Joins all held pieces into one string in memory; SaveOutput passes the same pieces on one at a
// time and needs no such copy.
std::string TFExportVfkObj::Output() const {
    std::string s;
    FOut.Each([&s](std::string_view t) { s += t; });
    return s;
}

std::string TFExportVfkObj::TakeOutput() {
    std::string s = Output();
    FOut = {};
    return s;
}

// A failed write throws out of the callback, so WriteFileAtomic does not go on as if the content
// were complete.
void TFExportVfkObj::SaveOutput(const std::string& fileName) const {
    platform::WriteFileAtomic(fileName, [&](const platform::TFileHandle& f) {
        FOut.Each([&](std::string_view t) {
            if (!platform::WriteAll(f.Fd(), t.data(), t.size()))
                throw platform::EWriteError();
        });
    });
}

// Blocks exist only after a successful ActivateObj; before that the limit reaches FOut alone.
void TFExportVfkObj::SetHeldBytes(size_t bytes) {
    FOut.SetLimit(bytes);
    for (TVfkExpDataBlok* b : {B_PAR.get(), B_BUD.get(), B_RZO.get(), B_BDP.get(), B_ZPMZ.get(), B_OP.get(),
                               B_OB.get(), B_HP.get(), B_SBP.get(), B_SBM.get(), B_DPM.get(), B_ZVB.get(),
                               B_OBBP.get(), B_SOBR.get(), B_SPOL.get(), B_OBPEJ.get(), B_HBPEJ.get()})
        if (b)
            b->data.SetLimit(bytes);
}

// FUtf8 must be set before the first line, because WriteLines recodes by it and the HCODEPAGE line
// has to name the code page really used. The time is local, and its text stays in DatumNove.
void TFExportVfkObj::Hlavicka1(const std::string& jmeno, bool utf8) {
    FUtf8 = utf8;
    const std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%d.%m.%Y %H:%M:%S", &tm);
    DatumNove = buf;
    const char* puvod = JeVfk2 == ss_qyd2 ? "LYX2 " : JeVfk2 == ss_qy15 ? "QY15 " : "LYX ";
    WriteLine("&HVYTVORENO;\"" + DatumNove + "\"");
    WriteLine("&HPUVOD;\"" + std::string(puvod) + Src.Verze + "\"");
    WriteLine(std::string("&HCODEPAGE;\"") + (utf8 ? "UTF-8" : "WE8ISO8859P2") + "\"");
    WriteLine("&HJMENO;\"" + (jmeno.empty() ? std::string("LYX") : jmeno) + "\"");
}

// Must run for an element before its handler, since Cancel and AtrId read AtrV. The old links are
// cleared even when the state is below el_St, so nothing carries over from the previous element.
void TFExportVfkObj::GetVfkAtr(const TVfkExpElem& el, int32_t state) {
    AtrV.clear();
    XID_par = 0;
    if (state < el_St)
        return;
    // Links keep their order, because FirstAtr takes the first one, and at most 16 are kept. With
    // PAR links 5 and 9, XID_par ends as 9 while AtrId returns 5.
    for (const TVfkIdRec& a : el.Atr) {
        if (a.kind < vfkAtrHP || a.kind > vfkAtrZVB || AtrV.size() >= 16)
            continue;
        AtrV.push_back(a);
        if (a.kind == vfkAtrPAR)
            XID_par = a.value;
    }
}

// The outputs are left untouched when the element has no link.
bool TFExportVfkObj::FirstAtr(uint32_t& code, int64_t& id) const {
    if (AtrV.empty())
        return false;
    code = AtrV[0].kind;
    id = AtrV[0].value;
    return true;
}

// Returns 0 when there is no link of that kind, and the callers treat 0 as no parcel.
int64_t TFExportVfkObj::AtrId(uint32_t code) const {
    for (const TVfkIdRec& a : AtrV)
        if (a.kind == code)
            return a.value;
    return 0;
}

// Cancels the stored rows whose column col holds id. Ordinary tables are searched by that column,
// from a pass read ahead or by a query for this id; point tables go through the link index to
// single rowids. The test callback lets the caller look at the values of the rows as they are
// erased.
void TFExportVfkObj::EraseBy(TVfkExpDataBlok& b, const std::string& col, int64_t id, const std::string& extra,
                             const TVfkValueTest& test) {
    if (!b.IsOldTable)
        return;
    TEraseWay& w = EraseWay(b, col, extra);
    if (!w.Points) {
        if (const TVfkExpDataBlok::TPass* pass = b.PassReady(*w.Pass)) {
            b.EraseStored(*pass, id, test);
            return;
        }
        platform::TDbStatement& q = Query(w.Sql);
        q.BindInt64(1, id);
        b.EraseRec(q, test);
        return;
    }
    // Only the link is compared, so the 0 in the search pair has no effect. With Links (7,31),
    // (7,30), (9,12) and id 7 the range gives rowids 31 and 30, in the order of the points on the
    // line.
    const auto [from, to] = std::equal_range(w.Links.begin(), w.Links.end(), std::pair<int64_t, int64_t>(id, 0),
                                             [](const auto& a, const auto& b) { return a.first < b.first; });
    if (from == to)
        return;
    // The number of rows wanted goes to PassReady. When it returns no pass, each row is fetched by
    // its own query, and the one statement is reset for each row.
    const TVfkExpDataBlok::TPass* pass = b.PassReady(*w.Pass, to - from);
    platform::TDbStatement* q = pass ? nullptr : &Query(w.Sql);
    for (auto r = from; r != to; ++r) {
        // SBM rows carry no ID: a row met again through another element is skipped by its rowid.
        if (!b.NewRowid(r->second))
            continue;
        if (pass) {
            b.EraseStored(*pass, r->second, test);
            continue;
        }
        q->Reset();
        q->BindInt64(1, r->second);
        b.EraseRec(*q, test);
    }
}

// The SQL, the pass and the link index are built once for each combination of block, column and
// extra condition. The entries hold pointers to passes of the block, so ZapisDat clears the map
// when it drops the passes.
TFExportVfkObj::TEraseWay& TFExportVfkObj::EraseWay(TVfkExpDataBlok& b, const std::string& col,
                                                   const std::string& extra) {
    auto [it, added] = FEraseWays.try_emplace({&b, col, extra});
    TEraseWay& w = it->second;
    if (!added)
        return w;
    // A table without STAV_DAT gets the constant condition 1, so that extra can always start with
    // " AND". With the column and the SBM condition the result is "STAV_DAT = 0 AND
    // PRIZNAK_KONTEXTU = 2".
    const std::string where = std::string(b.Col("STAV_DAT") >= 0 ? "STAV_DAT = 0" : "1") + extra;
    // A table counts as a point table when it has the column PORADOVE_CISLO_BODU.
    w.Points = b.Col("PORADOVE_CISLO_BODU") >= 0;
    if (!w.Points) {
        w.Sql = "SELECT * FROM " + b.Name() + " WHERE " + col + " = ?1 AND " + where;
        w.Pass = &b.Pass(col, where);
        return w;
    }
    // Point tables carry no index on their link columns: one pass maps every link to its rows, and the
    // table's pass holds the rows of that index only.
    w.Links = LinkIndex(b.Name(), col, where);
    w.Sql = "SELECT * FROM " + b.Name() + " WHERE rowid = ?1";
    // The pass uses the same condition as LinkIndex, so the rowids in Links are the rows it
    // covers.
    w.Pass = &b.Pass("rowid", col + " IS NOT NULL AND " + where);
    return w;
}

// Returns pairs of link and rowid, sorted by link and then by the point's order number, as the
// search in EraseBy requires. Rows (link 7, order 2, rowid 30) and (link 7, order 1, rowid 31)
// give (7,31), (7,30).
std::vector<std::pair<int64_t, int64_t>> TFExportVfkObj::LinkIndex(const std::string& table, const std::string& col,
                                                                   const std::string& where) {
    const std::string from = " FROM " + table + " WHERE " + col + " IS NOT NULL AND " + where;
    // Sorted here when every point's order number is a whole number (as the import stores them), by the
    // database otherwise.
    struct TLink {
        int64_t Link, Order, Rowid;
    };
    std::vector<TLink> links;
    platform::TDbStatement q = Src.DM1->DbKN->Prepare("SELECT rowid, " + col + ", PORADOVE_CISLO_BODU" + from);
    bool whole = true;
    while (q.Step() && whole) {
        const platform::TDbStatement::TValue link = q.ColumnValue(1), order = q.ColumnValue(2);
        // Text, a real number or NULL in either column ends the reading; the links gathered so far
        // are then dropped and the database does the ordering.
        whole = link.Storage == platform::TDbStatement::TStorage::Integer &&
                order.Storage == platform::TDbStatement::TStorage::Integer;
        links.push_back({link.Int, order.Int, q.ColumnInt64(0)});
    }
    std::vector<std::pair<int64_t, int64_t>> index;
    index.reserve(links.size());
    if (whole) {
        std::stable_sort(links.begin(), links.end(), [](const TLink& a, const TLink& b) {
            return a.Link != b.Link ? a.Link < b.Link : a.Order < b.Order;
        });
        for (const TLink& l : links)
            index.emplace_back(l.Link, l.Rowid);
        return index;
    }
    platform::TDbStatement s =
        Src.DM1->DbKN->Prepare("SELECT rowid, " + col + from + " ORDER BY " + col + ", PORADOVE_CISLO_BODU");
    while (s.Step())
        index.emplace_back(s.ColumnInt64(1), s.ColumnInt64(0));
    // The database may order links as text, where "10" comes before "9", while EraseBy searches by
    // number. The stable sort puts the links in number order and keeps the point order within each
    // link.
    std::stable_sort(index.begin(), index.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    return index;
}

// The element's first link alone decides what is cancelled, but all entries with its code run. A
// first link of kind HP in ExportLinie thus erases the HP row by ID and its SBP points by HP_ID.
void TFExportVfkObj::Cancel(std::initializer_list<TCancel> table) {
    uint32_t code = 0;
    int64_t id = 0;
    if (!FirstAtr(code, id))
        return;
    for (const TCancel& c : table)
        if (c.Code == code) {
            EraseBy(*c.Blok, c.Col ? c.Col : "ID", id, c.Extra);
        }
}

// The base code plus an addition for the associated feature and one for the line style. Feature
// 203 with associated feature 204 and style 5 gives 20300 + 2 + 50 = 20352; styles not listed add
// nothing.
int32_t TFExportVfkObj::LineTypKod(const TVfkExpElem& el) const {
    const int32_t f = el.Feature;
    int32_t kod = VfkBaseKod(f);
    if (In(f, 201, 206) && In(el.AsocFeature, 201, 206))
        kod += 2;
    switch (el.LineStyle) {
    case 2: kod += 10; break;
    case 5: kod += 50; break;
    case 10: kod += 20; break;
    case 12: kod += 30; break;
    case 13: kod += 40; break;
    default: break;
    }
    return kod;
}

// The row comes first, because its new ID links the points to it. With an ID of 999 or less no
// points are written.
void TFExportVfkObj::NovaLinie(const TVfkExpElem& el, TVfkExpDataBlok& row, TVfkExpDataBlok& points,
                               const char* linkCol) {
    const int64_t id = row.NovyElem(el);
    if (id > 999)
        points.BodyNovy(el, linkCol, id);
}

// With el_St equal to 1 the stored rows linked to the element are cancelled; otherwise new rows
// are made. TypKod and rTYPPPDN are members shared with the blocks, so they must be set before a
// block is called.
void TFExportVfkObj::ExportLinie(const TVfkExpElem& el) {
    const int32_t f = el.Feature;
    if (el_St == 1) {
        // A map line of a planimetric type (or of none in the code list) has SBP points, others SBM.
        TVfkTYPPPDrecN t;
        const bool sbp = !FindTyp(VfkBaseKod(f), t, false) || t.Polohopis;
        const std::string sbm2 = " AND PRIZNAK_KONTEXTU = 2";
        Cancel({{vfkAtrHP, B_HP.get()},
                {vfkAtrHP, B_SBP.get(), "HP_ID"},
                {vfkAtrOB, B_OB.get()},
                {vfkAtrOB, B_SBP.get(), "OB_ID"},
                {vfkAtrDPM, B_DPM.get()},
                {vfkAtrDPM, sbp ? B_SBP.get() : B_SBM.get(), "DPM_ID", sbp ? std::string() : sbm2},
                {vfkAtrBPEJ, B_HBPEJ.get()},
                {vfkAtrBPEJ, B_SBM.get(), "HBPEJ_ID", sbm2},
                {vfkAtrZVB, B_ZVB.get()},
                {vfkAtrZVB, B_SBP.get(), "ZVB_ID"}});
        return;
    }
    TypKod = LineTypKod(el);
    const int32_t base = VfkBaseKod(f);
    // A feature without a base record in the code list writes nothing.
    if (!FindTyp(base, rTYPPPDN, true))
        return;
    // The full code's record where it exists; the base record otherwise.
    const auto full = [&] {
        // Feature 219 with style 10 has the full code 21920. If the list lacks it, TypKod goes
        // back to 21900 and matches the base record still held in rTYPPPDN.
        TVfkTYPPPDrecN t;
        if (FindTyp(TypKod, t, true))
            rTYPPPDN = t;
        else
            TypKod = base;
    };
    if (rTYPPPDN.Polohopis) {
        // Thrown before any row is created, so no part of the line is left in the blocks.
        if (el.HasArc)
            throw platform::Exception(platform::Format(
                "Polylinie %d obsahuje kruhový oblouk%s(ISKN nepodporuje korektně)", {el.Index, std::string("\n")}));
        if (In(f, 201, 206) || f == 219) {
            full();
            // A line that JenSpojena accepts is left out here; ExportSpojenychLine is the method
            // that writes such lines to HP.
            if (!JenSpojena(el))
                NovaLinie(el, *B_HP, *B_SBP, "HP_ID");
        } else if (f == 218 || f == 501 || f == 605) {
            full();
            NovaLinie(el, *B_DPM, *B_SBP, "DPM_ID");
        } else if (In(f, 231, 237)) {
            // These lines take the base code whatever their style, in step with the base record
            // found above.
            TypKod = base;
            NovaLinie(el, *B_ZVB, *B_SBP, "ZVB_ID");
        }
        // Feature 217 (building outline): the OB block defines no new line row.
        return;
    }
    if (f == 223 || f == 224) {
        TVfkTYPPPDrecN t;
        // Unlike the planimetric lines there is no fallback here: without a record for the full
        // code the line is not written.
        if (!FindTyp(TypKod, t, true))
            return;
        rTYPPPDN = t;
        NovaLinie(el, *B_DPM, *B_SBM, "DPM_ID");
    } else if (f == 1040) {
        TypKod = base;
        NovaLinie(el, *B_HBPEJ, *B_SBM, "HBPEJ_ID");
    }
}

// Does its own lookup and changes no member, so it can be asked about an element before
// ExportLinie has handled it.
bool TFExportVfkObj::JenSpojena(const TVfkExpElem& el) const {
    const int32_t f = el.Feature;
    TVfkTYPPPDrecN t;
    return el.VfkPartPoints && (In(f, 201, 206) || f == 219) && FindTyp(VfkBaseKod(f), t, true) && t.Polohopis;
}

// Works on a copy, so dropping the vertices of Kind 0 does not touch the caller's element. If
// fewer than two vertices are left there is no line, and nothing is written.
void TFExportVfkObj::ExportSpojenychLine(const TVfkExpElem& el, bool onlyReal) {
    TVfkExpElem copy = el;
    if (onlyReal)
        std::erase_if(copy.V, [](const TVfkExpVertex& v) { return v.Kind == 0; });
    if (copy.V.size() < 2)
        return;
    TypKod = LineTypKod(copy);
    NovaLinie(copy, *B_HP, *B_SBP, "HP_ID");
}

void TFExportVfkObj::ExportPcb(const TVfkExpElem& el, bool isText) {
    if (el_St == 1) {
        Cancel({{vfkAtrOBBP, B_OBBP.get()}});
        return;
    }
    TypKod = VfkBaseKod(el.Feature);
    if (FindTyp(TypKod, rTYPPPDN, true))
        B_OBBP->NovyPCB(el, isText);
}

// OP holds several kinds of rows for one parcel, so the cancelling is limited to OPAR_TYPE 'PPC'.
// Without that limit, cancelling a text would also erase the parcel's 'PC' and 'ZDP' rows.
void TFExportVfkObj::ExportText(const TVfkExpElem& el) {
    const int32_t f = el.Feature;
    if (el_St == 1) {
        Cancel({{vfkAtrDPM, B_DPM.get()},
                {vfkAtrPAR, B_OP.get(), "PAR_ID", " AND OPAR_TYPE = 'PPC'"},
                {vfkAtrOBBP, B_OBBP.get()},
                {vfkAtrBPEJ, B_OBPEJ.get()}});
        return;
    }
    TypKod = VfkBaseKod(f);
    if (!FindTyp(TypKod, rTYPPPDN, true) || rTYPPPDN.typ_prvku != 4)
        return;
    if (f == 1018) {
        // The text of feature 1018 is written as a row of its parcel, so an element without a PAR
        // link gives no row; nor does an empty text.
        const int64_t par = AtrId(vfkAtrPAR);
        if (par == 0)
            return;
        TVfkNovePcRec npc;
        npc.cislo = TrimCut(el.Text, 15);
        if (npc.cislo.empty())
            return;
        npc.P = el.V.empty() ? TVfkPoint{} : TVfkPoint{el.V[0].X, el.V[0].Y};
        npc.Id_Par = par;
        npc.OparT = "PPC";
        npc.vel = el.Height;
        npc.Rot = el.Rot;
        npc.uch = ToKokCentrFn(el.Just);
        B_OP->NovyPopisCentroidu(npc);
    } else if (f == 1042 || f == 1043) {
        B_OBPEJ->NovyPopisBonity(el);
    } else {
        B_DPM->NovyText(el);
    }
}

void TFExportVfkObj::ExportSymbol(const TVfkExpElem& el) {
    const int32_t f = el.Feature;
    if (el_St == 1) {
        Cancel({{vfkAtrOB, B_OB.get()},
                {vfkAtrDPM, B_DPM.get()},
                {vfkAtrPAR, B_OP.get(), "PAR_ID", " AND OPAR_TYPE = 'ZDP'"},
                {vfkAtrOBBP, B_OBBP.get()}});
        return;
    }
    TypKod = VfkBaseKod(f);
    if (!FindTyp(TypKod, rTYPPPDN, true))
        return;
    // The symbol's row must be made first: its NovID then links the SBP point to it through the
    // given column.
    const auto onPoint = [&](TVfkExpDataBlok& b, const char* typ, const char* link) {
        b.NovySymbCB(el, typ);
        B_SBP->BodSymbolu(el.Bod, link, b.NovID);
    };
    if (rTYPPPDN.Polohopis) {
        if (In(f, 101, 104))
            onPoint(*B_OBBP, "ZB", "OBBP_ID");
        else if (f == 105)
            onPoint(*B_DPM, "MEZ", "DPM_ID");
        else if (f == 411 || f == 420 || f == 601 || f == 602 || f == 604)
            onPoint(*B_DPM, "BDPP", "DPM_ID");
        return;
    }
    // These features get no row. Of the remaining ones 424 goes to OB, and the rest go to DPM as
    // symbols placed by coordinates.
    if (In(f, 301, 308) || In(f, 314, 316) || f == 318 || f == 319 || f == 404 || f == 405 || In(f, 701, 703) ||
        In(f, 802, 804))
        return;
    const TVfkPoint p = el.V.empty() ? TVfkPoint{} : TVfkPoint{el.V[0].X, el.V[0].Y};
    if (f == 424)
        B_OB->NovySymbXY(p.X, p.Y, "ZDB", 0, el.Rot, el.Height);
    else
        B_DPM->NovySymbXY(p.X, p.Y, "BPP", 0, el.Rot, el.Height);
}

// The set lets an element through once, however many centroids it is called with; the index is
// recorded before any other test, so an element that writes nothing is used up too.
void TFExportVfkObj::ExportCentr(const TVfkExpElem& el, const TVfkExpCentroid& c) {
    if (!CentrPopsan.insert(el.Index).second)
        return;
    if (el_St == 1) {
        const int64_t par = XID_par != 0 ? XID_par : AtrId(vfkAtrPAR);
        if (par == 0)
            return;
        // The flag is only ever raised by TstJeSbmVazba, so it must be lowered before the rows of
        // this parcel are tested.
        JeSbmVazba = false;
        std::vector<int64_t> opIds;
        EraseBy(*B_OP, "PAR_ID", par, {}, [&](const TVfkPolDsc& col, const std::string& v) {
            TstJeSbmVazba(col, v);
            int64_t id = 0;
            // VfkValInt64 returns 0 when it could read the number.
            if (col.jmeno.Get() == "ID" && VfkValInt64(v, id) == 0)
                opIds.push_back(id);
        });
        // The SBM lines are erased after the OP rows, because the flag is certain only when all
        // columns of all rows have been seen. One row with code 1033 or 1029 is enough to search
        // SBM for each gathered ID.
        if (JeSbmVazba)
            for (int64_t op : opIds)
                EraseBy(*B_SBM, "OP_ID", op);
        return;
    }
    if (el.Feature == 0)
        return;
    TypKod = VfkBaseKod(el.Feature);
    PopisCentroidu(c);
}

// Without a usable arrow the number is written once, as 'PC' at the label. With an arrow it is
// written at the centroid as 'PC' and at the arrow's end as 'PPC', followed by the arrow symbol
// and, for a long arrow, a line.
void TFExportVfkObj::PopisCentroidu(const TVfkExpCentroid& c) {
    TVfkNovePcRec npc;
    npc.Rot = c.Rot;
    npc.uch = ToKokCentrFn(c.Just);
    npc.cislo = TrimCut(c.Cislo, 15);
    npc.OparT = "PC";
    npc.Id_Par = c.ParId;
    const double dx = c.ArrowEnd.X - c.ArrowStart.X, dy = c.ArrowEnd.Y - c.ArrowStart.Y;
    // The arrow's length in text factors: a vector of (3, 4) with TextFactor 2 gives 5 / 2 = 2.5,
    // which passes the limit of 1.7. A zero TextFactor gives 0, so there is no division by it and
    // the arrow counts as absent.
    const double ksip = c.HasArrow && TextFactor > 0 ? std::hypot(dx, dy) / TextFactor : 0;
    const bool JeSipka = c.HasArrow && ksip >= 1.7;
    if (JeSipka) {
        npc.P = c.Centr;
        npc.vel = 0.2;
        npc.uch = 1;
    } else {
        npc.P = c.Label;
        npc.vel = c.Height == 0 ? 0.2 : c.Height;
    }
    B_OP->NovyPopisCentroidu(npc);
    if (!JeSipka)
        return;
    // TypKod changes below before each row that needs another code, and the caller's code is put
    // back at the end.
    const int32_t kod = TypKod;
    TVfkNovePcRec ppc = npc;
    ppc.P = c.ArrowEnd;
    ppc.OparT = "PPC";
    ppc.vel = c.Height == 0 ? 1.7 : c.Height;
    // The justification is worked out again, because the copied record holds the 1 set for the
    // centroid.
    ppc.uch = ToKokCentrFn(c.Just);
    TypKod = 1018;
    B_OP->NovyPopisCentroidu(ppc);
    double size = 1;
    if (ksip <= 3 + 1e-9) {
        // A length of 2.5 gives 0.825; 1.7 would give 0.561 and is raised to 0.67. A length of 3
        // gives exactly 1 instead of 0.99, and longer arrows keep 1 and get the line below.
        size = std::fabs(ksip - 3) < 1e-9 ? 1 : std::max(0.67, 0.33 * ksip);
    } else {
        // The long arrow: a line from the label point to 3 text factors before the arrow's start.
        const double lx = c.ArrowStart.X - c.Label.X, ly = c.ArrowStart.Y - c.Label.Y;
        const double len = std::hypot(lx, ly);
        // With the label at (0, 0), the arrow's start at (10, 0) and TextFactor 2, k is (10 - 6) /
        // 10 = 0.4 and the line ends at (4, 0). When label and start coincide k is 0, which avoids
        // dividing by zero.
        const double k = len > 0 ? (len - 3 * TextFactor) / len : 0;
        TypKod = 1032;
        // The OP row is made before the line, since its ID ties the SBM row to it. ExportCentr
        // finds the line by that link when the parcel is cancelled.
        const int64_t op = B_OP->ProdluzSipku(c.ParId);
        B_SBM->NovySbm(1, {c.Label, {c.Label.X + lx * k, c.Label.Y + ly * k}}, "4", op);
    }
    // The angle is brought into the range from 0 up to, but not including, a full turn. A vector
    // pointing along +Y gives pi / 2, one along +X gives pi, and a result of exactly 2 pi becomes
    // 0.
    double rot = std::numbers::pi - std::atan2(dy, dx);
    rot = std::fmod(rot, 2 * std::numbers::pi);
    if (rot < 0)
        rot += 2 * std::numbers::pi;
    TypKod = 1033;
    B_OP->NovySymbXY(c.ArrowEnd.X, c.ArrowEnd.Y, "SPC", c.ParId, rot, size);
    TypKod = kod;
}

// Values not listed, 0 among them, become 1.
int32_t TFExportVfkObj::ToKokCentrFn(int32_t just) {
    switch (just) {
    case 16: return 2;
    case 32: return 3;
    case 64: return 7;
    case 80: return 8;
    case 96: return 9;
    case 128: return 4;
    case 144: return 5;
    case 160: return 6;
    default: return 1;
    }
}

// Called for each column of a row; it only raises the flag, so one match holds for all the rows
// tested since the flag was lowered.
void TFExportVfkObj::TstJeSbmVazba(const TVfkPolDsc& col, const std::string& value) {
    if (col.jmeno.Get() == "TYPPPD_KOD" && (value == "1033" || value == "1029"))
        JeSbmVazba = true;
}

// The separators keep different number parts apart: 1 and 23 do not give the same key as 12 and 3.
std::string TFExportVfkObj::PointKey(const TVfkExpBod& bod) const {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%d/%d/%d/%d/%d", bod.KatuzeKod, bod.G1, bod.G2, bod.G3, bod.G4);
    return buf;
}

std::string TFExportVfkObj::PointLabel(const TVfkExpBod& bod) const {
    return std::to_string(JeVfk2 == ss_qy15 ? bod.G4 : bod.G3);
}

std::string TFExportVfkObj::LVToTel_ID(int32_t katuze, int32_t lv) {
    return Src.DM1 ? Src.DM1->LVToTel_ID(katuze, lv) : std::string();
}

// Keeps one record per point ID, and FSobrAt holds its index in mSOBR. A changed position replaces
// the whole record, while a later unchanged sighting can only update KK. A point seen unchanged,
// then moved, then unchanged again thus keeps its moved position.
void TFExportVfkObj::NoteSobr(int64_t id, const TVfkPoint& pos, int8_t kk, bool changed) {
    const auto [at, added] = FSobrAt.Add(id, static_cast<uint32_t>(mSOBR.size()));
    if (added)
        mSOBR.emplace_back();
    TmSobrRec& r = mSOBR[at];
    if (added || changed) {
        r = {id, pos, kk, changed};
    } else if (kk != 0 && kk != r.KK) {
        r.KK = kk;
    }
}

// A point found in SOBR is only noted, and its row is written by ZapisDat; a point not found, or
// any point when there is no SOBR table, is added as new.
int64_t TFExportVfkObj::GetBP_ID(const TVfkExpBod& bod) {
    if (JeSOBR) {
        int32_t ku = 0;
        const std::string uplne = VfkUplneCislo(bod, JeVfk2 == ss_qy15, ku);
        // A stored NULL in KATUZE_KOD matches a cadastral code of 0; a plain comparison with NULL
        // would never match.
        platform::TDbStatement& q =
            Query("SELECT ID FROM SOBR WHERE UPLNE_CISLO = ?1 AND COALESCE(KATUZE_KOD, 0) = ?2");
        int64_t u = 0;
        VfkValInt64(uplne, u);
        q.BindInt64(1, u);
        q.BindInt64(2, ku);
        if (q.Step()) {
            const int64_t id = q.ColumnInt64(0);
            NoteSobr(id, {bod.PX, bod.PY}, bod.K_O, bod.ChangedPos);
            return id;
        }
    }
    return AddNovyBod_2(bod);
}

// The two formats with separate positions also need an SPOL row. A point without a position is
// accepted only when BodyBezPolohy is set, and its Protokol is then noted; otherwise the caller
// gets 0 in place of an ID.
int64_t TFExportVfkObj::AddNovyBod_2(const TVfkExpBod& bod) {
    int64_t id = B_SOBR->AddNovyBod_O(bod);
    if ((JeVfk2 == ss_qyd2 || JeVfk2 == ss_qy15) && id > 999) {
        if (bod.K_P != 0 && bod.HasPos) {
            B_SPOL->AddNovyBod_P(bod, nullptr);
        } else if (BodyBezPolohy) {
            LstBezPolohy.insert(bod.Protokol);
        } else {
            id = 0;
        }
    }
    return id;
}

// The lookup value is typed by its content: NULL for an empty id, a whole number where the text
// reads as one, and text otherwise.
std::string TFExportVfkObj::MapList(const std::string& id) {
    if (!TableExists("MAPLIS"))
        return {};
    int64_t v = 0;
    if (id.empty())
        return Src.DM1->MAPLIS(platform::TFieldValue());
    if (VfkValInt64(id, v) == 0)
        return Src.DM1->MAPLIS(platform::TFieldValue(v));
    return Src.DM1->MAPLIS(platform::TFieldValue(id));
}

// Tries system 1, then system 2, then the JTSK names, and the first sheet that MAPLIS knows wins.
// If none is known, the result is whatever MAPLIS holds for the name "-1".
std::string TFExportVfkObj::MapList2888(const TVfkPoint& p) {
    if (!TableExists("MAPLIS"))
        return {};
    const TVfkMapSheetPort& port = VfkMapSheetPort();
    const TDPoint at{p.X, p.Y};
    for (int32_t sys = 1; sys <= 2; ++sys)
        if (port.List2880) {
            const std::string name = port.List2880(sys, at);
            if (!name.empty())
                if (std::string id = Src.DM1->MAPLISID(name); !id.empty())
                    return id;
        }
    if (port.ListJTSK)
        for (const std::string& name : port.ListJTSK(at))
            if (std::string id = Src.DM1->MAPLISID(name); !id.empty())
                return id;
    return Src.DM1->MAPLISID("-1");
}

// Runs last, after all elements. It fills SOBR and SPOL from the points noted in mSOBR, writes the
// blocks in a fixed order and only then ends the read, since the queries for the points still
// belong to it.
void TFExportVfkObj::ZapisDat() {
    const bool pol = JeVfk2 == ss_qyd2 || JeVfk2 == ss_qy15;
    const std::initializer_list<TVfkExpDataBlok*> order = {
        B_PAR.get(),   B_BUD.get(),   B_RZO.get(),  B_BDP.get(),  B_HP.get(),  B_SBP.get(),
        B_OP.get(),    B_OB.get(),    B_SBM.get(),  B_DPM.get(),  B_ZVB.get(), B_OBBP.get(),
        B_OBPEJ.get(), B_HBPEJ.get(), B_SOBR.get(), B_SPOL.get(), B_ZPMZ.get()};
    // The walk of the elements is over: the rows read for it go before the points are read.
    FEraseWays.clear();
    // The entries of FEraseWays point to these passes, so the map has to be emptied before they
    // are dropped.
    for (TVfkExpDataBlok* b : order)
        b->DropPasses();
    if (JeSOBR) {
        const auto stored = [this](const char* table, int64_t id) -> platform::TDbStatement& {
            platform::TDbStatement& q = Query(std::string("SELECT * FROM ") + table + " WHERE ID = ?1");
            q.BindInt64(1, id);
            return q;
        };
        // Every point is known: one pass each when they are enough of the table.
        std::vector<TmSobrRec> points = mSOBR;
        // Sorting a copy leaves mSOBR as it is; the indexes in FSobrAt, which PassReady gets
        // below, refer to its order.
        std::sort(points.begin(), points.end(), [](const TmSobrRec& a, const TmSobrRec& b) { return a.ID < b.ID; });
        const auto n = static_cast<int64_t>(points.size());
        // Without a pass the loop below reads each point by its own query instead.
        const TVfkExpDataBlok::TPass* sobr = B_SOBR->PassReady(B_SOBR->Pass("ID", "1"), n, &FSobrAt);
        const TVfkExpDataBlok::TPass* spol =
            pol && JeSPOL ? B_SPOL->PassReady(B_SPOL->Pass("ID", "1"), n, &FSobrAt) : nullptr;
        for (const TmSobrRec& m : points) {
            const int64_t id = m.ID;
            TVfkExpBod bod;
            bod.PX = m.XYPol.X, bod.PY = m.XYPol.Y, bod.ChangedPos = m.JeModPol;
            // KK is handed on only in formats without separate positions, and only for points that
            // did not move.
            const int32_t kk = !pol && !m.JeModPol ? m.KK : 0;
            if (sobr) {
                // A point whose ID has no SOBR row is skipped completely, its position included.
                if (!B_SOBR->AddDanyBodStored(*sobr, id, bod, kk, false))
                    continue;
            } else if (platform::TDbStatement& qs = stored("SOBR", id); qs.Step()) {
                B_SOBR->AddDanyBod(qs, bod, kk, false);
            } else {
                continue;
            }
            if (!pol || !JeSPOL)
                continue;
            if (spol) {
                if (B_SPOL->AddDanyBodStored(*spol, id, bod, 0, true))
                    continue;
            } else if (platform::TDbStatement& qp = stored("SPOL", id); qp.Step()) {
                B_SPOL->AddDanyBod(qp, bod, 0, true);
                continue;
            }
            // Reached when SPOL has no row for the point. An unmoved point needs none; a moved one
            // gets a new row cloned from its SOBR row.
            if (!m.JeModPol)
                continue;
            if (platform::TDbStatement& qs = stored("SOBR", id); qs.Step())
                B_SPOL->CloneDanyPol(qs, bod);
        }
    }
    // The rows read ahead are released before the output is written, so the two are not held in
    // memory together.
    B_SOBR->DropPasses();
    B_SPOL->DropPasses();
    for (TVfkExpDataBlok* b : order)
        b->ExportBloku(b == B_SOBR.get() || b == B_SPOL.get());
    EndRead();
}

} // namespace tarvo
