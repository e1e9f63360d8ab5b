// The point-like images of the VFK work database: building, mark, point and control-point symbols, the
// descriptions, the parcel images (parcel-number centroids, land-use symbols, free parcel descriptions)
// and the orientation map.
#include "import/DataLoad_Vfk.h"

#include "display/GdsResFont.h" // GdsFontLib, TRectRam
#include "foundation/DCisBod.h"
#include "foundation/DPomUtil.h"         // TProgressRun
#include "foundation/DSysUtil_Numbers.h" // AngleToInt
#include "foundation/SIGLIB_CodePage.h"
#include "foundation/SIGLIB_Transf.h"
#include "platform/Utf8.h"
#include "pointlists/DGseRoot.h" // StrToGseTklc
#include "store/DWorkObj.h"
#include "store/DWorkObj_Hooks.h" // TVfkSezRecN
#include "store/FeatQyd.h"

#include <algorithm>
#include <cstring>
#include <optional>

namespace tarvo {

namespace {

using platform::TDbStatement;

// Turns database rows into symbols, texts, parcel-number centroids and orientation-map objects. A
// step runs its query, finds a catalogue feature by the row's type code, starts the active element
// with it, fills the content and hands it to the repository through Finish or FinishMapObject. The
// steps share the active element, the catalogue's current feature, the symbol template s_Inp and
// LinkType, so LinkType is set before elements are finished and one element is finished before the
// next starts. Parcel rows are first grouped and sorted, because a number takes its description
// and land-use symbol from its neighbours.
constexpr double FarAway = 999999999999.0;
constexpr double CentroidWidth = 0.882353; // width of a parcel number per unit of its height

// A row kind of the parcel step and its sort key.
struct TParcelKind {
    // Null for a code of no kind; the row then keeps the type read from the database.
    const char* Typ;
    int32_t Key;
};

// The keys set the order within a parcel: number, description, SPC, land use. Code 310 is sorted
// as ZDP although VfkFeatureCode knows no feature for it, so it takes part in the search for
// neighbours but draws nothing.
TParcelKind ParcelKindOf(int32_t code) {
    if (code == 18 || code == 28)
        return {"PC", 0};
    if (code == 1018)
        return {"PPC", 1};
    if (code == 1032 || code == 1033)
        return {"SPC", 2};
    if ((code >= 301 && code <= 319) || code == 802 || code == 803)
        return {"ZDP", 3};
    // The large key puts rows of no kind behind the others.
    return {nullptr, 99999};
}

} // namespace

// The search stops at the first greater entry, so the table must stay in ascending order. Code 310
// passes 308, stops at 314 and gives -1; 1019 shares the feature of 1018.
int32_t VfkFeatureCode(int32_t code) {
    static constexpr int32_t table[] = {18,  28,  101, 102,  103,  104,  105,  301,  302,  303,  304, 305,
                                        306, 307, 308, 314,  315,  316,  318,  319,  402,  403,  404, 405,
                                        409, 410, 411, 412,  420,  424,  601,  602,  604,  701,  703, 802,
                                        803, 804, 811, 1018, 1019, 1028, 1029, 1032, 1033, 1042, 1043};
    for (const int32_t c : table) {
        if (c > code)
            break;
        if (c == code)
            return c == 1019 ? 1018 : c;
    }
    return -1;
}

uint8_t VfkAlignment(int32_t refPoint) {
    static constexpr uint8_t table[] = {0, 0, 16, 32, 128, 144, 160, 64, 80, 96};
    // A reference point outside the table aligns as point 0.
    return refPoint >= 0 && refPoint <= 9 ? table[refPoint] : 0;
}

// Tries the feature on the given level first, then falls back to FindPFea1 with the same key;
// level 0 goes straight to the fallback.
int32_t TVfkImport::SymbolLookup(int32_t code, uint8_t level) const {
    const int32_t fc = VfkFeatureCode(code);
    if (fc < 0)
        return -1;
    TInpLyxFeatRec key;
    key.typ = Fea_Point;
    key.fea3 = uint16_t(fc);
    key.lvl = level;
    int32_t at = level != 0 ? L.FindPFea(key) : -1;
    if (at < 0)
        at = L.FindPFea1(key);
    // Index 0 counts as not found, so callers need to test for a negative result only.
    return at > 0 ? at : -1;
}

// Moves the catalogue to the feature and returns a reference to its current record. A later move
// changes what is current, so callers that go on working with the record mostly copy it. The index
// must not be negative.
const TFeatureRec& TVfkImport::TakeFeature(int32_t at) {
    L.FeaM->SetIDF(L.PFea[size_t(at)].idf);
    return L.FeaM->aFeat();
}

// Gives the new element the feature's level, display header and identifier. A change to the
// display, such as the pen width of context 3, has to follow this call or it is overwritten.
void TVfkImport::StartFeatured(uint8_t elt, const TFeatureRec& f) {
    L.NewActObj(elt);
    TElemObj& el = El();
    el.SetLvlEl(f.Lvl);
    el.dh() = f.dh;
    el.SetIdfEl(f.IDF);
}

uint16_t TVfkImport::FontOf(const TFeatureRec& f) {
    TGdsTxParam p;
    R.GetTxtPar(f.IDF, p);
    return p.fn;
}

// Starts from a copy of the template in s_Inp, so a field not set here keeps the template's value.
// One size goes into both multipliers, which keeps the symbol's proportions; its number is the
// first word of the feature's MskT.
TAbstSymbRec0 TVfkImport::SymbolHead(const TFeatureRec& f, const TLPoint& at, double angle,
                                     double size) const {
    TAbstSymbRec0 head = L.s_Inp.Body<TAbstSymbRec0>();
    head.p.XYL = at;
    head.p.rot = AngleToInt(angle);
    head.p.Hmul = head.p.Wmul = SizeToMul(size);
    head.Znb = uint16_t(f.MskT.w1());
    return head;
}

// The body carries either symbol record as raw bytes. The caller must fill the layout that belongs
// to the element type it started: TAbstSymbRec_N for 113, TAbstSymbRec otherwise.
void TVfkImport::WriteSymbol(const TFeatureRec& f, const TAbstSymbRecX& body) {
    TElemObj& el = El();
    el.SetFeatFlags(f);
    el.SetSymbRecX(body);
    el.ElStat |= esSize;
}

// LinkType must already hold the value of the running step, and id 0 gets no link. The limits are
// computed last, when the element's content is complete, and before the repository takes it.
void TVfkImport::Finish(int64_t id, bool stavMark, uint16_t more) {
    TElemObj& el = El();
    if (Office && id != 0)
        el.AddElAtrI64(LinkType, id);
    if (Office)
        el.eh().EFlag |= EFlagVfk;
    if (stavMark)
        el.eh().EFlag |= efPotvrzenyGP;
    el.eh().EFlag |= more;
    el.ComputeLimits();
    R.AddObj(el);
}

// Symbols of row groups: buildings, the building symbols of the inner drawing, control points.
void TVfkImport::SymbolStep(TDbStatement& s, const std::string& title, uint8_t level,
                            const std::string& typeColumn) {
    TVfkRowGroup g(s, "ID", typeColumn);
    const TProgressRun run(title, 0);
    // The element type is the same for the whole step, so the body layout is chosen once.
    const bool longBody = L.EltSym == 113;
    while (g.Next())
        for (const TVfkRadek& r : g.Rows) {
            ++Rows;
            run.Step();
            const int32_t at = SymbolLookup(r.Code, level);
            if (at < 0)
                continue;
            const TFeatureRec f = TakeFeature(at);
            StartFeatured(L.EltSym, f);
            TElemObj& el = El();
            if (r.Context == 3)
                el.dh().PenW = 3;
            const TLPoint pos = Tr.DP_LP(r.Pos);
            TAbstSymbRecX body;
            if (longBody) {
                TAbstSymbRec_N n = L.s_Inp.Body<TAbstSymbRec_N>();
                n.s = SymbolHead(f, pos, r.Angle, r.Size);
                n.KK = {};
                // Quality 3 gives K_P 3, K_O -8 and a second position equal to the first; quality
                // 0 gives K_O 8 instead. From 4 up the quality goes to K_O alone and there is no
                // second position, as with the default 8.
                if (r.Quality < 4) {
                    n.KK.K_P = int8_t(r.Quality);
                    n.KK.K_O = int8_t(r.Quality == 0 ? 8 : -8);
                    n.XYLpol = pos;
                    // The flag is set for a defined position only.
                    n.StatV = pos == UndefLPoint ? 0 : 0x8000;
                } else {
                    n.KK.K_O = int8_t(r.Quality);
                    n.XYLpol = UndefLPoint;
                    n.StatV = 0;
                }
                n.cbN = r.FullNumber.empty() ? UndefCisloBoduK : StrToCisloBoduK(L.JeXY2, r.Ku, r.FullNumber);
                std::memcpy(body.Raw, &n, sizeof n);
            } else {
                TAbstSymbRec b;
                b.s = SymbolHead(f, pos, r.Angle, r.Size);
                // An empty number leaves the record's number at its initial value instead of
                // parsing an empty text.
                if (!r.FullNumber.empty())
                    StrToGseTklc(r.FullNumber, b.cb);
                std::memcpy(body.Raw, &b, sizeof b);
            }
            WriteSymbol(f, body);
            Finish(r.Id, r.Stav == 1, 0);
            // A cancelled building: the store places the crossed-out land-use symbol beside it.
            if (r.Context == 1)
                R.DokonciDeleteZnKult(El(), false, true);
        }
}

// Symbols on survey points: boundary marks and point symbols of the inner drawing.
void TVfkImport::PointSymbolStep(TDbStatement& s, const std::string& title, uint8_t level) {
    L.ClearVert();
    const TProgressRun run(title, 0);
    const TVfkColumns row(s);
    const bool longBody = L.EltSym == 113;
    while (s.Step()) {
        ++Rows;
        run.Step();
        const int64_t id = row.I64("ID");
        LinkType = 4103;
        const int32_t at = SymbolLookup(row.I32("TYPPPD_KOD"), level);
        if (at < 0)
            continue;
        // The query brings no coordinates, so a mark whose point is not found has no position and
        // is left out.
        const TVfkSezRecN* p = FindPoint(row.I64("BP_ID"));
        if (!p)
            continue;
        const TFeatureRec f = TakeFeature(at);
        StartFeatured(L.EltSym, f);
        // These rows are read directly and not through TVfkRowGroup, so the angle is still in gons
        // here: 100 becomes about 1.5708 radians.
        const double angle = row.Dbl("UHEL") * RadZGonu;
        TAbstSymbRecX body;
        if (longBody) {
            TAbstSymbRec_N n = L.s_Inp.Body<TAbstSymbRec_N>();
            n.s = SymbolHead(f, p->XYL, angle, row.Dbl("VELIKOST"));
            // The second position, number and quality come from the survey point, while angle and
            // size come from the mark's row.
            n.XYLpol = p->XYLpol;
            n.cbN = R.ToCisloK(p->cbN);
            n.KK = p->KK;
            n.StatV = p->StatS1;
            n.batr = 6;
            std::memcpy(body.Raw, &n, sizeof n);
        } else {
            TAbstSymbRec b;
            b.s = SymbolHead(f, p->XYL, angle, row.Dbl("VELIKOST"));
            b.cb = R.ToCisloK(p->cbN).c3;
            std::memcpy(body.Raw, &b, sizeof b);
        }
        WriteSymbol(f, body);
        // NULL means context 2, the default of TVfkRadek too; I32 alone would turn it into 0.
        const int32_t context = row.Null("PRIZNAK_KONTEXTU") ? 2 : row.I32("PRIZNAK_KONTEXTU");
        // Outside the office's data a mark of the cancelled context is cancelled unless its id ends in 999.
        const bool cancelled = !Office && id != 0 && id % 1000 < 999 && context == 1;
        Finish(id, row.I32("STAV_DAT") == 1, cancelled ? 0x1000 : 0);
    }
}

// The width ratio of the feature's size mask; a feature without one keeps the ratio of the text before.
double TVfkImport::WidthRatio(const TFeatureRec& f) {
    // The test also guards the division. Mask words 10 and 8 give 0.8, so a text 2 high becomes
    // 1.6 wide. As the ratio carries over, the result can depend on the order of the texts.
    if (f.MskK.w1() != 0)
        LastWidthRatio = double(f.MskK.w2()) / f.MskK.w1();
    return LastWidthRatio;
}

void TVfkImport::TextStep(TDbStatement& s, const std::string& title, uint8_t kind,
                          const std::string& typeColumn) {
    TVfkRowGroup g(s, "ID", typeColumn);
    const TProgressRun run(title, 0);
    while (g.Next())
        for (const TVfkRadek& r : g.Rows) {
            ++Rows;
            TInpLyxFeatRec key;
            key.typ = kind;
            int32_t at = -1;
            // The key holds 16 bits; without the range test code 65554 would wrap to 18 and find a
            // foreign feature.
            if (r.Code >= 0 && r.Code <= 0xFFFF) {
                key.fea3 = uint16_t(r.Code);
                at = L.FindPFea1(key);
            }
            // The row's own code has priority, and the mapped one is the second attempt: 1019 is
            // searched as 1019 first and then as 1018.
            if (at <= 0 && VfkFeatureCode(r.Code) >= 0) {
                key.fea3 = uint16_t(VfkFeatureCode(r.Code));
                at = L.FindPFea1(key);
            }
            if (at <= 0)
                continue;
            const TFeatureRec f = TakeFeature(at);
            StartFeatured(17, f);
            // A text without a size gets the height 0.1, since height 0 would give it no extent.
            const double h = r.Size == 0 ? 0.1 : r.Size;
            El().SetText1(r.Pos, VfkAlignment(r.RefPoint), r.Text, h * WidthRatio(f), h, r.Angle, true,
                          uint8_t(FontOf(f)));
            Finish(r.Id, r.Stav == 1, 0);
            run.Step();
        }
}

// The clause starts with AND, so the query must already have a WHERE. The column name goes into
// the SQL as it is and must be a name fixed in the code; the territory stays the parameter :KU.
// Where the version matters, data below version 3 is read unfiltered.
std::string TVfkImport::Territory(const char* column, bool needsVersion) const {
    if (Ku == 0 || (needsVersion && Version < 3))
        return {};
    return std::string(" AND ") + column + " = :KU";
}

// The territory is tested by EXISTS and not by a join, so a building on several parcels still
// yields its symbol once.
void TVfkImport::BuildingSymbols(bool gp) {
    if (gp ? !(T.JeOBG && T.JePARG) : !T.JeOBT)
        return;
    const std::string ob = gp ? "OBG" : "OB", par = gp ? "PARG" : "PAR";
    std::string sql =
        "SELECT O.ID, O.STAV_DAT, O.PRIZNAK_KONTEXTU, O.TYPPPD_KOD, O.SOURADNICE_Y, O.SOURADNICE_X, "
        "O.VELIKOST, O.UHEL, O.BUD_ID FROM " +
        ob + " O WHERE O.OBRBUD_TYPE = 'ZDB'";
    // A building symbol belongs to the territory of a parcel of its building.
    if (Ku != 0 && Version >= 3 && (gp ? T.JePARG : T.JeParT))
        sql += " AND EXISTS (SELECT 1 FROM " + par +
               " P WHERE P.BUD_ID = O.BUD_ID AND P.STAV_DAT = O.STAV_DAT AND P.KATUZE_KOD = :KU)";
    // TVfkRowGroup joins neighbouring rows of equal id, so the rows have to come sorted by it.
    sql += " ORDER BY O.ID";
    TDbStatement s = Query(sql);
    LinkType = 4102;
    SymbolStep(s, gp ? "Značky budov GP" : "Značky budov", 5, "");
}

void TVfkImport::DpmSymbols(bool gp) {
    const std::string dpm = gp ? "DPMG" : "DPM";
    TDbStatement s = Query("SELECT * FROM " + dpm + " WHERE DPM_TYPE = 'BPP'" +
                           Territory("KATUZE_KOD", true) + " ORDER BY ID");
    // Set before the step, because Finish writes it with the link of every element that gets one.
    LinkType = gp ? 4133 : 4103;
    SymbolStep(s, "Značky budov +", 7, "DPM_TYPE");
}

// With marks set, MEZ rows are looked up on level 8; otherwise BDPP rows use level 0, which skips
// the search by level. Rows without BP_ID are excluded because the position comes from that point.
void TVfkImport::Marks(bool gp, bool marks) {
    const std::string dpm = gp ? "DPMG" : "DPM";
    TDbStatement s = Query("SELECT ID, STAV_DAT, PRIZNAK_KONTEXTU, TYPPPD_KOD, VELIKOST, UHEL, BP_ID FROM " +
                           dpm + " WHERE BP_ID IS NOT NULL AND DPM_TYPE = '" + (marks ? "MEZ" : "BDPP") +
                           "'" + Territory("KATUZE_KOD", true) + " ORDER BY ID");
    PointSymbolStep(s, marks ? "Mezníky" : gp ? "Bodove značky GP" : "Bodove značky", marks ? 8 : 0);
}

void TVfkImport::Descriptions(bool gp) {
    const std::string dpm = gp ? "DPMG" : "DPM";
    TDbStatement s = Query("SELECT * FROM " + dpm + " WHERE DPM_TYPE = 'TPP'" +
                           Territory("KATUZE_KOD", true) + " ORDER BY ID");
    LinkType = gp ? 4133 : 4103;
    TextStep(s, "Popis", Fea_Text, "DPM_TYPE");
}

// The inner join supplies the number, position and quality of the point, so a symbol without its
// SOBR row is not read.
void TVfkImport::ControlPoints() {
    TDbStatement s = Query(
        "SELECT C.ID, C.STAV_DAT, C.PRIZNAK_KONTEXTU, C.RIZENI_ID_VZNIKU, C.TYPPPD_KOD, C.VELIKOST, C.UHEL, "
        "C.BP_ID, C.OBBP_TYPE, B.UPLNE_CISLO, B.SOURADNICE_Y, B.SOURADNICE_X, B.KODCHB_KOD FROM OBBP C "
        "JOIN SOBR B ON B.ID = C.BP_ID WHERE C.OBBP_TYPE = 'ZB'" +
        Territory("B.KATUZE_KOD", true) + " ORDER BY C.ID");
    LinkType = 4105;
    SymbolStep(s, "Značky bodového pole", 8, "OBBP_TYPE");
}

// The left join keeps a description whose point is absent. Under a territory filter such a row
// drops out after all, because a NULL KATUZE_KOD equals no value.
void TVfkImport::ControlPointDescriptions() {
    // The point's own position and number are not the description's.
    TDbStatement s =
        Query("SELECT C.*, B.KATUZE_KOD, B.UPLNE_CISLO FROM OBBP C LEFT JOIN SOBR B ON C.BP_ID = B.ID "
              "WHERE C.OBBP_TYPE = 'CB'" +
              Territory("B.KATUZE_KOD", true) + " ORDER BY C.ID");
    LinkType = 4105;
    TextStep(s, "Popis bodového pole", Fea_Pcb, "OBBP_TYPE");
}

void TVfkImport::BpejDescriptions() {
    if (!Db.TableExists("OBPEJ"))
        return;
    // The filter is spelled out with WHERE because there is no condition before it that the AND of
    // Territory could follow.
    TDbStatement s = Query(std::string("SELECT * FROM OBPEJ") + (Ku != 0 ? " WHERE KATUZE_KOD = :KU" : "") +
                           " ORDER BY ID");
    LinkType = 4109;
    TextStep(s, "Popis BPEJ", Fea_Text, "");
}

// Parcel images

std::string VfkParcelQuery(bool gp, bool withPar, bool limited) {
    const std::string op = gp ? "OPG" : "OP", par = gp ? "PARG" : "PAR";
    std::string sql;
    // With the parcel table its columns are joined in, and for the plan the contexts must agree as
    // well. Without it the missing columns are replaced by constants, or the territory by :KU
    // itself when the query is limited.
    if (withPar) {
        sql = "SELECT DISTINCT O.*, P.KATUZE_KOD, P.DRUH_CISLOVANI_PAR, P.KATUZE_KOD_PUV, P.DRUPOZ_KOD, "
              "P.ZPVYPA_KOD, "
              "P.TEL_ID FROM " +
              op + " O JOIN " + par + " P ON O.PAR_ID = P.ID" +
              (gp ? " AND O.PRIZNAK_KONTEXTU = P.PRIZNAK_KONTEXTU WHERE O.STAV_DAT >= -1"
                  : " WHERE P.PRIZNAK_KONTEXTU > 1");
        // A parcel without a territory passes the filter, so its images are not lost.
        if (limited)
            sql += " AND (P.KATUZE_KOD IS NULL OR P.KATUZE_KOD = :KU)";
    } else if (limited) {
        sql = "SELECT DISTINCT O.*, :KU AS KATUZE_KOD, 0 AS KATUZE_KOD_PUV FROM " + op +
              " O WHERE O.STAV_DAT >= -1";
    } else {
        sql = "SELECT DISTINCT O.*, -1 AS KATUZE_KOD, 0 AS DRUH_CISLOVANI_PAR, 0 AS KATUZE_KOD_PUV, 0 AS "
              "DRUPOZ_KOD, "
              "0 AS ZPVYPA_KOD, 0 AS TEL_ID FROM " +
              op + " O WHERE O.STAV_DAT >= -1";
    }
    // Parcel, data state and context come first because a row group ends where one of them
    // changes.
    return sql + " ORDER BY O.PAR_ID, O.STAV_DAT, O.PRIZNAK_KONTEXTU, O.OPAR_TYPE";
}

// Without OP nothing is read, the plan's images included. The plan follows the main data and is
// left out when OPG is absent.
void TVfkImport::ParcelImages() {
    if (!T.JeOpT)
        return;
    L.EltCen = L.JeXY2 <= ss_qyd ? 122 : 116;
    for (const bool gp : {false, true}) {
        if (gp && !T.JeOPG)
            break;
        // Gp and LinkType must match the query before its step starts.
        Gp = gp;
        LinkType = gp ? 4134 : 4104;
        const bool withPar = gp ? T.JePARG : T.JeParT;
        TDbStatement s = Query(VfkParcelQuery(gp, withPar, Ku != 0));
        ParcelStep(s, gp ? "Popis parcel GP" : "Popis parcel", withPar);
    }
    // Reset so that later steps do not run with the plan's setting.
    Gp = false;
}

void TVfkImport::ParcelStep(TDbStatement& s, const std::string& title, bool withPar) {
    TVfkRowGroup g(s, "PAR_ID", "OPAR_TYPE");
    // Testing for the column is not enough: the query without a parcel table can deliver it as the
    // constant 0, so withPar is needed too.
    DruhCisl = withPar && g.Columns().Has("DRUH_CISLOVANI_PAR");
    const TProgressRun run(title, 0);
    while (g.Next()) {
        std::vector<TVfkRadek>& rows = g.Rows;
        Rows += int64_t(rows.size());
        for (TVfkRadek& r : rows) {
            // The kind derived from the code replaces the type from the database, so a row of code
            // 18 is PC whatever its type column says.
            const TParcelKind k = ParcelKindOf(r.Code);
            r.SortKey = k.Key;
            if (k.Typ)
                r.Typ = k.Typ;
        }
        // Codes 305, 1018, 18 become 18, 1018, 305. ParcelGroup expects the number in front and
        // the arrow test expects the description right behind it; the stable sort keeps the
        // query's order among equal kinds.
        std::stable_sort(rows.begin(), rows.end(),
                         [](const TVfkRadek& a, const TVfkRadek& b) { return a.SortKey < b.SortKey; });
        for (size_t i = 0; i < rows.size(); ++i)
            run.Step();
        ParcelGroup(rows);
    }
}

// The centroid feature of a parcel number; a number in brackets has the feature of the code after its own.
int32_t TVfkImport::CentroidFeature(const TVfkRadek& r) const {
    const int32_t fc = VfkFeatureCode(r.Code);
    if (fc < 0)
        return -1;
    TInpLyxFeatRec key;
    key.typ = Fea_Centr;
    // Code 18 with the text "(123)" is searched as 19, and with "123" as 18.
    key.fea3 = uint16_t(fc + (r.Text.starts_with("(") ? 1 : 0));
    const int32_t at = L.FindPFea1(key);
    // Index 0 counts as found here, unlike in SymbolLookup.
    return at >= 0 ? at : -1;
}

void TVfkImport::ParcelGroup(std::vector<TVfkRadek>& rows) {
    // Arrow is a member and would otherwise keep the value of the parcel before.
    Arrow = false;
    size_t from = 0;
    if (rows.front().Typ == "PC") {
        // When the leading number has no feature, the whole parcel is left out with its
        // descriptions and land-use symbols.
        if (CentroidFeature(rows.front()) < 0)
            return;
        PlaceNumberWithNeighbours(rows, 0);
        from = 1;
    }
    OtherRows(rows, from);
}

// A parcel number at row a and, nearest to it in its context, its description row (with the arrow) and its
// land-use symbol; both taken rows lose their kind.
void TVfkImport::PlaceNumberWithNeighbours(std::vector<TVfkRadek>& rows, size_t a) {
    // An arrow needs a number smaller than 0.3, which includes size 0, with a description right
    // after it. At size 0.2 the label can move to the description's place; at 0.5 it stays.
    Arrow = rows[a].Size < 0.3 && a + 1 < rows.size() && rows[a + 1].Typ == "PPC";
    int32_t nearPpc = -1, nearZdp = -1;
    double bestPpc = FarAway, bestZdp = FarAway;
    // Starting behind the number is enough, as the sort puts descriptions and land-use symbols
    // after it.
    for (size_t i = a + 1; i < rows.size(); ++i) {
        if (rows[i].Context != rows[a].Context)
            continue;
        const double d = DistDP(rows[a].Pos, rows[i].Pos);
        // The strict comparison keeps the earlier row when two are equally far.
        if (rows[i].Typ == "ZDP" && d < bestZdp) {
            bestZdp = d;
            nearZdp = int32_t(i);
        } else if (Arrow && rows[i].Typ == "PPC" && d < bestPpc) {
            bestPpc = d;
            nearPpc = int32_t(i);
        }
    }
    PlaceParcelNumber(rows, a, nearPpc, nearZdp);
    // With its kind cleared the row matches no branch in OtherRows, so it is not drawn a second
    // time.
    if (nearPpc >= 0)
        rows[size_t(nearPpc)].Typ.clear();
    if (nearZdp >= 0)
        rows[size_t(nearZdp)].Typ.clear();
}

void TVfkImport::PlaceParcelNumber(const std::vector<TVfkRadek>& rows, size_t a, int32_t nearPpc,
                                   int32_t nearZdp) {
    const TVfkRadek& row = rows[a];
    const int32_t at = CentroidFeature(row);
    if (at < 0)
        return;
    const TFeatureRec f = TakeFeature(at);
    const bool arrow = Arrow && nearPpc >= 0;
    // With an arrow the label's size, angle, alignment and parcel columns come from the
    // description row; the number text, id, data state and context stay those of the number row.
    const TVfkRadek& src = arrow ? rows[size_t(nearPpc)] : row;
    StartFeatured(L.EltCen, f);
    TElemObj& el = El();
    TGdsTxParam& t = L.Txx;
    // The text parameters are shared by the import, so values left by an earlier element are
    // dropped first.
    t = TGdsTxParam{};
    t.my = src.Size == 0 ? 0.02 : src.Size;
    t.mx = t.my * CentroidWidth;
    t.fn = FontOf(f);
    // Kept before scaling: the frame is measured with the factor TxMerKoef, while the element
    // stores the unscaled size.
    const double height = t.my, width = t.mx;
    t.my *= L.TxMerKoef;
    t.mx *= L.TxMerKoef;
    std::string text = row.Text;
    bool bracket = false;
    // "(123/4)" becomes "123/4" with bracket set. The closing bracket is tested on its own, so it
    // goes even without an opening one.
    if (text.starts_with("(")) {
        text.erase(0, 1);
        bracket = true;
    }
    if (text.ends_with(")"))
        text.pop_back();
    TDPoint pos = src.Pos;
    TRectRam ram;
    if (TGdsResFont* lib = GdsFontLib(); lib && lib->TextRamMP(t, src.Pos, text, src.Angle, ram)) {
        el.eh().EFlag |= 0x4000;
        el.SetElTxCentr(VfkAlignment(src.RefPoint));
        // Without an arrow the label moves to the first frame point; with one it stays at the
        // description's reference point.
        if (!arrow)
            pos = ram[0];
    }
    el.SetHeight(height);
    el.SetWidth(width);
    el.SetElFont(uint8_t(t.fn));
    el.SetXYCTxD(pos);
    // With an arrow the centroid keeps the number's point while the label stands at the
    // description; otherwise both share one position.
    el.SetXYD(arrow ? row.Pos : pos);
    el.SetRotat(src.Angle);
    // The group sits in bits 8 to 11 of KrAtr: 0x0300 gives 3.
    L.SkupParc = uint16_t((f.KrAtr >> 8) & 0xF);
    if (DruhCisl)
        R.SetTypParCis(src.DruhCisl == 1 && L.SkupParc == 1 ? 2 : 1);
    el.SetCentrCisA(L.SkupParc, src.Ku, bracket, src.KuPuv, CentroidNumberOfText(text));
    // The flags follow SetCentrCisA because it writes the whole flag word and would erase them.
    if (arrow) {
        el.SetPC_CFlag(32);
        el.CentrKsipka(L.TxMerKoef);
    }
    if (row.Context == 1)
        el.SetPC_CFlag(128);
    else if (row.Context == 3 && row.Stav == 1)
        el.SetPC_CFlag(64);
    // These values exist only when the parcel table was joined; otherwise the row fields hold
    // defaults that say nothing about the parcel.
    if (DruhCisl) {
        if (!src.HasTitle)
            el.SetPC_CFlag(8192);
        el.SetZpVyPa(uint8_t(src.ZpVyPa & 0xFF));
        el.SetDruPoz(uint8_t(src.DruPoz & 0xFF));
    }
    Finish(row.Id, row.Stav == 1, 0);
    // Placed after Finish, because the symbol starts a new element in place of the centroid.
    if (nearZdp >= 0) {
        const TVfkRadek& z = rows[size_t(nearZdp)];
        if (const int32_t zat = LandUseFeature(z); zat > 0)
            PlaceLandUse(z, TakeFeature(zat));
    }
}

// Searches level 3 without the fallback of SymbolLookup; callers treat index 0 as not found.
int32_t TVfkImport::LandUseFeature(const TVfkRadek& r) const {
    const int32_t fc = VfkFeatureCode(r.Code);
    if (fc < 0)
        return -1;
    TInpLyxFeatRec key;
    key.typ = Fea_Point;
    key.lvl = 3;
    key.fea3 = uint16_t(fc);
    return L.FindPFea(key);
}

// The feature may be a reference to the catalogue's current record, so the catalogue must not be
// moved before the symbol is finished.
void TVfkImport::PlaceLandUse(const TVfkRadek& r, const TFeatureRec& f) {
    StartFeatured(L.EltSym, f);
    const TLPoint pos = Tr.DP_LP(r.Pos);
    TAbstSymbRecX body;
    if (L.EltSym == 113) {
        // The long body's number and second position are none: no earlier symbol's values are kept.
        TAbstSymbRec_N n;
        n.s = SymbolHead(f, pos, r.Angle, r.Size);
        n.cbN = UndefCisloBoduK;
        n.cbN.Kat = -1;
        n.XYLpol = UndefLPoint;
        n.Zpol = UndefCoordL;
        std::memcpy(body.Raw, &n, sizeof n);
    } else {
        TAbstSymbRec b;
        b.s = SymbolHead(f, pos, r.Angle, r.Size);
        std::memcpy(body.Raw, &b, sizeof b);
    }
    WriteSymbol(f, body);
    Finish(r.Id, r.Stav == 1, r.Context == 1 ? 0x1000 : 0);
}

void TVfkImport::OtherRows(std::vector<TVfkRadek>& rows, size_t from) {
    // SPC rows, rows of other kinds and rows already taken by a number match no branch and are
    // passed over.
    for (size_t i = from; i < rows.size(); ++i) {
        TVfkRadek& r = rows[i];
        // A further number in the group looks for neighbours of its own among the rows behind it
        // that still have their kind.
        if (r.Typ == "PC") {
            PlaceNumberWithNeighbours(rows, i);
        } else if (r.Typ == "PPC") {
            TInpLyxFeatRec key;
            key.typ = Fea_Text;
            // A code without a feature is searched as 0; -1 would turn into 65535 in the 16-bit
            // key.
            key.fea3 = uint16_t(std::max(VfkFeatureCode(r.Code), 0));
            const int32_t at = L.FindPFea1(key);
            if (at <= 0)
                continue;
            const TFeatureRec f = TakeFeature(at);
            StartFeatured(17, f);
            const double h = r.Size == 0 ? 0.02 : r.Size;
            // The alignment comes from the feature's mask here and not from the row's reference
            // point.
            El().SetText1(r.Pos, uint8_t(f.MskT.w2() & 0xFF), r.Text, h * CentroidWidth, h, r.Angle, true,
                          uint8_t(FontOf(f)));
            Finish(r.Id, r.Stav == 1, 0);
        } else if (r.Typ == "ZDP") {
            const int32_t at = LandUseFeature(r);
            if (at <= 0)
                continue;
            const TFeatureRec f = TakeFeature(at);
            // A land-use symbol that is not the parcel's nearest is drawn in its "+" variant, or not at all.
            const std::string plus = platform::Utf8Left(AnsiToUtf8(f.Name.Str()) + " +", 21);
            if (L.FeaM->GotoName(plus))
                PlaceLandUse(r, L.FeaM->aFeat());
        }
    }
}

// Orientation map

void TVfkImport::OrientationMap() {
    if (!T.JePOMT || !Db.TableExists("SPOM"))
        return;
    // Preparing the query has its own progress; emplace below ends it before the reading progress
    // begins, so the two do not overlap.
    std::optional<TProgressRun> run(std::in_place, "Orientační mapa - příprava", 0);
    // The left join also returns map objects without a vertex row; their POM_ID is NULL and the id
    // is then taken from POM.
    std::string sql =
        "SELECT P.KATUZE_KOD, P.ID, P.STAV_DAT, P.PRIZNAK_KONTEXTU, P.TYPPPD_KOD, P.TEXT_, P.VELIKOST, "
        "P.UHEL, P.VZTAZNY_BOD, S.PORADOVE_CISLO_BODU, S.SOURADNICE_Y, S.SOURADNICE_X, "
        "S.PARAMETRY_SPOJENI, S.POM_ID FROM POM P LEFT JOIN SPOM S ON P.ID = S.POM_ID AND "
        "P.STAV_DAT = S.STAV_DAT AND P.PRIZNAK_KONTEXTU = S.PRIZNAK_KONTEXTU";
    if (Ku > 0)
        sql += " WHERE P.KATUZE_KOD = :KU";
    sql += " ORDER BY P.KATUZE_KOD, P.ID, S.PORADOVE_CISLO_BODU";
    TDbStatement s = Query(sql);
    Gp = false;
    L.EltLine = L.JeXY2 <= ss_qyd ? 121 : 115;
    L.EltCen = L.JeXY2 <= ss_qyd ? 122 : 116;
    L.ClearVert();
    LinkType = 4108;
    int64_t last = -1;
    CurId = -1;
    {
        // Builds a fresh symbol template that keeps the font of L.syN and nothing from the symbols
        // of earlier steps.
        L.s_Inp = {};
        TAbstSymbRec_N n;
        n.s.fn = L.syN.Body<TAbstSymbRec0>().fn;
        n.cbN = UndefCisloBoduK;
        n.cbN.Kat = -1;
        n.XYLpol = UndefLPoint;
        n.Zpol = UndefCoordL;
        L.s_Inp.SetBody(n);
    }
    // With no element open, the first call of FinishMapObject adds nothing.
    ElOpen = NoFeat = false;
    LastGeo = 0;
    const TVfkColumns row(s);
    run.emplace("Orientační mapa ", 0);
    while (s.Step()) {
        ++Rows;
        TVfkRadek r;
        r.Stav = int16_t(row.I32("STAV_DAT"));
        r.Context = int16_t(row.Null("PRIZNAK_KONTEXTU") ? 2 : row.I32("PRIZNAK_KONTEXTU"));
        r.Ku = row.I32("KATUZE_KOD");
        CurId = row.Null("POM_ID") ? row.I64("ID") : row.I64("POM_ID");
        r.Code = row.I32("TYPPPD_KOD");
        r.Text = platform::Utf8Left(row.Text("TEXT_"), 79);
        r.Size = row.Dbl("VELIKOST");
        r.Angle = row.Dbl("UHEL") * RadZGonu;
        r.RefPoint = row.I32("VZTAZNY_BOD");
        const int32_t order = row.I32("PORADOVE_CISLO_BODU");
        r.Pos = {row.Dbl("SOURADNICE_X"), row.Dbl("SOURADNICE_Y")};
        Connection(row.Text("PARAMETRY_SPOJENI"));
        // A row continues the current object while the id stays the same, but point number 1
        // starts a new one if an element is open. Further rows of an object that did not open go
        // to MapVertex, which ignores them.
        if (CurId == last && !(ElOpen && order == 1)) {
            MapVertex(r);
        } else {
            // The old object is finished before the new one starts, since both use the active
            // element.
            FinishMapObject();
            StartMapObject(r);
            last = CurId;
        }
        run->Step();
    }
    // The last object has no following row that would finish it.
    FinishMapObject();
}

void TVfkImport::StartMapObject(const TVfkRadek& r) {
    StartByCode(r.Code, r.Stav, r.Context);
    MapCurId = CurId;
    LastGeo = 0;
    // ElOpen is saved and then cleared, and goes back to true once there is content, so an object
    // given up on the way is not added.
    const bool featured = !NoFeat && ElOpen;
    ElOpen = false;
    if (!featured)
        return;
    VertGeo = 0;
    TElemObj& el = El();
    el.SetLvlEl(L.Lvl);
    el.SetBezCisel(true);
    // The element start's display header reaches lines only.
    if (el.IdfEl() != 0)
        el.dh() = el.ElFeat.dh;
    const TDispHdr dh = el.DHdr();
    // Style in the low byte, width in the high one: style 2 with width 3 gives 0x0302.
    L.V.PL.Atr.stc = uint16_t((dh.PenS & 0xFF) | dh.PenW << 8);
    // The element start gave the element its feature record, an empty one when the catalogue has none.
    const TFeatureRec f = el.ElFeat;
    const uint8_t code = TypeCode(el.TypEl());
    if (code == 17) {
        // An empty text leaves the element closed, and FinishMapObject then skips it.
        if (r.Text.empty())
            return;
        const double h = r.Size == 0 ? 0.1 : r.Size;
        el.SetLvlEl(f.Lvl);
        el.SetText1(r.Pos, VfkAlignment(r.RefPoint), r.Text, h * WidthRatio(f), h, r.Angle, true,
                    uint8_t(FontOf(f)));
        ElOpen = true;
    } else if (code == 113 || code == 120) {
        el.SetLvlEl(f.Lvl);
        const TLPoint pos = Tr.DP_LP(r.Pos);
        TAbstSymbRecX body;
        if (code == 113) {
            TAbstSymbRec_N n = L.s_Inp.Body<TAbstSymbRec_N>();
            n.s = SymbolHead(f, pos, r.Angle, r.Size);
            n.cbN = UndefCisloBoduK;
            n.cbN.Kat = -1;
            n.XYLpol = UndefLPoint;
            n.Zpol = UndefCoordL;
            n.KK = {};
            // The same value that SymbolStep gives a row of default quality.
            n.KK.K_O = 8;
            std::memcpy(body.Raw, &n, sizeof n);
        } else {
            TAbstSymbRec b;
            b.s = SymbolHead(f, pos, r.Angle, r.Size);
            std::memcpy(body.Raw, &b, sizeof b);
        }
        el.SetJenNacrt(FeatJenNacrt(f));
        el.SetSymbRecX(body);
        el.SetBezCisel(true);
        el.ElStat |= esSize;
        // A feature without a symbol number leaves nothing to draw, so the element stays closed.
        ElOpen = f.MskT.w1() != 0;
    } else if (code == 115 || code == 121) {
        // Set before the call because MapVertex ignores a closed element; the starting row is also
        // the line's first vertex.
        ElOpen = true;
        MapVertex(r);
    } else {
        MapParcelNumber(r, f);
        ElOpen = true;
    }
}

void TVfkImport::MapParcelNumber(const TVfkRadek& r, const TFeatureRec& f) {
    TElemObj& el = El();
    TGdsTxParam& t = L.Txx;
    t = TGdsTxParam{};
    t.fn = FontOf(f);
    // The reference point's alignment takes part in measuring the frame, from which the position
    // is then taken.
    t.fc = VfkAlignment(r.RefPoint);
    const double height = r.Size == 0 ? 0.02 : r.Size, width = height * CentroidWidth;
    t.my = height * L.TxMerKoef;
    t.mx = width * L.TxMerKoef;
    TDPoint pos = r.Pos;
    TRectRam ram;
    if (TGdsResFont* lib = GdsFontLib(); lib && lib->TextRamMP(t, r.Pos, r.Text, r.Angle, ram))
        pos = ram[9]; // alignment 80: the frame's centre
    el.SetHeight(height);
    el.SetWidth(width);
    el.SetElFont(uint8_t(t.fn));
    el.SetXYD(pos);
    el.SetXYCTxD(pos);
    el.SetRotat(r.Angle);
    L.SkupParc = uint16_t((f.KrAtr >> 8) & 0xF);
    // Group 1 gets land kind 13, which LoadVfkDefB also numbers as a building parcel.
    if (L.SkupParc == 1)
        el.SetDruPoz(13);
    // The number's setter writes the whole flag word: the map's flag goes on after it.
    el.SetCentrCisA(L.SkupParc, r.Ku, false, 0, CentroidNumberOfText(r.Text));
    el.SetPC_CFlag(16);
}

void TVfkImport::MapVertex(const TVfkRadek& r) {
    if (NoFeat || !ElOpen)
        return;
    TElemObj& el = El();
    const uint8_t code = TypeCode(el.TypEl());
    // Texts, symbols and parcel numbers consist of one row, so further rows add nothing to them.
    if (code != 115 && code != 121)
        return;
    TLyxVert_2& v = L.V;
    v.PL.Atr.stc = uint16_t(StyleByte(Style, false) | el.DHdr().PenW << 8);
    // Connection 4 applies to this very vertex, and its radius waits in Geom4Atr until the object
    // is finished.
    if (Conn == 4) {
        VertGeo = 4;
        L.Geom4Atr.value = Tr.ToLong(Radius);
    }
    v.PL.Atr.geo = VertGeo;
    v.PL.XYL = Tr.DP_LP(r.Pos);
    el.AddVertN(v);
    ++Vertices;
    LastGeo = VertGeo;
    // A connection otherwise describes the way to the next vertex: rows with 1, 3, 1 write the
    // geometry codes 0, 1, 3.
    VertGeo = uint8_t(Conn);
}

void TVfkImport::FinishMapObject() {
    if (!NoFeat && ElOpen) {
        TElemObj& el = El();
        // The radius is added once and reset, so the next object does not inherit it.
        if (L.Geom4Atr.value != UndefRadius) {
            el.AddElAtr({reinterpret_cast<const uint8_t*>(&L.Geom4Atr), sizeof L.Geom4Atr});
            L.Geom4Atr.value = UndefRadius;
        }
        // MapCurId and not CurId: when the next row ends this object, CurId already holds the new
        // id.
        if (MapCurId > 0 && Office)
            el.AddElAtrI64(LinkType, MapCurId);
        const uint8_t code = TypeCode(el.TypEl());
        // Three vertices with last code 3 are a circle, which gets its closing vertex before the
        // limits are computed.
        if ((code == 115 || code == 121) && LastGeo == 3 && el.nVertex() == 3)
            CloseCircle(el);
        if (Office)
            el.eh().EFlag |= EFlagVfk;
        el.eh().EFlag |= efOrMapa;
        el.ComputeLimits();
        R.AddObj(el);
    }
    // Closed even when nothing was added, so a repeated call has no effect.
    ElOpen = false;
}

} // namespace tarvo
