#include "webviewing/NahlizeniDoKn.h"

#include "foundation/DSysUtil_Parcels.h" // ParcTypeCode
#include "foundation/DSysUtil_Text.h"    // TrimA, UpperAsciiA
#include "foundation/FlagScope.h"
#include "foundation/PrehledKU.h"
#include "platform/Format.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <exception>
#include <vector>

namespace tarvo {

namespace {

constexpr const char* IdKU = "ctl00_bodyPlaceHolder_vyberObecKU_vyberKU_txtKU";
constexpr const char* PoleKU = "ctl00$bodyPlaceHolder$vyberObecKU$vyberKU$btnKU";
constexpr const char* ZmenKU = "ctl00$bodyPlaceHolder$vyberObecKU$vyberKU$btnZmenKU";
constexpr const char* NeznamaStruktura = "Neznámá struktura stránky";

bool Obsahuje(std::string_view s, std::string_view co) {
    return s.find(co) != std::string_view::npos;
}

bool ZacinaNa(std::string_view s, std::string_view co) {
    return s.substr(0, co.size()) == co;
}

// The text after the first ";" (all of it without one).
std::string ZaStrednikem(std::string_view s) {
    const size_t i = s.find(';');
    return std::string(i == std::string_view::npos ? s : s.substr(i + 1));
}

// The words of a text separated by blanks.
std::vector<std::string> Slova(std::string_view s) {
    std::vector<std::string> w;
    size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && s[i] == ' ')
            ++i;
        const size_t z = i;
        while (i < s.size() && s[i] != ' ')
            ++i;
        if (i > z)
            w.emplace_back(s.substr(z, i - z));
    }
    return w;
}

// The integer of a text; 0 when it is none.
int32_t Cislo(std::string_view s) {
    int32_t v = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    return ec == std::errc() && end == s.data() + s.size() ? v : 0;
}

// The integer of the last word, brackets removed.
int32_t CisloPoslednihoSlova(std::string_view s) {
    const std::vector<std::string> w = Slova(TrimA(s));
    if (w.empty())
        return 0;
    std::string t;
    for (const char c : w.back())
        if (c != '[' && c != ']')
            t += c;
    return Cislo(t);
}

void Pridej(std::string& seznam, std::string_view s, const char* oddelovac) {
    if (!seznam.empty())
        seznam += oddelovac;
    seznam += s;
}

// A text with a legal form: its upper case holds one of the marks, searched from the last.
bool MaPravniFormu(std::string_view s) {
    static constexpr std::array<const char*, 5> Znacky{"A.S.", "A. S.", "S.R.O", "S.P.", "SPOL."};
    const std::string u = UpperAsciiA(s);
    for (auto i = Znacky.rbegin(); i != Znacky.rend(); ++i)
        if (Obsahuje(u, *i))
            return true;
    return false;
}

// The name before the first "," of a label and the address after it, trimmed.
void JmenoAdresa(std::string_view label, std::string& jmeno, std::string& adresa) {
    const size_t i = label.find(',');
    jmeno = std::string(label.substr(0, i));
    adresa = i == std::string_view::npos ? std::string() : TrimA(label.substr(i + 1));
}

// The pocet-th person of a list kept as three "|"-joined texts: name, address and share.
void PridejOsobu(int32_t pocet, const std::array<std::string, 3>& osoba, const std::array<std::string*, 3>& seznam) {
    for (size_t i = 0; i < osoba.size(); ++i)
        if (pocet == 1)
            *seznam[i] = osoba[i];
        else
            *seznam[i] += "|" + osoba[i];
}

// The link of a cell's HTML: the text after href=" up to the next quote, the first "&amp;" made "&".
std::string Odkaz(std::string_view html) {
    const size_t p = html.find("href");
    if (p == std::string_view::npos || p + 6 > html.size())
        return {};
    std::string s(html.substr(p + 6));
    s = s.substr(0, s.find('"'));
    const size_t a = s.find('&'), b = s.find(';');
    if (a != std::string::npos && b != std::string::npos && b > a)
        s = s.substr(0, a + 1) + s.substr(b + 1);
    if (const size_t c = s.find("amp;"); c != std::string::npos)
        s.erase(c, 4);
    return s;
}

