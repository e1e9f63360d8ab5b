// The element buffer TElemObj, through which all code reads and changes one element record, and the
// element store TAbstractRepos that owns the buffers of its cursors.
#pragma once

#include "display/GdsResFont.h"          // TRectRam, TGdsSymRec
#include "foundation/DSysUtil_Parcels.h" // TKK2Rec
#include "foundation/DSysUtil_Types.h"   // TTiskProt, TSezTyp
#include "store/DWorkObj_Atr.h"
#include "store/DWorkObj_Bodies.h"
#include "store/DWorkObj_CentrMem.h"
#include "store/DWorkObj_Dim.h"
#include "store/DWorkObj_Records.h"
#include "store/DWorkObj_Repos.h"
#include "store/DWorkObj_Vert.h"
#include "store/FeatQyd.h" // TFeatureRec

#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tarvo {

class TGdsComplexElem;
class TIntersectObj;
class TMemKatuzeKu12;
class TListPolyID;
class TPolyOci;
class TPrusRovOsXObj;
struct TDSezRec_2;
struct TKokExtra_D;
struct TObsBodData;
struct TPolygPloRec0;
struct THranaTop;
struct TPolySubEl2;
struct TSelObjVert_2;
struct TVfpIdRec;

// Change marks of ElStat.
// Body bytes that hold every count the length rule (ComputeDataLen1) reads.
constexpr int32_t ProbeBody = 64;
// The most that a record's content may ask for beyond its bytes (they read as zeros); more is damage.
constexpr int32_t MaxMissingBody = 65536;

constexpr uint16_t esAdr = 0x0001;    // address-table entry
constexpr uint16_t esBody = 0x0002;   // body
constexpr uint16_t esHead = 0x0004;   // head
constexpr uint16_t esAtr = 0x0008;    // attribute block
constexpr uint16_t esAll = 0x000F;    // all four
constexpr uint16_t esLim = 0x0010;    // limits out of date
constexpr uint16_t esLen = 0x0020;    // length out of date
constexpr uint16_t esArea = 0x0040;   // area out of date
constexpr uint16_t esNoPost = 0x0080; // never posted
constexpr uint16_t esSize = 0x0012;   // body and limits: a size or a text
constexpr uint16_t esGeom = 0x0072;   // body, limits, length and area: a position or vertices
constexpr uint32_t eStatSelected = 0x2; // entry mark of a selected element
constexpr uint32_t eStatEdit = 0x4;   // entry mark of the element under edit

constexpr int32_t MaxAtrIndex = 32;

// Element flags with a property of their own.
constexpr uint16_t efHole = 0x0080;
// The stored share of a parcel label's arrow is this many parts of the whole.
constexpr double CentrSipkaMer = 50000;
// Head flags of elements no export takes: of a confirmed plan not yet carried out in the register
// ("nepr.GP") or of the orientation map.
constexpr uint16_t efPotvrzenyGP = 0x0008, efOrMapa = 0x0020;
constexpr uint16_t efNeexport = efPotvrzenyGP | efOrMapa;
// Head flags of an element the walks over the drawing pass over: never used (efNeexport) or of the other
// state (0x8000).
constexpr uint16_t efPominute = 0x8000 | efNeexport;
constexpr uint16_t efZpresneno = 0x0001; // a line of a refinement: its cancelled original or its new line
constexpr uint16_t efDepend = 0x0010;
constexpr uint16_t efBezCisel = 0x0100;
constexpr uint16_t efJenNacrt = 0x0200;
constexpr uint16_t efCastGP = 0x2000;
constexpr uint16_t efDikat = 0x0004; // a framed-number (Dikat) centroid

// Parcel-number flags of centroids: a sub-number and a part number are present.
constexpr uint32_t pcText = 0x0001;
constexpr uint32_t pcPod = 0x0002;
constexpr uint32_t pcDil = 0x0800;

class TElemObj {
public:
    // An empty element of the full type (drawing type in the high byte) for the store, which may
    // be none.
    TElemObj(TAbstractRepos* AOwn, uint16_t ATyp);
    // An element filled from a raw record (head and body) without, or with, its attribute block.
    static std::unique_ptr<TElemObj> CreateFromPel(TAbstractRepos* AOwn, std::span<const uint8_t> pel);
    static std::unique_ptr<TElemObj> CreateFromPel(TAbstractRepos* AOwn, std::span<const uint8_t> atr,
                                                   std::span<const uint8_t> pel);
    TElemObj(const TElemObj&) = delete;
    TElemObj& operator=(const TElemObj&) = delete;
    virtual ~TElemObj() = default;

    // Copies a raw record: head and DLen body bytes; with a block its ALen_ bytes, without one
    // ALen_ becomes 0. DLen is then worked out from the body. Raises for a record whose lengths
    // do not fit its bytes, whose body asks for more than MaxMissingBody bytes beyond them, and for
    // unknown types.
    void LoadFromPel(std::span<const uint8_t> pel);
    void LoadFromPel(std::span<const uint8_t> pel, std::span<const uint8_t> atr);
    // After the store read the head: the body and attribute block through GetData. False when
    // they cannot be read; the head then stays as read.
    virtual bool GetElemTelo();

    // Posts pending changes, then makes an empty element of the full type.
    void InitObj(uint16_t ATyp);
    // Empties the element, keeping type, level and feature.
    void Clear1();
    void Clear();
    void SetTypEl(uint8_t code);
    uint8_t TypEl() const { return eh().Typ; }
    // Kind fields rebuilt from the head. Inline: a walk asks it twice for every element.
    void GetFElTyp() {
        FElTyp = {eh().Typ, 2};
        const uint8_t c = TypeCode(eh().Typ);
        if (c == 116 || c == 122) {
            GetCentrKind(c);
            return;
        }
        FTypCent = cen_None;
        FCentrVerze = 0;
    }
    void ClearMiMaKK();

    // Record buffer capacity: n rounded up to 1024 (0 frees); SetDataMemL only grows. Without
    // memory a stream error "Málo paměti" is raised and the buffer keeps its block.
    void SetDataMem(int32_t n);
    void SetDataMemL(int32_t n);
    // Attribute buffer capacity: n rounded up to 256 (0 frees); TstAtrSize only grows and tells
    // whether it did.
    void SetAtrMem(int32_t n);
    bool TstAtrSize(int32_t n);
    int32_t FDatLen() const { return FDatLen_; }
    int32_t FAtrLen() const { return FAtrLen_; }

    // The body length by type; ComputeDataLen stores it in DLen and updates ElLen_.
    int32_t ComputeDataLen1() const;
    int32_t ComputeDataLen();

    void SetEStat(uint32_t bits);
    void SetEStatA(int32_t i, uint16_t bits);
    // Selects, deselects or toggles the element (entry bit 0x2) with the store's selected count; true on a
    // change, which marks the entry for writing.
    bool SetSelection(TSelectType SelTyp);
    bool ElSelected() const { return ElIdx.eStat & eStatSelected; }
    void ClearEStat(uint32_t bits);
    // Writes what the change marks say (see the store's write protocol).
    void Post();

