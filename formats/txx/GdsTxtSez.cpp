/*
 * Reads a text point list and its descriptor, and draws, searches and describes the points as a
 * map layer. CreateObj reads the descriptor, finds the text file it names and has TTmpSezObj parse
 * the lines into an array; the layer then takes ownership of that list. The list has a single
 * cursor, and WElem carries the current point to the drawing, snapping and info methods: they
 * start a walk over a rectangle or jump to a point by its position, then read WElem. Drawing needs
 * SetDrawParam first, since DrawPoint uses what it left.
 */
#include "formats/txx/GdsTxtSez.h"

#include "display/DMapType.h" // ZarovnaniKodu
#include "display/DGBroker.h"
#include "display/DGBroker_Blizke.h" // THledGlob, TBlizkeGds
#include "display/DGBroker_View.h"   // TGDView, VfTexts
#include "display/DgContext.h"       // Disp
#include "display/DgLayerViews.h"    // DrawInViews
#include "display/DgSearchStart.h"     // StartLayerSearch
#include "display/GdsResFont.h"      // GdsFontLib
#include "foundation/DPomUtil.h"     // TProgressRun
#include "foundation/DStream.h"         // TEFileStream
#include "foundation/DSysUtil_Text.h"   // BufToHex, HexToBuf
#include "foundation/SIGLIB_CodePage.h" // AnsiToUtf8, Utf8ToAnsi
#include "platform/Exception.h"
#include "platform/Files.h"             // WriteFileAtomic
#include "platform/Format.h"
#include "platform/Path.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <numbers>
#include <string_view>

namespace tarvo {

namespace {

// The whole file's bytes; the file system's error when it cannot be opened.
std::string ReadWhole(const std::string& name) {
    TEFileStream f(name, fmOpenRead | fmShareDenyWrite);
    const int64_t size = f.GetSize();
    std::string s(static_cast<size_t>(std::max<int64_t>(size, 0)), '\0');
    if (!s.empty())
        s.resize(static_cast<size_t>(std::max(f.Read(s.data(), static_cast<int32_t>(s.size())), 0)));
    return s;
}

// Calls Line for every line, a line ending at CR or LF.
template <class F> void EachLine(std::string_view s, F&& Line) {
    size_t at = 0;
    // With at <= size a text ending in a line end yields one more, empty line, and CR LF yields an
    // empty line between its two characters; both callers drop empty lines.
    while (at <= s.size()) {
        const size_t end = s.find_first_of("\r\n", at);
        Line(s.substr(at, (end == std::string_view::npos ? s.size() : end) - at));
        if (end == std::string_view::npos)
            break;
        at = end + 1;
    }
}

std::string_view Trim33(std::string_view s) {
    while (!s.empty() && static_cast<uint8_t>(s.front()) < 33)
        s.remove_prefix(1);
    while (!s.empty() && static_cast<uint8_t>(s.back()) < 33)
        s.remove_suffix(1);
    return s;
}

// Takes the item only when the whole of it is a finite number: from_chars stops at the first
// foreign character, accepts inf and nan and knows no leading plus, hence the steps around it.
// 12.5 and +12.5 pass, 12.5m does not.
bool ParseNumber(const std::string& item, double& v) {
    const char* first = item.data();
    const char* last = item.data() + item.size();
    if (first != last && *first == '+')
        ++first;
    const auto r = std::from_chars(first, last, v, std::chars_format::general);
    return r.ec == std::errc() && r.ptr == last && std::isfinite(v);
}

bool SameKey(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
           });
}

} // namespace

TTxxDescriptor ReadTxxDescriptor(const std::string& fileName) {
    TTxxDescriptor d;
    EachLine(ReadWhole(fileName), [&](std::string_view line) {
        const size_t eq = line.find('=');
        if (line.empty() || eq == std::string_view::npos)
            return;
        const std::string_view key = line.substr(0, eq), value = line.substr(eq + 1);
        if (SameKey(key, "TXX")) {
            HexToBuf(value, &d.Dsc, sizeof d.Dsc);
            d.Valid = true;
        } else if (SameKey(key, "SET"))
            HexToBuf(value, &d.Set, sizeof d.Set);
        else if (SameKey(key, "FILENAME"))
            d.FileName = AnsiToUtf8(value);
    });
    return d;
}

