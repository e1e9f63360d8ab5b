// Export into a new coordinate list: the selected points, through the export's transformation, into a new
// ".XYZ" or ".XYZ2" list with its note side file, written by the lists' own writers. The source's header
// is kept but for the extent, which is that of the points written, and the locality, cut to five
// characters and "_". Both files are built under temporary names beside the target and moved over it
// only when whole, so that a failed export leaves the chosen files as they were.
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

namespace tarvo {

namespace {

// The locality's first five characters followed by "_", in the list header's four words.
void ZkratLokalitu(uint16_t (&LokID)[4]) {
    std::string lok = Rad50WordsToStr(LokID).substr(0, 5) + "_";
    const std::vector<uint16_t> w = StrToRad50Words(lok, 4);
    std::fill(std::begin(LokID), std::end(LokID), uint16_t{0});
    std::copy_n(w.begin(), std::min<size_t>(w.size(), 4), std::begin(LokID));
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
    const std::string tmp = platform::ChangeFileExt(FileName, "") + ".novy" + ext;
    const std::string tmpPozn = platform::ChangeFileExt(tmp, pozn);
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
    const std::string cilPozn = platform::ChangeFileExt(FileName, pozn);
    if (platform::FileExists(tmpPozn)) {
        if (const int e = platform::ReplaceFile(tmpPozn, cilPozn))
            throw platform::Exception("Poznámky nového seznamu nelze uložit: " +
                                      std::string(std::strerror(e)));
    } else {
        std::remove(cilPozn.c_str()); // the notes of an older list of the name are not this one's
    }
    if (const int e = platform::ReplaceFile(tmp, FileName))
        throw platform::Exception("Nový seznam nelze uložit: " + std::string(std::strerror(e)));
}

} // namespace tarvo