    // Rebuilds the attribute index from the block.
    void GetElemAtr();

    // Attributes. The last indexed record of a kind (for the link kinds also of an entity): its index
    // and bytes, or -1 and null.
    int32_t GetPElAtr(uint16_t kind, const uint8_t*& rec) const;
    int32_t GetPElAtr(uint16_t kind, uint16_t entity, const uint8_t*& rec) const;
    // The 64-bit payload of the last record of the kind, -1 without one.
    int64_t GetElAtrI64(uint16_t kind) const;
    // The 32-bit payload of the first record of the kind.
    int32_t GetElAtrI32(uint16_t kind, int32_t missing) const;
    void AddElAtrI64(uint16_t kind, int64_t value);
    void AddElAtrI32(uint16_t kind, int32_t value);
    // A note: the ANSI text, zero-terminated, in a record of NoteAtrLen bytes.
    void AddElAtrNote(std::string_view ansi);
    // A record of 4 header bytes and the payload.
    template <class T> void AddElAtrRec(uint16_t kind, const T& payload);
    // rec holds a whole record, its length at 0. The first record of the kind is replaced (the records
    // behind it move by the growth) unless the kind has bit 14; otherwise the record is appended. With 32
    // indexed records nothing happens.
    void AddElAtr(std::span<const uint8_t> rec);
    // Removes the matching indexed records; every other byte of the block stays in order. True when a
    // record went.
    bool DelElAtr(uint16_t kind);
    bool DelElAtr(uint16_t kind, uint16_t entity);
    // The block becomes a copy of the source's (empty when the source indexes no record).
    void AssignAtr(const TElemObj& src);
    int64_t GetFPar_ID() const;
    int32_t Operator_ID() const;
    int32_t GetOrigID() const;

    // Head, flags and display header. Setters write and mark only a change.
    int32_t ElOID() const { return eh().OID; }
    void SetElOID(int32_t v);
    uint8_t LvlEl() const { return eh().Lvl; }
    void SetLvlEl(uint8_t v);
    uint16_t IdfEl() const { return eh().IDF; }
    void SetIdfEl(uint16_t v);
    bool ElDelete() const { return ElIdx.eid.Typ & TypDeleted; }
    void SetElDelete(bool v);
    bool ElKomp() const { return ElIdx.eid.Lvl & 0x80; }
    void SetElKomp(bool v);
    bool ElHole() const { return eh().EFlag & efHole; }
    void SetElHole(bool v) { SetEFlagBit(efHole, v); }
    bool ElDepend() const { return eh().EFlag & efDepend; }
    void SetElDepend(bool v) { SetEFlagBit(efDepend, v); }
    bool BezCisel() const { return eh().EFlag & efBezCisel; }
    void SetBezCisel(bool v) { SetEFlagBit(efBezCisel, v); }
    bool JenNacrt() const { return eh().EFlag & efJenNacrt; }
    void SetJenNacrt(bool v) { SetEFlagBit(efJenNacrt, v); }
    // The flags a new element takes from its feature's drawing attributes (KrAtr): sketch only from bit 15,
    // without point numbers from bits 0 and 1.
    void SetFeatFlags(const TFeatureRec& f) {
        SetJenNacrt(FeatJenNacrt(f));
        SetBezCisel(f.KrAtr & 3);
    }
    // Taken over from VFK data: the head flag, from which the store also marks a centroid's index record.
    bool ElZVFK() const { return eh().EFlag & EFlagVfk; }
    bool ElZrusVFK() const { return eh().EFlag & EFlagVfkZrus; }
    // " - před zpřesněním" on a refined line's cancelled original from the exchange file, " - po zpřesnění" on
    // its new line, else empty.
    const char* ZpresneniText() const;
    void SetElZrusVFK(bool v) { SetEFlagBit(EFlagVfkZrus, v); }
    bool CastGP() const { return eh().EFlag & efCastGP; }
    void SetCastGP(bool v) { SetEFlagBit(efCastGP, v); }
    // The head flag of a framed-number (Dikat) centroid, set and cleared with the kind by SetCentrTyp.
    bool JeDikat() const { return eh().EFlag & efDikat; }
    uint8_t ColEl() const { return dh().PenC; }
    void SetColEl(uint8_t v);
    uint8_t FColEl() const { return dh().BruC; }
    void SetFColEl(uint8_t v);
    uint8_t FillEl() const { return uint8_t(dh().BruS & 0xFF); }
    void SetFillEl(uint8_t v);
    // The weight of vertex 0 of a line with vertices, else PenW.
    uint8_t GetLinePenW0() const;
    const TDispHdr& DHdr() const { return dh(); }
    // Lines and areas: their vertices (and rings) follow V; other types keep their header.
    void SetDHdr(const TDispHdr& v);
    // Also for other types, and the element is rewritten in place; true when anything changed.
    bool ChangeDHdr(const TDispHdr& v);

    // Plain views of the cached values.
    const TTypElem& ElTyp() const { return FElTyp; }
    TXYpolType JeAreaPol() const { return FJeAreaPol; }
    TXYpolType JeLengthPol() const { return FJeLengthPol; }
    const TKK2Rec& ElMaxKK() const { return FElMaKK; }
    const TKK2Rec& ElMinKK() const { return FElMiKK; }
    int32_t kkMax() const { return FkkMax; }
    double LengthPol() const { return FLengthPol; }
    const TDPoint& Centr() const { return FDefB; }
    void SetCentr(const TDPoint& v) { FDefB = v; }
    uint32_t AsocID() const { return FAsocID; }
    void SetAsocID(uint32_t v) { FAsocID = v; }

    // Position, size and rotation: the first 16 body bytes of texts, symbols, labels and centroids.
    TLPoint XYL() const { return BodyAt<TLPoint>(0); }
    void SetXYL(const TLPoint& v);
    TDPoint XYD() const;
    void SetXYD(const TDPoint& v);
    double Height() const { return BodyAt<uint16_t>(8) * 0.02; }
    void SetHeight(double v);
    double Width() const { return BodyAt<uint16_t>(10) * 0.02; }
    void SetWidth(double v);
    int32_t RotS() const { return BodyAt<int32_t>(12); }
    void SetRotS(int32_t v);
    double Rotat() const { return RotS() * 1e-8; }
    void SetRotat(double v);
    // The text point of a centroid (body 24), stored and in world coordinates.
    TLPoint XYTL() const { return BodyAt<TLPoint>(24); }
    void SetXYTL(const TLPoint& v);
    TDPoint XYCTxD() const;
    void SetXYCTxD(const TDPoint& v);
    void SetSymbVel(double size);

