// A small writer of GRE drawings for tests and fuzz seeds: elements of any type, complex elements with
// their components and attribute blocks, written through the reader's own element writer.
#pragma once

#include "formats/gre/dGreObj.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace tarvo::test {

struct TGreAtr {
    uint8_t atyp = 0;
    std::string data;
};

inline std::vector<uint8_t> GreAtrBlock(const std::vector<TGreAtr>& atrs) {
    std::vector<uint8_t> b;
    for (const TGreAtr& a : atrs) {
        b.push_back(a.atyp);
        b.push_back(static_cast<uint8_t>(a.data.size()));
        b.insert(b.end(), a.data.begin(), a.data.end());
    }
    return b;
}

// The reduced extent of one cell.
inline tLimRed GreCell(int16_t y, int16_t x) {
    const int32_t c = static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint16_t>(x)) << 16 | static_cast<uint16_t>(y));
    return {c, c};
}

class TGreWriter {
public:
    explicit TGreWriter(TGre_Obj& g) : G(g) {}

    // A new element; body holds its bytes. Returns its index.
    int32_t Add(int8_t kat, uint8_t typ, const void* body, int32_t len, const std::vector<uint8_t>& atr = {},
                tLimRed elr = GreCell(0, 0)) {
        Fill(kat, typ, body, len, atr, elr);
        G.R.ElInd = G.ge0.v.poc + 1;
        G.R.Kompl = false;
        G.WriteGrElement();
        return G.R.ElInd;
    }

    // A complex header of kind typk with its extension, followed by the components given as (type, body).
    struct TKomp {
        uint8_t typ;
        std::vector<uint8_t> body;
    };
    int32_t AddKomplex(int8_t kat, uint8_t typk, const std::vector<TKomp>& komp, tLimRed elr = GreCell(0, 0)) {
        GtKomp k{};
        k.PocEl = static_cast<uint16_t>(komp.size());
        k.typk = typk;
        int32_t len = 3 + KomplExt(typk);
        for (const TKomp& c : komp)
            len += 14 + static_cast<int32_t>(c.body.size());
        std::vector<uint8_t> body(size_t(len), 0);
        std::memcpy(body.data(), &k, size_t(3 + KomplExt(typk)));
        Fill(kat, ekomplex, body.data(), len, {}, elr);
        G.R.ElInd = G.ge0.v.poc + 1;
        G.R.Kompl = false;
        G.WriteGrElement();
        const int32_t index = G.R.ElInd;
        for (size_t i = 0; i < komp.size(); ++i) {
            Fill(kat, komp[i].typ, komp[i].body.data(), static_cast<int32_t>(komp[i].body.size()), {}, elr);
            G.R.ElInd = static_cast<int32_t>(i + 1);
            G.R.Kompl = true;
            G.WriteGrElement();
        }
        return index;
    }

private:
    void Fill(int8_t kat, uint8_t typ, const void* body, int32_t len, const std::vector<uint8_t>& atr,
              tLimRed elr) {
        G.R.ge = GtHlava{kat, typ, 0, static_cast<uint8_t>(atr.size()), 0, elr};
        G.R.gt = GtTelo{};
        std::memcpy(G.R.gt.b, body, size_t(len));
        std::copy(atr.begin(), atr.end(), G.R.ga.begin());
        G.R.LenTelo = len;
    }

    TGre_Obj& G;
};

} // namespace tarvo::test
