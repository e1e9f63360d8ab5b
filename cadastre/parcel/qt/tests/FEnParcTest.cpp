// The parcel information windows headless: pages and labels, the description to the protocol, the
// clipboard and a PDF printer read back by pdftotext, the register window, and the protections' keys.
#include "cadastre/parcel/qt/FEnParc.h"
#include "cadastre/parcel/qt/FEnParcAdo.h"
#include "cadastre/parcel/qt/FrDb2Edi.h"
#include "cadastre/parcel/qt/FrEnParcA.h"

#include "cadastre/db/tests/KnTestDb.h"
#include "cadastre/parcel/tests/ParcTestDb.h"
#include "cadastre/register/DmEnDat.h"
#include "cadastre/register/tests/EnFolderFixture.h"
#include "foundation/qt/tests/QtTestApp.h"
#include "foundation/tests/TestFolders.h"
#include "platform/qtprint/PrintText.h"
#include "platform/testsupport/TestFiles.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTableWidget>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>

namespace tarvo {
namespace {

// The text of a PDF as pdftotext lays it out; empty when the tool is missing.
std::string PdfText(const std::string& options, const std::string& pdf) {
    // The path is put in single quotes so that one with blanks stays a single argument, which
    // means the path must not contain such a quote itself. The lone "-" sends the text to standard
    // output, where RunTool collects it, and the messages of the tool are thrown away so they
    // can't mix with the text.
    return test::RunTool("pdftotext " + options + " '" + pdf + "' - 2>/dev/null");
}

// The words of a PDF with their boxes (pdftotext -bbox).
std::string PdfBoxes(const std::string& pdf) {
    return PdfText("-bbox", pdf);
}

// The members are destroyed in reverse order of declaration, so the window goes before the data
// module it is attached to, and the database goes last. Keep that order when adding members.
class FEnParcAdoTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::OpenAtTerritory(dm, db.File, 100);
        w.SetDM1(&dm);
        // The line end flag is turned into a real "\n", so a test can tell a finished line from a
        // piece of text, and an empty line arrives as "\n" rather than as an empty string.
        w.AddPrn = [this](bool crlf, const std::string& s) { Prn.push_back(s + (crlf ? "\n" : "")); };
    }
    test::TBuiltDb db{std::string(test::KnPar) + test::KnKatuze + test::PartsDb};
    test::TParcMainWindow main;
    TDmKnAdo dm;
    TFEnParcAdo w;
    std::vector<std::string> Prn;
    test::TTestDir Out;
};

TEST_F(FEnParcAdoTest, ShowingFollowsTheParcelWithItsParts) {
    w.show();
    test::GoToParcel(dm, 1);
    EXPECT_TRUE(dm.FDsPARData1) << "showing binds the second hook";
    EXPECT_EQ(w.windowTitle().toStdString(), "Informace o parcele  KU=Čistá [100]");
    QTabWidget* tabs = w.PageControl1;
    // Pages that don't apply are hidden, not removed, so the count stays at ten and only the
    // visible tabs are collected below.
    ASSERT_EQ(tabs->count(), 10);
    std::vector<std::string> shown;
    for (int i = 0; i < tabs->count(); ++i)
        if (tabs->isTabVisible(i))
            shown.push_back(tabs->tabText(i).toStdString());
    EXPECT_EQ(shown, (std::vector<std::string>{"Parcela", "Díl 1", "Díl 2", "Díl 3"}));
    // isHidden reads the label's own flag, whereas isVisible would also depend on whether its page
    // and window are on screen.
    EXPECT_FALSE(w.PaI[0]->LabDil->isHidden()) << "the red parts marker";
    EXPECT_EQ(w.PaI[0]->LabDil->text(), "2 x");
    EXPECT_EQ(w.PaI[0]->LabParCis->text(), "12");
    EXPECT_EQ(w.PaI[0]->LabPlocha->text(), "120");
    EXPECT_EQ(w.PaI[3]->LabPlocha->text(), "70");
    EXPECT_FALSE(w.fnJPVPro->isEnabled());

    // A grab of the parcel page: its number and area labels are drawn.
    w.resize(560, 620);
    // The resize has to be worked through before the grab, because the label positions read below
    // must match the picture.
    QApplication::processEvents();
    const QImage img = w.grab().toImage();
    // Counts the dark pixels inside a label after mapping its rectangle into the window. Two
    // pixels are left out on each side so that a frame isn't taken for text: a label 20 high
    // starting at 0 has its bottom at 19 and is read from 2 to 17. Label coordinates are used
    // directly as image pixels, which needs a device pixel ratio of 1.
    const auto inked = [&](QLabel* l) {
        const QRect r(l->mapTo(&w, QPoint(0, 0)), l->size());
        int dark = 0;
        for (int y = r.top() + 2; y < r.bottom() - 1; ++y)
            for (int x = r.left() + 2; x < r.right() - 1; ++x)
                dark += qGray(img.pixel(x, y)) < 100;
        return dark;
    };
    EXPECT_GT(inked(w.PaI[0]->LabParCis), 5);
    EXPECT_GT(inked(w.PaI[0]->LabPlocha), 5);
    EXPECT_EQ(inked(w.PaI[0]->LabBud), 0) << "no building";

    w.hide();
    EXPECT_FALSE(dm.FDsPARData1) << "hiding unbinds it";
}

