/*
 * Drives the check-measurement window from its command to the stored element, with points given by
 * map clicks or as numbers typed in the fields. The shared fixture opens a drawing, lists two
 * points and only then runs the command, so the tool finds the points when it starts. The tests
 * follow the tool's state number and the element under edit, which exists while a measurement is
 * being built and is gone once it is saved. Further tests cover the deviation limit, the brackets,
 * the header saved in the settings file and filling the window from a sample.
 */
#include "ToolFixture.h"

#include "foundation/DSysUtil_Files.h" // IniFileName
#include "platform/Files.h" // ReadWholeFile
#include "platform/IniFile.h"
#include "pointlists/SezObj0.h"
#include "pointlists/qt/SkcEditQt.h"
#include "pointlists/tests/SezTestKit.h" // Bod
#include "tools/DimHdr.h"
#include "tools/ToolWidgets.h"
#include "tools/VlozOmer.h"
#include "workdrawing/DWorkGds_Msg.h"
#include "workdrawing/DWorkGds_DleElem.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <cstdio>

namespace tarvo::test {
namespace {

using platform::MessageBus;

// A drawing with a dimension feature and a list whose points 1 and 2 of group 6930-12 lie 10 m apart.
class VlozOmerTest : public ToolTest {
protected:
    // The mask packs two numbers: the shift binds tighter than the or, so 200 lands in the low 16
    // bits and 150 in the high ones. Id 7 is the one the stored measurement must carry.
    static std::vector<TFeatureRec> Feats() {
        TFeatureRec dim = Feature(7, Fea_Dim, "Oměrné");
        dim.MskT.M = 1;
        dim.MskK.M = 200 | 150u << 16;
        return {Feature(1, Fea_Line, "Linie"), dim};
    }
    // Returns a reference, so gtest's ASSERT_ macros, which need a void function, cannot be used
    // here. The checks are EXPECT_, and the list is used under its own condition.
    TFVlozOmer& Started() {
        Start(true, Feats());
        TXyzObj0* list = Q->Repos()->XSezObj.get();
        EXPECT_NE(list, nullptr);
        if (list) {
            list->SetCb4Skup(Cb(12, 0).c12());
            Put(1, 10, 10);
            Put(2, 20, 10);
        }
        Run(TCmd::fnLyxVlozOmer);
        TFVlozOmer* w = Win<TFVlozOmer>(TWinClass::TFVlozOmer);
        EXPECT_NE(w, nullptr);
        return *w;
    }
    // Group and point go into a number with the fixed 6930: Cb(12, 1) is the point typed as
    // 693000120001, that is 6930, 0012 and 0001.
    TCisloBoduKM Cb(uint16_t na, uint16_t bo) const {
        return Q->Repos()->XSezObj->ToCislo(MakeCisloBoduM2(-1, 6930, na, bo, 0));
    }
    // A negative result from PutBod fails the test. The ASSERT_ leaves this helper alone, and the
    // calling test runs on.
    void Put(uint16_t bo, double x, double y) {
        TDSezRec_2 b = Bod(6930, 12, bo, x, y);
        b.CbN = Cb(12, bo);
        ASSERT_GE(Q->Repos()->XSezObj->PutBod(b), 0);
    }
    // The value typed into a field, key by key.
    static void Type(QLineEdit& e, const char* text) {
        // The selection makes the first key replace the old value; without it the keys would be
        // added to the preset text.
        e.selectAll();
        QTest::keyClicks(&e, text);
    }
    // Both points typed, as Enter in the point fields hands them over.
    void TypedPoints(TFVlozOmer& w) {
        // Setting the text is not enough; the message with the field's pointer is what hands the
        // number over. Draining inside the loop lets the first point be handled before the second
        // arrives.
        for (TCisBodEdit* f : {w.oeBod1, w.oeBod2}) {
            f->setText(f == w.oeBod1 ? "693000120001" : "693000120002");
            MessageBus().Send(w.Receiver(), GDM_SEZCBENTER, 0, static_cast<TCisBodField*>(f));
            Drain();
        }
    }
    // Null when no measurement is being built, so tests that read through it check it first.
    const TElemObj* Ed() const { return Q->Repos()->EdObj.get(); }
};

// The road: two clicks on the listed points, the text placed, the field value and "Uložit" through the
// broker store one check measurement, kept in the file and drawn.
TEST_F(VlozOmerTest, TwoPointsATextAndUlozitStoreOneCheckMeasurement) {
    TFVlozOmer& w = Started();
    EXPECT_TRUE(w.Showing());
    EXPECT_TRUE(w.PanelDole->isVisible());
    EXPECT_EQ(w.CombTyp->currentText().toStdString(), "Oměrné");
    // Taken before the first click, so that the comparison after saving shows what the measurement
    // added.
    const QImage before = Painted();

    Click({10, 10});
    // The state climbs with the input: 1 after the first point, 2 after the second, 3 once the
    // text is placed, and back to 0 after saving.
    EXPECT_EQ(MainPom().aC.Stat, 1);
    EXPECT_EQ(w.oeBod1->text().toStdString(), Q->Repos()->XSezObj->TiskCisBod(Cb(12, 1)));
    At(GDM_MOUSEMOVE, {16, 12});
    Click({20, 10});
    EXPECT_EQ(MainPom().aC.Stat, 2);
    EXPECT_EQ(w.edOmer->text().toStdString(), "10.00") << "preset to the distance from coordinates";
    // Two points and a preset value do not yet allow saving; the button is tested again after the
    // text is placed and a value typed.
    EXPECT_FALSE(w.BtnUlozit->isEnabled());
    At(GDM_MOUSEMOVE, {15, 11});
    Click({15, 11});
    EXPECT_EQ(MainPom().aC.Stat, 3);
    EXPECT_EQ(Kr(), 17u);
    Type(*w.edOmer, "10.05");
    ASSERT_TRUE(w.BtnUlozit->isEnabled());
    w.BtnUlozit->click();
    Drain();
    EXPECT_EQ(MainPom().aC.Stat, 0);
    EXPECT_EQ(Kr(), 1u);
    EXPECT_EQ(Ed(), nullptr);

    const QImage after = Painted();
    // The views may turn the axes: the box of the measurement's surroundings on the canvas.
    const platform::TPoint c0 = Canvas({5, 0}), c1 = Canvas({25, 20});
    // The corners are ordered by min and max because either axis may run backwards on the canvas;
    // a plain loop from c0 to c1 could then run zero times.
    int changed = 0;
    for (int x = std::min(c0.X, c1.X); x <= std::max(c0.X, c1.X); ++x)
        for (int y = std::min(c0.Y, c1.Y); y <= std::max(c0.Y, c1.Y); ++y)
            changed += after.pixel(x, y) != before.pixel(x, y);
    EXPECT_GT(changed, 0) << "the measurement's text is painted beside its line";

    Run(TCmd::fnLyxVlozOmer);
    // The counter matters: if nothing were stored, the checks inside the callback would not run
    // and could not fail.
    int n = 0;
    ForStored(ElemTypes({33, 112}), [&](const TElemObj& el) {
        ++n;
        const TDimElemHdr h = el.DimHdr();
        EXPECT_EQ(h.ktyp, 1);
        EXPECT_TRUE(h.kflag & dk::Measured);
        EXPECT_EQ(el.DimNV(), 2);
        // The typed 10.05 and the 10.0 computed from the coordinates are kept side by side; typing
        // does not overwrite the computed length.
        EXPECT_NEAR(el.GetOmerna(1), 10.05, 1e-6);
        EXPECT_NEAR(el.GetOmerXY(1), 10.0, 1e-6);
        EXPECT_EQ(el.IdfEl(), 7);
    });
    EXPECT_EQ(n, 1);
}

// The deviation and its limit at quality code 3 over 10 m: only beyond the limit is it flagged.
TEST_F(VlozOmerTest, TheDeviationIsFlaggedOnlyBeyondItsLimit) {
    TFVlozOmer& w = Started();
    // The limits below hold for code 3, so another preset must stop the test here.
    ASSERT_EQ(w.CbKod->currentText().toStdString(), "3");
    TypedPoints(w);
    ASSERT_EQ(MainPom().aC.Stat, 2);
    ASSERT_NE(Ed(), nullptr);
    struct Case {
        const char* measured;
        const char* rozdil;
        double limit;
        bool flagged;
    };
    // The limit is 2 * sqrt(2) * 0.14 * (d + 12) / (d + 20), with d the longer of the measured and
    // computed lengths. For 10.05 this is 0.39598 * 22.05 / 30.05 = 0.2906.
    const double limit1005 = 2 * std::sqrt(2.0) * 0.14 * 22.05 / 30.05;
    // The deviation is computed minus measured, so 10.30 gives -0.30, beyond 0.2914. For 9.71 the
    // computed 10.00 is longer and gives 0.2904, which 0.29 stays within; with d = 9.71 the limit
    // would be 0.2894 and the case would be flagged. The last case also shows that the yellow goes
    // away again.
    const Case cases[] = {{"10.05", "-0.05", limit1005, false},
                          {"10.30", "-0.30", 2 * std::sqrt(2.0) * 0.14 * 22.30 / 30.30, true},
                          {"9.71", "0.29", 2 * std::sqrt(2.0) * 0.14 * 22.0 / 30.0, false}};
    EXPECT_NEAR(limit1005, 0.291, 0.0005);
    for (const Case& c : cases) {
        Type(*w.edOmer, c.measured);
        Drain();
        EXPECT_EQ(w.edRozdil->text().toStdString(), c.rozdil) << c.measured;
        EXPECT_NEAR(Ed()->GetDimMezO(1), c.limit, 1e-9) << c.measured;
        // All three limits print as 0.29, so the flag has to come from the unrounded numbers.
        EXPECT_EQ(w.edMezni->text().toStdString(), platform::Format("%0.2f", {c.limit})) << c.measured;
        EXPECT_EQ(Ed()->TestDimMezO(1), c.flagged) << c.measured;
        EXPECT_EQ(w.edRozdil->palette().color(QPalette::Base) == QColor(Qt::yellow), c.flagged) << c.measured;
    }
}

// Brackets pair, another prefix repeats itself; a typed group resets the field and is told once.
TEST_F(VlozOmerTest, PrefixesPairTheirSuffixAndATypedGroupStartsAgain) {
    TFVlozOmer& w = Started();
    TypedPoints(w);
    ASSERT_NE(Ed(), nullptr);
    w.CbxPre->setChecked(true);
    const std::pair<const char*, const char*> pairs[] = {{"[", "]"}, {"(", ")"}, {"{", "}"}, {"-", "-"}};
    for (const auto& [pre, pri] : pairs) {
        // Unchecked on each pass, so that the check below proves that typing the prefix switches
        // the suffix on.
        w.CbxPri->setChecked(false);
        Type(*w.edPre, pre);
        EXPECT_EQ(w.edPri->text().toStdString(), pri) << pre;
        EXPECT_TRUE(w.CbxPri->isChecked()) << pre;
        const TDimElemHdr h = Ed()->DimHdr();
        EXPECT_EQ(std::string(1, h.Zn.Pre[0]), pre);
        EXPECT_EQ(std::string(1, h.Zn.Pri[0]), pri) << "the element takes the pair at once";
    }
    // The field still holds the last pair's prefix; refused digits must not delete it, although it
    // is selected.
    Type(*w.edPre, "12");
    EXPECT_EQ(w.edPre->text().toStdString(), "-") << "digits are refused";

    Fed(GDM_FINISH);
    ASSERT_EQ(MainPom().aC.Stat, 0);
    int groups = 0;
    // The receiver writes to a local variable by reference, so it must be unregistered before the
    // test ends.
    const platform::TReceiverId form = MessageBus().Register([&](platform::TMessage& m) {
        groups += m.Msg == GDM_SEZSKUPINA ? 1 : 0;
    });
    // This is 6930, group 0013, point 0000: a zero point number means the group itself. The field
    // then offers 1, and no measurement starts.
    w.oeBod1->setText("693000130000");
    MessageBus().Send(w.Receiver(), GDM_SEZCBENTER, 0, static_cast<TCisBodField*>(w.oeBod1));
    Drain();
    MessageBus().Unregister(form);
    EXPECT_EQ(w.oeBod1->text().toStdString(), "1");
    EXPECT_EQ(groups, 1);
    EXPECT_EQ(MainPom().aC.Stat, 0);
    w.oeBod1->setText("abc");
    MessageBus().Send(w.Receiver(), GDM_SEZCBENTER, 0, static_cast<TCisBodField*>(w.oeBod1));
    Drain();
    EXPECT_EQ(w.oeBod1->palette().color(QPalette::Base), QColor(Qt::red));
}

// "DimParam" is the header's 64 bytes, low nibble first, as an outside encoder writes them; a new window
// takes back the class, opacity and brackets, but never the protocol switch.
TEST_F(VlozOmerTest, TheHeaderIsKeptAsLowNibbleFirstHex) {
    TFVlozOmer& w = Started();
    w.CbxJenXY->click();
    // The switch must be on in memory, or its absence from the saved text would prove nothing.
    ASSERT_TRUE(w.Tool.OmHdr.kflagEx & 1);
    w.SaveSettings();
    const platform::TMemIniFile ini(IniFileName());
    const std::string hex = ini.ReadString("Koty00", "DimParam", "");
    // 64 bytes at two digits each.
    ASSERT_EQ(hex.size(), 128u);
    const TDimElemHdr& h = w.Tool.OmHdr;
    if (std::system("command -v python3 >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "no python3";
    const std::string out = Root.Dir("py") + "/hex.txt";
    // The order must match the slices in the script: f[:9], f[9:22] and f[22] share out these 23
    // values. kflagEx is not among them.
    const std::string fields = platform::Format(
        "%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d",
        {int(h.kflag), int(h.ktyp), int(h.fnt), int(h.Hmul), int(h.Wmul), int(h.TxSymb), int(h.VcSymb),
         int(h.KcSymb), int(h.TeSymb), int(h.VcOdsaz), int(h.VcPresah), int(h.TxOdsVc), int(h.TxOdsKc),
         int(h.TePr), int(h.TeLe), int(h.TeOkraj), int(h.TeDel), int(h.TeVys), int(h.KcOdstup), int(h.nDimV),
         0, int(h.OdchTyp), int(h.Lxx)});
    // The little-endian format has no padding and adds up to 64 bytes. Low nibble first means that
    // a byte of 200, hex C8, is written as 8C.
    const std::string cmd =
        "python3 -c \"import struct; f=[" + fields +
        "]; b=struct.pack('<HBBHHHHHH4sHHHHHHHHHHBBHddi', *f[:9], bytes(4), *f[9:22], 0.0, 0.0, f[22]); "
        "print(''.join('0123456789ABCDEF'[x & 15] + '0123456789ABCDEF'[x >> 4] for x in b))\" > '" +
        out + "'";
    // The script packs four zero bytes for the prefix and suffix, so a prefix set here would make
    // the texts differ.
    ASSERT_EQ(h.Zn.Pre[0], 0);
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    EXPECT_EQ(platform::ReadWholeFile(out), hex + "\n") << "written without the protocol switch";

    w.RbPole->click();
    // Index 4 is code 5, which together with RbPole gives the kind 20005.
    w.CbKod->setCurrentIndex(4);
    w.CbxTransp->click();
    w.CbxPre->setChecked(true);
    Type(*w.edPre, "<");
    EXPECT_EQ(w.Tool.OmHdr.OdchTyp, 20005);
    w.SaveSettings();
    // Built while the first window still exists, so what it shows has come through the saved
    // settings. The first window still has the protocol switch on.
    TFVlozOmer again;
    EXPECT_TRUE(again.RbPole->isChecked());
    EXPECT_EQ(again.CbKod->currentText().toStdString(), "5");
    EXPECT_TRUE(again.CbxTransp->isChecked());
    EXPECT_EQ(again.edPre->text().toStdString(), "<");
    EXPECT_EQ(again.edPri->text().toStdString(), ">");
    EXPECT_TRUE(again.CbxPre->isChecked() && again.CbxPri->isChecked());
    EXPECT_FALSE(again.CbxJenXY->isChecked());
    EXPECT_EQ(again.Tool.OmHdr.OdchTyp, 20005);
}


// A sample check measurement gives its deviation kind and class, prefix and suffix.
TEST_F(VlozOmerTest, ASampleMeasurementShowsItsHeader) {
    TFVlozOmer& w = Started();
    TDleElemValues v;
    v.Cmd = 89;
    // Starting from the tool's own header leaves just the kind and the brackets different.
    v.OmHdr = w.Tool.OmHdr;
    v.OmHdr.OdchTyp = 30002;
    // "ab" and "cd" are no pair, so the suffix must come from the sample and not from the pairing
    // done while typing.
    ZnSet(v.OmHdr.Zn.Pre, "ab");
    ZnSet(v.OmHdr.Zn.Pri, "cd");
    w.FillFromSample(v);
    EXPECT_EQ(w.Tool.OmHdr.OdchTyp, 30002);
    EXPECT_EQ(w.Odch->OdchTyp(), 30002);
    EXPECT_EQ(w.edPre->text().toStdString(), "ab");
    EXPECT_EQ(w.edPri->text().toStdString(), "cd");
    EXPECT_TRUE(w.CbxPre->isChecked());
}

} // namespace
} // namespace tarvo::test
