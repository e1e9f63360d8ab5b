// File-dialog filters as the program's descriptions write them ("text|pattern|text|pattern") in Qt's
// form ("text (pattern);;text (pattern)"), "*.*" as "*".
#pragma once

#include <string>
#include <string_view>

namespace tarvo {

std::string QtFilter(std::string_view Pairs);

} // namespace tarvo