TEST_F(FEnParcAdoTest, DescriptionGoesToProtocolClipboardAndPrinter) {
    w.show();
    test::GoToParcel(dm, 1);
    std::vector<std::string> lines;
    std::string s;
    // Opis0 hands out one line per call and returns false at the end. The counter is set back
    // first so that the description is read from its beginning.
    w.Data.RadOpis = 0;
    while (w.Opis0(s))
        lines.push_back(s);
    ASSERT_GT(lines.size(), 10u);
    EXPECT_EQ(lines[5], "") << "no building";

    w.CopyPrn();
    // The expected protocol is derived from the same lines, so a change of wording doesn't break
    // this check. The last "\n" is the closing empty line, recorded as an empty string with its
    // line end.
    std::vector<std::string> want;
    for (const std::string& l : lines)
        if (!l.empty())
            want.push_back(l + "\n");
    want.push_back("\n");
    EXPECT_EQ(Prn, want) << "without the empty lines, then one empty line";

    w.EnToClip();
    const std::string clip = QGuiApplication::clipboard()->text().toStdString();
    // Two line ends in a row would mean that an empty line had reached the clipboard.
    EXPECT_EQ(clip.find("\n\n"), std::string::npos);
    EXPECT_EQ(clip.substr(0, lines[0].size()), lines[0]);

    const std::string pdf = Out.Path + "/opis.pdf";
    // PrintEn gets its output from this factory, so the test can direct it into a file without any
    // printer being installed.
    w.OpenPrinter = [&] { return platform::OpenPdfTextFile(pdf); };
    w.PrintEn();
    ASSERT_TRUE(std::filesystem::exists(pdf));
    const std::string text = PdfText("-layout", pdf);
    ASSERT_FALSE(text.empty()) << "pdftotext (poppler-utils) reads the file";
    for (const char* l : {"VÝPIS ÚDAJŮ KATASTRU NEMOVITOSTÍ", "Parcela 2-KN pozemková 12/3", "Výměra", "Bez bonit"})
        EXPECT_NE(text.find(l), std::string::npos) << l;
    // The lines keep their ten leading blanks: a line is set off from the margin by ten characters of
    // its font, measured on a reference printed the same way without them.
    const std::string ref = Out.Path + "/ref.pdf";
    {
        // Font, size and both flags belong to the measurement: the character width taken from this
        // page is applied to the printed description. The file is closed here so that it is
        // complete when pdftotext reads it.
        auto p = platform::OpenPdfTextFile(ref);
        p->SetFont("Curier", 10, true, true);
        p->WriteLine("XXXXXXXXXX");
        p->Close();
    }
    // Finds the closing part of the word, goes back to its opening tag and reads the left and
    // right edge from there. The skip of name length plus 2 passes the equals sign and the quote:
    // in xMin="72.5" it skips 6 characters, and stod stops at the second quote. A missing word
    // gives -1 for both edges.
    const auto box = [](const std::string& file, const std::string& word) {
        const std::string xml = PdfBoxes(file);
        const size_t at = xml.find(">" + word + "</word>");
        const size_t start = xml.rfind("<word", at);
        const auto attr = [&](const char* name) {
            const size_t p = xml.find(name, start);
            return std::stod(xml.substr(p + std::strlen(name) + 2));
        };
        return at == std::string::npos ? std::pair{-1.0, -1.0} : std::pair{attr("xMin"), attr("xMax")};
    };
    const auto [margin, refEnd] = box(ref, "XXXXXXXXXX");
    ASSERT_GT(refEnd, margin);
    // Ten equal letters give the width of one. If they run from 50 to 110, the width is 6 and the
    // word is expected at 110, give or take 3, so one blank too many or too few fails.
    const double cw = (refEnd - margin) / 10;
    const double okres = box(pdf, "Okres:").first;
    EXPECT_NEAR(okres - margin, 10 * cw, cw / 2);
}

