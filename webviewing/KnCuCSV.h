// The parcel list of the web viewing ("Nahlížení do KN") without its window: the text pool and the
// sorted rows of the parcels read, their state files (.KNI), the parcel list as text and the lines of the
// table exports. Texts are kept in the pool in the program's 8-bit code page; what goes in and out here
// is UTF-8.
#pragma once

#include "foundation/DMemRec.h"
#include "foundation/DMemRec_Strings.h"
#include "foundation/DSysUtil_Types.h" // TVarArray

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace tarvo {

struct TCentrIndex2;
struct TNahlizeniDoKnCuzk;

// A row: a parcel with its attributes; texts are pool indexes, -1 for none. The layout is that of the
// state files.
#pragma pack(push, 1)
struct TFKnCuCSVRec {
    int32_t KU = 0; // 0: an unusable row
    int32_t ParCis = 0;
    uint16_t ParSku = 0, ParPod = 0;
    int32_t LV = 0, Vymera = 0;
    int32_t iBud = -1, iDruh = -1, iOchr = -1, iTypParc = -1, iUrcVym = -1, iMapList = -1, iVyuzParc = -1;
    uint16_t nVlast = 0, nSprav = 0; // nVlast 65535: iVlast holds an error message
    int32_t iVlast = -1, iAdres = -1, iPodil = -1, iSprav = -1, iSAdres = -1, iSPodil = -1;
    int32_t iBpjK = -1, iBpjP = -1;
    int32_t PorVyberu = 0, KU_P = 0;
    uint16_t ZDP = 0, SK12 = 0, ParDil = 0, nBPJ = 0, nOchr = 0, nOmez = 0, nJine = 0;
    int32_t iOmez = -1, iJine = -1;
    uint16_t nInfoRizeni = 0, nRezerva = 0;
    int32_t iInfoRizeni = -1, iRezerva = -1;
    int64_t ParId = -1;
};
#pragma pack(pop)
static_assert(sizeof(TFKnCuCSVRec) == 134);
static_assert(offsetof(TFKnCuCSVRec, PorVyberu) == 84 && offsetof(TFKnCuCSVRec, iJine) == 110 &&
              offsetof(TFKnCuCSVRec, ParId) == 126);

constexpr uint16_t NVlastChyba = 65535;
// The state file's header words and its size.
constexpr uint16_t KniZnacka1 = 6849, KniVerze = 4, KniZnacka2 = 10945;
constexpr int32_t KniHlavicka = 128;

// The table exports of the list: "Export Excel" and "Export do CSV", "Export Excel2", "Export Excel3".
enum class TKnExport : uint8_t { Excel, Excel2, Excel3 };

class TKnCuCSVData {
public:
    TKnCuCSVData();

    int32_t Count() { return Mwr.Count(); }
    // Row i (0-based) inside the table, nullptr outside it.
    TFKnCuCSVRec* Row(int32_t i) { return static_cast<TFKnCuCSVRec*>(Mwr.GetRecPtr(i)); }
    std::string Text(int32_t index);

    // Adds the parcel the viewing read, with its official ID (-1 unknown), or replaces the row of the
    // same parcel keeping its order number. Nothing for a record without result and error (false, Index
    // -1). True when the row is new; Index is the row's place.
    bool AddRec(const TNahlizeniDoKnCuzk& n, int64_t ParId, int32_t& Index);
    // "Smazat vše": no rows, the pool back to its blank.
    void Clear();
    void Delete(int32_t i);
    // "Smazat Neznámý obsah...": the rows whose owner text is the unknown page's; none while the pool
    // lacks that text. Returns the number removed.
    int32_t DeleteUnknown();

    // The state file, written whole or not at all.
    void SaveState(const std::string& FileName);
    // Loads a state file of any version; Append adds its rows that are not in the list yet, their texts
    // taken into this pool, else the list is replaced. False, the list unchanged, for a file of another
    // header; a damaged file raises EReadError and leaves the list as it was.
    bool LoadState(const std::string& FileName, bool Append);
    // The same from the file's bytes.
    bool LoadStateBytes(const std::string& Bytes, bool Append);

    // "Ulož seznam parcel": a line per usable row, no header.
    std::string ParcelListText();
    // The header line and a row's lines of a table export (texts in double quotes).
    static TVarArray ExportHeader(TKnExport Kind);
    TVarArray ExportLines(TKnExport Kind, const TFKnCuCSVRec& r);

    // "Export Nyspa+": a dBASE table of the usable rows with the standard parcel fields and the owners in the
    // memo "Vlastnici"; the codes of the land kinds and uses by their texts (0 for none). Its texts are in
    // the code page of the program's own tables, which holds the owners' names.
    void ExportNyspa(const std::string& FileName, const std::function<int32_t(const std::string&)>& DruhKod,
                     const std::function<int32_t(const std::string&)>& VyuzKod);

    // The centroid identification of row Index: false outside the list, for a row without area or one
    // holding an error. DruhKod gives the code of a land kind's text.
    bool GetCentrIdent(int32_t Index, const std::function<int32_t(const std::string&)>& DruhKod,
                       TCentrIndex2& pp);

    TMemPAnsiCharArray Txt;
    TMemRec Mwr;

private:
    int32_t Add(const std::string& s) { return Txt.AddStringW(s); }
    std::string Vlastnici(const TFKnCuCSVRec& r);
    CompareType Porovnej(const void* a, const void* b) const;
};

// The items of a "|"-separated list of owners, addresses or shares (one empty item for an empty text).
std::vector<std::string> KnPolozky(const std::string& s);
// The code of how a parcel's area was determined: 0 for none or a graphic one ("Graf…"), 2 from
// coordinates ("Ze sou…"), 1 otherwise.
int32_t UrcVymKod(const std::string& UrcVym);

// The identification of a row as in GetCentrIdent, without its checks.
TCentrIndex2 KnCuCSVCentrIdent(const TFKnCuCSVRec& r, int32_t DruhKod);

} // namespace tarvo