void WriteTxxDescriptor(const std::string& fileName, const std::string& textFileName, const TTxxSezDsc& Dsc,
                        const TTxtSezParLvl& Set) {
    // The packed records are dumped byte for byte, 10 and 18 bytes, so their layout is the file
    // format and a moved field would make existing descriptors read wrongly. The static_asserts in
    // the header guard sizes and offsets.
    const std::string text = "[START]\r\nFILENAME=" + Utf8ToAnsi(textFileName) + "\r\nTXX=" +
                             BufToHex(&Dsc, sizeof Dsc) + "\r\nSET=" + BufToHex(&Set, sizeof Set) + "\r\n";
    platform::WriteFileAtomic(fileName, text);
}

std::string TxtSezLabel(const std::string& cis, int32_t TxtZnaku) {
    if (TxtZnaku <= 0)
        return cis;
    std::string s = cis.size() > size_t(TxtZnaku) ? cis.substr(cis.size() - size_t(TxtZnaku)) : cis;
    // Example with TxtZnaku 4: 10007 is cut to 0007 and shown as 7, while 0000 keeps its last zero
    // because at most size - 1 characters are erased. The inner test for an empty string keeps
    // that limit from wrapping below zero.
    const size_t zeros = s.find_first_not_of('0');
    s.erase(0, std::min(zeros == std::string::npos ? s.size() : zeros, s.empty() ? 0 : s.size() - 1));
    return s;
}

TTmpSezObj::TTmpSezObj(const std::string& Jm, const TTxxSezDsc& TxxDsc)
    : FFileName(Jm), CbIndex(std::make_unique<TMemFixShortStrIndex>(16)) {
    InitDRectEmpty(FLimDat);
    InitDRectEmpty(FLim);
    // Must stand before the reading, since ReadLine turns the signs by it.
    FMinusXY = TxxDsc.PolDsc[7] > 0;
    EachLine(ReadWhole(Jm), [&](std::string_view line) { ReadLine(line, TxxDsc); });
}

void TTmpSezObj::ReadLine(std::string_view line, const TTxxSezDsc& d) {
    line = Trim33(line);
    if (line.empty() || line.front() == ';')
        return;
    // With a tab or blank as separator either of them ends an item. Otherwise blanks inside an
    // item are dropped, so with a semicolon 1 234,5 reads as 1234.5 when the comma is the decimal
    // sign.
    const bool wide = d.Sep == '\t' || d.Sep == ' ';
    auto skip = [&](char c) { return c == '\t' || c == ' ' || c == d.Sep; };
    auto ends = [&](char c) { return c == d.Sep || (wide && (c == '\t' || c == ' ')); };
    // Element 7 is the sign switch, so at most six elements can be columns, whatever count the
    // descriptor holds.
    const int32_t n = std::clamp<int32_t>(d.PolDsc[0], 0, 6);
    int32_t required = 0;
    for (int32_t k = 1; k <= n; ++k)
        required += d.PolDsc[size_t(k)] > 0;

    TTmpSezRec r;
    int32_t j = 0;
    size_t i = 0;
    std::string item;
    while (i < line.size()) {
        // Skips separators too, so several in a row count as one: an empty column holds no place
        // and the following item moves up into it.
        while (i < line.size() && skip(line[i]))
            ++i;
        item.clear();
        for (; i < line.size() && !ends(line[i]); ++i) {
            const char c = line[i] == d.DecSep ? '.' : line[i];
            if (!skip(c))
                item += c;
        }
        if (i < line.size())
            ++i; // the separator that ended the item
        if (item.empty())
            continue;
        if (j < n) {
            double v = 0;
            const int code = std::abs(d.PolDsc[size_t(j + 1)]);
            switch (code) {
            case TxxCb:
                r.cis.Assign(item);
                break;
            case TxxX:
            case TxxY:
            case TxxZ:
                if (!ParseNumber(item, v))
                    continue; // the column waits for the next item
                if (code == TxxX)
                    r.XY.X = v;
                else if (code == TxxY)
                    r.XY.Y = v;
                else
                    r.Z = v;
                break;
            case TxxKK:
                r.kk = static_cast<uint8_t>(item[0]);
                break;
            default:
                break;
            }
        }
        ++j;
    }
    if (j < required)
        return;
    // The signs change before the point is stored, so the limits and later walks by rectangle work
    // on the turned coordinates.
    if (FMinusXY)
        r.XY = {-r.XY.X, -r.XY.Y};
    ts.push_back(r);
    // The index holds the point's position, which is FCount before the increment. A point without
    // a number stays out of the index but is still counted and drawn.
    if (r.cis.Len > 0)
        CbIndex->Add(r.cis.Str(), FCount);
    DRectIncludePt(r.XY, FLimDat);
    ++FCount;
}

