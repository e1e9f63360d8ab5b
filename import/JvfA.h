// The JVF work database beside a drawing: the objects of a technical-map exchange file with all their
// attributes, one row of table `prvek` per object, whose key `IdVyk` the drawing element carries as its
// attribute 4226. A new work database is a copy of the object catalogue of its JVF version (tables
// `katalog`, `atr`, `cis`) with the object and metadata tables added; the catalogue itself is built from
// the format's schema files (JvfKatalog.cpp). The file is SQLite, named like the drawing with the
// extension ".jvf_a"; every value is bound, never pasted into a statement.
#pragma once

#include "platform/DataSet.h" // TFieldValue
#include "platform/Db.h"
#include "workdrawing/DWorkGds_Ports.h" // TJvfWorkDb

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace tarvo {

class TElemObj;

// The values of columns 4 to 40 of a `prvek` row (IdJvf … V2), in table order; null where absent.
// Dates are ISO 8601 texts or TDate.
enum TJvfSloupec : uint8_t {
    jsIdJvf,
    jsIdZmeny,
    jsPopis,
    jsIdEditora,
    jsDatumVkladu,
    jsVkladOsoba,
    jsDatumZmeny,
    jsZmenaOsoba,
    jsLevel,
    jsPresnost,
    jsPresVyska,
    jsCbs,
    jsIcs,
    jsIdVlastnika,
    jsIdProvZak,
    jsIdSpravce,
    jsIdProv,
    jsIdExterni,
    jsNeuplnaData,
    jsEvCislo,
    jsI1,
    jsC1 = jsI1 + 3,
    jsS1 = jsC1 + 7,
    jsD1 = jsS1 + 3,
    jsB1,
    jsV1,
    jsV2,
    jsPocet
};
static_assert(jsPocet == 37);
using TJvfHodnoty = std::array<platform::TFieldValue, jsPocet>;

// The work database's state after Nove: not available, created now, an existing file opened; the JVF
// import marks its run with 11.
enum : int32_t { jvfNedostupna = 0, jvfNova = 1, jvfStavajici = 2, jvfImport = 11 };

class TJvfA : public TJvfWorkDb {
public:
    TJvfA();
    ~TJvfA() override;
    TJvfA(const TJvfA&) = delete;
    TJvfA& operator=(const TJvfA&) = delete;

    // Opens the work database of the drawing, creating it from the catalogue of the version ("1.4.3"
    // when empty) when it does not exist; status tells which. A missing catalogue or a failed creation
    // is shown in a message box and leaves status 0 and no file.
    void Nove(const std::string& celeJmenoVykresu, const std::string& verJvf);
    void Nove(const std::string& celeJmenoVykresu) override { Nove(celeJmenoVykresu, {}); }
    bool Otevrena() const override { return FDb != nullptr; }
    void zavrit() override;

    // The catalogue file of a version: "KatalogDTM_" + the version with dashes for dots + ".sqlite",
    // found along the program's installation folders, else in the program folder; "1.4.2.2" is taken
    // as "1.4.2.3".
    static std::string nazevKatalogu(std::string tempVerze);
    // The fourteen regions, name → code.
    static std::map<std::string, std::string> slovnikKraju();

    // The next free ids: MAX + 1 (at least 1) for objects that are not points read from files, MIN − 1
    // (at most −1) for those points.
    int64_t noveIdVyk() override;
    int64_t noveIdBod();

    // Rows entered into an empty prvek while it lives go in without the index idx_typ, which Dokoncit
    // then builds from all of them at once; a table with rows keeps its index throughout. Ended without
    // Dokoncit (a failed import), the index is built as well, or at the next opening.
    class THromadnyZapis {
    public:
        explicit THromadnyZapis(TJvfA& db);
        ~THromadnyZapis();
        THromadnyZapis(const THromadnyZapis&) = delete;
        THromadnyZapis& operator=(const THromadnyZapis&) = delete;
        void Dokoncit();

    private:
        TJvfA& Db;
        bool BezIndexu = false;
    };

    // A row of the values (columns 4 to 40); raises EDbError when the database refuses it.
    void pridatPrvek(int64_t idVyk, const std::string& nsPrvku, const TJvfHodnoty& hodnoty, const std::string& zapis);
    // Sets Ns, Zapis and the columns IdJvf … B1 of the row; V1 and V2 stay.
    bool upravitPrvek(int64_t idVyk, const std::string& nsPrvku, const TJvfHodnoty& hodnoty, const std::string& zapis);
    // A drawing element as a new row of the object type its feature (or a three-letter text) stands
    // for, with the catalogue's and the program's defaults; false without such a type. The feature
    // dictionary must be filled.
    bool pridatPrvekVykresu(int64_t idVyk, TElemObj& tempElem, const std::string& zapis);
    // The work drawing's call: true writes the row as inserted in this program ("i").
    bool pridatPrvekVykresu(int64_t id, TElemObj& el, bool zapis) override;
    // A copy of the row as inserted in this program; its id, -1 when the row does not exist.
    int32_t kopiePrvku(int32_t idVykVzor) override;
    bool smazatPrvek(int64_t idVyk);
    // The write marks: a row read from a file ("r") becomes changed ("u"); deleted, a row read from a
    // file is kept as "d" while one inserted here ("i") goes.
    bool zmenaPrvku(int32_t idVyk) override;
    bool zmenaPrvkuDel(int32_t idVyk, bool& zachovat) override;

    // Look-ups and counts.
    bool jePrvek(const std::string& id) override;
    int64_t jeBod(const std::string& cbs);
    bool jeObsCast(const std::string& obsCast);
    bool jeGeom(const std::string& geom);
    bool jeStav(const std::string& zapis);
    bool jeLevel(int32_t level);
    bool jeIdJvf(const std::string& idJvf);
    std::string jePrvekZapis(const std::string& id);
    std::string jePrvekNs(const std::string& id);
    int64_t pocetPrvku() override;
    int64_t pocetBoduZPS();
    int64_t pocetBoduGad();
    // The name and the description of an attribute of `atr`; empty for a null or unknown id.
    std::string najitNazevAtributu(const platform::TFieldValue& id);
    std::string najitPopisAtributu(const platform::TFieldValue& id);

    // Statements for other modules, prepared and not stepped.
    platform::TDbStatement dotazProExportJvf(int32_t typExportu, const std::string& skupina, bool bodyZps);
    platform::TDbStatement dotazProExportNs(const std::string& ns, int32_t typExportu);
    platform::TDbStatement dotazProExportGadSS();
    platform::TDbStatement dotazSkupinaDti();
    // The values of one code list for a pick list, by Hi then Id.
    platform::TDbStatement nastavKatZdroj(const platform::TFieldValue& atribut);
    // The catalogue row of an object name (dNajitKatObjekt), the cis row of a code value (dAtrId).
    platform::TDbStatement& dNajitKatObjekt() { return FNajitKatObjekt; }
    platform::TDbStatement& dAtrId() { return FAtrId; }

    // The feature dictionary: every feature name a drawing can carry, with its object type and the
    // code values it stands for. A catalogue row yields at most MaxNazvuRadku names.
    void naplnitSlFeat(int32_t celyKatalog) override;
    void uvolnitSlFeat() override;
    void exportSlFeat(const std::string& soubor);
    static constexpr size_t MaxNazvuRadku = 65536;

    // The catalogue builder (JvfKatalog.cpp): the catalogue file of a version from its schema files
    // below schemaRoot; empty on success, else the message reported.
    static std::string vytvoritKatalog(const std::string& verzeJvf, bool prepsat, const std::string& schemaRoot);
    // The three accompanying-information types added to `katalog`.
    void doplnitKatDoprInfo();
    // The open work database copied to a new catalogue without its objects; false when the target
    // exists or the copy failed.
    bool kopirovatKatalog(const std::string& noveJmenoMdb, bool smazatHodnoty);

    int32_t status = jvfNedostupna;
    std::string verzeJvf;
    std::string jmenoVykresu, jmenoMdb, jmenoKat;
    // A catalogue selection (its SQL) that naplnitSlFeat expands instead of the whole catalogue.
    std::string zdrojKatalog;
    std::map<std::string, std::string> slFeatNs;
    std::array<std::map<std::string, int32_t>, 7> slFeatC;

    platform::TDbConnection& Db() { return *FDb; }

private:
    void otevrit();
    void Vytvorit();
    void RozsiritMetadata();
    int64_t Pocet(platform::TDbStatement& s);
    bool jeDotaz(platform::TDbStatement& s, const platform::TFieldValue& v);
    std::string Text1(platform::TDbStatement& s, const platform::TFieldValue& v);

    std::unique_ptr<platform::TDbConnection> FDb;
    // The row insert of each set of columns that rows give, prepared at its first row (the one of all
    // columns at opening, which checks the table): the columns a row does not give stay Null.
    std::map<uint64_t, platform::TDbStatement> FPridatPrvek;
    platform::TDbStatement FJePrvek, FJeBod, FPrvekObsCast, FPrvekGeom, FPrvekStav, FPrvekIdJvf,
        FPrvekLevel, FNajitKatObjekt, FNajitNazevAtrKat, FNajitPopisAtrKat, FKategorieNs, FAtrId, FAtrHodnota,
        FKatNs, FNsDefBod, FZapis, FNs;
};

// The program's JVF work database (the work drawing's WorkGdsPorts::NewJvfDb).
std::unique_ptr<TJvfWorkDb> NewJvfWorkDb();

// The definitions of the work database's tables, their column types in SQLite's terms.
namespace jvfddl {
std::string Katalog();
std::string Atr();
std::string Cis();
std::string Prvek();
std::string IndexTyp(bool chybiJen = false); // the index of prvek by Ns (only where it is missing)
std::string Metadata();
} // namespace jvfddl

// Each pair of blanks of a feature name made one, in one pass from the left.
std::string JvfJednaMezera(const std::string& s);
// The bytes of a database file written into the unique file of an atomic write.
void JvfNapsatKopii(const std::string& uniqueName, const std::string& bytes);

// A value bound to a statement's parameter: null, text, number, logical 0/1 or an ISO date.
void BindJvf(platform::TDbStatement& s, int i, const platform::TFieldValue& v);

} // namespace tarvo
