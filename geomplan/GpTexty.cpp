#include "geomplan/GpTexty.h"

#include "foundation/DStream_TxFile.h"  // WriteTextFile
#include "foundation/DSysUtil_Files.h"  // FilesCtx, AppDir, InstallSearchDirs, FindInDirs
#include "foundation/SIGLIB_CodePage.h" // AnsiToUtf8, Utf8ToAnsi
#include "platform/Files.h"             // ReadWholeFile
#include "platform/Path.h"              // FileExists
#include "platform/Utf8.h"              // UpperCaseUtf8

#include <algorithm>

namespace tarvo {

namespace {

constexpr const char* StabHranJmeno = "GpStabHran.txt";
constexpr const char* VyhlJmeno = "GpVyhl.txt";

std::unique_ptr<TGpTextyObj>& Holder() {
    static std::unique_ptr<TGpTextyObj> h;
    return h;
}

// The file's lines without their ends (CR LF or LF); a final empty line is none.
std::vector<std::string> Radky(const std::string& bytes) {
    std::vector<std::string> out;
    size_t at = 0;
    while (at < bytes.size()) {
        size_t end = bytes.find('\n', at);
        if (end == std::string::npos)
            end = bytes.size();
        std::string l = bytes.substr(at, end - at);
        if (!l.empty() && l.back() == '\r')
            l.pop_back();
        out.push_back(std::move(l));
        at = end + 1;
    }
    return out;
}

std::string StabHranUzivatele() {
    return FilesCtx().DataDir + StabHranJmeno;
}

// The markings of the first readable file; false when none could be read.
bool NactiStabHran(std::vector<std::string>& out) {
    for (const std::string& f : {StabHranUzivatele(), AppDir() + StabHranJmeno}) {
        if (!platform::FileExists(f))
            continue;
        try {
            for (const std::string& l : Radky(platform::ReadWholeFile(f)))
                if (!l.empty())
                    out.push_back(AnsiToUtf8(l));
            return true;
        } catch (const std::exception&) {
            out.clear();
        }
    }
    return false;
}

} // namespace

TGpTextyObj::TGpTextyObj() {
    if (!NactiStabHran(HrStabTx)) {
        HrStabTx = {"zabetonovanými železnými trubkami", "znakem z plastu", "plotem"};
        FHrStabMod = true;
    }
    std::vector<std::string> dirs{FilesCtx().DataDir};
    for (const std::string& d : InstallSearchDirs())
        dirs.push_back(d);
    const std::string vyhl = FindInDirs(dirs, VyhlJmeno);
    std::string bytes;
    try {
        if (!vyhl.empty())
            bytes = platform::ReadWholeFile(vyhl);
    } catch (const std::exception&) {
        bytes.clear();
    }
    if (vyhl.empty()) {
        ErrTx = "GpVyhl.txt soubor nenalezen !";
        return;
    }
    const bool utf8 = bytes.rfind("\xEF\xBB\xBF", 0) == 0;
    for (const std::string& l : Radky(utf8 ? bytes.substr(3) : bytes)) {
        const size_t bar = l.find('|');
        if (bar == std::string::npos || bar == 0 || bar + 1 == l.size())
            continue;
        TGpParagTxt p;
        p.Par.Assign(utf8 ? Utf8ToAnsi(l.substr(0, bar)) : l.substr(0, bar));
        p.Txt.Assign(utf8 ? Utf8ToAnsi(l.substr(bar + 1)) : l.substr(bar + 1));
        ParagTxtA.push_back(p);
    }
    if (ParagTxtA.empty())
        ErrTx = "GpVyhl.txt soubor má chybný obsah!";
}

TGpTextyObj::~TGpTextyObj() {
    if (!FHrStabMod || FilesCtx().DataDir.empty())
        return;
    try {
        WriteTextFile(StabHranUzivatele(), [this](TxFile& out) {
            for (const std::string& l : HrStabTx)
                out.Writeln(l);
        });
    } catch (const std::exception&) {
        // The program ends; the file stays as it was (atomic writer).
    }
}

void TGpTextyObj::DoplnHrStab(const std::string& text) {
    if (text.empty())
        return;
    const std::string up = platform::UpperCaseUtf8(text);
    if (std::any_of(HrStabTx.begin(), HrStabTx.end(),
                    [&](const std::string& s) { return platform::UpperCaseUtf8(s) == up; }))
        return;
    HrStabTx.push_back(text);
    FHrStabMod = true;
}

TGpTextyObj* GpTexty() {
    return Holder().get();
}

void VytvorGpTexty() {
    Holder() = std::make_unique<TGpTextyObj>();
}

void ZrusGpTexty() {
    Holder().reset();
}

} // namespace tarvo
