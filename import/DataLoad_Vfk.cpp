// The VFK reader of the loader: a VFK work database, read through the cadastral data module, becomes the
// points of the drawing's coordinate list and the line elements of parcel boundaries, the inner
// drawing, easements, buildings, protected areas and zones, linear features and soil-valuation
// boundaries. Every query is prepared once; the territory is a bound parameter.
#include "import/DataLoad_Vfk.h"

#include "foundation/DCisBod.h"
#include "foundation/DPomUtil.h"      // TProgressRun
#include "foundation/DSysUtil_Text.h" // TrimA
#include "foundation/SIGLIB_Transf.h"
#include "platform/Format.h" // LeadingDouble
#include "platform/Db.h"
#include "platform/Exception.h"
#include "platform/Files.h"
#include "platform/Path.h"
#include "platform/Utf8.h"
#include "pointlists/DGseRoot.h" // GseRootSettings
#include "pointlists/SezObj0.h"
#include "pointlists/SezXYZ0.h" // TDSezRec_2, InitBodrs
#include "store/DWorkObj.h"
#include "store/DWorkObj_Hooks.h" // TVfkSezRecN
#include "store/FeatQyd.h"
#include "foundation/DSysUtil_Numbers.h" // GonyZRad, RadZGonu

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <map>
#include <optional>

