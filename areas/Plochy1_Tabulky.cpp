/*
 * Exports the active area set as DBF, summed text and CSV tables, and links drawing texts to the
 * areas they lie in. CisloPlochy decides which areas count as numbered: DbfProKn and PlochySectene
 * leave the others out, while PlochyDoDbf gives every area a row and PlochyDoCsv every area that
 * loads. PlochyDoDbf can also number areas and passes the new numbers to PridejTexty, which
 * changes the drawing. TextyVPlochach must run before PlochyDoCsv, which relies on its index being
 * sorted by area.
 */
#include "areas/Plochy1_Tabulky.h"

#include "areas/Plochy1.h"
#include "cadastre/parcel/DbfStruk.h" // VytvorDbfNyspa
#include "foundation/DSysUtil_Parcels.h"
#include "foundation/DStream_TxFile.h"   // WriteTextLines
#include "foundation/DSysUtil_Numbers.h" // FloatToStrTrunc
#include "foundation/DSysUtil_Text.h"    // TrimBlanks
#include "foundation/DbfUtil.h"
#include "foundation/SIGLIB_CodePage.h" // AnsiToUtf8
#include "platform/Utf8.h"
#include "store/DWorkObj.h"
#include "store/DWorkObj_ActFeat.h" // ToTypElem
#include "store/DWorkObj_FeatCursor.h"
#include "foundation/DPomUtil.h" // TProgressRun
#include "store/FeatQyd.h"
#include "platform/Dbf.h"
#include "printing/DataSetManager.h" // CsvLine
#include "platform/Files.h" // FindFileNoCase
#include "platform/Format.h"
#include "platform/Path.h"
#include "store/DWorkObj_Areal.h"
#include "store/DWorkObj_Repos.h" // KultListIDFtoKult
#include "transform/ListJTSK.h"   // ListJTSKIndexy

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <map>
#include <vector>

