/*
 * Writes the drawing's elements into a design file through a conversion description, whose records
 * say how each switched-on feature is to look. NactiPopis must succeed before BtnOKClick, which
 * obtains the file, sets the cell scale and library flag that the symbol and label writers read,
 * and calls ExportDgn. There the switched-on rows are paired with their records in a TBeh, which
 * carries the state of one run. The store is then walked once, and each admitted element goes as a
 * copy to ZapisPrvek, which picks the writer by type code.
 */
#include "export/drawing/LyxDgn.h"
#include "export/drawing/LyxDgn_Beh.h"

#include "export/drawing/LyxDgn_Text.h"

#include "dgn/model/DgnObjN.h"
#include "dgn/model/DgnObjN_Cells.h"
#include "dgn/v7/DgnObjN_Encoding.h" // DgnSymbology
#include "display/GdsResFont.h"
#include "foundation/DAGeom.h" // PolarniBod
#include "foundation/DLibType_Colors.h"
#include "foundation/DSysUtil_HourGlass.h"
#include "foundation/DSysUtil_Numbers.h" // NormAngle, StupneZRad
#include "foundation/DSysUtil_Palette.h"
#include "foundation/SIGLIB.h"
#include "foundation/SIGLIB_CodePage.h"
#include "platform/Files.h"
#include "platform/Path.h"
#include "store/DWorkObj.h"
#include "store/DWorkObj_CentrMem.h"
#include "store/DWorkObj_Repos.h"
#include "store/FeatObj.h"
#include "store/FeatQyd.h"
#include "workdrawing/DWorkGds.h"
#include "workdrawing/DWorkGds_DgnGeom.h" // ZapisSOkny
#include "workdrawing/DWorkGds_Ports.h"
#include "workdrawing/MainPomPort.h"

#include <algorithm>
#include <array>
#include <map>
#include <numbers>
#include <span>

