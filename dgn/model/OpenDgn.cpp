/*
 * Turns the typed name and the listed folder into a full path, the flags and the information line,
 * and keeps the list of seeds. Validuj recomputes the whole name state at each call, so its fields
 * agree only with the last text and folder passed in. The seed list goes from the settings through
 * NactiSeedy into Seedy with Vybrany as the index of the chosen one, and UlozSeedy writes both
 * back.
 */
#include "dgn/model/OpenDgn.h"

#include "foundation/DSysUtil_DateTime.h" // DateTimeToStr
#include "foundation/DSysUtil_Files.h"    // FileSize64, FindInstallFile
#include "foundation/DSysUtil_Text.h"     // IsValidFileName
#include "platform/Format.h"
#include "platform/IniFile.h"
#include "platform/Path.h"

#include <algorithm>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tarvo {

namespace {

// The default information line: what a name may not contain.
constexpr char ZadejteJmeno[] = "Zadejte jméno souboru - ani cesta nesmí obsahovat znaky ; , = < > \" [ ] | ";

// An empty folder stays empty: Validuj reads an empty EDir as "no folder typed", and a lone
// delimiter would turn a bare name into a path from the root.
std::string SDelimiterem(const std::string& dir) {
    return dir.empty() ? dir : platform::IncludeTrailingPathDelimiter(dir);
}

// "%d Byte   %s" of an existing file with its date and time, or "Soubor je nepřístupný" when it
// cannot be opened.
std::string InfoSouboru(const std::string& name) {
    struct stat st {};
    const int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
    const bool ok = fd >= 0 && ::fstat(fd, &st) == 0;
    // The descriptor is closed even when fstat failed; st keeps what was read, so the text can be
    // built afterwards.
    if (fd >= 0)
        ::close(fd);
    if (!ok)
        return "Soubor je nepřístupný";
    std::tm tm{};
    localtime_r(&st.st_mtime, &tm);
    return platform::Format("%d Byte   %s",
                            {static_cast<int64_t>(st.st_size), DateTimeToStr(tm, RecordsCtx().UserFormatSettings)});
}

// Joins with ";" and gives an empty string for an empty list, which NactiSeedy takes as no
// history.
std::string Spoj(const std::vector<std::string>& v) {
    std::string s;
    for (const std::string& e : v)
        s += (s.empty() ? "" : ";") + e;
    return s;
}

} // namespace

void TOpenDgnStav::Validuj(const std::string& Jmeno, const std::string& Slozka) {
    std::string t = Jmeno;
    std::replace(t.begin(), t.end(), '\\', '/');
    EDir = SDelimiterem(platform::ExtractFileDir(t));
    DDir = SDelimiterem(Slozka);
    const std::string name = platform::ExtractFileName(t);
    FileName = name;
    Ext = platform::ExtractFileExt(name);
    // Reset before the early returns, so an empty or wildcard name can't keep the results of the
    // previous one.
    IsWild = false;
    IsValid = false;
    IsOldFile = false;
    Info = ZadejteJmeno;
    if (name.empty())
        return;
    IsWild = name.find('*') != std::string::npos;
    // A typed folder replaces the listed one: "a.dgn" with "/data" gives "/data/a.dgn", while
    // "/tmp/a.dgn" stays as typed.
    FileName = (EDir.empty() ? DDir : EDir) + name;
    IsValid = !IsWild && IsValidFileName(FileName);
    if (!IsValid)
        return;
    IsOldFile = platform::FileExists(FileName);
    if (IsOldFile)
        Info = InfoSouboru(FileName);
    else
        Info = FZalozit ? "Nový soubor" : "Nový soubor nelze založit";
}

bool TOpenDgnStav::PridejSeed(const std::string& Seed) {
    if (Seed.empty() || std::find(Seedy.begin(), Seedy.end(), Seed) != Seedy.end())
        return false;
    Seedy.push_back(Seed);
    return true;
}

std::string TOpenDgnStav::Seed() const {
    return Vybrany >= 0 && Vybrany < static_cast<int32_t>(Seedy.size()) ? Seedy[static_cast<size_t>(Vybrany)]
                                                                         : std::string();
}

void TOpenDgnStav::NactiSeedy(platform::TMemIniFile& ini, const std::string& StartSeed) {
    Seedy.clear();
    Vybrany = -1;
    std::string hist = ini.ReadString(DgnOpenSekce, "SeedHist", "");
    if (hist.empty()) {
        std::vector<std::string> h;
        for (const char* rel : {"LpisROM/seed_LPIS.dgn", "LpisTR/seed_LPIS.dgn"})
            if (const std::string s = FindInstallFile(rel); !s.empty()) {
                // Both names are written for each seed found, so when both exist the second one
                // ends up in the settings.
                h.push_back(s);
                ini.WriteString(DgnOpenSekce, "DgnSeed", s);
                ini.WriteString(DgnOpenSekce, "SeedFile", s);
            }
        if (const std::string s = FindInstallFile("DIKAT/SDMAPM2D.DGN"); !s.empty())
            h.push_back(s);
        hist = Spoj(h);
    }
    // For "a;b" the pieces start at 0 and 2, then at becomes 4, past the size of 3, and the loop
    // ends. Empty pieces are refused by PridejSeed.
    for (size_t at = 0; at <= hist.size();) {
        const size_t end = std::min(hist.find(';', at), hist.size());
        PridejSeed(hist.substr(at, end - at));
        at = end + 1;
    }
    if (!StartSeed.empty()) {
        PridejSeed(StartSeed);
        Vybrany = static_cast<int32_t>(std::find(Seedy.begin(), Seedy.end(), StartSeed) - Seedy.begin());
        return;
    }
    PridejSeed(ini.ReadString(DgnOpenSekce, "DgnSeed", ""));
    // Dropping comes before the search below, since erasing shifts the indexes.
    std::erase_if(Seedy, [](const std::string& s) { return !platform::FileExists(s); });
    const std::string seedFile = ini.ReadString(DgnOpenSekce, "SeedFile", "");
    const auto i = std::find(Seedy.begin(), Seedy.end(), seedFile);
    Vybrany = i != Seedy.end() ? static_cast<int32_t>(i - Seedy.begin()) : (Seedy.empty() ? -1 : 0);
}

void TOpenDgnStav::UlozSeedy(platform::TMemIniFile& ini) const {
    if (!FZalozit)
        return;
    ini.WriteString(DgnOpenSekce, "SeedHist", Spoj(Seedy));
    ini.WriteString(DgnOpenSekce, "SeedFile", Seed());
}

} // namespace tarvo
