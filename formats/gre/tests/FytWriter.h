// A small writer of Fyt drawings for tests and fuzz seeds: the header, the point groups with their
// prefixes, the objects with their node runs, and the graphic part (a GRE element file, or the old
// graphic records of drawings before version 4); and an in-memory coordinate list behind the port.
#pragma once

#include "formats/gre/FytObj.h"
#include "formats/gre/dGreObj.h" // GtHlava

#include <cstdint>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace tarvo::test {

// The points of an in-memory coordinate list, by number.
struct TMemGsezData {
    std::map<std::tuple<uint16_t, uint16_t, uint16_t>, GseRec> body;
    bool dvanact = false;
    void Add(uint16_t ku, uint16_t na, uint16_t bo, int32_t y, int32_t x, int32_t z = 0) {
        GseRec r;
        r.tp = 3;
        r.Ys = y;
        r.Xs = x;
        r.Zs = z;
        body[{ku, na, bo}] = r;
    }
};

class TMemGsez final : public IGsezPort {
public:
    explicit TMemGsez(const TMemGsezData& d) : D(d) {}
    bool GseCti(const GseTklc& cb, GseRec& rec) override {
        const auto it = D.body.find({cb.ku, cb.na, cb.bo});
        if (it == D.body.end())
            return false;
        rec = it->second;
        return true;
    }
    bool JeDvanact() const override { return D.dvanact; }

private:
    const TMemGsezData& D;
};

// Binds the port to the list for the guard's life.
struct TGsezBinding {
    explicit TGsezBinding(const TMemGsezData& d) {
        GsezPort() = [&d](const std::string&, uint32_t) { return std::make_unique<TMemGsez>(d); };
    }
    ~TGsezBinding() { GsezPort() = nullptr; }
};

inline TUzel FytBod(uint16_t skup, uint16_t cB, int8_t geo = 0, uint8_t znb = 0, uint8_t zns = 0,
                    uint8_t stc = 0) {
    return {static_cast<int32_t>(uint32_t{skup} << 16 | cB), znb, zns, geo, stc};
}
inline TUzel FytKonec(int32_t pbod = -3) {
    return {pbod, 0, 0, 0, 0};
}

template <class T> void PutBytes(std::vector<uint8_t>& b, const T& v, size_t len = sizeof(T)) {
    const auto* p = reinterpret_cast<const uint8_t*>(&v);
    b.insert(b.end(), p, p + len);
}

// An old graphic record: the 14-byte head and the body with its attribute bytes after it.
inline void FytStaryZaznam(std::vector<uint8_t>& b, int8_t kat, uint8_t typ, const std::vector<uint8_t>& body,
                           const std::vector<uint8_t>& atr = {}) {
    GtHlava h{kat, typ, static_cast<uint16_t>(body.size() + atr.size()), static_cast<uint8_t>(atr.size()),
              0,   {}};
    PutBytes(b, h);
    b.insert(b.end(), body.begin(), body.end());
    b.insert(b.end(), atr.begin(), atr.end());
}

inline std::string PascalText(const std::string& s, size_t room) {
    std::string r(room, '\0');
    r[0] = static_cast<char>(s.size());
    std::memcpy(r.data() + 1, s.data(), s.size());
    return r;
}

struct TFytObjektW {
    TObjekt o;
    std::vector<TUzel> uzly;
};

class TFytWriter {
public:
    TFytWriter() {
        Zak.mag1 = 0xDEB11E01;
        Zak.mag2 = 0xABCDEF04;
        Zak.mapmer = 1000;
        SetText(Zak.sez, "BODY.SEZ");
    }
    template <size_t N> static void SetText(uint8_t (&field)[N], const std::string& s) {
        std::memcpy(field, PascalText(s, N).data(), N);
    }

    // A group of prefix (ku, na); its number from 1.
    uint16_t Skupina(uint16_t ku, uint16_t na) {
        TSkupina s{};
        s.ku = ku;
        s.nac = na;
        s.scis = static_cast<int16_t>(Skupiny.size() + 1);
        Skupiny.push_back(s);
        Prefixy.push_back({ku, na});
        return static_cast<uint16_t>(Skupiny.size());
    }
    TObjekt& Objekt(int8_t okat, int32_t ocisl, uint8_t otyp, std::vector<TUzel> uzly) {
        TFytObjektW w{};
        w.o.okat = okat;
        w.o.ocisl = ocisl;
        w.o.otyp = otyp;
        w.o.olim = {{0, 0}, {1000000, 1000000}};
        w.uzly = std::move(uzly);
        Objekty.push_back(w);
        return Objekty.back().o;
    }

    std::vector<uint8_t> Bytes() const {
        TZakazka1 z = Zak;
        z.nskup = static_cast<uint16_t>(Skupiny.size());
        z.nobj = static_cast<uint16_t>(Objekty.size());
        z.aobj = 1024 + static_cast<int32_t>(Skupiny.size() * 36);
        z.auz = z.aobj + static_cast<int32_t>(Objekty.size() * 60);
        int32_t uzly = 0;
        for (const TFytObjektW& o : Objekty)
            uzly += static_cast<int32_t>(o.uzly.size());
        z.agre = z.auz + uzly * 8;
        z.apcb = z.agre + static_cast<int32_t>(Grafika.size());
        std::vector<uint8_t> b;
        PutBytes(b, z);
        for (const TSkupina& s : Skupiny)
            PutBytes(b, s);
        for (const auto& p : Prefixy) {
            PutBytes(b, p.first);
            PutBytes(b, p.second);
        }
        for (const TFytObjektW& o : Objekty)
            PutBytes(b, o.o);
        for (const TFytObjektW& o : Objekty)
            for (const TUzel& u : o.uzly)
                PutBytes(b, u);
        b.insert(b.end(), Grafika.begin(), Grafika.end());
        b.insert(b.end(), Grafika2.begin(), Grafika2.end());
        return b;
    }
    void Save(const std::string& path) const {
        const std::vector<uint8_t> b = Bytes();
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
    }

    TZakazka1 Zak{};
    std::vector<TSkupina> Skupiny;
    std::vector<std::pair<uint16_t, uint16_t>> Prefixy;
    std::vector<TFytObjektW> Objekty;
    // Version 4 on: the element file of a GRE drawing. Before: the first range of old records.
    std::vector<uint8_t> Grafika;
    // The second range of old records, up to the end of the file.
    std::vector<uint8_t> Grafika2;
};

} // namespace tarvo::test
