// What the drawing import reads of the work database through the data module: the header's version,
// point kind and origin, the area of interest as a fence file, and the table of survey points.
#include "cadastre/db/DmKnA.h"

#include "cadastre/db/DmKnA_Read.h"
#include "foundation/DCisBod.h"     // StrToCisloBoduTyp
#include "foundation/SIGLIB.h"        // UndefLPoint
#include "foundation/SIGLIB_Transf.h" // TDataTransfObj
#include "platform/Format.h" // LeadingDouble
#include "platform/Files.h"         // WriteFileAtomic
#include "platform/Path.h"
#include "store/DWorkObj_Hooks.h" // TVfkSezRecN

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdlib>

namespace tarvo {

using platform::TDbStatement;

namespace {

constexpr int32_t Undefined = -2147483647;

// The leading digits of a trimmed text; 0 for a text that is empty or starts otherwise.
int32_t LeadingNumber(std::string_view text) {
    const std::string t = TrimA(text);
    int32_t v = 0;
    std::from_chars(t.data(), t.data() + t.size(), v);
    return t.empty() || !std::isdigit(static_cast<unsigned char>(t[0])) ? 0 : v;
}

std::string Upper(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::toupper(c)); });
    return s;
}

std::string TextOf(const TDbStatement& s, int i) {
    return s.ColumnNull(i) ? std::string() : TrimA(s.ColumnText(i));
}

// A coordinate text with a decimal point or comma; false when it is no number.
bool CoordOf(const TDbStatement& s, int i, double& v) {
    std::string t = TextOf(s, i);
    std::replace(t.begin(), t.end(), ',', '.');
    size_t n = 0;
    v = platform::LeadingDouble(t, &n);
    return n > 0;
}

// A position of X and Y columns in stored integers; def when either is no number.
TLPoint PointOf(const TDbStatement& s, int x, int y, const TDataTransfObj& tr, const TLPoint& def) {
    double px = 0, py = 0;
    return CoordOf(s, x, px) && CoordOf(s, y, py) ? tr.DP_LP(TDPoint{px, py}) : def;
}

// The point statement: image columns 0 to 6 (ID, STAV_DAT, KATUZE_KOD, UPLNE_CISLO, Y, X, quality code),
// position columns 7 to 11 (Y, X, quality code, territory and record of the survey) from SPOL for the
// 12- and 15-digit kinds, else empty.
std::string PointStatement(bool withSpol, bool sameState) {
    std::string sql = "SELECT S.ID, S.STAV_DAT, S.KATUZE_KOD, S.UPLNE_CISLO, S.SOURADNICE_Y, S.SOURADNICE_X, "
                      "S.KODCHB_KOD, ";
    if (!withSpol)
        return sql + "'', '', '', '', '' FROM SOBR S";
    return sql + "S1.SOURADNICE_Y, S1.SOURADNICE_X, S1.KODCHB_KOD, S1.KATUZE_KOD_MER, S1.CISLO_ZPMZ_MER "
                 "FROM SOBR S LEFT JOIN SPOL S1 ON S.ID = S1.ID" +
           std::string(sameState ? " AND S.STAV_DAT = S1.STAV_DAT" : "");
}

// A row of the point statement into w; the fields a row does not set keep their values. False for a
// 15-digit point without a territory.
bool RowToPoint(const TDbStatement& s, TSezTyp ipol, const TDataTransfObj& tr, TVfkSezRecN& w) {
    w.StatS = 0x1004;
    const int32_t kat = s.ColumnNull(2) ? 0 : int32_t(s.ColumnInt64(2));
    const std::string full = TextOf(s, 3);
    if (!full.empty()) {
        w.StatS |= 2;
        w.cbN = StrToCisloBoduTyp(ipol, kat, full);
    }
    if (ipol == ss_qy15) {
        TCisloBoduM m = w.cbN.c15();
        if (full.empty())
            m.Kat = kat;
        const int32_t d = m.Kup % 10000;
        if (d == 9)
            m.Kat = 9;
        if (d == 9 || (d == 0 && m.Zpmz() == 0))
            w.StatS |= 0x100;
        w.cbN.SetC15(m);
    } else {
        TCisloBoduK c = w.cbN.c12();
        if (full.empty())
            c.Kat = kat;
        if (c.c3.ku % 10000 == 9 || c.c3.na == 0)
            w.StatS |= 0x100;
        w.cbN.SetC12(c);
    }
    if (!s.ColumnNull(1) && s.ColumnInt64(1) == 1)
        w.StatS |= 0x200;
    w.BP_ID = s.ColumnInt64(0);
    w.XYL = PointOf(s, 5, 4, tr, TLPoint{0, 0});
    const std::string tpObr = TextOf(s, 6);
    if (ipol != ss_qyd2 && ipol != ss_qy15) {
        w.KK.SetTpObr(uint16_t(LeadingNumber(tpObr)));
        w.KU_Mer = w.ZPMZ_Mer = Undefined;
    } else {
        w.XYLpol = PointOf(s, 8, 7, tr, UndefLPoint);
        w.KU_Mer = s.ColumnNull(10) ? Undefined : int32_t(s.ColumnInt64(10));
        w.ZPMZ_Mer = s.ColumnNull(11) ? Undefined : int32_t(s.ColumnInt64(11));
        w.StatS1 = w.XYLpol.Y != Undefined ? 0x8000 : 0;
        std::string obr = tpObr;
        const std::string pol = TextOf(s, 9);
        if (obr == "0" && !pol.empty())
            obr.clear();
        if (obr.empty() && pol.empty())
            obr = "8";
        if (!obr.empty()) {
            w.KK.K_O = int8_t(LeadingNumber(obr));
            w.KK.K_P = int8_t(w.StatS1 != 0 ? 253 : 0);
        } else {
            w.KK.K_P = int8_t(LeadingNumber(pol));
            w.KK.K_O = int8_t(248);
        }
    }
    return ipol != ss_qy15 || w.cbN.c15().Kat >= 1;
}

