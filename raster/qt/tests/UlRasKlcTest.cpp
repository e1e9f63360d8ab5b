/*
 * Checks the dialog that saves a raster's transformation key, both as a form built directly and
 * through the modal ShowUlRasKlic call. The tests type a name and read the result from the field's
 * colour, the OK button, the ID label and the returned number. Keys are stored through the owner,
 * so a TRasTransfList made later on the same owner reads back what the dialog wrote.
 */
#include "raster/qt/UlRasKlc.h"

#include "foundation/qt/tests/QtTestApp.h"
#include "platform/Sound.h"
#include "raster/tests/FakeRasterOwner.h"
#include "raster/tests/RasterTestDir.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <cstring>

namespace tarvo {
namespace {

using test::TFakeRasterOwner;
using test::TPlainRaster;

class KeySaveDialog : public test::TRasterDirTest {
protected:
    void SetUp() override {
        TRasterDirTest::SetUp();
        platform::SetBeepHandler([this] { ++Beeps; });
        own.Raster = &ras;
        own.Name = Path("mapa.jpg");
        ras.SetOrigTr({100, 1, 0, 200, 0, -1}, {tr_podob, trs_exter});
    }
    void TearDown() override {
        // The handler captures this fixture, so it must be removed before the fixture is
        // destroyed.
        platform::SetBeepHandler(nullptr);
        TRasterDirTest::TearDown();
    }
    // QLineEdit::setText emits textChanged but not textEdited, which Qt keeps for input by the
    // user, so the signal is raised by hand.
    static void Type(QLineEdit* e, const QString& text) {
        e->setText(text);
        emit e->textEdited(text);
    }
    static QColor Base(QLineEdit* e) { return e->palette().color(QPalette::Base); }

    // Declared before ras, whose constructor takes its address; SetUp then points own back at ras.
    TFakeRasterOwner own;
    TPlainRaster ras{&own, rext_JPG};
    int Beeps = 0;
};

TEST_F(KeySaveDialog, NameFieldShowsWhetherTheNameIsFree) {
    StoreOpeningKey(&own, ras.ToWorld(), {tr_podob, trs_exter}); // "Default", ID 1
    TFUlRasKlic d(&own, {}, ras.ToWorld(), {tr_podob, trs_exter});
    d.show();
    EXPECT_EQ(d.windowTitle(), QString::fromUtf8("Uložení klíče"));
    EXPECT_EQ(d.LabelId->text(), "ID=2");
    // The label's text is drawn.
    const QImage label = d.LabelId->grab().toImage();
    // The top right pixel serves as the background colour, and each pixel that differs from it
    // counts as ink.
    const QRgb bg = label.pixel(label.width() - 1, 0);
    int ink = 0;
    for (int y = 0; y < label.height(); ++y)
        for (int x = 0; x < label.width(); ++x)
            ink += label.pixel(x, y) != bg;
    EXPECT_GT(ink, 10);
    EXPECT_EQ(Base(d.EditName), QColor(Qt::yellow));
    EXPECT_EQ(d.EditName->maxLength(), 15);
    EXPECT_EQ(d.EditNote->maxLength(), 47);
    Type(d.EditName, "Posun");
    EXPECT_EQ(Base(d.EditName), QColor(Qt::white));
    EXPECT_TRUE(d.BtnOK->isEnabled());
    d.BtnOK->click();
    EXPECT_EQ(d.Result, 2);
}

TEST_F(KeySaveDialog, SecondKeyGetsIdTwoAndUsedNamesAreRed) {
    // The 0xEE filling tells rewritten bytes from untouched ones: after saving, byte 8 is 0 while
    // byte 100 still holds 0xEE.
    const std::vector<uint8_t> block(64 + 80, 0xEE);
    auto data = [&] {
        std::vector<uint8_t> b = block;
        // The block's type differs on purpose from the tr_podob passed to the call; the stored key
        // reports tr_afin, so the block decides.
        b[4] = tr_afin;
        b[5] = trs_user;
        return b;
    };
    std::string note, name;
    QTimer::singleShot(0, [&] {
        auto* d = dynamic_cast<TFUlRasKlic*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        Type(d->EditName, "Prvni");
        d->EditNote->setText(QString::fromUtf8("poznámka"));
        d->BtnOK->click();
    });
    EXPECT_EQ(ShowUlRasKlic(&own, nullptr, data, ras.ToWorld(), note, name, {tr_podob, trs_exter}), 2);
    EXPECT_EQ(name, "Prvni");
    EXPECT_EQ(note, "poznámka");
    // This is the zero-based position in the list, not the ID: the opening key "Default" takes
    // position 0 with ID 1, the new key position 1 with ID 2.
    EXPECT_EQ(ras.TrInd(), 1);

    TFUlRasKlic d(&own, data, ras.ToWorld(), {tr_podob, trs_exter});
    d.show();
    EXPECT_EQ(d.LabelId->text(), "ID=3");
    Type(d.EditName, "Prvni");
    EXPECT_EQ(Base(d.EditName), QColor(Qt::red));
    EXPECT_FALSE(d.BtnOK->isEnabled());
    EXPECT_EQ(Beeps, 1);
    Type(d.EditName, "");
    EXPECT_EQ(Base(d.EditName), QColor(Qt::yellow));
    const QImage grab = d.grab().toImage();
    EXPECT_FALSE(grab.isNull());
    d.reject();

    TRasTransfList list(&own);
    ASSERT_TRUE(list.LoadFromFile());
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list.GetTrI(0).Name(), "Default");
    EXPECT_EQ(list.GetTrI(0).dh.ID, 1u);
    const TRasTransfObj& k = list.GetTrI(1);
    EXPECT_EQ(k.dh.ID, 2u);
    EXPECT_EQ(+k.dh.DstTr.typ, tr_afin);
    ASSERT_EQ(k.ms.size(), block.size());
    uint32_t id;
    std::memcpy(&id, k.ms.data(), 4);
    EXPECT_EQ(id, 2u);
    EXPECT_EQ(k.ms[8], 0);
    // The note starts at byte 16 and is read with the limit of 47 that EditNote sets.
    EXPECT_EQ(ShortStrToText(reinterpret_cast<const char*>(k.ms.data() + 16), 47), "poznámka");
    EXPECT_EQ(k.ms[100], 0xEE);
}

TEST_F(KeySaveDialog, StornoStoresNothing) {
    std::string note, name;
    QTimer::singleShot(0, [&] {
        auto* d = dynamic_cast<TFUlRasKlic*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        Type(d->EditName, "X");
        d->BtnStorno->click();
    });
    EXPECT_EQ(ShowUlRasKlic(&own, nullptr, {}, ras.ToWorld(), note, name, {}), -1);
    TRasTransfList list(&own);
    // Cancelling leaves not even the opening key behind, so there is no list to load.
    EXPECT_FALSE(list.LoadFromFile());
}

} // namespace
} // namespace tarvo
