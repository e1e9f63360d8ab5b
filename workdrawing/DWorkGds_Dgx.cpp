// The parameter file ".DGX" of a drawing made from a VFK database.
#include "workdrawing/DWorkGds.h"

#include "display/DgData_Dgx.h"
#include "foundation/DSysUtil_Files.h"
#include "foundation/SIGLIB_CodePage.h"
#include "platform/Files.h"
#include "platform/Format.h"
#include "platform/Path.h"

namespace tarvo {

namespace {

// The folder of target relative to the folder base (both with trailing delimiters), with '\' as
// stored files write it; "" for the same folder.
std::string RelativeDir(const std::string& base, const std::string& target) {
    std::vector<std::string> b, t;
    const auto split = [](const std::string& p, std::vector<std::string>& parts) {
        size_t from = 0;
        for (size_t i = 0; i < p.size(); ++i)
            if (p[i] == '/') {
                if (i > from)
                    parts.push_back(p.substr(from, i - from));
                from = i + 1;
            }
    };
    split(base, b);
    split(target, t);
    size_t common = 0;
    while (common < b.size() && common < t.size() && b[common] == t[common])
        ++common;
    std::string rel;
    for (size_t i = common; i < b.size(); ++i)
        rel += "..\\";
    for (size_t i = common; i < t.size(); ++i)
        rel += t[i] + "\\";
    return rel;
}

} // namespace

void TGdsPoly::CreateAdoDgx(const std::string& db, const std::string& vyk, int32_t KU, int32_t En_KU) {
    const std::string dbFull = platform::ExpandFileName(db);
    const std::string vykFull = platform::ExpandFileName(vyk);
    std::string t = "[START]\r\n";
    t += "DATABASE=" + RelativeDir(platform::ExtractFilePath(vykFull), platform::ExtractFilePath(dbFull)) +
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
    if (!FProjName.empty())
        t += "[PROJEKT]\r\nKresleni=" + MakeAppMacroPath(FProjName) + "\r\n";
    platform::WriteFileAtomic(platform::SideFileName(vykFull, ".DGX"), Utf8ToAnsi(t));
    if (FDgxLoaded && DgxObj())
        DgxObj()->AfterExtSaveToFile();
}

} // namespace tarvo