// A working record before the first row: no territory, no position.
TVfkSezRecN EmptyPoint() {
    TVfkSezRecN w;
    TCisloBoduK k = w.cbN.c12();
    k.Kat = -1;
    w.cbN.SetC12(k);
    w.XYLpol = UndefLPoint;
    return w;
}

} // namespace

TSezTyp TDmKnAdo::TestXY_2(int32_t& V1, int32_t& V2, bool& ISKN) {
    V1 = V2 = -1;
    ISKN = true;
    if (!DbKN || !TableExists("HLAVICKA"))
        return ss_xxx;
    const std::vector<std::string> cols = DbKN->Columns("HLAVICKA");
    auto has = [&](const char* c) { return std::find(cols.begin(), cols.end(), c) != cols.end(); };
    TDbStatement s = DbKN->Prepare(std::string("SELECT ") + (has("VERZE") ? "VERZE" : "''") + ", " +
                                   (has("PUVOD") ? "PUVOD" : "''") + " FROM HLAVICKA");
    if (!s.Step())
        return ss_xxx;
    const std::string verze = TextOf(s, 0), puvod = TextOf(s, 1);
    const std::string origin = Upper(puvod);
    ISKN = origin == "ISKN" || origin == "VUMOP";
    if (!verze.empty()) {
        const size_t dot = verze.find('.');
        V1 = LeadingNumber(verze.substr(0, dot));
        V2 = dot == std::string::npos ? 0 : LeadingNumber(verze.substr(dot + 1));
        if (origin.starts_with("PU"))
            V1 = 5, V2 = 0;
    } else if (origin.starts_with("LYX2")) {
        V1 = 3, V2 = 6;
    } else if (origin.starts_with("LYX")) {
        V1 = 3, V2 = 1;
    } else if (origin.starts_with("QY15") || origin.starts_with("PU")) {
        V1 = 5, V2 = 0;
    } else {
        const TSezTyp kind = PointKindOfData();
        if (kind == ss_qyd)
            V1 = 3, V2 = 1;
        else if (kind == ss_qyd2)
            V1 = 3, V2 = 6;
        else if (kind == ss_qy15)
            V1 = 5, V2 = 0;
        else if (origin.find("GEUS") != std::string::npos && origin.find("5.") != std::string::npos)
            return V1 = 5, V2 = 0, ss_qy15;
        return kind;
    }
    if (V1 == 1 || V1 == 2)
        return ss_qyd;
    if (V1 == 3)
        return V2 < 5 ? ss_qyd : ss_qyd2;
    if (V1 == 4)
        return V2 <= 4 ? ss_qyd2 : ss_qy15;
    return ss_qy15;
}

TSezTyp TDmKnAdo::PointKindOfData() {
    if (JeSobrT) {
        TDbStatement s = DbKN->Prepare("SELECT MAX(UPLNE_CISLO), MIN(UPLNE_CISLO) FROM SOBR");
        s.Step();
        const std::string hi = TextOf(s, 0), lo = TextOf(s, 1);
        if (hi.size() > 9)
            return JeSpolT ? ss_qyd2 : ss_qyd;
        int64_t a = 0, b = 0;
        kndb::ToInt64(hi, a);
        kndb::ToInt64(lo, b);
        return a < 899999999 || b < 899999999 ? ss_qy15 : ss_xxx;
    }
    if (JeParT) {
        const std::vector<std::string> cols = DbKN->Columns("PAR");
        return std::find(cols.begin(), cols.end(), "IDENT_PS") != cols.end() ? ss_qy15 : ss_qyd2;
    }
    return ss_qyd2;
}

