#include "formats/gre/dGreObj.h"

#include "display/DMapType.h"   // PrepinaceZBitu, PrepinaceDoBitu
#include "display/DgLvlColor.h" // LvlColorGlob
#include "formats/shx/Dshx_Znx.h"
#include "foundation/DPomUtil.h" // TProgressRun
#include "foundation/DStream.h"
#include "platform/Exception.h"
#include "platform/Files.h"
#include "platform/Path.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <optional>
#include <random>

namespace tarvo {

namespace {

constexpr uint16_t GreId = 19928;
constexpr int32_t BufSize = 32768;
constexpr int32_t HlavaLen = sizeof(GtHlava);
constexpr int32_t AdrLen = sizeof(GtAdrRed);
constexpr int32_t XorFrom = 171, XorTo = 199; // the scrambled bytes of the header

constexpr tLimRed EmptyLimRed() {
    return {0x7FFF7FFF, static_cast<int32_t>(0x80008000u)};
}

int32_t PackOko(int16_t y, int16_t x) {
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint16_t>(x)) << 16 | static_cast<uint16_t>(y));
}

int16_t OkoY(int32_t packed) {
    return static_cast<int16_t>(packed & 0xFFFF);
}

int16_t OkoX(int32_t packed) {
    return static_cast<int16_t>(static_cast<uint32_t>(packed) >> 16);
}

std::string Upper(std::string s) {
    for (char& ch : s)
        ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    return s;
}

std::string Found(const std::string& name) {
    const std::string f = platform::FindFileNoCase(name);
    return f.empty() ? name : f;
}

void DeleteQuietly(const std::string& name) {
    std::remove(name.c_str());
}

} // namespace

TGreSettings& GreSettings() {
    static TGreSettings s;
    return s;
}

void ResetGreSettings() {
    GreSettings() = TGreSettings{};
}

int32_t KomplExt(uint8_t typk) {
    static constexpr int32_t ext[] = {0, 16, 0, 56, 30};
    return typk < 5 ? ext[typk] : 0;
}

uint8_t TGre_Obj::Nahodny() const {
    if (GreSettings().NahodnyXor)
        return GreSettings().NahodnyXor();
    static std::minstd_rand rng(std::random_device{}());
    return static_cast<uint8_t>(102 + rng() % 109);
}

void TGre_Obj::Fail(const std::string& text) const {
    throw platform::Exception(Base + platform::ExtractFileExt(nmfe) + "\r" + text);
}

// Opening

TGre_Obj::TGre_Obj(const std::string& jm, uint8_t typ, bool nova, bool reindex, bool echo) {
    FDatKlic.A11 = FDatKlic.A22 = 0.001;
    const std::string full = platform::ExpandFileName(jm);
    const std::string name = platform::ExtractFileName(full);
    const std::string ext = platform::ExtractFileExt(name);
    Base = platform::ExtractFilePath(full) + Upper(name.substr(0, name.size() - ext.size()));
    const bool fyt = (typ & GreFyt) != 0;
    nmfe = Found(Base + (fyt ? ".GBN" : ".GRN"));
    nmfa = Found(Base + (fyt ? ".GBA" : ".GRA"));
    FNova = nova;
    FOpenTyp = typ;
    GrLim = EmptyLimRed();
    hr = FHrRequest = GrLim;
    Open(typ, nova, reindex);
    const uint32_t mode = (typ & GreZapis) ? fmOpenReadWrite | fmShareDenyWrite : fmOpenRead | fmShareDenyNone;
    if (reindex) {
        fa = std::make_unique<TBufStream>(nmfa, fmCreate, BufSize);
        fa.reset();
        fa = std::make_unique<TBufStream>(nmfa, fmOpenReadWrite | fmShareDenyWrite, BufSize);
        Indexuj(echo);
    } else {
        fa = std::make_unique<TBufStream>(nmfa, mode, BufSize);
        ScanAdr();
    }
    OpenShxZnx();
}

