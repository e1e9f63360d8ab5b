// The test-data scrambler of the import entry. It makes a VFK file fit for handing to others in
// tests: the owners' names, numbers and addresses are replaced or shuffled. It is no anonymisation:
// the first six digits of a birth number stay.
#include "cadastre/vfk/CtiVKF.h"

#include "cadastre/vfk/VFKOBJ.h"
#include "foundation/DStream_TxFile.h"
#include "foundation/DSysUtil_Text.h"
#include "platform/Files.h"
#include "platform/Path.h"
#include "platform/Stream.h"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <map>
#include <random>

namespace tarvo {

namespace {

// Blank lines are dropped, so the lists hold no empty entry that could later replace a name. A
// file that can't be opened gives an empty list.
std::vector<std::string> ScrambleListLines(const std::string& name) {
    std::vector<std::string> lines;
    std::ifstream in(name, std::ios::binary);
    for (std::string l; std::getline(in, l);)
        if (std::string t = TrimA(l); !t.empty())
            lines.push_back(t);
    return lines;
}

// Each call makes a new generator from the low 32 bits of the clock, so two runs over the same
// file give different results.
std::mt19937 ScrambleRandom() {
    return std::mt19937(static_cast<uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
}

// The characters placed one by one at random free positions; after a hundred draws the next free
// position in turn. Drawn again (a few times) when the order came out unchanged.
std::string ScrambleChars(const std::string& s) {
    std::mt19937 rnd = ScrambleRandom();
    std::string r;
    for (int attempt = 0; attempt < 10; ++attempt) {
        r.assign(s.size(), ' ');
        std::vector<bool> used(s.size(), false);
        int draws = 0;
        size_t next = 0;
        // Only draws that hit a taken position are counted, and the count runs on over the whole
        // attempt. An empty text skips this loop, so the remainder by s.size() never divides by
        // zero.
        for (char c : s) {
            size_t p;
            if (draws < 100) {
                do {
                    p = rnd() % s.size();
                } while (used[p] && ++draws < 100);
            }
            // The order of the two tests matters: once the hundred draws are spent, p is not set
            // for this character and must not be read.
            if (draws >= 100 || used[p]) {
                // This ends because there are as many positions as characters, so at least one is
                // still free for the character in hand.
                while (used[next % s.size()])
                    ++next;
                p = next % s.size();
            }
            used[p] = true;
            r[p] = c;
        }
        // A text such as "1111" or a single character can't come out different, so the number of
        // attempts is bounded and the unchanged text is returned.
        if (r != s)
            break;
    }
    return r;
}

// Capitals of Windows-1250 text.
std::string ScrambleUpper(std::string s) {
    for (char& ch : s) {
        // Plain char may be signed; the comparisons below need the value 0 to 255.
        const auto c = static_cast<unsigned char>(ch);
        // A byte that no branch takes stays as it is. For example 0xF8 (ř) becomes 0xD8 and 0x9E
        // (ž) becomes 0x8E, while 0xF7 and 0xFF are not letters and 0xDF has no capital in the
        // code page.
        unsigned char u = c;
        if (c >= 'a' && c <= 'z')
            u = c - 0x20;
        else if (c >= 0xE0 && c != 0xF7 && c != 0xFF)
            u = c - 0x20;
        else if (c == 0x9A || (c >= 0x9C && c <= 0x9F))
            u = c - 0x10;
        else if (c == 0xB3 || c == 0xBA || c == 0xBF)
            u = c - 0x10;
        else if (c == 0xB9)
            u = 0xA5;
        else if (c == 0xBE)
            u = 0xBC;
        ch = static_cast<char>(u);
    }
    return s;
}

// The result refers either into the list or to the fallback itself. A caller that passes a
// temporary fallback must copy the result within the same expression, as the callers below do.
const std::string& ScramblePick(const std::vector<std::string>& list, const std::string& fallback) {
    if (list.empty())
        return fallback;
    std::mt19937 rnd = ScrambleRandom();
    return list[rnd() % list.size()];
}

} // namespace

// Returns false when one of the two lists is missing beside the VFK file, when the copy was
// abandoned, or when a file could not be created. Other exceptions pass through to the caller.
bool ZamichejTestovaciData(const std::string& vfkName) {
    const std::string dir = platform::ExtractFilePath(vfkName);
    if (!platform::FileExists(dir + "names.txt") || !platform::FileExists(dir + "addresses.txt"))
        return false;
    std::vector<std::string> pairs, bodies, persons;
    // The first test that fits decides: a name with " a " goes to the pairs even if it also
    // contains "s.r.o.". The replacement of NAZEV below tests in the same order, so a name is
    // replaced by one of its own kind; change both together.
    for (const std::string& n : ScrambleListLines(dir + "names.txt")) {
        if (n.find(" a ") != std::string::npos)
            pairs.push_back(n);
        else if (n.find("a.s.") != std::string::npos || n.find("s.r.o.") != std::string::npos ||
                 n.find("Obec") != std::string::npos || n.find("Okres") != std::string::npos)
            bodies.push_back(n);
        else
            persons.push_back(n);
    }
    const std::vector<std::string> addresses = ScrambleListLines(dir + "addresses.txt");

    // The scrambled file takes the name only when complete, the original kept as the backup.
    struct TNotScrambled {};
    const auto scramble = [&](TxFile& outFile) {
        bool ok = true;
        std::unique_ptr<TxFile> in = TxFile::openR(vfkName);
        TxFile* const out = &outFile;
        std::map<std::string, size_t> pos; // column → value index
        std::vector<std::string> types;    // the owners' column types
        bool inOpsub = false;
        // An absent column gives npos, which is not below any v.size(), so the lookup by name
        // further down turns it into a null pointer.
        const auto col = [&pos](const char* name) {
            const auto it = pos.find(name);
            return it == pos.end() ? std::string::npos : it->second;
        };
        // Logical lines as the reader joins them, with their physical lines; a line cut at the reader's
        // cap abandons the copy, which would lose its rest.
        std::vector<std::string> raw;
        // The end of the file shows only in the line counter standing still, because an empty line
        // also reads as an empty string. A cut line still returns true; the failure is carried by
        // ok.
        const auto physical = [&](std::string& s) {
            const int32_t before = in->nline();
            bool cut = false;
            s = in->ReadlnA(VfkMaxLine, cut);
            if (in->nline() == before)
                return false;
            ok = ok && !cut;
            raw.push_back(s);
            return true;
        };
        // Writes the physical lines and not the joined one, so lines that need no change keep
        // their division.
        const auto copy = [&] {
            for (const std::string& l : raw)
                out->WritelnA(TrimA(l));
        };
        std::string line;
        while (ok) {
            raw.clear();
            if (!physical(line))
                break;
            // The test of ok also catches a cut in the first physical line, which was read before
            // the joining began.
            if (!VfkJoinLines(line, physical) || !ok) {
                ok = false;
                break;
            }
            line = TrimA(line);
            if (line.rfind("&BOPSUB;", 0) == 0) {
                const std::vector<std::string> parts = [&line] {
                    std::vector<std::string> p;
                    size_t s = 0;
                    for (size_t q; (q = line.find(';', s)) != std::string::npos; s = q + 1)
                        p.push_back(line.substr(s, q - s));
                    p.push_back(line.substr(s));
                    return p;
                }();
                // The key and at least fourteen columns are required; a shorter definition
                // abandons the whole file.
                if (parts.size() < 15) {
                    ok = false;
                    break;
                }
                pos.clear();
                types.clear();
                // parts[0] is the key, hence i - 1. From "&BOPSUB;ID N30;..." the column ID gets
                // value index 0 and types[0] becomes "N30".
                for (size_t i = 1; i < parts.size(); ++i) {
                    const size_t sp = parts[i].find(' ');
                    std::string name = parts[i].substr(0, sp);
                    // Whatever follows this prefix is dropped, so the lookup by the short name
                    // below finds the column with any ending.
                    if (name.rfind("CISLO_ORIENTACN", 0) == 0)
                        name = "CISLO_ORIENTACN";
                    pos.emplace(name, i - 1);
                    types.push_back(sp == std::string::npos ? std::string() : parts[i].substr(sp + 1));
                }
                inOpsub = true;
                copy();
                continue;
            }
            if (!inOpsub || line.rfind("&DOPSUB;", 0) != 0) {
                inOpsub = false;
                copy();
                continue;
            }
            std::vector<std::string> v = VfkSplitValues(std::string_view(line).substr(8));
            // A short row is padded with empty values up to the column count; surplus values are
            // kept, because the size is never reduced.
            v.resize(std::max(v.size(), types.size()));
            const auto at = [&](const char* name) -> std::string* {
                const size_t p = col(name);
                return p < v.size() ? &v[p] : nullptr;
            };
            const auto nonEmpty = [&](const char* name) {
                std::string* s = at(name);
                return s != nullptr && !s->empty() ? s : nullptr;
            };
            if (std::string* s = nonEmpty("ICO"))
                *s = ScrambleChars(*s);
            // Up to four characters from the seventh on are shuffled and the rest is kept. The
            // test for more than ten is needed, since substr(10) would throw on a value of nine.
            if (std::string* s = nonEmpty("RODNE_CISLO"); s && s->size() > 6)
                *s = s->substr(0, 6) + ScrambleChars(s->substr(6, 4)) + (s->size() > 10 ? s->substr(10) : "");
            if (std::string* s = nonEmpty("NAZEV")) {
                // n is a reference to the value being replaced, so it must be read before the
                // assignment; afterwards it shows the new name.
                const std::string& n = *s;
                const bool body = n.find("a.s.") != std::string::npos || n.find("s.r.o.") != std::string::npos ||
                                  n.find("Obec") != std::string::npos || n.find("Okres") != std::string::npos;
                *s = ScramblePick(n.find(" a ") != std::string::npos ? pairs : body ? bodies : persons, n + " X");
                // The capitals column is derived from the new name, so the two agree and the old
                // name does not remain there.
                if (std::string* u = at("NAZEV_U"))
                    *u = ScrambleUpper(*s);
            } else if (nonEmpty("JMENO")) {
                const std::string person = ScramblePick(persons, "Novák Jan");
                // The surname is the text up to the first space and the rest is the first name: "A
                // B C" gives "A" and "B C". An entry without a space gets the first name "Jan".
                const size_t sp = person.find(' ');
                const std::string prijmeni = person.substr(0, sp);
                const std::string jmeno = sp == std::string::npos ? "Jan" : TrimA(person.substr(sp + 1));
                // All four columns are written where they exist, even if they were empty, so that
                // the plain and the capital forms match.
                for (const auto& [c, val] : {std::pair{"PRIJMENI", prijmeni}, std::pair{"JMENO", jmeno},
                                             std::pair{"PRIJMENI_U", ScrambleUpper(prijmeni)},
                                             std::pair{"JMENO_U", ScrambleUpper(jmeno)}})
                    if (std::string* s = at(c))
                        *s = val;
            }
            if (std::string* s = nonEmpty("NAZEV_ULICE"))
                *s = ScramblePick(addresses, *s + " X");
            for (const char* c : {"CISLO_DOMOVNI", "CISLO_ORIENTACN"})
                if (std::string* s = nonEmpty(c)) {
                    // One digit from 1 to 9 is appended, so "12" may become "127".
                    std::mt19937 rnd = ScrambleRandom();
                    *s += std::to_string(1 + rnd() % 9);
                }
            // A changed row is written as one line even if it was read from several. Values of N
            // columns go out without quotes.
            out->WritelnA(VfkRowText("OPSUB", v, types));
        }
        // Leaving by an exception, not by a return, keeps an incomplete copy from reaching the
        // backup step below.
        if (!ok)
            throw TNotScrambled{};
        platform::KeepBackupOf(vfkName, platform::ChangeFileExt(vfkName, ".vfkbck"));
    };
    try {
        WriteTextFile(vfkName, scramble);
    } catch (const TNotScrambled&) {
        return false;
    } catch (const platform::EFCreateError&) {
        return false;
    }
    return true;
}

} // namespace tarvo
