// The work drawing's display parameters per view: the level record and its callback, the switches
// derived for the view being drawn, the pen and brush of each element, the scale, read-only and
// deviation-rule setters, the extents and the preparation of nearby-object searches.
#include "workdrawing/DWorkGds_Param.h"

#include "display/DGBroker_View.h"
#include "display/DgContext.h"
#include "display/DgData_Dgx.h"
#include "display/GdsResFont.h"
#include "display/GdsXyzList.h"
#include "foundation/DClasses.h" // TEBits
#include "foundation/DStream_TxFile.h"
#include "foundation/DSysUtil_Forms.h"   // PostToAllForms
#include "foundation/DSysUtil_Palette.h" // PaletteCtx
#include "platform/Files.h"
#include "platform/Path.h"
#include "foundation/DSysUtil_Files.h"
#include "foundation/SIGLIB_Transf.h"
#include "store/DWorkObj_Hooks.h"
#include "workdrawing/DWorkGds_Ports.h" // WorkGdsPorts

#include <algorithm>
#include <bit>
#include "pointlists/SezObj0.h"
#include "store/DWorkObj.h"
#include "store/FeatQyd.h"
#include "workdrawing/DWorkGds.h"
#include "workdrawing/DWorkGds_Msg.h"
#include "workdrawing/MainPomPort.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace tarvo {

namespace {

// Values pass through a byte array with memcpy, so out + ofs need not be aligned: WriteSezParamN
// puts 32-bit numbers at offsets 5, 9 and 13. The swap on big-endian hosts keeps the stored form
// little-endian everywhere.
template <class T> void PutLE(uint8_t* out, int32_t ofs, T v) {
    uint8_t b[sizeof(T)];
    std::memcpy(b, &v, sizeof(T));
    if constexpr (std::endian::native == std::endian::big)
        std::reverse(b, b + sizeof(T));
    std::memcpy(out + ofs, b, sizeof(T));
}

template <class T> T GetLE(const uint8_t* in, int32_t ofs) {
    uint8_t b[sizeof(T)];
    std::memcpy(b, in + ofs, sizeof(T));
    if constexpr (std::endian::native == std::endian::big)
        std::reverse(b, b + sizeof(T));
    T v;
    std::memcpy(&v, b, sizeof(T));
    return v;
}

bool FontLibLoaded() {
    return GdsFontLib() != nullptr;
}

} // namespace

// The layout must stay the mirror of ReadSezParamN. The last field starts at 21 and takes 8 bytes,
// which gives the 29 of SezParamNLen; the caller provides a buffer of at least that size.
void WriteSezParamN(const TGdsSezParamN& p, uint8_t* o) {
    o[0] = p.BodyZobraz;
    o[1] = p.PopisZobraz;
    o[2] = p.ObrColorGpu;
    o[3] = p.ObrColor;
    o[4] = p.PopisColor;
    PutLE<int32_t>(o, 5, p.BodyMerVse);
    PutLE<int32_t>(o, 9, p.BodyMerSolo);
    PutLE<int32_t>(o, 13, p.BodyMerCisla);
    o[17] = p.BodyDleKK ? 1 : 0;
    o[18] = p.ZobrazPolohu;
    o[19] = p.PolColorGpu;
    o[20] = p.PolColor;
    std::memcpy(o + 21, p.BarvyDleKK.data(), 8);
}

TGdsSezParamN ReadSezParamN(const uint8_t* in) {
    TGdsSezParamN p;
    p.BodyZobraz = in[0];
    p.PopisZobraz = in[1];
    p.ObrColorGpu = in[2];
    p.ObrColor = in[3];
    p.PopisColor = in[4];
    p.BodyMerVse = GetLE<int32_t>(in, 5);
    p.BodyMerSolo = GetLE<int32_t>(in, 9);
    p.BodyMerCisla = GetLE<int32_t>(in, 13);
    // Any nonzero byte counts as true and is written back as 1, so a record that is read and saved
    // again may differ in this byte.
    p.BodyDleKK = in[17] != 0;
    p.ZobrazPolohu = in[18];
    p.PolColorGpu = in[19];
    p.PolColor = in[20];
    std::memcpy(p.BarvyDleKK.data(), in + 21, 8);
    return p;
}

// Constructor and destructor are defined here because the header only forward-declares TEBits, and
// unique_ptr needs the complete type to destroy the set.
TGdsPolyParLvl2::TGdsPolyParLvl2() = default;
TGdsPolyParLvl2::~TGdsPolyParLvl2() = default;

