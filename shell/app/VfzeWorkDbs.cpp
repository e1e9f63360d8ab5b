/*
 * Adapts the TVfzeA database to two ports, one for the VFZE import and one for the work drawing.
 * Each adapter owns a TVfzeDrzak, which holds the database object: Nove creates it and starts a
 * batch, later calls reach it through Db(), and zavrit closes it. Nove has to come first, since
 * Db() throws while there is no object. The import adapter also turns empty texts into null
 * values, narrows some numbers and moves some arguments to the order TVfzeA takes.
 */
#include "shell/app/VfzeWorkDbs.h"

#include "import/VfzeWorkDb.h"
#include "landtake/VfzeA.h"
#include "platform/Exception.h"
#include "shell/DMainPom.h"
#include "shell/ShellContext.h"
#include "shell/TarvoVersion.h"
#include "workdrawing/DWorkGds_ToolPorts.h"

namespace tarvo {

namespace {

// What the database needs of the program: the protocol, and the version for the header.
TVfzeA::TOkoli VfzeOkoli() {
    // The pointer is fetched for each line, not once at creation, so a line that comes while there
    // is no TMainPom is dropped quietly.
    return {[](bool crlf, const std::string& text) {
                if (TMainPom* pom = MainPomPtr())
                    pom->AddPrn(crlf, text);
            },
            TarvoFileVersion};
}

// The database of one run: opened by Nove with the run's writes in one transaction, which zavrit commits;
// zavrit does nothing when none is open.
class TVfzeDrzak {
public:
    // A repeated call builds the new object before the assignment destroys the old one, and it
    // does not call zavrit on the old one. The batch starts here so that the writes that follow
    // fall into it.
    void Otevrit(const std::string& drawingFile) {
        F = std::make_unique<TVfzeA>(drawingFile, VfzeOkoli());
        F->zacitDavku();
    }
    // Tests only that the object exists. Zavrit keeps the object, so after closing this still
    // returns it and does not throw.
    TVfzeA& Db() {
        if (!F)
            throw platform::Exception("Databáze VFZE není otevřena");
        return *F;
    }
    // Gives null instead of throwing, for callers that may ask before Nove.
    const TVfzeA* Otevrena() const { return F.get(); }
    // F is not reset, so the status can still be read after the database is closed.
    void Zavrit() {
        if (F)
            F->zavrit();
    }

private:
    std::unique_ptr<TVfzeA> F;
};

// The VFZE import's database: the file's texts, an empty one null.
class TVfzeImportDb final : public IVfzeWorkDb {
public:
    void Nove(const std::string& drawingFile) override { D.Otevrit(drawingFile); }
    // Before Nove the answer is 0, while setting the status at that point throws.
    int32_t status() const override { return D.Otevrena() ? D.Otevrena()->status : 0; }
    // The value is cut to 8 bits: 255 is kept, 256 becomes 0 and -1 becomes 255.
    void SetStatus(int32_t value) override { D.Db().status = uint8_t(value); }
    void pridatHlavicku(bool zakladniUdaje) override { D.Db().pridatHlavicku(zakladniUdaje); }
    void pridatSubjekt(const std::string& id, const std::string& nazev, const std::string& ico,
                       const std::string& typ) override {
        D.Db().pridatSubjekt(H(id), H(nazev), H(ico), H(typ));
    }
    void pridatSo(const std::string& id, const std::string& cislo, const std::string& nazev,
                  const std::string& usek, const std::string& priorita, int64_t idVyk,
                  const std::vector<std::string>& nabyvatele,
                  const std::vector<std::string>& investori) override {
        // The lists go by address, so an empty list arrives as an empty list and not as a null
        // pointer.
        D.Db().pridatSo(H(id), H(cislo), H(nazev), H(usek), H(priorita), idVyk, &nabyvatele, &investori);
    }
    void upravitHl(const std::string& sloupec, const std::string& text) override {
        // The text skips H here and in pridatHlAtribut, so an empty one is passed on as an empty
        // string, not as null.
        D.Db().upravitHl(sloupec, text);
    }
    void pridatHlAtribut(const std::string& text) override { D.Db().pridatHlAtribut(text); }
    void pridatUsek(const std::string& id, const std::string& cislo, const std::string& nazev) override {
        D.Db().pridatUsek(H(id), H(cislo), H(nazev));
    }
    bool pridatPrvek(int64_t idVyk, int64_t idVfze, const std::string& vyznam, const std::string& vymera,
                     const std::string& delka, const std::string& usek, const std::string& ozn,
                     const std::string& stav, const std::string& pozn, const std::string& par,
                     const std::string& gpPar, const std::string& gpInfo) override {
        // Both ids are narrowed to 32 bits and must not exceed 2147483647. The vyznam text is
        // passed as it is, so it is not turned into null when empty.
        return D.Db().pridatPrvek(int32_t(idVyk), int32_t(idVfze), vyznam, H(vymera), H(delka), H(usek),
                                  H(ozn), H(stav), H(pozn), H(par), H(gpPar), H(gpInfo));
    }
    void zapsatAtribut(const std::string& nazev, const std::string& hodnota) override {
        D.Db().zapsatAtribut(nazev, H(hodnota));
    }
    void pridatParcelu(const std::string& id, const std::string& kuKod, const std::string& idVyk,
                       const std::string& kuPuv, const std::string& kuNazev, const std::string& vymera,
                       const std::string& druhCis, const std::string& cisKmen, const std::string& cisPod,
                       const std::string& cisDil, const std::string& typEv,
                       const std::string& typZe) override {
        // The idVyk argument moves from third place to last. The values share one type, so the
        // compiler would not notice a wrong order.
        D.Db().pridatParcelu(H(id), H(kuKod), H(kuPuv), H(kuNazev), H(vymera), H(druhCis), H(cisKmen),
                             H(cisPod), H(cisDil), H(typEv), H(typZe), H(idVyk));
    }
    bool pridatGp(const std::string& id, const std::string& cislo, const std::string& kuKod,
                  const std::string& kuNazev, const std::string& ucel, const std::string& vyhotovitel,
                  const std::string& overovatel, const std::string& overeni, const std::string& potvrzeni,
                  const std::string& pgp) override {
        return D.Db().pridatGp(H(id), H(cislo), H(kuKod), H(kuNazev), H(ucel), H(vyhotovitel), H(overovatel),
                               H(overeni), H(potvrzeni), H(pgp));
    }
    bool pridatGpParc(const std::string& id, const std::string& idGp, const std::string& idVyk,
                      const std::string& kuKod, const std::string& druh, const std::string& vyuziti,
                      const std::string& vymera, const std::string& druhCis, const std::string& cisKmen,
                      const std::string& cisPod) override {
        // The id goes in as a named object, so whatever the call does to it stays in h1 and does
        // not reach the caller. Here too idVyk moves to the end.
        TVfzeHodnota h1 = H(id);
        return D.Db().pridatGpParc(h1, H(idGp), H(kuKod), H(druh), H(vyuziti), H(vymera), H(druhCis),
                                   H(cisKmen), H(cisPod), H(idVyk));
    }
    void pridatGpPEPV(const std::string& id, const std::string& idGpPar, const std::string& idPar,
                      const std::string& dil, const std::string& vymera) override {
        D.Db().pridatGpPEPV(H(id), H(idGpPar), H(idPar), H(dil), H(vymera));
    }
    void zavrit() override { D.Zavrit(); }

private:
    // Only a text of length zero becomes null: "" gives the default value, while "0" or a single
    // space is kept as text.
    static TVfzeHodnota H(const std::string& text) {
        return text.empty() ? TVfzeHodnota() : TVfzeHodnota(text);
    }
    TVfzeDrzak D;
};

// The work drawing's database of its take areas.
class TVfzeDrawingDb final : public TVfzeWorkDb {
public:
    void Nove(const std::string& drawingFile) override { D.Otevrit(drawingFile); }
    int64_t noveIdVykPrvku() override { return D.Db().noveIdVykPrvku(); }
    bool jePrvek(const std::string& id) override { return D.Db().jePrvek(id); }
    int64_t pocetPrvku() override { return D.Db().pocetPrvku(); }
    bool pridatPrvekVykresu(int64_t id, const TFeatureRec& feature, const TVfzePrvek& v) override {
        // The id is narrowed to 32 bits, though noveIdVykPrvku hands ids out as 64-bit numbers;
        // 4294967297 would arrive as 1. The record v is spread into single arguments, whose order
        // has to follow TVfzeA.
        return D.Db().pridatPrvekVykresu(int32_t(id), feature, v.jeGp, v.vymera, v.parcela, v.stavby, v.ozn,
                                         v.ku, v.kuPuv, v.cisRada, v.parCis, v.parPod, v.parDil, v.parVymera,
                                         v.jeKnLv, v.cisRada0, v.parCis0, v.parPod0, v.parDil0);
    }
    void zavrit() override { D.Zavrit(); }

private:
    TVfzeDrzak D;
};
} // namespace

// The caller owns the adapter. No database exists until its Nove is called, and each adapter has a
// holder of its own, so two of them never share a database object.
std::unique_ptr<IVfzeWorkDb> NewVfzeImportDb() {
    return std::make_unique<TVfzeImportDb>();
}

std::unique_ptr<TVfzeWorkDb> NewVfzeDrawingDb() {
    return std::make_unique<TVfzeDrawingDb>();
}

} // namespace tarvo
