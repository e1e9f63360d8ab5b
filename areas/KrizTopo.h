// The topology overlay engine "Línie v parcelách": two line topologies (as a rule the parcel boundaries of
// the work drawing and the lines of a second drawing) cut against each other in an auxiliary drawing, whose
// closed pieces become rows of a dBASE table beside it, linked to the pieces. A work object of one run:
// made, given the work drawing through SetGds, one overlay run, freed. The auxiliary drawing, its table and
// its descriptor stay on disk as a layer.
#pragma once

#include "foundation/DSysUtil_Parcels.h" // TParCisVFKA
#include "foundation/DSysUtil_ScopeEnd.h"
#include "foundation/DSysUtil_Types.h"   // TShortString
#include "foundation/SIGLIB.h"            // TDPoint
#include "store/DWorkObj_Plochy.h"        // TTypPlochy
#include "store/DWorkObj_Repos.h"         // TDefTopoRec

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <exception>
#include <memory>
#include <utility>
#include <optional>
#include <string>
#include <vector>

namespace tarvo {

class TArealObj;
class TEBits;
class TElemObj;
class TGdsPoly;
class TProjZaborPort;
class TUpravaKusu;
struct TErrCentrDsc;
struct TPlochaRec2;
struct TSloupceParcely;

// A parcel of a geometric plan as the soil-quality overlay reads it, one for each area listed: its
// registered area (m²) and its land kind.
struct TBonGpParcela {
    int32_t Vymera = 0;
    uint8_t DruPoz = 0;
};

#pragma pack(push, 1)
// A soil-quality sum of a parcel, the record the geometric plan reads after the overlay by its fields.
struct TGpBonRec {
    TParCisVFKA Ci;
    TString5 Kod;
    int32_t Vymera = 0; // the summed BPEJVYM, m²
    int32_t DruPoz = 0;
    TShortString<23> IdPar;
};
#pragma pack(pop)
static_assert(sizeof(TGpBonRec) == 59 && offsetof(TGpBonRec, Kod) == 21 && offsetof(TGpBonRec, Vymera) == 27 &&
              offsetof(TGpBonRec, DruPoz) == 31 && offsetof(TGpBonRec, IdPar) == 35);

// A row of the soil-quality piece table in memory, for the balancing.
struct TKrizBondilR {
    int32_t RecNo = 0;
    int32_t Katuze = 0, ZDP = 0, sk12 = 0, parcis = 0, parpod = 0, pardil = 0, katuze_puv = 0, druhpoz = 0;
    int32_t PLID_Kn = 0; // POMIND0
    int32_t PLID_Pk = 0; // POMIND
    int32_t BpejVym = 0;
    int32_t Oprava = 0; // the balancing's correction
    std::string BpejKod;
};

class TFKrizTopo {
public:
    static constexpr const char* Caption = "Línie v parcelách";
    // The take areas' features: a land take's topology 1, and the take areas overlaid with the parcels.
    static constexpr const char* PlochyZaboruFea =
        "Zábor A;Zábor jin.správ. A;Zábor bez výkupu A;Zábor dočasný A;Záb.doča.do 1rok A;Záb.doča.nad rok A";

    TFKrizTopo();
    ~TFKrizTopo();
    TFKrizTopo(const TFKrizTopo&) = delete;
    TFKrizTopo& operator=(const TFKrizTopo&) = delete;

    // Gds: attaches the work drawing (not owned) and resets both working topologies; every operation needs
    // it. A drawing without a cadastral database gets the drawing's notice of a missing one.
    void SetGds(TGdsPoly* gds);
    TGdsPoly* Gds() const { return FQyd; }

    // The auxiliary drawing's name: the work drawing's name with its extension replaced by the suffix, or a
    // folder (ending with a separator) and a stem; then the work drawing's extension, which the auxiliary
    // drawing is opened with.
    void PojmenovatPomocny(const std::string& pripona);
    void PojmenovatPomocny(const std::string& slozka, const std::string& kmen);

    // The territory that a comparison's descriptor names: its code and its serial number.
    struct TUzemi {
        int32_t Kod = 0;
        int32_t PorCis = 0;
    };
    // The descriptor ".DGX" beside the auxiliary drawing: its piece table as the one table of the entity.
    void ZapsatDgx(int32_t entita, const std::optional<TUzemi>& uzemi = std::nullopt) const;
    // The auxiliary drawing deleted with its descriptor, its table with its index and the side files of its
    // point list; its layer closed first. A layer that refuses to close stops it before any file is touched.
    void SmazatPomocny();

