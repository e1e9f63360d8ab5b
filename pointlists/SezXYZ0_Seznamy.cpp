// The .XYZ, .XYZ2 and .XY15 list kinds.
#include "pointlists/SezXYZ0_Seznamy.h"

#include "foundation/DMemRec_CbTree.h"
#include "foundation/DMemRec_Variants.h" // TMemKatuzeKu12
#include "foundation/DStream.h"
#include "foundation/DStream_RecFile.h"
#include "foundation/DStream_TxFile.h" // TLstSoubor
#include "foundation/DSysUtil_Files.h" // FileExtVersion
#include "foundation/SIGLIB_Transf.h"
#include "pointlists/SezWorkSour.h"
#include "platform/Format.h"
#include "platform/Path.h"

#include <cctype>
#include <cmath>
#include <cstring>
#include <type_traits>

namespace tarvo {

using platform::Format;

namespace {

constexpr int32_t HdrLen = TXyzDataXYZ_0::HdrLen;

// The update bracket of an index being filled, closed also after a failure.
template <class I> class TPlneniIndexu {
public:
    explicit TPlneniIndexu(I& i) : Idx(i) { Idx.BeginUpdate(); }
    ~TPlneniIndexu() { Idx.EndUpdate(); }
    TPlneniIndexu(const TPlneniIndexu&) = delete;
    TPlneniIndexu& operator=(const TPlneniIndexu&) = delete;

private:
    I& Idx;
};

// The rounding of a copy: its header's Orez and the rounding type of its integers. The header records
// millimetres at the finest, so finer roundings are written in millimetres.
struct TZaokrouhleni {
    uint8_t Orez;
    TRoundType Typ;
};

TZaokrouhleni NoveZaokrouhleni(uint8_t orez, TRoundType vlastni, TRoundType art) {
    if (art == rt_none || art > rt_m)
        return {orez, vlastni};
    if (art <= rt_mm)
        return {0, rt_mm};
    return {static_cast<uint8_t>(art - rt_mm), art};
}

// The free main numbers of a sketch whose main point numbers are body, in order.
void VolnaHlavniCisla(const std::vector<int32_t>& body, std::vector<std::string>& s) {
    int32_t last = 0;
    for (int32_t p : body) {
        if (p == last + 2)
            s.push_back(Format("%4.4d", {last + 1}));
        else if (p > last + 2)
            s.push_back(Format("%4.4d..%4.4d", {last + 1, p - 1}));
        last = std::max(last, p);
    }
    if (last < 9999)
        s.push_back(Format("%4.4d..9999", {last + 1}));
}

} // namespace

// What the kinds share; a friend of the file-backed lists.
struct TXyzSeznamy {
    template <class TL>
    static void Otevri(TL& l, std::unique_ptr<TXyzDataXYZ_0> st, const std::string& name, uint32_t mode,
                       std::string& LOKALI, uint8_t& aOrez, uint8_t aTypCis, const TDPoint& RedXY,
                       const char* typ) {
        l.FJeXY_2 = st->TypSez != tse_XYZ;
        st->InitHdr(name, mode, LOKALI, aOrez, aTypCis, RedXY);
        l.FXyz = st.get();
        l.FData = std::move(st);
        l.XSourceType = typ;
        l.FOrez = l.FXyz->OrezSour();
        l.Fstat = l.FXyz->Fstat;
        l.ErrorInfo = l.FXyz->ErrorInfo;
        l.FReadOnly = l.FXyz->ReadOnly();
        l.FLokalita = LOKALI.substr(0, 15);
        l.FDelCB = l.FXyz->DelkaCB();
        l.FTypCis = l.FXyz->TypCis();
        l.Cb4ZmSk = true;
        l.DesMist = static_cast<uint8_t>(3 - std::min<int>(l.FOrez, 3));
        l.InitNovCbD();
        TCisloBoduK skup = l.NovCbD;
        skup.c3.bo = 0;
        l.SetCb4Skup(skup);
        l.VytvorIndex(l.FPCb4, true);
        l.LoadSezObj(l.ErrCb);
    }

    static TXyzDataXYZ_0& Store(TXyzObj0& l) { return static_cast<TXyzDataXYZ_0&>(*l.XYZData()); }

