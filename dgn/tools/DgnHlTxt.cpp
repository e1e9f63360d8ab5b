/*
 * Searches a drawing's texts by mask and reports where each one lies and which dBASE rows it links
 * to. The search walks the drawing through its one current element, converts each text to UTF-8
 * and keeps it only when an origin can be read. Links are read separately, from the raw linkage
 * bytes of an element the caller supplies.
 */
#include "dgn/tools/DgnHlTxt.h"

#include "dgn/model/DgnObjN.h"
#include "dgn/v7/DgnObjN_Encoding.h"
#include "display/DgData_D.h"         // TDgnRaw
#include "foundation/DSysUtil_Text.h" // MatchMask
#include "foundation/SIGLIB_CodePage.h"
#include "platform/Format.h"

namespace tarvo {

namespace {

constexpr uint16_t DbfId = 0x1971;
constexpr uint16_t EntityForm = 0x0F81;

// The limit comes back on however the walk ends.
struct TBezLimitu {
    TDgnObj& O;
    explicit TBezLimitu(TDgnObj& o) : O(o) { O.Cti_Bez_Limit = true; }
    // The flag ends as false whatever it was before, so these guards must not be nested.
    ~TBezLimitu() { O.Cti_Bez_Limit = false; }
};

} // namespace

std::vector<TDgnHlTxtNalez> HledejTexty(TDgnObj& Dgn, const std::string& Mask) {
    std::vector<TDgnHlTxtNalez> out;
    // Set before StartObjekty and held until the return, so the whole walk runs under it.
    const TBezLimitu bez(Dgn);
    Dgn.StartObjekty(TDRect{}, TDgnLvl().set());
    while (Dgn.NextObjekt()) {
        // A reference to the drawing's current element: its content changes with each NextObjekt.
        const TDgnElement& El = Dgn.Elem;
        if ((El.ElTyp != 17 && El.ElTyp != 117) || !Dgn.InSelDef(El))
            continue;
        double x = 0, y = 0;
        std::string text = AnsiToUtf8(Dgn.GetTxtText(El));
        if (DgnOrigin(Dgn, El, x, y) && MatchMask(text, Mask))
            out.push_back({x, y, std::move(text), El.El_Ind});
    }
    return out;
}

bool DgnOrigin(TDgnObj& Dgn, const TDgnElement& El, double& X, double& Y) {
    // Byte offsets of the origin in the 2D and 3D text and cell header.
    const bool d3 = El.ElTyp > 100;
    // Stays 0 for every other element type, which the check below turns into false. Cells have
    // type 2 in both dimensions, so their offset depends on the drawing, not on the type.
    int32_t at = 0;
    if (El.ElTyp == 17 || El.ElTyp == 117)
        at = d3 ? 62 : 50;
    else if (El.ElTyp == 2)
        at = Dgn.Is3D() ? 104 : 84;
    const TDgnRaw R(El);
    // Three 4-byte coordinates are needed in 3D and two in 2D; a shorter element leaves X and Y
    // untouched.
    if (at == 0 || !R.Has(at, Dgn.Is3D() ? 12 : 8))
        return false;
    const TDPoint p = Dgn.Is3D() ? Dgn.DgnToWorld3D(R.LP3(at)) : Dgn.DgnToWorld(R.LP(at));
    X = p.X;
    Y = p.Y;
    return true;
}

std::string HlTxtRadek(const TDgnHlTxtNalez& N) {
    return platform::Format("%11.3f %11.3f %s", {N.X, N.Y, N.Text});
}

std::vector<std::string> HlTxtLinky(const TDgnElement& El) {
    std::vector<std::string> out;
    for (int32_t i = 0; i < El.nAttrN && i < DgnMaxLinkages; ++i) {
        const uint8_t* p = El.E.data() + El.pAttrN[i];
        // The length is tested first: 16 bytes guarantee that the reads up to byte 11 stay inside
        // the linkage.
        if (El.AttrLN[i] == 16 && DgnLoadU16(p + 2) == DbfId && DgnLoadU16(p + 4) == EntityForm)
            out.push_back(platform::Format(
                "enum:%5d Link:%d", {int32_t{DgnLoadU16(p + 6)}, static_cast<int32_t>(DgnLoadU32(p + 8))}));
    }
    return out;
}

} // namespace tarvo
