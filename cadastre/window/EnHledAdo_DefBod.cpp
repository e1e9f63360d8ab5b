#include "cadastre/window/EnHledAdo_DefBod.h"

#include "cadastre/window/EnHledAdo_Nyspa.h" // OblastiDb
#include "dgn/model/DgnObjN.h"
#include "dgn/v7/DgnObjN_Encoding.h"         // DgnSymbology
#include "foundation/DStream.h"              // fmOpenReadWrite
#include "foundation/DSysUtil_CompareRecs.h" // TDgnFeatureRec
#include "foundation/DSysUtil_Parcels.h"     // ParcSkupina
#include "foundation/DSysUtil_Text.h"        // TrimA
#include "foundation/DSysUtil_Types.h"       // LoadFrom
#include "foundation/SIGLIB_CodePage.h"      // AnsiToUtf8
#include "foundation/DMath.h"                // rt_cm
#include "foundation/DSysUtil_Files.h"       // FindLyxFeatFile
#include "foundation/DSysUtil_Records.h"     // RecordsCtx().DataLoadPar
#include "foundation/PrehledKU.h"
#include "import/DataLoad.h"
#include "platform/Db.h"
#include "platform/Exception.h"
#include "platform/Files.h" // ReplaceFile
#include "platform/Format.h"
#include "platform/Path.h"
#include "store/DWorkLyx_Repos.h"
#include "store/FeatObj.h" // TFeatureDgn
#include "platform/Utf8.h"
#include "workdrawing/DWorkGds.h" // ZalozitNovyQyd

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>

