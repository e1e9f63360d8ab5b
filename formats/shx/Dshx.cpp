/*
 * Finds compiled SHX fonts, checks and copies their contents, and shares the loaded ones through a
 * table of counted slots. A name goes through HledejShxZnx to a path, ReadShx fetches the bytes,
 * ParseShx marks the index and the definitions in them, and TShxObj turns the index into start
 * offsets. TShxOldObj keeps the index as raw bytes instead, and CreateOld converts that form.
 * OtevriShx and UvolniShx take and return slots of the table in ShxZnxCtx, and slot 0 stands for
 * no font.
 */
#include "formats/shx/Dshx.h"

#include "foundation/DSysUtil_Files.h"
#include "foundation/DSysUtil_Text.h"
#include "formats/shx/Dshx_Names.h"
#include "platform/Files.h"
#include "platform/Path.h"
#include "platform/Utf8.h"

#include <algorithm>
#include <cstring>

namespace tarvo {

namespace {

constexpr std::string_view Heading = "AutoCAD-86 shape";
// Far above any font the layout can hold (a short heading, 256 index entries, 64 KB of definitions).
constexpr size_t MaxShxFile = size_t(1) << 24;
constexpr size_t MaxShapes = 256;
// The largest length that the 16-bit delt and deltab can hold.
constexpr size_t MaxDefinitions = 65535;
// The table's entries, slot 0 included.
constexpr size_t StartSlots = 5;
// Compared with the table's size, which includes slot 0, so at most 254 fonts fit.
constexpr size_t MaxSlots = 255;

uint16_t U16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}

// The parts of a compiled shape file, pointing into its bytes.
struct TShxFile {
    // The pointers are valid only while the string given to ParseShx lives and is unchanged;
    // callers copy what they need before it goes.
    uint16_t min = 0, max = 0, pocet = 0;
    const uint8_t* index = nullptr;
    const uint8_t* defs = nullptr;
    size_t delt = 0;
};

// The heading up to the byte 0x1A must name the kind among its printable bytes; the index and the
// definitions must lie within the file and within the layout's limits.
TShxFile ParseShx(const std::string& bytes) {
    const auto* b = reinterpret_cast<const uint8_t*>(bytes.data());
    const size_t end = bytes.find('\x1A');
    if (end == std::string::npos)
        throw EShxError();
    std::string printable;
    // Control bytes are left out before the search, so a line break inside the heading does not
    // hide it.
    for (size_t i = 0; i < end; ++i)
        if (b[i] >= 32)
            printable += static_cast<char>(b[i]);
    if (printable.find(Heading) == std::string::npos)
        throw EShxError();
    size_t pos = end + 1;
    if (bytes.size() < pos + 6)
        throw EShxError();
    TShxFile f;
    f.min = U16(b + pos);
    f.max = U16(b + pos + 2);
    f.pocet = U16(b + pos + 4);
    pos += 6;
    if (f.pocet > MaxShapes || bytes.size() < pos + 4 * size_t(f.pocet))
        throw EShxError();
    f.index = b + pos;
    // Refused here because a code is used as a position in a table of 256 starts.
    for (size_t i = 0; i < f.pocet; ++i)
        if (U16(f.index + 4 * i) > 255)
            throw EShxError();
    pos += 4 * size_t(f.pocet);
    f.delt = bytes.size() - pos;
    if (f.delt > MaxDefinitions)
        throw EShxError();
    f.defs = b + pos;
    return f;
}

// The file found and its bytes; EShxError when it is missing or cannot be read.
std::string ReadShx(const std::string& fn, std::string& path) {
    path = HledejShxZnx(fn, {});
    if (path.empty())
        throw EShxError();
    std::string bytes;
    int err = 0;
    if (platform::ReadFileInto(path, bytes, err, MaxShxFile + 1) != platform::TReadFail::None ||
        bytes.size() > MaxShxFile)
        throw EShxError();
    return bytes;
}

// A font's name in the table is cut to this; its look-up key is cut the same way.
constexpr size_t ShxJmenoLen = 9;

// The font's name: the file name up to its first '.', upper case, cut to len characters.
std::string FontName(const std::string& path, size_t len) {
    // Example: fonts/txt.shx gives TXT. The cut counts bytes of the ANSI text.
    std::string n = platform::ExtractFileName(path);
    n = UpperAnsi(n.substr(0, n.find('.')));
    return n.substr(0, len);
}

std::string WithoutPath(const std::string& name) {
    std::string n = TrimA(name);
    std::replace(n.begin(), n.end(), '\\', '/');
    return platform::ExtractFileName(n);
}

} // namespace

