// "ČÚZK nahlížení do KN" in the running program: a click on a parcel number of the outside sample's drawing,
// opened for viewing, asks the web viewing for that parcel of the drawing's cadastral area.
#include "cadastre/db/tests/KnTestDb.h" // ExportVseDb
#include "display/DGBroker_View.h"
#include "display/DgData_WebBrow.h"
#include "foundation/SIGLIB_Transf.h"
#include "shell/DMainPom.h"
#include "shell/MpMain_Open.h"
#include "shell/ShellContext.h" // CmdLst
#include "shell/ShellMessages.h"
#include "shell/UActLst.h"
#include "shell/app/tests/StartupFixture.h"
#include "shell/app/tests/StartupSample.h"
#include "store/DWorkObj.h"
#include "store/DWorkObj_Repos.h"
#include "workdrawing/DWorkGds.h"

#include "foundation/qt/tests/QtTestApp.h"

#include <QAction>
#include <QTest>
#include <QTimer>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace tarvo::test {
namespace {

// The viewing window as the pick reaches it: the parcels asked for, answered with a page's text.
struct TAskedParcel {
    int32_t Ku = 0, Pc = 0, Pod = 0;
};
class TRecordingViewing : public TFWebBrow08 {
public:
    explicit TRecordingViewing(std::vector<TAskedParcel>& asked) : Asked(asked) {}
    void SetNahlizeniDoKnCuzkXY(std::string& text, double, double) override { text.clear(); }
    std::string LabErr() const override { return {}; }
    std::string SetNahlizeniDoKnCuzk(int32_t ku, int32_t, int32_t pc, int32_t pod, int32_t, int32_t,
                                     bool) override {
        Asked.push_back({ku, pc, pod});
        return "Informace o pozemku";
    }
    std::vector<TAskedParcel>& Asked;
};

// The parcel number of the drawing nearest its middle: its parcel and the point its text stands at.
struct TNumber {
    TParCisVFKA Parcel;
    TDPoint At;
};
TNumber MiddleNumber(TGdsPoly& g) {
    TAbstractRepos& r = *g.Repos();
    const TDRect box = g.GetExtents();
    const TDPoint middle{(box.X1 + box.X2) / 2, (box.Y1 + box.Y2) / 2};
    TNumber best;
    double nearest = 1e300;
    r.StartObjekty(NoLimits(), true, r.wSt);
    while (r.NextObjektRO(r.wSt)) {
        const TElemObj& el = *r.wSt.ActObj;
        if (el.TypEl() != 116 && el.TypEl() != 122)
            continue;
        TParCisVFKA v;
        el.ToNParCisVfk(v);
        const TDPoint p = el.XYCTxD();
        if (const double d = std::hypot(p.X - middle.X, p.Y - middle.Y); v.PC > 0 && d < nearest) {
            nearest = d;
            best = {v, p};
        }
    }
    return best;
}

TEST_F(StartupTest, NahlizeniAsksForTheParcelOfTheClickedNumber) {
    const std::string db = ExportVseDb();
    if (db.empty())
        GTEST_SKIP() << "no outside test data";
    std::vector<TAskedParcel> asked;
    TNumber number;
    bool enabled = false;
    const int rc = Run([&](TMainForm& main) {
        const auto end = [&] {
            Dialogs.Answers.push_back(mrYes); // "Konec programu ?"
            CloseLater(main);
        };
        // The drawing the cadastral window makes of the work database, opened for viewing only.
        const std::string copy = Home.Dir("kn") + "/Export_vse.sqlite";
        std::filesystem::copy_file(db, copy);
        const std::string file = MadeSampleDrawing(copy)->SourceName();
        // In a map window of its own, as the user opens a drawing after "Nové okno".
        platform::MessageBus().Send(main.Receiver(), GDM_NEWMAPWIN);
        const bool opened = main.Open().OpenFileByExt(file, true);
        auto* g = dynamic_cast<TGdsPoly*>(Layer(file));
        TMpChildF* map = main.MapWindows().empty() ? nullptr : main.MapWindows().front();
        if (!opened || !g || !map) {
            ADD_FAILURE() << "the drawing " << file << " shows: " << opened << " " << g << " " << map;
            return end();
        }
        number = MiddleNumber(*g);
        // Zoomed in to the number, so that the numbers are drawn and one stands alone under the pointer.
        TGDView& v = *map->GDV();
        v.SubView({number.At.X - 40, number.At.Y - 40, number.At.X + 40, number.At.Y + 40});
        SetWebBrow08Factory([&asked] { return std::make_unique<TRecordingViewing>(asked); });
        MainSettings().KnCuzkOK = true; // as the connection test of the start leaves it
        main.UpdateMenuItems();
        QAction* item = main.Actions().Fn(TCmd::fnInfoKnCUZK);
        enabled = item->isEnabled();
        item->trigger();
        const TDPoint c = TransformDP(v.WorldToCan, number.At);
        const QPoint at(int(std::lround(c.X)), int(std::lround(c.Y)));
        QWidget& control = map->Control();
        // The press waits for its release in the program's own loop.
        QTimer::singleShot(100, &control,
                           [&control, at] { QTest::mouseRelease(&control, Qt::LeftButton, {}, at); });
        QTest::mousePress(&control, Qt::LeftButton, {}, at);
        WaitFor([&asked] { return !asked.empty(); }, 10000);
        SetWebBrow08Factory({});
        end();
    });
    EXPECT_EQ(rc, 0);
    EXPECT_TRUE(enabled);
    const int32_t pc = number.Parcel.PC, pod = number.Parcel.POD;
    ASSERT_GT(pc, 0) << "the drawing holds parcel numbers";
    ASSERT_EQ(asked.size(), 1u) << "the click asks the viewing once";
    EXPECT_EQ(asked[0].Ku, 693936);
    EXPECT_EQ(asked[0].Pc, pc);
    EXPECT_EQ(asked[0].Pod, pod);
}

} // namespace
} // namespace tarvo::test
