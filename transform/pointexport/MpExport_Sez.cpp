// Export into a new coordinate list: the selected points, through the export's transformation, into a new
// ".XYZ" or ".XYZ2" list with its note side file, written by the lists' own writers. The source's header
// is kept but for the extent, which is that of the points written, and the locality, cut to five
// characters and "_". Both files are built under a unique temporary name beside the target and moved
// over it only when whole, the list first, so that a failed export leaves the chosen files as they were.
#include "transform/pointexport/MpExport.h"

#include "foundation/DStream.h"       // fmCreate
#include "foundation/DSysUtil_Text.h" // Rad50WordsToStr, StrToRad50Words
#include "foundation/SIGLIB.h"        // DRectIncludePt
#include "platform/Exception.h"
#include "platform/Files.h"
#include "platform/Format.h"
#include "platform/Path.h"
#include "pointlists/SezObj0.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

namespace tarvo {

namespace {

// The locality's first five characters followed by "_", in the list header's four words.
void ZkratLokalitu(uint16_t (&LokID)[4]) {
    std::string lok = Rad50WordsToStr(LokID).substr(0, 5) + "_";
    const std::vector<uint16_t> w = StrToRad50Words(lok, 4);
    std::fill(std::begin(LokID), std::end(LokID), uint16_t{0});
    std::copy_n(w.begin(), std::min<size_t>(w.size(), 4), std::begin(LokID));
}

// A list name of the target's folder that nothing else has, made exclusively, with a notes name
// beside it that no file has in any case either: the list writer takes the notes' name from the list's
// and would open a notes file that is there.
std::pair<std::string, std::string> DocasnyStem(const std::string& FileName, const std::string& ext,
                                                const std::string& pozn) {
    const std::string folder = platform::ExtractFilePath(FileName);
    for (int pokus = 0; pokus < 100; ++pokus) {
        std::string tmp;
        int err = 0;
        if (!platform::CreateUniqueFile(folder, "~novy", ext, tmp, err, 0666).Valid())
            throw platform::Exception("Nový seznam nelze založit: " + FileName + ". " + std::strerror(err));
        std::string tmpPozn = platform::ChangeFileExt(tmp, pozn);
        if (platform::FindFilesNoCase(tmpPozn).empty())
            return {std::move(tmp), std::move(tmpPozn)};
        std::remove(tmp.c_str());
    }
    throw platform::Exception("Nový seznam nelze založit: " + FileName);
}

} // namespace

TVystupSpec NovySeznamSpec(bool Xy2) {
    return Xy2 ? TVystupSpec{"Výstup do nového seznamu", "XYZ2 (*.XYZ2)", "XYZ2", ""}
               : TVystupSpec{"Výstup do nového seznamu", "XYZ (*.XYZ)", "XYZ", ""};
}

void TMpExport::PisSeznam() {
    DRectIncludePt(Fbo.XY, FNovyLim);
    TDSezRec_2 b = Fbo;
    b.Ngraf = 0;
    b.RefPoz = -1;
    if (FNovy->PutBod1(b, FNovy->StatKolize, Fpo) != 0)
        throw platform::Exception("Bod " + CisloVystup() + " nelze uložit do nového seznamu");
}

void TMpExport::OverNovySeznam() const {
    if (FSezTyp == ss_qy15)
        throw platform::Exception("15 mistne cislo neni podporovano !");
}

void TMpExport::ZapisSeznam(const std::string& Chosen) {
    OverNovySeznam();
    const bool xy2 = Dsez->JeXY_2();
    const std::string ext = xy2 ? ".XYZ2" : ".XYZ", pozn = xy2 ? ".XYP2" : ".XYP";
    // The kind's extension whatever was typed: the reader tells the record size and the notes by it.
    const std::string FileName = platform::ChangeFileExt(Chosen, ext);
    const auto [tmp, tmpPozn] = DocasnyStem(FileName, ext, pozn);
    struct TUklid {
        TMpExport& E;
        const std::string& A;
        const std::string& B;
        ~TUklid() {
            E.FNovy.reset();
            std::remove(A.c_str());
            std::remove(B.c_str());
        }
    } uklid{*this, tmp, tmpPozn};
    const TDsezHdr zdroj = Dsez->XYZData()->FHdr;
    std::string lok = Dsez->FLokalita;
    uint8_t orez = zdroj.Orez;
    FNovy = CreateSezObj(tmp, fmCreate, lok, orez, zdroj.TypCis, 0, zdroj.RedXY);
    if (!FNovy || FNovy->XYZData() == nullptr || FNovy->XYZData()->ErrorInfo != 0)
        throw platform::Exception("Nový seznam nelze založit: " + FileName);
    TDsezHdr& h = FNovy->XYZData()->FHdr;
    // The new file's own mark and version: a source read from another program's list has none.
    const int32_t id1 = h.Id1;
    const uint16_t verze = h.Verze;
    h = zdroj;
    h.Id1 = id1;
    h.Verze = verze;
    ZkratLokalitu(h.LokID);
    InitDRectEmpty(FNovyLim);
    h.LimD = FNovyLim;
    FNovy->XYZData()->WriteFHdr();
    OutLine = [this] { PisSeznam(); };
    ProjdiBody('.', platform::ExtractFileName(FileName));
    h.LimD = FNovyLim;
    FNovy->XYZData()->WriteFHdr();
    FNovy->XYZData()->FlushData();
    FNovy.reset();
    // The list first: a failed move leaves the old list and its old notes together.
    if (const int e = platform::ReplaceFile(tmp, FileName))
        throw platform::Exception("Nový seznam nelze uložit: " + std::string(std::strerror(e)));
    const std::string cilPozn = platform::ChangeFileExt(FileName, pozn);
    if (platform::FileExists(tmpPozn)) {
        if (const int e = platform::ReplaceFile(tmpPozn, cilPozn))
            throw platform::Exception("Poznámky nového seznamu nelze uložit: " +
                                      std::string(std::strerror(e)));
    } else {
        std::remove(cilPozn.c_str()); // the notes of an older list of the name are not this one's
    }
}

} // namespace tarvo
