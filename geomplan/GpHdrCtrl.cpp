#include "geomplan/GpHdrCtrl.h"

#include "foundation/DSysUtil_Text.h"  // TextLines
#include "foundation/SIGLIB_CodePage.h" // Utf8ToAnsi, AnsiToUtf8
#include "geomplan/GpDataN.h"


namespace tarvo {

namespace {

constexpr size_t MaxContentLines = 15;
constexpr double MaxShrinkage = 99.9;

bool Has(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

} // namespace

TGpMapTypeGuess TGpHdrCtrl::GuessMapType(std::string_view s, bool vfk) {
    const bool dkm = Has(s, "DKM"), kmd = Has(s, "KMD"), kmD = Has(s, "KM-D"), sk = Has(s, "SK");
    if (!vfk) {
        if (sk)
            return {"Grafická"};
        return kmD ? TGpMapTypeGuess{"KM-D"} : TGpMapTypeGuess{"", 2};
    }
    if (dkm) {
        if (kmD)
            return {"Graf/DKM"};
        if (kmd)
            return {"KMD"};
        return sk ? TGpMapTypeGuess{} : TGpMapTypeGuess{"DKM"};
    }
    return kmd ? TGpMapTypeGuess{"KMD"} : TGpMapTypeGuess{"", 1};
}

int32_t TGpHdrCtrl::TypePosition(int32_t typGP) {
    static constexpr int32_t positions[] = {0, 1, 1, 2, 3, 2};
    return typGP >= 0 && typGP < 6 ? positions[typGP] : 0;
}

int32_t TGpHdrCtrl::TypeOfName(std::string_view name) {
    for (int32_t i = int32_t(GpMapTypes.size()) - 1; i >= 0; --i)
        if (name == GpMapTypes[size_t(i)])
            return i;
    return -1;
}

bool TGpHdrCtrl::ShrinkageAccepted(double value) {
    return value >= 0 && value <= MaxShrinkage;
}

float TGpHdrCtrl::ShrinkageStored(double value) {
    return ShrinkageAccepted(value) && value > 0 ? float(value) : 0.0f;
}

bool TGpHdrCtrl::CutContent(std::vector<std::string>& lines) {
    if (lines.size() <= MaxContentLines)
        return false;
    lines.resize(MaxContentLines);
    return true;
}

void TGpHdrCtrl::SetMapSheet(const std::string& text) {
    const int32_t t = Data.TypGP();
    if (!text.empty() && (t == 1 || t == 4 || t == 5) && !Has(text, "DKM") && !Has(text, "KMD"))
        Data.MapList = std::string(GpMapTypes[size_t(t)]) + "," + text;
    else
        Data.MapList = text;
}

std::string TGpHdrCtrl::ProposeMapSheet(const std::string& sheetOfCentre) {
    const int32_t t = Data.TypGP();
    if (t != 1 && t != 5)
        return {};
    Data.MapList = std::string(GpMapTypes[size_t(t)]) + "," + sheetOfCentre;
    return Data.MapList;
}

void TGpHdrCtrl::SetPurpose(const std::string& text) {
    const std::vector<std::string> lines = TextLines(text);
    const std::string first = lines.size() > 0 ? lines[0] : "", second = lines.size() > 1 ? lines[1] : "";
    // The stored lines are of the legacy code page, a character a byte.
    Data.FPro.Pro1.Assign(Utf8ToAnsi(first));
    Data.FPro.Pro2.Assign(Utf8ToAnsi(second));
}

std::string TGpHdrCtrl::PurposeText() const {
    const std::string pro2 = AnsiToUtf8(Data.FPro.Pro2.Str());
    return AnsiToUtf8(Data.FPro.Pro1.Str()) + (pro2.empty() ? "" : "\n" + pro2);
}

} // namespace tarvo