namespace tarvo {

// Takes the area's symbol at index 0 and translates its feature through the window's land-use list
// CentrKutl; later symbols are ignored.
int32_t KodKultury(const TPlochy1& pl, TArealObj& P, int32_t i) {
    return TAbstractRepos::KultListIDFtoKult(pl.CentrKutl, TPlochy1::KultIdf(P, i, 0));
}

// None for an area whose number is unset, is a free text or has no positive PC, so callers can use
// the result both as filter and as key. The flags are tested before the conversion, which makes
// sense only for a numeric number.
std::optional<TCisloPlochy> CisloPlochy(const TPlochaRec2& r) {
    const int32_t flags = r.Pom1_.ccN.Cflag4;
    if (flags == ParcUnset || (flags & cf_Text))
        return std::nullopt;
    const TParCisVFKA c = NParCisToVfkA(r.Pom1_.ccN);
    if (c.PC <= 0)
        return std::nullopt;
    // The flag raises the group by one, so a computed 1 becomes 2.
    const int32_t skup = ParcTypeCode(c.ZDP, c.SK12, c.KU_P, false) + ((flags & cf_Sk1To2) ? 1 : 0);
    return TCisloPlochy{c.KU, skup, c.PC, c.POD, c.DIL};
}

// Returns the number of rows written, which is lower than the number of areas when some have no
// numeric number. A negative meritko leaves MAPA unset, and LVCIS is filled only when JeGetUser1
// is on.
int32_t DbfProKn(TPlochy1& pl, const std::string& file, int32_t meritko) {
    TArealObj* P = pl.WActPl();
    platform::TDbfWriter w(VytvorDbfNyspa("", NyspaMslink)->DbfFields(), LangDriverWin1250);
    const auto put = [&w](const char* name, int64_t v) { w.SetInteger(w.FieldIndex(name), v); };
    int32_t rows = 0;
    for (int32_t i = 0; P && i < P->Count(); ++i) {
        const TPlochaRec2& r = *P->Rec(i);
        const std::optional<TCisloPlochy> c = CisloPlochy(r);
        if (!c)
            continue;
        w.Append();
        put("PARSKUP", c->Skup);
        put("PARCIS", c->PC);
        put("PARPOD", c->POD);
        put("PARDIL", c->DIL);
        put("DRUHPOZ", KodKultury(pl, *P, i));
        if (pl.JeGetUser1)
            put("LVCIS", r.LvCis);
        put("VYMERA", Rnd(r.PG));
        // Packs the number into decimal places: group 2, parcel 345, subdivision 6 give 200345006.
        // The places stay apart while PC is below 100000 and POD below 1000. The 64-bit arithmetic
        // matters, as a group of 22 already exceeds 32 bits.
        put("MSLINK", int64_t(c->Skup) * 100000000 + int64_t(c->PC) * 1000 + c->POD);
        if (meritko >= 0)
            w.SetString(w.FieldIndex("MAPA"), ListJTSKIndexy(P->DefPoint(r), meritko));
        ++rows;
    }
    w.SaveToFile(file);
    return rows;
}

// Merges areas with the same number into one line. Two areas of 100 and 50 under one number give
// Plocha 150 and Casti 2. The result is the number of merged lines, without the header.
int32_t PlochySectene(TPlochy1& pl, const std::string& file) {
    TArealObj* P = pl.WActPl();
    struct TDil {
        TCisloPlochy Cislo;
        int32_t Plocha = 0;
    };
    std::vector<TDil> dily;
    for (int32_t i = 0; P && i < P->Count(); ++i)
        if (const std::optional<TCisloPlochy> c = CisloPlochy(*P->Rec(i)))
            dily.push_back({*c, Rnd(P->Rec(i)->PG)});
    // Grouping below compares neighbours only, so equal numbers must be brought together first.
    std::stable_sort(dily.begin(), dily.end(),
                     [](const TDil& a, const TDil& b) { return a.Cislo < b.Cislo; });
    std::vector<std::string> lines{"Katuze;ParSkup;ParCis;ParPod;ParDil;Plocha;Casti"};
    for (size_t i = 0; i < dily.size();) {
        size_t j = i;
        int32_t soucet = 0;
        for (; j < dily.size() && dily[j].Cislo == dily[i].Cislo; ++j)
            soucet += dily[j].Plocha;
        const TCisloPlochy& c = dily[i].Cislo;
        lines.push_back(platform::Format("%d;%d;%d;%d;%d;%d;%d",
                                         {c.KU, c.Skup, c.PC, c.POD, c.DIL, soucet, int32_t(j - i)}));
        i = j;
    }
    WriteTextLines(file, lines);
    return int32_t(lines.size() - 1);
}

namespace {

// The features of the house numbers, in the table's order CO, CP, CPP, CE, CZ.
const char* const DomovniCisla[5] = {"Číslo orientační", "Číslo popisné", "Číslo pop.pom", "Číslo evidenční",
                                     "Číslo zapsané"};
// Index k means the same kind here, in DomovniCisla and in the idf and cisla arrays of
// PlochyDoDbf; reorder them together. Index 4 is the one that automatic numbering fills.
constexpr const char* PoleCisel[5] = {"CO", "CP", "CPP", "CE", "CZ"};

// Zero stands for a feature the drawing does not define; the callers test for it.
uint16_t IdfJmena(TAbstractRepos& r, const char* jmeno) {
    return r.FeatureByName(jmeno).IDF;
}

// A house number of a text: from its first blank, digit, "/" or "_" on, trimmed, at most 15 characters.
std::string DomovniCislo(const std::string& text) {
    // "dům 12/3" gives "12/3": the cut is at the blank, which trimming then removes. A text with
    // none of these characters gives an empty string, which the caller ignores.
    const size_t od = text.find_first_of(" 0123456789/_");
    return od == std::string::npos ? std::string() : platform::Utf8Left(TrimBlanks(text.substr(od)), 15);
}

} // namespace

// PlochyDoDbf ignores the numbering option when this is false, because the new texts would have no
// feature.
bool MaCisloZapsane(TAbstractRepos& r) {
    return IdfJmena(r, DomovniCisla[4]) != 0;
}

// Collects house numbers by area, writes the table, then adds the generated numbers to the
// drawing. The check for a neighbouring .shp comes first, so a refused call touches neither file
// nor drawing.
TVysledekDbf PlochyDoDbf(TPlochy1& pl, const std::string& file, const TVolbyDbf& v) {
    if (platform::FileExists(file) && !platform::FindFileNoCase(platform::ChangeFileExt(file, ".shp")).empty())
        throw EAreasError("Soubor " + file + " je tabulkou vrstvy SHP, nebyl přepsán");
    TArealObj* P = pl.WActPl();
    TAbstractRepos& r = pl.Repos();
    const int32_t n = P ? P->Count() : 0;
    std::vector<std::array<std::string, 5>> cisla(size_t(std::max(n, 0)));
    std::array<uint16_t, 5> idf{};
    for (size_t k = 0; k < idf.size(); ++k)
        idf[k] = IdfJmena(r, DomovniCisla[k]);
    {
        const TProgressRun run("č.p,č.o,č.e", 0);
        std::vector<uint16_t> hledane;
        for (const uint16_t f : idf)
            if (f != 0)
                hledane.push_back(f);
        TFeatureCursor cursor(r, hledane);
        // Without an area set or any of the five features, the loop ends before the cursor is
        // asked for an element.
        while (TElemObj* el = P && !hledane.empty() ? cursor.Next() : nullptr) {
            run.Step();
            const int32_t a = P->DpInAreal(el->XYD(), nullptr, true, false);
            // Turns the element's feature back into its column index; an element outside all areas
            // or of another feature is skipped.
            const auto k = size_t(std::find(idf.begin(), idf.end(), el->IdfEl()) - idf.begin());
            if (a < 0 || a >= n || k >= idf.size())
                continue;
            if (std::string c = DomovniCislo(el->ElTxt()); !c.empty())
                cisla[size_t(a)][k] = std::move(c);
        }
    }
    const std::unique_ptr<TXbaseStruct> s = VytvorDbfCisla("");
    platform::TDbfWriter w(s->DbfFields(), s->Jazyk());
    const bool ocislovat = v.Ocislovat && idf[4] != 0;
    // The numbers given, as texts at the definition points once the table is written.
    std::vector<std::pair<std::string, TDPoint>> nove;
    // Starts one lower because the counter is raised before use: Pocatek 100 and Predpona "N" give
    // N100, then N101. Only areas with none of the five numbers use one up, so the series has no
    // gaps.
    int32_t cislo = v.Pocatek - 1;
    TVysledekDbf vysledek;
    for (int32_t i = 0; i < n; ++i) {
        const TPlochaRec2& rec = *P->Rec(i);
        std::array<std::string, 5>& c = cisla[size_t(i)];
        const TDPoint d = P->DefPoint(rec);
        if (ocislovat && std::all_of(c.begin(), c.end(), [](const std::string& t) { return t.empty(); })) {
            c[4] = v.Predpona + std::to_string(++cislo);
            nove.emplace_back(c[4], d);
        }
        w.Append();
        for (size_t k = 0; k < c.size(); ++k) {
            const int32_t f = w.FieldIndex(PoleCisel[k]);
            // Counts, in characters, the values longer than their field, so the caller can report
            // them.
            vysledek.Zkraceno += platform::Utf8Length(c[k]) > w.Fields()[size_t(f)].Length;
            w.SetString(f, c[k]);
        }
        w.SetInteger(w.FieldIndex("DRUHPOZ"), KodKultury(pl, *P, i));
        // Cut to two decimals, not rounded: 12.349 is written as 12.34.
        w.SetFloat(w.FieldIndex("VYMERA"), std::trunc(rec.PG * 100) / 100);
        w.SetFloat(w.FieldIndex("DEFY"), d.Y);
        w.SetFloat(w.FieldIndex("DEFX"), d.X);
        // Every area gets a row, so this is both the row number and the area's index plus one.
        w.SetInteger(w.FieldIndex("MSLINK"), i + 1);
    }
    w.SaveToFile(file);
    vysledek.Radku = n;
    // The drawing is changed only after the file is saved, so a failed save adds no texts. If some
    // texts cannot be added, the exception comes with the table already on disk.
    if (size_t(PridejTexty(r, idf[4], v.Vyska, nove)) != nove.size())
        throw EAreasError("Čísla ploch nelze všechna přidat do výkresu");
    return vysledek;
}

// Returns how many texts were added, which the caller compares with the number it passed. An
// unknown idf falls back to a default feature record, and a vyska of zero or less keeps the size
// set by InitFeatText.
int32_t PridejTexty(TAbstractRepos& r, uint16_t idf, double vyska,
                    const std::vector<std::pair<std::string, TDPoint>>& texty) {
    if (texty.empty())
        return 0;
    TFeatureRec f;
    if (!r.LFeaM || !r.LFeaM->GetFeat(idf, f))
        f = {};
    r.SetaIDF(f.IDF);
    TElemObj el(&r, ToTypElem(2, TypTextu));
    r.InitFeatText(el, f);
    el.SetFeatFlags(f);
    if (vyska > 0) {
        el.SetHeight(vyska);
        el.SetWidth(vyska);
    }
    int32_t pridano = 0;
    for (const auto& [text, bod] : texty) {
        el.SetXYD(bod);
        el.SetElTxt(text);
        // One element is reused for all the texts, so its identity is cleared and its status set
        // again before each AddObj; otherwise the previous text's state would carry over.
        el.eh().OID = 0;
        el.ElStat |= esAll;
        pridano += r.AddObj(el) > 0;
    }
    return pridano;
}

// Stores where each text is, not what it says; PlochyDoCsv reads the content later by ElInd. Texts
// without a feature or outside every area are left out. A given druhy is cleared even when there
// are no areas.
std::vector<TTextPlochy> TextyVPlochach(TPlochy1& pl, std::vector<std::pair<std::string, uint16_t>>* druhy) {
    std::vector<TTextPlochy> texty;
    TArealObj* P = pl.WActPl();
    if (druhy)
        druhy->clear();
    if (!P || P->Count() == 0)
        return texty;
    TAbstractRepos& r = pl.Repos();
    r.StartObjInKatTyp(NoLimits(), true, r.wSt, ElemTypes({TypTextu}), Levels1To127());
    while (r.NextObjektRO(r.wSt)) {
        const TElemObj& el = *r.wSt.ActObj;
        if (el.IdfEl() == 0)
            continue;
        if (const int32_t a = P->DpInAreal(el.XYD(), nullptr, true, false); a >= 0 && a < P->Count())
            texty.push_back({a, el.ElInd, el.IdfEl()});
    }
    // PlochyDoCsv walks areas and texts side by side and needs this order. The stable sort keeps
    // the reading order within an area, which decides how several texts are joined.
    std::stable_sort(texty.begin(), texty.end(),
                     [](const TTextPlochy& a, const TTextPlochy& b) { return a.Plocha < b.Plocha; });
    if (druhy) {
        // Keyed by feature, so each is listed once however many texts it has. A feature whose
        // record cannot be read is missing from druhy, though its texts stay in the result.
        std::map<uint16_t, std::string> jmena;
        for (const TTextPlochy& t : texty)
            if (TFeatureRec f; !jmena.contains(t.Idf) && r.LFeaM && r.LFeaM->GetFeat(t.Idf, f))
                jmena.emplace(t.Idf, AnsiToUtf8(f.Name.Str()));
        for (const auto& [idf, jmeno] : jmena)
            druhy->emplace_back(jmeno, idf);
        // Sorted by name, then by feature number where names are equal.
        std::stable_sort(druhy->begin(), druhy->end());
    }
    return texty;
}

namespace {

// A line of the text table: every cell followed by ";", by the CSV writer's rule (a marked cell in quotes,
// so also one that holds ";", a quote or a line break); a marked cell as it stands.
struct TRadekCsv {
    std::vector<std::string> Bunky;
    std::vector<bool> Uvozovky;
    // Keeps the two vectors the same length; the flag belongs to the cell at the same index.
    void Pridej(std::string bunka, bool uvozovky = false) {
        Bunky.push_back(std::move(bunka));
        Uvozovky.push_back(uvozovky);
    }
    // Cells 5 and a marked 12/3 give 5;"12/3"; because an empty cell is added at the end. The two
    // characters cut off are CsvLine's line end, which would otherwise double the one from
    // WriteTextLines.
    std::string Text() const {
        std::vector<std::string> b = Bunky;
        b.emplace_back(); // the last cell's ";"
        std::string l = CsvLine(b, Uvozovky, ';', '"', false);
        l.resize(l.size() - 2); // the line end is the file's
        return l;
    }
};

} // namespace

// Expects texty in ascending order of area, as TextyVPlochach returns it. Header and rows test the
// same options in the same order, so a new column must be added in both places. Returns the rows
// written without the header.
int32_t PlochyDoCsv(TPlochy1& pl, const std::string& file, const TVolbyCsv& v,
                    const std::vector<TTextPlochy>& texty) {
    TArealObj* P = pl.WActPl();
    std::vector<std::string> lines;
    if (v.Zahlavi) {
        TRadekCsv h;
        if (v.CislaParcel)
            for (const char* c : {"Katuze", "ParSkup", "Číslo plochy"})
                h.Pridej(c);
        if (v.CisloLV)
            h.Pridej("Číslo LV");
        if (v.DruhPozemku)
            h.Pridej("Kultura");
        for (const auto& [jmeno, idf] : v.Druhy)
            h.Pridej(platform::Utf8Left(jmeno, 19));
        if (v.Vymera)
            h.Pridej("Výměra");
        if (v.DefBod)
            for (const char* c : {"Def Y", "Def X"})
                h.Pridej(c);
        lines.push_back(h.Text());
    }
    TAbstractRepos& r = pl.Repos();
    TElemObj el(&r, ToTypElem(2, TypTextu));
    size_t t = 0;
    int32_t zapsano = 0;
    for (int32_t i = 0; P && i < P->Count(); ++i) {
        // Moves t to the first text of area i and never back, so the index is passed through once
        // for the whole table. Texts of areas that were skipped are passed over here.
        while (t < texty.size() && texty[t].Plocha < i)
            ++t;
        // An area that cannot be loaded gets no row and is not counted.
        if (!P->NactiPlochu(i))
            continue;
        const TPlochaRec2& rec = *P->Rec(i);
        TRadekCsv l;
        if (v.CislaParcel) {
            const std::optional<TCisloPlochy> c = CisloPlochy(rec);
            // Without a numeric number the cadastral area is still taken from the packed field
            // when a number is set: 65301 gives 653. An unset number gives 0.
            const int32_t ku = c                                   ? c->KU
                               : rec.Pom1_.ccN.Cflag4 == ParcUnset ? 0
                                                                   : rec.Pom1_.ccN.KuZdpSk / 100;
            l.Pridej(std::to_string(ku));
            l.Pridej(std::to_string(c ? c->Skup : 0));
            l.Pridej(TrimBlanks(OznaceniParcely(rec)), true);
        }
        if (v.CisloLV)
            l.Pridej(std::to_string(rec.LvCis));
        if (v.DruhPozemku)
            l.Pridej(std::to_string(KodKultury(pl, *P, i)));
        for (const auto& [jmeno, idf] : v.Druhy) {
            std::string text;
            // Starts at t without moving it, since each chosen feature goes through the same
            // area's texts again.
            for (size_t k = t; k < texty.size() && texty[k].Plocha == i; ++k) {
                // A text deleted or given another feature since the index was built is none of these.
                if (texty[k].Idf != idf || !r.ReadElInd(texty[k].ElInd, el) || el.ElDelete() || el.IdfEl() != idf)
                    continue;
                const std::string s = el.ElTxt();
                // Texts "A" and "B" give "A|B" with VsechnyPopisy and otherwise just "B", the last
                // one. The joined text is then limited to 255 characters, and a feature without a
                // text still gets an empty cell to keep the columns aligned.
                text = v.VsechnyPopisy && !text.empty() ? text + "|" + s : s;
            }
            l.Pridej(platform::Utf8Left(text, 255), true);
        }
        if (v.Vymera)
            l.Pridej(FloatToStrTrunc(2, rec.PG));
        if (v.DefBod) {
            const TDPoint d = P->DefPoint(rec);
            l.Pridej(platform::Format("%0.2f", {d.Y}));
            l.Pridej(platform::Format("%0.2f", {d.X}));
        }
        lines.push_back(l.Text());
        ++zapsano;
    }
    WriteTextLines(file, lines);
    return zapsano;
}

} // namespace tarvo
