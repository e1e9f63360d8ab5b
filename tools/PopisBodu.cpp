/*
 * Creates, deletes and lists the labels that show the numbers or heights of the points in the
 * coordinate list. A creation run collects the numbers already labelled, copies the points that
 * pass the filter, and adds a label for each one not yet labelled. A deletion run walks the labels
 * instead and looks up the point of each. A listing has two steps: PcbZaznamy gathers sorted
 * records and VypisPcb prints them. The runs share the store's iterator i_St and the list's
 * current point, so one walk has to end before the next begins.
 */
#include "tools/PopisBodu.h"

#include "foundation/SIGLIB_Transf.h"
#include "platform/Format.h"
#include "platform/Utf8.h"
#include "foundation/DStream_RecFile.h"
#include "pointlists/NovPcbBod.h"
#include "pointlists/SezObj0.h"
#include "pointlists/SezXYZ0.h"
#include "store/DWorkObj.h"
#include "store/DWorkObj_ActFeat.h"
#include "store/DWorkObj_Label.h"
#include "store/DWorkObj_Repos.h"
#include "workdrawing/DWorkGds_Near.h" // ElemTypes

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <set>

namespace tarvo {

namespace {

using TPbKey = std::array<uint32_t, 3>;

// The key serves both the sets and the sort of the listing; arrays compare word by word, so the
// first word weighs most.
TPbKey PbKey(const TCisloBoduKM& cb) {
    return cb.Words();
}

// Creation, deletion and the one-level listing take their level from here, so they meet the same
// labels. Without an active feature it is level 1.
uint8_t PbLvl(const TAbstractRepos& r) {
    return r.ActFeat ? r.ActFeat->ELVL() : 1;
}

TLvl_Set PbLevel(uint8_t lvl) {
    TLvl_Set s;
    s.set(lvl);
    return s;
}

// The number of the label of a point (the list's form) in the store.
TCisloBoduKM PbLabelCb(const TElemObj& el) {
    return el.ToPcbCb();
}

// A point passes "Pro body" when it is created for: used by the drawing, unused, or any.
bool PbPro(TPopisFiltr::TPro pro, const TDSezRec_2& b) {
    switch (pro) {
    case TPopisFiltr::SKresbou: return b.Ngraf != 0;
    case TPopisFiltr::BezKresby: return b.Ngraf == 0;
    default: return true;
    }
}

// The point numbers of the labels of the type at the level.
std::set<TPbKey> PbExisting(TAbstractRepos& r, uint8_t typ, uint8_t lvl) {
    std::set<TPbKey> s;
    r.StartObjInKatTyp(NoLimits(), true, r.i_St, ElemTypes({typ}), PbLevel(lvl));
    while (r.NextObjektRO(r.i_St))
        s.insert(PbKey(PbLabelCb(*r.i_St.ActObj)));
    return s;
}

// The numbers of the list's selected rows.
std::set<TPbKey> PbSelected(TXyzObj0& l) {
    // The walk moves the list's current point, and the reference to ActBod is read anew at each
    // step. A caller that needs a particular point afterwards must look it up again.
    std::set<TPbKey> s;
    const TXyzActPoint& a = *l.XYZData()->ActBod;
    for (l.First(); !l.Eof(); l.Next())
        if (l.GetSelectRow(l.CurRec()))
            s.insert(PbKey(a.FBod().CbN));
    return s;
}

// The points of the list that pass the filter for a creation run.
std::vector<TDSezRec_2> PbCandidates(TXyzObj0& l, const TPopisFiltr& f, const std::function<bool(const TDSezRec_2&)>& also) {
    // The points are copied out before any label is made, so the creating loop does not depend on
    // the list's current row. An empty fence or extra test lets every point through.
    std::vector<TDSezRec_2> out;
    const TXyzActPoint& a = *l.XYZData()->ActBod;
    for (l.First(); !l.Eof(); l.Next()) {
        const TDSezRec_2& b = a.FBod();
        if (f.Oznacene && !l.GetSelectRow(l.CurRec()))
            continue;
        if (f.VOhrade && !f.VOhrade(b.XY))
            continue;
        if (PbPro(f.Pro, b) && (!also || also(b)))
            out.push_back(b);
    }
    return out;
}

// A new label of the type from the store's active feature and lettering.
std::unique_ptr<TElemObj> PbTemplate(TAbstractRepos& r, uint8_t typ) {
    // The high byte is the drawing's kind and the low byte the label type: kind 2 with type 108
    // gives 0x026C.
    auto p = std::make_unique<TElemObj>(&r, uint16_t(r.Hdr0.hdrM.VykTyp << 8 | typ));
    TElemObj& el = *p;
    el.eh().EFlag = 2;
    if (r.ActFeat) {
        el.dh() = r.ActFeat->Dhdr();
        el.SetIdfEl(r.ActFeat->EIDF());
    }
    el.SetLvlEl(PbLvl(r));
    return p;
}

// Deletes the labels of the type at the active level whose position passes the fence and whose point
// passes "Pro body" in the deletion sense.
int32_t PbSmaz(TAbstractRepos& r, uint8_t typ, const TPopisFiltr& f) {
    TXyzObj0* l = r.XSezObj.get();
    const std::set<TPbKey> sel = f.Oznacene && l ? PbSelected(*l) : std::set<TPbKey>{};
    // The ids are gathered first and deleted afterwards, so the iteration never runs over a store
    // that is changing under it.
    std::vector<int64_t> ids;
    r.StartObjInKatTyp(NoLimits(), true, r.i_St, ElemTypes({typ}), PbLevel(PbLvl(r)));
    while (r.NextObjektRO(r.i_St)) {
        const TElemObj& el = *r.i_St.ActObj;
        if (f.VOhrade && !f.VOhrade(el.XYD()))
            continue;
        const TCisloBoduKM cb = PbLabelCb(el);
        const bool present = l && l->GetBod(cb);
        const TDSezRec_2* b = present ? &l->XYZData()->ActBod->FBod() : nullptr;
        // The label's own use of its point does not make the point drawn.
        const bool drawn = present && b->Ngraf > 1;
        bool del = false;
        switch (f.Pro) {
        case TPopisFiltr::SKresbou: del = !present || drawn; break;
        case TPopisFiltr::BezKresby: del = !present || !drawn; break;
        default: del = present; break;
        }
        // With "Označené" set, a label goes only when its point is in the list and its row is
        // selected; a label without a point stays.
        if (del && f.Oznacene)
            del = present && sel.contains(PbKey(cb));
        if (del)
            ids.push_back(el.ElInd);
    }
    int32_t n = 0;
    // Only a label that is both found again and really deleted is counted.
    for (const int64_t id : ids)
        if (r.GotoObj_(r.St, id) && r.DeleteElement(r.St))
            ++n;
    return n;
}

std::string PbNum(double v, int32_t dec, char sep) {
    // Right-aligned in 12 places so that the columns line up: 1043210.5 with two decimals and a
    // comma becomes "1043210,50" after two spaces.
    std::string s = platform::Format("%12.*f", {dec, v});
    if (sep != '.')
        std::replace(s.begin(), s.end(), '.', sep);
    return s;
}

} // namespace

namespace popis {

uint16_t LabelFlags(const TElemObj& el) {
    uint16_t v = 0;
    // The word is copied bytewise, so its place in the record need not be aligned. A record too
    // short to hold it reads as 0, and SetLabelFlags leaves such a record untouched.
    if (ElemHeadLen + offsetof(TAbstLabelHdr, flag) + sizeof v <= size_t(el.FDatLen()))
        std::memcpy(&v, el.ed() + offsetof(TAbstLabelHdr, flag), sizeof v);
    return v;
}

void SetLabelFlags(TElemObj& el, uint16_t v) {
    if (ElemHeadLen + offsetof(TAbstLabelHdr, flag) + sizeof v <= size_t(el.FDatLen()))
        std::memcpy(el.ed() + offsetof(TAbstLabelHdr, flag), &v, sizeof v);
}

uint8_t PcbTyp(const TAbstractRepos& r) {
    // Every run must ask here for the type; otherwise labels made by one run would not be found by
    // the next.
    return r.FRepXY_2 > ss_qyd2 ? 108 : 125;
}

uint8_t PvbTyp(const TAbstractRepos& r) {
    return r.FRepXY_2 > ss_qyd2 ? 109 : 119;
}

uint16_t PvbFlags(const TPvbZaloz& v) {
    // Decimals fill the low four bits, metres the bits from 16 up, and 256 marks a dot that is not
    // on the point: 2 decimals, 3 metres and a free dot give 2 + 48 + 256 = 306. Decimals above 15
    // would spill into the metres.
    return uint16_t(v.Desetiny + 16 * v.Metry + (v.TeckaNaBode ? 0 : 256));
}

uint8_t PvbCentr(bool teckaNaBode, uint8_t current) {
    if (!teckaNaBode)
        return current;
    // The top two bits are the vertical part and survive when they are 0x40 or 0x80; the rest
    // becomes 0x10. So 0x45 gives 0x50, 0x8A gives 0x90 and 0x05 gives 0x10.
    const uint8_t vert = current & 0xC0;
    return vert == 0x40 ? 0x50 : vert == 0x80 ? 0x90 : 0x10;
}

} // namespace popis

int32_t ZalozPcb(TAbstractRepos& r, const TPcbZaloz& v) {
    TXyzObj0* l = r.XSezObj.get();
    if (!l)
        return 0;
    const uint8_t typ = popis::PcbTyp(r);
    const std::set<TPbKey> have = PbExisting(r, typ, PbLvl(r));
    // Millimetres on the map become drawing units: at scale 500 the factor is 0.5, so an offset of
    // -0.5 mm moves the label by -0.25.
    const double scale = r.MapScale() * 0.001;
    const double dx = v.VertMm * scale, dy = v.HorizMm * scale;
    const TGdsTxParam& t = r.DefLyxParMX.aTxtPar;
    // The low two bits hold the appearance, 0x20 position only and 0x4 cancelled: appearance 2
    // with both switches gives 0x26. PcbZaznamy reads 0x4 back to tell cancelled labels from valid
    // ones.
    uint16_t flags = uint16_t(v.Vzhled & 3);
    if (v.TiskJenPoloha)
        flags |= 0x20;
    if (v.Zrusene)
        flags |= 0x4;
    const int32_t zpmz = r.Hdr0.SkcM.Zpmz;
    int32_t n = 0;
    for (const TDSezRec_2& b : PbCandidates(*l, v.F, {})) {
        // Points labelled before the run are passed over, so repeating it adds only what is
        // missing.
        if (have.contains(PbKey(b.CbN)))
            continue;
        const std::unique_ptr<TElemObj> made = PbTemplate(r, typ);
        TElemObj& el = *made;
        el.SetPcb0({b.XY.X + dx, b.XY.Y + dy}, uint8_t(t.fc), b.CbN, t.mx, t.my, v.Rota, uint8_t(t.fn));
        el.SetPcbPred(v.Pre.substr(0, 2));
        // Points of the current sketch show the bare number; the cancelled and position-only bits stay.
        const bool bare = v.AktZpmzJenCislo && l->GetZpmz(b.CbN) == zpmz;
        popis::SetLabelFlags(el, bare ? uint16_t(flags & ~3) : flags);
        // The limits depend on position, text and flags, so they are computed last, just before
        // the label enters the store.
        el.ComputeLimits();
        r.AddObj(el);
        ++n;
    }
    return n;
}

int32_t SmazPcb(TAbstractRepos& r, const TPopisFiltr& f) {
    return PbSmaz(r, popis::PcbTyp(r), f);
}

std::unique_ptr<TFile_Rec> PcbZaznamy(TAbstractRepos& r, const TPcbVypis& v) {
    auto file = std::make_unique<TFile_Rec>("$.$", fmCreate, 0, int32_t(sizeof(TNovPcbBodA_2)), styMemory);
    TXyzObj0* l = r.XSezObj.get();
    // Without a coordinate list the caller still gets a file, only an empty one, never null.
    if (!l)
        return file;
    std::vector<TNovPcbBodA_2> recs;
    const std::set<TPbKey> sel = v.F.Oznacene ? PbSelected(*l) : std::set<TPbKey>{};
    TLvl_Set lvls = v.VsechnyTypy ? Levels1To127() : PbLevel(PbLvl(r));
    r.StartObjInKatTyp(NoLimits(), true, r.i_St, ElemTypes({popis::PcbTyp(r)}), lvls);
    while (r.NextObjektRO(r.i_St)) {
        const TElemObj& el = *r.i_St.ActObj;
        if (v.F.VOhrade && !v.F.VOhrade(el.XYD()))
            continue;
        const uint16_t flg = popis::LabelFlags(el);
        const bool zrus = flg & 0x4;
        if ((v.Body == TPcbVypis::Platne && zrus) || (v.Body == TPcbVypis::Zrusene && !zrus))
            continue;
        const TCisloBoduKM cb = PbLabelCb(el);
        // A successful lookup also makes the point current, and its record is copied from there.
        // Labels whose point is not in the list are left out.
        if (!l->GetBod(cb))
            continue;
        const TDSezRec_2 b = l->XYZData()->ActBod->FBod();
        // The label's own use of its point does not make the point drawn.
        const bool drawn = b.Ngraf > 1;
        if ((v.F.Pro == TPopisFiltr::SKresbou && !drawn) || (v.F.Pro == TPopisFiltr::BezKresby && drawn) ||
            (v.F.Oznacene && !sel.contains(PbKey(cb))))
            continue;
        TNovPcbBodA_2 z;
        z.CbN = b.CbN;
        z.KK = b.KK;
        z.flg = flg;
        z.P = b.XY;
        z.Z = b.Z;
        z.RefPoz = b.RefPoz;
        z.Ppol = b.XYpol;
        z.Zpol = b.Zpol;
        // With GP the number is taken as the label shows it, prefix included; otherwise as the
        // list prints it.
        if (v.GP) {
            std::string pre, text;
            el.GetPcbTxt(pre, text);
            z.SetCislo(pre + text);
        } else {
            z.SetCislo(l->TiskCisBodSez(b.CbN));
        }
        recs.push_back(z);
    }
    // Listing every level can bring several labels of one point; the stable sort keeps those in
    // the order the store gave them.
    std::stable_sort(recs.begin(), recs.end(), [](const TNovPcbBodA_2& a, const TNovPcbBodA_2& b) {
        return PbKey(a.CbN) < PbKey(b.CbN);
    });
    file->AddRecs(recs.data(), int32_t(recs.size()));
    return file;
}

int32_t VypisPcb(TAbstractRepos& r, TFile_Rec& Zaznamy, const TPcbVypis& v,
                 const std::function<void(const std::string&)>& prn) {
    // Null when notes are not wanted or there is no list; the note column then stays empty.
    TSezPozn* notes = v.Poznamka && r.XSezObj ? r.XSezObj->XYZData()->SezPozn.get() : nullptr;
    const int32_t dec = r.DesMist;
    prn(std::string("Seznam souřadnic (S-JTSK)") + (v.Body == TPcbVypis::Zrusene ? " (zrušené body)" : ""));
    std::string hdr = " Číslo bodu        Y           X       ";
    if (v.Vyska)
        hdr += "   Z      ";
    if (v.KK)
        hdr += "KK  ";
    if (v.Poznamka)
        hdr += "Poznámka";
    prn(hdr);
    // The rule is as long as the heading in characters, not bytes, since its accented letters take
    // more than one byte in UTF-8.
    prn(std::string(platform::Utf8Length(hdr), '-'));
    TNovPcbBodA_2 z;
    int32_t n = 0;
    // Records are numbered from 1, so n + 1 is the next one to read, and n at the first failed
    // read is the number listed.
    for (; Zaznamy.ReadRecNum(z, n + 1); ++n) {
        std::string tail;
        if (v.Vyska)
            tail += platform::Format("%8.*f  ", {dec, v.Vyska0 ? 0.0 : z.Z});
        if (v.KK)
            tail += platform::Format("%2d  ", {int32_t(z.KK.K_O)});
        prn(platform::Format("%-12s ", {z.Cislo()}) + PbNum(z.P.Y, dec, v.Oddelovac) + " " +
            PbNum(z.P.X, dec, v.Oddelovac) + " " + tail +
            (notes ? notes->Poznamka(z.RefPoz) : std::string()));
    }
    return n;
}

int32_t ZalozPvb(TAbstractRepos& r, const TPvbZaloz& v) {
    TXyzObj0* l = r.XSezObj.get();
    // The transformation turns a height into the integer the label stores, so without it no height
    // label can be made.
    if (!l || !r.TrObj)
        return 0;
    const uint8_t typ = popis::PvbTyp(r);
    const std::set<TPbKey> have = PbExisting(r, typ, PbLvl(r));
    const double scale = r.MapScale() * 0.001;
    // The boxes swap their meaning against the point-number labels: "Vert." moves along Y.
    const double dx = v.HorizMm * scale, dy = v.VertMm * scale;
    const TGdsTxParam& t = r.DefLyxParMX.aTxtPar;
    const uint16_t flags = popis::PvbFlags(v);
    const uint8_t cen = popis::PvbCentr(v.TeckaNaBode, uint8_t(t.fc));
    const TDataTransfObj& tr = *r.TrObj;
    int32_t n = 0;
    // A height that converts to 0 in stored units counts as missing, and such a point gets a label
    // only when Vyska0 is set.
    const auto withHeight = [&](const TDSezRec_2& b) { return v.Vyska0 || tr.ToLong(b.Z) != 0; };
    for (const TDSezRec_2& b : PbCandidates(*l, v.F, withHeight)) {
        if (have.contains(PbKey(b.CbN)))
            continue;
        const std::unique_ptr<TElemObj> made = PbTemplate(r, typ);
        TElemObj& el = *made;
        // With the dot on the point both offsets are ignored and the label sits exactly at the
        // point.
        const TDPoint at = v.TeckaNaBode ? b.XY : TDPoint{b.XY.X + dx, b.XY.Y + dy};
        el.SetPvb0(at, cen, tr.ToLong(b.Z), b.CbN, t.mx, t.my, v.Rota, uint8_t(t.fn));
        popis::SetLabelFlags(el, flags);
        el.ComputeLimits();
        r.AddObj(el);
        ++n;
    }
    return n;
}

int32_t SmazPvb(TAbstractRepos& r, const TPopisFiltr& f) {
    return PbSmaz(r, popis::PvbTyp(r), f);
}

TTvorPcbPorts& TvorPcbPorts() {
    // One instance for the whole program, made at the first call; TiskXls stays empty until
    // someone binds it.
    static TTvorPcbPorts p;
    return p;
}

} // namespace tarvo
