/*
 * Turns the current parcel of the register tables into the texts and lists of the parcel window,
 * and those into a printed extract. OnChangeParc has to run after each move to another parcel:
 * Lines reads some values straight from DBpa but takes the decoded texts, owners and valuation
 * rows from what OnChangeParc left. Without it the extract would mix two parcels. Opis0 then gives
 * the extract out line by line.
 */
#include "cadastre/parcel/EnParc.h"

#include "cadastre/parcel/ParcOpis.h"
#include "cadastre/register/DmEnDat.h"
#include "platform/Format.h"
#include "platform/Path.h"
#include "platform/Utf8.h"

#include <charconv>

namespace tarvo {

namespace {

using platform::Format;

// Reads the leading digits and never throws: "12/3" gives 12, while an empty text, a leading blank
// or a number too large gives 0.
int64_t ToInt(const std::string& s) {
    int64_t v = 0;
    std::from_chars(s.data(), s.data() + s.size(), v);
    return v;
}

// From the tenth character of the line on, "€" becomes a blank and "#" a comma.
std::string ReplaceFromTenth(const std::string& line) {
    std::string out;
    // Counts characters while pos counts bytes, so an accented letter of two bytes still moves the
    // limit by one place.
    size_t n = 0;
    for (size_t pos = 0; pos < line.size(); ++n) {
        const platform::TUtf8Char c = platform::DecodeUtf8(line, pos);
        if (n >= 9 && (c.Code == U'€' || c.Code == U'#'))
            out += c.Code == U'#' ? ',' : ' ';
        else
            out.append(line, pos, c.Size);
        pos += c.Size;
    }
    return out;
}

} // namespace

void TEnParc::OnChangeParc() {
    TEnTable& pa = DM1.DBpa;
    Caption = "Informace o parcele  KU=" + DM1.KuNaz + " - " + platform::ExtractFileName(DM1.GdsJm);
    const int32_t skup = static_cast<int32_t>(pa.AsInteger("PARSKUP"));
    const int32_t druh = static_cast<int32_t>(pa.AsInteger("DRUHPOZ"));
    LbDruh = SkParcName(skup);
    lbDruhPoz = TDmEn2::DruhPoz_(druh);
    LbVyuz = TDmEn2::NemVyuzX(druh, static_cast<int32_t>(pa.AsInteger("NEMVYUZ")));
    LbVlVztah = TDmEn2::VlastVztah(static_cast<int32_t>(pa.AsInteger("VLVZTAH")));
    LbKvalVym = TDmEn2::KvalVym_(skup, static_cast<int32_t>(pa.AsInteger("KVALITA")));
    FillValuation();
    const int64_t pvz = ToInt(DM1.PVZ);
    // The last two digits are the part after the slash: 12345 becomes "123/45", and 1205 becomes
    // "12/5" with a trailing blank.
    LabPVZ = pvz == 0 ? "0" : Format("%d/%-2d", {pvz / 100, pvz % 100});
    FillOwners();
}

void TEnParc::FillValuation() {
    ListBox2.clear();
    Label23 = "  Bonita    Výměra    BPolVZ";
    // The price heading appears only when the price table is open.
    if (DM1.DbBonCen.Active())
        Label23 += "    Cena";
    int64_t area = 0;
    double price = 0;
    TEnTable& bo = DM1.DbBon;
    if (bo.Active())
        for (bo.First(); !bo.Eof(); bo.Next()) {
            const int64_t vym = bo.AsInteger("VYMERA");
            const double cena = static_cast<double>(vym) * DM1.CenaBonity(bo.AsString("BONITA"));
            // A zero price is shown as nine blanks, the width of %9.0f, so the rows keep their
            // length.
            ListBox2.push_back(Format("%8s %8d %8s   %s", {bo.AsString("BONITA"), vym, bo.AsString("BPOLVZ"),
                                                           cena != 0 ? Format("%9.0f", {cena}) : std::string(9, ' ')}));
            area += vym;
            price += cena;
        }
    // A total is shown from two rows on, as for a single row it would only repeat it. No rows, or
    // a table that is not open, gives the placeholder text instead.
    TotalsVisible = ListBox2.size() >= 2;
    Label25.clear();
    if (TotalsVisible)
        Label25 = Format("%d %s", {area, price > 0.001 ? Format("  %0.0f Kč", {price}) : std::string()});
    else if (ListBox2.empty())
        ListBox2.push_back("Bez bonit");
}

void TEnParc::FillOwners() {
    ListBox1.clear();
    TEnTable& uv = DM1.DBuv;
    if (!uv.Active())
        return;
    for (uv.First(); !uv.Eof(); uv.Next()) {
        const std::string ident = uv.AsString("IDENT"), uvchar = uv.AsString("UVCHAR");
        const int64_t podil = uv.AsInteger("PODIL");
        // The share packs numerator and denominator in one number: 100002 is 1/2. Both forms are
        // nine characters wide, which keeps the names aligned.
        const std::string share = podil == 0 ? std::string(9, ' ') : Format("%4d/%-4d", {podil / 100000, podil % 100000});
        std::string line = Format("%11s ", {ident}) + " " + uvchar + " " + share + " ";
        TEnTable& ob = DM1.DBoborg;
        // The owner is looked up by IDENT and UVCHAR together. The character replacement runs over
        // the whole line but spares its first nine characters, which lie in the 11-character IDENT
        // column.
        if (ob.Active() && ob.FindKey(ob.MakeKey({ident, uvchar})))
            line = ReplaceFromTenth(line + ob.AsString("NAZEV"));
        else
            line += " vlastník nenalezen";
        ListBox1.push_back(line);
    }
}

std::vector<std::string> TEnParc::Lines() const {
    const TEnTable& pa = DM1.DBpa;
    const auto f = [&](const char* name) { return pa.AsString(name); };
    const int32_t skup = static_cast<int32_t>(pa.AsInteger("PARSKUP"));
    std::vector<std::string> l;
    l.push_back(std::string(20, ' ') + "VÝPIS ÚDAJŮ KATASTRU NEMOVITOSTÍ");
    l.push_back(Format("Okres:        %-30s Obec: %s", {DM1.OkrNaz, DM1.ObecNaz}));
    // The cadastral number is padded with zeros to five digits behind the district number, so 3
    // and 45 print as 300045.
    l.push_back(Format("Katastr.území:%s %d%-5.5d %s", {DM1.KuNaz, DM1.OkrCis, DM1.KuCis, DM1.KuKod}));
    l.push_back(std::string(70, '='));
    std::string parcela = Format("     Parcela %s  číslo  %s", {f("PARSKUP"), f("PARCIS")});
    // A subdivision of 0 is printed as four blanks, as wide as "/5" padded, so a part number after
    // it stays in its column.
    parcela += f("PARPOD") == "0" ? std::string(4, ' ') : Format("/%-3s", {f("PARPOD")});
    if (f("PARDIL") != "0")
        parcela += "  " + f("PARDIL");
    l.push_back(parcela);
    l.push_back(Format("     Číslo popisné      %6s", {f("CPCE")}));
    l.push_back(Format("     Výměra          %9s  %s",
                       {f("VYMERA"), TDmEn2::KvalVym(skup, static_cast<int32_t>(pa.AsInteger("KVALITA")))}));
    l.push_back(Format("     Druh pozemku           %2s  %s", {f("DRUHPOZ"), lbDruhPoz}));
    l.push_back(Format("     Využití               %3s  %s", {f("NEMVYUZ"), LbVyuz}));
    // The value is NEMOCHR in every case; the parcel group decides what it stands for, so only the
    // label changes.
    const char* ochrana = skup == 1 || skup == 2   ? "     Ochrana               %3s"
                          : skup == 8 || skup == 9 ? "     Zrušené KU            %3s"
                                                   : "     Jiné KU               %3s";
    l.push_back(Format(ochrana, {f("NEMOCHR")}));
    l.push_back(Format("     Pol.výkazu změn   %7s", {LabPVZ}));
    l.push_back(Format("     Vlastnický vztah        %1s  %s", {f("VLVZTAH"), LbVlVztah}));
    l.push_back(Format("     List mapy           %5s", {f("MAPA")}));
    l.push_back(Format("     List vlastnictví    %5s", {f("LVCIS")}));
    l.push_back(Label14);
    l.insert(l.end(), ListBox1.begin(), ListBox1.end());
    // Without an open valuation table the whole section is left out, the placeholder in ListBox2
    // included.
    if (DM1.DbBon.Active()) {
        l.push_back(Label23);
        l.insert(l.end(), ListBox2.begin(), ListBox2.end());
    }
    return l;
}

bool TEnParc::Opis0(std::string& s) {
    // RadOpis and FLines belong to the object and carry the position and the lines from one call
    // to the next.
    return NextOpisLine(RadOpis, FLines, [this] { return Lines(); }, s);
}

} // namespace tarvo