void TGre_Obj::Open(uint8_t typ, bool nova, bool& reindex) {
    const uint32_t mode = (typ & GreZapis) ? fmOpenReadWrite | fmShareDenyWrite : fmOpenRead | fmShareDenyNone;
    const std::string ext = platform::ExtractFileExt(nmfe);
    if (!nova && !platform::FileExists(nmfe))
        throw platform::Exception("Soubor nenalezen " + Base + ext);
    ge0 = Gt_Ge0{};
    if (nova) {
        fe = std::make_unique<TBufStream>(nmfe, fmCreate, BufSize);
        fe.reset();
        fe = std::make_unique<TBufStream>(nmfe, fmOpenReadWrite | fmShareDenyWrite, BufSize);
        ge0.h = {0, eprvni, 252, 0, 0, EmptyLimRed()};
        GtVykres& v = ge0.v;
        v.id1 = GreId;
        v.stat = typ;
        v.ver = 4;
        v.znx[0] = 4;
        std::memcpy(v.znx + 1, "ZNAN", 4);
        VychoziHlavicka();
        WriteAt(*fe, 0, &ge0, sizeof ge0);
        reindex = true;
        return;
    }
    try {
        fe = std::make_unique<TBufStream>(nmfe, mode, BufSize);
    } catch (const platform::Exception&) {
        Fail("Soubor má chybnou struktůru");
    }
    const GtHlava& h = ge0.h;
    if (!ReadAt(*fe, 0, &ge0, sizeof ge0) || h.ekat != 0 || h.etyp != eprvni || h.eatr != 0 || h.ecomp != 0 ||
        h.enext != sizeof(GtVykres) || ge0.v.id1 != GreId)
        Fail("Soubor má chybnou struktůru");
    GtVykres& v = ge0.v;
    if (v.ver == 1) {
        std::memset(v.znx, 0, sizeof v.znx);
        v.znx[0] = 4;
        std::memcpy(v.znx + 1, "ZNAN", 4);
        std::memset(v.koment, 0, sizeof v.koment);
        v.koment[0] = 11;
        std::memcpy(v.koment + 1, "STARA VERZE", 11);
        v.mapmer = 1000;
        VychoziHlavicka();
    } else if (v.xor0 != 0) {
        Scramble(v.xor0);
    } else {
        v.xor1 = Nahodny();
        HesloKod(0x8000, GreSettings().HesloEdit);
        HesloKod(0x4000, GreSettings().HesloView);
    }
    v.stat = static_cast<uint8_t>((typ & 0x7F) | (v.stat & 0x80));
    if (!platform::FileExists(nmfa))
        reindex = true;
    if ((v.stat & GreZapis) && !(v.stat & GreFyt))
        PrepinaceZBitu(v.Gs_Stat);
}

void TGre_Obj::Scramble(uint8_t x) {
    auto* b = reinterpret_cast<uint8_t*>(&ge0.v);
    for (int32_t i = XorFrom; i <= XorTo; ++i)
        b[i] ^= x;
}

void TGre_Obj::OpenShxZnx() {
    const auto* z = ge0.v.znx;
    std::string znx(reinterpret_cast<const char*>(z + 1), std::min<size_t>(z[0], sizeof ge0.v.znx - 1));
    znx.erase(0, znx.find_first_not_of(' '));
    znx.erase(znx.find_last_not_of(' ') + 1);
    if (znx.empty())
        return;
    OtevriShxZnx(znx, IndShx, IndZnx, platform::ExtractFilePath(nmfe));
}

bool CtiVSouboru(TBufStream& s, int64_t ofs, void* buf, int64_t count) {
    if (count < 0 || ofs < 0 || ofs + count > s.GetSize())
        return false;
    if (count > 0) {
        s.Seek(ofs, platform::TSeekOrigin::soBeginning);
        s.Read(buf, static_cast<int32_t>(count));
    }
    return true;
}

bool TGre_Obj::ReadAt(TBufStream& s, int64_t ofs, void* buf, int32_t count) {
    return CtiVSouboru(s, ofs, buf, count);
}

void TGre_Obj::WriteAt(TBufStream& s, int64_t ofs, const void* buf, int32_t count) {
    s.Seek(ofs, platform::TSeekOrigin::soBeginning);
    s.Write(buf, count);
}

void TGre_Obj::JoinLim(const tLimRed& l) {
    RozsirLimRed(l, GrLim);
}