TTmpSezRec TTmpSezObj::GetPoint(int32_t Index) const {
    return Index >= 0 && Index < FCount ? ts[size_t(Index)] : TTmpSezRec{};
}

int32_t TTmpSezObj::FindCb(const std::string& Value) {
    return Value.empty() ? -1 : CbIndex->NearestOf(Value);
}

// Puts the cursor before the first point, as NextObjekt moves on before it looks. The whole list
// shares one cursor, so a new walk or a GotoObjekt in the middle of a walk changes where that walk
// continues.
void TTmpSezObj::StartObjekty(const TDRect& Lim, bool NoLim) {
    FLim = Lim;
    BezLimit = NoLim;
    FElInd = -1;
}

bool TTmpSezObj::NextObjekt() {
    while (++FElInd < FCount) {
        const TTmpSezRec& r = ts[size_t(FElInd)];
        if (BezLimit || DPointInDRect(r.XY, FLim)) {
            WElem = r;
            return true;
        }
    }
    FElInd = FCount;
    return false;
}

bool TTmpSezObj::GotoObjekt(int32_t IDO) {
    if (IDO < 0 || IDO >= FCount)
        return false;
    FElInd = IDO;
    WElem = ts[size_t(IDO)];
    return true;
}

// The layer

namespace {

[[noreturn]] void Fail() {
    throw platform::Exception("Fail");
}

// The text file a descriptor names: a plain name or one below the descriptor's folder, never outside it.
std::string TextFileOf(const std::string& descriptor, const std::string& named) {
    const std::string folder = platform::ExtractFilePath(descriptor);
    if (named.empty())
        return platform::ChangeFileExt(descriptor, ".txt");
    std::string rel = named;
    std::replace(rel.begin(), rel.end(), '\\', '/');
    if (rel.front() == '/' || (rel.size() > 1 && rel[1] == ':'))
        Fail();
    // Compares whole folder names: a/../b fails, while a..b is a plain name and passes.
    for (size_t at = 0; at <= rel.size();) {
        const size_t end = std::min(rel.find('/', at), rel.size());
        if (rel.compare(at, end - at, "..") == 0)
            Fail();
        at = end + 1;
    }
    return folder + rel;
}

} // namespace

std::unique_ptr<TGdsTxtSez> TGdsTxtSez::CreateObj(TGDBroker* aOwner, const std::string& aFileName, uint32_t mode) {
    const TTxxDescriptor d = ReadTxxDescriptor(aFileName);
    if (!d.Valid)
        Fail();
    const std::string text = TextFileOf(aFileName, d.FileName);
    if (!platform::FileExists(text))
        Fail();
    std::unique_ptr<TTmpSezObj> list;
    {
        const TProgressRun run("Příprava výkresu z TXT", 0);
        list = std::make_unique<TTmpSezObj>(text, d.Dsc);
    }
    const bool readOnly = (mode & (fmOpenWrite | fmOpenReadWrite)) == 0;
    auto g = CreateDS<TGdsTxtSez>(aOwner, std::move(list), d.Set, d.Dsc, readOnly);
    g->CreateGridObj();
    return g;
}

