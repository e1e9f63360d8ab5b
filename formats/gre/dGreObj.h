// The GRE drawing reader: a drawing of an older family of surveying programs kept as an element file
// (a chain of 14-byte heads with their bodies and attributes, element 1 the drawing header) and an
// address file of one record per element. The reader opens or creates the pair, rebuilds the address
// file, walks the elements through filters of category and cell extent, reads complex elements
// component by component, writes elements, computes the frames of lines, circles, texts and hatches,
// and keeps the drawing's scrambled passwords. Every length read from the files is checked against
// them: an element that does not fit ends the walk or is skipped as unreadable.
#pragma once

#include "foundation/DCisBod.h"   // GseTklc
#include "foundation/SIGLIB.h"    // TDPoint, TDRect
#include "foundation/SIGLIB_Transf.h" // T2DTransf
#include "pointlists/DGseRoot.h"  // TBoYX, tLimita, tLimRed

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace tarvo {

class TBufStream;
namespace platform {
class TDataSet;
}

#pragma pack(push, 1)

// A reduced extent as stored in the files, at any alignment.
struct GtLimRed {
    int32_t mi = 0;
    int32_t ma = 0;
    GtLimRed() = default;
    GtLimRed(const tLimRed& r) : mi(r.mi), ma(r.ma) {}
    operator tLimRed() const { return {mi, ma}; }
};

struct GtHlava {
    int8_t ekat = 0;  // category: drawn levels negative, 0 for the header
    uint8_t etyp = 0; // bits 0-5 type, bit 6 component, bit 7 deleted
    uint16_t enext = 0;
    uint8_t eatr = 0;
    uint8_t ecomp = 0;
    GtLimRed elr;
};

struct GtAdrRed {
    int32_t adr = 0;
    GtLimRed limr;
    int8_t eka = 0;
    uint8_t ety = 0;
};

struct GtSpo {
    uint8_t znb = 0, zns = 0;
    int8_t geo = 0;
    uint8_t stc = 0;
};

struct GtPoz {
    uint16_t vel = 0;
    uint16_t fi = 0; // hundredths of a degree
};

struct GtPoint {
    GseTklc cb;
    TBoYX yx;
    int32_t zb = 0;
    GtSpo AtrS;
};

constexpr int32_t GtMaxVrch = 101;

struct GtPolyl {
    uint8_t vrch = 0;
    uint8_t typ = 0;
    GtPoint v[GtMaxVrch];
};

struct GtKrSR {
    GseTklc cb;
    TBoYX yx;
    int32_t zb = 0;
    int32_t ra = 0;
    GtSpo AtrS;
};

struct GtTxt {
    TBoYX P;
    GtPoz AtrP;
    uint8_t Font = 0; // bits 0-3 kind, 4-5 horizontal and 6-7 vertical alignment
    uint8_t t[256];   // length byte and text
};

struct GtPoCB {
    GseTklc cb;
    uint8_t tx[3];
    uint8_t font = 0;
    TBoYX p;
    GtPoz atrP;
};

struct Gtomer1 {
    TBoYX b1, b2;
    uint8_t md = 0;
    GtTxt om;
};

struct GtOfs {
    int16_t dy = 0, dx = 0;
};

struct Gtpovy {
    GseTklc cb;
    TBoYX yx;
    int32_t zb = 0;
    GtPoz AtrP;
    GtOfs dxy;
    uint8_t font = 0;
    uint8_t mcmd = 0;
};

struct GtSrafa {
    TBoYX pa, pb, pa1, pb1;
    uint8_t typ = 0, dil = 0, mez = 0;
};

struct GtShape {
    TBoYX ps;
    uint16_t vel = 0, scx = 0, mer = 0;
    int32_t fi = 0, skos = 0;
    uint8_t jme[10];
    GseTklc cb;
};

// Kinds of complex element.
enum GtKompElTyp : uint8_t { ekpline = 0, ekBunka_ = 1, ekSBunka = 2, ekPBunka = 3, ekBunka = 4 };

struct GtkBunka_ {
    TBoYX b;
    uint16_t jmb[4];
};

struct GtkPBunka {
    TBoYX c;
    uint16_t jmb[4];
    uint8_t koment[40];
};

struct GtkBunka {
    TBoYX b;
    uint16_t jmb[4];
    uint16_t mer = 0;
    float mex = 0, mey = 0, fi = 0;
};

struct GtKomp {
    uint16_t PocEl = 0;
    uint8_t typk = 0;
    union {
        uint8_t ext[56]{};
        GtkBunka_ b_;
        GtkPBunka pb;
        GtkBunka b;
    };
};

struct GtVrchol1 {
    GtPoint p; // ku and bo carry the code and the point number
    uint8_t kept1[6];
    int32_t id = 0;
    uint8_t kept2[8];
};

struct GtPolyl1 {
    uint8_t vrch = 0;
    uint8_t typ = 0;
    int32_t IDUseku = 0;
    uint16_t PoradiP = 0;
    GtVrchol1 v[GtMaxVrch];
};

struct GtVrcholYX {
    TBoYX yx;
    GtSpo AtrS;
};

struct GtPolylYX {
    uint8_t vrch = 0;
    uint8_t typ = 0;
    GtVrcholYX v[GtMaxVrch];
};

struct GtDefOmer {
    uint8_t uchfo = 0, vel = 0, des = 0;
    char pred = 0, za = 0;
};
struct GtDefPCB {
    uint8_t uchfo = 0, vel = 0;
    uint16_t smer = 0;
    uint8_t skc = 0;
    uint8_t ptx[3];
};
struct GtDefPvys {
    uint8_t uchfo = 0, vel = 0, CelDes = 0;
    int32_t z = 0;
};
struct GtDefText {
    uint8_t Uchfo = 0;
    uint16_t vel = 0, smer = 0;
};
struct GtDefSrafa {
    uint8_t mez = 0, typ = 0, dil = 0;
};
struct GtDefLine {
    int8_t kat = 0;
    uint8_t stc = 0;
};
struct GtDefTuzka {
    uint16_t kolmo = 0, podel = 0, dalfa = 0;
};
struct GtDefShape {
    uint8_t Jm[10];
    uint16_t vel = 0;
    int32_t fi = 0;
};
using GtHeslo = std::array<uint8_t, 6>;

// The drawing header, the body of element 1.
struct GtVykres {
    uint16_t id1 = 0;
    int32_t poc = 0; // elements, the header included
    uint16_t bunek = 0, xxx1 = 0;
    uint8_t stat = 0; // open type of the last writer
    uint8_t ver = 0;
    uint16_t typvyk = 0;
    uint16_t mapmer = 0;
    uint8_t koment[48];
    uint8_t licence[32];
    uint8_t sez[14];
    uint8_t znx[10];
    float fiX = 0, stoceni = 0;
    uint8_t presmap = 0;
    uint8_t krovak = 0, Je_popcb = 0, Je_popvys = 0, ku_dvoji = 0, auto_cb = 0;
    int32_t auto_skup = 0;
    GtDefOmer ome;
    GtDefPCB pcb;
    GtDefPvys pvy;
    GtDefText txs;
    GtDefSrafa sra;
    GtSpo spo;
    uint8_t xor0 = 0; // scrambling of bytes 171-199, 0 when not scrambled
    uint8_t xor1 = 0; // password scrambling
    GtHeslo Hes_Vis;
    uint16_t Gs_Stat = 0;
    GtHeslo Hes_Edi;
    GtDefLine lin;
    GtDefTuzka tuz;
    GtDefShape sha;
    uint8_t rezerva[42];
};

constexpr int32_t GtMaxTelo = 4048;
constexpr int32_t GtMaxAtr = 256;

union GtTelo {
    uint8_t b[GtMaxTelo]{};
    GtVykres vy;
    GtPoint po;
    GtPolyl pl;
    GtKrSR kr;
    GtTxt tx;
    GtPoCB pc;
    Gtomer1 om;
    Gtpovy pv;
    GtSrafa sr;
    GtShape sh;
    GtKomp ko;
    GtPolyl1 p1;
    GtPolylYX yx;
};

struct Gt_Ge0 {
    GtHlava h;
    GtVykres v;
};

#pragma pack(pop)

static_assert(sizeof(GtHlava) == 14 && offsetof(GtHlava, elr) == 6);
static_assert(sizeof(GtAdrRed) == 14 && offsetof(GtAdrRed, eka) == 12);
static_assert(sizeof(GtPoint) == 22 && offsetof(GtPolyl, v) == 2 && sizeof(GtKrSR) == 26);
static_assert(offsetof(GtTxt, t) == 13 && sizeof(GtPoCB) == 22 && offsetof(Gtomer1, om) == 17);
static_assert(sizeof(Gtpovy) == 28 && sizeof(GtSrafa) == 35 && sizeof(GtShape) == 38);
static_assert(offsetof(GtShape, jme) == 22 && sizeof(GtkBunka_) == 16 && sizeof(GtkPBunka) == 56);
static_assert(sizeof(GtkBunka) == 30 && sizeof(GtKomp) == 59 && sizeof(GtVrchol1) == 40);
static_assert(offsetof(GtVrchol1, id) == 28 && offsetof(GtPolyl1, v) == 8 && sizeof(GtPolyl1) == GtMaxTelo);
static_assert(sizeof(GtVrcholYX) == 12 && offsetof(GtPolylYX, v) == 2);
static_assert(sizeof(GtVykres) == 252 && offsetof(GtVykres, mapmer) == 14 && offsetof(GtVykres, znx) == 110);
static_assert(offsetof(GtVykres, auto_skup) == 134 && offsetof(GtVykres, ome) == 138);
static_assert(offsetof(GtVykres, pcb) == 143 && offsetof(GtVykres, pvy) == 151 && offsetof(GtVykres, txs) == 158);
static_assert(offsetof(GtVykres, spo) == 166 && offsetof(GtVykres, xor0) == 170);
static_assert(offsetof(GtVykres, Hes_Vis) == 172 && offsetof(GtVykres, Gs_Stat) == 178);
static_assert(offsetof(GtVykres, Hes_Edi) == 180 && offsetof(GtVykres, lin) == 186);
static_assert(offsetof(GtVykres, tuz) == 188 && offsetof(GtVykres, sha) == 194 && offsetof(GtVykres, rezerva) == 210);
static_assert(sizeof(GtTelo) == GtMaxTelo && sizeof(Gt_Ge0) == 266);

// Element types.
enum GtElTyp : uint8_t {
    ealltyp = 0, eprvni = 1, epoint = 2, epline = 3, ekrsr = 4, etxt = 5, epocb = 6, eome1 = 7,
    epovy = 8, eomer = 9, esraf = 10, eshape = 11, ekomplex = 12, epline1 = 13, eplineYX = 14,
    ekomplex1 = 15
};
// A set of element types, bit t for type t.
using GtElSet = uint16_t;

// Open-type bits.
constexpr uint8_t GreFyt = 0x80;       // the ".GBN"/".GBA" pair
constexpr uint8_t GreHlavaZpet = 0x40; // the header is written back
constexpr uint8_t GreBezAdres = 0x20;  // the address file is deleted at the end
constexpr uint8_t GreDocasny = 0x10;   // both files are deleted at the end
constexpr uint8_t GreZapis = 0x08;     // read-write; header and switches written back

struct GtaPop {
    uint8_t atyp = 0;
    uint8_t alen = 0;
    int32_t aofs = 0; // of the data in ga
};

struct GtElemRec {
    int32_t ElInd = 0;
    GtAdrRed ia;
    int32_t LenTelo = 0;
    bool Kompl = false;
    GtHlava ge;
    GtTelo gt{};
    std::array<uint8_t, GtMaxAtr> ga{};
    int32_t apoc = 0;
    std::array<GtaPop, 16> GaPopisy{};
};

struct GtHKompl {
    int32_t ElInd = 0;
    int64_t ElAdr = 0;
    int32_t KompInd = 0;
    int32_t KompNext = 0;
    int64_t KompAdr = 0;
    GtHlava h;
    GtKomp s{};
};

// The reader's settings: the passwords given to a drawing that has none yet, and the random source of
// the scrambling bytes (102 to 210), which tests replace.
struct TGreSettings {
    std::string HesloEdit = "kopal";
    std::string HesloView = "zumba";
    std::function<uint8_t()> NahodnyXor;
    // The SHX slots of the text frames: font kind 3 and every other kind.
    int32_t ShxTexty3 = 0;
    int32_t ShxTexty = 0;
};
TGreSettings& GreSettings();
void ResetGreSettings();

// Reads count bytes at ofs of s; false, reading nothing, when they do not lie within it.
bool CtiVSouboru(TBufStream& s, int64_t ofs, void* buf, int64_t count);

// The extension bytes of a complex header's kind (0 for an unknown kind).
int32_t KomplExt(uint8_t typk);
std::string ElemNazev(int32_t n);
TDPoint RedToDPoint(int32_t a);
// The cells of a box (LimitaToOka) as a reduced extent.
tLimRed ReducedLim(const tLimita& L);
TDRect LimRedToDRect(const tLimRed& red);

class TGre_Obj {
public:
    // Opens the drawing jm (or creates it with nova) with open type typ; reindex rebuilds the address
    // file, echo shows its progress. Raises platform::Exception with the Czech messages.
    TGre_Obj(const std::string& jm, uint8_t typ, bool nova, bool reindex, bool echo);
    ~TGre_Obj();
    TGre_Obj(const TGre_Obj&) = delete;
    TGre_Obj& operator=(const TGre_Obj&) = delete;

    const std::string& FileName() const { return nmfe; }
    void SetDatKlic(const T2DTransf& k) { FDatKlic = k; }
    TDPoint ToWorld(const TBoYX& B) const;
    TDRect LimToWorld(const tLimita& L) const;

    // The walk
    void StartGrefAdr(const tLimita& lim, uint8_t GfStat, bool AllLim, bool AllKat);
    void StartElemAdr();
    bool NextFa();
    bool GetGrHlava();
    bool GetGrTelo();
    bool StartKomplElem();
    bool NextKomplElem();
    bool NextElem();
    bool NextElemTyp(GtElSet elt);
    bool NastavGreIdent(int32_t aIdo);
    // The level-table entry of the current element's category (0 hides it).
    int32_t MapColor(int32_t k) const;

    // Writes R: a component at the running address of Wk, a new element at the end, an old one in place
    // (never longer than it was).
    void WriteGrElement();

    // Frames
    void FgrPlineOci(GtHlava& h, const GtPolyl& elem);
    void FgrKrSrOci(GtHlava& h, const GtKrSR& elem);
    void FgrTextOci(GtHlava& h, const GtTxt& el);
    void PlnTxrohy(const GtTxt& el);
    void PlnSrafrohy(const GtSrafa& gtx);
    void PlnLimTx();

    static void NaplGaPopis(GtElemRec& el);
    // Appends the vertices of every segment line to ttt.
    void LindBodyToAsc(platform::TDataSet& ttt);

    // Passwords: htyp 0x8000 the edit password, any other the view password.
    void HesloKod(uint16_t htyp, const std::string& tx);
    std::string HesloDeKod(uint16_t htyp) const;
    bool TestHeslo(uint16_t w, const std::string& heslo) const;
    void VychoziHlavicka();

    Gt_Ge0 ge0;
    GtElemRec R;
    GtHKompl rk;
    // The complex element being written: its running component address and component count.
    GtHKompl Wk;
    bool wrtexty = false;
    bool SetAllKat = false, SetAllLim = false;
    tLimRed GrLim;
    tLimRed hr;
    tLimita LimTx = EmptyLimita;
    std::array<TBoYX, 4> txrohy{}; // LD, PD, PH, LH
    int32_t IndShx = 0, IndZnx = 0;
    std::string Base; // full path, upper-cased, without extension

private:
    void Open(uint8_t typ, bool nova, bool& reindex);
    void ScanAdr();
    void Indexuj(bool echo);
    void OpenShxZnx();
    void JoinLim(const tLimRed& l);
    // Reads or writes count bytes at ofs; false when they do not lie within the file.
    bool ReadAt(TBufStream& s, int64_t ofs, void* buf, int32_t count);
    void WriteAt(TBufStream& s, int64_t ofs, const void* buf, int32_t count);
    bool ReadTelo(int64_t ofs);
    void Scramble(uint8_t x);
    uint8_t Nahodny() const;
    [[noreturn]] void Fail(const std::string& text) const;
    GtHlava& WriteTarget();

    T2DTransf FDatKlic;
    std::unique_ptr<TBufStream> fa, fe;
    std::string nmfe, nmfa;
    bool FNova = false;
    tLimRed FHrRequest;
    uint8_t FOpenTyp = 0;
};

} // namespace tarvo
