// The drawing container of the own family (".QYD", ".QYD2", ".QY15", ".POG"): the 2048-byte header
// record and its conversions to and from the header held in memory, the version rules, and the
// framing of the records that follow it. The codecs work on bytes; the file store reads and writes.
#pragma once

#include "store/DWorkObj_Records.h"
#include "store/QydHesla.h" // THesloVyk

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <vector>

namespace tarvo {

#pragma pack(push, 1)

// Point number of layout X: TCisloBoduK without its territory.
struct TCisloBodu0 {
    GseTklc c3;
    uint16_t ver = 0;
};

// Defaults for new elements in generation-1 and generation-2 files.
struct TDefLyxParamX {
    uint8_t Head[62] = {}; // Stat .. CisKuX, as in layout N
    TCisloBodu0 IntCb;
    TCisloBodu0 NahCb;
    uint8_t aSymPar[32] = {};
    int32_t DrawScale = 0;
    uint8_t LomBod_Kriz = 0;
    uint8_t LomBod_Ochr = 0;
    uint16_t Lin_IDF = 0;
    uint16_t Txt_IDF = 0;
    uint16_t Znb_IDF = 0;
    uint8_t rezerva[142] = {};
};

// Database alias and its password, stored scrambled with the key area first.
struct TDbAlias0 {
    uint8_t XorKod[16] = {};
    TShortString<15> Heslo;
    TShortString<31> Alias;
};

struct TReposHdrD {
    TElemHdr eh;
    TAutoIncRec dh; // where other records have their display header
    TReposHdrM_ hdrM;
    char Hint[80] = {}; // zero-terminated, ANSI
    uint8_t DefParM[264] = {};
    TShortString<255> DbDir; // ANSI
    TDbAlias0 DbAlias0;
    THesloVyk HesloOpen;
    THesloVyk HesloEdit;
    int32_t KATUZE_KOD = 0;
    uint8_t JeToVFK = 0;
    uint8_t JePOZEM_2_13 = 0;
    uint8_t TypRepository = 0;
    uint8_t TypOchylek = 0;
    uint8_t TypCentr = 0;
    uint32_t MaxAsoc_ID = 0;
    TSkcMem SkcM;
    uint8_t GpVzhled2014 = 0;
    uint8_t xxx[1162] = {}; // reserved, kept as read
};

#pragma pack(pop)

static_assert(sizeof(TCisloBodu0) == 8);
static_assert(sizeof(TDefLyxParamX) == 264 && offsetof(TDefLyxParamX, IntCb) == 62 &&
              offsetof(TDefLyxParamX, NahCb) == 70 && offsetof(TDefLyxParamX, aSymPar) == 78 &&
              offsetof(TDefLyxParamX, DrawScale) == 110 && offsetof(TDefLyxParamX, Lin_IDF) == 116 &&
              offsetof(TDefLyxParamX, rezerva) == 122);
static_assert(sizeof(TDbAlias0) == 64 && offsetof(TDbAlias0, Alias) == 32);
static_assert(sizeof(TReposHdrD) == 2048 && offsetof(TReposHdrD, dh) == 32 &&
              offsetof(TReposHdrD, hdrM) == 40 && offsetof(TReposHdrD, Hint) == 120 &&
              offsetof(TReposHdrD, DefParM) == 200 && offsetof(TReposHdrD, DbDir) == 464 &&
              offsetof(TReposHdrD, DbAlias0) == 720 && offsetof(TReposHdrD, HesloOpen) == 784 &&
              offsetof(TReposHdrD, HesloEdit) == 824 && offsetof(TReposHdrD, KATUZE_KOD) == 864 &&
              offsetof(TReposHdrD, TypRepository) == 870 && offsetof(TReposHdrD, MaxAsoc_ID) == 873 &&
              offsetof(TReposHdrD, SkcM) == 877 && offsetof(TReposHdrD, GpVzhled2014) == 885 &&
              offsetof(TReposHdrD, xxx) == 886);

constexpr int32_t ReposHdrDLen = sizeof(TReposHdrD);

// The header as the store keeps it. Texts are UTF-8.
struct TReposHdrMem {
    TReposHdrM1 Hdr0;
    TAutoIncRec AutoInc;
    std::string Hint;
    std::string DbDir;
    TDefLyxParamN DefLyxParMX;
    TSezTyp RepXY_2 = ss_qyd;
    int64_t PredcisliHdr = 0;
};

// tre_QYD for every value but 2 and 3.
TTypRepository ReposGeneration(uint8_t typRepository);
// ss_qyd, ss_qyd2 or ss_qy15 by generation.
TSezTyp ReposSezTyp(TTypRepository generation);
// The whole catalogue record (type 126, level 1, a system record without limits) of a stored catalogue.
std::vector<uint8_t> CatalogueRecordPel(std::span<const uint8_t> stored);

// Point-number prefix: generations 1 and 2 ku * 10000 + nac of ZpmzD; generation 3 Kat * 100000 +
// Zpmz of SkcM, where a Kat below 600000 is first replaced by KATUZE_KOD and Zpmz by nac.
int64_t PredcisliHdr(TReposHdrM1& h);
// The survey record (ZPMZ) of the drawing's new points: of the 15-digit prefix in a generation-3 store with
// a territory, else of the header's sketch number.
int32_t CisloZpmzHdr(const TReposHdrM1& h);
// The first point number that a drawing of the header proposes: point 1 of its sketch under its prefix
// (generation 3: SkcM's sketch, else ZpmzD's).
TCisloBoduK NahCbHdr(const TReposHdrM1& hdr);

// Layout X read into layout N: territory -1 and the territory part modulo 10000 in both point
// numbers.
TDefLyxParamN DefParXToN(const TDefLyxParamX& x);
// Layout N written over layout X: the territories are dropped, the reserved bytes of x stay.
void DefParNToX(const TDefLyxParamN& n, TDefLyxParamX& x);

// The 12-character Radix-50 locality, read with blanks trimmed; written trimmed, upper case,
// blank-padded (from UTF-8 text).
std::string LokIDToStr(const uint16_t (&lokID)[4]);
void StrToLokID(std::string_view text, uint16_t (&lokID)[4]);

// The description text: at most 79 ANSI characters, zero-terminated.
std::string HintFromHdrD(const char (&hint)[80]);
void HintToHdrD(std::string_view text, char (&hint)[80]);

enum class TVerzeVyk : uint8_t { Ok, StaraVerze, Qyd2Nepodporovana };

struct TVerzeInfo {
    TVerzeVyk Stav = TVerzeVyk::Ok;
    int32_t PlHdrLen = 6; // length of the line-body header
};

// The version rules of an opened header.
TVerzeInfo TestVerzeVyk(const TReposHdrM_& m, uint8_t typRepository);
// Raises "Stará verze výkresu" or "QYD2 - jiz nepodporovana pracovni verze" for a refused header;
// returns the line-body header length otherwise.
int32_t CheckVerzeVyk(const TReposHdrM_& m, uint8_t typRepository);
// Vertex size of 12-digit lines and areals: 28 above version 3, else 26.
int32_t VertSize12(uint8_t vykVer1);

// The header record read into memory. Hint and DbDir are recoded from the ANSI code page.
void HdrDToHdr(const TReposHdrD& d, TReposHdrMem& h);
// The header written over the 2048 bytes read back from the file: description, counters, hint,
// defaults and DbDir are put in; the password records only when given; eh, DbAlias0 and the
// reserved bytes stay.
void HdrToHdrD(const TReposHdrMem& h, TReposHdrD& d, const THesloVyk* heslaOpen = nullptr,
               const THesloVyk* heslaEdit = nullptr);

// The head of the header record: type 127, level 127, empty limits, DLen 2008, EFlag 0x8000.
TElemHdr ReposHdrHead();
// A header record for a new file: head, counters 0, the description with the new-file rules
// (VykTy_ 0, VykVer0 0, VykVer1 5 or 4 for generation 1, MerVyk 1000, VykPres 3, TypParCis 1 where
// 0), no passwords, a freshly scrambled empty DbAlias0, and the rest of h.
TReposHdrD NewReposHdrD(TReposHdrMem& h);

// DbAlias0: a new record scrambled with a random key, and reading and replacing alias and password.
TDbAlias0 NewDbAlias0();
void GetDbAlias0(const TDbAlias0& rec, std::string& alias, std::string& heslo);
void SetDbAlias0(TDbAlias0& rec, std::string_view alias, std::string_view heslo);
// The alias with random fill where the password stood (the password is kept elsewhere).
void FillDbAlias0(TDbAlias0& rec, std::string_view alias);

// Reads fixed-size values from a byte span with every access checked against its end.
class TByteReader {
public:
    explicit TByteReader(std::span<const uint8_t> data, size_t pos = 0) : FData(data), FPos(pos) {}

