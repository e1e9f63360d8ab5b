// The working protocol in a rich-text control: where lines start, the indent, a replaced last line, the
// software report, the parts' colours, weights and faces, and one target for every writer.
#include "printing/qt/ZakRichEdit.h"

#include "printing/tests/WidgetTestApp.h"

#include <gtest/gtest.h>

#include <QTextBlock>
#include <QTextEdit>

#include <memory>
#include <string>
#include <vector>

namespace tarvo::test {

namespace {

// Gives each test a fresh control with a writer attached to it. Text() shows the lines and Runs()
// the formatting, so a test can check either one alone.
class ZakRE : public ::testing::Test {
protected:
    void SetUp() override { W.Create(&E); }
    std::string Text() const { return E.toPlainText().toStdString(); }
    // Text, colour, weight and face of every run of the document.
    struct TRun {
        std::string Text;
        QRgb Barva;
        bool Tucne;
        std::string Pismo;
        bool operator==(const TRun&) const = default;
    };
    std::vector<TRun> Runs() const {
        std::vector<TRun> out;
        // Qt joins neighbouring characters of equal format into one fragment, so a run ends where
        // the format or the line changes. Lines without text add no run.
        for (QTextBlock b = E.document()->begin(); b.isValid(); b = b.next())
            for (auto it = b.begin(); !it.atEnd(); ++it) {
                const QTextFragment f = it.fragment();
                const QTextCharFormat c = f.charFormat();
                // The mask drops the alpha byte, so colours compare as plain RRGGBB. A format
                // without a font family gives an empty string.
                out.push_back({f.text().toStdString(), c.foreground().color().rgb() & 0xFFFFFF,
                               c.fontWeight() == QFont::Bold, c.fontFamilies().toStringList().value(0).toStdString()});
            }
        return out;
    }

    // The application must exist before the control and outlive it, so it is declared first.
    TWidgetTestApp App;
    QTextEdit E;
    TZakRE W;
};

} // namespace

TEST_F(ZakRE, LinesStartOnTheirOwnLineAndThePartsHaveTheirStyles) {
    W.radekOk("1.krok - ", "spuštěno nahlížení nad WMS");
    EXPECT_EQ(Text(), "✓ 1.krok - spuštěno nahlížení nad WMS") << "no empty line first";
    // Two empty parts leave only the mark "x " on the line, and the list of runs below shows no
    // empty runs for them.
    W.radekChyba("", "");
    W.popisZakladni("vybrána 1 parcela", true);
    W.radekCara(3);
    EXPECT_EQ(Text(), "✓ 1.krok - spuštěno nahlížení nad WMS\nx \nvybrána 1 parcela\n---");
    const std::vector<TRun> expected = {{"✓ ", 0x008000, true, "Courier New"},
                                        {"1.krok - ", 0x000000, true, "Tahoma"},
                                        {"spuštěno nahlížení nad WMS", 0x000000, false, "Tahoma"},
                                        {"x ", 0xFF0000, true, "Courier New"},
                                        {"vybrána 1 parcela", 0x000000, false, "Tahoma"},
                                        {"---", 0x000000, false, "Courier New"}};
    EXPECT_EQ(Runs(), expected);
    // Pointers to members let one loop check three marks. Each call appends at the end, so its
    // mark is the last run.
    for (const auto& [zapis, barva, znak] : std::vector<std::tuple<void (TZakRE::*)(bool), QRgb, std::string>>{
             {&TZakRE::popisBod, 0x808080, "• "}, {&TZakRE::popisInfo, 0x0000FF, "i "}, {&TZakRE::popisProces, 0x0000FF, "⭮ "}}) {
        (W.*zapis)(true);
        EXPECT_EQ(Runs().back(), (TRun{znak, barva, true, "Courier New"}));
    }
}

TEST_F(ZakRE, TheIndentFollowsEveryLineBreak) {
    // The steps add up: 3 - 1 = 2. Line a still has no indent because no line break comes before
    // it, while b gets two spaces. Then 2 - 5 leaves c without spaces instead of failing, and d
    // after posun(11) and posun(0) has none either.
    W.posun(3);
    W.posun(-1);
    W.radekBod("a", "");
    W.radekBod("b", "");
    W.posun(-5);
    W.radekBod("c", "");
    W.posun(11);
    W.posun(0);
    W.radekBod("d", "");
    EXPECT_EQ(Text(), "• a\n  • b\n• c\n• d");
}

TEST_F(ZakRE, AReplacedLineTakesThePlaceOfTheLastOne) {
    W.radekOk("1.krok - ", "hotovo");
    W.radekProces("2.krok - ", "běží");
    // The character count of a Qt document includes the closing block separator, so the last
    // cursor position is one less.
    EXPECT_EQ(E.textCursor().position(), E.document()->characterCount() - 1) << "the cursor follows the end";
    W.nahraditOk("2.krok - ", "běží");
    EXPECT_EQ(Text(), "✓ 1.krok - hotovo\n✓ 2.krok - běží");
    // What the user selects meanwhile is neither replaced nor written into.
    QTextCursor vyber(E.document());
    vyber.setPosition(1);
    vyber.setPosition(5, QTextCursor::KeepAnchor);
    E.setTextCursor(vyber);
    W.radekProces("3.krok - ", "běží");
    W.nahraditChyba("3.krok - ", "selhalo");
    EXPECT_EQ(Text(), "✓ 1.krok - hotovo\n✓ 2.krok - běží\nx 3.krok - selhalo");
    EXPECT_EQ(E.textCursor().selectionStart(), 1) << "the user's selection stays";
    EXPECT_EQ(E.textCursor().selectionEnd(), 5);
    // Three lines remain after two replacements, so replacing leaves no empty block behind.
    EXPECT_EQ(E.document()->blockCount(), 3);
}

TEST_F(ZakRE, TheSoftwareReport) {
    // With false as the last argument nothing is written, even though a name is given. With true
    // each empty name turns into an error line with advice, and each given name into a done line.
    W.vypisSwPodpisy("n", "", false);
    EXPECT_EQ(Text(), "");
    W.vypisSwPodpisy("", "", true);
    EXPECT_EQ(Text(), "x SW pro podpis PDF - instalujte JSignPdf\nx SW pro PDF/A - instalujte Ghostscript");
    // An empty document makes the next report start on the first line again.
    E.clear();
    W.vypisSwPodpisy("JSignPdf 2.2", "gs 10", true);
    EXPECT_EQ(Text(), "✓ SW pro podpis PDF - JSignPdf 2.2\n✓ SW pro PDF/A - gs 10");
}

TEST_F(ZakRE, AWriterMadeLaterRedirectsEveryWriterAndAControlThatIsGoneTakesNothing) {
    auto druhy = std::make_unique<QTextEdit>();
    TZakRE dalsi;
    dalsi.Create(druhy.get());
    // Every TZakRE object writes to one shared target, and the latest Create decides it, so W now
    // writes into the second control. Once that control is destroyed, writing does nothing and
    // does not fall back to the first.
    W.radekInfo("", "do druhého");
    EXPECT_EQ(Text(), "");
    EXPECT_EQ(druhy->toPlainText().toStdString(), "i do druhého");
    druhy.reset();
    W.radekInfo("", "nikam");
    EXPECT_EQ(Text(), "");
}

} // namespace tarvo::test
