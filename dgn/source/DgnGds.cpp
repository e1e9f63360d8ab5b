/*
 * Opens a DGN file through its model, applies the settings of its link file and draws the elements
 * on the broker's views. For a pass, SetDrawParam picks the current view's level block and derives
 * the drawing flags, StartElem starts the model's walk, and GetFirstElemPrim sends each element to
 * the cell, shared cell or plain drawing method. SetDhdr turns an element's symbology into pen and
 * brush from those same flags. ActMode, KompStat and FixDhd carry state between these methods, so
 * they are reset before drawing starts. The level blocks belong to FParLvl, while the view
 * parameters hold bare pointers to them.
 */
#include "dgn/source/DgnGds.h"
#include "display/DgContext.h"

#include "dgn/model/DgnObjN.h"
#include "dgn/v7/DgnObjN_Encoding.h"
#include "display/DGBroker.h"
#include "display/DGBroker_View.h"
#include "display/DgData_Dgx.h"
#include "foundation/DLibType_Colors.h" // NejblizsiBarva
#include "foundation/DMemRec.h"
#include "foundation/DStream.h"
#include "foundation/DSysUtil_Files.h" // FindInstallFile
#include "foundation/DSysUtil_Text.h"  // HexToBufW
#include "foundation/SIGLIB_Transf.h"
#include "platform/Messages.h"
#include "platform/Path.h"
#include "platform/Utf8.h"

#include <algorithm>
#include <cstring>

