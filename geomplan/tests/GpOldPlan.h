// Plan files of the earlier versions written from their own layouts, and a plan's bytes written and read
// through memory, for the tests and the fuzz target.
#pragma once

#include "foundation/DMemRec.h"
#include "foundation/DStream.h"
#include "foundation/DSysUtil_Parcels.h"
#include "geomplan/DBgrType.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

namespace tarvo::test {

// Builds plan files byte by byte at the offsets of each version and passes plans through memory
// streams in both directions. OldPlan lays the sections one after another in a TPlanImage, noting
// each optional section's address as it goes, and writes the headers last, when the addresses are
// known. Its bytes can be handed to ReadPlan, and PlanBytes gives what the loaded plan saves.
// Counts and lengths put in the headers must agree with the sections written, or the image no
// longer describes itself.
inline std::string PlanBytes(TGpDataObj& o) {
    TEMemoryStream m("", fmCreate);
    o.SaveToStream(m);
    return std::string(reinterpret_cast<const char*>(m.Memory()), size_t(m.Size()));
}

// Loads the plan from a copy of the bytes; own is passed on to LoadFromStream unchanged.
inline void ReadPlan(TGpDataObj& o, std::string_view b, TGDSource* own = nullptr) {
    TEMemoryStream m("", fmCreate);
    // An empty view may have a null pointer, so nothing is written and the plan is loaded from an
    // empty stream.
    if (!b.empty())
        m.WriteBuffer(b.data(), int32_t(b.size()));
    // Writing leaves the position at the end, where loading would find no bytes.
    m.SetPosition(0);
    o.LoadFromStream(m, own);
}

// A growing file image.
class TPlanImage {
public:
    size_t Size() const { return B.size(); }
    // Copies the value's raw bytes to any offset, aligned or not, so T must be trivially copyable.
    // At Size() it appends; at a smaller offset it overwrites, which is how reserved headers are
    // filled in later.
    template <class T> void Put(size_t ofs, const T& v) {
        Room(ofs + sizeof v);
        std::memcpy(B.data() + ofs, &v, sizeof v);
    }
    // A short string: one length byte, then at most cap bytes, longer text being cut. "12/2000"
    // with cap 31 takes 32 bytes, the first of them 7. Bytes after the text are left as they were.
    void Str(size_t ofs, uint8_t cap, std::string_view s) {
        Room(ofs + cap + 1);
        B[ofs] = char(std::min<size_t>(s.size(), cap));
        std::memcpy(B.data() + ofs + 1, s.data(), size_t(uint8_t(B[ofs])));
    }
    void Append(const std::string& s) { B += s; }
    void Zeros(size_t n) { B.append(n, '\0'); }
    // A record-table block of Count records of Len bytes, each filled by Fill.
    template <class F> void Block(uint16_t Len, int32_t Count, F Fill) {
        TMemRec t(Len, 0, 64);
        for (int32_t i = 0; i < Count; ++i) {
            std::string r(Len, '\0');
            TPlanImage rec;
            rec.B = r;
            Fill(rec, i);
            t.AppendRecord(rec.B.data());
        }
        t.Post();
        TEMemoryStream m("", fmCreate);
        t.SaveToStream(m);
        B.append(reinterpret_cast<const char*>(m.Memory()), size_t(m.Size()));
    }
    std::string B;

private:
    // Grows the image with zeros and never shrinks it, so gaps between fields read as zero.
    void Room(size_t n) {
        if (B.size() < n)
            B.resize(n);
    }
};

inline constexpr int32_t OldPlanKu = 693936;
inline const TCentrCisloX OldPlanNumber{0x10, 2, 0, 1444, 0}; // land parcel 1444 in the old 8-byte form

// The length follows from the last field: the point, area, kind and id after byte 50 make 74 for
// versions 2 to 8, and two 4-byte fields after 114 make 122 for 10 and 11. From 12 on it is the
// size of TGpPloMemRecN.
inline int32_t OldPlanAreaLen(uint16_t v) {
    return v == 1 ? 50 : v <= 8 ? 74 : v == 9 ? 114 : v <= 11 ? 122 : 139;
}

// A plan of version v with two old cadastral parcels, one new one, three statement rows, the survey
// record, the soil-quality block, one part, a regulation and a result point, as far as v has them.
inline std::string OldPlan(uint16_t v, int32_t mag) {
    TPlanImage f;
    // Room for the plan header, which is written at the very end.
    f.Zeros(64);
    TGplanHdr h;
    h.mag0 = mag;
    h.Verze = v;
    h.TypGP = 2;
    h.TestMDB = 1;
    // One text of each sort and, below, two old areas and one new one: the counts have to match
    // what follows.
    h.NadCount = h.PodCount = h.NabCount = 1;
    h.KnCount = 2;
    h.KnNCount = 1;
    // The description texts.
    const size_t gp = f.Size();
    // Up to version 3 the description is 456 bytes of strings at fixed places; later it is one
    // record.
    if (v <= 3) {
        f.Zeros(456);
        f.Str(gp, 31, "rozdělení");
        f.Str(gp + 64, 31, "Geodet s.r.o.");
        f.Str(gp + 128, 31, "12/2000");
        f.Str(gp + 224, 31, "Bílá");
        f.Str(gp + 352, 39, "kolíky");
        f.Str(gp + 392, 15, "1.2.2000");
        f.Str(gp + 440, 15, "CJ-9");
    } else {
        TGpPopiska4 g;
        g.pro.Pro1.Assign("rozdělení");
        g.Zhot[0].Assign("Geodet s.r.o.");
        g.Zhot[1].Assign("Druhý");
        g.cGP.Assign("12/2000");
        g.KU.Assign("Bílá");
        g.HrOzn.Assign("kolíky");
        g.DatOver.Assign("1.2.2000");
        g.CjPotvr.Assign("CJ-9");
        f.Put(gp, g);
    }
    // Two slots of 150 bytes, each a length byte and 149 characters. For version 4 the description
    // runs from 64 to 536, so the first text starts at 536 and the second at 686.
    f.Zeros(300);
    f.Str(gp + (v <= 3 ? 456 : 472), 149, "nad");
    f.Str(f.Size() - 150, 149, "pod");
    const size_t nab = f.Size();
    f.Zeros(v <= 3 ? 64 : 78);
    f.Str(nab, v <= 3 ? 63 : 77, "Novák");
    // Areas: 1234.5 and 1235.5 m², then the new parcel.
    const int32_t len = OldPlanAreaLen(v);
    const double areas[] = {1234.5, 1235.5, 800};
    for (double a : areas) {
        const size_t r = f.Size();
        f.Zeros(size_t(len));
        f.Put(r, int32_t(7));       // ind_
        f.Put(r + 4, int32_t(321)); // LvN
        f.Put(r + 8, uint8_t(2));   // kval
        // The current record is put whole; continue skips the old offsets, which would overwrite
        // it.
        if (v >= 12) {
            TGpPloMemRecN p;
            p.ind_ = 7;
            p.LvN = 321;
            p.kval = 2;
            p.ci2.ind = 5;
            p.ci2.ccN = MakeNParCis(0, OldPlanKu, 0, 0, 0, 0, 1444, 2);
            p.area = a;
            p.PloUz = 99;
            f.Put(r, p);
            continue;
        }
        // Number, area and land kind follow each other: 12 + 8 = 20, 20 + 8 = 28, and a 22-byte
        // string ends at 50, the whole record of version 1.
        f.Put(r + 12, OldPlanNumber);
        f.Put(r + 20, a);
        f.Str(r + 28, v <= 8 ? 21 : 29, "orná");
        if (v >= 2 && v <= 8) {
            f.Put(r + 50, TLPoint{10, 20});
            f.Put(r + 58, int32_t(1235));
            f.Put(r + 62, uint8_t(2)); // arable land, no use
            f.Put(r + 66, int64_t(3168983306));
        } else if (v >= 9) {
            // The land kind now takes 30 bytes, so the building text starts at 58 and the
            // remaining fields move behind it, to 88.
            f.Str(r + 58, 29, "budova");
            f.Put(r + 88, TLPoint{10, 20});
            f.Put(r + 96, int32_t(1235));
            f.Put(r + 100, uint8_t(2));
            f.Put(r + 102, uint8_t(6));
            f.Put(r + 106, int64_t(3168983306));
            if (v >= 10) {
                f.Put(r + 105, uint8_t(1));
                f.Put(r + 114, OldPlanKu);
                f.Put(r + 118, int32_t(0));
            }
        }
    }
    // The statement: a data row, a text row and a data row.
    const uint16_t rowLen = v <= 2 ? 144 : v <= 8 ? 156 : 238;
    f.Block(rowLen, 3, [&](TPlanImage& r, int32_t i) {
        r.Put(0, int16_t(i == 1 ? VykazTextRow : 0));
        // Version 3 adds six bytes after the row kind, which moves the cells from offset 4 to 8.
        if (v >= 3) {
            r.Put(2, uint16_t(500 + i));
            r.Put(4, int32_t(10 + i));
        }
        const size_t base = v <= 2 ? 4 : 8;
        // The text row lays a number and one long string over the place where data rows keep their
        // cells.
        if (i == 1) {
            r.Put(base, int32_t(4));
            r.Str(base + 4, 100, "text row");
        } else if (v <= 8) {
            r.Str(base, v <= 2 ? 9 : 11, "1444");
            r.Str(v <= 2 ? 26 : 32, 21, "orna");
            r.Str(v <= 2 ? 14 : 20, 5, "abc"); // column 1 among the 12 raw bytes
            r.Str(v <= 2 ? 138 : 150, 5, "x");
        } else {
            r.Str(8, 13, "1444");
            r.Str(34, 29, "orna");
            r.Str(22, 5, "abc");
            r.Str(198, 39, "x");
        }
    });
    if (v > 4) {
        // The address is taken before the append, while Size() is still the section's start.
        h.ZPMZAdr = int32_t(f.Size());
        h.ZPMZLen = 768;
        TGpZpmzPopis z;
        z.VerzeZ = 1;
        z.ZpmzN = 77;
        z.Zprac[2].Assign("třetí");
        f.Put(f.Size(), z);
        h.ObsahZpmzAdr = int32_t(f.Size());
        f.Append("Obsah");
        h.ObsahZpmzLen = 5;
    }
    if (v > 5) {
        h.BonityAdr = int32_t(f.Size());
        TGpBonityHdr b;
        b.GpSpecial = 1;
        b.BKnCount = 1;
        b.BKnNDCount = 1;
        // Room for the soil-quality header, filled once its own addresses are known. Version 6
        // ends after the parcel and part, 7 adds the block of divided areas, and 8 the regulation
        // and result points.
        f.Zeros(64);
        const size_t bp = f.Size();
        if (v <= 11) {
            // A 48-byte parcel and a 28-byte part, hence the offsets from bp + 48 for the second.
            f.Zeros(48 + 28);
            f.Put(bp, int32_t(11));
            f.Put(bp + 8, OldPlanNumber);
            f.Put(bp + 16, OldPlanKu);
            f.Put(bp + 24, int32_t(55));
            f.Put(bp + 32, int32_t(1545));
            f.Put(bp + 36, uint8_t(2));
            f.Put(bp + 40, int64_t(3168983306));
            f.Put(bp + 48 + 4, int32_t(12345));
            f.Put(bp + 48 + 12, OldPlanNumber);
            f.Put(bp + 48 + 20, OldPlanKu);
        } else {
            TGpBParRecN p;
            p.IdBon = 11;
            p.VYMERA = 1545;
            f.Put(bp, p);
            TGpBdpMemRecN d;
            d.Kod = 12345;
            // The part follows directly, so the parcel record must be 58 bytes long.
            f.Put(bp + 58, d);
        }
        if (v > 6) {
            b.DilPlochAdr = int32_t(f.Size());
            b.DilPlochCount = 1;
            if (v <= 11)
                f.Block(160, 1, [](TPlanImage& r, int32_t) {
                    r.Put(0, int32_t(3));
                    // Offsets are written as a nested record's start plus the place inside it; the
                    // last field, at 116 + 40, ends the record at 160.
                    r.Put(16 + 80, OldPlanNumber); // ciDil
                    r.Put(16 + 88, OldPlanKu);
                    r.Put(16 + 92, int32_t(4));
                    r.Put(16 + 96, int32_t(5));
                    r.Put(116 + 32, 12.5); // pDil
                    r.Put(116 + 40, int32_t(13));
                });
            else
                f.Block(260, 1, [](TPlanImage& r, int32_t) { r.Put(0, int32_t(3)); });
        }
        if (v > 7) {
            b.TxtVyhlaskyA = int32_t(f.Size());
            // The text is closed by two zero bytes; unlike the survey text, no length is stored
            // for it here.
            f.Append(std::string("Vyhláška\r\n") + std::string(2, '\0'));
            b.BodyResAdr = int32_t(f.Size());
            b.BodyResCount = 1;
            f.Block(v <= 11 ? 8 : 12, 1, [v](TPlanImage& r, int32_t) { r.Put(v <= 11 ? 0 : 4, uint16_t(1444)); });
        }
        f.Put(size_t(h.BonityAdr), b);
    }
    // Last, because the section addresses and lengths were gathered in h along the way.
    f.Put(0, h);
    return f.B;
}

} // namespace tarvo::test
