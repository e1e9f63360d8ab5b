// The VFZE work database beside a drawing: the content of a road project's land-take exchange file (header,
// sections, subjects, building objects, elements with their attributes, parcels and geometric plans) in a
// SQLite file named like the drawing with the extension ".vfze_a". A new file is made complete with its
// schema and code lists in one transaction and takes its name only then; an Access file of the same name
// from an earlier installation is converted once and kept beside it as ".vfze_a.mdb". Every value is
// bound, never pasted into a statement; values are variants in which null and empty text differ.
#pragma once

#include "foundation/DSysUtil_Types.h" // TAddPrn
#include "platform/DbQuery.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarvo {

struct TFeatureRec;

using TVfzeHodnota = platform::TFieldValue;

// status after opening: a file made now, an existing file opened.
enum : uint8_t { vfzeNova = 1, vfzeStavajici = 2 };

// The statements that make an empty database, in their order: 18 tables and 3 indexes.
std::vector<std::string> VfzeDdl();

// The areas of the overview of cadastral areas as a browse view: the overview's connection is taken when the
// view is opened, so that the view follows the overview's table as it is opened and closed.
class TZdrojKatuze : public platform::TDbQuery {
public:
    // Raises EDbError while the overview has no table open.
    void Open() override;
};

class TVfzeA {
public:
    // What the database needs of the program: where protocol lines go (always given), and the version the
    // header's "software" names.
    struct TOkoli {
        TAddPrn AddPrn;
        std::string Verze;
        // The statements that make a new database; none: VfzeDdl().
        std::vector<std::string> Ddl{};
    };

    // Nove: opens the database of the drawing, making it when it is missing; raises what opening or
    // making raises (a file that is neither ours nor an Access database is refused).
    TVfzeA(const std::string& celeJmenoVykresu, TOkoli okoli);
    ~TVfzeA();
    TVfzeA(const TVfzeA&) = delete;
    TVfzeA& operator=(const TVfzeA&) = delete;

    // Makes the database file from the statements and fills the code lists, all in one transaction on a
    // file of its own that takes the name only when complete; on failure nothing is left and the error
    // is raised.
    static void Vytvorit(const std::string& jmenoMdb, const std::vector<std::string>& ddl);

    // Commits the writes of a run (zacitDavku) and closes the database.
    void zavrit();
    bool Otevrena() const { return FDb != nullptr; }
    // The writes from here to zavrit go in one transaction, which zavrit commits: what was written stays
    // also when the run ends by an error, and a file of thousands of rows is written at once.
    void zacitDavku();
    // Closes and opens again the element and attribute views.
    void obnovitJenZdrojeObsah();

    // Ids and counts.
    int32_t noveIdVykPrvku();
    int32_t noveIdSubjektu();
    int32_t noveIdSo();
    // Elements of meaning "b" are numbered apart from all others.
    int32_t noveIdVfze(const std::string& vyznam);
    int32_t pocetPrvku();
    int32_t nenalezenePrvky();

    // Elements and their attributes. The current element is the one inserted or named last; the
    // attributes go to it.
    bool jePrvek(const std::string& idVyk);
    std::string getVyznamPrvku(int32_t idVyk);
    // False on any failure (a duplicate id, a value that does not convert); the current element stays.
    bool pridatPrvek(int32_t idVyk, int32_t idVfze, const std::string& vyznam, const TVfzeHodnota& vymera,
                     const TVfzeHodnota& delka, const TVfzeHodnota& usek, const TVfzeHodnota& ozn,
                     const TVfzeHodnota& stav, const TVfzeHodnota& pozn, const TVfzeHodnota& par,
                     const TVfzeHodnota& gpPar, const TVfzeHodnota& gpInfo);
    bool pridatAtribut(int32_t idVyk, const std::string& atribut, const TVfzeHodnota& hodnota);
    // False when nothing was written: a null or empty value, or the same row present already.
    bool zapsatAtribut(const std::string& atribut, const TVfzeHodnota& hodnota);
    void zmenaIdVyk(int32_t stareIdVyk, int32_t noveIdVyk);
    int32_t kopieIdVyk(int32_t stareIdVyk);
    void smazatIdVyk(int64_t idVyk);
    // Marks every element as not found; the sweep deletes those still marked, with their attributes.
    void smazatPrvky();
    void trvaleSmazatPrvky();
    // Queries over the connection, not opened.
    std::unique_ptr<platform::TDbQuery> dotazProExportZabory();
    std::unique_ptr<platform::TDbQuery> dotazProExportBremena();
    std::unique_ptr<platform::TDbQuery> dotazProExportOchrPasma();
    std::unique_ptr<platform::TDbQuery> dotazProExportLokalita();

