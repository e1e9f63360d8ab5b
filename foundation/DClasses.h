// Small shared classes: the growable bit set used for selections, deleted elements and feature filters,
// the settings file reader, the named selection of lines and centroids, the two-colour gradient of
// graduated symbols, and byte-block swap and compare.
#pragma once

#include "platform/Color.h"
#include "platform/Exception.h"
#include "platform/IniFile.h"

#include <cstddef>
#include <cstdint>
#include <functional>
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

// The program's settings file: values are read whole, whatever their length.
class TIniFileEx : public platform::TIniFile {
public:
    using TIniFile::TIniFile;
};

// A named selection of lines and centroids by their index, one flag byte per index. The arrays start
// 10 long and grow to the index + 10 when an index beyond them is marked; a negative index marks
// nothing.
class TMProjSelObj {
public:
    explicit TMProjSelObj(std::string aname);

    void AddLine(int32_t i) { Mark(FLine, FnLine, i); }
    void AddCentr(int32_t i) { Mark(FCent, FnCent, i); }
    // False for a negative index or one above the highest marked.
    bool JeLine(int32_t i) const { return Has(FLine, FnLine, i); }
    bool JeCentr(int32_t i) const { return Has(FCent, FnCent, i); }

    // The highest index marked so far (0 at start), and the arrays' lengths.
    int32_t nLine() const { return FnLine; }
    int32_t nCent() const { return FnCent; }
    int32_t xLine() const { return int32_t(FLine.size()); }
    int32_t xCent() const { return int32_t(FCent.size()); }

    const std::string Name;

private:
    static void Mark(std::vector<uint8_t>& a, int32_t& highest, int32_t i);
    static bool Has(const std::vector<uint8_t>& a, int32_t highest, int32_t i);

    std::vector<uint8_t> FLine, FCent;
    int32_t FnLine = 0, FnCent = 0;
};

// The colours of a graduated symbol: Count steps from one colour to another. The channels are the low
// three bytes of the colours as given (red lowest).
class TGradient2Color {
public:
    TGradient2Color(platform::TColor Color1, uint8_t ACount, platform::TColor Color2);

    platform::TColor ColorFrom() const { return FColorFrom; }
    platform::TColor ColorTo() const { return FColorTo; }
    uint8_t ColorCount() const { return FCount; }
    // Each fires OnChange when the value changes.
    void SetColorFrom(platform::TColor Value);
    void SetColorTo(platform::TColor Value);
    void SetColorCount(uint8_t Value);

    // Step I: the start colour below two steps, the end colour from step Count on, else each channel
    // from + (I * diff) / (Count - 1) rounded to nearest.
    platform::TColor GetColor(uint8_t I) const;

    std::function<void()> OnChange;

private:
    void Split();
    void Changed();

    platform::TColor FColorFrom, FColorTo;
    uint8_t FCount;
    uint8_t RedFrom = 0, GreenFrom = 0, BlueFrom = 0;
    int32_t DiffRed = 0, DiffGreen = 0, DiffBlue = 0;
};

// Exchanges Count bytes between two buffers.
void SwapMem(void* A, void* B, size_t Count);
// True when the Count bytes of both buffers are equal (always for 0 bytes).
bool EqualMem(const void* A, const void* B, size_t Count);

} // namespace tarvo
