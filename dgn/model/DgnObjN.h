// One opened MicroStation V7 file: a 2D or 3D design file or a cell library. The model owns the file
// stream and an index of the elements' positions, reads the design-file header with the working units
// and the global origin, derives the transformation between units of resolution (UOR) and world
// coordinates, and collects at open what the display needs from special elements: the colour table,
// level symbology, level names, user line-style names and shared-cell definitions.
//
// World X grows southwards and Y westwards; the file's x axis is -Y and its y axis -X:
// x = -Y * U + GOXUOR, y = -X * U + GOYUOR, z = Z * U + GOZUOR, U the UOR per master unit.
#pragma once

#include "dgn/v7/DgnObjN_Element.h"
#include "display/DgBoxCells.h"              // TBoxCells, TBoxWalk
#include "display/DgData_SelDef.h"           // TDgnLvl
#include "display/lVybOci.h"                 // TLOkoLim
#include "foundation/DSysUtil_CompareRecs.h" // TDgnFeatureRec
#include "foundation/DSysUtil_Palette.h"     // TColorTable256
#include "foundation/DSysUtil_Types.h"       // TShortString
#include "foundation/SIGLIB.h"
#include "platform/Exception.h"

#include <array>
#include <bitset>
#include <cstdint>
#include <iosfwd>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace tarvo {

namespace platform {
class TStream;
}

class TBufStream;
class TDataTransfObj;
class TDgnDumpBytes;
class TGdsComplexElem;
struct TDgnCellPlace;
struct TDgnCopyTransf;
class TDgnCells;
class TDgnShrCellObj;
class TFile_Rec;
class TGDSourceD;
class TMemIdx;
class TMemRec;
class TxFile;
struct TDbLinkRec;

// A linkage of len bytes at p as the link groups read it: DMRS (8 bytes; DbID 0xFF13, EID and MSLINK its
// second and third word) or a 16-byte user-data linkage (DbID, SecID, EID by the entity form, the
// link); false for any other. The link goes to MaxLink.
bool DgnDbLinkKey(const uint8_t* p, int32_t len, TDgnDbLnk0& key);

// A file that the model refuses: not a V7 file, or one that cannot be scanned.
class EDgnError : public platform::Exception {
public:
    using Exception::Exception;
};

// Rounded to the nearest integer, halves away from zero; beyond 32 bits (and NaN) +-2147483647 by sign.
// Inline and without a library call: the writers round every vertex.
inline int32_t DgnSatRound(double v) {
    if (v > -2147483647.0 && v < 2147483647.0) {
        // Inside the range both the whole part and the fraction left are exact.
        const auto i = static_cast<int64_t>(v);
        const double f = v - static_cast<double>(i);
        return static_cast<int32_t>(f >= 0.5 ? i + 1 : f <= -0.5 ? i - 1 : i);
    }
    return v > 0 || v != v ? 2147483647 : -2147483647;
}

struct T2DTransf;

// The width (X) and height (Y) of a text in font units: measured by the vector font library, else 0.75 of
// the height a character of the ANSI code page.
TDPoint DgnTextSize(uint8_t Font, std::string_view Tx);

// n world points to a drawing's integer points by its transform from world coordinates (FromWorld): for a
// writer that converts apart from the drawing; TDgnObj::WorldToXY maps one point by it.
void DgnWorldToXY(const T2DTransf& t, const TDPoint* bo, size_t n, TLPoint* xy);

// A design-file variable in its decoded form, by its type letter: b a byte, c a character, v and w a
// word, i and u a 32-bit integer, d a double, r three characters of a Radix-50 word, x four raw bytes.
using TDgnVarValue =
    std::variant<uint8_t, char, uint16_t, int32_t, double, std::string, std::array<uint8_t, 4>>;

