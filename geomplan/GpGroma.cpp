#include "geomplan/GpGroma.h"

#include "cadastre/register/LyxDm.h" // DruPoz_Nazev, ZPVYPO_Nazev
#include "foundation/DMath.h"        // RoundInt
#include "foundation/DSysUtil_Parcels.h"
#include "foundation/DSysUtil_Text.h"   // TrimBlanks
#include "foundation/SIGLIB_CodePage.h" // AnsiToUtf8
#include "geomplan/DBgrType.h"
#include "geomplan/UGpDataObj.h"
#include "platform/Exception.h"
#include "platform/Format.h"
#include "platform/Path.h"

#include <set>

namespace tarvo {

namespace {

template <size_t N> std::string U8(const TShortString<N>& s) {
    return AnsiToUtf8(s.Str());
}

std::string Quoted(const std::string& s) {
    return "\"" + s + "\"";
}

std::string Cislo(int64_t v) {
    return std::to_string(v);
}

std::string Kvalita(int32_t kval) {
    switch (kval) {
    case 0:
        return "0 - graficky";
    case 1:
        return "1 - jiný č.zp.";
    case 2:
        return "2 - S-JTSK";
    default:
        return {};
    }
}

std::string Druh(int32_t drupoz) {
    if (drupoz == 13)
        return "zast. plocha";
    if (drupoz == 14)
        return "ostatní plochy";
    return DmLyx().DruPoz_Nazev(drupoz);
}

std::string Puvod(const TNParCisRec& cc) {
    switch (NParCisToVfkA(cc).ZDP) {
    case 3:
        return "EN";
    case 4:
        return "PK";
    case 6:
        return "GP";
    default:
        return {};
    }
}

// The key=value pairs of a section line, joined by commas.
std::string Radek(std::initializer_list<std::pair<const char*, std::string>> pairs) {
    std::string s;
    for (const auto& [k, v] : pairs)
        s += (s.empty() ? "" : ",") + std::string(k) + "=" + v;
    return s;
}

void Hlavicka(TUGpDataObj& d, std::vector<std::string>& out) {
    const TGpPopiska4& g = d.FAgp->GP;
    const TGpZpmzPopis& z = d.FAgp->ZPMZ;
    for (const char* l :
         {"[Header]", "Application=Groma", "Module=GP", "File=ParcList", "FileVersion=1", "", "[Settings]"})
        out.emplace_back(l);
    const std::string zhot = U8(g.Zhot[0]) + " " + U8(g.Zhot[1]);
    const std::pair<const char*, std::string> settings[] = {
        {"Nazev", TrimBlanks(U8(g.pro.Pro1) + " " + U8(g.pro.Pro2))},
        {"Zhotovil", Quoted(zhot.substr(std::min(zhot.find_first_not_of(' '), zhot.size())))},
        {"Cislo", U8(g.cGP)},
        {"Okres", U8(g.okres)},
        {"Obec", U8(g.obec)},
        {"Ku", U8(g.KU)},
        {"CilsoKu", Cislo(z.CisloKU)},
        {"NazevKu", U8(z.KatPrac)},
        {"CisloZpmz", Cislo(z.ZpmzN)},
        {"Ml", U8(z.ML)},
        {"Hranice", U8(z.HrOzn)},
        {"Pristroj", U8(z.Pristroj)},
        {"Zameril", U8(z.Zameril)},
        {"ZamerilDatum", U8(z.DatMer)},
        {"Vypocetl", U8(z.Zameril)},
        {"VypocetlDatum", U8(z.DatMer)},
        {"Overil", U8(g.Over)},
        {"OverilDatum", U8(g.DatOver)},
        {"OverilCislo", U8(g.CjOver)},
        {"Potvrdil", ""},
        {"PotvrdilDatum", ""},
        {"PotvrdilCislo", ""},
        {"DuvodZmeny", ""},
        {"Objednatel", ""},
        {"Nadpis", "0"},
        {"SourSystem", z.SourSystem != 0 ? "1" : "0"},
        {"TypMapy", "1"},
        {"KodKvality", "3"},
        {"SingleOwner", "0"},
        {"VecneBremeno", Cislo(d.FAgp->GpSpecial)},
        {"CorrectOldStateSum", "0"},
        {"KnInBrackets", "0"},
        {"CorrectOldStateSumParagraph", ""},
        {"ReportCorrectOldStateSum", "1"},
        {"ReportMergeDpeParcs", "1"},
        {"ReportOwnersManualId", "0"},
        {"BpejAdjust", "1"},
        {"CorrectInComparison", "0"},
        {"CorrectInComparisonParagraph", ""}};
    for (const auto& [k, v] : settings)
        out.push_back(std::string(k) + "=" + v);
    out.emplace_back("");
    out.emplace_back("[MapSheets]");
    for (const auto& [typ, meritko] : {std::pair{"KN", "1000"}, {"DPE", "2880"}})
        out.push_back(Radek({{"TYPE", typ},
                             {"NAME", Quoted("")},
                             {"SCALE", meritko},
                             {"SD", "0.00"},
                             {"SV", "0.00"},
                             {"P", "0.00"}}));
}

} // namespace

std::vector<std::string> DoGromy(TUGpDataObj& d) {
    // The parts go in the order of their sorted copy, made after the last collection and holding them all.
    if ((d.dily.Count() > 0 && !d.FDilyHotovo) || d.dilyOld.Count() != d.dily.Count())
        throw platform::Exception("Díly nejsou seřazeny, export do Gromy nelze provést");
    std::vector<std::string> out;
    Hlavicka(d, out);
    const TDmLyx& lyx = DmLyx();
    out.insert(out.end(), {"", "[OldState]"});
    for (int32_t i = 0; i < d.GplKn->Count(); ++i) {
        const TGpPloMemRecN& p = d.GplKn->Rec(i);
        out.push_back(Radek({{"PARC", GpParcText(p.ci2.ccN)},
                             {"AREA", Cislo(p.PloUz)},
                             {"QUALITY", Quoted(Kvalita(p.kval))},
                             {"PARCTYPE", Quoted(Druh(p.ci2.DRUPOZ))},
                             {"USAGE", Quoted(lyx.ZPVYPO_Nazev(p.ci2.ZPVYPA))},
                             {"LVNUM", Cislo(p.LvN)},
                             {"PARID", Quoted("")},
                             {"CORR", "0"},
                             {"DISAPPEAR", "2"}}));
    }
    out.insert(out.end(), {"", "[NewState]"});
    for (int32_t i = 0; i < d.GplKnN->Count(); ++i) {
        const TGpPloMemRecN& p = d.GplKnN->Rec(i);
        out.push_back(Radek({{"PARC", GpParcText(p.ci2.ccN)},
                             {"AREA", Cislo(p.kval == 2 ? RoundInt(p.area) : 0)},
                             {"DETTYPE", Quoted(Kvalita(p.kval))},
                             {"PARCTYPE", Quoted(Druh(p.ci2.DRUPOZ))},
                             {"USAGE", Quoted(lyx.ZPVYPO_Nazev(p.ci2.ZPVYPA))},
                             {"NOADJ", "0"},
                             {"NEWOWNER", Quoted("")}}));
    }
    const int32_t dilu = d.dilyOld.Count();
    out.insert(out.end(), {"", "[KN]"});
    for (int32_t i = 0; i < dilu; ++i) {
        const TDilPlochGPN p = PartAt(d.dilyOld, i);
        const int32_t n = d.GplKnN->FindCislo(p.ciKnN.ccN);
        const std::string plocha = Cislo(RoundInt(p.pDil));
        out.push_back(Radek({{"OLDPARC", GpParcText(p.ciKn.ccN)},
                             {"NEWPARC", GpParcText(p.ciKnN.ccN)},
                             {"PART", JeTextovyKlic(p.ciDil.ccN) ? GpParcText(p.ciDil.ccN, true) : ""},
                             {"AREA1", plocha},
                             {"DETTYPE1", Quoted(Kvalita(n >= 0 ? d.GplKnN->Rec(n).kval : 0))},
                             {"AREA2", plocha},
                             {"DETTYPE2", Quoted(Kvalita(0))},
                             {"MAPSHEET", Quoted("")},
                             {"ADJ", "2"}}));
    }
    out.insert(out.end(), {"", "[DPE]"});
    for (int32_t i = 0; i < d.GplPk->Count(); ++i) {
        const TGpPloMemRecN& p = d.GplPk->Rec(i);
        out.push_back(Radek({{"PARC", GpParcText(p.ci2.ccN)},
                             {"AREA", Cislo(p.PloUz)},
                             {"LVNUM", Cislo(p.LvN)},
                             {"ORIGIN", Puvod(p.ci2.ccN)},
                             {"CORR", ""},
                             {"NOADJ", ""},
                             {"INCOMPL", "0"},
                             {"DISAPPEAR", "2"},
                             {"PARID", Quoted("")}}));
    }
    out.insert(out.end(), {"", "[DPEParts]"});
    std::set<std::string> zustavaji; // the kept PK parcels with their line written
    const auto radekDpe = [](const std::string& old, const std::string& nov, const std::string& dil,
                             const std::string& pk, const std::string& plocha) {
        return Radek({{"OLDPARC", old},
                      {"NEWPARC", nov},
                      {"NEWPART", dil},
                      {"DPEPARC", pk},
                      {"DPEPART", ""},
                      {"AREA1", plocha},
                      {"DETTYPE1", Quoted("")},
                      {"AREA2", ""},
                      {"DETTYPE2", Quoted("")},
                      {"MAPSHEET", Quoted("")},
                      {"ADJ", "2"}});
    };
    for (int32_t i = 0; i < dilu; ++i) {
        const TDilPlochGPN p = PartAt(d.dilyOld, i);
        if (p.ciPk.ind < 0)
            continue;
        const std::string pk = GpParcText(p.ciPk.ccN, true);
        if (d.GplPkN->FindCislo(p.ciPk.ccN) >= 0 && zustavaji.insert(pk).second)
            out.push_back(radekDpe("", "", "", pk, ""));
        out.push_back(radekDpe(GpParcText(p.ciKn.ccN, true), GpParcText(p.ciKnN.ccN, true),
                               JeTextovyKlic(p.ciDil.ccN) ? GpParcText(p.ciDil.ccN, true) : "", pk,
                               Cislo(RoundInt(p.pDil))));
    }
    out.insert(out.end(), {"", "[Texts]"});
    return out;
}

std::string GromaJmeno(const std::string& drawing) {
    return platform::ChangeFileExt(drawing, "") + "_Groma.gp";
}

} // namespace tarvo
