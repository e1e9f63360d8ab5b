// Shapefiles built in code for the tests: records of one type written with their index file and, with
// fields, their attribute table.
#pragma once

#include "foundation/SIGLIB.h" // TDPoint
#include "platform/Dbf.h"
#include "platform/Files.h" // WriteFileAtomic

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace tarvo::test {

// Collects records as finished byte strings and lays them out as files on request. Each Add call
// encodes one shape for the type given at construction and widens the box shared by the whole
// file; Save then puts the file header and the record headers around those strings. Save is const
// and works from what has been added so far, so every Add has to come before it.
class TShpTestWriter {
public:
    explicit TShpTestWriter(int32_t shapeType) : FType(shapeType) {}
    // A record of parts (each a run of points) with the heights of the Z types.
    void Add(const std::vector<std::vector<TDPoint>>& parts, const std::vector<double>& z = {});
    // Writes base.shp, base.shx and, with fields, base.dbf (rows of strings, one per record); the ".shp"'s
    // path.
    std::string Save(const std::string& base, const std::vector<platform::TDbfField>& fields = {},
                     const std::vector<std::vector<std::string>>& rows = {}) const;

private:
    int32_t FType;
    std::vector<std::string> FRecords; // contents without their headers
    // Min X, min Y, max X, max Y, in the order the header stores them. The inverted start values
    // let the first point replace all four.
    double FBox[4] = {1e300, 1e300, -1e300, -1e300};
};

// The files' byte layout.
namespace shpwriter {

// Overwrites four bytes already in s, highest byte first, so the string must reach at + 4: 9994
// (0x270A) becomes 00 00 27 0A.
inline void PutBe(std::string& s, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        s[at + size_t(i)] = char(v >> (24 - 8 * i));
}
inline bool IsZType(int32_t t) {
    return t == 11 || t == 13 || t == 15 || t == 18;
}
// The argument's type sets how many bytes go out, which is why counts are cast to int32_t: a plain
// size() would usually add eight bytes instead of four.
template <class T> inline void Append(std::string& s, T v) {
    s.append(reinterpret_cast<const char*>(&v), sizeof v);
}

} // namespace shpwriter

inline void TShpTestWriter::Add(const std::vector<std::vector<TDPoint>>& parts, const std::vector<double>& z) {
    std::vector<TDPoint> pts;
    std::vector<int32_t> firsts;
    for (const auto& part : parts) {
        // Index of the part's first point in the joined list: parts of 4 and 3 points give 0 and
        // 4.
        firsts.push_back(int32_t(pts.size()));
        pts.insert(pts.end(), part.begin(), part.end());
    }
    double box[4] = {1e300, 1e300, -1e300, -1e300};
    for (const TDPoint& p : pts) {
        box[0] = std::min(box[0], p.X);
        box[1] = std::min(box[1], p.Y);
        box[2] = std::max(box[2], p.X);
        box[3] = std::max(box[3], p.Y);
    }
    for (int i = 0; i < 2; ++i) {
        FBox[i] = std::min(FBox[i], box[i]);
        FBox[i + 2] = std::max(FBox[i + 2], box[i + 2]);
    }
    std::string c;
    shpwriter::Append(c, FType);
    // Types ending in 1 are single points, with no box or counts. The first point is the one
    // written, and at() throws if there is none.
    if (FType % 10 == 1) {
        shpwriter::Append(c, pts.at(0).X);
        shpwriter::Append(c, pts.at(0).Y);
        if (FType == 11) {
            shpwriter::Append(c, z.at(0));
            shpwriter::Append(c, 0.0);
        }
    } else {
        for (const double b : box)
            shpwriter::Append(c, b);
        // Types ending in 8 are multipoints, which have neither a part count nor the table of
        // first indices.
        if (FType % 10 != 8)
            shpwriter::Append(c, int32_t(firsts.size()));
        shpwriter::Append(c, int32_t(pts.size()));
        if (FType % 10 != 8)
            for (const int32_t f : firsts)
                shpwriter::Append(c, f);
        for (const TDPoint& p : pts) {
            shpwriter::Append(c, p.X);
            shpwriter::Append(c, p.Y);
        }
        // The height range and the heights follow all the X, Y pairs. z must hold one height per
        // point, in the order the parts were joined.
        if (shpwriter::IsZType(FType)) {
            shpwriter::Append(c, *std::min_element(z.begin(), z.end()));
            shpwriter::Append(c, *std::max_element(z.begin(), z.end()));
            for (const double h : z)
                shpwriter::Append(c, h);
        }
    }
    FRecords.push_back(c);
}

inline std::string TShpTestWriter::Save(const std::string& base, const std::vector<platform::TDbfField>& fields,
                          const std::vector<std::vector<std::string>>& rows) const {
    std::string head(100, '\0');
    shpwriter::PutBe(head, 0, 9994);
    std::memcpy(head.data() + 28, "\xE8\x03\0\0", 4);
    std::memcpy(head.data() + 32, &FType, 4);
    std::memcpy(head.data() + 36, FBox, sizeof FBox);
    std::string shp = head, shx = head;
    for (size_t i = 0; i < FRecords.size(); ++i) {
        std::string rh(8, '\0');
        shpwriter::PutBe(rh, 0, uint32_t(i + 1));
        shpwriter::PutBe(rh, 4, uint32_t(FRecords[i].size() / 2));
        std::string ix(8, '\0');
        // Offsets count 16-bit words and are taken before the record is appended. The first is 100
        // / 2 = 50; after a type 1 record of 8 + 20 bytes the next is 128 / 2 = 64.
        shpwriter::PutBe(ix, 0, uint32_t(shp.size() / 2));
        shpwriter::PutBe(ix, 4, uint32_t(FRecords[i].size() / 2));
        shx += ix;
        shp += rh + FRecords[i];
    }
    // The total lengths, also in words, are known once all records are in, so they are patched
    // into both headers here.
    shpwriter::PutBe(shp, 24, uint32_t(shp.size() / 2));
    shpwriter::PutBe(shx, 24, uint32_t(shx.size() / 2));
    platform::WriteFileAtomic(base + ".shp", shp);
    platform::WriteFileAtomic(base + ".shx", shx);
    if (fields.empty())
        return base + ".shp";
    platform::TDbfWriter w(fields, 0xC8);
    // Rows pair with shapes by position, so they must come in the order of the Add calls.
    for (const auto& row : rows) {
        w.Append();
        for (size_t f = 0; f < row.size(); ++f)
            w.SetString(int32_t(f), row[f]);
    }
    w.SaveToFile(base + ".dbf");
    return base + ".shp";
}

} // namespace tarvo::test