// The file's kind and the header variables read at open.
struct TDgnV {
    int32_t Dimenze = 2;
    int32_t Typ = 0; // 0 design file, 1 cell library
    // By name, indexed ones as "NAME(i)" from 1.
    std::map<std::string, TDgnVarValue, std::less<>> Var;
    // The ones the model works with.
    int32_t EU_MU = 1000; // sub-units per master unit
    int32_t EU_UOR = 1;   // UOR per sub-unit
    double GOXUOR = 0, GOYUOR = 0, GOZUOR = 0;
    uint16_t GRAFIC = 0;
    uint16_t VT1FLG = 0;
    std::array<uint16_t, 4> VT1LEV{};
};

// The most vertices a line string or shape holds; a complex header with its counts.
constexpr int32_t DgnMaxVertices = 101;
constexpr int32_t DgnComplexHdrBytes = 48;
using TDgnComplexHdr = std::array<uint8_t, DgnComplexHdrBytes>;
// A cell header written around the following elements: 92 bytes in a 2D file, 124 in a 3D one (3D range,
// 3x3 transformation and origin); the buffer holds either.
constexpr int32_t DgnCellHdrBytes = 92;
constexpr int32_t DgnCellHdr3DBytes = 124;
using TDgnCellHdrBytes = std::array<uint8_t, DgnCellHdr3DBytes>;
// The most linkages pending behind the elements written, and the longest text.
constexpr int32_t DgnMaxPendingLinks = 16;
constexpr int32_t DgnMaxTextBytes = 255;

#pragma pack(push, 1)
// A user line-style name.
struct TDgnStyleName {
    int32_t SID = 0;
    TShortString<63> Snam;
};
#pragma pack(pop)
static_assert(sizeof(TDgnStyleName) == 68);

// The identifier (up to 19 characters) and the name (up to 79) of a user-appearance entry, 8-bit text as
// stored; longer texts are cut. The cell name of a symbol's appearance, six characters.
std::string UserFeatName(const TUserFeatRec& r);
std::string UserFeatHint(const TUserFeatRec& r);
void SetUserFeatNameHint(TUserFeatRec& r, const std::string& name, const std::string& hint);
std::string UserFeatCellName(const TDgnElFeatRec& f);

class TDgnObj {
public:
    // Opens jm with the open mode (read only, or read-write with the caller's sharing flags) for the
    // source AGds (may be nullptr); an empty jm gives the file-less model (EU.MU 1000, EU.UOR 1).
    // Raises EDgnError "Chybný soubor nebo Dgn verze 8" for a file that is not a V7 file and "Chybne
    // dgn" when the element scan cannot read; the stream's exception when the file cannot be opened.
    TDgnObj(const std::string& jm, uint32_t mode, TGDSourceD* AGds);
    // Writes GRAFIC back when it moved and the file is writable.
    ~TDgnObj();
    TDgnObj(const TDgnObj&) = delete;
    TDgnObj& operator=(const TDgnObj&) = delete;

    // The header block into DgnV: 0, or -4 when the block cannot be read (the defaults stay).
    int32_t GetTcb9();
    // One header variable in the file by name, optionally indexed ("DFRANG(3)", "MU.CHR(2)"). error 0,
    // or 1 for a name not in the table, an index outside the header element, a value of another type
    // than the variable's and a file that cannot be read or written; then nothing changes.
    void GetDgnVar(std::string_view varname, TDgnVarValue& wert, int32_t& error);
    void SetDgnVar(std::string_view varname, const TDgnVarValue& wert, int32_t& error);

