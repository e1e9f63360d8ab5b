// Work databases for the data module's tests: the outside sample Export_vse imported once by the VFK
// import, and small databases built in code with the import's column types.
#pragma once

#include "cadastre/vfk/CtiVKF.h"
#include "cadastre/vfk/VfkPorts.h"
#include "cadastre/vfk/tests/VfkTestData.h"
#include "foundation/tests/TestFolders.h"
#include "platform/Db.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace tarvo::test {

// Imports the pseudonymised sample as it stands.
struct TKeepPseudonyms : IVfkUi {
    void MessageBox(const std::string&, const std::string&) override {}
    bool Confirm(const std::string&, const std::string&) override { return false; }
    int32_t ZobrazVolbu(const std::string&, const std::vector<std::string>&, const std::vector<std::string>&,
                        int32_t, bool) override {
        return 1; // "VFK nepřevádět"
    }
    int32_t OdpseudonymizujVFK(const std::string&) override { return 1; }
};

// The work database of Export_vse, imported on first use; "" without the outside data.
inline const std::string& ExportVseDb() {
    static const std::unique_ptr<TTestDir> dir = std::make_unique<TTestDir>();
    static const std::string db = [] {
        const std::string vfk = UnzipExportVse(dir->Path);
        if (vfk.empty())
            return std::string();
        TKeepPseudonyms ui;
        IVfkUi* before = VfkPorts().Ui;
        VfkPorts().Ui = &ui;
        std::vector<std::string> err, stav;
        const bool ok = CtiVfk(vfk, "", nullptr, 0, VfkNovaDb, &err, &stav);
        VfkPorts().Ui = before;
        return ok ? dir->Path + "/Export_vse.sqlite" : std::string();
    }();
    return db;
}

// A database built from SQL in a folder of its own.
struct TBuiltDb {
    TTestDir Dir;
    std::string File = Dir.Path + "/work.sqlite";
    explicit TBuiltDb(const std::string& sql) {
        platform::TDbConnection db(File, platform::TDbConnection::TOpen::Create);
        db.Exec(sql);
    }
};

// Tables with the import's column types.
inline const char* const KnPar =
    "CREATE TABLE PAR (ID BIGINT, STAV_DAT SMALLINT, PRIZNAK_KONTEXTU SMALLINT, PKN_ID BIGINT, PAR_TYPE "
    "CHAR(10), "
    "KATUZE_KOD INTEGER, KATUZE_KOD_PUV INTEGER, DRUH_CISLOVANI_PAR SMALLINT, KMENOVE_CISLO_PAR INTEGER, "
    "ZDPAZE_KOD SMALLINT, PODDELENI_CISLA_PAR SMALLINT, DIL_PARCELY SMALLINT, MAPLIS_KOD BIGINT, "
    "ZPURVY_KOD SMALLINT, DRUPOZ_KOD SMALLINT, ZPVYPA_KOD SMALLINT, TYP_PARCELY SMALLINT, "
    "VYMERA_PARCELY INTEGER, TEL_ID BIGINT, PAR_ID BIGINT, BUD_ID BIGINT, IDENT_BUD CHAR(1));";
inline const char* const KnKatuze =
    "CREATE TABLE KATUZE (KOD INTEGER, OBCE_KOD INTEGER, NAZEV CHAR(48), PLATNOST_OD DATETIME, "
    "PLATNOST_DO DATETIME, CISELNA_RADA INTEGER);";
inline const char* const KnOpsub =
    "CREATE TABLE OPSUB (ID LONGTEXT, STAV_DAT SMALLINT, DATUM_VZNIKU DATETIME, DATUM_ZANIKU DATETIME, "
    "PRIZNAK_KONTEXTU SMALLINT, RIZENI_ID_VZNIKU BIGINT, RIZENI_ID_ZANIKU BIGINT, ID_JE_1_PARTNER_BSM "
    "LONGTEXT, "
    "ID_JE_2_PARTNER_BSM LONGTEXT, ID_ZDROJ LONGTEXT, OPSUB_TYPE CHAR(10), CHAROS_KOD SMALLINT, ICO INTEGER, "
    "DOPLNEK_ICO SMALLINT, NAZEV LONGTEXT, NAZEV_U LONGTEXT, RODNE_CISLO CHAR(10), TITUL_PRED_JMENEM "
    "CHAR(35), "
    "JMENO CHAR(100), JMENO_U CHAR(100), PRIJMENI CHAR(100), PRIJMENI_U CHAR(100), TITUL_ZA_JMENEM CHAR(10), "
    "CISLO_DOMOVNI SMALLINT, CISLO_ORIENTACNI CHAR(4), NAZEV_ULICE CHAR(48), CAST_OBCE CHAR(48), OBEC "
    "CHAR(48), "
    "OKRES CHAR(32), STAT LONGTEXT, PSC INTEGER, MESTSKA_CAST CHAR(48), CP_CE SMALLINT);";
inline const char* const KnHlavicka = "CREATE TABLE HLAVICKA (VERZE CHAR(7));";

// GDAL's answer to the SQL (its SQLite dialect) over the sample's VFK file unzipped into the folder, read
// through a CSV file made anew there: the rows after the header as their fields. A failed run fails the test.
inline std::vector<std::vector<std::string>> GdalVfkRows(const std::string& folder, const std::string& sql) {
    const std::string vfk = UnzipExportVse(folder), csv = folder + "/gdal.csv";
    std::filesystem::remove(csv);
    const int rc = std::system(
        ("ogr2ogr -f CSV '" + csv + "' '" + vfk + "' -dialect SQLite -sql \"" + sql + "\" 2>/dev/null").c_str());
    EXPECT_EQ(rc, 0) << "ogr2ogr: " << sql;
    std::vector<std::vector<std::string>> rows;
    std::istringstream in(rc == 0 ? TTestDir::Read(csv) : std::string());
    std::string line;
    std::getline(in, line); // the header
    while (std::getline(in, line))
        rows.push_back(CsvFields(line));
    return rows;
}

} // namespace tarvo::test
