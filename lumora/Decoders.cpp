#include "Decoder.h"
#include "Log.h"

#include <mutex>

namespace tarvo::lumora {

namespace {

// No SID decoder exists on this platform: every file that no other decoder takes ends here.
class NoDecoder : public Decoder {
public:
    const char* Name() const override { return "none"; }
    bool Claims(std::string_view) const override { return true; }
    std::unique_ptr<Image> Open(const std::string&) const override {
        static std::once_flag told;
        std::call_once(told, [] { LogLine("no SID decoder is installed"); });
        return nullptr;
    }
};

} // namespace

std::unique_ptr<Decoder> NewNoDecoder() {
    return std::make_unique<NoDecoder>();
}

const std::vector<std::unique_ptr<Decoder>>& Decoders() {
    static std::once_flag made;
    static std::vector<std::unique_ptr<Decoder>> list;
    std::call_once(made, [] {
#ifdef LUMORA_WITH_TEST_DECODER
        list.push_back(NewTestDecoder());
#endif
        list.push_back(NewNoDecoder());
    });
    return list;
}

} // namespace tarvo::lumora
