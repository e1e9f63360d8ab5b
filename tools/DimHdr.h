// What the check-measurement and dimension tools share: their template headers, the header kept in the
// settings file as hexadecimal text, the lettering a dimension feature gives, the element type of the
// store, the feature list of "Typ oměrných", and the font choice the "Font" buttons open.
#pragma once

#include "foundation/DLibType_Records.h" // TGdsTxParam
#include "store/DWorkObj_Dim.h"          // TDimElemHdr

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include <QWidget>

class QComboBox;
class QRadioButton;

namespace tarvo {

class TAbstractRepos;

// kflag bits of the dimension header.
namespace dk {
constexpr uint16_t Line = 0x0001, RightMark = 0x0004, LeftMark = 0x0008, Opaque = 0x0040, RightExt = 0x0100,
                   LeftExt = 0x0200, LineOutside = 0x0400, FreeOffset = 0x0800, NegSide = 0x1000,
                   PosSide = 0x2000, InLine = 0x4000, Measured = 0x8000, Sides = NegSide | PosSide;
} // namespace dk

// A size in millimetres in paper units (0.02 mm), and back.
inline int32_t PaperUnits(double mm) {
    return int32_t(std::lround(mm * 50));
}
inline double PaperMm(int32_t units) {
    return units * 0.02;
}
// A text size in paper units; one that does not fit the 16-bit field becomes 65500.
uint16_t TextUnits(double mm);

// The header of a new check measurement, chained measurement or dimension with its kind's defaults.
TDimElemHdr CheckMeasureHdr(uint16_t kflag);
TDimElemHdr ChainHdr();
TDimElemHdr DimensionHdr(uint8_t ktyp);

// The 64 bytes as 128 hexadecimal digits, low nibble first, and back (a missing tail is zero).
std::string DimHdrToHex(const TDimElemHdr& h);
TDimElemHdr DimHdrFromHex(std::string_view text);

// The lettering of the feature into the header: text colour, font and text sizes; false without it.
bool DimHdrFeature(TAbstractRepos& r, uint16_t idf, TDimElemHdr& h);
// The feature becomes the store's current one; false without a catalogue or such a feature.
bool MakeFeatureCurrent(TAbstractRepos& r, uint16_t idf);
// "Typ oměrných": the catalogue's dimension features; false when there are none.
bool FillDimFeatures(TAbstractRepos& r, QComboBox& box);
// The catalogue's features of the kind by name, the first selected; false when there are none.
bool FillFeatures(TAbstractRepos& r, QComboBox& box, uint8_t kind);
// The store's dimension element type: '!' in the two oldest vertex kinds, else 'p'.
uint8_t DimElTyp(const TAbstractRepos& r);
// The store's text parameters from the header's font and sizes.
void DimHdrToTxtPar(TAbstractRepos& r, const TDimElemHdr& h);
// The chosen font into the header (fnt, Hmul, Wmul).
void TxtParToDimHdr(const TGdsTxParam& t, TDimElemHdr& h);

// The program's font window, which the tools' "Font" buttons open on the text parameters: true on OK
// with the chosen ones (loaded back into the window). Without a window the buttons are disabled.
bool HasFontWindow();
bool FontWindowChoice(TGdsTxParam& t);

// The prefix or suffix field text in the header's two bytes (8-bit code page), and the packed value
// that change code 7 carries.
void ZnSet(char (&z)[2], const std::string& utf8);
std::string ZnText(const char (&z)[2]);
int32_t ZnValue(const TDimZn& zn);
// The suffix that pairs with a prefix: the closing bracket of an opening one, else the same text.
std::string PairedSuffix(const std::string& prefix);

// "Typ bodů" and "Kód kvality" of the page "Možnosti": the deviation class of the limit.
class TOdchTypBox : public QWidget {
public:
    explicit TOdchTypBox(QWidget* parent);
    // 20001 + 10000 × the points' kind + the code's index; 0 without a valid choice.
    uint16_t OdchTyp() const;
    void Show(uint16_t odchTyp);
    QRadioButton* RbPole = nullptr;
    QRadioButton* RbPodrobne = nullptr;
    QComboBox* CbKod = nullptr;
    // A valid choice changed.
    std::function<void(uint16_t odchTyp)> Changed;

private:
    void Update();
};

} // namespace tarvo
