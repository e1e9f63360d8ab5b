/*
 * Indexes the cells of a DGN cell library by name and copies a selected cell into a 2D drawing,
 * either as a cell with its header or as loose pattern components. The TDgnCells constructor scans
 * the library once and keeps a name and file offset for each cell. GetCel loads one header and
 * points celadr and cellen at the components, which ElemCelLib then hands out one at a time, using
 * both up. The placing methods of TDgnObj work on lib.ActCel, so a cell must be selected there
 * first. PlaceComponents takes the elements from ElemCelLib, PlacedRange moves them in place, and
 * AppendElem writes them.
 */
#include "dgn/model/DgnObjN_Cells.h"

#include "dgn/model/DgnObjN.h"
#include "dgn/model/DgnObjN_Put.h"

#include "dgn/v7/DgnObjN_Encoding.h"
#include "display/DgData_D.h" // ClearDecoded
#include "foundation/DMemRec.h"
#include "foundation/DStream.h"
#include "platform/Format.h"
#include "platform/Utf8.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <numbers>

namespace tarvo {

using namespace dgnput;

namespace {

// Plain byte order of the names. IndexOf searches with this same order, so its key must be trimmed
// and upper-cased before the search.
CompareType CompCellName(const void* P1, const void* P2) {
    const std::string a = static_cast<const TDgnCellAdr*>(P1)->Name.Str();
    const std::string b = static_cast<const TDgnCellAdr*>(P2)->Name.Str();
    return a < b ? -1 : a > b ? 1 : 0;
}

std::string TrimName(std::string s) {
    const size_t b = s.find_first_not_of(' ');
    return b == std::string::npos ? std::string() : s.substr(b, s.find_last_not_of(' ') - b + 1);
}

// Expects the type with its top bit already masked off. Type 1, the cell header, is on the list,
// so the scan takes the library's limits from the first drawable element behind it.
bool NonGraphicInLibrary(int32_t typ) {
    return typ == 1 || typ == 5 || typ == 8 || typ == 9 || typ == 10 || typ == 66 || typ == 87 || typ == 88;
}

} // namespace

// Nine words of three Rad50 characters each give 27 characters, the width ListCell reserves for
// this column.
std::string TDgnCelElem::CelPop() const {
    // The words are read from the packed header's bytes.
    const auto* d = reinterpret_cast<const uint8_t*>(&cel) + offsetof(TDgnCellHdr, Desc);
    std::string s;
    for (int32_t i = 0; i < 9; ++i)
        s += Rad50ToStr(DgnLoadU16(d + 2 * i));
    return s;
}

// Walks the library element by element. Without an end marker ier stays -254, but the cells found
// so far remain usable; a file with no complete first element throws.
TDgnCells::TDgnCells(const std::string& j)
    : FFileName(j), fCel(std::make_unique<TBufStream>(j, fmOpenRead | fmShareDenyNone, 32768)),
      cAdr(std::make_unique<TMemRec>(sizeof(TDgnCellAdr), 0, 64)) {
    FSize = fCel->GetSize();
    int64_t pos = 0;
    bool first = true;
    bool graphic = false;
    ier = -254;
    while (pos + 2 <= FSize) {
        std::array<uint8_t, DgnHeaderBytes> h{};
        fCel->Seek(pos, TSeekOrigin::soBeginning);
        // Only two bytes are read at first because the end marker may be the last thing in the
        // file, with no full header behind it.
        fCel->Read(h.data(), 2);
        if (h[1] == DgnEndMarker) {
            ier = 0;
            break;
        }
        if (pos + DgnHeaderBytes > FSize)
            break;
        fCel->Read(h.data() + 2, DgnHeaderBytes - 2);
        if (first) {
            // The first element must be of type 5, otherwise the file is rejected before anything
            // is indexed.
            if ((h[1] & 127) != 5)
                throw ECellException(j + "\r" + "Soubor není knihovna buněk CEL");
            cdim = h[0] == 200 ? 3 : 2;
            first = false;
        }
        if (!graphic && !NonGraphicInLibrary(h[1] & 127)) {
            graphic = true;
            adrfst = pos;
            for (int i = 0; i < 6; ++i)
                Lim_Dgn[i] = DgnSwapWordsOfs(DgnLoadU32(&h[4 + 4 * i]));
        }
        // The stored length counts the words after the first four bytes: 44 words make an element
        // of 92 bytes. Even a stored zero gives 4, so the scan moves on at each turn.
        const int32_t len = DgnLoadU16(&h[2]) * 2 + 4;
        // The type byte is compared unmasked, so a cell header with its top bit set is left out of
        // the index.
        if (h[1] == 1 && pos + static_cast<int64_t>(sizeof(TDgnCellHdr)) <= FSize) {
            std::array<uint8_t, sizeof(TDgnCellHdr)> c;
            fCel->Seek(pos, TSeekOrigin::soBeginning);
            fCel->Read(c.data(), static_cast<int32_t>(c.size()));
            const uint8_t* name = c.data() + offsetof(TDgnCellHdr, Name);
            TDgnCellAdr a;
            a.Name.Assign(TrimName(Rad50ToStr(DgnLoadU16(name)) + Rad50ToStr(DgnLoadU16(name + 2))));
            a.Adr = static_cast<int32_t>(pos);
            cAdr->AppendRecord(&a);
            cAdr->Post();
        }
        pos += len;
    }
    if (first)
        throw ECellException(j + "\r" + "Soubor není knihovna buněk CEL");
    // The order is set once all the records are in; the binary search in IndexOf depends on it.
    cAdr->SetComp(CompCellName);
}

TDgnCells::~TDgnCells() = default;

int32_t TDgnCells::Count() const {
    return cAdr->Count();
}

bool TDgnCells::GetCel(int32_t n, TDgnCelElem& ActCel) {
    // Cleared first, so that any failure below leaves no cell selected; ElemCelLib and the placing
    // methods test celi for this.
    ActCel.celi = -1;
    if (n < 0 || n >= Count() || !cAdr->ReadRec(&ActCel.CelInd, n))
        return false;
    const int64_t pos = ActCel.CelInd.Adr;
    if (pos + static_cast<int64_t>(sizeof(TDgnCellHdr)) > FSize)
        return false;
    fCel->Seek(pos, TSeekOrigin::soBeginning);
    fCel->Read(&ActCel.cel, sizeof ActCel.cel);
    ActCel.celi = n;
    // Components start right behind the header. DescWords counts from byte 38, that is word 19,
    // and the header takes Wtf + 2 words, so DescWords - Wtf + 17 words remain. With Wtf 44 and
    // DescWords 100 that is 73 words, or 146 bytes.
    ActCel.celadr = pos + ActCel.cel.Wtf * 2 + 4;
    // Components that would run past the end of the file stop there.
    ActCel.cellen = std::clamp<int32_t>((ActCel.cel.DescWords - ActCel.cel.Wtf + 17) * 2, 0,
                                        static_cast<int32_t>(std::max<int64_t>(0, FSize - ActCel.celadr)));
    ActCel.DelEl = 0;
    return true;
}

// A name holds two Rad50 words, six characters, so the key is cut to six before trimming:
// "lampa12" is looked up as "LAMPA1". Returns -1 when nothing matches.
int32_t TDgnCells::IndexOf(const std::string& jmcel) const {
    TDgnCellAdr key;
    key.Name.Assign(platform::UpperCaseUtf8(TrimName(jmcel.substr(0, 6))));
    return cAdr->BinSearch(&key) ? cAdr->FindInd() : -1;
}

bool TDgnCells::GetCelName(const std::string& jmcel, TDgnCelElem& ActCel) {
    const int32_t i = IndexOf(jmcel);
    if (i < 0) {
        ActCel.celi = -1;
        return false;
    }
    return GetCel(i, ActCel);
}

bool TDgnCells::FindCell(const std::string& jmcel) const {
    return IndexOf(jmcel) >= 0;
}

// Reads the next component and moves celadr and cellen past it, so a second pass needs GetCel
// again or both values put back. DelEl receives the element's length in bytes.
bool TDgnCells::ElemCelLib(TDgnCelElem& ActCel, TDgnElement& El) {
    if (ActCel.celi < 0 || ActCel.cellen < 4 || ActCel.celadr + 4 > FSize)
        return false;
    uint8_t h[4];
    fCel->Seek(ActCel.celadr, TSeekOrigin::soBeginning);
    fCel->Read(h, 4);
    const int32_t len = DgnLoadU16(h + 2) * 2 + 4;
    // The length must fit the element buffer, the rest of the cell and the file. Zeroing cellen
    // ends the cell here, since the start of a following element can't be found from a bad length.
    if (len < DgnHeaderBytes || len > DgnMaxElemBytes || len > ActCel.cellen || ActCel.celadr + len > FSize) {
        ActCel.cellen = 0;
        return false;
    }
    ClearDecoded(El);
    std::memcpy(El.E.data(), h, 4);
    fCel->Read(El.E.data() + 4, len - 4);
    DgnDecodeHeader(El);
    ActCel.DelEl = len;
    ActCel.celadr += len;
    ActCel.cellen -= len;
    return true;
}

// Reads into its own TDgnCelElem, which leaves the selection in ActCel alone. The number paired
// with each text is the index GetCel takes.
void TDgnCells::ListCell(std::vector<std::pair<std::string, int32_t>>& lst) {
    TDgnCelElem c;
    for (int32_t i = 0; i < Count(); ++i)
        if (GetCel(i, c))
            lst.emplace_back(platform::Format("%-8s %-27s %d", {c.CelInd.Name.Str(), c.CelPop(), c.cel.CellTyp}), i);
}

// The placement of a cell: rotation, scales and origin; points are rounded after the turn.
struct TDgnCellPlace {
    TDgnCellPlace(const TLPoint& o, double sx, double sy, double rotace)
        : Orig(o), Sx(sx), Sy(sy), Rot(rotace) {
        const double r = rotace * std::numbers::pi / 180.0;
        // Scaling comes first, along the cell's own axes, and then the turn. With sx 2, sy 1 and
        // 90 degrees the point (10, 0) lands at (0, 20) from the origin.
        A11 = sx * std::cos(r);
        A12 = -sy * std::sin(r);
        A21 = sx * std::sin(r);
        A22 = sy * std::cos(r);
    }
    TLPoint P(int32_t x, int32_t y) const {
        // The offset is rounded before the origin is added, so a cell keeps the same rounded shape
        // wherever it is placed.
        return {DgnSatRound(Orig.X + std::round(A11 * x + A12 * y)),
                DgnSatRound(Orig.Y + std::round(A21 * x + A22 * y))};
    }
    TDPoint D(double x, double y) const { return {Orig.X + A11 * x + A12 * y, Orig.Y + A21 * x + A22 * y}; }
    // The box of a rectangle's four corners placed.
    TLRect Box(const TLRect& r) const {
        TLRect b;
        InitLRectEmpty(b);
        // All four corners are needed once the cell is turned. A square from (0, 0) to (10, 10) at
        // 45 degrees spans X -7 to 7 and Y 0 to 14, while its two stored corners alone would give
        // no width.
        for (const TLPoint& c : {P(r.X1, r.Y1), P(r.X2, r.Y1), P(r.X2, r.Y2), P(r.X1, r.Y2)})
            LRectIncludePt(c, b);
        return b;
    }
    TLPoint Orig;
    double Sx, Sy, Rot;
    double A11 = 1, A12 = 0, A21 = 0, A22 = 1;
};

namespace {

TLRect StoredRange(const std::vector<uint8_t>& e) {
    TLRect r;
    DgnRangeToInt({DgnLoadU32(&e[4]), DgnLoadU32(&e[8]), DgnLoadU32(&e[12]), DgnLoadU32(&e[16]),
                   DgnLoadU32(&e[20]), DgnLoadU32(&e[24])},
                  r);
    return r;
}

// The library cell's range, copied out of its packed header.
TLRect LibCellRange(const TDgnCelElem& c) {
    std::array<uint32_t, 6> range;
    std::memcpy(range.data(), reinterpret_cast<const uint8_t*>(&c.cel) + offsetof(TDgnCellHdr, Range), sizeof range);
    TLRect r;
    DgnRangeToInt(range, r);
    return r;
}

// Counts the six range values from byte 4, so 2 is the low Z and 5 the high Z.
int32_t StoredZ(const std::vector<uint8_t>& e, size_t i) {
    return DgnSwapWordsOfs(DgnLoadU32(&e[4 + 4 * i]));
}

} // namespace



// Writes a new cell header built from the library's and then its components, which must follow it
// directly. The components are used up, so the cell has to be selected again before the next
// placing.
void TDgnObj::PlaceCell2d(TDgnCells& lib, const TLPoint& orig, double scalex, double scaley, double rotace,
                          uint16_t ggroup, uint8_t level, uint16_t symbology, double /*rota*/, int32_t& /*ier*/) {
    TDgnCelElem& c = lib.ActCel;
    if (c.celi < 0 || ErrWriteDgn)
        return;
    if (Is3D()) {
        Refused("buňka do 3D výkresu");
        return;
    }
    const TDgnCellPlace T(orig, scalex, scaley, rotace);
    const TLRect cr = LibCellRange(c);
    const TLRect box = T.Box(cr);
    const uint8_t props = static_cast<uint8_t>(c.cel.Props >> 8);
    const bool point = props == DgnPointCellProps;
    std::vector<uint8_t> e = NewElem(DgnCellHdrBytes, 2, 0, ggroup, 30, 0, static_cast<uint8_t>(props & ~PropAttrData),
                                     point ? symbology : 0);
    PutU16(e, 36, static_cast<uint16_t>(c.cel.DescWords + LenDb_AtrW() / 2 + 11));
    const uint8_t* name = reinterpret_cast<const uint8_t*>(&c.cel) + offsetof(TDgnCellHdr, Name);
    PutU16(e, 38, DgnLoadU16(name));
    PutU16(e, 40, DgnLoadU16(name + 2));
    PutU16(e, 42, 1);
    // One bit per level over four 16-bit words: level 20 sets bit 3 of the second word, at byte
    // 46.
    if (level >= 1 && level <= 64)
        PutU16(e, 44 + 2 * static_cast<size_t>((level - 1) / 16), static_cast<uint16_t>(1u << ((level - 1) % 16)));
    PutInt(e, 52, cr.X1);
    PutInt(e, 56, cr.Y1);
    PutInt(e, 60, cr.X2);
    PutInt(e, 64, cr.Y2);
    const double m[4] = {T.A11, T.A12, T.A21, T.A22};
    for (size_t i = 0; i < 4; ++i)
        PutInt(e, 68 + 4 * i, DgnSatRound(m[i] * DgnUnitScale));
    PutInt(e, 84, orig.X);
    PutInt(e, 88, orig.Y);
    SetElemRange(e, Box2D(box));
    AppendElem(e, true);
    PlaceComponents(lib, T, box, ggroup, level, symbology, point, false);
}

// Places the components without a cell header, so each one stands in the drawing by itself.
void TDgnObj::PlacePattComp2d(TDgnCells& lib, const TLPoint& orig, double scalex, double scaley, double rotace,
                              uint16_t ggroup, uint8_t level, uint16_t symbology, double /*rota*/,
                              int32_t& /*ier*/) {
    TDgnCelElem& c = lib.ActCel;
    if (c.celi < 0 || ErrWriteDgn)
        return;
    if (Is3D()) {
        Refused("vzor do 3D výkresu");
        return;
    }
    const TDgnCellPlace T(orig, scalex, scaley, rotace);
    const TLRect cr = LibCellRange(c);
    // ElemCelLib changes both values while reading, so they are kept here and put back afterwards.
    const int64_t pos = c.celadr;
    const int32_t left = c.cellen;
    PlaceComponents(lib, T, T.Box(cr), ggroup, level, symbology, false, true);
    // The same cell places again at once.
    c.celadr = pos;
    c.cellen = left;
}

// Shared by both placing methods. A complex shape's header goes out before its components, when
// its box isn't known yet; the box is gathered as they pass and the header is rewritten after the
// last one.
void TDgnObj::PlaceComponents(TDgnCells& lib, const TDgnCellPlace& T, const TLRect& cellBox, uint16_t ggroup,
                              uint8_t level, uint16_t symbology, bool point, bool pattern) {
    TDgnCelElem& c = lib.ActCel;
    const bool wasComplex = bcomplex;
    bcomplex = !pattern; // components of a cell never widen the design range
    int32_t inComplex = 0;  // components of a complex element still to come
    int32_t shapeAdr = -1, shapeLeft = 0;
    std::vector<uint8_t> shapeHdr;
    TLRect shapeBox;
    TDgnElement El;
    while (lib.ElemCelLib(c, El)) {
        std::vector<uint8_t> e(El.E.begin(), El.E.begin() + c.DelEl);
        const uint8_t t = e[1] & 0x7F;
        // Taken before the count is renewed below, so a complex header doesn't count itself. A
        // header with 3 at byte 38 marks exactly the next three elements.
        const bool component = inComplex > 0;
        if (component)
            --inComplex;
        if (pattern) {
            PutU16(e, 28, ggroup);
            PutU16(e, 34, symbology);
            e[32] = 1; // the pattern-component class
            // A complex shape header keeps its level; the components of a complex element stay its own.
            if (t != 14)
                e[0] = static_cast<uint8_t>((level & 63) | (component ? 0x80 : 0));
            else if (!component)
                e[0] &= 0x3F;
        } else {
            if (point)
                PutU16(e, 34, symbology);
            // Inside a cell every element carries the complex bit 0x80. Level 64 is stored as 0 by
            // the mask.
            e[0] = static_cast<uint8_t>((level & 63) | 0x80);
        }
        const TLRect r = PlacedRange(e, T, cellBox, pattern);
        if ((t == 12 || t == 14) && e.size() >= 40)
            inComplex = DgnLoadU16(&e[38]);
        if (shapeLeft > 0 && !(t == 14)) {
            if (r.X1 <= r.X2) {
                LRectIncludeXY(r.X1, r.Y1, shapeBox);
                LRectIncludeXY(r.X2, r.Y2, shapeBox);
            }
        }
        if (ErrWriteDgn)
            continue; // the rest is read, not written
        const int32_t adr = AppendElem(e, true, false);
        if (t == 14 && e.size() >= 40) {
            shapeAdr = adr;
            shapeHdr.assign(e.begin(), e.begin() + DgnComplexHdrBytes);
            shapeLeft = DgnLoadU16(&e[38]);
            // From here the box collects the components' ranges; one with an empty range adds
            // nothing but is still counted.
            InitLRectEmpty(shapeBox);
        } else if (shapeLeft > 0 && --shapeLeft == 0 && shapeAdr >= 0 && shapeBox.X1 <= shapeBox.X2) {
            RewriteHeader(shapeHdr, shapeAdr,
                          {shapeBox.X1, shapeBox.Y1, StoredZ(shapeHdr, 2), shapeBox.X2, shapeBox.Y2, StoredZ(shapeHdr, 5)});
        }
    }
    bcomplex = wasComplex;
}

// Moves the element's geometry inside e, stores the new range in its header and returns it. An
// empty result, with X1 above X2, tells the caller there is nothing to add to a shape's box.
TLRect TDgnObj::PlacedRange(std::vector<uint8_t>& e, const TDgnCellPlace& T, const TLRect& cellBox, bool pattern) {
    const uint8_t t = e[1] & 0x7F;
    TLRect r;
    InitLRectEmpty(r);
    auto pt = [&](size_t at, bool inRange) {
        const TLPoint p = MovePoint(e, at, T);
        if (inRange)
            LRectIncludePt(p, r);
    };
    // Writes the scaled half-axes back and returns the larger one. Half-axes 100 and 40 with
    // scales 1 and 3 become 100 and 120, and the result is 120, enough to cover the curve at any
    // rotation.
    auto axes = [&](size_t at) {
        const double a = GetReal(e, at) * T.Sx, b = GetReal(e, at + 8) * T.Sy;
        PutReal(e, at, a);
        PutReal(e, at + 8, b);
        return std::max(std::fabs(a), std::fabs(b));
    };
    auto centre = [&](size_t at) { return MoveCentre(e, at, T); };
    auto around = [&](const TDPoint& c, double a) { r = BoxAround(c, a); };
    const size_t n = e.size();
    switch (t) {
    case 2:
        if (pattern || n < 92)
            break;
        r = T.Box(StoredRange(e));
        pt(84, false);
        break;
    case 3:
        if (n >= 52) {
            pt(36, true);
            pt(44, true);
        }
        break;
    case 22:
        if (pattern)
            break;
        [[fallthrough]];
    case 4:
    case 6:
        if (n >= 38) {
            // The stored point count is limited to what the element can hold: 70 bytes have room
            // for (70 - 38) / 8 = 4 points, even if the count says 5.
            const size_t k = std::min<size_t>(DgnLoadU16(&e[36]), (n - 38) / 8);
            for (size_t i = 0; i < k; ++i)
                pt(38 + 8 * i, true);
        }
        break;
    case 12:
        r = cellBox;
        break;
    case 15:
        if (n >= 72) {
            // Angles are stored as 360000 units per degree, so 16200000 is 45 degrees; the cell's
            // rotation is added in degrees.
            PutInt(e, 52, AngleUnits(GetInt(e, 52) / 360000.0 + T.Rot));
            const double a = axes(36);
            around(centre(56), a);
        }
        break;
    case 16:
        if (n >= 80) {
            const double rot = GetInt(e, 60) / 360000.0 + T.Rot;
            PutInt(e, 60, AngleUnits(rot));
            // Must run before LimArc2D below, which reads the half-axes back from e and needs them
            // already scaled.
            const double a = axes(44);
            const TDPoint c = centre(64);
            if (pattern)
                around(c, a);
            else
                r = LimArc2D(GetInt(e, 36) / 360000.0, DgnAngleToDeg(DgnLoadU32(&e[40])), std::fabs(GetReal(e, 44)),
                             std::fabs(GetReal(e, 52)), rot, c);
        }
        break;
    case 17:
        if (n >= 58) {
            r = T.Box(StoredRange(e));
            PutInt(e, 46, AngleUnits(GetInt(e, 46) / 360000.0 + T.Rot));
            PutInt(e, 38, DgnSatRound(GetInt(e, 38) * T.Sx));
            PutInt(e, 42, DgnSatRound(GetInt(e, 42) * T.Sy));
            pt(50, false);
        }
        break;
    default:
        break;
    }
    // Placing is flat, so the element's own Z limits are read before the range is overwritten and
    // go back unchanged.
    const int32_t z1 = StoredZ(e, 2), z2 = StoredZ(e, 5);
    if (r.X1 <= r.X2) {
        SetElemRange(e, {r.X1, r.Y1, z1, r.X2, r.Y2, z2});
    } else {
        // Another type, or a complex shape before its components: the empty box.
        for (const auto& [i, v] : {std::pair{0, MaxCoord}, std::pair{1, MaxCoord}, std::pair{3, -MaxCoord},
                                   std::pair{4, -MaxCoord}})
            PutU32(e, 4 + 4 * static_cast<size_t>(i), DgnSwapWordsAdd(v));
    }
    return r;
}

} // namespace tarvo