// The plain fields are copied by a round trip through the stored form, so a new field that Write
// and Read leave out would be lost in the copy. The set lies outside that form and is cloned
// separately.
std::unique_ptr<TGdsPolyParLvl2> TGdsPolyParLvl2::Copy() const {
    auto c = std::make_unique<TGdsPolyParLvl2>();
    uint8_t b[Len];
    Write(b);
    c->Read(b);
    if (JeTopoF && wBits)
        c->wBits = std::make_unique<TEBits>(*wBits);
    return c;
}

void TGdsPolyParLvl2::Write(uint8_t* o) const {
    // Clearing first gives the four bytes at OfsWBits, which nothing below writes, their fixed
    // value 0.
    std::memset(o, 0, Len);
    WriteSezParamN(ParN, o);
    PutLE<uint16_t>(o, OfsFeatMode, FeatMode);
    o[31] = OneColor;
    o[32] = OnePenW;
    PutLE<uint16_t>(o, OfsQydVzhled, QydVzhled);
    // The order of this array is part of the stored format: the nine flags fill bytes 35 to 43,
    // just before VelKriz at 44. Read must list them in the same order.
    const bool flags[] = {LomBody,  NemalNeprovGP, NemalOrMapa,  AlterBlackWhite, JeTopoF,
                          Bod_u_PCB, TextyNakonec, MalujPolohu, NemalujBremena};
    for (int32_t i = 0; i < 9; ++i)
        o[35 + i] = flags[i] ? 1 : 0;
    PutLE<float>(o, OfsVelKriz, VelKriz);
    PutLE<float>(o, 48, RadOkoli);
    PutLE<int32_t>(o, OfsMerKresby, MerKresby);
    std::memcpy(o + OfsCol, Col.data(), Col.size());
}

// JeTopoF comes from the stored flag while wBits stays untouched, so the two may disagree after
// this call. LoadLvlFromSvg and SetDrawParam bring them back in line.
void TGdsPolyParLvl2::Read(const uint8_t* in) {
    ParN = ReadSezParamN(in);
    FeatMode = GetLE<uint16_t>(in, OfsFeatMode);
    OneColor = in[31];
    OnePenW = in[32];
    QydVzhled = GetLE<uint16_t>(in, OfsQydVzhled);
    bool* flags[] = {&LomBody,  &NemalNeprovGP, &NemalOrMapa,  &AlterBlackWhite, &JeTopoF,
                     &Bod_u_PCB, &TextyNakonec, &MalujPolohu, &NemalujBremena};
    for (int32_t i = 0; i < 9; ++i)
        *flags[i] = in[35 + i] != 0;
    VelKriz = GetLE<float>(in, OfsVelKriz);
    RadOkoli = GetLE<float>(in, 48);
    MerKresby = GetLE<int32_t>(in, OfsMerKresby);
    std::memcpy(Col.data(), in + OfsCol, Col.size());
}

// The level record behind a view's parameter of this drawing; none for another source's.
TGdsPolyParLvl2* TGdsPoly::LvlOf(const TGdsVParam* p) const {
    // LvlD serves only as a key into FLvlRecs and is not dereferenced, so a pointer that belongs
    // to another source is simply not found.
    if (!p || !p->LvlD)
        return nullptr;
    const auto it = FLvlRecs.find(p->LvlD);
    return it != FLvlRecs.end() ? it->second.get() : nullptr;
}

// FLvlRecs owns the record and the view's parameter holds just its address, which has to be taken
// before the move empties rec. LvlLen is the length of the stored form, although LvlD points at
// the in-memory record; whoever needs the stored bytes must go through Write.
void TGdsPoly::AttachLvl(TGdsVParam& p, std::unique_ptr<TGdsPolyParLvl2> rec) {
    p.LvlD = reinterpret_cast<uint8_t*>(rec.get());
    p.LvlLen = TGdsPolyParLvl2::Len;
    FLvlRecs[p.LvlD] = std::move(rec);
}

