/*
 * Builds the extract of one ownership sheet as a list of lines made of styled text runs. Vypis
 * empties the line buffer, has the data module select the sheet, lets the parts add their lines
 * from A to F and then hands the buffer over. The parts print what the data module's queries hold
 * at that moment, so preparing a part and printing it belong together. Tables are laid out with
 * blanks in fixed character columns, and long values are first wrapped into lists and printed
 * piece by piece. The current style and the wrap lists are members shared between the parts, so a
 * part can depend on what ran before it.
 */
#include "cadastre/window/VypisLV.h"

#include "cadastre/db/DmKnA.h"
#include "cadastre/db/DmKnA_Read.h"
#include "foundation/DSysUtil_Text.h" // TrimA
#include "platform/Format.h"
#include "platform/Utf8.h"

#include <algorithm>

namespace tarvo {

using kndb::Col;
using kndb::IdOf;
using platform::Format;
using platform::TDbDataSet;

// The runs are joined without a separator, so any spacing has to be in their own texts.
std::string TLvLine::Text() const {
    std::string s;
    for (const TLvRun& r : Runs)
        s += r.Text;
    return s;
}

// Lets columns of unequal height be printed side by side: past its last piece a column gives an
// empty text. The empty string is static because a reference to it is returned; a reference into
// the list holds until the list is next changed.
const std::string& LvListLine(const std::vector<std::string>& list, size_t i) {
    static const std::string empty;
    return i < list.size() ? list[i] : empty;
}

// Wraps a text into pieces of at most W characters, counted as UTF-8 characters and not bytes.
// With W 10, "Praha 1, Nové Město" gives "Praha 1," and "Nové Město". An empty text gives an empty
// list, which is why callers read even the first piece through LvListLine. The text must not be an
// element of the list, since the list is cleared before the text is read.
void ZalomText(const std::string& text, int32_t W, std::vector<std::string>& list) {
    list.clear();
    std::string rest = text;
    // At least one character is taken per piece, so the loop ends even for a width of zero or
    // less.
    const size_t w = static_cast<size_t>(std::max(W, 1));
    while (platform::Utf8Length(rest) > w) {
        // Byte offsets of the characters at positions 2 to W (from 1).
        size_t cut = std::string::npos, at = 0;
        for (size_t pos = 1; pos <= w && at < rest.size(); ++pos) {
            const platform::TUtf8Char c = platform::DecodeUtf8(rest, at);
            // The last delimiter within W wins and stays with the text after it: a bracket or
            // comma opens the next piece, a blank is trimmed off. Position 1 is left out because a
            // cut there would give an empty piece and no progress.
            if (pos >= 2 && (c.Code == ' ' || c.Code == '(' || c.Code == ',' || c.Code == ':'))
                cut = at;
            at += c.Size;
        }
        // Without a delimiter the piece is cut at W.
        if (cut == std::string::npos)
            cut = at;
        list.push_back(rest.substr(0, cut));
        rest = TrimA(rest.substr(cut));
    }
    if (!rest.empty())
        list.push_back(rest);
}

// The generator's editor operations

void TVypisLV::Line(TLvStyle style, const std::string& text) {
    // The style stays current after the line is written, until the next Line, Append or direct
    // assignment changes it.
    FStyle = style;
    FLines.push_back({{{style, text}}});
}

// Adds a run to the last line, so one line can mix normal labels with bold values. On an empty
// buffer it opens the first line itself.
void TVypisLV::Append(const std::string& text, bool bold) {
    FStyle = bold ? TLvStyle::Bold : TLvStyle::Normal;
    if (FLines.empty())
        FLines.emplace_back();
    FLines.back().Runs.push_back({FStyle, text});
}

// Line would leave the separator style current, so the style from before is put back for the text
// that follows.
void TVypisLV::Separator() {
    const TLvStyle before = FStyle;
    Line(TLvStyle::Separator, std::string(14, '\t'));
    FStyle = before;
}

namespace {

std::string FieldText(const TDbDataSet& ds, const char* column) {
    return Col(ds, column);
}

// A column the query lacks and a value that IdOf does not accept both give 0, which callers use
// like a missing code.
int32_t FieldInt(const TDbDataSet& ds, const char* column) {
    int64_t v = 0;
    return ds.FindField(column) >= 0 && IdOf(ds.Fld(column).Value(), v) ? static_cast<int32_t>(v) : 0;
}

} // namespace

// Gives an empty list when no database is open or no sheet is selected. The parts must run in this
// order, as the printed sheet and the shared style follow it.
std::vector<TLvLine> TVypisLV::Vypis() {
    FLines.clear();
    FStyle = TLvStyle::Normal;
    if (!FDm.DbKN || !FDm.IsOpened())
        return {};
    // Emptied first, so that an id found after StartTeleso comes from this call and not from an
    // earlier extract.
    FDm.TEL_ID.clear();
    FDm.StartTeleso();
    if (FDm.TEL_ID.empty())
        return {};
    Header();
    PartA();
    PartB();
    Budovy();
    Jednotky();
    Separator();
    // Zero from a preparation call means there is nothing to list, and BezZapisu is called in
    // place of the table. Part B1 also changes the style of its heading between the two cases.
    if (FDm.PripravTelesoB1() != 0) {
        Line(TLvStyle::ColumnHead, "B1 Jiná práva");
        Line("Typ vztahu                   Opravnění pro                Povinnost k               ");
        FStyle = TLvStyle::Bold;
        Vztahy(true);
    } else {
        Line(TLvStyle::Section, "B1 Jiná práva");
        BezZapisu();
    }
    // Parts C and D differ only in their preparation call and headings, so the call is held as a
    // member pointer. Vztahy reads the same queries for B1, C and D, so each part must be printed
    // before the next one is prepared.
    struct TPart {
        int32_t (TDmKnAdo::*Priprav)();
        const char* Heading;
        const char* Columns;
    };
    const TPart parts[] = {
        {&TDmKnAdo::PripravTelesoC, "C Omezení vlastnického práva",
         "Typ vztahu                   Opravnění pro                Povinnost k               "},
        {&TDmKnAdo::PripravTelesoD, "D Jiné zápisy",
         "Typ vztahu                   Vztah pro                         Vztah k              "},
    };
    for (const TPart& p : parts) {
        Separator();
        Line(TLvStyle::Section, p.Heading);
        if ((FDm.*p.Priprav)() != 0) {
            Line(TLvStyle::ColumnHead, p.Columns);
            FStyle = TLvStyle::Bold;
            Vztahy(false);
        } else {
            BezZapisu();
        }
    }
    Separator();
    Line(TLvStyle::Section, "E Nabývací tituly a jiné podklady zápisu");
    if (FDm.PripravTelesoE() != 0)
        Line(TLvStyle::Normal, "   Zatím nedokončeno ");
    else
        BezZapisu();
    PartF();
    // A member is not moved on return by itself; the explicit move spares a copy of all lines. The
    // next call clears the buffer before using it again.
    return std::move(FLines);
}

void TVypisLV::Header() {
    Line(TLvStyle::Title, std::string(20, ' ') + "VÝPIS Z KATASTRU NEMOVITOSTI");
    // Line opens a row with its normal label and Append adds the bold values and further labels to
    // that same row.
    Line(TLvStyle::Normal, "    Okres: ");
    Append(Format("%s %-42s", {FDm.OkrCis(), FDm.OkrNaz()}), true);
    Append("Obec: ", false);
    Append(Format("%s %s", {FDm.ObecCis(), FDm.ObecNaz()}), true);
    Line(TLvStyle::Normal, "Kat.území: ");
    Append(Format("%s %-28s", {FDm.Ku_Cis(), FDm.KUnaz()}), true);
    Append("List vlastnictví: ", false);
    Append(FDm.C_TEL, true);
    Separator();
}

void TVypisLV::PartA() {
    Line(TLvStyle::ColumnHead, "A Vlastník, jiný oprávněný                                  Identifikátor   Podíl   ");
    FDm.PripravTelesoA();
    TDbDataSet& q = FDm.QVLA;
    std::string previous;
    for (q.First(); !q.IsEmpty() && !q.Eof(); q.Next()) {
        const std::string type = FDm.SelTYPRAV(FieldText(q, "TYPRAV_KOD")) ? Col(FDm.TTYPRAV, "NAZEV") : std::string();
        // A heading is written where the type differs from the row before, so rows of one type
        // must come together or its heading repeats. A first row with an unknown type gets none,
        // because previous starts empty.
        if (type != previous)
            Line(TLvStyle::Section, "  " + type);
        previous = type;
        // Set again for each owner, since a type heading leaves the section style current.
        FStyle = TLvStyle::Bold;
        const std::string charos = FDm.CHAROS(FieldInt(q, "CHAROS_KOD"));
        std::string name, address, ident;
        FDm.Vlastnik(q, name, address, ident);
        std::string ident2;
        if (charos == "SJM") {
            // Joint property of spouses: the couple's line carries both partners.
            const auto partner = [&](const char* column, std::string& adr, std::string& ide) {
                const platform::TFieldValue id = q.Fld(column).Value();
                // A couple without this partner recorded leaves both texts empty, and nothing is
                // added for it below.
                if (std::holds_alternative<std::monostate>(id))
                    return;
                std::string n;
                if (FDm.SelOPSUB(id)) {
                    FDm.Vlastnik(FDm.TOPSUBH, n, adr, ide);
                } else {
                    adr = "ID=" + FieldText(q, column);
                    ide = "????";
                }
            };
            std::string adr1, ide1, adr2;
            partner("ID_JE_1_PARTNER_BSM", adr1, ide1);
            partner("ID_JE_2_PARTNER_BSM", adr2, ident2);
            // The couple's own address and identifier come before those of partner 1, which only
            // fill a gap. The address of partner 2 is added whenever there is one.
            if (address.empty())
                address = adr1;
            if (!adr2.empty())
                address += ", " + adr2;
            if (ident.empty())
                ident = ide1;
        }
        // Three blanks stand in for a missing code, so names begin in the same column as after
        // "SJM".
        std::string text = (charos.empty() ? "   " : charos) + " " + name;
        if (!address.empty())
            text += ", " + address;
        ZalomText(text, 60, KecList);
        // The columns take 60, 15 and 9 characters, and the text was wrapped to 60 to fit the
        // first.
        Line(Format("%-60s%-15s%9s", {LvListLine(KecList, 0), ident, FDm.Podil(q)}));
        // Partner 2's identifier goes on the second line, which is written for it when the text is short.
        const size_t lines = std::max(KecList.size(), ident2.empty() ? size_t(1) : size_t(2));
        for (size_t i = 1; i < lines; ++i)
            Line(Format("    %-56s%-15s", {LvListLine(KecList, i), i == 1 ? ident2 : std::string()}));
    }
    Line(TLvStyle::Normal, "");
    Line("SJM = společné jmění manželů");
    Separator();
    // PartB writes its heading in the current style, so this assignment decides how that heading
    // looks.
    FStyle = TLvStyle::Section;
}

void TVypisLV::PartB() {
    FDm.PripravTelesoB();
    Line(FStyle, "B Nemovitosti");
    TDbDataSet& q = FDm.QPAR;
    bool first = true;
    std::string zdp;
    for (q.First(); !q.IsEmpty() && !q.Eof(); q.Next()) {
        const std::string code = FieldText(q, "ZDPAZE_KOD");
        // The first flag is needed because an empty code equals the starting value of zdp; without
        // it the plain "Pozemky" heading would be missing. Rows must come grouped by code, or
        // headings repeat.
        if (first || code != zdp) {
            const char* heading = code.empty()  ? "  Pozemky"
                                  : code[0] == '3' ? "  Pozemky evidence nemovitostí"
                                  : code[0] == '4' ? "  Pozemky ve zjednodu‘ené evidenci - původ Pozemkový katastr (PK)"
                                  : code[0] == '6' ? "  Grafický příděl"
                                                   : nullptr;
            // A code with another first digit has no heading, and its rows go on under the one
            // printed before.
            if (heading) {
                Line(TLvStyle::Section, heading);
                Line(TLvStyle::ColumnHead, "    Parcela         Výměra[m2]         Druh pozemku            Způsob "
                                           "využití        Způsob ochrany   ");
                FStyle = TLvStyle::Bold;
            }
        }
        first = false;
        zdp = code;
        ZalomText(FDm.DRUHPOZ(FieldInt(q, "DRUPOZ_KOD")), 21, KultList);
        std::string use = FDm.ZPVYUPO(FieldInt(q, "ZPVYPA_KOD"));
        // SelBUD has to succeed before TBUD is read, as it selects the building's row there.
        if (FieldText(q, "IDENT_BUD") == "a" && FDm.SelBUD(q.Fld("BUD_ID").Value())) {
            const std::string budTel = Col(FDm.TBUD, "TEL_ID");
            // A building on this same sheet is not mentioned. One on another sheet adds its
            // number, for example "budova LV 120", after the parcel's own use if there is one.
            if (budTel != FDm.TEL_ID) {
                std::string lv = FDm.TELH_CISLO(budTel);
                // Without a usable sheet number the internal id is printed, so the reference is
                // not lost.
                if (lv.empty() || lv == "-1")
                    lv = "ID=" + budTel;
                use += (use.empty() ? "" : " ") + std::string("budova LV ") + lv;
            }
        }
        ZalomText(use, 17, VyuzList);
        std::string ochr;
        // A parcel can have several kinds of protection; their names are joined into one text and
        // wrapped as a whole.
        if (FDm.SelRZO_PAR(FieldText(q, "ID")))
            for (FDm.QRZO.First(); !FDm.QRZO.Eof(); FDm.QRZO.Next())
                ochr += Col(FDm.QRZO, "NAZEV") + " ";
        ZalomText(ochr, 17, OchrList);
        Line(Format(" %15s %11s  %-20s %-16s %-16s", {FDm.ParCislo(q), FieldText(q, "VYMERA_PARCELY"),
                                                       LvListLine(KultList, 0), LvListLine(VyuzList, 0),
                                                       LvListLine(OchrList, 0)}));
        // The tallest of the three columns sets the number of lines. If all three are empty the
        // loop below adds nothing, as the first line has already been written.
        const size_t lines = std::max({KultList.size(), VyuzList.size(), OchrList.size()});
        // The blank field of 27 covers the parcel number and the area, 15 + 1 + 11 characters, so
        // the wrapped pieces stay under their columns.
        for (size_t i = 1; i < lines; ++i)
            Line(Format(" %27s  %-20s %-16s %-16s",
                        {" ", LvListLine(KultList, i), LvListLine(VyuzList, i), LvListLine(OchrList, i)}));
        if (const int32_t puv = FieldInt(q, "KATUZE_KOD_PUV"); puv != 0)
            Line("     Původní kat. úz.=" + FDm.KatuzeToName(puv));
    }
}

// A missing table and a sheet without buildings are told apart: the first prints the heading with
// a notice, the second prints nothing. No query is prepared here, so QBUD must be ready when Vypis
// makes this call.
void TVypisLV::Budovy() {
    const char* heading = "Část obce,  č. budovy     Způsob využití      Způsob ochrany              Na parcele";
    if (!FDm.JeBudT) {
        Line(TLvStyle::Section, "  Budovy");
        Line(TLvStyle::ColumnHead, heading);
        Line(TLvStyle::Bold, "Chybí tabulka BUD,obsah je neznámý!");
        FStyle = TLvStyle::Normal;
        return;
    }
    TDbDataSet& q = FDm.QBUD;
    if (q.IsEmpty())
        return;
    Line(TLvStyle::Section, "  Budovy");
    Line(TLvStyle::ColumnHead, heading);
    FStyle = TLvStyle::Bold;
    for (q.First(); !q.Eof(); q.Next())
        Line(Format("%-23s   %-38s        %s", {FDm.Obec_C_P(q), FDm.ZPVYUBU(FieldInt(q, "ZPVYBU_KOD")), FDm.ParCislo(q)}));
    FStyle = TLvStyle::Normal;
}

void TVypisLV::Jednotky() {
    // Shared by the notice for a missing table and the real list. A sheet without units returns
    // before the call, so no empty headings appear.
    const auto headings = [this] {
        Line(TLvStyle::Section, "  Jednotky");
        Line("Č.p/                                                             Podíl na společných");
        Line(TLvStyle::ColumnHead, "č.jednotky     Způsob využití                                 částech domu a pozemku");
    };
    if (!FDm.JeJedT) {
        headings();
        Line(TLvStyle::Bold, "Chybí tabulka JED,obsah je neznámý!");
        FStyle = TLvStyle::Normal;
        return;
    }
    TDbDataSet& q = FDm.QJED;
    if (q.IsEmpty())
        return;
    headings();
    FStyle = TLvStyle::Bold;
    for (q.First(); !q.Eof(); q.Next()) {
        Line(Format("%-12s   %-54s %14s", {FDm.Jed_Cislo(q), FDm.ZPVYUJE(FieldInt(q, "ZPVYJE_KOD")),
                                           FieldText(q, "PODIL_CITATEL") + "/" + FieldText(q, "PODIL_JMENOVATEL")}));
        // A unit takes two lines, its own data and then its building with sheet number and use,
        // and a third with the parcel if the test below holds.
        Line(TLvStyle::Normal, "         Budova ");
        Append(FDm.Obec_C_P(q) + ", LV " + FDm.TELH_CISLO(FieldText(q, "BUD_TEL_ID")) + ", " +
                   FDm.ZPVYUBU(FieldInt(q, "ZPVYBU_KOD")),
               true);
        FStyle = TLvStyle::Normal;
        // The mark is compared in upper case, so "a" and "A" both count.
        if (platform::UpperCaseUtf8(FieldText(q, "IDENT_BUD")) == "A") {
            Line("        Parcely ");
            Append(Format("%-14s   %s", {FDm.ParCislo(q), FDm.DRUHPOZ(FieldInt(q, "DRUPOZ_KOD"))}), true);
            FStyle = TLvStyle::Normal;
        }
    }
    FStyle = TLvStyle::Normal;
}

void TVypisLV::PartF() {
    Separator();
    Line(TLvStyle::Section, "F Vztah bonitovaných půdně ekologických jednotek (BPEJ) k parcelám");
    // The result has three cases: -1 for a missing table, 0 for no entries, and anything else for
    // rows to print.
    const int32_t n = FDm.PripravTelesoF();
    if (n == -1) {
        Append("Chybí tabulka BDP,obsah je neznámý!", true);
    } else if (n == 0) {
        BezZapisu();
    } else {
        Line(TLvStyle::ColumnHead, "Parcela                   BPEJ                  Výměra[m2]                     ");
        FStyle = TLvStyle::Bold;
        TDbDataSet& q = FDm.QBDP;
        std::string previous;
        for (q.First(); !q.Eof(); q.Next()) {
            const std::string parcel = FDm.ParCislo(q);
            // The parcel number is printed on the first of its consecutive rows and left blank on
            // the rest. A parcel with two BPEJ codes thus gives two lines but one number.
            Line(Format("%-14s            %-10s        %12s",
                        {parcel == previous ? std::string() : parcel, FieldText(q, "BPEJ_KOD"), FieldText(q, "VYMERA")}));
            previous = parcel;
        }
    }
    Separator();
}

// Relation lists

std::string TVypisLV::OwnerText(const TDbDataSet& ds, const char* column) {
    int64_t id = 0;
    if (ds.FindField(column) < 0 || !IdOf(ds.Fld(column).Value(), id))
        return {};
    if (FDm.SelOPSUB(ds.Fld(column).Value())) {
        // Vlastnik reads the row that SelOPSUB has just selected in TOPSUBH, so no other selection
        // may come between the two calls. The address is fetched but not printed here.
        std::string name, address, ident;
        FDm.Vlastnik(FDm.TOPSUBH, name, address, ident);
        return name + ", RČ/IČO:" + ident;
    }
    return Format("ID=%s ????", {std::to_string(id)});
}

void TVypisLV::Popis(const TDbDataSet& ds) {
    std::string text = Col(ds, "POPIS_PRAVNIHO_VZTA");
    // A description that is empty or begins with a slash prints no line at all.
    if (text.empty() || text[0] == '/')
        return;
    // Only the part before the first " / " is printed: "věcné břemeno / další text" becomes "věcné
    // břemeno".
    if (const size_t cut = text.find(" / "); cut != std::string::npos)
        text.erase(cut);
    std::vector<std::string> lines;
    // The pieces go into a list of their own, so the caller's wrapped columns are left alone. With
    // the indent of two a line has at most 75 characters.
    ZalomText(text, 73, lines);
    for (const std::string& l : lines)
        Line("  " + l);
}

// Prints the relations that the last preparation call left in the queries, one group per query and
// each row followed by its description. With mezi set, as for part B1, the relations between two
// parcels in QParB1 are printed too.
void TVypisLV::Vztahy(bool mezi) {
    // A query that is not active is passed over, so a group without data prints nothing.
    const auto each = [](TDbDataSet& q, auto&& row) {
        if (!q.Active())
            return;
        for (q.First(); !q.IsEmpty() && !q.Eof(); q.Next())
            row(q);
    };
    // Prints the remaining pieces of the owner under the second column. It reads KecList, so it
    // must be called before the next row wraps its own owner into that list.
    const auto rest = [this](size_t from) {
        for (size_t i = from; i < KecList.size(); ++i)
            Line(Format("%-24s %-32s", {" ", KecList[i]}));
    };
    each(FDm.QJPV, [&](TDbDataSet& q) {
        ZalomText(OwnerText(q, "OPSUB_ID_PRO"), 32, KecList);
        Line(Format("%-24s %-32s              ", {Col(q, "NAZEV"), LvListLine(KecList, 0)}));
        rest(1);
        Popis(q);
    });
    each(FDm.QParL, [&](TDbDataSet& q) {
        const bool parcelPro = !FDm.ParID_Cislo(q.Fld("PAR_ID_PRO").Value()).empty();
        ZalomText(parcelPro ? OwnerText(q, "OPSUB_ID_PRO") : std::string(), 32, KecList);
        Line(Format("%-24s %-32s  Parcela:%s", {Col(q, "NAZEV"), LvListLine(KecList, 0), FDm.ParCislo(q)}));
        rest(1);
        Popis(q);
    });
    if (mezi)
        each(FDm.QParB1, [&](TDbDataSet& q) {
            Line(Format("%-24s %-32s  Parcela:%s", {Col(q, "NAZEV"), FDm.ParID_Cislo(q.Fld("PAR_ID_PRO").Value()),
                                                    FDm.ParID_Cislo(q.Fld("PAR_ID_K").Value())}));
            Popis(q);
        });
    each(FDm.QBudL, [&](TDbDataSet& q) {
        ZalomText(OwnerText(q, "OPSUB_ID_PRO"), 32, KecList);
        ZalomText(FDm.Obec_C_P(q), 19, KultList);
        Line(Format("%-24s %-32s Budova: %-18s", {Col(q, "NAZEV"), LvListLine(KecList, 0), LvListLine(KultList, 0)}));
        // Owner and building are wrapped separately, so the longer list decides: three owner
        // pieces and one building piece give two more lines. The nine blanks stand for " Budova: "
        // and keep the second column in place.
        for (size_t i = 1; i < std::max(KecList.size(), KultList.size()); ++i)
            Line(Format("%-24s %-32s         %-18s", {" ", LvListLine(KecList, i), LvListLine(KultList, i)}));
        Popis(q);
    });
    // The unit relations are read only if the units table exists.
    if (FDm.JeJedT)
        each(FDm.QJedL, [&](TDbDataSet& q) {
            ZalomText(OwnerText(q, "OPSUB_ID_PRO"), 32, KecList);
            Line(Format("%-24s %-32s     Jednotka: %s", {Col(q, "NAZEV"), LvListLine(KecList, 0), FDm.Jed_Cislo(q)}));
            rest(1);
            Popis(q);
        });
}

} // namespace tarvo
