// The placed raster: an image of known size with its georeference, the user's local shift and rotation
// on top of it, display corrections, a pyramid of levels and the drawing into a bitmap. Beside it the
// nearest-neighbour resampler all raster kinds draw with, the level choice for a drawing scale and the
// world files.
#pragma once

#include "foundation/SIGLIB.h"
#include "platform/Color.h"
#include "raster/RasTile.h" // TTiledBitmapHdr
#include "raster/RasterOwner.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tarvo {

namespace platform {
class TStream;
}
class TMemColors;
class TRasObjM;
struct TRasTransfHdr;

// How the user defined the local shift and rotation.
struct TPosRotMerDataM {
    TDPoint XYold;
    TDPoint XYnew;
    TDPoint RotMer;
};

// Pixel memory to draw into: the bottom row and the signed distance from a row to the one above it, so
// that a top-down image is passed as its last line with a negative stride.
struct TDibBits {
    uint8_t* Bottom = nullptr;
    ptrdiff_t Stride = 0;
    int32_t Bpp = 0;
};

// A bitmap of the view's size that a drawing fills; the raster makes its pixels and colours when the
// caller gives no memory of its own.
struct TDibBitmap {
    int32_t Width = 0;
    int32_t Height = 0;
    int32_t Bpp = 0; // of the memory given, or of the pixels made
    BITMAPINFOHEADER Header;
    std::array<RGBQUAD, 256> Colors{};
    std::vector<uint8_t> Bits; // rows from the bottom up, each padded to 32 bits
};

// Gives a field a value for a drawing and puts the old one back when it ends, however it ends.
template <class T> class TRestore {
public:
    TRestore(T& v, T now) : FRef(v), FOld(v) { v = now; }
    ~TRestore() { FRef = FOld; }
    TRestore(const TRestore&) = delete;
    TRestore& operator=(const TRestore&) = delete;

private:
    T& FRef;
    T FOld;
};

// A whole number of pixels around a box: the lower corner rounded down, the upper one up.
TLRect DRectToLRectOut(const TDRect& R);

class TBaseBitmap {
public:
    explicit TBaseBitmap(IRasterOwner* AOwn);
    virtual ~TBaseBitmap();
    TBaseBitmap(const TBaseBitmap&) = delete;
    TBaseBitmap& operator=(const TBaseBitmap&) = delete;

    // The virtual slots.
    virtual std::string GetFileName() = 0;
    virtual bool GetRectData(const TLRect& R, int32_t Level, uint8_t* Buffer);
    virtual bool GetData(int32_t Left, int32_t Top, int32_t Width, int32_t Height, int32_t Level,
                         uint8_t* Buffer) = 0;
    // A map server's image of Kind (PNG, GIF, JPEG) read from Stream with Key as its georeference.
    virtual void DoWmsRas(TRasTyp, platform::TStream&, const T2DTransf&, bool, bool) {}
    virtual int32_t GetOptUroven(double Scale);
    // -1 when there is no pixel there.
    virtual int32_t GetPixel(const TLPoint& P, TColor& Color) = 0;
    virtual void WriteXXw() = 0;
    // False unless all six lines are numbers; the values read so far are stored all the same.
    virtual bool ReadXXw(const std::string& FileName, T2DTransf& Tr);
    // Bits: the caller's own memory, or none for pixels the raster makes in Target.
    virtual void DejRastr(TDibBitmap& Target, const TDibBits* Bits, TColor Background,
                          const T2DTransf& WorldToView, int32_t Level) = 0;
    // Whether DejRastr into the caller's memory of 24 or 32 bits sets every pixel of it on that
    // background, so that the caller need not clear it first.
    virtual bool FillsTrueColourTarget(TColor) const { return false; }
    virtual void GetRectToBits(const TLRect& R, uint8_t* Bits, int32_t Level) = 0;

    void ClearPosRot();
    void SetOrigTr(const T2DTransf& Tr, const TDscTransf2D& Dsc);
    void SetFromRasHdr(const TRasTransfHdr& Hdr);
    void SetToWorld0(const T2DTransf& Tr);
    void SetFPosRot(const T2DTransf& Tr, const TPosRotMerDataM& Def);
    void ResetBitmapToWorld();
    bool JeTransformace() const;
    bool JePosun() const;
    int32_t TbmWidth() const { return FHDR.bmih.biWidth; }
    int32_t TbmHeight() const { return FHDR.bmih.biHeight; }
    // Refused with "Nelze nastavit Height" while the raster has pyramid levels.
    void SetTbmWidth(int32_t Value);
    void SetTbmHeight(int32_t Value);
    void SetHdrTranspMode(int32_t Mode);