    // CreateFilter and CreateFilterM: the number of a point read through the store, or of a raw record
    // when another program may write the file.
    template <class TL, class TIdx, class FZeStore, class FZeZaznamu>
    static void Index(TL& l, std::unique_ptr<TIdx>& Cb4, bool NoMessage, FZeStore zeStore, FZeZaznamu zeZaznamu) {
        if (!Cb4) {
            Cb4 = std::make_unique<TIdx>();
            TIdx* prim = l.FPCb4 ? l.FPCb4.get() : Cb4.get();
            bool jen0 = false;
            if constexpr (std::is_same_v<TIdx, TMemKl4>) {
                Cb4->JenIdx_0 = true;
                jen0 = prim->JenIdx_0;
                prim->JenIdx_0 = false;
                Cb4->JenIdx_0 = false;
            }
            {
                TPlneniIndexu<TIdx> plneni(*Cb4);
                TXyzDataXYZ_0& st = Store(l);
                if (!st.ReadOnly()) {
                    TXyzActPoint& a = *st.ActBod;
                    for (int32_t i = 1, n = st.GetCount(); i <= n; ++i) {
                        if (!st.ReadBodA(a, i) || JeSmazany(a.FBod().RTyp))
                            continue;
                        const auto k = zeStore(a.Bod());
                        if (l.Prijme(k))
                            Cb4->AddKey(k, i);
                    }
                } else {
                    // One shared read of the file: the header, then whole records.
                    TEMemoryStream ms(st.FileName(), fmOpenRead | fmShareDenyNone);
                    const int64_t n = (ms.Size() - HdrLen) / st.RecLen();
                    ms.SetPosition(HdrLen);
                    std::vector<uint8_t> raw(static_cast<size_t>(st.RecLen()));
                    for (int32_t i = 1; i <= n; ++i) {
                        ms.ReadBuffer(raw.data(), st.RecLen());
                        TLSezRec_2 L;
                        st.FromRaw(raw.data(), L);
                        if (JeSmazany(L.RTyp))
                            continue;
                        const auto k = zeZaznamu(L);
                        if (l.Prijme(k))
                            Cb4->AddKey(k, i);
                    }
                }
            }
            if constexpr (std::is_same_v<TIdx, TMemKl4>) {
                if (jen0) {
                    prim->JenIdx_0 = true;
                    Cb4->JenIdx_0 = true;
                }
            }
        }
        l.Zapoj(Cb4, NoMessage);
    }

    static void Backup(TXyzObj0& l, int32_t BackT) {
        TXyzDataXYZ_0& st = Store(l);
        st.soub()->Backup(BackT);
        if (st.SezPozn && st.SezPozn->HasFile())
            st.SezPozn->BackUp(BackT);
        if (l.Lst())
            l.Lst()->Backup(BackT);
    }

