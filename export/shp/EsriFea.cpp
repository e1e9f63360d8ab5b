/*
 * Keeps a layer's theme settings in packed records and moves them to and from a small binary
 * stream: signature, cover record, value table if it has entries, text record, extended record.
 * The constructor and the default setters fill in starting values, and a load falls back on those
 * same defaults for the parts an older stream lacks. Ulozit carries the need to save from one
 * method to the next: defaults and conversions set it, a completed save clears it.
 */
#include "export/shp/EsriFea.h"

#include "foundation/DContexts.h" // RegisterStateReset
#include "foundation/DMemRec.h"
#include "foundation/DStream.h"
#include "foundation/DSysUtil_Compare.h" // UserCollator
#include "foundation/DSysUtil_Files.h"   // IsDirReadOnly
#include "platform/Exception.h"
#include "platform/Path.h"

#include <algorithm>
#include <cstring>

namespace tarvo {

namespace {

// A stream under SigOld ends after the value table; SigNew adds the text and extended records.
// Both are read, SigNew alone is written.
constexpr int32_t SigOld = 0x0800BC1A, SigNew = 0x0B00BC1A;

template <size_t N> void SetShStr(TShStr<N>& s, std::string_view text) {
    s.Len = uint8_t(std::min(text.size(), N));
    std::memset(s.Text, 0, N);
    std::memcpy(s.Text, text.data(), s.Len);
}

// Len can come straight from a file, so it is held to N before the text is read.
template <size_t N> std::string_view ShStr(const TShStr<N>& s) {
    return {s.Text, std::min<size_t>(s.Len, N)};
}

std::unique_ptr<TMemRec> NewTable() {
    return std::make_unique<TMemRec>(uint16_t(sizeof(TCoverItem)), 0, 16);
}

} // namespace

TEsriFeaContext& EsriFeaCtx() {
    // Registered once, while the static is being made; the callback enters this function again, so
    // it must not run before that has ended.
    static TEsriFeaContext context = (RegisterStateReset([] { EsriFeaCtx().Reset(); }), TEsriFeaContext{});
    return context;
}

TEsriFeatObj::TEsriFeatObj(uint8_t AShapeType) : FmDh(NewTable()) {
    cvr.ShapeType = AShapeType;
    const int32_t t = AShapeType;
    // Must precede SetTxtDefaults: that ends in SetExDefaults, which reads ShType to choose the
    // symbol sizes.
    cvr.ShType = uint8_t(t == 1 || t == 8 || t == 11 || t == 18 || t == 21 || t == 28 ? 1
                         : t == 3 || t == 13 || t == 23                               ? 2
                         : t == 5 || t == 15 || t == 25 || t == 31                    ? 3
                                                                                      : 0);
    SetTxtDefaults();
}

TEsriFeatObj::~TEsriFeatObj() = default;

void TEsriFeatObj::SetTxtDefaults() {
    txtDsc = {};
    txtDsc.VelFix = txtDsc.VelScaled = 1.5f;
    txtDsc.FontColor = 15;
    txtDsc.Flag = 35;
    SetExDefaults();
}

void TEsriFeatObj::SetExDefaults() {
    txtDsc.Verze = 1;
    cvrEx = {};
    cvrEx.nTrid = 5;
    const bool points = cvr.ShType == 1;
    cvrEx.BegSize = points ? 10 : 0;
    cvrEx.EndSize = points ? 20 : 0;
    cvrEx.BegColor = 65535;
    cvrEx.EndColor = 255;
    SetShStr(cvrEx.SymbFontName, "Arial");
    cvrEx.SymbChar = 'A';
    cvrEx.VelJed = 10;
    cvrEx.SymbJed = 2;
    Ulozit = true;
}

void TEsriFeatObj::SetLayerDefaults(const std::string& shpName) {
    cvr.MapScale = 1000;
    SetShStr(cvr.Name, platform::ChangeFileExt(platform::ExtractFileName(shpName), ""));
    if (cvr.ShType == 1) {
        cvr.FDh.PenW = 1;
        cvr.FDh.PenS = 0x0102;
        cvr.FDh.xxxx = 10;
    }
}

void TEsriFeatObj::AssignThemeColour(bool infoOnly) {
    int32_t& c = EsriFeaCtx().ThemeColour;
    c = c >= 222 ? 31 : c + 1;
    cvr.FDh.PenC = uint8_t(c);
    cvr.FDh.PenW = 0;
    if (cvr.ShType == 3) {
        cvr.FDh.BruC = uint8_t(c);
        cvr.FDh.PenC = 15;
        cvr.FDh.BruS = infoOnly ? 0 : 7;
    } else {
        cvr.FDh.BruS = 1;
    }
}

void TEsriFeatObj::AssignFrom(const TEsriFeatObj* Source) {
    if (!Source)
        return;
    cvr = Source->cvr;
    txtDsc = Source->txtDsc;
    cvrEx = Source->cvrEx;
    FmDh = TMemRec::CreateCopy(*Source->FmDh);
}

void TEsriFeatObj::SaveToStream(platform::TStream& s) {
    s.WriteBuffer(&SigNew, 4);
    TCoverRec c = cvr;
    c.mDh = FmDh->Count() > 0 ? 1 : 0;
    s.WriteBuffer(&c, sizeof c);
    if (c.mDh)
        FmDh->SaveToStream(s);
    s.WriteBuffer(&txtDsc, sizeof txtDsc);
    s.WriteBuffer(&cvrEx, sizeof cvrEx);
}

void TEsriFeatObj::LoadFromStream(platform::TStream& s) {
    int32_t sig = 0;
    s.ReadBuffer(&sig, 4);
    if (sig != SigOld && sig != SigNew)
        throw platform::Exception("Chyba v DMUFEA");
    FmDh = NewTable();
    s.ReadBuffer(&cvr, sizeof cvr);
    if (cvr.RenderTyp == 3 || cvr.RenderTyp == 4) {
        // Both become a kind of 0 in the low 4 bits, with the old choice kept above them as 16 or
        // 32.
        cvr.RenderTyp = cvr.RenderTyp == 3 ? 16 : 32;
        Ulozit = true;
    }
    if (cvr.mDh != 0) {
        if (!FmDh->LoadFromStream(s) || FmDh->LenRec() != int32_t(sizeof(TCoverItem)))
            throw platform::Exception("Chyba v DMUFEA");
    } else if ((cvr.RenderTyp & 15) == 1 || (cvr.RenderTyp & 15) == 2) {
        cvr.RenderTyp &= uint8_t(~15);
        Ulozit = true;
    }
    if (sig == SigOld) {
        // This also sets Ulozit, so the next SaveToFile writes the file anew under SigNew.
        SetTxtDefaults();
        return;
    }
    s.ReadBuffer(&txtDsc, sizeof txtDsc);
    if (txtDsc.Verze != 0)
        s.ReadBuffer(&cvrEx, sizeof cvrEx);
    else
        SetExDefaults();
}

void TEsriFeatObj::SaveToFile(const std::string& jm) {
    const std::string name = platform::ChangeFileExt(jm, ".SHINI");
    if (!Ulozit || IsDirReadOnly(name))
        return;
    TEMemoryStream m("", 0);
    SaveToStream(m);
    m.SaveToFile(name);
    // Cleared last: a save that throws is still due.
    Ulozit = false;
}

void TEsriFeatObj::LoadFromFile(const std::string& jm) {
    const std::string name = platform::ChangeFileExt(jm, ".SHINI");
    if (!platform::FileExists(name))
        return;
    TEMemoryStream m("", 0);
    m.LoadFromFile(name);
    m.SetPosition(0);
    // Before the load, since LoadFromStream sets it again when it converts or fills in settings.
    Ulozit = false;
    LoadFromStream(m);
}

// Searches down from the top class. With nTrid 5 and bounds 10, 20, 30, 40 a value of 25 fails 40
// and 30, passes 20 and gives 2; NaN fails every test and gives 0.
int32_t TEsriFeatObj::GradClass(double v) const {
    for (int32_t k = std::min<int32_t>(cvrEx.nTrid, 20) - 1; k >= 1; --k)
        if (v >= cvrEx.Meze[k - 1])
            return k;
    return 0;
}

// Theme first, then text. FidFromDBF1 both sorts and searches by this order, so the two must not
// come to differ.
int32_t TEsriFeatObj::CompID(const TCoverItem& a, const TCoverItem& b) {
    if (a.Cid != b.Cid)
        return a.Cid < b.Cid ? -1 : 1;
    // The values are 8-bit text of the system code page, compared by the user's text rules.
    const int c = UserCollator().CompareA(ShStr(a.Value), ShStr(b.Value), AnsiCodePage());
    return c < 0 ? -1 : c > 0 ? 1 : 0;
}

} // namespace tarvo
