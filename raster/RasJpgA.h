// JPEG files and map-server answers in the raster object model: decoded line by line, top row first,
// grey images as palette indexes of the grey palette and colour images blue, green, red.
#pragma once

#include "raster/JpegMemA.h"
#include "raster/RastrObjA.h"

#include <memory>

namespace tarvo {

class TJpegDecompressor;

class TImportJpeg : public TRasObj_ {
public:
    TImportJpeg();
    ~TImportJpeg() override;

    // Also finishes and frees a started decompression.
    void Clear() override;
    // The georeference: the owner's stored key, the world file ".JGW", the default key.
    void OpenRas(const std::string& FileName) override;
    // The stream stays the caller's and must outlive the reading; Key becomes the georeference.
    void LoadFromStream(platform::TStream& Stream, const T2DTransf& Key) override;
    // The lines can be read once, from the top. A JPEG that stops decoding raises "LibJpeg error_exit".
    bool GetNextLine(uint8_t* Buffer) override;
    bool LoadFBits() override;
    void CopyFrom(TRasObj0&) override {}
    // Reads the header of MyStream and starts decoding; only one or three components are accepted.
    void StartDecompress();

    // Kept for a writer; this reader writes nothing.
    int32_t FSaveQuality = 80;
    bool FSaveProgressive = false;
    bool FOptimizedHuffmanCodes = false;

private:
    std::unique_ptr<TJpegDecompressor> FJpeg;
};

} // namespace tarvo