    // Symbols (113, 120); the 113-only fields read fixed values on a 120.
    uint16_t SymbFont() const { return BodyAt<uint16_t>(16); }
    void SetSymbFont(uint16_t v);
    uint16_t Symb() const { return BodyAt<uint16_t>(18); }
    void SetSymb(uint16_t v);
    uint16_t SymbAts() const { return BodyAt<uint16_t>(20); }
    void SetSymbAts(uint16_t v);
    int32_t SymbPID() const { return BodyAt<int32_t>(22); }
    void SetSymbPID(int32_t v);
    int32_t SymbZ() const { return BodyAt<int32_t>(26); }
    void SetSymbZ(int32_t v);
    // The height in metres.
    double SymbZD() const;
    TKK2Rec SymbKK() const;
    void SetSymbKK(const TKK2Rec& v);
    uint8_t SymbBatr() const;
    void SetSymbBatr(uint8_t v);
    int32_t SymbZpol() const;
    void SetSymbZpol(int32_t v);
    TLPoint XYLpol() const;
    void SetXYLpol(const TLPoint& v);
    TDPoint XYDpol() const;
    void SetXYDpol(const TDPoint& v);
    TCisloBoduK SymbCBNK() const;
    void SetSymbCBNK(const TCisloBoduK& v);
    TCisloBoduKM SymbCBN() const;
    void SetSymbCBN(const TCisloBoduKM& v);
    TAbstSymbRecX SymbRecX() const;
    void SetSymbRecX(const TAbstSymbRecX& v);
    TAbstSymbRecM SymbolM() const;

    // Texts (17).
    std::string ElTxt() const;
    void SetElTxt(std::string_view utf8);
    uint8_t ElFont() const { return BodyAt<uint8_t>(16); }
    void SetElFont(uint8_t v);
    uint8_t ElTxCentr() const { return BodyAt<uint8_t>(17); }
    void SetElTxCentr(uint8_t v);
    uint8_t ElTxRam() const { return BodyAt<uint8_t>(18); }
    void SetElTxRam(uint8_t v);
    int32_t ElTxSpace() const { return BodyAt<int8_t>(19); }
    void SetElTxSpace(int32_t v);
    // Up to 255 raw bytes, not recoded.
    void SetElTxt1(int32_t count, const uint8_t* bytes);

    // Centroid number parts (116, 122).
    int32_t GetParcSkup() const;
    void SetParcSkup(int32_t code);
    int32_t GetKu_Puvod() const;
    void SetKu_Puvod(int32_t code);
    // Clears a former territory whatever the parcel group: a 122 centroid keeps its attribute, set to 0, so
    // the element keeps its length; true when it was cleared.
    bool ClearKu_Puvod();
    // Flags 0x0002 and 0x0800 brought into line with the number; true when one changed.
    bool TestCentrFlag();
    void SetCentrDil(int32_t part);

    // Centroids (116, 122); the number accessors also serve areas (114, 123). The number setters
    // SetCentrCisA mark 0x72; the other setters leave marking to their callers.
    // A text number: its first 5 characters (UTF-8).
    void SetCentrCisA(std::string_view text, int32_t ku);
    // A numeric number c: the whole part the parcel number, the fraction × 10000 sub-number and part.
    void SetCentrCisA(int32_t sk, int32_t ku, bool Zavorka, int32_t kup, double c);
    void CentrToEditStr(int32_t& typ, int32_t& dil, std::string& text, int32_t& kup, int32_t& ku) const;
    // The edit form with the part number as lists show it ("123//2" without a sub-number).
    std::string CentrToListStr() const;
    void SetNParCis(const TNParCisRec& r);
    void SetNParCisVfk(const TParCisVFKA& v);
    void ToNParCisRec(TNParCisRec& r) const;
    void ToNParCisVfk(TParCisVFKA& v) const;
    void ToHlParCisRec(THlParCisRec_2& r) const;
    void ToCentrParam(TCentrParamRec& p) const;
    void SetDruPoz(uint8_t v);
    void SetZpVyPa(uint8_t v);
    void SetCentrKU(int32_t ku);
    int32_t GetCentrKU() const;
    // Number version 0 to 4 (116 only); other values are not written.
    int32_t CentrVerze();
    void SetCentrVerze(int32_t v);
    void SetPC_CFlag(uint32_t mask);
    void NulPC_CFlag(uint32_t mask);
    // 32 bits for 114 and 116, 16 for 122 and 123, 0 for other types.
    uint32_t GetPCFlag() const;
    uint32_t GetPC_CFlag(uint32_t mask) const { return GetPCFlag() & mask; }
    // The kind from the stored marks, the layout deciding a plain label.
    void InitCentrTyp();
    TCentType CentrTyp() const { return FTypCent; }
    void SetCentrTyp(TCentType v);
    void CentrSipka();
    void CentrMapa();
    void CentrDikat(double TxMerKoef);
    void RotCentr(double r);
    void CentrSetSize(uint8_t fnt, uint8_t cen, double width, double height);
    // The frame of the parcel number (one line) with the stored lettering and no justification.
    bool CentrNumberFrame(const TDPoint& at, uint8_t fnt, double w, double h, TRectRam& ram) const;
    // The caption suffix in lists; in project mode entry is the element's project-list entry or null.
    std::string GetProjCaption(const TMenuFastFnRec*& entry) const;
    // The centroid-index record of a centroid or area.
    void ToCentrIndex2(TCentrIndex2& r) const;

    // Centroid label layout. PozemSK: 0 plain, 1 marks of the map, 2 numeric prefixes.
    void CentrToMem(TWorkCentrRecM& m, uint8_t PozemSK, double viewRot, double TxMerKoef) const;
    // 3 cen_Dikat, 2 cen_Sipka, 1 cen_Kartol, as the buffer's own layout (wd) suggests.
    int32_t TestCentrTyp(const TWorkCentrRecM& m) const;
    // From wd: the length of the arrow under the label, with the direction and distance to its centre.
    double CentrKsipkaDel(double& smer, double& dist) const;
    // Lays out with the factor and stores the hidden share of the arrow (not marked).
    void CentrKsipka(double TxMerKoef);
    // That share of the arrow × CentrSipkaMer.
    uint16_t CentrKSipDel() const { return BodyAt<uint16_t>(20); }
    // The arrow of a label set off from its parcel's point (cf_Sipka): the share of the distance from the
    // point to the label that it runs.
    double CentrSipkaPodil() const { return CentrKSipDel() / CentrSipkaMer; }
    TWorkCentrRecM wd;

