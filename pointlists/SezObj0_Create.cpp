// The list factory: the list kind of a file by its extension.
#include "pointlists/SezObj0.h"

#include "pointlists/SezGeusGroma.h"
#include "pointlists/SezXYZ0_Sez.h"
#include "pointlists/SezXYZ0_Seznamy.h"
#include "platform/Path.h"

#include <cctype>

namespace tarvo {

std::unique_ptr<TXyzObj0> CreateSezObj(const std::string& aFileName, uint32_t mode, std::string& LOKALI,
                                       uint8_t& aOrez, uint8_t aTypCis, uint16_t aTypOpen, const TDPoint& RedXY) {
    std::string ext = platform::ExtractFileExt(aFileName);
    for (char& ch : ext)
        ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    if (ext == ".XY15")
        return std::make_unique<TXyzObjXYZ_M>(aFileName, mode, LOKALI, aOrez, aTypCis, aTypOpen, RedXY);
    if (ext == ".XYZ2")
        return std::make_unique<TXyzObjXYZ_2>(aFileName, mode, LOKALI, aOrez, aTypCis, aTypOpen, RedXY);
    if (ext == ".XYZ")
        return std::make_unique<TXyzObjXYZ>(aFileName, mode, LOKALI, aOrez, aTypCis, aTypOpen, RedXY);
    // A .SEZ list has no index of its own to build: it is always opened without one.
    if (ext == ".SEZ")
        return std::make_unique<TXyzObjSEZ>(aFileName, mode, LOKALI, aOrez, aTypCis, 1, RedXY);
    // Coordinate files of other programs, read-only.
    if (ext == ".DAT")
        return std::make_unique<TXyzObjGeus>(aFileName, mode, LOKALI, aOrez, aTypCis, aTypOpen, RedXY);
    if (ext == ".CRD")
        return CreateGromaObj(aFileName, mode, LOKALI, aOrez, aTypCis, aTypOpen, RedXY);
    return nullptr;
}

} // namespace tarvo
