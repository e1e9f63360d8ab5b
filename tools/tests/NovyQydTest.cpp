/*
 * Checks the dialog that sets up a new drawing, first as bare rules in TNovyQyd, then as the
 * window TFNovyQyd opened while a drawing is created, and last as bytes in the written file.
 * TAreas answers the questions about areas and is installed globally, so the fixtures take it off
 * again in TearDown. In the window tests TRealDialog opens the real modal dialog and runs the
 * test's Answer inside its event loop. Answer therefore has to be set before New is called, and it
 * has to close the dialog.
 */
#include "tools/NovyQyd.h"

#include "shell/tests/ShellFixture.h"

#include "foundation/DSysUtil_Compare.h" // CreateCompareObj
#include "foundation/DSysUtil_Records.h" // RecordsCtx
#include "foundation/PrehledKU.h"
#include "store/tests/ReposFixture.h"
#include "workdrawing/DWorkGds.h"
#include "workdrawing/DWorkGds_Ports.h"
#include "platform/Path.h"
#include "shell/ShellWindows.h"
#include "store/DWorkLyx_Repos.h"

#include "foundation/qt/tests/QtTestApp.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <cstdlib>
#include <deque>
#include <map>

namespace tarvo::test {
namespace {

// The overview of a few areas: code -> serial number; the current one as set.
class TAreas : public TPrehledKUPort {
public:
    // One serial number lies below 100 and one above, because a QYD drawing treats the two
    // differently.
    std::map<int32_t, int32_t> Serial{{600016, 45}, {600100, 123}};
    int32_t Current = 0;
    bool Dvoji = false;
    int32_t Picked = -1;
    // An unknown code is refused and leaves the current area as it was.
    bool SetKATUZE(int32_t kat) override {
        if (!Serial.count(kat))
            return false;
        Current = kat;
        return true;
    }
    int32_t BlKOD() const override { return Current; }
    // The lookup with at throws for a code missing from Serial, so a test that sets Current
    // directly must use one of the codes above, or 0 for no area.
    int32_t PorCis() const override { return Current ? Serial.at(Current) : 0; }
    int32_t BlizkeKATUZEN(const TDPoint&, int32_t) override { return 0; }
    bool DvojiCis() const override { return Dvoji; }
    // The default of -1 acts as a cancelled choice. A known code also becomes the current area.
    int32_t VyberKATUZE() override { return Picked > 0 && SetKATUZE(Picked) ? Picked : -1; }
    std::string BlNazev() const override { return "Testov"; }
};

class NovyQydRules : public ::testing::Test {
protected:
    void SetUp() override { SetPrehledKU(&Areas); }
    void TearDown() override { SetPrehledKU(nullptr); }
    // The file name and header must be filled before FormShow, which derives the fields from them.
    // A katuze of 0 leaves the header without an area code.
    TNovyQyd Shown(const std::string& file, uint8_t typRep, int32_t katuze = 0) {
        TNovyQyd q;
        q.FileName = file;
        q.Hdr.TypRepository = typRep;
        q.Hdr.KATUZE_KOD = katuze;
        q.Hdr.hdrM.RoundType = rt_cm;
        q.FormShow(std::nullopt);
        return q;
    }
    TAreas Areas;
};

TEST_F(NovyQydRules, ZpmzFromTheFileName) {
    // The current area decides the first pattern: 600016_1234 gives 1234, while 600017_1234 names
    // another area and gives nothing.
    Areas.Current = 600016;
    struct Case {
        const char* file;
        const char* zpmz; // "" none
    };
    // The digits alone do not decide: 1234 before EX is taken, but a single 1 and 90000 in the
    // same place are not.
    const Case cases[] = {
        {"/d/600016_1234.QYD2", "1234"},    {"/d/ABC_1234EX.QYD2", "1234"},   {"/d/KU_VFK_1234_ZPMZ.QYD2", "1234"},
        {"/d/600017_1234.QYD2", ""},        {"/d/ABC_1EX.QYD2", ""},          {"/d/ABC_90000EX.QYD2", ""},
        {"/d/plan.QYD2", ""},
    };
    for (const Case& c : cases) {
        const TNovyQyd q = Shown(c.file, 2);
        EXPECT_EQ(q.oeZPMZ, c.zpmz) << c.file;
        // The unary plus hands gtest a plain number instead of the header field itself.
        EXPECT_EQ(+q.Hdr.GpVzhled2014, *c.zpmz ? 1 : 0) << c.file;
    }
}

TEST_F(NovyQydRules, PointNumberFormsAndTheArea) {
    TNovyQyd q = Shown("/d/PLAN.QYD2", 2, 600016);
    // The form's index is the repository type less one, so type 2 checks button 1.
    EXPECT_EQ(q.rgCisla, 1);
    EXPECT_EQ(q.edKATUZE_KOD, "600016");
    EXPECT_EQ(q.oeENKU, "45");
    EXPECT_EQ(q.oeKU, "450") << "KU = EN_KU × 10";
    EXPECT_TRUE(q.LabSipka);
    EXPECT_FALSE(q.oeKUEnabled);
    EXPECT_TRUE(q.KuValid("450"));
    EXPECT_FALSE(q.KuValid("455")) << "not a multiple of 10";
    // A typed EN_KU carries over to KU at once: 12 × 10 = 120.
    q.EnKuChanged("12");
    EXPECT_EQ(q.oeKU, "120");
    EXPECT_EQ(q.meLokalita, "PLAN");
    // Form 0 unties KU from EN_KU: the field opens, the arrow goes, and 55 is valid though it is
    // no multiple of 10.
    q.SetCisla(0);
    EXPECT_TRUE(q.oeKUEnabled);
    EXPECT_FALSE(q.LabSipka);
    EXPECT_TRUE(q.KuValid("55"));

    // Area 600100 has serial number 123, but type 1 shows 10 in both fields, without the factor of
    // ten between them.
    const TNovyQyd qyd = Shown("/d/X.QYD", 1, 600100);
    EXPECT_EQ(qyd.oeENKU, "10") << "a QYD drawing in an area numbered above 99";
    EXPECT_EQ(qyd.oeKU, "10");
    EXPECT_EQ(Shown("/d/X.QYD2", 2, 600100).oeENKU, "123");

    const TNovyQyd none = Shown("/d/X.QYD2", 2);
    EXPECT_FALSE(none.FKatuzeZadano) << "the placeholder area is unknown";
    EXPECT_EQ(none.LabKuNezadano, "Nezadáno ! ");
}

TEST_F(NovyQydRules, AreaCodesTypedAndConfirmed) {
    TNovyQyd q = Shown("/d/PLAN.QYD2", 2);
    // The code is not in Serial, so the lookup on leaving the field resets it to 0 and moves the
    // focus to the choice button.
    q.edKATUZE_KOD = "123456";
    q.KatuzeExit();
    EXPECT_EQ(q.edKATUZE_KOD, "0");
    EXPECT_EQ(q.LabKuNezadano, "Nenalezeno! ");
    EXPECT_EQ(q.Focus, TNovyQyd::TFocus::Vyber);
    q.edKATUZE_KOD = "600100";
    q.KatuzeExit();
    EXPECT_TRUE(q.FKatuzeZadano);
    EXPECT_EQ(q.oeENKU, "123");
    EXPECT_EQ(q.LabKuNezadano, "");
    // Changed after the confirmation and not looked up: OK keeps the dialog open.
    q.edKATUZE_KOD = "600016";
    EXPECT_EQ(q.OK(), TNovyQyd::TOk::Stay);
    EXPECT_EQ(q.edKATUZE_KOD, "0");
    // This text ends in two spaces, while the one set by FormShow ends in one; the comparison is
    // exact.
    EXPECT_EQ(q.LabKuNezadano, "Nezadáno !  ");
    // A code chosen from the overview needs no further confirmation and reaches the header
    // straight away.
    Areas.Picked = 600016;
    q.Vyber();
    EXPECT_EQ(q.edKATUZE_KOD, "600016");
    EXPECT_EQ(+q.Hdr.KATUZE_KOD, 600016);
}

TEST_F(NovyQydRules, OkWritesTheHeader) {
    TNovyQyd q = Shown("/d/PLAN.QY15", 3, 600016);
    q.ComboMer = "";
    q.oeZPMZ = "12345";
    ASSERT_EQ(q.OK(), TNovyQyd::TOk::Done);
    EXPECT_EQ(+q.Hdr.hdrM.MerVyk, 1000) << "an empty scale";
    EXPECT_EQ(+q.Hdr.hdrM.TypCisl, 8);
    EXPECT_EQ(+q.Hdr.SkcM.Kat, 600016) << "the area code of a QY15 drawing";
    // The full number is kept here even though it is too large for the prefix checked next.
    EXPECT_EQ(+q.Hdr.SkcM.Zpmz, 12345);
    EXPECT_EQ(+q.Hdr.hdrM.ZpmzD.nac, 0) << "a ZPMZ of 10000 and more is not a prefix";
    // A place name of blanks counts as empty, and OK then ends without a result instead of staying
    // open.
    q.meLokalita = "  ";
    EXPECT_EQ(q.OK(), TNovyQyd::TOk::NoResult);
}

// The dialog as the work drawing shows it for a new drawing, answered by the test once it shows.
class TRealDialog : public TWorkGdsDialogs {
public:
    std::deque<TDlgAnswer> Answers;
    std::function<void(TFNovyQyd&)> Answer;
    TDlgAnswer YesNoCancel(const std::string&, const std::string& text) override {
        EXPECT_EQ(text, "Přepsat seznam souřadnic ?");
        // An unexpected question, or one more than the test prepared, is answered with Cancel.
        if (Answers.empty())
            return TDlgAnswer::Cancel;
        const TDlgAnswer a = Answers.front();
        Answers.pop_front();
        return a;
    }
    bool SaveFile(TSaveFileDlg&) override { return false; }
    bool NovyPog(std::string&, TReposHdrM1&, std::string&) override { return false; }
    bool NovyQyd(const std::string& fileName, bool keepsList, TReposHdrM1& hdr, std::string& hint,
                 int32_t defScale) override {
        // The timer is started first because NovyQydDialog blocks until the dialog closes. It
        // fires once the modal loop runs, when the active modal widget is the dialog to be
        // answered.
        QTimer::singleShot(0, [this] {
            auto* d = dynamic_cast<TFNovyQyd*>(QApplication::activeModalWidget());
            ASSERT_NE(d, nullptr);
            Answer(*d);
        });
        return NovyQydDialog(nullptr, fileName, keepsList, hdr, hint, defScale);
    }
    void ShowMessage(const std::string&) override {}
};

class NovyQydDialogTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        auto folders = std::make_unique<TTestFolderProvider>();
        folders->Temp = Root.Dir("tmp");
        InitFolders(std::move(folders));
        CreateCompareObj();
        CreateShell();
        // The ports hold plain pointers to members of this fixture, so TearDown resets them before
        // the members are gone.
        WorkGdsPorts().Dialogs = &Real;
        WorkGdsPorts().Windows = &ShellWindows();
        SetPrehledKU(&Areas);
        Areas.Current = 600016;
        const TBuf cat = CatalogueBodyOf({Feature(1, 2, "Hranice")});
        Cat = Root.Write("cat.bin", std::string(cat.begin(), cat.end()));
    }
    void TearDown() override {
        SetPrehledKU(nullptr);
        ResetWorkGdsPorts();
        ShellTest::TearDown();
    }
    std::string Path(const std::string& rel) const { return Root.Path + "/" + rel; }
    // With silent set the drawing is created without showing the dialog; New passes false and so
    // goes through Real.
    std::unique_ptr<TGdsPoly> Open(const std::string& name, TSezTyp family, bool silent) {
        return TGdsPoly::CreateObj(MainPom().GDB.get(), Path(name), Cat, otNew, family, false,
                                   RecordsCtx().DataLoadPar, silent);
    }
    std::unique_ptr<TGdsPoly> New(const std::string& name, TSezTyp family) { return Open(name, family, false); }
    TRealDialog Real;
    TAreas Areas;
    std::string Cat;
};

