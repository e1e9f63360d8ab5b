/*
 * Lets the user assign DGN levels, colours, weights, styles and fonts to the appearances found in
 * a drawing, and writes the drawing to a DGN file accordingly. Opening the form gathers each
 * distinct appearance once into a sorted table, from which the grid rows are made. Edits live in
 * the grid until they are copied back, which saving and exporting both do first. During the export
 * each element's appearance is computed again in the same way and looked up in the table, so
 * gathering and writing must derive the key alike. Grid rows refer to table records by position,
 * so the grid has to be rebuilt whenever the table's content is replaced.
 */
#include "export/drawing/PogDgn.h"

#include "dgn/model/DgnObjN.h"
#include "export/drawing/LyxDgn_Geom.h"
#include "export/drawing/LyxDgn_Text.h"
#include "foundation/DStream.h" // fmOpenReadWrite, fmShareExclusive
#include "foundation/DSysUtil_HourGlass.h"
#include "store/DWorkObj.h"
#include "store/DWorkObj_Repos.h"
#include "store/FeatObj.h"
#include "workdrawing/DWorkGds.h"
#include "workdrawing/DWorkGds_DgnGeom.h" // ZapisSOkny
#include "workdrawing/DWorkGds_Ports.h"
#include "workdrawing/MainPomPort.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace tarvo {

namespace {

TPogToDgnRec RecAt(TPogToDgn& t, int32_t i) {
    TPogToDgnRec r;
    // A copy is returned, so it stays valid when later insertions move the table's records. The
    // index must lie within the table.
    std::memcpy(&r, t.DFM.GetRecPtr(i), sizeof r);
    return r;
}

// The element's combination i. A polygon has the kind of its feature, which a drawing without a catalogue
// leaves unknown: it is listed with the lines of its appearance.
void Kombinace(TElemObj& El, int32_t i, int32_t& n, TLyxFeatId& id) {
    El.GetFeatId(i, n, id);
    const uint8_t code = TypeCode(El.TypEl());
    if (id.Typ == Fea_None && (code == 6 || code == 111))
        id.Typ = Fea_Line;
}

} // namespace

TPogDgn::TPogDgn() = default;
TPogDgn::~TPogDgn() = default;

// Only the first character decides, in either case; an empty text means off. The cast is needed
// because toupper is undefined for negative char values.
bool TPogDgn::ZapnutoZTextu(std::string_view text) {
    const char c = text.empty() ? '\0' : char(std::toupper(static_cast<unsigned char>(text.front())));
    return c == 'A' || c == 'T';
}

// False means there is nothing to show: no drawing, or none of its elements gave a combination.
// The table and grid are emptied in either case, so nothing of an earlier drawing remains.
bool TPogDgn::FormShow() {
    mPog.DFM.Clear();
    Mrizka.clear();
    TAbstractRepos* r = FGds ? FGds->Repos() : nullptr;
    if (!r)
        return false;
    r->ForEach_([this](TAbstractRepos&, TRepStatRec& c) {
        if (c.ActObj)
            PridejKombinace(*c.ActObj);
    });
    if (mPog.DFM.Count() == 0)
        return false;
    FGds->ClearAsocZnacek();
    TabulkaDoMrizky();
    return true;
}

void TPogDgn::PridejKombinace(TElemObj& El) {
    if (El.ElDelete())
        return;
    int32_t n = 0;
    TLyxFeatId id;
    // Combination 0 also delivers the number of combinations n, so it is fetched before the loop,
    // and the loop fetches only from 1 on.
    Kombinace(El, 0, n, id);
    if (id.Typ == 0)
        return;
    for (int32_t i = 0; i < n; ++i) {
        if (i > 0)
            Kombinace(El, i, n, id);
        if (id.Typ == 0)
            continue;
        TPogToDgnRec r;
        r.Fea = id;
        // The search keeps the table free of duplicates: a hundred lines of one appearance leave
        // one record. Only Fea is filled at this point, here as in ZapisPrvky, so it alone can
        // serve as the key.
        if (mPog.DFM.BinSearch(&r))
            continue;
        // This is the order of discovery, starting at 0. It differs from the record's place in the
        // table as soon as a later find sorts before an earlier one.
        r.Index = uint16_t(mPog.DFM.Count());
        r.Zapnuto = 1;
        // A DGN file has levels 1 to 63.
        r.LvlDgn = uint8_t(id.Lvl & 63);
        r.ColDgn = id.dh.PenC;
        r.TlDgn = id.dh.PenW;
        r.StylDgn = int16_t(std::min<int32_t>(id.dh.PenS, TPogToDgn::StylMax));
        r.FntDgn = uint8_t(id.fn & 0xFF);
        TPogToDgn::VMezich(r);
        mPog.DFM.InsertRecord(&r);
    }
}

void TPogDgn::TabulkaDoMrizky() {
    Mrizka.clear();
    for (int32_t i = 0; i < mPog.DFM.Count(); ++i) {
        const TPogToDgnRec r = RecAt(mPog, i);
        const uint8_t typ = r.Fea.Typ;
        // Records of other types get no row, so they keep the values they were given when
        // gathered, and the export still uses them.
        if (typ != Fea_Point && typ != Fea_Line && typ != Fea_Text)
            continue;
        TPogDgnRow w;
        w.Typ = typ;
        w.Lvl = r.Fea.Lvl;
        w.LvlDgn = r.LvlDgn;
        w.Col = r.Fea.dh.PenC;
        w.ColDgn = r.ColDgn;
        w.Tloustka = r.Fea.dh.PenW;
        w.TlDgn = r.TlDgn;
        w.Styl = int16_t(r.Fea.dh.PenS);
        w.StylDgn = r.StylDgn;
        if (typ == Fea_Text) {
            w.Fnt = r.Fea.fn;
            w.FntDgn = r.FntDgn;
        }
        if (typ == Fea_Point)
            w.Symb = r.Fea.Znb;
        w.Bunka = r.Bunka.Str();
        // The row remembers the place in the sorted table, not the record's own Index, since
        // MrizkaDoTabulky fetches the record by position.
        w.Index = uint16_t(i);
        Mrizka.push_back(w);
    }
}