    // Dimensions (33, 112). Vertices are checked against nDimV and the body bytes present: outside them,
    // and on other types, getters give their empty values and setters do nothing. The plain vertex
    // setters write and mark 0x72 only a change; the number setter, appending and deleting mark nothing.
    int32_t DimNV() const;
    // A non-dimension reads zeros with ktyp 255; writing marks 0x72.
    TDimElemHdr DimHdr() const;
    void SetDimHdr(const TDimElemHdr& h);
    void DimToMem(TDimElemHdrM& m, double TxMerFakt, double MerFakt) const;
    // Where the lettered value of vertex k stands, from the memory form; false outside the vertices.
    bool DimTextPos(const TDimElemHdrM& m, int32_t k, TDimTextPos& pos) const;
    // Computed and measured values, their difference and limit deviation, in metres.
    double GetOmerXY(int32_t i) const;
    double GetOmerna(int32_t i) const;
    double GetDimOdch(int32_t i) const;
    double GetDimMezO(int32_t i) const;
    bool TestDimMezO(int32_t i) const;
    int32_t GetOmerMaxKK(int32_t i) const;
    // The number in the store's form; the 12-digit form.
    TCisloBoduKM GetDimCb(int32_t i) const;
    TCisloBoduK GetDimCbN(int32_t i) const;
    void SetDimCbN(int32_t i, const TCisloBoduK& cb);
    int32_t GetDimPid(int32_t i) const;
    void SetDimPid(int32_t i, int32_t v);
    TLPoint GetDimP1L(int32_t i) const;
    TDPoint GetDimP1D(int32_t i) const;
    void SetDimP1D(int32_t i, const TDPoint& p);
    TDPoint GetDimPpolD(int32_t i) const;
    void SetDimPpolD(int32_t i, const TDPoint& p);
    uint16_t GetDimKK(int32_t i) const;
    void SetDimKK(int32_t i, uint16_t kk);
    uint16_t GetDim_Flag(int32_t i) const;
    void SetDim_Flag(int32_t i, uint16_t v);
    int16_t GetDim_ox(int32_t i) const;
    void SetDim_ox(int32_t i, int16_t v);
    int16_t GetDim_oy(int32_t i) const;
    void SetDim_oy(int32_t i, int16_t v);
    int32_t GetDimKolm(int32_t i) const;
    void SetDimKolm(int32_t i, int32_t v);
    int32_t GetDim_d_L(int32_t i) const { return GetDimKolm(i); }
    int32_t GetDimStan(int32_t i) const;
    void SetDimStan(int32_t i, int32_t v);
    void DimProhod(int32_t a, int32_t b);
    void DimSmKcVc(double smer);
    void SetDimFont(uint8_t fnt, double width, double height);
    // Appends a vertex; false on a full dimension (255 vertices).
    bool AddDimVert(const TSelObjVert_2& v, bool XYfix);
    void ChangeDimVert_1(const TSelObjVert_2& v, bool XYfix);
    void MoveDimVert_1(const TDPoint& p);
    void SetDim_om_1(double value);
    void SetDim_d_1(const TDPoint& t);
    bool SetOmer12(const TLyxDVert_2N& v1, const TLyxDVert_2N& v2);
    bool DelDimVert(int32_t i);
    bool TestDimElem();
    std::string GetDimTxt(int32_t i) const;
    std::string OmerToStr(int32_t i) const;
    TDimElemHdrM wdDim; // the work record of the memory form

    // Indicated measurements (110, 117); points in the store's layout, checked as dimension vertices.
    int32_t NaznacNve() const;
    TCisloBoduKM GetNaznaCb(int32_t i) const;
    TLPoint GetNaznaXYL(int32_t i) const;
    TWRect GetNaznaAtr(int32_t i) const;
    double GetNaznaAtrX1D(int32_t i) const { return GetNaznaAtr(i).X1 * 0.05; }
    double GetNaznaAtrY1D(int32_t i) const { return GetNaznaAtr(i).Y1 * 0.05; }
    double GetNaznaAtrX2D(int32_t i) const { return GetNaznaAtr(i).X2 * 0.05; }
    double GetNaznaAtrY2D(int32_t i) const { return GetNaznaAtr(i).Y2 * 0.05; }

    // Point labels (108, 125 numbers; 109, 119 heights): the long forms in 15-digit stores, the short
    // ones in all others, whatever the element's type.
    void SetPcb0(const TDPoint& p, uint8_t cen, const TCisloBoduKM& cb, double width, double height, double rot,
                 uint8_t fnt);
    void SetPvb0(const TDPoint& p, uint8_t cen, int32_t z, const TCisloBoduKM& cb, double width, double height,
                 double rot, uint8_t fnt);
    TCisloBoduKM ToPcbCb() const;
    TCisloBoduKM ToPvbCb() const;
    // The label's number, and a height label's height in stored units, in the store's layout.
    void SetPcbCb(const TCisloBoduKM& cb);
    int32_t PvbZ() const;
    void SetPvbZ(int32_t z);
    // Up to two characters; writing marks nothing.
    std::string PcbPred() const;
    void SetPcbPred(std::string_view utf8);
    void GetPcbTxt(std::string& pred, std::string& text) const;
    void GetPvbTxt(std::string& whole, std::string& decimal, std::string& sep) const;
    std::string GetPvbTxt() const;
    // A point-number label's (108, 125) text with its prefix, a height label's (109, 119) value.
    std::string LabelText() const;
    // The flag word of a point label (flagp of a number, flagv of a height).
    uint16_t LabelFlag() const { return BodyAt<uint16_t>(18); }
    void SetLabelFlag(uint16_t v);
    // The first vertex of a polyline or area (114, 115, 121, 123) with the number; -1 without one.
    int32_t FindCbVertex(const TCisloBoduKM& cb) const;
    // Texts from lettering parameters (my the height, mx the width), cut to 8181 bytes; the head flags
    // become those of a new text (0x4000 with Kt2).
    void SetText(const TDPoint& p, const TGdsTxParam& par, std::string_view utf8, double rot, bool CentKt2);
    void SetText1(const TDPoint& p, uint8_t cen, std::string_view utf8, double width, double height, double rot,
                  bool CentKt2, uint8_t fnt);
    // Size (mx height, my width), symbol font and number of a symbol; marks nothing.
    void SetSymPar(const TGdsSymParam1& par);

