/*
 * Turns raw DGN element bytes into TDgnElement fields and steps through elements packed in a
 * memory block. GetNextMemElem clears the record, copies the bytes, sets the length and passes the
 * record to DoElemTelo, which decodes the features and then, if the attribute bit is set, the
 * linkages. DoElemHdr separately fills the range and its world limits. Raw reads go through
 * TDgnRaw, whose bounds come from ElLen, so ElLen must be set before one is built.
 */
#include "display/DgData_D.h"

#include "dgn/v7/DgnObjN_Encoding.h"
#include "foundation/DStream_TxFile.h"
#include "foundation/DSysUtil_Numbers.h" // ValFloatComma
#include "foundation/DSysUtil_Text.h"    // TrimA
#include "platform/Path.h"               // FileExists

#include <algorithm>
#include <array>
#include <cstring>

namespace tarvo {

namespace {

constexpr int32_t LinkFill = 65;       // user id of a fill linkage
constexpr int32_t LinkSpacing = 32980; // character spacing of a text
constexpr int32_t LinkStyle = 31225;   // custom line style
constexpr int32_t LinkagesBytes = 8;   // a short linkage

// 3D types are reported as the 2D type + 100.
int32_t PlaneType(int32_t typ) {
    // For example 106 becomes 6, while 6 and 100 stay as they are.
    return typ > 100 ? typ - 100 : typ;
}

// An id not handled here changes nothing, though WalkLinkages still lists its linkage in pAttrN
// and AttrLN.
void DecodeLinkage(TDgnElement& El, const TDgnRaw& R, int32_t pos, int32_t len) {
    TDgnElFeatRec& F = El.FeatRec.Vyk;
    if (!R.Has(pos + 2, 2))
        return;
    const uint16_t id = R.W(pos + 2);
    if (len != LinkagesBytes) {
        if (id == LinkFill && R.Has(pos + 8, 1)) {
            El.ElJeFill = true;
            El.ElFCol = F.FillCol = R.B(pos + 8);
            const int32_t typ = PlaneType(El.ElTyp);
            // ElFill is 1 when the fill matches the outline colour and 2 when it differs, so F.Col
            // must be in place before the linkages are walked.
            if (typ == 6 || typ == 14 || typ == 15)
                El.ElFill = F.FillTyp = El.ElFCol == F.Col ? 1 : 2;
        } else if (id == LinkSpacing && R.Has(pos + 6, 4) && (R.B(pos + 4) & 1)) {
            El.CharSpace = R.I(pos + 6);
        }
    } else if (id == LinkStyle && R.Has(pos + 4, 2)) {
        El.ElUserStyl = true;
        El.LineStyl.SID = F.Styl = R.W(pos + 4);
    }
}

// Linkages from the attribute index to the element's end; one that runs past the end ends the walk.
void WalkLinkages(TDgnElement& El, const TDgnRaw& R) {
    El.nAttrN = 0;
    if (!R.Has(30, 2))
        return;
    // The index counts words from byte 32: an index of 20 gives byte 72.
    int32_t pos = R.W(30) * 2 + 32;
    // The count limit keeps writes inside pAttrN and AttrLN; linkages beyond it are ignored.
    while (pos < R.Len() && El.nAttrN < DgnMaxLinkages) {
        // A nonzero first byte counts the words after the first one, so 7 means 16 bytes; zero
        // means the fixed 8-byte form.
        int32_t len = R.B(pos) != 0 ? R.B(pos) * 2 + 2 : LinkagesBytes;
        bool last = false;
        // When the remainder is not a multiple of 8, a zero first byte makes all of it one final
        // linkage: with 12 bytes left, len is 12 and the walk stops.
        if (R.B(pos) == 0 && (R.Len() - pos) % LinkagesBytes != 0) {
            len = R.Len() - pos;
            last = true;
        }
        if (!R.Has(pos, len))
            return;
        El.pAttrN[El.nAttrN] = pos;
        El.AttrLN[El.nAttrN] = len;
        ++El.nAttrN;
        DecodeLinkage(El, R, pos, len);
        if (last)
            return;
        pos += len;
    }
}

} // namespace

void ClearDecoded(TDgnElement& e) {
    // With ElLen at 0 a TDgnRaw built on this record counts as broken until the length is set
    // again.
    e.El_Ind = e.El_Start = e.ElLen = e.ASSOC_ID = 0;
    e.ElTyp = e.ElLev = e.ElFCol = e.CellTyp = e.ElFill = 0;
    e.ElUserStyl = e.ElNoGraf = e.ElZru = e.ElKom = e.ElHole = e.ElDepend = e.ElSelect = e.ElJeFill = false;
    e.nAttrN = 0;
    e.aAttrN = -1;
    e.ID_MA_ = e.ID_DI_ = 0;
    e.KN = {};
    e.A = {};
    e.CharSpace = 0;
    e.ElRect = {};
    e.ElLim = {};
    e.LineStyl = {};
    e.FeatRec = {};
}

TDgnRaw::TDgnRaw(const TDgnElement& El)
    : FE(El.E.data()), FBroken(El.ElLen > DgnMaxElemBytes || El.ElLen < DgnHeaderBytes) {
    // Zero length makes Has refuse every read of one byte or more. The length is captured here, so
    // later changes to ElLen go unnoticed.
    FLen = FBroken ? 0 : El.ElLen;
}

uint16_t TDgnRaw::W(int32_t Ofs) const {
    return DgnLoadU16(FE + Ofs);
}

uint32_t TDgnRaw::Stored(int32_t Ofs) const {
    return DgnLoadU32(FE + Ofs);
}

int32_t TDgnRaw::I(int32_t Ofs) const {
    return DgnStoredInt(Stored(Ofs));
}

double TDgnRaw::D(int32_t Ofs) const {
    return VaxDToDouble(FE + Ofs);
}

TLPoint TDgnRaw::LP(int32_t Ofs) const {
    return {I(Ofs), I(Ofs + 4)};
}

TLPoint3D TDgnRaw::LP3(int32_t Ofs) const {
    return {I(Ofs), I(Ofs + 4), I(Ofs + 8)};
}

TDPoint TDgnRaw::DP(int32_t Ofs) const {
    return {D(Ofs), D(Ofs + 8)};
}

// Needs 24 bytes from Ofs; DP needs 16, LP3 12 and LP 8.
TDPoint3D TDgnRaw::DP3(int32_t Ofs) const {
    return {D(Ofs), D(Ofs + 8), D(Ofs + 16)};
}

TGDSourceD::TGDSourceD(std::string aSourceType) : TGDSourceV(std::move(aSourceType)) {}

TGDSourceD::~TGDSourceD() = default;

void TGDSourceD::DoElemHdr(void* Elem) {
    TDgnElement& El = *static_cast<TDgnElement*>(Elem);
    DgnDecodeHeader(El);
    // An end marker leaves ElLim untouched.
    if (El.ElTyp == DgnEndMarker)
        return;
    const TDRect r{static_cast<double>(El.ElRect.X1), static_cast<double>(El.ElRect.Y1),
                   static_cast<double>(El.ElRect.X2), static_cast<double>(El.ElRect.Y2)};
    // Without a transformation object the limits stay in the element's own units.
    El.ElLim = FTrObj ? TransformDRect(FTrObj->ToWorld, r) : r;
}

void TGDSourceD::DoElemTelo(void* Elem) {
    TDgnElement& El = *static_cast<TDgnElement*>(Elem);
    const TDgnRaw R(El);
    if (DgnDecodeFeature(El) && R.Has(33, 1) && (R.B(33) & 0x08))
        WalkLinkages(El, R);
}

bool TGDSourceD::GetNextMemElem(TDgnElement& Elem) {
    const uint8_t* end = MemElem + MemLen;
    // A null MemActElem restarts the walk, so it must be reset when MemElem is pointed at another
    // block.
    if (!MemActElem) {
        MemActElem = MemElem;
    } else {
        if (end - MemActElem < DgnHeaderBytes)
            return false;
        // The stored count leaves out the first two words: 16 words to follow means 36 bytes.
        MemActElem += DgnLoadU16(MemActElem + 2) * 2 + 4;
    }
    if (MemActElem > end || end - MemActElem < DgnHeaderBytes)
        return false;
    ClearDecoded(Elem);
    std::memcpy(Elem.E.data(), MemActElem, DgnHeaderBytes);
    Elem.ElLen = DgnLoadU16(MemActElem + 2) * 2 + 4;
    Elem.ElTyp = MemActElem[1] & 127;
    Elem.ElKom = MemActElem[0] & 0x80;
    if (Elem.ElLen <= DgnHeaderBytes) {
        Elem.FeatRec.Vyk.Typ = 255;
        return false;
    }
    // An element that runs past the block or cannot be held ends the walk.
    if (Elem.ElLen > end - MemActElem || Elem.ElLen > DgnMaxElemBytes)
        return false;
    std::memcpy(Elem.E.data(), MemActElem, static_cast<size_t>(Elem.ElLen));
    DoElemTelo(&Elem);
    return true;
}

bool TGDSourceD::SetDhdr(TDgnElement*, bool) {
    return false;
}

// Only highlighting changes Fill, and only erasing changes Style.
void TGDSourceD::ModeColours(const TDgnElFeatRec& User, uint8_t& Col, uint8_t& Fill, uint16_t& Style) const {
    switch (ActMode) {
    case 1:
        Col = 255;
        Style = 0;
        break;
    case 2:
        Col = Fill = hil_pen1;
        break;
    case 3:
        Col = User.Col != 0 ? User.Col : 127;
        break;
    default:
        break;
    }
}

std::string TGDSourceD::FObjGetElemText(TDgnElement*) {
    return {};
}

bool TGDSourceD::CtiTransformace(const std::string& FileName) {
    if (!platform::FileExists(FileName))
        return false;
    auto f = TxFile::openR(FileName);
    std::array<double, 6> v{};
    for (double& x : v) {
        const std::string line = TrimA(f->ReadlnA());
        int32_t code = 0;
        // Values collect in v first, so a bad line cannot leave TrKlic half updated.
        ValFloatComma(line, x, code);
        if (line.empty() || code != 0)
            return false;
    }
    T2DTransf t;
    t.A12 = v[0];
    t.A11 = v[1];
    t.A22 = v[2];
    t.A21 = v[3];
    // The offsets change sign: a fifth line of 100 gives A20 = -100.
    t.A20 = -v[4];
    t.A10 = -v[5];
    SetTrKlic(t);
    return true;
}

} // namespace tarvo