    void SetMerDgn(double Mer);
    // MapColor becomes the program's active colour table.
    const TColorTable256& SetColPal();
    // The text (UTF-8) in the ANSI code page to the listing writer, then CR LF; nothing without one.
    void AddLst(bool CrLf, std::string_view s);
    // Reports into LstStream (DgnObjN_List.cpp): units, origin and range; the database-linkage index
    // (nothing without linkages); the element count per type; the dump of every element whose type byte
    // (with the deletion bit) is in a.
    void List_dgn_inf();
    void List_dgn_Lnk0();
    void List_numtyp();
    void File_info(const std::bitset<256>& a);
    // A stored length or coordinate in master units.
    double MasterUnits(double stored) const;
    uint16_t GetNewGrafic() const { return FNewGrafic ? FNewGrafic : 1; }
    void TestGgr(uint16_t ggr);
    // Between a cell header's total-length word and the bytes of its components.
    int32_t TotBytes(int32_t totlength) const { return 2 * totlength - (Is3D() ? 86 : 54); }
    int32_t BytesTot(int32_t bytes) const { return (bytes + (Is3D() ? 86 : 54)) / 2; }
    // Orders the box, widens Lim_Dgn by it and gives the six stored range values of a new element.
    void LimNewEl(TLLim3D& LimPC, std::array<uint32_t, 6>& rang);
    void LimNewEl(std::array<int32_t, 6>& LimPC, std::array<uint32_t, 6>& rang);

    // Walking the index in file order, into Elem. GetElemTelo decodes the body of the header read
    // last; false (Vyk.Typ 255) when the element has none or it cannot be read.
    void StartElemList();
    bool NextElemHdr();
    bool GetElemHdr(int32_t N);
    bool GetElemTelo();
    bool GetElement(int32_t Index, TDgnElement& El);
    // Walking the elements inside a world window on the levels of the mask (level 0 always); the
    // position is the record's El_Ind.
    void StartObjekty(const TDRect& aLimOkna, const TDgnLvl& Lvl);
    bool NextObjekt();
    bool GetNextElement(TDgnElement& El);

    // Decoding.
    void DoElemHdr(TDgnElement& El);
    void DoElemTelo(TDgnElement& El);
    void DoElemAtr(TDgnElement& El);

    // Queries.
    // The last 16-byte user-data linkage of user id PId with word 2 SId (and word 3 Ent unless 0),
    // its number in aAttrN (-1 when none).
    bool FindElemAtr(TDgnElement& El, uint16_t PId, uint16_t SId, uint16_t Ent);
    // The characters of a 2D or 3D text in the legacy code page (recoded from CP852 with the flag).
    std::string GetTxtText(const TDgnElement& El) const;
    // A cell header's name, blanks trimmed, "NONAME" when empty; empty for other types.
    std::string ElemCellName(const TDgnElement& El) const;
    TDgnFeatureRec GetDgnFeatRec();
    TDgnFeatRec GetFeatRec();
    TFeatTstRec GetFeatTstRec();
    uint8_t GetElColor() const;
    void SetElColor(uint8_t Value);
    // proc once per feature of the drawing (Elem holds its element).
    void AnalFeature(const std::function<void(TDgnObj&)>& proc);
    // The index numbers of the elements whose feature matches F; false for none or without a list.
    bool ListElemFeat(std::vector<int32_t>* L, const TDgnFeatureRec& F);
    // The element's ElLen bytes back at its place. When the vertices of a line, line string or shape
    // moved, its stored range becomes theirs and its index record's cell window follows.
    bool RewriteElem(const TDgnElement& El);
    void ClearSelect();

    // Conversions. Stored points hold their values as the file does (word order, VAX doubles).
    TDPoint XYToWorld(const TLPoint& p) const;
    TDPoint DgnToWorld(const TLPoint& bo) const;
    TDPoint DgnToWorld3D(const TLPoint3D& bo) const;
    TDPoint3D DgnToWorld3D1(const TLPoint& bo) const;
    TDPoint3D DgnToWorld3D1(const TLPoint3D& bo) const;
    TDPoint Dgn2DToWorld(const TDPoint& bo) const;
    TDPoint Dgn3DToWorld(const TDPoint3D& bo) const;
    TDPoint3D DgnDToWorld(const TDPoint& bo) const;
    TDPoint3D DgnDToWorld(const TDPoint3D& bo) const;
    void WorldToDgn(const TDPoint& XY, TDPoint& bo) const;
    void WorldToDgn3D(const TDPoint3D& XY, TDPoint3D& bo) const;
    // With the millimetre factor mmToE_U; the integer forms saturate at +-2147483647.
    void XYToDgnD(double X, double Y, TDPoint& bo) const;
    void XYToDgnL(double X, double Y, TLPoint& bo) const;
    void DejBod(const TLPoint& bo, TLPoint& b) const;
    void DejBodD(const TDPoint& bo, TLPoint& b) const;
    TDPoint WorldToDP(const TDPoint& bo) const;
    TLPoint WorldToXY(const TDPoint& bo) const;
    // The transform from world coordinates to the drawing's, set when the drawing is opened.
    const T2DTransf& FromWorld() const;
    // Z by the height conversion; a height that cannot be converted gives -Y, -X, -Z of the point.
    TLPoint3D WorldToXYZ(const TDPoint3D& bo) const;
    // The DGN justification of the own model's flags (horizontal 0/16/32, vertical 0/64/128).
    static uint8_t Kt2ToDgnCentr(int32_t Kt2);
    // Length and signed area in world units; a complex element is measured over its components,
    // after which El holds its header again.
    double DelkaElem(TDgnElement& El);
    double PlochaElem(TDgnElement& El);

