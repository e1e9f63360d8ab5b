// The assignment of a map change: points of the survey sketch paired with points of the digitised cadastral
// map, each pair with the deviation of its two positions beside the limit deviation of the chosen accuracy,
// the pairs kept in a list and written as the protocol "1. Přiřazení změny". The drawings offered for both
// sides and the parameters of the map are decided here too; the window shows them.
#pragma once

#include "appearance/SelGds.h" // TBroGdsDesc
#include "foundation/SIGLIB.h" // TDPoint

#include <cstdint>
#include <string>
#include <vector>

namespace tarvo {

class TGDBroker;

// The broker's drawings that may give either side: work drawings and coordinate-list layers, in the
// broker's order, without sources flagged 2 or 4, raster layers or edit layers; type cut to 19 characters,
// name to 79.
std::vector<TBroGdsDesc> KandidatiZmeny(const TGDBroker& bro);

// The parameter page: the display system (0 Gusterberg, 1 SV. Štěpán, 2 S-JTSK), the quality code 1 .. 8
// chosen for S-JTSK, the scale item (1 : 1250, 1440, 2500, 2880) chosen for the others, and the map's origin.
struct TKmdParam {
    int32_t Soustava = 2;
    int32_t Kod = 5;
    int32_t MerItem = 3;
    std::string Puvod;

    // The quality code of the limit: the chosen one with S-JTSK, 8 otherwise.
    int32_t OmTrida() const;
    // The map scale denominator; 0 with S-JTSK.
    int32_t OmMer() const;
    // Twice the mean coordinate error of the code, metres.
    double Mezni() const;
    // The system's name in the protocol.
    std::string SoustavaJmeno() const;
};
// A point number as the map-change lists and protocols show it: 15 characters (kept whole otherwise).
std::string CisloKratce(const std::string& cislo);
// The scale box's texts, and the origin with the scale's text appended when it ends in a blank.
extern const char* const KmdMeritka[4];
std::string PuvodSMeritkem(const std::string& puvod, int32_t merItem);

// One pair: bit 1 the database point set, 2 the sketch point set, 4 an identical point.
struct TKmdPriRec {
    int32_t Stat = 0;
    std::string CbS; // number texts, whole (shown up to 15 characters)
    TDPoint BoS{};
    std::string CbN;
    TDPoint BoN{};
    double odch = 0;  // metres between BoS and BoN
    double mezni = 0; // the limit deviation, metres
};

class TKmdPrirazeni {
public:
    TKmdPrirazeni(double mezni, int32_t desMist) : FMezni(mezni), FDesMist(desMist) { Reset(); }

    // The entry emptied; the database point comes next.
    void Reset();
    // A point taken for the database (Db) or the sketch side; the other side, not set yet, starts at the
    // same point. True when the position changed (the pair's line follows then).
    bool Vezmi(bool Db, const std::string& cislo, const TDPoint& p);
    bool Obe() const { return (FRec.Stat & 3) == 3; }
    // The deviation as the field shows it: empty until both points are set.
    std::string OdchText() const;
    std::string MezniText() const;

    // "Ulož přiřazení": a pair of numbers stored before takes only the identical flag; another is appended;
    // an entry without both points stores nothing (row -1). The row of the pair, and whether it was appended
    // (its line then goes with it).
    struct TUlozeni {
        int32_t Radek = -1;
        bool Pridan = false;
    };
    TUlozeni Uloz(bool ident);
    void Zrus(int32_t row);
    void PrepniIdent(int32_t row);

    // The list's row: "%s %s  %s %10.*f %6.*f".
    std::string Radek(int32_t row) const;
    // The protocol's lines, in order.
    std::vector<std::string> Protokol(const TKmdParam& par) const;

    const TKmdPriRec& Rec() const { return FRec; }
    const std::vector<TKmdPriRec>& Radky() const { return FRadky; }
    int32_t Fsta = 1; // the side being entered: 1 database, 2 sketch

private:
    TKmdPriRec FRec;
    std::vector<TKmdPriRec> FRadky;
    double FMezni;
    int32_t FDesMist;
};

} // namespace tarvo
