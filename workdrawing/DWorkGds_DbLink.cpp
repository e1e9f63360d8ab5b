// The database links of the work drawing: the link its parameter file names, the parcel table beside
// it, elements turned into database keys and back, the record of a picked element, and the cadastral
// office's viewing page on a parcel.
#include "workdrawing/DWorkGds.h"

#include "display/DgData_DbList.h"
#include "workdrawing/DWorkGds_DbLink.h"
#include "display/DgData_Dgx.h"
#include "display/DgData_WebBrow.h"
#include "display/DgElem.h" // TGdsComplexElem
#include "foundation/DStream_RecFile.h" // TObjSelectFile
#include "foundation/DPomUtil.h" // ProgressList
#include "foundation/DSysUtil_Parcels.h"
#include "platform/Db.h"
#include "platform/Dbf.h"
#include "platform/Format.h"
#include "platform/Messages.h"
#include "platform/Path.h"
#include "platform/Utf8.h"
#include "foundation/SIGLIB_Transf.h"
#include "store/DWorkObj.h"
#include "store/DWorkObj_CentrIdx.h"
#include "workdrawing/DWorkGds_Ports.h"
#include "workdrawing/DWorkGds_ToolPorts.h" // TLinkedTable
#include "workdrawing/MainPomPort.h"

#include <charconv>
#include <fstream>
#include <algorithm>
#include <cctype>
#include <cstring>
#include <set>

