// A window freed by the registry while a frame of the shell's pump runs goes only once the outermost frame
// has returned; one freed from a handler goes on the event loop's next turn.
#include "shell/ShellLoop.h"
#include "shell/ShellWindows.h"

#include "foundation/qt/tests/QtTestApp.h"

#include <QCoreApplication>
#include <QTimer>

namespace tarvo::test {
namespace {

// Writes the moment of its destruction into the caller's flag, which is held by reference. Each
// test therefore declares the flag before the registry, so that it outlives a window still held at
// the end.
struct TFreedWindow : TShellWindow {
    explicit TFreedWindow(bool& freed) : Freed(freed) {}
    ~TFreedWindow() override { Freed = true; }
    void Show() override {}
    void Hide() override {}
    bool Showing() const override { return false; }
    bool& Freed;
};

TEST(ShellWindowsFree, AWindowFreedUnderAFrameGoesOnceTheOutermostFrameHasReturned) {
    constexpr TWinClass c = TWinClass::TFLyxFeat;
    for (const bool close : {true, false}) {
        bool freed = false, asked = false, freedInFrame = true;
        TShellWindows reg;
        reg.Register(c, [&freed] { return std::make_unique<TFreedWindow>(freed); });
        ASSERT_NE(reg.Get(c), nullptr);
        // The zero timer fires inside the outer wait's loop, so the wait within it runs as a
        // second, nested frame.
        QTimer::singleShot(0, [&] {
            ShellWaitUntil([&] {
                if (!asked) {
                    close ? reg.Close(c) : reg.FreeWindow(c);
                    asked = true;
                }
                return true;
            });
            // Read after the inner frame has returned and while the outer one still runs. The flag
            // starts as true, so the check also fails if this line is never reached.
            freedInFrame = freed;
        });
        ShellWaitUntil([&] { return asked; });
        EXPECT_FALSE(freedInFrame) << close;
        EXPECT_EQ(reg.Find(c), nullptr) << "forgotten at once";
        EXPECT_FALSE(freed) << "the outer frame was still running";
        QCoreApplication::processEvents();
        EXPECT_TRUE(freed) << close;
    }
}

TEST(ShellWindowsFree, AWindowFreedFromAHandlerGoesOnTheNextTurn) {
    constexpr TWinClass c = TWinClass::TFLyxFeat;
    bool freed = false;
    TShellWindows reg;
    reg.Register(c, [&freed] { return std::make_unique<TFreedWindow>(freed); });
    reg.Get(c);
    reg.FreeWindow(c);
    EXPECT_FALSE(freed);
    EXPECT_EQ(reg.Find(c), nullptr);
    QCoreApplication::processEvents();
    EXPECT_TRUE(freed);
    reg.Get(c);
    // The first window has already set the flag. It is cleared for the second one, whose Close
    // must set it again with no processEvents in between.
    freed = false;
    reg.Close(c);
    EXPECT_TRUE(freed) << "no frame runs: Close frees at once";
}

} // namespace
} // namespace tarvo::test
