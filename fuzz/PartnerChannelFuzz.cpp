// The partner channel's frames as one connection brings them: cut into frames in pieces of a few bytes,
// each taken by the channel window, and a parcel list among them offered to an open drawing and
// centred on in the first view, as the main window does.
#include "fuzz/FuzzMap.h"
#include "fuzz/FuzzTarget.h"

#include "display/DGBroker.h"
#include "display/DGBroker_View.h"
#include "display/tests/DisplayFakes.h"
#include "platform/channel/Channel.h"
#include "shell/PartnerChannel.h"
#include "shell/PartnerParcels.h"

#include <algorithm>
#include <cstring>

namespace tarvo::fuzz {
namespace {

struct TSelection : TQyoObjSelList {
    void NullElement() override { Count = 0; }
    int32_t PocElement() const override { return Count; }
    int32_t Count = 0;
};

void TakeFrames(const uint8_t* data, size_t size) {
    TFuzzMap map;
    auto& drawing = map.Adopt(CreateDS<test::TFakeSource>(&map.Broker(), "Qyd"));
    TSelection sel;
    TPartnerParcels::TPorts ports;
    ports.Drawings = [&drawing] { return std::vector<TGDSource*>{&drawing}; };
    ports.Selection = [&sel]() -> TQyoObjSelList* { return &sel; };
    // The drawing knows the parcels of a positive area code, the extent from their numbers.
    ports.SelParcIdent = [](TGDSource&, const TParcIdentRecN& r, TQyoObjSelList& s, TDRect& ext) {
        if (r.KU <= 0)
            return false;
        ++static_cast<TSelection&>(s).Count;
        ext = {double(r.PA), double(r.PO), double(r.PA) + r.KU_P, double(r.PO) + r.SK};
        return true;
    };
    ports.FitPunkt = [&map](const TDPoint& at, double radius) { map.View().FitPunkt(at, radius); };
    TPartnerParcels partner(std::move(ports));
    TFCopyData::THooks hooks;
    hooks.CopyDataIn = [&partner](TFCopyData& block) { partner.CopyDataIn(block); };
    TFCopyData window(std::move(hooks));

    platform::TChannelFrameReader reader;
    for (size_t at = 0; at < size; at += 7) {
        reader.Feed(
            std::string_view(reinterpret_cast<const char*>(data) + at, std::min<size_t>(7, size - at)));
        platform::TChannelFrame frame;
        for (auto r = reader.Next(frame); r != platform::TChannelFrameReader::TResult::More;
             r = reader.Next(frame)) {
            if (r == platform::TChannelFrameReader::TResult::Bad)
                return; // the connection closes
            window.TakeFrame(frame);
        }
    }
}

std::vector<std::string> ChannelSeeds() {
    const TParcIdentRecN parcels[2] = {{600001, 2, 1234, 5, 1}, {-1, 0, 7, 0, 0}};
    return {platform::EncodeChannelFrame({platform::ChannelActivate, 0, ""}) +
                platform::EncodeChannelFrame(
                    {platform::ChannelData, CopyDataParcels,
                     std::string(reinterpret_cast<const char*>(parcels), sizeof parcels)}) +
                platform::EncodeChannelFrame({platform::ChannelData, 7, "abc"}),
            platform::EncodeChannelFrame({platform::ChannelData, CopyDataClose, ""})};
}

TARVO_FUZZ_TARGET("PartnerChannel", TakeFrames, ChannelSeeds);

} // namespace
} // namespace tarvo::fuzz
