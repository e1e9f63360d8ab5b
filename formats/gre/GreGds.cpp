/*
 * Draws a GRE drawing element by element on a view and answers searches over the same elements.
 * Both walks go through one shared reader, whose current record is what the helpers work on, so a
 * method that moves the reader changes what the next helper sees. Drawing and hit testing branch
 * by element kind in two parallel switches that share the polyline loader and the label and hatch
 * builders. The display switches, scale and level colours are set from the current view before a
 * walk starts. An element is known outside by its index, which the selection methods hand back to
 * the reader to find it again.
 */
#include "formats/gre/GreGds.h"

#include "display/DGBroker.h"
#include "display/DGBroker_View.h"
#include "display/DgContext.h"
#include "display/DgData_SelDef.h"
#include "display/DgSearchStart.h" // StartLayerSearch, CompareObjectNumbers
#include "display/GdsResFont.h"
#include "platform/Path.h" // ExtractFileName
#include "formats/shx/Dshx.h"
#include "formats/shx/Dshx_Znx.h"
#include "foundation/DAGeom.h"
#include "foundation/DLibType_Styles.h"
#include "foundation/DStream_RecFile.h" // TObjSelectFile
#include "foundation/DSysUtil_Text.h"   // MatchMask
#include "foundation/SIGLIB_CodePage.h"
#include "platform/Files.h"
#include "platform/Format.h"
#include "platform/Messages.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

