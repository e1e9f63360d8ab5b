#include "geomplan/SezTiskXls.h"

#include "foundation/DPomUtil.h" // ProgressList
#include "foundation/PrehledKU.h"
#include "platform/Exception.h"
#include "platform/Format.h"
#include "platform/Path.h"
#include "pointlists/SezObj0.h"
#include "pointlists/SezXYZ0.h"
#include "printing/XlsJxMacro.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace tarvo {

namespace {

constexpr uint16_t StatBodPole = 256; // BStatS: a point of the geodetic point field

bool MaPolohuSez(const TDSezRec_2& b) { return b.XYpol.Y != UndefCoord; }
double OdchylkaPolohy(const TDSezRec_2& b) { return std::hypot(b.XYpol.Y - b.XY.Y, b.XYpol.X - b.XY.X); }
std::string Souradnice(double v) { return platform::Format("%0.2f", {v}); }

// The data columns of the macro table, in bbcol order.
enum TSloupec { slCislo, slYObr, slXObr, slKKObr, slYPol, slXPol, slKKPol, slPoznamka, slPocetSloupcu };

// One export: the loaded template, the new workbook and its next row, the columns of the data cells.
class TSezTisk {
public:
    TSezTisk(TXyzObj0& List, const std::string& Sablona) : FList(List), FSablona(Sablona) {
        if (xlm.LoadXls(Sablona) < 0)
            throw platform::Exception(Sablona + ".xlsx ??");
    }

    // The macro of that name, or the failure of a template without it when it is required.
    std::optional<TJxXlsMacroRec> Makro(const char* Jm, bool Nutne) {
        TJxXlsMacroRec m;
        if (xlm.FindMacro(Jm, m) >= 0)
            return m;
        if (Nutne)
            throw platform::Exception(FSablona + ".xlsx ma chybnou strukturu");
        return std::nullopt;
    }
    void Sloupec(TSloupec S, const char* Jm, bool Nutne) {
        if (const auto m = Makro(Jm, Nutne))
            bbcol[S] = m->Col;
    }

    // The number, image and image-code columns both layouts require.
    void SloupceObrazu() {
        Sloupec(slCislo, "$CISLOBODU_H", true);
        Sloupec(slYObr, "$YOBR_H", true);
        Sloupec(slXObr, "$XOBR_H", true);
        Sloupec(slKKObr, "$KKOBR_H", true);
    }

    // The new sheet and the header rows the template holds, in their order.
    void Zacni(const std::string& List) {
        bool fresh = true;
        ws = AddSheetLikeTemplate(Book, fresh, xlm.Book(), 1, List, n_C);
        a_R = 1;
        for (const char* h : {"$_0_H_1", "$_0_H_2", "$_0_H_3"})
            if (const auto m = Makro(h, false)) {
                KopirujRadek(*m);
                ++a_R;
            }
    }
    void KopirujRadek(const TJxXlsMacroRec& m) { CopyTemplateRow(Book, ws, xlm.Book(), 1, a_R, m, n_C); }
    void Pis(TSloupec S, const std::string& Text) {
        if (bbcol[S] > 0 && !Text.empty())
            Book.SetText(ws, a_R, bbcol[S], Text);
    }

    // Each selected point of the list in list order, made current, with its note; the list's change
    // notification and the progress run are given back also when writing fails.
    template <class F> void ProVybrane(const std::string& Vystup, F&& Zapis) {
        ProgressList().Start(platform::ExtractFileName(Vystup), FList.SelCount(), "");
        FList.SetEnableCtrl(false);
        struct TKonec {
            TXyzObj0& L;
            ~TKonec() {
                L.SetEnableCtrl(true);
                ProgressList().Stop(-1);
            }
        } konec{FList};
        for (int32_t r = 0, n = FList.Count(); r < n; ++r) {
            if (!FList.NaVybranem(r))
                continue;
            const TXyzActPoint& a = *FList.XYZData()->ActBod;
            ProgressList().IncHotovo();
            Zapis(a.FBod(), a.FPoznamka);
        }
    }

    TXyzObj0& FList;
    std::string FSablona;
    TFXlsJxMacro xlm;
    platform::TXlsxBook Book;
    int32_t ws = 0, a_R = 1, n_C = 0;
    int32_t bbcol[slPocetSloupcu] = {};
};

} // namespace

const char* SezTiskGpSablona(bool JeJinaPoloha) { return JeJinaPoloha ? "SezTiskGP" : "SezTiskGP_1"; }

bool UrciJinaPoloha(TXyzObj0& List) {
    bool jina = false;
    List.SetEnableCtrl(false);
    struct TKonec {
        TXyzObj0& L;
        ~TKonec() { L.SetEnableCtrl(true); }
    } konec{List};
    for (int32_t r = 0, n = List.Count(); r < n && !jina; ++r)
        if (List.NaVybranem(r)) {
            const TDSezRec_2& b = List.XYZData()->ActBod->FBod();
            jina = MaPolohuSez(b) && OdchylkaPolohy(b) > 0.0005;
        }
    return jina;
}

