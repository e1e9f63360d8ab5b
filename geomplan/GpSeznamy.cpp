/*
 * Builds the plan's lists and protocols as vectors of text lines. ZapisDotcene also writes its
 * lines to a file, while ProtokolPloch and ZpresneneParcely return theirs to the caller.
 * ZpresPlochy takes a snapshot of an areal list, and two such snapshots, matched by position, are
 * what ZpresneneParcely compares.
 */
#include "geomplan/GpSeznamy.h"

#include "foundation/DMemRec_ParCis.h" // ParCisCsvRadka
#include "foundation/DStream_TxFile.h" // WriteTextLines
#include "foundation/DSysUtil_Parcels.h"
#include "foundation/DSysUtil_Text.h"   // TrimBlanks
#include "foundation/SIGLIB_CodePage.h" // AnsiToUtf8
#include "geomplan/UGpDataObj.h"
#include "platform/Format.h"
#include "platform/Path.h"
#include "store/DWorkObj.h"
#include "store/DWorkObj_Areal.h"
#include "store/DWorkObj_CentrIdx.h"
#include "store/DWorkObj_Polyg.h"
#include "workdrawing/DWorkGds.h"

#include <cmath>
#include <utility>

namespace tarvo {

std::string DotceneCsvJmeno(int32_t ku, int32_t zpmz) {
    // The limits are the widths of the two zero-padded fields, so the name has a fixed length: ku
    // 1234 and zpmz 56 give GP00123400056.CSV.
    if (ku <= 0 || ku > 999999 || zpmz <= 0 || zpmz > 99999)
        return "chybi KU ZPMZ";
    return platform::Format("GP%-6.6d%-5.5d.CSV", {ku, zpmz});
}

void ZapisDotcene(TUGpDataObj& d, const std::vector<int32_t>& kn, const std::vector<int32_t>& pk,
                  const std::string& file) {
    TAbstractRepos* r = d.fGds ? d.fGds->Repos() : nullptr;
    std::vector<std::string> lines;
    // Ties each candidate list to the areal list its numbers index. In an easement plan the areal
    // list goes unused, as both lists then hold entries of the one centroid index.
    for (const auto& [objs, a] : {std::pair{&kn, d.PloKn.get()}, {&pk, d.PloPk.get()}})
        for (const int32_t obj : *objs) {
            TCentrIndex2 c;
            if (d.GpSpecial()) {
                if (r && r->CentrId && r->CentrId->ReadRec(c, obj))
                    lines.push_back(ParCisCsvRadka(NParCisToVfkA(c.ccN)));
            } else if (a && obj >= 0 && obj < a->Count()) {
                lines.push_back(ParCisCsvRadka(NParCisToVfkA(a->Rec(obj)->Pom1_.ccN)));
            }
        }
    WriteTextLines(file, lines);
}

namespace {

// One area's entry: "Parcela:" with its key, its area protocol, an empty line; nothing for an area without
// a key or one that cannot be read.
void Zaznam(TAbstractRepos& r, TArealObj* a, int32_t i, std::vector<std::string>& out) {
    if (!a || i < 0 || i >= a->Count())
        return;
    const TNParCisRec cc = a->Rec(i)->Pom1_.ccN;
    const std::string text = TrimBlanks(AnsiToUtf8(a->Rec(i)->Pom1_.txt().Str()));
    // The test for -1 has to come before the cf_Text test below: -1 has all its bits set and would
    // pass as a text key.
    if (cc.Cflag4 == -1 || !a->NactiPlochu(i))
        return;
    TPolygObj& polyg = r.PolygObj();
    // Collected apart from out, so that a protocol that fails leaves no "Parcela:" heading behind.
    std::vector<std::string> lines;
    if (polyg.InitPolygObj(a->wObj.get()) != 0 || !polyg.TiskPlochyKomplet(&lines, polyg.st0.MaxTp, true))
        return;
    uint8_t typ = 0, dil = 0;
    out.push_back("Parcela:" + ((cc.Cflag4 & cf_Text) ? " " + text : "  " + ParcToDisplayStr(cc, typ, dil)));
    out.insert(out.end(), lines.begin(), lines.end());
    out.push_back("");
}

} // namespace

std::vector<std::string> ProtokolPloch(TUGpDataObj& d) {
    std::vector<std::string> out;
    TAbstractRepos* r = d.fGds ? d.fGds->Repos() : nullptr;
    if (!r)
        return out;
    // An easement plan's parcels are centroid entries: their blocks stay empty.
    const bool plochy = !d.GpSpecial();
    // Writes the title and the blank lines even when no area follows, so the block structure stays
    // the same for an empty table. A record's ind_ is the index into the areal list passed with
    // the table.
    const auto blok = [&](const char* title, TGpPloMem& t, TArealObj* a) {
        out.push_back(title);
        out.push_back("");
        for (int32_t k = 0; plochy && k < t.Count(); ++k)
            Zaznam(*r, a, t.Rec(k).ind_, out);
        out.push_back("");
    };
    blok("Starý stav KN", *d.GplKn, d.PloKn.get());
    blok("Nový stav KN", *d.GplKnN, d.PloKnN.get());
    if (d.PkStav) {
        blok("Starý stav PK", *d.GplPk, d.PloPk.get());
        blok("Nový stav PK", *d.GplPkN, d.PloPkN.get());
    }
    out.push_back("Díly");
    out.push_back("");
    // Parts have no parcel table, so their area index comes from ciDil.ind.
    for (int32_t i = 0; plochy && i < d.dily.Count(); ++i)
        Zaznam(*r, d.PloDil.get(), PartAt(d.dily, i).ciDil.ind, out);
    out.push_back("");
    return out;
}

std::string ProtokolPlochJmeno(const std::string& drawing) {
    return platform::ChangeFileExt(drawing, "") + "_gpl.txt";
}

// The values are copied, so a snapshot keeps its areas when the areal list changes afterwards.
std::vector<TZpresPlocha> ZpresPlochy(TArealObj& a) {
    std::vector<TZpresPlocha> v;
    for (int32_t i = 0; i < a.Count(); ++i)
        v.push_back({a.Rec(i)->Pom1_.ccN, a.Rec(i)->PG});
    return v;
}

std::optional<std::vector<std::string>> ZpresneneParcely(TUGpDataObj& d,
                                                         const std::vector<TZpresPlocha>& pred,
                                                         const std::vector<TZpresPlocha>& po,
                                                         int32_t& rozdilu) {
    rozdilu = 0;
    // Only a difference in length gives no list at all; equal lists still give the header and a
    // line of zero sums.
    if (pred.size() != po.size())
        return std::nullopt;
    std::vector<std::string> out{"Katuze;ParCis;PloDB;Graf ISKN;Graf Zpres;Rozdil"};
    double sum[3] = {};
    for (size_t i = 0; i < pred.size(); ++i) {
        const TZpresPlocha& a = pred[i];
        const TZpresPlocha& b = po[i];
        // A pair with different keys is skipped without being counted. Areas 100.004 and 100.000
        // count as equal, while 100.01 and 100.00 give a row.
        if (!(a.cc == b.cc) || std::fabs(a.Plocha - b.Plocha) <= 0.005)
            continue;
        const int32_t k = d.GplKn->FindCislo(a.cc);
        const int32_t ploUz = k >= 0 ? d.GplKn->Rec(k).PloUz : 0;
        int32_t ku = 0;
        uint8_t dil = 0, typ = 0;
        const std::string text = NParCisToStrParts(a.cc, ku, dil, typ);
        // Positive when the area shrank: 250.50 before and 250.20 after give 0.30.
        const double rozdil = a.Plocha - b.Plocha;
        out.push_back(platform::Format("%d;%s;%d;%0.2f;%0.2f;%0.2f",
                                       {NParCisToVfkA(a.cc).KU, text, ploUz, a.Plocha, b.Plocha, rozdil}));
        // Only the rows written are summed, so these are not the totals of the two lists.
        sum[0] += a.Plocha;
        sum[1] += b.Plocha;
        sum[2] += rozdil;
        ++rozdilu;
    }
    // The empty first and third fields keep the sums under the header's area columns.
    out.push_back(platform::Format(";Soucty;;%0.2f;%0.2f;%0.2f", {sum[0], sum[1], sum[2]}));
    return out;
}

std::string ZpresneneJmeno(const std::string& drawing) {
    return platform::ChangeFileExt(drawing, "") + "_zpres.csv";
}

} // namespace tarvo
