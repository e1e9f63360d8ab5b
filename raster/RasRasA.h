// Scanner rasters (".RAS"): a 512-byte header with the image size, its kind and two georeferenced
// corners, then uncompressed lines from the top; 8-bit images may have a grey map (".mez") and a
// palette (".pal") beside them.
#pragma once

#include "raster/RastrObjA.h"

#include <array>
#include <cstdint>
#include <string>

namespace tarvo {

class TImportRas : public TRasObj_ {
public:
    TImportRas();
    // EInvalidGraphic "Tento typ RAS není podporován!" for kinds -1 and -3 and a word at 52 that is not 0.
    void OpenRas(const std::string& FileName) override;
    // SizeOfLine bytes; false after the last line or at the end of the file.
    bool GetNextLine(uint8_t* Buffer) override;
    bool LoadFBits() override;
    void CopyFrom(TRasObj0&) override {}

    std::array<uint8_t, 512> PHdr{};
};

} // namespace tarvo
