// What the DGN open dialog decides without its widgets: the validation of the typed name with the
// information line under it, and the history of seed files (the drawings a new file is copied from)
// kept in the settings under "DgnOpen".
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tarvo {

namespace platform {
class TMemIniFile;
}

// The settings section of the dialog.
inline constexpr char DgnOpenSekce[] = "DgnOpen";

class TOpenDgnStav {
public:
    // Zalozit: create mode, a new file may be made from a seed.
    explicit TOpenDgnStav(bool Zalozit) : FZalozit(Zalozit) {}

    bool Zalozit() const { return FZalozit; }

    // The name field's text against the folder the folder list shows: fills the fields below.
    void Validuj(const std::string& Jmeno, const std::string& Slozka);
    std::string EDir;     // the folder typed in the name, with a trailing delimiter
    std::string DDir;     // the folder list's folder, with a trailing delimiter
    std::string FileName; // the full name chosen
    std::string Ext;
    bool IsWild = false;
    bool IsValid = false;
    bool IsOldFile = false;
    std::string Info; // the information line
    // The information line is a warning (red).
    bool InfoCervena() const { return Info.rfind("Za", 0) == 0; }

    // The history as the settings give it; an empty one is built from the seeds installed with the
    // program, which also become "DgnSeed" and "SeedFile". A StartSeed is added and chosen; otherwise
    // "DgnSeed" is added, seeds that are gone are dropped and "SeedFile" is chosen.
    void NactiSeedy(platform::TMemIniFile& ini, const std::string& StartSeed);
    // In create mode only: the history and the chosen seed.
    void UlozSeedy(platform::TMemIniFile& ini) const;
    // Adds a seed that is not listed; true when it was added.
    bool PridejSeed(const std::string& Seed);
    std::vector<std::string> Seedy;
    int32_t Vybrany = -1;
    std::string Seed() const;

private:
    bool FZalozit;
};

} // namespace tarvo
