// The web viewing's page logic over page snapshots made in code: the addresses, the search record, the
// search through its pages, the log-in, the list of found parcels and the information tables.
#include "webviewing/NahlizeniDoKn.h"

#include "foundation/PrehledKU.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <map>
#include <stdexcept>

namespace tarvo::test {
namespace {

// The page addresses expected below are this base with the page's name appended directly, so it
// must keep its trailing slash. PuvodSluzby returns it without that slash.
const std::string Zaklad = "https://nahlizeni.test/";

// The browser: the page of each address and of each action, and what the logic did, in order.
class TFakeOkno : public TWebOkno {
public:
    explicit TFakeOkno(TNahlizeniDoKn& l) : L(l) {}
    // Loading is only recorded here. The page prepared for the address goes into Fronta and
    // reaches the logic when it next waits in CekejDokud.
    void Navigate(const std::string& url) override { Akce("nav " + url); }
    void Back() override { Akce("zpet"); }
    std::string Adresa() const override { return Url; }
    // Stands in for the browser's message loop. It ends when dal turns false or when no page is
    // left, so a test that prepares too few pages finishes instead of hanging. The page is copied
    // and popped before it is handled, because DokumentHotov may trigger an action that queues the
    // next one.
    void CekejDokud(const std::function<bool()>& dal) override {
        while (dal() && !Fronta.empty()) {
            const TWebStranka p = Fronta.front();
            Fronta.pop_front();
            // A page that the predicate picks out is not delivered. It stands for the user's Stop,
            // and the loop then asks dal again.
            if (Zastav && Zastav(p)) {
                L.Zastav(); // the user's Stop
                continue;
            }
            if (L.Obsluha)
                L.DokumentHotov(p, *this);
        }
    }
    // The wait for a page load. The hook runs first, so a Stop raised in it arrives while the load
    // is still being waited for. Pages queued while no handler is set are then dropped, otherwise
    // the next CekejDokud would deliver them as if they were answers to a later action.
    void CekejNaStranku() override {
        if (PriNacitani)
            PriNacitani();
        if (!L.Obsluha)
            Fronta.clear();
    }
    // No time passes. The requested milliseconds are summed for the tests to check, and the hook
    // runs at every pause, so a hook that must act once has to guard itself.
    void Cekej(int32_t ms) override {
        Cekano += ms;
        if (PriCekani)
            PriCekani();
    }
    // The first argument is not recorded: log entries and prepared pages are keyed by the id
    // alone.
    void Klik(const std::string&, const std::string& id) override { Akce("klik " + id); }
    void KlikInput(const std::string& name) override { Akce("input " + name); }
    // Filling a field is logged as "name=value" without a lookup in Stranky, so it can't bring a
    // page, unlike the clicks and loads that go through Akce.
    void Pole(const std::string& name, const std::string& value) override {
        Log.push_back(name + "=" + value);
    }
    void Hodnota(const std::string&, const std::string& id, const std::string& value) override {
        Log.push_back(id + "=" + value);
    }
    void Prihlas() override { Akce("prihlas"); }
    void KlikKod() override { Akce("kod"); }
    // Messages to the user are kept apart from Log, so that the exact comparisons of Log see
    // browser actions alone.
    void Zprava(const std::string& text) override { Zpravy.push_back(text); }

