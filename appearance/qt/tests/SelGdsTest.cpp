// "Vyběr zdroje dat": the list lines, nothing shown for no sources, and the selected source returned also
// when the dialog is closed without OK.
#include "appearance/qt/SelGds.h"

#include "foundation/qt/tests/QtTestApp.h"

#include <QApplication>
#include <QListWidget>
#include <QTimer>

#include <gtest/gtest.h>

#include <array>

namespace tarvo::test {
namespace {

// The type is padded on the left to seven characters, then a space and the name: "QYD" gets four
// spaces. "DGN-ISKN12" has ten characters, so it gets no padding and isn't cut.
TEST(SelGds, TheTypeIsRightAlignedInSevenCharactersOrShownWhole) {
    EXPECT_EQ(SelGdsRadek({nullptr, "QYD", "plan.QYD"}), "    QYD plan.QYD");
    EXPECT_EQ(SelGdsRadek({nullptr, "DGN-ISKN12", "mapa"}), "DGN-ISKN12 mapa");
}

TEST(SelGds, TheSelectedSourceAlsoWhenClosedWithoutOk) {
    // Only the addresses are compared.
    std::array<int, 3> sources{};
    auto* a = reinterpret_cast<TGDSource*>(&sources[0]);
    auto* b = reinterpret_cast<TGDSource*>(&sources[2]);
    const std::vector<TBroGdsDesc> desc = {{a, "QYD", "KM-D"}, {b, "QYD", "ZPMZ"}};

    bool shown = false;
    QTimer::singleShot(0, [&] { shown = QApplication::activeModalWidget() != nullptr; });
    EXPECT_EQ(VyberZdrojDat({}, "Výkres KM-D"), nullptr);
    // With no dialog there is no nested event loop to fire the timer, so it is still pending here;
    // without this call the check of shown would pass untested.
    QApplication::processEvents();
    EXPECT_FALSE(shown);

    std::string caption;
    // Queued before the call, because VyberZdrojDat blocks until the dialog closes; the lambda
    // runs inside the dialog's own event loop, and its reject() lets the call return.
    QTimer::singleShot(0, [&] {
        auto* d = dynamic_cast<TFSelGds*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        caption = d->windowTitle().toStdString();
        d->reject();
    });
    EXPECT_EQ(VyberZdrojDat(desc, "Výkres KM-D"), a) << "the first one, preselected";
    EXPECT_EQ(caption, "Výkres KM-D");

    // Row 1 is desc[1], so b comes back although the dialog is rejected: the row current at
    // closing counts, not the preselected one.
    QTimer::singleShot(0, [&] {
        auto* d = dynamic_cast<TFSelGds*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        d->List->setCurrentRow(1);
        d->reject();
    });
    EXPECT_EQ(VyberZdrojDat(desc, "Výkres ZPMZ"), b);
}

} // namespace
} // namespace tarvo::test