namespace tarvo {

namespace {

using platform::TDbStatement;

} // namespace

// Maps the style digit of a type code to the style byte of a vertex; an unlisted style gives 0.
// Style 9 depends on the caller: LineStep passes true and gets 1, SbmLineStep passes false and
// gets 0.
uint8_t StyleByte(uint8_t style, bool withNine) {
    switch (style) {
    case 0:
        return 1;
    case 9:
        return withNine ? 1 : 0;
    case 1:
        return 2;
    case 2:
        return 10;
    case 3:
        return 12;
    case 4:
        return 13;
    case 5:
        return 5;
    case 6:
        return 4;
    default:
        return 0;
    }
}

// Repeats the first vertex at the end with connection 3. FinishLine calls it for a circle given by
// exactly three points, which is then stored with four vertices. The element must already have a
// vertex.
void CloseCircle(TElemObj& el) {
    TLyxVert_2 first;
    el.GetVertN(first, 0);
    first.PL.Atr.geo = 3;
    el.AddVertN(first);
}

namespace {

// Weights 2 to 5 give 16, 24, 32 and 40; any other weight gives 0.
uint8_t WeightAtrS(uint8_t weight) {
    return weight >= 2 && weight <= 5 ? uint8_t(8 * weight) : 0;
}

// The columns of SBP rows that the line steps read; ZVB_ID is there from version 3.
std::string SbpColumns(const char* alias, int32_t version) {
    // Below version 3 the select list holds the constant 0 under the name ZVB_ID, so the result
    // has the same column names whatever the version.
    const std::string a = std::string(alias) + ".";
    return a + "STAV_DAT, " + a + "PRIZNAK_KONTEXTU, " + a + "ID, " + a + "PORADOVE_CISLO_BODU, " + a +
           "BP_ID, " + a + "OB_ID, " + a + "HP_ID, " + a + "DPM_ID, " + (version >= 3 ? a + "ZVB_ID" : "0") +
           " AS ZVB_ID, " + a + "PARAMETRY_SPOJENI";
}

// idKind is 0 to 4 and indexes the tables unchecked; it must match the order of idColumn in
// LineStep. Kind 2, for example, gives 4102 for current data and 4132 for the plan.
uint16_t LinkTypeOf(int32_t idKind, bool gp) {
    static constexpr uint16_t current[] = {4101, 4103, 4102, 4107, 4103};
    static constexpr uint16_t plan[] = {4131, 4133, 4132, 4137, 4133};
    return (gp ? plan : current)[idKind];
}

} // namespace

// The join compares the data state and context besides the id, so points pair with the boundary
// row of their own state. LineStep needs the final order: the points of one line must arrive
// together and by rising number. A limited query contains :KU, which Query binds.
std::string VfkBoundaryQuery(int32_t version, bool gp, bool limited) {
    const std::string hp = gp ? "HPG" : "HP", sbp = gp ? "SBPG" : "SBP", par = gp ? "PARG" : "PAR";
    std::string sql =
        "SELECT " + SbpColumns("S", version) + ", H.TYPPPD_KOD FROM " + sbp + " S JOIN " + hp +
        " H ON S.HP_ID = H.ID AND S.STAV_DAT = H.STAV_DAT AND S.PRIZNAK_KONTEXTU = H.PRIZNAK_KONTEXTU";
    // A boundary belongs to the territory of a parcel on either side; the plan's twins are limited by
    // the plan's parcels of their own data state.
    if (limited)
        sql += " WHERE EXISTS (SELECT 1 FROM " + par + " P WHERE P.ID IN (H.PAR_ID_1, H.PAR_ID_2)" +
               (gp ? " AND P.STAV_DAT = H.STAV_DAT" : "") + " AND P.KATUZE_KOD = :KU)";
    return sql + " ORDER BY S.STAV_DAT, S.PRIZNAK_KONTEXTU, S.HP_ID, S.PORADOVE_CISLO_BODU";
}

// The territory filter reads a column that the query itself selects from version 3 only, so
// limited may be true only from that version; InnerLines sees to it.
std::string VfkInnerQuery(int32_t version, bool gp, bool limited) {
    const std::string dpm = gp ? "DPMG" : "DPM", sbp = gp ? "SBPG" : "SBP";
    std::string sql =
        "SELECT " + SbpColumns("S", version) + ", D.TYPPPD_KOD, D.DPM_TYPE, " +
        (version >= 3 ? "D.KATUZE_KOD" : "0") + " AS KATUZE_KOD FROM " + sbp + " S JOIN " + dpm +
        " D ON S.DPM_ID = D.ID AND S.STAV_DAT = D.STAV_DAT AND S.PRIZNAK_KONTEXTU = D.PRIZNAK_KONTEXTU";
    if (limited)
        sql += " WHERE D.KATUZE_KOD = :KU";
    return sql + " ORDER BY S.STAV_DAT, S.PRIZNAK_KONTEXTU, S.DPM_ID, S.PORADOVE_CISLO_BODU";
}

// EXISTS is used instead of a join to the parcels, so a building standing on several parcels of
// the territory still yields each of its points once.
std::string VfkBuildingQuery(int32_t version, bool gp, bool limited) {
    const std::string ob = gp ? "OBG" : "OB", sbp = gp ? "SBPG" : "SBP", par = gp ? "PARG" : "PAR";
    std::string sql =
        "SELECT " + SbpColumns("S", version) + ", O.TYPPPD_KOD FROM " + sbp + " S JOIN " + ob +
        " O ON S.OB_ID = O.ID AND S.STAV_DAT = O.STAV_DAT AND S.PRIZNAK_KONTEXTU = O.PRIZNAK_KONTEXTU";
    // A building belongs to the territory of a parcel it stands on.
    if (limited)
        sql += " WHERE EXISTS (SELECT 1 FROM " + par +
               " P WHERE P.BUD_ID = O.BUD_ID AND P.STAV_DAT = O.STAV_DAT AND P.PRIZNAK_KONTEXTU = "
               "O.PRIZNAK_KONTEXTU AND P.KATUZE_KOD = :KU)";
    return sql + " ORDER BY S.STAV_DAT, S.PRIZNAK_KONTEXTU, S.OB_ID, S.PORADOVE_CISLO_BODU";
}

// Resolves the column names once per statement, so that the row loops can ask by name without
// searching the statement for every row.
TVfkColumns::TVfkColumns(TDbStatement& s) : S(s) {
    for (int i = 0; i < s.ColumnCount(); ++i)
        Index[s.ColumnName(i)] = i;
}

// A column absent from the query reads like an SQL null. This lets TVfkRowGroup::Read serve
// queries with different column sets.
bool TVfkColumns::Null(const char* c) const {
    const int i = At(c);
    return i < 0 || S.ColumnNull(i);
}

std::string TVfkColumns::Text(const char* c) const {
    return Null(c) ? std::string() : TrimA(S.ColumnText(At(c)));
}

TVfkRowGroup::TVfkRowGroup(TDbStatement& s, std::string idColumn, std::string typeColumn)
    : S(s), Cols(s), IdColumn(std::move(idColumn)), TypeColumn(std::move(typeColumn)) {}

// Turns the current row into a record. Text is cut to a fixed number of characters, and for a null
// context or quality the record keeps its own default instead of taking 0.
TVfkRadek TVfkRowGroup::Read() const {
    const TVfkColumns& c = Cols;
    TVfkRadek r;
    r.Id = c.I64(IdColumn.c_str());
    if (!TypeColumn.empty())
        r.Typ = platform::Utf8Left(c.Text(TypeColumn.c_str()), 7);
    r.Code = c.I32("TYPPPD_KOD");
    r.Pos = {c.Dbl("SOURADNICE_X"), c.Dbl("SOURADNICE_Y")};
    r.Size = c.Dbl("VELIKOST");
    r.Angle = c.Dbl("UHEL") * RadZGonu;
    r.RefPoint = c.I32("VZTAZNY_BOD");
    r.Stav = int16_t(c.I32("STAV_DAT"));
    if (!c.Null("PRIZNAK_KONTEXTU"))
        r.Context = int16_t(c.I32("PRIZNAK_KONTEXTU"));
    r.Ku = c.I32("KATUZE_KOD");
    r.KuPuv = c.I32("KATUZE_KOD_PUV");
    r.ZpVyPa = c.I32("ZPVYPA_KOD");
    r.DruPoz = c.I32("DRUPOZ_KOD");
    r.DruhCisl = c.I32("DRUH_CISLOVANI_PAR");
    r.HasTitle = !c.Null("TEL_ID");
    r.Text = platform::Utf8Left(c.Text("TEXT_"), 79);
    r.FullNumber = platform::Utf8Left(c.Text("UPLNE_CISLO"), 15);
    if (!c.Null("KODCHB_KOD"))
        r.Quality = c.I32("KODCHB_KOD");
    return r;
}

// Collects consecutive rows with the same non-zero id, data state and context. The end of a group
// shows only on the row after it, which waits in Pending for the next call. Ids 5, 5, 7 give a
// group of two, then a group of one, then false. A row with id 0 forms a group by itself.
bool TVfkRowGroup::Next() {
    Rows.clear();
    if (HasPending) {
        Rows.push_back(Pending);
        HasPending = false;
    }
    // A finished statement would start again on the next step.
    while (!Done) {
        if (!S.Step()) {
            Done = true;
            break;
        }
        TVfkRadek r = Read();
        if (Rows.empty()) {
            Rows.push_back(std::move(r));
            continue;
        }
        const TVfkRadek& first = Rows.front();
        if (r.Id != 0 && first.Id != 0 && r.Id == Rows.back().Id && r.Stav == first.Stav &&
            r.Context == first.Context) {
            Rows.push_back(std::move(r));
            continue;
        }
        Pending = std::move(r);
        HasPending = true;
        break;
    }
    return !Rows.empty();
}

// XOwn and its TrObj are dereferenced here, so the loader must already have its owner drawing.
TVfkImport::TVfkImport(TWorkDataLoad& ld, TCadastralDb& db)
    : L(ld), R(*ld.XOwn), Db(db), Tr(*ld.XOwn->TrObj), T(db.Tables()) {}

TElemObj& TVfkImport::El() {
    return *R.St.ActObj;
}

// The territory is bound only when one is set and the text contains :KU, so limited and unlimited
// queries can both go through here.
TDbStatement TVfkImport::Query(const std::string& sql) {
    TDbStatement s = Db.Prepare(sql);
    if (Ku != 0 && s.ParameterIndex("KU") > 0)
        s.BindInt64(s.ParameterIndex("KU"), Ku);
    return s;
}

// Prepares the line features with TopN 1, sorted by mask, for the binary search in StartByCode. It
// must run before any line is started. The stable sort keeps catalogue order among equal masks, so
// the first such feature is the one found.
void TVfkImport::BuildPop1() {
    Pop1.clear();
    if (!L.FeaM)
        return;
    for (const TFeatureRec& f : L.FeaM->Features())
        if (f.Typ == Fea_Line && f.TopN == 1)
            Pop1.push_back({f.IDF, f.MskT.M});
    std::stable_sort(Pop1.begin(), Pop1.end(),
                     [](const TVfkPopEntry& a, const TVfkPopEntry& b) { return a.Mask < b.Mask; });
}

// Loads the point table at most once. It is handed to the loader only after a successful read, so
// a failure leaves no partial table and the next call tries again.
bool TVfkImport::EnsureVfkSez() {
    if (L.VfkSez)
        return true;
    auto table = std::make_unique<std::vector<TVfkSezRecN>>();
    if (!Db.IntitVfkSez(L.JeXY2, Tr, *table))
        return false;
    L.VfkSez = std::move(table);
    return true;
}

// FindPoint searches by halves and needs this order, while CoordinateList leaves the table ordered
// by point number. Hence the line steps sort again before they start.
void TVfkImport::SortVfkSezById() {
    std::stable_sort(L.VfkSez->begin(), L.VfkSez->end(),
                     [](const TVfkSezRecN& a, const TVfkSezRecN& b) { return a.BP_ID < b.BP_ID; });
}

// Returns null for an unknown id. The pointer refers into the table itself, so it must not be kept
// across another sort.
const TVfkSezRecN* TVfkImport::FindPoint(int64_t id) const {
    const auto it = std::lower_bound(L.VfkSez->begin(), L.VfkSez->end(), id,
                                     [](const TVfkSezRecN& r, int64_t v) { return r.BP_ID < v; });
    return it != L.VfkSez->end() && it->BP_ID == id ? &*it : nullptr;
}

// Sends the points to the drawing's coordinate list in the order of the list's own number
// comparison. Without a point table or without a list it does nothing.
void TVfkImport::CoordinateList() {
    std::optional<TProgressRun> run(std::in_place, "MDB - příprava pro seznam", 0);
    if (!EnsureVfkSez())
        return;
    TXyzObj0* list = R.XSezObj.get();
    if (!list)
        return;
    std::vector<TVfkSezRecN>& sez = *L.VfkSez;
    std::stable_sort(sez.begin(), sez.end(), [&](const TVfkSezRecN& a, const TVfkSezRecN& b) {
        return list->CbCompare(&a.cbN, &b.cbN) < 0;
    });
    // The protocol hook set below captures this importer, so it must be removed on every way out,
    // exceptions included, and the list's control switched on again.
    struct TRestore {
        TXyzObj0& List;
        ~TRestore() {
            List.ExtTiskProt = nullptr;
            List.SetEnableCtrl(true);
        }
    } restore{*list};
    list->ExtTiskProt = [this](bool crlf, const std::string& text) { R.TiskProt(crlf, text); };
    list->SetEnableCtrl(false);
    // emplace ends the preparation progress before it begins the one with a known number of steps.
    run.emplace("Seznam souřadnic z MDB", sez.size());
    for (const TVfkSezRecN& p : sez) {
        run->Step();
        if (list->GetVcb(p.cbN) == 0)
            continue;
        // Limited to a territory, a point belongs to it by the territory of its number.
        if (Ku != 0 && list->GetKat(p.cbN) != Ku && p.cbN.c12().Kat != Ku)
            continue;
        TDSezRec_2 b;
        InitBodrs(b);
        b.atrN = 6;
        b.CbN = p.cbN;
        b.KK = p.KK;
        b.BStatS = p.StatS;
        b.BStatS1 = p.StatS1;
        b.XY = Tr.LP_DP(p.XYL);
        b.XYpol = Tr.LP_DP(p.XYLpol);
        list->PutBod1(b, 0x9021, "");
    }
}

// Chooses element type, feature and style for a type code and opens the element. Codes above 9999
// are lines, 18 and 28 centroids; the rest are looked up first as symbols, then as texts. A code
// found nowhere sets NoFeat and opens nothing, and the row loops then add no vertices.
void TVfkImport::StartByCode(int32_t code, int32_t stav, int32_t kontext) {
    // Reset for every line, so FinishLine attaches a radius only if one was set while this line
    // was read.
    L.Geom4Atr.value = UndefRadius;
    uint8_t elt = 0;
    uint8_t kind = Fea_None;
    int32_t feaCode = code;
    Style = Weight = 0;
    auto lookup = [&](uint8_t typ, int32_t fc) {
        TInpLyxFeatRec key;
        key.typ = typ;
        key.fea3 = uint16_t(fc);
        return L.FindPFea1(key);
    };
    // The last two digits are style and weight: 12345 gives feature 123, style 4 and weight 5,
    // stored as style byte 13 and weight 40. Some features replace the digits: 23105 uses 51, so
    // style 5 and weight 1.
    if (code > 9999) {
        elt = L.EltLine;
        feaCode = code / 100;
        const int32_t rest = feaCode == 223                     ? 181
                             : feaCode == 224                   ? 191
                             : feaCode >= 231 && feaCode <= 237 ? 51
                                                                : code % 100;
        Style = uint8_t(rest / 10);
        Weight = uint8_t(rest % 10);
        kind = Fea_Line;
    } else if (code == 18 || code == 28) {
        elt = L.EltCen;
        kind = Fea_Centr;
    } else if (lookup(Fea_Point, code) > 0) {
        elt = L.EltSym;
        kind = Fea_Point;
    } else if (lookup(Fea_Text, code) > 0) {
        elt = 17;
        kind = Fea_Text;
    }
    if (elt == 0) {
        NoFeat = true;
        ElOpen = false;
        return;
    }
    NoFeat = false;
    L.NewActObj(elt);
    ElOpen = true;
    StavMark = false;
    TElemObj& el = El();
    el.SetIdfEl(0);
    L.V.PL.Pid = 0;
    int32_t at = lookup(kind, feaCode);
    // Code 217 falls back to the feature of 218 when it has none of its own.
    if (at <= 0 && feaCode == 217)
        at = lookup(kind, 218);
    // A recognised kind without a catalogue feature is still drawn, with the default header on
    // level 63.
    if (at <= 0) {
        el.SetIdfEl(0);
        el.SetDHdr(L.defdh);
        el.SetJenNacrt(false);
        el.SetBezCisel(true);
        L.Lvl = 63;
        el.SetLvlEl(L.Lvl);
        return;
    }
    TFeatureQYD& fm = *L.FeaM;
    fm.SetIDF(L.PFea[size_t(at)].idf);
    // Taken as a copy, because SetIDF below may make another feature current while the original
    // numbers are still needed.
    const TFeatureRec found = fm.aFeat();
    if (kontext != 2 && found.TopN == 1) {
        const uint16_t w2 = found.MskT.w2();
        // Context 1 takes precedence over data state 1. With high word 0x0001, low word 0x00D9 and
        // context 1 the mask searched for is 0x004100D9. If Pop1 has no such mask, the feature
        // found first stays.
        const uint16_t nw = kontext == 1 ? uint16_t(w2 | 0x40) : stav == 1 ? uint16_t(w2 | 0x20) : w2;
        if (nw != w2) {
            const uint32_t mask = uint32_t(nw) << 16 | found.MskT.w1();
            const auto it = std::lower_bound(Pop1.begin(), Pop1.end(), mask,
                                             [](const TVfkPopEntry& e, uint32_t m) { return e.Mask < m; });
            if (it != Pop1.end() && it->Mask == mask)
                fm.SetIDF(it->Idf);
        }
    } else if (kontext != 2 && (found.TopN == 2 || found.TopN == 14)) {
        // For these two kinds the variants are found by number: feature 40 becomes 42 for context
        // 1 and 41 for data state 1. The catalogue must keep this spacing.
        if (kontext == 1)
            fm.SetIDF(uint16_t(found.IDF + 2));
        else if (stav == 1)
            fm.SetIDF(uint16_t(found.IDF + 1));
    }
    StavMark = stav == 1;
    // Read again after the selection above, so the element gets the variant and not the feature
    // first found.
    const TFeatureRec& f = fm.aFeat();
    el.SetDHdr(f.dh);
    L.Lvl = f.Lvl;
    el.SetLvlEl(f.Lvl);
    el.SetIdfEl(f.IDF);
    el.ElFeat = f;
    el.SetFeatFlags(f);
}

// Splits the text into a connection code and an optional radius. "15 12,5" gives connection 4 with
// radius 12.5, and "15" alone gives 3. Code 11 gives 5 and 16 gives 2. Anything else, also empty
// or non-numeric text, gives 1.
void TVfkImport::Connection(const std::string& text) {
    std::string rest = TrimA(text);
    const size_t blank = rest.find(' ');
    const std::string word = rest.substr(0, blank);
    rest = blank == std::string::npos ? std::string() : TrimA(rest.substr(blank + 1));
    int32_t w = 0;
    std::from_chars(word.data(), word.data() + word.size(), w);
    Radius = 0;
    if (w == 11)
        Conn = 5;
    else if (w == 16)
        Conn = 2;
    else if (w == 15 && !rest.empty()) {
        Conn = 4;
        std::replace(rest.begin(), rest.end(), ',', '.');
        Radius = platform::LeadingDouble(rest);
    } else if (w == 15)
        Conn = 3;
    else
        Conn = 1;
}

// Completes and stores the open line. It runs before each new line and once after the last row;
// with nothing open it merely clears the flags, so the first call of a step is harmless.
void TVfkImport::FinishLine() {
    if (ElOpen && !NoFeat) {
        TElemObj& el = El();
        if (L.Geom4Atr.value != UndefRadius)
            el.AddElAtr({reinterpret_cast<const uint8_t*>(&L.Geom4Atr), sizeof L.Geom4Atr});
        if (Office && CurId != 0)
            el.AddElAtrI64(LinkType, CurId);
        // Has to come before ComputeLimits, so that the limits are computed with the closing
        // vertex in place.
        if (Conn == 3 && el.nVertex() == 3)
            CloseCircle(el);
        if (Office)
            el.eh().EFlag |= EFlagVfk;
        if (StavMark)
            el.eh().EFlag |= efPotvrzenyGP;
        el.ComputeLimits();
        R.AddObj(el);
    }
    ElOpen = NoFeat = false;
}

// Turns ordered point rows into lines. A new line closes the previous one, takes type, feature and
// connection from its first row, and the following rows add vertices until the id or the order
// number says otherwise. The point table must be sorted by id beforehand, since FindPoint is used
// for every row.
void TVfkImport::LineStep(TDbStatement& s, const std::string& title, int32_t idKind) {
    L.EltLine = L.JeXY2 <= ss_qyd ? 121 : 115;
    L.ClearVert();
    const TProgressRun run(title, 0);
    CurId = -1;
    ElOpen = NoFeat = false;
    const TVfkColumns row(s);
    static constexpr const char* idColumn[] = {"HP_ID", "DPM_ID", "OB_ID", "ZVB_ID", "ID"};
    while (s.Step()) {
        ++Rows;
        const int64_t id = idKind == 3 && Version < 3 ? 0 : row.I64(idColumn[idKind]);
        if (idKind == 2)
            LinkType = Gp ? 4132 : 4102;
        const int32_t order = row.I32("PORADOVE_CISLO_BODU");
        // The order number is tested as well as the id, because the same id may follow in another
        // data state. Rows (7,1), (7,2), (7,1), (7,2) give two lines.
        if (order == 1 || id != CurId) {
            FinishLine();
            CurId = id;
            int32_t code = row.I32("TYPPPD_KOD");
            LinkType = LinkTypeOf(idKind, Gp);
            // Changes the style digit of these two codes but not their feature: 60500 becomes
            // 60560, still feature 605, with style 6 instead of 0.
            if (idKind == 1 && (code == 60500 || code == 60502))
                code += 60;
            CurStav = row.I32("STAV_DAT");
            StartByCode(code, CurStav, row.Null("PRIZNAK_KONTEXTU") ? 2 : row.I32("PRIZNAK_KONTEXTU"));
            Connection(row.Text("PARAMETRY_SPOJENI"));
            VertGeo = 0;
        }
        // A row whose point is not in the table adds no vertex, and the line goes on with its next
        // known point.
        const TVfkSezRecN* p = FindPoint(row.I64("BP_ID"));
        if (!p)
            continue;
        TLyxVert_2& v = L.V;
        v.PL.XYL = p->XYL;
        v.XYLpol = p->XYLpol;
        v.cbN = p->cbN.c12();
        v.KK = p->KK;
        v.StatV = p->StatS1;
        v.batr = 6;
        v.PL.Atr.Atr_S = WeightAtrS(Weight);
        // Setting the value also makes FinishLine attach the radius attribute to the line.
        if (Conn == 4)
            L.Geom4Atr.value = Tr.ToLong(Radius);
        v.PL.Atr.geo = VertGeo;
        // The low byte is the style and the high byte the pen width; the shift binds tighter than
        // the |. Style 1 with pen width 2 gives 2 | 512 = 514.
        if (ElOpen)
            v.PL.Atr.stc = uint16_t(StyleByte(Style, true) | El().DHdr().PenW << 8);
        run.Step();
        if (ElOpen) {
            El().AddVertN(v);
            ++Vertices;
            // Changed only after a vertex has been added: the first vertex of a line keeps 0 and
            // the later ones carry the connection read from the first row.
            VertGeo = uint8_t(Conn);
        }
    }
    FinishLine();
}

// The counterpart of LineStep for rows that bring their own coordinates. It needs no point table,
// so it can run without EnsureVfkSez.
void TVfkImport::SbmLineStep(TDbStatement& s, const std::string& title) {
    L.EltLine = 121;
    L.ClearVert();
    const TProgressRun run(title, 0);
    CurId = -1;
    ElOpen = NoFeat = false;
    const TVfkColumns row(s);
    while (s.Step()) {
        ++Rows;
        const int64_t id = row.I64("ID");
        if (row.I32("PORADOVE_CISLO_BODU") == 1 || id != CurId) {
            FinishLine();
            CurId = id;
            LinkType = 4103;
            CurStav = row.I32("STAV_DAT");
            StartByCode(row.I32("TYPPPD_KOD"), CurStav,
                        row.Null("PRIZNAK_KONTEXTU") ? 2 : row.I32("PRIZNAK_KONTEXTU"));
            Connection(row.Text("PARAMETRY_SPOJENI"));
            VertGeo = 0;
        }
        TLyxVert_2& v = L.V;
        v.PL.XYL = Tr.DP_LP({row.Dbl("SOURADNICE_X"), row.Dbl("SOURADNICE_Y")});
        v.PL.Z = 0;
        const int32_t kk = row.I32("KODCHB_KOD");
        v.KK = {};
        // A quality code of 0 is replaced by 3; the query in SbmLines supplies the constant 0, so
        // its lines all get 3.
        v.KK.K_O = int8_t(kk == 0 ? 3 : kk);
        v.batr = 6;
        // Cleared for every row, as the vertex is shared; otherwise a point without a full number
        // would inherit the previous one's.
        v.cbN = UndefCisloBoduK;
        const std::string full = row.Text("UPLNE_CISLO");
        if (!full.empty())
            StrToGseTklc(full, v.cbN.c3);
        v.PL.Atr.Atr_S = WeightAtrS(Weight);
        if (Conn == 4)
            L.Geom4Atr.value = Tr.ToLong(Radius);
        v.PL.Atr.geo = VertGeo;
        if (ElOpen) {
            v.PL.Atr.stc = uint16_t(StyleByte(Style, false) | El().DHdr().PenW << 8);
            El().AddVertN(v);
            ++Vertices;
            VertGeo = uint8_t(Conn);
        }
    }
    FinishLine();
}

// Draws the current boundaries and then those of the plan. The plan's pass is left out when its
// boundary or point table is missing.
void TVfkImport::ParcelBoundaries() {
    if (!T.JeHPT || !T.JeSobrT || !T.JeSBPT || !EnsureVfkSez())
        return;
    SortVfkSezById();
    for (const bool gp : {false, true}) {
        if (gp && !(T.JeHPG && T.JeSBPG))
            break;
        Gp = gp;
        // Without the matching parcel table the territory cannot be tested, so the query is left
        // unlimited.
        const bool parOk = gp ? T.JePARG : T.JeParT;
        const TProgressRun prep(gp ? "Hranice parcel GP - příprava" : "Hranice parcel - příprava", 0);
        TDbStatement s = Query(VfkBoundaryQuery(Version, gp, Ku != 0 && parOk));
        LineStep(s, gp ? "Hranice parcel GP" : "Hranice parcel", 0);
    }
    Gp = false;
}

// Does not set Gp itself: the caller must, because LineStep picks the link type by it. The steps
// in InnerSteps do so.
void TVfkImport::InnerLines(bool gp) {
    if (!T.JeSobrT || !(gp ? T.JeDPMG && T.JeSBPG : T.JeDPMT && T.JeSBPT))
        return;
    const TProgressRun prep(gp ? "Vnitřní kresba GP - příprava" : "Vnitřní kresba - příprava", 0);
    TDbStatement s = Query(VfkInnerQuery(Version, gp, Ku != 0 && Version >= 3));
    LineStep(s, gp ? "Vnitřní kresba GP" : "Vnitřní kresba", 1);
}

void TVfkImport::Easements(bool gp) {
    if (Version < 3 || !T.JeSobrT || !(gp ? T.JeSBPG && T.JeZVBG : T.JeSBPT && T.JeZvbT))
        return;
    Gp = gp;
    const TProgressRun prep(gp ? "Břemena GP - příprava" : "Břemena - příprava", 0);
    // The clauses below are appended to this text, so QmalBremena0 has to return a query with the
    // aliases Z and S and without a WHERE of its own. An empty text means there is nothing to
    // read.
    std::string sql = Db.QmalBremena0(gp);
    if (sql.empty())
        return;
    if (Ku != 0)
        sql += " WHERE Z.KATUZE_KOD = :KU";
    sql += " ORDER BY S.STAV_DAT, S.PRIZNAK_KONTEXTU, S.ZVB_ID, S.PORADOVE_CISLO_BODU";
    TDbStatement s = Query(sql);
    LineStep(s, gp ? "Břemena GP" : "Břemena", 3);
}

void TVfkImport::Buildings(bool gp) {
    if (!T.JeSobrT || !(gp ? T.JeSBPG && T.JeOBG && T.JePARG : T.JeSBPT && T.JeOBT))
        return;
    Gp = gp;
    const TProgressRun prep(gp ? "Budovy GP - příprava" : "Budovy - příprava", 0);
    TDbStatement s = Query(VfkBuildingQuery(Version, gp, Ku != 0 && (gp ? T.JePARG : T.JeParT)));
    LineStep(s, gp ? "Budovy GP" : "Budovy", 2);
}

// Builds the list of steps in the order they will run. Steps whose tables are absent are either
// not added or return at once. The functions capture this importer, so the list must not outlive
// it.
std::vector<TVfkStep> TVfkImport::InnerSteps() {
    const bool dpm = T.JeDPMT, dpmg = T.JeDPMG, sobr = T.JeSobrT;
    std::vector<TVfkStep> steps = {
        {"Vnitřní kresba", [this] { InnerLines(false); }},
        // The geometric-plan twins are read as such once the plan's boundaries are there.
        {"Vnitřní kresba GP",
         [this] {
             Gp = T.JeHPG;
             InnerLines(true);
         }},
        {"Břemena", [this] { Easements(false); }},
        {"Břemena GP", [this] { Easements(true); }},
        {"Budovy", [this] { Buildings(false); }},
        {"Budovy GP", [this] { Buildings(true); }},
        {"Značky budov", [this] { BuildingSymbols(false); }},
        {"Značky budov GP", [this] { BuildingSymbols(true); }},
    };
    auto dpmPart = [&](bool gp) {
        // gp is captured by value because the step runs after dpmPart has returned.
        steps.push_back({gp ? "Značky budov + GP" : "Značky budov +", [this, gp] { DpmSymbols(gp); }});
        if (sobr) {
            steps.push_back({gp ? "Mezníky GP" : "Mezníky", [this, gp] { Marks(gp, true); }});
            steps.push_back({gp ? "Bodove značky GP" : "Bodove značky", [this, gp] { Marks(gp, false); }});
        }
        steps.push_back({gp ? "Chráněná území, ochranná pásma, liniové prvky GP"
                            : "Chráněná území, ochranná pásma, liniové prvky",
                         [this, gp] {
                             if (gp ? T.JeSBMG : T.JeSBMT)
                                 SbmLines(gp);
                         }});
        steps.push_back({gp ? "Popis GP" : "Popis", [this, gp] { Descriptions(gp); }});
    };
    if (dpm)
        dpmPart(false);
    if (dpmg)
        dpmPart(true);
    if (T.JeOBBPT && sobr) {
        steps.push_back({"Značky bodového pole", [this] { ControlPoints(); }});
        steps.push_back({"Popis bodového pole", [this] { ControlPointDescriptions(); }});
    }
    steps.push_back({"Popis BPEJ", [this] { BpejDescriptions(); }});
    steps.push_back({"Hranice BPEJ ", [this] { BpejBoundaries(); }});
    return steps;
}

// Sorts the points by id for the line steps and then runs the list. Without the point table's
// source the steps still run, since some of them read coordinates straight from their rows.
void TVfkImport::InnerDrawing() {
    if (T.JeSobrT) {
        if (!EnsureVfkSez())
            return;
        SortVfkSezById();
    }
    Gp = false;
    for (const TVfkStep& step : InnerSteps())
        if (step.Run) {
            // The steps set Gp and may leave it set, so each one starts from the current data
            // again.
            Gp = false;
            step.Run();
        }
    Gp = false;
}

void TVfkImport::SbmLines(bool gp) {
    const std::string dpm = gp ? "DPMG" : "DPM", sbm = gp ? "SBMG" : "SBM";
    struct TKind {
        const char* Type;
        const char* Title;
    };
    static constexpr TKind kinds[] = {
        {"HCHU", "Chráněná území"}, {"HOCHP", "Ochranná pásma"}, {"LPP", "Liniový prvek polohopisu"}};
    // One query per kind of DPM_TYPE, each with its own progress title. The constant columns at
    // the end of the select list are there because SbmLineStep reads them by name.
    for (const TKind& k : kinds) {
        std::string sql = "SELECT D.ID, D.STAV_DAT, D.PRIZNAK_KONTEXTU, D.TYPPPD_KOD, D.DPM_TYPE, " +
                          std::string(Version >= 3 ? "D.KATUZE_KOD" : "0") +
                          " AS KATUZE_KOD, M.PORADOVE_CISLO_BODU, M.SOURADNICE_Y, M.SOURADNICE_X, "
                          "M.PARAMETRY_SPOJENI, 0 AS KODCHB_KOD, '' AS UPLNE_CISLO FROM " +
                          dpm + " D JOIN " + sbm + " M ON D.ID = M.DPM_ID WHERE D.DPM_TYPE = '" + k.Type +
                          "'";
        if (Ku != 0 && Version >= 3)
            sql += " AND D.KATUZE_KOD = :KU";
        sql += " ORDER BY D.ID, M.PORADOVE_CISLO_BODU";
        TDbStatement s = Query(sql);
        SbmLineStep(s, k.Title);
    }
}

// Draws the boundaries whose attribute carries the codes of both sides. It has its own row loop
// instead of SbmLineStep, because the feature is fixed and the two codes must be attached when a
// line ends.
void TVfkImport::BpejBoundaries() {
    if (!T.JeHBPEJT || !T.JeSBMT)
        return;
    std::string sql =
        "SELECT H.ID, H.STAV_DAT, H.PRIZNAK_KONTEXTU, H.TYPPPD_KOD, H.BPEJ_KOD_HRANICE_1, "
        "H.BPEJ_KOD_HRANICE_2, M.SOURADNICE_Y, M.SOURADNICE_X, M.HBPEJ_ID, M.PORADOVE_CISLO_BODU, "
        "M.PARAMETRY_SPOJENI FROM HBPEJ H JOIN SBM M ON H.ID = M.HBPEJ_ID";
    if (Ku != 0)
        sql += " WHERE H.KATUZE_KOD = :KU";
    sql += " ORDER BY H.STAV_DAT, H.PRIZNAK_KONTEXTU, M.HBPEJ_ID, M.PORADOVE_CISLO_BODU";
    TDbStatement s = Query(sql);
    TInpLyxFeatRec key;
    key.typ = Fea_Line;
    key.fea3 = 1040;
    key.lvl = 11;
    const int32_t at = L.FindPFea(key);
    // Without the catalogue's feature the boundaries give no element.
    const bool found = at > 0;
    const uint16_t idf = found ? L.PFea[size_t(at)].idf : 0;
    L.ClearVert();
    // The BPEJ attribute: its head and the codes on the two sides, 16 bytes.
    struct TCodes {
        // The structure is copied into the element as raw bytes, so the length 16 in the head must
        // equal its size; the static_assert guards this.
        TElAtr_hdr h{16, 4201};
        int32_t a = 0, b = 0, reserved = 0;
    } codes;
    static_assert(sizeof(TCodes) == 16);
    int64_t cur = -1;
    ElOpen = false;
    const TVfkColumns row(s);
    // Does nothing when no line is open, so it may be called at the first change of id. The code
    // attribute is left out when both codes are 0.
    auto finish = [&] {
        if (!ElOpen)
            return;
        TElemObj& el = El();
        if (Office && cur > 0)
            el.AddElAtrI64(4106, cur);
        if (codes.a != 0 || codes.b != 0)
            el.AddElAtr({reinterpret_cast<const uint8_t*>(&codes), sizeof codes});
        if (Office)
            el.eh().EFlag |= EFlagVfk;
        el.ComputeLimits();
        R.AddObj(el);
        ElOpen = false;
    };
    auto number = [](const std::string& t) {
        int32_t v = 0;
        // Reads the leading digits and does not throw; text that is empty or does not start with a
        // number leaves 0.
        std::from_chars(t.data(), t.data() + t.size(), v);
        return v;
    };
    const TProgressRun run("Hranice BPEJ ", 0);
    while (s.Step()) {
        ++Rows;
        run.Step();
        const int64_t id = row.I64("HBPEJ_ID");
        if (id != cur) {
            finish();
            // Remembered even when the feature is missing, so the remaining rows of that boundary
            // are passed over without another attempt.
            cur = id;
            if (!found)
                continue;
            // Context 2 keeps the feature itself; other values take the one two numbers higher, so
            // 40 becomes 42.
            L.FeaM->SetIDF(row.I32("PRIZNAK_KONTEXTU") == 2 ? idf : uint16_t(idf + 2));
            const TFeatureRec& f = L.FeaM->aFeat();
            codes.a = number(row.Text("BPEJ_KOD_HRANICE_1"));
            codes.b = number(row.Text("BPEJ_KOD_HRANICE_2"));
            L.NewActObj(121);
            TElemObj& el = El();
            el.SetDHdr(f.dh);
            L.Lvl = f.Lvl;
            el.SetLvlEl(f.Lvl);
            el.SetIdfEl(f.IDF);
            el.SetFeatFlags(f);
            el.ElFeat = f;
            L.V.PL.Pid = 0;
            L.V.cbN = UndefCisloBoduK;
            L.V.PL.Atr.stc = uint16_t((f.dh.PenS & 0xFF) | f.dh.PenW << 8);
            L.V.KK = {};
            L.V.KK.K_O = 3;
            ElOpen = true;
            // The first vertex of a boundary gets 0 and the following ones 1, so these lines have
            // straight connections only.
            VertGeo = 0;
        }
        if (!ElOpen)
            continue;
        L.V.PL.XYL = Tr.DP_LP({row.Dbl("SOURADNICE_X"), row.Dbl("SOURADNICE_Y")});
        L.V.PL.Atr.geo = VertGeo;
        VertGeo = 1;
        El().AddVertN(L.V);
        ++Vertices;
    }
    if (ElOpen && El().nVertex() > 1)
        finish();
    ElOpen = false;
}

std::vector<TVfkStep> TVfkImport::Steps() {
    return {{"Hranice parcel", [this] { ParcelBoundaries(); }},
            {"Vnitřní kresba", [this] { InnerDrawing(); }},
            {"Popis parcel", [this] { ParcelImages(); }},
            {"Orientační mapa", [this] { OrientationMap(); }}};
}

// Fills the coordinate list before the drawing steps. That leaves the point table sorted by
// number, which the steps put right by sorting it by id.
void TVfkImport::Sequence() {
    L.EltSym = L.JeXY2 <= ss_qyd ? 120 : 113;
    Rows = Vertices = 0;
    if (T.JeSobrT)
        CoordinateList();
    for (const TVfkStep& step : Steps())
        if (step.Run)
            step.Run();
}

void TWorkDataLoad::LoadVKFADO(TAbstractRepos& Sender, const std::string& /*jmi*/,
                               const std::string& /*jmo*/) {
    TxMerKoef = 1;
    SetFOwn(Sender);
    if (!FDm1)
        throw platform::Exception("Import způsobem 11 není k dispozici");
    // Comes after SetFOwn because the constructor dereferences XOwn.
    TVfkImport imp(*this, *FDm1);
    // Also fills the importer's version and Office flag, on which the queries, link attributes and
    // territory limit depend. JeXY2 selects element types and point number format below, so this
    // call must precede them.
    JeXY2 = FDm1->TestXY_2Ver(imp.Version, imp.VersionMinor, imp.Office);
    s_Inp = {};
    {
        TAbstSymbRec0 head = syN.Body<TAbstSymbRec0>();
        // s_Inp has just been cleared, and only the font is carried over from syN.
        TAbstSymbRec0 in = s_Inp.Body<TAbstSymbRec0>();
        in.fn = head.fn;
        s_Inp.SetBody(in);
        if (JeXY2 > ss_qyd) {
            TAbstSymbRec_N n = s_Inp.Body<TAbstSymbRec_N>();
            n.cbN = UndefCisloBoduK;
            n.cbN.Kat = -1;
            n.XYLpol = UndefLPoint;
            n.Zpol = UndefCoordL;
            s_Inp.SetBody(n);
        }
    }
    // The number type and the number length in the next statement must agree: ss_qyd2 goes with 7
    // and 12 digits, ss_qy15 with 8 and 15, anything else with 6 and 10.
    const uint8_t typCis = JeXY2 == ss_qyd2 ? 7 : JeXY2 == ss_qy15 ? 8 : 6;
    GseRootSettings().DelkaCisla = JeXY2 == ss_qyd2 ? 12 : JeXY2 == ss_qy15 ? 15 : 10;
    Sender.SetTypCis(typCis);
    Seznam = true;
    const std::string drawing = Sender.GetFileName();
    // An existing coordinate file beside the drawing is kept; a new one is created only if none is
    // found, before TestOpenSez is called.
    if (platform::FindFileNoCase(platform::SideFileName(drawing, Sender.Seznam_Ext())).empty())
        Sender.ZalozXYZ(drawing, 0);
    // Must precede Sequence, whose lines look for their feature variants in this list.
    imp.BuildPop1();
    Sender.TestOpenSez(false, 0);
    Sender.Hdr0.TypCentr = 1;
    Sender.FStat |= rsNoSez;
    // Read before the import and handed to the guard below, which puts the same parcel numbering
    // back.
    const uint8_t typParCis = Sender.TypParCis();
    ProgressList().DisableControl();
    // Whatever happens, the drawing is left with its substitute point number, its parcel numbering and
    // its coordinate list in use again.
    struct TEnd {
        TWorkDataLoad& L;
        TAbstractRepos& R;
        uint8_t TypParCis;
        // Runs on normal return and on an exception alike. It undoes the rsNoSez flag and the
        // disabled progress control set above, and builds the substitute point number in the
        // format that matches JeXY2.
        ~TEnd() {
            const TReposHdrM_& h = R.Hdr0.hdrM;
            TCisloBoduKM nah;
            if (L.JeXY2 == ss_qy15)
                nah = CisloBoduMDleTypu(ss_qy15,
                                        MakeCisloBoduM(-1, uint16_t(h.En_KU * 10), R.Hdr0.SkcM.Zpmz, 1));
            else
                nah = CisloBoduKDleTypu(L.JeXY2, MakeCisloBoduM2(-1, h.ZpmzD.ku, h.ZpmzD.nac, 1, 0));
            R.DefLyxParMX.NahCbD = nah.c12();
            R.SetTypParCis(TypParCis);
            R.FStat &= uint16_t(~rsNoSez);
            ProgressList().EnableControl();
        }
    } end{*this, Sender, typParCis};
    FDm1->HlavickaDoOhrada(drawing);
    // The limit applies only to an Office database with a positive WorkInt; otherwise Ku is 0 and
    // every territory is read.
    imp.Ku = imp.Office && WorkInt > 0 ? WorkInt : 0;
    imp.Sequence();
    Sender.St.ActObj->eh().EFlag = 0;
}

} // namespace tarvo