    // How the auxiliary drawing is opened: a new one with the copy of topology 1; from the saved working copy
    // of the folder wDir (the later slots of a land take), with nothing copied; a new one with the take
    // areas as topology 1; a new empty one, whose topology 1 the operation writes.
    enum class TOtevreni : uint8_t { Novy, ZeZalohy, Zabor, Prazdny };
    // Opens the auxiliary drawing X_Name anew beside the work drawing (a layer of that name closed first),
    // registered with the work drawing's broker, and copies topology 1 into it in single segments under its
    // feature cilovaFea: the work drawing's boundary lines of the line kind, the former-register (PK)
    // boundaries with them when the drawing has PK lines, or its take areas. Raises "Topologie <cilovaFea>
    // nenalezena !" when the auxiliary catalogue lacks the feature, the new layer closed again. Under the
    // wait cursor. The drawing is held in memory (the kernel's passes look up and rewrite its elements all
    // over) while the operation keeps what this returns.
    class TPomocnyVPameti {
    public:
        explicit TPomocnyVPameti(TFKrizTopo& k) : K(&k) {}
        TPomocnyVPameti(TPomocnyVPameti&& o) noexcept : K(std::exchange(o.K, nullptr)), FKonec(o.FKonec) {}
        TPomocnyVPameti& operator=(TPomocnyVPameti&&) = delete;
        // The operation's end writes the drawing's files and raises when that fails; while an error goes
        // on, they are written as far as they can be (what is not stays held: its close writes it or tells).
        ~TPomocnyVPameti() noexcept(false);

    private:
        TFKrizTopo* K;
        TScopeEnd FKonec;
    };
    [[nodiscard]] TPomocnyVPameti OtevritPomocny(const std::string& cilovaFea, uint16_t druhLinie,
                                                 TOtevreni otevreni = TOtevreni::Novy, const std::string& wDir = {});
    TGdsPoly* Pomocny() const { return xGds; }
    // Topology 2: the elements of the features named (";" between names) of the drawing ref copied into the
    // auxiliary drawing in segments under its feature cilovaFea, with the source element numbers when
    // puvodniCisla; then the auxiliary drawing's search topology takes both features. When ref has none of
    // the features, the auxiliary drawing is closed and the result is false.
    bool Topologie2(TGdsPoly& ref, const std::string& jmenaFea, const std::string& cilovaFea,
                    bool puvodniCisla);
    // The auxiliary drawing's topologies 1 and 2, each of its one feature.
    TDefTopoRec xTopo1, xTopo2;

    // The overlay kernel on the auxiliary drawing: snapping topology 1 to topology 2 and back, removing the
    // duplicated lines (by the selector, before and after each intersection pass), cutting the lines of its
    // search topology where they cross, joining what continues and packing the store.
    struct TJadro {
        bool Prichyt12 = true, Prichyt21 = true;
        int32_t Duplicita = 64;
        int32_t Pruchody = 1;
        bool DuplicitaPred = true;
    };
    void Jadro(const TJadro& j);

