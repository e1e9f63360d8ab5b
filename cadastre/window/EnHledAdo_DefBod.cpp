#include "cadastre/window/EnHledAdo_DefBod.h"

#include "cadastre/window/EnHledAdo_Nyspa.h" // OblastiDb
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
#include "workdrawing/DWorkGds.h" // ZalozitNovyQyd

#include <cerrno>
#include <cstdlib>
#include <filesystem>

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
    TAside(const TAside&) = delete;
    TAside& operator=(const TAside&) = delete;
    std::string Dir;
};

// The header of a new definition-point drawing of the area.
TReposHdrM1 DefBodHdr(int32_t ku) {
    TReposHdrM1 h;
    h.hdrM.VykTyp = 2;
    h.hdrM.RoundType = rt_cm;
    h.hdrM.TypParCis = 1;
    h.hdrM.TypCisl = 7;
    h.hdrM.MerVyk = 1000;
    h.hdrM.LimD = {0, 0, 100, 100};
    h.hdrM.VykVer1 = 5;
    h.TypRepository = tre_QY2;
    if (TPrehledKUPort& overview = PrehledKU(); overview.SetKATUZE(ku)) {
        h.KATUZE_KOD = ku;
        h.hdrM.En_KU = uint16_t(overview.PorCis());
        if (overview.DvojiCis())
            h.hdrM.TypParCis = 2;
    }
    return h;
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

std::string DefBodSoubor(const std::string& folder, int32_t ku) {
    const std::string f = platform::IncludeTrailingPathDelimiter(folder);
    TPrehledKUPort& overview = PrehledKU();
    if (!overview.SetKATUZE(ku))
        return Format("%sDB_%d.qyd2", {f, ku});
    return Format("%sDB_%d_%-3.3d.qyd2", {f, overview.BlKOD(), overview.PorCis()});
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
    TReposHdrM1 hdr = DefBodHdr(ku);
    std::string hint;
    if (!ZalozitNovyQyd(file, hdr, hint, 1000, true))
        return false;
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
    // The complete drawing and its side files take the place of the old ones.
    for (const auto& e : std::filesystem::directory_iterator(aside.Dir)) {
        const std::string to = platform::IncludeTrailingPathDelimiter(platform::ExtractFilePath(target)) +
                               e.path().filename().string();
        if (const int err = platform::ReplaceFile(e.path().string(), to); err != 0)
            throw platform::Exception(Format("Soubor %s nelze zapsat. %s", {to, platform::OsErrorText(err)}));
    }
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

} // namespace tarvo