// Takes ANSI text, not UTF-8. The way through UTF-8 lets accented letters change case too, and the
// result is ANSI again.
std::string UpperAnsi(std::string_view s) {
    const platform::TAnsiCodec& codec = platform::AnsiCodec();
    return codec.FromUtf8(platform::UpperCaseUtf8(codec.ToUtf8(s)));
}

// Example: C:\fonts\txt.shx with .SHX returns txt.SHX and sets key to TXT. The key is not
// shortened here; NajdiShx cuts it to the length of the table's names.
std::string ShxZnxFileName(const std::string& jmeno, std::string_view ext, std::string& key) {
    const std::string fn = platform::ChangeFileExt(WithoutPath(jmeno), ext);
    key = UpperAnsi(fn.substr(0, fn.find('.')));
    return fn;
}

// A bare name is looked for in folder first; a name with a path ignores folder. If that finds
// nothing, the file name alone goes to FindInstallFile, even when a path was given. An empty
// result means not found.
std::string HledejShxZnx(const std::string& name, const std::string& folder) {
    std::string n = name;
    std::replace(n.begin(), n.end(), '\\', '/');
    if (n.empty())
        return {};
    const bool bare = n.find('/') == std::string::npos;
    const std::string first =
        bare && !folder.empty() ? platform::IncludeTrailingPathDelimiter(folder) + n : n;
    std::string found = platform::FindFileNoCase(first);
    if (found.empty())
        found = FindInstallFile(platform::ExtractFileName(n));
    return found;
}

TShxObj::TShxObj(const std::string& fn) {
    std::string path;
    const std::string bytes = ReadShx(fn, path);
    const TShxFile f = ParseShx(bytes);
    sh.jmeno = FontName(path, ShxJmenoLen);
    // The creator counts as the first user, so OtevriShx does not raise the count of a font it has
    // just loaded.
    sh.PocUziti = 1;
    sh.min = f.min;
    sh.max = f.max;
    sh.pocet = f.pocet;
    // Needs pocet, which bounds its loop, to be set already.
    SetStarts(f.index);
    sh.delt = static_cast<uint16_t>(f.delt);
    sh.TS.assign(f.defs, f.defs + f.delt);
    Measure();
}

std::unique_ptr<TShxObj> TShxObj::CreateOld(const TShxOldObj& old) {
    const TShxOldRec& o = old.oshx;
    std::unique_ptr<TShxObj> p(new TShxObj());
    p->sh.jmeno = o.jmeno.substr(0, 9);
    p->sh.PocUziti = 1;
    p->sh.min = o.min;
    p->sh.max = o.max;
    // The old record has not been through ParseShx here, so the shape count and, below, the length
    // of the definitions are limited again.
    p->sh.pocet = std::min<uint16_t>(o.pocet, MaxShapes);
    p->SetStarts(o.ShxPop.data());
    p->sh.TS.assign(o.TS.begin(), o.TS.begin() + std::min<size_t>(o.deltab, o.TS.size()));
    p->sh.delt = static_cast<uint16_t>(p->sh.TS.size());
    p->Measure();
    return p;
}

// The index gives lengths, not positions, so each start is the sum of the lengths before it.
// Entries (65, 20) and (66, 30) give starts 0 and 20; codes without a shape keep -1. If a code
// comes twice, the later entry stays. The sum is not compared with the size of TS, so readers must
// check a start before using it.
void TShxObj::SetStarts(const uint8_t* index) {
    sh.shx_del.fill(0);
    sh.shx_start.fill(-1);
    int32_t sum = 0;
    for (size_t i = 0; i < sh.pocet; ++i) {
        sh.shx_start[U16(index + 4 * i) & 0xFF] = sum;
        sum += U16(index + 4 * i + 2);
    }
}

// oshx is emptied first and again on a platform::Exception, so false does not leave a half-filled
// record. The name is cut to 8 characters here, against 9 in TShxObj.
bool TShxOldObj::LoadShx(const std::string& fn) {
    oshx = {};
    try {
        std::string path;
        const std::string bytes = ReadShx(fn, path);
        const TShxFile f = ParseShx(bytes);
        oshx.jmeno = FontName(path, 8);
        oshx.min = f.min;
        oshx.max = f.max;
        oshx.pocet = f.pocet;
        // At most 4 * 256 = 1024, since ParseShx limits the count.
        oshx.delpop = static_cast<uint16_t>(4 * f.pocet);
        std::memcpy(oshx.ShxPop.data(), f.index, oshx.delpop);
        oshx.deltab = static_cast<uint16_t>(f.delt);
        oshx.TS.assign(f.defs, f.defs + f.delt);
        return true;
    } catch (const platform::Exception&) {
        oshx = {};
        return false;
    }
}

