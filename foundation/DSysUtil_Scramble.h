// Random filler bytes from the system's cryptographic generator and the reversible XOR scramble of
// stored records. The scramble only hides bytes from a casual look; it protects nothing.
#pragma once

#include <cstdint>
#include <span>

namespace tarvo {

// Fills the buffer with random bytes, each uniformly distributed in low..high (inclusive).
// Raises when the system generator fails.
void RandomFill(std::span<uint8_t> buffer, uint8_t low, uint8_t high);

// target[i] = data[i] xor key[i mod key length]; target may be data itself. Nothing happens with an
// empty key; target must be at least as long as data.
void XorBuf(std::span<const uint8_t> data, std::span<uint8_t> target, std::span<const uint8_t> key);

} // namespace tarvo
