// What every raster reader shares: the kinds of raster files and their world-file extensions, the image
// formats, the device-independent bitmap header the readers describe an image by, the scanner-format
// working variables, the list of image formats a map server offers, and the side files beside a raster
// that carry its georeference (world files, SID world files, corner lists).
#pragma once

#include "foundation/DSysUtil_Palette.h" // TRGBQuad
#include "foundation/SIGLIB_Transf.h"    // T2DTransf, TDscTransf2D

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tarvo {

// Kind of a raster file, by its extension; stored as a byte.
enum TRasTyp : uint8_t {
    rext_None = 0,
    rext_PNG = 1,
    rext_GIF = 2,
    rext_JPG = 3,
    rext_TIF = 4,
    rext_BMP = 5,
    rext_CIT = 6,
    rext_PCX = 7,
    rext_COT = 8,
    rext_EXT = 9,
    rext_INT = 10,
    rext_RAS = 11,
    rext_RGB = 12,
    rext_RLE = 13,
    rext_SID = 14,
    rext_TBM = 15,
};

enum TImageFormat : uint8_t {
    ifBlackWhite = 0, // 1 bit per pixel
    ifGray16 = 1,     // 4 bits
    ifGray256 = 2,    // 8 bits
    ifColor16 = 3,    // 4 bits, palette
    ifColor256 = 4,   // 8 bits, palette
    ifTrueColor = 5,  // 24 bits, blue, green, red
};

#pragma pack(push, 1)

// The colour entries of bitmap headers and palettes: blue, green, red, 0.
using RGBQUAD = TRGBQuad;

struct BITMAPINFOHEADER {
    uint32_t biSize = 0;
    int32_t biWidth = 0;
    int32_t biHeight = 0;
    uint16_t biPlanes = 0;
    uint16_t biBitCount = 0;
    uint32_t biCompression = 0;
    uint32_t biSizeImage = 0;
    int32_t biXPelsPerMeter = 0;
    int32_t biYPelsPerMeter = 0;
    uint32_t biClrUsed = 0;
    uint32_t biClrImportant = 0;
};

struct TBitmapInfo1 {
    BITMAPINFOHEADER bmiHeader;
    std::array<RGBQUAD, 256> bmiColors{};
};

// Three colour maps applied to the red, green and blue components.
struct TRGBMapCol {
    std::array<uint8_t, 256> R{};
    std::array<uint8_t, 256> G{};
    std::array<uint8_t, 256> B{};
};

#pragma pack(pop)

static_assert(sizeof(BITMAPINFOHEADER) == 40 && offsetof(BITMAPINFOHEADER, biBitCount) == 14 &&
              offsetof(BITMAPINFOHEADER, biXPelsPerMeter) == 24 &&
              offsetof(BITMAPINFOHEADER, biClrUsed) == 32);
static_assert(sizeof(TBitmapInfo1) == 40 + 1024 && sizeof(TRGBMapCol) == 768);

// Scanner-format working variables, kept by every raster object.
struct TRasVar {
    uint32_t Rows = 0;
    uint32_t Cols = 0;
    uint16_t Vres = 0; // dots per inch
    uint16_t Hres = 0;
    int32_t ColNum = 0;
    int32_t ColMax = 0;
    int32_t RowNum = 0;
    int32_t RowMax = 0;
    uint16_t FillOrder = 0;
    uint16_t HdrLen = 0;
    uint8_t* Hd = nullptr; // the reader's header buffer of HdrLen bytes, owned by the reader
    uint32_t Wlen = 0;
    std::vector<uint8_t> WLine; // line work buffer, owned by the raster object
};

// What a reader knows of its image.
struct TImportBitmapHeader1 {
    T2DTransf TR{0, 0, 0, 0, 0, 0}; // pixel (column, row from the top) to world
    TDscTransf2D DscTR{tr_shod, trs_none};
    int32_t SizeOfLine = 0;
    int32_t Orientace = 0;
    TBitmapInfo1 BMI1;
    TRGBMapCol RGBMap;
    int32_t PhotometricInterpretation = 0;
    int32_t TranspMode = 0;
    int32_t TranspColor = 0;
};

// Upper-cased extension without its dot, looked up in the table of known kinds; an extension shorter
// than three characters, or one not in the table (".TIFF" among them), gives rext_None.
TRasTyp RasTypFromExt(const std::string& FileName);
// ".TFW" and the like, "" for rext_None.
std::string WorldFileExt(TRasTyp RasTyp);

// The image formats (MIME types) a map server offers, each with its code: 0 not recognised, 1 PNG, 2 GIF,
// 3 JPEG, 4 TIFF, 5 WBMP.
class TListRastrFormat {
public:
    // An empty value is not added.
    void AddFormat(const std::string& Value);
    int32_t Count() const { return static_cast<int32_t>(FItems.size()); }
    void Clear() { FItems.clear(); }
    // "" for an index out of range.
    std::string GetFormat(int32_t Index) const;
    // 0 for an index out of range or a code of 6 or more.
    int32_t GetFileExtIndex(int32_t Index) const;
    // "", ".png", ".gif", ".jpg", ".tif" or ".wbmp" by the code.
    std::string GetFileExt(int32_t Index) const;
    // Only the codes 1 to 3 are searched; -1 otherwise and when none has the code.
    int32_t FindFormatIndex(int32_t Code) const;

private:
    std::vector<std::pair<std::string, int32_t>> FItems;
};

// Side files. A missing or malformed side file is never an error: the readers give no key.

// The whole text as a number with '.' as the decimal separator, whatever the user's locale.
bool SideFileNumber(std::string_view s, double& v);

// The six-line world file: A12, A11, A22, A21, -A20, -A10 in "%g" with 15 digits, written atomically.
void WriteWorldFile(const std::string& FileName, const T2DTransf& Tr);
// The six lines trimmed, with commas read as points; true only when all six are numbers.
bool ReadWorldFileKey(const std::string& FileName, T2DTransf& Tr);

// The SID world file (".SDW"), for a raster whose rows count upwards from the bottom of an image of H0
// lines at full resolution: six "%30.15f" lines.
void WriteSidWorldFile(const std::string& FileName, int32_t H0, const T2DTransf& Tr);
bool ReadSidWorldFile(const std::string& FileName, int32_t H0, T2DTransf& Tr);

// The corner list "rohy.jts" in the folder of FileName: the last complete block of the image gives the
// affine key through its four corners (pixel centres). 0 when a key was computed, -1 when there is no
// file or no block, another value when the fit failed.
int32_t ReadCornerFile(const std::string& FileName, int32_t Width, int32_t Height, T2DTransf& Key);
// The two-corner file "rohy.Imp" in the folder of FileName: the first line of eight fields naming the
// image gives the similarity key. 0 when a key was computed, else non-zero.
int32_t ReadImpCornerFile(const std::string& FileName, int32_t Width, int32_t Height, T2DTransf& Key);

} // namespace tarvo
