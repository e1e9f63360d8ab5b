// The cadastral code lists (ISKN): land kinds and uses, building types and uses and the element types
// of the spatial data (TYPPPD), read once for the program from the code-list files of "VfkCisel",
// with the allowed kind / use pairs, their choice menus as data and the conversions to the numbering
// of the older real-estate register; and the list of land-consolidation survey elements.
#pragma once

#include "foundation/DMemRec.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace tarvo {

// One element type of the spatial data; 8 bytes as the table stores it.
struct TVfkTYPPPDrecN {
    int32_t kod = 0;
    bool Platny = false;
    bool Polohopis = false;
    uint8_t Um_Znac = 0;
    uint8_t typ_prvku = 0;
};
static_assert(sizeof(TVfkTYPPPDrecN) == 8);

// The element types, kept in order of kod.
class TTYPPPDMem : public TMemRec {
public:
    TTYPPPDMem();
    // Copies the stored record of Key.kod into Key; false when absent, or when Platny is asked and the
    // stored record is not valid.
    bool FindTypPPD(TVfkTYPPPDrecN& Key, bool Platny);
};

struct TLyxMemNazZkrRec {
    std::string Nazev;   // at most 59 characters
    std::string Zkratka; // at most 19 characters
};

// A land kind (DS_D_POZEMKU); dates as yyyymmdd, 0 when empty.
struct TLyxDruPoz {
    int32_t KOD = 0;
    std::string NAZEV;
    bool ZEMEDELSKA_KULTURA = false;
    int32_t PLATNOST_OD = 0;
    int32_t PLATNOST_DO = 0;
    std::string ZKRATKA;
    int32_t TYPPPD_KOD = 0;
    bool STAVEBNI_PARCELA = false;
    int32_t POVINNA_OCHRANA_POZ = 0;
    bool POVINNY_ZPUSOB_VYUZ = false;
};

// A land use, building type or building use: the columns the three share.
struct TLyxKod {
    int32_t KOD = 0;
    std::string NAZEV;
    int32_t PLATNOST_OD = 0;
    int32_t PLATNOST_DO = 0;
    int32_t TYPPPD_KOD = 0; // land uses
    bool ZADANI_CD = false; // building types
    std::string ZKRATKA;
};

// An allowed kind / use pair (land or building): Klic = kind × 1000 + use, or kind × 1000 alone.
struct TLyxPar {
    int32_t Druh = 0;
    int32_t Vyuz = 0;
    int32_t Klic = 0;
    std::string Txt; // at most 32 characters
};

// One item of a choice menu: a top item groups the pairs of a kind (Tag 0, no click); the closing
// "Vymazat" item has Tag −1.
struct TLyxMenuItem {
    std::string Name;
    std::string Caption;
    int32_t Tag = 0;
    std::vector<TLyxMenuItem> Items;
};

// A land-consolidation survey element.
struct TVfpCislnikRec {
    int32_t ObjTyp = 0; // 1 point symbol, 2 line, 5 text
    int32_t AtrTyp = 0;
    int32_t Idf = 0;
    std::string qydfea; // at most 19 characters
    std::string nazev;  // at most 79 characters
};

#pragma pack(push, 1)
// An element's order among the names (ignoring case), in a table kept in order of idf.
struct TZsVahaRec {
    int32_t idf = 0;
    int32_t Poradi = 0;
    TShortString<79> Nazev; // in the ANSI code page
};
#pragma pack(pop)
static_assert(sizeof(TZsVahaRec) == 88);

// The identifier of a feature of the element store's catalogue by its name; 0 when it has none.
using TLyxFeatureIdf = std::function<int32_t(const std::string& qydfea)>;

// Finds a code-list file by its bare name; "" when there is none.
using TLyxLocate = std::function<std::string(const std::string& name)>;

class TDmLyx {
public:
    TDmLyx();
    ~TDmLyx();

    // Loads the ISKN lists once per run; later calls do nothing.
    void NactiCislnikyVFK();
    void NactiCislnikyVFK(const TLyxLocate& Locate);

