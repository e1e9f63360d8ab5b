/*
 * Loads the code lists of land kinds, land uses, building types, building uses and element types
 * from CSV files, and answers lookups and validity tests on them. Kinds and uses are read before
 * the lists that pair them, and Finish then derives name arrays, the type list and the menus from
 * the filled maps. Pairs are keyed as kind × 1000 + use throughout. The list of PrvkyZsQyd.csv is
 * loaded separately, on request, and has its own state in FStavPU. DmLyx holds the one shared
 * instance, filled on first use and dropped by ResetDmLyx.
 */
#include "cadastre/register/LyxDm.h"

#include "foundation/DStream_TxFile.h"
#include "foundation/DSysUtil_Files.h"
#include "foundation/DSysUtil_Text.h"
#include "foundation/SIGLIB_CodePage.h"
#include "platform/Exception.h"
#include "platform/Path.h"
#include "platform/Utf8.h"

#include <algorithm>
#include <cstdio>
#include <set>

namespace tarvo {

namespace {

using TLine = std::vector<std::string>;

bool IsUtf8(const std::string& s) {
    for (size_t i = 0; i < s.size();) {
        const platform::TUtf8Char c = platform::DecodeUtf8(s, i);
        // A replacement character of size 1 marks an undecodable byte; a genuine U+FFFD in the
        // text takes three bytes and passes.
        if (c.Code == 0xFFFD && c.Size == 1)
            return false;
        i += c.Size;
    }
    return true;
}

// The data lines of a code-list file cut into trimmed columns. The published lists come in the legacy
// code page 1250 and in UTF-8 (with or without a byte-order mark): a file that is UTF-8 as a whole is
// taken as such. The first line only decides the separator (";", else ",").
std::vector<TLine> ReadList(const std::string& file, char separator = 0) {
    std::vector<TLine> rows;
    // An empty path stands for a list that was not located and simply gives no rows.
    if (file.empty())
        return rows;
    std::unique_ptr<TxFile> f = TxFile::openR(file);
    const bool bom = f->fBom() != 0;
    std::vector<std::string> lines;
    while (!f->eof()) {
        std::string line = bom ? f->Readln() : f->ReadlnA();
        // Only an empty last line is dropped here; blank lines in between are skipped when the
        // columns are cut.
        if (!f->eof() || !line.empty())
            lines.push_back(std::move(line));
    }
    if (lines.empty())
        return rows;
    // The encoding is decided for the file as a whole: one line that is not valid UTF-8 makes
    // every line be converted from code page 1250.
    const bool utf8 = bom || std::all_of(lines.begin(), lines.end(), IsUtf8);
    if (!separator)
        separator = lines[0].find(';') != std::string::npos ? ';' : ',';
    // The first line is skipped as data even when the caller names the separator.
    for (size_t i = 1; i < lines.size(); ++i) {
        const std::string text = utf8 ? lines[i] : CodePageToUtf8(TCodePage::Cp1250, lines[i]);
        if (TrimA(text).empty())
            continue;
        TLine cols;
        size_t from = 0;
        // Empty columns are kept so that positions stay fixed: "7; x;;" gives "7", "x" and two
        // empty columns. The rest after the last separator is added below the loop.
        for (size_t at; (at = text.find(separator, from)) != std::string::npos; from = at + 1)
            cols.push_back(TrimA(std::string_view(text).substr(from, at - from)));
        cols.push_back(TrimA(std::string_view(text).substr(from)));
        rows.push_back(std::move(cols));
    }
    return rows;
}

// A column missing from a short line reads as empty.
const std::string& Col(const TLine& l, size_t i) {
    static const std::string empty;
    return i < l.size() ? l[i] : empty;
}

int32_t Int(const TLine& l, size_t i) {
    const std::string& s = Col(l, i);
    int32_t v = 0;
    int n = 0;
    // The whole column must be a number: %n gives the characters consumed, so "12" reads as 12,
    // but "12a" and an empty column read as 0. Callers cannot tell a bad value from a real 0.
    return std::sscanf(s.c_str(), "%d%n", &v, &n) == 1 && static_cast<size_t>(n) == s.size() ? v : 0;
}

bool Bool(const TLine& l, size_t i) {
    // Only the first character counts, and only in lower case: "a" and "ano" are true, "A" and "n"
    // are false.
    return !Col(l, i).empty() && Col(l, i)[0] == 'a';
}

// "d.M.yyyy" as yyyymmdd; 0 when empty or not a date.
int32_t Date(const TLine& l, size_t i) {
    const std::string& s = Col(l, i);
    int d = 0, m = 0, y = 0, n = 0;
    // "1.2.2005" becomes 20050201, so dates compare as plain numbers. Any text after the year
    // gives 0, which the users of PLATNOST_DO read as not ended.
    if (std::sscanf(s.c_str(), "%2d.%2d.%4d%n", &d, &m, &y, &n) != 3 || static_cast<size_t>(n) != s.size())
        return 0;
    if (d < 1 || d > 31 || m < 1 || m > 12 || y < 1)
        return 0;
    return y * 10000 + m * 100 + d;
}

std::string Cut(const std::string& s, size_t n) {
    return platform::Utf8Left(s, n);
}

// The highest code with an entry in the name arrays, which therefore have 1024 elements counting
// code 0.
constexpr int32_t MaxKod = 1023;

std::string LocateCodeList(const std::string& name) {
    // Never the current folder: the user's own lists first, then those of the installation.
    const std::string user = FilesCtx().DataDir.empty() ? std::string() : FilesCtx().DataDir + "VfkCisel/" + name;
    if (!user.empty() && platform::FileExists(user))
        return user;
    return FindInstallFile("VfkCisel/" + name);
}

// The pointer leads into the map and stays valid as long as the row exists; null means an unknown
// code.
template <class T> const T* Find(const std::map<int32_t, T>& m, int32_t kod) {
    const auto it = m.find(kod);
    return it == m.end() ? nullptr : &it->second;
}

template <class T> int32_t KodByName(const std::map<int32_t, T>& m, const std::string& nazev) {
    // The map runs in ascending order, so the lowest code wins among equal names. The result 0
    // means not found.
    for (const auto& [kod, row] : m)
        if (platform::SameTextUtf8(row.NAZEV, nazev))
            return kod;
    return 0;
}

// Both outputs keep their former values when no text matches.
template <class Pairs> bool PairByText(const Pairs& pairs, const std::string& kec, int32_t& druh, int32_t& vyuz) {
    for (const auto& [key, p] : pairs)
        if (platform::SameTextUtf8(p.Txt, kec)) {
            druh = p.Druh;
            vyuz = p.Vyuz;
            return true;
        }
    return false;
}

// The menu of the pairs grouped by kind: kinds whose validity ended are left out.
template <class Pairs, class Kinds>
std::vector<TLyxMenuItem> BuildMenu(const Pairs& pairs, const Kinds& kinds, const char* prefix) {
    std::vector<TLyxMenuItem> menu;
    int32_t kind = -1;
    bool shown = false;
    for (const auto& [key, p] : pairs) {
        // Pairs come sorted by key, so those of one kind follow each other and a change of Klic /
        // 1000 starts a new group. Klic 13005 belongs to kind 13 and yields the item name prefix +
        // "13005".
        if (p.Klic / 1000 != kind) {
            kind = p.Klic / 1000;
            const auto* k = Find(kinds, kind);
            // A kind that is unknown or ended hides all its pairs, so menu.back() below is always
            // the submenu of the current kind.
            shown = k && k->PLATNOST_DO == 0;
            if (shown)
                menu.push_back({prefix + std::to_string(kind), k->ZKRATKA, 0, {}});
        }
        if (shown)
            menu.back().Items.push_back({prefix + std::to_string(p.Klic), p.Txt, p.Klic, {}});
    }
    // The closing entry carries the code -1, which no pair has, to stand for deleting the value.
    menu.push_back({std::string(prefix) + "_del", "Vymazat", -1, {}});
    return menu;
}

CompareType CompKod(const void* a, const void* b) {
    const int32_t x = static_cast<const TVfkTYPPPDrecN*>(a)->kod;
    const int32_t y = static_cast<const TVfkTYPPPDrecN*>(b)->kod;
    // Comparing instead of subtracting avoids overflow with codes of opposite sign.
    return x < y ? -1 : x > y ? 1 : 0;
}

std::unique_ptr<TDmLyx>& Instance() {
    static std::unique_ptr<TDmLyx> instance;
    return instance;
}

} // namespace

TTYPPPDMem::TTYPPPDMem() : TMemRec(sizeof(TVfkTYPPPDrecN), 128, 128) {
    SetComp(CompKod);
}

// Only kod needs to be filled on entry. A hit overwrites Key with the whole record, even when the
// result is false because the record is not Platny. The search relies on the records being in the
// order of CompKod.
bool TTYPPPDMem::FindTypPPD(TVfkTYPPPDrecN& Key, bool Platny) {
    if (!BinSearch(&Key))
        return false;
    ReadRec(&Key, FindInd());
    return !Platny || Key.Platny;
}

TDmLyx::TDmLyx() = default;
TDmLyx::~TDmLyx() = default;

void TDmLyx::NactiCislnikyVFK() {
    NactiCislnikyVFK(LocateCodeList);
}

void TDmLyx::NactiCislnikyVFK(const TLyxLocate& Locate) {
    if (FCetl)
        return;
    // The flag is set before reading, so the lists are read at most once per instance, even if a
    // file is absent or reading throws.
    FCetl = true;
    // The order matters: ReadPozVyuz looks up kinds and land uses, ReadBudVyuz looks up building
    // types and uses, and Finish needs all the maps.
    ReadDruPoz(Locate("SC_D_POZEMKU.csv"));
    ReadKody(Locate("SC_ZP_VYUZITI_POZ.csv"), FVyuzPoz, true);
    ReadPozVyuz(Locate("SC_POZEMEK_VYUZITI.csv"));
    ReadKody(Locate("SC_T_BUDOV.csv"), FTypBud, false);
    ReadKody(Locate("SC_ZP_VYUZITI_BUD.csv"), FVyuzBud, false);
    ReadBudVyuz(Locate("SC_TYPB_ZPVYB.csv"));
    ReadPrvDotaz(Locate("SC_T_PRV_DOTAZ.csv"));
    Finish();
}

void TDmLyx::ReadDruPoz(const std::string& file) {
    for (const TLine& l : ReadList(file)) {
        TLyxDruPoz r{Int(l, 0),  Cut(Col(l, 1), 59), Bool(l, 2), Date(l, 3), Date(l, 4),
                     Cut(Col(l, 5), 9), Int(l, 6), Bool(l, 7), Int(l, 8), Bool(l, 9)};
        // With emplace the first row of a code wins and later duplicates are ignored.
        FDruPoz.emplace(r.KOD, std::move(r));
    }
}

// Land uses: KOD NAZEV OD DO TYPPPD ZKRATKA(16); building types: KOD NAZEV OD DO ZADANI_CD ZKRATKA(9);
// building uses: KOD NAZEV OD DO ZKRATKA(16).
void TDmLyx::ReadKody(const std::string& file, std::map<int32_t, TLyxKod>& table, bool landUses) {
    // The table is recognised by its address, because landUses alone does not tell building types
    // from building uses.
    const bool types = &table == &FTypBud;
    for (const TLine& l : ReadList(file)) {
        TLyxKod r;
        r.KOD = Int(l, 0);
        r.NAZEV = Cut(Col(l, 1), 59);
        r.PLATNOST_OD = Date(l, 2);
        r.PLATNOST_DO = Date(l, 3);
        if (landUses)
            r.TYPPPD_KOD = Int(l, 4);
        if (types)
            r.ZADANI_CD = Bool(l, 4);
        // The abbreviation sits one column earlier for building uses, which have no extra column
        // before it.
        r.ZKRATKA = Cut(Col(l, landUses || types ? 5 : 4), types ? 9 : 16);
        table.emplace(r.KOD, std::move(r));
    }
}

void TDmLyx::ReadPozVyuz(const std::string& file) {
    int32_t previous = -1;
    for (const TLine& l : ReadList(file)) {
        const int32_t k = Int(l, 0);
        const int32_t u = Int(l, 1);
        const TLyxDruPoz* kind = Find(FDruPoz, k);
        if (!kind)
            continue;
        // A kind whose use is not mandatory also gets a pair without use, added at its first row.
        // For such a kind 2, a row with use 5 creates the keys 2000 and 2005. If its rows are
        // scattered, the repeated emplace changes nothing.
        if (k != previous && !kind->POVINNY_ZPUSOB_VYUZ)
            FPozVyuz.emplace(k * 1000, TLyxPar{k, 0, k * 1000, Cut(kind->ZKRATKA, 32)});
        previous = k;
        const TLyxKod* use = Find(FVyuzPoz, u);
        // A use absent from the land uses still makes a pair, with a text that ends in the
        // backslash.
        FPozVyuz.emplace(k * 1000 + u, TLyxPar{k, u, k * 1000 + u, Cut(kind->ZKRATKA + "\\" + (use ? use->ZKRATKA : ""), 32)});
    }
}

void TDmLyx::ReadBudVyuz(const std::string& file) {
    for (const TLine& l : ReadList(file)) {
        // The columns stand the other way round than in the land list: use first, then type.
        const int32_t u = Int(l, 0);
        const int32_t t = Int(l, 1);
        const TLyxKod* type = Find(FTypBud, t);
        if (!type)
            continue;
        const TLyxKod* use = Find(FVyuzBud, u);
        TLyxPar p = use ? TLyxPar{t, u, t * 1000 + u, Cut(type->ZKRATKA + "\\" + use->ZKRATKA, 32)}
                        : TLyxPar{t, u, t * 1000, type->ZKRATKA};
        FBudVyuz.emplace(t * 1000 + u, std::move(p));
    }
}

void TDmLyx::ReadPrvDotaz(const std::string& file) {
    for (const TLine& l : ReadList(file)) {
        TPrvDotaz r;
        r.Rec.kod = Int(l, 0);
        r.Rec.typ_prvku = static_cast<uint8_t>(Int(l, 17));
        r.Rec.Um_Znac = static_cast<uint8_t>(Int(l, 6));
        r.Rec.Polohopis = Col(l, 8) == "a";
        // A record is valid as long as column 11 is empty.
        r.Rec.Platny = Col(l, 11).empty();
        r.SKUP_KOD = static_cast<uint16_t>(Int(l, 2));
        FPrvDotaz.emplace(r.Rec.kod, r);
    }
}

void TDmLyx::Finish() {
    // The map delivers codes in ascending order, the same order that BinSearch in FindTypPPD
    // expects.
    for (const auto& [kod, r] : FPrvDotaz)
        FVfkTYPPPD.AppendRecord(&r.Rec);
    // Codes outside the arrays' range keep their rows but have no name entry.
    auto fill = [](std::vector<TLyxMemNazZkrRec>& names, int32_t& n, const auto& table) {
        names.assign(MaxKod + 1, {});
        for (const auto& [kod, r] : table) {
            if (kod < 0 || kod > MaxKod)
                continue;
            names[static_cast<size_t>(kod)] = {Cut(r.NAZEV, 59), Cut(r.ZKRATKA, 19)};
            // The highest stored code bounds the name lookups; gaps below it hold empty names.
            n = std::max(n, kod);
        }
    };
    fill(MDruhPoz, nDruhPoz, FDruPoz);
    fill(MVyuzPoz, nVyuzPoz, FVyuzPoz);
    for (const auto& [kod, t] : FTypBud) {
        const bool paired = std::any_of(FBudVyuz.begin(), FBudVyuz.end(),
                                        [&](const auto& p) { return p.second.Druh == kod; });
        // A building type still in force but without any pair gets one without use, so that the
        // menu and the text lookups offer it too.
        if (t.PLATNOST_DO == 0 && !paired)
            FBudVyuz.emplace(kod * 1000, TLyxPar{kod, 0, kod * 1000, t.ZKRATKA});
    }
    // Without land pairs the type list and both menus stay as they are, the building menu
    // included.
    if (FPozVyuz.empty())
        return;
    // The set removes duplicates and sorts as text, so "1016" would come before "301".
    std::set<std::string> list{"301", "402", "403", "404 SPI", "405 SPI"};
    for (const auto& [kod, r] : FDruPoz)
        if (r.TYPPPD_KOD != 0)
            list.insert(std::to_string(r.TYPPPD_KOD));
    for (const auto& [kod, r] : FVyuzPoz)
        if (r.TYPPPD_KOD != 0)
            list.insert(std::to_string(r.TYPPPD_KOD));
    FTYPPPD_LIST.assign(list.begin(), list.end());
    FPopDruPozVyuz = BuildMenu(FPozVyuz, FDruPoz, "pozvyu");
    FPopTypBudVyuz = BuildMenu(FBudVyuz, FTypBud, "budvyu");
}

std::string TDmLyx::DruPoz_Nazev(int32_t kod) const {
    // Code 0 and codes above the highest stored one give an empty name. The array ends at MaxKod,
    // whereas the abbreviations come from the map and cover larger codes too.
    return kod > 0 && kod <= nDruhPoz ? MDruhPoz[static_cast<size_t>(kod)].Nazev : std::string();
}

std::string TDmLyx::ZPVYPO_Nazev(int32_t kod) const {
    return kod > 0 && kod <= nVyuzPoz ? MVyuzPoz[static_cast<size_t>(kod)].Nazev : std::string();
}

std::string TDmLyx::DruPoz_Zkr(int32_t kod) const {
    const TLyxDruPoz* r = Find(FDruPoz, kod);
    return r ? r->ZKRATKA : std::string();
}

std::string TDmLyx::ZPVYPO_Zkr(int32_t kod) const {
    const TLyxKod* r = Find(FVyuzPoz, kod);
    return r ? r->ZKRATKA : std::string();
}

int32_t TDmLyx::DruPoz_Kod(const std::string& Nazev) const {
    return KodByName(FDruPoz, Nazev);
}

int32_t TDmLyx::ZPVYPO_Kod(const std::string& Nazev) const {
    return KodByName(FVyuzPoz, Nazev);
}

std::string TDmLyx::POZEMEK_VYUZITI_Kec(int32_t DRUPOZ_KOD, int32_t ZPVYPO_KOD) const {
    const int32_t klic = DRUPOZ_KOD * 1000 + ZPVYPO_KOD;
    for (const auto& [key, p] : FPozVyuz)
        if (p.Klic == klic)
            return p.Txt;
    return {};
}

std::string TDmLyx::BUDOVA_VYUZITI_Kec(int32_t TYPBUD_KOD, int32_t ZPVYBU_KOD) const {
    const int32_t klic = TYPBUD_KOD * 1000 + ZPVYBU_KOD;
    // The comparison uses Klic, not the map key, because the two differ for pairs with an unknown
    // use.
    for (const auto& [key, p] : FBudVyuz)
        if (p.Klic == klic)
            return p.Txt;
    return {};
}

bool TDmLyx::Kec_POZEMEK_VYUZITI(const std::string& Kec, int32_t& DRUPOZ_KOD, int32_t& ZPVYPO_KOD) const {
    return PairByText(FPozVyuz, Kec, DRUPOZ_KOD, ZPVYPO_KOD);
}

bool TDmLyx::Kec_BUDOVA_VYUZITI(const std::string& Kec, int32_t& TYPBUD_KOD, int32_t& ZPVYBU_KOD) const {
    return PairByText(FBudVyuz, Kec, TYPBUD_KOD, ZPVYBU_KOD);
}

// Results: 2 is a listed pair with a known use, 1 a kind acceptable without use, -1 an unknown
// kind, -2 a use that does not fit, -3 a missing mandatory use and -99 absent lists.
int32_t TDmLyx::TestPOZEMEK_VYUZITI(int32_t DRUPOZ_KOD, int32_t ZPVYPO_KOD) const {
    if (NeniPOZEMEK_VYUZITI())
        return -99;
    const TLyxDruPoz* kind = Find(FDruPoz, DRUPOZ_KOD);
    if (!kind)
        return -1;
    // Both 0 and 255 mean no use. With 255 the key is usually not listed, for example 2255 for
    // kind 2, and POVINNY_ZPUSOB_VYUZ then decides.
    const bool noUse = ZPVYPO_KOD == 0 || ZPVYPO_KOD == 255;
    if (FPozVyuz.count(DRUPOZ_KOD * 1000 + ZPVYPO_KOD))
        return Find(FVyuzPoz, ZPVYPO_KOD) ? 2 : noUse ? 1 : -2;
    if (!noUse)
        return -2;
    return kind->POVINNY_ZPUSOB_VYUZ ? -3 : 1;
}

int32_t TDmLyx::DruPozZpVyPo_TYPPPD(int32_t DRUPOZ_KOD, int32_t ZPVYPO_KOD, int32_t& TYPPPD2) const {
    TYPPPD2 = 0;
    const int32_t t = TestPOZEMEK_VYUZITI(DRUPOZ_KOD, ZPVYPO_KOD);
    if (t == -99)
        throw platform::Exception("Nenalezeny číselníky ISKN");
    if (t < 0)
        return t;
    // The pointer cannot be null here, since a positive test result implies a known kind; likewise
    // result 2 implies a known use further down.
    const int32_t kindCode = Find(FDruPoz, DRUPOZ_KOD)->TYPPPD_KOD;
    if (t == 1)
        return kindCode;
    const int32_t useCode = Find(FVyuzPoz, ZPVYPO_KOD)->TYPPPD_KOD;
    if (kindCode == 0)
        return useCode;
    // When the kind has its own code, that is returned and the code of the use goes to TYPPPD2.
    // Kind code 302 with use code 316 gives 302 and 316; kind code 0 gives 316 and a second code
    // of 0.
    TYPPPD2 = useCode;
    return kindCode;
}

int32_t TDmLyx::DruPozZpVyPo_Kultura(int32_t DRUPOZ_KOD, int32_t ZPVYPO_KOD) const {
    int32_t second = 0;
    const int32_t c = DruPozZpVyPo_TYPPPD(DRUPOZ_KOD, ZPVYPO_KOD, second);
    // Codes 302 to 306 map to 3 to 7, for example 304 to 5. Negative test results fall through to
    // 0, but absent lists raise the exception of DruPozZpVyPo_TYPPPD.
    if (c >= 302 && c <= 306)
        return c - 299;
    switch (c) {
    case 308:
        return 10;
    case 314:
    case 315:
    case 316:
    case 701:
        return 14;
    case 319:
    case 402:
        return 13;
    case 802:
    case 803:
    case 804:
        return 11;
    default:
        return 0;
    }
}

int32_t TDmLyx::NemVyuzDbf(int32_t kul, int32_t vyu) {
    struct TRow {
        int32_t Vyu, Nem;
    };
    static const std::map<int32_t, std::vector<TRow>> table = {
        {10, {{21, 4}, {26, 5}, {27, 17}}},
        {11, {{111, 6}, {120, 7}, {121, 8}, {122, 9}, {123, 10}, {124, 11}}},
        {13, {{4, 12}, {5, 13}, {405, 13}, {905, 13}}},
        {14, {{30, 14}, {31, 15}, {32, 16}, {33, 17}, {36, 18}, {40, 19}, {41, 19}, {50, 20}, {51, 20}, {52, 20},
              {53, 20}, {54, 20}, {60, 21}, {61, 22}, {70, 23}, {71, 24}, {73, 25}, {90, 26}, {92, 27}}},
    };
    // Cultures 2 to 8 share one rule and need no table rows. Elsewhere the pair is looked up, so
    // kul 14 with vyu 41 gives 19, and an unlisted pair gives 0.
    if (kul >= 2 && kul <= 8)
        return vyu == 12 ? 1 : vyu == 13 ? 2 : 0;
    const auto it = table.find(kul);
    if (it == table.end())
        return 0;
    for (const TRow& r : it->second)
        if (r.Vyu == vyu)
            return r.Nem;
    return 0;
}

int32_t TDmLyx::NemVyuz(bool staraKultura, int32_t kul, int32_t vyu) {
    return staraKultura ? NemVyuzDbf(kul, vyu) : vyu;
}

int32_t TDmLyx::SkupKod_T_PRV_DOTAZ(uint16_t Kod) const {
    const TPrvDotaz* r = Find(FPrvDotaz, Kod);
    return r ? r->SKUP_KOD : 0;
}

bool TDmLyx::Test_T_PRV_DOTAZ(int32_t KKlic, int32_t TypO, bool Rusim) {
    // The key looked up stays in rTYPPPDN after the call, whatever the result.
    rTYPPPDN.kod = KKlic;
    switch (TypO) {
    case 1: {
        // Code 1029 passes without a row in the list when Rusim is set.
        if (Rusim && KKlic == 1029)
            return true;
        const TPrvDotaz* r = Find(FPrvDotaz, KKlic);
        return r && r->Rec.Platny;
    }
    case 2:
        // Type 2 searches under a hundredfold code: 30 is looked up as 3000. Only type 1 also
        // demands a valid record; the others need just an existing row.
        rTYPPPDN.kod = KKlic * 100;
        return Find(FPrvDotaz, rTYPPPDN.kod) != nullptr;
    case 4:
    case 5:
    case 7:
        return Find(FPrvDotaz, KKlic) != nullptr;
    default:
        return false;
    }
}

void TDmLyx::NactiCiselnikyPU(const TLyxFeatureIdf& FObj) {
    NactiCiselnikyPU(FObj, LocateCodeList);
}

void TDmLyx::NactiCiselnikyPU(const TLyxFeatureIdf& FObj, const TLyxLocate& Locate) {
    if (FStavPU != 0)
        return;
    // State 0 means not tried, -1 tried without success and 1 loaded. Setting -1 first keeps a
    // missing file from being sought again.
    FStavPU = -1;
    const std::string file = Locate("PrvkyZsQyd.csv");
    if (file.empty())
        return;
    static const std::map<std::string, int32_t> kinds = {{"plin", 2}, {"pzna", 1}, {"ptext", 5}};
    for (const TLine& l : ReadList(file, ';')) {
        const auto kind = kinds.find(Col(l, 1));
        if (kind == kinds.end())
            continue;
        const std::string qydfea = Cut(Col(l, 3), 19);
        // Without a resolver, or for a row of this list it cannot resolve to a number, Idf is
        // whatever was obtained, 0 when FObj is empty.
        FPrvkyZS.push_back({kind->second, Int(l, 2), FObj ? FObj(qydfea) : 0, qydfea, Cut(Col(l, 0), 45)});
    }
    FStavPU = 1;
    std::vector<TZsVahaRec> vahy;
    for (const TVfpCislnikRec& p : FPrvkyZS)
        vahy.push_back({p.Idf, 0, TShortString<79>::Of(Utf8ToAnsi(p.nazev))});
    // The names are ranked through an index array, so vahy keeps the positions of FPrvkyZS until
    // the ranks are written. Names C, A, B give the order 1, 2, 0 and thus the ranks 2, 0, 1.
    std::vector<size_t> order(vahy.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        return platform::UpperCaseUtf8(FPrvkyZS[a].nazev) < platform::UpperCaseUtf8(FPrvkyZS[b].nazev);
    });
    for (size_t i = 0; i < order.size(); ++i)
        vahy[order[i]].Poradi = static_cast<int32_t>(i);
    // Sorting by idf has to wait until the ranks are stored, because it breaks the match of
    // positions with FPrvkyZS. Equal idf values keep their file order.
    std::stable_sort(vahy.begin(), vahy.end(), [](const TZsVahaRec& a, const TZsVahaRec& b) { return a.idf < b.idf; });
    for (const TZsVahaRec& v : vahy)
        FZsVahy.AppendRecord(&v);
}

