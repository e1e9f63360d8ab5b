// The feature mapping of an import over its conversion table (DGN, Fyt and OBR, DXF), loaded from the
// mapping file that the import names.
#pragma once

#include "workdrawing/DWorkGds_Ports.h" // TImportMapping

#include <memory>
#include <string>

namespace tarvo {

class TFeatureMapping : public TImportMapping {
public:
    // The table of the kind read from its feature table file; raises what the reading raises.
    TFeatureMapping(TImportMappingKind kind, const std::string& file);
    ~TFeatureMapping() override;

    void LinkLyx(TFeatureQYD* catalogue) override;
    // The rows in their own order of symbologies, for the loader's keyed look-ups.
    void Sort() override;
    int32_t Rounding() const override;
    std::string ProjName() const override;
    TFeatureObj0* Table() override { return FTable.get(); }

private:
    template <class F> void WithTable(F&& f);

    TImportMappingKind FKind;
    std::unique_ptr<TFeatureObj0> FTable;
};

// The program's mapping of the imports (TWorkImportPorts::LoadMapping).
std::unique_ptr<TImportMapping> LoadFeatureMapping(TImportMappingKind kind, const std::string& file);

} // namespace tarvo
