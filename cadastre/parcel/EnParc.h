// The parcel information of the older real-estate register: the texts its window shows of the current
// parcel of the register data module, and the description "VÝPIS ÚDAJŮ KATASTRU NEMOVITOSTÍ" written
// from them line by line.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tarvo {

class TDmEn2;

class TEnParc {
public:
    explicit TEnParc(TDmEn2& dm) : DM1(dm) {}

    // Refreshes every text from the current parcel of the data module.
    void OnChangeParc();
    // The next line of the description; false (s empty) after the last, which starts it over.
    bool Opis0(std::string& s);

    TDmEn2& DM1;
    std::string Caption;
    // Names of the codes of the current parcel.
    std::string LbDruh, lbDruhPoz, LbVyuz, LbVlVztah, LbKvalVym, LabPVZ;
    static constexpr const char* Label14 = " Ident  Char  Podíl   Název";
    std::vector<std::string> ListBox1; // owners
    std::string Label23;               // the valuation caption
    std::vector<std::string> ListBox2; // valuation parts
    static constexpr const char* Label24 = "Celkem ";
    std::string Label25;
    bool TotalsVisible = false;
    int32_t RadOpis = 0; // the next line of the description

private:
    void FillValuation();
    void FillOwners();
    std::vector<std::string> Lines() const;
    std::vector<std::string> FLines;
};

} // namespace tarvo