    // Linkages of the current element and the index of the drawing's database links.
    TDbLinkRec GetDbLink(int32_t i) const;
    void SetDbLnk0();
    // False, the element unchanged, when it holds 24 linkages or would outgrow the element buffer.
    bool AddDbAtr(TDgnElement& El, uint16_t DbTyp, uint16_t Enum, int32_t Link);
    void EraseDbAtr(TDgnElement& El, uint16_t DbTyp, uint16_t SecId, uint16_t Enum);

    // The user feature table.
    void InitUserFeat();
    void UserFeatToStream(platform::TStream& st);
    void UserFeatToFile(const std::string& jm);
    // The entries replaced by the file's.
    int32_t UserFeatFromStream(TxFile& f);
    int32_t UserFeatFromFile(const std::string& jm);
    std::unique_ptr<TMemRec> InitUFeat(const std::string& jm);
    int32_t LoadFromUFeat(TMemRec* UFeat);
    int32_t LoadFromFeaTxt(const std::string& jm);

    // Writing into a model opened read-write on a design file (DgnObjN_Write.cpp). Each writer appends its
    // element at the end-of-design block with an address record; after the first failure (ErrWriteDgn)
    // every writer returns 0 (-1) and writes nothing. Coordinates are in design units, angles in degrees.
    // The results in words count the pending linkages written behind the element.
    // The symbology word of a colour, weight and style, the weight cut to 0..31 and the style to 0..7.
    static uint16_t WriteSymbology(uint8_t col, int32_t weight, int32_t style);
    uint16_t Line2dAtr(uint16_t GGroup, uint8_t level, uint8_t clas, uint8_t prop, uint16_t symbology,
                       const TLPoint& startp, const TLPoint& endep);
    uint16_t Line3dAtr(uint16_t GGroup, uint8_t level, uint8_t clas, uint8_t prop, uint16_t symbology,
                       const TLPoint3D& startp, const TLPoint3D& endep);
    // A line string, or a shape, of 1 to DgnMaxVertices vertices: its length in words; more vertices
    // are refused with a protocol line (the caller splits).
    uint16_t LineStr2dAtr(uint16_t GGroup, uint8_t level, uint8_t clas, uint8_t prop, uint16_t symbology,
                          int32_t nvert, const TLPoint* vert, bool Shape);
    uint16_t LineStr3dAtr(uint16_t GGroup, uint8_t level, uint8_t clas, uint8_t prop, uint16_t symbology,
                          int32_t nvert, const TLPoint3D* vert, bool Shape);
    // The header of a complex chain (12) or shape (14) with a placeholder range, its file address; the
    // caller sets bcomplex, writes the components and ends it with their range, count and words.
    int32_t Complex_Ini(TDgnComplexHdr& elem, uint16_t GGroup, uint8_t level, uint8_t ElTyp, uint8_t clas,
                        uint8_t prop, uint16_t symbology);
    void Complex_End(TDgnComplexHdr& elem, int32_t Adr, const TLRect& lim, int32_t nEl, int32_t LenEl);
    // An arc and an ellipse; their length in words.
    int32_t Arc2dAtr(uint16_t GGroup, uint8_t level, uint8_t clas, uint8_t prop, uint16_t symbology,
                     double start, double sweep, double primaxe, double secoaxe, double rotation,
                     const TDPoint& orig);
    int32_t Elip2dAtr(uint16_t GGroup, uint8_t level, uint8_t clas, uint8_t prop, uint16_t symbology,
                      double primaxe, double secoaxe, double rotation, const TDPoint& orig);
    // An ellipse of a 3D file, rotated about Z by rotation radians.
    int32_t Elip3Datr(uint16_t GGroup, uint8_t level, uint8_t clas, uint8_t prop, uint16_t symbology,
                      double primaxe, double secoaxe, double rotation, const TDPoint3D& orig);
    // A text (UTF-8, stored in the ANSI code page, at most DgnMaxTextBytes bytes, else refused with a
    // protocol line) of character width lengthfakt and height heightfakt in design units, rotated by
    // rotation degrees; orig its lower-left corner, or with PosCen its justification point. edfields
    // enter-data fields span the text from its first character.
    int32_t OutText(uint16_t GGroup, uint8_t level, uint8_t clas, uint8_t prop, uint16_t symbology,
                    uint8_t justification, uint8_t fontt, int32_t edfields, bool Independent,
                    double lengthfakt, double heightfakt, double rotation, const TDPoint& orig,
                    std::string_view tx, bool PosCen);
    int32_t OutText3D(uint16_t GGroup, uint8_t level, uint8_t clas, uint8_t prop, uint16_t symbology,
                      uint8_t justification, uint8_t fontt, int32_t edfields, bool Independent,
                      double lengthfakt, double heightfakt, double rotation, const TDPoint3D& orig,
                      std::string_view tx, bool PosCen);
    // A 2D text with the caller's range (X1, Y1, Z1, X2, Y2, Z2) and origin, unmeasured.
    int32_t Tx2dAtr(uint16_t GGroup, const std::array<int32_t, 6>& LimArr, uint8_t level, uint8_t clas,
                    uint8_t prop, uint16_t symbology, uint8_t justification, uint8_t fontt, double lengthfakt,
                    double heightfakt, double rotation, int32_t edfields, std::string_view tx,
                    const TLPoint& orig);
    // A cell header around the elements that follow (the caller sets bcomplex and the name at byte 38),
    // its file address (-1 after a failure); CellDira_End gives it the range lim, the origin and the total
    // length from SumLenEl, the bytes of the header with its linkages and of every component. The header
    // has the file's dimension, with the identity transformation; a 3D one spans the whole Z axis, as
    // its element range does, and a 2D file ignores orig.Z.
    int32_t CellDira_Ini(TDgnCellHdrBytes& elm_cell, uint8_t level);
    void CellDira_End(TDgnCellHdrBytes& elm_cell, int32_t Adr, int32_t SumLenEl, const TLRect& lim,
                      const TLPoint3D& orig);
    // Pending linkages, written behind every element until the caller sets nDb_AtrN to 0: a database
    // link (65 fill, 31225 line style, any other 16 bytes with the entity and link), and the 64-bit link
    // of id -15, also written 65521 (others do nothing); beyond DgnMaxPendingLinks they are ignored.
    void AddDB_Link(int32_t DB_id, uint16_t aEntity, int32_t aMslink);
    void AddDB_Link64(int32_t DB_id, uint16_t aEntity, int64_t aMslink);
    int32_t LenDb_AtrW() const;
    int32_t nDb_AtrN = 0;
    std::array<int32_t, DgnMaxPendingLinks> pAttrW{}; // start and length of each pending linkage
    std::array<int32_t, DgnMaxPendingLinks> AttrLW{};
    // The range of an arc; empty when an axis is not positive.
    static TLRect LimArc2D(double start, double sweep, double primaxe, double secoaxe, double rotation,
                           const TDPoint& orig);
    // The eight view windows of the header over the box (X1, Y1, Z1, X2, Y2, Z2); ier the header writes'
    // error bits.
    void SetDgnWin(const std::array<int32_t, 6>& L, int32_t& ier);
    // While set, every element written is a component of the complex element opened before.
    bool bcomplex = false;

