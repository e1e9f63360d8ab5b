// Describing the elements of a DGN drawing source (the information window, the status line and the
// listing of an element with its linkages) and the ties of its elements to the layer's database link.
#include "dgn/source/DgnGds.h"

#include "dgn/model/DgnObjN.h"
#include "dgn/model/DgnObjN_Cells.h"
#include "dgn/model/OpenDgn.h" // DgnOpenSekce
#include "display/DgContext.h"
#include "dgn/v7/DgnObjN_Encoding.h"
#include "display/DgData_DbList.h"
#include "display/DgElem.h" // TGdsComplexElem
#include "foundation/DCisBod.h"
#include "display/DGBroker_View.h" // TGdsVParam
#include "foundation/DMemRec.h"
#include "foundation/DMemRec_Idx.h"
#include "foundation/DSysUtil_CompareRecs.h" // TDgnDbLnk0
#include "foundation/DSysUtil_Numbers.h"     // AreaToStr
#include "foundation/DStream_RecFile.h"      // TObjSelectFile
#include "foundation/SIGLIB_CodePage.h"      // AnsiToUtf8
#include "foundation/SIGLIB_Transf.h"
#include "platform/Format.h"
#include "display/DgData_WebBrow.h"
#include "foundation/DSysUtil_Files.h"
#include "foundation/DSysUtil_Text.h" // TrimA
#include "platform/Files.h"           // FindFileNoCase
#include "platform/IniFile.h"
#include "platform/Path.h"
#include "platform/Messages.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <string_view>
#include <numbers>

