// The channel window: listens under the program's own channel name from the main window's first showing
// on, brings the program to the front on an activation, ends it on the partner's close request, and
// copies every other block the partner sends into its receive buffer before announcing it to the main
// window (GDM_COPYDATAIN, sent while the partner waits).
#pragma once

#include "platform/channel/Channel.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace tarvo {

// The block last received.
struct TCopyDataStruct {
    int64_t dwData = 0;
    uint32_t cbData = 0;
};

constexpr int64_t CopyDataClose = -1;  // the partner asks the program to end
constexpr int64_t CopyDataParcels = 1; // a list of TParcIdentRecN

class TFCopyData {
public:
    struct THooks {
        // Restores the program when minimised and brings it to the front.
        std::function<void()> Activate;
        // Ends the program without the closing question.
        std::function<void()> CloseProgram;
        // Announces a block to the main window (sent, not posted).
        std::function<void(TFCopyData&)> CopyDataIn;
    };
    explicit TFCopyData(THooks hooks);

    // Listens under the own channel name; false when the channel cannot be made.
    bool Listen(const std::string& own);
    // One frame of the channel.
    void TakeFrame(const platform::TChannelFrame& frame);
    // The reply to the partner's channel; dropped without a message when there is no partner name or
    // nobody listens there.
    void Odpoved(const TCopyDataStruct& cds, const std::string& bytes) const;

    const uint8_t* Memory() const { return FMemory.get(); }
    int32_t FCapacity = 0; // 0 or a multiple of 1024
    TCopyDataStruct LastCopy;
    platform::TChannelServer Server;

private:
    // Room for n bytes: 0 frees the buffer, more than the capacity grows it in steps of 1024.
    void Grow(uint32_t n);

    THooks FHooks;
    std::unique_ptr<uint8_t[]> FMemory;
};

} // namespace tarvo
