// The template files of a drawing in a work folder: the drawing and its coordinate list, notes and
// protocol under the base name "TmpGds", from which temporary drawings of the same kind are made.
#include "store/DWorkObj.h"

#include "foundation/DStream.h"
#include "foundation/DStream_TxFile.h" // TLstSoubor
#include "foundation/DSysUtil_Files.h"
#include "platform/Files.h"
#include "platform/Path.h"
#include "pointlists/SezObj0.h"
#include "pointlists/SezXYZ0.h"
#include "store/DWorkLyx.h" // ReposGeneration

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>

namespace tarvo {

namespace {

constexpr const char* TemplateBase = "TmpGds";

using TTemplateCopy = std::function<void(platform::TStream&)>;

// One template file written whole through the atomic writer; without content an older file of the name
// goes, so that the folder never mixes parts of two drawings.
void WriteTemplate(const std::string& name, const TTemplateCopy& copy) {
    if (!copy) {
        if (platform::FileExists(name) && std::remove(name.c_str()) != 0)
            throw platform::EFCreateError("Cannot create file \"" + name + "\". " + std::strerror(errno));
        return;
    }
    platform::WriteFileAtomic(name, [&](const platform::TFileHandle& file) {
        TEHandleStream out(file.Fd());
        copy(out);
    });
}

} // namespace

std::string WorkTemplateName(const std::string& dir, const std::string& ext) {
    return platform::IncludeTrailingPathDelimiter(dir) + TemplateBase + ext;
}

bool TAbstractRepos::SaveToWorkDir(const std::string& dir) {
    if (dir.empty() || !platform::DirectoryExists(dir))
        return false;
    try {
        Post();
        FlushData();
        const int32_t generation = ReposGeneration(Hdr0.TypRepository);

        TTemplateCopy drawing = [this](platform::TStream& s) {
            if (!DatFToStream(&s))
                throw platform::EWriteError();
        };
        TTemplateCopy data, notes, protocol;
        if (XSezObj) {
            XSezObj->FlushData();
            TXyzData0* xyz = XSezObj->XYZData();
            if (auto* file = dynamic_cast<TXyzDataXYZ_0*>(xyz))
                data = [file](platform::TStream& s) { file->CopyToStream(s); };
            if (xyz && xyz->SezPozn && xyz->SezPozn->HasFile())
                notes = [p = xyz->SezPozn.get()](platform::TStream& s) { p->CopyToStream(s); };
            if (TLstSoubor* lst = XSezObj->Lst())
                protocol = [lst](platform::TStream& s) { lst->CopyToStream(s); };
        }
        WriteTemplate(WorkTemplateName(dir, QydFileExt(generation)), drawing);
        WriteTemplate(WorkTemplateName(dir, XyzFileExt(generation)), data);
        WriteTemplate(WorkTemplateName(dir, XypFileExt(generation)), notes);
        WriteTemplate(WorkTemplateName(dir, PrnFileExt(generation)), protocol);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace tarvo
