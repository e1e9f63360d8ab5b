#include "workdrawing/DWorkGds_FeatMap.h"

#include "store/FeatObj.h"

namespace tarvo {

namespace {

std::unique_ptr<TFeatureObj0> NewTable(TImportMappingKind kind) {
    switch (kind) {
    case TImportMappingKind::Dgn:
        return std::make_unique<TFeatureDgn>();
    case TImportMappingKind::Fyt:
        return std::make_unique<TFeatureFyt>();
    case TImportMappingKind::Dxf:
        break;
    }
    return std::make_unique<TFeatureDxf>();
}

} // namespace

template <class F> void TFeatureMapping::WithTable(F&& f) {
    switch (FKind) {
    case TImportMappingKind::Dgn:
        f(static_cast<TFeatureDgn&>(*FTable));
        return;
    case TImportMappingKind::Fyt:
        f(static_cast<TFeatureFyt&>(*FTable));
        return;
    case TImportMappingKind::Dxf:
        f(static_cast<TFeatureDxf&>(*FTable));
        return;
    }
}

TFeatureMapping::TFeatureMapping(TImportMappingKind kind, const std::string& file)
    : FKind(kind), FTable(NewTable(kind)) {
    WithTable([&](auto& t) { t.LoadFromFeaTxt(file); });
}

TFeatureMapping::~TFeatureMapping() = default;

void TFeatureMapping::LinkLyx(TFeatureQYD* catalogue) {
    WithTable([&](auto& t) { t.LinkLyx(catalogue); });
}

void TFeatureMapping::Sort() {
    WithTable([](auto& t) { t.DFM->SetComp(t.FeatComp()); });
}

int32_t TFeatureMapping::Rounding() const {
    return FTable->IniRoundType;
}

std::string TFeatureMapping::ProjName() const {
    return FKind == TImportMappingKind::Dgn ? static_cast<const TFeatureDgn&>(*FTable).LYXPROJEKT
                                            : std::string();
}

std::unique_ptr<TImportMapping> LoadFeatureMapping(TImportMappingKind kind, const std::string& file) {
    return std::make_unique<TFeatureMapping>(kind, file);
}

} // namespace tarvo
