// Object listings: what the information window shows of one element (identity, feature, limits,
// attributes and the body of its type) or of one point of the coordinate list.
#include "store/DWorkObj.h"

#include "store/DWorkObj_FastFn.h" // TSelFastFnObj

#include "display/DgContext.h"           // the English flag
#include "foundation/DCisBod.h"          // CisloBoduToStr
#include "foundation/DMath.h"            // MathCtx
#include "foundation/DSysUtil_DateTime.h"
#include "foundation/DSysUtil_Parcels.h" // KKToStr, NParCisToStrSt
#include "foundation/DSysUtil_Text.h"
#include "foundation/SIGLIB_CodePage.h"  // AnsiToUtf8
#include "platform/Format.h"
#include "pointlists/SezObj0.h"
#include "pointlists/DGseRoot.h" // MetodaPismeno
#include "transform/ListJTSK.h"
#include "foundation/DSysUtil_Numbers.h" // GonyZRad, RadZGonu

#include <algorithm>
#include <cmath>
#include <cstring>
#include <ctime>

namespace tarvo {

using platform::Format;

namespace {

bool English() {
    return Disp().ShellSettings.English;
}

double Gon(double radians) {
    // A quarter turn of π/2 radians prints as 100 gon.
    return radians * GonyZRad;
}

// The justification code of a text's centring byte (its high nibble).
std::string JustText(uint8_t cen) {
    // The low two bits of the nibble choose left, centre or right and the next two bottom, centre
    // or top: 0x50 gives 5, "CC". The values 3 and 7 have no meaning here, and 11 to 15 lie past
    // the table.
    static const char* const codes[] = {"LB", "CB", "RB", "?", "LC", "CC", "RC", "?", "LT", "CT", "RT"};
    const uint8_t k = cen >> 4;
    return k < std::size(codes) ? codes[k] : "?";
}


// "uživ:%d" for a user line style (the type byte's top bit), else the type and the weight.
std::string StyleText(const TLineAtr& a) {
    // The low byte is the type and the high byte the weight: 0x0203 prints as type 3, weight 2,
    // and 0x0085 as "uživ:5".
    const uint8_t type = uint8_t(a.stc & 0xFF), weight = uint8_t(a.stc >> 8);
    if (type & 0x80)
        return Format("uživ:%d", {type & 0x7F});
    return Format("%2d %d", {type, weight});
}

// A day number (days since 30 December 1899, local time) as the user's date and time.
std::string DayNumberText(double dt) {
    // Rejects unset and absurd day numbers; 2958465 is 31 December 9999. The finite check comes
    // first because NaN would pass the comparisons and then be rounded.
    if (!std::isfinite(dt) || dt <= 0 || dt > 2958465)
        return {};
    // 25569 is the day number of 1 January 1970, so 25569.5 becomes 43200 seconds, noon. The
    // number already holds local time, hence gmtime_r: localtime_r would add the zone offset a
    // second time.
    const auto secs = static_cast<time_t>(std::llround((dt - 25569.0) * 86400.0));
    std::tm t{};
    gmtime_r(&secs, &t);
    return DateTimeToStr(t, RecordsCtx().UserFormatSettings);
}

std::string Pad(size_t n) {
    return std::string(n, ' ');
}

// The label of a 64-bit identifier attribute; null for other kinds.
const char* IdAtrLabel(uint16_t kind) {
    switch (kind) {
    case 4101: return "HP_ID  : ";
    case 4102: return "OB_ID  : ";
    case 4103: return "DPM_ID : ";
    case 4104: return "PAR_ID : ";
    case 4105: return "OBBP_ID: ";
    case 4106: return "HBPEJ_ID: ";
    case 4107: return "ZVB_ID: ";
    case 4108: return "OrMapa_ID GP : ";
    case 4109: return "OBPEJ_ID: ";
    case 4131: return "HP_ID GP : ";
    case 4132: return "OB_ID GP  : ";
    case 4133: return "DPM_ID GP : ";
    case 4134: return "PAR_ID GP : ";
    case 4135: return "OBBP_ID GP : ";
    case 4136: return "HBPEJ_ID GP : ";
    case 4137: return "ZVB_ID GP : ";
    case 4139: return "OBPEJ_ID GP : ";
    case 4216: return "VFZE ID prvku: ";
    case 4217: return "VFZE ID SO: ";
    case 4218: return "VFZE ID analog.par.: ";
    case 4219: return "VFZE ID GP par.: ";
    case 4226: return "DTM ID prvku: ";
    default: return nullptr;
    }
}

// Copies at most the bytes the attribute has after its 4-byte header and leaves the rest of the
// value zero, so a short or empty payload is never read past its end. The copy also avoids reading
// through a misaligned pointer.
template <class T> T Payload(const uint8_t* rec, size_t len) {
    T v{};
    std::memcpy(&v, rec + sizeof(TElAtr_hdr), std::min(sizeof v, len > 4 ? len - 4 : 0));
    return v;
}

} // namespace

std::string TElemObj::CentrToListStr() const {
    int32_t typ = 0, dil = 0, kup = 0, ku = 0;
    std::string text;
    CentrToEditStr(typ, dil, text, kup, ku);
    if (dil > 0) {
        // The part number stands in the third place, so a missing second place is left empty:
        // "125" with part 2 becomes "125//2", while "125/3" becomes "125/3/2".
        if (text.find('/') == std::string::npos)
            text += '/';
        text += Format("/%d", {dil});
    }
    return text;
}

namespace {

// The parts of the listing; the element's store gives decimals, numbers, tolerances and associations.
class TObjLister {
public:
    // The lister keeps references and takes the decimals and tolerance once, so it must not
    // outlive the store, element or list it was given.
    TObjLister(TAbstractRepos& r, TElemObj& el, std::vector<std::string>& ss)
        : R(r), El(el), Ss(ss), Dm(r.DesMist), Tol(MathCtx().CurRTol) {}

