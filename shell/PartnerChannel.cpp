/*
 * Sorts incoming channel frames into activation, close request and data, and passes each to its
 * hook. A data block is copied into a buffer that is reused, so it stays valid only until the next
 * one arrives.
 */
#include "shell/PartnerChannel.h"

#include "platform/Exception.h"
#include "shell/PartnerSwitches.h"

#include <cstring>
#include <new>

namespace tarvo {

TFCopyData::TFCopyData(THooks hooks) : FHooks(std::move(hooks)) {}

bool TFCopyData::Listen(const std::string& own) {
    return Server.Listen(own, [this](const platform::TChannelFrame& f) { TakeFrame(f); });
}

void TFCopyData::Grow(uint32_t n) {
    if (n == 0) {
        FMemory.reset();
        FCapacity = 0;
        return;
    }
    if (int64_t(n) <= FCapacity)
        return;
    // Rounds up to whole steps: 1 gives 1024, 1024 stays and 1025 gives 2048.
    const int64_t capacity = (int64_t(n) + 1023) / 1024 * 1024;
    // The old contents are not kept. Freeing and zeroing first leaves buffer and capacity in
    // agreement if the allocation fails.
    FMemory.reset();
    FCapacity = 0;
    try {
        FMemory = std::make_unique<uint8_t[]>(size_t(capacity));
    } catch (const std::bad_alloc&) {
        throw platform::Exception("Out of memory while expanding memory stream");
    }
    FCapacity = int32_t(capacity);
}

void TFCopyData::TakeFrame(const platform::TChannelFrame& frame) {
    if (frame.Kind == platform::ChannelActivate) {
        if (FHooks.Activate)
            FHooks.Activate();
        return;
    }
    if (frame.dwData == CopyDataClose) {
        if (FHooks.CloseProgram)
            FHooks.CloseProgram();
        return;
    }
    LastCopy = {frame.dwData, uint32_t(frame.Data.size())};
    if (FHooks.Activate)
        FHooks.Activate();
    // A smaller block leaves older bytes behind it, so readers must go by LastCopy.cbData and not
    // by FCapacity.
    Grow(LastCopy.cbData);
    if (LastCopy.cbData > 0)
        std::memcpy(FMemory.get(), frame.Data.data(), LastCopy.cbData);
    if (FHooks.CopyDataIn)
        FHooks.CopyDataIn(*this);
}

void TFCopyData::Odpoved(const TCopyDataStruct& cds, const std::string& bytes) const {
    const std::string& partner = ProgramChannel().Partner;
    if (!partner.empty())
        platform::ChannelSend(partner, {platform::ChannelData, cds.dwData, bytes.substr(0, cds.cbData)});
}

} // namespace tarvo
