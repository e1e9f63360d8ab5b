// Writing the staged points into the list: the filters of the second page, the number check, the
// 10-to-12-digit mapping and the collision summary.
#include "pointlists/AscToSez.h"

#include "pointlists/SezObj0.h"
#include "pointlists/SezObj0_Filtr.h"
#include "platform/Format.h"

namespace tarvo {

bool TAscToSez::TestFiltr(const TAscFiltr& F, std::string& Chyba) const {
    Chyba.clear();
    if (F.Okno) {
        double v[4] = {};
        const std::string* e[4] = {&F.MinY, &F.MaxY, &F.MinX, &F.MaxX};
        const char* t[4] = {"Minimální souřadnice Y je chybná", "Maximální souřadnice Y je chybná",
                            "Minimální souřadnice X je chybná", "Maximální souřadnice X je chybná"};
        for (int i = 0; i < 4; ++i)
            if (!AscRealne(*e[i], v[i])) {
                Chyba = t[i];
                return false;
            }
        if (!(v[1] > v[0]))
            Chyba = "Y.min musí být mensí než Y.max";
        else if (!(v[3] > v[2]))
            Chyba = "X.min musí být mensí než X.max";
        if (!Chyba.empty())
            return false;
    }
    if (F.TrPres && std::find(F.Tridy.begin(), F.Tridy.end(), true) == F.Tridy.end())
        Chyba = "Minimálně jedna třída přesnosti \r musí být vybrána";
    else if (F.Metoda && std::find(F.Metody.begin(), F.Metody.end(), true) == F.Metody.end())
        Chyba = "Minimálně jedna metoda určení \r musí být vybrána";
    else if (F.Kod && F.Kody.none())
        Chyba = "Minimálně jeden kód musí být vybrán";
    else if (F.Atribut && F.Atributy == 0)
        Chyba = "Minimálně jeden atribut musí být vybrán";
    return Chyba.empty();
}

bool TAscToSez::TestKuVstup(TDSezRec_2& Bod) {
    const int32_t w = Fxyz.GetKat(Bod.CbN);
    if (Fxyz.SezTyp() == ss_qy15) {
        // The territory code decides; a control-network number has the code 9.
        TCisloBoduM m = Bod.CbN.c15();
        if (m.Kat % 10000 == 9) {
            m.Kat = 9;
            Bod.CbN.SetC15(m);
        }
        return m.Kat >= 9;
    }
    if (w < 9)
        return false;
    if (Fxyz.DelCB() == 12) {
        if (w > 9999)
            return false;
        return w == 9 || w % 10 == 0 || Fxyz.XYZData()->CB_JinyOkres;
    }
    return w <= 99;
}

TAscToSez::TVysledek TAscToSez::ZapisDat(const TAscFiltr& F, const std::string& Soubor, bool TiskChybRadek) {
    TVysledek v;
    std::string chyba;
    if (!TestFiltr(F, chyba)) {
        v.Text = chyba;
        return v;
    }
    TXyzSelFiltr sel(Fxyz);
    sel.ClearBodSel();
    if (F.Ohrada) {
        sel.SetOhrada(F.Ohrada);
    } else if (F.Okno) {
        double y1 = 0, y2 = 0, x1 = 0, x2 = 0;
        AscRealne(F.MinY, y1), AscRealne(F.MaxY, y2), AscRealne(F.MinX, x1), AscRealne(F.MaxX, x2);
        sel.SetLimSel({x1, y1, x2, y2});
    }
    if (F.TrPres) {
        uint16_t tp = 0;
        for (int k = 1; k <= 8; ++k)
            if (F.Tridy[size_t(k - 1)])
                tp |= uint16_t(1u << k);
        if (tp != 510)
            sel.SetTPSel(tp);
    }
    if (F.Kod)
        sel.SetKodSel(F.Kody);
    if (F.Metoda) {
        uint16_t m = 0;
        for (int k = 0; k < 8; ++k)
            if (F.Metody[size_t(k)])
                m |= uint16_t(1u << k);
        sel.SetMetSel(m);
    }
    if (F.Atribut)
        sel.SetAtrSel(F.Atributy);
    if (F.Vyska)
        sel.SetVysSel(F.SVyskou);

    Fxyz.TiskProt(true, platform::Format("Vstup ze souboru %s", {Soubor}));
    if (TiskChybRadek && ErrRad > 0) {
        Fxyz.TiskProt(true, "Chybné řádky:" + std::to_string(ErrRad));
        for (size_t i = 0; i < serr.size(); ++i)
            Fxyz.TiskProt(true, platform::Format("%5d:\"%s\"", {serr[i], ChybneRadky[i]}));
    }
    {
        TBezZmen bezZmen(Fxyz);
        const int32_t n = static_cast<int32_t>(FBodyM.size());
        if (OnProgress)
            OnProgress(0, n, "Zápis dat");
        for (int32_t i = 0; i < n; ++i) {
            if (OnProgress && i % 100 == 0)
                OnProgress(i, n, nullptr);
            TDSezRec_2 b = FBodyM[size_t(i)].Bo;
            b.ZapRef = -1;
            const std::string pozn = GetKod(b.RefPoz);
            if (!sel.BodInSel(b, pozn))
                continue;
            const int32_t k = Fxyz.GetKat(b.CbN);
            if (!Fi1012.empty() && k >= 10 && k <= 99 && Fs1012[size_t(k)] > 9)
                Fxyz.SetKat(b.CbN, Fs1012[size_t(k)]);
            if (!TestKuVstup(b)) {
                Fxyz.TiskProt(true, platform::Format("%s - chybné číslo", {Fxyz.TiskCisBod(b.CbN)}));
                continue;
            }
            b.RefPoz = -1;
            int32_t r = 0;
            try {
                r = Fxyz.PutBod1(b, Fxyz.StatKolize, pozn);
            } catch (const std::exception&) {
                continue; // the point is skipped, the run goes on
            }
            if (r == -9999)
                break;
            if (r == 0) {
                ++v.Vlozeno;
            } else if (r == 1) {
                ++v.Prepsano;
                Fxyz.TiskProt(true, Fxyz.TiskBodu(b));
            } else if (r == 2) {
                ++v.Duplicita;
            }
        }
    }
    v.Text =
        platform::Format("Vloženo %d  Přepsáno %d Duplicita %d bodů", {v.Vlozeno, v.Prepsano, v.Duplicita});
    Fxyz.TiskProt(true, v.Text);
    if (OnProgress)
        OnProgress(-1, 0, nullptr);
    Fxyz.FlushData();
    return v;
}

TKolizeText PisKolize(uint32_t S, bool JeXY_2) {
    TKolizeText t;
    if (!(S & 3)) {
        t.Caption = "Kontrola kolizí vypnuta";
        return t;
    }
    t.Caption = std::string("Kontrola kolizí ") +
                ((S & 3) == 3 ? "čísel a polohy bodů ?"
                 : (S & 1)    ? "čísel"
                              : "polohy bodů") +
                " bodů";
    t.Lines[0] = S & 32768 ? "zapisovat do protokolu" : "nezapisovat do protokolu";
    if (S & 16384) {
        t.Lines[1] = "Při kolizi spustit dialog";
        return t;
    }
    const char* prumer = S & 64 ? " (průměr povolen)" : " (průměr zakázán)";
    if (JeXY_2)
        t.Lines[1] = std::string(S & 1048576 ? "Obraz=původní" : "Obraz=nový") +
                     (S & 4194304 ? ",Poloha=původní" : ",Poloha=nová") + prumer;
    else
        t.Lines[1] = std::string(S & 16 ? "Bod : původní" : "Bod : nový") + prumer;
    static const char* const pozn[4] = {"Pozn.: neuložit žádnou", "Pozn.: ponechat starou",
                                        "Pozn.: uložit novou", "Pozn.: uložit stará;nová"};
    t.Lines[2] = pozn[(S & 196608) >> 16];
    return t;
}

} // namespace tarvo
