// Text reports of the model into the caller's listing stream: units and ranges, the database-linkage
// index, the element count per type and the dump of every element of chosen types.
#include "dgn/model/DgnObjN.h"

#include "dgn/v7/DgnObjN_Encoding.h"
#include "foundation/DMemRec_Idx.h"
#include "foundation/DSysUtil_CompareRecs.h" // TDgnDbLnk0
#include "foundation/DSysUtil_Numbers.h"    // StupneZRad
#include "foundation/SIGLIB_CodePage.h"
#include "foundation/SIGLIB_Transf.h"
#include "platform/Format.h"

#include <cmath>
#include <ostream>

namespace tarvo {

using platform::Format;

namespace {

constexpr double MultUnits = 166.6666667; // text size multipliers per design unit
constexpr double CellScale = 214748;      // a cell matrix's 1.0

std::string DbName(uint16_t id) {
    const char* name = DgnDbKindName(id);
    return name ? std::string(name) : Format("?? %4xh", {id});
}

// The name of a 16-byte linkage by its id, checked by its second word where the id has one.
std::string Link16Name(uint16_t id, uint16_t second) {
    switch (id) {
    case 65:
        return second == 2050 ? "  Color" : "  ??0";
    case 4096:
        return Format("JMP KU=%d", {second});
    case 6513:
        return second == 3969 ? "  DBF" : "  ??1";
    case 14664:
        return second == 3969 ? "  INFORMIX" : "  ??2";
    case 21921:
        return "CUZAK";
    case 24721:
        return second == 3969 ? "  ORACLE" : "  ??3";
    case 29171:
        return second == 3969 ? "  RIS" : "  ??4";
    default:
        return "  ??X";
    }
}

std::string PointOrGraphic(uint16_t props) {
    // The high byte of the properties word tells a point cell from a graphic one.
    return (props >> 8) == DgnPointCellProps ? "POINT" : "GRAPHIC";
}

// The listing writer of one report: the caller's stream while it runs, flushed and released at its end.
class TLstScope {
public:
    // Holds the member pointer itself by reference, so the destructor can clear it also when a
    // report returns early or raises. Scopes must not be nested: the inner one would leave the
    // outer without a writer.
    TLstScope(std::ostream*& writer, std::ostream* stream) : W(writer) { W = stream; }
    ~TLstScope() {
        if (W)
            W->flush();
        W = nullptr;
    }
    TLstScope(const TLstScope&) = delete;
    TLstScope& operator=(const TLstScope&) = delete;

private:
    std::ostream*& W;
};

} // namespace

// The element's bytes as the dump reads them; a read beyond what the element holds raises, so a
// damaged element ends its own lines.
class TDgnDumpBytes {
public:
    explicit TDgnDumpBytes(const TDgnElement& El) : E(El.E.data()), Len(static_cast<size_t>(El.ElLen)) {}
    uint8_t B(size_t at) const { return E[Need(at, 1)]; }
    uint16_t W(size_t at) const { return DgnLoadU16(E + Need(at, 2)); }
    // A 32-bit integer in the file's word order, and one taken as it stands.
    int32_t I(size_t at) const { return DgnStoredInt(DgnLoadU32(E + Need(at, 4))); }
    int32_t Raw(size_t at) const { return static_cast<int32_t>(DgnLoadU32(E + Need(at, 4))); }
    uint32_t U(size_t at) const { return DgnLoadU32(E + Need(at, 4)); }
    double D(size_t at) const { return VaxDToDouble(E + Need(at, 8)); }
    // A zero-terminated text of at most n bytes.
    std::string Z(size_t at, size_t n) const {
        // Stops at the end of the element instead of raising as the numeric reads do, so a text
        // cut short is still listed.
        std::string s;
        for (size_t i = at; i < at + n && i < Len && E[i]; ++i)
            s += static_cast<char>(E[i]);
        return AnsiToUtf8(s);
    }
    size_t Size() const { return Len; }
    const uint8_t* Bytes() const { return E; }

private:
    // Hands the offset back, so that the check and the access stand in one expression. In 36 bytes
    // a word may be read at 34 but not at 35.
    size_t Need(size_t at, size_t n) const {
        if (at + n > Len)
            throw EDgnError("Chybne dgn");
        return at;
    }
    const uint8_t* E;
    size_t Len;
};

// Divides by the transformation's factor: with Rmul 1000 a stored 2500 is 2.5. A factor of 0
// leaves the value as stored, which avoids a division by zero.
double TDgnObj::MasterUnits(double stored) const {
    const double r = TrObj->rRec().Rmul;
    return r != 0 ? stored / r : stored;
}

void TDgnObj::List_dgn_inf() {
    TLstScope scope(LstWriter, LstStream);
    // A unit name is asked for one character at a time, as var(1) and var(2). A query that fails,
    // or a character not above a blank, adds nothing, so the name may come out shorter or empty.
    auto chars = [&](const char* var) {
        std::string s;
        for (int i = 1; i <= 2; ++i) {
            TDgnVarValue v;
            int32_t e = 0;
            GetDgnVar(Format("%s(%d)", {var, i}), v, e);
            if (e == 0 && std::holds_alternative<char>(v) && std::get<char>(v) > ' ')
                s += std::get<char>(v);
        }
        return AnsiToUtf8(s);
    };
    const std::string mu = chars("MU.CHR");
    AddLst(true, Format("MASTER UNIT %s = %d  SUB UNIT %s = %d UOR",
                        {mu, DgnV.EU_MU, chars("SU.CHR"), DgnV.EU_UOR}));
    // One stored unit in master units is the finest step the drawing can hold, 0.001 with Rmul
    // 1000.
    AddLst(true, Format("KROK VYKRESU =%0.6f %s", {MasterUnits(1), mu}));
    AddLst(true, "GLOBAL ORIGIN");
    AddLst(true, Format("X =%0.3f Y =%0.3f Z =%0.3f",
                        {MasterUnits(DgnV.GOXUOR), MasterUnits(DgnV.GOYUOR), MasterUnits(DgnV.GOZUOR)}));
    AddLst(true, "LIMITY VYKRESU");
    AddLst(true, Format("X.MIN=%12.2f  Y.MIN=%12.2f %12.2f",
                        {MasterUnits(Lim_Dgn[0]), MasterUnits(Lim_Dgn[1]), MasterUnits(Lim_Dgn[2])}));
    AddLst(true, Format("X.MAX=%12.2f  Y.MAX=%12.2f %12.2f",
                        {MasterUnits(Lim_Dgn[3]), MasterUnits(Lim_Dgn[4]), MasterUnits(Lim_Dgn[5])}));
    AddLst(true, " ");
}

void TDgnObj::List_dgn_Lnk0() {
    if (!DbLnk0)
        return;
    // The index is filled on first use. That reads every element into Elem, so the current element
    // is not the same afterwards.
    if (ActDbLnk0 == -2)
        SetDbLnk0();
    // Checked before the scope opens, so a drawing without links gets no heading either.
    const int32_t n = DbLnk0->Count();
    if (n == 0)
        return;
    TLstScope scope(LstWriter, LstStream);
    AddLst(true, "Databazové vazby");
    AddLst(true, "N    Typ       Entita");
    for (int32_t i = 0; i < n; ++i) {
        const auto* k = static_cast<const TDgnDbLnk0*>(DbLnk0->GetRecPtr(i));
        AddLst(true, Format("%-3d  %s   %d", {i + 1, DbName(k->DbID), k->EID}));
    }
    AddLst(true, " ");
}

// Lists the counts that BuildElemIndex left in TypArr. Deleted elements and the components of
// shared-cell definitions are not among them.
void TDgnObj::List_numtyp() {
    TLstScope scope(LstWriter, LstStream);
    AddLst(true, "TYP  POCET     ELEMENT");
    // The end-of-design marker (255) is no element.
    for (int32_t t = 0; t < 255; ++t)
        if (TypArr[static_cast<size_t>(t)] != 0)
            AddLst(true, Format("%-3d  %-6d   %s",
                                {t, TypArr[static_cast<size_t>(t)], DgnTypeName(static_cast<uint8_t>(t))}));
    AddLst(true, " ");
}

// Dumps the elements whose type byte is set in a, in the order of the index. Each one is read into
// Elem, which replaces the element the caller had there; an empty set returns before that happens.
void TDgnObj::File_info(const std::bitset<256>& a) {
    if (a.none())
        return;
    TLstScope scope(LstWriter, LstStream);
    const int32_t n = CountRec();
    for (int32_t ind = 1; ind <= n; ++ind) {
        TDgnElement& El = Elem;
        if (!ReadElemHdr(ind, El) || El.ElLen < 4)
            continue;
        const bool body = ReadElemTelo(El);
        if (!a.test(El.E[1]))
            continue;
        // An element that is all header has no body to read and is still listed; a longer one
        // whose body cannot be read is passed over.
        if (!body && El.ElLen > DgnHeaderBytes)
            continue;
        try {
            ListElemHeader(El);
        } catch (const std::exception&) {
            return;
        }
        ListElemBody(El);
    }
}

// Writes one line for any element, then a range line for drawn ones, then symbology and linkages
// for those with attribute data. Each return ends the list at the point where the remaining fields
// would have no meaning for the type.
void TDgnObj::ListElemHeader(const TDgnElement& El) {
    const TDgnDumpBytes b(El);
    const uint8_t typ = b.B(1);
    const uint8_t lev = b.B(0);
    const uint16_t follow = b.W(2);
    // Range, properties and symbology end at byte 36. A shorter element gets the first line only,
    // with atr 0.
    const bool hasHdr = b.Size() >= 36;
    AddLst(true,
           Format("%5d %3s %6s %3d - %-22s Poz:%-8d Del:%-5d Foll:%d atr:%d",
                  {El.El_Ind, std::to_string(lev & 0x7F), lev > 128 ? " *" : "  ", typ, DgnTypeName(typ),
                   static_cast<int64_t>(El.A.DAdr), follow * 2 + 4, follow, hasHdr ? b.W(30) : 0}));
    // The deleted bit is masked off before the types are compared. Those named here, among them
    // group data, level symbology and application data, are not drawn, so the range words are not
    // listed for them.
    const uint8_t t = typ & 0x7F;
    if (!hasHdr || t == 5 || t == 8 || t == 9 || t == 10 || t == 66 || typ == 255)
        return;
    const uint16_t props = b.W(32);
    TLRect r;
    DgnRangeToInt({b.U(4), b.U(8), b.U(12), b.U(16), b.U(20), b.U(24)}, r);
    const std::string cls = DgnClassName(props & 0x0F).substr(0, 4);
    AddLst(true, Format("%18.3f%12.3f%12.3f%12.3f %s",
                        {MasterUnits(r.X1), MasterUnits(r.Y1), MasterUnits(r.X2), MasterUnits(r.Y2),
                         Format(" $%x %s %s", {props >> 8, DgnPropsToStr(props), cls})}));
    // This is the bit that AddDbAtr sets as 0x08 in byte 33; without it there are no linkages to
    // list.
    if (El.ElZru || El.ElNoGraf || !(props & 0x0800))
        return;
    // Style is in bits 0 to 2, weight in bits 3 to 7 and colour in the high byte: 0x0513 is colour
    // 5, weight 2, style 3.
    const uint16_t symb = b.W(34);
    // DelElem counts the words behind the 36-byte header: that header alone has (36 - 4) / 2 = 16
    // words to follow, hence follow - 16.
    AddLst(true, Format("      Barva:%2d Styl:%2d Sila:%2d GGr:%3d Attind:%3d DelElem:%d %s",
                        {symb >> 8, symb & 7, (symb >> 3) & 31, b.W(28), b.W(30), follow - 16,
                         Format("nAtr:%d", {El.nAttrN})}));
    for (int32_t k = 0; k < El.nAttrN; ++k)
        AddLst(true, "        " + LinkageLine(b, static_cast<size_t>(El.pAttrN[static_cast<size_t>(k)]),
                                              El.AttrLN[static_cast<size_t>(k)]));
}

// Chooses the text by the length of the linkage and its second byte, then by the id in word 1. A
// form not listed here gives an empty text, for which the caller still writes a line, so the
// number of lines agrees with nAtr. A linkage that runs past the element raises through b.
std::string TDgnObj::LinkageLine(const TDgnDumpBytes& b, size_t at, int32_t len) const {
    const uint8_t hi = b.B(at + 1);
    const uint16_t id = b.W(at + 2);
    auto styleLine = [&] {
        const int32_t sid = b.Raw(at + 4);
        std::string name = "???";
        for (int32_t i = 0; StyleName && i < StyleName->Count(); ++i) {
            const auto* s = static_cast<const TDgnStyleName*>(StyleName->GetRecPtr(i));
            if (s->SID == sid)
                name = AnsiToUtf8(s->Snam.Str());
        }
        return Format("  Styl čáry:%s  [%d]", {name, sid});
    };
    auto userLine = [&] { return Format("  Uživatel enum:%d  %d  %d", {id, b.W(at + 4), b.W(at + 6)}); };
    if (len == 8 && (hi == 0 || hi == 0x80))
        return Format("  DMRS enum:%d occur:%d reuse:%d", {b.W(at + 2), b.W(at + 4), b.B(at + 7)});
    // Here 31225 is the id that AddDbAtr writes for a line style.
    if (len == 8 && hi == 0x10)
        return id == 31225   ? styleLine()
               : id == 32047 ? Format("Element Tag %d ", {b.W(at + 4)})
                             : userLine();
    // Link shows the 32 bits at byte 8, which is the low half when the linkage has the 64-bit
    // form.
    if (len == 16)
        return Link16Name(id, b.W(at + 4)) +
               Format(" PrID:%X SeID:%X enum:%d Link:%d", {id, b.W(at + 4), b.W(at + 6), b.Raw(at + 8)});
    if ((len == 24 || len == 32 || len == 48) && hi == 0x10)
        return id == 31225 ? styleLine() : userLine();
    return {};
}

// Writes the lines that belong to the element's type; types without a case add nothing to the
// header lines. Offsets are bytes from the start of the element, and a read past its end raises,
// so lines already written stay in the listing.
void TDgnObj::ListElemBody(const TDgnElement& El) {
    const TDgnDumpBytes b(El);
    const uint8_t t = b.B(1) & 0x7F;
    // An element below 34 bytes has no properties word. It gets 0 here, as a plain read would
    // raise before the type is even looked at.
    const uint16_t props = b.Size() >= 34 ? b.W(32) : 0;
    auto mu = [&](double v) { return MasterUnits(v); };
    // Takes the offset of the class word and that of the first of four level words, the same kind
    // of map that BuildElemIndex reads from a cell header.
    auto classLines = [&](size_t classAt, size_t levelsAt) {
        AddLst(true, Format("      Class Bit Map:%d Min lvl:%d",
                            {b.W(classAt), DgnFirstLevel({b.W(levelsAt), b.W(levelsAt + 2), b.W(levelsAt + 4),
                                                          b.W(levelsAt + 6)})}));
    };
    // Writes the four numbers as they are, then the scales and the angle that Matrix2DScaleRot
    // draws from them. The angle comes in radians and is listed in degrees.
    auto matrixLines = [&](const std::array<double, 4>& m) {
        std::string s;
        for (const double v : m)
            s = Format("%s%12.8f", {s, v});
        AddLst(true, "      Transf matice:" + s);
        double sx = 0, sy = 0, rot = 0;
        Matrix2DScaleRot(m, sx, sy, rot);
        AddLst(true, Format("      ScaleX=%0.5f  ScaleY=%0.5f  Rotace=%0.4f", {sx, sy, rot * StupneZRad}));
    };
    // The layouts of the geometric elements below are those of a 2D file.
    const bool flat = !Is3D();
    switch (t) {
    case 2: {
        if (!flat)
            break;
        const uint16_t tot = b.W(36);
        AddLst(true,
               Format("      Cel del:%-6d %6d Jmeno:%s%s  Typ:%s",
                      {tot, TotBytes(tot), Rad50ToStr(b.W(38)), Rad50ToStr(b.W(40)), PointOrGraphic(props)}));
        classLines(42, 44);
        std::string s;
        // Low x, low y, high x, high y: a 2D cell has no z between its corners.
        for (size_t i = 0; i < 4; ++i)
            s = Format("%s %0.3f", {s, mu(b.I(52 + 4 * i))});
        AddLst(true, "      Range Block Diagonal:" + s);
        // A cell keeps its matrix as integers, so 107374 is listed as 0.5. The shared cell of type
        // 35 below has floating-point numbers and needs no division.
        matrixLines({b.I(68) / CellScale, b.I(72) / CellScale, b.I(76) / CellScale, b.I(80) / CellScale});
        AddLst(true, Format("      Origin:%11.3f %12.3f", {mu(b.I(84)), mu(b.I(88))}));
        break;
    }
    case 4:
    case 6:
        AddLst(true, Format("      Vrcholu :%d", {b.W(36)}));
        break;
    case 5: {
        // On other levels this type has another layout, such as the colour table on level 1 that
        // LoadColorTable reads.
        if (b.B(0) != 0)
            break;
        // The symbology is written here because ListElemHeader leaves after the first line for
        // this type.
        const uint16_t symb = b.W(34);
        AddLst(true, Format("      Barva:%2d Styl:%2d Sila:%2d GGr:%3d Attind:%3d %s %s",
                            {symb >> 8, symb & 7, (symb >> 3) & 31, b.W(28), b.W(30), DgnPropsToStr(props),
                             DgnClassName(props & 0x0F).substr(0, 4)}));
        AddLst(true, Format("      %6d %s%s%6d%6d%6d%6d", {b.W(36), Rad50ToStr(b.W(38)), Rad50ToStr(b.W(40)),
                                                           b.W(42), b.W(44), b.W(46), b.W(48)}));
        AddLst(true, Format("      %6d%6d%6d%6d%6d%6d%6d%6d",
                            {b.W(50), b.W(52), b.W(54), b.W(56), b.W(58), b.W(60), b.W(62), b.W(64)}));
        break;
    }
    case 7:
        if (!flat)
            break;
        // Text sizes are stored as multipliers: 1000 is listed as 6.000.
        AddLst(true, Format("     Just:%d  Font:%d  Delk nas:%-6.3f  Vysk nas:%-6.3f",
                            {b.B(45), b.B(44), b.I(50) / MultUnits, b.I(54) / MultUnits}));
        AddLst(true, Format("       TotLen:%d NumStr:%d NodNum:%d MaxLen:%d MaxUse:%d",
                            {b.W(36), b.W(38), b.W(40), b.B(42), b.B(43)}));
        // Angles have 360000 parts to a degree: 16200000 is listed as 45. The same divisor serves
        // the text, ellipse and arc below.
        AddLst(true, Format("   Uh rot:%-9.4f  Orig:%-12.3f %-12.3f  linspc:%d",
                            {b.I(58) / 360000.0, mu(b.I(62)), mu(b.I(66)), b.I(46)}));
        break;
    case 12:
    case 14:
        // The count and the words of the components, the totals that TDgnKomplex reports when it
        // ends such an element.
        AddLst(true, Format("      Elementu :%d Cel_Del:%d", {b.W(38), b.W(36)}));
        break;
    case 15:
        if (!flat)
            break;
        // The axes and the origin are VAX floating-point numbers, which D converts; the rotation
        // between them is an integer.
        AddLst(true, Format("      Rot An:%-10.4f  Pri Ax:%-10.3f  Sec Ax:%-10.3f",
                            {b.I(52) / 360000.0, mu(b.D(36)), mu(b.D(44))}));
        AddLst(true, Format("      Origin:%-12.3f %-13.3f", {mu(b.D(56)), mu(b.D(64))}));
        break;
    case 16:
        if (!flat)
            break;
        // In this format the sweep is a size with a separate sign bit, unlike the start and
        // rotation angles. It therefore goes to DgnAngleToDeg as stored, not through I.
        AddLst(true, Format("      St an:%-9.4f  Sw an:%-9.4f  Rot an:%-9.4f",
                            {b.I(36) / 360000.0, DgnAngleToDeg(b.U(40)), b.I(60) / 360000.0}));
        AddLst(true, Format("      Or:%12.3f %12.3f  Pr Ax:%-10.3f  Se Ax:%-10.3f",
                            {mu(b.D(64)), mu(b.D(72)), mu(b.D(44)), mu(b.D(52))}));
        break;
    case 17: {
        if (!flat)
            break;
        AddLst(true, Format("     Just:%d  Font:%d  Delk nas:%-6.3f  vysk nas:%-6.3f",
                            {b.B(37), b.B(36), b.I(38) / MultUnits, b.I(42) / MultUnits}));
        AddLst(true, Format("   Uh rot:%-9.4f  Orig:%-12.3f %-12.3f    ED pol:%d Poc zn:%d",
                            {b.I(46) / 360000.0, mu(b.I(50)), mu(b.I(54)), b.B(59), b.B(58)}));
        // The text is taken from El by GetTxtText and not from b, and is then converted to UTF-8
        // for the listing.
        AddLst(true, "     Text: \"" + AnsiToUtf8(GetTxtText(El)) + "\"");
        break;
    }
    case 33:
        ListDimension(b);
        break;
    case 34:
        AddLst(true, Format("      Cel del:%-6d  Jmeno:%s  Typ:%s",
                            {b.W(36), b.Z(164, 64), PointOrGraphic(props)}));
        classLines(42, 44);
        AddLst(true, Format("      Range Block Diagonal:%0.3f %0.3f %0.3f %0.3f",
                            {mu(b.Raw(52)), mu(b.Raw(56)), mu(b.Raw(64)), mu(b.Raw(68))}));
        break;
    case 35:
        AddLst(true, Format("      Jmeno:%s  Typ:%s", {b.Z(164, 64), PointOrGraphic(props)}));
        classLines(42, 44);
        AddLst(true, Format("      Range Block Diagonal:%0.3f %0.3f %0.3f %0.3f",
                            {mu(b.Raw(52)), mu(b.Raw(56)), mu(b.Raw(64)), mu(b.Raw(68))}));
        matrixLines({b.D(76), b.D(84), b.D(92), b.D(100)});
        AddLst(true, Format("      Origin:%11.3f %12.3f", {mu(b.Raw(148)), mu(b.Raw(152))}));
        break;
    case 66:
        ListApplicationData(b);
        break;
    default:
        break;
    }
}

// Lists the two direction vectors and then, for each point, its place and the end of its extension
// line on the dimension line. The number of points is at byte 49 and each point takes 20 bytes
// from 136, so point 2 starts at 156. A count larger than the element holds raises at the first
// point beyond it.
void TDgnObj::ListDimension(const TDgnDumpBytes& b) {
    AddLst(true, Format("       typ=%d  bodu:%d", {b.B(47), b.B(49)}));
    // The direction vectors as fractions of 2^31 - 1: d1x, d2x, d1y, d2y.
    std::array<double, 4> d{};
    for (size_t i = 0; i < 4; ++i) {
        d[i] = b.Raw(120 + 4 * i) / 2147483647.0;
        // A stored -2147483648 gives a value just below -1, for which asin and acos would return
        // NaN.
        const double c = std::clamp(d[i], -1.0, 1.0);
        AddLst(true,
               Format("       %0.8f %3.4f  %3.4f ", {d[i], std::asin(c) * StupneZRad, std::acos(c) * StupneZRad}));
    }
    const double d1x = d[0], d2x = d[1], d1y = d[2], d2y = d[3];
    // Byte 148 is byte 12 of the first point's 20; its distance serves for all points.
    const double e = MasterUnits(b.Raw(148));
    const int32_t n = b.B(49);
    TDPoint first{};
    for (int32_t i = 0; i < n; ++i) {
        const size_t at = 136 + 20 * static_cast<size_t>(i);
        const int32_t x = b.Raw(at), y = b.Raw(at + 4);
        // A non-zero word here marks a point tied to another element. Its first number is then a
        // tag and its second two 16-bit halves: 5 * 65536 + 3 is listed as 3/5. There are no
        // coordinates to compute with, so the point ends here.
        if (b.W(at + 8) != 0) {
            AddLst(true, Format("           bod=%d Asoc. Tag=%d line=%d/%d",
                                {i + 1, x, y & 0xFFFF, (y >> 16) & 0xFFFF}));
            continue;
        }
        const TDPoint p0{MasterUnits(x), MasterUnits(y)};
        if (i == 0)
            first = p0;
        // Where the line from P0 along (d2x, d2y) crosses the dimension line through the first point
        // moved by e along (d2x, d2y), in the direction (d1x, d1y).
        const TDPoint q{first.X + e * d2x, first.Y + e * d2y};
        const double det = d2x * d1y - d2y * d1x;
        TDPoint p1 = p0;
        // With parallel directions the lines do not cross, the division would fail, and P1 stays
        // at P0.
        if (std::fabs(det) > 1e-15) {
            // For d1 (1,0), d2 (0,1), first point (0,0), e 5 and P0 (3,1): q is (0,5), det is -1,
            // s is -4 / -1 = 4 and P1 is (3,5), level with q.
            const double s = ((q.X - p0.X) * d1y - (q.Y - p0.Y) * d1x) / det;
            p1 = {p0.X + s * d2x, p0.Y + s * d2y};
        }
        AddLst(true,
               Format("           bod=%d P0(%0.3f,%0.3f) P1(%0.3f,%0.3f)", {i + 1, p0.X, p0.Y, p1.X, p1.Y}));
    }
}

// The level says what kind of data the element holds, so the two flag bits above it are masked
// off. Levels 6, 9, 23 and 24 are also those that BuildElemIndex notes for loading.
void TDgnObj::ListApplicationData(const TDgnDumpBytes& b) {
    switch (b.B(0) & 0x3F) {
    case 1:
        AddLst(true, "           Dimension data");
        break;
    case 6: {
        const uint16_t count = b.W(40);
        if (count == 0)
            break;
        AddLst(true, "         Vrstva    Název");
        // The entries have the layout LoadLevelNames reads: level, name at 2, description at 36,
        // 104 bytes in all. The loop ends at the first entry that does not fit, whatever the count
        // says.
        for (size_t i = 0, at = 42; i < count && at + 104 <= b.Size(); ++i, at += 104) {
            std::string line = Format("         %2d        %s", {b.W(at), b.Z(at + 2, 17)});
            const std::string desc = b.Z(at + 36, 62);
            if (!desc.empty())
                line += " " + desc;
            AddLst(true, line);
        }
        break;
    }
    case 7:
        AddLst(true, "           View data");
        break;
    case 9:
        AddLst(true, "           TCB data");
        break;
    case 12:
        AddLst(true, "           TCB+ data");
        break;
    case 22:
        AddLst(true, "           Multiline data");
        break;
    case 23: {
        AddLst(true, Format("         Názvy stylů čar  %d %d", {b.W(36), b.W(38)}));
        // Reads the names from this element and not from StyleName, so the list shows what the
        // element itself holds, even before LoadStyleNames has run.
        for (const auto& [sid, name] : StyleNameEntries(b.Bytes(), b.Size()))
            AddLst(true, Format("        %6d  %s", {sid, AnsiToUtf8(name)}));
        break;
    }
    case 24:
        AddLst(true, "           Definice Tag Data");
        break;
    default:
        break;
    }
}

} // namespace tarvo
