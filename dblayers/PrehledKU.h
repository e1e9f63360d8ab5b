// The overview of cadastral areas over the read-only table katuze.sqlite (or a katuze.mdb copied into
// memory): the current area, the lookups by code, name and point, and the cache of outlines that held
// a searched point. The window shows it; the rest of the program reaches it through PrehledKU().
#pragma once

#include "foundation/PrehledKU.h"
#include "foundation/SIGLIB.h" // TDPoint, TDRect, TLRect

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarvo::platform {
class TDbStatement;
}

namespace tarvo {

constexpr int32_t KuNahradni = 600008; // the substitute area, never looked up
constexpr uint16_t KuNahradniPorCis = 777;

// One row of the area table, as far as the program reads it.
struct TKatuzeRow {
    int32_t KOD = 0;
    std::string NAZEV;
    uint16_t PORCIS = 0;
    int16_t PORDSP = 0;
    int32_t CIS_RADA = 0;
    double SXKU = 0, SYKU = 0;
    int32_t X1 = 0, Y1 = 0, X2 = 0, Y2 = 0; // 0.01 m
    int32_t KRAJ_KOD = 0, OKRES_KOD = 0, OBEC_KOD = 0, CISLO_KP = 0;
    std::string NAZEV_KP, DKM, KM_D, PUVOD_MAPY, S_JTSK, STAV_DIG;
};

// The region, district, municipality and office of a row from the lookup tables (code -1: no row).
struct TKatuzeLookup {
    int32_t KrajKod = -1, OkresKod = -1, ObecKod = -1, KpuKod = -1;
    std::string Kraj, Okres, Obec, Kpu;
};

// An outline blob of KUGEOM: the vertex count at byte 24, int32 X, Y pairs in 0.01 m from byte 32.
// A blob shorter than its count needs holds no outline (false).
bool CtiKuGeom(std::string_view blob, std::vector<TDPoint>& obvod);
std::string KuGeomBlob(const std::vector<TLPoint>& obvod);

// One cached outline.
class TMPrehledKuObj {
public:
    TMPrehledKuObj(int32_t Kod, std::vector<TDPoint> Obvod, const TLRect& Box);
    // KOD when P lies in the box and inside the outline, else -1.
    int32_t InObvod(const TDPoint& P);

    int32_t KOD = 0;
    int32_t KU = 0;
    TDRect Rect; // metres
    int32_t nVert = 0;
    std::vector<TDPoint> PObvod;
    int32_t Typ = 0; // the boundary flag of the last test, not used
};

class TPrehledKU : public TPrehledKUPort {
public:
    TPrehledKU();
    ~TPrehledKU() override;

    // katuze.sqlite, else katuze.mdb, in the current folder and then in the program's; "" when none.
    static std::string NajdiDb(const std::string& programDir);
    // Opens the default table once (Init when it is not open); false when no table was found.
    bool OtevriPrehledKU(const std::string& dbName = "", const std::string& tableName = "");
    // (Re)opens on that database and table; raises the database layer's error for a bad file.
    void Init(const std::string& dbName, const std::string& tableName);
    void Zavri();

    bool SetKATUZE(int32_t Value) override;
    void NactiAktualniKU();
    int32_t HledejKU(const std::string& Nazev, int32_t ObecKod) override;
    int32_t BlizkeKATUZE(const TDPoint& P, int32_t aPorCis) override;
    int32_t BlizkeKATUZEN(const TDPoint& P, int32_t aPorCis) override;
    int32_t VyberKATUZE() override { return OnVyber && Connected() ? OnVyber() : -1; }
    void VyberKATUZE_(int32_t Kod) override;

    // The table's cursor (the grid's row): moved by code or by the first name with that prefix.
    bool Presun(int32_t Kod);
    bool PresunNaNazev(std::string_view prefix);
    const TKatuzeRow& Kurzor() const { return FKurzor; }
    TKatuzeLookup Lookup(const TKatuzeRow& row);
    // Rows of the table in the grid's order (by name).
    std::vector<TKatuzeRow> Radky();

    bool Connected() const override { return FDb != nullptr; }
    platform::TDbConnection* Db() override { return FDb.get(); }
    bool JeKpu() const { return FJeKpu; }
    bool JePORDSP() const { return FJePORDSP; }
    bool JeKuGeom() const { return FJeKuGeom; }
    const std::string& DbName() const { return FDbName; }
    size_t PocetObvodu() const { return PrehledKuList.size(); }

    int32_t BlKOD() const override { return FBlKOD; }
    int32_t PorCis() const override { return FPorCis; }
    int16_t PorDsp() const { return FPorDsp; }
    bool DvojiCis() const override { return FDvojiCis; }
    std::string BlNazev() const override { return FBlNazev; }
    std::string BlOkres() const override { return FBlOkres; }
    std::string BlObec() const override { return FBlObec; }
    std::string BlKpu1() const override { return FBlKpu1; }
    std::string BlKpu2() const override { return FBlKpu2; }
    int32_t BlObec_Kod() const override { return FBlObec_Kod; }
    int32_t BlOkres_Kod() const override { return FBlOkres_Kod; }
    TDPoint BlDefB() const { return FBlDefB; }
    TDPoint BlXY() const override { return FBlXY; }
    double BlDist() const override { return FBlDist; }
    bool BylActKatuze() const { return FBylActKatuze; }
    bool NajdiKATUZE(int32_t Kod, TPrehledKURadek& Radek) const override;
    bool AktRadek(TPrehledKURadek& Radek) const override;

    // The window's parts: the modal and the modeless choice, and the grid following the cursor.
    std::function<int32_t()> OnVyber;
    std::function<void()> OnVyber_;
    std::function<void()> OnKurzor;

private:
    std::string Tabulka() const; // the quoted table name
    static std::vector<TKatuzeRow> Dotaz(platform::TDbStatement& s);
    void NastavNahradni();
    std::optional<std::vector<TDPoint>> Obvod(platform::TDbStatement& geom, int32_t kod);

    std::unique_ptr<platform::TDbConnection> FDb;
    std::string FDbName, FTableName;
    std::vector<std::string> FLookups; // the database's tables
    bool FJeKpu = false, FJePORDSP = false, FJeKuGeom = false;
    TKatuzeRow FKurzor;

    int32_t FBlKOD = 0;
    std::string FBlNazev, FBlOkres, FBlObec, FBlKpu1, FBlKpu2;
    int32_t FBlObec_Kod = -1, FBlOkres_Kod = -1;
    uint16_t FPorCis = 0;
    int16_t FPorDsp = 0;
    bool FDvojiCis = false;
    TDPoint FBlDefB, FBlXY;
    double FBlDist = 0;
    bool FBylActKatuze = false;
    std::map<std::string, std::unique_ptr<TMPrehledKuObj>> PrehledKuList; // key: the code in decimal
};

} // namespace tarvo
