// What the VFZE import asks of the land-take subsystem's VFZE work database: the database beside the new
// drawing, created anew, and the inserts of the file's header, subjects, building objects, elements,
// parcels and geometric plans. Values go as the file's texts (an absent element as empty text); the
// database converts them.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tarvo {

class IVfzeWorkDb {
public:
    virtual ~IVfzeWorkDb() = default;

    // The database of the drawing file (its extension replaced by ".vfze_a") opened or created; status
    // then 0 not available, 1 a new file was created, 2 an existing one was opened.
    virtual void Nove(const std::string& drawingFile) = 0;
    virtual int32_t status() const = 0;
    virtual void SetStatus(int32_t value) = 0;
    // Header row 1; with the basic-data flag off only its key.
    virtual void pridatHlavicku(bool zakladniUdaje) = 0;
    virtual void pridatSubjekt(const std::string& id, const std::string& nazev, const std::string& ico,
                               const std::string& typ) = 0;
    // A building object with its acquirer and investor subjects; link -1 leaves the element link empty.
    virtual void pridatSo(const std::string& id, const std::string& cislo, const std::string& nazev,
                          const std::string& usek, const std::string& priorita, int64_t idVyk,
                          const std::vector<std::string>& nabyvatele, const std::vector<std::string>& investori) = 0;
    // A column of header row 1 (one of VfzeHlavickaSloupce) set to the text.
    virtual void upravitHl(const std::string& sloupec, const std::string& text) = 0;
    virtual void pridatHlAtribut(const std::string& text) = 0;
    virtual void pridatUsek(const std::string& id, const std::string& cislo, const std::string& nazev) = 0;
    // One element row; false when the database did not take it.
    virtual bool pridatPrvek(int64_t idVyk, int64_t idVfze, const std::string& vyznam, const std::string& vymera,
                             const std::string& delka, const std::string& usek, const std::string& ozn,
                             const std::string& stav, const std::string& pozn, const std::string& par,
                             const std::string& gpPar, const std::string& gpInfo) = 0;
    // A further attribute of the element added last.
    virtual void zapsatAtribut(const std::string& nazev, const std::string& hodnota) = 0;
    // A parcel; an empty link (no geometry) is given as an empty text.
    virtual void pridatParcelu(const std::string& id, const std::string& kuKod, const std::string& idVyk,
                               const std::string& kuPuv, const std::string& kuNazev, const std::string& vymera,
                               const std::string& druhCis, const std::string& cisKmen, const std::string& cisPod,
                               const std::string& cisDil, const std::string& typEv, const std::string& typZe) = 0;
    virtual bool pridatGp(const std::string& id, const std::string& cislo, const std::string& kuKod,
                          const std::string& kuNazev, const std::string& ucel, const std::string& vyhotovitel,
                          const std::string& overovatel, const std::string& overeni, const std::string& potvrzeni,
                          const std::string& pgp) = 0;
    virtual bool pridatGpParc(const std::string& id, const std::string& idGp, const std::string& idVyk,
                              const std::string& kuKod, const std::string& druh, const std::string& vyuziti,
                              const std::string& vymera, const std::string& druhCis, const std::string& cisKmen,
                              const std::string& cisPod) = 0;
    virtual void pridatGpPEPV(const std::string& id, const std::string& idGpPar, const std::string& idPar,
                              const std::string& dil, const std::string& vymera) = 0;
    virtual void zavrit() = 0;
};

// The columns of the header table other than its key, which an export's values may set.
inline constexpr std::string_view VfzeHlavickaSloupce[] = {
    "verzeFormat", "software",  "platnostExportu",   "verzeZE",        "platnostDatKN",
    "autorSubjektId", "uoziCislo", "uoziJmeno",      "nazev",          "cislo",
    "investorSubjektId", "orgJednotkaKod", "smlouva", "isprofond",     "stupenDokumentaceKod"};

// The land-take subsystem's database, bound at start-up; none while it is not bound (an import then
// reports that no database is available and reads nothing).
struct TVfzeImportPorts {
    std::function<std::unique_ptr<IVfzeWorkDb>()> NewVfzeWorkDb;
};
TVfzeImportPorts& VfzeImportPorts();

} // namespace tarvo
