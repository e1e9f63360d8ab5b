// The theme settings of a shapefile layer: one display header for all records, one per unique value of a
// column or one per graduated class of a numeric column, the label and symbol settings and the scale
// range; stored beside the shapefile in its ".SHINI" file.
#pragma once

#include "foundation/DLibType_Records.h" // TDispHdr

#include <cstdint>
#include <memory>
#include <string>

namespace tarvo {

namespace platform {
class TStream;
}
class TMemRec;

#pragma pack(push, 1)

template <size_t N> struct TShStr {
    uint8_t Len = 0;
    char Text[N] = {};
};

// One unique value or class: the theme, the value and its display header.
struct TCoverItem {
    int32_t Cid = 0;
    TShStr<13> Value;
    TDispHdr Dh;
};

struct TCoverRec {
    int32_t Cid = 0;
    TShStr<31> Name;
    int32_t MapScale = 0;
    uint8_t ShapeType = 0, ShType = 0, Visible = 0, RemoutLine = 0;
    uint8_t RenderTyp = 0; // low 4 bits: 0 one header, 1 unique values, 2 graduated classes
    TShStr<11> RenderField;
    TDispHdr FDh;
    int32_t mDh = 0; // non-zero in the file: the unique-value table follows
    int32_t IR1 = 0, IR2 = 0;
};

struct TCoverTxtRec {
    TShStr<11> TxtField;
    uint8_t Font = 0, HorAlig = 0, VerAlig = 0, Flag = 0, LabelPlacement = 0, FontColor = 0, MaskColor = 0;
    uint8_t Verze = 0; // non-zero: the extended record follows
    float RotaceTx = 0, PosunTx = 0, VelFix = 0, VelScaled = 0;
    TShStr<11> XOfsField, YOfsField;
};

struct TCoverRecEx {
    TShStr<11> NumField;
    TShStr<33> SymbFontName;
    uint8_t SymbChar = 0, nTrid = 0, BegSize = 0, EndSize = 0;
    int32_t BegColor = 0, EndColor = 0, MinScale = 0, MaxScale = 0;
    uint8_t Vmeritku = 0, xxxx = 0, SymbJed = 0, VelJed = 0;
    int32_t IIII = 0;
    TCoverItem tridy[20];
    double Meze[20] = {}; // Meze[k] the lower bound of class k + 1
};

#pragma pack(pop)

static_assert(sizeof(TCoverItem) == 26 && offsetof(TCoverItem, Dh) == 18);
static_assert(sizeof(TCoverRec) == 77 && offsetof(TCoverRec, FDh) == 57 && offsetof(TCoverRec, mDh) == 65);
static_assert(sizeof(TCoverTxtRec) == 60 && offsetof(TCoverTxtRec, RotaceTx) == 20);
static_assert(sizeof(TCoverRecEx) == 754 && offsetof(TCoverRecEx, tridy) == 74 &&
              offsetof(TCoverRecEx, Meze) == 594);

class TEsriFeatObj {
public:
    explicit TEsriFeatObj(uint8_t AShapeType);
    ~TEsriFeatObj();

    TCoverRec cvr;
    TCoverTxtRec txtDsc;
    TCoverRecEx cvrEx;
    bool Ulozit = true;
    // The unique-value table (entries TCoverItem).
    TMemRec& mDh() { return *FmDh; }

    void AssignFrom(const TEsriFeatObj* Source);
    void SaveToStream(platform::TStream& s);
    // Raises "Chyba v DMUFEA" for another signature.
    void LoadFromStream(platform::TStream& s);
    // Only when Ulozit and a file can be made in the folder; Ulozit becomes false.
    void SaveToFile(const std::string& jm);
    void LoadFromFile(const std::string& jm);
    void SetTxtDefaults();
    void SetExDefaults();
    // The settings of a layer opening a shapefile: name, scale and its type's display header.
    void SetLayerDefaults(const std::string& shpName);
    // The theme colour of the next layer (32 … 222, then 31 again), put into the display header; an
    // information-only open gives area layers no fill pattern.
    void AssignThemeColour(bool infoOnly);
    // The graduated class of a value: the largest k < nTrid with v ≥ Meze[k − 1], else 0.
    int32_t GradClass(double v) const;
    static int32_t CompID(const TCoverItem& a, const TCoverItem& b);

private:
    std::unique_ptr<TMemRec> FmDh;
};

// The program-wide theme colour counter.
struct TEsriFeaContext {
    int32_t ThemeColour = 31;
    void Reset() { ThemeColour = 31; }
};
TEsriFeaContext& EsriFeaCtx();

} // namespace tarvo