void TGdsPoly::ViewParamProc(TGdsVParam* Par, int32_t Typ) {
    if (!Par || !FObj)
        return;
    switch (Typ) {
    case FeatParCreated:
        AttachLvl(*Par, NewLvlRecord());
        break;
    case FeatParEdit:
        // A set FEditedPar means a dialog is already open, so a second edit request arriving
        // through the event loop is ignored.
        if (TGdsPolyParLvl2* r = LvlOf(Par); r && !FEditedPar) {
            r->MerKresby = FObj->DrawScale();
            // The dialog waits in the event loop, where the view may free Par: FeatParFreed then clears
            // FEditedPar, and neither Par nor its record is touched afterwards.
            FEditedPar = Par;
            bool ok = false;
            try {
                constexpr int32_t pageVzhled = 4;
                ok = WorkGdsPorts().NastaveniQyd && WorkGdsPorts().NastaveniQyd(*this, pageVzhled, Par);
            } catch (const std::exception&) {
            }
            // This has to be evaluated before FEditedPar is cleared; if the parameter was freed
            // meanwhile, r dangles and must not be read.
            const bool alive = FEditedPar == Par;
            FEditedPar = nullptr;
            if (ok && alive) {
                ParLvlToDefPar(*r);
                Par->Stat |= GdsvLevelsChanged;
            }
        }
        break;
    case FeatParFreed:
        if (Par == FEditedPar)
            FEditedPar = nullptr;
        if (const auto it = Par->LvlD ? FLvlRecs.find(Par->LvlD) : FLvlRecs.end(); it != FLvlRecs.end()) {
            // The store is handed the set while it still exists; the erase below destroys it
            // together with the record.
            if (it->second->wBits)
                FObj->TestFreeSEBits(it->second->wBits.get());
            // FVlvl is a raw pointer into the map's records, so it must go before the erase.
            if (FVlvl == it->second.get())
                FVlvl = nullptr;
            FLvlRecs.erase(it);
            Par->LvlD = nullptr;
            Par->LvlLen = 0;
            // SetDrawParam may have pointed Current at the Col array inside this record. Falling
            // back to the defaults keeps LevelColor usable until the next SetDrawParam.
            LvlColorGlob().Current = &LvlColorGlob().Default;
        }
        break;
    case FeatParCopied:
        // The copy points at the old record still; it gets a record of its own.
        if (const TGdsPolyParLvl2* old = LvlOf(Par))
            AttachLvl(*Par, old->Copy());
        break;
    default:
        break;
    }
    // Each event above can add, drop or change a record, so the count of restricted views is
    // renewed after all of them.
    PocetOmezeniViditelnosti();
}

// Level colours are looked for in a .COL file named after the drawing, then in lokalita.col in the
// same folder. The second is tried only when the first does not exist; a file that fails to load
// leads to the default colours.
std::unique_ptr<TGdsPolyParLvl2> TGdsPoly::NewLvlRecord() {
    auto r = std::make_unique<TGdsPolyParLvl2>();
    std::string col = platform::FindFileNoCase(platform::ChangeFileExt(SourceName(), ".COL"));
    if (col.empty())
        col = platform::FindFileNoCase(AddPathDelim(platform::ExtractFilePath(SourceName())) + "lokalita.col");
    if (col.empty() || !NactiBarvyLvl(col, r->Col, false))
        r->Col = LvlColorGlob().Default;
    r->ParN = DefSezParN;
    // The drawing's defaults hold these two sizes in tenths: 25 becomes 2.5 here, and
    // ParLvlToDefPar turns it back into 25.
    r->VelKriz = float(FObj->DefLyxParMX.LomBod_Kriz * 0.1);
    r->RadOkoli = float(FObj->DefLyxParMX.LomBod_Ochr * 0.1);
    r->MerKresby = FObj->DrawScale();
    LevelParamsFromDgx(*r);
    return r;
}

void TGdsPoly::LevelParamsFromDgx(TGdsPolyParLvl2& r) {
    if (!DgxLoaded())
        return;
    const TDgxObject& d = *DgxObj();
    // A read-only drawing switches both on whatever its own settings say.
    r.NemalNeprovGP = Gds_RO() || d.NemalNeprovGP();
    r.NemalOrMapa = Gds_RO() || d.NemalOrMapa();
    r.NemalujBremena = d.NemalBremena();
    r.AlterBlackWhite = d.AlterBlackWhite();
    r.TextyNakonec = d.TextyNakonec();
    if (d.OVK().empty() || !FObj->LFeaM)
        return;
    const std::string ovk = platform::FindFileNoCase(d.OVKFile());
    if (ovk.empty())
        return;
    TFeatureQYD& cat = *FObj->LFeaM;
    // The set starts with every feature visible, and each name found in the file clears one bit.
    r.wBits = cat.CreateFBits();
    r.wBits->SelectAll();
    try {
        auto in = TxFile::openR(ovk);
        bool section = false;
        while (!in->eof()) {
            const std::string line = in->Readln();
            // Everything up to and including the first line that begins with '[' is skipped. Later
            // lines of that kind are passed over as well but do not end the list.
            if (!section) {
                section = !line.empty() && line[0] == '[';
                continue;
            }
            // GotoName positions the catalogue and aFeat() reads from that position, so the two
            // calls belong together. Names the catalogue does not know are ignored.
            if (!line.empty() && line[0] != '[' && cat.GotoName(line)) {
                r.wBits->SetBit(cat.aFeat().IDF, false);
                r.JeTopoF = true;
            }
        }
    } catch (const std::exception&) {
        // An unreadable file hides what it named so far.
    }
}