namespace tarvo {

using platform::Format;

namespace {

constexpr uint16_t EntityForm = 3969; // word 2 of a 16-byte database linkage
constexpr uint16_t DbX64Id = 0xFFF1;

bool HasLength(int32_t t) {
    switch (t > 100 ? t - 100 : t) {
    case 3:
    case 4:
    case 6:
    case 12:
    case 14:
    case 15:
    case 16:
        return true;
    default:
        return false;
    }
}
// Knows the 2D numbers only, unlike HasLength, which takes off the 100 itself. A caller that wants
// 3D elements included reduces the type first, as SelObjInfo does: 106 % 100 = 6.
bool HasArea(int32_t t) {
    return t == 4 || t == 6 || t == 12 || t == 14;
}

std::string JustName(int32_t j) {
    static const char* const names[] = {"LT", "LC",  "LB",  "ELT", "ELC", "ELB", "CT", "CC",
                                        "CB", "ERT", "ERC", "ERB", "RT",  "RC",  "RB"};
    return j >= 0 && j < 15 ? names[j] : "??";
}

// The name of a database linkage by its user id.
std::string DbLinkName(uint16_t id) {
    switch (id) {
    case 6513:
        return "  DBF";
    case 14664:
        return "  INFORMIX";
    case 14967:
        return "  INGRES";
    case 20312:
        return "  SYBASE";
    case 21921:
        return "CUZAK";
    case 24162:
        return "  ODBC";
    case 24721:
        return "  ORACLE";
    case 29171:
        return "  RIS_";
    case 29179:
        return "  RIS";
    case 65302:
        return "  LPIS Operator";
    default:
        return "Uživ. DB napojení";
    }
}

// The linkage at p of Len bytes as its words and bytes.
class TLinkage {
public:
    // Keeps a pointer and no copy, so the element record must outlive the object. Reads beyond Len
    // give 0, which lets LinkageLines ask for fields without checking each length.
    TLinkage(const uint8_t* p, int32_t Len) : P(p), Len(Len) {}
    uint16_t W(int32_t i) const { return 2 * i + 2 <= Len ? DgnLoadU16(P + 2 * i) : 0; }
    uint8_t B(int32_t i) const { return i < Len ? P[i] : 0; }
    int32_t I32(int32_t ofs) const {
        return ofs + 4 <= Len ? static_cast<int32_t>(W(ofs / 2) | W(ofs / 2 + 1) << 16) : 0;
    }
    int64_t I64(int32_t ofs) const {
        // The low half goes through an unsigned type so that its top bit does not spread into the
        // high half: a low half of FFFFFFFFh with a high half of 0 gives 4294967295 and not -1.
        return static_cast<uint32_t>(I32(ofs)) | static_cast<int64_t>(I32(ofs + 4)) << 32;
    }
    // The words from word First to the last, each "%4xh", separated by ",".
    std::string Words(int32_t First) const {
        std::string s;
        for (int32_t i = First; 2 * i + 2 <= Len; ++i)
            s += (i > First ? "," : "") + Format("%4xh", {W(i)});
        return s;
    }
    const uint8_t* P;
    int32_t Len;
};

} // namespace

// Returns the first level set in the 64-bit level mask at bytes 44 to 51 of a cell header, which
// is why 52 bytes are needed. A shorter record gives 0.
int32_t DgnCellLevel(const TDgnElement& El) {
    if (El.ElLen < 52)
        return 0;
    const uint8_t* p = El.E.data() + 44;
    return DgnFirstLevel({DgnLoadU16(p), DgnLoadU16(p + 2), DgnLoadU16(p + 4), DgnLoadU16(p + 6)});
}

// Reads the selected element into the model's current element and returns a pointer to it, or null
// when it cannot be read. The next read into that element replaces the contents, so a caller takes
// what it needs before moving on. GetElemOrigin also relies on this element being current.
TDgnElement* TGdsDgn::ReadSel(const TObjSelect& oi) {
    return FObj->GetElement(static_cast<int32_t>(oi.Data.IDO4), FObj->Elem) ? &FObj->Elem : nullptr;
}

std::string TGdsDgn::LineStyleName(int32_t Id) const {
    TDgnStyleName n;
    n.SID = Id;
    if (FObj->StyleName && FObj->StyleName->GotoKey(&n)) {
        FObj->StyleName->GetData(&n);
        return AnsiToUtf8(n.Snam.Str());
    }
    return "???";
}

std::string TGdsDgn::SelObjInfo(const TObjSelect& oi) {
    const std::string base = TGDSourceD::SelObjInfo(oi);
    TDgnElement* el = ReadSel(oi);
    if (!el)
        return base;
    const TUserFeatRec& f = el->FeatRec;
    int32_t lvl = el->ElLev;
    std::string suffix;
    // Hint starts with its length, and the text follows from index 1. The length is cut to the
    // space in the array, so a wrong length byte cannot read past it. A hint takes precedence over
    // the level name.
    if (f.Hint[0] > 0)
        suffix = "-" + AnsiToUtf8(std::string(reinterpret_cast<const char*>(f.Hint.data() + 1),
                                              std::min<size_t>(f.Hint[0], f.Hint.size() - 1)));
    else if (FObj->LevelNameFlag && lvl < 64 && !FObj->LevelName[static_cast<size_t>(lvl)].empty())
        suffix = "-" + FObj->LevelName[static_cast<size_t>(lvl)];
    std::string detail;
    const int32_t t = el->ElTyp;
    if (t == 2 || t == 102) {
        detail = " <" + FObj->ElemCellName(*el) + ">";
        // For a 2D cell header the level shown comes from its level mask instead of from ElLev.
        if (t == 2)
            lvl = DgnCellLevel(*el);
    } else if (HasLength(t)) {
        detail = Format(" L=%0.2fm", {FObj->DelkaElem(*el)});
        // The area is left out when it is exactly 0, and its sign is dropped for display.
        if (const double a = HasArea(t % 100) ? FObj->PlochaElem(*el) : 0; a != 0)
            detail += Format(" P=%s", {AreaToStr(std::fabs(a))});
    } else if (t == 17 || t == 117) {
        detail = "=" + AnsiToUtf8(FObj->GetTxtText(*el));
    } else if (t == 35) {
        detail = " <" + DgnShrCellName(*el) + ">";
    }
    return Format("%s : Hl=%d %s%s %s", {base, lvl, DgnTypeName(static_cast<uint8_t>(t)), detail, suffix});
}

std::string TGdsDgn::HledObjInfo(const TObjSelect& oi) {
    return SelObjInfo(oi);
}

// LO and LP are cleared before the element is read, so they are 0 when it is missing or its type
// has no length. Otherwise both get the same value, as this source tells no second kind of length
// apart.
std::string TGdsDgn::LengthObj(const TObjSelect& oi, double& LO, double& LP, TXYpolType& Typ2) {
    LO = LP = 0;
    Typ2 = noXYpol;
    const std::string base = TGDSourceD::SelObjInfo(oi);
    TDgnElement* el = ReadSel(oi);
    if (!el)
        return base;
    if (!HasLength(el->ElTyp))
        return Format("%s :Hl=%d Délka=nedefinována", {base, el->ElLev});
    LO = LP = FObj->DelkaElem(*el);
    return Format("%s : Hl=%d Délka=%0.2fm", {base, el->ElLev, LO});
}

// With Typ 0 the result is a fragment to append to another line, empty when there is no area; with
// other values it is a full line starting with the base description. PO and PP are set together
// and remain 0 when no area is found.
std::string TGdsDgn::AreaObj(const TObjSelect& oi, int32_t Typ, double& PO, double& PP, TXYpolType& Typ2) {
    PO = PP = 0;
    Typ2 = noXYpol;
    const std::string base = TGDSourceD::SelObjInfo(oi);
    TDgnElement* el = ReadSel(oi);
    double a = 0;
    if (el && HasArea(el->ElTyp)) {
        a = FObj->PlochaElem(*el);
        // Areas up to 0.001 in size count as none, so an open or degenerate shape is reported as
        // undefined and not as a tiny number.
        if (std::fabs(a) <= 0.001)
            a = 0;
    }
    if (a == 0)
        return Typ != 0 ? base + " :Plocha=nedefinována" : std::string();
    PO = PP = a;
    return Typ != 0 ? Format("%s :Plocha=%s", {base, AreaToStr(a)}) : Format(" Plocha=%s", {AreaToStr(a)});
}

std::string TGdsDgn::TextSelObj(const TObjSelect& oi) {
    TDgnElement* el = ReadSel(oi);
    return el && (el->ElTyp == 17 || el->ElTyp == 117) ? AnsiToUtf8(FObj->GetTxtText(*el)) : std::string();
}

void TGdsDgn::SelObjVertData(const TBlizObj& bl, const THledRec& hl, TSelObjVert_2& Value, TGDSource* Dest) {
    TGDSourceD::SelObjVertData(bl, hl, Value, Dest);
    // The base class has filled Value by now. The element type is added only if the hit belongs to
    // this source, because the index would otherwise be looked up in the wrong model.
    if (bl.o.Source == GdsHandle() && ReadSel(bl.o))
        Value.ElTyp = FObj->Elem.ElTyp;
}

// Turns the attribute linkages of an element into readable lines. The length picks the layout: 8
// bytes are told apart by byte 1 and word 1, 16 bytes by words 1 and 2, and other lengths by word
// 1. Some 8-byte linkages match no case and add no line, while longer unknown ones are listed with
// their raw words.
void TGdsDgn::LinkageLines(const TDgnElement& El, std::vector<std::string>& ss) const {
    const double txtMult = FTrObj ? FTrObj->TxtMult : 1;
    for (int32_t i = 0; i < El.nAttrN && i < DgnMaxLinkages; ++i) {
        const int32_t at = El.pAttrN[static_cast<size_t>(i)], len = El.AttrLN[static_cast<size_t>(i)];
        // Offset and length come from the file's data, so a linkage that does not lie wholly
        // within the record is skipped before its bytes are touched.
        if (at < 0 || len <= 0 || at + len > El.ElLen)
            continue;
        const TLinkage k(El.E.data() + at, len);
        const uint8_t b1 = k.B(1);
        const auto dbLine = [&](const std::string& name, const std::string& extra) {
            ss.push_back(Format("%s enum:%d Link:%d %s", {name, k.W(3), k.I32(8), extra}));
        };
        const auto styleLine = [&] {
            return Format("Line style data %d ", {k.I32(4)}) + "\"" + LineStyleName(k.I32(4)) + "\"";
        };
        if (len == 8) {
            if (b1 == 0 || b1 == 0x80)
                ss.push_back(Format("  DMRS enum:%d Link:%d (o:%d r:%d)",
                                    {k.W(1), k.B(7) * 65536 + k.W(2), k.W(2), k.B(7)}));
            else if (b1 == 0x10 && k.W(1) == 32047)
                ss.push_back(Format("Element Tag %d ", {k.W(2)}));
            else if (b1 == 0x10 && k.W(1) == 31225)
                ss.push_back(styleLine());
            else if (b1 == 0x10)
                ss.push_back(Format("DB???: %4xh,%4xh,%4xh", {k.W(1), k.W(2), k.W(3)}));
            else if (b1 == 0x1A && k.W(1) == 21850)
                ss.push_back(Format("Dikat ,ZPMZ= %d", {k.W(2)}));
        } else if (len == 16) {
            const uint16_t w1 = k.W(1);
            // In this form word 3 is the entity number and the link starts at byte 8. It is 32
            // bits long except under DbX64Id, where all 8 remaining bytes belong to it.
            if (k.W(2) == EntityForm) {
                if (w1 == DbX64Id) {
                    ss.push_back(Format("  DbX64 enum:%d Link64:%d", {k.W(3), k.I64(8)}));
                } else {
                    std::string extra;
                    if (w1 == 21921) {
                        GseTklc cb;
                        // Byte 6 is used when it is not 0; otherwise byte 7 counts in tens, so a
                        // 12 there gives 120.
                        cb.ku = k.B(6) != 0 ? k.B(6) : static_cast<uint16_t>(k.B(7) * 10);
                        cb.na = k.W(4);
                        cb.bo = k.W(5);
                        extra = " cb=" + CisloBoduToStr(cb);
                    }
                    dbLine(DbLinkName(w1), extra);
                }
            } else if (w1 == 65) {
                ss.push_back(Format("Fill attribute data Col=%d", {k.W(4)}));
                dbLine(DbLinkName(w1), "");
            } else if (w1 == 4096) {
                ss.push_back(Format("JMP KU=%d Link:%d", {k.I32(4), k.I32(8)}));
            } else if (w1 == 32980) {
                if (El.CharSpace > 0)
                    ss.push_back(Format("Přídavná mezera mezi znaky %0.2f", {El.CharSpace * txtMult}));
                else
                    dbLine("Text Enhancements", "");
            } else {
                dbLine(Format("Neznámý Pri:%4xh Sec:%4xh ", {w1, k.W(2)}), "");
            }
        } else if (k.W(1) == 31225) {
            ss.push_back(styleLine() + Format(" %d", {k.I32(8)}));
        } else if (k.W(1) == 32040) {
            ss.push_back("  Assoc.Hatch: " + k.Words(2));
        } else {
            ss.push_back("Uživ.DB napojení " + k.Words(1));
        }
    }
}

// Builds the listing from the top down: title, geometry by type, drawing attributes, fill, names
// and linkages. Geometry lines appear only when the record is long enough for every field they
// read. Nothing is added to ss if the element cannot be read.
void TGdsDgn::SelObjList(const TObjSelect& oi, std::vector<std::string>& ss) {
    TDgnElement* el = ReadSel(oi);
    if (!el)
        return;
    const TDgnRaw R(*el);
    const int32_t t = el->ElTyp;
    const double txtMult = FTrObj ? FTrObj->TxtMult : 1;
    std::string title = DgnTypeName(static_cast<uint8_t>(t));
    if (t == 2 || t == 102)
        title += " <" + FObj->ElemCellName(*el) + ">";
    else if (HasLength(t))
        title = Format("%s L=%0.2fm", {title, FObj->DelkaElem(*el)});
    else if ((t == 17 && R.Has(36, 2)) || (t == 117 && R.Has(36, 2)))
        title = Format("%s '%s' f=%d c=%s ",
                       {title, AnsiToUtf8(FObj->GetTxtText(*el)), R.B(36), JustName(R.B(37))});
    ss.push_back(Format("Typ=%d,%s El_Index=%d", {t, title, el->El_Ind}));
    if (t == 2 && R.Has(68, 24)) {
        std::array<double, 4> m;
        DgnTrans2DToReal({R.Stored(68), R.Stored(72), R.Stored(76), R.Stored(80)}, m, 1);
        double sx = 0, sy = 0, rot = 0;
        Matrix2DScaleRot(m, sx, sy, rot);
        const TDPoint o = DPToRef(FObjLpToWorld(R.LP(84)));
        ss.push_back(
            Format("YX0=(%0.3f %0.3f) Kx=%0.4f Ky=%0.4f Rot=%0.4f", {o.Y, o.X, sx, sy, rot * GonyZRad}));
    } else if (t == 102 && R.Has(76, 48)) {
        // The 3D matrix is nine stored 32-bit values in a row from byte 76 to 111, and the origin
        // follows at 112. The length test of 48 bytes covers both.
        std::array<uint32_t, 9> s;
        for (size_t i = 0; i < s.size(); ++i)
            s[i] = R.Stored(76 + 4 * static_cast<int32_t>(i));
        std::array<double, 9> m;
        DgnTrans3DToReal(s, m, 1);
        double sx = 0, sy = 0, sz = 0, rot = 0;
        Matrix3DScaleRot(m, sx, sy, rot, sz);
        const TDPoint3D o = FObj->DgnToWorld3D1(R.LP3(112));
        ss.push_back(Format("YXZ0=(%0.3f %0.3f %0.3f) Kx=%0.4f Ky=%0.4f Kz=%0.4f Rot=%0.4f",
                            {o.Y, o.X, o.Z, sx, sy, sz, rot * GonyZRad}));
    } else if ((t == 17 && R.Has(36, 22)) || (t == 117 && R.Has(36, 38))) {
        double rot = 0;
        if (t == 117) {
            std::array<double, 9> m;
            rot = DgnQuatToMatrix({R.Stored(46), R.Stored(50), R.Stored(54), R.Stored(58)}, m);
        } else {
            rot = DgnAngleToRad(R.Stored(46));
        }
        const TDPoint o = DPToRef(t == 117 ? FObjLpToWorld3D(R.LP3(62)) : FObjLpToWorld(R.LP(50)));
        ss.push_back(Format("YX0=(%0.3f %0.3f) Výš=%0.2f Šíř=%0.2f Rot=%0.4f",
                            {o.Y, o.X, R.I(42) * txtMult, R.I(38) * txtMult, rot * GonyZRad}));
    }
    // One word packs three attributes: the low 3 bits are the style, the next 5 the weight and the
    // high byte the colour. 0A1Ah gives colour 10, style 2 and weight 3.
    const uint16_t symb = R.Has(34, 2) ? R.W(34) : 0;
    ss.push_back(Format("Hl=%d Barva=%d Styl=%d Síla=%d Gr.skup=%d",
                        {el->ElLev, symb >> 8, symb & 7, (symb >> 3) & 31, R.Has(28, 2) ? R.W(28) : 0}));
    if (el->ElJeFill)
        ss.push_back(Format("     Výplň: typ=%d barva=%d", {el->ElFill, el->ElFCol}));
    else if (t == 6 || t == 14 || t == 106 || t == 114)
        ss.push_back(Format("     Výplň: typ=%d", {el->ElFill}));
    // The table of names is indexed by level, and the bound of 64 keeps higher levels out of it.
    if (FObj->LevelNameFlag && el->ElLev < 64 && !FObj->LevelName[el->ElLev].empty())
        ss.push_back("Hl=" + FObj->LevelName[el->ElLev]);
    const TUserFeatRec& f = el->FeatRec;
    if (f.Hint[0] > 0)
        ss.push_back(AnsiToUtf8(std::string(reinterpret_cast<const char*>(f.Hint.data() + 1),
                                            std::min<size_t>(f.Hint[0], f.Hint.size() - 1))));
    LinkageLines(*el, ss);
}

// Database links

bool TGdsDgn::GetMsLink(const TDbLinkRec& ID, int32_t aMapID, int32_t, TDbSelRec1A& sel, int32_t) {
    (void)aMapID;
    sel.clear();
    TDgnObj& f = *FObj;
    TDgnLvl levels;
    const std::array<uint16_t, 4> lv = CurrentParam && CurrentParam->LvlD
                                           ? reinterpret_cast<const TDgnParLvl*>(CurrentParam->LvlD)->Lvl
                                           : f.DgnV.VT1LEV;
    // The 64 levels are packed in four 16-bit words, lowest first: level 20 is bit 4 of word 1.
    for (size_t i = 0; i < 64; ++i)
        levels[i] = lv[i / 16] >> (i % 16) & 1;
    f.StartObjekty(GetExtentsData(), levels);
    TDgnElement& El = f.Elem;
    while (f.NextObjekt()) {
        if (El.ElZru || El.ElKom)
            continue;
        bool match = false;
        for (int32_t i = 0; i < El.nAttrN && !match; ++i) {
            const TDbLinkRec r = f.GetDbLink(i);
            const int64_t link = r.DbLink4, wanted = ID.DbLink4;
            match = r.Entity == ID.Entity && link == wanted;
        }
        if (!match)
            continue;
        TDbSelRec1 s;
        s.ObjID = El.El_Ind;
        // The limits are in the source's own coordinates, so the window is carried over with
        // TrKlic before it is stored. The centre goes through DPToRef further down.
        s.Okno = TransformDRect(TrKlic(), El.ElLim);
        const TDPoint mid = DRectCenter(El.ElLim);
        // The vertices stay in DPW for the cases below. Nothing between here and their use may
        // call ElemVertices again.
        const int32_t n = ElemVertices(El, DgnMaxElemBytes);
        // The middle of the element's limits is the fallback for types without a better point and
        // for records too short to give one.
        TDPoint c = mid;
        switch (El.ElTyp) {
        case 2:
            s.Typ = 2;
            c = GetElemOrigin();
            break;
        case 3: {
            s.Typ = 3;
            const TDgnRaw R(El);
            if (R.Has(36, 16)) {
                const TDPoint a = FObjLpToWorld(R.LP(36)), b = FObjLpToWorld(R.LP(44));
                c = {(a.X + b.X) / 2, (a.Y + b.Y) / 2};
            }
            break;
        }
        case 4:
        case 11:
            s.Typ = 3;
            // Takes a point halfway along the chain by vertex count, not by length. With 5
            // vertices it is DPW[2]; with 4 it is the midpoint of DPW[1] and DPW[2].
            if (n > 0 && n % 2 == 1)
                c = DPW[static_cast<size_t>(n / 2)];
            else if (n > 1)
                c = {(DPW[static_cast<size_t>(n / 2 - 1)].X + DPW[static_cast<size_t>(n / 2)].X) / 2,
                     (DPW[static_cast<size_t>(n / 2 - 1)].Y + DPW[static_cast<size_t>(n / 2)].Y) / 2};
            break;
        case 6:
        case 14:
        case 15:
            s.Typ = 4;
            break;
        case 17:
        case 117:
            s.Typ = 1;
            c = GetElemOrigin();
            break;
        case 22:
            s.Typ = 0;
            // Needs two vertices because the index is n / 2 - 1, which would be negative for
            // fewer. With 5 vertices it picks DPW[1].
            if (n >= 2)
                c = DPW[static_cast<size_t>(n / 2 - 1)];
            break;
        default:
            s.Typ = 0;
            break;
        }
        s.Centr = DPToRef(c);
        sel.push_back(s);
        return true;
    }
    return false;
}

bool TGdsDgn::GetMsLink(const TDbLinkMRec* LinkMap, TDbSelRec1A& sel) {
    if (!LinkMap) {
        sel.clear();
        return false;
    }
    return GetMsLink(LinkMap->ID, LinkMap->MapID, 0, sel, 0);
}

bool TGdsDgn::GetMsLink(const TCentrIndex2& ci, TDbSelRec1A& sel) {
    TGdsDbLink* link = DbLink();
    if (!link) {
        sel.clear();
        return false;
    }
    uint16_t flags = 0;
    int32_t ku = 0, pc = 0, pod = 0, kuP = 0;
    uint8_t typ = 0, dil = 0;
    CentrIndexToParts(ci, flags, ku, typ, dil, pc, pod, kuP);
    TDbLinkRec id;
    id.Entity = link->EntNum();
    // Packs three numbers into one decimal key: type 2, number 345 and part 6 give 200345006. The
    // parts stay apart as long as pod is below 1000 and pc below 100000. The 64-bit type matters,
    // since a type of 22 already passes the 32-bit range.
    id.DbLink4 = int64_t{typ} * 100000000 + int64_t{pc} * 1000 + pod;
    return GetMsLink(id, 0, 0, sel, 0);
}

// Ties Obj to the first table entry with this entity and, unless typ is 0, this database id. Obj
// must really point to a TGdsDbLink, as the cast checks nothing, and it must stay alive while the
// table refers to it. False means that no entry fits.
bool TGdsDgn::StartDbEntity(void* Obj, int32_t typ, int32_t entity) {
    TDgnObj& f = *FObj;
    // The value -2 makes the table be set up before it is searched.
    if (f.ActDbLnk0 == -2)
        f.SetDbLnk0();
    for (int32_t i = 0; f.DbLnk0 && i < f.DbLnk0->Count(); ++i) {
        auto* k = static_cast<TDgnDbLnk0*>(f.DbLnk0->GetRecPtr(i));
        if (k->EID != entity || (typ != 0 && k->DbID != typ))
            continue;
        k->Olnk = static_cast<TGdsDbLink*>(Obj);
        platform::TMessageBus& bus = platform::MessageBus();
        // The message goes out after the entry holds the new link, so DbLink() is asked with the
        // table already updated. Without a main window no message is sent, but the result is still
        // true.
        if (bus.MainWindow() != 0)
            bus.Send(bus.MainWindow(), GDM_DBLINK, 1, DbLink());
        return true;
    }
    return false;
}

// Works on the model's current element and adds a record per matching linkage, so an element with
// two linkages of the same entity appears twice, with different link numbers.
void TGdsDgn::AppendLinked(TObjSelectFile& sf, int32_t Entity) {
    TDgnObj& f = *FObj;
    TObjSelect& o = sf.oi;
    const TDPoint origin = DPToRef(GetElemOrigin());
    for (int32_t i = 0; i < f.Elem.nAttrN; ++i) {
        const TDbLinkRec r = f.GetDbLink(i);
        if (r.Entity != Entity)
            continue;
        o = TObjSelect{};
        o.Source = GdsHandle();
        o.Data.IDO4 = f.Elem.El_Ind;
        o.Data.P[0] = origin;
        o.Data.P[1] = UndefDPoint;
        o.Data.KK = {8, 0};
        const int32_t entity = r.Entity;
        const int64_t link = r.DbLink4;
        // The entity takes the first 4 bytes of the variant part and the 64-bit link the 8 bytes
        // after it. Readers of the selection file must use the same layout.
        StoreAt<int32_t, TObjIdent2::VariantAt>(o.Data, entity);
        StoreAt<int64_t, TObjIdent2::VariantAt + 4>(o.Data, link);
        sf.AddRec(&o);
    }
}

void TGdsDgn::VyberSelMsLink(int32_t Entity, void*, TObjSelectFile* sf) {
    if (!sf)
        return;
    TDgnObj& f = *FObj;
    f.StartObjekty(GetExtentsData(), TDgnLvl().set());
    while (f.NextObjekt())
        if (f.Elem.ElSelect)
            AppendLinked(*sf, Entity);
}

// Typ decides how Par is read: 1 means a rectangle, 2 a fence element, and other values ignore it.
// A pointer of the wrong kind would be misread, because the casts are unchecked. With a null Par
// the whole extents are searched.
void TGdsDgn::VyberDbLinky(int32_t Typ, int32_t Entity, void* Par, TObjSelectFile* sf) {
    if (!sf)
        return;
    TDgnObj& f = *FObj;
    TGdsComplexElem* fence = Typ == 2 ? static_cast<TGdsComplexElem*>(Par) : nullptr;
    TDRect box = GetExtentsData();
    if (Typ == 1 && Par)
        box = TransformDRect(TrKlicInv, *static_cast<const TDRect*>(Par));
    else if (fence)
        box = TransformDRect(TrKlicInv, fence->GetLimD());
    f.StartObjekty(box, TDgnLvl().set());
    // The box has merely narrowed the walk to the fence's surroundings; a fence also needs this
    // test against its real outline.
    while (f.NextObjekt())
        if (!fence || f.FencePresah(*fence))
            AppendLinked(*sf, Entity);
}

void TGdsDgn::ZobrazDbf(const TObjSelect& oi) {
    TGdsDbLink* link = DbLink();
    TDgnElement* el = link ? ReadSel(oi) : nullptr;
    if (!el)
        return;
    for (int32_t i = 0; i < el->nAttrN; ++i) {
        // The link is moved to this source's map before the lookup, so that the row is sought in
        // the right map.
        if (ExtDbLink && MapID() != 0)
            link->GotoMapID(MapID());
        if (link->GotoDgnMsl(FObj->GetDbLink(i), AKatuze_Kod(), 0)) {
            link->DbInfoShow();
            return;
        }
    }
    // Reached when no linkage of the element leads to a row; hiding the window keeps it from
    // showing the data of an earlier selection. A source without a link or an unreadable element
    // returns earlier and leaves the window as it is.
    link->DbInfoHide();
}

// Parcels in the web viewing

namespace {

// The whole string must be used up: "12a", an empty string and a number too large for 32 bits are
// refused. A minus sign is accepted.
bool WholeNumber(const std::string& s, int32_t& v) {
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    return !s.empty() && ec == std::errc() && end == s.data() + s.size();
}

} // namespace

// Reads a parcel number with an optional part after a slash, ignoring spaces and a few marks:
// "(1234/5)" gives 1234 and 5, while "12/" gives 12 and 0. A leading minus is dropped from the
// main number, so "-45" gives 45. A main number of 0 is refused. Par and Pod may have changed even
// when the result is false.
bool DgnParcelText(const std::string& Text, int32_t& Par, int32_t& Pod) {
    std::string t;
    for (char c : Text)
        if (std::string_view(" .\"!()").find(c) == std::string_view::npos)
            t += c;
    const size_t slash = t.find('/');
    const std::string sub = slash == std::string::npos ? std::string() : TrimA(t.substr(slash + 1));
    Pod = 0;
    if (!WholeNumber(t.substr(0, slash), Par) || (!sub.empty() && !WholeNumber(sub, Pod)))
        return false;
    Par = std::abs(Par);
    return Par != 0;
}

// Returns 0 when the parcel was handed over, 1 when the browser window reports an error, -1 when
// the element gives no parcel, -2 when deriving one is switched off, and -3 without a window or an
// answer. Identifiers stored with the element take precedence over those worked out from its text.
int32_t TGdsDgn::ZobrazKnCuzak(const TObjSelect& oi) {
    TDgnElement* el = ReadSel(oi);
    if (!el)
        return -1;
    TParcIdentN kn = el->KN;
    if (kn.KU <= 0) {
        if (!LzeKnCuzak)
            return -2;
        if (el->ElTyp != 17 || !DgnParcelText(AnsiToUtf8(FObj->GetTxtText(*el)), kn.Par, kn.Pod))
            return -1;
        const TFeatTstRec f = FObj->GetFeatTstRec();
        // The text alone does not tell the parcel group, so it is found from the element's
        // features. The second set of masks is tried only when the first gives 0, and no group at
        // all ends the attempt.
        kn.Sk = MaskGroup(PC_Masky, f);
        if (kn.Sk == 0 && Masky2)
            kn.Sk = MaskGroup(PC_Masky2, f);
        if (kn.Sk == 0)
            return -1;
        kn.KU = AKatuze_Kod();
    }
    TFWebBrow08* w = WebBrow08();
    if (!w)
        return -3;
    const std::string text = w->SetNahlizeniDoKnCuzk(kn.KU, kn.Sk, kn.Par, kn.Pod, kn.zdp, kn.KU_P, false);
    // The error label is tested first, so an error is reported as 1 even if the returned text is
    // empty as well.
    if (!w->LabErr().empty())
        return 1;
    return text.empty() ? -3 : 0;
}

// Symbol lists to cells

namespace {

// The cell name of a symbol code: the codes the library names otherwise, and a "0" after a single
// decimal.
std::string CellOfSymbolCode(std::string code) {
    static constexpr std::pair<std::string_view, std::string_view> Renamed[] = {
        {"6.01", "6.01A"}, {"2.121", "2.12"}, {"6.14", "6.14A"}, {"5.27", "5.270"}, {"6.56", "6.560"},
        {"6.57", "6.570"}, {"6.75", "6.750"}, {"6.78", "6.780"}, {"6.79", "6.790"}};
    const size_t dot = code.find('.');
    if (dot == std::string::npos)
        return code;
    // The exceptions come before the general rule and end the search: "6.14" becomes "6.14A". A
    // code such as "6.5" is not listed and is padded to "6.50" below; "3.05" and codes without a
    // point stay as they are.
    for (const auto& [from, to] : Renamed)
        if (code == from)
            return std::string(to);
    if (code.size() - dot == 2)
        code += '0';
    return code;
}

// Tries the ini setting, then the data directory, then the installation. A configured path that
// does not exist falls through to the next place. DataDir is joined directly with the file name,
// so it must end with a separator.
std::string SymbolCellLibrary() {
    if (const std::string ini = IniFileName(); !ini.empty())
        if (std::string set = TrimA(platform::TMemIniFile(ini).ReadString(DgnOpenSekce, "DgnGeoCel", ""));
            !set.empty() && platform::FileExists(set))
            return set;
    if (!FilesCtx().DataDir.empty())
        if (std::string own = platform::FindFileNoCase(FilesCtx().DataDir + "GEO.CEL"); !own.empty())
            return own;
    return FindInstallFile("GEO.CEL");
}

// Blanks around the field are allowed, other leftovers are not. The parsing ignores the locale, so
// "1,5" fails for a number, and "3.0" fails where an integer is read.
template <class T> bool FieldValue(std::string_view field, T& v) {
    const std::string s = TrimA(field);
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    return !s.empty() && ec == std::errc() && end == s.data() + s.size();
}

} // namespace

// Places a cell in the model for each usable line of a semicolon-separated list. Lines that do not
// fit are skipped and the rest are still read. Without a cell library nothing is placed, and a
// message is given if a protocol is connected.
void TGdsDgn::CtiDxfShape(const std::string& jm) {
    const TAddPrn& prn = Disp().Protocol;
    std::unique_ptr<TDgnCells> cells;
    // A library that cannot be opened is treated like one that was not found: the exception ends
    // here and cells stays null for the test below.
    try {
        if (const std::string lib = SymbolCellLibrary(); !lib.empty())
            cells = std::make_unique<TDgnCells>(lib);
    } catch (const std::exception&) {
    }
    if (!cells) {
        if (prn)
            prn(true, "GEO.CEL: knihovna buněk nenalezena");
        return;
    }
    std::ifstream in(jm);
    for (std::string line; std::getline(in, line);) {
        std::vector<std::string_view> f;
        // Cuts the line at each semicolon; two in a row give an empty field, and one at the end
        // gives a last empty field. The pieces point into line, so they must be used before the
        // next getline.
        for (size_t from = 0;;) {
            const size_t semi = line.find(';', from);
            f.push_back(std::string_view(line).substr(from, semi - from));
            if (semi == std::string::npos)
                break;
            from = semi + 1;
        }
        int32_t level = 0;
        double y = 0, x = 0, scale = 0, rotation = 0;
        // Exactly 7 fields are needed: level, y, x, an unread one, scale, rotation and symbol
        // code. The cell lookup stands last because it loads ActCel, which should happen only once
        // the numbers are known to be good.
        if (f.size() != 7 || !FieldValue(f[0], level) || level < 0 || level > 63 || !FieldValue(f[1], y) ||
            !FieldValue(f[2], x) || !FieldValue(f[4], scale) || !FieldValue(f[5], rotation) ||
            !cells->GetCelName(CellOfSymbolCode(TrimA(f[6])), cells->ActCel))
            continue;
        int32_t ier = 0;
        // The list gives y before x, so the two are put back in x, y order here. The one scale
        // serves both axes.
        FObj->PlaceCell2d(*cells, FObj->WorldToXY({x, y}), scale, scale, rotation, 0,
                          static_cast<uint8_t>(level), 0, 0, ier);
    }
}

} // namespace tarvo
