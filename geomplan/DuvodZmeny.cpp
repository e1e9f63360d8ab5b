/*
 * Turns the lines of a text catalogue into two-part reasons, held in ANSI and handed out to the
 * menu in UTF-8. The constructor settles everything: after a successful read FUloz stays false and
 * the destructor writes nothing. When no file is found or reading throws, the built-in list is
 * taken, FFileName is turned to the data folder and FUloz asks the destructor to save. The menu
 * carries positions in FDuvody, so that order ties a picked item to its reason.
 */
#include "geomplan/DuvodZmeny.h"

#include "foundation/DStream_TxFile.h"  // TxFile, WriteTextFile
#include "foundation/DSysUtil_Files.h"  // FilesCtx, FindInDirs, InstallSearchDirs
#include "foundation/DSysUtil_Text.h"   // TrimA
#include "foundation/SIGLIB_CodePage.h" // AnsiToUtf8, Utf8ToAnsi

#include <exception>

namespace tarvo {

namespace {

constexpr size_t Radek = 31; // characters of one line of a reason

// The literals are UTF-8, while reasons are kept in ANSI like those read from the file.
TGpPopiskaPro Duvod(const char* pro1, const char* pro2) {
    TGpPopiskaPro d;
    d.Pro1.Assign(Utf8ToAnsi(pro1));
    d.Pro2.Assign(Utf8ToAnsi(pro2));
    return d;
}

// The user's data folder first, then where the program's own files are looked for.
std::string FoundCatalogue() {
    std::vector<std::string> dirs = InstallSearchDirs();
    dirs.insert(dirs.begin(), FilesCtx().DataDir);
    return FindInDirs(dirs, DuvodZmenyFile);
}

} // namespace

// On false d is left untouched. A ~ decides the split whatever the length of the line; the
// 31-character rule applies only without one.
bool TDuvodZmenyObj::ParseLine(std::string_view line, TGpPopiskaPro& d) {
    const std::string s = TrimA(line);
    if (s.empty() || s[0] == '#')
        return false;
    std::string pro1 = s, pro2;
    if (const size_t t = s.find('~'); t != std::string::npos) {
        pro1 = TrimA(std::string_view(s).substr(0, t));
        pro2 = TrimA(std::string_view(s).substr(t + 1));
    } else if (s.size() > Radek) {
        // Broken at the last blank within the first 31 characters.
        const size_t blank = s.find_last_of(' ', Radek - 1);
        if (blank == std::string::npos) {
            pro1.clear();
            pro2 = s.substr(0, Radek);
        } else {
            pro1 = TrimA(std::string_view(s).substr(0, blank));
            pro2 = s.substr(blank + 1, Radek);
        }
    }
    d.Pro1.Assign(pro1);
    d.Pro2.Assign(pro2);
    return true;
}

TDuvodZmenyObj::TDuvodZmenyObj() {
    FFileName = FoundCatalogue();
    if (!FFileName.empty()) {
        try {
            const std::unique_ptr<TxFile> f = TxFile::openR(FFileName);
            // The limit counts accepted reasons, not lines. A file holding only remarks gives an
            // empty catalogue, without the built-in reasons.
            while (f && int32_t(FDuvody.size()) < MaxDuvodu) {
                const std::string line = f->ReadlnA();
                // An empty line ends the reading only at the end of the file, and a last line
                // without a line break is still taken.
                if (f->eof() && line.empty())
                    break;
                TGpPopiskaPro d;
                if (ParseLine(line, d))
                    FDuvody.push_back(d);
            }
            return;
        } catch (const std::exception&) {
            FDuvody.clear();
        }
    }
    FFileName = FilesCtx().DataDir.empty() ? std::string() : FilesCtx().DataDir + DuvodZmenyFile;
    // Without a data folder there is nowhere to save, so the built-in reasons live only in memory.
    FUloz = !FFileName.empty();
    FDuvody = {Duvod("vyznačení změny", "vnějšího obvodu budovy"),
               Duvod("vyznačení budovy", ""),
               Duvod("rozdělení pozemku", ""),
               Duvod("změnu hranice pozemku", ""),
               Duvod("určení hranic pozemků", "při pozemkových úpravách"),
               Duvod("doplnění katastru o pozemky", "vedené ve zjednodušené evidenci"),
               Duvod("vyznačení věcného břemene", "na části pozemku")};
}

TDuvodZmenyObj::~TDuvodZmenyObj() {
    if (!FUloz || FDuvody.empty())
        return;
    // An exception leaving a destructor would end the program, so it is caught here.
    try {
        WriteTextFile(FFileName, [this](TxFile& out) {
            out.Writeln("#Důvod změny:");
            for (const TGpPopiskaPro& d : FDuvody) {
                const std::string pro1 = AnsiToUtf8(d.Pro1.Str()), pro2 = AnsiToUtf8(d.Pro2.Str());
                if (!pro1.empty() || !pro2.empty())
                    out.Writeln(pro2.empty() ? pro1 : pro1 + " ~" + pro2);
            }
            out.Writeln("# znak ~ určuje místo rozdělení textu do 2 řádků pro GP a nebude zobrazován");
        });
    } catch (const std::exception&) { // the catalogue is written when it can be
    }
}

std::vector<std::pair<std::string, int32_t>> TDuvodZmenyObj::ZpmzPopUp() const {
    std::vector<std::pair<std::string, int32_t>> items;
    for (size_t i = 0; i < FDuvody.size(); ++i) {
        const std::string pro1 = AnsiToUtf8(FDuvody[i].Pro1.Str()), pro2 = AnsiToUtf8(FDuvody[i].Pro2.Str());
        items.emplace_back(pro2.empty() ? pro1 : pro1 + " " + pro2, int32_t(i));
    }
    return items;
}

} // namespace tarvo
