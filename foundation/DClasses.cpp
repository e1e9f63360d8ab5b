#include "foundation/DClasses.h"

#include "platform/Format.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace tarvo {

namespace {

constexpr int32_t WordCount(int32_t bits) {
    return static_cast<int32_t>((static_cast<int64_t>(bits) + 31) / 32);
}

bool IsBlank(const std::string& s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) <= ' '; });
}

[[noreturn]] void RaiseCreateError(const std::string& fileName, int err) {
    throw platform::Exception(
        platform::Format("Cannot create file \"%s\". %s", {fileName, std::strerror(err)}));
}

// Creates a new file beside FileName exclusively, with the permissions a plain creation would get.
int CreateTempBeside(const std::string& fileName, std::string& tempName) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        tempName = platform::Format("%s.~%d-%d", {fileName, static_cast<int>(getpid()), attempt});
        int fd = open(tempName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

// Writes Text to a new file and renames it over FileName, so that a failure leaves an existing file
// as it was.
void WriteFileReplacing(const std::string& fileName, const std::string& text) {
    std::string tempName;
    int fd = CreateTempBeside(fileName, tempName);
    if (fd < 0)
        RaiseCreateError(fileName, errno);
    const char* p = text.data();
    size_t left = text.size();
    int err = 0;
    while (left > 0 && err == 0) {
        ssize_t n = write(fd, p, left);
        if (n < 0 && errno != EINTR)
            err = errno;
        else if (n > 0)
            p += n, left -= static_cast<size_t>(n);
    }
    if (close(fd) != 0 && err == 0)
        err = errno;
    if (err == 0 && std::rename(tempName.c_str(), fileName.c_str()) != 0)
        err = errno;
    if (err != 0) {
        unlink(tempName.c_str());
        RaiseCreateError(fileName, err);
    }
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
    WriteFileReplacing(FileName, text);
}

} // namespace tarvo
