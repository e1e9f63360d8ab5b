/*
 * Reads a shapefile into memory, proves its record chain once in the constructor and decodes
 * single shapes later from the kept bytes. The walk stores the offset of each record whose header
 * and content fit the file, so ReadShape can rely on them and checks just the counts inside the
 * record. Headers and index entries are big-endian and count in 16-bit words, while shape contents
 * are little-endian; Be32 and Le keep the two apart. Neither helper checks bounds, so a size test
 * has to come before each use.
 */
#include "formats/shp/testsupport/ShpTestFile.h"

#include "platform/Dbf.h" // ReadFileBytes
#include "platform/Exception.h"
#include "platform/Files.h"
#include "platform/Path.h"

#include <cstring>

namespace tarvo::shptest {
namespace {

constexpr size_t HeaderSize = 100;
constexpr size_t RecordHeaderSize = 8;
constexpr uint32_t FileCode = 9994;
constexpr int32_t Version = 1000;

[[noreturn]] void Refuse(const std::string& Why) {
    throw platform::Exception(Why);
}

// The bytes go through uint8_t because a signed char of 0x80 or more would spread its sign into
// the higher bits. Example: 00 00 27 0A gives 39 * 256 + 10 = 9994.
uint32_t Be32(const std::string& d, size_t at) {
    return uint32_t(uint8_t(d[at])) << 24 | uint32_t(uint8_t(d[at + 1])) << 16 | uint32_t(uint8_t(d[at + 2])) << 8 |
           uint32_t(uint8_t(d[at + 3]));
}

// Copied with memcpy because the values need not be aligned: a point's X begins 4 bytes into the
// content. The bytes are taken in the machine's order, so the host must be little-endian.
template <class T> T Le(const std::string& d, size_t at) {
    T v;
    std::memcpy(&v, d.data() + at, sizeof v);
    return v;
}

bool IsZType(int32_t t) {
    return t == 11 || t == 13 || t == 15 || t == 18;
}

// The length in bytes the header of a main or index file gives, checked against the file.
uint64_t CheckedLength(const std::string& d, const char* What) {
    if (d.size() < HeaderSize || Be32(d, 0) != FileCode || Le<int32_t>(d, 28) != Version)
        Refuse(std::string("chybná hlavička ") + What);
    // Widened before doubling, so a large count cannot wrap. A stored 50 means 100 bytes, which is
    // a header without records.
    const uint64_t length = uint64_t(Be32(d, 24)) * 2;
    if (length < HeaderSize || length > d.size())
        Refuse(std::string("chybná délka ") + What);
    return length;
}

} // namespace

TShpTestFile::TShpTestFile(const std::string& Shp, const TShpRules& Rules) : FFileName(Shp) {
    try {
        FData = platform::ReadFileBytes(Shp);
    } catch (const std::exception&) {
        Refuse("soubor nelze otevřít");
    }
    const uint64_t length = CheckedLength(FData, "souboru");
    FType = Le<int32_t>(FData, 32);
    FBox = {Le<double>(FData, 36), Le<double>(FData, 44), Le<double>(FData, 52), Le<double>(FData, 60)};
    // The records follow one another up to the length the header gives.
    std::vector<uint32_t> lengths; // of each record's content, bytes
    for (uint64_t at = HeaderSize; at < length;) {
        if (length - at < RecordHeaderSize) {
            // This forgives a rest of 1 to 7 bytes. A full record header with its content cut
            // short is refused below even under this rule.
            if (Rules.IgnoreCutTail)
                break;
            Refuse("useknutá hlavička záznamu " + std::to_string(FOffsets.size() + 1));
        }
        const uint64_t content = uint64_t(Be32(FData, size_t(at) + 4)) * 2;
        // At least 4 bytes are needed for the shape type that ReadShape reads unasked. The
        // subtraction cannot wrap, because the test above left room for the record header.
        if (content < 4 || content > length - at - RecordHeaderSize)
            Refuse("chybný záznam " + std::to_string(FOffsets.size() + 1));
        FOffsets.push_back(uint32_t(at));
        lengths.push_back(uint32_t(content));
        at += RecordHeaderSize + content;
    }
    const std::string shx = platform::FindFileNoCase(platform::ChangeFileExt(Shp, ".shx"));
    if (shx.empty()) {
        if (Rules.NeedIndex)
            Refuse("chybí index");
        return;
    }
    std::string x;
    try {
        x = platform::ReadFileBytes(shx);
    } catch (const std::exception&) {
        Refuse("index nelze otevřít");
    }
    const uint64_t xLength = CheckedLength(x, "indexu");
    // Each record has 8 bytes in the index, so three records need exactly 100 + 24 = 124. Unlike
    // the main file, the index may have no bytes behind its stated length.
    if ((xLength - HeaderSize) % 8 != 0 || xLength != x.size() || (xLength - HeaderSize) / 8 != FOffsets.size())
        Refuse("index neodpovídá počtu záznamů");
    for (size_t i = 0; i < FOffsets.size(); ++i)
        if (uint64_t(Be32(x, HeaderSize + 8 * i)) * 2 != FOffsets[i] || uint64_t(Be32(x, HeaderSize + 8 * i + 4)) * 2 != lengths[i])
            Refuse("index neodpovídá záznamu " + std::to_string(i + 1));
}

TShpData TShpTestFile::ReadShape(size_t i) const {
    // at() throws std::out_of_range for a bad i, which covers the unchecked FOffsets[i] in the
    // next line.
    const size_t rec = FOffsets.at(i) + RecordHeaderSize;
    const uint64_t len = uint64_t(Be32(FData, FOffsets[i] + 4)) * 2;
    const std::string bad = "chybný tvar " + std::to_string(i + 1);
    // Counts from the start of the content, the 4 bytes of the type included.
    auto need = [&](uint64_t bytes) {
        if (bytes > len)
            Refuse(bad);
    };
    auto point = [&](uint64_t at) { return TDPoint{Le<double>(FData, rec + at), Le<double>(FData, rec + at + 8)}; };
    TShpData s;
    s.Type = Le<int32_t>(FData, rec);
    const int32_t t = s.Type;
    if (t == 1 || t == 11 || t == 21) {
        need(t == 11 ? 28 : 20);
        s.Parts.push_back(0);
        s.Points.push_back(point(4));
        if (t == 11)
            s.Z.push_back(Le<double>(FData, rec + 20));
        return s;
    }
    const bool poly = t % 10 == 3 || t % 10 == 5;
    if (t <= 0 || t > 28 || (!poly && t % 10 != 8))
        return s; // the null shape, or a type that is not read
    need(poly ? 44 : 40);
    // Multipoints store no parts and are given one that begins at point 0.
    const int64_t parts = poly ? Le<int32_t>(FData, rec + 36) : 1;
    const int64_t points = Le<int32_t>(FData, rec + (poly ? 40 : 36));
    if (parts < 0 || points < 0 || (poly && parts == 0 && points > 0))
        Refuse(bad + " (záporný počet)");
    const uint64_t at = poly ? 44 + uint64_t(parts) * 4 : 40;
    // Checked before anything is reserved, so a false count cannot ask for huge memory. Example: a
    // Z polyline with 2 parts and 10 points has its points at 52 and needs 52 + 160 + 16 + 80 =
    // 308 bytes.
    need(at + uint64_t(points) * 16 + (IsZType(t) ? 16 + uint64_t(points) * 8 : 0));
    for (int64_t p = 0; p < parts; ++p) {
        const int32_t first = poly ? Le<int32_t>(FData, rec + 44 + 4 * size_t(p)) : 0;
        // Starts may repeat or equal the point count, which gives an empty part, but they may not
        // go backwards.
        if (first < 0 || first > points || (p > 0 && first < s.Parts.back()))
            Refuse(bad + " (části mimo body)");
        s.Parts.push_back(first);
    }
    s.Points.reserve(size_t(points));
    for (int64_t k = 0; k < points; ++k)
        s.Points.push_back(point(at + 16 * uint64_t(k)));
    // The 16 bytes skipped behind the points are the lowest and highest height.
    if (IsZType(t))
        for (int64_t k = 0; k < points; ++k)
            s.Z.push_back(Le<double>(FData, rec + size_t(at) + 16 * size_t(points) + 16 + 8 * size_t(k)));
    return s;
}

std::string TShpTestFile::DbfName() const {
    return platform::FindFileNoCase(platform::ChangeFileExt(FFileName, ".dbf"));
}

} // namespace tarvo::shptest
