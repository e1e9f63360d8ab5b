// ZNX symbol libraries: text files beside a shape font of the same name that give each point and line
// symbol a code, two sizes and the name of its shape; the notes of the point symbols; and the three
// library slots through which drawings attach a symbol set (a library with its font).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace tarvo {

class TZnxObj;

#pragma pack(push, 1)

struct TZnakZnx {
    uint8_t kod = 0;
    int16_t tvar = -1; // the shape number in the attached font
    uint8_t hodn = 0;
    uint8_t vel1 = 0; // sizes in units of 0.05
    uint8_t vel2 = 0;
    uint8_t jmeno[8] = {}; // length byte and up to 7 characters

    std::string Jmeno() const;
    void SetJmeno(std::string_view s);
};

// A symbol table: entry numbers by code (0 none) and the entries 1 to the count, in name order.
struct TZnacky {
    uint8_t iz[256];
    TZnakZnx z[256];
};

#pragma pack(pop)

static_assert(sizeof(TZnakZnx) == 14 && offsetof(TZnakZnx, hodn) == 3 && offsetof(TZnakZnx, jmeno) == 6);
static_assert(sizeof(TZnacky) == 3840);

// The notes of a library's point symbols, by code.
class TZnPoznamky {
public:
    explicit TZnPoznamky(TZnxObj& AOwner) : znx(AOwner) {}
    // Reads "name, note" lines twice: once to size the notes, once to store them. Errors pass on.
    void LoadFromFile(const std::string& Jm);
    // The note of the code as UTF-8 text; without one the symbol's name; empty for code 0.
    std::string Poznamka(int32_t ind) const;

    TZnxObj& znx;
    int32_t starty[256] = {}; // offsets in pozn by code 1..255, 0 none
    std::string pozn;         // length-prefixed notes from offset 1
    int32_t dpozn = 0;
};

class TZnxObj {
public:
    // Reads the library at path jm; errors of the text file pass on.
    TZnxObj(const std::string& jm, const std::string& ZNXID);
    // An empty library with that id.
    static std::unique_ptr<TZnxObj> Create_KD(const std::string& ZNXID);
    ~TZnxObj();

    // New notes from jm; a failure leaves what was read of them.
    void LoadZnbPoz(const std::string& jm);
    // The code of the point (line) symbol named zn after its trailing '0's are removed; false and 0
    // when none.
    bool hledznbod(std::string_view zn, uint8_t& ind) const;
    bool hledznspoj(std::string_view zn, uint8_t& ind) const;

    std::string jznx; // the library's name, upper case, without extension
    int32_t PocUziti = 1;
    bool Vlastni = false; // a drawing's own tables: never attached by name, whatever jznx says
    uint8_t nznb = 0, nzns = 0;
    TZnacky znba, znsa;
    std::unique_ptr<TZnPoznamky> ZnbPoz;

private:
    explicit TZnxObj(const std::string& ZNXID);
};

// The entry of a code in the point (sada 1) or line (sada 2) table of the library in slot; none for an
// empty slot or a code without an entry.
const TZnakZnx* ZnakVeSlotu(int32_t slot, int32_t sada, uint8_t kod);

// Whether symbol name a is placed before b in a table: by the head up to the first '.' (shorter
// heads first), then by the rest.
bool ZnxNamePrecedes(std::string_view a, std::string_view b);

// The library named (its extension replaced by ".ZNX") found in Folder, the program folder or the
// installation folders: a slot holding it gets one use more, else it is read into the first empty
// slot; AktZnx is that slot. A missing file sets ShxZnxErr -2, no free slot ShxZnxBezMista. A drawing's
// own tables (Vlastni) are never that slot.
void OtevriZnx(const std::string& jmeno, const std::string& folder = {});
// The library and the font of that name attached: f and l their slots, every symbol bound to the
// shape of its name; on any failure the default slots.
void OtevriShxZnx(const std::string& jmeno, int32_t& f, int32_t& l, const std::string& folder = {});
// One use of the library slot less; at the last one or with force the library is freed.
void UvolniZnx(int32_t slot, bool force);
void UvolniShxZnx(int32_t& f, int32_t l, bool force);
// Every font and library released with force: the program's end.
void UvolniVseShxZnx();

} // namespace tarvo
