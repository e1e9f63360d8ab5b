// The project's test container, so that the library can be tested end to end without a SID decoder.
// Little-endian:
//   "LUMTEST1", u32 version 1, u32 levels, i32 colour-space code, u8[3] background blue, green, red;
//   per level u32 width, u32 height;
//   u32 tag count; per tag u16 name length, name, u8 kind (1 integer, 2 single, 3 double, 4 text,
//   5 other), u32 cols, u32 rows, cols x rows values row by row (i64; f64; u16 length and bytes; i64);
//   per level u32 flags (bit 0 deflated by zlib, bit 1 corrupt), u32 byte count and the pixels, top row
//   first: one byte per pixel for grey (code 3), else three in the order red, green, blue.
// Every count and length is checked against the file before it is used.
#include "Decoder.h"

#include <zlib.h>

#include <cstdio>
#include <cstring>
#include <sys/stat.h>
#include <type_traits>

namespace tarvo::lumora {

namespace {

// Opens a container by parsing its whole directory up front and then serves pixel windows from the
// file it keeps open. The decoder's Open hands the file to the image, whose constructor walks
// header, tags and level records through a bounds-checked reader and notes only where each level's
// pixels lie. Decode later seeks to those offsets, or goes through a one-level cache of inflated
// pixels, and swaps red and blue on the way out. File position and cache are shared by all
// decoding calls on an image, so these must not overlap.
constexpr char Magic[] = "LUMTEST1";
constexpr uint32_t MaxLevels = 32;
constexpr uint32_t MaxSide = 65535;
// 268,435,456 bytes. A deflated level's size cannot be checked against the file, so this bounds
// the memory one level may take: a 10000 x 10000 colour level needs 300,000,000 bytes and is
// refused at opening.
constexpr uint64_t MaxInflated = uint64_t(256) << 20;
constexpr uint32_t FlagDeflated = 1, FlagCorrupt = 2;

// unique_ptr does not call its deleter for a null pointer, so a failed fopen never reaches fclose.
struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

// Thrown out of the image's constructor and so out of Open; Lumora_OpenFile turns it into NULL
// without a log line.
class BadFile : public std::runtime_error {
public:
    BadFile() : std::runtime_error("not a valid test container") {}
};

// Reads the file in order, each read checked against the bytes that are left.
class Reader {
public:
    Reader(std::FILE* f, uint64_t size) : F(f), Size(size) {}
    // Cannot wrap below zero, because Pos moves forward only after a check against this value.
    uint64_t Left() const { return Size - Pos; }
    uint64_t Pos = 0;

    void Bytes(void* out, uint64_t n) {
        if (n > Left() || std::fread(out, 1, n, F) != n)
            throw BadFile();
        Pos += n;
    }
    // The string is allocated before the length is checked, so n must stay small: callers pass 8
    // or a 16-bit length.
    std::string Text(uint64_t n) {
        std::string s(n, '\0');
        Bytes(s.data(), n);
        return s;
    }
    // The size check is needed beside the seek, since fseeko succeeds past the end of a file. The
    // target is absolute, which requires that reading began at offset 0.
    void Skip(uint64_t n) {
        if (n > Left() || fseeko(F, off_t(Pos + n), SEEK_SET) != 0)
            throw BadFile();
        Pos += n;
    }
    // Builds the value by shifts, so the host's byte order does not matter: bytes 01 02 read as a
    // uint16_t give 1 + 2 * 256 = 513.
    template <class T> T Number() {
        uint8_t b[sizeof(T)];
        Bytes(b, sizeof b);
        uint64_t v = 0;
        for (size_t i = 0; i < sizeof b; ++i)
            v |= uint64_t(b[i]) << (8 * i);
        T out;
        if constexpr (sizeof(T) == 8) {
            std::memcpy(&out, &v, 8);
        } else {
            const auto narrow = static_cast<std::make_unsigned_t<T>>(v);
            std::memcpy(&out, &narrow, sizeof out);
        }
        return out;
    }

private:
    std::FILE* F;
    uint64_t Size;
};

struct Level {
    LevelSize Size;
    uint32_t Flags = 0;
    uint64_t Offset = 0; // of the pixel bytes in the file
    uint64_t Length = 0;
};

class TestImage : public Image {
public:
    // File is a member before Read runs, so it is closed even when Read throws.
    TestImage(FilePtr file, uint64_t size) : File(std::move(file)) { Read(size); }