// Records are reached through the broker's views rather than FLvlRecs, which leaves those of
// printer views alone.
void TGdsPoly::VZaznamechPohledu(const std::function<void(TGdsPolyParLvl2&)>& f) {
    if (!BRO())
        return;
    for (TGDView* v : BRO()->GDV) {
        if (v->CTRIsPrinter)
            continue;
        for (auto& vp : v->FParView->GDSV)
            if (vp->GDS == this)
                if (TGdsPolyParLvl2* r = LvlOf(vp.get()))
                    f(*r);
    }
}

// A record counts only when its set exists and is in force: of three views with one restricted,
// nTopF becomes 1.
void TGdsPoly::PocetOmezeniViditelnosti() {
    if (!FObj)
        return;
    int32_t n = 0;
    for (const auto& [key, rec] : FLvlRecs)
        n += rec->JeTopoF && rec->wBits;
    FObj->nTopF = n;
}

void TGdsPoly::ParLvlToDefPar(const TGdsPolyParLvl2& p) {
    FObj->SetDrawScale(p.MerKresby);
    // The scale is read back from the store, so the views get the value it really holds. p may
    // itself be one of the records visited, which is why p.MerKresby is used before this loop and
    // not after it.
    VZaznamechPohledu([this](TGdsPolyParLvl2& r) { r.MerKresby = FObj->DrawScale(); });
    TDefLyxParamN& d = FObj->DefLyxParMX;
    d.DrawScale = FObj->DrawScale();
    // The fields are single bytes of tenths, so only sizes from 0 to 25.5 survive the conversion.
    d.LomBod_Kriz = uint8_t(std::lround(p.VelKriz * 10.0));
    d.LomBod_Ochr = uint8_t(std::lround(p.RadOkoli * 10.0));
    if (FObj->XSezObj)
        d.NahCbD = FObj->XSezObj->NovCbD;
}

