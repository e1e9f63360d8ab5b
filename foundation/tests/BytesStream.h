// Test helper: a memory stream over a string of bytes.
#pragma once

#include "foundation/DStream.h"

#include <string>

namespace tarvo::test {

struct TBytesStream {
    TEMemoryStream S{"$.$", fmCreate};
    explicit TBytesStream(const std::string& bytes = {}) {
        S.WriteBuffer(bytes.data(), static_cast<int32_t>(bytes.size()));
        S.SetPosition(0);
    }
    std::string Bytes() { return {reinterpret_cast<const char*>(S.Memory()), static_cast<size_t>(S.Size())}; }
};

} // namespace tarvo::test
