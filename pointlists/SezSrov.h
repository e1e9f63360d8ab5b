// The comparison of two coordinate lists: their points paired by number, by position within a radius, or
// by position with the height tests of the GAD DTM homogeneity protocol; the pairs in a temporary record
// file, sorted by deviation or by number, ticked, and written into a text report.
#pragma once

#include "foundation/DSysUtil_Select.h" // TObjSelect

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace tarvo {

class TFile_Rec;
class TXyzObj0;
struct TDSezRec_2;

#pragma pack(push, 1)
struct TObjSelectZ {
    TObjSelect S;
    double Z = 0; // the height, in the GAD DTM mode only
};
struct TSezSrovRec {
    TObjSelectZ S1; // the point of list 1
    TObjSelectZ S2; // the point of list 2
    float d = 0;    // the horizontal distance, the sort's deviation
    float dZ = 0;   // Z2 - Z1 (GAD DTM)
    bool ok = true; // ticked
};
#pragma pack(pop)
static_assert(sizeof(TObjSelectZ) == 78 && sizeof(TSezSrovRec) == 165);

enum class TSrovRezim : uint8_t { Cisla, Poloha, Gad };

struct TSrovPodminky {
    TSrovRezim Rezim = TSrovRezim::Gad;
    double Radius = 0.14;     // "Podle polohy"
    double GadRadius = 0.23;  // "Pro GAD DTM"
    bool GadVyska = true;     // "jen body s výškou"
    bool GadOdchylkaZ = true; // "max. výšková odchylka"
    double GadOdchylka = 0.33;
};

class TSezSrov {
public:
    // Sez1 and Sez2 as the creator gives them; list 1 (Se1) is the one of fewer points, Sez2 with equal
    // counts.
    TSezSrov(TXyzObj0& Sez1, TXyzObj0& Sez2);
    ~TSezSrov();

    // Replaces the pairs by those of the conditions, sorted by deviation.
    void Porovnej(const TSrovPodminky& P);
    // By numbers of column 1, then deviation, then column 2; else by deviation, then column 1.
    void Setrid(bool DleCisel);
    int32_t Count() const;
    // Pair I (1..Count).
    TSezSrovRec Pair(int32_t I) const;
    void SetOk(int32_t I, bool Ok);
    // Every pair ticked or not; only the pairs whose tick changes are written.
    void VseOk(bool Ok);
    std::string Hlavicka() const;
    std::string Radek(int32_t I) const;
    // The ticked points of column 1 selected in list 1; only for a 15-digit list 1 (false otherwise).
    bool VyberDoSs();
    // The report of the ticked pairs, written whole or not at all.
    void Uloz(const std::string& FileName) const;
    // List 1's file name without its extension, then "_dif.txt".
    std::string NavrhZpravy() const;

    // Status texts while a comparison runs ("Index.. %d/%d", "Hledám.. %d/%d", "Nalezeno %d"); the
    // window shows them and lets the program breathe.
    std::function<void(const std::string&)> Status;

    TXyzObj0* Sez1 = nullptr;
    TXyzObj0* Sez2 = nullptr;
    TXyzObj0* Se1 = nullptr;
    TXyzObj0* Se2 = nullptr;
    bool JedenSez = false;
    int32_t Des_Mist = 2;
    TSrovPodminky Podminky; // of the last comparison

private:
    void Pridej(int32_t Id1, const TDSezRec_2& B1, int32_t Id2, const TDSezRec_2& B2, float D, float DZ,
                double Z1, double Z2);
    void PodleCisel();
    void PodlePolohy(double R, bool Gad);
    void Krok(const char* Fmt, int32_t I, int32_t N) const;
    // dY, dX and Sxy of the pair's comparison coordinates.
    void Rozdily(const TSezSrovRec& R, double& dY, double& dX, double& Sxy) const;

    std::unique_ptr<TFile_Rec> Fc;
};

} // namespace tarvo