    // Header, sections, subjects, building objects.
    void pridatHlavicku(bool zakladniUdaje);
    // Refuses a name that is no column of the header before any statement runs; the two validity dates
    // are read as ISO 8601 (a zone offset converted to local time).
    void upravitHl(const std::string& atribut, const std::string& hodnota);
    void pridatHlAtribut(const std::string& hodnota);
    int32_t pridatVychoziUsek();
    void pridatUsek(const TVfzeHodnota& id, const TVfzeHodnota& cislo, const TVfzeHodnota& nazev);
    void pridatSubjekt(const TVfzeHodnota& id, const TVfzeHodnota& nazev, const TVfzeHodnota& ico,
                       const TVfzeHodnota& typ);
    int32_t getIdSubjekt(const std::string& nazev);
    // 0 nothing done (a key value missing), 1 inserted, 2 number or name changed, 3 present as given.
    // An idVyk of -1 stores no element link.
    int32_t pridatSo(const TVfzeHodnota& id, const TVfzeHodnota& cislo, const TVfzeHodnota& nazev,
                     const TVfzeHodnota& usek, const TVfzeHodnota& priorita, int64_t idVyk,
                     const std::vector<std::string>* nabyvatele = nullptr,
                     const std::vector<std::string>* investori = nullptr);
    void pridatSoAtribut(const std::string& atribut, const TVfzeHodnota& hodnota);
    int32_t getIdSo(const std::string& cislo);
    // A value whose text is no whole number becomes null.
    static TVfzeHodnota jenCeleCislo(const TVfzeHodnota& hodnota);

    // Parcels, geometric plans, GP parcels and their links; each insert reports by its result whether it
    // wrote a row (false for a missing key value or one stored already).
    bool pridatParcelu(const TVfzeHodnota& h1, const TVfzeHodnota& h2, TVfzeHodnota h3,
                       const TVfzeHodnota& h4, const TVfzeHodnota& h5, const TVfzeHodnota& h6,
                       const TVfzeHodnota& h7, TVfzeHodnota h8, TVfzeHodnota h9, const TVfzeHodnota& h10,
                       TVfzeHodnota h11, const TVfzeHodnota& idVyk);
    // The parcel number as text: the stem right-aligned to five, "st." for building parcels, "/" and the
    // sub-number, " díl " and the part.
    static std::string sestavitPopisParcely(const TVfzeHodnota& rada, const TVfzeHodnota& kmen,
                                            const TVfzeHodnota& podlomeni, const TVfzeHodnota& dil);
    // A failed insert is written to the protocol and gives false.
    bool pridatGp(const TVfzeHodnota& h1, const TVfzeHodnota& h2, const TVfzeHodnota& h3,
                  const TVfzeHodnota& h4, const TVfzeHodnota& h5, const TVfzeHodnota& h6,
                  const TVfzeHodnota& h7, TVfzeHodnota h8, TVfzeHodnota h9, const TVfzeHodnota& h10);
    // A null h1 is looked up by the parcel's number, else generated below every id given out, and handed
    // back; a parcel found gives false. An empty text of a number is null.
    bool pridatGpParc(TVfzeHodnota& h1, TVfzeHodnota h2, TVfzeHodnota h3, TVfzeHodnota h4, TVfzeHodnota h5,
                      TVfzeHodnota h6, TVfzeHodnota h7, TVfzeHodnota h8, TVfzeHodnota h9, TVfzeHodnota idVyk);
    // Part "0" is the whole parcel.
    bool pridatGpPEPV(TVfzeHodnota h1, TVfzeHodnota h2, TVfzeHodnota h3, TVfzeHodnota h4, TVfzeHodnota h5);
    int32_t noveIdVykPar();
    int32_t noveIdVykGpPar();
    // No element and no link refers to the parcel.
    bool volnaParcela(const std::string& id);
    void smazatParcelu(const std::string& id);

