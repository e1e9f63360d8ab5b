/*
 * Reads symbol libraries from text files, keeps up to three of them in shared, use-counted slots
 * and ties their symbols to the shapes of the font of the same name. OtevriShxZnx runs the whole
 * path: it attaches the library, then the font, and stores in each indexed symbol the shape number
 * found by name, or falls back to the default pair. Afterwards a name leads to a code through the
 * search functions, and a code leads through iz to the entry with its shape. Notes to the symbols
 * are read separately and need a filled library. Each attachment is matched by a release.
 */
#include "formats/shx/Dshx_Znx.h"

#include "formats/shx/Dshx.h"
#include "formats/shx/Dshx_Names.h"
#include "foundation/DContexts.h"
#include "foundation/DStream_TxFile.h"
#include "foundation/DSysUtil_Numbers.h"
#include "foundation/DSysUtil_Text.h"
#include "platform/AnsiCodec.h"
#include "platform/Path.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

namespace tarvo {

namespace {

constexpr size_t SlotCount = 3;
constexpr uint8_t MaxSymbols = 255;
constexpr double MaxSize = 12.25;
constexpr size_t MaxNamePart = 15;
constexpr size_t MaxNote = 127;

// An unused entry is named with question marks; searches stop at the count, so it is never found.
// A zero in iz means that no symbol has the code.
void Preset(TZnacky& t) {
    std::memset(t.iz, 0, sizeof t.iz);
    for (TZnakZnx& e : t.z)
        e = {};
    for (size_t k = 1; k < 256; ++k)
        t.z[k].SetJmeno("??????");
}

// The whole field must be a number: "12a", an empty field and a value beyond 32 bits are refused.
bool ReadInt(const std::string& s, int32_t& v) {
    const char* end = s.data() + s.size();
    const auto r = std::from_chars(s.data(), end, v);
    return !s.empty() && r.ec == std::errc() && r.ptr == end;
}

// A size in units of 0.05: at most 12.25, a negative one counts as 0.
bool ReadSize(const std::string& s, uint8_t& v) {
    double x = 0;
    int32_t code = 0;
    ValFloatComma(s, x, code);
    if (s.empty() || code != 0 || !std::isfinite(x))
        return false;
    // 12.25 / 0.05 is 245, so the result fits the byte; 2.5 is stored as 50. Rounding is needed
    // because 0.05 has no exact binary form.
    v = static_cast<uint8_t>(std::lrint(std::clamp(x, 0.0, MaxSize) / 0.05));
    return true;
}

struct TZnxLine {
    int32_t kod = 0, hodn = 0;
    uint8_t vel1 = 0, vel2 = 0;
    std::string name;
};

// Fields: the code up to the first blank, three blank-separated numbers, the name.
bool ParseZnxLine(const std::string& line, TZnxLine& z, bool& bad) {
    std::string rest = line;
    const std::string code = CutFirstA(rest, " ");
    std::string f[3];
    for (std::string& piece : f) {
        rest = TrimA(rest);
        piece = CutFirstA(rest, " ");
    }
    z.name = TrimA(rest);
    // A line too short to have a name is skipped without being counted as bad.
    if (z.name.empty())
        return false;
    bad =
        !ReadInt(code, z.kod) || !ReadInt(f[0], z.hodn) || !ReadSize(f[1], z.vel1) || !ReadSize(f[2], z.vel2);
    return !bad;
}

// Binary search for the first entry the name does not follow, then the entries from there move up;
// the new entry keeps the shape number of the one that stood there.
void Insert(TZnacky& t, uint8_t& count, const TZnxLine& z) {
    const std::string name = z.name.substr(0, 7);
    size_t lo = 1, hi = size_t(count) + 1;
    while (lo < hi) {
        const size_t mid = (lo + hi) / 2;
        if (ZnxNamePrecedes(t.z[mid].Jmeno(), name))
            lo = mid + 1;
        else
            hi = mid;
    }
    // Entries lo to count move to lo + 1 to count + 1. The caller lets no insertion through at a
    // count of 255, so the last one lands at 255 at most.
    std::memmove(&t.z[lo + 1], &t.z[lo], (size_t(count) + 1 - lo) * sizeof(TZnakZnx));
    TZnakZnx& e = t.z[lo];
    e.kod = static_cast<uint8_t>(z.kod);
    e.hodn = static_cast<uint8_t>(z.hodn);
    e.vel1 = z.vel1;
    e.vel2 = z.vel2;
    e.SetJmeno(name);
    ++count;
}

// Runs after the last Insert, since each insertion can shift positions. Where a code repeats, the
// entry later in the table takes it.
void IndexCodes(TZnacky& t, uint8_t count) {
    for (size_t k = 1; k <= count; ++k)
        t.iz[t.z[k].kod] = static_cast<uint8_t>(k);
}

// The sought name loses its trailing zeros, so "2.50" is looked for as "2.5"; the table's names
// are compared as stored. ind is 0 when nothing is found.
bool Find(const TZnacky& t, uint8_t count, std::string_view zn, uint8_t& ind) {
    while (!zn.empty() && zn.back() == '0')
        zn.remove_suffix(1);
    ind = 0;
    for (size_t k = 1; k <= count; ++k)
        if (t.z[k].Jmeno() == zn) {
            ind = t.z[k].kod;
            return true;
        }
    return false;
}

void Protocol(const std::string& line) {
    if (const TAddPrn& prn = ShxZnxCtx().Protocol)
        prn(true, line);
}

// "name, note" of a notes line, each at most 127 characters; false for an empty name or note.
bool ParseNoteLine(const std::string& line, std::string& name, std::string& note) {
    const std::string t = TrimA(line);
    const size_t comma = t.find(',');
    if (comma == std::string::npos)
        return false;
    name = t.substr(0, std::min(comma, MaxNote));
    // The limit lets the length of a note fit the single byte kept before it in pozn.
    note = TrimA(t.substr(comma + 1)).substr(0, MaxNote);
    return !name.empty() && !note.empty();
}

} // namespace

std::string TZnakZnx::Jmeno() const {
    return std::string(reinterpret_cast<const char*>(jmeno + 1), std::min<size_t>(jmeno[0], 7));
}

void TZnakZnx::SetJmeno(std::string_view s) {
    const size_t n = std::min<size_t>(s.size(), 7);
    // Clearing first leaves nothing of a longer earlier name behind the new one.
    std::memset(jmeno, 0, sizeof jmeno);
    jmeno[0] = static_cast<uint8_t>(n);
    std::memcpy(jmeno + 1, s.data(), n);
}

bool ZnxNamePrecedes(std::string_view a, std::string_view b) {
    const auto split = [](std::string_view n, std::string_view& head, std::string_view& tail) {
        // The dot stays with the head: "12.5" splits into "12." and "5", and a name without a dot
        // has an empty tail.
        const size_t dot = n.find('.');
        head = n.substr(0, dot == std::string_view::npos ? n.size() : dot + 1).substr(0, MaxNamePart);
        tail = dot == std::string_view::npos ? std::string_view() : n.substr(dot + 1).substr(0, MaxNamePart);
    };
    std::string_view ha, ta, hb, tb;
    split(a, ha, ta);
    split(b, hb, tb);
    return !(ha.size() >= hb.size() && !(ha < hb) && (ha != hb || !(ta < tb)));
}

TZnxObj::TZnxObj(const std::string& ZNXID) : jznx(ZNXID) {
    Preset(znba);
    Preset(znsa);
}

TZnxObj::TZnxObj(const std::string& jm, const std::string& ZNXID) : TZnxObj(ZNXID) {
    const std::unique_ptr<TxFile> f = TxFile::openR(jm);
    int32_t bad = 0;
    bool full = false;
    while (!f->eof()) {
        TZnxLine z;
        bool wrong = false;
        if (!ParseZnxLine(f->ReadlnA(), z, wrong)) {
            bad += wrong;
            continue;
        }
        const bool line = z.name.front() == '-';
        uint8_t& count = line ? nzns : nznb;
        // Entry 0 is not used and iz keeps positions in a byte, so a table holds 255 symbols. The
        // two kinds fill up independently, and reading goes on for the other one.
        if (count == MaxSymbols) {
            full = true;
            continue;
        }
        Insert(line ? znsa : znba, count, z);
    }
    IndexCodes(znba, nznb);
    IndexCodes(znsa, nzns);
    const std::string name = platform::ExtractFileName(jm);
    if (full)
        Protocol("Knihovna značek " + name + ": více než 255 značek jednoho druhu, další vynechány");
    if (bad > 0)
        Protocol("Knihovna značek " + name + ": vynecháno " + std::to_string(bad) +
                 " řádků s chybným číslem");
}

std::unique_ptr<TZnxObj> TZnxObj::Create_KD(const std::string& ZNXID) {
    return std::unique_ptr<TZnxObj>(new TZnxObj(ZNXID));
}

TZnxObj::~TZnxObj() = default;

// The symbols must be loaded before, because notes are matched to them by name and a note to an
// unknown name is dropped.
void TZnxObj::LoadZnbPoz(const std::string& jm) {
    ZnbPoz = std::make_unique<TZnPoznamky>(*this);
    try {
        ZnbPoz->LoadFromFile(jm);
    } catch (const std::exception&) {
        // The notes stay as far as they were read.
    }
}

bool TZnxObj::hledznbod(std::string_view zn, uint8_t& ind) const {
    return Find(znba, nznb, zn, ind);
}

bool TZnxObj::hledznspoj(std::string_view zn, uint8_t& ind) const {
    return Find(znsa, nzns, zn, ind);
}

// The pointer leads into the library's own table and is good only until that library is released.
// Set 1 is znba, any other value znsa; an empty slot or an unused code gives null.
const TZnakZnx* ZnakVeSlotu(int32_t slot, int32_t sada, uint8_t kod) {
    const TShxZnxContext& c = ShxZnxCtx();
    if (slot < 1 || size_t(slot) > SlotCount || !c.ZnxSloty[size_t(slot)] || kod == 0)
        return nullptr;
    const TZnacky& t = sada == 1 ? c.ZnxSloty[size_t(slot)]->znba : c.ZnxSloty[size_t(slot)]->znsa;
    return t.iz[kod] == 0 ? nullptr : &t.z[t.iz[kod]];
}

// Two passes over the file: the first adds up the space, the second packs each note behind its
// length byte. Offset 0 stays free because a zero in starty means no note. Notes of 3 and 5
// characters need 4 + 6 bytes, so dpozn is 11 and they start at 1 and 5. When a symbol has two
// notes, both take space and the later one counts.
void TZnPoznamky::LoadFromFile(const std::string& Jm) {
    const std::unique_ptr<TxFile> f = TxFile::openR(Jm);
    std::string name, note;
    uint8_t code = 0;
    int32_t total = 0;
    while (!f->eof())
        if (ParseNoteLine(f->ReadlnA(), name, note) && znx.hledznbod(name, code) && code != 0)
            total += static_cast<int32_t>(note.size()) + 1;
    if (total == 0)
        return;
    dpozn = total + 1;
    pozn.assign(size_t(dpozn), '\0');
    f->Restart();
    int32_t at = 1;
    while (!f->eof()) {
        if (!ParseNoteLine(f->ReadlnA(), name, note) || !znx.hledznbod(name, code) || code == 0)
            continue;
        const auto len = static_cast<int32_t>(note.size());
        if (at + len + 1 > dpozn) // the file grew between the passes
            break;
        starty[code] = at;
        pozn[size_t(at)] = static_cast<char>(len);
        pozn.replace(size_t(at) + 1, size_t(len), note);
        at += len + 1;
    }
}

std::string TZnPoznamky::Poznamka(int32_t ind) const {
    if (ind <= 0 || ind > 255)
        return {};
    const platform::TAnsiCodec& codec = platform::AnsiCodec();
    if (const int32_t at = starty[ind]; at != 0)
        return codec.ToUtf8(pozn.substr(size_t(at) + 1, uint8_t(pozn[size_t(at)])));
    // A symbol without a note gives its own name, a code without a symbol an empty text.
    const uint8_t k = znx.znba.iz[ind];
    return k == 0 ? std::string() : codec.ToUtf8(znx.znba.z[k].Jmeno());
}

TShxZnxContext::TShxZnxContext() {
    ResetShxFonty(ShxFonty);
}

TShxZnxContext::~TShxZnxContext() = default;

void TShxZnxContext::Reset() {
    ResetShxFonty(ShxFonty);
    for (auto& s : ZnxSloty)
        s.reset();
    AktZnx = ShxZnxErr = VychoziShx = VychoziZnx = 0;
    Protocol = nullptr;
}

TShxZnxContext& ShxZnxCtx() {
    static TShxZnxContext context;
    // Registered once, at the first use, so that the program's state reset clears this context
    // too.
    static const bool registered = (RegisterStateReset([] { context.Reset(); }), true);
    (void)registered;
    return context;
}

// ShxZnxErr is written only on failure, so the caller clears it beforehand. If reading the library
// throws, the slot stays empty, as it is assigned only after construction.
void OtevriZnx(const std::string& jmeno, const std::string& folder) {
    TShxZnxContext& c = ShxZnxCtx();
    std::string key;
    const std::string path = HledejShxZnx(ShxZnxFileName(jmeno, ".ZNX", key), folder);
    if (path.empty()) {
        c.ShxZnxErr = -2;
        return;
    }
    for (size_t s = 1; s <= SlotCount; ++s)
        if (c.ZnxSloty[s] && !c.ZnxSloty[s]->Vlastni && c.ZnxSloty[s]->jznx == key) {
            ++c.ZnxSloty[s]->PocUziti;
            c.AktZnx = static_cast<int32_t>(s);
            return;
        }
    for (size_t s = 1; s <= SlotCount; ++s)
        if (!c.ZnxSloty[s]) {
            c.ZnxSloty[s] = std::make_unique<TZnxObj>(path, key);
            c.AktZnx = static_cast<int32_t>(s);
            return;
        }
    c.ShxZnxErr = ShxZnxBezMista;
}

// When the library or the font is not to be had, f and l become the default pair, whose use counts
// are not raised here.
void OtevriShxZnx(const std::string& jmeno, int32_t& f, int32_t& l, const std::string& folder) {
    TShxZnxContext& c = ShxZnxCtx();
    c.ShxZnxErr = 0;
    OtevriZnx(jmeno, folder);
    if (c.ShxZnxErr != 0) {
        f = c.VychoziShx;
        l = c.VychoziZnx;
        return;
    }
    // A library attached without its font gives its use back.
    const int32_t lib = c.AktZnx;
    f = 0;
    try {
        OtevriShx(f, jmeno, folder);
    } catch (...) {
        UvolniZnx(lib, false);
        throw;
    }
    if (f == 0 || c.ShxZnxErr != 0) {
        UvolniZnx(lib, false);
        f = c.VychoziShx;
        l = c.VychoziZnx;
        return;
    }
    const TShxObj& font = *c.ShxFonty[size_t(f)];
    TZnxObj& z = *c.ZnxSloty[size_t(lib)];
    // Going by code reaches just the entries held in iz. A symbol whose name the font lacks gets
    // -1.
    for (size_t code = 0; code < 256; ++code) {
        if (const uint8_t k = z.znba.iz[code])
            z.znba.z[k].tvar = static_cast<int16_t>(font.IndShapeJmeno(z.znba.z[k].Jmeno()));
        // Names in znsa start with '-', so cutting one character stays within the name.
        if (const uint8_t k = z.znsa.iz[code]) // a line symbol's shape is named without its '-'
            z.znsa.z[k].tvar = static_cast<int16_t>(font.IndShapeJmeno(z.znsa.z[k].Jmeno().substr(1)));
    }
    l = lib;
}

void UvolniZnx(int32_t slot, bool force) {
    TShxZnxContext& c = ShxZnxCtx();
    if (slot < 1 || size_t(slot) > SlotCount || !c.ZnxSloty[size_t(slot)])
        return;
    std::unique_ptr<TZnxObj>& lib = c.ZnxSloty[size_t(slot)];
    // The use is taken off even when force frees the library regardless of the count.
    if (--lib->PocUziti <= 0 || force)
        lib.reset();
}

void UvolniShxZnx(int32_t& f, int32_t l, bool force) {
    UvolniZnx(l, force);
    UvolniShx(f, force);
}

void UvolniVseShxZnx() {
    TShxZnxContext& c = ShxZnxCtx();
    for (size_t i = 1; i < c.ShxFonty.size(); ++i) {
        // UvolniShx sets the slot it is given to 0, so it gets a copy of the loop counter.
        auto slot = static_cast<int32_t>(i);
        UvolniShx(slot, true);
    }
    for (size_t s = 1; s <= SlotCount; ++s)
        UvolniZnx(static_cast<int32_t>(s), true);
    // The table returns to its starting size; unlike Reset, this leaves ShxZnxErr and Protocol as
    // they were.
    ResetShxFonty(c.ShxFonty);
    c.AktZnx = c.VychoziShx = c.VychoziZnx = 0;
}

} // namespace tarvo