    int32_t Levels() const override { return int32_t(Lvls.size()); }
    int32_t ColorSpace() const override { return Code; }
    LevelSize Size(int32_t level) const override {
        return level >= 0 && level < Levels() ? Lvls[size_t(level)].Size : LevelSize{};
    }
    // The first of several tags with the same name wins. The pointer stays valid as long as the
    // image, since Tags does not change after construction.
    const Tag* FindTag(std::string_view name) const override {
        for (const auto& [n, t] : Tags)
            if (n == name)
                return &t;
        return nullptr;
    }
    std::array<uint8_t, 3> Background() const override { return Bg; }

    // The window is not checked here: it must lie inside the level, as Lumora_GetData's clipping
    // ensures. A level out of range makes at() throw.
    void Decode(int32_t level, const PixelWindow& w, int bands, uint8_t* out, size_t stride) override {
        const Level& l = Lvls.at(size_t(level));
        if (l.Flags & FlagCorrupt)
            throw DecodeError("level " + std::to_string(level) + " is marked corrupt");
        if (bands != Bpp())
            throw DecodeError("the image has " + std::to_string(Bpp()) + " bands");
        const size_t rowBytes = size_t(w.Width) * Bpp();
        std::vector<uint8_t> raw(rowBytes);
        for (int32_t r = 0; r < w.Height; ++r) {
            // Byte offset of the row's first pixel, in 64 bits. In a colour level 100 wide, X = 5
            // and Y = 2 give (2 * 100 + 5) * 3 = 615 for the first row.
            const uint64_t at = (uint64_t(w.Y + r) * l.Size.Width + w.X) * Bpp();
            const uint8_t* src = nullptr;
            if (l.Flags & FlagDeflated) {
                // The first row may inflate the whole level; the following rows find it in the
                // cache.
                src = Inflated(level).data() + at;
            } else {
                if (fseeko(File.get(), off_t(l.Offset + at), SEEK_SET) != 0 ||
                    std::fread(raw.data(), 1, rowBytes, File.get()) != rowBytes)
                    throw DecodeError("the pixels of level " + std::to_string(level) + " cannot be read");
                src = raw.data();
            }
            // Only rowBytes of each stride are written, so the background around a clipped window
            // survives.
            uint8_t* dst = out + size_t(r) * stride;
            if (bands == 1)
                std::memcpy(dst, src, rowBytes);
            else
                for (size_t i = 0; i < rowBytes; i += 3) {
                    dst[i] = src[i + 2];
                    dst[i + 1] = src[i + 1];
                    dst[i + 2] = src[i];
                }
        }
    }

private:
    int Bpp() const { return Code == 3 ? 1 : 3; }
    uint64_t LevelBytes(const Level& l) const { return uint64_t(l.Size.Width) * l.Size.Height * Bpp(); }

    void Read(uint64_t size) {
        Reader in(File.get(), size);
        if (in.Text(8) != Magic || in.Number<uint32_t>() != 1)
            throw BadFile();
        const uint32_t levels = in.Number<uint32_t>();
        if (levels < 1 || levels > MaxLevels)
            throw BadFile();
        Code = in.Number<int32_t>();
        in.Bytes(Bg.data(), 3);
        Lvls.resize(levels);
        for (Level& l : Lvls) {
            const uint32_t w = in.Number<uint32_t>(), h = in.Number<uint32_t>();
            if (w < 1 || w > MaxSide || h < 1 || h > MaxSide)
                throw BadFile();
            l.Size = {int32_t(w), int32_t(h)};
        }
        const uint32_t tags = in.Number<uint32_t>();
        // Name length 2, kind 1, columns 4 and rows 4 make 11 bytes even with an empty name and no
        // values.
        if (tags > in.Left() / 11) // the least a tag takes
            throw BadFile();
        for (uint32_t i = 0; i < tags; ++i)
            ReadTag(in);
        for (Level& l : Lvls) {
            l.Flags = in.Number<uint32_t>();
            l.Length = in.Number<uint32_t>();
            // Pos is just past the byte count here, which is where the pixels start.
            l.Offset = in.Pos;
            if ((l.Flags & ~(FlagDeflated | FlagCorrupt)) != 0)
                throw BadFile();
            // A raw level must have exactly its computed size, so Decode's offsets stay within its
            // bytes. A deflated one is held to the inflated limit, and its true size shows only
            // when it is inflated.
            if (l.Flags & FlagDeflated ? LevelBytes(l) > MaxInflated : l.Length != LevelBytes(l))
                throw BadFile();
            in.Skip(l.Length);
        }
    }

