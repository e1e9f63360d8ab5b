// Changes of the element under edit by the tools of texts, point symbols, check measurements (single and
// chained), dimensions, point-number and height labels and centroids, in the frame of the line changes
// (DWorkGds_ParamChange.cpp): the element's XOR image erased, the change applied, the image drawn again.
#include "workdrawing/DWorkGds.h"
#include "workdrawing/DWorkGds_Msg.h"
#include "workdrawing/DWorkGds_ParamValue.h"
#include "workdrawing/DWorkGds_Windows.h"
#include "workdrawing/MainPomPort.h"

#include "display/DGBroker.h"
#include "display/GdsResFont.h" // TGdsSymParam1
#include "foundation/DAGeom.h"    // StaniceniOdsazeni
#include "foundation/DSysUtil_Numbers.h" // NormAngle
#include "foundation/SIGLIB_Transf.h"
#include "platform/Exception.h"
#include "platform/Format.h"
#include "platform/Messages.h"
#include "pointlists/SezObj0.h"
#include "store/DWorkObj.h"
#include "store/DWorkObj_ActFeat.h"
#include "store/DWorkObj_Label.h" // TAbstLabelHdr, TAbstPcbRec

#include <cmath>
#include <cstring>
#include <limits>

namespace tarvo {

namespace {
namespace textchange {

// A 16-bit field of the body, written only where the body holds it.
uint16_t Slovo(const TElemObj& el, size_t off) {
    // The value stays 0 when the field would end past FDatLen(), which counts the head as well as
    // the body, while ed() + off counts from the body's start. Copying bytes avoids an unaligned
    // 16-bit read.
    uint16_t v = 0;
    if (ElemHeadLen + off + sizeof v <= size_t(el.FDatLen()))
        std::memcpy(&v, el.ed() + off, sizeof v);
    return v;
}

// The same length test as in Slovo: a field that doesn't fit is left alone and the body isn't
// marked. After a real write esBody has to be set by hand, because the bytes go in past the
// element's setters.
void SetSlovo(TElemObj& el, size_t off, uint16_t v) {
    if (ElemHeadLen + off + sizeof v > size_t(el.FDatLen()))
        return;
    std::memcpy(el.ed() + off, &v, sizeof v);
    el.ElStat |= esBody;
}

// The bit is given as a mask, not as a position, and the other bits survive: 0x0105 with mask 0x4
// off gives 0x0101. The cast is needed because ~ works on int.
uint16_t Bit(uint16_t word, uint16_t bit, bool on) {
    return uint16_t(on ? word | bit : word & ~bit);
}

// With no active feature the element keeps the display head it has. dh() gives direct access to
// the head, so esHead is set here rather than by a setter.
void DhZPrvku(const TAbstractRepos& r, TElemObj& ed) {
    if (!r.ActFeat)
        return;
    ed.dh() = r.ActFeat->Dhdr();
    ed.ElStat |= esHead;
}

// Height, width, font and justification of the tools' lettering.
void Pismo(const TGdsTxParam& t, TElemObj& ed) {
    // Font and justification are cut to 8 bits on the way from the tools' parameters to the
    // element.
    ed.SetHeight(t.my);
    ed.SetWidth(t.mx);
    ed.SetElFont(uint8_t(t.fn));
    ed.SetElTxCentr(uint8_t(t.fc));
}

// The separator goes before each line except the first, so "A" and "B" give "A\r\nB" with nothing
// trailing, and an empty list gives an empty string.
std::string SpojRadky(const TTextLines& t) {
    std::string s;
    for (size_t i = 0; i < t.Lines.size(); ++i)
        s += (i ? "\r\n" : "") + t.Lines[i];
    return s;
}

// A text offset of the size on the negative or the positive side.
int16_t NaStranu(bool negative, int32_t size) {
    // The sign of the size is ignored, only the flag decides: NaStranu(true, 40) and
    // NaStranu(true, -40) both give -40. Size 0 gives 0 on either side, which the callers' test
    // for < 0 later reads as the positive side.
    return int16_t(negative ? -std::abs(size) : std::abs(size));
}

// The tool window reloads the measurement's values.
void DimRefresh(const TAbstractRepos& r, int64_t wp) {
    // Nothing is posted when there is no tool window or it has no receiver.
    if (r.EditForm && r.EditForm->Receiver())
        platform::MessageBus().Post(r.EditForm->Receiver(), GDM_DIMREFRESH, wp);
}

// The codes that the single and chained check measurements and dimensions share; false for others.
bool SpolecnyKodKoty(uint16_t code, const TParamValue& value, const TAbstractRepos& r, TElemObj& ed) {
    // True means that the code belongs here, even if the value had the wrong type and nothing
    // changed, so the caller must stop and not try its own codes. DimHdr() is worked on as a copy:
    // a change reaches the element only through SetDimHdr.
    const int32_t* num = value.As<int32_t>();
    TDimElemHdr h = ed.DimHdr();
    switch (code) {
    case 0:
        // The tool's header replaces the element's except for the five fields copied back from h.
        // These describe this very element (its flags, its own characters, its nDimV and its
        // directions), and taking them from the tool would make the header disagree with the
        // stored vertices.
        if (const TDimElemHdr* s = value.As<TDimElemHdr>()) {
            TDimElemHdr n = *s;
            n.kflag = h.kflag;
            n.Zn = h.Zn;
            n.nDimV = h.nDimV;
            n.SmVc = h.SmVc;
            n.SmKc = h.SmKc;
            ed.SetDimHdr(n);
            if (r.ActFeat) {
                const TFeatureRec& f = r.ActFeat->Fea;
                ed.dh() = f.dh;
                ed.SetLvlEl(f.Lvl);
                ed.SetIdfEl(f.IDF);
            }
        }
        return true;
    case 7:
        if (num) {
            // The four characters in the value's bytes, low byte first.
            const uint32_t z = uint32_t(*num);
            // For 0x44434241 this gives Pre = "AB" and Pri = "CD". Shifting the unsigned copy
            // keeps a negative number from dragging its sign into the upper characters.
            h.Zn.Pre[0] = char(z & 0xFF);
            h.Zn.Pre[1] = char(z >> 8 & 0xFF);
            h.Zn.Pri[0] = char(z >> 16 & 0xFF);
            h.Zn.Pri[1] = char(z >> 24 & 0xFF);
            ed.SetDimHdr(h);
        }
        return true;
    case 8:
        if (num) {
            h.OdchTyp = uint16_t(*num);
            ed.SetDimHdr(h);
        }
        return true;
    // The value is ignored: font and size come from the tools' text parameters, which the caller
    // must have set beforehand.
    case 9: {
        const TGdsTxParam& t = r.DefLyxParMX.aTxtPar;
        ed.SetDimFont(uint8_t(t.fn), t.mx, t.my);
        return true;
    }
    default:
        return false;
    }
}

// A header field of a dimension set to the number.
void HdrPole(TElemObj& ed, const int32_t* num, uint16_t TDimElemHdr::*field) {
    // The field comes as a pointer to member, so one helper serves all the 16-bit header fields. A
    // missing number leaves the header alone; a number outside 16 bits is wrapped by the cast, so
    // 65536 becomes 0.
    if (!num)
        return;
    TDimElemHdr h = ed.DimHdr();
    h.*field = uint16_t(*num);
    ed.SetDimHdr(h);
}

// Any number other than 0, negative ones included, switches the flag on.
void HdrBit(TElemObj& ed, const int32_t* num, uint16_t bit) {
    if (!num)
        return;
    TDimElemHdr h = ed.DimHdr();
    h.kflag = Bit(h.kflag, bit, *num != 0);
    ed.SetDimHdr(h);
}

// The end of a chain moved: the chain's direction or the vertex's perpendicular, and its station.
void KonecRetezce(const TDataTransfObj& tr, TElemObj& ed) {
    // Callers store the new point in vertex k first, because everything below is computed from the
    // stored vertices.
    const int32_t n = ed.DimNV(), k = n - 1;
    const TDPoint P0 = ed.GetDimP1D(0), Pk = ed.GetDimP1D(k);
    // With two vertices the moved end defines the base line itself, so the direction is renewed
    // and the end lies on the line with perpendicular 0. From the third vertex on, the base 0 → 1
    // is fixed and only the distance from it is measured; a base of zero length gives 0.
    if (n == 2) {
        ed.DimSmKcVc(AzimuthDP(P0, Pk));
        ed.SetDimKolm(1, 0);
    } else {
        const TDPoint P1 = ed.GetDimP1D(1);
        double o = 0, s = 0, L = 0;
        if (DistDP(P0, P1) > 0)
            StaniceniOdsazeni(P0, P1, Pk, o, s, L);
        ed.SetDimKolm(k, tr.ToLong(o));
    }
    // The station is taken last, when the direction and the perpendicular already match the new
    // point.
    ed.SetDimStan(k, tr.ToLong(ed.GetOmerXY(k)));
}

// Vertices 2..n-1 by their stations; the chain's base stays.
void SeradRetezec(TElemObj& ed) {
    // Vertices 0 and 1 carry the base, so up to three vertices leave nothing to sort.
    const int32_t n = ed.DimNV();
    if (n <= 3)
        return;
    // Neighbours are exchanged until a pass changes nothing. Stations 0, 10, 7, 5, 6 become 0, 10,
    // 5, 6, 7 in the first pass and the second one ends the loop. The comparison must stay strict:
    // with >= two equal stations would be exchanged for ever.
    for (bool swapped = true; swapped;) {
        swapped = false;
        for (int32_t i = 2; i <= n - 2; ++i)
            if (ed.GetDimStan(i) > ed.GetDimStan(i + 1)) {
                ed.DimProhod(i, i + 1);
                swapped = true;
            }
    }
}

// d × 50 rounded when it fits the 16-bit text offset.
bool Odsazeni(double d, int16_t& oy) {
    // 1.5 gives 75, and 655.36 gives 32768, which is refused. The range test is negated so that
    // NaN fails it too. On refusal oy keeps its former value.
    const double v = std::round(d * 50);
    if (!(v >= std::numeric_limits<int16_t>::min() && v <= std::numeric_limits<int16_t>::max()))
        return false;
    oy = int16_t(v);
    return true;
}

// The perpendicular offset of P from the line a → b, left positive.
double Kolmice(const TDPoint& a, const TDPoint& b, const TDPoint& P) {
    // Coinciding points define no line, so the offset is 0 and the division by their distance is
    // never reached.
    double o = 0, s = 0, L = 0;
    if (DistDP(a, b) > 0)
        StaniceniOdsazeni(a, b, P, o, s, L);
    return o;
}

// The offset of the number prefix of a point-number label in the drawing's number layout.
size_t PcbPre(const TAbstractRepos& r) {
    // The two record layouts may hold the prefix at different places, so the offset has to be
    // chosen by the drawing's setting before SetSlovo writes there.
    return r.FRepXY_2 == ss_qy15 ? offsetof(TAbstPcbRecN, pre) : offsetof(TAbstPcbRec, pre);
}

// Point-number and height labels begin with the same header, which lets ZmenPopisu read the flag
// word for both.
constexpr size_t LabelFlag = offsetof(TAbstLabelHdr, flag);

// Rotation and position, which point symbols and labels take alike; false for other codes.
bool Umisteni(uint16_t code, const TParamValue& value, TElemObj& ed) {
    // As with the dimension codes, a value of another type changes nothing but still counts as
    // handled.
    switch (code) {
    case 2:
        if (const double* d = value.As<double>())
            ed.SetRotat(*d);
        return true;
    case 3:
        if (const TDPoint* p = value.As<TDPoint>())
            ed.SetXYD(*p);
        return true;
    default:
        return false;
    }
}

// What point-number and height labels share: display head, rotation, position, justification, lettering.
bool SpolecnyKodPopisu(uint16_t code, const TParamValue& value, const TAbstractRepos& r, TElemObj& ed) {
    // Codes 2 and 3 are settled first, then 0, 4 and 9; a label's own handler therefore never sees
    // these five.
    if (Umisteni(code, value, ed))
        return true;
    switch (code) {
    case 0:
        DhZPrvku(r, ed);
        return true;
    case 4:
        if (const int32_t* v = value.As<int32_t>())
            ed.SetElTxCentr(uint8_t(*v));
        return true;
    case 9:
        Pismo(r.DefLyxParMX.aTxtPar, ed);
        return true;
    default:
        return false;
    }
}

} // namespace textchange
} // namespace

// No code alters the drawn text directly. The switch only changes one input (text, frame, angle,
// position or lettering) and the SetText at the end builds the whole element from them, so an
// unknown code simply lays the text out again.
void TGdsPoly::TxtParamChange(uint16_t code, const TParamValue& value) {
    using namespace textchange;
    TAbstractRepos* r = FObj.get();
    if (!r || !r->EdObj)
        return;
    ZmenEdObj(4, [&](TElemObj& ed) {
        // A reference to the tools' shared parameters, not a copy: the justification of code 4 and
        // the frame type stay there after the call.
        TGdsTxParam& t = r->DefLyxParMX.aTxtPar;
        const int32_t* num = value.As<int32_t>();
        // Taken before the switch, so codes that don't concern the wording lay out the same text
        // again.
        std::string text = ed.ElTxt();
        switch (code) {
        case 0:
            DhZPrvku(*r, ed);
            break;
        case 1:
            if (const TTextLines* lines = value.As<TTextLines>())
                text = SpojRadky(*lines);
            break;
        case 2:
            // The angle goes to the active feature, not to the element; SetText picks it up from
            // there.
            if (const double* d = value.As<double>(); d && r->ActFeat)
                r->ActFeat->SetActUhel(*d);
            break;
        case 3:
            if (const TDPoint* p = value.As<TDPoint>())
                ed.SetXYD(*p);
            break;
        case 4:
            if (num)
                t.fc = uint16_t(*num);
            break;
        case 9:
            Pismo(t, ed);
            break;
        // Codes 16 to 18 share the frame byte: 16 owns bit 0x80, 17 the low four bits and 18 bits
        // 4 to 6. Each masks out its own part first. With 0x93 and the number 5, code 17 gives
        // 0x95 and code 18 gives 0x83 | 0x50 = 0xD3.
        case 16:
            if (num)
                ed.SetElTxRam(uint8_t(Bit(ed.ElTxRam(), 0x80, *num != 0)));
            break;
        case 17:
            if (num)
                ed.SetElTxRam(uint8_t((ed.ElTxRam() & 0xF0) | (*num & 0x0F)));
            break;
        case 18:
            if (num)
                ed.SetElTxRam(uint8_t((ed.ElTxRam() & 0x8F) | (*num & 0x07) << 4));
            break;
        case 100:
            if (const std::string* s = value.As<std::string>())
                text = *s;
            break;
        default:
            break;
        }
        // The text is laid out again with the tools' lettering, its own frame and the active rotation.
        t.TypRam = ed.ElTxRam();
        // The position is the element's own, so the text stays where it was unless code 3 moved
        // it. Without an active feature the angle is 0.
        ed.SetText(ed.XYD(), t, text, r->ActFeat ? r->ActFeat->ActUhel() : 0, ed.eh().EFlag & 0x4000);
    });
}

void TGdsPoly::ZnbParamChange(uint16_t code, const TParamValue& value) {
    TAbstractRepos* r = FObj.get();
    if (!r || !r->EdObj)
        return;
    ZmenEdObj(3, [&](TElemObj& ed) {
        if (textchange::Umisteni(code, value, ed))
            return;
        switch (code) {
        case 0:
            if (r->ActFeat) {
                const TActFeature& af = *r->ActFeat;
                // The head is copied whole, so it has to come before the pen width below, which is
                // a field of it and would otherwise be overwritten.
                textchange::DhZPrvku(*r, ed);
                TGdsSymParam1 sp;
                // The tools keep the symbol parameters as raw bytes; copying them into a local
                // object gives SetSymPar a properly typed and aligned one.
                std::memcpy(&sp, r->DefLyxParMX.aSymPar, sizeof sp);
                ed.SetSymPar(sp);
                ed.SetLvlEl(af.ELVL());
                ed.SetIdfEl(af.EIDF());
                ed.SetRotat(af.FActUhel);
                ed.dh().PenW = af.EPenW();
                ed.SetSymbVel(af.FActScaleY);
            }
            break;
        case 4:
            // A picked point hands over its identity together with its place: number, PID and KK
            // code go with both coordinate pairs and both heights. Setting only some of them would
            // leave the symbol describing two points at once. The heights are converted to the
            // stored integers by TrObj.
            if (const TSelObjVert_2* v = value.As<TSelObjVert_2>()) {
                const TDataTransfObj& tr = *r->TrObj;
                ed.SetXYD(v->XY);
                ed.SetSymbCBN(v->exN.cbN);
                ed.SetSymbPID(v->PID);
                ed.SetSymbKK(v->exN.KK);
                ed.SetXYDpol(v->XYpol);
                ed.SetSymbZ(tr.ToLong(v->Z));
                ed.SetSymbZpol(tr.ToLong(v->Zpol));
            }
            break;
        case 9:
            // The size comes in hundredths: 150 gives 1.5.
            if (const int32_t* v = value.As<int32_t>())
                ed.SetSymbVel(*v * 0.01);
            break;
        default:
            break;
        }
    });
}

void TGdsPoly::Om1ParamChange(uint16_t code, const TParamValue& value) {
    using namespace textchange;
    TAbstractRepos* r = FObj.get();
    if (!r || !r->EdObj)
        return;
    // No input event may reach the element while the tool window reloads.
    struct TNoEvents {
        // The broker is remembered so that the one raised is the one lowered, on every way out
        // including an exception. A counter rather than a switch lets such guards nest.
        TGDBroker* b;
        explicit TNoEvents(TGDBroker* broker) : b(broker) {
            if (b)
                ++b->CanAcceptEvent;
        }
        ~TNoEvents() {
            if (b)
                --b->CanAcceptEvent;
        }
    } noEvents(BRO());
    // The change only notes that a reload is wanted. The message is posted after ZmenEdObj has
    // returned, when the element is complete again.
    bool refresh = false;
    int64_t refreshCode = 0;
    ZmenEdObj(3, [&](TElemObj& ed) {
        if (SpolecnyKodKoty(code, value, *r, ed)) {
            // Of the shared codes only 8 asks for a reload, and only in this state of the main
            // window's port.
            refresh = code == 8 && MainPomPort().aC.Stat == 3;
            return;
        }
        const int32_t* num = value.As<int32_t>();
        switch (code) {
        case 3:
            if (const TDPoint* p = value.As<TDPoint>()) {
                ed.MoveDimVert_1(*p);
                refresh = true;
            }
            break;
        case 4:
            if (const TSelObjVert_2* v = value.As<TSelObjVert_2>()) {
                ed.ChangeDimVert_1(*v, false);
                refresh = true;
            }
            break;
        case 5:
            if (const TDPoint* p = value.As<TDPoint>())
                ed.SetDim_d_1(*p);
            break;
        case 6:
            if (const double* d = value.As<double>()) {
                ed.SetDim_om_1(*d);
                refresh = true;
            }
            break;
        case 10:
            // The sign chooses the side and the absolute value the distance: -150 sets 0x1000 and
            // TxOdsKc 150, while 0 counts as positive and sets 0x2000. Both side bits are cleared
            // first so that just one of them is ever set here.
            if (num) {
                TDimElemHdr h = ed.DimHdr();
                h.kflag = uint16_t((h.kflag & ~0x3000) | (*num >= 0 ? 0x2000 : 0x1000));
                h.TxOdsKc = uint16_t(std::abs(*num));
                ed.SetDimHdr(h);
                refresh = true;
                refreshCode = 10;
            }
            break;
        case 11:
            if (num) {
                TDimElemHdr h = ed.DimHdr();
                h.kflagEx = uint8_t(*num != 0 ? h.kflagEx | 1 : h.kflagEx & ~1);
                ed.SetDimHdr(h);
            }
            break;
        case 16:
            HdrBit(ed, num, 0x40);
            break;
        default:
            break;
        }
    });
    if (refresh)
        DimRefresh(*r, refreshCode);
}

void TGdsPoly::Om1RetParamChange(uint16_t code, const TParamValue& value) {
    using namespace textchange;
    TAbstractRepos* r = FObj.get();
    if (!r || !r->EdObj)
        return;
    // Tested before ZmenEdObj, so a wrong element is refused before its image is erased or
    // anything in it changes. The codes below rely on the vertex layout of a chain.
    if (r->EdObj->DimHdr().ktyp != 2)
        throw platform::Exception("omerka<>zretez !!!");
    const TDataTransfObj& tr = *r->TrObj;
    bool refresh = false;
    ZmenEdObj(3, [&](TElemObj& ed) {
        if (SpolecnyKodKoty(code, value, *r, ed))
            return;
        // Codes 3 and 4 work on the last vertex, k. An empty chain gives k = -1, which their
        // conditions refuse.
        const int32_t n = ed.DimNV(), k = n - 1;
        const int32_t* num = value.As<int32_t>();
        const TIndexDouble* id = value.As<TIndexDouble>();
        const TIndexValue* iv = value.As<TIndexValue>();
        // Indexes outside the chain would write past its vertices.
        auto vrchol = [&](int32_t i) { return i >= 0 && i < n; };
        switch (code) {
        case 3:
            // A free point belongs to no listed point, so besides the new position the vertex
            // loses its flag 1, its number (Kat = -1) and its point id. Otherwise it would still
            // refer to the point picked earlier.
            if (const TDPoint* p = value.As<TDPoint>(); p && k >= 0) {
                ed.SetDimP1D(k, *p);
                ed.SetDim_Flag(k, uint16_t(ed.GetDim_Flag(k) & ~1));
                KonecRetezce(tr, ed);
                TCisloBoduK none;
                none.Kat = -1;
                ed.SetDimCbN(k, none);
                ed.SetDimPid(k, 0);
                refresh = true;
            }
            break;
        case 4:
            // The counterpart of code 3: the vertex takes the picked point's number, code and id,
            // and flag 1 is set.
            if (const TSelObjVert_2* v = value.As<TSelObjVert_2>(); v && k >= 0) {
                ed.SetDimP1D(k, v->XY);
                ed.SetDimPpolD(k, v->XYpol);
                ed.SetDimCbN(k, r->ToCisloK(v->exN.cbN));
                ed.SetDimKK(k, v->exN.KK.TpObr());
                ed.SetDimPid(k, v->PID);
                KonecRetezce(tr, ed);
                ed.SetDim_Flag(k, uint16_t(ed.GetDim_Flag(k) | 1));
                // Sorting must come last. It may move the vertex away from index k, and anything
                // written to k afterwards would land on another one.
                SeradRetezec(ed);
                refresh = true;
            }
            break;
        case 5:
            // Codes 5 and 6, which a single measurement accepts, have no meaning for a chain and
            // are reported as an error.
            throw platform::Exception("zretez fn5");
        case 6:
            throw platform::Exception("zretez fn6");
        case 10:
            // All texts from vertex 1 on get the new distance but keep their side: with 80, an
            // offset of -50 becomes -80 and one of 50 becomes 80. Vertex 0 has its own distance,
            // set by code 23.
            if (num) {
                TDimElemHdr h = ed.DimHdr();
                h.TxOdsKc = uint16_t(std::abs(*num));
                ed.SetDimHdr(h);
                for (int32_t i = 1; i < n; ++i)
                    ed.SetDim_oy(i, NaStranu(ed.GetDim_oy(i) < 0, h.TxOdsKc));
            }
            break;
        case 11:
            ed.AddDimVert(VertN, false);
            break;
        case 16:
            HdrBit(ed, num, 0x40);
            break;
        case 17:
            HdrPole(ed, num, &TDimElemHdr::TeVys);
            break;
        case 18:
            HdrPole(ed, num, &TDimElemHdr::TeDel);
            break;
        case 22:
            HdrPole(ed, num, &TDimElemHdr::TeOkraj);
            break;
        case 23:
            // The header field and vertex 0 carry the same distance, so both are set; the vertex
            // keeps its side.
            if (num) {
                HdrPole(ed, num, &TDimElemHdr::TxOdsVc);
                ed.SetDim_oy(0, NaStranu(ed.GetDim_oy(0) < 0, *num));
            }
            break;
        case 31:
            // Moving the text of vertex 0 takes the others over to its side without changing their
            // distances: -1.2 gives oy = -60, and a neighbour at 40 goes to -40. For any other
            // vertex only its own offset changes.
            if (int16_t oy = 0; id && vrchol(id->i) && Odsazeni(id->d, oy)) {
                ed.SetDim_oy(id->i, oy);
                if (id->i == 0)
                    for (int32_t i = 1; i < n; ++i)
                        ed.SetDim_oy(i, NaStranu(oy < 0, ed.GetDim_oy(i)));
            }
            break;
        case 32:
            // The station is taken from the given number instead of the coordinates, and flag 4 is
            // set along with it. The vertices are not sorted again here.
            if (id && vrchol(id->i)) {
                ed.SetDimStan(id->i, tr.ToLong(id->d));
                ed.SetDim_Flag(id->i, uint16_t(ed.GetDim_Flag(id->i) | 4));
                refresh = true;
            }
            break;
        case 33:
            // Vertex 0 can't be deleted, as the chain is measured from it. The window reloads only
            // if the deletion succeeded.
            if (num && *num > 0 && *num < n && ed.DelDimVert(*num))
                refresh = true;
            break;
        case 34:
            // The number must already stand in bits 4 to 7, as it isn't shifted: flags 0x0123 with
            // 0x40 give 0x0143.
            if (iv && vrchol(iv->i))
                ed.SetDim_Flag(iv->i, uint16_t((ed.GetDim_Flag(iv->i) & ~0x00F0) | uint16_t(iv->v)));
            break;
        case 35:
            if (iv && vrchol(iv->i))
                ed.SetDim_Flag(iv->i, Bit(ed.GetDim_Flag(iv->i), 0x100, iv->v != 0));
            break;
        default:
            break;
        }
    });
    if (refresh)
        DimRefresh(*r, 0);
}

void TGdsPoly::DimParamChange(uint16_t code, const TParamValue& value) {
    using namespace textchange;
    TAbstractRepos* r = FObj.get();
    if (!r || !r->EdObj)
        return;
    const TDataTransfObj& tr = *r->TrObj;
    // Null when there is no tool window or it is of another kind; each use below tests it.
    auto* form = dynamic_cast<TEditFormWindow*>(r->EditForm);
    ZmenEdObj(3, [&](TElemObj& ed) {
        if (SpolecnyKodKoty(code, value, *r, ed))
            return;
        const int32_t n = ed.DimNV(), k = n - 1;
        const int32_t* num = value.As<int32_t>();
        // The last vertex to the point, the length to it from the vertex before; its half places the text.
        auto delka = [&](const TDPoint& P) {
            // The point is stored first because the length is then measured between the stored
            // vertices. A lone vertex has no length and gives 0. For a distance of 12.4 the text
            // is placed at 6.2; only with two vertices does the dimension's direction follow the
            // line.
            ed.SetDimP1D(k, P);
            if (k < 1)
                return 0.0;
            double dir = 0, dist = 0;
            AzimDistDP(ed.GetDimP1D(k - 1), ed.GetDimP1D(k), dir, dist);
            ed.SetDimStan(k, tr.ToLong(dist));
            ed.SetDimKolm(k, tr.ToLong(dist / 2));
            if (form)
                form->SetDelXY(platform::Format("%0.*f", {r->DesMist, dist}));
            if (n == 2)
                ed.DimSmKcVc(dir);
            return dist;
        };
        switch (code) {
        case 3:
            if (const TDPoint* p = value.As<TDPoint>()) {
                const double d = delka(*p);
                if (form)
                    form->SetEdPozTxt(d / 2);
            }
            break;
        case 4:
            if (const TSelObjVert_2* v = value.As<TSelObjVert_2>(); v && k >= 0) {
                const double d = delka(v->XY);
                // Only the c3 part of the picked number is kept; Kat = -1 stands in the remaining
                // key.
                TCisloBoduK cb;
                cb.Kat = -1;
                cb.c3 = v->exN.cbN.c12().c3;
                ed.SetDimCbN(k, cb);
                ed.SetDimPid(k, v->PID);
                if (form)
                    form->SetEdOmer(d);
            }
            break;
        case 5:
            if (const TDPoint* p = value.As<TDPoint>(); p && n >= 2) {
                // The text is placed by dropping the point onto the line from m.p1 to b, which
                // lies L times KxyKc further on. With p1 = (0, 5), L = 10 and KxyKc = (1, 0), b is
                // (10, 5) and the point (4, 7) gives s = 4. DimToMem must run first, since it
                // fills m from the element.
                TDimElemHdrM& m = ed.wdDim;
                ed.DimToMem(m, TextFaktor, MerFaktor);
                const double L = DistDP(m.p0, ed.GetDimP1D(1));
                const TDPoint b{m.p1.X + L * m.KxyKc.X, m.p1.Y + L * m.KxyKc.Y};
                double o = 0, s = 0, len = 0;
                if (DistDP(m.p1, b) > 0)
                    StaniceniOdsazeni(m.p1, b, *p, o, s, len);
                ed.SetDimKolm(k, tr.ToLong(s));
                TDimElemHdr h = ed.DimHdr();
                // The sign of the offset picks the side of the text, unless flag 0x4000, which
                // code 15 controls, holds the present side. A point exactly on the line counts as
                // 0x1000.
                if (!(h.kflag & 0x4000)) {
                    h.kflag = uint16_t((h.kflag & ~0x3000) | (o > 0 ? 0x2000 : 0x1000));
                    ed.SetDimHdr(h);
                }
            }
            break;
        case 6:
            if (const double* d = value.As<double>(); d && k >= 0) {
                // The coordinates stay, so from now on the length may differ from the distance
                // between the vertices.
                ed.SetDimStan(k, tr.ToLong(*d));
                TDimElemHdr h = ed.DimHdr();
                h.kflag |= 0x8000; // the length given by hand
                ed.SetDimHdr(h);
            }
            break;
        case 10:
            HdrPole(ed, num, &TDimElemHdr::TxOdsKc);
            break;
        case 11:
            if (num)
                ed.SetDimKolm(0, *num);
            break;
        // The whole flag word is replaced, including the bits that codes 5, 6, 15 and 16 set one
        // by one.
        case 12:
            HdrPole(ed, num, &TDimElemHdr::kflag);
            break;
        case 13:
            // The symbols come from the tool window's header and not from the value; without that
            // window nothing changes.
            if (const TDimElemHdr* tool = form ? form->OmHdr() : nullptr) {
                TDimElemHdr h = ed.DimHdr();
                h.TxSymb = tool->TxSymb;
                h.VcSymb = tool->VcSymb;
                h.KcSymb = tool->KcSymb;
                h.TeSymb = tool->TeSymb;
                ed.SetDimHdr(h);
            }
            break;
        case 14:
            if (num)
                ed.SetDimKolm(1, *num);
            break;
        case 15:
            HdrBit(ed, num, 0x4000);
            break;
        case 16:
            HdrBit(ed, num, 0x400);
            break;
        // The terminator sizes as the chained measurements take them: the tool's height and length (a
        // word written at the start of the vertex table would overwrite vertex 0's point id).
        case 17:
            HdrPole(ed, num, &TDimElemHdr::TeVys);
            break;
        case 18:
            HdrPole(ed, num, &TDimElemHdr::TeDel);
            break;
        case 19:
            HdrPole(ed, num, &TDimElemHdr::VcOdsaz);
            break;
        case 20:
            HdrPole(ed, num, &TDimElemHdr::VcPresah);
            break;
        case 21:
            if (const TDPoint* p = value.As<TDPoint>(); p && n >= 2 && r->FDrawScale > 0) {
                // The ground offset is divided by the scale and stored in fiftieths with its sign
                // turned: an offset of 5 at scale 500 gives 5 / 0.5 = 10, stored as -500. The test
                // for a positive scale guards this division.
                const double o = Kolmice(ed.GetDimP1D(0), ed.GetDimP1D(1), *p);
                ed.SetDimKolm(0, int32_t(std::lround(-o / (r->FDrawScale * 0.001) * 50)));
            }
            break;
        case 22:
            HdrPole(ed, num, &TDimElemHdr::TeOkraj);
            break;
        case 23:
            HdrPole(ed, num, &TDimElemHdr::TxOdsVc);
            break;
        default:
            break;
        }
    });
}

void TGdsPoly::ZmenPopisu(uint16_t code, const TParamValue& value, const TPopisChange& own) {
    using namespace textchange;
    TAbstractRepos* r = FObj.get();
    if (!r || !r->EdObj)
        return;
    // The shared codes are tried first; the label's own handler runs only for the rest and only
    // when the value is a number. It gets the flag word as it stood before the change, so it can
    // alter one bit and write the word back. If the body is too short, Slovo gives 0 and SetSlovo
    // at the same offset writes nothing.
    ZmenEdObj(3, [&](TElemObj& ed) {
        if (SpolecnyKodPopisu(code, value, *r, ed))
            return;
        if (const int32_t* num = value.As<int32_t>())
            own(*r, ed, *num, Slovo(ed, LabelFlag));
    });
}

void TGdsPoly::PcbParamChange(uint16_t code, const TParamValue& value) {
    using namespace textchange;
    ZmenPopisu(code, value, [code](TAbstractRepos& r, TElemObj& ed, int32_t num, uint16_t flag) {
        switch (code) {
        case 7:
            SetSlovo(ed, PcbPre(r), uint16_t(num));
            break;
        case 10:
            // Only the two lowest bits are replaced: 0x17 with 2 gives 0x16.
            SetSlovo(ed, LabelFlag, uint16_t((flag & ~3) | (num & 3)));
            break;
        case 11: case 12: case 16: case 17: {
            // One bit for each of the four switches. Only a number above 0 turns it on, so
            // negative ones turn it off.
            const uint16_t bit = code == 11 ? 0x4 : code == 12 ? 0x10 : code == 16 ? 0x8 : 0x20;
            SetSlovo(ed, LabelFlag, Bit(flag, bit, num > 0));
            break;
        }
        default:
            break;
        }
    });
}

void TGdsPoly::PvbParamChange(uint16_t code, const TParamValue& value) {
    using namespace textchange;
    ZmenPopisu(code, value, [code](TAbstractRepos& r, TElemObj& ed, int32_t num, uint16_t flag) {
        if (code == 10) {
            SetSlovo(ed, LabelFlag, Bit(flag, 0x100, num != 0));
            // A label no longer placed by hand goes back onto its point.
            if (const TCisloBoduKM cb = ed.ToPvbCb(); num == 0 && r.XSezObj && r.XSezObj->GetBod(cb))
                ed.SetXYD(r.XSezObj->GetObjVert(cb).XY);
        } else if (code == 16) {
            SetSlovo(ed, LabelFlag, Bit(flag, 0x200, num > 0));
        }
    });
}

void TGdsPoly::CentrParamChange(uint16_t code, const TParamValue& value) {
    TAbstractRepos* r = FObj.get();
    if (!r || !r->EdObj)
        return;
    ZmenEdObj(3, [&](TElemObj& ed) {
        // Messages to the tool window frame the change: 10 before it, 12 with the moved part if
        // something moved, and 11 when all is done.
        SendToEditForm(10, 0);
        const TDPoint* p = value.As<TDPoint>();
        const int32_t* num = value.As<int32_t>();
        int32_t moved = -1; // 0 the centroid, 1 the text, 2 both
        switch (code) {
        case 0:
            textchange::DhZPrvku(*r, ed);
            break;
        case 1:
            if (const TNParCisRec* c = value.As<TNParCisRec>())
                ed.SetNParCis(*c);
            break;
        case 2:
            if (const double* d = value.As<double>()) {
                ed.RotCentr(*d);
                moved = 2;
            }
            break;
        case 4:
            if (num)
                ed.SetElTxCentr(uint8_t(*num));
            break;
        case 5:
            if (p) {
                // The distance of the text has to be read before the centroid moves. With the
                // centroid at (10, 10) and its text at (12, 15), a move to (20, 20) puts the text
                // at (22, 25).
                const TDPoint off = SubDP(ed.XYCTxD(), ed.XYD());
                ed.SetXYD(*p);
                ed.SetXYCTxD(AddDP(*p, off));
                moved = 2;
            }
            break;
        case 6:
            // Unlike code 5, the text's distance is dropped and both come to lie on the point.
            if (p) {
                ed.SetXYD(*p);
                ed.SetXYCTxD(*p);
                moved = 2;
            }
            break;
        case 7:
            if (p) {
                ed.SetXYCTxD(*p);
                moved = 1;
            }
            break;
        case 8:
            if (p) {
                ed.SetXYD(*p);
                moved = 0;
            }
            break;
        case 9: {
            const TGdsTxParam& t = r->DefLyxParMX.aTxtPar;
            ed.CentrSetSize(uint8_t(t.fn), uint8_t(t.fc), t.mx, t.my);
            moved = 2;
            break;
        }
        case 10: case 11: case 12: case 13: case 15: case 16: case 17:
            if (num) {
                // Indexed by code - 10, so the order of the table matters: 10 gives 16, 13 gives
                // 128, 15 gives 256. The 0 keeps the place of code 14, which has its own case
                // below.
                static constexpr uint32_t masks[] = {16, 64, 32, 128, 0, 256, 8, 512};
                const uint32_t mask = masks[code - 10];
                if (*num > 0)
                    ed.SetPC_CFlag(mask);
                else
                    ed.NulPC_CFlag(mask);
            }
            break;
        case 14:
            if (num)
                textchange::SetSlovo(ed, offsetof(TAbstCentrRec_0, TxOds), uint16_t(*num));
            break;
        case 18:
            ed.CentrDikat(TextFaktor);
            moved = 2;
            break;
        case 19:
            ed.CentrMapa();
            moved = 2;
            break;
        case 20:
            ed.CentrSipka();
            moved = 2;
            break;
        default:
            break;
        }
        if (moved >= 0)
            SendToEditForm(12, moved);
        // Called for every code, after the switch, so that it works with the final positions and
        // before the window is told that the change is complete.
        ed.CentrKsipka(TextFaktor);
        SendToEditForm(11, 0);
    });
}

} // namespace tarvo
