#include "geomplan/SezTiskXls.h"

#include "foundation/DPomUtil.h" // ProgressList
#include "foundation/DStream_RecFile.h"
#include "foundation/PrehledKU.h"
#include "platform/Exception.h"
#include "platform/Format.h"
#include "platform/Path.h"
#include "pointlists/NovPcbBod.h"
#include "pointlists/SezObj0.h"
#include "pointlists/SezXYZ0.h"
#include "printing/XlsJxMacro.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>

namespace tarvo {

namespace {

constexpr uint16_t StatBodPole = 256; // BStatS: a point of the geodetic point field

// The position lies more than Mez off the image; an undefined position never does.
bool PolohaJinde(const TDPoint& Obraz, const TDPoint& Poloha, double Mez) {
    return Poloha.Y != UndefCoord && std::hypot(Poloha.Y - Obraz.Y, Poloha.X - Obraz.X) > Mez;
}
std::string Souradnice(double v) { return platform::Format("%0.2f", {v}); }

// A point as the rules write it: a selected point of the list or a record of the labelled points.
struct TTiskBod {
    TCisloBoduKM CbN;
    std::string Cislo;
    TDPoint XY, XYpol;
    TKK2Rec KK;
    bool JenPoloha = false; // the label lists its position only
    std::string Pozn;
    bool MaPolohu() const { return XYpol.Y != UndefCoord; }
};

// Where the points come from: the records of the labelled points when set, else the list's selected
// points, numbered by Cislo.
struct TZdroj {
    TFile_Rec* Pcb = nullptr;
    bool Poznamky = false;
    std::function<std::string(const TDSezRec_2&)> Cislo;
};

// The data columns of the macro table, in bbcol order.
enum TSloupec { slCislo, slYObr, slXObr, slKKObr, slYPol, slXPol, slKKPol, slPoznamka, slPocetSloupcu };

// One export: the loaded template, the new workbook and its next row, the columns of the data cells.
class TSezTisk {
public:
    TSezTisk(TXyzObj0& List, const std::string& Sablona, TZdroj Zdroj)
        : FList(List), FSablona(Sablona), FZdroj(std::move(Zdroj)) {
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

    // Each point of the source with its note: every record of the labelled points, or each selected
    // point of the list in list order, made current. The list's change notification and the progress
    // run are given back also when writing fails.
    void ProBody(const std::string& Vystup, const std::function<void(const TTiskBod&)>& Zapis) {
        ProgressList().Start(platform::ExtractFileName(Vystup),
                             FZdroj.Pcb ? FZdroj.Pcb->NumRec() : FList.SelCount(), "");
        const TBezZmen bez(FList);
        struct TKonec {
            ~TKonec() { ProgressList().Stop(-1); }
        } konec;
        if (FZdroj.Pcb) {
            TSezPozn* pozn = FZdroj.Poznamky ? FList.XYZData()->SezPozn.get() : nullptr;
            TNovPcbBodA_2 z;
            for (int32_t i = 1; FZdroj.Pcb->ReadRecNum(z, i); ++i) {
                ProgressList().IncHotovo();
                Zapis({z.CbN, z.Cislo(), z.P, z.Ppol, z.KK, (z.flg & PcbJenPoloha) != 0,
                       pozn ? pozn->Poznamka(z.RefPoz) : std::string()});
            }
            return;
        }
        for (int32_t r = 0, n = FList.Count(); r < n; ++r) {
            if (!FList.NaVybranem(r))
                continue;
            const TXyzActPoint& a = *FList.XYZData()->ActBod;
            const TDSezRec_2& b = a.FBod();
            // Taken before the progress lets events through: a repaint of the list moves its current point.
            const TTiskBod bod{b.CbN, FZdroj.Cislo(b), b.XY, b.XYpol, b.KK, false, a.FPoznamka};
            ProgressList().IncHotovo();
            Zapis(bod);
        }
    }

    TXyzObj0& FList;
    std::string FSablona;
    TZdroj FZdroj;
    TFXlsJxMacro xlm;
    platform::TXlsxBook Book;
    int32_t ws = 0, a_R = 1, n_C = 0;
    int32_t bbcol[slPocetSloupcu] = {};
};

// The ZPMZ list on the sheet: a caption row before the first point of each cadastral area of a 15-digit
// list (control points start none), then a row per point; a label listing its position only gives no
// image coordinates and codes, and no row at all without a position.
void XlsZpmz(TXyzObj0& List, TZdroj Zdroj, const std::string& Sablona, const char* Sheet,
             const std::string& Vystup) {
    TSezTisk t(List, Sablona, std::move(Zdroj));
    const TJxXlsMacroRec bb = *t.Makro("$_BOD_1", true);
    const TJxXlsMacroRec bk = *t.Makro("$_BOD_2", true);
    const std::optional<TJxXlsMacroRec> nazev = t.Makro("$KUNAZEV_H", false);
    t.SloupceObrazu();
    t.Sloupec(slYPol, "$YPOL_H", true);
    t.Sloupec(slXPol, "$XPOL_H", true);
    t.Sloupec(slKKPol, "$KKPOL_H", true);
    t.Sloupec(slPoznamka, "$POZNAMKA_H", true);
    t.Zacni(Sheet);
    int32_t OldKat = -666;
    t.ProBody(Vystup, [&](const TTiskBod& b) {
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
        if (b.JenPoloha && !b.MaPolohu())
            return; // the next row is written over the copied one
        t.Pis(slCislo, b.Cislo);
        if (!b.JenPoloha) {
            t.Pis(slYObr, Souradnice(b.XY.Y));
            t.Pis(slXObr, Souradnice(b.XY.X));
            if (b.KK.K_O >= 1)
                t.Pis(slKKObr, std::to_string(int{b.KK.K_O}));
        }
        if (b.MaPolohu()) {
            t.Pis(slYPol, Souradnice(b.XYpol.Y));
            t.Pis(slXPol, Souradnice(b.XYpol.X));
            if (!b.JenPoloha && b.KK.K_P >= 1)
                t.Pis(slKKPol, std::to_string(int{b.KK.K_P}));
        }
        t.Pis(slPoznamka, b.Pozn);
        ++t.a_R;
    });
    t.Book.Save(Vystup);
}

// The GP list on the sheet from the template chosen by Jina (some position off its image).
void XlsGP(TXyzObj0& List, TZdroj Zdroj, bool Jina, const char* Sheet, const std::string& Vystup, bool Kec) {
    TSezTisk t(List, SezTiskGpSablona(Jina), std::move(Zdroj));
    const TJxXlsMacroRec bb = *t.Makro("$_BOD_1", true);
    t.SloupceObrazu();
    t.Sloupec(slYPol, "$YPOL_H", Jina);
    t.Sloupec(slXPol, "$XPOL_H", Jina);
    t.Sloupec(slKKPol, "$POZNAMKA_H", true); // the GP note stands in the seventh column of the table
    t.Zacni(Sheet);
    t.ProBody(Vystup, [&](const TTiskBod& b) {
        t.KopirujRadek(bb);
        t.Pis(slCislo, b.Cislo);
        const bool poloha = Jina && b.MaPolohu();
        const bool obrazJePoloha = poloha && b.KK.K_P >= 1 && PolohaJinde(b.XY, b.XYpol, 0.0001);
        const TDPoint& obr = obrazJePoloha ? b.XYpol : b.XY;
        t.Pis(slYObr, Souradnice(obr.Y));
        t.Pis(slXObr, Souradnice(obr.X));
        t.Pis(slKKObr, std::to_string(int{b.KK.K_O >= 1 ? b.KK.K_O : b.KK.K_P}));
        if (!obrazJePoloha && poloha && PolohaJinde(b.XY, b.XYpol, 0.0005)) {
            t.Pis(slYPol, Souradnice(b.XYpol.Y));
            t.Pis(slXPol, Souradnice(b.XYpol.X));
        }
        t.Pis(slKKPol, b.Pozn);
        ++t.a_R;
    });
    if (Kec)
        if (const auto blud = t.Makro("$BLUD_H", false)) {
            t.KopirujRadek(*blud);
            ++t.a_R;
        }
    t.Book.Save(Vystup);
}

} // namespace

const char* SezTiskGpSablona(bool JeJinaPoloha) { return JeJinaPoloha ? "SezTiskGP" : "SezTiskGP_1"; }

bool UrciJinaPoloha(TXyzObj0& List) {
    bool jina = false;
    const TBezZmen bez(List);
    for (int32_t r = 0, n = List.Count(); r < n && !jina; ++r)
        if (List.NaVybranem(r)) {
            const TDSezRec_2& b = List.XYZData()->ActBod->FBod();
            jina = PolohaJinde(b.XY, b.XYpol, 0.0005);
        }
    return jina;
}

bool JinaPolohaPcb(TFile_Rec& Zaznamy) {
    TNovPcbBodA_2 z;
    for (int32_t i = 1; Zaznamy.ReadRecNum(z, i); ++i)
        if (PolohaJinde(z.P, z.Ppol, 0.0005))
            return true;
    return false;
}

std::string TiskCisla(TXyzObj0& List, const TDSezRec_2& Bod, int32_t Forma) {
    switch (Forma) {
    case 0:
        return List.TiskCisBodSez(Bod.CbN);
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
    XlsZpmz(List, {nullptr, false, [&List](const TDSezRec_2& b) { return TiskCisla(List, b, 0); }}, Sablona,
            "Seznam_ZPMZ", Vystup);
}

void XlsSezGP(TXyzObj0& List, const std::string& Vystup, bool Kec, int32_t Zpmz) {
    const auto cislo = [&List, Zpmz](const TDSezRec_2& b) {
        return TiskCisla(List, b, (b.BStatS & StatBodPole) ? 6 : List.GetZpmz(b.CbN) != Zpmz ? 7 : 4);
    };
    XlsGP(List, {nullptr, false, cislo}, UrciJinaPoloha(List), "Seznam_GP", Vystup, Kec);
}

void XlsPcbZpmz(TXyzObj0& List, TFile_Rec& Zaznamy, bool Poznamky, const std::string& Sablona,
                const std::string& Vystup) {
    XlsZpmz(List, {&Zaznamy, Poznamky, {}}, Sablona, "PCB_ZPMZ", Vystup);
}

void XlsPcbGP(TXyzObj0& List, TFile_Rec& Zaznamy, bool Poznamky, const std::string& Vystup, bool Kec) {
    XlsGP(List, {&Zaznamy, Poznamky, {}}, JinaPolohaPcb(Zaznamy), "PCB_GP", Vystup, Kec);
}

} // namespace tarvo