namespace tarvo {

namespace {

constexpr uint8_t NoFillColour = 255;
constexpr int32_t DrainStep = 500;    // elements between two drains of the message queue
constexpr uint8_t VertexDot = 5;      // point symbol of the vertex dots
constexpr double VertexDotSize = 0.7; // millimetres
constexpr uint8_t DotColourOnBlack = 14;
constexpr uint8_t DotColour = 9;

bool HasExt(const std::string& f, std::string_view ext) {
    return platform::UpperCaseUtf8(platform::ExtractFileExt(f)) == ext;
}

} // namespace

// The table is built at compile time by OR-ing one mask per bit: Atr 12, level and colour, gives
// 0xFF00FF00.
uint32_t DgnAtrMaska(uint8_t Atr) {
    // Indexed by Atr: 8 level, 4 colour, 2 weight, 1 style.
    static constexpr std::array<uint32_t, 16> maska = [] {
        std::array<uint32_t, 16> t{};
        for (uint32_t a = 0; a < 16; ++a)
            t[a] = (a & 8 ? 0x0000FF00u : 0) | (a & 4 ? 0xFF000000u : 0) | (a & 2 ? 0x00F80000u : 0) |
                   (a & 1 ? 0x00070000u : 0);
        return t;
    }();
    return Atr < maska.size() ? maska[Atr] : 0;
}

bool MaskMatches(const TFeatTstRec& m, const TFeatTstRec& e) {
    const uint32_t M = DgnAtrMaska(m.Atr);
    // Without the test for zero, a group that is off would compare no bits and so match every
    // record.
    return M != 0 && (e.Maska() & M) == (m.Maska() & M);
}

int32_t MaskGroup(const TFeatTstRecParcA& Masks, const TFeatTstRec& e) {
    for (size_t i = 0; i < Masks.Rec.size(); ++i)
        if (MaskMatches(Masks.Rec[i], e))
            return static_cast<int32_t>(i) + 1;
    return 0;
}

TDgnGdsHooks& DgnGdsHooks() {
    static TDgnGdsHooks hooks;
    return hooks;
}

void BindDgnSourceHooks() {
    Disp().DgxHooks.DgnSetDbLnk0 = [](TGDSource& Gds) {
        if (auto* d = dynamic_cast<TGdsDgn*>(&Gds))
            d->SetDbLnk0();
    };
}

// The model is opened first because the flags, the source name and the link file settings below
// all need it. The low two bits of fm decide editability: 34 & 3 is 2, so the source is editable,
// while 64 & 3 is 0 and makes it read-only.
TGdsDgn::TGdsDgn(const std::string& aFileName, uint32_t fm, uint32_t mo) : TGDSourceD("Dgn") {
    FGdsType = gds_Dgn;
    PrUnitsMM = true;
    FObj = std::make_unique<TDgnObj>(aFileName, fm, this);
    PltConstruct = FObj->DgnV.VT1FLG & 0x10;
    SetSourceName(FObj->FileName());
    // Opened for writing (command 5), the drawing is the one under edit, not a reference.
    SetGds_RO((fm & 3) == 0);
    MTecky = std::make_unique<TMemRec>(sizeof(TDPoint), 0, 128);
    MZnS = std::make_unique<TMemRec>(sizeof(TGdsSymRec), 0, 16);
    HledETyp.set();
    HledETyp.reset(0);
    // All 64 levels are on, so a view without its own block shows the whole drawing.
    FDefaultLvl.Lvl.fill(0xFFFF);
    bool loaded = false;
    try {
        loaded = DgxLoaded();
    } catch (const std::exception&) {
        // A link file that cannot be read leaves the drawing without one.
    }
    // Bit 0 of mo leaves out ApplyDgx as a whole: masks, code page, feature file and
    // transformation key as well as the database link.
    if (loaded && !(mo & 1)) {
        try {
            ApplyDgx();
        } catch (...) {
            // Whatever the link file names and cannot be had, the drawing opens without it.
        }
    }
    // Set after ApplyDgx, so a feature file loaded there has already put 3 into FIniFeat when this
    // callback makes its first block.
    SetFeatProc([this](TGdsVParam* Par, int32_t Typ) { FeatProc(Par, Typ); });
    FObj->SelDefTest = [this](const TDgnElement& El) { return InSelDef_(El); };
    GetGdsElement = [this](int32_t Index, TDgnElement& El) { return FObj->GetElement(Index, El); };
    GetNextElement = [this](TDgnElement& El) { return FObj->GetNextElement(El); };
}

std::unique_ptr<TGdsDgn> TGdsDgn::CreateObj(TGDBroker* aOwner, const std::string& aFileName, uint32_t fm,
                                            uint32_t mo) {
    return CreateDS<TGdsDgn>(aOwner, aFileName, fm, mo);
}

TGdsDgn::~TGdsDgn() {
    // The base destructor frees the view parameters: they must not call back into this half.
    FFeatProc1 = nullptr;
    // These callbacks read FObj, which is destroyed with this class's members before the base
    // destructor runs.
    GetGdsElement = nullptr;
    GetNextElement = nullptr;
}

std::string TGdsDgn::FindLinkedFile(const std::string& Named, bool Wide) const {
    if (platform::FileExists(Named))
        return Named;
    std::string name = Named;
    // Backslashes become slashes so that the bare name can be cut from a path in either notation:
    // "D:\maps\a.fea" is looked for as "a.fea" beside the drawing. An empty result means not
    // found.
    std::replace(name.begin(), name.end(), '\\', '/');
    name = platform::ExtractFileName(name);
    const std::string here = platform::ExtractFilePath(SourceName()) + name;
    if (platform::FileExists(here))
        return here;
    return Wide ? FindInstallFile(name) : std::string();
}

void TGdsDgn::ApplyDgx() {
    TDgxObject* x = DgxObj();
    if (!x)
        return;
    if (!x->Masky().empty()) {
        HexToBufW(x->Masky(), &PC_Masky, sizeof PC_Masky);
        LzeKnCuzak = AKatuze_Kod() > 99999;
    }
    if (!x->Masky2().empty()) {
        HexToBufW(x->Masky2(), &PC_Masky2, sizeof PC_Masky2);
        Masky2 = true;
        LzeKnCuzak = AKatuze_Kod() > 99999;
    }
    FObj->CP852 = x->CP852() != 0;
    if (const std::string named = x->JmUseFeat(); !named.empty()) {
        const std::string f = FindLinkedFile(named, true);
        if (!f.empty()) {
            // The extension picks the reader, and the table counts as loaded when the result is
            // above zero. FIniFeat then makes the next new view parameter start in appearance mode
            // 3.
            const int32_t n = HasExt(f, ".DGV") ? FObj->UserFeatFromFile(f) : FObj->LoadFromFeaTxt(f);
            if (n > 0)
                FIniFeat = 3;
        }
    }
    if (const std::string named = x->JmTrKlic(); !named.empty()) {
        const std::string f = FindLinkedFile(named, false);
        if (!f.empty())
            CtiTransformace(f);
    }
    // Comes last, so the hook receives a source whose masks, code page, features and
    // transformation are already set.
    if (DgnGdsHooks().CreateDbLink)
        DgnGdsHooks().CreateDbLink(*this);
}

// The map owns the block and is keyed by its address; Par gets the same address as a plain
// pointer. Erasing the map entry therefore leaves Par->LvlD dangling unless it is cleared too.
TDgnParLvl* TGdsDgn::NewParLvl(TGdsVParam* Par) {
    auto b = std::make_unique<TDgnParLvl>();
    TDgnParLvl* p = b.get();
    Par->LvlD = reinterpret_cast<uint8_t*>(p);
    Par->LvlLen = sizeof(TDgnParLvl);
    FParLvl[Par->LvlD] = std::move(b);
    return p;
}

void TGdsDgn::FeatProc(TGdsVParam* Par, int32_t Typ) {
    if (!Par)
        return;
    // The pointer is looked up in the map before it is used, so a parameter whose block did not
    // come from this source gives a null block.
    const auto own = Par->LvlD ? FParLvl.find(Par->LvlD) : FParLvl.end();
    TDgnParLvl* block = own != FParLvl.end() ? own->second.get() : nullptr;
    switch (Typ) {
    case FeatParCreated: {
        TDgnParLvl* b = NewParLvl(Par);
        b->Lvl = FObj->DgnV.VT1LEV;
        b->Stat = FObj->SymbMask;
        b->JeFill = FObj->JeFill;
        b->CP852 = static_cast<uint16_t>(DgxObj() && DgxObj()->Loaded() ? DgxObj()->CP852() : 0);
        b->FeatMode = static_cast<uint16_t>(FIniFeat);
        // Used once: blocks created later start in mode 0 unless FIniFeat is set again.
        FIniFeat = 0;
        b->OneColor = static_cast<uint8_t>(NejblizsiBarva(FObj->MapColor, platform::clWhite, 0));
        b->Sym = FObj->SymbLvl;
        break;
    }
    case FeatParCopied: {
        if (!block)
            return;
        // After the copy, Par still points to the original's block. It gets a block of its own
        // with the same values, otherwise freeing one parameter would take the block from the
        // other.
        const TDgnParLvl old = *block;
        *NewParLvl(Par) = old;
        break;
    }
    case FeatParEdit: {
        const auto& edit = DgnGdsHooks().EditDgnLvl;
        if (!block || !edit)
            return;
        block->CP852 = FObj->CP852;
        // The window runs the loop, in which the view may let go of its parameter and so of the block: a
        // copy is edited, and written back only while the block is still there.
        const uint8_t* key = Par->LvlD;
        TDgnParLvl edited = *block;
        double scale = GdsScale();
        if (!edit(*this, edited, scale, FObj->FileName(), FObj->LvlArr, FObj->MapColor))
            return;
        const auto still = FParLvl.find(key);
        if (still == FParLvl.end())
            return;
        *still->second = edited;
        Par->Stat |= 2;
        SetGdsScale(scale);
        FObj->CP852 = edited.CP852 != 0;
        if (DgxObj())
            DgxObj()->SetCP852(edited.CP852);
        break;
    }
    case FeatParFreed:
        if (block) {
            // A pass may have left PLvl on this block. Null is a state SetDhdr accepts, whereas a
            // stale pointer would be read after the erase.
            if (PLvl == block)
                PLvl = nullptr;
            FParLvl.erase(own);
            Par->LvlD = nullptr;
            Par->LvlLen = 0;
        }
        break;
    default:
        break;
    }
}

void TGdsDgn::SetDbLnk0() {
    FObj->SetDbLnk0();
}

void TGdsDgn::StartElem(const TDRect& lim) {
    // Must come first, because it sets the PLvl read below. Level 20 is index 19, which is bit 3
    // of word 1.
    SetDrawParam(0);
    TDgnLvl levels;
    for (int32_t i = 0; i < 64; ++i)
        levels[static_cast<size_t>(i)] = PLvl->Lvl[static_cast<size_t>(i / 16)] >> (i % 16) & 1;
    FObj->StartObjekty(lim, levels);
}

TDRect TGdsDgn::GetExtentsData() {
    TDRect r;
    InitDRectEmpty(r);
    const TLRect& l = FObj->DgnLim();
    // A range without width or height returns the initial empty box, whose X1 above X2 lets
    // GetExtents recognise it and skip the transformation.
    if (l.X1 >= l.X2 || l.Y1 >= l.Y2)
        return r;
    DRectIncludePt(FObj->XYToWorld(l.P1()), r);
    DRectIncludePt(FObj->XYToWorld(l.P2()), r);
    return r;
}

TDRect TGdsDgn::GetExtents() {
    const TDRect r = GetExtentsData();
    return r.X1 > r.X2 ? r : TransformDRect(TrKlic(), r);
}

int32_t TGdsDgn::CountEnt() {
    return FObj->CountRec();
}

bool TGdsDgn::GetCti_Bez_Limit() {
    return FObj->Cti_Bez_Limit;
}

void TGdsDgn::SetCti_Bez_Limit(bool Value) {
    FObj->Cti_Bez_Limit = Value;
}

void TGdsDgn::SetMapID(int32_t Value) {
    TGDSourceD::SetMapID(Value);
    // Cleared before the lookup, so a map that the registry lacks, or whose category is not found,
    // does not keep using the previous records.
    FHasReg = false;
    const auto& reg = DgnGdsHooks().Registry;
    TDgnRegistry* r = reg ? reg(OwnGds()) : nullptr;
    if (r && r->GotoMap(Value, XReg))
        FHasReg = r->FindCat(XReg.CatID, XCat);
}

int32_t TGdsDgn::VahaCatID() {
    // Shifted by one so that 0 can mean no category: category 0 is returned as 1.
    return FHasReg ? XReg.CatID + 1 : 0;
}

void TGdsDgn::ReDrawXor_(bool) {
    if (ExReDrawXor)
        ExReDrawXor(*this);
}

void TGdsDgn::ReDrawXorCurrView(bool) {
    if (ExReDrawXor)
        ExReDrawXor(*this);
}

void TGdsDgn::DoElemTelo(void* Elem) {
    FObj->DoElemTelo(*static_cast<TDgnElement*>(Elem));
}

void TGdsDgn::DrawElement(TEntita* el, uint16_t Mode) {
    if (el)
        DrawDgnElement(*reinterpret_cast<TDgnElement*>(el), Mode);
}

std::string TGdsDgn::FObjGetElemText(TDgnElement* El) {
    return El ? FObj->GetTxtText(*El) : std::string();
}

// Drawing

void TGdsDgn::SetDrawParam(int32_t) {
    FlushCash();
    TGDView* v = CurrentView;
    const double q = v ? v->FQScale : 1;
    MerFaktor = q * GdsScale();
    bool weights = MerFaktor > 0.1;
    const auto& reg = DgnGdsHooks().Registry;
    TDgnRegistry* r = FHasReg && reg ? reg(OwnGds()) : nullptr;
    if (r && r->Verze() > 1 && XReg.LvlV >= 0 && XReg.LvlV < 64) {
        const double threshold = XCat.LvlScale[static_cast<size_t>(XReg.LvlV)];
        // The registry's threshold replaces the fixed limit of 0.1. With a threshold of 1000, a q
        // of 0.002 gives 1/q = 500 and weights are drawn; a q of 0.0005 gives 2000 and they are
        // not.
        if (threshold > 0 && q > 0)
            weights = threshold > 1 / q;
    }
    const auto own = CurrentParam && CurrentParam->LvlD ? FParLvl.find(CurrentParam->LvlD) : FParLvl.end();
    PLvl = own != FParLvl.end() ? own->second.get() : &FDefaultLvl;
    FeatMode = PLvl->FeatMode;
    VzhledLvl = PLvl->Stat & 0x10;
    VzhledSt = VzhledLvl && (PLvl->Stat & 1);
    VzhledTl = VzhledLvl && (PLvl->Stat & 2);
    VzhledCo = VzhledLvl && (PLvl->Stat & 4);
    // Without a view all flags count as set, which turns the display options on but also sets
    // VfNoVertexDots, so no dots are collected.
    const uint16_t f = v ? v->VFlag : 0xFFFF;
    PltFill = (f & VfFills) && PLvl->JeFill;
    PltStyl = f & VfLineStyles;
    PltSil = (f & VfLineWidths) && weights;
    PltPopis = f & VfTexts;
    PltZnb = f & VfPointSymbols;
    PltPatt = f & VfPatterns;
    DelatTecky = MerFaktor > 0.5 && !(f & VfNoVertexDots);
    Dhd = {};
    if (!v)
        return;
    const platform::TColor hilite = PaletteCtx().MapColorsSaved[v->Hilite_Pen];
    // With enough colours, or on a printer, the view takes the file's own table and the highlight
    // colour has to be matched to its nearest entry. In the other branch the view's highlight pen
    // index is used as it is.
    if (v->DevPar.BitCol > 15 || v->CTRIsPrinter) {
        v->SetMapColor(&FObj->SetColPal());
        hil_pen1 = static_cast<uint8_t>(NejblizsiBarva(FObj->MapColor, hilite, 0));
    } else {
        // Few colours: each entry becomes the palette colour that stands for it.
        const TPaletteContext& pal = PaletteCtx();
        TColorTable256 reduced;
        for (size_t i = 0; i < reduced.size(); ++i) {
            const TRGBQuad& p = pal.MapPalette[pal.InvColorTable[ColorToRgb15(FObj->MapColor[i])]];
            reduced[i] = platform::MakeColor(p.Red, p.Green, p.Blue);
        }
        v->SetMapColor(&reduced);
        hil_pen1 = v->Hilite_Pen;
    }
}

// Starts from the element's own record, lets FeatMode replace parts of it, then applies the fill
// state of a complex element and last the selection colours. While FixDhd is set, the header made
// for an earlier component stays in force.
bool TGdsDgn::SetDhdr(TDgnElement* El, bool Plosny) {
    if (FixDhd)
        return true;
    const TDgnElFeatRec& V = El->FeatRec.Vyk;
    const TDgnElFeatRec& U = El->FeatRec.Uzi;
    const uint16_t lvlSym = PLvl && V.Lvl >= 1 && V.Lvl <= 63 ? PLvl->Sym[V.Lvl - 1u] : 0;
    const uint8_t one = PLvl ? PLvl->OneColor : 0;
    const auto style = [this](const TDgnElFeatRec& r) -> uint16_t {
        return PltStyl && r.Styl <= 7 ? r.Styl : 0;
    };
    uint8_t col = V.Col, fcol = V.FillCol, w = PltSil ? V.Sil : 0;
    uint16_t st = style(U);
    AFill = Plosny && PltFill && V.FillTyp != 0;
    // Mode 1 takes parts from the level's symbology word: 0x0513 means colour 5, weight 2 and
    // style 3. Mode 2 paints in one colour, and modes 3 and 4 use the Uzi record, 4 with the
    // single colour. Other values keep what was set above.
    switch (FeatMode) {
    case 1:
        if (VzhledCo)
            col = DgnHiByte(lvlSym);
        if (PltSil && VzhledTl)
            w = DgnByteShr3(static_cast<uint8_t>(lvlSym));
        st = !PltStyl ? 0 : VzhledSt ? DgnByteLow3(static_cast<uint8_t>(lvlSym)) : V.Styl < 8 ? V.Styl : 0;
        break;
    case 2:
        col = fcol = one;
        st = style(V);
        break;
    case 3:
    case 4:
        AFill = Plosny && PltFill && U.FillTyp != 0;
        col = FeatMode == 3 ? U.Col : one;
        fcol = FeatMode == 3 ? U.FillCol : one;
        w = PltSil ? U.Sil : 0;
        st = style(U);
        break;
    default:
        break;
    }
    // Weight 3 becomes 15; weight 0, or weights switched off, becomes 2. A five-bit weight reaches
    // at most 155, which fits the byte.
    w = w != 0 ? static_cast<uint8_t>(5 * w) : 2;
    if (KompStat & KompFill1) {
        FixDhd = true;
        if (ActMode == 2)
            col = hil_pen1;
        BruCol = ActMode == 2 ? hil_pen1 : fcol;
        if (AFill) {
            // The filled header below drops width and style, so CellDva notes an outline that has
            // a style or a w of at least 9. Weight 2 gives 10 and qualifies, weight 1 gives 5 and
            // does not.
            CellDva = U.FillTyp == 2 && (st != 0 || w >= 9) && !VzhledCo;
            Dhd = {col, 0, 0, 0, BruCol, 0};
        } else {
            Dhd = {col, w, st, 0, NoFillColour, NoFill};
        }
        KompStat &= static_cast<uint8_t>(~KompFill2);
    } else {
        ModeColours(U, col, fcol, st);
        if (AFill) {
            // A hole inside a complex element is given no fill colour, so it does not take the
            // colour of the area around it.
            BruCol = El->ElKom && El->ElHole ? NoFillColour : fcol;
            if (El->ElFill == 1)
                w = 0, st = 0;
            Dhd = {col, w, st, 0, BruCol, 0};
        } else {
            Dhd = {col, w, st, 0, NoFillColour, NoFill};
        }
    }
    if ((El->ElSelect || KompSelected) && ActMode != 1 && ActMode != 2) {
        // Colours whose low four bits are 1, such as 17, switch to 119 so that a selected element
        // still differs from its normal look; the style is switched for the same reason. The brush
        // changes only if there is a real fill.
        Dhd.PenC = (Dhd.PenC & 15) == 1 ? 119 : 1;
        Dhd.PenS = Dhd.PenS == 1 ? 2 : 1;
        if (Dhd.BruS != NoFill && Dhd.BruC != NoFillColour)
            Dhd.BruC = 87;
    }
    return true;
}

TEntita* TGdsDgn::GetFirstElemPrim() {
    TGDView* v = CurrentView;
    StartElem(WorkRect());
    KompStat = 0;
    MaxKompl = 0;
    ActMode = 0;
    AddTree = v && v->ViewTree;
    FIndGds = FBRO ? FBRO->IndexOf(this) : 0;
    TDgnElement& El = FObj->Elem;
    bool aborted = false;
    while (FObj->NextObjekt()) {
        if (v && v->KeyAbort) {
            aborted = true;
            break;
        }
        // Goes by element index, not by elements drawn, so a drain happens when the walk returns
        // an index divisible by 500.
        if (El.El_Ind % DrainStep == 0) {
            platform::MessageBus().processPendingMessages();
            // The pump may have closed the view.
            if (v && FBRO && !FBRO->HasView(v)) {
                aborted = true;
                break;
            }
        }
        Prvni = true;
        Dvakrat = CellDva = CastiZnacky = false;
        if (FObj->StartKomlHide)
            continue;
        FixDhd = false;
        AFill = PltFill && El.ElFill != 0;
        BruCol = El.ElFCol;
        switch (El.ElTyp) {
        case 2:
        case 102:
            KresliCell(El);
            break;
        case 35:
            KresliShrCell(El);
            break;
        default:
            // In modes 3 and 4 a plain element is drawn only with bit 0 of its Stat set. Cells and
            // shared cells are handed on above without this test.
            if (FeatMode < 3 || (El.FeatRec.Stat & 1))
                KresliElem(El);
            break;
        }
        FlushCash();
    }
    // After an abort the view may no longer exist, so its dots are not drawn. The list is cleared
    // in both cases, or the next pass would show dots of this one.
    if (!aborted)
        DrawVertexDots();
    MTecky->Clear();
    AddTree = false;
    FIndGds = 0;
    return nullptr;
}

TEntita* TGdsDgn::GetNextElemPrim() {
    return nullptr;
}

void TGdsDgn::DrawVertexDots() {
    TGDView* v = CurrentView;
    const int32_t n = MTecky->Count();
    if (!v || n == 0)
        return;
    const uint8_t program = v->FCerneOkno ? DotColourOnBlack : DotColour;
    TDispHdr h;
    // The dot colour is an index of the program's palette, while the view now uses the drawing's
    // table, hence the search for the nearest entry.
    h.PenC = static_cast<uint8_t>(NejblizsiBarva(FObj->MapColor, PaletteCtx().MapColorsSaved[program], 0));
    h.BruC = h.PenC;
    SetPunktAttr(VertexDot, h, 0, 0, VertexDotSize);
    for (int32_t i = 0; i < n; ++i) {
        TDPoint p;
        MTecky->ReadRec(&p, i);
        DrawPunkt(ToScrD(p));
    }
    FlushCash();
}

void TGdsDgn::RedrawOnViews(TDgnElement& El, uint16_t mode, bool doBMP, bool ShrCells) {
    if (!FBRO || FBRO->Destroying())
        return;
    ActMode = mode;
    // Views may go while they draw.
    FBRO->ForEachView([&](TGDView* v) {
        // Returning true moves on to the next view; views that do not show this source or have no
        // canvas are passed over.
        if (v->IndexOfGds(this) < 0)
            return true;
        platform::TCanvas* c = doBMP && v->CBMP() ? &v->CBMP()->Canvas() : v->Can;
        if (!c)
            return true;
        TKeepWCan keep(*v);
        v->WCan = c;
        XorMod = false;
        SetView(v);
        SetDrawParam(0);
        ActMode = mode;
        KompStat = 0;
        FixDhd = false;
        // Mode 3 inverts what is on the canvas, so drawing the element a second time removes it.
        // The pen variant depends on whether the window is black.
        c->Pen.Mode = mode == 3 ? (v->FCerneOkno ? platform::pmXor : platform::pmNotXor) : platform::pmCopy;
        AFill = PltFill && El.ElFill != 0;
        BruCol = mode == 2 ? hil_pen1 : El.ElFCol;
        NestBudget.Start();
        const int32_t ind = El.El_Ind;
        if (El.ElTyp == 2 || El.ElTyp == 102)
            KresliCell(El);
        else if (ShrCells && El.ElTyp == 35)
            KresliShrCell(El);
        else
            KresliElem(El);
        FlushCash();
        // Drawing a cell can move the element on to its components, so it is read again by the
        // index saved above, for the next view and for the caller.
        FObj->GetElement(ind, El);
        return true;
    });
    ActMode = 0;
}

void TGdsDgn::RedrawElemMode(TEntita* El, uint16_t mode, bool doBMP) {
    if (El)
        RedrawOnViews(*reinterpret_cast<TDgnElement*>(El), mode, doBMP, false);
}

void TGdsDgn::RedrawElemMode_ID(int32_t ID, uint16_t mode, bool doBMP) {
    TDgnElement el;
    if (FObj->GetElement(ID, el))
        RedrawOnViews(el, mode, doBMP, false);
}

void TGdsDgn::DrawSelObj(const TObjSelect& oi, uint16_t Mode) {
    TDgnElement el;
    if (FObj->GetElement(static_cast<int32_t>(oi.Data.IDO4), el))
        RedrawOnViews(el, Mode, false, true);
}

} // namespace tarvo
