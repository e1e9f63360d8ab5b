// A small writer of OBR drawings for tests and fuzz seeds: the header and location block, point groups
// with their objects and nodes, text element records with their continuations, embedded fonts, the two
// symbol tables and the object index, laid out one after the other.
#pragma once

#include "formats/gre/dKdObj.h"

#include <cstdint>
#include <cstring>
#include <deque>
#include <fstream>
#include <string>
#include <vector>

namespace tarvo::test {

// One shape for ObrFont. Name goes without a terminator, which ObrFont adds, while Bytes must
// already end with its 0.
struct TObrShape {
    uint16_t Num = 0;
    std::string Name;
    std::vector<uint8_t> Bytes; // the commands with their closing 0
};

// Appends the bytes as they lie in memory, so T must be a plain record whose layout and byte order
// are those of the file. len may shorten the value but not exceed it.
template <class T> void ObrPut(std::vector<uint8_t>& b, const T& v, size_t len = sizeof(T)) {
    const auto* p = reinterpret_cast<const uint8_t*>(&v);
    b.insert(b.end(), p, p + len);
}

// An embedded font: the 29-byte head, the index and the definitions.
inline std::vector<uint8_t> ObrFont(const std::string& name, const std::vector<TObrShape>& shapes) {
    TObrShxHlava h{};
    h.jmeno.Assign(name);
    std::vector<uint8_t> index, defs;
    // Start values that the first shape replaces; with no shapes the head keeps min 65535 and max
    // 0.
    uint16_t lo = 0xFFFF, hi = 0;
    for (const TObrShape& s : shapes) {
        lo = std::min(lo, s.Num);
        hi = std::max(hi, s.Num);
        ObrPut(index, s.Num);
        // The length covers the name, its zero and the commands: a name of 1 character with 4
        // command bytes gives 6. No offset is stored, so the definitions must follow in index
        // order.
        ObrPut(index, static_cast<uint16_t>(s.Name.size() + 1 + s.Bytes.size()));
        defs.insert(defs.end(), s.Name.begin(), s.Name.end());
        defs.push_back(0);
        defs.insert(defs.end(), s.Bytes.begin(), s.Bytes.end());
    }
    h.min = lo;
    h.max = hi;
    h.pocet = static_cast<uint16_t>(shapes.size());
    // The index takes 4 bytes a shape. Both sizes are 16-bit fields, so each block must stay under
    // 65536 bytes.
    h.delpop = static_cast<uint16_t>(index.size());
    h.deltab = static_cast<uint16_t>(defs.size());
    std::vector<uint8_t> b;
    ObrPut(b, h);
    b.insert(b.end(), index.begin(), index.end());
    b.insert(b.end(), defs.begin(), defs.end());
    return b;
}

// The order of arguments differs from the record: geo comes before znb and zns here but after them
// in the node, and y comes before x.
inline TUzObr ObrUzel(int32_t pbod, int32_t y, int32_t x, int8_t geo = 0, uint8_t znb = 0, uint8_t zns = 0,
                      uint8_t stc = 0) {
    return {pbod, znb, zns, geo, stc, {y, x}, 0};
}

class TObrWriter {
public:
    struct TObjektW {
        TObjObr o;
        std::vector<TUzObr> uzly;
    };
    // A deque keeps references to its elements valid when more are appended, so what Skupina and
    // Objekt return can still be changed after further calls.
    struct TSkupinaW {
        TSkObr s;
        std::deque<TObjektW> objekty;
    };

    TObrWriter() {
        Rec.Obr_mag1 = ObrMag1;
        Rec.Obr_mag2 = ObrMag2;
        Lok.MerMap = 1000;
        Lok.Je_to_Krovak = 1;
    }

    TSkupinaW& Skupina(int16_t scis, int32_t ssku, bool sObjekty = true) {
        TSkupinaW g{};
        g.s.scis = scis;
        g.s.ssku = ssku;
        g.s.sst1 = sObjekty ? 1 : 0;
        // The extent is not worked out from the nodes; it is just wide enough for nearly the whole
        // 32-bit range. A test that needs a tight one sets it through the returned reference.
        g.s.slim = {{-2000000000, -2000000000}, {2000000000, 2000000000}};
        Skupiny.push_back(g);
        return Skupiny.back();
    }
    static TObjObr& Objekt(TSkupinaW& g, int8_t okat, int32_t ocisl, std::vector<TUzObr> uzly) {
        TObjektW w{};
        w.o.okat = okat;
        w.o.ocisl = ocisl;
        w.o.olim = {{-2000000000, -2000000000}, {2000000000, 2000000000}};
        w.uzly = std::move(uzly);
        g.objekty.push_back(w);
        return g.objekty.back().o;
    }
    // A text record at p and its continuation records of 13 characters.
    void Text(int8_t kat, TBoYX p, const std::string& s) {
        // The head record carries the position and the full length, the continuations only
        // characters: 30 characters give a head and pieces of 13, 13 and 4. The length is one
        // byte, so a text should not exceed 255.
        TGrElement_MP e{};
        e.ekat = kat;
        e.etyp = txtt;
        e.yxtx = p;
        e.txdel = static_cast<uint8_t>(s.size());
        Prvky.push_back(e);
        for (size_t at = 0; at < s.size(); at += 13) {
            TGrElement_MP c{};
            c.etyp = txtpom;
            uint8_t* b = reinterpret_cast<uint8_t*>(&c);
            const size_t n = std::min<size_t>(13, s.size() - at);
            // Byte 2 holds the count of this piece and bytes 3 to 15 its characters, which fills
            // the 16-byte record.
            b[2] = static_cast<uint8_t>(n);
            std::memcpy(b + 3, s.data() + at, n);
            Prvky.push_back(c);
        }
    }