// The open scan: the drawing's extent from the address records.
void TGre_Obj::ScanAdr() {
    GtAdrRed a;
    for (int64_t ofs = 0; ReadAt(*fa, ofs, &a, AdrLen); ofs += AdrLen) {
        if ((a.ety & 0x80) || a.eka >= 0)
            continue;
        const tLimRed limr = a.limr;
        if ((a.ety & 0x3F) == ekomplex) {
            uint8_t ko[3];
            if (!ReadAt(*fe, int64_t{a.adr} + HlavaLen, ko, 3) || ko[2] != ekBunka_)
                continue;
            if (FOpenTyp != 255)
                Fail("Soubor má starou struktůru");
            JoinLim(limr);
            continue;
        }
        tLimRed red = limr;
        tLimita box;
        RozbalLimRed(red, box);
        if (box.lmin.xb >= -100000000)
            JoinLim(limr);
    }
}

void TGre_Obj::Indexuj(bool echo) {
    GrLim = EmptyLimRed();
    ge0.v.poc = 0;
    std::optional<TProgressRun> run;
    if (echo)
        run.emplace("Indexuji GMP", 0);
    fa->SetSize(0);
    GtHlava h;
    const int64_t size = fe->GetSize();
    for (int64_t ofs = 0; ReadAt(*fe, ofs, &h, HlavaLen) && ofs + HlavaLen + h.enext <= size;
         ofs += HlavaLen + h.enext) {
        const int32_t poc = ++ge0.v.poc;
        R.ElInd = poc;
        if (echo && poc % 100 == 0)
            ProgressList().SetHotovo(poc);
        const GtAdrRed a{static_cast<int32_t>(ofs), h.elr, h.ekat, h.etyp};
        WriteAt(*fa, int64_t{poc - 1} * AdrLen, &a, AdrLen);
        if (poc == 1 || (h.etyp & 0x80) || h.ekat >= 0)
            continue;
        if ((h.etyp & 0x3F) == ekomplex) {
            uint8_t ko[3];
            if (h.enext < 3 || !ReadAt(*fe, ofs + HlavaLen, ko, 3) || ko[2] != ekBunka_)
                continue;
            if (ge0.v.stat != 255)
                Fail("Soubor má starou struktůru");
        }
        JoinLim(h.elr);
    }
}

// Closing

TGre_Obj::~TGre_Obj() {
    GtVykres& v = ge0.v;
    const bool temp = (v.stat & GreDocasny) != 0;
    try {
        if (!temp && fe) {
            if (v.stat & GreZapis)
                PrepinaceDoBitu(v.Gs_Stat);
            v.xor0 = Nahodny();
            Scramble(v.xor0);
            if (v.stat & (GreHlavaZpet | GreZapis)) {
                WriteAt(*fe, 0, &ge0, sizeof ge0);
                fe->Flush();
            }
        }
    } catch (const platform::Exception&) {
        // A header that cannot be written back leaves the drawing as it was.
    }
    fa.reset();
    if (temp || v.ver == 1 || (v.stat & GreBezAdres))
        DeleteQuietly(nmfa);
    fe.reset();
    if (temp)
        DeleteQuietly(nmfe);
    if (IndShx != 0 || IndZnx != 0)
        UvolniShxZnx(IndShx, IndZnx, false);
}

// The walk

TDPoint TGre_Obj::ToWorld(const TBoYX& B) const {
    const T2DTransf& k = FDatKlic;
    return {k.A10 + k.A11 * B.xb + k.A12 * B.yb, k.A20 + k.A21 * B.xb + k.A22 * B.yb};
}

TDRect TGre_Obj::LimToWorld(const tLimita& L) const {
    const TDPoint a = ToWorld(L.lmin), b = ToWorld(L.lmax);
    return {std::min(a.X, b.X), std::min(a.Y, b.Y), std::max(a.X, b.X), std::max(a.Y, b.Y)};
}

void TGre_Obj::StartGrefAdr(const tLimita& lim, uint8_t, bool AllLim, bool AllKat) {
    FHrRequest = ReducedLim(lim);
    SetAllLim = AllLim;
    SetAllKat = AllKat;
}

void TGre_Obj::StartElemAdr() {
    hr = FHrRequest;
    R.ElInd = 0;
    fa->Seek(0, platform::TSeekOrigin::soBeginning);
    fe->Seek(0, platform::TSeekOrigin::soBeginning);
}

bool TGre_Obj::NextFa() {
    if (R.ElInd >= ge0.v.poc)
        return false;
    if (!ReadAt(*fa, int64_t{R.ElInd} * AdrLen, &R.ia, AdrLen))
        return false;
    ++R.ElInd;
    return true;
}

