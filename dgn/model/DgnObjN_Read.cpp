// Reading elements of the model: walks over the index and over an area, decoding of headers, bodies
// and linkages, and the queries built on the decoded element.
#include "dgn/model/DgnObjN.h"

#include "dgn/v7/DgnObjN_Encoding.h"
#include "display/DgData_D.h"
#include "display/lVybOci.h"
#include "foundation/DMemRec.h"
#include "foundation/DStream.h"
#include "foundation/DStream_RecFile.h"
#include "foundation/DSysUtil_Compare.h"
#include "foundation/SIGLIB_CodePage.h"
#include "foundation/SIGLIB_Transf.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace tarvo {

// Elements are reached through an index of records holding address, type, level and cell window,
// and are read in two steps: ReadElemHdr fetches and decodes the header bytes, then ReadElemTelo
// fetches the rest and decodes the feature and its linkages. The area walk in GetNextElement tests
// the index record first, then the header's rectangle, and reads the body last. Many methods work
// on the shared Elem, so a walk or a query over the model replaces what it held. The state of the
// last non-component header is carried in the StartKoml fields to the components after it, so
// headers have to be read in index order. RewriteElem goes the other way and keeps file bytes,
// stored range and index record in step.
static_assert(sizeof(TLOkoLim) == 8, "the index record keeps the cell window in its layout");