    // Placing the active cell of lib at orig (design units), scaled and turned by rotace degrees, into a
    // 2D file (DgnObjN_Cells.cpp): as a cell header with its components, the cell's words consumed; or
    // as pattern components (class 1) without a header, the cell staying active. rota and ier are not
    // used; a 3D file is refused with a protocol line.
    void PlaceCell2d(TDgnCells& lib, const TLPoint& orig, double scalex, double scaley, double rotace,
                     uint16_t ggroup, uint8_t level, uint16_t symbology, double rota, int32_t& ier);
    void PlacePattComp2d(TDgnCells& lib, const TLPoint& orig, double scalex, double scaley, double rotace,
                         uint16_t ggroup, uint8_t level, uint16_t symbology, double rota, int32_t& ier);

    // Copies and updates (DgnObjN_Copy.cpp). A copy test sees the model with its current element loaded.
    using TDgnCopyTest = std::function<bool(TDgnObj& a, platform::TStream& OutF)>;
    // The drawing into the file Jm, written whole beside it and renamed over it: non-graphic elements
    // always, graphic ones when selected (if any is) and passing Test, components with their header;
    // under the owning source's transformation key unless it is the identity. Nothing for the own file
    // (compared without case) or without a test. Whole: every element, selected or not, and the
    // components of a copied header shown to Test too (which may change them but not drop them); a
    // complex header's total length follows what its components grew by.
    void CopyToFile(const std::string& Jm, const TDgnCopyTest& Test, bool Whole = false);
    // The standard test: the element passes the owning source's selection definition.
    static bool CopyDgn1(TDgnObj& a, platform::TStream& OutF);
    // Every element (with NoData the non-graphic ones) without its entity-0 linkages, the end word and
    // the padding to 512.
    void CopyToStream(platform::TStream& Stream, bool NoData);
    // Stores the changed current element anew: the old copy (and a header's components) marked deleted,
    // the element (and its components) appended.
    void UlozZmenu();
    // Selects the listed elements that are graphic and not components; true when any was.
    bool SelectElemFromList(const std::vector<int32_t>& L);
    // A batch of selection changes posts one notice when the outermost batch ends (with SendMsg).
    void BeginUpdateSelObj();
    void EndUpdateSelObj(bool SendMsg);
    // Writes back and syncs what the model wrote since the last sync: once when a write ends (a batch, an
    // edit, the close), never per element, as one sync costs more than writing thousands of elements.
    // False (and ErrWriteDgn) when the system refuses.
    bool SyncFile();
    // Forgets what waits to be written back once its failure has been reported: the close neither tries it
    // again nor shows the file's name.
    void DropUnsynced();
    int32_t SelObjCount() const { return FSelObjCount; }
    void SetSelObjCount(int32_t Value);
    // The owning source's selection definition (SelDefTest); without one every element passes.
    bool InSelDef(const TDgnElement& El) const;
    std::function<bool(const TDgnElement& El)> SelDefTest;
    // Searches of the owning source take only elements that pass its selection definition.
    bool JeSelDef = false;
    // Whether the current element reaches into the fence (lines and line strings by their segments).
    bool FencePresah(TGdsComplexElem& Fence);
    int32_t FUpdateSelObjCount = 0;

