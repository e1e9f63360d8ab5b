// Sources and views may join or leave while a pass runs (a window's own code, a pump between passes);
// what they do to the broker's sources and views must neither be read after it is freed nor skip what is there.
#include "DisplayFakes.h"
#include "TestShell.h"
#include "display/DGBroker.h"
#include "display/DGBroker_View.h"
#include "display/DgData.h"
#include "foundation/DLibType.h"
#include "platform/Messages.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace tarvo;
using namespace tarvo::test;
using namespace tarvo::platform;

namespace {

// Logs "name@view" per pass and counts its elements; OnElem runs before each one is drawn.
class TPassSource : public TElemSource {
public:
    TPassSource(std::string name, std::vector<std::string>& log, int elements, bool* destroyed)
        : TElemSource("Qyd", destroyed), Name(std::move(name)), Log(log) {
        for (int i = 0; i < elements; ++i)
            Add(1, {0, 0, 1, 1});
    }
    void ReDraw(bool canInterrupt) override {
        Log.push_back(Name + "@" + (CurrentView ? CurrentView->ViewName : "?"));
        TElemSource::ReDraw(canInterrupt);
    }
    void DrawCurrentElem(uint16_t) override {
        ++Drawn;
        if (OnElem)
            OnElem(Drawn);
    }
    std::string Name;
    std::vector<std::string>& Log;
    std::function<void(int)> OnElem;
    int Drawn = 0;
};

class TPassView : public TGDView {
public:
    TPassView(TViewControl* c, std::string name, bool* destroyed) : TGDView(c), Destroyed(destroyed) {
        ViewName = std::move(name);
    }
    ~TPassView() override { *Destroyed = true; }
    bool* Destroyed;
};

class ReentryTest : public ::testing::Test {
protected:
    void SetUp() override {
        StartBroker();
        broker = std::make_unique<TGDBroker>();
        main = std::make_unique<TTestMainWindow>(*broker);
        for (int k = 0; k < 2; ++k) {
            controls[k] = std::make_unique<TFakeControl>(true, 60, 40);
            views[k] = std::make_unique<TPassView>(controls[k].get(), k ? "B" : "A", &viewGone[k]);
            broker->AddGDV(views[k].get());
            views[k]->WorldToCan = {30, 1, 0, 20, 0, 1};
            views[k]->ComputeReferLimits();
        }
    }
    void TearDown() override {
        for (auto& v : views)
            v.reset();
        sources.clear();
        main.reset();
        broker.reset();
        MessageBus().Reset();
    }
    TPassSource& Add(const std::string& name, int elements = 1) {
        gone.push_back(std::make_unique<bool>(false));
        sources.push_back(CreateDS<TPassSource>(broker.get(), name, log, elements, gone.back().get()));
        return static_cast<TPassSource&>(*sources.back());
    }
    // Both views must redraw; the broker's cyclic redraw serves them.
    void RedrawAll() {
        log.clear();
        for (auto& v : views)
            if (v)
                v->DrawState = DsMustRedraw;
        broker->CyclicReDraw();
    }
    // Action runs once in the middle of the big source's first 256 elements, as a window's own code
    // may while the pass runs (the bus delivers nothing inside a pass); the source sees it at its next
    // check after 256 elements.
    void AtFirstPump(TPassSource& big, std::function<void()> Action) {
        OnPump = [this, Action] {
            const std::function<void()> run = Action; // clearing OnPump frees this lambda
            OnPump = nullptr;
            run();
        };
        big.OnElem = [this](int n) {
            if (n == 100 && OnPump)
                OnPump();
        };
    }

    std::vector<std::string> log;
    std::unique_ptr<TGDBroker> broker;
    std::unique_ptr<TTestMainWindow> main;
    std::unique_ptr<TFakeControl> controls[2];
    std::unique_ptr<TGDView> views[2];
    bool viewGone[2] = {false, false};
    std::vector<std::unique_ptr<TGDSource>> sources;
    std::vector<std::unique_ptr<bool>> gone;
    std::function<void()> OnPump;
};

TEST_F(ReentryTest, SourcesAndAViewJoiningOrLeavingDuringAPassAreHandledInTheNextPass) {
    TPassSource& big = Add("big", 600);
    Add("other");
    Add("kept");
    AtFirstPump(big, [this] {
        Add("new1");
        Add("new2");
        sources[1].reset();                     // another source, not drawing
        FreeGdv(std::move(views[1]));           // another view, not drawing: freed at once
        EXPECT_TRUE(viewGone[1]);
    });
    RedrawAll();
    EXPECT_EQ(big.Drawn, 600) << "the pass goes on";
    EXPECT_EQ(log, (std::vector<std::string>{"big@A", "kept@A"}))
        << "the freed source and view are not drawn, the new sources wait";
    ASSERT_EQ(broker->GDV.size(), 1u);

    RedrawAll();
    EXPECT_EQ(log, (std::vector<std::string>{"big@A", "kept@A", "new1@A", "new2@A"}));
}

TEST_F(ReentryTest, ASourceFreedWhileItDrawsStopsAndIsFreedWhenItsPassEnds) {
    // Freed by its owner or, when the broker owns it, by the broker.
    for (bool brokerOwned : {false, true}) {
        SCOPED_TRACE(brokerOwned);
        sources.clear();
        TPassSource& big = Add("big", 600);
        Add("after");
        bool* bigGone = gone[gone.size() - 2].get();
        TGDSource* owned = brokerOwned ? broker->InsertComponent(std::move(sources[0])) : nullptr;
        AtFirstPump(big, [&] {
            if (owned)
                broker->DelGDS(owned, true);
            else
                FreeGds(std::move(sources[0]));
            EXPECT_FALSE(*bigGone) << "it is still drawing";
            EXPECT_TRUE(big.Leaving());
            EXPECT_LT(broker->IndexOf(&big), 0) << "it left the broker at once";
        });
        RedrawAll();
        EXPECT_TRUE(*bigGone);
        EXPECT_EQ(log, (std::vector<std::string>{"big@A", "after@A", "after@B"}))
            << "it stopped at once; the rest of the pass and the other view go on";
    }
}

TEST_F(ReentryTest, AViewFreedWhileItDrawsStopsItsPassAndIsFreedAfterIt) {
    TPassSource& big = Add("big", 600);
    Add("after");
    AtFirstPump(big, [this] {
        FreeGdv(std::move(views[0]));
        EXPECT_FALSE(viewGone[0]) << "it is still drawing";
        controls[0].reset(); // its window may go at once
    });
    RedrawAll();
    EXPECT_TRUE(viewGone[0]);
    EXPECT_EQ(big.Drawn, 256 + 600) << "A stopped at the pump, B drew it whole";
    EXPECT_EQ(log, (std::vector<std::string>{"big@A", "big@B", "after@B"}));
    EXPECT_EQ(broker->RedrawBlocked(), 0);
    EXPECT_FALSE(broker->Drawing);
}

TEST_F(ReentryTest, RedrawingOneSourceInEveryViewSkipsAViewFreedMeanwhile) {
    TPassSource& big = Add("big", 600);
    AtFirstPump(big, [this] { views[1].reset(); });
    log.clear();
    big.RedrawSource();
    EXPECT_EQ(log, (std::vector<std::string>{"big@A"}));
    EXPECT_TRUE(viewGone[1]);
}

} // namespace