// Derives the drawing switches from CurrentView and CurrentParam and must run again whenever
// either changes. Without a level record it stops after the scale factors, and the remaining
// switches keep their previous values.
void TGdsPoly::SetDrawParam(int32_t) {
    TGDView* v = CurrentView;
    const double scale = v ? v->FQScale : 1.0;
    MalujBod = false;
    // With a drawing scale of 1000 and a view scale of 0.001 this gives 1, and VelBodSez becomes
    // 1.09; its cap of 10 takes effect from a factor of 10.9.
    MerFaktor = (FObj ? FObj->DrawScale() : 0) * (v ? scale : 1.0);
    VelBodSez = std::min(MerFaktor * 0.9 + 0.19, 10.0);
    TextFaktor = (FObj ? FObj->DrawScale() : 0) * 0.001;
    // For the moment Start means that the view is zoomed in far enough for detail. PltSil and F
    // below use it in that sense before it is set to true for good.
    Start = MerFaktor > 0.1;
    FVlvl = v ? LvlOf(CurrentParam) : nullptr;
    if (!FVlvl)
        return;
    TGdsPolyParLvl2& r = *FVlvl;
    // A set of size 0 restricts nothing and is dropped; after that JeTopoF simply follows whether
    // a set is present.
    if (r.JeTopoF && r.wBits && r.wBits->Size() == 0)
        r.wBits.reset();
    r.JeTopoF = r.wBits != nullptr;

    const TGdsSezParamN& n = r.ParN;
    switch (n.BodyZobraz) {
    case 1:
        // The limit is a scale denominator: with 500, points appear from 0.002 upwards and stay
        // hidden at 0.001. A denominator of 0 switches them off, and testing it first avoids the
        // division.
        PolohaBodu = n.BodyMerSolo != 0 && scale >= 1.0 / n.BodyMerSolo;
        break;
    case 2:
        PolohaBodu = n.BodyMerVse != 0 && scale >= 1.0 / n.BodyMerVse;
        break;
    case 3:
        PolohaBodu = true;
        break;
    default:
        PolohaBodu = false;
    }
    VybraneBody = PolohaBodu && FObj->XSezObj && FObj->XSezObj->SelCount() > 0;

    TGDSource::FeatMode = r.FeatMode;
    FObj->OneColor = r.OneColor;

    VidimPopis = (n.PopisZobraz & 1) && FontLibLoaded() && n.BodyMerCisla != 0 && scale >= 1.0 / n.BodyMerCisla;
    if (VidimPopis && TrViewQ() != 0) {
        // The text grows with the zoom. At the limit scale BodyMerCisla * scale is 1, so the
        // height there is 4.572 / TrViewQ(). When TrViewQ() is 0, the previous size stays.
        txxcb.my = n.BodyMerCisla * 4.572 * scale / TrViewQ();
        txxcb.mx = 0.9 * txxcb.my;
    }
    // Current now points into this record, not at a copy, so LevelColor follows later changes of
    // its colours. FeatParFreed resets the pointer when a record goes.
    LvlColorGlob().Current = &r.Col;

    const bool F = Start && FontLibLoaded();
    const uint16_t vf = v->VFlag;
    PltStyl = vf & 0x0002;
    PltSil = Start && (vf & 0x0004);
    PltFill = vf & 0x0001;
    PltPatt = vf & 0x4000;
    PltZnb = F && (vf & 0x0040);
    PltZns = F && (vf & 0x0080);
    PltPcb = F && (vf & 0x0400);
    PltVys = F && (vf & 0x0800);
    // Has its own, lower limit: it stays on down to a factor of 0.001, while the switches that use
    // F go off at 0.1.
    PltPopis = MerFaktor > 0.001 && FontLibLoaded() && (vf & 0x0010);
    PltCparc = F && (vf & 0x0200);
    PltZnKul = F && (vf & 0x0100);
    PltDim = F && (vf & 0x8000);
    // Bit 0x2000 works the other way round from the other view flags: when set it turns the marks
    // off. They also need LomBody off and a factor of at least 0.2.
    DelatTecky = !(r.LomBody || MerFaktor < 0.2 || (vf & 0x2000));

    Start = true;
    // A bit mask of the three switches; PltZnb together with PltZnKul gives 10.
    KrZnac = (PltZnb ? 2 : 0) + (PltZns ? 4 : 0) + (PltZnKul ? 8 : 0);
    txx.dhdr.PenW = 2;
    SymPar.S.dhdr.PenW = 2;
    SetViewColors(*v);
}

void TGdsPoly::SetViewColors(TGDView& v) {
    const TPaletteContext& pal = PaletteCtx();
    // With more than 23 colour bits, or on a printer, the map colours go to the view unchanged.
    // The highlight pen then has to be searched for among the view's colours, because Hilite_Pen
    // is an index into the palette; a printer needs none.
    if (v.DevPar.BitCol > 23 || v.CTRIsPrinter) {
        v.SetMapColor(&FObj->MapColor());
        if (v.CTRIsPrinter)
            return;
        const TRGBQuad& q = pal.MapPalette[v.Hilite_Pen];
        const int64_t want = int64_t(q.Red) + 256 * int64_t(q.Green) + 65536 * int64_t(q.Blue);
        int64_t best = -1;
        for (int32_t i = 0; i < 256; ++i) {
            // The mask drops the top byte so that both numbers hold just red, green and blue, with
            // red lowest. An exact match ends the scan, and among equal distances the lowest index
            // wins.
            const int64_t d = std::llabs(int64_t(v.FVColTab[i] & 0xFFFFFF) - want);
            if (best < 0 || d < best) {
                best = d;
                hil_pen1 = uint8_t(i);
                if (d == 0)
                    break;
            }
        }
        return;
    }
    TColorTable256 t{};
    const TColorTable256& map = FObj->MapColor();
    for (int32_t i = 0; i < 256; ++i) {
        // Each map colour is replaced by the palette entry that the inverse table gives for its
        // 15-bit value, so different map colours may end up the same. Hilite_Pen can then be used
        // directly.
        const TRGBQuad& q = pal.MapPalette[pal.InvColorTable[ColorToRgb15(map[i])]];
        t[i] = platform::TColor(q.Red + 256 * q.Green + 65536 * q.Blue);
    }
    v.SetMapColor(&t);
    hil_pen1 = v.Hilite_Pen;
}

