// Protocols of the store: its own outlet for lines about the drawing, the import's protocol file, and
// the point tables written to the coordinate list's protocol.
#include "store/DWorkObj.h"

#include "foundation/DStream_TxFile.h" // TxFile
#include "foundation/DSysUtil_Parcels.h" // KKToStr
#include "platform/Format.h"
#include "pointlists/SezObj0.h"

#include <cmath>

namespace tarvo {

namespace {

bool ProtShortListKind(TSezTyp t) {
    return t == ss_xxx || t == ss_qyd;
}

} // namespace

void TAbstractRepos::TiskProt(bool crlf, const std::string& text) {
    if (FTiskProt)
        FTiskProt(crlf, text);
}

void TAbstractRepos::PrnWriteLine(bool crlf, const std::string& text) {
    if (!FPrn1)
        return;
    if (crlf)
        FPrn1->Writeln(text);
    else
        FPrn1->Write_(text);
}

int32_t TAbstractRepos::TiskBodHdr() {
    if (!XSezObj)
        return 0;
    const TSezTyp t = XSezObj->SezTyp();
    std::string head;
    // The widths are fixed numbers because the headings contain letters of two bytes in UTF-8, so
    // the byte length of the string would make the rule too long. The result is 0 when there is no
    // list.
    int32_t width = 0;
    if (ProtShortListKind(t)) {
        head = " Číslo bodu      Y             X     KK";
        width = 56;
    } else if (XSezObj->DelCB() >= 15) {
        head = " Číslo bodu        Y.obr       X.obr    KK     Y.pol     X.pol   KK (dxy)";
        width = 83;
    } else {
        head = " Číslo bodu     Y.obr       X.obr    KK     Y.pol     X.pol   KK (dxy)";
        width = 80;
    }
    XSezObj->TiskProt(true, head);
    XSezObj->TiskProt(true, std::string(size_t(width), '-'));
    return width;
}

// Short lists end after the raw KK code. Other lists get the second coordinate pair or a note that
// it is missing, and the distance between the pairs only above 0.0005: with two decimals 0.03 adds
// (0.03), while 0.0004 adds nothing.
std::string TAbstractRepos::PointLine(const std::string& number, const TDPoint& xy, const TKK2Rec& kk,
                                      const TDPoint* pol, int32_t dec, TSezTyp t) const {
    std::string s = number + platform::Format("%12.*f%12.*f ", {dec, xy.Y, dec, xy.X});
    if (ProtShortListKind(t))
        return s + platform::Format("%d", {int(kk.TpObr())});
    const std::string obr = KKToStr(kk.TpObr(), false, "-");
    if (!pol)
        return s + obr + "   poloha nezadána";
    s += platform::Format("%s%12.*f%12.*f %s", {obr, dec, pol->Y, dec, pol->X, KKToStr(kk.TpObr(), true, "-")});
    const double d = DistDP(xy, *pol);
    if (d > 0.0005)
        s += platform::Format(" (%0.*f)", {dec, d});
    return s;
}

void TAbstractRepos::TiskObsBod(const TObsBodData& ob) {
    if (!XSezObj)
        return;
    const TDPoint pol = ob.XY[1];
    // The second pair counts only when bit 0 of obst says so and its coordinates are defined;
    // otherwise the line carries the note instead.
    const bool hasPol = (ob.obst & 1) && !IsUndefDPoint(pol);
    XSezObj->TiskProt(true, PointLine(TiskCisBod(ob.CbN), ob.XY[0], ob.KK, hasPol ? &pol : nullptr,
                                      XSezObj->DesMist, XSezObj->SezTyp()));
}

// Prints the list's current point without a check of its own, so the caller has to have a list and
// a successful GetBod or GetBodK just before.
void TAbstractRepos::ListPointLine(const std::string& suffix) {
    const TDSezRec_2& b = XSezObj->XYZData()->ActBod->FBod();
    const bool hasPol = b.XYpol.Y != UndefCoord && !IsUndefDPoint(b.XYpol);
    XSezObj->TiskProt(true, PointLine(XSezObj->TiskCisBod(b.CbN), b.XY, b.KK, hasPol ? &b.XYpol : nullptr,
                                      XSezObj->DesMist, XSezObj->SezTyp()) +
                                suffix);
}

void TAbstractRepos::TiskBodSez(const TCisloBoduKM& cb) {
    if (!XSezObj)
        return;
    // Only lists of type ss_qy15 are searched by the full number; for the others it is first
    // reduced to the shorter form that GetBodK takes.
    if (XSezObj->SezTyp() != ss_qy15) {
        TiskBodSez_2(cb.c12(), {});
        return;
    }
    if (XSezObj->GetBod(cb))
        ListPointLine({});
}

void TAbstractRepos::TiskBodSez_2(const TCisloBoduK& cb, const std::string& suffix) {
    if (XSezObj && XSezObj->GetBodK(cb))
        ListPointLine(suffix);
}

} // namespace tarvo