    // The piece tables' layouts.
    enum class TRozlozeni : uint8_t { Zabor, Porovnani, Bonity, Stavby };
    // The closed pieces of the auxiliary drawing's search topology, one row each of a new piece table JmDb
    // (an older one and its index deleted first) in area order: the entity, MSLINK 1, 2, 3 …, the inner
    // point in metres, the area (the surveying area when positive, else the graphic one) and its whole
    // square metres; every other value zero or empty. No table when no closed piece results; the count.
    // hotove: the areas of the search topology built already, the drawing unchanged since.
    int32_t Kusy(TRozlozeni rozlozeni, int32_t entita, std::unique_ptr<TArealObj> hotove = nullptr);
    // Parcel attribution of the pieces. The KN (pk false) or PK parcel areas of the work drawing, of its
    // boundaries of the line kind, numbered from their centroids; the count of parcels numbered.
    int32_t PlochyParcel(bool pk, uint16_t druhLinie);
    // The parcels of the work drawing's cadastral database, sorted by their identification.
    struct TParcelaDb {
        TParCisVFKA Ci;
        // Quality is kept as the record has it; no pass reads it.
        uint8_t DruPoz = 0, ZpVyuz = 0, JeLv = 0, Kvalita = 0;
    };
    void NactiParcelyDb();
    // The pass over the piece table's rows that writes the parcel in which each piece's inner point lies:
    // the KN pass (with the KN parcel also into the "0" columns where the table has them), the PK pass over
    // it, and the supplement of the KN parcels missing from the database (LV0 -5).
    enum class TPruchod : uint8_t { KN, PK, DoplnekKN };
    void PruchodParcel(TPruchod pruchod);
    // The closed areas of topology 2 in its drawing as areas of the kind; the rows inside one get PLOIND
    // = its identifier × 100000 + their count from 1 in table order. The count of areas. An identifier or a
    // count above five digits stops it with a message before the table is touched.
    int32_t PlochyTopo2(TTypPlochy typ);
    // PLOIND of the n-th row inside the area: raises the message above beyond five digits of either.
    static int64_t PloInd(int32_t plocha, int32_t n);
    // The closed areas of topology 2 in its drawing into WActPl_2; false without any.
    bool PlochyRefW(TTypPlochy typ);

    // The labels of the piece table's rows, each a text of the auxiliary drawing at the row's inner point,
    // linked to the row: the area of the rows inside a topology-2 area, the buildings' names, the
    // soil-quality parts' areas and codes.
    enum class TPopis : uint8_t { Vymera, Stavba, BonitaVymera, BonitaKod };
    struct TPopisy {
        int32_t Pocet = 0;
        int64_t Plocha = 0; // the sum of PLOCHA
        double Area = 0;    // the sum of AREA
        int32_t BezParcely = 0, BezLv = 0;
    };
    // The entity of the links is the overlay's (1 to 65535; another raises).
    TPopisy Popisy(TPopis popis, int32_t entita);
    // The end of an overlay: the piece table sorted by the columns (comma-separated; none: kept as it is), the descriptor
    // written, the state of the search topology of topology 2's drawing cleared, the auxiliary drawing
    // given its layer type (from then on it keeps its files) and its attribute table connected.
    void Dokoncit(const std::string& sloupce, int32_t entita, const std::string& typVrstvy,
                  const std::optional<TUzemi>& uzemi = std::nullopt);

    // The former land-register (PK) parcels against the cadastre: the pieces of the work drawing's KN and PK
    // parcels classified by the comparison codes 1 to 8, the faulty ones numbered and filled by their code
    // in the auxiliary drawing "_KnPkX", whose table keeps only their rows; the number of faulty pieces.
    // Without PK lines or PK centroids the message "Ve výkrese není žádná kompletní parcela PK !" and 0;
    // without faulty pieces the auxiliary drawing deleted and 0.
    int32_t StartPkKnBezLv();
    // The comparison code of a piece from its parcel columns; 0 no fault.
    static int32_t KodPorovnani(int64_t katuze, int64_t katuze0, int64_t zdp, int64_t lvcis, int64_t lv0,
                                int64_t jeKnLv);
    // The fill colour index of a comparison code 1 to 8.
    static uint8_t VyplnKodu(int32_t kod);

    // The soil-quality overlay of a geometric plan: the new parcels' areas xl of the plan's area list PloX (a
    // parcel record of ParX for each) cut by the soil-quality lines of a drawing the user picks, in the
    // auxiliary drawing "_BoKn" ("_BoPk" with JePK), the parts balanced to the parcels' registered areas
    // and summed per parcel and code into "_BoKn.xlsx" and mGpBon. Nothing without a drawing picked or
    // without its soil-quality lines.
    void StartBonGP(const std::vector<int32_t>& xl, TArealObj& PloX, bool JePK, const std::vector<TBonGpParcela>& ParX);
    // A parcel area of the balancing: its graphic area and its area figure, rounded, and its registered area.
    struct TBonPlocha {
        int32_t G = 0, D = 0, RA = 0;
    };
    // The balancing of the soil-quality parts: the rows of a parcel (KN rows, PK rows with JePK) grouped by
    // their parcel area after a stable sort, each group's corrections into Oprava; plocha gives the area of
    // an identifier, none when it is not there. The number of rows corrected.
    static int32_t VyrovnejBonity(std::vector<TKrizBondilR>& rows, bool JePK,
                                  const std::function<std::optional<TBonPlocha>(int32_t id)>& plocha);
    // The soil-quality sums per parcel and code, by parcel.
    std::vector<TGpBonRec> mGpBon;
    std::vector<TKrizBondilR> Mdbt;
    // The soil-quality codes the areas were numbered with.
    std::vector<std::string> VybBpej;