bool TGre_Obj::GetGrHlava() {
    R.LenTelo = 0;
    const int64_t adr = R.ia.adr;
    if (!ReadAt(*fe, adr, &R.ge, HlavaLen) || adr + HlavaLen + R.ge.enext > fe->GetSize() ||
        R.ge.eatr > R.ge.enext)
        return false;
    const int32_t len = R.ge.enext - R.ge.eatr;
    if (len > GtMaxTelo)
        return false;
    R.LenTelo = len;
    R.Kompl = (R.ge.etyp & 0x40) != 0;
    return true;
}

// The body and attributes of the head at ofs.
bool TGre_Obj::ReadTelo(int64_t ofs) {
    const int32_t len = R.LenTelo;
    if (!ReadAt(*fe, ofs + HlavaLen, R.gt.b, len) || !ReadAt(*fe, ofs + HlavaLen + len, R.ga.data(), R.ge.eatr))
        return false;
    const uint8_t t = R.ge.etyp & 0x3F;
    // Counts inside the body must stay within it. A line may count more vertices than GtMaxVrch when its
    // body holds them; its users take the first GtMaxVrch.
    if ((t == epline || t == epline1 || t == eplineYX) && len < 1)
        return false;
    const int32_t vrch = len > 0 ? R.gt.b[0] : 0;
    if ((t == epline && len < 2 + 22 * vrch) || (t == epline1 && len < 8 + 40 * vrch) ||
        (t == eplineYX && len < 2 + 12 * vrch))
        return false;
    if (t == etxt && (len < 14 || len < 14 + R.gt.tx.t[0]))
        return false;
    if (t == eome1 && (len < 31 || len < 31 + R.gt.om.om.t[0]))
        return false;
    return true;
}

bool TGre_Obj::GetGrTelo() {
    if ((R.ge.etyp & 0x3F) == ekomplex && !R.Kompl)
        return StartKomplElem();
    const int64_t ofs = R.Kompl ? rk.KompAdr : int64_t{R.ia.adr};
    return ReadTelo(ofs);
}

bool TGre_Obj::StartKomplElem() {
    rk.ElInd = R.ElInd;
    rk.ElAdr = R.ia.adr;
    rk.KompInd = 0;
    rk.KompAdr = 0;
    R.gt = GtTelo{};
    uint8_t* b = R.gt.b;
    if (R.ge.enext < 3 || !ReadAt(*fe, rk.ElAdr + HlavaLen, b, 3))
        return false;
    const int32_t ext = KomplExt(R.gt.ko.typk);
    if (3 + ext > R.ge.enext || !ReadAt(*fe, rk.ElAdr + HlavaLen + 3, b + 3, ext) ||
        !ReadAt(*fe, rk.ElAdr + HlavaLen + 3 + ext, R.ga.data(), R.ge.eatr))
        return false;
    rk.KompNext = HlavaLen + 3 + ext;
    rk.h = R.ge;
    rk.s = R.gt.ko;
    return true;
}

bool TGre_Obj::NextKomplElem() {
    ++rk.KompInd;
    if (rk.KompInd == 1)
        rk.KompAdr = rk.ElAdr;
    if (rk.KompInd > rk.s.PocEl)
        return false;
    rk.KompAdr += rk.KompNext;
    const int64_t end = rk.ElAdr + HlavaLen + rk.h.enext;
    // A component must lie inside its complex element.
    if (!ReadAt(*fe, rk.KompAdr, &R.ge, HlavaLen) || rk.KompAdr + HlavaLen + R.ge.enext > end ||
        R.ge.eatr > R.ge.enext || R.ge.enext - R.ge.eatr > GtMaxTelo) {
        rk.KompInd = rk.s.PocEl + 1;
        return false;
    }
    R.LenTelo = R.ge.enext - R.ge.eatr;
    rk.KompNext = R.ge.enext + HlavaLen;
    R.Kompl = true;
    return true;
}

int32_t TGre_Obj::MapColor(int32_t k) const {
    const int32_t i = k + 127;
    const TKatCol& t = *LvlColorGlob().Current;
    return i >= 0 && i < static_cast<int32_t>(t.size()) ? t[static_cast<size_t>(i)] : 0;
}

