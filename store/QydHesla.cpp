#include "store/QydHesla.h"

#include "foundation/DSysUtil_Scramble.h"

#include <cstring>
#include <span>
#include <string.h> // explicit_bzero

namespace tarvo {

namespace {

constexpr size_t ScrambleStart = offsetof(THesloVyk, Heslo); // Heslo, Len and LenB are scrambled

std::span<uint8_t> Bytes(THesloVyk& rec) {
    return {reinterpret_cast<uint8_t*>(&rec), sizeof rec};
}

void Scramble(THesloVyk& rec) {
    const auto part = Bytes(rec).subspan(ScrambleStart);
    XorBuf(part, part, rec.XorKod);
}

// A restored copy that wipes itself, so that the clear text does not linger in memory.
struct TRestored {
    THesloVyk r;
    explicit TRestored(const THesloVyk& rec) : r(RestoreHeslo(rec)) {}
    ~TRestored() { SmazHeslo(&r, sizeof r); }
    TRestored(const TRestored&) = delete;
    TRestored& operator=(const TRestored&) = delete;
};

} // namespace

std::string_view HesloNormuj(std::string_view text) {
    while (!text.empty() && static_cast<uint8_t>(text.front()) < 33)
        text.remove_prefix(1);
    while (!text.empty() && static_cast<uint8_t>(text.back()) < 33)
        text.remove_suffix(1);
    return text.substr(0, HesloMaxLen);
}

bool CreateHeslo(std::string_view text, THesloVyk& rec) {
    RandomFill(Bytes(rec), 0x00, 0xFF);
    RandomFill({&rec.LenA, 1}, HesloKlicMin, HesloKlicMax);
    RandomFill(std::span(rec.XorKod, 3), HesloKlicMin, HesloKlicMax);
    const std::string_view t = HesloNormuj(text);
    RandomFill({&rec.Len, 1}, HesloDelkaMin, HesloDelkaMax);
    RandomFill({&rec.LenB, 1}, HesloDelkaMin, HesloDelkaMax);
    const bool set = !t.empty();
    const uint8_t low = set ? HesloZapnutoMin : 0x00, high = set ? 0xFF : HesloVypnutoMax;
    RandomFill({&rec.Zapnuto, 1}, low, high);
    RandomFill(std::span(rec.Heslo, 5), low, high);
    rec.Len = static_cast<uint8_t>(rec.LenB + t.size() - rec.LenA);
    if (set)
        std::memcpy(rec.Heslo, t.data(), t.size());
    Scramble(rec);
    return set;
}

THesloVyk RestoreHeslo(const THesloVyk& rec) {
    THesloVyk r = rec;
    Scramble(r);
    return r;
}

bool JeHeslo(const THesloVyk& rec) {
    return rec.Zapnuto >= HesloPrah;
}

bool HesloShoda(const THesloVyk& rec, std::string_view entered) {
    if (!JeHeslo(rec))
        return false;
    const TRestored x(rec);
    const size_t len = static_cast<uint8_t>(x.r.Len + x.r.LenA - x.r.LenB);
    const std::string_view t = HesloNormuj(entered);
    return len >= 1 && len <= HesloMaxLen && len == t.size() && std::memcmp(x.r.Heslo, t.data(), len) == 0;
}

void SmazHeslo(void* data, size_t size) {
    explicit_bzero(data, size);
}

} // namespace tarvo