    // The land-take overlays of a project; the work drawing attached is the project's parcel drawing
    // (StartZabor, StartZabInVla) or its take-area drawing (StartZabStavby, StartZabBonDily).
    // The take kind of slot Index against the parcels, in the auxiliary drawing of the kind's stem in the
    // project folder: the first slot of a run (Prvni) saves its parcel boundaries as a working copy into
    // wDir, a later one of the same engine reopens it when that save succeeded, else opens, copies and saves
    // as the first. The slot gets its counts and sums, its state bit 2, the project its change.
    void StartZabor(TProjZaborPort& ProjZabor, int32_t Index, std::string& wDir, bool Prvni);
    // The take areas against the parcels ("ZabVlast"), each parcel's parts balanced to its registered area:
    // "ZabEN.csv" beside the take areas, PLOCHAEN of the take objects in the project's "ZabObj.dbf", with the
    // balancing to the area statement the project's parcel sums. Raises "Problém v proceduře:
    // KrizTopo.DoplnVlastZObj." when no parcel results.
    void StartZabInVla(TProjZaborPort& ProjZabor);
    // The buildings of slot 8 in the take areas, each piece named by the buildings holding it.
    void StartZabStavby(TProjZaborPort& ProjZabor);
    // The soil-quality parts of the take areas ("BonDily"), each piece named by its soil-quality code.
    void StartZabBonDily(TProjZaborPort& ProjZabor);
    // The take balancing of the piece table of the take areas: the pieces given their take areas' kinds and
    // objects, each parcel's parts balanced, "ZabEN.csv", the take objects' PLOCHAEN, the parcel sums.
    void DoplnVlastZObj(TProjZaborPort& ProjZabor);
    // This run's first take slot saved its working copy.
    bool FBylPrvni = false;
    // The take objects whose area the balancing changed: their number and balanced area, by number.
    struct TOpravaZaboru {
        int32_t CisloObj = 0, Plocha = 0;
    };
    std::vector<TOpravaZaboru> moprplo;

    // The work drawing's PK boundary lines and PK centroids.
    int32_t nPkLin = 0, nPkCen = 0;
    // The auxiliary drawing's features of topology 1 and topology 2.
    std::vector<uint16_t> arr;

    // The work drawing's store kind (1 ".QYD", 2 ".QYD2", 3 ".QY15", 0 other) and its element codes.
    uint8_t FJeXY2 = 0;
    uint8_t EltLine = 0, EltCen = 0, EltSym = 0;
    // The auxiliary drawing's line and areal codes.
    char LyxLineStr = 'y';
    uint8_t EltAreal = 123;
    // The cadastral database: 0 none, 1 the parcel table of a dBASE register, 2 a VFK work database.
    int32_t FDbKN = 0;
    // The auxiliary drawing and its piece table.
    std::string X_Name, JmDb;
    // The working topologies; their feature sets are the engine's.
    TDefTopoRec Topo1, Topo2;
    // The work drawing's KN and PK parcel areas and topology 2's areas; the parcels numbered in the last
    // KN and PK area build.
    std::unique_ptr<TArealObj> WActPl_Kn, WActPl_Pk, WActPl_2;
    // The pieces of the auxiliary drawing, as the last piece table was made of them.
    std::unique_ptr<TArealObj> WActPl_Dil;
    int32_t PocParKn = 0, PocParPK = 0;
    std::vector<TParcelaDb> mmQ;

private:
    // A piece's parcel as a pass writes it.
    struct TParcelaKusu {
        TParCisVFKA Ci;
        bool Cislo = false; // numeric, with a territory and a number
        bool Kn = true;     // a cadastral parcel (ZDP 0)
        int32_t Lv = -1;
        uint8_t DruPoz = 0, ZpVyuz = 0;
        const TParcelaDb* Db = nullptr;
    };
    // The parcel of the identification, with its database record when hledat; the land kind of a cadastral
    // building parcel 13 unless the database gives one.
    TParcelaKusu ParcelaKusu(const TNParCisRec& cc, bool hledat) const;
    const TParcelaDb* NajdiDb(const TParCisVFKA& ci) const;
    // The parcel's columns of the row, with druha also the "0" columns; the PK pass (pk) resets what the
    // KN pass left of the KN parcel's parts. JEKNLV by what the database knows.
    // With druhVzdy the land kind of any parcel, else of a cadastral one only.
    static void ZapisParcelu(TUpravaKusu& t, const TSloupceParcely& s, const TParcelaKusu& p, bool druha, bool pk,
                             bool druhVzdy = false);
    // The area's first centroid of its own kind, none without.
    static const TErrCentrDsc* PrvniCentroid(const TPlochaRec2& pl);
    // The soil-quality overlay's steps: the plan's areas written as segments; slivers and stubs removed;
    // the parcels of the plan's areas; the codes of the soil-quality areas; the balancing; the sums.
    void CislovaniGP();
    void ZapisHraniceGP(const std::vector<int32_t>& xl, TArealObj& PloX);
    // The slivers removed; the areas it looked at when it removed none (the pieces then), else none.
    std::unique_ptr<TArealObj> ZrusTrisky();
    void ParcelyGP(const std::vector<int32_t>& xl, TArealObj& PloX, bool JePK, const std::vector<TBonGpParcela>& ParX);
    void KodyBonit();
    void VyrovnatBonity(TArealObj& PloX, bool JePK, const std::vector<int32_t>& xl, const std::vector<TBonGpParcela>& ParX);
    void SoucetBonit();

