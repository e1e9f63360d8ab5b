// Single questions about parcels and what lies on them: rights and burdens, protections, soil-quality
// parts, buildings, code texts, map sheets, parcel records by identifier and the easement lines.
#include "cadastre/db/DmKnA.h"

#include "cadastre/db/DmKnA_Read.h"
#include "foundation/SIGLIB_CodePage.h"

namespace tarvo {

using kndb::Col;
using kndb::IdOf;
using kndb::ToInt64;
using platform::TDbQuery;
using platform::TFieldValue;

namespace {

// The map-sheet identifiers that name a kind of digital cadastral map.
const char* DigitalMapKind(int64_t id) {
    // A null result means an ordinary sheet; MAPLIS and MAPLISID test for it and go on to the
    // table.
    switch (id) {
    case 6780:
        return "DKM";
    case 107540:
        return "KMD";
    case 103180:
        return "KM-D";
    default:
        return nullptr;
    }
}

// These seven columns serve both as a select list and as the sort order, and they require the
// alias P for PAR. ParOmezVla sorts by their positions 1 to 7, so a column added here shifts its
// numbers.
const char* const ParcelColumns = "P.KATUZE_KOD, P.ZDPAZE_KOD, P.DRUH_CISLOVANI_PAR, P.KMENOVE_CISLO_PAR, "
                                  "P.PODDELENI_CISLA_PAR, P.DIL_PARCELY, P.KATUZE_KOD_PUV";

std::string ParcelOrderBy() {
    return std::string(" ORDER BY ") + ParcelColumns;
}

// A text identifier is returned unchanged even if it is no number; null gives an empty string.
std::string IdText(const TFieldValue& v) {
    if (const auto* s = std::get_if<std::string>(&v))
        return *s;
    int64_t id = 0;
    return IdOf(v, id) ? std::to_string(id) : std::string();
}

} // namespace

// Rights and burdens

namespace {

// The text ends in WHERE, so a condition has to follow. The aliases J and T are used by the select
// lists of its callers.
const char* const RightsJoin = " FROM JPV J JOIN TYPRAV T ON J.TYPRAV_KOD = T.KOD WHERE ";

} // namespace

// The rights queries in this group share QJpvL, so a new call replaces the rows of the previous
// one. This one takes section C with the state -1 or 0.
bool TDmKnAdo::SelJPV_C(int64_t PAR_ID) {
    QJpvL.Close();
    QJpvL.SQL = std::string("SELECT J.PAR_ID_K, J.TYPRAV_KOD, J.POPIS_PRAVNIHO_VZTA, T.SEKCE, T.NAZEV, "
                            "J.OPSUB_ID_PRO") +
                RightsJoin + "J.STAV_DAT IN (-1, 0) AND T.SEKCE = 'C' AND J.PAR_ID_K = :ID";
    QJpvL.SetParam("ID", PAR_ID);
    return OpenSel(QJpvL);
}

// Burdens are chosen by TPR_KOD and not by section, and limited to the states -1 and 0.
bool TDmKnAdo::SelJPV_Bremeno(int64_t PAR_ID) {
    QJpvL.Close();
    QJpvL.SQL = std::string("SELECT T.NAZEV, J.OPSUB_ID_PRO") + RightsJoin +
                "J.STAV_DAT IN (-1, 0) AND J.PAR_ID_K = :ID AND T.TPR_KOD = 5";
    QJpvL.SetParam("ID", PAR_ID);
    return OpenSel(QJpvL);
}

// There is no condition on the state here, so rows of any STAV_DAT are returned, unlike in
// SelJPV_Bremeno.
bool TDmKnAdo::SelJPV_Brem(int64_t PAR_ID) {
    QJpvL.Close();
    QJpvL.SQL = std::string("SELECT J.PAR_ID_K, J.TYPRAV_KOD, J.POPIS_PRAVNIHO_VZTA, T.SEKCE, T.NAZEV") +
                RightsJoin + "J.PAR_ID_K = :ID AND T.TPR_KOD = 5";
    QJpvL.SetParam("ID", PAR_ID);
    return OpenSel(QJpvL);
}

// The counterpart of SelJPV_C for a building: it matches BUD_ID_K and sets no condition on the
// state.
bool TDmKnAdo::SelJPVBUD_C(int64_t BUD_ID) {
    QJpvL.Close();
    QJpvL.SQL = std::string("SELECT J.BUD_ID_K, J.TYPRAV_KOD, J.POPIS_PRAVNIHO_VZTA, T.SEKCE, T.NAZEV") +
                RightsJoin + "J.BUD_ID_K = :ID AND T.SEKCE = 'C'";
    QJpvL.SetParam("ID", BUD_ID);
    return OpenSel(QJpvL);
}

// Works over the whole database and not for one parcel. Joining on STAV_DAT as well as on the
// identifiers pairs a parcel with the deed and right of the same state, and DISTINCT merges a
// right of the same kind recorded several times for a parcel.
bool TDmKnAdo::ParJpvK_C() {
    QJpvL.Close();
    QJpvL.SQL = std::string("SELECT DISTINCT ") + ParcelColumns +
                ", P.DRUPOZ_KOD, T.CISLO_TEL, T1.KOD, T1.NAZEV FROM PAR P "
                "JOIN TEL T ON P.STAV_DAT = T.STAV_DAT AND P.TEL_ID = T.ID "
                "JOIN JPV J ON P.STAV_DAT = J.STAV_DAT AND P.ID = J.PAR_ID_K "
                "JOIN TYPRAV T1 ON J.TYPRAV_KOD = T1.KOD WHERE P.STAV_DAT IN (-1, 0) AND T1.SEKCE = 'C'" +
                ParcelOrderBy();
    return OpenSel(QJpvL);
}

bool TDmKnAdo::ParOmezVla() {
    // Rights against the parcel, then rights against an owner of its title deed; the union is ordered once.
    const std::string columns =
        std::string("SELECT DISTINCT ") + ParcelColumns +
        ", P.DRUPOZ_KOD, T.CISLO_TEL, J.TYPRAV_KOD, T1.NAZEV, "
        "J.POPIS_PRAVNIHO_VZTA AS POPIS_PRAVNIHO_VZTA, J.DATUM_VZNIKU AS DATUM_VZNIKU "
        "FROM PAR P JOIN TEL T ON P.STAV_DAT = T.STAV_DAT AND P.TEL_ID = T.ID ";
    // Both halves of the union share these conditions and the select list above, which keeps their
    // columns equal in number and order, as UNION requires.
    const std::string kinds = " JOIN TYPRAV T1 ON J.TYPRAV_KOD = T1.KOD WHERE P.STAV_DAT < 1 AND "
                              "T1.TPR_KOD NOT IN (20, 21, 25, 26, 37, 38)";
    QJpvL.Close();
    // UNION also removes duplicates, so an identical row reached through both the parcel and its
    // owner is listed once. Position 13 in the order is DATUM_VZNIKU: seven parcel columns, then
    // DRUPOZ_KOD, CISLO_TEL, TYPRAV_KOD, NAZEV, POPIS_PRAVNIHO_VZTA and the date.
    QJpvL.SQL = columns + "JOIN JPV J ON P.STAV_DAT = J.STAV_DAT AND J.PAR_ID_K = P.ID" + kinds + " UNION " +
                columns +
                "JOIN VLA V ON V.STAV_DAT = P.STAV_DAT AND V.TEL_ID = P.TEL_ID "
                "JOIN JPV J ON J.STAV_DAT = P.STAV_DAT AND J.OPSUB_ID_K = V.OPSUB_ID" +
                kinds +
                // A compound statement orders by the positions of its columns.
                " ORDER BY 1, 2, 3, 4, 5, 6, 7, 13";
    return OpenSel(QJpvL);
}

// A parcel gives one row for each of its protections, so one with two appears twice; the inner
// joins leave out parcels that have none. The result replaces that of ParSel, which uses the same
// query object.
bool TDmKnAdo::OchrSel() {
    QParSel.Close();
    QParSel.SQL = std::string("SELECT ") + ParcelColumns +
                  ", P.DRUPOZ_KOD, P.VYMERA_PARCELY, T.CISLO_TEL, Z.KOD, Z.NAZEV FROM PAR P "
                  "JOIN TEL T ON P.STAV_DAT = T.STAV_DAT AND P.TEL_ID = T.ID "
                  "JOIN RZO R ON P.ID = R.PAR_ID AND P.STAV_DAT = R.STAV_DAT "
                  "JOIN ZPOCHN Z ON R.ZPOCHR_KOD = Z.KOD WHERE P.STAV_DAT < 1" +
                  ParcelOrderBy();
    return OpenSel(QParSel);
}

bool TDmKnAdo::ParSel(bool DleLV) {
    QParSel.Close();
    // DleLV puts the title deed number right after the territory, so the parcels are grouped by
    // deed within it and sorted by number inside the deed. Without it the parcel number alone
    // decides.
    QParSel.SQL =
        std::string("SELECT ") + ParcelColumns +
        ", P.DRUPOZ_KOD, P.ZPVYPA_KOD, P.VYMERA_PARCELY, P.ZPURVY_KOD, T.CISLO_TEL, P.ID FROM PAR P "
        "JOIN TEL T ON P.STAV_DAT = T.STAV_DAT AND P.TEL_ID = T.ID WHERE P.STAV_DAT < 1 ORDER BY "
        "P.KATUZE_KOD, " +
        std::string(DleLV ? "T.CISLO_TEL, " : "") +
        "P.ZDPAZE_KOD, P.DRUH_CISLOVANI_PAR, P.KMENOVE_CISLO_PAR, P.PODDELENI_CISLA_PAR, P.DIL_PARCELY, "
        "P.KATUZE_KOD_PUV";
    return OpenSel(QParSel);
}

bool TDmKnAdo::SelTYPRAV(const std::string& KOD) {
    // The presence flag is tested before opening, since opening a missing table would be an error.
    // On success the cursor stays on the row, from which the caller can read the right's columns.
    if (!JeTTYPRAV)
        return false;
    if (!TTYPRAV.Active())
        TTYPRAV.Open();
    return TTYPRAV.Locate("KOD", KOD);
}

// Buildings, protections, soil quality

bool TDmKnAdo::SelBudInfo(int64_t Bud_ID) {
    QBudL.Close();
    // The left joins keep the building when its type, part, use or deed is not found; those
    // columns are then NULL. The deed has to match in STAV_DAT too, or deeds of another state
    // could multiply the row.
    QBudL.SQL = "SELECT C.NAZEV AS CAOB, T.ZKRATKA AS ZKCPCE, B.CISLO_DOMOVNI AS CPCE, T.NAZEV, Z.ZKRATKA, "
                "B.TEL_ID AS BUdTEL, T1.CISLO_TEL AS BUDLV FROM BUD B "
                "LEFT JOIN TYPBUD T ON B.TYPBUD_KOD = T.KOD LEFT JOIN CASOBC C ON B.CAOBCE_KOD = C.KOD "
                "LEFT JOIN ZPVYBU Z ON B.ZPVYBU_KOD = Z.KOD "
                "LEFT JOIN TEL T1 ON B.TEL_ID = T1.ID AND B.STAV_DAT = T1.STAV_DAT "
                "WHERE B.STAV_DAT < 1 AND B.ID = :ID";
    QBudL.SetParam("ID", Bud_ID);
    return OpenSel(QBudL);
}

bool TDmKnAdo::SelBUD(const TFieldValue& ID) {
    if (!JeBudT)
        return false;
    // The table is opened on first use and left open, so later searches only move its cursor.
    if (!TBUD.Active())
        TBUD.Open();
    return TBUD.Locate("ID", ID);
}

// Collects the identifiers of OB rows that share the parcel's building, not the building's own
// identifier. Both outputs are reset first, so a missing table gives 0 and an empty text.
void TDmKnAdo::Par_IdToBud_Id(int64_t ID, int32_t& nId, std::string& ArrBudId) {
    nId = 0;
    ArrBudId.clear();
    if (!JeParT || !JeOBT)
        return;
    QXw.Close();
    QXw.SQL =
        "SELECT OB.ID FROM PAR JOIN OB ON OB.BUD_ID = PAR.BUD_ID WHERE PAR.ID = :ID AND OB.TYPPPD_KOD = 404";
    QXw.SetParam("ID", ID);
    QXw.Open();
    for (QXw.First(); !QXw.Eof(); QXw.Next()) {
        // The separator is placed before every identifier except the first: rows 15 and 27 give
        // "15;27" and nId 2.
        ArrBudId += (nId == 0 ? "" : ";") + Col(QXw, "ID");
        ++nId;
    }
    QXw.Close();
}

// Closing QRZO before the checks means that a false result leaves no rows of an earlier building
// behind. ZPOCHN is required here because the inner join reads its names.
bool TDmKnAdo::SelRZO_BUD(const std::string& BUD_ID) {
    QRZO.Close();
    int64_t id = 0;
    if (!JeRZO || !JeTZPOCHN || TrimA(BUD_ID).empty() || !ToInt64(BUD_ID, id))
        return false;
    QRZO.SQL = "SELECT R.BUD_ID, Z.NAZEV, Z.NEMOCHR FROM RZO R JOIN ZPOCHN Z ON R.ZPOCHR_KOD = Z.KOD "
               "WHERE R.STAV_DAT < 1 AND R.BUD_ID = :ID";
    QRZO.SetParam("ID", id);
    return OpenSel(QRZO);
}

bool TDmKnAdo::SelRZO_PAR(const std::string& PAR_ID) {
    QRZO.Close();
    int64_t id = 0;
    if (!JeRZO || TrimA(PAR_ID).empty() || !ToInt64(PAR_ID, id))
        return false;
    // The common columns come first in both variants, and both supply the same five names after
    // them, so a reader of QRZO need not know whether the code table exists. The backslashes
    // between the question marks prevent a trigraph in compilers that still replace them.
    const std::string rzo =
        "SELECT DISTINCT RZO.ID, RZO.STAV_DAT, RZO.PRIZNAK_KONTEXTU, RZO.PAR_ID, RZO.BUD_ID, "
        "RZO.ZPOCHR_KOD, ";
    // Without the code table the kinds are shown as missing.
    QRZO.SQL =
        JeTZPOCHN
            ? rzo + "ZPOCHN.NAZEV, ZPOCHN.POZEMEK, ZPOCHN.BUDOVA, ZPOCHN.JEDNOTKA, ZPOCHN.NEMOCHR "
                    "FROM RZO LEFT JOIN ZPOCHN ON RZO.ZPOCHR_KOD = ZPOCHN.KOD WHERE RZO.PAR_ID = :ID"
            : rzo + "' chybí číselník' AS NAZEV, '?\?\?' AS POZEMEK, '?\?\?' AS BUDOVA, '?\?\?' AS JEDNOTKA, "
                    "'0' AS NEMOCHR FROM RZO WHERE RZO.PAR_ID = :ID";
    QRZO.SetParam("ID", id);
    return OpenSel(QRZO);
}

bool TDmKnAdo::SelBDP(const std::string& PAR_ID) {
    QBDP.Close();
    int64_t id = 0;
    // Blank or non-numeric text counts as no parcel and gives false, not an exception.
    if (!JeBdpT || TrimA(PAR_ID).empty() || !ToInt64(PAR_ID, id))
        return false;
    QBDP.SQL = "SELECT BDP.PAR_ID, BDP.STAV_DAT, BDP.PRIZNAK_KONTEXTU, BDP.BPEJ_KOD, BDP.VYMERA FROM BDP "
               "WHERE BDP.PAR_ID = :ID AND BDP.STAV_DAT < 1 AND BDP.PRIZNAK_KONTEXTU IN (2, 3)";
    QBDP.SetParam("ID", id);
    return OpenSel(QBDP);
}

// Code texts

std::string TDmKnAdo::CodeText(platform::TDbTable& t, bool present, int32_t KOD, const char* column) {
    // A missing table, an unknown code and an empty column give the same empty text, so a caller
    // cannot tell them apart. The table stays open for the next lookup.
    if (!present)
        return {};
    if (!t.Active())
        t.Open();
    return t.Locate("KOD", KOD) ? Col(t, column) : std::string();
}

std::string TDmKnAdo::DRUHPOZ(int32_t KOD) {
    return CodeText(TDRUPOZ, JeDRUPOZ, KOD, "NAZEV");
}

std::string TDmKnAdo::ZPURVY(int32_t KOD) {
    return CodeText(TZPURVY, JeZPURVY, KOD, "NAZEV");
}

std::string TDmKnAdo::ZPOCHR(int32_t KOD) {
    return CodeText(TZPOCHN, JeTZPOCHN, KOD, "NAZEV");
}

std::string TDmKnAdo::CHAROS(int32_t KOD) {
    // Unlike the other code texts, this one turns a platform error into an empty text, so a failed
    // lookup does not stop the caller.
    try {
        return CodeText(TCHAROS, JeTCHAROS, KOD, "ZKRATKA");
    } catch (const platform::Exception&) {
        return {};
    }
}

std::string TDmKnAdo::ZPVYUPO(int32_t KOD) {
    return CodeText(TZPVYPO, JeZPVYPO, KOD, "ZKRATKA");
}

std::string TDmKnAdo::ZPVYUBU(int32_t KOD) {
    return CodeText(TZPVYBU, JeZPVYBU, KOD, "ZKRATKA");
}

// These two have no presence flag: a missing table is the database's error.
std::string TDmKnAdo::ZPVYUJE(int32_t KOD) {
    return CodeText(TZPVYJE, true, KOD, "ZKRATKA");
}

std::string TDmKnAdo::CASOBC(int32_t KOD) {
    return CodeText(TCASOBC, true, KOD, "NAZEV");
}

// Map sheets

std::string TDmKnAdo::MAPLIS(const TFieldValue& ID) {
    int64_t id = 0;
    const bool numeric = IdOf(ID, id);
    // The digital kinds are answered before the table is looked at, so 6780 gives "DKM" even in a
    // database without MAPLIS.
    if (numeric)
        if (const char* kind = DigitalMapKind(id))
            return kind;
    if (!JeMAPLIS)
        return "??? ID=" + IdText(ID);
    if (!TMAPLIS.Active())
        TMAPLIS.Open();
    // The identifier -1 names no particular sheet. It can be resolved only when the table has a
    // single one; with none or several the text is empty.
    if (numeric && id == -1) {
        TMAPLIS.First();
        return TMAPLIS.RecordCount() == 1 ? Col(TMAPLIS, "OZNACENI_MAPOVEHO_L") : std::string();
    }
    if (!TMAPLIS.Locate("ID", ID))
        return {};
    // A sheet with an end of validity is no longer valid.
    return (Col(TMAPLIS, "PLATNOST_DO").empty() ? "" : "??? ") + Col(TMAPLIS, "OZNACENI_MAPOVEHO_L");
}

std::string TDmKnAdo::MAPLISID(const std::string& name) {
    int64_t id = 0;
    if (ToInt64(name, id) && id != -1)
        if (const char* kind = DigitalMapKind(id))
            return kind;
    if (TrimA(name) == "-1") {
        // The default sheet: the first valid one that is no digital-map kind.
        if (!TMAPLIS.Active())
            TMAPLIS.Open();
        for (TMAPLIS.First(); !TMAPLIS.Eof(); TMAPLIS.Next()) {
            // A filled PLATNOST_DO marks a sheet whose validity has ended, so it cannot be the
            // default.
            if (!TMAPLIS.Fld("PLATNOST_DO").IsNull())
                continue;
            const std::string sheet = Col(TMAPLIS, "ID");
            if (sheet != "6780" && sheet != "107540")
                return sheet;
        }
        return {};
    }
    if (!JeMAPLIS)
        return {};
    // The label is tried in three spellings: as given, recoded through Tab1250Ascii, and recoded
    // with dots for spaces, so that "X 1-2" also finds "X.1-2".
    const std::string plain = RecodeHighChars(Tab1250Ascii, Utf8ToCodePage(name, '?'));
    std::string dotted = plain;
    for (char& c : dotted)
        if (c == ' ')
            c = '.';
    QMapList.Close();
    QMapList.SQL = "SELECT ID FROM MAPLIS WHERE PLATNOST_DO IS NULL AND OZNACENI_MAPOVEHO_L = :NAME";
    // The order matters: the exact spelling comes first and the first match ends the search, so a
    // looser form cannot win over it.
    for (const std::string& label : {name, plain, dotted}) {
        QMapList.SetParam("NAME", label);
        QMapList.Open();
        if (!QMapList.IsEmpty())
            return Col(QMapList, "ID");
    }
    return {};
}

// Parcel records

bool TDmKnAdo::IdToParCisVFKA(int64_t ID, TMdbParcRec& Value) {
    // The record is cleared and given its identifier before the checks, so after a false result it
    // holds ID and no data of an earlier parcel.
    Value = TMdbParcRec();
    Value.ID = ID;
    if (!JeParT)
        return false;
    if (!TPARwA.Active())
        TPARwA.Open();
    if (!TPARwA.Locate("ID", ID))
        return false;
    // Reads the current record of TPARwA, so it may be used only after Locate has succeeded. A
    // NULL becomes 0, which lets optional parts of the parcel number be absent.
    const auto n = [this](const char* column) {
        return TPARwA.Fld(column).IsNull() ? 0 : TPARwA.Fld(column).AsInteger();
    };
    Value.ciV = MakeParCisVfkA(0, n("KATUZE_KOD"), static_cast<uint8_t>(n("ZDPAZE_KOD")), n("KATUZE_KOD_PUV"),
                               static_cast<uint8_t>(n("DIL_PARCELY")), n("PODDELENI_CISLA_PAR"),
                               n("KMENOVE_CISLO_PAR"), static_cast<uint8_t>(n("DRUH_CISLOVANI_PAR")));
    Value.DRUPOZ = n("DRUPOZ_KOD");
    Value.ZPVYPA = n("ZPVYPA_KOD");
    Value.ZPURVY = n("ZPURVY_KOD");
    Value.VYMERA = n("VYMERA_PARCELY");
    // The deed identifier is read as a 64-bit value, separately from the lambda, which reads with
    // AsInteger.
    Value.TEL_ID = TPARwA.Fld("TEL_ID").IsNull() ? 0 : TPARwA.Fld("TEL_ID").AsLargeInt();
    return true;
}

// Returns the number of OP rows and leaves Qop open on them, so Par_IDtoOP_ID can walk through the
// result. Text that is no number gives 0 with Qop closed.
int32_t TDmKnAdo::SetQop(const std::string& Par_ID) {
    Qop.Close();
    int64_t id = 0;
    if (!JeOpT || !ToInt64(Par_ID, id))
        return 0;
    Qop.SQL = "SELECT * FROM OP WHERE PAR_ID = :ID ORDER BY OPAR_TYPE";
    Qop.SetParam("ID", id);
    Qop.Open();
    return Qop.RecordCount();
}

int64_t TDmKnAdo::Par_IDtoOP_ID(int64_t Par_ID) {
    if (Par_ID <= 0 || !JeOpT || SetQop(std::to_string(Par_ID)) == 0)
        return 0;
    // Returns the first row with the state 0 in the order of OPAR_TYPE set by SetQop. A NULL state
    // is skipped explicitly and not taken for 0; if no row fits, the result is 0.
    for (Qop.First(); !Qop.Eof(); Qop.Next())
        if (!Qop.Fld("STAV_DAT").IsNull() && Qop.Fld("STAV_DAT").AsInteger() == 0)
            return Qop.Fld("ID").AsLargeInt();
    return 0;
}

// Easement lines

void TDmKnAdo::QmalBremena0(bool JedeNeprovGP) {
    // The flag switches both tables together, so the lines and their easements come from the same
    // pair.
    const std::string sbp = JedeNeprovGP ? "SBPG" : "SBP", zvb = JedeNeprovGP ? "ZVBG" : "ZVB";
    QMal.Close();
    QMal.ClearParams();
    // The statement is only prepared and ends after the join condition, so a caller can append
    // WHERE before opening it. The join compares state and context as well as the identifier, so a
    // line is paired with the easement record of its own version.
    QMal.SQL =
        "SELECT S.STAV_DAT, S.PRIZNAK_KONTEXTU, S.ID, S.PORADOVE_CISLO_BODU, S.BP_ID, S.OB_ID, S.HP_ID, "
        "S.DPM_ID, S.ZVB_ID, S.PARAMETRY_SPOJENI, Z.TYPPPD_KOD, '' AS DPM_TYPE, Z.KATUZE_KOD, Z.HJPV_ID "
        "FROM " +
        sbp + " S JOIN " + zvb +
        " Z ON S.ZVB_ID = Z.ID AND S.STAV_DAT = Z.STAV_DAT AND S.PRIZNAK_KONTEXTU = Z.PRIZNAK_KONTEXTU";
}

bool TDmKnAdo::QmalBremena1(int64_t ID, bool JedeNeprovGP) {
    // Only the pair of tables in use has to exist. A false result from this check leaves QMal as
    // it was, since it is closed and rebuilt afterwards.
    if (JedeNeprovGP ? !(JeSBPG && JeZVBG) : !(JeSBPT && JeZvbT))
        return false;
    QmalBremena0(JedeNeprovGP);
    // The condition can be appended because QmalBremena0 leaves the statement open-ended. It must
    // be added after that call, which replaces the text and clears the parameters.
    QMal.SQL += " WHERE Z.ID = :ID";
    QMal.SetParam("ID", ID);
    QMal.Open();
    return !QMal.IsEmpty();
}

} // namespace tarvo