TEST_F(NovyQydDialogTest, AKeptListFixesTheNumberForm) {
    // The silent creation leaves a drawing and its list on disk. Removing just the drawing makes
    // the next creation meet an existing list and ask whether to overwrite it; No keeps the list.
    Open("K.QY15", ss_qy15, true).reset();
    std::remove(Path("K.QY15").c_str());
    const std::string list = TTestDir::Read(Path("K.XY15"));
    Real.Answers = {TDlgAnswer::No};
    int form = -1;
    // Both start as true, so the checks below also fail if the answer did not run.
    bool enabled = true, lokEnabled = true;
    Real.Answer = [&](TFNovyQyd& d) {
        form = d.rgCisla->checkedId();
        enabled = d.rgCislaBox->isEnabled();
        lokEnabled = d.meLokalita->isEnabled();
        d.BtnOK->click();
    };
    auto g = New("K.QY15", ss_qy15);
    EXPECT_EQ(form, 2);
    EXPECT_FALSE(enabled);
    EXPECT_FALSE(lokEnabled);
    EXPECT_EQ(+g->Repos()->Hdr0.hdrM.TypCisl, 8);
    // The drawing is closed before the list is read back, so that anything written on closing is
    // in the comparison.
    g.reset();
    EXPECT_EQ(TTestDir::Read(Path("K.XY15")), list);
}