    // Vertices, rings, arcs and circles. Vertex sizes and counts of line and areal bodies (0 for other
    // types); writing the vertex size of a line empties it.
    int32_t VertSize() const;
    void SetVertSize(int32_t v);
    int32_t ExtSize() const;
    int32_t nVertex() const;
    void SetnVertex(int32_t n);
    // Room for n vertices of the body's vertex size.
    void ReserveVerts(int32_t n);
    void IncVertCount();
    // The parallel offset of a line in metres (hundredths stored; a 4-byte line header has none).
    double PlOdsaz() const;
    void SetPlOdsaz(double v);
    int32_t AreaLines() const;
    int32_t AreaDatLen() const;
    // Ring k as a whole line record, and its attribute block; null when outside the body or empty.
    const uint8_t* GetAreaPl(int32_t k) const;
    const uint8_t* GetAreaAtr(int32_t k) const;
    // Every ring as a whole line record.
    std::vector<std::span<const uint8_t>> Rings() const;
    // Appends the closed line as a new ring.
    void AreaAddPl(TElemObj& obj);
    // The data length computed and the definition point of the rings stored in the areal's body.
    void SetArealDefB();
    // The same with a definition point already known (in stored units).
    void SetArealDefB(const TLPoint& def);
    // The vertex of an areal by its index over all rings: the ring index, -1 with null.
    int32_t GetAreaVertPtr(uint8_t*& rec, int32_t i);
    int32_t GetAreaVert(std::span<uint8_t> rec, int32_t i);
    // The vertex of a line or areal: i, or -1 with null.
    int32_t GetVertPtr(uint8_t*& rec, int32_t i);
    // The vertex in the 49-byte form, of this element or of a raw line record; -1 without it.
    int32_t GetVertN(TLyxVert_2& rec, int32_t i) const;
    int32_t GetVertN_Pel(std::span<const uint8_t> pel, TLyxVert_2& rec, int32_t i) const;
    bool GetExtN(TKokExtra_D& ex, int32_t i) const;
    bool GetExt(std::span<uint8_t> ext, int32_t i) const;
    void DelVert(int32_t i);
    // Geometry bytes are left as they are.
    void DelVert(int32_t i, int32_t kolik);
    // Image points ((0, 0) without the vertex) and position points (types 111, 115; undefined otherwise).
    TLPoint GetLXY(int32_t i) const;
    void SetLXY(int32_t i, const TLPoint& p);
    TDPoint GetXY(int32_t i) const;
    void SetXY(int32_t i, const TDPoint& p);
    TLPoint GetLXYpol(int32_t i) const;
    void SetLXYpol(int32_t i, const TLPoint& p);
    TDPoint GetXYpol(int32_t i) const;
    void SetXYpol(int32_t i, const TDPoint& p);
    void GetXyObrPol(int32_t i, TDPoint& obr, TDPoint& pol) const;
    // The position point also replaces the whole StatV (0x8000 defined, else 0).
    void SetXyObrPol(int32_t i, const TDPoint& obr, const TDPoint& pol);
    void TestStatV(int32_t i);
    TDPoint ElipXYD() const;
    double ElipA() const;
    double ElipB() const;
    double ElipRot() const;
    double ArcSt() const;
    double ArcSw() const;
    // The radius attribute in stored units; -2147483647 deletes it.
    int32_t R_KruhL() const { return FR_Kruh; }
    void SetR_KruhL(int32_t v);
    // The radius attribute, else the height of vertex 0.
    int32_t RadiusKL() const;
    double RadiusK() const;
    // The length in metres of the segment from vertex i to the next one.
    double GetLengthI(int32_t i) const;
    // X and Y rounded to the drawing's decimals.
    void OrizniDP(TDPoint& p) const;

    // Vertex editing (line types; the getters of numbers and geometry also read areal rings). Outside the
    // vertices getters answer their defaults and setters do nothing.
    TPlVert GetPlVert(int32_t i) const;
    void SetPlVert(int32_t i, const TPlVert& v);
    TPlVertCB GetPlVertCB(int32_t i) const;
    void SetPlVertCB(int32_t i, const TPlVertCB& v);
    TPlVertCB1 GetPlVertCB1(int32_t i) const;
    void SetPlVertCB1(int32_t i, const TPlVertCB1& v);
    TPDVert GetPDVert(int32_t i) const;
    void SetPDVert(int32_t i, const TPDVert& v);
    uint32_t GetLineAtrG(int32_t i) const;
    void SetLineAtrG(int32_t i, uint32_t g);
    TLineAtr GetLineAtr(int32_t i) const;
    void SetLineAtr(int32_t i, const TLineAtr& a);
    uint8_t GetLineAtrS(int32_t i) const;
    void SetLineAtrS(int32_t i, uint8_t v);
    uint8_t GetGeom(int32_t i) const;
    void SetGeom(int32_t i, uint8_t v);
    uint8_t GetTypCary(int32_t i) const;
    void SetTypCary(int32_t i, uint8_t v);
    uint8_t GetSilaCary(int32_t i) const;
    void SetSilaCary(int32_t i, uint8_t v);
    int32_t GetVePID(int32_t i) const;
    void SetVePID(int32_t i, int32_t v);
    int32_t GetVeZL(int32_t i) const;
    void SetVeZL(int32_t i, int32_t v);
    int32_t GetVeZLpol(int32_t i) const;
    void SetVeZLpol(int32_t i, int32_t v);
    TCisloBoduK GetVeCbN(int32_t i) const;
    void SetVeCbN(int32_t i, const TCisloBoduK& cb);
    TCisloBoduKM GetVeCbKM(int32_t i) const;
    std::string GetVeCBS(int32_t i) const;
    TKokExtra_D GetVeExN(int32_t i) const;
    void SetVeExN(int32_t i, const TKokExtra_D& ex);
    // Quality code and attribute byte: only in drawings of version above 3; (3, 0) and 0 otherwise.
    TKK2Rec GetVeKKop(int32_t i) const;
    void SetVeKKop(int32_t i, const TKK2Rec& kk);
    uint8_t GetVeBatr(int32_t i) const;
    void SetVeBatr(int32_t i, uint8_t v);
    uint16_t GetVeStat2(int32_t i) const;
    void SetVeStat2(int32_t i, uint16_t v);
    // The vertex in metres; the number in the list's form.
    int32_t GetDVertN(TLyxDVert_2N& d, int32_t i) const;
    int32_t GetDVertN_Pel(std::span<const uint8_t> pel, TLyxDVert_2N& d, int32_t i) const;
    bool PutVertN(const TLyxVert_2& v, int32_t i);
    int32_t AddVertN(const TLyxVert_2& v);
    int32_t AddVertN(const TLyxDVert_2N& d);
    // Index 0 or below inserts before the first vertex; the result is the new vertex's index + 1.
    int32_t InsVertN(const TLyxVert_2& v, int32_t i);
    // The first vertex of an element keeps geometry 0.
    int32_t AddDPoint(const TDSezRec_2& P, uint8_t geom);
    int32_t AddDPoint(const TDPoint& P, uint8_t geom);
    int32_t InsBodL(const TLyxInsBodL& P, int32_t i);
    int32_t InsDPoint(const TDPoint& P, int32_t i);
    void GetObsBod(TObsBodData& r, int32_t i) const;
    std::string TiskCb(const GseTklc& c) const;
    std::string TiskCb(const TCisloBoduKM& c) const;
    void Reverse();
    // The nearer end of a line into the area tracing's list when within Tol; the list's count, -1 for
    // circles and short lines.
    int32_t BlizKonec(const TDPoint& P, TPrusRovOsXObj* Prus, double Tol) const;
    bool UzavrenaPline() const;
    // -1 without any height, else the number of vertices without one.
    int32_t BodyMajiVysku(int32_t PrvniBez) const;
    int32_t MaBodyDiluGP() const;
    // Appends aPoly's vertices; a first vertex within SkipFirst (>= 0) of the last one is dropped. False,
    // with nothing changed, when the joined line would have more vertices than a line holds.
    bool Joint(TElemObj* aPoly, double SkipFirst);
    // aPoly reversed (aPoly itself unchanged); 1 joined, 0 not.
    int32_t JointReverse(const TElemObj* aPoly, double SkipFirst);
    // Nothing within 1 stored unit of the last vertex; the index of the last vertex.
    int32_t JointVertN(const TLyxVert_2& v);
    // Splits at the inner vertex Index: this line keeps 0..Index, NewPoly gets Index..end.
    bool UnJoint(int32_t Index, std::unique_ptr<TElemObj>& NewPoly);
    bool JsouBodyDilu() const;
    bool JsouBodyDiluVFK() const;
    // Every point where this line meets Line (or itself, with equal element numbers in Inter's working
    // record) appended to Inter; the record count, -1 when nothing was examined.
    int32_t Intersection(TElemObj& Line, TIntersectObj* Inter);
    // Crossings with the line Y = P.Y, X = P.X, or through P in direction Smer, appended to Prus; the
    // record count, -1 without a list or vertex (and for the axis scans when the element is listed).
    // LeziNa: the element number when a scan crossing lies on P, else -1.
    int32_t PrusRovnoOsaX(const TDPoint& P, TPrusRovOsXObj* Prus, int32_t& LeziNa);
    int32_t PrusRovnoOsaY(const TDPoint& P, TPrusRovOsXObj* Prus, int32_t& LeziNa);
    int32_t PrusBodSmer(const TDPoint& P, TPrusRovOsXObj* Prus, int32_t& LeziNa, double Smer);
    // Point relations. P inside the closed line or area (holes with Vnitro); NaHrane when on the outline.
    bool DpInAreal(const TDPoint& P, bool& NaHrane, bool Vnitro);
    // P on the outline within 0.009; iVrch the vertex it meets (over all rings), else -1.
    bool DpNaHraneLineObj(const TDPoint& P, int32_t& iVrch);
    // The first vertex of the line el inside this closed line or area (not in a hole).
    bool PolyLineInAreal(TElemObj& el);
    // Dim.X the distance of P's foot past the nearest segment, Dim.Y the signed offset (left positive);
    // N the segment's first vertex, -1 without one.
    void UrciVztah(const TDPoint& P, TDPoint& Dim, int32_t& N) const;
    // The point P0 of a line nearest to XY as the snapping of the store's drawing source finds it (the
    // kind and distance of the running search, the snap filter of the feature's topology kind), its
    // distance from XY (0 for a circle by centre) and the index of its segment, or of its vertex for a
    // vertex hit; false when nothing is in reach (dist then the largest double).
    bool BlizkyVert(const TDPoint& XY, int32_t& N, double& dist, TDPoint& P0);
    // FG filled with the outline, one part per ring; true when it became an active fence.
    bool AssignToFenceG(TGdsComplexElem* FG);
    // The identifier attribute of a text (kind by R.IdTyp); false with id and ElInd -1 without one.
    bool GetOpuIdRec(TVfpIdRec& R) const;
    // Appends the element's points to a work-point list (Pid cleared with Pid0); true for a closed line.
    bool ToWorkSour(int32_t OID, TWorkSour& list, bool Pid0);

