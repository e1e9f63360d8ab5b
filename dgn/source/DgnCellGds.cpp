/*
 * Plays the cells of a cell library as a drawing source and lists them in a data set. The base
 * class holds the plot switches, the transform and the choice of pen and brush, while TGDSCell
 * takes its elements from FCelLib. The cell being drawn is the library's shared ActCel:
 * GetFirstElemPrim reloads it, clears the flags of the last pass, builds a placed header in Elem
 * and draws the whole cell in one call.
 */
#include "dgn/source/DgnCellGds.h"

#include "dgn/model/DgnObjN_Cells.h"
#include "dgn/v7/DgnObjN_Encoding.h"
#include "display/DGBroker_View.h" // DefaultDispHdr
#include "foundation/DSysUtil_Palette.h"
#include "foundation/SIGLIB_Transf.h"
#include "platform/DataSet.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <limits>

namespace tarvo {

namespace {

constexpr uint8_t NoBrushColour = 255;
constexpr uint16_t CellFont = 203;
constexpr uint8_t PointCellProps = 18;  // high byte of the properties word of a point cell
constexpr int32_t CellHeaderBytes = 92; // a 2D cell header up to its origin
constexpr int32_t CellHeaderMin = 38;   // up to the cell's word count
constexpr int32_t NoRange = std::numeric_limits<int32_t>::max();

// Pen width of an element weight: five units a weight, one less for an odd one; 0 is a thin line.
uint8_t CellPenWidth(uint8_t w) {
    // Weight 1 gives 4, 2 gives 10 and 3 gives 14. The byte holds the result up to weight 51
    // (254).
    return w == 0 ? 2 : static_cast<uint8_t>(5 * w - (w & 1));
}

} // namespace

TGDSCelZnb_::TGDSCelZnb_(std::string aSourceType)
    : TGDSourceD(std::move(aSourceType)),
      FTransf(std::make_unique<TDataTransfObj>(TDPoint{0, 0}, rt_mm, true)) {
    PrUnitsMM = true;
    PltPopis = PltZnb = PltFill = PltZns = PltPatt = PltStyl = PltSil = true;
    FTrObj = FTransf.get();
    SymPar.S.fn = CellFont;
    SymPar.S.dhdr = DefaultDispHdr;
    // The index is ignored: elements can only be read in sequence.
    GetGdsElement = [this](int32_t, TDgnElement& El) { return NextCellElem(El); };
}

TGDSCelZnb_::~TGDSCelZnb_() {
    // The callback captures this, and FTransf frees the transform FTrObj points to once this body
    // ends, so both are dropped first.
    GetGdsElement = nullptr;
    FTrObj = nullptr;
}

TEntita* TGDSCelZnb_::GetNextElemPrim() {
    return nullptr;
}

TEntita* TGDSCelZnb_::GetSelObj(const TObjSelect&) {
    return nullptr;
}

int32_t TGDSCelZnb_::CompSelObj(const TObjSelect&, const TObjSelect&) {
    return 0;
}

int32_t TGDSCelZnb_::FindNearest(const TDPoint&, uint16_t, double, const TShiftState&) {
    return 0;
}

void TGDSCelZnb_::InPolyl_ID(int32_t, THledRec&, TBlizObj&, TBlizkeGds*, const TShiftState&) {}

void TGDSCelZnb_::RedrawElemMode_ID(int32_t, uint16_t, bool) {}

TDRect TGDSCelZnb_::GetExtents() {
    return {-100, -100, 100, 100};
}

std::string DgnTextChars(const TDgnElement& El) {
    if (El.ElTyp != 17)
        return {};
    const TDgnRaw R(El);
    if (!R.Has(58, 1))
        return {};
    // The stored count is cut to the bytes present: a count of 20 in an element with a Len of 70
    // yields 10 characters.
    const int32_t n = std::min<int32_t>(R.B(58), std::max(0, R.Len() - 60));
    return {reinterpret_cast<const char*>(El.E.data() + 60), static_cast<size_t>(n)};
}

std::string TGDSCelZnb_::FObjGetElemText(TDgnElement* El) {
    return El ? DgnTextChars(*El) : std::string();
}

bool TGDSCelZnb_::SetDhdr(TDgnElement* El, bool Plosny) {
    // Once fixed, Dhd, AFill and NasStyl stay as they are until GetFirstElemPrim clears the flag.
    if (FixDhd)
        return true;
    const TDgnElFeatRec& V = El->FeatRec.Vyk;
    const TDgnElFeatRec& U = El->FeatRec.Uzi;
    NasStyl = 0;
    AFill = Plosny && PltFill && V.FillTyp != 0;
    uint8_t col = V.Col;
    uint8_t bru = V.FillCol;
    uint8_t w = CellPenWidth(PltSil ? V.Sil : 0);
    // Styles above 7 are drawn as style 0.
    uint16_t st = PltStyl && U.Styl <= 7 ? U.Styl : 0;
    if (KompStat & KompFill1) {
        // The first element of a filled complex fixes the header for the rest of it.
        FixDhd = true;
        if (ActMode == 2)
            bru = hil_pen1;
        if (AFill) {
            // The fill itself gets no pen width or style; CellDva records that a fill of type 2
            // also has a line style.
            CellDva = U.FillTyp == 2 && st != 0 && !VzhledCo;
            Dhd = {col, 0, 0, 0, bru, 0};
        } else {
            // The brush colour of the previous header is kept here, unlike the unfilled case
            // below, which resets it.
            Dhd = {col, w, st, 0, Dhd.BruC, NoFill};
        }
        KompStat &= static_cast<uint8_t>(~KompFill2);
        return true;
    }
    ModeColours(U, col, bru, st);
    if (AFill) {
        // This follows ModeColours so that a hole in a complex gets 255 whatever brush colour the
        // mode gives.
        if (El->ElKom && El->ElHole)
            bru = NoBrushColour;
        if (El->ElFill == 1)
            w = 0, st = 0;
        Dhd = {col, w, st, 0, bru, 0};
    } else {
        Dhd = {col, w, st, 0, NoBrushColour, NoFill};
    }
    return true;
}

TGDSCell::TGDSCell() : TGDSCelZnb_("Cell") {
    SetSourceName("Cell");
    GetNextElement = [this](TDgnElement& El) { return NextCellElem(El); };
}

TGDSCell::~TGDSCell() {
    GetNextElement = nullptr;
}

bool TGDSCell::NextCellElem(TDgnElement& El) {
    // An empty cell ends the sequence just as the last element does; El is processed only after a
    // successful read.
    if (!FCelLib || FCelLib->ActCel.cellen <= 0 || !FCelLib->ElemCelLib(FCelLib->ActCel, El))
        return false;
    DoElemTelo(&El);
    return true;
}

void TGDSCell::GetCellData(int32_t Index, TDRect& Box) {
    // This loads into the shared ActCel, so a call replaces the cell that the next pass draws. Box
    // keeps the caller's value when the cell can't be read or has no range.
    if (!FCelLib || !FCelLib->GetCel(Index, FCelLib->ActCel))
        return;
    // The header is packed: its range words are read from its bytes.
    const auto* h = reinterpret_cast<const uint8_t*>(&FCelLib->ActCel.cel) + offsetof(TDgnCellHdr, Range);
    const auto word = [h](int i) { return DgnSwapWordsOfs(DgnLoadU32(h + 4 * i)); };
    if (word(0) == NoRange)
        return;
    // The range is two triples, so the second corner starts at word 3, and words 2 and 5 go
    // unused.
    const TDPoint a = FObjXYToWorld({word(0), word(1)});
    const TDPoint b = FObjXYToWorld({word(3), word(4)});
    Box = {a.X, a.Y, b.X, b.Y};
    NormDRect(Box);
}

void TGDSCell::InitDbCellView(platform::TDataSet& Ds) {
    using platform::TFieldType;
    Ds.Close();
    Ds = platform::TDataSet();
    Ds.FieldDefs = {{"Index", TFieldType::ftInteger, 0},
                    {"Name", TFieldType::ftString, 6},
                    {"Popis", TFieldType::ftString, 27},
                    {"Typ", TFieldType::ftString, 6}};
    Ds.CreateDataSet();
    {
        platform::TDisableControlsGuard quiet(Ds);
        // A local element keeps the listing from disturbing ActCel.
        TDgnCelElem c;
        for (int32_t i = 0; FCelLib && i < FCelLib->Count(); ++i) {
            if (!FCelLib->GetCel(i, c))
                continue;
            // Skipped cells leave no row, so row numbers can fall behind library indexes; column 0
            // keeps the real index.
            const int32_t row = Ds.Append();
            Ds.SetValue(row, 0, i);
            Ds.SetValue(row, 1, c.CelInd.Name.Str());
            Ds.SetValue(row, 2, c.CelPop());
            Ds.SetValue(row, 3, std::string(c.cel.Props >> 8 == PointCellProps ? "Bod" : "Graf"));
        }
        if (Ds.RecordCount() > 0)
            Ds.SetRecNo(0);
    }
}

TEntita* TGDSCell::GetFirstElemPrim() {
    TGDView* v = CurrentView;
    // Every pass reads the cell's components from the first again.
    if (!FCelLib || FCelLib->ActCel.celi < 0 || !FCelLib->GetCel(FCelLib->ActCel.celi, FCelLib->ActCel))
        return nullptr;
    MerFaktor = (v ? v->FQScale : 1) * GdsScale();
    if (v)
        v->SetMapColor(&PaletteCtx().MapColors);
    FixDhd = false;
    Prvni = true;
    Dvakrat = false;
    CellDva = false;
    // The library header (type 1) as the header of a placed cell (type 2) at the origin.
    TDgnCelElem& c = FCelLib->ActCel;
    const auto* lib = reinterpret_cast<const uint8_t*>(&c.cel);
    // Its length counts towards the cell's total, which the components make up.
    const int32_t len = std::clamp<int32_t>(c.cel.Wtf * 2 + 4, CellHeaderMin, DgnMaxElemBytes);
    ClearDecoded(Elem);
    // Clearing at least 92 bytes leaves zeros, not remains of the last element, in the fields not
    // copied below, even when len is shorter.
    std::fill_n(Elem.E.begin(), std::max(len, CellHeaderBytes), uint8_t{0});
    std::memcpy(Elem.E.data(), lib, 28);
    Elem.E[1] = 2;
    // The two header kinds hold these fields at different offsets, so each is moved separately.
    std::memcpy(Elem.E.data() + 32, lib + offsetof(TDgnCellHdr, Props), 2);
    std::memcpy(Elem.E.data() + 36, lib + offsetof(TDgnCellHdr, DescWords), 2);
    std::memcpy(Elem.E.data() + 38, lib + offsetof(TDgnCellHdr, Name), 4);
    std::memcpy(Elem.E.data() + 44, lib + offsetof(TDgnCellHdr, LvlMask), 8);
    DgnDecodeHeader(Elem);
    Elem.ElTyp = 2;
    // Set after decoding, so the clamped length is the one that stands.
    Elem.ElLen = len;
    DoElemTelo(&Elem);
    KresliCell(Elem);
    FlushCash();
    // Null is returned after a successful pass too, as the cell is already drawn and the caller
    // has nothing to iterate.
    return nullptr;
}

} // namespace tarvo
