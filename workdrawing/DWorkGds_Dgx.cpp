// The parameter file ".DGX" of a drawing made from a VFK database.
#include "workdrawing/DWorkGds.h"

#include "display/DgData_Dgx.h"
#include "foundation/DSysUtil_Files.h"
#include "foundation/SIGLIB_CodePage.h"
#include "platform/Files.h"
#include "platform/Format.h"
#include "platform/Path.h"
#include "store/DWorkObj_Repos.h"

namespace tarvo {

// Writes the side file next to vyk, whose folder also serves as the base for the database path.
void TGdsPoly::CreateAdoDgx(const std::string& db, const std::string& vyk, int32_t KU, int32_t En_KU) {
    const std::string dbFull = platform::ExpandFileName(db);
    const std::string vykFull = platform::ExpandFileName(vyk);
    std::string t = "[START]\r\n";
    // Both paths are made absolute beforehand, so the relative folder depends on the two files and
    // not on the current directory.
    t += "DATABASE=" + RelativeFolderStored(platform::ExtractFilePath(vykFull), platform::ExtractFilePath(dbFull)) +
         platform::ExtractFileName(dbFull) + "\r\n";
    t += "Db_TYP=EN_ADO\r\n";
    t += "DGN_Entity=1\r\n";
    t += platform::Format("KU_Cis=%d\r\n", {KU});
    t += platform::Format("KU_PorCis=%d\r\n", {En_KU});
    t += "OVK=$(APP)\\Default.ovk\r\n";
    t += "NeprovGP=0\r\n";
    t += "OrMapa=0\r\n";
    t += "AlterBlackWhite=0\r\n";
    t += "TextyNakonec=0\r\n";
    // The project section is left out altogether when there is no store or it names no project
    // drawing.
    if (const std::string proj = FObj ? FObj->ProjKresName() : std::string(); !proj.empty())
        t += "[PROJEKT]\r\nKresleni=" + MakeAppMacroPath(proj) + "\r\n";
    platform::WriteFileAtomic(platform::SideFileName(vykFull, ".DGX"), Utf8ToAnsi(t));
    // Parameters already loaded in memory are told that their file has been written from outside
    // their own save.
    if (FDgxLoaded && DgxObj())
        DgxObj()->AfterExtSaveToFile();
}

} // namespace tarvo