    std::string DruPoz_Nazev(int32_t DRUPOZ_KOD) const;
    std::string ZPVYPO_Nazev(int32_t ZPVYPO_KOD) const;
    std::string DruPoz_Zkr(int32_t DRUPOZ_KOD) const;
    std::string ZPVYPO_Zkr(int32_t ZPVYPO_KOD) const;
    int32_t DruPoz_Kod(const std::string& Nazev) const;
    int32_t ZPVYPO_Kod(const std::string& Nazev) const;
    std::string POZEMEK_VYUZITI_Kec(int32_t DRUPOZ_KOD, int32_t ZPVYPO_KOD) const;
    std::string BUDOVA_VYUZITI_Kec(int32_t TYPBUD_KOD, int32_t ZPVYBU_KOD) const;
    bool Kec_POZEMEK_VYUZITI(const std::string& Kec, int32_t& DRUPOZ_KOD, int32_t& ZPVYPO_KOD) const;
    bool Kec_BUDOVA_VYUZITI(const std::string& Kec, int32_t& TYPBUD_KOD, int32_t& ZPVYBU_KOD) const;
    // −99 lists missing, −1 unknown kind, −2 use not allowed, −3 a use is obligatory, 1 kind alone, 2 pair.
    int32_t TestPOZEMEK_VYUZITI(int32_t DRUPOZ_KOD, int32_t ZPVYPO_KOD) const;
    // Throws "Nenalezeny číselníky ISKN" when the lists are missing.
    int32_t DruPozZpVyPo_TYPPPD(int32_t DRUPOZ_KOD, int32_t ZPVYPO_KOD, int32_t& TYPPPD2) const;
    int32_t DruPozZpVyPo_Kultura(int32_t DRUPOZ_KOD, int32_t ZPVYPO_KOD) const;
    static int32_t NemVyuzDbf(int32_t kul, int32_t vyu);
    // A register row's land use: of the older form (staraKultura) converted from its culture and use, else
    // as it stands.
    static int32_t NemVyuz(bool staraKultura, int32_t kul, int32_t vyu);
    int32_t SkupKod_T_PRV_DOTAZ(uint16_t Kod) const;
    bool Test_T_PRV_DOTAZ(int32_t KKlic, int32_t TypO, bool Rusim);

    // Loads the land-consolidation element list "PrvkyZsQyd.csv" once; FObj names the features.
    void NactiCiselnikyPU(const TLyxFeatureIdf& FObj);
    void NactiCiselnikyPU(const TLyxFeatureIdf& FObj, const TLyxLocate& Locate);
    // Fill PrvekZs with the element of that idf (atrtyp), or clear it; false when absent or not loaded.
    bool PrvekyZs_Idf(int32_t Idf);
    bool PrvekyZs_Typ(int32_t typ);
    TVfpCislnikRec PrvekZs;
    TMemRec& ZsVahy() { return FZsVahy; }

    bool CetlCislnikyVFK() const { return FCetl; }
    bool NeniPOZEMEK_VYUZITI() const { return FPozVyuz.empty(); }
    int32_t StavCiselnikyPU() const { return FStavPU; }
    TTYPPPDMem& VfkTYPPPD() { return FVfkTYPPPD; }
    const std::vector<std::string>& TYPPPD_LIST() const { return FTYPPPD_LIST; }
    const std::vector<TLyxMenuItem>& PopDruPozVyuz() const { return FPopDruPozVyuz; }
    const std::vector<TLyxMenuItem>& PopTypBudVyuz() const { return FPopTypBudVyuz; }
    // Raised with the item clicked in the kind / use (type / use) menu.
    std::function<void(const TLyxMenuItem&)> DruPozVyuz;
    std::function<void(const TLyxMenuItem&)> DruBud;
    TVfkTYPPPDrecN rTYPPPDN;

private:
    struct TPrvDotaz {
        TVfkTYPPPDrecN Rec;
        uint16_t SKUP_KOD = 0;
    };
    void ReadDruPoz(const std::string& file);
    void ReadKody(const std::string& file, std::map<int32_t, TLyxKod>& table, bool uses);
    void ReadPozVyuz(const std::string& file);
    void ReadBudVyuz(const std::string& file);
    void ReadPrvDotaz(const std::string& file);
    void Finish();
    bool NajdiPrvekZs(const std::function<bool(const TVfpCislnikRec&)>& match);

    bool FCetl = false;
    int32_t FStavPU = 0;
    std::map<int32_t, TLyxDruPoz> FDruPoz;
    std::map<int32_t, TLyxKod> FVyuzPoz;
    std::map<int32_t, TLyxKod> FTypBud;
    std::map<int32_t, TLyxKod> FVyuzBud;
    std::map<int32_t, TLyxPar> FPozVyuz;      // by kind × 1000 + use
    std::multimap<int32_t, TLyxPar> FBudVyuz; // by type × 1000 + use, in file order within one
    std::map<int32_t, TPrvDotaz> FPrvDotaz;
    TTYPPPDMem FVfkTYPPPD;
    std::vector<TLyxMemNazZkrRec> MDruhPoz;
    std::vector<TLyxMemNazZkrRec> MVyuzPoz;
    int32_t nDruhPoz = -1;
    int32_t nVyuzPoz = -1;
    std::vector<std::string> FTYPPPD_LIST;
    std::vector<TLyxMenuItem> FPopDruPozVyuz;
    std::vector<TLyxMenuItem> FPopTypBudVyuz;
    std::vector<TVfpCislnikRec> FPrvkyZS; // in file order
    TMemRec FZsVahy{sizeof(TZsVahaRec), 64, 64};
};

// The program's one instance, made on first need.
TDmLyx& DmLyx();
// Frees the instance (tests); the next DmLyx() makes a new one.
void ResetDmLyx();

} // namespace tarvo
