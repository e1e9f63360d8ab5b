// The DGN V7 decoders: an element's header, feature and shared-cell name, and the angles, rotations,
// transformations and VAX D-floats read from a file, each value also written back.
#include "fuzz/FuzzTarget.h"

#include "dgn/v7/DgnObjN_Element.h"
#include "dgn/v7/DgnObjN_Encoding.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace tarvo::fuzz {
namespace {

template <class T> T Take(const uint8_t* data, size_t size, size_t& at) {
    T v{};
    const size_t n = std::min(sizeof v, size > at ? size - at : 0);
    std::memcpy(&v, data + at, n);
    at += sizeof v;
    return v;
}

void DecodeDgn(const uint8_t* data, size_t size) {
    TDgnElement el;
    std::memcpy(el.E.data(), data, std::min(size, el.E.size()));
    el.ElLen = int32_t(std::min(size, el.E.size()));
    DgnDecodeHeader(el);
    if (el.ElTyp != 255) {
        DgnDecodeFeature(el);
        DgnShrCellName(el);
    }
    DgnTypeName(data[0]);

    size_t at = 0;
    const auto angle = Take<uint32_t>(data, size, at);
    DegToDgnAngle(DgnAngleToDeg(angle));
    DgnAngleToRad(angle);
    const auto quat = Take<std::array<uint32_t, 4>>(data, size, at);
    std::array<double, 9> m3{};
    DgnQuatToMatrix(quat, m3);
    const auto t3 = Take<std::array<uint32_t, 9>>(data, size, at);
    DgnTrans3DToReal(t3, m3, 2147483648.0);
    double sx = 0, sy = 0, a = 0, sz = 0;
    Matrix3DScaleRot(m3, sx, sy, a, sz);
    std::array<double, 4> m2{};
    DgnTrans2DToReal(Take<std::array<uint32_t, 4>>(data, size, at), m2, 2147483648.0);
    Matrix2DScaleRot(m2, sx, sy, a);
    const auto vax = Take<std::array<uint8_t, 8>>(data, size, at);
    const double v = VaxDToDouble(vax);
    std::array<uint8_t, 8> back{};
    DoubleToVaxD(true, back, v);
    std::array<uint32_t, 4> q{};
    DgnAngleToQuat(v, q);
    DegToDgnAngle(v);
    std::array<uint8_t, 32> stored{};
    RotScaleToDgnMatrix(stored, v, sx, sy);
    Rad50ToStr(Take<uint16_t>(data, size, at));
}

std::vector<std::string> DgnSeeds() {
    // A line element of level 1: type 3, 16 words after the header.
    std::vector<uint8_t> line(36 + 16, 0);
    line[0] = 1;
    line[1] = 3;
    line[2] = 16;
    return {Bytes(line)};
}

TARVO_FUZZ_TARGET("DgnEncodings", DecodeDgn, DgnSeeds);

} // namespace
} // namespace tarvo::fuzz
