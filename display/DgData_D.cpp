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
    return typ > 100 ? typ - 100 : typ;
}

bool LevelOfMask(const TDgnRaw& R, int32_t Ofs, uint8_t& Lvl) {
    if (!R.Has(Ofs, 8))
        return false;
    const std::array<uint16_t, 4> mask = {R.W(Ofs), R.W(Ofs + 2), R.W(Ofs + 4), R.W(Ofs + 6)};
    Lvl = static_cast<uint8_t>(DgnFirstLevel(mask));
    return true;
}

// The zero-terminated name text of a shared-cell instance as two Radix-50 words.
std::array<uint16_t, 2> ShrCellNameWords(const TDgnRaw& R, int32_t Ofs) {
    std::string name;
    for (int32_t i = Ofs; R.Has(i, 1) && R.B(i) != 0 && name.size() < 6; ++i)
        name += static_cast<char>(R.B(i));
    const std::string_view v = name;
    return {StrToRad50(v), StrToRad50(v.size() > 3 ? v.substr(3) : "")};
}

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
            if (typ == 6 || typ == 14 || typ == 15)
                El.ElFill = F.FillTyp = El.ElFCol == F.Col ? 1 : 2;
        } else if (id == LinkSpacing && R.Has(pos + 6, 4) && (R.B(pos + 4) & 1)) {
            El.CharSpace = R.I(pos + 6);
        }
    } else if (id == LinkStyle && R.Has(pos + 4, 2)) {
        El.ElUserStyl = true;
        El.LineStyl.Num = F.Styl = R.W(pos + 4);
    }
}

// Linkages from the attribute index to the element's end; one that runs past the end ends the walk.
void WalkLinkages(TDgnElement& El, const TDgnRaw& R) {
    El.aAttrN = 0;
    if (!R.Has(30, 2))
        return;
    int32_t pos = R.W(30) * 2 + 32;
    while (pos < R.Len() && El.aAttrN < DgnMaxLinkages) {
        int32_t len = R.B(pos) != 0 ? R.B(pos) * 2 + 2 : LinkagesBytes;
        bool last = false;
        if (R.B(pos) == 0 && (R.Len() - pos) % LinkagesBytes != 0) {
            len = R.Len() - pos;
            last = true;
        }
        if (!R.Has(pos, len))
            return;
        El.pAttrN[El.aAttrN] = pos;
        El.AttrLN[El.aAttrN] = len;
        ++El.aAttrN;
        DecodeLinkage(El, R, pos, len);
        if (last)
            return;
        pos += len;
    }
}

} // namespace

void ClearDecoded(TDgnElement& e) {
    e.El_Ind = e.El_Start = e.ElLen = e.ASSOC_ID = 0;
    e.ElTyp = e.ElLev = e.ElFCol = e.CellTyp = e.ElFill = 0;
    e.ElUserStyl = e.ElNoGraf = e.ElZru = e.ElKom = e.ElHole = e.ElDepend = e.ElSelect = e.ElJeFill = false;
    e.aAttrN = 0;
    e.CharSpace = 0;
    e.ElRect = {};
    e.ElLim = {};
    e.LineStyl = {};
    e.FeatRec = {};
}

TDgnRaw::TDgnRaw(const TDgnElement& El)
    : FE(El.E.data()), FBroken(El.ElLen > DgnMaxElemBytes || El.ElLen < DgnHeaderBytes) {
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

TDPoint3D TDgnRaw::DP3(int32_t Ofs) const {
    return {D(Ofs), D(Ofs + 8), D(Ofs + 16)};
}

TGDSourceD::TGDSourceD(std::string aSourceType) : TGDSourceV(std::move(aSourceType)) {}

TGDSourceD::~TGDSourceD() = default;

void TGDSourceD::DoElemHdr(void* Elem) {
    TDgnElement& El = *static_cast<TDgnElement*>(Elem);
    DgnDecodeHeader(El);
    if (El.ElTyp == DgnEndMarker)
        return;
    const TDRect r{static_cast<double>(El.ElRect.X1), static_cast<double>(El.ElRect.Y1),
                   static_cast<double>(El.ElRect.X2), static_cast<double>(El.ElRect.Y2)};
    El.ElLim = FTrObj ? TransformDRect(FTrObj->ToWorld, r) : r;
}

void TGDSourceD::DoElemTelo(void* Elem) {
    TDgnElement& El = *static_cast<TDgnElement*>(Elem);
    const TDgnRaw R(El);
    TDgnElFeatRec& F = El.FeatRec.Vyk;
    const uint8_t flags = R.Has(33, 1) ? R.B(33) : 0;
    El.ElHole = flags & 0x80;
    El.ElDepend = flags & 0x10;
    El.CellTyp = 0;
    F.Lvl = El.ElLev;
    if (El.ElNoGraf) {
        F.Typ = 255;
        return;
    }
    El.FeatRec.Stat = 1;
    switch (PlaneType(El.ElTyp)) {
    case 2:
        F.Typ = 0;
        if (F.Lvl == 0)
            LevelOfMask(R, 44, F.Lvl);
        if (R.Has(38, 4))
            F.Cell = {R.W(38), R.W(40)};
        El.CellTyp = static_cast<uint8_t>(El.ElDepend + 2 * El.ElHole + 4);
        break;
    case 3:
    case 4:
    case 6:
    case 11:
    case 12:
    case 14:
    case 15:
    case 16:
        F.Typ = 2;
        break;
    case 17:
        F.Typ = 1;
        if (R.Has(36, 2))
            F.Cell[0] = R.W(36);
        break;
    case 35:
        F.Typ = 0;
        if (F.Lvl == 0)
            LevelOfMask(R, 44, F.Lvl);
        F.Cell = ShrCellNameWords(R, 164);
        break;
    default:
        F.Typ = 255;
        break;
    }
    if (R.Has(34, 2)) {
        const uint16_t symb = R.W(34);
        F.Col = DgnHiByte(symb);
        F.Sil = DgnByteShr3(static_cast<uint8_t>(symb));
        F.Styl = DgnByteLow3(static_cast<uint8_t>(symb));
    }
    if (flags & 0x08)
        WalkLinkages(El, R);
}

bool TGDSourceD::GetNextMemElem(TDgnElement& Elem) {
    const uint8_t* end = MemElem + MemLen;
    if (!MemActElem) {
        MemActElem = MemElem;
    } else {
        if (end - MemActElem < DgnHeaderBytes)
            return false;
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
        ValFloatComma(line, x, code);
        if (line.empty() || code != 0)
            return false;
    }
    T2DTransf t;
    t.A12 = v[0];
    t.A11 = v[1];
    t.A22 = v[2];
    t.A21 = v[3];
    t.A20 = -v[4];
    t.A10 = -v[5];
    SetTrKlic(t);
    return true;
}

} // namespace tarvo