    // The copy: the header, the points in index order and the header again with their extent; the
    // bytes written.
    static int64_t ZapisSeznam(TXyzObj0& l, const TZapisSeznam& z) {
        TXyzDataXYZ_0& st = Store(l);
        platform::TStream& out = z.St;
        const int64_t pos = out.Position();
        uint8_t blk[HdrLen] = {};
        st.soub()->ReadHdr(blk);
        TDsezHdr hdr = st.FHdr;
        const bool m15 = st.TypSez == tse_XY15;
        const bool naXyz2 = m15 && z.ToQyd2;
        if (naXyz2)
            hdr.TypCis = 7;
        const TZaokrouhleni r = NoveZaokrouhleni(hdr.Orez, st.FRoundType, z.Art);
        std::unique_ptr<TDataTransfObj> conv;
        if (r.Orez != hdr.Orez) {
            hdr.Orez = r.Orez;
            const double mul = RoundTable[r.Typ].Rmul;
            const TDRect e = hdr.LimD;
            const bool vejde = std::fabs(e.X1) * mul <= 2147483637 && std::fabs(e.Y1) * mul <= 2147483637 &&
                               std::fabs(e.X2) * mul <= 2147483637 && std::fabs(e.Y2) * mul <= 2147483637;
            auto desitky = [](double v) { return std::nearbyint(v / 10) * 10; };
            hdr.RedXY = vejde ? TDPoint{0, 0}
                              : TDPoint{desitky((e.X1 + e.X2) / 2), desitky((e.Y1 + e.Y2) / 2)};
            conv = std::make_unique<TDataTransfObj>(hdr.RedXY, r.Typ, !st.FIsClockwise);
        }
        TDRect lim;
        InitDRectEmpty(lim);
        hdr.LimD = lim;
        std::memcpy(blk, &hdr, sizeof hdr);
        out.WriteBuffer(blk, HdrLen);

        const TXyzActPoint& a = *st.ActBod;
        std::vector<uint8_t> raw(static_cast<size_t>(st.RecLen()));
        for (l.First(); !l.Eof(); l.Next()) {
            if (z.SelOnly && !l.GetSelectRow(l.CurRec()))
                continue;
            TDSezRec_2 b = a.FBod();
            b.XY = TransformDP(z.Tr, TDPoint{b.XY});
            DRectIncludePt(TDPoint{b.XY}, lim);
            if (!JeNullDP(b.XYpol)) {
                b.XYpol = TransformDP(z.Tr, TDPoint{b.XYpol});
                DRectIncludePt(TDPoint{b.XYpol}, lim);
            }
            TLSezRec_2 L;
            st.DSezToLSez(b, L);
            // The number as the copy stores it, and in the copy's own form for its notes.
            TCisloBoduKM poznCb = b.CbN;
            if (naXyz2) {
                TCisloBoduK k = CisloBoduMNaK(b.CbN.c15());
                if (z.Mku)
                    z.Mku->ToCb12(k);
                else
                    k.c3.ku %= 10000;
                L.CbN.SetC12(k);
                poznCb = L.CbN;
            }
            L.RefPoz = z.Pozn && !a.FPoznamka.empty() ? z.Pozn->AppendP(poznCb, a.FPoznamka) : -1;
            if (conv) {
                L.XY = conv->DP_LP(st.LP_DP(L.XY));
                L.Z = conv->ToLong(st.ToDouble(L.Z));
                if (L.XYpol.X != UndefCoordL) {
                    L.XYpol = conv->DP_LP(st.LP_DP(L.XYpol));
                    L.ZPol = conv->ToLong(st.ToDouble(L.ZPol));
                }
            }
            if (naXyz2)
                std::memcpy(raw.data(), static_cast<const void*>(&L), sizeof L);
            else
                st.ToRaw(L, raw.data());
            out.WriteBuffer(raw.data(), st.RecLen());
        }
        const int64_t end = out.Position();
        hdr.LimD = lim;
        std::memcpy(blk, &hdr, sizeof hdr);
        out.SetPosition(pos);
        out.WriteBuffer(blk, HdrLen);
        out.SetPosition(end);
        return end - pos;
    }

    // A copy in a new file with its notes copy of kind ss; the bytes written.
    static int64_t SaveAs(TXyzObj0& l, const std::string& FileName, TSezTyp ss, bool SelOnly, TRoundType art,
                          const T2DTransf& tr, TMemKatuzeKu12* mku, bool ToQyd2) {
        TXyzDataXYZ_0& st = Store(l);
        std::unique_ptr<TSezPoznXYZ> pozn;
        if (st.SezPozn && st.SezPozn->HasFile())
            pozn = TSezPoznXYZ::CreateCopy(l, FileName, ss);
        int64_t n = 0;
        WriteFileByStream(FileName, [&](platform::TStream& f) {
            n = ZapisSeznam(l, {f, pozn.get(), SelOnly, art, tr, mku, ToQyd2});
        });
        return n;
    }