namespace tarvo {

namespace {

constexpr uint16_t OperatorLink = 24162; // the ODBC database linkage of an operator's element

// The part of a record's name behind the first "&", then behind the first "_".
std::string Varianta(const std::string& jmeno) {
    // "A&x_12" gives "12" and "A&12" gives "12" too; a name without "&" gives nothing. An "_"
    // before the "&" does not count, and only the first one behind it cuts: "a_b&c_d_e" gives
    // "d_e".
    const size_t amp = jmeno.find('&');
    if (amp == std::string::npos)
        return {};
    std::string v = jmeno.substr(amp + 1);
    if (const size_t u = v.find('_'); u != std::string::npos)
        v = v.substr(u + 1);
    return v;
}

} // namespace

double OdsazeniBunky(const std::string& cell) {
    static const std::array<const char*, 33> minus = {
        "6.15", "6.16", "6.17", "6.23", "6.24", "6.25", "6.26", "6.27", "6.28", "6.29", "6.32",
        "6.33", "6.34", "6.35", "6.36", "6.37", "6.51", "6.52", "6.53", "6.54", "6.55", "6.59",
        "6.60", "6.61", "6.62", "6.63", "6.70", "6.71", "6.72", "6.73", "6.74", "6.80", "6.81"};
    // Names are compared as whole text, so "6.1" matches none of the entries, and a cell not named
    // here is not turned.
    if (cell == "2.18" || cell == "2.50")
        return 90;
    return std::find(minus.begin(), minus.end(), cell) != minus.end() ? -90 : 0;
}

uint16_t TQydDgn::Symbologie(const TDgnFeatureRec& r) {
    return TDgnObj::WriteSymbology(r.COL, r.SIL, TDgnGeomWriter::StylZaznamu(r));
}

// Defined here because the header only declares TFeatureDgn, and the unique_ptr needs the full
// type to delete it.
TQydDgn::TQydDgn() = default;
TQydDgn::~TQydDgn() = default;

void TQydDgn::ZrusPopis() {
    FPopis.reset();
}

bool TQydDgn::NactiPopis(const std::string& fed) {
    // Cleared first, because the feature callback below can only turn it on.
    Centroidy = false;
    const bool ok = NactiRadky(
        fed,
        [&](TFeatureQYD* katalog) {
            FGds->ClearAsocZnacek();
            // Loaded and linked in a local first: if either step raises, the half-made description
            // is freed and FPopis is not given it.
            auto popis = std::make_unique<TFeatureDgn>();
            popis->LoadFromFeaTxt(fed);
            popis->LinkLyx(katalog);
            FPopis = std::move(popis);
        },
        [this](const TFeatureRec& f) { Centroidy = Centroidy || f.Typ == Fea_Centr; });
    if (!ok)
        return false;
    SeedName = FPopis->SeedName;
    StylyDlePopisu = FPopis->StylTyp() == 1;
    JmCel = FPopis->LibName;
    // A scale below 1 in the description is replaced by 1000, so the cell scale is not divided by
    // zero or a negative number.
    LibScale = FPopis->LibScale < 1 ? 1000 : FPopis->LibScale;
    return true;
}

const TDgnFeatureRec* TQydDgn::Zaznam(uint16_t dgnFeat) const {
    // The first record with the number wins, and without a description the loop does not start.
    // The pointer belongs to FPopis and is good only until the description is replaced.
    for (int32_t k = 0; FPopis && k < FPopis->Count(); ++k)
        if (const auto* rec = static_cast<const TDgnFeatureRec*>(FPopis->GetFeat(k));
            rec && rec->IDF == dgnFeat)
            return rec;
    return nullptr;
}

bool TQydDgn::PotrebujeBunky() const {
    // Labels may need an arrow cell, so a centroid feature is enough here even when its row is
    // switched off.
    if (Centroidy)
        return true;
    for (const TQydDgnRadek& row : Radky)
        if (row.Zapnuto)
            if (const TDgnFeatureRec* rec = Zaznam(row.DgnFeat); rec && rec->Typ == 0 && rec->Cell.Len > 0)
                return true;
    return false;
}

bool TQydDgn::BtnOKClick() {
    if (!FPopis || !FGds || !FGds->Repos())
        return false;
    TAbstractRepos& r = *FGds->Repos();
    std::string file;
    // A cancelled dialog or an empty name ends here, before DgnName, the cell scale or the library
    // flag is changed.
    if (!WorkGdsPorts().Dialogs->ZvolDgn(DataPath, SeedName, file,
                                         platform::ChangeFileExt(r.GetFileName(), ".dgn")) ||
        file.empty())
        return false;
    DgnName = file;
    FJeCell = false;
    // The cast keeps the fraction: a drawing at 1 : 500 with a library at 1000 gives 0.5, where
    // whole numbers would give 0. A result of 0 is replaced by 1, since it would shrink the cells
    // to nothing.
    ScaleCell = LibScale > 0 ? double(r.DrawScale()) / LibScale : 0;
    if (ScaleCell == 0)
        ScaleCell = 1;
    const THourGlass busy;
    TDgnObj dgn(DgnName, platform::fmOpenReadWrite | platform::fmShareExclusive, nullptr);
    MainPomPort().PisStatus("Výstup do " + DgnName);
    if (PotrebujeBunky() && !JmCel.empty()) {
        try {
            dgn.SetCelLib(JmCel);
        } catch (const std::exception&) {
            // A library that cannot be attached places no cells.
        }
        // Taken from the library pointer, as the attempt may have raised. While it is false
        // MaBunku refuses each cell, and lines, areas and texts are still written.
        FJeCell = dgn.CelLib != nullptr;
    }
    ExportDgn(dgn);
    return true;
}

std::unique_ptr<TQydDgn::TBeh> TQydDgn::ZacniBeh(TDgnObj& dgn) {
    TAbstractRepos& r = *FGds->Repos();
    auto b = std::make_unique<TBeh>(dgn, *FPopis);
    // Metres in the drawing per millimetre on paper: 1 : 1000 gives 1, 1 : 500 gives 0.5. The
    // store receives the same factor as the run.
    r.FTxMerKoef = r.DrawScale() * 0.001;
    b->TxMerKoef = r.FTxMerKoef;
    // A row whose DGN feature has no record gets no entry, so ZapisPrvky passes over its elements.
    // The entries point into Radky, which must therefore not change during the run.
    for (const TQydDgnRadek& row : Radky)
        if (row.Zapnuto)
            if (const TDgnFeatureRec* rec = Zaznam(row.DgnFeat))
                b->Radek[row.IDF] = {&row, *rec};
    const std::pair<const char*, TDgnFeatureRec*> jmenne[] = {
        {"Prodl.šipky", &b->Prodl}, {"PK prodl.šipky", &b->PkProdl}, {"PK šipka", &b->PkSipka},
        {"Šipka", &b->Sipka},       {"PK parc.popis", &b->PkPopis},  {"Parcela popis", &b->Popis}};
    // Fetched once for the run; ZapisSipku chooses among them for each displaced label.
    for (const auto& [jmeno, rec] : jmenne)
        FPopis->GetByName(jmeno, rec);
    return b;
}

void TQydDgn::ExportDgn(TDgnObj& dgn) {
    UpdateMapColors(); // the program's palette, whose fills an area's nearest colour follows
    const std::unique_ptr<TBeh> b = ZacniBeh(dgn);
    b->Geom.TextFaktor = b->TxMerKoef;
    // Handed to CentrToMem when ZapisCentroid composes a label's text.
    b->SkPozem = Final ? 2 : 0;
    Projdi(*b);
}

void TQydDgn::Projdi(TBeh& b) {
    ZapisSOkny(b.Dgn, [&] { ZapisPrvky(b); });
}

void TQydDgn::ZapisPrvky(TBeh& b) {
    TAbstractRepos& r = *FGds->Repos();
    // This is the store's own walking state, not a local one; another walk started on it inside
    // the loop would lose this one's place.
    TRepStatRec& c = r.wSt;
    r.StartObjekty(NoLimits(), true, c);
    while (r.NextObjektRO(c)) {
        const auto row = b.Radek.find(c.ActObj->IdfEl());
        if (row == b.Radek.end())
            continue; // not switched on, or its DGN feature has no record
        const uint16_t flag = c.ActObj->eh().EFlag;
        if ((flag & EFlagVfkZrus) && !ZrusQYD)
            continue;
        // Both marks are left on the drawing while the element is written. An element carrying
        // both needs both options switched on.
        FGds->NeprovGP = flag & efPotvrzenyGP;
        FGds->OrMapa = flag & efOrMapa;
        if ((FGds->NeprovGP && !GpPotvr) || (FGds->OrMapa && !OrMapa))
            continue;
        // The writers change the element, for instance by TrElem and SetPC_CFlag, so they get a
        // copy and the store keeps its own. The two indexes are carried over by hand.
        const std::unique_ptr<TElemObj> el = c.ActObj->CopyToNew();
        el->ElInd = c.ActObj->ElInd;
        el->ElIdx = c.ActObj->ElIdx;
        // Each element starts from zero, ahead of the linkage that ZapisPrvek may add for a text.
        b.Dgn.nDb_AtrN = 0;
        // A fresh copy for each element, because ZapisPrvek may overwrite its style.
        b.B = row->second.Zaznam;
        ZapisPrvek(b, row->second, *el);
    }
}

void TQydDgn::ZapisPrvek(TBeh& b, const TRadekZaznam&, TElemObj& el) {
    TDgnObj& d = b.Dgn;
    int32_t vypln = -1;
    // A style of -10000 or less carries a fill colour: -10005 means fill 5 with style 0. The value
    // -9999 lies outside that range. This must precede the copy below, which is to take the
    // cleared style.
    if (b.B.STY <= -10000) {
        vypln = -10000 - b.B.STY;
        b.B.STY = 0;
    }
    // The geometry writer gets both records: b.B keeps the description's style, while the copy has
    // -9999 in its place when StylyDlePopisu is off.
    TDgnFeatureRec kopie = b.B;
    if (!StylyDlePopisu)
        kopie.STY = -9999;
    b.Geom.NastavZaznam(b.B, kopie, Varianta(AnsiToUtf8(b.B.Name.Str())));
    el.TrElem(false, nullptr);
    switch (TypeCode(el.TypEl())) {
    case 6:
    case 111:
        b.Geom.ZapisLinieDgn(el, true, JePlot(el), Ploty);
        break;
    case 115:
    case 121:
        // RozlozPoly applies to these two types alone; types 6 and 111 go out as lines whatever it
        // says.
        if (RozlozPoly)
            b.Geom.ZapisRozlozene(el);
        else
            b.Geom.ZapisLinieDgn(el, false, JePlot(el), Ploty);
        break;
    case 114:
    case 123:
        // A fill given by the record's style takes precedence; -1 means that it gave none.
        if (vypln == -1) {
            // The nearest of the design file's colours to the element's fill, its last entry aside.
            const TColorTable256& dgnCol = d.MapColor;
            vypln = NejblizsiBarva(std::span<const TColor>(dgnCol), PaletteCtx().MapColors[el.FColEl()], 1);
        }
        b.Geom.ZapisOblast(el, vypln);
        break;
    case 118:
        b.Geom.ZapisSrafu(el);
        break;
    case 17:
        // The linkage is added before the text is written. This type takes its font from the
        // record, the labels below from the element.
        if (el.Operator_ID() > 0)
            d.AddDB_Link(OperatorLink, 1, el.Operator_ID());
        ZapisTextDgn(d, el, b.B.LVL, Symbologie(b.B), b.B.font, b.TxMerKoef);
        break;
    case 108:
    case 125:
        ZapisTextDgn(d, el, el.LabelText(), b.B.LVL, Symbologie(b.B), el.ElFont(), b.TxMerKoef);
        break;
    case 109:
    case 119:
        ZapisTextDgn(d, el, el.GetPvbTxt(), b.B.LVL, Symbologie(b.B), el.ElFont(), b.TxMerKoef);
        break;
    case 33:
    case 112:
        ZapisKotuDgn(d, el, b.TxMerKoef, b.B.LVL, Symbologie(b.B));
        break;
    case 113:
    case 120:
        ZapisZnacku(b, el);
        break;
    case 116:
    case 122:
        ZapisCentroid(b, el);
        break;
    default:
        break; // sightings are not written
    }
}

bool TQydDgn::JePlot(const TElemObj& el) const {
    TAbstractRepos& r = *FGds->Repos();
    r.SetaIDF(el.IdfEl());
    // The number is compared again, so a search that ended on another feature does not count as a
    // fence.
    return r.aFeat().IDF == el.IdfEl() && r.aFeat().Typ == Fea_Plot;
}

void TQydDgn::ZapisText(TBeh& b, const TDgnFeatureRec& r, const std::string& text, uint8_t font,
                        const TDPoint& p, double sirka, double vyska, double rotace, uint8_t fc, bool PosCen) {
    // Only the sizes are scaled to the file here; the point is passed on in world coordinates.
    const double k = b.Dgn.ScaleText;
    ZapisTextDgn(b.Dgn, r.LVL, Symbologie(r), TDgnObj::Kt2ToDgnCentr(fc), font, sirka * k, vyska * k, rotace,
                 p, text, PosCen);
}

bool TQydDgn::MaBunku(TDgnObj& d, const TDgnFeatureRec& r) const {
    // The library pointer is tested before it is used. A successful lookup also changes the active
    // cell, so this call must directly precede the PlaceCell2d it is meant for.
    return FJeCell && d.CelLib && r.Cell.Len > 0 && d.CelLib->GetCelName(r.Cell.Str(), d.CelLib->ActCel);
}

void TQydDgn::ZapisZnacku(TBeh& b, TElemObj& el) {
    TDgnObj& d = b.Dgn;
    // Without its cell the symbol leaves nothing in the file; there is no substitute drawing.
    if (!MaBunku(d, b.B))
        return;
    int32_t ier = 0;
    // The element's size is multiplied by the cell scale, so width 1.5 at scale 2 gives 3. The
    // rotation is turned into degrees before the cell's own turn is added: a quarter turn of cell
    // "2.18" gives 90 + 90 = 180.
    d.PlaceCell2d(*d.CelLib, d.WorldToXY(el.XYD()), el.Width() * ScaleCell, el.Height() * ScaleCell,
                  el.Rotat() * StupneZRad + OdsazeniBunky(b.B.Cell.Str()), 0, b.B.LVL, Symbologie(b.B), 0,
                  ier);
}

std::array<TDPoint, 10> TQydDgn::RamPopisu(const TWorkCentrRecM& cm, const std::string& text) const {
    return TextRamNeboBod(FGds, cm.txxm, cm.ppTxt, text, cm.rota);
}

const TDgnFeatureRec& TQydDgn::ZapisSipku(TBeh& b, const TDgnFeatureRec& B, const TDPoint& p, double phi,
                                          double dist, double pod) {
    TDgnObj& d = b.Dgn;
    // The name's first two letters choose all three records at once: the extension line, the arrow
    // and the label text whose record is returned. The returned reference points into b and lives
    // as long as the run.
    const bool pk = B.Name.Str().rfind("PK", 0) == 0;
    const TDgnFeatureRec& E = pk ? b.PkProdl : b.Prodl;
    const TDgnFeatureRec& A = pk ? b.PkSipka : b.Sipka;
    TDPoint bod = p;
    double meritko = 1;
    if (dist > 3) {
        const double l = dist - 3 * b.TxMerKoef;
        bod = PolarniBod(p, {l, phi});
        d.Line2dAtr(0, E.LVL, 0, DgnVlastnostiPrvku, Symbologie(E), d.WorldToXY(bod), d.WorldToXY(p));
    } else if (dist < 3) {
        meritko = pod;
    }
    if (MaBunku(d, A)) {
        int32_t ier = 0;
        // The cell is turned by pi - phi: direction 0 gives 180 degrees, direction pi/2 gives 90.
        // If the arrow's cell is not found, the extension line and the returned record are
        // unaffected.
        d.PlaceCell2d(*d.CelLib, d.WorldToXY(bod), ScaleCell * meritko, ScaleCell * meritko,
                      NormAngle(std::numbers::pi - phi) * StupneZRad, 0, A.LVL, Symbologie(A), 0, ier);
    }
    return pk ? b.PkPopis : b.Popis;
}

void TQydDgn::ZapisCentroid(TBeh& b, TElemObj& el) {
    TDgnObj& d = b.Dgn;
    TDgnFeatureRec B = b.B;
    el.SetPC_CFlag(16);
    // For versions 1 to 4 a record named by the row and the version is preferred: row "X" in
    // version 2 looks for "X^2". If the description has none, the row's own record stays. The
    // lookup by at() finds its entry, because ZapisPrvky has already matched the same feature
    // number.
    if (const int32_t v = el.CentrVerze(); v >= 1 && v <= 4) {
        TDgnFeatureRec verze;
        const std::string jmeno = b.Radek.at(el.IdfEl()).Radek->JMENO + "^" + std::to_string(v);
        if (FPopis->GetByName(jmeno, &verze)) {
            verze.LyxIDF = B.LyxIDF;
            B = verze;
        }
    }
    TWorkCentrRecM cm;
    el.CentrToMem(cm, b.SkPozem, 0, b.TxMerKoef);
    const std::string text = cm.Text();
    const TDPoint p = el.XYD();
    const TDPoint tp = el.XYCTxD();
    // The coordinates are compared exactly. A displaced label without the arrow flag still takes
    // the plain path at the end.
    const bool posunuty = tp.X != p.X || tp.Y != p.Y;
    const bool sipka = cm.ccV.Cflag4 & cf_Sipka;
    const TRectRam ram = RamPopisu(cm, text);
    // Writes the label from the first point of its frame. By the order of the parameters, my goes
    // in as the width and mx as the height.
    const auto popis = [&](const TDgnFeatureRec& r) {
        ZapisText(b, r, text, r.font, ram[0], cm.txxm.my, cm.txxm.mx, cm.rota, 0);
    };
    const auto kruh = [&](const TDPoint& s, double polomer, int32_t vaha) {
        // The radius is given in world units and multiplied by d.U for the file; the caller
        // chooses the line weight.
        const double u = polomer * d.U;
        d.Elip2dAtr(0, B.LVL, 0, DgnVlastnostiPrvku, TDgnObj::WriteSymbology(B.COL, vaha, 0), u, u, 0,
                    d.WorldToDP(s));
    };
    if (posunuty && sipka) {
        TDPoint smer;
        double d2 = 0, d1 = 0;
        // The arrow aims at the label's own frame, not at the joined text's; without a font library
        // there is no frame and the text point stands for it.
        const TRectRam& vlastni = GdsFontLib() ? cm.txrhm : ram;
        // The result is used as a polar pair: smer.X is the direction and smer.Y the distance, and
        // ZapisSipku takes them in that order.
        NearestCtrlPoint(p, vlastni.data(), smer, d2, d1);
        // The number is written twice: at the centroid itself in a size of 0.1 with the centroid's
        // record, then in full size in its frame with the record ZapisSipku returns.
        ZapisText(b, B, text, B.font, p, 0.1, 0.1, cm.rota, 0);
        popis(ZapisSipku(b, B, p, smer.X, smer.Y, 0.67));
        if (cm.ccV.Cflag4 & 0x40)
            kruh(ram[9], cm.ra, 3);
        return;
    }
    popis(B);
    // Flag 0x80 wins over 0x40, so a label with both gets the line and no circle. The circle is
    // centred on the text point here, on the frame's last point in the arrow branch. With ZDP
    // equal to 9 its radius is reduced by txpos and its weight is 0 instead of 3.
    if (cm.ccV.Cflag4 & 0x80)
        d.Line2dAtr(0, B.LVL, 0, DgnVlastnostiPrvku, TDgnObj::WriteSymbology(B.COL, 0, 0),
                    d.WorldToXY(ram[1]), d.WorldToXY(ram[5]));
    else if (cm.ccV.Cflag4 & 0x40)
        cm.ccV.ZDP == 9 ? kruh(cm.ppTxt, cm.ra - cm.txpos, 0) : kruh(cm.ppTxt, cm.ra, 3);
}

} // namespace tarvo