    // The land take's steps. A take area as the take-area table marks it.
    struct TZaborPlocha {
        int32_t CisPor = 0, CisloObj = 0, DruPoz = 0, Druh = 0;
        bool Oznacena = false;
    };
    // The take areas of the project's take-area drawing, marked by the rows of its table; none without it.
    std::unique_ptr<TArealObj> PlochyZaboru(TProjZaborPort& ProjZabor, std::vector<TZaborPlocha>& znacky);
    // A named area (a building, a soil-quality area) and its defining point.
    struct TStavba {
        std::unique_ptr<TElemObj> Areal;
        std::string Jmeno;
        TDPoint Bod;
    };
    // The closed lines of the topology with an association, each an area named by its associated text.
    std::vector<TStavba> PlochyStaveb(TGdsPoly& g, TDefTopoRec& topo);
    // STAVBA of each row: the names of the areas holding its point (each once), or with nejblizsi the one
    // whose defining point is nearest; with the take areas also the marked take area's CISPOR, CISLO_OBJ
    // and DRUHPOZ.
    void StavbyDoRadku(const std::vector<TStavba>& stavby, TArealObj* zabory,
                       const std::vector<TZaborPlocha>* znacky = nullptr, bool nejblizsi = false);
    // A parcel's result of the take balancing.
    struct TVysledekZaboru {
        TParCisVFKA Ci, Ci0;
        int32_t DruPoz = 0;
        int32_t RA = -1, PloGr = 0, PloVyr = 0;
        int32_t ZaborySur = 0, ZaboryVyr = 0, ZbytekSur = 0, ZbytekVyr = 0;
        std::array<int32_t, 16> DruhySur{}, DruhyVyr{};
        bool MaZabory = false, MaZbytek = false;
    };
    void ZapisZabEN(TProjZaborPort& ProjZabor, const std::vector<TVysledekZaboru>& v, bool pozem213) const;

    // Raises the error of an auxiliary drawing without a work drawing or a full name.
    void TestPomocny() const;
    // The auxiliary drawing's search topology (Topo0) over the features of arr.
    void HledaciTopologie();
    // The comparison's steps: the codes into STAV; the faulty pieces numbered and filled in table order
    // (their count); the auxiliary drawing and its table left with the faulty pieces alone, the layer closed.
    void Klasifikuj();
    int32_t Cisluj();
    void JenChybne();
    void ZavritPomocny();

    TGdsPoly* FQyd = nullptr;
    // The drawing that supplies topology 2 (not owned).
    TGdsPoly* FRefW = nullptr;
    // Registered with the broker, which owns it.
    TGdsPoly* xGds = nullptr;
    std::unique_ptr<TEBits> FTopo1Bits, FTopo2Bits, FxTopo1Bits, FxTopo2Bits;
};

} // namespace tarvo