TEST_F(NovyQydDialogTest, ZpmzOfTheNameGoesIntoTheHeader) {
    for (const char* name : {"600016_1234.QYD2", "ABC_1234EX.QYD2", "KU_VFK_1234_ZPMZ.QYD2"}) {
        std::string zpmz;
        Real.Answer = [&](TFNovyQyd& d) {
            zpmz = d.oeZPMZ->text().toStdString();
            d.BtnOK->click();
        };
        auto g = New(name, ss_qyd2);
        EXPECT_EQ(zpmz, "1234") << name;
        EXPECT_EQ(+g->Repos()->Hdr0.GpVzhled2014, 1) << name;
        EXPECT_EQ(+g->Repos()->Hdr0.SkcM.Zpmz, 1234) << name;
    }
}

TEST_F(NovyQydDialogTest, TheWrittenHeaderAsAnOutsideReaderSeesIt) {
    // Without a current area the code has to come from the typed text.
    Areas.Current = 0;
    Real.Answer = [](TFNovyQyd& d) {
        d.ComboMer->setCurrentText("2000");
        d.rgSour->button(1)->click();
        d.edKATUZE_KOD->setText("600016");
        // Called by hand, since setting the text does not count as leaving the field.
        d.KatuzeExit();
        d.RGcislov->button(1)->click();
        d.meLokalita->setText("ABC123");
        d.BtnOK->click();
    };
    // Destroying the drawing at once closes the file before the script opens it.
    New("abc123.QYD2", ss_qyd2).reset();
    if (std::system("command -v python3 >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "no python3";
    const std::string out = Path("hdr.txt");
    // The script joins two slices of the file, 80 and 22 bytes, hence the length of 102; offset 80
    // in the result is byte 864 of the file. The place name is packed three characters to a 16-bit
    // word in base 40: ABC is 1 × 1600 + 2 × 40 + 3 = 1683, and 123 is 31 × 1600 + 32 × 40 + 33 =
    // 50913. The box is empty when its lower limits exceed the upper ones.
    const std::string cmd =
        "python3 -c \"import struct,sys; f=open(sys.argv[1],'rb').read(); h=f[40:120]+f[864:886]; "
        "t=' ABCDEFGHIJKLMNOPQRSTUVWXYZ$._0123456789'; s='ABC123'.ljust(12); "
        "r=[t.index(s[i])*1600+t.index(s[i+1])*40+t.index(s[i+2]) for i in range(0,12,3)]; "
        "lim=struct.unpack_from('<4d',h,32); "
        "print(len(h),h[1],h[7],struct.unpack_from('<I',h,12)[0],h[3],h[8],struct.unpack_from('<i',h,80)[0],"
        "lim[0]>lim[2] and lim[1]>lim[3],list(struct.unpack_from('<4H',h,72))==r)\" '" +
        Path("abc123.QYD2") + "' > '" + out + "'";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    EXPECT_EQ(TTestDir::Read(out), "102 2 3 2000 5 2 600016 True True\n")
        << "VykTyp, VykPres, MerVyk, RoundType, TypParCis, KATUZE_KOD, an empty box, LokID";
}

// The dialog of each point-number form as it shows: its captions, the form checked and never enabled,
// the arrow only where KU follows from EN_KU.
TEST_F(NovyQydDialogTest, GrabsOfTheThreeForms) {
    std::vector<QImage> grabs;
    for (uint8_t typRep : {1, 2, 3}) {
        TFNovyQyd d(nullptr);
        // The window keeps its rules object in Q, which must be filled before show, as the fields
        // are derived when the window appears.
        d.Q.FileName = Path("PLAN.QYD");
        d.Q.Hdr.TypRepository = typRep;
        d.show();
        QApplication::processEvents();
        EXPECT_EQ(d.windowTitle().toStdString(), "Založení výkresu");
        // Qt returns the caption with the ampersand that marks the shortcut letter, so the
        // expected texts contain it.
        EXPECT_EQ(d.rgCislaBox->title().toStdString(), "Číslo &bodu");
        EXPECT_EQ(d.rgCisla->checkedId(), typRep - 1);
        EXPECT_FALSE(d.rgCislaBox->isEnabled());
        EXPECT_EQ(d.rgCisla->button(2)->text().toStdString(), "1&5 míst");
        EXPECT_EQ(d.LabSipka->isVisible(), typRep != 1);
        EXPECT_EQ(d.oeENKU->toolTip().toStdString(), "Pořadové číslo KU v NYSKATAL");
        EXPECT_EQ(d.ComboMer->count(), 13);
        EXPECT_EQ(d.BtnKatuze->text().toStdString(), "Vyber");
        EXPECT_EQ(d.meLokalita->text().toStdString(), "PLAN");
        grabs.push_back(d.grab().toImage());
        EXPECT_GT(grabs.back().width(), 200);
    }
    // The pictures must differ, so a change of form has to be visible and not just recorded.
    EXPECT_NE(grabs[0], grabs[1]);
    EXPECT_NE(grabs[1], grabs[2]);
}

} // namespace
} // namespace tarvo::test