    // Copies and conversions. The source's body and attributes into this element (whose type the caller
    // set), converted between the 12- and the 15-digit family where the pair is supported.
    void AssignElem(const TElemObj& src);
    // A cleared element of the same full type, level, feature, display header and number flags.
    std::unique_ptr<TElemObj> CreateToNew() const;
    // A full copy (head, display header, body, attributes) as a new element.
    std::unique_ptr<TElemObj> CopyToNew() const;
    // The source's record and attributes, not bound to a stored element (ElInd 0).
    void CopyFromElem(const TElemObj& src);
    // A new line of n vertices from vertex pos on; a part of a polygon becomes its family's polyline.
    std::unique_ptr<TElemObj> CopyToNewByPos(int32_t pos, int32_t n) const;
    // Equal heads, bodies and attribute blocks.
    bool ComparePEL(const TElemObj* other) const;
    // A new areal of this closed polyline, its ring counter-clockwise: 0, -1 not a polyline, -2 not
    // closed, -3 an area below the minimum (the areal stays null).
    int32_t ArealFromLine(std::unique_ptr<TElemObj>& areal, double minArea);
    // This closed polyline as a further ring of the areal; the same results.
    int32_t ArealFromLineAdd(TElemObj& areal, double minArea);
    // The geometry into the frame of the store's drawing source; with the flag the 12-digit number form
    // of a generation-2 copy (territory parts through the table when given). False for what such a copy
    // leaves out.
    bool TrElem(bool ToCb12, TMemKatuzeKu12* territories);
    // The record's coordinates and lengths from the store's unit into to's, the header taking the unit and
    // the reduction origin. False for a kind without a rule (areas among them), which such a copy leaves out.
    bool TrZaokr(const TDataTransfObj& to, TRoundType unit, const TDPoint& origin);