TEST_F(FEnParcAdoTest, ProtectionsIgnoreTypingAndShowTheirText) {
    TFrKnParcA& f = *w.PaI[0];
    f.Data.OchrCombo = {"1-chráněné území", "2-památka"};
    f.ShowData();
    ASSERT_EQ(f.OchrCombo->currentIndex(), 0);
    // By default a combo box jumps to the entry that starts with the typed character, so "2" would
    // select the second protection. The events are sent straight to the combo, where any filter
    // installed on it sees them first.
    for (int key : {int(Qt::Key_2), int(Qt::Key_Backspace)}) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, key == Qt::Key_2 ? "2" : "\b");
        QApplication::sendEvent(f.OchrCombo, &press);
        EXPECT_EQ(f.OchrCombo->currentIndex(), 0) << key;
    }
    // The tooltip is checked only after the pointer has entered, since this event is what the test
    // uses to bring it up.
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(f.OchrCombo, &enter);
    EXPECT_EQ(f.OchrCombo->toolTip().toStdString(), "1-chráněné území");

    // The owners: Ctrl+A selects all of the read-only memo, Ctrl+C copies it.
    f.Data.Memo1 = {"vlastník 1", "vlastník 2"};
    f.ShowData();
    // Cleared first, so that text left by an earlier copy can't satisfy the check.
    QGuiApplication::clipboard()->clear();
    for (int key : {int(Qt::Key_A), int(Qt::Key_C)}) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::ControlModifier);
        QApplication::sendEvent(f.Memo1, &press);
    }
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), "vlastník 1\nvlastník 2");
}