std::unique_ptr<TGdsTxtSez> TGdsTxtSez::CreateTxx(TGDBroker* aOwner, std::unique_ptr<TTmpSezObj> Txx,
                                                  const TTxtSezParLvl& par, const TTxxSezDsc& dsc) {
    auto g = CreateDS<TGdsTxtSez>(aOwner, std::move(Txx), par, dsc, false);
    g->CreateGridObj();
    return g;
}

// Txx must not be null, as its file name becomes the source name. That name is the text file, not
// the descriptor, and the scale falls back to 1000 when the settings hold 0.
TGdsTxtSez::TGdsTxtSez(std::unique_ptr<TTmpSezObj> Txx, const TTxtSezParLvl& par, const TTxxSezDsc& dsc,
                       bool readOnly)
    : TGDSourceV("TXX"), Vlvl(par), Vlvl0(par), TxxDsc(dsc), FObj(std::move(Txx)) {
    FGdsType = gds_TxtSez;
    FReadOnly = readOnly;
    PrUnitsMM = true;
    FUserPenS = true;
    SetGdsScale(Vlvl0.SezMer != 0 ? Vlvl0.SezMer : 1000);
    SetSourceName(FObj->FileName());
    txp.fn = 1;
    SetFeatProc([this](TGdsVParam* Par, int32_t Typ) { FeatProc(Par, Typ); });
}

// The settings blocks go first, while the source is whole.
TGdsTxtSez::~TGdsTxtSez() {
    // The callback holds this and reaches into FLvl, so it is unbound before the blocks are
    // released.
    SetFeatProc(nullptr);
    FLvl.Clear();
}

namespace {
TTxtSezSetEditor& SetEditor() {
    static TTxtSezSetEditor e;
    return e;
}
} // namespace

void SetTxtSezSetEditor(TTxtSezSetEditor Editor) {
    SetEditor() = std::move(Editor);
}

bool TxtSezSetEditorBound() {
    return static_cast<bool>(SetEditor());
}

namespace {
TCreateTxtSezLst& ListCreator() {
    static TCreateTxtSezLst c;
    return c;
}
} // namespace

void SetCreateTxtSezLst(TCreateTxtSezLst Create) {
    ListCreator() = std::move(Create);
}

bool TxtSezLstBound() {
    return static_cast<bool>(ListCreator());
}

void TGdsTxtSez::CreateGridObj() {
    if (ListCreator())
        SetGridObj(ListCreator()(*this));
}

// A request to edit (1) runs the settings dialog on the view's settings; a change takes the drawing
// scale, marks the parameter changed and is written to the descriptor.
void TGdsTxtSez::FeatProc(TGdsVParam* Par, int32_t Typ) {
    if (!Par || FLvl.Serve(*Par, Typ, [this](TTxtSezParLvl& Block) { Block = Vlvl0; }))
        return;
    TTxtSezParLvl* own = FLvl.Of(Par);
    if (Typ != 1 || !own || !SetEditor())
        return;
    TTxtSezParLvl edited = *own;
    const TTxtSezSetEditor editor = SetEditor(); // the dialog runs a loop of its own
    // The dialog worked on a copy, so a refusal leaves the view untouched. The block is looked up
    // again because the view parameter may have lost it while the dialog ran, and own would then
    // point to freed memory.
    if (!editor(*this, edited) || FLvl.Of(Par) != own)
        return;
    *own = edited;
    SetGdsScale(edited.SezMer != 0 ? edited.SezMer : 1000);
    Par->Stat |= 2;
    SaveTxx(edited);
}

TTxtSezParLvl* TGdsTxtSez::ParLvl(const TGdsVParam* Par) const {
    return FLvl.Of(Par);
}

