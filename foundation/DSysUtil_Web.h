// Text pages from a web server: one blocking GET of an http or https address with bounded attempts.
#pragma once

#include <functional>
#include <string>

namespace tarvo {

// The body of the answer (status 200 to 299): kept when it is well-formed UTF-8, else read as 8-bit
// text of the system's code page; or
// "Exception:" followed by the error of the third failed attempt (for an answer outside 200 to 299 its
// status text). Connection time-out 5 s. Never raises.
std::string HttpGetText(const std::string& url);

} // namespace tarvo