// The host, port and scheme of an address; false for anything else.
bool CastiAdresy(std::string_view url, std::string& schema, std::string& host, std::string& port) {
    const size_t s = url.find("://");
    if (s == std::string_view::npos)
        return false;
    schema = UpperAsciiA(url.substr(0, s));
    std::string_view rest = url.substr(s + 3);
    rest = rest.substr(0, rest.find_first_of("/?#"));
    if (Obsahuje(rest, "@"))
        return false;
    const size_t d = rest.rfind(':');
    host = UpperAsciiA(rest.substr(0, d));
    port = d == std::string_view::npos ? (schema == "HTTPS" ? "443" : "80") : std::string(rest.substr(d + 1));
    return !host.empty();
}

} // namespace

int32_t KodSekce(const std::string& s, bool& dupl) {
    dupl = s == "Duplicitní zápis vlastnictví";
    if (s == "Atributy parcely")
        return 1;
    if (s == "Vlastníci, jiní oprávnění" || s == "Vlastnické právo" || dupl)
        return 2;
    if (ZacinaNa(s, "Správa nemovitost") || ZacinaNa(s, "Právo hospoda") ||
        ZacinaNa(s, "Příslušnost hospoda"))
        return 4;
    if (s == "Atributy stavby")
        return 8;
    if (s == "Způsob ochrany nemovitosti")
        return 256;
    if (s == "Seznam BPEJ")
        return 512;
    if (s == "Jiné zápisy")
        return 4096;
    if (s == "Omezení vlastnického práva")
        return 8192;
    return 0;
}

bool LzeOtevritAdresu(const std::string& url) {
    const std::string u = UpperAsciiA(url.substr(0, 8));
    return ZacinaNa(u, "HTTP://") || ZacinaNa(u, "HTTPS://");
}

// Addresses

std::string TNahlizeniDoKn::AdresaParID(int64_t id) const {
    return Zaklad + "ZobrazObjekt.aspx?&typ=parcela&id=" + std::to_string(id);
}

std::string TNahlizeniDoKn::AdresaXY(double X, double Y) const {
    return platform::Format("%s%sx=%0.0f&y=%0.0f&l=KN%s20def_parcely_KN",
                            {Zaklad, std::string("MapaIdentifikace.aspx?"), -Y, -X, std::string("%")});
}

std::string TNahlizeniDoKn::AdresaHledani() const {
    return Zaklad + "VyberParcelu/Parcela/InformaceO";
}

bool TNahlizeniDoKn::StrankaSluzby(const std::string& url) const {
    std::string s1, h1, p1, s2, h2, p2;
    if (!CastiAdresy(url, s1, h1, p1) || !CastiAdresy(Zaklad, s2, h2, p2))
        return false;
    return h1 == h2 && p1 == p2 && s1 == s2 && (s1 == "HTTPS" || (s1 == "HTTP" && h1 == "127.0.0.1"));
}