    // Attaches the cell library jm (ECellException passes to the caller, no library then).
    void SetCelLib(const std::string& jm);

    const std::string& FileName() const { return fName; }
    bool Is3D() const { return DgnV.Dimenze == 3; }
    const TLRect& DgnLim() const { return FDgnLim; }
    uint16_t NewGrafic() const { return FNewGrafic; }
    bool Read_Only() const;
    // Records of the element index.
    int32_t CountRec() const;
    bool ReadAdr(int32_t N, TDgnElAdr& A) const;

    // File and index. fName keeps the file's real case; FileKey is its upper-cased identity.
    std::string fName;
    std::string FileKey;
    std::unique_ptr<TBufStream> DgnFil;
    std::unique_ptr<TFile_Rec> AdrFil;
    TDgnV DgnV;

    // Units and transformation.
    double U = 1; // UOR per master unit
    std::unique_ptr<TDataTransfObj> TrObj;
    double GlOr_Z = 0;
    double mmToE_U = 0;
    double TxtMult = 0;
    double Mer_Dgn = 0;
    double ScaleText = 0;

    // Cell grid of the elements' cell windows.
    std::unique_ptr<TLOciSite> Oci;
    TLRect FDgnLim;                 // 2D range of the graphic elements that are not components
    std::array<int32_t, 6> Lim_Dgn; // 3D box of every graphic element
    int64_t AdrEnd = 0;             // the end-of-design marker, where new elements go
    int32_t numele = 0;             // elements met, deleted ones included
    std::array<int32_t, 256> TypArr{};
    std::array<int32_t, 64> LvlArr{};