void TGdsTxtSez::SaveTxx(const TTxtSezParLvl& Set) const {
    if (!FReadOnly)
        WriteTxxDescriptor(platform::ChangeFileExt(FObj->FileName(), ".txx"),
                           platform::ExtractFileName(FObj->FileName()), TxxDsc, Set);
}

// Prepares what DrawPoint uses for the current view: its settings, or the template when it has
// none, the label and marker attributes, and whether the scale is large enough for labels. It has
// to run again after each change of view.
void TGdsTxtSez::SetDrawParam(int32_t) {
    TGDView* v = CurrentView;
    if (!v)
        return;
    MerFaktor = v->FQScale * GdsScale();
    const TTxtSezParLvl* own = ParLvl(CurrentParam);
    Vlvl = own ? *own : Vlvl0;
    PltPopis = MerFaktor > 0.1 && (v->VFlag & VfTexts) && Vlvl.Txt;
    DelatTecky = MerFaktor > 0.5 && !(v->VFlag & VfNoVertexDots);
    v->SetMapColor(nullptr);
    Dhd = TDispHdr{Vlvl.CenPenC, 2, 0, 0, 0, 1};
    txp.dhdr.PenC = txp.dhdr.BruC = Vlvl.TxtPenC;
    // my first serves as the scale factor and then gets its final value: with TxtMer0 2000 and
    // TxtHeight 1.5 it is 2, mx becomes 3 and my ends as 2.4.
    txp.my = Vlvl.TxtMer0 * 0.001;
    txp.mx = Vlvl.TxtHeight * txp.my;
    txp.my = 0.8 * txp.mx;
    txp.fc = ZarovnaniKodu(Vlvl.TxtCentr);
    hil_pen1 = v->Hilite_Pen;
    SymbVel = 0.004 * GdsScale();
    // Grows with the scale and stops at 10: MerFaktor 1 gives 1.09, 10.9 and more give 10. Below
    // 0.2, which means MerFaktor under about 0.011, the second set of attributes is used.
    VelBodSez = std::min(0.9 * MerFaktor + 0.19, 10.0);
    if (VelBodSez >= 0.2)
        SetPunktAttr(5, Dhd, 0, std::numbers::pi / 4, VelBodSez);
    else
        SetPunktAttr(1, Dhd, 0, 0, 1);
}

// Draws the whole layer itself and returns no entity, so there is nothing left for the caller to
// walk through.
TEntita* TGdsTxtSez::GetFirstElemPrim() {
    TGDView* v = CurrentView;
    if (!v)
        return nullptr;
    SetDrawParam(0);
    FObj->StartObjekty(WorkRect(), false);
    const int32_t index = FBRO ? FBRO->IndexOf(this) : 0;
    while (FObj->NextObjekt()) {
        DrawPoint(0);
        if (v->ViewTree) {
            const TDPoint p = DPToRef(FObj->WElem.XY);
            v->ViewTree->AddObj(index, FObj->ElInd(), {p.X, p.Y, p.X, p.Y});
        }
    }
    return nullptr;
}

void TGdsTxtSez::DrawPoint(uint16_t Mode) {
    // Copies, so that the erase and highlight colours do not stay in Dhd and txp for the next
    // point.
    TDispHdr h = Dhd;
    TGdsTxParam t = txp;
    if (Mode == 1) {
        h.PenC = 255;
        h.PenS = 0;
        t.dhdr.PenC = 255;
        if (PltFill)
            h.BruC = t.dhdr.BruC = 255;
    } else if (Mode == 2)
        h.PenC = t.dhdr.PenC = CurrentView ? CurrentView->Hilite_Pen : hil_pen1;
    SetCashProperties(h, 0);
    const TTmpSezRec& r = FObj->WElem;
    DrawPunkt(ToScrD(r.XY));
    if (PltPopis)
        if (TGdsResFont* lib = GdsFontLib())
            lib->GdsTextMP(this, t, r.XY, TxtSezLabel(r.cis.Str(), Vlvl.TxtZnaku), 0);
}

