// The glue that lets libtiff read and write a stream or a memory block: the client procedures (C
// callbacks that let no exception out), the per-handle error and warning handlers, the registration of
// the GeoTIFF tags, and the memory block itself.
#include "raster/RasTiffa.h"

#include <tiffio.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <mutex>

namespace tarvo {
namespace {

// The largest single block libtiff may allocate for a handle on what a header says.
constexpr tmsize_t MaxTiffAlloc = tmsize_t(1) << 31;

// The tag extender that was installed before GeoTiffExtender, or null if there was none. It is set
// once, in RegisterGeoTiffTags, and only read after that.
TIFFExtendProc ParentExtender = nullptr;

// TIFFFieldInfo declares its name as a plain char*, so the constness of a literal is cast away
// here. The literals must never be written through it.
char* FieldName(const char* name) {
    return const_cast<char*>(name);
}

void GeoTiffExtender(TIFF* tif) {
    // The last two numbers of a row are libtiff's "may change" and "pass count" flags. With a pass
    // count of 1, TIFFSetField takes the number of values before the pointer, as WriteGeoTags does
    // with 8 keys and 16 doubles. GeoASCIIParamsTag has 0 and takes just a zero-terminated string.
    static const TIFFFieldInfo fields[] = {
        {33550, TIFF_VARIABLE, TIFF_VARIABLE, TIFF_DOUBLE, FIELD_CUSTOM, 1, 1,
         FieldName("ModelPixelScaleTag")},
        {33918, TIFF_VARIABLE, TIFF_VARIABLE, TIFF_SHORT, FIELD_CUSTOM, 1, 1,
         FieldName("IntergraphPacketDataTag")},
        {33922, TIFF_VARIABLE, TIFF_VARIABLE, TIFF_DOUBLE, FIELD_CUSTOM, 1, 1, FieldName("ModelTiepointTag")},
        {34264, TIFF_VARIABLE, TIFF_VARIABLE, TIFF_DOUBLE, FIELD_CUSTOM, 1, 1,
         FieldName("ModelTransformationTag")},
        {34735, TIFF_VARIABLE, TIFF_VARIABLE, TIFF_SHORT, FIELD_CUSTOM, 1, 1,
         FieldName("GeoKeyDirectoryTag")},
        {34736, TIFF_VARIABLE, TIFF_VARIABLE, TIFF_DOUBLE, FIELD_CUSTOM, 1, 1,
         FieldName("GeoDoubleParamsTag")},
        {34737, TIFF_VARIABLE, TIFF_VARIABLE, TIFF_ASCII, FIELD_CUSTOM, 1, 0, FieldName("GeoASCIIParamsTag")},
    };
    TIFFMergeFieldInfo(tif, fields, sizeof fields / sizeof fields[0]);
    // libtiff holds a single extender, so one installed earlier gets its turn only through this
    // call.
    if (ParentExtender)
        ParentExtender(tif);
}

// The user pointer is the owner that OpenClient set, and a null owner means the message is
// dropped. Text beyond 1023 characters is cut off.
int Report(void* user, bool error, const char* fmt, va_list ap) {
    try {
        char text[1024];
        std::vsnprintf(text, sizeof text, fmt, ap);
        if (user)
            static_cast<TTifObj*>(user)->AddLibMessage(error, text);
    } catch (...) {
        // A message that cannot be kept is dropped; the failure itself reaches the caller by the result.
    }
    return 1; // handled: nothing goes to the global handlers
}

int ErrorHandler(TIFF*, void* user, const char*, const char* fmt, va_list ap) {
    return Report(user, true, fmt, ap);
}

int WarningHandler(TIFF*, void* user, const char*, const char* fmt, va_list ap) {
    return Report(user, false, fmt, ap);
}

// toff_t is unsigned, so a negative position becomes all ones, the value by which libtiff knows a
// failed seek.
toff_t SeekResult(int64_t pos) {
    return pos < 0 ? static_cast<toff_t>(-1) : static_cast<toff_t>(pos);
}

// ---- over a stream

platform::TStream& StreamOf(thandle_t h) {
    return *static_cast<platform::TStream*>(h);
}

// Read may deliver less than asked and takes a 32-bit count, so the request is met in pieces of at
// most 1 GiB: 2.5 GiB takes at least three calls. The end of the stream gives a short count, an
// exception gives -1 even if some pieces have arrived.
tmsize_t StreamRead(thandle_t h, void* buf, tmsize_t size) {
    try {
        tmsize_t done = 0;
        while (done < size) {
            const int32_t n = static_cast<int32_t>(std::min<tmsize_t>(size - done, 1 << 30));
            const int32_t got = StreamOf(h).Read(static_cast<uint8_t*>(buf) + done, n);
            if (got <= 0)
                break;
            done += got;
        }
        return done;
    } catch (...) {
        return -1;
    }
}

tmsize_t StreamWrite(thandle_t h, void* buf, tmsize_t size) {
    try {
        tmsize_t done = 0;
        while (done < size) {
            const int32_t n = static_cast<int32_t>(std::min<tmsize_t>(size - done, 1 << 30));
            const int32_t put = StreamOf(h).Write(static_cast<const uint8_t*>(buf) + done, n);
            if (put <= 0)
                break;
            done += put;
        }
        return done;
    } catch (...) {
        return -1;
    }
}

toff_t StreamSeek(thandle_t h, toff_t off, int whence) {
    try {
        const auto origin = whence == SEEK_CUR   ? platform::TSeekOrigin::soCurrent
                            : whence == SEEK_END ? platform::TSeekOrigin::soEnd
                                                 : platform::TSeekOrigin::soBeginning;
        // A backward seek arrives as a huge unsigned offset; the cast to int64_t turns it back
        // into a negative one.
        return SeekResult(StreamOf(h).Seek(static_cast<int64_t>(off), origin));
    } catch (...) {
        return static_cast<toff_t>(-1);
    }
}

toff_t StreamSize(thandle_t h) {
    try {
        return SeekResult(StreamOf(h).GetSize());
    } catch (...) {
        return 0;
    }
}

// ---- over a memory block

TMemTifData& DataOf(thandle_t h) {
    return *static_cast<TMemTifData*>(h);
}

// Cutting the request loses nothing, as the block cannot hold more than an int32_t counts. Read
// throws nothing, so there is no try here.
tmsize_t MemRead(thandle_t h, void* buf, tmsize_t size) {
    return DataOf(h).Read(
        buf, static_cast<int32_t>(std::min<tmsize_t>(size, std::numeric_limits<int32_t>::max())));
}

tmsize_t MemWrite(thandle_t h, void* buf, tmsize_t size) {
    if (size > std::numeric_limits<int32_t>::max())
        return -1;
    // Growing the block may throw EStreamError, which must not pass through libtiff's C code.
    try {
        return DataOf(h).Write(buf, static_cast<int32_t>(size));
    } catch (...) {
        return -1;
    }
}

// Refuses a target outside 0 to 2^31 - 1 and leaves the position as it was, where
// TMemTifData::Seek would clamp. A target past the end is allowed. With 100 bytes, SEEK_END and
// -20 give 80.
toff_t MemSeek(thandle_t h, toff_t off, int whence) {
    const int64_t offset = static_cast<int64_t>(off);
    TMemTifData& d = DataOf(h);
    const int64_t base = whence == SEEK_CUR ? d.Position() : whence == SEEK_END ? d.Size() : 0;
    const int64_t pos = base + offset;
    if (pos < 0 || pos > std::numeric_limits<int32_t>::max())
        return static_cast<toff_t>(-1);
    d.SetPosition(static_cast<int32_t>(pos));
    return static_cast<toff_t>(pos);
}

toff_t MemSize(thandle_t h) {
    return static_cast<toff_t>(DataOf(h).Size());
}

// The handle borrows its stream or block, so closing the TIFF leaves that to the caller.
int CloseProc(thandle_t) {
    return 0;
}

int MapProc(thandle_t, void**, toff_t*) {
    return 0; // refused: libtiff reads through the procedures
}

void UnmapProc(thandle_t, void*, toff_t) {}

TIFF* OpenClient(thandle_t h, const char* mode, TTifObj* owner, TIFFReadWriteProc read,
                 TIFFReadWriteProc write, TIFFSeekProc seek, TIFFSizeProc size) {
    // Must come before the open, since libtiff runs the extender while it sets up a handle.
    RegisterGeoTiffTags();
    TIFFOpenOptions* o = TIFFOpenOptionsAlloc();
    if (!o)
        return nullptr;
    TIFFOpenOptionsSetMaxSingleMemAlloc(o, MaxTiffAlloc);
    // The handle keeps this pointer for its whole life, so the owner must outlive it.
    TIFFOpenOptionsSetErrorHandlerExtR(o, ErrorHandler, owner);
    TIFFOpenOptionsSetWarningHandlerExtR(o, WarningHandler, owner);
    TIFF* t = TIFFClientOpenExt("", mode, h, read, write, seek, CloseProc, size, MapProc, UnmapProc, o);
    // libtiff copies the options while opening, so they are freed at once, whether or not the open
    // succeeded.
    TIFFOpenOptionsFree(o);
    return t;
}

} // namespace

void RegisterGeoTiffTags() {
    static std::once_flag once;
    // A second registration would get GeoTiffExtender back as its own parent, and the extender
    // would then call itself without end.
    std::call_once(once, [] { ParentExtender = TIFFSetTagExtender(GeoTiffExtender); });
}

tiff* OpenStreamTiff(platform::TStream& Stream, TTiffOpenMode Mode, TTifObj* Owner) {
    const char* mode = Mode == omRead ? "r" : Mode == omWrite ? "w+" : "a";
    return OpenClient(&Stream, mode, Owner, StreamRead, StreamWrite, StreamSeek, StreamSize);
}

// Data keeps its size and position here. G4WriteTileTiff calls Clear first, so that Size()
// afterwards is the length of the new TIFF alone.
tiff* OpenMemTiff(TMemTifData& Data, TTiffOpenMode Mode, TTifObj* Owner) {
    const char* mode = Mode == omRead ? "r" : Mode == omWrite ? "w" : "a";
    return OpenClient(&Data, mode, Owner, MemRead, MemWrite, MemSeek, MemSize);
}

// ---- TMemTifData

void TMemTifData::TFree::operator()(uint8_t* p) const {
    // The block comes from calloc or realloc, so it must go back through free, not delete.
    std::free(p);
}

TMemTifData::~TMemTifData() {
    FMemory.reset();
    FCapacity = 0;
    Clear();
}

// The capacity changes first because that may throw, leaving size and position untouched. Bytes
// regained within the same capacity keep their old contents; UnPackTile overwrites the whole
// range.
void TMemTifData::SetSize(int32_t NewSize) {
    NewSize = std::max(NewSize, 0);
    SetCapacity(NewSize);
    FSize = NewSize;
    if (FPosition > NewSize)
        FPosition = NewSize;
}

int32_t TMemTifData::Read(void* Buffer, int32_t Count) {
    if (FPosition < 0 || Count < 0 || FPosition >= FSize)
        return 0;
    const int32_t n = std::min(Count, FSize - FPosition);
    std::memcpy(Buffer, FMemory.get() + FPosition, static_cast<size_t>(n));
    FPosition += n;
    return n;
}

int32_t TMemTifData::Write(const void* Buffer, int32_t Count) {
    if (FPosition < 0 || Count < 0)
        return 0;
    const int64_t end = int64_t(FPosition) + Count;
    // An end of 0 means nothing to write at position 0, where the block may still be null. A write
    // that would pass 2^31 - 1 is refused whole.
    if (end <= 0 || end > std::numeric_limits<int32_t>::max())
        return 0;
    if (end > FSize) {
        if (end > FCapacity)
            SetCapacity(static_cast<int32_t>(end));
        FSize = static_cast<int32_t>(end);
    }
    std::memcpy(FMemory.get() + FPosition, Buffer, static_cast<size_t>(Count));
    FPosition = static_cast<int32_t>(end);
    return Count;
}

// Origin 1 is the current position, 2 the end, anything else the start. The result may be negative
// or past the end; Read and Write return 0 at a negative position.
int32_t TMemTifData::Seek(int32_t Offset, int32_t Origin) {
    const int64_t base = Origin == 1 ? FPosition : Origin == 2 ? FSize : 0;
    FPosition = static_cast<int32_t>(std::clamp<int64_t>(base + Offset, std::numeric_limits<int32_t>::min(),
                                                         std::numeric_limits<int32_t>::max()));
    return FPosition;
}

// Keeps the block and its capacity, so a coder that reuses it for tile after tile seldom
// allocates.
void TMemTifData::Clear() {
    FPosition = 0;
    FSize = 0;
}

void TMemTifData::SetCapacity(int32_t NewCapacity) {
    // Realloc rounds NewCapacity in place, so the value stored below is the rounded one. If it
    // throws, the old block and FCapacity still stand.
    uint8_t* p = Realloc(NewCapacity);
    if (p != FMemory.get()) {
        (void)FMemory.release(); // realloc has taken the old block over
        FMemory.reset(p);
    }
    FCapacity = NewCapacity;
}

uint8_t* TMemTifData::Realloc(int32_t& NewCapacity) {
    // Capacities are multiples of 8192: 10000 becomes 16384. The sum is done in 64 bits because
    // rounding up near 2^31 - 1 would overflow, and the result is capped there.
    constexpr int64_t step = 8192;
    if (NewCapacity > 0)
        NewCapacity = static_cast<int32_t>(
            std::min<int64_t>((NewCapacity + step - 1) / step * step, std::numeric_limits<int32_t>::max()));
    if (NewCapacity == FCapacity)
        return FMemory.get();
    if (NewCapacity <= 0) {
        NewCapacity = 0;
        FMemory.reset();
        return nullptr;
    }
    uint8_t* old = FMemory.get();
    void* p = old ? std::realloc(old, static_cast<size_t>(NewCapacity))
                  : std::calloc(1, static_cast<size_t>(NewCapacity));
    if (!p)
        throw platform::EStreamError("Out of memory while expanding memory stream");
    // Bytes between the old end and a later write past it stay zero.
    if (NewCapacity > FCapacity)
        std::memset(static_cast<uint8_t*>(p) + FCapacity, 0, static_cast<size_t>(NewCapacity - FCapacity));
    return static_cast<uint8_t*>(p);
}

} // namespace tarvo
