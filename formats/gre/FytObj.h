// The Fyt drawing reader: the job file of an older family of surveying programs. Its map objects are
// chains of points taken from a coordinate list beside the drawing; the reader loads the objects, the
// points they use (TMemSez) and the connections between two points shared by the objects (TSpMem) into
// memory, and turns the drawing's graphic part into a temporary GRE drawing (converting the old graphic
// records of drawings before version 4). Every count and offset read from the file is checked against
// its length: what does not fit ends that part of the reading.
#pragma once

#include "formats/gre/VybOci.h"        // tOciSite
#include "formats/gre/dBTree.h"        // tBTree
#include "foundation/DCisBod.h"        // GseTklc, TCisloBoduK
#include "foundation/DMemRec_CbTree.h" // TMemKl4
#include "pointlists/DGseRoot.h"       // GseRec, TBoYX, tLimita

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tarvo {

class TBufStream;
class TGre_Obj;
class TMemRec;

#pragma pack(push, 1)

struct TZakazka1 {
    uint32_t mag1 = 0;
    uint8_t koment[48];
    uint8_t licence[32];
    uint8_t sez[14]; // the coordinate list beside the drawing
    uint8_t znx[10];
    uint8_t fiX[6];
    uint8_t stoceni[6];
    uint8_t presmap = 0;
    uint8_t krovak = 0;
    uint16_t mapmer = 0;
    uint32_t mag2 = 0; // 0xABCDEF00 plus the version
    tLimita lim;
    int16_t fen_n = 0;
    TBoYX fen[101];
    int32_t asku = 0;
    uint16_t nskup = 0;
    int32_t aobj = 0;
    uint16_t nobj = 0;
    int32_t auz = 0;
    uint16_t nuzel = 0;
    int32_t agre = 0;
    uint8_t Je_popcb = 0;
    uint8_t Je_popvys = 0;
    int32_t akt_skup = 0;
    uint8_t ku_dvoji = 0;
    int32_t apcb = 0; // end of the graphic part; before version 4 the start of the second old range
    int32_t apcv = 0;
    uint8_t new_znacky = 0;
    uint8_t auto_cb = 0;
    int32_t auto_skup = 0;
    uint16_t ZakSet = 0;
    uint8_t xxxx[25];
};

struct TSkupina {
    uint16_t ku = 0, nac = 0;
    int16_t scis = 0;
    uint8_t sst1 = 0, stat = 0;
    tLimita slim;
    int32_t spntr = 0, sobr = 0;
};

struct TObjekt {
    int8_t okat = 0;
    uint8_t okul = 0;
    int32_t ocisl = 0; // parcel number x 10000 + sub-number
    uint8_t odupl = 0;
    uint8_t opopis = 0;
    int32_t ovnej = 0;
    uint8_t otyp = 0; // 1 line, 2 area
    int8_t ovkat = 0;
    uint8_t ostat = 0, ovnit = 0;
    int32_t ovym = 0; // centimetres or tenths of a square metre
    int32_t ocp = 0;
    tLimita olim;
    int32_t ydef = 0, xdef = 0;
    int16_t ory = 0, orx = 0;
    int32_t oid = 0;
    int16_t opntr = 0, omemor = 0;
};

struct TUzel {
    int32_t pbod = 0; // low word the point, high word its group from 1; 0..-2 a separator, below an end
    uint8_t pznb = 0, pzns = 0;
    int8_t pgeo = 0;
    uint8_t pstc = 0;
};

// A node of an object in memory: a connection in TSpMem, or a separator or end value as read.
struct TUzelM {
    int32_t indspo = 0;
    uint8_t zns = 0;
    uint8_t geo = 0; // bits 0-5 |pgeo|, bit 6 the connection stored reversed, bit 7 pgeo negative
    uint8_t stc = 0;
    uint8_t xxx = 0; // 1: a value of the node before it (the radius of a circle by centre)
};

struct TSezRec {
    uint8_t stat = 0;
    uint8_t znb = 0;
    TCisloBoduK CbN;
    GseRec B;
};

struct TSpoj {
    int32_t cb1 = 0, cb2 = 0; // point records, cb1 not above cb2; a free record: -1 and the next free one
    uint8_t atr = 0;          // bits 0-3 the uses, bits 6-7 marks
    uint8_t xxa = 0;
};

#pragma pack(pop)

static_assert(sizeof(TZakazka1) == 1024 && offsetof(TZakazka1, mag2) == 124 &&
              offsetof(TZakazka1, fen) == 146);
static_assert(offsetof(TZakazka1, asku) == 954 && offsetof(TZakazka1, agre) == 972);
static_assert(offsetof(TZakazka1, apcb) == 983 && offsetof(TZakazka1, xxxx) == 999);
static_assert(sizeof(TSkupina) == 32 && sizeof(TObjekt) == 60 && offsetof(TObjekt, oid) == 52);
static_assert(sizeof(TUzel) == 8 && sizeof(TUzelM) == 8 && sizeof(TSezRec) == 30 && sizeof(TSpoj) == 10);

constexpr uint8_t GeoOtoceny = 0x40;
constexpr uint8_t GeoZaporny = 0x80;

// The coordinate list a Fyt drawing takes its points from, reached through a port that the
// coordinate-list store binds at start-up.
class IGsezPort {
public:
    virtual ~IGsezPort() = default;
    // The point numbered cb; false when the list does not hold it.
    virtual bool GseCti(const GseTklc& cb, GseRec& rec) = 0;
    // The list's point numbers have 12 digits.
    virtual bool JeDvanact() const = 0;
};
// Opens the list of that name with the open mode; none when it cannot.
using TGsezCreate = std::function<std::unique_ptr<IGsezPort>(const std::string& name, uint32_t mode)>;
TGsezCreate& GsezPort();

// The loaded points: record 0 stands for no point; free records are chained through Zs.
class TMemSez {
public:
    explicit TMemSez(int32_t maxbod);

    // False when the list cannot be opened; sez stays unset.
    bool OpenSez(const std::string& nm, uint32_t mode);
    void LoadBod(const GseTklc& cb, int32_t& n);
    TSezRec* FindBod(const TCisloBoduK& CbN, int32_t& n);
    TSezRec* GetBod(int32_t n, TCisloBoduK& CbSez);
    TSezRec* Rec(int32_t n);
    const TSezRec* Rec(int32_t n) const;
    void UnLoadBod(int32_t n);
    void NulujAtrBod(uint8_t AndMask);
    // The n-th point in number order.
    std::string ListBod(int32_t n);
    int32_t Count() const { return static_cast<int32_t>(recs.size()); }

    int32_t LastDel = 0;
    TMemKl4 cbi;
    tOciSite oci{100000, 5};
    std::unique_ptr<IGsezPort> sez;

private:
    std::vector<TSezRec> recs;
};

// The connections between two points, one record per pair with its use count; record 0 is never used.
class TSpMem {
public:
    TSpMem();

    CompareType CompSp(const void* p1, const void* p2) const;
    int32_t AddSpoj(TSpoj& sp, bool& otoceny);
    void DelSpoj(int32_t Ind);
    int32_t FindSpoj(int32_t ib1, int32_t ib2);
    void NulujAtrMal();
    const TSpoj* Spoj(int32_t Ind) const;
    // The mark bits of a connection that Spoj gives (drawing passes mark what they drew).
    uint8_t& MarkSpoj(int32_t Ind) { return spM[size_t(Ind)].atr; }
    int32_t Count() const { return static_cast<int32_t>(spM.size()); }

    int32_t LastDel = 0;

private:
    std::vector<TSpoj> spM;
    tBTree spI;
};

class TFytObj {
public:
    // Opens and reads the drawing (the name forced to ".GMP"); status tells how far it got.
    TFytObj(const std::string& aFileName, uint32_t mode);
    ~TFytObj();
    TFytObj(const TFytObj&) = delete;
    TFytObj& operator=(const TFytObj&) = delete;

    const std::string& FileName() const { return FFileName; }
    const std::vector<TObjekt>& obW() const { return fobW; }

    void StartObjekty(const tLimita& limh, bool BezLimit);
    bool NextObjekt();
    bool GotoObjekt(int32_t I);
    // The index of the current object, -1 before the first.
    int32_t ObjIndex() const { return FObj; }
    // The nodes of the current object.
    const std::vector<TUzelM>& uzM() const;

    std::string TiskCisObj(int32_t ocisl) const;
    std::string TiskVnejObj(int32_t ocisl) const;
    std::string TiskObjektu() const;
    void ObjToStrings(std::vector<std::string>& ss, const TDPoint& b, bool bliz, bool mazat);

    void AnalFeature(const std::function<void(TFytObj&)>& proc);
    int32_t GetFeatId(TMemRec& fe);

    // The point record a connection node starts from and the one it ends at; 0 for a bad node.
    int32_t StartBod(const TUzelM& u) const;
    int32_t KonecBod(const TUzelM& u) const;
    // The name of a point (set 1) or line (set 2) symbol of the drawing's library, trimmed.
    std::string JmenoZnacky(int32_t sada, uint8_t kod) const;

    TZakazka1 hZak{};
    int32_t status = 0; // 0 read, 1 not a Fyt drawing, -2 no coordinate list
    int32_t sZak = 0;
    std::vector<TSkupina> fskW;
    std::vector<GseTklc> fpcW; // the point-number prefixes of the groups
    TObjekt Objekt{};
    TMemSez msez{10000};
    TSpMem mSpo;
    std::unique_ptr<TGre_Obj> GreF;
    tLimita h_limita = EmptyLimita;
    bool Cti_Bez_Limit = true;
    bool wrtexty = false;
    bool JeDvanact = false;
    int32_t IndShx = 0, IndZnx = 0;

private:
    void Cti(uint32_t mode);
    void CtiUzly(int64_t& ofs, std::vector<TUzelM>& uz);
    bool ReadAt(int64_t ofs, void* buf, int64_t count);
    void OtevriGre();
    void PrevedStaraGrafika(int64_t od, int64_t az);
    bool PrevedZaznam(uint8_t typ, const uint8_t* old, int32_t len);
    std::string RadekBodu(int32_t bod, const TUzelM* u) const;

    std::string FFileName;
    std::unique_ptr<TBufStream> f;
    int64_t FSize = 0;
    std::vector<TObjekt> fobW;
    std::vector<std::vector<TUzelM>> fuzly;
    int32_t FObj = -1; // the current object
};

} // namespace tarvo
