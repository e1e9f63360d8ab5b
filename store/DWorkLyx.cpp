#include "store/DWorkLyx.h"

#include "foundation/DSysUtil_Scramble.h"
#include "foundation/DSysUtil_Text.h"
#include "foundation/SIGLIB.h" // InitLRectEmpty
#include "foundation/SIGLIB_CodePage.h"

#include <algorithm>
#include <string.h> // explicit_bzero

namespace tarvo {

namespace {

constexpr uint8_t TypLine12 = 121, TypLine15 = 115;

void ReadNumberX(const TCisloBodu0& x, TCisloBoduK& n) {
    n.Kat = -1;
    n.c3 = x.c3;
    n.c3.ku %= 10000;
    n.ver = x.ver;
}

TCisloBodu0 WriteNumberX(const TCisloBoduK& n) {
    return {n.c3, n.ver};
}

// The part of DbAlias0 behind its key, scrambled or restored by the same operation.
void ScrambleDbAlias0(TDbAlias0& rec) {
    const std::span<uint8_t> all(reinterpret_cast<uint8_t*>(&rec), sizeof rec);
    const auto part = all.subspan(sizeof rec.XorKod);
    XorBuf(part, part, rec.XorKod);
}

// The third generation's 15-digit prefix holds a territory and survey number of its own.
bool MaSkcM(const TReposHdrM1& h) {
    return ReposGeneration(h.TypRepository) == tre_QY5 && h.SkcM.Kat >= 600000;
}

} // namespace

TTypRepository ReposGeneration(uint8_t typRepository) {
    switch (typRepository) {
    case tre_QY2:
        return tre_QY2;
    case tre_QY5:
        return tre_QY5;
    default:
        return tre_QYD;
    }
}

TSezTyp ReposSezTyp(TTypRepository generation) {
    switch (generation) {
    case tre_QY2:
        return ss_qyd2;
    case tre_QY5:
        return ss_qy15;
    default:
        return ss_qyd;
    }
}

std::vector<uint8_t> CatalogueRecordPel(std::span<const uint8_t> stored) {
    TElemRecHdr head{};
    head.eh.Typ = TypDataRec;
    head.eh.Lvl = 1;
    InitLRectEmpty(head.eh.LimL);
    head.eh.DLen = int32_t(stored.size());
    head.eh.EFlag = EFlagSystem;
    std::vector<uint8_t> pel(sizeof head + stored.size());
    std::memcpy(pel.data(), &head, sizeof head);
    std::memcpy(pel.data() + sizeof head, stored.data(), stored.size());
    return pel;
}

int32_t CisloZpmzHdr(const TReposHdrM1& h) {
    return MaSkcM(h) ? h.SkcM.Zpmz : h.hdrM.ZpmzD.nac;
}

int64_t PredcisliHdr(TReposHdrM1& h) {
    if (ReposGeneration(h.TypRepository) != tre_QY5)
        return int64_t(h.hdrM.ZpmzD.ku) * 10000 + h.hdrM.ZpmzD.nac;
    if (!MaSkcM(h)) {
        h.SkcM.Zpmz = h.hdrM.ZpmzD.nac;
        h.SkcM.Kat = h.KATUZE_KOD;
    }
    return int64_t(h.SkcM.Kat) * 100000 + h.SkcM.Zpmz;
}

TDefLyxParamN DefParXToN(const TDefLyxParamX& x) {
    TDefLyxParamN n;
    std::memcpy(reinterpret_cast<uint8_t*>(&n), x.Head, sizeof x.Head);
    ReadNumberX(x.IntCb, n.IntCbD);
    ReadNumberX(x.NahCb, n.NahCbD);
    std::memcpy(n.aSymPar, x.aSymPar, sizeof n.aSymPar);
    n.DrawScale = x.DrawScale;
    n.LomBod_Kriz = x.LomBod_Kriz;
    n.LomBod_Ochr = x.LomBod_Ochr;
    n.Lin_IDF = x.Lin_IDF;
    n.Txt_IDF = x.Txt_IDF;
    n.Znb_IDF = x.Znb_IDF;
    return n;
}

void DefParNToX(const TDefLyxParamN& n, TDefLyxParamX& x) {
    std::memcpy(x.Head, &n, sizeof x.Head);
    x.IntCb = WriteNumberX(n.IntCbD);
    x.NahCb = WriteNumberX(n.NahCbD);
    std::memcpy(x.aSymPar, n.aSymPar, sizeof x.aSymPar);
    x.DrawScale = n.DrawScale;
    x.LomBod_Kriz = n.LomBod_Kriz;
    x.LomBod_Ochr = n.LomBod_Ochr;
    x.Lin_IDF = n.Lin_IDF;
    x.Txt_IDF = n.Txt_IDF;
    x.Znb_IDF = n.Znb_IDF;
}

std::string LokIDToStr(const uint16_t (&lokID)[4]) {
    return TrimA(Rad50WordsToStr(lokID));
}

void StrToLokID(std::string_view text, uint16_t (&lokID)[4]) {
    const std::string ansi = TrimA(Utf8ToAnsi(text)).substr(0, 12);
    const auto words = StrToRad50Words(ansi, 4);
    std::copy_n(words.begin(), 4, lokID);
}

std::string HintFromHdrD(const char (&hint)[80]) {
    return AnsiToUtf8(std::string_view(hint, strnlen(hint, sizeof hint - 1)));
}

void HintToHdrD(std::string_view text, char (&hint)[80]) {
    const std::string ansi = Utf8ToAnsi(text);
    std::memset(hint, 0, sizeof hint);
    std::memcpy(hint, ansi.data(), std::min(ansi.size(), sizeof hint - 1));
}

TVerzeInfo TestVerzeVyk(const TReposHdrM_& m, uint8_t typRepository) {
    TVerzeInfo v;
    if (m.VykTy_ == 1) {
        if (m.VykVer0 != 0 && m.VykVer0 != 5)
            v.Stav = TVerzeVyk::StaraVerze;
    } else if (m.VykVer1 < 4) {
        if (m.VykVer0 < 2)
            v.Stav = TVerzeVyk::StaraVerze;
        else if (m.VykVer0 == 2)
            v.PlHdrLen = 4;
    } else if (m.VykVer1 == 4 && typRepository == tre_QY2) {
        v.Stav = TVerzeVyk::Qyd2Nepodporovana;
    }
    return v;
}

int32_t CheckVerzeVyk(const TReposHdrM_& m, uint8_t typRepository) {
    const TVerzeInfo v = TestVerzeVyk(m, typRepository);
    switch (v.Stav) {
    case TVerzeVyk::StaraVerze:
        throw EReposError("Stará verze výkresu");
    case TVerzeVyk::Qyd2Nepodporovana:
        throw EReposError("QYD2 - jiz nepodporovana pracovni verze");
    case TVerzeVyk::Ok:
        break;
    }
    return v.PlHdrLen;
}

int32_t VertSize12(uint8_t vykVer1) {
    return vykVer1 > 3 ? 28 : 26;
}

void HdrDToHdr(const TReposHdrD& d, TReposHdrMem& h) {
    TReposHdrM1& m = h.Hdr0;
    m.hdrM = d.hdrM;
    m.KATUZE_KOD = d.KATUZE_KOD;
    m.JeToVFK = d.JeToVFK;
    m.JePOZEM_2_13 = d.JePOZEM_2_13;
    m.TypRepository = d.TypRepository;
    m.TypOchylek = d.TypOchylek;
    m.TypCentr = d.TypCentr;
    m.MaxAsoc_ID = d.MaxAsoc_ID;
    m.SkcM = d.SkcM;
    m.GpVzhled2014 = d.GpVzhled2014;
    h.AutoInc = d.dh;
    h.Hint = HintFromHdrD(d.Hint);
    h.DbDir = AnsiToUtf8(d.DbDir.Str());
    const TTypRepository gen = ReposGeneration(d.TypRepository);
    if (gen == tre_QY5) {
        std::memcpy(&h.DefLyxParMX, d.DefParM, sizeof d.DefParM);
    } else {
        TDefLyxParamX x;
        std::memcpy(&x, d.DefParM, sizeof x);
        h.DefLyxParMX = DefParXToN(x);
    }
    h.RepXY_2 = ReposSezTyp(gen);
    h.PredcisliHdr = PredcisliHdr(m);
}

void HdrToHdrD(const TReposHdrMem& h, TReposHdrD& d, const THesloVyk* heslaOpen, const THesloVyk* heslaEdit) {
    const TReposHdrM1& m = h.Hdr0;
    d.dh = h.AutoInc;
    d.hdrM = m.hdrM;
    d.KATUZE_KOD = m.KATUZE_KOD;
    d.JeToVFK = m.JeToVFK;
    d.JePOZEM_2_13 = m.JePOZEM_2_13;
    d.TypRepository = m.TypRepository;
    d.TypOchylek = m.TypOchylek;
    d.TypCentr = m.TypCentr;
    d.MaxAsoc_ID = m.MaxAsoc_ID;
    d.SkcM = m.SkcM;
    d.GpVzhled2014 = m.GpVzhled2014;
    HintToHdrD(h.Hint, d.Hint);
    if (ReposGeneration(m.TypRepository) == tre_QY5) {
        std::memcpy(d.DefParM, &h.DefLyxParMX, sizeof d.DefParM);
    } else {
        TDefLyxParamX x;
        std::memcpy(&x, d.DefParM, sizeof x);
        DefParNToX(h.DefLyxParMX, x);
        std::memcpy(d.DefParM, &x, sizeof x);
    }
    d.DbDir.Assign(Utf8ToAnsi(h.DbDir));
    if (heslaOpen)
        d.HesloOpen = *heslaOpen;
    if (heslaEdit)
        d.HesloEdit = *heslaEdit;
}

TElemHdr ReposHdrHead() {
    TElemHdr eh;
    eh.Typ = TypHeaderRec;
    eh.Lvl = 127;
    InitLRectEmpty(eh.LimL);
    eh.DLen = ReposHdrDLen - ElemHeadLen;
    eh.EFlag = EFlagSystem;
    return eh;
}

TReposHdrD NewReposHdrD(TReposHdrMem& h) {
    TReposHdrD d;
    d.eh = ReposHdrHead();
    TReposHdrM_& m = h.Hdr0.hdrM;
    m.VykTy_ = 0;
    m.VykVer0 = 0;
    m.VykVer1 = ReposGeneration(h.Hdr0.TypRepository) == tre_QYD ? 4 : 5;
    if (m.MerVyk == 0)
        m.MerVyk = 1000;
    if (m.VykPres == 0)
        m.VykPres = 3;
    if (m.TypParCis == 0)
        m.TypParCis = 1;
    h.AutoInc = {};
    CreateHeslo({}, d.HesloOpen);
    CreateHeslo({}, d.HesloEdit);
    d.DbAlias0 = NewDbAlias0();
    HdrToHdrD(h, d);
    return d;
}

TDbAlias0 NewDbAlias0() {
    TDbAlias0 rec;
    RandomFill(rec.XorKod, 0x00, 0xFF);
    ScrambleDbAlias0(rec);
    return rec;
}

void GetDbAlias0(const TDbAlias0& rec, std::string& alias, std::string& heslo) {
    TDbAlias0 r = rec;
    ScrambleDbAlias0(r);
    alias = AnsiToUtf8(r.Alias.Str());
    heslo = AnsiToUtf8(r.Heslo.Str());
    explicit_bzero(&r, sizeof r);
}

void SetDbAlias0(TDbAlias0& rec, std::string_view alias, std::string_view heslo) {
    ScrambleDbAlias0(rec);
    rec.Alias.Assign(Utf8ToAnsi(alias));
    std::string h = Utf8ToAnsi(heslo);
    rec.Heslo.Assign(h);
    explicit_bzero(h.data(), h.size());
    ScrambleDbAlias0(rec);
}

void FillDbAlias0(TDbAlias0& rec, std::string_view alias) {
    rec = TDbAlias0{};
    RandomFill(rec.XorKod, 0x00, 0xFF);
    rec.Alias.Assign(Utf8ToAnsi(alias));
    RandomFill(std::span<uint8_t>(reinterpret_cast<uint8_t*>(rec.Heslo.Chars), sizeof rec.Heslo.Chars), 0x00,
               0xFF);
    ScrambleDbAlias0(rec);
}

TRecStop ReadRecFrame(TByteReader& r, TRecFrame& f) {
    int32_t first = 0;
    if (!r.Peek(first))
        return TRecStop::ShortHead;
    if (first == -1)
        return TRecStop::EndMark;
    TElemRecHdr head;
    if (!r.Peek(head))
        return TRecStop::ShortHead;
    if (head.eh.DLen < 0)
        return TRecStop::BadLength;
    const int64_t len = int64_t(ElemHeadLen) + head.eh.DLen + head.eh.ALen_;
    const uint8_t code = TypeCode(head.eh.Typ);
    if (len >= MaxNonLineRecLen && code != TypLine15 && code != TypLine12)
        return TRecStop::TooLong;
    if (uint64_t(len) > r.Remaining())
        return TRecStop::PastEnd;
    f.Offset = r.Pos();
    f.Head = head;
    r.Take(size_t(ElemHeadLen) + size_t(head.eh.DLen), f.Pel);
    r.Take(head.eh.ALen_, f.Atr);
    return TRecStop::None;
}

} // namespace tarvo