bool TGre_Obj::NextElem() {
    while (NextFa()) {
        const GtAdrRed& a = R.ia;
        if (a.ety & 0x80)
            continue;
        if (!SetAllKat && a.eka != 0 && MapColor(a.eka) == 0)
            continue;
        const tLimRed limr = a.limr;
        if (!SetAllLim && !PrunikLimRed(limr, hr))
            continue;
        if (GetGrHlava())
            return true;
    }
    return false;
}

bool TGre_Obj::NextElemTyp(GtElSet elt) {
    while (NextElem()) {
        const int32_t t = R.ia.ety & 0x3F;
        if (t <= 15 && (elt >> t & 1))
            return true;
    }
    return false;
}

bool TGre_Obj::NastavGreIdent(int32_t aIdo) {
    R.ElInd = aIdo;
    if (aIdo < 1 || !ReadAt(*fa, int64_t{aIdo - 1} * AdrLen, &R.ia, AdrLen))
        return false;
    R.Kompl = false;
    return GetGrHlava() && GetGrTelo();
}

// Writing

void TGre_Obj::WriteGrElement() {
    GtElemRec& e = R;
    e.ge.enext = static_cast<uint16_t>(e.LenTelo + e.ge.eatr);
    const bool kompl = (e.ge.etyp & 0x3F) == ekomplex && !e.Kompl;
    const int32_t telo = kompl ? 3 + KomplExt(e.gt.ko.typk) : e.LenTelo;
    int64_t ofs;
    if (e.Kompl) {
        e.ge.etyp |= 0x40;
        ofs = Wk.KompAdr;
        Wk.KompInd = std::max<int32_t>(Wk.KompInd, e.ElInd);
        Wk.KompAdr += e.ge.enext + HlavaLen;
    } else if (e.ElInd > ge0.v.poc) {
        e.ElInd = ++ge0.v.poc;
        ofs = fe->GetSize();
        const GtAdrRed a{static_cast<int32_t>(ofs), e.ge.elr, e.ge.ekat, e.ge.etyp};
        WriteAt(*fa, int64_t{e.ElInd - 1} * AdrLen, &a, AdrLen);
    } else {
        GtAdrRed a;
        GtHlava old;
        if (!ReadAt(*fa, int64_t{e.ElInd - 1} * AdrLen, &a, AdrLen) || !ReadAt(*fe, a.adr, &old, HlavaLen) ||
            e.ge.enext > old.enext)
            Fail("Prvek je delší než uložený");
        ofs = a.adr;
        const tLimRed limr = a.limr, elr = e.ge.elr;
        if (limr.mi != elr.mi || limr.ma != elr.ma || a.eka != e.ge.ekat || a.ety != e.ge.etyp) {
            const GtAdrRed n{a.adr, e.ge.elr, e.ge.ekat, e.ge.etyp};
            WriteAt(*fa, int64_t{e.ElInd - 1} * AdrLen, &n, AdrLen);
        }
    }
    if (kompl) {
        Wk.ElInd = e.ElInd;
        Wk.ElAdr = ofs;
        Wk.KompAdr = ofs + HlavaLen + telo;
        Wk.KompInd = 0;
        Wk.h = e.ge;
        Wk.s = e.gt.ko;
    }
    WriteAt(*fe, ofs, &e.ge, HlavaLen);
    WriteAt(*fe, ofs + HlavaLen, e.gt.b, telo);
    WriteAt(*fe, ofs + HlavaLen + telo, e.ga.data(), e.ge.eatr);
    wrtexty = true;
    const tLimRed elr = e.ge.elr;
    const uint8_t t = e.ge.etyp & 0x3F;
    if (t != eprvni && OkoY(elr.mi) != 32767 && !(kompl && e.gt.ko.typk == ekPBunka))
        JoinLim(elr);
}

// The reduced extent

tLimRed ReducedLim(const tLimita& L) {
    TLimOka c;
    LimitaToOka(L, c);
    return {PackOko(c.ymin, c.xmin), PackOko(c.ymax, c.xmax)};
}

TDPoint RedToDPoint(int32_t a) {
    return {OkoX(a) * 65536.0 / 1000, OkoY(a) * 65536.0 / 1000};
}

TDRect LimRedToDRect(const tLimRed& red) {
    const TDPoint a = RedToDPoint(red.mi);
    const TDPoint b = red.mi == red.ma ? TDPoint{a.X + 100, a.Y + 100} : RedToDPoint(red.ma);
    return {a.X, a.Y, b.X, b.Y};
}

} // namespace tarvo
