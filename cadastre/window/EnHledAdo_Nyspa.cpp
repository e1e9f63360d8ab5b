/*
 * Exports the valid parcels of a cadastral area into a dBASE table, recoding groups, protections
 * and land uses on the way. ZapisNyspa takes the areas from OblastiDb and calls ZapisNyspaKU for
 * each, which opens its own read-only connection. There the protections are read into a map first,
 * then the parcel query is walked row by row into a writer, and the file is saved at the end. Two
 * code tables translate protection and land use, and NyspaSoubor chooses the target path.
 */
#include "cadastre/window/EnHledAdo_Nyspa.h"

#include "cadastre/parcel/DbfStruk.h"
#include "foundation/DbfUtil.h"
#include "foundation/PrehledKU.h"
#include "platform/Db.h"
#include "platform/Dbf.h"
#include "platform/DbUserSql.h" // RegisterJetFunctions
#include "platform/Format.h"
#include "platform/Path.h"

#include <map>
#include <optional>
#include <vector>

namespace tarvo {

namespace {

using platform::Format;

// The layout is made with both flags whatever parId says; parId only decides whether the link
// columns are filled.
constexpr int32_t NyspaFlags = NyspaMslink | NyspaKodPar;

// PARSKUP is 3 for evidence code 3, otherwise the series plus 0, 3 or 5 for a null code, 4 or 6:
// code 4 with series 2 gives 5. The outer joins keep parcels that have no sheet or no building.
const char* const ParcelSql =
    "SELECT PAR.ID,\n"
    "iif(PAR.ZDPAZE_KOD=3,3,PAR.DRUH_CISLOVANI_PAR+switch(PAR.ZDPAZE_KOD is null,0,PAR.ZDPAZE_KOD=4,3,"
    "PAR.ZDPAZE_KOD=6,5))as PARSKUP,\n"
    "KMENOVE_CISLO_PAR as PARCIS,PODDELENI_CISLA_PAR as PARPOD,DIL_PARCELY as PARDIL,PAR.KATUZE_KOD_PUV,\n"
    "PAR.VYMERA_PARCELY as VYMERA, PAR.ZPURVY_KOD as KVALITA, PAR.DRUPOZ_KOD as DRUHPOZ,\n"
    "0 as NEMOCHR,PAR.ZPVYPA_KOD as NEMVYUZ,0 as BONITA, 0 as CPCE,\n"
    "0 as ELCIS, TEL.CISLO_TEL as LVCIS, 0 as VLVZTAH,\n"
    "PAR.MAPLIS_KOD as MAPA, 0 as UMIST, 0 as POM, 0 as PPOLVZ,\n"
    "BUD.TYPBUD_KOD,PAR.ZDPAZE_KOD as ZDP,PAR.DRUH_CISLOVANI_PAR as SK12\n"
    "FROM ( PAR LEFT OUTER JOIN TEL ON (PAR.TEL_ID=TEL.ID) )\n"
    "LEFT OUTER JOIN BUD ON (PAR.BUD_ID=BUD.ID)\n"
    "WHERE PAR.STAV_DAT<1 AND PAR.KATUZE_KOD=:ku\n"
    "ORDER BY PAR.ZDPAZE_KOD, PAR.DRUH_CISLOVANI_PAR, PAR.KMENOVE_CISLO_PAR, PAR.PODDELENI_CISLA_PAR, "
    "PAR.DIL_PARCELY;";

bool HasTable(platform::TDbConnection& db, const char* name) {
    // Only the stored name is raised to upper case, so the name passed in must already be in
    // capitals.
    platform::TDbStatement s = db.Prepare("SELECT 1 FROM sqlite_master WHERE type='table' AND upper(name)=:n");
    s.BindText(1, name);
    return s.Step();
}

// The first protection of each valid parcel of the area.
std::map<int64_t, int32_t> Ochrany(platform::TDbConnection& db, int32_t ku) {
    std::map<int64_t, int32_t> first;
    if (!HasTable(db, "RZO"))
        return first;
    platform::TDbStatement s = db.Prepare("SELECT Par.ID,RZO.ZPOCHR_KOD\nFROM RZO,PAR\nWHERE PAR.STAV_DAT<1 AND "
                                          "RZO.PAR_ID=PAR.ID AND PAR.KATUZE_KOD=:ku\nORDER BY PAR.ID;");
    s.BindInt64(1, ku);
    // emplace ignores further rows of a parcel already in the map. A null protection is kept as 0,
    // which NyspaOchrana turns into 0.
    while (s.Step())
        first.emplace(s.ColumnInt64(0), s.ColumnNull(1) ? 0 : int32_t(s.ColumnInt64(1)));
    return first;
}

std::vector<platform::TDbfField> NyspaFields() {
    return VytvorDbfNyspa("", NyspaFlags)->DbfFields();
}

} // namespace

int32_t NyspaOchrana(int32_t k) {
    switch (k) {
    case 12: case 13: case 14: case 16: case 17: case 19: return 200;
    case 15: return 300;
    case 18: return 100;
    case 22: return 10;
    case 24: return 400;
    case 25: return 401;
    case 26: return 20;
    case 27: return 40;
    default: return 0;
    }
}

int32_t NyspaVyuziti(int32_t k) {
    // The cadastral code is the index itself, so entry 0 is only a filler and 27 is the last one;
    // code 4 gives 21.
    static const int32_t codes[28] = {0,   12,  13,  13, 21, 26, 111, 120, 121, 122, 123, 124, 4,  5,
                                      30,  31,  32,  33, 36, 41, 50,  60,  61,  70,  71,  73,  90, 92};
    return k >= 1 && k <= 27 ? codes[k] : 0;
}

std::string NyspaSoubor(const std::string& folder, int32_t ku) {
    const std::string f = platform::IncludeTrailingPathDelimiter(folder);
    TPrehledKUPort& overview = PrehledKU();
    // SetKATUZE sets the shared overview to the area, so it must succeed before BlKOD and PorCis
    // are read.
    if (!overview.SetKATUZE(ku))
        return Format("%sNYSPA_%d.dbf", {f, ku});
    const std::string sub = Format("%sNyspa_%d", {f, overview.BlKOD()});
    platform::ForceDirectories(sub);
    // The serial is padded to three digits: 7 gives NYSPA007.dbf.
    return Format("%sNYSPA%-3.3d.dbf", {platform::IncludeTrailingPathDelimiter(sub), overview.PorCis()});
}

bool ZapisNyspaKU(const std::string& dbFile, int32_t ku, const std::string& folder, bool parId) {
    platform::TDbConnection db(dbFile, platform::TDbConnection::TOpen::ReadOnly);
    // The parcel query uses iif and switch, so these functions must be registered before it is
    // prepared.
    platform::RegisterJetFunctions(db);
    const std::map<int64_t, int32_t> ochrany = Ochrany(db, ku);
    platform::TDbStatement q = db.Prepare(ParcelSql);
    q.BindInt64(1, ku);
    // The first row is fetched before the path is asked for, because NyspaSoubor may create a
    // folder and an area without parcels must leave none.
    if (!q.Step())
        return false;
    const std::string file = NyspaSoubor(folder, ku);
    platform::TDbfWriter w(NyspaFields(), LangDriverWin1250);
    std::map<std::string, int32_t> col;
    for (int i = 0; i < q.ColumnCount(); ++i)
        col[q.ColumnName(i)] = i;
    const auto value = [&](const char* name) -> std::optional<int64_t> {
        const int i = col.at(name);
        if (q.ColumnNull(i))
            return std::nullopt;
        return q.ColumnInt64(i);
    };
    // A null value or a field missing from the layout is skipped, so the field stays as Append
    // left it.
    const auto put = [&](const char* field, std::optional<int64_t> v) {
        if (const int32_t f = w.FieldIndex(field); f >= 0 && v)
            w.SetInteger(f, *v);
    };
    // The first row is already loaded by the check above, so the test for the next one comes at
    // the end.
    do {
        w.Append();
        const int64_t id = q.ColumnInt64(col.at("ID"));
        std::optional<int64_t> skup = value("PARSKUP");
        const bool puv = value("KATUZE_KOD_PUV").value_or(0) != 0;
        // Parcels with a territory of origin get groups of their own: 4 and 6 become 8, 5 and 7
        // become 9. Other groups stay.
        if (skup && puv && (*skup == 4 || *skup == 6))
            skup = 8;
        else if (skup && puv && (*skup == 5 || *skup == 7))
            skup = 9;
        // Number parts that are null count as 0, since they also go into the link key below.
        const int64_t cis = value("PARCIS").value_or(0), pod = value("PARPOD").value_or(0);
        put("PARSKUP", skup);
        put("PARCIS", cis);
        put("PARPOD", pod);
        put("PARDIL", value("PARDIL"));
        put("VYMERA", value("VYMERA"));
        put("KVALITA", value("KVALITA"));
        const int64_t druh = value("DRUHPOZ").value_or(0);
        put("DRUHPOZ", value("DRUHPOZ"));
        const auto ochrana = ochrany.find(id);
        put("NEMOCHR", ochrana == ochrany.end() ? 0 : NyspaOchrana(ochrana->second));
        int32_t vyuziti = NyspaVyuziti(int32_t(value("NEMVYUZ").value_or(0)));
        // The building type is used only when the land use gave no code and the land kind is 13:
        // type 6 gives 6, any other type 400. Without a building the 0 stays.
        if (const std::optional<int64_t> bud = value("TYPBUD_KOD"); vyuziti == 0 && druh == 13 && bud)
            vyuziti = *bud == 6 ? 6 : 400;
        put("NEMVYUZ", vyuziti);
        for (const char* zero : {"BONITA", "CPCE", "ELCIS", "VLVZTAH", "UMIST", "POM", "PPOLVZ"})
            put(zero, 0);
        put("LVCIS", value("LVCIS"));
        if (const int32_t f = w.FieldIndex("MAPA"); f >= 0 && !q.ColumnNull(col.at("MAPA")))
            w.SetString(f, q.ColumnText(col.at("MAPA")));
        put("KATUZE", ku);
        put("ZDP", value("ZDP"));
        put("SK12", value("SK12"));
        put("KATUZE_PUV", value("KATUZE_KOD_PUV"));
        if (parId) {
            const int64_t g = skup.value_or(0);
            // Group 2, stem 145 and subdivision 3 give 200145003, the same key that OwnerLineKey
            // builds, and "2_145/3" as KOD_PAR. Stems from 100000 or subdivisions from 1000 would
            // run into the next part of the key.
            put("MSLINK", g * 100000000 + cis * 1000 + pod);
            if (const int32_t f = w.FieldIndex("KOD_PAR"); f >= 0)
                w.SetString(f, pod != 0 ? Format("%d_%d/%d", {g, cis, pod}) : Format("%d_%d", {g, cis}));
            if (const int32_t f = w.FieldIndex("PAR_ID"); f >= 0)
                w.SetString(f, std::to_string(id));
        }
    } while (q.Step());
    // Saving comes after the last row, so an error while reading leaves no partly filled table.
    w.SaveToFile(file);
    return true;
}

std::vector<int32_t> OblastiDb(const std::string& dbFile) {
    std::vector<int32_t> areas;
    platform::TDbConnection db(dbFile, platform::TDbConnection::TOpen::ReadOnly);
    platform::TDbStatement s = db.Prepare("SELECT KOD FROM KATUZE ORDER BY KOD");
    while (s.Step())
        areas.push_back(int32_t(s.ColumnInt64(0)));
    return areas;
}

int32_t ZapisNyspa(const std::string& dbFile, const std::string& folder, bool parId) {
    int32_t written = 0;
    // The list of areas is complete and its connection closed before the first table is written.
    // Areas without valid parcels are not counted.
    for (const int32_t ku : OblastiDb(dbFile))
        written += ZapisNyspaKU(dbFile, ku, folder, parId) ? 1 : 0;
    return written;
}

} // namespace tarvo
