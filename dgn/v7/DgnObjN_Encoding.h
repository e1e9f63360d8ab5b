// DGN V7 encodings: middle-endian 32-bit integers, range coordinates offset by 2^31, angles in
// 1/360000 degree, VAX D-float reals, Radix-50 names, level masks, quaternions and the names and
// places of the design-file header's variables. Every function is pure.
#pragma once

#include "foundation/SIGLIB.h" // TLRect

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tarvo {

// Raw little-endian loads from element bytes; the caller has checked that the bytes are there.
inline uint16_t DgnLoadU16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}
inline uint32_t DgnLoadU32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

// Bits, bytes and words
uint16_t DgnBit(int n, uint16_t v);
uint8_t DgnHiByte(uint16_t w);
uint8_t DgnByteShr3(uint8_t b);
uint8_t DgnByteLow3(uint8_t b);
// Weight and style are not masked: too large values carry into the next field.
uint16_t DgnSymbology(uint8_t col, uint8_t weight, uint8_t style);
// Exchanges the two 16-bit halves (its own inverse).
constexpr uint32_t DgnSwapWords(uint32_t v) {
    return v << 16 | v >> 16;
}
// A stored 32-bit integer (halves exchanged) as its signed value.
inline int32_t DgnStoredInt(uint32_t stored) {
    return static_cast<int32_t>(DgnSwapWords(stored));
}
// A stored range coordinate as the signed coordinate, and back.
int32_t DgnSwapWordsOfs(uint32_t stored);
uint32_t DgnSwapWordsAdd(int32_t v);

// Ranges
// From the six stored values (x, y, z low, then x, y, z high); z is skipped.
void DgnRangeToInt(const std::array<uint32_t, 6>& range, TLRect& r);
// Low and high exchanged on each axis where the high is smaller (three lows, three highs).
void DgnNormRange(std::array<int32_t, 6>& box);

// Names and texts
std::string DgnClassName(int32_t cls);     // empty for classes outside 0..6
std::string DgnPropsToStr(uint16_t props); // flag letters "lnmarpsh" of bits 8..15
std::string DgnTypeName(uint8_t typeByte); // at most 25 characters
std::string Rad50ToStr(uint16_t w);        // three characters
uint16_t StrToRad50(std::string_view s);   // the first three characters

// Levels: the number (1..64) of the lowest level set, 0 for an empty mask.
int32_t DgnFirstLevel(const std::array<uint16_t, 4>& mask);

// Angles and rotations
double DgnAngleToDeg(uint32_t stored);
double DgnAngleToRad(uint32_t stored);
// Inverse of DgnAngleToDeg for angles in (-360, 360); larger ones are reduced first. Both raise
// platform::EConvertError for an infinite or NaN angle.
uint32_t DegToDgnAngle(double deg);
// The stored quaternion of a rotation about z.
void DgnAngleToQuat(double deg, std::array<uint32_t, 4>& q);
// The row-major 3 x 3 rotation of a stored quaternion; returns its plane angle in [0, 2pi).
double DgnQuatToMatrix(const std::array<uint32_t, 4>& q, std::array<double, 9>& m);
void DgnTrans3DToReal(const std::array<uint32_t, 9>& stored, std::array<double, 9>& m, double divisor);
void DgnTrans2DToReal(const std::array<uint32_t, 4>& stored, std::array<double, 4>& m, double divisor);
// Row-major [a b; c d]: column lengths and the angle of the first column (0 when it has none).
void Matrix2DScaleRot(const std::array<double, 4>& m, double& sx, double& sy, double& angle);
void Matrix3DScaleRot(const std::array<double, 9>& m, double& sx, double& sy, double& angle, double& sz);
// [s1 cos, -s2 sin; s1 sin, s2 cos] as four VAX D-floats, row by row.
void RotScaleToDgnMatrix(std::array<uint8_t, 32>& stored, double angle, double s2, double s1);

// Reals
double VaxDToDouble(const uint8_t* d);
inline double VaxDToDouble(const std::array<uint8_t, 8>& d) {
    return VaxDToDouble(d.data());
}
// Values truncated to eight decimals; clamp keeps them within +-2147483647. Magnitudes beyond the
// VAX D range become the largest value, those below it zero.
void DoubleToVaxD(bool clamp, std::array<uint8_t, 8>& d, double value);
double DgnPow2(int16_t n);

// Design-file variables: 0 with the byte offset (from byte 28 of the file) and type letter, else 1.
int32_t DgnFindTcbVar(std::string_view name, int32_t& offset, char& type);
// Every name of the table, in its order.
const std::vector<std::string>& DgnTcbVarNames();

} // namespace tarvo