// Each definition begins with its name, ended by a zero byte. Starts outside TS are passed over,
// and strnlen stops at its end when the zero is missing. The wanted name is put in upper case, the
// stored one is compared as it stands, and the lowest matching code is returned.
int32_t TShxObj::IndShapeJmeno(std::string_view jme) const {
    if (jme.empty())
        return -1;
    const std::string key = UpperAnsi(jme);
    const auto n = static_cast<int32_t>(sh.TS.size());
    for (int32_t k = 0; k < 256; ++k) {
        const int32_t adr = sh.shx_start[k];
        if (adr < 0 || adr >= n)
            continue;
        const auto* name = reinterpret_cast<const char*>(sh.TS.data() + adr);
        if (std::string_view(name, strnlen(name, size_t(n - adr))) == key)
            return k;
    }
    return -1;
}

// Gives the offset of the definition in TS, where IndShapeJmeno gives the code.
int32_t TShxObj::ShxJmeno(std::string_view jm) const {
    const int32_t k = IndShapeJmeno(jm);
    return k < 0 ? -1 : sh.shx_start[k];
}

// -1 covers both a code out of range and a code without a shape.
int32_t TShxObj::Shx_Ind(int32_t ind) const {
    return ind < 0 || ind > 255 ? -1 : sh.shx_start[ind];
}

// The sign carries the answer: 3 means the font is in slot 3 and its use is already counted, -3
// means it is not loaded and slot 3 is free, 0 means it is not loaded and there is no gap to fill.
int32_t NajdiShx(std::string_view jmeno) {
    std::vector<std::unique_ptr<TShxObj>>& t = ShxZnxCtx().ShxFonty;
    const std::string key = UpperAnsi(jmeno).substr(0, ShxJmenoLen);
    for (size_t i = 1; i < t.size(); ++i)
        if (t[i] && UpperAnsi(t[i]->sh.jmeno) == key) {
            ++t[i]->sh.PocUziti;
            return static_cast<int32_t>(i);
        }
    for (size_t i = 1; i < t.size(); ++i)
        if (!t[i])
            return -static_cast<int32_t>(i);
    return 0;
}

void OtevriShx(int32_t& slot, const std::string& jmeno, const std::string& folder) {
    TShxZnxContext& c = ShxZnxCtx();
    c.ShxZnxErr = 0;
    std::string key;
    const std::string path = HledejShxZnx(ShxZnxFileName(jmeno, ".SHX", key), folder);
    if (path.empty()) {
        // The caller's slot is left as it was; only the error code tells of the failure.
        c.ShxZnxErr = -2;
        return;
    }
    const int32_t found = NajdiShx(key);
    if (found > 0) {
        slot = found;
    } else if (found < 0) {
        // Built before the table is touched, so an exception from loading leaves both the table
        // and slot unchanged.
        auto font = std::make_unique<TShxObj>(path);
        c.ShxFonty[size_t(-found)] = std::move(font);
        slot = -found;
    } else if (c.ShxFonty.size() < MaxSlots) {
        auto font = std::make_unique<TShxObj>(path);
        c.ShxFonty.push_back(std::move(font));
        slot = static_cast<int32_t>(c.ShxFonty.size() - 1);
    } else {
        // The table is full; slot 0 is given without setting ShxZnxErr.
        slot = 0;
    }
}

void UvolniShx(int32_t& slot, bool force) {
    std::vector<std::unique_ptr<TShxObj>>& t = ShxZnxCtx().ShxFonty;
    if (slot <= 0 || size_t(slot) >= t.size() || !t[size_t(slot)])
        return;
    std::unique_ptr<TShxObj>& font = t[size_t(slot)];
    // The count goes down even when force is set. The freed entry stays in the table as null, so
    // other slots keep their numbers and NajdiShx can offer this one again. While uses remain, the
    // caller's slot keeps its value.
    if (--font->sh.PocUziti <= 0 || force) {
        font.reset();
        slot = 0;
    }
}

void ResetShxFonty(std::vector<std::unique_ptr<TShxObj>>& fonts) {
    // Without this, resize would keep the first entries. Afterwards slots 1 to 4 are free, and the
    // first font opened gets slot 1.
    fonts.clear();
    fonts.resize(StartSlots);
}

} // namespace tarvo
