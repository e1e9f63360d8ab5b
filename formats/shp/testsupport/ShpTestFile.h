// The read-only shapefile core of the tests' readers behind the project layer's and the import's ports:
// the main file walked by its record headers and checked against the index file, each record's shape
// read with its counts checked against the record's length, and the attribute table found beside it.
// Damage raises a platform::Exception with the reason; each port's reader words the refusal as its
// callers expect. It is bound to nothing in the program.
#pragma once

#include "foundation/SIGLIB.h" // TDPoint, TDRect

#include <cstdint>
#include <string>
#include <vector>

namespace tarvo::shptest {

// One record's shape in the layer's coordinates; the heights only for the Z types.
struct TShpData {
    int32_t Type = 0;
    std::vector<int32_t> Parts; // first point of each part
    std::vector<TDPoint> Points;
    std::vector<double> Z;
};

// What a reader asks beyond the checks every file passes.
struct TShpRules {
    bool NeedIndex = false;    // the index file must be there (else it is checked when there is one)
    bool IgnoreCutTail = false; // fewer bytes than a record header behind the last record are ignored
};

class TShpTestFile {
public:
    // Reads Shp whole and walks its records up to the length the header gives; bytes behind it are
    // ignored.
    TShpTestFile(const std::string& Shp, const TShpRules& Rules);

    const std::string& FileName() const { return FFileName; }
    int32_t Type() const { return FType; }
    const TDRect& Box() const { return FBox; } // of the header
    size_t RecordCount() const { return FOffsets.size(); }
    // The records' offsets in the main file, as the index file gives them.
    const std::vector<uint32_t>& Offsets() const { return FOffsets; }
    // Record i (from 0); a type that is not read gives its type only.
    TShpData ReadShape(size_t i) const;
    // The attribute table beside the main file, its extension in any case; "" when there is none.
    std::string DbfName() const;

private:
    std::string FFileName;
    std::string FData;
    int32_t FType = 0;
    TDRect FBox{};
    std::vector<uint32_t> FOffsets;
};

} // namespace tarvo::shptest
