#include "display/DgData.h"

#include "display/DGBroker.h"
#include "platform/Exception.h"

#include <algorithm>

namespace tarvo {

namespace {
char UpperAscii(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}
} // namespace

bool SourceTypeHas(std::string_view SourceType, std::string_view UpperWord) {
    auto it = std::search(SourceType.begin(), SourceType.end(), UpperWord.begin(), UpperWord.end(),
                          [](char a, char b) { return UpperAscii(a) == b; });
    return !UpperWord.empty() && it != SourceType.end();
}

TGDSource::TGDSource(TGDBroker* aOwner, std::string aSourceType) : FSourceType(std::move(aSourceType)) {
    if (SourceTypeHas(FSourceType, "EDIT") || SourceTypeHas(FSourceType, "POM"))
        DSFlag |= DsfEditPom;
    if (aOwner)
        aOwner->AddGDS(this);
}

TGDSource::~TGDSource() {
    if (FBRO)
        FBRO->DelGDS(this, false);
}

bool TGDSource::TestIsPossible(int32_t) {
    return false;
}

TDRect TGDSource::GetExtents() {
    throw platform::EAbstractError();
}

// Case is folded for ASCII letters only until the program's text helpers take this over.
bool TGDSource::TestSourceName(const std::string& jm) {
    return std::equal(FSourceName.begin(), FSourceName.end(), jm.begin(), jm.end(),
                      [](char a, char b) { return UpperAscii(a) == UpperAscii(b); });
}

bool TGDSource::ClearSelection() {
    return false;
}
int32_t TGDSource::CountSelection() {
    return 0;
}
double TGDSource::LengthSelectObj() {
    return 0;
}
void TGDSource::ViewParamChanged() {}

TGDAnimatedSource::TGDAnimatedSource(TGDBroker* aOwner) : TGDSource(aOwner, "Edit Anim") {
    DSFlag |= 0x0003;
    XorMod = true;
}

TCashPolyOut CashPolyPolyline;
TCashPolyOut CashPolyPolygon;

} // namespace tarvo