    // What special elements give.
    TColorTable256 MapColor{};
    std::array<uint16_t, 63> SymbLvl{};
    uint8_t SymbMask = 0;
    bool JeFill = false;
    std::array<std::string, 64> LevelName;
    bool LevelNameFlag = false;
    std::unique_ptr<TMemRec> StyleName; // TDgnStyleName by SID
    int32_t Ind_Ustyl = 0;
    int32_t Ind_TAG_SET = 0;
    std::unique_ptr<TDgnShrCellObj> ShrCellObj;

    // The index entries by their cell windows, for the walks by area.
    TBoxCells AdrCells;
    // The running area walk: its window in UOR, cell window, the entries it reads and levels.
    TLRect LimOkna;
    TLOkoLim LimO;
    TBoxWalk WalkO;
    TDgnLvl FLvl;
    int32_t FSelObjCount = 0;

    std::unique_ptr<TMemRec> UserFeat; // TUserFeatRec by Vyk
    bool JeUserFeat = false;
    std::unique_ptr<TMemIdx> DbLnk0; // TDgnDbLnk0 by DbID, SecID, EID
    int32_t ActDbLnk0 = -2;
    std::unique_ptr<TDgnCells> CelLib;

    // The current element and the complex tracking of the walks.
    TDgnElement Elem;
    int32_t StartKomlTyp = 0;
    int32_t StartKomlInd = 0;
    bool StartKomlHide = false;

