// Small shared classes: the growable bit set used for selections, deleted elements and feature filters.
#pragma once

#include "platform/Exception.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tarvo {

class EBitsError : public platform::Exception {
public:
    EBitsError() : Exception("Bits index out of range") {}
};

// Bit i is bit (i mod 32) of word (i div 32), least significant first. Bits of the last word beyond
// Size are kept as they are (SelectAll sets them), so growing within that word can reveal them.
class TEBits {
public:
    TEBits() = default;
    TEBits(const TEBits& source) { AssignFrom(&source); }
    TEBits(TEBits&& source) noexcept;
    TEBits& operator=(const TEBits& source);
    TEBits& operator=(TEBits&& source) noexcept;

    int32_t Size() const { return FSize; }
    // Raises EBitsError for a negative size; new words start cleared.
    void SetSize(int32_t Value);

    // Grows the set to Index + 1 when needed; a negative Index raises EBitsError.
    void SetBit(int32_t Index, bool Value) {
        if (Index < 0)
            throw EBitsError();
        if (Index >= FSize)
            SetSize(Index + 1);
        uint32_t mask = uint32_t{1} << (Index & 31);
        uint32_t& word = FBits[Index >> 5];
        word = Value ? word | mask : word & ~mask;
    }
    // Index outside 0..Size-1 raises EBitsError.
    bool GetBit(int32_t Index) const {
        if (Index < 0 || Index >= FSize)
            throw EBitsError();
        return (FBits[Index >> 5] >> (Index & 31)) & 1;
    }

    void SelectAll();
    void DeselectAll();
    // Index of the first cleared bit; Size when every bit below Size is set.
    int32_t OpenBit() const;
    // Null sources change nothing.
    void AssignFrom(const TEBits* source);
    // Word-wise union; a set of another size changes nothing.
    void CombineFrom(const TEBits* source);

    // "[bytes,size]:" followed by eight upper-case hex digits per word, lowest word first.
    std::string ToString() const;
    // Text file: "bytes   size", then one word per line. A blank name writes nothing.
    void Dump(const std::string& FileName) const;

private:
    int32_t FSize = 0;
    std::vector<uint32_t> FBits;
};

} // namespace tarvo
