// Reading the plan's tables file: a reader that checks every count and length against the rest of the
// file before anything is allocated, and the conversions of the older versions' records.
#pragma once

#include "foundation/DSysUtil_Text.h" // TextLines
#include "geomplan/DBgrType.h"

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tarvo {

struct TCisloBoduK;

extern const char* const GpChybnaData;  // "Chybná data GP"
extern const char* const GpVyssiVerze; // "Data GP vznikla ve vyšší verzi programu"

class TGpReader {
public:
    explicit TGpReader(platform::TStream& s);
    platform::TStream& S;
    // Up to n bytes into p; a file that ends early leaves the rest as it was.
    void Direct(void* p, size_t n);
    template <class T> void Direct(T& v) { Direct(&v, sizeof v); }
    // Count records of Size bytes that the rest of the file must hold (else "Chybná data GP"), read
    // directly.
    std::vector<uint8_t> Records(int32_t Count, size_t Size);
    template <class T> void Array(std::vector<T>& v, int32_t Count) {
        const std::vector<uint8_t> b = Records(Count, sizeof(T));
        v.assign(size_t(Count), T{});
        if (!b.empty())
            std::memcpy(v.data(), b.data(), b.size());
    }
    // To Adr from the start of the plan; a negative address is damaged data.
    void Seek(int32_t Adr);
    // A record-table block; one that is not there or ends early raises the stream's read error.
    void Block(TMemRec& t);
    // Len bytes at Adr, which the file must hold.
    std::string Bytes(int32_t Adr, int32_t Len);
    // From Adr up to the first zero byte or the end of the file.
    std::string Text(int32_t Adr);

private:
    int64_t Left();
    int64_t FBase, FSize;
};


// The cadastral-area codes of a version-9 parcel by its identifier; false when unknown.
using TGpKatuzeLookup = std::function<bool(int64_t idPar, int32_t& ku, int32_t& kuPuv)>;

// Older records into the current ones.
void OldGpToNew(const uint8_t* b456, TGpPopiska4& gp);
// An area record of the version's size (50, 74, 114 or 122 bytes).
TGpPloMemRecN OldAreaToNew(const uint8_t* rec, uint16_t verze, const TGpKatuzeLookup& lookup);
int32_t OldAreaSize(uint16_t verze);
// A statement row of 144 (versions 1-2) or 156 bytes at position pos into a 238-byte row.
void OldRowToNew(const uint8_t* old, int32_t oldLen, int32_t pos, uint8_t* row);
TGpBParRecN OldBParToNew(const uint8_t* b48);
TGpBdpMemRecN OldBdpToNew(const uint8_t* b28);
TDilPlochGPN OldDilToNew(const uint8_t* b160);
TCisloBoduK OldBodToNew(const uint8_t* b8);

} // namespace tarvo
