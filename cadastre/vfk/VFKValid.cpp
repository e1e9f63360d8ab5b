#include "cadastre/vfk/VFKValid.h"

#include "cadastre/vfk/DVfkType.h"
#include "cadastre/vfk/VFKOBJ.h"
#include "cadastre/vfk/VfkPorts.h"
#include "foundation/DStream.h"
#include "foundation/DStream_RecFile.h"
#include "foundation/DStream_TxFile.h"
#include "foundation/DSysUtil_Text.h"
#include "foundation/SIGLIB_CodePage.h"
#include "platform/Files.h"
#include "platform/Format.h"
#include "platform/Path.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <unistd.h>

namespace tarvo {

using platform::Format;

namespace {

#pragma pack(push, 1)
// One occurrence of an identifier in the input.
struct TF1Rec {
    TVfkShortStr<255> id;
    int32_t radek = 0;   // physical line of the occurrence
    int32_t blok = 0;    // index in IdBloky
    int32_t sloupec = 0; // index among the block's identifier columns
    int32_t f2 = 0;      // the identifier's record in F2
};
// One distinct identifier and its answer in F3.
struct TF2Rec {
    TVfkShortStr<255> id;
    int32_t pos = 0;
    int32_t len = 0;
};
#pragma pack(pop)
static_assert(sizeof(TF1Rec) == 272 && sizeof(TF2Rec) == 264);

constexpr int32_t BatchSize = 100;
constexpr std::string_view IdBloky[] = {"OPSUB", "VLA", "RL", "OBESMF", "JPV"};
// Identifier columns by whole name; the later names of an entry are older spellings of the same column.
const std::vector<std::vector<std::string_view>> IdSloupce[] = {
    {{"ID"},
     {"ID_JE_1_PARTNER_BSM", "JE_1_PARTNER_BSM"},
     {"ID_JE_2_PARTNER_BSM", "JE_2_PARTNER_BSM"},
     {"ID_ZDROJ"},
     {"ID_NADRIZENE_PO", "NADRIZENE_PO"}},
    {{"OPSUB_ID"}},
    {{"OPSUB_ID"}},
    {{"OPSUB_ID"}},
    {{"OPSUB_ID_PRO"}, {"OPSUB_ID_K"}, {"OPSUB_ID_2_PRO"}},
};
constexpr std::string_view Neodpovedi[] = {"OPRAVNENY_SUBJEKT_NEEXISTUJE", "NEPLATNY_IDENTIFIKATOR",
                                           "EXPIROVANY_IDENTIFIKATOR"};
constexpr std::string_view PseudoKeys =
    "&HVERZE,&HVYTVORENO,&HPUVOD,&HCODEPAGE,&HSKUPINA,&HZMENY,&HOSOBDATA,&HKATUZE,&DKATUZE,&HOPSUB,&HPAR,";

int32_t IdBlokIndex(std::string_view name) {
    for (int32_t i = 0; i < 5; ++i)
        if (IdBloky[i] == name)
            return i;
    return -1;
}

// The identifier column (index into IdSloupce[blok]) that a column name is, or -1.
int32_t IdSloupec(int32_t blok, std::string_view name) {
    const auto& cols = IdSloupce[blok];
    for (size_t k = 0; k < cols.size(); ++k)
        if (std::find(cols[k].begin(), cols[k].end(), name) != cols[k].end())
            return static_cast<int32_t>(k);
    return -1;
}


} // namespace

std::string VfkNowText() {
    const std::time_t t = std::time(nullptr);
    std::tm lt{};
    localtime_r(&t, &lt);
    char b[80]; // room for any int the fields can hold, so the text is never cut
    std::snprintf(b, sizeof b, "%02d.%02d.%04d %02d:%02d:%02d", lt.tm_mday, lt.tm_mon + 1, lt.tm_year + 1900,
                  lt.tm_hour, lt.tm_min, lt.tm_sec);
    return b;
}

namespace {

std::string FromCp1250(std::string_view s) {
    return CodePageToUtf8(TCodePage::Cp1250, s);
}

// The physical lines of a row: a break after every continuation mark.
std::vector<std::string> SplitAtMarks(const std::string& row, bool utf8) {
    const std::string_view mark = utf8 ? "\xC2\xA4" : "\xA4";
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t p; (p = row.find(mark, start)) != std::string::npos;) {
        lines.push_back(row.substr(start, p + mark.size() - start));
        start = p + mark.size();
    }
    lines.push_back(row.substr(start));
    return lines;
}

// The forms in which an answer may echo the password: as text, as the request encoded it (either case
// of hexadecimal digits, a blank also as '+'); the longest first.
std::vector<std::string> FormyHesla(const std::string& heslo) {
    if (heslo.empty())
        return {};
    const std::string encoded = platform::HttpEncode(heslo);
    std::string lower = encoded;
    for (size_t i = 0; i + 2 < lower.size(); ++i)
        if (lower[i] == '%') {
            lower[i + 1] = static_cast<char>(std::tolower(static_cast<unsigned char>(lower[i + 1])));
            lower[i + 2] = static_cast<char>(std::tolower(static_cast<unsigned char>(lower[i + 2])));
        }
    std::vector<std::string> forms = {FromCp1250(heslo),
                                      heslo,
                                      encoded,
                                      lower,
                                      ReplaceAllA(encoded, "%20", "+", false),
                                      ReplaceAllA(lower, "%20", "+", false)};
    std::sort(forms.begin(), forms.end(),
              [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
    forms.erase(std::unique(forms.begin(), forms.end()), forms.end());
    return forms;
}

} // namespace

// Relay

TVfkHttpRelay::TVfkHttpRelay(std::string url, platform::THttpOptions options)
    : FUrl(std::move(url)), FOptions(std::move(options)) {
    while (!FUrl.empty() && FUrl.back() == '/')
        FUrl.pop_back();
}

bool TVfkHttpRelay::Post(const platform::THttpFields& fields, std::string& answer, std::string& error) {
    platform::THttpAnswer a = platform::HttpPostForm(FUrl + "/WSDP_Vyhledat.php", fields, FOptions);
    if (!a.Ok) {
        error = a.Error;
        return false;
    }
    answer = std::move(a.Body);
    return true;
}

std::map<std::string, std::string> VfkHeadKeys(const std::string& fileName, std::string_view keyList) {
    std::map<std::string, std::string> keys;
    std::ifstream in(fileName, std::ios::binary);
    std::string head(2048, '\0');
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    head.resize(static_cast<size_t>(in.gcount()));
    size_t pos = 0;
    while (pos < head.size()) {
        size_t e = head.find_first_of("\r\n", pos);
        if (e == std::string::npos)
            e = head.size();
        const std::string_view line = std::string_view(head).substr(pos, e - pos);
        pos = e + 1;
        const size_t semi = line.find(';');
        if (semi == std::string_view::npos || semi == 0)
            continue;
        const std::string key(line.substr(0, semi));
        for (size_t k = 0; k < keyList.size();) {
            const size_t c = keyList.find(',', k);
            if (keyList.substr(k, c - k) == key) {
                keys[key] = std::string(line.substr(semi + 1));
                break;
            }
            k = c == std::string_view::npos ? keyList.size() : c + 1;
        }
    }
    return keys;
}

std::string OpravUvozovky(std::string_view answer) {
    std::string r(answer);
    int s = 0;
    for (size_t i = 0; i < r.size(); ++i) {
        const char c = r[i];
        switch (s) {
        case 0:
            s = c == '"' ? 1 : c == ';' ? 0 : 2;
            break;
        case 1:
            s = c == '"' ? 3 : 4;
            break;
        case 2:
            if (c == '"')
                r[i] = '\'';
            else if (c == ';')
                s = 0;
            break;
        case 3:
            if (c == '"')
                s = 5;
            else if (c == ';')
                s = 0;
            else
                r[i - 1] = '\'', s = 4;
            break;
        case 4:
        case 5:
            s = c == '"' ? 6 : 4;
            break;
        case 6:
            if (c == '"')
                s = 4;
            else if (c == ';')
                s = 0;
            else
                r[i - 1] = '\'', s = 4;
            break;
        }
    }
    return r;
}

// Conversion

struct TVfkOdpseudonymizace::TPrace {
    struct TDef {
        bool known = false;
        bool rewritten = false;
        std::vector<std::string> names, types;
        std::vector<int32_t> idPos; // per identifier column, its position among the values, or -1
    };

    IVfkRelay* relay = nullptr;
    std::unique_ptr<TxFile> in;
    TxFile* out = nullptr; // the writer of the converted file while the passes run
    std::unique_ptr<TFile_Rec> f1, f2;
    std::unique_ptr<TEFileStream> f3;
    int64_t f3Size = 0;
    TDef defs[5];
    int32_t lines = 0;
    int32_t outLines = 0;
    bool firstPass = true;
};

TVfkOdpseudonymizace::TVfkOdpseudonymizace(std::string fileName) : nm(std::move(fileName)) {
    // The result files tell the import how this run ended: those of an earlier run go at once.
    ::unlink(platform::ChangeFileExt(nm, ".PRN").c_str());
    ::unlink(platform::ChangeFileExt(nm, ".PRT").c_str());
}

TVfkOdpseudonymizace::~TVfkOdpseudonymizace() = default;

void TVfkOdpseudonymizace::Pis(const std::string& text, int32_t request) {
    std::string message = text;
    for (const std::string& form : FHeslo)
        message = ReplaceAllA(message, form, "*****", false);
    if (request > 0) {
        const std::string line = VfkNowText() + Format(" (%d) ", {request}) + message;
        for (size_t n = 0; n < 2 && n < Memo1.size(); ++n) {
            std::string& last = Memo1[Memo1.size() - 1 - n];
            if (last.find(message) != std::string::npos) {
                last = line;
                if (OnProtokol)
                    OnProtokol();
                return;
            }
        }
        Memo1.push_back(line);
    } else {
        Memo1.push_back(VfkNowText() + " " + message);
    }
    if (OnProtokol)
        OnProtokol();
}

void TVfkOdpseudonymizace::Panel(const std::string& text) {
    if (OnPanel)
        OnPanel(text);
}

bool TVfkOdpseudonymizace::Pump() {
    if (OnPump)
        OnPump();
    return errcode != -20;
}

void TVfkOdpseudonymizace::Nesmysl(int32_t line, const std::string& text) {
    Pis(Format("Nečekaná struktura vstupního souboru - řádek %d", {line}) + " " + FromCp1250(text));
    errcode = -4;
}

bool TVfkOdpseudonymizace::Start(IVfkRelay* relay) {
    WSDPUcet = VfkPorts().Account.WSDPUcet();
    WSDPHeslo = VfkPorts().Account.WSDPHeslo();
    FHeslo = FormyHesla(WSDPHeslo);
    if (WSDPUcet.empty() || WSDPHeslo.empty())
        return false;
    if (!platform::FileExists(nm)) {
        errcode = -21;
        VfkPorts().Ui->MessageBox("Upozornění", "Vstupní soubor neexistuje");
        UlozProtokol();
    } else if (TestPseudonymu()) {
        PrevedVFK(relay);
    } else {
        errcode = -22;
        VfkPorts().Ui->MessageBox("Upozornění", "Vstupní soubor nevyžaduje odpseudonymizaci, obsahuje osobní data");
        UlozProtokol();
    }
    return true;
}

bool TVfkOdpseudonymizace::TestPseudonymu() {
    Memo1.clear();
    const auto keys = VfkHeadKeys(nm, PseudoKeys);
    const auto value = [&keys](const char* k) {
        const auto it = keys.find(k);
        return it == keys.end() ? std::string() : it->second;
    };
    bool yes = false;
    if (keys.count("&HZMENY") != 0 && value("&HZMENY") != "0")
        yes = false;
    else if (value("&HSKUPINA").find("VLST") != std::string::npos)
        yes = keys.count("&HOSOBDATA") != 0 && value("&HOSOBDATA") == "0";
    IsUTF8 = yes && value("&HCODEPAGE").find("UTF-8") != std::string::npos;
    Pis(Format("UTF-8=%d", {IsUTF8 ? 1 : 0}));
    return yes;
}

bool TVfkOdpseudonymizace::RelayReady(TPrace& w) {
    const std::string url = w.relay ? w.relay->Url() : std::string();
    if (url.empty()) {
        Pis("Adresa převodní služby není nastavena (WSDP RelayUrl), nic nebylo odesláno");
        errcode = -15;
        return false;
    }
    if (url.rfind("https://", 0) != 0) {
        Pis("Adresa převodní služby " + url + " nezačíná https:// (WSDP RelayUrl), nic nebylo odesláno");
        errcode = -15;
        return false;
    }
    const std::string host = platform::HttpHostOf(url);
    if (VfkContext().PotvrzenyHost == host && !host.empty())
        return true;
    if (host.empty() ||
        !VfkPorts().Ui->Confirm("Upozornění", "Účet a heslo ke službám WSDP budou odeslány převodní službě na " +
                                                  host + ". Pokračovat?")) {
        Pis("Odeslání údajů na " + host + " nebylo potvrzeno, nic nebylo odesláno");
        errcode = -15;
        return false;
    }
    VfkContext().PotvrzenyHost = host;
    return true;
}

bool TVfkOdpseudonymizace::Odesli(TPrace& w, int32_t first, const std::vector<std::string>& ids) {
    if (!RelayReady(w))
        return false;
    std::string joined;
    for (const auto& id : ids)
        joined += (joined.empty() ? "" : ",") + id;
    const platform::THttpFields fields = {{"POSIdents", joined},
                                          {"Sluzba", "CtiOs"},
                                          {"Funkce", "ctios"},
                                          {"WSDP_UserName", WSDPUcet},
                                          {"WSDP_Password", WSDPHeslo}};
    ++FRequests;
    Pis("Vydán požadavek ctiOs", FRequests);
    std::string raw, error;
    if (!w.relay->Post(fields, raw, error)) {
        errcode = -15;
        Pis(error);
        return false;
    }
    const std::string a = Utf8ToCodePage(raw, '\xBF');
    Pis("Zpracovávám odpověď služby ctiOs", FRequests);
    size_t h = a.find("<h2>Problem");
    if (h == std::string::npos)
        h = a.find("<h2>Exception");
    if (h != std::string::npos) {
        errcode = -16;
        const size_t e = a.find("</h2>", h + 4);
        Pis(FromCp1250(a.substr(h + 4, e == std::string::npos ? std::string::npos : e - h - 4)));
        return false;
    }
    const std::string mark = "<p name=\"result\">";
    const std::string endMark = "</p name=\"result\">";
    const size_t m = a.find(mark);
    if (m == std::string::npos) {
        Pis("Nečekaná odpověď serveru " + platform::HttpHostOf(w.relay->Url()));
        Pis(FromCp1250(a));
        errcode = -5;
        return false;
    }
    const size_t e = a.find(endMark, m + mark.size());
    if (e == std::string::npos)
        return true;
    std::string text = a.substr(m + mark.size(), e - m - mark.size()) + "<br>";
    text.erase(std::remove_if(text.begin(), text.end(), [](char c) { return c == '\r' || c == '\n'; }), text.end());
    for (size_t p = 0, q; (q = text.find("<br>", p)) != std::string::npos; p = q + 4) {
        const std::string line = text.substr(p, q - p);
        if (line.empty())
            continue;
        const size_t bar = line.find('|');
        if (bar == std::string::npos) {
            Pis("Nestandardni situace s1=" + FromCp1250(line));
            errcode = -6;
            return false;
        }
        const std::string seq = line.substr(0, bar);
        const size_t bar2 = line.find('|', bar + 1);
        const std::string id = line.substr(bar + 1, bar2 == std::string::npos ? std::string::npos : bar2 - bar - 1);
        const std::string answer = bar2 == std::string::npos ? std::string() : line.substr(bar2 + 1);
        int64_t n = -1;
        const bool numeric = !seq.empty() && seq.size() < 10 && std::all_of(seq.begin(), seq.end(), [](char c) {
            return c >= '0' && c <= '9';
        });
        if (!numeric) {
            Pis("Nenumericky udaj v poradovem cisle vety v bafru");
            Pis("  s1=" + FromCp1250(line));
            Pis(Format("  count(S1L)=%d, F1.num=%d,F2.num=%d",
                       {static_cast<int32_t>(ids.size()), w.f1->NumRec(), w.f2->NumRec()}));
            if (++FNonNumeric > 10) {
                errcode = -8;
                return false;
            }
            continue;
        }
        n = std::stoll(seq);
        if (n >= static_cast<int64_t>(ids.size()) || id != ids[static_cast<size_t>(n)]) {
            Pis("Nesouhlasi POP_SUB_ID");
            errcode = -7;
            return false;
        }
        if (std::any_of(std::begin(Neodpovedi), std::end(Neodpovedi),
                        [&answer](std::string_view s) { return answer.find(s) != std::string::npos; })) {
            if (FMarked++ < 10)
                Pis(FromCp1250(answer) + " " + FromCp1250(id));
            continue;
        }
        const std::string fixed = OpravUvozovky(answer);
        TF2Rec r;
        w.f2->ReadRecNum(&r, first + static_cast<int32_t>(n));
        r.pos = static_cast<int32_t>(w.f3Size);
        r.len = static_cast<int32_t>(fixed.size());
        w.f3->Seek(w.f3Size, TSeekOrigin::soBeginning);
        w.f3->WriteBuffer(fixed.data(), r.len);
        w.f3Size += r.len;
        w.f2->WriteRecNum(&r, first + static_cast<int32_t>(n));
    }
    return true;
}

void TVfkOdpseudonymizace::PrevedVFK(IVfkRelay* relay) {
    TPrace w;
    w.relay = relay;
    errcode = 0;
    FRequests = FMarked = FNonNumeric = 0;
    try {
        w.in = TxFile::openR(nm);
    } catch (const std::exception&) {
        errcode = -1;
        Pis("Nebylo mozne otevrit vstupni soubor " + nm);
    }
    if (errcode == 0) {
        try {
            w.f1 = std::make_unique<TFile_Rec>("$.$", platform::fmCreate, 0, int32_t(sizeof(TF1Rec)), styBuffered);
            w.f2 = std::make_unique<TFile_Rec>("$.$", platform::fmCreate, 0, int32_t(sizeof(TF2Rec)), styBuffered);
            w.f3 = std::make_unique<TEFileStream>("$.$", platform::fmCreate, 0600);
            const uint32_t zero = 0;
            w.f3->WriteBuffer(&zero, 4);
            w.f3Size = 4;
        } catch (const std::exception&) {
            errcode = -2;
            Pis("Nebylo mozne otevrit pracovni soubor " + nm);
        }
    }
    // The converted file takes the input's name only when complete, the input kept as the backup; it
    // holds personal data, so it is private.
    struct TNotConverted {};
    bool written = false, passed = false, inputClosed = false;
    const auto closeInput = [&] {
        if (!inputClosed)
            Pis("Soubor vstupní se uzavírá.");
        inputClosed = true;
        w.in.reset();
    };
    if (errcode == 0) {
        try {
            WriteTextFile(
                nm,
                [&](TxFile& out) {
                    w.out = &out;
                    Pis(Format("Otevřen soubor %s velikost %d byte", {nm, w.in->delka()}));
                    bool ok = PrvniPruchod(w);
                    if (ok) {
                        ok = DruhyPruchod(w);
                        if (ok)
                            Pis(Format("Dokončena tvorba výstupního vfk souboru, obsahuje %d řádků.", {w.outLines}));
                        Panel("");
                    }
                    if (!ok) {
                        if (errcode == 0)
                            errcode = -4;
                        throw TNotConverted{};
                    }
                    passed = true;
                    closeInput();
                    out.Flush();
                    platform::KeepBackupOf(nm, platform::ChangeFileExt(nm, ".vfkbck"));
                },
                platform::TFileRights::Private);
            written = true;
        } catch (const TNotConverted&) {
        } catch (const platform::Exception& e) {
            if (!passed)
                throw;
            errcode = -3;
            Pis(std::string("Nebylo mozne zapsat vystupni soubor ") + e.what());
        }
        w.out = nullptr;
    }
    closeInput();
    Pis(written ? "Převod vfk souboru úspěšně dokončen" : "Převod souboru pro chybu nedokončen");
    UlozProtokol();
}

// Reads the next logical line: trimmed, empty lines skipped, a line ending in the mark joined with the
// next (the mark kept). False at the end.
static bool ReadJoined(TxFile& in, std::string& line, int32_t& lines, const std::function<bool()>& every100) {
    const auto physical = [&](std::string& s) {
        const int32_t before = in.nline();
        s = in.ReadlnA();
        if (in.nline() == before)
            return false;
        if (++lines % 100 == 0 && !every100())
            return false;
        return true;
    };
    std::string raw;
    for (;;) {
        if (!physical(raw))
            return false;
        line = TrimA(raw);
        if (line.empty())
            continue;
        while (!line.empty() && static_cast<unsigned char>(line.back()) == 0xA4 && physical(raw))
            line += TrimA(raw);
        return true;
    }
}

static bool Accepted(const std::string& line) {
    return line.size() >= 2 && line[0] == '&' &&
           (line[1] == 'K' ||
            ((line[1] == 'B' || line[1] == 'D' || line[1] == 'H') && line.find(';') != std::string::npos));
}

bool TVfkOdpseudonymizace::PrvniPruchod(TPrace& w) {
    const auto every100 = [&] {
        Panel(Format("Načteno %d řádků", {w.lines}));
        return Pump();
    };
    std::string line;
    while (ReadJoined(*w.in, line, w.lines, every100)) {
        if (!Accepted(line)) {
            Nesmysl(w.lines, line);
            return false;
        }
        if (line[1] == 'K' || line[1] == 'H')
            continue;
        const size_t semi = line.find(';');
        const int32_t b = IdBlokIndex(std::string_view(line).substr(2, semi - 2));
        if (b < 0)
            continue;
        TPrace::TDef& d = w.defs[b];
        if (line[1] == 'B') {
            if (d.known)
                continue;
            d.known = true;
            d.idPos.assign(IdSloupce[b].size(), -1);
            std::string_view rest = std::string_view(line).substr(semi + 1);
            for (size_t p = 0; p <= rest.size();) {
                size_t q = rest.find(';', p);
                if (q == std::string_view::npos)
                    q = rest.size();
                const std::string_view def = rest.substr(p, q - p);
                const size_t sp = def.find(' ');
                const std::string name(def.substr(0, sp));
                const int32_t k = IdSloupec(b, name);
                if (k >= 0 && d.idPos[k] < 0)
                    d.idPos[k] = static_cast<int32_t>(d.names.size());
                d.names.push_back(name);
                d.types.emplace_back(sp == std::string_view::npos ? std::string_view() : def.substr(sp + 1));
                p = q + 1;
            }
            continue;
        }
        const std::vector<std::string> values = VfkSplitValues(std::string_view(line).substr(semi + 1));
        const auto add = [&](const std::string& id, int32_t k) {
            if (id.size() > 255) {
                Nesmysl(w.lines, line);
                return false;
            }
            TF1Rec r;
            r.id.Set(id);
            r.radek = w.lines;
            r.blok = b;
            r.sloupec = k;
            w.f1->AddRec(&r);
            return true;
        };
        if (b == 0) {
            if (!add(values.empty() ? std::string() : values[0], 0))
                return false;
            continue;
        }
        for (size_t k = 0; k < d.idPos.size(); ++k) {
            const int32_t p = d.idPos[k];
            if (p >= 0 && static_cast<size_t>(p) < values.size() && !values[p].empty() &&
                !add(values[p], static_cast<int32_t>(k)))
                return false;
        }
    }
    if (errcode != 0)
        return false;
    Pis(Format("Dokončen prvý průchod vstupního vfk souboru, obsahuje %d řádků.", {w.lines}));
    Pis(Format("Vytvořen pracovní soubor %s, obsahuje %d řádků, velikost %d.",
               {w.f1->FileName(), w.f1->NumRec(), static_cast<int64_t>(w.f1->NumRec()) * int64_t(sizeof(TF1Rec))}));

    Pis("Začátek řazení dle POPSUBID souboru " + w.f1->FileName());
    w.f1->Sort(TSortComp([](const void* a, const void* b) -> CompareType {
        const auto* x = static_cast<const TF1Rec*>(a);
        const auto* y = static_cast<const TF1Rec*>(b);
        if (const int c = x->id.Get().compare(y->id.Get()); c != 0)
            return c < 0 ? -1 : 1;
        if (x->blok != y->blok)
            return x->blok < y->blok ? -1 : 1;
        return x->sloupec < y->sloupec ? -1 : x->sloupec > y->sloupec ? 1 : 0;
    }));
    Pis("Soubor " + w.f1->FileName() + " seřazen dle POPSUBID .");

    std::string prev;
    int32_t f2 = 0;
    for (int32_t i = 1; i <= w.f1->NumRec(); ++i) {
        TF1Rec r;
        w.f1->ReadRecNum(&r, i);
        if (f2 == 0 || r.id.Get() != prev) {
            TF2Rec d;
            d.id = r.id;
            f2 = w.f2->AddRec(&d);
            prev = r.id.Get();
        }
        r.f2 = f2;
        w.f1->WriteRecNum(&r, i);
    }
    Pis(Format("Vytvořen pracovní soubor %s, obsahuje %d řádků, velikost %d.",
               {w.f2->FileName(), w.f2->NumRec(), static_cast<int64_t>(w.f2->NumRec()) * int64_t(sizeof(TF2Rec))}));

    for (int32_t first = 1; first <= w.f2->NumRec(); first += BatchSize) {
        std::vector<std::string> ids;
        for (int32_t i = first; i < first + BatchSize && i <= w.f2->NumRec(); ++i) {
            TF2Rec r;
            w.f2->ReadRecNum(&r, i);
            ids.emplace_back(r.id.Get());
        }
        Odesli(w, first, ids);
        if (errcode < 0 || !Pump())
            return false;
    }

    Pis("Začátek řazení dle vfk souboru " + w.f1->FileName());
    w.f1->Sort(TSortComp([](const void* a, const void* b) -> CompareType {
        const auto* x = static_cast<const TF1Rec*>(a);
        const auto* y = static_cast<const TF1Rec*>(b);
        if (x->radek != y->radek)
            return x->radek < y->radek ? -1 : 1;
        return x->sloupec < y->sloupec ? -1 : x->sloupec > y->sloupec ? 1 : 0;
    }));
    Pis("Soubor " + w.f1->FileName() + " seřazen dle vfk .");
    Pis("Export výstupního souboru " + nm + " ");
    return true;
}

bool TVfkOdpseudonymizace::DruhyPruchod(TPrace& w) {
    w.in->Restart();
    w.lines = 0;
    w.firstPass = false;
    int32_t next = 1;
    TF1Rec cur;
    bool have = w.f1->ReadRecNum(&cur, next);
    const auto answerOf = [&w](const TF1Rec& r) {
        TF2Rec d;
        if (!w.f2->ReadRecNum(&d, r.f2) || d.len <= 0)
            return std::string();
        std::string s(static_cast<size_t>(d.len), '\0');
        w.f3->Seek(d.pos, TSeekOrigin::soBeginning);
        w.f3->ReadBuffer(s.data(), d.len);
        return s;
    };
    const auto write = [&](const std::string& text, bool recode, bool utf8Marks) {
        for (const std::string& l : SplitAtMarks(text, utf8Marks)) {
            w.out->WritelnA(!recode ? l : IsUTF8 ? FromCp1250(l) : RecodeHighChars(Tab1250Iso, l));
            if (++w.outLines % 100 == 0)
                Panel(Format("Zapsáno %d řádků výstupu", {w.outLines}));
        }
    };
    const auto every100 = [&] { return Pump(); };
    std::string line;
    while (ReadJoined(*w.in, line, w.lines, every100)) {
        if (!Accepted(line)) {
            Nesmysl(w.lines, line);
            return false;
        }
        const char kind = line[1];
        if (kind == 'K') {
            w.out->WritelnA(line);
            ++w.outLines;
            Panel(Format("Zapsáno %d řádků výstupu", {w.outLines}));
            continue;
        }
        if (kind == 'H') {
            w.out->WritelnA(line == "&HOSOBDATA;0" ? "&HOSOBDATA;1" : line);
            ++w.outLines;
            continue;
        }
        const size_t semi = line.find(';');
        const std::string blok = line.substr(2, semi - 2);
        const int32_t b = IdBlokIndex(blok);
        if (kind == 'B') {
            if (b >= 0) {
                // Identifier columns become numbers, in the line and in the types the rows are written by.
                TPrace::TDef& d = w.defs[b];
                std::vector<std::string> defs;
                std::string_view rest = std::string_view(line).substr(semi + 1);
                for (size_t p = 0; p <= rest.size();) {
                    size_t q = rest.find(';', p);
                    if (q == std::string_view::npos)
                        q = rest.size();
                    std::string def(rest.substr(p, q - p));
                    const size_t sp = def.find(' ');
                    if (sp != std::string::npos && def.substr(sp + 1) == "T255" &&
                        IdSloupec(b, std::string_view(def).substr(0, sp)) >= 0)
                        def = def.substr(0, sp) + " N30";
                    if (!d.rewritten && defs.size() < d.types.size())
                        d.types[defs.size()] = sp == std::string::npos ? std::string() : def.substr(sp + 1);
                    defs.push_back(def);
                    p = q + 1;
                }
                d.rewritten = true;
                line = "&B" + blok;
                for (const auto& def : defs)
                    line += ";" + def;
            }
            w.out->WritelnA(line);
            ++w.outLines;
            continue;
        }
        // A data line.
        if (b < 0) {
            write(line, false, IsUTF8);
            continue;
        }
        std::vector<TF1Rec> recs;
        while (have && cur.radek <= w.lines) {
            if (cur.radek == w.lines)
                recs.push_back(cur);
            have = w.f1->ReadRecNum(&cur, ++next);
        }
        const TPrace::TDef& d = w.defs[b];
        if (b == 0) {
            if (recs.empty() || recs[0].blok != 0 || recs[0].sloupec != 0) {
                Pis("nesplneno F1Rec.radek_vfk=iradek");
                errcode = -10;
                return false;
            }
            const std::string answer = answerOf(recs[0]);
            if (!answer.empty())
                write(VfkRowText(blok, VfkSplitValues(answer), d.types), true, false);
            continue;
        }
        std::vector<std::string> values = VfkSplitValues(std::string_view(line).substr(semi + 1));
        for (const TF1Rec& r : recs) {
            const int32_t p = d.idPos[static_cast<size_t>(r.sloupec)];
            const std::string answer = answerOf(r);
            if (answer.empty()) {
                values[static_cast<size_t>(p)].clear();
                continue;
            }
            const size_t s = answer.find(';');
            if (s == std::string::npos) {
                TF2Rec f;
                w.f2->ReadRecNum(&f, r.f2);
                Pis(Format("v1 neobsahuje znak strednik i=%d,k=%d,rad=%d,len=%d,odk=%d,v1=%s",
                           {r.f2, r.sloupec, r.radek, f.len, f.pos, FromCp1250(answer)}));
                errcode = -12;
                return false;
            }
            values[static_cast<size_t>(p)] = answer.substr(0, s);
        }
        write(VfkRowText(blok, values, d.types), false, IsUTF8);
    }
    return errcode == 0;
}

void TVfkOdpseudonymizace::UlozProtokol() {
    const std::string prn = platform::ChangeFileExt(nm, ".PRN");
    const std::string prt = platform::ChangeFileExt(nm, ".PRT");
    if (Errorexported)
        return;
    Errorexported = true;
    std::string text;
    for (const auto& l : Memo1)
        text += Utf8ToAnsi(l) + "\r\n";
    try {
        platform::WriteFileAtomic(prn, Format("ErrCode=%d\r\n", {errcode}));
        // The protocol may hold the relay's answers, owners' data among them.
        platform::WriteFileAtomic(prt, text, platform::TFileRights::Private);
    } catch (const std::exception& e) {
        Pis(e.what());
    }
}

void TVfkOdpseudonymizace::Zavri() {
    if (Errorexported)
        return;
    errcode = -20;
    UlozProtokol();
}

} // namespace tarvo