std::string TiskCisla(TXyzObj0& List, const TDSezRec_2& Bod, int32_t Forma) {
    switch (Forma) {
    case 0: {
        std::string s = List.TiskCisBod(Bod.CbN);
        if (List.GetKat(Bod.CbN) == 9)
            return s.erase(0, std::min(s.find_first_not_of('0'), s.size()));
        if (List.SezTyp() > ss_qyd2) {
            s = List.TiskZpmzVcb(Bod.CbN);
            return s.size() < 9 ? std::string(9 - s.size(), '0') + s : s;
        }
        if (!s.empty() && s[0] == ' ')
            s[0] = '0';
        return s;
    }
    case 4:
        return List.Tisk_Vcb(Bod.CbN);
    case 6:
        return List.TiskKU_Zpmz_Vcb(Bod.CbN);
    case 7:
        return List.TiskZpmz_Vcb(Bod.CbN);
    default:
        return {};
    }
}

void XlsSezZpmz(TXyzObj0& List, const std::string& Sablona, const std::string& Vystup) {
    TSezTisk t(List, Sablona);
    const TJxXlsMacroRec bb = *t.Makro("$_BOD_1", true);
    const TJxXlsMacroRec bk = *t.Makro("$_BOD_2", true);
    const std::optional<TJxXlsMacroRec> nazev = t.Makro("$KUNAZEV_H", false);
    t.SloupceObrazu();
    t.Sloupec(slYPol, "$YPOL_H", true);
    t.Sloupec(slXPol, "$XPOL_H", true);
    t.Sloupec(slKKPol, "$KKPOL_H", true);
    t.Sloupec(slPoznamka, "$POZNAMKA_H", true);
    t.Zacni("Seznam_ZPMZ");
    int32_t OldKat = -666;
    t.ProVybrane(Vystup, [&](const TDSezRec_2& b, const std::string& FPo) {
        // The caption row before the first point of each cadastral area; control points start none.
        const int32_t kat = List.GetKat(b.CbN);
        if (List.SezTyp() > ss_qyd2 && kat != 9 && kat != OldKat) {
            t.KopirujRadek(bk);
            if (nazev) {
                TPrehledKURadek ku;
                const std::string jm = PrehledKU().NajdiKATUZE(kat, ku) ? ku.NAZEV : std::to_string(kat);
                t.Book.SetText(t.ws, t.a_R, nazev->Col, jm);
                OldKat = kat;
                ++t.a_R;
            }
        }
        t.KopirujRadek(bb);
        t.Pis(slCislo, TiskCisla(List, b, 0));
        t.Pis(slYObr, Souradnice(b.XY.Y));
        t.Pis(slXObr, Souradnice(b.XY.X));
        if (b.KK.K_O >= 1)
            t.Pis(slKKObr, std::to_string(int{b.KK.K_O}));
        if (MaPolohuSez(b)) {
            t.Pis(slYPol, Souradnice(b.XYpol.Y));
            t.Pis(slXPol, Souradnice(b.XYpol.X));
            if (b.KK.K_P >= 1)
                t.Pis(slKKPol, std::to_string(int{b.KK.K_P}));
        }
        t.Pis(slPoznamka, FPo);
        ++t.a_R;
    });
    t.Book.Save(Vystup);
}

void XlsSezGP(TXyzObj0& List, const std::string& Vystup, bool Kec, int32_t Zpmz) {
    const bool jina = UrciJinaPoloha(List);
    TSezTisk t(List, SezTiskGpSablona(jina));
    const TJxXlsMacroRec bb = *t.Makro("$_BOD_1", true);
    t.SloupceObrazu();
    t.Sloupec(slYPol, "$YPOL_H", jina);
    t.Sloupec(slXPol, "$XPOL_H", jina);
    t.Sloupec(slKKPol, "$POZNAMKA_H", true); // the GP note stands in the seventh column of the table
    t.Zacni("Seznam_GP");
    t.ProVybrane(Vystup, [&](const TDSezRec_2& b, const std::string& FPo) {
        t.KopirujRadek(bb);
        const int32_t forma = (b.BStatS & StatBodPole) ? 6 : List.GetZpmz(b.CbN) != Zpmz ? 7 : 4;
        t.Pis(slCislo, TiskCisla(List, b, forma));
        const bool poloha = jina && MaPolohuSez(b);
        const bool obrazJePoloha = poloha && b.KK.K_P >= 1 && OdchylkaPolohy(b) > 0.0001;
        const TDPoint& obr = obrazJePoloha ? b.XYpol : b.XY;
        t.Pis(slYObr, Souradnice(obr.Y));
        t.Pis(slXObr, Souradnice(obr.X));
        t.Pis(slKKObr, std::to_string(int{b.KK.K_O >= 1 ? b.KK.K_O : b.KK.K_P}));
        if (!obrazJePoloha && poloha && OdchylkaPolohy(b) > 0.0005) {
            t.Pis(slYPol, Souradnice(b.XYpol.Y));
            t.Pis(slXPol, Souradnice(b.XYpol.X));
        }
        t.Pis(slKKPol, FPo);
        ++t.a_R;
    });
    if (Kec)
        if (const auto blud = t.Makro("$BLUD_H", false)) {
            t.KopirujRadek(*blud);
            ++t.a_R;
        }
    t.Book.Save(Vystup);
}

} // namespace tarvo