    // Geometry. Limits by type; false when they did not change, and for the types that keep them as
    // stored (ellipses and arcs).
    bool ComputeLimits();
    TDRect GetLimits();
    void StartSubEl();
    // The next segment of a polyline (115, 121); raises "Chybny element" for a damaged arc.
    bool GetSubEl(TPolySubEl2& seg);
    bool GetSubEl_Pel(std::span<const uint8_t> pel, TPolySubEl2& seg);
    int32_t SubElInd() const { return FSubEl; }
    double GetLengthL();
    // The signed area; negative for clockwise rings.
    double ComputeArea();
    double GetArea();
    double GetAreaPol();
    bool GetIsClosed() const;
    void DeFBod0(TDPoint& p);
    // The element's point numbers that are selected in the drawing's point list.
    int32_t SelBodSezCount() const;
    bool FencePresah(TGdsComplexElem& fence) const;
    bool LineNaFence(TGdsComplexElem& fence) const;
    // The perpendicular from P to a polyline: foot, signed offset (left positive) and station; true
    // when the foot lies on a segment.
    bool Normala(const TDPoint& P, TDPoint& foot, double& offset, double& station) const;
    bool NativeToPoint(double dist, TDPoint& p) const;
    // The point at half the line's length (on the chord of the span it falls in) and the length: 0, 1 for
    // the single vertex or a three-point circle's middle point, -1 for none.
    int32_t GetLineCenter(TDPoint& P, double& Len);
    TDPoint NativeToDirection() const { return {1, 0}; }
    double NativeToWinding(double x) const { return x; }
    double NativeToLength(double x) const { return x; }
    double LengthToNative(double x) const { return x; }
    // The line's points with arcs and circles replaced by chords of the tolerance.
    void ConvertToPolyPoint(std::vector<TDPoint>& list, bool append, double tol) const;
    void GetPolyOci(TPolyOci& grid, TListPolyID& cells) const;
    void SetAtr_ArcCen(bool set);
    void SetElMaxTP();
    // 1 the same polyline, -1 the same reversed, 0 otherwise.
    int32_t CompLineStr(TElemObj& other);
    // The symbol's frame in the view of the store's drawing source.
    bool GetSymbRam(TArrDP8& ram, TDPoint& ref) const;
    // The stored lettering of a text or label, and the frame of its own text in it.
    TGdsTxParam TextTxParam() const;
    bool TextFrame(TRectRam& ram, const std::string& text) const;
    // A raw line record: its signed area with arcs (and that of its position points), the quality span
    // of its vertices and the worst class of its corners; its length up to vertex Index.
    double PlochaPel(std::span<const uint8_t> pel, TKK2Rec& MaxKK, int32_t& MaxTp, bool PolomerZeZaznamu,
                     TXYpolType& JePol, double& PloPol, TKK2Rec& MinKK) const;
    double DelkaPel(std::span<const uint8_t> pel, int32_t Index, TXYpolType& JePol, double& DelkaPol,
                    int32_t& MaxKO) const;
    double ComputeLengthI(int32_t Index) const;
    // The vertex table of a line record (nothing for deleted records and other types): n vertices, nPol
    // with a position point (StatV bit 15), nGpuPol of them of a class below 4.
    void PolygFromPel(std::span<const uint8_t> elp, int32_t& n, TLyxDVert_2NDA& vv, int32_t& nGpuPol,
                      int32_t& nPol) const;
    // The quality of a polygon's vertices into stC; intermediate points of straight edges get w = 1 and
    // do not spoil the class.
    void PolygToKvalV(TLyxDVert_2NDA& vvA, int32_t n, TPolygPloRec0& stC) const;
    // A polygon's summary as the element's quality, length and areas (nothing when not evaluated).
    void AreaFromStC(const TPolygPloRec0& s);
    // The edge record of the line for the topology, and the same edge seen from its other end.
    void ToHranaTop(int32_t aIDO, bool TestNode, THranaTop& result) const;
    static void ObratHranaTop(const THranaTop& top, THranaTop& top2);

    // Feature description.
    void GetFeatRec0(TAnalFeatRecA& r) const;
    // Run i of the element as the feature statistics count it; n the number of runs.
    void GetFeatId(int32_t i, int32_t& n, TLyxFeatId& id);

    TElemHdr& eh() { return *reinterpret_cast<TElemHdr*>(FPel.get()); }
    const TElemHdr& eh() const { return *reinterpret_cast<const TElemHdr*>(FPel.get()); }
    TDispHdr& dh() { return *reinterpret_cast<TDispHdr*>(FPel.get() + sizeof(TElemHdr)); }
    const TDispHdr& dh() const { return *reinterpret_cast<const TDispHdr*>(FPel.get() + sizeof(TElemHdr)); }
    uint8_t* PEL() { return FPel.get(); }
    const uint8_t* PEL() const { return FPel.get(); }
    uint8_t* ed() { return FPel.get() + ElemHeadLen; }
    const uint8_t* ed() const { return FPel.get() + ElemHeadLen; }
    uint8_t* PAtrD() { return FAtr.get(); }
    const uint8_t* PAtrD() const { return FAtr.get(); }
    // The record as it is written: head and body, then the attribute block.
    std::span<const uint8_t> PelSpan() const { return {FPel.get(), size_t(ElemHeadLen) + size_t(eh().DLen)}; }
    std::span<const uint8_t> AtrSpan() const { return {FAtr.get(), eh().ALen_}; }

    TAbstractRepos* Own = nullptr;
    int32_t ElInd = 0; // element number, 0 when not from the store
    TObjIndex ElIdx;   // copy of the address-table entry
    int32_t ProjInd = -1;
    int32_t ElLen_ = 0; // 40 + DLen + ALen_

    // Attribute index: offsets into PAtrD of the indexed records (entry nAtr is the position
    // behind the last one read), the exchange-file identifier record (-1 none).
    std::array<int32_t, MaxAtrIndex + 1> PAtr{};
    int32_t nAtr = 0;
    int32_t ErrAtrLen = 0; // bytes left unread after a damaged record
    int32_t PAtrVfk = -1;
    int32_t FR_Kruh = UndefCoordL;
    uint32_t FAsocID = 0;

    // The centroid label's kind and version, for GetFElTyp.
    void GetCentrKind(uint8_t code);

    TTypElem FElTyp;
    TCentType FTypCent = cen_None;
    int32_t FCentrVerze = 0;

    double FLength = 0, FLengthPol = 0, FArea = 0, FAreaPol = 0;
    TXYpolType FJeAreaPol = noXYpol, FJeLengthPol = noXYpol;
    TDPoint FDefB;
    TKK2Rec FElMaKK, FElMiKK;
    int32_t FkkMax = 0;

