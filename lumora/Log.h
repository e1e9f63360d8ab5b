// The library's log: one line per event, "lumora: " in front, on standard error unless a sink takes it.
// A library shows no window; the program reports what it must from the results.
#pragma once

namespace tarvo::lumora {

using LogSink = void (*)(const char* line); // the line without the prefix and the line feed

// Writes "<head><tail>"; never throws.
void LogLine(const char* head, const char* tail = "") noexcept;
// nullptr puts standard error back.
void SetLogSink(LogSink sink) noexcept;

} // namespace tarvo::lumora
