/*
 * The handler lives in a function-local static, empty until one is bound; hiding without one does
 * nothing, and binding replaces the previous one.
 */
#include "platform/Controls.h"

namespace tarvo::platform {

namespace {
std::function<void()>& CancelHintHandler() {
    static std::function<void()> handler;
    return handler;
}
} // namespace

void CancelHint() {
    if (CancelHintHandler())
        CancelHintHandler()();
}

void SetCancelHintHandler(std::function<void()> handler) {
    CancelHintHandler() = std::move(handler);
}

} // namespace tarvo::platform