bool TDmLyx::PrvekyZs_Idf(int32_t Idf) {
    return NajdiPrvekZs([Idf](const TVfpCislnikRec& p) { return p.Idf == Idf; });
}

bool TDmLyx::PrvekyZs_Typ(int32_t typ) {
    return NajdiPrvekZs([typ](const TVfpCislnikRec& p) { return p.AtrTyp == typ; });
}

bool TDmLyx::NajdiPrvekZs(const std::function<bool(const TVfpCislnikRec&)>& match) {
    // The previous hit is cleared first, so a failed search leaves an empty record. Among several
    // matches the first in file order is taken.
    PrvekZs = {};
    if (FStavPU != 1)
        return false;
    const auto it = std::find_if(FPrvkyZS.begin(), FPrvkyZS.end(), match);
    if (it == FPrvkyZS.end())
        return false;
    PrvekZs = *it;
    return true;
}

TDmLyx& DmLyx() {
    std::unique_ptr<TDmLyx>& p = Instance();
    if (!p) {
        p = std::make_unique<TDmLyx>();
        // The caller that comes first pays for reading the files; the list of NactiCiselnikyPU is
        // not loaded here.
        p->NactiCislnikyVFK();
    }
    return *p;
}

void ResetDmLyx() {
    // References obtained from DmLyx become invalid; its next call builds a new instance and reads
    // the lists again.
    Instance().reset();
}

} // namespace tarvo
