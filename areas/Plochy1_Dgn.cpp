/*
 * Turns the areas of the last run into DGN elements, steered by rows that hold a switch, level,
 * line symbology and fill. RadkyExportu makes the starting rows for a kind of export,
 * PravidloBarev keeps their two colours consistent, and VzorExportu and CtiVzorExportu carry them
 * to text and back. PlochyDoDgn then picks one row for an area, by its position in the list, and
 * writes the area with it. For the export by chosen texts PopisyTextu has to run first on the same
 * area set, because the row numbers, counts and label points it leaves in the object are what
 * PlochyDoDgn reads.
 */
#include "areas/Plochy1.h"
#include "areas/Plochy1_Export.h"

#include "dgn/model/DgnObjN.h"
#include "dgn/v7/DgnObjN_Encoding.h" // DgnSymbology
#include "foundation/DSysUtil_Numbers.h" // ReadFloatComma
#include "foundation/DSysUtil_Text.h"    // TrimA, TrimBlanks
#include "platform/Format.h"
#include "store/DWorkObj.h"
#include "store/DWorkObj_ActFeat.h" // ToTypElem
#include "store/DWorkObj_Areal.h"
#include "workdrawing/DWorkGds_DgnGeom.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <unordered_map>
#include <utility>
#include <variant>

