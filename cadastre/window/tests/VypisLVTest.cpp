// The ownership-sheet extract over the outside sample Export_vse and copies of it changed by the test.
#include "cadastre/window/VypisLV.h"

#include "cadastre/db/DmKnA.h"
#include "cadastre/db/tests/KnTestDb.h"
#include "platform/Format.h"
#include "platform/Utf8.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace tarvo::test {
namespace {

using platform::Format;

// Each case gives a text, a width in characters and the lines expected from it.
TEST(ZalomText, BreaksAtTheLastDelimiterWithinTheWidthAndCutsAWordWithout) {
    struct Case {
        std::string Text;
        int32_t W;
        std::vector<std::string> Lines;
    };
    // Traced at width 12: the last delimiter within "Novák Jan, D" is the blank at 11, which is
    // dropped. In "Dlouhá 12(za" it is the bracket at 10, which moves to the next line. There it
    // stands at position 1 and no longer counts, so "(zadní trakt" breaks at its blank.
    const Case cases[] = {
        {"Novák Jan, Dlouhá 12(zadní trakt), Praha", 12, {"Novák Jan,", "Dlouhá 12", "(zadní", "trakt),", "Praha"}},
        {"abc", 3, {"abc"}},
        {" abcdefgh", 4, {" abc", "defg", "h"}}, // a delimiter at position 1 does not count
        {"žžžžžž žž", 6, {"žžžžžž", "žž"}},
        {"", 10, {}},
        {std::string(70, 'X').c_str(), 60, {std::string(60, 'X'), std::string(10, 'X')}},
    };
    for (const Case& c : cases) {
        // The list starts with a stale line, so the comparison also proves that ZalomText replaces
        // the contents, even for an empty text that gives no lines.
        std::vector<std::string> l{"old"};
        ZalomText(c.Text, c.W, l);
        EXPECT_EQ(l, c.Lines) << c.Text;
    }
}

// Joins the lines with a newline after each one, the last included, so a test can look for a text
// that ends its line.
std::string Text(const std::vector<TLvLine>& lines) {
    std::string s;
    for (const TLvLine& l : lines)
        s += l.Text() + "\n";
    return s;
}

// The lines from the first one that starts with `from` up to the one before the first that starts with
// `to` after it.
std::vector<std::string> Block(const std::vector<TLvLine>& lines, const std::string& from, const std::string& to) {
    std::vector<std::string> out;
    bool in = false;
    for (const TLvLine& l : lines) {
        const std::string t = l.Text();
        // The opening line is not tested against `to`, so the same prefix may serve for both.
        // Without a match for `from` the result is empty, and without one for `to` it runs to the
        // last line.
        if (!in && t.rfind(from, 0) == 0)
            in = true;
        else if (in && t.rfind(to, 0) == 0)
            break;
        if (in)
            out.push_back(t);
    }
    return out;
}

// The test's own wrap: the rule of the layout written once more.
std::vector<std::string> Wrap(std::string s, size_t w) {
    std::vector<std::string> out;
    // The length is counted in characters and not in bytes, because Czech letters take two bytes
    // in UTF-8.
    while (platform::Utf8Length(s) > w) {
        // Decoded to whole code points, so that the cut can't fall inside a letter.
        std::u32string u;
        for (size_t i = 0; i < s.size();) {
            const platform::TUtf8Char c = platform::DecodeUtf8(s, i);
            u += c.Code;
            i += c.Size;
        }
        size_t cut = w;
        // Here p is a position counted from 1, searched from the width downwards. The delimiter
        // itself goes to the tail: in "Dlouhá 12(zadní" with width 12 the bracket is at 10 and cut
        // is 9. Stopping at 2 keeps cut at 1 or more; a cut of 0 would leave the text as long as
        // before and the loop would not end.
        for (size_t p = w; p >= 2; --p)
            if (std::u32string_view(U" (,:").find(u[p - 1]) != std::u32string_view::npos) {
                cut = p - 1;
                break;
            }
        std::string head, tail;
        for (size_t i = 0; i < u.size(); ++i)
            platform::AppendUtf8(i < cut ? head : tail, u[i]);
        out.push_back(head);
        // Drops the blanks at the break. A tail of nothing but blanks finds no other character,
        // and the min with its size turns that into an empty rest instead of an exception.
        s = tail.substr(std::min(tail.find_first_not_of(' '), tail.size()));
    }
    if (!s.empty())
        out.push_back(s);
    return out;
}

// Gives an empty text past the end, so a column that wrapped into fewer lines than its neighbours
// prints blank.
std::string Line(const std::vector<std::string>& l, size_t i) {
    return i < l.size() ? l[i] : std::string();
}

// Extract makes the sheet's text with a database module of its own, while Copy supplies a changed
// database for it to open.
class VypisLVExportVse : public ::testing::Test {
protected:
    void SetUp() override {
        if (ExportVseDb().empty())
            GTEST_SKIP() << "no outside test data";
    }
    // The extract of the sheet in the database file.
    std::vector<TLvLine> Extract(const std::string& db, int32_t sheet) {
        // Kept in the fixture and not in a local, because the first test goes on to ask the same
        // module for owners after the extract is made.
        dm = std::make_unique<TDmKnAdo>();
        dm->OpenDb(db);
        dm->TTEL.Open();
        // TVypisLV is given only the module, so the record on which the loop stops is what chooses
        // the sheet. Both the number and the area are compared.
        for (dm->TTEL.First(); !dm->TTEL.Eof(); dm->TTEL.Next())
            if (dm->TTEL.Fld("CISLO_TEL").AsInteger() == sheet && dm->TTEL.Fld("KATUZE_KOD").AsInteger() == 693936)
                break;
        EXPECT_FALSE(dm->TTEL.Eof());
        TVypisLV v(*dm);
        return v.Vypis();
    }
    // A copy of the sample changed by the statements.
    std::string Copy(const std::string& sql) {
        // The name is fixed, so a second copy within one test overwrites the first.
        const std::string file = dir.Path + "/copy.sqlite";
        std::filesystem::copy_file(ExportVseDb(), file, std::filesystem::copy_options::overwrite_existing);
        // The connection ends with this function, before Extract opens the file.
        platform::TDbConnection c(file, platform::TDbConnection::TOpen::ReadWrite);
        c.Exec(sql);
        return file;
    }
    TTestDir dir;
    // Declared after dir and so destroyed before it, which lets go of the database while the
    // folder object still exists.
    std::unique_ptr<TDmKnAdo> dm;
};

// The expected parts are built from direct queries and from Wrap, not from ZalomText, so a mistake
// in the extract can't confirm itself.
TEST_F(VypisLVExportVse, PartsABAndFOfASheetEqualTheTestsOwnQueries) {
    const std::vector<TLvLine> lines = Extract(ExportVseDb(), 32);
    platform::TDbConnection c(ExportVseDb(), platform::TDbConnection::TOpen::ReadOnly);
    int64_t tel = 0;
    {
        platform::TDbStatement s = c.Prepare("SELECT ID FROM TEL WHERE CISLO_TEL = 32 AND KATUZE_KOD = 693936");
        ASSERT_TRUE(s.Step());
        tel = s.ColumnInt64(0);
    }
    EXPECT_EQ(lines[0].Text(), "                    VÝPIS Z KATASTRU NEMOVITOSTI");
    EXPECT_EQ(lines[2].Text(), "Kat.území: 693936 Jáma                        List vlastnictví: 32");
    EXPECT_EQ(lines[2].Runs[3], (TLvRun{TLvStyle::Bold, "32"}));
    EXPECT_EQ(lines[3].Runs[0].Style, TLvStyle::Separator);

    // A: one heading per right type, the owners in the type's order, the shares.
    std::vector<std::string> a{"A Vlastník, jiný oprávněný                                  Identifikátor   Podíl   "};
    {
        platform::TDbStatement s = c.Prepare(
            "SELECT TRIM(t.NAZEV), v.PODIL_CITATEL || '/' || v.PODIL_JMENOVATEL, v.OPSUB_ID FROM VLA v JOIN OPSUB o "
            "ON v.OPSUB_ID = o.ID LEFT JOIN TYPRAV t ON v.TYPRAV_KOD = t.KOD WHERE v.TEL_ID = ?1 ORDER BY v.TYPRAV_KOD");
        s.BindInt64(1, tel);
        std::string type;
        int32_t owners = 0;
        while (s.Step()) {
            // The rows come sorted by right type, so a change of name starts a new heading. The
            // type is empty at first, which gives the first owner one too.
            if (s.ColumnText(0) != type)
                a.push_back("  " + s.ColumnText(0));
            type = s.ColumnText(0);
            // SelOPSUB selects the owner in TOPSUBH, from which Vlastnik then takes the name,
            // address and identifier.
            ASSERT_TRUE(dm->SelOPSUB(s.ColumnText(2)));
            std::string name, address, ident;
            dm->Vlastnik(dm->TOPSUBH, name, address, ident);
            // A whole share, 1/1, is left blank in the extract.
            const std::string share = s.ColumnText(1) == "1/1" ? "" : s.ColumnText(1);
            // The four blanks of indent count towards the 60 characters of the column.
            const std::vector<std::string> w = Wrap("    " + name + (address.empty() ? "" : ", " + address), 60);
            a.push_back(Format("%-60s%-15s%9s", {Line(w, 0), ident, share}));
            // Continuation lines carry neither identifier nor share. Their indent of 4 and the
            // field of 56 make up the same 60 as the first line.
            for (size_t i = 1; i < w.size(); ++i)
                a.push_back(Format("    %-56s%-15s", {w[i], ""}));
            ++owners;
        }
        EXPECT_EQ(owners, 5);
    }
    a.push_back("");
    a.push_back("SJM = společné jmění manželů");
    EXPECT_EQ(Block(lines, "A Vlastník", "\t"), a);

    // B: the parcels under their evidence headings with land kind, use and protections in columns.
    std::vector<std::string> b{"B Nemovitosti", "  Pozemky",
                               "    Parcela         Výměra[m2]         Druh pozemku            Způsob využití        "
                               "Způsob ochrany   "};
    {
        platform::TDbStatement s = c.Prepare(
            "SELECT p.DRUH_CISLOVANI_PAR, p.KMENOVE_CISLO_PAR, p.PODDELENI_CISLA_PAR, p.VYMERA_PARCELY, TRIM(d.NAZEV), "
            "TRIM(COALESCE(u.ZKRATKA, '')), (SELECT GROUP_CONCAT(TRIM(n.NAZEV) || ' ', '') FROM (SELECT DISTINCT r.ID, "
            "r.ZPOCHR_KOD FROM RZO r WHERE r.PAR_ID = p.ID) r JOIN ZPOCHN n ON r.ZPOCHR_KOD = n.KOD), p.ZDPAZE_KOD "
            "FROM PAR p LEFT JOIN DRUPOZ d ON p.DRUPOZ_KOD = d.KOD LEFT JOIN ZPVYPO u ON p.ZPVYPA_KOD = u.KOD "
            "WHERE p.TEL_ID = ?1 AND p.STAV_DAT < 1 ORDER BY p.KATUZE_KOD, p.ZDPAZE_KOD, p.DRUH_CISLOVANI_PAR, "
            "p.KMENOVE_CISLO_PAR, p.PODDELENI_CISLA_PAR, p.DIL_PARCELY");
        s.BindInt64(1, tel);
        int32_t parcels = 0;
        while (s.Step()) {
            // A parcel with a source code would need a further heading, and the expected text has
            // just one.
            ASSERT_TRUE(s.ColumnNull(7)) << "one evidence heading";
            // The sub-number takes four characters whether present or not, so the numbers stay
            // aligned: "/4  " or four blanks.
            const std::string pod = s.ColumnNull(2) ? "    " : Format("/%-3s", {s.ColumnText(2)});
            const std::string cislo = (s.ColumnInt64(0) == 1 ? "St. " : "    ") + Format("%6s", {s.ColumnText(1)}) + pod;
            // Land kind, use and protection wrap independently, at one character more than the
            // padded width of their columns.
            const std::vector<std::string> k = Wrap(s.ColumnText(4), 21), u = Wrap(s.ColumnText(5), 17),
                                           o = Wrap(s.ColumnNull(6) ? "" : s.ColumnText(6), 17);
            b.push_back(Format(" %15s %11s  %-20s %-16s %-16s", {cislo, s.ColumnText(3), Line(k, 0), Line(u, 0), Line(o, 0)}));
            // Goes on for as many lines as the longest of the three columns has. The blank field
            // of 27 replaces the parcel and area columns, 15 + 1 + 11.
            for (size_t i = 1; i < std::max({k.size(), u.size(), o.size()}); ++i)
                b.push_back(Format(" %27s  %-20s %-16s %-16s", {" ", Line(k, i), Line(u, i), Line(o, i)}));
            ++parcels;
        }
        EXPECT_EQ(parcels, 17);
    }
    EXPECT_EQ(Block(lines, "B Nemovitosti", "\t"), b);

    // F: the soil-valuation rows, the parcel number on its first row only.
    std::vector<std::string> f{"F Vztah bonitovaných půdně ekologických jednotek (BPEJ) k parcelám",
                               "Parcela                   BPEJ                  Výměra[m2]                     "};
    {
        platform::TDbStatement s = c.Prepare(
            "SELECT p.DRUH_CISLOVANI_PAR, p.KMENOVE_CISLO_PAR, p.PODDELENI_CISLA_PAR, b.BPEJ_KOD, b.VYMERA FROM BDP b "
            "JOIN PAR p ON b.PAR_ID = p.ID WHERE p.TEL_ID = ?1 AND b.STAV_DAT < 1 AND p.STAV_DAT < 1 ORDER BY "
            "p.DRUH_CISLOVANI_PAR, p.KMENOVE_CISLO_PAR, p.PODDELENI_CISLA_PAR");
        s.BindInt64(1, tel);
        std::string previous;
        int32_t repeats = 0;
        while (s.Step()) {
            const std::string pod = s.ColumnNull(2) ? "    " : Format("/%-3s", {s.ColumnText(2)});
            const std::string cislo = (s.ColumnInt64(0) == 1 ? "St. " : "    ") + Format("%6s", {s.ColumnText(1)}) + pod;
            repeats += cislo == previous;
            // The rows are sorted by parcel, so comparing with the previous row is enough to leave
            // a repeated number blank.
            f.push_back(Format("%-14s            %-10s        %12s",
                               {cislo == previous ? "" : cislo, s.ColumnText(3), s.ColumnText(4)}));
            previous = cislo;
        }
        // Two heading lines and 14 soil rows.
        EXPECT_EQ(f.size(), 16u);
        // Without a parcel that has several rows, the blank number would not be tested at all.
        EXPECT_GT(repeats, 0) << "a parcel of several soil units";
    }
    EXPECT_EQ(Block(lines, "F Vztah", "\t"), f);
    EXPECT_EQ(lines.back().Runs[0].Style, TLvStyle::Separator);
    for (const char* part : {"B1 Jiná práva", "C Omezení vlastnického práva", "D Jiné zápisy",
                             "E Nabývací tituly a jiné podklady zápisu"})
        EXPECT_NE(Text(lines).find(part), std::string::npos) << part;
}

TEST_F(VypisLVExportVse, MissingTablesAreNamedInTheirSections) {
    const std::vector<TLvLine> lines = Extract(Copy("DROP TABLE BUD; DROP TABLE JED; DROP TABLE BDP;"), 32);
    const std::string text = Text(lines);
    // The newline added in the check proves that the message ends its line. For BDP the message
    // follows the heading on the same line, with no break between them.
    for (const char* missing : {"Chybí tabulka BUD,obsah je neznámý!", "Chybí tabulka JED,obsah je neznámý!",
                                "F Vztah bonitovaných půdně ekologických jednotek (BPEJ) k parcelám"
                                "Chybí tabulka BDP,obsah je neznámý!"})
        EXPECT_NE(text.find(std::string(missing) + "\n"), std::string::npos) << missing;
    // The headings of a section stay even when its table is missing.
    EXPECT_NE(text.find("  Budovy\nČást obce,  č. budovy"), std::string::npos);
    EXPECT_NE(text.find("  Jednotky\nČ.p/"), std::string::npos);
}

TEST_F(VypisLVExportVse, ALongNameWrapsWithinSixtyAndContinuesIndented) {
    // Six words of ten letters, six blanks and the last four letters make 70, which with the
    // indent can't fit in 60.
    const std::string spaced = "Aaaaaaaaaa Bbbbbbbbbb Cccccccccc Dddddddddd Eeeeeeeeee Ffffffffff Gggg";
    ASSERT_EQ(spaced.size(), 70u);
    // The town is cleared so that no address follows the name, and the second line is just the
    // rest of the name. MIN picks a single owner of the sheet.
    const std::string db = Copy("UPDATE OPSUB SET NAZEV = '" + spaced + "', OBEC = '' WHERE ID = (SELECT MIN(OPSUB_ID) "
                                "FROM VLA WHERE TEL_ID = (SELECT ID FROM TEL WHERE CISLO_TEL = 32));");
    const std::vector<std::string> a = Block(Extract(db, 32), "A Vlastník", "\t");
    EXPECT_EQ(std::count(a.begin(), a.end(), "  Vlastnické právo"), 1) << "one heading for the rights of one type";
    const auto s = std::find_if(a.begin(), a.end(), [&](const std::string& l) { return l.rfind("    Aaaa", 0) == 0; });
    ASSERT_NE(s, a.end());
    // "    " and the name: the last blank within 60 is the one before "Ffff".
    EXPECT_EQ(s->substr(0, 60), Format("%-60s", {"    " + spaced.substr(0, 54)}));
    // The owner may stand on the last line of the block, so the next line is checked before it is
    // read.
    ASSERT_NE(s + 1, a.end());
    // The blank at index 54 is dropped, so the continuation starts at 55 with "Ffffffffff Gggg".
    EXPECT_EQ(*(s + 1), Format("    %-56s%-15s", {spaced.substr(55), ""}));
}

} // namespace
} // namespace tarvo::test
