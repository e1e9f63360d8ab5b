// PCX files (version 5 or older) in the raster object model: run-length lines of one plane, the
// 16 header colours or the 256-colour palette at the end of the file. Three planes of 8 bits are true
// colour; images of other plane counts deliver their first plane only.
#pragma once

#include "raster/RastrObjA.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace tarvo {

#pragma pack(push, 1)
struct TPcxHeader {
    uint8_t Creator;
    uint8_t Version;
    uint8_t encoding;
    uint8_t bits; // per pixel of one plane
    int16_t px1, py1, px2, py2;
    uint16_t hres, vres;
    uint8_t palette[48]; // red, green, blue
    uint8_t vmode;
    uint8_t Rovin; // planes
    uint16_t ByteRad;
    uint16_t paletteinfo;
    uint8_t Klic_Mistni[24];
    uint8_t Klic_Geodet[32];
    uint16_t Rezerva;
};
#pragma pack(pop)
static_assert(sizeof(TPcxHeader) == 128);

class TImportPcx : public TRasObj_ {
public:
    TImportPcx();
    // "Format není podporován" for a version above 5 or an encoding above 1. The georeference: the
    // owner's stored key, else the default key.
    void OpenRas(const std::string& FileName) override;
    // ColMax bytes of the first plane of the next line.
    bool GetNextLine(uint8_t* Buffer) override;
    bool LoadFBits() override;
    // One byte per pixel for line tracing: 255 where an 8-bit pixel's grey lies below Prah, else 0; 1 for
    // each set bit of other images (inverted first when BilaJeCerna). Null after the last line.
    uint8_t* GetNextLine_();
    // Every line of Source coded into this object's stream, without a header.
    void CopyFrom(TRasObj0& Source) override;
    // The ColMax bytes of Line in the run-length code into Out (room for 2 x ColMax bytes).
    void LineToPcx(const uint8_t* Line, uint8_t* Out, int32_t& Length) const;

    TPcxHeader PHdr{};

private:
    bool DecodeLine(uint8_t* Target, int32_t Count);
    bool NextFileByte(uint8_t& b);

    std::vector<uint8_t> FRead; // bytes read ahead from the stream
    size_t FReadPos = 0;
    bool FTrueColour = false; // three planes of 8 bits, handed out as blue, green, red
    std::vector<uint8_t> Fppp, FpppX;
};

} // namespace tarvo