namespace tarvo {

namespace {

using platform::Format;

constexpr uint16_t DefBodKK = 1016; // the quality code of the loaded points

// A unique folder beside the target; removed with what it still holds.
class TAside {
public:
    explicit TAside(const std::string& folder) {
        std::string t = platform::IncludeTrailingPathDelimiter(folder) + ".DB_XXXXXX";
        if (!::mkdtemp(t.data()))
            throw platform::Exception(
                Format("Nelze vytvořit složku %s. %s", {t, platform::OsErrorText(errno)}));
        Dir = t;
    }
    ~TAside() {
        std::error_code ec;
        std::filesystem::remove_all(Dir, ec);
    }
    // The complete drawing and its side files take the place of the old ones in the folder.
    void Place(const std::string& folder) const {
        for (const auto& e : std::filesystem::directory_iterator(Dir)) {
            const std::string to =
                platform::IncludeTrailingPathDelimiter(folder) + e.path().filename().string();
            if (const int err = platform::ReplaceFile(e.path().string(), to); err != 0)
                throw platform::Exception(
                    Format("Soubor %s nelze zapsat. %s", {to, platform::OsErrorText(err)}));
        }
    }
    TAside(const TAside&) = delete;
    TAside& operator=(const TAside&) = delete;
    std::string Dir;
};

// The header of a new definition-point drawing.
TReposHdrM1 DefBodHdr() {
    TReposHdrM1 h;
    h.hdrM.VykTyp = 2;
    h.hdrM.RoundType = rt_cm;
    h.hdrM.TypParCis = 1;
    h.hdrM.TypCisl = 7;
    h.hdrM.MerVyk = 1000;
    h.hdrM.LimD = {0, 0, 100, 100};
    h.hdrM.VykVer1 = 5;
    h.TypRepository = tre_QY2;
    return h;
}

// The area's code, serial number and numbering when the overview knows it, over the new drawing's
// defaults.
void DefBodHdrKU(TReposHdrM1& h, int32_t ku) {
    if (TPrehledKUPort& overview = PrehledKU(); overview.SetKATUZE(ku)) {
        h.KATUZE_KOD = ku;
        h.hdrM.En_KU = uint16_t(overview.PorCis());
        if (overview.DvojiCis())
            h.hdrM.TypParCis = 2;
    }
}

} // namespace

std::string DefBodSql(bool bezDkm) {
    return std::string("SELECT DISTINCT PAR.ID,\n"
                       "PAR.KATUZE_KOD,PAR.ZDPAZE_KOD,PAR.DRUH_CISLOVANI_PAR,\n"
                       "PAR.KMENOVE_CISLO_PAR,PAR.PODDELENI_CISLA_PAR,PAR.KATUZE_KOD_PUV,PAR.DRUPOZ_KOD,\n"
                       "OBDEBO.SOURADNICE_Y,OBDEBO.SOURADNICE_X\n") +
           (bezDkm ? "FROM ( PAR INNER JOIN OBDEBO ON (PAR.ID=OBDEBO.PAR_ID))LEFT OUTER JOIN OP ON "
                     "(PAR.ID=OP.PAR_ID)\n"
                   : "FROM PAR INNER JOIN OBDEBO ON (PAR.ID=OBDEBO.PAR_ID) \n") +
           "WHERE PAR.STAV_DAT<1 AND PAR.KATUZE_KOD=:ku" + (bezDkm ? " AND OP.ID IS NULL" : "") +
           "\nORDER BY PAR.KATUZE_KOD,PAR.ZDPAZE_KOD,PAR.DRUH_CISLOVANI_PAR,\n"
           "PAR.KMENOVE_CISLO_PAR,PAR.PODDELENI_CISLA_PAR,PAR.KATUZE_KOD_PUV";
}

std::string DefBodSoubor(const std::string& folder, int32_t ku, bool dgn) {
    const std::string f = platform::IncludeTrailingPathDelimiter(folder);
    const char* const ext = dgn ? ".dgn" : ".qyd2";
    TPrehledKUPort& overview = PrehledKU();
    if (!overview.SetKATUZE(ku))
        return Format("%sDB_%d%s", {f, ku, ext});
    return Format("%sDB_%d_%-3.3d%s", {f, overview.BlKOD(), overview.PorCis(), ext});
}

bool ZapisDefBodKU(const std::string& dbFile, int32_t ku, const std::string& folder, bool bezDkm,
                   const std::string& catalogue) {
    platform::TDbConnection db(dbFile, platform::TDbConnection::TOpen::ReadOnly);
    platform::TDbStatement q = db.Prepare(DefBodSql(bezDkm));
    q.BindInt64(1, ku);
    if (!q.Step())
        return false;
    const std::string target = DefBodSoubor(folder, ku);
    const TAside aside(platform::ExtractFilePath(target));
    const std::string file =
        platform::IncludeTrailingPathDelimiter(aside.Dir) + platform::ExtractFileName(target);
    TReposHdrM1 hdr = DefBodHdr();
    std::string hint;
    if (!ZalozitNovyQyd(file, hdr, hint, 1000, true))
        return false;
    DefBodHdrKU(hdr, ku);
    {
        const std::unique_ptr<TLyxRepos> store = TLyxRepos::CreateNew(file, hdr, catalogue);
        TDataLoadPar& dlp = RecordsCtx().DataLoadPar;
        dlp.KK.SetTpObr(DefBodKK);
        dlp.Res = false;
        TWorkDataLoad loader(dlp);
        loader.InitFeat(store->LFeaM.get(), static_cast<TFeatureObj0*>(nullptr), 0);
        const std::unique_ptr<TDbRowCursor> rows = NewDbRowCursor(q);
        loader.LoadVfkDefB(*store, *rows, ku);
    }
    aside.Place(platform::ExtractFilePath(target));
    return true;
}

int32_t ZapisDefBod(const std::string& dbFile, const std::string& folder, bool bezDkm) {
    const std::string catalogue = FindLyxFeatFile();
    if (catalogue.empty())
        throw platform::Exception("Nenalezen soubor\rLyxFeat.bin");
    int32_t written = 0;
    for (const int32_t ku : OblastiDb(dbFile))
        written += ZapisDefBodKU(dbFile, ku, folder, bezDkm, catalogue) ? 1 : 0;
    return written;
}

namespace {

// The conversion table's feature names of the parcel groups 1 to 12.
const char* const SkupinaJmeno[12] = {"Parcela staveb.",  "Parcela pozem.",    "Evid.nemovitostí",
                                      "PK parc.staveb.",  "PK parc.pozem.",    "Příděl staveb.",
                                      "Příděl pozem.",    "Jiné KU staveb.",   "Jiné KU pozem.",
                                      "Jiné KU GP stav.", "Jiné KU GP pozem.", "Jiné KU EN"};

// The table's record of the group's name, searched from the last record without regard to case.
std::optional<TDgnFeatureRec> ZaznamSkupiny(TFeatureDgn& prevod, int32_t group) {
    if (group < 1 || group > 12)
        return std::nullopt;
    const std::string name = platform::UpperCaseUtf8(SkupinaJmeno[group - 1]);
    for (int32_t i = prevod.Count() - 1; i >= 0; --i) {
        const auto r = LoadFrom<TDgnFeatureRec>(prevod.GetFeat(i));
        if (platform::UpperCaseUtf8(TrimA(AnsiToUtf8(r.Name.Str()))) == name)
            return r;
    }
    return std::nullopt;
}

constexpr int32_t LandKindBuiltUp = 13; // land parcels of this kind take the first record's colour

} // namespace

std::unique_ptr<TFeatureDgn> DefBodPrevod() {
    const std::string fed = FindInstallFile("DefBod.FED");
    if (fed.empty())
        throw platform::Exception("Nenalezen popis převodu DefBod.FED");
    auto prevod = std::make_unique<TFeatureDgn>();
    prevod->LoadFromFeaTxt(fed);
    if (prevod->SeedName.empty() || !platform::FileExists(prevod->SeedName))
        throw platform::Exception("Nebyl zadán DGN SEED !");
    return prevod;
}

bool ZapisDefBodDgnKU(const std::string& dbFile, int32_t ku, const std::string& folder, bool bezDkm,
                      TFeatureDgn& prevod) {
    platform::TDbConnection db(dbFile, platform::TDbConnection::TOpen::ReadOnly);
    platform::TDbStatement q = db.Prepare(DefBodSql(bezDkm));
    q.BindInt64(1, ku);
    if (!q.Step())
        return false;
    const std::string target = DefBodSoubor(folder, ku, true);
    const TAside aside(platform::ExtractFilePath(target));
    const std::string file =
        platform::IncludeTrailingPathDelimiter(aside.Dir) + platform::ExtractFileName(target);
    std::filesystem::copy_file(prevod.SeedName, file);
    std::map<int32_t, std::optional<TDgnFeatureRec>> groups;
    const uint8_t firstCol = prevod.Count() > 0 ? LoadFrom<TDgnFeatureRec>(prevod.GetFeat(0)).COL : 0;
    {
        TDgnObj dgn(file, fmOpenReadWrite | fmShareExclusive, nullptr);
        const std::unique_ptr<TDbRowCursor> rows = NewDbRowCursor(q);
        while (rows->Next()) {
            const int32_t sk = rows->Int("DRUH_CISLOVANI_PAR");
            const int32_t group = ParcSkupina(sk, rows->Int("ZDPAZE_KOD"), rows->Int("KATUZE_KOD_PUV") != 0);
            auto g = groups.find(group);
            if (g == groups.end())
                g = groups.emplace(group, ZaznamSkupiny(prevod, group)).first;
            if (!g->second)
                continue;
            const TDgnFeatureRec& r = *g->second;
            const int32_t pod = rows->Int("PODDELENI_CISLA_PAR");
            const std::string text =
                std::to_string(rows->Int("KMENOVE_CISLO_PAR")) + (pod != 0 ? "/" + std::to_string(pod) : "");
            const double h = r.txH * 0.001 * dgn.ScaleText;
            const double w = r.txW != 0 ? r.txW * 0.001 * dgn.ScaleText : h * 0.75;
            const uint8_t col = sk == 2 && rows->Int("DRUPOZ_KOD") == LandKindBuiltUp ? firstCol : r.COL;
            const TDPoint at = dgn.WorldToDP({rows->Dbl("SOURADNICE_X"), rows->Dbl("SOURADNICE_Y")});
            dgn.OutText(0, r.LVL, 0, 2, DgnSymbology(col, r.SIL, uint8_t(r.STY)), TDgnObj::Kt2ToDgnCentr(0),
                        r.font, 0, false, w, h, 0, at, text, true);
        }
        if (dgn.ErrWriteDgn)
            throw platform::Exception(Format("Soubor %s nelze zapsat", {target}));
    }
    aside.Place(platform::ExtractFilePath(target));
    return true;
}

int32_t ZapisDefBodDgn(const std::string& dbFile, const std::string& folder, bool bezDkm,
                       TFeatureDgn& prevod) {
    int32_t written = 0;
    for (const int32_t ku : OblastiDb(dbFile))
        written += ZapisDefBodDgnKU(dbFile, ku, folder, bezDkm, prevod) ? 1 : 0;
    return written;
}

} // namespace tarvo
