/*
 * Checks how a block from a partner program is kept by TFCopyData and then turned by
 * TPartnerParcels into a selection and a map position. The tests drive the real classes by hand:
 * frames go in through TakeFrame, the filled TFCopyData goes to CopyDataIn, and calls of
 * Timer1Timer replace the ticks. TCalls counts the hooks, and TFakeDrawings takes the place of
 * drawings, selection, view and timer, so no real clock is needed.
 */
#include "shell/PartnerChannel.h"
#include "shell/PartnerParcels.h"

#include "platform/channel/Channel.h"

#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

namespace tarvo {
namespace {

using platform::ChannelData;
using platform::TChannelFrame;

// Packs the records as raw bytes, the form a block carries them in, and leaves the extra bytes as
// 'x' behind them. A record takes 20 bytes, so two records and an extra of 5 give the 45 bytes
// checked below.
std::string Parcels(const std::vector<TParcIdentRecN>& recs, size_t extra = 0) {
    std::string b(recs.size() * sizeof(TParcIdentRecN) + extra, 'x');
    // An empty vector may have a null data pointer, which memcpy must not get even for zero bytes.
    if (!recs.empty())
        std::memcpy(b.data(), recs.data(), recs.size() * sizeof(TParcIdentRecN));
    return b;
}

struct TCalls {
    int Activated = 0, Closed = 0, Announced = 0;
};

TFCopyData::THooks Hooks(TCalls& c) {
    return {[&c] { ++c.Activated; }, [&c] { ++c.Closed; }, [&c](TFCopyData&) { ++c.Announced; }};
}

TEST(FCopyData, BlocksGrowTheBufferInSteps) {
    TCalls calls;
    TFCopyData w(Hooks(calls));
    struct Case {
        uint32_t bytes;
        int32_t capacity;
    };
    // All cases run on one object, so their order matters. Capacity is rounded up to a multiple of
    // 1024 (1500 gives 2048, 2049 gives 3072), stays when a smaller block arrives, and falls to 0
    // for an empty block, after which 45 bytes start again at 1024.
    const Case cases[] = {{1500, 2048}, {100, 2048}, {2048, 2048}, {2049, 3072}, {0, 0}, {45, 1024}};
    for (const Case& c : cases) {
        w.TakeFrame({ChannelData, 7, std::string(c.bytes, 'a')});
        EXPECT_EQ(w.FCapacity, c.capacity) << c.bytes;
        EXPECT_EQ(w.LastCopy.cbData, c.bytes);
        EXPECT_EQ(w.LastCopy.dwData, 7);
        EXPECT_EQ(w.Memory() == nullptr, c.capacity == 0) << c.bytes;
    }
    EXPECT_EQ(std::memcmp(w.Memory(), std::string(45, 'a').data(), 45), 0);
    EXPECT_EQ(calls.Announced, 6) << "every block is announced";
    EXPECT_EQ(calls.Activated, 6) << "and brings the program to the front";
}

TEST(FCopyData, ActivationAndCloseRequest) {
    TCalls calls;
    TFCopyData w(Hooks(calls));
    w.TakeFrame({platform::ChannelActivate, 0, ""});
    EXPECT_EQ(calls.Activated, 1);
    w.TakeFrame({ChannelData, 1, Parcels({{1, 2, 3, 4, 5}})});
    const TCopyDataStruct before = w.LastCopy;
    w.TakeFrame({ChannelData, CopyDataClose, "ignored"});
    EXPECT_EQ(calls.Closed, 1);
    EXPECT_EQ(calls.Announced, 1) << "the close request is not announced";
    EXPECT_EQ(w.LastCopy.cbData, before.cbData) << "nor copied";
}

// Drawings that know parcels by their number PA, each with its extent.
struct TFakeDrawings {
    struct TSel : TQyoObjSelList {
        void NullElement() override { Entries.clear(); }
        int32_t PocElement() const override { return int32_t(Entries.size()); }
        std::vector<int32_t> Entries;
    };
    TPartnerParcels::TPorts Ports() {
        TPartnerParcels::TPorts p;
        p.Drawings = [this] { return Open; };
        p.Selection = [this]() -> TQyoObjSelList* {
            ++SelectionAsked;
            return &Sel;
        };
        p.SelParcIdent = [this](TGDSource& g, const TParcIdentRecN& r, TQyoObjSelList& s, TDRect& ext) {
            // The sign tells which drawing was asked: PA for the first open one, -PA for another.
            // Only Known finds a parcel, and only up to number 100.
            Asked.push_back(&g == Open.front() ? r.PA : -r.PA);
            if (&g != Known || r.PA > 100)
                return false;
            static_cast<TSel&>(s).Entries.push_back(r.PA);
            // A flat extent from 0 to PA, so its diagonal is PA and its centre lies at PA / 2.
            ext = {0, 0, double(r.PA), 0};
            return true;
        };
        p.FitPunkt = [this](const TDPoint& at, double radius) {
            Centre = at;
            Radius = radius;
        };
        p.StartTimer = [this](uint32_t ms) {
            Interval = ms;
            Running = true;
        };
        p.StopTimer = [this] { Running = false; };
        return p;
    }
    std::vector<TGDSource*> Open;
    TGDSource* Known = nullptr;
    TSel Sel;
    std::vector<int32_t> Asked;
    int SelectionAsked = 0;
    TDPoint Centre;
    double Radius = 0;
    uint32_t Interval = 0;
    bool Running = false;
};

TGDSource* FakeSource(int i) {
    return reinterpret_cast<TGDSource*>(std::uintptr_t(0x1000 * i)); // only compared, never used
}

TEST(PartnerParcels, AListWaitsForADrawing) {
    TFakeDrawings d;
    TPartnerParcels p(d.Ports());
    TCalls calls;
    TFCopyData block(Hooks(calls));
    block.TakeFrame({ChannelData, 1, Parcels({{0, 0, 10, 0, 0}, {0, 0, 7, 0, 0}}, 5)});
    p.CopyDataIn(block);
    // 500 ms rounds of the injected timer: the drawing joins after 3 s.
    int rounds = 0;
    // The limit of six rounds matters: with no drawing open the timer would go on to its 21st tick
    // and the list would be dropped.
    while (d.Running && rounds < 6) {
        EXPECT_EQ(d.Interval, 500u);
        ++rounds;
        p.Timer1Timer();
    }
    EXPECT_EQ(p.Tag(), 7);
    d.Open = {FakeSource(1), FakeSource(2)};
    d.Known = d.Open[1];
    p.Timer1Timer();
    EXPECT_FALSE(d.Running);
    // Both open drawings are asked for one record before the next record is taken.
    EXPECT_EQ(d.Asked, (std::vector<int32_t>{10, -10, 7, -7})) << "45 bytes hold two whole records";
    EXPECT_EQ(d.Sel.Entries, (std::vector<int32_t>{10, 7}));
    EXPECT_DOUBLE_EQ(d.Radius, 30) << "a 10 m diagonal";
    EXPECT_DOUBLE_EQ(d.Centre.X, 5);

    block.TakeFrame({ChannelData, 1, Parcels({{0, 0, 100, 0, 0}})});
    p.CopyDataIn(block);
    EXPECT_DOUBLE_EQ(d.Radius, 70) << "a 100 m diagonal";

    // Cleared so that a call of FitPunkt would show; parcel 200 lies above the fake's limit of
    // 100.
    d.Radius = 0;
    block.TakeFrame({ChannelData, 1, Parcels({{0, 0, 200, 0, 0}})});
    p.CopyDataIn(block);
    EXPECT_TRUE(d.Sel.Entries.empty());
    EXPECT_EQ(d.Radius, 0) << "a list of which nothing is found moves nothing";
}

TEST(PartnerParcels, WithoutADrawingTheListIsDropped) {
    TFakeDrawings d;
    TPartnerParcels p(d.Ports());
    TCalls calls;
    TFCopyData block(Hooks(calls));
    block.TakeFrame({ChannelData, 1, Parcels({{0, 0, 10, 0, 0}})});
    p.CopyDataIn(block);
    int rounds = 0;
    // No limit here: the loop ends only because the 21st tick stops the timer itself.
    while (d.Running) {
        ++rounds;
        p.Timer1Timer();
    }
    EXPECT_EQ(rounds, 21);
    EXPECT_EQ(p.Tag(), 0);
    EXPECT_EQ(d.SelectionAsked, 0);

    // Another kind of block is announced and shown nowhere.
    d.Open = {FakeSource(1)};
    block.TakeFrame({ChannelData, 7, Parcels({{0, 0, 10, 0, 0}})});
    p.CopyDataIn(block);
    EXPECT_EQ(d.SelectionAsked, 0);
    EXPECT_TRUE(d.Asked.empty());
}

} // namespace
} // namespace tarvo
