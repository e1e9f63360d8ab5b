// Ownership sheets: the title-deed lookups between identifiers and sheet numbers, the queries of the
// sheet's sections A to F, and the texts printed on a sheet.
#include "cadastre/db/DmKnA.h"

#include "cadastre/db/DmKnA_Read.h"
#include "platform/Format.h"

namespace tarvo {

using kndb::Col;
using kndb::IdOf;
using kndb::SelectList;
using kndb::ToInt64;
using platform::TDbQuery;
using platform::TFieldValue;

namespace {

// A title deed given as text as a bound value: its integer, or null (no rows) for any other text.
TFieldValue TelValue(const std::string& TEL_ID) {
    int64_t id = 0;
    return ToInt64(TEL_ID, id) ? TFieldValue(id) : TFieldValue();
}

// Opens the query; a database error leaves it closed and counts 0.
int32_t OpenCounted(TDbQuery& q) {
    // PripravPrava adds these counts up, so a statement that cannot run adds nothing and the
    // section's other queries still open. Exceptions of other types pass through to the caller.
    try {
        q.Open();
        return q.RecordCount();
    } catch (const platform::Exception&) {
        q.Close();
        return 0;
    }
}

// The columns of a right with the type's: whole (step 1 of the rights) or up to K_NEMOVITOSTI with
// SEKCE, VLVZTAH and K_OS (the rights against parcels, buildings and units).
const char* const RightColumns[] = {"JPV.ID",
                                    "JPV.STAV_DAT",
                                    "JPV.PAR_ID_PRO",
                                    "JPV.BUD_ID_PRO",
                                    "JPV.JED_ID_PRO",
                                    "JPV.PAR_ID_K",
                                    "JPV.BUD_ID_K",
                                    "JPV.JED_ID_K",
                                    "JPV.TYPRAV_KOD",
                                    "JPV.POPIS_PRAVNIHO_VZTA",
                                    "JPV.TEL_ID",
                                    "JPV.OPSUB_ID_PRO",
                                    "JPV.OPSUB_ID_K",
                                    "TYPRAV.TPR_KOD",
                                    "TYPRAV.NAZEV",
                                    "TYPRAV.VLASTNICTVI",
                                    "TYPRAV.PRO_OS",
                                    "TYPRAV.PRO_NEMOVITOST",
                                    "TYPRAV.K_NEMOVITOSTI"};

// The blanks at both ends let column lists and conditions be joined on directly. The left join
// alone would keep rights without a type, but PripravPrava's test on TYPRAV.SEKCE drops them
// again.
const char* const RightsFrom = " FROM JPV LEFT JOIN TYPRAV ON JPV.TYPRAV_KOD = TYPRAV.KOD ";

// The documents' columns after those of the parcel, building or unit.
const char* const DocumentColumns = "RL.LISTIN_ID, RL.OPSUB_ID, LISTIN.OBSAH, LISTIN.STRAN, "
                                    "LISTIN.RIZENI_ID, LISTIN.TYPLIST_KOD, LISTIN.POPIS, "
                                    "LISTIN.DATUM_VYHOTOVENI, LISTIN.DOPLNENI_ZHOTOVITEL, RIZENI.TYPRIZ_KOD, "
                                    "RIZENI.PORADOVE_CISLO, RIZENI.ROK, "
                                    "TYPLIS.NAZEV, TYPLIS.DRUHLIST";

// The table name serves as source, as owner of the TEL_ID condition and as first sort key, and key
// is the column of RL that points to it: "PAR_ID" with "PAR" gives PAR JOIN RL ON PAR.ID =
// RL.PAR_ID. The columns must include the table's ID, because a DISTINCT result is sorted by it.
std::string Documents(const std::string& columns, const char* key, const char* table) {
    return "SELECT DISTINCT " + columns + ", " + DocumentColumns + std::string(" FROM ") + table +
           " JOIN RL ON " + table + ".ID = RL." + key +
           " JOIN LISTIN ON RL.LISTIN_ID = LISTIN.ID JOIN TYPLIS ON LISTIN.TYPLIST_KOD = TYPLIS.KOD "
           "JOIN RIZENI ON LISTIN.RIZENI_ID = RIZENI.ID WHERE " +
           table + ".TEL_ID = :TEL_ID ORDER BY " + table +
           ".ID, RIZENI.ROK, RIZENI.PORADOVE_CISLO, LISTIN.TYPLIST_KOD";
}

} // namespace

// Title deeds

std::string TDmKnAdo::TELH_CISLO(const std::string& ID) {
    // Gives three kinds of answer: the sheet number, "-1" for a positive identifier whose number
    // cannot be found, and an empty text where the argument names no title deed.
    int64_t id = 0;
    const bool numeric = ToInt64(ID, id);
    if (JeTelT && numeric) {
        if (!TTELH.Active()) {
            const platform::TDisableControlsGuard quiet(TTELH);
            TTELH.Open();
        }
        // A row with a blank sheet number is treated like a missing row and falls through to the
        // last return.
        if (TTELH.Locate("ID", id))
            if (std::string n = TrimA(TTELH.Fld("CISLO_TEL").AsString()); !n.empty())
                return n;
    }
    // Without a match "57" gives "-1", while "0", "-5" and "abc" give an empty text.
    return numeric && id > 0 ? "-1" : "";
}

// The integer counterpart of TELH_CISLO: 0 means that there is no title deed, -1 that there is one
// but its sheet cannot be found, either because the table is absent or because it has no such row.
int32_t TDmKnAdo::TEL_IdToLV(int64_t ID) {
    if (ID <= 0)
        return 0;
    if (!JeTelT)
        return -1;
    if (!TTELH.Active()) {
        const platform::TDisableControlsGuard quiet(TTELH);
        TTELH.Open();
    }
    return TTELH.Locate("ID", ID) ? TTELH.Fld("CISLO_TEL").AsInteger() : -1;
}

// The reverse lookup, from territory and sheet number to the identifier. It works only on the rows
// QTel_LV already holds and does not open that query, so the query has to be filled beforehand;
// otherwise the answer is an empty text.
std::string TDmKnAdo::LVToTel_ID(int32_t Katuze_Kod, int32_t LV) {
    if (QTel_LV.IsEmpty())
        return {};
    // The column positions are looked up once, ahead of the loop over the rows.
    const int32_t ku = QTel_LV.FieldByName("KATUZE_KOD"), lv = QTel_LV.FieldByName("CISLO_TEL"),
                  id = QTel_LV.FieldByName("ID");
    for (int32_t r = 0; r < QTel_LV.RecordCount(); ++r) {
        int64_t k = 0, n = 0;
        // Rows are read by index, so the query's current row is not moved. A row where the
        // territory or the sheet number does not convert is skipped, and the first match decides.
        if (IdOf(QTel_LV.Value(r, ku), k) && IdOf(QTel_LV.Value(r, lv), n) && k == Katuze_Kod && n == LV) {
            int64_t tel = 0;
            return IdOf(QTel_LV.Value(r, id), tel) ? std::to_string(tel) : std::string();
        }
    }
    return {};
}

// Fills QVLA, which PripravTelesoA uses as well, so each of the two replaces the other's rows. The
// parameter hides the member TEL_ID: the title deed asked for here need not be the one StartTeleso
// chose. Database errors reach the caller.
int32_t TDmKnAdo::PripravVlast(const std::string& TEL_ID) {
    QVLA.Close();
    if (!JeVlaT || TrimA(TEL_ID).empty())
        return 0;
    // The type code is cast so that the rows sort by number and not as text, where 10 would come
    // before 9. With TYPRAV the inner join drops shares whose type is unknown; without it each
    // name is five question marks. Those are escaped because two of them followed by an apostrophe
    // form a trigraph, which compilers before C++17 may replace.
    QVLA.SQL =
        std::string("SELECT DISTINCT V.TEL_ID, V.OPSUB_ID, CAST(V.TYPRAV_KOD AS INTEGER) AS TYPRAV_INT, ") +
        (JeTYPRAV ? "T.NAZEV" : "'\?\?\?\?\?' AS NAZEV") +
        ", V.PODIL_CITATEL, V.PODIL_JMENOVATEL FROM VLA V " +
        (JeTYPRAV ? "JOIN TYPRAV T ON V.TYPRAV_KOD = T.KOD " : "") +
        "WHERE V.STAV_DAT IN (-1, 0) AND V.TEL_ID = :TEL_ID ORDER BY TYPRAV_INT";
    QVLA.SetParam("TEL_ID", TelValue(TEL_ID));
    QVLA.Open();
    return QVLA.RecordCount();
}

// Makes the current row of TTEL the sheet to be printed. The section queries take the member
// TEL_ID set here, so this has to run before them. With TTEL empty the former sheet's values stay.
void TDmKnAdo::StartTeleso() {
    if (TTEL.IsEmpty())
        return;
    TEL_ID = TrimA(TTEL.Fld("ID").AsString());
    C_TEL = TrimA(TTEL.Fld("CISLO_TEL").AsString());
    Ident_KU(TrimA(TTEL.Fld("KATUZE_KOD").AsString()));
}

// Sections

int32_t TDmKnAdo::PripravTelesoA() {
    // Closed before the checks, so that an early return does not leave the rows of the sheet
    // prepared before.
    QVLA.Close();
    // Without a title deed there is no sheet: nothing is asked.
    if (!JeVlaT || TrimA(TEL_ID).empty())
        return 0;
    // The owner's columns depend on the table joined below: OPSUBR has the address in one column,
    // OPSUB has it in parts along with the name. The flag JeRuianOpSub picks both the columns and
    // the table, and the two choices must agree.
    std::string owner = "O.ID_JE_1_PARTNER_BSM, O.ID_JE_2_PARTNER_BSM, O.OPSUB_TYPE, O.CHAROS_KOD, ";
    if (JeRuianOpSub)
        owner += "O.ADRESA";
    else
        owner +=
            "O.ICO, O.DOPLNEK_ICO, O.NAZEV, O.RODNE_CISLO, O.TITUL_PRED_JMENEM, O.JMENO, O.PRIJMENI, "
            "O.TITUL_ZA_JMENEM, O.CISLO_DOMOVNI, O.CISLO_ORIENTACNI, O.NAZEV_ULICE, O.CAST_OBCE, O.OBEC, "
            "O.OKRES, O.STAT, O.PSC";
    // Owners of the newer files carry no state: they are current.
    QVLA.SQL =
        "SELECT VLA.ID, VLA.STAV_DAT, VLA.OPSUB_ID, VLA.TYPRAV_KOD, VLA.TEL_ID, VLA.PODIL_CITATEL, "
        "VLA.PODIL_JMENOVATEL, " +
        owner + " FROM VLA JOIN " + (JeRuianOpSub ? "OPSUBR" : "OPSUB") +
        " O ON VLA.OPSUB_ID = O.ID AND VLA.STAV_DAT = COALESCE(O.STAV_DAT, 0) WHERE VLA.TEL_ID = :TEL_ID "
        "ORDER BY VLA.TYPRAV_KOD";
    QVLA.SetParam("TEL_ID", TelValue(TEL_ID));
    // A failure is reported through AddPrn, if one is set, and then thrown on, so the caller can
    // tell it from a sheet without owners, which returns 0.
    try {
        QVLA.Open();
    } catch (const platform::Exception&) {
        if (AddPrn)
            AddPrn(true, "PripravTelesoA: Exception");
        throw;
    }
    return QVLA.RecordCount();
}

// Adds up the rows of three queries: parcels in QPAR, buildings in QBUD and units in QJED. The sum
// counts rows and not properties: the joins to PAR give one row per parcel, so a building standing
// on three parcels adds 3.
int32_t TDmKnAdo::PripravTelesoB() {
    int32_t n = PripravQParTEL(TEL_ID);
    const TFieldValue tel = TelValue(TEL_ID);
    // Both are closed whether or not their tables are present, so a skipped query holds nothing
    // from an earlier sheet.
    QBUD.Close();
    QJED.Close();
    if (JeBudT && JeParT) {
        QBUD.SQL =
            "SELECT " +
            SelectList({"BUD.ID", "BUD.STAV_DAT", "BUD.TYPBUD_KOD", "BUD.CAOBCE_KOD", "BUD.CISLO_DOMOVNI",
                        "BUD.ZPVYBU_KOD", "BUD.TEL_ID", "PAR.ID", "PAR.DRUH_CISLOVANI_PAR",
                        "PAR.KMENOVE_CISLO_PAR", "PAR.PODDELENI_CISLA_PAR", "PAR.DIL_PARCELY",
                        "PAR.IDENT_BUD"}) +
            " FROM BUD JOIN PAR ON BUD.ID = PAR.BUD_ID WHERE BUD.STAV_DAT < 1 AND PAR.STAV_DAT < 1 AND "
            "BUD.TEL_ID = :TEL_ID";
        QBUD.SetParam("TEL_ID", tel);
        QBUD.Open();
        n += QBUD.RecordCount();
    }
    if (JeJedT && JeBudT && JeParT) {
        // The building's title deed gets the name BUD_TEL_ID because the unit's own TEL_ID is
        // selected too, and the two may differ. Unit, building and parcel must carry the same
        // STAV_DAT, so rows of different states are not combined.
        QJED.SQL = "SELECT " +
                   SelectList({"JED.ID",
                               "JED.STAV_DAT",
                               "JED.BUD_ID",
                               "JED.TYPJED_KOD",
                               "JED.CISLO_JEDNOTKY",
                               "JED.ZPVYJE_KOD",
                               "JED.TEL_ID",
                               "JED.PODIL_CITATEL",
                               "JED.PODIL_JMENOVATEL",
                               "BUD.TYPBUD_KOD",
                               "BUD.CAOBCE_KOD",
                               "BUD.CISLO_DOMOVNI",
                               "BUD.ZPVYBU_KOD",
                               "BUD.TEL_ID AS BUD_TEL_ID",
                               "PAR.ID",
                               "PAR.KATUZE_KOD",
                               "PAR.ZDPAZE_KOD",
                               "PAR.DRUH_CISLOVANI_PAR",
                               "PAR.KMENOVE_CISLO_PAR",
                               "PAR.PODDELENI_CISLA_PAR",
                               "PAR.DIL_PARCELY",
                               "PAR.KATUZE_KOD_PUV",
                               "PAR.DRUPOZ_KOD",
                               "PAR.ZPVYPA_KOD",
                               "PAR.IDENT_BUD"}) +
                   " FROM JED JOIN BUD ON JED.BUD_ID = BUD.ID AND JED.STAV_DAT = BUD.STAV_DAT "
                   "JOIN PAR ON BUD.ID = PAR.BUD_ID AND BUD.STAV_DAT = PAR.STAV_DAT "
                   "WHERE JED.STAV_DAT < 1 AND JED.TEL_ID = :TEL_ID ORDER BY JED.CISLO_JEDNOTKY";
        QJED.SetParam("TEL_ID", tel);
        QJED.Open();
        n += QJED.RecordCount();
    }
    return n;
}

// Prepares a section in up to five queries: the rights recorded on the sheet itself (QJPV), for
// section B those in favour of its parcels (QParB1), and those against its parcels, buildings and
// units (QParL, QBudL, QJedL). Returns the sum of their rows, where a query that failed counts 0.
int32_t TDmKnAdo::PripravPrava(const char* Sekce) {
    const TFieldValue tel = TelValue(TEL_ID);
    const auto prepare = [&](TDbQuery& q, const std::string& sql) {
        q.Close();
        q.SQL = sql;
        // The query objects are reused with other statements, also by PripravTelesoE, so the
        // parameters of the last one are cleared before the new ones are bound.
        q.ClearParams();
        q.SetParam("TEL_ID", tel);
        q.SetParam("SEKCE", std::string(Sekce));
        return OpenCounted(q);
    };
    std::string rights, against;
    for (const char* c : RightColumns) {
        rights += (rights.empty() ? "" : ", ") + std::string(c);
        against += (against.empty() ? "" : ", ") + std::string(c);
    }
    // The sheet's own rights also take the validity dates of the type; the rights against
    // properties leave them out and get the columns of the property appended instead.
    rights += ", TYPRAV.PLATNOST_OD, TYPRAV.SEKCE, TYPRAV.PLATNOST_DO, TYPRAV.VLVZTAH, TYPRAV.K_OS";
    against += ", TYPRAV.SEKCE, TYPRAV.VLVZTAH, TYPRAV.K_OS";
    int32_t n = prepare(QJPV, "SELECT " + rights + RightsFrom +
                                  "WHERE TYPRAV.SEKCE = :SEKCE AND JPV.TEL_ID = :TEL_ID");
    // Sekce is a character pointer; the string_view makes this compare the text and not the
    // address. QParB1 is refilled only here, so its rows belong to section B and are not to be
    // read for C or D.
    if (std::string_view(Sekce) == "B")
        n += prepare(
            QParB1,
            "SELECT J.ID, J.STAV_DAT, J.PAR_ID_PRO, J.PAR_ID_K, J.OPSUB_ID_PRO, J.OPSUB_ID_K, "
            "J.PODIL_POHLEDAVKA, T.KOD, T.TPR_KOD, T.NAZEV, J.POPIS_PRAVNIHO_VZTA, T.VLASTNICTVI, T.PRO_OS, "
            "T.PRO_NEMOVITOST, T.K_NEMOVITOSTI, T.SEKCE, T.VLVZTAH, T.K_OS, T.PODIL_VERITELE FROM PAR P "
            "JOIN JPV J ON P.ID = J.PAR_ID_PRO AND P.STAV_DAT = J.STAV_DAT "
            "JOIN TYPRAV T ON J.TYPRAV_KOD = T.KOD WHERE P.TEL_ID = :TEL_ID");
    // Here the sheet is found through the burdened property: PAR_ID_K leads to the parcel, and the
    // parcel's TEL_ID is compared, not that of the right.
    n += prepare(QParL,
                 "SELECT " + against +
                     ", PAR.DRUH_CISLOVANI_PAR, PAR.KMENOVE_CISLO_PAR, PAR.PODDELENI_CISLA_PAR" + RightsFrom +
                     "JOIN PAR ON JPV.PAR_ID_K = PAR.ID WHERE TYPRAV.SEKCE = :SEKCE AND PAR.STAV_DAT < 1 AND "
                     "PAR.TEL_ID = :TEL_ID ORDER BY PAR.TEL_ID, PAR.DRUH_CISLOVANI_PAR, "
                     "PAR.KMENOVE_CISLO_PAR, PAR.PODDELENI_CISLA_PAR");
    // The right already supplies a column TEL_ID, so the building's gets the quoted alias
    // "BUD.TEL_ID". JeBudT is not tested: a database error in this statement simply counts 0.
    n += prepare(QBudL,
                 "SELECT " + against +
                     ", BUD.TYPBUD_KOD, BUD.CAOBCE_KOD, BUD.CISLO_DOMOVNI, BUD.ZPVYBU_KOD, "
                     "BUD.TEL_ID AS \"BUD.TEL_ID\"" +
                     RightsFrom +
                     "JOIN BUD ON JPV.BUD_ID_K = BUD.ID WHERE TYPRAV.SEKCE = :SEKCE AND BUD.STAV_DAT < 1 AND "
                     "BUD.TEL_ID = :TEL_ID ORDER BY BUD.TEL_ID");
    // Without the table of units QJedL is closed explicitly, since it may still hold the rows of a
    // section prepared earlier.
    if (JeJedT)
        n += prepare(QJedL,
                     "SELECT " + against +
                         ", JED.BUD_ID, JED.TYPJED_KOD, JED.CISLO_JEDNOTKY, JED.ZPVYJE_KOD, "
                         "JED.TEL_ID AS \"JED.TEL_ID\", JED.PODIL_CITATEL, JED.PODIL_JMENOVATEL" +
                         RightsFrom +
                         "JOIN JED ON JPV.JED_ID_K = JED.ID WHERE TYPRAV.SEKCE = :SEKCE AND JED.STAV_DAT < 1 "
                         "AND JED.TEL_ID = :TEL_ID ORDER BY JED.TEL_ID, JED.CISLO_JEDNOTKY");
    else
        QJedL.Close();
    return n;
}

// Sections B1, C and D go through the same query objects, so the rows of one have to be printed
// before the next is prepared.
int32_t TDmKnAdo::PripravTelesoB1() {
    return PripravPrava("B");
}

int32_t TDmKnAdo::PripravTelesoC() {
    return PripravPrava("C");
}

int32_t TDmKnAdo::PripravTelesoD() {
    return PripravPrava("D");
}

// Reuses QParL, QBudL and QJedL for the documents, which replaces the rights left there by
// sections B1 to D. With Listiny off it returns 0 and does not touch the queries, so go by the
// count before reading them.
int32_t TDmKnAdo::PripravTelesoE() {
    if (!Listiny)
        return 0;
    const TFieldValue tel = TelValue(TEL_ID);
    // Unlike its namesake in PripravPrava, this helper opens the query directly: a database error
    // ends the section and reaches the caller.
    const auto prepare = [&](TDbQuery& q, const std::string& sql) {
        q.Close();
        q.SQL = sql;
        q.ClearParams();
        q.SetParam("TEL_ID", tel);
        q.Open();
        return q.RecordCount();
    };
    // The document type's description is given the alias "TYPLIS.POPIS" because DocumentColumns
    // already selects a POPIS from LISTIN.
    int32_t n =
        prepare(QParL, Documents("PAR.ID, PAR.DRUH_CISLOVANI_PAR, PAR.KMENOVE_CISLO_PAR, "
                                 "PAR.PODDELENI_CISLA_PAR, PAR.TEL_ID, TYPLIS.POPIS AS \"TYPLIS.POPIS\"",
                                 "PAR_ID", "PAR"));
    if (JeBudT)
        n += prepare(QBudL,
                     Documents("BUD.ID, BUD.TYPBUD_KOD, BUD.CAOBCE_KOD, BUD.CISLO_DOMOVNI, BUD.ZPVYBU_KOD, "
                               "BUD.TEL_ID",
                               "BUD_ID", "BUD"));
    if (JeJedT)
        n += prepare(QJedL,
                     Documents("JED.ID, JED.BUD_ID, JED.TYPJED_KOD, JED.CISLO_JEDNOTKY, JED.ZPVYJE_KOD, "
                               "JED.TEL_ID, JED.PODIL_CITATEL, JED.PODIL_JMENOVATEL",
                               "JED_ID", "JED"));
    return n;
}

// Returns -1 when the database refuses the statement and 0 when the sheet has no such rows. A
// caller that adds up section counts must handle the -1 first.
int32_t TDmKnAdo::PripravTelesoF() {
    QBDP.Close();
    QBDP.SQL = "SELECT BDP.PAR_ID, PAR.DRUH_CISLOVANI_PAR, PAR.KMENOVE_CISLO_PAR, PAR.PODDELENI_CISLA_PAR, "
               "PAR.DIL_PARCELY, PAR.VYMERA_PARCELY, BDP.BPEJ_KOD, BDP.VYMERA, PAR.TEL_ID FROM BDP "
               "JOIN PAR ON BDP.PAR_ID = PAR.ID WHERE BDP.STAV_DAT < 1 AND PAR.STAV_DAT < 1 AND PAR.TEL_ID = "
               ":TEL_ID "
               "ORDER BY PAR.DRUH_CISLOVANI_PAR, PAR.KMENOVE_CISLO_PAR, PAR.PODDELENI_CISLA_PAR";
    QBDP.ClearParams();
    QBDP.SetParam("TEL_ID", TelValue(TEL_ID));
    try {
        QBDP.Open();
        return QBDP.RecordCount();
    } catch (const platform::Exception&) {
        QBDP.Close();
        return -1;
    }
}

// Takes an identifier or one of the words NULL and NOT NULL in either letter case, for parcels
// without or with a title deed. Any other text returns 0 and leaves QPAR closed. PripravTelesoB
// uses it with the sheet's identifier.
int32_t TDmKnAdo::PripravQParTEL(const std::string& TEL_ID) {
    QPAR.Close();
    const std::string arg = platform::UpperCaseUtf8(TrimA(TEL_ID));
    if (arg.empty() || !JeParT)
        return 0;
    std::string condition;
    int64_t id = 0;
    // Only these fixed texts enter the statement; a number is bound as a parameter. The words are
    // tested first because they would not convert to an integer.
    if (arg == "NULL")
        condition = "TEL_ID IS NULL";
    else if (arg == "NOT NULL")
        condition = "TEL_ID IS NOT NULL";
    else if (ToInt64(arg, id))
        condition = "TEL_ID = :TEL_ID";
    else
        return 0;
    QPAR.SQL =
        "SELECT ID, STAV_DAT, PKN_ID, PAR_TYPE, KATUZE_KOD, ZDPAZE_KOD, KATUZE_KOD_PUV, DRUH_CISLOVANI_PAR, "
        "KMENOVE_CISLO_PAR, PODDELENI_CISLA_PAR, DIL_PARCELY, MAPLIS_KOD, ZPURVY_KOD, DRUPOZ_KOD, "
        "ZPVYPA_KOD, "
        "TYP_PARCELY, VYMERA_PARCELY, TEL_ID, PAR_ID, BUD_ID, IDENT_BUD FROM PAR WHERE STAV_DAT < 1 AND " +
        condition +
        " ORDER BY KATUZE_KOD, ZDPAZE_KOD, DRUH_CISLOVANI_PAR, KMENOVE_CISLO_PAR, PODDELENI_CISLA_PAR, "
        "DIL_PARCELY";
    QPAR.ClearParams();
    // For the two words id is still 0, and their conditions contain no marker that would use it.
    QPAR.SetParam("TEL_ID", id);
    QPAR.Open();
    return QPAR.RecordCount();
}

// Copies the current row of QPAR and does not move on; the caller steps through the rows until
// this returns false. On false the record is left as it was.
bool TDmKnAdo::GetQParJpv(TMParcRec& r) {
    if (QPAR.IsEmpty() || QPAR.Eof())
        return false;
    int64_t id = 0;
    r.PaID = IdOf(QPAR.Fld("ID").Value(), id) ? id : 0;
    // The parts are joined by slashes: number 123, sub-number 4 and part 2 make "4/2" and then
    // "123/4/2"; without sub-number and part it stays "123".
    std::string pod = Col(QPAR, "PODDELENI_CISLA_PAR");
    if (const std::string dil = Col(QPAR, "DIL_PARCELY"); !dil.empty())
        pod += "/" + dil;
    const std::string cislo = Col(QPAR, "KMENOVE_CISLO_PAR");
    r.PaCis = pod.empty() ? cislo : cislo + "/" + pod;
    switch (QPAR.Fld("ZDPAZE_KOD").AsInteger()) {
    case zdp_EN:
        r.PaTyp = "EN";
        break;
    case zdp_PK:
        r.PaTyp = "PK";
        break;
    case zdp_GP:
        r.PaTyp = "GP";
        break;
    default:
        r.PaTyp = "";
    }
    r.DruPozKod = static_cast<int16_t>(QPAR.Fld("DRUPOZ_KOD").AsInteger());
    // Needs PaTyp and DruPozKod from the steps above. A parcel with no type counts as building
    // land by its land kind, 13; one marked EN, PK or GP counts by its numbering series, 1. So a
    // PK parcel of series 2 gets no "st." even if its kind is 13.
    const bool building =
        r.PaTyp.empty() ? r.DruPozKod == 13 : QPAR.Fld("DRUH_CISLOVANI_PAR").AsInteger() == 1;
    r.PaSk = building ? "st." : "";
    r.NemVyuz = static_cast<int16_t>(QPAR.Fld("ZPVYPA_KOD").AsInteger());
    r.Vymera = QPAR.Fld("VYMERA_PARCELY").AsInteger();
    return true;
}

// Sheet texts

std::string TDmKnAdo::Podil(const platform::TDbDataSet& ds) const {
    // A whole share is printed as nothing, but only when written exactly as 1/1: the fraction is
    // not reduced, so 2/2 is shown.
    const std::string share = Col(ds, "PODIL_CITATEL") + "/" + Col(ds, "PODIL_JMENOVATEL");
    return share == "1/1" ? std::string() : share;
}

// The first column is padded to 13 places so that the house numbers line up: "Lhota," is followed
// by seven blanks and then "č.p. 12". An empty data set gives the padding alone.
std::string TDmKnAdo::Obec_C_P(const platform::TDbDataSet& ds) {
    std::string part, number;
    if (!ds.IsEmpty()) {
        part = CASOBC(ds.Fld("CAOBCE_KOD").AsInteger());
        if (!part.empty())
            part += ",";
        number = Col(ds, "CISLO_DOMOVNI");
        if (!number.empty())
            number = "č.p. " + number;
    }
    return platform::Format("%-13s%s", {part, number});
}

std::string TDmKnAdo::Jed_Cislo(const platform::TDbDataSet& ds) const {
    const std::string t = Col(ds, "CISLO_JEDNOTKY");
    // The last three characters are the unit's number and those before them the building's:
    // "120015" splits into "120" and "015" and prints as "120/15". A text of three characters or
    // fewer has no first part, so "005" gives "/5".
    const size_t head = t.size() > 3 ? t.size() - 3 : 0;
    std::string tail = t.substr(head);
    // If the tail is all zeros the search finds nothing, and the whole tail is erased instead of
    // passing npos on.
    tail.erase(0,
               tail.find_first_not_of('0') == std::string::npos ? tail.size() : tail.find_first_not_of('0'));
    return t.substr(0, head) + "/" + tail;
}

// Builds a fixed layout for printed columns: four places for the prefix, six for the number
// aligned right, four for the sub-number. Building parcel 45/2 becomes "St. ", "    45" and "/2
// "; missing parts are filled with blanks so that the width stays 14.
std::string TDmKnAdo::ParCislo(const platform::TDbDataSet& ds) const {
    const std::string pod = Col(ds, "PODDELENI_CISLA_PAR");
    const std::string podPart = pod.empty() ? "    " : platform::Format("/%-3s", {pod});
    const char* prefix = ds.Fld("DRUH_CISLOVANI_PAR").AsInteger() == 1 ? "St. " : "    ";
    return prefix + platform::Format("%6s%s", {Col(ds, "KMENOVE_CISLO_PAR"), podPart});
}

// TPARwA is not opened here, so it has to be active already. The search moves its current row, and
// a null or unknown identifier gives an empty text.
std::string TDmKnAdo::ParID_Cislo(const TFieldValue& ID) {
    int64_t id = 0;
    if (!TPARwA.Active() || !IdOf(ID, id) || !TPARwA.Locate("ID", id))
        return {};
    return ParCislo(TPARwA);
}

} // namespace tarvo