// Adjusts the display head FObj->DhElem in place; false means that the element, or its area when
// aPlosny, is not to be drawn. FixDhd marks a head that is settled, and further calls leave it
// alone until the flag is cleared, which does not happen here.
bool TGdsPoly::SetDhdr(TElemObj& el, bool aPlosny) {
    if (FixDhd)
        return true;
    TDispHdr& dh = FObj->DhElem;
    const uint16_t ef = el.eh().EFlag;
    // Reset on each call so that the substitute colour of the previous element does not carry
    // over.
    FCernaB = 0;
    if (CurrentView && CurrentView->IsBlackAndWhite && FVlvl && FVlvl->AlterBlackWhite &&
        !FObj->Hdr0.GpVzhled2014 && FAlterBlackColor) {
        TAlterColorRec key;
        key.IDF = el.IdfEl();
        // FindRec returns what the last search hit, so it may be read only after BinSearch has
        // succeeded. The list has to be sorted by IDF.
        if (FAlterBlackColor->Count() > 0 && FAlterBlackColor->BinSearch(&key))
            FCernaB = static_cast<const TAlterColorRec*>(FAlterBlackColor->FindRec())->Color;
    }
    if (FObj->Hdr0.hdrM.VykTyp != 2)
        return true;
    // Pen colour 0 stands for no line, which leaves nothing to draw for a line element; an area
    // may still have its fill.
    if (dh.PenC == 0 && !aPlosny)
        return false;
    const uint16_t fillWord = Disp().GdsDrawGlob.FillStyle;
    switch (ActMode) {
    case 1:
        dh.PenC = 255;
        dh.PenS = 0;
        if (PltFill)
            dh.BruC = 255;
        return true;
    case 2:
        dh.PenC = CurrentView ? CurrentView->Hilite_Pen : dh.PenC;
        if (aPlosny && PltFill && dh.BruS != 1) {
            if (dh.PenC == 0 && dh.BruC == 0)
                return false;
            // The fill remains but its outline is dropped, either by the element's own flag or
            // because a global fill style is in force.
            if ((ef & 0x4000) || fillWord != 0) {
                dh.PenC = 0;
                dh.PenS = 0;
            }
            FixDhd = true;
            if (dh.BruS != 0)
                dh.BruS |= fillWord;
        } else if (aPlosny) {
            if (dh.PenC == 0 || (ef & 0x4000))
                return false;
            dh.BruS = 1;
        } else
            dh.BruS = 1;
        return true;
    case 3:
    case 4:
        dh.PenC = CurrentView ? CurrentView->Hilite_New : dh.PenC;
        return true;
    default:
        break;
    }
    if (!aPlosny) {
        dh.BruS = 1;
        if (Vybrany) {
            dh.PenC = 126;
            dh.PenS = 2;
        } else if (Zru_VFK)
            dh.PenC = (ef & efZpresneno) ? 216 : 219;
    } else if (!PltFill) {
        if (ef & 0x4000)
            return false;
        dh.BruS = 1;
        if (Vybrany) {
            dh.PenC = 126;
            dh.PenS = 2;
        } else if (Zru_VFK)
            dh.PenC = 219;
    } else {
        const TFillAtrRec& f = FObj->FFillAtrRec;
        // The fill attributes take precedence over the element's head: 0x02 suppresses the area,
        // 0x01 replaces both fill style and colour, and 0x04 removes the outline.
        if (f.fStat & 0x02)
            return false;
        if (f.fStat & 0x01) {
            dh.BruS = f.fStyl;
            dh.BruC = f.fCol;
            dh.PenC = (f.fStat & 0x04) ? 0 : f.fCol;
            FixDhd = true;
        } else if (dh.BruS == 1) {
            return !((f.fStat & 0x04) || dh.PenC == 0 || (ef & 0x4000));
        } else {
            if (dh.PenC == 0 && dh.BruC == 0)
                return false;
            if ((ef & 0x4000) || fillWord != 0) {
                // Unlike highlighting in mode 2, the outline is not removed but takes the fill
                // colour. A fill colour of 0 therefore leaves nothing visible.
                dh.PenC = dh.BruC;
                dh.PenS = 0;
                if (dh.BruC == 0)
                    return false;
            }
            FixDhd = true;
            if (dh.BruS != 0)
                dh.BruS |= fillWord;
        }
    }
    // Comes last so that it overrides the pen chosen above. Modes 1 to 4 and the earlier returns
    // do not get this far.
    if (NeprovGP)
        dh.PenC = TGDSource::FeatMode == 2 ? 7 : 8;
    return true;
}

