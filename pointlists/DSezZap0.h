// The point-code map of a coordinate list, the working object of the point export: the list's code file
// (".JXD" of 32-byte records, ".JXD5" of 36-byte records for 15-digit lists) and its index by number,
// code records in the list's number form, the write's defaults, and the links of the given points held in
// memory to nearby list points, drawn as lines in the auxiliary drawing source.
#pragma once

#include "foundation/DCisBod.h"
#include "foundation/DSysUtil_Types.h" // TShortString, TTiskProt
#include "pointlists/SezDaneBody.h"    // TBodrs

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace tarvo {

class TFile_Rec;
class TMemRec;
class TXyzObj0;

#pragma pack(push, 1)
struct TkodyZap0 {
    TCisloBoduKey cb; // ku, na, bo and a fourth word
    TShortString<23> k;
};
struct TkodyZapN {
    TCisloBoduK cb; // the 12-digit form of the 15-digit number
    TShortString<23> k;
};
struct TkodyZapKM {
    TCisloBoduKM cb; // in the list's form
    TShortString<23> k;
};
struct TkodyZapIdxKM {
    TCisloBoduKM cb;
    int32_t Index = 0; // the record in the code file, from 1
};
#pragma pack(pop)
static_assert(sizeof(TkodyZap0) == 32 && sizeof(TkodyZapN) == 36 && sizeof(TkodyZapKM) == 36 &&
              sizeof(TkodyZapIdxKM) == 16);

enum class TstavUl : uint8_t { UlHlavZap, UlHlavicka, ultelo, ulchyba, ulkonec };

class TZapMapa {
public:
    TZapMapa();
    ~TZapMapa();
    TZapMapa(const TZapMapa&) = delete;
    TZapMapa& operator=(const TZapMapa&) = delete;

    TXyzObj0* XYZ() const { return Fsez; }
    void SetXYZ(TXyzObj0* Value);
    void SetSezKolize();
    void SetTisk(TTiskProt Value) { FTiskProt = std::move(Value); }
    // The list's code file, in the case found on disk.
    static std::string JmenoKodu(const TXyzObj0& List);
    // Opens the code file once: an existing one for reading and writing, exclusively (with JenKody for
    // reading, shared); a missing one is created (with JenKody: none is opened). Its count is taken from its length: a partial last record is not read.
    void OpenKody();
    // The index of the code file's records by the list's number order.
    void InitKodIdxW();
    // The code of the point Cb through the index into kodM; false when the file holds none.
    bool NajdiKod(const TCisloBoduKM& Cb);
    // The read buffer (KodD, KodLen bytes) into kodM in the list's form, the code cut to 23 characters.
    void KodDtoKodM();
    // Two records of the list's form: code texts byte by byte, a shorter prefix first, then the numbers
    // in the list's order.
    CompareType CompKodKod(const void* p1, const void* p2) const;
    // Links each memory point to the list points within Dist of it; bit 0 of Typ: only points from a
    // cadastral exchange file.
    void DoBlizkeDoPameti(int32_t Typ, double Dist);
    void ClearBlizkeDoPameti();

    // The map only reads the code file (the point export): it is opened for reading, shared, and the
    // list's points in memory are not the map's to clear.
    bool JenKody = false;
    TSezTyp SezTyp = ss_qyd;
    bool FJeXY_2 = false;
    std::string JmKod;
    int32_t KodLen = 32;
    std::unique_ptr<TFile_Rec> fkN;
    uint8_t KodD[36] = {};
    TkodyZapKM kodM;
    TkodyZapIdxKM KodI;
    std::unique_ptr<TMemRec> KodIdxW;
    std::vector<TBodrs> FBlBodyM; // list points linked to memory points
    TBodrs FBlBod, OutB;
    double Kolize_XY = 2.0;
    int32_t FTypOdchylek = 0;
    int32_t DesM = 2;
    uint8_t BKod = 0;
    uint8_t BAtr = 0;
    uint32_t StatKoliZ = 0;
    int32_t AngleUnit = 0;
    bool Geo_Gep = true;
    int32_t body_uloz = 0;
    int32_t body_prepis = 0;
    TstavUl StavUl = TstavUl::UlHlavZap;
    std::set<std::string> BodyBezPolohy; // sorted, each once
    TTiskProt FTiskProt;

private:
    TXyzObj0* Fsez = nullptr;
};

} // namespace tarvo
