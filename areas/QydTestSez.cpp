#include "areas/QydTestSez.h"

#include "foundation/DStream_TxFile.h" // WriteTextLines
#include "foundation/SIGLIB.h"
#include "platform/Format.h"
#include "platform/Path.h"
#include "pointlists/SezObj0.h"
#include "pointlists/SezXYZ0.h"
#include "store/DWorkObj_Repos.h"
#include "workdrawing/DWorkGds_Ports.h"

#include <cmath>
#include <cstdlib>

namespace tarvo {

void TCbTestObj::Clear() {
    maxE = 128;
    FCount = 0;
    FErr.clear();
    FErr.reserve(size_t(maxE));
}

void TCbTestObj::AddErr(const TCbTestErr& e) {
    if (FCount >= maxE) {
        maxE += 512;
        FErr.reserve(size_t(maxE));
    }
    FErr.push_back(e);
    ++FCount;
}

void TCbTestObj::Pack() {
    std::erase_if(FErr, [](const TCbTestErr& e) { return e.Zac < 0; });
    FCount = int32_t(FErr.size());
}

namespace {

constexpr uint16_t PolZObrazu = 0x8000; // BStatS1: the position was taken over from the image
constexpr uint16_t PolBity = 0xC000;

bool Def(double v) {
    return v != UndefCoord;
}

// The image code that points without an accurate one get: the list's own, 8 when that is accurate.
int8_t VychoziKod(const TXyzObj0& list) {
    return int8_t(list.iTpObr() < 4 ? 8 : list.iTpObr());
}

// A height of 0 is none.
double VyskaNeboNedef(double z) {
    return z == 0 ? UndefCoord : z;
}

void PolohaNedef(TDSezRec_2& b) {
    b.XYpol = UndefDPoint;
    b.Zpol = UndefCoord;
}

// One point made consistent; true when anything changed.
bool NormalizujBod(TDSezRec_2& b, int8_t kod) {
    const TDSezRec_2 old = b;
    TKK2Rec& kk = b.KK;
    if (b.XYpol.Y == 0 && std::abs(b.XY.Y - b.XYpol.Y) > 100000) {
        // A zero instead of a position.
        PolohaNedef(b);
        kk.K_O = int8_t(std::abs(kk.K_O));
        kk.K_P = 0;
        if (kk.K_O < 4)
            kk.K_O = kod;
        b.BStatS1 &= uint16_t(~PolBity);
    } else if (std::abs(kk.K_O) < 4) {
        // An accurate image is the position.
        if (!Def(b.XYpol.Y)) {
            b.XYpol = b.XY;
            b.Zpol = VyskaNeboNedef(b.Z);
            kk.K_P = int8_t(std::abs(kk.K_O));
            kk.K_O = int8_t(-kod);
            b.BStatS1 |= PolZObrazu;
        } else {
            if (kk.K_P == 0) {
                const bool kladny = kk.K_O > 0;
                kk.K_P = int8_t(kladny ? -3 : 3);
                kk.K_O = int8_t(kladny ? kod : -kod);
            } else {
                if (kk.K_P > 0)
                    kk.K_P = 3;
                kk.K_O = int8_t(-kod);
            }
            if (b.Zpol == 0 && b.Z == 0)
                b.Zpol = UndefCoord;
        }
    } else if (!Def(b.XYpol.Y)) {
        b.Zpol = UndefCoord;
        kk.K_P = 0;
        kk.K_O = int8_t(std::abs(kk.K_O));
        b.BStatS1 &= uint16_t(~PolBity);
    } else {
        b.BStatS1 |= PolZObrazu;
        if (kk.K_P == 0)
            kk.K_P = -3;
    }
    if (Def(b.XYpol.Y))
        b.Zpol = VyskaNeboNedef(b.Z);
    return b.KK != old.KK || b.BStatS1 != old.BStatS1 || b.XYpol.X != old.XYpol.X ||
           b.XYpol.Y != old.XYpol.Y || b.Zpol != old.Zpol;
}

} // namespace

std::vector<std::string> NormalizujSeznam(TXyzObj0& list) {
    std::vector<std::string> lines;
    TXyzData0* data = list.XYZData();
    if (!data)
        return lines;
    const TBezZmen bezZmen(list);
    const int8_t kod = VychoziKod(list);
    TXyzActPoint& a = *data->ActBod;
    for (int32_t i = 1; i <= data->GetCount(); ++i) {
        a.FDIndex = i;
        if (!data->ReadBodA(a, i) || JeSmazany(a.FBod().RTyp))
            continue;
        TDSezRec_2 b = a.FBod();
        if (NormalizujBod(b, kod)) {
            list.RewriteBod(b, nullptr);
            data->ReadBodA(a, i);
        }
        if ((Def(b.XYpol.X) || Def(b.XYpol.Y)) && DistDP(b.XY, b.XYpol) > MaxObrazPoloha)
            lines.push_back(
                platform::Format("%s obraz_poloha=%0.2f m", {list.TiskCisBod(b.CbN), DistDP(b.XY, b.XYpol)}));
    }
    return lines;
}

void NormalizujSeznamKresby(TAbstractRepos& r) {
    if (!r.XSezObj || r.RepXY_2() <= ss_qyd)
        return;
    const std::vector<std::string> lines = NormalizujSeznam(*r.XSezObj);
    if (lines.empty())
        return;
    const std::string file = platform::ChangeFileExt(r.GetFileName(), "_ErrObrPol.txt");
    WriteTextLines(file, lines);
    if (TWorkGdsDialogs* d = WorkGdsPorts().Dialogs)
        d->ShowMessage("Body s rozdílem obraz_poloha větším než 15 m\nbyly zapsány do souboru\n" + file);
}

} // namespace tarvo
