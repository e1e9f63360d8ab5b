// The cadastral-area overview of the tests: the five areas of the sample's territory block, each with the
// numbering the test gives it; the area picked is Vybrane.
#pragma once

#include "foundation/PrehledKU.h"

#include <map>
#include <string>

namespace tarvo::test {

class TPetUzemi : public TPrehledKUPort {
public:
    bool SetKATUZE(int32_t kod) override {
        if (!Dvoji.count(kod))
            return false;
        Akt = kod;
        return true;
    }
    int32_t BlKOD() const override { return Akt; }
    int32_t PorCis() const override { return 0; }
    int32_t BlizkeKATUZEN(const TDPoint&, int32_t) override { return 0; }
    bool DvojiCis() const override { return Dvoji.at(Akt); }
    std::string BlNazev() const override { return "území " + std::to_string(Akt); }
    bool Connected() const override { return true; }
    int32_t VyberKATUZE() override { return SetKATUZE(Vybrane) ? Vybrane : -1; }
    std::map<int32_t, bool> Dvoji{
        {693936, true}, {654205, true}, {680907, true}, {693944, false}, {693952, true}};
    int32_t Akt = 0;
    int32_t Vybrane = 693952;
};

} // namespace tarvo::test
