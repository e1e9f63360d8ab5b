/*
 * Writes the drawing's elements to a DGN file along two paths. In the first, FormShow loads the
 * feature description, ExportDgn sorts the line associations and starts the pass, and ZapisPrvek
 * sends an element on by its type. ZapisLinii then picks a record for each segment from its pen
 * style and the sorted associations, and ZapisPopis places a label and its arrow. Button1Click is
 * the second path: it walks the store itself and writes lettering only, at fixed levels, without
 * rows or records.
 */
#include "export/drawing/LyxDikat.h"
#include "export/drawing/LyxDgn_Beh.h"

#include "dgn/model/DgnObjN.h"
#include "dgn/model/DgnObjN_Cells.h"
#include "export/drawing/LyxDgn_Text.h"
#include "foundation/DSysUtil_Files.h" // AppDir
#include "foundation/DSysUtil_HourGlass.h"
#include "foundation/DSysUtil_Numbers.h" // StupneZRad
#include "foundation/SIGLIB_CodePage.h"
#include "platform/Files.h"
#include "platform/Path.h"
#include "store/DWorkObj.h"
#include "store/DWorkObj_CentrMem.h"
#include "store/DWorkObj_Repos.h"
#include "store/DWorkObj_Vert.h"
#include "store/FeatObj.h"
#include "store/FeatQyd.h"
#include "workdrawing/DWorkGds.h"
#include "workdrawing/DWorkGds_DgnGeom.h"
#include "workdrawing/DWorkGds_Ports.h"
#include "workdrawing/MainPomPort.h"

#include <algorithm>