void TDmKnAdo::HlavickaDoOhrada(const std::string& jm) {
    if (!DbKN || !TableExists("HLAVICKA"))
        return;
    const std::vector<std::string> cols = DbKN->Columns("HLAVICKA");
    auto has = [&](const char* c) { return std::find(cols.begin(), cols.end(), c) != cols.end(); };
    if (!has("POLYG") || !has("POLYGDATA"))
        return;
    TDbStatement s = DbKN->Prepare("SELECT POLYG, POLYGDATA FROM HLAVICKA");
    if (!s.Step() || s.ColumnNull(0) || s.ColumnInt64(0) <= 3)
        return;
    const int64_t polyg = s.ColumnInt64(0);
    std::string data = TextOf(s, 1);
    std::string text = "33333\r\n";
    for (int64_t item = 0; item <= polyg && !data.empty(); ++item) {
        const size_t cut = data.find(';');
        const std::string part = TrimA(data.substr(0, cut));
        data = cut == std::string::npos ? std::string() : data.substr(cut + 1);
        if (!part.empty())
            text += part + "\r\n";
    }
    platform::WriteFileAtomic(platform::ChangeFileExt(jm, ".OHR"), text);
}

bool TDmKnAdo::HlavickaVytvoreno(std::string& Datum) {
    Datum.clear();
    if (!DbKN || !TableExists("HLAVICKA"))
        return false;
    TDbStatement s = DbKN->Prepare("SELECT VYTVORENO FROM HLAVICKA");
    if (s.Step())
        Datum = TextOf(s, 0);
    return !Datum.empty();
}

bool TDmKnAdo::HlavickaPlatnost(std::string& DatZ, std::string& DatK) {
    DatZ.clear();
    DatK.clear();
    if (!DbKN || !TableExists("HLAVICKA"))
        return false;
    TDbStatement s = DbKN->Prepare("SELECT PLATNOST FROM HLAVICKA");
    if (!s.Step())
        return false;
    DatK = TextOf(s, 0);
    const size_t cut = DatK.find(';');
    DatZ = TrimA(DatK.substr(0, cut));
    DatK = cut == std::string::npos ? std::string() : DatK.substr(cut + 1);
    return !DatZ.empty();
}

int32_t TDmKnAdo::KatuzeMaxBodu() {
    if (!DbKN || !JeSobrT)
        return -1;
    TDbStatement s = DbKN->Prepare("SELECT KATUZE_KOD FROM SOBR WHERE KATUZE_KOD > 0 GROUP BY KATUZE_KOD "
                                   "ORDER BY COUNT(CISLO_BODU) DESC, KATUZE_KOD LIMIT 1");
    return s.Step() ? int32_t(s.ColumnInt64(0)) : -1;
}

bool TDmKnAdo::IntitVfkSez(TSezTyp ipol, const TDataTransfObj& TrObj, std::vector<TVfkSezRecN>& VfkSez) {
    VfkSez.clear();
    if (!DbKN || !JeSobrT)
        return false;
    const bool withSpol = (ipol == ss_qyd2 || ipol == ss_qy15) && JeSpolT;
    TDbStatement count = DbKN->Prepare("SELECT COUNT(*) FROM SOBR");
    if (count.Step())
        VfkSez.reserve(size_t(std::max<int64_t>(0, count.ColumnInt64(0))));
    TDbStatement s = DbKN->Prepare(PointStatement(withSpol, false) + " WHERE S.STAV_DAT IN (-1, 0, 1, 2)");
    TVfkSezRecN w = EmptyPoint();
    while (s.Step())
        if (RowToPoint(s, ipol, TrObj, w))
            VfkSez.push_back(w);
    return true;
}

bool TDmKnAdo::GetBodSezVfk(TSezTyp ipol, const TDataTransfObj& TrObj, const TCisloBoduK& c, TVfkSezRecN& Bod) {
    if (!DbKN || !JeSobrT)
        return false;
    const bool withSpol = (ipol == ss_qyd2 || ipol == ss_qy15) && JeSpolT;
    const bool anyTerritory = c.c3.ku % 10000 != 9 && c.Kat <= 0;
    std::string sql = PointStatement(withSpol, true);
    if (c.c3.ku % 10000 == 9)
        sql += " WHERE S.CISLO_TL = :NA AND S.CISLO_BODU = :BO";
    else if (anyTerritory)
        sql += " WHERE S.CISLO_ZPMZ = :NA AND S.CISLO_BODU = :BO";
    else
        sql += " WHERE S.KATUZE_KOD = :KU AND S.CISLO_ZPMZ = :NA AND S.CISLO_BODU = :BO";
    TDbStatement s = DbKN->Prepare(sql);
    s.BindInt64(s.ParameterIndex("NA"), c.c3.na);
    s.BindInt64(s.ParameterIndex("BO"), c.c3.bo);
    if (const int ku = s.ParameterIndex("KU"); ku > 0)
        s.BindInt64(ku, c.Kat);
    Bod = EmptyPoint();
    while (s.Step()) {
        const bool ok = RowToPoint(s, ipol, TrObj, Bod);
        if (!anyTerritory || Bod.cbN.c12().c3.ku == c.c3.ku)
            return ok;
    }
    return false;
}

} // namespace tarvo
