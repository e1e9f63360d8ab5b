#include "Log.h"

#include <cstdio>
#include <string>

namespace tarvo::lumora {

namespace {
LogSink Sink = nullptr;
}

void LogLine(const char* head, const char* tail) noexcept {
    try {
        const std::string line = std::string(head) + tail;
        if (Sink)
            Sink(line.c_str());
        else
            std::fputs(("lumora: " + line + "\n").c_str(), stderr);
    } catch (...) {
        // Out of memory for the line: it is dropped, the result still tells the caller.
    }
}

void SetLogSink(LogSink sink) noexcept {
    Sink = sink;
}

} // namespace tarvo::lumora
