// Base64 of 8-bit texts, and downloads of an http or https address with bounded attempts: text pages
// into memory, files to disk; blocking, or beside the event loop through the program's HTTP queue.
#pragma once

#include "platform/Http.h" // THttpTransfer

#include <functional>
#include <string>
#include <string_view>

namespace tarvo {

// The body of the answer (status 200 to 299): kept when it is well-formed UTF-8, else read as 8-bit
// text of the system's code page; or
// "Exception:" followed by the error of the third failed attempt (for an answer outside 200 to 299 its
// status text). Connection time-out 5 s. Never raises.
std::string HttpGetText(const std::string& url);

// The body of a 2xx answer written to File, which it replaces, and its size in bytes as a decimal number;
// or "Exception:" followed by the error of the fourth failed attempt (for an answer outside 200 to 299
// its status text). A failed attempt leaves an existing File as it was and no partial file. A transfer
// stalled for a minute fails. Errors other than the program's exceptions pass on.
std::string HttpGetToFile(const std::string& url, const std::string& file);

// HttpGetText beside the event loop: Done gets the same text when the queue delivers the answer.
platform::THttpTransfer HttpGetTextAsync(const std::string& url,
                                         std::function<void(const std::string& text)> done);
// HttpGetToFile beside the event loop: the body is held in memory (up to 1 GiB) and written atomically
// to File when the queue delivers it; Done gets the same result text.
platform::THttpTransfer HttpGetToFileAsync(const std::string& url, const std::string& file,
                                           std::function<void(const std::string& result)> done);

// The standard alphabet with '=' padding, no line breaks: 4 * ((n + 2) / 3) characters.
std::string Base64Encode(std::string_view s);
// Complete groups of four characters only; CR, LF, blank and tab are skipped first. Another character
// outside the alphabet ('=' too) keeps its place and adds no bits; a group of N alphabet characters
// gives 3, 2, 1 bytes for N = 4, 3, 2 and none for fewer.
std::string Base64Decode(std::string_view t);

} // namespace tarvo