    // The first half works out every offset, the second writes the blocks in the same order. A
    // change of a block's size or place must be made in both, or the stored offsets point to the
    // wrong bytes.
    std::vector<uint8_t> Bytes() const {
        TObrRec r = Rec;
        r.Obr_nsk = static_cast<uint16_t>(Skupiny.size());
        const int32_t skup = 256 + sizeof(TObrLokalita) + 720;
        int32_t at = skup + static_cast<int32_t>(Skupiny.size()) * 32;
        r.Obr_obj = at;
        // The offsets go into a copy, so the writer stays unchanged and can be added to and
        // written again.
        std::deque<TSkupinaW> g = Skupiny;
        for (TSkupinaW& s : g) {
            // All objects lie in one run, group by group. With 1 and 2 objects of 62 bytes, the
            // second group starts 62 bytes after the first and the nodes 186 bytes after it.
            s.s.sobr = at;
            s.s.snobr = static_cast<uint16_t>(s.objekty.size());
            at += static_cast<int32_t>(s.objekty.size()) * 62;
        }
        r.Obr_uz = at;
        for (TSkupinaW& s : g)
            for (TObjektW& o : s.objekty) {
                o.o.oobr = at;
                o.o.onobr = static_cast<uint16_t>(o.uzly.size());
                at += static_cast<int32_t>(o.uzly.size()) * 20;
            }
        r.Obr_tx = Prvky.empty() ? 0 : at;
        // The extra record is the 16-byte head of the text block: 3 records take 64 bytes. Without
        // texts neither the head nor an offset is written.
        at += Prvky.empty() ? 0 : static_cast<int32_t>(Prvky.size() + 1) * 16;
        int32_t fonty = 0;
        for (const std::vector<uint8_t>& f : Fonty)
            fonty += static_cast<int32_t>(f.size());
        r.obr_shx = Fonty.empty() ? 0 : at;
        at += fonty;
        // The offset points past the gap. The gap exists only together with symbol tables, here
        // and in the writing below.
        r.obr_znx = Znx.empty() ? 0 : at + Mezera;
        at += Znx.empty() ? 0 : Mezera + static_cast<int32_t>(Znx.size());
        r.IdRecNum = Index.empty() ? 0 : at;

        std::vector<uint8_t> b;
        ObrPut(b, r);
        ObrPut(b, Lok);
        b.resize(b.size() + 720);
        for (const TSkupinaW& s : g)
            ObrPut(b, s.s);
        for (const TSkupinaW& s : g)
            for (const TObjektW& o : s.objekty)
                ObrPut(b, o.o);
        for (const TSkupinaW& s : g)
            for (const TObjektW& o : s.objekty)
                for (const TUzObr& u : o.uzly)
                    ObrPut(b, u);
        if (!Prvky.empty()) {
            uint8_t head[16] = {};
            const int32_t po = static_cast<int32_t>(Prvky.size());
            // The count goes to bytes 2 to 5 and leaves out the head itself.
            std::memcpy(head + 2, &po, 4);
            b.insert(b.end(), head, head + 16);
            for (const TGrElement_MP& e : Prvky)
                ObrPut(b, e);
        }
        for (const std::vector<uint8_t>& f : Fonty)
            b.insert(b.end(), f.begin(), f.end());
        if (!Znx.empty()) {
            b.resize(b.size() + Mezera);
            b.insert(b.end(), Znx.begin(), Znx.end());
        }
        for (const TIDRecNum& i : Index)
            ObrPut(b, i);
        return b;
    }
    // A path that cannot be opened raises no error here; the stream closes at the end of the
    // statement, so the file can be read at once.
    void Save(const std::string& path) const {
        const std::vector<uint8_t> b = Bytes();
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
    }

    // Bytes replaces the group count and the block offsets in its copy; other fields set here
    // reach the file as they are.
    TObrRec Rec{};
    TObrLokalita Lok{};
    std::deque<TSkupinaW> Skupiny;
    std::vector<TGrElement_MP> Prvky;
    std::vector<std::vector<uint8_t>> Fonty;
    // Free bytes between the fonts and the symbol tables.
    int32_t Mezera = 0;
    std::vector<uint8_t> Znx; // the two symbol tables, as ZapisZnxOld writes them
    std::vector<TIDRecNum> Index;
};

} // namespace tarvo::test