void TPogDgn::MrizkaDoTabulky() {
    for (const TPogDgnRow& w : Mrizka) {
        auto* p = static_cast<TPogToDgnRec*>(mPog.DFM.GetRecPtr(w.Index));
        if (!p)
            continue;
        TPogToDgnRec r;
        std::memcpy(&r, p, sizeof r);
        r.Zapnuto = w.Zapnuto;
        // A row that is switched off passes on only that state; the record keeps its former DGN
        // values.
        if (w.Zapnuto) {
            r.LvlDgn = uint8_t(w.LvlDgn);
            r.ColDgn = uint8_t(w.ColDgn);
            r.TlDgn = uint8_t(w.TlDgn);
            r.StylDgn = w.StylDgn;
            r.FntDgn = uint8_t(w.FntDgn);
            r.Bunka.Assign(w.Bunka.substr(0, 6));
        }
        // The record is overwritten in place. Its key Fea is unchanged, so the table stays sorted
        // and the binary search keeps working.
        std::memcpy(p, &r, sizeof r);
    }
}

void TPogDgn::Uloz(const std::string& FileName) {
    // The grid goes first, otherwise the file would hold the values from before the user's edits.
    MrizkaDoTabulky();
    mPog.SaveToTxt(FileName);
}

void TPogDgn::Nacti(const std::string& FileName) {
    mPog.LoadFromTxt(FileName);
    // The rows are made anew from the table, so grid edits not yet copied back are lost here.
    TabulkaDoMrizky();
}

// False covers a missing drawing or dialog as well as a cancelled choice; a failure while opening
// or writing the file leaves as an exception instead.
bool TPogDgn::BtnOKClick(const std::string& StartDir) {
    if (!FGds || !FGds->Repos() || !WorkGdsPorts().Dialogs)
        return false;
    std::string file;
    // The dialog runs the event loop: the drawing may have gone meanwhile.
    if (!WorkGdsPorts().Dialogs->ZvolDgn(StartDir, SeedName, file, "") || file.empty() || !FGds)
        return false;
    DgnName = file;
    const THourGlass busy;
    // The file is opened for reading and writing, not created, and held exclusively until Dgn is
    // reset on either way out.
    Dgn = std::make_unique<TDgnObj>(DgnName, fmOpenReadWrite | fmShareExclusive, nullptr);
    MainPomPort().PisStatus("Výstup do " + DgnName);
    MrizkaDoTabulky();
    try {
        ExportPog();
    } catch (...) {
        // The file stays as far as it was written.
        Dgn.reset();
        throw;
    }
    Dgn.reset();
    return true;
}

void TPogDgn::ExportPog() {
    ZapisSOkny(*Dgn, [this] { ZapisPrvky(); });
}

void TPogDgn::ZapisPrvky() {
    TAbstractRepos& r = *FGds->Repos();
    TDgnObj& dgn = *Dgn;
    // The factor turns millimetres on paper into metres on the ground: at a scale of 2000 it is 2,
    // so 1 mm stands for 2 m.
    r.FTxMerKoef = r.DrawScale() * 0.001;
    // No user line styles: a record's style is written as it stands.
    const TFeatureDgn bezStylu;
    TDgnGeomWriter w(dgn, bezStylu);
    w.TextFaktor = r.FTxMerKoef; // offset lines at the offset the drawing's scale gives
    TRepStatRec& c = r.St;
    r.StartObjekty(NoLimits(), true, c);
    while (r.NextObjekt(c)) {
        TElemObj& el = *c.ActObj;
        int32_t n = 0;
        TPogToDgnRec key;
        // Combination 0 alone decides how an element is written. Further combinations of the same
        // element have rows in the grid but do not affect its output here.
        Kombinace(el, 0, n, key.Fea);
        if (!mPog.DFM.BinSearch(&key))
            continue;
        // FindInd gives the hit of the latest search, so it is read before anything else searches
        // the table.
        const TPogToDgnRec d = RecAt(mPog, mPog.DFM.FindInd());
        if (!d.Zapnuto)
            continue;
        dgn.nDb_AtrN = 0;
        const uint8_t styl = uint8_t(d.StylDgn & 0xFF);
        const uint16_t symbologie = TDgnObj::WriteSymbology(d.ColDgn, d.TlDgn, styl);
        switch (const uint8_t code = TypeCode(el.TypEl())) {
        case 6:
        case 111:
        case 115:
        case 121: {
            TDgnFeatureRec b;
            b.LVL = d.LvlDgn;
            b.COL = d.ColDgn;
            b.SIL = d.TlDgn;
            b.STY = styl;
            w.NastavZaznam(b, b, "");
            w.ZapisLinieDgn(el, code == 6 || code == 111, false, TPlotVolba::Vsechny);
            break;
        }
        case 17:
            ZapisTextDgn(dgn, el, d.LvlDgn, symbologie, d.FntDgn, 1);
            break;
        case 33:
        case 112:
            ZapisKotuDgn(dgn, el, r.TxMerKoef(), d.LvlDgn, symbologie);
            break;
        default:
            break; // symbols and the rest are listed only
        }
    }
}

} // namespace tarvo
