// GIF files (GIF87a, GIF89a) and map-server answers in the raster object model, decoded by our own LZW
// decoder over fixed tables of 4,096 entries: palette indexes, lines from the top, interlaced images
// refused.
#pragma once

#include "raster/RastrObjA.h"

#include <array>
#include <cstdint>
#include <string>

namespace tarvo {

class EGifException : public platform::Exception {
public:
    using Exception::Exception;
};

// The messages of EGifException by their numbers 1 to 11.
[[noreturn]] void RaiseGifError(int32_t Number);

class TImportGif : public TRasObj_ {
public:
    TImportGif();
    // The georeference: the owner's stored key, the world file ".GFW", the default key.
    void OpenRas(const std::string& FileName) override;
    // The stream stays the caller's and must outlive the reading.
    void LoadFromStream(platform::TStream& Stream, const T2DTransf& Key) override;
    // Image-width indexes of the next line; false at the end code.
    bool GetNextLine(uint8_t* Buffer) override;
    bool LoadFBits() override;
    void CopyFrom(TRasObj0&) override {}

    bool Interlaced = false;
    bool UseLocalColors = false;
    int32_t TableSize = 0;

private:
    // Headers, blocks and the image descriptor up to the first code.
    void ReadGif();
    void SkipSubBlocks();
    uint8_t ReadByte();
    int32_t NextCode();
    uint8_t NextDataByte();
    void ResetTable();

    uint8_t LZWCodeSize = 0;
    std::array<uint8_t, 256> ImageData{};
    int32_t BitsLeft = 0, BytesLeft = 0, NextByte = 0;
    uint32_t CurrByte = 0;
    int32_t CurrCodeSize = 0, ClearCode = 0, EndingCode = 0, Slot = 0, TopSlot = 0, NewCodes = 0;
    int32_t OldCode = -1, FirstChar = 0, Pending = -1, SP = 0;
    bool Ended = false;
    std::array<uint8_t, 4099> DecodeStack{};
    std::array<uint16_t, 4096> Prefix{};
    std::array<uint8_t, 4096> Suffix{};
};

} // namespace tarvo