std::string TNahlizeniDoKn::PuvodSluzby() const {
    std::string schema, host, port;
    if (!CastiAdresy(Zaklad, schema, host, port))
        return {};
    const bool vychozi = (schema == "HTTPS" && port == "443") || (schema == "HTTP" && port == "80");
    std::string s = schema + "://" + host + (vychozi ? std::string() : ":" + port);
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

// Entry operations

// Runs an entry operation on a cleared record unless one runs already; a Stop meanwhile ends it failed.
std::string TNahlizeniDoKn::Spust(const std::function<void()>& operace) {
    if (Bezi)
        return {};
    const TFlagScope beh(Bezi);
    Zastaveno = false;
    NahlizeniDoKnCuzk.Clear();
    operace();
    if (Zastaveno)
        NahlizeniDoKnCuzk.WbStat = wbChyba;
    return NahlizeniDoKnCuzk.WbStat > 0 ? NahlizeniDoKnCuzk.Res : std::string();
}

void TNahlizeniDoKn::Zastav() {
    Zastaveno = true;
    if (Bezi)
        NahlizeniDoKnCuzk.WbStat = wbChyba;
}

std::string TNahlizeniDoKn::Zobraz(TWebOkno& o, const std::string& adresa) {
    return Spust([&] {
        NahlizeniDoKnCuzk.WbStat = wbParcela;
        Hledej(o, adresa);
        if (!Zastaveno)
            o.CekejNaStranku();
    });
}

// Loads the address with the handler installed and waits while the state is one of waiting.
void TNahlizeniDoKn::Hledej(TWebOkno& o, const std::string& adresa) {
    const TFlagScope obsluha(Obsluha);
    o.Navigate(adresa);
    o.CekejDokud([this] {
        return !Zastaveno && NahlizeniDoKnCuzk.WbStat >= 0 && NahlizeniDoKnCuzk.WbStat <= 4;
    });
}

std::string TNahlizeniDoKn::SetNahlizeniDoKnParID(TWebOkno& o, int64_t id) {
    return Zobraz(o, AdresaParID(id));
}

std::string TNahlizeniDoKn::SetNahlizeniDoKnCuzkXY(TWebOkno& o, double X, double Y) {
    return Zobraz(o, AdresaXY(X, Y));
}

std::string TNahlizeniDoKn::SetNahlizeniDoKnCuzk(TWebOkno& o, int32_t KUCis, int32_t ParSkup, int32_t ParCis,
                                                 int32_t ParPod, int32_t AZDP, int32_t AKU_P, bool JeParcN) {
    return Spust([&] {
        o.Navigate(AdresaHledani());
        o.CekejNaStranku();
        if (Zastaveno)
            return;
        JeJineKu = 0;
        UrlNahAct.clear();
        PripravHledani(KUCis, ParSkup, ParCis, ParPod, AZDP, AKU_P, JeParcN);
        Hledej(o, AdresaHledani());
        if (Zastaveno)
            return;
        o.CekejNaStranku();
        if (!Zastaveno && NahlizeniDoKnCuzk.WbStat == wbVybrana) {
            NahlizeniDoKnCuzk.WbStat = wbParcela;
            Hledej(o, Zaklad + UrlNahAct);
        }
    });
}

void TNahlizeniDoKn::PripravHledani(int32_t KUCis, int32_t ParSkup, int32_t ParCis, int32_t ParPod,
                                    int32_t AZDP, int32_t AKU_P, bool JeParcN) {
    TNahlizeniDoKnCuzk& n = NahlizeniDoKnCuzk;
    n.Clear();
    n.I_KU = KUCis;
    n.I_Skup = ParSkup;
    n.I_ParCis = ParCis;
    n.I_ParPod = ParPod;
    n.I_ParDil = 0;
    n.txt_ku = std::to_string(KUCis);
    if (JeParcN) {
        n.I_SK12 = ParSkup;
        n.I_ZDP = AZDP;
        n.I_KU_Puv = AKU_P;
        n.I_Skup = ParcTypeCode(uint8_t(AZDP), uint8_t(n.I_SK12), AKU_P, true);
    } else {
        // The numbering kind and source of each group; the last ones carry an area of origin.
        struct TSkupina {
            int32_t SK12, ZDP;
            bool Puv;
        };
        static constexpr TSkupina Skupiny[] = {{1, 0, false}, {2, 0, false}, {2, 3, false}, {1, 4, false},
                                               {2, 4, false}, {1, 6, false}, {2, 6, false}, {1, 4, true},
                                               {2, 4, true},  {1, 6, true},  {2, 6, true},  {2, 3, true}};
        if (ParSkup >= 1 && ParSkup <= 12) {
            const TSkupina& s = Skupiny[ParSkup - 1];
            n.I_SK12 = s.SK12;
            n.I_ZDP = s.ZDP;
            if (s.Puv)
                n.I_KU_Puv = AKU_P;
        }
    }
    n.txt_Skup = std::to_string(n.I_Skup);
    n.txt_parcis = std::to_string(ParCis);
    n.txt_parpod = ParPod == 0 ? std::string() : std::to_string(ParPod);
}

// The page handler

void TNahlizeniDoKn::DokumentHotov(const TWebStranka& p, TWebOkno& o) {
    if (Zastaveno)
        return;
    try {
        if (CheckPage(p, o)) {
            PgHead = p.Head;
            AntiRobot(1, o);
            return;
        }
        TNahlizeniDoKnCuzk& n = NahlizeniDoKnCuzk;
        if (!ZacinaNa(PgHead, "Informace o pozemku") && !ZacinaNa(PgHead, "Výběr parcely")) {
            n.WbStat = wbNeznama;
            n.LabErr = NeznamaStruktura;
            return;
        }
        if (JeInfoParcela) {
            InfoPacela(p);
            AntiRobot(2, o);
            return;
        }
        AntiRobot(1, o);
        if (Zastaveno || !VyberKU(p, o))
            return;
        if (p.PodleId("DIV", "ctl00_bodyPlaceHolder_panelSeznamParcel")) {
            std::string chyba;
            if (ParseFoundParcels(p, chyba)) {
                n.WbStat = wbVybrana;
            } else {
                n.WbStat = wbChyba;
                n.LabErr = chyba.empty() ? NeznamaStruktura : chyba;
            }
            return;
        }
        VyplnFormular(p, o);
    } catch (const std::exception&) {
        // The wait goes on until another page completes or the user stops.
    }
}

// The area choice: true when the page confirms the searched area, else the page was sent for it.
bool TNahlizeniDoKn::VyberKU(const TWebStranka& p, TWebOkno& o) {
    TNahlizeniDoKnCuzk& n = NahlizeniDoKnCuzk;
    const TWebPrvek* box = p.PoleFormulare(PoleKU) ? p.PodleId("INPUT", IdKU) : nullptr;
    if (box) {
        if (ZaStrednikem(box->Value) != n.txt_ku) {
            o.Hodnota("INPUT", IdKU, n.txt_ku);
            n.WbStat = wbCeka;
            o.KlikInput(PoleKU);
            return false;
        }
        return true;
    }
    const TWebPrvek* lbl = p.PodleId("SPAN", "ctl00_bodyPlaceHolder_vyberObecKU_vyberKU_lblKU");
    if (!lbl) {
        n.WbStat = wbChyba;
        n.LabErr = NeznamaStruktura;
        return false;
    }
    if (ZaStrednikem(lbl->Text) != n.txt_ku) {
        n.WbStat = wbCeka;
        o.KlikInput(ZmenKU);
        return false;
    }
    return true;
}

void TNahlizeniDoKn::VyplnFormular(const TWebStranka& p, TWebOkno& o) {
    TNahlizeniDoKnCuzk& n = NahlizeniDoKnCuzk;
    const bool zjednodusena = n.I_Skup >= 3; // a parcel of the simplified record
    const std::string typ =
        zjednodusena ? "ctl00_bodyPlaceHolder_typParcely_1" : "ctl00_bodyPlaceHolder_typParcely_0";
    if (const TWebPrvek* t = p.PodleId("INPUT", typ); t && !t->Checked) {
        const bool znovu = t->OnClick; // the page reloads
        o.Klik("INPUT", typ);
        if (znovu)
            return;
    }
    if (zjednodusena && p.PodleId("SELECT", "ctl00_bodyPlaceHolder_zdrojZE")) {
        if (n.I_Skup > 7) {
            if (n.I_Skup == 12) {
                n.I_ZDP = 3;
            } else if (JeJineKu < 3) {
                n.I_ZDP = JeJineKu + 4;
                JeJineKu += 2;
            }
        }
        o.Hodnota("SELECT", "ctl00_bodyPlaceHolder_zdrojZE", std::to_string(n.I_ZDP));
    }
    if (p.PodleId("SPAN", "ctl00_bodyPlaceHolder_druhCislovani")) {
        const std::string druh =
            n.I_SK12 == 1 ? "ctl00_bodyPlaceHolder_druhCislovani_0" : "ctl00_bodyPlaceHolder_druhCislovani_1";
        if (const TWebPrvek* d = p.PodleId("INPUT", druh); d && !d->Checked)
            o.Klik("INPUT", druh);
    }
    o.Pole("ctl00$bodyPlaceHolder$txtParcis", n.txt_parcis);
    o.Pole("ctl00$bodyPlaceHolder$txtParpod", n.txt_parpod);
    o.KlikInput("ctl00$bodyPlaceHolder$btnVyhledat");
}

bool TNahlizeniDoKn::CheckPage(const TWebStranka& p, TWebOkno& o) {
    TNahlizeniDoKnCuzk& n = NahlizeniDoKnCuzk;
    JeInfoParcela = false;
    n.BodyInnerHTML = p.Body;
    PgHead = p.Head;
    // Asked only on the log-in pages: it reads the secret store.
    const auto ucet = [this] { return UcetNastaven && UcetNastaven(); };
    if (!NespravneHeslo && p.PodleId("A", "ctl00_bodyPlaceHolder_linkPrihlaseniInfoPanel") && ucet()) {
        o.Cekej(400);
        if (!Zastaveno)
            o.Klik("A", "ctl00_bodyPlaceHolder_linkPrihlaseniInfoPanel");
        return true;
    }
    if (p.PodleId("BUTTON", "dpSubmitBtn") && ucet()) {
        if (NespravneHeslo) {
            o.Back();
        } else {
            o.Cekej(400);
            if (!Zastaveno)
                o.Klik("BUTTON", "dpSubmitBtn");
        }
        return true;
    }
    // The account goes only to the service's own log-in form.
    if (StrankaSluzby(p.Url) && p.PodleId("INPUT", "j_username") && p.PodleId("INPUT", "j_password") &&
        p.PodleId("INPUT", "buttonLogIn") && ucet()) {
        if (const TWebPrvek* c = p.PodleId("DIV", "content");
            c && Obsahuje(c->Text, "Nepodařilo se přihlásit"))
            NespravneHeslo = true;
        if (NespravneHeslo) {
            o.Zprava("Nesprávné přihlašovací údaje, vlastníci nebudou zobrazováni");
            o.Navigate(AdresaHledani());
        } else {
            o.Cekej(400);
            if (!Zastaveno && StrankaSluzby(o.Adresa())) // the page may have gone elsewhere meanwhile
                o.Prihlas();
        }
        return true;
    }
    if (const TWebPrvek* h = p.PodleId("DIV", "ctl00_bodyPlaceHolder_hlaseni")) {
        if (n.WbStat == wbParcela && JeJineKu == 2)
            return false; // the retry with the other source follows
        n.WbStat = wbChyba;
        n.LabErr = h->Text;
        return true;
    }
    if (p.PodleTextu("H1", "Informace o pozemku")) {
        JeInfoParcela = true;
        return false;
    }
    if (const TWebPrvek* panel = p.PodleId("DIV", "ctl00_bodyPlaceHolder_vyberObecKU_vyberKU_panelKU")) {
        const std::string t = TrimA(panel->Text);
        if (Obsahuje(t, "chyba")) {
            n.WbStat = wbChyba;
            const size_t i = t.find('\n');
            n.LabErr = i == std::string::npos ? t : TrimA(t.substr(i + 1));
            return true;
        }
        if (ZaStrednikem(t) == n.txt_ku && n.WbStat < wbParcela)
            n.WbStat = wbParcela;
        size_t i = p.Body.find("lbl_chyby");
        if (i == std::string::npos)
            i = p.Body.find("chyba");
        if (i == std::string::npos)
            return false;
        n.WbStat = wbChyba;
        std::string s = p.Body.substr(i, 1023);
        s = s.substr(0, s.find('<'));
        const size_t g = s.find('>');
        n.LabErr = g == std::string::npos || g + 1 >= s.size() ? s.substr(0, g) : s.substr(g + 1);
        return true;
    }
    if (UpperAsciiA(p.Head) == UpperAsciiA("Informace o parcele | Nahlížení do katastru nemovitostí"))
        return false;
    if (p.PodleId("INPUT", IdKontrolnihoKodu)) {
        n.WbStat = wbKod;
        n.LabErr = "kontrolní kód";
        o.KlikKod();
        return true;
    }
    n.WbStat = wbChyba;
    n.LabErr = "Neznámý obsah HTML !!";
    return true;
}

// The list of found parcels

bool TNahlizeniDoKn::ParseFoundParcels(const TWebStranka& p, std::string& chyba) {
    const TNahlizeniDoKnCuzk& n = NahlizeniDoKnCuzk;
    const std::string puvod = n.I_KU_Puv > 6000 ? std::to_string(n.I_KU_Puv) : std::string();
    std::vector<std::string> oblasti;
    for (const TWebTabulka& t : p.Tabulky) {
        if (t.Summary != "Nalezené parcely")
            continue;
        for (size_t r = 1; r < t.Rows.size(); ++r) {
            const std::vector<TWebBunka>& radek = t.Rows[r];
            const size_t pocet = std::min<size_t>(radek.size(), 16);
            std::string odkaz;
            for (size_t c = 0; c < pocet; ++c)
                if (Obsahuje(radek[c].Html, "href"))
                    odkaz = Odkaz(radek[c].Html);
            if (odkaz.empty() || pocet == 0)
                continue;
            const std::string posledni = TrimA(radek[pocet - 1].Text);
            if (JeJineKu == 0 && posledni.empty()) {
                UrlNahAct = odkaz;
                return true;
            }
            if (!posledni.empty()) {
                if (oblasti.size() < 16)
                    oblasti.push_back(posledni);
                if (JeJineKu != 0 && posledni == puvod) {
                    UrlNahAct = odkaz;
                    return true;
                }
            }
        }
    }
    if (!oblasti.empty()) {
        chyba = "Chybné KU původu:";
        for (const std::string& o : oblasti)
            chyba += o + ";";
    }
    return false;
}

// The parcel's information tables

void TNahlizeniDoKn::InfoPacela(const TWebStranka& p) {
    TNahlizeniDoKnCuzk& n = NahlizeniDoKnCuzk;
    if (p.Tabulky.empty()) {
        n.WbStat = wbNeznama;
        return;
    }
    n.WbStat = wbKod;
    std::vector<std::string> res;
    std::string parcela, budova, podBudovou;
    int32_t obec = 0, sjm = 0;
    try {
        for (const TWebTabulka& t : p.Tabulky) {
            bool dupl = false;
            int32_t sekce = KodSekce(t.Summary, dupl);
            n.IStat |= sekce;
            for (const std::vector<TWebBunka>& radek : t.Rows) {
                if (radek.empty())
                    continue;
                const std::string label = radek[0].Text;
                std::string value = radek.size() > 1 ? radek[1].Text : std::string();
                for (size_t c = 2; c < radek.size(); ++c)
                    value += "|" + radek[c].Text;
                res.push_back(label + "=" + value);
                const auto hlavicka = [&] {
                    return Obsahuje(label, "Vlastnické") || Obsahuje(label, "Jméno/ná");
                };
                switch (sekce) {
                case 1:
                    if (Obsahuje(label, "Výměra")) {
                        const std::vector<std::string> w = Slova(value);
                        n.Vymera = w.empty() ? 0 : Cislo(w.front());
                    } else if (label == "Obec:") {
                        obec = CisloPoslednihoSlova(value);
                    } else if (label == "Katastrální území:" && n.txt_ku.empty()) {
                        n.I_KU = Obsahuje(value, "[") ? CisloPoslednihoSlova(value)
                                                      : PrehledKU().HledejKU(TrimA(value), obec);
                        n.txt_ku = std::to_string(n.I_KU);
                    } else if (label == "Parcelní číslo:" && n.txt_parcis.empty()) {
                        std::string v = TrimA(value);
                        if (Obsahuje(v, "st")) {
                            n.I_SK12 = 1;
                            const size_t b = v.find(' ');
                            v = b == std::string::npos ? std::string() : TrimA(v.substr(b + 1));
                        } else {
                            n.I_SK12 = 2;
                        }
                        parcela = v;
                        n.txt_Skup = std::to_string(n.I_SK12);
                        const size_t lomitko = v.find('/');
                        n.txt_parcis = v.substr(0, lomitko);
                        n.txt_parpod = lomitko == std::string::npos ? std::string() : v.substr(lomitko + 1);
                    } else if (label == "Typ parcely:") {
                        n.TypParc = value;
                    } else if (label == "Určení výměry:") {
                        n.UrcVym = value;
                    } else if (label == "Mapový list:") {
                        n.MapList = value;
                    } else if (label == "Způsob využití:") {
                        n.VyuzParc = value;
                    } else if (label == "Druh pozemku:") {
                        n.DruhPoz = value;
                    } else if (label == "Ochrana") {
                        n.Ochrana = value;
                    } else if (label == "Číslo LV:") {
                        n.CisLV = value;
                    } else if (label == "Stavba na pozemku:") {
                        n.Budova = value;
                    } else if (label == "Původní k.ú.:") {
                        n.I_KU_Puv = CisloPoslednihoSlova(value);
                    }
                    break;
                case 2: {
                    if (hlavicka())
                        break;
                    if (ZacinaNa(label, "Správa nemovitost") || ZacinaNa(label, "Právo hospoda") ||
                        ZacinaNa(label, "Hospodaření se") || ZacinaNa(label, "Příslušnost hospoda")) {
                        sekce = 4;
                        break;
                    }
                    std::string jmeno, adresa, podil = value;
                    JmenoAdresa(label, jmeno, adresa);
                    if (MaPravniFormu(adresa)) {
                        std::string forma, zbytek;
                        JmenoAdresa(adresa, forma, zbytek);
                        jmeno += ", " + TrimA(forma);
                        adresa = zbytek;
                    }
                    ++n.nVlast;
                    if (Obsahuje(jmeno, "SJM") && adresa.empty()) {
                        sjm = 2;
                    } else if (n.nVlast > 1 && !Obsahuje(jmeno, "SJM") && sjm > 0) {
                        --sjm;
                        podil.clear();
                    }
                    if (dupl)
                        podil = "D" + podil;
                    PridejOsobu(n.nVlast, {jmeno, adresa, podil}, {&n.Vlast, &n.Adres, &n.Podil});
                    break;
                }
                case 4: {
                    if (hlavicka())
                        break;
                    std::string jmeno, adresa, podil = value;
                    JmenoAdresa(label, jmeno, adresa);
                    ++n.nSprav;
                    if (dupl)
                        podil = "D" + podil;
                    PridejOsobu(n.nSprav, {jmeno, adresa, podil}, {&n.Spravce, &n.SAdres, &n.SPodil});
                    break;
                }
                case 8:
                    if (label == "Budova s číslem popisným:") {
                        const std::string b = TrimA(ZaStrednikem(value));
                        if (!b.empty()) {
                            budova = b;
                            n.Budova = b;
                        }
                    } else if (label == "Stavba stojí na pozemku:") {
                        const size_t b = value.find(' ');
                        const std::string s =
                            b == std::string::npos ? std::string() : TrimA(value.substr(b + 1));
                        if (!s.empty() && s != parcela) {
                            podBudovou = s;
                            n.Budova = budova + " p.č." + s;
                        }
                    } else if (label == "Stavební objekt:" && !value.empty() && budova.empty()) {
                        budova = value + (podBudovou.empty() ? std::string() : " p.č." + podBudovou);
                        n.Budova = budova;
                    }
                    break;
                case 256:
                    if (label != "Typ" && label != "Název")
                        Pridej(n.Ochrana, label, "|");
                    break;
                case 512:
                    if (label != "BPEJ") {
                        ++n.nBPJ;
                        Pridej(n.BpjK, label, ",");
                        Pridej(n.BpjP, value, ",");
                    }
                    break;
                case 4096:
                case 8192:
                    if (label != "Typ" && label != "Název") {
                        ++(sekce == 4096 ? n.nJine : n.nOmez);
                        Pridej(sekce == 4096 ? n.JineZap : n.OmezVla, label, ",");
                    }
                    break;
                default:
                    break;
                }
            }
        }
    } catch (const std::exception&) {
        // What was read stays: the record ends as read all the same.
    }
    n.WbStat = wbPrecteno;
    n.LabErr.clear();
    n.Res.clear();
    for (size_t i = 0; i < res.size(); ++i)
        n.Res += (i ? "\r\n" : "") + res[i];
}

void TNahlizeniDoKn::AntiRobot(int32_t typ, TWebOkno& o) {
    if (NahlizeniDoKnCuzk.WbStat == wbKod)
        return;
    const int32_t ms = typ == 1 ? 3000 + int32_t(Nahoda() % 2000) : 7000 + int32_t(Nahoda() % 10000);
    o.Cekej(JedeDavka ? (ms / 10 + 1) * 10 : 100);
}

} // namespace tarvo
