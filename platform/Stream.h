// The stream base of the class library the program's own streams build on: read, write, seek and
// size over an abstract byte store, plus the whole-buffer helpers that raise on a short transfer.
#pragma once

#include "platform/Exception.h"

#include <cstdint>

namespace tarvo::platform {

enum class TSeekOrigin : uint8_t { soBeginning, soCurrent, soEnd };

class EStreamError : public Exception {
public:
    using Exception::Exception;
};

class EFCreateError : public EStreamError {
public:
    using EStreamError::EStreamError;
};

class EFOpenError : public EStreamError {
public:
    using EStreamError::EStreamError;
};

class EReadError : public EStreamError {
public:
    EReadError() : EStreamError("Stream read error") {}
    using EStreamError::EStreamError;
};

class EWriteError : public EStreamError {
public:
    EWriteError() : EStreamError("Stream write error") {}
    using EStreamError::EStreamError;
};

class TStream {
public:
    virtual ~TStream() = default;
    TStream() = default;
    TStream(const TStream&) = delete;
    TStream& operator=(const TStream&) = delete;

    virtual int64_t GetSize();
    virtual void SetSize(int64_t newSize) = 0;
    // Both return the number of bytes transferred.
    virtual int32_t Read(void* buffer, int32_t count) = 0;
    virtual int32_t Write(const void* buffer, int32_t count) = 0;
    // Returns the new position.
    virtual int64_t Seek(int64_t offset, TSeekOrigin origin) = 0;

    int64_t Position() { return Seek(0, TSeekOrigin::soCurrent); }
    void SetPosition(int64_t pos) { Seek(pos, TSeekOrigin::soBeginning); }
    int64_t Size() { return GetSize(); }

    // Raise EReadError / EWriteError unless all Count bytes were transferred.
    void ReadBuffer(void* buffer, int32_t count);
    void WriteBuffer(const void* buffer, int32_t count);
    // Copies Count bytes from the source's position, Block bytes at a time; Count 0 copies the whole
    // source from its start.
    int64_t CopyFrom(TStream& source, int64_t count, int32_t block = 61440);
};

} // namespace tarvo::platform
