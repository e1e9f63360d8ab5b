/*
 * Parses symbol definitions from text and numbers them as a map-symbol font. ReadSymbolSource
 * works as a small state machine: "symbol" opens a definition, figure, code and element lines fill
 * it, and "end" closes it; a line outside that order raises an error with its number.
 * SymbolDrsFont lays the result out either by id or by drawing code. Element values are counted
 * while reading, so the conversion can index them without further tests.
 */
#include "formats/fontc/SymbolSource.h"

#include "foundation/SIGLIB_CodePage.h"
#include "platform/Exception.h"
#include "platform/Format.h"

#include <algorithm>
#include <limits>
#include <map>
#include <set>
#include <sstream>

namespace tarvo::fontc {

namespace {

// Without Pairs an element must have exactly MinVals values; with it, MinVals is the least number
// and the total must be even.
struct TElemKind {
    uint8_t Kind;
    int32_t MinVals; // values needed
    bool Pairs;      // any further even number of values
};

const std::map<std::string, TElemKind>& ElemKinds() {
    static const std::map<std::string, TElemKind> kinds = {
        {"line", {1, 4, false}},    {"circle", {3, 3, false}}, {"earc", {9, 7, false}},
        {"pline", {16, 4, true}},   {"closed", {17, 6, true}},
    };
    return kinds;
}

// The rest of a line as a name: a quoted text or one word.
bool ReadName(std::istringstream& in, std::string& name) {
    in >> std::ws;
    if (in.peek() != '"')
        return bool(in >> name);
    in.get();
    return bool(std::getline(in, name, '"')) && !name.empty();
}

// Returns true for an empty list too, as the caller compares the count with MinVals. A token such
// as "12x" or "-32768" is refused.
bool ReadValues(std::istringstream& in, std::vector<int16_t>& vals) {
    for (std::string tok; in >> tok;) {
        size_t used = 0;
        int v = 0;
        try {
            v = std::stoi(tok, &used);
        } catch (const std::exception&) {
            return false;
        }
        if (used != tok.size() || v < -32767 || v > 32767)
            return false;
        vals.push_back(static_cast<int16_t>(v));
    }
    return true;
}

// The 16-bit layout of an elliptic arc: centre, axes, fill and colour bytes (0), rotation, start, sweep.
std::vector<int16_t> ArcBody(const std::vector<int16_t>& v) {
    // Seven source values become eight, with the zero placed between v[3] and v[4]. The exact
    // count required of "earc" ensures that v[6] exists.
    return {v[0], v[1], v[2], v[3], 0, v[4], v[5], v[6]};
}

TDrsSymbol DrsSymbol(const TSymbolDef& s, uint16_t id) {
    TDrsSymbol d{s.Name, id, {}};
    for (const TSymbolElem& e : s.Elems)
        d.Elems.push_back({e.Kind, 0, e.Kind == 9 ? ArcBody(e.Vals) : e.Vals});
    return d;
}

} // namespace

TSymbolSource ReadSymbolSource(const std::string& fileName) {
    TSymbolSource src;
    std::set<uint16_t> ids;
    std::set<std::string> names;
    // Points into src.Symbols, whose elements push_back may move. A symbol is added just while cur
    // is null, and cur is set again right after, so it does not outlive a move.
    TSymbolDef* cur = nullptr;
    // Kept outside the callback so that the check after the loop can still name the last line
    // handled.
    int n = 0;
    const auto fail = [&](const char* what) {
        return platform::EConvertError(platform::Format("%s:%d: %s", {fileName, n, what}));
    };
    ReadSourceLines(fileName, [&](const std::string& kind, std::istringstream& words, int line) {
        n = line;
        if (kind == "symbol") {
            if (cur)
                throw fail("chybí end");
            TSymbolDef s;
            s.Line = n;
            int64_t id = 0;
            if (!(words >> id) || id < 1 || id > 0xFFFF || !ReadName(words, s.Name))
                throw fail("chybná značka");
            s.Id = static_cast<uint16_t>(id);
            // SymbolBody enforces the same limit when writing; testing it here lets the message
            // give the line.
            if (Utf8ToCodePageEx(TCodePage::Cp1250, s.Name, '?').size() > 11)
                throw fail("jméno delší než 11 znaků");
            // Ids and names must each be unique in the file; names are compared exactly, as UTF-8
            // text.
            if (!ids.insert(s.Id).second || !names.insert(s.Name).second)
                throw fail("značka je již definována");
            src.Symbols.push_back(std::move(s));
            cur = &src.Symbols.back();
            return;
        }
        if (!cur)
            throw fail("chybí symbol");
        if (kind == "end") {
            cur = nullptr;
        } else if (kind == "figure") {
            std::getline(words >> std::ws, cur->Figure);
        } else if (kind == "code") {
            if (!(words >> cur->Code) || cur->Code < 1 || cur->Code > 0xFFFE)
                throw fail("chybný kód");
        } else if (const auto it = ElemKinds().find(kind); it != ElemKinds().end()) {
            TSymbolElem e;
            e.Kind = it->second.Kind;
            const int32_t need = it->second.MinVals;
            // "pline" takes 4, 6, 8 values and so on, "circle" exactly 3. The upper limit of 510
            // values equals the 255 units an element can hold in the library.
            if (!ReadValues(words, e.Vals) || int32_t(e.Vals.size()) < need ||
                (!it->second.Pairs && int32_t(e.Vals.size()) != need) ||
                (it->second.Pairs && e.Vals.size() % 2 != 0) || e.Vals.size() > 2 * 255)
                throw fail("chybný prvek");
            cur->Elems.push_back(std::move(e));
        } else {
            throw fail("neznámý řádek");
        }
    });
    if (cur)
        throw fail("chybí end");
    return src;
}

TDrsFont SymbolDrsFont(const TSymbolSource& src, const TManifestFont& m, bool byCode) {
    TDrsFont f = ManifestDrsFont(m);
    f.nChar = 256;
    if (byCode) {
        // Symbols without a code are left out and the others are packed in code order. Codes 40
        // and 300 get symbol entries 0 and 1, with descriptors 40 and 300 pointing at them;
        // maxChar is then 300 and Desc has 301 descriptors.
        std::vector<const TSymbolDef*> coded;
        for (const TSymbolDef& s : src.Symbols)
            if (s.Code != 0)
                coded.push_back(&s);
        std::sort(coded.begin(), coded.end(), [](auto* a, auto* b) { return a->Code < b->Code; });
        const int32_t top = coded.empty() ? 0 : coded.back()->Code;
        f.maxChar = static_cast<uint16_t>(top);
        f.Desc.resize(size_t(std::max(top + 1, 256)));
        for (const TSymbolDef* s : coded) {
            // An unset descriptor holds GdsNoChar, so another value means that a symbol has
            // already taken this code.
            if (f.Desc[size_t(s->Code)].iCh != GdsNoChar)
                throw platform::EConvertError(platform::Format("Kód %d má dvě značky", {s->Code}));
            f.Desc[size_t(s->Code)].iCh = static_cast<uint16_t>(f.Symbols.size());
            f.Symbols.push_back(DrsSymbol(*s, static_cast<uint16_t>(s->Code)));
        }
        return f;
    }
    uint16_t top = 0;
    for (const TSymbolDef& s : src.Symbols)
        top = std::max(top, s.Id);
    // Every id is listed by the font's symbol listing, which walks the first nChar descriptors.
    f.maxChar = top;
    f.nChar = static_cast<uint16_t>(std::max<int32_t>(top + 1, 256));
    f.Desc.resize(*f.nChar);
    // In this layout the entry index equals the id, so gaps between ids become placeholders. Ids 1
    // and 5 give six entries, of which 0, 2, 3 and 4 stay without name and elements, and just
    // descriptors 1 and 5 point at an entry.
    f.Symbols.resize(size_t(top) + 1);
    f.Desc[0].iCh = GdsNoChar; // the placeholder has no name and no shape
    // Numbers the placeholders as well; the loop below replaces the entries of defined symbols, so
    // it has to come second.
    for (size_t k = 0; k <= top; ++k)
        f.Symbols[k].ID = static_cast<uint16_t>(k);
    for (const TSymbolDef& s : src.Symbols) {
        f.Symbols[s.Id] = DrsSymbol(s, s.Id);
        f.Desc[s.Id].iCh = s.Id;
    }
    return f;
}

} // namespace tarvo::fontc
