#include "foundation/DClasses.h"

#include "foundation/DSysUtil_Numbers.h" // MulDiv
#include "platform/Files.h"
#include "platform/Format.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#include <utility>

namespace tarvo {

namespace {

constexpr int32_t WordCount(int32_t bits) {
    return static_cast<int32_t>((static_cast<int64_t>(bits) + 31) / 32);
}

bool IsBlank(const std::string& s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) <= ' '; });
}

} // namespace

TEBits::TEBits(TEBits&& source) noexcept : FSize(source.FSize), FBits(std::move(source.FBits)) {
    source.FSize = 0;
    source.FBits.clear();
}

TEBits& TEBits::operator=(const TEBits& source) {
    AssignFrom(&source);
    return *this;
}

TEBits& TEBits::operator=(TEBits&& source) noexcept {
    if (this != &source) {
        FSize = source.FSize;
        FBits = std::move(source.FBits);
        source.FSize = 0;
        source.FBits.clear();
    }
    return *this;
}

void TEBits::SetSize(int32_t Value) {
    if (Value == FSize)
        return;
    if (Value < 0)
        throw EBitsError();
    size_t words = static_cast<size_t>(WordCount(Value));
    if (words != FBits.size()) {
        bool shrinking = words < FBits.size();
        FBits.resize(words); // keeps the common words, clears new ones
        if (shrinking)
            FBits.shrink_to_fit();
    }
    FSize = Value;
}

void TEBits::SelectAll() {
    std::fill(FBits.begin(), FBits.end(), ~uint32_t{0});
}

void TEBits::DeselectAll() {
    std::fill(FBits.begin(), FBits.end(), uint32_t{0});
}

int32_t TEBits::OpenBit() const {
    auto open = std::find_if(FBits.begin(), FBits.end(), [](uint32_t w) { return w != ~uint32_t{0}; });
    if (open == FBits.end())
        return FSize;
    int32_t index = static_cast<int32_t>(open - FBits.begin()) * 32 + std::countr_one(*open);
    return std::min(index, FSize);
}

void TEBits::AssignFrom(const TEBits* source) {
    if (source == nullptr || source == this)
        return;
    FSize = source->FSize;
    FBits = source->FBits;
}

void TEBits::CombineFrom(const TEBits* source) {
    if (source == nullptr || source->FSize != FSize)
        return;
    for (size_t i = 0; i < FBits.size(); ++i)
        FBits[i] |= source->FBits[i];
}

std::string TEBits::ToString() const {
    std::string s = platform::Format("[%d,%d]:", {FBits.size() * 4, FSize});
    s.reserve(s.size() + FBits.size() * 8);
    for (uint32_t w : FBits)
        s += platform::Format("%-8.8x", {w});
    return s;
}

void TEBits::Dump(const std::string& FileName) const {
    if (IsBlank(FileName))
        return;
    std::string text = platform::Format("%d   %d", {FBits.size() * 4, FSize}) + "\r\n";
    text.reserve(text.size() + FBits.size() * 10);
    for (uint32_t w : FBits)
        text += platform::Format("%-8.8x", {w}) + "\r\n";
    platform::WriteFileAtomic(FileName, text);
}

// TMProjSelObj

TMProjSelObj::TMProjSelObj(std::string aname) : Name(std::move(aname)), FLine(10), FCent(10) {}

void TMProjSelObj::Mark(std::vector<uint8_t>& a, int32_t& highest, int32_t i) {
    if (i < 0)
        return;
    if (size_t(i) >= a.size())
        a.resize(size_t(i) + 10);
    a[size_t(i)] = 1;
    highest = std::max(highest, i);
}

bool TMProjSelObj::Has(const std::vector<uint8_t>& a, int32_t highest, int32_t i) {
    return i >= 0 && i <= highest && a[size_t(i)] == 1;
}

// TGradient2Color

TGradient2Color::TGradient2Color(platform::TColor Color1, uint8_t ACount, platform::TColor Color2)
    : FColorFrom(Color1), FColorTo(Color2), FCount(ACount) {
    Split();
}

void TGradient2Color::Split() {
    RedFrom = platform::ColorRed(FColorFrom);
    GreenFrom = platform::ColorGreen(FColorFrom);
    BlueFrom = platform::ColorBlue(FColorFrom);
    DiffRed = platform::ColorRed(FColorTo) - RedFrom;
    DiffGreen = platform::ColorGreen(FColorTo) - GreenFrom;
    DiffBlue = platform::ColorBlue(FColorTo) - BlueFrom;
}

void TGradient2Color::Changed() {
    Split();
    if (OnChange)
        OnChange();
}

void TGradient2Color::SetColorFrom(platform::TColor Value) {
    if (Value == FColorFrom)
        return;
    FColorFrom = Value;
    Changed();
}

void TGradient2Color::SetColorTo(platform::TColor Value) {
    if (Value == FColorTo)
        return;
    FColorTo = Value;
    Changed();
}

void TGradient2Color::SetColorCount(uint8_t Value) {
    if (Value == FCount)
        return;
    FCount = Value;
    Changed();
}

platform::TColor TGradient2Color::GetColor(uint8_t I) const {
    if (FCount < 2)
        return FColorFrom;
    if (I >= FCount)
        return FColorTo;
    auto channel = [&](uint8_t from, int32_t diff) { return uint8_t(from + MulDiv(I, diff, FCount - 1)); };
    return platform::MakeColor(channel(RedFrom, DiffRed), channel(GreenFrom, DiffGreen), channel(BlueFrom, DiffBlue));
}

// In pieces through a buffer: the sorts swap records of dozens of bytes, which byte by byte cost more
// than their comparisons.
void SwapMem(void* A, void* B, size_t Count) {
    auto* a = static_cast<unsigned char*>(A);
    auto* b = static_cast<unsigned char*>(B);
    unsigned char t[256];
    while (Count > 0) {
        const size_t n = std::min(Count, sizeof t);
        std::memcpy(t, a, n);
        std::memcpy(a, b, n);
        std::memcpy(b, t, n);
        a += n;
        b += n;
        Count -= n;
    }
}

bool EqualMem(const void* A, const void* B, size_t Count) {
    return Count == 0 || std::memcmp(A, B, Count) == 0;
}

} // namespace tarvo