// "JPV pro PAR" shows the relations in favour of the parcel in the record frame, read-only.
TEST(FEnParcAdoJpv, RelationsShowInTheRecordFrameReadOnly) {
    // The JPV row names parcel 1 in PAR_ID_PRO, which makes it a relation in that parcel's favour,
    // and its code V leads to the name in TYPRAV. With this row present the action is enabled,
    // unlike in the fixture above.
    test::TBuiltDb db{std::string(test::KnPar) + test::KnKatuze + test::PartsDb +
                      "CREATE TABLE JPV (ID BIGINT, STAV_DAT SMALLINT, PAR_ID_PRO BIGINT, PAR_ID_K BIGINT, "
                      "TYPRAV_KOD CHAR(4), POPIS_PRAVNIHO_VZTA CHAR(255));"
                      "CREATE TABLE TYPRAV (KOD CHAR(4), TPR_KOD CHAR(4), NAZEV CHAR(100), SEKCE CHAR(1));"
                      "INSERT INTO TYPRAV VALUES ('V', 'V', 'Věcné břemeno chůze', 'D');"
                      "INSERT INTO JPV VALUES (7, 0, 1, NULL, 'V', 'přes parcelu 13');"};
    test::TParcMainWindow main;
    TDmKnAdo dm;
    TFEnParcAdo w;
    test::OpenAtTerritory(dm, db.File, 100);
    w.SetDM1(&dm);
    w.show();
    test::GoToParcel(dm, 1);
    ASSERT_TRUE(w.fnJPVPro->isEnabled());
    w.fnJPVPro->trigger();
    ASSERT_TRUE(w.FJpvPro->isVisible());
    TFrDb2Edit* f = w.FJpvPro->Frame();
    ASSERT_NE(f, nullptr);
    // The frame works on the data module's own dataset, not on a copy of it.
    EXPECT_EQ(f->DataSet(), &dm.QJpvParPro);
    EXPECT_TRUE(f->DBNavigator2()->isHidden()) << "no editing navigator";
    QTableWidget* grid = f->LstB();
    EXPECT_EQ(grid->horizontalHeaderItem(0)->text().toStdString(), "Položka");
    EXPECT_EQ(grid->horizontalHeaderItem(1)->text().toStdString(), "Hodnota");
    // Collected by name so that the order of the fields doesn't matter. A field that isn't listed
    // reads as an empty string and fails the comparison below.
    std::map<std::string, std::string> shown;
    for (int r = 0; r < grid->rowCount(); ++r)
        shown[grid->item(r, 0)->text().toStdString()] = grid->item(r, 1)->text().toStdString();
    EXPECT_EQ(shown["NAZEV"], "Věcné břemeno chůze");
    EXPECT_EQ(shown["POPIS_PRAVNIHO_VZTA"], "přes parcelu 13");
    for (int r = 0; r < grid->rowCount(); ++r)
        EXPECT_FALSE(f->EditRow(r)) << r;
    w.hide();
}

class FEnParc : public test::TEnFolderTest {};

TEST_F(FEnParc, RegisterWindowShowsAndDescribesTheParcel) {
    TFEnParc w(dm);
    // The data module reports a change of parcel through this hook, and the test passes it on to
    // the window. The lambda refers to the local window, so the hook is emptied at the end of the
    // test, before the fixture's module outlives it.
    dm.OnChangeParc = [&](TDmEn2& d) { w.OnChangeParc(d); };
    std::vector<std::string> prn;
    w.AddPrn = [&](bool, const std::string& s) { prn.push_back(s); };
    // The key works out to 200012345, in which 12 is the number that the PARCIS label shows below.
    ASSERT_TRUE(dm.GotoMslink(2 * 100000000 + 12 * 1000 + 345));
    EXPECT_EQ(w.windowTitle().toStdString(), "Informace o parcele  KU=Záhoří u Chrobol - ");
    // Labels are looked up by object name, and the result is used without a check, so the name
    // must exist in the window.
    const auto label = [&](const char* name) { return w.findChild<QLabel*>(name)->text().toStdString(); };
    EXPECT_EQ(label("PARCIS"), "12");
    EXPECT_EQ(label("VYMERA"), "1500");
    EXPECT_EQ(label("LbDruh"), "KN pozemková");
    EXPECT_EQ(w.ListBox1->count(), 2);
    // An owner number without a matching record still gets its line, with its share and a note in
    // place of the name.
    EXPECT_EQ(w.ListBox1->item(1)->text().toStdString(), " 9999999999  1    1/2     vlastník nenalezen");
    EXPECT_EQ(w.Label25->text().toStdString(), "1507   14050 Kč");
    w.CopyPrn();
    ASSERT_EQ(prn.size(), 22u) << "every line, then one empty line";
    // A field without a value keeps its caption and padding here, so the line is not an empty
    // string.
    EXPECT_EQ(prn[5], "     Číslo popisné            ");
    EXPECT_EQ(prn.back(), "");
    dm.OnChangeParc = nullptr;
}

} // namespace
} // namespace tarvo
