// Object information of the work drawing: the information, length and area lines of a picked element or
// list point, the texts the display core asks of an element, and the searches by attribute value and by
// parcel label.
#include "workdrawing/DWorkGds.h"

#include "display/DgContext.h"
#include "display/DgData_SelDef.h"
#include "foundation/DCisBod.h" // CisloBoduToStr
#include "foundation/DMath.h"
#include "foundation/DSysUtil_Numbers.h" // AreaToStr
#include "foundation/DSysUtil_Text.h"
#include "foundation/SIGLIB_CodePage.h"  // AnsiToUtf8
#include "platform/Format.h"
#include "platform/Path.h"
#include "platform/Sound.h"
#include "foundation/DClasses.h" // TEBits
#include "foundation/DStream_RecFile.h" // TObjSelectFile
#include "workdrawing/DWorkGds_Param.h"
#include "pointlists/DGseRoot.h" // MetodaPismeno
#include "pointlists/SezObj0.h"
#include "store/DWorkObj.h"
#include "store/DWorkObj_Atr.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace tarvo {

using platform::Format;

namespace objinfo {


// The language choice reads the shell settings on each call, so a change there shows in the next
// text built by HledObjInfo or LengthObj.
bool English() {
    return Disp().ShellSettings.English;
}


// The feature name of the loaded element, "????" without a feature.
std::string FeatName(const TElemObj& el) {
    if (el.IdfEl() == 0)
        return "????";
    // The blanks are trimmed while the name is still in its stored code page; the UTF-8 result is
    // what the info lines print and what UserFind compares.
    return AnsiToUtf8(TrimBlanks(el.ElFeat.Name.Str()));
}

// " X", " P" or " G" after a length or area by position coordinates.
const char* PolLetter(TXYpolType t) {
    switch (t) {
    case mixPolObr: return " X";
    case NoGpu: return " P";
    case IsGpu: return " G";
    default: return "";
    }
}

// Element types that have a length. LengthObj and AreaObj refuse the others, and SelObjInfo sets
// lineType for exactly this set, so a new line type has to be entered in both places.
bool IsLengthType(uint8_t t) {
    return t == 6 || t == 111 || t == 114 || t == 115 || t == 121 || t == 123;
}

// The parcel text of a centroid label with its part number ("123//2" without a sub-number).
std::string CentrText(const TElemObj& el) {
    return el.CentrToListStr();
}

// The numbering kind of a centroid label.
int32_t CentrKind(const TElemObj& el) {
    // CentrToEditStr fills all its outputs at once; the part, the text and the two area values are
    // read here only to be dropped.
    int32_t typ = 0, dil = 0, kup = 0, ku = 0;
    std::string text;
    el.CentrToEditStr(typ, dil, text, kup, ku);
    return typ;
}

// The cadastral filter of the centroid searches: they compare this value with kodKu, and only for
// type 116.
int32_t CentrKu(const TElemObj& el) {
    int32_t typ = 0, dil = 0, kup = 0, ku = 0;
    std::string text;
    el.CentrToEditStr(typ, dil, text, kup, ku);
    return ku;
}

std::string Upper(std::string s) {
    for (char& c : s)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// Wildcards "*" (any run) and "?" (one character) over the whole text, byte by byte.
bool Matches(const std::string& pat, const std::string& text) {
    // star remembers the last "*" passed and mark the text position where its run currently ends.
    // With "1*3" on "1223" the star first takes nothing, then "2", then "22", until "3" meets "3"
    // and the match succeeds.
    size_t p = 0, t = 0, star = std::string::npos, mark = 0;
    while (t < text.size()) {
        if (p < pat.size() && (pat[p] == '?' || pat[p] == text[t])) {
            ++p;
            ++t;
        } else if (p < pat.size() && pat[p] == '*') {
            // The star starts with an empty run; the text position stays where it is and is noted
            // for a later retry.
            star = p++;
            mark = t;
        } else if (star != std::string::npos) {
            // On a mismatch the last star swallows one more byte and the rest of the pattern is
            // tried again from there. Earlier stars need no retry, so no recursion is needed.
            p = star + 1;
            t = ++mark;
        } else {
            return false;
        }
    }
    // Stars left over at the end match nothing, so "12*" also finds "12". An empty pattern matches
    // only an empty text.
    while (p < pat.size() && pat[p] == '*')
        ++p;
    return p == pat.size();
}

// The parcel text of a label as the searches compare it: "(" before it when the pattern starts with one
// and the label's number is bracketed.
std::string LabelSearchText(const TElemObj& el, const std::string& pat, bool upper) {
    // A bracketed label "12" is compared as "(12" for the pattern "(12" and as "12" for the
    // pattern "12". A pattern without the bracket therefore finds both kinds of label, one with it
    // only the bracketed ones.
    std::string s = CentrText(el);
    if (upper)
        s = Upper(s);
    if (!pat.empty() && pat[0] == '(' && (el.GetPCFlag() & 0x0100))
        s = "(" + s;
    return s;
}

// "v" or "v;w" with a decimal point or comma; false for anything else.
bool ParseDimPattern(const std::string& pat, double& v, double& w, bool& second) {
    auto num = [](std::string t, double& x) {
        // The decimal comma is turned into a point first, so "2,5;4" gives v = 2.5 and w = 4. x
        // keeps its old value when the number can't be read.
        std::replace(t.begin(), t.end(), ',', '.');
        t = TrimBlanks(t);
        const std::optional<double> r = platform::ParseDouble(t);
        if (r)
            x = *r;
        return r.has_value();
    };
    const size_t semi = pat.find(';');
    second = semi != std::string::npos;
    w = 0;
    // Without a semicolon substr takes the whole text and w stays 0. With one, both halves must be
    // numbers, otherwise the whole pattern is refused.
    return num(pat.substr(0, semi), v) && (!second || num(pat.substr(semi + 1), w));
}

// A single value matches within half a millimetre: 12.5 finds 12.5004 but not 12.5006. With two
// values the bounds themselves are excluded, and w = 0 means no upper bound, so "5;0" finds
// everything above 5.
bool DimMatches(double x, double v, double w, bool second) {
    if (!second)
        return std::fabs(x - v) < 0.0005;
    return w == 0 ? x > v : v < x && x < w;
}

// A text as the search compares it: CR as a blank, LF dropped, trimmed.
std::string SearchText(const std::string& t) {
    // "A\r\nB" becomes "A B", so a pattern typed on one line finds a text broken over two. A lone
    // LF leaves no blank: "A\nB" becomes "AB".
    std::string r;
    for (char c : t)
        if (c == '\r')
            r += ' ';
        else if (c != '\n')
            r += c;
    return TrimBlanks(r);
}

} // namespace objinfo

using namespace objinfo;

// Builds the information line of a pick. A negative IDO4 means a point of the list, any other
// value an element. Whenever the object can't be reached, the bare file name is returned, so the
// caller gets a text in each case.
std::string TGdsPoly::SelObjInfo(const TObjSelect& oi) {
    const std::string name = platform::ExtractFileName(SourceName());
    if (!FObj)
        return name;
    TAbstractRepos& r = *FObj;
    const int32_t dm = r.DesMist;
    if (oi.Data.IDO4 < 0) {
        TXyzObj0* s = r.XSezObj.get();
        if (!s || !s->GetBod(oi.Data.cbN()))
            return name;
        TXyzData0* xd = s->XYZData();
        // The record of the active point is preferred when the list has XYZ data; otherwise the
        // copy that GetBod left in aBod is used. The note exists only in the first case.
        const TDSezRec_2& R = xd && xd->ActBod ? xd->ActBod->FBod() : s->aBod.Bod;
        const std::string bud = (R.BStatS & 0x0200) ? " BUDOUCNOST" : "";
        const std::string cb = r.TiskCisBod(R.CbN);
        const char atr = MetodaPismeno(R.atrN);
        const std::string note = xd && xd->ActBod ? xd->ActBod->FPoznamka : std::string();
        if (s->JeXY_2()) {
            std::string pol;
            // Three cases for a point with two pairs of coordinates: no position given, position
            // equal to the picture within the current tolerance, or the distance between them.
            // With dm = 2 a distance of 0.137 prints as "(dXY=0.14)".
            if (IsUndefDPoint(R.XYpol))
                pol = "(poloha nezadána)";
            else if (const double d = DistDP(R.XY, R.XYpol); d <= MathCtx().CurRTol + 1e-9)
                pol = "(poloha=obraz)";
            else
                pol = Format("(dXY=%0.*f)", {dm, d});
            // Position code: 0 prints as "0", a negative value as "-", a positive one as its
            // number.
            const std::string kp = R.KK.K_P == 0 ? "0" : R.KK.K_P < 0 ? "-" : std::to_string(R.KK.K_P);
            return Format("%s :%s<%s/%s %s> Y=%0.*f X=%0.*f Z=%0.*f %s%s %s",
                          {name, cb, std::to_string(R.KK.K_O), kp, std::string(1, atr), dm, R.XY.Y, dm, R.XY.X,
                           dm, R.Z, pol, bud, note});
        }
        return Format("%s :%s<%d %s> Y=%0.*f X=%0.*f Z=%0.*f%s %s",
                      {name, cb, int(R.KK.K_O), std::string(1, atr), dm, R.XY.Y, dm, R.XY.X, dm, R.Z, bud, note});
    }
    // The element is loaded into dSt, the cursor the info methods here share. el refers into it
    // and is valid only until dSt moves to another element.
    if (!r.GotoObj_(r.dSt, oi.Data.IDO4))
        return name;
    TElemObj& el = *r.dSt.ActObj;
    const uint16_t f = el.eh().EFlag;
    // The marks are put in front one after another, so the exchange mark ends up first: "+#name"
    // for an element with both, "*#name" when it is also flagged as cancelled.
    std::string pre = name;
    if (el.CastGP())
        pre = "#" + pre;
    if (f & EFlagVfk)
        pre = ((f & EFlagVfkZrus) ? "*" : "+") + pre;
    // The first flag wins; an element with both is shown as "(or.mapa)" only.
    const std::string plan = (f & efOrMapa) ? "(or.mapa)" : (f & efPotvrzenyGP) ? "(nepr.GP)" : "";
    const TMenuFastFnRec* entry = nullptr;
    const std::string proj = el.IdfEl() ? el.GetProjCaption(entry) : std::string();
    const uint8_t t = el.TypEl();
    const int32_t lvl = el.LvlEl();
    const std::string feat = FeatName(el);
    std::string line = pre;
    // Set for the line types alone; it decides below whether the line centroid data or the
    // accuracy text is appended. A type not listed in the switch keeps just the prefix, followed
    // by proj and plan.
    bool lineType = false;
    switch (t) {
    case 6: case 111: case 115: case 121: {
        lineType = true;
        // These line types also show the picked vertex, its index and coordinates; types 114 and
        // 123 further down print no vertex.
        TLyxDVert_2N v;
        const int32_t iv = oi.Data.iVert();
        el.GetDVertN(v, iv);
        line = Format("%s Hl=%d %d L<%s> %d %0.2f %0.2f", {pre, lvl, el.ElInd, feat, iv, v.XYD.Y, v.XYD.X});
        break;
    }
    case 17:
        line = Format("%s Hl=%d %d T<%s>%s", {pre, lvl, el.ElInd, feat, el.ElTxt()});
        break;
    case 33: case 112:
        line = Format("%s Hl=%d - <%s> %s", {pre, lvl, feat, t == 33 ? "kóta" : "kóta2"});
        break;
    case 109: case 119:
        line = Format("%s Hl=%d  Z=%0.3f", {pre, lvl, r.TrObj->ToDouble(el.PvbZ())});
        break;
    case 110: case 117: {
        const int32_t iv = oi.Data.iVert();
        // The connection runs from number 0 to the picked number iv. Type 110 prints the number
        // through the repository, type 117 just its c3 part.
        auto num = [&](int32_t i) {
            const TCisloBoduK k = el.GetNaznaCb(i).c12();
            return t == 110 ? r.TiskCisBodD(k) : CisloBoduToStr(k.c3);
        };
        line = Format("%s Hl=%d %d %s->%s", {pre, lvl, iv, num(0), num(iv)});
        break;
    }
    case 113: case 120:
        line = Format("%s Hl=%d %d S<%s>", {pre, lvl, el.ElInd, feat});
        break;
    case 114: case 123:
        lineType = true;
        line = Format("%s Hl=%d %d L<%s> ", {pre, lvl, el.ElInd, feat});
        break;
    case 116: case 122: {
        // A version above 0 is appended to the feature name, as in "name^2".
        const int32_t ver = el.CentrVerze();
        const std::string fn = ver > 0 ? Format("%s^%d", {feat, ver}) : feat;
        line = Format("%s <%s> %d - %s", {pre, fn, el.GetParcSkup(), CentrText(el)});
        break;
    }
    default:
        break;
    }
    std::string extra;
    if (lineType) {
        const uint8_t* rec = nullptr;
        // A negative result means the element has no such record. The data follow the attribute
        // header in a plain byte buffer, so they are copied out with memcpy instead of being read
        // through a cast pointer, which could be misaligned.
        if (el.GetPElAtr(atLineCentr, rec) >= 0 && rec) {
            TLineCentrID b;
            std::memcpy(&b, rec + sizeof(TElAtr_hdr), sizeof b);
            extra = Format(" Bpej_1=%d Bpej_2=%d", {b.side[0].ElInd, b.side[1].ElInd});
        } else {
            extra = el.ZpresneniText();
        }
    }
    return line + proj + plan + extra;
}

void TGdsPoly::SelObjList(const TObjSelect& oi, std::vector<std::string>& ss) {
    if (FObj)
        FObj->SelObjList(oi, ss);
}

// The short line for a search result. Elements alone are handled: a list point, with its negative
// IDO4, gives just the file name, as does a type without a case.
std::string TGdsPoly::HledObjInfo(const TObjSelect& oi) {
    const std::string name = platform::ExtractFileName(SourceName());
    if (!FObj || oi.Data.IDO4 < 1 || !FObj->GotoObj_(FObj->dSt, oi.Data.IDO4))
        return name;
    TElemObj& el = *FObj->dSt.ActObj;
    switch (el.TypEl()) {
    case 17:
        return Format(English() ? "%s :Le=%d Texts=%s" : "%s :Hl=%d Text=%s", {name, int(el.LvlEl()), el.ElTxt()});
    case 33: case 112: {
        const TDimElemHdr h = el.DimHdr();
        std::string d;
        // Kinds 1, 10 and 11 carry one text, at index 1. Kind 2 is a chain: its texts from index 2
        // to DimNV - 2 come first and text 1 is put last, so DimNV = 5 prints texts 2, 3 and 1.
        if (h.ktyp == 1 || h.ktyp == 10 || h.ktyp == 11) {
            d = el.GetDimTxt(1);
        } else if (h.ktyp == 2) {
            for (int32_t i = 2; i < el.DimNV() - 1; ++i)
                d += el.GetDimTxt(i) + " ";
            d += el.GetDimTxt(1);
        }
        return Format("%s D=%s", {name, d});
    }
    case 113: case 120:
        return Format("%s :Hl=%d Symb=%d", {name, int(el.LvlEl()), int(el.Symb())});
    case 116: case 122:
        return Format("%s Čislo=%d - %s", {name, CentrKind(el), CentrText(el)});
    default:
        return name;
    }
}

// The bare text for further use, without file name or level. Types other than texts and centroid
// labels, and objects that can't be loaded, give an empty string.
std::string TGdsPoly::TextSelObj(const TObjSelect& oi) {
    if (!FObj || oi.Data.IDO4 < 1 || !FObj->GotoObj_(FObj->dSt, oi.Data.IDO4))
        return {};
    TElemObj& el = *FObj->dSt.ActObj;
    switch (el.TypEl()) {
    case 17: return el.ElTxt();
    case 116: case 122: return CentrText(el);
    default: return {};
    }
}

std::string TGdsPoly::LengthObj(const TObjSelect& oi, double& LO, double& LP, TXYpolType& Typ2) {
    // The outputs are cleared before the first return, so a caller that adds up lengths can use
    // them even when the object is missing or has no length.
    LO = LP = 0;
    Typ2 = noXYpol;
    const std::string name = platform::ExtractFileName(SourceName());
    if (!FObj || oi.Data.IDO4 < 1 || !FObj->GotoObj_(FObj->dSt, oi.Data.IDO4))
        return name;
    TElemObj& el = *FObj->dSt.ActObj;
    const int32_t lvl = el.LvlEl();
    if (!IsLengthType(el.TypEl()))
        return Format(English() ? "%s :Hl=%d Length=undefined" : "%s :Hl=%d Délka=nedefinována", {name, lvl});
    LO = el.GetLengthL();
    LP = el.LengthPol();
    Typ2 = el.JeLengthPol();
    // The length by position coordinates follows the drawn one only when there is one, for example
    // "12.34m/12.36m X" for mixPolObr.
    const std::string suffix = Typ2 != noXYpol ? "/" + Format("%0.2fm", {LP}) + PolLetter(Typ2) : "";
    const std::string len = Format("%0.2fm%s", {LO, suffix});
    return Format(English() ? "%s :Level=%d Length=%s" : "%s :Hl=%d Délka=%s", {name, lvl, len});
}

// Typ selects the form: non-zero gives a full line with name and level, 0 only " Plocha=..." to be
// appended to another text. The outputs are cleared first, as in LengthObj.
std::string TGdsPoly::AreaObj(const TObjSelect& oi, int32_t Typ, double& PO, double& PP, TXYpolType& Typ2) {
    PO = PP = 0;
    Typ2 = noXYpol;
    const std::string name = platform::ExtractFileName(SourceName());
    if (!FObj || oi.Data.IDO4 < 1 || !FObj->GotoObj_(FObj->dSt, oi.Data.IDO4))
        return name;
    TElemObj& el = *FObj->dSt.ActObj;
    const int32_t lvl = el.LvlEl();
    // An open line has no area. With Typ 0 the result is then empty, so nothing is appended; an
    // object that can't be loaded gives the file name for either Typ.
    if (!IsLengthType(el.TypEl()) || !el.GetIsClosed())
        return Typ != 0 ? Format("%s :Hl=%d Plocha=nedefinována", {name, lvl}) : std::string();
    PO = el.ComputeArea();
    PP = el.GetAreaPol();
    Typ2 = el.JeAreaPol();
    std::string area = AreaToStr(PO);
    if (Typ2 != noXYpol)
        area += "/" + AreaToStr(PP) + PolLetter(Typ2);
    return Typ != 0 ? Format("%s :Hl=%d Plocha=%s", {name, lvl, area}) : " Plocha=" + area;
}

std::string TGdsPoly::GdsCbToStr(const TCisloBoduKM* cb) {
    // The repository formats the number, so without one, or with a null pointer, the text is
    // empty. GdsCbToStrK below uses a static method and needs no repository.
    return FObj && cb ? FObj->TiskCisBod(*cb) : std::string();
}

std::string TGdsPoly::GdsCbToStrK(const TCisloBoduK* cb) {
    return cb ? TAbstractRepos::TiskCisBodK(*cb) : std::string();
}

TEntita* TGdsPoly::GotoElInd(int32_t Value) {
    if (!FObj || !FObj->GotoObj_(FObj->wSt, Value))
        return nullptr;
    return reinterpret_cast<TEntita*>(&FObj->wSt);
}

TEntita* TGdsPoly::GetSelObj(const TObjSelect& oi) {
    if (!FObj)
        return nullptr;
    if (oi.Data.IDO4 < 0) {
        if (FObj->XSezObj)
            FObj->XSezObj->GetBod(oi.Data.cbN());
    } else {
        FObj->GotoObj_(FObj->St, oi.Data.IDO4);
    }
    return nullptr;
}

// Leaves wSt on the element found. FindElemIndexProAtr2 answers the same question by walking the
// elements with St, so the two disturb different cursors.
int32_t TGdsPoly::FindElemIndexProAtr(int64_t elAtrI64, uint16_t atrTyp) {
    if (!FObj || !FObj->NajdiElemAtr(FObj->wSt, elAtrI64, atrTyp))
        return -1;
    return FObj->wSt.ActObj->ElInd;
}

int32_t TGdsPoly::FindElemIndexProAtr2(int64_t elAtrI64, uint16_t atrTyp) {
    if (!FObj)
        return -1;
    TAbstractRepos& r = *FObj;
    r.StartObjekty({}, true, r.St);
    // The walk stops at the first match and leaves St on that element.
    while (r.NextObjekt(r.St))
        if (r.St.ActObj->GetElAtrI64(atrTyp) == elAtrI64)
            return r.St.ActObj->ElInd;
    return -1;
}

void TGdsPoly::DeleteAtrAll(int64_t elAtrI64, uint16_t atrTyp) {
    if (!FObj)
        return;
    TAbstractRepos& r = *FObj;
    r.StartObjekty({}, true, r.St);
    while (r.NextObjekt(r.St)) {
        TElemObj& el = *r.St.ActObj;
        // Only an element that carried this very value and really lost the attribute is saved; the
        // others are not rewritten.
        if (el.GetElAtrI64(atrTyp) == elAtrI64 && el.DelElAtr(atrTyp))
            r.SaveElement(el, false);
    }
}

int64_t TGdsPoly::FindAtrProElemIndex(int64_t elemIndex, uint16_t typAtr) {
    if (!FObj || !FObj->GotoObj_(FObj->wSt, elemIndex))
        return -1;
    const uint8_t* rec = nullptr;
    // The presence is tested first, so that a missing attribute gives -1 whatever GetElAtrI64
    // would return for it. A stored value of -1 looks the same to the caller as a missing one.
    if (FObj->wSt.ActObj->GetPElAtr(typAtr, rec) < 0)
        return -1;
    return FObj->wSt.ActObj->GetElAtrI64(typAtr);
}

// Moves St to the element and writes it back at once. False means that the element wasn't found;
// nothing has been changed then.
bool TGdsPoly::SetAtrProElemIndex(int64_t elemIndex, int64_t atrValue, uint16_t typAtr) {
    if (!FObj || !FObj->GotoObj_(FObj->St, elemIndex))
        return false;
    TElemObj& el = *FObj->St.ActObj;
    el.AddElAtrI64(typAtr, atrValue);
    FObj->SaveElement(el, false);
    return true;
}

TDPoint TGdsPoly::FindCentroid(const std::string& parStr, int32_t kodKu) {
    const TSelDefParam& def = *SharedDefM();
    const bool upper = def.SelStat & 0x8000;
    // An empty pattern is refused unless bit 0x0800 allows the search for empty labels; it then
    // matches only labels whose text is empty.
    if (!FObj || (!(def.SelStat & 0x0800) && parStr.empty()))
        return UndefDPoint;
    const std::string pat = upper ? Upper(parStr) : parStr;
    TAbstractRepos& r = *FObj;
    r.StartAll(r.wSt);
    while (r.NextObjektSeq(r.wSt)) {
        TElemObj& el = *r.wSt.ActObj;
        const uint8_t t = el.TypEl();
        // Type 116 must lie in the given cadastral area, type 122 is accepted from any. The first
        // match in the sequence ends the search; UndefDPoint means none.
        if ((t == 116 && CentrKu(el) == kodKu) || t == 122)
            if (Matches(pat, LabelSearchText(el, pat, upper)))
                return el.XYD();
    }
    return UndefDPoint;
}

int64_t TGdsPoly::FindCentroidId(const std::string& parStr, int32_t cisRada, int32_t kodKu) {
    if (!FObj || parStr.empty())
        return -1;
    // Unlike FindCentroid this search ignores the shared settings: pattern and label are both put
    // in upper case, so case never matters.
    const std::string pat = Upper(parStr);
    int64_t id = -1;
    TAbstractRepos& r = *FObj;
    r.StartAll(r.wSt);
    while (r.NextObjektSeq(r.wSt)) {
        TElemObj& el = *r.wSt.ActObj;
        const uint8_t t = el.TypEl();
        // The numbering kind must agree for both types, the cadastral area again for type 116
        // alone.
        const bool cand = (t == 116 && CentrKu(el) == kodKu && CentrKind(el) == cisRada) ||
                          (t == 122 && CentrKind(el) == cisRada);
        const uint8_t* rec = nullptr;
        // A label without the parcel attribute doesn't count as found. The loop doesn't stop at a
        // match, so of several labels the last one gives the result.
        if (cand && Matches(pat, LabelSearchText(el, pat, true)) && el.GetPElAtr(atParId, rec) >= 0)
            id = el.GetElAtrI64(atParId);
    }
    return id;
}

// Writes each element that matches the shared search settings to SeF and returns their number. The
// type of the element decides how the pattern is read: wildcards for texts and labels, numbers for
// dimensions, a list of names for symbols.
int32_t TGdsPoly::UserFind(TObjSelectFile* SeF, void* /*ParObj*/, const std::string& ParStr) {
    if (!FObj || !SeF)
        return 0;
    const TSelDefParam& def = *SharedDefM();
    const bool emptyMode = def.SelStat & 0x0800;
    const bool upper = def.SelStat & 0x8000;
    if (ParStr.empty() && !emptyMode)
        return 0;
    const std::string pat = upper ? Upper(ParStr) : ParStr;
    std::vector<std::string> items;
    // Splits the pattern at semicolons for the symbol case: "tree; 12" gives "TREE" and "12". The
    // last piece has no semicolon behind it, and substr then runs to the end of the text.
    for (size_t b = 0;;) {
        const size_t e = pat.find(';', b);
        items.push_back(Upper(TrimBlanks(pat.substr(b, e - b))));
        if (e == std::string::npos)
            break;
        b = e + 1;
    }
    // One record inside SeF is reused for all hits. The fields set here are common to them; put
    // changes only the element number and the first point before each AddRec.
    TObjSelect& o = SeF->oi;
    o = TObjSelect{};
    o.Source = GdsHandle();
    o.Data.P[1] = UndefDPoint;
    o.Data.KK.K_O = 8;
    // Dimensions are searched only when the type mask is exactly 33 and 112. In a mixed search
    // they are skipped, because the pattern then needn't be a number.
    const bool dimSearch = def.TypM == ElemTypes({33, 112});
    double v = 0, w = 0;
    bool second = false;
    if (dimSearch && !ParseDimPattern(ParStr, v, w, second)) {
        platform::Beep();
        return 0;
    }
    TAbstractRepos& r = *FObj;
    // The feature filter works only when the settings ask for it and the level object really holds
    // a bit set; otherwise all elements of the chosen types pass.
    const bool filter = def.TypVyber == 1 && FVlvl && FVlvl->JeTopoF && FVlvl->wBits;
    r.StartObjInKatTyp(def.LimD, def.SelStat & ssAll, r.St, def.TypM, def.LvlM);
    int32_t found = 0;
    auto put = [&](const TElemObj& el, const TDPoint& p) {
        o.Data.IDO4 = el.ElInd;
        o.Data.P[0] = DPToRef(p);
        SeF->AddRec(&o);
        ++found;
    };
    while (r.NextObjekt(r.St)) {
        TElemObj& el = *r.St.ActObj;
        if (filter) {
            const TEBits& bits = *FVlvl->wBits;
            // The size is tested before the bit, since a feature number may lie beyond the end of
            // the set; such an element counts as not selected.
            if (el.IdfEl() >= bits.Size() || !bits.GetBit(el.IdfEl()))
                continue;
        }
        switch (el.TypEl()) {
        case 17: {
            const std::string t = el.ElTxt();
            bool hit = false;
            // This mode finds texts with a line break and ignores the pattern. It looks at the raw
            // text, as SearchText would have removed the break characters.
            if (def.SelStat & 0x4000) {
                hit = t.find_first_of("\r\n") != std::string::npos;
            } else {
                const std::string st = upper ? Upper(SearchText(t)) : SearchText(t);
                // In empty mode a text of blanks or line breaks alone also counts, because
                // SearchText has trimmed it to nothing.
                hit = emptyMode ? st.empty() : Matches(pat, st);
            }
            if (hit)
                put(el, el.XYD());
            break;
        }
        case 33: case 112: {
            if (!dimSearch)
                break;
            const TDimElemHdr h = el.DimHdr();
            // Tests one measured value. iParam 1 narrows the hits to values that agree with the
            // one computed from coordinates within the tolerance, 2 to those that pass
            // TestDimMezO; other values of iParam add no condition.
            auto ok = [&](int32_t i) {
                const double x = el.GetOmerna(i);
                if (!DimMatches(x, v, w, second))
                    return false;
                if (def.iParam == 1)
                    return std::fabs(x - el.GetOmerXY(i)) < MathCtx().CurRTol;
                if (def.iParam == 2)
                    return el.TestDimMezO(i);
                return true;
            };
            if (h.ktyp == 1 || h.ktyp == 10 || h.ktyp == 11) {
                if (ok(1))
                    put(el, el.GetDimP1D(1));
            } else if (h.ktyp == 2 && el.DimNV() >= 2) {
                // A chain is reported once, at the first of its values that fits, so the returned
                // count is of elements and not of single dimensions.
                for (int32_t i = 1; i < el.DimNV() - 1; ++i)
                    if (ok(i)) {
                        put(el, el.GetDimP1D(i));
                        break;
                    }
            }
            break;
        }
        case 113: case 120: {
            const std::string fn = Upper(FeatName(el));
            const std::string num = std::to_string(el.Symb());
            // A symbol is found by its whole feature name, regardless of case, or by its symbol
            // number. Wildcards don't work inside the list; only the pattern "*" alone takes every
            // symbol.
            if (pat == "*" || std::find(items.begin(), items.end(), fn) != items.end() ||
                std::find(items.begin(), items.end(), num) != items.end())
                put(el, el.XYD());
            break;
        }
        case 116: case 122:
            if (Matches(pat, LabelSearchText(el, pat, upper)))
                put(el, el.XYD());
            break;
        default:
            break;
        }
    }
    return found;
}

// Searches the elements flagged as VFK for an identifier in any of their VFK attributes and writes
// each of them to SeF once, with a point to show it at.
int32_t TGdsPoly::Find_IDvfk(TObjSelectFile* SeF, void* /*ParObj*/, const std::string& IDStr) {
    if (!FObj || !SeF)
        return 0;
    TAbstractRepos& r = *FObj;
    TObjSelect& o = SeF->oi;
    int32_t found = 0;
    r.StartAll(r.wSt);
    while (r.NextObjektSeq(r.wSt)) {
        TElemObj& el = *r.wSt.ActObj;
        if (!(el.eh().EFlag & EFlagVfk))
            continue;
        bool hit = false;
        // The loop takes one step past atVfkLast, and that extra step stands for kind 4131. The
        // values are compared as decimal texts, so "007" doesn't find 7, and a text that is no
        // number finds nothing.
        for (uint16_t k = atVfkFirst; k <= atVfkLast + 1 && !hit; ++k) {
            const uint16_t kind = k > atVfkLast ? 4131 : k;
            const uint8_t* rec = nullptr;
            hit = el.GetPElAtr(kind, rec) >= 0 && std::to_string(el.GetElAtrI64(kind)) == IDStr;
        }
        if (!hit)
            continue;
        // The record is reset for each hit, unlike in UserFind, because lines below overwrite KK
        // and the second point; a following text or symbol would otherwise inherit them.
        o = TObjSelect{};
        o.Source = GdsHandle();
        o.Data.IDO4 = el.ElInd;
        o.Data.P[1] = UndefDPoint;
        o.Data.KK.K_O = 8;
        TDPoint p;
        switch (el.TypEl()) {
        case 17: case 113: case 116: case 120: case 122:
            p = el.XYD();
            break;
        // A line is shown at its first vertex and takes over that vertex's codes; only type 115
        // also has position coordinates to pass on.
        case 115: case 121: {
            TLyxDVert_2N vx;
            el.GetDVertN(vx, 0);
            p = vx.XYD;
            o.Data.KK = vx.KK;
            if (el.TypEl() == 115)
                o.Data.P[1] = DPToRef(vx.XYDpol);
            break;
        }
        default: {
            // Other types have no single reference point here, so the middle of their limits
            // serves: X from 10 to 20 and Y from 4 to 8 give 15 and 6.
            const TDRect lim = el.GetLimits();
            p = {(lim.X1 + lim.X2) / 2, (lim.Y1 + lim.Y2) / 2};
            break;
        }
        }
        o.Data.P[0] = DPToRef(p);
        SeF->AddRec(&o);
        ++found;
    }
    return found;
}

} // namespace tarvo
