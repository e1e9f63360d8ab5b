// The key file beside a raster: a 128-byte header with the raster's current georeference, read alone
// when the raster opens, followed by a zlib stream of the named transformation keys the user stored,
// each with the data it was computed from.
#pragma once

#include "foundation/SIGLIB_Transf.h"
#include "raster/RasHdrA.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tarvo {

class IRasterOwner;

constexpr uint32_t RasTransfIdent = 0xAC00BB00;
constexpr uint32_t RasTrDataMagic = 0xAC00BC01;

#pragma pack(push, 1)

struct TRasTransfHdr {
    uint32_t Ident;
    int32_t TrCount;
    int32_t TranspMode; // 0 to 2
    int32_t TranspColor;
    uint32_t MaxID; // the largest key ID given out
    T2DTransf TR0;  // the current raster-to-map transformation
    double DT0;     // days since 30 December 1899
    uint8_t RasTyp;
    uint8_t xxx1;
    TDscTransf2D DscTr0;
    int32_t TrIndex; // the key TR0 came from, -1 none
    uint8_t xxx[44];
};

// A key name or note: a length byte and the characters in the legacy code page.
using TShortName15 = std::array<char, 16>;

struct TRasTrDataHdr {
    uint32_t ID;
    T2DTransf TR;
    TDscTransf2D DstTr;
    double DT;
    TShortName15 Name;
    int32_t MsLen;
};

#pragma pack(pop)

static_assert(sizeof(TRasTransfHdr) == 128 && offsetof(TRasTransfHdr, TR0) == 20 &&
              offsetof(TRasTransfHdr, DT0) == 68 && offsetof(TRasTransfHdr, DscTr0) == 78 &&
              offsetof(TRasTransfHdr, TrIndex) == 80);
static_assert(sizeof(TRasTrDataHdr) == 82 && offsetof(TRasTrDataHdr, DstTr) == 52 &&
              offsetof(TRasTrDataHdr, DT) == 54 && offsetof(TRasTrDataHdr, Name) == 62 &&
              offsetof(TRasTrDataHdr, MsLen) == 78);

// The clock of the key dates; tests put a fixed one.
using TNowDT = std::function<double()>;
void SetKeyClock(TNowDT Clock); // none: the local time
double KeyClockNow();

// Text in and out of a length-byte field of Capacity characters (in the legacy code page), cut to fit.
std::string ShortStrToText(const char* Field, size_t Capacity);
void TextToShortStr(const std::string& Text, char* Field, size_t Capacity);

class TRasTransfObj {
public:
    TRasTransfObj();
    TRasTrDataHdr dh;
    std::vector<uint8_t> ms; // the key's data block

    std::string Name() const { return ShortStrToText(dh.Name.data(), 15); }
    void SetName(const std::string& Text) { TextToShortStr(Text, dh.Name.data(), 15); }
    // The magic, the header with MsLen the data's length, and the data.
    void SaveToStream(std::vector<uint8_t>& Out);
    // Reads one record from Data at Pos; false when the magic is not the record's (the record is read
    // all the same). Raises when the record does not lie in the data.
    bool LoadFromStream(const std::vector<uint8_t>& Data, size_t& Pos);
};

class TRasTransfList {
public:
    explicit TRasTransfList(IRasterOwner* AOwn);
    // Saves a changed list.
    ~TRasTransfList();
    TRasTransfList(const TRasTransfList&) = delete;
    TRasTransfList& operator=(const TRasTransfList&) = delete;

    void InitHdr();
    bool LoadHdrFromFile();
    bool LoadFromFile();
    void SaveToFile();
    void SetTr0(const T2DTransf& Tr, const TDscTransf2D& Dsc);
    void SaveStat3();
    // The new index, -1 when a key has the name already.
    int32_t AddFrom(const TRasTransfObj& TrItem);
    int32_t FindTr(uint32_t ID) const;
    int32_t FindTr(const std::string& Name) const;
    TRasTransfObj& GetTrI(int32_t Index) { return *FItems.at(static_cast<size_t>(Index)); }
    int32_t Count() const { return static_cast<int32_t>(FItems.size()); }
    int32_t ActTrInd() const { return Hdr.TrIndex; }
    void SetActTrInd(int32_t Index);
    // 0 not read (or a wrong identifier), 1 read, 2 changed, 3 missing or unreadable.
    int32_t StatF() const { return FStatF; }
    std::string FileName() const;

    TRasTransfHdr Hdr;

private:
    IRasterOwner* FOwn;
    int32_t FStatF = 0;
    std::vector<std::unique_ptr<TRasTransfObj>> FItems;
};

// The key file's name: empty without a source name; ".TMWX" for a tiled raster, else the world-file
// extension and "X".
std::string TrFileName(IRasterOwner* Own);
// The header's key index, its transformation and description; -1 (outputs unchanged) without one.
int32_t ReadStoredKey(IRasterOwner* Own, T2DTransf& Tr, TDscTransf2D& Dsc);
void StoreOpeningKey(IRasterOwner* Own, const T2DTransf& Tr, const TDscTransf2D& Dsc);
// Records the mode (above 2: 0) in an existing key file; nothing is created, failures are ignored.
void SetTrFileTranspMode(IRasterOwner* Own, int32_t Mode);
// The raster's own georeference becomes the current one in an existing key file: its header takes Tr
// and points at no stored key, so that the raster's file holds where it lies; the keys stay.
void SetTrFileOwnGeoref(IRasterOwner* Own, const T2DTransf& Tr);

} // namespace tarvo
