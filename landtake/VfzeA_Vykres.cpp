// The take areas of a land-take drawing as elements of its VFZE work database.
#include "landtake/VfzeA.h"

#include "foundation/DSysUtil_Text.h" // TrimBlanks
#include "foundation/PrehledKU.h"
#include "foundation/SIGLIB_CodePage.h" // AnsiToUtf8
#include "landtake/VfzeA_Hodnoty.h"
#include "store/FeatQyd.h"

#include <cstdint>

namespace tarvo {

using namespace vfze;

namespace {

// The meaning of an element by its feature's whole name.
const std::pair<std::string_view, const char*> Vyznamy[] = {
    {"Zábor A", "11"},
    {"Zábor bez výkupu A", "12"},
    {"Zábor dočasný A", "21"},
    {"Záb.doča.nad rok A", "21"},
    {"Záb.doča.do 1rok A", "22"},
    {"Břemeno A", "70"},
    {"Ochranné pásmo A", "80"},
    {"Ochranné pásmo P", "80"},
    {"Lokalita A", "90"},
    {"Lokalita P", "90"},
};

const char* Vyznam(const TFeatureRec& feat) {
    const std::string jmeno = AnsiToUtf8(feat.Name.Str());
    for (const auto& [nazev, vyznam] : Vyznamy)
        if (nazev == jmeno)
            return vyznam;
    return nullptr;
}

// The area's name from the overview of cadastral areas; empty when it does not know the code.
std::string NazevKu(const TVfzeHodnota& ku) {
    int64_t kod = 0;
    TPrehledKURadek radek;
    if (!CeleCislo(TextHodnoty(ku), kod) || kod < INT32_MIN || kod > INT32_MAX ||
        !PrehledKU().NajdiKATUZE(int32_t(kod), radek))
        return {};
    return radek.NAZEV;
}

// A whole-number label right-aligned to four; another one without its blanks; one of blanks as given.
TVfzeHodnota Oznaceni(const TVfzeHodnota& ozn) {
    std::string t = TrimBlanks(TextHodnoty(ozn));
    if (t.empty())
        return ozn;
    if (int64_t n = 0; CeleCislo(t, n) && t.size() < 4)
        t.insert(0, 4 - t.size(), ' ');
    return t;
}

// The items of a comma-separated list without their blanks, empty ones included.
std::vector<std::string> Polozky(const std::string& text) {
    std::vector<std::string> out;
    for (size_t at = 0;;) {
        const size_t comma = text.find(',', at);
        out.push_back(
            TrimBlanks(text.substr(at, comma == std::string::npos ? std::string::npos : comma - at)));
        if (comma == std::string::npos)
            return out;
        at = comma + 1;
    }
}

} // namespace

bool TVfzeA::pridatPrvekVykresu(int32_t idVyk, const TFeatureRec& feat, bool jeGp, const TVfzeHodnota& vymera,
                                const TVfzeHodnota& parcela, const TVfzeHodnota& stavby,
                                const TVfzeHodnota& ozn, const TVfzeHodnota& ku, const TVfzeHodnota& kuPuv,
                                const TVfzeHodnota& cisRada, const TVfzeHodnota& parCis,
                                const TVfzeHodnota& parPod, const TVfzeHodnota& parDil,
                                const TVfzeHodnota& parVymera, const TVfzeHodnota& jeKnLv,
                                const TVfzeHodnota& cisRada0, const TVfzeHodnota& parCis0,
                                const TVfzeHodnota& parPod0, const TVfzeHodnota& parDil0) {
    const char* vyznam = Vyznam(feat);
    if (!vyznam)
        return false;
    // An element whose rows cannot all be written leaves none of them.
    platform::TDbSavepoint cast(Db());
    const int32_t idVfze = noveIdVfze(vyznam);
    TVfzeHodnota gpPar;
    if (!JeNull(jeKnLv)) {
        const std::string nazevKu = NazevKu(ku);
        int64_t kn = 0;
        if (!CeleCislo(TextHodnoty(jeKnLv), kn))
            throw ChybaPrevodu(TextHodnoty(jeKnLv));
        pridatParcelu(parcela, ku, kuPuv, nazevKu, parVymera, cisRada, parCis, parPod, parDil,
                      std::string(kn != 0 ? "PKN" : "PZE"), {}, {});
        if (jeGp) {
            // The plan of the GP parcels that belong to no known plan; made once.
            pridatGp(int32_t(0), std::string("nezařazeno"), ku, nazevKu, {}, {}, {}, {}, {}, {});
            pridatGpParc(gpPar, int32_t(0), ku, {}, {}, {}, cisRada0, parCis0, parPod0, {});
            pridatGpPEPV({}, gpPar, parcela, parDil0, {});
        }
    }
    if (!pridatPrvek(idVyk, idVfze, vyznam, vymera, {}, int32_t(1), Oznaceni(ozn), {}, {}, parcela, gpPar,
                     {})) {
        cast.Release();
        return false;
    }
    const std::string seznam = TrimBlanks(TextHodnoty(stavby));
    if (!seznam.empty())
        for (const std::string& cislo : Polozky(seznam)) {
            std::string n = cislo;
            std::erase(n, '.');
            if (int64_t id = 0; !n.empty() && CeleCislo(n, id) && id >= 0 && id <= INT32_MAX) {
                pridatSo(int32_t(id), cislo, std::string("nepojmenovaný SO"), int32_t(1), int32_t(0), -1);
                zapsatAtribut("objektId", std::to_string(id));
            }
        }
    cast.Release();
    return true;
}

} // namespace tarvo
