#include "display/DgData.h"

#include "display/DGBroker.h"
#include "display/DGBroker_View.h"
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
    FVahaTypu1 = VahaSourceType();
    FVahaTypu2 = 0; // VahaSourceType2 of the base: a derived source is not made yet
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

void TGDSource::SetVahaTypu1(uint8_t Value) {
    SetVahaTypu(FVahaTypu1, Value, true);
}

void TGDSource::SetVahaTypu2(uint8_t Value) {
    SetVahaTypu(FVahaTypu2, Value, false);
}

void TGDSource::SetVahaTypu(uint8_t& Field, uint8_t Value, bool High) {
    if (Field == Value)
        return;
    Field = Value;
    if (!FBRO)
        return;
    for (TGDView* v : FBRO->GDV)
        for (auto& p : v->GDSV) {
            if (p->GDS != this)
                continue;
            const uint16_t w = High ? static_cast<uint16_t>((p->Vaha_1 & 0x00FF) | Value << 8)
                                    : static_cast<uint16_t>((p->Vaha_1 & 0xFF00) | Value);
            if (w != p->Vaha_1) {
                p->Vaha_1 = w;
                v->GDSSorted = false;
            }
        }
}

uint8_t TGDSource::VahaSourceType() const {
    if (FSourceType.find("Bitmap") != std::string::npos)
        return 50;
    if (FSourceType.find("Edit") != std::string::npos || FSourceType.find("Pom") != std::string::npos)
        return 255;
    return 100;
}

uint8_t TGDSource::VahaSourceType2() {
    return 0;
}

bool TGDSource::TestDrawing() {
    return true;
}

int32_t TGDSource::VarDrawTyp(TGDView*, int32_t co) {
    return co;
}

void TGDSource::SetVarDraw(TGDView*) {}
void TGDSource::AddGdv(TGDView*) {}
void TGDSource::DelGdv(TGDView*) {}

TGDAnimatedSource::TGDAnimatedSource(TGDBroker* aOwner) : TGDSource(aOwner, "Edit Anim") {
    DSFlag |= 0x0003;
    XorMod = true;
}

TCashPolyOut CashPolyPolyline;
TCashPolyOut CashPolyPolygon;

} // namespace tarvo
