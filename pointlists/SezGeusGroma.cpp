// The read-only list classes over Geus and Groma files.
#include "pointlists/SezGeusGroma.h"

#include "foundation/DMemRec_CbTree.h"
#include "foundation/DStream.h"
#include "platform/Format.h"
#include "platform/Path.h"

#include <algorithm>
#include <exception>
#include <type_traits>

namespace tarvo {

using platform::Format;

// For points 3, 4, 7, 8 and 10 the lines are "   1..0002", "0005..0006", "0009" and "0011..9999".
// The variable w holds the lowest number not yet accounted for. A repeated number gives no gap,
// but the input must be ascending.
void VolnaCislaSkici(const std::vector<int32_t>& body, std::vector<std::string>& s) {
    if (body.empty()) {
        s.emplace_back("   1..9999");
        return;
    }
    const int32_t p = body.front();
    if (p != 1)
        s.push_back(Format("   1..%4.4d", {p - 1}));
    int32_t w = p + 1;
    for (size_t i = 1; i < body.size(); ++i) {
        const int32_t c = body[i];
        if (w < c)
            s.push_back(c == w + 1 ? Format("%4.4d", {c - 1}) : Format("%4.4d..%4.4d", {w, c - 1}));
        w = c + 1;
    }
    if (w < 9999)
        s.push_back(Format("%4.4d..9999", {w}));
}

// Takes over the store and copies its state into the list. The raw pointer is stored in FXyz
// before the move, because st is null afterwards, and the steps below read through FXyz.
template <class TBase>
void TXyzObjCizi<TBase>::Otevri(std::unique_ptr<TXyzDataCizi> st, std::string& LOKALI, const char* typ) {
    this->FXyz = st.get();
    this->FData = std::move(st);
    this->XSourceType = typ;
    this->FOrez = this->FXyz->OrezSour();
    this->Fstat = this->FXyz->Fstat;
    this->ErrorInfo = this->FXyz->ErrorInfo;
    this->FReadOnly = true;
    this->FLokalita = LOKALI.substr(0, 15);
    this->FDelCB = this->FXyz->DelkaCB();
    this->FTypCis = this->FXyz->TypCis();
    if (this->FTypCis == 8)
        this->FSezTyp = ss_qy15;
    this->Cb4ZmSk = true;
    // Decimal places shrink as the cut grows: a cut of 0 gives 3 places, 2 gives 1, and 3 or more
    // gives 0.
    this->DesMist = static_cast<uint8_t>(3 - std::min<int>(this->FOrez, 3));
    this->InitNovCbD();
    // The sketch group is the new-number default with its point number zeroed, so InitNovCbD has
    // to come first.
    auto skup = this->NovCbD;
    skup.c3.bo = 0;
    this->SetCb4Skup(skup);
    this->VytvorIndex(this->FPCb4, true);
    this->LoadSezObj(this->ErrCb);
}

// Fills an index only when Cb4 is empty; an existing one is just connected by Zapoj. The stored
// value is the record index, which GetXYLK and GetXYLM pass straight to ReadBodL.
template <class TBase>
template <class TIdx, class FCislo>
void TXyzObjCizi<TBase>::Indexuj(std::unique_ptr<TIdx>& Cb4, bool NoMessage, FCislo cislo) {
    if (!Cb4) {
        Cb4 = std::make_unique<TIdx>();
        bool jen0 = false;
        if constexpr (std::is_same_v<TIdx, TMemKl4>) {
            // The new index fills with every version; it keeps main numbers only as the primary does.
            TIdx* prim = this->FPCb4 ? this->FPCb4.get() : Cb4.get();
            // The flag is remembered as true when there is no primary index or when the primary
            // has it set. It is switched off on both for the filling and put back afterwards.
            jen0 = !this->FPCb4 || prim->JenIdx_0;
            prim->JenIdx_0 = false;
            Cb4->JenIdx_0 = false;
        }
        // Ends the update even when an exception leaves the loop. The inner block makes this
        // happen before the flags are restored.
        struct TZavorka {
            TIdx& i;
            ~TZavorka() { i.EndUpdate(); }
        };
        Cb4->BeginUpdate();
        {
            TZavorka zavorka{*Cb4};
            TXyzDataCizi& st = Store();
            // This is the store's shared current point, so after the filling it holds the last
            // record read, not the one it held before.
            TXyzActPoint& a = *st.ActBod;
            for (int32_t i = 0, n = st.GetCount(); i < n; ++i) {
                try {
                    if (!st.ReadBodA(a, i) || JeSmazany(a.FBod().RTyp))
                        continue;
                } catch (const std::exception&) {
                    continue; // an unreadable record is passed over
                }
                const auto k = cislo(a.Bod());
                if (this->Prijme(k))
                    Cb4->AddKey(k, i);
            }
        }
        if constexpr (std::is_same_v<TIdx, TMemKl4>) {
            if (jen0) {
                (this->FPCb4 ? this->FPCb4.get() : Cb4.get())->JenIdx_0 = true;
                Cb4->JenIdx_0 = true;
            }
        }
    }
    this->Zapoj(Cb4, NoMessage);
}

// The member bodies are visible only here, and the header declares these instantiations extern, so
// other units link against them. Indexuj is a member template and is instantiated by the calls
// below instead.
template class TXyzObjCizi<TXyzObj1>;
template class TXyzObjCizi<TXyzObj1M>;

// 12 digits

void TXyzObjCizi12::CreateFilter(std::unique_ptr<TMemKl4>& Cb4, bool NoMessage) {
    Indexuj(Cb4, NoMessage, [](const TDSezRec_2& b) { return b.CbN.c12(); });
}

bool TXyzObjCizi12::GetXYLK(const TCisloBoduK& Cb, TLSezRec_2& L) {
    const int32_t i = FindBodK(Cb);
    return i >= 0 && Store().ReadBodL(L, i);
}

// Starts at point 1 of the sketch and lets FindNearKl4 move k to the next number present, until
// the territory part or sketch changes or the point exceeds 9999.
void TXyzObjCizi12::VolnaCisla(const TCisloBoduK& CbN, std::vector<std::string>& s) {
    const uint16_t ku = CbN.c3.ku, na = CbN.c3.na;
    std::vector<int32_t> body;
    TCisloBoduK k = MakeCisloBoduM2(-1, ku, na, 1, 0);
    while (FMCb4->FindNearKl4(k) >= 0 && k.c3.ku % 10000 == ku % 10000 && k.c3.na == na && k.c3.bo <= 9999) {
        // One point number can occur in several versions; it is listed once. After point 3 the
        // next search starts at 4.
        if (body.empty() || body.back() != k.c3.bo)
            body.push_back(k.c3.bo);
        k = MakeCisloBoduM2(-1, ku, na, static_cast<uint16_t>(k.c3.bo + 1), 0);
    }
    VolnaCislaSkici(body, s);
}

TXyzObjGeus::TXyzObjGeus(const std::string& aFileName, uint32_t mode, std::string& LOKALI, uint8_t& aOrez,
                         uint8_t aTypCis, uint16_t aTypOpen, const TDPoint& RedXY)
    : TXyzObjCizi12(aFileName, mode, LOKALI, aOrez, aTypCis, aTypOpen, RedXY) {
    Otevri(std::make_unique<TXyzDataGeus>(aFileName, mode, LOKALI, aOrez, aTypCis, RedXY), LOKALI, "GEUS");
}

// The file name is read from st while the base is constructed, before the body moves st away.
TXyzObjGroma::TXyzObjGroma(std::unique_ptr<TXyzDataGroma> st, uint32_t mode, std::string& LOKALI,
                           uint8_t& aOrez, uint8_t aTypCis, uint16_t aTypOpen, const TDPoint& RedXY)
    : TXyzObjCizi12(st->GetFileName(), mode, LOKALI, aOrez, aTypCis, aTypOpen, RedXY) {
    Otevri(std::move(st), LOKALI, "GROMA");
}

// 15 digits

TXyzObjGromaM::TXyzObjGromaM(std::unique_ptr<TXyzDataGroma> st, uint32_t mode, std::string& LOKALI,
                             uint8_t& aOrez, uint8_t aTypCis, uint16_t aTypOpen, const TDPoint& RedXY)
    : TXyzObjCizi(st->GetFileName(), mode, LOKALI, aOrez, aTypCis, aTypOpen, RedXY) {
    Otevri(std::move(st), LOKALI, "GROMA");
}

void TXyzObjGromaM::CreateFilterM(std::unique_ptr<TMemCbM>& Cb4, bool NoMessage) {
    Indexuj(Cb4, NoMessage, [](const TDSezRec_2& b) { return b.CbN.c15(); });
}

bool TXyzObjGromaM::GetXYLM(const TCisloBoduM& Cb, TLSezRec_2& L) {
    const int32_t i = FindBodM(Cb);
    return i >= 0 && Store().ReadBodL(L, i);
}

// The territory part is not compared; the next key takes it from the number just found. Repeats
// may enter body, since VolnaCislaSkici tolerates them.
void TXyzObjGromaM::VolnaCislaM(const TCisloBoduM& CbN, std::vector<std::string>& s) {
    std::vector<int32_t> body;
    TCisloBoduM k = MakeCisloBoduM(CbN.Kat, CbN.Kup, CbN.Zpmz(), 1);
    while (FMCb4->FindNearKl4(k) >= 0 && k.Kat == CbN.Kat && k.Zpmz() == CbN.Zpmz() && k.vcb <= 9999) {
        body.push_back(k.vcb);
        k = MakeCisloBoduM(CbN.Kat, k.Kup, CbN.Zpmz(), static_cast<uint16_t>(k.vcb + 1));
    }
    VolnaCislaSkici(body, s);
}

// The numbering form is known only after the store has read the file. The open store is then
// handed on, because the file is held exclusively and could not be opened a second time.
std::unique_ptr<TXyzObj0> CreateGromaObj(const std::string& aFileName, uint32_t mode, std::string& LOKALI,
                                         uint8_t& aOrez, uint8_t aTypCis, uint16_t aTypOpen, const TDPoint& RedXY) {
    auto st = std::make_unique<TXyzDataGroma>(aFileName, mode, LOKALI, aOrez, aTypCis, RedXY);
    if (st->Groma15)
        return std::make_unique<TXyzObjGromaM>(std::move(st), mode, LOKALI, aOrez, aTypCis, aTypOpen, RedXY);
    return std::make_unique<TXyzObjGroma>(std::move(st), mode, LOKALI, aOrez, aTypCis, aTypOpen, RedXY);
}

} // namespace tarvo
