// Windows bitmaps (".BMP") in the raster object model: uncompressed images of 1, 4, 8 and 24 bits with
// core (12-byte) or info (40-byte and longer) headers, their lines delivered from the bottom up as the
// file holds them.
#pragma once

#include "raster/RastrObjA.h"

#include <cstdint>
#include <string>

namespace tarvo {

class TImportBmp : public TRasObj_ {
public:
    // "Soubor není BMP!" without the "BM" mark, "Omlovám se, ale zatím bez komprese." for a compressed
    // image. The georeference: the owner's stored key, the world files ".BPW" and ".TFW", the corner
    // file "rohy.Imp", the default key.
    void OpenRas(const std::string& FileName) override;
    // SizeOfLine bytes of the next line, the bottom line first; false at the end of the image or file.
    bool GetNextLine(uint8_t* Buffer) override;
    // The pixel memory from the top; lines of fewer than 8 bits become one byte per pixel (1-bit samples
    // inverted), the header then saying 8 bits and Width bytes per line.
    bool LoadFBits() override;
    // Reads all of Source's lines and keeps none.
    void CopyFrom(TRasObj0& Source) override;

private:
    int64_t FDataOffset = 0;
};

} // namespace tarvo
