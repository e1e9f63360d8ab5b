/*
 * Opens a cadastral database read-only, finds out which tables it holds and adapts the queries and
 * flags to them, since files differ in what they contain. Every dataset is configured once in the
 * constructor without a connection; OpenDb then lends them its connection, and Disconnect takes it
 * back before the connection is destroyed. The table names read at opening drive the presence
 * flags, and these decide what is opened, which form a query takes and which values can be shown.
 * Opening also gathers statistics on parcel numbering, from which JeDvojiCis later answers without
 * touching the database.
 */
#include "cadastre/db/DmKnA.h"

#include "cadastre/db/DmKnA_Read.h"
#include "foundation/DMemRec.h"
#include "foundation/DSysUtil_Compare.h"
#include "platform/Format.h"

namespace tarvo {

using platform::TDbDataSet;
using platform::TDbQuery;
using platform::TDbStatement;
using platform::TDbTable;

namespace {

// QParT and QParDil select the same columns, so code reading a row of either finds the same names.
const char* const QParTColumns =
    "ID, STAV_DAT, PRIZNAK_KONTEXTU, PKN_ID, PAR_TYPE, KATUZE_KOD, KATUZE_KOD_PUV, ZDPAZE_KOD, "
    "DRUH_CISLOVANI_PAR, KMENOVE_CISLO_PAR, PODDELENI_CISLA_PAR, DIL_PARCELY, ZPURVY_KOD, DRUPOZ_KOD, "
    "ZPVYPA_KOD, VYMERA_PARCELY, TEL_ID, PAR_ID, BUD_ID, IDENT_BUD, TYP_PARCELY, MAPLIS_KOD";
// Both parcel queries start their sorting with this order; each appends its own tie-breakers.
const char* const ParcelOrder =
    "ZDPAZE_KOD, DRUH_CISLOVANI_PAR, KMENOVE_CISLO_PAR, PODDELENI_CISLA_PAR, DIL_PARCELY, KATUZE_KOD_PUV";

// The rights of the parcel :PARID, joined through the column that names it (PAR_ID_PRO or PAR_ID_K).
std::string RightsOfParcel(const char* parColumn) {
    // The column name becomes part of the SQL text and must be a literal from this code; the
    // parcel id is bound as a parameter. Joining on STAV_DAT as well keeps rights of another data
    // state away from the parcel.
    return std::string("SELECT PAR.ID, JPV.TYPRAV_KOD, TYPRAV.TPR_KOD, TYPRAV.NAZEV, JPV.POPIS_PRAVNIHO_VZTA "
                       "FROM PAR JOIN JPV ON PAR.STAV_DAT = JPV.STAV_DAT AND PAR.ID = JPV.") +
           parColumn + " JOIN TYPRAV ON JPV.TYPRAV_KOD = TYPRAV.KOD WHERE PAR.ID = :PARID";
}

std::string RightsWithDocuments(const char* parColumn) {
    // RIZENI is joined inwardly, so a right without its proceeding drops out. The document tables
    // are joined with LEFT JOIN, so a right without documents still gives a row with empty
    // document columns.
    return std::string("SELECT DISTINCT PAR.ID, TYPRAV.NAZEV, JPV.POPIS_PRAVNIHO_VZTA, RIZENI.TYPRIZ_KOD, "
                       "RIZENI.PORADOVE_CISLO, TYPLIS.NAZEV AS TYPLIS_NAZEV, TYPRAV.SEKCE, RIZENI.ROK, "
                       "LISTIN.PORADOVE_CISLO_ZHOT, LISTIN.DOPLNENI_ZHOTOVITEL, LISTIN.ROK_ZHOTOVITELE, "
                       "LISTIN.POPIS, LISTIN.OBSAH, LISTIN.STRAN "
                       "FROM PAR JOIN JPV ON PAR.ID = JPV.") +
           parColumn +
           " AND PAR.STAV_DAT = JPV.STAV_DAT JOIN TYPRAV ON JPV.TYPRAV_KOD = TYPRAV.KOD "
           "JOIN RIZENI ON JPV.RIZENI_ID_VZNIKU = RIZENI.ID LEFT JOIN RL ON RL.JPV_ID = JPV.ID "
           "LEFT JOIN LISTIN ON RL.LISTIN_ID = LISTIN.ID LEFT JOIN TYPLIS ON LISTIN.TYPLIST_KOD = TYPLIS.KOD "
           "WHERE PAR.ID = :PARID";
}

std::string RightsOfParcelGP(const char* parColumn) {
    // Without the documents, DISTINCT folds rights that agree in all selected columns into one
    // row.
    return std::string("SELECT DISTINCT PAR.ID, JPV.TYPRAV_KOD, TYPRAV.TPR_KOD, TYPRAV.NAZEV, "
                       "JPV.POPIS_PRAVNIHO_VZTA, TYPRAV.SEKCE "
                       "FROM PAR JOIN JPV ON PAR.ID = JPV.") +
           parColumn +
           " AND PAR.STAV_DAT = JPV.STAV_DAT JOIN TYPRAV ON JPV.TYPRAV_KOD = TYPRAV.KOD WHERE PAR.ID = "
           ":PARID";
}

// Major and minor number of a header version ("5.3"); false when it does not start with a number.
bool ParseVersion(const std::string& text, int32_t& major, int32_t& minor) {
    // "5.3" gives 5 and 3, "5" gives 5 and 0, and "5.x" gives 5 and 0, because a failed read
    // leaves minor untouched. Leading blanks are not skipped, so the caller trims the text.
    const char* b = text.data();
    const char* e = b + text.size();
    const auto r = std::from_chars(b, e, major);
    if (r.ec != std::errc())
        return false;
    minor = 0;
    if (r.ptr != e && *r.ptr == '.')
        std::from_chars(r.ptr + 1, e, minor);
    return true;
}

int32_t Int32Of(const TDbStatement& s, int i) {
    // Null and 0 become the same value, so code that needs the difference has to restore it, as
    // NumberingStatistics does for the territory of origin.
    return s.ColumnNull(i) ? 0 : static_cast<int32_t>(s.ColumnInt64(i));
}

} // namespace

// Nothing is opened here: the datasets only learn their table, index, SQL and handlers. The
// handlers capture this, so the module has to stay at its address.
TDmKnAdo::TDmKnAdo() : mmcis(std::make_unique<TMemRec>(10, 512, 512)) {
    struct TDef {
        TDbTable* t;
        const char* table;
        const char* index;
    };
    // Some tables are served by two members, such as TEL by TTEL and TTELH or PAR by TPAR and
    // TPARwA. Each has its own current row and may have its own index, so a lookup in one does not
    // move the other.
    const TDef tables[] = {
        {&TKATUZE, "KATUZE", "KOD"}, {&TTEL, "TEL", "CISLO_TEL"}, {&TTELH, "TEL", "ID"},
        {&TPAR, "PAR", "ID"},        {&TPARwA, "PAR", "ID"},      {&TOPSUB1, "OPSUB", ""},
        {&TOPSUBH, "OPSUB", "ID"},   {&TBUD, "BUD", "ID"},        {&TDRUPOZ, "DRUPOZ", "KOD"},
        {&TZPVYPO, "ZPVYPO", "KOD"}, {&TZPVYBU, "ZPVYBU", "KOD"}, {&TZPVYJE, "ZPVYJE", "KOD"},
        {&TTYPRAV, "TYPRAV", "KOD"}, {&TCHAROS, "CHAROS", "KOD"}, {&TCASOBC, "CASOBC", "KOD"},
        {&TZPURVY, "ZPURVY", "KOD"}, {&TZPOCHN, "ZPOCHN", "KOD"}, {&TMAPLIS, "MAPLIS", ""},
        {&THP, "HP", "ID"},          {&TOB, "OB", "ID"},          {&TDPM, "DPM", "ID"},
        {&TOP, "OP", "ID"},          {&TOBBP, "OBBP", "ID"},      {&THBPEJ, "HBPEJ", "ID"},
        {&TZVB, "ZVB", "ID"},        {&TOBPEJ, "OBPEJ", "ID"},    {&TPOM, "POM", ""},
        {&TSOBR, "SOBR", ""},        {&TSPOL, "SPOL", ""},        {&TSPOM, "SPOM", ""},
        {&TTYPPPD, "TYPPPD", ""},    {&TSBP, "SBP", ""},
    };
    for (const TDef& d : tables) {
        d.t->TableName = d.table;
        d.t->IndexFieldNames = d.index;
    }
    // Poc_dil is a constant 0 in every row. The last two sort columns order records of the same
    // parcel by data state, then by descending context flag.
    QParT.SQL = std::string("SELECT ") + QParTColumns +
                ", 0 AS Poc_dil FROM PAR WHERE KATUZE_KOD = :KATUZE_KOD ORDER BY " + ParcelOrder +
                ", STAV_DAT, PRIZNAK_KONTEXTU DESC";
    // Only rows that refer to another parcel through PAR_ID are taken.
    QParDil.SQL = std::string("SELECT ") + QParTColumns +
                  " FROM PAR WHERE KATUZE_KOD = :KATUZE_KOD AND PAR_ID IS NOT NULL ORDER BY " + ParcelOrder +
                  ", STAV_DAT";
    QTel_LV.SQL =
        "SELECT KATUZE_KOD, CISLO_TEL, ID FROM TEL WHERE STAV_DAT = 0 ORDER BY KATUZE_KOD, CISLO_TEL";
    QJpvParPro.SQL = RightsOfParcel("PAR_ID_PRO");
    QJpvParK.SQL = RightsOfParcel("PAR_ID_K");
    TOPSUB1.CalcFields = {"jmenoF"};
    TOPSUB1.OnCalcFields = [this](TDbDataSet& d) { TOPSUB1CalcFields(d); };
    // The owner table and the query QOpSubX report row changes to the same handler.
    TOPSUB1.OnDataChange = [this](TDbDataSet& d) { DsOpSubDataChange(d); };
    QOpSubX.OnDataChange = [this](TDbDataSet& d) { DsOpSubDataChange(d); };
    TKATUZE.OnDataChange = [this](TDbDataSet& d) { DsKUDataChange(d); };
    QParT.OnDataChange = [this](TDbDataSet& d) { DsPARDataChange(d); };
}

TDmKnAdo::~TDmKnAdo() {
    Disconnect();
}

std::vector<TDbDataSet*> TDmKnAdo::Components() {
    // OpenDb and Disconnect reach the datasets only through this list. A new dataset member has to
    // be added here, or it gets no connection and is not closed with the others.
    return {&TKATUZE,  &TTEL,     &TTELH,   &TPAR,    &TPARwA,  &TOPSUB1, &TOPSUBH, &TBUD,    &TDRUPOZ,
            &TZPVYPO,  &TZPVYBU,  &TZPVYJE, &TTYPRAV, &TCHAROS, &TCASOBC, &TZPURVY, &TZPOCHN, &TMAPLIS,
            &THP,      &TOB,      &TDPM,    &TOP,     &TOBBP,   &THBPEJ,  &TZVB,    &TOBPEJ,  &TPOM,
            &TSOBR,    &TSPOL,    &TSPOM,   &TTYPPPD, &TSBP,    &QParT,   &QParDil, &QTel_LV, &QJpvParPro,
            &QJpvParK, &QTELNAZ,  &QVLA,    &QOPSUB,  &QOpSubL, &QOpSubX, &QPAR,    &QBUD,    &QJED,
            &QJPV,     &QParL,    &QBudL,   &QJedL,   &QParB1,  &QJpvL,   &QParSel, &QBDP,    &QRZO,
            &Qop,      &QMapList, &PaQuery, &Qwork,   &QSeznam, &QMal,    &QMAL1,   &QXw};
}

void TDmKnAdo::Disconnect() {
    // Datasets are closed and detached first because they hold a plain pointer to the connection
    // that the last line destroys. TbHl is not among the components and is closed on its own.
    for (TDbDataSet* c : Components()) {
        c->Close();
        c->Connection = nullptr;
    }
    TbHl.Close();
    DbKN.reset();
}

void TDmKnAdo::CloseDb() {
    Disconnect();
    // Only the connection and this flag go; the table names, presence flags and numbering
    // statistics keep the values of the last file until the next OpenDb.
    FIsOpened = false;
}

void TDmKnAdo::OpenDb(const std::string& jm) {
    // Everything learnt from the previous file is dropped before the new one is tried, so a failed
    // opening leaves no mixture of both. KU_Max_OP is -1 while no territory is known.
    Disconnect();
    TableList.clear();
    KatuzeList.clear();
    MiMaParC.clear();
    Katuze12.clear();
    KU_Max_OP = -1;
    FIsOpened = false;
    OsobData = Listiny = ListinyJPV = ListinyGP = FPoprve = false;
    try {
        DbKN = std::make_unique<platform::TDbConnection>(jm, platform::TDbConnection::TOpen::ReadOnly);
        // The first read tells a file that is no database.
        TableList = DbKN->Tables();
        // Names sort by the user's text rules, as the lists of the cadastral windows show them.
        DbKN->CreateCollation(
            "CZ", [](std::string_view a, std::string_view b) { return UserCollator().CompareW(a, b); });
    } catch (const platform::Exception&) {
        DbKN.reset();
        // If opening or the first read failed, TableList is still empty and this sets all presence
        // flags to false. The exception ends here; the caller sees only that the module is not
        // opened.
        SetPresenceFlags();
        return;
    }
    FIsOpened = true;
    FFileName = jm;
    // The connection has to be handed out before the first Open below.
    for (TDbDataSet* c : Components())
        c->Connection = DbKN.get();
    SetPresenceFlags();
    OsobData = GetOsobData();

    // OPSUBR is preferred when the file has it, and then both owner tables open on it. With OPSUB
    // alone only TOPSUB1 is opened below, and with neither table both stay closed.
    const char* owners = JeRuianOpSub ? "OPSUBR" : "OPSUB";
    TOPSUB1.TableName = TOPSUBH.TableName = owners;
    if (JeRuianOpSub) {
        TOPSUB1.Open();
        TOPSUBH.Open();
    }
    if (TableExists("OPSUB")) {
        if (!TOPSUB1.Active())
            TOPSUB1.Open();
        PrepareQOpSubX(false);
    }
    if (JeTelT) {
        // The guard holds back the attached controls only until the end of its block, while the
        // table opens.
        const platform::TDisableControlsGuard quiet(TTELH);
        TTELH.Open();
    }
    // Without the territory table the module counts as opened, but TPARwA stays closed and no
    // territory list or statistics are read.
    if (!JeKatuzeT)
        return;
    Najizdej = false;
    try {
        const platform::TDisableControlsGuard quiet(TKATUZE);
        TKATUZE.Open();
    } catch (const platform::Exception&) {
    }
    if (JeParT) {
        const platform::TDisableControlsGuard quiet(TPARwA);
        TPARwA.Open();
    }
    // The exception above was swallowed, so it is the table's state that tells whether opening
    // worked. The listing flags all depend on it.
    FPoprve = TKATUZE.Active();
    Listiny = FPoprve && JeRL && jeListin && JeRizeni && JeTypLis;
    ListinyJPV = FPoprve && JeJPV && JeTYPRAV;
    ListinyGP = Listiny || ListinyJPV;
    // This runs before the return below on purpose: when the territory table did not open, the
    // flags are false and the rights queries end up empty instead of keeping older SQL.
    PrepareRightsOfParcel();
    if (!FPoprve)
        return;
    ReadKatuzeList();
    // Type 1 holds unless some group of parcels has a number series above 1.
    FTypParCis = 1;
    if (JeParT) {
        if (NumberingStatistics(*DbKN, MiMaParC, Katuze12))
            FTypParCis = 2;
        // KuMaxOp joins KATUZE, PAR and OP. The first two are certain at this point, so only the
        // last is tested.
        if (JeOpT)
            KU_Max_OP = KuMaxOp(*DbKN);
    }
}

void TDmKnAdo::SetPresenceFlags() {
    // Each entry pairs a flag, as a pointer to member, with the table it stands for. One table may
    // feed several flags, as TYPRAV does.
    struct TFlag {
        bool TDmKnAdo::*flag;
        const char* table;
    };
    static const TFlag flags[] = {
        {&TDmKnAdo::JeKatuzeT, "KATUZE"},
        {&TDmKnAdo::JeTelT, "TEL"},
        {&TDmKnAdo::JeParT, "PAR"},
        {&TDmKnAdo::JeBudT, "BUD"},
        {&TDmKnAdo::JeJedT, "JED"},
        {&TDmKnAdo::JeVlaT, "VLA"},
        {&TDmKnAdo::JeObecT, "OBCE"},
        {&TDmKnAdo::JeOkrT, "OKRESY"},
        {&TDmKnAdo::JeDRUPOZ, "DRUPOZ"},
        {&TDmKnAdo::JeZPVYPO, "ZPVYPO"},
        {&TDmKnAdo::JeZPVYBU, "ZPVYBU"},
        {&TDmKnAdo::JeMAPLIS, "MAPLIS"},
        {&TDmKnAdo::JeZPURVY, "ZPURVY"},
        {&TDmKnAdo::JeTCHAROS, "CHAROS"},
        {&TDmKnAdo::JeTZPOCHN, "ZPOCHN"},
        {&TDmKnAdo::JeTTYPRAV, "TYPRAV"},
        {&TDmKnAdo::JeTYPRAV, "TYPRAV"},
        {&TDmKnAdo::JeRZO, "RZO"},
        {&TDmKnAdo::JeSobrT, "SOBR"},
        {&TDmKnAdo::JeSpolT, "SPOL"},
        {&TDmKnAdo::JeDPMT, "DPM"},
        {&TDmKnAdo::JeSBPT, "SBP"},
        {&TDmKnAdo::JeSBMT, "SBM"},
        {&TDmKnAdo::JeOpT, "OP"},
        {&TDmKnAdo::JeOBT, "OB"},
        {&TDmKnAdo::JeHPT, "HP"},
        {&TDmKnAdo::JeBdpT, "BDP"},
        {&TDmKnAdo::JeRL, "RL"},
        {&TDmKnAdo::jeListin, "LISTIN"},
        {&TDmKnAdo::JeRizeni, "RIZENI"},
        {&TDmKnAdo::JeTypLis, "TYPLIS"},
        {&TDmKnAdo::JeJPV, "JPV"},
        {&TDmKnAdo::JeOBBPT, "OBBP"},
        {&TDmKnAdo::JeZvbT, "ZVB"},
        {&TDmKnAdo::JeHBPEJT, "HBPEJ"},
        {&TDmKnAdo::JeOBPEJT, "OBPEJ"},
        {&TDmKnAdo::JePOMT, "POM"},
        {&TDmKnAdo::JeRuianIskn, "RUIAN"},
        {&TDmKnAdo::JeRuianOpSub, "OPSUBR"},
        {&TDmKnAdo::JeRIZKU, "RIZKU"},
        {&TDmKnAdo::JePARG, "PARG"},
        {&TDmKnAdo::JeBUDG, "BUDG"},
        {&TDmKnAdo::JeBDPG, "BDPG"},
        {&TDmKnAdo::JeHPG, "HPG"},
        {&TDmKnAdo::JeOPG, "OPG"},
        {&TDmKnAdo::JeOBG, "OBG"},
        {&TDmKnAdo::JeZVBG, "ZVBG"},
        {&TDmKnAdo::JeDPMG, "DPMG"},
        {&TDmKnAdo::JeSBPG, "SBPG"},
        {&TDmKnAdo::JeOBPEJG, "OBPEJG"},
        {&TDmKnAdo::JeSBMG, "SBMG"},
        {&TDmKnAdo::JeHBPEJG, "HBPEJG"},
        {&TDmKnAdo::JeOBDEBOG, "OBDEBOG"},
    };
    for (const TFlag& f : flags)
        this->*f.flag = TableExists(f.table);
    // The building query needs all five tables, so one missing table switches it off.
    JeQBUD = JeBudT && JeParT && TableExists("CABU") && JeZPVYBU && TableExists("TYPBUD");
}

bool TDmKnAdo::TableExists(std::string_view Name) const {
    // Names compare without regard to letter case, so "par" in a file counts as PAR.
    for (const std::string& t : TableList)
        if (platform::SameTextUtf8(t, Name))
            return true;
    return false;
}

void TDmKnAdo::PrepareRightsOfParcel() {
    // Both queries are closed and emptied before a form is chosen, which also discards the SQL set
    // in the constructor. Documents are joined in only when Listiny and ListinyJPV both hold; when
    // neither does, the SQL stays empty.
    for (TDbQuery* q : {&QJpvParK, &QJpvParPro}) {
        q->Close();
        q->SQL.clear();
    }
    if (Listiny && ListinyJPV) {
        QJpvParPro.SQL = RightsWithDocuments("PAR_ID_PRO");
        QJpvParK.SQL = RightsWithDocuments("PAR_ID_K");
    } else if (ListinyGP) {
        QJpvParPro.SQL = RightsOfParcelGP("PAR_ID_PRO");
        QJpvParK.SQL = RightsOfParcelGP("PAR_ID_K");
    }
}

void TDmKnAdo::ReadKatuzeList() {
    TDbStatement s = DbKN->Prepare("SELECT KOD, NAZEV FROM KATUZE ORDER BY KOD");
    while (s.Step()) {
        std::string name = TrimA(s.ColumnText(1));
        // A territory with a blank name is left out, so KatuzeToName answers for it as for an
        // unknown code.
        if (!name.empty())
            KatuzeList.push_back({std::move(name), Int32Of(s, 0)});
    }
}

// Works in three passes: it reads one record per group of territory, evidence, series and
// territory of origin, then counts the built-up parcels of the groups, then sums up the series
// used in each territory. The result is true when any group has a series above 1.
bool NumberingStatistics(platform::TDbConnection& db, std::vector<TMinMaxParCRec>& MiMaParC,
                         std::vector<TKatuze12Rec>& Katuze12) {
    MiMaParC.clear();
    Katuze12.clear();
    bool above1 = false;
    // The order by territory matters to the last pass, which compares each group only with the
    // entry added last.
    TDbStatement groups = db.Prepare(
        "SELECT KATUZE_KOD, ZDPAZE_KOD, DRUH_CISLOVANI_PAR, KATUZE_KOD_PUV, MIN(KMENOVE_CISLO_PAR), "
        "MAX(KMENOVE_CISLO_PAR), MAX(PODDELENI_CISLA_PAR), MAX(DIL_PARCELY), COUNT(*) FROM PAR "
        "GROUP BY KATUZE_KOD, ZDPAZE_KOD, DRUH_CISLOVANI_PAR, KATUZE_KOD_PUV "
        "ORDER BY KATUZE_KOD, ZDPAZE_KOD, DRUH_CISLOVANI_PAR, KATUZE_KOD_PUV");
    while (groups.Step()) {
        TMinMaxParCRec r;
        r.ku = Int32Of(groups, 0);
        r.ze = Int32Of(groups, 1);
        r.sk = Int32Of(groups, 2);
        r.ku_p = Int32Of(groups, 3);
        r.cmin = Int32Of(groups, 4);
        r.cmax = Int32Of(groups, 5);
        r.pmax = Int32Of(groups, 6);
        r.dilmax = Int32Of(groups, 7);
        r.nParc = Int32Of(groups, 8);
        above1 = above1 || r.sk > 1;
        MiMaParC.push_back(r);
    }
    // Built-up parcels: of the ordinary evidence with the group's series and territory of origin, or of
    // another evidence in the building series.
    TDbStatement ordinary = db.Prepare(
        "SELECT COUNT(*) FROM PAR WHERE DRUPOZ_KOD = 13 AND KATUZE_KOD = ?1 AND DRUH_CISLOVANI_PAR = ?2 "
        "AND ZDPAZE_KOD IS NULL AND (KATUZE_KOD_PUV = ?3 OR (?3 IS NULL AND KATUZE_KOD_PUV IS NULL))");
    TDbStatement other = db.Prepare(
        "SELECT COUNT(*) FROM PAR WHERE KATUZE_KOD = ?1 AND DRUH_CISLOVANI_PAR = 1 AND ZDPAZE_KOD = ?2");
    for (TMinMaxParCRec& r : MiMaParC) {
        TDbStatement* s = nullptr;
        // A null evidence code was read as 0, so 0 stands for the ordinary evidence here.
        if (r.ze == 0) {
            s = &ordinary;
            s->BindInt64(1, r.ku);
            s->BindInt64(2, r.sk);
            // A missing territory of origin was read as 0 and is bound as null again. An equality
            // with null does not hold in SQL, so the IS NULL branch of the query counts these
            // parcels.
            if (r.ku_p == 0)
                s->BindNull(3);
            else
                s->BindInt64(3, r.ku_p);
        } else if (r.sk == 1) {
            s = &other;
            s->BindInt64(1, r.ku);
            s->BindInt64(2, r.ze);
        } else {
            // Groups of another evidence outside series 1 get no count.
            continue;
        }
        r.kult13 = s->Step() ? Int32Of(*s, 0) : 0;
        // The statement is used again for the next group and has to be reset before new values are
        // bound.
        s->Reset();
    }
    for (const TMinMaxParCRec& r : MiMaParC) {
        if (r.ze != 0)
            continue;
        // Groups of one territory are neighbours, so a new entry is needed only when the code
        // differs from the last one.
        if (Katuze12.empty() || Katuze12.back().Katuze != r.ku)
            Katuze12.push_back({r.ku, 0});
        // The series numbers are combined as bits: series 1 alone gives 1, series 2 alone gives 2
        // and both together give 3.
        Katuze12.back().TypCis |= r.sk;
    }
    return above1;
}

int32_t KuMaxOp(platform::TDbConnection& db) {
    // Finds the territory with the most 'PC' records tied to its parcels: the count sorts
    // downwards and only the first row is read. Without such a record the answer is -1.
    TDbStatement s = db.Prepare(
        "SELECT KATUZE.KOD, COUNT(*) AS N FROM KATUZE JOIN PAR ON PAR.KATUZE_KOD = KATUZE.KOD "
        "JOIN OP ON OP.PAR_ID = PAR.ID WHERE OP.OPAR_TYPE = 'PC' GROUP BY KATUZE.KOD ORDER BY N DESC");
    return s.Step() ? Int32Of(s, 0) : -1;
}

std::string TDmKnAdo::KatuzeToName(int32_t Kod) const {
    for (const TKnKatuzeItem& k : KatuzeList)
        if (k.Kod == Kod)
            return k.Name;
    // An unknown code still yields a text for display: 123 gives "123 nemá název".
    return platform::Format("%d nemá název", {Kod});
}

bool TDmKnAdo::JeDvojiCis(int32_t Ku_Kod, int32_t DefKU, bool DefValue) const {
    // Without statistics there is nothing to judge by, so the default counts, but only for the
    // territory it was given for.
    if (MiMaParC.empty())
        return Ku_Kod == DefKU && DefValue;
    int32_t land = 0;
    for (const TMinMaxParCRec& r : MiMaParC) {
        if (r.ku != Ku_Kod || r.ze != 0)
            continue;
        // A group of series 1 in the ordinary evidence settles it: buildings are numbered apart
        // from land.
        if (r.sk == 1)
            return true;
        if (r.sk == 2) {
            ++land;
            // Built-up parcels inside series 2 mean that buildings share the land numbering.
            // Groups are sorted by series within an evidence, so a series 1 group has normally
            // answered before this point.
            if (r.kult13 > 0)
                return false;
        }
    }
    // Only land without built-up parcels was found, which proves neither case, so the default
    // decides for DefKU and other territories answer false.
    return land > 0 && Ku_Kod == DefKU && DefValue;
}

bool TDmKnAdo::GetOsobData() {
    // Needs TableList to be filled already, so OpenDb calls it after reading the table names.
    if (!DbKN || !TableExists("HLAVICKA"))
        return false;
    TDbStatement head = DbKN->Prepare("SELECT VERZE FROM HLAVICKA");
    if (!head.Step())
        return false;
    const std::string verze = TrimA(head.ColumnText(0));
    if (verze.empty())
        return false;
    // Versions compare as numbers: "10.0" is newer than "5.3".
    int32_t major = 0, minor = 0;
    // "5.2" answers true at once, while "5.3" and "10.0" go on to the identifier test. So does a
    // version that does not start with a number.
    if (ParseVersion(verze, major, minor) && (major < 5 || (major == 5 && minor < 3)))
        return true;
    if (!TableExists("OPSUB"))
        return false;
    // Only the first row is looked at; its identifier stands for the whole file.
    TDbStatement owner = DbKN->Prepare("SELECT ID FROM OPSUB");
    if (!owner.Step())
        return false;
    // Substitute identifiers of the newer files are longer than 30 characters.
    const std::string id = owner.ColumnText(0);
    if (platform::Utf8Length(id) > 30)
        return false;
    int64_t value = 0;
    // An identifier of at most 30 characters still has to be a whole number other than 0.
    return kndb::ToInt64(id, value) && value != 0;
}

void TDmKnAdo::Ident_KU(const std::string& kod) {
    // The old result goes before the code is checked, so a blank code, a missing table or a bad
    // number does not leave the previous territory on show.
    QTELNAZ.Close();
    QTELNAZ.SQL.clear();
    QTELNAZ.ClearParams();
    const std::string code = TrimA(kod);
    if (code.empty() || !JeKatuzeT)
        return;
    int64_t value = 0;
    // Text that is no number raises an error, unlike a blank code, which returns quietly.
    if (!kndb::ToInt64(code, value))
        throw platform::EConvertError("'" + kod + "' is not a valid integer value");
    // Files without this column get the constant 1 under the same name, so readers of the result
    // need not know which kind of file it is.
    bool crada = false;
    for (const std::string& c : DbKN->Columns("KATUZE"))
        crada = crada || platform::SameTextUtf8(c, "CISELNA_RADA");
    const std::string rada = crada ? "KATUZE.CISELNA_RADA" : "1 AS CISELNA_RADA";
    // Municipality and district are joined only when both tables exist. The LEFT JOINs keep the
    // territory row even when its municipality or district is not found.
    if (JeObecT && JeOkrT)
        QTELNAZ.SQL =
            "SELECT KATUZE.KOD AS KU_KOD, KATUZE.OBCE_KOD, OBCE.OKRESY_KOD, KATUZE.NAZEV AS KU, " + rada +
            ", OBCE.NAZEV AS Obec, OKRESY.NAZEV AS Okres FROM KATUZE "
            "LEFT JOIN OBCE ON KATUZE.OBCE_KOD = OBCE.KOD LEFT JOIN OKRESY ON OBCE.OKRESY_KOD = OKRESY.KOD "
            "WHERE KATUZE.KOD = :KOD";
    else
        QTELNAZ.SQL = "SELECT KATUZE.KOD AS KU_KOD, KATUZE.OBCE_KOD, KATUZE.NAZEV AS KU, " + rada +
                      " FROM KATUZE WHERE KATUZE.KOD = :KOD";
    QTELNAZ.SetParam("KOD", value);
    QTELNAZ.Open();
}

std::string TDmKnAdo::IdentValue(std::string_view column) const {
    // Four question marks stand for an unknown territory; a known one with an empty column gives
    // an empty text instead.
    if (QTELNAZ.IsEmpty())
        return "????";
    return TrimA(QTELNAZ.Fld(column).AsString());
}

std::string TDmKnAdo::KUnaz() const {
    return IdentValue("KU");
}

std::string TDmKnAdo::Ku_Cis() const {
    return IdentValue("KU_KOD");
}

std::string TDmKnAdo::KuCisNazev() const {
    return QTELNAZ.IsEmpty() ? "????" : Ku_Cis() + " " + KUnaz();
}

std::string TDmKnAdo::ObecCis() const {
    return JeObecT ? IdentValue("OBCE_KOD") : "????";
}

std::string TDmKnAdo::ObecNaz() const {
    // This column exists only in the joined form of the query, which needs both tables, so the
    // test repeats the condition of Ident_KU.
    return JeObecT && JeOkrT ? IdentValue("Obec") : "????";
}

std::string TDmKnAdo::ObecCisNazev() const {
    return JeObecT && JeOkrT && !QTELNAZ.IsEmpty() ? ObecCis() + " " + ObecNaz() : "????";
}

std::string TDmKnAdo::OkrNaz() const {
    return JeObecT && JeOkrT ? IdentValue("Okres") : "????";
}

std::string TDmKnAdo::OkrCis() const {
    // OKRESY_KOD comes from OBCE and is also selected only by the joined form.
    return JeObecT && JeOkrT ? IdentValue("OKRESY_KOD") : "????";
}

std::string TDmKnAdo::OkrCisNazev() const {
    return JeObecT && JeOkrT && !QTELNAZ.IsEmpty() ? OkrCis() + " " + OkrNaz() : "????";
}

bool TDmKnAdo::OpenSel(TDbQuery& q) {
    // True only when there is a row to read. A failing query is closed and answers false like an
    // empty one, but an empty result stays open.
    try {
        q.Open();
        return !q.IsEmpty();
    } catch (const platform::Exception&) {
        q.Close();
        return false;
    }
}

} // namespace tarvo
