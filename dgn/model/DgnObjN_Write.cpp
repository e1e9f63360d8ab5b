// The writing side of the model: new elements appended one by one at the end-of-design block, each with
// its address record, complex headers completed once their components are written, and the view windows
// of the header set to the extent written.
#include "dgn/model/DgnObjN.h"

#include "dgn/model/DgnObjN_Put.h"
#include "dgn/v7/DgnObjN_Encoding.h"
#include "display/DgContext.h"  // the protocol
#include "display/GdsResFont.h" // text sizes
#include "display/lVybOci.h"
#include "foundation/DAGeom.h" // LimitElOblouk
#include "foundation/DStream.h"
#include "foundation/DStream_RecFile.h"
#include "foundation/DSysUtil_Numbers.h" // NormAngle, StupneZRad
#include "foundation/SIGLIB_CodePage.h"
#include "foundation/SIGLIB_Transf.h"
#include "platform/Format.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <type_traits>

namespace tarvo {

using namespace dgnput;

// The square of half side a about c: centre (10, 20) with a = 5 gives 5, 15, 15, 25.
TLRect dgnput::BoxAround(const TDPoint& c, double a) {
    return {DgnSatRound(c.X - a), DgnSatRound(c.Y - a), DgnSatRound(c.X + a), DgnSatRound(c.Y + a)};
}

namespace {

constexpr int32_t EndBlockBytes = 28;

// The box of n points; a 2D element's (TLPoint) spans every height.
template <class TPoint> std::array<int32_t, 6> BoxOf(const TPoint* p, int32_t n) {
    constexpr bool is3D = std::is_same_v<TPoint, TLPoint3D>;
    // The order is the three minima, then the three maxima. They start inside out so that the
    // first point sets both ends; with no points the box stays inside out. The 2D heights start at
    // full span and the loop leaves them alone.
    std::array<int32_t, 6> b = {MaxCoord, MaxCoord, is3D ? MaxCoord : -MaxCoord,
                                -MaxCoord, -MaxCoord, is3D ? -MaxCoord : MaxCoord};
    for (int32_t i = 0; i < n; ++i) {
        b[0] = std::min(b[0], p[i].X);
        b[1] = std::min(b[1], p[i].Y);
        b[3] = std::max(b[3], p[i].X);
        b[4] = std::max(b[4], p[i].Y);
        if constexpr (is3D) {
            b[2] = std::min(b[2], p[i].Z);
            b[5] = std::max(b[5], p[i].Z);
        }
    }
    return b;
}

// Writes 16 bytes from at. DgnAngleToQuat may throw, so the callers catch it and give up before
// anything reaches the file.
void PutQuat(std::vector<uint8_t>& e, size_t at, double deg) {
    std::array<uint32_t, 4> q;
    DgnAngleToQuat(deg, q);
    for (size_t i = 0; i < 4; ++i)
        PutU32(e, at + 4 * i, q[i]);
}

// Low byte first, as the file's 16-bit words are laid out.
void PutLinkWord(std::vector<uint8_t>& b, uint16_t w) {
    b.push_back(static_cast<uint8_t>(w));
    b.push_back(static_cast<uint8_t>(w >> 8));
}

} // namespace

// Builds the zeroed element with its common header; the range and the body are the caller's to
// fill. attrIndex counts words from byte 32 to the place where linkages begin: a 52-byte line
// passes 10, since 32 + 2 * 10 = 52. A wrong index would send a reader to the wrong bytes for
// attribute data.
std::vector<uint8_t> TDgnObj::NewElem(int32_t bytes, uint8_t typ, uint8_t level, uint16_t GGroup,
                                      uint16_t attrIndex, uint8_t clas, uint8_t prop,
                                      uint16_t symbology) const {
    std::vector<uint8_t> e;
    e.reserve(static_cast<size_t>(bytes + LenDb_AtrW())); // the pending linkages join it unmoved
    e.resize(static_cast<size_t>(bytes), 0);
    // Six bits hold the level, so 64 is stored as 0. Bit 0x80 marks a component, so bcomplex has
    // to be right at the moment an element is built.
    e[0] = static_cast<uint8_t>((level & 63) | (bcomplex ? 0x80 : 0));
    e[1] = typ;
    PutU16(e, 2, static_cast<uint16_t>((bytes - 4) / 2));
    PutU16(e, 28, GGroup);
    PutU16(e, 30, attrIndex);
    // This comes after the caller's own prop, so line writers that cleared the bit get it back
    // when linkages are pending.
    if (nDb_AtrN > 0)
        prop |= PropAttrData;
    PutU16(e, 32, static_cast<uint16_t>(clas | prop << 8));
    PutU16(e, 34, symbology);
    return e;
}

// Fills bytes 4 to 27, in the form that LimNewEl produces from the box.
void TDgnObj::SetElemRange(std::vector<uint8_t>& e, std::array<int32_t, 6> box) {
    std::array<uint32_t, 6> rang;
    LimNewEl(box, rang);
    for (size_t i = 0; i < 6; ++i)
        PutU32(e, 4 + 4 * i, rang[i]);
}

// Writes e over the old end block and returns the element's address, or -1 when nothing more can
// be written. One failure sets ErrWriteDgn, which blocks later appends and makes the writers
// return early. With links the pending linkages are added to e itself, so callers take the length
// from e.size() after this call.
int32_t TDgnObj::AppendElem(std::vector<uint8_t>& e, bool cells, bool links) {
    if (ErrWriteDgn || !DgnFil || !AdrFil)
        return -1;
    const int32_t linkBytes = links ? LenDb_AtrW() : 0;
    if (linkBytes > 0)
        e.insert(e.end(), db_atrW.begin(), db_atrW.begin() + linkBytes);
    // The length word counts what follows the first four bytes and is set again because e may have
    // grown: 52 bytes plus a 16-byte linkage give (68 - 4) / 2 = 32.
    PutU16(e, 2, static_cast<uint16_t>((e.size() - 4) / 2));
    // Kept aside because Set_NewEnd moves AdrEnd past the element.
    const int64_t adr = AdrEnd;
    try {
        TestGgr(DgnLoadU16(&e[28]));
        DgnFil->Seek(AdrEnd, TSeekOrigin::soBeginning);
        DgnFil->Write(e.data(), static_cast<int32_t>(e.size()));
        Set_NewEnd(e, cells);
    } catch (const std::exception&) {
        ErrWriteDgn = true;
        return -1;
    }
    return static_cast<int32_t>(adr);
}

// Completes an append: address record, drawing extent, new end of design. It relies on AdrEnd
// still pointing at the element's start and on the file position being just behind it, so it must
// directly follow the write.
void TDgnObj::Set_NewEnd(const std::vector<uint8_t>& e, bool cells) {
    TLRect r;
    DgnRangeToInt({DgnLoadU32(&e[4]), DgnLoadU32(&e[8]), DgnLoadU32(&e[12]), DgnLoadU32(&e[16]),
                   DgnLoadU32(&e[20]), DgnLoadU32(&e[24])},
                  r);
    TDgnElAdr a;
    a.eTyp = e[1];
    // Bit 0x40 is dropped; the level and the component bit stay.
    a.eLev = static_cast<uint8_t>(e[0] & ~0x40);
    a.eLen = static_cast<uint16_t>(e.size());
    a.DAdr = static_cast<uint32_t>(AdrEnd);
    // Complex and cell headers come with cells off because their range is not final yet;
    // RewriteHeader fills in their limits. A box with X1 at MaxCoord gets none either.
    if (cells && r.X1 != MaxCoord) {
        TLOkoLim lim = Oci->XY_OkoL({r.X1, r.Y1});
        Oci->XYToOkoL({r.X2, r.Y2}, lim);
        a.eLim = {lim.p1.L, lim.p2.L};
    }
    AdrFil->AddRec(&a);
    // Components do not widen the extent themselves; their header brings in the whole range
    // through RewriteHeader.
    if (cells && !bcomplex) {
        LRectIncludeXY(r.X1, r.Y1, FDgnLim);
        LRectIncludeXY(r.X2, r.Y2, FDgnLim);
    }
    // AdrEnd stops before the end block, so the next element overwrites the block instead of
    // following it.
    AdrEnd += static_cast<int64_t>(e.size());
    std::array<uint8_t, EndBlockBytes> end{};
    end[0] = end[1] = DgnEndMarker;
    DgnFil->Write(end.data(), EndBlockBytes);
    FUnsynced = true;
    ++numele;
}

// Values out of range go to the nearest limit: weight 40 becomes 31 and a negative style becomes
// 0.
uint16_t TDgnObj::WriteSymbology(uint8_t col, int32_t weight, int32_t style) {
    return DgnSymbology(col, static_cast<uint8_t>(std::clamp(weight, 0, 31)),
                        static_cast<uint8_t>(std::clamp(style, 0, 7)));
}

// Counts and reports one element left out. ErrWriteDgn is not touched, so later elements are still
// written.
void TDgnObj::Refused(const std::string& what) {
    ++Odmitnuto;
    if (const TAddPrn& prn = Disp().Protocol)
        prn(true, platform::Format("%s: %s nezapsán", {fName, what}));
}

uint16_t TDgnObj::Line2dAtr(uint16_t GGroup, uint8_t level, uint8_t clas, uint8_t prop, uint16_t symbology,
                            const TLPoint& startp, const TLPoint& endep) {
    // The writers return the number of 16-bit words written, linkages included, and 0 when nothing
    // was: a plain 2D line of 52 bytes gives 26. Complex_End takes the sum of such numbers as
    // LenEl.
    if (ErrWriteDgn)
        return 0;
    // Without pending linkages the line writers clear the attribute bit.
    std::vector<uint8_t> e =
        NewElem(52, 3, level, GGroup, 10, clas, static_cast<uint8_t>(prop & ~PropAttrData), symbology);
    PutInt(e, 36, startp.X);
    PutInt(e, 40, startp.Y);
    PutInt(e, 44, endep.X);
    PutInt(e, 48, endep.Y);
    TLRect box;
    InitLRectEmpty(box);
    // Taking the points in one by one gives an ordered box whichever way the line runs.
    LRectIncludeXY(startp.X, startp.Y, box);
    LRectIncludeXY(endep.X, endep.Y, box);
    SetElemRange(e, Box2D(box));
    return AppendElem(e, true) < 0 ? 0 : static_cast<uint16_t>(e.size() / 2);
}

uint16_t TDgnObj::Line3dAtr(uint16_t GGroup, uint8_t level, uint8_t clas, uint8_t prop, uint16_t symbology,
                            const TLPoint3D& startp, const TLPoint3D& endep) {
    if (ErrWriteDgn)
        return 0;
    std::vector<uint8_t> e =
        NewElem(60, 3, level, GGroup, 14, clas, static_cast<uint8_t>(prop & ~PropAttrData), symbology);
    const TLPoint3D p[2] = {startp, endep};
    // Each point takes 12 bytes, so the second starts at byte 48 and the element ends at 60.
    for (size_t i = 0; i < 2; ++i) {
        PutInt(e, 36 + 12 * i, p[i].X);
        PutInt(e, 40 + 12 * i, p[i].Y);
        PutInt(e, 44 + 12 * i, p[i].Z);
    }
    SetElemRange(e, BoxOf(p, 2));
    return AppendElem(e, true) < 0 ? 0 : static_cast<uint16_t>(e.size() / 2);
}

uint16_t TDgnObj::LineStr2dAtr(uint16_t GGroup, uint8_t level, uint8_t clas, uint8_t prop, uint16_t symbology,
                               int32_t nvert, const TLPoint* vert, bool Shape) {
    return LineStrAtr(GGroup, level, clas, prop, symbology, nvert, vert, Shape);
}

uint16_t TDgnObj::LineStr3dAtr(uint16_t GGroup, uint8_t level, uint8_t clas, uint8_t prop, uint16_t symbology,
                               int32_t nvert, const TLPoint3D* vert, bool Shape) {
    return LineStrAtr(GGroup, level, clas, prop, symbology, nvert, vert, Shape);
}

// Shared body of the 2D and 3D writers; the point type alone decides the vertex size and how the
// range treats heights. Vertices are written as given, so the caller of a shape supplies the
// closing point too.
template <class TPoint>
uint16_t TDgnObj::LineStrAtr(uint16_t GGroup, uint8_t level, uint8_t clas, uint8_t prop, uint16_t symbology,
                             int32_t nvert, const TPoint* vert, bool Shape) {
    if (ErrWriteDgn)
        return 0;
    // Refused before anything is built, so the file and the address records stay as they were.
    if (nvert < 1 || nvert > DgnMaxVertices) {
        Refused(platform::Format("prvek o %d vrcholech", {nvert}));
        return 0;
    }
    constexpr bool is3D = std::is_same_v<TPoint, TLPoint3D>;
    // Five 2D vertices take 38 + 8 * 5 = 78 bytes, and the attribute index 4 * 5 + 3 = 23 points
    // to the same place, 32 + 46.
    const int32_t step = is3D ? 12 : 8;
    // Without pending linkages the line writers clear the attribute bit.
    std::vector<uint8_t> e =
        NewElem(38 + step * nvert, Shape ? 6 : 4, level, GGroup, static_cast<uint16_t>(step / 2 * nvert + 3),
                clas, static_cast<uint8_t>(prop & ~PropAttrData), symbology);
    PutU16(e, 36, static_cast<uint16_t>(nvert));
    for (int32_t i = 0; i < nvert; ++i) {
        const size_t at = 38 + static_cast<size_t>(step * i);
        PutInt(e, at, vert[i].X);
        PutInt(e, at + 4, vert[i].Y);
        if constexpr (is3D)
            PutInt(e, at + 8, vert[i].Z);
    }
    SetElemRange(e, BoxOf(vert, nvert));
    return AppendElem(e, true) < 0 ? 0 : static_cast<uint16_t>(e.size() / 2);
}

// Opens a complex element and returns its address for Complex_End. The components have to be
// appended in between with bcomplex set, since NewElem marks them from it; the header itself is
// marked too if bcomplex is already set here.
int32_t TDgnObj::Complex_Ini(TDgnComplexHdr& elem, uint16_t GGroup, uint8_t level, uint8_t ElTyp,
                             uint8_t clas, uint8_t prop, uint16_t symbology) {
    if (ErrWriteDgn)
        return -1;
    // Its eight zero bytes count as attribute data: the bit is always set.
    std::vector<uint8_t> e = NewElem(DgnComplexHdrBytes, ElTyp, level, GGroup, 4, clas,
                                     static_cast<uint8_t>(prop | PropAttrData), symbology);
    // A placeholder range, replaced when the components are known.
    const std::array<int32_t, 6> ph = {-MaxCoord, MaxCoord, -MaxCoord, -MaxCoord, MaxCoord, MaxCoord};
    for (size_t i = 0; i < 6; ++i)
        PutU32(e, 4 + 4 * i, DgnSwapWordsAdd(ph[i]));
    // With cells off the placeholder reaches neither the address record nor FDgnLim.
    const int32_t adr = AppendElem(e, false);
    // Copied after the append so that elem carries the final length word. Pending linkages beyond
    // the fixed bytes stay only in the file.
    if (adr >= 0)
        std::copy(e.begin(), e.begin() + DgnComplexHdrBytes, elem.begin());
    return adr;
}

// Overwrites a header already in the file with its final contents, leaving AdrEnd alone. e must be
// no longer than the header's fixed part; linkages written behind it are then preserved.
bool TDgnObj::RewriteHeader(std::vector<uint8_t>& e, int32_t Adr, const std::array<int32_t, 6>& range) {
    std::array<int32_t, 6> box = range;
    // Puts the box in order first, because the limits below take its first three values as the low
    // corner.
    DgnNormRange(box);
    for (size_t i = 0; i < 6; ++i)
        PutU32(e, 4 + 4 * i, DgnSwapWordsAdd(box[i]));
    try {
        DgnFil->Seek(Adr, TSeekOrigin::soBeginning);
        DgnFil->Write(e.data(), static_cast<int32_t>(e.size()));
        FUnsynced = true;
    } catch (const std::exception&) {
        ErrWriteDgn = true;
        return false;
    }
    // A header that is itself a component leaves the extent to the outermost one.
    if (!(e[0] & 0x80)) {
        LRectIncludeXY(box[0], box[1], FDgnLim);
        LRectIncludeXY(box[3], box[4], FDgnLim);
    }
    // Record numbers start at 1. The search runs backwards because a header just completed lies
    // near the end, with only its components after it. Only the limits of the record change; if
    // none has this address, the header still counts as rewritten.
    for (int32_t n = AdrFil->NumRec(); n >= 1; --n) {
        TDgnElAdr a;
        if (!AdrFil->ReadRecNum(&a, n) || static_cast<int32_t>(a.DAdr) != Adr)
            continue;
        TLOkoLim cl = Oci->XY_OkoL({box[0], box[1]});
        Oci->XYToOkoL({box[3], box[4]}, cl);
        a.eLim = {cl.p1.L, cl.p2.L};
        AdrFil->WriteRecNum(&a, n);
        break;
    }
    return true;
}

// Does nothing after a failed Complex_Ini, whose -1 may be passed straight on as Adr. LenEl is in
// words and covers the components without the header.
void TDgnObj::Complex_End(TDgnComplexHdr& elem, int32_t Adr, const TLRect& lim, int32_t nEl, int32_t LenEl) {
    if (ErrWriteDgn || Adr < 0)
        return;
    std::vector<uint8_t> e(elem.begin(), elem.end());
    // The word at byte 36 counts the words behind it. A 48-byte header has the length word 22, of
    // which 22 - 17 = 5 lie behind; two components of 26 words make it 57. Linkages on the header
    // are counted through the same length word.
    PutU16(e, 36, static_cast<uint16_t>(LenEl + DgnLoadU16(&e[2]) - 17));
    PutU16(e, 38, static_cast<uint16_t>(nEl));
    if (RewriteHeader(e, Adr, Box2D(lim)))
        std::copy(e.begin(), e.end(), elem.begin());
}

int32_t TDgnObj::Arc2dAtr(uint16_t GGroup, uint8_t level, uint8_t clas, uint8_t prop, uint16_t symbology,
                          double start, double sweep, double primaxe, double secoaxe, double rotation,
                          const TDPoint& orig) {
    if (ErrWriteDgn)
        return 0;
    // A negative sweep is written as the same arc swept forwards from its other end.
    if (sweep < 0) {
        // A start of 90 with a sweep of -30 becomes a start of 60 with a sweep of 30.
        start += sweep;
        sweep = -sweep;
    }
    std::vector<uint8_t> e = NewElem(80, 16, level, GGroup, 24, clas, prop, symbology);
    try {
        PutU32(e, 40, DegToDgnAngle(sweep));
    } catch (const std::exception&) {
        return 0; // an angle that is no number writes nothing
    }
    PutInt(e, 36, AngleUnits(start));
    PutReal(e, 44, primaxe);
    PutReal(e, 52, secoaxe);
    PutInt(e, 60, AngleUnits(rotation));
    PutReal(e, 64, orig.X);
    PutReal(e, 72, orig.Y);
    TLRect r = LimArc2D(start, sweep, primaxe, secoaxe, rotation, orig);
    // A real box gets one unit of margin on each side. The empty box of an arc without positive
    // axes fails the test and stays empty.
    if (r.X1 <= r.X2)
        r = {r.X1 - 1, r.Y1 - 1, r.X2 + 1, r.Y2 + 1};
    SetElemRange(e, Box2D(r));
    return AppendElem(e, true) < 0 ? 0 : static_cast<int32_t>(e.size() / 2);
}

int32_t TDgnObj::Elip2dAtr(uint16_t GGroup, uint8_t level, uint8_t clas, uint8_t prop, uint16_t symbology,
                           double primaxe, double secoaxe, double rotation, const TDPoint& orig) {
    if (ErrWriteDgn)
        return 0;
    std::vector<uint8_t> e = NewElem(72, 15, level, GGroup, 20, clas, prop, symbology);
    PutReal(e, 36, primaxe);
    PutReal(e, 44, secoaxe);
    PutInt(e, 52, AngleUnits(rotation));
    PutReal(e, 56, orig.X);
    PutReal(e, 64, orig.Y);
    // The longer axis is used both ways, so the range holds the ellipse at any rotation without
    // working it out. Axes 300 and 100 give 300 to each side.
    const double a = std::max(primaxe, secoaxe);
    SetElemRange(e, Box2D(BoxAround(orig, a)));
    return AppendElem(e, true) < 0 ? 0 : static_cast<int32_t>(e.size() / 2);
}

int32_t TDgnObj::Elip3Datr(uint16_t GGroup, uint8_t level, uint8_t clas, uint8_t prop, uint16_t symbology,
                           double primaxe, double secoaxe, double rotation, const TDPoint3D& orig) {
    if (ErrWriteDgn)
        return 0;
    std::vector<uint8_t> e = NewElem(92, 15, level, GGroup, 30, clas, prop, symbology);
    PutReal(e, 36, primaxe);
    PutReal(e, 44, secoaxe);
    try {
        // PutQuat takes degrees, so the angle is converted here, while WriteText hands its
        // rotation over unconverted.
        PutQuat(e, 52, rotation * StupneZRad);
    } catch (const std::exception&) {
        return 0;
    }
    PutReal(e, 68, orig.X);
    PutReal(e, 76, orig.Y);
    PutReal(e, 84, orig.Z);
    const double a = std::max(primaxe, secoaxe);
    // The longer axis bounds the height as well, whatever the orientation.
    SetElemRange(e, {DgnSatRound(orig.X - a), DgnSatRound(orig.Y - a), DgnSatRound(orig.Z - a),
                     DgnSatRound(orig.X + a), DgnSatRound(orig.Y + a), DgnSatRound(orig.Z + a)});
    return AppendElem(e, true) < 0 ? 0 : static_cast<int32_t>(e.size() / 2);
}

int32_t TDgnObj::OutText(uint16_t GGroup, uint8_t level, uint8_t clas, uint8_t prop, uint16_t symbology,
                         uint8_t justification, uint8_t fontt, int32_t edfields, bool Independent,
                         double lengthfakt, double heightfakt, double rotation, const TDPoint& orig,
                         std::string_view tx, bool PosCen) {
    return MeasuredText(false, GGroup, level, clas, prop, symbology, justification, fontt, edfields,
                        Independent, lengthfakt, heightfakt, rotation, {orig.X, orig.Y, 0}, tx, PosCen);
}

int32_t TDgnObj::OutText3D(uint16_t GGroup, uint8_t level, uint8_t clas, uint8_t prop, uint16_t symbology,
                           uint8_t justification, uint8_t fontt, int32_t edfields, bool Independent,
                           double lengthfakt, double heightfakt, double rotation, const TDPoint3D& orig,
                           std::string_view tx, bool PosCen) {
    return MeasuredText(true, GGroup, level, clas, prop, symbology, justification, fontt, edfields,
                        Independent, lengthfakt, heightfakt, rotation, orig, tx, PosCen);
}

// The size of a text at factors of 1. Without a font library, or when it gives no positive size,
// each byte of the converted text counts 0.75 wide and the height is 1: "ABCD" gives 3 by 1.
TDPoint DgnTextSize(uint8_t Font, std::string_view Tx) {
    if (TGdsResFont* lib = GdsFontLib()) {
        int32_t nr = 0;
        const TDPoint s = lib->TextSize1(Font, std::string(Tx), 0, nr);
        if (s.X > 0 && s.Y > 0)
            return s;
    }
    return {0.75 * static_cast<double>(Utf8ToAnsi(Tx).size()), 1};
}

// Finds the lower left corner and the range of a text from its measured size, then leaves the
// element to WriteText.
int32_t TDgnObj::MeasuredText(bool is3D, uint16_t GGroup, uint8_t level, uint8_t clas, uint8_t prop,
                              uint16_t symbology, uint8_t justification, uint8_t fontt, int32_t edfields,
                              bool Independent, double lengthfakt, double heightfakt, double rotation,
                              const TDPoint3D& orig, std::string_view tx, bool PosCen) {
    if (ErrWriteDgn)
        return 0;
    const std::string ansi = Utf8ToAnsi(tx);
    // The limit applies to the converted bytes, since those are what is stored.
    if (ansi.size() > DgnMaxTextBytes) {
        Refused(platform::Format("text o %d bajtech", {static_cast<int32_t>(ansi.size())}));
        return 0;
    }
    const TDPoint size = DgnTextSize(fontt, tx);
    const double w = size.X * lengthfakt, h = size.Y * heightfakt;
    const double rot = rotation * std::numbers::pi / 180.0;
    const double c = rot == 0 ? 1 : std::cos(rot),
                 sn = rot == 0 ? 0 : std::sin(rot); // most texts stand upright
    TDPoint corner{orig.X, orig.Y};
    // With PosCen orig is the justification point, and the turned offset leads back to the corner;
    // otherwise orig is the corner already. For code 7 with w = 40 and h = 10, unrotated, the
    // corner lies 20 left of orig and 5 below it. A code not in the table gives no offset.
    if (PosCen) {
        // Halves of the width and height from the corner to the justification point.
        static constexpr std::array<std::pair<uint8_t, std::array<int32_t, 2>>, 9> Just = {{
            {0, {0, 2}},
            {1, {0, 1}},
            {2, {0, 0}},
            {6, {1, 2}},
            {7, {1, 1}},
            {8, {1, 0}},
            {12, {2, 2}},
            {13, {2, 1}},
            {14, {2, 0}},
        }};
        std::array<int32_t, 2> f{0, 0};
        for (const auto& [code, fxy] : Just)
            if (code == justification)
                f = fxy;
        const double dx = f[0] * w / 2, dy = f[1] * h / 2;
        corner = {orig.X - (c * dx - sn * dy), orig.Y - (sn * dx + c * dy)};
    }
    TDRect box;
    InitDRectEmpty(box);
    // The range takes in half a height below the text and half above it, so h = 10 covers -5 to
    // 15. All four corners are turned first, because any of them can be the extreme one.
    for (const TDPoint& p :
         {TDPoint{0, -0.5 * h}, TDPoint{w, -0.5 * h}, TDPoint{w, 1.5 * h}, TDPoint{0, 1.5 * h}})
        DRectIncludePt({corner.X + c * p.X - sn * p.Y, corner.Y + sn * p.X + c * p.Y}, box);
    // The heights span everything for a 3D text too.
    const std::array<int32_t, 6> range = {DgnSatRound(box.X1), DgnSatRound(box.Y1), -MaxCoord,
                                          DgnSatRound(box.X2), DgnSatRound(box.Y2), MaxCoord};
    if (Independent)
        prop |= 0x10;
    return WriteText(is3D, GGroup, level, clas, prop, symbology, justification, fontt, edfields, lengthfakt,
                     heightfakt, rotation,
                     {DgnSatRound(corner.X), DgnSatRound(corner.Y), DgnSatRound(orig.Z)}, range, ansi);
}

// For callers that already know the corner and the range: nothing is measured and the
// justification code is only stored.
int32_t TDgnObj::Tx2dAtr(uint16_t GGroup, const std::array<int32_t, 6>& LimArr, uint8_t level, uint8_t clas,
                         uint8_t prop, uint16_t symbology, uint8_t justification, uint8_t fontt,
                         double lengthfakt, double heightfakt, double rotation, int32_t edfields,
                         std::string_view tx, const TLPoint& orig) {
    if (ErrWriteDgn)
        return 0;
    const std::string ansi = Utf8ToAnsi(tx);
    if (ansi.size() > DgnMaxTextBytes) {
        Refused(platform::Format("text o %d bajtech", {static_cast<int32_t>(ansi.size())}));
        return 0;
    }
    return WriteText(false, GGroup, level, clas, prop, symbology, justification, fontt, edfields, lengthfakt,
                     heightfakt, rotation, {orig.X, orig.Y, 0}, LimArr, ansi);
}

// Expects converted text of at most DgnMaxTextBytes, because its length has to fit one byte of the
// header.
int32_t TDgnObj::WriteText(bool is3D, uint16_t GGroup, uint8_t level, uint8_t clas, uint8_t prop,
                           uint16_t symbology, uint8_t justification, uint8_t fontt, int32_t edfields,
                           double lengthfakt, double heightfakt, double rotation, const TLPoint3D& corner,
                           const std::array<int32_t, 6>& range, const std::string& ansi) {
    const auto n = static_cast<int32_t>(ansi.size());
    // The field cannot be longer than the text: 10 asked for "abc" becomes 3.
    edfields = std::clamp(edfields, 0, n);
    // The characters, then one enter-data field over the first edfields of them, padded to even.
    std::vector<uint8_t> chars(ansi.begin(), ansi.end());
    if (edfields > 0)
        chars.insert(chars.end(), {1, static_cast<uint8_t>(edfields), 0xFF});
    // Elements are measured in whole words. "abcd" with a field of 2 takes 4 + 3 = 7 bytes and one
    // of padding, giving a 68-byte 2D element.
    if (chars.size() % 2)
        chars.push_back(0);
    const auto t = static_cast<int32_t>(chars.size());
    const int32_t head = is3D ? 76 : 60;
    std::vector<uint8_t> e = NewElem(head + t, 17, level, GGroup,
                                     static_cast<uint16_t>(t / 2 + (is3D ? 22 : 14)), clas, prop, symbology);
    e[36] = fontt;
    e[37] = justification;
    // The factors are stored as multiples of 166.6666667, so a factor of 60 becomes 10000.
    PutInt(e, 38, DgnSatRound(lengthfakt * 166.6666667));
    PutInt(e, 42, DgnSatRound(heightfakt * 166.6666667));
    // The quaternion needs 16 bytes where the 2D angle needs 4, which moves the corner from byte
    // 50 to 62; with the Z value that makes the 3D head 16 bytes longer.
    if (is3D) {
        try {
            PutQuat(e, 46, rotation);
        } catch (const std::exception&) {
            return 0;
        }
        PutInt(e, 62, corner.X);
        PutInt(e, 66, corner.Y);
        PutInt(e, 70, corner.Z);
    } else {
        PutInt(e, 46, AngleUnits(rotation));
        PutInt(e, 50, corner.X);
        PutInt(e, 54, corner.Y);
    }
    // The last two bytes of the head: n counts the characters alone, without the field bytes or
    // the padding, and the other byte is the number of fields.
    e[static_cast<size_t>(head - 2)] = static_cast<uint8_t>(n);
    e[static_cast<size_t>(head - 1)] = edfields > 0 ? 1 : 0;
    std::copy(chars.begin(), chars.end(), e.begin() + head);
    SetElemRange(e, range);
    return AppendElem(e, true) < 0 ? 0 : static_cast<int32_t>(e.size() / 2);
}

// Opens a cell in the way Complex_Ini opens a complex element, to be finished by CellDira_End. The
// header is zeroed even if nothing is written, so the caller never holds stale bytes.
int32_t TDgnObj::CellDira_Ini(TDgnCellHdrBytes& elm_cell, uint8_t level) {
    elm_cell.fill(0);
    if (ErrWriteDgn)
        return -1;
    const bool is3D = Is3D();
    const int32_t bytes = is3D ? DgnCellHdr3DBytes : DgnCellHdrBytes;
    std::vector<uint8_t> e = NewElem(bytes, 2, 0, 0, 30, 0, 130, 0);
    PutU16(e, 42, 1); // class bit map
    // One bit per level in four words: level 20 sets bit 3 of the second word, at byte 46. A level
    // outside 1 to 64 sets none.
    if (level >= 1 && level <= 64)
        PutU16(e, 44 + 2 * static_cast<size_t>((level - 1) / 16),
               static_cast<uint16_t>(1u << ((level - 1) % 16)));
    // The identity transformation: the diagonal of a 2x2 or 3x3 matrix.
    for (const size_t at : is3D ? std::vector<size_t>{76, 92, 108} : std::vector<size_t>{68, 80})
        PutInt(e, at, DgnUnitScale);
    // The range is still zero here, so cells stays off until CellDira_End supplies the real one.
    const int32_t adr = AppendElem(e, false);
    if (adr >= 0)
        std::copy(e.begin(), e.begin() + bytes, elm_cell.begin());
    return adr;
}

// lim and orig are in design coordinates; the header keeps the box relative to the origin, while
// the element range stays absolute. Does nothing when Adr is negative.
void TDgnObj::CellDira_End(TDgnCellHdrBytes& elm_cell, int32_t Adr, int32_t SumLenEl, const TLRect& lim,
                           const TLPoint3D& orig) {
    if (ErrWriteDgn || Adr < 0)
        return;
    const bool is3D = Is3D();
    std::vector<uint8_t> e(elm_cell.begin(), elm_cell.begin() + (is3D ? DgnCellHdr3DBytes : DgnCellHdrBytes));
    // SumLenEl is in bytes and includes the header, unlike LenEl of Complex_End. The 38 bytes up
    // to and including this word are the 19 words taken off.
    PutU16(e, 36, static_cast<uint16_t>(SumLenEl / 2 - 19));
    if (is3D) {
        const double z = orig.Z;
        // lim has no heights, so the full span is taken relative to the origin. The sum is done in
        // double because it can leave the 32-bit range before DgnSatRound.
        const int32_t low[3] = {lim.X1 - orig.X, lim.Y1 - orig.Y, DgnSatRound(-double(MaxCoord) - z)};
        const int32_t high[3] = {lim.X2 - orig.X, lim.Y2 - orig.Y, DgnSatRound(double(MaxCoord) - z)};
        for (size_t i = 0; i < 3; ++i) {
            PutInt(e, 52 + 4 * i, low[i]);
            PutInt(e, 64 + 4 * i, high[i]);
        }
        PutInt(e, 112, orig.X);
        PutInt(e, 116, orig.Y);
        PutInt(e, 120, orig.Z);
    } else {
        // A left edge at 100 with the origin at 150 is stored as -50.
        PutInt(e, 52, lim.X1 - orig.X);
        PutInt(e, 56, lim.Y1 - orig.Y);
        PutInt(e, 60, lim.X2 - orig.X);
        PutInt(e, 64, lim.Y2 - orig.Y);
        PutInt(e, 84, orig.X);
        PutInt(e, 88, orig.Y);
    }
    if (RewriteHeader(e, Adr, Box2D(lim)))
        std::copy(e.begin(), e.end(), elm_cell.begin());
}

void TDgnObj::AddDB_Link(int32_t DB_id, uint16_t aEntity, int32_t aMslink) {
    // Once the list is full, further linkages are ignored without notice.
    if (nDb_AtrN >= DgnMaxPendingLinks)
        return;
    std::vector<uint8_t> l;
    l.reserve(16); // one allocation for the linkage
    const auto link = static_cast<uint32_t>(aMslink);
    // This id takes a short linkage of four words without aEntity; the others take eight. Both
    // split the link with its low word first, so 70000 becomes 4464 and 1.
    if (DB_id == 31225) {
        for (const uint16_t w : {uint16_t{0x1003}, uint16_t{31225}, static_cast<uint16_t>(link),
                                 static_cast<uint16_t>(link >> 16)})
            PutLinkWord(l, w);
    } else {
        const uint16_t second = DB_id == 65 ? 2050 : 3969;
        for (const uint16_t w :
             {uint16_t{0x1007}, static_cast<uint16_t>(DB_id), second, aEntity, static_cast<uint16_t>(link),
              static_cast<uint16_t>(link >> 16), uint16_t{0}, uint16_t{0}})
            PutLinkWord(l, w);
    }
    AddPendingLink(l);
}

void TDgnObj::AddDB_Link64(int32_t DB_id, uint16_t aEntity, int64_t aMslink) {
    // The id is the word 0xFFF1, written -15 or 65521.
    if ((DB_id != -15 && DB_id != 65521) || nDb_AtrN >= DgnMaxPendingLinks)
        return;
    std::vector<uint8_t> l;
    l.reserve(16); // one allocation for the linkage
    const auto link = static_cast<uint64_t>(aMslink);
    for (const uint16_t w : {uint16_t{0x1007}, uint16_t{0xFFF1}, uint16_t{3969}, aEntity})
        PutLinkWord(l, w);
    // Four words, lowest first: 0x0000000100000002 is written as 2, 0, 1, 0.
    for (int i = 0; i < 4; ++i)
        PutLinkWord(l, static_cast<uint16_t>(link >> (16 * i)));
    AddPendingLink(l);
}

// Packs the linkage directly behind the pending ones. The caller must have checked nDb_AtrN
// against DgnMaxPendingLinks, since it indexes both arrays here.
void TDgnObj::AddPendingLink(const std::vector<uint8_t>& l) {
    const int32_t at = LenDb_AtrW();
    const size_t need = static_cast<size_t>(at) + l.size();
    // The buffer only grows here, so its size may exceed the bytes in use; LenDb_AtrW gives the
    // real length.
    if (db_atrW.size() < need)
        db_atrW.resize(need);
    std::copy(l.begin(), l.end(), db_atrW.begin() + at);
    pAttrW[static_cast<size_t>(nDb_AtrN)] = at;
    AttrLW[static_cast<size_t>(nDb_AtrN)] = static_cast<int32_t>(l.size());
    ++nDb_AtrN;
}

// The end of the last pending linkage: one of 8 bytes followed by one of 16 gives 8 + 16 = 24.
int32_t TDgnObj::LenDb_AtrW() const {
    const int32_t n = std::clamp(nDb_AtrN, 0, DgnMaxPendingLinks);
    return n == 0 ? 0 : pAttrW[static_cast<size_t>(n - 1)] + AttrLW[static_cast<size_t>(n - 1)];
}

TLRect TDgnObj::LimArc2D(double start, double sweep, double primaxe, double secoaxe, double rotation,
                         const TDPoint& orig) {
    TLRect r;
    InitLRectEmpty(r);
    // Written as a negated comparison so that an axis that is not a number also yields the empty
    // box.
    if (!(primaxe > 0) || !(secoaxe > 0))
        return r;
    double st = start * RadZeStupne, rot = rotation * RadZeStupne;
    // Puts the longer axis first without changing the arc: the ellipse turns by +90 degrees and
    // the start by -90. With axes 10 and 30 and a start of 0, the start point is (10, 0) both
    // before and after.
    if (primaxe < secoaxe) {
        std::swap(primaxe, secoaxe);
        st = NormAngle(st - std::numbers::pi / 2);
        rot = NormAngle(rot + std::numbers::pi / 2);
    }
    // The affine map of the unit circle onto the ellipse.
    T2DTransf T;
    T.A10 = orig.X;
    T.A20 = orig.Y;
    T.A11 = primaxe * std::cos(rot);
    T.A12 = -secoaxe * std::sin(rot);
    T.A21 = primaxe * std::sin(rot);
    T.A22 = secoaxe * std::cos(rot);
    // The sweep goes before the start angle here, the reverse of this method's own parameters.
    const TDRect box = LimitElOblouk(T, sweep * RadZeStupne, st);
    return {DgnSatRound(box.X1), DgnSatRound(box.Y1), DgnSatRound(box.X2), DgnSatRound(box.Y2)};
}

void TDgnObj::SetDgnWin(const std::array<int32_t, 6>& L, int32_t& ier) {
    // The difference is taken in double because two extreme coordinates would overflow 32 bits.
    // The 2 percent is split about evenly: a width of 10000 gives w = 10200 and an origin 102 to
    // the left.
    const double w = std::fabs(static_cast<double>(L[3]) - L[0]) * 1.02;
    const double h = std::fabs(static_cast<double>(L[4]) - L[1]) * 1.02;
    const int32_t ox = L[0] - static_cast<int32_t>(std::lround(0.01 * w));
    const int32_t oy = L[1] - static_cast<int32_t>(std::lround(0.01 * h));
    // The X extent counts twice the width, as the file's own views do.
    const auto ex = static_cast<int32_t>(static_cast<int64_t>(2 * w) - MaxCoord);
    // Extents are stored less MaxCoord, and the subtraction is done in 64 bits before narrowing.
    const auto ey = static_cast<int32_t>(static_cast<int64_t>(h) - MaxCoord);
    ier = 0;
    int32_t e = 0;
    // Errors are joined with OR, so one variable that fails does not stop the rest and ier ends
    // nonzero if any code was.
    auto set = [&](const std::string& name, const TDgnVarValue& v) {
        SetDgnVar(name, v, e);
        ier |= e;
    };
    set("VWFUL1", uint8_t{1});
    set("VWFUL2", static_cast<uint8_t>(Is3D() ? 5 : 0));
    // The same window goes to eight views; a 3D design also gets the depth from L[2] to L[5].
    for (int32_t n = 1; n <= 8; ++n) {
        const std::string vt = "VT" + std::to_string(n);
        if (Is3D()) {
            set(vt + "ORG(3)", L[2]);
            set(vt + "EXT(3)", static_cast<int32_t>(static_cast<int64_t>(L[5]) - L[2] - MaxCoord));
        }
        set(vt + "ORG(1)", ox);
        set(vt + "ORG(2)", oy);
        set(vt + "EXT(1)", ex);
        set(vt + "EXT(2)", ey);
    }
}

} // namespace tarvo
