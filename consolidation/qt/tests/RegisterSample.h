// The outside VFK sample (Export_vse) as the real-estate register's checks use it: its work database with
// the pseudonymised owners given short numeric identifiers and made-up names (the data module reads no
// identifier of more than 30 characters), the drawing of all its areas linked to it, its parcels of an LV as
// GDAL lists them, and a register's workbook as openpyxl reads it.
#pragma once

#include "cadastre/db/tests/KnTestDb.h" // ExportVseDb, UnzipExportVse
#include "consolidation/qt/PozuXlsF.h"
#include "platform/Db.h"
#include "platform/Format.h"
#include "platform/testsupport/TestFiles.h" // RunTool
#include "shell/e2e/VfkDrawingMaker.h"

#include <QApplication>

#include <algorithm>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace tarvo::test {

// The documents window of the kind that shows (the last one opened); none when no such window shows.
inline TFPozUprXls* DocumentsWindow(int32_t kind) {
    TFPozUprXls* w = nullptr;
    for (QWidget* x : QApplication::topLevelWidgets())
        if (auto* d = dynamic_cast<TFPozUprXls*>(x); d && d->isVisible() && d->Xls().FXlsTyp == kind)
            w = d;
    return w;
}

// The sample's database copied into the folder with short owner identifiers; its path, empty without the
// outside data.
inline std::string RegisterSampleDb(const std::string& folder) {
    if (ExportVseDb().empty())
        return {};
    const std::string db = folder + "/Export_vse.sqlite";
    std::filesystem::copy_file(ExportVseDb(), db);
    platform::TDbConnection(db, platform::TDbConnection::TOpen::ReadWrite)
        .Exec("CREATE TEMP TABLE M AS SELECT ID AS OLD, ROW_NUMBER() OVER (ORDER BY ID) AS NEW FROM "
              "(SELECT DISTINCT ID FROM OPSUB);"
              "UPDATE VLA SET OPSUB_ID = (SELECT NEW FROM M WHERE OLD = VLA.OPSUB_ID);"
              "UPDATE JPV SET OPSUB_ID_K = (SELECT NEW FROM M WHERE OLD = JPV.OPSUB_ID_K) WHERE OPSUB_ID_K "
              "IS NOT NULL;"
              "UPDATE JPV SET OPSUB_ID_PRO = (SELECT NEW FROM M WHERE OLD = JPV.OPSUB_ID_PRO) "
              "WHERE OPSUB_ID_PRO IS NOT NULL;"
              "UPDATE OPSUB SET ID_JE_1_PARTNER_BSM = (SELECT NEW FROM M WHERE OLD = ID_JE_1_PARTNER_BSM),"
              " ID_JE_2_PARTNER_BSM = (SELECT NEW FROM M WHERE OLD = ID_JE_2_PARTNER_BSM);"
              "UPDATE OPSUB SET ID = (SELECT NEW FROM M WHERE OLD = OPSUB.ID);"
              "UPDATE OPSUB SET NAZEV = 'Vlastník ' || ID, JMENO = 'Jan', PRIJMENI = 'Vlastník ' || ID;");
    return db;
}

// The drawing of the database's areas made with the catalogue beside it and linked to it; empty when it could
// not be made.
inline std::string RegisterSampleDrawing(const std::string& db, const std::string& catalogue) {
    TDrawingMaker maker;
    const std::string drawing = maker.Make(db, catalogue, TDrawingMaker::SampleKu);
    return !drawing.empty() && maker.LinkCopy(drawing, drawing, db) ? drawing : std::string();
}

// A parcel as GDAL lists it.
struct TGdalParcel {
    int32_t Sk = 0, Pc = 0, Pod = 0, Dil = 0, Vymera = 0;
    // The number as the register prints it (no "st.").
    std::string Text() const {
        return std::to_string(Pc) + (Pod ? "/" + std::to_string(Pod) : "") +
               (Dil ? (Pod ? "/" : "/0/") + std::to_string(Dil) : "");
    }
    // The line of a parcel list file of the sample's territory.
    std::string Csv() const {
        const auto n = [](int32_t v) { return v ? std::to_string(v) : std::string(); };
        return platform::Format("693936;%d;%d;%s;%s;;\r\n", {Sk, Pc, n(Pod), n(Dil)});
    }
};

