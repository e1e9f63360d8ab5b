/*
 * Tests the import of points into a list without real dialogs. The fixture fills the global ports
 * with lambdas that answer from its members or record into them: Soubor is what the open dialog
 * returns, Prikazy the command table, while Tituly, Zpravy and Pipnuti collect titles, messages
 * and beeps. A test makes a list, drives the window or RunAscToSez over it and reads the outcome
 * from these members, the window or the list.
 */
#include "pointlists/qt/AsctoSez.h"

#include "foundation/qt/tests/QtTestApp.h"
#include "pointlists/AscToSez.h"
#include "pointlists/tests/SezTestKit.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>

namespace tarvo::test {
namespace {

// The import window over lists of the tests; the command table is a set of bits, the open dialog
// answers with the file the test names.
class AsctoSez : public SezFixture {
protected:
    AsctoSez() {
        FilesCtx().CachedIniName = Path("tarvo.ini");
        Prikazy.SetSize(300);
        // An uneven set of bits, so that a restore which merely sets or clears everything would be
        // noticed.
        for (int i : {3, 40, 85, 120})
            Prikazy.SetBit(i, true);
        TAscToSezPorts& p = AscToSezPorts();
        p.OpenFile = [this](const std::string& title, const std::string&, const std::string&,
                            const std::string&) {
            Tituly.push_back(title);
            return Soubor;
        };
        p.GetEnabledFn = [this] { return std::make_unique<TEBits>(Prikazy); };
        p.SetEnabledFn = [this](const TEBits& b) { Prikazy = b; };
        p.SetFnEnabled = [this](const std::vector<uint16_t>& fns) {
            TEBits b;
            b.SetSize(300);
            // Function numbers count from 1 and bits from 0: 86 sets bit 85. The table starts
            // empty, so whatever is not listed becomes disabled.
            for (uint16_t n : fns)
                b.SetBit(n - 1, true);
            Prikazy = b;
        };
        p.ShowMessage = [this](const std::string& t) { Zpravy.push_back(t); };
        SezUi().Beep = [this] { ++Pipnuti; };
    }
    // The ports are global and their lambdas capture this, so they must be emptied before the
    // fixture's members go.
    ~AsctoSez() override {
        AscToSezPorts() = {};
        SezUi() = {};
        FilesCtx().CachedIniName.clear();
    }
    std::unique_ptr<TXyzObj0> Seznam(const std::string& name, uint8_t typCis = 7) {
        std::string lok = "Praha";
        uint8_t orez = 0;
        auto l = CreateSezObj(Path(name), fmCreate, lok, orez, typCis, 0, {});
        // The group that short numbers are completed with: number 1 of an input file becomes
        // KM(6930, 12, 1).
        l->SetCb4Skup(KM(6930, 12, 0).c12());
        return l;
    }
    std::string Text(const std::string& name, const std::string& body) {
        // Binary mode keeps the line ends of the test text as written on every platform.
        std::ofstream(Path(name), std::ios::binary) << body;
        return Path(name);
    }
    // The captions a user sees in the window now.
    static std::set<std::string> Popisky(const QWidget& w) {
        // isVisibleTo asks whether a child would show if w did, so controls on a tab page that is
        // not current are left out.
        std::set<std::string> s;
        for (const QAbstractButton* b : w.findChildren<QAbstractButton*>())
            if (b->isVisibleTo(&w))
                s.insert(b->text().toStdString());
        for (const QLabel* l : w.findChildren<QLabel*>())
            if (l->isVisibleTo(&w))
                s.insert(l->text().toStdString());
        for (const QTabBar* t : w.findChildren<QTabBar*>())
            if (t->isVisibleTo(&w))
                for (int i = 0; i < t->count(); ++i)
                    if (t->isTabVisible(i))
                        s.insert(t->tabText(i).toStdString());
        return s;
    }
    std::vector<bool> Bity() const {
        std::vector<bool> v;
        for (int i = 0; i < 300; ++i)
            v.push_back(Prikazy.GetBit(i));
        return v;
    }

