/*
 * Reads a Fyt drawing into memory: header, objects, their nodes and points, and the graphic part.
 * CtiUzly turns the file's chains of points into connections; TMemSez loads a point from the
 * coordinate list when it is first met, and TSpMem stores a connection once for all objects that
 * share it. Both tables number their records from 1, so that 0 means none, and chain freed records
 * for reuse. After opening, NextObjekt and GotoObjekt choose the current object, on which uzM,
 * TiskObjektu, ObjToStrings and GetFeatId work.
 */
#include "formats/gre/FytObj.h"

#include "display/DMapType.h" // ObrCbToStrEx, DekodujBajtKodu
#include "formats/gre/ObjFeat.h"
#include "formats/gre/dGreObj.h"
#include "formats/shx/Dshx.h"
#include "formats/shx/Dshx_Znx.h"
#include "foundation/DMemRec.h"
#include "foundation/DPomUtil.h" // ProgressList
#include "foundation/DStream.h"
#include "foundation/DSysUtil_Files.h" // UniqueTempFileName
#include "platform/AnsiCodec.h"
#include "platform/Files.h"
#include "platform/Format.h"
#include "platform/Path.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <utility>

namespace tarvo {

namespace {

constexpr int32_t FytBuf = 16384;
constexpr int32_t ZakLen = sizeof(TZakazka1);
constexpr int32_t GreBlok = 16384;
// The territory code of a free point record (loaded points have 0); its Zs names the next free one.
constexpr int32_t Volny = -2;

std::string TrimBlanks(std::string s) {
    s.erase(0, s.find_first_not_of(' '));
    s.erase(s.find_last_not_of(' ') + 1);
    return s;
}

std::string BezNulNaKonci(std::string s) {
    while (!s.empty() && s.back() == '0')
        s.pop_back();
    return s;
}

} // namespace

// The opener of the coordinate list is plugged in from outside; while the port is empty OpenSez
// fails and a drawing ends with status -2.
TGsezCreate& GsezPort() {
    static TGsezCreate port;
    return port;
}

// The loaded points

TMemSez::TMemSez(int32_t maxbod) {
    recs.reserve(static_cast<size_t>(std::max(maxbod, 1)));
    recs.emplace_back();
}

bool TMemSez::OpenSez(const std::string& nm, uint32_t mode) {
    sez.reset();
    if (GsezPort())
        sez = GsezPort()(nm, mode);
    return sez != nullptr;
}

const TSezRec* TMemSez::Rec(int32_t n) const {
    // Number 0, a number past the end and a freed record all give null. The pointer leads into a
    // vector, so it must not be kept across LoadBod, which may grow it.
    return n > 0 && n < Count() && recs[size_t(n)].CbN.Kat != Volny ? &recs[size_t(n)] : nullptr;
}

TSezRec* TMemSez::Rec(int32_t n) {
    return const_cast<TSezRec*>(std::as_const(*this).Rec(n));
}

void TMemSez::LoadBod(const GseTklc& cb, int32_t& n) {
    const TCisloBoduK k = MakeCisloBoduK(cb, 0);
    // One lookup: the index gives the point's record, or takes the free one offered.
    const int32_t volny = LastDel > 0 ? LastDel : Count();
    n = cbi.AddKey(k, volny);
    // A number other than the one offered means that the point is loaded already; the list is not
    // read again.
    if (n != volny)
        return;
    TSezRec r;
    r.CbN = k;
    // A point the list cannot supply stays loaded with an empty record, so that nodes can still
    // refer to it.
    if (sez && !sez->GseCti(cb, r.B))
        r.B = GseRec{};
    if (LastDel > 0) {
        // The next free number lies in the record about to be overwritten, so it is read first:
        // with LastDel 5 and a Zs of 3 in record 5, the point goes to 5 and LastDel becomes 3.
        LastDel = recs[size_t(n)].B.Zs;
        recs[size_t(n)] = r;
    } else {
        recs.push_back(r);
    }
    oci.AddBod(r.B.YX(), n);
}

TSezRec* TMemSez::FindBod(const TCisloBoduK& CbN, int32_t& n) {
    // Looks among the loaded points and does not turn to the coordinate list; n is -1 when there
    // is none.
    n = cbi.FindKl4(CbN);
    if (n <= 0) {
        n = -1;
        return nullptr;
    }
    return Rec(n);
}

TSezRec* TMemSez::GetBod(int32_t n, TCisloBoduK& CbSez) {
    TSezRec* r = Rec(n);
    if (r)
        CbSez = r->CbN;
    return r;
}

void TMemSez::UnLoadBod(int32_t n) {
    TSezRec* r = Rec(n);
    if (!r)
        return;
    // Both indexes are searched with values from the record, so they must let go of it before it
    // is wiped.
    oci.DelBod(r->B.YX(), n);
    cbi.DelKey(r->CbN, n);
    // The last record can be dropped outright. One in the middle has to stay, as the numbers
    // behind it are in use, and joins the free chain.
    if (n == Count() - 1) {
        recs.pop_back();
        return;
    }
    *r = TSezRec{};
    r->CbN.Kat = Volny;
    r->B.Zs = LastDel;
    LastDel = n;
}

void TMemSez::NulujAtrBod(uint8_t AndMask) {
    for (TSezRec& r : recs)
        r.stat &= AndMask;
}

std::string TMemSez::ListBod(int32_t n) {
    // n is a position in the order of the number index, not a record number; DIndex turns it into
    // one.
    cbi.SetCurIdx(n);
    const TSezRec* r = Rec(cbi.DIndex());
    if (!r)
        return {};
    const int32_t d = GseRootSettings().DesMist;
    return platform::Format("%s %11.*f %11.*f %8.*f %d",
                            {GseTklcToStr(r->CbN.c3), d, r->B.Ys * 0.001, d, r->B.Xs * 0.001, d,
                             r->B.Zs * 0.001, int32_t{r->B.tp}});
}

// The connections: keys (record, cb1, cb2)

namespace {

// Keys (record, cb1, cb2) by cb1, then cb2.
CompareType CompSpKlic(const void* p1, const void* p2) {
    // The record number in a[0] takes no part in the comparison, so a search for (0, 4, 9) finds
    // (7, 4, 9) and the index can hand back 7.
    int32_t a[3], b[3];
    std::memcpy(a, p1, 12);
    std::memcpy(b, p2, 12);
    if (a[1] != b[1])
        return a[1] < b[1] ? -1 : 1;
    return a[2] == b[2] ? 0 : (a[2] < b[2] ? -1 : 1);
}

} // namespace

TSpMem::TSpMem() : spI(12, 22, CompSpKlic) {
    spM.emplace_back();
}

CompareType TSpMem::CompSp(const void* p1, const void* p2) const {
    return CompSpKlic(p1, p2);
}

int32_t TSpMem::AddSpoj(TSpoj& sp, bool& otoceny) {
    // The lower number is stored first, so that 9 to 4 and 4 to 9 share one record. The direction
    // is lost in the record, so the caller must keep otoceny in its own node.
    otoceny = !(sp.cb1 < sp.cb2);
    if (otoceny)
        std::swap(sp.cb1, sp.cb2);
    int32_t key[3] = {LastDel > 0 ? LastDel : Count(), sp.cb1, sp.cb2};
    bool stary = false;
    spI.AddKey(key, stary);
    // For a known pair the index has put the number of the existing record into key[0].
    if (stary) {
        TSpoj& s = spM[size_t(key[0])];
        // The use count stays within its four bits so that it never reaches the marks.
        if ((s.atr & 0x0F) < 0x0F)
            ++s.atr;
        sp.atr = s.atr;
        return key[0];
    }
    sp.atr = 1;
    if (LastDel > 0) {
        const int32_t n = LastDel;
        // cb2 of a freed record holds the next free number.
        LastDel = spM[size_t(n)].cb2;
        spM[size_t(n)] = sp;
        return n;
    }
    spM.push_back(sp);
    return key[0];
}

void TSpMem::DelSpoj(int32_t Ind) {
    // A negative cb1 marks a freed record, so deleting it twice does not put it into the chain
    // twice.
    if (Ind <= 0 || Ind >= Count() || spM[size_t(Ind)].cb1 < 0)
        return;
    TSpoj& s = spM[size_t(Ind)];
    if ((s.atr & 0x0F) > 1) {
        --s.atr;
        return;
    }
    const int32_t key[3] = {Ind, s.cb1, s.cb2};
    spI.DelKey(key);
    s = TSpoj{-1, LastDel, 0, 0};
    LastDel = Ind;
}

int32_t TSpMem::FindSpoj(int32_t ib1, int32_t ib2) {
    // The ends may come in either order; 0 means that there is no such connection.
    int32_t key[3] = {0, std::min(ib1, ib2), std::max(ib1, ib2)};
    return spI.FindKey(key) ? key[0] : 0;
}

void TSpMem::NulujAtrMal() {
    // Drops the two top bits, where a drawing pass sets its mark, and keeps the use count in the
    // low four.
    for (TSpoj& s : spM)
        s.atr &= 0x3F;
}

const TSpoj* TSpMem::Spoj(int32_t Ind) const {
    // A cb1 of 0 is valid: it belongs to a circle by centre. A negative one is a freed record.
    return Ind > 0 && Ind < Count() && spM[size_t(Ind)].cb1 >= 0 ? &spM[size_t(Ind)] : nullptr;
}

// Opening

TFytObj::TFytObj(const std::string& aFileName, uint32_t mode)
    : FFileName(platform::ChangeFileExt(aFileName, ".GMP")) {
    ProgressList().Start("Čtu " + FFileName, 0, "");
    try {
        Cti(mode);
    } catch (...) {
        // The progress display must be closed on the error path too, before the exception goes on
        // to the caller.
        ProgressList().Stop(-1);
        throw;
    }
    if (status == 0)
        sZak = 1;
    ProgressList().Stop(-1);
}

TFytObj::~TFytObj() {
    GreF.reset();
    if (IndShx != 0 || IndZnx != 0)
        UvolniShxZnx(IndShx, IndZnx, false);
}

bool TFytObj::ReadAt(int64_t ofs, void* buf, int64_t count) {
    return CtiVSouboru(*f, ofs, buf, count);
}

void TFytObj::Cti(uint32_t mode) {
    // The name is matched without regard to case; if nothing matches, the stream gets it as given.
    const std::string found = platform::FindFileNoCase(FFileName);
    f = std::make_unique<TBufStream>(found.empty() ? FFileName : found, mode, FytBuf);
    FSize = f->GetSize();
    // The top 24 bits of mag2 must be 0xABCDEF; the low byte is the format version, so 0xABCDEF04
    // is version 4. Any other header ends with status 1.
    if (!ReadAt(0, &hZak, ZakLen) || (hZak.mag2 >> 8) != 0xABCDEF ||
        (hZak.mag1 != 0xDEB11E01 && hZak.mag1 != 0xDEB30E01)) {
        status = 1;
        return;
    }
    const std::string folder = platform::ExtractFilePath(FFileName);
    const std::string znx = TrimBlanks(PascalStr(hZak.znx, sizeof hZak.znx));
    if (!znx.empty())
        OtevriShxZnx(znx, IndShx, IndZnx, folder);
    // Reading the nodes loads their points, so without the list the work stops here, before any
    // object is read.
    if (!msez.OpenSez(folder + TrimBlanks(PascalStr(hZak.sez, sizeof hZak.sez)), mode)) {
        status = -2;
        return;
    }
    // The groups and their prefixes; a table that does not fit ends where the file does.
    const int64_t nskup = std::min<int64_t>(hZak.nskup, (FSize - ZakLen) / 36);
    // First come all the records of 32 bytes, then all the prefixes of 4, hence the 36 for a group
    // in the limit.
    fskW.resize(size_t(nskup));
    ReadAt(ZakLen, fskW.data(), nskup * 32);
    std::vector<uint16_t> pc(size_t(nskup) * 2);
    ReadAt(ZakLen + nskup * 32, pc.data(), nskup * 4);
    for (int64_t i = 0; i < nskup; ++i)
        fpcW.push_back(MakeGseTklc(pc[size_t(2 * i)], pc[size_t(2 * i + 1)], 0));
    // An object takes 60 bytes, and the count is cut to what the file has room for: 200 bytes left
    // with a count of 5 give 3.
    const int64_t nobj = hZak.aobj < 0 ? 0 : std::clamp<int64_t>((FSize - hZak.aobj) / 60, 0, hZak.nobj);
    fobW.resize(size_t(nobj));
    ReadAt(hZak.aobj, fobW.data(), nobj * 60);
    fuzly.resize(fobW.size());
    // The node lists follow one another in object order without lengths of their own, so ofs runs
    // on from object to object and none can be skipped.
    int64_t ofs = hZak.auz;
    for (size_t i = 0; i < fobW.size(); ++i) {
        CtiUzly(ofs, fuzly[i]);
        if ((i + 1) % 50 == 0)
            ProgressList().SetHotovo(static_cast<int32_t>(i + 1));
    }
    // Must follow the nodes: old graphic records name points by number, and PrevedZaznam finds
    // just those that are loaded by now.
    OtevriGre();
    JeDvanact = msez.sez->JeDvanact();
}

void TFytObj::CtiUzly(int64_t& ofs, std::vector<TUzelM>& uz) {
    // The file lists points, memory keeps edges: points 5, 6, 7 and an end record become the edges
    // 5-6 and 6-7 and the end record. An edge has its attributes at the point where it starts,
    // which is why atr lags one point behind.
    bool zacatek = true;
    int32_t pred = 0;
    TUzelM atr; // the attributes of the previous point, for the connection that leaves it
    TUzel u;
    while (ReadAt(ofs, &u, 8)) {
        ofs += 8;
        // Zero or a negative number ends a chain and is kept as a node with that value in indspo;
        // -3 and below end the object as well.
        if (u.pbod <= 0) {
            uz.push_back({u.pbod, u.pzns, static_cast<uint8_t>(u.pgeo), u.pstc, 0});
            zacatek = true;
            if (u.pbod <= -3)
                return;
            continue;
        }
        // The high 16 bits name the group, counted from 1, the low 16 the point: 0x00020005 is
        // point 5 with the prefix fpcW[1]. An unknown group gives an empty prefix.
        const uint32_t skup = static_cast<uint32_t>(u.pbod) >> 16;
        GseTklc cb = skup >= 1 && skup <= fpcW.size() ? fpcW[skup - 1] : GseTklc{};
        cb.bo = static_cast<uint16_t>(u.pbod & 0xFFFF);
        int32_t n = 0;
        msez.LoadBod(cb, n);
        // The record has room for one symbol, so at a point of several nodes the last one read
        // decides.
        if (TSezRec* r = msez.Rec(n))
            r->znb = u.pznb;
        const int32_t g = std::abs(int32_t{u.pgeo});
        // The sign becomes a flag bit: -2 is kept as 2 with GeoZaporny.
        const uint8_t geo = static_cast<uint8_t>((g & 0x3F) | (u.pgeo < 0 ? GeoZaporny : 0));
        if (!zacatek) {
            TSpoj sp{pred, n, 0, 0};
            bool ot = false;
            const int32_t i = mSpo.AddSpoj(sp, ot);
            uz.push_back({i, atr.zns, static_cast<uint8_t>(atr.geo | (ot ? GeoOtoceny : 0)), atr.stc, 0});
        }
        pred = n;
        atr = {0, u.pzns, geo, u.pstc, 0};
        if (zacatek && g == 4) {
            // A circle by centre: the connection to no point, then the radius record.
            TSpoj sp{n, 0, 0, 0};
            // n to 0 is stored as 0 to n and reversed, so StartBod gives the centre and KonecBod
            // gives 0.
            bool ot = false;
            const int32_t i = mSpo.AddSpoj(sp, ot);
            uz.push_back({i, atr.zns, static_cast<uint8_t>(atr.geo | (ot ? GeoOtoceny : 0)), atr.stc, 0});
            int32_t extra[2];
            if (!ReadAt(ofs, extra, 8))
                return;
            ofs += 8;
            // xxx 1 says that indspo is a plain number here, so that the walks do not take the
            // radius for a connection.
            uz.push_back({extra[1], 0, 0, 0, 1});
        }
        zacatek = false;
    }
}

// The graphic part

void TFytObj::OtevriGre() {
    const uint32_t verze = hZak.mag2 & 0xFF;
    const int64_t od = hZak.agre, az = hZak.apcb;
    if (verze >= 4) {
        // Offsets that do not describe a piece of the file leave GreF null; the drawing then opens
        // without a graphic part.
        if (od < ZakLen || az <= od || az > FSize)
            return;
        const std::string jm = UniqueTempFileName("GRE", ".GBN");
        try {
            {
                // The inner block closes the stream before TGre_Obj opens the same file. 40000
                // bytes are copied as 16384, 16384 and 7232.
                TBufStream out(jm, fmCreate, GreBlok);
                std::vector<uint8_t> blok(GreBlok);
                for (int64_t p = od; p < az; p += GreBlok) {
                    const int32_t n = static_cast<int32_t>(std::min<int64_t>(GreBlok, az - p));
                    ReadAt(p, blok.data(), n);
                    out.Write(blok.data(), n);
                }
            }
            GreF = std::make_unique<TGre_Obj>(jm, 155, false, true, true);
        } catch (...) {
            // Otherwise the temporary file and its .GBA companion would stay behind after a
            // failure.
            std::remove(jm.c_str());
            std::remove(platform::ChangeFileExt(jm, ".GBA").c_str());
            throw;
        }
        return;
    }
    // Older versions have no ready GRE file inside. An empty one is made and the records are
    // converted into it, first those from agre up to apcb, then those up to the end of the file.
    // In memory the header counts as version 5 from here on.
    hZak.mag2 = 0xABCDEF05;
    wrtexty = true;
    const std::string jm = UniqueTempFileName("GRE", ".GBN");
    try {
        GreF = std::make_unique<TGre_Obj>(jm, 155, true, false, false);
    } catch (...) {
        std::remove(jm.c_str());
        std::remove(platform::ChangeFileExt(jm, ".GBA").c_str());
        throw;
    }
    PrevedStaraGrafika(od, az);
    PrevedStaraGrafika(az, FSize);
}

void TFytObj::PrevedStaraGrafika(int64_t od, int64_t az) {
    if (od < ZakLen)
        return;
    az = std::min(az, FSize);
    GtHlava h;
    std::vector<uint8_t> body;
    // The step is at least the 14 header bytes, so the walk comes to an end; a record that runs
    // past the section stops it.
    for (int64_t p = od; p + 14 <= az && ReadAt(p, &h, 14); p += 14 + h.enext) {
        if (p + 14 + h.enext > az)
            return;
        if (h.etyp & 0x80)
            continue;
        body.assign(h.enext, 0);
        ReadAt(p + 14, body.data(), h.enext);
        // The attributes are the last eatr bytes of the body: with enext 40 and eatr 10 the
        // converter sees 30 bytes. A count larger than the body is taken as 0.
        const int32_t atr = h.eatr <= h.enext ? h.eatr : 0;
        GtElemRec& R = GreF->R;
        // R is the one work record of GreF and still holds the previous element, so its header and
        // body are set anew.
        R.ge = h;
        R.ge.eatr = static_cast<uint8_t>(atr);
        R.gt = GtTelo{};
        if (!PrevedZaznam(h.etyp & 0x3F, body.data(), h.enext - atr))
            continue;
        std::copy(body.end() - atr, body.end(), R.ga.begin());
        R.ElInd = GreF->ge0.v.poc + 1;
        R.Kompl = false;
        GreF->WriteGrElement();
    }
}

// The old body in old (len bytes) as the GRE body of the work record; false drops the record.
bool TFytObj::PrevedZaznam(uint8_t typ, const uint8_t* old, int32_t len) {
    GtElemRec& R = GreF->R;
    const auto u16 = [&](int32_t at) {
        uint16_t v = 0;
        std::memcpy(&v, old + at, 2);
        return v;
    };
    // A text body of old from at: point, angle, size, font and the text; false when it does not fit.
    const auto text = [&](GtTxt& t, int32_t bod, int32_t uhel, int32_t vel, int32_t font, int32_t tx) {
        // tx is the place of the length byte: with tx 15 and 5 characters the body needs at least
        // 21 bytes.
        if (len < tx + 1 || len < tx + 1 + old[tx])
            return false;
        std::memcpy(&t.P, old + bod, 8);
        t.AtrP.fi = u16(uhel);
        t.AtrP.vel = u16(vel);
        t.Font = old[font];
        std::memcpy(t.t, old + tx, size_t(old[tx]) + 1);
        return true;
    };
    const auto bod = [&](int32_t at, TBoYX& yx) {
        GseTklc cb;
        std::memcpy(&cb, old + at, 6);
        cb.ku &= 0x7FFF;
        int32_t n = 0;
        // A point that no object uses is not loaded, so a record tied to it is dropped.
        const TSezRec* r = msez.FindBod(MakeCisloBoduK(cb, 0), n);
        if (r)
            yx = r->B.YX();
        return r != nullptr;
    };
    switch (typ) {
    case etxt:
        if (!text(R.gt.tx, 0, 10, 12, 14, 15))
            return false;
        // The 14 are 8 bytes of point, 4 of angle and size, the font and the length byte.
        R.LenTelo = 14 + R.gt.tx.t[0];
        GreF->FgrTextOci(R.ge, R.gt.tx);
        return true;
    case epocb: {
        TBoYX yx;
        if (len < 22 || !bod(0, yx))
            return false;
        GtPoCB& pc = R.gt.pc;
        std::memcpy(&pc.cb, old, 6);
        std::memcpy(pc.tx, old + 6, 3);
        pc.font = old[9];
        int32_t dy = 0, dx = 0;
        std::memcpy(&dy, old + 10, 4);
        std::memcpy(&dx, old + 14, 4);
        // Offsets far out of the drawing wrap as the 32-bit coordinates of the file do.
        const auto posun = [](int32_t c, int32_t d) {
            return static_cast<int32_t>(int64_t{c} + int64_t{d} * 10);
        };
        // Offsets count in tens of the coordinate unit: 25 moves the text by 250.
        pc.p = {posun(yx.yb, dy), posun(yx.xb, dx)};
        pc.atrP.vel = u16(18);
        pc.atrP.fi = u16(20);
        R.LenTelo = 22;
        R.ge.elr = ReducedLim({yx, yx});
        hZak.Je_popcb = 1;
        return true;
    }
    case eome1:
    case eomer: {
        Gtomer1& om = R.gt.om;
        const bool cisla = typ == eomer;
        // Two point numbers of 6 bytes stand in place of two points of 8, so what follows moves by
        // z: md lies at 12 instead of 16.
        const int32_t z = cisla ? -4 : 0; // the numbered form is four bytes shorter
        if (len < 17 + z)
            return false;
        if (cisla) {
            if (!bod(0, om.b1) || !bod(6, om.b2))
                return false;
            // The numbers have been replaced by coordinates, so the record takes the type that
            // carries them; its two top bits are kept.
            R.ge.etyp = static_cast<uint8_t>((R.ge.etyp & 0xC0) | eome1);
        } else {
            std::memcpy(&om.b1, old, 8);
            std::memcpy(&om.b2, old + 8, 8);
        }
        om.md = old[16 + z];
        if (!text(om.om, 17 + z, 27 + z, 29 + z, 31 + z, 32 + z))
            return false;
        // 17 bytes for both points and md, then the 14 of a text without its characters.
        R.LenTelo = 31 + om.om.t[0];
        GreF->FgrTextOci(R.ge, om.om);
        return true;
    }
    case esraf:
        if (len < 35)
            return false;
        std::memcpy(&R.gt.sr, old, 35);
        R.LenTelo = 35;
        GreF->PlnSrafrohy(R.gt.sr);
        GreF->PlnLimTx();
        R.ge.elr = ReducedLim(GreF->LimTx);
        return true;
    default:
        // Nothing says what the other old records carried.
        return false;
    }
}

// The object walk

void TFytObj::StartObjekty(const tLimita& limh, bool BezLimit) {
    h_limita = limh;
    Cti_Bez_Limit = BezLimit;
    // Stands before the first object, so uzM is empty until NextObjekt or GotoObjekt succeeds.
    FObj = -1;
}

bool TFytObj::NextObjekt() {
    while (++FObj < static_cast<int32_t>(fobW.size())) {
        const TObjekt& o = fobW[size_t(FObj)];
        if (Cti_Bez_Limit || PrunikLimita(o.olim, h_limita)) {
            Objekt = o;
            return true;
        }
    }
    // From here uzM gives the empty list, while Objekt still holds the last object found.
    FObj = static_cast<int32_t>(fobW.size());
    return false;
}

bool TFytObj::GotoObjekt(int32_t I) {
    // A wrong number leaves the current object as it was. A call inside a NextObjekt walk moves
    // the walk too, which then goes on from I + 1.
    if (I < 0 || I >= static_cast<int32_t>(fobW.size()))
        return false;
    FObj = I;
    Objekt = fobW[size_t(I)];
    return true;
}

const std::vector<TUzelM>& TFytObj::uzM() const {
    static const std::vector<TUzelM> none;
    return FObj >= 0 && FObj < static_cast<int32_t>(fuzly.size()) ? fuzly[size_t(FObj)] : none;
}

int32_t TFytObj::StartBod(const TUzelM& u) const {
    // Undoes the ordering of AddSpoj: the connection 4-9 with GeoOtoceny starts at 9. End records
    // and radius nodes give 0.
    const TSpoj* s = u.xxx == 0 && u.indspo > 0 ? mSpo.Spoj(u.indspo) : nullptr;
    return s ? ((u.geo & GeoOtoceny) ? s->cb2 : s->cb1) : 0;
}

int32_t TFytObj::KonecBod(const TUzelM& u) const {
    const TSpoj* s = u.xxx == 0 && u.indspo > 0 ? mSpo.Spoj(u.indspo) : nullptr;
    return s ? ((u.geo & GeoOtoceny) ? s->cb1 : s->cb2) : 0;
}

std::string TFytObj::JmenoZnacky(int32_t sada, uint8_t kod) const {
    const TZnakZnx* z = ZnakVeSlotu(IndZnx, sada, kod);
    return z ? TrimBlanks(z->Jmeno()) : std::string{};
}

// Texts

std::string TFytObj::TiskCisObj(int32_t ocisl) const {
    return ObrCbToStrEx(ocisl, false);
}

std::string TFytObj::TiskVnejObj(int32_t ocisl) const {
    return ObrCbToStrEx(ocisl, hZak.ku_dvoji != 0);
}

std::string TFytObj::TiskObjektu() const {
    const TObjekt& o = Objekt;
    std::string s = std::to_string(o.okat);
    // Level -4 is shown without a number, and an okul of 13 is left out for it.
    if (o.okat != -4)
        s += " " + BezNulNaKonci(TiskCisObj(o.ocisl));
    if (o.okul != 0 && !(o.okat == -4 && o.okul == 13))
        s += platform::Format("%3d", {int32_t{o.okul}});
    if (o.ovnej != 0)
        s += " -" + BezNulNaKonci(TiskVnejObj(o.ovnej));
    if (o.oid != 0)
        s += " ;ID=" + std::to_string(o.oid);
    return s;
}

std::string TFytObj::RadekBodu(int32_t bod, const TUzelM* u) const {
    // bod must be a loaded point, as r is used without a test; ObjToStrings checks that before it
    // calls.
    const TSezRec* r = msez.Rec(bod);
    std::string s = GseTklcToStr(r->CbN.c3) + "  " + platform::Format("%-13.3f", {r->B.Ys * 0.001}) +
                    platform::Format("%-13.3f", {r->B.Xs * 0.001});
    const std::string zns = u ? JmenoZnacky(2, u->zns) : std::string{};
    if (Objekt.okat != -9) {
        const std::string znb = JmenoZnacky(1, r->znb);
        s += " " + (znb.empty() ? std::string(7, ' ') : platform::AnsiCodec().ToUtf8(znb));
    }
    if (u) {
        const int32_t geo = (u->geo & 0x0F) * ((u->geo & GeoZaporny) ? -1 : 1);
        s += platform::Format(" %d", {DekodujBajtKodu(u->stc)}) + platform::Format("%3d", {geo}) + " " +
             platform::AnsiCodec().ToUtf8(zns);
    }
    // On level -9 a name containing 2.06 shows as a minus in front of the line, and the point
    // symbol column is left out.
    if (Objekt.okat == -9)
        s = (zns.find("2.06") != std::string::npos ? "-" : " ") + s;
    return s;
}

void TFytObj::ObjToStrings(std::vector<std::string>& ss, const TDPoint& b, bool bliz, bool mazat) {
    if (mazat)
        ss.clear();
    const TObjekt& o = Objekt;
    if (o.ovym != 0 && o.otyp == 1)
        ss.push_back(platform::Format("Délka=%0.2f", {o.ovym * 0.01}));
    else if (o.ovym != 0 && o.otyp == 2)
        ss.push_back(platform::Format("Plocha=%0.2f", {o.ovym * 0.1}));
    int32_t pocet = 0;
    const auto radek = [&](int32_t bod, const TUzelM* u) {
        const TSezRec* r = msez.Rec(bod);
        if (!r) {
            ss.push_back("chyba");
            return;
        }
        const TDPoint p{r->B.Xs * 0.001, r->B.Ys * 0.001};
        const char* mark = bliz && DPointsNear(p, b, 0.005) ? "»" : " ";
        ss.push_back(platform::Format("%s%4d %s", {mark, ++pocet, RadekBodu(bod, u)}));
    };
    int32_t konec = 0; // the end point of the chain so far
    for (const TUzelM& u : uzM()) {
        if (u.xxx != 0)
            continue;
        if (u.indspo <= 0) {
            // A node prints its start point, so the last point of a chain is added when the chain
            // ends: edges 5-6 and 6-7 give 5, 6, 7 and then "0". A circle by centre has no end
            // point and gives just its centre.
            if (konec != 0)
                radek(konec, nullptr);
            ss.push_back("0");
            konec = 0;
            continue;
        }
        radek(StartBod(u), &u);
        konec = KonecBod(u);
    }
}

// Features

void TFytObj::AnalFeature(const std::function<void(TFytObj&)>& proc) {
    if (!proc)
        return;
    // The first number past the end stops the loop, and the last object stays current. proc must
    // not move the reader if it still needs the object it was given.
    for (int32_t i = 0; GotoObjekt(i); ++i)
        proc(*this);
}

int32_t TFytObj::GetFeatId(TMemRec& fe) {
    // A record of another length than the keys gets nothing and the result is 0; otherwise fe is
    // emptied first and the result is its new count.
    if (fe.LenRec() != FeatKeyLen)
        return 0;
    fe.Count0();
    const TObjekt& o = Objekt;
    if (o.opopis == 1 && o.ocisl != 0)
        AddFeatKey(fe, fkPopis, o.okat, 0);
    AddFeatKey(fe, fkZnacka, o.okat, 0, ZnackaKultury(o.okul));
    int32_t konec = 0;
    const auto znacka = [&](int32_t bod) {
        if (const TSezRec* r = msez.Rec(bod))
            AddFeatKey(fe, fkZnacka, o.okat, 0, JmenoZnacky(1, r->znb));
    };
    for (const TUzelM& u : uzM()) {
        if (u.xxx != 0)
            continue;
        if (u.indspo <= 0) {
            // As in ObjToStrings the end point comes with the end of the chain; if konec is 0, Rec
            // finds nothing and no key is added.
            znacka(konec);
            konec = 0;
            continue;
        }
        AddFeatKey(fe, fkLinie, o.okat, u.stc);
        znacka(StartBod(u));
        AddFeatKey(fe, fkZnacka, o.okat, 0, JmenoZnacky(2, u.zns));
        konec = KonecBod(u);
    }
    return fe.Count();
}

} // namespace tarvo
