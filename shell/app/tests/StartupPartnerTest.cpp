// The partner program's parcel list in the running program: the object drawing that holds the parcel
// puts it into the list "Výběr parcel", and the first map view is centred on it.
#include "shell/app/tests/StartupFixture.h"

#include "display/DGBroker_View.h"
#include "foundation/SIGLIB_Transf.h"
#include "platform/channel/Channel.h"
#include "shell/PartnerChannel.h"
#include "shell/PartnerParcels.h"
#include "shell/ShellWindows.h"
#include "store/DWorkObj.h"
#include "store/DWorkObj_CentrIdx.h"
#include "store/DWorkObj_Repos.h"
#include "store/tests/QydBuilder.h"
#include "store/tests/ReposFixture.h"
#include "workdrawing/DWorkGds.h"
#include "workdrawing/DWorkGds_Okna.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <thread>

namespace tarvo::test {
namespace {

// The list "Výběr parcel" as the shell and the drawings see it.
class TSelectionWindow : public TShellWindow, public TQyoObjSelList, public TFQyoObjSelPort {
public:
    explicit TSelectionWindow(std::vector<TSelObjRecN>& entries) : FEntries(entries) {}
    void Show() override {}
    void Hide() override {}
    bool Showing() const override { return true; }
    void NullElement() override { FEntries.clear(); }
    void DeselectGds(TGDSource*) override {}
    int32_t PocElement() const override { return int32_t(FEntries.size()); }
    bool GetElement(int32_t i, TSelObjRecN& e) const override {
        if (i < 0 || i >= PocElement())
            return false;
        e = FEntries[size_t(i)];
        return true;
    }
    int32_t DuplLink(const TSelObjRecN& e) const override {
        for (size_t i = 0; i < FEntries.size(); ++i)
            if (FEntries[i].v == e.v && FEntries[i].o == e.o)
                return int32_t(i);
        return -1;
    }
    void AddElement(const TSelObjRecN& e) override { FEntries.push_back(e); }

private:
    std::vector<TSelObjRecN>& FEntries;
};

class StartupPartnerTest : public StartupTest {
protected:
    void SetUp() override {
        const char* old = std::getenv("XDG_RUNTIME_DIR");
        FOldRuntime = old ? old : "";
        const std::string run = Home.Dir("run");
        std::filesystem::permissions(run, std::filesystem::perms::owner_all);
        setenv("XDG_RUNTIME_DIR", run.c_str(), 1);
        // A map of 500 km, in which the parcel is small.
        const TBuf line = OneLineDrawing(0, 0, 50000000, 50000000);
        Qyd = Home.Write("line.QYD2", std::string(line.begin(), line.end()));
        const TBuf cat = CatalogueBodyOf({Feature(1, 2, "Hranice")});
        Catalogue = Home.Write("LyxFeat.bin", std::string(cat.begin(), cat.end()));
    }
    void TearDown() override {
        if (FSender.joinable())
            FSender.join();
        if (FOldRuntime.empty())
            unsetenv("XDG_RUNTIME_DIR");
        else
            setenv("XDG_RUNTIME_DIR", FOldRuntime.c_str(), 1);
        StartupTest::TearDown();
    }
    // An object drawing of the running program with a centroid of parcel 700001 2 15 at (x, y).
    std::unique_ptr<TGdsPoly> ObjectDrawing(double x, double y) {
        TDataLoadPar dlp;
        auto g = TGdsPoly::CreateObj(MainPom().GDB.get(), Home.Path + "/obj.QYO", Catalogue, otNew, ss_qyd, false,
                                     dlp, true);
        TAbstractRepos& r = *g->Repos();
        TBuf b = Head(122, 3, 1, 0, EmptyLim, 44, 0, 0, 7);
        b.resize(40 + 44);
        auto c = TElemObj::CreateFromPel(&r, b);
        c->SetXYD({x, y});
        c->SetNParCisVfk(MakeParCisVfkA(0, 700001, 0, 0, 0, 0, 15, 2));
        c->ComputeLimits();
        r.AddObj(*c);
        r.CreateCentrIdx();
        return g;
    }
    // A frame of the partner from a thread of its own: the frame waits for its answer, which this thread
    // gives.
    void Send(platform::TChannelFrame frame) {
        if (FSender.joinable())
            FSender.join();
        FSender = std::thread([name = Channel, frame] { EXPECT_TRUE(platform::ChannelSend(name, frame, 20000)); });
    }
    std::string Channel = "parc" + std::to_string(::getpid());
    std::string Qyd, Catalogue;

private:
    std::string FOldRuntime;
    std::thread FSender;
};

TEST_F(StartupPartnerTest, AParcelOfThePartnerIsSelectedInTheObjectDrawingAndShown) {
    std::vector<TSelObjRecN> entries;
    bool centred = false;
    TGdsPoly* drawing = nullptr;
    const int rc = Run(
        [&](TMainForm& main) {
            QImage image;
            EXPECT_NE(ShownMapWindow(main, image), nullptr);
            ShellWindows().Register(TWinClass::TFQyoObjSel,
                                    [&entries] { return std::make_unique<TSelectionWindow>(entries); });
            std::unique_ptr<TGdsPoly> g = ObjectDrawing(300, 400);
            drawing = g.get();
            MainPom().QYOList.push_back(drawing);
            const TParcIdentRecN parcel{700001, 2, 15, 0, 0};
            Send({platform::ChannelData, CopyDataParcels,
                  std::string(reinterpret_cast<const char*>(&parcel), sizeof parcel)});
            WaitFor([&] { return !entries.empty(); });
            // The view is fitted around the centre of the centroid's extent.
            TAbstractRepos& r = *drawing->Repos();
            if (!entries.empty() && r.GotoObj_(r.wSt, entries[0].o.ind) && !MainPom().GDB->GDV.empty()) {
                const TDRect lim = r.wSt.ActObj->GetLimits();
                TGDView& v = *MainPom().GDB->GDV.front();
                const TDPoint at = TransformDP(v.WorldToCan, {(lim.X1 + lim.X2) / 2, (lim.Y1 + lim.Y2) / 2});
                const TDRect c = v.DClipRect();
                centred = std::abs(at.X - (c.X1 + c.X2) / 2) <= 1 && std::abs(at.Y - (c.Y1 + c.Y2) / 2) <= 1;
            }
            std::erase(MainPom().QYOList, drawing);
            g.reset();
            Send({platform::ChannelData, -1, {}}); // the partner ends the program
        },
        {Qyd, "-OC:" + Channel});
    ResetShell(); // the program has no list window of its own: the test's goes with the registry
    EXPECT_EQ(rc, 0);
    ASSERT_EQ(entries.size(), 1u) << "the parcel selected";
    EXPECT_EQ(entries[0].v, drawing);
    EXPECT_EQ(entries[0].o.ccN.ParPodDil / 10000, 15);
    EXPECT_TRUE(centred) << "the first view shows the parcel in its middle";
}

} // namespace
} // namespace tarvo::test