    // A take area of a drawing under the id with the values of its linked row: its meaning by the
    // feature's whole name, its former parcel and, for a parcel of a geometric plan, the GP parcel in
    // the plan of unassigned parcels and its link, its label and its building objects. False for a
    // feature of no meaning or an element the database refuses.
    bool pridatPrvekVykresu(int32_t idVyk, const TFeatureRec& feat, bool jeGp, const TVfzeHodnota& vymera,
                            const TVfzeHodnota& parcela, const TVfzeHodnota& stavby, const TVfzeHodnota& ozn,
                            const TVfzeHodnota& ku, const TVfzeHodnota& kuPuv, const TVfzeHodnota& cisRada,
                            const TVfzeHodnota& parCis, const TVfzeHodnota& parPod,
                            const TVfzeHodnota& parDil, const TVfzeHodnota& parVymera,
                            const TVfzeHodnota& jeKnLv, const TVfzeHodnota& cisRada0,
                            const TVfzeHodnota& parCis0, const TVfzeHodnota& parPod0,
                            const TVfzeHodnota& parDil0);

    uint8_t status = 0; // vfzeNova, vfzeStavajici, or the caller's own marks
    std::string jmenoVykresu, jmenoMdb;
    int32_t maxIdAtr1 = 0, maxIdAtr2 = 0, maxIdSoAtr = 0, minIdGpPar = 0, maxIdGpPEPV = 0;

    // Browse views for an editor, closed until it opens them.
    platform::TDbQuery zdrojOrgJednotka, zdrojStupenDokumentace, zdrojTypPrvku, zdrojOchrana, zdrojSubjTyp,
        zdrojSubjekt, zdrojSo, zdrojHl, zdrojHlKomuni, zdrojHlEtapa, zdrojPrvek, zdrojObsahInt,
        zdrojObsahText, zdrojObsahSo, zdrojObsahNabyvatel, zdrojObsahOpravneny, zdrojObsahInvestor,
        zdrojObsahOchrana, zdrojPar, zdrojGp, zdrojGp2, zdrojGpPar, zdrojPepv, zdrojSoNabyvatel,
        zdrojSoInvestor;
    TZdrojKatuze zdrojKatuze;
    // Lookups for an editor, prepared at opening.
    platform::TDbStatement dHledPrvek, dHledSo, dHledParc, dHledParc2, dHledGpParc, dHledGpParc2;

    platform::TDbConnection& Db() { return *FDb; }

private:
    void otevrit();
    void Prevest();
    void RozsiritPrvek();
    void Pripravit();
    void VytvoritZdroje();
    void NastavitCitace();
    int32_t Cislo(const std::string& sql);
    std::unique_ptr<platform::TDbQuery> Dotaz(const std::string& sql);
    std::vector<platform::TDbQuery*> Zdroje();
    std::vector<platform::TDbStatement*> Prikazy();

    TOkoli FOkoli;
    std::unique_ptr<platform::TDbConnection> FDb;
    std::unique_ptr<platform::TDbTransaction> FDavka;
    // The current element and the current building object.
    std::optional<int64_t> FPrvek, FSo;
    platform::TDbStatement dotaz0, dotaz, dotaz1, dotaz2, dotaz21, dotaz3, dotaz31, dPridatSubjekt, dPocetSo,
        dUpravaSo, dPridatSo, dPridatSoAtr, dJeSoAtribut, dPridatHlAtr, dPridatUsek, dPridatParcelu,
        dPridatParcelu1, dPridatGp, dPridatGp1, dPridatGpPar, dPridatGpPar1, dPridatGpPepv, dPridatGpPepv1,
        dPridatGpPepv2;
};

} // namespace tarvo