// The parcels' numbers as the register prints them, sorted.
inline std::vector<std::string> SortedTexts(const std::vector<TGdalParcel>& parcels) {
    std::vector<std::string> texts;
    for (const TGdalParcel& p : parcels)
        texts.push_back(p.Text());
    std::sort(texts.begin(), texts.end());
    return texts;
}

// The current parcels of the LV in the sample file by ogrinfo, PAR joined with TEL.
inline std::vector<TGdalParcel> GdalParcelsOfLv(const std::string& vfk, int32_t lv) {
    const std::string out =
        RunTool("ogrinfo -ro -q '" + vfk +
                "' -dialect SQLite -sql \"SELECT p.DRUH_CISLOVANI_PAR AS SK, p.KMENOVE_CISLO_PAR AS PC, "
                "p.PODDELENI_CISLA_PAR AS POD, p.DIL_PARCELY AS DIL, p.VYMERA_PARCELY AS VYM FROM PAR p JOIN "
                "TEL t ON "
                "p.TEL_ID = t.ID WHERE t.CISLO_TEL = " +
                std::to_string(lv) + "\" 2>/dev/null");
    std::vector<TGdalParcel> parcels;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("OGRFeature", 0) == 0) {
            parcels.emplace_back();
            continue;
        }
        const size_t eq = line.find(" = ");
        if (parcels.empty() || eq == std::string::npos || line.size() < 3)
            continue;
        const std::string name = line.substr(2, line.find(' ', 2) - 2), value = line.substr(eq + 3);
        const int32_t v = value == "(null)" ? 0 : std::stoi(value);
        TGdalParcel& p = parcels.back();
        (name == "SK"    ? p.Sk
         : name == "PC"  ? p.Pc
         : name == "POD" ? p.Pod
         : name == "DIL" ? p.Dil
                         : p.Vymera) = v;
    }
    return parcels;
}

// A row of a register's sheet as openpyxl reads it: columns B to G.
struct TRow {
    std::string Sheet;
    int Row = 0;
    std::vector<std::string> C; // from column B on
    std::string operator[](char col) const {
        const size_t i = size_t(col - 'B');
        return i < C.size() ? C[i] : std::string();
    }
};

struct TWorkbook {
    std::vector<std::string> Sheets;
    std::vector<TRow> Rows;
    std::map<std::string, std::string> PrintAreas; // by sheet
    // The rows of the sheet.
    std::vector<TRow> Of(const std::string& sheet) const {
        std::vector<TRow> r;
        for (const TRow& row : Rows)
            if (row.Sheet == sheet)
                r.push_back(row);
        return r;
    }
};

// The workbook as the reader script (pu_rows.py) lists it.
inline TWorkbook ReadBack(const std::string& script, const std::string& file) {
    TWorkbook b;
    std::istringstream in(RunTool("/usr/bin/python3 '" + script + "' '" + file + "'"));
    for (std::string line; std::getline(in, line);) {
        std::vector<std::string> f;
        for (size_t from = 0;;) {
            const size_t bar = line.find('|', from);
            f.push_back(line.substr(from, bar == std::string::npos ? std::string::npos : bar - from));
            if (bar == std::string::npos)
                break;
            from = bar + 1;
        }
        if (f[0] == "sheets")
            b.Sheets.assign(f.begin() + 1, f.end());
        else if (f[0] == "area" && f.size() == 3)
            b.PrintAreas[f[1]] = f[2];
        else if (f.size() >= 3)
            b.Rows.push_back({f[0], std::stoi(f[1]), {f.begin() + 2, f.end()}});
    }
    return b;
}

// The parcel numbers of the parcel rows (those with an area) between the heading "Parcela" and the next
// heading; their areas summed into area.
inline std::vector<std::string> ParcelTexts(const std::vector<TRow>& rows, int32_t* area = nullptr) {
    std::vector<std::string> texts;
    bool in = false;
    for (const TRow& r : rows) {
        if (r['B'] == "Parcela" || r['B'] == "Budova" || r['B'] == "Vlastnické právo") {
            in = r['B'] == "Parcela";
            continue;
        }
        if (in && !r['C'].empty()) {
            texts.push_back(r['B']);
            if (area)
                *area += std::stoi(r['C']);
        }
    }
    return texts;
}

} // namespace tarvo::test