    void Head();
    void Attributes();
    void Body(int32_t d2);

private:
    void Add(std::string s) { Ss.push_back(std::move(s)); }
    std::string Cb(const TCisloBoduKM& cb) const { return R.TiskCisBod(cb); }
    // The pattern must contain two "*" precisions, because the decimals are passed before each
    // coordinate; Y goes before X.
    std::string YX(const char* pattern, const TDPoint& p) const { return Format(pattern, {Dm, p.Y, Dm, p.X}); }
    // The small addition keeps a distance equal to the tolerance from counting as apart through
    // rounding. Callers test for an undefined position first.
    bool Apart(const TDPoint& a, const TDPoint& b) const { return DistDP(a, b) > Tol + 1e-9; }
    std::string AtrLine(int32_t i, const uint8_t* rec);
    void VertexTable(int32_t d2, bool withPol);
    void Centroid();
    void AreaTable();
    void Symbol();

    TAbstractRepos& R;
    TElemObj& El;
    std::vector<std::string>& Ss;
    const int32_t Dm;
    const double Tol;
};

void TObjLister::Head() {
    const TElemHdr& h = El.eh();
    const uint16_t f = h.EFlag;
    const uint8_t code = TypeCode(El.TypEl());
    // The marks are appended to the last line the caller has already put in the list; with an
    // empty list they are not shown.
    if (!Ss.empty()) {
        std::string& last = Ss.back();
        if (f & EFlagVfk)
            last += (f & EFlagVfkZrus) ? " - zrušit v NVF" : " - element z NVF";
        if (f & efPotvrzenyGP)
            last += " (potvrzený GP)";
        if (f & efOrMapa)
            last += " (orientační mapa)";
        if (El.CastGP())
            last += " (součást GP)";
    }
    const std::string lvl = English() ? "Level" : "Hladina";
    const std::string typ = English() ? "Element type" : "Typ elementu";
    const std::string head = Format("%s=%d Ind.elem=%d OID=%d ", {lvl, int(El.LvlEl()), El.ElInd, El.ElOID()});
    const std::string deleted = El.ElDelete() ? "ZRUŠENÝ " : " ";
    // Elements without graphics get this one line. ObjList_2 repeats the condition to skip
    // attributes and body, so the two tests must change together.
    if ((f & 0x8000) && code > 125) {
        Add(Format(" %3d   %sNegraf. elem. : %s %d", {int(code), deleted, head, El.ElLen_}));
        return;
    }
    // A deleted element shows its type negated as well as the word, for example -121.
    Add(Format("%4d   %s%s : %s %d B", {El.ElDelete() ? -int(code) : int(code), deleted, "", head, El.ElLen_}));
    if (El.IdfEl() != 0) {
        // The element caches its feature record, so it is loaded again when the identifier no
        // longer matches. The cached record is shown as it is when there is no feature table.
        if (El.ElFeat.IDF != El.IdfEl() && R.LFeaM)
            R.LFeaM->GetFeat(El.IdfEl(), El.ElFeat);
        const TFeatureRec& fr = El.ElFeat;
        std::string name = AnsiToUtf8(TrimBlanks(fr.Name.Str()));
        // A positive version is added after a caret, so version 3 of a name ends in "^3".
        if (const int32_t ver = El.CentrVerze(); ver > 0)
            name = Format("%s^%d", {name, ver});
        const char* prec = El.ZpresneniText();
        Add(Format(" %s:<%s> - %s {FID=%d TOPO=%d}%s", {typ, name, AnsiToUtf8(TrimBlanks(fr.Hint.Str())), int(fr.IDF),
                                                        int(fr.TopN), prec}));
        if (R.JeProjKresleni()) {
            // A negative index means the element belongs to no entry of the drawing project; a
            // null entry gives the same text.
            const TMenuFastFnRec* entry = El.ProjInd >= 0 ? R.MProj().GetItemPtr(El.ProjInd) : nullptr;
            Add(" Projekt<" + R.ProjKresHdr + "> = [" +
                (entry ? AnsiToUtf8(entry->Caption.Str()) : std::string("! MIMO PROJEKT !")) + "]");
        }
    } else {
        // The literal is split because two question marks followed by ">" form a trigraph, which
        // some compiler modes would replace with a brace.
        Add(Format(" %s:<???" "?> - %s {FID=0}", {typ, ElemTypName(code)}));
    }
    const TDRect lim = El.GetLimits();
    Add(YX("  Y.min=%12.*f X.min=%12.*f", lim.P1()));
    Add(YX("  Y.max=%12.*f X.max=%12.*f", lim.P2()));
    uint8_t d[8];
    // Eight bytes are copied, so the display header must have at least that many; the bytes at 3
    // and 7 are left out of the line.
    std::memcpy(d, &El.DHdr(), sizeof d);
    std::string disp = Format("  (%d,%d,%d,%d,%d,%d)", {d[0], d[1], d[2], d[4], d[5], d[6]});
    if (code == 33 || code == 112) {
        const TDimElemHdr dh = El.DimHdr();
        const char* kind = dh.ktyp == 10 ? "kóta stroj." : dh.ktyp == 11 ? "kóta staveb." : "";
        // 0.02 undoes the stored factor of 50: a stored 125 prints as 2.50.
        disp = Format("%s  Font=%d %0.2f/%0.2f %s", {disp, int(dh.fnt), dh.Hmul * 0.02, dh.Wmul * 0.02, kind});
    }
    Add(disp);
}

std::string TObjLister::AtrLine(int32_t i, const uint8_t* rec) {
    TElAtr_hdr h;
    // Attributes lie at any byte offset, so the header is copied out, not read in place.
    std::memcpy(&h, rec, sizeof h);
    const size_t len = h.len;
    const uint16_t kind = h.atyp;
    // The 64-bit identifiers share one form and are handled first; a null label passes the kind on
    // to the switch.
    if (const char* label = IdAtrLabel(kind))
        return label + std::to_string(Payload<int64_t>(rec, len));
    switch (kind) {
    case atNote: {
        std::string t(reinterpret_cast<const char*>(rec + 4), len > 4 ? len - 4 : 0);
        // Text ends at the first zero byte, or at the attribute's end when there is none.
        t = t.substr(0, t.find('\0'));
        return "Pozn.  : " + AnsiToUtf8(t);
    }
    case atOperator: return "Operator: " + std::to_string(Payload<int32_t>(rec, len));
    case atKuPuvod: return "KATUZE_KOD_PUV: " + std::to_string(Payload<int32_t>(rec, len));
    case atRadius: return Format("Poloměr kružnice=%0.2f", {R.TrObj->ToDouble(Payload<int32_t>(rec, len))});
    case atLineCentr: {
        const auto c = Payload<TLineCentrID>(rec, len);
        return Format("Bpej_Kod_Hranice_1=%d Bpej_Kod_Hranice_2=%d", {c.side[0].ElInd, c.side[1].ElInd});
    }
    case atOrigId: return "OrigID: " + std::to_string(Payload<int32_t>(rec, len));
    case atAsoc: {
        const auto a = Payload<TElemAsocRec>(rec, len);
        // The question marks remain when the store has no association with this number.
        std::string where = "???? , ????";
        if (const TAsocIndRec* r = R.FindAsoc(a.AsocID))
            where = Format("%d , %d", {r->TxtInd, r->ObjInd});
        return Format("Asociace: ID=%d %s %s", {a.AsocID, ElemTypName(a.Etyp2), where});
    }
    case atIdOpu: {
        const auto o = Payload<TElemIdOpu>(rec, len);
        // The stored text length is not relied on: the copy is limited to what the attribute holds
        // after the fixed part, so a length of 50 with room for 10 yields 10 bytes.
        const size_t room = len > sizeof(TElemIdOpu) + 4 ? len - sizeof(TElemIdOpu) - 4 : 0;
        const std::string text(reinterpret_cast<const char*>(rec + 4 + sizeof(TElemIdOpu)), std::min<size_t>(o.tl, room));
        return Format("Id Opu: Id=%d-%s ", {o.id, o.res == 0 ? "neřešený" : o.res == 1 ? "řešený" : ""}) + "\"" +
               AnsiToUtf8(text) + "\"";
    }
    case atIdMdp: {
        const auto m = Payload<TElemIdMdp>(rec, len);
        return Format("Id Mdp: Id=%d dp=%d zv=%d", {m.id, int(m.dp), int(m.zv)});
    }
    case atIdBpej: {
        const auto b = Payload<TElemIdBpej>(rec, len);
        return Format("Id Bpej: Id=%d kod=%s cena=%0.2f", {b.id, AnsiToUtf8(b.kod.Str()), b.cena});
    }
    case atDbfLink: case atOdbcLink: case atDmrsLink: {
        const auto l = Payload<TDgnLinkR>(rec, len);
        const char* what = kind == atDbfLink ? "Dbf" : kind == atOdbcLink ? "ODBC" : "DMRS";
        return Format("%s: Entity:%d MsLink:%d", {what, int(l.entity), l.mslink});
    }
    default:
        // Unknown kinds are still listed, with the kind in hexadecimal, so that no attribute
        // disappears from the listing.
        return Format("  ElAtr[%d] Typ=%x Len=%d", {i, int(kind), int(len)});
    }
}

void TObjLister::Attributes() {
    // The PAtr entries are offsets from the start of the attribute data, not pointers.
    for (int32_t i = 0; i < El.nAtr; ++i)
        Add(AtrLine(i, El.PAtrD() + El.PAtr[size_t(i)]));
}

void TObjLister::VertexTable(int32_t d2, bool withPol) {
    const int32_t n = El.nVertex();
    // Rows are held back because the totals printed above them are known after the walk. If
    // reading throws, nothing of this table reaches the list.
    std::vector<std::string> rows;
    int32_t maxKK = 0, bezPol = 0, jina = 0, nPol = 0;
    bool anyR = false;
    for (int32_t i = 0; i < n; ++i) {
        TLyxDVert_2N v;
        if (El.GetDVertN(v, i) < 0)
            break;
        // In a table without positions this stays false, which also keeps apart and the position
        // count at zero.
        const bool hasPol = withPol && !IsUndefDPoint(v.XYDpol);
        const bool apart = hasPol && Apart(v.XYD, v.XYDpol);
        nPol += hasPol ? 1 : 0;
        bezPol += withPol && !hasPol ? 1 : 0;
        jina += apart ? 1 : 0;
        // Codes are signed, so negative ones cannot raise the maximum, which starts at 0.
        maxKK = std::max<int32_t>(maxKK, v.KK.K_O);
        const uint8_t g = v.Atr.geo & 0x0F;
        anyR = anyR || g == 4;
        std::string s = Format("%3d %5d%12.*f%12.*f", {i + 1, v.Pid, Dm, v.XYD.Y, Dm, v.XYD.X});
        // One column serves two values: geometry 4 shows the circle's radius, other vertices their
        // height, and a zero height stays blank.
        s += g == 4 ? Format("R=%8.*f", {Dm, El.RadiusK()}) : v.ZD != 0 ? Format("%8.*f", {Dm, v.ZD}) : Pad(8);
        // A vertex that has a position but no positive image code shows a dash in the image
        // column; its position code follows in the second row.
        const std::string kko = hasPol && v.KK.K_O <= 0 ? "-" : KKToStr(v.KK.TpObr(), false, "-");
        s += Format(" %s %2d %2x %3d %s %s %s %d", {kko, int(g), v.Atr.geo >> 4, int(v.Atr.Atr_S), StyleText(v.Atr),
                                                    Cb(v.cbN), std::string(1, MetodaPismeno(v.batr)), v.batr >> 4});
        rows.push_back(s);
        if (!withPol)
            continue;
        std::string p = "     ";
        // The second row says the position is missing, equals the image within the tolerance, or
        // gives its coordinates.
        p += !hasPol ? "        poloha nezadána     "
             : !apart ? "        poloha = obraz      "
                      : Format("   %12.*f%12.*f", {Dm, v.XYDpol.Y, Dm, v.XYDpol.X});
        const bool hasZpol = hasPol && v.Zpol != 0 && v.Zpol != UndefCoord;
        p += hasZpol ? Format("%8.*f", {Dm, v.Zpol}) : Pad(8);
        p += " " + KKToStr(v.KK.TpObr(), true, "-");
        if (apart)
            p += Format("                 dXY=%0.*f", {Dm, DistDP(v.XYD, v.XYDpol)});
        rows.push_back(p);
    }
    // With no positive code found, 3 is reported if at least one vertex had a position and 8
    // otherwise.
    if (maxKK <= 0)
        maxKK = nPol > 0 ? 3 : 8;
    TLyxDVert_2N sel;
    El.GetDVertN(sel, d2);
    std::string area;
    if (El.GetIsClosed()) {
        // The sign of the area is dropped, and values up to 0.001 are treated as no area and left
        // out.
        const double a = std::fabs(El.ComputeArea());
        if (a > 0.001)
            area = " P=" + Format("%0.2f", {a});
    }
    const std::string selCb = R.JeBezCb(sel.cbN) ? "bezčísla" : Cb(sel.cbN);
    // The selected vertex index starts at 0 and is shown from 1: index 4 of 12 vertices prints as
    // N=5/12.
    Add(Format("  N=%d/%d L=%0.2fm%s   YX.N=(%0.2f,%0.2f) %s",
               {d2 + 1, n, El.GetLengthL(), area, sel.XYD.Y, sel.XYD.X, selCb}));
    if (El.PlOdsaz() > 0)
        Add(Format("  Odsazení=%0.2f mm !!!!", {El.PlOdsaz()}));
    if (withPol) {
        Add(Format("  Maximální KK=%d Bez polohy=%d Jiná poloha=%d ", {maxKK, bezPol, jina}));
        // Numbers in a 15-digit store are wider, so the heading gets three more blanks to keep the
        // last columns in line.
        Add(std::string("N   PID     Y.obr      X.obr      Z.obr KKo  G  A Zns Tc Sc Číslo bodu") +
            (R.RepXY_2() == ss_qy15 ? "   " : "") + "  M Atr");
        Add("            Y.pol      X.pol      Z.pol KKp");
    } else {
        Add(Format(" Maximální KK=%d ", {maxKK}));
        Add("N   PID      Y           X          Z   KK   G  A Zns Tc Sc Číslo bodu  M Atr");
    }
    Ss.insert(Ss.end(), rows.begin(), rows.end());
}

void TObjLister::Centroid() {
    const uint8_t code = TypeCode(El.TypEl());
    int32_t typ = 0, dil = 0, kup = 0, ku = 0;
    std::string text;
    El.CentrToEditStr(typ, dil, text, kup, ku);
    const std::string parc = El.CentrToListStr();
    Add(YX("  Y.C=%12.*f X.C=%12.*f", El.XYD()));
    Add(YX("  Y.T=%12.*f X.T=%12.*f", El.XYCTxD()));
    const uint32_t flags = El.GetPCFlag();
    // The cancelled flag wins when both it and the new flag are set.
    std::string stat = (flags & 0x80) ? " - zrušený" : (flags & 0x40) ? " - nový" : "";
    if (flags & 0x1000)
        stat += " Sk1->Sk2";
    const std::string just = JustText(El.ElTxCentr());
    std::string line;
    if (code == 116) {
        TNParCisRec r;
        El.ToNParCisRec(r);
        const std::string origin = kup != 0 ? Format("KU_puvod=%d", {kup}) : "";
        // The two figures in brackets are the last two decimal digits of KuZdpSk: a value ending
        // in 12 gives (1,2).
        line = Format("  KU=%d ParSkup=%d(%d,%d) ParCis=%s %s fn=%d(%s) %0.2f/%0.2f Rot=%0.4f %s",
                      {ku, typ, (r.KuZdpSk / 10) % 10, r.KuZdpSk % 10, parc, origin, int(El.ElFont()), just,
                       El.Height(), El.Width(), Gon(El.Rotat()), stat});
    } else {
        line = Format("  KU=%d  ParSkup=%d  ParCis=%s  fn=%d(%s) %0.2f/%0.2f Rot=%0.4f %s",
                      {ku, typ, parc, int(El.ElFont()), just, El.Height(), El.Width(), Gon(El.Rotat()), stat});
    }
    // The map sheet follows from the centroid's reference point, not from the place of its text.
    const TListKrovak1 l = XYToListJTSK(El.XYD());
    Add(line + Format("  Mapa=%s %d-%d/%d%d",
                      {JmenoListuSM5(l.iy50, l.ix50), int(l.sl5), int(l.vr5), int(l.l2), int(l.l1)}));
    // The type test works on El.wd, so the centroid has to be loaded into it first.
    El.CentrToMem(El.wd, 0, 0, 1);
    int32_t kind = El.TestCentrTyp(El.wd);
    double smer = 0, dist = 0;
    // An arrow shorter than 1.7 gets the local value 4, used just to choose the text below.
    if (kind == cen_Sipka && El.CentrKsipkaDel(smer, dist) < 1.7)
        kind = 4;
    std::string kindText;
    // Flag 0x20 is decided first, then the element's own Dikat mark; the detected kind alone
    // decides when neither is present. In the first two cases the detected kind tells whether the
    // drawing agrees with the mark.
    if (flags & 0x20)
        kindText = kind == cen_Sipka ? "se šipkou" : "s nezobrazovanou šipkou";
    else if (El.JeDikat())
        kindText = kind == cen_Dikat ? "Dikat" : "Nekorektní dikat";
    else
        kindText = kind == cen_Kartol ? "Kartol" : kind == cen_Sipka ? "Se šipkou" : kind == cen_Dikat ? "Dikat"
                   : kind == 4      ? "S krátkou šipkou"
                                    : "?????";
    static const char* const centrTypes[] = {"Smíšený", "Kartol", "Dikat"};
    const uint8_t t = R.Hdr0.TypCentr;
    Add(Format("Typ centroidů=%s Centroid %s", {t < 3 ? centrTypes[t] : "?", kindText}));
}

void TObjLister::AreaTable() {
    TNParCisRec r;
    El.ToNParCisRec(r);
    uint8_t typ = 0, dil = 0;
    int32_t ku = 0;
    const std::string parc = NParCisToStrSt(r, 0, typ, dil, ku);
    Add(Format("  N=%d P=%0.1f KU=%d ParSkup=%d  ParCis=%s",
               {El.AreaLines(), std::fabs(El.ComputeArea()), El.GetCentrKU(), int(typ), parc}));
    Add(" PID       Y          X        Z      G  A Zns Tc Sc");
    const bool keys = R.RepXY_2() == ss_qyd2;
    // -1 means no circle was met. Otherwise the radius of the last vertex with geometry 4 is kept
    // and printed once after all rings.
    double radius = -1;
    for (const std::span<const uint8_t> ring : El.Rings()) {
        // This row opens each ring, so that the rings can be told apart in the table.
        Add("    0");
        TLyxDVert_2N v;
        for (int32_t i = 0; El.GetDVertN_Pel(ring, v, i) >= 0; ++i) {
            const uint8_t g = v.Atr.geo & 0x0F;
            // For geometry 4 ZD holds the radius, not a height, so the height column shows dashes.
            std::string s = g == 4 ? Format("%5d%11.*f%12.*f  ---    %2d %2x %3d %s",
                                            {v.Pid, Dm, v.XYD.Y, Dm, v.XYD.X, int(g), v.Atr.geo >> 4,
                                             int(v.Atr.Atr_S), StyleText(v.Atr)})
                                   : Format("%5d%11.*f%12.*f%8.*f %2d %2x %3d %s",
                                            {v.Pid, Dm, v.XYD.Y, Dm, v.XYD.X, Dm, v.ZD, int(g), v.Atr.geo >> 4,
                                             int(v.Atr.Atr_S), StyleText(v.Atr)});
            if (g == 4)
                radius = std::fabs(v.ZD);
            // Point numbers are added for this one representation, reduced to the 12-digit form
            // with its version.
            if (keys) {
                const TCisloBoduK k = v.cbN.c12();
                s += Format(" %12s %d", {CisloBoduToStr(k.c3), int(k.ver)});
            }
            Add(s);
        }
    }
    if (radius >= 0)
        Add(Format("                            R=%0.*f", {Dm, radius}));
}

void TObjLister::Symbol() {
    const TAbstSymbRecM m = El.SymbolM();
    Add(Format("  S<%d> Symb=%d", {int(El.IdfEl()), int(m.Znb)}));
    const std::string cb = Cb(m.cbN);
    // Type 120 has a single coordinate pair and no quality codes, so its listing ends here; the
    // rest compares image and position.
    if (TypeCode(El.TypEl()) == 120) {
        Add(Format("  Y=%12.*f X=%12.*f Z=%9.*f", {Dm, m.XYD.Y, Dm, m.XYD.X, Dm, m.Z}));
        Add(Format("  Cb=%s PID=%d Ats=%x Vel=%0.2f Rot=%0.4f", {cb, m.Pid, int(m.Ats_), m.W, Gon(m.rotace)}));
        return;
    }
    const std::string pol = IsUndefDPoint(m.XYDpol)      ? "     poloha nezadána    "
                            : !Apart(m.XYD, m.XYDpol) ? "     poloha = obraz     "
                                                      : YX("Y.pol=%0.*f X.pol=%0.*f", m.XYDpol);
    Add(Format("  Y.obr=%0.*f X.obr=%0.*f Z=%9.*f %s", {Dm, m.XYD.Y, Dm, m.XYD.X, Dm, m.Z, pol}));
    Add(Format("  Cb=%s <%s/%s> PID=%d Ats=%x Vel=%0.2f Rot=%0.4f",
               {cb, KKToStr(m.KK.TpObr(), false, "-"), KKToStr(m.KK.TpObr(), true, "-"), m.Pid, int(m.Ats_), m.W,
                Gon(m.rotace)}));
}

// Chooses the listing by type code. Types without a case add nothing, so a new type shows its head
// and attributes until it gets one here.
void TObjLister::Body(int32_t d2) {
    const uint8_t code = TypeCode(El.TypEl());
    switch (code) {
    case 6: case 121:
        VertexTable(d2, false);
        break;
    case 111: case 114: case 115:
        VertexTable(d2, true);
        break;
    case 17:
        Add(Format("  Font=%d(%s) %0.2f/%0.2f Rot=%0.4f",
                   {int(El.ElFont()), JustText(El.ElTxCentr()), El.Height(), El.Width(), Gon(El.Rotat())}));
        Add(YX("  Y=%12.*f X=%12.*f", El.XYD()));
        Add("  Text=" + El.ElTxt());
        break;
    case 33: case 112:
        // Other dimension kinds have no measured and computed lengths to compare and are fully
        // described by the head.
        if (El.DimHdr().ktyp == 1) {
            Add(code == 112 && R.RepXY_2() == ss_qy15
                    ? "    První bod      Druhý bod     Výpočet    Měřená   Rozdíl  Mezní"
                    : "  První bod    Druhý bod   Výpočet    Měřená   Rozdíl  Mezní");
            Add(El.OmerToStr(1));
        }
        break;
    case 108: case 125: case 109: case 119: {
        const bool height = code == 109 || code == 119;
        Add(YX("  Y=%12.*f X=%12.*f", El.XYD()));
        std::string s = Format("  Cb=%s  Vel=%0.2f  Rot=%0.4f",
                               {Cb(height ? El.ToPvbCb() : El.ToPcbCb()), El.Width(), Gon(El.Rotat())});
        // The stored height is an integer in local units, so it is converted before printing.
        if (height)
            s += Format(" Z=%0.3f", {R.TrObj->ToDouble(El.PvbZ())});
        Add(s);
        break;
    }
    case 110: case 117: {
        const int32_t n = El.NaznacNve();
        auto num = [&](int32_t i) {
            const TCisloBoduK k = El.GetNaznaCb(i).c12();
            // Type 110 prints its number through the store, type 117 just the short c3 form.
            return code == 110 ? R.TiskCisBodD(k) : CisloBoduToStr(k.c3);
        };
        // Point 0 is the start, so the last index is the total: with 5 points and d2 = 2 the line
        // reads N=2/4 and names points 0 and 2.
        Add(Format("  N=%d/%d   %s->%s", {d2, n - 1, num(0), num(d2)}));
        break;
    }
    case 113: case 120:
        Symbol();
        break;
    case 116: case 122:
        Centroid();
        break;
    case 123:
        AreaTable();
        break;
    default:
        break;
    }
}

} // namespace

void TAbstractRepos::ObjList_2(TElemObj& el, int32_t d2, std::vector<std::string>& ss) {
    TObjLister l(*this, el, ss);
    l.Head();
    if ((el.eh().EFlag & 0x8000) && TypeCode(el.TypEl()) > 125)
        return;
    l.Attributes();
    // Lines added before an exception stay in the list, so head and attributes remain readable
    // when the body cannot be decoded.
    try {
        l.Body(d2);
    } catch (const std::exception&) {
        // a damaged body ends its part of the listing
    }
}

void TAbstractRepos::ObjList(TElemObj& el, const TObjSelect& oi, std::vector<std::string>& ss) {
    int32_t d2 = oi.Data.iVert();
    // For type 114 the point number identifies the vertex better than the index, so it is looked
    // up first. The selected index stays in use when the selection has no number or the element
    // does not contain it.
    if (TypeCode(el.TypEl()) == 114 && !JeBezCb(oi.Data.cbN()))
        if (const int32_t v = el.FindCbVertex(oi.Data.cbN()); v >= 0)
            d2 = v;
    ObjList_2(el, d2, ss);
}

void TAbstractRepos::SelObjList(const TObjSelect& oi, std::vector<std::string>& ss) {
    // The sign of IDO4 separates the two kinds of selection: a positive value is an element, 0 is
    // nothing to list, and a negative value goes on to the point list.
    if (oi.Data.IDO4 >= 0) {
        if (oi.Data.IDO4 > 0 && GotoObj(dSt, oi.Data.IDO4))
            ObjList_2(*dSt.ActObj, oi.Data.iVert(), ss);
        return;
    }
    TXyzObj0* s = XSezObj.get();
    // GetBod has to come before ActBod is read, since it looks up the point by number; if either
    // fails, no line is added.
    if (!s || !s->GetBod(oi.Data.cbN()) || !s->XYZData() || !s->XYZData()->ActBod)
        return;
    const TXyzActPoint& a = *s->XYZData()->ActBod;
    const TDSezRec_2& b = a.FBod();
    const int32_t dm = DesMist;
    const double tol = MathCtx().CurRTol;
    const bool xy2 = s->JeXY_2();
    const uint16_t kk = b.KK.TpObr();
    // With a positive image code in a list that has positions, the number is shown bare and the
    // position code goes to the second line. Otherwise the pair is formatted as one text and the
    // second line shows a dash.
    const bool plain = xy2 && b.KK.K_O > 0;
    const std::string q = plain ? std::to_string(b.KK.K_O) : KKToStr(kk, false, "-");
    const std::string qPol = plain ? KKToStr(kk, true, "-") : "-";
    ss.push_back(Format("Bod%5d (KU=%6d) %s<%s %s>%12.*f%12.*f%8.*f (%dx) %s %s",
                        {a.FDIndex, b.CbN.Kat(), s->TiskCisBod(b.CbN), q, std::string(1, MetodaPismeno(b.atrN)), dm,
                         b.XY.Y, dm, b.XY.X, dm, b.Z, int(b.Ngraf), DayNumberText(b.DT), a.FPoznamka}));
    if (!xy2)
        return;
    const bool hasPol = b.XYpol.Y != UndefCoord && !IsUndefDPoint(b.XYpol);
    const bool changed = PolohaZmenena(b.BStatS1);
    std::string p = (b.BStatS & 0x0200) ? "BUDOUCNOST !" : Pad(11);
    p += changed ? "      poloha (změněná)" : "               poloha ";
    const bool apart = hasPol && DistDP(b.XY, b.XYpol) > tol + 1e-9;
    // Three outcomes, as for a vertex: no position, one equal to the image within the tolerance,
    // or one with its own coordinates. Just the last adds the distance at the end.
    if (!hasPol)
        p += "bodu nezadána";
    else if (!apart)
        p += Format("<%s >    shodná s obrazem   ", {qPol});
    else
        p += Format("<%s > %12.*f%12.*f", {qPol, dm, b.XYpol.Y, dm, b.XYpol.X});
    p += hasPol && b.Zpol != 0 && b.Zpol != UndefCoord ? Format("%8.*f", {dm, b.Zpol}) : Pad(8);
    if (apart)
        p += Format("  dXY=%0.*f", {dm, DistDP(b.XY, b.XYpol)});
    ss.push_back(p);
    // The third line sets the changed position against the one in the database, so unchanged
    // points end here.
    if (!changed)
        return;
    std::string d = "             poloha dle databáze:";
    TVfkSezRecN rec;
    // A failed lookup is reported as not verifiable, which differs from a point that was found but
    // has no position in the database.
    if (!GetBodSezVfkKM(s->SezTyp(), b.CbN, rec)) {
        d += "  nepřipojeno, nelze ověřit ";
    } else if (rec.XYLpol.Y == UndefCoordL) {
        d += "  nezadána";
    } else {
        const TDPoint pol = TrObj->LP_DP(rec.XYLpol);
        d += Format("<%s > %12.*f%12.*f", {KKToStr(rec.KK.TpObr(), true, "-"), dm, pol.Y, dm, pol.X});
    }
    ss.push_back(d);
}

// Returns an empty text, not null, when there is nothing to say, so the listing can always append
// it. The flag alone means after the refinement; with both EFlagVfk and EFlagVfkZrus it means
// before; with EFlagVfk alone the text is empty.
const char* TElemObj::ZpresneniText() const {
    const uint16_t f = eh().EFlag;
    if (!(f & efZpresneno))
        return "";
    if (!(f & EFlagVfk))
        return " - po zpřesnění";
    return (f & EFlagVfkZrus) ? " - před zpřesněním" : "";
}

} // namespace tarvo
