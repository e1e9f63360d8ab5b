// Feature catalogues of generated drawings: feature records and the catalogue record that holds them.
#pragma once

#include "foundation/SIGLIB_CodePage.h" // Utf8ToAnsi
#include "store/FeatQyd.h"              // TFeatureRec, TLineSymbRec
#include "store/tests/QydBuilder.h"

#include <cstring>
#include <vector>

namespace tarvo::test {

inline TFeatureRec Feature(uint16_t idf, uint8_t typ, const char* name, uint16_t topN = 0, uint32_t mskT = 0,
                           uint8_t mu1 = 0) {
    TFeatureRec f;
    f.IDF = idf;
    f.Typ = typ;
    f.Lvl = uint8_t(idf + 10);
    f.dh.PenC = uint8_t(idf);
    f.dh.PenW = 2;
    f.TopN = topN;
    f.MskT.M = mskT;
    f.mu1 = mu1;
    f.Name.Assign(Utf8ToAnsi(name));
    return f;
}

// A feature whose description is its name.
inline TFeatureRec Described(uint16_t idf, uint8_t typ, const char* name, uint16_t topN = 0,
                             uint32_t mskT = 0, uint8_t mu1 = 0) {
    TFeatureRec f = Feature(idf, typ, name, topN, mskT, mu1);
    f.Hint.Assign(Utf8ToAnsi(name));
    return f;
}

// A stored catalogue of the features (and line styles), numbered by stat.
inline TBuf CatalogueBodyOf(const std::vector<TFeatureRec>& feats, uint16_t verze = 3, uint16_t stat = 1,
                            const std::vector<TLineSymbRec>& ls = {}) {
    TBuf raw(feats.size() * sizeof(TFeatureRec));
    if (!raw.empty())
        std::memcpy(raw.data(), feats.data(), raw.size());
    const TBuf z = Deflate9(raw);
    TBuf b(52, 0);
    PutBytes(b, 0, "FEAT");
    PutU16(b, 4, verze);
    PutU16(b, 6, stat);
    PutU16(b, 12, uint16_t(feats.size()));
    PutU16(b, 14, uint16_t(ls.size()));
    PutI32(b, 16, int32_t(z.size()));
    PutBytes(b, 24, "TEST");
    if (!ls.empty()) {
        TBuf rawLs(ls.size() * sizeof(TLineSymbRec));
        std::memcpy(rawLs.data(), ls.data(), rawLs.size());
        const TBuf zls = Deflate9(rawLs);
        PutI32(b, 20, int32_t(zls.size()));
        Append(b, zls);
    }
    Append(b, z);
    return b;
}

// A catalogue record holding the features.
inline TBuf CatalogueRecordOf(const std::vector<TFeatureRec>& feats, uint16_t verze = 3) {
    const TBuf b = CatalogueBodyOf(feats, verze);
    TBuf r = Head(126, 1, 0, 0, EmptyLim, int32_t(b.size()), 0x8000, 0);
    Append(r, b);
    return r;
}

} // namespace tarvo::test