    // ZmenaResem of every kind: the point of S's number takes B's number, coordinates and codes.
    static int32_t ZmenaResem(TXyzObj0& l, const TWorkSourRec2& S, const TWorkSourRec2& B) {
        if (!l.GetBod(S.exN.cbN))
            return -1;
        TXyzDataXYZ_0& st = Store(l);
        TGdsHledXY* ind = l.HledInd();
        const TObjSelect os = l.SezToObjIdent();
        const TOkoID oOko = ind ? ind->XYOkoID(os.Data.P[0]) : TOkoID{};
        const int32_t staryRef = st.ActBod->FBod().RefPoz;
        TDSezRec_2 w = st.ActBod->FBod();
        w.CbN = B.exN.cbN;
        w.XY = st.LP_DP(B.XYL);
        w.Z = st.ToDouble(B.Z);
        w.XYpol = B.XYpol.X == UndefCoordL ? UndefDPoint : st.LP_DP(B.XYpol);
        w.Zpol = st.ToDouble(B.Zpol);
        w.KK = B.exN.KK;
        w.BStatS1 = static_cast<uint16_t>((B.stat4 >> 16) & bs1PolZmena);
        w.atrN = B.exN.batr;
        const bool jineCislo = l.CbCompareKM(&S.exN.cbN, &B.exN.cbN) != 0;
        if (jineCislo && l.FindBod(B.exN.cbN) >= 0)
            return -2;
        TBezZmen bezZmen(l);
        // PutBod enters or moves the point in the position index.
        switch (l.PutBod(w)) {
        case 0:
            if (st.SezPozn && st.SezPozn->HasFile() && staryRef >= 0)
                st.SezPozn->ZmenaCislaB(S.exN.cbN, B.exN.cbN);
            if (!ind || ind->DelObj(os.Data, oOko)) {
                if (l.SezTyp() == ss_qy15)
                    l.DelBodM(S.exN.cbN.c15());
                else
                    l.DelBod(S.exN.cbN.c12());
            }
            return 0;
        case 1:
            return 0;
        default:
            return -3;
        }
    }