    bool CP852 = false;
    uint16_t FNewGrafic = 0;
    TGDSourceD* FGDS = nullptr; // the source this model serves, not owned
    bool ErrWriteDgn = false;
    int32_t Odmitnuto = 0;  // elements refused since the drawing was opened
    bool FUnsynced = false; // written since the last SyncFile
    bool Cti_Bez_Limit = false;
    std::vector<uint8_t> db_atrW;      // the pending linkages' bytes
    std::ostream* LstStream = nullptr; // the caller's listing stream, not owned
    std::ostream* LstWriter = nullptr; // where AddLst writes while a report runs
    static constexpr char crlfw[3] = "\r\n";

private:
    void OpenFile(const std::string& jm, uint32_t mode);
    void SetUnits();
    void BuildElemIndex();
    void LoadColorTable(int32_t Ind);
    void LoadLevelSymbology(int32_t Ind);
    void LoadFillSetting(int32_t Ind);
    void LoadLevelNames(int32_t Ind);
    void LoadStyleNames();

public:
    // The entries of a line-style name element (type 66, level 23): from byte 40 a 32-bit id and a
    // zero-ended name each, up to an id 0; a name that runs to the element's end is cut there and ends
    // the list. Names as they stand in the file.
    static std::vector<std::pair<int32_t, std::string>> StyleNameEntries(const uint8_t* e, size_t len);

private:
    // The bytes of index record Ind's element, cut to what it holds; empty when it cannot be read.
    std::vector<uint8_t> ReadElemBytes(int32_t Ind) const;
    bool ReadElemHdr(int32_t N, TDgnElement& El);
    bool ReadElemTelo(TDgnElement& El);
    void TrackComplex(TDgnElement& El);
    static uint16_t ElSymbology(const TDgnElement& El);
    void ElemVertices(const TDgnElement& El, std::vector<TDPoint>& V) const;
    int32_t ComponentCount(const TDgnElement& El) const;
    double DelkaJednoho(const TDgnElement& El) const;
    void CreateDbLnk0();
    // The append procedure: an element's bytes with its header fields, its range (Lim_Dgn widened), and
    // the element written at AdrEnd with its address record (cells: of its range) and the end block
    // behind it; the element's address, -1 after a failure.
    std::vector<uint8_t> NewElem(int32_t bytes, uint8_t typ, uint8_t level, uint16_t GGroup,
                                 uint16_t attrIndex, uint8_t clas, uint8_t prop, uint16_t symbology) const;
    void SetElemRange(std::vector<uint8_t>& e, std::array<int32_t, 6> box);
    // Appends the pending linkages to e (unless links is false), sets its words to follow and writes it.
    int32_t AppendElem(std::vector<uint8_t>& e, bool cells, bool links = true);
    // A header's first bytes written again at Adr with its final range (put into e), which its address
    // record and the design range take too.
    bool RewriteHeader(std::vector<uint8_t>& e, int32_t Adr, const std::array<int32_t, 6>& box);
    // OutText and OutText3D; the element of a text in the ANSI code page with its corner and range.
    int32_t MeasuredText(bool is3D, uint16_t GGroup, uint8_t level, uint8_t clas, uint8_t prop,
                         uint16_t symbology, uint8_t justification, uint8_t fontt, int32_t edfields,
                         bool Independent, double lengthfakt, double heightfakt, double rotation,
                         const TDPoint3D& orig, std::string_view tx, bool PosCen);
    int32_t WriteText(bool is3D, uint16_t GGroup, uint8_t level, uint8_t clas, uint8_t prop,
                      uint16_t symbology, uint8_t justification, uint8_t fontt, int32_t edfields,
                      double lengthfakt, double heightfakt, double rotation, const TLPoint3D& corner,
                      const std::array<int32_t, 6>& range, const std::string& ansi);
    // An element the drawing cannot hold: counted and reported to the protocol.
    void Refused(const std::string& what);
    // A line string or shape: TPoint a TLPoint for 2 coordinates a vertex, a TLPoint3D for 3.
    template <class TPoint>
    uint16_t LineStrAtr(uint16_t GGroup, uint8_t level, uint8_t clas, uint8_t prop, uint16_t symbology,
                        int32_t nvert, const TPoint* vert, bool Shape);
    void AddPendingLink(const std::vector<uint8_t>& l);
    void PlaceComponents(TDgnCells& lib, const TDgnCellPlace& T, const TLRect& cellBox, uint16_t ggroup,
                         uint8_t level, uint16_t symbology, bool point, bool pattern);
    // A component placed in e by type; its new X/Y range (empty for a type left as it is).
    TLRect PlacedRange(std::vector<uint8_t>& e, const TDgnCellPlace& T, const TLRect& cellBox, bool pattern);
    bool CopyTransform(const TDgnCopyTransf& T, std::vector<uint8_t>& e, TLRect& r) const;
    bool MoveElem(const TDgnElement& El);
    void ListElemHeader(const TDgnElement& El);
    std::string LinkageLine(const TDgnDumpBytes& b, size_t at, int32_t len) const;
    void ListElemBody(const TDgnElement& El);
    void ListDimension(const TDgnDumpBytes& b);
    void ListApplicationData(const TDgnDumpBytes& b);
    void Set_NewEnd(const std::vector<uint8_t>& e, bool cells);
    // Position and type of a variable reference; false for one the header element does not hold.
    static bool LocateVar(std::string_view varname, int32_t& pos, char& type);
};

} // namespace tarvo