    TNahlizeniDoKn& L;
    // An entry is copied when used and stays in the map, so repeating an action brings the same
    // page again. The key "kod" works as well.
    std::map<std::string, TWebStranka> Stranky; // by "nav <address>", "klik <id>", "input <name>", "prihlas"
    std::function<bool(const TWebStranka&)> Zastav;
    std::function<void()> PriCekani;   // the page may change while the logic waits
    std::function<void()> PriNacitani; // and while a page loads
    // The address that Adresa reports. Navigate does not change it; a test that needs the browser
    // to be elsewhere assigns it.
    std::string Url = Zaklad + "x";
    std::deque<TWebStranka> Fronta;
    std::vector<std::string> Log, Zpravy;
    int32_t Cekano = 0;

private:
    // The action's text is both the log entry and the key, so a prepared page needs exactly the
    // same text. An action without a page is still logged and queues nothing.
    void Akce(const std::string& a) {
        Log.push_back(a);
        if (const auto i = Stranky.find(a); i != Stranky.end())
            Fronta.push_back(i->second);
    }
};

TWebPrvek Prvek(std::string tag, std::string id, std::string text = {}, std::string value = {}) {
    TWebPrvek p;
    p.Tag = std::move(tag);
    p.Id = std::move(id);
    p.Text = std::move(text);
    p.Value = std::move(value);
    return p;
}

// Builds a table from plain strings. Each string fills both members of its cell, so a test that
// needs markup overwrites Html afterwards, as the list of found parcels does.
TWebTabulka Tabulka(std::string summary, std::vector<std::vector<std::string>> radky) {
    TWebTabulka t;
    t.Summary = std::move(summary);
    for (const auto& r : radky) {
        std::vector<TWebBunka> b;
        for (const std::string& c : r)
            b.push_back({c, c});
        t.Rows.push_back(std::move(b));
    }
    return t;
}

TWebStranka Stranka(std::string head, std::vector<TWebPrvek> prvky = {},
                    std::vector<TWebTabulka> tabulky = {}) {
    TWebStranka s;
    // The page lies on the service's own host by default; the log-in test replaces Url to move it
    // away.
    s.Url = Zaklad + "x";
    s.Head = std::move(head);
    s.Prvky = std::move(prvky);
    s.Tabulky = std::move(tabulky);
    return s;
}

// The parcel page of the search: the area's attributes, two owners and the BPEJ.
TWebStranka ParcelniStranka() {
    // The values are chosen to be checked against each other: the BPEJ areas 1000 and 520 add up
    // to the parcel's 1520 m2. The first row of the owners table is a heading that must not count
    // as an owner, and the second owner has a comma inside the name.
    return Stranka("Informace o pozemku", {Prvek("H1", "", "Informace o pozemku")},
                   {Tabulka("Atributy parcely", {{"Parcelní číslo:", "123/4"},
                                                 {"Obec:", "Bystřice [500001]"},
                                                 {"Katastrální území:", "Bystřice [600001]"},
                                                 {"Číslo LV:", "77"},
                                                 {"Výměra [m2]:", "1520 m2"},
                                                 {"Druh pozemku:", "orná půda"}}),
                    Tabulka("Vlastníci, jiní oprávnění", {{"Vlastnické právo", "Podíl"},
                                                          {"Novák Jan, Dlouhá 1, Bystřice", "1/2"},
                                                          {"Firma, s.r.o., Ulice 1, Město", "1/2"}}),
                    Tabulka("Seznam BPEJ", {{"BPEJ", "Výměra"}, {"32611", "1000"}, {"32614", "520"}})});
}

// The pages of a search: the area choice, its confirmation and the parcel page after the form.
void StrankyHledani(TFakeOkno& o, const TNahlizeniDoKn& l) {
    // The area panel has no text here, which sets this page apart from the confirmed one, where
    // the panel and the label both carry "Bystřice;600001".
    TWebStranka volba =
        Stranka("Výběr parcely", {Prvek("DIV", "ctl00_bodyPlaceHolder_vyberObecKU_vyberKU_panelKU"),
                                  Prvek("INPUT", "ctl00_bodyPlaceHolder_vyberObecKU_vyberKU_txtKU")});
    // Form fields are named with "$" while element ids use "_", so the same control appears under
    // two spellings in these pages and in the expected log.
    volba.Form0 = {"ctl00$bodyPlaceHolder$vyberObecKU$vyberKU$btnKU"};
    const TWebStranka potvrzena =
        Stranka("Výběr parcely",
                {Prvek("DIV", "ctl00_bodyPlaceHolder_vyberObecKU_vyberKU_panelKU", "Bystřice;600001"),
                 Prvek("SPAN", "ctl00_bodyPlaceHolder_vyberObecKU_vyberKU_lblKU", "Bystřice;600001"),
                 Prvek("INPUT", "ctl00_bodyPlaceHolder_typParcely_0"),
                 Prvek("SPAN", "ctl00_bodyPlaceHolder_druhCislovani"),
                 Prvek("INPUT", "ctl00_bodyPlaceHolder_druhCislovani_1")});
    // The key is built from the logic's own address, so Zaklad must already be set; SetUp does
    // that before a test body runs.
    o.Stranky["nav " + l.AdresaHledani()] = volba;
    o.Stranky["input ctl00$bodyPlaceHolder$vyberObecKU$vyberKU$btnKU"] = potvrzena;
    o.Stranky["input ctl00$bodyPlaceHolder$btnVyhledat"] = ParcelniStranka();
}

class NahlizeniDoKn : public ::testing::Test {
protected:
    void SetUp() override {
        L.Zaklad = Zaklad;
        // The account flag is read at the time of the call, so a test can switch the account on by
        // setting Ucet later.
        L.UcetNastaven = [this] { return Ucet; };
    }
    // Must stay declared before O, which keeps a reference to it: members are built in this order
    // and destroyed in reverse.
    TNahlizeniDoKn L;
    TFakeOkno O{L};
    bool Ucet = false;
};

} // namespace

TEST_F(NahlizeniDoKn, TheAddressesOfAParcelAndOfAMapPoint) {
    // The id is larger than 2147483647, so it would not survive a signed 32-bit integer.
    EXPECT_EQ(L.AdresaParID(3168983306), Zaklad + "ZobrazObjekt.aspx?&typ=parcela&id=3168983306");
    // The coordinates are swapped, negated and rounded to whole metres: 700000.6 becomes x=-700001
    // and 1000000.4 becomes y=-1000000.
    EXPECT_EQ(L.AdresaXY(1000000.4, 700000.6),
              Zaklad + "MapaIdentifikace.aspx?x=-700001&y=-1000000&l=KN%20def_parcely_KN");
    EXPECT_EQ(L.AdresaHledani(), Zaklad + "VyberParcelu/Parcela/InformaceO");
}

TEST_F(NahlizeniDoKn, TheGroupGivesTheNumberingKindAndTheSource) {
    // The group passed in, then the expected I_SK12, I_ZDP and I_KU_Puv. The same area of origin,
    // 600099, is passed for every row, yet it is kept just for groups 8, 11 and 12; the others
    // must give -1. Group 13 gives 0 for both kinds.
    const struct {
        int32_t skupina, sk12, zdp, puvod;
    } radky[] = {{1, 1, 0, -1},     {2, 2, 0, -1},      {3, 2, 3, -1},      {7, 2, 6, -1},
                 {8, 1, 4, 600099}, {11, 2, 6, 600099}, {12, 2, 3, 600099}, {13, 0, 0, -1}};
    for (const auto& r : radky) {
        L.PripravHledani(600001, r.skupina, 123, 0, 0, 600099, false);
        const TNahlizeniDoKnCuzk& n = L.NahlizeniDoKnCuzk;
        EXPECT_EQ(n.I_SK12, r.sk12) << r.skupina;
        EXPECT_EQ(n.I_ZDP, r.zdp) << r.skupina;
        EXPECT_EQ(n.I_KU_Puv, r.puvod) << r.skupina;
        // A sub-number of 0 means none and becomes an empty text, not "0".
        EXPECT_EQ(n.txt_parpod, "") << "no sub-number";
        EXPECT_EQ(n.txt_ku, "600001");
    }
    L.PripravHledani(600001, 1, 123, 4, 4, 0, true);
    EXPECT_EQ(L.NahlizeniDoKnCuzk.I_Skup, 4) << "a building parcel of the simplified record";
    EXPECT_EQ(L.NahlizeniDoKnCuzk.txt_parpod, "4");
}

// The search: the area written into its box, confirmed by the next page, the form filled and the parcel
// page read.
TEST_F(NahlizeniDoKn, TheSearchConfirmsTheAreaFillsTheFormAndReadsTheParcel) {
    StrankyHledani(O, L);

    const std::string res = L.SetNahlizeniDoKnCuzk(O, 600001, 2, 123, 0, 0, 0, false);
    const TNahlizeniDoKnCuzk& n = L.NahlizeniDoKnCuzk;
    EXPECT_EQ(n.WbStat, wbPrecteno);
    EXPECT_EQ(n.LabErr, "");
    EXPECT_EQ(res, n.Res);
    // A row is stored as its label, "=", and its value. The label keeps its colon, hence ":=", and
    // rows are separated by a line break.
    EXPECT_TRUE(res.starts_with("Parcelní číslo:=123/4\r\nObec:=Bystřice [500001]\r\n")) << res;
    EXPECT_EQ(n.Vymera, 1520);
    EXPECT_EQ(n.CisLV, "77");
    // The bits add up to 515. The comparison is for equality, so an additional bit fails the test
    // too.
    EXPECT_EQ(n.IStat, 1 | 2 | 512);
    // The name normally ends at the first comma, as in "Novák Jan, Dlouhá 1, Bystřice". In "Firma,
    // s.r.o., Ulice 1, Město" it must run to the second one. Vlast, Adres and Podil are parallel
    // lists separated by "|", so the same position must mean the same owner in all three.
    EXPECT_EQ(n.Vlast, "Novák Jan|Firma, s.r.o.") << "the legal form stays with the name";
    EXPECT_EQ(n.Adres, "Dlouhá 1, Bystřice|Ulice 1, Město");
    EXPECT_EQ(n.Podil, "1/2|1/2");
    EXPECT_EQ(n.nVlast, 2);
    EXPECT_EQ(n.BpjK, "32611,32614");
    EXPECT_EQ(n.BpjP, "1000,520");
    // The page reports parcel "123/4", but reading it must not overwrite what was searched for.
    EXPECT_EQ(n.txt_parcis, "123") << "the searched number stays";
    // The whole log is compared, so order and repeats matter. The search address is loaded twice,
    // the area is written before its button is pressed, both kind choices are clicked before the
    // number is written, and the empty sub-number is written too.
    const std::vector<std::string> cekane{"nav " + L.AdresaHledani(),
                                          "nav " + L.AdresaHledani(),
                                          "ctl00_bodyPlaceHolder_vyberObecKU_vyberKU_txtKU=600001",
                                          "input ctl00$bodyPlaceHolder$vyberObecKU$vyberKU$btnKU",
                                          "klik ctl00_bodyPlaceHolder_typParcely_0",
                                          "klik ctl00_bodyPlaceHolder_druhCislovani_1",
                                          "ctl00$bodyPlaceHolder$txtParcis=123",
                                          "ctl00$bodyPlaceHolder$txtParpod=",
                                          "input ctl00$bodyPlaceHolder$btnVyhledat"};
    EXPECT_EQ(O.Log, cekane);
    EXPECT_GT(O.Cekano, 0) << "the pauses between pages";
}

// A Stop ends the operation after the wait it came in: during the first load nothing else is loaded,
// during a pause nothing more is sent; the next operation is not stopped.
TEST_F(NahlizeniDoKn, AStopEndsTheOperationAfterTheWaitItCameIn) {
    StrankyHledani(O, L);
    const std::string nav = "nav " + L.AdresaHledani();
    const auto hledej = [&] { return L.SetNahlizeniDoKnCuzk(O, 600001, 2, 123, 0, 0, 0, false); };
    O.PriNacitani = [&] { L.Zastav(); };
    EXPECT_EQ(hledej(), "");
    EXPECT_EQ(L.NahlizeniDoKnCuzk.WbStat, wbChyba);
    // A single load in the log shows that the operation ended before its second load of the same
    // address.
    EXPECT_EQ(O.Log, std::vector<std::string>{nav});

    O.PriNacitani = nullptr;
    // The Stop now comes in a pause instead of a load. Log is cleared because it accumulates over
    // the runs, while the prepared pages remain usable.
    O.PriCekani = [&] { L.Zastav(); };
    O.Log.clear();
    EXPECT_EQ(hledej(), "");
    EXPECT_EQ(L.NahlizeniDoKnCuzk.WbStat, wbChyba);
    EXPECT_EQ(O.Log, (std::vector<std::string>{nav, nav})) << "the area is not sent after the pause";

    O.PriCekani = nullptr;
    // With both hooks removed the same search succeeds, which shows that the earlier Stop request
    // was not left behind.
    EXPECT_NE(hledej(), "");
    EXPECT_EQ(L.NahlizeniDoKnCuzk.WbStat, wbPrecteno);
    EXPECT_FALSE(L.Bezi);
}

// An operation called while one waits is refused and leaves the running one as it was.
TEST_F(NahlizeniDoKn, ACallWhileAnOperationWaitsIsRefused) {
    StrankyHledani(O, L);
    std::vector<std::string> druhe;
    // Calls into the logic from inside its own pause. The hook runs at every pause, so the check
    // for an empty list limits it to one nested call.
    O.PriCekani = [&] {
        if (druhe.empty())
            druhe.push_back(L.SetNahlizeniDoKnParID(O, 7));
    };
    EXPECT_NE(L.SetNahlizeniDoKnCuzk(O, 600001, 2, 123, 0, 0, 0, false), "");
    EXPECT_EQ(L.NahlizeniDoKnCuzk.WbStat, wbPrecteno) << "the running search goes on";
    EXPECT_EQ(druhe, std::vector<std::string>{""});
    // The refusal must come before any browser action: loading another address here would take the
    // page away from the running search.
    EXPECT_EQ(std::count(O.Log.begin(), O.Log.end(), "nav " + L.AdresaParID(7)), 0);
}

TEST_F(NahlizeniDoKn, APageWithoutTablesAndAStopEndWithoutAResult) {
    // The heading is that of a parcel page but no table follows, so the result is wbNeznama,
    // unlike the wbChyba that a Stop gives.
    O.Stranky["nav " + L.AdresaParID(5)] =
        Stranka("Informace o pozemku", {Prvek("H1", "", "Informace o pozemku")});
    EXPECT_EQ(L.SetNahlizeniDoKnParID(O, 5), "");
    EXPECT_EQ(L.NahlizeniDoKnCuzk.WbStat, wbNeznama);

    // A check code keeps the operation waiting; the user stops it.
    O.Stranky["nav " + L.AdresaParID(6)] = Stranka(
        "Informace o pozemku", {Prvek("INPUT", "ctl00_bodyPlaceHolder_captcha_radCaptcha_CaptchaTextBox")});
    // The chain is: the address brings the page with the code box, the logic calls KlikKod, that
    // queues this page, and the predicate below turns it into a Stop before the logic sees it.
    O.Stranky["kod"] = Stranka("stop"); // the user stops while the code is asked
    O.Zastav = [](const TWebStranka& p) { return p.Head == "stop"; };
    O.Log.clear();
    EXPECT_EQ(L.SetNahlizeniDoKnParID(O, 6), "");
    EXPECT_EQ(L.NahlizeniDoKnCuzk.WbStat, wbChyba);
    EXPECT_NE(std::find(O.Log.begin(), O.Log.end(), "kod"), O.Log.end()) << "the box is clicked for the user";
}

// A refused log-in is told once; later pages skip the log-in until the account changes.
TEST_F(NahlizeniDoKn, ARefusedLogInIsToldOnceAndNotTriedAgain) {
    Ucet = true;
    TWebStranka prihlaseni =
        Stranka("Přihlášení",
                {Prvek("INPUT", "j_username"), Prvek("INPUT", "j_password"), Prvek("INPUT", "buttonLogIn")});
    // CheckPage is called directly and no pages are prepared, so its actions are logged and
    // nothing follows from them.
    EXPECT_TRUE(L.CheckPage(prihlaseni, O));
    EXPECT_EQ(O.Log, std::vector<std::string>{"prihlas"});
    // The same log-in page with this text added is the service's refusal. The logic must then set
    // NespravneHeslo, tell the user and go back to the search address instead of sending the
    // log-in again.
    prihlaseni.Prvky.push_back(Prvek("DIV", "content", "Nepodařilo se přihlásit."));
    O.Log.clear();
    EXPECT_TRUE(L.CheckPage(prihlaseni, O));
    EXPECT_TRUE(L.NespravneHeslo);
    EXPECT_EQ(O.Zpravy,
              std::vector<std::string>{"Nesprávné přihlašovací údaje, vlastníci nebudou zobrazováni"});
    EXPECT_EQ(O.Log, std::vector<std::string>{"nav " + L.AdresaHledani()});
    const TWebStranka odkaz =
        Stranka("Výběr parcely", {Prvek("A", "ctl00_bodyPlaceHolder_linkPrihlaseniInfoPanel")});
    O.Log.clear();
    L.CheckPage(odkaz, O);
    // Another first action is accepted as long as it is not the click on the log-in link. The test
    // for an empty log comes first because front() needs an element.
    EXPECT_TRUE(O.Log.empty() || O.Log.front() != "klik ctl00_bodyPlaceHolder_linkPrihlaseniInfoPanel");
    L.NespravneHeslo = false; // the account changed
    EXPECT_TRUE(L.CheckPage(odkaz, O));
    EXPECT_EQ(O.Log.back(), "klik ctl00_bodyPlaceHolder_linkPrihlaseniInfoPanel");

    // The account goes to the service's own host only, also when the page goes elsewhere during the pause
    // before the log-in.
    prihlaseni.Prvky.pop_back();
    // First case: the page snapshot itself carries a foreign address.
    prihlaseni.Url = "https://jinde.test/login";
    O.Log.clear();
    L.CheckPage(prihlaseni, O);
    EXPECT_TRUE(std::find(O.Log.begin(), O.Log.end(), "prihlas") == O.Log.end());
    prihlaseni.Url = Zaklad + "login";
    // Second case: the snapshot still names the service, but the browser's address changes during
    // the pause. Checking the snapshot alone would let the log-in through, so the address has to
    // be read again after the pause.
    O.PriCekani = [this] { O.Url = "https://jinde.test/login"; };
    EXPECT_TRUE(L.CheckPage(prihlaseni, O));
    EXPECT_TRUE(std::find(O.Log.begin(), O.Log.end(), "prihlas") == O.Log.end()) << "no password sent";
}

TEST_F(NahlizeniDoKn, TheAccountGoesOnlyToTheServicesHost) {
    EXPECT_EQ(L.PuvodSluzby(), "https://nahlizeni.test");
    L.Zaklad = "http://127.0.0.1:8080/";
    // The port belongs to the origin and is kept.
    EXPECT_EQ(L.PuvodSluzby(), "http://127.0.0.1:8080");
    const struct {
        const char* zaklad;
        const char* url;
        bool smi;
    } radky[] = {
        {"https://nahlizeni.test/", "https://NAHLIZENI.test/login?x", true},
        {"https://nahlizeni.test/", "http://nahlizeni.test/login", false},
        {"https://nahlizeni.test/", "https://jinde.test/", false},
        {"https://nahlizeni.test/", "https://nahlizeni.test:8443/", false},
        {"https://nahlizeni.test/", "https://nahlizeni.test@jinde.test/", false},
        {"http://127.0.0.1:8080/", "http://127.0.0.1:8080/login", true},
        {"http://127.0.0.1:8080/", "http://127.0.0.1:8081/login", false},
        {"http://nahlizeni.test/", "http://nahlizeni.test/login", false},
    };
    for (const auto& r : radky) {
        L.Zaklad = r.zaklad;
        EXPECT_EQ(L.StrankaSluzby(r.url), r.smi) << r.zaklad << " " << r.url;
    }
    // The scheme decides, in any letter case: http and https may be opened, file and javascript
    // may not.
    EXPECT_TRUE(LzeOtevritAdresu("http://a.cz/"));
    EXPECT_TRUE(LzeOtevritAdresu("HTTPS://a.cz/"));
    EXPECT_FALSE(LzeOtevritAdresu("file:///etc/passwd"));
    EXPECT_FALSE(LzeOtevritAdresu("javascript:alert(1)"));
}

// A list whose rows all carry an area of origin, searched for a parcel without one.
TEST_F(NahlizeniDoKn, AListOfOtherAreasOfOriginNamesThem) {
    TWebTabulka t =
        Tabulka("Nalezené parcely", {{"Parcela", "KÚ původu"}, {"123", "600002"}, {"123", "600003"}});
    // The link is taken from the cell's Html, where "&" is written as an entity; UrlNahAct must
    // hold it decoded, as "id=2&x=3".
    t.Rows[1][0].Html = "<a href=\"Parcela.aspx?id=1&amp;x=2\">123</a>";
    t.Rows[2][0].Html = "<a href=\"Parcela.aspx?id=2&amp;x=3\">123</a>";
    const TWebStranka seznam = Stranka("Výběr parcely", {}, {t});
    std::string chyba;
    // A search without an area of origin matches neither row, so the call fails and lists the
    // areas found, each followed by ";".
    L.PripravHledani(600001, 2, 123, 0, 0, 0, false);
    EXPECT_FALSE(L.ParseFoundParcels(seznam, chyba));
    EXPECT_EQ(chyba, "Chybné KU původu:600002;600003;");
    // With the area of origin 600003 the second parcel row matches, although both rows show the
    // same number 123.
    L.PripravHledani(600001, 9, 123, 0, 0, 600003, false);
    L.JeJineKu = 2;
    EXPECT_TRUE(L.ParseFoundParcels(seznam, chyba));
    EXPECT_EQ(L.UrlNahAct, "Parcela.aspx?id=2&x=3");
}

TEST_F(NahlizeniDoKn, TheSpousesUnderAJointOwnershipCarryNoShare) {
    const TWebStranka p =
        Stranka("Informace o pozemku", {},
                {Tabulka("Vlastníci, jiní oprávnění", {{"SJM Novák Jan a Nováková Eva", "1/3"},
                                                       {"Novák Jan, Dlouhá 1, Bystřice", "1/3"},
                                                       {"Nováková Eva, Dlouhá 1, Bystřice", "1/3"},
                                                       {"Obec Bystřice, Náměstí 1, Bystřice", "2/3"}}),
                 Tabulka("Duplicitní zápis vlastnictví", {{"Stát, Praha", "1/1"}})});
    L.InfoPacela(p);
    const TNahlizeniDoKnCuzk& n = L.NahlizeniDoKnCuzk;
    EXPECT_EQ(n.WbStat, wbPrecteno);
    // Five entries: "1/3" for the joint record, two empty ones for the spouses, "2/3" for the
    // municipality and "D1/1" from the duplicate table, whose shares get a "D". Counting the
    // spouses' shares as well would give 5/3 instead of a whole.
    EXPECT_EQ(n.Podil, "1/3|||2/3|D1/1");
    // The joint record has no comma and so no address, but its empty place is kept to hold the
    // lists in step. This table has no heading row, and its first row counts as an owner.
    EXPECT_EQ(n.Adres, "|Dlouhá 1, Bystřice|Dlouhá 1, Bystřice|Náměstí 1, Bystřice|Praha");
    EXPECT_EQ(n.nVlast, 5);
}

// The overview of areas failing on the area's name: the tables end as read all the same.
TEST_F(NahlizeniDoKn, AFailureInTheTablesEndsTheRecordAsRead) {
    struct TVadnyPrehled : TPrehledKUPort {
        bool SetKATUZE(int32_t) override { return false; }
        int32_t BlKOD() const override { return 0; }
        int32_t PorCis() const override { return 0; }
        int32_t BlizkeKATUZEN(const TDPoint&, int32_t) override { return 0; }
        int32_t HledejKU(const std::string&, int32_t) override { throw std::runtime_error("bez přehledu"); }
    } prehled;
    // The port is a program-wide pointer to a local object, so it has to be cleared again before
    // this test returns.
    SetPrehledKU(&prehled);
    L.InfoPacela(
        Stranka("Informace o pozemku", {},
                {Tabulka("Atributy parcely",
                         {{"Výměra [m2]:", "12"}, {"Katastrální území:", "Bystřice"}, {"Číslo LV:", "9"}})}));
    SetPrehledKU(nullptr);
    EXPECT_EQ(L.NahlizeniDoKnCuzk.WbStat, wbPrecteno) << "no wait until Stop";
    EXPECT_EQ(L.NahlizeniDoKnCuzk.Vymera, 12);
    // Rows are read in order. The area's name is recorded before its lookup raises, and the
    // following "Číslo LV:" row is no longer read, so it is missing from the record.
    EXPECT_EQ(L.NahlizeniDoKnCuzk.Res, "Výměra [m2]:=12\r\nKatastrální území:=Bystřice");
}

TEST(WebStranka, TheSnapshotAndTheScriptsArguments) {
    // The bare 7 among the elements is not an object and must be skipped without losing the rest
    // of the snapshot.
    const auto s = WebStrankaZJson(R"({"url":"https://a/","head":"H","body":"<b>x</b>",
        "elements":[{"tag":"input","id":"Box","name":"n","value":"600001","checked":true,"onclick":false},7],
        "form0":["a$b"],"tables":[{"summary":"S","rows":[[{"text":"t","html":"<i>t</i>"}]]}]})");
    ASSERT_TRUE(s);
    // Tag and id are found regardless of letter case: the snapshot has "input" and "Box". The
    // assertion stops the test before the result is dereferenced.
    ASSERT_TRUE(s->PodleId("INPUT", "box"));
    EXPECT_EQ(s->PodleId("INPUT", "box")->Value, "600001");
    EXPECT_TRUE(s->PodleId("INPUT", "box")->Checked);
    EXPECT_TRUE(s->PoleFormulare("a$b"));
    ASSERT_EQ(s->Tabulky.size(), 1u);
    EXPECT_EQ(s->Tabulky[0].Rows[0][0].Html, "<i>t</i>");
    // An array at the top level and a text cut short both give no snapshot rather than an empty
    // one.
    EXPECT_FALSE(WebStrankaZJson("[1,2]"));
    EXPECT_FALSE(WebStrankaZJson("{\"url\":"));
    // A password with quotes and a line break stays one string argument; the form is filled only on a page of
    // the service's origin.
    const std::string skript = SkriptPrihlaseni("https://nahlizeni.test", "jan", "a\"b'c\\\n</script>");
    EXPECT_NE(skript.find(R"(("https://nahlizeni.test","jan","a\"b'c\\\n</script>"))"), std::string::npos)
        << skript;
    // The origin is compared as the script's first step, in the page where it runs, so on another
    // origin it returns false before touching the form.
    EXPECT_TRUE(skript.starts_with("(function(o,j,h){if(location.origin!==o)return false;")) << skript;
}

} // namespace tarvo::test
