#include "appearance/qt/NovyPog.h"

#include "foundation/DMath.h"         // rt_cm
#include "foundation/DSysUtil_Text.h" // Rad50WordsToStr
#include "foundation/qt/tests/QtTestApp.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <cstring>
#include <functional>

namespace tarvo::test {
namespace {

// The scale shown for a stored one, and what the header holds after OK with a typed scale.
TEST(NovyPogRules, ShownScaleAndTheHeaderWrittenOnOk) {
    struct TCase {
        int32_t Stored;
        const char* Shown;
    };
    for (const TCase c :
         {TCase{0, "1000"}, TCase{2880, "2880"}, TCase{1000000, "1000000"}, TCase{3000, "1000"}}) {
        TNovyPog q;
        q.Hdr.hdrM.MerVyk = c.Stored;
        q.FormShow();
        EXPECT_EQ(q.ComboMer, c.Shown) << c.Stored;
    }
    struct TOkCase {
        const char* File;
        const char* Typed;
        int32_t Scale;
        const char* Locality;
    };
    for (const TOkCase c : {TOkCase{"/data/kresby/ABCDEFGH.POG", "0", 1000, "ABCDEF      "},
                            TOkCase{"/data/POZN.POG", "2500", 2500, "POZN        "},
                            TOkCase{"/data/x.pog", "", 1000, "X           "}}) {
        TNovyPog q;
        q.FileName = c.File;
        q.Hdr.hdrM.VykVer1 = 9; // not a fixed value: kept
        q.ComboMer = c.Typed;
        q.OK();
        const TReposHdrM_& h = q.Hdr.hdrM;
        EXPECT_EQ(h.MerVyk, c.Scale) << c.File;
        EXPECT_EQ(Rad50WordsToStr(h.LokID), c.Locality) << c.File;
        EXPECT_EQ(h.VykTyp, 2);
        EXPECT_EQ(h.RoundType, rt_cm);
        EXPECT_EQ(h.VykPres, 3);
        EXPECT_EQ(h.TypCisl, 7);
        EXPECT_GT(h.LimD.X1, h.LimD.X2) << "the empty box";
        EXPECT_GT(h.LimD.Y1, h.LimD.Y2);
        EXPECT_EQ(h.VykVer1, 9);
    }
}

// The dialog: OK takes the typed scale and the note; "Storno" leaves the header and the note as they were.
TEST(NovyPogDialog, OkFillsTheHeaderAndStornoChangesNothing) {
    auto answer = [](const std::function<void(TFNovyPog&)>& act) {
        QTimer::singleShot(0, [act] {
            auto* d = dynamic_cast<TFNovyPog*>(QApplication::activeModalWidget());
            ASSERT_NE(d, nullptr);
            EXPECT_EQ(d->windowTitle(), QString::fromUtf8("Založení poznámek"));
            EXPECT_EQ(d->LabName->text(), "/d/NOTES.POG");
            EXPECT_EQ(d->ComboMer->currentText(), "1000") << "a scale the list lacks";
            act(*d);
        });
    };
    TReposHdrM1 hdr;
    hdr.hdrM.MerVyk = 1234;
    std::string hint = "stará";
    answer([](TFNovyPog& d) {
        d.ComboMer->setCurrentText("500");
        d.edHint->setText(QString::fromUtf8("Poznámka k měření"));
        d.BtnOK->click();
    });
    ASSERT_TRUE(ZalozPoznamky(nullptr, "/d/NOTES.POG", hdr, hint));
    EXPECT_EQ(hdr.hdrM.MerVyk, 500);
    EXPECT_EQ(hint, "Poznámka k měření");
    EXPECT_EQ(Rad50WordsToStr(hdr.hdrM.LokID), "NOTES       ");

    TReposHdrM1 kept;
    kept.hdrM.MerVyk = 1234;
    const TReposHdrM1 before = kept;
    std::string note = "stará";
    answer([](TFNovyPog& d) {
        d.ComboMer->setCurrentText("500");
        d.BitBtn2->click();
    });
    EXPECT_FALSE(ZalozPoznamky(nullptr, "/d/NOTES.POG", kept, note));
    EXPECT_EQ(std::memcmp(&kept, &before, sizeof kept), 0);
    EXPECT_EQ(note, "stará");
}

} // namespace
} // namespace tarvo::test