namespace tarvo {

namespace {

constexpr double Pi = std::numbers::pi;
constexpr double RadOfDeg = Pi / 180;
constexpr int32_t PumpEvery = 500;
constexpr uint8_t GreOpenType = 4;
constexpr uint8_t TextType = 17; // the element type of texts in a selection
constexpr uint8_t TextKK = 8;

// fmod keeps the sign of its argument, so a negative remainder gets a full turn added: -pi/2
// becomes 3pi/2.
double Norm2Pi(double a) {
    a = std::fmod(a, 2 * Pi);
    return a < 0 ? a + 2 * Pi : a;
}

// A string of blanks alone ends empty: the first erase removes it whole, and npos + 1 wraps to 0
// in the second, which is valid on an empty string.
std::string Trim(std::string s) {
    s.erase(0, s.find_first_not_of(' '));
    s.erase(s.find_last_not_of(' ') + 1);
    return s;
}

// A short string of length byte and characters, the length cut to what the field holds.
std::string ShortStr(const uint8_t* s, size_t field) {
    // The first byte of the field is the length, so at most field - 1 characters follow; a larger
    // length in the file cannot lead the read past the field.
    return std::string(reinterpret_cast<const char*>(s + 1), std::min<size_t>(s[0], field - 1));
}

// The text bytes of a GRE text as the program's texts: Kamenický recoded to Windows-1250.
std::string GreText(const std::string& bytes) {
    return AnsiToUtf8(RecodeHighChars(TabKam1250, bytes));
}

// Metres to whole millimetres. The clamp is done in double, before the conversion, because a value
// beyond the 32-bit range could not be cast back from the rounded number.
int32_t ToMM(double v) {
    return int32_t(std::lround(std::clamp(v * 1000, -2147483647.0, 2147483647.0)));
}

} // namespace

// The low three bits of the code pick the width, so code 3 gives 9; with widths switched off
// everything gets the thin pen 2.
uint8_t GreDisplayWeight(uint8_t code, bool weights) {
    static constexpr uint8_t w[8] = {2, 2, 5, 9, 13, 24, 32, 50};
    return weights ? w[code & 7] : 2;
}

// A style byte holds the width in bits 0-2 and the line style above them: 0x1D is width 5, style
// 3, and under the mask 0xF9 it becomes 0x19, width 1, style 3. The masked byte is what is
// remembered, so styles that differ just in masked-out bits count as equal and cause no pen
// change. A style number beyond the known ones falls back to 0.
bool TGreStyle::Apply(uint8_t s, uint8_t mask) {
    s &= mask;
    if (s == LastStc)
        return false;
    PenW = s & 7;
    const uint16_t n = KodTypuCary(s >> 3);
    PenS = n <= PocetStyluCary() ? n : 0;
    LastStc = s;
    return true;
}

// Direction from P to Q in radians, from the X axis towards Y, from 0 up to a full turn; two equal
// points give 0.
double GreSmer(const TDPoint& P, const TDPoint& Q) {
    return Norm2Pi(std::atan2(Q.Y - P.Y, Q.X - P.X));
}

// Symbol rotation from the bisector of the angle at vertex i, counted from 0. An open line has one
// segment at its end, which then serves as both the incoming and the outgoing direction. A closed
// line repeats its first point as the last, so the neighbours across the seam are V[n - 2] and
// V[1].
double GreVertexRotation(const std::vector<TDPoint>& V, size_t i, bool closed) {
    const size_t n = V.size();
    if (n < 2 || i >= n)
        return 0;
    double in = 0, out = 0;
    if (i == 0) {
        out = GreSmer(V[0], V[1]);
        in = closed ? GreSmer(V[n - 2], V[0]) : out;
    } else if (i == n - 1) {
        in = GreSmer(V[n - 2], V[n - 1]);
        out = closed ? GreSmer(V[0], V[1]) : in;
    } else {
        in = GreSmer(V[i - 1], V[i]);
        out = GreSmer(V[i], V[i + 1]);
    }
    // r looks back to the previous vertex, m is the turn from there to the next one, and r + m/2
    // halves it. On a straight run along X, in = out = 0, so r = pi, m = pi and the result is pi -
    // 3pi/2 = -pi/2.
    const double r = Norm2Pi(in - Pi);
    const double m = Norm2Pi(out - r);
    const double rot = Pi - Norm2Pi(r + m / 2);
    return std::isfinite(rot) ? rot : 0;
}

// The colour file named after the drawing wins, then lokalita.col in the same folder, then the
// default table. A failed read also ends with the defaults, which replace whatever the read left
// in t.
TKatCol GreLevelColors(const std::string& drawing) {
    TKatCol t{};
    std::string col = platform::ChangeFileExt(drawing, ".COL");
    if (!platform::FileExists(col))
        col = platform::ExtractFilePath(drawing) + "lokalita.col";
    if (!platform::FileExists(col) || !NactiBarvyLvl(col, t, false))
        t = LvlColorGlob().Default;
    return t;
}

// Font 203 stands in when there is no font library, the name is blank or the library does not know
// it.
int32_t GreSymbolFont(const std::string& znx) {
    TGdsResFont* lib = GdsFontLib();
    const std::string name = Trim(znx);
    const int32_t index = lib && !name.empty() ? lib->TxIdToIndex(name) : -1;
    const int32_t fn = index >= 0 ? lib->IndexToID(index) : -1;
    return fn >= 0 ? fn : 203;
}

TGrePorts& GrePorts() {
    // Made on the first call, so a port can be bound during start-up whatever the order in which
    // other statics are initialised.
    static TGrePorts p;
    return p;
}

// Construction

std::unique_ptr<TGreGds> TGreGds::CreateObj(TGDBroker* aOwner, const std::string& aFileName, uint32_t) {
    // The source takes ownership of this reader, unlike CreateFyt, where the reader is borrowed
    // and must outlive the source.
    auto reader = std::make_unique<TGre_Obj>(aFileName, GreOpenType, false, false, false);
    return CreateDS<TGreGds>(aOwner, std::move(reader), nullptr);
}

std::unique_ptr<TGreGds> TGreGds::CreateFyt(TGDBroker* aOwner, TGre_Obj* aObj) {
    return CreateDS<TGreGds>(aOwner, nullptr, aObj);
}

// One of the two readers must be given, as FObj is read at once. The base is initialised before
// the members, so Owned is still full when the name is chosen; FObj is taken from FOwned, which
// therefore has to be declared before it.
TGreGds::TGreGds(std::unique_ptr<TGre_Obj> Owned, TGre_Obj* Borrowed)
    : TGDSourceV(Owned ? "Grn" : "GreFyt"), FOwned(std::move(Owned)), FObj(FOwned ? FOwned.get() : Borrowed) {
    FGdsType = FOwned ? gds_Gre : gds_Fyt;
    const GtVykres& v = FObj->ge0.v;
    // A drawing without a scale is taken as 1:1000, since the sizes of symbols and texts are
    // multiplied by it.
    SetGdsScale(v.mapmer != 0 ? v.mapmer : 1000);
    SetSourceName(FObj->FileName());
    SymPar = TGdsSymRec{};
    SymPar.S.fn = uint16_t(GreSymbolFont(ShortStr(v.znx, sizeof v.znx)));
    SetFeatProc([this](TGdsVParam* Par, int32_t Typ) { FeatProc(Par, Typ); });
}

// The level tables go first, while the source is whole.
TGreGds::~TGreGds() {
    // The callback holds this, so it is removed before the level tables it serves are cleared.
    SetFeatProc(nullptr);
    FLvl.Clear();
}

void TGreGds::FeatProc(TGdsVParam* Par, int32_t Typ) {
    ServeGreLevels(FLvl, Par, Typ, FObj->FileName());
}

// The axes change places here: Y comes first in the file's limits. A rectangle with corners (1.5,
// 20) and (0.5, 10) gives {{10000, 500}, {20000, 1500}}; corners in either order are accepted.
tLimita GreFileLim(const TDRect& r) {
    const double x1 = r.X1, y1 = r.Y1, x2 = r.X2, y2 = r.Y2; // the record is packed
    return {{ToMM(std::min(y1, y2)), ToMM(std::min(x1, x2))}, {ToMM(std::max(y1, y2)), ToMM(std::max(x1, x2))}};
}

// Drawing parameters

void SetGreSwitches(TGDSourceV& G, TGDView& v, const TKatCol* Levels, uint8_t& SilTypM) {
    // At a scale factor of 0.1 or less the symbols, labels and widths are switched off together,
    // which keeps a far zoom plain. Line styles are read from the view's own flags and do not
    // depend on the factor.
    G.MerFaktor = v.FQScale * G.GdsScale();
    const bool on = G.MerFaktor > 0.1;
    const uint16_t f = on ? v.VFlag : 0;
    G.PltZnb = f & VfPointSymbols;
    G.PltZns = f & VfLineSymbols;
    G.PltPcb = f & VfPointNumbers;
    G.PltVys = f & VfHeights;
    G.PltPopis = f & VfTexts;
    G.PltCparc = f & VfObjectNumbers;
    G.PltZnKul = f & VfCultureSymbols;
    G.PltSil = f & VfLineWidths;
    // This mask is applied to each style byte before use: 255 keeps the whole style, 15 just the
    // low four bits. With widths off, 0xF9 also clears bits 1 and 2, so of the width code bit 0
    // alone remains.
    SilTypM = (v.VFlag & VfLineStyles) ? 255 : 15;
    if (!G.PltSil)
        SilTypM &= 0xF9;
    G.DelatTecky = G.MerFaktor > 0.5 && !(v.VFlag & VfNoVertexDots);
    G.Start = true;
    v.SetMapColor(nullptr);
    // The shared colour table is held by pointer, so Levels must stay alive and in place for as
    // long as elements are being drawn with it.
    LvlColorGlob().Current = Levels ? Levels : &LvlColorGlob().Default;
    G.hil_pen1 = v.Hilite_Pen;
}

// Requests that the blocks can serve end here, with a new table filled from the drawing's colour
// files. What is left is the edit request, Typ 1, which needs both a table for this parameter
// block and a bound editor.
void ServeGreLevels(TViewParBlocks<TKatCol>& Blocks, TGdsVParam* Par, int32_t Typ, const std::string& Drawing) {
    if (!Par || Blocks.Serve(*Par, Typ, [&](TKatCol& t) { t = GreLevelColors(Drawing); }))
        return;
    const TKatCol* t = Blocks.Of(Par);
    if (Typ != 1 || !t || !GrePorts().EditLevelColors)
        return;
    // The editor runs a loop of its own: the view's table is looked up again afterwards.
    TKatCol edited = *t;
    // The editor works on a copy, so a cancelled edit changes nothing, and a table that
    // disappeared while the editor ran is not written to.
    if (!GrePorts().EditLevelColors(edited, platform::ExtractFileName(Drawing)))
        return;
    if (TKatCol* again = Blocks.Of(Par)) {
        *again = edited;
        Par->Stat |= 2;
    }
}

// The view must be set before this call; without one the old settings stay as they were.
void TGreGds::SetDrawParam(int32_t) {
    if (!CurrentView)
        return;
    SetGreSwitches(*this, *CurrentView, LevelColors(CurrentParam), SilTypM);
    // Symbol size in the drawing's own units: at 1:1000 it is 0.75 for font 204 and 4 for the
    // others.
    SymbVel = GdsScale() * (SymPar.S.fn == 204 ? 0.00075 : 0.004);
    SymPar.S.mx = SymPar.S.my = SymbVel;
}

// The drawing pass

bool TGreGds::ReadCurrent() {
    const GtElemRec& R = FObj->R;
    if (R.ge.ekat == 0)
        return false;
    acol = uint8_t(FObj->MapColor(R.ge.ekat));
    return acol != 0 && FObj->GetGrTelo();
}

// The whole drawing is done within this one call, so there is no first element to hand back and
// the result is null on each way out.
TEntita* TGreGds::GetFirstElemPrim() {
    TGDView* v = CurrentView;
    if (!v)
        return nullptr;
    const TGreLevelsHold hold;
    LimOkna = GreFileLim(WorkRect());
    SetDrawParam(0);
    Tecky.clear();
    FObj->StartGrefAdr(LimOkna, 255, false, false);
    FObj->StartElemAdr();
    Styl.LastStc = 255;
    FIndGds = FBRO ? FBRO->IndexOf(this) : 0;
    // Switches AddTree off again on every way out, including the return in the middle of the walk
    // when the user breaks the drawing.
    struct TTreeGuard {
        bool& Flag;
        ~TTreeGuard() { Flag = false; }
    } guard{AddTree};
    AddTree = v->ViewTree != nullptr;
    while (FObj->NextElem()) {
        // Messages are handled at indexes divisible by 500, so a long drawing can be interrupted
        // and the program keeps responding.
        if (FObj->R.ElInd % PumpEvery == 0) {
            // A handler may walk the reader meanwhile: the walk goes on where it was.
            const int32_t at = FObj->R.ElInd;
            // The reader's window and its two filter switches belong to this walk; a handler that
            // starts another walk would overwrite them, so they are kept here and put back below.
            const tLimRed hr = FObj->hr;
            const bool allLim = FObj->SetAllLim, allKat = FObj->SetAllKat;
            platform::MessageBus().processPendingMessages();
            if (v->KeyAbort || v->invalid > 1 || Leaving())
                return nullptr;
            // A handler may also have drawn another view. The view comes first, because the
            // switches and the colour table are taken from it.
            SetView(v);
            SetDrawParam(0);
            FObj->hr = hr;
            FObj->SetAllLim = allLim;
            FObj->SetAllKat = allKat;
            // Brings the reader back to the element it stood on. If that cannot be done, the walk
            // tries the next element instead of drawing an unknown record.
            if (!FObj->NastavGreIdent(at))
                continue;
        }
        if (!ReadCurrent())
            continue;
        // The element's rectangle goes into the view's tree together with its index, transformed
        // into the view's coordinates.
        if (AddTree)
            v->ViewTree->AddObj(FIndGds, FObj->R.ElInd, TransformDRect(TrKlic(), LimRedToDRect(FObj->R.ge.elr)));
        DrawGreElement(0);
        FlushCash();
    }
    // The dots wait until the end of the pass, so that later elements do not cover them.
    DrawGreVertexDots(*this, Tecky);
    return nullptr;
}

// The collected points are dropped even when dots are off or there is no view; otherwise they
// would turn up in the next pass.
void DrawGreVertexDots(TGDSourceV& G, std::vector<TDPoint>& Tecky) {
    if (G.DelatTecky && G.CurrentView) {
        G.SetPunktAttr(5, TDispHdr{uint8_t(G.CurrentView->FCerneOkno ? 14 : 9), 1, 0, 0, 0, 1}, 0, 0, 0.7);
        for (const TDPoint& p : Tecky)
            G.DrawPunkt(G.ToScrD(p));
        G.FlushCash();
    }
    Tecky.clear();
}

// Mode 1 draws in colour 255, mode 2 in the view's highlight pen, and other modes in acol, which
// must have been set for the current element by then. The pen goes back to a thin solid line, so
// nothing is inherited from the element before.
void TGreGds::ResetDhd(uint16_t Mode) {
    if (Mode == 1)
        Dhd.PenC = Dhd.BruC = 255;
    else if (Mode == 2) {
        Dhd.PenC = CurrentView ? CurrentView->Hilite_Pen : hil_pen1;
        Dhd.BruC = 7;
    } else {
        Dhd.PenC = acol;
        Dhd.BruC = 255;
    }
    Dhd.PenS = 0;
    Dhd.xxxx = 0;
    Dhd.BruS = 1;
    Styl.PenW = 1;
    Styl.PenS = 0;
    Dhd.PenW = GreDisplayWeight(1, PltSil);
}

// A line left open by the previous element is closed before the new one starts. The pen has to be
// reset before the branch by kind, because the kinds copy their colour and style from it. The kind
// sits in the low six bits of the type byte.
void TGreGds::DrawGreElement(uint16_t Mode) {
    Start = true;
    ActMode = Mode;
    ResetDhd(Mode);
    PrFinishLine_();
    SetPolyFillMode_(1);
    DrawByKind(FObj->R.ge.etyp & 0x3F, true);
}

// The switches argument is false for the parts of a complex element: their texts and symbols are
// drawn whatever the view's own switches say.
void TGreGds::DrawByKind(uint8_t typ, bool switches) {
    GtTelo& t = FObj->R.gt;
    switch (typ) {
    case epoint: {
        dhds.PenC = Dhd.PenC;
        const TDPoint p = FObj->ToWorld(t.po.yx);
        // A point without a symbol becomes a line of no length with pen width 0, which shows as a
        // dot.
        if (t.po.AtrS.znb == 0) {
            TDispHdr h = dhds;
            h.PenW = 0;
            h.BruS = 1;
            PrStartLine_(p, h, 0, 1);
            PrLineTo_(p);
            PrFinishLine_();
            break;
        }
        if (TGdsResFont* lib = GdsFontLib()) {
            SymPar.S.dhdr = dhds;
            SymPar.S.symb = uint16_t(SymbolNumber(PointSymbolName(t.po.AtrS.znb)));
            SymPar.P = p;
            SymPar.Rot = 0;
            lib->DrawZn(this, SymPar);
        }
        break;
    }
    case epline:
    case epline1:
    case eplineYX:
        LoadPolyline(typ);
        LayPolyline();
        break;
    case ekrsr: {
        // Forgets the style of an earlier element, so that Apply does not take an equal byte as
        // unchanged and leave the reset pen in place. The radius below is stored in millimetres.
        Styl.LastStc = 255;
        Styl.Apply(t.kr.AtrS.stc, SilTypM);
        Dhd.PenS = Styl.PenS;
        Dhd.PenW = GreDisplayWeight(Styl.PenW, PltSil);
        PrCircle(FObj->ToWorld(t.kr.yx), Dhd, 0, 1, t.kr.ra * 0.001);
        break;
    }
    case etxt:
        if (!switches || PltPopis) {
            std::string text;
            if (TextLabel(t.tx, text))
                DrawText(FObj->ToWorld(t.tx.P), t.tx.AtrP.vel, t.tx.AtrP.fi, t.tx.Font, text);
        }
        break;
    case eome1:
        if (!switches || PltPopis) {
            std::string text;
            if (TextLabel(t.om.om, text))
                DrawText(FObj->ToWorld(t.om.om.P), t.om.om.AtrP.vel, t.om.om.AtrP.fi, t.om.om.Font, text);
        }
        break;
    case epocb:
        if (!switches || PltPcb)
            DrawText(FObj->ToWorld(t.pc.p), t.pc.atrP.vel, t.pc.atrP.fi, t.pc.font, PointLabel(t.pc));
        break;
    case epovy:
        if (!switches || PltVys) {
            // Same limits as in DrawText: nothing below 0.05, a mere dot below 0.15. The dot marks
            // the measured point itself, while the texts stand at the shifted place that
            // HeightTexts returns in p.
            const double h = t.pv.AtrP.vel * MerFaktor * 0.01;
            if (h < 0.05)
                break;
            TDPoint p;
            const std::vector<THeightText> texts = HeightTexts(t.pv, p);
            DrawPixel(FObj->ToWorld(t.pv.yx));
            if (h < 0.15)
                break;
            if (TGdsResFont* lib = GdsFontLib())
                for (const THeightText& x : texts)
                    lib->GdsTextMP(this, TextParam(t.pv.AtrP.vel, t.pv.font, x.fc), p, x.Tx, t.pv.AtrP.fi * 0.01 * RadOfDeg);
        }
        break;
    case esraf: {
        SetCashProperties(Dhd, 0);
        for (const auto& [a, b] : HatchLines(t.sr)) {
            MoveTo_(ToScr(a));
            LineTo_(ToScr(b));
        }
        break;
    }
    case eshape: {
        if (switches && !PltZnb)
            break;
        const TShxZnxContext& c = ShxZnxCtx();
        // Index 0 or less means that no shape font is loaded; the table may also have an empty
        // slot at a valid index, so the pointer is tested as well.
        const int32_t f = FObj->IndShx;
        const double size = t.sh.vel * 0.01 * MerFaktor;
        if (f <= 0 || size_t(f) >= c.ShxFonty.size() || !c.ShxFonty[size_t(f)] || size <= 0.15 || !CurrentView ||
            !CurrentView->WCan)
            break;
        SetCanProperties(Dhd, 0);
        const platform::TPoint s = ToScr(FObj->ToWorld(t.sh.ps));
        c.ShxFonty[size_t(f)]->ShxKresli(*CurrentView->WCan, ShortStr(t.sh.jme, sizeof t.sh.jme), s.X, s.Y, size,
                                         t.sh.fi * 1e-4);
        break;
    }
    case ekomplex:
        DrawComplex(false, nullptr, nullptr, nullptr);
        break;
    default:
        break;
    }
}

// The components of the reader's complex element, each by its kind; a nested complex ends the walk and
// every component takes from the nesting budget of the pass.
void TGreGds::DrawComplex(bool hit, THledRec* X, TBlizObj* Bl, TBlizkeGds* Finder) {
    // With hit set, X, Bl and Finder must be given, as they are dereferenced; drawing passes null
    // for them. The reader moves on to the components, so its record no longer describes the
    // complex element afterwards.
    const bool tecky = DelatTecky;
    struct TRestore {
        bool& Flag;
        bool Saved;
        ~TRestore() { Flag = Saved; }
    } restore{DelatTecky, tecky};
    // Components leave no vertex dots. The old value comes back through the guard on whichever
    // path the function ends.
    DelatTecky = false;
    while (FObj->NextKomplElem()) {
        const uint8_t typ = FObj->R.ge.etyp & 0x3F;
        if (typ == ekomplex || typ == ekomplex1 || !NestBudget.Take() || !FObj->GetGrTelo())
            break;
        if (hit)
            HitByKind(typ, false, *X, *Bl, *Finder);
        else
            DrawByKind(typ, false);
    }
}

// Polylines

void TGreGds::LoadPolyline(uint8_t typ) {
    // Brings three vertex layouts into one array, which drawing and hit testing then share. The
    // vertex count is the first byte of the body, cut to what the array can hold.
    const GtTelo& t = FObj->R.gt;
    nBodPl = std::min<int32_t>(t.b[0], GtMaxVrch);
    for (int32_t i = 0; i < nBodPl; ++i) {
        TBoYX yx;
        GtSpo a;
        if (typ == epline) {
            yx = t.pl.v[i].yx;
            a = t.pl.v[i].AtrS;
        } else if (typ == epline1) {
            yx = t.p1.v[i].p.yx;
            a = t.p1.v[i].p.AtrS;
        } else {
            yx = t.yx.v[i].yx;
            a = t.yx.v[i].AtrS;
        }
        // Symbols that are switched off are cleared in the copy. This reaches further than the
        // symbols: a line pattern also makes its segment drawn, so a segment visible just through
        // its pattern disappears with the switch.
        if (!PltZnb)
            a.znb = 0;
        if (!PltZns)
            a.zns = 0;
        BodPl[size_t(i)] = {FObj->ToWorld(yx), a};
    }
    const auto yxOf = [&](int32_t i) {
        return typ == epline ? t.pl.v[i].yx : typ == epline1 ? t.p1.v[i].p.yx : t.yx.v[i].yx;
    };
    // Closed means that the first and last points are equal in the file's integers, without a
    // tolerance. Four vertices, a triangle with its first point repeated, are the least.
    Plosny = nBodPl > 3 && yxOf(0) == yxOf(nBodPl - 1);
}

// The laying of BodPl as a line: the geometry code of a vertex says how the segment that starts
// there is drawn (positive drawn, 2 an arc through the next two, 3 a circle through three), its style
// byte how; vertex symbols and line patterns are queued and drawn after the lines.
void TGreGds::LayPolyline() {
    Styl.LastStc = 255;
    Start = true;
    ZmenaSTC = false;
    ZnS.clear();
    dhds.PenC = Dhd.PenC;
    double q = -1;
    // The step back to the vertex whose geometry code is looked at. It is 0 until a line has been
    // started, so vertex 1 uses its own code; afterwards it is 1, so on reaching vertex 4 the code
    // of vertex 3 is read for the segment between them.
    int32_t d = 0;
    const int32_t n = nBodPl;
    const auto pt = [&](int32_t i) { return BodPl[size_t(i - 1)].b; };
    const auto startOrLine = [&](int32_t i) {
        if (Start) {
            PrStartLine_(pt(i), Dhd, 0, 1);
            Start = false;
            d = 1;
        } else
            PrLineTo_(pt(i));
    };
    // An open line has one pen, so a new style means closing it and starting another at the same
    // place. The current point is taken before the closing.
    const auto pendingStyle = [&] {
        if (!ZmenaSTC)
            return;
        ZmenaSTC = false;
        Dhd.PenS = Styl.PenS;
        Dhd.PenW = GreDisplayWeight(Styl.PenW, PltSil);
        if (!Start) {
            const TDPoint at = PrCurPoint;
            PrFinishLine_();
            PrStartLine_(at, Dhd, 0, 1);
        }
    };
    for (int32_t i = 1; i <= n; ++i) {
        const TBodPl& v = BodPl[size_t(i - 1)];
        const int8_t g = BodPl[size_t(i - d - 1)].Atr.geo;
        if (g > 0) {
            // The style of a vertex belongs to the segment that leaves it. Before the line is
            // started it can go straight to the pen; later it waits until the segment arriving
            // here has been laid in the old style.
            if (Styl.Apply(v.Atr.stc, SilTypM)) {
                if (Start) {
                    Dhd.PenS = Styl.PenS;
                    Dhd.PenW = GreDisplayWeight(Styl.PenW, PltSil);
                } else
                    ZmenaSTC = true;
            }
            kresli = true;
        } else if (i != n)
            kresli = false;
        // A vertex with a line pattern has its line drawn even where the geometry code says
        // otherwise.
        if (v.Atr.zns != 0)
            kresli = true;
        if (v.Atr.znb != 0)
            QueueSymbol(v.b, VertexRotation(i), PointSymbolName(v.Atr.znb));
        const int32_t kind = std::abs(int32_t(g));
        // An arc needs two more vertices; when they are missing the code falls through and is laid
        // as a straight segment.
        if (kind == 2 && i + 2 <= n) {
            if (kresli) {
                startOrLine(i);
                PrArcTo_(pt(i + 1), pt(i + 2));
            } else if (!Start)
                PrMoveTo_(pt(i + 2), std::hypot(pt(i + 2).X - PrCurPoint.X, pt(i + 2).Y - PrCurPoint.Y));
            i += 2;
            continue;
        }
        // A circle ends the polyline: vertices after it are not laid.
        if (kind == 3) {
            DrawCircle3(i);
            break;
        }
        // These codes add nothing to the line, while 5 goes on as a straight segment.
        if (kind == 4 || kind >= 6)
            continue;
        if (kresli) {
            LinePattern(i, q);
            const bool wasStart = Start;
            startOrLine(i);
            if (!wasStart)
                pendingStyle();
        } else {
            pendingStyle();
            if (!Start)
                PrMoveTo_(pt(i), std::hypot(pt(i).X - PrCurPoint.X, pt(i).Y - PrCurPoint.Y));
        }
    }
    if (!Start)
        PrFinishLine_();
    if (DelatTecky)
        for (int32_t i = 0; i < n; ++i)
            Tecky.push_back(BodPl[size_t(i)].b);
    // The lines are sent out before the queued symbols, so the symbols lie over them.
    FlushCash();
    if (TGdsResFont* lib = GdsFontLib())
        for (const TGdsSymRec& s : ZnS)
            lib->DrawZn(this, s);
    ZnS.clear();
}

void TGreGds::DrawCircle3(int32_t i) {
    if (i + 2 > nBodPl)
        return;
    // Points that give no circle raise this exception, and the circle is then simply left out. The
    // found radius can carry a sign, which is why its absolute value is drawn.
    try {
        int32_t status = 0;
        StredKr3B(BodPl[size_t(i - 1)].b, BodPl[size_t(i)].b, BodPl[size_t(i + 1)].b, status, rk, sk);
    } catch (const EStredKr3B&) {
        return;
    }
    // The circle is drawn on its own, so a line still open is finished first, and Start tells the
    // caller that nothing remains to be closed.
    if (!Start) {
        PrFinishLine_();
        Start = true;
    }
    PrCircle(sk, Dhd, 0, 1, std::fabs(rk));
}

// Symbols turn with the line just when hodn is 1; others stay upright. The directions come from
// BodPl, so the polyline must have been loaded before.
double TGreGds::VertexRotation(int32_t i) const {
    const TZnakZnx* z = ZnakVeSlotu(FObj->IndZnx, 1, BodPl[size_t(i - 1)].Atr.znb);
    if (!z || z->hodn != 1)
        return 0;
    std::vector<TDPoint> v(static_cast<size_t>(nBodPl));
    for (int32_t k = 0; k < nBodPl; ++k)
        v[size_t(k)] = BodPl[size_t(k)].b;
    return GreVertexRotation(v, size_t(i - 1), Plosny);
}

std::string TGreGds::PointSymbolName(uint8_t znb) const {
    const TZnakZnx* z = ZnakVeSlotu(FObj->IndZnx, 1, znb);
    return z ? Trim(z->Jmeno()) : std::string();
}

// A missing library, an empty name and a symbol that the font lacks all give 0, which LinePattern
// takes as nothing to draw.
int32_t TGreGds::SymbolNumber(const std::string& Name) const {
    TGdsResFont* lib = GdsFontLib();
    return lib && !Name.empty() ? std::max(lib->IndexOfMpSymb(SymPar.S.fn, Name), 0) : 0;
}

void TGreGds::QueueSymbol(const TDPoint& P, double Rot, const std::string& Name) {
    dhds.PenC = Dhd.PenC;
    // Starts from the common symbol record, which carries the font and size set for this pass, and
    // changes the pen, number, place and rotation. It is kept by value, so later changes of SymPar
    // do not reach the queue.
    TGdsSymRec s = SymPar;
    s.S.dhdr = dhds;
    s.S.symb = uint16_t(SymbolNumber(Name));
    s.Rot = float(Rot);
    s.P = P;
    ZnS.push_back(s);
}

// The symbols of the line pattern of the segment from vertex i, spaced along the line: q carries the
// distance of the next symbol from one segment to the next.
void TGreGds::LinePattern(int32_t i, double& q) {
    const TBodPl& v = BodPl[size_t(i - 1)];
    const TZnakZnx* z = PltZns && v.Atr.zns ? ZnakVeSlotu(FObj->IndZnx, 2, v.Atr.zns) : nullptr;
    // A vertex without a pattern breaks the chain: the next patterned segment starts its spacing
    // anew.
    if (!z) {
        q = -1;
        return;
    }
    if (i >= nBodPl)
        return;
    // The two sizes give the spacing on paper in millimetres, which the scale turns into metres:
    // 20 and 20 make 2 mm, or 2 m at 1:1000.
    const double s = (z->vel1 * 0.05 + z->vel2 * 0.05) * GdsScale() * 0.001;
    // The first character of the trimmed name is not part of the symbol's name in the font.
    std::string name = Trim(z->Jmeno());
    if (!name.empty())
        name.erase(0, 1);
    const TDPoint A = v.b, B = BodPl[size_t(i)].b;
    const double L = std::hypot(B.X - A.X, B.Y - A.Y);
    const double a = GreSmer(A, B);
    const double rot = Pi - a;
    if (SymbolNumber(name) == 0)
        return;
    const auto at = [&](double t) { return TDPoint{A.X + std::cos(a) * t, A.Y + std::sin(a) * t}; };
    // This kind has one symbol in the middle of the segment and carries nothing over to the next.
    if (z->hodn == 2) {
        QueueSymbol(at(L / 2), rot, name);
        q = -1;
    } else if ((z->hodn == 3 || z->hodn == 4) && s > 0) {
        // A new chain starts half a step in. With s = 2 and L = 5 the symbols stand at 1, 3 and 5,
        // t ends at 7 and q = 2 is left for the next segment, so the spacing runs on round the
        // corner.
        if (q < 0)
            q = s * 0.5;
        double t = q;
        for (; t <= L; t += s)
            QueueSymbol(at(t), rot, name);
        // The last segment may take one more symbol a quarter step early: with s = 2 and L = 6.8
        // the loop ends at t = 7, and 6.5 still fits.
        if (i + 1 == nBodPl) {
            if (t - 0.25 * s < L)
                QueueSymbol(at(t - 0.25 * s), rot, name);
            q = -1;
        } else
            q = t - L;
    }
}

// Texts and labels

TGdsTxParam TGreGds::TextParam(uint16_t vel, uint8_t font, uint16_t fc) const {
    TGdsTxParam p;
    p.fn = (font & 0x0F) == 3 ? 202 : 201;
    p.fc = fc;
    // The height is in hundredths of a millimetre on paper: 250 at 1:1000 gives 2.5 m in the
    // drawing.
    p.mx = p.my = vel * 0.01 * GdsScale() * 0.001;
    p.dhdr = Dhd;
    return p;
}

void TGreGds::DrawPixel(const TDPoint& P) {
    if (!CurrentView || !CurrentView->WCan)
        return;
    SetCanProperties(Dhd, 0);
    const platform::TPoint s = ToScr(P);
    CurrentView->WCan->SetPixel(s.X, s.Y);
}

// Texts too small to read are not laid out: below 0.05 nothing is drawn, below 0.15 a single
// pixel. The angle is in hundredths of a degree, so 4500 means 45.
void TGreGds::DrawText(const TDPoint& P, uint16_t vel, uint16_t fi, uint8_t font, const std::string& text) {
    if (text.empty())
        return;
    const double h = vel * MerFaktor * 0.01;
    if (h < 0.05)
        return;
    if (h < 0.15) {
        DrawPixel(P);
        return;
    }
    if (TGdsResFont* lib = GdsFontLib())
        lib->GdsTextMP(this, TextParam(vel, font, font & 0xF0), P, text, fi * 0.01 * RadOfDeg);
}

bool TGreGds::TextLabel(const GtTxt& t, std::string& text) const {
    text = GreText(ShortStr(t.t, sizeof t.t));
    return !text.empty();
}

// Prefix text, then the group number if bit 15 of ku is set, then the point number: "x", 12 and
// 345 give "x12-345". The cut to 15 bytes comes before the recoding, so it cannot split a
// character that takes several bytes in UTF-8.
std::string TGreGds::PointLabel(const GtPoCB& p) const {
    std::string s = std::to_string(p.cb.bo);
    if (p.cb.ku & 0x8000)
        s = std::to_string(p.cb.na) + "-" + s;
    s = ShortStr(p.tx, sizeof p.tx) + s;
    return GreText(s.substr(0, 15));
}

std::vector<TGreGds::THeightText> TGreGds::HeightTexts(const Gtpovy& v, TDPoint& P) const {
    // The low four bits of mcmd are the decimals, the next three how many characters of the whole
    // part are kept, from the right. A height of 312.456 with 0x22 becomes "312.46", then "12" and
    // "46". A minus sign counts as a character and may be cut off; without decimals the fraction
    // reads "0".
    const int32_t D = v.mcmd & 0x0F, N = (v.mcmd >> 4) & 7;
    std::string s = platform::Format("%0.*f", {D, v.zb * 0.001}).substr(0, 15);
    const size_t dot = s.find('.');
    std::string I = s.substr(0, dot), F = dot == std::string::npos ? "0" : s.substr(dot + 1);
    if (int32_t(I.size()) > N)
        I.erase(0, I.size() - size_t(N));
    while (I.size() > 1 && I[0] == '0')
        I.erase(0, 1);
    const TDPoint p = FObj->ToWorld(v.yx);
    // The label is shifted from the measured point by hundredths of a metre: dx = 150 moves it 1.5
    // m.
    P = {p.X + v.dxy.dx * 0.01, p.Y + v.dxy.dy * 0.01};
    const uint16_t fc = v.font & 0xF0;
    // Bit 7 asks for one text with a decimal comma. Otherwise the fraction and the whole part are
    // two texts placed at the same point, each with its own placement bits and a blank on the side
    // where they meet.
    if (v.mcmd & 0x80)
        return {{(I + "," + F).substr(0, 15), fc}};
    return {{" " + F, uint16_t(fc & 0xC0)}, {I + " ", uint16_t((fc & 0xC0) | 0x20)}};
}

// Strokes run from the edge pa-pb towards pa1-pb1, parallel to one another, with lengths that
// change evenly from one end to the other. The first stroke and every second one after it are
// shortened to dil percent.
std::vector<std::pair<TDPoint, TDPoint>> TGreGds::HatchLines(const GtSrafa& sr) const {
    std::vector<std::pair<TDPoint, TDPoint>> out;
    const TDPoint A = FObj->ToWorld(sr.pa), B = FObj->ToWorld(sr.pb), C = FObj->ToWorld(sr.pa1),
                  D = FObj->ToWorld(sr.pb1);
    const double s = sr.mez * 0.05;
    const double L = std::hypot(B.X - A.X, B.Y - A.Y);
    const double ac = std::hypot(C.X - A.X, C.Y - A.Y), bd = std::hypot(D.X - B.X, D.Y - B.Y);
    // No strokes for an edge not longer than the spacing or for an area without depth. The spacing
    // must be above zero, or the loop below would not advance.
    if (L <= s || ac + bd <= 0.0002 || s <= 0)
        return out;
    const TDPoint u{(B.X - A.X) / L, (B.Y - A.Y) / L};
    // The stroke direction is taken at the A end; if the area narrows to a point there, the B end
    // supplies it.
    const TDPoint w = ac > 0 ? TDPoint{(C.X - A.X) / ac, (C.Y - A.Y) / ac} : TDPoint{(D.X - B.X) / bd, (D.Y - B.Y) / bd};
    const double k = (bd - ac) / L;
    bool shortLine = true;
    for (double t = 0; t <= L; t += s, shortLine = !shortLine) {
        const TDPoint P{A.X + t * u.X, A.Y + t * u.Y};
        // With L = 10, ac = 4 and bd = 2, k is -0.2 and the stroke at t = 4 is 3.2 long; as the
        // third stroke for s = 2 it is a short one, so dil = 50 leaves 1.6.
        double h = ac + k * t;
        if (shortLine)
            h *= sr.dil * 0.01;
        out.push_back({P, {P.X + h * w.X, P.Y + h * w.Y}});
    }
    return out;
}

// Search and snapping

int32_t TGreGds::FindNearest(const TDPoint& P, uint16_t aPar, double aDist, const TShiftState&) {
    // The search walks the elements around the point as drawing does, with the same switches, so
    // what the view hides by level or switch is not offered. The result is the number of objects
    // the finder has collected.
    const TDPoint p = StartLayerSearch(*this, P, aPar, aDist);
    THledGlob& hled = Disp().HledGlob;
    HledLimL = GreFileLim(DRectAroundPtR(p, std::fabs(aDist)));
    const TGreLevelsHold hold;
    SetDrawParam(0);
    Tecky.clear();
    FObj->StartGrefAdr(HledLimL, 255, false, false);
    FObj->StartElemAdr();
    NestBudget.Start();
    while (FObj->NextElem())
        if (ReadCurrent()) {
            bl.o.Data.IDO4 = FObj->R.ElInd;
            HitByKind(FObj->R.ge.etyp & 0x3F, true, hled.HledRecG, bl, *BlObj);
        }
    return BlObj->nBlizObj;
}

// Works on the element the reader stands on; the caller must have read its body and started the
// nesting budget. The answer covers the whole finder, so hits collected earlier also make it true.
bool TGreGds::InPolyl(THledRec& X, TBlizObj& Bl, TBlizkeGds& Finder) {
    if (FObj->R.ge.ekat == 0 || FObj->MapColor(FObj->R.ge.ekat) == 0)
        return false;
    Bl.o.Data.IDO4 = FObj->R.ElInd;
    HitByKind(FObj->R.ge.etyp & 0x3F, true, X, Bl, Finder);
    return Finder.nBlizObj > 0;
}

void TGreGds::InPolyl_ID(int32_t IdEl, THledRec& X, TBlizObj& Bl, TBlizkeGds* aBlObj, const TShiftState&) {
    if (!aBlObj)
        return;
    HledLimL = GreFileLim(Disp().HledGlob.HledRect);
    NestBudget.Start();
    if (FObj->NastavGreIdent(IdEl))
        InPolyl(X, Bl, *aBlObj);
}

// Uses the lower size limit of DrawText, so a text too small to be drawn cannot be hit, while one
// shown as a pixel still can.
void TGreGds::HitText(const TDPoint& P, uint16_t vel, uint16_t fi, uint8_t font, uint16_t fc, const std::string& tx,
                      THledRec& X, TBlizObj& Bl, TBlizkeGds& Finder) {
    TGdsResFont* lib = GdsFontLib();
    if (!lib || tx.empty() || vel * 0.01 * MerFaktor < 0.05)
        return;
    const TRectRam r = lib->GdsTextRamMP(this, TextParam(vel, font, fc), P, tx, fi * 0.01 * RadOfDeg);
    if (SnapText(0, r, uint8_t(fc), X, Bl))
        Finder.AddBlizObj(Bl, X);
}

void TGreGds::HitPolyline(THledRec& X, TBlizObj& Bl, TBlizkeGds& Finder) {
    const tLimRed elr = FObj->R.ge.elr;
    // The limits rule out most far elements quickly. A polyline with a code above 1 is tested
    // regardless, because an arc or circle can reach beyond the box of its vertices.
    bool test = PrunikLimRed(elr, ReducedLim(HledLimL));
    for (int32_t j = 0; j < nBodPl && !test; ++j)
        test = BodPl[size_t(j)].Atr.geo > 1;
    if (!test)
        return;
    const auto take = [&](int32_t j) {
        Bl.o.Data.SetIVert(j + X.iv);
        Finder.AddBlizObj(Bl, X);
    };
    const auto b = [&](int32_t j) { return BodPl[size_t(j - 1)].b; };
    for (int32_t j = 1; j < nBodPl;) {
        // The sign is dropped, so segments that are not drawn can be snapped to as well.
        const int32_t g = std::abs(int32_t(BodPl[size_t(j - 1)].Atr.geo));
        if ((g == 0 || g == 1 || g == 5)) {
            if (SnapLine(0, b(j), b(j + 1), X, Bl, {}))
                take(j);
            ++j;
        } else if ((g == 2 || g == 3) && j + 2 <= nBodPl) {
            // An arc advances by two vertices, as its end starts the next segment: from 1 to 3. A
            // circle uses up three. The test on j + 2 keeps a curve cut short at the end from
            // reading past the loaded vertices.
            if (SnapKr3B(0, b(j), b(j + 1), b(j + 2), X, Bl, g == 2) && (g == 3 || X.ia <= 2))
                take(j);
            j += g;
        } else
            ++j;
    }
}

// Follows the kinds of DrawByKind with the same switches; a kind added to one needs its
// counterpart in the other.
void TGreGds::HitByKind(uint8_t typ, bool switches, THledRec& X, TBlizObj& Bl, TBlizkeGds& Finder) {
    GtTelo& t = FObj->R.gt;
    switch (typ) {
    case epoint:
        if (SnapPoint(0, FObj->ToWorld(t.po.yx), X, Bl))
            Finder.AddBlizObj(Bl, X);
        break;
    case epline:
    case epline1:
    case eplineYX:
        LoadPolyline(typ);
        HitPolyline(X, Bl, Finder);
        break;
    case ekrsr:
        if (SnapKrSR(0, FObj->ToWorld(t.kr.yx), t.kr.ra * 0.001, X, Bl))
            Finder.AddBlizObj(Bl, X);
        break;
    case etxt:
    case eome1:
        if (!switches || PltPopis) {
            const GtTxt& x = typ == etxt ? t.tx : t.om.om;
            std::string text;
            if (TextLabel(x, text))
                HitText(FObj->ToWorld(x.P), x.AtrP.vel, x.AtrP.fi, x.Font, x.Font & 0xF0, text, X, Bl, Finder);
        }
        break;
    case epocb:
        if (!switches || PltPcb)
            HitText(FObj->ToWorld(t.pc.p), t.pc.atrP.vel, t.pc.atrP.fi, t.pc.font, t.pc.font & 0xF0, PointLabel(t.pc),
                    X, Bl, Finder);
        break;
    case epovy:
        if (!switches || PltVys) {
            TDPoint p;
            for (const THeightText& h : HeightTexts(t.pv, p))
                HitText(p, t.pv.AtrP.vel, t.pv.AtrP.fi, t.pv.font, h.fc, h.Tx, X, Bl, Finder);
        }
        break;
    case esraf: {
        const THledGlob& hled = Disp().HledGlob;
        const double dist = std::fabs(hled.HledDist);
        // Negative while no stroke has been met. The nearest stroke wins, and its foot may lie
        // beyond either end by up to the search distance, so a hatch gives one hit at most.
        double best = -1;
        TDPoint foot;
        for (const auto& [a, b] : HatchLines(t.sr)) {
            TDPoint f;
            double o = 0, s = 0, L = 0;
            KolmiceNaUsecku(a, b, hled.HledBod, f, o, s, L);
            if (std::fabs(o) < dist && s >= -dist && s <= L + dist && (best < 0 || std::fabs(o) < best)) {
                best = std::fabs(o);
                foot = f;
            }
        }
        if (best >= 0) {
            // The hit record is filled by hand here, so what an earlier element left in it is
            // cleared first.
            ClearHledRec(X);
            X.dist = best;
            X.Pata = X.Prus = X.Stred = foot;
            X.aHledPar = hled.HledPar;
            Bl.o.Data.P[0] = DPToRef(foot);
            Bl.o.Data.KK.K_O = 8;
            Bl.d_o = Bl.d_p = float(best);
            Finder.AddBlizObj(Bl, X);
        }
        break;
    }
    case eshape: {
        const TShxZnxContext& c = ShxZnxCtx();
        const int32_t f = FObj->IndShx;
        if ((!switches || PltZnb) && f > 0 && size_t(f) < c.ShxFonty.size() && c.ShxFonty[size_t(f)] &&
            t.sh.vel * 0.01 * MerFaktor > 0.15 && SnapPoint(0, FObj->ToWorld(t.sh.ps), X, Bl))
            Finder.AddBlizObj(Bl, X);
        break;
    }
    case ekomplex:
        DrawComplex(true, &X, &Bl, &Finder);
        break;
    default:
        break;
    }
}

// Selected elements

TEntita* TGreGds::GetSelObj(const TObjSelect& oi) {
    // The selected element is passed on through the reader's position; RedrawElemMode ignores its
    // entity argument and draws the element the reader stands on.
    FObj->NastavGreIdent(int32_t(oi.Data.IDO4));
    return nullptr;
}

int32_t TGreGds::CompSelObj(const TObjSelect& o1, const TObjSelect& o2) {
    return CompareObjectNumbers(o1, o2);
}

void TGreGds::SelObjVertData(const TBlizObj& b, const THledRec&, TSelObjVert_2& Value, TGDSource* Dest) {
    if (b.o.Source != GdsHandle() || !FObj->NastavGreIdent(int32_t(b.o.Data.IDO4)))
        return;
    const uint8_t typ = FObj->R.ge.etyp & 0x3F;
    const int32_t k = b.o.Data.iVert();
    const GtTelo& t = FObj->R.gt;
    // Just polylines have vertices to describe. Vertices count from 1, and the number comes from a
    // stored selection, so it is checked against the element as read now.
    if ((typ != epline && typ != epline1 && typ != eplineYX) || k < 1 || k > std::min<int32_t>(t.b[0], GtMaxVrch))
        return;
    // Null for the layout that holds bare coordinates; its vertices get neither a number nor a
    // height.
    const GtPoint* p = typ == epline ? &t.pl.v[k - 1] : typ == epline1 ? &t.p1.v[k - 1].p : nullptr;
    Value = TSelObjVert_2{};
    Value.XY = DPToRef(FObj->ToWorld(p ? p->yx : t.yx.v[k - 1].yx));
    Value.exN.KK.K_O = 3;
    Value.XYpol = {-2147483647, -2147483647};
    Value.Zpol = -2147483647;
    Value.StatQ = 4;
    if (p) {
        TCisloBoduK cb;
        cb.Kat = -1;
        cb.c3 = p->cb;
        Value.exN.cbN = TCisloBoduKM::Of(cb);
        // Height 0 is taken as not measured. A vertex with both a number group and a height ends
        // with 6 | 8 = 14.
        if (typ == epline && p->cb.ku != 0)
            Value.StatQ = 6;
        if (p->zb != 0) {
            Value.Z = p->zb * 0.001;
            Value.StatQ |= 8;
        }
    }
    if (Dest)
        Dest->TestSelVert(this, Value);
}

std::string TGreGds::SelObjInfo(const TObjSelect& oi) {
    const std::string b = TGDSource::SelObjInfo(oi);
    if (!FObj->NastavGreIdent(int32_t(oi.Data.IDO4)))
        return b;
    const GtElemRec& R = FObj->R;
    const uint8_t typ = R.ge.etyp & 0x3F;
    const int32_t k = oi.Data.iVert();
    const int32_t n = std::min<int32_t>(R.gt.b[0], GtMaxVrch);
    std::string part;
    if (typ == epline) {
        // A selection without a valid vertex shows an empty number instead of reading outside the
        // array.
        const GseTklc cb = k >= 1 && k <= n ? R.gt.pl.v[k - 1].cb : GseTklc{};
        part = platform::Format(" %d/%d %s", {k, n, GseTklcToStr(cb)});
    } else if (typ == etxt)
        part = AnsiToUtf8(ShortStr(R.gt.tx.t, sizeof R.gt.tx.t));
    else if (typ == epline1) {
        const GseTklc cb = k >= 1 && k <= n ? R.gt.p1.v[k - 1].p.cb : GseTklc{};
        part = platform::Format(" %d/%d %d kod=%d", {k, n, int32_t(cb.bo), int32_t(cb.ku)});
    } else if (typ == eplineYX)
        part = platform::Format(" %d/%d", {k, n});
    return platform::Format("%s : Hl=%d %s %s", {b, int32_t(R.ge.ekat), part, ElemNazev(typ)});
}

std::string TGreGds::HledObjInfo(const TObjSelect& oi) {
    const std::string b = TGDSource::HledObjInfo(oi);
    if (!FObj->NastavGreIdent(int32_t(oi.Data.IDO4)) || (FObj->R.ge.etyp & 0x3F) != etxt)
        return b;
    return platform::Format("%s : Hl=%d Text=%s",
                            {b, int32_t(FObj->R.ge.ekat), AnsiToUtf8(ShortStr(FObj->R.gt.tx.t, sizeof FObj->R.gt.tx.t))});
}

void TGreGds::SelObjList(const TObjSelect& oi, std::vector<std::string>& ss) {
    if (!FObj->NastavGreIdent(int32_t(oi.Data.IDO4)))
        return;
    GtElemRec& R = FObj->R;
    const uint8_t typ = R.ge.etyp & 0x3F;
    ss.push_back(platform::Format("Hl=%d %s El_Index=%d", {int32_t(R.ge.ekat), ElemNazev(typ), R.ElInd}));
    if (typ == etxt) {
        TGre_Obj::NaplGaPopis(R);
        bool found = false;
        int32_t id = 0;
        for (int32_t i = 0; i < R.apoc && i < int32_t(R.GaPopisy.size()); ++i) {
            const GtaPop& a = R.GaPopisy[size_t(i)];
            // The four bytes must lie wholly within the attribute data: offset 12 fits a size of
            // 16 but not 15. They are copied because the offset need not be aligned. With several
            // matching entries the last one counts.
            if (a.atyp == 16 && a.alen >= 4 && a.aofs >= 0 && a.aofs + 4 <= int32_t(R.ga.size())) {
                std::memcpy(&id, R.ga.data() + a.aofs, 4);
                found = true;
            }
        }
        if (found)
            ss.push_back(platform::Format("%s ID useku=%d", {AnsiToUtf8(ShortStr(R.gt.tx.t, sizeof R.gt.tx.t)), id}));
    } else if (typ == epline1)
        ss.push_back(platform::Format(" ID useku=%d", {R.gt.p1.IDUseku}));
}

// Collects the texts that match the mask ParStr into the selection file and returns their number;
// without a file or a selection definition it finds none.
int32_t TGreGds::UserFind(TObjSelectFile* SeF, void*, const std::string& ParStr) {
    if (!SeF || !SharedDefM())
        return 0;
    const TSelDefParam& def = *SharedDefM();
    TObjSelect& o = SeF->oi;
    o = TObjSelect{};
    o.Source = GdsHandle();
    const TGreLevelsHold hold;
    SetDrawParam(0);
    FObj->StartGrefAdr(GreFileLim(def.LimD), 255, (def.SelStat & ssAll) != 0, false);
    FObj->StartElemAdr();
    int32_t found = 0;
    while (FObj->NextElem()) {
        const GtElemRec& R = FObj->R;
        // Levels are stored negative, so level 5 is ekat -5. Values outside 1 to 127 are refused
        // before they index the level set, and the body is read after the cheaper tests.
        const int32_t L = -R.ge.ekat;
        if (R.ge.ekat == 0 || L < 1 || L > 127 || !def.LvlM.test(size_t(L)) || !def.TypM.test(TextType) ||
            (R.ge.etyp & 0x3F) != etxt || FObj->MapColor(R.ge.ekat) == 0 || !FObj->GetGrTelo())
            continue;
        std::string text;
        if (!TextLabel(R.gt.tx, text) || !MatchMask(text, ParStr))
            continue;
        o.Data.IDO4 = R.ElInd;
        o.Data.SetIPoz(TextType);
        o.Data.P[0] = DPToRef(FObj->ToWorld(R.gt.tx.P));
        o.Data.P[1] = UndefDPoint;
        o.Data.KK.K_O = TextKK;
        SeF->AddRec(&o);
        ++found;
    }
    return found;
}

// Redrawing one element

void TGreGds::DrawSelObj(const TObjSelect& oi, uint16_t Mode) {
    if (FBRO && FBRO->Destroying())
        return;
    RedrawElemMode_ID(int32_t(oi.Data.IDO4), Mode, false);
}

// Repeats the drawing in the views of this source, setting the view and its parameters before
// each, since the scale, switches and colours differ between views. Nothing is drawn once the
// broker or the source is closing.
void RedrawGreInViews(TGDSourceV& G, const std::function<void()>& Draw) {
    TGDBroker* b = G.BRO();
    if (!b || b->Destroying() || G.Leaving())
        return;
    const TGreLevelsHold hold;
    DrawInViews(G, false, [&](TGDView& v) {
        G.SetView(&v);
        G.SetDrawParam(0);
        Draw();
    });
}

void TGreGds::RedrawElemMode(TEntita*, uint16_t mode, bool) {
    ActMode = mode;
    RedrawGreInViews(*this, [&] {
        // The colour is looked up again in each view, because SetDrawParam has just put that
        // view's level table in force.
        acol = uint8_t(FObj->MapColor(FObj->R.ge.ekat));
        if (mode == 3)
            XorMod = true;
        NestBudget.Start();
        DrawGreElement(mode);
        // The gathered lines are sent out before XorMod is cleared; otherwise they would be drawn
        // in the ordinary mode.
        FlushCash();
        XorMod = false;
    });
}

void TGreGds::RedrawElemMode_ID(int32_t ID, uint16_t mode, bool doBMP) {
    if (FObj->NastavGreIdent(ID))
        RedrawElemMode(nullptr, mode, doBMP);
}

TDRect TGreGds::GetExtents() {
    TDRect r;
    InitDRectEmpty(r);
    const tLimRed& lim = FObj->GrLim;
    if (lim.mi == 0x7FFF7FFF) // nothing was met
        return r;
    return TransformDRect(TrKlic(), LimRedToDRect(lim));
}

} // namespace tarvo
