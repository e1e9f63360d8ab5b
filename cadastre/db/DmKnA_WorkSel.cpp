// Work selections for the subsystems that walk whole sets of parcels (the element store, the work
// drawing, database links, parcel lists, sheet overviews, comparisons and exports): each builds one
// statement on PaQuery or Qwork, and its reader copies the current row by column position. Also the
// structure copy of a free query's result into TbHl.
#include "cadastre/db/DmKnA.h"

#include "cadastre/db/DmKnA_Read.h"

namespace tarvo {

using kndb::IdOf;
using platform::TDbQuery;
using platform::TFieldType;
using platform::TFieldValue;

namespace {

// The identification columns 1 to 7 of the parcel selections.
const char* const WorkParCols =
    "P.ID, P.KATUZE_KOD, P.ZDPAZE_KOD, P.DRUH_CISLOVANI_PAR, P.KMENOVE_CISLO_PAR, "
    "P.PODDELENI_CISLA_PAR, P.DIL_PARCELY, P.KATUZE_KOD_PUV";
// A complete clause with its keyword, to which SelWorkPar still appends the territory of origin.
// It has to stay the last part of a statement.
const char* const WorkParOrder =
    " ORDER BY P.KATUZE_KOD, P.ZDPAZE_KOD, P.DRUH_CISLOVANI_PAR, P.KMENOVE_CISLO_PAR, "
    "P.PODDELENI_CISLA_PAR, P.DIL_PARCELY";
// Has neither the keyword nor the territory, because the list selections sort by territory, state
// and sheet before the parcel number.
const char* const NumberOrder =
    "P.ZDPAZE_KOD, P.DRUH_CISLOVANI_PAR, P.KMENOVE_CISLO_PAR, P.PODDELENI_CISLA_PAR, "
    "P.DIL_PARCELY";

// A column of the current row by position; null (and a text that is no number) as 0.
int64_t At(const TDbQuery& q, int32_t column) {
    int64_t v = 0;
    return IdOf(q.Value(q.RecNo(), column), v) ? v : 0;
}

int32_t At32(const TDbQuery& q, int32_t column) {
    return static_cast<int32_t>(At(q, column));
}

// At turns null into 0; this is for the places where the two must be told apart.
bool NullAt(const TDbQuery& q, int32_t column) {
    return std::holds_alternative<std::monostate>(q.Value(q.RecNo(), column));
}

bool AtRow(const TDbQuery& q) {
    return !q.IsEmpty() && !q.Eof();
}

// The identifier of the parcel columns in the order territory, evidence code, series, number,
// sub-number, part, territory of origin.
TParCisVFKA ParcelOf(const TDbQuery& q, const int32_t (&c)[7]) {
    // The identifier takes its parts in another order than the positions are listed: origin, part,
    // sub-number, number and series come after the evidence code. With WorkParPositions the origin
    // is therefore column 7 and the series column 3.
    return MakeParCisVfkA(0, At32(q, c[0]), static_cast<uint8_t>(At(q, c[1])), At32(q, c[6]),
                          static_cast<uint8_t>(At(q, c[5])), At32(q, c[4]), At32(q, c[3]),
                          static_cast<uint8_t>(At(q, c[2])));
}

// These follow the order of WorkParCols, where column 0 is the parcel's ID. A column added or
// moved there shifts these positions and the fixed ones in the readers.
constexpr int32_t WorkParPositions[7] = {1, 2, 3, 4, 5, 6, 7};

// Opens the selection's statement: true when it has a row.
bool Select(TDbQuery& q, const std::string& sql) {
    // Drops the parameters of the statement run before on the same query. Nothing is bound here,
    // so it suits only statements without parameters; database errors pass to the caller.
    q.Close();
    q.SQL = sql;
    q.ClearParams();
    q.Open();
    return !q.IsEmpty();
}

} // namespace

// Fills PaQuery for GetSelWorkPar. The sheet numbers are joined only when asked for and when the
// title deeds are present; the left joins keep parcels that have no sheet or building.
bool TDmKnAdo::SelWorkPar(bool getLV) {
    PaQuery.Close();
    if (!JeParT)
        return false;
    // Each variant yields LV and BudLV as columns 13 and 14, with -1 as filler where nothing is
    // joined, so the reader can use fixed positions.
    std::string lv = ", -1 AS LV, -1 AS BudLV FROM PAR P";
    if (getLV && JeTelT) {
        if (JeBudT)
            lv = ", T.CISLO_TEL AS LV, T1.CISLO_TEL AS BudLV FROM PAR P "
                 "LEFT JOIN TEL T ON P.TEL_ID = T.ID AND P.STAV_DAT = T.STAV_DAT "
                 "LEFT JOIN BUD B ON P.BUD_ID = B.ID AND P.STAV_DAT = B.STAV_DAT "
                 "LEFT JOIN TEL T1 ON B.TEL_ID = T1.ID AND B.STAV_DAT = T1.STAV_DAT";
        else
            lv = ", T.CISLO_TEL AS LV, -1 AS BudLV FROM PAR P "
                 "LEFT JOIN TEL T ON P.TEL_ID = T.ID AND P.STAV_DAT = T.STAV_DAT";
    }
    return Select(PaQuery, std::string("SELECT ") + WorkParCols +
                               ", P.DRUPOZ_KOD, P.ZPVYPA_KOD, P.VYMERA_PARCELY, P.TEL_ID, P.ZPURVY_KOD" + lv +
                               " WHERE P.STAV_DAT < 1 AND P.PRIZNAK_KONTEXTU IN (2, 3)" + WorkParOrder +
                               ", P.KATUZE_KOD_PUV");
}

// Copies the current row without moving on; the caller advances PaQuery. False means the end or an
// empty selection, and then the record is untouched.
bool TDmKnAdo::GetSelWorkPar(TMemParQydRec& r) {
    if (!AtRow(PaQuery))
        return false;
    r.QYD_ID = -1;
    r.El_Ind = 0;
    r.ID_PAR = At(PaQuery, 0);
    r.ccV = ParcelOf(PaQuery, WorkParPositions);
    r.DRUPOZ_KOD = static_cast<uint16_t>(At(PaQuery, 8));
    r.ZPVYPA_KOD = static_cast<uint16_t>(At(PaQuery, 9));
    r.VYMERA_PARCELY = At32(PaQuery, 10);
    r.TEL_ID = At(PaQuery, 11);
    r.ZPURVY_KOD = static_cast<uint16_t>(At(PaQuery, 12));
    // A null title deed arrives as 0, which sets the flag and makes LV -1. For a parcel with a
    // title deed LV comes from the query and is -1 as well if the sheets were not joined.
    if (r.TEL_ID > 0) {
        r.LV = At32(PaQuery, 13);
    } else {
        r.ccV.Cflag4 |= pfNoTitleDeed;
        r.LV = -1;
    }
    r.BudLV = At32(PaQuery, 14);
    r.BUD_ID = r.BUD_TEL = r.OP_ID = -1;
    r.XYL = {0, 0};
    // Has to follow the assignment of ccV, which would overwrite the flag, and that of DRUPOZ_KOD,
    // which the test uses.
    if (BuiltLandSeries(r.ccV, r.DRUPOZ_KOD))
        r.ccV.Cflag4 |= cf_Sk1To2;
    return true;
}

namespace {

// Shared by the list selections so that GetSelWorkSoupisPar can read them all by position. The
// sheet is column 15; buildingSheet must supply exactly two columns, 16 and 17, or the state would
// no longer be column 18.
std::string SoupisColumns(const char* sheet, const char* buildingSheet) {
    return std::string("SELECT ") + WorkParCols +
           ", P.DRUPOZ_KOD, P.ZPVYPA_KOD, P.VYMERA_PARCELY, P.TEL_ID, P.BUD_ID, P.IDENT_BUD, P.ZPURVY_KOD, " +
           sheet + " AS LV, " + buildingSheet + ", P.STAV_DAT";
}

} // namespace

// With Vse the rows of all states are selected, sorted by state within the territory; otherwise
// only those with STAV_DAT below 1.
bool TDmKnAdo::SelWorkSoupisPar(bool Vse) {
    PaQuery.Close();
    if (!JeParT)
        return false;
    const std::string state = Vse ? "" : " WHERE P.STAV_DAT < 1";
    // The inner join to TEL leaves out parcels without a title deed. Those that stand under a
    // building with a sheet of its own come from SelWorkSoupisPar_NeLvBud.
    if (JeBudT && JeTelT)
        return Select(PaQuery, SoupisColumns("T.CISLO_TEL", "B.TEL_ID AS BUD_TEL_ID, T1.CISLO_TEL AS BudLV") +
                                   " FROM PAR P JOIN TEL T ON P.STAV_DAT = T.STAV_DAT AND P.TEL_ID = T.ID "
                                   "LEFT JOIN BUD B ON P.BUD_ID = B.ID AND P.STAV_DAT = B.STAV_DAT "
                                   "LEFT JOIN TEL T1 ON B.TEL_ID = T1.ID AND B.STAV_DAT = T1.STAV_DAT" +
                                   state + " ORDER BY P.KATUZE_KOD, " + (Vse ? "P.STAV_DAT, " : "") +
                                   "T.CISLO_TEL, " + NumberOrder);
    // Only the parcels: without both tables no sheet is joined.
    return Select(PaQuery, SoupisColumns("-1", "0 AS BUD_TEL_ID, 0 AS BudLV") + " FROM PAR P" + state +
                               " ORDER BY P.KATUZE_KOD, " + (Vse ? "P.STAV_DAT, " : "") + NumberOrder);
}

// Both joins are inner: a parcel appears only if its building has a title deed that is found. LV
// is the constant 0, and the rows are sorted by the building's sheet.
bool TDmKnAdo::SelWorkSoupisPar_NeLvBud() {
    PaQuery.Close();
    if (!JeParT || !JeBudT || !JeTelT)
        return false;
    return Select(PaQuery,
                  SoupisColumns("0", "B.TEL_ID AS BUD_TEL_ID, T.CISLO_TEL AS BudLV") +
                      " FROM PAR P JOIN BUD B ON P.BUD_ID = B.ID AND P.STAV_DAT = B.STAV_DAT "
                      "JOIN TEL T ON B.TEL_ID = T.ID AND B.STAV_DAT = T.STAV_DAT "
                      "WHERE P.STAV_DAT < 1 AND P.TEL_ID IS NULL ORDER BY P.KATUZE_KOD, T.CISLO_TEL, " +
                      NumberOrder);
}

// Reads the rows of both list selections. LV is taken as selected, so a parcel without a title
// deed keeps the filler of its statement, 0 or -1, and is recognised by the flag pfNoTitleDeed.
bool TDmKnAdo::GetSelWorkSoupisPar(TMemParQydRec& r) {
    if (!AtRow(PaQuery))
        return false;
    r.QYD_ID = -1;
    r.OP_ID = -1;
    r.El_Ind = 0;
    r.ccV = ParcelOf(PaQuery, WorkParPositions);
    r.ID_PAR = At(PaQuery, 0);
    r.DRUPOZ_KOD = static_cast<uint16_t>(At(PaQuery, 8));
    r.ZPVYPA_KOD = static_cast<uint16_t>(At(PaQuery, 9));
    r.VYMERA_PARCELY = At32(PaQuery, 10);
    r.TEL_ID = At(PaQuery, 11);
    r.BUD_ID = At(PaQuery, 12);
    r.ZPURVY_KOD = static_cast<uint16_t>(At(PaQuery, 14));
    r.LV = At32(PaQuery, 15);
    r.BUD_TEL = At(PaQuery, 16);
    // State 1 can occur only after a selection with Vse, as the others ask for states below 1.
    if (At(PaQuery, 18) == 1)
        r.ccV.Cflag4 |= pfOldState;
    r.BudLV = At32(PaQuery, 17);
    r.XYL = {0, 0};
    if (r.TEL_ID == 0)
        r.ccV.Cflag4 |= pfNoTitleDeed;
    if (BuiltLandSeries(r.ccV, r.DRUPOZ_KOD))
        r.ccV.Cflag4 |= cf_Sk1To2;
    return true;
}

namespace {

// Columns 8 to 11 of both comparison selections. Each adds LV as column 12, so one reader serves
// the two.
const char* const SrovSestColumns = ", P.ZPURVY_KOD, P.DRUPOZ_KOD, P.ZPVYPA_KOD, P.VYMERA_PARCELY";

} // namespace

// Only parcels whose title deed is found. The number is sorted ahead of the evidence code, so
// parcels with equal numbers but different codes stand close together.
bool TDmKnAdo::SelWorkSrovSest_LV() {
    PaQuery.Close();
    if (!JeParT || !JeTelT)
        return false;
    return Select(PaQuery, std::string("SELECT ") + WorkParCols + SrovSestColumns +
                               ", T.CISLO_TEL AS LV FROM PAR P JOIN TEL T ON P.TEL_ID = T.ID AND "
                               "P.STAV_DAT = T.STAV_DAT WHERE P.STAV_DAT < 1 ORDER BY P.KATUZE_KOD, "
                               "P.KMENOVE_CISLO_PAR, P.PODDELENI_CISLA_PAR, P.DIL_PARCELY, P.ZDPAZE_KOD, "
                               "P.DRUH_CISLOVANI_PAR, P.KATUZE_KOD_PUV");
}

// The parcels without a title deed, with 0 as their sheet. The sort order differs from that of
// SelWorkSrovSest_LV, so the two results cannot be merged row by row as they come.
bool TDmKnAdo::SelWorkSrovSest_LV0() {
    PaQuery.Close();
    if (!JeParT)
        return false;
    return Select(PaQuery, std::string("SELECT ") + WorkParCols + SrovSestColumns +
                               ", 0 AS LV FROM PAR P WHERE P.STAV_DAT < 1 AND P.TEL_ID IS NULL ORDER BY "
                               "P.KATUZE_KOD, P.ZDPAZE_KOD, P.KMENOVE_CISLO_PAR, P.DRUH_CISLOVANI_PAR, "
                               "P.PODDELENI_CISLA_PAR, P.DIL_PARCELY, P.KATUZE_KOD_PUV");
}

// Sets only the fields listed here; no flags are added to ccV and anything else in the record
// stays as the caller left it.
bool TDmKnAdo::GetSelWorkSrovSest_LV(TMemSrovSestRec& r) {
    if (!AtRow(PaQuery))
        return false;
    r.ID_PAR = At(PaQuery, 0);
    r.ccV = ParcelOf(PaQuery, WorkParPositions);
    r.ZPURVY_KOD = static_cast<uint16_t>(At(PaQuery, 8));
    r.DRUPOZ_KOD = static_cast<uint16_t>(At(PaQuery, 9));
    r.ZPVYPA_KOD = static_cast<uint16_t>(At(PaQuery, 10));
    r.VYMERA_PARCELY = At32(PaQuery, 11);
    r.LV = At32(PaQuery, 12);
    return true;
}

// Pairs each parcel with its elements of type PC in the same state. A parcel with two such
// elements gives two rows, next to each other because of the sort by parcel.
bool TDmKnAdo::SelWorkPar_OP() {
    PaQuery.Close();
    if (!JeParT || !JeOpT)
        return false;
    return Select(PaQuery,
                  "SELECT P.ID AS PAR_ID, O.ID AS OP_ID FROM PAR P JOIN OP O ON P.ID = O.PAR_ID AND "
                  "P.STAV_DAT = O.STAV_DAT WHERE P.STAV_DAT < 1 AND O.OPAR_TYPE = 'PC' ORDER BY P.ID");
}

bool TDmKnAdo::SelTestParCis() {
    Qwork.Close();
    if (!JeParT)
        return false;
    return Select(Qwork, std::string("SELECT DISTINCT ") + kndb::TestParCisColumns +
                             " FROM PAR P WHERE P.RIZENI_ID_ZANIKU IS NULL" + kndb::TestParCisOrder);
}

// The same columns and order as SelTestParCis, narrowed to parcels that have both an evidence code
// and a territory of origin, so GetSelTestParCis reads either result.
bool TDmKnAdo::SelTestParCisJineKU() {
    Qwork.Close();
    if (!JeParT)
        return false;
    return Select(Qwork, std::string("SELECT DISTINCT ") + kndb::TestParCisColumns +
                             " FROM PAR P WHERE P.RIZENI_ID_ZANIKU IS NULL AND P.ZDPAZE_KOD IS NOT NULL AND "
                             "P.KATUZE_KOD_PUV IS NOT NULL" +
                             kndb::TestParCisOrder);
}

bool TDmKnAdo::GetSelTestParCis(TCentrIndexVfk& r) {
    if (!AtRow(Qwork))
        return false;
    // Territory, evidence code, series, number, sub-number, part, territory of origin.
    static constexpr int32_t positions[7] = {1, 5, 6, 2, 3, 4, 7};
    // The columns stand in another order than in WorkParCols: number, sub-number and part come
    // right after the territory, so WorkParPositions would mix them up here.
    r.ccN = ParcelOf(Qwork, positions);
    r.DRUPOZ = static_cast<uint8_t>(At(Qwork, 8));
    r.ZPVYPA = static_cast<uint8_t>(At(Qwork, 9));
    r.ID_PAR = At(Qwork, 0);
    r.ind = r.indA = -1;
    // Tested for null itself, since At would return 0 both for a null and for a stored zero.
    if (NullAt(Qwork, 10))
        r.ccN.Cflag4 |= pfNoTitleDeed;
    if (BuiltLandSeries(r.ccN, r.DRUPOZ))
        r.ccN.Cflag4 |= cf_Sk1To2;
    if (At(Qwork, 12) == 3)
        r.ccN.Cflag4 |= pfNewParcel;
    return true;
}

// Selects parcels that have parts together with those parts. Katuze_Kod 0 means all territories.
bool TDmKnAdo::SelMajiDily(int32_t Katuze_Kod) {
    Qwork.Close();
    if (!JeParT)
        return false;
    const std::string columns =
        "SELECT P.ID, P.STAV_DAT, P.PRIZNAK_KONTEXTU, P.KATUZE_KOD, P.ZDPAZE_KOD, P.DRUH_CISLOVANI_PAR, "
        "P.KMENOVE_CISLO_PAR, P.PODDELENI_CISLA_PAR, P.DIL_PARCELY, P.KATUZE_KOD_PUV, P.DRUPOZ_KOD, "
        "P.VYMERA_PARCELY, P.TEL_ID, P.PAR_ID FROM PAR P WHERE (:KU = 0 OR P.KATUZE_KOD = :KU) AND P.";
    // The inner query lists the parents. If parcels 11 and 12 have PAR_ID 10, it gives 10; the
    // half on ID then finds parcel 10 and the half on PAR_ID finds 11 and 12. UNION removes
    // duplicates, so a part that is itself a parent comes once.
    const std::string parents =
        " IN (SELECT D.PAR_ID FROM PAR D WHERE D.STAV_DAT < 1 AND D.PAR_ID IS NOT NULL)";
    Qwork.SQL = columns + "ID" + parents + " UNION " + columns + "PAR_ID" + parents +
                // A compound statement orders by the positions of its columns.
                " ORDER BY 4, 5, 6, 7, 8, 9";
    // Done step by step instead of through Select, which opens the query right after clearing the
    // parameters and leaves no place to bind KU.
    Qwork.ClearParams();
    Qwork.SetParam("KU", Katuze_Kod);
    Qwork.Open();
    return !Qwork.IsEmpty();
}

// Points whose territory or ZPMZ number differs from that of the measurement. A comparison with
// null is not true in SQL, so a missing value does not count as a difference.
bool TDmKnAdo::SelPolohaJinyPuvod() {
    Qwork.Close();
    if (!JeSpolT)
        return false;
    return Select(Qwork, "SELECT KATUZE_KOD, UPLNE_CISLO, KATUZE_KOD_MER, CISLO_ZPMZ_MER FROM SPOL "
                         "WHERE KATUZE_KOD IS NOT NULL AND (KATUZE_KOD <> KATUZE_KOD_MER OR CISLO_ZPMZ <> "
                         "CISLO_ZPMZ_MER) ORDER BY KATUZE_KOD, UPLNE_CISLO");
}

// Reads by column name, unlike the other readers, so the order in the statement does not matter.
// When it returns false the four outputs are unchanged.
bool TDmKnAdo::GetPolohaJinyPuvod(int32_t& Katuze, std::string& cb, int32_t& KU_Mer, int32_t& ZPMZ_Mer) {
    if (!AtRow(Qwork))
        return false;
    Katuze = Qwork.Fld("KATUZE_KOD").AsInteger();
    cb = Qwork.Fld("UPLNE_CISLO").AsString();
    KU_Mer = Qwork.Fld("KATUZE_KOD_MER").AsInteger();
    ZPMZ_Mer = Qwork.Fld("CISLO_ZPMZ_MER").AsInteger();
    return true;
}

// Free queries

void TDmKnAdo::ThCopyStructure(const platform::TDataSet* ASource, bool JeRecNo, bool jeXY) {
    // Without a source TbHl keeps its present structure and rows.
    if (!ASource)
        return;
    TbHl.Close();
    // Has to be matched by EnableControls on both ways out, which is why the handler below catches
    // everything, restores the controls and throws on.
    TbHl.DisableControls();
    TbHlIndex.clear();
    TbHl.FieldDefs.clear();
    try {
        // The result's columns; the in-memory table has one type for texts and one for integers.
        if (ASource->Active())
            for (int32_t i = 0; i < ASource->FieldCount(); ++i)
                TbHl.FieldDefs.push_back(ASource->Field(i));
        else
            TbHl.FieldDefs = ASource->FieldDefs;
        // The extra columns go behind those of the source, whose positions therefore stay the same
        // in TbHl.
        if (jeXY) {
            TbHl.FieldDefs.push_back({"X", TFieldType::ftFloat, 0});
            TbHl.FieldDefs.push_back({"Y", TFieldType::ftFloat, 0});
        }
        if (JeRecNo)
            TbHl.FieldDefs.push_back({"RecNo_", TFieldType::ftInteger, 0});
        TbHl.CreateDataSet();
        // Set only once the table has been created; after a failure, or without JeRecNo, the index
        // name stays empty.
        if (JeRecNo)
            TbHlIndex = "RecNo_";
    } catch (...) {
        TbHl.EnableControls();
        throw;
    }
    TbHl.EnableControls();
}

} // namespace tarvo