namespace tarvo {

namespace {

// The DGN code the numbers and captions are justified by.
constexpr uint8_t JustifikaceTextu = 23;

// Makes an enabled row; line weight and style keep the values a new record starts with.
TCentrKutlRec0 NovyRadek(uint8_t lvl, uint8_t col, int32_t vypln, uint8_t colF) {
    TCentrKutlRec0 r;
    r.df[epZap] = 1;
    r.df[epLvl] = lvl;
    r.df[epCol] = col;
    r.df[epColF] = colF;
    r.FillTyp = vypln;
    return r;
}

// The whole string has to be a number: "12" gives 12, while "12a", "+5", an empty string or a
// value beyond 32 bits gives none.
std::optional<int32_t> CeleCisloVzoru(std::string_view s) {
    int32_t v = 0;
    const auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    return ec == std::errc() && p == s.data() + s.size() ? std::optional<int32_t>(v) : std::nullopt;
}

// The design file's active text size, width and height in its units (its control block's CHWID and
// CHHGT); none where it holds none.
std::optional<std::pair<double, double>> VychoziVelikostTextu(const TDgnObj& dgn) {
    // A variable that is absent or holds another type than a 32-bit integer counts as 0, which the
    // test below turns into "no size".
    const auto hodnota = [&](const char* jmeno) {
        const auto it = dgn.DgnV.Var.find(jmeno);
        return it != dgn.DgnV.Var.end() && std::holds_alternative<int32_t>(it->second)
                   ? std::get<int32_t>(it->second)
                   : 0;
    };
    const int32_t sirka = hodnota("CHWID"), vyska = hodnota("CHHGT");
    if (sirka <= 0 || vyska <= 0)
        return std::nullopt;
    return std::pair{double(sirka), double(vyska)};
}

} // namespace

bool JeExportDgn(int32_t expTyp) {
    switch (expTyp) {
    case expDgnVse:
    case expDgnKultura:
    case expDgnCislo:
    case expDgnText:
    case expDgnRozmezi:
    case expDgnVybrane:
    case expDgnBezKultury:
        return true;
    default:
        return false;
    }
}

// Every accepted value fits the single byte it is stored in. Level stops at 62 because PlochyDoDgn
// puts texts one level above their area, and a V7 design file has levels 1 to 63.
bool PlatnyParametr(TExpParam k, int32_t v) {
    switch (k) {
    case epZap:
        return v == 0 || v == 1;
    case epLvl:
        return v >= 1 && v <= 62;
    case epSila:
        return v >= 0 && v <= 31;
    case epStyl:
        return v >= 0 && v <= 7;
    default:
        return v >= 0 && v <= 255;
    }
}

const std::vector<std::string>& VyplnTexty() {
    static const std::vector<std::string> texty{"nevyplněno", "vyplněno", "s obrysem"};
    return texty;
}

// The position of a row matters to PlochyDoDgn: kinds with a single rule use row 0, and chosen
// texts use the row with the index of the text. Land uses are found by their IDF instead, so rows
// may be left out there.
std::vector<TCentrKutlRec0> RadkyExportu(int32_t expTyp, const std::vector<TKultRec>& kultury,
                                         const std::vector<int32_t>& pocet,
                                         const std::vector<std::string>& texty) {
    switch (expTyp) {
    case expDgnVse:
    case expDgnRozmezi:
    case expDgnBezKultury:
        return {NovyRadek(1, 0, VyplnPlna, 0)};
    case expDgnCislo:
        return {NovyRadek(1, 0, VyplnZadna, 0)};
    case expDgnVybrane:
        return {NovyRadek(1, 0, VyplnObrys, 2)};
    case expDgnKultura: {
        std::vector<TCentrKutlRec0> radky;
        for (size_t i = 0; i < kultury.size(); ++i) {
            // A land use with no symbol counted, or beyond the end of the counts, gets no row, so
            // PlochyDoDgn passes over areas whose first land use it is.
            if (i >= pocet.size() || pocet[i] < 1)
                continue;
            // Counts the rows kept, not the table's entries: with counts 3, 0, 2 the first and
            // third land use get levels and fill colours 1 and 2.
            const auto misto = uint8_t(radky.size() + 1);
            TCentrKutlRec0 r = NovyRadek(misto, 0, VyplnObrys, misto);
            r.IDF = kultury[i].IDF;
            r.Kult = uint8_t(kultury[i].Kult);
            r.Name = kultury[i].Name;
            radky.push_back(r);
        }
        return radky;
    }
    case expDgnText: {
        std::vector<TCentrKutlRec0> radky;
        for (size_t i = 0; i < texty.size(); ++i) {
            // Levels repeat after 62 texts: text 0 gets level 1, colour 0 and fill colour 1, text
            // 61 gets 62, 61 and 62, and text 62 starts again like text 0.
            const auto misto = uint8_t(i % 62);
            radky.push_back(NovyRadek(uint8_t(misto + 1), misto, VyplnObrys, uint8_t(misto + 1)));
            radky.back().Name.Assign(texty[i]);
        }
        return radky;
    }
    default:
        return {};
    }
}

// A full fill takes its outline in the fill colour, and a fill with outline needs a differing one.
// Equal colours are parted by one step that stays within a byte: fill 0 gives outline 1, 126 gives
// 127, 127 gives 126 and 255 gives 254.
void PravidloBarev(TCentrKutlRec0& r) {
    uint8_t& col = r.df[epCol];
    const uint8_t colF = r.df[epColF];
    if (r.FillTyp == VyplnPlna && col != colF)
        col = colF;
    else if (r.FillTyp == VyplnObrys && col == colF)
        col = colF > 126 ? uint8_t(colF - 1) : uint8_t(colF + 1);
}

// The columns after the name follow df[0] to df[5] by the values of TExpParam, since
// CtiVzorExportu stores them back by position. The fill type is not written, so reading a pattern
// leaves it unchanged.
std::string VzorExportu(const std::vector<TCentrKutlRec0>& radky) {
    std::string t = "Jmeno              ;TYP;LVL;COL;SIL;STY;FCOl\r\n";
    for (const TCentrKutlRec0& r : radky) {
        const uint8_t* d = r.df;
        t += platform::Format("%-19s;%3d;%3d;%3d;%3d;%3d;%3d;\r\n",
                              {r.Name.Str(), d[epZap], d[epLvl], d[epCol], d[epSila], d[epStyl], d[epColF]});
    }
    return t;
}

// Changes the given rows in place, matched by name, and neither adds nor removes any. A value that
// is no whole number or is out of range leaves just its own parameter as it was. The result is
// true once a name has matched, even if none of its values was taken.
bool CtiVzorExportu(const std::string& text, std::vector<TCentrKutlRec0>& radky) {
    bool shoda = false;
    size_t od = 0;
    while (od < text.size()) {
        size_t konec = text.find('\n', od);
        if (konec == std::string::npos)
            konec = text.size();
        const std::string_view radek(text.data() + od, konec - od);
        od = konec + 1;
        std::vector<std::string> kusy;
        // Empty pieces are dropped. The writer ends a row with ";" and CR LF, so the piece after
        // the last ";" is only the CR and must trim away for the count of seven to hold.
        for (size_t i = 0; i <= radek.size();) {
            const size_t j = std::min(radek.find(';', i), radek.size());
            if (std::string kus = TrimA(radek.substr(i, j - i)); !kus.empty())
                kusy.push_back(std::move(kus));
            i = j + 1;
        }
        if (kusy.size() != 7)
            continue;
        for (TCentrKutlRec0& r : radky) {
            if (r.Name.Str() != kusy[0])
                continue;
            for (size_t k = 0; k < 6; ++k)
                if (const std::optional<int32_t> v = CeleCisloVzoru(kusy[k + 1]); v && PlatnyParametr(TExpParam(k), *v))
                    r.df[k] = uint8_t(*v);
            shoda = true;
            break;
        }
    }
    return shoda;
}

std::optional<double> PlochaZTextu(const std::string& text) {
    return ReadFloatComma(text);
}

// The results are reset before the early return, so nothing of an earlier call survives when there
// is no set or no text. PocetTxt runs parallel to VybTxt, and PopisyPloch to the areas of WActPl.
void TPlochy1::PopisyTextu(std::vector<std::string> texty) {
    VybTxt = std::move(texty);
    PocetTxt.assign(VybTxt.size(), 0);
    TArealObj* P = WActPl();
    PopisyPloch.assign(size_t(P ? P->Count() : 0), {});
    if (!P || P->Count() == 0 || VybTxt.empty())
        return;
    // Each text's row found at once, the first row of a text listed twice.
    std::unordered_map<std::string, int32_t> radek;
    radek.reserve(VybTxt.size());
    for (size_t i = 0; i < VybTxt.size(); ++i)
        radek.emplace(VybTxt[i], int32_t(i));
    FRepos.StartObjInKatTyp(NoLimits(), true, FRepos.wSt, ElemTypes({17}), Levels1To127());
    while (FRepos.NextObjektRO(FRepos.wSt)) {
        const TElemObj& el = *FRepos.wSt.ActObj;
        const auto t = radek.find(TrimBlanks(el.ElTxt()));
        // The search for the area is made only for texts that were chosen; the others get -1 at
        // once.
        const int32_t a = t != radek.end() ? P->DpInAreal(el.XYD(), nullptr, true, false) : -1;
        if (a < 0 || a >= P->Count())
            continue;
        TPopisPlochy& p = PopisyPloch[size_t(a)];
        // With label "A" and then "B" in one area, Pocet is 2, Bod is the point of "A" and Index
        // the row of "B", so PlochyDoDgn writes "B" at the point of "A". Both texts are still
        // counted once in PocetTxt.
        if (p.Pocet++ == 0)
            p.Bod = el.XYD();
        p.Index = t->second;
        ++PocetTxt[size_t(p.Index)];
    }
}

// Each area passes two steps: the kind chooses its row, -1 meaning not taken, then the outline is
// written at once. Most texts are collected and written after the loop, when their size is worked
// out; only the inner drawing's labels go out immediately.
int32_t TPlochy1::PlochyDoDgn(TDgnObj& dgn, int32_t kind, const std::vector<TCentrKutlRec0>& expo,
                              double plMin, double plMax) {
    TArealObj* p = WActPl();
    if (!p || !JeExportDgn(kind))
        return 0;
    TElemObj centroid(&FRepos, ToTypElem(2, 116));
    // The numbers or captions of the areas written, at their centroids on the level above their area's.
    struct TPopis {
        uint8_t Level;
        uint16_t Symbology;
        std::string Text;
        TDPoint Bod;
        bool Vychozi = false; // in the design file's active text size
    };
    std::vector<TPopis> popisy;
    int32_t zapsano = 0;
    for (int32_t i = 0; i < p->Count(); ++i) {
        const TPlochaRec2& r = *p->Rec(i);
        const TErrCentrDsc* d = r.CO && r.CO->Count() > 0 ? &r.CO->Cia[0] : nullptr;
        // Reads the centroid element only for the kinds that ask for it, and overwrites the shared
        // centroid object each time.
        const auto stav = [&] { return d ? StavCentroidu(d->ci.ind, centroid) : 0; };
        int32_t radek = 0;
        switch (kind) {
        case expDgnKultura: {
            const uint16_t idf = KultIdf(*p, i, 0);
            // An area without a land use has idf 0 and must not match a row whose IDF is 0 as
            // well.
            radek = -1;
            for (size_t k = 0; k < expo.size() && radek < 0; ++k)
                if (idf != 0 && expo[k].IDF == idf)
                    radek = int32_t(k);
            break;
        }
        case expDgnCislo: {
            const std::string popis = d ? TrimBlanks(d->Caption31) : std::string();
            const bool ano = TypHr == KindVnitrni   ? true
                             : TypHr == KindKrizeni ? !popis.empty() && popis != "bez čísla"
                                                    : stav() > 0;
            radek = ano ? 0 : -1;
            break;
        }
        case expDgnRozmezi:
            radek = r.PG >= plMin && r.PG <= plMax ? 0 : -1;
            break;
        case expDgnVybrane:
            radek = stav() == 2 ? 0 : -1;
            break;
        case expDgnBezKultury:
            radek = r.nKult == 0 ? 0 : -1;
            break;
        case expDgnText:
            // The size is checked because PopisyPloch is empty until PopisyTextu has run.
            radek = size_t(i) < PopisyPloch.size() && PopisyPloch[size_t(i)].Pocet > 0
                        ? PopisyPloch[size_t(i)].Index
                        : -1;
            break;
        default:
            break;
        }
        // The area is read last, after the cheap tests of its row, so areas that are not exported
        // cost no reading.
        if (radek < 0 || size_t(radek) >= expo.size() || !expo[size_t(radek)].df[epZap] || !p->NactiPlochu(i) ||
            !p->wObj)
            continue;
        const TCentrKutlRec0& e = expo[size_t(radek)];
        const uint16_t symbologie = DgnSymbology(e.df[epCol], e.df[epSila], e.df[epStyl]);
        const TDgnObrysPar par{e.df[epLvl], DgnVlastnostiPrvku, symbologie, TDgnTvarOblouku::Start, DgnMaxVertices};
        // Here -1 stands for an outline without fill.
        const int32_t vypln = e.FillTyp == VyplnPlna || e.FillTyp == VyplnObrys ? e.df[epColF] : -1;
        TLRect lim;
        InitLRectEmpty(lim);
        DgnZapisOblast(dgn, par, DgnVlastnostiDiry, DgnPrstenyOblasti(*p->wObj), p->DefPoint(p->PloR), vypln,
                       lim);
        ++zapsano;
        // The numbers of "Plochy  s číslem" at their centroid elements, the crossing's captions at theirs,
        // the inner drawing's labels as they stand; the chosen text at the area's first label.
        if (kind == expDgnText) {
            popisy.push_back({uint8_t(e.df[epLvl] + 1), symbologie, VybTxt[size_t(radek)],
                              PopisyPloch[size_t(i)].Bod, true});
        } else if (kind == expDgnCislo && TypHr == KindVnitrni) {
            if (TElemObj popis(&FRepos, ToTypElem(2, 17)); r.nTxtID > 0 && FRepos.ReadElInd(r.TxtID, popis))
                ZapisTextDgn(dgn, popis, uint8_t(e.df[epLvl] + 1), symbologie, popis.ElFont(), 1);
        } else if (kind == expDgnCislo && d && TypHr == KindKrizeni) {
            popisy.push_back({uint8_t(e.df[epLvl] + 1), symbologie, TrimBlanks(d->Caption31), d->cp});
        } else if (kind == expDgnCislo && d && TypHr != KindVnitrni) {
            // An area without a number yields an empty designation: its outline is written and
            // counted, but no text follows. The centroid is read again here because its position
            // places the number.
            const std::string cislo = TrimBlanks(OznaceniParcely(r));
            if (!cislo.empty() && StavCentroidu(d->ci.ind, centroid) > 0)
                popisy.push_back({uint8_t(e.df[epLvl] + 1), symbologie, cislo, centroid.XYD()});
        }
    }
    // With a text scale of 1 and a drawing scale of 1000, k is 1 and the texts are 1.5 wide and
    // 1.7 high.
    const double k = dgn.ScaleText * 0.001 * FRepos.DrawScale();
    const std::pair<double, double> velikost{k * 1.5, k * 1.7};
    const std::pair<double, double> vychozi = VychoziVelikostTextu(dgn).value_or(velikost);
    for (const TPopis& t : popisy) {
        const auto [sirka, vyska] = t.Vychozi ? vychozi : velikost;
        ZapisTextDgn(dgn, t.Level, t.Symbology, JustifikaceTextu, 0, sirka, vyska, 0, t.Bod, t.Text);
    }
    return zapsano;
}

} // namespace tarvo