    static bool SaveToStream(TXyzObj0& l, platform::TStream& st, const char* tag, TMemKatuzeKu12* mku,
                             bool ToQyd2) {
        st.WriteBuffer(tag, 10);
        const int64_t at = st.Position();
        int32_t n = 0;
        st.WriteBuffer(&n, sizeof n);
        n = static_cast<int32_t>(ZapisSeznam(l, {st, nullptr, false, rt_none, T2DTransf{}, mku, ToQyd2}));
        const int64_t end = st.Position();
        st.SetPosition(at);
        st.WriteBuffer(&n, sizeof n);
        st.SetPosition(end);
        return false;
    }
};

// .XYZ and .XYZ2

TXyzObjXYZ_0::TXyzObjXYZ_0(const std::string& aFileName, uint32_t mode, std::string& LOKALI, uint8_t& aOrez,
                           uint8_t aTypCis, uint16_t aTypOpen, const TDPoint& RedXY)
    : TXyzObj1(aFileName, mode, LOKALI, aOrez, aTypCis, aTypOpen, RedXY) {}

void TXyzObjXYZ_0::CreateFilter(std::unique_ptr<TMemKl4>& Cb4, bool NoMessage) {
    const bool sPolohou = FJeXY_2;
    TXyzSeznamy::Index(
        *this, Cb4, NoMessage,
        [this, sPolohou](TDSezRec_2& b) {
            if (sPolohou)
                AddKatKuD(b);
            return b.CbN.c12();
        },
        [this, sPolohou](TLSezRec_2& L) {
            if (sPolohou) {
                TLSezRec_2 k = L;
                AddKatKuL(k);
            }
            FXyz->ActBod->SetCbKM(L.CbN.c12());
            return L.CbN.c12();
        });
}

void TXyzObjXYZ_0::SetJenIdx_0(bool Value) {
    if (Value == FMCb4->JenIdx_0)
        return;
    FMCb4->JenIdx_0 = Value;
    ObnovVyber();
    platform::MessageBus().SendToAllForms(GDM_SEZCHANGE, 0, static_cast<TXyzObj0*>(this));
}

void TXyzObjXYZ_0::VolnaCisla(const TCisloBoduK& CbN, std::vector<std::string>& s) {
    const uint16_t w0 = CbN.c3.ku, w1 = CbN.c3.na;
    const bool jen0 = GetJenIdx_0();
    int32_t n0 = 0, n = 0;
    TCisloBoduK c0, c;
    FMCb4->GetK2Info(MakeCisloBoduM2(-1, w0, w1, 1, 0), n0, n, c0, c);
    if (n == 0) {
        s.push_back(jen0 ? "   1..9999" : "   1..9999.999");
        return;
    }
    auto vSkice = [&](const TCisloBoduK& k) { return k.c3.ku % 10000 == w0 % 10000 && k.c3.na == w1; };
    TCisloBoduK k = MakeCisloBoduM2(-1, w0, w1, 1, 0);
    if (jen0) {
        std::vector<int32_t> body;
        while (FMCb4->FindNearKl4(k) >= 0 && vSkice(k) && k.c3.bo <= 9999) {
            if (k.ver == 0)
                body.push_back(k.c3.bo);
            k = MakeCisloBoduM2(-1, w0, w1, static_cast<uint16_t>(k.c3.bo + 1), 0);
        }
        VolnaHlavniCisla(body, s);
        return;
    }
    // Numbers p.sss: every gap between two keys, then the open end.
    int32_t sp = 1, ss = 0;
    while (FMCb4->FindNearKl4(k) >= 0 && vSkice(k) && k.c3.bo <= 9999) {
        const int32_t p = k.c3.bo, v = k.ver;
        if (p > sp || (p == sp && v > ss)) {
            const double konec = v > 0 ? p + (v - 1) / 1000.0 : (p - 1) + 0.999;
            s.push_back(Format("%4.4d.%3.3d..%4.3f", {sp, ss, konec}));
        }
        sp = v < 999 ? p : p + 1;
        ss = v < 999 ? v + 1 : 0;
        k = MakeCisloBoduM2(-1, w0, w1, static_cast<uint16_t>(sp), static_cast<uint16_t>(ss));
    }
    if (sp <= 9999)
        s.push_back(Format("%4.4d.%3.3d..9999.999", {sp, ss}));
}

void TXyzObjXYZ_0::Backup(int32_t BackT) {
    TXyzSeznamy::Backup(*this, BackT);
}

bool TXyzObjXYZ_0::SaveToStream(platform::TStream& st, TSezPozn*, bool, TMemKatuzeKu12*) {
    return TXyzSeznamy::SaveToStream(*this, st, FJeXY_2 ? "SEZNAM_XY2" : "SEZNAM_XYZ", nullptr, false);
}

bool TXyzObjXYZ_0::SaveAs(const std::string& FileName, const T2DTransf& tr, bool, TMemKatuzeKu12*,
                          bool SelOnly) {
    return TXyzSeznamy::SaveAs(*this, FileName, FSezTyp, SelOnly, rt_none, tr, nullptr, false) > 0;
}

int32_t TXyzObjXYZ_0::ZmenaResem(const TWorkSourRec2& S, const TWorkSourRec2& B) {
    return TXyzSeznamy::ZmenaResem(*this, S, B);
}

bool TXyzObjXYZ_0::SaveAsJineZaokr(const std::string& FileName, TRoundType art) {
    TXyzSeznamy::SaveAs(*this, FileName, FSezTyp, false, art, T2DTransf{}, nullptr, false);
    return false;
}

TXyzObjXYZ::TXyzObjXYZ(const std::string& aFileName, uint32_t mode, std::string& LOKALI, uint8_t& aOrez,
                       uint8_t aTypCis, uint16_t aTypOpen, const TDPoint& RedXY)
    : TXyzObjXYZ_0(aFileName, mode, LOKALI, aOrez, aTypCis, aTypOpen, RedXY) {
    TXyzSeznamy::Otevri(*this, std::make_unique<TXyzDataXYZ>(), aFileName, mode, LOKALI, aOrez, aTypCis, RedXY,
                        "XYZ");
}

bool TXyzObjXYZ::GetXYLK(const TCisloBoduK& Cb, TLSezRec_2& L) {
    const int32_t i = FindBodK(Cb);
    return i >= 0 && static_cast<TXyzDataXYZ&>(*FXyz).ReadBodL(L, i);
}

TXyzObjXYZ_2::TXyzObjXYZ_2(const std::string& aFileName, uint32_t mode, std::string& LOKALI, uint8_t& aOrez,
                           uint8_t aTypCis, uint16_t aTypOpen, const TDPoint& RedXY)
    : TXyzObjXYZ_0(aFileName, mode, LOKALI, aOrez, aTypCis, aTypOpen, RedXY) {
    TXyzSeznamy::Otevri(*this, std::make_unique<TXyzDataXYZ_2>(), aFileName, mode, LOKALI, aOrez, aTypCis,
                        RedXY, "XYZ2");
}

bool TXyzObjXYZ_2::GetXYLK(const TCisloBoduK& Cb, TLSezRec_2& L) {
    const int32_t i = FindBodK(Cb);
    return i >= 0 && TXyzSeznamy::Store(*this).ReadRec(&L, i);
}

// .XY15

TXyzObjXYZ_M::TXyzObjXYZ_M(const std::string& aFileName, uint32_t mode, std::string& LOKALI, uint8_t& aOrez,
                           uint8_t aTypCis, uint16_t aTypOpen, const TDPoint& RedXY)
    : TXyzObj1M(aFileName, mode, LOKALI, aOrez, aTypCis, aTypOpen, RedXY) {
    TXyzSeznamy::Otevri(*this, std::make_unique<TXyzDataXYZ_M>(), aFileName, mode, LOKALI, aOrez, aTypCis,
                        RedXY, "XY15");
}

void TXyzObjXYZ_M::CreateFilterM(std::unique_ptr<TMemCbM>& Cb4, bool NoMessage) {
    TXyzSeznamy::Index(
        *this, Cb4, NoMessage,
        [this](TDSezRec_2& b) {
            AddKatKuD(b);
            return b.CbN.c15();
        },
        [this](TLSezRec_2& L) {
            TCisloBoduK k = L.CbN.c12();
            k.ver = 0;
            TDSezRec_2 b;
            b.CbN.SetC15(CisloBoduKNaM(k));
            AddKatKuD(b);
            return b.CbN.c15();
        });
}

void TXyzObjXYZ_M::VolnaCislaM(const TCisloBoduM& CbN, std::vector<std::string>& s) {
    const TCisloBoduM base = MakeCisloBoduM(CbN.Kat, CbN.Kup, CbN.Zpmz(), 1);
    int32_t n0 = 0, n = 0;
    TCisloBoduM c0, c;
    FMCb4->GetK2MInfo(base, n0, n, c0, c);
    if (n == 0) {
        s.push_back("   1..9999");
        return;
    }
    std::vector<int32_t> body;
    TCisloBoduM k = base;
    while (FMCb4->FindNearKl4(k) >= 0 && k.Kat == base.Kat && k.Zpmz() == base.Zpmz() && k.vcb <= 9999) {
        body.push_back(k.vcb);
        k = MakeCisloBoduM(base.Kat, k.Kup, base.Zpmz(), static_cast<uint16_t>(k.vcb + 1));
    }
    VolnaHlavniCisla(body, s);
}

bool TXyzObjXYZ_M::GetXYLM(const TCisloBoduM& Cb, TLSezRec_2& L) {
    const int32_t i = FindBodM(Cb);
    return i >= 0 && TXyzSeznamy::Store(*this).ReadRec(&L, i);
}

void TXyzObjXYZ_M::Backup(int32_t BackT) {
    TXyzSeznamy::Backup(*this, BackT);
}

bool TXyzObjXYZ_M::SaveToStream(platform::TStream& st, TSezPozn*, bool ToQyd2, TMemKatuzeKu12* mku) {
    return TXyzSeznamy::SaveToStream(*this, st, "SEZNAM_X15", mku, ToQyd2);
}

bool TXyzObjXYZ_M::SaveAs(const std::string& FileName, const T2DTransf& tr, bool, TMemKatuzeKu12* mku,
                          bool SelOnly) {
    std::string ext = platform::ExtractFileExt(FileName);
    for (auto& ch : ext)
        ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    switch (FileExtVersion(ext)) {
    case 2:
        return TXyzSeznamy::SaveAs(*this, FileName, ss_qyd2, SelOnly, rt_none, tr, mku, true) > 0;
    case 3:
        return TXyzSeznamy::SaveAs(*this, FileName, ss_qy15, SelOnly, rt_none, tr, nullptr, false) > 0;
    default:
        return false;
    }
}

int32_t TXyzObjXYZ_M::ZmenaResem(const TWorkSourRec2& S, const TWorkSourRec2& B) {
    return TXyzSeznamy::ZmenaResem(*this, S, B);
}

bool TXyzObjXYZ_M::SaveAsJineZaokr(const std::string& FileName, TRoundType art) {
    TXyzSeznamy::SaveAs(*this, FileName, ss_qy15, false, art, T2DTransf{}, nullptr, false);
    return false;
}

} // namespace tarvo
