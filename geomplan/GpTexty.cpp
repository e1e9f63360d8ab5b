/*
 * Holds the text catalogues in a single object that lives from VytvorGpTexty to ZrusGpTexty. The
 * constructor reads both files, and the destructor saves the markings if FHrStabMod was set,
 * either by the fallback to the defaults or by DoplnHrStab. The pointer from GpTexty is not owning
 * and dangles once the holder is reset or refilled.
 */
#include "geomplan/GpTexty.h"

#include "foundation/DStream_TxFile.h" // TxFile, WriteTextLines
#include "foundation/DSysUtil_Files.h" // FilesCtx, AppDir, InstallSearchDirs, FindInDirs
#include "platform/Path.h"             // FileExists
#include "platform/Utf8.h"             // UpperCaseUtf8

#include <algorithm>

namespace tarvo {

namespace {

constexpr const char* StabHranJmeno = "GpStabHran.txt";
constexpr const char* VyhlJmeno = "GpVyhl.txt";

// Built at first use, so it does not depend on the initialization order of other statics.
std::unique_ptr<TGpTextyObj>& Holder() {
    static std::unique_ptr<TGpTextyObj> h;
    return h;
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
            const std::unique_ptr<TxFile> tx = TxFile::openR(f);
            while (!tx->eof())
                if (std::string l = tx->Readln(); !l.empty())
                    out.push_back(std::move(l));
            // A readable file without any lines also counts as read, so the defaults do not
            // replace it.
            return true;
        } catch (const std::exception&) {
            // Drops the lines read before the failure, so the next file starts from an empty list.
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
    if (vyhl.empty()) {
        ErrTx = "GpVyhl.txt soubor nenalezen !";
        return;
    }
    try {
        const std::unique_ptr<TxFile> tx = TxFile::openR(vyhl);
        while (!tx->eof()) {
            const std::string l = tx->ReadlnA();
            const size_t bar = l.find('|');
            // Both sides of the first bar must be filled: "12|a|b" gives "12" and "a|b", while
            // "|a" and "12|" are skipped.
            if (bar == std::string::npos || bar == 0 || bar + 1 == l.size())
                continue;
            TGpParagTxt p;
            p.Par.Assign(l.substr(0, bar));
            p.Txt.Assign(l.substr(bar + 1));
            ParagTxtA.push_back(p);
        }
    } catch (const std::exception&) {
        // A half-read catalogue is discarded, which makes the check below set ErrTx.
        ParagTxtA.clear();
    }
    if (ParagTxtA.empty())
        ErrTx = "GpVyhl.txt soubor má chybný obsah!";
}

TGpTextyObj::~TGpTextyObj() {
    // With an empty DataDir the path would be a bare file name, relative to the current folder.
    if (!FHrStabMod || FilesCtx().DataDir.empty())
        return;
    try {
        WriteTextLines(StabHranUzivatele(), HrStabTx);
    } catch (const std::exception&) {
        // The program ends; the file stays as it was (atomic writer).
    }
}

void TGpTextyObj::DoplnHrStab(const std::string& text) {
    if (text.empty())
        return;
    // Upper case serves the comparison only; the text is stored as given.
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