    // Nearest-neighbour transfer of a source block (rows from the bottom up) into target rows (row s at
    // Dst + s * DstLine) under the pixel rule of this raster's target depth and corrections. With a Fill
    // byte (0..255) the target ends as if its rows had been filled with it first. Any failure inside
    // raises "Nekde v nakresli".
    void TransformBits(uint8_t* Dst, const uint8_t* Src, ptrdiff_t DstLine, ptrdiff_t SrcLine,
                       const T2DTransf& SrcToDst, const T2DTransf& DstToSrc, int32_t DstCols, int32_t DstRows,
                       int32_t SrcCols, int32_t SrcRows, int32_t Fill = -1);

    TRasTyp RasTyp() const { return FRasTyp; }
    int64_t SizeFile() const { return FSizeFile; }
    int32_t TrInd() const { return FTrInd; }
    void SetTrInd(int32_t Value) { FTrInd = Value; }
    const T2DTransf& ToWorld() const { return FToWorld; }
    const T2DTransf& ToRas() const { return FToRas; }
    const T2DTransf& OrigTR() const { return FOrigTR; }
    const TDscTransf2D& DscTr() const { return FDscTr; }
    const T2DTransf& PosRot() const { return FPosRot; }
    const TPosRotMerDataM& PosRotDef() const { return FPosRotDef; }
    int32_t PixBytes() const { return fPixBytes; }
    void SetPixBytes(int32_t Value) { fPixBytes = Value; }
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool Value) { FReadOnly = Value; }
    TTiledBitmapHdr& HDR() { return FHDR; }
    const TTiledBitmapHdr& HDR() const { return FHDR; }
    T2DTransf BitmapToWorld() const;
    void SetBitmapToWorld(const T2DTransf& Tr);
    IRasterOwner* Own() const { return FOwn; }

    int32_t DstBitsPerPixel = 8;
    bool Do256Map = false;
    std::array<uint8_t, 256> FMapInd{};
    std::array<uint8_t, 256> FMapBilaCerna{};
    int32_t FMapCerna = -1;
    int32_t FMapBila = -1;
    int32_t KorJas = 0;
    TColor ColTmaveLine = 0;
    int32_t TransparenteOd = 220;
    std::unique_ptr<TMemColors> ColorMaps;
    std::unique_ptr<TRasObjM> ImpTif;
    bool DoProgres = false;
    bool HDRModified = false;
    int32_t LogRatio = 1;
    // The colours a one-byte source takes in a target of more than 8 bits: the drawing's palette.
    std::array<RGBQUAD, 256> DrawColors{};

protected:
    // ToWorld and ToRas from BitmapToWorld and PosRot.
    void UpdateDerived();

    // Where a drawing writes: rows from the bottom up, and the byte of an empty target.
    struct TDrawTarget {
        uint8_t* Dst = nullptr;
        ptrdiff_t Line = 0;
        uint8_t BgByte = 0;
        bool White = false; // no background: the view is white
    };
    // The caller's memory, or pixels and colours the raster makes in Target from its header; sets
    // DstBitsPerPixel and DrawColors. Nothing is filled yet.
    TDrawTarget PrepareTarget(TDibBitmap& Target, const TDibBits* Bits, TColor Background);
    // Palette entry 255 of a target of 2 to 8 bits that the raster makes itself; kept by default.
    virtual void SetColor255(std::array<RGBQUAD, 256>&, bool) {}
    void FillTarget(const TDrawTarget& T, int32_t Width, int32_t Height, uint8_t Byte) const;
    // Target pixels (rows from the bottom) to raster pixels at full resolution (rows from the bottom):
    // the inverse of raster flip, ToWorld, WorldToView and target flip.
    T2DTransf TargetToRaster(const T2DTransf& WorldToView, int32_t TargetHeight) const;
    // Palette indexes a one-byte source takes in an index target; none: the source's own.
    const uint8_t* FIndexMap = nullptr;
    // The byte of an empty target: a pixel is then written whole, the bytes its source has not with
    // this one; -1 leaves them as they are.
    int32_t FEmptyByte = -1;

    TRasTyp FRasTyp = rext_None;
    int64_t FSizeFile = 0;
    int32_t FTrInd = -1;
    alignas(8) T2DTransf FToWorld;
    alignas(8) T2DTransf FToRas;
    alignas(8) T2DTransf FOrigTR;
    TDscTransf2D FDscTr;
    alignas(8) T2DTransf FPosRot;
    TPosRotMerDataM FPosRotDef{};
    int32_t fPixBytes = 1;
    bool FReadOnly = true;
    alignas(8) TTiledBitmapHdr FHDR{};
    IRasterOwner* FOwn = nullptr;
};

} // namespace tarvo