    TEBits Prikazy;
    std::optional<std::string> Soubor;
    std::vector<std::string> Tituly, Zpravy;
    int Pipnuti = 0;
};

TEST_F(AsctoSez, CancelledOpenDialogClosesAndRestoresTheCommands) {
    auto l = Seznam("a.XYZ2");
    const std::vector<bool> pred = Bity();
    bool jenZobraz = false;
    // SetFnEnabled is replaced by one that clears the table, so the old bits can come back only
    // from a copy saved before it. Soubor has no value yet, which stands for a cancelled dialog.
    AscToSezPorts().SetFnEnabled = [this, &jenZobraz](const std::vector<uint16_t>& fns) {
        jenZobraz = fns == std::vector<uint16_t>{86};
        Prikazy = TEBits();
        Prikazy.SetSize(300);
    };
    for (int32_t kind : {0, 1, 2, 4}) {
        jenZobraz = false;
        RunAscToSez(*l, kind);
        EXPECT_TRUE(jenZobraz) << kind;
        EXPECT_EQ(AsctoSezOkno(), nullptr) << kind;
        EXPECT_EQ(Bity(), pred) << "exactly the commands enabled before, kind " << kind;
    }
    EXPECT_EQ(Tituly, (std::vector<std::string>{"Souřadnice bodů", "DBF obsahující souřadnice bodů",
                                                "Jiný seznam souřadnic", "CSV seznam souřadnic"}));
    // Kind 2 expects another list, so a plain text is refused with a message and no window stays.
    Soubor = Text("x.TXT", "no list");
    RunAscToSez(*l, 2);
    ASSERT_FALSE(Zpravy.empty());
    EXPECT_EQ(Zpravy.back(), Path("x.TXT") + "\nSoubor není seznam souřadnic");
    EXPECT_EQ(AsctoSezOkno(), nullptr);
}

TEST_F(AsctoSez, TerritoryPartByNumberForm) {
    auto deset = Seznam("t.XYZ", 1);
    {
        TFAsctoSez w(*deset, 0);
        // isHidden reads the widget's own flag; isVisible would be false in both cases, because
        // the window is never shown.
        EXPECT_TRUE(w.findChild<QCheckBox*>("cbx1012")->isHidden());
        EXPECT_EQ(w.findChild<QLineEdit*>("edKU")->maxLength(), 2);
    }
    auto l = Seznam("a.XYZ");
    TFAsctoSez w(*l, 0);
    EXPECT_FALSE(w.findChild<QCheckBox*>("cbx1012")->isHidden());
    auto* ku = w.findChild<QLineEdit*>("edKU");
    EXPECT_EQ(ku->maxLength(), 4);
    // setText does not emit editingFinished, so leaving the field is imitated by hand. 545 adds a
    // beep; after 540 the count is still 1.
    ku->setText("545");
    emit ku->editingFinished();
    EXPECT_EQ(Pipnuti, 1) << "545 is refused";
    ku->setText("540");
    emit ku->editingFinished();
    EXPECT_EQ(Pipnuti, 1);
}

TEST_F(AsctoSez, AccuracyFiveStagesImageCodeFiveAndShowsBothPages) {
    auto l = Seznam("b.XYZ2");
    // Three lines, of which ABC is no point: the title counts 3 rows, the statistics 2 points and
    // 1 wrong row.
    Soubor = Text("body.txt", "1 100.00 200.00\r\n2 100.10 200.00\r\nABC\r\n");
    TFAsctoSez w(*l, 0);
    w.show();
    platform::PumpEvents(); // the first activation opens the input
    EXPECT_EQ(w.windowTitle().toStdString(), "body.txt - 3 řádků");
    auto* tabs = w.findChild<QTabWidget*>("PageControl");
    EXPECT_TRUE(tabs->isTabVisible(0) && tabs->isTabVisible(1) && !tabs->isTabVisible(2));
    tabs->widget(0)->findChild<QComboBox*>("cbPoradi")->setCurrentIndex(7);
    w.findChild<QSpinBox*>("KK_Pol")->setValue(5);
    auto* obr = w.findChild<QSpinBox*>("KK_Obr");
    EXPECT_EQ(obr->value(), 5);
    EXPECT_FALSE(obr->isEnabled());
    // Picture and captions of the first page are taken before Dale, to be compared with the second
    // page below.
    const QImage prvni = w.grab().toImage();
    const std::set<std::string> p1 = Popisky(w);

    w.Dale();
    ASSERT_TRUE(w.NaDruhe());
    ASSERT_EQ(w.Imp().Body().size(), 2u);
    EXPECT_EQ(+w.Imp().Body()[0].Bo.KK.K_O, 5);
    EXPECT_EQ(w.findChild<QLabel*>("lbStat")->text().toStdString(),
              "Počet bodů:2  Chybné řádky:1  Nenumerické číslo:0 Duplicitní číslo seznam:0 Duplicitní číslo "
              "vstup:0");
    EXPECT_EQ(w.findChild<QLabel*>("lbPocet")->text(), "(2)") << "two points 0.10 m apart";
    EXPECT_EQ(w.findChild<QPushButton*>("btDale")->text(), "Načti");
    const QImage druha = w.grab().toImage();
    EXPECT_NE(prvni, druha);
    const std::set<std::string> p2 = Popisky(w);
    for (const char* t : {"Volný formát", "Pevný formát", "Přeskoč úvodní mezery", "Přesnost", "Dále >"})
        EXPECT_TRUE(p1.contains(t)) << t;
    for (const char* t :
         {"Najdi blízké", "Blízké seznam", "Blizké vstup", "Okno", "Kód,Atrib", "< Zpět", "Načti"})
        EXPECT_TRUE(p2.contains(t)) << t;
    EXPECT_FALSE(p2.contains("Přeskoč úvodní mezery"));

    w.Nacti();
    EXPECT_EQ(Zpravy.back(), "Vloženo 2  Přepsáno 0 Duplicita 0 bodů");
    EXPECT_TRUE(w.Zavreno());
    // The file's number 1 is found under the group that Seznam set.
    EXPECT_TRUE(l->GetBod(KM(6930, 12, 1)));
}

} // namespace
} // namespace tarvo::test