TEntita* TGdsTxtSez::GetSelObj(const TObjSelect& oi) {
    FObj->GotoObjekt(int32_t(oi.Data.IDO4));
    return nullptr;
}

int32_t TGdsTxtSez::CompSelObj(const TObjSelect& o1, const TObjSelect& o2) {
    return CompareObjectNumbers(o1, o2);
}

int32_t TGdsTxtSez::FindNearest(const TDPoint& P, uint16_t aPar, double aDist, const TShiftState&) {
    const TDPoint p = StartLayerSearch(*this, P, aPar, std::max(aDist, 1.0));
    THledGlob& hled = Disp().HledGlob;
    // The rectangle reaches at least 5 around the point and merely narrows the walk; SnapPoint
    // decides what counts as a hit.
    FObj->StartObjekty(DRectAroundPtR(p, std::max(aDist, 5.0)), false);
    while (FObj->NextObjekt()) {
        bl.o.Data.IDO4 = FObj->ElInd();
        if (SnapPoint(0, FObj->WElem.XY, hled.HledRecG, bl))
            BlObj->AddBlizObj(bl, hled.HledRecG);
    }
    return BlObj->nBlizObj;
}

void TGdsTxtSez::InPolyl_ID(int32_t IdEl, THledRec& X, TBlizObj& Bl, TBlizkeGds* aBlObj, const TShiftState&) {
    if (!aBlObj || !FObj->GotoObjekt(IdEl))
        return;
    Bl.o.Data.IDO4 = IdEl;
    if (SnapPoint(0, FObj->WElem.XY, X, Bl))
        aBlObj->AddBlizObj(Bl, X);
}

std::string TGdsTxtSez::SelObjInfo(const TObjSelect& oi) {
    const std::string base = TGDSource::SelObjInfo(oi);
    if (!FObj->GotoObjekt(int32_t(oi.Data.IDO4)))
        return base;
    const TTmpSezRec& r = FObj->WElem;
    // Y is printed before X. The count of 0 or 1 gives an empty string for a missing quality code
    // instead of a zero character.
    return platform::Format("%s %s %0.3f %0.3f %0.3f %s",
                            {base, AnsiToUtf8(r.cis.Str()), r.XY.Y, r.XY.X, r.Z, std::string(r.kk ? 1 : 0, char(r.kk))});
}

void TGdsTxtSez::SelObjList(const TObjSelect& oi, std::vector<std::string>& ss) {
    if (!FObj->GotoObjekt(int32_t(oi.Data.IDO4)))
        return;
    const TTmpSezRec& r = FObj->WElem;
    ss.push_back(platform::Format("Bod %s %0.3f %0.3f %0.3f %s", {AnsiToUtf8(r.cis.Str()), r.XY.Y, r.XY.X, r.Z,
                                                                  std::string(r.kk ? 1 : 0, char(r.kk))}));
}

void TGdsTxtSez::DrawSelObj(const TObjSelect& oi, uint16_t Mode) {
    RedrawElemMode_ID(int32_t(oi.Data.IDO4), Mode, false);
}

// Straight onto the canvas of every view that shows the layer.
void TGdsTxtSez::RedrawElemMode_ID(int32_t ID, uint16_t mode, bool) {
    TGDBroker* b = BRO();
    if (!b || b->Destroying() || Leaving() || !FObj->GotoObjekt(ID))
        return;
    // GotoObjekt has set WElem once for all views. In each view SetView comes first because
    // SetDrawParam reads the current view, and the flush comes last so that the drawing is
    // finished before the next view is set.
    DrawInViews(*this, false, [&](TGDView& v) {
        SetView(&v);
        SetDrawParam(0);
        DrawPoint(mode);
        FlushCash();
    });
}

TDRect TGdsTxtSez::GetExtents() {
    TDRect r;
    InitDRectEmpty(r);
    // An empty list returns the empty rectangle as it is, without passing it through the
    // transformation.
    if (FObj->Count() == 0)
        return r;
    return TransformDRect(TrKlic(), FObj->LimDat());
}

} // namespace tarvo
