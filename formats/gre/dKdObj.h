// The OBR drawing reader: the object drawing of an older drawing program. Point groups hold map objects
// whose outlines are runs of nodes with their coordinates; 16-byte element records hold the texts; the
// file carries its own SHX fonts and symbol tables (loaded into the shared slots) and an index of the
// objects by identifier. The reader also starts a new OBR file and writes symbol tables in the old
// layout. Every count and offset read from the file is checked against its length before use.
#pragma once

#include "foundation/DCisBod.h"       // GseTklc
#include "foundation/DSysUtil_Types.h" // TShortString
#include "foundation/Real48.h"        // Real48ToDouble, the 6-byte reals of the files
#include "foundation/SIGLIB.h"        // TDPoint, TDRect
#include "foundation/SIGLIB_Transf.h" // T2DTransf
#include "platform/Exception.h"
#include "pointlists/DGseRoot.h" // TBoYX, tLimita

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tarvo {

class TBufStream;
class TMemRec;
class TZnxObj;
struct TShxOldRec;

class EObrError : public platform::Exception {
public:
    using Exception::Exception;
};

#pragma pack(push, 1)

struct TObrRec {
    int32_t Obr_mag1 = 0;
    uint16_t Obr_nsk = 0;
    int32_t Obr_obj = 0, Obr_uz = 0, Obr_tx = 0, Obr_lok = 0;
    int32_t obr_znx = 0, obr_shx = 0, obr_ces = 0, obr_tca = 0;
    int16_t obr_nca = 0, obr_znb = 0, obr_zns = 0;
    int32_t Obr_mag2 = 0;
    tLimita Obr_lim;
    int32_t obr_sku = 0;
    int32_t elem_poc = 0;
    uint8_t XXXobr_jms[80];
    uint8_t GRFVYK[7];
    int16_t db_typ = 0, db_Cvet = 0;
    uint8_t db_Cptr[4];
    int32_t IdRecNum = 0; // the object index runs from here to the end of the file
    int32_t Kuz_Kod = 0;
    uint8_t NekresliObvody = 0, LokalniColTab = 0;
    uint8_t ColName[9];
    int32_t DatumVytvoreni = 0;
    uint8_t vLevel = 0, Nevyplnovat = 0;
    int32_t RegTim = 0;
    uint8_t Obr_fill[60];
};

// The locality block after the header.
struct TObrLokalita {
    TShortString<6> jmeno; // the locality's name
    uint8_t kept1[87] = {};
    TShortString<6> nuly;   // "000000" in the files the export writes
    TShortString<40> popis; // the drawing's description
    uint8_t typ3 = 0;       // 3 in the files the export writes
    uint8_t Je_to_Krovak = 0;
    uint16_t MerMap = 0;
    uint8_t lokalita_fi[6] = {}; // 6-byte real
    uint8_t kept2[8] = {};
    int32_t Klad_PosY = 0, Klad_PosX = 0;
    uint8_t kept3[14] = {};
    TShortString<8> znx;     // the symbol library
    uint8_t kept4[4] = {};
    TShortString<3> predpis; // the kind of the prescriptions, "PRE"
    float fi = 0;            // the rotation again, single precision
    uint8_t jedna = 0;       // 1 in the files the export writes
    uint8_t kept5[12] = {};
};

// The line types: for type n (1 to 30) its first value (from 1, 0 undefined) and count in the pool of
// dash and gap lengths in hundredths of a millimetre.
struct TTypyCar {
    struct TTyp {
        int16_t start = 0, count = 0;
    };
    TTyp typ[30];
    int16_t pool[300] = {};
};

struct TSkObr {
    int32_t ssku = 0; // the point-number prefix: ku in the low word, na in the high word
    int16_t scis = 0;
    uint8_t sst1 = 0, stat = 0;
    tLimita slim;
    int32_t sobr = 0;
    uint16_t snobr = 0;
    int16_t sInd = 0;
};

struct TObjObr {
    int8_t okat = 0; // live objects -127 to -1
    uint8_t okul = 0;
    int32_t ocisl = 0;
    uint8_t odupl = 0, opopis = 0;
    int32_t ovnej = 0;
    uint8_t otyp = 0, oerr = 0, ostat = 0, ovnit = 0;
    int32_t ovym = 0, ocp = 0;
    tLimita olim;
    int32_t ydef = 0, xdef = 0;
    int16_t ory = 0, orx = 0;
    int32_t oid = 0;
    uint16_t onobr = 0;
    int32_t oobr = 0;
};

struct TUzObr {
    int32_t pbod = 0; // low word the point, high word its group; below 1 no point
    uint8_t pznb = 0, pzns = 0;
    int8_t pgeo = 0; // |pgeo|: 0, 1, 5 vertex, 2 arc and 3 circle by three nodes, 4 circle by centre
    uint8_t pstc = 0;
    TBoYX b;
    int32_t z = 0;
};

struct TGrElement_MP {
    int8_t ekat = 0;
    uint8_t etyp = 0;
    TBoYX yxtx;
    uint8_t font = 0;
    uint8_t txdel = 0; // the text's length, in continuation records of 13 characters
    uint16_t txfi = 0;
    uint16_t txvel = 0;
};

struct TIDRecNum {
    int32_t oid = 0;
    int32_t IndObj = 0; // from 1, in the walk order
};

// The head of an embedded font: its name, the range and count of shapes, the index and definition
// lengths; the index and the definitions follow.
struct TObrShxHlava {
    TShortString<8> jmeno;
    uint16_t min = 0, max = 0, pocet = 0;
    uint16_t delpop = 0, deltab = 0;
    uint8_t kept1[4] = {};
    uint16_t typ = 0;
    uint8_t kept2[4] = {};
};

// An entry of an old symbol table: the code, value and sizes, then the name.
struct TZnakOld {
    uint8_t kod = 0, hodn = 0, vel1 = 0, vel2 = 0;
    uint8_t jmeno[8];
};

#pragma pack(pop)

static_assert(sizeof(TObrRec) == 256 && offsetof(TObrRec, Obr_mag2) == 44 &&
              offsetof(TObrRec, elem_poc) == 68);
static_assert(offsetof(TObrRec, IdRecNum) == 167 && offsetof(TObrRec, RegTim) == 192);
static_assert(sizeof(TObrLokalita) == 216 && offsetof(TObrLokalita, Je_to_Krovak) == 143);
static_assert(offsetof(TObrLokalita, nuly) == 94 && offsetof(TObrLokalita, popis) == 101 &&
              offsetof(TObrLokalita, znx) == 182 && offsetof(TObrLokalita, predpis) == 195 &&
              offsetof(TObrLokalita, fi) == 199 && offsetof(TObrLokalita, jedna) == 203);
static_assert(sizeof(TTypyCar) == 720 && offsetof(TObrShxHlava, typ) == 23);
static_assert(offsetof(TObrLokalita, lokalita_fi) == 146 && offsetof(TObrLokalita, Klad_PosY) == 160);
static_assert(sizeof(TSkObr) == 32 && sizeof(TObjObr) == 62 && offsetof(TObjObr, oobr) == 58);
static_assert(sizeof(TUzObr) == 20 && sizeof(TGrElement_MP) == 16 && sizeof(TIDRecNum) == 8);
static_assert(sizeof(TObrShxHlava) == 29 && sizeof(TZnakOld) == 12);

constexpr int32_t ObrMag1 = 0x433CB519;
constexpr int32_t ObrMag1Stare = 0x433C8E08;
constexpr int32_t ObrMag2 = 0x42E576C7;
// The vertex records of a batch of the readers, and so the most one object may have.
constexpr int32_t ObrMaxUzly = 20000;
constexpr int32_t ObrZnxLen = 2 * (256 + 256 * 12);
// The text element kinds.
constexpr uint8_t txtt = 7, txtpom = 8;
constexpr int32_t TxtPomZnaku = 13; // characters of a continuation record
// The continuation records that follow a text record of txdel characters.
constexpr int32_t PocTxp(uint8_t txdel) {
    return (txdel + TxtPomZnaku - 1) / TxtPomZnaku;
}
// Appends the characters of continuation record r (a short string from byte 2) to tx.
void PripojTxtPom(const uint8_t (&r)[16], std::string& tx);

// The head of a font block for the raw font; false when the font cannot make a whole block.
bool ObrShxHlava(const TShxOldRec& r, TObrShxHlava& h);
// Whether a head describes a whole block: an index of 4 bytes a shape and at most 1024 bytes, definitions.
bool ObrShxHlavaPlatna(const TObrShxHlava& h);

// The highest line type defined, 0 for none.
int16_t NejvyssiTypCary(const TTypyCar& t);

// The line styles registered for the OBR line types 1 to 30 (0 none) by the files opened, program-wide.
struct TObrContext {
    std::array<int32_t, 31> StylTypu{};
    void Reset() { StylTypu.fill(0); }
};
TObrContext& ObrCtx();

struct TSkObrM {
    int32_t iSkObr = 0;  // the group in SkObr
    int32_t nUzSkup = 0; // nodes of the group
    int32_t AdrObj = 0;  // the first object's nodes
    int32_t IndObj = 0;  // the number of the group's first object, from 1
};

class TObrN {
public:
    // Opens and checks the drawing; with mode 0xFF00 nothing is opened. Raises EObrError.
    TObrN(const std::string& FileName, uint32_t mode);
    // A new OBR file: the default key and a header of the three magic values.
    static std::unique_ptr<TObrN> CreateNew(const std::string& FileName);
    ~TObrN();
    TObrN(const TObrN&) = delete;
    TObrN& operator=(const TObrN&) = delete;

    // Writes the two symbol sets of the symbol library in the old layout (zeros without one); the bytes
    // written.
    int32_t ZapisZnxOld(const TZnxObj* Znx);
    // The new file's stream: the writer's sections go on at its position, and the group table and the
    // header are written again at their offsets when the rest is in place.
    TBufStream& Vystup();

    const std::string& FileName() const { return FFileName; }
    void SetDatKlic(const T2DTransf& k);
    TDPoint ToWorld(const TBoYX& B) const;
    TBoYX FromWorld(const TDPoint& B) const;
    TDRect LimToWorld(const tLimita& L) const;

    void StartObjekty(const TDRect& l);
    bool NextObjekt();
    bool GotoObj(int32_t I, int32_t Typ);
    bool FindObj(int32_t kat, int32_t cis);
    bool FindKn_Link(int32_t Link);
    // The number of the current object, from 1.
    int32_t IndObjektu() const { return IndObj; }

    void StartGrElementy(const TDRect& lim);
    bool NextGrElement();
    bool GotoTxObj(int32_t I);
    int32_t PocetTextu();
    // The current text as a line of the text list: category, font, justification code, rotation,
    // height, position and text.
    std::string TxElemToGTX() const;

    // The drawing as the older program's ASCII files in Folder: a prescription file per object group
    // ("<territory part><sketch>.PRE"), "LOKALITA.DEF", the points without repeated numbers
    // ("<locality>.SOU") and, when there are texts, the text list ("<locality>.GTX").
    void ObrToAsc(const std::string& Folder);

    GseTklc GetCisBod(const TUzObr& Ve) const;
    // The name of a point (set 1) or line (set 2) symbol code in the drawing's own symbol tables (slot
    // IndZnx); empty for code 0 or a code without an entry.
    std::string JmenoZnacky(int32_t sada, uint8_t kod) const;

    int32_t GetSizeIndex() const;
    bool ReadIndex(TIDRecNum& ind, int32_t N);
    static int32_t CmpOidIndObj(const TIDRecNum& a, const TIDRecNum& b);
    int32_t BinSearchIndex(int32_t OID);

    // The current object's outline as world points, arcs as chords no further than transvers from them.
    void ConvertToPolyPoint(double transvers, std::vector<TDPoint>& ml, bool Append);

    void AnalFeature(const std::function<void(TObrN&)>& proc);
    int32_t GetFeatId(TMemRec& fe);

    TObrRec ObrRec{};
    std::string lokalita;
    double lokalita_fi = 0;
    uint16_t MerMap = 0;
    int32_t Klad_PosY = 0, Klad_PosX = 0;
    bool Je_to_Krovak = false;
    bool Dukovany = false;
    int64_t FDelkaDat = 0;
    std::vector<TSkObr> SkObr;
    std::vector<int32_t> SkcArr; // by group number
    std::vector<TSkObrM> SkObrM;
    int32_t nObj = 0;
    TObjObr Objekt{};
    std::vector<TUzObr> UzObr; // the current object's nodes
    TDRect LimKr{};
    bool Cti_Bez_Limit = false;
    int32_t StartTxElem = 0;
    TGrElement_MP elemrec{};
    std::string ElemTx; // 8-bit text, at most 127 characters
    int32_t TypDb = 0;
    int32_t StartDupl = -1;
    // The shared font slots the drawing's fonts went into: the symbol font and the two text fonts.
    int32_t IndShx = 0, ShxF1 = 0, ShxF2 = 0;
    // The symbol-library slot of the drawing's own symbol tables, which it holds while open; 0 without
    // them or without a free slot.
    int32_t IndZnx = 0;
    bool JeShxF1 = false, JeShxF2 = false;

private:
    TObrN() = default;
    void Otevri(uint32_t mode);
    // The file's line types as line styles of the program.
    void CtiTypyCar();
    void CtiSkupiny();
    void CtiShxZnx();
    int32_t CtiShx(int64_t& ofs, int64_t konec);
    void CtiZnx();
    bool ReadAt(int64_t ofs, void* buf, int64_t count);
    bool CtiObjekt(int64_t ofs);
    bool CtiUzly();
    [[noreturn]] void Fail(const std::string& why) const;

    std::string FFileName;
    std::unique_ptr<TBufStream> fo, fu;
    T2DTransf FDatKlic, FInvKlic;
    int32_t iSkupM = -1, ObjPos = 0, MaxObjSk = 0, IndObj = 0;
    int64_t StartObjSk = 0;
    int32_t poze = 0;
};

} // namespace tarvo
