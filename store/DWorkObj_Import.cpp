// The frame of every import of foreign data into a drawing: its protocol file and its batch update.
#include "store/DWorkObj.h"

#include "foundation/DStream_TxFile.h"
#include "foundation/DSysUtil_DateTime.h"
#include "platform/Files.h"
#include "platform/Format.h"
#include "platform/Messages.h"
#include "platform/Path.h"

#include <cctype>
#include <exception>

namespace tarvo {

namespace {

// The protocol takes the extension in the case of the output file's own.
std::string ImportProtocolName(const std::string& jmo) {
    const std::string ext = platform::ExtractFileExt(jmo);
    bool lower = false;
    for (const char c : ext)
        lower = lower || std::islower(static_cast<unsigned char>(c));
    return platform::ChangeFileExt(jmo, lower ? ".qyi" : ".QYI");
}

// The store's protocol outlet and file for the time of an import, given back also on failure.
class TImportProtocol {
public:
    TImportProtocol(TAbstractRepos& r, std::unique_ptr<TxFile> file) : FR(r), FOld(std::move(r.FTiskProt)) {
        FR.FPrn1 = std::move(file);
        FR.FTiskProt = [&r](bool crlf, const std::string& text) { r.PrnWriteLine(crlf, text); };
    }
    ~TImportProtocol() {
        FR.FTiskProt = std::move(FOld);
        FR.FPrn1.reset();
    }
    TImportProtocol(const TImportProtocol&) = delete;
    TImportProtocol& operator=(const TImportProtocol&) = delete;

private:
    TAbstractRepos& FR;
    TTiskProt FOld;
};

} // namespace

void TAbstractRepos::ReposLoadData(const TDataLoadPar& dlp, const std::string& jmi, const std::string& jmo,
                                   const TReposLoadData& proc, bool recountFollows) {
    if (!proc)
        return;
    const std::string name = ImportProtocolName(jmo);
    std::exception_ptr failure;
    // The protocol is one whole file: what was written stays also when the import fails.
    platform::WriteFileAtomic(name, [&](const platform::TFileHandle& file) {
        TImportProtocol protocol(*this, TxFile::openW(name, file.Duplicate()));
        TiskProt(true, "%InputFile=" + jmi);
        TiskProt(true, "%Date=" + DateTimeToStr(LocalNow(), RecordsCtx().ProgFormatSettings));
        try {
            TUpdateBatch batch(*this);
            const uint32_t start = platform::TickCount();
            proc(*this, jmi, jmo);
            CreateWorkSez(dlp, recountFollows);
            TiskProt(true, platform::Format("T=%0.1f sec.", {double(platform::TickCount() - start) * 0.001}));
        } catch (...) {
            failure = std::current_exception();
        }
        FPrn1->Flush();
    });
    if (failure)
        std::rethrow_exception(failure);
}

} // namespace tarvo