void TGdsPoly::SetDrawScale(double x) {
    TGDSource::SetDrawScale(x);
    // The store keeps a whole number: 999.6 is passed on as 1000.
    if (FObj)
        FObj->SetDrawScale(int32_t(std::lround(x)));
}

void TGdsPoly::SetGds_RO(bool Value) {
    TGDSource::SetGds_RO(Value);
    // Only switching read-only on reaches the coordinate list, the last deleted element and the
    // grid; switching it off ends with the base class.
    if (!Value || !FObj || !FObj->XSezObj)
        return;
    FObj->XSezObj->SetReadOnly(true);
    FObj->SetLastDelElem(-1);
    if (GridObj() && GridObj()->HandleAllocated())
        GridObj()->Close();
}

void TGdsPoly::TypOdchylekChanged() {
    // Nothing happens when the header already holds the rule, so repeated calls add no further
    // protocol lines and messages. The header is updated before the broadcast, so forms that react
    // to it can read the new value.
    if (Gds_RO() || !FObj || FObj->Hdr0.TypOchylek == TypOdchylek())
        return;
    FObj->Hdr0.TypOchylek = uint8_t(TypOdchylek());
    const std::string line = std::string("Odchylky dle ") +
                             (TypOdchylek() == 1 ? "návodu pro obnovu katastálního operátu" : "katastrální vyhlášky");
    if (TXyzObj0* list = MainPomPort().wSezObj)
        list->TiskProt(true, line);
    PostToAllForms(GDM_ODCHYLKY);
}

TDRect TGdsPoly::GetExtents() {
    TDRect r;
    InitDRectEmpty(r);
    if (!FObj)
        return r;
    r = FObj->Limits();
    if (FObj->XSezObj) {
        const TDRect l = FObj->XSezObj->LimB;
        // A rectangle with X1 above X2 is empty. Merging its corners would spoil the result, so an
        // empty list is skipped, and an empty drawing takes the list's rectangle whole.
        if (l.X1 <= l.X2) {
            if (r.X1 <= r.X2) {
                DRectIncludePt(l.P1(), r);
                DRectIncludePt(l.P2(), r);
            } else
                r = l;
        }
    }
    if (r.X1 <= r.X2) {
        TDRect t;
        InitDRectEmpty(t);
        // All four corners are transformed because a rotation can make any of them the extreme
        // one. A unit square turned by 45 degrees would have zero width if only (0,0) and (1,1)
        // were used.
        for (const TDPoint& c : {r.P1(), r.P2(), TDPoint{r.X1, r.Y2}, TDPoint{r.X2, r.Y1}})
            DRectIncludePt(TransformDP(TrKlic(), c), t);
        r = t;
    }
    return r;
}

void TGdsPoly::PrepareNearSearch(const TDPoint& P, uint16_t type, double x) {
    if (BlObj)
        BlObj->Clear();
    bl = TBlizObj{};
    bl.o.Source = GdsHandle();
    THledGlob& h = Disp().HledGlob;
    h.HledBod = P;
    h.HledDist = x;
    h.HledPar = type;
    // Half the side of the search square: 1 at a scale of 1000, and also without a level record. A
    // distance x of 2 raises it to 3.
    double r = FVlvl ? FVlvl->MerKresby / 1000.0 : 1.0;
    if (1.5 * x > r)
        r = 1.5 * x;
    h.HledRect = MakeDRect(P.X - r, P.Y - r, P.X + r, P.Y + r);
}

// A negative x asks for a search without limit; its absolute value still sets the distance and the
// size of the square.
void TGdsPoly::StartNearSearch(const TDPoint& P, uint16_t type, TRepStatRec& aSt, double x) {
    const bool NoLim = x < 0;
    PrepareNearSearch(P, type, std::fabs(x));
    SetDrawParam(0);
    if (!FVlvl || !FObj)
        return;
    // Must be cleared before the searches, because the last test reads sfFeat from it to learn
    // whether a feature search has started.
    aSt.TPR.StatF = 0;
    const TDRect& box = Disp().HledGlob.HledRect;
    TAbstractRepos& s = *FObj;
    // A feature filter set for the search itself goes before the view's visibility set. If neither
    // starts a feature search, objects are searched by type and category.
    if (s.TopoHled.StatF & sfFeat)
        s.StartObjektyF(box, NoLim, aSt, s.TopoHled.Ityp, s.TopoHled.EBits);
    else if (FVlvl->JeTopoF)
        s.StartObjektyF(box, NoLim, aSt, 0, FVlvl->wBits.get());
    if (!(aSt.TPR.StatF & sfFeat))
        s.StartObjInKatTyp(box, NoLim, aSt, HledETyp, HledEKat);
}

