// The web viewing's page logic: a page snapshot (the JSON the page script returns) through the page check,
// the found-parcels list and the parcel's information tables.
#include "fuzz/FuzzTarget.h"

#include "webviewing/NahlizeniDoKn.h"

namespace tarvo::fuzz {
namespace {

// The browser, doing nothing.
class TTicheOkno : public TWebOkno {
public:
    void Navigate(const std::string&) override {}
    void Back() override {}
    // Starts with the same prefix that ReadPage puts into Zaklad, so the window's address lies
    // under the base address.
    std::string Adresa() const override { return "https://nahlizeni.test/x"; }
    // Returns without ever calling the condition, so no wait can hang or loop, even when the page
    // would never meet it.
    void CekejDokud(const std::function<bool()>&) override {}
    void CekejNaStranku() override {}
    void Cekej(int32_t) override {}
    void Klik(const std::string&, const std::string&) override {}
    void KlikInput(const std::string&) override {}
    void Pole(const std::string&, const std::string&) override {}
    void Hodnota(const std::string&, const std::string&, const std::string&) override {}
    void Prihlas() override {}
    void KlikKod() override {}
    void Zprava(const std::string&) override {}
};

void ReadPage(const uint8_t* data, size_t size) {
    // An empty result ends the run here, since everything below dereferences p.
    const auto p = WebStrankaZJson(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!p)
        return;
    TNahlizeniDoKn l;
    l.Zaklad = "https://nahlizeni.test/";
    l.UcetNastaven = [] { return true; };
    TTicheOkno o;
    // The search is set up before the page is handed over, so DokumentHotov meets a page with a
    // search already prepared. The numbers 12 and 600002 return in the last table row of the seed.
    l.PripravHledani(600001, 9, 12, 3, 0, 600002, false);
    l.DokumentHotov(*p, o);
    std::string chyba;
    l.ParseFoundParcels(*p, chyba);
    l.InfoPacela(*p);
}

// The adjacent raw strings join into one JSON text, hence a single seed. Backslashes stay as
// written in a raw string, so the quotes around href are escaped for JSON, while &amp; is an
// escape of the HTML inside it.
std::vector<std::string> PageSeeds() {
    return {R"({"url":"https://nahlizeni.test/x","head":"Informace o pozemku","body":"",)"
            R"("elements":[{"tag":"H1","text":"Informace o pozemku"}],"form0":[],"tables":[)"
            R"({"summary":"Atributy parcely","rows":[[{"text":"Parcelní číslo:"},{"text":"st. 12/3"}]]},)"
            R"({"summary":"Vlastníci, jiní oprávnění","rows":[[{"text":"SJM A a B"},{"text":"1/2"}],)"
            R"([{"text":"Firma, s.r.o., Ulice 1, Město"},{"text":"1/2"}]]},)"
            R"({"summary":"Nalezené parcely","rows":[[{"text":"h"}],)"
            R"([{"text":"12","html":"<a href=\"P.aspx?a=1&amp;b=2\">12</a>"},{"text":"600002"}]]}]})"};
}

TARVO_FUZZ_TARGET("WebViewPage", ReadPage, PageSeeds);

} // namespace
} // namespace tarvo::fuzz