namespace tarvo {

namespace dblink {

// The three ids go into the DbID of the settings from which a new link is made: the parcel id for
// kind 1 and the default branch of TestDbf, the cadastral id for kind 2 (also in SetVfkMdb), the
// external-view id for kind 3. Kind 5 sets none.
constexpr uint16_t DbIdParcel = 6513;
constexpr uint16_t DbIdCadastral = 65300;
constexpr uint16_t DbIdExtView = 65301;

// The link kinds whose elements carry their link values (tables of the database layers).
bool IsTableKind(int32_t k) {
    // The kind decides the way of search: for these kinds GetMsLink and ZobrazDbf compare the link
    // attribute stored on the element, for the others they work with a key built from the parcel
    // number. TestDbf also leaves a link writable only for these kinds.
    return k == 5 || k == 6 || k == 9;
}

// A connection string's password values ("PWD=", "Password=", up to the next ";") replaced, so that a
// failure can be written to the protocol.
std::string HidePasswords(const std::string& text) {
    // The search runs in an upper-case copy, so the case of the key does not matter. The copy is
    // changed byte by byte and keeps its length, so a position in it is valid in the original text
    // too.
    std::string up = text;
    for (char& c : up)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    std::string out;
    size_t from = 0;
    for (size_t i = 0; i < up.size();) {
        size_t key = 0;
        for (const char* k : {"PWD", "PASSWORD"})
            if (up.compare(i, std::strlen(k), k) == 0 && (i == 0 || !std::isalnum(static_cast<unsigned char>(up[i - 1]))))
                key = std::strlen(k);
        size_t j = i + key;
        while (key && j < up.size() && up[j] == ' ')
            ++j;
        if (!key || j >= up.size() || up[j] != '=') {
            ++i;
            continue;
        }
        ++j;
        // Without a closing ";" find gives npos, and the minimum makes the value run to the end of
        // the text.
        const size_t end = std::min(up.find(';', j), up.size());
        out += text.substr(from, j - from) + "***";
        from = i = end;
    }
    return out + text.substr(from);
}

// Spaces around the number are allowed, but the rest must be digits to the last character, with an
// optional minus: " 3 " gives 3, while "3a" and an empty text fail. After a failure v may already
// hold the digits that were read, so use it only when the result is true.
bool ParseInt(const std::string& s, int32_t& v) {
    const size_t b = s.find_first_not_of(' '), e = s.find_last_not_of(' ');
    if (b == std::string::npos)
        return false;
    const char* first = s.data() + b;
    const char* last = s.data() + e + 1;
    auto [p, ec] = std::from_chars(first, last, v);
    return ec == std::errc() && p == last;
}

// The link of the kind to the database already in the list.
TGdsDbLink* FindLink(const TGdsDbList& list, int32_t kind, const std::string& db, const std::string& table) {
    // The search goes from the end of the list, so of several matching links the one with the
    // highest index is taken. An empty table name matches a link to any table. The list keeps the
    // ownership of the returned link.
    for (int32_t i = list.Count() - 1; i >= 0; --i) {
        TGdsDbLink* l = list.Items(i);
        if (l && l->IDbt() == kind && platform::SameTextUtf8(l->ActDb, db) && (table.empty() || platform::SameTextUtf8(l->ActTable, table)))
            return l;
    }
    return nullptr;
}

bool Writable(const std::string& file) {
    // Opening for both reading and writing neither creates a missing file nor empties an existing
    // one, so the test leaves the table as it was.
    std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
    return f.is_open();
}

// The distinct PARSKUP values below 3 of the table, summed; the table read once more when the first read
// fails on a file that can be written (a writer may be in the middle of it).
bool ReadParcelGroups(const std::string& file, int32_t& sum) {
    std::unique_ptr<platform::TDbfTable> t;
    // The second attempt follows at once, without a pause. If it fails too, t stays empty and the
    // function returns false.
    for (int attempt = 0; attempt < 2 && !t; ++attempt) {
        try {
            t = std::make_unique<platform::TDbfTable>(file);
        } catch (const std::exception&) {
            if (!Writable(file))
                return false;
        }
    }
    if (!t)
        return false;
    sum = 0;
    const int32_t f = t->FieldIndex("PARSKUP");
    // A table without the column still counts as readable, with the sum 0; the caller then marks
    // the parcel table as present.
    if (f < 0)
        return true;
    std::set<int64_t> seen;
    for (uint32_t r = 0; r < t->RecordCount(); ++r) {
        double v = 0;
        if (!t->Deleted(r) && t->AsNumber(r, f, v) && v < 3)
            seen.insert(t->AsInteger(r, f));
    }
    for (int64_t v : seen)
        sum += int32_t(v);
    return true;
}

// The link travels in the message as a plain pointer without ownership. With no main window
// nothing is sent.
void SendDbInfo(int64_t on, TGdsDbLink* link) {
    platform::TMessageBus& bus = platform::MessageBus();
    if (bus.MainWindow())
        bus.Send(bus.MainWindow(), GDM_DBLINK, on, link);
}

// The parcel parts of an area or area-like element: territory, territory of origin, numbering kind, the
// number (high byte × 65535 + low word) and the sub-number.
struct TParcelParts {
    int32_t Ku = 0, KuP = 0, Sk = 0, Pc = 0, Pod = 0;
};
TParcelParts AreaParcel(const TElemObj& el) {
    TPloPomNRec p;
    el.ToNParCisRec(p.ccN);
    TCentrCisloX x;
    TParcelParts r;
    PloPomToParts(p, r.Ku, r.KuP, x);
    int32_t zdp = 0;
    // Sk is still the drawing's own numbering code. Callers pass it through CentrSkToDbSk before
    // it goes into a database key.
    ParcTypeToZdpSkI(x.PSkN, zdp, r.Sk);
    r.Pc = int32_t(x.PCi_) * 65535 + x.PCi;
    // The last decimal digit of PPo is not part of the sub-number, so 120 gives 12.
    r.Pod = x.PPo / 10;
    return r;
}

// The definition point: the point of a centroid or parcel label, the inside point of other elements.
TDPoint DefPoint(TElemObj& el) {
    const uint8_t t = el.TypEl();
    if (t == 116 || t == 122)
        return el.XYD();
    TDPoint c;
    el.DeFBod0(c);
    return c;
}

// The drawing's links freed: the store's cadastral link, which is one of them, is forgotten first, so that
// nothing reads the freed link when no new one comes.
void ClearLinks(TGdsDbList& links, TAbstractRepos* r) {
    if (r)
        r->AdoLnk = nullptr;
    links.Clear();
}

} // namespace dblink

using namespace dblink;

// Reads the parameter file's settings, finds or makes the link for their kind, and then sets up
// what depends on it: the flags in DbParc1R, the store's cadastral link, the fills and the parcel
// table. Bit 0x02 of db.flag stands for a link that was obtained, bit 0x01 for a readable parcel
// table. From the start of the progress display on, each way out has to stop it.
void TGdsPoly::TestDbf() {
    if (!FObj || !DgxLoaded())
        return;
    TDgxObject& d = *DgxObj();
    if (d.PorCis() < 1)
        return;
    TAbstractRepos& r = *FObj;
    TDbParc1RecN& db = r.DbParc1R;
    ProgressList().Start("Připojuji databázi", 0, "");
    // Only kind 1 fills the name in again. For the other kinds it stays empty, and SetDbParc1 then
    // finds no parcel table.
    db.jmtb.clear();
    int32_t kind = d.iDbt(), tableKind = 0;
    // With kind 0 the text setting is read instead: a number up to 3 is the table kind of a link
    // of kind 5. Other text means that there is no database, and the existing links are dropped.
    if (kind == 0) {
        if (!ParseInt(d.Dbt(), tableKind) || tableKind > 3) {
            ClearLinks(*DbList, FObj.get());
            ProgressList().Stop(-1);
            return;
        }
        kind = 5;
    }
    TDbLinkSettings s;
    s.Kind = kind;
    s.TableKind = tableKind;
    s.Database = d.Databaze();
    s.PorCis = d.PorCis();
    // The shared pointer is filled only for a newly made link, while link also points to one found
    // in the list. SetDbLink is called only for the new one, so a reused link is not entered a
    // second time.
    std::shared_ptr<TGdsDbLink> made;
    TGdsDbLink* link = nullptr;
    auto make = [&] {
        made = WorkGdsPorts().NewDbLink ? WorkGdsPorts().NewDbLink(*this, s) : nullptr;
        link = made.get();
    };
    try {
        switch (kind) {
        case 1:
            db.jmtb = d.NyspaName();
            s.Table = db.jmtb;
            s.NysKatal = d.NysKatal();
            s.DbID = DbIdParcel;
            // A link to the same database and table is kept on a repeated call. The list is
            // cleared only after the search has failed, as clearing it first would free the link
            // that is wanted.
            if (!(link = FindLink(*DbList, kind, s.Database, s.Table))) {
                ClearLinks(*DbList, FObj.get());
                make();
            }
            break;
        case 2:
            s.DbID = DbIdCadastral;
            s.KuCis = d.Ku_Cis();
            if (!(link = FindLink(*DbList, kind, s.Database, {}))) {
                // The old links go before the new one is made, so the two do not exist side by
                // side in this list.
                ClearLinks(*DbList, FObj.get());
                make();
                if (!link)
                    throw std::runtime_error("DB=?????????????");
            }
            break;
        case 3:
            s.DbID = DbIdExtView;
            s.Database = d.DatabazeUlozena();
            ClearLinks(*DbList, FObj.get());
            make();
            break;
        case 5:
            // This kind neither searches nor clears the list, so links made earlier stay there
            // while the new one is created.
            s.Table = d.TableName();
            s.TextColumn = d.JmText();
            s.LinkColumn = d.LinkName();
            make();
            break;
        default:
            s.DbID = DbIdParcel;
            s.SubTyp = d.SubTyp();
            // The default branch joins the database text and the table list into one string, and
            // this is also what ends up in db.jmdb below. An unnamed link column falls back to
            // "MSLINK".
            s.Database = d.Databaze() + d.Tables();
            s.LinkColumn = d.MslinkName().empty() ? "MSLINK" : d.MslinkName();
            ClearLinks(*DbList, FObj.get());
            make();
            break;
        }
        if (link)
            link->SetHidPol(d.HidPol());
    } catch (const std::exception& e) {
        // After an exception the drawing goes on without the new link: the flag is taken back, the
        // half-prepared link released and the text logged with its passwords masked, since a
        // database error may quote the connection string.
        db.flag &= ~0x02;
        made.reset();
        ProgressList().Stop(-1);
        MainPomPort().AddPrn(0, "DWorkGds:TestDbf(except): " + HidePasswords(e.what()));
        return;
    }
    ProgressList().Stop(-1);
    if (link) {
        if (made)
            SetDbLink(made);
        platform::MessageBus().processPendingMessages();
        db.flag |= 0x02;
        db.jmdb = s.Database;
        link->SetEntNum(d.EntNum());
        // Writing needs both a writable drawing and a table kind; the other kinds are read-only
        // even in a writable drawing.
        link->SetRead_Only(!(FObj->IsWritable() && IsTableKind(kind)));
        LoadFills(d.JmFioX());
        link->SetStartPath(platform::ExtractFilePath(SourceName()));
    }
    // A cast of a null link gives null, so the branch below also covers the case with no link and
    // resets the store's cadastral link.
    auto* cadastral = dynamic_cast<TCadastralLink*>(link);
    if (cadastral) {
        r.SetAdoLnk(cadastral);
        FRuianIskn = cadastral->TestRuianIsknMdb();
        SendDbInfo(1, link);
    } else {
        r.SetAdoLnk(nullptr);
    }
    // The parcel table is looked for only beside a link that is not cadastral. AdoLnk must be
    // settled before this test.
    if (link && (db.flag & 0x02) && !r.AdoLnk)
        SetDbParc1(true);
    r.SetKnDBTyp();
}

// The caller must have checked FObj. A fill file that cannot be loaded is only logged, and the
// link made before it stays in use.
void TGdsPoly::LoadFills(const std::string& file) {
    if (file.empty() || !FObj->FillAtrObj)
        return;
    try {
        FObj->FillAtrObj->LoadFromFile(file);
    } catch (const std::exception& e) {
        MainPomPort().AddPrn(0, "DWorkGds:TestDbf(except): " + std::string(e.what()));
    }
}

// Switching on first clears bit 0x01 and the sum, and sets them only after the table has been
// found and read, so a failed attempt leaves the parcel table marked as absent. Switching off
// tells the main window only if the table was marked as present.
void TGdsPoly::SetDbParc1(bool Active) {
    if (!FObj)
        return;
    TDbParc1RecN& db = FObj->DbParc1R;
    db.SumSkKN = 0;
    if (!Active) {
        if (db.flag & 0x01)
            SendDbInfo(0, DbLink());
        db.flag &= ~0x01;
        return;
    }
    db.flag &= ~0x01;
    // The path is the folder in jmdb plus the table name in jmtb, so TestDbf has to fill both
    // before it calls this. An empty folder leaves the bare table name.
    const std::string file = (db.jmdb.empty() ? "" : platform::IncludeTrailingPathDelimiter(db.jmdb)) + db.jmtb;
    int32_t sum = 0;
    if (db.jmtb.empty() || !platform::FileExists(file) || !ReadParcelGroups(file, sum))
        return;
    db.flag |= 0x01;
    db.SumSkKN = uint16_t(sum);
    SendDbInfo(1, DbLink());
}

// Replaces the drawing's links with one cadastral link to the given database. An empty name only
// drops the existing links. The list is cleared before FObj is tested, which ClearLinks allows,
// since it accepts a null store.
void TGdsPoly::SetVfkMdb(const std::string& VfkMdb, int32_t Katuze_Kod) {
    ClearLinks(*DbList, FObj.get());
    if (VfkMdb.empty() || !FObj)
        return;
    TDbLinkSettings s;
    s.Kind = 2;
    s.Database = VfkMdb;
    s.DbID = DbIdCadastral;
    bool dvoji = false;
    int32_t serial = 0;
    const auto& known = WorkGdsPorts().Import.SetKATUZE;
    // The serial number comes from the import's list of territories, else from the last four
    // digits of the territory in the drawing's header (612345 gives 2345), else it is 1. It is
    // therefore 0 only if the import supplies 0.
    if (known && known(Katuze_Kod, dvoji, serial))
        s.PorCis = serial;
    else if (const int32_t ku = FObj->Hdr0.hdrM.ZpmzD.ku % 10000; ku != 0)
        s.PorCis = ku;
    else
        s.PorCis = 1;
    s.KuCis = Katuze_Kod;
    if (auto link = WorkGdsPorts().NewDbLink ? WorkGdsPorts().NewDbLink(*this, s) : nullptr)
        SetDbLink(std::move(link));
}

void TGdsPoly::AddSelRec(TElemObj& el, uint16_t typ, const TDPoint& centr, TDbSelRec1A& sel) {
    TDbSelRec1 rec;
    rec.ObjID = el.ElInd;
    rec.Typ = typ;
    rec.flg = el.ElZrusVFK() ? 1 : 0;
    rec.Centr = DPToRef(centr);
    const TDRect lim = el.GetLimits();
    rec.Okno = TransformDRect(TrKlic(), lim);
    sel.push_back(rec);
}

// Appends to sel without clearing it; the callers clear it and check FObj. The result says whether
// the index knows the number, not whether an element was added: entries whose element cannot be
// reached are skipped and the result is still true.
bool TGdsPoly::SelCentrRange(const TCentrIndex2& ci, TDbSelRec1A& sel) {
    TAbstractRepos& r = *FObj;
    // The index is built on the first search that needs it.
    if (!r.CentrId)
        r.CreateCentrIdx();
    int32_t iz = -1, ik = -1;
    if (!r.CentrId || r.CentrId->GetCentrIdx_(ci, iz, ik) < 0)
        return false;
    for (int32_t i = iz; i <= ik && i >= 0; ++i) {
        // Both ends of the range belong to it. An entry may lead to its element by either of two
        // numbers; the first is preferred and the second used when the first is not positive.
        const int32_t n = r.CentrId->GetInd(i) > 0 ? r.CentrId->GetInd(i) : r.CentrId->GetIndA(i);
        if (n > 0 && r.GotoObj_(r.x_St, n)) {
            TElemObj& el = *r.x_St.ActObj;
            AddSelRec(el, 1, DefPoint(el), sel);
        }
    }
    return true;
}

bool TGdsPoly::GetMsLink(const TCentrIndex2& ci, TDbSelRec1A& sel) {
    sel.clear();
    if (!FObj)
        return false;
    SelCentrRange(ci, sel);
    return !sel.empty();
}

bool TGdsPoly::GetMsLink(const TDbLinkMRec* LinkMap, TDbSelRec1A& sel) {
    sel.clear();
    TGdsDbLink* link = DbLink();
    if (!FObj || !LinkMap || !link || !IsTableKind(link->IDbt()))
        return false;
    TAbstractRepos& r = *FObj;
    // The links are not indexed here, so the search passes through all elements in sequence. It
    // uses x_St, the same position as SelCentrRange and VyberDbLinky, so these must not run inside
    // one another.
    r.StartAll(r.x_St);
    while (r.NextObjektSeq(r.x_St)) {
        TElemObj& el = *r.x_St.ActObj;
        const uint8_t* rec = nullptr;
        if (el.GetPElAtr(atDbfLink, uint16_t(LinkMap->ID.Entity), rec) < 0 || !rec)
            continue;
        int32_t value = 0;
        // In the attribute record the entity is two bytes at offset 4 and the link value four
        // bytes at offset 6. The value is copied out because that offset need not be aligned for a
        // direct read.
        std::memcpy(&value, rec + 6, sizeof value);
        if (value != LinkMap->ID.DbLink4)
            continue;
        TDPoint c;
        uint16_t typ = 0;
        const int32_t geo = el.ElFeat.Typ;
        if (geo == 1 || geo == 4 || geo == 5) {
            // The feature's geometry type gives the record type: 1 becomes 2, 4 and 5 become 1, 2
            // becomes 3 and 3 becomes 4. The rest keep 0 and use the middle of their box as the
            // centre; types 2 and 3 use their first vertex.
            typ = geo == 1 ? 2 : 1;
            c = DefPoint(el);
        } else if (geo == 2 || geo == 3) {
            typ = uint16_t(geo + 1);
            TLyxDVert_2N v;
            el.GetDVertN(v, 0);
            c = v.XYD;
        } else {
            const TDRect lim = el.GetLimits();
            c = {(lim.X1 + lim.X2) / 2, (lim.Y1 + lim.Y2) / 2};
        }
        AddSelRec(el, typ, c, sel);
    }
    return !sel.empty();
}

bool TGdsPoly::GetMsLink(const TDbLinkRec& ID, int32_t aMapID, int32_t aKU, TDbSelRec1A& sel, int32_t dil) {
    sel.clear();
    TGdsDbLink* link = DbLink();
    if (!FObj)
        return false;
    // For table kinds the record is a link value and is compared with the elements' attributes;
    // aKU and dil play no part then.
    if (link && IsTableKind(link->IDbt())) {
        TDbLinkMRec m;
        m.ID = ID;
        m.MapID = aMapID;
        return GetMsLink(&m, sel);
    }
    const int64_t key = ID.DbLink4;
    int32_t zdp = 0, sk = 0;
    // The key holds kind × 100000000 + number × 1000 + sub-number. For 200123004 the kind is 2,
    // the number 123 and the sub-number 4, so with dil 0 ParPodDil becomes 123 × 10000 + 4 × 10 =
    // 1230040. ZobrazDbf composes its key in the same way.
    ParcTypeToZdpSkI(int32_t(key / 100000000), zdp, sk);
    TCentrIndex2 ci;
    ci.ccN.KuZdpSk = aKU * 100 + zdp * 10 + sk;
    ci.ccN.ParPodDil = int32_t((key % 100000000) / 1000) * 10000 + int32_t(key % 1000) * 10 + dil;
    // When the index does not know the number and the last two digits of KuZdpSk are 00 or 01, the
    // next kind is tried once: 61234500 is followed by 61234501. A range that was found but gave
    // no element does not lead to a second try.
    if (!SelCentrRange(ci, sel) && ci.ccN.KuZdpSk % 100 <= 1) {
        ++ci.ccN.KuZdpSk;
        SelCentrRange(ci, sel);
    }
    return !sel.empty();
}

// Typ decides what Par must point to: a TDRect for 1, a TGdsComplexElem for 2; for 0 it is not
// read. The pointer comes without a type, so a mismatch cannot be noticed here.
void TGdsPoly::VyberDbLinky(int32_t Typ, int32_t Entity, void* Par, TObjSelectFile* sf) {
    if (!sf || !FObj || (Typ != 0 && !Par))
        return;
    TAbstractRepos& r = *FObj;
    TGdsComplexElem* fence = Typ == 2 ? static_cast<TGdsComplexElem*>(Par) : nullptr;
    const TDRect lim = Typ == 1 ? *static_cast<const TDRect*>(Par) : fence ? fence->GetLimD() : NoLimits();
    TObjSelect& o = sf->oi;
    o = TObjSelect{};
    o.Source = GdsHandle();
    o.Data.SetIPoz(Entity); // the record's kind word; the parcel part below overlays it
    TLvl_Set levels;
    levels.set();
    // Elements on level 0 are left out of the selection.
    levels.reset(0);
    r.StartObjInKatTyp(lim, Typ == 0, r.x_St, ElemTypes({116, 122}), levels);
    while (r.NextObjekt(r.x_St)) {
        TElemObj& el = *r.x_St.ActObj;
        const TDPoint c = DefPoint(el);
        int32_t inside = 0;
        // The pass goes by the elements' boxes; the parcel's point decides.
        if ((fence && !fence->In_Fence(c, inside)) || (Typ == 1 && !DPointInDRect(c, lim)))
            continue;
        o.Data.IDO4 = el.ElInd;
        const uint8_t* rec = nullptr;
        // The parcel id is read only with a cadastral link present; otherwise CentrSkToDbSk gets
        // 0.
        const int64_t parId = r.AdoLnk && el.GetPElAtr(atParId, rec) >= 0 ? el.GetElAtrI64(atParId) : 0;
        TNParCisRec cc;
        // The file decides the form of the number. With NParCis it is the element's own record;
        // otherwise Cflag4 carries the territory and ParPodDil the low 32 bits of the database
        // key. A reader of the file has to know which form was written.
        if (sf->NParCis) {
            el.ToNParCisRec(cc);
        } else {
            const TParcelParts p = AreaParcel(el);
            const int64_t key = int64_t(r.CentrSkToDbSk(p.Ku, p.Sk, parId)) * 100000000 + int64_t(p.Pc) * 1000 + p.Pod;
            cc = TNParCisRec{};
            cc.Cflag4 = p.Ku;
            cc.ParPodDil = int32_t(uint32_t(uint64_t(key)));
        }
        o.Data.SetCcN(cc);
        o.Data.P[0] = DPToRef(c);
        o.Data.P[1] = UndefDPoint;
        o.Data.KK = TKK2Rec{8, 0};
        // One record buffer serves the whole pass, so every field that differs between elements
        // must be set again before this call.
        sf->AddRec(&o);
    }
}

// Looks for the database record of the picked element in two steps: first by the element's own
// link or parcel number, and if that finds nothing, by the parcel held in DbParc1R. An element
// type that carries no parcel hides the record at once, without the second step.
void TGdsPoly::ZobrazDbf(const TObjSelect& oi) {
    TGdsDbLink* link = DbLink();
    if (!FObj || !link)
        return;
    TAbstractRepos& r = *FObj;
    TDbParc1RecN& db = r.DbParc1R;
    bool shown = false;
    int32_t ku = 0;
    bool fallback = false;
    if (oi.Data.IDO4 > 0 && r.GotoObj_(r.dSt, oi.Data.IDO4)) {
        TElemObj& el = *r.dSt.ActObj;
        fallback = true;
        if (IsTableKind(link->IDbt())) {
            for (uint16_t kind : {atDbfLink, atDmrsLink}) {
                const uint8_t* rec = nullptr;
                if (el.GetPElAtr(kind, rec) < 0 || !rec)
                    continue;
                TDbLinkRec k;
                uint16_t ent = 0;
                int32_t value = 0;
                std::memcpy(&ent, rec + 4, sizeof ent);
                std::memcpy(&value, rec + 6, sizeof value);
                k.Entity = ent;
                k.DbLink4 = value;
                // Kind 6 accepts any entity number; the other table kinds must first recognise it.
                // If the record is not found, the second kind of attribute is tried.
                if ((link->IDbt() == 6 || link->TestEntNum(ent)) && link->GotoDgnMsl(k, FKatuze_Kod, 0)) {
                    link->DbInfoShow();
                    return;
                }
            }
        } else {
            const uint8_t t = el.TypEl();
            if (t == 17) {
                TCentrIndex2 ci;
                // A text element gives only its territory here, by dropping the last two digits of
                // KuZdpSk (61234521 gives 612345). The parcel itself comes from DbParc1R below.
                if (r.CentrId && r.CentrId->TxtElToParCis(el, ci))
                    ku = ci.ccN.KuZdpSk / 100;
            } else if (t == 114 || t == 116 || t == 122 || t == 123) {
                TCentrIndex2 ci;
                el.ToCentrIndex2(ci);
                if (link->GotoCentrCislo(ci.ccN, false)) {
                    link->DbInfoShow();
                    return;
                }
            } else {
                link->DbInfoHide();
                return;
            }
        }
    }
    if (fallback) {
        if (db.flag != 1 && ku == 0)
            ku = FKatuze_Kod;
        // Without a parcel number there is nothing to look up, so a record shown earlier is
        // hidden.
        if (db.parc == 0) {
            link->DbInfoHide();
            return;
        }
        db.sk = uint16_t(r.CentrSkToDbSk(ku, db.sk, 0));
        TDbLinkRec k;
        k.Entity = -1;
        k.DbLink4 = int64_t(db.sk) * 100000000 + int64_t(db.parc) * 1000 + db.podl;
        if (link->GotoDgnMsl(k, ku, 0)) {
            link->DbInfoShow();
            shown = true;
        }
    }
    // The whole flag word is compared, so this applies only with a link and no parcel table; with
    // both bits set the value is 3 and the display stays as it is.
    if (!shown && db.flag == 2)
        link->DbInfoHide();
}

void TGdsPoly::HideInfoDbf() {
    if (TGdsDbLink* link = DbLink())
        link->DbInfoHide();
}

// Returns 0 when the page was requested, 1 when the window reports an error, -1 when the element
// is missing or gives no usable parcel, and -3 when there is no window or it returns an empty
// text.
int32_t TGdsPoly::ZobrazKnCuzak(const TObjSelect& oi) {
    if (!FObj || oi.Data.IDO4 < 1 || !FObj->GotoObj_(FObj->dSt, oi.Data.IDO4))
        return -1;
    TAbstractRepos& r = *FObj;
    TElemObj& el = *r.dSt.ActObj;
    TParcelParts p;
    int64_t parId = 0;
    switch (el.TypEl()) {
    case 114: case 123:
        p = AreaParcel(el);
        if (el.TypEl() == 123)
            p.KuP = 0;
        if (p.Pc == 0)
            return -1;
        break;
    case 116: case 122: {
        TParCisVFKA v;
        el.ToNParCisVfk(v);
        // A label without its own territory takes the one from the drawing's header; with neither
        // the parcel cannot be identified.
        p.Ku = v.KU != 0 ? v.KU : r.Hdr0.KATUZE_KOD;
        if (p.Ku == 0)
            return -1;
        p.Pc = v.PC;
        p.Pod = v.POD;
        p.KuP = v.KU_P;
        p.Sk = ParcTypeCode(v.ZDP, v.SK12, v.KU_P, false);
        if (p.Sk == 1 && (v.Cflag4 & 0x10))
            p.Sk = 2;
        if (r.AdoLnk) {
            const uint8_t* rec = nullptr;
            if (el.GetPElAtr(atParId, rec) >= 0)
                parId = el.GetElAtrI64(atParId);
        }
        break;
    }
    default:
        return -1;
    }
    TFWebBrow08* w = WebBrow08();
    // Handlers that run here could move dSt to another element. All that is needed from the
    // element is already in p and parId, so el must not be used after this point.
    platform::MessageBus().processPendingMessages();
    if (!w)
        return -3;
    const std::string text =
        w->SetNahlizeniDoKnCuzk(p.Ku, r.CentrSkToDbSk(p.Ku, p.Sk, parId), p.Pc, p.Pod, 0, p.KuP, false);
    if (!w->LabErr().empty())
        return 1;
    return text.empty() ? -3 : 0;
}

// An id that is not positive, or a link that is not cadastral, gives 0.
int64_t TGdsPoly::Par_IDtoOP_ID(int64_t Par_ID) {
    auto* c = dynamic_cast<TCadastralLink*>(DbLink());
    return Par_ID > 0 && c ? c->Par_IDtoOP_ID(Par_ID) : 0;
}

int64_t TGdsPoly::GetPar_IDFromMdb(const TNParCisRec& ccN, int32_t& StavDat) {
    // StavDat is set before the test, so the caller finds -1 there also when no cadastral link
    // exists and the result is 0.
    StavDat = -1;
    return FObj && dynamic_cast<TCadastralLink*>(DbLink()) ? FObj->GetPar_IDFromMdb(ccN, StavDat) : 0;
}

int64_t TGdsPoly::GetPar_IDFromMdb(const TCentrIndex2& cc, int32_t& StavDat) {
    return GetPar_IDFromMdb(cc.ccN, StavDat);
}

int64_t TGdsPoly::GetPar_IDFromMdb(const TCentrCisloX& cc, int32_t Katuze_Kod, int32_t& StavDat) {
    StavDat = -1;
    return FObj && dynamic_cast<TCadastralLink*>(DbLink()) ? FObj->GetPar_IDFromMdb(cc, Katuze_Kod, StavDat) : 0;
}

// Only centroids and parcel labels have a point to give. On false X and Y keep their previous
// values.
bool TGdsPoly::GetDefBodFn(int32_t ElIndex, double& X, double& Y) {
    if (!FObj || !FObj->GotoObj_(FObj->dSt, ElIndex))
        return false;
    TElemObj& el = *FObj->dSt.ActObj;
    if (el.TypEl() != 116 && el.TypEl() != 122)
        return false;
    const TDPoint c = el.XYD();
    X = c.X;
    Y = c.Y;
    return true;
}

// Write is called directly with the file name of the present connection, and nothing is closed or
// reopened here. Without a connection it is not called at all.
void TCadastralLink::Reconnect(const std::function<void(const std::string& File)>& Write) {
    if (platform::TDbConnection* c = Connection())
        Write(c->FileName());
}

// Uses the same record layout as GetMsLink, entity at offset 4 and link value at 6. An element
// without the attribute gives false and the table is not asked to move.
bool LocateRow(TLinkedTable* table, const TElemObj& el) {
    const uint8_t* rec = nullptr;
    if (!table || el.GetPElAtr(atDbfLink, rec) < 0 || !rec)
        return false;
    uint16_t entity = 0;
    int32_t mslink = 0;
    std::memcpy(&entity, rec + 4, sizeof entity);
    std::memcpy(&mslink, rec + 6, sizeof mslink);
    return table->Locate(entity, mslink);
}

} // namespace tarvo