    void ReadTag(Reader& in) {
        std::string name = in.Text(in.Number<uint16_t>());
        Tag t;
        const uint8_t kind = in.Number<uint8_t>();
        if (kind < 1 || kind > 5)
            throw BadFile();
        t.Kind = TagKind(kind - 1);
        t.Cols = in.Number<uint32_t>();
        t.Rows = in.Number<uint32_t>();
        const uint64_t n = uint64_t(t.Cols) * t.Rows;
        // Refuses a huge count before anything is stored: a text takes at least its 2 length
        // bytes, any other value 8. So 1000 x 1000 integers need 8,000,000 bytes left.
        if (n > in.Left() / (t.Kind == TagKind::Text ? 2 : 8))
            throw BadFile();
        for (uint64_t i = 0; i < n; ++i)
            switch (t.Kind) {
            case TagKind::Integer:
            case TagKind::Other:
                t.Integers.push_back(in.Number<int64_t>());
                break;
            case TagKind::Single:
            case TagKind::Double: {
                const int64_t bits = in.Number<int64_t>();
                double d;
                std::memcpy(&d, &bits, 8);
                t.Reals.push_back(d);
                break;
            }
            case TagKind::Text:
                t.Texts.push_back(in.Text(in.Number<uint16_t>()));
                break;
            }
        Tags.emplace_back(std::move(name), std::move(t));
    }

    // The level's pixels inflated, kept for the next window of the same level.
    const std::vector<uint8_t>& Inflated(int32_t level) {
        if (CachedLevel == level)
            return Cache;
        // Invalidated before the work starts, so that a failure midway cannot leave a partial
        // level marked as cached.
        CachedLevel = -1;
        Cache.clear();
        const Level& l = Lvls[size_t(level)];
        const uint64_t expected = LevelBytes(l);
        const std::string where = "the compressed pixels of level " + std::to_string(level);
        if (fseeko(File.get(), off_t(l.Offset), SEEK_SET) != 0)
            throw DecodeError(where + " cannot be read");
        z_stream zs{};
        if (inflateInit(&zs) != Z_OK)
            throw DecodeError("zlib cannot start");
        // Declared after inflateInit succeeded, so inflateEnd runs on every way out, exceptions
        // included.
        std::unique_ptr<z_stream, int (*)(z_stream*)> end(&zs, inflateEnd);
        std::vector<uint8_t> input(65536), output(65536);
        uint64_t left = l.Length;
        int ret = Z_OK;
        while (ret != Z_STREAM_END) {
            if (zs.avail_in == 0) {
                const size_t n = size_t(std::min<uint64_t>(left, input.size()));
                // Zero here means the level's bytes are used up before the stream has ended.
                if (n == 0 || std::fread(input.data(), 1, n, File.get()) != n)
                    throw DecodeError(where + " are cut short");
                left -= n;
                zs.next_in = input.data();
                zs.avail_in = uInt(n);
            }
            zs.next_out = output.data();
            zs.avail_out = uInt(output.size());
            ret = inflate(&zs, Z_NO_FLUSH);
            if (ret != Z_OK && ret != Z_STREAM_END && ret != Z_BUF_ERROR)
                throw DecodeError(where + ": " + (zs.msg ? zs.msg : "bad data"));
            const size_t got = output.size() - zs.avail_out;
            // Tested before appending, so the cache never grows past the level's size however much
            // the stream would yield.
            if (Cache.size() + got > expected)
                throw DecodeError(where + " are longer than the level");
            Cache.insert(Cache.end(), output.begin(), output.begin() + std::ptrdiff_t(got));
        }
        // Decode indexes the result without a bounds check and relies on this exact size.
        if (Cache.size() != expected)
            throw DecodeError(where + " are shorter than the level");
        CachedLevel = level;
        return Cache;
    }

    FilePtr File;
    int32_t Code = 0;
    std::array<uint8_t, 3> Bg{};
    std::vector<Level> Lvls;
    std::vector<std::pair<std::string, Tag>> Tags;
    int32_t CachedLevel = -1;
    std::vector<uint8_t> Cache;
};

class TestDecoder : public Decoder {
public:
    const char* Name() const override { return "test"; }
    bool Claims(std::string_view head) const override { return head.substr(0, 8) == Magic; }
    std::unique_ptr<Image> Open(const std::string& path) const override {
        FilePtr f(std::fopen(path.c_str(), "rb"));
        struct stat st {};
        // The open file itself is examined, not its path. Only a regular file passes, because its
        // st_size becomes the limit for every later read.
        if (!f || fstat(fileno(f.get()), &st) != 0 || !S_ISREG(st.st_mode))
            return nullptr;
        return std::make_unique<TestImage>(std::move(f), uint64_t(st.st_size));
    }
};

} // namespace

// Decoders() lists this one ahead of the decoder that claims everything; in the reverse order it
// would never be asked.
std::unique_ptr<Decoder> NewTestDecoder() {
    return std::make_unique<TestDecoder>();
}

} // namespace tarvo::lumora
