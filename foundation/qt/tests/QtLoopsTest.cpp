#include "foundation/qt/QtLoops.h"

#include "foundation/qt/tests/ModalAnswer.h"
#include "foundation/qt/tests/QtTestApp.h"
#include "platform/Messages.h"

#include <QMessageBox>
#include <QPushButton>

namespace tarvo {
namespace {

// The error box counts as a frame of the program's loop while it is open and says "OK".
TEST(QtLoops, AnErrorBoxIsCriticalCaptionedAndCounted) {
    int32_t depth = 0, seen = -1;
    platform::EventLoop().Frame = [&depth](int32_t d) { depth += d; };
    QString caption, button;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    test::TModalAnswer<QMessageBox> answer([&](QMessageBox& box) {
        seen = depth;
        caption = box.windowTitle();
        icon = box.icon();
        button = box.button(QMessageBox::Ok)->text();
        box.accept();
    });
    ExecError(nullptr, "Tisk", "Není nastavena žádná tiskárna");
    platform::EventLoop().Frame = nullptr;
    ASSERT_TRUE(answer.Seen);
    EXPECT_EQ(seen, 1);
    EXPECT_EQ(depth, 0);
    EXPECT_EQ(caption, "Tisk");
    EXPECT_EQ(icon, QMessageBox::Critical);
    EXPECT_EQ(button, "OK");
}

} // namespace
} // namespace tarvo
