// The table of saved transformation keys and its block: for each key its header (type, time, owner file,
// serial number, comment) and its identical point pairs, from which the key is fitted again when it is made
// current. The key files of the drawing transformation consist of this block alone.
#pragma once

#include "foundation/DSysUtil_Types.h" // TShortString, TString15
#include "foundation/SIGLIB_Transf.h"  // T2DTransf
#include "transform/DatKlice.h"        // TKlicErr, TDPointArrayD

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace tarvo {

namespace platform {
class TStream;
}

#pragma pack(push, 1)
struct TTrKliceResHdr {
    int32_t ID = 1;
    int32_t KlcCount = 0;
    int32_t xx1 = 0;
    int32_t xx2 = 0;
};

struct TTransfHdr {
    uint8_t Tr3D = 0;
    uint8_t Typ = 0;    // TypTransf2D of the key: 0, 1 or 2
    uint16_t Count = 0; // point pairs
    uint8_t Pad[4] = {};
    double Dt = 0;      // when the key was made: days since 30 December 1899
    int32_t Offset = 0; // in the block: where the key's pairs begin, from the block's first byte
    uint16_t xw = 0;
    uint16_t PorCis = 0;      // the key's serial number among the keys of its Soubor, from 0
    TShortString<255> Soubor; // the file the key belongs to, ANSI (Utf8ToAnsi of the name)
    TShortString<39> Hint;    // the user's comment, 8-bit
};

struct TTransfBod {
    TString15 CbS;      // source point number
    double BoS[3] = {}; // source X, Y, Z
    TString15 CbN;      // target point number
    double BoN[3] = {};
};
#pragma pack(pop)
static_assert(sizeof(TTrKliceResHdr) == 16);
static_assert(sizeof(TTransfHdr) == 320 && offsetof(TTransfHdr, Typ) == 1 &&
              offsetof(TTransfHdr, Count) == 2 && offsetof(TTransfHdr, Dt) == 8 &&
              offsetof(TTransfHdr, Offset) == 16 && offsetof(TTransfHdr, PorCis) == 22 &&
              offsetof(TTransfHdr, Soubor) == 24 && offsetof(TTransfHdr, Hint) == 280);
static_assert(sizeof(TTransfBod) == 80 && offsetof(TTransfBod, BoS) == 16 &&
              offsetof(TTransfBod, CbN) == 40 && offsetof(TTransfBod, BoN) == 56);

class TTrKliceRes {
public:
    // Empty, unordered.
    void Clear();
    // The block at the stream's position (none leaves the table empty), ordered by Soubor (the user's text
    // order without regard to case) and then PorCis. A block whose counts or offsets reach past the stream
    // raises EReadError and leaves the table empty.
    void LoadFromStream(platform::TStream* St);
    // The header (1, the number of keys, 0, 0), the key headers with the running offsets, the pairs.
    void SaveToStream(platform::TStream& St);
    // A file that cannot be read whole (missing, locked, damaged) gives an empty table without a message;
    // such a file that is there is then not written over by SaveToFile.
    void LoadFromFile(const std::string& Jm);
    // Through the atomic writer; a failure passes on. A file that is there but is no key block (damaged,
    // locked, of another kind) is refused with EWriteError and left as it is.
    void SaveToFile(const std::string& Jm);
    // The file is a key block and nothing else (or is empty).
    static bool JeBlokKlicu(const std::string& Jm);
    // Key i made current: its header, its pairs' X and Y as Ra1 and Ra2, the key fitted again by its type
    // with the residuals in Odch (another type keeps Klc as it was). Nothing for an index outside.
    void LoadKey(int32_t i);
    // 0 when no key belongs to Jm (UTF-8; compared as the ANSI text Soubor holds), else their largest
    // PorCis + 1.
    uint16_t NewPorCis(const std::string& Jm) const;
    // A key appended with its pairs (Count and Offset are taken from them); in an ordered table it takes its
    // place, and a key of the same Soubor and PorCis is not added. The index of the key added or found.
    int32_t AddKey(const TTransfHdr& Hdr, const std::vector<TTransfBod>& Pairs);
    // Tells AddTrKlic.
    void AddKeyExt();

    int32_t Count() const { return static_cast<int32_t>(FKeys.size()); }
    const TTransfHdr& MHdr(int32_t i) const { return FKeys.at(static_cast<size_t>(i)).Hdr; }
    const std::vector<TTransfBod>& Pairs(int32_t i) const { return FKeys.at(static_cast<size_t>(i)).Pairs; }

    TTrKliceResHdr FHdr{0, 0, 0, 0}; // of the last load or save
    int64_t StOffset = 0;            // where the loaded block began
    std::function<void(TTrKliceRes&)> AddTrKlic;
    TTransfHdr KlHdr;
    T2DTransf Klc;
    TKlicErr KlErr;
    TDPointArrayD Ra1, Ra2, Odch;

private:
    struct TKey {
        TTransfHdr Hdr;
        std::vector<TTransfBod> Pairs;
    };
    // Negative, 0 or positive: Soubor, then PorCis.
    static int Order(const TTransfHdr& a, const TTransfHdr& b);

    std::vector<TKey> FKeys;
    std::string FNecteny; // the file the last load failed on while it was there
    bool FOrdered = false;
};

} // namespace tarvo