uint8_t TGdsPoly::LevelColor(int32_t entry) const {
    const TKatCol& t = *LvlColorGlob().Current;
    // Level 1 has entry 126 and level 127 has entry 0; anything outside the table gives colour 0.
    return entry >= 0 && entry < int32_t(t.size()) ? t[entry] : 0;
}

} // namespace tarvo

namespace tarvo {

namespace {
constexpr char ZiPa[4] = {'Z', 'i', 'P', 'a'};

bool AnyBit(const TEBits& b) {
    for (int32_t i = 0; i < b.Size(); ++i)
        if (b.GetBit(i))
            return true;
    return false;
}
} // namespace

// Writes the fixed 187 bytes and, if there is a set, the mark and the packed set behind them. A
// packed set of 40 bytes makes LvlLen 187 + 4 + 40 = 231. LoadLvlFromSvg relies on this order.
bool TGdsPoly::SaveLvlToSvg(TViewSaveGdsRec& svg, const TGdsVParam& pp, platform::TStream* mm) {
    const TGdsPolyParLvl2* r = LvlOf(&pp);
    if (!mm || !r)
        return TGDSource::SaveLvlToSvg(svg, pp, mm);
    svg.LvlAdr = int32_t(mm->Position());
    std::vector<uint8_t> set;
    if (r->wBits && FObj && FObj->LFeaM)
        set = FObj->LFeaM->SaveFBitsToZip(r->wBits.get());
    uint8_t b[TGdsPolyParLvl2::Len];
    r->Write(b);
    mm->WriteBuffer(b, TGdsPolyParLvl2::Len);
    svg.LvlLen = TGdsPolyParLvl2::Len;
    if (!set.empty()) {
        mm->WriteBuffer(ZiPa, 4);
        mm->WriteBuffer(set.data(), int32_t(set.size()));
        svg.LvlLen += 4 + int32_t(set.size());
    }
    return true;
}

bool TGdsPoly::LoadLvlFromSvg(TViewSaveGdsRec& svg, TGdsVParam& pp, platform::TStream* mm) {
    TGdsPolyParLvl2* r = LvlOf(&pp);
    if (!mm || !r)
        return true;
    const int64_t size = mm->GetSize();
    // A block that does not lie in the stream leaves the record as it is.
    if (svg.LvlAdr < 0 || svg.LvlLen < TGdsPolyParLvl2::Len || svg.LvlAdr + int64_t(svg.LvlLen) > size)
        return true;
    mm->SetPosition(svg.LvlAdr);
    uint8_t b[TGdsPolyParLvl2::Len];
    mm->ReadBuffer(b, TGdsPolyParLvl2::Len);
    r->Read(b);
    std::unique_ptr<TEBits> set;
    // Strictly greater, so at least one byte follows the mark and data is not empty.
    if (svg.LvlLen > TGdsPolyParLvl2::Len + 4) {
        char mark[4];
        mm->ReadBuffer(mark, 4);
        if (std::memcmp(mark, ZiPa, 4) == 0 && FObj && FObj->LFeaM) {
            std::vector<uint8_t> data(size_t(svg.LvlLen - TGdsPolyParLvl2::Len - 4));
            mm->ReadBuffer(data.data(), int32_t(data.size()));
            set = FObj->LFeaM->LoadFBitsFromZip(data);
            // A set without a single visible feature is taken as no restriction instead of hiding
            // the whole drawing.
            if (set && !AnyBit(*set))
                set.reset();
        }
    }
    if (set) {
        if (r->wBits)
            *r->wBits = *set;
        else
            r->wBits = std::move(set);
        r->JeTopoF = true;
    } else {
        if (r->wBits && FObj)
            FObj->TestFreeSEBits(r->wBits.get());
        r->wBits.reset();
        // Read may have taken over a stored flag of true; without a set it must not stay in force.
        r->JeTopoF = false;
    }
    PocetOmezeniViditelnosti();
    return true;
}

} // namespace tarvo