    uint16_t ElStat = 0;
    uint8_t ElFill = 0; // 4 for an areal just built from a line
    TFeatureRec ElFeat;

private:
    TElemObj(TAbstractRepos* AOwn);
    const uint8_t* AtrRec(int32_t i) const;
    int32_t FindAtr(uint16_t kind, const uint16_t* entity, const uint8_t*& rec) const;
    template <class T> bool FirstAtrValue(uint16_t kind, T& value) const;
    bool DeleteAtr(uint16_t kind, const uint16_t* entity);
    void SetALen(int32_t n);
    void SetEFlagBit(uint16_t bit, bool on);
    // Writes a body field when it differs and marks; true when it wrote.
    // Used by several files, so defined here: each needs its own instantiations.
    template <class T> bool SetBodyField(size_t off, T v, uint16_t mark) {
        if (BodyAt<T>(off) == v)
            return false;
        SetBodyAt<T>(off, v);
        ElStat |= mark;
        return true;
    }
    const TDataTransfObj& Tr() const;
    TSezTyp RepXY() const;
    bool IsCentrNumeric() const;
    // The point, the text point and, with a font library, the frames of the laid-out label.
    void CentroidLimits(TLRect& r);
    // The line type and weight of the vertices of a line (or of the rings of an area, whose heads get V)
    // set to V's; true when a vertex differed.
    bool VerticesToDHdr(const TDispHdr& v);
    bool QualityStored() const;
    uint8_t* EditVert(int32_t i);
    const uint8_t* EditVertR(int32_t i) const;
    template <class T> T GetShortRec(int32_t i) const;
    template <class T> void SetShortRec(int32_t i, const T& v);
    bool SetVertByte(int32_t i, int32_t ofs, uint8_t v, uint16_t mark);
    template <class T> bool SetVertField(int32_t i, int32_t ofs, const T& v, uint16_t mark);
    TLyxDVert_2N EmptyDVert() const;
    void ToDVert(const TLyxVert_2& v, bool ext, TLyxDVert_2N& d) const;
    TLyxVert_2 FromDVert(const TLyxDVert_2N& d) const;
    void StoreVert(uint8_t* p, const TLyxVert_2& v) const;
    TLyxVert_2 InsTemplate(int32_t i);
    bool AnyVertGeo(uint8_t mask) const;
    static void ShortToExt(const uint8_t* p, int32_t lenV, TLyxVert_2& rec);
    // The circle through three points and the two sweeps of the arc (positive); false without one.
    static bool ArcThrough(const TDPoint& a, const TDPoint& m, const TDPoint& e, TDPoint& c, double& r,
                           double& s1, double& s2);
    static void VertToExt(const uint8_t* p, int32_t lenV, TLyxVert_2& rec);
    uint8_t Code() const;
    bool LineView(TLineBodyView& v) const;
    bool RingView(int32_t k, TLineBodyView& v) const;
    int32_t ArealField(int32_t TArealLayout::*field) const;
    const uint8_t* VertPtr(int32_t i) const;
    uint8_t* LineVert(int32_t i);
    static double ArcPartLength(const TDPoint& p1, const TDPoint& p2, const TDPoint& p3, bool second);
    bool PelView(std::span<const uint8_t> pel, TLineBodyView& v) const;
    std::span<const uint8_t> OwnPel() const;
    struct TPelPoints;
    TPelPoints PelPoints(std::span<const uint8_t> pel) const;
    TLPoint GetPelXYL(std::span<const uint8_t> pel, int32_t i) const;
    bool ClosedLineInterior(const TDPoint& P, bool& NaHrane);
    bool LineOutline(const TDPoint& P, int32_t offset, int32_t& iVrch) const;
    void AddFencePart(TGdsComplexElem& FG) const;
    TDRect LimToD(const TLRect& r) const;
    void LineLimits(TLRect& r) const;
    void IncludeFrame(const TRectRam& ram, TLRect& r) const;
    TGdsSymRec SymbParams(int32_t index) const;
    int32_t SymbIndex() const;
    void SymbolLimits(TLRect& r) const;
    // Dimensions, indicated measurements and labels: the body offset of a vertex or point (-1 outside),
    // the vertex fields by type, the measured point, the lettered frames for the limits and the fence.
    int64_t DimVertOfs(int32_t i) const;
    int64_t NaznaOfs(int32_t i) const;
    template <class T> T DimField(int32_t i, size_t ofs33, size_t ofs112) const;
    template <class T> void SetDimField(int32_t i, size_t ofs33, size_t ofs112, T v, bool always);
    TDPoint DimPoint(int32_t i) const;
    void DimLimits(TLRect& r) const;
    bool DimInFence(TGdsComplexElem& fence) const;
    bool LongLabel() const;
    bool FenceWalk(TGdsComplexElem& fence, bool circles) const;
    void ArcCenMarks(const TLineBodyView& v, bool set);
    // The body bytes present: DLen within the buffer.
    int64_t BodyAvail() const;
    // Copies: n body bytes of src (zeros beyond its buffer); the line, areal and dimension conversions.
    void CopyBodyBytes(const TElemObj& src, int32_t n);
    void AssignLine(const TElemObj& src);
    void AssignAreal(const TElemObj& src);
    void AssignDimFrom33(const TElemObj& src);
    // The checks of a closed polyline made into a ring (its signed area) and the ring added counter-clockwise.
    int32_t ArealRingFromLine(double minArea, double& area);
    void AddRingCcw(TElemObj& areal, double area) const;
    // The frame change of one line body, and the header's defaults in the 12-digit layout.
    struct TTrMap;
    void TrLineBody(uint8_t* body, int64_t avail, bool ext, bool ToCb12, TMemKatuzeKu12* territories,
                    const TTrMap& map) const;
    void HeaderTo12();
    void StoreText(const uint8_t* bytes, int32_t n);
    // The kind of the element's feature as the store's current feature.
    uint8_t StoreFeatTyp();
    void InitBuffers();
    void LoadPel(std::span<const uint8_t> pel, const std::span<const uint8_t>* atr);
    void InitVertSize(uint8_t code);
    int32_t PlHdrLen() const { return Own ? Own->FPlHdrLen : 6; }
    // Body bytes beyond the buffer read as zeros; writing grows the buffer.
    template <class T> T BodyAt(size_t off) const {
        T v{};
        if (ElemHeadLen + off + sizeof(T) <= size_t(FDatLen_))
            std::memcpy(&v, FPel.get() + ElemHeadLen + off, sizeof(T));
        return v;
    }
    template <class T> void SetBodyAt(size_t off, T v) {
        SetDataMemL(int32_t(ElemHeadLen + off + sizeof(T)));
        std::memcpy(FPel.get() + ElemHeadLen + off, &v, sizeof(T));
    }

    std::unique_ptr<uint8_t[]> FPel; // head and body
    int32_t FDatLen_ = 0;
    std::unique_ptr<uint8_t[]> FAtr; // attribute block
    int32_t FAtrLen_ = 0;
    int32_t FSubEl = -1; // the sub-element cursor

    friend class TVertReader;
};

// A line's vertices read one after another as GetXY, GetGeom and GetLineAtrG read them, from one view
// of the body taken at the start where those take one at every call; the vertices of other elements go
// through those calls. The element does not change while it is read.
class TVertReader {
public:
    explicit TVertReader(const TElemObj& el);
    TDPoint XY(int32_t i) const;
    // The stored image and position points, as GetLXY and GetLXYpol read them.
    TLPoint LXY(int32_t i) const;
    TLPoint LXYpol(int32_t i) const;
    uint8_t Geom(int32_t i) const;
    uint32_t LineAtrG(int32_t i) const;

private:
    const uint8_t* Vert(int32_t i) const { return i >= 0 && i < FV.n ? FV.Vert(i) : nullptr; }

    const TElemObj& FEl;
    TLineBodyView FV;
    bool FLine = false;    // a line body, viewed
    bool FLineAtr = false; // a line type: its vertices carry line attributes
};

// Type name for lists; any code not in the table, a deleted one included, gives "?????".
std::string ElemTypName(uint8_t typ);
// Caption suffix of a boundary line (topology kind 1) by the low byte of its line style.
std::string LineStyleSuffix(uint16_t penS, int32_t topN);
// The drawing command that makes an element of a feature kind (bit 7 ignored); 0 for none.
uint16_t FeaTypCommand(uint8_t feaTyp);
// A fast-selection entry for the analysed feature.
void FastFnFromFeat(const TAnalFeatRecA& a, TMenuFastFnRec& m);
// The culture-symbol row of a feature name (UTF-8, compared without regard to case); a zero row
// and false when there is none.
bool FindCultSymb(std::string_view name, TZnKultRec& row);
// The 28 rows, in table order.
std::span<const TZnKultRec> ZnKultTable();

} // namespace tarvo