namespace {

constexpr uint16_t LinkStyle = 31225;
constexpr uint16_t LinkAssoc = 32047;
constexpr uint16_t LinkFill = 65;
constexpr uint16_t LinkParcel = 4096;
constexpr uint16_t LinkXbase = 6513;
constexpr uint16_t LinkSpacing = 32980;

// DoElemTelo adds 100 to the type of an element in a 3D model. This takes it off again, so 117 and
// 17 both give 17.
int32_t PlaneTyp(int32_t typ) {
    return typ > 100 ? typ - 100 : typ;
}

int32_t LoadI32(const uint8_t* p) {
    return static_cast<int32_t>(DgnLoadU32(p));
}

// Takes the level from the four-word mask at Ofs. An element too short to hold the eight bytes
// gives 0.
uint8_t MaskLevel(const TDgnElement& El, int32_t Ofs) {
    if (El.ElLen < Ofs + 8)
        return 0;
    const uint8_t* p = El.E.data() + Ofs;
    return static_cast<uint8_t>(
        DgnFirstLevel({DgnLoadU16(p), DgnLoadU16(p + 2), DgnLoadU16(p + 4), DgnLoadU16(p + 6)}));
}

std::string TrimBlanks(std::string s) {
    const size_t b = s.find_first_not_of(' ');
    if (b == std::string::npos)
        return {};
    return s.substr(b, s.find_last_not_of(' ') - b + 1);
}

// The range of a line, line string or shape by its stored vertices (of dim coordinates), a 2D element
// keeping the heights of its stored range; false for other types and vertices that do not fit.
bool VertexRange(const std::vector<uint8_t>& e, int32_t dim, std::array<int32_t, 6>& box) {
    const int32_t typ = e[1] & 0x7F;
    const auto len = static_cast<int32_t>(e.size());
    // A line (type 3) has no count: its two vertices start at byte 36. Types 4 and 6 hold a count
    // at 36 and their vertices from 38.
    int32_t at = 36, n = 2;
    if (typ == 4 || typ == 6) {
        if (len < 38)
            return false;
        n = DgnLoadU16(&e[36]);
        at = 38;
    } else if (typ != 3)
        return false;
    // A 2D line string of 5 vertices needs 38 + 5 * 2 * 4 = 78 bytes. This test keeps the loops
    // below inside the buffer.
    if (n < 1 || at + n * dim * 4 > len)
        return false;
    // All six values are loaded from the stored range first. The vertex loop then replaces the
    // first dim axes, so in 2D box[2] and box[5] keep the stored heights.
    for (int32_t k = 0; k < 3; ++k) {
        box[static_cast<size_t>(k)] = DgnSwapWordsOfs(DgnLoadU32(&e[static_cast<size_t>(4 + 4 * k)]));
        box[static_cast<size_t>(k + 3)] = DgnSwapWordsOfs(DgnLoadU32(&e[static_cast<size_t>(16 + 4 * k)]));
    }
    for (int32_t k = 0; k < dim; ++k) {
        int32_t lo = INT32_MAX, hi = INT32_MIN;
        for (int32_t i = 0; i < n; ++i) {
            const int32_t v = DgnStoredInt(DgnLoadU32(&e[static_cast<size_t>(at + (i * dim + k) * 4)]));
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
        box[static_cast<size_t>(k)] = lo;
        box[static_cast<size_t>(k + 3)] = hi;
    }
    return true;
}

} // namespace

// Walking the index

void TDgnObj::StartElemList() {
    // Index numbers start at 1, so 0 makes the next NextElemHdr read the first element.
    Elem.El_Ind = 0;
}

bool TDgnObj::NextElemHdr() {
    return ReadElemHdr(Elem.El_Ind + 1, Elem);
}

bool TDgnObj::GetElemHdr(int32_t N) {
    return ReadElemHdr(N, Elem);
}

bool TDgnObj::GetElemTelo() {
    return ReadElemTelo(Elem);
}

bool TDgnObj::GetElement(int32_t Index, TDgnElement& El) {
    return ReadElemHdr(Index, El) && ReadElemTelo(El);
}

// False means there is no such index entry. When the entry exists but its bytes can't be read, the
// result is true with ElLen 0, which ReadElemTelo then refuses, so callers that use the header
// alone must test ElLen.
bool TDgnObj::ReadElemHdr(int32_t N, TDgnElement& El) {
    if (N < 1 || N > CountRec())
        return false;
    El.El_Ind = N;
    if (!ReadAdr(N, El.A))
        return false;
    try {
        DgnFil->Seek(El.A.DAdr, TSeekOrigin::soBeginning);
        DgnFil->Read(El.E.data(), DgnHeaderBytes);
    } catch (const std::exception&) {
        // The entry exists; its body read fails.
        El.ElLen = 0;
        return true;
    }
    DoElemHdr(El);
    TrackComplex(El);
    return true;
}

// A non-component becomes the start that later components refer to through El_Start. Components
// that follow a type 34 header are marked as not graphic.
void TDgnObj::TrackComplex(TDgnElement& El) {
    if (!El.ElKom) {
        StartKomlTyp = El.ElTyp;
        StartKomlInd = El.El_Ind;
    } else if (StartKomlTyp == 34) {
        El.ElNoGraf = true;
    }
    El.El_Start = StartKomlInd;
}

// El is reused from element to element, so what the linkages may set is cleared first; otherwise
// values of the previous element would remain. A body that can't be read leaves feature type 255.
bool TDgnObj::ReadElemTelo(TDgnElement& El) {
    El.ElUserStyl = false;
    El.ElFill = 0;
    El.nAttrN = 0;
    El.aAttrN = -1;
    El.ID_MA_ = El.ID_DI_ = 0;
    El.CharSpace = 0;
    El.FeatRec = {};
    // An element longer than the buffer cannot be read; the index keeps it.
    if (El.ElLen <= DgnHeaderBytes || El.ElLen > DgnMaxElemBytes || El.A.eLen != El.ElLen) {
        El.FeatRec.Vyk.Typ = 255;
        return false;
    }
    try {
        // The header bytes are already in El.E from ReadElemHdr, so the read continues right
        // behind them, and El.A must still belong to the same element.
        DgnFil->Seek(El.A.DAdr + DgnHeaderBytes, TSeekOrigin::soBeginning);
        DgnFil->Read(El.E.data() + DgnHeaderBytes, El.ElLen - DgnHeaderBytes);
    } catch (const std::exception&) {
        El.FeatRec.Vyk.Typ = 255;
        return false;
    }
    DoElemTelo(El);
    return true;
}

// Walking an area

void TDgnObj::StartObjekty(const TDRect& aLimOkna, const TDgnLvl& Lvl) {
    // The window is kept in two forms: LimOkna in file coordinates for the exact test, and LimO as
    // a cell window for the coarse test against index records.
    FLvl = Lvl;
    LimOkna = LRectFromTwoPts(WorldToXY(aLimOkna.P1()), WorldToXY(aLimOkna.P2()));
    LimO = Oci->XY_OkoL(LimOkna.P1());
    Oci->XYToOkoL(LimOkna.P2(), LimO);
    WalkO.Start(
        AdrCells.Entries({double(LimOkna.X1), double(LimOkna.Y1), double(LimOkna.X2), double(LimOkna.Y2)}));
    Elem.El_Ind = 0;
}

bool TDgnObj::NextObjekt() {
    return GetNextElement(Elem);
}

bool TDgnObj::GetNextElement(TDgnElement& El) {
    const int32_t n = CountRec();
    while (true) {
        if (FGDS)
            FGDS->ShrCelRot = 0;
        // Parts of a complex element are read one after the other whatever the window.
        const int32_t ind = Cti_Bez_Limit ? El.El_Ind + 1 : WalkO.After(El.El_Ind);
        // El_Ind is set to the last number at the end, so another call without a new start returns
        // false again.
        if (El.El_Ind >= n || ind > n) {
            El.El_Ind = n;
            return false;
        }
        // The position moves on before the tests, so each continue below goes to the next
        // candidate instead of repeating this one.
        El.El_Ind = ind;
        TDgnElAdr& a = El.A;
        if (!ReadAdr(ind, a))
            return false;
        // The marker's type is put into the buffer and decoded, so that the caller sees the end
        // marker in El and not the previous element.
        if (a.eTyp == DgnEndMarker) {
            El.E[1] = DgnEndMarker;
            DgnDecodeHeader(El);
            return false;
        }
        if (!Cti_Bez_Limit) {
            TLOkoLim lim;
            // The cell window is copied out of the record bytewise; the size assertion at the top
            // guards the layout this depends on.
            std::memcpy(&lim, reinterpret_cast<const uint8_t*>(&a) + offsetof(TDgnElAdr, eLim), sizeof lim);
            if (!TLOciSite::PrunikOkoL(lim, LimO))
                continue;
        }
        // The upper bits of both bytes are flags: 0x80 in eTyp excludes the entry, and 0x40 in
        // eLev marks a selected element, so they are masked off before comparing.
        const uint8_t typ = a.eTyp & 127;
        const uint8_t lev = a.eLev & 63;
        // Level 0 passes whatever the level set holds. Other levels are tested one lower, level 5
        // at bit 4.
        if ((a.eTyp & 0x80) || (FGDS && !FGDS->HledETyp.test(typ)) || (lev != 0 && !FLvl.test(lev - 1)))
            continue;
        if (!ReadElemHdr(ind, El) || El.ElLen == 0)
            continue;
        // Cell windows are coarser than coordinates, so the element's own rectangle decides.
        // Rectangles that merely touch the window count as inside.
        if (!Cti_Bez_Limit && !(El.ElRect.X1 <= LimOkna.X2 && LimOkna.X1 <= El.ElRect.X2 &&
                                El.ElRect.Y1 <= LimOkna.Y2 && LimOkna.Y1 <= El.ElRect.Y2))
            continue;
        // An element whose body fails to read is passed over and the walk goes on.
        if (ReadElemTelo(El))
            return true;
    }
}

// Decoding

void TDgnObj::DoElemHdr(TDgnElement& El) {
    DgnDecodeHeader(El);
    if (El.ElTyp == DgnEndMarker)
        return;
    // These two flags come from the index record, not from the header bytes, so El.A must be
    // filled before this is called.
    El.ElNoGraf = DgnNoGrafType(El.A.eTyp & 127);
    El.ElSelect = El.A.eLev & 0x40;
    El.ElLim = TransformDRect(TrObj->ToWorld, LRectToDRect(El.ElRect));
    El.ElJeFill = false;
}

void TDgnObj::DoElemTelo(TDgnElement& El) {
    El.KN.KU = 0;
    TUserFeatRec& F = El.FeatRec;
    if (!DgnDecodeFeature(El)) {
        StartKomlHide = false;
        return;
    }
    // The linkages come before the lookup because they complete Vyk, which is the search key: the
    // style, fill colour and fill type must be in it by then.
    DoElemAtr(El);
    F.Vyk.FillTyp = El.ElFill;
    if (Is3D())
        El.ElTyp = static_cast<uint8_t>(El.ElTyp + 100);
    // A record found replaces F as a whole. Without one, the user's feature Uzi is the same as the
    // element's own Vyk.
    if (JeUserFeat && UserFeat->GotoKey(&F.Vyk))
        UserFeat->GetData(&F);
    else
        F.Uzi = F.Vyk;
    // Components do not change the flag, so the state set by their header holds until the next
    // non-component.
    if (!El.ElKom)
        StartKomlHide = FGDS && FGDS->FeatMode > 2 && !(F.Stat & 1);
}

void TDgnObj::DoElemAtr(TDgnElement& El) {
    El.nAttrN = 0;
    El.aAttrN = -1;
    const uint8_t* e = El.E.data();
    const int32_t len = std::min(El.ElLen, DgnMaxElemBytes);
    // Byte 33 is the high byte of the properties word; without bit 0x08 no attribute data follow.
    if (len < 36 || !(e[33] & 0x08))
        return;
    TDgnElFeatRec& V = El.FeatRec.Vyk;
    // The word at 30 counts words from byte 32 on: a value of 10 puts the first linkage at 32 + 20
    // = 52. The limit on nAttrN protects the arrays pAttrN and AttrLN.
    for (int32_t pos = 32 + 2 * DgnLoadU16(e + 30); pos + 2 <= len && El.nAttrN < DgnMaxLinkages;) {
        const int32_t n = DgnLinkageLen(e + pos);
        // A linkage that claims more than the element holds ends the walk.
        if (n > len - pos)
            break;
        // Every linkage that fits is recorded, also one not decoded below, so that FindElemAtr can
        // search it later.
        El.pAttrN[El.nAttrN] = pos;
        El.AttrLN[El.nAttrN] = n;
        ++El.nAttrN;
        const uint8_t* p = e + pos;
        const bool user = p[1] & 0x10;
        // Each branch below checks n against the last byte it reads. A linkage too short for an id
        // gets 0, which matches none of them.
        const uint16_t id = n >= 4 ? DgnLoadU16(p + 2) : 0;
        if (id == LinkStyle && n >= 6) {
            El.ElUserStyl = true;
            El.LineStyl.SID = V.Styl = DgnLoadU16(p + 4);
        } else if (id == LinkAssoc && n >= 10) {
            El.ASSOC_ID = LoadI32(p + 6);
        } else if (user && id == LinkFill && n >= 9) {
            El.ElJeFill = true;
            El.ElFCol = V.FillCol = p[8];
            const int32_t typ = PlaneTyp(El.ElTyp);
            // For these closed types, 1 means the fill has the element's own colour from byte 35,
            // and 2 a different one. Other types keep ElFill 0.
            if (typ == 6 || typ == 14 || typ == 15)
                El.ElFill = p[8] == e[35] ? 1 : 2;
        } else if (user && id == LinkParcel && n >= 12) {
            const int32_t v = LoadI32(p + 8);
            El.KN = {};
            El.KN.KU = DgnLoadU16(p + 4);
            El.KN.zdp = -1;
            // Three numbers are packed in decimal: 1200345006 gives Sk 12, Par 345 and Pod 6.
            El.KN.Sk = v / 100000000;
            El.KN.Par = v % 100000000 / 1000;
            El.KN.Pod = v % 1000;
        } else if (user && id == LinkXbase && n >= 12) {
            const uint16_t kind = DgnLoadU16(p + 6);
            if (kind == 7781)
                El.ID_MA_ = LoadI32(p + 8);
            else if (kind == 7782)
                El.ID_DI_ = LoadI32(p + 8);
        } else if (user && id == LinkSpacing && n >= 10 && (p[4] & 1)) {
            El.CharSpace = LoadI32(p + 6);
        }
        pos += n;
    }
}

// Queries

bool TDgnObj::FindElemAtr(TDgnElement& El, uint16_t PId, uint16_t SId, uint16_t Ent) {
    El.aAttrN = -1;
    for (int32_t i = 0; i < El.nAttrN; ++i) {
        const uint8_t* p = El.E.data() + El.pAttrN[i];
        // Linkages of 16 bytes are considered, and Ent 0 accepts any value in the fourth word. The
        // loop doesn't stop at a match, so with several the last one stays in aAttrN.
        if (El.AttrLN[i] == 16 && (p[1] & 0x10) && DgnLoadU16(p + 2) == PId && DgnLoadU16(p + 4) == SId &&
            (Ent == 0 || DgnLoadU16(p + 6) == Ent))
            El.aAttrN = i;
    }
    return El.aAttrN >= 0;
}

std::string TDgnObj::GetTxtText(const TDgnElement& El) const {
    // The character count, then the characters two bytes on.
    int32_t at = 0;
    if (El.ElTyp == 17)
        at = 58;
    else if (El.ElTyp == 117)
        at = 74;
    if (at == 0 || El.ElLen <= at || El.ElLen > DgnMaxElemBytes)
        return {};
    // The stored count is cut to what the element holds: a type 17 element of 70 bytes yields at
    // most 70 - 58 - 2 = 10 characters, and a negative remainder yields none.
    const int32_t n = std::max(0, std::min<int32_t>(El.E[at], El.ElLen - at - 2));
    std::string s(reinterpret_cast<const char*>(El.E.data() + at + 2), static_cast<size_t>(n));
    // Code page 852 to the legacy code page through Unicode; the lower half stays as it is.
    return CP852 ? Utf8ToAnsi(CodePageToUtf8(TCodePage::Cp852, s)) : s;
}

std::string TDgnObj::ElemCellName(const TDgnElement& El) const {
    // A type other than a cell header, or too short an element, gives an empty string; a cell
    // whose name is blank gives NONAME, so callers can tell the two apart.
    if (PlaneTyp(El.ElTyp) != 2 || El.ElLen < 42)
        return {};
    const std::string n = TrimBlanks(Rad50ToStr(DgnLoadU16(&El.E[38])) + Rad50ToStr(DgnLoadU16(&El.E[40])));
    return n.empty() ? "NONAME" : n;
}

uint16_t TDgnObj::ElSymbology(const TDgnElement& El) {
    return El.ElLen >= 36 ? DgnLoadU16(&El.E[34]) : 0;
}

TDgnFeatureRec TDgnObj::GetDgnFeatRec() {
    TDgnFeatureRec r;
    const uint16_t symb = ElSymbology(Elem);
    // The word at 34 packs three values: 0x0513 gives COL 5, SIL 2 and STY 3.
    r.COL = DgnHiByte(symb);
    r.SIL = DgnByteShr3(static_cast<uint8_t>(symb));
    r.STY = DgnByteLow3(static_cast<uint8_t>(symb));
    // A style linkage overrides the style from the symbology. If its number has no entry in
    // StyleName, STY still takes the number and Hint stays unset.
    if (Elem.ElUserStyl) {
        r.STY = static_cast<int16_t>(Elem.LineStyl.SID);
        TDgnStyleName key;
        key.SID = Elem.LineStyl.SID;
        if (StyleName->GotoKey(&key)) {
            TDgnStyleName s;
            StyleName->GetData(&s);
            r.Hint.Assign(s.Snam.Str().substr(0, 39));
        }
    }
    r.LVL = Elem.ElLev;
    const int32_t typ = Is3D() ? PlaneTyp(Elem.ElTyp) : Elem.ElTyp;
    r.Typ = DgnFeatureKind(typ);
    if (typ == 2) {
        r.Cell.Assign(ElemCellName(Elem).substr(0, 6));
        // A cell header with a level of its own keeps it; the mask is used for level 0. Type 35
        // below takes the mask in every case.
        if (r.LVL == 0)
            r.LVL = MaskLevel(Elem, 44);
    } else if (typ == 17) {
        r.font = Elem.ElLen > 36 ? Elem.E[36] : 0;
    } else if (typ == 35) {
        r.Cell.Assign(DgnShrCellName(Elem).substr(0, 6));
        r.LVL = MaskLevel(Elem, 44);
    }
    return r;
}

TDgnFeatRec TDgnObj::GetFeatRec() {
    TDgnFeatRec r;
    r.TYP = Elem.ElTyp;
    r.Symb = ElSymbology(Elem);
    // Cell holds the two name words for types 2 and 35. For text its first word carries the font
    // byte, and for the rest both are 0.
    switch (PlaneTyp(Elem.ElTyp)) {
    case 2:
        r.LVL = MaskLevel(Elem, 44);
        if (Elem.ElLen >= 42)
            r.Cell = {DgnLoadU16(&Elem.E[38]), DgnLoadU16(&Elem.E[40])};
        break;
    case 35:
        r.LVL = MaskLevel(Elem, 44);
        r.Cell = DgnShrCellNameWords(Elem);
        break;
    default:
        r.LVL = Elem.ElLev;
        r.Cell = {static_cast<uint16_t>(PlaneTyp(Elem.ElTyp) == 17 && Elem.ElLen > 36 ? Elem.E[36] : 0), 0};
        break;
    }
    return r;
}

TFeatTstRec TDgnObj::GetFeatTstRec() {
    TFeatTstRec r;
    r.Atr = 15;
    const int32_t typ = PlaneTyp(Elem.ElTyp);
    r.Lvl = typ == 2 || typ == 35 ? MaskLevel(Elem, 44) : Elem.ElLev;
    r.Symb = ElSymbology(Elem);
    return r;
}

uint8_t TDgnObj::GetElColor() const {
    return Elem.ElLen >= 36 ? Elem.E[35] : 0;
}

void TDgnObj::SetElColor(uint8_t Value) {
    // This changes the buffer alone; the decoded FeatRec keeps its value, and the file changes
    // when RewriteElem is called.
    Elem.E[35] = Value;
}

// proc gets no element argument: it finds the reported one in Elem, already decoded. A cell is
// reported once, either by its header or by its first component.
void TDgnObj::AnalFeature(const std::function<void(TDgnObj&)>& proc) {
    if (!proc)
        return;
    bool inCell = false;     // the components follow a cell header
    bool firstOfCell = false; // a cell of CellTyp 6 reports its first component
    const int32_t n = CountRec();
    for (int32_t i = 1; i <= n; ++i) {
        if (!ReadElemHdr(i, Elem) || Elem.ElZru)
            continue;
        const bool component = Elem.ElKom;
        // This stands before the next test, so a non-graphic or unreadable header also ends the
        // cell before it.
        if (!component)
            inCell = false;
        if (Elem.ElNoGraf || !ReadElemTelo(Elem))
            continue;
        // The reported type: 3D types (above 100) are not features.
        const int32_t typ = Elem.ElTyp;
        if (!((typ >= 2 && typ <= 4) || typ == 6 || typ == 7 || (typ >= 11 && typ <= 28) || typ == 35))
            continue;
        if (!component && typ == 2) {
            inCell = true;
            // For CellTyp 6 the call is put off until the first component that passes the type
            // test; its other components are passed over.
            firstOfCell = Elem.CellTyp == 6;
            if (!firstOfCell)
                proc(*this);
            continue;
        }
        if (component && inCell) {
            if (firstOfCell)
                proc(*this);
            firstOfCell = false;
            continue;
        }
        proc(*this);
    }
}

bool TDgnObj::ListElemFeat(std::vector<int32_t>* L, const TDgnFeatureRec& F) {
    if (!L)
        return false;
    // The caller's list is emptied first, so it holds index numbers from this search alone, in
    // ascending order. The result tells whether any were found.
    L->clear();
    const TCompareObject cmp;
    const int32_t n = CountRec();
    for (int32_t i = 1; i <= n; ++i) {
        if (!GetElement(i, Elem) || Elem.ElZru)
            continue;
        const TDgnFeatureRec r = GetDgnFeatRec();
        if (cmp.CompDgnFeat(&r, &F) == 0)
            L->push_back(i);
    }
    return !L->empty();
}

bool TDgnObj::RewriteElem(const TDgnElement& El) {
    TDgnElAdr a;
    if (El.ElLen < DgnHeaderBytes || El.ElLen > DgnMaxElemBytes || !ReadAdr(El.El_Ind, a))
        return false;
    std::vector<uint8_t> e(El.E.begin(), El.E.begin() + El.ElLen);
    // Vertices that moved take the range with them, so that the walks by area still find the element.
    const int32_t dim = Is3D() ? 3 : 2;
    std::array<int32_t, 6> box, was;
    bool moved = false;
    if (VertexRange(e, dim, box)) {
        // The old bytes must be read before the write below replaces them. If they give no vertex
        // range, the element counts as moved.
        const std::vector<uint8_t> old = ReadElemBytes(El.El_Ind);
        moved = old.size() < 2 || !VertexRange(old, dim, was) || was != box;
    }
    if (moved)
        for (size_t i = 0; i < 6; ++i) {
            // The range is stored in a different form from the vertices, so it goes through
            // DgnSwapWordsAdd, the counterpart of the DgnSwapWordsOfs used in VertexRange.
            const uint32_t v = DgnSwapWordsAdd(box[i]);
            for (size_t k = 0; k < 4; ++k)
                e[4 + 4 * i + k] = static_cast<uint8_t>(v >> (8 * k));
        }
    try {
        DgnFil->Seek(a.DAdr, TSeekOrigin::soBeginning);
        DgnFil->Write(e.data(), El.ElLen);
        FUnsynced = true;
    } catch (const std::exception&) {
        // The index is updated after the write, so a write that throws leaves the old cell window
        // in place.
        return false;
    }
    if (moved) {
        // The cell window is rebuilt from the low corner (box[0], box[1]) and the high corner
        // (box[3], box[4]); heights play no part.
        TLOkoLim cl = Oci->XY_OkoL({box[0], box[1]});
        Oci->XYToOkoL({box[3], box[4]}, cl);
        a.eLim = {cl.p1.L, cl.p2.L};
        AdrFil->WriteRecNum(&a, El.El_Ind);
        if (!(e[0] & 0x80)) {
            // The model's limits are widened to take in the new range, not recomputed, so moving
            // an element inwards does not shrink them.
            LRectIncludeXY(box[0], box[1], FDgnLim);
            LRectIncludeXY(box[3], box[4], FDgnLim);
        }
    }
    return SyncFile();
}

void TDgnObj::ClearSelect() {
    const int32_t n = CountRec();
    for (int32_t i = 1; i <= n; ++i) {
        TDgnElAdr a;
        if (ReadAdr(i, a) && (a.eLev & 0x40)) {
            // Selection is a bit in the index record, so the element bytes stay untouched, and
            // records without the bit are not written.
            a.eLev &= ~0x40;
            AdrFil->WriteRecNum(&a, i);
        }
    }
    FSelObjCount = 0;
}

} // namespace tarvo