namespace tarvo {

namespace {

// The levels Button1Click writes to: 62 for types 108 and 125, 61 for dimension values and the
// remaining lettering.
constexpr uint8_t LevelPcb = 62, LevelOmerky = 61;

} // namespace

bool TQydDikat::FormShow() {
    if (!FGds || !FGds->Repos())
        return false;
    if (!NactiPopis(AppDir() + SouborPopisu))
        return false;
    SeedName.clear(); // the seed is the creation dialog's
    TAbstractRepos& r = *FGds->Repos();
    Centroidy = false;
    for (const TQydDgnRadek& row : Radky) {
        r.SetaIDF(row.IDF);
        // The type counts only when the current feature really has the row's IDF; one such row is
        // enough to set the flag.
        Centroidy = Centroidy || (r.aFeat().IDF == row.IDF && r.aFeat().Typ == Fea_Centr);
    }
    MainPomPort().PisStatus("Příprava sluček");
    {
        const THourGlass busy;
        FGds->AsociaceZnacek();
    }
    MainPomPort().PisStatus("");
    return true;
}

// The record of a segment is looked up by a built name. With the base "ABC", style 5 asks for
// "ABC&3", the same with s218 for "ABC&3_S", and style 7 with s218 for "ABC&0_S"; style 7 alone
// keeps E without a lookup. A name the description does not have also falls back to E, so a
// segment is never left without a record.
TDgnFeatureRec TQydDikat::VyberSegment(uint8_t s, const std::string& zaklad, const TDgnFeatureRec& E,
                                       bool s218) const {
    const int32_t varianta = s == 10 ? 1 : s == 2 ? 2 : s == 5 ? 3 : s == 12 ? 4 : s == 13 ? 5 : 0;
    if (varianta == 0 && !s218)
        return E;
    std::string jmeno = (zaklad + "&" + std::to_string(varianta)).substr(0, 19);
    if (s218)
        jmeno += "_S";
    TDgnFeatureRec S;
    return FPopis->GetByName(AnsiToUtf8(jmeno), &S) ? S : E;
}

// Colours 0 to 111 move up by 144, so 5 becomes 149 and 111 becomes 255, the last value of a byte.
// From 112 on the sum would wrap round, so those colours stay as they are.
uint8_t TQydDikat::BarvaSegmentu(const TDgnFeatureRec& S, bool s290, bool flag240) {
    return (s290 || flag240) && S.COL <= 111 ? uint8_t(S.COL + 144) : S.COL;
}

// One order serves both the sort in ExportDgn and the search in ZapisLinii: equal_range works only
// on a list sorted by the same comparison.
auto TQydDikat::PoradiAsoc() const {
    return
        [this](const TAsoc& a, const TAsoc& b) { return FGds->Repos()->CompAsocEl(a.data(), b.data()) < 0; };
}

void TQydDikat::ExportDgn(TDgnObj& dgn) {
    // DIKAT elements are two-dimensional: a 3D seed would get a file of both kinds.
    if (dgn.Is3D())
        throw EDgnError(ChybaSeed3D);
    TAbstractRepos& r = *FGds->Repos();
    FAsoc.clear();
    if (r.mAsocEl)
        for (int32_t i = 0; i < r.mAsocEl->Count(); ++i) {
            TAsoc rec{};
            // A record that cannot be read is left out, so no zeroed entry gets into the search.
            if (r.mAsocEl->ReadRec(rec.data(), i))
                FAsoc.push_back(rec);
        }
    std::sort(FAsoc.begin(), FAsoc.end(), PoradiAsoc());
    const std::unique_ptr<TBeh> b = ZacniBeh(dgn);
    b->SkPozem = Pozem && SkupPozem ? 1 : 0;
    Projdi(*b);
}

void TQydDikat::ZapisPrvek(TBeh& b, const TRadekZaznam&, TElemObj& el) {
    TDgnObj& d = b.Dgn;
    // The drawing's own coordinates: no transformation of the drawing's source.
    switch (TypeCode(el.TypEl())) {
    case 17:
        ZapisTextDgn(d, el, b.B.LVL, Symbologie(b.B), b.B.font, b.TxMerKoef);
        break;
    case 108:
    case 125:
        ZapisTextDgn(d, el, el.LabelText(), b.B.LVL, Symbologie(b.B), b.B.font, b.TxMerKoef);
        break;
    case 113:
    case 120:
        // A symbol associated with a line is written by the line's record.
        if ((el.ElIdx.eStat & eStatAsoc) || !MaBunku(d, b.B))
            break;
        {
            int32_t ier = 0;
            // One factor for both scales keeps the cell's proportions.
            d.PlaceCell2d(*d.CelLib, d.WorldToXY(el.XYD()), el.Height() * ScaleCell, el.Height() * ScaleCell,
                          el.Rotat() * StupneZRad, 0, b.B.LVL, Symbologie(b.B), 0, ier);
        }
        break;
    case 115:
    case 121:
        ZapisLinii(b, el);
        break;
    case 116:
    case 122:
        ZapisPopis(b, el);
        break;
    default:
        break;
    }
}

void TQydDikat::ZapisLinii(TBeh& b, TElemObj& el) {
    TDgnObj& d = b.Dgn;
    const std::vector<TLyxDVert_2N> v = DgnVrcholy(el);
    const int32_t n = int32_t(v.size());
    if (n == 0)
        return;
    TAbstractRepos& r = *FGds->Repos();
    r.SetaIDF(el.IdfEl());
    // Either of the bits 0x200 and 0x40 is enough.
    const bool flag240 = r.aFeat().IDF == el.IdfEl() && (r.aFeat().MskT.w2() & 0x240);
    const TDgnFeatureRec E = b.B;
    const std::string jmeno = E.Name.Str();
    // Without "&" find gives npos and substr takes the whole name, so "ABC" and "ABC&2" share the
    // base "ABC".
    const std::string zaklad = jmeno.substr(0, jmeno.find('&'));
    const auto symbologie = [&](const TDgnFeatureRec& S, bool s290) {
        return TDgnObj::WriteSymbology(BarvaSegmentu(S, s290, flag240), S.SIL,
                                       TDgnGeomWriter::StylZaznamu(S));
    };
    if (DgnKod(v[0]) == 4) {
        const TDgnFeatureRec S = VyberSegment(DgnPenS(v[0]), zaklad, E, false);
        DgnKruhStred(d, S.LVL, DgnVlastnostiPrvku, symbologie(S, false), el, v[0]);
        return;
    }
    // The line's associations segment by segment, while it has any.
    bool asoc = el.ElIdx.eStat & eStatAsoc;
    DgnZapisUseky(d, v, [&](int32_t j) {
        // The segment's number as the association has it: that of its first vertex, also after an arc.
        bool s218 = false, s290 = false;
        if (asoc) {
            const auto [od, po] =
                std::equal_range(FAsoc.begin(), FAsoc.end(), TAsoc{el.ElInd, j, 0, 0}, PoradiAsoc());
            // The search gives the first record not below the key. For a line with associations at
            // segments 0 and 2, segment 1 finds nothing but still stands before the record of 2,
            // so the search goes on; segment 3 stands at another line or at the end, and it stops.
            if (od == FAsoc.end() || (*od)[0] != el.ElInd)
                asoc = false; // none of this line from this segment on
            for (auto it = od; it != po; ++it) {
                // A segment may have several associations, so the flags add up: 218 changes the
                // record, 290 only the colour.
                s218 = s218 || (*it)[3] == 218;
                s290 = s290 || (*it)[3] == 290;
            }
        }
        const TDgnFeatureRec S = VyberSegment(DgnPenS(v[size_t(j)]), zaklad, E, s218);
        return TDgnObrysPar{S.LVL, DgnVlastnostiPrvku, symbologie(S, s290), TDgnTvarOblouku::Start};
    });
}

void TQydDikat::ZapisPopis(TBeh& b, TElemObj& el) {
    const TDgnFeatureRec B = b.B;
    el.SetPC_CFlag(16);
    el.NulPC_CFlag(64);
    el.InitCentrTyp(); // a label is always of a kind
    const TCentType typ = el.CentrTyp();
    TWorkCentrRecM cm;
    el.CentrToMem(cm, b.SkPozem, 0, b.TxMerKoef);
    const std::string text = cm.Text();
    if (text.empty())
        return;
    const TRectRam ram = RamPopisu(cm, text);
    if (typ != cen_Sipka) {
        ZapisText(b, B, text, B.font, ram[0], cm.txxm.my, cm.txxm.mx, cm.rota, 0);
        return;
    }
    const TDPoint p = el.XYD();
    if (Pozem) {
        // One text at the label's point, its lower left corner there.
        ZapisText(b, B, text, B.font, p, cm.txxm.my, cm.txxm.mx, cm.rota, 0, false);
        return;
    }
    TDPoint smer;
    double d2 = 0, d1 = 0;
    NearestCtrlPoint(p, ram.data(), smer, d2, d1);
    // The result is no point but a pair: Y is the distance, X the direction handed on to the
    // arrow.
    const double dist = smer.Y;
    ZapisText(b, B, text, B.font, p, 0.1, 0.1, cm.rota, 0);
    // An arrow needs both the flag and a distance of at least 0.2. At 0.15 the text takes the
    // record b.Popis; at 0.6 ZapisSipku gets 0.6 and 0.2, and the record it returns letters the
    // text.
    const bool prodl = (cm.ccV.Cflag4 & cf_Sipka) && dist >= 0.2;
    const TDgnFeatureRec& T = prodl ? ZapisSipku(b, B, p, smer.X, dist, dist / 3) : b.Popis;
    ZapisText(b, T, text, T.font, ram[0], cm.txxm.my, cm.txxm.mx, cm.rota, 0);
}

bool TQydDikat::Button1Click() {
    if (!FGds || !FGds->Repos())
        return false;
    TAbstractRepos& r = *FGds->Repos();
    std::string file, seed = SeedName;
    // A cancelled dialog or an empty name ends here, before any file is opened.
    if (!WorkGdsPorts().Dialogs->ZvolDgn(DataPath, seed, file, "") || file.empty())
        return false;
    const THourGlass busy;
    TDgnObj d(file, platform::fmOpenReadWrite | platform::fmShareExclusive, nullptr);
    MainPomPort().PisStatus("Výstup do " + file);
    // A scale of 1000 gives the factor 1, a scale of 500 gives 0.5.
    r.FTxMerKoef = r.DrawScale() * 0.001;
    const double k = r.FTxMerKoef;
    TElem_Set typy;
    for (const int t : {33, 108, 109, 112, 119, 125})
        typy.set(size_t(t));
    TLvl_Set kat;
    for (size_t i = 1; i <= 125; ++i)
        kat.set(i);
    TRepStatRec& c = r.wSt;
    ZapisSOkny(d, [&] {
        r.StartObjInKatTyp(NoLimits(), true, c, typy, kat);
        while (r.NextObjektRO(c)) {
            const TElemObj& el = *c.ActObj;
            const uint8_t typ = TypeCode(el.TypEl());
            if (typ == 33 || typ == 112) {
                ZapisKotuDgn(d, el, k, LevelOmerky, 0);
                continue;
            }
            const bool pcb = typ == 108 || typ == 125; // else a height label
            ZapisTextDgn(d, el, el.LabelText(), pcb ? LevelPcb : LevelOmerky, 0,
                         el.ElFont(), k);
        }
    });
    return true;
}

} // namespace tarvo
