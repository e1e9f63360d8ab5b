// A whole zlib stream inflated within a limit, for readers of outside files whose compressed parts must not
// unpack to any size.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace tarvo::platform {

enum class TInflate { Done, TooLarge, Damaged };

// The stream z inflated into out, at most Limit bytes: Done when it ends within them; TooLarge when it
// would give more; Damaged for a damaged or cut stream, with zlib's description in Why when given. Bytes
// after the stream's end are not read.
TInflate InflateLimited(std::span<const uint8_t> z, size_t Limit, std::string& out,
                        std::string* Why = nullptr);

} // namespace tarvo::platform