    size_t Pos() const { return FPos; }
    size_t Size() const { return FData.size(); }
    size_t Remaining() const { return FPos < FData.size() ? FData.size() - FPos : 0; }
    void SetPos(size_t pos) { FPos = pos; }
    // A copy of the next sizeof(T) bytes without moving; false when they are not all there.
    template <class T> bool Peek(T& v) const {
        if (Remaining() < sizeof(T))
            return false;
        std::memcpy(&v, FData.data() + FPos, sizeof(T));
        return true;
    }
    // The next n bytes as a span, moving past them; false (not moving) when they are not all there.
    bool Take(size_t n, std::span<const uint8_t>& out) {
        if (Remaining() < n)
            return false;
        out = FData.subspan(FPos, n);
        FPos += n;
        return true;
    }

private:
    std::span<const uint8_t> FData;
    size_t FPos;
};

// Why reading records stopped.
enum class TRecStop : uint8_t {
    None,      // a record was read
    EndMark,   // the head's first 4 bytes are -1
    ShortHead, // fewer than 40 bytes left
    BadLength, // a negative DLen
    TooLong,   // 131110 bytes or more and not a line
    PastEnd    // the record would end past the end of the data
};

// One record in place: its head, and its body and attribute block inside the data.
struct TRecFrame {
    size_t Offset = 0;
    TElemRecHdr Head;
    std::span<const uint8_t> Pel; // head and body, 40 + DLen bytes
    std::span<const uint8_t> Atr; // ALen_ bytes
    int64_t Length() const { return int64_t(Pel.size()) + int64_t(Atr.size()); }
};

// Reads the record at the reader's position; moves past it only when one was read.
TRecStop ReadRecFrame(TByteReader& r, TRecFrame& f);

} // namespace tarvo
